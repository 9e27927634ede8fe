/*
 * Text edits with a proposal list: the change handler empties the list, asks the OnGetCompletions
 * callback for values and shows them under the edit, on a window found by climbing from the edit's
 * parent. Down moves the focus into the list; there Return, Escape or a left click ends in
 * TQKAutoCompletion::Choose, which writes a selected entry into the edit and hides the list.
 * Choose and the change handler share m_choosing, which keeps the list from reopening. As the list
 * is a child of that window and not of the edit, it is held by a guarded pointer that the handlers
 * test first.
 */
#include "controls/zub_auto_complete.h"

#include "controls/zub_dll_panel.h"
#include "ui/widgets/zub_form_utils.h"
#include "ui/zub_translate.h"

#include <QKeyEvent>
#include <QPixmap>
#include <QStyle>
#include <QToolButton>

using namespace Qt::StringLiterals;

// The position of a name is its TQKSearchKind value, so the order here has to follow the enum.
const std::array<QStringView, 7> SearchKindNames { u"SearchUnknown", u"SearchParts", u"SearchDocu",
    u"SearchCombi", u"SearchSubst", u"SearchEDocu", u"SearchUser" };

int IndexOfSearchKind(const QString &name)
{
    for (int i = 0; i < int(SearchKindNames.size()); ++i) {
        if (SearchKindNames[i] == name)
            return i;
    }
    return -1;
}

// ---------------------------------------------------------------------------
// Edit with a button

TQKButtonEdit::TQKButtonEdit(QWidget *parent)
    : QLineEdit(parent)
    , m_button(new QToolButton(this))
{
    m_button->setCursor(Qt::ArrowCursor);
    m_button->setFocusPolicy(Qt::NoFocus);
    m_button->setText(u"..."_s);
    m_button->hide();
    // The filter lets eventFilter see the button's paint events and put in a changed picture just
    // before it is drawn.
    m_button->installEventFilter(this);
    connect(m_button, &QToolButton::clicked, this, &TQKButtonEdit::ButtonClicked);
}

void TQKButtonEdit::SetButtonVisible(bool visible)
{
    m_buttonVisible = visible;
    m_button->setVisible(visible);
    PlaceButton();
}

void TQKButtonEdit::SetButtonHint(const QString &hint)
{
    m_button->setToolTip(hint);
}

QString TQKButtonEdit::ButtonHint() const
{
    return m_button->toolTip();
}

// The image stays owned by the edit, so the pointer is good only as long as the edit lives. The
// caller may draw into it after this returns.
QImage *TQKButtonEdit::ButtonPng()
{
    m_usePng = true;
    m_button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    return &m_png;
}

bool TQKButtonEdit::eventFilter(QObject *watched, QEvent *event)
{
    // QImage gives a new cacheKey when its contents are altered, so a difference means the caller
    // has drawn since the last painting. The key is stored before setIcon, because the new icon
    // causes another paint event, which then finds equal keys and does not set it again. A null
    // image has key 0, the start value of m_shownPng, and is not taken over.
    if (watched == m_button && event->type() == QEvent::Paint && m_usePng
        && m_png.cacheKey() != m_shownPng) {
        m_shownPng = m_png.cacheKey();
        m_button->setIcon(QIcon(QPixmap::fromImage(m_png)));
    }
    return QLineEdit::eventFilter(watched, event);
}

void TQKButtonEdit::SetButtonCaption(const QString &caption)
{
    m_usePng = false;
    m_button->setIcon(QIcon());
    m_button->setText(caption);
    m_button->setToolButtonStyle(Qt::ToolButtonTextOnly);
}

void TQKButtonEdit::resizeEvent(QResizeEvent *event)
{
    QLineEdit::resizeEvent(event);
    PlaceButton();
}

void TQKButtonEdit::PlaceButton()
{
    // The button is a square as high as the edit. At 200 x 22 it starts at x = 178, and a right
    // text margin of 22 keeps the text from running under it; hidden, it takes no margin.
    const int side = height();
    m_button->setGeometry(width() - side, 0, side, side);
    setTextMargins(0, 0, m_buttonVisible ? side : 0, 0);
}

// ---------------------------------------------------------------------------
// The proposal list

TQKAutoCompleteListBox::TQKAutoCompleteListBox(QWidget *parent)
    : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    setFocusPolicy(Qt::StrongFocus);
    hide();
}

void TQKAutoCompleteListBox::ShowList(bool show)
{
    setVisible(show);
}

