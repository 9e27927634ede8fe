// The lock object inside one process: two lock objects of one process hold
// separate locks, so they stand for two processes here; time is a fake clock.

#include "h2lock_test_util.h"

#include "config/zub_locked_file.h"
#include "ui/zub_interaction.h"
#include "ui/zub_translate.h"
#include "ui/zub_wait_prompt.h"

#include <deque>

using namespace Qt::StringLiterals;
using namespace h2locktest;

namespace
{

// Drives TH2LockObject through reading, writing, waiting, temp copies and clean-up, with the lock
// objects of a test sharing one fake clock. A wait costs no real time: each sleep moves the clock
// on, and the tests compare its reading with the limits in Timing(). Files written or locked
// directly in the database folder play the part of other processes or of the database engine.
// Tests that change the interaction mode or the wait prompt put them back at their end, since both
// are set through global functions.
class H2LockTest : public testing::Test
{
protected:
    void Attach(TH2LockObject &lock, const TDatabaseFolder &folder)
    {
        lock.SetClock(&clock);
        lock.SetDatabase(folder.Dir(), folder.Name());
    }

    // A fixture member outlives the lock objects, which are locals of the test bodies and are
    // given its address.
    TFakeClock clock;
};

// Answers that a test scripts for the wait notice.
class TScriptedPrompt : public IQKWaitPrompt
{
public:
    struct TShown {
        qint64 at;
        QString title;
        QString message;
    };
    explicit TScriptedPrompt(TFakeClock &clock)
        : m_clock(clock)
    {
    }
    // Each notice uses up one scripted answer. With none left the answer is Stop, so a wait that
    // asks more often than expected ends instead of going on.
    std::unique_ptr<IQKWaitNotice> ShowWaitNotice(
        const QString &title, const QString &message, int) override
    {
        Shown.push_back({ m_clock.NowMs(), title, message });
        const TWaitAnswer answer = Answers.empty() ? TWaitAnswer::Stop : Answers.front();
        if (!Answers.empty())
            Answers.pop_front();
        return std::make_unique<TNotice>(answer);
    }

    std::deque<TWaitAnswer> Answers;
    std::vector<TShown> Shown;

private:
    class TNotice : public IQKWaitNotice
    {
    public:
        explicit TNotice(TWaitAnswer answer)
            : m_answer(answer)
        {
        }
        // The answer is there at the first poll, so the notice itself uses up no time on the fake
        // clock.
        TWaitAnswer Poll() override { return m_answer; }

    private:
        TWaitAnswer m_answer;
    };
    TFakeClock &m_clock;
};

} // namespace

TEST(H2ProcessId, UserNameDotsBecomeUnderscores)
{
    struct Row {
        QString user;
        QString id;
    };
    // Slash and colon are replaced as well as the dot. The id becomes part of marker file names,
    // where a slash would name a folder.
    const Row rows[] = {
        { u"anna"_s, u"0123ABCD (anna)"_s },
        { u"max.muster"_s, u"0123ABCD (max_muster)"_s },
        { u"a/b:c"_s, u"0123ABCD (a_b_c)"_s },
    };
    for (const Row &row : rows)
        EXPECT_EQ(MakeH2ProcessId(u"0123ABCD"_s, row.user), row.id) << row.user.toStdString();
}

