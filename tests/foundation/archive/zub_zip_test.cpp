#include "foundation/archive/zub_zip.h"

#include "foundation/core/zub_exception.h"
#include "support/zub_test_files.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>

#include <zip.h>

using namespace Qt::StringLiterals;
using zubtest::FreshFolder;
using zubtest::ReadBytes;
using zubtest::RunTool;
using zubtest::WriteBytes;

namespace
{

// Every file and link below a folder, relative to it, sorted.
QStringList Tree(const QString &folder)
{
    QStringList names;
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
        QDirIterator::Subdirectories);
    while (it.hasNext())
        names.append(QDir(folder).relativeFilePath(it.next()));
    names.sort();
    return names;
}

struct CraftedEntry {
    QByteArray name;
    QByteArray data;
    bool symbolicLink = false;
};

// Writes an archive with names no honest packer would store.
void CraftArchive(const QString &path, const std::vector<CraftedEntry> &entries)
{
    int error = 0;
    zip_t *archive
        = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(archive, nullptr);
    for (const CraftedEntry &entry : entries) {
        zip_source_t *source = zip_source_buffer(
            archive, entry.data.constData(), zip_uint64_t(entry.data.size()), 0);
        const zip_int64_t index = zip_file_add(archive, entry.name.constData(), source, 0);
        ASSERT_GE(index, 0) << zip_strerror(archive);
        if (entry.symbolicLink)
            zip_file_set_external_attributes(
                archive, zip_uint64_t(index), 0, ZIP_OPSYS_UNIX, zip_uint32_t(0120777) << 16);
    }
    ASSERT_EQ(zip_close(archive), 0);
}

struct Recorder {
    QStringList messages;
    QList<int> flags;
    QList<int> progress;

    TZipMessageEvent Messages()
    {
        return [this](bool &, int, int flag, const QString &text, int) {
            messages.append(text);
            flags.append(flag);
        };
    }
    TZipProgressEvent Progress()
    {
        return [this](bool &, int position, int maximum, const QString &) {
            EXPECT_EQ(maximum, 100);
            progress.append(position);
        };
    }
};

class FakeBar : public IQKProgressBar
{
public:
    int max = 0;
    int position = -1;
    bool visible = false;
    void SetMax(int value) override { max = value; }
    void SetPosition(int value) override { position = value; }
    void SetVisible(bool value) override { visible = value; }
};

} // namespace

TEST(ZipFileList, WithRoot_StoresRootRelativeNamesThatUnzipAccepts)
{
    const QString root = FreshFolder(u"pack_root"_s);
    WriteBytes(root + u"/notes/a.txt"_s, "Notiz A");
    WriteBytes(root + u"/notes/deep/b.txt"_s, QByteArray(100000, 'b'));
    WriteBytes(root + u"/Übersicht.txt"_s, "Umlaut");
    const QString archive = zubtest::ScratchDir() + u"/out/sub/pack.zip"_s;
    WriteBytes(zubtest::ScratchDir() + u"/out/sub/pack.zip"_s, "old archive");

    Recorder recorder;
    FakeBar bar;
    EXPECT_TRUE(ZipFileList(
        { root + u"/notes/a.txt"_s, u"notes/deep"_s, u"Übersicht.txt"_s, root + u"/missing.txt"_s },
        root, archive, &bar, recorder.Progress(), recorder.Messages()));
    EXPECT_EQ(recorder.messages, QStringList({ u"Dateien werden gepackt"_s, u"Packen beendet"_s }));
    ASSERT_FALSE(recorder.progress.isEmpty());
    EXPECT_EQ(recorder.progress.last(), 100);
    EXPECT_EQ(bar.max, 100);
    EXPECT_EQ(bar.position, 100);
    EXPECT_TRUE(bar.visible);

    EXPECT_EQ(RunTool(u"unzip"_s, { u"-tq"_s, archive }), 0);
    QByteArray listing;
    ASSERT_EQ(RunTool(u"unzip"_s, { u"-Z1"_s, archive }, {}, &listing), 0);
    QStringList names = QString::fromUtf8(listing).split(u'\n', Qt::SkipEmptyParts);
    names.sort();
    EXPECT_EQ(names, QStringList({ u"notes/a.txt"_s, u"notes/deep/b.txt"_s, u"Übersicht.txt"_s }));

    const QString target = FreshFolder(u"pack_root_back"_s);
    EXPECT_TRUE(UnzipArchive(archive, target));
    EXPECT_EQ(ReadBytes(target + u"/notes/deep/b.txt"_s), QByteArray(100000, 'b'));
    EXPECT_EQ(ReadBytes(target + u"/Übersicht.txt"_s), QByteArray("Umlaut"));
}

