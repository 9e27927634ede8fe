#include "ui/widgets/zub_form_utils.h"

#include "ui/widgets/ui_widgets_logging.h"
#include "ui/widgets/zub_qkform.h"
#include "ui/zub_translate.h"
#include "foundation/core/zub_registry_fault.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <QTabWidget>
#include <QToolBar>
#include <QToolBox>
#include <QVBoxLayout>
#include <QWindowStateChangeEvent>

#include <algorithm>
#include <cstdlib>

using namespace Qt::StringLiterals;

namespace
{

// Watches the main window: the application title is remembered when it is
// minimized and comes back when it is restored (progress may be shown in the
// title meanwhile).
class TAppEventsHandler : public QObject
{
public:
    using QObject::QObject;

    QString savedTitle;
    bool haveSavedTitle = false;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::WindowStateChange) {
            auto *window = qobject_cast<QWidget *>(watched);
            const auto *change = static_cast<QWindowStateChangeEvent *>(event);
            const bool wasMinimized = change->oldState().testFlag(Qt::WindowMinimized);
            if (window != nullptr && window->isMinimized() && !wasMinimized) {
                savedTitle = GetApplicationTitle();
                haveSavedTitle = true;
            } else if (window != nullptr && !window->isMinimized() && wasMinimized
                && haveSavedTitle) {
                SetApplicationTitle(savedTitle);
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

struct TFormUtilsState {
    QPointer<QWidget> mainForm;
    QPointer<TAppEventsHandler> appEvents;
    std::function<void()> idleHandler;
    QPoint lastCursorPos;
};

TFormUtilsState &FormUtilsState()
{
    static TFormUtilsState state;
    return state;
}

QList<QWidget *> ChildControls(const QWidget *parent)
{
    QList<QWidget *> result;
    for (QObject *child : parent->children()) {
        auto *widget = qobject_cast<QWidget *>(child);
        if (widget != nullptr && !widget->isWindow())
            result.append(widget);
    }
    return result;
}

QWidgetList VisibleWindows()
{
    QWidgetList result;
    if (qobject_cast<QApplication *>(QCoreApplication::instance()) == nullptr)
        return result;
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows) {
        if (window->isVisible())
            result.append(window);
    }
    return result;
}

// C comes after D in the tab order by position.
bool ComesAfter(const QWidget *c, const QWidget *d, const QHash<const QWidget *, int> &chainIndex)
{
    const QRect rc = c->geometry();
    const QRect rd = d->geometry();
    if (rc.top() >= rd.top() + rd.height())
        return true;
    if (rd.top() >= rc.top() + rc.height())
        return false;
    if (rc.left() != rd.left())
        return rd.left() < rc.left();
    if (rc.top() != rd.top())
        return rd.top() < rc.top();
    return chainIndex.value(d) < chainIndex.value(c);
}

// Appends the controls inside parent to out in position order; containers
// contribute their own controls at their place.
void CollectByPosition(
    QWidget *parent, const QHash<const QWidget *, int> &chainIndex, QList<QWidget *> &out)
{
    const QList<QWidget *> children = ChildControls(parent);
    QList<std::pair<int, QWidget *>> placed;
    for (QWidget *c : children) {
        int place = 0;
        for (QWidget *d : children) {
            if (d != c && ComesAfter(c, d, chainIndex))
                ++place;
        }
        placed.append({ place, c });
    }
    std::stable_sort(placed.begin(), placed.end(),
        [](const auto &a, const auto &b) { return a.first < b.first; });

    for (const auto &[place, control] : placed) {
        Q_UNUSED(place);
        if (control->focusPolicy() & Qt::TabFocus)
            out.append(control);
        if (auto *tabs = qobject_cast<QTabWidget *>(control)) {
            for (int i = 0; i < tabs->count(); ++i)
                CollectByPosition(tabs->widget(i), chainIndex, out);
        } else if (auto *toolBox = qobject_cast<QToolBox *>(control)) {
            for (int i = 0; i < toolBox->count(); ++i)
                CollectByPosition(toolBox->widget(i), chainIndex, out);
        } else if (auto *scroll = qobject_cast<QScrollArea *>(control)) {
            if (scroll->widget() != nullptr)
                CollectByPosition(scroll->widget(), chainIndex, out);
        } else if (control->focusPolicy() == Qt::NoFocus
            || qobject_cast<QGroupBox *>(control) != nullptr) {
            // A container: its controls come at its place.
            CollectByPosition(control, chainIndex, out);
        }
    }
}

QRect AvailableGeometryFor(const QWidget *widget)
{
    QScreen *screen = widget != nullptr ? widget->screen() : nullptr;
    if (screen == nullptr)
        screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? screen->availableGeometry() : QRect();
}

} // namespace

int MulDiv(int a, int b, int c)
{
    if (c == 0)
        return -1;
    const long long product = static_cast<long long>(a) * b;
    long long quotient = product / c;
    const long long remainder = product % c;
    if (2 * std::llabs(remainder) >= std::llabs(static_cast<long long>(c)))
        quotient += ((product < 0) != (c < 0)) ? -1 : 1;
    return static_cast<int>(quotient);
}

int ScaleToDpi(const QWidget *widget, int pixels)
{
    return MulDiv(pixels, widget->logicalDpiX(), 96);
}

void SetTabOrderByPosition(QWidget *control)
{
    if (control == nullptr)
        return;
    // The present order of the window's focus chain breaks ties.
    QHash<const QWidget *, int> chainIndex;
    QWidget *window = control->window();
    QWidget *w = window;
    int index = 0;
    do {
        chainIndex.insert(w, index++);
        w = w->nextInFocusChain();
    } while (w != nullptr && w != window);

    QList<QWidget *> order;
    CollectByPosition(control, chainIndex, order);
    for (qsizetype i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order.at(i - 1), order.at(i));
}

bool IsControlShowing(const QWidget *control)
{
    if (control == nullptr)
        return false;
    for (const QWidget *w = control; w != nullptr; w = w->parentWidget()) {
        if (w->isHidden())
            return false;
    }
    return true;
}

void InvalidateAll(QWidget *control)
{
    if (control == nullptr)
        return;
    control->update();
    for (QWidget *child : ChildControls(control))
        InvalidateAll(child);
}

namespace
{
const char *const kNotBuiltProperty = "zubNotBuilt";
} // namespace

void MarkCommandNotBuilt(QAction *command)
{
    if (command == nullptr)
        return;
    command->setEnabled(false);
    command->setProperty(kNotBuiltProperty, true);
    SetPropertiesTranslated(command, { u"toolTip"_s },
        { u"!!Diese Funktion ist in dieser Programmversion nicht verfügbar."_s });
    for (QObject *holder : command->associatedObjects()) {
        if (auto *menu = qobject_cast<QMenu *>(holder))
            menu->setToolTipsVisible(true);
    }
}

bool IsCommandNotBuilt(const QAction *command)
{
    return command != nullptr && command->property(kNotBuiltProperty).toBool();
}

void SetMainForm(QWidget *form)
{
    TFormUtilsState &s = FormUtilsState();
    if (s.mainForm != nullptr && s.appEvents != nullptr)
        s.mainForm->removeEventFilter(s.appEvents.data());
    s.mainForm = form;
    if (form == nullptr)
        return;
    if (s.appEvents.isNull())
        s.appEvents = new TAppEventsHandler(QCoreApplication::instance());
    form->installEventFilter(s.appEvents.data());
}

QWidget *GetMainForm()
{
    return FormUtilsState().mainForm.data();
}

void UpdateMainForm()
{
    QWidget *main = GetMainForm();
    if (main == nullptr)
        return;
    main->repaint();
    const QList<QWidget *> owned = main->findChildren<QWidget *>();
    for (QWidget *w : owned) {
        if (w->isWindow() && w->isVisible())
            w->repaint();
    }
}

bool IsApplicationMinimized()
{
    QWidget *main = GetMainForm();
    return main != nullptr && main->isMinimized();
}

void MinimizeApplication()
{
    if (QWidget *main = GetMainForm()) {
        main->showMinimized();
        return;
    }
    for (QWidget *window : VisibleWindows()) {
        if (!window->isMinimized())
            window->showMinimized();
    }
}

void RestoreApplication()
{
    QWidgetList windows = VisibleWindows();
    if (QWidget *main = GetMainForm()) {
        windows.removeAll(main);
        windows.prepend(main);
    }
    for (QWidget *window : windows) {
        if (window->isMinimized())
            window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    }
}

void MoveWindowCentred(QWidget *window, const QRect &area)
{
    if (window == nullptr)
        return;
    const QSize size = window->frameGeometry().size();
    window->move(area.left() + (area.width() - size.width()) / 2,
        area.top() + (area.height() - size.height()) / 2);
}

void CenterWindowOnMonitor(QWidget *window, int monitor)
{
    if (window == nullptr)
        return;
    const QList<QScreen *> screens = QGuiApplication::screens();
    if (monitor < 0 || monitor >= screens.size())
        return;
    MoveWindowCentred(window, screens.at(monitor)->availableGeometry());
}

QWidget *FindParentOfClass(const QWidget *control, const QMetaObject &metaObject)
{
    if (control == nullptr)
        return nullptr;
    for (QWidget *w = control->parentWidget(); w != nullptr; w = w->parentWidget()) {
        if (w->metaObject()->inherits(&metaObject))
            return w;
    }
    return nullptr;
}

QString GetFormTitle(const QWidget *form)
{
    if (form == nullptr)
        return QString();
    if (const auto *qkForm = qobject_cast<const TQKForm *>(form)) {
        const QString caption = qkForm->GetCaption();
        const qsizetype dash = caption.indexOf(u" - "_s);
        if (dash >= 0 && QFileInfo(caption.mid(dash + 3)).isFile())
            return caption.left(dash);
        return caption;
    }
    if (form->isWindow())
        return form->windowTitle();
    return form->property("text").toString();
}

QPoint GetCursorPosSafe()
{
    TFormUtilsState &s = FormUtilsState();
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()) != nullptr)
        s.lastCursorPos = QCursor::pos();
    return s.lastCursorPos;
}

