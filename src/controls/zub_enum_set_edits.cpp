/*
 * Lets a user check several values of an enumeration, in a drop-down list or in a permanent list
 * box, and exchanges the result as one text of wrapped tokens. TEnumSetEntries is the model behind
 * both controls: it holds texts and tokens in parallel and the checked indices in the order of
 * checking, which is also the order of the value. User actions run through UserCheck, which
 * changes the model first, then the list item, then emits the signals. While a control writes
 * check marks itself it sets m_filling, so that itemChanged does not feed them back. Entries must
 * be loaded or inserted before SetValue, since unknown tokens are dropped.
 */
#include "controls/zub_enum_set_edits.h"

#include "model/zub_data_dictionary.h"
#include "catalogue/zub_data_types.h"
#include "catalogue/zub_dbs_base.h"
#include "model/zub_record.h"
#include "catalogue/zub_stored_forms.h"
#include "model/zub_type_config.h"
#include "catalogue/zub_vis_object.h"
#include "config/zub_config.h"
#include "foundation/containers/zub_2d_string_array.h"
#include "controls/controls_logging.h"
#include "ui/zub_pictures.h"
#include "ui/zub_translate.h"
#include "ui/widgets/zub_translated.h"

#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace
{

// A missing picture gives a null icon, so buttons and menu entries are still created, just without
// an image.
QIcon NamedIcon(const QString &name)
{
    return HasNamedPicture(name) ? GetNamedIcon(name) : QIcon();
}

// The first item whose text begins with the typed character; -1 when none.
int ItemStartingWith(const QStringList &texts, const QString &typed)
{
    // Keys such as Shift deliver an empty text, and Return a control character; neither may start
    // a search. A blank counts as printable in Qt, so it needs its own test; it is the key that
    // toggles the check box.
    if (typed.isEmpty() || !typed.at(0).isPrint() || typed.at(0).isSpace())
        return -1;
    for (int i = 0; i < texts.size(); ++i) {
        if (texts.at(i).startsWith(typed.at(0), Qt::CaseInsensitive))
            return i;
    }
    return -1;
}

// The separator of the field's shown values: the configured one, or one
// blank when the field shows one value per line.
QString FieldSeparator(TZubDbsBase *database, TVisObject *display, const QString &table,
    const QString &field, const QString &current)
{
    const TZubDataBaseField *description = nullptr;
    IRefZubDataBaseDescription holder;
    try {
        if (display) {
            description = display->Description().FindField(table, field);
        } else if (database) {
            // The holder is declared outside the try block so that the reference outlives it: the
            // description pointer found here is still read by the cast below.
            holder = database->GetConfig().GetDataBaseDescriptionRef();
            if (holder)
                description = holder->GetDescription()->FindField(table, field);
        }
    } catch (const std::exception &e) {
        qCDebug(lcControls) << "no set configuration:" << e.what();
    }
    // A field that was not found, or whose configuration is not one of an enumeration, gives null
    // here, and the caller's current separator stays in force. An exception above ends the same
    // way.
    const auto *set = description
        ? dynamic_cast<const TSoEnumTypeConfig *>(description->TypeConfig())
        : nullptr;
    if (!set)
        return current;
    return set->IsLineBreak() ? u" "_s : set->Separator();
}

// Rows of 16 pixels.
class TFixedRowDelegate : public QStyledItemDelegate
{
public:
    TFixedRowDelegate(QObject *parent, int height)
        : QStyledItemDelegate(parent)
        , m_height(height)
    {
    }
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.setHeight(m_height);
        return size;
    }

private:
    int m_height;
};

} // namespace

// ---------------------------------------------------------------------------
// Entries

void TEnumSetEntries::Clear()
{
    m_texts.clear();
    m_tokens.clear();
    m_checked.clear();
}

// A repeated token replaces its earlier entry and moves to the end. Deleting the old entry also
// drops its check mark and shifts the later checked indices; appending at the end then needs no
// further shift.
void TEnumSetEntries::Append(const QString &text, const QString &wrappedToken)
{
    const int present = IndexOfToken(wrappedToken);
    if (present >= 0)
        Delete(present);
    m_texts.append(text);
    m_tokens.append(wrappedToken);
}