TEST(ZipFileList, WithoutRoot_StoresFileNamesOnly)
{
    const QString folder = FreshFolder(u"pack_flat"_s);
    WriteBytes(folder + u"/x/one.log"_s, "1");
    WriteBytes(folder + u"/y/two.log"_s, "2");
    const QString archive = folder + u"/flat.zip"_s;
    EXPECT_TRUE(ZipFileArray(
        { folder + u"/x/one.log"_s, folder + u"/y/two.log"_s }, QString(), {}, {}, archive));
    QByteArray listing;
    ASSERT_EQ(RunTool(u"unzip"_s, { u"-Z1"_s, archive }, {}, &listing), 0);
    EXPECT_EQ(QString::fromUtf8(listing).split(u'\n', Qt::SkipEmptyParts),
        QStringList({ u"one.log"_s, u"two.log"_s }));
}

TEST(ZipFileList, NothingPackedOrOldArchiveKept_ReportsFailure)
{
    const QString folder = FreshFolder(u"pack_fail"_s);
    WriteBytes(folder + u"/file.txt"_s, "data");

    // A folder of the archive's name cannot be replaced by the archive.
    const QString blocked = folder + u"/blocked.zip"_s;
    WriteBytes(blocked + u"/inside.txt"_s, "keep");
    Recorder recorder;
    EXPECT_FALSE(ZipFiles({ folder + u"/file.txt"_s }, folder, blocked, {}, recorder.Messages()));
    ASSERT_EQ(recorder.messages.size(), 1);
    EXPECT_TRUE(recorder.messages.first().startsWith(u"Fehler beim packen: "_s))
        << recorder.messages.first().toStdString();
    EXPECT_EQ(recorder.flags.first(), zmfWarning);
    EXPECT_EQ(ReadBytes(blocked + u"/inside.txt"_s), QByteArray("keep"));

    // Only missing files: no archive, and no success.
    const QString empty = folder + u"/empty.zip"_s;
    EXPECT_FALSE(ZipFiles({ folder + u"/gone.txt"_s }, folder, empty));
    EXPECT_FALSE(QFile::exists(empty));

    // A read-only old archive is replaced.
    const QString readOnly = folder + u"/readonly.zip"_s;
    WriteBytes(readOnly, "old");
    QFile::setPermissions(readOnly, QFile::ReadOwner);
    EXPECT_TRUE(ZipFiles({ u"file.txt"_s }, folder, readOnly));
    EXPECT_EQ(RunTool(u"unzip"_s, { u"-tq"_s, readOnly }), 0);
}

TEST(UnzipArchive, ToolArchive_UnpacksFoldersAndOverwrites)
{
    const QString source = FreshFolder(u"tool_src"_s);
    WriteBytes(source + u"/doc/readme.txt"_s, "neu");
    WriteBytes(source + u"/doc/img/pic.bin"_s, QByteArray(70000, '\x07'));
    WriteBytes(source + u"/top.txt"_s, "top");
    {
        QFile old(source + u"/top.txt"_s);
        ASSERT_TRUE(old.open(QIODevice::Append));
        ASSERT_TRUE(old.setFileTime(
            QDateTime::currentDateTime().addDays(-30), QFileDevice::FileModificationTime));
    }
    const QString archive = zubtest::ScratchDir() + u"/tool.zip"_s;
    QFile::remove(archive);
    ASSERT_EQ(RunTool(u"zip"_s, { u"-qr"_s, archive, u"."_s }, source), 0);

    const QString target = FreshFolder(u"tool_target"_s);
    WriteBytes(target + u"/doc/readme.txt"_s, "alt und länger als neu");
    std::vector<int> percents;
    EXPECT_TRUE(UnzipArchive(archive, target, nullptr, [&](int p) { percents.push_back(p); }));
    EXPECT_EQ(Tree(target), Tree(source));
    EXPECT_EQ(ReadBytes(target + u"/doc/readme.txt"_s), QByteArray("neu"));
    EXPECT_EQ(ReadBytes(target + u"/doc/img/pic.bin"_s), QByteArray(70000, '\x07'));
    // Entry times are kept (to the two seconds that the format stores).
    const qint64 stored = QFileInfo(source + u"/top.txt"_s).lastModified().toSecsSinceEpoch();
    const qint64 written = QFileInfo(target + u"/top.txt"_s).lastModified().toSecsSinceEpoch();
    EXPECT_LE(qAbs(stored - written), 2);
    ASSERT_FALSE(percents.empty());
    EXPECT_EQ(percents.back(), 100);
}

