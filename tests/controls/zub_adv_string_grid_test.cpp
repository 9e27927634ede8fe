/*
 * Checks the string grid and the free functions that work on it: clearing rows, mapping visible to
 * real columns, preparing a cell for painting and fitting sizes to texts. Most tests never show a
 * window. They pass a grid, a cell and a rectangle to PrepareGridCellText and read the text,
 * colours and rectangles it leaves in a TGridCellPaint, which later calls reuse. The last test
 * shows a grid and counts pixels, to prove that real painting gives the same colours.
 */
#include "controls/zub_adv_string_grid.h"

#include "controls_test_helpers.h"
#include "foundation/core/zub_exception.h"
#include "support/zub_test_support.h"

#include <QPainter>

using namespace Qt::StringLiterals;

namespace
{

// Writes "column/row" into the cells, so that a text found later tells which cell it came from.
void Fill(TQKAdvStringGrid &grid)
{
    for (int row = 0; row < grid.RowCount(); ++row) {
        for (int column = 0; column < grid.ColCount(); ++column)
            grid.SetCell(column, row, u"%1/%2"_s.arg(column).arg(row));
    }
}

// A plain 8 x 6 picture. Its width of 8 goes into the expected positions, and its single colour
// tells which glyph was chosen.
QImage Glyph(const QColor &color)
{
    QImage glyph(8, 6, QImage::Format_ARGB32);
    glyph.fill(color);
    return glyph;
}

} // namespace

// Of 6 rows with 2 fixed, 3 remain: the fixed ones with their texts and one emptied row. Row 3 no
// longer exists, so writing to it throws.
TEST(AdvStringGrid, ClearGridRows_KeepsTheFixedRowsAndOneEmptyRow)
{
    TQKAdvStringGrid grid;
    grid.SetColCount(3);
    grid.SetRowCount(6);
    grid.SetFixedRows(2);
    Fill(grid);
    ClearGridRows(grid);
    ASSERT_EQ(grid.RowCount(), 3);
    EXPECT_EQ(grid.Cell(0, 0), u"0/0"_s);
    EXPECT_EQ(grid.Cell(2, 1), u"2/1"_s);
    for (int column = 0; column < 3; ++column)
        EXPECT_TRUE(grid.Cell(column, 2).isEmpty());
    EXPECT_THROW(grid.SetCell(0, 3, u"x"_s), QKException);
}

// Turns a position among the visible columns into the column's real index. With 1 and 3 of six
// columns hidden, 0, 2, 4 and 5 remain, so visible 1 is real 2 and visible 3 is real 5.
TEST(AdvStringGrid, RealColumnIndex_SkipsHiddenColumns)
{
    TQKAdvStringGrid grid;
    grid.SetColCount(6);
    EXPECT_EQ(RealColumnIndex(grid, 3), 3);
    grid.HideColumn(1);
    grid.HideColumn(3);
    EXPECT_EQ(grid.NumHiddenColumns(), 2);
    EXPECT_EQ(grid.VisibleColCount(), 4);
    const std::pair<int, int> cases[] = { { 0, 0 }, { 1, 2 }, { 2, 4 }, { 3, 5 },
        // past the grid's columns the count goes on
        { 4, 6 }, { 600, 600 } };
    for (const auto &[visible, real] : cases)
        EXPECT_EQ(RealColumnIndex(grid, visible), real) << "visible " << visible;
    // Column 3 stays hidden, but it lies behind position 1, so that position maps to itself again.
    grid.UnHideColumn(1);
    EXPECT_EQ(RealColumnIndex(grid, 1), 1);
}

TEST(AdvStringGrid, PrepareCell_ShortensEveryTooLongLine)
{
    TQKAdvStringGrid grid;
    grid.SetFixedRows(1);
    grid.SetFixedCols(0);
    const QString longLine = u"Ein sehr langer Text, der nicht in die Zelle passt"_s;
    TGridCellPaint paint;
    // The two long lines are shortened one by one and the line break between them is kept.
    ASSERT_TRUE(PrepareGridCellText(
        &grid, longLine + u"\r\n"_s + longLine, 0, 2, QRect(0, 0, 80, 40), {}, 0, nullptr, paint));
    const QStringList lines = paint.Text.split(u"\r\n"_s);
    ASSERT_EQ(lines.size(), 2);
    const QFontMetrics metrics(paint.Font);
    for (const QString &line : lines) {
        EXPECT_TRUE(line.endsWith(u"..."_s)) << line.toStdString();
        // Measured with the font that the routine chose, since another font could give a different
        // width.
        EXPECT_LE(metrics.horizontalAdvance(line), paint.TextRect.width());
    }
    // The text keeps clear of the cell's edges.
    EXPECT_EQ(paint.TextRect, QRect(0, 0, 80, 40).adjusted(4, 2, -4, -3));

    ASSERT_TRUE(
        PrepareGridCellText(&grid, u"kurz"_s, 0, 2, QRect(0, 0, 80, 40), {}, 2, nullptr, paint));
    // A text that fits gets no dots. The argument 2 asks for centred text.
    EXPECT_EQ(paint.Text, u"kurz"_s);
    EXPECT_TRUE(paint.Flags & Qt::AlignHCenter);

    QWidget notAGrid;
    // A widget that is no grid is refused through the result, not by an exception.
    EXPECT_FALSE(PrepareGridCellText(
        &notAGrid, u"kurz"_s, 0, 2, QRect(0, 0, 80, 40), {}, 0, nullptr, paint));
}

