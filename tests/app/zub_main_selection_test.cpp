// The main selection on the demo catalogue in a real H2 database: the start
// dialog kept by the window, the dialog that skips itself for a single
// machine (and then hides the main-selection button), ShowAlways, and the
// window's reaction to the database being closed and opened again.

#include "app/widgets/zub_dlg_einstieg.h"
#include "app/widgets/zub_main_selection.h"
#include "app/widgets/zub_main_window.h"
#include "app/widgets/zub_main_window_services.h"
#include "app/widgets/zub_project_commands.h"
#include "app/widgets/zub_struct_tree_view.h"
#include "app/zub_update_flow.h"
#include "app/zub_update_services.h"

#include "catalogue/zub_dbs_base.h"
#include "config/zub_config_xml_fast.h"
#include "database/zub_dbs_drivers.h"
#include "controls/zub_tool_bar.h"

#include "java_test_util.h"
#include "support/zub_test_files.h"
#include "zub_demo_fixture.h"

#include <QAction>
#include <QScopeGuard>
#include <QCoreApplication>
#include <QDir>
#include <QTreeWidget>

using namespace Qt::StringLiterals;

namespace
{

// A window whose project choice is scripted.
class TScriptedWindow : public TMainWindow
{
public:
    using TMainWindow::TMainWindow;
    // Stands in for the file dialog. An empty list plays the user cancelling: the result is false
    // and fileName keeps its value.
    bool SelectProjectFile(QString &fileName) override
    {
        // Counted before the list is looked at, so the cancelled question is included in the
        // number.
        ++asked;
        if (choices.isEmpty())
            return false;
        fileName = choices.takeFirst();
        return true;
    }
    QStringList choices;
    int asked = 0;
};

// An update manager that reports changed data once.
class TOneUpdate : public IZubUpdateServices
{
public:
    bool IsAvailable() const override { return true; }
    bool RunManager(TZubConfig &, int cryptionMode, int mode, const QStringList *,
        TUpdateOutcome &outcome) override
    {
        // The mode goes into the record, which lets a test tell an automatic run from a manual
        // one.
        runs += u"manager%1 mode%2"_s.arg(cryptionMode).arg(mode);
        // Reports changed data, the case after which UpdateDone is expected and the window has to
        // be built again.
        outcome.DataUpdated = true;
        return true;
    }
    // Nothing is ever due, so a run seen in a test comes from the switch or the command and not
    // from a schedule.
    bool IsUpdateDue(TZubConfig &, bool &) override { return false; }
    void UpdateDone(TZubConfig &) override { runs += u"done"_s; }
    void RestartSchedule(TZubConfig &) override { }
    int AskForUpdates(TZubConfig &, bool) override { return 0; }
    QStringList runs;
};

class MainSelectionTest : public testing::Test
{
protected:
    // The H2 database runs in Java, so the virtual machine has to be there before a test opens a
    // catalogue.
    static void SetUpTestSuite() { javatest::EnsureTestJavaVM(); }

    void SetUp() override
    {
        RegisterDatabaseDrivers();
        RegisterStartDialog();
        folder = zubtest::NewFolder();
        programFolder = folder + u"/prog"_s;
        QDir().mkpath(programFolder);
        // Tests work on a copy because ChangeProject writes into the project file.
        project = zubtest::CopyDemoCatalogue(
            QString::fromUtf8(ZUB_DEMO_CATALOGUE), folder + u"/demo"_s);
        ASSERT_FALSE(project.isEmpty());
    }
    void TearDown() override
    {
        // The window goes first, while the factories are still in place; afterwards they are put
        // back to their default so that nothing registered here reaches other tests.
        window.reset();
        MainWindowFactories() = TMainWindowFactories();
    }

