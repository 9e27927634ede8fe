// The tree-plus-drawing page and the entry picker with tree on a copy of the
// demo catalogue in a real H2 database, with a small structure of our own:
//   TA: TB (row 10), TF (row 30, K_POS "HIDE"), a part (row 40); two sheets
//   TB: TC (row 10), a part;  TC: a part;  TF: a part

#include "catalogue/zub_dbs_exe.h"
#include "catalogue/zub_filter.h"
#include "model/zub_navigation_path.h"
#include "model/zub_parts_list_layout.h"
#include "model/zub_record.h"
#include "catalogue/zub_vis_object.h"
#include "config/zub_config.h"
#include "config/zub_user_settings.h"
#include "dialog_driver.h"
#include "partslist/widgets/zub_select_entries_with_tree.h"
#include "partslist/widgets/zub_std_stueckliste.h"
#include "partslist/widgets/zub_tree_image_view.h"
#include "partslist/widgets/zub_tree_view.h"
#include "partslist/widgets/zub_zeichnung_stueckliste.h"
#include "support/zub_test_files.h"
#include "viewers/widgets/zub_form_preview.h"
#include "viewers/widgets/zub_gear_link.h"
#include "zub_demo_h2.h"
#include "zub_drawing_sheets.h"
#include "zub_test_assemblies.h"

