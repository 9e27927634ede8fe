// The main window after its initialisation, with real plug-in libraries in
// the program folder: the state the steps leave, the tool bar's order, the
// plug-in tool buttons, pictures and menus, the order page choice, plug-in
// forms, the background panel, the history and the basket events.

#include "app/widgets/zub_background_form.h"
#include "app/widgets/zub_main_window.h"
#include "app/widgets/zub_main_window_services.h"
#include "app/widgets/zub_plugin_forms.h"
#include "app/zub_program_names.h"

#include "model/zub_multi_sprache.h"
#include "config/zub_config.h"
#include "plugins/zub_plugin_manager.h"
#include "plugins/sdk/zub_plugin_sdk_ui.h"
#include "plugins/zub_plugin_records.h"
#include "controls/zub_dll_panel.h"
#include "controls/zub_tool_bar.h"
#include "ui/widgets/zub_page_forms.h"
#include "ui/widgets/zub_status_bar.h"
#include "ui/zub_app_events.h"
#include "ui/zub_pictures.h"

#include "app_test_util.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStackedWidget>

using namespace Qt::StringLiterals;
using zubtest::NamedRow;
using zubtest::RowName;

namespace
{

QString PluginDir()
{
    return QString::fromUtf8(ZUB_TEST_PLUGIN_DIR);
}

// An order page that records what the window asks of it.
class TRecordingOrderPage : public TFormBestell
{
public:
    TRecordingOrderPage(const QString &kind, QWidget *owner)
        : TFormBestell(owner)
    {
        // The kind becomes the object name, by which the tests tell which factory made the page.
        // GetPageCaption returns it as well, so the order button's text can be compared with it.
        setObjectName(kind);
    }
    // Stays false until a test sets it, so the first entry added must leave the tab alone.
    bool ShowOnAdd(const QString &, const QString &, const QString &) override { return wantsShow; }
    bool AddEntry(
        const QString &assembly, int, int, const QString &entry, const QString &version) override
    {
        // Joins the texts to one string, so assembly "BG1", entry "7" and version "1" become
        // "BG1/7/1". The two numbers are not recorded.
        added += assembly + u'/' + entry + u'/' + version;
        return true;
    }
    QString GetPageCaption() override { return objectName(); }

    bool wantsShow = false;
    QStringList added;
};

// A catalogue page of a kind.
class TKindPage : public TZubViewerForm
{
public:
    TKindPage(const QString &kind, QWidget *owner)
        : TZubViewerForm(owner)
        , m_kind(kind)
    {
    }
    // The window collects these strings from its pages when it sets up the searches, and passes
    // the one of the page shown to the quick search as its scope.
    QString SearchKind() const override { return m_kind; }

private:
    QString m_kind;
};

// A search page that records how the window sets it up.
class TRecordingSearchPage : public TZubSearchPageBase
{
public:
    using TZubSearchPageBase::TZubSearchPageBase;
    // Keeps the three arguments as they come, so that the test can compare what the window worked
    // out from its pages.
    void SetAvailableSearches(
        const QString &key, const QStringList &without, const QStringList &kinds) override
    {
        listKey = key;
        withoutPageIds = without;
        pageKinds = kinds;
    }
    bool OffersSearch(const QString &pageId) const override
    {
        // Answers yes for "Catalog" alone and only with the flag set. The flag is off by default,
        // which stands for a search page without a catalogue search.
        return pageId == u"Catalog"_s && offersCatalog;
    }
    void SetQuickSearchScope(const QString &value) override { scope = value; }

    QString listKey;
    QStringList withoutPageIds;
    QStringList pageKinds;
    QString scope;
    bool offersCatalog = false;
};

// A watch of the program CD whose drive and medium the test names.
class TFakeCdWatch : public IZubCdWatch
{
public:
    TFakeCdWatch(bool optical, QString volume)
        : m_optical(optical)
        , m_volume(std::move(volume))
    {
    }
    void SetEnabled(bool enabled) override { m_enabled = enabled; }
    bool IsEnabled() const override { return m_enabled; }
    bool OpticalDriveOf(const QString &, QString &drive) override
    {
        // The drive is filled in even when the answer is false, so the window has to go by the
        // return value and not by the text.
        drive = u"/dev/sr0"_s;
        return m_optical;
    }
    // Returns the medium of the row; "-1" plays the one that cannot be read.
    QString VolumeIdentification(const QString &) override { return m_volume; }
    bool IsDriveReady(const QString &) override { return true; }

private:
    bool m_optical;
    QString m_volume;
    // Starts switched off, so a watch found enabled was enabled by the window.
    bool m_enabled = false;
};

// Start returns without running the event loop, so the tests see the window as its initialisation
// leaves it: menus disabled, background shown, not yet ready. Factories and plug-in copies have to
// be in place before Start. Plug-ins can be armed only afterwards, and tests that need an armed
// plug-in during the initialisation run InitMainWindow a second time.
class MainWindowTest : public testing::Test
{
protected:
    void SetUp() override
    {
        folder = zubtest::NewFolder();
        programFolder = folder + u"/prog"_s;
        // QFile::copy makes no folders, so the program folder has to exist before AddPlugin is
        // called.
        QDir().mkpath(programFolder);
        projectPath = folder + u"/katalog.qkk"_s;
        apptest::WriteProject(projectPath);
    }
    void TearDown() override
    {
        // The window is destroyed while the factories are still set. Then they go back to their
        // defaults, because they are shared by the whole process and a page made for one test
        // would otherwise turn up in the next.
        window.reset();
        MainWindowFactories() = TMainWindowFactories();
    }

