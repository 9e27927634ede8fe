/*
 * Checks helpers that work on queued events, search for windows by class or title, and pass mouse
 * events of an embedded object on to its host. Small QObject and QWidget classes stand at the
 * receiving end and record what arrives. For the mouse events a table pairs each event with the
 * expected calls, the handled flag and the number of popups shown. The last test covers the popup
 * lookup that is used when the caller passes no menu.
 */
#include "foundation/gui/zub_window_helpers.h"

#include "support/zub_test_support.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

using namespace Qt::StringLiterals;

namespace
{

// Records the types of user events in the order they arrive and leaves other events to QObject.
class EventTarget : public QObject
{
public:
    QList<int> received;

protected:
    bool event(QEvent *event) override
    {
        if (event->type() >= QEvent::User) {
            received.append(event->type());
            return true;
        }
        return QObject::event(event);
    }
};

QEvent::Type UserType(int offset)
{
    return QEvent::Type(QEvent::User + offset);
}

} // namespace

TEST(WindowHelpers, PendingEventsOfOneWindowOnly)
{
    EventTarget a;
    EventTarget b;
    EXPECT_FALSE(ProcessWindowMessages(&a, false));
    QCoreApplication::postEvent(&a, new QEvent(UserType(1)));
    // Queued between the two events for a, so the call has to pick by receiver and not just empty
    // the queue from the front.
    QCoreApplication::postEvent(&b, new QEvent(UserType(2)));
    QCoreApplication::postEvent(&a, new QEvent(UserType(3)));
    EXPECT_TRUE(ProcessWindowMessages(&a, true));
    EXPECT_EQ(a.received, (QList<int> { UserType(1), UserType(3) }));
    EXPECT_TRUE(b.received.isEmpty());
    EXPECT_FALSE(ProcessWindowMessages(nullptr, true));
    ProcessViewerHelperMessages(nullptr, true); // a window that is gone: the helpers still run
    // Type 0 stands for events of any type. The event for b was still queued, so it arrives only
    // now.
    QCoreApplication::sendPostedEvents(&b, 0);
    EXPECT_EQ(b.received, QList<int> { UserType(2) });
}

namespace
{

// Q_OBJECT gives the class a meta-object with its own name, which the search compares. Without it
// the class name would read QWidget.
class TViewerHost : public QWidget
{
    Q_OBJECT
};

class EWHHelperWindow : public QWindow
{
    Q_OBJECT
};

} // namespace

TEST(WindowHelpers, WindowsFoundByClassAndTitle)
{
    TViewerHost host;
    host.setWindowTitle(u"Teileliste"_s);
    auto *first = new QWidget(&host);
    first->setWindowTitle(u"one"_s);
    auto *inner = new TViewerHost;
    // This makes inner a grandchild of host, so finding it further down proves that the search
    // goes below the direct children.
    inner->setParent(first);
    auto *second = new QWidget(&host);
    second->setWindowTitle(u"two"_s);
    host.show();

    EXPECT_EQ(FindTopWindow(u"TViewerHost"_s, u"Teileliste"_s), &host);
    EXPECT_EQ(FindTopWindow(QString(), u"Teileliste"_s), &host);
    // Class and title must both fit: the window with this title is a TViewerHost.
    EXPECT_EQ(FindTopWindow(u"QWidget"_s, u"Teileliste"_s), nullptr);

    EXPECT_EQ(FindChildWindow(&host, nullptr, u"QWidget"_s, QString()), first);
    // The second argument is the child to continue after, so passing the last hit walks through
    // the matches.
    EXPECT_EQ(FindChildWindow(&host, first, u"QWidget"_s, QString()), second);
    EXPECT_EQ(FindChildWindow(&host, nullptr, QString(), u"two"_s), second);
    // With neither a class nor a title nothing is found, although host has two children.
    EXPECT_EQ(FindChildWindow(&host, nullptr, QString(), QString()), nullptr);
    EXPECT_EQ(FindDescendantByClass(&host, u"TViewerHost"_s), inner);
    // Names are compared whole; the beginning of a class name does not match.
    EXPECT_EQ(FindDescendantByClass(&host, u"TViewer"_s), nullptr);

    EWHHelperWindow helper;
    // create() makes the platform window without showing it. The pattern ewh* then matches
    // EWHHelperWindow by its beginning, whatever the case.
    helper.create();
    QList<QObject *> found;
    CollectThreadWindowsByClass(found, u"ewh*"_s);
    EXPECT_EQ(found, QList<QObject *> { &helper });
}

namespace
{

// Collects what the handlers and the popup closure report during one forwarded event.
struct Recorded {
    QStringList calls;
    QList<QPoint> popups;
};

// Builds handlers that write one line per call into r. They hold r by reference, so it must
// outlive them. Without withMouseUp the mouseUp member stays empty, which is itself a case under
// test.
TEmbeddedMouseHandlers Recording(Recorded &r, QObject *host, bool withMouseUp)
{
    TEmbeddedMouseHandlers h;
    const auto name
        = [](TMouseButton b) { return b == TMouseButton::Left ? u"left"_s : u"right"_s; };
    h.mouseMove = [&r, host](QObject *sender, TShiftState, int x, int y) {
        EXPECT_EQ(sender, host);
        r.calls.append(u"move %1,%2"_s.arg(x).arg(y));
    };
    // The name lambda is captured by value because it is a local that is gone once this function
    // has returned.
    h.mouseDown = [&r, name](QObject *, TMouseButton b, TShiftState, int, int) {
        r.calls.append(u"down "_s + name(b));
    };
    if (withMouseUp)
        h.mouseUp = [&r, name](QObject *, TMouseButton b, TShiftState, int, int) {
            r.calls.append(u"up "_s + name(b));
        };
    h.click = [&r](QObject *) { r.calls.append(u"click"_s); };
    h.dblClick = [&r](QObject *) { r.calls.append(u"dblclick"_s); };
    return h;
}

} // namespace