QRect GetCursorRect()
{
    const QPoint pos = GetCursorPosSafe();
    return QRect(QPoint(pos.x() - 3, pos.y() - 3), QPoint(pos.x() + 10, pos.y() + 23));
}

void TrySetFocus(QWidget *control)
{
    try {
        if (!IsControlShowing(control))
            return;
        if (control->isWindow()) {
            control->raise();
            control->activateWindow();
        }
        control->setFocus(Qt::OtherFocusReason);
    } catch (...) {
        qCDebug(lcUiWidgets) << "focusing a control failed";
    }
}

void SetApplicationTitle(const QString &text)
{
    QGuiApplication::setApplicationDisplayName(text);
}

QString GetApplicationTitle()
{
    return QGuiApplication::applicationDisplayName();
}

void SetApplicationTitleIfMinimized(const QString &text)
{
    if (IsApplicationMinimized())
        SetApplicationTitle(text);
}

void DisableControlsExcept(QWidget *control, const QList<QWidget *> &exceptions)
{
    if (control == nullptr)
        return;
    for (QWidget *child : ChildControls(control)) {
        if (exceptions.contains(child))
            continue;
        child->setEnabled(false);
        DisableControlsExcept(child, exceptions);
    }
}

void CenterHorizontally(QWidget *control)
{
    if (control == nullptr || control->parentWidget() == nullptr)
        return;
    control->move((control->parentWidget()->width() - control->width()) / 2, control->y());
}

