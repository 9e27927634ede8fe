#include "catalogue/zub_sql_trace.h"

#include "catalogue/zub_dbs_database.h"
#include "catalogue/zub_sql_model.h"
#include "catalogue/zub_sql_statement.h"

#include "foundation/text/zub_string_utils.h"

using namespace Qt::StringLiterals;

namespace
{
// A traced row as kept: a statement with placeholders keeps its values apart
// until the trace is read.
struct TKeptRow {
    QString Statement;
    QStringList Values;
    bool WithValues = false;
    bool BackslashEscapes = false;
    QString Milliseconds;
    QString Result;

    QString Text() const
    {
        if (!WithValues)
            return Statement;
        const QString &marker = TZubSqlStatement::Placeholder;
        QString text;
        text.reserve(Statement.size() + 16 * Values.size());
        qsizetype from = 0;
        for (const QString &value : Values) {
            const qsizetype at = Statement.indexOf(marker, from);
            if (at < 0)
                break;
            text += QStringView(Statement).mid(from, at - from);
            text += SqlQuoteLiteral(value, BackslashEscapes);
            from = at + marker.size();
        }
        text += QStringView(Statement).mid(from);
        return text;
    }
    bool SameStatement(const TKeptRow &other) const
    {
        if (WithValues && other.WithValues)
            return Statement == other.Statement && Values == other.Values
                && BackslashEscapes == other.BackslashEscapes;
        return Text() == other.Text();
    }
};

QList<TKeptRow> &Trace()
{
    static QList<TKeptRow> trace;
    return trace;
}

void Keep(TKeptRow row)
{
    QList<TKeptRow> &trace = Trace();
    if (trace.size() >= SqlTraceCapacity)
        trace.removeFirst();
    if (trace.isEmpty() || !trace.constLast().SameStatement(row))
        trace.append(std::move(row));
}
} // namespace

void TraceSql(const QString &statement, qint64 milliseconds, const QString &result)
{
    Keep(TKeptRow { statement, {}, false, false, QString::number(milliseconds), result });
}

void TraceSqlResult(const QString &statement, qint64 milliseconds, bool hasRows)
{
    TraceSql(statement, milliseconds, BoolToText(hasRows));
}

void TraceSqlWithValues(const QString &statement, const QStringList &values,
    bool backslashEscapes, qint64 milliseconds, bool hasRows)
{
    Keep(TKeptRow { statement, values, true, backslashEscapes, QString::number(milliseconds),
        BoolToText(hasRows) });
}

void TraceSqlWithValuesFailed(const QString &statement, const QStringList &values,
    bool backslashEscapes, qint64 milliseconds)
{
    Keep(TKeptRow {
        statement, values, true, backslashEscapes, QString::number(milliseconds), QString() });
}

QString GetLastTracedSql()
{
    const QList<TKeptRow> &trace = Trace();
    return trace.isEmpty() ? QString() : trace.constLast().Text();
}

QList<TSqlTraceRow> GetSqlTrace()
{
    QList<TSqlTraceRow> rows;
    rows.reserve(Trace().size());
    for (const TKeptRow &row : std::as_const(Trace()))
        rows.append(TSqlTraceRow { row.Text(), row.Milliseconds, row.Result });
    return rows;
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
