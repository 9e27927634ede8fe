#pragma once

// ZIP archives: packing a list of files and unpacking an archive into a
// folder, with progress reported to an optional progress bar and callbacks.
//
// Nothing here asks the user: the callbacks default to doing nothing, and a
// text reaches the user only through the message callback.

#include "foundation/core/zub_progress.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

// Setting the cancel flag in a callback stops the operation; it then reports
// failure.
using TZipProgressEvent
    = std::function<void(bool &cancel, int position, int maximum, const QString &text)>;
using TZipMessageEvent
    = std::function<void(bool &cancel, int position, int flag, const QString &text, int maximum)>;
using TZipPercentEvent = std::function<void(int percent)>;

// The flag of a message: a status text, or an entry or step that failed.
enum TZipMessageFlag : int {
    zmfStatus = 0,
    zmfWarning = 1,
};

// The progress targets of one ZIP operation.
class TZipHelper
{
public:
    bool Cancel = false;
    TZipProgressEvent OnProgress;
    TZipMessageEvent OnMessage;
    IQKProgressBar *ProgressBar = nullptr; // not owned
    TZipPercentEvent OnPercent; // used only without a progress bar

    // Shows a percentage on the bar (visible while above 0) or passes it to
    // the percent callback, then to the progress callback.
    void DoPercent(int percent);
    void DoMessage(const QString &text, int flag = zmfStatus);
};

// Packs the listed files (folders with everything below them) into a new
// archive. With a root folder, relative names in the list are taken from it
// and entries are stored with paths relative to it; without one, entries are
// stored by file name only. An old archive of the same name is replaced; when
// it cannot be removed nothing is packed and the result is false. Files that
// do not exist are skipped; the result is true only when an archive holding
// at least one file was written. Errors are reported through the message
// callback ("Fehler beim packen: ...") and the result.
bool ZipFileList(const QStringList &files, const QString &rootFolder, const QString &archiveName,
    IQKProgressBar *progressBar = nullptr, const TZipProgressEvent &onProgress = {},
    const TZipMessageEvent &onMessage = {});

// The same from an array, without a progress bar.
bool ZipFileArray(const std::vector<QString> &files, const QString &rootFolder,
    const TZipProgressEvent &onProgress, const TZipMessageEvent &onMessage,
    const QString &archiveName);

// The short form other folders use: files, root folder (empty: no paths
// stored), archive name.
bool ZipFiles(const QStringList &files, const QString &rootFolder, const QString &archiveName,
    const TZipProgressEvent &onProgress = {}, const TZipMessageEvent &onMessage = {});

// The ceiling of an unpack whose limit is not set.
inline constexpr qint64 kUnzipCeiling = 4LL * 1024 * 1024 * 1024;

// The most one unpack may write, whatever its archive declares: -1 (the
// default) allows kUnzipCeiling. Never more than the target's file system
// has free.
void SetUnzipLimit(qint64 maxBytes);
qint64 UnzipLimit();
// What one unpack into the folder may write: the limit (the ceiling when
// none is set), never more than the folder's file system has free.
qint64 UnzipAllowance(const QString &targetFolder);
// Whether the sizes the archive's entries declare add up to no more than
// allowed; read from the archive's directory alone, before any entry's data.
// False with the reason in error; an archive that cannot be opened is left to
// the step that reads it (true).
bool ArchiveFits(const QString &archiveName, qint64 allowed, QString *error);

// Creates the target folder with its parents and extracts every entry,
// re-creating the stored folders and overwriting existing files. Entries that
// would land outside the target folder (names with "..", absolute names,
// drive letters, symbolic links, paths through a symbolic link that leads
// out), entries that cannot be written (a name the file system refuses, a
// file where a folder must go or the other way round) and entries whose data
// is larger than the archive declares are not extracted: each is reported
// through the message callback (flag zmfWarning, with its reason) and added
// to refusedEntries when given, and the unpack goes on. True when at least
// one file was extracted and the operation was not cancelled. Raises
// QKException when the archive cannot be opened, when the sizes it declares
// add up to more than the unpack may write (nothing is written then) or when
// an entry's data is damaged.
bool UnzipArchive(const QString &archiveName, const QString &targetFolder,
    IQKProgressBar *progressBar = nullptr, const TZipPercentEvent &onPercent = {},
    const TZipProgressEvent &onProgress = {}, const TZipMessageEvent &onMessage = {},
    QStringList *refusedEntries = nullptr);
