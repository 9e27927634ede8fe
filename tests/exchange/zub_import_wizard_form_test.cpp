// The wizard base of import runs: log lines in the list and the log file
// (marks, indents, unique lines, time stamps, a missing folder), the counters,
// the animation, and Start/Finish around a run on a real H2 catalogue: the
// run's rows persist only when it succeeded.

#include "exchange/widgets/zub_import_wizard_form.h"

#include "catalogue/zub_dbs_exe.h"
#include "config/zub_config.h"
#include "foundation/core/zub_exception.h"
#include "foundation/system/zub_registry.h"
#include "ui/widgets/zub_progress_bar.h"

#include "support/zub_test_files.h"
#include "support/zub_test_support.h"
#include "zub_demo_h2.h"

#include <QFile>
#include <QListWidget>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace
{

// Drives the import wizard base through a minimal subclass, first its log alone and then whole
// runs on a database. Log calls go to the list widget and to the file at the same time, and they
// raise the counters that Finish reports. A run is Start, then writes to the database, then
// Stopped and Result, then Finish, which keeps or discards the writes by these two. The subclass
// supplies the list, counts the button updates and turns time stamps off, so that lines can be
// compared literally.
class TTestWizard : public TZubImportWizardForm
{
public:
    TTestWizard()
    {
        LogList = new QListWidget(this);
        TimeStampLog = false;
    }
    void ShowPage(int index) override { Page = index; }
    void UpdateButtons() override { ++ButtonUpdates; }

    int Page = -1;
    int ButtonUpdates = 0;
};

QStringList ListLines(const QListWidget &list)
{
    QStringList lines;
    for (int i = 0; i < list.count(); ++i)
        lines.append(list.item(i)->text());
    return lines;
}

// The 8-bit log file's lines.
QStringList FileLines(const QString &path)
{
    // Latin-1 maps each byte to one character, so no byte is lost in decoding.
    const QString text = QString::fromLatin1(zubtest::ReadBytes(path));
    QStringList lines = text.split(u"\r\n"_s);
    // Every line ends with a line break, so the split leaves an empty last part: "a\r\nb\r\n"
    // gives "a", "b" and "".
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

TEST(ImportWizardLog, LinesReachListAndFileWithMarksCountersAndIndents)
{
    TTestWizard wizard;
    // The log file's folder does not exist yet.
    wizard.LogFileName = zubtest::NewFolder() + u"/Log/sub/Import.log"_s;
    wizard.MarkLogLines = true;

    wizard.LogInfo(u"start"_s);
    wizard.LogError(u"broken"_s);
    // The second argument is the indent. It goes between the mark and the text, so the marks stay
    // aligned at the start of the line.
    wizard.LogWarning(u"odd"_s, 2);
    // Here the number is the kind of line: 1 counts as a warning, 2 as an error, 0 as neither.
    wizard.LogTyped(u"typed warning"_s, 1, true);
    wizard.LogTyped(u"typed error"_s, 2, true);
    wizard.LogTyped(u"typed plain"_s, 0, false);
    // A line already shown is neither shown nor written again with unique.
    wizard.WriteLog(u"start"_s, false, false, true);
    // The third argument keeps the line out of the list, so the file ends up one line longer than
    // the list.
    wizard.WriteLog(u"only in the file"_s, false, true);

    const QStringList shown = { u"start"_s, u"[E] broken"_s, u"[W]                     odd"_s,
        u"[W] typed warning"_s, u"[E] typed error"_s, u"typed plain"_s };
    EXPECT_EQ(ListLines(*wizard.LogList), shown);
    EXPECT_EQ(FileLines(wizard.LogFileName), shown + QStringList { u"only in the file"_s });
    // One error from LogError and one from LogTyped with 2; the warnings add up the same way.
    EXPECT_EQ(wizard.GetErrorCount(), 2);
    EXPECT_EQ(wizard.GetWarningCount(), 2);
}

TEST(ImportWizardLog, TimeStampOnlyOnImportantLines)
{
    TTestWizard wizard;
    // The constructor of the test wizard turned this off.
    wizard.TimeStampLog = true;
    wizard.LogInfo(u"plain"_s);
    wizard.LogInfo(u"important"_s, true);
    const QStringList lines = ListLines(*wizard.LogList);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0], u"plain"_s);
    // The stamp follows the text in brackets. Its content changes with the time, so only its place
    // and the brackets are checked.
    EXPECT_TRUE(QRegularExpression(u"^important \\(.+\\)$"_s).match(lines[1]).hasMatch())
        << lines[1].toStdString();
}

TEST(ImportWizardLog, ResetDeletesTheOldLogUnlessKept)
{
    TTestWizard wizard;
    wizard.LogFileName = zubtest::NewFolder() + u"/Run.log"_s;
    wizard.LogInfo(u"old run"_s);
    wizard.KeepLog = true;
    wizard.ResetLogFile();
    EXPECT_TRUE(QFile::exists(wizard.LogFileName));
    wizard.KeepLog = false;
    wizard.ResetLogFile();
    EXPECT_FALSE(QFile::exists(wizard.LogFileName));
    // A file that cannot be written (its folder is a file) stops nothing.
    const QString blocked = zubtest::NewFolder() + u"/blocked"_s;
    zubtest::WriteBytes(blocked, "x");
    wizard.LogFileName = blocked + u"/Run.log"_s;
    EXPECT_NO_THROW(wizard.LogInfo(u"still shown"_s));
    EXPECT_EQ(ListLines(*wizard.LogList).last(), u"still shown"_s);
}

