// The import column mapping and the shared import checks: the offer lists by
// import kind and database version, the mapping stored in a real project
// file and read back (column numbering, old names), the mapping checks with
// their messages, the row actions, price values and multi-value texts.

#include "exchange/zub_import_checks.h"
#include "exchange/zub_import_mapping.h"

#include "catalogue/zub_prices.h"
#include "config/zub_config.h"
#include "foundation/text/zub_format.h"
#include "model/zub_record.h"

#include "support/zub_test_files.h"
#include "support/zub_test_support.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace
{

// Reduces the choices to their names. Order and double entries are kept, as the tests check both.
QStringList Names(const QList<AnzRec> &choices)
{
    QStringList names;
    for (const AnzRec &choice : choices)
        names.append(choice.Name);
    return names;
}

// A configuration object over a fresh, empty project file.
class ImportMappingConfig : public testing::Test
{
protected:
    void SetUp() override
    {
        projectPath = zubtest::NewFolder() + u"/katalog.qkk"_s;
        zubtest::WriteBytes(projectPath,
            QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                              "<VANDREL Version=\"1.1\"></VANDREL>\n"));
        // Held by pointer, so that Reopen can destroy the object and build another one within the
        // same test.
        config = std::make_unique<TZubConfigExe>();
        ASSERT_TRUE(config->OpenConfigFile(projectPath, true));
    }

    // The file written and opened again by a fresh object.
    void Reopen()
    {
        // The old object has to be gone before the new one opens the same file; what a test reads
        // afterwards then comes from the disk and not from memory. References taken from the old
        // configuration are invalid after this.
        config.reset();
        config = std::make_unique<TZubConfigExe>();
        ASSERT_TRUE(config->OpenConfigFile(projectPath, true));
    }

    QString projectPath;
    std::unique_ptr<TZubConfigExe> config;
    // The parent key of one mapping. Its columns lie below it as Feld0, Feld1 and so on, numbered
    // from 0.
    const QString key = u"BROVAN\\IMPORT\\Test\\Felder"_s;
};

// --- offers ---------------------------------------------------------------------------------

TEST(ImportOffers, PriceKindOffersItsFieldsInTableOrder_ByDatabaseVersion)
{
    // Pins the size of the whole table, so a row added or removed needs this number changed too.
    EXPECT_EQ(ImportSystemFieldTable().size(), 103);
    const QStringList at48 = { u""_s, u"MaterialNr"_s, u"MaterialVer"_s, u"Preis BestNr"_s,
        u"Preis WKZ"_s, u"Preis Preis"_s, u"Preis LKZ"_s, u"Aktion beim Import"_s };
    EXPECT_EQ(Names(BuildSystemFieldChoices(ImportKindBit(ImportKindPrices), 4.8)), at48);
    QStringList at49 = at48;
    // Index 4 lies between "Preis BestNr" (3) and "Preis WKZ". The later field appears at its
    // place in the table and not at the end.
    at49.insert(4, u"Preis EBestNr"_s);
    EXPECT_EQ(Names(BuildSystemFieldChoices(ImportKindBit(ImportKindPrices), 4.9)), at49);
    // "(keines)" is always the first entry
    EXPECT_EQ(
        BuildSystemFieldChoices(ImportKindBit(ImportKindPrices), 4.9)[0].Caption, u"!!(keines)"_s);
}

TEST(ImportOffers, NameInTheTableTwiceIsOfferedOnceWithItsFirstCaption)
{
    // kinds 4 and 9 both offer "DokuMat", with different captions
    const QList<AnzRec> choices = BuildSystemFieldChoices(ImportKindBit(4) | ImportKindBit(9), 5);
    const QStringList names = Names(choices);
    EXPECT_EQ(names.count(u"DokuMat"_s), 1);
    EXPECT_EQ(choices[names.indexOf(u"DokuMat"_s)].Caption, u"!!Dokumentation an Material"_s);
    // kind 29's material fields need 4.8
    EXPECT_FALSE(Names(BuildSystemFieldChoices(ImportKindBit(29), 4.7)).contains(u"MaterialNr"_s));
    // The version limit is inclusive: 4.7 leaves the field out and 4.8 offers it.
    EXPECT_TRUE(Names(BuildSystemFieldChoices(ImportKindBit(29), 4.8)).contains(u"MaterialNr"_s));
}

