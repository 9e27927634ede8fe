/*
 * Packs and unpacks real archives in scratch folders and checks the files, messages, progress
 * values and return values that come back. Archives are made by the pack functions under test, by
 * the zip tool, or by CraftArchive, which uses libzip directly to store names and attributes as
 * given. Tree and ReadBytes then compare the disk with what is expected, while Recorder and
 * FakeBar collect what the callbacks report. The unzip limit is state that outlives a call, so the
 * test that changes it sets it back to -1 at its end.
 */
#include "foundation/archive/zub_zip.h"

#include "foundation/core/zub_exception.h"
#include "support/zub_test_files.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>

#include <zip.h>

#include <utility>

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
    // Folders are listed as well as files. Links are listed but not entered, because
    // FollowSymlinks is not set: a link out/elsewhere gives that one name and nothing from the
    // folder it leads to. QDir::System keeps links with a missing target in the list.
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
        QDirIterator::Subdirectories);
    while (it.hasNext())
        names.append(QDir(folder).relativeFilePath(it.next()));
    // Directory iteration has no guaranteed order, so the sort is what allows a comparison with a
    // fixed list.
    names.sort();
    return names;
}

// One entry for CraftArchive. The name is kept as raw bytes and reaches libzip unchanged, so it
// may hold "..", a backslash or an absolute path. With symbolicLink set, data takes the role of
// the link's target text.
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
    // A failed ASSERT leaves only this helper, which must return void for that reason; the calling
    // test is marked as failed but runs on.
    ASSERT_NE(archive, nullptr);
    for (const CraftedEntry &entry : entries) {
        // The last argument 0 means that libzip borrows the bytes and does not free them. They are
        // read as late as zip_close, so entries must stay alive and unchanged until then.
        zip_source_t *source = zip_source_buffer(
            archive, entry.data.constData(), zip_uint64_t(entry.data.size()), 0);
        const zip_int64_t index = zip_file_add(archive, entry.name.constData(), source, 0);
        ASSERT_GE(index, 0) << zip_strerror(archive);
        // For Unix entries the upper 16 bits of the external attributes hold the file mode. Octal
        // 0120777 is the link type 0120000 plus permissions 0777, so the shifted value is
        // 0xA1FF0000. Without it the entry would count as a regular file.
        if (entry.symbolicLink)
            zip_file_set_external_attributes(
                archive, zip_uint64_t(index), 0, ZIP_OPSYS_UNIX, zip_uint32_t(0120777) << 16);
    }
    ASSERT_EQ(zip_close(archive), 0);
}

// Keeps what the callbacks receive, with messages and flags in step, index by index. The returned
// lambdas capture this, so the recorder must outlive the call it is passed to. Their bool
// reference is left untouched, so recording never asks for a cancel.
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

// Remembers the last value of each setter. Position starts at -1, outside the range 0 to 100, so a
// bar that was never moved can be told from one set to 0.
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
    // Puts plain text where the archive will go, so the test also covers the replacement of an
    // existing file that is no zip at all.
    WriteBytes(zubtest::ScratchDir() + u"/out/sub/pack.zip"_s, "old archive");

    Recorder recorder;
    FakeBar bar;
    // The list mixes an absolute file, a folder and a file relative to the root, and a missing
    // file. The folder is expanded to notes/deep/b.txt. The missing file neither turns the result
    // to false nor adds a message, since exactly two messages are expected below.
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
    // The order inside the archive is not part of this check. After sorting, the name with Ü comes
    // last, because its code point lies above the ASCII letters.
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
    // An empty root drops the folders: x/one.log is stored as one.log. The listing below is
    // compared unsorted, so the entries must also keep the order of the input list.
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
    // Writing a file below blocked.zip makes that path a non-empty folder. Packing must then fail
    // with a single warning, without the start message of a successful run, and leave the folder's
    // content alone.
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
    // A missing file is tolerated while something else gets packed, as in the first test. When
    // nothing is left to pack, the result is false and no empty archive may appear.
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
        // Append opens the file for writing without cutting its content, and setFileTime needs an
        // open file. The block closes it before the zip tool reads it. Thirty days back keeps the
        // entry's time clearly apart from the time of unpacking.
        QFile old(source + u"/top.txt"_s);
        ASSERT_TRUE(old.open(QIODevice::Append));
        ASSERT_TRUE(old.setFileTime(
            QDateTime::currentDateTime().addDays(-30), QFileDevice::FileModificationTime));
    }
    const QString archive = zubtest::ScratchDir() + u"/tool.zip"_s;
    // The zip tool adds to an archive that already exists, so one left by an earlier run would
    // bring its old entries along.
    QFile::remove(archive);
    ASSERT_EQ(RunTool(u"zip"_s, { u"-qr"_s, archive, u"."_s }, source), 0);

    const QString target = FreshFolder(u"tool_target"_s);
    // The old text is longer than the new "neu". If the file were overwritten without being cut
    // first, the tail of the old text would remain and the comparison below would fail.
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

