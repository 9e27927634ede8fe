// SVG number and colour texts.

#include "viewers/zub_svg_texts.h"

#include "support/zub_test_support.h"

#include <QLocale>

using namespace Qt::StringLiterals;

namespace
{

// The user's locale must not change any of these texts.
class SvgTexts : public ::testing::Test
{
protected:
    // German formatting writes a decimal comma and groups digits with points, so code that used
    // the default locale would turn 2.5 into "2,5" and fail here.
    void SetUp() override
    {
        // QLocale() copies the current default, so it must be taken before setDefault replaces it;
        // TearDown puts it back for later tests.
        m_saved = QLocale();
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    }
    void TearDown() override { QLocale::setDefault(m_saved); }

private:
    QLocale m_saved;
};

TEST_F(SvgTexts, NumbersHaveAPointAndAtMostThreeDecimals)
{
    // Rounding comes first, then trailing zeros go: 10.0004 becomes 10.000 and prints as "10". A
    // negative value that rounds to zero keeps its sign, giving "-0".
    const std::pair<double, QString> cases[] = {
        { 100, u"100"_s },
        { 2.5, u"2.5"_s },
        { 3, u"3"_s },
        { 1234.56789, u"1234.568"_s },
        { 1234567.5, u"1234567.5"_s },
        { 0.0001, u"0"_s },
        { -0.0001, u"-0"_s },
        { -12.25, u"-12.25"_s },
        { 10.0004, u"10"_s },
        { 0, u"0"_s },
    };
    for (const auto &[value, text] : cases)
        EXPECT_EQ(FormatSvgNumber(value), text) << value;
}

TEST_F(SvgTexts, ParsesPointOrCommaAndNothingElse)
{
    // Text that is not a number from end to end gives 0, as do both separators together and a
    // value too large for a double, such as 1e999.
    const std::pair<QString, double> cases[] = {
        { u"1e3"_s, 1000 },
        { u"12.5"_s, 12.5 },
        { u"12,5"_s, 12.5 },
        { u"-0.25"_s, -0.25 },
        { u""_s, 0 },
        { u"12px"_s, 0 },
        { u"50%"_s, 0 },
        { u"1,234.5"_s, 0 },
        { u"1.234,5"_s, 0 },
        { u"abc"_s, 0 },
        { u"1e999"_s, 0 },
    };
    for (const auto &[text, value] : cases)
        EXPECT_DOUBLE_EQ(ParseSvgNumber(text), value) << text.toStdString();
}

TEST_F(SvgTexts, ColoursAreSixUpperCaseHexDigits)
{
    EXPECT_EQ(ColorToSvgColor(QColor(1, 2, 255)), u"#0102FF"_s);
    EXPECT_EQ(ColorToSvgColor(QColor(Qt::red)), u"#FF0000"_s);
    EXPECT_EQ(ColorToSvgColor(QColor::fromHsv(0, 0, 0)), u"#000000"_s);
    // A stored colour value is $00BBGGRR.
    EXPECT_EQ(ColorToSvgColor(0x00FF0201), u"#0102FF"_s);
}

} // namespace