TEST(ImportOffers, TablesFollowTheFirstKindOfTheOrder)
{
    EXPECT_EQ(ImportTablesOfKinds(ImportKindBit(17), 5), QStringList { u"PREISE"_s });
    // Kind 4 brings both tables when it is joined with kind 17, which alone brings only PREISE.
    EXPECT_EQ(ImportTablesOfKinds(ImportKindBit(4) | ImportKindBit(17), 5),
        (QStringList { u"MAT"_s, u"PREISE"_s }));
    EXPECT_EQ(ImportTablesOfKinds(ImportKindBit(27), 5),
        (QStringList { u"S_CHAIN"_s, u"S_SET"_s, u"S_ITEMS"_s }));
    // ESTRUCT below its version offers nothing, not the enumerations either
    EXPECT_TRUE(ImportTablesOfKinds(ImportKindBit(28) | ImportKindBit(25), 4.7).isEmpty());
    // Kind 25 alone offers ENUM from 4.0 on, yet joined with kind 28 at 4.7 it offered nothing.
    // The kind that comes first decides, and when its version is too low the search does not go on
    // to the next one.
    EXPECT_EQ(ImportTablesOfKinds(ImportKindBit(25), 4.0), QStringList { u"ENUM"_s });
    EXPECT_TRUE(ImportTablesOfKinds(ImportKindBit(25), 3.9).isEmpty());
    EXPECT_TRUE(ImportTablesOfKinds(ImportKindBit(1), 5).isEmpty());

    EXPECT_TRUE(ImportKindsUseDatabaseFields(ImportKindBit(17), false));
    EXPECT_FALSE(ImportKindsUseDatabaseFields(ImportKindBit(1) | ImportKindBit(24), false));
    // With true as second argument even kind 1, which has no tables of its own, uses database
    // fields.
    EXPECT_TRUE(ImportKindsUseDatabaseFields(ImportKindBit(1), true));
}

// --- stored mappings ------------------------------------------------------------------------

TEST_F(ImportMappingConfig, SaveWritesUpToTheLastAssignedColumn_AndLoadReadsThemBack)
{
    TExcelUmsetzListe mapping;
    // Five columns, of which index 2 is the last one assigned. Feld0 to Feld2 are written and the
    // two empty ones behind them are not, so the loaded mapping has three columns.
    mapping.SetCount(5);
    mapping.Items(0)->SystemFelder = { u"MaterialNr"_s };
    mapping.Items(2)->SystemFelder = { u"Preis Preis"_s };
    // The blanks around field and language are there to be trimmed; the loaded values are compared
    // without them.
    mapping.Items(2)->AddDatabaseField(u" MAT.M_TEXTNR "_s, u" EN"_s);
    mapping.Items(2)->AddDatabaseField(u"  "_s, u"DE"_s); // an empty field is not written
    mapping.Save(*config, key);
    Reopen();

    // Feld1 is written although it is empty. Left out, it would lower the number of subkeys and
    // loading would lose the last column.
    EXPECT_EQ(config->ReadSubKeys(key), (QStringList { u"Feld0"_s, u"Feld1"_s, u"Feld2"_s }));
    TExcelUmsetzListe loaded;
    loaded.Load(*config, key);
    ASSERT_EQ(loaded.Count(), 3);
    EXPECT_EQ(loaded.Items(0)->SystemFelder, QStringList { u"MaterialNr"_s });
    EXPECT_TRUE(loaded.Items(1)->IsEmpty());
    EXPECT_EQ(loaded.Items(2)->DatenbankFelder, QStringList { u"MAT.M_TEXTNR"_s });
    EXPECT_EQ(loaded.Items(2)->GetFieldLanguage(0), u"EN"_s);

    // saving again replaces the old columns
    loaded.SetCount(1);
    // Loading takes the column count from the number of subkeys, so a leftover Feld1 or Feld2
    // would bring back columns that were removed.
    loaded.Save(*config, key);
    EXPECT_EQ(config->ReadSubKeys(key), QStringList { u"Feld0"_s });
}

TEST_F(ImportMappingConfig, LoadCountsSubKeysButReadsFeld0Onwards)
{
    // Each value carries the name of its key, which shows where a loaded column came from. Four
    // subkeys exist, so columns 0 to 3 are read; Feld7 adds to the count but its content is not
    // reached.
    for (const QString &name : { u"Feld0"_s, u"Feld1"_s, u"Feld2"_s, u"Feld7"_s })
        config->WriteStrings(key + u'\\' + name + u"\\SystemFelder"_s, { u"S_"_s + name });
    TExcelUmsetzListe mapping;
    mapping.Load(*config, key);
    ASSERT_EQ(mapping.Count(), 4);
    EXPECT_EQ(mapping.Items(2)->SystemFelder, QStringList { u"S_Feld2"_s });
    EXPECT_TRUE(mapping.Items(3)->SystemFelder.isEmpty()); // Feld3 does not exist
}

