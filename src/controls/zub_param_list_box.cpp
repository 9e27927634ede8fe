/*
 * Shows parameter lines as HTML and edits the value behind a clicked link in place. Painting, row
 * sizes, hit tests and link rectangles all use the documents that LayoutLine builds, so a click
 * meets what is drawn. A click first selects its line, then LinkClicked leads to HandleLinkClick,
 * which reads the link from the current line and opens a popup by its class. The popup hands its
 * result to CommitValue, which writes it into the line that is current then. Popups are reused,
 * and the Cancelled flag in State keeps the date, spin and text editors from committing twice.
 */
#include "controls/zub_param_list_box.h"

#include "foundation/core/zub_exception.h"
#include "controls/zub_param_links.h"
#include "ui/widgets/zub_form_utils.h"
#include "ui/widgets/zub_message_boxes.h"

#include <QAbstractTextDocumentLayout>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace
{

// Room left of the HTML in every line.
constexpr int LineIndent = 2;

// Rounded up, so that a fraction of a pixel does not cut off the bottom of the text.
int DocumentHeight(const QTextDocument &document)
{
    return int(std::ceil(document.size().height()));
}

// Centres the HTML vertically: a row of 20 pixels at top 40 with a document 15 high gives y = 40 +
// 5 / 2 = 42 in integer division. The delegate, HrefAt and FirstLinkRect share this origin;
// placing the text differently in one of them would shift clicks and popups against the drawing.
QPoint OriginInRect(const QRect &rect, const QTextDocument &document)
{
    return QPoint(
        rect.left() + LineIndent, rect.top() + (rect.height() - DocumentHeight(document)) / 2);
}

// Paints the lines as HTML on the window colours, selected or not.
class THtmlLineDelegate : public QStyledItemDelegate
{
public:
    explicit THtmlLineDelegate(TQKMyHTMLListBox *list)
        : QStyledItemDelegate(list)
        , m_list(list)
    {
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
        const QModelIndex &index) const override
    {
        // The translation below must not carry over to the next row, which the view paints with
        // the same painter.
        painter->save();
        painter->fillRect(option.rect, option.palette.brush(QPalette::Base));
        const std::unique_ptr<QTextDocument> document
            = m_list->LayoutLine(index.data(Qt::DisplayRole).toString());
        painter->translate(OriginInRect(option.rect, *document));
        QAbstractTextDocumentLayout::PaintContext context;
        context.palette = option.palette;
        context.palette.setColor(QPalette::Text, option.palette.color(QPalette::Text));
        document->documentLayout()->draw(painter, context);
        painter->restore();
    }

    // A document 15 high gives a row of 15 * 4 / 3 = 20. Multiplying first matters, as 4 / 3 alone
    // would be 1 in integer division. The width is that of the unwrapped text plus the indent on
    // both sides.
    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &index) const override
    {
        const std::unique_ptr<QTextDocument> document
            = m_list->LayoutLine(index.data(Qt::DisplayRole).toString());
        // Every line is 4/3 as high as its HTML.
        return QSize(int(std::ceil(document->idealWidth())) + 2 * LineIndent,
            DocumentHeight(*document) * 4 / 3);
    }

private:
    TQKMyHTMLListBox *m_list;
};

// Hands a popup's result to its box; a failure is shown, not passed into the
// event loop.
void CommitFromPopup(TParamPopupState &state, const QString &value)
{
    if (!state.Owner)
        return;
    try {
        state.Owner->CommitValue(state.Href, value);
    } catch (const std::exception &e) {
        ShowException(e);
    }
}

// Taking the focus away can run the popup's focusOutEvent before this returns. An editor that must
// not commit from there sets Cancelled before calling this.
void FocusOwner(const TParamPopupState &state)
{
    if (state.Owner)
        state.Owner->ListBox()->setFocus(Qt::OtherFocusReason);
}

// A number as the popups commit it: the shortest text that reads back as
// the same number, in the widget's locale, without group separators.
QString FloatText(const QLocale &locale, double value)
{
    // In an English locale 1234.5 becomes "1234.5" and not "1,234.5".
    QLocale plain = locale;
    plain.setNumberOptions(QLocale::OmitGroupSeparator);
    return plain.toString(value, 'g', QLocale::FloatingPointShortest);
}

} // namespace

// ---------------------------------------------------------------------------

