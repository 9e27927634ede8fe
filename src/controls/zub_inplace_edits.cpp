/*
 * Puts reusable editor objects over the cells of a tree grid, with one delegate mapping columns to
 * editors. The view asks the delegate for a control; Begin records the cell, the first
 * setEditorData starts the operation, and events then arrive through the editor's event filter.
 * Keys and lost focus end in CompleteOperation, which lets a handler change the outcome and has
 * the delegate commit and close. The control is then only hidden and detached, so the next cell
 * can use it again. The derived editors differ mainly in the widget they create, the text they
 * give back and their treatment of arrow keys.
 */
#include "controls/zub_inplace_edits.h"

#include "controls/zub_date_edits.h"
#include "controls/zub_enum_edits.h"
#include "controls/zub_enum_set_edits.h"
#include "controls/zub_value_edits.h"

#include "foundation/text/zub_string_utils.h"
#include "ui/widgets/zub_form_utils.h"
#include "ui/zub_default_fonts.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace
{

// Shift, Ctrl and Alt alone count here. A key from the numeric keypad carries its own modifier
// flag and still passes as unmodified, so its Enter and arrows work like the others.
bool NoModifiers(const QKeyEvent *event)
{
    return (event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) == 0;
}

} // namespace

// ---------------------------------------------------------------------------
// The delegate

TQKInplaceDelegate::TQKInplaceDelegate(TQKTreeGridView *view)
    : TQKGridDelegate(view)
    , m_view(view)
{
}

// A null editor clears the column, whose cells then fall back to the grid delegate's own editing.
// The map holds guarded pointers and does not own the editors.
void TQKInplaceDelegate::SetEditor(int column, TQKInplaceEditorBase *editor)
{
    if (editor)
        m_editors.insert(column, editor);
    else
        m_editors.remove(column);
}

// Null both for a column without an entry and for one whose editor object has since been
// destroyed.
TQKInplaceEditorBase *TQKInplaceDelegate::Editor(int column) const
{
    return m_editors.value(column);
}

// The view hands back only the widget, so the editor is found by comparing controls. The field is
// compared directly, because Control() would create widgets for editors that were never used.
TQKInplaceEditorBase *TQKInplaceDelegate::EditorOfControl(const QWidget *control) const
{
    for (const QPointer<TQKInplaceEditorBase> &editor : m_editors) {
        if (editor && editor->m_control == control)
            return editor;
    }
    return nullptr;
}

// Starts an operation on the editor's one lasting control rather than on a new widget. Reparenting
// leaves the control hidden; it becomes visible only when StartOperation runs from setEditorData.
QWidget *TQKInplaceDelegate::createEditor(
    QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    TQKInplaceEditorBase *editor = Editor(index.column());
    if (!editor)
        return TQKGridDelegate::createEditor(parent, option, index);
    QWidget *control = editor->Control();
    control->setParent(parent);
    editor->Begin(const_cast<TQKInplaceDelegate *>(this), index);
    return control;
}

void TQKInplaceDelegate::updateEditorGeometry(
    QWidget *control, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    TQKInplaceEditorBase *editor = EditorOfControl(control);
    if (!editor) {
        TQKGridDelegate::updateEditorGeometry(control, option, index);
        return;
    }
    // Kept even before the start, because the view sends the geometry ahead of the data and
    // TriggerBeforeOperation places the control by this rectangle.
    editor->m_cellRect = option.rect;
    if (editor->m_started)
        editor->Place(option.rect);
}

void TQKInplaceDelegate::setEditorData(QWidget *control, const QModelIndex &index) const
{
    TQKInplaceEditorBase *editor = EditorOfControl(control);
    if (!editor) {
        TQKGridDelegate::setEditorData(control, index);
        return;
    }
    // Once per operation: later model changes leave the editing alone.
    if (editor->m_started)
        return;
    // Set before the handlers run, so that a model change made by one of them cannot start the
    // same operation a second time.
    editor->m_started = true;
    bool defaultConversion = false;
    editor->TriggerBeforeOperation(defaultConversion);
    editor->StartOperation();
}

void TQKInplaceDelegate::setModelData(
    QWidget *control, QAbstractItemModel *model, const QModelIndex &index) const
{
    TQKInplaceEditorBase *editor = EditorOfControl(control);
    if (!editor) {
        TQKGridDelegate::setModelData(control, model, index);
        return;
    }
    // CompleteOperation sets this flag just before the commit. A commit that comes from elsewhere
    // while the editing is still open therefore writes nothing.
    if (!editor->m_accepted)
        return;
    // The model receives the text the user sees. For enumerations and dates that is obtained
    // separately from GetValue, which a handler has to ask for itself.
    QString text;
    editor->GetDisplayText(text);
    model->setData(index, text, Qt::EditRole);
}

