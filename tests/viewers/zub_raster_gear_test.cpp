// The raster gear as a view: centring and bars, zoom, keys, link painting
// and clicks, the hotspot file beside a drawing, and the overview window.

#include "viewers/widgets/zub_gear_pan_window.h"
#include "viewers/widgets/zub_raster_gear.h"
#include "viewers/widgets/zub_virtual_scroll_box.h"
#include "viewers/zub_hotspot_files.h"

#include "support/zub_test_support.h"

#include <QBuffer>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QMouseEvent>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>
#include "zub_viewer_mouse.h"

using namespace Qt::StringLiterals;

namespace
{

QImage FilledPicture(int width, int height, const QColor &color)
{
    // A format without alpha, so the window colour cannot show through the drawing in tests that
    // look for it around the edges.
    QImage image(width, height, QImage::Format_RGB888);
    image.fill(color);
    return image;
}

using zubtest::SendMouse;

void Click(QWidget *widget, const QPoint &pos)
{
    // The last argument is the state of the buttons after the event: the left one is down after
    // the press, and none is after the release.
    SendMouse(widget, QEvent::MouseButtonPress, pos, Qt::LeftButton, Qt::LeftButton);
    SendMouse(widget, QEvent::MouseButtonRelease, pos, Qt::LeftButton, Qt::NoButton);
}

// A 400 x 400 gear on the (offscreen) screen.
class RasterGear : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The expected view coordinates in these tests are worked out from 400 x 400; another size
        // changes the fit scale and with it nearly every number below.
        gear.resize(400, 400);
        gear.show();
    }

    TQKScrollBar *Horz() const { return gear.ViewArea()->HorzBar(); }
    TQKScrollBar *Vert() const { return gear.ViewArea()->VertBar(); }
    // Takes the whole gear, scroll bars included. Tests that want the drawing area alone grab
    // PaintBox instead.
    QImage Shot() { return gear.grab().toImage(); }
    QColor Background() const { return gear.palette().color(QPalette::Window); }

    // A member by value, so each test starts with a new gear at zoom 100 and without a picture.
    TQKGearDll gear;
};

} // namespace

// --- scale, bars and zoom -----------------------------------------------------

TEST_F(RasterGear, SmallDrawing_CentredWithoutBarsUntilZoomedPastTheFit)
{
    // 200 x 100 fits the view at scale 2: 400 x 200, centred vertically.
    gear.SetImage(FilledPicture(200, 100, Qt::blue));
    EXPECT_EQ(gear.GetOrigin(), QPoint(0, 100));
    EXPECT_TRUE(Horz()->isHidden());
    EXPECT_TRUE(Vert()->isHidden());
    // The drawing covers rows 100 to 299, so the samples sit on both sides of its upper and lower
    // edge.
    const QImage shot = Shot();
    EXPECT_EQ(shot.pixelColor(200, 99), Background());
    EXPECT_EQ(shot.pixelColor(200, 100), QColor(Qt::blue));
    EXPECT_EQ(shot.pixelColor(399, 299), QColor(Qt::blue));
    EXPECT_EQ(shot.pixelColor(200, 300), Background());

    // Zoom is a percentage of the fit: 101 makes the drawing 404 x 202, too wide for the view but
    // not too high, so only the horizontal bar appears.
    gear.SetZoom(101);
    EXPECT_FALSE(Horz()->isHidden());
    EXPECT_TRUE(Vert()->isHidden());
    // The drawing area leaves the bar free.
    EXPECT_EQ(gear.PaintBox()->geometry(), gear.ViewArea()->GetClientRect());
    EXPECT_LT(gear.PaintBox()->height(), 400);

    // Zoomed in on both axes and back to the fit: the bars go again and the
    // drawing is centred in the whole view as before.
    gear.SetZoom(300);
    EXPECT_FALSE(Horz()->isHidden());
    EXPECT_FALSE(Vert()->isHidden());
    gear.SetZoom(100);
    EXPECT_TRUE(Horz()->isHidden());
    EXPECT_TRUE(Vert()->isHidden());
    // The fit has to be worked out for the view without bars. If the room they took were still
    // missing, the area would stay smaller and the origin would move.
    EXPECT_EQ(gear.PaintBox()->size(), QSize(400, 400));
    EXPECT_EQ(gear.GetOrigin(), QPoint(0, 100));
}

