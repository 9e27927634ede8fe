// The record grid's model of loaded rows and its cell painter for HTML
// cells; the form that shows them is zub_record_grid.cpp.

#include "authoring/widgets/zub_record_grid.h"

#include "authoring/widgets/zub_edit_tool_bar.h"
#include "authoring/zub_edit_settings.h"
#include "authoring/zub_grid_sort.h"

#include "model/zub_catalogue_schema.h"
#include "model/zub_data_dictionary.h"
#include "catalogue/zub_dbs_base.h"
#include "catalogue/zub_value_pictures.h"
#include "catalogue/zub_vis_object.h"
#include "config/zub_config.h"
#include "foundation/containers/zub_sort.h"
#include "foundation/core/zub_exception.h"
#include "foundation/text/zub_date_texts.h"
#include "foundation/text/zub_html_snippets.h"
#include "ui/widgets/zub_translated.h"
#include "ui/widgets/zub_embed_panel.h"
#include "ui/zub_pictures_image_list.h"
#include "ui/zub_translate.h"

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QImage>
#include <QKeyEvent>
#include <QHelpEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <QTextDocument>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>
#include <numeric>

using namespace Qt::StringLiterals;

namespace
{

// Rows as lines of tab-separated key values.
QString KeysText(const QList<QStringList> &rows)
{
    // Two rows with the keys A, 1 and B, 2 become "A\t1\nB\t2"; no line break follows the last
    // row. No rows at all give an empty text.
    QStringList lines;
    for (const QStringList &keys : rows)
        lines.append(keys.join(u'\t'));
    return lines.join(u'\n');
}

} // namespace

const QString TZubRecordGridModel::RowKeysMimeType
    = QStringLiteral("application/x-zub-record-grid-rows");

// ---------------------------------------------------------------------------
// The model

TZubRecordGridModel::TZubRecordGridModel(TFormZubRecordGrid *grid)
    : QAbstractTableModel(grid)
    , m_grid(grid)
{
}

TZubRecordGridModel::~TZubRecordGridModel() = default;

int TZubRecordGridModel::rowCount(const QModelIndex &parent) const
{
    // The model is flat: a valid parent is a row, and rows have no children. Only the invisible
    // root reports the rows.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int TZubRecordGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_columns;
}

// Gives the row with its record present, reading it on the first call, or null for a bad index,
// the limit row or a gone record. The method is const but may still fill the cache, because the
// rows are held through pointers. Everything that needs a record goes through here, so reading
// stays lazy.
TZubRecordGridModel::TRow *TZubRecordGridModel::Loaded(int row) const
{
    if (row < 0 || row >= int(m_rows.size()))
        return nullptr;
    TRow *entry = m_rows[size_t(row)].get();
    if (entry->Limit)
        return nullptr;
    if (!entry->Cache) {
        // without a reader the row stays unread and shows nothing
        if (!m_grid->OnLoadRecord)
            return nullptr;
        // The cache stays in place even when the read finds nothing, so a gone row is not read
        // again at each paint while it waits for its removal.
        entry->Cache = std::make_unique<TCacheRec>();
        m_grid->ReadRecord(entry->Keys, entry->Cache->Record);
    }
    // A record without fields is the sign for "gone". OnLoadRecord must therefore leave the record
    // empty when it finds nothing, and must set at least one field otherwise.
    if (entry->Cache->Record.FieldCount() == 0) {
        // the record is gone: the row leaves the grid once the paint is over
        auto *self = const_cast<TZubRecordGridModel *>(this);
        // Removing the row at once would change m_rows while data() still holds a reference into
        // it and the view is walking its rows. The queued call runs when control is back in the
        // event loop.
        QMetaObject::invokeMethod(
            self, [self, entry] { self->RemoveGoneRow(entry); }, Qt::QueuedConnection);
        return nullptr;
    }
    return entry;
}

void TZubRecordGridModel::RemoveGoneRow(const TRow *row)
{
    // The row is looked up by its address, since its number may have changed through sorting or
    // other removals before the queued call runs. The pointer is only compared, not followed.
    for (size_t i = 0; i < m_rows.size(); ++i) {
        if (m_rows[i].get() == row) {
            RemoveRow(int(i));
            return;
        }
    }
}