// Replaces the usual deletion of the widget: the control belongs to the editor and is only put
// away until the next cell needs it.
void TQKInplaceDelegate::destroyEditor(QWidget *control, const QModelIndex &index) const
{
    TQKInplaceEditorBase *editor = EditorOfControl(control);
    if (!editor) {
        TQKGridDelegate::destroyEditor(control, index);
        return;
    }
    editor->StopOperation();
}

// The view installs the delegate as a filter on the control as well. Returning false passes the
// event on to the editor's own filter, so a key or focus change is not acted on twice.
bool TQKInplaceDelegate::eventFilter(QObject *watched, QEvent *event)
{
    // Our editors handle their keys and focus themselves.
    if (auto *widget = qobject_cast<QWidget *>(watched); widget && EditorOfControl(widget))
        return false;
    return TQKGridDelegate::eventFilter(watched, event);
}

// The commit has to come first: closing makes the view call destroyEditor, which detaches the
// control. NoHint keeps the view from opening a neighbouring cell, since moving on is left to the
// OnNavigate handler.
void TQKInplaceDelegate::Finish(TQKInplaceEditorBase *editor, bool accepted)
{
    QWidget *control = editor->m_control;
    if (!control)
        return;
    if (accepted)
        Q_EMIT commitData(control);
    Q_EMIT closeEditor(control, QAbstractItemDelegate::NoHint);
}

// ---------------------------------------------------------------------------
// What every in-place editor shares

TQKInplaceEditorBase::TQKInplaceEditorBase(QObject *owner)
    : QObject(owner)
{
}

TQKInplaceEditorBase::~TQKInplaceEditorBase()
{
    // The control is ours whether it sits on a grid or not; its last events
    // no longer reach the editor.
    m_destroying = true;
    // The guarded pointer is null when a parent widget has already deleted the control, and
    // deleting null does nothing.
    delete m_control.data();
}

// Creates the control on first use, and again if a parent deleted it in the meantime. Settings
// made on a deleted control are not carried over to the new one.
QWidget *TQKInplaceEditorBase::Control()
{
    if (!m_control) {
        m_control = CreateControl();
        m_control->hide();
        WatchControl(m_control);
    }
    return m_control;
}

// Covers the children that exist at this moment. A child widget created later sends its events
// past the editor unless a filter is installed on it separately.
void TQKInplaceEditorBase::WatchControl(QWidget *widget)
{
    widget->installEventFilter(this);
    const QList<QWidget *> inner = widget->findChildren<QWidget *>();
    for (QWidget *child : inner)
        child->installEventFilter(this);
}

bool TQKInplaceEditorBase::eventFilter(QObject *watched, QEvent *event)
{
    // Events count only during an operation. m_editing is also off while a validation or
    // completion handler runs, so a message box opened there cannot end the editing through the
    // lost focus.
    if (!m_editing || m_destroying)
        return QObject::eventFilter(watched, event);
    return ControlEvent(watched, event);
}

// The event must be a focus event, as the cast is unchecked. Focus moving between the control and
// its own inner widgets does not count as leaving.
bool TQKInplaceEditorBase::FocusLeft(const QEvent *event) const
{
    // Its own drop-down lists and menus are part of the editing; when the
    // window loses the activation (another window, a dialog) the focus comes
    // back to the control later.
    const auto *focus = static_cast<const QFocusEvent *>(event);
    return focus->reason() != Qt::PopupFocusReason && focus->reason() != Qt::ActiveWindowFocusReason
        && !QApplication::activePopupWidget() && !Owns(QApplication::focusWidget());
}

bool TQKInplaceEditorBase::Owns(const QObject *object) const
{
    const auto *widget = qobject_cast<const QWidget *>(object);
    return widget && m_control && (widget == m_control || m_control->isAncestorOf(widget));
}

// Resets the state left by the previous cell. Were m_accepted still true from there, a stray
// commit could write into the new cell.
void TQKInplaceEditorBase::Begin(TQKInplaceDelegate *delegate, const QModelIndex &index)
{
    m_delegate = delegate;
    m_item = index;
    // The starting text of the cell, which the text editors put back on Escape.
    ValueAsText = index.data(Qt::EditRole).toString();
    m_editing = true;
    m_accepted = false;
    m_started = false;
}

