// The grid and tree cell helpers on real grids: export to text and tables,
// check boxes, header captions, group rows, item colours and row sizes.

#include "ui/widgets/zub_grid_helpers.h"
#include "ui/widgets/zub_string_grid.h"

#include "foundation/containers/zub_2d_string_array.h"

#include "support/zub_test_support.h"

#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QTest>

using namespace Qt::StringLiterals;

namespace
{

// InkBounds compares pixels with this exact value, so the test images must be filled with it. Even
// a nearly white pixel from smoothed text counts as ink.
const QRgb White = qRgb(255, 255, 255);

// The smallest rectangle holding every pixel that is not white.
QRect InkBounds(const QImage &image)
{
    // Starts as a null rectangle. Uniting it with the first inked pixel gives just that pixel, and
    // an image without ink leaves the result empty.
    QRect bounds;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != White)
                bounds |= QRect(x, y, 1, 1);
        }
    }
    return bounds;
}

QImage WhiteImage(int width, int height)
{
    // This format has no alpha channel and reads back as opaque, so untouched pixels compare equal
    // to White.
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(White);
    return image;
}

class GridHelpers : public ::testing::Test
{
protected:
    // The tests address the columns by number: 0 and 1 hold text, and 2 is the only Boolean column
    // and the only right-aligned one. The grid is a child of m_window, which deletes it.
    void SetUp() override
    {
        m_window.resize(400, 300);
        m_grid = new TQKStringGrid(&m_window);
        m_grid->setGeometry(0, 0, 400, 300);
        m_model = m_grid->GridModel();
        m_model->AddSection(u"Nr"_s);
        m_model->AddSection(u"Text"_s);
        m_model->AddSection(u"Da"_s, sftBool, Qt::AlignRight);
    }

    // A tree: 1 > 1.1 > 1.1.1, then 2.
    void AddTree()
    {
        // Rows are later addressed by their place from top to bottom across all levels: 0 is "1",
        // 1 is "1.1", 2 is "1.1.1" and 3 is "2". The texts cover a plain line break, HTML and an
        // empty cell.
        const QModelIndex top = m_model->AddRow({ u"1"_s, u"Baugruppe\r\nzwei Zeilen"_s, u"1"_s });
        const QModelIndex middle
            = m_model->AddRow({ u"1.1"_s, u"<html>Teil<br>A</html>"_s, u"0"_s }, top);
        m_model->AddRow({ u"1.1.1"_s, u"Schraube"_s, u"J"_s }, middle);
        m_model->AddRow({ u"2"_s, u"Mutter"_s, u""_s });
    }

    QWidget m_window;
    TQKStringGrid *m_grid = nullptr;
    TQKGridModel *m_model = nullptr;
};

// The indent is repeated once per level, so "1.1.1" at level 2 gets four blanks and level 0 gets
// none. Line breaks inside a cell become a blank, which keeps one line per row. The empty last
// cell still gets its separator, and no line break follows the last row.
TEST_F(GridHelpers, GridToTextIndentsTreeRowsByLevel)
{
    AddTree();
    EXPECT_EQ(GridToText(m_grid, 0, u";"_s, u"  "_s, false, false),
        u"Nr;Text;Da\r\n1;Baugruppe zwei Zeilen;1\r\n  1.1;<html>Teil<br>A</html>;0\r\n"
        u"    1.1.1;Schraube;J\r\n2;Mutter;"_s);
}

TEST_F(GridHelpers, GridToTextLeavesOutHiddenColumnsAndRows)
{
    AddTree();
    m_grid->setColumnHidden(2, true);
    m_grid->SetRowHidden(3, true);
    // With the fifth argument set, the HTML cell is exported as plain text with its <br> as a
    // blank.
    EXPECT_EQ(GridToText(m_grid, 0, u"\t"_s, QString(), true, false),
        u"Nr\tText\r\n1\tBaugruppe zwei Zeilen\r\n1.1\tTeil A\r\n1.1.1\tSchraube"_s);
    // Starts at column 1, so "Nr" is missing. The last argument brings back the hidden column
    // "Da", but the hidden row "2" stays out.
    EXPECT_EQ(GridToText(m_grid, 1, u"\t"_s, QString(), false, true),
        u"Text\tDa\r\nBaugruppe zwei Zeilen\t1\r\n<html>Teil<br>A</html>\t0\r\nSchraube\tJ"_s);
    // A hidden parent hides its children too.
    m_grid->SetRowHidden(0, true);
    // The header line is written even when no row is left to export.
    EXPECT_EQ(GridToText(m_grid, 0, u"\t"_s, QString(), true, false), u"Nr\tText"_s);
}

