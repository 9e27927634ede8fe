/*
 * Keeps the grid's rows as a tree of items under a hidden root and serves them to Qt views through
 * QAbstractItemModel. A model index carries a pointer to its TQKGridItem, so Item, data and
 * setData reach the row without a search, while m_row in the item leads back to an index in
 * IndexOf and parent. Changes to the tree run between Qt's begin and end calls and must leave
 * m_row equal to the row's place among its siblings. Rows come either with their texts or with a
 * pointer to the model's text maker, which runs when a text is first read or replaced.
 */
#include "ui/zub_grid_model.h"

#include "foundation/text/zub_string_utils.h"

#include <algorithm>

// ---------------------------------------------------------------------------
// TQKGridItem

const QVariant *TQKGridItem::Cell::Find(int role) const
{
    // Linear search. The pointer returned leads into data, so it goes stale with the next Set or
    // Remove on this cell.
    for (const auto &[r, value] : data) {
        if (r == role)
            return &value;
    }
    return nullptr;
}

// Overwrites the entry of a role already present and appends otherwise; this keeps a role from
// appearing twice, so Find may stop at its first match.
void TQKGridItem::Cell::Set(int role, const QVariant &value)
{
    for (auto &[r, v] : data) {
        if (r == role) {
            v = value;
            return;
        }
    }
    data.emplace_back(role, value);
}

void TQKGridItem::Cell::Remove(int role)
{
    // A role the cell does not hold is no error; setData relies on that when it is given an
    // invalid value.
    std::erase_if(data, [role](const auto &entry) { return entry.first == role; });
}

void TQKGridItem::MakeTexts() const
{
    // The pointer is cleared before the maker runs, so a maker that reads Text() of this same row
    // gets the text as it stands instead of calling itself without end. It also makes this a
    // one-time step: if no maker is set at the first request, the row's texts stay empty.
    const TQKGridRowTexts *make = m_makeTexts;
    m_makeTexts = nullptr;
    if (!make || !*make)
        return;
    const QStringList texts = (*make)(*this);
    // The cells grow but do not shrink, and just their text is written, because they may already
    // hold item data such as that of the first cell. With 5 cells and 3 texts, cells 3 and 4 keep
    // an empty text.
    if (m_cells.size() < std::size_t(texts.size()))
        m_cells.resize(std::size_t(texts.size()));
    for (qsizetype i = 0; i < texts.size(); ++i)
        m_cells[std::size_t(i)].text = texts.at(i);
}

QString TQKGridItem::Text(int column) const
{
    if (m_makeTexts)
        MakeTexts();
    return column >= 0 && std::size_t(column) < m_cells.size() ? m_cells[std::size_t(column)].text
                                                               : QString();
}

QVariant TQKGridItem::Data(int column, int role) const
{
    // Both roles share the one text of the cell, so neither is looked up in the role list. The
    // other roles are read without making the texts, so a maker can call Data on its row for the
    // values it builds them from.
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return Text(column);
    if (column < 0 || std::size_t(column) >= m_cells.size())
        return QVariant();
    const QVariant *value = m_cells[std::size_t(column)].Find(role);
    return value ? *value : QVariant();
}

QStringList TQKGridItem::Texts() const
{
    if (m_makeTexts)
        MakeTexts();
    // The list is as long as the row's cells, which can differ from the model's column count: a
    // row added with 2 texts to a grid of 5 columns gives 2.
    QStringList texts;
    texts.reserve(qsizetype(m_cells.size()));
    for (const Cell &cell : m_cells)
        texts.append(cell.text);
    return texts;
}

int TQKGridItem::Level() const
{
    // Starts at -1 because the hidden root is counted too: a top row has the root as its one
    // ancestor and gets 0, its child gets 1. The root itself would stay at -1 and is raised to 0.
    int level = -1;
    for (const TQKGridItem *item = m_parent; item; item = item->m_parent)
        ++level;
    return std::max(level, 0);
}

// ---------------------------------------------------------------------------
// TQKGridModel

namespace
{

// Roles that hold for a whole row. They are stored in the first cell, and data and setData send
// them there whichever column is asked.
bool IsRowRole(int role)
{
    return role == GridMultiLineRole || role == GridHtmlRole;
}

bool IsNumberType(TQKSectionFieldType type)
{
    return type == sftNumber || type == sftFloating || type == sftCurrency;
}

} // namespace

TQKGridModel::TQKGridModel(QObject *parent)
    : QAbstractItemModel(parent)
    , m_root(std::make_unique<TQKGridItem>())
{
}