#include <QApplication>
#include <QCoreApplication>
#include <QImage>
#include <QLabel>
#include <QScreen>
#include <QScrollArea>
#include <QSplitter>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace
{

// An embedded related-information view that always has something to show.
class FakeRelatedInfo : public IZubRelatedInfoEmbed
{
public:
    // The label is created as a child of the given parent, so it can be laid out there, yet this
    // object deletes it.
    explicit FakeRelatedInfo(QWidget *parent)
        : m_widget(new QLabel(u"info"_s, parent))
    {
    }
    // Deleting a child widget takes it off its parent's list, so the parent does not delete the
    // label a second time.
    ~FakeRelatedInfo() override { delete m_widget; }
    QWidget *Widget() override { return m_widget; }
    int DefaultExtent() override { return 40; }
    void ShowSubject(const TRelInfoSubject &subject, const QString &, const QString &,
        const TNavigationPath &) override
    {
        // Keeps the latest subject so that a test can check what the page passed on; the other
        // arguments are dropped.
        Shown = subject;
    }
    void ClearView() override { }
    bool HasContent() override { return true; }
    TRelInfoSubject Shown;

private:
    QWidget *m_widget;
};

// Each test starts with the small structure in its own database copy but without a page. NewPage
// reads the configuration, so a test writes its keys first and calls NewPage afterwards; the
// picker test makes no page here at all.
class TreeImagePage : public zubtest::TDemoH2TestOn<zubtest::TInteractiveDialogTest>
{
protected:
    void SetUp() override
    {
        // A fatal assertion in a called function leaves just that function. The macro makes SetUp
        // stop as well, so nothing below runs on a database that failed to open.
        ASSERT_NO_FATAL_FAILURE(TDemoH2TestOn::SetUp());
        // Has to come before any row is added: it stores the database pointer, the head row that
        // is copied for each new assembly, and the version.
        ASSERT_TRUE(m_assemblies.Init(dbs));

        // one write transaction: each write of its own takes the catalogue's
        // write lock and reopens the database for writing
        dbs.StartTransaction();
        for (const QString &module : { u"TA"_s, u"TB"_s, u"TC"_s, u"TF"_s })
            m_assemblies.AddHead(module);
        // Without a position argument K_POS becomes the last two digits of the running number,
        // here "10". The next row passes "HIDE" instead, which the display filter looks for.
        m_assemblies.AddRow(u"TA"_s, u"00010"_s, u"TB"_s);
        m_assemblies.AddRow(u"TA"_s, u"00030"_s, u"TF"_s, u"HIDE"_s);
        m_assemblies.AddRow(u"TA"_s, u"00040"_s, QString());
        m_assemblies.AddRow(u"TB"_s, u"00010"_s, u"TC"_s);
        m_assemblies.AddRow(u"TB"_s, u"00020"_s, QString());
        m_assemblies.AddRow(u"TC"_s, u"00010"_s, QString());
        m_assemblies.AddRow(u"TF"_s, u"00010"_s, QString());
        ASSERT_NO_FATAL_FAILURE(AddSheets(u"TA"_s, 2));
        dbs.Commit();

        demo.Attach(m_host);
        m_host.SetUserSettings(&m_settings);
    }

    void TearDown() override
    {
        // The page goes first, while the host and the hooks still exist. For a test that made no
        // page the pointer is null and delete does nothing.
        delete m_page;
        // These hooks are static and outlive the fixture. Left in place, they would reach the next
        // test with references to locals of this one.
        SetRelatedInfoEmbedFactory({});
        TFormStdStueckListe::SetModuleJump({});
        TFormTreeImageView::SetModuleSheetLink({});
        SetEntryPickerWithTreeShowHook({});
        TDemoH2TestOn::TearDown();
    }

    // Adds drawing sheets whose names end in their index counted from 0, so two sheets of TB
    // include TB-DRW-1 at position 1. The function holds an assertion, so a caller that must stop
    // on failure wraps it in ASSERT_NO_FATAL_FAILURE.
    void AddSheets(const QString &module, int count)
    {
        ASSERT_TRUE(m_files.isValid());
        zubtest::AddDrawingSheets(
            dbs, m_files.path(), module, m_version, count, module + u"-DRW-"_s, QSize(200, 150));
    }

    // The page as the main window sets it up, rooted at TA and shown.
    TFormTreeImageView &NewPage(bool active = true, bool withRelatedInfo = false)
    {
        m_page = CreateTreeImagePage(&m_host);
        // Selections are logged as number/version in the order they arrive, which lets a test
        // compare the whole list.
        m_page->PluginModuleSelected = [this](const QString &number, const QString &version) {
            m_pluginSelections.append(number + u"/"_s + version);
        };
        // Starts without a redirect, so a hotspot link takes the default jump until a test sets a
        // handler.
        m_page->PluginRedirectModuleLink = nullptr;
        // Configuration and user settings are read at this point; keys written after NewPage has
        // returned do not go through this call.
        m_page->LoadSettings(withRelatedInfo);
        m_page->SetRoot(u"TA"_s, m_version);
        m_page->SetTreeVisible(true);
        m_page->resize(900, 600);
        m_page->show();
        m_page->SetActive(active);
        // Delivers work that was queued while the page was built and shown, so the test starts
        // from a settled state.
        QCoreApplication::sendPostedEvents();
        return *m_page;
    }

    TZubUserSettings m_settings;
    TZubForm m_host;
    // Deleted in TearDown; a test must not delete it itself.
    TFormTreeImageView *m_page = nullptr;
    QStringList m_pluginSelections;
    partslisttest::TTestAssemblies m_assemblies;
    // A reference, not a copy: it is bound when the fixture is constructed and Version is still
    // empty, and it shows the value once Init has read it in SetUp.
    const QString &m_version = m_assemblies.Version;
    // Holds the drawing files and removes its directory when the fixture is destroyed.
    QTemporaryDir m_files;
};

TEST_F(TreeImagePage, TreeSelectionLoadsTheListOnlyOnTheActivePageButAlwaysTellsPlugins)
{
    TFormTreeImageView &page = NewPage(false);
    // Selecting in the tree succeeds on an inactive page too; what is held back is loading the
    // list.
    ASSERT_TRUE(page.Tree()->SelectModule(u"TB"_s, m_version, false, true));
    EXPECT_TRUE(page.PartsList()->ModuleNumber.isEmpty()) << "an inactive page loads nothing";
    // Asks for containment because building the page may have logged selections already. After the
    // clear below, the log is compared as a whole.
    EXPECT_TRUE(m_pluginSelections.contains(u"TB/"_s + m_version));

    page.SetActive(true);
    m_pluginSelections.clear();
    ASSERT_TRUE(page.Tree()->SelectModule(u"TC"_s, m_version, false, true));
    EXPECT_EQ(page.PartsList()->ModuleNumber, u"TC"_s);
    TNavigationPath path;
    page.PartsList()->GetNavigationPath(path);
    // The path runs from the root to the selection, TA, TB, TC, so index 1 is the assembly in
    // between.
    ASSERT_EQ(path.Count(), 3);
    EXPECT_EQ(path.GetModuleId(1).Module, u"TB"_s);
    EXPECT_EQ(m_pluginSelections, QStringList { u"TC/"_s + m_version });
}

TEST_F(TreeImagePage, ModuleShownInTheListMovesTheTree)
{
    TFormTreeImageView &page = NewPage();
    // Called on the list, not on the page, so the tree can reach TC only if the list's change is
    // passed on to it.
    page.PartsList()->ShowModule(u"TC"_s, m_version, 0, false, true, false);
    EXPECT_EQ(page.Tree()->SelectedModule(), u"TC"_s);
    TNavigationPath listPath;
    page.PartsList()->GetNavigationPath(listPath);
    TNavigationPath treePath;
    page.Tree()->GetNavigationPath(treePath);
    EXPECT_EQ(listPath.GetAsText(), treePath.GetAsText());

    // the page's own ShowModule: tree and list agree as well
    page.ShowModule(u"TB"_s, m_version, 0, false, true, true);
    EXPECT_EQ(page.Tree()->SelectedModule(), u"TB"_s);
    EXPECT_EQ(page.PartsList()->ModuleNumber, u"TB"_s);
    // what plug-ins and links ask for as the shown assembly
    QString assembly;
    QString version;
    ASSERT_TRUE(page.GetCurrentModule(assembly, version));
    EXPECT_EQ(assembly, u"TB"_s);
    EXPECT_EQ(version, m_version);
}

// Going back to the root that the list already shows keeps the list as the
// user arranged it: it is not read again.
TEST_F(TreeImagePage, EmptyPathToTheShownRootKeepsTheListsOrder)
{
    TFormTreeImageView &page = NewPage();
    TFormStdStueckListe &list = *page.PartsList();
    page.ShowModule(u"TA"_s, m_version, 0, false, true, true);
    ASSERT_EQ(list.ModuleNumber, u"TA"_s);
    const int column = PartsColumn::FirstLayoutColumn;
    ASSERT_GE(list.RowCountOfList(), 2);
    list.Frame()->SortByColumn(column);
    list.Frame()->SortByColumn(column);
    // Despite its name this holds the column's place among the sort keys, not whether it sorts
    // downwards. The direction is covered by the first cell, which is compared below.
    const int direction = list.Frame()->Column(column).SortPosition;
    const QString first = list.Frame()->GetCellValue(column, 0);

    // An empty path stands for the root, TA, which the list already shows.
    list.ShowNavigationPath(TNavigationPath());
    EXPECT_EQ(list.ModuleNumber, u"TA"_s);
    EXPECT_EQ(list.Frame()->Column(column).SortPosition, direction);
    EXPECT_EQ(list.Frame()->GetCellValue(column, 0), first);
}

TEST_F(TreeImagePage, AssemblyHotspotJumpsOrIsRedirected)
{
    TFormTreeImageView &page = NewPage();
    page.ShowModule(u"TA"_s, m_version, 0, false, true, true);
    // With two sheets, counted from 0, sheet "1" exists and "7" does not; the cases below depend
    // on this.
    ASSERT_EQ(page.SheetCount(), 2);

    QStringList jumps;
    TFormStdStueckListe::SetModuleJump(
        [&jumps](const QString &module, const QString &version) {
            jumps.append(module + u"/"_s + version);
        });
    QStringList sheetLinks;
    TFormTreeImageView::SetModuleSheetLink(
        [&sheetLinks](const QString &module, const QString &version, const QString &sheet) {
            sheetLinks.append(module + u"/"_s + version + u"/"_s + sheet);
        });

    TGearLink link;
    link.Kind = u"G"_s;
    // The key's fields are separated by bars: the assembly, an empty field and the version. The
    // redirect handler further down receives the first one, "TB", as its key.
    link.Key = u"TB||"_s + m_version;
    TFormStdStueckListe &list = *page.PartsList();

    // no plug-in: the "E" jump for the key's assembly
    list.OnModuleLinkActivated(&list, &link);
    EXPECT_EQ(jumps, QStringList { u"TB/"_s + m_version });
    ASSERT_TRUE(list.OnModuleLinkActivated) << "the page's handler is kept";

    struct Case {
        QString Number;
        QString Sheet;
        int ExpectedSheet;
        QString ExpectedLink;
    };
    // The order matters: the first case moves the drawing to sheet 1, and the other two expect it
    // to be still there.
    const Case cases[] = {
        // to the assembly shown: only the sheet changes
        { u"TA"_s, u"1"_s, 1, QString() },
        // not a sheet of it: nothing changes
        { u"TA"_s, u"7"_s, 1, QString() },
        // to another assembly: the link command with the sheet
        { u"TC"_s, u"2"_s, 1, u"TC/"_s + m_version + u"/2"_s },
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.Number.toStdString() + " " + test.Sheet.toStdString());
        QStringList asked;
        // Returning true means the link is redirected, and the target goes back through the last
        // three reference arguments. The handler is set anew for each case because it captures
        // that case's values.
        page.PluginRedirectModuleLink = [&](const QString &rootNumber, const QString &,
                                            const QString &treeNumber, const QString &,
                                            const QString &key, const QString &,
                                            const TNavigationPath &, QString &number,
                                            QString &version, QString &sheet) {
            asked = { rootNumber, treeNumber, key };
            number = test.Number;
            version = m_version;
            sheet = test.Sheet;
            return true;
        };
        // Both logs are emptied, so the checks below see what this one case caused.
        sheetLinks.clear();
        jumps.clear();
        list.OnModuleLinkActivated(&list, &link);
        EXPECT_EQ(asked, (QStringList { u"TA"_s, u"TA"_s, u"TB"_s }));
        EXPECT_EQ(list.CurrentSheet(), test.ExpectedSheet);
        // Joining an empty list gives an empty string, so one comparison covers both the expected
        // link and the expected absence of one.
        EXPECT_EQ(sheetLinks.join(u','), test.ExpectedLink);
        // A redirected link must not take the default jump as well, not even when the sheet does
        // not exist.
        EXPECT_TRUE(jumps.isEmpty());
    }

    // links of other kinds are not the page's business
    link.Kind = u"N"_s;
    jumps.clear();
    page.ModuleLinkActivated(&link);
    EXPECT_TRUE(jumps.isEmpty());
}