// The index is clamped, so -1 inserts in front and a too large one appends. Checked indices at or
// behind the position move up with their entries: with 2 and 0 checked, an insertion at 1 leaves 3
// and 0, in the same order.
void TEnumSetEntries::Insert(int index, const QString &text, const QString &wrappedToken)
{
    index = std::clamp(index, 0, Count());
    m_texts.insert(index, text);
    m_tokens.insert(index, wrappedToken);
    for (int &checked : m_checked) {
        if (checked >= index)
            ++checked;
    }
}

// Keeps the checked indices pointing at the same entries. Deleting entry 1 while 2, 1, 0 are
// checked first leaves 2, 0 and then 1, 0.
void TEnumSetEntries::Delete(int index)
{
    if (index < 0 || index >= Count())
        return;
    m_texts.removeAt(index);
    m_tokens.removeAt(index);
    // Must come before the shift: lowering 2 to 1 first would make it equal to the deleted index,
    // and the erase would then drop both.
    std::erase(m_checked, index);
    for (int &checked : m_checked) {
        if (checked > index)
            --checked;
    }
}

// A newly checked entry goes to the end of m_checked, so unchecking and checking again moves a
// value to the last place. Repeating the present state changes nothing. Indices outside the list
// are refused, because Value and CheckedTexts use the stored ones without testing them.
void TEnumSetEntries::SetChecked(int index, bool checked)
{
    if (index < 0 || index >= Count())
        return;
    const bool present = IsChecked(index);
    if (checked && !present)
        m_checked.push_back(index);
    else if (!checked && present)
        std::erase(m_checked, index);
}

bool TEnumSetEntries::IsChecked(int index) const
{
    return std::find(m_checked.begin(), m_checked.end(), index) != m_checked.end();
}

// The tokens are stored wrapped, so they are joined without a separator; SplitSoeText takes such a
// text apart again. Nothing checked gives an empty text.
QString TEnumSetEntries::Value() const
{
    QString value;
    for (const int index : m_checked)
        value += Token(index);
    return value;
}

// Follows the order of checking, not that of the list: checking "Rot" and then "Blau" with the
// separator ", " gives "Rot, Blau" even when Blau stands first in the list.
QString TEnumSetEntries::CheckedTexts(const QString &separator) const
{
    QStringList texts;
    for (const int index : m_checked)
        texts.append(Text(index));
    return texts.join(separator);
}

// Adds to the list without clearing it. Every "%s" in the format is replaced by the value, so
// "<%s>" turns an unwrapped A into "<A>"; a format without "%s" is ignored and the bare value is
// added.
void TEnumSetEntries::AppendValueList(QStringList &list, const QString &format, bool tagged) const
{
    for (const int index : m_checked) {
        const QString value = tagged ? Token(index) : UnwrapSoe(Token(index));
        if (format.contains(u"%s"_s))
            list.append(QString(format).replace(u"%s"_s, value));
        else
            list.append(value);
    }
}

// Builds one row per checked value, with the text in column 0 and the wrapped token in column 1,
// and leaves the ordering to SoeFromTableColumn. The entries themselves stay untouched; the
// callers pass the result to SetValue. One value that cannot be found makes the whole result
// empty, which the callers take as "do not sort".
QString TEnumSetEntries::SortedValue(bool tagged, bool descending) const
{
    QStringList parts;
    SplitSoeText(&parts, Value(), tagged, false);
    TCustom2DStringArray pairs;
    pairs.SetColCount(2);
    for (const QString &part : std::as_const(parts)) {
        // IndexOfToken compares wrapped tokens, so parts that were split off without their
        // wrapping are wrapped again for the search.
        const int index = IndexOfToken(tagged ? part : WrapSoe(part));
        if (index < 0)
            return QString();
        const int row = pairs.RowCount();
        pairs.SetRowCount(row + 1);
        pairs.SetCell(0, row, Text(index));
        pairs.SetCell(1, row, Token(index));
    }
    return SoeFromTableColumn(pairs, descending);
}

