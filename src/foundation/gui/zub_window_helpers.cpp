/*
 * Finds windows by class and title, delivers posted events to single windows, and turns mouse
 * events of embedded controls into calls of the host's handlers. The searches compare names taken
 * from the meta-object; ProcessViewerHelperMessages() joins the mask search with
 * ProcessWindowMessages(). The state shared between calls is the popup-menu lookup, guarded by a
 * mutex and used when a right click comes without a menu of its own.
 */
#include "foundation/gui/zub_window_helpers.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QMutex>
#include <QPointer>
#include <QRegularExpression>
#include <QThread>
#include <QWindow>

using namespace Qt::StringLiterals;

namespace
{

QMutex g_popupMutex;
std::function<TPopupMenu(QObject *)> g_popupLookup;

bool IsWindow(const QObject *object)
{
    // Children of a window also include layouts, timers and other plain objects; the child
    // searches skip these.
    return object && (object->isWidgetType() || object->isWindowType());
}

// The object behind a top-level QWindow: the widget for a widget's window
// (found through its accessibility root), else the window itself.
QObject *TopLevelObject(QWindow *window)
{
#if QT_CONFIG(accessibility)
    if (QAccessibleInterface *root = window->accessibleRoot()) {
        if (QObject *object = root->object())
            return object;
    }
#endif
    return window;
}

QList<QObject *> TopLevelWindows()
{
    QList<QObject *> windows;
    // Without a GUI application there is no window list to ask for, so the searches built on this
    // find nothing.
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return windows;
    const QWindowList list = QGuiApplication::topLevelWindows();
    for (QWindow *window : list)
        windows.append(TopLevelObject(window));
    return windows;
}

// The whole name must be equal, case included; an object of a derived class is not found under the
// name of its base.
bool ClassMatches(const QObject *window, const QString &className)
{
    return WindowClassName(window) == className;
}

// Counts the events delivered to one object.
class EventCounter : public QObject
{
public:
    int count = 0;

protected:
    bool eventFilter(QObject *, QEvent *) override
    {
        ++count;
        // False lets the event go on to the window; true would swallow it.
        return false;
    }
};

TShiftState ShiftOf(const QInputEvent *event)
{
    Qt::MouseButtons buttons;
    if (const auto *mouse = dynamic_cast<const QMouseEvent *>(event))
        buttons = mouse->buttons();
    return KeysToShiftState(event->modifiers(), buttons);
}

TPopupMenu EnclosingPopupMenu(QObject *control)
{
    // Copied under the lock and called outside it, so the lookup may itself take time or register
    // another one. Without a lookup the result is an empty function, which callers must test
    // before use.
    std::function<TPopupMenu(QObject *)> lookup;
    {
        QMutexLocker locker(&g_popupMutex);
        lookup = g_popupLookup;
    }
    return lookup ? lookup(control) : TPopupMenu();
}

} // namespace

QString WindowClassName(const QObject *window)
{
    // The meta-object gives the name with its namespace. A class without Q_OBJECT appears under
    // the name of its nearest base that has it.
    return window ? QString::fromLatin1(window->metaObject()->className()) : QString();
}

QString WindowTitle(const QObject *window)
{
    if (!window)
        return QString();
    // A QWindow calls its title "title", a widget "windowTitle". The widget's is read by property
    // name because the widget classes are not linked; an object without that property gives an
    // empty text.
    if (const auto *qwindow = qobject_cast<const QWindow *>(window))
        return qwindow->title();
    return window->property("windowTitle").toString();
}

// The title is always compared, so an empty one finds only a window without a title, not any
// window.
QObject *FindTopWindow(const QString &className, const QString &title)
{
    const QList<QObject *> windows = TopLevelWindows();
    for (QObject *window : windows) {
        if ((className.isEmpty() || ClassMatches(window, className))
            && WindowTitle(window) == title)
            return window;
    }
    return nullptr;
}

