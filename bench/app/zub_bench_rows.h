#pragma once

// The floors' way of reading a result: every row into memory as texts, as a
// program that shows them needs them.

#include "database/java/zub_jdbc.h"

#include <QList>
#include <QStringList>

inline QList<QStringList> ReadRows(TJDBCResultSet &rows)
{
    const int columns = rows.FieldCount();
    QList<QStringList> table;
    rows.EnsureStarted();
    while (!rows.IsEof()) {
        QStringList row;
        row.reserve(columns);
        for (int i = 0; i < columns; ++i)
            row.append(rows.GetString(i));
        table.append(row);
        rows.Next();
    }
    return table;
}
