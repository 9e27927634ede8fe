// The condition evaluator of filters: comparisons, precedence, brackets and
// the answers to sequences that are not well formed.

#include "print/zub_print_layout_condition.h"

#include "support/zub_test_support.h"

using namespace Qt::StringLiterals;

namespace
{

// The result and the syntax error are separate expectations: a sequence that is not well formed
// still has to return a definite value, so each row states both.
struct ConditionCase {
    const char *name;
    // One token per word: "@name" is an operator, any other word an operand
    // ("_" stands for a blank inside an operand).
    const char *tokens;
    // Checked for malformed rows too: "1 @= 1 @and" must still give true and "1 @= 2 @or" false,
    // the value of the part before the dangling operator.
    bool result;
    bool syntaxError;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ConditionCase; without it, failures would show the row as raw bytes.
void PrintTo(const ConditionCase &row, std::ostream *os)
{
    *os << row.name;
}

// Turns "abc @not_like a" into AddValue("abc"), AddOperator with the code for "not like", and
// AddValue("a"), in that order. Nothing is checked here, so malformed sequences reach the
// evaluator as written.
TBooleanFunction Build(const char *tokens)
{
    TBooleanFunction function;
    // Skipping empty parts makes the "EmptyFilter" row add nothing at all; otherwise splitting ""
    // would yield one empty word and so an empty operand.
    const QStringList words = QString::fromUtf8(tokens).split(u' ', Qt::SkipEmptyParts);
    for (const QString &word : words) {
        if (word.startsWith(u'@'))
            function.AddOperator(
                TBooleanFunction::OperatorFromName(word.mid(1).replace(u'_', u' ')));
        else
            function.AddValue(QString(word).replace(u'_', u' '));
    }
    return function;
}

class BooleanFunctionTest : public testing::TestWithParam<ConditionCase>
{
};

TEST_P(BooleanFunctionTest, Evaluate)
{
    const ConditionCase &row = GetParam();
    const TBooleanFunction function = Build(row.tokens);
    // Starts empty for each row, because an empty text after Evaluate is read as "no syntax
    // error".
    QString error;
    EXPECT_EQ(function.Evaluate(error), row.result) << row.tokens;
    EXPECT_EQ(!error.isEmpty(), row.syntaxError) << row.tokens;
    if (row.syntaxError) {
        EXPECT_EQ(error, u"Syntaxfehler"_s);
    }
}

// The precedence rows are chosen so that a wrong grouping changes the answer: "1 @= 1 @or 1 @= 2
// @and 1 @= 2" is true or (false and false), thus true, while plain left to right would give
// false. The names become test names, so they must be unique and hold only letters and digits.
INSTANTIATE_TEST_SUITE_P(Table, BooleanFunctionTest,
    testing::Values(ConditionCase { "EqualSame", "A @= A", true, false },
        ConditionCase { "EqualIsCaseSensitive", "a @= A", false, false },
        ConditionCase { "NotEqual", "a @<> A", true, false },
        ConditionCase { "LikeIgnoresCase", "a @like A*", true, false },
        ConditionCase { "LikeOneCharacter", "abc @like a?c", true, false },
        ConditionCase { "LikeAddsNoStar", "abc @like a", false, false },
        ConditionCase { "LikeDoubleStar", "abc @like a**", true, false },
        ConditionCase { "NotLike", "abc @not_like a", true, false },
        ConditionCase { "NumbersCompareAsNumbers", "10 @> 9", true, false },
        ConditionCase { "NegativeBelowPositive", "-5 @< 3", true, false },
        ConditionCase { "EachDigitRunIsANumber", "1.10 @> 1.9", true, false },
        ConditionCase { "TextWithNumbers", "Item_2 @< Item_10", true, false },
        ConditionCase { "GreaterEqualOnEqual", "7 @>= 7", true, false },
        ConditionCase { "LessEqual", "8 @<= 7", false, false },
        ConditionCase { "AndBeforeOr", "1 @= 1 @or 1 @= 2 @and 1 @= 2", true, false },
        ConditionCase { "AndBeforeOrOnTheLeft", "1 @= 2 @and 1 @= 1 @or 1 @= 1", true, false },
        ConditionCase { "NotOfBracket", "@not @( 1 @= 2 @or 1 @= 2 @)", true, false },
        ConditionCase { "BracketGroups", "@( 1 @= 1 @or 1 @= 2 @) @and 1 @= 2", false, false },
        ConditionCase { "NestedBrackets", "@( @( 1 @= 2 @) @or 2 @= 2 @)", true, false },
        ConditionCase { "NotNot", "@not @not 1 @= 1", true, true },
        ConditionCase { "UnclosedBracket", "@( 1 @= 1", true, true },
        ConditionCase { "UnclosedBracketOfFalse", "@( 1 @= 2", true, true },
        ConditionCase { "ErrorInsideBracket", "@( 1 @= 2 @and @) @or 1 @= 2", true, true },
        ConditionCase { "TrailingAndKeepsPartialTrue", "1 @= 1 @and", true, true },
        ConditionCase { "TrailingOrKeepsPartialFalse", "1 @= 2 @or", false, true },
        ConditionCase { "SingleOperand", "A", true, true },
        ConditionCase { "EmptyFilter", "", true, true },
        ConditionCase { "ComparisonOnItsOwn", "@= 1", true, true },
        ConditionCase { "MissingRightOperand", "1 @= @and 1 @= 1", true, true },
        ConditionCase { "UnknownOperatorPartialFalse", "1 @= 2 @xor 1 @= 1", false, true },
        ConditionCase { "UnknownOperatorPartialTrue", "1 @= 1 @xor 1 @= 2", true, true }),
    [](const auto &info) { return std::string(info.param.name); });

TEST(BooleanFunction, OperatorNames_MatchExactly)
{
    EXPECT_EQ(TBooleanFunction::OperatorFromName(u"not like"_s), bfNotLike);
    EXPECT_EQ(TBooleanFunction::OperatorFromName(u"AND"_s), bfNone);
    EXPECT_EQ(TBooleanFunction::OperatorFromName(QString()), bfNone);
    EXPECT_EQ(TBooleanFunction::OperatorName(bfGreaterEqual), u">="_s);
    // QString's == treats null and empty as equal, so either passes here.
    EXPECT_EQ(TBooleanFunction::OperatorName(bfNone), QString());
    EXPECT_EQ(TBooleanFunction::OperatorName(99), QString());
}

} // namespace