QObject *FindChildWindow(
    QObject *parent, QObject *after, const QString &className, const QString &title)
{
    if (!parent)
        return nullptr;
    const QObjectList children = parent->children();
    qsizetype start = 0;
    if (after) {
        // Passing the last result as after walks through all matches one by one. An object that is
        // no child of the parent ends the search instead of starting it over.
        start = children.indexOf(after);
        if (start < 0)
            return nullptr;
        ++start;
    }
    for (qsizetype i = start; i < children.size(); ++i) {
        QObject *child = children.at(i);
        if (!IsWindow(child))
            continue;
        // With title and class both empty nothing is found, since no class name is empty.
        if (title.isEmpty()) {
            if (ClassMatches(child, className))
                return child;
        } else if (WindowTitle(child) == title
            && (className.isEmpty() || ClassMatches(child, className))) {
            return child;
        }
    }
    return nullptr;
}

// Each child is tested before its own children, and its whole subtree before the next sibling. The
// search does not descend into objects that are no windows, so a window below a plain object stays
// unfound.
QObject *FindDescendantByClass(QObject *window, const QString &className)
{
    if (!window)
        return nullptr;
    const QObjectList children = window->children();
    for (QObject *child : children) {
        if (!IsWindow(child))
            continue;
        if (ClassMatches(child, className))
            return child;
        if (QObject *found = FindDescendantByClass(child, className))
            return found;
    }
    return nullptr;
}

bool ProcessWindowMessages(QObject *window, bool all)
{
    Q_UNUSED(all);
    if (!window)
        return false;
    // Delivering events may delete the window, so the filter is removed only while the guard still
    // holds it.
    QPointer<QObject> guard(window);
    EventCounter counter;
    window->installEventFilter(&counter);
    // Type 0 means events of every type. Qt requires this call on the thread the window lives in.
    // Events sent directly to the window during the delivery pass the filter and are counted too.
    QCoreApplication::sendPostedEvents(window, 0);
    if (guard)
        window->removeEventFilter(&counter);
    return counter.count > 0;
}

void CollectThreadWindowsByClass(QList<QObject *> &list, const QString &classMask)
{
    // The converted mask is anchored at both ends: "EWH*" fits "ewhHost" but not "MyEWH".
    const QRegularExpression mask(QRegularExpression::wildcardToRegularExpression(classMask),
        QRegularExpression::CaseInsensitiveOption);
    const QList<QObject *> windows = TopLevelWindows();
    for (QObject *window : windows) {
        // Windows of other threads are left out, since their posted events cannot be delivered
        // from here. Matches are appended to what the list already holds, without a test for
        // duplicates.
        if (window->thread() == QThread::currentThread()
            && mask.match(WindowClassName(window)).hasMatch())
            list.append(window);
    }
}

void ProcessViewerHelperMessages(QObject *window, bool restoreProtection)
{
    Q_UNUSED(restoreProtection);
    if (window)
        ProcessWindowMessages(window, true);
    QList<QObject *> helpers;
    for (const QString &mask : { u"EWH*"_s, u"adbe*"_s, u"internet*Explorer*hidden"_s })
        CollectThreadWindowsByClass(helpers, mask);
    // Guard them all first: delivering events may delete windows.
    QList<QPointer<QObject>> guarded;
    for (QObject *helper : helpers)
        guarded.append(helper);
    for (const QPointer<QObject> &helper : guarded) {
        // An entry is null by now if an earlier delivery deleted that window.
        if (helper)
            ProcessWindowMessages(helper, true);
    }
}

bool IsKeyDown(int key)
{
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return false;
    // This asks the window system for the present state; keyboardModifiers() would give the state
    // as of the last events received.
    const Qt::KeyboardModifiers modifiers = QGuiApplication::queryKeyboardModifiers();
    switch (key) {
    case Qt::Key_Shift:
        return modifiers.testFlag(Qt::ShiftModifier);
    case Qt::Key_Control:
        return modifiers.testFlag(Qt::ControlModifier);
    case Qt::Key_Alt:
        return modifiers.testFlag(Qt::AltModifier);
    case Qt::Key_Meta:
        return modifiers.testFlag(Qt::MetaModifier);
    default:
        return false;
    }
}