void TQKInplaceEditorBase::Place(const QRect &rect)
{
    if (m_control)
        m_control->setGeometry(rect);
}

void TQKInplaceEditorBase::ShowAndFocus()
{
    m_control->show();
    m_control->raise();
    TrySetFocus(m_control);
}

void TQKInplaceEditorBase::GetDisplayText(QString &text)
{
    text = ValueAsText;
}

// The control is placed before the handler runs, so the handler finds it at the cell and can still
// change it. The default text is used only if the handler asks for it and the cell is empty: "abc"
// stays "abc", while "" becomes DefaultValueAsText.
void TQKInplaceEditorBase::TriggerBeforeOperation(bool &defaultConversion)
{
    Place(m_cellRect);
    if (OnBeforeOperation)
        OnBeforeOperation(this, defaultConversion);
    if (defaultConversion && ValueAsText.isEmpty())
        ValueAsText = DefaultValueAsText;
}

void TQKInplaceEditorBase::StartOperation()
{
    ShowAndFocus();
}

void TQKInplaceEditorBase::TriggerAfterOperation(bool &accepted, bool &defaultConversion)
{
    if (OnAfterOperation)
        OnAfterOperation(this, accepted, defaultConversion);
}

void TQKInplaceEditorBase::StopOperation()
{
    m_started = false;
    m_editing = false;
    if (!m_control)
        return;
    // Must be read before the control is hidden, because hiding takes the focus away and the tree
    // would then never get it back.
    const bool hadFocus
        = m_control->isAncestorOf(QApplication::focusWidget()) || m_control->hasFocus();
    m_control->hide();
    // Without a parent the control is no longer deleted together with the grid's widgets and can
    // serve the next operation.
    m_control->setParent(nullptr);
    TQKTreeGridView *tree = Tree();
    // The tree takes the focus only if the editor had it. If the user has already clicked into
    // another field, the focus stays there.
    if (hadFocus && tree && IsControlShowing(tree) && tree->isEnabled())
        tree->setFocus(Qt::OtherFocusReason);
}

// Ends the operation at most once. Handlers, commit and close can all move the focus and so lead
// back here; m_completing and the cleared m_editing make such nested calls return at once.
void TQKInplaceEditorBase::CompleteOperation(bool accepted)
{
    if (m_completing || !m_editing)
        return;
    m_completing = true;
    try {
        m_editing = false;
        bool defaultConversion = false;
        TriggerAfterOperation(accepted, defaultConversion);
        // Stored after the handler, which receives the result by reference and can turn an accept
        // into a cancel or the reverse. It must be set before Finish, since setModelData reads it.
        m_accepted = accepted;
        if (m_delegate)
            m_delegate->Finish(this, accepted);
    } catch (...) {
        // Without this reset an exception from a handler would leave the editor refusing every
        // later completion.
        m_completing = false;
        throw;
    }
    m_completing = false;
}

// Asks the handler, and counts the value as valid when there is none. The editing is suspended
// meanwhile and then put back as it was, so a dialog shown by the handler does not trigger
// HandleLeave.
bool TQKInplaceEditorBase::ValidateResult()
{
    bool valid = true;
    const bool wasEditing = m_editing;
    m_editing = false;
    if (OnValidateResult)
        OnValidateResult(this, valid);
    m_editing = wasEditing;
    return valid;
}

// Hands a move to the OnNavigate handler as column and row steps; Tab, for example, gives
// columnStep 1 and rowStep 0. False means there is no handler or the value is invalid, and the
// caller then treats the key as not handled. The operation is not completed here.
bool TQKInplaceEditorBase::Navigate(int columnStep, int rowStep, bool tab, bool page)
{
    if (!OnNavigate || !ValidateResult())
        return false;
    OnNavigate(this, m_item, m_item.column(), columnStep, rowStep, tab, page);
    return true;
}

// In explorer mode leaving the control saves a valid value and drops an invalid one. In the other
// mode leaving discards the input whether it is valid or not.
void TQKInplaceEditorBase::HandleLeave()
{
    if (!m_editing)
        return;
    if (m_delegate && m_delegate->ExplorerEditMode())
        CompleteOperation(ValidateResult());
    else
        CompleteOperation(false);
}

// ---------------------------------------------------------------------------
// The text editors

TQKElTreeInplaceAdvancedEdit::TQKElTreeInplaceAdvancedEdit(QObject *owner)
    : TQKInplaceEditorBase(owner)
{
}

