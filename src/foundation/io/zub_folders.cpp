#include "foundation/io/zub_folders.h"

#include "foundation/core/foundation_logging.h"
#include "foundation/containers/zub_2d_string_array.h"
#include "foundation/io/zub_files.h"
#include "foundation/io/zub_paths.h"
#include "foundation/text/zub_string_utils.h"
#include "platform/zub_system_info.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QThread>

#include <algorithm>
#include <cerrno>

#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace
{

// A mask split into its own folder part (relative to the searched folder,
// empty when it has none) and the name pattern.
struct TMaskParts {
    QString subFolder;
    QString pattern;
};

TMaskParts SplitMask(const QString &mask)
{
    const QString m = mask.isEmpty() ? u"*"_s : mask;
    const qsizetype slash = m.lastIndexOf(u'/');
    if (slash < 0)
        return { QString(), m };
    QString pattern = m.mid(slash + 1);
    if (pattern.isEmpty())
        pattern = u"*"_s;
    return { NormalizePath(m.left(slash)), pattern };
}

// The folder (empty: the current folder) with a trailing "/"; empty when it is
// no existing folder.
QString StartFolder(const QString &folder)
{
    const QString dir = folder.isEmpty() ? QDir::currentPath() : folder;
    if (!QFileInfo(dir).isDir())
        return QString();
    return IncludeTrailingBackslash(dir);
}

// The folder the mask searches in, without trailing "/"; the mask's own folder
// part is found without regard to case.
QString SearchFolder(const QString &dir, const TMaskParts &mask)
{
    if (mask.subFolder.isEmpty())
        return dir.size() > 1 ? dir.left(dir.size() - 1) : dir;
    return FindPathNoCase(dir + mask.subFolder);
}

QString JoinPath(const QString &folder, const QString &name)
{
    return folder.endsWith(u'/') ? folder + name : folder + u'/' + name;
}

// Marks the folder as walked; false when it was walked before (a folder
// reached again through a symbolic link).
bool FirstVisit(const QString &dir, QSet<QString> &visited)
{
    const QString canonical = QFileInfo(dir).canonicalFilePath();
    if (canonical.isEmpty())
        return true;
    if (visited.contains(canonical))
        return false;
    visited.insert(canonical);
    return true;
}

// The names of the sub-folders of dir (with trailing "/"), in search order.
QStringList SubFolderNames(const QString &dir)
{
    QStringList names;
    TWideSearchRec rec;
    for (int found = WideFindFirst(dir + u'*', faAnyFile, rec); found == 0;
         found = WideFindNext(rec)) {
        if (rec.Attr & faDirectory)
            names.append(rec.Name);
    }
    WideFindClose(rec);
    return names;
}

using TFileVisitor = std::function<bool(const QString &path)>;

// Calls the visitor for every file matching the mask in dir (with trailing
// "/") and, with recursive, below it: a folder's files before its sub-folders.
// False when the visitor stopped the walk.
bool WalkFiles(const QString &dir, const TMaskParts &mask, bool recursive, bool serveMessages,
    QSet<QString> &visited, const TFileVisitor &visit)
{
    if (!FirstVisit(dir, visited))
        return true;
    const QString searchFolder = SearchFolder(dir, mask);
    TWideSearchRec rec;
    bool goOn = true;
    // Files are regular files (or links to them): pipes, sockets, devices and
    // dangling links carry the system attribute and are passed over.
    for (int found
         = WideFindFirst(JoinPath(searchFolder, mask.pattern), faAnyFile & ~faSysFile, rec);
         goOn && found == 0; found = WideFindNext(rec)) {
        if (!(rec.Attr & faDirectory))
            goOn = visit(JoinPath(searchFolder, rec.Name));
        if (serveMessages)
            ProcessAppMessages();
    }
    WideFindClose(rec);
    if (!goOn)
        return false;
    if (recursive) {
        const QStringList subFolders = SubFolderNames(dir);
        for (const QString &name : subFolders) {
            if (!WalkFiles(dir + name + u'/', mask, recursive, serveMessages, visited, visit))
                return false;
        }
    }
    return true;
}

// The flags of a listing mode; false for an unknown mode.
bool ModeFlags(int mode, bool &fullPaths, bool &recursive)
{
    switch (mode) {
    case lmFullRecursive:
        fullPaths = true;
        recursive = true;
        return true;
    case lmRelativeRecursive:
        fullPaths = false;
        recursive = true;
        return true;
    case lmRelativeFlat:
        fullPaths = false;
        recursive = false;
        return true;
    case lmFullFlat:
        fullPaths = true;
        recursive = false;
        return true;
    default:
        return false;
    }
}

void AddFolders(const QString &dir, bool recursive, bool upperCase, qsizetype cut,
    QSet<QString> &visited, QStringList &list)
{
    if (!FirstVisit(dir, visited))
        return;
    const QStringList names = SubFolderNames(dir);
    for (const QString &name : names) {
        const QString path = (dir + name).mid(cut);
        list.append(upperCase ? path.toUpper() : path);
    }
    if (recursive) {
        for (const QString &name : names)
            AddFolders(dir + name + u'/', recursive, upperCase, cut, visited, list);
    }
}

// The entry itself exists, a dangling symbolic link included.
bool EntryExists(const QString &path)
{
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}

bool IsRealFolder(const QString &path)
{
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

void AddDeleteError(QStringList *errors, const QString &path, int code)
{
    if (errors == nullptr)
        return;
    const QString hexCode = IntToHexW(code, 8);
    const QString message = SystemErrorText(code);
    errors->append(message.isEmpty() ? u"%1: ErrorCode: %2"_s.arg(path, hexCode)
                                     : u"%1: %2 ErrorCode: %3"_s.arg(path, message, hexCode));
}

bool DeleteTree(const QString &dir, bool removeFolder, bool keepFiles, QStringList *errors)
{
    bool complete = true;
    const QStringList names = QDir(dir).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString &name : names) {
        const QString path = JoinPath(dir, name);
        // A symbolic link is removed as a link: what it points to is never
        // entered, it may lie outside the tree.
        if (IsRealFolder(path)) {
            complete = DeleteTree(path, true, keepFiles, errors) && complete;
        } else if (keepFiles) {
            complete = false;
        } else {
            const int code = ::unlink(QFile::encodeName(path).constData()) == 0 ? 0 : errno;
            if (EntryExists(path)) {
                AddDeleteError(errors, path, code);
                complete = false;
            }
        }
        ProcessAppMessages();
    }
    if (removeFolder) {
        const int code = ::rmdir(QFile::encodeName(dir).constData()) == 0 ? 0 : errno;
        if (EntryExists(dir)) {
            AddDeleteError(errors, dir, code);
            complete = false;
        }
    }
    return complete;
}

} // namespace

