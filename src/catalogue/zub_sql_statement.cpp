/*
 * Turns a TSqlSelect into the SQL text of one database dialect and collects the values in
 * Parameters in the order their markers stand in the text. BuildStatement sets the switches,
 * empties Parameters and lets StatementText write the select, from, where and order-by clauses one
 * after another; conditions are written recursively, down to single operands. Names and values
 * pass through callbacks, which have to be set before a build. The dialect classes replace single
 * steps, mainly the place of the row limit, and H2 also rewrites some comparisons. The next build
 * empties Parameters, so read them first.
 */
#include "catalogue/zub_sql_statement.h"

#include "catalogue/zub_sql_field_info.h"

#include "foundation/core/zub_exception.h"

using namespace Qt::StringLiterals;

// Marks the place of a value in the text of a sub-select until GeneralComparisonText of the outer
// statement swaps it for a real marker. It is found by exact text search, so it must not occur in
// ordinary SQL text.
const QString TZubSqlStatement::Placeholder = u"<<param_#+_insert_§|_here>>"_s;

namespace
{

// Written in place of a comparison that lacks an operand or operator. No exception is raised; the
// words simply appear in the finished statement.
const QString InvalidCondition = u"( Invalid Condition )"_s;

// Only the letters A to Z: names and values outside them keep their case.
QString LowerAsciiLetters(QString text)
{
    for (QChar &ch : text) {
        if (ch >= u'A' && ch <= u'Z')
            ch = QChar(ch.unicode() + (u'a' - u'A'));
    }
    return text;
}

// Without a callback the result is empty, not the unchanged input: an unset OnMapTableName would
// turn "KATALOG" into nothing.
QString Call(const std::function<QString(const QString &)> &callback, const QString &text)
{
    return callback ? callback(text) : QString();
}

QString JoinWord(quint8 joinType)
{
    switch (joinType) {
    case jtInner:
        return u"inner join"_s;
    case jtLeft:
        return u"left join"_s;
    case jtLeftOuter:
        // An unknown type does not raise an exception; the word ends up in the statement, where it
        // can be read.
        return u"left outer join"_s;
    default:
        return u"Error_In_JoinType"_s;
    }
}

// Quotes an item of a comma-separated list when it holds a blank, a control character, a quote or
// a comma. Quotes inside are doubled, so that a reader can tell them from the closing one: A"B,C
// becomes "A""B,C".
QString CommaTextItem(const QString &item)
{
    bool quote = false;
    for (const QChar ch : item) {
        if (ch.unicode() <= 32 || ch == u'"' || ch == u',') {
            quote = true;
            break;
        }
    }
    if (!quote)
        return item;
    QString text = item;
    text.replace(u"\""_s, u"\"\""_s);
    return u'"' + text + u'"';
}

} // namespace

// ---------------------------------------------------------------------------
// Switches, parameters, names and values

QString TZubSqlStatement::BuildStatement(IZubFieldInfoProvider *fieldInfo, const TSqlSelect &select,
    bool useParameters, bool usePlaceholders)
{
    UseParameters = useParameters;
    UsePlaceholders = usePlaceholders;
    // Parameters left from an earlier build would shift the numbers of the named markers and no
    // longer match the text.
    Parameters.clear();
    // The qualified call bypasses a dialect's own StatementText. MySQL relies on this: both its
    // BuildStatement and its StatementText append the limit, which would otherwise be written
    // twice.
    return TZubSqlStatement::StatementText(fieldInfo, select);
}

// Neither empties Parameters nor sets the switches. Called directly, it appends to the values
// already collected and numbers named markers on from there.
QString TZubSqlStatement::StatementText(IZubFieldInfoProvider *fieldInfo, const TSqlSelect &select)
{
    // The clauses are written in text order, so that the parameters follow it.
    QString text = SelectClause(fieldInfo, select);
    text += FromClause(fieldInfo, select);
    text += WhereClause(fieldInfo, select);
    text += OrderByClause(select);
    return text;
}

