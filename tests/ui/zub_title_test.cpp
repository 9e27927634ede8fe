/*
 * Renders TQKTitle into images and checks single pixels or the rows that hold dark text; the last
 * two tests look at repaints and child widgets instead. Grab draws a title without showing it,
 * InkRows finds the text without knowing the font, and Hex turns both pixel values and palette
 * colours into comparable strings. Pixel positions are used as widget coordinates, which presumes
 * a device pixel ratio of 1.
 */
#include "ui/widgets/zub_title.h"

#include "dialog_driver.h"
#include "support/zub_test_support.h"

#include <QImage>
#include <QLabel>
#include <QPainter>

using namespace Qt::StringLiterals;

namespace
{

// Counts paint events and then lets the base class draw as usual.
class TCountingTitle : public TQKTitle
{
public:
    int paints = 0;

protected:
    void paintEvent(QPaintEvent *event) override
    {
        ++paints;
        TQKTitle::paintEvent(event);
    }
};

// Takes what QImage::pixel returns. Both overloads give #rrggbb without alpha, so a failed
// comparison prints readable colours.
QString Hex(QRgb rgb)
{
    return QColor(rgb).name();
}

QString Hex(const QColor &color)
{
    return color.name();
}

QImage Grab(TQKTitle &title)
{
    return title.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The rows (top to bottom) in which some pixel is darker than the threshold.
QList<int> InkRows(const QImage &image, int threshold = 128)
{
    // Rows come out in ascending order, so first() and last() bound the text; the list is empty if
    // nothing is dark enough. Numbers count from the top of the image passed in, which matters for
    // cropped copies.
    QList<int> rows;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qGray(image.pixel(x, y)) < threshold) {
                rows.append(y);
                // One dark pixel is enough, and leaving here keeps a row from being listed twice.
                break;
            }
        }
    }
    return rows;
}

TEST(Title, Shade_GradientRunsFromColorToColor)
{
    TQKTitle title;
    title.resize(256, 40);
    title.SetFromColor(QColor(0, 0, 255));
    title.SetToColor(QColor(255, 255, 255));
    // Pure red marks gaps: a column not covered by a band would show red 255 and blue 0.
    title.SetColor(QColor(255, 0, 0));
    ASSERT_EQ(title.BandCount(), 256);
    const QImage image = Grab(title);
    // Neighbouring bands overlap by about three pixels.
    const QColor left(image.pixel(0, 39));
    EXPECT_LE(left.red(), 3);
    EXPECT_EQ(left.blue(), 255);
    const QColor right(image.pixel(255, 39));
    EXPECT_GE(right.red(), 250);
    EXPECT_EQ(right.blue(), 255);
    // With 256 bands on 256 columns, red grows by about one per column, so column 128 lies near
    // 128.
    const QColor middle(image.pixel(128, 39));
    EXPECT_NEAR(middle.red(), 128, 3);
}

TEST(Title, Shade_TopToBottomWithBorder_FirstBandStartsAtRowZero)
{
    TQKTitle title;
    title.resize(60, 40);
    title.SetDirection(false);
    title.SetBorderWidth(2);
    // Equal end colours make the gradient a plain green, so that only the covered area is tested.
    title.SetFromColor(QColor(0, 128, 0));
    title.SetToColor(QColor(0, 128, 0));
    title.SetColor(QColor(255, 0, 0));
    const QImage image = Grab(title);
    EXPECT_EQ(Hex(image.pixel(30, 0)), Hex(QColor(0, 128, 0)));
    // The border columns keep the panel colour.
    EXPECT_EQ(Hex(image.pixel(0, 20)), Hex(QColor(255, 0, 0)));
}

TEST(Title, Flat_TopAligned_SeparatorOnTheLastTwoRows)
{
    TQKTitle title;
    title.resize(200, 50);
    title.SetTitleStyle(tsFlat);
    title.SetAlign(TQKTitle::alTop);
    const QImage image = Grab(title);
    const QPalette p = title.palette();
    EXPECT_EQ(Hex(image.pixel(100, 48)), Hex(p.color(QPalette::Dark)));
    EXPECT_EQ(Hex(image.pixel(100, 49)), Hex(p.color(QPalette::Light)));
    EXPECT_EQ(Hex(image.pixel(100, 47)), Hex(p.color(QPalette::Base)));
}

