/*
 * Decides which rows the column filters let through, which values a filter drop-down offers and
 * which row a search finds next. A choice becomes a stored filter value through
 * FilterValueFromChoice, and RowPassesFilters later hands that value to the text or list rule
 * according to the column's data type. Marker texts are recognised by comparing them with their
 * current translation, so a stored marker must be in the same language as the one in use. No
 * function here changes a row or a column description.
 */
#include "partslist/zub_stueck_filters.h"

#include "model/zub_field_types.h"
#include "catalogue/zub_stored_forms.h"
#include "foundation/containers/zub_sort.h"
#include "foundation/text/zub_html_snippets.h"
#include "foundation/text/zub_string_utils.h"
#include "ui/zub_translate.h"

#include <QSet>

#include <algorithm>

using namespace Qt::StringLiterals;

QString FilterNoneText()
{
    return TranslateW(u"!!<Kein>"_s);
}

QString FilterYesText()
{
    return TranslateW(u"!!<Ja>"_s);
}

QString FilterNoText()
{
    return TranslateW(u"!!<Nein>"_s);
}

QString FilterEmptyText()
{
    return TranslateW(u"!!<Leer>"_s);
}

QString FilterNotEmptyText()
{
    return TranslateW(u"!!<Nicht leer>"_s);
}

bool IsFilterActive(const TColDescription &column)
{
    return column.FilterEnabled && !column.FilterValue.isEmpty()
        && column.FilterValue != FilterNoneText();
}

bool AnyFilterActive(const TColDescriptions &columns)
{
    // Column 0 takes no part in filtering. RowPassesFilters starts at 1 too, and the two bounds
    // must stay equal because it relies on this answer to skip its own loop.
    for (int c = 1; c < columns.Count(); ++c) {
        if (IsFilterActive(*columns.GetItem(c)))
            return true;
    }
    return false;
}

bool FilterTextRule(const QString &cell, const QString &value)
{
    // "<Nein>" lets every cell pass, just as no filter does; it does not select the cells without
    // "1".
    if (value.isEmpty() || value == FilterNoneText() || value == FilterNoText())
        return true;
    const QString trimmed = cell.trimmed();
    if (value == FilterYesText() && trimmed == u"1"_s)
        return true;
    if (value == FilterEmptyText() && trimmed.isEmpty())
        return true;
    if (value == FilterNotEmptyText() && !trimmed.isEmpty())
        return true;
    // Also reached by a marker whose own test failed, which is then compared as ordinary text:
    // "<Ja>" against a cell "0" finds no match and the row drops out.
    return MatchesMask(trimmed, value.trimmed(), mcIgnoreCase, false);
}

namespace
{

QStringList SoeItems(const QString &text)
{
    QStringList items;
    SplitSoeText(&items, text.trimmed(), false, false);
    return items;
}

} // namespace

bool FilterListRule(const QString &cell, const QString &value)
{
    if (value.isEmpty() || value == FilterNoneText())
        return true;
    const QString trimmed = cell.trimmed();
    if (value == FilterEmptyText() && trimmed.isEmpty())
        return true;
    if (value == FilterNotEmptyText() && !trimmed.isEmpty())
        return true;
    // Order and extra items do not matter: a cell with items A, B and C passes a filter of C and
    // A, but not one of A and D. A value that yields no items passes every cell.
    const QStringList cellItems = SoeItems(trimmed);
    const QStringList valueItems = SoeItems(value);
    for (const QString &item : valueItems) {
        if (!cellItems.contains(item))
            return false;
    }
    return true;
}

bool RowPassesFilters(const TStueckRow &row, const TColDescriptions &columns)
{
    if (!AnyFilterActive(columns))
        return true;
    for (int c = 1; c < columns.Count(); ++c) {
        const TColDescription &column = *columns.GetItem(c);
        // "<Kein>" gets past this check, but both rules accept it for any cell. Filters combine
        // with AND, so the first failing column settles the row.
        if (!column.FilterEnabled || column.FilterValue.isEmpty())
            continue;
        bool passes = true;
        switch (column.DataType) {
        case FeldTyp::Boolean:
        case FeldTyp::Aufzaehlung:
            passes = FilterTextRule(row.Value(c), column.FilterValue);
            break;
        case FeldTyp::Aufzaehlungsliste:
            passes = FilterListRule(row.Value(c), column.FilterValue);
            break;
        default:
            // Other types are compared by their display text with the HTML removed, so that markup
            // cannot match or block a mask.
            passes = FilterTextRule(HtmlToText(row.Text(c)), column.FilterValue);
            break;
        }
        if (!passes)
            return false;
    }
    return true;
}

