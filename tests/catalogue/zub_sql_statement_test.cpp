/*
 * Checks the SQL text and the parameter values that the writers of four dialects produce from the
 * select model, as strings and without a database. Create finds the writer for a database kind and
 * prepares it with PlugIn; BuildStatement or a single clause method then returns the text and
 * collects the values in Parameters, in the order of their markers. Depending on the mode, a value
 * appears in the text as a marker or as a quoted literal. Since the markers are bound by position
 * or number, most tests check the text and the value list together.
 */
#include "catalogue/zub_sql_statement.h"

#include "catalogue/zub_sql_test_fixture.h"

#include "foundation/core/zub_exception.h"
#include "support/zub_test_support.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace zubsqltest;

namespace
{

// The dialects write blanks generously; the golden texts compare them loosely
// (every run of blanks and line breaks as one blank).
QString Loose(const QString &text)
{
    // Blanks at both ends go as well, and runs of blanks inside quoted literals shrink too, so a
    // value containing such a run cannot be checked through this function.
    return text.simplified();
}

std::unique_ptr<TZubSqlStatement> Create(const QString &kind)
{
    // This is a function that makes a writer, not a writer; each call gives a new object that
    // belongs to the caller.
    const TZubSqlStatementClass statementClass = GetSqlStatementClass(kind);
    EXPECT_NE(statementClass, nullptr) << kind.toStdString();
    auto statement = statementClass();
    PlugIn(*statement);
    return statement;
}

// text is the expected statement in the form that Loose returns, and parameterNames has one entry
// for each marker in it.
struct DialectCase {
    const char *name;
    QString kind;
    QString text;
    QStringList parameterNames;
};

void PrintTo(const DialectCase &c, std::ostream *os)
{
    *os << c.name;
}

class DialectGolden : public ::testing::TestWithParam<DialectCase>
{
};

} // namespace

TEST_P(DialectGolden, WritesTheFixedSelect)
{
    const DialectCase &c = GetParam();
    auto statement = Create(c.kind);
    // Only the Oracle case sets a suffix, which must land behind the pattern and inside the
    // brackets of its comparison. The other expected texts show that nothing is added without it.
    if (c.kind == u"OracleNative"_s)
        statement->OnLikeSuffix = [](const QString &) { return u" escape '\\'"_s; };
    const auto select = FixedSelect();

    // The first flag asks for markers instead of inline values. The second is true only for a
    // sub-select that is to be embedded in another statement.
    const QString text = statement->BuildStatement(nullptr, *select, true, false);

    EXPECT_EQ(Loose(text), c.text);
    // Join value, where value, pattern: in the order of the markers.
    EXPECT_EQ(statement->Parameters, (QStringList { u"1"_s, u"A'100"_s, u"1%"_s }));
    QStringList names;
    for (int i = 0; i < statement->ParameterCount(); ++i)
        names.append(statement->GetParameterName(i));
    // For dialects with unnamed markers the name is the question mark itself; named ones leave out
    // the colon that stands in the text.
    EXPECT_EQ(names, c.parameterNames);
}

