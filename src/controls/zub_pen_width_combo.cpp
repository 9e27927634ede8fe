/*
 * Draws the items of a drop-down list, both in the open list and in the closed field, through
 * DrawPenWidthItem. The delegate calls it for the rows and paintEvent for the field, so both look
 * alike. PenWidthOf decides what counts as a width, for the drawing as well as for
 * TPenWidthCombo::PenWidth.
 */
#include "controls/zub_pen_width_combo.h"

#include <QPainter>
#include <QStyleOptionComboBox>
#include <QStylePainter>

using namespace Qt::StringLiterals;

namespace
{

// Blanks around the number make it no width: "3" gives true, " 3" gives false. Use width only
// after true, since " 3" still leaves 3 in it.
bool PenWidthOf(const QString &text, int &width)
{
    bool ok = false;
    width = text.trimmed().toInt(&ok);
    return ok && text.trimmed() == text;
}

// The items of the list, drawn the pen-width way.
class TPenWidthDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
        const QModelIndex &index) const override
    {
        DrawPenWidthItem(*painter, option.rect, index.data(Qt::DisplayRole).toString(),
            option.state & QStyle::State_Selected, option.palette);
    }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        // Leaves room for the 3 pixels that DrawPenWidthItem keeps free above and below the
        // sample.
        size.setHeight(std::max(size.height(), option.fontMetrics.height() + 6));
        return size;
    }
};

} // namespace

void DrawPenWidthItem(QPainter &painter, const QRect &rect, const QString &text, bool selected,
    const QPalette &palette)
{
    painter.save();
    painter.fillRect(rect, palette.brush(selected ? QPalette::Highlight : QPalette::Base));
    const QColor color = selected ? QColor(Qt::white) : QColor(Qt::black);
    int width = 0;
    if (PenWidthOf(text, width)) {
        // A rect of 100 x 20 at 0,0 gives a frame from x 20 to 94 and y 3 to 16, with the line at
        // y 10 from x 25 to 89.
        const QRect sample = rect.adjusted(20, 3, -5, -3);
        const int middle = sample.top() + sample.height() / 2;
        // The flat cap ends the line at its end points, so a thick line gets no longer.
        painter.setPen(QPen(color, width, Qt::SolidLine, Qt::FlatCap));
        painter.drawLine(sample.left() + 5, middle, sample.right() - 5, middle);
        painter.setPen(QPen(color, 0));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(sample.adjusted(0, 0, -1, -1));
    } else {
        painter.setPen(color);
        painter.drawText(rect, Qt::AlignCenter, text);
    }
    painter.restore();
}

TPenWidthCombo::TPenWidthCombo(QWidget *parent)
    : QComboBox(parent)
{
    setItemDelegate(new TPenWidthDelegate(this));
    for (int width = 0; width <= 9; ++width)
        addItem(QString::number(width));
}

int TPenWidthCombo::PenWidth(int index) const
{
    int width = 0;
    return PenWidthOf(itemText(index), width) ? width : -1;
}

void TPenWidthCombo::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    // Text and icon are emptied so that the style leaves the field free for the sample drawn
    // below.
    option.currentText.clear();
    option.currentIcon = QIcon();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    const QRect field
        = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    if (currentIndex() >= 0)
        DrawPenWidthItem(painter, field, currentText(), hasFocus(), palette());
}

#include "moc_zub_pen_width_combo.cpp"