TEST_F(H2LockTest, LocalWriterGoesOnWithATempCopy_AfterItsDelay_AndCleanupCopiesItBack)
{
    TDatabaseFolder db(u"ZQLocal"_s);
    TH2LockObject reader;
    TH2LockObject writer;
    Attach(reader, db);
    Attach(writer, db);
    writer.SetAllowTempCopy(true);
    qint64 copiedAt = -1;
    writer.SetObserver([&](TH2LockObject::TEvent event) {
        if (event == TH2LockObject::TEvent::TempCopyMade)
            copiedAt = clock.NowMs();
    });

    reader.LockForRead(false);
    // The reader keeps its lock during this call, so the writer can only return by way of a temp
    // copy.
    writer.LockForWrite(false);

    const QString copy = db.Dir() + u"/ZQLocal.1.tmp"_s;
    const int delay = writer.Timing().TempCopyAfterMs;
    // The copy must come at the first poll past the delay: with a delay of 1000 and a poll of 100,
    // later than 1000 and at 1100 at the latest.
    EXPECT_GT(copiedAt, delay);
    EXPECT_LE(copiedAt, delay + writer.Timing().PollMs);
    EXPECT_EQ(writer.CurrentDir(), copy);
    EXPECT_TRUE(writer.HoldsLock());
    EXPECT_EQ(ReadFile(copy + u"/ZQLocal.mv.db"_s), "database v1");
    EXPECT_EQ(ReadFile(copy + u"/ZQLocal.lobs.db/t1.lobs.db/1.t2.lob.db"_s), "lob v1");
    // The list of copies belongs to the database folder alone and must not be copied along with
    // the data.
    EXPECT_FALSE(QFileInfo::exists(copy + u"/ZQLocal.tempdbs"_s));

    // The bookkeeping names the copy as current and lists it.
    const QString info = QString::fromUtf8(ReadFile(db.File(u".tempdbs"_s)));
    EXPECT_TRUE(info.contains(u"[Database]"_s)) << info.toStdString();
    EXPECT_TRUE(info.contains(u"ActTemp=ZQLocal.1.tmp"_s)) << info.toStdString();
    EXPECT_TRUE(info.contains(u"TempList=ZQLocal.1.tmp"_s)) << info.toStdString();
    // Every other process follows it.
    EXPECT_TRUE(reader.RefreshCurrentCopy(false));

    // The writer changes the copy; once nobody uses the database, clean-up
    // copies it back and removes it.
    WriteFile(copy + u"/ZQLocal.mv.db"_s, "database v2");
    writer.Unlock(false);
    reader.Unlock(false);
    writer.Cleanup();
    EXPECT_EQ(ReadFile(db.File(u".mv.db"_s)), "database v2");
    EXPECT_EQ(ReadFile(db.File(u".lobs.db/t1.lobs.db/1.t2.lob.db"_s)), "lob v1");
    EXPECT_FALSE(QFileInfo::exists(copy));
    EXPECT_FALSE(QFileInfo::exists(db.File(u".tempdbs"_s)));
    EXPECT_EQ(writer.CurrentDir(), db.Dir());
}

TEST_F(H2LockTest, CopyStillHeld_IsNotDeletedByCleanup)
{
    TDatabaseFolder db(u"ZQLocal"_s);
    WriteFile(db.Dir() + u"/ZQLocal.1.tmp/ZQLocal.mv.db"_s, "old copy");
    TH2LockObject lock;
    Attach(lock, db);
    // The empty first argument means that no copy is current. The listed one is merely left over,
    // so clean-up has to delete it and not copy it back.
    lock.WriteTempInfo(QString(), { u"ZQLocal.1.tmp"_s });
    // Another process still reads the old copy.
    WriteFile(db.Dir() + u"/ZQLocal.1.tmp/ZQLocal.h2lck"_s, QByteArray());
    auto holder = TryOpenLockedFile(db.Dir() + u"/ZQLocal.1.tmp/ZQLocal.h2lck"_s, lfmRead);
    ASSERT_NE(holder, nullptr);
    lock.Cleanup();
    EXPECT_TRUE(QFileInfo::exists(db.Dir() + u"/ZQLocal.1.tmp/ZQLocal.mv.db"_s));
    // Closing the file gives up the shared lock, the one thing that kept the copy from being
    // deleted.
    holder.reset();
    lock.Cleanup();
    EXPECT_FALSE(QFileInfo::exists(db.Dir() + u"/ZQLocal.1.tmp"_s));
    EXPECT_FALSE(QFileInfo::exists(db.File(u".tempdbs"_s)));
}

TEST_F(H2LockTest, MissingCurrentCopy_DatabaseFolderBecomesCurrentAfterGrace)
{
    TDatabaseFolder db(u"ZQLocal"_s);
    TH2LockObject lock;
    Attach(lock, db);
    // Names a copy whose folder was never made, both as current and in the list.
    lock.WriteTempInfo(u"ZQLocal.7.tmp"_s, { u"ZQLocal.7.tmp"_s });

    lock.LockForRead(false);
    // The clock started at 0, so equality shows that the lock waits out the whole grace period and
    // not a step longer.
    EXPECT_EQ(clock.NowMs(), lock.Timing().MissingCopyGraceMs);
    EXPECT_EQ(lock.CurrentDir(), db.Dir());
    QString act;
    QStringList list;
    lock.ReadTempInfo(act, &list);
    EXPECT_EQ(act, QString());
    // Locking only clears the current copy; the list entry stays until Cleanup.
    EXPECT_EQ(list, QStringList { u"ZQLocal.7.tmp"_s });
    lock.Unlock(false);

    // The vanished copy leaves the list at the next clean-up.
    lock.Cleanup();
    EXPECT_FALSE(QFileInfo::exists(db.File(u".tempdbs"_s)));
}

