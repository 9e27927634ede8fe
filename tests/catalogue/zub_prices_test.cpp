// Prices as shown to the user, the price countries in a real configuration,
// typed prices and the date texts.

#include "catalogue/zub_prices.h"

#include "catalogue/zub_data_types.h"

#include "model/zub_type_config.h"
#include "config/zub_config.h"
#include "config/zub_config_xml_fast.h"
#include "foundation/core/zub_exception.h"

#include "config_test_util.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace configtest;

namespace
{

// A project with a user file; the user's price countries DE (EUR, rate 1),
// CH (CHF, rate 0.5) and AT (EUR, no currency text of its own).
class PriceTest : public testing::Test
{
protected:
    // The order matters: the project file is written first, then opened, and only then can the
    // user's settings go into the open configuration.
    void SetUp() override
    {
        folder = NewFolder();
        hooks.personalDir = folder + u"/personal"_s;
        projectPath = folder + u"/katalog.qkk"_s;
        ChangeInBatch<TZubConfigXMLFast>(projectPath, [](TZubConfigXMLFast &project) {
            project.WriteString(u"VIEWER\\Kennung"_s, u"Demo"_s);
        });
        config = Open();
        // These two values are the user's current country and currency. Amounts are stored in that
        // currency, and the country selects the substitute text for a zero price.
        config->WriteString(u"USER\\Preis\\aktlkz"_s, u"DE"_s);
        config->WriteString(u"USER\\Preis\\aktwkz"_s, u"EUR"_s);
        TLandCodeRecs list;
        list.SetRecord(u"DE"_s, u"EUR"_s, nullptr, u"auf Anfrage"_s, u"DE"_s, true, 1, 19);
        // After the name come the substitute text, its language, the visible flag, the rate and
        // the tax rate. Amounts are divided by the rate, so 0.5 turns EUR 12.50 into CHF 25.00.
        list.SetRecord(u"CH"_s, u"CHF"_s, nullptr, u"sur demande"_s, u"FR"_s, true, TZubDecimal::Parse(u"0.5"), 8);
        list.SaveToConfig(*config, QString::fromUtf16(UserLandCodesKey));

        // The separator and decimals are fixed here so that results do not depend on the default
        // locale of the machine running the tests.
        price.PriceUseOsSettings = false;
        price.PriceDecCount = 2;
        price.PriceDecChar = u","_s;
        price.PriceShowCurrSymbol = true;
    }

    // The checks are EXPECT because ASSERT needs a function returning void; after a failure the
    // caller still gets the object. It is also used to open the same project a second time and
    // read what was stored.
    std::unique_ptr<TZubConfigExe> Open()
    {
        auto opened = std::make_unique<TZubConfigExe>();
        EXPECT_TRUE(opened->OpenConfigFile(projectPath, true));
        EXPECT_TRUE(opened->OpenUserFile());
        return opened;
    }