QWidget *CreateViewerHostForm(const QString &caption, bool show,
    const std::function<QWidget *(QWidget *host)> &createView, const QSize &size, QWidget **view)
{
    auto *form
        = new QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    form->resize(200, 40);
    form->setFont(QFont(GetDefaultFontName()));

    QWidget *created = createView ? createView(form) : nullptr;
    if (created != nullptr) {
        created->setParent(form);
        if (size.width() > 0)
            created->resize(size);
    }

    auto *panel = new QLabel(caption, form);
    panel->setAlignment(Qt::AlignCenter);
    QFont bold(GetDefaultFontName());
    bold.setBold(true);
    panel->setFont(bold);
    panel->setAutoFillBackground(true);
    const QPalette palette = form->palette();
    panel->setStyleSheet(
        u"background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 %1, stop:1 %2);"_s.arg(
            palette.color(QPalette::Window).name(), palette.color(QPalette::Button).name()));
    auto *layout = new QVBoxLayout(form);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(panel);

    MoveWindowCentred(form, AvailableGeometryFor(nullptr));
    if (show) {
        form->show();
        form->repaint();
    }
    if (view != nullptr)
        *view = created;
    return form;
}

bool IsChildWindowOf(const QWidget *parent, const QWidget *window)
{
    if (parent == nullptr || window == nullptr)
        return false;
    for (const QWidget *w = window->parentWidget(); w != nullptr; w = w->parentWidget()) {
        if (w == parent)
            return true;
    }
    return false;
}

void ProcessMessagesAndIdle()
{
    QCoreApplication::processEvents();
    if (IsRegistered(FormUtilsState().idleHandler, lcUiWidgets, "the application's idle work"))
        FormUtilsState().idleHandler();
}

void SetIdleHandler(std::function<void()> handler)
{
    FormUtilsState().idleHandler = std::move(handler);
}

void RestoreFocusToActiveControl()
{
    QWidget *active = QApplication::activeWindow();
    if (active == nullptr)
        return;
    QWidget *control = active->focusWidget();
    if (control == nullptr || control->hasFocus())
        return;
    if (auto *edit = qobject_cast<QLineEdit *>(control)) {
        const int start = edit->selectionStart();
        const int length = edit->selectionLength();
        const int cursor = edit->cursorPosition();
        edit->setFocus(Qt::OtherFocusReason);
        if (start >= 0)
            edit->setSelection(start, length);
        else
            edit->setCursorPosition(cursor);
        return;
    }
    control->setFocus(Qt::OtherFocusReason);
}

void StyleMenuBar(QMenuBar *menuBar)
{
    if (menuBar == nullptr)
        return;
    QFont font = QApplication::font("QMenuBar");
    font.setFamily(GetDefaultFontName());
    menuBar->setFont(font);
}