// The unchecked cast obliges every CreateControl override below this class to return a QLineEdit.
QLineEdit *TQKElTreeInplaceAdvancedEdit::Edit()
{
    return static_cast<QLineEdit *>(Control());
}

QWidget *TQKElTreeInplaceAdvancedEdit::CreateControl()
{
    return new QLineEdit;
}

void TQKElTreeInplaceAdvancedEdit::GetDisplayText(QString &text)
{
    text = Edit()->text();
}

void TQKElTreeInplaceAdvancedEdit::TriggerBeforeOperation(bool &defaultConversion)
{
    TQKInplaceEditorBase::TriggerBeforeOperation(defaultConversion);
    // Comes after the base call, since the handler or the default conversion may just have changed
    // ValueAsText.
    Edit()->setText(ValueAsText);
}

void TQKElTreeInplaceAdvancedEdit::StartOperation()
{
    TQKInplaceEditorBase::StartOperation();
    QLineEdit *edit = Edit();
    QFont font = edit->font();
    font.setFamily(GetDefaultFontName());
    edit->setFont(font);
    // After the grid has put the focus in: the whole text selected, the
    // caret at its start.
    QTimer::singleShot(0, edit, [edit] {
        const int length = int(edit->text().size());
        // A negative length selects backwards: for "abc" the selection starts at 3 and runs back
        // to 0, which is where the caret ends up. The timer is tied to the line edit and is
        // dropped if that is deleted first.
        edit->setSelection(length, -length);
    });
}

// Keys work in two ways. With an OnNavigate handler the arrows, Tab and the page keys move between
// cells; without one, Up, Down and Return go to their separate handlers. Returning true keeps a
// key from the line edit, false lets it edit normally.
bool TQKElTreeInplaceAdvancedEdit::ControlEvent(QObject *watched, QEvent *event)
{
    QLineEdit *edit = Edit();
    if (event->type() == QEvent::FocusOut) {
        if (FocusLeft(event))
            HandleLeave();
        return false;
    }
    if (event->type() == QEvent::KeyRelease) {
        if (OnEditorKeyUp) {
            int key = static_cast<QKeyEvent *>(event)->key();
            OnEditorKeyUp(this, key, static_cast<QKeyEvent *>(event)->modifiers());
        }
        return false;
    }
    if (event->type() != QEvent::KeyPress || watched != edit)
        return false;
    auto *keyEvent = static_cast<QKeyEvent *>(event);
    const int key = keyEvent->key();
    const bool plain = NoModifiers(keyEvent);
    if (OnNavigate) {
        const bool nothingSelected = !edit->hasSelectedText();
        bool handled = false;
        if (plain) {
            switch (key) {
            case Qt::Key_PageUp:
                handled = Navigate(0, -1, false, true);
                break;
            case Qt::Key_PageDown:
                handled = Navigate(0, 1, false, true);
                break;
            case Qt::Key_Up:
                handled = Navigate(0, -1, false, false);
                break;
            case Qt::Key_Down:
                handled = Navigate(0, 1, false, false);
                break;
            case Qt::Key_Tab:
                handled = Navigate(1, 0, true, false);
                break;
            case Qt::Key_Left:
                // Left and Right leave the cell only from the ends of the text and with nothing
                // selected. In "ab" with the caret at 1, Left moves the caret to 0, and only the
                // next Left goes to the previous column.
                if (edit->cursorPosition() == 0 && nothingSelected)
                    handled = Navigate(-1, 0, false, false);
                break;
            case Qt::Key_Right:
                if (edit->cursorPosition() == edit->text().size() && nothingSelected)
                    handled = Navigate(1, 0, false, false);
                break;
            default:
                break;
            }
        } else if (key == Qt::Key_Backtab) {
            // Shift+Tab arrives as its own key with Shift set, so it never reaches the switch for
            // unmodified keys.
            handled = Navigate(-1, 0, true, false);
        }
        if (handled)
            return true;
        if (plain && key == Qt::Key_Escape) {
            edit->setText(ValueAsText);
            CompleteOperation(false);
            return true;
        }
        if (plain && IsReturnKey(key)) {
            CompleteOperation(true);
            return true;
        }
        return false;
    }
    if (!plain
        || !(IsReturnKey(key) || key == Qt::Key_Up || key == Qt::Key_Escape || key == Qt::Key_Down))
        return false;
    // A failed check leaves the operation open and brings the focus back, which the handler may
    // have taken with a dialog.
    if (!ValidateResult()) {
        edit->setFocus();
        return false;
    }
    if (IsReturnKey(key)) {
        // A handler replaces the normal completion, so the operation stays open unless the handler
        // ends it.
        if (OnReturnKey)
            OnReturnKey(this, m_item, m_item.column());
        else
            CompleteOperation(true);
    } else if (key == Qt::Key_Escape) {
        // The old text goes back before the completion, so the OnAfterOperation handler already
        // sees it in the control.
        edit->setText(ValueAsText);
        CompleteOperation(false);
    } else if (key == Qt::Key_Up) {
        if (OnUpKey)
            OnUpKey(this, m_item, m_item.column());
    } else if (OnDownKey) {
        OnDownKey(this, m_item, m_item.column());
    }
    return true;
}

