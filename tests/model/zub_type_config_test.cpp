/*
 * Checks the settings objects that belong to field types: which class CreateTypeConfig makes, the
 * defaults, copying through Assign, and the way date and time masks are read. ConfiguredDates
 * builds a date configuration with German masks that does not depend on the system settings. Most
 * of the mask tests put one in and compare what is derived from it: separator, order, positions,
 * edit mask and hint. The last tests turn Qt formats into masks and compare the system settings
 * with what QLocale itself gives.
 */
#include "model/zub_type_config.h"

#include "ui/zub_translate.h"

#include "support/zub_test_support.h"

#include <QDate>
#include <QLocale>
#include <QTime>

#include <typeinfo>

using namespace Qt::StringLiterals;

namespace
{

// A configuration with its own German masks.
std::unique_ptr<TDateTypeConfig> ConfiguredDates(
    const QString &dateMask, const QString &timeMask = QString())
{
    // A new configuration follows the system settings, and the masks set here would then be
    // ignored, so the switch has to go off. The masks are stored for DE only; asking for another
    // language leads to the default.
    auto config = std::make_unique<TDateTypeConfig>();
    config->UseOsSettings = false;
    config->DateMask.SetText(u"DE"_s, dateMask);
    // Without a time mask the entry stays unset, and GetTimeMask answers with its default.
    if (!timeMask.isEmpty())
        config->TimeMask.SetText(u"DE"_s, timeMask);
    return config;
}

} // namespace

TEST(TypeConfig, ClassByFieldType)
{
    // The created object is a temporary that lives until the end of the whole expression, so the
    // cast result may be compared with null but not kept.
    EXPECT_NE(
        dynamic_cast<TFormatStringTypeConfig *>(CreateTypeConfig(FeldTyp::String).get()), nullptr);
    EXPECT_NE(
        dynamic_cast<TBooleanTypeConfig *>(CreateTypeConfig(FeldTyp::Boolean).get()), nullptr);
    EXPECT_NE(dynamic_cast<TPriceTypeConfig *>(CreateTypeConfig(FeldTyp::Preis).get()), nullptr);
    EXPECT_NE(dynamic_cast<TDateTypeConfig *>(CreateTypeConfig(FeldTyp::Datum).get()), nullptr);
    EXPECT_NE(
        dynamic_cast<TDateTypeConfig *>(CreateTypeConfig(FeldTyp::DatumMitUhrzeit).get()), nullptr);
    EXPECT_NE(
        dynamic_cast<TEnumTypeConfig *>(CreateTypeConfig(FeldTyp::Aufzaehlung).get()), nullptr);
    EXPECT_NE(
        dynamic_cast<TPictureTypeConfig *>(CreateTypeConfig(FeldTyp::Zusatzgrafik).get()), nullptr);
    EXPECT_NE(dynamic_cast<TSoEnumTypeConfig *>(CreateTypeConfig(FeldTyp::Aufzaehlungsliste).get()),
        nullptr);
    for (const TZubFeldTyp plain : { FeldTyp::Memo, FeldTyp::Blob, FeldTyp::Integer, FeldTyp::Float,
             FeldTyp::Path, TZubFeldTyp(99) }) {
        const auto config = CreateTypeConfig(plain);
        // Compares the exact class. A dynamic_cast to the base would succeed for the derived
        // classes too and show nothing.
        EXPECT_EQ(typeid(*config), typeid(TTypeConfig)) << int(plain);
    }
}

TEST(TypeConfig, NewObjects_HaveTheDefaults)
{
    const TPriceTypeConfig price;
    EXPECT_TRUE(price.PriceUseDefCurr);
    EXPECT_TRUE(price.PriceUseOsSettings);
    EXPECT_TRUE(price.PriceShowCurrSymbol); // a new one shows the currency
    EXPECT_EQ(price.PricePreDecCount, 8);
    EXPECT_EQ(price.PriceDecCount, 2);
    EXPECT_EQ(price.PriceDecChar, u","_s);
    EXPECT_EQ(price.PriceAlignment, 2);
    EXPECT_EQ(TSoEnumTypeConfig().Separator(), u", "_s);
    EXPECT_TRUE(TDateTypeConfig().UseOsSettings);
    EXPECT_EQ(TBooleanTypeConfig().BoolVisVariant, 0);
}