    // A copy of a test plug-in in the program folder under a name of its own.
    void AddPlugin(const QString &source, const QString &name)
    {
        // QFile::copy does not overwrite, so a name can be used once per test. Two copies under
        // different names are two plug-ins with answers and counts of their own; in these tests
        // the copy ending in A gets index 0 and the one ending in B index 1.
        ASSERT_TRUE(QFile::copy(PluginDir() + u'/' + source, programFolder + u'/' + name))
            << source.toStdString();
    }

    // Makes the window and runs its start. Service mode is part of the start context, so it has to
    // be chosen here and is not switched later.
    void Start(bool serviceMode = false)
    {
        TZubStartContext context;
        context.arguments = { programFolder + u"/zubviewer"_s, u"-STARTCONFIG:"_s + projectPath };
        context.programFolder = programFolder;
        context.serviceMode = serviceMode;
        window = std::make_unique<TMainWindow>(context);
        ASSERT_TRUE(window->Start());
    }

    TAPIPluginManager &Plugins() { return *window->Plugins(); }
    // Gives a null pointer when there is no plug-in with this index. Fn must match the exported
    // function exactly, because the cast cannot check it.
    template <class Fn> Fn Export(int plugin, const char *name)
    {
        TPlugin *p = Plugins().GetPlugin(plugin);
        return p ? reinterpret_cast<Fn>(Plugins().GetPluginProc(p->Module(), name)) : nullptr;
    }
    // The menus-and-windows test plug-in: arm a slot with an answer, set its
    // texts, read how often a slot was called and what it saw.
    void Arm(int plugin, int slot, int answer)
    {
        ASSERT_EQ(Export<int32_t (*)(int32_t, int32_t)>(plugin, "UiArm")(slot, answer), 1) << slot;
    }
    void SetTexts(int plugin, int slot, const QString &text, const QString &text2 = QString())
    {
        // The pointers lead into the two strings and are good only while those live, which is sure
        // just for the length of this call. Left out, the second text is empty.
        Export<void (*)(int32_t, const char16_t *, const char16_t *)>(plugin, "UiSetTexts")(slot,
            reinterpret_cast<const char16_t *>(text.utf16()),
            reinterpret_cast<const char16_t *>(text2.utf16()));
    }
    int Calls(int plugin, int slot)
    {
        return Export<int32_t (*)(int32_t)>(plugin, "UiCalls")(slot);
    }
    int Seen(int plugin, int slot) { return Export<int32_t (*)(int32_t)>(plugin, "UiSeen")(slot); }

    // Pages are numbered from 0 in the order of these calls, and the tool buttons are named after
    // that number: the first page gets PageButton0, the second PageButton1.
    TZubViewerForm *NewPage(const QString &caption, const QString &picture = u"ImgError"_s)
    {
        TZubViewerForm *page = CreateCatalogPage(TMainPageKind::PartsList, window.get());
        TZubMultiSprache text;
        text.SetText(u"DE"_s, caption);
        window->AddUserPage(page, text, picture);
        return page;
    }

