#include "catalogue/zub_sql_trace.h"

#include "catalogue/zub_dbs_database.h"
#include "catalogue/zub_sql_model.h"

#include "foundation/text/zub_string_utils.h"

using namespace Qt::StringLiterals;

namespace
{
QList<TSqlTraceRow> &Trace()
{
    static QList<TSqlTraceRow> trace;
    return trace;
}
} // namespace

void TraceSql(const QString &statement, qint64 milliseconds, const QString &result)
{
    QList<TSqlTraceRow> &trace = Trace();
    if (trace.size() >= SqlTraceCapacity)
        trace.removeFirst();
    if (trace.isEmpty() || trace.constLast().Statement != statement)
        trace.append(TSqlTraceRow { statement, QString::number(milliseconds), result });
}

void TraceSqlResult(const QString &statement, qint64 milliseconds, bool hasRows)
{
    TraceSql(statement, milliseconds, BoolToText(hasRows));
}

QString GetLastTracedSql()
{
    const QList<TSqlTraceRow> &trace = Trace();
    return trace.isEmpty() ? QString() : trace.constLast().Statement;
}

QList<TSqlTraceRow> GetSqlTrace()
{
    return Trace();
}

void ClearSqlTrace()
{
    Trace().clear();
}

bool RowMatchesSelect(
    const TZubDbsDataBase &driver, const IZubDataset &dataset, const TSqlSelect &select)
{
    QStringList names;
    const int fieldCount = dataset.FieldCount();
    if (select.SelectsAllFields()) {
        for (int i = 0; i < fieldCount; ++i)
            names.append(select.GetFromTable() + u'.' + dataset.FieldName(i).toUpper());
    } else {
        for (int i = 0; i < fieldCount && i < select.Fields.Count(); ++i) {
            const TSqlField *field = select.Fields.GetField(i);
            names.append(field->Table + u'.' + field->Field);
        }
    }
    QStringList used;
    select.GetValueFields(used);
    QStringList values(names.size());
    for (qsizetype i = names.size() - 1; i >= 0; --i) {
        if (!used.contains(names.at(i), Qt::CaseInsensitive)) {
            names.removeAt(i);
            values.removeAt(i);
        } else {
            values[i] = driver.ReadFieldText(dataset, int(i));
        }
    }
    return select.Where.Matches(names, values);
}