TEST(TypeConfig, Assign_CopiesOnlyFromTheSameClass)
{
    TPriceTypeConfig price;
    // Differs from the default 2, so a refused Assign can be told from one that copied a new
    // object.
    price.PriceDecCount = 3;
    TBooleanTypeConfig boolean;
    boolean.BoolVisVariant = 2;
    // Another class, or a null pointer, leaves the target as it is and raises nothing.
    price.Assign(&boolean);
    price.Assign(nullptr);
    EXPECT_EQ(price.PriceDecCount, 3);

    TPriceTypeConfig other;
    other.PriceLandCode = u"CH"_s;
    other.PriceShowCurrSymbol = false;
    price.Assign(&other);
    EXPECT_EQ(price.PriceLandCode, u"CH"_s);
    EXPECT_FALSE(price.PriceShowCurrSymbol);
    // The count goes from 3 back to 2: Assign takes over values that the source holds only by
    // default, not just those that were set.
    EXPECT_EQ(price.PriceDecCount, 2);

    TFormatStringTypeConfig target;
    TZubMultiSprache template1;
    template1.SetText(u"DE"_s, u"$1-$2"_s);
    target.AddFormat(u"old"_s, template1);
    TFormatStringTypeConfig source;
    source.FormatStringDBRegex = u"(\\d+)(\\d+)"_s;
    source.AddFormat(u"new"_s, template1);
    target.Assign(&source);
    ASSERT_EQ(target.FormatCount(), 1); // no pair of the target is kept
    EXPECT_EQ(target.GetFormatInDB(0), u"new"_s);
    EXPECT_EQ(target.GetFormatVis(0)->GetText(u"DE"_s), u"$1-$2"_s);
    // An index outside the list gives a null pointer for the visible text and an empty string for
    // the stored one, not an exception.
    EXPECT_EQ(target.GetFormatVis(1), nullptr);
    EXPECT_EQ(target.GetFormatInDB(-1), QString());

    const auto dates = ConfiguredDates(u"dd.mm.yy"_s);
    TDateTypeConfig copy;
    copy.Assign(dates.get());
    // Changed after the copy was made. The copy must still show the old mask, so the texts are not
    // shared between the two.
    dates->DateMask.SetText(u"DE"_s, u"yyyy"_s);
    EXPECT_FALSE(copy.UseOsSettings);
    EXPECT_EQ(copy.DateMask.GetText(u"DE"_s), u"dd.mm.yy"_s);
}

TEST(TypeConfig, FormatString_EmptyAndHasData)
{
    TFormatStringTypeConfig config;
    // The two questions differ: IsEmpty looks at the list of pairs, HasData at whether something
    // is filled in. A pair of empty texts therefore makes both false further down.
    EXPECT_TRUE(config.IsEmpty());
    EXPECT_FALSE(config.HasData());
    config.FormatStringDBRegex = u".*"_s; // not part of IsEmpty
    EXPECT_TRUE(config.IsEmpty());
    EXPECT_TRUE(config.HasData());
    config.Clear();
    config.FormatStringVisualMultiSprach.SetText(u"EN"_s, u"x"_s);
    EXPECT_TRUE(config.HasData());
    config.Clear();
    config.AddFormat(QString(), TZubMultiSprache());
    EXPECT_FALSE(config.IsEmpty());
    EXPECT_FALSE(config.HasData());
    config.SetCharsToRemove(u"-/ "_s);
    EXPECT_TRUE(config.HasData());
}

TEST(TypeConfig, SoEnumSeparator_LineBreakClearsIt)
{
    TSoEnumTypeConfig config;
    config.SetSeparator(u"; "_s);
    EXPECT_EQ(config.GetSeparatorText(false, false), u"; "_s);
    // The line break and a separator text exclude each other, so the "; " set before is lost.
    config.SetLineBreak(true);
    EXPECT_EQ(config.Separator(), QString());
    config.SetSeparator(u" "_s); // read back from storage: the line break wins
    EXPECT_EQ(config.Separator(), QString());
    // With both arguments true the first decides and gives a blank. Otherwise the second chooses
    // between "<br>" and a plain CR LF.
    EXPECT_EQ(config.GetSeparatorText(true, true), u" "_s);
    EXPECT_EQ(config.GetSeparatorText(false, true), u"<br>"_s);
    EXPECT_EQ(config.GetSeparatorText(false, false), u"\r\n"_s);
}

