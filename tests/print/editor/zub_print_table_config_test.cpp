// The table layout editor and its clipboard on real widgets: the grid at
// half scale, rows and columns pasted, deleted and moved, the edited table
// stored and read back.

#include "print/editor/widgets/zub_print_object_properties.h"
#include "print/editor/widgets/zub_print_table_config.h"
#include "print/editor/zub_table_copy_object.h"

#include "print/zub_print_layout_registry.h"
#include "print/zub_print_layout_table.h"

#include "config/zub_config.h"
#include "controls/zub_param_list_box.h"
#include "ui/zub_translate.h"

#include "support/zub_test_support.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QHeaderView>
#include <QLayout>
#include <QLabel>
#include <QMenu>
#include <QSpinBox>
#include <QTableWidget>

using namespace Qt::StringLiterals;

namespace
{

// A table without data of its own: only its layout is edited.
class TEditedTable : public TPrintNodeClass<TEditedTable, TPrintTableObject>
{
public:
    static constexpr QStringView StaticClassName = u"TEditedTable";
    using TPrintNodeClass::TPrintNodeClass;
    // Left empty because the tests write their texts straight into the cells through Shape().
    void FillCells(int, TPrintTableObjectRows &) override { }
    void RowsPlaced(int, TPrintTableObjectRows &) override { }
    // Reports the end from the start and, together with HasData() returning false, leaves no
    // records to go through.
    bool IsEndOfData() override { return true; }
    bool HasData() override { return false; }
    void NextRecord() override { }
    qint64 SaveDataPosition() override { return 0; }
    void RestoreDataPosition(qint64) override { }
    int GetColumnPage() override { return 0; }
    void SetColumnPage(int) override { }
};

// Data rows rows × columns; every cell's text names its place ("r1c2").
void Shape(TPrintTableObject &table, int rows, int columns)
{
    // Row r is 40 + 10 * r high and column c is 300 + 100 * c wide. A table of 3 rows and 2
    // columns thus has heights 40, 50, 60 and widths 300, 400, all different, so a moved row or
    // column can be told by its size as well as by its text.
    TPrintTableObjectRows &data = *table.GetRowGroup(TPrintTableObject::DataGroup);
    // Both counts are set before the loops, which reach for cells that have to exist by then.
    data.SetRowCount(rows);
    table.SetColumnCount(columns);
    for (int r = 0; r < rows; ++r) {
        data.SetRowHeight(r, 40 + 10 * r);
        // GetCell takes the column first, while the text names the row first: GetCell(1, 2) holds
        // "r2c1".
        for (int c = 0; c < columns; ++c)
            data.GetCell(c, r)->Text->FormatString = u"r%1c%2"_s.arg(r).arg(c);
    }
    for (int c = 0; c < columns; ++c) {
        // A copy is read, changed and written back, so the column's other settings stay as they
        // were.
        TPrintColumnInfo info = table.GetColumnInfo(c);
        info.Width = 300 + 100 * c;
        table.SetColumnInfo(c, info);
    }
}

// Goes row by row from left to right, the same order as TableTexts, so the two lists can be
// compared directly. item() returns null for a place without an item, so the editor has to have
// filled each cell.
QStringList GridTexts(const QTableWidget &grid)
{
    QStringList texts;
    for (int r = 0; r < grid.rowCount(); ++r)
        for (int c = 0; c < grid.columnCount(); ++c)
            texts << grid.item(r, c)->text();
    return texts;
}

// Uses the display text instead of FormatString, because that is what the grid's cells show.
QStringList TableTexts(TPrintTableObjectRows &rows)
{
    QStringList texts;
    for (int r = 0; r < rows.GetRowCount(); ++r)
        for (int c = 0; c < rows.GetColumnCount(); ++c)
            texts << rows.GetCell(c, r)->GetTextDisplay();
    return texts;
}

class PrintTableConfig : public testing::Test
{
protected:
    static void SetUpTestSuite() { registerPrintClasses(); }

    void SetUp() override
    {
        // The clipboard is shared between the tests. Without this, a row copied in one test would
        // still be there in the next, and CanPaste() would not start out false.
        TableCopyObject().Clear();
        Shape(table, 3, 2);
        editor.resize(600, 700);
        // The editor works on this table itself and not on a copy, so the tests can read each
        // change from it at once.
        editor.SetTable(&table);
        editor.show();
    }

