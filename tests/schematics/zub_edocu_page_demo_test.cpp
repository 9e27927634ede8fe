// The schematics page on the demo catalogue: a structure node above two
// schematics, each with two sheets, equipment hotspots, a page link from
// sheet 1 to sheet 2 and an item (-K1) drawn on both sheets.

#include "catalogue/zub_dbs_exe.h"
#include "config/zub_config.h"
#include "database/zub_dbs_drivers.h"
#include "java_test_util.h"
#include "print/print_test_output_ui.h"
#include "schematics/widgets/zub_edocu_content_tree.h"
#include "schematics/widgets/zub_edocu_item_panel.h"
#include "schematics/widgets/zub_edocu_print_run.h"
#include "schematics/widgets/zub_edocu_schematics_tree.h"
#include "schematics/widgets/zub_edocu_tree_image_view.h"
#include "schematics/zub_edocu_print.h"
#include "schematics_h2_fixture.h"
#include "support/zub_test_files.h"
#include "support/zub_test_support.h"
#include "controls/zub_tool_bar.h"
#include "ui/zub_translate.h"
#include "viewers/widgets/zub_base_image_viewer.h"
#include "viewers/widgets/zub_img_viewer.h"
#include "schematics_demo_fixture.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QMenu>
#include <QTabWidget>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <climits>

using namespace Qt::StringLiterals;

namespace
{

// The second argument is the full length, so 12.5 percent of 1000 gives 125 pixels. The sign
// survives the conversion here; dropping it is left to the page link's own handling.
TEST(EDocuPercent, CommaOrPointAndAnythingElseGivesZero)
{
    // At length 1000 the value 0.05 comes to exactly half a pixel, which pins the rounding in both
    // directions. A percent sign, a leading blank, an exponent or a second point voids the whole
    // text instead of yielding the number read so far.
    const struct {
        const char16_t *text;
        int pixels;
    } cases[] = {
        { u"12,5", 125 },
        { u"12.5", 125 },
        { u"+12.5", 125 },
        { u"-20", -200 },
        { u"0.05", 1 },
        { u"-0.05", -1 }, // halves away from zero
        { u"12 %", 0 },
        { u"12%", 0 },
        { u" 12", 0 },
        { u"", 0 },
        { u"1.2.3", 0 },
        { u"1e2", 0 },
        { u"--", 0 },
    };
    for (const auto &c : cases) {
        const QString text = QString::fromUtf16(c.text);
        EXPECT_EQ(EDocuPercentToPixels(text, 1000), c.pixels) << text.toStdString();
    }
}

class TDemoHost : public TZubForm
{
};

// Puts a real page into a host window on the demo database. The helpers open the first schematic,
// look at its hotspots and item tree, and change hotspot rows in the test's own catalogue copy.
class DemoSchematicsPage : public schematicstest::DemoCatalogueTest
{
protected:
    void SetUp() override
    {
        // A failed ASSERT in the base SetUp leaves just that function, so the failure is checked
        // here before a page is built on a catalogue that did not open. The page pointer then
        // stays null, which TearDown can delete without effect.
        DemoCatalogueTest::SetUp();
        if (HasFatalFailure())
            return;
        // The page is constructed with nothing but the host, so config and dbs are handed to the
        // host first.
        host.SetConfig(&config);
        host.SetDbs(&dbs);
        host.resize(700, 500);
        page = new TFormEDocuTreeImageView(&host);
        page->EmbedInto(&host);
        host.show();
    }

    void TearDown() override
    {
        // Both hooks outlive a test, and the functions set in them capture the fixture or locals
        // of the test body; left in place they would refer to objects that are gone. The page is
        // deleted before the base TearDown, while host, config and dbs still exist.
        SetEDocuPickerRunner({});
        SetEngineOutputUi(nullptr);
        delete page;
        DemoCatalogueTest::TearDown();
    }