TEST(ImportWizardLog, AnimationIsTheFirstBusyIndicator)
{
    TTestWizard wizard;
    // The argument says whether an indicator is required: with false a missing one gives null,
    // with true it raises.
    EXPECT_EQ(wizard.GetAnimation(false), nullptr);
    EXPECT_THROW(wizard.GetAnimation(true), QKException);
    // The wizard is passed as parent, which lets it find the indicator and also makes it the
    // owner.
    auto *busy = new TQKBiAutoProgress(&wizard);
    EXPECT_EQ(wizard.GetAnimation(true), busy);
}

// --- Start and Finish on the demo catalogue ----------------------------------------

class ImportWizardRun : public zubtest::TDemoH2Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in the base SetUp returns only from that function; this macro ends the
        // SetUp here too, before the wizard gets a database that was not opened.
        ASSERT_NO_FATAL_FAILURE(TDemoH2Test::SetUp());
        wizard.SetConfig(&config);
        wizard.SetDbs(&dbs);
        wizard.LogFileName = zubtest::NewFolder() + u"/Run.log"_s;
        // Run asks for the animation as required, which raises when the wizard has none.
        new TQKBiAutoProgress(&wizard);
    }

    // Read after Finish, this shows what the end of the run's transaction left in the database.
    QString KeyValue(const QString &key)
    {
        QString value;
        dbs.ReadKeyValue(key, value);
        return value;
    }

    // One run that writes a key and ends with the result given.
    void Run(const QString &value, bool result, bool stop = false)
    {
        wizard.Start();
        EXPECT_TRUE(wizard.Running);
        EXPECT_TRUE(wizard.GetAnimation(true)->EnableAnimation());
        // Written between Start and Finish, so the value belongs to the run and shares its fate.
        dbs.WriteKeyValue(u"WizardRunTest"_s, value);
        wizard.Stopped = stop;
        wizard.Result = result;
        wizard.Finish();
        EXPECT_FALSE(wizard.Running);
        EXPECT_FALSE(wizard.GetAnimation(true)->EnableAnimation());
        EXPECT_EQ(dbs.GetTransactionLevel(), 0);
    }

    // The wizard keeps pointers to config and dbs of the base fixture. As a member of the derived
    // class it is destroyed before them.
    TTestWizard wizard;
};

TEST_F(ImportWizardRun, RowsOfTheRunPersistOnlyWhenItSucceeded)
{
    Run(u"first"_s, true);
    EXPECT_EQ(KeyValue(u"WizardRunTest"_s), u"first"_s);
    // The run overwrites "first" with "failed", and the failed result brings "first" back.
    Run(u"failed"_s, false);
    EXPECT_EQ(KeyValue(u"WizardRunTest"_s), u"first"_s);
    // A stopped run is discarded even though its result is true.
    Run(u"cancelled"_s, true, true);
    EXPECT_EQ(KeyValue(u"WizardRunTest"_s), u"first"_s);
    // One update for each of the three runs.
    EXPECT_EQ(wizard.ButtonUpdates, 3);
}

TEST_F(ImportWizardRun, StartBeginsANewLogAndFinishReportsTheCounts)
{
    // Creates the log file, so that its absence after Start shows that Start removed it.
    wizard.LogInfo(u"previous run"_s);
    wizard.Start();
    EXPECT_FALSE(QFile::exists(wizard.LogFileName));
    wizard.LogError(u"row 3 rejected"_s);
    wizard.LogWarning(u"row 4 trimmed"_s);
    wizard.LogWarning(u"row 5 trimmed"_s);
    wizard.Result = true;
    wizard.Finish();
    // The line of the previous run is gone and Finish adds the summary last. The lines carry no
    // marks because MarkLogLines was not set.
    EXPECT_EQ(FileLines(wizard.LogFileName),
        (QStringList { u"row 3 rejected"_s, u"row 4 trimmed"_s, u"row 5 trimmed"_s,
            u"Der Import wurde mit 1 Fehlern und 2 Warnungen beendet"_s }));
}

TEST_F(ImportWizardRun, ConnectEventsAreOffDuringTheRunAndBackAfterIt)
{
    // The handler does nothing. It is there so that the database has a connect event, which the
    // run must switch off by reconnecting.
    dbs.SetOnConnect([](IZubDbs &) {});
    dbs.SetConnectEventEnabled(true);
    wizard.Start();
    EXPECT_TRUE(wizard.Reconnected);
    EXPECT_FALSE(dbs.GetConnectEventEnabled());
    // The structure update lasts as long as the run; Finish ends it and turns the connect events
    // on again.
    EXPECT_TRUE(dbs.IsStructureUpdating());
    EXPECT_TRUE(dbs.IsConnected());
    wizard.Result = true;
    wizard.Finish();
    EXPECT_TRUE(dbs.GetConnectEventEnabled());
    EXPECT_FALSE(dbs.IsStructureUpdating());
    EXPECT_TRUE(dbs.GetChangeEventsEnabled());
    EXPECT_TRUE(dbs.IsConnected());
}

TEST(ImportWizardBackground, RunsBelowNormalPriorityAndGivesItBack)
{
    // stands in for the process's scheduling priority
    int current = NORMAL_PRIORITY_CLASS;
    // The hooks replace reading and setting the priority, so the test leaves the real process
    // alone. Returning true reports that the change succeeded.
    SetProcessPriorityHooks([&current] { return current; },
        [&current](int priorityClass) {
            current = priorityClass;
            return true;
        });
    TTestWizard wizard;
    wizard.StartBackgroundMode();
    EXPECT_TRUE(wizard.IsInBackgroundMode());
    EXPECT_EQ(current, BELOW_NORMAL_PRIORITY_CLASS);
    wizard.EndBackgroundMode();
    EXPECT_EQ(current, NORMAL_PRIORITY_CLASS);
    // The hooks refer to the local variable current, so they have to be removed before the test
    // returns.
    SetProcessPriorityHooks({}, {});
}

} // namespace
