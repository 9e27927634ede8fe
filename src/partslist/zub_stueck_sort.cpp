/*
 * Orders the grid's rows in place for a sort routine that works through Compare and Exchange. The
 * constructor turns the columns' sort positions into a list of key columns, and Compare then makes
 * each row's sort texts on demand and keeps them in m_keys. That list runs parallel to the rows,
 * so while the object is in use rows may change places only through Exchange, and none may be
 * added or removed.
 */
#include "partslist/zub_stueck_sort.h"

#include "foundation/text/zub_html_snippets.h"
#include "foundation/text/zub_wide_strings.h"

#include <utility>

namespace
{

bool IsNaturalKind(quint8 compareKind)
{
    return compareKind >= 2 && compareKind <= 5;
}

} // namespace

TStueckRowSortObject::TStueckRowSortObject(TStueckRowList &rows, const TColDescriptions &columns)
    : m_rows(rows)
{
    int maxPosition = -1;
    for (int c = 0; c < columns.Count(); ++c)
        maxPosition = std::max(maxPosition, columns.GetItem(c)->SortPosition);
    // Columns enter by rising sort position: positions 1, -1, 0 give the key columns 2 and then 0.
    // A negative position keeps a column out, and columns sharing a position stay in column order.
    for (int position = 0; position <= maxPosition; ++position) {
        for (int c = 0; c < columns.Count(); ++c) {
            const TColDescription &column = *columns.GetItem(c);
            if (column.SortPosition == position)
                m_keyColumns.push_back({ c, column.CompareKind, column.Descending });
        }
    }
    // Without key columns m_keys stays empty, which Compare and Exchange both allow for.
    if (m_keyColumns.empty())
        return;
    m_keys.resize(m_rows.size());
    for (TRowKeys &keys : m_keys)
        keys.Texts.resize(qsizetype(m_keyColumns.size()));
}

const QString &TStueckRowSortObject::KeyText(int row, size_t key)
{
    // The optional tells a text not made yet from one that is empty, so an empty text is not
    // worked out again at each comparison.
    std::optional<QString> &text = m_keys.at(size_t(row)).Texts[qsizetype(key)];
    if (!text) {
        const TKeyColumn &column = m_keyColumns[key];
        const QString sortText
            = SortText(*m_rows.at(size_t(row)), column.Column, column.CompareKind);
        text = IsNaturalKind(column.CompareKind) ? MakeNaturalSortKey(sortText) : sortText;
    }
    return *text;
}

TStueckRowSortObject::TRowKeys &TStueckRowSortObject::TieKeys(int row)
{
    TRowKeys &keys = m_keys.at(size_t(row));
    // Both tie keys are made together, under one flag, because an empty key is a valid result.
    if (!keys.TieKeysMade) {
        const TStueckRow &item = *m_rows.at(size_t(row));
        keys.Seqnr = MakeNaturalSortKey(item.Value(PartsColumn::KSeqnr));
        keys.Lfdnr = MakeNaturalSortKey(item.Value(PartsColumn::KLfdnr));
        keys.TieKeysMade = true;
    }
    return keys;
}

int TStueckRowSortObject::Compare(int first, int second)
{
    if (m_keyColumns.empty())
        return 0;
    const auto sign = [](int result) { return result < 0 ? -1 : (result > 0 ? 1 : 0); };
    for (size_t k = 0; k < m_keyColumns.size(); ++k) {
        const TKeyColumn &column = m_keyColumns[k];
        // natural keys compare as CompareTexts compares them
        const QString &a = KeyText(first, k);
        const QString &b = KeyText(second, k);
        int result = IsNaturalKind(column.CompareKind) ? sign(WideCompareText(a, b))
                                                       : CompareTexts(a, b, column.CompareKind);
        // The tie keys are asked within the first key column already, so a further sort column
        // decides only between rows that also agree in K_SEQNR and K_LFDNR.
        if (result == 0) {
            const TRowKeys &tieA = TieKeys(first);
            const TRowKeys &tieB = TieKeys(second);
            result = sign(WideCompareText(tieA.Seqnr, tieB.Seqnr));
            if (result == 0)
                result = sign(WideCompareText(tieA.Lfdnr, tieB.Lfdnr));
        }
        // The tie result is reversed too, so a descending column also lists equal texts from the
        // highest K_SEQNR down.
        if (result != 0)
            return column.Descending ? -result : result;
    }
    return 0;
}

void TStueckRowSortObject::Exchange(int first, int second)
{
    std::swap(m_rows.at(size_t(first)), m_rows.at(size_t(second)));
    // The keys must move with their row, or later comparisons would use another row's texts.
    if (!m_keys.empty())
        std::swap(m_keys.at(size_t(first)), m_keys.at(size_t(second)));
}

QString TStueckRowSortObject::SortText(const TStueckRow &row, int column, quint8 compareKind)
{
    const QString display = row.Text(column);
    // a text without markup, references or no-break spaces is its own text
    const bool plain = !display.contains(u'<') && !display.contains(u'&')
        && !display.contains(QChar(0x00A0));
    QString text = plain ? display : HtmlToText(display);
    if (text.isEmpty() && compareKind == 5)
        text = HtmlImageSource(display);
    if (text.isEmpty())
        text = row.Value(column);
    return text;
}

void MoveSortColumnFirst(TColDescriptions &columns, int column)
{
    if (column < 0 || column >= columns.Count())
        return;
    TColDescription &clicked = *columns.GetItem(column);
    const int old = clicked.SortPosition;
    // A click on the leading column only turns its direction; no position changes.
    if (old == 0) {
        clicked.Descending = !clicked.Descending;
        return;
    }
    for (int c = 0; c < columns.Count(); ++c) {
        TColDescription &other = *columns.GetItem(c);
        if (c == column || other.SortPosition < 0)
            continue;
        // Only the columns that stood before the clicked one move back, which leaves no gap: with
        // A 0, B 1, C 2, a click on C gives C 0, A 1, B 2. A column that was not sorted before
        // pushes all the sorted ones back.
        if (old < 0 || other.SortPosition < old)
            ++other.SortPosition;
    }
    clicked.SortPosition = 0;
}