TQKInplaceIntegerEdit::TQKInplaceIntegerEdit(QObject *owner)
    : TQKElTreeInplaceAdvancedEdit(owner)
{
}

QWidget *TQKInplaceIntegerEdit::CreateControl()
{
    auto *edit = new QLineEdit;
    connect(edit, &QLineEdit::textChanged, this, &TQKInplaceIntegerEdit::CheckText);
    return edit;
}

// Runs on each text change, typed or set by code. Empty text and a lone minus are let through,
// because a number such as "-5" is typed by way of them.
void TQKInplaceIntegerEdit::CheckText(const QString &text)
{
    if (m_checking)
        return;
    if (text.isEmpty() || text == u"-"_s || IsIntegerText(text)) {
        m_lastGood = text;
        return;
    }
    // Undo the last change.
    m_checking = true;
    QLineEdit *edit = Edit();
    // Moves the caret back by the number of characters the change added. With "12" as the last
    // good text, typing x after the 1 gives "1x2" with the caret at 2; 2 - (3 - 2) = 1 puts it
    // back behind the 1.
    const int position = edit->cursorPosition() - int(text.size() - m_lastGood.size());
    edit->setText(m_lastGood);
    edit->setCursorPosition(qMax(0, position));
    m_checking = false;
}

// Also overwrites the current text, so it has to be called before SetValue.
void TQKInplaceIntegerEdit::SetEmptyAllowed(bool allowed)
{
    m_emptyAllowed = allowed;
    Edit()->setText(allowed ? QString() : u"0"_s);
}

// Blanks around a number are dropped, so " 42 " becomes "42". Text that is no integer becomes
// empty, or "0" where empty is not allowed.
void TQKInplaceIntegerEdit::SetValue(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (IsIntegerText(trimmed))
        Edit()->setText(trimmed);
    else
        Edit()->setText(m_emptyAllowed ? QString() : u"0"_s);
}

// ---------------------------------------------------------------------------
// The family that hosts a typed value editor

TQKInplaceEdit::TQKInplaceEdit(QObject *owner)
    : TQKInplaceEditorBase(owner)
{
}

// True means that the key is used up, not that the value was taken: an invalid value leaves the
// operation open.
bool TQKInplaceEdit::Accept()
{
    if (ValidateResult())
        CompleteOperation(true);
    return true;
}

bool TQKInplaceEdit::Cancel()
{
    // The request outlives a blocked completion. CompleteOperation then returns before it looks at
    // the flag, and the next completion that gets through ends as a cancel, even if it was called
    // with true.
    m_cancelRequested = true;
    CompleteOperation(false);
    return true;
}

void TQKInplaceEdit::GetDisplayText(QString &text)
{
    text = ValueAsText;
}

void TQKInplaceEdit::CompleteOperation(bool accepted)
{
    if (m_completing || CompletionBlocked())
        return;
    if (m_cancelRequested) {
        // Cleared before the base call, so that the request cannot cancel the operation on the
        // next cell as well.
        m_cancelRequested = false;
        TQKInplaceEditorBase::CompleteOperation(false);
    } else {
        TQKInplaceEditorBase::CompleteOperation(accepted);
    }
}

void TQKInplaceEdit::TriggerBeforeOperation(bool &defaultConversion)
{
    TQKInplaceEditorBase::TriggerBeforeOperation(defaultConversion);
}

void TQKInplaceEdit::StartOperation()
{
    QWidget *control = Control();
    // Runs after the control was fitted to the cell, so in an 80 pixel column the control is
    // widened to 120 and covers part of its neighbour.
    if (control->width() < 120)
        control->resize(120, control->height());
    ShowAndFocus();
}

void TQKInplaceEdit::TriggerAfterOperation(bool &accepted, bool &defaultConversion)
{
    TQKInplaceEditorBase::TriggerAfterOperation(accepted, defaultConversion);
}