void TQKAutoCompleteListBox::ReturnToEdit()
{
    // The focus moves before the list is hidden; hiding a focused widget would let Qt pick the
    // next one itself.
    if (m_edit)
        m_edit->setFocus(Qt::OtherFocusReason);
    ShowList(false);
}

void TQKAutoCompleteListBox::Choose()
{
    if (OnChoose)
        OnChoose(this);
}

void TQKAutoCompleteListBox::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Claimed, so that no default button of the dialog fires.
        Choose();
        event->accept();
        return;
    case Qt::Key_Escape:
        // Without a current and selected entry, TQKAutoCompletion::Choose leaves the text of the
        // edit alone and only closes the list.
        setCurrentRow(-1);
        clearSelection();
        Choose();
        event->accept();
        return;
    case Qt::Key_Up:
        // Up on the first row leads back to the edit; so does a list without a current row, where
        // currentRow() is -1.
        if (currentRow() <= 0) {
            ReturnToEdit();
            event->accept();
            return;
        }
        break;
    case Qt::Key_Down:
        // Down on the last row leaves the list too. In an empty list both sides are -1, so the key
        // also returns to the edit.
        if (currentRow() >= count() - 1) {
            ReturnToEdit();
            event->accept();
            return;
        }
        break;
    default:
        break;
    }
    QListWidget::keyPressEvent(event);
}

void TQKAutoCompleteListBox::mousePressEvent(QMouseEvent *event)
{
    // The base class goes first, as it makes the clicked entry the current one that Choose then
    // reads.
    QListWidget::mousePressEvent(event);
    if (event->button() == Qt::LeftButton)
        Choose();
}

void TQKAutoCompleteListBox::focusOutEvent(QFocusEvent *event)
{
    QListWidget::focusOutEvent(event);
    ShowList(false);
}

// ---------------------------------------------------------------------------
// What both edits share

TQKAutoCompletion::TQKAutoCompletion(QLineEdit *edit)
    : m_edit(edit)
    , m_list(new TQKAutoCompleteListBox)
{
    m_list->SetEdit(edit);
    // The callback holds a bare this; that works because the destructor deletes the list along
    // with the object.
    m_list->OnChoose = [this](QObject *) { Choose(); };
}

TQKAutoCompletion::~TQKAutoCompletion()
{
    // The list lives on the host window; it goes with the edit all the same.
    delete m_list.data();
}

void TQKAutoCompletion::SetCompletionSource(const QString &table, const QString &field)
{
    m_table = table;
    m_field = field;
}

void TQKAutoCompletion::ParentChanged()
{
    // Without a parent nothing moves: the list and the remembered window stay as they were.
    QWidget *window = m_edit->parentWidget();
    if (!m_list || !window)
        return;
    // setParent hides a widget, so the state is read before and put back after.
    const bool wasShowing = m_list->isVisible();
    m_list->setParent(window);
    m_list->setVisible(wasShowing);
    m_window = window;
    m_list->SetEdit(m_edit);
}

QWidget *TQKAutoCompletion::FindHost() const
{
    if (!m_window)
        return nullptr;
    // The climb starts one level above the remembered window, if there is one, and ends at a
    // widget that has no parent or sits directly in a TDLLPanel. For an edit on a page, the page
    // in a form and the form in a panel, the host is the form.
    QWidget *host = m_window->parentWidget() ? m_window->parentWidget() : m_window.data();
    while (host->parentWidget() && !qobject_cast<TDLLPanel *>(host->parentWidget()))
        host = host->parentWidget();
    return host;
}

void TQKAutoCompletion::OnChangeHandler(QObject *)
{
    // The setText in Choose can bring the owner's change handling back here; m_choosing stops that
    // round.
    if (!m_list || m_choosing)
        return;
    m_list->ShowList(false);
    m_list->clear();
    QStringList values;
    // With no callback set, the list is left empty and hidden.
    const bool show
        = OnGetCompletions && OnGetCompletions(values, m_table, m_field, m_edit->text());
    m_list->addItems(values);
    if (!show)
        return;
    QWidget *host = FindHost();
    if (!host)
        return;
    if (m_list->parentWidget() != host)
        m_list->setParent(host);
    QWidget *editParent = m_edit->parentWidget();
    // mapTo needs an ancestor of the edit's parent; FindHost meets this by starting from the
    // window remembered in ParentChanged.
    const QPoint below(m_edit->x(), m_edit->y() + m_edit->height());
    const QPoint topLeft = editParent ? editParent->mapTo(host, below) : below;
    QFont font = m_list->font();
    font.setFamily(GetTranslationFontName());
    m_list->setFont(font);
    // Each entry counts 17 pixels, plus 8 for the list: 5 entries give 93. If the list starts at y
    // = 250 in a host 300 high, 343 is beyond 298, so the height is cut to 48 and the list
    // scrolls.
    int height = m_list->count() * 17 + 8;
    if (topLeft.y() + height > host->height() - 2)
        height = host->height() - topLeft.y() - 2;
    m_list->setGeometry(topLeft.x(), topLeft.y(), m_edit->width(), height);
    m_list->ShowList(true);
    m_list->raise();
}

