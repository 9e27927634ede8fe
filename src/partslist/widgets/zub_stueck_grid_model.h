#pragma once

// The item model and the cell painter of the parts grid: the cells show the
// rows' display texts as HTML, column 0 the row's icons.

#include <QAbstractTableModel>
#include <QStyledItemDelegate>

#include <memory>

class TFormZeichnungStueckliste;
struct TStueckCellText;
class TStueckCellTexts;
class TStueckIconPictures;

class TStueckGridModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit TStueckGridModel(TFormZeichnungStueckliste *frame);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // Takes the frame's row and column counts (a model reset).
    void Refill();
    void HeaderChanged(int first, int last);
    void RowsChanged();

private:
    TFormZeichnungStueckliste *m_frame;
    int m_rows = 0;
    int m_columns = 0;
};

// What the style draws of a view item whose text the caller draws itself
// (the option's text empty): the same as its CE_ItemViewItem, for a cell
// without check box and picture only its background and focus frame.
void DrawGridCellPanel(const QStyleOptionViewItem &option, QPainter *painter);

class TStueckHtmlDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit TStueckHtmlDelegate(TFormZeichnungStueckliste *frame);
    ~TStueckHtmlDelegate() override;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
        const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    // How many cell texts were laid out since the delegate was made (a text
    // is laid out once for its font and then drawn as it is).
    int TextLayouts() const;

private:
    // The kept text of a cell's HTML in one run, in that font (set on the
    // painter); null for other cells.
    const TStueckCellText *PlainCell(
        const QString &html, const QFont &font, QPainter &painter) const;

    TFormZeichnungStueckliste *m_frame;
    std::unique_ptr<TStueckCellTexts> m_texts;
    std::unique_ptr<TStueckIconPictures> m_icons;
};