// Clears the entries and their checks first, even when nothing can be read afterwards. The result
// is the number of rows read, not of entries kept: rows left out for an empty token or text, and
// repeated tokens, are counted too. Unlike the single-value editors, no empty entry is put in
// front; "no value" is simply nothing checked.
int TEnumSetEntries::Load(
    TZubDbsBase *database, const QString &enumName, const QString &language, bool skipEmpty)
{
    Clear();
    if (!database || !database->IsConnected() || enumName.isEmpty())
        return 0;
    TZubRecords rows;
    ReadEnumRowsSorted(rows, *database, enumName, true, EnumLanguage(database, language));
    for (int i = 0; i < rows.Count(); ++i) {
        // Caught per row, so that one unreadable row costs its own entry and the rest still load.
        try {
            const TZubRecord *row = rows.GetRecord(i);
            const QString token = row->ValueOrEmpty(u"E_TOKEN"_s);
            const QString text = row->ValueOrEmpty(u"S_BENENN"_s);
            if (token.isEmpty() || (text.isEmpty() && skipEmpty))
                continue;
            Append(text.isEmpty() ? token : text, WrapSoe(token));
        } catch (const std::exception &e) {
            qCDebug(lcControls) << "set entry skipped:" << e.what();
        }
    }
    return rows.Count();
}

// ---------------------------------------------------------------------------
// Drop-down list with check boxes

TQKEnumCheckComboBox::TQKEnumCheckComboBox(QWidget *parent)
    : QWidget(parent)
    , m_edit(new QLineEdit(this))
    , m_dropButton(new QToolButton(this))
    , m_sortButton(new QToolButton(this))
    , m_sortMenu(new QMenu(this))
    , m_popup(new QFrame(this, Qt::Popup))
    , m_list(new QListWidget(m_popup))
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_edit, 1);
    layout->addWidget(m_dropButton);
    layout->addWidget(m_sortButton);
    // Focus given to the control lands in the edit, where the event filter picks up the keys that
    // open the list.
    setFocusProxy(m_edit);

    m_edit->setReadOnly(true);
    m_edit->installEventFilter(this);
    m_dropButton->setArrowType(Qt::DownArrow);
    m_dropButton->setFixedWidth(17);
    m_dropButton->setFocusPolicy(Qt::NoFocus);
    connect(m_dropButton, &QToolButton::clicked, this, &TQKEnumCheckComboBox::DropDown);

    m_sortButton->setIcon(NamedIcon(u"ImgSort"_s));
    SetPropertiesTranslated(m_sortButton, { u"toolTip"_s }, { u"!!Sortieren"_s });
    m_sortButton->setPopupMode(QToolButton::InstantPopup);
    m_sortButton->setFocusPolicy(Qt::NoFocus);
    m_sortButton->setMenu(m_sortMenu);
    connect(m_sortMenu->addAction(
                NamedIcon(u"ImgSortAscending"_s), TranslateW(u"!!Aufsteigend sortieren"_s)),
        &QAction::triggered, this, [this] { SortValue(false); });
    connect(m_sortMenu->addAction(
                NamedIcon(u"ImgSortDescending"_s), TranslateW(u"!!Absteigend sortieren"_s)),
        &QAction::triggered, this, [this] { SortValue(true); });
    m_sortButton->setVisible(false);
    m_sortButton->setEnabled(false);

    auto *popupLayout = new QVBoxLayout(m_popup);
    popupLayout->setContentsMargins(0, 0, 0, 0);
    popupLayout->addWidget(m_list);
    m_popup->setFrameShape(QFrame::NoFrame);
    m_popup->installEventFilter(this);
    m_list->installEventFilter(this);
    m_list->viewport()->installEventFilter(this);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Reports clicks on a check box. itemChanged also fires for changes of text or flags, so the
    // item's state is compared with the model and only a real difference counts as a user action.
    connect(m_list, &QListWidget::itemChanged, this, [this](QListWidgetItem *item) {
        if (m_filling)
            return;
        const int index = m_list->row(item);
        const bool checked = item->checkState() == Qt::Checked;
        if (checked != m_entries.IsChecked(index))
            UserCheck(index, checked);
    });
    setToolTip(QString());
    // Stays disabled until a loading finds rows or an entry is inserted.
    setEnabled(false);
}

TQKEnumCheckComboBox::~TQKEnumCheckComboBox() = default;

void TQKEnumCheckComboBox::FillList()
{
    // The items join the list on construction, so setFlags already raises itemChanged while the
    // check state is still unset. Without the guard, an entry checked in the model would be taken
    // for one the user had just unchecked, and its check would be lost.
    m_filling = true;
    m_list->clear();
    for (int i = 0; i < m_entries.Count(); ++i) {
        auto *item = new QListWidgetItem(m_entries.Text(i), m_list);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(m_entries.IsChecked(i) ? Qt::Checked : Qt::Unchecked);
    }
    m_filling = false;
    UpdateText();
    UpdateSortButton();
}

