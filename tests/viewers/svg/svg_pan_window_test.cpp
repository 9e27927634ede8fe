// The SVG overview window: its rectangle for the main view's size and zoom,
// centring, and dragging kept inside the view box.

#include "svg_test_support.h"

#include "viewers/svg/widgets/zub_svg_pan_window.h"
#include "viewers/svg/widgets/zub_svg_view_host.h"

#include "foundation/archive/zub_crypt.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QMouseEvent>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace
{

// The event goes through sendEvent, so it is handled before this function returns and the caller
// can check the result at once. A move is not caused by a button: its button is NoButton, and only
// buttons tells whether one is held during the drag.
void SendPanMouse(QWidget *widget, QEvent::Type type, const QPoint &pos, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, QPointF(pos), QPointF(widget->mapToGlobal(pos)),
        type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

// Only the view box varies; width, height and circle stay the same, so a test can shift the view
// box or give it no area without touching the rest.
QByteArray Square(const QString &viewBox)
{
    return (
        u"<?xml version=\"1.0\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" "
        u"width=\"400\" height=\"400\" viewBox=\"%1\"><circle cx=\"200\" cy=\"200\" r=\"150\"/></svg>"_s)
        .arg(viewBox)
        .toUtf8();
}

// An overview of 200 x 200 pixels for a main view of 800 x 600 at 200 %.
class SvgPanWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so no test goes on without a
        // directory to write to.
        ASSERT_TRUE(dir.isValid());
        host.resize(200, 200);
        // The host is the parent and deletes the window; pan is just a pointer to it. The size,
        // zoom and view measures are set before any drawing is loaded, so LoadFile has to take
        // them into account.
        pan = new TQKSvgPanWindow(&host);
        host.show();
        pan->SetZoom(200);
        pan->SetViewWidth(800);
        pan->SetViewHeight(600);
    }

    // The name is fixed, so a second call overwrites the first drawing. The file is closed when it
    // goes out of scope, which puts the data on disk before the caller loads the path.
    QString Write(const QByteArray &data)
    {
        const QString path = dir.filePath(u"drawing.svg"_s);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(data);
        return path;
    }

    // Both read through the rectangle without a check, so a test asserts that ViewRect is not null
    // before it uses them.
    double X() const { return pan->ViewRect()->GetX(); }
    double Y() const { return pan->ViewRect()->GetY(); }

    QTemporaryDir dir;
    QWidget host;
    TQKSvgPanWindow *pan = nullptr;
};

TEST_F(SvgPanWindow, RectangleShowsThePartOfTheMainView)
{
    pan->LoadFile(Write(Square(u"0 0 400 400"_s)));
    EXPECT_EQ(pan->size(), host.size());
    ASSERT_TRUE(pan->ViewRect());
    ASSERT_TRUE(pan->ViewFrame());
    EXPECT_DOUBLE_EQ(pan->ViewBoxWidth(), 400);
    // 800 / 400 = 2 across, 600 / 400 = 1.5 down: 400 × 2 / 1.5 / 2 ≈ 266.7
    // wide, 400 / 2 = 200 high, centred in the view box.
    EXPECT_EQ(pan->ViewRect()->GetAttribute(u"width"_s), u"266.667"_s);
    EXPECT_EQ(pan->ViewRect()->GetAttribute(u"height"_s), u"200"_s);
    EXPECT_NEAR(X(), 66.667, 1e-3);
    EXPECT_NEAR(Y(), 100, 1e-3);
    EXPECT_NEAR(pan->GetCenter().x(), 200, 1e-2);
    EXPECT_NEAR(pan->GetCenter().y(), 200, 1e-2);

    // Both are the last children of the root, the filled one first.
    const auto root = pan->PanView()->RootElement();
    // Each step moves the previous child into beforeLast, so after the loop the two pointers hold
    // the final two children in document order.
    std::shared_ptr<INode> last;
    std::shared_ptr<INode> beforeLast;
    for (auto child = root->GetFirstChild(); child; child = child->GetNextSibling()) {
        beforeLast = last;
        last = child;
    }
    EXPECT_TRUE(pan->ViewRect()->IsSame(beforeLast));
    EXPECT_TRUE(pan->ViewFrame()->IsSame(last));
    EXPECT_EQ(pan->ViewRect()->GetAttribute(u"opacity"_s), u"0.0588"_s);
    EXPECT_EQ(pan->ViewFrame()->GetAttribute(u"stroke"_s), u"red"_s);
    EXPECT_EQ(pan->ViewFrame()->GetAttribute(u"fill"_s), u"none"_s);
    EXPECT_EQ(pan->ViewFrame()->GetStyle(u"shape-rendering"_s), u"optimizeSpeed"_s);
    EXPECT_EQ(pan->ViewFrame()->GetAttribute(u"x"_s), pan->ViewRect()->GetAttribute(u"x"_s));

    // The overview itself shows the whole drawing.
    EXPECT_EQ(pan->PanView()->GetZoom(), 100);
}