// The same limit of 2 takes three forms: "limit 2" at the end for H2 and MySQL, "top 2" right
// after "select" for MSSQL, and "rownum<3" in the where clause for Oracle. The Oracle form has to
// stand before "order by" and is combined with the existing conditions by "and".
INSTANTIATE_TEST_SUITE_P(Dialects, DialectGolden,
    ::testing::Values(
        DialectCase { "H2", u"H2Database"_s,
            u"select katalog.k_sach,katalog.k_pos,m.m_text from katalog "
            "left outer join mat m on ( (katalog.k_matnr = m.m_matnr ) and (m.m_ver = ? ) ) "
            "where (katalog.k_sach = ? ) and ( (upper(katalog.k_pos) like upper(?) ) "
            "or (katalog.k_pos is null ) ) "
            "order by katalog.k_pos asc,upper(m.m_text) desc limit 2"_s,
            { u"?"_s, u"?"_s, u"?"_s } },
        DialectCase { "MySQL", u"MySQLNative"_s,
            u"select katalog.k_sach,katalog.k_pos,m.m_text from katalog "
            "left outer join mat m on ( (katalog.k_matnr = m.m_matnr ) and (m.m_ver = :p_0 ) ) "
            "where (katalog.k_sach = :p_1 ) and ( (upper(katalog.k_pos) like upper(:p_2) ) "
            "or (katalog.k_pos is null ) ) "
            "order by katalog.k_pos asc,upper(m.m_text) desc limit 2"_s,
            { u"p_0"_s, u"p_1"_s, u"p_2"_s } },
        DialectCase { "MSSQL", u"ADOMSSQL"_s,
            u"select top 2 katalog.k_sach,katalog.k_pos,m.m_text from katalog "
            "left outer join mat m on ( (katalog.k_matnr = m.m_matnr ) and (m.m_ver = ? ) ) "
            "where (katalog.k_sach = ? ) and ( (upper(katalog.k_pos) like upper(?) ) "
            "or (katalog.k_pos is null ) ) "
            "order by katalog.k_pos asc,upper(m.m_text) desc"_s,
            { u"?"_s, u"?"_s, u"?"_s } },
        DialectCase { "Oracle", u"OracleNative"_s,
            u"select katalog.k_sach,katalog.k_pos,m.m_text from katalog "
            "left outer join mat m on ( (katalog.k_matnr = m.m_matnr ) and (m.m_ver = :p_0 ) ) "
            "where (katalog.k_sach = :p_1 ) and ( (upper(katalog.k_pos) like upper(:p_2) "
            "escape '\\' ) or (katalog.k_pos is null ) ) and (rownum<3) "
            "order by katalog.k_pos asc,upper(m.m_text) desc"_s,
            { u"p_0"_s, u"p_1"_s, u"p_2"_s } }),
    [](const ::testing::TestParamInfo<DialectCase> &info) { return std::string(info.param.name); });

TEST(SqlStatement, TraceText_WritesValuesInlineQuotedForTheDialect)
{
    // The value holds a backslash and an apostrophe. Both dialects double the apostrophe, but only
    // MySQL doubles the backslash, so one value shows both rules.
    const auto select = FixedSelect(u"C:\\x'1"_s);
    auto h2 = Create(u"H2Database"_s);
    h2->SetLineBreaks(true);
    const QString h2Trace = h2->BuildStatement(nullptr, *select, false, false);
    EXPECT_TRUE(h2Trace.contains(u"\r\n"_s));
    EXPECT_TRUE(Loose(h2Trace).contains(u"(katalog.k_sach = 'C:\\x''1' )"_s))
        << h2Trace.toStdString();
    // The pattern is translated for the trace too: 1* appears as 1%.
    EXPECT_TRUE(Loose(h2Trace).contains(u"upper('1%')"_s));
    // The trace has to run as it stands, so no marker may be left in it.
    EXPECT_FALSE(h2Trace.contains(u'?'));

    // MySQL reads backslashes in literals as escapes, so they are doubled.
    auto mysql = Create(u"MySQLNative"_s);
    const QString mysqlTrace = mysql->BuildStatement(nullptr, *select, false, false);
    EXPECT_TRUE(mysqlTrace.contains(u"(katalog.k_sach = 'C:\\\\x''1' )"_s))
        << mysqlTrace.toStdString();
    // The values are collected all the same.
    EXPECT_EQ(mysql->Parameters, (QStringList { u"1"_s, u"C:\\x'1"_s, u"1%"_s }));
}

