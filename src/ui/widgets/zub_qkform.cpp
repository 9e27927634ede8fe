/*
 * Runs dialogs modally and keeps one process-wide list of the open ones, which the focus repair
 * reads to find the form on top. exec puts the form on the list before it enters Qt's modal loop
 * and takes it off afterwards; the destructor does that cleanup when the form is deleted inside
 * the loop. Meanwhile changeEvent notes in a flag that the form was minimized, and whichever of
 * the two ends the run reads the flag to bring the application back.
 */
#include "ui/widgets/zub_qkform.h"

#include "foundation/core/zub_exception.h"
#include "ui/widgets/ui_widgets_logging.h"
#include "ui/widgets/zub_form_utils.h"
#include "ui/widgets/zub_translate_widgets.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QScreen>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace
{

const QString kDebugPrefix = u"DEBUG - "_s;

struct TFormState {
    // The forms shown modally, in the order they were shown (last = top).
    QList<QPointer<TQKForm>> modalForms;
    // Empty until SetContextHelpHandler is called, so keyPressEvent tests it first: calling an
    // empty std::function throws.
    TContextHelpHandler contextHelp;
};

TFormState &FormState()
{
    static TFormState state;
    return state;
}

// A QPointer turns null when its form is destroyed, so a form that is gone shows up here as a null
// entry and not as a dangling pointer.
void PruneModalForms()
{
    FormState().modalForms.removeIf([](const QPointer<TQKForm> &f) { return f.isNull(); });
}

} // namespace

TQKForm::TQKForm(QWidget *owner, Qt::WindowFlags flags)
    : QDialog(owner, flags)
{
    InstallWidgetTranslation();
    QFont dialogFont = font();
    if (dialogFont.family() != GetDefaultFontName()) {
        dialogFont.setFamily(GetDefaultFontName());
        setFont(dialogFont);
    }
    if (QWidget *main = GetMainForm(); main != nullptr && main != this) {
        const QIcon icon = main->windowIcon();
        if (!icon.isNull())
            setWindowIcon(icon);
    }
}

TQKForm::~TQKForm()
{
    FormState().modalForms.removeAll(QPointer<TQKForm>(this));
    PruneModalForms();
    // m_inModalLoop is still true here only when the form is destroyed while exec runs. exec then
    // returns without touching the members, so the restoring has to happen here.
    if (m_inModalLoop && m_restoreAfterModal)
        RestoreApplication();
}

int TQKForm::ShowModal()
{
    return exec();
}

int TQKForm::exec()
{
    PruneModalForms();
    FormState().modalForms.append(QPointer<TQKForm>(this));
    m_restoreAfterModal = false;
    m_inModalLoop = true;
    // The form can be deleted inside the loop, for example by Qt::WA_DeleteOnClose. The guard and
    // the result are locals, so both can still be read when the members are gone.
    QPointer<TQKForm> self(this);
    const int result = QDialog::exec();
    if (self.isNull())
        return result; // deleted on close; the destructor cleaned up
    m_inModalLoop = false;
    FormState().modalForms.removeAll(self);
    if (m_restoreAfterModal) {
        m_restoreAfterModal = false;
        RestoreApplication();
    }
    return result;
}

QString TQKForm::GetCaption() const
{
    const QString caption = windowTitle();
    return caption.startsWith(kDebugPrefix) ? caption.mid(kDebugPrefix.size()) : caption;
}

void TQKForm::SetCaption(const QString &caption)
{
    setWindowTitle(caption);
}

int TQKForm::ScaleValue(int pixels) const
{
    return ScaleToDpi(this, pixels);
}

void TQKForm::ScaleSizeOnce()
{
    // Equal minimum and maximum sizes mean a fixed size, which is left alone. The flag is set in
    // that case too, so a later call does nothing even if the form has become sizeable. At 144 dpi
    // a form of 400 by 300 becomes 600 by 450.
    if (!m_sizeScaled && minimumSize() != maximumSize())
        resize(ScaleValue(width()), ScaleValue(height()));
    m_sizeScaled = true;
}

void TQKForm::ScaleConstraints()
{
    if (minimumHeight() > 0)
        setMinimumHeight(ScaleValue(minimumHeight()));
    if (minimumWidth() > 0)
        setMinimumWidth(ScaleValue(minimumWidth()));
}

void TQKForm::StyleMainMenu(QMenuBar *menu)
{
    if (menu != nullptr)
        menu->setFont(QApplication::font("QMenu"));
}

