/*
 * Pins parsing, arithmetic, rounding and text output of the decimal type with exact expected
 * values. The helper D reads its literals through TryParse, so a parser fault shows up in the
 * arithmetic and rounding tests as well. Expected values are mostly decimals too; text is compared
 * where the written form matters. Quotients and long products are expected with 18 decimals, and
 * ties go to the even neighbour.
 */
#include "foundation/text/zub_decimal.h"

#include "foundation/core/zub_exception.h"

#include "support/zub_test_support.h"

using namespace Qt::StringLiterals;

namespace
{

// A text that does not parse is recorded as a failure naming that text, but the test goes on with
// the value TryParse left behind.
TZubDecimal D(const char16_t *text)
{
    TZubDecimal value;
    EXPECT_TRUE(TZubDecimal::TryParse(QStringView(text), value)) << QString::fromUtf16(text).toStdString();
    return value;
}

} // namespace

TEST(Decimal, ParseAndText_ExactForStoredForms)
{
    // Input and the plain text it must come back as: blanks around it, a plus sign, a decimal
    // comma and trailing zeros disappear. Two rows sit on a tie at the 19th decimal: 5e-19 goes to
    // 0 and 1.5e-18 to 2e-18, both even.
    const struct {
        const char16_t *text;
        const char16_t *plain;
    } cases[] = {
        { u"0.15", u"0.15" }, { u"1,1", u"1.1" }, { u" -4.550 ", u"-4.55" }, { u"+7", u"7" },
        { u"1e-3", u"0.001" }, { u"2.5E2", u"250" }, { u"0.125049", u"0.125049" },
        { u"0.0000000000000000005", u"0" }, { u"0.0000000000000000015", u"0.000000000000000002" },
        { u"123456789012345678901234.5", u"123456789012345678901234.5" }, { u"-0", u"0" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(D(c.text).ToText(), QString::fromUtf16(c.plain)) << QString::fromUtf16(c.text).toStdString();

    for (const auto *bad : { u"", u" ", u"1.2.3", u"1 000", u"abc", u"1e", u"--1", u"1.5x", u"." }) {
        // Starts at 5 so that a refused text must be seen to reset the value to zero.
        TZubDecimal value = 5;
        EXPECT_FALSE(TZubDecimal::TryParse(QStringView(bad), value)) << QString::fromUtf16(bad).toStdString();
        EXPECT_TRUE(value.IsZero());
    }
    // beyond the 128-bit range
    TZubDecimal value;
    EXPECT_FALSE(TZubDecimal::TryParse(u"1e40", value));
    EXPECT_FALSE(TZubDecimal::TryParse(u"9999999999999999999999999999999999999999", value));
}

TEST(Decimal, Arithmetic_ExactWhereDoublesAreNot)
{
    // the double nearest 1.1 lies above it: 0.15 * 1.1 in doubles rounds to 0.17
    EXPECT_EQ(D(u"0.15") * D(u"1.1"), D(u"0.165"));
    EXPECT_EQ((D(u"0.15") * D(u"1.1")).RoundTo(2), D(u"0.16"));
    EXPECT_EQ((D(u"4.55") * D(u"1.1")).RoundTo(2), D(u"5"));
    EXPECT_EQ(D(u"0.1") + D(u"0.2"), D(u"0.3"));
    EXPECT_EQ(D(u"1") - D(u"0.9"), D(u"0.1"));
    // The quotient is cut to 3.333333333333333333 before the multiplication, so the product is not
    // 10 again.
    EXPECT_EQ(TZubDecimal(10) / 3 * 3, D(u"9.999999999999999999"));
    EXPECT_EQ(TZubDecimal(2) / 3, D(u"0.666666666666666667"));
    EXPECT_EQ(TZubDecimal(-2) / 3, D(u"-0.666666666666666667"));
    EXPECT_EQ(TZubDecimal(60) / 4, 15);
    EXPECT_EQ(D(u"50") * D(u"1.2") / D(u"1.0"), 60);
    EXPECT_THROW(TZubDecimal(1) / 0, QKException);
    EXPECT_THROW(D(u"1e30") * D(u"1e30"), QKException);
    // a long product gives up decimals beyond the kept ones, not the range
    EXPECT_EQ(D(u"0.333333333333333333") * D(u"0.333333333333333333"), D(u"0.111111111111111111"));
    // The exact product has a 19th decimal of 5 after an even 0; the tie drops it.
    EXPECT_EQ(D(u"12345678901234567890.5") * D(u"0.000000000000000001"), D(u"12.34567890123456789"));
}

TEST(Decimal, RoundingAndComparison_TiesToEven)
{
    // Ties look at the digit before the 5: 0.125 keeps its 2, 0.375 turns 7 into 8. 0.1250001 lies
    // above the tie and goes up.
    const struct {
        const char16_t *value;
        int decimals;
        const char16_t *rounded;
    } cases[] = {
        { u"0.125", 2, u"0.12" }, { u"0.375", 2, u"0.38" }, { u"0.165", 2, u"0.16" },
        { u"5.005", 2, u"5" }, { u"-0.125", 2, u"-0.12" }, { u"-0.135", 2, u"-0.14" },
        { u"0.1250001", 2, u"0.13" }, { u"2.5", 0, u"2" }, { u"3.5", 0, u"4" }, { u"7", 2, u"7" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(D(c.value).RoundTo(c.decimals), D(c.rounded)) << QString::fromUtf16(c.value).toStdString();

    EXPECT_EQ(D(u"5.005").ToFixedText(2), u"5.00"_s);
    // The tie goes to zero, and zero is written without a minus sign.
    EXPECT_EQ(D(u"-0.5").ToFixedText(0), u"0"_s);
    EXPECT_EQ(D(u"12.5").ToFixedText(3), u"12.500"_s);
    EXPECT_EQ(D(u"2.1").Ceil(), 3);
    EXPECT_EQ(D(u"-2.1").Ceil(), -2);
    EXPECT_LT(D(u"0.165"), D(u"0.17"));
    EXPECT_GT(D(u"-0.1"), D(u"-0.11"));
    EXPECT_EQ(D(u"1.10"), D(u"1.1"));
    EXPECT_EQ(D(u"-2.9").Truncated(), -2);
    EXPECT_DOUBLE_EQ(D(u"0.16").ToDouble(), 0.16);
    // Expects the short decimal 1.1 and not the binary expansion of the double, which differs from
    // it within 18 decimals.
    EXPECT_EQ(TZubDecimal::FromDouble(1.1), D(u"1.1"));
    EXPECT_EQ(TZubDecimal::FromUnits(455, 2), D(u"4.55"));
}