    // The page on the first demo schematic's structure entry, activated.
    void OpenFirst()
    {
        // The start position alone loads no schematic while the page is inactive; activation does
        // the pending work. Tests that need a sheet rely on both calls in this order.
        page->SetStartPosition(u"EDOCU"_s, u"1"_s, u"1"_s);
        page->SetActive(true);
    }

    TGearLink *Link(const QString &key) const { return page->Gear()->FindLink(key); }

    QString CurrentItemId() const
    {
        QTreeWidgetItem *node = page->ItemPanel()->Tree->currentItem();
        return node != nullptr ? TFormEDocuItemPanel::RecordOf(node)->ItemId : QString();
    }

    // Reads the whole row, replaces one field and writes it back under the same four keys. A
    // schematic must already be open, because its name supplies the first key. An ASSERT that
    // fails here ends the helper, not the calling test.
    void SetHotspot(
        const QString &sheet, const QString &id, const QString &field, const QString &value)
    {
        const QStringList keys { u"EH_SCHEMA"_s, u"EH_SCHEMAVER"_s, u"EH_SHEET"_s, u"EH_ID"_s };
        const QStringList values { page->GetSchematic().Schema(), u"1"_s, sheet, id };
        TZubRecord row;
        ASSERT_TRUE(dbs.ReadRecord(row, u"EHOTSPOT"_s, values, keys));
        row.SetValue(field, value);
        QStringList errors;
        dbs.UpdateRecord(u"EHOTSPOT"_s, keys, &errors, row, values);
        ASSERT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
    }

