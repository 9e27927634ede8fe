// The full-text engines without a Java VM in the process: the pieces both
// engines share, the jar check, and the child engine against children that
// fail, hang or outlive their parent.

#include "search/zub_ext_process_pipe.h"
#include "search/zub_lucene.h"
#include "search/zub_lucene_ext_worker.h"
#include "search/zub_lucene_merge.h"

#include "zub_fulltext_test_util.h"

#include "support/zub_test_clock.h"
#include "support/zub_test_files.h"

#include <QDateTime>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTimer>
#include <QTimeZone>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace fulltexttest;

namespace
{

// Drives the engines into the cases where they must refuse, give up or do nothing, with ordinary
// system programs in place of Java. Tests set the jar path or the child's AppPath and Arguments,
// open a session, and then compare result code, exit code and process id. The jar path and the
// accepted checksums belong to the whole process, so the fixture sets them up and puts them back
// around its tests. The tests on the pipe worker use it directly, without an engine, because
// starting, stopping and writing are its own work.
class FullTextNoVm : public ::testing::Test
{
protected:
    void SetUp() override { UseBuiltJar(); }
    void TearDown() override
    {
        SetAcceptedFullTextJarCrcs(m_accepted);
        UseBuiltJar();
    }

    // Filled when the fixture object is created, before a test body can replace the list, so
    // TearDown can restore the original checksums.
    const QList<quint32> m_accepted = AcceptedFullTextJarCrcs();
};

} // namespace

TEST(LuceneTimes, MillisAreWholeSecondsAndComeBack)
{
    const QDateTime base = QDateTime::fromSecsSinceEpoch(1700000000).toLocalTime();
    // Times are rounded to the nearest second, not cut off: 499 ms go down to 1700000000000, while
    // 500 ms go up to 1700000001000.
    EXPECT_EQ(DateTimeToJavaMillis(base.addMSecs(499)), 1700000000000);
    EXPECT_EQ(DateTimeToJavaMillis(base.addMSecs(500)), 1700000001000);
    EXPECT_EQ(JavaMillisToDateTime(u"1700000000000"_s), base);
    // Unreadable text gives an invalid time rather than the start of 1970, so callers can tell the
    // two apart.
    EXPECT_FALSE(JavaMillisToDateTime(QString()).isValid());
    EXPECT_FALSE(JavaMillisToDateTime(u"x"_s).isValid());
}

TEST(LuceneBase, ResultCodesAndInstanceIds)
{
    EXPECT_TRUE(IsResultOk(kLuceneOk));
    // A missing index counts as success, as there is simply nothing to read; callers that need a
    // session have to look at the code itself.
    EXPECT_TRUE(IsResultOk(kLuceneNoIndex));
    EXPECT_FALSE(IsResultOk(kLuceneChildFailed));
    EXPECT_FALSE(IsResultOk(kLuceneNotAvailable));

    TQKLuceneExtWorker first;
    TQKLuceneExtWorker second;
    EXPECT_TRUE(first.InstanceId().contains(QRegularExpression(u"^[0-9A-F]{8}$"_s)))
        << first.InstanceId().toStdString();
    // Ids are eight hexadecimal digits from a running number, for example 0000000A and then
    // 0000000B. The check holds only because no other engine is created between the two.
    EXPECT_EQ(second.InstanceId().toUInt(nullptr, 16), first.InstanceId().toUInt(nullptr, 16) + 1);

    EXPECT_EQ(first.InitVersion(), 2);
    EXPECT_EQ(first.InitCipher(), QString());
    first.SetPassword(u"secret"_s);
    // The password alone decides version and cipher: without one it is version 2 and an empty
    // cipher name.
    EXPECT_EQ(first.InitVersion(), 3);
    EXPECT_EQ(first.InitCipher(), u"AES/CBC/PKCS5Padding"_s);
}

TEST(LuceneExtWorker, CommandIsUtf8FieldsJoinedByLfAndEndedByCrLf)
{
    const QString text = u"Zeile 1\r\nü😀\nEnde"_s;
    // The length counts UTF-16 units: 7 for "Zeile 1", 2 for CR LF, 1 for the umlaut, 2 for the
    // emoji, 1 for LF and 4 for "Ende" make 17, though the text takes 20 bytes in UTF-8. It is
    // needed because the text may contain the separator itself. Empty fields at the end keep their
    // separators.
    EXPECT_EQ(TQKLuceneExtWorker::EncodeCommand(
                  { u"writeIndexAddTextFile"_s, u"0000000A"_s, u"k"_s,
                      QString::number(text.size()), text, u"1000"_s, QString(), QString() }),
        QByteArray("writeIndexAddTextFile\n0000000A\nk\n17\nZeile 1\r\n\xC3\xBC\xF0\x9F\x98\x80\nEnde"
                   "\n1000\n\n\r\n"));
    EXPECT_EQ(TQKLuceneExtWorker::EncodeCommand({ u"writeIndexClose"_s, u"00000001"_s }),
        QByteArray("writeIndexClose\n00000001\r\n"));
}