TQKMyHTMLListBox::TQKMyHTMLListBox(QWidget *parent)
    : QListWidget(parent)
{
    setItemDelegate(new THtmlLineDelegate(this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Each line has the height of its own HTML, so the view has to ask the delegate for every row
    // instead of reusing the size of the first.
    setUniformItemSizes(false);
    setWordWrap(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

void TQKMyHTMLListBox::SetLinkColor(const QColor &color)
{
    m_linkColor = color;
    // Nothing holds a finished document, so a new layout pass is enough to bring the colour into
    // all lines.
    doItemsLayout();
}

// Builds a new document on each call, which the caller owns. As nothing is cached, a change of
// font, colour or text needs no invalidation here.
std::unique_ptr<QTextDocument> TQKMyHTMLListBox::LayoutLine(const QString &html) const
{
    auto document = std::make_unique<QTextDocument>();
    document->setDefaultFont(font());
    document->setDocumentMargin(0);
    // Has to come before setHtml, because the default style sheet is applied while the HTML is
    // read in.
    document->setDefaultStyleSheet(u"a { color: %1; }"_s.arg(m_linkColor.name()));
    QTextOption option = document->defaultTextOption();
    // Without wrapping a long line stays on one row and is reached with the horizontal scroll bar.
    option.setWrapMode(QTextOption::NoWrap);
    document->setDefaultTextOption(option);
    document->setHtml(html);
    document->setTextWidth(-1);
    return document;
}

QPoint TQKMyHTMLListBox::LineOrigin(int row) const
{
    const QListWidgetItem *line = item(row);
    if (!line)
        return QPoint();
    const std::unique_ptr<QTextDocument> document = LayoutLine(line->text());
    return OriginInRect(visualItemRect(line), *document);
}

// Lays the line out again and turns the viewport point into a document point: with the origin at
// (2, 42), a click at (30, 50) is tested at (28, 8). A point beside the text of a link therefore
// finds nothing, even within the same row.
QString TQKMyHTMLListBox::HrefAt(const QPoint &point) const
{
    const QListWidgetItem *line = itemAt(point);
    if (!line)
        return QString();
    const std::unique_ptr<QTextDocument> document = LayoutLine(line->text());
    const QPoint origin = OriginInRect(visualItemRect(line), *document);
    return document->documentLayout()->anchorAt(QPointF(point - origin));
}

// Walks the blocks and their fragments, which are runs of text with one character format, up to
// the first that belongs to an anchor with an href. If the format changes inside the link, the
// rectangle covers the first run.
QRect TQKMyHTMLListBox::FirstLinkRect(int row) const
{
    const QListWidgetItem *line = item(row);
    if (!line)
        return QRect();
    const std::unique_ptr<QTextDocument> document = LayoutLine(line->text());
    const QPoint origin = OriginInRect(visualItemRect(line), *document);
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid() || !fragment.charFormat().isAnchor()
                || fragment.charFormat().anchorHref().isEmpty())
                continue;
            const QTextLayout *layout = block.layout();
            // Fragment positions count from the start of the document, layout positions from the
            // start of the block: a fragment at 25 in a block at 20 starts at 5.
            const int start = fragment.position() - block.position();
            const QTextLine textLine = layout->lineForTextPosition(start);
            if (!textLine.isValid())
                continue;
            // The text line's y is relative to its block, so the top of the block is added to get
            // document coordinates.
            const QPointF blockTop = document->documentLayout()->blockBoundingRect(block).topLeft();
            const qreal left = textLine.cursorToX(start);
            const qreal right = textLine.cursorToX(start + fragment.length());
            const QRectF rect(
                blockTop.x() + left, blockTop.y() + textLine.y(), right - left, textLine.height());
            return rect.toAlignedRect().translated(origin);
        }
    }
    return QRect();
}

void TQKMyHTMLListBox::mousePressEvent(QMouseEvent *event)
{
    // The base class makes the clicked line current. It must run before the signal, because
    // HandleLinkClick takes the line from the current row and would otherwise edit the one
    // selected before.
    QListWidget::mousePressEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    const QString href = HrefAt(event->position().toPoint());
    if (!href.isEmpty())
        Q_EMIT LinkClicked(href);
}

// ---------------------------------------------------------------------------

TQKPopupListBox::TQKPopupListBox(TQKParamListBoxEx *owner)
    : QListWidget(owner)
{
    State.Owner = owner;
    setSelectionMode(QAbstractItemView::SingleSelection);
    hide();
}

// Takes the text before closing, as Close moves the focus and hides the list. Without a current
// item the popup closes and commits nothing.
void TQKPopupListBox::CommitSelected()
{
    const QListWidgetItem *selected = currentItem();
    const QString value = selected ? selected->text() : QString();
    // Kept apart from the text, since an empty choice is a value that can be committed.
    const bool hasValue = selected != nullptr;
    Close();
    if (hasValue)
        CommitFromPopup(State, value);
}

void TQKPopupListBox::Close()
{
    // The focus is handed back before hiding, so that Qt does not pick the next widget on its own
    // when the focused one disappears.
    FocusOwner(State);
    hide();
    if (State.Owner)
        State.Owner->ListBox()->viewport()->update();
}

void TQKPopupListBox::keyPressEvent(QKeyEvent *event)
{
    if (IsReturnKey(event->key())) {
        CommitSelected();
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        Close();
        return;
    }
    QListWidget::keyPressEvent(event);
}

void TQKPopupListBox::mouseReleaseEvent(QMouseEvent *event)
{
    QListWidget::mouseReleaseEvent(event);
    // A release on the empty area below the items leaves the popup open.
    if (event->button() == Qt::LeftButton && itemAt(event->position().toPoint()))
        CommitSelected();
}

void TQKPopupListBox::focusOutEvent(QFocusEvent *event)
{
    QListWidget::focusOutEvent(event);
    // Leaving the list chooses nothing.
    hide();
}

// ---------------------------------------------------------------------------

TQKPopupDatePicker::TQKPopupDatePicker(TQKParamListBoxEx *owner)
    : TQKDateTimePicker(owner)
{
    State.Owner = owner;
    SetFormat(edfShortDate);
    hide();
}

// ShowDatePopup reads values with the same ShortDateFormat first. Both places have to agree, or a
// committed date may not be read back on the next click.
QString TQKPopupDatePicker::ValueText() const
{
    return locale().toString(date(), ShortDateFormat(locale()));
}

void TQKPopupDatePicker::keyPressEvent(QKeyEvent *event)
{
    if (IsReturnKey(event->key())) {
        // Committed here, so that leaving afterwards commits nothing more.
        State.Cancelled = true;
        CommitFromPopup(State, ValueText());
        // Calls focusOutEvent while the picker is still visible; the flag set above makes it hide
        // without a second commit.
        FocusOwner(State);
        hide();
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        // Set before the focus moves, otherwise leaving the picker would commit the date that
        // Escape is meant to drop.
        State.Cancelled = true;
        FocusOwner(State);
        hide();
        return;
    }
    TQKDateTimePicker::keyPressEvent(event);
}

// Leaving the picker commits its date, just as Return does, unless Cancelled is set. A picker that
// is already hidden does nothing.
void TQKPopupDatePicker::focusOutEvent(QFocusEvent *event)
{
    TQKDateTimePicker::focusOutEvent(event);
    // The focus goes to the dropped-down calendar: still editing.
    if (event->reason() == Qt::PopupFocusReason)
        return;
    if (!isVisible())
        return;
    // The flag is remembered and then set before hiding and committing, since both can move the
    // focus and bring control back here. A nested call then finds nothing to commit.
    const bool commit = !State.Cancelled;
    State.Cancelled = true;
    hide();
    if (commit)
        CommitFromPopup(State, ValueText());
}

// ---------------------------------------------------------------------------

TQKPopupSpinEdit::TQKPopupSpinEdit(TQKParamListBoxEx *owner)
    : TQKFloatSpinEdit(owner)
{
    State.Owner = owner;
    SetFlat(true);
    setSingleStep(0.1);
    SetLargeIncrement(1.0);
    hide();
}

// Uses the widget's locale, which ShowSpinPopup also tries first when it reads a value.
QString TQKPopupSpinEdit::ValueText() const
{
    return FloatText(locale(), value());
}

void TQKPopupSpinEdit::keyPressEvent(QKeyEvent *event)
{
    if (IsReturnKey(event->key())) {
        // Typed text may not have reached value() yet. It is parsed first, so that ValueText does
        // not return the number from before the typing.
        interpretText();
        State.Cancelled = true;
        CommitFromPopup(State, ValueText());
        FocusOwner(State);
        hide();
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        State.Cancelled = true;
        FocusOwner(State);
        hide();
        return;
    }
    TQKFloatSpinEdit::keyPressEvent(event);
}

void TQKPopupSpinEdit::focusOutEvent(QFocusEvent *event)
{
    TQKFloatSpinEdit::focusOutEvent(event);
    if (!isVisible())
        return;
    const bool commit = !State.Cancelled;
    State.Cancelled = true;
    // Needed when leaving too: clicking elsewhere right after typing has to commit the typed
    // number.
    interpretText();
    hide();
    if (commit)
        CommitFromPopup(State, ValueText());
}

// ---------------------------------------------------------------------------

TQKPopupEdit::TQKPopupEdit(TQKParamListBoxEx *owner)
    : QLineEdit(owner)
{
    State.Owner = owner;
    hide();
}

// Return commits the text exactly as typed, blanks and empty text included. Escaping for HTML
// happens later, in SetParamValueAt.
void TQKPopupEdit::keyPressEvent(QKeyEvent *event)
{
    if (IsReturnKey(event->key())) {
        State.Cancelled = true;
        CommitFromPopup(State, text());
        FocusOwner(State);
        hide();
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        State.Cancelled = true;
        FocusOwner(State);
        hide();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void TQKPopupEdit::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    if (!isVisible())
        return;
    // Return and Escape have set the flag by the time they move the focus, so a commit from here
    // means the user left the field in another way.
    const bool commit = !State.Cancelled;
    State.Cancelled = true;
    hide();
    if (commit)
        CommitFromPopup(State, text());
}

// ---------------------------------------------------------------------------

TQKParamListBoxEx::TQKParamListBoxEx(QWidget *parent)
    : QFrame(parent)
    , m_list(new TQKMyHTMLListBox(this))
{
    setFrameShape(QFrame::NoFrame);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_list);
    connect(m_list, &TQKMyHTMLListBox::LinkClicked, this, &TQKParamListBoxEx::HandleLinkClick);
}

QStringList TQKParamListBoxEx::Items() const
{
    QStringList items;
    for (int i = 0; i < m_list->count(); ++i)
        items.append(m_list->item(i)->text());
    return items;
}

void TQKParamListBoxEx::SetItems(const QStringList &items)
{
    // The bracket nests inside one the owner may have open; painting and sorting then wait for the
    // outer EndUpdate.
    BeginUpdate();
    m_list->clear();
    m_list->addItems(items);
    EndUpdate();
}

int TQKParamListBoxEx::ItemCount() const
{
    return m_list->count();
}

// An index outside the items gives an empty text, unlike SetItem and the methods for parameter
// values, which throw.
QString TQKParamListBoxEx::Item(int index) const
{
    const QListWidgetItem *line = m_list->item(index);
    return line ? line->text() : QString();
}

void TQKParamListBoxEx::SetItem(int index, const QString &line)
{
    CheckIndex(index);
    StoreLine(index, line);
}

void TQKParamListBoxEx::AddItem(const QString &line)
{
    m_list->addItem(line);
}

void TQKParamListBoxEx::ClearItems()
{
    // Popups belong to a link of the current line, so they are closed while the lines still exist.
    HidePopups();
    m_list->clear();
}

int TQKParamListBoxEx::ItemIndex() const
{
    return m_list->currentRow();
}

void TQKParamListBoxEx::SetItemIndex(int index)
{
    m_list->setCurrentRow(index);
}

void TQKParamListBoxEx::SetSorted(bool sorted)
{
    // Kept beside the list's own sorting flag, because StoreLine switches that one off for a
    // moment and must know whether to restore it.
    m_sorted = sorted;
    m_list->setSortingEnabled(sorted);
    if (sorted)
        m_list->sortItems();
}

void TQKParamListBoxEx::CheckIndex(int index) const
{
    if (index < 0 || index >= m_list->count())
        throw QKException(u"Invalid item index"_s);
}

void TQKParamListBoxEx::StoreLine(int index, const QString &line)
{
    // The line stays at its index while it is stored; sorting afterwards.
    m_list->setSortingEnabled(false);
    m_list->item(index)->setText(line);
    if (m_sorted) {
        m_list->setSortingEnabled(true);
        m_list->sortItems();
    }
}

// An empty result can mean a missing link as well as an empty value; GetLinkText tells the two
// apart.
QString TQKParamListBoxEx::GetParamValue(int index, const QString &href) const
{
    CheckIndex(index);
    QString text;
    if (!GetLinkText(Item(index), href, text))
        return QString();
    return LinkTextToParamValue(text);
}

void TQKParamListBoxEx::SetParamValueAt(int index, const QString &href, const QString &value)
{
    CheckIndex(index);
    QString line = Item(index);
    // Without a matching link the line is not stored, which also spares the sorting.
    if (ReplaceLinkText(line, href, ParamValueToLinkText(value)))
        StoreLine(index, line);
}

// Stopping at the first match is also needed for the loop itself, since StoreLine may reorder the
// rows it is walking through.
void TQKParamListBoxEx::SetParamValue(const QString &href, const QString &value)
{
    const QString text = ParamValueToLinkText(value);
    for (int i = 0; i < m_list->count(); ++i) {
        QString line = Item(i);
        if (ReplaceLinkText(line, href, text)) {
            StoreLine(i, line);
            return;
        }
    }
}

// The popup passes the name of the parameter but no row, so the value goes to the row current at
// this moment. Without one it is dropped and no event is raised.
void TQKParamListBoxEx::CommitValue(const QString &href, const QString &value)
{
    const int index = m_list->currentRow();
    if (index < 0)
        return;
    // Read before anything is written. During OnParamSelect the line still holds this value, and
    // afterwards it could not be recovered for OnParamChanged.
    const QString old = GetParamValue(index, href);
    if (OnParamSelect)
        OnParamSelect(*this, index, href, value);
    SetParamValueAt(index, href, value);
    // The decoded texts are compared, not what they mean: "1.0" in place of "1" counts as a
    // change.
    if (old != value && OnParamChanged)
        OnParamChanged(*this, index, href, old, value);
}

// With three lines, the last at top 40 and 20 high, index 3 gives a rectangle of the same height
// at top 60 and index 4 an empty one. The viewport offset turns the list's coordinates into those
// of the box.
QRect TQKParamListBoxEx::ItemRect(int index) const
{
    const int count = m_list->count();
    if (index < 0 || index > count)
        return QRect();
    const QPoint offset = m_list->viewport()->mapTo(this, QPoint(0, 0));
    if (index < count)
        return m_list->visualItemRect(m_list->item(index)).translated(offset);
    // Without a last line to copy the size from, index 0 gets the width of the viewport and the
    // height of one line of text.
    if (count == 0)
        return QRect(offset, QSize(m_list->viewport()->width(), m_list->fontMetrics().height()));
    const QRect last = m_list->visualItemRect(m_list->item(count - 1));
    return last.translated(0, last.height()).translated(offset);
}

QRect TQKParamListBoxEx::LinkRect(int index) const
{
    const QRect rect = m_list->FirstLinkRect(index);
    // Returned before the shift, so that a line without a link gives a plain null rectangle.
    if (rect.isNull())
        return rect;
    return rect.translated(m_list->viewport()->mapTo(this, QPoint(0, 0)));
}

// Calls nest, and the outermost one stops the painting. Each needs its EndUpdate, or the list
// stays frozen.
void TQKParamListBoxEx::BeginUpdate()
{
    if (m_updateCount++ == 0)
        m_list->setUpdatesEnabled(false);
}

void TQKParamListBoxEx::EndUpdate()
{
    // A call without a matching BeginUpdate is ignored, so the count cannot fall below zero.
    if (m_updateCount == 0)
        return;
    if (--m_updateCount == 0) {
        // Sorted once while painting is still off, so the lines do not visibly jump.
        if (m_sorted)
            m_list->sortItems();
        m_list->setUpdatesEnabled(true);
    }
}

void TQKParamListBoxEx::HidePopups()
{
    QWidget *popups[] = { m_listPopup, m_datePopup, m_spinPopup, m_editPopup };
    for (QWidget *popup : popups) {
        if (popup && popup->isVisible())
            popup->hide();
    }
}

// The handler receives an empty value to fill, not the text of the link. Without a handler the
// editor starts from the empty value as well.
QString TQKParamListBoxEx::PrepareValue(int index, const QString &href)
{
    QString value;
    if (OnParamPrepare)
        OnParamPrepare(*this, index, href, value);
    return value;
}

// Works through three steps: OnParamClick may change the value directly, then a list of choices
// may open, then the class may open its editor. Rectangle, class and text of the link are read
// before the first event, so later steps use the state at the time of the click.
void TQKParamListBoxEx::HandleLinkClick(const QString &href)
{
    HidePopups();
    const int index = m_list->currentRow();
    if (href.isEmpty() || index < 0)
        return;
    const QRect link = LinkRect(index);
    TParamLinkInfo info;
    // When no closed anchor matches, info keeps its empty fields, so no editor is chosen by class.
    GetLinkInfo(Item(index), href, info);
    const QString current = LinkTextToParamValue(info.Text);

    if (OnParamClick) {
        QString value = current;
        OnParamClick(*this, index, href, value);
        // A changed value is written and reported through OnParamChanged, but OnParamSelect stays
        // with values coming from the popups.
        if (value != current) {
            SetParamValueAt(index, href, value);
            if (OnParamChanged)
                OnParamChanged(*this, index, href, current, value);
        }
    }

    // For the class "LIST" the choices come from props and OnParamList is not called. The other
    // branch is reached only when the handler is set, so it can be called there without a test.
    if (OnParamList || info.Class == u"LIST"_s) {
        QStringList values;
        bool doPopup = false;
        if (info.Class == u"LIST"_s) {
            values = ParamListChoices(info.Props);
            doPopup = true;
        } else {
            OnParamList(*this, index, href, values, doPopup);
        }
        if (ParamListSorted) {
            std::sort(values.begin(), values.end(), [](const QString &a, const QString &b) {
                return a.compare(b, Qt::CaseInsensitive) < 0;
            });
            // Removes equal neighbours, which is why it needs the sorting above with the same
            // comparison. "red", "Blue", "blue" becomes two entries, one spelling of blue and
            // "red". Unsorted lists keep their duplicates.
            values.erase(std::unique(values.begin(), values.end(),
                             [](const QString &a, const QString &b) {
                                 return a.compare(b, Qt::CaseInsensitive) == 0;
                             }),
                values.end());
        }
        if (doPopup)
            ShowListPopup(href, values, current, link);
    }

    if (info.Class == u"DATE"_s)
        ShowDatePopup(index, href, link);
    else if (info.Class == u"SPIN"_s)
        ShowSpinPopup(index, href, link);
    else if (info.Class == u"EDIT"_s)
        ShowEditPopup(index, href, link);
}

// Places the list under the link and sizes it to its choices. The popup is a child of the box, so
// link has to be in the box's coordinates, as LinkRect gives it.
void TQKParamListBoxEx::ShowListPopup(
    const QString &href, const QStringList &values, const QString &current, const QRect &link)
{
    if (!m_listPopup)
        m_listPopup = new TQKPopupListBox(this);
    TQKPopupListBox *popup = m_listPopup;
    // The popup is reused for every link, so its target has to be set anew each time it opens.
    popup->State.Href = href;
    popup->State.Cancelled = false;
    popup->clear();
    popup->addItems(values);
    // QRect::bottom() is the last row inside the rectangle: a link at top 40, 16 high, ends at 55,
    // and the popup starts at 58, two pixels below its edge.
    const int top = link.bottom() + 1 + 2;
    const int left = link.left() + 2;
    const int itemHeight
        = values.isEmpty() ? popup->fontMetrics().height() : std::max(popup->sizeHintForRow(0), 1);
    // Four choices of 17 pixels need 4 * 17 + 5 = 73.
    int height = int(values.size()) * itemHeight + 5;
    int width = 0;
    for (const QString &value : values)
        width = std::max(width, popup->fontMetrics().horizontalAdvance(value));
    width += 10;
    // Kept inside the box; the list scrolls when it does not fit.
    const int room = std::max(this->height() - top, itemHeight + 5);
    // In a box 200 high with the popup at 150, the room is 50 and a height of 73 is cut to that.
    // The scroll bar then gets width of its own, so that it does not cover the text. The room
    // never drops below one item, even for a link at the very bottom.
    if (height > room) {
        height = room;
        width += popup->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, popup);
    }
    popup->setGeometry(left, top, std::max(width, 10), height);
    for (int i = 0; i < popup->count(); ++i) {
        // Preselects the present value by exact text, so that Return keeps it. If no choice
        // matches, no row is selected here.
        if (popup->item(i)->text() == current) {
            popup->setCurrentRow(i);
            break;
        }
    }
    // Comes after filling, placing and preselecting, so the handler meets the finished list. The
    // value argument is empty for this class.
    if (OnInitEdit)
        OnInitEdit(*this, href, QString(), u"LIST"_s, popup);
    // Shown before it is focused, since a hidden widget does not get the focus at once. Losing
    // that focus later is what closes the popup.
    popup->show();
    popup->raise();
    popup->setFocus(Qt::OtherFocusReason);
}