TEST_F(TreeImagePage, FilterHidingTheShownAssemblyFallsBackToTheRoot)
{
    TFormTreeImageView &page = NewPage();
    // The filter is still off, so TF can be shown although its row in TA is marked "HIDE".
    page.ShowModule(u"TF"_s, m_version, 0, false, true, true);
    ASSERT_EQ(page.Tree()->SelectedModule(), u"TF"_s);

    // Changes the filter in the database alone; the page reacts when FilterChanged is called on
    // the list.
    m_assemblies.HideMarkedRows();
    QString shownText;
    // Registered before FilterChanged because the modal box holds that call until a button is
    // pressed.
    zubtest::WhenModalShown([&shownText](QWidget *dialog) {
        // The box may write its blanks as no-break references; they are turned into plain blanks
        // so that the two-word phrase below can be found.
        for (QLabel *label : dialog->findChildren<QLabel *>())
            shownText += label->text().replace(u"&#160;"_s, u" "_s);
        zubtest::PushButtons(dialog).value(0)->click();
    });
    page.PartsList()->FilterChanged(nullptr);
    EXPECT_TRUE(shownText.contains(u"Aktivierter Filter"_s)) << shownText.toStdString();
    EXPECT_EQ(page.Tree()->SelectedModule(), u"TA"_s);
    EXPECT_EQ(page.PartsList()->ModuleNumber, u"TA"_s);

    // a filter that leaves the assembly visible keeps it, without a box
    page.ShowModule(u"TC"_s, m_version, 0, false, true, true);
    page.PartsList()->FilterChanged(nullptr);
    EXPECT_EQ(page.Tree()->SelectedModule(), u"TC"_s);
    EXPECT_EQ(page.PartsList()->ModuleNumber, u"TC"_s);
}

