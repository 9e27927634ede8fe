#pragma once

// The cells of the item grids of quotes and orders: HTML texts drawn through
// the program's HTML delegate, check-box columns drawn as a centred check box
// (their value under ItemCheckRole, toggled only by the form), and the three
// in-place editors of the editable cells: text, integer and floating point.

#include "controls/zub_html_delegate.h"

#include <functional>

// Bool: the cell is a check box and this is its state.
inline constexpr int ItemCheckRole = Qt::UserRole + 0x5200;

enum class TItemCellEditor { None, Text, Integer, Float };

class TOrderItemCellDelegate : public TZubHtmlDelegate
{
    Q_OBJECT

public:
    explicit TOrderItemCellDelegate(QObject *parent = nullptr);

    // Which editor the cell gets (None: not editable).
    std::function<TItemCellEditor(const QModelIndex &index)> EditorOf;
    // The text the editor starts with.
    std::function<QString(const QModelIndex &index)> EditValue;
    // The editor's text when the edit was accepted (numbers with ".").
    std::function<void(const QModelIndex &index, const QString &text)> OnAccept;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
        const QModelIndex &index) const override;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
        const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(
        QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;

    // The rectangle of the centred check box in the cell.
    static QRect CheckBoxRect(const QStyleOptionViewItem &option, const QWidget *widget);
};
