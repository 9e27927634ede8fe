// The roads into an update and the project switch, each against a window
// that records what it is asked to do: the "UPDATE:" switch, the plug-ins'
// decision, the password, the pending list, the rebuild after an update and
// the order of the start-up steps of a project switch.

#include "app/zub_project_switch.h"
#include "app/zub_update_flow.h"
#include "app/zub_update_services.h"

#include "config/zub_config.h"
#include "foundation/text/zub_command_line.h"

#include "support/zub_test_files.h"
#include "support/zub_test_support.h"

#include <functional>

using namespace Qt::StringLiterals;
using zubtest::NamedRow;
using zubtest::RowName;

namespace
{

std::unique_ptr<TZubConfigExe> NewConfig()
{
    const QString path = zubtest::NewFolder() + u"/katalog.qkk"_s;
    zubtest::WriteBytes(
        path, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<QKK Version=\"1.1\"/>\r\n");
    auto config = std::make_unique<TZubConfigExe>();
    EXPECT_TRUE(config->OpenConfigFile(path, true));
    return config;
}

// An update manager that records its runs and reports what it is told.
class TRecordingUpdates : public IZubUpdateServices
{
public:
    bool IsAvailable() const override { return true; }
    bool RunManager(TZubConfig &config, int cryptionMode, int mode, const QStringList *pending,
        TUpdateOutcome &result) override
    {
        runs += u"manager%1 mode%2 %3"_s.arg(cryptionMode).arg(mode).arg(
            pending != nullptr ? pending->join(u'+') : u"-"_s);
        result = outcome;
        if (afterRun)
            afterRun(config);
        return true;
    }
    bool IsUpdateDue(TZubConfig &, bool &scheduleOnly) override
    {
        scheduleOnly = true;
        return due;
    }
    void UpdateDone(TZubConfig &) override { runs += u"reminder: done"_s; }
    void RestartSchedule(TZubConfig &) override { runs += u"reminder: new schedule"_s; }
    int AskForUpdates(TZubConfig &, bool scheduleOnly) override
    {
        runs += u"ask %1"_s.arg(scheduleOnly);
        return answer;
    }

    QStringList runs;
    TUpdateOutcome outcome;
    bool due = false;
    int answer = 0;
    std::function<void(TZubConfig &)> afterRun;
};

class TRecordingUpdateHost : public IZubUpdateHost
{
public:
    TZubConfig &UpdateConfig() override { return *config; }
    QStringList CommandLine() override { return arguments; }
    bool PluginRunsUpdate() override { return pluginRuns; }
    void RunPluginUpdate(bool &dataUpdated, bool &marksChanged) override
    {
        trace += u"plug-in update"_s;
        dataUpdated = true;
        marksChanged = false;
    }
    int PluginUpdateDecision() override { return decision; }
    bool AskUpdatePassword(const QString &expected) override
    {
        trace += u"password "_s + expected;
        return passwordRight;
    }
    void ShowUpdateWarning(const QString &text) override { trace += u"warning "_s + text; }
    void PrepareReinit() override { trace += u"prepare"_s; }
    void ApplyUpdateMarks(bool shown) override { trace += u"marks %1"_s.arg(shown); }
    bool InitMainWindow(bool withStartDialog) override
    {
        trace += u"init %1"_s.arg(withStartDialog);
        return true;
    }
    bool CheckProject(bool withStartMessage) override
    {
        trace += u"check %1"_s.arg(withStartMessage);
        return true;
    }
    bool DoAfterOpen(bool withDisplayMode) override
    {
        trace += u"after open %1"_s.arg(withDisplayMode);
        if (afterOpen)
            afterOpen();
        return true;
    }