void TZubSqlStatement::SetLineBreaks(bool lineBreaks)
{
    // The separator stands between words of the statement, as in "limit" and its number, so it
    // must be white space. It takes effect with the next build.
    Separator = lineBreaks ? u"\r\n"_s : u" "_s;
}

// NamedParameters, UsePlaceholders and the callbacks keep their settings.
void TZubSqlStatement::Reset()
{
    Separator = u" "_s;
    Parameters.clear();
    UseParameters = false;
}

void TZubSqlStatement::Assign(const TZubSqlStatement &other)
{
    // Reset empties Parameters, so assigning an object to itself would lose its values before they
    // are copied.
    if (this == &other)
        return;
    // Copies the collected values and the switches listed below; the callbacks and UsePlaceholders
    // of this object stay as they are.
    Reset();
    Parameters = other.Parameters;
    NamedParameters = other.NamedParameters;
    Separator = other.Separator;
    UseParameters = other.UseParameters;
}

QString TZubSqlStatement::GetParameterValue(int index) const
{
    if (index < 0 || index >= ParameterCount()) {
        throw QKException(
            u"TZubSqlStatement.GetParameterValue: Falscher Indexwert: "_s + QString::number(index));
    }
    return Parameters.at(index);
}

QString TZubSqlStatement::GetParameterName(int index) const
{
    if (index < 0 || index >= ParameterCount()) {
        throw QKException(
            u"TZubSqlStatement.GetParameterName: Falscher Indexwert: "_s + QString::number(index));
    }
    // The name as a driver binds it, without the colon that ValueMarker writes in the text: marker
    // ":p_0" belongs to name "p_0". Unnamed parameters are told apart by position alone.
    return NamedParameters ? u"p_"_s + QString::number(index) : u"?"_s;
}

QString TZubSqlStatement::MapTable(const QString &name) const
{
    return Call(OnMapTableName, name);
}

QString TZubSqlStatement::MapField(const QString &name) const
{
    return Call(OnMapFieldName, name);
}

QString TZubSqlStatement::MapAlias(const QString &name) const
{
    // Without an alias callback of its own, an alias is mapped like a table name, so that it
    // agrees with the prefix FieldText writes for the fields of that alias.
    return OnMapAliasName ? OnMapAliasName(name) : MapTable(name);
}

QString TZubSqlStatement::ConvertValue(const QString &value, bool pattern) const
{
    return Call(pattern ? OnConvertPattern : OnConvertValue, value);
}

// The value must already be in Parameters, because the number in a named marker is taken from the
// last entry: after the third value is appended, the marker is ":p_2". Literals win over
// placeholders, and placeholders win over named markers.
QString TZubSqlStatement::ValueMarker(const QString &value) const
{
    if (!UseParameters)
        return QuoteLiteral(value);
    if (UsePlaceholders)
        return Placeholder;
    if (NamedParameters)
        return u":p_"_s + QString::number(ParameterCount() - 1);
    return u"?"_s;
}

QString TZubSqlStatement::FieldText(const QString &functionName, const TSqlField &field)
{
    const QString table = MapTable(field.Table);
    const QString name = MapField(field.Field);
    const bool plain = functionName.trimmed().isEmpty();
    QString text;
    // One character for the dot, or three for the dot and the two parentheses, as in "upper(T.F)".
    text.reserve(table.size() + name.size() + (plain ? 1 : functionName.size() + 3));
    if (!plain)
        text.append(functionName).append(u'(');
    text.append(table).append(u'.').append(name);
    if (!plain)
        text.append(u')');
    return text;
}

QString TZubSqlStatement::ValueText(const QString &value, bool pattern)
{
    // Two apostrophes alone stand for the empty value.
    const QString converted = value == u"''"_s ? QString() : ConvertValue(value, pattern);
    // The value is recorded even when UseParameters is off and ValueMarker writes it as a literal,
    // so Parameters being filled does not mean that the text has markers.
    Parameters.append(converted);
    return ValueMarker(converted);
}

