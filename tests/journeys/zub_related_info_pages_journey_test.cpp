// The common-information page and the schematic items of a parts-list row:
// the row's context menu opens the related-information window at the
// common-information page, whose grid shows the row's fields and the part's
// custom properties and copies them; a row's schematic mark opens the
// schematic at once when the part has one schematic item, and otherwise the
// window at the schematic page, whose link opens the chosen item.

#include "zub_journey_helpers.h"

#include "app/widgets/zub_parts_list_page.h"
#include "config/zub_config.h"
#include "partslist/widgets/zub_std_stueckliste.h"
#include "partslist/widgets/zub_zeichnung_stueckliste.h"
#include "relatedinfo/widgets/zub_form_related_info.h"
#include "relatedinfo/zub_note_categories.h"
#include "schematics/widgets/zub_edocu_tree_image_view.h"
#include "schematics/zub_edocu_mechanik_links.h"
#include "ui/widgets/zub_string_grid.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTextDocumentFragment>

#include <set>

using namespace zubtest;
using namespace Qt::StringLiterals;

namespace
{

// Drives the program through its widgets with simulated mouse input and checks what a parts-list
// row leads to: a window with the row's data, or a schematic page. The helpers build on each
// other: CellCenter scrolls a cell into view and yields the point to click, Shows waits until the
// list has settled, OpenAssemblyWith uses both to walk down to a suitable assembly, and ClickIcon
// and OpenRelatedInfo act on one row. Each test starts the program first, as the helpers read the
// main window. Row numbers hold only while the list shows the same assembly, so a test picks its
// row after navigating.
class RelatedInfoPagesJourney : public TProgramTest
{
protected:
    TMainPartsListPage *CatalogPage() const { return FirstPartsListPage(*window); }

    TFormRelatedInfo *RelatedInfoWindow() const { return window->findChild<TFormRelatedInfo *>(); }

    // The scrolling must come before visualRect, whose coordinates are relative to the viewport: a
    // cell measured first would have moved by the time it is clicked. The result is meant for
    // events sent to the grid's viewport, not to the grid itself.
    static QPoint CellCenter(TFormStdStueckListe *list, int row, int column)
    {
        QTableView *grid = list->Frame()->GridListe();
        grid->scrollTo(grid->model()->index(row, column));
        return grid->visualRect(grid->model()->index(row, column)).center();
    }

    // Waits until the list shows the assembly with every row's icons.
    bool Shows(TFormStdStueckListe *list, const QString &assembly, const QString &version)
    {
        // The conditions are evaluated anew on every poll, because module, rows and icons can
        // change at different times. An empty list counts as not shown, so an assembly without
        // rows makes the wait fail. Waiting for the icons matters to ClickIcon, which reads a
        // row's icon list once and does not wait for it.
        return WaitUntil([&] {
            QString shown, shownVersion;
            if (!CatalogPage()->GetCurrentModule(shown, shownVersion) || shown != assembly
                || shownVersion != version || list->Frame()->RowCount() == 0)
                return false;
            for (int r = 0; r < list->Frame()->RowCount(); ++r) {
                if (list->Frame()->GetRow(r)->IconsPending)
                    return false;
            }
            return true;
        });
    }

