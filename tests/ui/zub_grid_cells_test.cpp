// Row heights, check-box size and place, shortening with "..." and the
// pictures of HTML cells.

#include "ui/zub_grid_cells.h"
#include "ui/zub_pictures.h"

#include "support/zub_test_support.h"

#include <QFontMetrics>
#include <QImage>

using namespace Qt::StringLiterals;

namespace
{

// Halves round up: 13 gives 19.5 and becomes 20, 15 gives 22.5 and becomes 23. A text height of 0
// gives 0, with no minimum row height.
TEST(GridCells, RowHeightIsThreeHalvesOfTheTextHeightRounded)
{
    const struct {
        int text;
        int row;
    } cases[] = { { 13, 20 }, { 12, 18 }, { 14, 21 }, { 15, 23 }, { 16, 24 }, { 0, 0 } };
    for (const auto &c : cases)
        EXPECT_EQ(RowHeightForTextHeight(c.text), c.row) << c.text;
}

TEST(GridCells, RowHeightFollowsTheFont)
{
    int previous = 0;
    for (int pixels : { 9, 13, 20, 32 }) {
        QFont font;
        font.setPixelSize(pixels);
        const int text = QFontMetrics(font).height();
        const int row = GetRowHeightForFont(font);
        // The two bounds pin the row to one and a half times the text height, rounded up, without
        // floating point. For a text height of 15 only 23 fits, since 45 <= 46 <= 46.
        EXPECT_GE(2 * row, 3 * text) << pixels;
        EXPECT_LE(2 * row, 3 * text + 1) << pixels;
        EXPECT_GT(row, previous) << pixels;
        previous = row;
    }
}

// The size is 13 * dpi / 96 with the fraction dropped. 144 shows the direction: 19.5 gives 19, not
// 20, unlike the row heights, which round up.
TEST(GridCells, CheckBoxSizeFollowsTheDpi)
{
    EXPECT_EQ(CheckBoxSizeForDpi(96), 13);
    EXPECT_EQ(CheckBoxSizeForDpi(120), 16);
    EXPECT_EQ(CheckBoxSizeForDpi(144), 19);
    EXPECT_EQ(CheckBoxSizeForDpi(192), 26);
}

TEST(GridCells, CheckBoxIsCentredButNeverLeftOrAboveTheCell)
{
    // Half of the spare room goes before the box on each axis: 10 + (33 - 13) / 2 = 20 and 20 +
    // (23 - 13) / 2 = 25.
    EXPECT_EQ(CheckBoxPlacement(QRect(10, 20, 33, 23), 13), QRect(20, 25, 13, 13));
    // Too small: the box starts at the cell's corner (and is cut at its
    // right and bottom edges by the drawing).
    EXPECT_EQ(CheckBoxPlacement(QRect(10, 20, 8, 6), 13), QRect(10, 20, 13, 13));
    // Each axis is handled on its own. The width still centres, 10 + 17 / 2 = 18, while the height
    // is too small and keeps the cell's top.
    EXPECT_EQ(CheckBoxPlacement(QRect(10, 20, 30, 6), 13), QRect(18, 20, 13, 13));
}

TEST(GridCells, MeanColourHalvesTheSums)
{
    // The halves are dropped: 255 / 2 gives 127 and 21 / 2 gives 10.
    EXPECT_EQ(MeanColor(QColor(255, 0, 10), QColor(0, 255, 11)), QColor(127, 127, 10));
}

// Every character 10 pixels wide; the measured texts are recorded.
struct TRecordingWidth {
    // A pointer, so that the const call operator can still append and the texts end up in the
    // test's own list even if the functor is copied.
    QStringList *measured;
    qreal operator()(const QString &text) const
    {
        measured->append(text);
        return 10.0 * text.size();
    }
};

// A limit of 10 is narrower than any candidate, so all are measured. The last one, "A...", is
// returned although it is 40 wide.
TEST(GridCells, EllipsisCandidatesGoFromTheWholeTextDownToOneCharacter)
{
    QStringList measured;
    EXPECT_EQ(TruncateWithEllipsis(u"AB CD"_s, TRecordingWidth { &measured }, 10), u"A..."_s);
    // "AB..." is measured twice: once cut after the blank, which is removed before the dots, and
    // once cut after the "B".
    EXPECT_EQ(measured,
        QStringList(
            { u"AB CD"_s, u"AB CD..."_s, u"AB C..."_s, u"AB..."_s, u"AB..."_s, u"A..."_s }));
}

// A width equal to the limit fits: "AB..." is exactly 50 wide. The search ends there, so the
// second "AB..." is not measured.
TEST(GridCells, EllipsisStopsAtTheFirstCandidateThatFits)
{
    QStringList measured;
    EXPECT_EQ(TruncateWithEllipsis(u"AB CDE"_s, TRecordingWidth { &measured }, 50), u"AB..."_s);
    EXPECT_EQ(measured,
        QStringList({ u"AB CDE"_s, u"AB CDE..."_s, u"AB CD..."_s, u"AB C..."_s, u"AB..."_s }));

    measured.clear();
    EXPECT_EQ(TruncateWithEllipsis(u"ABC"_s, TRecordingWidth { &measured }, 30), u"ABC"_s);
    EXPECT_EQ(measured, QStringList({ u"ABC"_s }));
}

TEST(GridCells, EllipsisPerLineKeepsTheLineBreaks)
{
    // The limit applies to each line separately. The first line is 70 wide and shrinks to 50, the
    // second is 20 wide and stays, and the final line break survives.
    QStringList measured;
    EXPECT_EQ(TruncateLinesWithEllipsis(u"ABCDEFG\r\nAB\r\n"_s, TRecordingWidth { &measured }, 50),
        u"AB...\r\nAB\r\n"_s);
}

class GridHtmlCell : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QImage picture(16, 16, QImage::Format_ARGB32);
        picture.fill(Qt::red);
        AddNamedPng(u"GridTestPicture"_s, picture);
        QImage wide(40, 16, QImage::Format_ARGB32);
        wide.fill(Qt::blue);
        AddNamedPng(u"GridTestWide"_s, wide);
    }
};