    std::unique_ptr<TZubConfigExe> config = NewConfig();
    QStringList arguments { u"/opt/zub/zubviewer"_s };
    bool pluginRuns = false;
    int decision = -1;
    bool passwordRight = true;
    std::function<void()> afterOpen;
    QStringList trace;
};

// --- the "UPDATE:" switch ------------------------------------------------------------------

struct SwitchCase : NamedRow {
    QStringList parameters; // after the program path
    int expectedMode; // -1: no update
};

class UpdateSwitchTest : public testing::TestWithParam<SwitchCase>
{
};

TEST_P(UpdateSwitchTest, StartsTheModeTheFirstWordAsksFor)
{
    TRecordingUpdateHost host;
    TRecordingUpdates updates;
    const QStringList arguments = QStringList { u"/opt/zub/zubviewer"_s } + GetParam().parameters;
    TZubUpdateFlow flow(host, &updates);
    EXPECT_EQ(TZubUpdateFlow::UpdateModeOfSwitch(arguments), GetParam().expectedMode);

    // the same parameters as a hand-over block from a second start
    flow.HandleUpdateSwitch(BuildCommandLineBlock(arguments), u"update:"_s);
    const QStringList expected = GetParam().expectedMode < 0
        ? QStringList()
        : QStringList { u"manager0 mode%1 -"_s.arg(GetParam().expectedMode) };
    EXPECT_EQ(updates.runs, expected);
}

INSTANTIATE_TEST_SUITE_P(Table, UpdateSwitchTest,
    testing::Values(SwitchCase { { "auto_upper" }, { u"-UPDATE:AUTO"_s }, UpdateModeAuto },
        SwitchCase { { "auto_mixed_case_with_more_items" }, { u"/update:aUtO,x,y"_s },
            UpdateModeAuto },
        SwitchCase { { "other_word_is_manual" }, { u"-UPDATE:MAN"_s }, UpdateModeManual },
        SwitchCase { { "auto_not_first_is_manual" }, { u"-UPDATE:x,AUTO"_s }, UpdateModeManual },
        SwitchCase { { "empty_first_item_is_manual" }, { u"-UPDATE:,AUTO"_s }, UpdateModeManual },
        SwitchCase { { "empty_value_starts_nothing" }, { u"-UPDATE:"_s }, -1 },
        SwitchCase { { "no_switch" }, { u"-LINK:A,1"_s }, -1 },
        SwitchCase { { "program_path_is_not_read" }, {}, -1 }),
    RowName);

TEST(UpdateSwitch, OtherSwitchNamesStartNothing)
{
    TRecordingUpdateHost host;
    TRecordingUpdates updates;
    TZubUpdateFlow(host, &updates)
        .HandleUpdateSwitch(QStringList { u"p"_s, u"-UPDATE:AUTO"_s }, u"LINK:"_s);
    EXPECT_TRUE(updates.runs.isEmpty());
}

TEST(UpdateSwitch, APluginDecisionForTheScheduledUpdateSuppressesTheSwitch)
{
    TRecordingUpdateHost host;
    host.arguments += u"-UPDATE:AUTO"_s;
    TRecordingUpdates updates;
    TZubUpdateFlow flow(host, &updates);

    host.decision = 1;
    flow.HandleOwnUpdateSwitch();
    EXPECT_TRUE(updates.runs.isEmpty());

    host.decision = 0; // a plug-in that wants no scheduled update leaves the switch alone
    flow.HandleOwnUpdateSwitch();
    EXPECT_EQ(updates.runs, QStringList { u"manager0 mode2 -"_s });
}

// --- starting and running an update ----------------------------------------------------

TEST(StartUpdate, AsksForThePasswordAndSkipsSilentlyWhenItIsWrong)
{
    TRecordingUpdateHost host;
    host.config->WriteBool(u"BROVAN\\Update\\WithUpdatePass"_s, true);
    host.config->WriteEncrypted(u"BROVAN\\Update\\UpdatePassword"_s, u"geheim"_s);
    TRecordingUpdates updates;
    TZubUpdateFlow flow(host, &updates);

    host.passwordRight = false;
    flow.StartUpdate(UpdateModeManual);
    EXPECT_EQ(host.trace, QStringList { u"password geheim"_s }) << "deciphered, and no message";
    EXPECT_TRUE(updates.runs.isEmpty());

    host.passwordRight = true;
    flow.StartUpdate(UpdateModeManual);
    EXPECT_EQ(updates.runs, QStringList { u"manager0 mode0 -"_s });
}

TEST(RunUpdate, RebuildsTheWindowOnlyAfterAChange)
{
    TRecordingUpdateHost host;
    TRecordingUpdates updates;
    TZubUpdateFlow flow(host, &updates);

    flow.RunUpdate(UpdateModeManual, nullptr);
    EXPECT_TRUE(host.trace.isEmpty()) << "nothing changed: the window stays";

    updates.outcome.DataUpdated = true;
    flow.RunUpdate(UpdateModeManual, nullptr);
    EXPECT_EQ(host.trace,
        (QStringList { u"prepare"_s, u"init 0"_s, u"check 0"_s, u"after open 0"_s }));
    EXPECT_EQ(updates.runs.last(), u"reminder: done"_s);

    host.trace.clear();
    updates.outcome.MarksChanged = true;
    host.config->WriteBool(u"VIEWER\\MitUpdate"_s, true);
    host.config->WriteBool(u"BROVAN\\Update\\MitUpdateMarks"_s, true);
    flow.RunUpdate(UpdateModeManual, nullptr);
    EXPECT_EQ(host.trace.mid(0, 2), (QStringList { u"prepare"_s, u"marks 1"_s }));
}

TEST(RunUpdate, ChoosesTheRunnerByPluginAndCryptionMode)
{
    TRecordingUpdateHost host;
    TRecordingUpdates updates;
    TZubUpdateFlow flow(host, &updates);
    const QStringList pending { u"U1"_s, u"U2"_s };

    host.config->WriteInteger(u"BROVAN\\Update\\CryptionMode"_s, 1);
    flow.RunUpdate(UpdateModeAuto, &pending);
    host.config->WriteInteger(u"BROVAN\\Update\\CryptionMode"_s, 0);
    flow.RunUpdate(UpdateModeAuto, &pending);
    host.config->WriteInteger(u"BROVAN\\Update\\CryptionMode"_s, 7);
    flow.RunUpdate(UpdateModeAuto, &pending);
    EXPECT_EQ(updates.runs, (QStringList { u"manager1 mode2 U1+U2"_s, u"manager0 mode2 -"_s }));

    host.pluginRuns = true;
    flow.RunUpdate(UpdateModeManual, nullptr);
    EXPECT_EQ(host.trace.first(), u"plug-in update"_s);
    EXPECT_EQ(updates.runs.size(), 3) << "only the reminder hears of it";
}

TEST(CheckForUpdates, RunsAnInterruptedUpdateAndThePendingOnes)
{
    TRecordingUpdateHost host;
    TRecordingUpdates updates;
    host.config->WriteInteger(u"BROVAN\\Update\\CryptionMode"_s, 1);
    host.config->WriteStrings(u"DATABASE\\UpdateTables"_s, { u"STRUKT"_s });
    host.config->WriteStrings(u"VIEWER\\UpdatesToDo"_s, { u"U7"_s, u"U8"_s });
    TZubUpdateFlow flow(host, &updates);
    flow.CheckForUpdates();
    EXPECT_EQ(updates.runs, (QStringList { u"manager1 mode0 -"_s, u"manager1 mode2 U7+U8"_s }));
    ASSERT_FALSE(host.trace.isEmpty());
    EXPECT_TRUE(host.trace.first().startsWith(u"warning "_s));
    EXPECT_FALSE(host.config->KeyExists(u"VIEWER\\UpdatesToDo"_s))
        << "an update that left the list unchanged removes it";

    // a manager that works the list off leaves what it wrote
    host.config->DeleteKey(u"DATABASE\\UpdateTables"_s);
    host.config->WriteStrings(u"VIEWER\\UpdatesToDo"_s, { u"U7"_s, u"U8"_s });
    updates.afterRun = [](TZubConfig &config) {
        config.WriteStrings(u"VIEWER\\UpdatesToDo"_s, { u"U8"_s });
    };
    flow.CheckForUpdates();
    EXPECT_EQ(host.config->ReadStrings(u"VIEWER\\UpdatesToDo"_s), QStringList { u"U8"_s });
}

TEST(UpdateSwitch, TheRebuiltWindowDoesNotStartTheSameUpdateAgain)
{
    TRecordingUpdateHost host;
    host.arguments += u"-UPDATE:AUTO"_s;
    TRecordingUpdates updates;
    updates.outcome.DataUpdated = true;
    TZubUpdateFlow flow(host, &updates);
    // the rebuilt window's after-open work reads the command line again
    host.afterOpen = [&] { flow.HandleOwnUpdateSwitch(); };
    flow.HandleOwnUpdateSwitch();
    EXPECT_EQ(updates.runs.filter(u"manager"_s).size(), 1);
}

TEST(CheckForUpdates, AnUpdateThatRebuildsTheWindowDoesNotStartItselfAgain)
{
    TRecordingUpdateHost host;
    TRecordingUpdates updates;
    updates.outcome.DataUpdated = true;
    host.config->WriteInteger(u"BROVAN\\Update\\CryptionMode"_s, 1);
    host.config->WriteStrings(u"VIEWER\\UpdatesToDo"_s, { u"U7"_s });
    TZubUpdateFlow flow(host, &updates);
    // the rebuilt window's after-open work ends with the same check
    host.afterOpen = [&] { flow.CheckForUpdates(); };
    flow.CheckForUpdates();
    EXPECT_EQ(updates.runs.filter(u"manager"_s).size(), 1);
}

struct DecisionCase : NamedRow {
    int decision;
    bool due;
    int answer;
    bool updateSwitch;
    QStringList expectedRuns;
};

class UpdateDecisionTest : public testing::TestWithParam<DecisionCase>
{
};

TEST_P(UpdateDecisionTest, FollowsThePluginsOrTheReminder)
{
    const DecisionCase &row = GetParam();
    TRecordingUpdateHost host;
    host.decision = row.decision;
    if (row.updateSwitch)
        host.arguments += u"-UPDATE:MAN"_s;
    TRecordingUpdates updates;
    updates.due = row.due;
    updates.answer = row.answer;
    TZubUpdateFlow(host, &updates).CheckForUpdates();
    EXPECT_EQ(updates.runs, row.expectedRuns);
}

INSTANTIATE_TEST_SUITE_P(Table, UpdateDecisionTest,
    testing::Values(
        // a plug-in answering 1 starts the scheduled update without asking
        DecisionCase { { "plugin_says_update" }, 1, false, 0, false, { u"manager0 mode1 -"_s } },
        DecisionCase { { "plugin_says_no" }, 0, true, 1, false, {} },
        DecisionCase { { "plugin_other_answer" }, 5, true, 1, false, {} },
        DecisionCase { { "reminder_not_due" }, -1, false, 1, false, {} },
        DecisionCase { { "reminder_due_user_updates" }, -1, true, 1, false,
            { u"ask 1"_s, u"manager0 mode1 -"_s } },
        DecisionCase { { "reminder_due_new_schedule" }, -1, true, 2, false,
            { u"ask 1"_s, u"reminder: new schedule"_s } },
        DecisionCase { { "command_line_update_skips_the_reminder" }, -1, true, 1, true, {} }),
    RowName);

TEST(UpdateServices, WithoutTheUpdatePartNoManagerRuns)
{
    TRecordingUpdateHost host;
    host.config->WriteStrings(u"VIEWER\\UpdatesToDo"_s, { u"U7"_s });
    host.config->WriteInteger(u"BROVAN\\Update\\CryptionMode"_s, 1);
    EXPECT_FALSE(UpdateServices().IsAvailable());
    TZubUpdateFlow flow(host);
    flow.StartUpdate(UpdateModeAuto);
    flow.CheckForUpdates();
    EXPECT_TRUE(host.trace.isEmpty()) << "nothing ran, so nothing is rebuilt";
}

// --- the project switch ----------------------------------------------------------------------

class TRecordingSwitchHost : public IZubProjectSwitchHost
{
public:
    bool SelectProjectFile(QString &fileName) override
    {
        trace += u"select"_s;
        if (choices.isEmpty())
            return false;
        fileName = choices.takeFirst();
        return true;
    }
    void CloseCatalogue() override { trace += u"close catalogue"_s; }
    bool OpenProject(const QString &fileName) override
    {
        trace += u"open "_s + fileName;
        return !fileName.contains(u"broken"_s);
    }
    bool InitMainWindow(bool withStartDialog) override
    {
        trace += u"init %1"_s.arg(withStartDialog);
        return true;
    }
    bool CheckProject(bool withStartMessage) override
    {
        trace += u"check %1"_s.arg(withStartMessage);
        return true;
    }
    bool DoAfterOpen(bool withDisplayMode) override
    {
        trace += u"after open %1"_s.arg(withDisplayMode);
        return true;
    }
    bool IsStartupStopped() override { return false; }
    void CloseStartScreen() override { trace += u"close start screen"_s; }
    void ShowErrorOrTrace(const QString &text) override { trace += u"error "_s + text; }
    void CloseWindow() override { trace += u"close window"_s; }