TEST_F(GridHelpers, CopyGridToClipboardUsesTabs)
{
    m_model->AddRow({ u"1"_s, u"a"_s, u"b"_s });
    CopyGridToClipboard(m_grid, 0, false, false);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), u"Nr\tText\tDa\r\n1\ta\tb"_s);
}

TEST_F(GridHelpers, GridToStringArrayTakesColumnsRowsAndHeaderAsAsked)
{
    AddTree();
    m_grid->setColumnHidden(0, true);
    m_grid->SetRowHidden(3, true);

    T2DStringArray table;
    // Four rows are the header plus the three visible rows, and hidden column 0 is left out. The
    // break in the HTML cell becomes a blank here, while the break in the plain cell stays.
    GridToStringArray(m_grid, table, false, true, false, true, QString(), true);
    ASSERT_EQ(table.ColCount(), 2);
    ASSERT_EQ(table.RowCount(), 4);
    EXPECT_EQ(table.GetRow(0), QStringList({ u"Text"_s, u"Da"_s }));
    EXPECT_EQ(table.GetRow(1), QStringList({ u"Baugruppe\r\nzwei Zeilen"_s, u"1"_s }));
    EXPECT_EQ(table.GetRow(2), QStringList({ u"Teil A"_s, u"0"_s }));

    // The four flags are the reverse of those in the first call: hidden columns and rows are
    // included, the header is not, and the HTML break becomes a real line break. The same table is
    // passed again, so the exact counts also show that the earlier content is replaced.
    GridToStringArray(m_grid, table, true, false, true, false, u"-"_s, true);
    ASSERT_EQ(table.ColCount(), 3);
    ASSERT_EQ(table.RowCount(), 4);
    EXPECT_EQ(table.GetRow(1), QStringList({ u"-1.1"_s, u"Teil\r\nA"_s, u"0"_s }));
    EXPECT_EQ(table.GetRow(2), QStringList({ u"--1.1.1"_s, u"Schraube"_s, u"J"_s }));
    EXPECT_EQ(table.GetRow(3), QStringList({ u"2"_s, u"Mutter"_s, u""_s }));
}

TEST_F(GridHelpers, CheckBoxIsCentredAndCutAtRightAndBottom)
{
    for (bool themed : { true, false }) {
        m_grid->SetUseXPThemes(themed);
        QImage image = WhiteImage(60, 60);
        {
            // The inner block ends the painter before the image is read and later replaced. A
            // painter must not be active on an image that is assigned anew.
            QPainter painter(&image);
            DrawCheckBox(m_grid, true, true, QRect(10, 10, 33, 23), painter);
        }
        const QRect ink = InkBounds(image);
        // The box belongs at 10 + (33 - 13) / 2 = 20 and 10 + (23 - 13) / 2 = 15. The ink only has
        // to lie within it, because the two looks need not fill the whole square.
        EXPECT_TRUE(QRect(20, 15, 13, 13).contains(ink)) << themed;
        EXPECT_FALSE(ink.isEmpty()) << themed;

        image = WhiteImage(60, 60);
        {
            QPainter painter(&image);
            DrawCheckBox(m_grid, false, true, QRect(10, 10, 7, 6), painter);
        }
        // Drawn from the cell's corner, nothing outside the cell.
        EXPECT_TRUE(QRect(10, 10, 7, 6).contains(InkBounds(image))) << themed;
        // Empty bounds would have their corner at (0, 0) and pass the next two checks, so this
        // makes sure that something was drawn.
        EXPECT_NE(InkBounds(image).topLeft(), QPoint()) << themed;
        EXPECT_LE(InkBounds(image).left(), 11) << themed;
        EXPECT_LE(InkBounds(image).top(), 11) << themed;
    }
}

// The section's type decides, not the cell's text. The minimum level is inclusive: the row at
// level 2 is drawn with a minimum of 2. The return value and the pixels must agree, since a caller
// can tell only from the result whether the cell is done.
TEST_F(GridHelpers, BooleanCellsDrawOnlyInBooleanColumns)
{
    AddTree();
    const QModelIndex top = m_grid->IndexOfRow(0);
    const QModelIndex deep = m_grid->IndexOfRow(2);
    const struct {
        QModelIndex index;
        int column;
        int minimumLevel;
        bool drawn;
    } cases[] = {
        { top, 2, 0, true },
        { top, 1, 0, false }, // not a Boolean column
        { top, 2, 1, false }, // level 0 below the minimum
        { deep, 2, 2, true },
    };
    for (const auto &c : cases) {
        QImage image = WhiteImage(30, 30);
        bool drawn = false;
        {
            QPainter painter(&image);
            drawn = DrawBooleanColumnCell(
                m_grid, c.index, painter, c.minimumLevel, c.column, QRect(0, 0, 30, 30));
        }
        EXPECT_EQ(drawn, c.drawn) << c.column << c.minimumLevel;
        EXPECT_EQ(InkBounds(image).isEmpty(), !c.drawn) << c.column << c.minimumLevel;
    }
}