// Four sources of colour compete: the bands, the colour event, the selection and the fixed cells.
// The event can override a band, while the selected row does not ask it.
TEST(AdvStringGrid, PrepareCell_ColoursOfBandsSelectionAndTheColourEvent)
{
    TQKAdvStringGrid grid;
    grid.SetRowCount(8);
    grid.SetFixedRows(1);
    grid.SetFixedCols(1);
    grid.Bands.Active = true;
    grid.Bands.PrimaryColor = QColor(10, 10, 10);
    grid.Bands.SecondaryColor = QColor(20, 20, 20);
    // The pattern repeats after 2 + 1 = 3 rows and starts at the first row below the fixed one.
    // Row 6 is (6 - 1) % 3 = 2, so secondary; row 7 begins a new primary band, which the event
    // then recolours.
    grid.Bands.PrimaryLength = 2;
    grid.Bands.SecondaryLength = 1;
    grid.SelectRow(5);
    grid.SetSelectionColor(QColor(1, 2, 3));
    grid.SetSelectionTextColor(QColor(4, 5, 6));
    int asked = 0;
    grid.OnGetCellColor
        = [&](TQKAdvStringGrid &, int row, int, TGridDrawState, QBrush &brush, QFont &, QColor &) {
              ++asked;
              if (row == 7)
                  brush = QColor(99, 0, 0);
          };
    const QRect cell(0, 0, 60, 20);
    TGridCellPaint paint;
    // Fills the shared paint as a side effect. The checks of TextColor and FillRect below
    // therefore refer to the latest brushOf call and must stay right behind it.
    const auto brushOf = [&](int column, int row) {
        PrepareGridCellText(&grid, QString(), column, row, cell, {}, 0, nullptr, paint);
        return paint.Brush;
    };
    // Rows 1, 2 primary, 3 secondary, 4, 5 primary, 6 secondary ...
    EXPECT_EQ(brushOf(1, 1), QColor(10, 10, 10));
    EXPECT_EQ(brushOf(1, 2), QColor(10, 10, 10));
    EXPECT_EQ(brushOf(1, 3), QColor(20, 20, 20));
    EXPECT_EQ(brushOf(1, 6), QColor(20, 20, 20));
    EXPECT_EQ(brushOf(1, 7), QColor(99, 0, 0));
    // The focused row in the selection colours, without asking the event.
    const int before = asked;
    EXPECT_EQ(brushOf(2, 5), QColor(1, 2, 3));
    EXPECT_EQ(paint.TextColor, QColor(4, 5, 6));
    EXPECT_EQ(asked, before);
    EXPECT_EQ(paint.FillRect, cell);
    // Fixed cells: the fixed colour on the inner rectangle only.
    EXPECT_EQ(brushOf(0, 3), grid.FixedColor());
    // For the cell of 60 x 20 this leaves 56 x 17, starting at (2, 1).
    EXPECT_EQ(paint.FillRect, cell.adjusted(2, 1, -2, -2));
}

