/*
 * Checks a filter that is applied to a row the database has already returned: the row's texts are
 * compared once more with a condition tree. Each entry of the case table fills an empty
 * TSqlCondition, and the parameterised test compares the answer of Matches with the entry's kept
 * flag. The expected answers follow one rule: a row goes only when the condition is surely not
 * met, and whatever its texts cannot decide keeps it. The two plain tests at the end call
 * MatchSqlComparison directly, where the third answer Unknown is visible, and run Matches on
 * another implementation of the row interface.
 */
#include "catalogue/zub_sql_match.h"

#include "catalogue/zub_sql_model.h"

#include "support/zub_test_support.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace
{

// The row that a case-insensitive database returned.
const QStringList RowNames { u"KATALOG.K_SACH"_s, u"KATALOG.K_POS"_s, u"MAT.M_TEXT"_s };
// The values stand at the index of their names in RowNames, so both lists have to change together.
// The capital letter in Abc is what lets the cases tell a comparison with case from one without.
const QStringList RowValues { u"Abc"_s, u"10"_s, u"Mutter M8"_s };

// build receives an empty condition and fills it; kept is the answer expected from Matches.
struct MatchCase {
    // Becomes part of the test's name, so it must be unique and consist of letters, digits or
    // underscores.
    const char *name;
    std::function<void(TSqlCondition &)> build;
    bool kept;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// MatchCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const MatchCase &c, std::ostream *os)
{
    *os << c.name;
}

class RowRecheck : public ::testing::TestWithParam<MatchCase>
{
};

// One comparison on KATALOG.K_SACH (value "Abc").
std::function<void(TSqlCondition &)> Sach(const QString &op, const QString &value)
{
    // Captured by value: the arguments are temporaries of the case table and are gone when the
    // test runs the builder.
    return [op, value](TSqlCondition &where) {
        where.AddValueComparison(QString(), u"KATALOG"_s, u"K_SACH"_s, op, value);
    };
}

// Like Sach with a free choice of table and column, for K_POS, for names in another case and for
// columns that the row lacks.
std::function<void(TSqlCondition &)> Field(
    const QString &table, const QString &field, const QString &op, const QString &value)
{
    return
        [=](TSqlCondition &where) { where.AddValueComparison(QString(), table, field, op, value); };
}

// Appends one comparison to a condition being built, whereas Sach and Field return a whole
// builder. The connector ties the new item to the one before it and is empty for the first.
void Add(TSqlCondition &where, const QString &connector, const QString &field, const QString &op,
    const QString &value)
{
    where.AddValueComparison(connector, u"KATALOG"_s, field, op, value);
}

} // namespace

TEST_P(RowRecheck, KeepsOnlyRowsThatCanMeetTheCondition)
{
    // A fresh condition for each case, because builders may also negate it, not only add to it.
    TSqlCondition where;
    GetParam().build(where);
    EXPECT_EQ(where.Matches(RowNames, RowValues), GetParam().kept) << where.GetText().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Cases, RowRecheck,
    ::testing::Values(
        // Equality is exact and case-sensitive; trailing blanks do not count.
        MatchCase { "EqualSameCase", Sach(u"="_s, u"Abc"_s), true },
        MatchCase { "EqualOtherCase", Sach(u"="_s, u"abc"_s), false },
        MatchCase { "EqualIsNotAPrefixTest", Sach(u"="_s, u"Ab"_s), false },
        MatchCase { "EqualTrailingBlank", Sach(u"="_s, u"Abc  "_s), true },
        MatchCase { "EqualQuotedIsTheLiteralTheServerGot", Sach(u"="_s, u"'Abc'"_s), false },
        // "<>" is the opposite of equality, not of a prefix match.
        MatchCase { "NotEqualPrefix", Sach(u"<>"_s, u"Ab"_s), true },
        MatchCase { "NotEqualOtherCase", Sach(u"<>"_s, u"abc"_s), true },
        MatchCase { "NotEqualSame", Sach(u"<>"_s, u"Abc"_s), false },
        MatchCase { "NotEqualBang", Sach(u"!="_s, u"Abc"_s), false },
        // "like": a quoted value is exact, a pattern matches the whole value.
        MatchCase { "LikeQuotedExact", Sach(u"like"_s, u"' Abc '"_s), true },
        MatchCase { "LikeQuotedOtherCase", Sach(u"like"_s, u"'abc'"_s), false },
        MatchCase { "LikeQuotedPrefix", Sach(u"like"_s, u"'Ab'"_s), false },
        MatchCase { "LikeStar", Sach(u"like"_s, u"A*"_s), true },
        MatchCase { "LikeQuestionMark", Sach(u"like"_s, u"A?c"_s), true },
        MatchCase { "LikeSqlWildcards", Sach(u"like"_s, u"%b_"_s), true },
        MatchCase { "LikeWholeValue", Sach(u"like"_s, u"Ab"_s), false },
        MatchCase { "LikeOtherCase", Sach(u"like"_s, u"a*"_s), false },
        MatchCase { "LikeUpperBothSides",
            [](TSqlCondition &where) {
                where.AddFunctionComparison(QString(), u"upper"_s, u"KATALOG"_s, u"K_SACH"_s,
                    u"like"_s, u"upper"_s, u"a*"_s);
            },
            true },
        MatchCase { "LikeUpperOnlyOnTheField",
            [](TSqlCondition &where) {
                where.AddFunctionComparison(QString(), u"upper"_s, u"KATALOG"_s, u"K_SACH"_s,
                    u"like"_s, QString(), u"a*"_s);
            },
            false },
        // Ordering depends on the column's type, which the row does not tell:
        // "10" >= "9" holds for numbers.
        MatchCase {
            "GreaterOrEqualIsKept", Field(u"KATALOG"_s, u"K_POS"_s, u">="_s, u"9"_s), true },
        MatchCase { "NamesIgnoreCase", Field(u"katalog"_s, u"k_sach"_s, u"="_s, u"abc"_s), false },
        MatchCase { "FieldNotInTheRow", Field(u"MAT"_s, u"M_NAME"_s, u"="_s, u"x"_s), true },
        MatchCase { "EmptyValue", Sach(u"="_s, QString()), true },
        MatchCase { "IsNull",
            [](TSqlCondition &where) { where.AddIsNull(QString(), u"KATALOG"_s, u"K_SACH"_s); },
            true },
        MatchCase { "FieldAgainstField",
            [](TSqlCondition &where) {
                where.AddFieldComparison(
                    QString(), u"KATALOG"_s, u"K_SACH"_s, u"="_s, u"MAT"_s, u"M_TEXT"_s);
            },
            true },
        // "and" binds more strongly than "or".
        MatchCase { "OrThenAnd",
            [](TSqlCondition &where) {
                // Met or (10 = 99 and 10 = 98) keeps the row. Read strictly from left to right,
                // (met or not) and not would drop it.
                Add(where, QString(), u"K_SACH"_s, u"="_s, u"Abc"_s); // met
                Add(where, u"or"_s, u"K_POS"_s, u"="_s, u"99"_s);
                Add(where, u"and"_s, u"K_POS"_s, u"="_s, u"98"_s);
            },
            true },
        MatchCase { "AndThenOr",
            [](TSqlCondition &where) {
                Add(where, QString(), u"K_SACH"_s, u"="_s, u"abc"_s);
                Add(where, u"and"_s, u"K_POS"_s, u"="_s, u"10"_s); // met
                // (Not met and met) or met keeps the row; with "or" binding first, not met and
                // (met or met) would drop it. The connector in capitals has to count like "or".
                Add(where, u"OR"_s, u"K_POS"_s, u"="_s, u"10"_s); // met
            },
            true },
        MatchCase { "OrBeforeFailingAnds",
            [](TSqlCondition &where) {
                // The first run consists of this comparison alone and is met, so the three failing
                // or passing parts after "or" no longer matter. From left to right the last "and"
                // would make the result false.
                Add(where, QString(), u"K_SACH"_s, u"="_s, u"Abc"_s);
                Add(where, u"or"_s, u"K_POS"_s, u"="_s, u"99"_s);
                Add(where, u"and"_s, u"K_POS"_s, u"="_s, u"10"_s);
                Add(where, u"and"_s, u"K_SACH"_s, u"="_s, u"x"_s);
            },
            true },
        MatchCase { "NoRunMet",
            [](TSqlCondition &where) {
                // K_POS = 10 holds, but "and" ties it to K_SACH = x, which fails. Neither run is
                // met, and nothing is undecided, so the row goes.
                Add(where, QString(), u"K_SACH"_s, u"="_s, u"abc"_s);
                Add(where, u"or"_s, u"K_POS"_s, u"="_s, u"10"_s);
                Add(where, u"and"_s, u"K_SACH"_s, u"="_s, u"x"_s);
            },
            false },
        // Negation.
        MatchCase { "NegatedBothMet",
            [](TSqlCondition &where) {
                // Both parts are surely met, so the negated group is surely not met. Only this
                // certainty allows the row to be dropped.
                auto group = std::make_unique<TSqlCondition>();
                group->AddValueComparison(QString(), u"KATALOG"_s, u"K_SACH"_s, u"="_s, u"Abc"_s);
                group->AddValueComparison(u"and"_s, u"KATALOG"_s, u"K_POS"_s, u"="_s, u"10"_s);
                group->ToggleNot();
                where.AddCondition(QString(), std::move(group));
            },
            false },
        MatchCase { "NegatedEmptyGroup", [](TSqlCondition &where) { where.ToggleNot(); }, true },
        MatchCase { "NegatedUndecidable",
            [](TSqlCondition &where) {
                // The row cannot answer the exists part, so met and unknown stays unknown, and its
                // negation is unknown too. Counting unknown as met before negating would lose a
                // row that may belong to the result.
                auto group = std::make_unique<TSqlCondition>();
                group->AddValueComparison(QString(), u"KATALOG"_s, u"K_SACH"_s, u"="_s, u"Abc"_s);
                group->AddExists(u"and"_s, u"select 1"_s, {});
                group->ToggleNot();
                where.AddCondition(QString(), std::move(group));
            },
            true },
        MatchCase { "NegatedFailedAnd",
            [](TSqlCondition &where) {
                where.AddValueComparison(QString(), u"KATALOG"_s, u"K_SACH"_s, u"="_s, u"x"_s);
                where.AddExists(u"and"_s, u"select 1"_s, {});
                where.ToggleNot();
            },
            true },
        MatchCase { "UndecidableOrFailed",
            [](TSqlCondition &where) {
                // MAT.M_NAME is not among the row's names, so its comparison is unknown. Not met
                // or unknown can still be true, and the row stays.
                Add(where, QString(), u"K_SACH"_s, u"="_s, u"x"_s);
                where.AddValueComparison(u"or"_s, u"MAT"_s, u"M_NAME"_s, u"="_s, u"x"_s);
            },
            true },
        MatchCase { "UndecidableAndFailed",
            [](TSqlCondition &where) {
                // The same two comparisons joined by "and": one sure failure decides the whole,
                // whatever the unknown part would give.
                Add(where, QString(), u"K_SACH"_s, u"="_s, u"x"_s);
                where.AddValueComparison(u"and"_s, u"MAT"_s, u"M_NAME"_s, u"="_s, u"x"_s);
            },
            false }),
    [](const ::testing::TestParamInfo<MatchCase> &info) { return std::string(info.param.name); });

TEST(SqlMatch, Comparison_EmptyValueTwoApostrophesAndFunctions)
{
    // The arguments are the row's value, the function on it, the operator, the compared value and
    // the function on that. Two apostrophes mean the empty value here, although "=" takes other
    // quoted values literally, apostrophes included.
    EXPECT_EQ(MatchSqlComparison(QString(), QString(), u"="_s, u"''"_s, QString()), TSqlMatch::Yes);
    EXPECT_EQ(MatchSqlComparison(u"x"_s, QString(), u"="_s, u"''"_s, QString()), TSqlMatch::No);
    EXPECT_EQ(
        MatchSqlComparison(QString(), QString(), u"like"_s, u"''"_s, QString()), TSqlMatch::Yes);
    // The texts differ only in the case of the first letter, so "upper" on both sides makes them
    // equal. The function's name is accepted in either case.
    EXPECT_EQ(MatchSqlComparison(u"Straße"_s, u"upper"_s, u"="_s, u"straße"_s, u"UPPER"_s),
        TSqlMatch::Yes);
    // The texts are equal, yet soundex is not evaluated, so neither Yes nor No would be justified.
    EXPECT_EQ(
        MatchSqlComparison(u"ab"_s, u"soundex"_s, u"="_s, u"ab"_s, QString()), TSqlMatch::Unknown);
    // The same holds for an operator that is not evaluated, here "in".
    EXPECT_EQ(
        MatchSqlComparison(u"ab"_s, QString(), u"in"_s, u"ab"_s, QString()), TSqlMatch::Unknown);
}

TEST(SqlMatch, RowValues_ThroughAnyLookup)
{
    // A record type answers through the interface by field name alone.
    class TFieldOnly : public ISqlRowValues
    {
    public:
        // The table name is ignored, so the condition's table K does not matter. Returning false
        // reports the field as missing and leaves value untouched.
        bool FindValue(const QString &, const QString &field, QString &value) const override
        {
            if (field != u"K_SACH"_s)
                return false;
            value = u"Abc"_s;
            return true;
        }
    };
    TSqlCondition where;
    where.AddValueComparison(QString(), u"K"_s, u"K_SACH"_s, u"="_s, u"Abc"_s);
    EXPECT_TRUE(where.Matches(TFieldOnly()));
    where.AddValueComparison(u"and"_s, u"K"_s, u"K_SACH"_s, u"like"_s, u"abc"_s);
    // Without a wildcard "like" compares the whole value with case, so Abc fails against abc, and
    // "and" makes the whole condition fail.
    EXPECT_FALSE(where.Matches(TFieldOnly()));

    // A name without a value slot counts as missing.
    QString value;
    // The name A.B sits at index 0, but the value list is empty; the lookup has to report that
    // instead of reading past the end.
    EXPECT_FALSE(TSqlRowValueList({ u"A.B"_s }, {}).FindValue(u"A"_s, u"B"_s, value));
}