TEST(TypeConfig, PictureOrder)
{
    TPictureTypeConfig config;
    config.AddPicConfig(u"A"_s, 1);
    config.AddPicConfig(u"B"_s, 2);
    QStringList sorted;
    // A has position 1 and B position 2. X has none and goes to the end instead of being dropped.
    EXPECT_TRUE(config.PicConfigs.SortByPosition({ u"B"_s, u"X"_s, u"A"_s }, sorted));
    EXPECT_EQ(sorted, (QStringList { u"A"_s, u"B"_s, u"X"_s }));
    EXPECT_EQ(config.PicConfigs.NameOfPosition(2), u"B"_s);
    EXPECT_EQ(config.PicConfigs.NameOfPosition(7), QString());
    EXPECT_EQ(config.PicConfigs.PositionOfName(u"a"_s), -1); // names are case-sensitive
    EXPECT_EQ(config.PicConfigs.Items(2), nullptr);

    // Two names sharing a position are both placed (and the sort ends).
    config.AddPicConfig(u"C"_s, 1);
    // C and A share position 1 and keep the order of the input list, C before A, although A was
    // configured first. B follows with 2.
    EXPECT_TRUE(config.PicConfigs.SortByPosition({ u"C"_s, u"B"_s, u"A"_s }, sorted));
    EXPECT_EQ(sorted, (QStringList { u"C"_s, u"A"_s, u"B"_s }));

    TPictureTypeConfig copy;
    copy.Assign(&config);
    config.PicConfigs.Clear();
    EXPECT_EQ(copy.PicConfigs.Count(), 3);
}

// Dates and times ------------------------------------------------------------

TEST(DateTypeConfig, ConfiguredMask_MonthLettersAndQtForm)
{
    const auto config = ConfiguredDates(u"dd.mm.yy"_s);
    // In a date mask "mm" means the month and becomes "MM", since Qt reads "mm" as minutes. The
    // language code is matched without regard to case: "de" finds the mask stored under "DE".
    EXPECT_EQ(config->GetDateMask(u"de"_s), u"dd.MM.yy"_s);
    EXPECT_EQ(MaskToQtFormat(config->GetDateMask(u"DE"_s)), u"dd.MM.yy"_s);
    EXPECT_EQ(
        QDate(2024, 1, 31).toString(MaskToQtFormat(config->GetDateMask(u"DE"_s))), u"31.01.24"_s);
    // Another language falls back to the default mask.
    EXPECT_EQ(config->GetDateMask(u"EN"_s), u"dd\".\"MM\".\"yyyy"_s);
    // Tells whether the language has a mask of its own, so it is false even though GetDateMask
    // still returns the default.
    EXPECT_FALSE(config->HasDateMask(u"EN"_s));
    EXPECT_EQ(
        QDate(2024, 1, 31).toString(MaskToQtFormat(config->GetDateMask(u"EN"_s))), u"31.01.2024"_s);
    EXPECT_EQ(QTime(7, 5, 9).toString(MaskToQtFormat(config->GetTimeMask(u"DE"_s))), u"07:05:09"_s);
    // Double quotes around fixed text become the single quotes of Qt, and "am/pm" becomes "AP". An
    // apostrophe inside such text is doubled, because a single one would end the quoted part.
    EXPECT_EQ(MaskToQtFormat(u"h\":\"mm am/pm"_s), u"h':'mm AP"_s);
    EXPECT_EQ(MaskToQtFormat(u"d\". o'clock\""_s), u"d'. o''clock'"_s);
}

