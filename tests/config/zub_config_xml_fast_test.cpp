// One configuration file on disk: creation, atomic writes, backup copies,
// write protection, batches, reloads, other processes, missing and broken
// files, sub-keys, copies and multilingual texts.

#include "config/zub_config_xml_fast.h"
#include "config/zub_config_lock.h"
#include "foundation/core/zub_exception.h"

#include "config_test_util.h"
#include "support/zub_test_user.h"

#include <QDateTime>
#include <QThread>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

#include <atomic>
#include <sys/stat.h>
#include <unistd.h>
#include <thread>

using namespace Qt::StringLiterals;
using namespace configtest;

namespace
{

// Holds no line break of its own, so each use adds the "\r\n" that the file layout puts after the
// declaration.
const QByteArray Declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";

// Puts the value behind the type letter s in the single key P: ProjectWithValue("alt") holds
// "<P>salt</P>", which ReadString gives back as "alt". The value goes in unescaped, so it must be
// free of markup. There is no line break after the closing tag, because the class writes none
// there either; that lets a test compare the bytes of a file after a write with another call of
// this function.
QByteArray ProjectWithValue(const QByteArray &value)
{
    return Declaration + "\r\n<VANDREL Version=\"1.1\">\r\n<P>s" + value + "</P>\r\n</VANDREL>";
}

// --- creation and writing ------------------------------------------------------

TEST(ConfigFile, FirstAccess_CreatesTheNewProjectFile)
{
    const QString path = NewFolder() + u"/neu.qkk"_s;
    TZubConfigXMLFast config;
    config.OpenFile(path);
    EXPECT_FALSE(QFileInfo::exists(path));
    // The read creates the file, not OpenFile. The default is handed back but not stored, so the
    // new file holds just the empty root element.
    EXPECT_EQ(config.ReadString(u"VIEWER\\Kennung"_s, u"DEF"_s), u"DEF"_s);
    EXPECT_EQ(ReadBytes(path), Declaration + "\r\n<VANDREL Version=\"1.1\"></VANDREL>");
}

TEST(ConfigFile, Write_ReplacesTheFileInsteadOfRewritingIt)
{
    const QString folder = NewFolder();
    const QString path = folder + u"/p.cfg"_s;
    const QByteArray before = ProjectWithValue("alt");
    WriteBytes(path, before);
    TZubConfigXMLFast config;
    config.OpenFile(path);

    // This handle has to be open before the write. It stays bound to the old content when another
    // file is renamed over the path, whereas a rewrite in place would show through it.
    QFile oldHandle(path);
    ASSERT_TRUE(oldHandle.open(QIODevice::ReadOnly));
    config.WriteString(u"P"_s, u"neu"_s);

    // A reader that opened the file before the write still sees the whole old file.
    EXPECT_EQ(oldHandle.readAll(), before);
    EXPECT_EQ(ReadBytes(path), ProjectWithValue("neu"));
    // The new content is prepared outside the target, so this also checks that no temporary file
    // stays behind in the folder. A .cfg file gets no backup copy, so one name is all that may be
    // left.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList { u"p.cfg"_s });
}

struct BackupCase : NamedRow {
    const char *fileName;
    // Size of the whole file in bytes before the write, declaration and tags included.
    int size;
    bool backup;
};

using ConfigBackupTest = testing::TestWithParam<BackupCase>;

TEST_P(ConfigBackupTest, CopiesOnlyProjectFilesOver500Bytes)
{
    const BackupCase &c = GetParam();
    const QString folder = NewFolder();
    const QString path = folder + u'/' + QString::fromUtf8(c.fileName);
    // The frame around an empty value is 85 bytes long, so a row of 500 gets 415 filler characters
    // and one of 501 gets 416. A row smaller than the frame would give a negative count, which the
    // next line stops.
    const int padding = c.size - ProjectWithValue(QByteArray()).size();
    ASSERT_GE(padding, 0);
    const QByteArray before = ProjectWithValue(QByteArray(padding, 'x'));
    ASSERT_EQ(before.size(), c.size);
    WriteBytes(path, before);

    TZubConfigXMLFast config;
    config.OpenFile(path);
    // Writes a new key, so the old content differs from the new one and the backup can be told
    // from the written file.
    config.WriteString(u"Q"_s, u"neu"_s);

    // The extension is cut at the last dot and the backup's own is appended in lower case,
    // whatever the case of the original: "P.QKK" gives "P.~qkk".
    const QString backup = path.left(path.lastIndexOf(u'.')) + u".~qkk"_s;
    EXPECT_EQ(QFileInfo::exists(backup), c.backup);
    if (c.backup) {
        EXPECT_EQ(ReadBytes(backup), before);
    }
    // Counting the files also catches a backup made under some other name, which the check for the
    // expected name would miss.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), c.backup ? 2 : 1);
}

// The rows of 500 and 501 bytes pin the limit from both sides. The upper-case row shows that the
// extension is compared without regard to case, and the user file shows that size alone, here 2000
// bytes, does not lead to a backup.
INSTANTIATE_TEST_SUITE_P(Sizes, ConfigBackupTest,
    testing::Values(BackupCase { "project_500_bytes", "p.qkk", 500, false },
        BackupCase { "project_501_bytes", "p.qkk", 501, true },
        BackupCase { "upper_case_extension", "P.QKK", 501, true },
        BackupCase { "user_file", "YrkUser.cfg", 2000, false }),
    RowName);

TEST(ConfigFile, WriteProtectedFile_ReportsTheChangeAsFailed)
{
    const QString path = NewFolder() + u"/ro.qkk"_s;
    const QByteArray before = ProjectWithValue("alt");
    WriteBytes(path, before);
    TZubConfigXMLFast config;
    config.OpenFile(path);
    // The permission is taken away only after OpenFile, so IsWriteProtected has to answer from the
    // present state of the file and not from what held when it was opened.
    ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup));
    EXPECT_TRUE(config.IsWriteProtected());

    EXPECT_THROW(config.WriteString(u"P"_s, u"neu"_s), QKException);
    EXPECT_EQ(ReadBytes(path), before);
    // What the program reads afterwards is what the file holds.
    EXPECT_EQ(config.ReadString(u"P"_s, QString()), u"alt"_s);

    // Inside a batch WriteString changes only the tree in memory, so the failure comes out of
    // EndCache instead. EndCache has to leave the batch even though it raises; otherwise the
    // object would stay in caching mode and later changes would not reach the disk.
    config.BeginCache();
    config.WriteString(u"P"_s, u"im Stapel"_s);
    EXPECT_THROW(config.EndCache(), QKException);
    EXPECT_FALSE(config.InCache());
    EXPECT_EQ(ReadBytes(path), before);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
}

