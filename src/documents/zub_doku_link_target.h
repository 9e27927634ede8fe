#pragma once

// What a document view does with a link clicked inside a document: a link to
// another document of the catalogue opens it through the main window's "D2"
// link command, a web or mail address goes to the desktop; and how a file is
// opened with its associated program.

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class QObject;
class QUrl;
class TZubDbsBase;

// One DOKU row found by its file.
struct TDokuFileRow {
    QString language;
    QString number;
    QString version;
};

// Who takes link commands (fields, the code first): the application registers
// the main window's sender; with check it only answers whether a page can
// show it. Without one every command answers false.
using TDokuLinkSender = std::function<bool(bool check, const QStringList &fields)>;
void SetDokuLinkSender(TDokuLinkSender sender);
bool SendDokuLink(bool check, const QStringList &fields);

// How the desktop opens an address or file; the desktop services by default.
using TDokuShellOpener = std::function<bool(const QUrl &url)>;
void SetDokuShellOpener(TDokuShellOpener opener);
bool DokuShellOpen(const QUrl &url);

// The stored document file ("\" between folders) a link target names: a
// "file:///" address or an address of the local document server (its token
// and percent-encoding removed) becomes a path, an anchor after the extension
// ("#page=3") is cut, and a path inside the document folder becomes relative
// to it.
QString LinkTargetToDokuFile(
    const QString &target, const QString &documentFolder, const QString &serverToken);

// The DOKU rows whose D_FILE equals the file, compared without case.
QList<TDokuFileRow> ReadDokuRowsByFile(TZubDbsBase &database, const QString &file);

// Handles a link target; true when handled. The rows of the file in the
// view's language are offered to the main window, the first it can show is
// opened, else the first of them; a target that is an http or mailto address
// goes to the desktop. Everything else (https, files, other schemes) is left
// to the view.
bool OpenLinkedDokuTarget(const QString &target, const QString &language,
    const QString &documentFolder, const QString &serverToken,
    const std::function<QList<TDokuFileRow>(const QString &file)> &rowsByFile);

// Opens a file with the desktop's associated program. A file that could run
// as a program (executables, scripts, ".desktop" entries) is opened only after
// a warning answered with yes (the default is no). False when nothing started.
bool OpenDokuFileExternal(QObject *owner, const QString &fileName);
