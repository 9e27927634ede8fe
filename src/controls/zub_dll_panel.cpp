/*
 * Hosts a plug-in's widgets inside a form and moves the keyboard focus between them and the form's
 * own controls. Panel and plug-in talk through two callback tables: the panel fills m_host in its
 * constructor, the plug-in hands over its own through CbAttach, and calls to the plug-in are
 * skipped until then. One event filter on the application watches key presses and window
 * activation for forms of type TQKFormWithDLLSupport. It treats a panel as one stop in the form's
 * tab order and asks the plug-in which control comes next inside. A map shared by all forms
 * remembers which plug-in control gets the focus back on activation.
 */
#include "controls/zub_dll_panel.h"

#include "controls/controls_logging.h"
#include "ui/widgets/zub_form.h"

#include <QAbstractButton>
#include <QApplication>
#include <QHash>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QTextEdit>

namespace {

// A panel's outermost plug-in panel ancestor (or itself) inside form, or null.
TDLLPanel *PanelHolding(QWidget *form, QWidget *widget)
{
    TDLLPanel *found = nullptr;
    for (QWidget *w = widget; w != nullptr && w != form; w = w->parentWidget()) {
        // The walk goes on after a hit, so a later, outer panel replaces an inner one and nested
        // panels count as a single stop.
        if (auto *panel = qobject_cast<TDLLPanel *>(w))
            found = panel;
        // A separate window below the form, such as a dialog opened by a plug-in, is not part of
        // the form's tab order, even if a panel was already found inside it. The form itself ends
        // the loop before this test.
        if (w->isWindow())
            return nullptr;
    }
    return found;
}

bool IsInsidePanel(QWidget *form, QWidget *widget)
{
    TDLLPanel *panel = PanelHolding(form, widget);
    // A panel is not inside itself and so stays in the host's tab order; a panel nested in another
    // one is left out.
    return panel != nullptr && panel != widget;
}

// The form's controls in tab order (its focus chain), without the controls
// inside plug-in panels.
QList<QWidget *> HostTabOrder(QWidget *form)
{
    QList<QWidget *> list;
    // The focus chain is a ring, so coming back to the form ends the walk. It also runs through
    // child windows, which the window() comparison drops; form must therefore be a window itself,
    // or the list stays empty.
    for (QWidget *w = form->nextInFocusChain(); w != nullptr && w != form;
         w = w->nextInFocusChain()) {
        if (w->window() == form && !IsInsidePanel(form, w) && !list.contains(w))
            list.append(w);
    }
    return list;
}

bool IsTabStop(QWidget *form, QWidget *w)
{
    // isVisibleTo asks whether the control would show if the form did, so the answer also holds
    // while the form is still hidden.
    return (w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisibleTo(form);
}

// The plug-in's windows that may take the focus: the tab stops below its top
// window that are visible up to the panel.
QList<QWidget *> PluginTabStops(TDLLPanel *panel)
{
    QList<QWidget *> result;
    QWidget *top = panel->PluginWindow();
    if (top == nullptr)
        return result;
    // findChildren leaves out the top window itself, so that one is not a stop.
    const QList<QWidget *> all = top->findChildren<QWidget *>();
    for (QWidget *w : all) {
        if ((w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(panel) && !w->isWindow())
            result.append(w);
    }
    return result;
}

// Maps a form to the plug-in control that last got the focus by Tab. The QPointer turns null when
// the control is destroyed; the form serves only as a key and is not accessed through the map.
QHash<QWidget *, QPointer<QWidget>> &LastFocusMap()
{
    static QHash<QWidget *, QPointer<QWidget>> map;
    return map;
}

void SetLastPluginFocus(QWidget *form, QWidget *control)
{
    if (control == nullptr)
        LastFocusMap().remove(form);
    else
        LastFocusMap().insert(form, control);
}

// Editors that take Tab as text keep it.
bool WantsTab(QWidget *w)
{
    // A read-only editor, or one set to change focus on Tab, has no use for the character and lets
    // Tab move on.
    if (auto *edit = qobject_cast<QTextEdit *>(w))
        return !edit->tabChangesFocus() && !edit->isReadOnly();
    if (auto *edit = qobject_cast<QPlainTextEdit *>(w))
        return !edit->tabChangesFocus() && !edit->isReadOnly();
    return false;
}

class TPluginWindowRouter : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The filter sees the events of the whole application. Returning true swallows a key, so
        // each branch that leaves the key to its control must return false.
        if (event->type() == QEvent::KeyPress)
            return KeyPress(watched, static_cast<QKeyEvent *>(event));
        if (event->type() == QEvent::WindowActivate)
            Activate(watched);
        return false;
    }

private:
    static TQKFormWithDLLSupport *FormOf(QObject *watched)
    {
        auto *widget = qobject_cast<QWidget *>(watched);
        if (widget == nullptr)
            return nullptr;
        return qobject_cast<TQKFormWithDLLSupport *>(widget->window());
    }

    static void Activate(QObject *watched)
    {
        // Child widgets are told about the activation as well; the cast lets through just the form
        // itself.
        auto *form = qobject_cast<TQKFormWithDLLSupport *>(watched);
        if (form == nullptr)
            return;
        // A control that no longer exists is simply not focused.
        if (QWidget *last = LastPluginFocus(form))
            QMetaObject::invokeMethod(
                last, [last] { last->setFocus(Qt::ActiveWindowFocusReason); },
                Qt::QueuedConnection);
    }

    static bool KeyPress(QObject *watched, QKeyEvent *key)
    {
        auto *focus = qobject_cast<QWidget *>(watched);
        TQKFormWithDLLSupport *form = FormOf(watched);
        // An unhandled key travels from the focus widget up through its parents and passes this
        // filter each time. Accepting it only at the focus widget makes sure that one key press is
        // handled once.
        if (form == nullptr || focus == nullptr || focus != QApplication::focusWidget())
            return false;
        if (key->modifiers() & Qt::AltModifier)
            return false;
        TDLLPanel *panel = PanelHolding(form, focus);
        const bool isTab = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
        if (panel == nullptr) {
            // Left, Up, Right and Down have consecutive key codes, so the range covers exactly the
            // four arrows. An arrow key in a host control drops the remembered plug-in control,
            // and the next activation leaves the focus where it is.
            if (key->key() >= Qt::Key_Left && key->key() <= Qt::Key_Down)
                SetLastPluginFocus(form, nullptr);
            // Forms without a panel keep Qt's normal Tab handling, as do Ctrl+Tab and editors that
            // insert the tab character.
            if (isTab && !(key->modifiers() & Qt::ControlModifier) && !WantsTab(focus)
                && !form->findChildren<TDLLPanel *>().isEmpty())
                return HostTab(form, focus, Backward(key));
            return false;
        }
        if (isTab)
            return PanelTab(form, panel, key);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Only queues the notice, so the focused control handles the key before the plug-in
            // hears of Return.
            panel->PressReturn();
            return false; // the plug-in's control still sees the key
        }
        return false; // arrows and all else go to the plug-in's control
    }

