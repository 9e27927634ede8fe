/*
 * Checks the language table directly and through its lookups, which differ in how strictly they
 * match. FindLanguage takes the code exactly as spelled, IndexOfLanguage also accepts lower case,
 * and GetLanguageCodeByLangId works on a numeric Windows language id and hands back the caller's
 * default when no row fits. The expected positions and lists depend on the row order, so moving or
 * adding a row can mean changing them here too.
 */
#include "config/zub_language_table.h"

#include "support/zub_test_support.h"

#include <QSet>

using namespace Qt::StringLiterals;

TEST(LanguageTable, HoldsThe36LanguagesInTableOrder)
{
    const QStringList codes = LanguageCodes();
    ASSERT_EQ(codes.size(), 36);
    // A set drops duplicates, so 36 again means that no code occurs twice.
    EXPECT_EQ(QSet<QString>(codes.begin(), codes.end()).size(), 36);
    EXPECT_EQ(codes.mid(0, 4), (QStringList { u"DE"_s, u"EN"_s, u"FR"_s, u"ES"_s }));
    EXPECT_EQ(codes.last(), u"FA"_s);
    QStringList rightToLeft;
    QStringList withLocale;
    for (const TLanguageTableEntry &entry : LanguageTable) {
        EXPECT_TRUE(entry.Name.startsWith(u"!!")) << entry.Code.toString().toStdString();
        EXPECT_EQ(entry.LangIdLow.size(), 2);
        if (entry.RightToLeft)
            rightToLeft.append(entry.Code.toString());
        if (!entry.LocaleTag.isEmpty())
            withLocale.append(entry.Code.toString());
    }
    EXPECT_EQ(rightToLeft, (QStringList { u"AR"_s, u"HE"_s, u"IW"_s, u"FA"_s }));
    EXPECT_EQ(withLocale, (QStringList { u"DE"_s, u"EN"_s, u"FR"_s }));
}

TEST(LanguageTable, FindLanguage_ByExactCode)
{
    const TLanguageTableEntry *english = FindLanguage(u"EN");
    ASSERT_NE(english, nullptr);
    EXPECT_EQ(english->LangIdHigh, u"08");
    EXPECT_EQ(english->LangIdLow, u"09");
    EXPECT_EQ(english->LocaleTag, u"en_GB");
    EXPECT_EQ(FindLanguage(u"KO")->CodePage, 949);
    EXPECT_EQ(FindLanguage(u"en"), nullptr);
}

TEST(LanguageTable, GetLanguageCodeByLangId_SubLanguageMatchWinsOverPrimaryOnly)
{
    // For these ids the low byte is the primary language and the high byte narrows it: 0x0809
    // splits into 08 and 09, the exact pair of the EN row, while 0x0409 finds no row for 04 with
    // 09 and falls back on 09 alone, giving US.
    const struct {
        quint16 langId;
        const char16_t *code;
    } cases[] = {
        { 0x0809, u"EN" }, // British English names its sub-language
        { 0x0409, u"US" }, // other English ids fall to the row without one
        { 0x0C09, u"US" },
        { 0x0407, u"DE" },
        { 0x0807, u"DE" },
        { 0x0416, u"PT" }, // both Portuguese rows share the primary language
        { 0x0816, u"PT" },
        { 0x0401, u"AR" },
    };
    for (const auto &c : cases) {
        EXPECT_EQ(GetLanguageCodeByLangId(c.langId, u"XX"_s), QString::fromUtf16(c.code))
            << std::hex << c.langId;
    }
    EXPECT_EQ(GetLanguageCodeByLangId(0x0436, u"XX"_s), u"XX"_s); // Afrikaans: not in the table
}

TEST(LanguageTable, IndexOfLanguage_ComparesUpperCased)
{
    EXPECT_EQ(IndexOfLanguage(u"pb"), 6);
    EXPECT_EQ(IndexOfLanguage(u"DE"), 0);
    EXPECT_EQ(IndexOfLanguage(u"FA"), 35);
    EXPECT_EQ(IndexOfLanguage(u"XX"), -1);
    EXPECT_EQ(IndexOfLanguage(u""), -1);
}
