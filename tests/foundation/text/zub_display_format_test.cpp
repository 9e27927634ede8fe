/*
 * Checks how numbers, dates and times are shown in the interface language and how typed numbers
 * are read back in it. The language is the default QLocale, a setting of the whole process, so
 * each test changes it and must restore it before the next one runs. Two parameterised suites run
 * the same checks over a table of languages and inputs. The remaining tests cover a change of
 * language at run time and locales that show no grouping.
 */
#include "foundation/text/zub_display_format.h"

#include "foundation/text/zub_date_texts.h"
#include "foundation/text/zub_format.h"

#include "support/zub_test_support.h"

using namespace Qt::StringLiterals;

namespace
{

// Sets the interface language's locale for one test and puts the old one back.
class TLocaleScope
{
public:
    explicit TLocaleScope(const QString &name) { QLocale::setDefault(QLocale(name)); }
    ~TLocaleScope() { QLocale::setDefault(m_old); }

private:
    // A default-constructed QLocale is a copy of the current default. As a member it is
    // initialised before the constructor body runs, so it holds the old locale before setDefault
    // replaces it.
    QLocale m_old;
};

// One language with the text expected from each display function. The inputs are fixed in the test
// body, so a further language needs only a further row.
struct TShownCase {
    const char *name;
    QString language;
    QString amount; // 1234.5 with two decimals, grouped
    QString plainAmount; // 4.55, not grouped
    QString negative; // -0.5 with two decimals
    QString number; // 7.1
    QString stored; // the stored "7,1"
    QString date; // 31 December 2026
    QString formatted; // WideFormat "%.2f" with the display settings
    QString dateTime; // 31 December 2026, 08:05:09
};

class DisplayFormatShown : public testing::TestWithParam<TShownCase>
{
};

} // namespace

// Runs once for each row; the scope puts the locale back even when a check fails.
TEST_P(DisplayFormatShown, Texts_FollowTheInterfaceLanguage)
{
    const TShownCase &c = GetParam();
    const TLocaleScope scope(c.language);
    EXPECT_EQ(DisplayAmountText(TZubDecimal::Parse(u"1234.5"), 2), c.amount);
    EXPECT_EQ(DisplayAmountText(TZubDecimal::Parse(u"4.55"), 2, false), c.plainAmount);
    EXPECT_EQ(DisplayAmountText(TZubDecimal::Parse(u"-0.5"), 2), c.negative);
    EXPECT_EQ(DisplayNumberText(TZubDecimal::Parse(u"7.1")), c.number);
    // The double overload must give the same text as the decimal one, with no binary digits
    // showing.
    EXPECT_EQ(DisplayNumberText(7.1), c.number);
    // A stored number may carry a comma or a point. Both are read in either language and shown
    // with the separator of the current one.
    EXPECT_EQ(DisplayStoredNumber(u"7,1"_s), c.number);
    EXPECT_EQ(DisplayStoredNumber(u"7.1"_s), c.number);
    EXPECT_EQ(DisplayDateText(QDate(2026, 12, 31)), c.date);
    EXPECT_EQ(WideFormat(DisplayFormatSettings(), u"%.2f"_s, { 4.55 }), c.formatted);
    // The "ddddd" pattern stands for the short date of the settings, so it must agree with
    // DisplayDateText and leave the time out.
    EXPECT_EQ(FormatDateTime(
                  u"ddddd"_s, QDateTime(QDate(2026, 12, 31), QTime(8, 5)), DisplayFormatSettings()),
        c.date);
    EXPECT_EQ(DisplayDateTimeText(QDateTime(QDate(2026, 12, 31), QTime(8, 5, 9))), c.dateTime);
    // Takes all that follows the first blank, so the English "8:05:09 AM" keeps its AM.
    EXPECT_EQ(DisplayTimeText(QTime(8, 5, 9)), c.dateTime.section(u' ', 1));
    EXPECT_EQ(DisplayDateText(QDate()), QString());
    // what is no number stays as the catalogue has it
    EXPECT_EQ(DisplayStoredNumber(u"n.B."_s), u"n.B."_s);
    EXPECT_EQ(DisplayStoredNumber(QString()), QString());
}