QString TZubSqlStatement::FunctionValueText(
    const QString &functionName, const QString &value, bool pattern)
{
    if (functionName.trimmed().isEmpty())
        return ValueText(value, pattern);
    const QString converted = ConvertValue(value, pattern);
    Parameters.append(converted);
    // The function encloses the marker and not the value, so the database applies it:
    // "upper(:p_0)".
    return functionName + u'(' + ValueMarker(converted) + u')';
}

// ---------------------------------------------------------------------------
// Comparisons and groups

QString TZubSqlStatement::OperandText(const TSqlOperand &operand)
{
    // Several flags can be set at once, since IsValue starts out true, so the order of these tests
    // decides: empty comes before null, null before a sub-select, and a sub-select before a
    // constant. A sub-select's text is taken as it stands and adds no parameter here.
    if (operand.IsEmpty)
        return QString();
    if (operand.IsNull)
        return u"null"_s;
    if (operand.IsValue && operand.IsSubSelect)
        return u'(' + operand.Value + u')';
    if (operand.IsValue)
        return FunctionValueText(operand.FunctionName, operand.Value, false);
    return FieldText(operand.FunctionName, operand.FieldRef);
}

// Differs from OperandText just for constants, which go through OnConvertPattern instead of
// OnConvertValue; fields, null and sub-selects are written the same way.
QString TZubSqlStatement::PatternOperandText(const TSqlOperand &operand)
{
    if (operand.IsConstant())
        return FunctionValueText(operand.FunctionName, operand.Value, true);
    return OperandText(operand);
}

QString TZubSqlStatement::ComparisonText(
    IZubFieldInfoProvider *, const TSqlSelect &, const TSqlSimpleCondition &comparison)
{
    if (NormalizedSqlWord(comparison.Operator) == u"like"_s)
        return LikeComparisonText(comparison);
    return GeneralComparisonText(comparison);
}

QString TZubSqlStatement::LikeComparisonText(const TSqlSimpleCondition &comparison)
{
    // A quoted value changes both operator and right side, so the work is done on a copy and the
    // caller's model stays as it was.
    TSqlSimpleCondition copy = comparison;
    // The left side is written before the right one, because writing a constant appends its
    // parameter and the values have to follow the text.
    const QString left = OperandText(copy.Left);
    QString suffix;
    QString right;
    if (!copy.Right.IsConstant()) {
        right = OperandText(copy.Right);
    } else if (IsQuoted(copy.Right.Value)) {
        // A quoted value is searched exactly, without wildcards.
        copy.Right.SetValue(UnquotedValue(copy.Right.Value));
        // With the right side 'Rad' in apostrophes the result is "T.F = ?" with the value Rad;
        // without them it is "T.F like ?" with the converted pattern, followed by the suffix.
        copy.Operator = u"="_s;
        right = OperandText(copy.Right);
    } else {
        right = PatternOperandText(copy.Right);
        suffix = Call(OnLikeSuffix, u"like"_s);
    }
    if (left.isEmpty() || copy.Operator.isEmpty() || right.isEmpty())
        return InvalidCondition;
    QString text;
    text.reserve(left.size() + copy.Operator.size() + right.size() + suffix.size() + 3);
    text.append(left).append(u' ').append(copy.Operator).append(u' ').append(right).append(u' ');
    text.append(suffix);
    return text;
}

