/*
 * Combo boxes that paint their own entries: the delegate hands each list row to
 * TQKBaseSelect::DrawEntry and takes the row height from the box, so the open list and the closed
 * box can share one drawing routine. paintEvent lets the style draw the empty box and then adds
 * either the selected entry or the caption text. Entries and Descriptions are tied together by
 * index only, so whoever changes one has to keep the other in step, as
 * TQKSprachSelect::SetLanguages does.
 */
#include "controls/zub_base_select.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QStyleOptionComboBox>
#include <QStylePainter>

using namespace Qt::StringLiterals;

namespace
{

// Pixels at 96 dpi, scaled to the box's screen.
int Scaled(const QWidget &widget, int pixels)
{
    // Multiplying before dividing keeps the fraction as long as possible: 20 pixels become 30 at
    // 144 dpi, and 2 become 2 at 120 dpi.
    return pixels * widget.logicalDpiX() / 96;
}

constexpr int TextFlags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;

} // namespace

// --- the delegate -----------------------------------------------------------------------

TQKBaseSelectDelegate::TQKBaseSelectDelegate(TQKBaseSelect *box)
    : QStyledItemDelegate(box), m_box(box)
{
}

void TQKBaseSelectDelegate::paint(
    QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const bool selected = option.state & (QStyle::State_Selected | QStyle::State_HasFocus);
    m_box->DrawEntry(*painter, option.rect, index.row(), selected);
}

QSize TQKBaseSelectDelegate::sizeHint(
    const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    // DropDownHeight counts on rows of exactly this height; the width stays that of the standard
    // delegate.
    size.setHeight(m_box->ItemHeight());
    return size;
}

// --- the base box -----------------------------------------------------------------------

TQKBaseSelect::TQKBaseSelect(QWidget *parent) : QComboBox(parent)
{
    // The box is the delegate's parent, so the delegate is deleted with it and its pointer to the
    // box does not outlive the box.
    setItemDelegate(new TQKBaseSelectDelegate(this));
    setEditable(false);
}

void TQKBaseSelect::SetCaption(const QString &caption)
{
    if (caption == m_caption)
        return;
    m_caption = caption;
    update();
}

void TQKBaseSelect::SetDrawLangWithText(bool on)
{
    if (on == m_drawLangWithText)
        return;
    m_drawLangWithText = on;
    update();
}

void TQKBaseSelect::GetSelectedText(QString &text) const
{
    text = currentIndex() >= 0 ? itemText(currentIndex()) : QString();
}

void TQKBaseSelect::SelectText(const QString &text)
{
    // findText gives -1 for a missing text, and setCurrentIndex(-1) clears the selection. Case
    // counts: "de" does not select "DE".
    setCurrentIndex(findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive));
}

QString TQKBaseSelect::ClosedText() const
{
    const QString text = currentIndex() >= 0 ? itemText(currentIndex()) : QString();
    return m_caption.isEmpty() ? text : m_caption + u": "_s + text;
}

int TQKBaseSelect::ItemHeight() const
{
    return fontMetrics().height();
}

int TQKBaseSelect::DropDownHeight() const
{
    // With 30 entries, 10 visible items and a font 16 pixels high this is 160; with 4 entries it
    // is 64.
    return std::min(count(), maxVisibleItems()) * ItemHeight();
}

void TQKBaseSelect::DrawEntry(QPainter &painter, const QRect &rect, int index, bool selected) const
{
    const QPalette &colours = palette();
    painter.save();
    painter.setFont(font());
    QRect area = rect;
    // The whole row is filled and the code drawn first; the description's background then covers
    // everything from the scaled 20 pixels on, so a long code is cut off there.
    painter.fillRect(area, selected ? colours.color(QPalette::Highlight) : QColor(Qt::lightGray));
    painter.setPen(selected ? colours.color(QPalette::HighlightedText) : QColor(Qt::black));
    painter.drawText(area.adjusted(3, 0, 0, 0), TextFlags, itemText(index));

    area.setLeft(area.left() + Scaled(*this, 20));
    QColor back;
    QColor fore;
    // Being disabled goes before being selected, but only for the description; the code column
    // above looks at the selection alone.
    if (!isEnabled()) {
        back = colours.color(QPalette::Inactive, QPalette::Window);
        fore = colours.color(QPalette::ButtonText);
    } else if (selected) {
        back = colours.color(QPalette::Highlight);
        fore = colours.color(QPalette::HighlightedText);
    } else {
        back = colours.color(QPalette::Base);
        fore = colours.color(QPalette::Text);
    }
    painter.fillRect(area, back);
    area.setLeft(area.left() + Scaled(*this, 2));
    painter.setPen(fore);
    painter.drawText(area, TextFlags, DescriptionAt(index));
    painter.restore();
}

void TQKBaseSelect::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    option.currentText.clear();
    option.currentIcon = QIcon();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    const QRect field
        = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    if (m_drawLangWithText) {
        // The closed box draws its entry as not selected, even when it has the focus. Without a
        // selection only the empty box remains.
        if (currentIndex() >= 0)
            DrawEntry(painter, field, currentIndex(), false);
        return;
    }
    painter.fillRect(field, palette().color(QPalette::Button));
    painter.setPen(QColor(Qt::black));
    const QRect textArea = hasFrame() ? field.adjusted(1, 0, 0, 0) : field.adjusted(2, 0, 0, -2);
    painter.drawText(textArea, TextFlags, ClosedText());
}

void TQKBaseSelect::showPopup()
{
    QComboBox::showPopup();
    // The list is as high as its entries allow, up to the drop-down count.
    if (QWidget *popup = view()->window(); popup && count() > 0) {
        // The difference is what the popup needs around its rows, such as frames. It is measured
        // after the base class has laid out the popup and is added to the wanted row height, or
        // else the last row would be cut.
        const int extra = popup->height() - view()->viewport()->height();
        popup->resize(popup->width(), DropDownHeight() + std::max(0, extra));
    }
}

// --- the language chooser ----------------------------------------------------------------

TQKSprachSelect::TQKSprachSelect(QWidget *parent) : TQKBaseSelect(parent) { }

void TQKSprachSelect::SetLanguages(const QStringList &codes, const QStringList &descriptions)
{
    // The code has to be read before clear() drops it. Adding entries to an empty combo box
    // selects the first one, which SelectText then corrects, to none if the old code is gone.
    QString selected;
    GetSelectedText(selected);
    clear();
    addItems(codes);
    Descriptions = descriptions;
    SelectText(selected);
    // An entry with an empty text would match an empty selection, so this case is set to none
    // explicitly.
    if (selected.isEmpty())
        setCurrentIndex(-1);
}

QString TQKSprachSelect::ActSprache() const
{
    QString code;
    GetSelectedText(code);
    return code;
}

#include "moc_zub_base_select.cpp"