    QString folder;
    QString programFolder;
    QString projectPath;
    std::unique_ptr<TMainWindow> window;
};

// --- after the initialisation -----------------------------------------------------------------

TEST_F(MainWindowTest, AfterInitialisation_MenusAreDisabledAndBarsHidden)
{
    Start();
    // The bar as a whole and each top-level menu are disabled separately, so both are checked.
    EXPECT_FALSE(window->MenuMain()->isEnabled());
    const QList<QAction *> topLevel = window->MenuMain()->actions();
    // The count holds for a window without plug-ins; a plug-in with a menu of its own would add to
    // it.
    ASSERT_EQ(topLevel.size(), 6);
    for (QAction *action : topLevel)
        EXPECT_FALSE(action->isEnabled()) << action->objectName().toStdString();
    EXPECT_EQ(topLevel.last()->objectName(), u"Menu_Hilfe"_s);
    EXPECT_TRUE(window->CoolbarPanel()->isHidden());
    EXPECT_TRUE(window->PageControl()->isHidden());
    EXPECT_TRUE(window->StatusBar()->isHidden());
    // Until the window is ready it records no history, which the history test relies on.
    EXPECT_FALSE(window->IsReady());
    EXPECT_TRUE(window->IsMainSelectionActive());
    EXPECT_TRUE(window->IsIdleInstalled());
    ASSERT_NE(window->VisObject(), nullptr);
    EXPECT_EQ(window->GetVisObject(), window->VisObject());
    EXPECT_NE(window->Background(), nullptr) << "the background covers the window while it loads";

    // Without an order window or search of their own, placeholders stand in
    // and are embedded in their sheets.
    ASSERT_NE(window->OrderPage(), nullptr);
    EXPECT_TRUE(IsPlaceholderPage(window->OrderPage()));
    // The parent of the page's main panel shows where the page was embedded: the order page must
    // sit on its own sheet and the search page on another.
    EXPECT_EQ(window->OrderPage()->MainPanel()->parentWidget()->objectName(), u"tshBestellung"_s);
    EXPECT_EQ(window->ButtonOrder()->text(), u"Beste&llung"_s);
    EXPECT_EQ(window->MenuItem(u"menuBestellung"_s)->text(), u"Beste&llung"_s);
    ASSERT_NE(window->SearchPage(), nullptr);
    EXPECT_TRUE(IsPlaceholderPage(window->SearchPage()));
    EXPECT_EQ(window->SearchPage()->MainPanel()->parentWidget()->objectName(), u"tshSuche"_s);
    const QLabel *missing = window->SearchPage()->MainPanel()->findChild<QLabel *>(u"lbMissing"_s);
    ASSERT_NE(missing, nullptr);
    // The placeholder says which page is missing, so the text must be the one for the search and
    // not for another kind of page.
    EXPECT_EQ(missing->text(), MissingPageText(TMainPageKind::Search));

    // The project may not be switched; without structure roots there is no
    // main selection to offer.
    EXPECT_FALSE(window->MenuItem(u"ProjektOeffnen"_s)->isVisible());
    EXPECT_TRUE(window->ButtonHauptauswahl()->isHidden());
    EXPECT_FALSE(window->MenuItem(u"menuHauptauswahl"_s)->isVisible());
    EXPECT_FALSE(window->ButtonSearch()->isHidden()) << "VIEWER\\UseSearchInViewer defaults on";

    // The background is taken away once the catalogue is there.
    window->ShowBackground(false);
    EXPECT_EQ(window->Background(), nullptr);
    EXPECT_FALSE(window->CoolbarPanel()->isHidden());
    EXPECT_FALSE(window->PageControl()->isHidden());
    EXPECT_TRUE(window->MenuMain()->isEnabled());
    // Switching the background on again must make a new one, since the first was removed, and must
    // hide the bars once more.
    window->ShowBackground(true);
    ASSERT_NE(window->Background(), nullptr);
    EXPECT_TRUE(window->CoolbarPanel()->isHidden());
    EXPECT_TRUE(window->StatusBar()->isHidden());
}

TEST_F(MainWindowTest, ServiceMode_ShowsNoStartPictureAndAsksNoPluginToStop)
{
    int pictures = 0;
    // Set before Start, since the picture would be asked for during the start. The counter has to
    // stay at 0 through both runs of the initialisation.
    MainWindowFactories().startPicture = [&](TZubConfig *) {
        ++pictures;
        return std::make_unique<QWidget>();
    };
    AddPlugin(u"ZubPlugUi.so"_s, u"ZubPlugUiA.so"_s);
    Start(true);
    Arm(0, 20, 1); // the plug-in would stop the start
    // The plug-in could be armed only after Start had loaded it, so the steps are run a second
    // time with the plug-in ready to stop them. Service mode must not even ask.
    EXPECT_TRUE(window->InitMainWindow(true));
    EXPECT_EQ(Calls(0, 20), 0);
    EXPECT_EQ(Calls(0, 18), 0) << "no start dialogue";
    EXPECT_EQ(pictures, 0);
    EXPECT_FALSE(window->IsStartupStopped());
}

TEST_F(MainWindowTest, DesktopStart_ShowsTheStartPictureUntilTheAfterOpenWork)
{
    // A QPointer turns null when its widget is deleted, so the test can see the window give the
    // picture up without owning it.
    QPointer<QWidget> picture;
    MainWindowFactories().startPicture = [&](TZubConfig *config) {
        // The configuration must already be there when the picture is asked for.
        EXPECT_NE(config, nullptr);
        auto widget = std::make_unique<QWidget>();
        picture = widget.get();
        return widget;
    };
    Start();
    ASSERT_TRUE(picture);
    EXPECT_EQ(window->StartPicture(), picture.data());
    // Start has only queued the after-open work. Until events are handled the picture stays, so
    // the checks on both sides of this line see the two states.
    QCoreApplication::processEvents();
    EXPECT_TRUE(window->IsAfterOpenDone());
    EXPECT_FALSE(picture) << "the after-open work closes the start picture";
}

TEST_F(MainWindowTest, PluginAskingToStop_EndsTheStartInOrder)
{
    AddPlugin(u"ZubPlugUi.so"_s, u"ZubPlugUiA.so"_s);
    Start();
    Arm(0, 20, 1);
    // The second run asks the armed plug-in once and gives up. Compare the service mode test,
    // where the same answer is never asked for and the call returns true.
    EXPECT_FALSE(window->InitMainWindow(true));
    EXPECT_EQ(Calls(0, 20), 1);
    // The stop has to show in three places: the flag for a stopped start, the terminating state
    // and an exit code that names the plug-in as the reason.
    EXPECT_TRUE(window->IsStartupStopped());
    EXPECT_TRUE(window->IsTerminating());
    EXPECT_EQ(window->ExitCode(), ecStoppedByPlugin);
}

// --- tool bar ---------------------------------------------------------------------------------

TEST_F(MainWindowTest, ToolBar_PagesThenPluginButtonsBetweenMainSelectionAndOrder)
{
    AddPlugin(u"ZubPlugUi.so"_s, u"ZubPlugUiA.so"_s);
    AddPlugin(u"ZubPlugUi.so"_s, u"ZubPlugUiB.so"_s);
    Start();
    Arm(0, 154, 1); // A: one PNG button, no state function
    Arm(0, ZUB_SLOT_RELEASE_PICTURE, 0);
    Arm(1, 33, 1); // B: one bitmap button whose state function disables it
    SetTexts(0, 154, u"Knopf"_s, u"Tipp"_s);
    // The plug-ins were armed only after Start, so the buttons have to be built here to see the
    // new answers.
    window->BuildPluginToolButtons();
    NewPage(u"Katalog"_s);
    NewPage(u"Dokumentation"_s);

    const auto &plugins = window->PluginToolButtons();
    ASSERT_EQ(plugins.size(), 2u);
    EXPECT_EQ(plugins[0]->PluginIndex, 1) << "bitmap buttons come before PNG buttons";
    EXPECT_EQ(plugins[0]->ToolButton->NumGlyphs(), 2);
    EXPECT_EQ(plugins[1]->PluginIndex, 0);
    // The size of the plug-in's own PNG, two pixels wide and one high, which shows that the button
    // took that picture and no substitute.
    EXPECT_EQ(plugins[1]->ToolButton->Glyph().size(), QSize(2, 1));

    // The order is compared by object names. A plug-in button's name holds the plug-in index and
    // then the button number, so PluginToolButton1_0 is the first button of the second plug-in.
    QStringList order;
    const QList<TQKToolButton *> buttons = window->ToolButtonsInOrder();
    for (const TQKToolButton *button : buttons)
        order += button->objectName();
    EXPECT_EQ(order,
        (QStringList { u"SpeedButtonHauptauswahl"_s, u"ToolButtonSep1"_s, u"PageButton0"_s,
            u"PageButton1"_s, u"PluginToolButton1_0"_s, u"PluginToolButton0_0"_s,
            u"SpeedButtonBestellung"_s, u"ToolButtonSep2"_s, u"SpeedButtonSuche"_s,
            u"SpeedButtonZurueck"_s, u"SpeedButtonVor"_s }));

    // Captions come only with the translation of the plug-in texts.
    TQKToolButton *png = plugins[1]->ToolButton;
    EXPECT_TRUE(png->text().isEmpty());
    window->TranslatePluginTexts();
    EXPECT_EQ(png->text(), u"Knopf"_s);
    EXPECT_EQ(png->toolTip(), u"Tipp"_s);

    // On idle the state functions speak; a button without one keeps its state.
    window->UpdatePluginToolButtons();
    EXPECT_FALSE(plugins[0]->ToolButton->isEnabled());
    EXPECT_EQ(Seen(1, 33), 0) << "the state function gets the button number";
    EXPECT_TRUE(png->isEnabled());

    // A click runs the plug-in's command.
    png->click();
    // The count of slot 0 goes up when the command runs, so 1 means that one click led to one
    // call.
    EXPECT_EQ(Calls(0, 0), 1);

    // Building again replaces the buttons.
    const QPointer<TQKToolButton> old = png;
    // The old button is deleted here, so png must not be used any more; the QPointer above is what
    // still can be asked.
    window->BuildPluginToolButtons();
    EXPECT_FALSE(old);
    EXPECT_EQ(window->PluginToolButtons().size(), 2u);
    window->RemovePluginToolButtons();
    // The list above has eleven names, separators included. Without the two plug-in buttons nine
    // remain.
    EXPECT_EQ(window->ToolButtonsInOrder().size(), 9);
}

TEST_F(MainWindowTest, PluginPicture_AppearsOnItsRootPageButton)
{
    AddPlugin(u"ZubPlugUi.so"_s, u"ZubPlugUiA.so"_s);
    Start();
    Arm(0, 230, 1);
    Arm(0, 231, 0);
    Arm(0, ZUB_SLOT_RELEASE_PICTURE, 0);
    // The text of this slot names the picture that the plug-in replaces, so the page below has to
    // ask for the same name.
    SetTexts(0, 231, u"ImgPartsCatalog_32"_s);
    QImage before;
    // The table of named pictures outlives the window. The usual picture is kept here and put back
    // at the end, so that later tests find it unchanged.
    GetNamedPng(u"ImgPartsCatalog_32"_s, before);
    // Comes before the page is made, so that the plug-in's picture is already stored under the
    // name when the page's button looks it up.
    window->LoadPluginIcons();
    NewPage(u"Katalog"_s, u"ImgPartsCatalog_32"_s);
    const QImage glyph = window->Pages().front()->ToolButton->Glyph();
    ASSERT_EQ(glyph.size(), QSize(2, 1)) << "the plug-in's 2x1 picture";
    // Both pixels are checked, as the size alone would not show whether the picture was mirrored
    // or filled with one colour.
    EXPECT_EQ(QColor(glyph.pixel(0, 0)), QColor(Qt::red));
    EXPECT_EQ(QColor(glyph.pixel(1, 0)), QColor(Qt::green));
    AddNamedPng(u"ImgPartsCatalog_32"_s, before);
}

// --- plug-in menus ----------------------------------------------------------------------------

TEST_F(MainWindowTest, PluginMenus_TwoPluginsShareOneTopMenuBeforeHelp)
{
    AddPlugin(u"ZubPlugGood.so"_s, u"ZubPlugGoodA.so"_s);
    AddPlugin(u"ZubPlugGood.so"_s, u"ZubPlugGoodB.so"_s);
    Start();
    const QList<QAction *> topLevel = window->MenuMain()->actions();
    // Gathers each menu with this caption and does not stop at the first, so that a second menu of
    // the same name, one per plug-in, would be noticed.
    QList<QAction *> extras;
    for (QAction *action : topLevel) {
        if (action->text() == u"Extras ü"_s)
            extras += action;
    }
    ASSERT_EQ(extras.size(), 1);
    const qsizetype at = topLevel.indexOf(extras.first());
    // The entry after the shared menu must be the help menu. value gives a null pointer past the
    // end, so a menu placed last fails the comparison and does not read beyond the list.
    EXPECT_EQ(topLevel.value(at + 1), window->HelpMenu()->menuAction());
    ASSERT_NE(extras.first()->menu(), nullptr);
    const QList<QAction *> entries = extras.first()->menu()->actions();
    ASSERT_EQ(entries.size(), 2);
    for (QAction *entry : entries) {
        const auto *item = qobject_cast<TQKDllMenuItem *>(entry);
        ASSERT_NE(item, nullptr);
        // The caption keeps the "!!" marker of the plug-in, while the text shown to the user is
        // without it.
        EXPECT_EQ(item->Caption(), u"!!Würfel"_s);
        EXPECT_EQ(item->text(), u"Würfel"_s);
    }
    // Entries stand in the order of the plug-ins, and each remembers which plug-in it came from
    // although both have the same text.
    EXPECT_EQ(qobject_cast<TQKDllMenuItem *>(entries[0])->PluginIndex(), 0);
    EXPECT_EQ(qobject_cast<TQKDllMenuItem *>(entries[1])->PluginIndex(), 1);
    EXPECT_FALSE(extras.first()->isEnabled()) << "plug-in menus wait for the catalogue too";
}

TEST_F(MainWindowTest, PluginMenu_UnderTheCaptionOfAnOwnMenu_JoinsThatMenu)
{
    Start();
    const int before = int(window->MenuMain()->actions().size());
    // "Optionen" is the caption of a menu the window already has, so the entry must go there and
    // the number of top-level menus must not change.
    window->AddPluginMenuItem(u"Optionen"_s, u"Mein Eintrag"_s, u"Hinweis"_s, nullptr, 0);
    EXPECT_EQ(int(window->MenuMain()->actions().size()), before);
    const QMenu *options = window->MenuMain()->findChild<QMenu *>(u"Optionen1"_s);
    ASSERT_NE(options, nullptr);
    // The plug-in's entry is appended after the window's own ones.
    EXPECT_EQ(options->actions().last()->text(), u"Mein Eintrag"_s);

    // A caption holding the marker anywhere is its own text id.
    window->AddPluginMenuItem(u"Mein !!Menü"_s, u"Eins"_s, QString(), nullptr, 0);
    window->AddPluginMenuItem(u"Mein !!Menü"_s, u"Zwei"_s, QString(), nullptr, 0);
    // Two entries under the same new caption make one menu: the first call creates it and the
    // second has to find it again.
    EXPECT_EQ(int(window->MenuMain()->actions().size()), before + 1);
    // New menus go in front of the help menu, which stays last, so the new one is the last but
    // one.
    const auto *top = qobject_cast<TQKDllMenuItem *>(
        window->MenuMain()->actions().at(window->MenuMain()->actions().size() - 2));
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->Caption(), u"Mein !!Menü"_s);
    // Both entries must have landed in the one menu.
    EXPECT_EQ(top->menu()->actions().size(), 2);
}

