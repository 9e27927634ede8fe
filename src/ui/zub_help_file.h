#pragma once

// The program's help file, the PDF reader detection of the support report.
//
// Help: a compiled HTML help file "<base><language>.chm" (or
// "<language><base>.chm") beside the program, in the interface language, else
// English, else German; a ".chm" is taken only when a viewer for it is
// installed, else an HTML page of that name (".htm", ".html"), which the
// program shows in a help window of its own, otherwise the old-style ".hlp"
// name. Other files are opened through the desktop. A help file on a medium that is not a local disk is copied
// once into a folder of the user's.
//
// PDF reader: here a reader is a program on the search path; every result is
// empty when none is installed.

#include <QString>
#include <QStringList>

#include <functional>

// Picks the help file and installs it with SetHelpFile. The folder is the
// program's folder unless given.
void SelectHelpFile(const QString &baseName, const QString &language, bool nameFirst,
    const QString &folder = QString());
// The same over several folders: the first folder that holds a help file of
// one of the languages wins; with none, the ".hlp" name of "DE" in the first.
void SelectHelpFile(const QString &baseName, const QString &language, bool nameFirst,
    const QStringList &folders);
// Installs a help file for the application (nothing when it was the last one
// requested).
void SetHelpFile(const QString &fileName, bool isHtmlHelp);
// The name under which the help file is opened: the file itself, or its copy in
// <application data>/Vandrel/<program name> when it lies on a medium that is
// not a local disk (copied when missing or older); the file itself when the
// copy fails.
QString LocalizeHelpFile(const QString &fileName);
// The help file last requested, the name in use, and the application's
// (old-style) help file; empty at start.
QString RequestedHelpFile();
QString HelpFileInUse();
QString ApplicationHelpFile();
// Whether the help file in use is HTML help.
bool HelpIsHtml();
// The help file in use is an HTML page (".htm", ".html", any case).
bool IsHelpPage();
// A ".chm" help file was last requested (extension compared in lower case).
bool IsChmHelpFile();
// Opens the help file in use through the desktop; false when there is none or
// the desktop cannot open it.
bool ShowHelpFile();

// A viewer of compiled HTML help is installed. Tests replace the probe; an
// empty function puts the search for a viewer program back.
bool IsHtmlHelpAvailable();
void SetHtmlHelpProbe(std::function<bool()> probe);
// The version rule of HTML help: above 4.72.
bool IsHtmlHelpVersionAvailable(int major, int minor);
// Closes the help (nothing to close when the desktop shows it) and forgets the
// HTML help in use; never raises.
void CloseHtmlHelp();
// Back to the start state (tests).
void ResetHelpFile();

// A server path as the registration holds it ("C:\...\x.exe" with or without
// double quotes): its folder without trailing separators, and its file name.
QString ServerPathDir(const QString &value);
QString ServerPathFileName(const QString &value);

// The installed Adobe Reader or Acrobat: the folder of its program, its
// plug-in folder and its version; empty when it is not installed.
QString GetAcrobatDir();
QString GetAcrobatPluginDir();
QString GetAcrobatVersion();
QString GetPdfControlDir();
QString GetReaderVersion();