// A replace whose rename the file system refuses keeps the old file and
// raises. In a sticky folder only a file's owner may replace it: the write
// runs as an ordinary user over a file of root's that it may write but not
// replace. (Root passes every such check, so only root can set this up.)
TEST(ConfigFile, RefusedRename_KeepsTheOldFileAndRaises)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "a file of another user needs root to be made";
    const QString folder = NewFolder();
    const QString path = folder + u"/p.qkk"_s;
    const QByteArray before = ProjectWithValue("alt");
    WriteBytes(path, before);
    // Everyone may create files in this folder, but the sticky bit lets only the owner of a file,
    // the owner of the folder or root rename over it or delete it.
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 01777), 0);
    // The file itself is writable for everyone, so the check for write protection passes and the
    // write gets as far as the rename.
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0666), 0);
    const QString lockFolder = NewFolder();
    zubtest::RunAsOrdinaryUser({ lockFolder }, [&] {
        // The lock path is set before the configuration object exists, so its accesses use the
        // lock file in the folder passed to RunAsOrdinaryUser and leave nothing extra in the
        // folder under test.
        TZubConfigLock::SetLockFilePath(lockFolder + u"/config.lock"_s);
        TZubConfigXMLFast config;
        config.OpenFile(path);
        EXPECT_FALSE(config.IsWriteProtected());
        EXPECT_THROW(config.WriteString(u"P"_s, u"neu"_s), QKException);
        EXPECT_EQ(ReadBytes(path), before);
    });
    EXPECT_EQ(ReadBytes(path), before);
}

