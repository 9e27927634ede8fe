// DOM events of our document model: wrapping, the listener, hit testing and
// delivery.

#include "svg_test_support.h"

#include "viewers/svg/zub_svg_events.h"

#include "../zub_fuzz_seeds.h"

#include <QCoreApplication>

using namespace Qt::StringLiterals;
using svgtest::Drawing;

namespace
{

// Builds a bare event without going through a drawing. Every call carries the same Ctrl and Alt
// keys, position (7, 9) and detail 1, values that MouseEventGivesKeysButtonAndPosition reads back,
// so change both together. The target may be null.
std::shared_ptr<TSvgDomEvent> MouseEvent(const QString &type, TSvgDispatch target, int button = 0)
{
    TSvgDomMouseData mouse;
    mouse.button = button;
    mouse.ctrlKey = true;
    mouse.altKey = true;
    mouse.clientX = 7;
    mouse.clientY = 9;
    return std::make_shared<TSvgDomEvent>(type, std::move(target), 1, mouse);
}

// What a listener was handed: "type target-id", one entry per call.
struct Recorder {
    // Shared with the drawing that it is added to. The handler set below keeps a pointer to this
    // Recorder, so a Recorder must stay where it was built and outlive the last event delivered.
    std::shared_ptr<TEventListener> listener = TEventListener::Create();
    QStringList calls;
    std::shared_ptr<IEvent> lastEvent;

