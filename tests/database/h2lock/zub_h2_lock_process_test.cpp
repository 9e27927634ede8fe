// Real processes sharing one database folder.

#include "h2lock_test_util.h"

#include "config/zub_locked_file.h"

using namespace Qt::StringLiterals;
using namespace h2locktest;

namespace
{

QByteArray LockedLine(const QList<QByteArray> &lines)
{
    for (const QByteArray &line : lines)
        if (line.endsWith("-locked"))
            return line;
    return {};
}

} // namespace

TEST(H2LockProcesses, WriterWaitBlocksNewReader_UntilTheWriterUnlocks)
{
    TDatabaseFolder db(u"ZQData"_s);
    THelperProcess reader1(db, u"r1"_s);
    THelperProcess reader2(db, u"r2"_s);
    THelperProcess writer(db, u"w"_s);
    ASSERT_TRUE(reader1.Started() && reader2.Started() && writer.Started());

    // Two readers hold the database together.
    reader1.Send("read");
    ASSERT_TRUE(reader1.WaitFor("read-locked"));
    reader2.Send("read");
    ASSERT_TRUE(reader2.WaitFor("read-locked"));

    // The writer announces itself and waits for the readers.
    writer.Send("write");
    ASSERT_TRUE(writer.WaitFor("intent"));
    ASSERT_TRUE(writer.WaitFor("waiting"));

    // A third reader does not start while the writer waits.
    THelperProcess reader3(db, u"r3"_s);
    ASSERT_TRUE(reader3.Started());
    reader3.Send("read");
    ASSERT_TRUE(reader3.WaitFor("waiting"));

    reader1.Send("unlock");
    ASSERT_TRUE(reader1.WaitFor("unlocked"));
    reader2.Send("unlock");
    ASSERT_TRUE(reader2.WaitFor("unlocked"));
    ASSERT_TRUE(writer.WaitFor("write-locked"));

    // The writer holds the lock file alone: nobody, the third reader
    // included, can share it now.
    EXPECT_EQ(TryOpenLockedFile(db.File(u".h2lck"_s), lfmRead), nullptr);
    EXPECT_EQ(LockedLine(reader3.Pending()), QByteArray());

    writer.Send("unlock");
    ASSERT_TRUE(writer.WaitFor("unlocked"));
    EXPECT_TRUE(reader3.WaitFor("read-locked"));
}

TEST(H2LockProcesses, KilledHolders_LeaveNothingThatBlocks)
{
    TDatabaseFolder db(u"ZQData"_s);
    THelperProcess writer(db, u"killed.writer"_s);
    THelperProcess reader(db, u"r"_s);
    ASSERT_TRUE(writer.Started() && reader.Started());

    writer.Send("write");
    ASSERT_TRUE(writer.WaitFor("write-locked"));
    reader.Send("read");
    ASSERT_TRUE(reader.WaitFor("waiting"));

    // SIGKILL: the writer gives nothing up itself.
    writer.Kill();
    ASSERT_TRUE(reader.WaitFor("read-locked"));
    const QStringList leftOver
        = QDir(db.Dir()).entryList({ u"ZQData.*(killed_writer).write.h2lck"_s }, QDir::Files);
    EXPECT_EQ(leftOver.size(), 1) << "the killed writer's marker stays as a file";

    TFakeClock clock;
    TH2LockObject probe;
    probe.SetClock(&clock);
    probe.SetDatabase(db.Dir(), db.Name());
    EXPECT_FALSE(probe.IsWriterWaiting());
    EXPECT_EQ(probe.ListLockUsers(true), QStringList());
    EXPECT_EQ(probe.ListLockUsers(false), QStringList { u"r"_s });

    // Now the reader is killed too: a writer gets the database at once.
    reader.Kill();
    probe.LockForWrite(false);
    EXPECT_TRUE(probe.HoldsLock());
    EXPECT_EQ(clock.NowMs(), 0) << "no wait was needed";
    probe.Unlock(false);
}

TEST(H2LockProcesses, MarkersOfKilledProcesses_AreRemoved_ThoseOfRunningOnesStay)
{
    TDatabaseFolder db(u"ZQData"_s);
    THelperProcess killedReader(db, u"killed.reader"_s);
    THelperProcess killedWriter(db, u"killed.writer"_s);
    THelperProcess running(db, u"running"_s);
    ASSERT_TRUE(killedReader.Started() && killedWriter.Started() && running.Started());
    killedWriter.Send("write");
    ASSERT_TRUE(killedWriter.WaitFor("write-locked"));
    killedWriter.Kill();
    killedReader.Send("read");
    ASSERT_TRUE(killedReader.WaitFor("read-locked"));
    killedReader.Kill();
    running.Send("read");
    ASSERT_TRUE(running.WaitFor("read-locked"));
    const auto markers = [&] {
        return QDir(db.Dir())
            .entryList({ u"ZQData.*.h2lck"_s }, QDir::Files, QDir::Name)
            .filter(u" ("_s);
    };
    ASSERT_EQ(markers().size(), 3) << markers().join(u' ').toStdString();

    TH2LockObject opening;
    opening.SetDatabase(db.Dir(), db.Name());
    EXPECT_EQ(opening.RemoveStaleMarkers(), 2);
    const QStringList left = markers();
    ASSERT_EQ(left.size(), 1);
    EXPECT_TRUE(left.constFirst().endsWith(u"(running).read.h2lck"_s));
    EXPECT_EQ(opening.ListLockUsers(false), QStringList { u"running"_s });

    // the running reader's marker is still its own: it goes when it unlocks
    running.Send("unlock");
    ASSERT_TRUE(running.WaitFor("unlocked"));
    EXPECT_EQ(markers(), QStringList());
}
