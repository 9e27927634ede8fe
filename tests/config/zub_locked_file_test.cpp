#include "config/zub_locked_file.h"

#include "config_test_util.h"
#include "config/zub_config_hooks.h"
#include "config/zub_config_xml_fast.h"
#include "foundation/text/zub_string_utils.h"
#include "support/zub_lock_holder.h"
#include "support/zub_test_clock.h"
#include "ui/zub_interaction.h"
#include "ui/zub_wait_prompt.h"

#include <QFile>
#include <QProcess>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;
using configtest::NamedRow;
using configtest::NewFolder;
using configtest::ReadBytes;
using configtest::RowName;
using zubtest::THolder;
using zubtest::TManualClock;
using configtest::WriteBytes;

namespace
{

// The question, answered by a script of answers instead of a user. The wait
// calls KeepAlive between two tries: there the test moves the program's clock
// on by one step and does what the step asks (letting a holder go), so that
// every wait runs the same on a fast and on a busy machine.
class TScriptedPrompt : public IQKWaitPrompt
{
public:
    class TNotice : public IQKWaitNotice
    {
    public:
        TNotice(TScriptedPrompt *prompt, TWaitAnswer answer)
            : m_prompt(prompt)
            , m_answer(answer)
        {
        }
        ~TNotice() override { ++m_prompt->closed; }
        TWaitAnswer Poll() override
        {
            ++m_prompt->polls;
            return m_answer;
        }

    private:
        TScriptedPrompt *m_prompt;
        TWaitAnswer m_answer;
    };

    std::unique_ptr<IQKWaitNotice> ShowWaitNotice(
        const QString &title, const QString &message, int timeoutMs) override
    {
        titles.append(title);
        messages.append(message);
        timeouts.append(timeoutMs);
        const TWaitAnswer answer = answers.isEmpty() ? TWaitAnswer::Waiting : answers.takeFirst();
        return std::make_unique<TNotice>(this, answer);
    }
    void KeepAlive() override
    {
        ++keepAlives;
        if (clock)
            clock->Advance(kStepMs);
        if (onStep)
            onStep(keepAlives);
    }

    static constexpr int kStepMs = 50;
    TManualClock *clock = nullptr;
    std::function<void(int step)> onStep;

    QList<TWaitAnswer> answers;
    QStringList titles;
    QStringList messages;
    QList<int> timeouts;
    int closed = 0;
    int polls = 0;
    int keepAlives = 0;
};

class LockedFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        prompt.clock = &clock;
        SetWaitPrompt(&prompt);
        m_saved = LockedFileTiming();
        TLockedFileTiming timing;
        timing.RetryIntervalMs = 20;
        timing.WaitBeforeAskMs = 5000;
        timing.AnswerTimeoutMs = 5000;
        SetLockedFileTiming(timing);
        folder = NewFolder();
        path = folder + u"/settings.qkk"_s;
    }
    void TearDown() override
    {
        SetLockedFileTiming(m_saved);
        ResetInteractionMode();
        SetWaitPrompt(nullptr);
    }
    void SetWaitBeforeAsk(int ms)
    {
        TLockedFileTiming timing = LockedFileTiming();
        timing.WaitBeforeAskMs = ms;
        SetLockedFileTiming(timing);
    }

    // Milliseconds on the program's clock since the test began.
    qint64 Waited() const { return clock.Now() - m_start; }

    QString folder;
    QString path;
    configtest::RecordingHooks hooks;
    TManualClock clock;
    TScriptedPrompt prompt;

private:
    TLockedFileTiming m_saved;
    qint64 m_start = clock.Now();
};

QString ReadText(const QString &path)
{
    return u"Datei %1 wird von anderer Anwendung gesperrt und kann nicht gelesen werden"_s.arg(
        path);
}

QString WriteText(const QString &path)
{
    return u"Datei %1 wird von anderer Anwendung gesperrt und kann nicht geschrieben werden"_s.arg(
        path);
}

TEST_F(LockedFileTest, Read_WaitsForAWriterAndOpensWhenItLetsGo)
{
    WriteBytes(path, "old");
    THolder holder(path, false);
    ASSERT_TRUE(holder.Holds());
    prompt.onStep = [&](int step) {
        if (step == 3)
            holder.Release();
    };
    std::unique_ptr<QFile> file = OpenLockedFile(path, lfmRead, false);
    EXPECT_EQ(prompt.keepAlives, 3); // opened at the first try after the writer let go
    EXPECT_EQ(file->readAll(), QByteArray("old"));
}

TEST_F(LockedFileTest, Read_SharesWithAnotherReader)
{
    WriteBytes(path, "data");
    THolder holder(path, true);
    ASSERT_TRUE(holder.Holds());
    std::unique_ptr<QFile> file = OpenLockedFile(path, lfmRead, false);
    EXPECT_EQ(prompt.keepAlives, 0); // no wait at all
    EXPECT_EQ(file->readAll(), QByteArray("data"));
}