TEST(DateTypeConfig, SeparatorAndOrder_FromTheMask)
{
    const auto slashes = ConfiguredDates(u"dd\"/\"MM\"/\"yyyy"_s);
    EXPECT_EQ(slashes->GetDateSeparator(u"DE"_s), u"/"_s);
    // The order is the mask without its separators. Parts of one letter are widened to two: the
    // american mask with M and d gives "MMddyy".
    EXPECT_EQ(slashes->GetDateOrder(u"DE"_s), u"ddMMyyyy"_s);
    // Positions count from 1 within the order string, not within the mask. In "ddMMyyyy" the day
    // starts at 1, the month at 3 and the year at 5; a part that is absent gives 0, as for noYear
    // below.
    EXPECT_EQ(slashes->PosDay(u"DE"_s), 1);
    EXPECT_EQ(slashes->PosMonth(u"DE"_s), 3);
    EXPECT_EQ(slashes->PosYear(u"DE"_s), 5);
    EXPECT_EQ(slashes->GetDateMaskPlain(u"DE"_s, true), u"dd/MM/yyyy"_s);
    // Digit places become 9 and the separator is escaped with a backslash, doubled here only by
    // the C++ literal. The text itself is 99\/99\/9999.
    EXPECT_EQ(slashes->BuildDateEditMask(u"DE"_s), u"99\\/99\\/9999"_s);
    EXPECT_EQ(slashes->BuildDateHint(u"DE"_s), u"Tag/Monat/Jahr"_s);

    const auto american = ConfiguredDates(u"M\"-\"d\"-\"yy"_s);
    EXPECT_EQ(american->GetDateOrder(u"DE"_s), u"MMddyy"_s);
    EXPECT_EQ(american->PosMonth(u"DE"_s), 1);
    EXPECT_EQ(american->PosDay(u"DE"_s), 3);
    EXPECT_EQ(american->PosYear(u"DE"_s), 5);
    EXPECT_FALSE(american->IsYearFourDigit(u"DE"_s));
    EXPECT_EQ(american->BuildDateEditMask(u"DE"_s), u"99\\-99\\-99"_s);

    // Without double quotes the separator is the default point.
    const auto bare = ConfiguredDates(u"ddMMyyyy"_s);
    EXPECT_EQ(bare->GetDateSeparator(u"DE"_s), u"."_s);
    const auto noYear = ConfiguredDates(u"dd\".\"MM"_s);
    EXPECT_FALSE(noYear->HasYear(u"DE"_s));
    EXPECT_EQ(noYear->PosYear(u"DE"_s), 0);
}

TEST(DateTypeConfig, HintTexts_AreTranslatedIntoTheLanguage)
{
    // Puts the current language in front of the text, which shows that the hint is built while the
    // requested EN is active.
    SetTextHook([](const QString &source, quint8) {
        return GetLanguage() + u':' + StripTranslationMarker(source);
    });
    const auto config = ConfiguredDates(u"dd\".\"MM\".\"yyyy"_s);
    // A day text holding mask letters is not taken for a mask part.
    EXPECT_EQ(config->BuildDateHint(u"EN"_s), u"EN:Tag.EN:Monat.EN:Jahr"_s);
    EXPECT_EQ(config->BuildTimeHint(u"EN"_s), u"EN:Stunde:EN:Minute:EN:Sekunde"_s);
    // The hook stays installed beyond this test, so it is taken out again. The German hint in the
    // test before expects plain texts. EXPECT does not stop the test, so this line is reached
    // after a mismatch too.
    SetTextHook({});
}

TEST(DateTypeConfig, TimeMask_HourFormsAndOrder)
{
    const auto full = ConfiguredDates(u"dd.MM.yy"_s, u"HH\":\"mm\":\"ss"_s);
    EXPECT_TRUE(full->Is24Hour(u"DE"_s));
    EXPECT_TRUE(full->HasSeconds(u"DE"_s));
    EXPECT_FALSE(full->IsHourOneDigit(u"DE"_s));
    EXPECT_EQ(full->GetTimeSeparator(u"DE"_s), u":"_s);
    EXPECT_EQ(full->GetTimeOrder(u"DE"_s), u"HHmmss"_s);
    EXPECT_EQ(full->BuildTimeEditMask(u"DE"_s), u"99\\:99\\:99"_s);
    EXPECT_EQ(full->PosSecond(u"DE"_s), 5);

    const auto twelve = ConfiguredDates(u"dd.MM.yy"_s, u"h\".\"mm am/pm"_s);
    EXPECT_FALSE(twelve->Is24Hour(u"DE"_s));
    EXPECT_TRUE(twelve->IsHourOneDigit(u"DE"_s));
    EXPECT_FALSE(twelve->HasSeconds(u"DE"_s));
    EXPECT_EQ(twelve->GetTimeSeparator(u"DE"_s), u"."_s);
    // The single h is widened to "hh", and the marker stays at the end after its blank. That is
    // why the minute starts at 3 although the mask has just one hour letter.
    EXPECT_EQ(twelve->GetTimeOrder(u"DE"_s), u"hhmm am/pm"_s);
    EXPECT_EQ(twelve->PosHour(u"DE"_s), 1);
    EXPECT_EQ(twelve->PosMinute(u"DE"_s), 3);
    EXPECT_EQ(twelve->PosSecond(u"DE"_s), 0);
    // The mask has no seconds, so "00" is left out. The given "-" takes the place of the point
    // from the mask, and the hour keeps its single digit.
    EXPECT_EQ(
        twelve->BuildTimeText(u"DE"_s, u"7"_s, u"05"_s, u"00"_s, u"-"_s, true), u"7-05 am/pm"_s);
}