// --- the order page ---------------------------------------------------------------------------

struct OrderChoiceCase : NamedRow {
    bool quotationSystem;
    bool pluginOrderForm;
    const char16_t *expected; // object name of the page
};

class OrderPageChoiceWindowTest : public MainWindowTest,
                                  public testing::WithParamInterface<OrderChoiceCase>
{
};

// The window is started once with the standard page, then the row's conditions are set and the
// steps run again. The page found afterwards shows which condition won.
TEST_P(OrderPageChoiceWindowTest, InitMainWindow_ChoosesTheOrderPage)
{
    const OrderChoiceCase &row = GetParam();
    MainWindowFactories().standardOrderPage
        = [](QWidget *owner) { return new TRecordingOrderPage(u"standard"_s, owner); };
    MainWindowFactories().quotationPage
        = [](QWidget *owner) { return new TRecordingOrderPage(u"quotation"_s, owner); };
    // Two copies are used and only the second offers a form, so the choice has to look beyond the
    // first plug-in.
    AddPlugin(u"ZubPlugUi.so"_s, u"ZubPlugUiA.so"_s);
    AddPlugin(u"ZubPlugUi.so"_s, u"ZubPlugUiB.so"_s);
    Start();
    // Neither the setting nor an armed plug-in is there yet, so the first start must take the
    // standard page in each row. This also proves that the page found later was made anew.
    EXPECT_EQ(window->OrderPage()->objectName(), u"standard"_s);
    if (row.pluginOrderForm) {
        Arm(1, 181, 1);
        // The answer to this slot is the handle of the form, and a handle of 0 means that there is
        // none.
        Arm(1, 182, 100);
    }
    // Written into the window's own configuration, so the second run sees it without the project
    // being opened again by the test.
    window->Config()->WriteBool(u"DATABASE\\Bestellung\\QuotationSystem"_s, row.quotationSystem);

    // A project switch runs the steps again and makes the order page anew.
    ASSERT_TRUE(window->InitMainWindow(false));
    ASSERT_NE(window->OrderPage(), nullptr);
    EXPECT_EQ(window->OrderPage()->objectName(), QString::fromUtf16(row.expected));
    // The button must follow the new page; a caption left over from the page before would show
    // here.
    EXPECT_EQ(window->ButtonOrder()->text(), window->OrderPage()->GetPageCaption());
}