void TQKAutoCompletion::OnExitHandler(QObject *)
{
    // Moving into the list with Down is an exit from the edit as well; the list must stay open
    // then.
    if (m_list && !m_list->hasFocus())
        m_list->ShowList(false);
}

void TQKAutoCompletion::OnKeyDownHandler(QObject *, int &key, Qt::KeyboardModifiers)
{
    if (!m_list)
        return;
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
        m_list->ShowList(false);
    } else if (key == Qt::Key_Down && m_list->IsShowing() && m_list->count() > 0) {
        // Making row 0 current also selects it, so that Return in the list takes it at once.
        m_list->setCurrentRow(0);
        m_list->setFocus(Qt::OtherFocusReason);
    }
}

bool TQKAutoCompletion::HandleReturn()
{
    // With the focus in the edit the list only closes; Return goes on as usual.
    if (m_list && m_list->IsShowing())
        m_list->ShowList(false);
    return false;
}

void TQKAutoCompletion::ClickedEmpty()
{
    if (m_edit->text().isEmpty())
        OnChangeHandler(m_edit);
}

void TQKAutoCompletion::Choose()
{
    if (!m_list)
        return;
    QListWidgetItem *item = m_list->currentItem();
    // Being current is not enough: an entry counts as chosen only when it is selected too.
    if (item && item->isSelected()) {
        // Putting the proposal in is a change of the text, but it must not
        // open the list again.
        m_choosing = true;
        m_edit->setText(item->text());
        m_edit->setCursorPosition(int(m_edit->text().size()));
        m_choosing = false;
    }
    m_list->ShowList(false);
    if (m_edit->isEnabled() && m_edit->isVisible())
        m_edit->setFocus(Qt::OtherFocusReason);
}

TQKAutoCompletion *AutoCompletionOf(QWidget *widget)
{
    // TQKAutoCompletion is no QObject, so qobject_cast has to go through the edit classes. A
    // further edit class needs its own branch here.
    if (auto *edit = qobject_cast<TQKStringEditAutoComplete *>(widget))
        return edit;
    if (auto *edit = qobject_cast<TQKStringButtonEditAutoComplete *>(widget))
        return edit;
    return nullptr;
}

// ---------------------------------------------------------------------------
// The edits

TQKStringEditAutoComplete::TQKStringEditAutoComplete(QWidget *parent)
    : QLineEdit(parent)
    , TQKAutoCompletion(this)
{
    // While the QLineEdit part is being built, virtual calls do not reach this class's event(), so
    // a parent given at creation has to be handled here.
    ParentChanged();
}

bool TQKStringEditAutoComplete::event(QEvent *event)
{
    const bool result = QLineEdit::event(event);
    if (event->type() == QEvent::ParentChange)
        ParentChanged();
    return result;
}

void TQKStringEditAutoComplete::keyPressEvent(QKeyEvent *event)
{
    if (IsReturnKey(event->key()))
        HandleReturn();
    QLineEdit::keyPressEvent(event);
}

void TQKStringEditAutoComplete::mousePressEvent(QMouseEvent *event)
{
    QLineEdit::mousePressEvent(event);
    ClickedEmpty();
}

TQKStringButtonEditAutoComplete::TQKStringButtonEditAutoComplete(QWidget *parent)
    : TQKButtonEdit(parent)
    , TQKAutoCompletion(this)
{
    ParentChanged();
}

// TQKAutoCompletion gets no events of its own; this class passes on parent changes, Return and
// clicks just as TQKStringEditAutoComplete does.
bool TQKStringButtonEditAutoComplete::event(QEvent *event)
{
    const bool result = TQKButtonEdit::event(event);
    if (event->type() == QEvent::ParentChange)
        ParentChanged();
    return result;
}

void TQKStringButtonEditAutoComplete::keyPressEvent(QKeyEvent *event)
{
    if (IsReturnKey(event->key()))
        HandleReturn();
    TQKButtonEdit::keyPressEvent(event);
}

void TQKStringButtonEditAutoComplete::mousePressEvent(QMouseEvent *event)
{
    TQKButtonEdit::mousePressEvent(event);
    ClickedEmpty();
}
