// The SVG gear as a real widget offscreen: links as shapes in the drawing,
// marking, clicks and hover, centring, zoom, the view rectangle, bitmap
// export and copy, and its registration with the viewer facade.

#include "svg_test_support.h"

#include "viewers/svg/widgets/zub_svg_gear.h"
#include "viewers/svg/widgets/zub_svg_view_host.h"
#include "viewers/svg/zub_svg_dom.h"
#include "viewers/widgets/zub_drawing_images.h"
#include "viewers/widgets/zub_gear_registry.h"
#include "viewers/widgets/zub_img_viewer.h"

#include <QClipboard>
#include <QDomDocument>
#include <QFile>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTemporaryDir>
#include "../zub_viewer_mouse.h"

using namespace Qt::StringLiterals;

namespace
{

// Builds a drawing whose viewBox equals its size, so user units and the drawing's own size agree.
// Texts take font size 20 unless they set their own. The body is filled in by the last arg(), so a
// percent marker inside it is not taken for a placeholder.
QByteArray GearDrawing(int width, int height, const QString &body = QString())
{
    return (u"<?xml version=\"1.0\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" "
            u"xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
            u"width=\"%1\" height=\"%2\" viewBox=\"0 0 %1 %2\">"
            u"<g font-family=\"DejaVu Sans\" font-size=\"20\">%3</g></svg>"_s)
        .arg(width)
        .arg(height)
        .arg(body)
        .toUtf8();
}

using zubtest::SendMouse;

// The colour of an unmarked link; kRed is that of a marked one. The shapes hold them as "#00FF00"
// and "#FF0000", which the tests compare as text.
const QColor kGreen(0, 255, 0);
const QColor kRed(255, 0, 0);

// Gives each test a fresh window with an empty gear of 400 by 300, the size of most drawings here,
// so that at zoom 100 drawing and view have about the same size.
class SvgGear : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        window.resize(400, 300);
        // The window is the parent and deletes the gear. It is made before show() so that it
        // appears together with the window.
        gear = new TQKSvgGear(&window);
        gear->setGeometry(0, 0, 400, 300);
        window.show();
    }

    // Writes into the temporary folder and returns the full path. The file is closed on return, so
    // the gear can read it at once. An ASSERT cannot be used here because the method returns a
    // value.
    QString Write(const QString &name, const QByteArray &data)
    {
        const QString path = dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(data);
        return path;
    }

    // Writes and loads in one step. A second call with the default name overwrites the first file.
    // A failed ASSERT leaves this helper but not the test that called it.
    void Load(const QByteArray &data, const QString &name = u"drawing.svg"_s)
    {
        gear->LoadFromFile(Write(name, data));
        ASSERT_TRUE(gear->HasDocument());
    }

    // A link of the key over the rectangle (user units), drawn in green and
    // marked in red with the styles.
    int Add(const QString &key, const QRectF &rect, TLinkStyle style = lsRect,
        TLinkStyle markedStyle = lsFull)
    {
        // AddLink wants edges in thousandths of a user unit, not a width and height: QRectF(20,
        // 25, 20, 20) becomes 20000, 25000, 40000, 45000. The result is the index of the link.
        return gear->AddLink(int(rect.left() * 1000), int(rect.top() * 1000),
            int(rect.right() * 1000), int(rect.bottom() * 1000), key, QString(), u"hint"_s, true,
            u"N"_s, QString(), kGreen, style, kRed, markedStyle);
    }

    // The drawing as the renderer gets it.
    QDomDocument Serialised() const
    {
        // A snapshot parsed from the current data. Take a new one after each change; elements from
        // an older one do not follow.
        QDomDocument document;
        EXPECT_TRUE(document.setContent(gear->SvgView()->BoundDom()->ToData()));
        return document;
    }

    static QDomElement ById(const QDomDocument &document, const QString &id)
    {
        return svgtest::ElementById(document, id);
    }

    // The widget inside the view that takes the mouse events, so the tests send them here and not
    // to the gear.
    QWidget *Host() const { return gear->SvgView()->HostControl(); }

    // Declared before the window and so destroyed after it: the folder with the loaded file
    // outlives the gear.
    QTemporaryDir dir;
    QWidget window;
    TQKSvgGear *gear = nullptr;
};

// --- links as shapes ----------------------------------------------------------------------