TEST(ConfigFile, Batch_WritesOnceAtTheEndOfTheOutermostLevel)
{
    const QString path = NewFolder() + u"/b.qkk"_s;
    WriteBytes(path, ProjectWithValue("alt"));
    TZubConfigXMLFast config;
    config.OpenFile(path);
    const QByteArray before = ReadBytes(path);

    // The levels are counted: the inner EndCache only goes back to the outer level and leaves the
    // file alone, and the second EndCache writes A and B together.
    config.BeginCache();
    config.WriteString(u"A"_s, u"1"_s);
    config.BeginCache();
    config.WriteInteger(u"B"_s, 2);
    config.EndCache();
    EXPECT_EQ(ReadBytes(path), before);
    config.EndCache();
    // A second object has no share in the first one's tree, so what it reads must have come from
    // the disk.
    TZubConfigXMLFast other;
    other.OpenFile(path);
    EXPECT_EQ(other.ReadString(u"A"_s, QString()), u"1"_s);
    EXPECT_EQ(other.ReadInteger(u"B"_s, 0), 2);
}

TEST(ConfigFile, Destroying_InABatch_WritesThePendingChange)
{
    const QString path = NewFolder() + u"/d.qkk"_s;
    {
        TZubConfigXMLFast config;
        config.OpenFile(path);
        // Two levels are opened and neither is closed. The destructor has to end the batch at
        // whatever depth it stands, since ending a single level would still leave the value of A
        // unwritten.
        config.BeginCache();
        config.BeginCache();
        config.WriteString(u"A"_s, u"offen"_s);
    }
    TZubConfigXMLFast other;
    other.OpenFile(path);
    EXPECT_EQ(other.ReadString(u"A"_s, QString()), u"offen"_s);
}

// --- keeping in step with other writers ---------------------------------------------

TEST(ConfigFile, Write_TakesOverAChangeMadeByAnotherWriterFirst)
{
    const QString path = NewFolder() + u"/s.qkk"_s;
    WriteBytes(path, ProjectWithValue("alt"));
    TZubConfigXMLFast first;
    TZubConfigXMLFast second;
    first.OpenFile(path);
    second.OpenFile(path);

    // Both objects opened the file before either wrote. When the second one writes B, its tree
    // knows nothing of A, so it must take over the file's content first or its save would wipe A
    // out. The deletion by the first object depends on the same step to keep B.
    first.WriteString(u"A"_s, u"vom ersten"_s);
    second.WriteString(u"B"_s, u"vom zweiten"_s);
    first.DeleteKey(u"P"_s);

    TZubConfigXMLFast check;
    check.OpenFile(path);
    EXPECT_EQ(check.ReadString(u"A"_s, QString()), u"vom ersten"_s);
    EXPECT_EQ(check.ReadString(u"B"_s, QString()), u"vom zweiten"_s);
    EXPECT_FALSE(check.KeyExists(u"P"_s));
}

TEST(ConfigFile, Read_SeesAnotherWritersChangeAfterASecond)
{
    const QString path = NewFolder() + u"/r.qkk"_s;
    WriteBytes(path, ProjectWithValue("alt"));
    TZubConfigXMLFast reader;
    reader.OpenFile(path);
    EXPECT_EQ(reader.ReadString(u"P"_s, QString()), u"alt"_s);

    TZubConfigXMLFast writer;
    writer.OpenFile(path);
    writer.WriteString(u"P"_s, u"neu"_s);
    // The first read above has just looked at the file, and a read checks for foreign changes only
    // after a second has gone by. The 1100 ms put the next read just past that limit; without the
    // pause it could still answer "alt".
    QThread::msleep(1100);
    EXPECT_EQ(reader.ReadString(u"P"_s, QString()), u"neu"_s);
}

#ifdef ZUB_CONFIG_WRITER_HELPER
// Starts a helper process that opens the file at once and, at the given time,
// writes `count` keys "<prefix>\K<n>" with a pause between them.
std::unique_ptr<QProcess> StartWriter(
    const QString &path, qint64 startAtMs, const QString &prefix, int count, int pauseMs)
{
    auto process = std::make_unique<QProcess>();
    // Error output of the helper appears directly in the output of the test run, so a failing
    // writer can be seen there.
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process->start(QString::fromUtf8(ZUB_CONFIG_WRITER_HELPER),
        { u"write"_s, path, QString::number(startAtMs), prefix, QString::number(count),
            QString::number(pauseMs) });
    // The helper is only started here, not awaited. The caller must wait for it before letting go
    // of the pointer, because destroying a QProcess kills a process that is still running.
    return process;
}

struct ProcessCase : NamedRow {
    int offsetMs; // start of the second process after the first
    int count; // keys per process
    int pauseMs;
};

using ConfigProcessTest = testing::TestWithParam<ProcessCase>;