    // Starts the viewer as a command line would and returns once the catalogue is open. It returns
    // void because the ASSERT macros need that.
    void StartAndFinish(const QStringList &extra = {})
    {
        // Without this the assignment below would build the new window while the old one still
        // existed, and both would have the same project open.
        window.reset();
        TZubStartContext context;
        // The first argument is the program path, as in argv; the project and any extra switches
        // follow.
        context.arguments
            = QStringList { programFolder + u"/zubviewer"_s, u"-STARTCONFIG:"_s + project } + extra;
        context.programFolder = programFolder;
        window = std::make_unique<TScriptedWindow>(context);
        ASSERT_TRUE(window->Start());
        // Start returns before the work after opening is finished. That work needs the event loop,
        // so events are processed until the window reports the end.
        while (!window->IsAfterOpenDone())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        ASSERT_TRUE(window->IsCatalogueOpen());
    }
    // Looks among the direct children only, so a result also proves that the window is the parent.
    // The pointer is null if no dialog was made and dies with the window.
    TFormDlgEinstieg *Dialog() const
    {
        return window->findChild<TFormDlgEinstieg *>(
            u"FormDlgEinstieg"_s, Qt::FindDirectChildrenOnly);
    }
    // Edits the project file on disk. The callers close their window first and start a new one
    // afterwards, so the change is read by a fresh start.
    template <class Fn> void ChangeProject(Fn change)
    {
        TZubConfigXMLFast file;
        file.OpenFile(project);
        file.BeginCache();
        change(file);
        file.EndCache();
    }
    // The button is asked with isHidden because most tests do not show the window, and isVisible
    // is false for any child of a window that is not shown. The menu entry is an action and has no
    // such dependence.
    bool MainSelectionOffered() const
    {
        return !window->ButtonHauptauswahl()->isHidden()
            && window->MenuItem(u"menuHauptauswahl"_s)->isVisible();
    }