TEST(SqlStatement, Exists_SubSelectValuesTakeThePlacesOfItsPlaceholders)
{
    TSqlSelect sub;
    sub.SetFromTable(u"SPRACHE"_s);
    sub.Fields.AddField(u"SPRACHE"_s, u"S_FELD"_s);
    // A comparison of two fields brings no value, so only the two comparisons after it get
    // placeholders.
    sub.Where.AddFieldComparison(
        QString(), u"SPRACHE"_s, u"S_TEXTNR"_s, u"="_s, u"K"_s, u"K_TEXTNR"_s);
    sub.Where.AddValueComparison(u"and"_s, u"SPRACHE"_s, u"S_SPRACH"_s, u"="_s, u"DE"_s);
    sub.Where.AddFunctionComparison(
        u"and"_s, u"upper"_s, u"SPRACHE"_s, u"S_BENENN"_s, u"like"_s, u"upper"_s, u"Sch*"_s);
    // The sub-select has a writer of its own, of another dialect than the outer one. This works
    // because it writes the neutral Placeholder, which the outer writer later replaces with its
    // own markers.
    auto subWriter = Create(u"H2Database"_s);
    const QString subText = subWriter->BuildStatement(nullptr, sub, true, true);
    // A constant with a function gets its placeholder too.
    EXPECT_EQ(subText.count(TZubSqlStatement::Placeholder), 2);
    EXPECT_TRUE(subText.contains(u"upper("_s + TZubSqlStatement::Placeholder + u')'));
    ASSERT_EQ(subWriter->Parameters, (QStringList { u"DE"_s, u"Sch%"_s }));

    TSqlSelect outer;
    outer.SetFromTable(u"KATALOG"_s);
    outer.Joins.FromTable = u"KATALOG"_s;
    outer.Where.AddValueComparison(QString(), u"KATALOG"_s, u"K_SACH"_s, u"="_s, u"A1"_s);
    auto group = std::make_unique<TSqlCondition>();
    // Text and values travel together: the first value belongs to the first placeholder, the
    // second to the second.
    group->AddExists(QString(), subText, subWriter->Parameters);
    group->ToggleNot();
    outer.Where.AddCondition(u"and"_s, std::move(group));
    outer.Where.AddValueComparison(u"and"_s, u"KATALOG"_s, u"K_POS"_s, u"="_s, u"7"_s);

    auto writer = Create(u"MySQLNative"_s);
    const QString text = Loose(writer->BuildStatement(nullptr, outer, true, false));
    // The values of the sub-select come between A1 and 7, where their markers stand in the text.
    // Appended at the end, they would leave p_1 to p_3 bound to the wrong values.
    EXPECT_EQ(writer->Parameters, (QStringList { u"A1"_s, u"DE"_s, u"Sch%"_s, u"7"_s }));
    EXPECT_EQ(text,
        u"select * from katalog where (katalog.k_sach = :p_0 ) and (not( ( exists "
        "(select sprache.s_feld from sprache where (sprache.s_textnr = k.k_textnr ) "
        "and (sprache.s_sprach = :p_1 ) and (upper(sprache.s_benenn) like upper(:p_2) ) ) ) ) ) "
        "and (katalog.k_pos = :p_3 )"_s);

    // Inline for the trace; a value without a placeholder left is dropped.
    outer.Where.GetGroup(1).GetComparison(0).Values.append(u"extra"_s);
    // The second run uses the same model and the same writer, so the first must not have replaced
    // the placeholders in the stored text, and the value list has to start empty again.
    const QString trace = writer->BuildStatement(nullptr, outer, false, false);
    EXPECT_TRUE(trace.contains(u"(sprache.s_sprach = 'DE' )"_s)) << trace.toStdString();
    EXPECT_TRUE(trace.contains(u"upper('Sch%')"_s)) << trace.toStdString();
    EXPECT_FALSE(trace.contains(TZubSqlStatement::Placeholder));
    EXPECT_EQ(writer->Parameters, (QStringList { u"A1"_s, u"DE"_s, u"Sch%"_s, u"7"_s }));
}

namespace
{

// With rightIsField set, the right side is the column MAT.M_NAME, and rightFunction and value are
// not used.
struct LikeCase {
    const char *name;
    QString rightFunction;
    QString value;
    bool rightIsField;
    QString text;
    QStringList parameters;
};

void PrintTo(const LikeCase &c, std::ostream *os)
{
    *os << c.name;
}

class LikeComparison : public ::testing::TestWithParam<LikeCase>
{
};

} // namespace

TEST_P(LikeComparison, WritesPatternsExactValuesAndSuffix)
{
    const LikeCase &c = GetParam();
    TSqlSelect select;
    select.SetFromTable(u"MAT"_s);
    // Built by hand instead of through an Add method with fixed operands, so that the right side
    // can be either a field or a value with a function.
    auto comparison = std::make_unique<TSqlSimpleCondition>();
    comparison->Left.SetField(u"MAT"_s, u"M_TEXT"_s);
    comparison->Operator = u"like"_s;
    if (c.rightIsField)
        comparison->Right.SetField(u"MAT"_s, u"M_NAME"_s);
    else
        comparison->Right.SetValueFunction(c.rightFunction, c.value);
    select.Where.AddComparison(QString(), std::move(comparison));

    auto writer = Create(u"OracleNative"_s);
    // The suffix repeats the operator it was given, so the expected text shows both whether the
    // callback was used and what it received.
    writer->OnLikeSuffix = [](const QString &op) { return u"escape-after-"_s + op; };
    // Only the where clause is written. The writer is new for each case, so the first marker is
    // p_0.
    EXPECT_EQ(Loose(writer->WhereClause(nullptr, select)), c.text);
    EXPECT_EQ(writer->Parameters, c.parameters);
}

