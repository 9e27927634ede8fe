/*
 * Stores a table of texts as one pointer per row, where null stands for a row of empty cells. A
 * present row has exactly m_colCount texts between calls, and SetCell creates an absent row only
 * for a non-empty text. Single cells are reached through the index checks, while whole-row
 * operations move pointers or copy lists directly. Sorting hands the table to a sort object, which
 * reads keys through GetCell and exchanges rows through SwapRows.
 */
#include "foundation/containers/zub_2d_string_array.h"

#include "foundation/core/zub_exception.h"
#include "foundation/text/zub_string_list.h"
#include "foundation/text/zub_string_utils.h"

#include <algorithm>

// TCustom2DStringArray

void TCustom2DStringArray::CheckCol(int column) const
{
    // In a table without columns no index passes, and the message then gives the range 0 to -1.
    if (column < 0 || column >= m_colCount)
        throw QKException(QStringLiteral("T2DStringArray, Indexfehler Col: Wert %1 liegt nicht "
                                         "zwischen 0 und %2")
                              .arg(column)
                              .arg(m_colCount - 1));
}

void TCustom2DStringArray::CheckRow(int row) const
{
    if (row < 0 || row >= RowCount())
        throw QKException(QStringLiteral("T2DStringArray, Indexfehler Row: Wert %1 liegt nicht "
                                         "zwischen 0 und %2")
                              .arg(row)
                              .arg(RowCount() - 1));
}

void TCustom2DStringArray::SetColCount(int n)
{
    n = std::max(0, n);
    if (n == m_colCount)
        return;
    // GetCell checks an index against m_colCount alone, so each present list must be brought to
    // the new length here.
    for (auto &row : m_rows) {
        if (row)
            row->resize(n);
    }
    m_colCount = n;
}

void TCustom2DStringArray::SetRowCount(int n)
{
    // A negative n counts as 0. Added entries are null pointers, so new rows take no cell storage.
    m_rows.resize(size_t(std::max(0, n)));
}

QString TCustom2DStringArray::GetCell(int column, int row) const
{
    CheckCol(column);
    CheckRow(row);
    const auto &cells = m_rows[size_t(row)];
    return cells ? cells->at(column) : QString();
}

void TCustom2DStringArray::SetCell(int column, int row, const QString &text)
{
    CheckCol(column);
    CheckRow(row);
    auto &cells = m_rows[size_t(row)];
    if (!cells) {
        // An empty text in an absent row changes nothing, so no list is made. The reverse does not
        // happen: a present row stays present even when its last text is emptied.
        if (text.isEmpty())
            return;
        cells = std::make_unique<QStringList>();
        cells->resize(m_colCount);
    }
    (*cells)[column] = text;
}

void TCustom2DStringArray::Assign(const TCustom2DStringArray *other)
{
    if (other == this)
        return;
    if (!other) {
        SetRowCount(0);
        SetColCount(0);
        return;
    }
    // The old rows go first, so that SetColCount does not resize lists that are about to be
    // dropped.
    SetRowCount(0);
    SetColCount(other->m_colCount);
    SetRowCount(other->RowCount());
    for (int r = 0; r < RowCount(); ++r) {
        if (const auto &cells = other->m_rows[size_t(r)])
            m_rows[size_t(r)] = std::make_unique<QStringList>(*cells);
    }
}

QStringList TCustom2DStringArray::GetRow(int row) const
{
    CheckRow(row);
    const auto &cells = m_rows[size_t(row)];
    if (cells)
        return *cells;
    QStringList empty;
    empty.resize(m_colCount);
    return empty;
}

QString TCustom2DStringArray::GetRowText(
    int row, const QString &separator, bool trailingSeparator) const
{
    return JoinStrings(GetRow(row), separator, trailingSeparator);
}

void TCustom2DStringArray::SetColumn(int column, const QStringList &list)
{
    if (column + 1 > m_colCount)
        SetColCount(column + 1);
    // Rows beyond the end of the list are dropped together with their cells in the other columns.
    SetRowCount(int(list.size()));
    for (int r = 0; r < RowCount(); ++r)
        SetCell(column, r, list.at(r));
}

void TCustom2DStringArray::Sort(
    const QList<int> &keyColumns, const QList<quint8> &compareTypes, const QList<bool> &descending)
{
    T2DStringArraySortObject sorter(*this, keyColumns, compareTypes, descending);
    sorter.Sort();
}

void TCustom2DStringArray::AddRow(const QStringList &values)
{
    if (values.size() > m_colCount)
        SetColCount(int(values.size()));
    const int row = RowCount();
    SetRowCount(RowCount() + 1);
    for (int c = 0; c < int(values.size()); ++c)
        SetCell(c, row, values.at(c));
}

