#pragma once

// Which rows of the parts grid a hotspot or a record list stands for. A
// row's position (the value in the position column) is the key that ties it
// to the hotspots of the drawing; its sheet list (the value in the
// sheet-index column) names the sheets that show it.

#include "partslist/zub_stueck_rows.h"

#include <QHash>
#include <QString>

#include <functional>

class TZubRecord;
class TZubRecords;

// Whether a comma-separated sheet list holds the sheet; an empty list
// belongs to every sheet. Items compare exactly, blanks around them aside.
bool SheetListHolds(const QString &sheets, const QString &sheet);

// Where the rows' positions and sheet lists stand.
struct TStueckPositionColumns {
    int PositionColumn = 0;
    // -1 when there is none.
    int SheetColumn = -1;
    QString CurrentSheet;

    QString Position(const TStueckRow &row) const { return row.Value(PositionColumn); }
    QString Sheets(const TStueckRow &row) const
    {
        return SheetColumn >= 0 ? row.Value(SheetColumn) : QString();
    }
    // The row's sheet list is empty or holds the current sheet.
    bool OnCurrentSheet(const TStueckRow &row) const
    {
        return SheetListHolds(Sheets(row), CurrentSheet);
    }
};

// In row order, every row whose position equals the key (case-sensitive)
// and which, when there is a sheet-index column, belongs to the current
// sheet.
QList<int> RowsForLinkKey(
    const TStueckRowList &rows, const TStueckPositionColumns &columns, const QString &key);
// For every position, the first of the rows RowsForLinkKey finds for it: the
// rows walked once for all the links of a drawing.
QHash<QString, int> FirstRowsByLinkKey(
    const TStueckRowList &rows, const TStueckPositionColumns &columns);

// Whether a row stands for a record: K_MATNR equals the material number
// column and, when the record carries K_MVER, K_MVER the material version
// column; when the record carries a non-empty K_LFDNR, it must equal the
// running number column as well.
bool RowMatchesRecord(const TStueckRow &row, const TZubRecord &record);

// The rows that stand for the records, in row order; with single selection
// only the first row of each record.
QList<int> RowsForRecords(const TStueckRowList &rows, const TZubRecords &records, bool multiSelect);

// The rows an entry picker preselects for the records, in row order: a
// record without running number stands for the rows whose material number
// and version columns equal its K_MATNR and K_VER (only the first of them
// without multi-selection); one with a running number for the row of that
// running number.
QList<int> PreselectedRows(int rowCount, const std::function<const TStueckRow *(int)> &rowAt,
    const TZubRecords &records, bool multiSelect);
