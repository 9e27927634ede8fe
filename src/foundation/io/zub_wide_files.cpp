#include "foundation/io/zub_wide_files.h"

#include "foundation/core/zub_device_copy.h"
#include "foundation/core/zub_exception.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <memory>

#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

bool WideForceDirectories(const QString &path)
{
    if (path.isEmpty())
        throw QKException(QStringLiteral("Verzeichnis kann nicht erstellt werden"));
    return QDir().mkpath(path);
}

bool WideDeleteFile(const QString &fileName)
{
    const QFileInfo info(fileName);
    if (info.isDir() && !info.isSymLink())
        return false;
    return QFile::remove(fileName);
}

bool WideRemoveDir(const QString &path)
{
    return !path.isEmpty() && QDir().rmdir(path);
}

bool WideRenameFile(const QString &oldName, const QString &newName)
{
    return QFile::rename(oldName, newName);
}

bool WideCopyFile(const QString &source, const QString &target, bool failIfExists)
{
    if (!QFileInfo(source).isFile())
        return false;
    if (QFileInfo::exists(target)) {
        if (failIfExists || QFileInfo(target).isDir() || !QFile::remove(target))
            return false;
    }
    if (!QFile::copy(source, target))
        return false;
    QFile copy(target);
    if (copy.open(QIODevice::ReadWrite))
        copy.setFileTime(QFileInfo(source).lastModified(), QFileDevice::FileModificationTime);
    return true;
}

bool WideDirectoryExists(const QString &path)
{
    return !path.isEmpty() && QFileInfo(path).isDir();
}

QString WideExtractFileDir(const QString &path)
{
    qsizetype i = path.lastIndexOf(u'/');
    if (i > 0 && path.at(i - 1) != u'/')
        return path.left(i);
    return path.left(i + 1);
}

QString WideExtractFilePath(const QString &path)
{
    return path.left(path.lastIndexOf(u'/') + 1);
}

QString WideExtractFileName(const QString &path)
{
    return path.mid(path.lastIndexOf(u'/') + 1);
}

QString WideExtractFileExt(const QString &path)
{
    const qsizetype dot = path.lastIndexOf(u'.');
    if (dot < 0 || dot < path.lastIndexOf(u'/'))
        return QString();
    return path.mid(dot);
}

QString WideGetCurrentDir()
{
    return QDir::currentPath();
}

bool WideSetCurrentDir(const QString &path)
{
    return QDir::setCurrent(path);
}

void *WideLoadLibrary(const QString &fileName)
{
    return dlopen(QFile::encodeName(fileName).constData(), RTLD_NOW | RTLD_LOCAL);
}

void *WideLoadLibraryEx(const QString &fileName, quint32)
{
    return WideLoadLibrary(fileName);
}

void WideFreeLibrary(void *module)
{
    if (module != nullptr)
        dlclose(module);
}

namespace
{

int AttributesOf(const QFileInfo &info)
{
    int attr = 0;
    if (info.isDir())
        attr |= faDirectory;
    // the owner's write bit: root may write anything, the flag stays visible
    if (!(info.permissions() & QFileDevice::WriteOwner))
        attr |= faReadOnly;
    if (info.fileName().startsWith(u'.'))
        attr |= faHidden;
    if (!info.isDir() && !info.isFile())
        attr |= faSysFile;
    return attr;
}

// Fills the record with the next entry that the filter lets through.
int FindMatching(TWideSearchRec &rec)
{
    while (rec.m_next < rec.m_names.size()) {
        const QString name = rec.m_names.at(rec.m_next++);
        const QFileInfo info(rec.m_folder + u'/' + name);
        const int attr = AttributesOf(info);
        if ((attr & faDirectory) && !(rec.m_filter & faDirectory))
            continue;
        if ((attr & faHidden) && !(rec.m_filter & faHidden))
            continue;
        if ((attr & faSysFile) && !(rec.m_filter & faSysFile))
            continue;
        rec.Name = name;
        rec.Size = info.isDir() ? 0 : info.size();
        rec.Time = info.lastModified();
        rec.Attr = attr;
        return 0;
    }
    return ERROR_NO_MORE_FILES;
}

} // namespace