// Loading drops the previous checks without emitting OnValueChange. With a database that is not
// connected the list ends up empty and the control disabled.
void TQKEnumCheckComboBox::LoadEnum(TZubDbsBase *database, TVisObject * /*display*/,
    const QString &enumName, const QString &language)
{
    const int rows = m_entries.Load(database, enumName, language, SkipEmptyTexts);
    FillList();
    setEnabled(rows > 0);
}

// While the database is not connected this leaves the present entries and checks alone, whereas
// LoadEnum would clear them. Separator keeps its value when the field has no set configuration.
void TQKEnumCheckComboBox::LoadFieldEnum(TZubDbsBase *database, TVisObject *display,
    const QString &table, const QString &field, const QString &language)
{
    if (!database || !database->IsConnected())
        return;
    Separator = FieldSeparator(database, display, table, field, Separator);
    LoadEnum(database, display, FieldEnumName(database, table, field), language);
}

void TQKEnumCheckComboBox::ShowCheck(int index, bool checked)
{
    QListWidgetItem *item = m_list->item(index);
    if (!item)
        return;
    // The guard keeps this write from coming back through itemChanged as another user action.
    m_filling = true;
    item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    m_filling = false;
}

// The signals come last, so receivers already find the new value, text and button state.
void TQKEnumCheckComboBox::UserCheck(int index, bool checked)
{
    m_entries.SetChecked(index, checked);
    ShowCheck(index, checked);
    UpdateText();
    UpdateSortButton();
    Q_EMIT OnValueChange(this);
    Q_EMIT OnItemChecked(this, index);
}

// Unchecking goes through UserCheck and signals for each entry, while the new checks are set
// silently and followed by one final OnValueChange. Replacing the values A and B by C thus emits
// OnValueChange three times and OnItemChecked twice, and receivers see the intermediate values.
// The order of the tokens in the text becomes the order of checking.
void TQKEnumCheckComboBox::SetValue(const QString &setText)
{
    // A copy, because UserCheck removes indices from the model's own list during the loop.
    const std::vector<int> checked = m_entries.Checked();
    for (const int index : checked)
        UserCheck(index, false);
    if (!setText.isEmpty()) {
        QStringList parts;
        SplitSoeText(&parts, setText, true, false);
        for (const QString &part : std::as_const(parts)) {
            const int index = m_entries.IndexOfToken(part);
            if (index < 0)
                continue;
            m_entries.SetChecked(index, true);
            ShowCheck(index, true);
        }
    }
    UpdateText();
    UpdateSortButton();
    Q_EMIT OnValueChange(this);
}

QString TQKEnumCheckComboBox::GetDisplayText() const
{
    return m_entries.CheckedTexts(Separator);
}

void TQKEnumCheckComboBox::UpdateText()
{
    const QString text = GetDisplayText();
    m_edit->setText(text);
    // Shows the beginning of a text that is longer than the edit.
    m_edit->setCursorPosition(0);
    const QString hint = IsDroppedDown() ? QString() : text;
    setToolTip(hint);
    m_edit->setToolTip(hint);
}

// With fewer than two checked values there is no order to change.
void TQKEnumCheckComboBox::UpdateSortButton()
{
    m_sortButton->setEnabled(m_entries.CheckedCount() > 1);
}

void TQKEnumCheckComboBox::GetValueList(QStringList &list, const QString &format) const
{
    m_entries.AppendValueList(list, format, TaggedValueList);
}

// Reordering means setting the value anew in sorted order, so the signals of SetValue are emitted.
// An empty or malformed result leaves the value as it is.
void TQKEnumCheckComboBox::SortValue(bool descending)
{
    const QString sorted = m_entries.SortedValue(TaggedValueList, descending);
    if (!sorted.isEmpty() && IsSoeText(sorted))
        SetValue(sorted);
}

void TQKEnumCheckComboBox::SetSortButtonVisible(bool visible)
{
    m_sortButton->setVisible(visible);
}

