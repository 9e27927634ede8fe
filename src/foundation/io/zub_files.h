#pragma once

// Files, folders, the temporary folder, generated names, CRC-32, byte-size
// texts and version comparison. Failures are results (false, empty, -1 or 0)
// unless a routine says it raises a QKException.

#include <QDateTime>
#include <QList>
#include <QString>

class QFileDevice;

// Raises the QKException for a file that could not be opened.
[[noreturn]] void RaiseFileOpenError(const QFileDevice &file);

// --- DOS date-times (local time, two-second steps, 1980 to 2107) ------------

// -1 when the time is invalid or outside the DOS range.
qint32 DateTimeToDosDateTime(const QDateTime &time);
// An invalid QDateTime when the fields make no date.
QDateTime DosDateTimeToDateTime(qint32 dosDateTime);

// --- files and folders -----------------------------------------------------

// The path names an existing file; a folder never counts.
bool WideFileExists(const QString &path);
// Last-write time in local time; false for a missing path or a folder.
bool GetFileDateTime(const QString &path, QDateTime &time);
// Anything (file or folder) matches the path or wildcard pattern; the
// pattern's letter case does not matter.
bool PathOrMaskExists(const QString &pathOrMask);
// Size of the first match of the path (wildcards allowed); -1 when nothing
// matches or the match is a folder.
qint64 GetFileSize64(const QString &path);
// Last-write time as DOS date-time; raises when the file cannot be opened.
qint32 GetFileAge(const QString &path);
// The same, -1 when the time has no DOS form; raises when the file cannot be
// opened.
qint32 GetFileDosDateTime(const QString &path);
// Both exist and the source was written later; else whether the source exists.
bool IsSourceNewer(const QString &target, const QString &source);
// A hidden file (its name starts with "."); a path that cannot be read counts
// as hidden.
bool IsHiddenFile(const QString &path);
bool HasAllBits(quint32 value, quint32 mask);
// Deletes the file; with clearReadOnly it is made writable first.
bool DeleteFileEx(const QString &path, bool clearReadOnly);
// Deletes an existing file and swallows every error.
void DeleteFileIfExists(const QString &path);
// Deletes the file; clears the variable when the file is gone afterwards.
bool DeleteFileAndForget(QString &path);
// The file can be opened for writing (its folder is created when missing); a
// file that did not exist before is removed again.
bool CanWriteFile(const QString &path);
// The file cannot be opened for writing; for a missing file, its folder is not
// writable. Files have no sharing modes here, so ignoreSharing changes nothing.
bool IsFileWriteLocked(const QString &path, bool ignoreSharing);
// Creates the folder with its parents and proves by a test folder and a test
// file inside it that the program can write there.
bool IsDirectoryWritable(const QString &folder);
// Writes, closes and deletes a test file of four bytes in the folder.
bool IsDirectoryWritableByFile(const QString &folder);
// Creates the path with its parents when IsDirectoryWritable says it may.
bool ForceWritableDirectories(const QString &path);
// An existing folder without entries.
bool IsDirectoryEmpty(const QString &folder);
// An absolute path on a local file system (not a network share).
bool IsLocalFixedDrive(const QString &path);
// Equal content; a missing file counts as empty. Raises when an existing file
// cannot be opened.
bool CompareFiles(const QString &first, const QString &second);
// The standard CRC-32 of the file's content; 0 for a missing file.
quint32 GetFileCrc32(const QString &path);
bool FileCrcInList(const QString &path, const QList<quint32> &values);
// Writes the program resource ":/<type>/<name>" to the file; raises when the
// resource does not exist.
bool ExtractResourceToFile(
    const QString &resourceName, const QString &resourceType, const QString &fileName);

// --- texts -----------------------------------------------------------------

// "0 Byte" … "1024 Byte", then "1.50 kB", "1.05 MB", "2.10 GB" (the decimal
// separator of the locale).
QString FormatByteSize(qint64 size);
// Negative, 0 or positive; parts between "." (or ",") compare as numbers when
// both are numbers, else as texts; parts beyond the shorter version are ignored.
int CompareVersions(const QString &a, const QString &b);
// The version text of the program file (empty or the program's own name);
// other files carry no version resource here and give an empty text.
QString GetFileVersionText(const QString &fileName = QString());
QString GetFileDescriptionText(const QString &fileName = QString());

// --- temporary folder and generated names ------------------------------------

// The temporary folder, tested once for writing and then remembered; raises
// "Cannot write to temp-directory: " with the folder when the test fails.
QString GetTempDir();
// The folder named by TMP, else TEMP, else the system's temporary folder; a
// folder that cannot be written gives "/tmp".
QString GetTempDirFromEnvironment();
// folder/ddddddddddddd.ext with a name no file has yet.
QString MakeRandomFileName(const QString &folder, const QString &ext);
QString MakeTempFileName(const QString &ext);
QString MakeRandomFileNameInTempSubDir(const QString &ext, const QString &subFolder);
// GetTempDir()/<GUID>.ext with a name no file has yet.
QString MakeGuidTempFileName(const QString &ext);
// prefix + GUID + ext (a dot is added when ext has none); the full path or the
// name alone.
QString MakeGuidFileName(
    const QString &folder, const QString &prefix, const QString &ext, bool fullPath);