TQKGridModel::~TQKGridModel() = default;

void TQKGridModel::SetColumnCount(int count)
{
    count = std::max(count, 0);
    const int old = ColumnCount();
    if (count == old)
        return;
    // With rows present the whole model is reset, so views drop their indexes and selection.
    // Setting up the columns before adding rows avoids this and takes the insert or remove path
    // below.
    if (m_root->ChildCount() > 0) {
        // Every row's column count changes with it.
        beginResetModel();
        m_sections.resize(std::size_t(count));
        endResetModel();
    } else if (count > old) {
        // Qt wants the first and last new column, both inclusive: going from 2 to 5 columns
        // announces 2 to 4.
        beginInsertColumns(QModelIndex(), old, count - 1);
        m_sections.resize(std::size_t(count));
        endInsertColumns();
    } else {
        beginRemoveColumns(QModelIndex(), count, old - 1);
        m_sections.resize(std::size_t(count));
        endRemoveColumns();
    }
}

int TQKGridModel::AddSection(const QString &text, TQKSectionFieldType type, Qt::Alignment alignment)
{
    const int column = ColumnCount();
    // The section must exist before SetSection, which ignores a column out of range.
    SetColumnCount(column + 1);
    SetSection(column, TQKGridSection { text, type, alignment });
    return column;
}

const TQKGridSection &TQKGridModel::Section(int column) const
{
    // Out of range gives a default section that lives as long as the program, so the reference can
    // be returned without a check by the caller. A reference to a real section goes stale when the
    // column count changes.
    static const TQKGridSection none;
    return column >= 0 && column < ColumnCount() ? m_sections[std::size_t(column)] : none;
}

void TQKGridModel::SetSection(int column, const TQKGridSection &section)
{
    if (column < 0 || column >= ColumnCount())
        return;
    m_sections[std::size_t(column)] = section;
    Q_EMIT headerDataChanged(Qt::Horizontal, column, column);
}

TQKGridItem *TQKGridModel::ItemOrRoot(const QModelIndex &index) const
{
    // An invalid index is Qt's way to name the top level, so it stands for the root here. An index
    // of another model gives the root as well.
    if (TQKGridItem *item = Item(index))
        return item;
    return m_root.get();
}

TQKGridItem *TQKGridModel::Item(const QModelIndex &index) const
{
    // The pointer inside an index means something only to the model that made it, so indexes of
    // other models, such as a proxy, are refused before the cast.
    if (!index.isValid() || index.model() != this)
        return nullptr;
    return static_cast<TQKGridItem *>(index.internalPointer());
}

QModelIndex TQKGridModel::IndexOf(const TQKGridItem *item, int column) const
{
    // The root has no index of its own; for it, as for null or a column out of range, the answer
    // is the invalid index.
    if (!item || item == m_root.get() || column < 0 || column >= ColumnCount())
        return QModelIndex();
    return createIndex(item->m_row, column, const_cast<TQKGridItem *>(item));
}

// Restores m_children[i]->m_row == i from the given place on. IndexOf, parent and sort build
// indexes from m_row, so this has to run before views are told that an insertion or removal is
// done.
void TQKGridModel::Renumber(TQKGridItem &parent, int from)
{
    for (std::size_t i = std::size_t(std::max(from, 0)); i < parent.m_children.size(); ++i)
        parent.m_children[i]->m_row = int(i);
}

QModelIndex TQKGridModel::AddRow(const QStringList &texts, const QModelIndex &parent)
{
    return InsertRow(ItemOrRoot(parent)->ChildCount(), texts, parent);
}

QModelIndex TQKGridModel::InsertRow(int row, const QStringList &texts, const QModelIndex &parent)
{
    TQKGridItem *owner = ItemOrRoot(parent);
    // Rows out of range go to the nearer end: with 3 children, -1 becomes 0 and 99 becomes 3.
    row = std::clamp(row, 0, owner->ChildCount());
    auto item = std::make_unique<TQKGridItem>();
    item->m_parent = owner;
    item->m_cells.resize(std::size_t(texts.size()));
    for (qsizetype i = 0; i < texts.size(); ++i)
        item->m_cells[std::size_t(i)].text = texts.at(i);

    // The item is complete before the insertion is announced, so views see it with its texts at
    // endInsertRows and no dataChanged is needed.
    beginInsertRows(parent, row, row);
    owner->m_children.insert(owner->m_children.begin() + row, std::move(item));
    Renumber(*owner, row);
    endInsertRows();
    // Invalid when the model has no columns yet, although the row has been added, since index
    // checks the column as well.
    return index(row, 0, parent);
}