TEST_F(FullTextNoVm, MissingOrChangedJarMakesTheOpenOperationsAnswer1000)
{
    const QString folder = zubtest::NewFolder();
    const QString changed = folder + u"/zq_lucenedll.jar"_s;
    QFile::copy(BuiltJar(), changed);
    {
        // The inner block ends the life of the file object, which writes out and closes the file.
        // Only then does the jar on disk carry the extra byte that changes its checksum.
        QFile jar(changed);
        ASSERT_TRUE(jar.open(QIODevice::Append));
        jar.write("x");
    }
    for (const QString &jar : { folder + u"/missing.jar"_s, changed }) {
        SCOPED_TRACE(jar.toStdString());
        SetFullTextJarPath(jar);
        EXPECT_FALSE(IsLuceneAvailable());
        TQKLucene engine;
        engine.SetIndexPath(folder + u"/index"_s);
        EXPECT_EQ(engine.OpenForWrite(true), kLuceneNotAvailable);
        EXPECT_EQ(engine.OpenForRead(), kLuceneNotAvailable);
        EXPECT_FALSE(engine.SearchIndex(u"pump"_s, nullptr));
        TQKLuceneExtWorker child;
        child.SetIndexPath(folder + u"/index"_s);
        EXPECT_EQ(child.OpenForWrite(true), kLuceneNotAvailable);
        // No process id means that the jar was checked before a child was started.
        EXPECT_EQ(child.Process().ProcessId(), 0);
    }
    // The built jar passes, and only with its own checksum.
    UseBuiltJar();
    EXPECT_TRUE(IsLuceneAvailable());
    // The same file is refused as soon as its checksum is not in the list, so an earlier positive
    // answer must not be kept.
    SetAcceptedFullTextJarCrcs({ 0x12345678u });
    EXPECT_FALSE(IsLuceneAvailable());
}

TEST_F(FullTextNoVm, ChildThatNeverLocksTheIndexIsKilledAtTheTimeOut)
{
    const QString folder = zubtest::NewFolder();
    TQKLuceneExtWorker engine;
    engine.SetIndexPath(folder);
    engine.Process().AppPath = u"/bin/sleep"_s;
    engine.Process().Arguments = { u"600"_s };
    // With 100 ms added per look at the clock, the 5000 ms are used up after about 50 looks.
    engine.LockAppearTimeoutMs = 5000;
    // Every look at the clock moves it on: the wait ends after a number of
    // looks, however slow the machine.
    zubtest::TManualClock clock;
    clock.SetAutoStep(100);

    EXPECT_EQ(engine.OpenForWrite(true), kLuceneChildFailed);
    EXPECT_EQ(engine.WriteSessionCount(), 0);
    EXPECT_EQ(engine.ExitCode(), kProcessKilled);
    // The id stays readable after the child has been killed, which lets the test check the process
    // itself.
    const qint64 pid = engine.Process().ProcessId();
    ASSERT_GT(pid, 0);
    EXPECT_TRUE(ProcessGone(pid));
    // A failed open leaves no session behind, so text is refused instead of being accepted and
    // lost.
    EXPECT_FALSE(engine.AddText(u"k"_s, u"text"_s, QDateTime::currentDateTime()));
    EXPECT_EQ(engine.CloseWrite(), kLuceneOk); // no session: nothing to close
}

TEST_F(FullTextNoVm, ChildThatEndsOrCannotStartMakesTheOpenFail)
{
    const QString folder = zubtest::NewFolder();
    TQKLuceneExtWorker ending;
    ending.SetIndexPath(folder);
    ending.Process().AppPath = u"/bin/sh"_s;
    ending.Process().Arguments = { u"-c"_s, u"exit 7"_s };
    EXPECT_EQ(ending.OpenForWrite(false), kLuceneChildFailed);
    // The child's own exit code is handed through, so the caller can tell a child that ended by
    // itself from one killed at the time-out.
    EXPECT_EQ(ending.ExitCode(), 7);

    TQKLuceneExtWorker missing;
    missing.SetIndexPath(folder);
    missing.Process().AppPath = folder + u"/no-java"_s;
    EXPECT_EQ(missing.OpenForWrite(false), kLuceneChildFailed);
    // For a program that cannot be started no particular code is promised, only that it looks
    // neither like success nor like a running child.
    EXPECT_NE(missing.ExitCode(), 0);
    EXPECT_NE(missing.ExitCode(), kProcessStillActive);
}

