#pragma once

// The program's table of wide texts, by column and row. A row whose cells are
// all empty may be absent and then takes no storage. Bad column or row indices
// raise QKException with a German message naming the index and the bounds.

#include "foundation/containers/zub_sort.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class TCustom2DStringArray
{
public:
    TCustom2DStringArray() = default;
    virtual ~TCustom2DStringArray() = default;
    TCustom2DStringArray(const TCustom2DStringArray &) = delete;
    TCustom2DStringArray &operator=(const TCustom2DStringArray &) = delete;

    int ColCount() const { return m_colCount; }
    int RowCount() const { return int(m_rows.size()); }
    // Every present row is padded with empty texts or cut to n texts.
    void SetColCount(int n);
    // Rows beyond n are dropped; new rows are empty.
    void SetRowCount(int n);

    // Both check the column first, then the row.
    QString GetCell(int column, int row) const;
    void SetCell(int column, int row, const QString &text);

    // Nothing clears the table; else copies its size and every cell.
    void Assign(const TCustom2DStringArray *other);

    // The row's ColCount cells.
    QStringList GetRow(int row) const;
    // The row's cells joined with the separator; with trailingSeparator (and
    // at least one column) one more separator at the end.
    QString GetRowText(int row, const QString &separator, bool trailingSeparator = false) const;
    // ColCount becomes at least column + 1, RowCount the list's count, and
    // cell (column, i) item i.
    void SetColumn(int column, const QStringList &list);

    // Sorts the rows by the key columns in priority order; a key column
    // outside the table is skipped. compareTypes and descending are indexed by
    // key position; missing entries mean type 0 and ascending.
    virtual void Sort(const QList<int> &keyColumns, const QList<quint8> &compareTypes = {},
        const QList<bool> &descending = {});
    // Appends a row holding the values in its first cells; ColCount grows to
    // the number of values when that is larger.
    virtual void AddRow(const QStringList &values);
    // ColCount becomes the larger of both; every row of the other is
    // appended.
    virtual void AppendRows(const TCustom2DStringArray &other);
    // The first row whose first min(ColCount, values) cells equal the values
    // exactly; an empty row matches when every value is empty. -1 when none.
    virtual int FindRow(const QStringList &values) const;
    // RowCount becomes 0; the columns stay.
    virtual void Clear();
    // Later rows move up one place; an index outside the table does nothing.
    virtual void DeleteRow(int row);

protected:
    void CheckCol(int column) const;
    void CheckRow(int row) const;
    void SwapRows(int first, int second);

private:
    friend class T2DStringArraySortObject;

    // One entry per row; nullptr for a row whose cells are all empty.
    std::vector<std::unique_ptr<QStringList>> m_rows;
    int m_colCount = 0;
};

class T2DStringArray : public TCustom2DStringArray
{
public:
    // Every row is replaced by as many rows as its cell with the most parts
    // has parts (at least one): each cell is split at the separator and its
    // parts go down its column; the other cells of those rows stay empty.
    void SplitCellsIntoRows(const QString &separator);
    // Every cell gets trailing blanks up to the longest text of its column.
    void PadColumns();
    // The same for rows 1 and below, measured there; row 0 stays as it is.
    void PadColumnsBelowHeader();

private:
    void PadRowsFrom(int firstRow);
};

// The sort object behind TCustom2DStringArray::Sort.
class T2DStringArraySortObject : public TSortObject
{
public:
    T2DStringArraySortObject(TCustom2DStringArray &table, const QList<int> &keyColumns,
        const QList<quint8> &compareTypes, const QList<bool> &descending);

    void Exchange(int first, int second) override;
    int Compare(int first, int second) override;
    int Count() override;

private:
    struct Key {
        int column;
        quint8 compareType;
        bool descending;
    };

    TCustom2DStringArray &m_table;
    std::vector<Key> m_keys;
};
