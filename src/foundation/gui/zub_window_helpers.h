#pragma once

// Helpers for the program's windows: finding windows by class and title,
// feeding the mouse events of embedded viewer controls to their host, and
// delivering the pending events of single windows.
//
// A window is any widget or QWindow, passed as QObject (this library does not
// link the widgets). Its class is the name of its C++ class; for the top-level
// windows of widgets the widget's class counts. Its title is the window title.

#include <QFlags>
#include <QList>
#include <QObject>
#include <QPoint>
#include <QString>

#include <functional>

class QEvent;

QString WindowClassName(const QObject *window);
QString WindowTitle(const QObject *window);

// The top-level window of that class (empty: any) and title.
QObject *FindTopWindow(const QString &className, const QString &title);
// The next child window of the parent after the given one (none: from the
// first) that matches; with a title an empty class matches any class, without
// a title the class must match.
QObject *FindChildWindow(
    QObject *parent, QObject *after, const QString &className, const QString &title);
// Depth-first search of the window's descendants for the first of exactly
// that class; none when there is none.
QObject *FindDescendantByClass(QObject *window, const QString &className);

// Delivers the events posted to the window (and to it only). Qt delivers a
// window's pending events together, so with all false they are delivered too;
// the result says whether there was one.
bool ProcessWindowMessages(QObject *window, bool all);
// Adds the top-level windows of the calling thread whose class matches the
// mask ("*" and "?", without regard to case).
void CollectThreadWindowsByClass(QList<QObject *> &list, const QString &classMask);
// Delivers the pending events of the window (when it still exists) and of the
// helper windows of embedded browser and PDF controls. Data execution
// prevention is the system's fixed setting here, so there is nothing to restore.
void ProcessViewerHelperMessages(QObject *window, bool restoreProtection);

enum TShiftStateFlag {
    ssShift = 0x01,
    ssAlt = 0x02,
    ssCtrl = 0x04,
    ssLeft = 0x08,
    ssRight = 0x10,
    ssMiddle = 0x20,
    ssDouble = 0x40,
};
Q_DECLARE_FLAGS(TShiftState, TShiftStateFlag)
Q_DECLARE_OPERATORS_FOR_FLAGS(TShiftState)

enum class TMouseButton { Left, Right, Middle };

// Whether a modifier key (Qt::Key_Shift, Key_Control, Key_Alt, Key_Meta) is
// pressed now; other keys cannot be asked for and give false.
bool IsKeyDown(int key);
TShiftState KeysToShiftState(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons);

// The host's mouse handlers; the sender of every call is the host.
struct TEmbeddedMouseHandlers {
    std::function<void(QObject *sender, TShiftState shift, int x, int y)> mouseMove;
    std::function<void(QObject *sender, TMouseButton button, TShiftState shift, int x, int y)>
        mouseDown;
    std::function<void(QObject *sender, TMouseButton button, TShiftState shift, int x, int y)>
        mouseUp;
    std::function<void(QObject *sender)> dblClick;
    std::function<void(QObject *sender)> click;
};

// A popup menu, shown at a point of the screen.
using TPopupMenu = std::function<void(const QPoint &screenPos)>;
// The widgets layer registers how the popup menu of the nearest enclosing
// panel of a control is found; by default there is none.
void SetEnclosingPopupMenuLookup(std::function<TPopupMenu(QObject *control)> lookup);

// Turns a mouse or context-menu event of an embedded control into the host's
// handler calls and popup menus; sets handled for the events it consumed.
void ForwardEmbeddedMouseMessage(QObject *host, QObject *embedded, QEvent *event, bool &handled,
    const TPopupMenu &popupMenu, const TEmbeddedMouseHandlers &handlers);