TEST_F(GridHtmlCell, PictureUnderThePointIsCountedInTextOrder)
{
    QFont font;
    font.setPixelSize(12);
    const TQKHtmlCellDocument document(
        u"<html>ab <img src=\"GridTestPicture\"> cd <img src=\"GridTestWide,1,BOOL_TRUE\"></html>"_s,
        font);
    const QRectF first = document.PictureRect(0);
    const QRectF second = document.PictureRect(1);
    // The points tested below are computed from these rectangles, so the test stops here if a
    // picture was not found or has the wrong size.
    ASSERT_EQ(first.size(), QSizeF(16, 16));
    ASSERT_EQ(second.size(), QSizeF(40, 16));
    EXPECT_LT(first.right(), second.left());

    EXPECT_EQ(document.PictureIndexAt(first.center()), 0);
    EXPECT_EQ(document.PictureIndexAt(first.topLeft() + QPointF(1, 1)), 0);
    EXPECT_EQ(document.PictureIndexAt(second.center()), 1);
    EXPECT_EQ(document.PictureIndexAt(QPointF(second.right() - 1, second.center().y())), 1);
    EXPECT_EQ(document.PictureIndexAt(QPointF(1, first.center().y())), -1); // on "a"
    EXPECT_EQ(document.PictureIndexAt(QPointF(second.right() + 20, second.center().y())), -1);
    // An index past the last picture gives an empty rectangle, not a failure.
    EXPECT_TRUE(document.PictureRect(2).isEmpty());
}

// Both tags name the same picture, yet each occurrence has its own index and rectangle.
TEST_F(GridHtmlCell, PicturesOnALaterLineAreFound)
{
    QFont font;
    font.setPixelSize(12);
    const TQKHtmlCellDocument document(
        u"<html><img src=\"GridTestPicture\"><br><img src=\"GridTestPicture\"></html>"_s, font);
    const QRectF first = document.PictureRect(0);
    const QRectF second = document.PictureRect(1);
    EXPECT_GE(second.top(), first.bottom());
    EXPECT_EQ(document.PictureIndexAt(second.center()), 1);
}

} // namespace