    Recorder()
    {
        listener->SetOnEvent([this](TEventListener *sender, const std::shared_ptr<IEvent> &event,
                                 const std::shared_ptr<ISvgElement> &target) {
            EXPECT_EQ(sender, listener.get());
            lastEvent = event;
            // A target without an id leaves a trailing blank, as in "mousedown ", which TargetAt
            // turns into an empty string.
            calls.append(event->GetType() + u' ' + target->GetAttribute(u"id"_s));
        });
    }
};

// One event type and the interfaces its wrapper must answer to. The first member of each row, in
// its own braces, fills the base with the row's name.
struct WrapRow : zubtest::NamedRow {
    const char16_t *type;
    bool ui;
    bool mouse;
};

class SvgEventWrapping : public ::testing::TestWithParam<WrapRow>
{
};

// The mouse data is the same for every row, so a difference in the outcome can come from the type
// string alone.
TEST_P(SvgEventWrapping, TypeChoosesTheWrapper)
{
    const auto event = WrapSvgEvent(MouseEvent(QString::fromUtf16(GetParam().type), nullptr));
    ASSERT_TRUE(event);
    EXPECT_EQ(event->GetType(), QString::fromUtf16(GetParam().type));
    EXPECT_TRUE(SvgQuery<IEvent>(event));
    // SvgQuery gives an empty result for an interface the wrapper lacks, so the conversion to bool
    // is the whole check.
    EXPECT_EQ(bool(SvgQuery<IUIEvent>(event)), GetParam().ui);
    EXPECT_EQ(bool(SvgQuery<IMouseEvent>(event)), GetParam().mouse);
}

// "MouseDown" differs from "mousedown" in case only and gets the plain wrapper, as does a type
// that is neither a mouse nor a zoom or scroll event.
INSTANTIATE_TEST_SUITE_P(Types, SvgEventWrapping,
    ::testing::Values(WrapRow { { "mousedown" }, u"mousedown", true, true },
        WrapRow { { "click" }, u"click", true, true },
        WrapRow { { "mouseout" }, u"mouseout", true, true },
        WrapRow { { "SVGZoom" }, u"SVGZoom", true, false },
        WrapRow { { "SVGScroll" }, u"SVGScroll", true, false },
        WrapRow { { "other" }, u"SVGLoad", false, false },
        WrapRow { { "case_sensitive" }, u"MouseDown", false, false }),
    zubtest::RowName);

TEST(SvgEvents, MouseEventGivesKeysButtonAndPosition)
{
    // The DOM counts 0, 1, 2 as left, middle, right. Anything outside that range, here 3 and -1,
    // comes out as Left.
    const int buttons[] = { 0, 1, 2, 3, -1 };
    const TMouseButton expected[] = { TMouseButton::Left, TMouseButton::Middle, TMouseButton::Right,
        TMouseButton::Left, TMouseButton::Left };
    // The count is written out: a new button needs an entry in both arrays and a higher limit
    // here.
    for (int i = 0; i < 5; ++i) {
        const auto mouse = SvgQuery<IMouseEvent>(WrapSvgEvent(MouseEvent(u"mouseup"_s, nullptr, buttons[i])));
        EXPECT_EQ(mouse->GetMouseButton(), expected[i]) << buttons[i];
    }
    const auto mouse = SvgQuery<IMouseEvent>(WrapSvgEvent(MouseEvent(u"click"_s, nullptr)));
    EXPECT_EQ(mouse->GetShiftState(), TShiftState(ssCtrl | ssAlt));
    EXPECT_EQ(mouse->GetClientX(), 7);
    EXPECT_EQ(mouse->GetClientY(), 9);
    EXPECT_EQ(mouse->GetDetail(), 1);
    // A null event gives a null wrapper, so callers have to test the result before using it.
    EXPECT_FALSE(WrapSvgEvent(nullptr));
}

TEST(SvgEvents, EventWithoutTargetCallsNoHandler)
{
    const auto drawing = Drawing(u"<rect id='r' width='5' height='5'/>"_s);
    Recorder recorder;
    recorder.listener->Invoke(MouseEvent(u"mouseover"_s, nullptr));
    recorder.listener->Invoke(nullptr);
    // A dispatch object that is no event at all is ignored, just like the null before it.
    recorder.listener->Invoke(std::make_shared<TSvgDomRect>());
    EXPECT_TRUE(recorder.calls.isEmpty());
    // The event is kept all the same.
    ASSERT_TRUE(LastSvgEvent());
    // Still the mouseover from the first call: neither the null nor the rectangle has replaced it.
    EXPECT_EQ(LastSvgEvent()->GetType(), u"mouseover"_s);

    const auto withTarget = MouseEvent(u"mouseover"_s, drawing.Element(u"r"_s)->GetDispatch());
    recorder.listener->Invoke(withTarget);
    EXPECT_EQ(recorder.calls, QStringList({ u"mouseover r"_s }));
    // The handler gets the very object that is kept, not a second wrapper around the same event.
    EXPECT_EQ(recorder.lastEvent, LastSvgEvent());
    // The kept event is reached through free functions and so is shared by the tests of this
    // program. Releasing it here keeps it from leaking into the next test.
    ReleaseLastSvgEvent();
    EXPECT_FALSE(LastSvgEvent());

    // A listener without handler drops the event.
    TEventListener::Create()->Invoke(withTarget);
}

TEST(SvgEvents, ListenerLivesWhileTheDrawingHoldsIt)
{
    const auto drawing = Drawing(QString());
    const auto root = drawing.document->GetRootElement();
    std::weak_ptr<TEventListener> weak;
    {
        // The inner block ends the test's own reference, so from there on the drawing's two
        // registrations are what keeps the listener alive.
        auto listener = TEventListener::Create();
        weak = listener;
        root->AddEventListener(u"click"_s, listener, false);
        root->AddEventListener(u"mousedown"_s, listener, false);
    }
    EXPECT_FALSE(weak.expired());
    // lock() makes a temporary strong reference that ends with the statement, so the check on the
    // next line sees just what the drawing holds. One of two registrations is gone, the other
    // still counts.
    root->RemoveEventListener(u"click"_s, weak.lock(), false);
    EXPECT_FALSE(weak.expired());
    root->RemoveEventListener(u"mousedown"_s, weak.lock(), false);
    EXPECT_TRUE(weak.expired());
}

// A drawing of 400 by 300 shown at twice its size: view pixel = 2 × user unit.
const QString kScene = uR"(
    <rect id='back' x='0' y='0' width='100' height='100' fill='white'/>
    <rect id='front' x='50' y='50' width='100' height='100'/>
    <circle id='ring' cx='300' cy='50' r='40' fill='none' stroke='black' stroke-width='10'/>
    <g id='moved' transform='translate(200 200)'><rect id='inner' width='20' height='20'/></g>
    <rect id='hidden' x='0' y='200' width='50' height='50' visibility='hidden'/>
    <rect id='none' x='60' y='200' width='50' height='50' style='display:none'/>
    <rect id='ghost' x='120' y='200' width='50' height='50' pointer-events='none'/>
    <text id='label' x='10' y='280' font-size='20'>A<tspan id='part'>BC</tspan></text>
)"_s;

