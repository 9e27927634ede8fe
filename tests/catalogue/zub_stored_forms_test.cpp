#include "catalogue/zub_stored_forms.h"

#include "config/zub_config_nat.h"
#include "foundation/containers/zub_2d_string_array.h"

#include "support/zub_test_support.h"

#include <QUuid>

using namespace Qt::StringLiterals;

// Prices --------------------------------------------------------------------

TEST(StoredPrice, Validity)
{
    const struct {
        const char16_t *text;
        bool valid;
        QChar decimalChar;
    } cases[] = {
        { u"12.50", true, u'.' },
        { u"12,50", true, u',' },
        { u"-5", true, QChar() },
        { u"1.234,56", false, QChar() }, // a thousands separator is not accepted
        { u"1,234.56", false, QChar() },
        { u"1.234.5", false, QChar() },
        { u"", false, QChar() },
        { u"12 EUR", false, QChar() },
    };
    for (const auto &c : cases) {
        const QString text = QString::fromUtf16(c.text);
        EXPECT_EQ(IsValidPrice(text), c.valid) << text.toStdString();
        EXPECT_EQ(GetDecimalChar(text), c.decimalChar) << text.toStdString();
    }
    EXPECT_TRUE(HasDecimalChar(u"1.234,56"_s));
    EXPECT_FALSE(HasDecimalChar(u"100"_s));
    EXPECT_EQ(ReplaceDecimalChars(u"12.5"_s, u','), u"12,5"_s);
    EXPECT_EQ(ReplaceDecimalChars(QString(), u','), u"0.00"_s);
    EXPECT_EQ(ReplaceDecimalChars(u"1.234,56"_s, u'.'), u"1.234,56"_s); // would not be valid
}

class StoredPriceNormalize : public testing::Test
{
protected:
    void SetUp() override
    {
        const QString path
            = zubtest::ScratchDir() + u'/' + QUuid::createUuid().toString(QUuid::Id128) + u".qkk"_s;
        ASSERT_TRUE(config.OpenConfigFile(path, true));
    }

    TZubConfigNat config;
};

TEST_F(StoredPriceNormalize, StoredForms)
{
    const struct {
        const char16_t *typed;
        const char16_t *noConfig;
        const char16_t *noEmptyOff;
        const char16_t *noEmptyOn;
    } cases[] = {
        { u"12,5", u"12.5", u"12.5", u"12.5" },
        { u" 7,25 ", u"7.25", u"7.25", u"7.25" },
        { u"0,00", u"0.00", u"0.00", u"0.00" },
        { u"0", u"0.00", u"0.00", u"0.00" },
        { u"1.234,56", u"0.00", u"0.00", u"0.00" }, // not a valid price: stored as zero
        { u"abc", u"0.00", u"0.00", u"0.00" },
        { u"", u"0.00", u"", u"0.00" },
    };
    for (const auto &c : cases) {
        const QString typed = QString::fromUtf16(c.typed);
        config.WriteBool(QString::fromUtf16(PriceNoEmptyKey), false);
        EXPECT_EQ(NormalizePriceText(typed, nullptr), QString::fromUtf16(c.noConfig))
            << typed.toStdString();
        EXPECT_EQ(NormalizePriceText(typed, &config), QString::fromUtf16(c.noEmptyOff))
            << typed.toStdString();
        config.WriteBool(QString::fromUtf16(PriceNoEmptyKey), true);
        EXPECT_EQ(NormalizePriceText(typed, &config), QString::fromUtf16(c.noEmptyOn))
            << typed.toStdString();
    }
}

// Sets of enumeration tokens ---------------------------------------------------

struct SplitCase {
    const char *name;
    QString text;
    bool keepTags;
    bool sort;
    QStringList items;
};

void PrintTo(const SplitCase &c, std::ostream *os)
{
    *os << c.name;
}

class SoeSplit : public testing::TestWithParam<SplitCase>
{
};

TEST_P(SoeSplit, Items)
{
    const SplitCase &c = GetParam();
    QStringList items { u"stale"_s };
    SplitSoeText(&items, c.text, c.keepTags, c.sort);
    EXPECT_EQ(items, c.items);
}