void AutoSizeToolBar(QToolBar *toolBar)
{
    if (toolBar == nullptr)
        return;
    int right = 0;
    const QList<QAction *> actions = toolBar->actions();
    for (QAction *action : actions) {
        QWidget *w = toolBar->widgetForAction(action);
        if (w != nullptr && w->isVisible())
            right = std::max(right, w->x() + w->width());
    }
    toolBar->adjustSize();
    if (right > 0 && toolBar->width() < right)
        toolBar->resize(right, toolBar->height());
    if (QWidget *parent = toolBar->parentWidget(); parent != nullptr && parent->layout() == nullptr)
        parent->resize(toolBar->width(), parent->height());
    toolBar->update();
}

void InsertToolButtons(QToolBar *toolBar, const QList<QWidget *> &controls, QWidget *after)
{
    if (toolBar == nullptr)
        return;
    QAction *before = nullptr;
    if (after != nullptr) {
        const QList<QAction *> actions = toolBar->actions();
        for (qsizetype i = 0; i < actions.size(); ++i) {
            if (toolBar->widgetForAction(actions.at(i)) == after) {
                before = i + 1 < actions.size() ? actions.at(i + 1) : nullptr;
                break;
            }
        }
    }
    toolBar->setUpdatesEnabled(false);
    for (QWidget *control : controls)
        toolBar->insertWidget(before, control);
    toolBar->setUpdatesEnabled(true);
}

QWidget *GetDeepestChildWindow(QWidget *widget)
{
    QWidget *current = widget;
    while (current != nullptr) {
        const QList<QWidget *> children = ChildControls(current);
        if (children.isEmpty())
            break;
        current = children.first();
    }
    return current;
}

QWidget *FindChildWindowByClass(QWidget *widget, const QString &classNames)
{
    QWidget *innermost = GetDeepestChildWindow(widget);
    if (innermost == nullptr || innermost == widget || innermost->parentWidget() == nullptr)
        return nullptr;
    const QList<QWidget *> siblings = ChildControls(innermost->parentWidget());
    for (qsizetype i = siblings.indexOf(innermost); i >= 0 && i < siblings.size(); ++i) {
        const QString name = QString::fromLatin1(siblings.at(i)->metaObject()->className());
        if (classNames.contains(name.left(500)))
            return siblings.at(i);
    }
    return nullptr;
}

void CenterOnActiveForm(QWidget *form)
{
    if (form == nullptr)
        return;
    QWidget *active = QApplication::activeWindow();
    if (active != nullptr && active != form)
        MoveWindowCentred(form, active->frameGeometry());
    else
        MoveWindowCentred(form, AvailableGeometryFor(form));
}

QRect ScreenRectToClient(const QWidget *control, const QRect &rect)
{
    if (control == nullptr)
        return rect;
    return QRect(
        control->mapFromGlobal(rect.topLeft()), control->mapFromGlobal(rect.bottomRight()));
}

bool HasFocusWithin(const QWidget *control)
{
    const QWidget *focus = QApplication::focusWidget();
    if (control == nullptr || focus == nullptr)
        return false;
    return focus == control || IsChildWindowOf(control, focus);
}

QWidget *FindStayOnTopForm()
{
    for (QWidget *window : VisibleWindows()) {
        if (window->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
            return window;
    }
    return nullptr;
}

void RestoreAllVisibleForms()
{
    QWidgetList windows = VisibleWindows();
    std::reverse(windows.begin(), windows.end());
    for (QWidget *window : windows) {
        if (window->isMinimized())
            window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
        else if (window->isMaximized())
            window->showNormal();
    }
}

std::shared_ptr<TWaitCursorHelperObject> CreateWaitCursor(const QCursor &cursor)
{
    return SetScreenCursor(cursor);
}

int GetMonitorAtCursor()
{
    const QList<QScreen *> screens = QGuiApplication::screens();
    if (screens.isEmpty())
        return 0;
    const QPoint pos = GetCursorPosSafe();
    int best = 0;
    long long bestDistance = -1;
    for (qsizetype i = 0; i < screens.size(); ++i) {
        const QRect g = screens.at(i)->geometry();
        if (g.contains(pos))
            return static_cast<int>(i);
        const long long dx = pos.x() < g.left() ? g.left() - pos.x()
            : pos.x() > g.right()               ? pos.x() - g.right()
                                                : 0;
        const long long dy = pos.y() < g.top() ? g.top() - pos.y()
            : pos.y() > g.bottom()             ? pos.y() - g.bottom()
                                               : 0;
        const long long distance = dx * dx + dy * dy;
        if (bestDistance < 0 || distance < bestDistance) {
            bestDistance = distance;
            best = static_cast<int>(i);
        }
    }
    return best;
}