    static bool Backward(QKeyEvent *key)
    {
        // Shift+Tab may arrive as Key_Backtab or as Key_Tab with the Shift modifier; both mean
        // backward.
        return key->key() == Qt::Key_Backtab || (key->modifiers() & Qt::ShiftModifier);
    }

    // Tab between host controls: the form's own tab order, in which a
    // plug-in panel is one stop.
    static bool HostTab(QWidget *form, QWidget *focus, bool backward)
    {
        QWidget *next = FindNextHostControl(form, focus, !backward);
        // FindNextHostControl does not wrap around, so at the end of the order the search starts
        // again from the other end.
        if (next == nullptr)
            next = FindNextHostControl(form, nullptr, !backward);
        if (next != nullptr && next != focus)
            next->setFocus(backward ? Qt::BacktabFocusReason : Qt::TabFocusReason);
        return true;
    }

    static bool PanelTab(QWidget *form, TDLLPanel *panel, QKeyEvent *key)
    {
        // Ctrl+Tab is swallowed inside a panel and moves nothing.
        if (key->modifiers() & Qt::ControlModifier)
            return true;
        const bool backward = Backward(key);
        // The requests are numbered 0 first, 1 last, 2 next and 3 previous. Tab inside the panel
        // thus sends 2 and Shift+Tab sends 3; entering a panel further down uses 0 and 1.
        QWidget *answer = panel->SendFocusRequest((backward ? 1 : 0) + 2);
        // contains compares addresses only, so a stale or foreign pointer from the plug-in is
        // never dereferenced. Anything that is not a current tab stop counts as "no further
        // control", and the focus leaves the panel.
        if (answer != nullptr && PluginTabStops(panel).contains(answer)) {
            answer->setFocus(backward ? Qt::BacktabFocusReason : Qt::TabFocusReason);
            SetLastPluginFocus(form, answer);
            return true;
        }
        SetLastPluginFocus(form, nullptr);
        // The panel takes the focus from the plug-in's control first; if the form offers no other
        // stop, the focus stays here.
        panel->setFocus(Qt::OtherFocusReason);
        QWidget *next = FindNextHostControl(form, panel, !backward);
        if (next == nullptr)
            next = FindNextHostControl(form, nullptr, !backward);
        if (next != nullptr)
            next->setFocus(backward ? Qt::BacktabFocusReason : Qt::TabFocusReason);
        // Landing on a plug-in panel hands the focus into its window.
        if (auto *nextPanel = qobject_cast<TDLLPanel *>(QApplication::focusWidget())) {
            // Entered forward, the plug-in is asked for its first control, entered backward for
            // its last. If it names none of its tab stops, the panel itself keeps the focus.
            if (QWidget *first = nextPanel->SendFocusRequest(backward ? 1 : 0);
                first != nullptr && PluginTabStops(nextPanel).contains(first)) {
                first->setFocus(backward ? Qt::BacktabFocusReason : Qt::TabFocusReason);
                SetLastPluginFocus(form, first);
            }
        }
        return true;
    }
};

} // namespace

