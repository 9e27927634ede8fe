#pragma once

// Test-only: a data dictionary as H2 statements. Each table becomes one
// CREATE TABLE with its primary key (the first unique index), every other
// index one CREATE INDEX, all in one schema. A database that accepts them
// shows that the description holds together: no field twice, every key and
// index field present, sizes that make columns.

#include "model/zub_data_dictionary.h"

#include <QString>
#include <QStringList>

namespace dictionarytest
{

inline QString H2ColumnType(const TZubDataBaseField &field)
{
    const QString size = u'(' + QString::number(field.Size()) + u')';
    switch (field.Type()) {
    case FeldTyp::Memo:
    case FeldTyp::Zusatzgrafik:
    case FeldTyp::Aufzaehlungsliste:
        return QStringLiteral("CLOB");
    case FeldTyp::Blob:
        return QStringLiteral("BLOB");
    case FeldTyp::Integer:
        return QStringLiteral("INTEGER");
    case FeldTyp::Float:
        return QStringLiteral("DOUBLE PRECISION");
    default:
        return (field.IsCaseInsensitive() ? QStringLiteral("VARCHAR_IGNORECASE")
                                          : QStringLiteral("VARCHAR"))
            + size;
    }
}

// The statements, each ended by ";" and a line break.
inline QString CreateTableStatements(
    const TZubDataBaseDescription &description, const QString &schema)
{
    QString sql = QStringLiteral("CREATE SCHEMA ") + schema + QStringLiteral(";\n");
    for (int t = 0; t < description.TableCount(); ++t) {
        const TZubDataBaseTable &table = *description.GetTable(t);
        const QString tableName = schema + u'.' + table.Name;
        QStringList columns;
        for (int f = 0; f < table.FieldCount(); ++f) {
            const TZubDataBaseField &field = *table.GetField(f);
            columns.append(field.Name() + u' ' + H2ColumnType(field));
        }
        const TZubDataBaseIndex *primary = table.GetPrimaryIndex();
        if (primary)
            columns.append(QStringLiteral("PRIMARY KEY (") + primary->Fields.join(u", ") + u')');
        sql += QStringLiteral("CREATE TABLE ") + tableName + QStringLiteral(" (")
            + columns.join(QStringLiteral(", ")) + QStringLiteral(");\n");
        for (int i = 0; i < table.IndexCount(); ++i) {
            const TZubDataBaseIndex *index = table.GetIndex(i);
            if (index == primary)
                continue;
            sql += (index->Unique ? QStringLiteral("CREATE UNIQUE INDEX ")
                                  : QStringLiteral("CREATE INDEX "))
                + schema + u'.' + table.Name + QStringLiteral("_I") + QString::number(i)
                + QStringLiteral(" ON ") + tableName + QStringLiteral(" (")
                + index->Fields.join(QStringLiteral(", ")) + QStringLiteral(");\n");
        }
    }
    return sql;
}

} // namespace dictionarytest
