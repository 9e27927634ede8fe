#pragma once

// The SQL text of a select (catalogue/zub_sql_model.h) in one database's
// dialect. Every constant of the select becomes a parameter marker and its
// value is collected in the order of the markers, so that the driver binds
// it. For the SQL trace the same object writes the values inline instead,
// quoted by SqlQuoteLiteral; that text is only ever read, never run. With
// placeholders the text can be embedded as a sub-select in another select,
// whose writer replaces them by its own markers.
//
// A driver runs one query so: create the dialect's statement, plug in the
// callbacks, SetLineBreaks(true) and BuildStatement without parameters for
// the trace, SetLineBreaks(false) and BuildStatement with parameters for the
// text that runs, then bind GetParameterValue(i) under GetParameterName(i)
// (named dialects) or at position i (positional dialects).

#include "catalogue/zub_sql_model.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class IZubFieldInfoProvider;

class TZubSqlStatement
{
public:
    using TNameMapper = std::function<QString(const QString &)>;
    using TValueConverter = std::function<QString(const QString &)>;

    // What a sub-select built with placeholders writes for each value.
    static const QString Placeholder;

    TZubSqlStatement() = default;
    virtual ~TZubSqlStatement() = default;
    TZubSqlStatement(const TZubSqlStatement &) = delete;
    TZubSqlStatement &operator=(const TZubSqlStatement &) = delete;

    // Written between the parts of clauses: one blank, or CR LF after
    // SetLineBreaks(true).
    QString Separator = QStringLiteral(" ");
    // False writes the values inline, for the trace.
    bool UseParameters = true;
    // Markers ":p_<index>" (true) or "?" (false).
    bool NamedParameters = true;
    // The values in the order of their markers.
    QStringList Parameters;
    // The database's name of a catalogue field or table, of a join alias
    // (OnMapTableName when unset); the stored form of a value and of a
    // "like" pattern; the text appended after a "like" comparison (called
    // with "like"). A callback that is not set yields an empty text.
    TNameMapper OnMapFieldName;
    TValueConverter OnConvertValue;
    TValueConverter OnConvertPattern;
    TNameMapper OnMapTableName;
    TNameMapper OnMapAliasName;
    TValueConverter OnLikeSuffix;
    // Values are written as the placeholder.
    bool UsePlaceholders = false;

    // The whole statement; empties the parameters first.
    virtual QString BuildStatement(IZubFieldInfoProvider *fieldInfo, const TSqlSelect &select,
        bool useParameters, bool usePlaceholders);
    // The four clauses with the switches and the parameters as they are.
    virtual QString StatementText(IZubFieldInfoProvider *fieldInfo, const TSqlSelect &select);

    void SetLineBreaks(bool lineBreaks);
    // One blank as separator, no parameters, values inline.
    void Reset();
    // Reset, then the other's parameter values, marker kind, separator and
    // parameter switch; the callbacks and the placeholder switch stay.
    virtual void Assign(const TZubSqlStatement &other);

    int ParameterCount() const { return static_cast<int>(Parameters.size()); }
    // Both raise a QKException for an index outside the parameters.
    QString GetParameterValue(int index) const;
    // "p_<index>" for named markers, else "?".
    QString GetParameterName(int index) const;