// The file is cut only once the writer has it alone: the reader that holds
// it meanwhile still sees the whole content.
TEST_F(LockedFileTest, Create_WaitsForAReaderAndCutsOnlyAfterwards)
{
    WriteBytes(path, "0123456789");
    THolder holder(path, true);
    ASSERT_TRUE(holder.Holds());
    QByteArray holderSaw;
    prompt.onStep = [&](int step) {
        if (step == 3)
            holderSaw = holder.Release();
    };
    std::unique_ptr<QFile> file = OpenLockedFile(path, lfmCreate, false);
    EXPECT_EQ(prompt.keepAlives, 3);
    EXPECT_TRUE(holderSaw.contains("size 10\n"));
    EXPECT_EQ(file->size(), 0);
    file->write("new");
    file->close();
    EXPECT_EQ(ReadBytes(path), QByteArray("new"));
}

TEST_F(LockedFileTest, ReadWrite_CreatesAMissingFileAndKeepsAnExistingOne)
{
    std::unique_ptr<QFile> created = OpenLockedFile(path, lfmReadWrite, false);
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_EQ(created->size(), 0);
    created.reset();
    WriteBytes(path, "keep");
    std::unique_ptr<QFile> kept = OpenLockedFile(path, lfmReadWrite, false);
    EXPECT_EQ(kept->readAll(), QByteArray("keep"));
}

// The returned file carries the lock: another process waits until it is closed.
TEST_F(LockedFileTest, OpenFile_HoldsTheLockUntilClosed)
{
    std::unique_ptr<QFile> file = OpenLockedFile(path, lfmReadWrite, false);
    QProcess other;
    other.start(QString::fromUtf8(ZUB_LOCK_HOLDER), { path, u"shared"_s, u"0"_s });
    // Whatever the machine's speed, the other process cannot report the lock
    // while the file is open.
    EXPECT_FALSE(other.waitForReadyRead(400));
    file.reset();
    ASSERT_TRUE(other.waitForFinished(60000));
    EXPECT_TRUE(other.readAllStandardOutput().startsWith("locked\n"));
}

struct TimeOutCase : NamedRow {
    TLockedFileMode mode;
    bool exclusiveHolder;
    bool writeText;
};

class LockedFileTimeOut : public LockedFileTest, public ::testing::WithParamInterface<TimeOutCase>
{
};

// Non-interactively the wait ends with the exception even when a dialog is allowed.
TEST_P(LockedFileTimeOut, RaisesTheTextOfTheModeAfterTheWait)
{
    const TimeOutCase &c = GetParam();
    WriteBytes(path, "x");
    SetWaitBeforeAsk(300);
    SetNonInteractive(true);
    THolder holder(path, !c.exclusiveHolder);
    ASSERT_TRUE(holder.Holds());
    try {
        OpenLockedFile(path, c.mode, true);
        FAIL() << "opened a held file";
    } catch (const ELockedFileError &e) {
        EXPECT_EQ(e.WideMessage(), c.writeText ? WriteText(path) : ReadText(path));
    }
    // The waiting time and one step more, while the holder never let go.
    EXPECT_GT(Waited(), 300);
    EXPECT_LE(Waited(), 300 + TScriptedPrompt::kStepMs);
    EXPECT_EQ(hooks.terminations, 0);
}

INSTANTIATE_TEST_SUITE_P(Modes, LockedFileTimeOut,
    ::testing::Values(TimeOutCase { "Read", lfmRead, true, false },
        TimeOutCase { "ReadWrite", lfmReadWrite, false, true },
        TimeOutCase { "Create", lfmCreate, true, true }),
    RowName);

TEST_F(LockedFileTest, Read_MissingFileIsWaitedForLikeALockedOne)
{
    SetWaitBeforeAsk(200);
    try {
        OpenLockedFile(path, lfmRead, false);
        FAIL() << "opened a missing file";
    } catch (const ELockedFileError &e) {
        EXPECT_EQ(e.WideMessage(), ReadText(path));
    }
    EXPECT_GT(Waited(), 200);
}

TEST_F(LockedFileTest, Failures_ThatWaitingCannotCureRaiseAtOnce)
{
    const QString missingFolder = folder + u"/missing/settings.qkk"_s;
    try {
        OpenLockedFile(missingFolder, lfmRead, true);
        FAIL() << "no exception for a missing folder";
    } catch (const QKException &e) {
        EXPECT_EQ(e.WideMessage(), missingFolder);
    }
    // A folder where the file should be.
    try {
        OpenLockedFile(folder, lfmRead, true);
        FAIL() << "opened a folder";
    } catch (const ELockedFileError &) {
        FAIL() << "a folder was taken for a locked file";
    } catch (const QKException &e) {
        EXPECT_TRUE(e.WideMessage().contains(folder)) << e.WideMessage().toStdString();
    }
    EXPECT_EQ(prompt.keepAlives, 0); // no wait at all
}