QWidget *FindNextHostControl(QWidget *form, QWidget *current, bool forward)
{
    if (form == nullptr)
        return nullptr;
    const QList<QWidget *> order = HostTabOrder(form);
    if (order.isEmpty())
        return nullptr;
    // Controls inside a panel are not in the list, so the search starts from the panel that holds
    // them.
    if (current != nullptr) {
        if (TDLLPanel *panel = PanelHolding(form, current))
            current = panel;
    }
    const qsizetype count = order.size();
    const qsizetype start = current != nullptr ? order.indexOf(current) : -1;
    // A control that is not in the order is treated like no control at all: the first or last tab
    // stop is the answer.
    if (current == nullptr || start < 0) {
        // From the start (or the end going backward).
        for (qsizetype i = 0; i < count; ++i) {
            QWidget *w = order.at(forward ? i : count - 1 - i);
            if (IsTabStop(form, w))
                return w;
        }
        return nullptr;
    }
    // The next tab stop after current, wrapping around once; a wrapped find
    // or current itself answer none.
    for (qsizetype step = 1; step <= count; ++step) {
        const qsizetype raw = forward ? start + step : start - step;
        // In C++ the remainder of a negative number is not positive, so count is added before the
        // second modulo. With 3 controls, going back from index 0 gives raw -1, then -1 + 3 = 2.
        const qsizetype index = ((raw % count) + count) % count;
        QWidget *w = order.at(index);
        if (!IsTabStop(form, w))
            continue;
        if (w == current)
            return nullptr;
        // An index on the far side of start means that the search has wrapped. Going forward from
        // index 2 of 3, raw 3 becomes index 0, which is below 2, so the answer is null and the
        // caller decides whether to begin again.
        if (forward ? index < start : index > start)
            return nullptr;
        return w;
    }
    return nullptr;
}

QWidget *LastPluginFocus(QWidget *form)
{
    // constFind does not create an entry for an unknown form. The answer is also null when the
    // remembered control has been destroyed.
    const auto it = LastFocusMap().constFind(form);
    return it == LastFocusMap().constEnd() ? nullptr : it->data();
}

void InstallPluginWindowRouting()
{
    static QPointer<TPluginWindowRouter> router;
    // One router serves all panels; a second one would act on the same key again. It belongs to
    // the application and dies with it, which resets the QPointer, so a later application object
    // can get a new one.
    if (router != nullptr || qApp == nullptr)
        return;
    router = new TPluginWindowRouter(qApp);
    qApp->installEventFilter(router);
}

// --- TDLLPanel ------------------------------------------------------------------------------

