#pragma once

// File system routines with wide names, and a file copy with progress.
// Paths are native ("/" separated).

#include <QDateTime>
#include <QString>
#include <QStringList>

// File attributes as the program stores and tests them.
enum TFileAttribute {
    faReadOnly = 0x01,
    faHidden = 0x02,
    faSysFile = 0x04,
    faDirectory = 0x10,
    faArchive = 0x20,
    faAnyFile = 0x3F,
};

// Creates the directory and every missing parent; true on success. An empty
// path raises QKException "Verzeichnis kann nicht erstellt werden".
bool WideForceDirectories(const QString &path);
bool WideDeleteFile(const QString &fileName);
// Removes an empty directory.
bool WideRemoveDir(const QString &path);
bool WideRenameFile(const QString &oldName, const QString &newName);
bool WideCopyFile(const QString &source, const QString &target, bool failIfExists);
bool WideDirectoryExists(const QString &path);

// The part before the last "/"; that "/" is dropped unless it is the first
// character or follows another "/" (so "/file" gives "/").
QString WideExtractFileDir(const QString &path);
// The part up to and including the last "/".
QString WideExtractFilePath(const QString &path);
// The part after the last "/".
QString WideExtractFileName(const QString &path);
// From the last "." after the last "/", dot included; empty when none.
QString WideExtractFileExt(const QString &path);

// The current directory (empty on failure) / true when it could be set.
QString WideGetCurrentDir();
bool WideSetCurrentDir(const QString &path);

// A shared library loaded with its symbols bound at once; null on failure.
// The flags of WideLoadLibraryEx have no meaning here and are ignored.
void *WideLoadLibrary(const QString &fileName);
void *WideLoadLibraryEx(const QString &fileName, quint32 flags);
void WideFreeLibrary(void *module);

// One file found by WideFindFirst / WideFindNext.
struct TWideSearchRec {
    QString Name;
    qint64 Size = 0;
    QDateTime Time;
    int Attr = 0;

    // The search's state.
    QStringList m_names;
    QString m_folder;
    int m_filter = 0;
    qsizetype m_next = 0;
};

// Error codes of the file search.
constexpr int ERROR_FILE_NOT_FOUND = 2;
constexpr int ERROR_PATH_NOT_FOUND = 3;
constexpr int ERROR_NO_MORE_FILES = 18;

// Searches the folder of the mask for names matching its last part ("*" and
// "?", without case). Plain files are always found; directories only with
// faDirectory in the filter, hidden entries (names starting with ".") only
// with faHidden; "." and ".." never. Returns 0 and fills the record, or an
// error code; WideFindFirst closes the search itself when it finds nothing.
int WideFindFirst(const QString &mask, int attributeFilter, TWideSearchRec &rec);
int WideFindNext(TWideSearchRec &rec);
void WideFindClose(TWideSearchRec &rec);

// The attributes (-1 when the path is missing) / true when set. Of the
// attributes only faReadOnly can be changed here.
int WideFileGetAttr(const QString &path);
bool WideFileSetAttr(const QString &path, int attributes);

// Open modes of WideFileOpen (the sharing bits are accepted and ignored).
enum TFileOpenMode {
    fmOpenRead = 0x0000,
    fmOpenWrite = 0x0001,
    fmOpenReadWrite = 0x0002,
    fmShareExclusive = 0x0010,
    fmShareDenyWrite = 0x0020,
    fmShareDenyNone = 0x0040,
};
// A file handle, negative on failure; WideFileCreate always overwrites.
// Close it with WideFileClose.
int WideFileOpen(const QString &path, int mode);
int WideFileCreate(const QString &path);
void WideFileClose(int handle);

// The text enclosed in the quote character, every quote inside doubled.
QString WideQuotedStr(const QString &text, QChar quote);

// What CopyFileWithProgress reports to: the window library adapts its
// progress bar to it.
class TCopyProgress
{
public:
    virtual ~TCopyProgress() = default;
    virtual void SetMinimum(int value) = 0;
    virtual void SetMaximum(int value) = 0;
    virtual void SetPosition(int value) = 0;
    // A progress with a tag other than 0 keeps its last position after a
    // copy, so a caller copying several files can show the overall progress.
    virtual int Tag() const = 0;
};

// CopyFileWithProgressEx with a read-only target left as it is.
void CopyFileWithProgress(const QString &source, const QString &target, TCopyProgress *progress);
// Copies the file: into the target folder when the target is an existing
// folder; the target's folder is created; the target gets the source's
// last-write time. Buffers of 64,000 bytes for files below 1,000,000 bytes,
// else 256,000. Raises QKException "Datei %s kann nicht geöffnet werden",
// "Datei %s kann nicht erstellt werden", "Stream-Lesefehler" or
// "Stream-Schreibfehler"; a partly written target stays.
void CopyFileWithProgressEx(
    const QString &source, const QString &target, bool overwriteReadOnly, TCopyProgress *progress);

// The size of the file; -1 when it does not exist or is a folder.
qint64 FileSizeByName(const QString &fileName);
// The last-write time as local time; a null date-time when the file is
// missing.
QDateTime FileAgeAsDateTime(const QString &fileName);
// True when the path exists and has every attribute of the mask.
bool FileHasAttributes(const QString &path, int mask);
// The system's temporary folder with a trailing "/".
QString TempDirectory();
