#pragma once

// What the row filter editor does with the elements of a filter, without
// its window: new elements go right of the current one, the current one
// moves left or right or goes, a dragged column moves its element, and the
// whole filter goes to and comes from the one filter clipboard of the
// program run.

#include "print/zub_print_layout_row_filter.h"

// A copy of the filter replaces the clipboard's.
void CopyFilterToClipboard(const TPrintPropertyRowFilter &filter);
// The filter takes the clipboard's; false (nothing changed) before the
// first copy.
bool PasteFilterFromClipboard(TPrintPropertyRowFilter &filter);
bool FilterClipboardHasFilter();

// The test line of a filter whose fields hold their test values: operators
// as their text, fields as their value in double quotes, joined without
// separators, then " = " and "1" or "0".
QString FilterTestExpression(const TPrintPropertyRowFilter &filter, bool value);

// The editing of a filter shown one element per column. Current is the
// current column; an empty filter shows one empty column (0).
class TPrintFilterEditor
{
public:
    explicit TPrintFilterEditor(TPrintPropertyRowFilter &filter)
        : m_filter(filter)
    {
    }

    TPrintPropertyRowFilter &Filter() const { return m_filter; }
    // The columns shown: at least one.
    int ColumnCount() const { return std::max(1, m_filter.GetItemCount()); }
    int Current() const { return m_current; }
    // Clamped to the columns shown.
    void SetCurrent(int column);

    // Inserts right of the current element (at most at the end) and makes
    // it current; its index.
    int InsertRight(TPrintRowFilterItem item);
    // Each false (and nothing changed) where the current column has no
    // element to move or delete.
    bool MoveLeft();
    bool MoveRight();
    bool DeleteCurrent();
    // A column dragged from one index to another: the element is exchanged
    // with its neighbour step by step.
    void MoveColumn(int from, int to);
    // The whole filter replaced by the clipboard's; false before any copy.
    bool Paste();

private:
    TPrintPropertyRowFilter &m_filter;
    int m_current = 0;
};