TDLLPanel::TDLLPanel(QWidget *owner)
    : QFrame(owner)
{
    setFocusPolicy(Qt::StrongFocus);
    setFrameShape(QFrame::NoFrame);
    // The address of m_host is the handle that the plug-in passes back as first argument of each
    // callback, and FromHandle finds the panel through its Widget entry.
    m_host.Size = 9 * sizeof(void *);
    m_host.Widget = static_cast<QWidget *>(this);
    m_host.Attach = &TDLLPanel::CbAttach;
    m_host.Event = &TDLLPanel::CbEvent;
    m_host.HostFocus = &TDLLPanel::CbHostFocus;
    m_host.Idle = &TDLLPanel::CbIdle;
    m_host.SetSize = &TDLLPanel::CbSetSize;
    m_host.PressDefaultButton = &TDLLPanel::CbPressDefaultButton;
    InstallPluginWindowRouting();
}

TDLLPanel::~TDLLPanel()
{
    if (QWidget *form = window()) {
        // The plug-in's widgets still exist at this point, since QWidget deletes its children
        // later, so the ancestor test works. A control remembered from another panel stays
        // remembered.
        if (QWidget *last = LastPluginFocus(form); last != nullptr && isAncestorOf(last))
            SetLastPluginFocus(form, nullptr);
    }
    m_host.Widget = nullptr;
}

TDLLPanel *TDLLPanel::FromHandle(ZubWindowHandle handle)
{
    // The handle must be the address of a TZubPanelHost; the cast cannot check this. A host
    // without a widget gives null.
    auto *host = reinterpret_cast<TZubPanelHost *>(handle);
    if (host == nullptr || host->Widget == nullptr)
        return nullptr;
    return qobject_cast<TDLLPanel *>(static_cast<QWidget *>(host->Widget));
}

QWidget *TDLLPanel::PluginWindow() const
{
    // The first child that is a widget but no window counts as the plug-in's top window. Another
    // child widget placed in the panel earlier would be taken for it.
    for (QObject *child : children()) {
        if (auto *w = qobject_cast<QWidget *>(child); w != nullptr && !w->isWindow())
            return w;
    }
    return nullptr;
}

void TDLLPanel::DoIdle(bool &done)
{
    if (PluginWindow() != nullptr && m_hasProcs && m_procs.Idle != nullptr)
        m_procs.Idle(m_procs.Context, done ? 1 : 0);
}

void TDLLPanel::PressReturn()
{
    if (PluginWindow() == nullptr)
        return;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Tested again because the plug-in may have removed its window or replaced its table
            // between queuing and running. The context object drops the call if the panel itself
            // is gone.
            if (PluginWindow() != nullptr && m_hasProcs && m_procs.ReturnPressed != nullptr)
                m_procs.ReturnPressed(m_procs.Context);
        },
        Qt::QueuedConnection);
}

QWidget *TDLLPanel::SendFocusRequest(int flags)
{
    // Null stands alike for no window, no table, an entry the plug-in did not fill and a plug-in
    // that names no control.
    if (PluginWindow() == nullptr || !m_hasProcs || m_procs.FocusRequest == nullptr)
        return nullptr;
    // The answer is only compared, never used, until it is found among the
    // plug-in's own controls.
    return reinterpret_cast<QWidget *>(m_procs.FocusRequest(m_procs.Context, flags));
}

QWidget *TDLLPanel::HostFocusControl(int which)
{
    auto *form = qobject_cast<TQKFormWithDLLSupport *>(window());
    if (form == nullptr)
        return nullptr;
    // 0 and 1 ask for the first and last control of the form, 2 and 3 for the one after and before
    // the current focus. For example, 3 gives current = focusWidget() and forward = false.
    QWidget *current = which <= 1 ? nullptr : form->focusWidget();
    const bool forward = which == 0 || which == 2;
    QWidget *found = FindNextHostControl(form, current, forward);
    // With no host control to go to, the form's current focus is given up. A control that is found
    // is only returned here, not focused.
    if (found == nullptr && form->focusWidget() != nullptr)
        form->focusWidget()->clearFocus();
    return found;
}

void TDLLPanel::PluginIdle(int &done)
{
    // Mouse-over state and hints need no help here: plug-in windows share
    // Qt's event loop, which keeps them up to date while the plug-in works.
    if (OnPluginIdle) {
        // The handler works on a bool, so whatever non-zero value came in returns as 1 or 0.
        // Without a handler done keeps its value.
        bool value = done != 0;
        OnPluginIdle(this, value);
        done = value ? 1 : 0;
    }
}

void TDLLPanel::PluginSetSize(int width, int height)
{
    // Also moves the panel to its parent's top left corner. A changed size leads to resizeEvent,
    // which reports it back to the plug-in.
    setGeometry(0, 0, width, height);
}

