#pragma once

// The clipboard of the table layout editor: copies of one cell, of a row's
// cells with the row's own settings, or of a column's cells, held between
// tables for the whole process. Pasting a row inserts it above the row
// clicked and keeps every column's width; pasting a column inserts it in
// place of the one clicked, which moves right.

#include <QtGlobal>

#include <memory>
#include <vector>

struct TPrintColumnInfo;
class TPrintTableObject;
class TPrintTableObjectCell;
class TPrintTableObjectRow;
class TPrintTableObjectRows;

// What the clipboard holds.
enum TTableCopyKind : quint8 {
    tckCell = 0,
    tckRow = 1,
    tckColumn = 2,
};

class TTableCopyObject
{
public:
    TTableCopyObject();
    ~TTableCopyObject();
    TTableCopyObject(const TTableCopyObject &) = delete;
    TTableCopyObject &operator=(const TTableCopyObject &) = delete;

    quint8 Kind() const { return m_kind; }
    int Count() const { return int(m_cells.size()); }
    bool IsEmpty() const { return m_cells.empty(); }
    // A copy; none out of range.
    TPrintTableObjectCell *GetItem(int index) const;
    // The settings of a copied row (height, filter, automatic height).
    TPrintTableObjectRow &RowTemplate() const { return *m_rowTemplate; }
    // Empties the list; the kind becomes a cell.
    void Clear();

    void CopyCell(const TPrintTableObjectCell &cell);
    // The row's cells, left to right, and its settings.
    void CopyRow(const TPrintTableObjectRows &rows, int row);
    // The column's cells of the group, top to bottom.
    void CopyColumn(const TPrintTableObjectRows &rows, int column);

    // Each pastes only what its kind holds; whether it pasted.
    // The cell takes the copy's settings but keeps its column settings.
    bool PasteCell(TPrintTableObjectCell &cell) const;
    // A new row above the row, its cells (as far as there are copies) and
    // its settings from the copies; the column settings stay.
    bool PasteRow(TPrintTableObjectRows &rows, int row) const;
    // A new column in place of the column; its cells of the group take all
    // settings of the copies, as far as there are copies.
    bool PasteColumn(TPrintTableObject &table, TPrintTableObjectRows &rows, int column) const;

private:
    void Add(const TPrintTableObjectCell &cell);

    std::vector<std::unique_ptr<TPrintTableObjectCell>> m_cells;
    quint8 m_kind = tckCell;
    std::unique_ptr<TPrintTableObjectRow> m_rowTemplate;
};

// The settings of the group's columns (width and switches), column by column.
std::vector<TPrintColumnInfo> ColumnSettings(const TPrintTableObjectRows &rows);
// A new row takes the columns' settings (as far as both reach).
void ApplyColumnSettings(TPrintTableObjectRow &row, const std::vector<TPrintColumnInfo> &columns);

// The one clipboard of the process.
TTableCopyObject &TableCopyObject();