QModelIndex TQKGridModel::AddRows(const QList<QStringList> &rows,
    const QList<QList<std::pair<int, QVariant>>> &firstCellData, const QModelIndex &parent)
{
    if (rows.isEmpty())
        return QModelIndex();
    TQKGridItem *owner = ItemOrRoot(parent);
    const int first = owner->ChildCount();
    std::vector<std::unique_ptr<TQKGridItem>> made;
    made.reserve(std::size_t(rows.size()));
    for (qsizetype r = 0; r < rows.size(); ++r) {
        const QStringList &texts = rows.at(r);
        auto item = std::make_unique<TQKGridItem>();
        item->m_parent = owner;
        // At least one cell, even for a row without texts, because the item data below is written
        // to cell 0.
        item->m_cells.resize(std::size_t(std::max<qsizetype>(texts.size(), 1)));
        for (qsizetype i = 0; i < texts.size(); ++i)
            item->m_cells[std::size_t(i)].text = texts.at(i);
        // firstCellData may be shorter than rows; value(r) then gives an empty list and the row
        // gets no item data.
        for (const auto &[role, value] : firstCellData.value(r)) {
            if (value.isValid())
                item->m_cells[0].Set(role, value);
        }
        made.push_back(std::move(item));
    }
    // The last row is inclusive: 2 rows added after 3 existing ones are announced as 3 to 4.
    beginInsertRows(parent, first, first + int(made.size()) - 1);
    for (std::unique_ptr<TQKGridItem> &item : made)
        owner->m_children.push_back(std::move(item));
    Renumber(*owner, first);
    endInsertRows();
    return index(first, 0, parent);
}

// Common part of both AddRowsMadeLater overloads. The fill callback writes item data to the first
// cell, and the texts stay unmade until MakeTexts is called for the row.
template <class TFill>
QModelIndex TQKGridModel::AppendRowsMadeLater(
    qsizetype count, const QModelIndex &parent, TFill &&fill)
{
    if (count <= 0)
        return QModelIndex();
    TQKGridItem *owner = ItemOrRoot(parent);
    const int first = owner->ChildCount();
    owner->m_children.reserve(owner->m_children.size() + std::size_t(count));
    beginInsertRows(parent, first, first + int(count) - 1);
    for (qsizetype r = 0; r < count; ++r) {
        auto item = std::make_unique<TQKGridItem>();
        item->m_parent = owner;
        item->m_cells.resize(std::size_t(std::max(ColumnCount(), 1)));
        fill(r, item->m_cells[0]);
        // Points at the model's own maker, not at a copy. Rows whose texts are still unmade
        // therefore use whatever maker is set at the time they are first asked.
        item->m_makeTexts = &m_rowTexts;
        // The count before the push is the new row's place, so no Renumber is needed afterwards.
        item->m_row = int(owner->m_children.size());
        owner->m_children.push_back(std::move(item));
    }
    endInsertRows();
    return index(first, 0, parent);
}

QModelIndex TQKGridModel::AddRowsMadeLater(
    const QList<QList<std::pair<int, QVariant>>> &firstCellData, const QModelIndex &parent)
{
    return AppendRowsMadeLater(
        firstCellData.size(), parent, [&](qsizetype r, TQKGridItem::Cell &cell) {
            const QList<std::pair<int, QVariant>> &data = firstCellData.at(r);
            cell.data.reserve(std::size_t(data.size()));
            for (const auto &[role, value] : data) {
                if (value.isValid())
                    cell.Set(role, value);
            }
        });
}

QModelIndex TQKGridModel::AddRowsMadeLater(
    const QList<std::pair<int, QVariant>> &sharedFirstCellData, int ownRole,
    const QList<QVariant> &ownValues, const QModelIndex &parent)
{
    return AppendRowsMadeLater(
        ownValues.size(), parent, [&](qsizetype r, TQKGridItem::Cell &cell) {
            cell.data.reserve(std::size_t(sharedFirstCellData.size()) + 1);
            for (const auto &[role, value] : sharedFirstCellData) {
                if (value.isValid())
                    cell.Set(role, value);
            }
            // Set last, so a row's own value replaces a shared one of the same role; an invalid
            // own value leaves the shared one in force.
            if (ownValues.at(r).isValid())
                cell.Set(ownRole, ownValues.at(r));
        });
}