void TDLLPanel::PressDefaultButton()
{
    QWidget *parent = parentWidget();
    // Works only for a panel placed directly on a window; deeper in the form the request is
    // ignored.
    if (parent == nullptr || !parent->isWindow())
        return;
    for (QWidget *w = parent->nextInFocusChain(); w != nullptr && w != parent;
         w = w->nextInFocusChain()) {
        auto *button = qobject_cast<QPushButton *>(w);
        if (button == nullptr || button->window() != parent)
            continue;
        if (button->isDefault() && button->isVisibleTo(parent) && !button->hasFocus()) {
            button->click();
            return;
        }
    }
}

void TDLLPanel::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    if (PluginWindow() == nullptr)
        return;
    // Measured now and captured by value, so each queued call reports the size of its own resize
    // event, in the order they happened.
    const QSize size = contentsRect().size();
    QMetaObject::invokeMethod(
        this,
        [this, size] {
            if (PluginWindow() != nullptr && m_hasProcs && m_procs.Resized != nullptr)
                m_procs.Resized(m_procs.Context, size.width(), size.height());
        },
        Qt::QueuedConnection);
}

void TDLLPanel::keyPressEvent(QKeyEvent *event)
{
    // Keys the plug-in's controls leave unhandled stop here: Return and the
    // arrows never reach the form's default button or focus moves.
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
        event->accept();
        return;
    default:
        QFrame::keyPressEvent(event);
    }
}

// --- the plug-in's callback table -----------------------------------------------------------

void TDLLPanel::CbAttach(TZubPanelHost *host, const TZubPluginWindowProcs *procs)
{
    TDLLPanel *panel = FromHandle(reinterpret_cast<ZubWindowHandle>(host));
    if (panel == nullptr)
        return;
    // Emptied before the checks, so passing null or too short a table detaches the plug-in, and
    // the callers see m_hasProcs false.
    panel->m_procs = {};
    panel->m_hasProcs = false;
    if (procs == nullptr || procs->Size < sizeof(void *) * 2)
        return;
    // A shorter table of an older plug-in fills only the entries it has.
    const size_t size = qMin<size_t>(procs->Size, sizeof(TZubPluginWindowProcs));
    // Copies no more than either side knows. A table of three pointers fills 24 bytes on a 64-bit
    // system; the entries after it stay null from the reset above, and the null checks before each
    // call skip them.
    memcpy(&panel->m_procs, procs, size);
    panel->m_hasProcs = true;
}

intptr_t TDLLPanel::CbEvent(TZubPanelHost *host, intptr_t wParam, intptr_t lParam)
{
    TDLLPanel *panel = FromHandle(reinterpret_cast<ZubWindowHandle>(host));
    if (panel != nullptr && panel->OnPluginEvent)
        panel->OnPluginEvent(panel, wParam, lParam);
    // The handler's work has no result for the plug-in; the answer is 0 whether or not one is set.
    return 0;
}

ZubWindowHandle TDLLPanel::CbHostFocus(TZubPanelHost *host, int32_t which)
{
    TDLLPanel *panel = FromHandle(reinterpret_cast<ZubWindowHandle>(host));
    if (panel == nullptr)
        return 0;
    // This is the plain address of a QWidget, not of a TZubPanelHost, so it must not be passed to
    // FromHandle.
    return reinterpret_cast<ZubWindowHandle>(panel->HostFocusControl(which));
}

void TDLLPanel::CbIdle(TZubPanelHost *host, int32_t *done)
{
    TDLLPanel *panel = FromHandle(reinterpret_cast<ZubWindowHandle>(host));
    if (panel == nullptr || done == nullptr)
        return;
    // The flag travels both ways: the plug-in's value goes in, and what the host's handler decided
    // is written back.
    int value = *done;
    panel->PluginIdle(value);
    *done = value;
}

void TDLLPanel::CbSetSize(TZubPanelHost *host, int32_t width, int32_t height)
{
    if (TDLLPanel *panel = FromHandle(reinterpret_cast<ZubWindowHandle>(host)))
        panel->PluginSetSize(width, height);
}

void TDLLPanel::CbPressDefaultButton(TZubPanelHost *host)
{
    if (TDLLPanel *panel = FromHandle(reinterpret_cast<ZubWindowHandle>(host)))
        panel->PressDefaultButton();
}

#include "moc_zub_dll_panel.cpp"