QVariant TZubRecordGridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= int(m_rows.size()) || index.column() >= m_columns)
        return {};
    // This reference must stay valid to the end of the method. It does because Loaded and
    // SetHtmlRow put off their changes to the row list and the layout.
    const TRow &row = *m_rows[size_t(index.row())];
    if (role == LimitRowRole)
        return row.Limit;
    if (role == Qt::FontRole) {
        // the selected rows are drawn bold
        QTreeView *view = m_grid->Grid;
        if (!view || !view->selectionModel()
            || !view->selectionModel()->isRowSelected(index.row(), {}))
            return {};
        QFont font = view->font();
        font.setBold(true);
        return font;
    }
    if (role == Qt::DecorationRole) {
        // Only the first column carries the row's pictures. Loaded comes first because the
        // pictures belong to a record that was read; a gone or unread row has none.
        if (row.Limit || index.column() != 0 || !Loaded(index.row()))
            return {};
        const QImage picture = m_grid->RowPicture(index.row());
        return picture.isNull() ? QVariant() : QVariant(picture);
    }
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole && role != HtmlRole)
        return {};
    if (row.Limit)
        return index.column() == 0 ? QVariant(row.LimitMessage) : QVariant(QString());
    if (!Loaded(index.row()))
        return QString();
    bool wantsHtml = false;
    const QString text = m_grid->CellText(index.row(), index.column(), &wantsHtml);
    // The text decides whether the row is HTML, so this is known only after the cell was computed.
    // SetHtmlRow is called once per row; the flag stops the other cells and later paints from
    // queuing the same work again.
    if (wantsHtml && !row.Html)
        const_cast<TZubRecordGridModel *>(this)->SetHtmlRow(index.row());
    // HTML is decided for each cell by its text, while the Html flag covers the whole row. One row
    // can mix rich and plain cells. The test is exact: a leading blank before "<html>" makes the
    // cell plain.
    if (role == HtmlRole)
        return text.startsWith(u"<html>"_s);
    if (role == Qt::ToolTipRole)
        return text.startsWith(u"<html>"_s) ? HtmlToText(text) : text;
    return text;
}

QVariant TZubRecordGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= m_columns)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole)
        return {};
    const QString caption
        = section < m_grid->Captions.size() ? m_grid->Captions[section] : QString();
    if (role == Qt::ToolTipRole)
        return caption;
    const QString search = m_grid->Columns.GetSearchText(section);
    // With the caption "Name" and the search text "abc" the header shows "Name" and, on a second
    // line, " (abc)". The tooltip above leaves the search text out.
    return search.isEmpty() ? caption : caption + u"\n ("_s + search + u')';
}

void TZubRecordGridModel::sort(int column, Qt::SortOrder order)
{
    if (column < 0 || column >= m_columns || column >= m_grid->Columns.Count())
        return;
    const THeaderSectionInfo &info = *m_grid->Columns.GetSection(column);
    // These columns store something other than what they show, so they are ordered by the visible
    // text. HtmlToText below takes the markup out, so that tags do not influence the order.
    const bool byDisplay = info.MultiLanguage || info.DataType == FeldTyp::Aufzaehlung
        || info.DataType == FeldTyp::Aufzaehlungsliste;
    // Compared as text, "10" would come before "9"; this type therefore asks for a numeric key.
    const bool numeric = info.DataType == FeldTyp::Preis;

    // one key per row, made once
    std::vector<TGridSortKey> keys(m_rows.size());
    // Sorting needs the values of all rows, so it reads each record not yet cached. The first sort
    // of a long list is much slower than later ones. A row whose record is gone gets an empty
    // value and is removed afterwards by the queued call.
    for (size_t i = 0; i < m_rows.size(); ++i) {
        if (m_rows[i]->Limit) {
            // The last argument marks the key of the limit row, which the comparison uses to keep
            // it at the end.
            keys[i] = TGridSortKey::Make(QString(), false, true);
            continue;
        }
        QString value;
        if (const TRow *row = Loaded(int(i))) {
            value = byDisplay ? HtmlToText(m_grid->CellText(int(i), column))
                              : TEditFelder::GetFieldValue(info, row->Cache->Record);
        }
        keys[i] = TGridSortKey::Make(value, numeric);
    }
    std::vector<int> order_(m_rows.size());
    std::iota(order_.begin(), order_.end(), 0);
    // Descending has its own comparison. Reversing the ascending result would bring the limit row
    // to the top and also turn round rows with equal values, which the stable sort leaves in their
    // present order.
    const auto less = order == Qt::AscendingOrder ? &GridSortLess : &GridSortLessDescending;
    std::stable_sort(order_.begin(), order_.end(),
        [&](int a, int b) { return less(keys[size_t(a)], keys[size_t(b)]); });

    // The views save their selection and current row as persistent indexes on this signal, so it
    // must come before m_rows changes. All keys are made by now, so no record is read between the
    // two layout signals.
    Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    std::vector<int> newRowOf(m_rows.size());
    std::vector<std::unique_ptr<TRow>> sorted;
    sorted.reserve(m_rows.size());
    for (size_t to = 0; to < order_.size(); ++to) {
        // order_ maps new to old and newRowOf is its inverse. For order_ = 2, 0, 1 the old row 2
        // moves to 0, row 0 to 1 and row 1 to 2, so newRowOf is 1, 2, 0.
        newRowOf[size_t(order_[to])] = int(to);
        sorted.push_back(std::move(m_rows[size_t(order_[to])]));
    }
    m_rows = std::move(sorted);
    // Selection and focus follow their records only because each persistent index is moved to the
    // new number of its old row. Without this they would stay at the same position and point to
    // other records.
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex &index : before)
        after.append(this->index(newRowOf[size_t(index.row())], index.column()));
    changePersistentIndexList(before, after);
    Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