TEST(WindowHelpers, EmbeddedMouseEventsReachTheHost)
{
    QObject host;
    QObject embedded;
    const QPointF local(5, 6);
    const QPointF global(105, 206);
    const auto mouse = [&](QEvent::Type type, Qt::MouseButton button,
                           Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        // The button is passed twice, as the one that caused the event and as the state of the
        // buttons.
        return std::make_unique<QMouseEvent>(type, local, global, button, button, modifiers);
    };

    // One row of the table: how to make the event, which handlers and popup to offer, and what
    // must come of it. The event comes from a function so that it is built when its row runs.
    struct Case {
        const char *name;
        std::function<std::unique_ptr<QEvent>()> event;
        bool withMouseUp;
        bool withPopup;
        QStringList calls;
        bool handled;
        int popups;
    };
    // A left press with Alt reaches no handler, and a left release calls mouseUp and then click.
    // Right-button events count as handled even when nothing is shown. A right release shows the
    // popup if there is a mouseUp handler, whereas a context menu event needs just the popup and
    // stays unhandled without one.
    const Case cases[] = {
        { "move", [&] { return mouse(QEvent::MouseMove, Qt::NoButton); }, true, false,
            { u"move 5,6"_s }, false, 0 },
        { "left down", [&] { return mouse(QEvent::MouseButtonPress, Qt::LeftButton); }, true, false,
            { u"down left"_s }, false, 0 },
        { "left down with Alt",
            [&] { return mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::AltModifier); }, true,
            false, {}, false, 0 },
        { "left up", [&] { return mouse(QEvent::MouseButtonRelease, Qt::LeftButton); }, true, false,
            { u"up left"_s, u"click"_s }, false, 0 },
        { "double click", [&] { return mouse(QEvent::MouseButtonDblClick, Qt::LeftButton); }, true,
            false, { u"dblclick"_s }, false, 0 },
        { "right down", [&] { return mouse(QEvent::MouseButtonPress, Qt::RightButton); }, true,
            false, { u"down right"_s }, true, 0 },
        { "right up shows the popup",
            [&] { return mouse(QEvent::MouseButtonRelease, Qt::RightButton); }, true, true,
            { u"up right"_s }, true, 1 },
        { "right up without mouse-up handler shows nothing",
            [&] { return mouse(QEvent::MouseButtonRelease, Qt::RightButton); }, false, true, {},
            true, 0 },
        { "context menu",
            [&] {
                return std::make_unique<QContextMenuEvent>(
                    QContextMenuEvent::Mouse, local.toPoint(), global.toPoint());
            },
            true, true, {}, true, 1 },
        { "context menu without popup",
            [&] {
                return std::make_unique<QContextMenuEvent>(
                    QContextMenuEvent::Mouse, local.toPoint(), global.toPoint());
            },
            true, false, {}, false, 0 },
    };
    for (const Case &c : cases) {
        Recorded recorded;
        // Replaces a real menu: it notes the position where the menu would open.
        const TPopupMenu popup = [&](const QPoint &at) { recorded.popups.append(at); };
        bool handled = false;
        const std::unique_ptr<QEvent> event = c.event();
        ForwardEmbeddedMouseMessage(&host, &embedded, event.get(), handled,
            c.withPopup ? popup : TPopupMenu(), Recording(recorded, &host, c.withMouseUp));
        EXPECT_EQ(recorded.calls, c.calls) << c.name;
        EXPECT_EQ(handled, c.handled) << c.name;
        // An assertion that ends the test, because constFirst below must not be called on an empty
        // list.
        ASSERT_EQ(recorded.popups.size(), c.popups) << c.name;
        if (c.popups) {
            // The popup gets the global point (105, 206), while mouseMove was given the local one
            // (5, 6).
            EXPECT_EQ(recorded.popups.constFirst(), global.toPoint()) << c.name;
        }
    }
}

TEST(WindowHelpers, RightUpFallsBackToTheEnclosingPanelsPopup)
{
    QObject host;
    QObject *askedFor = nullptr;
    int shown = 0;
    // The lookup is shared by the process and captures locals of this test by reference, so it has
    // to be cleared again before they go out of scope.
    SetEnclosingPopupMenuLookup([&](QObject *control) {
        askedFor = control;
        return TPopupMenu([&](const QPoint &) { ++shown; });
    });
    Recorded recorded;
    bool handled = false;
    QMouseEvent up(QEvent::MouseButtonRelease, QPointF(1, 1), QPointF(1, 1), Qt::RightButton,
        Qt::RightButton, Qt::NoModifier);
    // The caller passes an empty popup, which makes the call ask the lookup, with the host as the
    // control.
    ForwardEmbeddedMouseMessage(
        &host, nullptr, &up, handled, TPopupMenu(), Recording(recorded, &host, true));
    SetEnclosingPopupMenuLookup({});
    EXPECT_EQ(askedFor, &host);
    EXPECT_EQ(shown, 1);
}

#include "zub_window_helpers_test.moc"