TEST(UnzipArchive, EntriesLeadingOutside_AreRefusedAndReported)
{
    const QString base = FreshFolder(u"evil"_s);
    const QString target = base + u"/target"_s;
    const QString outside = FreshFolder(u"evil/outside"_s);
    // Already in the target: a folder link and a file link that lead outside.
    QDir().mkpath(target);
    ASSERT_TRUE(QFile::link(outside, target + u"/out"_s));
    WriteBytes(outside + u"/victim.txt"_s, "unberührt");
    ASSERT_TRUE(QFile::link(outside + u"/victim.txt"_s, target + u"/linked.txt"_s));

    const QByteArray absolute = QFile::encodeName(base + u"/absolute.txt"_s);
    const QString archive = base + u"/evil.zip"_s;
    CraftArchive(archive,
        {
            { "good/ok.txt", "gut" },
            { "../escape.txt", "x" },
            { "good/../../escape2.txt", "x" },
            { absolute, "x" },
            { "C:/windows.txt", "x" },
            { "..\\backslash.txt", "x" },
            { "link", "../outside", true },
            { "out/through-link.txt", "x" },
            { "linked.txt", "neuer Inhalt" },
        });

    Recorder recorder;
    QStringList refused;
    EXPECT_TRUE(UnzipArchive(archive, target, nullptr, {}, {}, recorder.Messages(), &refused));
    EXPECT_EQ(refused,
        QStringList({ u"../escape.txt"_s, u"good/../../escape2.txt"_s, QString::fromUtf8(absolute),
            u"C:/windows.txt"_s, u"..\\backslash.txt"_s, u"link"_s, u"out/through-link.txt"_s }));
    EXPECT_EQ(recorder.messages.size(), refused.size());
    EXPECT_TRUE(recorder.messages.first().contains(u"../escape.txt"_s));
    EXPECT_EQ(recorder.flags.count(zmfWarning), refused.size());

    EXPECT_EQ(Tree(base),
        QStringList({ u"evil.zip"_s, u"outside"_s, u"outside/victim.txt"_s, u"target"_s,
            u"target/good"_s, u"target/good/ok.txt"_s, u"target/linked.txt"_s, u"target/out"_s }));
    EXPECT_EQ(ReadBytes(outside + u"/victim.txt"_s), QByteArray("unberührt"));
    EXPECT_FALSE(QFileInfo(target + u"/linked.txt"_s).isSymLink());
    EXPECT_EQ(ReadBytes(target + u"/linked.txt"_s), QByteArray("neuer Inhalt"));
}

TEST(UnzipArchive, DamagedArchives_Raise)
{
    const QString folder = FreshFolder(u"damaged"_s);
    const QString notZip = folder + u"/not.zip"_s;
    WriteBytes(notZip, "kein Archiv");

    // A stored entry with one byte changed fails its CRC check.
    const QString badCrc = folder + u"/crc.zip"_s;
    WriteBytes(folder + u"/payload.txt"_s, "PAYLOAD-PAYLOAD-PAYLOAD");
    ASSERT_EQ(RunTool(u"zip"_s, { u"-q0"_s, badCrc, u"payload.txt"_s }, folder), 0);
    QByteArray bytes = ReadBytes(badCrc);
    const qsizetype at = bytes.indexOf("PAYLOAD-PAYLOAD");
    ASSERT_GT(at, 0);
    bytes[at] = 'X';
    WriteBytes(badCrc, bytes);

    for (const QString &archive : { notZip, badCrc, folder + u"/missing.zip"_s }) {
        SCOPED_TRACE(archive.toStdString());
        EXPECT_THROW(UnzipArchive(archive, folder + u"/out"_s), QKException);
    }
    EXPECT_FALSE(QFile::exists(folder + u"/out/payload.txt"_s));
}

TEST(UnzipArchive, CancelFromProgress_StopsWithFalse)
{
    const QString folder = FreshFolder(u"cancel"_s);
    const QString archive = folder + u"/many.zip"_s;
    std::vector<CraftedEntry> entries;
    for (int i = 0; i < 5; ++i)
        entries.push_back({ "file" + QByteArray::number(i) + ".txt", QByteArray(1000, 'c') });
    CraftArchive(archive, entries);

    const QString target = folder + u"/out"_s;
    int calls = 0;
    EXPECT_FALSE(UnzipArchive(archive, target, nullptr, {},
        [&](bool &cancel, int, int, const QString &) { cancel = ++calls >= 2; }));
    EXPECT_EQ(Tree(target).size(), 1);
}
