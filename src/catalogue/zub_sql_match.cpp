#include "catalogue/zub_sql_match.h"

#include "catalogue/zub_sql_model.h"

#include "foundation/text/zub_string_utils.h"
#include "foundation/text/zub_wide_strings.h"

using namespace Qt::StringLiterals;

QString NormalizedSqlWord(const QString &word)
{
    return word.trimmed().toLower();
}

namespace
{

// The function of a comparison side applied to a text; false for a function
// that is not known here.
bool ApplyFunction(const QString &functionName, QString &text)
{
    const QString name = NormalizedSqlWord(functionName);
    if (name.isEmpty())
        return true;
    if (name == u"upper"_s || name == u"ucase"_s) {
        text = WideUpperCase(text);
        return true;
    }
    if (name == u"lower"_s || name == u"lcase"_s) {
        text = WideLowerCase(text);
        return true;
    }
    return false;
}

// SQL compares texts as if the shorter were padded with blanks (MySQL's
// collations do), so trailing blanks do not decide equality here.
QString WithoutTrailingBlanks(const QString &text)
{
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1) == u' ')
        --end;
    return text.left(end);
}

TSqlMatch FromBool(bool value)
{
    return value ? TSqlMatch::Yes : TSqlMatch::No;
}

TSqlMatch Equal(const QString &rowValue, const QString &value)
{
    return FromBool(WithoutTrailingBlanks(rowValue) == WithoutTrailingBlanks(value));
}

// A "like" pattern as a mask: "*" and "?" are the program's wildcards; "%"
// and "_" are taken as wildcards too, since a database that does not escape
// them treats them so, and treating them so never rejects a row that the
// database returned.
QString LikeMask(const QString &pattern)
{
    QString mask = pattern;
    mask.replace(u'%', u'*');
    mask.replace(u'_', u'?');
    return mask;
}

} // namespace

bool TSqlRowValueList::FindValue(const QString &table, const QString &field, QString &value) const
{
    const QString key = table + u'.' + field;
    for (qsizetype i = 0; i < m_names.size(); ++i) {
        if (m_names.at(i).compare(key, Qt::CaseInsensitive) == 0) {
            if (i >= m_values.size())
                return false;
            value = m_values.at(i);
            return true;
        }
    }
    return false;
}

TSqlMatch MatchSqlComparison(const QString &rowValue, const QString &leftFunction,
    const QString &op, const QString &value, const QString &rightFunction)
{
    QString row = rowValue;
    if (!ApplyFunction(leftFunction, row))
        return TSqlMatch::Unknown;
    const QString oper = NormalizedSqlWord(op);

    if (oper == u"like"_s) {
        // A quoted pattern is written as an exact comparison with the plain
        // value, without the function of the right side.
        if (IsQuoted(value))
            return Equal(row, UnquotedValue(value));
        QString pattern = value;
        if (!ApplyFunction(rightFunction, pattern))
            return TSqlMatch::Unknown;
        return FromBool(MatchesMask(row, LikeMask(pattern), mcCaseSensitive, true));
    }

    if (oper == u"="_s || oper == u"<>"_s || oper == u"!="_s) {
        // Two apostrophes alone stand for the empty value.
        QString compared
            = value == u"''"_s && NormalizedSqlWord(rightFunction).isEmpty() ? QString() : value;
        if (!ApplyFunction(rightFunction, compared))
            return TSqlMatch::Unknown;
        const TSqlMatch equal = Equal(row, compared);
        return oper == u"="_s ? equal : SqlMatchNot(equal);
    }

    // Ordering follows the column's type and collation, which the row does
    // not tell; any other operator is not known here.
    return TSqlMatch::Unknown;
}

TSqlMatch SqlMatchAnd(TSqlMatch a, TSqlMatch b)
{
    if (a == TSqlMatch::No || b == TSqlMatch::No)
        return TSqlMatch::No;
    if (a == TSqlMatch::Unknown || b == TSqlMatch::Unknown)
        return TSqlMatch::Unknown;
    return TSqlMatch::Yes;
}

TSqlMatch SqlMatchOr(TSqlMatch a, TSqlMatch b)
{
    if (a == TSqlMatch::Yes || b == TSqlMatch::Yes)
        return TSqlMatch::Yes;
    if (a == TSqlMatch::Unknown || b == TSqlMatch::Unknown)
        return TSqlMatch::Unknown;
    return TSqlMatch::No;
}

TSqlMatch SqlMatchNot(TSqlMatch a)
{
    switch (a) {
    case TSqlMatch::Yes:
        return TSqlMatch::No;
    case TSqlMatch::No:
        return TSqlMatch::Yes;
    default:
        return TSqlMatch::Unknown;
    }
}

TSqlMatch TSqlSimpleCondition::Evaluate(const ISqlRowValues &row) const
{
    if (!Right.IsConstant() || Right.Value.isEmpty() || !Left.IsField() || Left.IsEmpty)
        return TSqlMatch::Unknown;
    QString rowValue;
    if (!row.FindValue(Left.FieldRef.Table, Left.FieldRef.Field, rowValue))
        return TSqlMatch::Unknown;
    return MatchSqlComparison(
        rowValue, Left.FunctionName, Operator, Right.Value, Right.FunctionName);
}

TSqlMatch TSqlCondition::Evaluate(const ISqlRowValues &row) const
{
    if (m_items.empty())
        return TSqlMatch::Yes;
    // "and" binds more strongly than "or": the group is the "or" of its runs
    // of items joined by "and".
    TSqlMatch result = TSqlMatch::No;
    TSqlMatch run = TSqlMatch::Yes;
    for (size_t i = 0; i < m_items.size(); ++i) {
        const TSqlMatch item = m_items[i]->Evaluate(row);
        if (i > 0 && NormalizedSqlWord(m_connectors.at(static_cast<qsizetype>(i))) == u"or"_s) {
            result = SqlMatchOr(result, run);
            run = item;
        } else {
            run = SqlMatchAnd(run, item);
        }
    }
    result = SqlMatchOr(result, run);
    return Negation.isEmpty() ? result : SqlMatchNot(result);
}