TEST_F(GridHelpers, HeaderCaptionFollowsTheSectionAlignmentInClassicLook)
{
    const QRect rect(0, 0, 200, 24);
    // Sets the look on every call, so neither result depends on which one ran before. The caption
    // "Da" is short enough to lie wholly in one half of the 200 pixels, which makes 100 a clear
    // dividing line.
    const auto inkOf = [&](bool themed) {
        m_grid->SetUseXPThemes(themed);
        QImage image = WhiteImage(200, 24);
        {
            QPainter painter(&image);
            painter.setPen(Qt::black);
            DrawGridHeaderSection(m_grid, m_grid->header(), painter, false, rect, 2);
        }
        return InkBounds(image);
    };
    const QRect classic = inkOf(false);
    ASSERT_FALSE(classic.isEmpty());
    EXPECT_GT(classic.left(), 100); // section 2 is right aligned
    const QRect themed = inkOf(true);
    // Needed before the next check: an empty rectangle has its right edge at -1 and would pass as
    // left aligned.
    ASSERT_FALSE(themed.isEmpty());
    EXPECT_LT(themed.right(), 100); // the themed caption is always left aligned
}

TEST_F(GridHelpers, GroupRowTakesTheHeaderLookAndCountZeroResets)
{
    m_model->SetSection(1, TQKGridSection { u"Text"_s, sftText, Qt::AlignHCenter });
    const QModelIndex row = m_model->AddRow({ u"1"_s, u"Gruppe"_s, u"1"_s });
    // Column 2 lies beyond the two columns styled below. Its red background must vanish all the
    // same, which shows that the whole row is reset before the header look is applied.
    m_model->setData(row.siblingAtColumn(2), QColor(Qt::red), Qt::BackgroundRole);

    StyleRowAsHeader(m_grid, row, 2);
    const QColor header = GetThemedHeaderColor(m_grid);
    for (int column : { 0, 1 }) {
        EXPECT_EQ(row.siblingAtColumn(column).data(Qt::BackgroundRole).value<QColor>(), header);
        EXPECT_EQ(row.siblingAtColumn(column).data(Qt::ForegroundRole).value<QColor>(),
            QColor(Qt::black));
    }
    EXPECT_FALSE(row.siblingAtColumn(2).data(Qt::BackgroundRole).isValid());
    // The header look leaves the alignment to the sections: centred for column 1, right for column
    // 2, though only the first of them was styled.
    EXPECT_TRUE(Qt::Alignment(row.siblingAtColumn(1).data(Qt::TextAlignmentRole).toInt())
        & Qt::AlignHCenter);
    EXPECT_TRUE(
        Qt::Alignment(row.siblingAtColumn(2).data(Qt::TextAlignmentRole).toInt()) & Qt::AlignRight);
    // Any update block opened while styling must be closed again, or the grid would stay in its
    // updating state.
    EXPECT_FALSE(m_grid->IsUpdating());

    // With a count of 0 only the reset remains: colours and font are gone from all three columns.
    StyleRowAsHeader(m_grid, row, 0);
    for (int column : { 0, 1, 2 }) {
        for (int role : { Qt::BackgroundRole, Qt::ForegroundRole, Qt::FontRole })
            EXPECT_FALSE(row.siblingAtColumn(column).data(role).isValid()) << column << role;
        // the column's own alignment again
        EXPECT_EQ(row.siblingAtColumn(column).data(Qt::TextAlignmentRole),
            m_model->headerData(column, Qt::Horizontal, Qt::TextAlignmentRole));
    }
}

