#pragma once

// The column filters of the parts grid and the search over its rows. Both
// work on the rows the grid holds; the database is not asked again.

#include "partslist/zub_stueck_rows.h"

#include "model/zub_data_dictionary.h"

#include <functional>

// The translated markers of the filter drop-down.
QString FilterNoneText(); // "<Kein>"
QString FilterYesText(); // "<Ja>"
QString FilterNoText(); // "<Nein>"
QString FilterEmptyText(); // "<Leer>"
QString FilterNotEmptyText(); // "<Nicht leer>"

// Enabled and holding a value other than empty or "<Kein>".
bool IsFilterActive(const TColDescription &column);
bool AnyFilterActive(const TColDescriptions &columns);

// The cell against a text filter value: the markers, else a prefix mask
// with "*" and "?", case-insensitive.
bool FilterTextRule(const QString &cell, const QString &value);
// The cell against an enumeration-list filter: every item of the value must
// be among the cell's items.
bool FilterListRule(const QString &cell, const QString &value);

// Whether the row passes every active column filter.
bool RowPassesFilters(const TStueckRow &row, const TColDescriptions &columns);

// The value a choice of the drop-down stores: empty, "<Kein>" and "<Nein>"
// clear the filter, "<Ja>" stores "1", everything else is kept.
QString FilterValueFromChoice(const QString &chosen);

// The values the drop-down of a column offers: over the rows the predicate
// lets through, the raw value for Boolean, enumeration, picture and
// enumeration-list columns, else the display text as trimmed plain text;
// without empty values and duplicates, in natural order.
QStringList ColumnFilterChoices(const TStueckRowList &rows, int column, quint8 dataType,
    const std::function<bool(int row)> &isShown);

// The first row from start on (in list order) that the predicate lets
// through and whose raw values match the texts: text i belongs to
// columns[i]; empty texts match everything; each text is a prefix mask,
// case-insensitive; for enumeration-list columns each item of the text must
// occur in the value. -1 when none.
int FindMatchingRow(const TStueckRowList &rows, const TColDescriptions &descriptions,
    const QList<int> &columns, const QStringList &texts, int start,
    const std::function<bool(int row)> &isShown);

// The object behind one editable row of the search dialog.
class TItemInfo
{
public:
    QString TableName;
    QString SearchText;
    TZubDataBaseField Field;
};