    RecordingHooks hooks;
    QString folder;
    QString projectPath;
    std::unique_ptr<TZubConfigExe> config;
    TPriceTypeConfig price;
};

struct FormatCase : zubtest::NamedRow {
    const char16_t *stored;
    bool substitute;
    bool useDefCurr;
    const char16_t *landCode;
    const char16_t *expected;
};

class FormatPriceTest : public PriceTest, public testing::WithParamInterface<FormatCase>
{
};

TEST_P(FormatPriceTest, ShowsTheStoredPriceAsConfigured)
{
    const FormatCase &row = GetParam();
    price.PriceShowAltText = row.substitute;
    price.PriceUseDefCurr = row.useDefCurr;
    price.PriceLandCode = QString::fromUtf16(row.landCode);
    // Starts as true so that the check below proves FormatPrice resets the flag for a valid price,
    // and also for an empty one.
    bool invalid = true;
    EXPECT_EQ(FormatPrice(QString::fromUtf16(row.stored), config.get(), &price, invalid),
        QString::fromUtf16(row.expected));
    EXPECT_FALSE(invalid);
}

// The columns after the name are the stored text, the substitute switch, the default currency
// switch, the country and the expected text. 1.005 lies exactly between 1.00 and 1.01 and goes to
// the even digit, hence 1,00. An empty price stays empty even with the substitute on, as it is not
// a zero.
INSTANTIATE_TEST_SUITE_P(Rows, FormatPriceTest,
    testing::Values(FormatCase { { "Plain" }, u"12.5", false, true, u"", u"EUR 12,50" },
        FormatCase { { "StoredWithCurrencyCode" }, u"EUR 12.5", false, true, u"", u"EUR 12,50" },
        FormatCase { { "CommaStored" }, u"7,25", false, true, u"", u"EUR 7,25" },
        FormatCase { { "Negative" }, u"-3.1", false, true, u"", u"EUR -3,10" },
        FormatCase { { "RoundsToTheDecimals" }, u"1.005", false, true, u"", u"EUR 1,00" },
        FormatCase { { "ZeroWithSubstitute" }, u"0.00", true, true, u"", u"auf Anfrage" },
        FormatCase { { "ZeroWithoutSubstitute" }, u"0.00", false, true, u"", u"EUR 0,00" },
        FormatCase { { "Empty" }, u"", true, true, u"", u"" },
        FormatCase { { "ConvertedByRate" }, u"12.5", false, false, u"CH", u"CHF 25,00" },
        FormatCase { { "OwnCountryNotConverted" }, u"12.5", false, false, u"DE", u"EUR 12,50" },
        // no rate for US: the amount stays in the current currency
        FormatCase { { "NoRateKeepsTheCurrency" }, u"12.5", false, false, u"US", u"EUR 12,50" }),
    zubtest::RowName);

TEST_F(PriceTest, FormatPrice_InvalidStoredTextIsShownMarkedNotAsZero)
{
    // With the substitute text switched on, a text misread as zero would appear as "auf Anfrage"
    // and hide the bad value.
    price.PriceShowAltText = true;
    // A lone comma is accepted as the decimal separator, as in "7,25", but a text with both a dot
    // and a comma is not a price.
    for (const QString &stored : { u"1.234,56"_s, u"abc"_s }) {
        bool invalid = false;
        const QString shown = FormatPrice(stored, config.get(), &price, invalid);
        EXPECT_TRUE(invalid) << stored.toStdString();
        EXPECT_EQ(shown, stored + u' ' + PriceInvalidMarker());
        EXPECT_NE(shown, u"auf Anfrage"_s);
    }
}

TEST_F(PriceTest, FormatPrice_GlobalSwitchesOverrideTheFieldAndNoConfigKeepsTheText)
{
    // Once the global switch is on, the project's values win over the field's: the currency symbol
    // goes although the field asks for it, and the substitute text appears although the field has
    // it off.
    config->WriteBool(u"VIEWER\\Preis\\PreisGlobalVisConfig"_s, true);
    config->WriteBool(u"VIEWER\\Preis\\PreisMitWKZ"_s, false);
    config->WriteBool(u"VIEWER\\Preis\\FillPreis"_s, true);
    price.PriceShowAltText = false;
    EXPECT_EQ(FormatPrice(u"12.5"_s, config.get(), &price), u"12,50"_s);
    EXPECT_EQ(FormatPrice(u"0"_s, config.get(), &price), u"auf Anfrage"_s);

    // The separator and the number of decimals still come from the field while the global switches
    // are in force.
    price.PriceDecChar = u"."_s;
    price.PriceDecCount = 3;
    EXPECT_EQ(FormatPrice(u"12.5"_s, config.get(), &price), u"12.500"_s);

    // Without a configuration, or with a type configuration of another kind, the stored text is
    // returned as it is, with neither rounding nor currency.
    EXPECT_EQ(FormatPrice(u"12.5"_s, nullptr, &price), u"12.5"_s);
    TBooleanTypeConfig other;
    EXPECT_EQ(FormatPrice(u"12.5"_s, config.get(), &other), u"12.5"_s);
}

TEST_F(PriceTest, FormatPrice_BeyondTheRangeIsShownAsItStandsAndMarked)
{
    // beyond the 128-bit range of the price type: no price, never a zero
    // and never an exception out of the display
    const QString stored = u"999999999999999999999999999999999999999"_s;
    bool invalid = false;
    EXPECT_EQ(FormatPrice(stored, config.get(), &price, invalid),
        stored + u' ' + PriceInvalidMarker());
    EXPECT_TRUE(invalid);
    EXPECT_EQ(FormatPrice(u"1e39"_s, config.get(), &price, invalid),
        u"1e39 "_s + PriceInvalidMarker());
}

TEST_F(PriceTest, RatesCurrenciesAndTheSubstituteText)
{
    // The factor is the source country's rate divided by the target's: 1 / 0.5 = 2, and 0.5 / 1 =
    // 0.5 the other way round.
    EXPECT_EQ(GetRateFactor(u"DE"_s, u"CH"_s, config.get()), 2);
    EXPECT_EQ(GetRateFactor(u"CH"_s, u"DE"_s, config.get()), TZubDecimal::Parse(u"0.5"));
    // An unknown country or a missing configuration gives the neutral factor 1, so a multiplied
    // amount stays as it was.
    EXPECT_EQ(GetRateFactor(u"DE"_s, u"US"_s, config.get()), 1);
    EXPECT_EQ(GetRateFactor(u"DE"_s, u"CH"_s, nullptr), 1);
    EXPECT_EQ(GetCountryCurrency(u"CH"_s, config.get()), u"CHF"_s);
    EXPECT_EQ(GetCountryCurrency(u"US"_s, config.get()), QString());
    EXPECT_EQ(PrefixCurrency(u"1,00"_s, config.get(), u"CH"_s), u"CHF 1,00"_s);
    // An empty country code stands for the user's current currency.
    EXPECT_EQ(PrefixCurrency(u"1,00"_s, config.get(), QString()), u"EUR 1,00"_s);
    // The blanks around the text and after the currency code go together with the code.
    EXPECT_EQ(StripCurrency(u" EUR 5.00 "_s, config.get()), u"5.00"_s);
    EXPECT_EQ(GetPriceSubstituteText(config.get()), u"auf Anfrage"_s);
    // The substitute text follows the current country, so changing this one value switches it from
    // the DE record to the CH record.
    config->WriteString(u"USER\\Preis\\aktlkz"_s, u"CH"_s);
    EXPECT_EQ(GetPriceSubstituteText(config.get()), u"sur demande"_s);
}

TEST_F(PriceTest, CountryList_RoundTripsThroughTheConfiguration)
{
    TLandCodeRecs list;
    TZubMultiSprache name;
    name.SetText(u"DE"_s, u"Schweiz"_s);
    name.SetText(u"FR"_s, u"Suisse"_s);
    list.SetRecord(u"CH"_s, u"CHF"_s, &name, u"sur demande"_s, u"FR"_s, false, TZubDecimal::Parse(u"0.93"), TZubDecimal::Parse(u"8.1"));
    // This record serves several checks below: it has no currency, its rate is 0, and its language
    // differs from that of CH.
    list.SetRecord(u"XX"_s, QString(), nullptr, QString(), u"DE"_s, true, 0, 0);
    const QString key = u"QUOTATION\\CurrencyConfig\\LandCodes"_s;
    list.SaveToConfig(*config, key);
    // The first configuration is destroyed before the project is opened again, so what is read
    // below must come from the stored files and not from memory.
    config.reset();
    config = Open();

    TLandCodeRecs read;
    read.LoadFromConfig(*config, key);
    ASSERT_EQ(read.Count(), 2);
    const TCurrencyRec *ch = read.FindLand(u"CH"_s);
    ASSERT_NE(ch, nullptr);
    EXPECT_EQ(ch->Wkz, u"CHF"_s);
    EXPECT_EQ(ch->Text, u"sur demande"_s);
    EXPECT_EQ(ch->Spk, u"FR"_s);
    EXPECT_FALSE(ch->Visible);
    EXPECT_EQ(ch->Rate().ToText(), u"0.93"_s);
    EXPECT_EQ(ch->TaxRate.ToText(), u"8.1"_s);
    EXPECT_EQ(ch->CountryTxt.GetText(u"FR"_s), u"Suisse"_s);
    EXPECT_EQ(ch->CountryTxt.GetText(u"DE"_s), u"Schweiz"_s);
    // a rate of 0 is kept as 1.0
    EXPECT_EQ(read.GetItem(1)->Rate(), 1);
    int index = -1;
    int code = 0;
    // The result is false when a record without a currency is found; index then points at it, here
    // XX in second place.
    EXPECT_FALSE(read.FindRecordWithoutCurrency(index, code));
    EXPECT_EQ(index, 1);
    EXPECT_EQ(code, 3);

    TLandCodeRecs french;
    // The filter is the record's language, Spk. CH has a German name as well, but is copied
    // because its Spk is FR.
    read.CopyByLanguage(u"FR"_s, &french);
    ASSERT_EQ(french.Count(), 1);
    EXPECT_EQ(french.GetItem(0)->Land, u"CH"_s);

    // saving again replaces the old items
    read.Delete(0);
    // Only one record is left, so index 7 is out of range; the call must leave the list as it is.
    read.Delete(7);
    // One item is saved over two. If the old items stayed, the next load could find CH again or
    // count two records.
    read.SaveToConfig(*config, key);
    TLandCodeRecs again;
    again.LoadFromConfig(*config, key);
    ASSERT_EQ(again.Count(), 1);
    EXPECT_EQ(again.GetItem(0)->Land, u"XX"_s);

    // a count that is no number reads no items; a missing Visible is false
    config->WriteAttribute(key, u"Count"_s, u"zwei"_s);
    // The list still holds XX from the last load, so the count of 0 also shows that loading
    // discards earlier records.
    again.LoadFromConfig(*config, key);
    EXPECT_EQ(again.Count(), 0);
    // Only the count was spoiled above; Item0 is still stored and can be read again once the count
    // is a number.
    config->WriteAttribute(key, u"Count"_s, u"1"_s);
    // XX was saved as visible, so a false value after loading can only come from the missing
    // attribute.
    config->DeleteAttribute(key + u"\\Item0"_s, u"Visible"_s);
    again.LoadFromConfig(*config, key);
    ASSERT_EQ(again.Count(), 1);
    EXPECT_FALSE(again.GetItem(0)->Visible);
}

// --- typed prices ------------------------------------------------------------------------

TEST(TypedPrice, PadPriceDecimalsAndDigitLimits)
{
    // Padding only adds zeros and never cuts: "12,345" keeps its three decimals. An existing
    // separator is kept, and a dot is added where there is none.
    EXPECT_EQ(PadPriceDecimals(u"12"_s, 2), u"12.00"_s);
    EXPECT_EQ(PadPriceDecimals(u"12,5"_s, 2), u"12,50"_s);
    EXPECT_EQ(PadPriceDecimals(u"12,345"_s, 2), u"12,345"_s);
    EXPECT_EQ(PadPriceDecimals(u"0.5"_s, 0), u"0.5"_s);

    TPriceTypeConfig price;
    price.PricePreDecCount = 3;
    // Three digits, two decimals and one separator make 6. The length of the whole text is
    // compared, which is why "123456" fits without a separator and "1234,56" with its 7 characters
    // does not.
    price.PriceDecCount = 2; // at most 6 characters
    EXPECT_TRUE(PriceTextFits(u"123,45"_s, &price));
    EXPECT_TRUE(PriceTextFits(u"123456"_s, &price));
    EXPECT_FALSE(PriceTextFits(u"1234567"_s, &price));
    EXPECT_FALSE(PriceTextFits(u"1234,56"_s, &price));
    EXPECT_TRUE(PriceTextFits(u"1234567"_s, nullptr));
    // no quantisation before the price is used: 0.125049 stays above 0.125
    EXPECT_EQ(PriceToDecimal(u"1.23456"_s).ToText(), u"1.23456"_s);
    // Rounding to four decimals first would give 0.1250, an exact half that goes to the even 0.12;
    // the full value lies above the half and gives 0.13.
    EXPECT_EQ(PriceToDecimal(u"0.125049"_s).RoundTo(2).ToText(), u"0.13"_s);
    // Here an unreadable text becomes zero without any sign of it, unlike FormatPrice, which marks
    // it.
    EXPECT_TRUE(PriceToDecimal(u"x"_s).IsZero());
    // The first argument is a minimum width: "12.50" has five characters and gets three blanks in
    // front. Width 0 adds none, and the exact half 0.125 goes to the even 0.12.
    EXPECT_EQ(PriceToText(8, 2, TPrice::Parse(u"12.5")), u"   12.50"_s);
    EXPECT_EQ(PriceToText(0, 2, TPrice::Parse(u"0.125")), u"0.12"_s);
}

// --- date texts --------------------------------------------------------------------------

TEST(DateTexts, ParseAndFormatWithTheDefaultMasks)
{
    TDateTypeConfig config;
    // With the system settings off, the masks below decide the form, whatever the default locale
    // is.
    config.UseOsSettings = false;
    config.DateMask.SetText(u"DE"_s, QString::fromUtf16(DefaultDateMask));
    config.TimeMask.SetText(u"DE"_s, QString::fromUtf16(DefaultTimeMask));

    EXPECT_EQ(ParseDateTime(u"15.12.2023 08:30:00"_s, u"DE"_s, config),
        QDateTime(QDate(2023, 12, 15), QTime(8, 30, 0)));
    EXPECT_EQ(ParseDate(u"01.02.2024"_s, u"DE"_s, config), QDate(2024, 2, 1));
    // A day the month does not have is refused rather than carried over into March.
    EXPECT_THROW(ParseDate(u"31.02.2024"_s, u"DE"_s, config), EConvertError);

    EXPECT_EQ(FormatDate(u"DE"_s, &config, QDate(2024, 2, 1)), u"01.02.2024"_s);
    EXPECT_EQ(FormatDate(u"DE"_s, nullptr, QDate(2024, 2, 1)), u"01.02.2024"_s);
    EXPECT_EQ(FormatDateTimeText(u"DE"_s, &config, QDateTime(QDate(2024, 2, 1), QTime(7, 5, 9))),
        u"01.02.2024 07:05:09"_s);
    // Caught by hand because the message is checked as well as the type.
    try {
        FormatDate(u"DE"_s, &config, QDate());
        FAIL() << "no exception";
    } catch (const QKException &e) {
        EXPECT_EQ(e.WideMessage(), u"Invalid date"_s);
    }

    QDate date;
    EXPECT_EQ(FormatDateStampTo(&config, u"20240201"_s, u"DE"_s, date), u"01.02.2024"_s);
    EXPECT_EQ(date, QDate(2024, 2, 1));
    // A stamp that is no real date is returned unchanged, so the user sees the stored value
    // instead of an error.
    EXPECT_EQ(FormatDateStampTo(&config, u"20240231"_s, u"DE"_s, date), u"20240231"_s);
    QDateTime dateTime;
    EXPECT_EQ(FormatDateTimeStampTo(&config, u"20240201235958"_s, u"DE"_s, dateTime),
        u"01.02.2024 23:59:58"_s);
    EXPECT_EQ(dateTime, QDateTime(QDate(2024, 2, 1), QTime(23, 59, 58)));
}

TEST_F(PriceTest, FormatDateStamp_GlobalConfigurationAndInvalidStamps)
{
    // The test writes no date mask, so the expected text relies on the default one.
    config->WriteBool(u"VIEWER\\DateUseOsSettings"_s, false);
    EXPECT_EQ(FormatDateStamp(config.get(), u"DE"_s, u"20231215"_s), u"15.12.2023"_s);
    // Seven digits fail by length, and the next stamp by its month 13; both are shown as stored,
    // and an empty stamp stays empty.
    EXPECT_EQ(FormatDateStamp(config.get(), u"DE"_s, u"2023121"_s), u"2023121"_s);
    EXPECT_EQ(FormatDateStamp(config.get(), u"DE"_s, u"20231315"_s), u"20231315"_s);
    EXPECT_EQ(FormatDateStamp(config.get(), u"DE"_s, QString()), QString());
}

// --- the interface language's forms ----------------------------------------------------------

struct ShownCase : zubtest::NamedRow {
    const char16_t *locale;
    const char16_t *price; // the stored 4.55 with the system settings
    const char16_t *quantity; // the stored quantity "7,1"
    const char16_t *date; // the stamp 20261231 with the system settings
    const char16_t *dateTime; // the stamp 20261231080509
};

class ShownInTheInterfaceLanguage : public PriceTest, public testing::WithParamInterface<ShownCase>
{
protected:
    // The default locale applies to the whole process, so leaving it changed would alter the
    // results of tests that run later.
    void TearDown() override { QLocale::setDefault(m_saved); }

private:
    // A default-constructed QLocale copies the default locale in force when the fixture is
    // created, which is before the test body replaces it.
    QLocale m_saved;
};

// The list's cells, their print text and HTML, the dates of date fields: all
// in the form of the interface language (the default locale it sets).
TEST_P(ShownInTheInterfaceLanguage, PricesQuantitiesAndDates)
{
    const ShownCase &row = GetParam();
    QLocale::setDefault(QLocale(QString::fromUtf16(row.locale)));
    // Must override the fixture's setting, or the fixed comma would be used and the English row
    // would show "4,55".
    price.PriceUseOsSettings = true;
    EXPECT_EQ(FormatPrice(u"4.55"_s, config.get(), &price), QString::fromUtf16(row.price));
    EXPECT_EQ(FormatPrice(u"4,55"_s, config.get(), &price), QString::fromUtf16(row.price));

    TDataTypeFormatString text;
    // No format is set in this configuration, so the table and field names alone decide which
    // texts are treated as quantities.
    TFormatStringTypeConfig noFormat;
    const QString quantity = QString::fromUtf16(row.quantity);
    EXPECT_EQ(text.GetFieldText(u"KATALOG"_s, u"K_MENGE"_s, u"7,1"_s, u"DE"_s, &noFormat), quantity);
    EXPECT_EQ(text.GetFieldText(u"EPARTLINK"_s, u"EP_QUANT"_s, u"7.1"_s, u"DE"_s, &noFormat),
        quantity);
    EXPECT_EQ(text.GetPrintText(u"KATALOG"_s, u"K_MENGE"_s, u"7.1"_s, u"DE"_s, &noFormat), quantity);
    EXPECT_EQ(text.GetFieldHtml(u"KATALOG"_s, u"K_MENGE"_s, u"7,1"_s, u"DE"_s, &noFormat, false),
        quantity);
    // other texts stay as the catalogue has them, and so does a quantity
    // that is no number
    EXPECT_EQ(text.GetFieldText(u"MAT"_s, u"M_TEXTNR"_s, u"7,1"_s, u"DE"_s, &noFormat), u"7,1"_s);
    EXPECT_EQ(text.GetFieldText(u"KATALOG"_s, u"K_POS"_s, u"2,5"_s, u"DE"_s, &noFormat), u"2,5"_s);
    // Table and field decide together: K_MENGE under MAT is not a quantity. The English row is the
    // one that shows this, since there a quantity would read "2.5".
    EXPECT_EQ(text.GetFieldText(u"MAT"_s, u"K_MENGE"_s, u"2,5"_s, u"DE"_s, &noFormat), u"2,5"_s);
    EXPECT_EQ(text.GetFieldText(u"KATALOG"_s, u"K_MENGE"_s, u"n.B."_s, u"DE"_s, &noFormat),
        u"n.B."_s);
    // what is stored for the quantity stays untouched
    EXPECT_EQ(text.GetExportText(u"KATALOG"_s, u"K_MENGE"_s, u"7,1"_s, u"DE"_s, &noFormat),
        u"7,1"_s);

    TDateTypeConfig dates;
    dates.UseOsSettings = true;
    QDate date;
    EXPECT_EQ(FormatDateStampTo(&dates, u"20261231"_s, u"DE"_s, date), QString::fromUtf16(row.date));
    const QString typedDate = QString::fromUtf16(row.date);
    // The shown text is parsed back, so a user can type a date just as it is displayed. The
    // language argument is DE in both rows; the default locale decides the form.
    EXPECT_EQ(ParseDate(typedDate, u"DE"_s, dates), QDate(2026, 12, 31));
    QDateTime dateTime;
    EXPECT_EQ(FormatDateTimeStampTo(&dates, u"20261231080509"_s, u"DE"_s, dateTime),
        QString::fromUtf16(row.dateTime));
}

// Both rows use the same stored values, so any difference between the expected texts comes from
// the locale alone.
INSTANTIATE_TEST_SUITE_P(Languages, ShownInTheInterfaceLanguage,
    testing::Values(ShownCase { { "German" }, u"de", u"EUR 4,55", u"7,1", u"31.12.2026",
                        u"31.12.2026 08:05:09" },
        ShownCase { { "English" }, u"en", u"EUR 4.55", u"7.1", u"12/31/2026",
            u"12/31/2026 8:05:09 AM" }),
    zubtest::RowName);

} // namespace