TEST_F(GridHelpers, ItemColoursFollowSelectionAndFocus)
{
    m_model->AddRow({ u"1"_s });
    const QModelIndex row = m_model->AddRow({ u"2"_s });
    const QPalette &palette = m_grid->palette();
    QImage image = WhiteImage(10, 10);
    QPainter painter(&image);

    PrepareItemCanvas(m_grid, row, painter);
    EXPECT_EQ(painter.brush().color(), palette.color(QPalette::Base));
    EXPECT_EQ(painter.pen().color(), palette.color(QPalette::Text));

    m_grid->SelectRow(1);
    // The expected colour below comes from the inactive palette group, which applies only while
    // the grid has no focus.
    ASSERT_FALSE(m_grid->hasFocus());
    PrepareItemCanvas(m_grid, row, painter);
    EXPECT_EQ(painter.brush().color(), palette.color(QPalette::Inactive, QPalette::Highlight));
    // A hidden selection shows only with focus, so the unfocused selected row gets the normal
    // background again.
    m_grid->SetHideSelection(true);
    PrepareItemCanvas(m_grid, row, painter);
    EXPECT_EQ(painter.brush().color(), palette.color(QPalette::Base));

    // The item's font sets only the weight. The family must still come from the grid's font, so
    // the two are merged rather than swapped.
    QFont bold;
    bold.setBold(true);
    m_model->setData(row, bold, Qt::FontRole);
    PrepareItemCanvas(m_grid, row, painter);
    EXPECT_TRUE(painter.font().bold());
    EXPECT_EQ(painter.font().family(), m_grid->font().family());
}

TEST_F(GridHelpers, ItemTextIsCentredInTheCell)
{
    const QModelIndex row = m_model->AddRow({ u"Wg"_s });
    QImage image = WhiteImage(100, 40);
    QPainter painter(&image);
    painter.setBrush(QColor(Qt::yellow));
    painter.setPen(Qt::black);
    // Only the left edge matters on entry. The call fills in the rest: the size given, and a top
    // of 10 + (21 - 10) / 2 = 15.
    QRect text(5, 0, 0, 0);
    DrawItemText(painter, row, QRect(0, 10, 100, 21), QSize(30, 10), text);
    EXPECT_EQ(text, QRect(5, 15, 30, 10));
    painter.end();
    // The background is one pixel wider on every side.
    EXPECT_EQ(image.pixel(4, 14), QColor(Qt::yellow).rgb());
    // The background starts one pixel before the text's left edge of 5, so x = 4 is yellow and x =
    // 3 is untouched.
    EXPECT_EQ(image.pixel(3, 14), White);
}

TEST_F(GridHelpers, RowSizesFollowTheFont)
{
    m_model->AddRow({ u"1"_s, u"a"_s });
    const QModelIndex multi = m_model->AddRow({ u"2"_s, u"a\r\nb\r\nc"_s });
    QFont font = m_grid->font();
    font.setPixelSize(20);
    m_grid->setFont(font);
    // The heights are read through visualRect below, so the window has to be on screen with a real
    // layout.
    m_window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_window));

    SetRowHeightFromFont(m_grid);
    const int fromFont = QFontMetrics(font).height() + 2;
    EXPECT_EQ(m_grid->DefaultRowHeight(), fromFont);
    EXPECT_EQ(m_grid->HeaderHeight(), fromFont);

    // Replaces the height set above, text height plus 2, with the larger row height of one and a
    // half text heights.
    ScaleGridToScreen(m_grid);
    const int height = GetRowHeightForFont(font);
    EXPECT_EQ(m_grid->DefaultRowHeight(), height);
    // Lays out the rows at once. Otherwise visualRect could still answer with the old heights.
    m_grid->doItemsLayout();
    EXPECT_EQ(m_grid->visualRect(m_grid->IndexOfRow(0)).height(), height);
    SetRowMultiline(m_grid, 1, 3);
    m_grid->doItemsLayout();
    EXPECT_EQ(m_grid->visualRect(multi).height(), 3 * height);

    SetGridLineColors(m_grid);
    EXPECT_EQ(m_grid->LinesColor(),
        MeanColor(
            m_grid->palette().color(QPalette::Button), m_grid->palette().color(QPalette::Dark)));
}

TEST_F(GridHelpers, RowInViewAndCellUnderThePoint)
{
    for (int i = 0; i < 100; ++i)
        m_model->AddRow({ QString::number(i), u"<html>Zeile<br>%1</html>"_s.arg(i) });
    m_window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_window));
    EXPECT_TRUE(IsRowInView(m_grid, 0));
    EXPECT_FALSE(IsRowInView(m_grid, 99));
    // -1 and 100 are the nearest numbers outside the valid rows 0 to 99. They count as not in
    // view.
    EXPECT_FALSE(IsRowInView(m_grid, -1));
    EXPECT_FALSE(IsRowInView(m_grid, 100));

    // visualRect gives viewport coordinates. The copy call takes a screen position, hence
    // mapToGlobal, while the click and the remembered mouse point use viewport coordinates
    // directly.
    const QRect cell = m_grid->visualRect(m_grid->IndexOfRow(1, 1));
    CopyGridCellAtPos(m_grid, m_grid->viewport()->mapToGlobal(cell.center()), true);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), u"Zeile 1"_s);
    QTest::mouseClick(m_grid->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(GetMouseDownPoint(m_grid), cell.center());
}

} // namespace
