#include "foundation/io/zub_files.h"

#include "foundation/core/foundation_logging.h"
#include "foundation/core/zub_codepage.h"
#include "foundation/core/zub_exception.h"
#include "foundation/io/zub_paths.h"
#include "foundation/text/zub_string_utils.h"
#include "foundation/io/zub_wide_files.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRandomGenerator>
#include <QStorageInfo>
#include <QTemporaryFile>
#include <QUuid>

#include <zlib.h>

#include <algorithm>

using namespace Qt::StringLiterals;

void RaiseFileOpenError(const QFileDevice &file)
{
    throw QKException(u"Cannot open file \"%1\". %2"_s.arg(file.fileName(), file.errorString()));
}

// --- DOS date-times --------------------------------------------------------

qint32 DateTimeToDosDateTime(const QDateTime &time)
{
    if (!time.isValid())
        return -1;
    const QDateTime local = time.toLocalTime();
    const QDate d = local.date();
    const QTime t = local.time();
    if (d.year() < 1980 || d.year() > 2107)
        return -1;
    const quint32 date = (quint32(d.year() - 1980) << 9) | (quint32(d.month()) << 5) | d.day();
    const quint32 clock = (quint32(t.hour()) << 11) | (quint32(t.minute()) << 5) | (t.second() / 2);
    return qint32((date << 16) | clock);
}

QDateTime DosDateTimeToDateTime(qint32 dosDateTime)
{
    const quint32 value = quint32(dosDateTime);
    const quint32 date = value >> 16;
    const quint32 clock = value & 0xFFFF;
    const QDate d(int(date >> 9) + 1980, int((date >> 5) & 0x0F), int(date & 0x1F));
    const QTime t(int(clock >> 11), int((clock >> 5) & 0x3F), int(clock & 0x1F) * 2);
    if (!d.isValid() || !t.isValid())
        return QDateTime();
    return QDateTime(d, t, Qt::LocalTime);
}

// --- files and folders -----------------------------------------------------

namespace
{

bool HasWildcards(const QString &path)
{
    const QString name = path.mid(path.lastIndexOf(u'/') + 1);
    return name.contains(u'*') || name.contains(u'?');
}

// The first entry matching the path or pattern; an empty QFileInfo when none.
QFileInfo FirstMatch(const QString &pathOrMask)
{
    if (!HasWildcards(pathOrMask)) {
        const QFileInfo info(pathOrMask);
        return info.exists() ? info : QFileInfo();
    }
    const QString folder = ExtractPathUpTo(pathOrMask, u"/"_s);
    const QString mask = pathOrMask.mid(folder.size());
    QDir dir(folder.isEmpty() ? u"."_s : folder);
    dir.setNameFilters({ mask });
    dir.setFilter(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    dir.setSorting(QDir::Name);
    const QFileInfoList matches = dir.entryInfoList();
    return matches.isEmpty() ? QFileInfo() : matches.first();
}

qint32 OpenedFileDosTime(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        RaiseFileOpenError(file);
    return DateTimeToDosDateTime(file.fileTime(QFileDevice::FileModificationTime));
}

} // namespace

bool WideFileExists(const QString &path)
{
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    return info.exists() && !info.isDir();
}

bool GetFileDateTime(const QString &path, QDateTime &time)
{
    if (!WideFileExists(path))
        return false;
    time = QFileInfo(path).lastModified().toLocalTime();
    return true;
}

bool PathOrMaskExists(const QString &pathOrMask)
{
    return !pathOrMask.isEmpty() && FirstMatch(pathOrMask).exists();
}

qint64 GetFileSize64(const QString &path)
{
    if (path.isEmpty())
        return -1;
    const QFileInfo match = FirstMatch(path);
    if (!match.exists() || match.isDir())
        return -1;
    return match.size();
}

qint32 GetFileAge(const QString &path)
{
    return OpenedFileDosTime(path);
}

qint32 GetFileDosDateTime(const QString &path)
{
    return OpenedFileDosTime(path);
}

bool IsSourceNewer(const QString &target, const QString &source)
{
    const QFileInfo sourceInfo(source);
    const QFileInfo targetInfo(target);
    if (sourceInfo.exists() && targetInfo.exists())
        return sourceInfo.lastModified() > targetInfo.lastModified();
    return sourceInfo.exists();
}

bool IsHiddenFile(const QString &path)
{
    const QFileInfo info(path);
    return !info.exists() || info.isHidden();
}

bool HasAllBits(quint32 value, quint32 mask)
{
    return (value & mask) == mask;
}

bool DeleteFileEx(const QString &path, bool clearReadOnly)
{
    if (clearReadOnly) {
        const QFileInfo info(path);
        if (info.exists() && !info.isWritable()
            && !QFile::setPermissions(path, info.permissions() | QFileDevice::WriteOwner))
            return false;
    }
    return QFile::remove(path);
}

void DeleteFileIfExists(const QString &path)
{
    if (!path.isEmpty() && QFileInfo::exists(path))
        QFile::remove(path);
}

bool DeleteFileAndForget(QString &path)
{
    const bool deleted = QFile::remove(path);
    if (!QFileInfo::exists(path))
        path.clear();
    return deleted;
}

bool CanWriteFile(const QString &path)
{
    const QString folder = ExtractPathUpTo(path, u"/"_s);
    if (folder.isEmpty())
        return false;
    if (!QDir().mkpath(folder))
        return false;
    const bool existed = QFileInfo::exists(path);
    QFile file(path);
    // Append: an existing file keeps its content.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    file.close();
    if (!existed)
        file.remove();
    return true;
}

bool IsFileWriteLocked(const QString &path, bool ignoreSharing)
{
    Q_UNUSED(ignoreSharing)
    if (!QFileInfo::exists(path))
        return !IsDirectoryWritable(ExtractPathUpTo(path, u"/"_s));
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::ExistingOnly))
        return false;
    return true;
}