// In a pattern * and ? become % and _, so Sch*r? is bound as Sch%r_. A quoted value turns "like"
// into "=", loses its outer blanks and its function, and gets no suffix, since it is no longer a
// pattern.
INSTANTIATE_TEST_SUITE_P(Cases, LikeComparison,
    ::testing::Values(LikeCase { "Pattern", QString(), u"Sch*r?"_s, false,
                          u"where (mat.m_text like :p_0 escape-after-like )"_s, { u"Sch%r_"_s } },
        LikeCase { "QuotedIsExact", u"upper"_s, u"' abc '"_s, false,
            u"where (mat.m_text = :p_0 )"_s, { u"abc"_s } },
        LikeCase { "TwoApostrophesAreEmpty", QString(), u"''"_s, false,
            u"where (mat.m_text = :p_0 )"_s, { QString() } },
        LikeCase { "FieldHasNoSuffix", QString(), QString(), true,
            u"where (mat.m_text like mat.m_name )"_s, {} }),
    [](const ::testing::TestParamInfo<LikeCase> &info) { return std::string(info.param.name); });

TEST(SqlStatement, CountOnly_IgnoresDistinctFieldsAndTop)
{
    auto select = FixedSelect();
    select->CountOnly = true;
    select->Distinct = true;
    auto mssql = Create(u"ADOMSSQL"_s);
    // The three fields, "distinct" and the limit of 2 all have to disappear. The text is compared
    // without Loose, so its two trailing blanks count.
    EXPECT_EQ(mssql->SelectClause(nullptr, *select), u"select count(*)  "_s);

    select->CountOnly = false;
    select->Fields.Clear();
    select->RowLimit = 0;
    // Without fields the select takes *, and a limit of 0 writes no "top".
    EXPECT_EQ(Loose(mssql->SelectClause(nullptr, *select)), u"select distinct *"_s);
    EXPECT_TRUE(select->SelectsAllFields());
}

TEST(SqlStatement, H2_CaseInsensitiveColumnIsComparedAgainWithCase)
{
    // Answers for TABLE.COLUMN whether the column compares without case, and records each question
    // in Asked.
    TFixedFieldInfo info;
    info.CaseInsensitive.insert(u"KATALOG.K_SACH"_s, true);
    info.CaseInsensitive.insert(u"MAT.M_TEXT"_s, true);
    info.CaseInsensitive.insert(u"MAT.M_NAME"_s, false);

    TSqlSelect select;
    select.SetFromTable(u"KATALOG"_s);
    select.Where.AddValueComparison(QString(), u"KATALOG"_s, u"K_SACH"_s, u"="_s, u"Ab"_s);
    auto h2 = Create(u"H2Database"_s);
    // The first comparison uses the column as declared and would also accept ab; the second, on
    // the substring, compares with case and leaves only Ab. The value is written twice, so it also
    // has to be in the list twice.
    EXPECT_EQ(Loose(h2->BuildStatement(&info, select, true, false)),
        u"select * from katalog where ( ( (katalog.k_sach = ?) and "
        "(substring(katalog.k_sach,0) = ?) ) )"_s);
    EXPECT_EQ(h2->Parameters, (QStringList { u"Ab"_s, u"Ab"_s }));
    EXPECT_TRUE(Loose(h2->BuildStatement(&info, select, false, false))
                    .contains(u"(substring(katalog.k_sach,0) = 'Ab')"_s));
    // The trace run before wrote its values inline. WhereClause takes no such argument and follows
    // this switch, so the markers are turned on again for the calls below.
    h2->UseParameters = true;

    // The alias is resolved to its table before asking; "upper" on the field
    // is dropped from both sides.
    auto join = std::make_unique<TSqlJoin>();
    join->SetJoin(jtInner, u"KATALOG"_s, u"MAT"_s, u"M"_s, TSqlCondition());
    select.Joins.Add(std::move(join));
    select.Where.Clear();
    select.Where.AddFunctionComparison(
        QString(), u"upper"_s, u"M"_s, u"M_TEXT"_s, u"like"_s, u"upper"_s, u"s*"_s);
    const QString upperText = Loose(h2->WhereClause(&info, select));
    EXPECT_EQ(upperText, u"where (m.m_text like ? )"_s);
    // The writer must ask with the real table name. With M.M_TEXT it would miss the entry
    // MAT.M_TEXT and would not see that the column ignores case.
    EXPECT_EQ(info.Asked.last(), u"MAT.M_TEXT"_s);

    // A quoted "like" value compares exactly on both sides.
    select.Where.Clear();
    select.Where.AddValueComparison(QString(), u"M"_s, u"M_TEXT"_s, u"like"_s, u"'Nut'"_s);
    // Emptied by hand, so that the list checked below holds only the values of the next call.
    h2->Parameters.clear();
    EXPECT_EQ(Loose(h2->WhereClause(&info, select)),
        u"where ( ( (m.m_text = ? ) and (substring(m.m_text,0) = ?) ) )"_s);
    EXPECT_EQ(h2->Parameters, (QStringList { u"Nut"_s, u"Nut"_s }));

    // A pattern on both sides in its stored form; the empty value as empty.
    select.Where.Clear();
    select.Where.AddValueComparison(QString(), u"M"_s, u"M_TEXT"_s, u"like"_s, u"N*"_s);
    select.Where.AddValueComparison(u"or"_s, u"M"_s, u"M_TEXT"_s, u"="_s, u"''"_s);
    h2->Parameters.clear();
    h2->WhereClause(&info, select);
    // Two comparisons, each written twice, need four values. N* is already N% in both places, and
    // the empty value is listed as well; leaving it out would shift the values behind it against
    // their markers.
    EXPECT_EQ(h2->Parameters, (QStringList { u"N%"_s, u"N%"_s, QString(), QString() }));

    // A column that compares with case, and other operators, stay plain.
    select.Where.Clear();
    select.Where.AddValueComparison(QString(), u"M"_s, u"M_NAME"_s, u"="_s, u"x"_s);
    // With "<>" the second comparison is not added, even though this column ignores case.
    select.Where.AddValueComparison(u"and"_s, u"M"_s, u"M_TEXT"_s, u"<>"_s, u"x"_s);
    EXPECT_EQ(
        Loose(h2->WhereClause(&info, select)), u"where (m.m_name = ? ) and (m.m_text <> ? )"_s);
}