TEST_P(ConfigProcessTest, ChangesOfBothProcessesSurvive)
{
    const ProcessCase &c = GetParam();
    const QString path = NewFolder() + u"/shared.qkk"_s;
    WriteBytes(path, ProjectWithValue("gemeinsam"));
    // An absolute time 1.5 seconds ahead gives both helpers the chance to start and open the file
    // before the first write. Each of them then holds the original content, which is the state in
    // which one could overwrite the other's keys.
    const qint64 start = QDateTime::currentMSecsSinceEpoch() + 1500;
    auto first = StartWriter(path, start, u"A"_s, c.count, c.pauseMs);
    auto second = StartWriter(path, start + c.offsetMs, u"B"_s, c.count, c.pauseMs);
    for (QProcess *process : { first.get(), second.get() }) {
        ASSERT_TRUE(process->waitForFinished(60000));
        EXPECT_EQ(process->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process->exitCode(), 0);
    }
    TZubConfigXMLFast check;
    check.OpenFile(path);
    // P was in the file before both writers began, so its loss would mean that one of them had
    // started from an empty tree.
    EXPECT_EQ(check.ReadString(u"P"_s, QString()), u"gemeinsam"_s);
    for (const QString &prefix : { u"A"_s, u"B"_s }) {
        for (int n = 0; n < c.count; ++n) {
            // Each value repeats its prefix and number: the key "A\K3" must hold "A3". A key that
            // is lost or mixed up with another is therefore reported by name.
            const QString key = prefix + u"\\K"_s + QString::number(n);
            EXPECT_EQ(check.ReadString(key, QString()), prefix + QString::number(n))
                << key.toStdString();
        }
    }
}

// In the first row each process writes one key, the second 50 ms after the first. In the second
// row both start at the same moment and write 25 keys each with pauses of 2 ms, so 50 writes
// compete for the file.
INSTANTIATE_TEST_SUITE_P(TwoProcesses, ConfigProcessTest,
    testing::Values(ProcessCase { "one_key_each_50ms_apart", 50, 1, 0 },
        ProcessCase { "interleaved_keys_at_once", 0, 25, 2 }),
    RowName);
TEST(ConfigLock, ExcludesOtherProcessesAndIsReleasedWhenTheHolderDies)
{
    // A helper process takes the lock and is killed while holding it.
    QProcess holder;
    holder.start(QString::fromUtf8(ZUB_CONFIG_WRITER_HELPER), { u"hold-lock"_s });
    // The test must not go on before the helper reports "locked"; otherwise the waiting thread
    // could get the lock first and the check would fail without cause.
    ASSERT_TRUE(holder.waitForReadyRead(60000));
    ASSERT_EQ(holder.readAllStandardOutput().trimmed(), QByteArray("locked"));

    // Atomic because the waiting thread sets it while this thread reads it.
    std::atomic<bool> acquired = false;
    std::thread waiter([&acquired] {
        TZubConfigLock::Acquire();
        acquired = true;
        TZubConfigLock::Release();
    });
    // However long this takes, the lock cannot come while the holder lives.
    QThread::msleep(300);
    EXPECT_FALSE(acquired) << "the lock did not wait for the other process";
    // On Unix kill sends SIGKILL, so the helper gets no chance to release the lock itself. It has
    // to come free through the end of the process, and only then can Acquire return and the join
    // below finish.
    holder.kill();
    holder.waitForFinished(60000);
    waiter.join();
    EXPECT_TRUE(acquired);
}

#endif

// --- missing and broken files ------------------------------------------------------

TEST(ConfigFile, MissingFile_FiveLoadsInARowEndTheProgram)
{
    // The hooks record error messages and requests to end the program, so the test can count them
    // and carry on.
    RecordingHooks hooks;
    const QString path = NewFolder() + u"/weg.qkk"_s;
    WriteBytes(path, ProjectWithValue("da"));
    TZubConfigXMLFast config;
    config.OpenFile(path);
    ASSERT_TRUE(QFile::remove(path));

    // An empty batch makes the object load the file without changing anything, so each call counts
    // as one attempt.
    const auto load = [&config] {
        config.BeginCache();
        config.EndCache();
    };
    for (int i = 0; i < 4; ++i)
        load();
    // A write in between brings the file back and starts the count again.
    config.WriteString(u"Q"_s, u"zurück"_s);
    ASSERT_TRUE(QFileInfo::exists(path));
    ASSERT_TRUE(QFile::remove(path));
    // With the four attempts before the write, eight loads have failed by now, but no five of them
    // in a row. That is why nothing is reported until the single load below, which is the fifth
    // since the file was last there.
    for (int i = 0; i < 4; ++i)
        load();
    EXPECT_EQ(hooks.terminations, 0);
    EXPECT_TRUE(hooks.errors.isEmpty());

    load();
    EXPECT_EQ(hooks.terminations, 1);
    EXPECT_EQ(hooks.restores, 1);
    EXPECT_EQ(
        hooks.errors, QStringList { u"Katalogprojekt nicht lesbar! Anwendung wird beendet"_s });
    // The tree in memory is still there.
    EXPECT_EQ(config.ReadString(u"P"_s, QString()), u"da"_s);
}