Qt::ItemFlags TZubRecordGridModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags result = QAbstractTableModel::flags(index);
    // The invalid index stands for the empty area below the rows; drops there are possible too.
    // The limit row can be neither dragged nor dropped on, but keeps the flags of the base class.
    if (!index.isValid())
        return result | Qt::ItemIsDropEnabled;
    if (!IsLimitRow(index.row()))
        result |= Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;
    return result;
}

QStringList TZubRecordGridModel::mimeTypes() const
{
    // The view lets a drag in only when it offers one of these types. Plain text is listed for
    // drags from outside; mimeData itself sets only the row keys.
    return { RowKeysMimeType, u"text/plain"_s };
}

QMimeData *TZubRecordGridModel::mimeData(const QModelIndexList &indexes) const
{
    QList<int> rows;
    for (const QModelIndex &index : indexes) {
        // The view passes one index per selected cell, so a row with five columns arrives five
        // times and is taken once. The limit row has no keys and is left out.
        if (index.isValid() && !IsLimitRow(index.row()) && !rows.contains(index.row()))
            rows.append(index.row());
    }
    std::sort(rows.begin(), rows.end());
    // Null tells the view to start no drag. Otherwise the caller takes ownership of the returned
    // data.
    if (rows.isEmpty())
        return nullptr;
    QList<QStringList> keys;
    for (int row : rows)
        keys.append(KeysOfRow(row));
    auto *data = new QMimeData;
    data->setData(RowKeysMimeType, KeysText(keys).toUtf8());
    // The handler runs after the keys are set, so it can add formats beside them. It gets the row
    // numbers in ascending order, the same order as the lines of the keys.
    if (m_grid->OnStartDrag)
        m_grid->OnStartDrag(m_grid, rows, data);
    return data;
}

Qt::DropActions TZubRecordGridModel::supportedDropActions() const
{
    return Qt::CopyAction | Qt::MoveAction;
}

bool TZubRecordGridModel::canDropMimeData(const QMimeData *data, Qt::DropAction action, int row,
    int column, const QModelIndex &parent) const
{
    Q_UNUSED(action);
    Q_UNUSED(column);
    if (!data)
        return false;
    // Dropped on a row, the row arrives as the parent. Otherwise the row argument counts, which is
    // -1 for a drop on the empty area, so the handlers must expect that value.
    const int target = parent.isValid() ? parent.row() : row;
    bool accept = false;
    if (data->hasFormat(RowKeysMimeType)) {
        // rows of this grid: the owner decides, no by default
        if (m_grid->OnDragOver)
            m_grid->OnDragOver(m_grid, data, target, accept);
    } else if (m_grid->OnTargetDrag) {
        m_grid->OnTargetDrag(data, target, accept);
    }
    return accept;
}

bool TZubRecordGridModel::dropMimeData(const QMimeData *data, Qt::DropAction action, int row,
    int column, const QModelIndex &parent)
{
    // The owner is asked again at the drop itself, so OnDragOver or OnTargetDrag runs once more
    // right before the drop handler and must have no lasting effects.
    if (!canDropMimeData(data, action, row, column, parent))
        return false;
    const int target = parent.isValid() ? parent.row() : row;
    if (data->hasFormat(RowKeysMimeType)) {
        if (m_grid->OnDragDrop)
            m_grid->OnDragDrop(m_grid, data, target);
    } else if (m_grid->OnTargetDrop) {
        m_grid->OnTargetDrop(data, target);
    }
    // the owner changes the database; the grid learns of it from there
    return false;
}