TEST_F(SvgGear, EachLinkTakesTheNextTextOfItsKey)
{
    // Three texts read 12 and one reads 7. The third 12 sits in a switch and has a transform,
    // which its shape must allow for.
    Load(GearDrawing(400, 300,
        u"<text id=\"a\" x=\"20\" y=\"40\">12</text>"
        u"<text id=\"other\" x=\"100\" y=\"40\">7</text>"
        u"<text id=\"b\" x=\"60\" y=\"80\">12</text>"
        u"<switch><text id=\"c\" x=\"60\" y=\"120\" transform=\"translate(5 0)\">12</text></switch>"_s));
    EXPECT_EQ(Add(u"12"_s, QRectF(20, 25, 20, 20)), 0);
    EXPECT_EQ(Add(u"12"_s, QRectF(60, 65, 20, 20)), 1);
    EXPECT_EQ(Add(u"12"_s, QRectF(60, 105, 20, 20)), 2);
    ASSERT_EQ(gear->LinkShapes().size(), 3u);
    EXPECT_EQ(gear->TextCandidates().size(), 4u);
    // Three of the four texts are taken. The one left is the 7, which no link asked for.
    EXPECT_EQ(gear->FreeTextCandidates().size(), 1u);

    const QDomDocument document = Serialised();
    for (const QString &id : { u"a"_s, u"b"_s }) {
        // The shape stands directly before its text. SVG paints in document order, so the number
        // stays readable on top of a filled shape.
        const QDomElement shape = ById(document, id).previousSiblingElement();
        EXPECT_EQ(shape.tagName(), u"rect"_s) << id.toStdString();
    }
    // Before the switch that holds the text, with the text's transform.
    const QDomElement beforeSwitch = ById(document, u"c"_s).parentNode().previousSiblingElement();
    // A switch shows just one of its children, so a shape placed inside would compete with the
    // text. Outside it, the shape needs the text's own transform to land in the same place.
    EXPECT_EQ(beforeSwitch.tagName(), u"rect"_s);
    EXPECT_EQ(beforeSwitch.attribute(u"transform"_s), u"translate(5 0)"_s);
    // The 7 has no shape before it: its neighbour is still the first text.
    EXPECT_EQ(ById(document, u"other"_s).previousSiblingElement().tagName(), u"text"_s);

    // The rectangle grows by a fifth of the shorter side all round, in the
    // link's colour.
    const QDomElement first = ById(document, u"a"_s).previousSiblingElement();
    // The shorter side is 20, a fifth of it 4: x is 20 - 4 = 16, y is 25 - 4 = 21, and both sides
    // are 20 + 2 × 4 = 28.
    EXPECT_EQ(first.attribute(u"x"_s), u"16"_s);
    EXPECT_EQ(first.attribute(u"y"_s), u"21"_s);
    EXPECT_EQ(first.attribute(u"width"_s), u"28"_s);
    EXPECT_EQ(first.attribute(u"height"_s), u"28"_s);
    EXPECT_EQ(first.attribute(u"fill"_s), u"#00FF00"_s);
    EXPECT_EQ(first.attribute(u"stroke"_s), u"#00FF00"_s);
    EXPECT_FALSE(first.hasAttribute(u"opacity"_s));

    // A fourth link of the key is a link without a shape.
    EXPECT_EQ(Add(u"12"_s, QRectF(0, 0, 10, 10)), 3);
    // The link counts even though all texts of its key are used up, so the number of links and of
    // shapes can differ.
    EXPECT_EQ(gear->GetLinkCount(), 4);
    EXPECT_EQ(gear->LinkShapes().size(), 3u);

    // ClearLinks forgets the shapes; those in the drawing stay until the next
    // load, and the texts are free again.
    gear->ClearLinks();
    EXPECT_TRUE(gear->LinkShapes().empty());
    EXPECT_EQ(Serialised().elementsByTagName(u"rect"_s).count(), 3);
    // The text was released by ClearLinks, so the same key finds one again and a new shape is
    // made.
    Add(u"12"_s, QRectF(20, 25, 20, 20));
    EXPECT_EQ(gear->LinkShapes().size(), 1u);
}

