// The main window at run time, with a real plug-in library where a plug-in
// takes part: the plug-ins' page actions, the print and notes menus per form
// shown, the busy indicator and the progress bar, the help context message,
// the F1 key, the close that a plug-in may refuse and the About box after it,
// the catalogue identifier in the status bar, and a suspend without an open
// database.

#include "app/widgets/zub_link_pages.h"
#include "app/widgets/zub_main_window.h"
#include "app/widgets/zub_main_window_services.h"

#include "catalogue/zub_dbs_base.h"
#include "catalogue/zub_filter.h"
#include "catalogue/zub_filter_types.h"
#include "model/zub_multi_sprache.h"
#include "config/zub_config.h"
#include "plugins/zub_plugin_manager.h"
#include "controls/zub_tool_bar.h"
#include "ui/widgets/zub_page_forms.h"
#include "ui/widgets/zub_status_bar.h"
#include "ui/zub_interaction.h"

#include "app_test_util.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QTimer>

using namespace Qt::StringLiterals;
using zubtest::NamedRow;
using zubtest::RowName;

namespace
{

// An order page that counts how often a plug-in asked it to set itself up.
class TCountingOrderPage : public TFormBestell, public IZubOrderLinkPage
{
public:
    using TFormBestell::TFormBestell;
    bool ShowOrder(int, bool) override { return false; }
    // The count starts at 0 with each new page and shows that an action reached this page: the
    // page action table expects 1 for "Init" sent to the order page and 0 in the other rows.
    void InitPage() override { ++inits; }
    int inits = 0;
};

// A page of the kind the searches know it by.
class TRuntimeKindPage : public TZubViewerForm
{
public:
    TRuntimeKindPage(const QString &kind, QWidget *owner)
        : TZubViewerForm(owner)
        , m_kind(kind)
    {
    }
    // The menu tests tell their pages apart by this string alone, since catalogue, documentation
    // and schematic pages are all made from this one class.
    QString SearchKind() const override { return m_kind; }

private:
    QString m_kind;
};

// The calls have a fixed order: plug-ins are copied and factories set before Start, while AddPage,
// Arm and Visible need the window that Start makes. Each test gets a folder and a project file of
// its own, so settings written by one test do not reach the next.
class RunTimeTest : public testing::Test
{
protected:
    void SetUp() override
    {
        folder = zubtest::NewFolder();
        programFolder = folder + u"/prog"_s;
        QDir().mkpath(programFolder);
        projectPath = folder + u"/katalog.qkk"_s;
        apptest::WriteProject(projectPath);
        // The window makes its order page while it starts, so this factory has to be in place
        // before Start. The pointer kept in orderPage is for looking at the page only and must not
        // be used once the window is gone.
        MainWindowFactories().standardOrderPage = [this](QWidget *owner) {
            orderPage = new TCountingOrderPage(owner);
            return orderPage;
        };
    }
    void TearDown() override
    {
        // The window goes first, while the factories and the members their lambdas capture still
        // exist. After that the set of factories, which is shared by the whole process, is put
        // back to its defaults, so that no lambda holding this fixture is left for the next test.
        window.reset();
        MainWindowFactories() = TMainWindowFactories();
    }