// The last argument turns the row's name into the test name; googletest wants these unique and
// free of blanks.
INSTANTIATE_TEST_SUITE_P(Languages, DisplayFormatShown,
    testing::Values(TShownCase { "German", u"de"_s, u"1.234,50"_s, u"4,55"_s, u"-0,50"_s, u"7,1"_s,
                        u"7,1"_s, u"31.12.2026"_s, u"4,55"_s, u"31.12.2026 08:05:09"_s },
        TShownCase { "English", u"en"_s, u"1,234.50"_s, u"4.55"_s, u"-0.50"_s, u"7.1"_s, u"7.1"_s,
            u"12/31/2026"_s, u"4.55"_s, u"12/31/2026 8:05:09 AM"_s }),
    [](const testing::TestParamInfo<TShownCase> &info) { return std::string(info.param.name); });

TEST(DisplayFormat, Settings_SwitchWithTheLanguageAndBack)
{
    // Remembers the locale from before the test. The direct setDefault calls below need no undoing
    // of their own, since the scope's destructor runs last.
    const TLocaleScope scope(u"de"_s);
    EXPECT_EQ(DisplayFormatSettings().DecimalSeparator, u',');
    QLocale::setDefault(QLocale(u"en"_s));
    EXPECT_EQ(DisplayFormatSettings().DecimalSeparator, u'.');
    // Month and day stand without a leading zero here, in the pattern letters FormatDateTime
    // reads.
    EXPECT_EQ(DisplayFormatSettings().ShortDateFormat, u"m/d/yyyy"_s);
    QLocale::setDefault(QLocale(u"de"_s));
    EXPECT_EQ(DisplayFormatSettings().DecimalSeparator, u',');
    // the machine forms do not move with it
    EXPECT_EQ(InvariantFormatSettings().DecimalSeparator, u'.');
}

// Where a locale shows no grouping, the comma is no group separator: the C
// locale as the system gives it (with grouping in its options) and one that
// omits grouping.
TEST(DisplayFormat, Read_WithoutGroupingTheOtherCharacterIsTheDecimalOne)
{
    // Restored by hand at the end. The EXPECT checks do not leave the function when they fail, so
    // that last line is still reached.
    const QLocale saved;
    QLocale c = QLocale::c();
    // QLocale::c() omits group separators by default; the default options switch them on, which
    // gives the first of the two locales described above.
    c.setNumberOptions(QLocale::DefaultNumberOptions);
    QLocale english(u"en"_s);
    english.setNumberOptions(QLocale::OmitGroupSeparator);
    TZubDecimal value;
    QLocale::setDefault(c);
    EXPECT_TRUE(TryReadDisplayNumber(u"42,125"_s, value));
    EXPECT_EQ(value.ToText(), u"42.125"_s);
    QLocale::setDefault(english);
    EXPECT_TRUE(TryReadDisplayNumber(u"42,125"_s, value));
    EXPECT_EQ(value.ToText(), u"42.125"_s);
    EXPECT_EQ(DisplayAmountText(TZubDecimal::Parse(u"1234.5"), 2), u"1234.50"_s);
    // Plain English does group, so the same "42,125" now reads as forty-two thousand one hundred
    // and twenty-five.
    QLocale::setDefault(QLocale(u"en"_s));
    EXPECT_TRUE(TryReadDisplayNumber(u"42,125"_s, value));
    EXPECT_EQ(value.ToText(), u"42125"_s);
    QLocale::setDefault(saved);
}

namespace
{

// A typed text, whether it is accepted, and the value it must give. Refused texts carry "0" as
// their value.
struct TTypedCase {
    const char *name;
    QString language;
    QString typed;
    bool ok;
    QString value; // plain "." text of the value read
};

class DisplayFormatTyped : public testing::TestWithParam<TTypedCase>
{
};

} // namespace