    QString folder;
    QString programFolder;
    QString project;
    std::unique_ptr<TScriptedWindow> window;
};

TEST_F(MainSelectionTest, SeveralMachines_TheDialogChoosesAndIsKept)
{
    StartAndFinish();
    TFormDlgEinstieg *dialog = Dialog();
    ASSERT_NE(dialog, nullptr) << "made at the first main selection, owned by the window";
    EXPECT_FALSE(dialog->Tree()->HasSingleChoice());
    EXPECT_EQ(dialog->Tree()->GetSelectedKind(), u"B"_s);
    EXPECT_FALSE(window->Pages().empty());
    EXPECT_TRUE(MainSelectionOffered());
    EXPECT_GT(dialog->Tree()->Tree()->topLevelItemCount(), 0);
    EXPECT_FALSE(dialog->Tree()->CaptionOf(dialog->Tree()->Tree()->topLevelItem(0)).isEmpty())
        << "the product line's text from the catalogue";
    // the plug-ins' value of the chosen entry's text
    QString chosen;
    EXPECT_TRUE(window->GetAppParam(u"ActiveStructText"_s, chosen));
    // A null item would be dereferenced in the comparison below, so the test has to stop here.
    ASSERT_NE(dialog->Tree()->Tree()->currentItem(), nullptr);
    EXPECT_FALSE(chosen.isEmpty());
    EXPECT_EQ(chosen, dialog->Tree()->CaptionOf(dialog->Tree()->Tree()->currentItem()));
    window->ShowPage(TMainWindow::TabStartDialog, -1);
    QString shown;
    EXPECT_TRUE(window->GetAppParam(u"ActiveWindow"_s, shown));
    EXPECT_EQ(shown, u"HauptauswahlActive"_s);

    EXPECT_TRUE(window->ShowMainSelection());
    // A second main selection must reuse the dialog. The search covers all levels, so a second one
    // nested deeper would be counted too.
    EXPECT_EQ(window->findChildren<TFormDlgEinstieg *>().size(), 1);
    EXPECT_FALSE(window->Pages().empty());
}

TEST_F(MainSelectionTest, OneMachine_NoDialogAndNoMainSelection_UnlessShowAlways)
{
    StartAndFinish();
    // The machine is taken from a normal start instead of being written into the test. Both values
    // are copied now because the dialog is destroyed together with the window.
    const QString machine = Dialog()->GetSelectedNode();
    const QString version = Dialog()->GetSelectedVersion();
    ASSERT_FALSE(machine.isEmpty());
    window.reset();

    // the machine itself as the structure root: the one choice there is
    ChangeProject([&](TZubConfigXMLFast &file) {
        file.WriteString(u"DATABASE\\Rootknoten\\Struktur\\Knoten"_s, machine);
        file.WriteString(u"DATABASE\\Rootknoten\\Struktur\\Ver"_s, version);
    });
    StartAndFinish();
    // Skipping means that the dialog is not offered; the object itself is still made, and it is
    // what answers CanSkip.
    ASSERT_NE(Dialog(), nullptr);
    EXPECT_TRUE(Dialog()->CanSkip());
    EXPECT_EQ(window->Pages().front()->Kind, u"K"_s) << "the machine's pages";
    EXPECT_FALSE(window->IsMainSelectionActive());
    EXPECT_FALSE(MainSelectionOffered());
    EXPECT_TRUE(window->ButtonHauptauswahl()->isHidden());
    window.reset();

    // The single machine is still the root from the change before, so ShowAlways is the one
    // difference from the previous start.
    ChangeProject([](TZubConfigXMLFast &file) {
        file.WriteBool(u"VIEWER\\StartAuswahl\\ShowAlways"_s, true);
    });
    StartAndFinish();
    EXPECT_FALSE(Dialog()->CanSkip());
    EXPECT_TRUE(window->IsMainSelectionActive());
    EXPECT_TRUE(MainSelectionOffered()) << "the button stays";
    EXPECT_FALSE(window->Pages().empty());
}

TEST_F(MainSelectionTest, ClosingTheDatabaseDisablesTheToolBarUntilItIsBack)
{
    StartAndFinish();
    // Sets the searches up explicitly; otherwise the later check for false could pass without
    // anything having been reset.
    window->ConfigureSearches();
    ASSERT_TRUE(window->AreSearchesConfigured());
    window->Dbs()->SetConnected(false);
    EXPECT_FALSE(window->SpeedBar()->isEnabled());
    EXPECT_FALSE(window->AreSearchesConfigured());
    window->Dbs()->SetConnected(true);
    EXPECT_TRUE(window->SpeedBar()->isEnabled());
    EXPECT_FALSE(window->AreSearchesConfigured()) << "set up anew on the next page switch";
    // the kept dialog read the structure again
    ASSERT_NE(Dialog(), nullptr);
    EXPECT_GT(Dialog()->Tree()->Tree()->topLevelItemCount(), 0);
}

TEST_F(MainSelectionTest, ProjectSwitch_OpensTheOtherCatalogueInTheRunningWindow)
{
    StartAndFinish();
    const QString other
        = zubtest::CopyDemoCatalogue(QString::fromUtf8(ZUB_DEMO_CATALOGUE), folder + u"/other"_s);
    // Gives the history something to lose before the switch.
    window->AddHistoryEntry();
    // The first file does not exist, so opening it fails and the window has to ask a second time.
    window->choices = QStringList { folder + u"/missing.qkk"_s, other };
    EXPECT_TRUE(OpenOtherProject(*window));
    EXPECT_EQ(window->asked, 2) << "asked again after the file that could not be opened";
    EXPECT_EQ(window->ProjectFile(), other);
    EXPECT_TRUE(window->Dbs()->IsConnected());
    EXPECT_TRUE(window->IsCatalogueOpen());
    EXPECT_FALSE(window->Pages().empty());
    EXPECT_LE(window->HistoryCount(), 1) << "the history starts anew";
    // The old catalogue's dialog must not remain beside the new one.
    EXPECT_EQ(window->findChildren<TFormDlgEinstieg *>().size(), 1);
}

TEST_F(MainSelectionTest, ProjectSwitch_GivingUpClosesTheWindow)
{
    StartAndFinish();
    // A window that was never shown is invisible anyway, so the last check would prove nothing
    // without this call.
    window->show();
    window->choices = QStringList { folder + u"/missing.qkk"_s };
    EXPECT_FALSE(OpenOtherProject(*window));
    // One choice was scripted: the first question gets the file that cannot be opened, the second
    // finds the list empty and counts as giving up.
    EXPECT_EQ(window->asked, 2);
    EXPECT_FALSE(window->isVisible());
}

TEST_F(MainSelectionTest, UpdateSwitch_RunsTheManagerAndRebuildsTheWindow)
{
    TOneUpdate updates;
    SetUpdateServices(&updates);
    // Declared after updates and therefore run before it is destroyed, also when an assertion ends
    // the test early. The global pointer is already null when TearDown closes the window.
    const auto reset = qScopeGuard([] { SetUpdateServices(nullptr); });
    StartAndFinish({ u"-update:auto"_s });
    // Comparing the whole list shows that the manager ran once and that UpdateDone came after it;
    // a second run after the rebuild would add entries.
    EXPECT_EQ(updates.runs, (QStringList { u"manager0 mode2"_s, u"done"_s }));
    EXPECT_TRUE(window->IsCatalogueOpen()) << "the window is built again after the update";
    EXPECT_TRUE(window->Dbs()->IsConnected());
    EXPECT_FALSE(window->Pages().empty());

    // the update menu's command starts a manual one
    updates.runs.clear();
    StartUpdate(*window, UpdateModeManual);
    // Reading with value gives an empty string when nothing was recorded, so a command that did
    // not run fails the comparison instead of reading past the end.
    EXPECT_EQ(updates.runs.value(0), u"manager0 mode0"_s);
}

} // namespace