TEST_F(TreeImagePage, LoadSettingsMapsTheConfigurationToTheSwitches)
{
    // The member pointer ties a configuration key to its switch, so the same table first writes
    // the values and later checks them. A new switch needs one more row and no further code.
    struct Row {
        QString Key;
        bool Value;
        bool TTreeImageSwitches::*Switch;
    };
    // each value the opposite of its default
    const Row rows[] = {
        { u"VIEWER\\MitTree"_s, false, &TTreeImageSwitches::TreeButton },
        { u"VIEWER\\ShowNavigationIcons"_s, false, &TTreeImageSwitches::NavigationButtons },
        { u"VIEWER\\MitHideHotSpots"_s, true, &TTreeImageSwitches::HideHotspots },
        { u"VIEWER\\ModuleNavigation"_s, true, &TTreeImageSwitches::ModuleNavigation },
        { u"VIEWER\\WithItemsOnImage"_s, true, &TTreeImageSwitches::ItemsOnImage },
        { u"VIEWER\\ItemsOnImageUser"_s, false, &TTreeImageSwitches::ItemsOnImageUser },
        { u"VIEWER\\MitStkSuche"_s, true, &TTreeImageSwitches::PartsListSearch },
        { u"VIEWER\\MitPreview"_s, true, &TTreeImageSwitches::Preview },
        { u"VIEWER\\WithImagesNextLevel"_s, true, &TTreeImageSwitches::ImagesNextLevel },
        { u"VIEWER\\WithNavigationIconsOnImage"_s, true, &TTreeImageSwitches::SheetTurnAreas },
        { u"VIEWER\\AlwaysShowZeichnung"_s, false, &TTreeImageSwitches::AlwaysShowDrawing },
        { u"VIEWER\\MultiSelection"_s, true, &TTreeImageSwitches::MultiSelection },
        { u"VIEWER\\ButtonSmall"_s, true, &TTreeImageSwitches::SmallButtons },
        { u"VIEWER\\NoInfoIcon"_s, true, &TTreeImageSwitches::NoInfoIcon },
        { u"VIEWER\\DokuBgButton"_s, true, &TTreeImageSwitches::DokuAsButton },
        { u"VIEWER\\MitDokuLink"_s, false, &TTreeImageSwitches::DokuLinks },
    };
    // Written before NewPage, which is what reads them.
    for (const Row &row : rows)
        config.WriteBool(row.Key, row.Value);
    config.WriteInteger(u"VIEWER\\PreviewSize"_s, 321);
    // the user's start value of "only items on the drawing"
    config.WriteBool(u"USER\\ShowItemsOnImage"_s, true);
    // This setting and the switch have opposite senses: true here makes ListBeside false below.
    m_settings.SetBoolean(UserSetting::StuecklisteUnten, true);
    // Far wider than a screen, so that the limit has to take effect.
    m_settings.SetInteger(UserSetting::PixelTree, 100000);

    TFormTreeImageView &page = NewPage();
    const TTreeImageSwitches &switches = page.Switches();
    for (const Row &row : rows)
        EXPECT_EQ(switches.*row.Switch, row.Value) << row.Key.toStdString();
    EXPECT_EQ(switches.PreviewSize, 321);
    // Comes from the USER key and is separate from ItemsOnImageUser, which the table has just set
    // to false.
    EXPECT_TRUE(switches.ItemsOnImageActive);
    EXPECT_FALSE(switches.ListBeside);
    // From here on the parts list and its frame are checked, since a switch read correctly by the
    // page still has to be handed on to them.
    EXPECT_FALSE(page.PartsList()->Frame()->ListBeside());
    EXPECT_TRUE(page.PartsList()->Frame()->IsMultiSelect());
    EXPECT_TRUE(page.PartsList()->SheetsOverviewAvailable);
    EXPECT_FALSE(page.PartsList()->AlwaysShowDrawing);

    // a stored tree width beyond the screen is cut to the screen's width
    QWidget host;
    // Embedding applies the stored tree width, so the limit can be read off right after it.
    page.EmbedInto(&host);
    const int screenWidth = page.screen()->geometry().width();
    EXPECT_EQ(page.TreeWidth(), screenWidth);
    // a width within the screen is taken as stored
    m_settings.SetInteger(UserSetting::PixelTree, 180);
    page.RestoreTreeWidth();
    EXPECT_EQ(page.TreeWidth(), 180);
    // The host is a local widget that is destroyed at the end of this test. The page leaves it
    // first, because TearDown still has to delete the page.
    page.EmbedInto(nullptr);
}