TEST(AdvStringGrid, PrepareCell_SortGlyphAndPicture)
{
    TQKAdvStringGrid grid;
    grid.SortColumn = 2;
    grid.SortShow = true;
    grid.SortUpGlyph = Glyph(Qt::red);
    grid.SortDownGlyph = Glyph(Qt::blue);
    const QRect cell(0, 0, 100, 20);
    TGridCellPaint paint;
    PrepareGridCellText(&grid, u"Titel"_s, 2, 0, cell, gdFixed, 0, nullptr, paint);
    // The first direction shows the down glyph, kept free at the right.
    EXPECT_EQ(paint.Glyph.pixelColor(0, 0), QColor(Qt::blue));
    // right() of a 100 wide cell is 99, so the text ends at 99 - 4 - 8 = 87 and the glyph starts
    // at 88.
    EXPECT_EQ(paint.TextRect.right(), cell.right() - 4 - 8);
    EXPECT_EQ(paint.GlyphPos, QPoint(paint.TextRect.right() + 1, paint.TextRect.top() + 4));
    grid.SortDirection = sdDescending;
    PrepareGridCellText(&grid, u"Titel"_s, 2, 0, cell, gdFixed, 0, nullptr, paint);
    EXPECT_EQ(paint.Glyph.pixelColor(0, 0), QColor(Qt::red));
    // Without both glyphs, none; other columns never.
    grid.SortDownGlyph = QImage();
    // The direction is still descending, which would use the red up glyph, yet the missing down
    // glyph is enough to show none.
    PrepareGridCellText(&grid, u"Titel"_s, 2, 0, cell, gdFixed, 0, nullptr, paint);
    EXPECT_TRUE(paint.Glyph.isNull());

    const QImage picture = Glyph(Qt::green);
    PrepareGridCellText(&grid, u"Text"_s, 1, 1, cell, {}, 0, &picture, paint);
    // The picture takes the place at the left margin, and the text moves behind it to 4 + 8 = 12.
    EXPECT_EQ(paint.PictureRect.left(), 4);
    EXPECT_EQ(paint.TextRect.left(), 4 + picture.width());
}

TEST(AdvStringGrid, AutoSizeGridCells_GrowsWithinLimitsAndNeverShrinks)
{
    TQKAdvStringGrid grid;
    grid.SetColCount(4);
    grid.SetRowCount(3);
    grid.SetFixedCols(1);
    grid.SetFixedRows(1);
    for (int column = 0; column < 4; ++column)
        grid.SetColWidth(column, 30);
    grid.HideColumn(1);
    const QString wide = u"Ein ziemlich breiter Zelltext"_s;
    grid.SetCell(2, 1, wide);
    grid.SetCell(3, 2, u"eins\r\nzwei\r\ndrei"_s);
    grid.SetCell(0, 2, wide); // a fixed column: left alone unless from zero
    // The last two arguments are added to the width and the height. With false, the fixed column 0
    // keeps its 30 although it holds the wide text.
    AutoSizeGridCells(grid, false, 3, 1);
    const QFontMetrics metrics(grid.font());
    // The huge rectangle keeps the measured text from being limited by the space offered.
    const int wideWidth
        = metrics.boundingRect(QRect(0, 0, 0x7FFF, 0x7FFF), Qt::AlignLeft | Qt::AlignTop, wide)
              .width();
    EXPECT_EQ(grid.ColWidth(2), wideWidth + grid.CellMargins().width() + 3);
    EXPECT_EQ(grid.ColWidth(0), 30);
    EXPECT_GE(grid.RowHeight(2), 3 * metrics.height());

    // Narrower texts never shrink a column; limits cap the growth.
    grid.SetCell(2, 1, u"x"_s);
    AutoSizeGridCells(grid, false, 0, 0);
    // The width still contains the 3 from the first call, although this call adds 0 and the text
    // is now one letter.
    EXPECT_EQ(grid.ColWidth(2), wideWidth + grid.CellMargins().width() + 3);
    grid.MaxAutoSizeWidth = 50;
    // With true the fixed column is sized too. Its wide text would need more than the limit, so it
    // grows from 30 to 50 and stops there.
    AutoSizeGridCells(grid, true, 0, 0);
    EXPECT_EQ(grid.ColWidth(0), 50);
}

TEST(AdvStringGrid, Painting_TheGridDrawsItsCellsThroughTheRoutine)
{
    TQKAdvStringGrid grid;
    grid.resize(300, 200);
    grid.SetColCount(2);
    grid.SetRowCount(4);
    grid.RowSelect = false;
    grid.Bands.Active = true;
    grid.Bands.PrimaryColor = QColor(250, 0, 0);
    grid.Bands.SecondaryColor = QColor(0, 0, 250);
    Fill(grid);
    zubtest::ShowActive(grid);
    const QImage image = grid.viewport()->grab().toImage();
    // A count above 100 is enough, since texts and grid lines cover part of the cells and the
    // exact area depends on the font and style.
    EXPECT_GT(zubtest::CountPixels(image, QColor(250, 0, 0)), 100);
    EXPECT_GT(zubtest::CountPixels(image, QColor(0, 0, 250)), 100);
    EXPECT_GT(zubtest::CountPixels(image, grid.FixedColor()), 100);
}