TShiftState KeysToShiftState(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons)
{
    // Each flag is taken over by itself: Shift with the left button gives 0x01 | 0x08 = 0x09.
    // ssDouble has no source in modifiers or buttons and stays clear.
    TShiftState shift;
    shift.setFlag(ssShift, modifiers.testFlag(Qt::ShiftModifier));
    shift.setFlag(ssCtrl, modifiers.testFlag(Qt::ControlModifier));
    shift.setFlag(ssAlt, modifiers.testFlag(Qt::AltModifier));
    shift.setFlag(ssLeft, buttons.testFlag(Qt::LeftButton));
    shift.setFlag(ssRight, buttons.testFlag(Qt::RightButton));
    shift.setFlag(ssMiddle, buttons.testFlag(Qt::MiddleButton));
    return shift;
}

void SetEnclosingPopupMenuLookup(std::function<TPopupMenu(QObject *control)> lookup)
{
    QMutexLocker locker(&g_popupMutex);
    g_popupLookup = std::move(lookup);
}

// Works by event type: context-menu events need only the given menu, mouse events go to whichever
// handlers are set, and everything else is ignored. handled is set to true but never to false, so
// the caller must initialise it. Moves and left-button events do not touch it.
void ForwardEmbeddedMouseMessage(QObject *host, QObject *embedded, QEvent *event, bool &handled,
    const TPopupMenu &popupMenu, const TEmbeddedMouseHandlers &handlers)
{
    Q_UNUSED(embedded); // positions stay those of the control the event belongs to
    if (!event)
        return;
    if (event->type() == QEvent::ContextMenu) {
        if (popupMenu) {
            // The cast is sound because the type was tested just above. The registered lookup is
            // not consulted here.
            popupMenu(static_cast<QContextMenuEvent *>(event)->globalPos());
            handled = true;
        }
        return;
    }
    const auto *mouse = dynamic_cast<const QMouseEvent *>(event);
    if (!mouse)
        return;
    const QPoint pos = mouse->position().toPoint();
    // The button flags show the state after the event: a left press has ssLeft set, its release no
    // longer does.
    const TShiftState shift = ShiftOf(mouse);
    const bool left = mouse->button() == Qt::LeftButton;
    const bool right = mouse->button() == Qt::RightButton;
    switch (event->type()) {
    case QEvent::MouseMove:
        if (handlers.mouseMove)
            handlers.mouseMove(host, shift, pos.x(), pos.y());
        break;
    case QEvent::MouseButtonPress:
        // A left press with Alt held calls no handler.
        if (left && handlers.mouseDown && !mouse->modifiers().testFlag(Qt::AltModifier))
            handlers.mouseDown(host, TMouseButton::Left, shift, pos.x(), pos.y());
        if (right) {
            // A right press counts as consumed even when no mouseDown handler is set.
            handled = true;
            if (handlers.mouseDown)
                handlers.mouseDown(host, TMouseButton::Right, shift, pos.x(), pos.y());
        }
        break;
    case QEvent::MouseButtonRelease:
        if (left) {
            if (handlers.mouseUp)
                handlers.mouseUp(host, TMouseButton::Left, shift, pos.x(), pos.y());
            // click follows mouseUp on every left release, wherever the press was. A double click
            // arrives as press, release, double click, release, and so gives click, dblClick,
            // click.
            if (handlers.click)
                handlers.click(host);
        } else if (right) {
            handled = true;
            if (handlers.mouseUp) {
                handlers.mouseUp(host, TMouseButton::Right, shift, pos.x(), pos.y());
                // The menu given by the caller goes before the one the lookup finds for the host.
                // It is shown after mouseUp has returned, at screen coordinates, while the
                // handlers get positions within the control.
                const TPopupMenu menu = popupMenu ? popupMenu : EnclosingPopupMenu(host);
                if (menu)
                    menu(mouse->globalPosition().toPoint());
            }
        }
        break;
    case QEvent::MouseButtonDblClick:
        if (left && handlers.dblClick)
            handlers.dblClick(host);
        break;
    default:
        break;
    }
}