// Lays the picker over the link, at least 80 pixels wide after scaling to the screen's resolution.
void TQKParamListBoxEx::ShowDatePopup(int index, const QString &href, const QRect &link)
{
    if (!m_datePopup)
        m_datePopup = new TQKPopupDatePicker(this);
    TQKPopupDatePicker *popup = m_datePopup;
    popup->State.Href = href;
    // Closing left the flag set; without this reset the next edit would be lost when the focus
    // leaves the picker.
    popup->State.Cancelled = false;
    popup->setGeometry(link.left() + 2, link.top() - 2,
        std::max(ScaleToDpi(this, 80), link.width()), popup->sizeHint().height());
    const QString value = PrepareValue(index, href);
    // A handler takes over filling the picker completely: the value is passed to it and not parsed
    // here.
    if (OnInitEdit) {
        OnInitEdit(*this, href, value, u"DATE"_s, popup);
    } else {
        const QLocale locale = popup->locale();
        QDate date = locale.toDate(value, ShortDateFormat(locale));
        // Second attempt with Qt's own short format, for a text that does not fit ShortDateFormat.
        if (!date.isValid())
            date = locale.toDate(value, QLocale::ShortFormat);
        // A text that is no date leaves the picker's date.
        if (date.isValid())
            popup->setDate(date);
    }
    popup->show();
    popup->raise();
    popup->setFocus(Qt::OtherFocusReason);
}

