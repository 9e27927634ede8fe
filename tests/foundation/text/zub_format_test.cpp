/*
 * Fixes the output of WideFormat for each kind of directive and the errors it raises for a broken
 * format or unsuitable arguments. Most checks are rows in two tables: one pairs a format and its
 * arguments with a result, the other with the kind of error. The first table runs with the
 * invariant settings, so its results do not depend on the locale. Separate tests cover separators
 * and currency from other settings, and the agreement of the ways to pass arguments.
 */
#include "foundation/text/zub_format.h"

#include "foundation/core/zub_exception.h"

#include "support/zub_test_support.h"

using namespace Qt::StringLiterals;

namespace
{

struct FormatCase {
    const char *name;
    QString format;
    QList<TFormatArg> args;
    QString expected;
};

// googletest finds this by argument-dependent lookup, so it must stay in the namespace of
// FormatCase. A failing row is then shown by its name and not as a dump of bytes.
void PrintTo(const FormatCase &c, std::ostream *os)
{
    *os << c.name;
}

class WideFormatTable : public ::testing::TestWithParam<FormatCase>
{
};

TEST_P(WideFormatTable, FormatsLikeTheRunTime)
{
    const FormatCase &c = GetParam();
    // Uses the form that takes a pointer and a count; the tests further down pass lists or single
    // arguments.
    EXPECT_EQ(WideFormat(InvariantFormatSettings(), c.format, c.args.constData(), c.args.size()),
        c.expected);
}

// The type decides the width of the hex output: as a qint64, -1 gives sixteen F digits, while a
// plain int -1 gives eight.
const qint64 kMinusOne64 = -1;

// Width pads with blanks and precision pads integers with zeros, so "%05d" gives "   42" but
// "%5.5d" gives "00042". An index also moves the position for what follows: after "%1:s %0:s" a
// plain "%s" takes argument 1. For "%e" the precision counts all digits, so "%.3e" shows 1.23.
// Fixed output rounds halves away from zero by the exact binary value: 0.125 is a true half and
// gives 0.13, while 2.675 is stored slightly below its half and gives 2.67.
INSTANTIATE_TEST_SUITE_P(Cases, WideFormatTable,
    ::testing::Values(
        FormatCase { "DateDigits", u"%4.4d%2.2d%2.2d"_s, { 2024, 3, 7 }, u"20240307"_s },
        FormatCase { "RunningNumber", u"%5.5d"_s, { 42 }, u"00042"_s },
        FormatCase { "StarWidthAndPrecision", u"%*.*f"_s, { 8, 2, 3.14159 }, u"    3.14"_s },
        FormatCase { "ZeroInWidthIsNoPadding", u"%05d"_s, { 42 }, u"   42"_s },
        FormatCase { "LeftAligned", u"[%-6d]"_s, { 42 }, u"[42    ]"_s },
        FormatCase { "NegativeWithPrecision", u"%.5d"_s, { -42 }, u"-00042"_s },
        FormatCase { "WidthNeverCuts", u"%2d"_s, { 12345 }, u"12345"_s },
        FormatCase { "IndexSpecifiers", u"%1:s %0:s %s"_s, { u"a"_s, u"b"_s }, u"b a b"_s },
        FormatCase { "IndexWithWidth", u"%1:-4s|%0:3d"_s, { 7, u"x"_s }, u"x   |  7"_s },
        FormatCase { "StarIndex", u"%*:s"_s, { 1, u"skip"_s }, u"skip"_s },
        FormatCase { "UpperCaseType", u"%D/%S"_s, { 5, u"t"_s }, u"5/t"_s },
        FormatCase { "Int64", u"%d"_s, { qint64(1) << 40 }, u"1099511627776"_s },
        FormatCase { "Unsigned64", u"%d"_s, { ~quint64(0) }, u"18446744073709551615"_s },
        FormatCase { "UnsignedOfNegative", u"%u"_s, { -1 }, u"4294967295"_s },
        FormatCase { "Hex", u"%x"_s, { 255 }, u"FF"_s },
        FormatCase { "HexPrecision", u"%.4x"_s, { 255 }, u"00FF"_s },
        FormatCase { "HexNegative32", u"%x"_s, { -1 }, u"FFFFFFFF"_s },
        FormatCase { "HexNegative64", u"%x"_s, { kMinusOne64 }, u"FFFFFFFFFFFFFFFF"_s },
        FormatCase { "FixedDefault", u"%f"_s, { 2.5 }, u"2.50"_s },
        FormatCase { "PointWithoutDigitsIsPrecisionZero", u"%.f|%.s|"_s, { 2.5, u"abc"_s },
            u"3||"_s },
        FormatCase { "WidthAtTheBound", u"%1000d"_s, { 7 }, QString(999, u' ') + u"7"_s },
        FormatCase {
            "FixedHalfAwayFromZero", u"%.0f|%.0f|%.2f"_s, { 2.5, -2.5, 0.125 }, u"3|-3|0.13"_s },
        FormatCase { "FixedBinaryBelowHalf", u"%.2f"_s, { 2.675 }, u"2.67"_s },
        FormatCase { "FixedSmall", u"%.3f"_s, { 0.0004 }, u"0.000"_s },
        FormatCase { "FixedNegativeRoundsToZero", u"%.1f"_s, { -0.04 }, u"0.0"_s },
        FormatCase { "FixedCarry", u"%.2f"_s, { 9.999 }, u"10.00"_s },
        FormatCase { "Scientific", u"%e"_s, { 1234.5678 }, u"1.23456780000000E+003"_s },
        FormatCase { "ScientificPrecision", u"%.3e"_s, { -0.00012345 }, u"-1.23E-004"_s },
        FormatCase { "ScientificZero", u"%.2e"_s, { 0.0 }, u"0.0E+000"_s },
        FormatCase { "General", u"%g|%g|%g"_s, { 0.1, 100.0, -2.5 }, u"0.1|100|-2.5"_s },
        FormatCase {
            "GeneralLarge", u"%g|%g"_s, { 123456789012345.0, 1e15 }, u"123456789012345|1E15"_s },
        FormatCase {
            "GeneralSmall", u"%g|%g|%g"_s, { 0.0001, 0.00001, 1.5e-7 }, u"0.0001|1E-5|1.5E-7"_s },
        FormatCase { "GeneralPrecision", u"%.3g"_s, { 3.14159 }, u"3.14"_s },
        FormatCase { "GeneralZero", u"%g"_s, { 0.0 }, u"0"_s },
        FormatCase { "Number", u"%n"_s, { 1234567.891 }, u"1,234,567.89"_s },
        FormatCase { "NumberNegative", u"%.0n"_s, { -1234.0 }, u"-1,234"_s },
        FormatCase { "StringPrecisionCuts", u"%.3s"_s, { u"abcdef"_s }, u"abc"_s },
        FormatCase { "StringWidth", u"%6s|%-6s|"_s, { u"ab"_s, u"cd"_s }, u"    ab|cd    |"_s },
        FormatCase { "Characters", u"%s%s"_s, { QChar(u'x'), 'y' }, u"xy"_s },
        FormatCase { "AnsiText", u"%s"_s, { QByteArray("\x80 \xE4") }, u"€ ä"_s },
        FormatCase { "Percent", u"100%% of %s"_s, { u"it"_s }, u"100% of it"_s },
        FormatCase { "Special", u"%f %g"_s, { qInf(), -qInf() }, u"INF -INF"_s },
        FormatCase { "NoDirectives", u"plain text"_s, {}, u"plain text"_s }),
    [](const ::testing::TestParamInfo<FormatCase> &info) { return std::string(info.param.name); });

// A format that must fail. The flag picks which of the two messages is expected: an argument that
// is missing, or a format that is malformed or does not fit its argument.
struct ErrorCase {
    const char *name;
    QString format;
    QList<TFormatArg> args;
    bool missingArgument;
};

// Serves the same purpose as the PrintTo for FormatCase.
void PrintTo(const ErrorCase &c, std::ostream *os)
{
    *os << c.name;
}

class WideFormatErrors : public ::testing::TestWithParam<ErrorCase>
{
};

TEST_P(WideFormatErrors, RaiseTheRunTimeText)
{
    const ErrorCase &c = GetParam();
    // The message quotes the whole format and not just the directive that failed, so "%d and %d"
    // with one argument appears in full.
    const QString expected = c.missingArgument
        ? u"Kein Argument für Format '"_s + c.format + u"'"_s
        : u"Format '"_s + c.format + u"' ungültig oder nicht kompatibel mit Argument"_s;
    try {
        WideFormat(c.format, c.args);
        // Reached only when the call returns normally. An exception of another type is not caught
        // here, and googletest reports it as a failure.
        FAIL() << "no error raised";
    } catch (const EConvertError &e) {
        EXPECT_EQ(e.WideMessage(), expected);
    }
}

// Arguments are not converted to suit a directive: the integer 7 is refused for "%f" and 7.0 for
// "%d". The width limit is 1000, accepted in the table above, while 1001 is refused here. The star
// width of 2 to the power of 40 has zeros in its low 32 bits, so the limit must be checked before
// the value is narrowed to an int.
INSTANTIATE_TEST_SUITE_P(Cases, WideFormatErrors,
    ::testing::Values(ErrorCase { "TextForInteger", u"%d"_s, { u"7"_s }, false },
        ErrorCase { "IntegerForText", u"%s"_s, { 7 }, false },
        ErrorCase { "IntegerForFloat", u"%f"_s, { 7 }, false },
        ErrorCase { "FloatForInteger", u"%d"_s, { 7.0 }, false },
        ErrorCase { "TextAsStarWidth", u"%*d"_s, { u"8"_s, 1 }, false },
        ErrorCase { "TextForPointer", u"%p"_s, { u"x"_s }, false },
        ErrorCase { "UnknownType", u"%y"_s, { 1 }, false },
        ErrorCase { "PercentAtEnd", u"50%"_s, {}, false },
        ErrorCase { "MissingArgument", u"%d and %d"_s, { 1 }, true },
        ErrorCase { "IndexBeyondArguments", u"%3:d"_s, { 1 }, true },
        ErrorCase { "MissingStarArgument", u"%*d"_s, {}, true },
        // A translated text with a runaway width is a broken format.
        ErrorCase { "WidthPastTheBound", u"%1001d"_s, { 7 }, false },
        ErrorCase { "HugeWidth", u"%99999999d"_s, { 7 }, false },
        ErrorCase { "HugeStarWidth", u"%*d"_s, { qint64(1) << 40, 7 }, false }),
    [](const ::testing::TestParamInfo<ErrorCase> &info) { return std::string(info.param.name); });

} // namespace