TEST_F(TreeImagePage, ListToolbarDrivesTheTreeAndTheAssemblyNavigation)
{
    config.WriteBool(u"VIEWER\\ModuleNavigation"_s, true);
    TFormTreeImageView &page = NewPage();
    TFormStdStueckListe &list = *page.PartsList();
    ASSERT_TRUE(page.Tree()->SelectModule(u"TB"_s, m_version, false, true));
    list.UpdateButtons();
    // Toolbar controls are found by name. The cast gives null when the control is missing or is no
    // tool button, which the assertion catches before the first use.
    auto *tree = qobject_cast<QToolButton *>(list.ToolbarControl(u"SpeedButtonShowTree"_s));
    ASSERT_NE(tree, nullptr);
    // isHidden tells whether the button itself was hidden, whatever the state of the widgets
    // around it.
    EXPECT_FALSE(tree->isHidden());
    EXPECT_TRUE(tree->isChecked());
    // The first click hides the tree pane and clears the switch, and the second brings the pane
    // back.
    tree->click();
    EXPECT_TRUE(page.PanelLeft()->isHidden());
    EXPECT_FALSE(page.Switches().TreeVisible);
    tree->click();
    EXPECT_FALSE(page.PanelLeft()->isHidden());

    // previous and next assembly follow the tree
    auto *back = qobject_cast<QToolButton *>(list.ToolbarControl(u"SpeedButtonModuleBack"_s));
    auto *forward
        = qobject_cast<QToolButton *>(list.ToolbarControl(u"SpeedButtonModuleForward"_s));
    EXPECT_FALSE(back->isHidden());
    // Compared with the tree's own answer, so the test does not fix which assembly comes before
    // TB.
    EXPECT_EQ(back->isEnabled(), page.Tree()->CanSelectPrevious(true));
    ASSERT_TRUE(forward->isEnabled());
    const QString before = page.Tree()->SelectedModule();
    // The next assembly is not named either: what counts is that the selection changes and that
    // the list follows it.
    forward->click();
    EXPECT_NE(page.Tree()->SelectedModule(), before);
    EXPECT_EQ(list.ModuleNumber, page.Tree()->SelectedModule());

    // the assembly's own entry comes from the tree
    QString module, version, lfdnr, sach, sver;
    // The click above has moved the selection, so TB is selected again before its entry is asked
    // for.
    ASSERT_TRUE(page.Tree()->SelectModule(u"TB"_s, m_version, false, true));
    ASSERT_TRUE(list.OnGetParentEntry);
    // Fills the references with the row that holds the selected assembly. For TB that is row 00010
    // of TA, so module names the parent and sach the assembly itself.
    ASSERT_TRUE(list.OnGetParentEntry(&list, module, version, lfdnr, sach, sver));
    EXPECT_EQ(module, u"TA"_s);
    EXPECT_EQ(lfdnr, u"00010"_s);
    EXPECT_EQ(sach, u"TB"_s);

    // the switch hides the tree button
    page.ShowTreeButton(false);
    list.UpdateButtons();
    EXPECT_TRUE(tree->isHidden());
}