bool IsDirectoryWritable(const QString &folder)
{
    const QString dir = NormalizePath(folder);
    if (dir.isEmpty() || !QDir().mkpath(dir))
        return false;
    const QString testFolder = MakeRandomFileName(dir, u"tmp"_s);
    if (!QDir().mkdir(testFolder))
        return false;
    const QString testFile = MakeRandomFileName(testFolder, u"tmp"_s);
    bool ok;
    {
        QFile file(testFile);
        ok = file.open(QIODevice::WriteOnly | QIODevice::NewOnly);
    }
    ok = ok && QFile::remove(testFile);
    return QDir().rmdir(testFolder) && ok;
}

bool IsDirectoryWritableByFile(const QString &folder)
{
    const QString testFile = MakeRandomFileName(NormalizePath(folder), u"tmp"_s);
    QFile file(testFile);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return false;
    const qint64 written = file.write("\0\0\0\0", 4);
    file.close();
    return QFile::remove(testFile) && written == 4;
}

bool ForceWritableDirectories(const QString &path)
{
    if (path.isEmpty() || !IsDirectoryWritable(NormalizePath(path)))
        return false;
    QDir().mkpath(path);
    return true;
}

bool IsDirectoryEmpty(const QString &folder)
{
    const QDir dir(folder);
    return dir.exists()
        && dir.isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

bool IsLocalFixedDrive(const QString &path)
{
    if (!IsAbsolutePath(path) || path.startsWith(u"//"_s))
        return false;
    QString existing = path;
    while (!existing.isEmpty() && !QFileInfo::exists(existing))
        existing = NormalizePath(ExtractPathUpTo(NormalizePath(existing), u"/"_s));
    const QStorageInfo storage(existing.isEmpty() ? u"/"_s : existing);
    if (!storage.isValid() || !storage.isReady())
        return false;
    static const QList<QByteArray> networkTypes = {
        "nfs",
        "nfs4",
        "cifs",
        "smbfs",
        "smb3",
        "ncpfs",
        "afs",
        "ceph",
        "9p",
        "sshfs",
        "fuse.sshfs",
        "davfs",
        "fuse.davfs2",
        "glusterfs",
        "fuse.glusterfs",
        "lustre",
        "fuse.rclone",
    };
    return !networkTypes.contains(storage.fileSystemType());
}

bool CompareFiles(const QString &first, const QString &second)
{
    const QString a = WideFileExists(first) ? first : QString();
    const QString b = WideFileExists(second) ? second : QString();
    if (a == b)
        return true;
    if (a.isEmpty() || b.isEmpty())
        return false;
    QFile fileA(a);
    QFile fileB(b);
    if (!fileA.open(QIODevice::ReadOnly))
        throw QKException(u"Error in _4Files.CompareFiles: Cannot open file: "_s + a);
    if (!fileB.open(QIODevice::ReadOnly))
        throw QKException(u"Error in _4Files.CompareFiles: Cannot open file: "_s + b);
    if (fileA.size() != fileB.size())
        return false;
    constexpr qint64 kBlock = 32768;
    while (!fileA.atEnd()) {
        if (fileA.read(kBlock) != fileB.read(kBlock))
            return false;
    }
    return true;
}

quint32 GetFileCrc32(const QString &path)
{
    if (!WideFileExists(path))
        return 0;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    constexpr qint64 kBlock = 65521;
    uLong crc = crc32(0L, Z_NULL, 0);
    QByteArray block(kBlock, Qt::Uninitialized);
    qint64 got;
    while ((got = file.read(block.data(), kBlock)) > 0)
        crc = crc32(crc, reinterpret_cast<const Bytef *>(block.constData()), uInt(got));
    return quint32(crc);
}

bool FileCrcInList(const QString &path, const QList<quint32> &values)
{
    return WideFileExists(path) && values.contains(GetFileCrc32(path));
}

bool ExtractResourceToFile(
    const QString &resourceName, const QString &resourceType, const QString &fileName)
{
    QFile resource(u":/"_s + resourceType + u'/' + resourceName);
    if (!resource.open(QIODevice::ReadOnly))
        throw QKException(u"Resource %1 not found"_s.arg(resourceName));
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        RaiseFileOpenError(file);
    file.write(resource.readAll());
    file.close();
    return WideFileExists(fileName);
}

// --- texts -----------------------------------------------------------------

QString FormatByteSize(qint64 size)
{
    static const char *const units[] = { "Byte", "kB", "MB", "GB" };
    double value = double(size);
    int n = 0;
    while (value > 1024 && n < 3) {
        value /= 1000;
        ++n;
    }
    if (n == 0)
        return u"%1 %2"_s.arg(size).arg(QLatin1StringView(units[0]));
    QLocale locale;
    locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
    return u"%1 %2"_s.arg(locale.toString(value, 'f', 2), QLatin1StringView(units[n]));
}

namespace
{

int CompareVersionPart(const QString &a, const QString &b)
{
    const QString x = a.trimmed();
    const QString y = b.trimmed();
    bool xNumber = false;
    bool yNumber = false;
    const int xValue = x.toInt(&xNumber);
    const int yValue = y.toInt(&yNumber);
    if (xNumber && yNumber)
        return xValue < yValue ? -1 : (xValue > yValue ? 1 : 0);
    const QByteArray xBytes = WideToCp1252(x);
    const QByteArray yBytes = WideToCp1252(y);
    const qsizetype common = std::min(xBytes.size(), yBytes.size());
    for (qsizetype i = 0; i < common; ++i) {
        const int diff = int(quint8(xBytes[i])) - int(quint8(yBytes[i]));
        if (diff != 0)
            return diff;
    }
    return int(xBytes.size() - yBytes.size());
}

} // namespace

int CompareVersions(const QString &a, const QString &b)
{
    QString x = a;
    QString y = b;
    x.replace(u',', u'.');
    y.replace(u',', u'.');
    qsizetype dotX;
    qsizetype dotY;
    while ((dotX = x.indexOf(u'.')) >= 0 && (dotY = y.indexOf(u'.')) >= 0) {
        const int result = CompareVersionPart(x.left(dotX), y.left(dotY));
        if (result != 0)
            return result;
        x.remove(0, dotX + 1);
        y.remove(0, dotY + 1);
    }
    return CompareVersionPart(x.section(u'.', 0, 0), y.section(u'.', 0, 0));
}

namespace
{

bool IsProgramFile(const QString &fileName)
{
    return fileName.isEmpty() || QFileInfo(fileName) == QFileInfo(GetExeName());
}

} // namespace

QString GetFileVersionText(const QString &fileName)
{
    return IsProgramFile(fileName) ? QCoreApplication::applicationVersion() : QString();
}

QString GetFileDescriptionText(const QString &fileName)
{
    return IsProgramFile(fileName) ? QCoreApplication::applicationName() : QString();
}

// --- temporary folder and generated names ------------------------------------

namespace
{

QString NewGuidText()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

// The system's temporary folder as named (TMPDIR, else /tmp), also when it
// does not exist.
QString SystemTempPath()
{
    const QString named = qEnvironmentVariable("TMPDIR");
    return NormalizePath(named.isEmpty() ? u"/tmp"_s : QDir::cleanPath(named));
}

} // namespace

QString GetTempDir()
{
    static QString remembered;
    if (!remembered.isEmpty())
        return remembered;
    const QString folder = SystemTempPath();
    const QString failure = u"Cannot write to temp-directory: "_s + folder;
    if (!QFileInfo(folder).isDir())
        throw QKException(failure);
    const QString testFile = folder + u'/' + CreateGuidId() + u".tmp"_s;
    {
        QFile file(testFile);
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            throw QKException(failure);
    }
    QFile::remove(testFile);
    remembered = folder;
    return remembered;
}

QString GetTempDirFromEnvironment()
{
    const QString fallback = u"/tmp"_s;
    QString folder;
    for (const char *name : { "TMP", "TEMP" }) {
        folder = NormalizePath(qEnvironmentVariable(name)).trimmed();
        if (!folder.isEmpty())
            break;
    }
    if (folder.isEmpty()) {
        folder = SystemTempPath();
        if (folder == GetProgramDir())
            folder = fallback;
    }
    // A unique test file, never a fixed name in a folder others can write to.
    QTemporaryFile test(folder + u"/Test.XXXXXX.tmp"_s);
    if (!test.open())
        return fallback;
    return folder;
}

QString MakeRandomFileName(const QString &folder, const QString &ext)
{
    QRandomGenerator *random = QRandomGenerator::global();
    QString path;
    do {
        path = folder + u'/'
            + QString::asprintf("%3.3d%3.3d%3.3d%3.3d", random->bounded(999), random->bounded(999),
                random->bounded(999), random->bounded(999))
            + u'.' + ext;
    } while (QFileInfo::exists(path));
    return path;
}

QString MakeTempFileName(const QString &ext)
{
    return MakeRandomFileName(GetTempDir(), ext);
}

QString MakeRandomFileNameInTempSubDir(const QString &ext, const QString &subFolder)
{
    QString folder = GetTempDir();
    if (!subFolder.isEmpty()) {
        folder = NormalizePath(folder) + u'/' + subFolder;
        QDir().mkpath(folder);
    }
    return MakeRandomFileName(folder, ext);
}

QString MakeGuidTempFileName(const QString &ext)
{
    QString path;
    do {
        path = GetTempDir() + u'/' + NewGuidText() + u'.' + ext;
    } while (QFileInfo::exists(path));
    return path;
}

QString MakeGuidFileName(
    const QString &folder, const QString &prefix, const QString &ext, bool fullPath)
{
    const QString suffix = ext.startsWith(u'.') ? ext : u'.' + ext;
    QString name;
    do {
        name = prefix + NewGuidText() + suffix;
    } while (QFileInfo::exists(AddBaseFolder(name, folder)));
    return fullPath ? AddBaseFolder(name, folder) : name;
}
