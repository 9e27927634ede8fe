#include "controls/zub_inplace_sprach_edit.h"

#include "controls/zub_sprach_edit.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QTimer>

TQKInplaceSprachEdit::TQKInplaceSprachEdit(QObject *owner)
    : TQKInplaceEditorBase(owner)
{
}

QWidget *TQKInplaceSprachEdit::CreateControl()
{
    auto *panel = new TQKSprachEdit;
    // Every text editor the panel makes later is watched as well.
    panel->OnEditorCreated = [this, panel](QObject *) { WatchControl(panel); };
    return panel;
}

TQKSprachEdit *TQKInplaceSprachEdit::SprachEdit()
{
    return static_cast<TQKSprachEdit *>(Control());
}

QLineEdit *TQKInplaceSprachEdit::GetEdit()
{
    return SprachEdit()->Editor();
}

QComboBox *TQKInplaceSprachEdit::GetCombo()
{
    return SprachEdit()->Selector();
}

TZubMultiSprache *TQKInplaceSprachEdit::CellValue() const
{
    const QModelIndex item = Item();
    if (!item.isValid())
        return nullptr;
    return item.data(InplaceMultiSpracheRole).value<TZubMultiSprache *>();
}

void TQKInplaceSprachEdit::GetDisplayText(QString &text)
{
    text = ValueAsText;
}

void TQKInplaceSprachEdit::TriggerBeforeOperation(bool &defaultConversion)
{
    TQKInplaceEditorBase::TriggerBeforeOperation(defaultConversion);
    TQKSprachEdit *panel = SprachEdit();
    if (TZubMultiSprache *value = CellValue())
        panel->AssignValue(*value);
    else if (m_ownValue.Count() > 0)
        panel->AssignValue(m_ownValue);
    panel->SetColor(panel->palette().color(QPalette::Base));
    panel->setGeometry(CellRect().adjusted(-1, -1, 1, 1));
}

void TQKInplaceSprachEdit::StartOperation()
{
    TQKSprachEdit *panel = SprachEdit();
    if (panel->width() < 120)
        panel->resize(120, panel->height());
    panel->show();
    panel->raise();
    if (!StartLanguage.isEmpty())
        panel->SelectLanguage(StartLanguage);
    panel->resize(panel->width(), qMax(20, panel->minimumSizeHint().height()));
    panel->FocusEdit();
    // After the grid has put the focus on the panel: the text editor takes
    // it, the whole text selected, the caret at its start.
    QTimer::singleShot(0, panel, [panel] {
        panel->FocusEdit();
        if (QLineEdit *edit = panel->Editor()) {
            const int length = int(edit->text().size());
            edit->setSelection(length, -length);
        }
    });
}

void TQKInplaceSprachEdit::TriggerAfterOperation(bool &accepted, bool &defaultConversion)
{
    TQKInplaceEditorBase::TriggerAfterOperation(accepted, defaultConversion);
    TQKSprachEdit *panel = SprachEdit();
    ValueAsText = panel->GetLanguageText(panel->GetLanguage());
    if (!accepted)
        return;
    if (TZubMultiSprache *value = CellValue())
        value->Assign(&panel->Value());
    else if (m_ownValue.Count() > 0)
        m_ownValue.Assign(&panel->Value());
}

bool TQKInplaceSprachEdit::ControlEvent(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress)
        return HandleKey(watched, static_cast<QKeyEvent *>(event));
    if (event->type() != QEvent::FocusOut)
        return false;
    // Moving inside the panel or into its dialogs keeps the editing.
    if (SprachEdit()->IsDialogOpen() || !FocusLeft(event))
        return false;
    HandleLeave();
    return false;
}

bool TQKInplaceSprachEdit::HandleKey(QObject *watched, QKeyEvent *event)
{
    if (!OnNavigate)
        return false;
    const Qt::KeyboardModifiers modifiers
        = event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    const int key = event->key();
    if (key == Qt::Key_Backtab || (key == Qt::Key_Tab && modifiers == Qt::ShiftModifier))
        return Navigate(-1, 0, true, false);
    if (modifiers != Qt::NoModifier)
        return false;
    TQKSprachEdit *panel = SprachEdit();
    QComboBox *combo = panel->Selector();
    const auto *edit = qobject_cast<const QLineEdit *>(watched);
    switch (key) {
    case Qt::Key_Tab:
        return Navigate(1, 0, true, false);
    case Qt::Key_PageUp:
        return Navigate(0, -1, false, true);
    case Qt::Key_PageDown:
        return Navigate(0, 1, false, true);
    case Qt::Key_Left:
        if (watched == panel || watched == combo
            || (edit && edit->cursorPosition() == 0 && !edit->hasSelectedText()))
            return Navigate(-1, 0, false, false);
        return false;
    case Qt::Key_Right:
        if (watched == panel || watched == combo
            || (edit && edit->cursorPosition() == edit->text().size() && !edit->hasSelectedText()))
            return Navigate(1, 0, false, false);
        return false;
    case Qt::Key_Up:
        // Otherwise the panel switches to the previous language.
        return combo->currentIndex() <= 0 && Navigate(0, -1, false, false);
    case Qt::Key_Down:
        return combo->currentIndex() >= combo->count() - 1 && Navigate(0, 1, false, false);
    default:
        return false;
    }
}