TEST(Title, Flat_GlyphAtTheRightEnd)
{
    TQKTitle title;
    title.resize(200, 50);
    title.SetTitleStyle(tsFlat);
    QPixmap glyph(16, 16);
    glyph.fill(QColor(0, 0, 200));
    title.SetGlyph(glyph);
    const QImage image = Grab(title);
    // x = 200 - 16 - 8, y = (50 - 16) / 2
    EXPECT_EQ(Hex(image.pixel(176, 17)), Hex(QColor(0, 0, 200)));
    // The glyph covers columns 176 to 191 and rows 17 to 32; columns 175 and 192 are its
    // neighbours on either side and must keep the background.
    EXPECT_EQ(Hex(image.pixel(175, 17)), Hex(title.palette().color(QPalette::Base)));
    EXPECT_EQ(Hex(image.pixel(191, 32)), Hex(QColor(0, 0, 200)));
    EXPECT_EQ(Hex(image.pixel(192, 17)), Hex(title.palette().color(QPalette::Base)));
}

TEST(Title, Caption_CentredAlone_AboveTheMiddleWithSubCaption_WrapsCentred)
{
    TQKTitle title;
    title.resize(300, 60);
    title.SetTitleStyle(tsFlat);
    title.SetCaption(u"Import"_s);
    QList<int> rows = InkRows(Grab(title));
    ASSERT_FALSE(rows.isEmpty());
    // The tolerance of 4 is needed because letters such as the p reach below the baseline and
    // shift the middle of the ink.
    EXPECT_NEAR((rows.first() + rows.last()) / 2.0, 30, 4);

    title.SetSubCaption(u"Dateien werden gelesen"_s);
    const QImage withSub = Grab(title);
    rows = InkRows(withSub.copy(0, 0, 300, 30));
    ASSERT_FALSE(rows.isEmpty());
    EXPECT_LE(rows.last(), 29); // the caption ends just above the middle
    EXPECT_FALSE(InkRows(withSub.copy(0, 31, 300, 29)).isEmpty());

    // The sub-caption has to go first, since with it the caption sits above the middle.
    title.SetSubCaption(QString());
    title.SetCaption(QStringList(12, u"Wort"_s).join(u' '));
    rows = InkRows(Grab(title));
    ASSERT_FALSE(rows.isEmpty());
    EXPECT_GT(rows.last() - rows.first(), title.fontMetrics().height()); // several lines
    EXPECT_NEAR((rows.first() + rows.last()) / 2.0, 30, 4);
}

// Only a shown widget gets paint events, and they arrive when events are processed. The count is
// therefore taken after the first caption has been painted.
TEST(Title, SameCaption_DoesNotRepaint)
{
    TCountingTitle title;
    title.resize(200, 40);
    title.show();
    title.SetCaption(u"Titel"_s);
    zubtest::ProcessEvents();
    const int paints = title.paints;
    title.SetCaption(u"Titel"_s);
    zubtest::ProcessEvents();
    EXPECT_EQ(title.paints, paints);
    title.SetCaption(u"Neu"_s);
    zubtest::ProcessEvents();
    EXPECT_GT(title.paints, paints);
}

TEST(Title, CoolStyle_LabelShowsCaption_RemovedBySwitchingToFlat)
{
    TQKTitle title;
    title.resize(200, 40);
    title.SetBorderWidth(3);
    title.SetCaption(u"Einstellungen"_s);
    title.SetTitleStyle(tsCool);
    auto *label = title.findChild<QLabel *>(u"CaptionLabel"_s);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), u"Einstellungen"_s);
    // Switching to tsCool resets the border from 3 to 0, and going back to flat does not restore
    // it.
    EXPECT_EQ(title.BorderWidth(), 0);
    title.SetCaption(u"Optionen"_s);
    EXPECT_EQ(label->text(), u"Optionen"_s);
    EXPECT_EQ(title.findChild<QFrame *>(u"CoolBar"_s)->geometry(), title.rect());
    // the bar follows the title's size
    title.show();
    // Qt delivers the resize event at once only to a visible widget; a hidden one would get it on
    // being shown.
    title.resize(320, 50);
    EXPECT_EQ(title.findChild<QFrame *>(u"CoolBar"_s)->geometry(), QRect(0, 0, 320, 50));

    title.SetTitleStyle(tsFlat);
    // No events are processed after the switch, so label and bar must be gone when SetTitleStyle
    // returns. The label pointer must not be used from here on.
    EXPECT_EQ(title.findChild<QLabel *>(u"CaptionLabel"_s), nullptr);
    EXPECT_EQ(title.findChild<QFrame *>(u"CoolBar"_s), nullptr);
    EXPECT_EQ(title.BorderWidth(), 0);
}

} // namespace