// The quotation system comes first, then a plug-in's form, then the standard page.
// FormBestellFromDLL is the object name of the page that hosts a plug-in's form.
INSTANTIATE_TEST_SUITE_P(Table, OrderPageChoiceWindowTest,
    testing::Values(
        // name, quotation system, a plug-in offers an order form, page
        OrderChoiceCase { { "standard" }, false, false, u"standard" },
        OrderChoiceCase { { "plugin_order_form" }, false, true, u"FormBestellFromDLL" },
        OrderChoiceCase { { "quotation" }, true, false, u"quotation" },
        OrderChoiceCase { { "quotation_beats_plugin_form" }, true, true, u"quotation" }),
    RowName);

TEST_F(MainWindowTest, PluginOrderForm_OfTheSecondPlugin_IsHostedInThePage)
{
    AddPlugin(u"ZubPlugUi.so"_s, u"ZubPlugUiA.so"_s);
    AddPlugin(u"ZubPlugUi.so"_s, u"ZubPlugUiB.so"_s);
    Start();
    // These slots take part in handing over and freeing the form; they are prepared before the
    // steps run, since the form is made and embedded during that run.
    for (const int slot : { 183, 184, 186 })
        Arm(1, slot, 0);
    Arm(1, 181, 1);
    Arm(1, 182, 100);
    // Runs the steps again, because the plug-in had no form to offer when Start chose the order
    // page.
    ASSERT_TRUE(window->InitMainWindow(false));
    // The cast gives a null pointer for another kind of page, so the check below also proves that
    // a host page was chosen.
    auto *page = qobject_cast<TFormBestellFromDLL *>(window->OrderPage());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->PluginNo(), 1);
    EXPECT_EQ(page->FormHandle(), intptr_t(100));
    ASSERT_NE(page->Panel(), nullptr);
    EXPECT_EQ(Seen(1, 184), 100) << "the form was given the panel";
    EXPECT_EQ(Calls(0, 182), 0) << "the first plug-in offers no order form";
    EXPECT_EQ(page->GetPageCaption(), u"Beste&llung"_s) << "the plug-in gives no caption";

    // Taken out, the plug-in frees its form; embedded again, no new form is made.
    page->EmbedInto(nullptr);
    EXPECT_EQ(Calls(1, 183), 1);
    // The plug-in must be told to free the very form it made, which it knows by the handle 100.
    EXPECT_EQ(Seen(1, 183), 100);
    EXPECT_EQ(page->FormHandle(), intptr_t(0));
    page->EmbedInto(window.get());
    // The count stays at 1, so embedding the page again did not ask for a form, and the handle
    // stays 0.
    EXPECT_EQ(Calls(1, 182), 1);
    EXPECT_EQ(page->FormHandle(), intptr_t(0));
}