// Serves the control, its inner widgets and any drop-down list that carries the filter, so it does
// not matter which of them sent the event. The Navigate... methods, Accept and Cancel are the
// points where derived editors change what a key does.
bool TQKInplaceEdit::ControlEvent(QObject *watched, QEvent *event)
{
    Q_UNUSED(watched);
    switch (event->type()) {
    case QEvent::FocusOut: {
        // While completion is blocked, for instance by an open menu of the check list, losing the
        // focus leaves the editing alone.
        if (FocusLeft(event) && !CompletionBlocked())
            HandleLeave();
        return false;
    }
    case QEvent::KeyRelease:
        if (OnEditorKeyUp) {
            int key = static_cast<QKeyEvent *>(event)->key();
            OnEditorKeyUp(this, key, static_cast<QKeyEvent *>(event)->modifiers());
        }
        return false;
    case QEvent::KeyPress:
        break;
    default:
        return false;
    }
    auto *keyEvent = static_cast<QKeyEvent *>(event);
    const int key = keyEvent->key();
    const bool plain = NoModifiers(keyEvent);
    const bool ctrl = keyEvent->modifiers() == Qt::ControlModifier;
    if (OnNavigate) {
        bool handled = false;
        if (plain) {
            switch (key) {
            case Qt::Key_PageUp:
                handled = Navigate(0, -1, false, true);
                break;
            case Qt::Key_PageDown:
                handled = Navigate(0, 1, false, true);
                break;
            case Qt::Key_Up:
                handled = NavigateUp();
                break;
            case Qt::Key_Down:
                handled = NavigateDown();
                break;
            case Qt::Key_Left:
                handled = NavigateLeft();
                break;
            case Qt::Key_Right:
                handled = NavigateRight();
                break;
            case Qt::Key_Tab:
                handled = Navigate(1, 0, true, false);
                break;
            case Qt::Key_Space:
                handled = HandleSpace();
                break;
            default:
                break;
            }
        } else if (key == Qt::Key_Backtab) {
            handled = Navigate(-1, 0, true, false);
        } else if (ctrl && key == Qt::Key_Up) {
            handled = NavigateCtrlUp();
        } else if (ctrl && key == Qt::Key_Down) {
            handled = NavigateCtrlDown();
        }
        if (handled)
            return true;
        // Modifiers are not checked here, so Ctrl+Return accepts just as Return does. Without an
        // OnNavigate handler only the unmodified keys count.
        if (key == Qt::Key_Escape)
            return Cancel();
        if (IsReturnKey(key)) {
            if (OnReturnKey) {
                OnReturnKey(this, m_item, m_item.column());
                return false;
            }
            return Accept();
        }
        return false;
    }
    if (!plain
        || !(IsReturnKey(key) || key == Qt::Key_Up || key == Qt::Key_Escape || key == Qt::Key_Down))
        return false;
    if (!ValidateResult()) {
        if (m_control)
            m_control->setFocus();
        return false;
    }
    if (IsReturnKey(key)) {
        if (OnReturnKey)
            OnReturnKey(this, m_item, m_item.column());
        else
            Accept();
    } else if (key == Qt::Key_Escape) {
        Cancel();
    } else if (key == Qt::Key_Up) {
        if (OnUpKey)
            OnUpKey(this, m_item, m_item.column());
    } else if (OnDownKey) {
        OnDownKey(this, m_item, m_item.column());
    }
    return true;
}

// --- enumeration

TQKInplaceEnumEdit::TQKInplaceEnumEdit(QObject *owner)
    : TQKInplaceEdit(owner)
{
}

QWidget *TQKInplaceEnumEdit::CreateControl()
{
    auto *combo = new TQKEnumComboBox;
    // The keys of the open list come to the editor too.
    combo->view()->installEventFilter(this);
    return combo;
}

TQKEnumComboBox *TQKInplaceEnumEdit::Combo()
{
    return static_cast<TQKEnumComboBox *>(Control());
}

void TQKInplaceEnumEdit::LoadFieldEnum(TZubDbsBase *database, TVisObject *display,
    const QString &language, const QString &table, const QString &field)
{
    // The combo box takes the language last, whereas this method takes it before table and field.
    // All of them are strings, so the compiler would not notice a swap.
    Combo()->LoadFieldEnum(database, display, table, field, language);
}

void TQKInplaceEnumEdit::SetValue(const QString &token)
{
    Combo()->SetValue(token);
}

QString TQKInplaceEnumEdit::GetValue()
{
    return Combo()->GetValue();
}