QString TZubSqlStatement::GeneralComparisonText(const TSqlSimpleCondition &comparison)
{
    const QString left = OperandText(comparison.Left);
    const QString right = OperandText(comparison.Right);
    // Only "exists" may have an empty left side; with other operators that makes the condition
    // invalid.
    const bool exists = NormalizedSqlWord(comparison.Operator) == u"exists"_s;
    if ((left.isEmpty() && !exists) || comparison.Operator.isEmpty() || right.isEmpty())
        return InvalidCondition;
    QString text;
    text.reserve(left.size() + comparison.Operator.size() + right.size() + 2);
    text.append(left).append(u' ').append(comparison.Operator).append(u' ').append(right);
    if (exists) {
        // The sub-select's values take the places of its placeholders, in
        // order; a value without a placeholder left is dropped.
        qsizetype from = 0;
        for (const QString &value : comparison.Values) {
            const qsizetype at = text.indexOf(Placeholder, from);
            if (at < 0)
                break;
            text.remove(at, Placeholder.size());
            // Appended before ValueMarker is asked, which numbers the marker by the last entry.
            // The values are stored as given, without passing through ConvertValue here.
            Parameters.append(value);
            const QString marker = ValueMarker(value);
            text.insert(at, marker);
            // The search goes on behind the inserted marker. With UsePlaceholders on, the marker
            // is the placeholder text itself, and starting from the same spot would replace it
            // again with the next value.
            from = at + marker.size();
        }
    }
    return text;
}

// Writes each item in its own parentheses with its connector in front. Two comparisons joined by
// "and" give, apart from blanks, "(T.A = ?) and (T.B = ?)"; the first connector is stored empty
// and so writes nothing.
void TZubSqlStatement::AppendConditionText(QString &text, IZubFieldInfoProvider *fieldInfo,
    const TSqlSelect &select, const TSqlCondition &group)
{
    // Nested groups write into the same text, so that a long list of
    // alternatives is not copied once per level.
    const bool negated = !group.Negation.isEmpty();
    if (negated)
        text.append(u"not("_s);
    for (int i = 0; i < group.Count(); ++i) {
        text.append(u' ').append(group.GetConnector(i)).append(u" ("_s);
        const TSqlConditionItem *item = group.GetItem(i);
        if (const auto *comparison = dynamic_cast<const TSqlSimpleCondition *>(item)) {
            text.append(ComparisonText(fieldInfo, select, *comparison));
            text.append(u" )"_s).append(Separator);
        } else {
            // The cast is unchecked and relies on an item being either a comparison or a group. A
            // further kind of item would need its own branch before this one.
            AppendConditionText(
                text, fieldInfo, select, static_cast<const TSqlCondition &>(*item));
            text.append(u" )"_s);
        }
    }
    if (negated)
        text.append(u')');
}

// ---------------------------------------------------------------------------
// Clauses

QString TZubSqlStatement::SelectClauseText(const TSqlSelect &select, const QString &afterSelect)
{
    // A count returns before afterSelect is added, so a limit passed in there does not apply to
    // it.
    if (select.CountOnly)
        return u"select count(*) "_s + Separator;
    QString text = (select.Distinct ? u"select distinct "_s : u"select "_s) + Separator;
    // Stands behind "distinct", where SQL Server expects its "top" clause.
    text += afterSelect;
    if (select.Fields.Count() == 0) {
        text += u'*';
    } else {
        const QString noFunction;
        for (int i = 0; i < select.Fields.Count(); ++i) {
            if (i > 0)
                text += u',';
            text += FieldText(noFunction, *select.Fields.GetField(i));
        }
    }
    // The whole clause is lowered, mapped names included: "T.K_SACH" becomes "t.k_sach". The from,
    // join and where texts are not passed through this.
    return LowerAsciiLetters(text);
}

QString TZubSqlStatement::SelectClause(IZubFieldInfoProvider *, const TSqlSelect &select)
{
    return SelectClauseText(select, QString());
}

// The on conditions of the joins may add parameters. They come before those of the where clause,
// as the joins do in the text.
QString TZubSqlStatement::FromClause(IZubFieldInfoProvider *fieldInfo, const TSqlSelect &select)
{
    QString text;
    text.append(Separator).append(u" from "_s).append(Separator);
    text.append(MapTable(select.GetFromTable())).append(u' ').append(Separator);
    for (int i = 0; i < select.Joins.Count(); ++i)
        text.append(JoinText(fieldInfo, select, *select.Joins.GetJoin(i))).append(u' ');
    return text;
}