TEST(ConfigFile, BrokenFile_RaisesAndIsNotOverwritten)
{
    RecordingHooks hooks;
    const QString path = NewFolder() + u"/kaputt.qkk"_s;
    // The element A is not closed, so the text is not well-formed XML and cannot be read even in
    // part.
    const QByteArray broken = Declaration + "\r\n<VANDREL><A>sx</VANDREL>";
    WriteBytes(path, broken);
    TZubConfigXMLFast config;
    try {
        config.OpenFile(path);
        FAIL() << "no exception";
    } catch (const QKException &e) {
        EXPECT_EQ(e.WideMessage(), u"Fehler in Datei: kaputt.qkk"_s);
    }
    ASSERT_EQ(hooks.errorLists.size(), 1);
    // The exception names only the file, "kaputt.qkk", while the error list is given the full
    // path.
    EXPECT_EQ(hooks.errorListFiles.first(), path);
    EXPECT_FALSE(hooks.errorLists.first().isEmpty());

    // After a failed load the object's tree does not stand for the file's content. A write must
    // raise, because saving that tree would replace a file that could still be repaired by hand.
    EXPECT_THROW(config.WriteString(u"B"_s, u"y"_s), QKException);
    EXPECT_EQ(ReadBytes(path), broken);
}

// --- sub-keys, attributes, copies ----------------------------------------------------

TEST(ConfigFile, SubKeys_PathsWriteAndDelete)
{
    // No file is opened here: reading and writing work on the tree in memory alone.
    TZubConfigXMLFast config;
    config.WriteString(u"A\\B\\C"_s, u"c"_s);
    config.WriteString(u"A\\D"_s, u"d"_s);
    config.WriteAttribute(u"A\\B"_s, u"Count"_s, u"1"_s);
    // Paths are relative to the key asked for and come depth first, each parent before its
    // children: below A this gives B, then B\C, then D.
    EXPECT_EQ(config.ReadSubKeyPaths(u"A"_s), (QStringList { u"B"_s, u"B\\C"_s, u"D"_s }));
    EXPECT_EQ(config.ReadSubKeyPaths(QString()),
        (QStringList { u"A"_s, u"A\\B"_s, u"A\\B\\C"_s, u"A\\D"_s }));
    EXPECT_EQ(config.ReadAttributes(u"A\\B"_s), QStringList { u"Count|1"_s });

    // The list states which sub-keys are to remain. X is created, D goes because it is not named,
    // and B stays with everything below it. The result follows the order in the tree, not that of
    // the list, hence B before X.
    config.WriteSubKeys(u"A"_s, { u"X"_s, u"B"_s });
    EXPECT_EQ(config.ReadSubKeys(u"A"_s), (QStringList { u"B"_s, u"X"_s }));
    EXPECT_EQ(config.ReadString(u"A\\B\\C"_s, QString()), u"c"_s);

    // ClearValue takes away only the value, so the key still exists while reading it gives the
    // default. DeleteKey further down removes the element together with its sub-keys.
    config.ClearValue(u"A\\B\\C"_s);
    EXPECT_TRUE(config.KeyExists(u"A\\B\\C"_s));
    EXPECT_EQ(config.ReadString(u"A\\B\\C"_s, u"DEF"_s), u"DEF"_s);
    config.DeleteAttribute(u"A\\B"_s, u"Count"_s);
    EXPECT_TRUE(config.ReadAttributes(u"A\\B"_s).isEmpty());
    config.DeleteKey(u"A\\B"_s);
    EXPECT_EQ(config.ReadSubKeys(u"A"_s), QStringList { u"X"_s });
}