TEST_F(LockedFileTest, ConfigHooks_OpenThroughTheWait)
{
    WriteBytes(path, "cfg");
    THolder holder(path, false);
    ASSERT_TRUE(holder.Holds());
    prompt.onStep = [&](int step) {
        if (step == 3)
            holder.Release();
    };
    std::unique_ptr<QFile> file = ConfigHooks().OpenLockedFile(path, QIODevice::ReadOnly);
    EXPECT_EQ(prompt.keepAlives, 3);
    EXPECT_EQ(file->readAll(), QByteArray("cfg"));
    file.reset();
    std::unique_ptr<QFile> cut
        = ConfigHooks().OpenLockedFile(path, QIODevice::WriteOnly | QIODevice::Truncate);
    EXPECT_EQ(cut->size(), 0);
}

// The configuration reader tries a failed read again, but not a wait that has
// already run out: that would only repeat the wait (and the question).
TEST_F(LockedFileTest, ConfigReader_DoesNotRepeatAnExpiredWait)
{
    WriteBytes(path, "<?xml version=\"1.0\"?>\r\n<QKK/>\r\n");
    SetWaitBeforeAsk(300);
    SetNonInteractive(true);
    THolder holder(path, false);
    ASSERT_TRUE(holder.Holds());
    TZubConfigXMLFast config;
    EXPECT_THROW(config.LoadXMLFile(path), ELockedFileError);
    // One waiting time, not two.
    EXPECT_GT(Waited(), 300);
    EXPECT_LE(Waited(), 300 + TScriptedPrompt::kStepMs);
}

// "Continue" closes the question and starts a new waiting time; the next
// question stays open until the file opens, and closes with it.
TEST_F(LockedFileTest, Question_ContinueWaitsAgainUntilTheFileOpens)
{
    WriteBytes(path, "x");
    SetWaitBeforeAsk(250);
    SetNonInteractive(false);
    prompt.answers = { TWaitAnswer::Continue };
    THolder holder(path, false);
    ASSERT_TRUE(holder.Holds());
    // The holder lets go while the second question is open.
    prompt.onStep = [&](int) {
        if (prompt.titles.size() == 2)
            holder.Release();
    };
    std::unique_ptr<QFile> file = OpenLockedFile(path, lfmReadWrite, true);
    ASSERT_TRUE(file);
    EXPECT_EQ(prompt.titles.size(), 2);
    EXPECT_EQ(prompt.closed, 2);
    EXPECT_GT(prompt.keepAlives, 0);
    ASSERT_FALSE(prompt.titles.isEmpty());
    EXPECT_EQ(prompt.titles.first(), u"Die Datei ist von einem anderen Benutzer gesperrt"_s);
    EXPECT_EQ(prompt.messages.first(),
        u"Die Datei %1 kann nicht zum schreiben geöffnet weden!\r\n"
        u"Es wird gewartet, bis die Sperre wieder aufgehoben wird."_s.arg(
            AbbreviateMiddle(path, 50)));
    EXPECT_EQ(prompt.timeouts.first(), 5000);
    EXPECT_EQ(hooks.terminations, 0);
}

struct AnswerCase : NamedRow {
    TWaitAnswer answer;
    int terminations;
};

class LockedFileAnswer : public LockedFileTest, public ::testing::WithParamInterface<AnswerCase>
{
};

// Ending the wait never ends the process: the caller gets the exception; only
// the user's "end the program" asks the application to end in order.
TEST_P(LockedFileAnswer, StopOrTimeOutRaiseForTheCaller)
{
    WriteBytes(path, "x");
    SetWaitBeforeAsk(150);
    SetNonInteractive(false);
    prompt.answers = { GetParam().answer };
    THolder holder(path, true);
    ASSERT_TRUE(holder.Holds());
    try {
        OpenLockedFile(path, lfmCreate, true);
        FAIL() << "opened a held file";
    } catch (const ELockedFileError &e) {
        EXPECT_EQ(e.WideMessage(), WriteText(path));
    }
    // Ended by the answer right after the question, not by the holder.
    EXPECT_LE(Waited(), 150 + TScriptedPrompt::kStepMs);
    EXPECT_EQ(prompt.closed, 1);
    EXPECT_EQ(hooks.terminations, GetParam().terminations);
    EXPECT_TRUE(holder.Release().contains("size 1\n"));
}

INSTANTIATE_TEST_SUITE_P(Answers, LockedFileAnswer,
    ::testing::Values(AnswerCase { "Stop", TWaitAnswer::Stop, 1 },
        AnswerCase { "TimedOut", TWaitAnswer::TimedOut, 0 }),
    RowName);

TEST_F(LockedFileTest, Question_NotAskedWithoutTheDialogFlag)
{
    WriteBytes(path, "x");
    SetWaitBeforeAsk(150);
    SetNonInteractive(false);
    THolder holder(path, false);
    ASSERT_TRUE(holder.Holds());
    EXPECT_THROW(OpenLockedFile(path, lfmRead, false), ELockedFileError);
    EXPECT_TRUE(prompt.titles.isEmpty());
}

} // namespace