TEST_F(ImportMappingConfig, OldNamesBecomeTheTextField)
{
    // Only the two old names leave the system fields. "BezfremdEN" becomes the text field with
    // language EN, "Bezeichnung" the same field with an empty language, and "MaterialNr" stays
    // where it is.
    config->WriteStrings(
        key + u"\\Feld0\\SystemFelder"_s, { u"MaterialNr"_s, u"BezfremdEN"_s, u"Bezeichnung"_s });
    config->WriteStrings(key + u"\\Feld1\\SystemFelder"_s, { u"Dokumentensprache"_s });
    TExcelUmsetzListe mapping;
    // Set before Load, because the old names are replaced while loading.
    mapping.ImportKinds = ImportKindBit(10);
    mapping.Load(*config, key);
    ASSERT_EQ(mapping.Count(), 2);
    const TExcelUmsetzFeld &column = *mapping.Items(0);
    EXPECT_EQ(column.SystemFelder, QStringList { u"MaterialNr"_s });
    EXPECT_EQ(column.DatenbankFelder, (QStringList { u"MAT.M_TEXTNR"_s, u"MAT.M_TEXTNR"_s }));
    // Parallel to DatenbankFelder: the same field may stand twice and is told apart by the
    // language at the same index.
    EXPECT_EQ(column.DatenbankFelderSprachen, (QStringList { u"EN"_s, u""_s }));
    EXPECT_EQ(mapping.Items(1)->SystemFelder, QStringList { u"DokumentenknotenElternSprache"_s });
}

TEST_F(ImportMappingConfig, SchematicPartDataAndPropertyRoundTrip)
{
    TExcelUmsetzListe mapping;
    mapping.SetCount(1);
    TExcelUmsetzFeld &column = *mapping.Items(0);
    column.PropertyName = u"Farbe"_s;
    column.PropertySprache = u"DE"_s;
    auto data = std::make_unique<TEDocuMatUmsetzData>();
    data->FieldType = 2;
    data->Languages = { u"DE"_s, u"EN"_s };
    data->Texts.SetText(u"DE"_s, u"Rot"_s);
    // The column takes over ownership; data is null after the move and must not be used any more.
    column.EDocuMat.push_back(std::move(data));
    mapping.Save(*config, key);
    // The type is stored as a word and not as the number 2. The comparison is literal, so this
    // exact spelling belongs to the stored format.
    EXPECT_EQ(
        config->ReadString(key + u"\\Feld0\\EDocuMat\\Field0\\FieldType"_s, {}), u"Decription"_s);
    Reopen();
    // Written past the mapping to get an entry that Save does not produce: a subkey not named
    // Field plus a number, with an unknown type word.
    config->WriteString(key + u"\\Feld0\\EDocuMat\\Other\\FieldType"_s, u"Unknown"_s);

    TExcelUmsetzListe loaded;
    loaded.Load(*config, key);
    ASSERT_EQ(loaded.Count(), 1);
    EXPECT_EQ(loaded.Items(0)->PropertyName, u"Farbe"_s);
    ASSERT_EQ(loaded.Items(0)->EDocuMat.size(), 2u);
    EXPECT_EQ(loaded.Items(0)->EDocuMat[0]->FieldType, 2);
    EXPECT_EQ(loaded.Items(0)->EDocuMat[0]->Languages, (QStringList { u"DE"_s, u"EN"_s }));
    EXPECT_EQ(loaded.Items(0)->EDocuMat[0]->Texts.GetText(u"DE"_s), u"Rot"_s);
    // The foreign entry is loaded as well, after Field0, and its unknown word becomes type 0
    // instead of ending the load.
    EXPECT_EQ(loaded.Items(0)->EDocuMat[1]->FieldType, 0);
}

// --- checks ---------------------------------------------------------------------------------

TExcelUmsetzListe &PriceMapping(TExcelUmsetzListe &mapping, int columns)
{
    // The kinds come first because the choices are built from them. The checks need the choices to
    // turn stored names such as "Preis Preis" into the captions of their messages. The caller's
    // own object is filled and returned.
    mapping.ImportKinds = ImportKindBit(ImportKindPrices);
    mapping.SystemFieldChoices = BuildSystemFieldChoices(mapping.ImportKinds, 5.0);
    mapping.SetCount(columns);
    return mapping;
}

