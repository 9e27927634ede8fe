#include "partslist/widgets/zub_stueck_grid_model.h"

#include "partslist/widgets/zub_zeichnung_stueckliste.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QFont>
#include <QPainter>
#include <QStyle>
#include <QTableView>
#include <QTextDocument>

using namespace Qt::StringLiterals;

TStueckGridModel::TStueckGridModel(TFormZeichnungStueckliste *frame)
    : QAbstractTableModel(frame)
    , m_frame(frame)
{
}

int TStueckGridModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

int TStueckGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_columns;
}

QVariant TStueckGridModel::data(const QModelIndex &index, int role) const
{
    const TStueckRow *row = m_frame->GetRow(index.row());
    if (!row)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        if (index.column() == 0)
            return QString::number(index.row());
        return row->Text(index.column());
    case Qt::BackgroundRole:
        if (!row->DefaultColors)
            return row->Background;
        return {};
    case Qt::ForegroundRole:
        if (!row->DefaultColors)
            return row->TextColor;
        return {};
    case Qt::FontRole:
        if (!row->DefaultColors && (row->Bold || row->Italic)) {
            QFont font = m_frame->GridListe()->font();
            font.setBold(row->Bold);
            font.setItalic(row->Italic);
            return font;
        }
        return {};
    default:
        return {};
    }
}

QVariant TStueckGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= m_frame->ColumnCount())
        return {};
    const TColDescription &column = *m_frame->m_columns.GetItem(section);
    if (role == Qt::DisplayRole)
        return QString(column.Caption).replace(u"\r\n"_s, u"\n"_s);
    if (role == Qt::ToolTipRole && section == 0)
        return m_frame->m_searchHint;
    if (role == Qt::DecorationRole) {
        if (section == 0)
            return m_frame->m_searchEnabled ? QVariant(m_frame->m_searchPicture) : QVariant();
        if (!column.FilterEnabled)
            return {};
        return IsFilterActive(column) ? m_frame->m_filterActivePicture
                                      : m_frame->m_filterEnabledPicture;
    }
    return {};
}

void TStueckGridModel::Refill()
{
    beginResetModel();
    m_rows = m_frame->RowCount();
    m_columns = m_frame->ColumnCount();
    endResetModel();
}

void TStueckGridModel::HeaderChanged(int first, int last)
{
    if (m_columns != m_frame->ColumnCount()) {
        Refill();
        return;
    }
    if (first <= last)
        Q_EMIT headerDataChanged(Qt::Horizontal, first, last);
}

void TStueckGridModel::RowsChanged()
{
    if (m_rows > 0 && m_columns > 0)
        Q_EMIT dataChanged(index(0, 0), index(m_rows - 1, m_columns - 1));
}

TStueckHtmlDelegate::TStueckHtmlDelegate(TFormZeichnungStueckliste *frame)
    : QStyledItemDelegate(frame)
    , m_frame(frame)
{
}

void TStueckHtmlDelegate::paint(
    QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QString text = opt.text;
    opt.text.clear();
    QStyle *style = opt.widget ? opt.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);

    painter->save();
    if (index.column() == 0) {
        // The row's icons side by side, centred vertically.
        bool isNumber = false;
        const int rowIndex = text.toInt(&isNumber);
        TStueckRow *row = isNumber ? m_frame->GetRow(rowIndex) : nullptr;
        if (row) {
            row->Selected = (opt.state & QStyle::State_Selected) != 0;
            for (const TImagePosRec &icon : std::as_const(row->Icons)) {
                const int top = opt.rect.top() + (opt.rect.height() - icon.Picture.height()) / 2;
                painter->drawImage(QPoint(opt.rect.left() + icon.Position, top), icon.Picture);
            }
        }
    } else if (!text.isEmpty()) {
        QTextDocument document;
        document.setDefaultFont(opt.font);
        document.setDocumentMargin(2);
        document.setHtml(text);
        QAbstractTextDocumentLayout::PaintContext context;
        context.palette = opt.palette;
        const bool selected = (opt.state & QStyle::State_Selected) != 0;
        context.palette.setColor(QPalette::Text,
            selected ? opt.palette.color(QPalette::HighlightedText)
                     : opt.palette.color(QPalette::Text));
        const QVariant foreground = index.data(Qt::ForegroundRole);
        if (!selected && foreground.canConvert<QColor>())
            context.palette.setColor(QPalette::Text, foreground.value<QColor>());
        painter->translate(opt.rect.topLeft());
        painter->setClipRect(QRect(QPoint(0, 0), opt.rect.size()));
        document.documentLayout()->draw(painter, context);
    }
    painter->restore();
}

QSize TStueckHtmlDelegate::sizeHint(
    const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    QTextDocument document;
    document.setDefaultFont(opt.font);
    document.setDocumentMargin(2);
    document.setHtml(opt.text);
    return QSize(int(document.idealWidth()), int(document.size().height()));
}

#include "moc_zub_stueck_grid_model.cpp"
