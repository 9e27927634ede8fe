// Field value types without a database: print references, Booleans, string
// formats by regular expression, and the escaping of every value that goes
// into HTML.

#include "catalogue/zub_data_types.h"

#include "model/zub_type_config.h"

#include "support/zub_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace Qt::StringLiterals;

namespace
{

// Single hashes frame a print reference built from table, field and value. Ordinary text doubles
// its own hashes, which keeps the two apart in a print text.
TEST(DataTypes, PrintReferenceOfATripleAndDoubledHashes)
{
    TDataTypeBoolean boolean;
    EXPECT_EQ(boolean.GetPrintText(u"KATALOG"_s, u"K_X"_s, u"1"_s, u"DE"_s, nullptr),
        u"#4B4154414C4F472C4B5F582C31#"_s);
    TDataType plain;
    EXPECT_EQ(plain.GetPrintText(u"T"_s, u"F"_s, u"a#b"_s, u"DE"_s, nullptr), u"a##b"_s);
    // The base type has no numeric reading, so even "12" gives NaN. The test must use isnan,
    // because NaN compares unequal to itself.
    EXPECT_TRUE(std::isnan(plain.GetNumber(u"12"_s, nullptr)));
    TDataTypePrice price;
    TPriceTypeConfig priceConfig;
    EXPECT_DOUBLE_EQ(price.GetNumber(u"12.25"_s, &priceConfig), 12.25);
    // The whole text must be a number: "1.234,5" gives NaN instead of the part before the comma.
    // The next line shows that a null configuration gives NaN even for "12.25".
    EXPECT_TRUE(std::isnan(price.GetNumber(u"1.234,5"_s, &priceConfig)));
    EXPECT_TRUE(std::isnan(price.GetNumber(u"12.25"_s, nullptr)));
}

// A price's HTML: its alignment and weight around the escaped text, wrapped
// as asked (without a configuration object the stored text is shown).
TEST(DataTypes, PriceHtml_AlignmentBoldAndWrap)
{
    struct TCase {
        int Alignment;
        bool Bold;
        bool Wrap;
        QString Html;
    };
    // Alignments 0, 1 and 2 map to left, center and right, and the out-of-range 7 falls back to
    // left. The bold tag lies inside the paragraph, the html wrapper outside it. In the text, the
    // space becomes &#160; and the less-than sign &#60;.
    const TCase cases[] = {
        { 0, false, false, u"<p align=\"left\">1&#160;&#60;2</p>"_s },
        { 1, false, true, u"<html><p align=\"center\">1&#160;&#60;2</p></html>"_s },
        { 2, true, false, u"<p align=\"right\"><b>1&#160;&#60;2</b></p>"_s },
        { 7, true, true, u"<html><p align=\"left\"><b>1&#160;&#60;2</b></p></html>"_s },
    };
    TDataTypePrice price;
    for (const TCase &c : cases) {
        // A fresh configuration for each row keeps settings from carrying over.
        TPriceTypeConfig config;
        config.PriceAlignment = c.Alignment;
        config.PriceFontBold = c.Bold;
        EXPECT_EQ(price.GetPriceHtml(u"1 <2"_s, &config, c.Wrap), c.Html) << c.Alignment;
    }
    TPriceTypeConfig config;
    // A null text gives no paragraph, just the requested wrapper. With a null configuration, the
    // next call returns an empty string even for the text "1".
    EXPECT_EQ(price.GetPriceHtml(QString(), &config, true), u"<html></html>"_s);
    EXPECT_EQ(price.GetPriceHtml(u"1"_s, nullptr, false), QString());
}

TEST(DataTypes, BooleanValuesAndPictures)
{
    // Both the picture token BOOL_1 and the stored letter J count as true. BOOL_0 and an empty
    // value count as false.
    EXPECT_FALSE(TDataTypeBoolean::IsTrue(u"BOOL_0"_s));
    EXPECT_TRUE(TDataTypeBoolean::IsTrue(u"BOOL_1"_s));
    EXPECT_TRUE(TDataTypeBoolean::IsTrue(u"J"_s));
    EXPECT_FALSE(TDataTypeBoolean::IsTrue(QString()));

    TDataTypeBoolean boolean;
    TBooleanTypeConfig config;
    TQKPng picture;
    // GetBoolPng fills these two and takes height before width, the reverse of the QSize
    // constructor used below.
    int height = 0;
    int width = 0;
    // Variant 0 has a picture for true and none for false, which the return value reports. Variant
    // 1 has one for false as well.
    config.BoolVisVariant = 0;
    EXPECT_FALSE(boolean.GetBoolPng(picture, &config, u"0"_s, height, width));
    EXPECT_TRUE(boolean.GetBoolPng(picture, &config, u"1"_s, height, width));
    config.BoolVisVariant = 1;
    EXPECT_TRUE(boolean.GetBoolPng(picture, &config, u"0"_s, height, width));
    EXPECT_EQ(QSize(width, height), QSize(15, 15));
    // variant 3 shows the false point for true
    config.BoolVisVariant = 3;
    TQKPng inverted;
    // The images are compared further down, so a missing picture must end the test here.
    ASSERT_TRUE(boolean.GetBoolPng(inverted, &config, u"1"_s, height, width));
    config.BoolVisVariant = 2;
    TQKPng falsePoint;
    ASSERT_TRUE(boolean.GetBoolPng(falsePoint, &config, u"0"_s, height, width));
    EXPECT_EQ(inverted.Image, falsePoint.Image);
    // For the unknown variant 7 there is no picture, even for a true value.
    config.BoolVisVariant = 7;
    EXPECT_FALSE(boolean.GetBoolPng(picture, &config, u"1"_s, height, width));

    // The variant is still 7 here, yet the markup names a picture: this path writes a source of
    // table, field and token without asking for the image. The stored J is normalised to BOOL_1.
    EXPECT_EQ(boolean.GetFieldHtml(u"KATALOG"_s, u"K_X"_s, u"J"_s, u"DE"_s, &config, true),
        u"<html><p align=\"center\"><img src=\"KATALOG,K_X,BOOL_1\"></p></html>"_s);
    QStringList names;
    QStringList files;
    // The export keeps the stored 0 in the file name. The source attribute carries the "/out/"
    // prefix, while the file list receives the bare name.
    EXPECT_EQ(boolean.GetFieldExportHtml(&names, &files, u"KATALOG"_s, u"K_X"_s, u"0"_s, u"DE"_s,
                  false, u"/out/"_s, &config),
        u"<p align=\"center\"><img src=\"/out/KATALOG,K_X,0.png\"></p>"_s);
    EXPECT_EQ(files, QStringList { u"KATALOG,K_X,0.png"_s });
}

// The inner braces in the rows below fill the NamedRow base, from which zubtest::RowName takes the
// test's name.
struct DataTypeFormatCase : zubtest::NamedRow {
    const char16_t *stored;
    const char16_t *shown;
};

class RegexFormat : public testing::TestWithParam<DataTypeFormatCase>
{
};

TEST_P(RegexFormat, ReformatsWholeMatchesOnly)
{
    TFormatStringTypeConfig config;
    // Two groups of three digits: "123456" splits into 123 and 456 and is shown as "123-456". Four
    // digits, seven digits and letters do not match, and such values come back unchanged.
    config.FormatStringDBRegex = u"^(\\d{3})(\\d{3})$"_s;
    config.FormatStringVisualMultiSprach.SetText(u"DE"_s, u"$1-$2"_s);
    TDataTypeFormatString type;
    const QString stored = QString::fromUtf16(GetParam().stored);
    EXPECT_EQ(type.GetFieldText(u"T"_s, u"F"_s, stored, u"DE"_s, &config),
        QString::fromUtf16(GetParam().shown));
}

INSTANTIATE_TEST_SUITE_P(Rows, RegexFormat,
    testing::Values(DataTypeFormatCase { { "SixDigits" }, u"123456", u"123-456" },
        DataTypeFormatCase { { "FourDigits" }, u"1234", u"1234" },
        DataTypeFormatCase { { "LongerText" }, u"1234567", u"1234567" },
        DataTypeFormatCase { { "Letters" }, u"abcdef", u"abcdef" }),
    zubtest::RowName);

TEST(DataTypes, FormatPairsTemplatesAndExportText)
{
    TFormatStringTypeConfig config;
    TZubMultiSprache vis;
    // ${2} and $1 are two spellings of a group reference and $$ gives one dollar sign, so "ab-cd"
    // becomes "cd/ab $".
    vis.SetText(u"DE"_s, u"${2}/$1 $$"_s);
    // no anchors: the expression must still cover the whole value
    config.AddFormat(u"(\\w+)-(\\w+)"_s, vis);
    TDataTypeFormatString type;
    EXPECT_EQ(type.GetFieldText(u"T"_s, u"F"_s, u"ab-cd"_s, u"DE"_s, &config), u"cd/ab $"_s);
    // The expression would match the first five characters, but the exclamation mark is left over,
    // so the value stays as it is.
    EXPECT_EQ(type.GetFieldText(u"T"_s, u"F"_s, u"ab-cd!"_s, u"DE"_s, &config), u"ab-cd!"_s);
    // no template in the language: unchanged
    EXPECT_EQ(type.GetFieldText(u"T"_s, u"F"_s, u"ab-cd"_s, u"EN"_s, &config), u"ab-cd"_s);
    // "a#b" has no hyphen, so the format does not apply, but the hash is still doubled for
    // printing.
    EXPECT_EQ(type.GetPrintText(u"T"_s, u"F"_s, u"a#b"_s, u"DE"_s, &config), u"a##b"_s);

    EXPECT_EQ(type.GetExportText(u"T"_s, u"F"_s, u"<html>x</html>"_s, u"DE"_s, nullptr), u"x"_s);
    TFormatStringTypeConfig remove;
    remove.FormatStringDB = u"999-999"_s;
    // The hyphen is dropped on export, so "123-456" leaves as "123456".
    remove.SetCharsToRemove(u"-"_s);
    EXPECT_EQ(type.GetExportText(u"T"_s, u"F"_s, u"123-456"_s, u"DE"_s, &remove), u"123456"_s);

    // Unlike the format above, this helper searches inside the text. An expression that does not
    // compile counts as no match and raises nothing.
    EXPECT_TRUE(RegExMatches(u"\\d+"_s, u"ab12"_s));
    EXPECT_FALSE(RegExMatches(u"("_s, u"ab12"_s));
    EXPECT_EQ(RegExMatchGroup(u"(\\d+)"_s, u"ab12"_s, 1, true), u"12"_s);
    // The last argument decides what a failed match returns: empty for false, some non-empty text
    // for true.
    EXPECT_EQ(RegExMatchGroup(u"(\\d+)"_s, u"ab"_s, 1, false), QString());
    EXPECT_FALSE(RegExMatchGroup(u"(\\d+)"_s, u"ab"_s, 1, true).isEmpty());
}

TEST(DataTypes, PictureFileNamesAreEscaped)
{
    // The underscore starts an escape, so it must itself be doubled: the space becomes _20 and "_"
    // becomes "__".
    EXPECT_EQ(EscapePictureFileName(u"a b_c"_s), u"a_20b__c"_s);
    EXPECT_EQ(EscapePictureFileName(u"C:\\x~y.png"_s), u"C:\\x~y.png"_s);
    // Outside a drive path the colon and slash are escaped too. The umlaut takes two escapes, one
    // per UTF-8 byte.
    EXPECT_EQ(EscapePictureFileName(u"ab:c/ä"_s), u"ab_3Ac_2F_C3_A4"_s);
}

// --- every value that goes into HTML is escaped --------------------------------------

struct HtmlCase : zubtest::NamedRow {
    // Puts the hostile text through one output path and returns the markup, so a single test body
    // serves every type.
    std::function<QString(const QString &hostile)> html;
};

class HtmlEscaping : public testing::TestWithParam<HtmlCase>
{
};

TEST_P(HtmlEscaping, HostileValuesNeverReachTheMarkup)
{
    // One value for each way out of plain text: a tag, a bare ampersand, and a quote that would
    // end an attribute.
    for (const QString &hostile : { u"<script>alert(1)</script>"_s, u"a&b"_s, u"\"onload='x'"_s }) {
        const QString html = GetParam().html(hostile);
        EXPECT_FALSE(html.contains(u"<script"_s)) << html.toStdString();
        EXPECT_FALSE(html.contains(u"\"onload"_s)) << html.toStdString();
        // Visits each ampersand and demands a hash after it, so escapes must be numeric. A raw
        // "a&b" fails with "&b", and a named entity would fail too.
        for (qsizetype i = html.indexOf(u'&'); i >= 0; i = html.indexOf(u'&', i + 1))
            EXPECT_EQ(html.mid(i, 2), u"&#"_s) << html.toStdString();
    }
}

// A function-local static is built on first use and outlives the call, so the rows can take its
// address.
TPriceTypeConfig &PriceConfig()
{
    static TPriceTypeConfig config;
    return config;
}

TDateTypeConfig &DateConfig()
{
    static TDateTypeConfig config;
    return config;
}

INSTANTIATE_TEST_SUITE_P(Types, HtmlEscaping,
    testing::Values(
        HtmlCase { { "Plain" },
            [](const QString &v) { return TDataType().GetHtml(v, u"DE"_s, nullptr, true); } },
        HtmlCase { { "String" },
            [](const QString &v) {
                return TDataTypeFormatString().GetFieldHtml(
                    u"T"_s, u"F"_s, v, u"DE"_s, nullptr, true);
            } },
        HtmlCase { { "InvalidDateStamp" },
            [](const QString &v) {
                // The hostile text is no valid date stamp, so this checks what is shown when the
                // value cannot be read as a date.
                return TDataTypeDate().GetHtml(v, u"DE"_s, &DateConfig(), true);
            } },
        HtmlCase { { "InvalidDateTimeStamp" },
            [](const QString &v) {
                return TDataTypeDateTime().GetExportHtml(
                    nullptr, nullptr, v, u"DE"_s, true, QString(), &DateConfig());
            } },
        HtmlCase { { "PriceWithoutConfiguration" },
            [](const QString &v) {
                // This row passes a default configuration object, not a null one.
                return TDataTypePrice().GetHtmlVariant(v, u"DE"_s, &PriceConfig(), true);
            } },
        HtmlCase { { "BooleanSource" },
            [](const QString &v) {
                // Table and field are hostile here, not the value, because they end up in the
                // image source.
                return TDataTypeBoolean().GetFieldHtml(v, v, u"1"_s, u"DE"_s, nullptr, true);
            } },
        HtmlCase { { "BooleanExport" },
            [](const QString &v) {
                return TDataTypeBoolean().GetFieldExportHtml(
                    nullptr, nullptr, v, u"F"_s, u"1"_s, u"DE"_s, true, v, nullptr);
            } },
        HtmlCase { { "PictureNames" },
            [](const QString &v) {
                // The suffix puts a second part after the hostile value, so escaping is tested on
                // a value that is more than one piece.
                return TDataTypePicture().GetHtml(v + u";x"_s, u"DE"_s, nullptr, true);
            } },
        HtmlCase { { "PictureExport" },
            [](const QString &v) {
                // The value and the export path are both hostile, since the path may become part
                // of the source attribute.
                return TDataTypePicture().GetExportHtml(
                    nullptr, nullptr, v, u"DE"_s, true, v, nullptr);
            } },
        HtmlCase { { "EnumTokenWithoutEntry" },
            [](const QString &v) {
                return TDataTypeEnum().GetFieldExportHtml(
                    nullptr, nullptr, u"T"_s, u"F"_s, v, u"DE"_s, true, QString(), nullptr);
            } },
        HtmlCase { { "SetOfEnumTokens" },
            [](const QString &v) {
                // The hostile token is the first of two elements. The SOE tags around them belong
                // to the stored form of a set.
                return TDataTypeSetOfEnum().GetFieldExportHtml(nullptr, nullptr, u"T"_s, u"F"_s,
                    u"<SOE>"_s + v + u"</SOE><SOE>b</SOE>"_s, u"DE"_s, true, QString(), nullptr);
            } }),
    zubtest::RowName);

} // namespace