    virtual QString SelectClause(IZubFieldInfoProvider *fieldInfo, const TSqlSelect &select);
    virtual QString FromClause(IZubFieldInfoProvider *fieldInfo, const TSqlSelect &select);
    virtual QString FieldText(const QString &functionName, const TSqlField &field);
    // Both append the value to the parameters.
    virtual QString ValueText(const QString &value, bool pattern);
    virtual QString FunctionValueText(
        const QString &functionName, const QString &value, bool pattern);
    virtual QString JoinText(
        IZubFieldInfoProvider *fieldInfo, const TSqlSelect &select, const TSqlJoin &join);
    virtual QString ComparisonText(IZubFieldInfoProvider *fieldInfo, const TSqlSelect &select,
        const TSqlSimpleCondition &comparison);
    virtual QString LikeComparisonText(const TSqlSimpleCondition &comparison);
    virtual QString GeneralComparisonText(const TSqlSimpleCondition &comparison);
    virtual QString OrderByClause(const TSqlSelect &select);
    virtual QString WhereClause(IZubFieldInfoProvider *fieldInfo, const TSqlSelect &select);
    virtual QString LimitText(const TSqlSelect &select);

protected:
    QString MapTable(const QString &name) const;
    QString MapField(const QString &name) const;
    QString MapAlias(const QString &name) const;
    QString ConvertValue(const QString &value, bool pattern) const;
    // What stands in the text for a value just appended to the parameters:
    // the quoted value (inline), the placeholder or the marker.
    QString ValueMarker(const QString &value) const;
    // A string literal for the inline text.
    virtual QString QuoteLiteral(const QString &value) const { return SqlQuoteLiteral(value); }
    // "select" with the result fields; afterSelect is written between them.
    QString SelectClauseText(const TSqlSelect &select, const QString &afterSelect);
    QString OperandText(const TSqlOperand &operand);
    QString PatternOperandText(const TSqlOperand &operand);
    // The group's text appended to text.
    void AppendConditionText(QString &text, IZubFieldInfoProvider *fieldInfo,
        const TSqlSelect &select, const TSqlCondition &group);
};

// Microsoft SQL Server: "?" markers, the row limit as " top n".
class TZubMSSQLSqlStatement : public TZubSqlStatement
{
public:
    TZubMSSQLSqlStatement() { NamedParameters = false; }
    QString SelectClause(IZubFieldInfoProvider *fieldInfo, const TSqlSelect &select) override;
};

// H2: "?" markers, the row limit as "limit n" at the end. Columns that H2
// compares without case are compared a second time through "substring",
// which compares with case.
class TZubH2DatabaseSqlStatement : public TZubMSSQLSqlStatement
{
public:
    QString BuildStatement(IZubFieldInfoProvider *fieldInfo, const TSqlSelect &select,
        bool useParameters, bool usePlaceholders) override;
    QString SelectClause(IZubFieldInfoProvider *fieldInfo, const TSqlSelect &select) override;
    QString ComparisonText(IZubFieldInfoProvider *fieldInfo, const TSqlSelect &select,
        const TSqlSimpleCondition &comparison) override;
    QString LimitText(const TSqlSelect &select) override;
};

// Oracle: named markers, the row limit as a "rownum" condition, the pseudo
// field "rownum".
class TZubOracleSqlStatement : public TZubSqlStatement
{
public:
    QString FieldText(const QString &functionName, const TSqlField &field) override;
    QString WhereClause(IZubFieldInfoProvider *fieldInfo, const TSqlSelect &select) override;
    QString LimitText(const TSqlSelect &select) override;
};

// MySQL: named markers, the row limit as "limit n" at the end.
class TZubMySQLUniSqlStatement : public TZubSqlStatement
{
public:
    QString BuildStatement(IZubFieldInfoProvider *fieldInfo, const TSqlSelect &select,
        bool useParameters, bool usePlaceholders) override;
    QString StatementText(IZubFieldInfoProvider *fieldInfo, const TSqlSelect &select) override;
    QString LimitText(const TSqlSelect &select) override;

protected:
    // MySQL reads a backslash in a literal as an escape.
    QString QuoteLiteral(const QString &value) const override
    {
        return SqlQuoteLiteral(value, true);
    }
};

// The statement class of a database kind ("H2Database", "ADOMSSQL",
// "OracleNative", "MySQLNative", compared exactly); null for any other kind.
using TZubSqlStatementClass = std::unique_ptr<TZubSqlStatement> (*)();
TZubSqlStatementClass GetSqlStatementClass(const QString &databaseKind);

// The "name = value" items of the two lists as comma text, for the trace.
QString FormatParameterList(const QStringList &names, const QStringList &values);
