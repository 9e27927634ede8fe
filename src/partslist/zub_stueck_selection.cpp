/*
 * Finds the grid rows that belong to a hotspot key or to a list of records. The hotspot searches
 * compare a row's position with the key and drop rows of other sheets, while the record searches
 * compare material, version and running number. The results are indexes into the rows as they
 * stand, so they no longer fit once the rows are sorted again.
 */
#include "partslist/zub_stueck_selection.h"

#include "model/zub_record.h"

using namespace Qt::StringLiterals;

bool SheetListHolds(const QString &sheets, const QString &sheet)
{
    if (sheets.trimmed().isEmpty())
        return true;
    // Whole items are compared, so the list "1, 12" holds sheet "12" but not sheet "2".
    const QStringList items = sheets.split(u',');
    for (const QString &item : items) {
        if (item.trimmed() == sheet.trimmed())
            return true;
    }
    return false;
}

QList<int> RowsForLinkKey(
    const TStueckRowList &rows, const TStueckPositionColumns &columns, const QString &key)
{
    QList<int> found;
    for (int r = 0; r < int(rows.size()); ++r) {
        const TStueckRow &row = *rows.at(size_t(r));
        if (columns.Position(row) != key)
            continue;
        if (columns.SheetColumn >= 0 && !columns.OnCurrentSheet(row))
            continue;
        found.append(r);
    }
    return found;
}

QHash<QString, int> FirstRowsByLinkKey(
    const TStueckRowList &rows, const TStueckPositionColumns &columns)
{
    QHash<QString, int> first;
    first.reserve(qsizetype(rows.size()));
    for (int r = 0; r < int(rows.size()); ++r) {
        const TStueckRow &row = *rows.at(size_t(r));
        if (columns.SheetColumn >= 0 && !columns.OnCurrentSheet(row))
            continue;
        const QString key = columns.Position(row);
        // A later row with the same position must not replace the first, or the result would
        // differ from the first hit of RowsForLinkKey.
        if (!first.contains(key))
            first.insert(key, r);
    }
    return first;
}

bool RowMatchesRecord(const TStueckRow &row, const TZubRecord &record)
{
    if (row.Value(PartsColumn::KMatnr) != record.ValueOrEmpty(u"K_MATNR"_s))
        return false;
    // A record without this field accepts any version, so its absence must be told apart from an
    // empty value.
    if (record.HasField(u"K_MVER"_s)
        && row.Value(PartsColumn::KMver) != record.ValueOrEmpty(u"K_MVER"_s))
        return false;
    const QString lfdnr = record.ValueOrEmpty(u"K_LFDNR"_s);
    return lfdnr.isEmpty() || row.Value(PartsColumn::KLfdnr) == lfdnr;
}

QList<int> RowsForRecords(const TStueckRowList &rows, const TZubRecords &records, bool multiSelect)
{
    QList<int> found;
    for (int i = 0; i < records.Count(); ++i) {
        const TZubRecord *record = records.GetRecord(i);
        if (!record)
            continue;
        for (int r = 0; r < int(rows.size()); ++r) {
            if (!RowMatchesRecord(*rows.at(size_t(r)), *record))
                continue;
            if (!found.contains(r))
                found.append(r);
            // The search ends at the record's first match even when an earlier record already
            // found that row; several records can still yield several rows.
            if (!multiSelect)
                break;
        }
    }
    // Hits arrive in record order, so rows found as 5 and then 2 leave as 2, 5.
    std::sort(found.begin(), found.end());
    return found;
}

QList<int> PreselectedRows(int rowCount, const std::function<const TStueckRow *(int)> &rowAt,
    const TZubRecords &records, bool multiSelect)
{
    QList<int> found;
    for (int i = 0; i < records.Count(); ++i) {
        const TZubRecord &record = *records.GetRecord(i);
        const QString lfdnr = record.ValueOrEmpty(u"K_LFDNR"_s);
        const QString material = record.ValueOrEmpty(u"K_MATNR"_s);
        const QString version = record.ValueOrEmpty(u"K_VER"_s);
        for (int r = 0; r < rowCount; ++r) {
            const TStueckRow *row = rowAt(r);
            if (!row)
                continue;
            // With a running number, material and version are not looked at.
            const bool match = lfdnr.isEmpty()
                ? row->Value(PartsColumn::KMatnr) == material
                    && row->Value(PartsColumn::KMver) == version
                : row->Value(PartsColumn::KLfdnr) == lfdnr;
            if (!match)
                continue;
            if (!found.contains(r))
                found.append(r);
            // A running number ends the search at its first row even with multi-selection.
            if (!multiSelect || !lfdnr.isEmpty())
                break;
        }
    }
    std::sort(found.begin(), found.end());
    return found;
}