// For changes by the owner: no signal is emitted, unlike UserCheck. Unknown tokens are ignored.
void TQKEnumCheckComboBox::SetChecked(const QString &wrappedToken, bool checked)
{
    const int index = m_entries.IndexOfToken(wrappedToken);
    if (index < 0)
        return;
    m_entries.SetChecked(index, checked);
    ShowCheck(index, checked);
    UpdateText();
    UpdateSortButton();
}

void TQKEnumCheckComboBox::DeleteItem(int index)
{
    if (index < 0 || index >= m_entries.Count())
        return;
    m_entries.Delete(index);
    FillList();
}

// The index is clamped by the model. Enabling is needed because an empty loading, or none at all,
// leaves the control disabled.
void TQKEnumCheckComboBox::InsertItem(int index, const QString &wrappedToken, const QString &text)
{
    m_entries.Insert(index, text, wrappedToken);
    FillList();
    setEnabled(true);
}

// Takes the first row's height for all rows and adds 4 pixels: three shown rows of 20 pixels give
// 64, an empty list gives 4.
int TQKEnumCheckComboBox::DropHeight() const
{
    const int rows = std::min(m_entries.Count(), MaxDropRows);
    const int rowHeight = m_list->count() > 0 ? m_list->sizeHintForRow(0) : 0;
    int height = rows * rowHeight + 4;
    if (m_list->horizontalScrollBar()->isVisible())
        height += m_list->horizontalScrollBar()->height();
    return height;
}

void TQKEnumCheckComboBox::DropDown()
{
    if (IsDroppedDown() || !isEnabled())
        return;
    const int height = DropHeight();
    if (m_popup->width() != width() || m_popup->height() != height)
        m_popup->resize(width(), height);
    // The popup is a window of its own and is placed in screen coordinates, directly below the
    // control. The member height() is meant here, not the local variable of that name.
    m_popup->move(mapToGlobal(QPoint(0, this->height())));
    setToolTip(QString());
    m_edit->setToolTip(QString());
    m_popup->show();
    // Gives the space key a row to act on right after opening.
    if (m_list->currentRow() < 0 && m_list->count() > 0)
        m_list->setCurrentRow(0);
    m_list->setFocus();
}

void TQKEnumCheckComboBox::CloseUp()
{
    m_popup->hide();
}

bool TQKEnumCheckComboBox::IsDroppedDown() const
{
    return m_popup->isVisible();
}