QString FilterValueFromChoice(const QString &chosen)
{
    if (chosen.isEmpty() || chosen == FilterNoneText() || chosen == FilterNoText())
        return QString();
    // The raw "1" is stored instead of the marker, so this filter does not depend on the interface
    // language.
    if (chosen == FilterYesText())
        return u"1"_s;
    return chosen;
}

QStringList ColumnFilterChoices(const TStueckRowList &rows, int column, quint8 dataType,
    const std::function<bool(int row)> &isShown)
{
    // These types are filtered or listed by stored value; the rest offer what the grid displays.
    const bool raw = dataType == FeldTyp::Boolean || dataType == FeldTyp::Aufzaehlung
        || dataType == FeldTyp::Zusatzgrafik || dataType == FeldTyp::Aufzaehlungsliste;
    QStringList values;
    QSet<QString> seen;
    for (int r = 0; r < int(rows.size()); ++r) {
        if (isShown && !isShown(r))
            continue;
        const TStueckRow &row = *rows.at(size_t(r));
        const QString value = raw ? row.Value(column) : HtmlToText(row.Text(column)).trimmed();
        // Duplicates are judged with case, so "Abc" and "ABC" are both offered. The set only
        // speeds up this test, while the list keeps the row order for the sort.
        if (value.isEmpty() || seen.contains(value))
            continue;
        seen.insert(value);
        values.append(value);
    }
    QList<std::pair<QString, QString>> keyed;
    keyed.reserve(values.size());
    for (const QString &value : std::as_const(values))
        keyed.append({ MakeNaturalSortKey(value).toUpper(), value });
    // Keys are built once per value instead of in each comparison. They ignore case, and the
    // stable sort leaves values with equal keys in the order their rows came.
    std::stable_sort(
        keyed.begin(), keyed.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    values.clear();
    for (const auto &pair : std::as_const(keyed))
        values.append(pair.second);
    return values;
}

int FindMatchingRow(const TStueckRowList &rows, const TColDescriptions &descriptions,
    const QList<int> &columns, const QStringList &texts, int start,
    const std::function<bool(int row)> &isShown)
{
    QStringList upper;
    for (const QString &text : texts)
        upper.append(text.toUpper());
    // Surplus columns or texts without a partner are ignored. If no text is left to test, the
    // first shown row from start is the result.
    const int used = int(std::min(columns.size(), upper.size()));
    for (int r = std::max(start, 0); r < int(rows.size()); ++r) {
        if (isShown && !isShown(r))
            continue;
        const TStueckRow &row = *rows.at(size_t(r));
        bool matches = true;
        for (int i = 0; i < used && matches; ++i) {
            const QString &text = upper.at(i);
            if (text.isEmpty())
                continue;
            const int column = columns.at(i);
            const QString value = row.Value(column);
            const bool isList = column >= 0 && column < descriptions.Count()
                && descriptions.GetItem(column)->DataType == FeldTyp::Aufzaehlungsliste;
            if (isList) {
                const QStringList items = SoeItems(text);
                // A text that is not empty but splits into no items matches no row, unlike an
                // empty text, which is skipped above.
                if (items.isEmpty())
                    matches = false;
                for (const QString &item : items) {
                    // The leading "*" lets the item occur anywhere in the stored list, not just at
                    // its beginning.
                    if (!MatchesMask(value, u'*' + item, mcIgnoreCase, false))
                        matches = false;
                }
            } else {
                matches = MatchesMask(value, text, mcIgnoreCase, false);
            }
        }
        if (matches)
            return r;
    }
    return -1;
}