TEST_F(SvgGear, NoLinkBeforeADrawingIsBound)
{
    // The result is 0 here as well as for a first link that was added, so the count below is what
    // tells the two apart.
    EXPECT_EQ(Add(u"12"_s, QRectF(0, 0, 10, 10)), 0);
    EXPECT_EQ(gear->GetLinkCount(), 0);
}

TEST_F(SvgGear, EllipseShapeAndInvisibleShapeUntilMarked)
{
    Load(GearDrawing(400, 300,
        u"<text id=\"a\" x=\"20\" y=\"40\">5</text><text id=\"b\" x=\"80\" y=\"40\">6</text>"_s));
    // With a normal style of none the marked style decides the form, here an ellipse. The next
    // link is the reverse: visible at first, with a marked style of none.
    Add(u"5"_s, QRectF(20, 20, 30, 10), lsNone, lsEllipse);
    Add(u"6"_s, QRectF(80, 20, 20, 20), lsLine, lsNone);
    ASSERT_EQ(gear->LinkShapes().size(), 2u);
    const std::shared_ptr<ISvgElement> ellipse = gear->LinkShapes()[0].Shape;
    const std::shared_ptr<ISvgElement> rect = gear->LinkShapes()[1].Shape;
    EXPECT_EQ(ellipse->GetNodeName(), u"ellipse"_s);
    // The centre of the rectangle 20 to 50 by 20 to 30: 20 + 30 / 2 = 35 and 20 + 10 / 2 = 25.
    EXPECT_EQ(ellipse->GetAttribute(u"cx"_s), u"35"_s);
    EXPECT_EQ(ellipse->GetAttribute(u"cy"_s), u"25"_s);
    EXPECT_EQ(ellipse->GetAttribute(u"rx"_s), u"24"_s); // 0.8 of the width
    EXPECT_EQ(ellipse->GetAttribute(u"ry"_s), u"8"_s); // 0.8 of the height
    // An invisible shape is in the drawing from the start and merely transparent, so marking
    // changes attributes and inserts nothing.
    EXPECT_EQ(ellipse->GetAttribute(u"opacity"_s), u"0.0"_s);

    gear->MarkLinks(u"5"_s);
    EXPECT_EQ(ellipse->GetAttribute(u"opacity"_s), u"1.0"_s);
    EXPECT_EQ(ellipse->GetAttribute(u"fill"_s), u"#FF0000"_s);
    // Marking goes by key, so the link with key 6 keeps its colour.
    EXPECT_EQ(rect->GetAttribute(u"fill"_s), u"#00FF00"_s);
    EXPECT_TRUE(gear->GetLink(0)->Marked);

    // A marked style of none hides the marked shape.
    gear->MarkLinksInList({ u"6"_s });
    // Marking another key also takes the mark off the earlier one: it gets its green back and,
    // with a normal style of none, becomes transparent again.
    EXPECT_EQ(ellipse->GetAttribute(u"opacity"_s), u"0.0"_s);
    EXPECT_EQ(ellipse->GetAttribute(u"fill"_s), u"#00FF00"_s);
    EXPECT_EQ(rect->GetAttribute(u"opacity"_s), u"0.0"_s);
    // The marked colour is set even while the shape is hidden.
    EXPECT_EQ(rect->GetAttribute(u"stroke"_s), u"#FF0000"_s);

    // An empty key takes all marks off and brings back the normal style and colour.
    gear->MarkLinks(QString());
    EXPECT_EQ(rect->GetAttribute(u"opacity"_s), u"1.0"_s);
    EXPECT_EQ(rect->GetAttribute(u"fill"_s), u"#00FF00"_s);
    EXPECT_FALSE(gear->GetLink(1)->Marked);
}

TEST_F(SvgGear, BlanksAroundTheKeyGetAShapeButNoCentring)
{
    // Blanks are ignored when a text is matched to a key, so " 12 " gets its shape. Centring looks
    // for the exact text and does not find it.
    Load(GearDrawing(400, 300,
        u"<text id=\"blank\" x=\"300\" y=\"250\"> 12 </text>"
        u"<text id=\"exact\" x=\"300\" y=\"200\">7</text>"_s));
    Add(u"12"_s, QRectF(300, 235, 20, 20));
    Add(u"7"_s, QRectF(300, 185, 20, 20));
    ASSERT_EQ(gear->LinkShapes().size(), 2u);
    // Zoomed in so that the view shows a part of the drawing. At zoom 100 there would be no room
    // to move and the comparison would prove little.
    gear->SetZoom(400);
    const QPointF before = gear->SvgView()->CenterPoint();
    gear->CenterLink(gear->GetLink(0));
    EXPECT_EQ(gear->SvgView()->CenterPoint(), before);

    // The exact text is centred.
    gear->CenterLink(gear->GetLink(1));
    const QPointF centre = gear->SvgView()->CenterPoint();
    // The text starts at x 300 with its baseline at y 200, so its middle is a little to the right
    // and above. The tolerance of 6 leaves room for the font's metrics.
    EXPECT_NEAR(centre.x(), 306, 6);
    EXPECT_NEAR(centre.y(), 193, 6);
}

