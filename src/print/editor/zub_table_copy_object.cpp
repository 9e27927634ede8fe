/*
 * Holds independent copies of table cells together with a kind that says whether they came from a
 * cell, a row or a column. Each copy method clears the list, fills it and sets the kind last; each
 * paste method refuses when the kind differs or the list is empty. ColumnSettings and
 * ApplyColumnSettings carry the column settings over to a newly inserted row.
 */
#include "print/editor/zub_table_copy_object.h"

#include "print/zub_print_layout_table.h"

TTableCopyObject::TTableCopyObject()
    : m_rowTemplate(std::make_unique<TPrintTableObjectRow>(nullptr))
{
}

TTableCopyObject::~TTableCopyObject() = default;

TPrintTableObjectCell *TTableCopyObject::GetItem(int index) const
{
    return index >= 0 && index < Count() ? m_cells[size_t(index)].get() : nullptr;
}

// m_rowTemplate keeps its old values, which count only while the kind is tckRow.
void TTableCopyObject::Clear()
{
    m_cells.clear();
    m_kind = tckCell;
}

void TTableCopyObject::Add(const TPrintTableObjectCell &cell)
{
    // The copy is created without an owner and held here, so it can outlive the table it came
    // from.
    auto copy = std::make_unique<TPrintTableObjectCell>(nullptr);
    copy->Assign(cell);
    m_cells.push_back(std::move(copy));
}

void TTableCopyObject::CopyCell(const TPrintTableObjectCell &cell)
{
    Clear();
    Add(cell);
    m_kind = tckCell;
}

void TTableCopyObject::CopyRow(const TPrintTableObjectRows &rows, int row)
{
    Clear();
    const TPrintTableObjectRow *source = rows.GetRow(row);
    // The earlier content is already gone here: an invalid row leaves the clipboard empty.
    if (!source)
        return;
    for (int i = 0; i < source->GetCellCount(); ++i) {
        if (const TPrintTableObjectCell *cell = source->GetCell(i))
            Add(*cell);
    }
    m_rowTemplate->Height->Assign(*source->Height);
    m_rowTemplate->RowFilter->Assign(*source->RowFilter);
    m_rowTemplate->AutoHeight->Assign(*source->AutoHeight);
    m_kind = tckRow;
}

void TTableCopyObject::CopyColumn(const TPrintTableObjectRows &rows, int column)
{
    Clear();
    for (int r = 0; r < rows.GetRowCount(); ++r) {
        if (const TPrintTableObjectCell *cell = rows.GetCell(column, r))
            Add(*cell);
    }
    // A column without cells leaves the list empty, and PasteColumn then refuses it.
    m_kind = tckColumn;
}

bool TTableCopyObject::PasteCell(TPrintTableObjectCell &cell) const
{
    if (m_kind != tckCell || IsEmpty())
        return false;
    cell.AssignKeepColumn(*m_cells.front());
    return true;
}

bool TTableCopyObject::PasteRow(TPrintTableObjectRows &rows, int row) const
{
    if (m_kind != tckRow || IsEmpty())
        return false;
    // the new row's cells take the columns' settings, whatever the copies had
    const std::vector<TPrintColumnInfo> columns = ColumnSettings(rows);
    // The column settings are read before this call, while the group still holds just its old
    // rows.
    rows.InsertRow(row);
    TPrintTableObjectRow *target = rows.GetRow(row);
    if (!target)
        return false;
    ApplyColumnSettings(*target, columns);
    // Stops at the shorter side: with three copies and five cells, the last two stay as inserted.
    for (int i = 0; i < target->GetCellCount() && i < Count(); ++i)
        target->GetCell(i)->AssignKeepColumn(*m_cells[size_t(i)]);
    target->Height->Assign(*m_rowTemplate->Height);
    target->RowFilter->Assign(*m_rowTemplate->RowFilter);
    target->AutoHeight->Assign(*m_rowTemplate->AutoHeight);
    return true;
}

bool TTableCopyObject::PasteColumn(
    TPrintTableObject &table, TPrintTableObjectRows &rows, int column) const
{
    if (m_kind != tckColumn || IsEmpty())
        return false;
    // The column is inserted through the table, but the copies go just into the rows of the given
    // group. Assign brings the copied column settings along, unlike AssignKeepColumn in PasteRow.
    table.InsertColumn(column);
    for (int r = 0; r < rows.GetRowCount() && r < Count(); ++r) {
        if (TPrintTableObjectCell *cell = rows.GetCell(column, r))
            cell->Assign(*m_cells[size_t(r)]);
    }
    return true;
}

std::vector<TPrintColumnInfo> ColumnSettings(const TPrintTableObjectRows &rows)
{
    std::vector<TPrintColumnInfo> columns;
    // A group without rows gives an empty list, with which ApplyColumnSettings changes nothing.
    if (rows.GetRowCount() == 0)
        return columns;
    for (int c = 0; c < rows.GetColumnCount(); ++c)
        columns.push_back(rows.GetColumnInfo(c));
    return columns;
}

void ApplyColumnSettings(TPrintTableObjectRow &row, const std::vector<TPrintColumnInfo> &columns)
{
    for (int c = 0; c < row.GetCellCount() && c < int(columns.size()); ++c)
        row.SetColumnInfo(c, columns[size_t(c)]);
}

TTableCopyObject &TableCopyObject()
{
    static TTableCopyObject clipboard;
    return clipboard;
}
