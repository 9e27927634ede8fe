#pragma once

// The order of the parts grid's rows: by the columns' sort positions and
// compare kinds, equal texts ordered by K_SEQNR and then K_LFDNR in the
// direction of the deciding column.

#include "partslist/zub_stueck_rows.h"

#include "foundation/containers/zub_sort.h"

class TStueckRowSortObject : public TSortObject
{
public:
    TStueckRowSortObject(TStueckRowList &rows, const TColDescriptions &columns);

    int Count() override { return int(m_rows.size()); }
    int Compare(int first, int second) override;
    void Exchange(int first, int second) override;

    int CompareRows(const TStueckRow &a, const TStueckRow &b);

    // The text a column sorts by: the display text without HTML; for
    // compare kind 5 when that is empty the picture the display text names;
    // when still empty the raw value.
    static QString SortText(const TStueckRow &row, int column, quint8 compareKind);

private:
    TStueckRowList &m_rows;
    const TColDescriptions &m_columns;
    int m_maxPosition = -1;
};

// A header click: the column becomes the first sort key (the columns that
// stood before it move one key back), or, when it already is, its direction
// turns round.
void MoveSortColumnFirst(TColDescriptions &columns, int column);
