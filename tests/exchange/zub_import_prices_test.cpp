// The price table import on a copy of the demo catalogue in a real H2
// database: a workbook and a delimited file with row actions written into
// PREISE, the stamp row of the day, the user's country and currency lists,
// the checks before a run, a cancelled run rolled back completely, and the
// rate shown while a run goes on.

#include "exchange/widgets/zub_import_prices.h"

#include "exchange/zub_import_checks.h"
#include "exchange/zub_import_mapping.h"

#include "catalogue/zub_dbs_exe.h"
#include "config/zub_config.h"
#include "foundation/core/zub_clock.h"
#include "foundation/core/zub_exception.h"

#include "support/zub_test_clock.h"
#include "support/zub_test_files.h"
#include "support/zub_test_support.h"
#include "zub_demo_h2.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace
{

// Columns: material, price, currency, country and, when given, the action.
void MapPriceColumns(TExcelUmsetzListe &mapping, bool withAction)
{
    mapping.ImportKinds = ImportKindBit(ImportKindPrices);
    mapping.SystemFieldChoices = BuildSystemFieldChoices(mapping.ImportKinds, 5.0);
    mapping.SetCount(withAction ? 5 : 4);
    mapping.Items(0)->SystemFelder = { u"MaterialNr"_s };
    mapping.Items(1)->SystemFelder = { u"Preis Preis"_s };
    mapping.Items(2)->SystemFelder = { u"Preis WKZ"_s };
    mapping.Items(3)->SystemFelder = { u"Preis LKZ"_s };
    if (withAction)
        mapping.Items(4)->SystemFelder = { u"Aktion beim Import"_s };
}

class PriceImport : public zubtest::TDemoH2Test
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(TDemoH2Test::SetUp());
        demo.Attach(importer);
        importer.OnLog = [this](const QString &text, int, bool) { log.append(text); };
        MapPriceColumns(mapping, false);
        MapPriceColumns(actionMapping, true);
    }

    // One run of the files with the mapping; the importer's result.
    bool Import(const QString &file, TExcelUmsetzListe &with, const QString &separator = u"\t"_s)
    {
        TQKAsciiImportOptions options;
        options.Separator = separator;
        importer.SetAsciiOptions(0, options);
        importer.SetHasHeaderRow(0, true);
        importer.SetTrimLeadingSpaces(0, true);
        importer.SetMapping(0, &with);
        importer.SetSourceFiles({ { file } });
        importer.Run();
        EXPECT_EQ(dbs.GetTransactionLevel(), 0);
        return importer.Succeeded;
    }

    // The price of the material in EUR for the country; empty when no row.
    QString Price(const QString &material, const QString &country = u"DE"_s)
    {
        TZubRecord record;
        if (!dbs.ReadPriceRecord(record, material, country, u"EUR"_s, QString()))
            return u"<none>"_s;
        return record.ValueOrEmpty(u"P_PREIS"_s);
    }

    TFormImportPreise importer;
    TExcelUmsetzListe mapping;
    TExcelUmsetzListe actionMapping;
    QStringList log;
};

TEST_F(PriceImport, WorkbookThenActions_WriteThePriceTableAndTheStampOfTheDay)
{
    ASSERT_TRUE(Import(zubtest::DataFile(u"prices.xlsx"_s), mapping));
    EXPECT_EQ(Price(u"IMP-100"_s).toDouble(), 12.5);
    EXPECT_EQ(Price(u"IMP-101"_s).toDouble(), 7);
    EXPECT_EQ(ReadPriceStamp(dbs), ClockNow().date());

    ASSERT_TRUE(Import(zubtest::DataFile(u"prices_actions.csv"_s), actionMapping, u";"_s));
    EXPECT_EQ(Price(u"IMP-100"_s).toDouble(), 15); // UPDATE of an existing row
    EXPECT_EQ(Price(u"IMP-101"_s), u"<none>"_s); // DELETE
    EXPECT_EQ(Price(u"IMP-102"_s).toDouble(), 9); // DELETE_H does nothing
    EXPECT_EQ(Price(u"IMP-103"_s), u"<none>"_s); // UPDATE of a missing row
    EXPECT_EQ(Price(u"IMP-104"_s).toDouble(), 3); // empty action: INSERT
    EXPECT_EQ(Price(u"IMP-105"_s, QString()).toDouble(), 4); // no country
    EXPECT_EQ(importer.ErrorCount, 0) << log.join(u'\n').toStdString();

    // the codes met reach the user's lists; a row without country counts as XX
    EXPECT_EQ(config.ReadStrings(u"USER\\Preis\\allwkz"_s), QStringList { u"EUR"_s });
    EXPECT_EQ(config.ReadStrings(u"USER\\Preis\\allLand"_s), (QStringList { u"DE"_s, u"XX"_s }));
    TLandCodeRecs countries;
    countries.LoadFromConfig(config, u"USER\\Preis\\LandCodes"_s);
    ASSERT_NE(countries.FindLand(u"XX"_s), nullptr);
    EXPECT_EQ(countries.FindLand(u"XX"_s)->Wkz, u"EUR"_s);
}