TEST_F(TreeImagePage, NextLevelStripShowsTheSubAssembliesDrawingsAndOpensThem)
{
    AddSheets(u"TB"_s, 2);
    // TF gets a drawing of its own, so three sheets exist below TA. Its absence from the strip can
    // then come from the hidden row and not from a missing drawing.
    AddSheets(u"TF"_s, 1);
    m_assemblies.HideMarkedRows(); // hides TF's row, not its drawing
    config.WriteBool(u"VIEWER\\WithImagesNextLevel"_s, true);
    TFormTreeImageView &page = NewPage();
    TFormStdStueckListe &list = *page.PartsList();
    page.ShowModule(u"TA"_s, m_version, 0, false, true, true);
    QCoreApplication::sendPostedEvents();
    auto *button
        = qobject_cast<QToolButton *>(list.ToolbarControl(u"SpeedButtonDrawingsNextLevel"_s));
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->isHidden());
    button->click();
    ASSERT_TRUE(list.NextLevelShown());
    const TImageDataList &strip = list.NextLevelDrawings();
    ASSERT_EQ(strip.size(), size_t(2)) << "TB's two sheets; TF's row is filtered away";
    // Index 1 is the second sheet of TB, as names and positions count from 0. SourceEntry is the
    // running number of the row in TA that holds TB.
    EXPECT_EQ(strip[1]->Images, u"TB-DRW-1"_s);
    EXPECT_EQ(strip[1]->Position, 1);
    EXPECT_EQ(strip[1]->SourceEntry, u"00010"_s);
    EXPECT_EQ(list.Frame()->Preview()->GetTileCount(), 2);
    EXPECT_TRUE(list.PanelUeberschrift2()->isHidden());

    // a click selects the source row, a double click opens the sub-assembly at that sheet
    list.Frame()->OnPreviewClick(list.Frame()->Preview(), 1);
    EXPECT_EQ(list.Frame()->CurrentRowIndex(), list.FindRowByLfdNr(u"00010"_s));
    list.Frame()->OnPreviewDblClick(list.Frame()->Preview(), 1);
    // Opening the sub-assembly also ends the strip: the list shows TB at the sheet of the clicked
    // tile and the button is released.
    EXPECT_EQ(list.ModuleNumber, u"TB"_s);
    EXPECT_EQ(list.CurrentSheet(), 1);
    EXPECT_FALSE(list.NextLevelShown());
    EXPECT_FALSE(button->isChecked());
}

TEST_F(TreeImagePage, ColumnWidthsGoIntoTheLevelOnlyWhenTheUserAgrees)
{
    config.SetAuthoringMode(true);
    TFormTreeImageView &page = NewPage();
    TFormStdStueckListe &list = *page.PartsList();
    page.ShowModule(u"TA"_s, m_version, 0, false, true, true);
    const QString level = list.Layout().Name;
    ASSERT_FALSE(level.isEmpty());
    // Reads the descriptions from the configuration on each call, so it sees what was really
    // stored and not what the grid shows. It gives -1 when the level is missing or has no fields.
    const auto storedWidth = [&] {
        TStuecklistenDescription descriptions;
        config.GetStuecklistenDescription(descriptions);
        const TEbenenDaten *stored = descriptions.FindEbene(level);
        return stored && stored->Count() > 0 ? stored->GetFeld(0)->Width : -1;
    };
    QTableView *grid = list.Frame()->GridListe();
    const int before = storedWidth();
    // Picks 139 if 137 is already stored, so the number set differs from the one in the
    // configuration.
    grid->setColumnWidth(PartsColumn::FirstLayoutColumn, before == 137 ? 139 : 137);
    // Widths are stored for 96 dpi and scaled on the screen. At 192 dpi a column of 137 pixels is
    // stored as 68.5 rounded to 69. The lower bound of 0.1 keeps the division away from zero.
    const int wanted = qRound(grid->columnWidth(PartsColumn::FirstLayoutColumn)
        / std::max(0.1, grid->logicalDpiY() / 96.0));

    // "no" keeps the stored widths
    QString asked;
    zubtest::WhenModalShown([&asked](QWidget *dialog) {
        for (QLabel *label : dialog->findChildren<QLabel *>())
            asked += label->text();
        // The second button is "no" and the first, pressed further down, is "yes".
        zubtest::PushButtons(dialog).value(1)->click();
    });
    list.TransferColumnWidths();
    // The question has to name the level, so that the user knows which stored widths would be
    // replaced.
    EXPECT_TRUE(asked.contains(level)) << asked.toStdString();
    EXPECT_EQ(storedWidth(), before);

    zubtest::WhenModalShown(
        [](QWidget *dialog) { zubtest::PushButtons(dialog).value(0)->click(); });
    list.TransferColumnWidths();
    EXPECT_EQ(storedWidth(), wanted);
}