TEST(SqlStatement, Limits_ByDialectAndPart)
{
    TSqlSelect select;
    select.SetFromTable(u"KATALOG"_s);
    select.RowLimit = 10;

    auto oracle = Create(u"OracleNative"_s);
    // The comparison is strict, so 11 stands for ten rows. With no other condition the limit alone
    // makes up the where clause.
    EXPECT_EQ(oracle->WhereClause(nullptr, select), u"where  rownum<11"_s);
    // In Oracle rownum is a pudo-column and is written without its table; H2 treats the same entry
    // as an ordinary column, as the text katalog.rownum further down shows.
    select.Fields.AddField(u"KATALOG"_s, u"ROWNUM"_s);
    EXPECT_EQ(Loose(oracle->SelectClause(nullptr, select)), u"select rownum"_s);

    // The H2 limit goes only into the whole statement.
    auto h2 = Create(u"H2Database"_s);
    // For H2 a caller of StatementText gets no limit, and only BuildStatement adds it. For MySQL
    // it is already in StatementText.
    EXPECT_FALSE(h2->StatementText(nullptr, select).contains(u"limit"_s));
    EXPECT_TRUE(Loose(h2->BuildStatement(nullptr, select, true, false)).endsWith(u" limit 10"_s));
    auto mysql = Create(u"MySQLNative"_s);
    EXPECT_TRUE(Loose(mysql->StatementText(nullptr, select)).endsWith(u" limit 10"_s));

    select.RowLimit = 0;
    EXPECT_EQ(Loose(h2->BuildStatement(nullptr, select, true, false)),
        u"select katalog.rownum from katalog"_s);
    // With neither condition nor limit the clause is empty, without even the word "where".
    EXPECT_EQ(oracle->WhereClause(nullptr, select), QString());
    EXPECT_FALSE(mysql->StatementText(nullptr, select).contains(u"limit"_s)) << "0 is no limit";
}