TEST_F(PriceImport, KnownCountryGetsTheNewCurrencyOnce_LongCodesLeaveTheListAlone)
{
    TLandCodeRecs countries;
    countries.AddSimple(u"DE"_s, u"USD"_s, QString(), u"DE"_s, true);
    countries.SaveToConfig(config, u"USER\\Preis\\LandCodes"_s);
    const QString file = zubtest::NewFolder() + u"/prices.txt"_s;
    zubtest::WriteBytes(file,
        "Material\tPreis\tWaehrung\tLand\r\nIMP-1\t1\tEUR\tDE\r\nIMP-2\t2\tEUR\tDE\r\n"
        "IMP-3\t3\tEUR\tDEU\r\n");
    ASSERT_TRUE(Import(file, mapping));

    countries.Clear();
    countries.LoadFromConfig(config, u"USER\\Preis\\LandCodes"_s);
    EXPECT_EQ(countries.Count(), 1);
    EXPECT_EQ(countries.FindLand(u"DE"_s)->Wkz, u"EUR"_s);
    EXPECT_EQ(log.filter(u"DE/EUR"_s).size(), 1) << log.join(u'\n').toStdString();
}

TEST_F(PriceImport, RowWithoutMaterialEndsItsFileWithAnError_BadPriceIsAWarning)
{
    const QString file = zubtest::NewFolder() + u"/prices.txt"_s;
    zubtest::WriteBytes(file,
        "Material\tPreis\tWaehrung\tLand\r\nIMP-1\t1.234,5\tEUR\tDE\r\n\t2\tEUR\tDE\r\n"
        "IMP-3\t3\tEUR\tDE\r\n");
    ASSERT_TRUE(Import(file, mapping));
    // the row is written; the price column's stored form makes the marker
    // text a zero price, and the warning tells the user
    EXPECT_NE(Price(u"IMP-1"_s), u"<none>"_s);
    EXPECT_EQ(log.filter(u"Preis zu Materialnummer IMP-1 = 1.234"_s).size(), 1);
    EXPECT_EQ(Price(u"IMP-3"_s), u"<none>"_s);
    EXPECT_EQ(importer.ErrorCount, 1);
    EXPECT_EQ(importer.WarningCount, 1) << log.join(u'\n').toStdString();
    EXPECT_EQ(
        log.filter(u"Fehler in Importdaten Zeile: 3 Materialnummer darf nicht leer sein"_s).size(),
        1)
        << log.join(u'\n').toStdString();
}

TEST_F(PriceImport, CancelRollsBackEveryRowOfTheRun)
{
    zubtest::TManualClock clock;
    clock.SetAutoStep(1000); // every row shows its progress
    int shown = 0;
    importer.OnStatus = [&](const QString &text) {
        if (!text.isEmpty() && ++shown == 2)
            importer.Cancelled = true;
    };
    EXPECT_FALSE(Import(zubtest::DataFile(u"prices.xlsx"_s), mapping));
    EXPECT_EQ(Price(u"IMP-100"_s), u"<none>"_s);
    EXPECT_EQ(importer.WarningCount, 1);
    EXPECT_EQ(log.filter(u"Import wurde vom Benutzer abgebrochen"_s).size(), 1);
    EXPECT_FALSE(importer.Succeeded);
}

TEST_F(PriceImport, RunEndedByAnErrorRollsBackAndLeavesTheDatabaseAsItWas)
{
    // while authoring, a database that fires connect events is reopened
    // without them for the run; otherwise only its change events pause
    dbs.SetOnConnect([](IZubDbs &) {});
    dbs.SetConnectEventEnabled(true);
    importer.OnStatus = [](const QString &text) {
        if (!text.isEmpty())
            throw QKException(u"stopped by the test"_s);
    };
    for (const bool authoring : { false, true }) {
        SCOPED_TRACE(authoring ? "authoring" : "viewing");
        config.SetAuthoringMode(authoring);
        EXPECT_THROW(Import(zubtest::DataFile(u"prices.xlsx"_s), mapping), QKException);
        EXPECT_EQ(dbs.GetTransactionLevel(), 0);
        EXPECT_TRUE(dbs.GetChangeEventsEnabled());
        EXPECT_TRUE(dbs.GetConnectEventEnabled());
        EXPECT_FALSE(dbs.IsStructureUpdating());
        EXPECT_EQ(Price(u"IMP-100"_s), u"<none>"_s);
        EXPECT_FALSE(importer.Succeeded);
    }
    config.SetAuthoringMode(false);
}