// Tests hits through real mouse events: one bubbling listener on the root hears a press on any
// element below it, and the recorded target id tells which one was hit.
class SvgHitTesting : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_drawing = Drawing(kScene);
        // Has to come before any point is mapped, because UserToClient depends on this size: 800 /
        // 400 = 600 / 300 = 2.
        m_drawing.dom->SetViewportSize(QSizeF(800, 600));
        m_drawing.document->GetRootElement()->AddEventListener(u"mousedown"_s, m_recorder.listener, false);
    }

    // Presses at a point in user units and returns the id of the target. MouseDown wants view
    // pixels, hence the mapping: (75, 75) is pressed at (150, 150).
    QString TargetAt(QPointF user)
    {
        m_recorder.calls.clear();
        m_drawing.dom->MouseDown(m_drawing.dom->UserToClient().map(user), Qt::LeftButton, {});
        // value(0) gives an empty string when nothing was recorded, so an empty result means
        // either a target without id or no event at all. "mousedown back" gives "back".
        return m_recorder.calls.value(0).section(u' ', 1);
    }

    svgtest::TDrawing m_drawing;
    Recorder m_recorder;
};

TEST_F(SvgHitTesting, TopmostPaintedElementIsTheTarget)
{
    // Only the back rectangle, 0 to 100, covers this point. At (75, 75) below, the front one, 50
    // to 150, covers it too and wins because it comes later in the drawing.
    EXPECT_EQ(TargetAt({ 10, 10 }), u"back"_s);
    EXPECT_EQ(TargetAt({ 75, 75 }), u"front"_s);
    // The group's translation puts the inner rectangle at 200 to 220 on both axes, so 205 is
    // inside and 195 just outside.
    EXPECT_EQ(TargetAt({ 205, 205 }), u"inner"_s);
    EXPECT_EQ(TargetAt({ 195, 195 }), QString()); // the root, which has no id
    // A stroked ring without fill: its line is hit, its middle is not.
    EXPECT_EQ(TargetAt({ 340, 50 }), u"ring"_s);
    // The centre of the ring. Its fill is none, so the press falls through to the root.
    EXPECT_EQ(TargetAt({ 300, 50 }), QString());
    // the line is as wide as its stroke: 5 units either side of its middle
    EXPECT_EQ(TargetAt({ 344, 50 }), u"ring"_s);
    // The ring's outer edge is at 300 + 40 + 5 = 345 on this line: 344 is inside the stroke, 346
    // is past it.
    EXPECT_EQ(TargetAt({ 346, 50 }), QString());
    // Hidden, undisplayed and pointer-less elements are not hit.
    EXPECT_EQ(TargetAt({ 25, 225 }), QString());
    // Each of these three points is the centre of its rectangle, so a miss is due to the attribute
    // and not to the geometry.
    EXPECT_EQ(TargetAt({ 85, 225 }), QString());
    EXPECT_EQ(TargetAt({ 145, 225 }), QString());
}

