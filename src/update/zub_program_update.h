#pragma once

// What the hand-over of a program update to the external updater needs
// besides the engine: the updater folder, its settings file zq_update.ini,
// the support files placed beside the updater, and the command line of the
// program's own restart. A program cannot replace its own files while it
// runs; the updater, a separate program installed beside this one, does it
// once the program has closed.

#include <QString>
#include <QStringList>

class TZubConfig;

inline constexpr QStringView UpdaterFileName = u"zq_update.exe";
inline constexpr QStringView UpdaterIniName = u"zq_update.ini";
inline constexpr QStringView RestartAfterUpdateSwitch = u"RESTARTAFTERUPDATE";

// The folder below which every catalogue's updater folder lies: for a
// system installation (the process runs as root) the root-owned
// /var/lib/Vandrel/updater, else <user data folder>/Vandrel/updater, which
// only the user may enter (0700). Tests may set another base (empty: back to
// the default).
QString UpdaterBaseFolder();
void SetUpdaterBaseFolder(const QString &folder);
// <base>/<catalogue identifier>.
QString UpdaterFolder(TZubConfig &config);

// The support files copied from the program's folder: the updater and its
// signature, the language files, the theme files. Names with "*" or "?" are
// masks.
QStringList UpdaterSupportFiles();
// Copies each support file (every match of a mask, not recursive) that the
// updater folder does not hold yet.
void CopySupportFiles(const QString &programFolder, const QString &updaterFolder);

// Copies the file (its folder created) with its permissions, so that a
// program stays runnable.
void CopyFileKeepingMode(const QString &source, const QString &target);

// The values of zq_update.ini, written in this order to section COMMON.
struct TUpdaterSettings {
    QString OrgExe; // the running program's file
    QString OrgExeCaption; // the application title
    QString OrgParam; // the program's parameters, see JoinCommandLineParameters
    QString ExtParam;
    QString UseQkk; // the open project file
    QString Language;
    qint64 ProgId = 0; // the running program's process id
    QString UpdateNr;
};
// The settings of the running program for an update.
TUpdaterSettings CurrentUpdaterSettings(
    TZubConfig &config, const QString &extraParameter, const QString &updateNumber);
void WriteUpdaterIni(const QString &fileName, const TUpdaterSettings &settings);

// The program's command-line parameters (without the program itself).
QStringList GetCommandLineParameters();
// The parameters joined by single blanks, a parameter holding a blank in
// double quotes: the form the updater receives them in.
QString JoinCommandLineParameters(const QStringList &parameters);

// The arguments of the restart: a parameter "<switch>OPENCONFIG" (any case)
// becomes the project file name, so that the same project opens without a
// question, and "-RESTARTAFTERUPDATE" is appended. Every parameter stays one
// argument, whatever it holds.
QStringList RestartArguments(const QStringList &parameters, const QString &projectFile);