TEST_F(ImportMappingConfig, CheckMapping_ReportsDuplicatesWithCaptionsAndColumns)
{
    TExcelUmsetzListe mapping;
    PriceMapping(mapping, 4);
    mapping.Items(0)->SystemFelder = { u"MaterialNr"_s };
    mapping.Items(1)->SystemFelder = { u"Preis Preis"_s };
    mapping.Items(2)->SystemFelder = { u"MaterialNr"_s };
    mapping.Items(3)->SystemFelder = { u"Preis Preis"_s };
    QStringList memo;
    // The required field is assigned, so the only complaint left is the double use. The leading
    // "!!" of the title does not appear in the message.
    EXPECT_FALSE(CheckMapping(*config, mapping, memo, { u"MaterialNr"_s }, u"!!Preise"_s));
    // One heading, then a line per field in the order of its first column. Indexes 0 and 2 are
    // reported as columns 1 and 3.
    EXPECT_EQ(memo,
        (QStringList { u"Fehler in Preise: Folgende Felder wurden mehrfach zugeordnet"_s,
            u"Materialnummer (Spalte: 1,3)"_s, u"Preis (Spalte: 2,4)"_s }));
}

TEST_F(ImportMappingConfig, CheckMapping_MissingFieldsAndLanguages)
{
    TExcelUmsetzListe mapping;
    PriceMapping(mapping, 2);
    // A text field without a language, which the last message is about. The same field in the
    // second column has EN and is not reported.
    mapping.Items(0)->AddDatabaseField(u"MAT.M_TEXTNR"_s, QString());
    mapping.Items(1)->AddDatabaseField(u"MAT.NO_SUCH"_s, QString());
    mapping.Items(1)->AddDatabaseField(u"MAT.M_TEXTNR"_s, u"EN"_s);
    QStringList memo;
    EXPECT_FALSE(CheckMapping(*config, mapping, memo, { u"MaterialNr"_s }, u"!!Preise"_s));
    // All problems are collected in one pass: the missing required field, the unknown database
    // field under its heading, and the missing language. The check does not stop at the first one.
    EXPECT_EQ(memo,
        (QStringList { u"Fehler in Preise: Das Feld \"Materialnummer\" wurde nicht zugeordnet!"_s,
            u"Fehler in Preise: Folgende Felder sind nicht in Datenbank vorhanden"_s,
            u"MAT.NO_SUCH"_s,
            u"Fehler in Preise: Dem Feld MAT.M_TEXTNR muß eine Sprache zugeordnet werden"_s }));

    // a language column gives the text field its language
    mapping.Items(1)->DatenbankFelder.clear();
    // Cleared together with the field names, since the two lists have to stay the same length.
    mapping.Items(1)->DatenbankFelderSprachen.clear();
    // "SprachKrzl" supplies the language from a column of the source, so the text field in the
    // first column passes although its own language is still empty.
    mapping.Items(1)->SystemFelder = { u"MaterialNr"_s, u"SprachKrzl"_s };
    memo.clear();
    EXPECT_TRUE(CheckMapping(*config, mapping, memo, { u"MaterialNr"_s }, u"!!Preise"_s));
    EXPECT_TRUE(memo.isEmpty()) << memo.join(u'\n').toStdString();

    // The mapping does contain MaterialNr here and the message is added all the same. Whether both
    // fields are really missing is for the caller to find out beforehand.
    ReportMissingFieldPair(memo, u"!!Preise"_s, u"MaterialNr"_s, mapping, u"Preis BestNr"_s);
    EXPECT_EQ(memo.last(),
        u"Fehler in Preise: Das Feld \"Materialnummer\" oder \"Bestellnummer\" wurde nicht "
        u"zugeordnet!"_s);
}

TEST_F(ImportMappingConfig, MissingMappedColumns_NamesTheAssignedColumnsASourceLacks)
{
    TExcelUmsetzListe mapping;
    PriceMapping(mapping, 5);
    mapping.Items(0)->SystemFelder = { u"MaterialNr"_s };
    mapping.Items(1)->SystemFelder = { u"Preis Preis"_s };
    // column 3 assigns nothing
    mapping.Items(3)->SystemFelder = { u"Preis WKZ"_s, u"Preis LKZ"_s };
    mapping.Items(4)->AddDatabaseField(u"PREISE.P_EORDERNO"_s, QString());
    // With one source column, indexes 1 to 4 are out of reach. Column 3 is skipped because nothing
    // is assigned to it, several fields of one column share a bracket, and a database field
    // appears under its own name.
    EXPECT_EQ(MissingMappedColumns(mapping, 1),
        (QStringList { u"2 (Preis)"_s, u"4 (Währungskürzel, Länderkürzel)"_s,
            u"5 (PREISE.P_EORDERNO)"_s }));
    // A source with as many columns as the mapping, or with more, lacks nothing.
    EXPECT_TRUE(MissingMappedColumns(mapping, 5).isEmpty());
    EXPECT_TRUE(MissingMappedColumns(mapping, 9).isEmpty());
    EXPECT_EQ(MissingColumnsText({ u"2 (Preis)"_s }),
        u"Der Importdatei fehlen die zugeordneten Spalten: 2 (Preis)"_s);
}