TEST_F(RasterGear, TransparentPixels_ShowTheWindowColourThrough)
{
    // left half clear, right half opaque red; fit at scale 2, centred
    QImage picture(200, 100, QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    for (int y = 0; y < 100; ++y)
        for (int x = 100; x < 200; ++x)
            picture.setPixelColor(x, y, Qt::red);
    gear.SetImage(picture);
    // The second round repeats the checks on a new paint, so a result that holds only the first
    // time, or colour piling up in the clear half, would be noticed. View (100, 200) is drawing
    // (50, 50) and (300, 200) is (150, 50); rows 99 and 300 are just outside.
    for (int paint = 0; paint < 2; ++paint) {
        const QImage shot = Shot();
        EXPECT_EQ(shot.pixelColor(100, 200), Background()) << paint;
        EXPECT_EQ(shot.pixelColor(300, 200), QColor(Qt::red)) << paint;
        EXPECT_EQ(shot.pixelColor(300, 99), Background()) << paint;
        EXPECT_EQ(shot.pixelColor(300, 300), Background()) << paint;
    }
}

TEST_F(RasterGear, ZoomedOut_TheAreaTheLargerCopyCoveredIsFilledAgain)
{
    // the drawing area alone: it paints every pixel itself
    gear.SetImage(FilledPicture(200, 100, Qt::blue));
    // Scale 6 makes the drawing 1200 x 600, so it covers the whole area and (10, 10) is blue
    // before the zoom goes down.
    gear.SetZoom(300);
    const QImage covered = gear.PaintBox()->grab().toImage();
    EXPECT_EQ(covered.pixelColor(10, 10), QColor(Qt::blue));
    // half the fit: 200 x 100, centred
    gear.SetZoom(50);
    // At scale 1 the drawing takes columns 100 to 299 and rows 150 to 249; the samples are its
    // corners and the pixels next to them.
    const QImage shot = gear.PaintBox()->grab().toImage();
    EXPECT_EQ(shot.pixelColor(10, 10), Background());
    EXPECT_EQ(shot.pixelColor(200, 149), Background());
    EXPECT_EQ(shot.pixelColor(200, 150), QColor(Qt::blue));
    EXPECT_EQ(shot.pixelColor(299, 249), QColor(Qt::blue));
    EXPECT_EQ(shot.pixelColor(300, 200), Background());
}

TEST_F(RasterGear, PaintingOff_TheDrawingAreaShowsOnlyTheWindowColour)
{
    gear.SetImage(FilledPicture(200, 100, Qt::blue));
    gear.SetPaintEnabled(false);
    const QImage shot = gear.PaintBox()->grab().toImage();
    EXPECT_EQ(shot.pixelColor(10, 10), Background());
    EXPECT_EQ(shot.pixelColor(200, 200), Background());
    gear.SetPaintEnabled(true);
    EXPECT_EQ(gear.PaintBox()->grab().toImage().pixelColor(200, 200), QColor(Qt::blue));
}

TEST_F(RasterGear, SetZoom_SameValueChangesNothing)
{
    gear.SetImage(FilledPicture(200, 100, Qt::white));
    gear.SetZoom(300);
    // Moves the view off the centre, so that a second SetZoom that centred again would change the
    // bar values.
    gear.ScrollBy(33, 17);
    const int horz = Horz()->value();
    const int vert = Vert()->value();
    ASSERT_GT(horz, 0);
    ASSERT_GT(vert, 0);
    gear.DrawRubberBand(QPoint(10, 10), QPoint(60, 60));
    // Created after the first SetZoom, so it counts only what the second call sends.
    QSignalSpy zoomSpy(&gear, &TQKImageView::ZoomChange);

    gear.SetZoom(300);
    EXPECT_EQ(Horz()->value(), horz);
    EXPECT_EQ(Vert()->value(), vert);
    EXPECT_EQ(zoomSpy.count(), 0);
    // Not even a repaint: the band is still there.
    EXPECT_EQ(gear.RubberBands().size(), 1u);
}

TEST_F(RasterGear, SetZoom_KeepsTheViewCentre)
{
    gear.SetImage(FilledPicture(200, 100, Qt::white));
    gear.SetZoom(400);
    // At scale 8 about 50 x 50 drawing pixels are visible. Around (150, 30) that stays inside the
    // 200 x 100 drawing, so the scroll range does not shift the centre and the comparison is about
    // the zoom alone.
    gear.CenterOn(150, 30);
    const QPoint before = gear.GetViewCenter();
    gear.SetZoom(800);
    const QPoint after = gear.GetViewCenter();
    EXPECT_NEAR(after.x(), before.x(), 1);
    EXPECT_NEAR(after.y(), before.y(), 1);
}

TEST_F(RasterGear, ZoomToRect_CentresTheRectangleAndReturnsTheUnroundedZoom)
{
    gear.SetImage(FilledPicture(200, 100, Qt::white));
    // View pixels (100, 150) to (199, 199) are drawing (50, 25) to (99, 49).
    const double zoom = gear.ZoomToRect(QRect(QPoint(100, 150), QPoint(199, 199)));
    // The rectangle is 49 drawing pixels wide and 24 high. Fitting the width needs scale 400 / 49
    // = 8.16, the height would allow 16.67, so the width decides. Divided by the fit scale 2 this
    // is 408.16 percent; GetZoom keeps only the whole number.
    EXPECT_DOUBLE_EQ(zoom, 200.0 / 49 * 100);
    EXPECT_EQ(gear.GetZoom(), 408);
    const QPoint center = gear.GetViewCenter();
    EXPECT_NEAR(center.x(), 74, 1);
    EXPECT_NEAR(center.y(), 37, 1);
}

TEST_F(RasterGear, ZoomToRect_AtTheCornerStopsAtTheRange)
{
    gear.SetImage(FilledPicture(200, 100, Qt::white));
    // The rectangle is drawing (0, 0) to (49, 24). With its middle in the centre of the view the
    // area above the drawing would show, so the scroll position stops at 0.
    gear.ZoomToRect(QRect(QPoint(0, 100), QPoint(99, 149)));
    EXPECT_EQ(gear.GetOrigin(), QPoint(0, 0));
    EXPECT_EQ(gear.ClientToImage(QPoint(0, 0)), QPoint(0, 0));
}

TEST_F(RasterGear, ZoomToRect_WithoutPictureKeepsTheZoom)
{
    // There is no scale to work from without a picture, so the current zoom comes back unchanged.
    EXPECT_EQ(gear.ZoomToRect(QRect(0, 0, 10, 10)), 100.0);
    EXPECT_EQ(gear.GetZoom(), 100);
}

TEST_F(RasterGear, ScrollToImagePos_PutsThePointTopLeftAsFarAsTheRangeAllows)
{
    gear.SetImage(FilledPicture(200, 100, Qt::white));
    gear.SetZoom(500); // scale 10
    gear.ScrollToImagePos(30, 20);
    EXPECT_EQ(gear.ClientToImage(QPoint(0, 0)), QPoint(30, 20));
    // Both values lie outside the drawing: the first is held at the left edge, the second at the
    // end of the bar.
    gear.ScrollToImagePos(-5, 1000);
    EXPECT_EQ(gear.ClientToImage(QPoint(0, 0)).x(), 0);
    EXPECT_EQ(Vert()->value(), Vert()->maximum());
}

TEST_F(RasterGear, VisibleRect_PercentOfTheDrawingAboveZoom100)
{
    TVisibleRect rect;
    gear.GetVisibleRect(rect);
    EXPECT_FALSE(rect.Valid); // no picture
    gear.SetImage(FilledPicture(200, 100, Qt::white));
    gear.GetVisibleRect(rect);
    EXPECT_FALSE(rect.Valid);
    gear.SetZoom(400); // scale 8: the view shows 50 x 50 drawing pixels
    gear.ScrollToImagePos(100, 20);
    gear.GetVisibleRect(rect);
    ASSERT_TRUE(rect.Valid);
    // Each side is a percentage of its own axis: left is 100 of 200, bottom is 70 of 100. The 50
    // pixels a side are the full 400 at scale 8, so the strip under the scroll bars counts as
    // visible.
    EXPECT_DOUBLE_EQ(rect.Left, 50.0);
    EXPECT_DOUBLE_EQ(rect.Top, 20.0);
    EXPECT_DOUBLE_EQ(rect.Right, 75.0);
    EXPECT_DOUBLE_EQ(rect.Bottom, 70.0);
}

// --- keys -------------------------------------------------------------------------

struct PageKeyCase : zubtest::NamedRow {
    Qt::Key key;
    // What the ScrollPage signal is expected to carry.
    int offset;
};

class RasterGearPageKeys : public RasterGear, public ::testing::WithParamInterface<PageKeyCase>
{
};

TEST_P(RasterGearPageKeys, Key_AsksTheOwnerToTurnThePage)
{
    QSignalSpy spy(&gear, &TQKImageView::ScrollPage);
    QTest::keyClick(&gear, GetParam().key);
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toInt(), GetParam().offset);
}

