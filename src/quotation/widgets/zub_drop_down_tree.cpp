#include "quotation/widgets/zub_drop_down_tree.h"

#include <QHeaderView>
#include <QStandardItemModel>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QTreeView>

TZubDropDownTree::TZubDropDownTree(QWidget *parent)
    : QComboBox(parent)
    , m_model(new QStandardItemModel(this))
    , m_tree(new QTreeView(this))
{
    setModel(m_model);
    m_tree->setRootIsDecorated(false);
    m_tree->setUniformRowHeights(true);
    m_tree->setItemsExpandable(false);
    m_tree->setAllColumnsShowFocus(true);
    m_tree->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_tree->header()->setStretchLastSection(true);
    setView(m_tree);
    // the header stays visible in the list (the combo box hides it)
    m_tree->setHeaderHidden(false);
    setCurrentIndex(-1);
    connect(this, &QComboBox::activated, this, [this](int row) {
        if (OnSelect)
            OnSelect(row);
    });
}

void TZubDropDownTree::SetColumns(const QStringList &captions)
{
    m_model->setColumnCount(int(captions.size()));
    m_model->setHorizontalHeaderLabels(captions);
}

void TZubDropDownTree::ClearRows()
{
    m_model->removeRows(0, m_model->rowCount());
    setCurrentIndex(-1);
}

void TZubDropDownTree::AddRow(const QStringList &cells)
{
    QList<QStandardItem *> items;
    for (const QString &cell : cells)
        items.append(new QStandardItem(cell));
    const int current = currentIndex();
    m_model->appendRow(items);
    // appending into an empty list makes the combo box choose the row
    setCurrentIndex(current);
}

int TZubDropDownTree::RowCount() const
{
    return m_model->rowCount();
}

QString TZubDropDownTree::Cell(int row, int column) const
{
    const QStandardItem *item = m_model->item(row, column);
    return item ? item->text() : QString();
}

void TZubDropDownTree::SetSelectedIndex(int index)
{
    setCurrentIndex(index >= 0 && index < m_model->rowCount() ? index : -1);
}

void TZubDropDownTree::SetDisplayText(const QString &text)
{
    m_text = text;
    setToolTip(text);
    update();
}

int TZubDropDownTree::PopupHeight() const
{
    const double scale = logicalDpiY() / 96.0;
    const int header = int(m_tree->header()->sizeHint().height() / scale);
    int rows = 0;
    for (int i = 0; i < m_model->rowCount(); ++i)
        rows += int(m_tree->sizeHintForRow(i) / scale);
    if (m_model->rowCount() == 0)
        rows = header;
    return int((qMin(200, rows + header) + header + 5) * scale);
}

void TZubDropDownTree::showPopup()
{
    m_tree->setMinimumHeight(PopupHeight());
    m_tree->setMinimumWidth(qMax(width(), m_tree->header()->length()));
    QComboBox::showPopup();
}

void TZubDropDownTree::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event);
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    option.currentText = m_text;
    option.currentIcon = QIcon();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}