// --- events ---------------------------------------------------------------------------------

TEST_F(SvgGear, TspanOfAPlainDrawingStandsForItsText)
{
    // The number is inside a tspan, so the mouse hits the tspan and not the text that the link was
    // matched to.
    Load(GearDrawing(400, 300,
        u"<text id=\"t\" x=\"100\" y=\"100\" font-size=\"40\"><tspan id=\"s\">5</tspan></text>"_s));
    Add(u"5"_s, QRectF(100, 70, 25, 30));
    ASSERT_EQ(gear->LinkShapes().size(), 1u);
    TGearLink *link = gear->GetLink(0);
    const auto tspan = WrapSvgNode(
        gear->SvgView()->BoundDom()->NodeObject(gear->SvgView()->BoundDom()->ElementById(u"s"_s)));
    // Both the tspan and the shape lead to the link, while the root, which contains both, does
    // not.
    EXPECT_EQ(gear->LinkOfElement(tspan), link);
    EXPECT_EQ(gear->LinkOfElement(gear->LinkShapes()[0].Shape), link);
    EXPECT_EQ(gear->LinkOfElement(gear->RootElement()), nullptr);

    QSignalSpy linkClicks(gear, &TQKImageView::LinkClick);
    QSignalSpy clicks(gear, &TQKImageView::Click);
    QSignalSpy linkDoubles(gear, &TQKImageView::LinkDblClick);

    // Over the number: the link is under the mouse; a click reports it once.
    const QPoint number(110, 90);
    // The move comes first because it sets the link under the mouse, which is checked before any
    // button is pressed.
    SendMouse(Host(), QEvent::MouseMove, number, Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(gear->LinkAtCursor(), link);
    SendMouse(Host(), QEvent::MouseButtonPress, number, Qt::LeftButton, Qt::LeftButton);
    SendMouse(Host(), QEvent::MouseButtonRelease, number, Qt::LeftButton, Qt::NoButton);
    ASSERT_EQ(linkClicks.count(), 1);
    EXPECT_EQ(linkClicks.at(0).at(0).value<TGearLink *>(), link);
    // A click on a link is reported as LinkClick in place of the plain Click, not in addition to
    // it.
    EXPECT_EQ(clicks.count(), 0);
    ASSERT_TRUE(gear->ClickedElement());
    // The element clicked is the one that was hit, the tspan, even though the link belongs to its
    // text.
    EXPECT_EQ(gear->ClickedElement()->GetAttribute(u"id"_s), u"s"_s);

    // The double click is reported once the event loop is back.
    SendMouse(Host(), QEvent::MouseButtonDblClick, number, Qt::LeftButton, Qt::LeftButton);
    SendMouse(Host(), QEvent::MouseButtonRelease, number, Qt::LeftButton, Qt::NoButton);
    // Nothing yet: the signal is held back until events are processed, so a handler does not run
    // inside the mouse event.
    EXPECT_EQ(linkDoubles.count(), 0);
    QCoreApplication::processEvents();
    ASSERT_EQ(linkDoubles.count(), 1);
    EXPECT_EQ(linkDoubles.at(0).at(0).value<TGearLink *>(), link);

    // Elsewhere: no link, a plain click.
    const QPoint empty(300, 250);
    SendMouse(Host(), QEvent::MouseMove, empty, Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(gear->LinkAtCursor(), nullptr);
    SendMouse(Host(), QEvent::MouseButtonPress, empty, Qt::LeftButton, Qt::LeftButton);
    SendMouse(Host(), QEvent::MouseButtonRelease, empty, Qt::LeftButton, Qt::NoButton);
    // Still the one from before: the click on the empty place has added a plain click and no link
    // click.
    EXPECT_EQ(linkClicks.count(), 1);
    EXPECT_EQ(clicks.count(), 1);
}

// Checks that a link inside a larger one can be reached. Shapes go in before their own texts, so
// A1's shape follows Q1's and covers it. Choosing by the topmost element would give A1 everywhere.
TEST_F(SvgGear, InnermostLinkWinsOverTheLargerOneDrawnOnTop)
{
    // the cabinet's shape comes later in the drawing than the switch inside
    // it, so it is painted over the switch
    Load(GearDrawing(400, 300,
        u"<text id=\"q\" x=\"100\" y=\"100\">Q1</text>"
        u"<text id=\"a\" x=\"40\" y=\"40\">A1</text>"_s));
    // Q1 covers 100 to 140 by 80 to 100 and lies wholly inside A1, 40 to 340 by 25 to 225. The
    // point (120, 95) is in both, (250, 180) in A1 alone.
    Add(u"Q1"_s, QRectF(100, 80, 40, 20));
    Add(u"A1"_s, QRectF(40, 25, 300, 200));
    ASSERT_EQ(gear->LinkShapes().size(), 2u);
    TGearLink *inner = gear->FindLink(u"Q1"_s);
    TGearLink *outer = gear->FindLink(u"A1"_s);

    QList<QString> clicked;
    QObject::connect(gear, &TQKImageView::LinkClick, gear,
        [&clicked](TGearLink *link) { clicked.append(link->Key); });
    const auto click = [this](const QPoint &at) {
        SendMouse(Host(), QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
        SendMouse(Host(), QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    };

    // inside the cabinet only; then on to the switch without leaving the
    // cabinet's shape, the topmost element under the mouse
    const QPoint cabinet(250, 180);
    const QPoint onSwitch(120, 95);
    SendMouse(Host(), QEvent::MouseMove, cabinet, Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(gear->LinkAtCursor(), outer);
    SendMouse(Host(), QEvent::MouseMove, onSwitch, Qt::NoButton, Qt::NoButton);
    // The topmost element is the same for both moves, so no mouseover tells them apart. The link
    // has to be looked up again on the move itself.
    EXPECT_EQ(gear->LinkAtCursor(), inner);
    click(onSwitch);
    click(cabinet);
    EXPECT_EQ(clicked, (QList<QString> { u"Q1"_s, u"A1"_s }));
    // A1's shape grows by 200 / 5 = 40 and reaches to (380, 265), so this point is outside even
    // the grown shape.
    EXPECT_EQ(gear->LinkAtClient(QPointF(395, 295)), nullptr);
}

// --- zoom and the view ------------------------------------------------------------------------

TEST_F(SvgGear, ZoomStopsAt4000)
{
    Load(GearDrawing(400, 300));
    QSignalSpy zooms(gear, &TQKImageView::ZoomChange);
    gear->SetZoom(5000);
    EXPECT_EQ(gear->GetZoom(), 4000);
    EXPECT_EQ(gear->GetMaxZoom(), 4000);
    // The value is cut to the maximum and the change is still signalled. The exact number of
    // signals is left open.
    EXPECT_GE(zooms.count(), 1);
    // Zero and negative values are ignored, not raised to some minimum: the zoom stays at 4000.
    gear->SetZoom(0);
    gear->SetZoom(-10);
    EXPECT_EQ(gear->GetZoom(), 4000);
}

TEST_F(SvgGear, VisibleRectInPercentAboveZoom100)
{
    Load(GearDrawing(400, 300));
    TVisibleRect rect;
    // A marker value: when the whole drawing is visible, the call reports an invalid rectangle and
    // leaves this field as it was.
    rect.Left = 7;
    gear->GetVisibleRect(rect);
    EXPECT_FALSE(rect.Valid);
    EXPECT_EQ(rect.Left, 7);

    // At twice the size half of the drawing fits on each axis. Centred, that is 25 to 75 percent.
    gear->SetZoom(200);
    gear->GetVisibleRect(rect);
    ASSERT_TRUE(rect.Valid);
    // The middle half of the drawing (the view and the drawing have the same
    // proportions, and scroll bars take a little room).
    EXPECT_NEAR(rect.Left, 25, 3);
    EXPECT_NEAR(rect.Top, 25, 3);
    EXPECT_NEAR(rect.Right, 75, 3);
    EXPECT_NEAR(rect.Bottom, 75, 3);
    // ClientToImageX gives thousandths of a unit. One percent of 400 units is 4 units or 4000
    // thousandths, so 25 percent is 100000; the tolerance is one unit.
    EXPECT_NEAR(gear->ClientToImageX(0), rect.Left * 4000, 1000);
}

TEST_F(SvgGear, OverviewFollowsTheViewAndPansIt)
{
    // Written here and not through Load, because the path is compared with the overview's file
    // below.
    const QString file = Write(u"drawing.svg"_s, GearDrawing(400, 300));
    gear->LoadFromFile(file);
    QWidget overview;
    overview.resize(200, 150);
    overview.show();
    gear->SetZoom(200);
    gear->ShowPanWindow(&overview);
    TQKSvgPanWindow *pan = gear->PanWindow();
    ASSERT_TRUE(pan);
    EXPECT_EQ(pan->PanFile(), file);
    // The overview holds the zoom as a factor, not in percent: 200 becomes 2. Its centre is that
    // of the view, the middle of the 400 by 300 drawing.
    EXPECT_DOUBLE_EQ(pan->PanZoom(), 2);
    EXPECT_NEAR(pan->GetCenter().x(), 200, 2);
    EXPECT_NEAR(pan->GetCenter().y(), 150, 2);

    // Zooming keeps the overview's zoom; dragging its rectangle pans the view.
    gear->SetZoom(400);
    EXPECT_DOUBLE_EQ(pan->PanZoom(), 4);
    QWidget *surface = pan->PanView()->HostControl();
    ASSERT_TRUE(surface);
    // With the drawing fitted into 200 by 150, the point (50, 40) stands for about (100, 80) in
    // the drawing, well left of the old centre at 200.
    SendMouse(surface, QEvent::MouseButtonPress, QPoint(50, 40), Qt::LeftButton, Qt::LeftButton);
    SendMouse(surface, QEvent::MouseButtonRelease, QPoint(50, 40), Qt::LeftButton, Qt::NoButton);
    // Works out the centre from the view's own size and mapping, so that it can be compared with
    // what the overview believes.
    const QPointF centre = gear->SvgView()->ClientToViewBox(
        QPointF(gear->SvgView()->ClientWidth() / 2.0, gear->SvgView()->ClientHeight() / 2.0));
    EXPECT_NEAR(centre.x(), pan->GetCenter().x(), 2);
    EXPECT_NEAR(centre.y(), pan->GetCenter().y(), 2);
    EXPECT_LT(centre.x(), 150);

    gear->HidePanWindow();
    EXPECT_FALSE(gear->PanWindow());
}

TEST_F(SvgGear, RubberBandsToggle)
{
    Load(GearDrawing(400, 300));
    // The corners are given in reverse. The stored rectangle is put in order, so the direction of
    // the drag does not matter.
    gear->DrawRubberBand(QPoint(50, 60), QPoint(10, 20));
    ASSERT_EQ(gear->RubberBands().size(), 1u);
    EXPECT_EQ(gear->RubberBands()[0], QRect(QPoint(10, 20), QPoint(50, 60)));
    // Drawing the same rectangle a second time removes it, even with its corners swapped.
    gear->DrawRubberBand(QPoint(10, 20), QPoint(50, 60));
    EXPECT_TRUE(gear->RubberBands().empty());
}

// --- export and copy -------------------------------------------------------------------------

struct ExportRow : zubtest::NamedRow {
    // The size of the drawing, with the bitmap size expected for it below. The longer side becomes
    // 2000 and the other follows, 200 × 2000 / 300 = 1333, but 10 by 5 comes out at 1000 by 500, a
    // factor of 100.
    int width;
    int height;
    QSize expected;
};

// SvgGear is already a test class, so the parameter comes in through the interface and the
// fixture's helpers stay usable.
class SvgGearExport : public SvgGear, public ::testing::WithParamInterface<ExportRow>
{
};

TEST_P(SvgGearExport, WritesA24BitBitmapOfTheDrawing)
{
    const ExportRow &row = GetParam();
    // The size is filled into the body before GearDrawing sees it. The blue rectangle covers the
    // whole drawing, and the baseline at y 2 keeps the digits above the centre, which is at y 2.5
    // in the smallest one.
    Load(GearDrawing(row.width, row.height,
        u"<rect width=\"%1\" height=\"%2\" fill=\"#0000FF\"/>"
        u"<text id=\"a\" x=\"1\" y=\"2\">12</text>"_s.arg(row.width)
            .arg(row.height)));
    const QString target = dir.filePath(u"export.bmp"_s);
    gear->ExportImage(target, 0);

    QFile file(target);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Read as raw bytes because QImage may convert the pixel format on loading. Thirty bytes reach
    // just past the two-byte bit count at offset 28, whose low byte comes first.
    const QByteArray header = file.read(30);
    ASSERT_EQ(header.left(2), QByteArray("BM"));
    EXPECT_EQ(quint8(header[28]), 24); // bits per pixel
    file.close();
    const QImage image(target);
    EXPECT_EQ(image.size(), row.expected);
    EXPECT_EQ(
        image.pixelColor(row.expected.width() / 2, row.expected.height() / 2), QColor(0, 0, 255));
}

INSTANTIATE_TEST_SUITE_P(Sizes, SvgGearExport,
    ::testing::Values(ExportRow { { "wide" }, 300, 200, QSize(2000, 1333) },
        ExportRow { { "small" }, 10, 5, QSize(1000, 500) },
        ExportRow { { "tall" }, 200, 300, QSize(1333, 2000) }),
    zubtest::RowName);

TEST_F(SvgGear, ClipboardBitmapKeepsTheProportionsAndShowsTheShapes)
{
    Load(GearDrawing(200, 300, u"<text id=\"a\" x=\"100\" y=\"150\">12</text>"_s));
    // Grown by 4, the shape begins at x 96 while the number begins at 100, so at x 96 there is red
    // beside the digits.
    Add(u"12"_s, QRectF(100, 130, 20, 20), lsFull, lsFull);
    gear->MarkLinks(u"12"_s);
    gear->CopyToClipboard();
    const QImage image = QGuiApplication::clipboard()->image();
    // The width becomes 500 and the height follows: 300 × 2.5 = 750. The wider drawing below gives
    // 200 × 500 / 300 = 333.
    ASSERT_EQ(image.size(), QSize(500, 750));
    // The marked shape, in the drawing's units × 2.5, beside the number.
    EXPECT_EQ(image.pixelColor(int(96 * 2.5), int(140 * 2.5)), QColor(255, 0, 0));
    // Where the drawing paints nothing the bitmap is white, not transparent or black.
    EXPECT_EQ(image.pixelColor(20, 20), QColor(255, 255, 255));

    Load(GearDrawing(300, 200));
    EXPECT_EQ(gear->ClipboardImage().size(), QSize(500, 333));
}

// --- the facade ---------------------------------------------------------------------------------

TEST_F(SvgGear, RegisteredWithTheFacadeAndThePictureRenderer)
{
    // Fills both registries used below, the one for gears and the one for drawing renderers.
    RegisterSvgViewer();
    const QString file = Write(u"drawing.svg"_s, GearDrawing(400, 300));
    {
        // Lives in its own block so that the facade and its gear are gone before the registrations
        // are taken back.
        TQKImgViewer facade;
        facade.resize(400, 300);
        facade.LoadFromFile(file);
        EXPECT_EQ(facade.GearClass(), TGearClass::Svg);
        EXPECT_NE(qobject_cast<TQKSvgGear *>(facade.Gear()), nullptr);
        EXPECT_TRUE(facade.HasDocument());
    }
    // The gear on the browser's own SVG support is never made.
    EXPECT_FALSE(IsGearClassRegistered(TGearClass::SvgIE9));

    QImage bitmap;
    EXPECT_TRUE(RenderDrawingToBitmap(u"svg"_s, file, bitmap));
    // The renderer has its own scale, ten times the 400 by 300 drawing, which differs from the
    // size ExportImage would choose.
    EXPECT_EQ(bitmap.size(), QSize(4000, 3000));
    // The registries outlast this test, so both entries are replaced by empty ones and later tests
    // do not find them filled.
    RegisterGearClass(TGearClass::Svg, {});
    RegisterDrawingRenderer(TDrawingRenderKind::Svg, {});
}

} // namespace