TEST_F(H2LockTest, ReadOnlyMedium_ReadingMakesNoFile_WritingFailsAtOnce)
{
    TDatabaseFolder db(u"ZQLocal"_s);
    const QStringList before = db.Entries();
    TH2LockObject lock;
    Attach(lock, db);

    lock.LockForRead(true);
    // Entries() includes hidden files, so a lock file or marker of whatever name would show up
    // here.
    EXPECT_EQ(db.Entries(), before);
    lock.Unlock(true);

    try {
        lock.LockForWrite(true);
        FAIL() << "writing a read-only database must fail";
    } catch (const QKException &e) {
        EXPECT_TRUE(e.WideMessage().contains(u"schreibgeschützt"_s));
        EXPECT_TRUE(e.WideMessage().endsWith(u' ' + db.Dir()));
    }
    EXPECT_EQ(db.Entries(), before);

    // A lock file that is there is taken, shared.
    WriteFile(db.File(u".h2lck"_s), QByteArray());
    lock.LockForRead(true);
    EXPECT_TRUE(lock.HoldsLock());
    // An exclusive open must fail, which proves that the lock is really held on the file and not
    // just noted in the object.
    EXPECT_EQ(TryOpenLockedFile(db.File(u".h2lck"_s), lfmReadWrite), nullptr);
    lock.Unlock(true);
}

TEST_F(H2LockTest, WaitFileLeftBehind_DoesNotBlockReaders)
{
    TDatabaseFolder db(u"ZQData"_s);
    WriteFile(db.File(u".waitforwrite.h2lck"_s), QByteArray());
    TH2LockObject lock;
    Attach(lock, db);
    // What counts is a lock held on the wait file, not its existence; here nobody holds one.
    EXPECT_FALSE(lock.IsWriterWaiting());
    lock.LockForRead(false);
    EXPECT_TRUE(lock.HoldsLock());
    EXPECT_EQ(clock.NowMs(), 0);
}

TEST_F(H2LockTest, WaitWithoutAnyoneToAsk_IsAbortedAndHoldsNothing)
{
    TDatabaseFolder db(u"ZQData"_s);
    SetNonInteractive(true);
    TH2LockObject writer;
    TH2LockObject reader;
    Attach(writer, db);
    Attach(reader, db);
    writer.LockForWrite(false);

    EXPECT_THROW(reader.LockForRead(false), EH2LockWaitAborted);
    const TH2LockTiming timing = reader.Timing();
    // Without anyone to ask, the wait still runs through both periods, the one before asking and
    // the one for an answer, before it is aborted.
    EXPECT_GT(clock.NowMs(), timing.AskAfterMs + timing.AnswerTimeoutMs);
    EXPECT_FALSE(reader.HoldsLock());
    EXPECT_EQ(QDir(db.Dir()).entryList({ u"*.read.h2lck"_s }, QDir::Files), QStringList());

    // A second writer gives up too, and leaves the first one's wait file alone.
    TH2LockObject second;
    Attach(second, db);
    EXPECT_THROW(second.LockForWrite(false), EH2LockWaitAborted);
    EXPECT_FALSE(second.HoldsWaitFile());
    // A writer keeps its wait file while it holds the write lock, so this stays true until the
    // unlock below.
    EXPECT_TRUE(writer.IsWriterWaiting());

    writer.Unlock(false);
    EXPECT_FALSE(reader.IsWriterWaiting());
    reader.LockForRead(false);
    EXPECT_TRUE(reader.HoldsLock());
    ResetInteractionMode();
}