TEST_F(SvgPanWindow, CentreIsSetWithoutLimitsAndKeptOnZoom)
{
    pan->LoadFile(Write(Square(u"100 50 400 400"_s)));
    ASSERT_TRUE(pan->ViewRect());
    // Relative to the view box's corner (100, 50).
    pan->SetCenter(QPointF(0, 0));
    // A centre at the corner puts the rectangle's left edge at 100 - 133.33 = -33.33 and its top
    // at 50 - 100 = -50, both outside the view box: SetCenter does not limit the position as
    // dragging does.
    EXPECT_NEAR(X(), 100 - 266.667 / 2, 1e-3);
    EXPECT_NEAR(Y(), 50 - 100, 1e-3);
    EXPECT_NEAR(pan->ViewFrame()->GetX(), X(), 1e-9);

    pan->SetCenter(QPointF(150, 160));
    pan->SetZoom(400);
    // Doubling the zoom halves the rectangle, 266.667 x 200 to 133.333 x 100. Its corner has to
    // move as well, or the centre would not stay at (150, 160).
    EXPECT_NEAR(pan->ViewRect()->GetWidth(), 133.333, 1e-3);
    EXPECT_NEAR(pan->ViewRect()->GetHeight(), 100, 1e-3);
    EXPECT_NEAR(pan->GetCenter().x(), 150, 1e-2);
    EXPECT_NEAR(pan->GetCenter().y(), 160, 1e-2);
}

TEST_F(SvgPanWindow, DraggingStaysInsideTheViewBox)
{
    pan->LoadFile(Write(Square(u"0 0 400 400"_s)));
    ASSERT_TRUE(pan->ViewRect());
    int pans = 0;
    pan->SetPanHandler([&](TQKSvgPanWindow *sender) {
        EXPECT_EQ(sender, pan);
        ++pans;
    });
    QWidget *surface = pan->PanView()->HostControl();
    ASSERT_TRUE(surface);
    // 400 user units in 200 pixels: the middle of the overview is (200, 200).
    SendPanMouse(surface, QEvent::MouseButtonPress, QPoint(100, 100), Qt::LeftButton);
    EXPECT_TRUE(pan->Dragging());
    EXPECT_NEAR(pan->GetCenter().x(), 200, 1e-2);
    EXPECT_GE(pans, 1);

    // Past the right and bottom edge.
    SendPanMouse(surface, QEvent::MouseMove, QPoint(199, 199), Qt::LeftButton);
    // Pixel 199 is 398 user units. Centred there, the rectangle would start at 398 - 133.33 =
    // 264.67; the limit is 400 - 266.667 = 133.33 across and 400 - 200 = 200 down.
    EXPECT_NEAR(X(), 400 - 266.667, 1e-3);
    EXPECT_NEAR(Y(), 200, 1e-3);
    // Past the left and top edge, outside the window.
    SendPanMouse(surface, QEvent::MouseMove, QPoint(-80, -80), Qt::LeftButton);
    EXPECT_NEAR(X(), 0, 1e-9);
    EXPECT_NEAR(Y(), 0, 1e-9);
    // Inside it follows the mouse.
    SendPanMouse(surface, QEvent::MouseMove, QPoint(90, 110), Qt::LeftButton);
    // Pixels (90, 110) are the user units (180, 220). The rectangle then starts at about (46.67,
    // 120), within both limits, so the centre is the mouse position itself.
    EXPECT_NEAR(pan->GetCenter().x(), 180, 1e-2);
    EXPECT_NEAR(pan->GetCenter().y(), 220, 1e-2);

    SendPanMouse(surface, QEvent::MouseButtonRelease, QPoint(90, 110), Qt::NoButton);
    EXPECT_FALSE(pan->Dragging());
    const int pansBefore = pans;
    // With no button held the move must neither shift the rectangle nor call the handler.
    SendPanMouse(surface, QEvent::MouseMove, QPoint(20, 20), Qt::NoButton);
    EXPECT_NEAR(pan->GetCenter().x(), 180, 1e-2);
    EXPECT_EQ(pans, pansBefore);
}

TEST_F(SvgPanWindow, DrawingWithoutViewBoxAreaHidesTheOverview)
{
    pan->LoadFile(Write(Square(u"0 0 0 400"_s)));
    EXPECT_FALSE(pan->ViewRect());
    EXPECT_TRUE(pan->PanView()->isHidden());
    // With no rectangle to change, these calls must do nothing harmful. The centre reads as a null
    // point, yet the zoom is still recorded: 300 % reads back as 3.
    pan->SetZoom(300);
    pan->SetCenter(QPointF(10, 10));
    EXPECT_EQ(pan->GetCenter(), QPointF());
    EXPECT_DOUBLE_EQ(pan->PanZoom(), 3);
}

TEST_F(SvgPanWindow, OpensTheDrawingOfAProtectedStreamByItsName)
{
    TQKSvgIE main(&host);
    QByteArray plain = Square(u"0 0 400 400"_s);
    QBuffer in(&plain);
    in.open(QIODevice::ReadOnly);
    QByteArray cipher;
    QBuffer out(&cipher);
    out.open(QIODevice::WriteOnly);
    EncryptStream(&in, &out, u"pw"_s);
    // The password has to be set before the stream is loaded, as the load deciphers with it.
    main.SetCryptPassword(u"pw"_s);
    QBuffer stream(&cipher);
    stream.open(QIODevice::ReadOnly);
    ASSERT_TRUE(main.LoadFromStream(&stream));
    // The overview is given only the name, not the password. The view that loaded the stream is
    // still alive here, so the name still leads to the drawing.
    pan->LoadFile(main.FileName());
    EXPECT_EQ(pan->PanFile(), main.FileName());
    EXPECT_TRUE(pan->ViewRect());
}

} // namespace