TEST(ImportChecks, ParseImportAction_TrimsAndUpperCases)
{
    // Unknown words and an empty text count as insert. So does "Löschen": only the English
    // keywords are recognised, in any case and with blanks around them.
    const std::pair<QString, int> cases[]
        = { { u" delete_h "_s, iaDeleteH }, { u"Löschen"_s, iaInsert }, { u""_s, iaInsert },
              { u"update"_s, iaUpdate }, { u"DELETE"_s, iaDelete }, { u"insert"_s, iaInsert } };
    for (const auto &[text, action] : cases)
        EXPECT_EQ(ParseImportAction(text), action) << text.toStdString();
}

TEST(ImportChecks, CheckPriceFormat_NormalisesNumbersAndMarksBadOnes)
{
    // The normalised price uses the separator of the format settings, so the expected text is
    // built from it and the test does not depend on the machine's locale.
    const QChar separator = DefaultFormatSettings().DecimalSeparator;
    TLandCodeRecs countries;
    // Gives DE the text "auf Anfrage", which the checks below accept as a price and expect in
    // place of a zero.
    countries.AddSimple(u"DE"_s, u"EUR"_s, u"auf Anfrage"_s, u"DE"_s, true);
    // Builds a new record for each price, because CheckPriceFormat rewrites the price field in
    // place; the lambda returns what the field holds afterwards. The material number is there for
    // the message.
    const auto check = [&](const QString &price, bool fillZero, QStringList *messages) {
        TZubRecord record;
        record.SetValue(u"P_MATNR"_s, u"4711"_s);
        record.SetValue(u"P_PREIS"_s, price);
        CheckPriceFormat(u"DE"_s, &record, &countries, messages, fillZero);
        return record.Value(u"P_PREIS"_s);
    };
    QStringList messages;
    EXPECT_EQ(check(u"12,50"_s, false, &messages), u"12"_s + separator + u"50"_s);
    EXPECT_TRUE(messages.isEmpty());
    // A number with both a point and a comma is not converted. The field receives the marker text,
    // and the original value is kept in the message.
    EXPECT_EQ(check(u"1.234,5"_s, false, &messages), u"Zahlenformat?"_s);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith(u"Preis zu Materialnummer 4711 = 1.234"_s))
        << messages[0].toStdString();
    EXPECT_EQ(check(u"auf Anfrage"_s, false, &messages), u"auf Anfrage"_s);
    // With fillZero a zero price becomes the country's text; without it, the next line, it stays
    // "0". Both calls pass null for the messages.
    EXPECT_EQ(check(u"0"_s, true, nullptr), u"auf Anfrage"_s);
    EXPECT_EQ(check(u"0"_s, false, nullptr), u"0"_s);
    // Still the one message from the bad number: the country's price text added none.
    EXPECT_EQ(messages.size(), 1);

    // This test is looser than CheckPriceFormat, which refused the very same text above. True
    // means only that the text looks like a number, not that it can be taken over as a price.
    EXPECT_TRUE(LooksNumeric(u"1.234,5"_s));
    EXPECT_FALSE(LooksNumeric(u"12 EUR"_s));
}

TEST(ImportChecks, SplitMultipleValues)
{
    const std::pair<QString, QStringList> cases[] = {
        { u"<a.txt|b.txt>"_s, { u"a.txt"_s, u"b.txt"_s } },
        { u"<a|b|c>"_s, { u"a"_s, u"b"_s, u"c"_s } },
        { u"<only.txt>"_s, { u"only.txt"_s } },
        { u"plain.txt"_s, { u"plain.txt"_s } },
        { u""_s, { u""_s } },
    };
    for (const auto &[text, values] : cases) {
        // The list starts with an entry of its own to show that values are appended and the
        // existing content is kept. A text without brackets, even an empty one, adds exactly one
        // value.
        QStringList list { u"kept"_s };
        SplitMultipleValues(text, list);
        EXPECT_EQ(list, QStringList { u"kept"_s } + values) << text.toStdString();
    }
    // The opening bracket at the start decides: text behind the closing bracket does no harm,
    // while a bracket further inside does not count.
    EXPECT_TRUE(HasMultipleValues(u"<a>x"_s));
    EXPECT_FALSE(HasMultipleValues(u"a<b>"_s));
}

} // namespace