TEST_F(PriceImport, DeleteOldEmptiesThePriceTableFirst)
{
    ASSERT_TRUE(Import(zubtest::DataFile(u"prices.xlsx"_s), mapping));
    const QString file = zubtest::NewFolder() + u"/prices.txt"_s;
    zubtest::WriteBytes(file, "Material\tPreis\tWaehrung\tLand\r\nIMP-9\t1\tEUR\tDE\r\n");
    importer.DeleteOld = true;
    ASSERT_TRUE(Import(file, mapping));
    EXPECT_EQ(Price(u"IMP-100"_s), u"<none>"_s);
    EXPECT_EQ(Price(u"IMP-9"_s).toDouble(), 1);
}

TEST_F(PriceImport, ByOrderNumber_ThePriceGoesToTheMaterialOfThatNumber)
{
    TZubRecords materials;
    dbs.ReadAllRecords(materials, u"MAT"_s);
    const TZubRecord *material = nullptr;
    for (int i = 0; i < materials.Count() && !material; ++i) {
        if (!materials.GetRecord(i)->ValueOrEmpty(u"M_BESTNR"_s).isEmpty()
            && materials.GetRecord(i)->ValueOrEmpty(u"M_BESTNR"_s)
                != materials.GetRecord(i)->ValueOrEmpty(u"M_MATNR"_s))
            material = materials.GetRecord(i);
    }
    ASSERT_NE(material, nullptr) << "the demo has materials with an order number of their own";
    TExcelUmsetzListe byOrder;
    MapPriceColumns(byOrder, false);
    byOrder.Items(0)->SystemFelder = { u"Preis BestNr"_s };
    importer.UseOrderNumber = true;
    const QString file = zubtest::NewFolder() + u"/prices.txt"_s;
    zubtest::WriteBytes(file,
        "BestNr\tPreis\tWaehrung\tLand\r\n"
            + material->ValueOrEmpty(u"M_BESTNR"_s).toUtf8() + "\t42\tEUR\tDE\r\n");
    ASSERT_TRUE(Import(file, byOrder)) << log.join(u'\n').toStdString();
    TZubRecord price;
    ASSERT_TRUE(dbs.ReadPriceRecord(price, material->ValueOrEmpty(u"M_MATNR"_s), u"DE"_s,
        u"EUR"_s, material->ValueOrEmpty(u"M_VER"_s)))
        << log.join(u'\n').toStdString();
    EXPECT_EQ(price.ValueOrEmpty(u"P_PREIS"_s).toDouble(), 42);
}

TEST_F(PriceImport, CheckSettings_RequiredFieldsAndTheMaterialPair)
{
    importer.SetMapping(0, &mapping);
    EXPECT_TRUE(importer.CheckSettings());
    EXPECT_EQ(importer.Messages().last(), u"Prüfung erfolgreich"_s);
    // the user reads the messages but cannot type into them
    QKeyEvent key(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, u"x"_s);
    QCoreApplication::sendEvent(importer.MemoFehler, &key);
    EXPECT_EQ(importer.Messages().last(), u"Prüfung erfolgreich"_s);

    // order numbers instead of materials: the pair still has to be there
    TExcelUmsetzListe byOrder;
    MapPriceColumns(byOrder, false);
    byOrder.Items(0)->SystemFelder = { u"Preis BestNr"_s };
    importer.SetMapping(0, &byOrder);
    importer.UseOrderNumber = true;
    EXPECT_FALSE(importer.CheckSettings());
    EXPECT_TRUE(importer.Messages().last().contains(u"wurde nicht zugeordnet!"_s))
        << importer.Messages().join(u'\n').toStdString();

    // a log file that cannot be created stops the check
    importer.UseOrderNumber = false;
    importer.SetMapping(0, &mapping);
    const QString blocked = zubtest::NewFolder() + u"/blocked"_s;
    zubtest::WriteBytes(blocked, "x");
    importer.LogFileName = blocked + u"/Preise.log"_s;
    EXPECT_FALSE(importer.CheckSettings());
    EXPECT_EQ(importer.Messages(), QStringList { u"Logdatei kann nicht erstellt werden"_s });
}

TEST(ImportProgress, RateAfterTwelveSecondsAndTwoHundredFiftyRows)
{
    zubtest::TManualClock clock;
    TFormImportPreise importer;
    QString status;
    importer.OnStatus = [&status](const QString &text) { status = text; };
    importer.StartCounting();
    importer.Count = 50;
    importer.ShowProgress();
    EXPECT_EQ(importer.Rate, -1);
    EXPECT_EQ(status, u"50 Datensätze wurden verarbeitet"_s);
    importer.Count = 250;
    clock.Advance(12000);
    importer.ShowProgress();
    EXPECT_DOUBLE_EQ(importer.Rate, 1250);
    EXPECT_TRUE(status.startsWith(u"250 Datensätze wurden verarbeitet (1250"_s))
        << status.toStdString();
    // within 300 ms nothing is shown unless forced
    importer.Count = 1250;
    clock.Advance(100);
    importer.ShowProgress();
    EXPECT_TRUE(status.startsWith(u"250 "_s));
    importer.ShowProgress(true);
    EXPECT_TRUE(status.startsWith(u"1.250 "_s));
}

} // namespace
