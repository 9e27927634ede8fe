// The parts list's export: the grid's context menu entry writes the visible
// columns, with their captions, into a new workbook and hands it to the
// desktop's spreadsheet program; the workbook holds what the user sees.

#include "zub_journey_helpers.h"

#include "app/widgets/zub_parts_list_page.h"
#include "exchange/zub_excel_files.h"
#include "partslist/widgets/zub_std_stueckliste.h"
#include "partslist/widgets/zub_zeichnung_stueckliste.h"
#include "ui/zub_grid_model.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFileInfo>
#include <QMenu>
#include <QTableView>

using namespace zubtest;
using namespace Qt::StringLiterals;

namespace
{

class ExportJourney : public TProgramTest
{
protected:
    TMainPartsListPage *CatalogPage() const { return FirstPartsListPage(*window); }
};

TEST_F(ExportJourney, GridMenuExport_WritesTheVisibleColumnsIntoAWorkbook)
{
    QStringList opened;
    // stands in for the desktop's spreadsheet program
    SetWorkbookOpener([&opened](const QString &file) {
        opened.append(file);
        return true;
    });
    StartProgram();
    TMainPartsListPage *page = CatalogPage();
    ASSERT_NE(page, nullptr);
    TFormStdStueckListe *list = page->PartsList();
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return list->Frame()->RowCount() > 1; }))
        << "the catalogue page shows no parts list";
    QTableView *grid = list->Frame()->GridListe();
    QAbstractItemModel *model = grid->model();

    // the list keeps its key columns hidden: they stay out of the workbook
    QList<int> visible;
    for (int c = 0; c < model->columnCount(); ++c) {
        if (!grid->isColumnHidden(c))
            visible.append(c);
    }
    ASSERT_GE(visible.size(), 2);
    ASSERT_LT(visible.size(), model->columnCount());

    // right click on a row, "In Excel öffnen..."
    const QPoint at
        = grid->visualRect(model->index(0, PartsColumn::FirstLayoutColumn)).center();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
    QContextMenuEvent event(
        QContextMenuEvent::Mouse, at, grid->viewport()->mapToGlobal(at), Qt::NoModifier);
    QCoreApplication::sendEvent(grid->viewport(), &event);
    Settle();
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr) << "no context menu";
    QAction *exportEntry = menu->findChild<QAction *>(u"miCopyToExcel"_s);
    ASSERT_NE(exportEntry, nullptr);
    ASSERT_TRUE(exportEntry->isVisible() && exportEntry->isEnabled());
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(exportEntry).center());
    ASSERT_TRUE(WaitUntil([&] { return !opened.isEmpty(); })) << "no workbook was opened";
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(QFileInfo(opened.constFirst()).suffix(), u"xlsx"_s);
    SavePicture(u"export_parts_list"_s);

    // the workbook: the captions, then every row, of the visible columns
    TQKIntExcel workbook;
    workbook.Open(opened.constFirst());
    ASSERT_EQ(workbook.ColCount(), visible.size());
    ASSERT_EQ(workbook.RowCount(), model->rowCount() + 2) << "captions, rows, the empty row";
    for (int i = 0; i < visible.size(); ++i) {
        EXPECT_EQ(workbook.GetCell(i, 0),
            model->headerData(visible.at(i), Qt::Horizontal).toString())
            << "caption " << i;
        for (int row = 0; row < model->rowCount(); ++row) {
            if (model->index(row, 0).data(GridHtmlRole).toBool())
                continue;
            QString shown = model->index(row, visible.at(i)).data().toString();
            shown.replace(u"\r\n"_s, u"\n"_s).replace(u'\n', u"\r\n"_s);
            EXPECT_EQ(workbook.GetCell(i, row + 1), shown) << "cell " << i << ":" << row;
        }
    }
    SetWorkbookOpener({});
}

} // namespace