    // Opens, from the catalogue page's root with double clicks on the
    // assembly rows on the way, the nearest assembly holding one of the
    // materials.
    bool OpenAssemblyWith(TFormStdStueckListe *list, const std::set<QString> &materials)
    {
        // A place still to be searched; Way holds the K_LFDNR values of the rows to double-click,
        // in order from the root. For example, if row 3 of the root leads to B and row 5 of B
        // leads to C, then C has the way {3, 5}.
        struct TPlace {
            QString Assembly, Version;
            QStringList Way;
        };
        TPlace root;
        if (!CatalogPage()->GetRootModule(root.Assembly, root.Version)
            || !Shows(list, root.Assembly, root.Version))
            return false;
        // A breadth-first search over the database alone, without touching the page. Taking places
        // from the front of the queue visits all assemblies one step away before those two steps
        // away, so the first hit needs the fewest double clicks.
        QList<TPlace> queue { root };
        std::set<QString> seen;
        while (!queue.isEmpty()) {
            const TPlace at = queue.takeFirst();
            // An assembly can be reached on several ways, or contain itself through others. Only
            // its first visit counts, which keeps the search finite and the way shortest; the tab
            // keeps assembly and version apart in the key.
            if (!seen.insert(at.Assembly + u'\t' + at.Version).second)
                continue;
            TZubRecords rows;
            window->Dbs()->ReadRecords(
                rows, u"KATALOG"_s, { at.Assembly, at.Version }, { u"K_VARI"_s, u"K_VER"_s });
            bool holds = false;
            for (int i = 0; i < rows.Count(); ++i) {
                const TZubRecord &row = *rows.GetRecord(i);
                const QString sach = row.ValueOrEmpty(u"K_SACH"_s);
                if (sach.isEmpty()) {
                    // A row without K_SACH is a part and is compared with the materials; a row
                    // with K_SACH leads to a further assembly and is queued instead, unless it
                    // names the assembly being read.
                    holds = holds || materials.count(row.ValueOrEmpty(u"K_MATNR"_s)) > 0;
                } else if (sach != at.Assembly) {
                    queue.append({ sach, row.ValueOrEmpty(u"K_SVER"_s),
                        at.Way + QStringList { row.Value(u"K_LFDNR"_s) } });
                }
            }
            if (!holds)
                continue;
            // The page still stands at the root here, so the way can be replayed from its first
            // entry. If the root itself holds a material the way is empty and nothing is clicked.
            for (const QString &entry : at.Way) {
                const int row = list->FindRowByLfdNr(entry);
                if (row < 0)
                    return false;
                // The target is read before the double click, since afterwards the same row number
                // belongs to the list of the opened assembly.
                const QString assembly = list->Frame()->GetRow(row)->Value(PartsColumn::KSach);
                const QString version = list->Frame()->GetRow(row)->Value(PartsColumn::KSver);
                const QPoint cell = CellCenter(list, row, PartsColumn::FirstLayoutColumn);
                QTableView *grid = list->Frame()->GridListe();
                QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell);
                QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell);
                if (!Shows(list, assembly, version))
                    return false;
            }
            return true;
        }
        return false;
    }

    // A left click on the row's icon of that name; false when the row has
    // none.
    bool ClickIcon(TFormStdStueckListe *list, int row, const QByteArray &icon)
    {
        QTableView *grid = list->Frame()->GridListe();
        // CellCenter is needed for its scrolling as well as for the height of the click; the
        // column's position is taken only afterwards, so it matches the scrolled view.
        const QPoint cell = CellCenter(list, row, PartsColumn::Icons);
        for (const TImagePosRec &each : list->Frame()->GetRow(row)->Icons) {
            if (each.Name != icon)
                continue;
            // The middle of the picture, counted from the column's left edge in the viewport: with
            // the column at 40, Position 18 and a picture 16 wide, x is 40 + 6 + 18 + 8 = 72.
            const QPoint at(grid->columnViewportPosition(PartsColumn::Icons) + 6 + each.Position
                    + each.Picture.width() / 2,
                cell.y());
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
            Settle();
            return true;
        }
        return false;
    }

    // The related-information window the row's context menu opens.
    TFormRelatedInfo *OpenRelatedInfo(TFormStdStueckListe *list, int row)
    {
        // The row is clicked first so that it is the current one when the menu is asked for.
        // Returns null if no menu opens, if the entry is missing or disabled, or if the window
        // does not become visible, so callers must check the result.
        QTableView *grid = list->Frame()->GridListe();
        const QPoint at = CellCenter(list, row, PartsColumn::FirstLayoutColumn);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
        Settle();
        QContextMenuEvent event(
            QContextMenuEvent::Mouse, at, grid->viewport()->mapToGlobal(at), Qt::NoModifier);
        QCoreApplication::sendEvent(grid->viewport(), &event);
        Settle();
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        QAction *entry = menu ? menu->findChild<QAction *>(u"MenuRelatedInfo"_s) : nullptr;
        if (entry == nullptr || !entry->isEnabled())
            return nullptr;
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(entry).center());
        TFormRelatedInfo *related = RelatedInfoWindow();
        if (related == nullptr || !WaitUntil([&] { return related->isVisible(); }))
            return nullptr;
        Settle();
        return related;
    }

    // The picture of a window of its own, build/journeys/<name>.png.
    static void SaveWindowPicture(QWidget *shown, const QString &name)
    {
        const QString pictures = QString::fromUtf8(ZUB_JOURNEY_PICTURES);
        // Saving an image does not create directories, so the path has to exist first. A failed
        // save is reported but does not end the test.
        QDir().mkpath(pictures);
        EXPECT_TRUE(shown->grab().toImage().save(pictures + u'/' + name + u".png"_s, "PNG"));
    }

    static QString PlainText(const QString &html)
    {
        // Cells hold markup, so texts are compared only after it is stripped; trimming lets a cell
        // with nothing but markup and blanks count as empty.
        return QTextDocumentFragment::fromHtml(html).toPlainText().trimmed();
    }

    // Clicks the action of the open popup menu; the popup it opens, if any.
    static QMenu *ClickMenuItem(QAction *action)
    {
        // The action must belong to the popup that is open now, because its geometry is asked of
        // that menu. For an action with a sub-menu the result is that sub-menu, which can be
        // passed on to a further call.
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (menu == nullptr)
            return nullptr;
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
        SettleEvents();
        // a sub-menu opens a moment after the click
        if (action->menu() != nullptr)
            WaitUntil([action] { return QApplication::activePopupWidget() == action->menu(); });
        return qobject_cast<QMenu *>(QApplication::activePopupWidget());
    }
};

} // namespace