    // Has to run before Start, so that the library is in the program folder when the window looks
    // for plug-ins. The helpers that use ASSERT macros return void, because such a macro leaves
    // the function it stands in with a plain return.
    void AddUiPlugin()
    {
        ASSERT_TRUE(QFile::copy(QString::fromUtf8(ZUB_TEST_PLUGIN_DIR) + u"/ZubPlugUi.so"_s,
            programFolder + u"/ZubPlugUiA.so"_s));
    }
    // The settings function gets the project's configuration before the window exists. Left out,
    // it is an empty std::function, and the project is opened as WriteProject made it.
    void Start(const std::function<void(TZubConfig &)> &settings = {})
    {
        if (settings) {
            // This configuration object lives only inside the block, so it is gone before the
            // window opens the same project file.
            TZubConfigExe config;
            ASSERT_TRUE(config.OpenConfigFile(projectPath, true));
            settings(config);
        }
        TZubStartContext context;
        // The first argument takes the place of the program path on a command line; the project
        // follows the switch in the second.
        context.arguments = { programFolder + u"/zubviewer"_s, u"-STARTCONFIG:"_s + projectPath };
        context.programFolder = programFolder;
        window = std::make_unique<TMainWindow>(context);
        ASSERT_TRUE(window->Start());
        // Start returns before the after-open work is done, as that work comes from the event
        // loop. Events are handled here until the window reports it finished, so each test begins
        // with a window that has settled.
        while (!window->IsAfterOpenDone())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        // stands in for the user in front of the modal About box
        MainWindowFactories().aboutBox
            = [this](QWidget *, TZubConfig *, bool withTimer) { abouts += withTimer ? 1 : 100; };
    }
    // A page of the kind ("Catalog", "Documentation", "EDocu"); its index.
    int AddPage(const QString &kind)
    {
        // The kind also serves as the caption. The index returned is the page number that ShowPage
        // takes as its second argument.
        TZubMultiSprache caption;
        caption.SetText(u"DE"_s, kind);
        return window->AddUserPage(
            new TRuntimeKindPage(kind, window.get()), caption, u"ImgError"_s);
    }
    // Finds a function of the first plug-in by its exported name, or gives a null pointer when no
    // plug-in is loaded. The caller must name the exact signature as Fn, since the cast checks
    // nothing.
    template <class Fn> Fn Export(const char *name)
    {
        TPlugin *p = window->Plugins()->GetPlugin(0);
        return p ? reinterpret_cast<Fn>(window->Plugins()->GetPluginProc(p->Module(), name))
                 : nullptr;
    }
    // Sets the answer the test plug-in gives when the slot is called. It needs AddUiPlugin and
    // Start first: without a plug-in, Export gives a null pointer and there is no function to
    // call.
    void Arm(int slot, int answer)
    {
        ASSERT_EQ(Export<int32_t (*)(int32_t, int32_t)>("UiArm")(slot, answer), 1) << slot;
    }
    // Reads the flag of the menu item itself, so it works in tests that never show the window. The
    // name must belong to an existing item.
    bool Visible(const QString &name) { return window->MenuItem(name)->isVisible(); }