TEST_F(MainWindowTest, PluginPage_FormNumberBeyondItsForms_StaysEmpty)
{
    AddPlugin(u"ZubPlugUi.so"_s, u"ZubPlugUiA.so"_s);
    Start();
    Arm(0, 181, 1);
    Arm(0, 182, 200);
    // Both pages live on the stack with the window as owner. They are destroyed at the end of the
    // test, before TearDown drops the window, so the window has no part in deleting them.
    TFormViewerFormFromDLL beyond(window->Plugins(), window.get());
    // Form numbers start at 0. With one form offered, number 1 is just past the end and number 0,
    // used further down, is the valid one.
    beyond.Bind(0, 1, false);
    beyond.EmbedInto(window.get());
    EXPECT_EQ(beyond.Panel(), nullptr);
    // The number is checked before the plug-in is asked to make a form, so the slot must not have
    // been called at all.
    EXPECT_EQ(Calls(0, 182), 0);

    TFormViewerFormFromDLL page(window->Plugins(), window.get());
    page.Bind(0, 0, false);
    page.EmbedInto(window.get());
    ASSERT_NE(page.Panel(), nullptr);
    EXPECT_EQ(page.FormHandle(), intptr_t(200));
    EXPECT_EQ(TFormViewerFormFromDLL::FormKind(true), u"MAIN_FORM_KELDMAR"_s);
}

// --- searches -------------------------------------------------------------------------------

