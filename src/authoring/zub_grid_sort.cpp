/*
 * Makes sort keys for grid rows, orders rows by them and writes cells as clipboard text. Make
 * builds the keys before the sort; both comparisons then use the keys alone.
 */
#include "authoring/zub_grid_sort.h"

#include "foundation/containers/zub_sort.h"
#include "foundation/text/zub_string_utils.h"

#include <cmath>

using namespace Qt::StringLiterals;

TGridSortKey TGridSortKey::Make(const QString &value, bool numeric, bool limitRow)
{
    TGridSortKey key;
    key.LimitRow = limitRow;
    // A limit row needs no value, since the flag alone decides its place.
    if (limitRow)
        return key;
    double number = 0;
    // NaN would break the strict order, so it is treated as text, like infinity.
    if (numeric && TryStrToFloatDot(value.trimmed(), number) && std::isfinite(number)) {
        key.IsNumber = true;
        key.Number = number;
    }
    key.Natural = MakeNaturalSortKey(value).toCaseFolded();
    return key;
}

namespace
{

// -1, 0 or 1 for two rows that are no limit rows.
int CompareValues(const TGridSortKey &a, const TGridSortKey &b)
{
    // Numbers lead here; the descending order swaps the arguments, so texts lead there.
    if (a.IsNumber != b.IsNumber)
        return a.IsNumber ? -1 : 1;
    if (a.IsNumber) {
        if (a.Number != b.Number)
            return a.Number < b.Number ? -1 : 1;
        return 0;
    }
    const int byText = a.Natural.compare(b.Natural);
    return byText < 0 ? -1 : (byText > 0 ? 1 : 0);
}

} // namespace

bool GridSortLess(const TGridSortKey &a, const TGridSortKey &b)
{
    if (a.LimitRow || b.LimitRow)
        return !a.LimitRow && b.LimitRow;
    return CompareValues(a, b) < 0;
}

bool GridSortLessDescending(const TGridSortKey &a, const TGridSortKey &b)
{
    // Tested apart from the swap below, which would otherwise turn the limit row to the front.
    if (a.LimitRow || b.LimitRow)
        return !a.LimitRow && b.LimitRow;
    return CompareValues(b, a) < 0;
}

QString CopyCellText(const QString &value)
{
    const bool quote = value.contains(u'\t') || value.contains(u'\n') || value.contains(u'\r')
        || value.startsWith(u'"');
    if (!quote)
        return value;
    // Inner quotes are doubled before the outer ones are added: "x becomes """x".
    QString quoted = value;
    quoted.replace(u"\""_s, u"\"\""_s);
    return u'"' + quoted + u'"';
}

QString CopyLinesText(const QList<QStringList> &rows)
{
    QString text;
    for (const QStringList &row : rows) {
        QStringList cells;
        cells.reserve(row.size());
        for (const QString &value : row)
            cells.append(CopyCellText(value));
        text += cells.join(u'\t') + u'\n';
    }
    return text;
}