    // Declared before the editor and therefore destroyed after it, as the editor holds a pointer
    // to it.
    TEditedTable table { nullptr };
    TFormPrintPropertyDlgTableConfig editor;
};

TEST_F(PrintTableConfig, Grid_ShowsTheDataRowsAtHalfScale)
{
    QTableWidget &grid = *editor.DataGrid;
    ASSERT_EQ(grid.rowCount(), 3);
    ASSERT_EQ(grid.columnCount(), 2);
    // Half of the widths from Shape(): 300 gives 150 and 400 gives 200. The third row is 60 high
    // and gives 30.
    EXPECT_EQ(grid.columnWidth(0), 150);
    EXPECT_EQ(grid.columnWidth(1), 200);
    EXPECT_EQ(grid.rowHeight(2), 30);
    EXPECT_EQ(grid.item(1, 1)->text(), table.GetDataRows().GetCell(1, 1)->GetTextDisplay());
    EXPECT_EQ(editor.EditRowCount->value(), 3);
    EXPECT_EQ(editor.EditColCount->value(), 2);
    // The data group keeps at least one row, while the header group may go down to 0, as a later
    // test shows.
    EXPECT_EQ(editor.EditRowCount->minimum(), 1);
    // rows and columns are dragged to their places by their headers
    EXPECT_TRUE(grid.horizontalHeader()->sectionsMovable());
    EXPECT_TRUE(grid.verticalHeader()->sectionsMovable());
    ASSERT_NE(editor.TableInspector(), nullptr);
    EXPECT_EQ(editor.TableInspector()->GetNode(0), &table);

    // the panel goes into the host that embeds it
    QWidget host;
    editor.EmbedInto(&host);
    EXPECT_EQ(editor.PanelMain->parentWidget(), &host);
    ASSERT_NE(host.layout(), nullptr);
    EXPECT_GE(host.layout()->indexOf(editor.PanelMain), 0);
    // Brings the panel back before the local host goes out of scope: a QWidget deletes its
    // children, and the panel would be deleted with it.
    editor.EmbedInto(nullptr);
    EXPECT_EQ(editor.PanelMain->parentWidget(), &editor);

    // a size set in the grid is stored at double the pixels
    grid.setColumnWidth(1, 260);
    // The way back from pixels to the table doubles the size: 260 becomes 520, and the height of
    // 11 below becomes 22.
    EXPECT_DOUBLE_EQ(table.GetColumnWidth(1), 520);
    grid.setRowHeight(0, 11);
    EXPECT_DOUBLE_EQ(table.GetDataRows().GetRowHeight(0), 22);
}

// The only row of a group is dragged like any other; the cells show their
// alignment, line wrap and turn as they print.
TEST_F(PrintTableConfig, OnlyRowIsResized_CellsShowAlignmentWrapAndTurn)
{
    Shape(table, 1, 2);
    TPrintTableObjectCell &right = *table.GetDataRows().GetCell(1, 0);
    right.Align->SetAlign(5); // middle right
    right.WordWrap->Value = false;
    right.Option->SetFlagValue(1); // turned by 90 degrees
    TPrintTableObjectCell &left = *table.GetDataRows().GetCell(0, 0);
    left.WordWrap->Value = true;
    // The cells were changed directly in the table, so the editor is given the table again before
    // the grid is read.
    editor.SetTable(&table);
    QTableWidget &grid = *editor.DataGrid;
    ASSERT_EQ(grid.rowCount(), 1);
    grid.setRowHeight(0, 33);
    EXPECT_DOUBLE_EQ(table.GetDataRows().GetRowHeight(0), 66);
    // no other row or column changes with it
    EXPECT_DOUBLE_EQ(table.GetColumnWidth(0), 300);

    // One number holds the horizontal part, the vertical part and the wrap flag, so each has to be
    // masked out before it is compared.
    const int rightFlags = grid.item(0, 1)->textAlignment();
    EXPECT_EQ(rightFlags & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    EXPECT_EQ(rightFlags & Qt::AlignVertical_Mask, Qt::AlignVCenter);
    EXPECT_FALSE(rightFlags & Qt::TextWordWrap);
    // The item carries the turn under a role of its own, in tenths of a degree: 900 for the turned
    // cell and 0 for the other.
    EXPECT_EQ(grid.item(0, 1)->data(Qt::UserRole + 11).toInt(), 900);
    const int leftFlags = grid.item(0, 0)->textAlignment();
    EXPECT_EQ(leftFlags & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
    EXPECT_TRUE(leftFlags & Qt::TextWordWrap);
    EXPECT_EQ(grid.item(0, 0)->data(Qt::UserRole + 11).toInt(), 0);
    // the turned cell is drawn turned: its text runs up, taller than wide
    right.Text->FormatString = u"MMMMMMMMMM"_s;
    TPrintColumnInfo narrow = table.GetColumnInfo(1);
    // At half scale this gives a cell 50 pixels wide and, with the row height set below, 200 high.
    // Ten letters can only come out much taller than wide there if they are really drawn turned.
    narrow.Width = 100;
    table.SetColumnInfo(1, narrow);
    table.GetDataRows().SetRowHeight(0, 400);
    editor.SetTable(&table);
    const QRect cellRect = grid.visualRect(grid.model()->index(0, 1));
    // A selected cell is painted in the highlight colour, which would change both the background
    // and the ink measured below.
    grid.clearSelection();
    const QImage picture = grid.viewport()->grab().toImage();
    // the ink: what differs from the cell's background
    const int background = qGray(picture.pixel(cellRect.left() + 3, cellRect.top() + 3));
    // Starts as a null rectangle; united() then returns the other one, so the first ink pixel sets
    // the box and the later ones widen it.
    QRect ink;
    // Stays clear of the cell's edges so that grid lines are not counted as ink.
    for (int y = cellRect.top() + 2; y < cellRect.bottom() - 1; ++y) {
        for (int x = cellRect.left() + 2; x < cellRect.right() - 1; ++x) {
            // Only a clear difference in grey counts, which leaves out the faint rims of smoothed
            // letters.
            if (std::abs(qGray(picture.pixel(x, y)) - background) > 60)
                ink = ink.united(QRect(x, y, 1, 1));
        }
    }
    ASSERT_FALSE(ink.isEmpty()) << "the text is drawn";
    EXPECT_GT(ink.height(), 2 * ink.width());
}

TEST_F(PrintTableConfig, RowsAddedByTheCount_TakeTheColumnWidths)
{
    editor.EditRowCount->setValue(5);
    TPrintTableObjectRows &rows = table.GetDataRows();
    ASSERT_EQ(rows.GetRowCount(), 5);
    // Row 4 did not exist before the count was raised, so its width of 400 can only come from
    // column 1.
    EXPECT_DOUBLE_EQ(rows.GetCell(1, 4)->GetWidth(), 400);
    EXPECT_EQ(editor.DataGrid->rowCount(), 5);
}

TEST_F(PrintTableConfig, HeaderGroupWithoutRows_HidesTheGrid)
{
    // Emptied before the group is chosen, so that the editor meets a group without rows when the
    // combo box changes.
    table.GetRowGroup(TPrintTableObject::HeaderGroup)->SetRowCount(0);
    editor.ComboRowType->setCurrentIndex(
        editor.ComboRowType->findData(TPrintTableObject::HeaderGroup));
    EXPECT_EQ(editor.ChosenGroup(), TPrintTableObject::HeaderGroup);
    EXPECT_TRUE(editor.DataGrid->isHidden());
    EXPECT_FALSE(editor.PanelNoRows->isHidden());
    EXPECT_EQ(editor.EditRowCount->minimum(), 0);
}

TEST_F(PrintTableConfig, PastedRow_GoesAboveTheClickedRowWithItsHeightAndTexts)
{
    TPrintTableObjectRows &rows = table.GetDataRows();
    const QString copied = rows.GetCell(0, 2)->GetTextDisplay();
    // The place is given as column and row as the grid shows them, headers included: 0 is the
    // header and cells count from 1. So (0, 3) is the header of the third row, which is row 2 in
    // the table.
    editor.SetPopupPlace(0, 3);
    EXPECT_FALSE(editor.CanPaste());
    editor.Kopieren1Click();
    editor.SetPopupPlace(0, 1);
    EXPECT_TRUE(editor.CanPaste());
    // a row does not go on a column header
    editor.SetPopupPlace(1, 0);
    EXPECT_FALSE(editor.CanPaste());
    editor.SetPopupPlace(0, 1);
    editor.Einfgen1Click();
    ASSERT_EQ(rows.GetRowCount(), 4);
    EXPECT_EQ(rows.GetCell(0, 0)->GetTextDisplay(), copied);
    // The height travels with the row: 60 belongs to the copied row 2. The former first row is now
    // row 1, one below.
    EXPECT_DOUBLE_EQ(rows.GetRowHeight(0), 60);
    EXPECT_EQ(rows.GetCell(0, 1)->GetTextDisplay(), u"r0c0"_s);
    // every column keeps its width
    EXPECT_DOUBLE_EQ(rows.GetCell(0, 0)->GetWidth(), 300);
    EXPECT_DOUBLE_EQ(rows.GetCell(1, 0)->GetWidth(), 400);
    EXPECT_EQ(editor.DataGrid->rowCount(), 4);
    EXPECT_EQ(editor.DataGrid->item(0, 0)->text(), copied);
}

TEST_F(PrintTableConfig, PastedColumn_FromTheHeaderRowsFillsOnlyTheCopiedCells)
{
    TPrintTableObjectRows &header = *table.GetHeaderRows();
    header.SetRowCount(1);
    header.GetCell(1, 0)->Text->FormatString = u"Kopf"_s;
    const QString copied = header.GetCell(1, 0)->GetTextDisplay();
    TTableCopyObject &clipboard = TableCopyObject();
    clipboard.CopyColumn(header, 1);
    ASSERT_EQ(clipboard.Kind(), tckColumn);
    // The header group has a single row, so the copied column holds one cell, although the data
    // group it goes into has three rows.
    ASSERT_EQ(clipboard.Count(), 1);

    editor.SetPopupPlace(1, 0);
    editor.Einfgen1Click();
    TPrintTableObjectRows &rows = table.GetDataRows();
    ASSERT_EQ(table.GetColumnCount(), 3);
    EXPECT_EQ(rows.GetCell(0, 0)->GetTextDisplay(), copied);
    // Only row 0 gets a copied cell. In the rows below, the new column must look like a cell just
    // made, which is what the comparison with a fresh one checks.
    EXPECT_EQ(
        rows.GetCell(0, 1)->GetTextDisplay(), TPrintTableObjectCell(nullptr).GetTextDisplay());
    // the clicked column moved right
    EXPECT_EQ(rows.GetCell(1, 1)->GetTextDisplay(), u"r1c0"_s);
}

TEST_F(PrintTableConfig, Delete_TheOnlyColumnStaysAndARowGoes)
{
    editor.SetPopupPlace(2, 0);
    editor.Lschen1Click();
    ASSERT_EQ(table.GetColumnCount(), 1);
    // Tries to delete the one column that is left; the count has to stay at 1.
    editor.SetPopupPlace(1, 0);
    editor.Lschen1Click();
    EXPECT_EQ(table.GetColumnCount(), 1);
    editor.SetPopupPlace(0, 2);
    editor.Lschen1Click();
    EXPECT_EQ(table.GetDataRows().GetRowCount(), 2);
    EXPECT_EQ(editor.DataGrid->rowCount(), 2);
}

TEST_F(PrintTableConfig, CutCell_PastedKeepsTheTargetsColumnWidth)
{
    TPrintTableObjectRows &rows = table.GetDataRows();
    // Copies from column 1, row 0, and pastes into column 0, row 2. The source is 400 wide and the
    // target 300, so the width checked at the end shows which one wins.
    editor.SetPopupPlace(2, 1);
    const QString copied = rows.GetCell(1, 0)->GetTextDisplay();
    editor.Kopieren1Click();
    editor.SetPopupPlace(1, 3);
    editor.Einfgen1Click();
    EXPECT_EQ(rows.GetCell(0, 2)->GetTextDisplay(), copied);
    EXPECT_DOUBLE_EQ(rows.GetCell(0, 2)->GetWidth(), 300);
}

TEST_F(PrintTableConfig, Moved_ColumnsAndRowsExchangeStepByStep)
{
    TPrintTableObjectRows &rows = table.GetDataRows();
    // Places count from 1 here as well. The row passes its neighbours one at a time, giving r1,
    // r2, r0; trading the first and third rows directly would have put r2 on top.
    editor.MoveRow(1, 3);
    EXPECT_EQ(rows.GetCell(0, 2)->GetTextDisplay(), u"r0c0"_s);
    EXPECT_EQ(rows.GetCell(0, 0)->GetTextDisplay(), u"r1c0"_s);
    editor.MoveColumn(2, 1);
    EXPECT_EQ(rows.GetCell(0, 0)->GetTextDisplay(), u"r1c1"_s);
    // The width moves with the column: the former second column, 400 wide, now comes first.
    EXPECT_DOUBLE_EQ(table.GetColumnWidth(0), 400);
    // the grid follows once the drag is over
    QCoreApplication::processEvents();
    EXPECT_EQ(GridTexts(*editor.DataGrid), TableTexts(rows));
    // a row from outside the group is ignored
    editor.MoveRow(9, 1);
    EXPECT_EQ(rows.GetCell(0, 0)->GetTextDisplay(), u"r1c1"_s);
}

TEST_F(PrintTableConfig, EditedTable_StoredAndReadBackEqualsTheGrid)
{
    editor.EditRowCount->setValue(4);
    editor.EditColCount->setValue(3);
    // Stored as 246 and halved again when the loaded table is shown, so the same 123 must come
    // back.
    editor.DataGrid->setColumnWidth(2, 123);
    editor.SetPopupPlace(0, 1);
    editor.Kopieren1Click();
    // The copy of the first row goes in above the fourth, which makes five rows in all, the number
    // the loop at the end runs over.
    editor.SetPopupPlace(0, 4);
    editor.Einfgen1Click();

    TZubConfigExe config;
    config.MountConfigFile(QString(), QString(), true);
    table.SaveToConfig(config, u"T"_s);
    TEditedTable loaded(nullptr);
    loaded.LoadFromConfig(config, u"T"_s);
    TFormPrintPropertyDlgTableConfig other;
    other.SetTable(&loaded);
    EXPECT_EQ(GridTexts(*other.DataGrid), GridTexts(*editor.DataGrid));
    ASSERT_EQ(other.DataGrid->columnCount(), 3);
    EXPECT_EQ(other.DataGrid->columnWidth(2), 123);
    for (int r = 0; r < 5; ++r)
        EXPECT_EQ(other.DataGrid->rowHeight(r), editor.DataGrid->rowHeight(r)) << r;
}

TEST_F(PrintTableConfig, SelectedCells_GetOneInspectorAndALabelOfTheirPlaces)
{
    TPrintTableObjectRows &rows = table.GetDataRows();
    // Two different sizes, so that the inspector has no common font to show and falls back to its
    // text for differing values.
    rows.GetCell(0, 0)->Font->Font.SetSize(9);
    rows.GetCell(1, 0)->Font->Font.SetSize(14);
    // The range is given as top, left, bottom, right: row 0, columns 0 to 1.
    editor.DataGrid->setRangeSelected(QTableWidgetSelectionRange(0, 0, 0, 1), true);
    TFormPrintObjectProperties *cells = editor.CellInspector();
    ASSERT_NE(cells, nullptr);
    EXPECT_EQ(cells->GetNodeCount(), 2);
    const int line = cells->LineOfKey(u"Font"_s);
    ASSERT_GE(line, 0);
    EXPECT_EQ(cells->ParameterList->GetParamValue(line, u"Font"_s),
        TranslateW(u"!!verschiedene Werte"_s));
    // The label gives each place as row, then column, counted from 1.
    EXPECT_TRUE(editor.LabelEigenschaftText->text().endsWith(u"(1,1) (1,2)"_s))
        << editor.LabelEigenschaftText->text().toStdString();

    editor.DataGrid->clearSelection();
    editor.DataGrid->setRangeSelected(QTableWidgetSelectionRange(2, 1, 2, 1), true);
    // The grid's range names row 2, column 1, while GetCell takes the column first, hence (1, 2).
    EXPECT_EQ(editor.CellInspector()->GetNode(0), rows.GetCell(1, 2));
    QString place = TranslateW(u"!!Datenzelle (Zeile: %s, Spalte: %s)"_s);
    // Fills the first placeholder only; the same search on the next line then finds the second
    // one. The row comes first, as 3 for row 2, and the column after it, as 2 for column 1.
    place.replace(place.indexOf(u"%s"_s), 2, u"3"_s);
    place.replace(place.indexOf(u"%s"_s), 2, u"2"_s);
    EXPECT_EQ(editor.LabelEigenschaftText->text(),
        TranslateW(u"!!Eigenschaften für Zelle:"_s) + u' ' + place);
}

TEST(TableCopyObject, ClearEmptiesAndResetsTheKind)
{
    TEditedTable table(nullptr);
    Shape(table, 2, 2);
    // A clipboard of its own, so this test neither sees nor changes the shared one.
    TTableCopyObject clipboard;
    clipboard.CopyRow(table.GetDataRows(), 1);
    EXPECT_EQ(clipboard.Kind(), tckRow);
    EXPECT_EQ(clipboard.Count(), 2);
    // Row 1 is 40 + 10 high; the clipboard keeps that height next to the row's two cells.
    EXPECT_DOUBLE_EQ(clipboard.RowTemplate().GetFixedHeight(), 50);
    // What was copied as a row cannot go into a single cell; the call reports this by returning
    // false.
    EXPECT_FALSE(clipboard.PasteCell(*table.GetDataRows().GetCell(0, 0)));
    clipboard.Clear();
    EXPECT_TRUE(clipboard.IsEmpty());
    // Clear() goes back to the cell kind, so Kind() alone does not tell an empty clipboard from
    // one with a copied cell; IsEmpty() does.
    EXPECT_EQ(clipboard.Kind(), tckCell);
    // With nothing to paste the call returns false and adds no row, so the table keeps its two.
    EXPECT_FALSE(clipboard.PasteRow(table.GetDataRows(), 0));
    EXPECT_EQ(table.GetDataRows().GetRowCount(), 2);
}

} // namespace
