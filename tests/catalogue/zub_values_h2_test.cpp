// Enumerations with their texts and pictures, pictures of the ICONS table and
// the price table's stamp, against a real H2 catalogue in a temporary folder.

#include "catalogue/zub_data_types.h"
#include "catalogue/zub_dbs_base.h"
#include "catalogue/zub_dbs_nat.h"
#include "catalogue/zub_prices.h"
#include "model/zub_record.h"
#include "model/zub_type_config.h"
#include "catalogue/zub_vis_object.h"
#include "config/zub_config.h"
#include "config/zub_config_xml_fast.h"
#include "database/zub_dbs_drivers.h"
#include "foundation/text/zub_date_texts.h"
#include "zub_values_h2_fixture.h"
#include "support/zub_test_clock.h"
#include "support/zub_test_files.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace
{

using namespace valuestest;


TEST_F(ValuesH2, Enumeration_ThreeTokensInTwoLanguagesWithTheirPictures)
{
    TEnumValue *value = type.GetEnumValueByName(u"E1"_s);
    ASSERT_NE(value, nullptr);
    ASSERT_EQ(value->EntryCount(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(value->GetEntry(i)->Texts.Count(), 2);
    EXPECT_EQ(value->FindEntry(u"T1"_s)->Texts.GetText(u"EN"_s), u"green"_s);
    EXPECT_EQ(value->FindEntry(u"T1"_s)->ShowIcon, u"1"_s);

    TQKPng picture;
    // T0 is stored with E_SHOWICON "0" and no picture data, so there is no image to give.
    value->GetEntryPngByToken(picture, u"T0"_s, false, -1);
    EXPECT_FALSE(picture.HasImage());
    // picture only: it carries the token's text as its hint
    value->GetEntryPngByToken(picture, u"T1"_s, false, -1);
    EXPECT_EQ(picture.Image.size(), QSize(32, 32));
    EXPECT_EQ(picture.Texts.GetText(u"DE"_s), u"Grün"_s);
    // picture and text: the text stands beside it, the picture has none
    value->GetEntryPngByToken(picture, u"T2"_s, false, -1);
    EXPECT_EQ(picture.Image.size(), QSize(12, 12));
    // The languages stay listed with blank texts, so an empty hint is told apart from a language
    // that is absent.
    EXPECT_TRUE(picture.Texts.HasLanguage(u"DE"_s));
    EXPECT_EQ(picture.Texts.GetText(u"DE"_s), QString());
    // a 12 x 12 picture is its own icon; 32 x 32 is scaled to 16 x 16
    value->GetEntryPngByToken(picture, u"T2"_s, true, -1);
    EXPECT_EQ(picture.Image.size(), QSize(12, 12));
    EXPECT_EQ(picture.Image.pixelColor(3, 3), QColor(Qt::blue));
    value->GetEntryPngByToken(picture, u"T1"_s, true, -1);
    EXPECT_EQ(picture.Image.size(), QSize(16, 16));
}

TEST_F(ValuesH2, Enumeration_TextRulesForEachShowIconSetting)
{
    const QString table = u"MAT"_s;
    const QString field = u"M_ENUM"_s;
    EXPECT_EQ(type.GetFieldText(table, field, u"T0"_s, u"DE"_s, nullptr), u"Rot"_s);
    // T1 shows its picture only, so the plain text is empty although a German text is stored for
    // it.
    EXPECT_EQ(type.GetFieldText(table, field, u"T1"_s, u"DE"_s, nullptr), QString());
    EXPECT_EQ(type.GetFieldText(table, field, u"T2"_s, u"EN"_s, nullptr), u"blue"_s);
    // An unknown token is shown as itself in plain text and in print, while the HTML form further
    // down gives nothing for it.
    EXPECT_EQ(type.GetFieldText(table, field, u"T9"_s, u"DE"_s, nullptr), u"T9"_s);

    EXPECT_EQ(type.GetFieldHtml(table, field, u"T0"_s, u"DE"_s, nullptr, false), u"Rot"_s);
    // The last argument decides whether the result is wrapped in html tags. The source of the
    // picture is table, field and token joined by commas.
    EXPECT_EQ(type.GetFieldHtml(table, field, u"T1"_s, u"DE"_s, nullptr, true),
        u"<html><img src=\"MAT,M_ENUM,T1\"></html>"_s);
    // With picture and text the image comes first and the text stands indented beside it. The text
    // is escaped: the space becomes &#160; and the angle brackets become &#60; and &#62;.
    EXPECT_EQ(type.GetFieldHtml(table, field, u"T2"_s, u"DE"_s, nullptr, false),
        u"<img src=\"MAT,M_ENUM,T2\"><ind width=\"2\">Blau&#160;&#60;b&#62;</ind>"_s);
    EXPECT_EQ(type.GetFieldHtml(table, field, u"T9"_s, u"DE"_s, nullptr, false), QString());

    // In print a picture is named by a reference around the same source string that the HTML form
    // uses, so T1 gives this reference instead of a text.
    const QString reference = PrintPictureReference(u"MAT,M_ENUM,T1"_s);
    EXPECT_EQ(type.GetPrintText(table, field, u"T1"_s, u"DE"_s, nullptr), reference);
    EXPECT_EQ(type.GetPrintText(table, field, u"T9"_s, u"DE"_s, nullptr), u"T9"_s);

    // T0 is text only, so its image is left out unless the last argument forces it. Without a
    // field, the source starts with ENUM and the name of the enumeration.
    EXPECT_EQ(type.GetEnumImgHtml(u"E1"_s, u"T0"_s, false), u"<html></html>"_s);
    EXPECT_EQ(type.GetEnumImgHtml(u"E1"_s, u"T0"_s, true),
        u"<html><img src=\"ENUM,E1,T0\"></html>"_s);
    QStringList tokens;
    // The pattern takes * as a wildcard and ignores case: "GR*" finds "green" but neither "red"
    // nor "blue".
    type.FindTokensByText(tokens, u"E1"_s, u"EN"_s, u"GR*"_s);
    EXPECT_EQ(tokens, QStringList { u"T1"_s });
    QStringList allTokens;
    QStringList texts;
    // The two lists run in parallel, one text per token. T1's text is included although the token
    // is displayed as a picture only, and "Blau <b>" stays unescaped.
    type.FillValueLists({ u"E1"_s }, allTokens, texts, false, u"DE"_s);
    EXPECT_EQ(allTokens, (QStringList { u"T0"_s, u"T1"_s, u"T2"_s }));
    EXPECT_EQ(texts, (QStringList { u"Rot"_s, u"Grün"_s, u"Blau <b>"_s }));
}

TEST_F(ValuesH2, Enumeration_MissingNamesAreCachedAndNotAskedAgain)
{
    // An unknown name gives an empty enumeration rather than null, and that object is what stays
    // in the cache.
    TEnumValue *empty = type.GetEnumValueByName(u"E2"_s);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->EntryCount(), 0);
    // rows added later are not seen: the empty enumeration stays cached
    TZubRecord row;
    row.SetValue(u"E_NAME"_s, u"E2"_s);
    row.SetValue(u"E_TOKEN"_s, u"X"_s);
    row.SetValue(u"E_SHOWICON"_s, u"0"_s);
    // The row goes straight to the database, past the cache of type, which therefore keeps its old
    // answer.
    dbs.InsertRecord(u"ENUM"_s, row);
    EXPECT_EQ(type.GetEnumValueByName(u"E2"_s)->EntryCount(), 0);
    // after a reset the database is asked again
    type.Reset();
    EXPECT_EQ(type.GetEnumValueByName(u"E2"_s)->EntryCount(), 1);

    // a field without link gives nothing and stores nothing
    EXPECT_EQ(type.GetEntryOfField(u"MAT"_s, u"M_OTHER"_s, u"T0"_s), nullptr);
    EXPECT_FALSE(type.GetEnumCache()->HasField(u"MAT.M_OTHER"_s));

    // a picture name missing in ICONS gives false once and is not looked for again
    TQKPng picture;
    int height = 0;
    int width = 0;
    EXPECT_FALSE(pictures.GetIconPicture(picture, height, width, u"NEW"_s, -1, false, false, false));
    AddIcon(u"NEW"_s, PngData(8, 8, Qt::black), QString());
    EXPECT_FALSE(pictures.GetIconPicture(picture, height, width, u"NEW"_s, -1, false, false, false));
    // Forgetting the name removes the remembered miss, so the next call reads ICONS again and
    // finds the row added above.
    pictures.ForgetPicture(u"NEW"_s);
    EXPECT_TRUE(pictures.GetIconPicture(picture, height, width, u"NEW"_s, -1, false, false, false));
}

TEST_F(ValuesH2, IconPicture_HintVariantsAndIcon)
{
    TQKPng picture;
    int height = 0;
    int width = 0;
    ASSERT_TRUE(pictures.GetIconPicture(picture, height, width, u"PIC"_s, -1, false, false, false));
    EXPECT_EQ(QSize(width, height), QSize(32, 24));
    // The hint comes from SPRACHE: I_HINT of the row holds the number 20, under which the fixture
    // stored a text for each language.
    EXPECT_EQ(picture.Texts.GetText(u"EN"_s), u"Warning"_s);
    // 32 * 12 / 24 gives a width of 16.
    ASSERT_TRUE(pictures.GetIconPicture(picture, height, width, u"PIC"_s, 12, false, false, false));
    EXPECT_EQ(QSize(width, height), QSize(16, 12));
    // PIC is the first picture this test asks for, so it is item 0 of the cache.
    EXPECT_TRUE(pictures.GetPictureCache()->Item(0)->HasVariant(u"12"_s));
    // Here the height comes before the flags and the first flag asks for the icon, an order unlike
    // that of the picture cache's own GetPicture.
    ASSERT_TRUE(pictures.GetIconPicture(picture, height, width, u"PIC"_s, -1, true, false, false));
    EXPECT_EQ(QSize(width, height), QSize(16, 16));

    TQKPngs row;
    // Both the semicolon and the comma separate names. MISSING is left out, while the repeated PIC
    // counts twice: 32 + 32 = 64.
    pictures.GetIconPictures(row, u"PIC;MISSING,PIC"_s, false, -1, nullptr);
    EXPECT_EQ(row.Count(), 2);
    EXPECT_EQ(row.SumWidth, 64);
}

TEST_F(ValuesH2, PriceStamp_WrittenAndReadBack)
{
    EXPECT_FALSE(ReadPriceStamp(dbs).isValid());
    // The wall clock is set by hand, so the stamp does not depend on the day the test runs; its
    // time of day is dropped.
    zubtest::TManualNow wall(QDateTime(QDate(2024, 3, 5), QTime(10, 0)));
    WritePriceStamp(dbs);
    EXPECT_EQ(ReadPriceStamp(dbs), QDate(2024, 3, 5));
    // written again on another day: still one row
    wall.Set(QDateTime(QDate(2024, 4, 1), QTime(9, 0)));
    WritePriceStamp(dbs);
    EXPECT_EQ(ReadPriceStamp(dbs), QDate(2024, 4, 1));
    TZubRecords rows;
    // The stamp lives in the price table itself, in a row whose P_MATNR is "$$$". Writing it again
    // must replace that row and not add a second one.
    dbs.ReadRecords(rows, u"PREISE"_s, { u"$$$"_s }, { u"P_MATNR"_s });
    EXPECT_EQ(rows.Count(), 1);
}

// --- the value display ---------------------------------------------------------------------

// The value display over the fixture, with fields of every kind added to MAT.
class VisObjectH2 : public ValuesH2
{
protected:
    void SetUp() override
    {
        ValuesH2::SetUp();
        // An ASSERT that fails in the base SetUp leaves only that function, so without this check
        // the set-up would go on without a usable database.
        if (HasFatalFailure())
            return;
        // Init needs the opened configuration and the connected database, so it has to follow the
        // base SetUp.
        vis.Init(&m_config, &dbs);
        ASSERT_TRUE(vis.IsReady());
        TZubDataBaseDescription &d = vis.Description();
        // The fields are added to the description in memory, which decides how a value is
        // displayed. The tests hand their values in as arguments, so no row of MAT is written.
        d.AddField(u"MAT"_s, u"M_ENUM"_s, QString(), 10, FeldTyp::Aufzaehlung, 0, 3, false);
        d.AddField(u"MAT"_s, u"M_SET"_s, QString(), 50, FeldTyp::Aufzaehlungsliste, 0, 3, false);
        d.AddField(u"MAT"_s, u"M_PICS"_s, QString(), 50, FeldTyp::Zusatzgrafik, 0, 3, false);
        d.AddField(u"MAT"_s, u"M_BOOL"_s, QString(), 1, FeldTyp::Boolean, 0, 9, false);
        d.AddField(u"MAT"_s, u"M_ARR"_s, QString(), 24, FeldTyp::String, FieldFlag::Array, 1,
            false);
        d.AddField(u"MAT"_s, u"M_DATUM"_s, QString(), 8, FeldTyp::Datum, 0, 0, false);
        TZubDataBaseField *price
            = d.AddField(u"MAT"_s, u"M_PREIS2"_s, QString(), 24, FeldTyp::Preis, 0, 1, false);
        auto *config = dynamic_cast<TPriceTypeConfig *>(price->TypeConfig());
        // The two price fields differ in decimals, decimal sign and currency display, so a mix-up
        // of their settings shows in the text. The operating system's settings are switched off to
        // keep the results independent of the machine.
        config->PriceUseOsSettings = false;
        config->PriceDecCount = 3;
        config->PriceDecChar = u"."_s;
        config->PriceShowCurrSymbol = false;
        auto *own = dynamic_cast<TPriceTypeConfig *>(
            d.FindField(u"PREISE"_s, u"P_PREIS"_s)->TypeConfig());
        own->PriceUseOsSettings = false;
        own->PriceDecCount = 2;
        own->PriceDecChar = u","_s;
        own->PriceShowCurrSymbol = true;
        own->PriceAlignment = 2;
        // The currency of the user settings; it appears as "EUR" in the price texts expected
        // below.
        m_config.WriteString(u"USER\\Preis\\aktwkz"_s, u"EUR"_s);
        // The ampersand makes this name need escaping as a file name when it is exported.
        AddIcon(u"a&b"_s, PngData(10, 10, Qt::yellow), QString());
        // An array value is only an id, here A1; its tokens are rows of QKARRAY ordered by
        // QKA_LFDNR. Both tokens contain characters that HTML must escape.
        for (const auto &[number, token] :
            { std::pair { u"1"_s, u"<x>"_s }, std::pair { u"2"_s, u"y&z"_s } }) {
            TZubRecord row;
            row.SetValue(u"QKA_FELD"_s, u"MAT.M_ARR"_s);
            row.SetValue(u"QKA_ARRAYID"_s, u"A1"_s);
            row.SetValue(u"QKA_LFDNR"_s, number);
            row.SetValue(u"QKA_TOKEN"_s, token);
            dbs.InsertRecord(u"QKARRAY"_s, row);
        }
        // M_SET shares the enumeration E1 with M_ENUM, so single tokens and lists of tokens
        // resolve to the same texts and pictures.
        TZubRecord link;
        link.SetValue(u"E_FELD"_s, u"MAT.M_SET"_s);
        link.SetValue(u"E_VALUE"_s, u"E1"_s);
        dbs.InsertRecord(u"ENUMLINK"_s, link);
    }

    // Being a member of the derived class, vis is destroyed before m_config and dbs of the base,
    // whose addresses it was given in Init.
    TVisObject vis;
};

TEST(VisObject, BeforeInitEveryFormIsEmpty)
{
    TVisObject vis;
    EXPECT_FALSE(vis.IsReady());
    EXPECT_EQ(vis.GetDisplayText(u"MAT"_s, u"M_X"_s, u"v"_s, u"DE"_s), QString());
    EXPECT_EQ(vis.GetHtmlText(u"MAT"_s, u"M_X"_s, u"v"_s, TVisObject::TypeOfField, true, nullptr,
                  u"DE"_s),
        QString());
    EXPECT_EQ(vis.GetHtmlTextByDictionary(u"MAT"_s, u"M_X"_s, u"v"_s, nullptr, true, u"DE"_s),
        QString());
    EXPECT_EQ(vis.GetExportText(u"MAT"_s, u"M_X"_s, u"v"_s, u"DE"_s), QString());
    // Print is the exception among the texts: before Init it returns the value unchanged instead
    // of an empty string.
    EXPECT_EQ(vis.GetPrintText(u"MAT"_s, u"M_X"_s, u"v"_s, u"DE"_s), u"v"_s);
    // Both lists start with an entry, so the checks below prove that they are emptied even when
    // nothing can be exported.
    QStringList names { u"old"_s };
    QStringList files { u"old"_s };
    EXPECT_EQ(vis.GetExportHtml(u"MAT"_s, u"M_X"_s, u"v"_s, u"DE"_s, u"/nowhere"_s, true, &names,
                  &files, true),
        QString());
    EXPECT_TRUE(names.isEmpty());
    EXPECT_TRUE(files.isEmpty());
    TQKPng picture;
    int height = 0;
    int width = 0;
    EXPECT_FALSE(vis.GetValuePng(
        picture, height, width, u"MAT"_s, u"M_X"_s, u"PIC"_s, -1, false, false, false));
    EXPECT_FALSE(vis.GetValuePicture(picture, u"PIC"_s, false, -1));
    EXPECT_EQ(vis.GetEnumValue(u"E1"_s), nullptr);
}

TEST_F(VisObjectH2, TextsOfEveryKindOfField)
{
    EXPECT_EQ(vis.GetDisplayText(u"MAT"_s, u"M_ENUM"_s, u"T0"_s, u"DE"_s), u"Rot"_s);
    // A list value wraps each token in SOE tags. Each token is looked up in the language asked for
    // and the texts are joined with a comma and a space.
    EXPECT_EQ(vis.GetDisplayText(u"MAT"_s, u"M_SET"_s, u"<SOE>T0</SOE><SOE>T2</SOE>"_s, u"EN"_s),
        u"red, blue"_s);
    EXPECT_EQ(vis.GetDisplayText(u"MAT"_s, u"M_ARR"_s, u"A1"_s, u"DE"_s), u"<x>, y&z"_s);
    // No date mask is set in this test, and the stored form comes back as it is.
    EXPECT_EQ(vis.GetDisplayText(u"MAT"_s, u"M_DATUM"_s, u"20240201"_s, u"DE"_s), u"20240201"_s);
    // A field the description does not know is treated as a plain string.
    EXPECT_EQ(vis.GetDisplayText(u"MAT"_s, u"M_UNKNOWN"_s, u"frei"_s, u"DE"_s), u"frei"_s);
    EXPECT_EQ(vis.GetFieldType(u"MAT"_s, u"M_UNKNOWN"_s), FeldTyp::String);
    EXPECT_EQ(vis.GetFieldTypeDotted(u"MAT.M_SET"_s), FeldTyp::Aufzaehlungsliste);

    // the array's tokens are joined once and escaped, in every HTML form
    const QString arrayHtml = u"<html>&#60;x&#62;,&#160;y&#38;z</html>"_s;
    EXPECT_EQ(vis.GetHtmlTextByDictionary(u"MAT"_s, u"M_ARR"_s, u"A1"_s, nullptr, true, u"DE"_s),
        arrayHtml);
    EXPECT_EQ(vis.GetPrintText(u"MAT"_s, u"M_ARR"_s, u"A1"_s, u"DE"_s), u"<x>, y&z"_s);
    // T9 is unknown and drops out without leaving a separator behind, so only "Rot" remains.
    EXPECT_EQ(vis.GetHtmlText(u"MAT"_s, u"M_SET"_s, u"<SOE>T9</SOE><SOE>T0</SOE>"_s,
                  TVisObject::TypeOfField, false, nullptr, u"DE"_s),
        u"Rot"_s);
    EXPECT_EQ(vis.GetPrintText(u"MAT"_s, u"M_BOOL"_s, u"1"_s, u"DE"_s),
        PrintPictureReference(u"MAT,M_BOOL,1"_s));
    // The export leaves a boolean's value untouched but strips the tags from a string: the same
    // input gives "1" for the unknown field below.
    EXPECT_EQ(vis.GetExportText(u"MAT"_s, u"M_BOOL"_s, u"<html>1</html>"_s, u"DE"_s),
        u"<html>1</html>"_s);
    EXPECT_EQ(vis.GetExportText(u"MAT"_s, u"M_UNKNOWN"_s, u"<html>1</html>"_s, u"DE"_s), u"1"_s);
}

TEST_F(VisObjectH2, ToStoredText_TurnsDisplayFormsIntoStoredValues)
{
    // the date fields show day, month and year with points, the time with
    // colons
    TZubDataBaseDescription &d = vis.Description();
    auto *date = dynamic_cast<TDateTypeConfig *>(d.FindField(u"MAT"_s, u"M_DATUM"_s)->TypeConfig());
    ASSERT_NE(date, nullptr);
    // The masks set below count only once the operating system's settings are switched off.
    date->UseOsSettings = false;
    date->DateMask.SetText(u"DE"_s, u"dd\".\"MM\".\"yyyy"_s);
    auto *stamp = dynamic_cast<TDateTypeConfig *>(
        d.AddField(u"MAT"_s, u"M_STAMP"_s, QString(), 14, FeldTyp::DatumMitUhrzeit, 0, 0, false)
            ->TypeConfig());
    ASSERT_NE(stamp, nullptr);
    stamp->UseOsSettings = false;
    stamp->DateMask.SetText(u"DE"_s, u"dd\".\"MM\".\"yyyy"_s);
    stamp->TimeMask.SetText(u"DE"_s, u"HH\":\"mm\":\"ss"_s);

    // The name is printed when a case fails, since one loop runs them all.
    struct TCase {
        const char *name;
        QString field;
        QString language;
        QString typed;
        QString stored;
    };
    const TCase cases[] = {
        { "date as shown", u"M_DATUM"_s, u"DE"_s, u"24.12.2023"_s, u"20231224"_s },
        { "date as stored", u"M_DATUM"_s, u"DE"_s, u"20231224"_s, u"20231224"_s },
        { "date pattern", u"M_DATUM"_s, u"DE"_s, u"2023????"_s, u"2023????"_s },
        { "no date", u"M_DATUM"_s, u"DE"_s, u"Weihnachten"_s, u"Weihnachten"_s },
        { "impossible date", u"M_DATUM"_s, u"DE"_s, u"31.02.2023"_s, u"31.02.2023"_s },
        { "date and time as shown", u"M_STAMP"_s, u"DE"_s, u"24.12.2023 18:30:05"_s,
            u"20231224183005"_s },
        { "price as shown", u"M_PREIS2"_s, u"DE"_s, u"EUR 12,50"_s, u"12.50"_s },
        { "price with sign", u"M_PREIS2"_s, u"DE"_s, u"+7,5"_s, u"7.5"_s },
        { "price as stored", u"M_PREIS2"_s, u"DE"_s, u"12.50"_s, u"12.50"_s },
        { "no price", u"M_PREIS2"_s, u"DE"_s, u"auf Anfrage"_s, u"auf Anfrage"_s },
        { "enumeration text", u"M_ENUM"_s, u"DE"_s, u"grün"_s, u"T1"_s },
        { "enumeration text in English", u"M_ENUM"_s, u"EN"_s, u"Red"_s, u"T0"_s },
        { "enumeration token", u"M_ENUM"_s, u"DE"_s, u"T2"_s, u"T2"_s },
        { "unknown enumeration text", u"M_ENUM"_s, u"DE"_s, u"Gelb"_s, u"Gelb"_s },
        { "other types as typed", u"M_BOOL"_s, u"DE"_s, u"24.12.2023"_s, u"24.12.2023"_s },
    };
    // the link of M_ENUM to E1 comes with the fixture's catalogue
    for (const TCase &c : cases)
        EXPECT_EQ(vis.ToStoredText(u"MAT"_s, c.field, c.language, c.typed), c.stored) << c.name;
}

TEST_F(VisObjectH2, ExplicitTypeUsesTheFieldsOwnPriceConfiguration)
{
    // The type is passed explicitly, yet the decimals and the decimal sign must still come from
    // the field: 2.5 with three decimals and a point gives 2.500.
    EXPECT_EQ(vis.GetHtmlText(
                  u"MAT"_s, u"M_PREIS2"_s, u"2.5"_s, FeldTyp::Preis, false, nullptr, u"DE"_s),
        u"<p align=\"right\">2.500</p>"_s);
    // right after another price field: still this field's settings
    EXPECT_EQ(vis.GetHtmlText(
                  u"PREISE"_s, u"P_PREIS"_s, u"2.5"_s, FeldTyp::Preis, false, nullptr, u"DE"_s),
        u"<p align=\"right\">EUR&#160;2,50</p>"_s);
    EXPECT_EQ(vis.GetDisplayText(u"MAT"_s, u"M_PREIS2"_s, u"2.5"_s, u"DE"_s), u"2.500"_s);
    EXPECT_EQ(vis.GetPriceText(u"PREISE"_s, u"P_PREIS"_s, u"2.5"_s), u"EUR 2,50"_s);
    // M_ENUM is not a price field, so there is no price text.
    EXPECT_EQ(vis.GetPriceText(u"MAT"_s, u"M_ENUM"_s, u"2.5"_s), QString());
    // The currency is appended only where the field's own display hides it, and the number is not
    // reformatted. P_PREIS shows its currency already, so its value stays as it is.
    EXPECT_EQ(vis.AppendCurrencyIfHidden(u"MAT"_s, u"M_PREIS2"_s, u"2.5"_s), u"2.5 EUR"_s);
    EXPECT_EQ(vis.AppendCurrencyIfHidden(u"PREISE"_s, u"P_PREIS"_s, u"2.5"_s), u"2.5"_s);
}

TEST_F(VisObjectH2, PictureSourcesAndPrintReferences)
{
    TQKPng picture;
    // A source of three parts names table, field and picture. Neither fixture adds an ICONS row
    // called BOOL_1.
    ASSERT_TRUE(vis.GetValuePicture(picture, u"MAT,M_BOOL,BOOL_1"_s, false, -1));
    TQKPng enumPicture;
    ASSERT_TRUE(vis.GetEnumPictureFromSource(enumPicture, u"ENUM,E1,T1"_s, false, -1));
    EXPECT_EQ(enumPicture.Image.size(), QSize(32, 32));
    // T0 has no picture, which is reported as false and not as an empty success.
    EXPECT_FALSE(vis.GetEnumPictureFromSource(enumPicture, u"ENUM,E1,T0"_s, false, -1));
    // A name without commas is looked up in ICONS; at height 12 the 32 x 24 picture becomes 16 x
    // 12.
    ASSERT_TRUE(vis.GetValuePicture(picture, u"PIC"_s, false, 12));
    EXPECT_EQ(picture.Image.size(), QSize(16, 12));

    int height = 0;
    int width = 0;
    // The reference carries one delimiter character at each end; GetPrintPicture expects the part
    // between them.
    const QString reference = PrintPictureReference(u"MAT,M_ENUM,T2"_s).mid(1).chopped(1);
    ASSERT_TRUE(vis.GetPrintPicture(reference, picture, false, height, width));
    EXPECT_EQ(picture.Image.size(), QSize(12, 12));
    const QString name = PrintPictureReference(u"PIC"_s).mid(1).chopped(1);
    ASSERT_TRUE(vis.GetPrintPicture(name, picture, false, height, width));
    EXPECT_EQ(QSize(width, height), QSize(32, 24));
    // Cutting one more character off the end spoils the reference: the call fails and the picture
    // left from the previous call is emptied.
    EXPECT_FALSE(vis.GetPrintPicture(name.chopped(1), picture, false, height, width));
    EXPECT_FALSE(picture.HasImage());

    TQKPngs row;
    // T0 has no picture and takes no place in the row, so three tokens give two pictures.
    vis.GetValuePngs(row, u"MAT"_s, false, -1, u"<SOE>T1</SOE><SOE>T0</SOE><SOE>T2</SOE>"_s,
        u"M_SET"_s);
    EXPECT_EQ(row.Count(), 2);
    EXPECT_EQ(vis.GetPictureHint(u"MAT"_s, u"M_PICS"_s, false, 0, u"DE"_s, u"PIC"_s),
        u"Warnung"_s);
    // The last argument is the gap between the pictures: with 0 the width is 32 + 10 = 42, and the
    // height is that of the taller one.
    EXPECT_EQ(vis.GetCombinedPng(u"PIC;a&b"_s, Qt::white, false, -1, 0).size(), QSize(42, 24));
}

TEST_F(VisObjectH2, ExportHtmlWritesPictureFilesUnderEscapedNames)
{
    // The test does not create this folder; the export has to do it before it writes.
    const QString folder = m_tmp.path() + u"/export"_s;
    QStringList names;
    QStringList files;
    // In a file name the ampersand becomes an underscore and its hexadecimal code, so a&b is
    // written as a_26b.png. The names keep the original spelling and match the files by position.
    const QString html = vis.GetExportHtml(
        u"MAT"_s, u"M_PICS"_s, u"PIC;a&b"_s, u"DE"_s, folder, false, &names, &files, true);
    EXPECT_EQ(html,
        u"<img src=\""_s + folder + u"/PIC.png\"><img src=\""_s + folder + u"/a_26b.png\">"_s);
    EXPECT_EQ(names, (QStringList { u"PIC"_s, u"a&b"_s }));
    EXPECT_EQ(files, (QStringList { u"PIC.png"_s, u"a_26b.png"_s }));
    QImage written(folder + u"/a_26b.png"_s);
    EXPECT_EQ(written.size(), QSize(10, 10));
    EXPECT_EQ(QImage(folder + u"/PIC.png"_s).size(), QSize(32, 24));

    // The lists are passed in again still filled; one entry afterwards shows that each export
    // starts them afresh. The commas of the source are kept in the file name.
    vis.GetExportHtml(
        u"MAT"_s, u"M_ENUM"_s, u"T1"_s, u"DE"_s, folder, true, &names, &files, true);
    EXPECT_EQ(files, QStringList { u"MAT,M_ENUM,T1.png"_s });
    EXPECT_EQ(QImage(folder + u"/MAT,M_ENUM,T1.png"_s).size(), QSize(32, 32));

    // The value J counts as true and is written under the name of the stored form 1.
    vis.GetExportHtml(
        u"MAT"_s, u"M_BOOL"_s, u"J"_s, u"DE"_s, folder, true, &names, &files, true);
    EXPECT_EQ(files, QStringList { u"MAT,M_BOOL,1.png"_s });
    EXPECT_FALSE(QImage(folder + u"/MAT,M_BOOL,1.png"_s).isNull());

    // a file name that would leave the folder is refused
    vis.WriteExportPictures({ u"PIC"_s }, { u".."_s }, folder);
    EXPECT_FALSE(QFileInfo(m_tmp.path() + u"/.."_s).isFile());
}

// Many texts read together answer as each read by its key without
// fallback: trimmed, a row with an empty text kept, a number without a row in
// the language (or only in another field) left out, each number once.
TEST_F(ValuesH2, ReadTexts_AsEachReadByKey)
{
    // More than a hundred rows are inserted, so they share one transaction. The lambda runs before
    // InOneWrite returns, which keeps its captures by reference valid.
    InOneWrite([&] {
        for (int i = 0; i < 70; ++i) {
            const QString number = u"N%1"_s.arg(i);
            // The multiples of 5 from 0 to 65, 14 numbers, get no German row. Their English row
            // would give them away if the reading fell back to another language.
            if (i % 5 != 0)
                AddText(u"MAT.M_TEXTNR"_s, number, u"DE"_s, u"Teil %1"_s.arg(i));
            AddText(u"MAT.M_TEXTNR"_s, number, u"EN"_s, u"Part %1"_s.arg(i));
        }
        AddText(u"MAT.M_TEXTNR"_s, u"PAD"_s, u"DE"_s, u" \tgepolstert  "_s);
        AddText(u"MAT.M_TEXTNR"_s, u"EMPTY"_s, u"DE"_s, QString());
        AddText(u"MAT.M_OTHER"_s, u"OTHER"_s, u"DE"_s, u"anderes Feld"_s);
    });
    // N1 is asked for here and again by the loop, which covers a number that occurs twice.
    QStringList numbers { u"PAD"_s, u"EMPTY"_s, u"OTHER"_s, u"NONE"_s, u"N1"_s };
    for (int i = 0; i < 70; ++i)
        numbers.append(u"N%1"_s.arg(i));
    std::map<QString, QString> texts;
    dbs.ReadTexts(texts, u"MAT.M_TEXTNR"_s, u"DE"_s, numbers);
    // The expected result is built from single reads, so the joint reading is measured against the
    // existing way of getting one text.
    std::map<QString, QString> expected;
    for (const QString &number : numbers) {
        // Looking for the row first tells a missing row from one with an empty text; the text
        // alone would be empty in both cases.
        TZubRecord row;
        if (!dbs.ReadRecord(row, u"SPRACHE"_s, { u"MAT.M_TEXTNR"_s, number, u"DE"_s },
                { u"S_FELD"_s, u"S_TEXTNR"_s, u"S_SPRACH"_s }))
            continue;
        QString text;
        // The false switches the language fallback off, as the joint reading has none either.
        dbs.GetText(u"MAT.M_TEXTNR"_s, u"DE"_s, text, false, number);
        expected[number] = text;
    }
    EXPECT_EQ(texts, expected);
    EXPECT_EQ(texts.at(u"PAD"_s), u"gepolstert"_s);
    EXPECT_EQ(texts.count(u"EMPTY"_s), 1U);
    EXPECT_EQ(texts.count(u"OTHER"_s), 0U);
    EXPECT_EQ(texts.count(u"N5"_s), 0U);
    // PAD and EMPTY make 2, and of the 70 numbers 14 lack a German row: 58 in all. OTHER and NONE
    // add nothing, and the repeated N1 counts once.
    EXPECT_EQ(texts.size(), size_t(2 + 70 - 14));
}

} // namespace
