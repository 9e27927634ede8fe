#pragma once

// The order of the parts grid's rows: by the columns' sort positions and
// compare kinds, equal texts ordered by K_SEQNR and then K_LFDNR in the
// direction of the deciding column.

#include "partslist/zub_stueck_rows.h"

#include "foundation/containers/zub_sort.h"

#include <QVarLengthArray>

#include <optional>
#include <vector>

// The rows' sort texts (and their natural keys) are made when a comparison
// first needs them, once a row, and move with their rows: most comparisons
// end at the first key column.
class TStueckRowSortObject : public TSortObject
{
public:
    TStueckRowSortObject(TStueckRowList &rows, const TColDescriptions &columns);

    int Count() override { return int(m_rows.size()); }
    int Compare(int first, int second) override;
    void Exchange(int first, int second) override;

    // The text a column sorts by: the display text without HTML; for
    // compare kind 5 when that is empty the picture the display text names;
    // when still empty the raw value.
    static QString SortText(const TStueckRow &row, int column, quint8 compareKind);

private:
    // A sort column, in the order of the sort positions.
    struct TKeyColumn {
        int Column = 0;
        quint8 CompareKind = 0;
        bool Descending = false;
    };
    // What a row is compared by: per key column its sort text (its natural
    // key for the natural kinds), then the natural keys of K_SEQNR and
    // K_LFDNR; each made when first asked for.
    // (held in place for the usual one or two key columns: a load sorts
    // every row's keys)
    struct TRowKeys {
        QVarLengthArray<std::optional<QString>, 2> Texts;
        QString Seqnr;
        QString Lfdnr;
        bool TieKeysMade = false;
    };
    const QString &KeyText(int row, size_t key);
    TRowKeys &TieKeys(int row);

    TStueckRowList &m_rows;
    std::vector<TKeyColumn> m_keyColumns;
    std::vector<TRowKeys> m_keys;
};

// A header click: the column becomes the first sort key (the columns that
// stood before it move one key back), or, when it already is, its direction
// turns round.
void MoveSortColumnFirst(TColDescriptions &columns, int column);