// With the list open, Up belongs to the list until its first entry is reached; from there it
// leaves the cell. The list closes only if the move took place, so a failed validation leaves it
// open.
bool TQKInplaceEnumEdit::NavigateUp()
{
    TQKEnumComboBox *combo = Combo();
    if (combo->view()->isVisible() && combo->view()->currentIndex().row() > 0)
        return false;
    const bool done = TQKInplaceEdit::NavigateUp();
    if (done)
        combo->hidePopup();
    return done;
}

bool TQKInplaceEnumEdit::NavigateDown()
{
    TQKEnumComboBox *combo = Combo();
    // With five entries, Down stays in the list on rows 0 to 3 and moves to the cell below from
    // row 4.
    if (combo->view()->isVisible() && combo->view()->currentIndex().row() < combo->count() - 1)
        return false;
    const bool done = TQKInplaceEdit::NavigateDown();
    if (done)
        combo->hidePopup();
    return done;
}

bool TQKInplaceEnumEdit::Accept()
{
    TQKEnumComboBox *combo = Combo();
    if (combo->view()->isVisible()) {
        // The highlighted row of an open list is not yet the combo box's current entry. Without
        // this step GetDisplayText would return the entry chosen before the list was opened.
        combo->setCurrentIndex(combo->view()->currentIndex().row());
        combo->hidePopup();
    }
    return TQKInplaceEdit::Accept();
}

bool TQKInplaceEnumEdit::Cancel()
{
    Combo()->SetValue(ValueAsText);
    return TQKInplaceEdit::Cancel();
}

void TQKInplaceEnumEdit::GetDisplayText(QString &text)
{
    text = Combo()->currentText();
}

// --- yes / no

TQKInplaceBooleanEdit::TQKInplaceBooleanEdit(QObject *owner)
    : TQKInplaceEdit(owner)
{
}

QWidget *TQKInplaceBooleanEdit::CreateControl()
{
    auto *select = new TQKBooleanSelect;
    // Lets Return, Escape and the arrows pressed in the open list reach ControlEvent.
    select->view()->installEventFilter(this);
    return select;
}

TQKBooleanSelect *TQKInplaceBooleanEdit::Select()
{
    return static_cast<TQKBooleanSelect *>(Control());
}

void TQKInplaceBooleanEdit::SetLanguage(const QString &language, bool withEmptyEntry)
{
    Select()->SetLanguage(language, withEmptyEntry);
}

void TQKInplaceBooleanEdit::SetValue(const QString &text)
{
    Select()->SetValue(text);
}

QString TQKInplaceBooleanEdit::GetValue()
{
    return Select()->GetValue();
}

// Replaces the shared start because 30 pixels are enough here: a cell 50 wide keeps its width,
// where the shared version would widen it to 120.
void TQKInplaceBooleanEdit::StartOperation()
{
    QWidget *control = Control();
    if (control->width() < 30)
        control->resize(30, control->height());
    control->show();
    control->setFocus(Qt::OtherFocusReason);
}

// An open list keeps Up and Down to itself even at its first and last entry, unlike the
// enumeration editor.
bool TQKInplaceBooleanEdit::NavigateUp()
{
    return Select()->view()->isVisible() ? false : TQKInplaceEdit::NavigateUp();
}

bool TQKInplaceBooleanEdit::NavigateDown()
{
    return Select()->view()->isVisible() ? false : TQKInplaceEdit::NavigateDown();
}

bool TQKInplaceBooleanEdit::Accept()
{
    TQKBooleanSelect *select = Select();
    // Takes over the highlighted entry before the list closes, as the shared Accept completes with
    // whatever is current in the control.
    if (select->view()->isVisible()) {
        select->setCurrentIndex(select->view()->currentIndex().row());
        select->hidePopup();
    }
    return TQKInplaceEdit::Accept();
}

void TQKInplaceBooleanEdit::GetDisplayText(QString &text)
{
    text = Select()->currentText();
}

// --- set of enumeration values, drop-down

TQKInplaceSetOfEnumEdit::TQKInplaceSetOfEnumEdit(QObject *owner)
    : TQKInplaceEdit(owner)
{
}

QWidget *TQKInplaceSetOfEnumEdit::CreateControl()
{
    auto *combo = new TQKEnumCheckComboBox;
    combo->SetSortButtonVisible(true);
    combo->List()->installEventFilter(this);
    return combo;
}

TQKEnumCheckComboBox *TQKInplaceSetOfEnumEdit::Combo()
{
    return static_cast<TQKEnumCheckComboBox *>(Control());
}