TEST_F(MainWindowTest, ConfigureSearches_LeavesOutTheSearchesOfMissingPages)
{
    // The recording page takes the place of the search placeholder, so that the set-up calls of
    // the window can be read back.
    MainWindowFactories().searchPage
        = [](QWidget *owner) { return new TRecordingSearchPage(owner); };
    Start();
    // The cast is unchecked and right only because the factory above made this page.
    auto *search = static_cast<TRecordingSearchPage *>(window->SearchPage());
    TZubMultiSprache caption;
    caption.SetText(u"DE"_s, u"Handbuch"_s);
    window->AddUserPage(new TKindPage(u"Documentation"_s, window.get()), caption, u"ImgError"_s);
    window->AddUserPage(
        CreateCatalogPage(TMainPageKind::Schematics, window.get()), caption, u"ImgError"_s);

    window->ConfigureSearches();
    EXPECT_TRUE(window->AreSearchesConfigured());
    EXPECT_EQ(search->listKey, u"DATABASE\\Suche\\AvailSearches"_s);
    // "EDocu" is left out although a schematics page was added, so it is the kind a page reports
    // that counts and not its being there. Only the documentation page reports one here.
    EXPECT_EQ(
        search->withoutPageIds, (QStringList { u"Catalog"_s, u"Substitution"_s, u"EDocu"_s }));
    EXPECT_EQ(search->pageKinds, QStringList { u"Documentation"_s });
    EXPECT_FALSE(window->MenuItem(u"menuAutoPreview"_s)->isVisible())
        << "no catalogue search remains";

    window->ShowPage(TMainWindow::TabUserDefined, 0);
    // Showing a page passes its kind on to the quick search; page 0 is the documentation page, the
    // first one added.
    EXPECT_EQ(search->scope, u"Documentation"_s);
}

// --- basket events ----------------------------------------------------------------------------

TEST_F(MainWindowTest, BasketEvent_ShowsTheOrderPageOnlyWhenItAsks)
{
    MainWindowFactories().standardOrderPage
        = [](QWidget *owner) { return new TRecordingOrderPage(u"standard"_s, owner); };
    Start();
    // Unchecked as well: it relies on the factory above having made the order page.
    auto *page = static_cast<TRecordingOrderPage *>(window->OrderPage());
    ASSERT_TRUE(ZubAppEvents().OnAddToBasket);
    // The result is true both times, whether or not the page wants to be shown. It tells that the
    // entry was taken and not that the tab changed.
    EXPECT_TRUE(ZubAppEvents().OnAddToBasket(nullptr, u"BG1"_s, 0, 0, u"7"_s, u"1"_s));
    EXPECT_EQ(window->CurrentTab(), int(TMainWindow::TabUserDefined));
    page->wantsShow = true;
    EXPECT_TRUE(ZubAppEvents().OnAddToBasket(nullptr, u"BG2"_s, 0, 0, u"8"_s, u"1"_s));
    EXPECT_EQ(window->CurrentTab(), int(TMainWindow::TabOrder));
    // Both entries must have reached the page, so its answer about being shown has no influence on
    // what is added.
    EXPECT_EQ(page->added, (QStringList { u"BG1/7/1"_s, u"BG2/8/1"_s }));

    // The event hub outlives the window. A callback left in it would lead into a destroyed window
    // at the next basket event. The page is not used after this line.
    window.reset();
    EXPECT_FALSE(ZubAppEvents().OnAddToBasket) << "the closed window leaves the hub";
}

// --- history ----------------------------------------------------------------------------------

TEST_F(MainWindowTest, History_BackTwiceThenANewPlaceDropsTheForwardEntries)
{
    Start();
    NewPage(u"Katalog"_s);
    NewPage(u"Dokumentation"_s);
    window->AddHistoryEntry();
    EXPECT_EQ(window->HistoryCount(), 0) << "nothing is recorded before the window is ready";

    // From here on idle runs record where the user is.
    window->SetReady(true);
    // The place is recorded by the idle run and not by the switch itself, so each ShowPage is
    // followed by RunIdle. The second run finds the same place and must not add another entry.
    window->ShowPage(TMainWindow::TabUserDefined, 0);
    window->RunIdle();
    window->RunIdle();
    EXPECT_EQ(window->HistoryCount(), 1) << "the same place only replaces the entry";
    window->ShowPage(TMainWindow::TabUserDefined, 1);
    window->RunIdle();
    window->ShowPage(TMainWindow::TabSearch, 1);
    window->RunIdle();
    // The entries are now user page 0, user page 1 and the search, and the window stands at the
    // last of them.
    ASSERT_EQ(window->HistoryCount(), 3);

    window->HistoryBack();
    window->HistoryBack();
    // Two steps back from the third entry lead to the first one, the user tab with page 0. There
    // is nothing before it, but two entries lie ahead.
    EXPECT_EQ(window->CurrentTab(), int(TMainWindow::TabUserDefined));
    EXPECT_EQ(window->CurrentPage(), 0);
    EXPECT_FALSE(window->CanGoBack());
    EXPECT_TRUE(window->CanGoForward());
    // An idle run after going back finds the window at the recorded place, so the way forward must
    // survive it.
    window->RunIdle();
    EXPECT_FALSE(window->ButtonOrder()->isChecked());

    window->ShowPage(TMainWindow::TabOrder, 0);
    window->RunIdle();
    // The window stood at the first of three entries. The new place drops the two ahead of it and
    // is added after the first, so two remain and the order tab is at index 1.
    EXPECT_EQ(window->HistoryCount(), 2);
    EXPECT_FALSE(window->CanGoForward());
    EXPECT_EQ(window->HistoryEntry(1)->MainTab, int(TMainWindow::TabOrder));
}