void TQKGridModel::Clear()
{
    beginResetModel();
    // Destroys the items with their whole subtrees; item pointers kept outside the model dangle
    // from here on. The root stays, so rows can be added again at once.
    m_root->m_children.clear();
    endResetModel();
}

void TQKGridModel::SetText(const QModelIndex &index, const QString &text)
{
    setData(index, text, Qt::EditRole);
}

void TQKGridModel::SetRowEnabled(const QModelIndex &index, bool enabled)
{
    TQKGridItem *item = Item(index);
    if (!item || item->m_enabled == enabled)
        return;
    item->m_enabled = enabled;
    // The enabled state belongs to the row, so its full width is announced. Without columns there
    // is no valid index to announce.
    if (ColumnCount() > 0)
        Q_EMIT dataChanged(IndexOf(item, 0), IndexOf(item, ColumnCount() - 1));
}

QModelIndex TQKGridModel::index(int row, int column, const QModelIndex &parent) const
{
    // hasIndex checks row and column against rowCount and columnCount, which keeps Child from
    // being asked for a row that does not exist.
    if (!hasIndex(row, column, parent))
        return QModelIndex();
    return createIndex(row, column, ItemOrRoot(parent)->Child(row));
}

QModelIndex TQKGridModel::parent(const QModelIndex &child) const
{
    const TQKGridItem *item = Item(child);
    // Top rows have the root as parent, and Qt must see that as the invalid index. Other parents
    // are reported in column 0, the one column that rowCount gives children to.
    if (!item || !item->m_parent || item->m_parent == m_root.get())
        return QModelIndex();
    return createIndex(item->m_parent->m_row, 0, item->m_parent);
}

int TQKGridModel::rowCount(const QModelIndex &parent) const
{
    // By Qt's convention for trees, children hang below column 0. An invalid parent has column -1
    // and passes, so the top rows are counted.
    if (parent.column() > 0)
        return 0;
    return ItemOrRoot(parent)->ChildCount();
}

int TQKGridModel::columnCount(const QModelIndex &) const
{
    return ColumnCount();
}

bool TQKGridModel::hasChildren(const QModelIndex &parent) const
{
    return rowCount(parent) > 0 && ColumnCount() > 0;
}

QVariant TQKGridModel::data(const QModelIndex &index, int role) const
{
    const TQKGridItem *item = Item(index);
    if (!item)
        return QVariant();
    if (IsRowRole(role))
        return item->Data(0, role);
    const QVariant value = item->Data(index.column(), role);
    // A cell without its own alignment takes that of its section, centred vertically. An alignment
    // set on the cell is returned unchanged.
    if (role == Qt::TextAlignmentRole && !value.isValid())
        return QVariant::fromValue(Section(index.column()).Alignment | Qt::AlignVCenter);
    return value;
}

// Edits one cell, or cell 0 for a row role. Replacing a text first makes the row's pending texts,
// since a later MakeTexts would overwrite the edit; other roles leave them unmade.
bool TQKGridModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    TQKGridItem *item = Item(index);
    if (!item || index.column() >= ColumnCount())
        return false;
    const int column = IsRowRole(role) ? 0 : index.column();
    // a row's texts are made before one of them is replaced
    if (item->m_makeTexts && (role == Qt::EditRole || role == Qt::DisplayRole))
        item->MakeTexts();
    // Rows can have fewer cells than the model has columns, so the row grows up to the one
    // written. This comes before the reference to the cell is taken, because a resize may move the
    // cells.
    if (item->m_cells.size() <= std::size_t(column))
        item->m_cells.resize(std::size_t(column) + 1);
    TQKGridItem::Cell &cell = item->m_cells[std::size_t(column)];
    if (role == Qt::EditRole || role == Qt::DisplayRole) {
        cell.text = value.toString();
        Q_EMIT dataChanged(index, index, { Qt::DisplayRole, Qt::EditRole });
        return true;
    }
    if (value.isValid())
        cell.Set(role, value);
    else
        cell.Remove(role);
    // The value sits in column 0 but data returns it for the whole row, so all its columns have to
    // be repainted.
    if (IsRowRole(role))
        Q_EMIT dataChanged(IndexOf(item, 0), IndexOf(item, ColumnCount() - 1), { role });
    else
        Q_EMIT dataChanged(index, index, { role });
    return true;
}

Qt::ItemFlags TQKGridModel::flags(const QModelIndex &index) const
{
    const TQKGridItem *item = Item(index);
    if (!item)
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
    if (item->m_enabled)
        flags |= Qt::ItemIsEnabled;
    if (m_editable)
        flags |= Qt::ItemIsEditable;
    // A cell offers a check box to the user once it holds a check state, whatever the field type
    // of its column.
    if (item->Data(index.column(), Qt::CheckStateRole).isValid())
        flags |= Qt::ItemIsUserCheckable;
    return flags;
}