TEST_F(RelatedInfoPagesJourney, CommonInformation_ShowsFieldsAndPropertiesAndCopiesThem)
{
    StartProgram();
    TMainPartsListPage *page = CatalogPage();
    ASSERT_NE(page, nullptr);
    TFormStdStueckListe *list = page->PartsList();
    ASSERT_TRUE(WaitUntil([&] { return list->Frame()->RowCount() > 0; }));
    // the first row of a part, as the user picks it
    int row = 0;
    // Rows that carry a KSach are passed over even if they name a material, since they lead to an
    // assembly. The bound is tested first, so GetRow is not called past the last row.
    while (row < list->Frame()->RowCount()
        && (list->Frame()->GetRow(row)->Value(PartsColumn::KMatnr).isEmpty()
            || !list->Frame()->GetRow(row)->Value(PartsColumn::KSach).isEmpty()))
        ++row;
    ASSERT_LT(row, list->Frame()->RowCount()) << "the first parts list shows no part";
    TFormRelatedInfo *related = OpenRelatedInfo(list, row);
    ASSERT_NE(related, nullptr) << "the row's menu opened no related-information window";

    // the common-information page is offered and chosen
    TFormRelatedInfo::TItemData *common
        = related->FindPageItem(u"DATABASE\\RelatedInfo\\Stueckliste\\CommonInfo"_s);
    ASSERT_NE(common, nullptr) << "the window offers no common-information page";
    ASSERT_TRUE(common->Button->isEnabled());
    QTest::mouseClick(common->Button, Qt::LeftButton);
    Settle();
    // Comparing the item pointers proves that the click chose this very page, not another one with
    // the same caption.
    ASSERT_EQ(related->CurrentItem(), common);
    auto *grid = related->findChild<TQKStringGrid *>(u"gridInfo"_s);
    ASSERT_NE(grid, nullptr);
    ASSERT_TRUE(grid->isVisible());

    // the part's fields, then its weight and origin under their titles
    TZubConfig &config = *window->GetConfig();
    // The expected titles come from the same configuration and in the database language, so the
    // check does not depend on fixed captions.
    const QString language = config.GetDataBaseSprache();
    TNoteCategoryList categories;
    categories.LoadFromConfig(
        config, u"DATABASE\\RelatedInfo\\Stueckliste\\CommonInfo\\CustomProperties"_s);
    ASSERT_EQ(categories.Count(), 2);
    QStringList captions;
    for (int r = 0; r < grid->GridModel()->rowCount(); ++r)
        captions.append(PlainText(grid->GridModel()->index(r, 0).data().toString()));
    // Two rows for the categories and at least one field before them; this also keeps the index
    // size - 2 used below from becoming negative.
    ASSERT_GE(captions.size(), 3) << captions.join(u", "_s).toStdString();
    // The categories are the last rows, in their configured order: with 7 rows, mid(5) yields rows
    // 5 and 6, and the weight is read from row 5.
    EXPECT_EQ(captions.mid(captions.size() - 2),
        (QStringList {
            categories.Items(0)->GetTitle(language), categories.Items(1)->GetTitle(language) }));
    const QString weight
        = PlainText(grid->GridModel()->index(captions.size() - 2, 1).data().toString());
    EXPECT_TRUE(weight.endsWith(u" g"_s)) << weight.toStdString();
    SaveWindowPicture(related, u"related_info_common"_s);

    // everything to the clipboard through the grid's menu
    QGuiApplication::clipboard()->clear();
    const QPoint at = grid->visualRect(grid->GridModel()->index(0, 1)).center();
    QTest::mousePress(grid->viewport(), Qt::RightButton, {}, at);
    QContextMenuEvent event(
        QContextMenuEvent::Mouse, at, grid->viewport()->mapToGlobal(at), Qt::NoModifier);
    QCoreApplication::sendEvent(grid->viewport(), &event);
    SettleEvents();
    auto *popup = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    ASSERT_NE(popup, nullptr) << "the grid has no menu";
    QAction *copy = popup->findChild<QAction *>(u"miCopy"_s);
    ASSERT_NE(copy, nullptr);
    ASSERT_TRUE(copy->isEnabled());
    QMenu *copyMenu = ClickMenuItem(copy);
    ASSERT_NE(copyMenu, nullptr) << "Kopieren opened no menu";
    QAction *all = copyMenu->findChild<QAction *>(u"miCopyAll"_s);
    ASSERT_NE(all, nullptr);
    ClickMenuItem(all);
    const QString copied = QGuiApplication::clipboard()->text();
    EXPECT_TRUE(copied.contains(categories.Items(0)->GetTitle(language) + u'\t' + weight))
        << copied.toStdString();
    // Every grid row ends in one line break, the last one included: 7 rows give 7 breaks. A
    // skipped or doubled row would change the count.
    EXPECT_EQ(copied.count(u"\r\n"_s), captions.size());

    QTest::mouseClick(related->CloseButton(), Qt::LeftButton);
    ASSERT_TRUE(WaitUntil([&] { return !related->isVisible(); }));
    EXPECT_TRUE(TProgramLog::Instance().LinesWith(u"no handler registered"_s).isEmpty());
}