void ProcessAppMessages()
{
    const QCoreApplication *app = QCoreApplication::instance();
    if (app != nullptr && QThread::currentThread() == app->thread())
        QCoreApplication::processEvents();
}

void CollectFiles(QStringList &list, const QString &folder, const QString &mask, bool fullPaths,
    bool recursive, bool serveMessages)
{
    const QString dir = StartFolder(folder);
    if (dir.isEmpty())
        return;
    QStringList found;
    QSet<QString> visited;
    WalkFiles(dir, SplitMask(mask), recursive, serveMessages, visited, [&](const QString &path) {
        found.append(fullPaths ? path : path.mid(dir.size()));
        return true;
    });
    list.append(found);
}

void ListFilesEx(QStringList &list, const QString &folder, const QString &mask, int mode)
{
    bool fullPaths = false;
    bool recursive = false;
    if (ModeFlags(mode, fullPaths, recursive))
        CollectFiles(list, folder, mask, fullPaths, recursive, false);
}

void ListFiles(QStringList &list, const QString &folder, const QString &mask)
{
    list.clear();
    ListFilesEx(list, folder, mask, lmFullFlat);
}

void ListFoldersEx(const QString &folder, int mode, QStringList &list, bool upperCase)
{
    list.clear();
    bool fullPaths = false;
    bool recursive = false;
    const QString dir = StartFolder(folder);
    if (dir.isEmpty() || !ModeFlags(mode, fullPaths, recursive))
        return;
    QSet<QString> visited;
    AddFolders(dir, recursive, upperCase, fullPaths ? 0 : dir.size(), visited, list);
}