TEST_F(TreeImagePage, HeaderLinesArePlacedAndStyledByTheSettings)
{
    // Position 3 puts the first header line into the tree pane, as the parent check below shows,
    // and position 0 hides the second line.
    config.WriteAttributeInteger(u"VIEWER\\HeaderLines\\HeaderLine1"_s, u"Position"_s, 3);
    config.WriteAttributeInteger(u"VIEWER\\HeaderLines\\HeaderLine1"_s, u"Style"_s, 2);
    config.WriteAttributeInteger(u"VIEWER\\HeaderLines\\HeaderLine2"_s, u"Position"_s, 0);
    TFormTreeImageView &page = NewPage();
    TFormStdStueckListe &list = *page.PartsList();
    page.ShowModule(u"TA"_s, m_version, 0, false, true, true);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(list.PanelUeberschrift()->parentWidget(), page.PanelTreeView());
    EXPECT_TRUE(list.HeaderLabel()->isHidden()) << "style 2 shows the header control";
    auto *header = list.PanelUeberschrift()->findChild<QLabel *>(u"HeaderUeberschrift"_s);
    ASSERT_NE(header, nullptr);
    EXPECT_FALSE(header->isHidden());
    EXPECT_FALSE(header->text().trimmed().isEmpty());
    EXPECT_TRUE(list.PanelUeberschrift2()->isHidden()) << "position 0 hides the second line";
    list.UpdateButtons();
    EXPECT_TRUE(list.PanelUeberschrift2()->isHidden()) << "and it stays hidden";
}

