#include "foundation/io/zub_files.h"

#include "foundation/core/zub_exception.h"
#include "foundation/io/zub_paths.h"
#include "support/zub_test_files.h"
#include "support/zub_test_user.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QRegularExpression>

#include <unistd.h>

using namespace Qt::StringLiterals;
using zubtest::ReadBytes;
using zubtest::ScratchPath;
using zubtest::WriteBytes;

namespace
{
// Bit by bit, without a table: the reference the file CRC must agree with.
quint32 ReferenceCrc32(const QByteArray &bytes)
{
    quint32 crc = 0xFFFFFFFFu;
    for (const char byte : bytes) {
        crc ^= quint8(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

int Sign(int value)
{
    return (value > 0) - (value < 0);
}

} // namespace

TEST(Files, ExistenceSizeAndMasks)
{
    const QString folder = ScratchPath(u"exist"_s);
    WriteBytes(folder + u"/Teil.TXT"_s, "12345");
    EXPECT_TRUE(WideFileExists(folder + u"/Teil.TXT"_s));
    EXPECT_FALSE(WideFileExists(folder));
    EXPECT_FALSE(WideFileExists(QString()));
    EXPECT_TRUE(PathOrMaskExists(folder));
    EXPECT_TRUE(PathOrMaskExists(folder + u"/*.txt"_s));
    EXPECT_FALSE(PathOrMaskExists(folder + u"/*.png"_s));

    EXPECT_EQ(GetFileSize64(folder + u"/Teil.TXT"_s), 5);
    EXPECT_EQ(GetFileSize64(folder + u"/t*"_s), 5);
    EXPECT_EQ(GetFileSize64(folder), -1);
    EXPECT_EQ(GetFileSize64(folder + u"/none"_s), -1);

    QDateTime time;
    EXPECT_TRUE(GetFileDateTime(folder + u"/Teil.TXT"_s, time));
    EXPECT_LE(qAbs(time.secsTo(QDateTime::currentDateTime())), 60);
    EXPECT_FALSE(GetFileDateTime(folder, time));
}

TEST(Files, DosDateTimes)
{
    const QDateTime time(QDate(2009, 12, 31), QTime(23, 59, 58));
    const qint32 dos = DateTimeToDosDateTime(time);
    EXPECT_EQ(
        quint32(dos), (29u << 25) | (12u << 21) | (31u << 16) | (23u << 11) | (59u << 5) | 29u);
    EXPECT_EQ(DosDateTimeToDateTime(dos), time);
    EXPECT_EQ(DateTimeToDosDateTime(QDateTime(QDate(1979, 12, 31), QTime(0, 0))), -1);
    EXPECT_FALSE(DosDateTimeToDateTime(0).isValid());
    EXPECT_THROW(GetFileAge(ScratchPath(u"missing"_s)), QKException);
    EXPECT_THROW(GetFileDosDateTime(ScratchPath(u"missing"_s)), QKException);
}

TEST(Files, CompareFiles)
{
    const QString empty1 = ScratchPath(u"cmp/empty1"_s);
    const QString empty2 = ScratchPath(u"cmp/empty2"_s);
    const QString big1 = ScratchPath(u"cmp/big1"_s);
    const QString big2 = ScratchPath(u"cmp/big2"_s);
    const QString big3 = ScratchPath(u"cmp/big3"_s);
    WriteBytes(empty1, {});
    WriteBytes(empty2, {});
    QByteArray content(100000, 'x');
    WriteBytes(big1, content);
    WriteBytes(big2, content);
    content[99999] = 'y'; // differs in the last block only
    WriteBytes(big3, content);

    EXPECT_TRUE(CompareFiles(ScratchPath(u"cmp/missing1"_s), ScratchPath(u"cmp/missing2"_s)));
    EXPECT_FALSE(CompareFiles(ScratchPath(u"cmp/missing1"_s), empty1));
    EXPECT_TRUE(CompareFiles(empty1, empty2));
    EXPECT_TRUE(CompareFiles(big1, big2));
    EXPECT_FALSE(CompareFiles(big1, big3));
    EXPECT_FALSE(CompareFiles(big1, empty1));
}

TEST(Files, GetFileCrc32)
{
    const QString digits = ScratchPath(u"crc/digits.txt"_s);
    WriteBytes(digits, "123456789");
    EXPECT_EQ(GetFileCrc32(digits), 0xCBF43926u);

    // Several read blocks and a short last one.
    QByteArray large(3 * 65521 + 777, Qt::Uninitialized);
    quint32 seed = 12345;
    for (char &byte : large) {
        seed = seed * 1103515245u + 12345u;
        byte = char(seed >> 16);
    }
    const QString largeFile = ScratchPath(u"crc/large.bin"_s);
    WriteBytes(largeFile, large);
    EXPECT_EQ(GetFileCrc32(largeFile), ReferenceCrc32(large));

    EXPECT_EQ(GetFileCrc32(ScratchPath(u"crc/missing"_s)), 0u);
    EXPECT_TRUE(FileCrcInList(digits, { 1u, 0xCBF43926u }));
    EXPECT_FALSE(FileCrcInList(digits, { 1u }));
    EXPECT_FALSE(FileCrcInList(ScratchPath(u"crc/missing"_s), { 0u }));
}

TEST(Files, FormatByteSize)
{
    struct Row {
        qint64 size;
        const char16_t *english;
        const char16_t *german;
    };
    const QList<Row> rows = {
        { 0, u"0 Byte", u"0 Byte" },
        { 1024, u"1024 Byte", u"1024 Byte" },
        { 1500, u"1.50 kB", u"1,50 kB" },
        { 1048576, u"1.05 MB", u"1,05 MB" },
        { 1020000, u"1020.00 kB", u"1020,00 kB" },
        { 5000000000LL, u"5.00 GB", u"5,00 GB" },
        { 3000000000000LL, u"3000.00 GB", u"3000,00 GB" },
    };
    const QLocale previous;
    for (const Row &row : rows) {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        EXPECT_EQ(FormatByteSize(row.size), QString::fromUtf16(row.english));
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        EXPECT_EQ(FormatByteSize(row.size), QString::fromUtf16(row.german));
    }
    QLocale::setDefault(previous);
}

TEST(Files, CompareVersions)
{
    struct Row {
        const char16_t *a;
        const char16_t *b;
        int sign;
    };
    const QList<Row> rows = {
        { u"6.0", u"10.1", -1 },
        { u"6,0", u"6.0", 0 },
        { u"", u"6.0", -1 },
        { u"1.10", u"1.9", 1 },
        { u"1.2a", u"1.2b", -1 },
        { u"2,0", u"2.0", 0 },
        { u"1.2.3", u"1.2", 0 },
        { u" 7 . 1", u"7.1", 0 },
        { u"3.0.12", u"3.0.9", 1 },
        { u"beta", u"Beta", 1 },
    };
    for (const Row &row : rows) {
        const QString a = QString::fromUtf16(row.a);
        const QString b = QString::fromUtf16(row.b);
        EXPECT_EQ(Sign(CompareVersions(a, b)), row.sign)
            << a.toStdString() << " vs " << b.toStdString();
        EXPECT_EQ(Sign(CompareVersions(b, a)), -row.sign)
            << b.toStdString() << " vs " << a.toStdString();
    }
}

TEST(Files, DeletingAndWriting)
{
    const QString file = ScratchPath(u"del/file.txt"_s);
    WriteBytes(file, "keep me");
    // The write test leaves an existing file as it was.
    EXPECT_TRUE(CanWriteFile(file));
    EXPECT_EQ(ReadBytes(file), QByteArray("keep me"));
    const QString fresh = ScratchPath(u"del/new/sub/fresh.txt"_s);
    EXPECT_TRUE(CanWriteFile(fresh));
    EXPECT_FALSE(QFile::exists(fresh));
    EXPECT_FALSE(CanWriteFile(u"no-folder.txt"_s));

    EXPECT_FALSE(IsFileWriteLocked(file, false));
    EXPECT_FALSE(IsFileWriteLocked(ScratchPath(u"del/missing.txt"_s), true));

    QFile::setPermissions(file, QFileDevice::ReadOwner);
    EXPECT_TRUE(DeleteFileEx(file, true));
    EXPECT_FALSE(QFile::exists(file));

    QString forget = ScratchPath(u"del/forget.txt"_s);
    WriteBytes(forget, "x");
    EXPECT_TRUE(DeleteFileAndForget(forget));
    EXPECT_TRUE(forget.isEmpty());
    DeleteFileIfExists(ScratchPath(u"del/missing.txt"_s));
    DeleteFileIfExists(QString());
}

TEST(Files, WritableAndEmptyFolders)
{
    const QString folder = ScratchPath(u"writable/deep/er"_s);
    EXPECT_TRUE(IsDirectoryWritable(folder));
    EXPECT_TRUE(IsDirectoryEmpty(folder)); // the test entries are gone again
    EXPECT_TRUE(IsDirectoryWritableByFile(folder));
    EXPECT_TRUE(IsDirectoryEmpty(folder));
    EXPECT_TRUE(ForceWritableDirectories(ScratchPath(u"writable/forced/"_s)));
    EXPECT_TRUE(QFileInfo(ScratchPath(u"writable/forced"_s)).isDir());
    EXPECT_FALSE(IsDirectoryWritable(QString()));
    EXPECT_FALSE(IsDirectoryEmpty(ScratchPath(u"writable/none"_s)));
    EXPECT_FALSE(IsDirectoryEmpty(ScratchPath(u"writable/deep"_s)));
    EXPECT_TRUE(IsLocalFixedDrive(folder));
    EXPECT_FALSE(IsLocalFixedDrive(u"relative/path"_s));

    // Root writes anywhere: the refused folder is checked as an ordinary user.
    const QString locked = ScratchPath(u"writable/locked"_s);
    QDir().mkpath(locked);
    zubtest::RunAsOrdinaryUser({ locked }, [&] {
        QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        EXPECT_FALSE(IsDirectoryWritable(locked));
        EXPECT_TRUE(IsFileWriteLocked(locked + u"/x.txt"_s, true));
        QFile::setPermissions(
            locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    });
}

TEST(Files, IsSourceNewerAndHidden)
{
    const QString older = ScratchPath(u"age/older"_s);
    const QString newer = ScratchPath(u"age/.newer"_s);
    WriteBytes(older, "a");
    WriteBytes(newer, "b");
    QFile file(older);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    file.setFileTime(QDateTime::currentDateTime().addDays(-1), QFileDevice::FileModificationTime);
    file.close();
    EXPECT_TRUE(IsSourceNewer(older, newer));
    EXPECT_FALSE(IsSourceNewer(newer, older));
    EXPECT_TRUE(IsSourceNewer(ScratchPath(u"age/missing"_s), older));
    EXPECT_FALSE(IsSourceNewer(older, ScratchPath(u"age/missing"_s)));
    EXPECT_TRUE(IsHiddenFile(newer));
    EXPECT_FALSE(IsHiddenFile(older));
    EXPECT_TRUE(IsHiddenFile(ScratchPath(u"age/missing"_s)));
    EXPECT_TRUE(HasAllBits(0b1011, 0b0011));
    EXPECT_FALSE(HasAllBits(0b1001, 0b0011));
}

TEST(TempFolder, TestedOnceThenRemembered)
{
    const QString folder = ScratchPath(u"tmp1"_s);
    QDir().mkpath(folder);
    qputenv("TMPDIR", QFile::encodeName(folder));
    EXPECT_EQ(GetTempDir(), folder);
    QDir(folder).removeRecursively();
    EXPECT_EQ(GetTempDir(), folder); // no second test
}

TEST(TempFolder, MissingFolder_Raises)
{
    const QString folder = ScratchPath(u"no-such-temp"_s);
    qputenv("TMPDIR", QFile::encodeName(folder));
    try {
        GetTempDir();
        FAIL() << "no exception";
    } catch (const QKException &e) {
        EXPECT_EQ(e.WideMessage(), u"Cannot write to temp-directory: "_s + folder);
    }
}

TEST(TempFolder, FromEnvironment)
{
    const QString folder = ScratchPath(u"tmp-env"_s);
    QDir().mkpath(folder);
    qputenv("TMP", QFile::encodeName(folder + u"/"_s));
    EXPECT_EQ(GetTempDirFromEnvironment(), folder);
    EXPECT_TRUE(QDir(folder).isEmpty());
    qputenv("TMP", QFile::encodeName(ScratchPath(u"not-there"_s)));
    EXPECT_EQ(GetTempDirFromEnvironment(), u"/tmp"_s);
    qunsetenv("TMP");
}

TEST(TempFolder, GeneratedNames)
{
    const QString folder = ScratchPath(u"tmp2"_s);
    QDir().mkpath(folder);
    qputenv("TMPDIR", QFile::encodeName(folder));

    const QString random = MakeTempFileName(u"dat"_s);
    EXPECT_TRUE(
        QRegularExpression(u"^"_s + QRegularExpression::escape(folder) + u"/\\d{12}\\.dat$"_s)
            .match(random)
            .hasMatch())
        << random.toStdString();
    const QString inSub = MakeRandomFileNameInTempSubDir(u"x"_s, u"sub"_s);
    EXPECT_TRUE(inSub.startsWith(folder + u"/sub/"_s));
    EXPECT_TRUE(QFileInfo(folder + u"/sub"_s).isDir());

    const QString guidPattern = u"[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}"_s;
    EXPECT_TRUE(QRegularExpression(
        u"^"_s + QRegularExpression::escape(folder) + u"/"_s + guidPattern + u"\\.tmp$"_s)
                    .match(MakeGuidTempFileName(u"tmp"_s))
                    .hasMatch());
    EXPECT_TRUE(QRegularExpression(u"^pre"_s + guidPattern + u"\\.xml$"_s)
                    .match(MakeGuidFileName(folder, u"pre"_s, u"xml"_s, false))
                    .hasMatch());
    EXPECT_TRUE(MakeGuidFileName(folder, u"p"_s, u".xml"_s, true).startsWith(folder + u"/p"_s));
}

TEST(Files, ExtractResourceToFile_MissingResourceRaises)
{
    EXPECT_THROW(ExtractResourceToFile(u"NOPE"_s, u"RCDATA"_s, ScratchPath(u"res.bin"_s)), QKException);
}