TEST(ConfigFile, AttributeReads_WithDefaults)
{
    TZubConfigXMLFast config;
    config.WriteAttribute(u"K"_s, u"N"_s, u"12"_s);
    config.WriteAttribute(u"K"_s, u"X"_s, u"zwölf"_s);
    config.WriteAttribute(u"K"_s, u"J"_s, u"Ja"_s);
    // An attribute with an empty text is stored as such and listed as "E|". Read as a bool with
    // the default true it gives true, whereas "0" gives false in spite of the same default.
    config.WriteAttribute(u"K"_s, u"E"_s, QString());
    config.WriteAttribute(u"K"_s, u"Z"_s, u"0"_s);
    EXPECT_EQ(config.ReadAttributeInteger(u"K"_s, u"N"_s, -1), 12);
    EXPECT_EQ(config.ReadAttributeInteger(u"K"_s, u"X"_s, -1), -1);
    EXPECT_EQ(config.ReadAttributeInteger(u"K"_s, u"fehlt"_s, -1), -1);
    EXPECT_TRUE(config.ReadAttributeBool(u"K"_s, u"J"_s, false));
    EXPECT_TRUE(config.ReadAttributeBool(u"K"_s, u"E"_s, true));
    EXPECT_FALSE(config.ReadAttributeBool(u"K"_s, u"Z"_s, true));
    EXPECT_EQ(config.ReadAttributes(u"K"_s),
        (QStringList { u"N|12"_s, u"X|zwölf"_s, u"J|Ja"_s, u"E|"_s, u"Z|0"_s }));
}

TEST(ConfigFile, Rects_CountAndMissingCoordinates)
{
    TZubConfigXMLFast config;
    // A count of -1 says that no rectangles are stored under the key.
    EXPECT_EQ(config.ReadRectCount(u"W"_s), -1);
    EXPECT_TRUE(config.ReadRects(u"W"_s).isEmpty());
    // Count holds the last index, not the number of rectangles: 1 stands for TRect0 and TRect1.
    // TRect0 is missing and comes back as all zeros. In TRect1 the unreadable Right counts as 0,
    // so the width is 0 - 5 = -5.
    config.WriteAttribute(u"W\\Rect"_s, u"Count"_s, u"1"_s);
    config.WriteAttribute(u"W\\Rect\\TRect1"_s, u"Left"_s, u"5"_s);
    config.WriteAttribute(u"W\\Rect\\TRect1"_s, u"Right"_s, u"x"_s);
    EXPECT_EQ(config.ReadRects(u"W"_s), (QList<QRect> { QRect(0, 0, 0, 0), QRect(5, 0, -5, 0) }));
    // Writing a shorter list removes the left-over TRect1. The edges are stored as start plus
    // size, Right = 1 + 3 = 4 and Bottom = 2 + 4 = 6, which is one more than QRect::right() and
    // QRect::bottom() return.
    config.WriteRects(u"W"_s, { QRect(1, 2, 3, 4) });
    EXPECT_EQ(config.ReadSubKeys(u"W\\Rect"_s), QStringList { u"TRect0"_s });
    EXPECT_EQ(config.ReadAttributes(u"W\\Rect\\TRect0"_s),
        (QStringList { u"Top|2"_s, u"Left|1"_s, u"Right|4"_s, u"Bottom|6"_s }));
}