TEST(DateTypeConfig, QtFormatsToMasks)
{
    // The flag time selects the converter. Fixed text changes from single to double quotes. Parts
    // without a counterpart go together with what precedes them: "HH:mm:ss t" loses the zone and
    // its blank, "HH:mm:ss.zzz" the milliseconds and their point.
    const struct {
        const char16_t *qt;
        const char16_t *mask;
        bool time;
    } cases[] = {
        { u"dd.MM.yy", u"dd.MM.yy", false },
        { u"M/d/yy", u"M/d/yy", false },
        { u"d 'de' MMMM 'de' yyyy", u"d \"de\" MMMM \"de\" yyyy", false },
        { u"yyyy-MM-dd", u"yyyy-MM-dd", false },
        { u"HH:mm:ss t", u"HH:mm:ss", true },
        { u"h:mm:ss AP", u"h:mm:ss am/pm", true },
        { u"h:mm:ss", u"H:mm:ss", true }, // Qt's h without AP counts 0 to 23
        { u"hh 'Uhr' mm", u"HH \"Uhr\" mm", true },
        { u"HH:mm:ss.zzz", u"HH:mm:ss", true },
    };
    for (const auto &c : cases) {
        const QString qt = QString::fromUtf16(c.qt);
        // The Qt format is printed on failure, as the loop alone would not show which row went
        // wrong.
        EXPECT_EQ(c.time ? TimeMaskFromQtFormat(qt) : DateMaskFromQtFormat(qt),
            QString::fromUtf16(c.mask))
            << qt.toStdString();
    }
}

TEST(DateTypeConfig, SystemSettings_FollowTheLocale)
{
    TDateTypeConfig config;
    config.DateMask.SetText(u"DE"_s, u"yyyy"_s); // ignored with the system settings
    // The system locale differs between machines, so the expected values are worked out from it
    // instead of being written down.
    const QLocale system = QLocale::system();
    EXPECT_EQ(
        config.GetDateMask(u"DE"_s), DateMaskFromQtFormat(system.dateFormat(QLocale::ShortFormat)));
    // The day has one digit and the month two, so a mask that loses or adds a leading zero, or
    // swaps the parts, gives another text.
    const QDate date(2024, 11, 5);
    // A round trip: the format of the locale becomes a mask and then a Qt format again, and must
    // print the date as the locale does.
    EXPECT_EQ(system.toString(date, MaskToQtFormat(config.GetDateMask(u"DE"_s))),
        system.toString(date, QLocale::ShortFormat));
    // An hour after noon tells a 24-hour mask from one with am/pm: 13 against 1.
    const QTime time(13, 4, 5);
    // The long format can name the time zone, which masks do not hold, so its text and the blank
    // left behind are taken out of the expected value.
    EXPECT_EQ(system.toString(time, MaskToQtFormat(config.GetTimeMask(u"DE"_s))),
        system.toString(time, QLocale::LongFormat).remove(system.toString(time, u"t"_s)).trimmed());
    // The order holds no separator.
    const QString order = config.GetDateOrder(u"DE"_s);
    EXPECT_FALSE(order.contains(config.GetDateSeparator(u"DE"_s))) << order.toStdString();
    // Only the presence of the parts can be checked, since their order depends on the locale.
    EXPECT_GT(config.PosDay(u"DE"_s), 0);
    EXPECT_GT(config.PosMonth(u"DE"_s), 0);
    EXPECT_GT(config.PosYear(u"DE"_s), 0);
    EXPECT_EQ(
        config.GetTimeMask(u"DE"_s), TimeMaskFromQtFormat(system.timeFormat(QLocale::LongFormat)));
}