TCacheRec *TZubRecordGridModel::CacheOfRow(int row) const
{
    if (row < 0 || row >= int(m_rows.size()))
        return nullptr;
    // Null means unread, and always for the limit row. A cache that is present can still hold an
    // empty record, when the row is gone but not yet removed.
    return m_rows[size_t(row)]->Cache.get();
}

bool TZubRecordGridModel::IsHtmlRow(int row) const
{
    return row >= 0 && row < int(m_rows.size()) && m_rows[size_t(row)]->Html;
}

void TZubRecordGridModel::SetHtmlRow(int row)
{
    if (row < 0 || row >= int(m_rows.size()) || m_rows[size_t(row)]->Html)
        return;
    // The flag is set at once, while the layout work waits: this method is reached from data() in
    // the middle of a paint.
    m_rows[size_t(row)]->Html = true;
    // the row's height changes: measure it again once the paint is over,
    // and keep the focused row in view when it was
    QTreeView *view = m_grid->Grid;
    const int focused = m_grid->FocusedIndex();
    bool focusedShown = false;
    if (view && focused >= 0) {
        // Visibility is measured now, before the heights change. Afterwards taller rows above may
        // already have pushed the focused row out of view.
        const QRect rect = view->visualRect(index(focused, 0));
        focusedShown = rect.isValid() && view->viewport()->rect().intersects(rect);
    }
    const TRow *entry = m_rows[size_t(row)].get();
    QMetaObject::invokeMethod(
        this,
        [this, entry, focusedShown] {
            // With uniform heights the view would give every row the height of one, and HTML rows
            // would be cut off. The first HTML row switches this off; it is not switched on again
            // here.
            if (m_grid->Grid && m_grid->Grid->uniformRowHeights())
                m_grid->Grid->setUniformRowHeights(false);
            for (size_t i = 0; i < m_rows.size(); ++i) {
                if (m_rows[i].get() == entry) {
                    Q_EMIT dataChanged(index(int(i), 0), index(int(i), qMax(0, m_columns - 1)));
                    break;
                }
            }
            // Focus is asked for again, since it may have moved in the meantime. A focused row
            // that was out of view before is left there, so that the list does not jump away from
            // where the user scrolled.
            const int now = m_grid->FocusedIndex();
            if (focusedShown && now >= 0 && m_grid->Grid)
                m_grid->Grid->scrollTo(index(now, 0));
        },
        Qt::QueuedConnection);
}

void TZubRecordGridModel::RepaintAll()
{
    // An empty grid has no valid last index to report, and during a load the closing reset
    // repaints everything anyway.
    if (!m_rows.empty() && m_columns > 0 && !m_loading)
        Q_EMIT dataChanged(index(0, 0), index(int(m_rows.size()) - 1, m_columns - 1));
}

void TZubRecordGridModel::Clear()
{
    beginResetModel();
    m_rows.clear();
    endResetModel();
}

void TZubRecordGridModel::BeginLoad()
{
    // The reset stays open until EndLoad, so every BeginLoad needs its EndLoad. In between the
    // append methods send no row signals, which makes loading many rows cheap.
    beginResetModel();
    m_loading = true;
    m_rows.clear();
}

void TZubRecordGridModel::AppendKeyRow(const QStringList &keys)
{
    auto row = std::make_unique<TRow>();
    row->Keys = keys;
    // Outside a load the view is told of each single row: with five rows present, the new one is
    // announced as row 5 before it is added.
    if (!m_loading)
        beginInsertRows({}, int(m_rows.size()), int(m_rows.size()));
    m_rows.push_back(std::move(row));
    if (!m_loading)
        endInsertRows();
}

void TZubRecordGridModel::AppendLimitRow(const QString &message)
{
    auto row = std::make_unique<TRow>();
    row->Limit = true;
    row->LimitMessage = message;
    if (!m_loading)
        beginInsertRows({}, int(m_rows.size()), int(m_rows.size()));
    m_rows.push_back(std::move(row));
    if (!m_loading)
        endInsertRows();
}

void TZubRecordGridModel::EndLoad()
{
    // Without an open BeginLoad there is no reset to end, so the call does nothing.
    if (!m_loading)
        return;
    m_loading = false;
    endResetModel();
}

void TZubRecordGridModel::SetColumnCount(int count)
{
    if (count == m_columns)
        return;
    if (m_loading) {
        m_columns = count; // the load's reset covers it
        return;
    }
    beginResetModel();
    m_columns = count;
    endResetModel();
}