TEST(ConfigFile, CopyKeyFrom_ReplacesSubKeysAndKeepsOwnValues)
{
    const QString folder = NewFolder();
    TZubConfigXMLFast source;
    source.OpenFile(folder + u"/quelle.qkk"_s);
    source.BeginCache();
    source.WriteString(u"USER\\Preis\\aktlkz"_s, u"EUR"_s);
    source.WriteAttribute(u"USER\\Preis"_s, u"Count"_s, u"2"_s);
    // The entry "b|c" contains the character that separates list entries, so it shows that the
    // escaping survives the copy.
    source.WriteStrings(u"USER\\Liste"_s, { u"a"_s, u"b|c"_s });
    source.WriteString(u"VIEWER\\Kennung"_s, u"nicht kopiert"_s);
    source.EndCache();

    TZubConfigXMLFast target;
    target.OpenFile(folder + u"/ziel.cfg"_s);
    // USER in the source has neither a value nor attributes of its own. The target's value and its
    // attribute Mark must therefore stay, while its sub-key Alt has to give way to the source's
    // sub-keys.
    target.WriteString(u"USER"_s, u"eigener Wert"_s);
    target.WriteAttribute(u"USER"_s, u"Mark"_s, u"1"_s);
    target.WriteString(u"USER\\Alt"_s, u"weg"_s);

    target.CopyKeyFrom(source, u"USER"_s);

    // Reading through a new object shows that CopyKeyFrom saved the result itself, as no write
    // follows it.
    TZubConfigXMLFast check;
    check.OpenFile(folder + u"/ziel.cfg"_s);
    EXPECT_EQ(check.ReadSubKeys(u"USER"_s), (QStringList { u"Preis"_s, u"Liste"_s }));
    EXPECT_EQ(check.ReadString(u"USER\\Preis\\aktlkz"_s, QString()), u"EUR"_s);
    EXPECT_EQ(check.ReadAttributeInteger(u"USER\\Preis"_s, u"Count"_s, 0), 2);
    EXPECT_EQ(check.ReadStrings(u"USER\\Liste"_s), (QStringList { u"a"_s, u"b|c"_s }));
    EXPECT_EQ(check.ReadString(u"USER"_s, QString()), u"eigener Wert"_s);
    EXPECT_EQ(check.ReadAttributes(u"USER"_s), QStringList { u"Mark|1"_s });
    EXPECT_FALSE(check.KeyExists(u"VIEWER"_s));
}

TEST(ConfigFile, MultilingualTexts_ListedWithAGuidThatStays)
{
    const QString path = NewFolder() + u"/ml.qkk"_s;
    TZubConfigXMLFast config;
    config.OpenFile(path);
    config.BeginCache();
    // The attribute QKSP with "ML" marks a key as multilingual. The key Datei is marked "FILE" and
    // must not be listed, although it has a text for DE as well.
    config.WriteAttribute(u"VIEWER\\Titel"_s, u"QKSP"_s, u"ML"_s);
    config.WriteString(u"VIEWER\\Titel\\DE"_s, u"Katalog"_s);
    config.WriteString(u"VIEWER\\Titel\\EN"_s, u"Catalogue"_s);
    config.WriteAttribute(u"VIEWER\\Datei"_s, u"QKSP"_s, u"FILE"_s);
    config.WriteString(u"VIEWER\\Datei\\DE"_s, u"a.pdf"_s);
    config.WriteAttribute(u"VIEWER\\Hilfe"_s, u"QKSP"_s, u"ML"_s);
    // This key brings its own GUID, which has to be kept. Titel has none and gets one when the
    // texts are collected.
    config.WriteAttribute(u"VIEWER\\Hilfe"_s, u"GUID"_s, u"0123456789ABCDEF0123456789ABCDEF"_s);
    config.EndCache();

    const QStringList languages { u"EN"_s, u"FR"_s };
    const QStringList lines = config.CollectMultilingualTexts(&languages);
    // Two keys times two languages make four lines. A missing translation still gets its line,
    // with an empty text after the last tab, and the texts in DE are left out because DE is not in
    // the list.
    ASSERT_EQ(lines.size(), 4);
    const QRegularExpression line(u"^VIEWER\\\\Titel:([0-9A-F]{32})\\tEN\\tCatalogue$"_s);
    const QRegularExpressionMatch match = line.match(lines.at(0));
    ASSERT_TRUE(match.hasMatch()) << lines.at(0).toStdString();
    const QString guid = match.captured(1);
    EXPECT_EQ(lines.at(1), u"VIEWER\\Titel:"_s + guid + u"\tFR\t"_s);
    EXPECT_EQ(lines.at(2), u"VIEWER\\Hilfe:0123456789ABCDEF0123456789ABCDEF\tEN\t"_s);

    // The new GUID is in the file; the next listing gives the same one.
    TZubConfigXMLFast reread;
    reread.OpenFile(path);
    const QStringList all = reread.CollectMultilingualTexts();
    // Without a list all languages are given: 72 lines for two keys are 36 each. Index 35 is thus
    // the last line of Titel, and Hilfe would start at 36.
    ASSERT_EQ(all.size(), 72);
    EXPECT_EQ(all.at(0), u"VIEWER\\Titel:"_s + guid + u"\tDE\tKatalog"_s);
    EXPECT_TRUE(all.at(35).startsWith(u"VIEWER\\Titel:"_s + guid + u"\tFA\t"_s));
}

} // namespace