// --- CD watch -------------------------------------------------------------------------------

struct CdWatchCase : NamedRow {
    bool cdStart;
    bool optical;
    const char16_t *volume;
    // Whether the window is expected to have switched the watch on.
    bool enabled;
    // The medium that the window remembers, which is not the same as the watch being on: see the
    // row with "-1".
    const char16_t *storedVolume;
};

class CdWatchTest : public MainWindowTest, public testing::WithParamInterface<CdWatchCase>
{
};

// Gives the window a fake drive and medium, then repeats the project check with the CD start set
// as the row wants it.
TEST_P(CdWatchTest, CheckProject_WatchesTheProgramCd)
{
    const CdWatchCase &row = GetParam();
    MainWindowFactories().cdWatch = [&row] {
        return std::make_unique<TFakeCdWatch>(row.optical, QString::fromUtf16(row.volume));
    };
    Start();
    // Set after the start, directly in the window's configuration, which is why CheckProject is
    // called again by hand below.
    window->Config()->CdStart = row.cdStart;
    ASSERT_TRUE(window->CheckProject(false));
    // The watch object is there in each row; the rows differ only in whether it is switched on.
    ASSERT_NE(window->CdWatch(), nullptr);
    EXPECT_EQ(window->CdWatch()->IsEnabled(), row.enabled);
    EXPECT_EQ(window->CdVolume(), QString::fromUtf16(row.storedVolume));
}

// An unreadable medium is remembered as "-1" but not watched. Without a CD start or an optical
// drive nothing is remembered, although the fake would answer "X" if it were asked.
INSTANTIATE_TEST_SUITE_P(Table, CdWatchTest,
    testing::Values(
        // name, CD start, optical drive, medium, watch on, stored medium
        CdWatchCase { { "cd_start" }, true, true, u"KATALOG_2026", true, u"KATALOG_2026" },
        CdWatchCase { { "unreadable_medium" }, true, true, u"-1", false, u"-1" },
        CdWatchCase { { "not_an_optical_drive" }, true, false, u"X", false, u"" },
        CdWatchCase { { "no_cd_start" }, false, true, u"X", false, u"" }),
    RowName);

// --- background -----------------------------------------------------------------------------

struct BackgroundCase : NamedRow {
    const char *fileName;
    int kind; // 0 a real PNG, 1 damaged bytes
    bool tiled;
};

class BackgroundTest : public testing::TestWithParam<BackgroundCase>
{
};

// Needs no main window: the background is made straight from a configuration that names the
// picture.
TEST_P(BackgroundTest, Creation_TilesAReadablePictureElseKeepsTheCaption)
{
    const BackgroundCase &row = GetParam();
    const QString folder = zubtest::NewFolder();
    const QString projectPath = folder + u"/katalog.qkk"_s;
    apptest::WriteProject(projectPath);
    TZubConfigExe config;
    ASSERT_TRUE(config.OpenConfigFile(projectPath, true));
    const QString picture = folder + u'/' + QString::fromUtf8(row.fileName);
    if (row.kind == 0) {
        QImage tile(4, 4, QImage::Format_RGB32);
        tile.fill(Qt::blue);
        // The format is given explicitly, so the file is a PNG whatever its name says. The row
        // with the TIF extension therefore fails on the name alone, not on its content.
        ASSERT_TRUE(tile.save(picture, "PNG"));
    } else {
        zubtest::WriteBytes(picture, "\xFF\xD8\xFF\xE0 not really a picture");
    }
    // Has to be written before the background is made, because the picture is chosen during its
    // construction.
    config.WriteFileName(u"VIEWER\\Logos\\BackGround"_s, picture);

    TFormBackground background(&config);
    // Picture and caption exclude each other: with a tile the text is empty, without one the
    // loading message stays.
    EXPECT_EQ(!background.PanelIntro()->Tile().isNull(), row.tiled);
    EXPECT_EQ(
        background.PanelIntro()->text(), row.tiled ? QString() : u"Katalog wird geladen..."_s);
}

// The upper-case name shows that the extension is compared without regard to case, and the last
// row that a file of an accepted look but with damaged content falls back to the caption.
INSTANTIATE_TEST_SUITE_P(Table, BackgroundTest,
    testing::Values(
        // name, file, content (0 PNG, 1 damaged), tiled
        BackgroundCase { { "png" }, "hinter.png", 0, true },
        BackgroundCase { { "png_upper_case" }, "HINTER.PNG", 0, true },
        BackgroundCase { { "tif_extension" }, "hinter.TIF", 0, false },
        BackgroundCase { { "damaged_jpeg" }, "hinter.jpg", 1, false }),
    RowName);

} // namespace