TEST_F(SvgHitTesting, AllElementsAtAPoint_TopmostFirst)
{
    const auto ids = [this](QPointF user) {
        QStringList found;
        // HitTestAll takes user units directly, unlike MouseDown, so the point is not mapped here.
        for (const QDomElement &element : m_drawing.dom->HitTestAll(user))
            found.append(element.attribute(u"id"_s));
        return found;
    };
    EXPECT_EQ(ids({ 75, 75 }), (QStringList { u"front"_s, u"back"_s }));
    EXPECT_EQ(ids({ 10, 10 }), QStringList { u"back"_s });
    // The root is not part of the list, though a mouse event at this same point has the root as
    // its target.
    EXPECT_TRUE(ids({ 195, 195 }).isEmpty());
}

TEST_F(SvgHitTesting, TextIsHitInTheCellOfItsCharacters)
{
    const auto text = m_drawing.Query<ISvgTextContentElement>(u"label"_s);
    // Takes the cell from the text itself, so the test does not depend on the metrics of the
    // installed font.
    const auto cellCentre = [&](int index) {
        const auto extent = text->GetExtentOfChar(index);
        return QPointF(extent->GetX() + extent->GetWidth() / 2, extent->GetY() + extent->GetHeight() / 2);
    };
    EXPECT_EQ(TargetAt(cellCentre(0)), u"label"_s);
    // Characters are counted through the whole text, nested tspan included: 0 is the A of the
    // label, 1 and 2 are the B and C of the part.
    EXPECT_EQ(TargetAt(cellCentre(2)), u"part"_s);
    const auto after = text->GetExtentOfChar(2);
    // Five units past the last character but at the same height, so it is the horizontal position
    // alone that misses.
    EXPECT_EQ(TargetAt({ after->GetX() + after->GetWidth() + 5, cellCentre(2).y() }), QString());
}

TEST_F(SvgHitTesting, ZoomAndScrollMoveWhatIsUnderTheMouse)
{
    const auto root = m_drawing.document->GetRootElement();
    // The current scale multiplies the factor 2 from the viewport, giving 8 view pixels per user
    // unit. The translation is in view pixels and is not scaled.
    root->SetCurrentScale(4);
    root->GetCurrentTranslate()->SetX(-400);
    // View pixel (100, 600) is now user ((100 + 400) / 8, 600 / 8).
    EXPECT_EQ(m_drawing.dom->ClientToUser({ 100, 600 }), QPointF(62.5, 75));
    m_drawing.dom->MouseDown({ 100, 600 }, Qt::RightButton, Qt::ShiftModifier);
    // User point (62.5, 75) lies in both the back and the front rectangle, so the topmost is
    // reported here too.
    ASSERT_EQ(m_recorder.calls, QStringList({ u"mousedown front"_s }));
    const auto mouse = SvgQuery<IMouseEvent>(m_recorder.lastEvent);
    ASSERT_TRUE(mouse);
    EXPECT_EQ(mouse->GetMouseButton(), TMouseButton::Right);
    EXPECT_EQ(mouse->GetShiftState(), TShiftState(ssShift));
    // The event carries the position in view pixels as it was passed in, untouched by zoom and
    // scroll.
    EXPECT_EQ(mouse->GetClientX(), 100);
    EXPECT_EQ(mouse->GetClientY(), 600);
}

