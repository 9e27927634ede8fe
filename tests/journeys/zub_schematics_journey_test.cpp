// The schematics page of the demo catalogue's first machine: the user opens
// it with its tool button, chooses the sheet "Antrieb" in the content tree,
// clicks the drive motor's hotspot, and the item and parts panels show the
// motor; the details link of its part lists where the part sits in the
// machine's parts lists, and following that link shows the parts-list page
// with the part's row selected. Every item of every sheet of both demo
// schematics, nested ones and those around them alike, is selected by a
// click on it.

#include "zub_journey_helpers.h"

#include "schematics/widgets/zub_edocu_content_tree.h"
#include "schematics/widgets/zub_edocu_info_panel.h"
#include "schematics/widgets/zub_edocu_item_panel.h"
#include "schematics/widgets/zub_edocu_parts_panel.h"
#include "app/widgets/zub_dlg_einstieg.h"
#include "app/widgets/zub_struct_tree_view.h"
#include "ui/widgets/zub_button_panel.h"
#include "schematics/widgets/zub_edocu_tree_image_view.h"
#include "viewers/widgets/zub_img_viewer.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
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

    static TQKGearDll *SheetGear(TFormEDocuTreeImageView &page)
    {
        return dynamic_cast<TQKGearDll *>(page.Gear()->Gear());
    }

    // Clicks every item hotspot of the sheet shown (the demo names them
    // "H<sheet>-<item>") where the user sees that item, also when it lies
    // inside a larger one or holds smaller ones: the item panel selects the
    // item, the hotspot alone is marked and it is the one under the mouse,
    // whose hint shows. The keys clicked are added to the list.
    static void ClickEveryItem(TFormEDocuTreeImageView &page, QStringList &clicked)
    {
        TQKGearDll *gear = SheetGear(page);
        ASSERT_NE(gear, nullptr) << "the sheet is not shown as a picture";
        ASSERT_TRUE(WaitUntil([&] { return gear->GetLinkCount() > 0; }))
            << "sheet " << page.Sheet().toStdString() << " shows no hotspot";
        const QString prefix = u"H"_s + page.Sheet() + u'-';
        QStringList keys;
        for (int i = 0; i < gear->GetLinkCount(); ++i) {
            const QString key = gear->GetLink(i)->Key;
            if (key.startsWith(prefix) && !key.contains(u"PAGE"_s))
                keys.append(key);
        }
        TFormEDocuItemPanel &items = *page.ItemPanel();
        for (const QString &key : keys) {
            SCOPED_TRACE(key.toStdString());
            TGearLink *link = gear->FindLink(key);
            ASSERT_NE(link, nullptr);
            ASSERT_TRUE(ClickHotspotAtItsOwnPoint(gear, *link))
                << "smaller hotspots cover the whole hotspot";
            Settle();
            ASSERT_NE(gear->LinkAtCursor(), nullptr);
            EXPECT_EQ(gear->LinkAtCursor()->Key, key) << "the hint is another item's";
            EXPECT_EQ(page.MarkedKeys(), QStringList { key });
            QTreeWidgetItem *current = items.Tree->currentItem();
            ASSERT_NE(current, nullptr) << "the click chose no item";
            EXPECT_EQ(TFormEDocuItemPanel::RecordOf(current)->ItemId, key.mid(prefix.size()));
            clicked.append(key);
        }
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
    // on a small screen and on a large one, the sheet fit to the window: the
    // zoom tools stand beside the sheet, not over its title
    const QSize original = window->size();
    for (const QSize &size : { QSize(1024, 700), QSize(1600, 1000), original }) {
        SCOPED_TRACE(std::to_string(size.width()) + "x" + std::to_string(size.height()));
        window->resize(size);
        Settle();
        QWidget *tools = nullptr;
        for (QToolButton *button : window->findChildren<QToolButton *>(u"SpeedButtonZoomPlus"_s)) {
            if (button->isVisible())
                tools = button->parentWidget();
        }
        ASSERT_NE(tools, nullptr) << "the sheet shows no zoom tools";
        TQKImgViewer *facade = page->Gear();
        const QRect toolsRect(tools->mapTo(facade, QPoint(0, 0)), tools->size());
        const QRect sheet(gear->mapTo(facade, gear->ImageToClient(QPoint(0, 0))),
            gear->mapTo(facade,
                gear->ImageToClient(QPoint(gear->GetImageWidth(), gear->GetImageHeight()))));
        // the sheet's title stands in its top band
        const QRect titleBand(sheet.topLeft(), QSize(sheet.width(), sheet.height() / 6));
        EXPECT_FALSE(toolsRect.intersects(titleBand))
            << "the zoom tools " << toolsRect.x() << ',' << toolsRect.y() << ' '
            << toolsRect.width() << 'x' << toolsRect.height() << " cover the sheet's title at "
            << titleBand.x() << ',' << titleBand.y() << ' ' << titleBand.width() << 'x'
            << titleBand.height();
        SavePicture(u"schematics-item-"_s + QString::number(size.width()));
    }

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

TEST_F(SchematicsJourney, EveryItemOfEverySheet_IsSelectedByAClickOnIt)
{
    StartProgram();
    auto *page = OpenPageOfKind<TFormEDocuTreeImageView>(*window, u"E"_s);
    ASSERT_NE(page, nullptr) << "the schematics page is no schematics view";
    ASSERT_TRUE(WaitUntil([&] { return page->HasSchematic() && page->HasSheet(); }));

    QStringList clicked;
    const QString firstTitle = page->ComboSelect->text();
    for (int schematic = 0; schematic < 2; ++schematic) {
        SCOPED_TRACE(page->ComboSelect->text().toStdString());
        if (schematic == 1) {
            // the second machine, which has the other schematic: the first
            // machine of the second product line, chosen in the main
            // selection as the user chooses it
            SetNonInteractive(false);
            WhenModal<TFormDlgEinstieg>([](TFormDlgEinstieg &dialog) {
                QTreeWidget *tree = dialog.Tree()->Tree();
                QTreeWidgetItem *line = tree->topLevelItemCount() > 1 ? tree->topLevelItem(1)
                                                                      : nullptr;
                if (line != nullptr && tree->topLevelItemCount() == 1)
                    line = nullptr;
                QTreeWidgetItem *machine = nullptr;
                if (line != nullptr) {
                    tree->expandItem(line);
                    for (int i = 0; i < line->childCount() && machine == nullptr; ++i) {
                        if (TZubStructTreeView::NodeOf(line->child(i))->S_TYP == u"B"_s)
                            machine = line->child(i);
                    }
                }
                if (machine == nullptr) {
                    ADD_FAILURE() << "the main selection shows no second product line";
                    dialog.reject();
                    return;
                }
                tree->scrollToItem(machine);
                QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                    tree->visualItemRect(machine).center());
                QPushButton *ok = dialog.Buttons()->GetButton(btOK);
                if (ok == nullptr || !ok->isEnabled()) {
                    ADD_FAILURE() << "OK stays off for " << machine->text(0).toStdString();
                    dialog.reject();
                    return;
                }
                QTest::mouseClick(ok, Qt::LeftButton);
            });
            QTest::mouseClick(window->ButtonHauptauswahl(), Qt::LeftButton);
            Settle();
            SetNonInteractive(true);
            page = OpenPageOfKind<TFormEDocuTreeImageView>(*window, u"E"_s);
            ASSERT_NE(page, nullptr) << "the second machine has no schematics page";
            ASSERT_TRUE(WaitUntil([&] {
                return page->HasSchematic() && page->HasSheet()
                    && page->ComboSelect->text() != firstTitle;
            })) << "the second machine shows the first one's schematic";
        }
        // a title longer than the chooser's field shows its start
        EXPECT_EQ(page->ComboSelect->cursorPosition(), 0);
        EXPECT_EQ(page->ComboSelect->toolTip(), page->ComboSelect->text());
        // its sheets, each from the content tree
        for (const QString &sheet : { u"Einspeisung"_s, u"Antrieb"_s }) {
            SCOPED_TRACE(sheet.toStdString());
            ClickContentNode(*page->ContentTree(), sheet);
            ASSERT_TRUE(WaitUntil([&] { return SheetGear(*page) != nullptr
                                          && SheetGear(*page)->GetLinkCount() > 0; }));
            ClickEveryItem(*page, clicked);
            if (HasFatalFailure())
                return;
        }
    }
    // the cabinet with its three devices inside, the motor and the further
    // place of the contactor, on both machines' schematics
    const QStringList firstSheet { u"H1-A1"_s, u"H1-Q1"_s, u"H1-F1"_s, u"H1-K1"_s };
    for (const QString &key : firstSheet)
        EXPECT_EQ(clicked.count(key), 2) << key.toStdString();
    EXPECT_EQ(clicked.count(u"H2-M1"_s), 2);
    EXPECT_EQ(clicked.count(u"H2-K1"_s), 2);
    SavePicture(u"schematics_every_item"_s);

    // the link to the next sheet leads there
    ClickContentNode(*page->ContentTree(), u"Einspeisung"_s);
    TQKGearDll *gear = SheetGear(*page);
    ASSERT_TRUE(WaitUntil([&] { return gear->FindLink(u"H1-PAGE2"_s) != nullptr; }));
    ASSERT_TRUE(ClickHotspotAtItsOwnPoint(gear, *gear->FindLink(u"H1-PAGE2"_s)));
    ASSERT_TRUE(WaitUntil([&] { return page->Sheet() == u"2"_s; }));
}
