// The schematics page of the demo catalogue's first machine: the user opens
// it with its tool button, chooses the sheet "Antrieb" in the content tree,
// clicks the drive motor's hotspot, and the item and parts panels show the
// motor; the details link of its part lists where the part sits in the
// machine's parts lists, and following that link shows the parts-list page
// with the part's row selected.

#include "zub_journey_helpers.h"

#include "schematics/widgets/zub_edocu_content_tree.h"
#include "schematics/widgets/zub_edocu_info_panel.h"
#include "schematics/widgets/zub_edocu_item_panel.h"
#include "schematics/widgets/zub_edocu_parts_panel.h"
#include "schematics/widgets/zub_edocu_tree_image_view.h"
#include "viewers/widgets/zub_img_viewer.h"

#include <QTableWidget>
#include <QTextDocumentFragment>
#include <QTreeWidget>

using namespace zubtest;
using namespace Qt::StringLiterals;

namespace
{

class SchematicsJourney : public TProgramTest
{
protected:
    // Clicks the node of the content tree whose text is given.
    static void ClickContentNode(TFormEDocuContentTreePanel &tree, const QString &text)
    {
        for (QTreeWidgetItem *node : tree.NodesInTreeOrder()) {
            if (TFormEDocuContentTreePanel::DisplayText(node) != text)
                continue;
            QTreeWidget *view = tree.TreeView;
            view->scrollToItem(node);
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                view->visualItemRect(node).center());
            Settle();
            return;
        }
        FAIL() << "the content tree has no node " << text.toStdString();
    }
};

} // namespace

TEST_F(SchematicsJourney, HotspotFillsThePanels_PartLinkOpensItsPartsListEntry)
{
    StartProgram();
    auto *page = OpenPageOfKind<TFormEDocuTreeImageView>(*window, u"E"_s);
    ASSERT_NE(page, nullptr) << "the schematics page is no schematics view";
    // the machine's page holds one schematic: it opens at its first sheet
    ASSERT_TRUE(WaitUntil([&] { return page->HasSchematic() && page->HasSheet(); }));
    EXPECT_EQ(page->Sheet(), u"1"_s);

    // a sheet chosen in the content tree
    ClickContentNode(*page->ContentTree(), u"Antrieb"_s);
    ASSERT_TRUE(WaitUntil([&] { return page->Sheet() == u"2"_s; }));

    // the drive motor's hotspot
    auto *gear = dynamic_cast<TQKGearDll *>(page->Gear()->Gear());
    ASSERT_NE(gear, nullptr) << "the sheet is not shown as a picture";
    ASSERT_TRUE(WaitUntil([&] { return gear->FindLink(u"H2-M1"_s) != nullptr; }));
    ASSERT_TRUE(ClickHotspot(gear, u"H2-M1"_s));
    Settle();

    TFormEDocuItemPanel &items = *page->ItemPanel();
    ASSERT_NE(items.Tree->currentItem(), nullptr) << "the click chose no item";
    EXPECT_EQ(TFormEDocuItemPanel::RecordOf(items.Tree->currentItem())->ItemId, u"M1"_s);
    QStringList properties;
    for (int row = 0; row < items.InfoPanel->Grid->rowCount(); ++row)
        properties.append(items.InfoPanel->Grid->item(row, 0)->text());
    EXPECT_EQ(properties, (QStringList { u"Bemessungsstrom"_s, u"Spannung"_s }));
    QTableWidget *parts = items.PartsPanel->Grid;
    ASSERT_GE(parts->rowCount(), 1) << "the parts panel shows no part of the motor";
    const TItemData *part = items.PartsPanel->RowData(0);
    ASSERT_NE(part, nullptr);
    const QString material = part->Record.ValueOrEmpty(u"EP_LINKPARTNO"_s);
    ASSERT_FALSE(material.isEmpty()) << "the motor's part names no material";
    SavePicture(u"schematics-item"_s);

    // the part's details, and in them the link to its parts-list position
    bool followed = false;
    QStringList positions;
    WhenModal<TFormEDocuDetailPartsDataDlg>([&](TFormEDocuDetailPartsDataDlg &dialog) {
        QTableWidget *links = dialog.GridLinks;
        for (int row = 0; row < links->rowCount(); ++row)
            positions.append(QTextDocumentFragment::fromHtml(links->item(row, 1)->text())
                                 .toPlainText()
                                 .trimmed());
        if (links->rowCount() > 0 && links->isVisible()) {
            // a double click on the first position, the machine's own list
            // (the first click selects the row)
            const QRect cell = links->visualRect(links->model()->index(0, 0));
            QTest::mouseClick(links->viewport(), Qt::LeftButton, {}, cell.center());
            QTest::mouseDClick(links->viewport(), Qt::LeftButton, {}, cell.center());
            followed = !dialog.isVisible();
        }
        if (!followed)
            dialog.reject();
    });
    ASSERT_TRUE(ClickAnchor(parts, parts->model()->index(0, 0), u"I0"_s))
        << "the part has no details link";
    Settle();
    ASSERT_TRUE(followed) << "the details led to no parts-list position: "
                          << positions.join(u" | "_s).toStdString();

    auto *shown = ShownPageOf<TMainPartsListPage>(*window);
    ASSERT_NE(shown, nullptr) << "the link opened no parts-list page";
    ASSERT_TRUE(WaitUntil([&] { return shown->PartsList()->SelectedKMatnr() == material; }))
        << "the parts list shows " << shown->PartsList()->ModuleNumber.toStdString()
        << " with " << shown->PartsList()->SelectedKMatnr().toStdString() << " selected";
    EXPECT_EQ(SelectedPartsListRows(*shown).size(), 1);
    SavePicture(u"schematics-part-link"_s);
}
