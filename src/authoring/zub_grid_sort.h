#pragma once

// The order of record grid rows by one column, and the text the grid copies
// to the clipboard.
//
// Rows are compared through sort keys made once per sort, so the comparison
// is a strict weak order whatever the values: price columns put numbers
// (with "." or "," as decimal separator) before other texts and compare them
// by value; everything else, and the texts of price columns that are no
// numbers, compare by natural sort keys (digit runs by value), ignoring
// letter case. The limit row always sorts last.

#include <QString>
#include <QStringList>

// What a row offers to the sort of a column.
class TGridSortKey
{
public:
    // The key of a raw value; numeric keys only for price columns.
    static TGridSortKey Make(const QString &value, bool numeric, bool limitRow = false);

    bool LimitRow = false;
    bool IsNumber = false;
    double Number = 0;
    QString Natural;
};

// Ascending order of the keys: true when a sorts before b.
bool GridSortLess(const TGridSortKey &a, const TGridSortKey &b);
// The same for a descending column; the limit row stays last.
bool GridSortLessDescending(const TGridSortKey &a, const TGridSortKey &b);

// A value as a cell of copied text: quoted (inner quotes doubled) when it
// holds a tab, a line break or starts with a quote, so that pasting it back
// fills the same cells.
QString CopyCellText(const QString &value);
// Rows of cells joined by tabs, one line each.
QString CopyLinesText(const QList<QStringList> &rows);
