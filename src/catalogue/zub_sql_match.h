#pragma once

// Testing a where condition against a row in memory. A database that compares
// texts without regard to case returns rows that differ from the searched
// value in case; the driver tests each row again here, case-sensitively, and
// passes over the rows that certainly fail.
//
// Each comparison is tested by its operator's meaning in SQL, and "and" binds
// more strongly than "or". A comparison that cannot be decided in memory (a
// field the row does not have, a sub-select, an unknown operator or function)
// is neither met nor failed: a row is only rejected when the condition is
// false whatever such comparisons would give, so no row that the database
// rightly returned is lost.

#include <QString>
#include <QStringList>

// A keyword, operator or function name as it is compared: trimmed, in lower
// case.
QString NormalizedSqlWord(const QString &word);

// The outcome of a test in memory.
enum class TSqlMatch {
    No,
    Yes,
    Unknown,
};

// The values of one row, looked up by the table (or alias) and field named in
// a comparison.
class ISqlRowValues
{
public:
    virtual ~ISqlRowValues() = default;
    // True and the value when the row has the field.
    virtual bool FindValue(const QString &table, const QString &field, QString &value) const = 0;
};

// A row given as parallel lists of "TABLE.FIELD" names and values. Names are
// compared without regard to case; a name without a value slot counts as
// missing.
class TSqlRowValueList : public ISqlRowValues
{
public:
    TSqlRowValueList(const QStringList &names, const QStringList &values)
        : m_names(names)
        , m_values(values)
    {
    }

    bool FindValue(const QString &table, const QString &field, QString &value) const override;

private:
    QStringList m_names;
    QStringList m_values;
};

// The test of one comparison: the row's value (already looked up) against the
// comparison's constant, with the functions of both sides applied.
TSqlMatch MatchSqlComparison(const QString &rowValue, const QString &leftFunction,
    const QString &op, const QString &value, const QString &rightFunction);

// Strong three-valued "and", "or" and "not".
TSqlMatch SqlMatchAnd(TSqlMatch a, TSqlMatch b);
TSqlMatch SqlMatchOr(TSqlMatch a, TSqlMatch b);
TSqlMatch SqlMatchNot(TSqlMatch a);