TEST_F(FullTextNoVm, EmptyIndexPathMakesTheChildEngineANoOp)
{
    TQKLuceneExtWorker engine;
    engine.Process().AppPath = u"/bin/false"_s; // must never run
    EXPECT_EQ(engine.CloseWrite(), kLuceneOk);
    EXPECT_EQ(engine.OpenForWrite(true), kLuceneOk);
    EXPECT_TRUE(engine.AddText(u"k"_s, u"text"_s, QDateTime::currentDateTime()));
    // The file does not exist and the answer is still true, so without an index path it is not
    // even looked for.
    EXPECT_TRUE(engine.AddFile(u"k"_s, u"/nonexistent"_s));
    EXPECT_EQ(engine.CloseWrite(), kLuceneOk);
    EXPECT_EQ(engine.Process().ProcessId(), 0);
    QString error;
    engine.GetLastError(error);
    EXPECT_EQ(error, u"not Implemented"_s);
}

TEST(ExtProcessWithPipe, ChildEndsWithTheProgramThatStartedIt)
{
    QProcess helper;
    helper.start(QString::fromLocal8Bit(ZUB_ORPHAN_CHILD_HELPER), {});
    ASSERT_TRUE(helper.waitForFinished(60000));
    ASSERT_EQ(helper.exitCode(), 0);
    // The helper prints the id of the child it started and then ends, so its output is read only
    // after it has finished.
    const qint64 pid = helper.readAllStandardOutput().trimmed().toLongLong();
    ASSERT_GT(pid, 0);
    // The kernel sends the signal when the helper ends; wait for its effect
    // (the bound only keeps a surviving child from hanging the run).
    EXPECT_TRUE(WaitForProcessEnd(pid, 180000));
    if (!ProcessGone(pid))
        ::kill(pid_t(pid), SIGKILL);
}

TEST(ExtProcessWithPipe, StopClosesTheInputAndCollectsTheExitCode)
{
    const QString out = zubtest::NewFolder() + u"/out.txt"_s;
    TQKExtProcessWithPipeWorker worker;
    worker.AppPath = u"/bin/sh"_s;
    // The shell takes the first argument after the script as $0, which passes the path without
    // quoting it into the script. cat ends only at the end of its input, so exit 3 is reached only
    // if stopping closes the pipe.
    worker.Arguments = { u"-c"_s, u"cat > \"$0\"; exit 3"_s, out };
    ASSERT_TRUE(worker.StartProcess());
    EXPECT_TRUE(worker.IsProcessRunning());
    EXPECT_EQ(worker.ExitCode(), kProcessStillActive);
    EXPECT_TRUE(worker.WriteToProcess("line 1\r\nline 2"));
    worker.StopProcess();
    EXPECT_FALSE(worker.IsProcessRunning());
    EXPECT_EQ(worker.ExitCode(), 3);
    // The bytes arrive unchanged: CR LF is kept and nothing is added after the last line.
    EXPECT_EQ(zubtest::ReadBytes(out), QByteArray("line 1\r\nline 2"));
    EXPECT_FALSE(worker.WriteToProcess("more"));
}

TEST(ExtProcessWithPipe, WriteWhileStoppingIsRefusedNotLost)
{
    // the child reads its input to the end, then takes a while to exit: a
    // command sent meanwhile (from an event the stop's wait handles) finds the
    // input closed
    TQKExtProcessWithPipeWorker worker;
    worker.AppPath = u"/bin/sh"_s;
    worker.Arguments = { u"-c"_s, u"cat > /dev/null; sleep 2"_s };
    ASSERT_TRUE(worker.StartProcess());
    bool tried = false;
    // The starting values are the failing ones, so a timer that never fires cannot pass the test.
    bool written = true;
    // Fires only once events are handled, and that happens inside the wait of StopProcess, after
    // the input has been closed.
    QTimer::singleShot(0, [&] {
        tried = worker.IsProcessRunning();
        written = worker.WriteToProcess("late");
    });
    worker.StopProcess();
    ASSERT_TRUE(tried) << "the child ended before the command";
    EXPECT_FALSE(written);
    EXPECT_EQ(worker.ExitCode(), 0);
}

TEST(MergeLuceneWorker, PackageWithoutLuceneFolderLeavesTheIndexAlone)
{
    const QString root = zubtest::NewFolder();
    const QString index = root + u"/Volltext"_s;
    zubtest::WriteBytes(index + u"/segments_1"_s, "old");
    QStringList texts;
    TZubMergeLuceneWorker worker(false);
    worker.IndexPath = index;
    // This folder is never created; the worker has to report success and keep its hands off the
    // existing index.
    worker.PackagePath = root + u"/update/Lucene"_s;
    worker.OnMessage = [&](bool &, int, int level, const QString &text, int) {
        // Messages without text are left out, so the list holds only what a user would read.
        if (!text.isEmpty())
            texts << u"%1 %2"_s.arg(level).arg(text);
    };
    EXPECT_TRUE(worker.UpdateFullTextIndex());
    EXPECT_EQ(IndexFiles(index), QStringList{ u"segments_1"_s });
    EXPECT_EQ(zubtest::ReadBytes(index + u"/segments_1"_s), QByteArray("old"));
    EXPECT_EQ(texts, QStringList{ u"0 Volltextindex aktualisieren"_s });
}