// One hostile entry beside a good one: what each rule refuses, by name.
struct HostileCase : zubtest::NamedRow {
    QByteArray entry; // "<absolute>" stands for an absolute path
    bool symbolicLink;
    bool refused;
};

// Carries only the parameter; the folders are built anew in the test body for each case.
class UnzipHostileEntry : public ::testing::TestWithParam<HostileCase>
{
};

TEST_P(UnzipHostileEntry, IsRefusedAndNothingOutsideChanges)
{
    const HostileCase &c = GetParam();
    const QString base = FreshFolder(u"evil"_s);
    const QString target = base + u"/out"_s;
    const QString outside = FreshFolder(u"evil/outside"_s);
    // A sibling of the target whose name starts with the target's name.
    const QString sibling = FreshFolder(u"evil/out-evil"_s);
    QDir().mkpath(target);
    // Already in the target: links that lead outside.
    ASSERT_TRUE(QFile::link(outside, target + u"/elsewhere"_s));
    // The relative target is resolved from the folder that holds the link, so it leads to
    // base/out-evil. That path begins with the text base/out, so a bare text prefix test would
    // take it for a path inside the target. The comparison has to respect the folder boundary.
    ASSERT_TRUE(QFile::link(u"../out-evil"_s, target + u"/sibling"_s));
    WriteBytes(outside + u"/victim.txt"_s, "unberührt");
    // The one case that is not refused: the entry linked.txt has to take the place of this link.
    // Writing through the link would change victim.txt, which is checked below.
    ASSERT_TRUE(QFile::link(outside + u"/victim.txt"_s, target + u"/linked.txt"_s));

    // The scratch path is known only at run time, so the table holds a marker that is swapped here
    // for a real path beside the target.
    const QByteArray entry
        = c.entry == "<absolute>" ? QFile::encodeName(base + u"/absolute.txt"_s) : c.entry;
    const QString archive = base + u"/evil.zip"_s;
    CraftArchive(archive, { { "good/ok.txt", "gut" }, { entry, "neuer Inhalt", c.symbolicLink } });

    Recorder recorder;
    QStringList refused;
    // A refused entry does not make the whole call fail: the result stays true, and the name goes
    // into the refused list and into one warning.
    EXPECT_TRUE(UnzipArchive(archive, target, nullptr, {}, {}, recorder.Messages(), &refused));
    EXPECT_EQ(ReadBytes(target + u"/good/ok.txt"_s), "gut");
    if (c.refused) {
        EXPECT_EQ(refused, QStringList { QString::fromUtf8(entry) });
        ASSERT_EQ(recorder.messages.size(), 1);
        EXPECT_TRUE(recorder.messages.first().contains(QString::fromUtf8(entry)));
        EXPECT_EQ(recorder.flags, QList<int> { zmfWarning });
    } else {
        EXPECT_TRUE(refused.isEmpty());
    }
    EXPECT_EQ(Tree(outside), QStringList { u"victim.txt"_s });
    EXPECT_EQ(ReadBytes(outside + u"/victim.txt"_s), QByteArray("unberührt"));
    EXPECT_TRUE(Tree(sibling).isEmpty());
    // The same list holds for every row, refused or not. A file that got out would add a name:
    // "../escape.txt" would show up as escape.txt, and "sibling/x.txt" as out-evil/x.txt.
    EXPECT_EQ(Tree(base),
        QStringList({ u"evil.zip"_s, u"out"_s, u"out-evil"_s, u"out/elsewhere"_s, u"out/good"_s,
            u"out/good/ok.txt"_s, u"out/linked.txt"_s, u"out/sibling"_s, u"outside"_s,
            u"outside/victim.txt"_s }));
}