TEST_F(TreeImagePage, LowTreePaneGivesEmbeddedRelatedInfoTheRest)
{
    // These pointers merely observe: the page owns the views through the unique_ptr the factory
    // returns, so they must not be used once the page has dropped its views.
    std::vector<FakeRelatedInfo *> views;
    SetRelatedInfoEmbedFactory([&views](TZubForm *, TRelatedInfoPlace place, int,
                                   QWidget *parent) -> std::unique_ptr<IZubRelatedInfoEmbed> {
        // Declining all other places with null is what leaves RelatedInfoRight empty below.
        if (place != TRelatedInfoPlace::TreeView)
            return nullptr;
        auto view = std::make_unique<FakeRelatedInfo>(parent);
        // The raw pointer has to be taken before the view is returned, since ownership passes to
        // the caller then.
        views.push_back(view.get());
        return view;
    });
    TFormTreeImageView &page = NewPage(true, true);
    ASSERT_NE(page.RelatedInfoTree(), nullptr);
    EXPECT_EQ(page.RelatedInfoRight(), nullptr);
    ASSERT_TRUE(page.PanelRelatedInfo()->isVisible());

    // the tree's selection reaches the embedded view
    ASSERT_TRUE(page.Tree()->SelectModule(u"TB"_s, m_version, false, true));
    EXPECT_EQ(views.back()->Shown.KSach, u"TB"_s);

    // a row chosen in the list of TA is the subject, with the sub-assembly it stands for
    page.ShowModule(u"TA"_s, m_version, 0, false, true, true);
    if (QWidget *focus = QApplication::focusWidget())
        focus->clearFocus();
    // Clearing the selection first makes choosing row 0 a change, even if that row was already the
    // current one.
    page.PartsList()->Frame()->SelectRow(-1);
    page.PartsList()->Frame()->SelectRow(0);
    QCoreApplication::sendPostedEvents();
    const TRelInfoSubject &chosen = views.back()->Shown;
    EXPECT_EQ(chosen.KVari, u"TA"_s);
    EXPECT_EQ(chosen.KSach, u"TB"_s);
    EXPECT_EQ(chosen.KSver, m_version);
    // a part's row: the subject is its material
    const int partRow = page.PartsList()->FindRowByLfdNr(u"00040"_s);
    ASSERT_GE(partRow, 0);
    page.PartsList()->Frame()->SelectRow(partRow);
    QCoreApplication::sendPostedEvents();
    // Test parts are named from the assembly and the running number, here TA and 00040.
    EXPECT_EQ(views.back()->Shown.KMatnr, u"PART-TA00040"_s);
    EXPECT_EQ(views.back()->Shown.KMver, m_version);
    // The sub-assembly of the row chosen before must be gone, or the view would show a part
    // together with TB.
    EXPECT_TRUE(views.back()->Shown.KSach.isEmpty());

    for (const int height : { 250, 600 }) {
        SCOPED_TRACE(height);
        page.resize(900, height);
        QCoreApplication::sendPostedEvents();
        const int total = page.PanelLeft()->contentsRect().height();
        // Squeezes the tree pane to 60, and the assertion below confirms that it is under the
        // minimum before the page corrects it.
        page.SplitterLeft()->setSizes({ 60, total - 60 });
        ASSERT_LT(page.PanelTreeView()->height(), TFormTreeImageView::MinTreePaneHeight);
        QCoreApplication::sendPostedEvents(&page);
        page.AdjustRelatedInfoHeight();
        // The embedded view gets what the minimum tree height leaves over, but at least 100: if
        // just 40 were left, it would still get 100.
        const int expected = qMax(100, total - TFormTreeImageView::MinTreePaneHeight);
        EXPECT_EQ(page.SplitterLeft()->sizes().value(1), expected) << "pane " << total;
    }

    // taken out of its host, the page drops the embedded views
    page.EmbedInto(nullptr);
    EXPECT_EQ(page.RelatedInfoTree(), nullptr);
    EXPECT_FALSE(page.PanelRelatedInfo()->isVisible());
}

TEST_F(TreeImagePage, PickerWithTreeKeepsItsSizeAndReturnsTheShownAssembly)
{
    TZubRecords records;
    // Module and version go in as the assembly to open and come back as the one shown when the
    // picker is accepted.
    QString module = u"TB"_s;
    QString version = m_version;
    QSize seen;
    // The hook acts as the user: it runs with the picker on screen and has to close it by Reject
    // or Accept so that the call below can return.
    SetEntryPickerWithTreeShowHook([&seen](TFormSelectPartsListEntriesWithTree *picker) {
        seen = picker->size();
        // The picker opens at the assembly passed in, TB, and not at the root TA.
        EXPECT_EQ(picker->Page()->PartsList()->ModuleNumber, u"TB"_s);
        EXPECT_EQ(picker->Page()->Tree()->SelectedModule(), u"TB"_s);
        // Resized before a cancel on purpose: the size has to be remembered even when the choice
        // is dropped, which the second picker's size proves.
        picker->resize(640, 480);
        picker->Reject();
    });
    EXPECT_FALSE(SelectPartsListEntriesWithTree(&m_host, u"Wahl"_s, u"Titel"_s, records,
        TZubRecords(), module, version, false, m_version, u"TA"_s));
    EXPECT_EQ(module, u"TB"_s) << "cancel leaves the module";
    EXPECT_EQ(records.Count(), 0);

    SetEntryPickerWithTreeShowHook([&seen, this](TFormSelectPartsListEntriesWithTree *picker) {
        seen = picker->size();
        ASSERT_TRUE(picker->Page()->Tree()->SelectModule(u"TC"_s, m_version, false, true));
        TFormZeichnungStueckliste &frame = *picker->Page()->PartsList()->Frame();
        ASSERT_GT(frame.RowCount(), 0);
        // One row of TC is chosen, so exactly one record is expected, and its K_VARI names TC as
        // the assembly it belongs to.
        frame.SelectRow(0);
        picker->Accept();
    });
    EXPECT_TRUE(SelectPartsListEntriesWithTree(&m_host, u"Wahl"_s, u"Titel"_s, records,
        TZubRecords(), module, version, false, m_version, u"TA"_s));
    EXPECT_EQ(seen, QSize(640, 480));
    // Accepting hands back the assembly selected in the picker's tree, TC, in place of the TB
    // passed in.
    EXPECT_EQ(module, u"TC"_s);
    EXPECT_EQ(version, m_version);
    ASSERT_EQ(records.Count(), 1);
    EXPECT_EQ(records.GetRecord(0)->Value(u"K_VARI"_s), u"TC"_s);
}

} // namespace