INSTANTIATE_TEST_SUITE_P(Cases, SoeSplit,
    testing::Values(
        SplitCase { "TwoTokens", u"<SOE>A</SOE><SOE>B</SOE>"_s, false, false, { u"A"_s, u"B"_s } },
        SplitCase { "TwoTokensWithTags", u"<SOE>A</SOE><SOE>B</SOE>"_s, true, false,
            { u"<SOE>A</SOE>"_s, u"<SOE>B</SOE>"_s } },
        SplitCase {
            "TextAroundAToken", u"x<SOE>A</SOE>y"_s, false, false, { u"x"_s, u"A"_s, u"y"_s } },
        SplitCase { "UnclosedTag", u"<SOE>A"_s, false, false, { u""_s, u"A"_s } },
        SplitCase { "UnclosedTagWithTags", u"<SOE>A"_s, true, false, { u"<SOE>"_s, u"A"_s } },
        SplitCase { "EmptyText", QString(), false, false, {} },
        SplitCase { "NoTags", u"plain"_s, false, false, { u"plain"_s } },
        SplitCase { "EmptyToken", u"<SOE></SOE><SOE>B</SOE>"_s, false, false, { u""_s, u"B"_s } },
        SplitCase { "SortedCaseInsensitive", u"<SOE>b</SOE><SOE>C</SOE><SOE>a</SOE>"_s, false, true,
            { u"a"_s, u"b"_s, u"C"_s } }),
    [](const testing::TestParamInfo<SplitCase> &info) { return std::string(info.param.name); });

TEST(Soe, WrapUnwrapAndBuild)
{
    EXPECT_EQ(WrapSoe(QString()), QString());
    EXPECT_EQ(WrapSoe(u"A"_s), u"<SOE>A</SOE>"_s);
    EXPECT_EQ(WrapSoe(u"<SOE>A</SOE>"_s), u"<SOE>A</SOE>"_s);
    EXPECT_FALSE(IsSoeText(u"<SOE>A</SOE>x"_s));
    EXPECT_EQ(UnwrapSoe(u"<SOE>A</SOE><SOE>B</SOE>"_s), u"AB"_s);
    EXPECT_EQ(UnwrapSoe(u"x<SOE>A</SOE>"_s), u"x<SOE>A</SOE>"_s);

    EXPECT_EQ(SoeFromSeparated(u"A;B,C"_s), u"<SOE>A</SOE><SOE>B</SOE><SOE>C</SOE>"_s);
    EXPECT_EQ(SoeFromList({ u"A"_s, u"B"_s }), u"<SOE>A</SOE><SOE>B</SOE>"_s);
    EXPECT_EQ(SoeToSeparated(u"<SOE>b</SOE><SOE>a</SOE>"_s, false, true), u"a,b"_s);
    EXPECT_EQ(SoeSortedText(u"<SOE>b</SOE><SOE>a</SOE>"_s, true), u"<SOE>a</SOE><SOE>b</SOE>"_s);
}

TEST(Soe, ContainsAll_IsNotSymmetric)
{
    const QString ab = u"<SOE>A</SOE><SOE>B</SOE>"_s;
    const QString b = u"<SOE>B</SOE>"_s;
    EXPECT_TRUE(SoeContainsAll(ab, b));
    EXPECT_FALSE(SoeContainsAll(b, ab));
    EXPECT_TRUE(SoeContainsAll(ab, QString()));
    EXPECT_TRUE(ContainsAll({ u"x"_s, u"y"_s }, { u"y"_s }));
    EXPECT_FALSE(ContainsAll({ u"x"_s }, { u"X"_s }));
}

TEST(Soe, FromTableColumn_SortsByTheFirstColumn)
{
    TCustom2DStringArray table;
    table.AddRow({ u"2"_s, u"<SOE>B</SOE>"_s });
    table.AddRow({ u"1"_s, u"<SOE>A</SOE>"_s });
    EXPECT_EQ(SoeFromTableColumn(table, false), u"<SOE>A</SOE><SOE>B</SOE>"_s);
    EXPECT_EQ(SoeFromTableColumn(table, true), u"<SOE>B</SOE><SOE>A</SOE>"_s);
    table.AddRow({ u"3"_s, u"plain"_s });
    EXPECT_EQ(SoeFromTableColumn(table, false), QString()); // not a set text
    TCustom2DStringArray threeColumns;
    threeColumns.AddRow({ u"1"_s, u"<SOE>A</SOE>"_s, u"x"_s });
    EXPECT_EQ(SoeFromTableColumn(threeColumns, false), QString());
}