void TQKInplaceSetOfEnumEdit::LoadFieldEnum(TZubDbsBase *database, TVisObject *display,
    const QString &language, const QString &table, const QString &field)
{
    Combo()->LoadFieldEnum(database, display, table, field, language);
}

QString TQKInplaceSetOfEnumEdit::GetValue()
{
    return Combo()->GetValue();
}

void TQKInplaceSetOfEnumEdit::SetValue(const QString &setText)
{
    Combo()->SetValue(setText);
}

// While the list is dropped down the arrows move through its entries; the cell can be left with
// them only once it is closed.
bool TQKInplaceSetOfEnumEdit::NavigateUp()
{
    return Combo()->IsDroppedDown() ? false : TQKInplaceEdit::NavigateUp();
}

bool TQKInplaceSetOfEnumEdit::NavigateDown()
{
    return Combo()->IsDroppedDown() ? false : TQKInplaceEdit::NavigateDown();
}

void TQKInplaceSetOfEnumEdit::GetDisplayText(QString &text)
{
    text = Combo()->GetDisplayText();
}

// --- set of enumeration values, check list

TQKInplaceSetOfEnumEditListBox::TQKInplaceSetOfEnumEditListBox(QObject *owner)
    : TQKInplaceEdit(owner)
{
}

QWidget *TQKInplaceSetOfEnumEditListBox::CreateControl()
{
    auto *list = new TQKEnumCheckListBox;
    list->SetSortMenu(true);
    list->TaggedValueList = true;
    return list;
}

TQKEnumCheckListBox *TQKInplaceSetOfEnumEditListBox::List()
{
    return static_cast<TQKEnumCheckListBox *>(Control());
}

void TQKInplaceSetOfEnumEditListBox::LoadFieldEnum(QWidget *grid, TZubDbsBase *database,
    TVisObject *display, const QString &language, const QString &table, const QString &field)
{
    TQKEnumCheckListBox *list = List();
    // Gives a list without a parent its place in the grid before loading. During an operation the
    // list already has a parent, which is left alone.
    if (grid && !list->parentWidget()) {
        list->setParent(grid);
        list->hide();
    }
    list->LoadFieldEnum(database, display, table, field, language);
}

QString TQKInplaceSetOfEnumEditListBox::GetValue()
{
    return List()->GetValue();
}

void TQKInplaceSetOfEnumEditListBox::SetValue(const QString &setText)
{
    List()->SetValue(setText);
}

void TQKInplaceSetOfEnumEditListBox::TriggerBeforeOperation(bool &defaultConversion)
{
    TQKInplaceEdit::TriggerBeforeOperation(defaultConversion);
    // Must follow the base call, which sets the control to the size of the cell and would undo the
    // height fitted to the list.
    List()->AdjustHeight();
}

// Holds back both the leaving of focus and the completion while the list's popup is active. It
// reads m_control directly, so that merely asking does not create the control.
bool TQKInplaceSetOfEnumEditListBox::CompletionBlocked() const
{
    const auto *list = qobject_cast<const TQKEnumCheckListBox *>(m_control.data());
    return list && list->IsPopupActive();
}

void TQKInplaceSetOfEnumEditListBox::GetDisplayText(QString &text)
{
    text = List()->GetDisplayText();
}

// --- search date and date-time

TQKInplaceSearchDateEdit::TQKInplaceSearchDateEdit(QObject *owner, bool withTime)
    : TQKInplaceEdit(owner)
    , m_withTime(withTime)
{
}

QWidget *TQKInplaceSearchDateEdit::CreateControl()
{
    // Decides the widget once, when the control is first needed. Both classes have to derive from
    // TQKSearchStampEdit, because Edit() casts to it unchecked.
    if (m_withTime)
        return new TQKSearchDateTimeEdit;
    return new TQKSearchDateEdit;
}

TQKSearchStampEdit *TQKInplaceSearchDateEdit::Edit()
{
    return static_cast<TQKSearchStampEdit *>(Control());
}

void TQKInplaceSearchDateEdit::Configure(TZubConfig *config, const QString &language)
{
    Edit()->Configure(config, language);
}

void TQKInplaceSearchDateEdit::SetValue(const QString &pattern)
{
    Edit()->SetValue(pattern);
}

QString TQKInplaceSearchDateEdit::GetValue()
{
    return Edit()->GetValue();
}

// The text for the cell comes from the control's display form, while GetValue returns its search
// pattern.
void TQKInplaceSearchDateEdit::GetDisplayText(QString &text)
{
    text = Edit()->GetDisplayText();
}