QString TZubSqlStatement::JoinText(
    IZubFieldInfoProvider *fieldInfo, const TSqlSelect &select, const TSqlJoin &join)
{
    QString text = JoinWord(join.JoinType);
    // A join without a table shows as question marks in the text instead of raising an exception.
    text.append(u' ').append(join.JoinTable.isEmpty() ? u"????"_s : MapTable(join.JoinTable));
    text.append(u' ');
    if (!join.Alias.isEmpty())
        text.append(u' ').append(MapAlias(join.Alias)).append(u' ');
    text.append(u"on "_s).append(Separator).append(u"( "_s);
    AppendConditionText(text, fieldInfo, select, join.OnCondition);
    text.append(u" )"_s).append(Separator);
    return text;
}

QString TZubSqlStatement::WhereClause(IZubFieldInfoProvider *fieldInfo, const TSqlSelect &select)
{
    if (select.Where.Count() == 0)
        return QString();
    QString text = u"where "_s;
    text.append(Separator);
    AppendConditionText(text, fieldInfo, select, select.Where);
    return text;
}

QString TZubSqlStatement::OrderByClause(const TSqlSelect &select)
{
    if (select.OrderBy.Count() == 0)
        return QString();
    QString text = u" order by "_s + Separator;
    for (int i = 0; i < select.OrderBy.Count(); ++i) {
        const TSqlField *field = select.OrderBy.GetField(i);
        const auto *entry = dynamic_cast<const TSqlOrderByField *>(field);
        // A plain TSqlField in the list has no mode of its own: it sorts by the bare field and
        // gets no direction word. An entry with CaseSensitive off and mode 2 gives "upper(t.f)
        // desc".
        const bool caseSensitive = entry == nullptr || entry->CaseSensitive;
        if (i > 0)
            text += u',';
        text += FieldText(caseSensitive ? QString() : u"upper"_s, *field) + u' '
            + OrderModeText(entry != nullptr ? entry->OrderMode : quint8(omNone));
    }
    return LowerAsciiLetters(text);
}

// The form for SQL Server. The base SelectClause does not ask for it, so the base class by itself
// writes no limit.
QString TZubSqlStatement::LimitText(const TSqlSelect &select)
{
    if (select.RowLimit <= 0)
        return QString();
    return u" top "_s + QString::number(select.RowLimit);
}

// ---------------------------------------------------------------------------
// Microsoft SQL Server

QString TZubMSSQLSqlStatement::SelectClause(IZubFieldInfoProvider *, const TSqlSelect &select)
{
    // With RowLimit 5 and Distinct the clause starts, apart from blanks, with "select distinct top
    // 5". Without a limit just the separator is added.
    return SelectClauseText(select, LimitText(select) + Separator);
}

// ---------------------------------------------------------------------------
// H2

QString TZubH2DatabaseSqlStatement::BuildStatement(IZubFieldInfoProvider *fieldInfo,
    const TSqlSelect &select, bool useParameters, bool usePlaceholders)
{
    QString text
        = TZubSqlStatement::BuildStatement(fieldInfo, select, useParameters, usePlaceholders);
    // BuildStatement of the base class has written everything up to the order by; H2 takes its
    // limit at the very end.
    text.append(Separator).append(LimitText(select));
    return text;
}

QString TZubH2DatabaseSqlStatement::SelectClause(
    IZubFieldInfoProvider *fieldInfo, const TSqlSelect &select)
{
    // Leaves the limit out here, since BuildStatement appends it.
    return TZubSqlStatement::SelectClause(fieldInfo, select);
}

QString TZubH2DatabaseSqlStatement::LimitText(const TSqlSelect &select)
{
    if (select.RowLimit <= 0)
        return QString();
    return u"limit"_s + Separator + QString::number(select.RowLimit);
}

