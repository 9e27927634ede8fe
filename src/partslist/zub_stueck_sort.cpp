#include "partslist/zub_stueck_sort.h"

#include "foundation/text/zub_html_snippets.h"

#include <utility>

TStueckRowSortObject::TStueckRowSortObject(TStueckRowList &rows, const TColDescriptions &columns)
    : m_rows(rows)
    , m_columns(columns)
{
    for (int c = 0; c < columns.Count(); ++c)
        m_maxPosition = std::max(m_maxPosition, columns.GetItem(c)->SortPosition);
}

int TStueckRowSortObject::Compare(int first, int second)
{
    return CompareRows(*m_rows.at(size_t(first)), *m_rows.at(size_t(second)));
}

void TStueckRowSortObject::Exchange(int first, int second)
{
    std::swap(m_rows.at(size_t(first)), m_rows.at(size_t(second)));
}

QString TStueckRowSortObject::SortText(const TStueckRow &row, int column, quint8 compareKind)
{
    const QString display = row.Text(column);
    QString text = HtmlToText(display);
    if (text.isEmpty() && compareKind == 5)
        text = HtmlImageSource(display);
    if (text.isEmpty())
        text = row.Value(column);
    return text;
}

int TStueckRowSortObject::CompareRows(const TStueckRow &a, const TStueckRow &b)
{
    for (int position = 0; position <= m_maxPosition; ++position) {
        for (int c = 0; c < m_columns.Count(); ++c) {
            const TColDescription &column = *m_columns.GetItem(c);
            if (column.SortPosition != position)
                continue;
            int result = CompareTexts(SortText(a, c, column.CompareKind),
                SortText(b, c, column.CompareKind), column.CompareKind);
            if (result == 0) {
                result = CompareTexts(
                    a.Value(PartsColumn::KSeqnr), b.Value(PartsColumn::KSeqnr), SortNatural);
            }
            if (result == 0) {
                result = CompareTexts(
                    a.Value(PartsColumn::KLfdnr), b.Value(PartsColumn::KLfdnr), SortNatural);
            }
            if (result != 0)
                return column.Descending ? -result : result;
        }
    }
    return 0;
}

void MoveSortColumnFirst(TColDescriptions &columns, int column)
{
    if (column < 0 || column >= columns.Count())
        return;
    TColDescription &clicked = *columns.GetItem(column);
    const int old = clicked.SortPosition;
    if (old == 0) {
        clicked.Descending = !clicked.Descending;
        return;
    }
    for (int c = 0; c < columns.Count(); ++c) {
        TColDescription &other = *columns.GetItem(c);
        if (c == column || other.SortPosition < 0)
            continue;
        if (old < 0 || other.SortPosition < old)
            ++other.SortPosition;
    }
    clicked.SortPosition = 0;
}