int WideFindFirst(const QString &mask, int attributeFilter, TWideSearchRec &rec)
{
    rec = TWideSearchRec();
    const qsizetype slash = mask.lastIndexOf(u'/');
    QString folder = slash < 0 ? QStringLiteral(".") : mask.left(slash);
    if (slash == 0)
        folder = QStringLiteral("/");
    QString pattern = mask.mid(slash + 1);
    if (pattern == u"*.*")
        pattern = QStringLiteral("*");
    const QDir dir(folder);
    if (!dir.exists())
        return ERROR_PATH_NOT_FOUND;
    rec.m_folder = folder;
    rec.m_filter = attributeFilter;
    rec.m_names = dir.entryList(QStringList { pattern },
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    const int result = FindMatching(rec);
    if (result != 0) {
        WideFindClose(rec);
        return ERROR_FILE_NOT_FOUND;
    }
    return 0;
}

int WideFindNext(TWideSearchRec &rec)
{
    return FindMatching(rec);
}

void WideFindClose(TWideSearchRec &rec)
{
    rec.m_names.clear();
    rec.m_next = 0;
}

int WideFileGetAttr(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return -1;
    return AttributesOf(info);
}

bool WideFileSetAttr(const QString &path, int attributes)
{
    if (!QFileInfo::exists(path))
        return false;
    QFileDevice::Permissions perms = QFile::permissions(path);
    constexpr QFileDevice::Permissions writeBits = QFileDevice::WriteOwner | QFileDevice::WriteUser
        | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    if (attributes & faReadOnly)
        perms &= ~writeBits;
    else
        perms |= QFileDevice::WriteOwner | QFileDevice::WriteUser;
    return QFile::setPermissions(path, perms);
}

int WideFileOpen(const QString &path, int mode)
{
    int flags = O_RDONLY;
    switch (mode & 0x3) {
    case fmOpenWrite:
        flags = O_WRONLY;
        break;
    case fmOpenReadWrite:
        flags = O_RDWR;
        break;
    default:
        break;
    }
    return ::open(QFile::encodeName(path).constData(), flags | O_CLOEXEC);
}

int WideFileCreate(const QString &path)
{
    return ::open(
        QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
}

void WideFileClose(int handle)
{
    if (handle >= 0)
        ::close(handle);
}

QString WideQuotedStr(const QString &text, QChar quote)
{
    QString result;
    result.reserve(text.size() + 2);
    result += quote;
    for (const QChar ch : text) {
        result += ch;
        if (ch == quote)
            result += quote;
    }
    result += quote;
    return result;
}

void CopyFileWithProgress(const QString &source, const QString &target, TCopyProgress *progress)
{
    CopyFileWithProgressEx(source, target, false, progress);
}

void CopyFileWithProgressEx(
    const QString &source, const QString &target, bool overwriteReadOnly, TCopyProgress *progress)
{
    struct ResetProgress {
        TCopyProgress *progress;
        ~ResetProgress()
        {
            if (progress && progress->Tag() == 0)
                progress->SetPosition(0);
        }
    } resetAtEnd { progress };

    QString targetName = target;
    if (WideDirectoryExists(targetName)) {
        if (!targetName.endsWith(u'/'))
            targetName += u'/';
        targetName += WideExtractFileName(source);
    }
    const qint64 size = FileSizeByName(source);
    const qint64 bufferSize = size < 1000000 ? 64000 : 256000;

    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        if (QCoreApplication::instance()
            && QThread::currentThread() == QCoreApplication::instance()->thread())
            QCoreApplication::processEvents();
        QThread::msleep(1);
        if (!in.open(QIODevice::ReadOnly))
            throw QKException(QStringLiteral("Datei %1 kann nicht geöffnet werden").arg(source));
    }
    if (progress) {
        progress->SetMaximum(int(qMax<qint64>(size, 0) / 1000));
        progress->SetMinimum(0);
        progress->SetPosition(0);
    }
    const QString targetDir = WideExtractFileDir(targetName);
    if (!targetDir.isEmpty())
        QDir().mkpath(targetDir);
    if (overwriteReadOnly) {
        const int attributes = WideFileGetAttr(targetName);
        if (attributes != -1 && (attributes & faReadOnly))
            WideFileSetAttr(targetName, attributes & ~faReadOnly);
    }

    QFile out(targetName);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw QKException(QStringLiteral("Datei %1 kann nicht erstellt werden").arg(targetName));

    const qint64 copied = CopyDevice(&in, &out, bufferSize, [progress](qint64 done) {
        if (progress)
            progress->SetPosition(int(done / 1000));
    });
    // A file that fills its last buffer ends with an empty read, which reports
    // the position once more.
    if (progress && copied % bufferSize == 0)
        progress->SetPosition(int(copied / 1000));
    if (!out.flush())
        throw QKException(QStringLiteral("Stream-Schreibfehler"));
    out.setFileTime(QFileInfo(source).lastModified(), QFileDevice::FileModificationTime);
}

qint64 FileSizeByName(const QString &fileName)
{
    const QFileInfo info(fileName);
    if (!info.exists() || info.isDir())
        return -1;
    return info.size();
}

QDateTime FileAgeAsDateTime(const QString &fileName)
{
    const QFileInfo info(fileName);
    if (!info.exists())
        return QDateTime();
    return info.lastModified();
}

bool FileHasAttributes(const QString &path, int mask)
{
    const int attr = WideFileGetAttr(path);
    return attr != -1 && (attr & mask) == mask;
}

QString TempDirectory()
{
    QString dir = QDir::tempPath();
    if (!dir.endsWith(u'/'))
        dir += u'/';
    return dir;
}