// End sends the highest int and Home a value two above the lowest, so they are not real page
// distances. A receiver that adds End's value to a positive page number in int overflows and has
// to bound it first.
INSTANTIATE_TEST_SUITE_P(Rows, RasterGearPageKeys,
    ::testing::Values(PageKeyCase { { "PageUp" }, Qt::Key_PageUp, -1 },
        PageKeyCase { { "PageDown" }, Qt::Key_PageDown, 1 },
        PageKeyCase { { "End" }, Qt::Key_End, 2147483647 },
        PageKeyCase { { "Home" }, Qt::Key_Home, -2147483646 }),
    zubtest::RowName);

TEST_F(RasterGear, ArrowKeys_ScrollByATenthOfTheView)
{
    gear.SetImage(FilledPicture(200, 100, Qt::white));
    gear.SetZoom(300);
    // Starts in the middle so that both bars have room; at an end of the range a key press would
    // be cut short.
    gear.CenterOn(100, 50);
    const int horz = Horz()->value();
    const int vert = Vert()->value();
    QTest::keyClick(&gear, Qt::Key_Right);
    EXPECT_EQ(Horz()->value(), horz + 400); // 40 view pixels, in tenths
    QTest::keyClick(&gear, Qt::Key_Up);
    EXPECT_EQ(Vert()->value(), vert - 400);
}

TEST_F(RasterGear, ZoomKeys_StopAtTheLimits)
{
    gear.SetImage(FilledPicture(200, 100, Qt::white));
    QSignalSpy spy(&gear, &TQKImageView::ZoomChange);
    gear.SetZoom(5990);
    QTest::keyClick(&gear, Qt::Key_Plus, Qt::KeypadModifier);
    EXPECT_EQ(gear.GetZoom(), 6000);
    QTest::keyClick(&gear, Qt::Key_Plus, Qt::KeypadModifier);
    EXPECT_EQ(gear.GetZoom(), 6000);
    // One signal for SetZoom(5990) and one for the step to 6000. The second key press changes
    // nothing and sends none.
    ASSERT_EQ(spy.count(), 2);
    EXPECT_EQ(spy.at(1).at(0).toInt(), 6000);

    // 110 is close enough to the lower limit that a step would pass it; the zoom has to stop at
    // 100, and the second press has to leave it there.
    gear.SetZoom(110);
    QTest::keyClick(&gear, Qt::Key_Minus, Qt::KeypadModifier);
    QTest::keyClick(&gear, Qt::Key_Minus, Qt::KeypadModifier);
    EXPECT_EQ(gear.GetZoom(), 100);

    // Only the numeric pad zooms.
    QTest::keyClick(&gear, Qt::Key_Plus);
    EXPECT_EQ(gear.GetZoom(), 100);
}