TEST_F(RelatedInfoPagesJourney, SchematicMark_OneItemOpensTheSchematic_TwoOpenTheList)
{
    StartProgram();
    TMainPartsListPage *page = CatalogPage();
    ASSERT_NE(page, nullptr);
    TFormStdStueckListe *list = page->PartsList();
    TZubDbsBase &dbs = *window->Dbs();
    // the materials the schematics' parts stand for
    TZubRecords parts;
    // No key fields are given, so the whole table is read; the set then drops materials that
    // several parts share.
    dbs.ReadRecords(parts, u"EPARTS"_s, {}, {});
    std::set<QString> materials;
    for (int i = 0; i < parts.Count(); ++i)
        materials.insert(parts.GetRecord(i)->ValueOrEmpty(u"EP_LINKPARTNO"_s));
    ASSERT_TRUE(OpenAssemblyWith(list, materials)) << "no parts list shows a schematic part";

    // a row with a schematic mark whose part has exactly one item
    TNavigationPath path;
    // The link lookup below takes the way to the shown assembly along with the row's keys, so the
    // path is fetched after the navigation is done.
    list->GetNavigationPath(path);
    int row = -1;
    TEDocuFromMechanikLink item;
    for (int r = 0; r < list->Frame()->RowCount() && row < 0; ++r) {
        const TStueckRow &at = *list->Frame()->GetRow(r);
        TEDocuFromMechanikLinks links;
        GetFromMechanikLinks(dbs, links, path, at.Value(PartsColumn::KVari),
            at.Value(PartsColumn::KVer), at.Value(PartsColumn::KLfdnr), false,
            at.Value(PartsColumn::KMatnr), at.Value(PartsColumn::KMver));
        // Exactly one link is required, as the first half of the test expects the direct jump. The
        // link is copied because the list it comes from lives only for this pass of the loop.
        if (links.Count() == 1) {
            row = r;
            item = links.At(0);
        }
    }
    ASSERT_GE(row, 0) << "no row's part has a single schematic item";
    // Remembered to prove later, after leaving the page and coming back, that the row number still
    // means the same part.
    const QString material = list->Frame()->GetRow(row)->Value(PartsColumn::KMatnr);
    ASSERT_TRUE(ClickIcon(list, row, "ImgEDocu")) << "the row shows no schematic mark";
    auto *schematics = ShownPageOf<TFormEDocuTreeImageView>(*window);
    ASSERT_NE(schematics, nullptr) << "the mark opened no schematics page";
    EXPECT_FALSE(RelatedInfoWindow() && RelatedInfoWindow()->isVisible());
    ASSERT_TRUE(WaitUntil([&] { return schematics->HasSchematic() && schematics->HasSheet(); }));
    SavePicture(u"related_info_schematic_jump"_s);

    // a second item of the schematic uses the part too
    TZubRecords partLinks;
    dbs.ReadRecords(partLinks, u"EPARTLINK"_s,
        { item.Schema, item.SchemaVer, item.ItemType, item.ItemId },
        { u"EP_SCHEMA"_s, u"EP_SCHEMAVER"_s, u"EP_ITEMTYPE"_s, u"EP_ITEMID"_s });
    TZubRecords items;
    dbs.ReadRecords(
        items, u"EITEMS"_s, { item.Schema, item.SchemaVer }, { u"EI_SCHEMA"_s, u"EI_SCHEMAVER"_s });
    ASSERT_GE(partLinks.Count(), 1);
    ASSERT_GE(items.Count(), 2);
    TZubRecord second;
    // The copy keeps the part's reference and all other fields of the existing link; only the item
    // it points to is replaced.
    second.Assign(*partLinks.GetRecord(0));
    // The comparison serves as the index: if record 0 is the item already linked it yields 1,
    // otherwise 0. With items M1 and K1 and M1 linked, record 1 is taken; in the order K1, M1 it
    // is record 0. Index 1 is why at least two items are required above.
    const TZubRecord &other
        = *items.GetRecord(items.GetRecord(0)->ValueOrEmpty(u"EI_ITEMID"_s) == item.ItemId);
    second.SetValue(u"EP_ITEMTYPE"_s, other.ValueOrEmpty(u"EI_ITEMTYPE"_s));
    second.SetValue(u"EP_ITEMID"_s, other.ValueOrEmpty(u"EI_ITEMID"_s));
    // Inserted only after the first click on the mark, which needed a single item; from here on
    // the same mark finds two.
    dbs.InsertRecord(u"EPARTLINK"_s, second);

    // back to the parts list: the mark now opens the window at the schematic page
    ASSERT_EQ(OpenPageOfKind<TMainPartsListPage>(*window, u"K"_s), page);
    ASSERT_EQ(list->Frame()->GetRow(row)->Value(PartsColumn::KMatnr), material);
    ASSERT_TRUE(ClickIcon(list, row, "ImgEDocu"));
    TFormRelatedInfo *related = RelatedInfoWindow();
    ASSERT_TRUE(related && WaitUntil([&] { return related->isVisible(); }))
        << "the mark opened no related-information window";
    Settle();
    ASSERT_NE(related->CurrentItem(), nullptr);
    EXPECT_EQ(related->CurrentItem()->Button->text(), u"Schaltplan"_s);
    auto *links = related->findChild<QTableWidget *>(u"GridLinks"_s);
    ASSERT_NE(links, nullptr);
    ASSERT_TRUE(links->isVisible());
    ASSERT_EQ(links->rowCount(), 2);
    EXPECT_FALSE(PlainText(links->item(1, 4)->text()).isEmpty()) << "no plan title";
    SaveWindowPicture(related, u"related_info_schematic_list"_s);

    // the second row's link opens its item and closes the window
    ASSERT_TRUE(ClickAnchor(links, links->model()->index(1, 0), u"Index1"_s));
    Settle();
    ASSERT_TRUE(WaitUntil([&] { return !related->isVisible(); }));
    // The link shows the schematics page that the direct jump had opened before, not a second one.
    EXPECT_EQ(ShownPageOf<TFormEDocuTreeImageView>(*window), schematics);
    EXPECT_TRUE(TProgramLog::Instance().LinesWith(u"no handler registered"_s).isEmpty());
}