    QString folder;
    QString programFolder;
    QString projectPath;
    TCountingOrderPage *orderPage = nullptr;
    // A box with its timer adds 1 and a box without it adds 100, so one number tells both count
    // and kind: 1 is one box with the timer, 100 one box without, 0 no box.
    int abouts = 0;
    std::unique_ptr<TMainWindow> window;
};

// --- page actions ----------------------------------------------------------------------------

struct PageActionCase : NamedRow {
    // In the table 0 means the user pages, 1 the search and 2 the order page; 7 is a kind that
    // does not exist.
    int kind;
    // Picks the page among the user pages, counted from 0; the rows for search and order pass 0.
    int index;
    const char16_t *action;
    const char16_t *text;
    // What the callback reports back. The "Enable" rows expect false even where the control really
    // was switched, so the controls have to be checked separately.
    bool result;
    int tab; // the tab shown afterwards
    // Several names are separated by commas, because a tool button and its menu item are switched
    // together.
    const char *disabled; // the control switched off, or ""
    int inits;
};

class PageActionTest : public RunTimeTest, public testing::WithParamInterface<PageActionCase>
{
};

// Sends the request of the row through the callback a plug-in would use, then compares the answer,
// the tab, the order page's count and the state of the controls.
TEST_P(PageActionTest, PluginPageAction_ActsOnTheKindOfPage)
{
    const PageActionCase &row = GetParam();
    Start();
    AddPage(u"Catalog"_s);
    AddPage(u"Documentation"_s);
    // The user tab, number 0, is the starting point. A row that expects tab 1 has therefore moved
    // to the search, while 0 means that a user page is still in front.
    window->ShowPage(TMainWindow::TabUserDefined, 0);
    // The window must have hooked itself into the plug-in manager by now, or there would be
    // nothing to call.
    ASSERT_TRUE(window->Plugins()->OnExecuteForPage);
    EXPECT_EQ(window->Plugins()->OnExecuteForPage(window->Plugins(), row.kind, row.index,
                  QString::fromUtf16(row.action), { QString::fromUtf16(row.text) }),
        row.result);
    EXPECT_EQ(window->CurrentTab(), row.tab);
    EXPECT_EQ(orderPage->inits, row.inits);
    // All six controls are looked at in each row, so a row also fails when a control it does not
    // name is switched off. PageButton1 and PageMenuItem1 belong to the second user page.
    const QStringList controls = { u"PageButton1"_s, u"PageMenuItem1"_s, u"SpeedButtonSuche"_s,
        u"menuSuche"_s, u"SpeedButtonBestellung"_s, u"menuBestellung"_s };
    for (const QString &name : controls) {
        // The list mixes tool buttons and menu items, which are widgets and actions. They are
        // found as plain QObjects and asked through the "enabled" property, which both have.
        QObject *control = window->findChild<QObject *>(name);
        ASSERT_NE(control, nullptr) << name.toStdString();
        const bool enabled = control->property("enabled").toBool();
        // "PageButton1,PageMenuItem1" splits into two names that must be disabled while the other
        // four stay enabled. An empty text splits into one empty name, which matches no control,
        // so all six must be enabled.
        EXPECT_EQ(enabled, !QString::fromUtf8(row.disabled).split(u',').contains(name))
            << name.toStdString();
    }
}

// "0", "N" and "false" all switch a control off and "1" leaves it on. The last row shows that
// action names are case-sensitive: "activate" is refused where "Activate" works.
INSTANTIATE_TEST_SUITE_P(Table, PageActionTest,
    testing::Values(PageActionCase { { "init_order_page" }, 2, 0, u"Init", u"", true, 0, "", 1 },
        PageActionCase { { "init_other_kind" }, 0, 0, u"Init", u"", false, 0, "", 0 },
        PageActionCase { { "activate_search" }, 1, 0, u"Activate", u"", true, 1, "", 0 },
        PageActionCase { { "activate_second_page" }, 0, 1, u"Activate", u"", true, 0, "", 0 },
        PageActionCase { { "disable_own_page" }, 0, 1, u"Enable", u"0", false, 0,
            "PageButton1,PageMenuItem1", 0 },
        PageActionCase { { "disable_search" }, 1, 0, u"Enable", u"N", false, 0,
            "SpeedButtonSuche,menuSuche", 0 },
        PageActionCase { { "disable_order" }, 2, 0, u"Enable", u"false", false, 0,
            "SpeedButtonBestellung,menuBestellung", 0 },
        PageActionCase { { "enable_search" }, 1, 0, u"Enable", u"1", false, 0, "", 0 },
        PageActionCase { { "enable_unknown_kind" }, 7, 0, u"Enable", u"0", false, 0, "", 0 },
        PageActionCase { { "unknown_action" }, 1, 0, u"activate", u"", false, 0, "", 0 }),
    RowName);

// --- print and notes menus
// ------------------------------------------------------------------------

TEST_F(RunTimeTest, PrintMenu_FollowsThePageShown)
{
    Start();
    const int catalog = AddPage(u"Catalog"_s);
    const int docu = AddPage(u"Documentation"_s);
    const int schematic = AddPage(u"EDocu"_s);

    // The entry for the current drawing and the one for PDF take turns: the catalogue page shows
    // the first and hides the second, the documentation page the other way round.
    window->ShowPage(TMainWindow::TabUserDefined, catalog);
    EXPECT_TRUE(Visible(u"MenuItemPrintMain"_s));
    EXPECT_TRUE(Visible(u"Menu_AktuelleZeichnung"_s));
    EXPECT_FALSE(Visible(u"MenuItemPrintPdf"_s));
    window->ShowPage(TMainWindow::TabUserDefined, docu);
    EXPECT_TRUE(Visible(u"MenuItemPrintPdf"_s));
    EXPECT_FALSE(Visible(u"Menu_AktuelleZeichnung"_s));
    window->ShowPage(TMainWindow::TabUserDefined, schematic);
    EXPECT_TRUE(Visible(u"MenuItemPrintEDocuComplete"_s));
    // The page number still names the schematic page here. The search tab must hide the print menu
    // all the same, so the tab decides and not the page behind it.
    window->ShowPage(TMainWindow::TabSearch, schematic);
    EXPECT_FALSE(Visible(u"MenuItemPrintMain"_s));
    // Coming from the search, the order tab has to bring the main entry back, but without the
    // schematic entry that was visible two switches earlier.
    window->ShowPage(TMainWindow::TabOrder, schematic);
    EXPECT_TRUE(Visible(u"MenuItemPrintMain"_s));
    EXPECT_TRUE(Visible(u"MenuItemPrintOrder"_s));
    EXPECT_FALSE(Visible(u"MenuItemPrintEDocuComplete"_s));
}

TEST_F(RunTimeTest, PrintMenu_PrintingForbidden_HidesTheMenuOnACataloguePage)
{
    Start([](TZubConfig &config) { config.WriteBool(u"VIEWER\\Security\\AllowPrint"_s, false); });
    AddPage(u"Documentation"_s);
    // The catalogue page is the second one in this test, so the index returned here must be passed
    // on and not a fixed 0.
    const int catalog = AddPage(u"Catalog"_s);
    window->ShowPage(TMainWindow::TabUserDefined, catalog);
    EXPECT_FALSE(Visible(u"MenuItemPrintMain"_s));
}

TEST_F(RunTimeTest, NotesMenu_AllNotesOff_HidesTheMenu)
{
    // Parts list, image and documentation each have a visibility switch for their notes. All three
    // are turned off, as this test is about the menu when none of them is left.
    Start([](TZubConfig &config) {
        config.WriteAttributeBool(
            u"DATABASE\\RelatedInfo\\Stueckliste\\Notiz"_s, u"Visible"_s, false);
        config.WriteAttributeBool(u"DATABASE\\RelatedInfo\\Image\\Notiz"_s, u"Visible"_s, false);
        config.WriteAttributeBool(u"DATABASE\\RelatedInfo\\Doku\\Notiz"_s, u"Visible"_s, false);
    });
    const int page = AddPage(u"Catalog"_s);
    window->ShowPage(TMainWindow::TabSearch, page);
    EXPECT_FALSE(Visible(u"MenuNotizen"_s));
}

TEST_F(RunTimeTest, PluginHidingTheUpdateEntry_KeepsItHiddenAfterEverySwitch)
{
    AddUiPlugin();
    Start();
    Arm(157, 1); // the plug-in hides every item it is asked about
    const int page = AddPage(u"Catalog"_s);
    // Made visible by hand, so that the hidden state found below can only come from the switch of
    // tabs and not from the start.
    window->MenuItem(u"Aktualisierung1"_s)->setVisible(true);
    for (int tab : { int(TMainWindow::TabSearch), int(TMainWindow::TabUserDefined),
             int(TMainWindow::TabOrder) }) {
        window->ShowPage(tab, page);
        EXPECT_FALSE(Visible(u"Aktualisierung1"_s)) << tab;
    }
}

struct UpdateReportCase : NamedRow {
    int mode;
    const char *shown; // "old", "new" or ""
};

class UpdateReportTest : public RunTimeTest, public testing::WithParamInterface<UpdateReportCase>
{
};

// Each opened window adds a word, so a menu that opened both windows would give a text such as
// "old,new" and fail as surely as one that opened the wrong window.
TEST_P(UpdateReportTest, UpdateReportMenu_ChoosesTheWindowByTheUpdatesKind)
{
    const UpdateReportCase &row = GetParam();
    QStringList shown;
    MainWindowFactories().updateReport
        = [&](QWidget *, bool newer) { shown += newer ? u"new"_s : u"old"_s; };
    Start([&](TZubConfig &config) {
        config.WriteInteger(u"BROVAN\\Update\\CryptionMode"_s, row.mode);
    });
    window->MenuItem(u"mnu_Updatereport"_s)->trigger();
    EXPECT_EQ(shown.join(u','), QString::fromUtf8(row.shown));
}

// Mode 2 shows that a value other than 0 and 1 opens neither window and does not fall back to one
// of them.
INSTANTIATE_TEST_SUITE_P(Table, UpdateReportTest,
    testing::Values(UpdateReportCase { { "mode_0" }, 0, "old" },
        UpdateReportCase { { "mode_1" }, 1, "new" },
        UpdateReportCase { { "mode_2_does_nothing" }, 2, "" }),
    RowName);

// --- status bar, messages, keys
// ---------------------------------------------------------------------

TEST_F(RunTimeTest, BusyIndicatorAndProgressBar_ShareTheirPanel)
{
    Start();
    window->ShowBusy(true);
    EXPECT_TRUE(window->IsBusyShown());
    window->ShowProgress(3, 10);
    EXPECT_TRUE(window->IsProgressShown());
    EXPECT_FALSE(window->IsBusyShown()) << "progress switches the busy indicator off";
    window->ShowBusy(true);
    EXPECT_FALSE(window->IsProgressShown()) << "the busy indicator hides the progress";
    // The busy indicator holds the panel at this point. Clearing the progress and then the busy
    // indicator must leave both off; neither call may bring the other display back.
    window->ShowProgress(0, 0);
    window->ShowBusy(false);
    EXPECT_FALSE(window->IsProgressShown());
    EXPECT_FALSE(window->IsBusyShown());
}

TEST_F(RunTimeTest, TimeTimer_ShowsTheCatalogueIdentifierAndArmsTheIdleTimer)
{
    Start();
    auto *idle = window->findChild<QTimer *>(u"TimerOnIdleTest"_s);
    ASSERT_NE(idle, nullptr);
    bool done = true;
    // Calls the idle work directly, so that the idle timer is known to be stopped before the time
    // timer fires. Otherwise the last check could not tell who started it.
    window->DoIdle(done);
    EXPECT_FALSE(idle->isActive()) << "the idle work stops the idle timer";
    // Fires the timer's signal by name and does not wait for the interval. QTimer::timeout is a
    // private signal, so it cannot simply be emitted from here.
    QMetaObject::invokeMethod(window->findChild<QTimer *>(u"tmrTime"_s), "timeout");
    // Only the label in front is compared; the identifier after it is left open.
    EXPECT_TRUE(window->StatusBar()->PanelText(0).startsWith(u"Katalogkennung: "_s))
        << window->StatusBar()->PanelText(0).toStdString();
    EXPECT_TRUE(idle->isActive());
}

TEST_F(RunTimeTest, HelpContextMessage_SetsTheWindowsHelpContext)
{
    Start();
    // postEvent takes over the event, so it must come from new and must not be deleted here. It is
    // delivered by the processEvents call that follows.
    QCoreApplication::postEvent(window.get(), new TZubHelpContextEvent(4711));
    QCoreApplication::processEvents();
    EXPECT_EQ(window->HelpContext(), 4711);
}

TEST_F(RunTimeTest, F1_OpensTheContentsUnlessTheFocusHasHelpOfItsOwn)
{
    Start();
    int contents = 0;
    window->OnHelpContents = [&] { ++contents; };
    QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    // sendEvent delivers at once and leaves the event with the caller, which is why this one may
    // live on the stack.
    QCoreApplication::sendEvent(window.get(), &f1);
    EXPECT_EQ(contents, 1);

    // A widget can hold the keyboard focus only in a window that is shown and active, so the
    // second half needs the window on screen.
    window->show();
    auto *form = new TZubViewerForm(window.get());
    // Keeps the form a part of the main window and not a window of its own, so activating the main
    // window is enough for the edit field to get the focus.
    form->setWindowFlags(Qt::Widget);
    form->SetHelpContext(12);
    auto *edit = new QLineEdit(form);
    form->show();
    QApplication::setActiveWindow(window.get());
    edit->setFocus();
    // If the focus did not arrive, the second key press would say nothing about the form, so the
    // test stops here.
    ASSERT_EQ(QApplication::focusWidget(), edit);
    // A new event, because the first one carries the accepted state from its delivery.
    QKeyEvent again(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    QCoreApplication::sendEvent(window.get(), &again);
    EXPECT_EQ(contents, 1) << "a form around the focus has a help context";
}

TEST_F(RunTimeTest, Suspend_WithoutAnOpenDatabase_ChangesNothing)
{
    Start();
    // The database object is there from the start; it is only the connection that is missing.
    ASSERT_FALSE(window->Dbs() == nullptr);
    window->PowerEvent(TMainWindow::PowerSuspend);
    // This flag must stay off when there was nothing to close, since it stands for a suspend that
    // closed the database.
    EXPECT_FALSE(window->IsClosedForSuspend());
    window->PowerEvent(TMainWindow::PowerResumeSuspend);
    EXPECT_FALSE(window->Dbs()->IsConnected()) << "a resume opens only what the suspend closed";
}

// --- closing
// ----------------------------------------------------------------------------------------

TEST_F(RunTimeTest, Close_PluginRefuses_KeepsTheWindowAndItsTimer)
{
    AddUiPlugin();
    Start();
    Arm(39, 0); // the plug-in refuses
    window->show();
    // QWidget::close returns false when the close event was not accepted, which is how the
    // plug-in's refusal reaches the caller.
    EXPECT_FALSE(window->close());
    EXPECT_TRUE(window->isVisible());
    // The refusal has to come before anything is shut down: the window goes on working, so its
    // timer must still run.
    EXPECT_TRUE(window->findChild<QTimer *>(u"tmrTime"_s)->isActive());
    EXPECT_EQ(abouts, 0);

    // The same window is closed again with the other answer, which shows that a refusal leaves it
    // able to close later.
    Arm(39, 1);
    EXPECT_TRUE(window->close());
    EXPECT_EQ(abouts, 1) << "the About box with its timer";
}

// Answers every box with the answer given and counts them.
class TAnsweringSink : public IQKMessageSink
{
public:
    explicit TAnsweringSink(int answer)
        : m_answer(answer)
    {
        // The object registers itself here and its destructor sets the sink to null, so boxes are
        // answered for as long as it lives. Two of them must not overlap, because the one
        // destroyed first would leave the other unregistered.
        SetMessageSink(this);
    }
    ~TAnsweringSink() override { SetMessageSink(nullptr); }
    // Gives the same answer to each box, whatever its kind, buttons or default, and keeps the text
    // so that the test can count and recognise the questions.
    int Message(const QString &text, TMsgDlgType, TMsgDlgButtons, TMsgDlgBtn) override
    {
        texts += text;
        return m_answer;
    }
    QStringList texts;

private:
    int m_answer;
};

struct KeepFiltersCase : NamedRow {
    bool cdStart;
    bool autosave;
    bool modified;
    // The question is expected only if the program starts from CD, does not save filters by itself
    // and the filter was modified.
    bool asked;
};

class KeepFiltersTest : public RunTimeTest, public testing::WithParamInterface<KeepFiltersCase>
{
};

TEST_P(KeepFiltersTest, Close_AsksOnlyAboutUnsavedActiveFilters)
{
    const KeepFiltersCase &row = GetParam();
    Start([&](TZubConfig &config) {
        config.WriteBool(u"VIEWER\\CD-Start"_s, row.cdStart);
        config.WriteBool(u"DATABASE\\SNRFilter\\AutosaveCD"_s, row.autosave);
    });
    TZubFilter *filter = window->Dbs()->GetFilter();
    ASSERT_NE(filter, nullptr);
    filter->LoadFromConfig(window->Config(), nullptr);
    auto typ = std::make_unique<TZubFilterTyp>();
    typ->Filtername = u"Serie"_s;
    typ->FilterAktiv = true;
    filter->AddFilterTyp(std::move(typ));
    // Set last, so that the value of the row counts at the close, whatever loading and adding did
    // to the mark before.
    filter->SetModified(row.modified);

    // Made just before the close, so that a box shown during the start is not counted.
    TAnsweringSink no(mrNo);
    window->show();
    EXPECT_TRUE(window->close());
    EXPECT_EQ(no.texts.size(), row.asked ? 1 : 0);
    // Index 0 is the type added above, which holds only while the project brings no filter types
    // of its own.
    EXPECT_EQ(filter->GetFilterTyp(0)->FilterAktiv, !row.asked) << "\"No\" switches it off";
    if (row.asked) {
        EXPECT_TRUE(no.texts.front().contains(u"beibehalten"_s));
        EXPECT_TRUE(TZubFilter::VerifyUserState(*window->Config(), u"USER\\SNRFilter"_s))
            << "the switched-off filters are saved";
    }
}

// The third row is the one that asks. Each of the other three changes just one of its conditions,
// CD start, autosave or modified, and the question disappears.
INSTANTIATE_TEST_SUITE_P(Table, KeepFiltersTest,
    testing::Values(KeepFiltersCase { { "no_cd_start" }, false, false, true, false },
        KeepFiltersCase { { "cd_start_saves_itself" }, true, true, true, false },
        KeepFiltersCase { { "cd_start_without_autosave" }, true, false, true, true },
        KeepFiltersCase { { "filter_not_changed" }, true, false, false, false }),
    RowName);

TEST_F(RunTimeTest, Close_WithoutNoShutDown_ShowsNoAboutBox)
{
    // The setting decides about the box at the end: the test with the refusing plug-in does not
    // write it and gets one About box, while here it is switched off and none may appear.
    Start([](TZubConfig &config) { config.WriteBool(u"VIEWER\\NoShutDown"_s, false); });
    window->show();
    EXPECT_TRUE(window->close());
    EXPECT_EQ(abouts, 0);
}

} // namespace