// "good/../../escape2.txt" starts inside the target and leaves it only at the second "..", so
// looking at the first part of a name is not enough. "C:/windows.txt" and "..\backslash.txt" are
// ordinary relative names on Unix, yet both must be refused there too.
INSTANTIATE_TEST_SUITE_P(Rules, UnzipHostileEntry,
    ::testing::Values(HostileCase { { "ParentFolder" }, "../escape.txt", false, true },
        HostileCase { { "ParentFolderInside" }, "good/../../escape2.txt", false, true },
        HostileCase { { "AbsolutePath" }, "<absolute>", false, true },
        HostileCase { { "DriveLetter" }, "C:/windows.txt", false, true },
        HostileCase { { "BackslashParent" }, "..\\backslash.txt", false, true },
        HostileCase { { "SymbolicLinkEntry" }, "link", true, true },
        HostileCase { { "ThroughLinkOutside" }, "elsewhere/through-link.txt", false, true },
        HostileCase { { "ThroughLinkToPrefixSibling" }, "sibling/x.txt", false, true },
        HostileCase { { "FileLinkReplacedNotFollowed" }, "linked.txt", false, false }),
    zubtest::RowName);

// An entry that cannot be written is reported with its reason; the entries
// after it are unpacked all the same.
TEST(UnzipArchive, UnwritableEntries_AreRefusedWithTheirReasonAndTheRestUnpacked)
{
    const QString base = FreshFolder(u"unwritable"_s);
    const QString target = base + u"/out"_s;
    WriteBytes(target + u"/blocked"_s, "a file where a folder must go");
    QDir().mkpath(target + u"/folder"_s);
    // 300 letters plus ".txt" make 304 bytes, more than the 255 that common file systems allow for
    // one name, so creating the file fails.
    const QByteArray longName = QByteArray(300, 'n') + ".txt";
    const QString archive = base + u"/u.zip"_s;
    // The three entries that cannot be written stand between a.txt and z.txt. Finding z.txt proves
    // that the loop went on, and the refused names are expected in archive order.
    CraftArchive(archive,
        { { "a.txt", "A" }, { longName, "too long" }, { "blocked/inner.txt", "x" },
            { "folder", "a file where a folder is" }, { "z.txt", "Z" } });

    Recorder recorder;
    QStringList refused;
    EXPECT_TRUE(UnzipArchive(archive, target, nullptr, {}, {}, recorder.Messages(), &refused));
    EXPECT_EQ(refused,
        QStringList({ QString::fromUtf8(longName), u"blocked/inner.txt"_s, u"folder"_s }));
    ASSERT_EQ(recorder.messages.size(), 3);
    for (const QString &message : std::as_const(recorder.messages))
        EXPECT_TRUE(message.contains(u": "_s)) << message.toStdString(); // with its reason
    EXPECT_EQ(ReadBytes(target + u"/a.txt"_s), "A");
    EXPECT_EQ(ReadBytes(target + u"/z.txt"_s), "Z");
    EXPECT_EQ(ReadBytes(target + u"/blocked"_s), "a file where a folder must go");
    EXPECT_TRUE(QFileInfo(target + u"/folder"_s).isDir());
}

// Archives come from outside: what they declare must fit the limit.
TEST(UnzipArchive, DeclaredSizesOverTheLimit_RaiseAndWriteNothing)
{
    const QString base = FreshFolder(u"limit"_s);
    const QString archive = base + u"/big.zip"_s;
    // Each entry alone fits into 1000, but together they declare 1600, so the sum decides. The
    // total has to be known before the first write, since not even a.bin may exist after the
    // exception. A limit of exactly 1600 is accepted.
    CraftArchive(archive, { { "a.bin", QByteArray(800, 'a') }, { "b.bin", QByteArray(800, 'b') } });
    SetUnzipLimit(1000);
    EXPECT_THROW(UnzipArchive(archive, base + u"/out"_s), QKException);
    EXPECT_TRUE(Tree(base + u"/out"_s).isEmpty());
    SetUnzipLimit(1600);
    EXPECT_TRUE(UnzipArchive(archive, base + u"/out"_s));
    // Restores the value the other tests run with; a limit left at 1600 would also apply to
    // archives unpacked later in the same process.
    SetUnzipLimit(-1);
    EXPECT_EQ(UnzipLimit(), -1);

    // the same question from the archive's directory, before any data is read
    QString error;
    EXPECT_TRUE(ArchiveFits(archive, 1600, &error));
    EXPECT_FALSE(ArchiveFits(archive, 1599, &error));
    EXPECT_TRUE(error.contains(u"big.zip"_s)) << error.toStdString();
    // A missing archive counts as fitting even at limit 0, so a true result does not prove that
    // the archive exists or can be read.
    EXPECT_TRUE(ArchiveFits(base + u"/none.zip"_s, 0, &error)) << "left to the step that reads it";
    EXPECT_LE(UnzipAllowance(base), kUnzipCeiling);
    SetUnzipLimit(1000);
    EXPECT_EQ(UnzipAllowance(base), 1000);
    SetUnzipLimit(-1);
}

