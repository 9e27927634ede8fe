#pragma once

// Small routines used all over the user interface: tab order by position,
// placement of windows, the application title, focus and visibility tests,
// tool-bar helpers, a wait cursor and the Return key.

#include "foundation/gui/zub_open_document.h"
#include "ui/zub_default_fonts.h"

#include <QCursor>
#include <QList>
#include <QMetaObject>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <functional>
#include <memory>

// The Return key or the keypad's Enter.
inline bool IsReturnKey(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

class QAction;
class QMenuBar;
class QToolBar;
class QWidget;

// a * b / c rounded to the nearest integer (halves away from zero).
int MulDiv(int a, int b, int c);
// A size given in 96-dpi pixels at the widget's dots per inch, rounded.
int ScaleToDpi(const QWidget *widget, int pixels);

// Sets the tab order of the controls inside the widget by their position:
// row by row from the top, left to right within a row, containers in place.
void SetTabOrderByPosition(QWidget *control);
// Whether the control and every parent up the chain are visible.
bool IsControlShowing(const QWidget *control);
// Repaints the control and all its children at the next paint.
void InvalidateAll(QWidget *control);

// A command whose feature this version of the program does not have yet:
// disabled, the reason as its tool tip (translated, and again after a
// language switch), its menus showing tool tips; nothing is to enable it.
void MarkCommandNotBuilt(QAction *command);
bool IsCommandNotBuilt(const QAction *command);

// The application's main window: the start-up sets it. Minimizing it hides
// the application; its state decides whether the application is minimized.
void SetMainForm(QWidget *form);
QWidget *GetMainForm();
// Repaints the main window and everything in it at once.
void UpdateMainForm();
bool IsApplicationMinimized();
// Minimizes the whole application (the main window, else every window).
void MinimizeApplication();
// Brings every minimized window of the application back.
void RestoreApplication();

// Moves a window so that its frame is centred over the area.
void MoveWindowCentred(QWidget *window, const QRect &area);
// Moves a window, size kept, to the middle of a screen's work area.
void CenterWindowOnMonitor(QWidget *window, int monitor);
// The nearest parent (from the control's parent up) of the class, or null.
QWidget *FindParentOfClass(const QWidget *control, const QMetaObject &metaObject);
template <typename T> T *FindParentOfClass(const QWidget *control)
{
    return static_cast<T *>(FindParentOfClass(control, T::staticMetaObject));
}
// The title of a window without a trailing " - <existing file>".
QString GetFormTitle(const QWidget *form);

// The mouse position, the last known one when it cannot be read.
QPoint GetCursorPosSafe();
// The rectangle the mouse pointer covers (3 left/above to 10 right, 23 below).
QRect GetCursorRect();
// Focuses the control when it is showing; never fails.
void TrySetFocus(QWidget *control);

// The application title (shown with the windows in the task bar).
void SetApplicationTitle(const QString &text);
QString GetApplicationTitle();
// Sets the application title only while the application is minimized.
void SetApplicationTitleIfMinimized(const QString &text);

// Disables every child control except those listed (whose children stay as
// they are).
void DisableControlsExcept(QWidget *control, const QList<QWidget *> &exceptions);
// Centres the control horizontally in its parent.
void CenterHorizontally(QWidget *control);

// A small frameless window that stays on top with a caption panel and a view
// made by createView on it (sized when size has a width), centred on the
// screen. Shown at once when show is true. The caller deletes the window.
QWidget *CreateViewerHostForm(const QString &caption, bool show,
    const std::function<QWidget *(QWidget *host)> &createView, const QSize &size, QWidget **view);

// Whether parent is a proper ancestor of window.
bool IsChildWindowOf(const QWidget *parent, const QWidget *window);
// Processes pending events, then runs the idle handler once when set.
void ProcessMessagesAndIdle();
// The application's idle handler (the main window sets it).
void SetIdleHandler(std::function<void()> handler);
// Gives the focus back to the active window's focus widget when it lost it;
// a line edit keeps its selection.
void RestoreFocusToActiveControl();

// Menus in the system's menu font.
void StyleMenuBar(QMenuBar *menuBar);
// Sizes a tool bar to its visible controls.
void AutoSizeToolBar(QToolBar *toolBar);
// Puts the controls into the tool bar right after `after` (at the end when
// after is null), in list order.
void InsertToolButtons(QToolBar *toolBar, const QList<QWidget *> &controls, QWidget *after);

// Follows the first child widget down to the innermost one.
QWidget *GetDeepestChildWindow(QWidget *widget);
// From the innermost first child: the first of it and its following siblings
// whose class name occurs in classNames; null when none.
QWidget *FindChildWindowByClass(QWidget *widget, const QString &classNames);

// Centres the form over the active window, or on the screen when none.
void CenterOnActiveForm(QWidget *form);
// A screen rectangle in the control's coordinates.
QRect ScreenRectToClient(const QWidget *control, const QRect &rect);
// Whether the focus is in the control or one of its descendants.
bool HasFocusWithin(const QWidget *control);
// The first visible window that stays on top, or null.
QWidget *FindStayOnTopForm();
// Restores every visible window, the last one first.
void RestoreAllVisibleForms();

// Holds a cursor; the previous cursor comes back when the last holder goes.
using TWaitCursorHelperObject = TScreenCursorGuard;
std::shared_ptr<TWaitCursorHelperObject> CreateWaitCursor(const QCursor &cursor = Qt::WaitCursor);

// The number of the screen under the mouse; 0 when that fails.
int GetMonitorAtCursor();