QVariant TQKGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= ColumnCount())
        return QVariant();
    const TQKGridSection &s = m_sections[std::size_t(section)];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return s.Text;
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(s.Alignment | Qt::AlignVCenter);
    case GridFieldTypeRole:
        return int(s.FieldType);
    default:
        return QVariant();
    }
}

bool TQKGridModel::setHeaderData(
    int section, Qt::Orientation orientation, const QVariant &value, int role)
{
    if (orientation != Qt::Horizontal || section < 0 || section >= ColumnCount())
        return false;
    TQKGridSection &s = m_sections[std::size_t(section)];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        s.Text = value.toString();
        break;
    case Qt::TextAlignmentRole:
        // Keeps the horizontal part alone, as headerData and data add the vertical centring when
        // they read it: right plus top is stored as right.
        s.Alignment = Qt::Alignment(value.toInt()) & Qt::AlignHorizontal_Mask;
        break;
    case GridFieldTypeRole:
        s.FieldType = TQKSectionFieldType(value.toInt());
        break;
    default:
        return false;
    }
    Q_EMIT headerDataChanged(orientation, section, section);
    return true;
}

bool TQKGridModel::removeRows(int row, int count, const QModelIndex &parent)
{
    TQKGridItem *owner = ItemOrRoot(parent);
    // A range that does not fit is refused as a whole instead of being cut: with 5 rows, row 4 and
    // count 2 removes nothing.
    if (row < 0 || count <= 0 || row + count > owner->ChildCount())
        return false;
    beginRemoveRows(parent, row, row + count - 1);
    owner->m_children.erase(
        owner->m_children.begin() + row, owner->m_children.begin() + row + count);
    Renumber(*owner, row);
    endRemoveRows();
    return true;
}

// Sorts the children of one item, then those of each child, so rows stay below their parent. A
// comparison that was set takes precedence over the field type. Reading the texts to compare them
// also makes those of rows added without them.
void TQKGridModel::SortChildren(TQKGridItem &parent, int column, Qt::SortOrder order)
{
    const bool numeric = IsNumberType(Section(column).FieldType);
    const auto compare = [&](const TQKGridItem &a, const TQKGridItem &b) -> int {
        if (m_compare)
            return m_compare(a, b, column);
        if (numeric) {
            // Numbers by value, after the texts that are no numbers.
            double x = 0;
            double y = 0;
            const bool aNumber = TryStrToFloatDot(a.Text(column), x);
            const bool bNumber = TryStrToFloatDot(b.Text(column), y);
            if (aNumber && bNumber)
                return x < y ? -1 : (x > y ? 1 : 0);
            // A text that is no number sorts lower than a number: "10", "abc", "9" become "abc",
            // "9", "10" ascending and "10", "9", "abc" descending.
            if (aNumber != bNumber)
                return aNumber ? 1 : -1;
        }
        return QString::localeAwareCompare(a.Text(column), b.Text(column));
    };
    std::stable_sort(parent.m_children.begin(), parent.m_children.end(),
        [&](const std::unique_ptr<TQKGridItem> &a, const std::unique_ptr<TQKGridItem> &b) {
            const int result = compare(*a, *b);
            // Descending tests the sign the other way round instead of reversing the result, so
            // rows that compare equal keep their order in both directions.
            return order == Qt::AscendingOrder ? result < 0 : result > 0;
        });
    Renumber(parent, 0);
    for (const auto &child : parent.m_children)
        SortChildren(*child, column, order);
}

void TQKGridModel::sort(int column, Qt::SortOrder order)
{
    if (column < 0 || column >= ColumnCount())
        return;
    Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // Taken after layoutAboutToBeChanged, since views and proxies may create persistent indexes in
    // answer to that signal.
    const QModelIndexList before = persistentIndexList();
    SortChildren(*m_root, column, order);
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex &index : before) {
        // Sorting moves the owning pointers, not the items, so the pointer in an old index still
        // leads to its row, and m_row now holds the new place. Selections and current rows held as
        // persistent indexes thus follow their rows.
        auto *item = static_cast<TQKGridItem *>(index.internalPointer());
        after.append(createIndex(item->m_row, index.column(), item));
    }
    changePersistentIndexList(before, after);
    Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

#include "moc_zub_grid_model.cpp"