    QStringList choices;
    QStringList trace;
};

TEST(ProjectSwitch, RunsTheStartUpStepsInOrderAndAsksAgainAfterAFailure)
{
    TRecordingSwitchHost host;
    host.choices = QStringList { u"/a/broken.qkk"_s, u"/b/good.qkk"_s };
    EXPECT_TRUE(OpenOtherProject(host));
    EXPECT_EQ(host.trace,
        (QStringList { u"select"_s, u"close catalogue"_s, u"open /a/broken.qkk"_s,
            u"close start screen"_s, u"select"_s, u"close catalogue"_s, u"open /b/good.qkk"_s,
            u"init 1"_s, u"check 0"_s, u"after open 1"_s }));
}

TEST(ProjectSwitch, CancellingTheFirstChoiceChangesNothing)
{
    TRecordingSwitchHost host;
    EXPECT_FALSE(OpenOtherProject(host));
    EXPECT_EQ(host.trace, QStringList { u"select"_s });
}

TEST(ProjectSwitch, GivingUpAfterAFailureClosesTheWindowWithTheMessage)
{
    TRecordingSwitchHost host;
    host.choices = QStringList { u"/a/broken.qkk"_s };
    EXPECT_FALSE(OpenOtherProject(host));
    ASSERT_GE(host.trace.size(), 3);
    EXPECT_EQ(host.trace.at(host.trace.size() - 2), u"error "_s + NoValidProjectText());
    EXPECT_EQ(host.trace.last(), u"close window"_s);
    EXPECT_EQ(NoValidProjectText(),
        u"Viewer muß beendet werden da keine gültige Konfiguration gewählt wurde"_s);
}

} // namespace