TEST_F(RasterGear, Wheel_OverTheDrawingZoomsUnlessPreview)
{
    gear.SetImage(FilledPicture(200, 100, Qt::white));
    QWidget *box = gear.PaintBox();
    // One notch of a wheel is 120 units. The event goes to the drawing area and not to the gear,
    // as it would with the mouse over the drawing.
    const auto wheel = [box] {
        QWheelEvent event(QPointF(50, 50), QPointF(box->mapToGlobal(QPoint(50, 50))), QPoint(),
            QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(box, &event);
    };
    wheel();
    EXPECT_EQ(gear.GetZoom(), 120);
    gear.SetViewOptions(TQKImageView::voDefault | TQKImageView::voPreview);
    wheel();
    EXPECT_EQ(gear.GetZoom(), 120);
    gear.SetViewOptions(TQKImageView::voDefault);
    wheel();
    // 120 grows to 144, which shows that a notch multiplies by 1.2; adding 20 would give 140. It
    // also shows that the notch ignored in preview was not saved up.
    EXPECT_EQ(gear.GetZoom(), 144);
}

// --- links ------------------------------------------------------------------------

struct PenColorCase : zubtest::NamedRow {
    QRgb requested;
    // The colour the device would really show for the requested one; only a grey here can lead to
    // a replacement.
    QRgb nearest;
    QRgb expected;
};

class LinkPenColors : public ::testing::TestWithParam<PenColorCase>
{
};

TEST_P(LinkPenColors, GreyFromADeviceBecomesPureColour)
{
    const PenColorCase &row = GetParam();
    EXPECT_EQ(LinkPenColor(QColor(row.requested), QColor(row.nearest)), QColor(row.expected));
}

// In the first row green is below blue and red is below green as well, yet blue is expected, so
// the test for blue has to come before the one for green. The row with 100, 100, 50 has no single
// strongest component and keeps the grey.
INSTANTIATE_TEST_SUITE_P(Rows, LinkPenColors,
    ::testing::Values(PenColorCase { { "GreenBelowBlue_Blue" }, qRgb(10, 20, 200),
                          qRgb(128, 128, 128), qRgb(0, 0, 255) },
        PenColorCase {
            { "RedBelowGreen_Green" }, qRgb(10, 200, 100), qRgb(128, 128, 128), qRgb(0, 255, 0) },
        PenColorCase {
            { "GreenBelowRed_Red" }, qRgb(200, 100, 50), qRgb(192, 192, 192), qRgb(255, 0, 0) },
        PenColorCase { { "NoComponentAbove_StaysGrey" }, qRgb(100, 100, 50), qRgb(128, 128, 128),
            qRgb(128, 128, 128) },
        PenColorCase { { "GreyRequested_StaysGrey" }, qRgb(90, 90, 90), qRgb(128, 128, 128),
            qRgb(128, 128, 128) },
        PenColorCase {
            { "ColourFromDevice_Kept" }, qRgb(200, 100, 50), qRgb(128, 0, 0), qRgb(128, 0, 0) }),
    zubtest::RowName);

TEST(LinkPenColorsOnDevices, NearestColourFollowsTheDepth)
{
    // The second argument is the depth in bits: 32 keeps the colour, 4 leaves the 16 basic
    // colours, 1 only black and white.
    EXPECT_EQ(NearestDeviceColor(QColor(150, 140, 160), 32), QColor(150, 140, 160));
    EXPECT_EQ(NearestDeviceColor(QColor(250, 10, 10), 4), QColor(255, 0, 0));
    EXPECT_EQ(NearestDeviceColor(QColor(200, 200, 200), 1), QColor(Qt::white));
    // A pale violet comes out grey on 16 colours and is then drawn blue.
    const QColor requested(150, 140, 160);
    const QColor nearest = NearestDeviceColor(requested, 4);
    EXPECT_EQ(nearest, QColor(128, 128, 128));
    EXPECT_EQ(LinkPenColor(requested, nearest), QColor(0, 0, 255));
}

TEST_F(RasterGear, Links_PaintedInTheirColoursCombinedWithTheDrawing)
{
    // White drawing with a black bar under link B; scale 2, origin (0, 100).
    QImage picture = FilledPicture(200, 100, Qt::white);
    // The bar is at view columns 240 to 243 and rows 140 to 161, inside link B and clear of the
    // other two.
    for (int y = 20; y <= 30; ++y)
        for (int x = 120; x <= 121; ++x)
            picture.setPixelColor(x, y, Qt::black);
    gear.SetImage(picture);
    const QColor marked(255, 128, 128);
    const QColor unmarked(0, 255, 0);
    // The first colour and style apply while the link is unmarked, the second pair once it is
    // marked. A is marked below, so it shows the second pair and the others show the first.
    gear.AddLink(
        10, 10, 40, 40, u"A"_s, {}, {}, true, u"N"_s, {}, unmarked, lsFull, marked, lsFull);
    gear.AddLink(
        100, 10, 140, 40, u"B"_s, {}, {}, true, u"N"_s, {}, unmarked, lsFull, marked, lsFull);
    gear.AddLink(
        150, 10, 180, 40, u"C"_s, {}, {}, true, u"N"_s, {}, unmarked, lsLine, marked, lsFull);
    gear.MarkLinks(u"A"_s);

    // Colours are combined bit by bit with the drawing: white AND green is green, black AND green
    // stays black. Link C's bottom edge at drawing row 40 is view row 40 * 2 + 100 = 180.
    const QImage shot = Shot();
    EXPECT_EQ(shot.pixelColor(50, 150), marked); // A, drawing (25, 25)
    EXPECT_EQ(shot.pixelColor(200, 150), unmarked); // B, drawing (100, 25)
    EXPECT_EQ(shot.pixelColor(241, 150), QColor(Qt::black)); // AND keeps black
    EXPECT_EQ(shot.pixelColor(19, 119), QColor(Qt::white)); // outside A
    // C is only a line along its bottom edge.
    EXPECT_EQ(shot.pixelColor(330, 180), unmarked);
    EXPECT_EQ(shot.pixelColor(330, 150), QColor(Qt::white));
}

TEST_F(RasterGear, DrawingAndLinks_LineUpWhenZoomedAndScrolled)
{
    QImage picture = FilledPicture(200, 100, Qt::white);
    picture.setPixelColor(50, 30, Qt::black);
    gear.SetImage(picture);
    // A scale that is no whole number makes rounding visible: if the painting rounded differently
    // from ImageToClient, the single black pixel would be off the place worked out for it.
    gear.SetZoom(1234); // scale 24.68
    gear.CenterOn(48, 29);
    const QPoint start = gear.ImageToClient(QPoint(50, 30));
    const QPoint end = gear.ImageToClient(QPoint(51, 31));
    const QPoint middle = (start + end) / 2;
    const QImage shot = Shot();
    EXPECT_EQ(shot.pixelColor(middle), QColor(Qt::black));
    // The samples keep a pixel or two away from the edges, inside and outside, so the test allows
    // for the rounding of the edge itself but not for a larger shift.
    EXPECT_EQ(shot.pixelColor(start.x() + 1, start.y() + 1), QColor(Qt::black));
    EXPECT_EQ(shot.pixelColor(end.x() - 2, end.y() - 2), QColor(Qt::black));
    EXPECT_EQ(shot.pixelColor(start.x() - 2, middle.y()), QColor(Qt::white));
    EXPECT_EQ(shot.pixelColor(end.x() + 1, middle.y()), QColor(Qt::white));
    EXPECT_EQ(shot.pixelColor(middle.x(), start.y() - 2), QColor(Qt::white));
}

TEST_F(RasterGear, LinkAt_EdgesInclusiveInnermostLinkWins)
{
    gear.SetImage(FilledPicture(200, 100, Qt::white));
    const auto add = [this](int left, int top, int right, int bottom, const QString &key) {
        gear.AddLink(left, top, right, bottom, key, {}, {}, true, u"N"_s, {}, Qt::green, lsLine,
            Qt::red, lsFull);
    };
    // a cabinet with two devices, one added before it and one after; two
    // labels of the same size overlapping; two links crossing each other
    add(100, 50, 120, 70, u"before"_s);
    add(90, 10, 190, 90, u"cabinet"_s);
    add(150, 20, 170, 40, u"after"_s);
    add(10, 10, 20, 20, u"first"_s);
    add(15, 15, 30, 30, u"second"_s);
    add(40, 60, 60, 70, u"label1"_s);
    add(50, 60, 70, 70, u"label2"_s);
    // Goes from drawing to view coordinates and back through LinkAt. At the fit scale of 2 this is
    // exact, so the samples on edges and corners really hit them. A missing link is reported as a
    // word so that it can be compared like a key.
    const auto keyAt = [this](int x, int y) {
        TGearLink *link = gear.LinkAt(gear.ImageToClient(QPoint(x, y)));
        return link ? link->Key : u"none"_s;
    };
    EXPECT_EQ(keyAt(110, 60), u"before"_s);
    EXPECT_EQ(keyAt(160, 30), u"after"_s);
    EXPECT_EQ(keyAt(170, 40), u"after"_s); // its bottom-right corner
    EXPECT_EQ(keyAt(100, 80), u"cabinet"_s);
    EXPECT_EQ(keyAt(190, 90), u"cabinet"_s);
    EXPECT_EQ(keyAt(20, 20), u"first"_s); // bottom-right corner, in the smaller
    EXPECT_EQ(keyAt(10, 10), u"first"_s);
    EXPECT_EQ(keyAt(18, 18), u"first"_s); // overlap
    EXPECT_EQ(keyAt(21, 21), u"second"_s);
    EXPECT_EQ(keyAt(55, 65), u"label2"_s); // equal sizes: the one drawn last
    EXPECT_EQ(keyAt(45, 65), u"label1"_s);
    // One pixel past the right edge of the second link, where no other link lies.
    EXPECT_EQ(keyAt(31, 25), u"none"_s);

    // the cursor, the click and the hint all ask LinkAtCursor
    QCursor::setPos(gear.PaintBox()->mapToGlobal(gear.ImageToClient(QPoint(30, 30))));
    ASSERT_NE(gear.LinkAtCursor(), nullptr);
    EXPECT_EQ(gear.LinkAtCursor()->Key, u"second"_s);
    QCursor::setPos(gear.PaintBox()->mapToGlobal(gear.ImageToClient(QPoint(105, 55))));
    ASSERT_NE(gear.LinkAtCursor(), nullptr);
    EXPECT_EQ(gear.LinkAtCursor()->Key, u"before"_s);
}

TEST_F(RasterGear, Click_OnALinkRaisesTheLinkClickInstead)
{
    gear.SetImage(FilledPicture(200, 100, Qt::white));
    gear.AddLink(
        10, 10, 40, 40, u"A"_s, {}, {}, true, u"N"_s, {}, Qt::green, lsLine, Qt::red, lsFull);
    QSignalSpy clicks(&gear, &TQKImageView::Click);
    QSignalSpy doubleClicks(&gear, &TQKImageView::DblClick);
    QList<QString> linkClicks;
    QList<QString> linkDoubleClicks;
    // Copies the key while the signal is handled, so that the comparison later does not depend on
    // the link still being there.
    QObject::connect(&gear, &TQKImageView::LinkClick, &gear,
        [&linkClicks](TGearLink *link) { linkClicks.append(link->Key); });
    QObject::connect(&gear, &TQKImageView::LinkDblClick, &gear,
        [&linkDoubleClicks](TGearLink *link) { linkDoubleClicks.append(link->Key); });
    QWidget *box = gear.PaintBox();

    const QPoint onLink = gear.ImageToClient(QPoint(20, 20));
    // The real cursor has to be moved too: the link comes from LinkAtCursor, not from the position
    // in the event.
    QCursor::setPos(box->mapToGlobal(onLink));
    Click(box, onLink);
    EXPECT_EQ(linkClicks, QList<QString> { u"A"_s });
    EXPECT_EQ(clicks.count(), 0);

    // A double click: one click for the first press, then the plain double
    // click before the link's.
    SendMouse(box, QEvent::MouseButtonDblClick, onLink, Qt::LeftButton, Qt::LeftButton);
    SendMouse(box, QEvent::MouseButtonRelease, onLink, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(doubleClicks.count(), 1);
    EXPECT_EQ(linkDoubleClicks, QList<QString> { u"A"_s });
    EXPECT_EQ(linkClicks.size(), 1);

    // Away from the link the roles are reversed: the plain click is sent and the link count stays
    // at 1.
    const QPoint offLink = gear.ImageToClient(QPoint(150, 80));
    QCursor::setPos(box->mapToGlobal(offLink));
    Click(box, offLink);
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_EQ(linkClicks.size(), 1);
}

TEST_F(RasterGear, RubberBand_DrawnTwiceIsGone)
{
    gear.SetImage(FilledPicture(200, 100, Qt::white));
    const QImage before = Shot();
    // The corners are given from bottom right to top left; the band has to be stored in order all
    // the same.
    gear.DrawRubberBand(QPoint(160, 180), QPoint(100, 150));
    ASSERT_EQ(gear.RubberBands().size(), 1u);
    EXPECT_EQ(gear.RubberBands().front(), QRect(QPoint(100, 150), QPoint(160, 180)));

    // A dotted frame inside the band's edges, white turned black.
    const QImage with = Shot();
    // The searched area is 10 pixels wider than the band on each side, so paint outside it is
    // found as well. The frame's right and bottom edges are at 159 and 179, one short of the
    // band's corner.
    int changed = 0;
    for (int y = 140; y < 190; ++y) {
        for (int x = 90; x < 170; ++x) {
            if (with.pixel(x, y) == before.pixel(x, y))
                continue;
            ++changed;
            EXPECT_EQ(with.pixelColor(x, y), QColor(Qt::black));
            const bool onEdge = ((x == 100 || x == 159) && y >= 150 && y <= 179)
                || ((y == 150 || y == 179) && x >= 100 && x <= 159);
            EXPECT_TRUE(onEdge) << x << "," << y;
        }
    }
    // The frame's outline has 2 * 60 + 2 * 28 = 176 pixels and a dotted line fills only part of
    // them. The lower bound makes sure that something was drawn, since the loop would also pass
    // with no change at all.
    EXPECT_GT(changed, 40);

    // The same band with its corners swapped has to count as the same rectangle, or a second one
    // would be added instead of the first being removed.
    gear.DrawRubberBand(QPoint(100, 150), QPoint(160, 180));
    EXPECT_TRUE(gear.RubberBands().empty());
    EXPECT_EQ(Shot(), before);
}

// --- documents and hotspot files ------------------------------------------------

TEST_F(RasterGear, HasDocument_OnlyAfterThePictureWasPainted)
{
    const QString folder = zubtest::ScratchDir() + u"/gear"_s;
    QDir().mkpath(folder);
    const QString drawing = folder + u"/Sheet1.png"_s;
    ASSERT_TRUE(FilledPicture(200, 100, Qt::white).save(drawing, "PNG"));

    gear.LoadFromFile(drawing);
    EXPECT_EQ(gear.GetImageWidth(), 200);
    EXPECT_FALSE(gear.HasDocument());
    // Shot is called for its side effect: grabbing the gear paints it, and that turns HasDocument
    // on. Turning the picture resets it until the next paint.
    Shot();
    EXPECT_TRUE(gear.HasDocument());
    gear.Rotate(90);
    EXPECT_FALSE(gear.HasDocument());
    Shot();
    EXPECT_TRUE(gear.HasDocument());

    gear.LoadFromFile(QString());
    Shot();
    EXPECT_FALSE(gear.HasDocument());
    // Starts with some text so that the check shows the name being overwritten and not merely left
    // alone.
    QString name = u"x"_s;
    gear.GetFileName(name);
    EXPECT_TRUE(name.isEmpty());
}

TEST_F(RasterGear, ReadHotspotSources_TheSenFileBesideTheDrawing)
{
    const QString folder = zubtest::ScratchDir() + u"/hotspots"_s;
    QDir().mkpath(folder);
    const QString drawing = folder + u"/Sheet2.png"_s;
    ASSERT_TRUE(FilledPicture(50, 50, Qt::white).save(drawing, "PNG"));
    THotSpotLinksArray table;

    gear.LoadFromFile(drawing);
    // Has to run before the SEN file is written below: it shows that a drawing without one gives
    // no rows.
    gear.ReadHotspotSources(table);
    EXPECT_EQ(table.GetRowCount(), 0);

    // Authored on Windows: the extension's case differs.
    QFile sen(folder + u"/Sheet2.SEN"_s);
    ASSERT_TRUE(sen.open(QIODevice::WriteOnly));
    sen.write(FormatSenLine(u"1"_s, u"2"_s, u"30"_s, u"40"_s, u"N"_s, u"0010"_s).toLatin1() + "\r\n"
        + FormatSenLine(u"5"_s, u"6"_s, u"7"_s, u"8"_s, u"G"_s, u"ASSY"_s).toLatin1() + "\r\n");
    // Closing writes out what the file object still holds, so the read that follows finds both
    // lines.
    sen.close();
    gear.ReadHotspotSources(table);
    ASSERT_EQ(table.GetRowCount(), 2);
    EXPECT_EQ(table.GetText(0), u"0010"_s);
    EXPECT_EQ(table.GetRight(0).toInt(), 30);
    EXPECT_EQ(table.GetArt(1), u"G"_s);
}

// --- overview window --------------------------------------------------------------

class RasterGearPanWindow : public RasterGear
{
protected:
    void SetUp() override
    {
        // The gear has to have its size and be shown first, because the overview's frame is worked
        // out from the main view.
        RasterGear::SetUp();
        gear.SetImage(FilledPicture(200, 100, Qt::white));
        host.resize(100, 60);
        host.show();
        // The picture is set before this call, so the overview has one from the start. A failed
        // ASSERT below ends SetUp and keeps the test body from using a null window.
        gear.ShowPanWindow(&host);
        pan = gear.PanWindow();
        ASSERT_NE(pan, nullptr);
    }

    QWidget *PanBox() const { return pan->Gear()->PaintBox(); }

    QWidget host;
    // A QPointer turns null when the window is deleted, which is how a test can see that hiding
    // really frees it.
    QPointer<TfrmGearPanWindow> pan;
};

TEST_F(RasterGearPanWindow, Frame_ClippedToTheClientAreaWithMargins)
{
    EXPECT_EQ(pan->geometry(), host.rect());
    // The main view shows drawing (0, -50) to (200, 150); the overview has
    // scale 0.5 and origin (0, 5).
    EXPECT_EQ(pan->ViewRect(), QRect(QPoint(0, -50), QPoint(200, 150)));
    // In the overview the visible part reaches from (0, -50 * 0.5 + 5) = (0, -20) to (100, 80),
    // more than the 60 rows there are, so it is cut to the client area.
    EXPECT_EQ(pan->FrameRect(), QRect(0, 0, 100, 60));
    const QImage shot = pan->grab().toImage();
    EXPECT_EQ(shot.pixelColor(0, 30), QColor(Qt::red));
    EXPECT_EQ(shot.pixelColor(99, 30), QColor(Qt::red));
    EXPECT_EQ(shot.pixelColor(50, 59), QColor(Qt::red));
    EXPECT_EQ(shot.pixelColor(50, 30), QColor(240, 240, 240)); // white, darkened
}

TEST_F(RasterGearPanWindow, Frame_FollowsTheMainView)
{
    gear.SetZoom(400); // the main view shows 50 x 50 drawing pixels
    gear.ScrollToImagePos(100, 20);
    EXPECT_EQ(pan->ViewRect(), QRect(QPoint(100, 20), QPoint(150, 70)));
    // Left is 100 * 0.5 = 50 and top is 20 * 0.5 + 5 = 15. The far corner works out as (75, 40)
    // and belongs to the outside, so the last pixels are 74 and 39.
    EXPECT_EQ(pan->FrameRect(), QRect(QPoint(50, 15), QPoint(74, 39)));
    // The bar counts tenths of a view pixel: 1600 are 160 pixels, at scale 8 that is 20 drawing
    // pixels, from 100 back to 80.
    Horz()->setValue(Horz()->value() - 1600); // the user drags the bar 160 pixels
    EXPECT_EQ(pan->ViewRect().left(), 80);
}

TEST_F(RasterGearPanWindow, Click_CentresTheMainViewThere)
{
    gear.SetZoom(300);
    QSignalSpy panSpy(pan.data(), &TfrmGearPanWindow::Pan);
    Click(PanBox(), QPoint(50, 30));
    ASSERT_EQ(panSpy.count(), 1);
    // Click (50, 30) is drawing (50 / 0.5, (30 - 5) / 0.5) = (100, 50). Press and release together
    // send a single Pan.
    EXPECT_EQ(panSpy.at(0).at(0).toInt(), 100);
    EXPECT_EQ(panSpy.at(0).at(1).toInt(), 50);
    const QPoint center = gear.GetViewCenter();
    EXPECT_NEAR(center.x(), 100, 1);
    EXPECT_NEAR(center.y(), 50, 1);
}

TEST_F(RasterGearPanWindow, Drag_MovesOnlyWhileTheButtonIsDown)
{
    QSignalSpy panSpy(pan.data(), &TfrmGearPanWindow::Pan);
    SendMouse(PanBox(), QEvent::MouseMove, QPoint(20, 20), Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(panSpy.count(), 0);

    SendMouse(PanBox(), QEvent::MouseButtonPress, QPoint(20, 20), Qt::LeftButton, Qt::LeftButton);
    EXPECT_TRUE(pan->Dragging());
    SendMouse(PanBox(), QEvent::MouseMove, QPoint(30, 20), Qt::NoButton, Qt::LeftButton);
    // The press itself already moved the view, so the first move is the second signal: x = 30 in
    // the overview is 60 in the drawing.
    EXPECT_EQ(panSpy.count(), 2);
    EXPECT_EQ(panSpy.at(1).at(0).toInt(), 60);

    SendMouse(PanBox(), QEvent::MouseButtonRelease, QPoint(30, 20), Qt::LeftButton, Qt::NoButton);
    EXPECT_FALSE(pan->Dragging());
    SendMouse(PanBox(), QEvent::MouseMove, QPoint(40, 20), Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(panSpy.count(), 2);
}

TEST_F(RasterGearPanWindow, PictureChanges_ReachTheOverviewAndHideFreesIt)
{
    EXPECT_EQ(pan->Gear()->GetImageWidth(), 200);
    EXPECT_EQ(pan->Gear()->GetZoom(), 100);
    // A change to the picture in the main gear has to be passed on; the overview has a gear of its
    // own and keeps its own size.
    gear.Resize(80, 40);
    EXPECT_EQ(pan->Gear()->GetImageWidth(), 80);
    // Zoom keys never reach the overview.
    QTest::keyClick(pan->Gear(), Qt::Key_Plus, Qt::KeypadModifier);
    EXPECT_EQ(pan->Gear()->GetZoom(), 100);

    host.resize(120, 80);
    EXPECT_EQ(pan->geometry(), host.rect());

    gear.HidePanWindow();
    // Checked without running the event loop in between, so the window has to be gone by the time
    // HidePanWindow returns.
    EXPECT_TRUE(pan.isNull());
    EXPECT_EQ(gear.PanWindow(), nullptr);
}

namespace
{

// Kept outside the test because a Qt message handler is a plain function and cannot carry a list
// along.
QStringList g_warnings;

void KeepWarning(QtMsgType type, const QMessageLogContext &, const QString &text)
{
    if (type == QtWarningMsg)
        g_warnings.append(text);
}

} // namespace

// A drawing too large to hold leaves the gear empty and says why in the log.
TEST_F(RasterGear, TooLargeDrawing_StaysEmptyAndSaysWhyInTheLog)
{
    // a GIF of 35 bytes with a screen of 65535 x 65535
    QByteArray gif(
        "GIF89a\xFF\xFF\xFF\xFF\x80\0\0\0\0\0\xFF\xFF\xFF,\0\0\0\0\1\0\1\0\0\2\2L\1\0;", 35);
    QBuffer stream(&gif);
    stream.open(QIODevice::ReadOnly);
    // Emptied first, so that the count below covers this load alone.
    g_warnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(KeepWarning);
    const bool loaded = gear.LoadFromStream(&stream, u"Z1.gif"_s);
    // The old handler goes back before the checks: an ASSERT that fails leaves the test at once,
    // and later tests would then run with their messages swallowed.
    qInstallMessageHandler(previous);
    EXPECT_FALSE(loaded);
    EXPECT_EQ(gear.GetImageWidth(), 0);
    ASSERT_EQ(g_warnings.size(), 1);
    EXPECT_TRUE(g_warnings.at(0).startsWith(u"drawing Z1.gif not loaded:"_s));
    EXPECT_TRUE(g_warnings.at(0).contains(u"picture too large: 65535 x 65535 pixels"_s));
}