// Follows the event sequence of moves, presses and releases. One recorder listens for all six
// types, so the order of its entries is the order of delivery.
TEST(SvgEventDelivery, PressAndReleaseOnOneElementMakeAClick)
{
    const auto drawing = Drawing(kScene);
    Recorder recorder;
    const auto root = drawing.document->GetRootElement();
    for (const QString &type : { u"mousedown"_s, u"mouseup"_s, u"click"_s, u"mouseover"_s,
             u"mouseout"_s, u"mousemove"_s })
        root->AddEventListener(type, recorder.listener, false);
    const QTransform toClient = drawing.dom->UserToClient();
    const QPointF onFront = toClient.map(QPointF(75, 75));
    const QPointF onBack = toClient.map(QPointF(10, 10));

    // The first move has nothing to leave, so it gives no mouseout. The second leaves the old
    // element, enters the new one and then reports the move.
    drawing.dom->MouseMove(onFront, {});
    drawing.dom->MouseMove(onBack, {});
    EXPECT_EQ(recorder.calls,
        QStringList({ u"mouseover front"_s, u"mousemove front"_s, u"mouseout front"_s,
            u"mouseover back"_s, u"mousemove back"_s }));

    recorder.calls.clear();
    // The last move ended on the back rectangle, yet the press on the front one reports no
    // mouseover or mouseout: hovering follows moves, not buttons.
    drawing.dom->MouseDown(onFront, Qt::LeftButton, {}, 2);
    drawing.dom->MouseUp(onFront, Qt::LeftButton, {});
    EXPECT_EQ(recorder.calls, QStringList({ u"mousedown front"_s, u"mouseup front"_s, u"click front"_s }));
    // The last event is the click. It carries the count 2 given to MouseDown, as MouseUp is not
    // given one.
    EXPECT_EQ(SvgQuery<IUIEvent>(recorder.lastEvent)->GetDetail(), 2);

    // Released elsewhere: no click.
    recorder.calls.clear();
    drawing.dom->MouseDown(onFront, Qt::LeftButton, {});
    drawing.dom->MouseUp(onBack, Qt::LeftButton, {});
    EXPECT_EQ(recorder.calls, QStringList({ u"mousedown front"_s, u"mouseup back"_s }));

    recorder.calls.clear();
    // Leaving reports mouseout for the element of the last move, which is still the back
    // rectangle, and adds no mousemove.
    drawing.dom->MouseLeave({});
    EXPECT_EQ(recorder.calls, QStringList({ u"mouseout back"_s }));
}

TEST(SvgEventDelivery, CaptureGoesDownBubblingUpAndAFailingListenerStopsNoOther)
{
    const auto drawing = Drawing(u"<g id='g'><rect id='r' width='50' height='50'/></g>"_s);
    QStringList order;
    // Implements the listener interface directly, so no wrapper or handler stands between the
    // delivery and the recorded order. The pointer refers to the test's local list, which must
    // exist whenever an event is delivered.
    struct Named : ISvgDomListener {
        QStringList *order;
        QString name;
        bool fail = false;
        void Invoke(const TSvgDispatch &) override
        {
            // The name goes in before the throw, so a failing listener still shows its place in
            // the order.
            order->append(name);
            if (fail)
                throw QKException(u"broken"_s);
        }
    };
    const auto make = [&](const QString &name, bool fail = false) {
        auto listener = std::make_shared<Named>();
        listener->order = &order;
        listener->name = name;
        listener->fail = fail;
        return listener;
    };
    const auto dom = drawing.dom;
    const QDomElement root = dom->RootElement();
    const QDomElement g = dom->ElementById(u"g"_s);
    const QDomElement r = dom->ElementById(u"r"_s);
    // Registered ahead of the capturing one on purpose for the check: the expected order has
    // root-capture first, so it cannot come from the order of registration.
    dom->AddEventListener(root, u"mousedown"_s, make(u"root-bubble"_s), false);
    dom->AddEventListener(root, u"mousedown"_s, make(u"root-capture"_s), true);
    // Fails in the middle of the way up. The root's bubbling listener must still be called, and
    // the exception must not come out of MouseDown.
    dom->AddEventListener(g, u"mousedown"_s, make(u"g-bubble"_s, true), false);
    dom->AddEventListener(r, u"mousedown"_s, make(u"target"_s), false);
    dom->AddEventListener(r, u"mouseup"_s, make(u"other-type"_s), false);
    dom->MouseDown(dom->UserToClient().map(QPointF(10, 10)), Qt::LeftButton, {});
    EXPECT_EQ(order, QStringList({ u"root-capture"_s, u"target"_s, u"g-bubble"_s, u"root-bubble"_s }));
}