void TCustom2DStringArray::AppendRows(const TCustom2DStringArray &other)
{
    // Appending the table to itself needs a copy. With 2 rows, RowCount would already be 4 when
    // the loop reads it, and r = 2 and 3 would write to places 4 and 5, past the end.
    if (&other == this) {
        TCustom2DStringArray copy;
        copy.Assign(this);
        AppendRows(copy);
        return;
    }
    SetColCount(std::max(m_colCount, other.m_colCount));
    const int first = RowCount();
    SetRowCount(RowCount() + other.RowCount());
    for (int r = 0; r < other.RowCount(); ++r) {
        const auto &cells = other.m_rows[size_t(r)];
        if (!cells)
            continue;
        auto copy = std::make_unique<QStringList>(*cells);
        // The other table may be narrower, so its lists are widened to keep the length rule.
        copy->resize(m_colCount);
        m_rows[size_t(first + r)] = std::move(copy);
    }
}

int TCustom2DStringArray::FindRow(const QStringList &values) const
{
    const int n = std::min(m_colCount, int(values.size()));
    const bool allEmpty = AllEmpty(values);
    for (int r = 0; r < RowCount(); ++r) {
        const auto &cells = m_rows[size_t(r)];
        if (!cells) {
            if (allEmpty)
                return r;
            continue;
        }
        bool match = true;
        for (int c = 0; c < n && match; ++c)
            match = cells->at(c) == values.at(c);
        if (match)
            return r;
    }
    return -1;
}

void TCustom2DStringArray::Clear()
{
    SetRowCount(0);
}

void TCustom2DStringArray::DeleteRow(int row)
{
    if (row < 0 || row >= RowCount())
        return;
    m_rows.erase(m_rows.begin() + row);
}

void TCustom2DStringArray::SwapRows(int first, int second)
{
    // Exchanges two pointers without copying texts. Neither index is checked, so callers must pass
    // existing rows.
    std::swap(m_rows[size_t(first)], m_rows[size_t(second)]);
}

// T2DStringArray

void T2DStringArray::SplitCellsIntoRows(const QString &separator)
{
    // The result is built in a separate table, since one row can turn into several while the old
    // ones are still being read. With ";" the row ("a;b", "c") gives the rows ("a", "c") and ("b",
    // "").
    T2DStringArray result;
    result.SetColCount(ColCount());
    for (int r = 0; r < RowCount(); ++r) {
        std::vector<QStringList> parts(static_cast<size_t>(ColCount()));
        // Starting at 1 keeps a row even when its cells yield no parts.
        int height = 1;
        for (int c = 0; c < ColCount(); ++c) {
            SplitString(parts[size_t(c)], GetCell(c, r), separator);
            height = std::max(height, int(parts[size_t(c)].size()));
        }
        const int first = result.RowCount();
        result.SetRowCount(first + height);
        for (int c = 0; c < ColCount(); ++c) {
            const QStringList &column = parts[size_t(c)];
            for (int i = 0; i < int(column.size()); ++i)
                result.SetCell(c, first + i, column.at(i));
        }
    }
    Assign(&result);
}

void T2DStringArray::PadColumns()
{
    PadRowsFrom(0);
}

void T2DStringArray::PadColumnsBelowHeader()
{
    PadRowsFrom(1);
}

void T2DStringArray::PadRowsFrom(int firstRow)
{
    for (int c = 0; c < ColCount(); ++c) {
        // The width needs a full pass before the first cell is padded. Texts of 2 and 5 characters
        // give width 5, and the first gets 3 blanks. An absent row gains a list once a column's
        // width is above 0.
        qsizetype width = 0;
        for (int r = firstRow; r < RowCount(); ++r)
            width = std::max(width, GetCell(c, r).size());
        for (int r = firstRow; r < RowCount(); ++r) {
            const QString cell = GetCell(c, r);
            if (cell.size() < width)
                SetCell(c, r, cell.leftJustified(width, QLatin1Char(' ')));
        }
    }
}

// T2DStringArraySortObject

T2DStringArraySortObject::T2DStringArraySortObject(TCustom2DStringArray &table,
    const QList<int> &keyColumns, const QList<quint8> &compareTypes, const QList<bool> &descending)
    : m_table(table)
{
    m_keys.reserve(size_t(keyColumns.size()));
    // Key columns {2, 0} with descending {true} sort by column 2 descending, then by column 0
    // ascending. Surplus entries in the other two lists are ignored.
    for (qsizetype i = 0; i < keyColumns.size(); ++i) {
        m_keys.push_back(
            { keyColumns.at(i), i < compareTypes.size() ? compareTypes.at(i) : quint8(0),
                i < descending.size() && descending.at(i) });
    }
}

void T2DStringArraySortObject::Exchange(int first, int second)
{
    m_table.SwapRows(first, second);
}

int T2DStringArraySortObject::Compare(int first, int second)
{
    for (const Key &key : m_keys) {
        // Passing over such a key here keeps GetCell from raising in the middle of a sort.
        if (key.column < 0 || key.column >= m_table.ColCount())
            continue;
        const int r = CompareTexts(m_table.GetCell(key.column, first),
            m_table.GetCell(key.column, second), key.compareType);
        if (r != 0)
            return key.descending ? -r : r;
    }
    return 0;
}

int T2DStringArraySortObject::Count()
{
    return m_table.RowCount();
}
