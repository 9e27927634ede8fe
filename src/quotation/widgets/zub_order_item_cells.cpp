/*
 * Draws the item cells and moves values between them and their in-place editors. A cell that
 * answers ItemCheckRole is painted as a check box, the others go to the HTML delegate. For
 * editing, EditorOf chooses the control, EditValue supplies its starting text and OnAccept
 * receives the result; the model itself is not written here, so the owner of the callbacks has to
 * store the value.
 */
#include "quotation/widgets/zub_order_item_cells.h"

#include "quotation/widgets/zub_money_edit.h"
#include "quotation/zub_order_prices.h"

#include "foundation/text/zub_string_utils.h"

#include <QApplication>
#include <QLineEdit>
#include <QPainter>
#include <QSpinBox>
#include <QStyle>

#include <algorithm>

using namespace Qt::StringLiterals;

TOrderItemCellDelegate::TOrderItemCellDelegate(QObject *parent)
    : TZubHtmlDelegate(parent)
{
}

QRect TOrderItemCellDelegate::CheckBoxRect(
    const QStyleOptionViewItem &option, const QWidget *widget)
{
    QStyle *style = widget ? widget->style() : QApplication::style();
    const int width = style->pixelMetric(QStyle::PM_IndicatorWidth, &option, widget);
    const int height = style->pixelMetric(QStyle::PM_IndicatorHeight, &option, widget);
    return QStyle::alignedRect(
        option.direction, Qt::AlignCenter, QSize(width, height), option.rect);
}

void TOrderItemCellDelegate::paint(
    QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QVariant check = index.data(ItemCheckRole);
    if (!check.isValid()) {
        TZubHtmlDelegate::paint(painter, option, index);
        return;
    }
    // The item is first drawn without its text, so that selection and background look like those
    // of the neighbouring cells, and the box is then painted on top.
    QStyleOptionViewItem background = option;
    initStyleOption(&background, index);
    background.text.clear();
    const QWidget *widget = option.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &background, painter, widget);
    QStyleOptionButton box;
    box.rect = CheckBoxRect(option, widget);
    box.state = QStyle::State_Enabled | (check.toBool() ? QStyle::State_On : QStyle::State_Off);
    style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, painter, widget);
}

QWidget *TOrderItemCellDelegate::createEditor(
    QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &index) const
{
    // Without an EditorOf callback the kind is None, and the null editor returned below keeps the
    // cell from being edited.
    const TItemCellEditor kind = EditorOf ? EditorOf(index) : TItemCellEditor::None;
    switch (kind) {
    case TItemCellEditor::Text: {
        auto *editor = new QLineEdit(parent);
        editor->setObjectName(u"TextEditor"_s);
        return editor;
    }
    case TItemCellEditor::Integer: {
        auto *editor = new QSpinBox(parent);
        editor->setObjectName(u"IntegerEditor"_s);
        editor->setRange(0, MaxItemQuantity);
        return editor;
    }
    case TItemCellEditor::Float: {
        // The edit gets the column's header text as its first argument, so the header has to be
        // set before editing starts.
        auto *editor = new TZubMoneyEdit(
            index.model()->headerData(index.column(), Qt::Horizontal).toString(), parent);
        editor->setObjectName(u"FloatEditor"_s);
        editor->SetMinDecimals(2);
        editor->SetRange(0, MaxMoneyAmount());
        return editor;
    }
    case TItemCellEditor::None:
        break;
    }
    return nullptr;
}

void TOrderItemCellDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    // Without an EditValue callback the editor starts with the displayed text, which may carry
    // markup or formatting.
    const QString text = EditValue ? EditValue(index) : index.data().toString();
    if (auto *number = qobject_cast<TZubMoneyEdit *>(editor))
        number->SetValue(TZubDecimal::Parse(text));
    else if (auto *line = qobject_cast<QLineEdit *>(editor))
        line->setText(text);
    else if (auto *integer = qobject_cast<QSpinBox *>(editor))
        integer->setValue(int(std::clamp(StrToFloatDot(text), 0.0, double(MaxItemQuantity))));
}

void TOrderItemCellDelegate::setModelData(
    QWidget *editor, QAbstractItemModel *, const QModelIndex &index) const
{
    QString text;
    if (auto *number = qobject_cast<TZubMoneyEdit *>(editor)) {
        // a figure that does not fit is refused and the cell keeps its value
        TZubDecimal value;
        if (!number->AcceptValue(value))
            return;
        text = value.ToText();
    } else if (auto *line = qobject_cast<QLineEdit *>(editor)) {
        text = line->text();
    } else if (auto *integer = qobject_cast<QSpinBox *>(editor)) {
        text = QString::number(integer->value());
    } else {
        // An editor of another type has no text to hand over, so OnAccept is not called for it.
        return;
    }
    if (OnAccept)
        OnAccept(index, text);
}