TEST(SvgEventDelivery, ZoomAndScrollAreReportedOnceFromTheEventLoop)
{
    const auto drawing = Drawing(QString());
    Recorder recorder;
    const auto root = drawing.document->GetRootElement();
    // The Recorder writes the target's id, so the root gets one to be visible in the entries.
    root->SetAttribute(u"id"_s, u"root"_s);
    root->AddEventListener(u"SVGZoom"_s, recorder.listener, false);
    root->AddEventListener(u"SVGScroll"_s, recorder.listener, false);

    root->SetCurrentScale(2);
    // Two changes of the scale before the event loop runs give a single SVGZoom, and the root then
    // has the later value, 3.
    root->SetCurrentScale(3);
    root->GetCurrentTranslate()->SetY(-10);
    EXPECT_TRUE(recorder.calls.isEmpty());
    // Delivers what was posted without running a loop. Without this call nothing would reach the
    // recorder.
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(recorder.calls, QStringList({ u"SVGZoom root"_s, u"SVGScroll root"_s }));
    EXPECT_FLOAT_EQ(root->GetCurrentScale(), 3);
    EXPECT_FLOAT_EQ(root->GetCurrentTranslate()->GetY(), -10);

    // The same values again change nothing and report nothing.
    recorder.calls.clear();
    root->SetCurrentScale(3);
    root->GetCurrentTranslate()->SetY(-10);
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(recorder.calls.isEmpty());
    // A scale the DOM refuses raises; setX and setY never do.
    EXPECT_THROW(root->SetCurrentScale(0), ESvgDomError);
}

} // namespace

// Two groups that use each other four times would be visited 4^32 times: the
// visits are counted, and past what the drawing's size allows the bounding
// box is refused and hit testing keeps what it met so far.
TEST(SvgReferences, MutualUsesStopAtTheWorkLimit)
{
    QString uses;
    // Each pass builds the group that uses the other one: target "#b" gives group a with four uses
    // of b, and "#a" gives group b with four uses of a.
    for (const char *target : { "#b", "#a" }) {
        uses += u"<g id='%1'>"_s.arg(QLatin1Char(target[1] == 'b' ? 'a' : 'b'));
        for (int i = 0; i < 4; ++i)
            uses += u"<use xlink:href='%1'/>"_s.arg(QLatin1StringView(target));
        // Gives each group something of its own to measure and to hit, at 0 to 5 and so well away
        // from the plain rectangle at (300, 200).
        uses += u"<rect x='0' y='0' width='5' height='5'/></g>"_s;
    }
    svgtest::TDrawing drawing
        = Drawing(u"<rect id='plain' x='300' y='200' width='50' height='50'/>"_s + uses);
    // Hands both drawings on as fuzz seeds. Nothing checked below depends on these two calls.
    zubtest::FuzzSeed("fuzz_svg_dom", drawing.dom->ToData());
    zubtest::FuzzSeed("fuzz_svg_dom", Drawing(kScene).dom->ToData());
    const qint64 limit = drawing.dom->ReferenceWorkLimit();
    // A drawing this small gets the lower bound of the limit.
    EXPECT_EQ(limit, TSvgDom::kMinReferenceWork);
    EXPECT_THROW(drawing.dom->BBox(drawing.dom->ElementById(u"a"_s)), ESvgDomError);
    // An element outside the cycle still gets its box, even right after the refusal.
    EXPECT_EQ(drawing.dom->BBox(drawing.dom->ElementById(u"plain"_s)), QRectF(300, 200, 50, 50));

    drawing.dom->SetViewportSize(QSizeF(400, 300));
    Recorder recorder;
    drawing.document->GetRootElement()->AddEventListener(u"mousedown"_s, recorder.listener, false);
    drawing.dom->MouseDown(drawing.dom->UserToClient().map(QPointF(320, 220)), Qt::LeftButton, {});
    // The same groups are in the drawing when the mouse is pressed, but here the limit raises
    // nothing: the event still reaches the plain rectangle under the point.
    EXPECT_EQ(recorder.calls, QStringList({ u"mousedown plain"_s }));
}