TEST(SqlStatement, IncompleteParts_AreMarkedForTheDatabaseToReport)
{
    TSqlSelect select;
    select.SetFromTable(u"KATALOG"_s);
    auto join = std::make_unique<TSqlJoin>();
    // No known join type, and the join has no table either. The writer does not throw but puts a
    // mark in the text.
    join->JoinType = 7;
    // Field and value are present, yet the empty operator alone makes the comparison invalid.
    join->OnCondition.AddValueComparison(QString(), u"KATALOG"_s, u"K_SACH"_s, QString(), u"x"_s);
    select.Joins.Add(std::move(join));
    // A comparison with nothing filled in must be marked as well. Leaving it out silently would
    // remove the filter and return more rows than were asked for.
    select.Where.AddComparison(QString(), std::make_unique<TSqlSimpleCondition>());

    auto writer = Create(u"MySQLNative"_s);
    const QString text = Loose(writer->BuildStatement(nullptr, select, true, false));
    EXPECT_EQ(text,
        u"select * from katalog Error_In_JoinType ???? on ( (( Invalid Condition ) ) ) "
        "where (( Invalid Condition ) )"_s);
}

TEST(SqlStatement, Parameters_NamesErrorsAndTraceList)
{
    auto oracle = Create(u"OracleNative"_s);
    // The fixed select gives three values, so the valid indexes are 0 to 2, and 3 is the first
    // wrong one.
    oracle->BuildStatement(nullptr, *FixedSelect(), true, false);
    EXPECT_EQ(oracle->GetParameterName(2), u"p_2"_s);
    EXPECT_EQ(oracle->GetParameterValue(1), u"A'100"_s);
    try {
        oracle->GetParameterName(3);
        FAIL() << "no exception";
    } catch (const QKException &e) {
        EXPECT_EQ(e.WideMessage(), u"TZubSqlStatement.GetParameterName: Falscher Indexwert: 3"_s);
    }
    EXPECT_THROW(oracle->GetParameterName(-1), QKException);
    EXPECT_THROW(oracle->GetParameterValue(3), QKException);

    // Each pair of name and value is enclosed in double quotes as a whole, and double quotes
    // inside it are doubled; apostrophes stay as they are.
    EXPECT_EQ(FormatParameterList({ u"p_0"_s, u"p_1"_s }, { u"A'1"_s, u"say \"hi\""_s }),
        u"\"p_0 = A'1\",\"p_1 = say \"\"hi\"\"\""_s);
    EXPECT_EQ(FormatParameterList({}, {}), QString());

    // Assign takes values, marker kind, separator and switch, not the callbacks.
    TZubMSSQLSqlStatement copy;
    // Gives the copy a separator other than one blank, so that the blank found after Assign must
    // come from the source.
    copy.SetLineBreaks(true);
    // Assign works across dialects: the MSSQL writer takes over Oracle's named markers.
    copy.Assign(*oracle);
    EXPECT_EQ(copy.Parameters, oracle->Parameters);
    EXPECT_TRUE(copy.NamedParameters);
    EXPECT_EQ(copy.Separator, u" "_s);
    EXPECT_FALSE(static_cast<bool>(copy.OnMapTableName));
    // Reset drops the values and also turns the markers off, so a writer that is used further
    // needs UseParameters set again for its clause methods.
    copy.Reset();
    EXPECT_EQ(copy.ParameterCount(), 0);
    EXPECT_FALSE(copy.UseParameters);
}

TEST(SqlStatement, StatementClass_ByExactDatabaseKind)
{
    EXPECT_NE(
        dynamic_cast<TZubH2DatabaseSqlStatement *>(GetSqlStatementClass(u"H2Database"_s)().get()),
        nullptr);
    EXPECT_NE(
        dynamic_cast<TZubMySQLUniSqlStatement *>(GetSqlStatementClass(u"MySQLNative"_s)().get()),
        nullptr);
    EXPECT_NE(
        dynamic_cast<TZubOracleSqlStatement *>(GetSqlStatementClass(u"OracleNative"_s)().get()),
        nullptr);
    const auto mssql = GetSqlStatementClass(u"ADOMSSQL"_s)();
    EXPECT_NE(dynamic_cast<TZubMSSQLSqlStatement *>(mssql.get()), nullptr);
    // A dynamic_cast also succeeds for derived classes, so the MSSQL writer is checked not to be
    // an H2 writer as well.
    EXPECT_EQ(dynamic_cast<TZubH2DatabaseSqlStatement *>(mssql.get()), nullptr);
    // The kind is compared with case. An unknown or empty kind gives null, which has to be checked
    // before the result is called.
    EXPECT_EQ(GetSqlStatementClass(u"h2database"_s), nullptr);
    EXPECT_EQ(GetSqlStatementClass(QString()), nullptr);
    EXPECT_EQ(TZubSqlStatement::Placeholder.size(), 27);
}