// Watches the edit (opening), the popup (closing) and the list with its viewport (keys and wheel).
// Returning true keeps an event from the watched widget; whatever is not handled here takes its
// normal course.
bool TQKEnumCheckComboBox::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_popup && event->type() == QEvent::Hide) {
        // Also reached when a click outside closes the popup. It is no longer visible at this
        // point, so UpdateText puts back the tool tips that DropDown had cleared.
        UpdateText();
    } else if (watched == m_edit && event->type() == QEvent::MouseButtonPress && isEnabled()) {
        DropDown();
        return true;
    } else if (watched == m_edit && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_F4
            || (key->key() == Qt::Key_Down && key->modifiers() & Qt::AltModifier)) {
            DropDown();
            return true;
        }
    } else if (watched == m_list->viewport() && event->type() == QEvent::Wheel) {
        // The wheel moves the dropped list by one entry per step.
        const int delta = static_cast<QWheelEvent *>(event)->angleDelta().y();
        // The list scrolls per item, so one unit of the bar is one entry. A negative delta, the
        // wheel turned towards the user, moves on by one.
        if (delta != 0) {
            QScrollBar *bar = m_list->verticalScrollBar();
            bar->setValue(std::clamp(bar->value() + (delta < 0 ? 1 : -1), 0, m_entries.Count()));
        }
        return true;
    } else if (watched == m_list && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Escape does not undo anything: each check took effect when it was made, so all three
        // keys merely close the list.
        if (key->key() == Qt::Key_Escape || key->key() == Qt::Key_Return
            || key->key() == Qt::Key_Enter) {
            CloseUp();
            return true;
        }
        // Combinations with Shift, Ctrl or Alt are left to the list; digits of the keypad carry a
        // modifier of their own and are let through.
        if (key->modifiers() != Qt::NoModifier && key->modifiers() != Qt::KeypadModifier)
            return false;
        if (key->key() == Qt::Key_Space) {
            // Toggled here once; the list's own handling would toggle again.
            const int index = m_list->currentRow();
            if (index >= 0)
                UserCheck(index, !m_entries.IsChecked(index));
            return true;
        }
        // The search starts at the top each time, so repeating a letter stays on the first match
        // instead of moving to the next.
        const int found = ItemStartingWith(m_entries.Texts(), key->text());
        if (found >= 0) {
            m_list->setCurrentRow(found);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------
// Check list box

TQKEnumCheckListBox::TQKEnumCheckListBox(QWidget *parent)
    : QListWidget(parent)
{
    setItemDelegate(new TFixedRowDelegate(this, ItemHeight));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setToolTip(QString());
    setAttribute(Qt::WA_MacShowFocusRect, false);
    connect(this, &QListWidget::itemChanged, this, [this](QListWidgetItem *item) {
        if (m_filling)
            return;
        const int index = row(item);
        const bool checked = item->checkState() == Qt::Checked;
        if (checked != m_entries.IsChecked(index))
            UserCheck(index, checked);
    });
    AdjustHeight();
}

TQKEnumCheckListBox::~TQKEnumCheckListBox() = default;

// Does nothing without a parent widget. Otherwise the earlier checks are gone after loading,
// without OnValueChange; the closing calls fit the height and renew the tool tip.
void TQKEnumCheckListBox::LoadEnum(TZubDbsBase *database, TVisObject * /*display*/,
    const QString &enumName, const QString &language)
{
    if (!parentWidget())
        return;
    const int rows = m_entries.Load(database, enumName, language, SkipEmptyTexts);
    m_filling = true;
    clear();
    for (int i = 0; i < m_entries.Count(); ++i) {
        auto *item = new QListWidgetItem(m_entries.Text(i), this);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    m_filling = false;
    setEnabled(rows > 0);
    AdjustHeight();
    AfterCheckChange();
}

void TQKEnumCheckListBox::LoadFieldEnum(TZubDbsBase *database, TVisObject *display,
    const QString &table, const QString &field, const QString &language)
{
    if (!database || !database->IsConnected())
        return;
    LoadEnum(database, display, FieldEnumName(database, table, field), language);
}

// Used for clicks and by SetValue. The check mark is written under m_filling so that itemChanged
// does not call back into this method.
void TQKEnumCheckListBox::UserCheck(int index, bool checked)
{
    m_entries.SetChecked(index, checked);
    if (QListWidgetItem *entry = item(index)) {
        m_filling = true;
        entry->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
        m_filling = false;
    }
    // Gaining the focus here runs focusInEvent, which makes the first row current and scrolls to
    // the top.
    if (isVisible() && focusPolicy() != Qt::NoFocus && isEnabled())
        setFocus();
    AfterCheckChange();
    Q_EMIT OnValueChange(this);
}

// The tool tip lists the checked texts from six entries on; with five or fewer it stays empty.
void TQKEnumCheckListBox::AfterCheckChange()
{
    const QString text = GetDisplayText();
    setToolTip(!text.isEmpty() && count() > 5 ? text : QString());
}

// Each single change emits OnValueChange, with no closing signal as in the drop-down control:
// going from A and B to C emits three, and setting an empty text while nothing is checked emits
// none.
void TQKEnumCheckListBox::SetValue(const QString &setText)
{
    const std::vector<int> checked = m_entries.Checked();
    for (const int index : checked)
        UserCheck(index, false);
    if (setText.isEmpty())
        return;
    QStringList parts;
    SplitSoeText(&parts, setText, true, false);
    for (const QString &part : std::as_const(parts)) {
        const int index = m_entries.IndexOfToken(part);
        // A token repeated in the text is checked, and signalled, once.
        if (index >= 0 && !m_entries.IsChecked(index))
            UserCheck(index, true);
    }
}

void TQKEnumCheckListBox::GetValueList(QStringList &list, const QString &format) const
{
    m_entries.AppendValueList(list, format, TaggedValueList);
}

void TQKEnumCheckListBox::SortValue(bool descending)
{
    const QString sorted = m_entries.SortedValue(TaggedValueList, descending);
    if (!sorted.isEmpty() && IsSoeText(sorted))
        SetValue(sorted);
    // Keeps the menu's header in step with the new order of the checked texts.
    if (m_sortMenu && !m_sortMenu->actions().isEmpty())
        m_sortMenu->actions().first()->setText(GetDisplayText());
}

// Calling it again with the same argument is harmless: an existing menu is kept, and deleting a
// null menu does nothing.
void TQKEnumCheckListBox::SetSortMenu(bool enabled)
{
    if (!enabled) {
        delete m_sortMenu;
        m_sortMenu = nullptr;
        return;
    }
    if (m_sortMenu)
        return;
    m_sortMenu = new QMenu(this);
    // The header must remain the first action; PrepareSortMenu and SortValue find it by that
    // position and write the checked texts into it.
    QAction *header = m_sortMenu->addAction(QString());
    header->setEnabled(false);
    m_sortMenu->addSeparator();
    connect(m_sortMenu->addAction(
                NamedIcon(u"ImgSortAscending"_s), TranslateW(u"!!Aufsteigend sortieren"_s)),
        &QAction::triggered, this, [this] { SortValue(false); });
    connect(m_sortMenu->addAction(
                NamedIcon(u"ImgSortDescending"_s), TranslateW(u"!!Absteigend sortieren"_s)),
        &QAction::triggered, this, [this] { SortValue(true); });
    connect(m_sortMenu, &QMenu::aboutToHide, this, [this] { m_popupActive = false; });
}

// Runs before each showing. The sort commands are enabled from two checked values on; the header
// and the separator are left out of that.
void TQKEnumCheckListBox::PrepareSortMenu()
{
    if (!m_sortMenu)
        return;
    const QList<QAction *> actions = m_sortMenu->actions();
    const bool several = m_entries.CheckedCount() > 1;
    for (int i = 0; i < actions.size(); ++i) {
        if (i == 0)
            actions.at(i)->setText(GetDisplayText());
        else if (!actions.at(i)->isSeparator())
            actions.at(i)->setEnabled(several);
    }
}

void TQKEnumCheckListBox::contextMenuEvent(QContextMenuEvent *event)
{
    if (!m_sortMenu) {
        QListWidget::contextMenuEvent(event);
        return;
    }
    // popup() returns at once, so the flag is reset by the menu's aboutToHide and not here.
    m_popupActive = true;
    PrepareSortMenu();
    m_sortMenu->popup(event->globalPos());
    event->accept();
}

// Fixes the height to the entries: 21 pixels when empty, otherwise the visible rows plus 4, so
// three rows of 16 pixels give 52. A visible horizontal bar is added so that it does not cover the
// last row.
void TQKEnumCheckListBox::AdjustHeight()
{
    // setFixedHeight can raise resizeEvent, which calls this method again; the flag stops that
    // recursion.
    if (m_adjusting)
        return;
    m_adjusting = true;
    int wanted = 21;
    if (count() > 0) {
        wanted = std::min(count(), MaxVisibleRows) * ItemHeight + 4;
        if (horizontalScrollBar()->isVisible())
            wanted += horizontalScrollBar()->height();
    }
    // The minimum is compared too, because a height that happens to fit already may not be fixed
    // yet.
    if (height() != wanted || minimumHeight() != wanted)
        setFixedHeight(wanted);
    m_adjusting = false;
}

void TQKEnumCheckListBox::resizeEvent(QResizeEvent *event)
{
    QListWidget::resizeEvent(event);
    // After the base class, since a new width can show or hide the horizontal bar that the height
    // depends on.
    AdjustHeight();
}

void TQKEnumCheckListBox::focusInEvent(QFocusEvent *event)
{
    QListWidget::focusInEvent(event);
    if (count() > 0) {
        setCurrentRow(0);
        scrollToTop();
    }
}

// The list handles the key first, including the space key, whose toggle arrives through
// itemChanged. Afterwards the first entry beginning with the typed character is scrolled to the
// top; this step does not change the current row.
void TQKEnumCheckListBox::keyPressEvent(QKeyEvent *event)
{
    QListWidget::keyPressEvent(event);
    if (event->modifiers() != Qt::NoModifier && event->modifiers() != Qt::KeypadModifier)
        return;
    const int found = ItemStartingWith(m_entries.Texts(), event->text());
    if (found >= 0)
        scrollToItem(item(found), QAbstractItemView::PositionAtTop);
}

#include "moc_zub_enum_set_edits.cpp"