TEST_F(H2LockTest, WaitNotice_ListsWritersFirst_ContinueWaitsAgain_StopAborts)
{
    TDatabaseFolder db(u"ZQData"_s);
    // Markers of other processes: one writing, one reading, one whose
    // process has ended (its lock is free).
    const QString writerMarker = db.File(u".AAAA (anna_w).write.h2lck"_s);
    const QString readerMarker = db.File(u".BBBB (bernd).read.h2lck"_s);
    WriteFile(db.File(u".CCCC (carl).read.h2lck"_s), QByteArray());
    auto heldWriter = TryOpenLockedFile(writerMarker, lfmReadWrite);
    auto heldReader = TryOpenLockedFile(readerMarker, lfmReadWrite);
    // Both opens must succeed although only the third marker was written beforehand. The handles
    // stay open to the end of the test, which keeps these two markers counted as in use.
    ASSERT_TRUE(heldWriter && heldReader);

    TH2LockObject holder;
    TH2LockObject waiter;
    Attach(holder, db);
    Attach(waiter, db);
    holder.LockForRead(false); // this process: never listed

    TScriptedPrompt prompt(clock);
    // Continue starts a new full waiting period, so the second notice comes more than AskAfterMs
    // after the first.
    prompt.Answers = { TWaitAnswer::Continue, TWaitAnswer::Stop };
    SetWaitPrompt(&prompt);
    SetNonInteractive(false);
    EXPECT_THROW(waiter.LockForWrite(false), EH2LockWaitAborted);
    // The prompt is a local of this test and was registered by address, so it is taken out before
    // it goes away.
    SetWaitPrompt(nullptr);
    ResetInteractionMode();

    const TH2LockTiming timing = waiter.Timing();
    ASSERT_EQ(prompt.Shown.size(), 2u);
    EXPECT_GT(prompt.Shown[0].at, timing.AskAfterMs);
    EXPECT_GT(prompt.Shown[1].at - prompt.Shown[0].at, timing.AskAfterMs);
    EXPECT_EQ(prompt.Shown[0].title, TranslateW(u"!!Datenbank ist belegt"_s));
    // The names come from the parentheses in the marker file names: "AAAA (anna_w)" gives anna_w.
    // Carl is missing because his marker is not locked.
    const QString expected
        = TranslateW(u"!!Die Datenbank wird von einem anderen Benutzer exklusiv gesperrt!"_s)
        + u"\r\n"_s + TranslateW(u"!!Es wird gewartet, bis die Sperre wieder aufgehoben wird."_s)
        + u"\r\n\r\n"_s + TranslateW(u"!!Von folgenden Benutzern wird die Datenbank gesperrt:"_s)
        + u"\r\n"_s + u"anna_w ("_s + TranslateW(u"!!schreibend"_s) + u")\r\n"_s + u"bernd ("_s
        + TranslateW(u"!!lesend"_s) + u')';
    EXPECT_EQ(prompt.Shown[0].message, expected);

    // The aborted writer gave its wait file up: readers go on.
    EXPECT_FALSE(waiter.HoldsWaitFile());
    EXPECT_FALSE(holder.IsWriterWaiting());
}

TEST_F(H2LockTest, UnlockAfterWrite_WaitsForTheEngine_AndFailsWhenItStaysOpen)
{
    TDatabaseFolder db(u"ZQData"_s);
    TH2LockObject lock;
    Attach(lock, db);
    lock.LockForWrite(false);
    WriteFile(db.File(u".lock.db"_s), QByteArray());
    // Time passes but nothing removes the engine's file, so the unlock runs into its limit.
    clock.OnSleep = [&](qint64) {};
    try {
        lock.Unlock(false);
        FAIL() << "the engine's lock file stayed";
    } catch (const QKException &e) {
        EXPECT_EQ(e.WideMessage(),
            u"H2 serialized: Lockfile exists after close:"_s + db.File(u".lock.db"_s));
    }
    // The failed unlock has still given up both the lock and the wait file, and the next
    // LockForWrite depends on that.
    EXPECT_FALSE(lock.HoldsLock());
    EXPECT_FALSE(lock.HoldsWaitFile());

    // The engine closes within the wait: the unlock succeeds.
    lock.LockForWrite(false);
    // The failed unlock has already moved the clock on, so the second wait is measured from here.
    // With a start of 5000, the file goes at the first sleep that reaches 6000.
    const qint64 start = clock.NowMs();
    clock.OnSleep = [&](qint64 now) {
        if (now - start >= 1000)
            QFile::remove(db.File(u".lock.db"_s));
    };
    lock.Unlock(false);
    EXPECT_FALSE(lock.HoldsLock());
}