QString FindFirstMatchingFile(const QString &folder, const QString &mask, int mode)
{
    bool fullPaths = false;
    bool recursive = false;
    const QString dir = StartFolder(folder);
    if (dir.isEmpty() || !ModeFlags(mode, fullPaths, recursive))
        return QString();
    QString first;
    QSet<QString> visited;
    WalkFiles(dir, SplitMask(mask), recursive, false, visited, [&](const QString &path) {
        first = fullPaths ? path : path.mid(dir.size());
        return false;
    });
    return first;
}

void ForEachFile(const QString &folder, const QString &mask, const TForEachFileCallback &callback)
{
    const QString dir = StartFolder(folder);
    if (dir.isEmpty() || !callback)
        return;
    const TMaskParts parts = SplitMask(mask);
    const QString searchFolder = IncludeTrailingBackslash(SearchFolder(dir, parts));
    TWideSearchRec rec;
    for (int found = WideFindFirst(searchFolder + parts.pattern, faAnyFile, rec); found == 0;
         found = WideFindNext(rec)) {
        if (!callback(searchFolder, rec))
            break;
    }
    WideFindClose(rec);
}

bool DeleteFiles(const QString &folder, const QString &mask, bool removeFolders, bool recursive)
{
    QStringList files;
    CollectFiles(files, folder, mask, true, recursive, true);
    bool allDeleted = true;
    for (const QString &file : files) {
        if (!WideDeleteFile(file) && EntryExists(file)) {
            qCDebug(lcFoundation) << "cannot delete" << file;
            allDeleted = false;
        }
        if (removeFolders) {
            const QString fileFolder = WideExtractFileDir(file);
            if (IsDirectoryEmpty(fileFolder))
                WideRemoveDir(fileFolder);
        }
    }
    if (removeFolders) {
        const QString start = folder.isEmpty() ? QDir::currentPath() : NormalizePath(folder);
        if (IsDirectoryEmpty(start))
            WideRemoveDir(start);
    }
    return allDeleted;
}

bool DeleteDirectory(const QString &folder, bool removeFolder, bool keepFiles, QStringList *errors)
{
    // An empty path (or the root) would name far more than any caller means.
    const QString dir = NormalizePath(folder);
    if (dir.isEmpty()) {
        qCDebug(lcFoundation) << "DeleteDirectory refused for" << folder;
        return false;
    }
    if (!EntryExists(dir))
        return true;
    if (!IsRealFolder(dir)) {
        if (!QFileInfo(dir).isDir()) {
            AddDeleteError(errors, dir, ENOTDIR);
            return false;
        }
        // A link to a folder: the link goes, never what it points to.
        if (!removeFolder)
            return DeleteTree(dir, false, keepFiles, errors);
        const int code = ::unlink(QFile::encodeName(dir).constData()) == 0 ? 0 : errno;
        if (EntryExists(dir)) {
            AddDeleteError(errors, dir, code);
            return false;
        }
        return true;
    }
    return DeleteTree(dir, removeFolder, keepFiles, errors);
}

void SortFilesByDate(QStringList &list, bool descending)
{
    T2DStringArray table;
    table.SetColCount(2);
    for (const QString &path : std::as_const(list)) {
        QDateTime time;
        const QString stamp
            = GetFileDateTime(path, time) ? time.toString(u"yyyy-MM-dd hh:mm:ss"_s) : QString();
        table.AddRow({ path, stamp });
    }
    table.Sort({ 1, 0 });
    list.clear();
    for (int row = 0; row < table.RowCount(); ++row)
        list.append(table.GetCell(0, row));
    if (descending)
        std::reverse(list.begin(), list.end());
}