    TDemoHost host;
    TFormEDocuTreeImageView *page = nullptr;
};

// Whether the content tree and the item panel show a schematic's content, or
// say that there is none and take no input.
bool ContentShown(const TFormEDocuTreeImageView &page)
{
    // The three widgets have to agree: tree and item box enabled with the notice hidden, or the
    // reverse. A mismatch is reported as a failure while the state of the tree is still returned
    // to the caller.
    const bool tree = page.ContentTree()->TreeView->isEnabled();
    const bool items = page.ItemPanel()->ComboBoxItems->isEnabled();
    const bool notFound = !page.ContentTree()->PanelNotFound->isHidden();
    EXPECT_EQ(tree, items);
    EXPECT_EQ(tree, !notFound);
    return tree;
}

TEST_F(DemoSchematicsPage, OneSchematicOpensOnActivation_TwoAskForAChoice)
{
    // An empty start position stands for the root, below which both demo schematics lie, so there
    // is no single one to open. EDOCU/1 with the running number 1 further down names exactly one.
    page->SetStartPosition(QString(), QString(), QString());
    EXPECT_EQ(page->LoadedNodes().size(), 2u);
    page->SetActive(true);
    EXPECT_FALSE(page->HasSchematic());
    EXPECT_EQ(page->ComboSelect->text(), TranslateW(u"!!Bitte wählen Sie..."_s));
    EXPECT_TRUE(page->ComboSelect->font().italic());
    EXPECT_FALSE(page->btnPrint->isEnabled());
    EXPECT_FALSE(ContentShown(*page));
    // the prompt follows a language switch (its field is an edit the
    // translation of the window's texts leaves alone)
    SetTextHook([](const QString &source, quint8 option) {
        // Just the prompt gets a new text; other sources go through the standard translation, so
        // the rest of the page keeps its texts.
        return source == u"!!Bitte wählen Sie..."_s ? u"Please choose..."_s
                                                     : StandardTextTranslation(source, option);
    });
    // The field has to be refreshed while the hook is still set. Removing the hook afterwards does
    // not touch the text already written, which is what the check reads.
    page->LanguageChanged();
    SetTextHook({});
    EXPECT_EQ(page->ComboSelect->text(), u"Please choose..."_s);

    // Deactivated first so that the new start position stays pending; this separates choosing a
    // position from loading its schematic.
    page->SetActive(false);
    page->SetStartPosition(u"EDOCU"_s, u"1"_s, u"1"_s);
    EXPECT_TRUE(page->HasPendingWork());
    EXPECT_FALSE(page->HasSchematic()) << "nothing opens before the page is shown";
    page->SetActive(true);
    EXPECT_FALSE(page->HasPendingWork());
    ASSERT_TRUE(page->HasSchematic());
    EXPECT_FALSE(page->ComboSelect->font().italic());
    EXPECT_EQ(page->Sheet(), u"1"_s);
    EXPECT_TRUE(page->HasSheet());
    EXPECT_FALSE(page->btnPrevious->isEnabled());
    EXPECT_TRUE(page->btnNext->isEnabled());
    EXPECT_TRUE(page->btnPrint->isEnabled());
    EXPECT_TRUE(ContentShown(*page));
}

TEST_F(DemoSchematicsPage, SchematicChosenInThePicker_IsShownWithItsTitle)
{
    // two schematics below the root: the page asks for a choice
    page->SetStartPosition(QString(), QString(), QString());
    page->SetActive(true);
    ASSERT_FALSE(page->HasSchematic());
    // the picker chooses the first schematic that is not the one shown
    QString chosen;
    // Stands in for the user in the dialog: returning true accepts the current tree item, false
    // gives up. Skipping the schematic already shown makes a second click on the button pick the
    // other one.
    SetEDocuPickerRunner([this, &chosen](TFormEDocuDlgSelectSchematic &dialog) {
        QTreeWidget *tree = dialog.Tree()->Tree();
        QList<QTreeWidgetItem *> open;
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            open.append(tree->topLevelItem(i));
        // Walks the tree level by level, taking nodes from the front and appending their children
        // at the end. A node has to be current before the dialog can tell which schematic it
        // stands for.
        while (!open.isEmpty()) {
            QTreeWidgetItem *item = open.takeFirst();
            tree->setCurrentItem(item);
            QString schema, caption, version;
            if (dialog.Tree()->GetSelectedSchematic(schema, caption, version)
                && schema != page->SchemaEntry()) {
                chosen = schema;
                return true;
            }
            // Children are filled in on demand, so they are loaded before childCount is asked;
            // otherwise an unopened branch would look empty and its schematics would be missed.
            dialog.Tree()->LoadChildren(item);
            for (int c = 0; c < item->childCount(); ++c)
                open.append(item->child(c));
        }
        return false;
    });
    QStringList titles;
    QStringList schemas;
    for (int choice = 0; choice < 2; ++choice) {
        SCOPED_TRACE(choice);
        // Cleared in each round, so that a picker that did not run or found nothing is noticed
        // instead of the name from the round before being accepted.
        chosen.clear();
        page->ComboSelectButton->click();
        ASSERT_FALSE(chosen.isEmpty()) << "the picker offers no other schematic";
        EXPECT_EQ(page->SchemaEntry(), chosen);
        ASSERT_TRUE(page->HasSchematic());
        EXPECT_TRUE(page->HasSheet());
        EXPECT_FALSE(page->ComboSelect->font().italic());
        EXPECT_TRUE(ContentShown(*page));
        titles.append(page->ComboSelect->text());
        schemas.append(page->GetSchematic().Schema());
    }
    EXPECT_NE(titles.at(0), TranslateW(u"!!Bitte wählen Sie..."_s));
    EXPECT_NE(titles.at(1), titles.at(0));
    EXPECT_NE(schemas.at(1), schemas.at(0));
}

TEST_F(DemoSchematicsPage, SheetStepsOfTheViewerAndTheButtons)
{
    OpenFirst();
    // The steps build on each other, starting at sheet 1 of 2. A step past either end stops at the
    // last or first sheet, and a step of 0 stays put. The extreme counts also show that adding
    // them to the current position must not overflow.
    const struct {
        int count;
        const char16_t *sheet;
    } steps[] = {
        { INT_MAX, u"2" },
        { INT_MIN + 2, u"1" },
        { 5, u"2" },
        { 0, u"2" },
        { -1, u"1" },
    };
    for (const auto &step : steps) {
        page->StepSheet(step.count);
        EXPECT_EQ(page->Sheet(), QString::fromUtf16(step.sheet)) << step.count;
    }
    page->btnNext->click();
    EXPECT_EQ(page->Sheet(), u"2"_s);
    EXPECT_TRUE(page->btnPrevious->isEnabled());
    EXPECT_FALSE(page->btnNext->isEnabled());
    page->btnPrevious->click();
    EXPECT_EQ(page->Sheet(), u"1"_s);
}

TEST_F(DemoSchematicsPage, HotspotsInPercentOfTheSheetWithHintsAndKinds)
{
    OpenFirst();
    ASSERT_EQ(page->Gear()->GetImageWidth(), 1200);
    ASSERT_EQ(page->Gear()->GetImageHeight(), 850);
    // -Q1 is drawn at (120, 170) with 200 × 90 pixels; stored as "10.00" etc.
    TGearLink *q1 = Link(u"H1-Q1"_s);
    ASSERT_NE(q1, nullptr);
    // QRect takes both corner points as inside the rectangle, so 200 pixels from 120 end at 319
    // and 90 pixels from 170 end at 259. The left edge of 10.00 percent of 1200 gives the 120.
    EXPECT_EQ(QRect(QPoint(q1->Left, q1->Top), QPoint(q1->Right, q1->Bottom)),
        QRect(QPoint(120, 170), QPoint(319, 259)));
    // ExtInfo carries item type and id separated by a tab. For the page link it is empty, so code
    // that splits it must cope with a hotspot that belongs to no item.
    EXPECT_EQ(q1->ExtInfo, u"B\tQ1"_s);
    EXPECT_EQ(page->GetHotspotHint(*q1), u"-Q1\r\nHauptschalter"_s);
    TGearLink *pageLink = Link(u"H1-PAGE2"_s);
    ASSERT_NE(pageLink, nullptr);
    EXPECT_TRUE(pageLink->ExtInfo.isEmpty());
    EXPECT_EQ(page->GetHotspotHint(*pageLink), u"Antrieb\r\nWeiter auf Blatt 2"_s);
}

TEST_F(DemoSchematicsPage, BelowVersion55LinkTypesAndDescriptionsAreNotRead)
{
    // Lowered before the page opens, so that the sheet and its hotspots are loaded under the old
    // version. Without a link type the page link is treated like an equipment hotspot: the click
    // marks it and the sheet stays.
    config.SetDatabaseVersion(5.4);
    OpenFirst();
    TGearLink *pageLink = Link(u"H1-PAGE2"_s);
    ASSERT_NE(pageLink, nullptr);
    EXPECT_EQ(page->GetHotspotHint(*pageLink), QString()) << "no item, no description";
    page->HotspotClick(u"H1-PAGE2"_s);
    EXPECT_EQ(page->Sheet(), u"1"_s) << "an equipment hotspot does not turn the page";
    EXPECT_EQ(page->MarkedKeys(), QStringList { u"H1-PAGE2"_s });
}

TEST_F(DemoSchematicsPage, PageLinkOpensTheSheetWithItsZoomAndScroll)
{
    OpenFirst();
    // A zoom of 50 lies below the lower limit, so the target sheet opens at 100.
    SetHotspot(u"1"_s, u"H1-PAGE2"_s, u"EH_DESTZOOM"_s, u"50"_s);
    SetHotspot(u"1"_s, u"H1-PAGE2"_s, u"EH_DESTLEFT"_s, u"-20"_s);
    SetHotspot(u"1"_s, u"H1-PAGE2"_s, u"EH_DESTTOP"_s, u"0"_s);
    QCoreApplication::processEvents(); // the page is laid out before the user clicks
    page->HotspotClick(u"H1-PAGE2"_s);
    EXPECT_EQ(page->Sheet(), u"2"_s);
    EXPECT_EQ(page->SheetTitle(), u"=A1/2"_s);
    EXPECT_EQ(page->Gear()->GetZoom(), 100) << "never below 100 %";

    // zoomed in far enough to scroll: the point at 20 % of the width and the
    // top edge comes to the view's top left corner
    page->ContentTree()->FirstSheet();
    // The row is changed after sheet 1 is showing again, and the click still arrives at 400
    // percent: the target view is taken from the database at the click, not from what was loaded
    // with the sheet.
    SetHotspot(u"1"_s, u"H1-PAGE2"_s, u"EH_DESTZOOM"_s, u"400"_s);
    page->HotspotClick(u"H1-PAGE2"_s);
    EXPECT_EQ(page->Gear()->GetZoom(), 400);
    EXPECT_NEAR(page->Gear()->ClientToImageX(0), 240, 1) << "20 % of 1200, the sign dropped";
    EXPECT_NEAR(page->Gear()->ClientToImageY(0), 0, 1);

    // Moves away from the position the link left behind and notes it. Were left and top applied
    // without a zoom, 10 percent of 1200 would put the left edge at 120 instead of near 100.
    page->Gear()->ScrollToImagePos(100, 50);
    const int x = page->Gear()->ClientToImageX(0);
    const int y = page->Gear()->ClientToImageY(0);
    page->ApplyPageLinkView(QString(), u"10"_s, u"-30"_s);
    EXPECT_EQ(page->Gear()->GetZoom(), 400) << "an empty zoom changes nothing";
    EXPECT_EQ(page->Gear()->ClientToImageX(0), x);
    EXPECT_EQ(page->Gear()->ClientToImageY(0), y);
}

TEST_F(DemoSchematicsPage, ItemsJumpToTheirSheetConnectionsOnlyMark)
{
    // Item type and id are enough for ShowLocation; the first two arguments stay empty and the
    // page finds the sheet itself. Passing true after the id makes it a connection, which keeps
    // the current sheet as long as the item has a location there.
    OpenFirst();
    // -M1 lives on sheet 2 only
    page->ShowLocation(QString(), QString(), u"B"_s, u"M1"_s, false, false);
    EXPECT_EQ(page->Sheet(), u"2"_s);
    EXPECT_EQ(page->MarkedKeys(), QStringList { u"H2-M1"_s });
    EXPECT_EQ(CurrentItemId(), u"M1"_s);

    // -K1 has a location on this sheet too: a connection to it only marks
    page->ShowLocation(QString(), QString(), u"B"_s, u"K1"_s, true, false);
    EXPECT_EQ(page->Sheet(), u"2"_s);
    EXPECT_EQ(page->MarkedKeys(), QStringList { u"H2-K1"_s });
    // a connection to an item without a location here jumps
    page->ShowLocation(QString(), QString(), u"B"_s, u"F1"_s, true, false);
    EXPECT_EQ(page->Sheet(), u"1"_s);
    EXPECT_EQ(page->MarkedKeys(), QStringList { u"H1-F1"_s });
}

TEST_F(DemoSchematicsPage, ContextMenuListsOtherLocationsAndConnections)
{
    OpenFirst();
    page->PreparePopupMenu(u"H1-K1"_s);
    // The state is asked of menuAction, since that tells whether the submenu is offered as an
    // entry; the QMenu's own visibility would tell whether it is popped up at the moment.
    ASSERT_TRUE(page->menuItemLocations->menuAction()->isVisible());
    const QList<QAction *> locations = page->menuItemLocations->actions();
    ASSERT_EQ(locations.size(), 1) << "the clicked location is left out";
    EXPECT_EQ(locations.at(0)->text(), u"=A1/2"_s);
    ASSERT_TRUE(page->menuItemConnections->menuAction()->isVisible());
    QStringList connections;
    for (QAction *action : page->menuItemConnections->actions())
        connections.append(action->text());
    EXPECT_EQ(connections, QStringList { u"-M1"_s });

    // Triggering the entry does the same as a jump to the item's other location: sheet 2 opens and
    // the hotspot of -K1 there is marked.
    locations.at(0)->trigger();
    EXPECT_EQ(page->Sheet(), u"2"_s);
    EXPECT_EQ(page->MarkedKeys(), QStringList { u"H2-K1"_s });

    // Connections are listed from one side: -K1 offers -M1, but -M1 offers nothing back. Preparing
    // the menu again must also hide entries left from the previous hotspot.
    page->PreparePopupMenu(u"H2-M1"_s);
    EXPECT_FALSE(page->menuItemLocations->menuAction()->isVisible()) << "-M1 has no ELINKS";
    EXPECT_FALSE(page->menuItemConnections->menuAction()->isVisible());
    page->PreparePopupMenu(QString());
    EXPECT_FALSE(page->menuItemLocations->menuAction()->isVisible());
}

TEST_F(DemoSchematicsPage, HistoryIgnoresZoomAndScrollAndRestoresTheSheet)
{
    OpenFirst();
    page->SelectHotspot(u"H1-Q1"_s, false, false, true);
    THistoryObject first;
    page->GetHistoryState(first);
    EXPECT_TRUE(first.Recorded);
    // Zoom and scroll do not make a new history step, yet the state taken afterwards still carries
    // them. That is why restoring it below brings back zoom 200 as well as the sheet and the mark.
    page->Viewer()->SetZoom(200);
    page->Gear()->ScrollToImagePos(300, 200);
    THistoryObject zoomed;
    page->GetHistoryState(zoomed);
    EXPECT_TRUE(page->IsSameHistoryState(first, zoomed));

    page->ContentTree()->NextSheet();
    THistoryObject second;
    page->GetHistoryState(second);
    EXPECT_FALSE(page->IsSameHistoryState(first, second));
    // A state that was not recorded differs from a recorded one, so an empty history object does
    // not swallow the first real step.
    THistoryObject empty;
    EXPECT_FALSE(page->IsSameHistoryState(first, empty));

    page->RestoreHistoryState(zoomed);
    EXPECT_EQ(page->Sheet(), u"1"_s);
    EXPECT_EQ(page->MarkedKeys(), QStringList { u"H1-Q1"_s });
    EXPECT_EQ(page->Viewer()->GetZoom(), 200);
}

TEST_F(DemoSchematicsPage, LinkCommandsSelectEntryAndItem)
{
    page->SetStartPosition(QString(), QString(), QString());
    page->SetActive(true);
    const TEDocuStructLoadedNodes &nodes = page->LoadedNodes();
    ASSERT_EQ(nodes.size(), 2u);
    // Both names are kept as strings of their own because nodes is a reference into the page,
    // which goes on to switch schematics.
    const QString firstSchema = nodes[0]->Schema;
    const QString secondSchema = nodes[1]->Schema;
    ASSERT_NE(firstSchema, secondSchema);

    EXPECT_TRUE(page->HasStructEntry(u"0"_s, QString())) << "the page's own position";
    EXPECT_TRUE(page->HasStructEntry(u"EDOCU"_s, u"1"_s));
    EXPECT_FALSE(page->HasStructEntry(u"OTHER"_s, u"1"_s));
    // Key and version EDOCU/1 fit both entries; the later one wins, hence running number 2 and the
    // second schematic.
    page->GoToStructEntry(u"EDOCU"_s, u"1"_s);
    EXPECT_EQ(page->GetSchematic().Schema(), secondSchema) << "the last matching entry";
    EXPECT_EQ(page->ShownPosition().EntryLfdNr(), u"2"_s);

    EXPECT_TRUE(page->HoldsSchematic(firstSchema, u"1"_s));
    EXPECT_FALSE(page->HoldsSchematic(firstSchema, u"2"_s));
    // Names a schematic other than the loaded one, so the page has to switch to it before it can
    // look for the item, mark it and select it in the panel.
    page->GoToItem(firstSchema, u"1"_s, u"B"_s, u"M1"_s);
    EXPECT_EQ(page->GetSchematic().Schema(), firstSchema);
    EXPECT_EQ(page->Sheet(), u"2"_s);
    EXPECT_EQ(page->MarkedKeys(), QStringList { u"H2-M1"_s });
    EXPECT_EQ(CurrentItemId(), u"M1"_s);

    // the main window's order: the schematic first, then its item
    page->ShowSchematic(secondSchema, u"1"_s);
    page->ShowItem(u"B"_s, u"Q1"_s);
    EXPECT_EQ(page->GetSchematic().Schema(), secondSchema);
    EXPECT_EQ(page->Sheet(), u"1"_s);
    EXPECT_EQ(page->MarkedKeys(), QStringList { u"H1-Q1"_s });

    // a part: the first of its items with a location in the loaded schematic
    page->GoToPart(firstSchema, u"1"_s, u"P-K1"_s, u"1"_s);
    EXPECT_EQ(page->GetSchematic().Schema(), firstSchema);
    EXPECT_EQ(page->Sheet(), u"1"_s);
    EXPECT_EQ(page->MarkedKeys(), QStringList { u"H1-K1"_s });
    EXPECT_EQ(page->ItemPanel()->PageControlDetailInfo->currentWidget(),
        page->ItemPanel()->TabSheetParts);
}

TEST_F(DemoSchematicsPage, FilterHidingTheShownEntryReturnsToTheStart)
{
    OpenFirst();
    ASSERT_TRUE(page->HasSchematic());
    QStringList messages;
    page->OnInformation = [&](const QString &text) { messages.append(text); };
    // Run once with no filter set as a control: the reaction further down then comes from the
    // hidden entry and not from the call itself.
    page->FilterChanged(nullptr);
    EXPECT_TRUE(messages.isEmpty()) << "a filter that keeps the entry changes nothing visible";
    EXPECT_TRUE(page->HasSchematic());

    const QStringList keys { u"ES_KEY"_s, u"ES_KEYVER"_s, u"ES_LFDNR"_s };
    const QStringList values { u"EDOCU"_s, u"1"_s, u"1"_s };
    TZubRecord row;
    ASSERT_TRUE(dbs.ReadRecord(row, u"ESTRUCT"_s, values, keys));
    // The shown entry is marked first and the filter switched on afterwards; the page learns of it
    // with the next FilterChanged.
    row.SetValue(u"ES_TITLE"_s, u"HIDE"_s);
    QStringList errors;
    dbs.UpdateRecord(u"ESTRUCT"_s, keys, &errors, row, values);
    ASSERT_TRUE(errors.isEmpty());
    schematicstest::HideRowsMarked(dbs, u"ESTRUCT"_s, u"ES_TITLE"_s);
    page->FilterChanged(nullptr);
    EXPECT_EQ(messages,
        QStringList {
            TranslateW(u"!!Aktivierter Filter für angezeigten Schaltplan nicht gültig!"_s) });
    EXPECT_FALSE(page->HasSchematic());
    TEDocuPosition position;
    // The schematic is gone but the position still names entry 1 of EDOCU/1, so the place the user
    // was at is kept while the page asks for a choice again.
    page->GetCurrentPosition(position);
    EXPECT_EQ(position.EntryKey(), u"EDOCU"_s);
    EXPECT_EQ(position.EntryLfdNr(), u"1"_s);
    EXPECT_EQ(page->ComboSelect->text(), TranslateW(u"!!Bitte wählen Sie..."_s));
    EXPECT_FALSE(ContentShown(*page));
}

TEST_F(DemoSchematicsPage, PrintsTheShownSheetOrAllSheets)
{
    OpenFirst();
    // Starts at -1 so that a print that does not reach the preview cannot pass for a count.
    int pages = -1;
    // the user's preview stands in: it counts the pages shown
    SetEngineOutputUi(std::make_unique<zubtest::TPreviewStandIn>(
        [&](TQKVPEngine &engine) { pages = engine.PageCount(); }));
    EXPECT_TRUE(page->CanPrint(false));
    EXPECT_TRUE(page->CanPrint(true));
    page->Print(false);
    EXPECT_EQ(pages, 1);
    page->Print(true);
    EXPECT_EQ(pages, 2);
}

} // namespace