void TZubRecordGridModel::RemoveRow(int row)
{
    if (row < 0 || row >= int(m_rows.size()))
        return;
    // The announcement must come before the erase, so that the views can still map their indexes.
    // The erase destroys the row and its cache; pointers from RecordOfRow or CacheOfRow for this
    // row are invalid afterwards.
    beginRemoveRows({}, row, row);
    m_rows.erase(m_rows.begin() + row);
    endRemoveRows();
}

bool TZubRecordGridModel::IsLimitRow(int row) const
{
    return row >= 0 && row < int(m_rows.size()) && m_rows[size_t(row)]->Limit;
}

const TZubRecord *TZubRecordGridModel::RecordOfRow(int row) const
{
    const TRow *entry = Loaded(row);
    // The pointer leads into the row's cache. It outlives a sort, which moves only the owning
    // pointers, but not RefreshRow, RemoveRow, Clear or a new load.
    return entry ? &entry->Cache->Record : nullptr;
}

QStringList TZubRecordGridModel::KeysOfRow(int row) const
{
    return row >= 0 && row < int(m_rows.size()) ? m_rows[size_t(row)]->Keys : QStringList();
}

void TZubRecordGridModel::RefreshRow(int row)
{
    if (row < 0 || row >= int(m_rows.size()))
        return;
    m_rows[size_t(row)]->Cache.reset();
    // The new record may show plain text, so the next CellText decides again whether the row is
    // HTML.
    m_rows[size_t(row)]->Html = false;
    Q_EMIT dataChanged(index(row, 0), index(row, qMax(0, m_columns - 1)));
}

void TZubRecordGridModel::CaptionsChanged()
{
    if (m_columns > 0 && !m_loading)
        Q_EMIT headerDataChanged(Qt::Horizontal, 0, m_columns - 1);
}

// ---------------------------------------------------------------------------
// HTML cells

namespace
{

// A document whose pictures the grid supplies.
class TGridHtmlDocument : public QTextDocument
{
public:
    explicit TGridHtmlDocument(TFormZubRecordGrid *grid)
        : m_grid(grid)
    {
    }

protected:
    QVariant loadResource(int type, const QUrl &name) override
    {
        if (type == QTextDocument::ImageResource) {
            // Pictures the grid does not know come back null and fall through to the standard
            // lookup, as do style sheets and other resources.
            const QImage picture = m_grid->HtmlImage(name.toString());
            if (!picture.isNull())
                return picture;
        }
        return QTextDocument::loadResource(type, name);
    }

private:
    TFormZubRecordGrid *m_grid;
};

} // namespace

THtmlCellDelegate::THtmlCellDelegate(TFormZubRecordGrid *grid, QObject *parent)
    : QStyledItemDelegate(parent)
    , m_grid(grid)
{
}

QSize THtmlCellDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QSize base = QStyledItemDelegate::sizeHint(option, index);
    if (!index.data(TZubRecordGridModel::HtmlRole).toBool())
        return base;
    TGridHtmlDocument document(m_grid);
    document.setDefaultFont(option.font);
    document.setHtml(index.data(Qt::DisplayRole).toString());
    // Only the height follows the document; the width stays that of the plain cell. A base of 120
    // x 18 with a document 40 high gives 120 x 40, and a low document never makes the row smaller
    // than a plain one.
    return QSize(base.width(), qMax(base.height(), int(document.size().height())));
}

void THtmlCellDelegate::paint(
    QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    PaintCell(painter, option, index);
    if (m_grid->OnItemDraw) {
        // Saving the painter keeps the pen, clip or transform a handler sets from reaching the
        // cells painted next.
        painter->save();
        m_grid->OnItemDraw(m_grid, index.row(), painter, option.rect, index.column());
        painter->restore();
    }
}

void THtmlCellDelegate::PaintCell(
    QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    if (!index.data(TZubRecordGridModel::HtmlRole).toBool()) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QString html = opt.text;
    // The style draws background, selection and picture with the text emptied; otherwise the raw
    // markup would appear beneath the rendered document.
    opt.text.clear();
    QStyle *style = opt.widget ? opt.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);
    TGridHtmlDocument document(m_grid);
    document.setDefaultFont(opt.font);
    document.setHtml(html);
    document.setTextWidth(opt.rect.width());
    painter->save();
    painter->translate(opt.rect.topLeft());
    // The clip is set after the move, so it starts at 0, 0 in cell coordinates. It keeps a
    // document larger than its cell from painting over the neighbours.
    painter->setClipRect(QRect(QPoint(0, 0), opt.rect.size()));
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette = opt.palette;
    document.documentLayout()->draw(painter, context);
    painter->restore();
}