QString TZubH2DatabaseSqlStatement::ComparisonText(IZubFieldInfoProvider *fieldInfo,
    const TSqlSelect &select, const TSqlSimpleCondition &comparison)
{
    // Only "=" and "like" between a field and a constant are special.
    const QString op = NormalizedSqlWord(comparison.Operator);
    // A field compared with another field, null or a sub-select fits neither case and is written
    // by the base class.
    const bool fieldLeft = comparison.Left.IsField() && comparison.Right.IsConstant();
    const bool fieldRight = comparison.Right.IsField() && comparison.Left.IsConstant();
    if ((op != u"="_s && op != u"like"_s) || (!fieldLeft && !fieldRight) || fieldInfo == nullptr)
        return TZubSqlStatement::ComparisonText(fieldInfo, select, comparison);

    const TSqlOperand &field = fieldLeft ? comparison.Left : comparison.Right;
    quint8 fieldType = 0;
    int size = 0;
    bool caseInsensitive = false;
    // The field may carry a join's alias, while the field information is asked for by table, hence
    // GetTableOfAlias. When the field is not found, or its column compares with case anyway, the
    // plain comparison is enough.
    if (!fieldInfo->GetFieldInfo(select.GetTableOfAlias(field.FieldRef.Table), field.FieldRef.Field,
            fieldType, size, caseInsensitive, true)
        || !caseInsensitive)
        return TZubSqlStatement::ComparisonText(fieldInfo, select, comparison);

    // "upper" on the field is left to the column's own case-insensitivity.
    const QString fieldFunction = NormalizedSqlWord(field.FunctionName);
    if (fieldFunction == u"upper"_s) {
        TSqlSimpleCondition copy = comparison;
        TSqlOperand &copyField = fieldLeft ? copy.Left : copy.Right;
        TSqlOperand &copyConstant = fieldLeft ? copy.Right : copy.Left;
        // Removing "upper" from the field alone would compare the bare column with a raised
        // constant, so the constant loses it too: "upper(T.F) = upper(?)" becomes "T.F = ?".
        // Another function on the constant stays.
        copyField.FunctionName.clear();
        if (NormalizedSqlWord(copyConstant.FunctionName) == u"upper"_s)
            copyConstant.FunctionName.clear();
        return TZubSqlStatement::ComparisonText(fieldInfo, select, copy);
    }
    if (!fieldFunction.isEmpty())
        return TZubSqlStatement::ComparisonText(fieldInfo, select, comparison);

    // Without a function the column is compared twice: once without case,
    // which can use its index, and once through "substring", whose result
    // H2 compares with case. The constant is a parameter on both sides, in
    // the form the first comparison gives it.
    const QString first = TZubSqlStatement::ComparisonText(fieldInfo, select, comparison);
    TSqlOperand constant = fieldLeft ? comparison.Right : comparison.Left;
    QString secondOp = comparison.Operator;
    // Only a constant on the right of "like" is a pattern; on the left, LikeComparisonText
    // converts it as an ordinary value, and so does this second comparison.
    bool pattern = fieldLeft && op == u"like"_s;
    if (pattern && IsQuoted(constant.Value)) {
        // Repeats what LikeComparisonText did for the first half, so that both halves compare the
        // same value with "=".
        constant.SetValue(UnquotedValue(constant.Value));
        secondOp = u"="_s;
        pattern = false;
    }
    const QString column = FieldText(QString(), field.FieldRef);
    const QString value = FunctionValueText(constant.FunctionName, constant.Value, pattern);
    QString text;
    text.reserve(first.size() + column.size() + secondOp.size() + value.size() + 40);
    text.append(u" ( ("_s).append(first).append(u")  and  ("_s);
    // The operands keep their sides, because "like" gives another result when they are exchanged.
    if (fieldLeft)
        text.append(u"substring("_s).append(column).append(u",0) "_s).append(secondOp);
    else
        text.append(value).append(u' ').append(secondOp);
    text.append(u' ');
    if (fieldLeft)
        text.append(value);
    else
        text.append(u"substring("_s).append(column).append(u",0)"_s);
    text.append(u") ) "_s);
    return text;
}