void TQKParamListBoxEx::ShowSpinPopup(int index, const QString &href, const QRect &link)
{
    if (!m_spinPopup)
        m_spinPopup = new TQKPopupSpinEdit(this);
    TQKPopupSpinEdit *popup = m_spinPopup;
    popup->State.Href = href;
    popup->State.Cancelled = false;
    // A link 50 wide gives 50 + 24 = 74 pixels, one only 10 wide gives 32 + 24 = 56.
    popup->setGeometry(link.left() + 2, link.top() - 2, std::max(32, link.width()) + 24,
        popup->sizeHint().height());
    const QString value = PrepareValue(index, href);
    if (OnInitEdit) {
        OnInitEdit(*this, href, value, u"SPIN"_s, popup);
    } else {
        // Read as a number (the popup commits fractions too); a text that is
        // no number leaves the spin's value.
        bool ok = false;
        double number = popup->locale().toDouble(value.trimmed(), &ok);
        if (!ok)
            number = value.trimmed().toDouble(&ok);
        if (ok)
            popup->SetValue(number);
    }
    popup->show();
    popup->raise();
    popup->setFocus(Qt::OtherFocusReason);
    // Selected once the value is in place, so that the first key typed replaces it.
    popup->selectAll();
}

void TQKParamListBoxEx::ShowEditPopup(int index, const QString &href, const QRect &link)
{
    if (!m_editPopup)
        m_editPopup = new TQKPopupEdit(this);
    TQKPopupEdit *popup = m_editPopup;
    popup->State.Href = href;
    popup->State.Cancelled = false;
    // A link 10 wide still gets a field of 16 + 16 = 32 pixels.
    popup->setGeometry(link.left() + 2, link.top() - 2, std::max(16, link.width()) + 16,
        popup->sizeHint().height());
    const QString value = PrepareValue(index, href);
    // With a handler set, the field is not filled here. It is reused, so it keeps its last text
    // unless the handler sets another.
    if (OnInitEdit)
        OnInitEdit(*this, href, value, u"EDIT"_s, popup);
    else
        popup->setText(value);
    popup->show();
    popup->raise();
    popup->setFocus(Qt::OtherFocusReason);
    popup->selectAll();
}

#include "moc_zub_param_list_box.cpp"