void TQKForm::StylePopupMenu(QMenu *menu)
{
    if (menu != nullptr)
        menu->setFont(QApplication::font("QMenu"));
}

void TQKForm::CenterOnWorkArea()
{
    QScreen *s = screen() != nullptr ? screen() : QGuiApplication::primaryScreen();
    if (s == nullptr)
        return;
    const QRect area = s->availableGeometry();
    const QSize size = frameGeometry().size();
    // A form larger than the area starts at its left or top edge: 1200 wide on an area 1000 wide
    // from 0 gives 0 + (-200) / 2 = -100, which max lifts to 0.
    move(std::max(area.left(), area.left() + (area.width() - size.width()) / 2),
        std::max(area.top(), area.top() + (area.height() - size.height()) / 2));
}

void TQKForm::PlaceAtCursor()
{
    const QPoint pos = GetCursorPosSafe();
    QScreen *s = QGuiApplication::screenAt(pos);
    if (s == nullptr)
        s = screen() != nullptr ? screen() : QGuiApplication::primaryScreen();
    const QRect area = s != nullptr ? s->geometry() : QRect();
    const QSize size = frameGeometry().size();
    // With the cursor at x 1900 on a screen 1920 wide, a form 400 wide is first put at 1700 and
    // then pulled back to 1520.
    int left = std::max(area.left(), pos.x() - size.width() / 2);
    int top = std::max(area.top(), pos.y() - size.height() / 2);
    left = std::min(left, area.left() + area.width() - size.width());
    top = std::min(top, area.top() + area.height() - size.height());
    move(left, top);
}

void TQKForm::CenterOnControl(const QWidget *control)
{
    if (control == nullptr)
        return;
    MoveWindowCentred(this, QRect(control->mapToGlobal(QPoint(0, 0)), control->size()));
}

bool TQKForm::event(QEvent *event)
{
    // The flag keeps a second Polish event from scaling the scaled value again (100, 150, 225 at
    // 144 dpi). SetScaled has an effect only before this point.
    if (event->type() == QEvent::Polish && !m_constraintsScaled) {
        // Sizes set in code are 96-dpi pixels: scale the minimum size once,
        // before the form is first shown.
        m_constraintsScaled = true;
        if (m_scaled)
            ScaleConstraints();
    }
    return QDialog::event(event);
}

void TQKForm::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier) {
        if (FormState().contextHelp)
            FormState().contextHelp(this, GetHelpContext());
        else
            qCDebug(lcUiWidgets) << "no help for context" << GetHelpContext();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TQKForm::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::WindowStateChange && m_inModalLoop
        && windowFlags().testFlag(Qt::WindowMinimizeButtonHint)) {
        // Minimizing a modal dialog hides the whole application; it comes back
        // when the dialog closes.
        if (isMinimized()) {
            // Maximizing the form clears the flag, but a return to the normal size leaves it set,
            // so RestoreApplication still runs when the dialog ends.
            m_restoreAfterModal = true;
            MinimizeApplication();
        } else if (isMaximized()) {
            m_restoreAfterModal = false;
        }
    }
    QDialog::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        // dates and numbers of the window's controls in the new language's
        // format (the controls take the window's locale)
        if (isWindow() && locale() != QLocale())
            setLocale(QLocale());
        LanguageChanged();
    }
}

QWidget *GetMainApplicationHandle()
{
    QWidget *main = GetMainForm();
    if (main == nullptr)
        throw QKException(u"MainApplicationHandle not set"_s);
    return main;
}

TQKForm *GetTopModalForm()
{
    PruneModalForms();
    const auto &forms = FormState().modalForms;
    return forms.isEmpty() ? nullptr : forms.last().data();
}

bool RepairModalFocus()
{
    TQKForm *top = GetTopModalForm();
    if (top == nullptr)
        return false;
    bool repaired = false;
    // The active window may be a plain window owned by a form, so the walk climbs through its
    // parents to find the forms behind it.
    for (QWidget *w = QApplication::activeWindow(); w != nullptr; w = w->parentWidget()) {
        auto *form = qobject_cast<TQKForm *>(w);
        // A form without a parent window has a task-bar entry of its own and
        // may keep the focus, like forms that allow it.
        if (form != nullptr && form != top && form->parentWidget() != nullptr
            && !form->AllowFocusBesideModal()) {
            TrySetFocus(top);
            repaired = true;
        }
    }
    return repaired;
}

void SetContextHelpHandler(TContextHelpHandler handler)
{
    FormState().contextHelp = std::move(handler);
}

#include "moc_zub_qkform.cpp"