// ---------------------------------------------------------------------------
// Oracle

QString TZubOracleSqlStatement::FieldText(const QString &functionName, const TSqlField &field)
{
    // ROWNUM is a pseudo-column of Oracle that belongs to no table, so it is written without
    // prefix, mapping or function, in the spelling given.
    if (field.Field.toUpper() == u"ROWNUM"_s)
        return field.Field;
    return TZubSqlStatement::FieldText(functionName, field);
}

QString TZubOracleSqlStatement::WhereClause(
    IZubFieldInfoProvider *fieldInfo, const TSqlSelect &select)
{
    const QString text = TZubSqlStatement::WhereClause(fieldInfo, select);
    if (select.RowLimit <= 0)
        return text;
    // RowLimit 10 gives "rownum<11". The sum is made in 64 bits, because adding 1 to the largest
    // int would overflow.
    const QString limit = u"rownum"_s + u'<' + QString::number(qint64(select.RowLimit) + 1);
    // Without a condition the base class returns no text at all, so the word "where" has to be
    // written here.
    if (text.trimmed().isEmpty())
        return u"where "_s + Separator + limit;
    return text + Separator + u"and"_s + Separator + u'(' + limit + u')';
}

// The limit is part of the where clause, so there is nothing to write elsewhere.
QString TZubOracleSqlStatement::LimitText(const TSqlSelect &)
{
    return QString();
}

// ---------------------------------------------------------------------------
// MySQL

QString TZubMySQLUniSqlStatement::BuildStatement(IZubFieldInfoProvider *fieldInfo,
    const TSqlSelect &select, bool useParameters, bool usePlaceholders)
{
    QString text
        = TZubSqlStatement::BuildStatement(fieldInfo, select, useParameters, usePlaceholders);
    // The base class ran its own StatementText, not the one below, so the limit is still to be
    // added here.
    text.append(Separator).append(LimitText(select));
    return text;
}

QString TZubMySQLUniSqlStatement::StatementText(
    IZubFieldInfoProvider *fieldInfo, const TSqlSelect &select)
{
    // Gives a text with its limit to callers that use StatementText directly, without
    // BuildStatement.
    QString text = TZubSqlStatement::StatementText(fieldInfo, select);
    text.append(Separator).append(LimitText(select));
    return text;
}

QString TZubMySQLUniSqlStatement::LimitText(const TSqlSelect &select)
{
    if (select.RowLimit <= 0)
        return QString();
    return u"limit"_s + Separator + QString::number(select.RowLimit);
}

// ---------------------------------------------------------------------------
// Dialect by database kind, parameter list

TZubSqlStatementClass GetSqlStatementClass(const QString &databaseKind)
{
    if (databaseKind == u"ADOMSSQL"_s)
        return []() -> std::unique_ptr<TZubSqlStatement> {
            return std::make_unique<TZubMSSQLSqlStatement>();
        };
    if (databaseKind == u"H2Database"_s)
        return []() -> std::unique_ptr<TZubSqlStatement> {
            return std::make_unique<TZubH2DatabaseSqlStatement>();
        };
    if (databaseKind == u"OracleNative"_s)
        return []() -> std::unique_ptr<TZubSqlStatement> {
            return std::make_unique<TZubOracleSqlStatement>();
        };
    if (databaseKind == u"MySQLNative"_s)
        return []() -> std::unique_ptr<TZubSqlStatement> {
            return std::make_unique<TZubMySQLUniSqlStatement>();
        };
    return nullptr;
}

QString FormatParameterList(const QStringList &names, const QStringList &values)
{
    // Values are paired with names by position; what the longer list has beyond the shorter one is
    // left out.
    const qsizetype count = qMin(names.size(), values.size());
    QStringList items;
    for (qsizetype i = 0; i < count; ++i)
        items.append(CommaTextItem(names.at(i) + u" = "_s + values.at(i)));
    return items.join(u',');
}