// An entry whose data runs past the size the archive declares for it is
// stopped and refused; the others are unpacked.
TEST(UnzipArchive, EntryLargerThanDeclared_IsStoppedAndRefused)
{
    const QString base = FreshFolder(u"liar"_s);
    const QString archive = base + u"/liar.zip"_s;
    {
        int error = 0;
        zip_t *zip = zip_open(QFile::encodeName(archive).constData(), ZIP_CREATE, &error);
        ASSERT_NE(zip, nullptr);
        static const QByteArray big(1000, 'L');
        static const QByteArray small("ok");
        for (const auto &[name, data] : { std::pair { "liar.bin", &big }, std::pair { "ok.txt", &small } }) {
            zip_source_t *source
                = zip_source_buffer(zip, data->constData(), zip_uint64_t(data->size()), 0);
            const zip_int64_t index = zip_file_add(zip, name, source, 0);
            ASSERT_GE(index, 0);
            // Storing without compression keeps the 1000 payload bytes as they are, so the data
            // really runs on past the 10 bytes claimed later.
            zip_set_file_compression(zip, zip_uint64_t(index), ZIP_CM_STORE, 0);
        }
        ASSERT_EQ(zip_close(zip), 0);
    }
    // The stored entry claims 10 bytes instead of 1000, in its local header
    // and in the central directory.
    QByteArray bytes = ReadBytes(archive);
    // Sizes are little-endian: 1000 is E8 03 and becomes 0A 00. Two of the field's four bytes are
    // enough, as the upper two are zero. The assertion first proves that the offset really hits
    // the size. The uncompressed size lies at 22 in a local header and at 24 in a central one; the
    // compressed size is not touched.
    const auto claim = [&](qsizetype at) {
        ASSERT_EQ(quint8(bytes.at(at)) | (quint8(bytes.at(at + 1)) << 8), 1000);
        bytes[at] = char(10);
        bytes[at + 1] = 0;
    };
    ASSERT_TRUE(bytes.startsWith("PK\x03\x04"));
    claim(22);
    // The first central record belongs to liar.bin because it was added first, and its payload of
    // L bytes cannot contain the signature.
    const qsizetype central = bytes.indexOf("PK\x01\x02");
    ASSERT_GT(central, 0);
    claim(central + 24);
    WriteBytes(archive, bytes);

    Recorder recorder;
    QStringList refused;
    const QString target = base + u"/out"_s;
    EXPECT_TRUE(UnzipArchive(archive, target, nullptr, {}, {}, recorder.Messages(), &refused));
    EXPECT_EQ(refused, QStringList { u"liar.bin"_s });
    // The part of liar.bin written before the stop must be gone too; only ok.txt remains.
    EXPECT_EQ(Tree(target), QStringList { u"ok.txt"_s });
}

TEST(UnzipArchive, DamagedArchives_Raise)
{
    const QString folder = FreshFolder(u"damaged"_s);
    const QString notZip = folder + u"/not.zip"_s;
    WriteBytes(notZip, "kein Archiv");

    // A stored entry with one byte changed fails its CRC check.
    const QString badCrc = folder + u"/crc.zip"_s;
    WriteBytes(folder + u"/payload.txt"_s, "PAYLOAD-PAYLOAD-PAYLOAD");
    // Option 0 stores the payload uncompressed, so its text can be found in the archive bytes.
    // Changing the first P to X leaves the structure intact and breaks only the checksum.
    ASSERT_EQ(RunTool(u"zip"_s, { u"-q0"_s, badCrc, u"payload.txt"_s }, folder), 0);
    QByteArray bytes = ReadBytes(badCrc);
    const qsizetype at = bytes.indexOf("PAYLOAD-PAYLOAD");
    ASSERT_GT(at, 0);
    bytes[at] = 'X';
    WriteBytes(badCrc, bytes);

    // Damage raises an exception, unlike a refused entry, which is reported while the call still
    // returns true.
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
    // The first call leaves cancel false and the second sets it. Exactly one of the five files is
    // expected, so this test depends on how often progress is reported per entry.
    EXPECT_FALSE(UnzipArchive(archive, target, nullptr, {},
        [&](bool &cancel, int, int, const QString &) { cancel = ++calls >= 2; }));
    EXPECT_EQ(Tree(target).size(), 1);
}