// Runs both overloads of the reader on the same text; they must agree on acceptance and on the
// value.
TEST_P(DisplayFormatTyped, Read_InTheLanguagesFormAndWhatCannotBeMistaken)
{
    const TTypedCase &c = GetParam();
    const TLocaleScope scope(c.language);
    TZubDecimal value;
    EXPECT_EQ(TryReadDisplayNumber(c.typed, value), c.ok);
    EXPECT_EQ(value.ToText(), c.value);
    // Starts at -1 so that a refused text must be seen to set the number to 0.
    double number = -1;
    EXPECT_EQ(TryReadDisplayNumber(c.typed, number), c.ok);
    EXPECT_DOUBLE_EQ(number, c.value.toDouble());
}

// Shows how a separator is told apart. In German "1.000" is a thousand, because three digits
// follow the point, while "4.55" cannot be a group and is read as a decimal. A leading zero rules
// out a group too, so "0.125" stays a fraction. The comma follows the same rules in English.
// Groups of the wrong length next to other separators, as in "12.34,5" or "1.23.456", are refused.
INSTANTIATE_TEST_SUITE_P(Languages, DisplayFormatTyped,
    testing::Values(TTypedCase { "GermanComma", u"de"_s, u"4,55"_s, true, u"4.55"_s },
        TTypedCase { "GermanPoint", u"de"_s, u"4.55"_s, true, u"4.55"_s },
        TTypedCase { "GermanGrouped", u"de"_s, u"1.234,5"_s, true, u"1234.5"_s },
        TTypedCase { "GermanThousand", u"de"_s, u"1.000"_s, true, u"1000"_s },
        TTypedCase { "GermanNegative", u"de"_s, u" -2,5 "_s, true, u"-2.5"_s },
        TTypedCase { "GermanTwoCommas", u"de"_s, u"1,2,3"_s, false, u"0"_s },
        TTypedCase { "GermanBadGroup", u"de"_s, u"12.34,5"_s, false, u"0"_s },
        TTypedCase { "EnglishPoint", u"en"_s, u"4.55"_s, true, u"4.55"_s },
        TTypedCase { "EnglishComma", u"en"_s, u"4,55"_s, true, u"4.55"_s },
        TTypedCase { "EnglishGrouped", u"en"_s, u"1,234.5"_s, true, u"1234.5"_s },
        TTypedCase { "EnglishThousand", u"en"_s, u"1,000"_s, true, u"1000"_s },
        TTypedCase { "EnglishLeadingZeroComma", u"en"_s, u"0,125"_s, true, u"0.125"_s },
        TTypedCase { "EnglishMillion", u"en"_s, u"1,234,567"_s, true, u"1234567"_s },
        TTypedCase { "GermanMillion", u"de"_s, u"1.234.567"_s, true, u"1234567"_s },
        TTypedCase { "GermanBadGroups", u"de"_s, u"1.23.456"_s, false, u"0"_s },
        TTypedCase { "UngroupedLocaleComma", u"C"_s, u"42,125"_s, true, u"42.125"_s },
        TTypedCase { "GermanLeadingZeroPoint", u"de"_s, u"0.125"_s, true, u"0.125"_s },
        TTypedCase { "EnglishLeadingPoint", u"en"_s, u".5"_s, true, u"0.5"_s },
        TTypedCase { "EnglishTrailingPoint", u"en"_s, u"5."_s, true, u"5"_s },
        TTypedCase { "EnglishWord", u"en"_s, u"abc"_s, false, u"0"_s },
        TTypedCase { "EnglishEmpty", u"en"_s, QString(), false, u"0"_s },
        TTypedCase { "EnglishSignOnly", u"en"_s, u"-"_s, false, u"0"_s }),
    [](const testing::TestParamInfo<TTypedCase> &info) { return std::string(info.param.name); });