TEST(WideFormat, UsesTheSeparatorsOfTheSettings)
{
    // Starts from the invariant settings and changes only what the results depend on, so the test
    // needs no German locale.
    TFormatSettings german = InvariantFormatSettings();
    german.DecimalSeparator = u',';
    german.ThousandSeparator = u'.';
    german.CurrencyString = u"€"_s;
    // Format 3 puts the currency sign after the amount with a blank between; format 0, used below,
    // puts it directly in front.
    german.CurrencyFormat = 3;
    EXPECT_EQ(WideFormat(german, u"%.2f|%n|%g|%m"_s, { 3.14159, 1234.5, 0.25, -1234.5 }),
        u"3,14|1.234,50|0,25|-1.234,50 €"_s);
    german.CurrencyFormat = 0;
    german.CurrencyString = u"$"_s;
    // A precision in the directive replaces the settings' number of currency decimals, here with
    // none.
    EXPECT_EQ(WideFormat(german, u"%.0m"_s, { 5.0 }), u"$5"_s);
}

TEST(FormatSettings, CurrencyDecimalsFollowTheLocaleOrTheCaller)
{
    EXPECT_EQ(TFormatSettings::FromLocale(QLocale(u"de_DE"_s)).CurrencyDecimals, 2);
    EXPECT_EQ(TFormatSettings::FromLocale(QLocale(u"ja_JP"_s)).CurrencyDecimals, 0);
    EXPECT_EQ(TFormatSettings::FromLocale(QLocale(u"ar_KW"_s)).CurrencyDecimals, 3);
    // The second argument overrides the locale: yen has no decimals of its own, but the caller
    // gets the 2 asked for.
    EXPECT_EQ(TFormatSettings::FromLocale(QLocale(u"ja_JP"_s), 2).CurrencyDecimals, 2);
    TFormatSettings yen = TFormatSettings::FromLocale(QLocale(u"ja_JP"_s));
    yen.CurrencyString = u"¥"_s;
    yen.CurrencyFormat = 0;
    // Without a precision "%m" takes CurrencyDecimals, which is 0 for yen, so no decimal point
    // appears.
    EXPECT_EQ(WideFormat(yen, u"%m"_s, { 1234.0 }), u"¥1,234"_s);
}

// The same arguments must give the same text whether passed singly or as a braced list.
TEST(WideFormat, VariadicAndListFormsAgree)
{
    const QString name = u"Lager"_s;
    EXPECT_EQ(WideFormat(u"%s: %d"_s, name, 3), u"Lager: 3"_s);
    EXPECT_EQ(WideFormat(u"%s: %d"_s, { name, 3 }), u"Lager: 3"_s);
    // The argument is a temporary that lives until the end of the full expression, long enough for
    // the call.
    EXPECT_EQ(WideFormat(u"%s"_s, name + u"!"_s), u"Lager!"_s);
    // A view does not own its characters; name holds them and outlives the call.
    EXPECT_EQ(WideFormat(u"%s"_s, { QStringView(name).left(3) }), u"Lag"_s);
    int value = 0;
    const QString pointer = WideFormat(u"%p"_s, static_cast<const void *>(&value));
    // A pointer is written at full width, two hex digits for each byte, which is 16 digits in a
    // 64-bit build. Reading them back in base 16 must give the address.
    EXPECT_EQ(pointer.size(), qsizetype(sizeof(void *) * 2));
    EXPECT_EQ(pointer.toULongLong(nullptr, 16), quintptr(&value));
}
