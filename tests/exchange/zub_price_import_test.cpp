// The price choice, the unattended price import wizard and the price file
// dialog on a copy of the demo catalogue in a real H2 database: which
// countries the choice offers and what it stores, a run with its log file and
// the rights that keep PREISE from being emptied, price archives unpacked in
// order into a private folder (an entry leaving it refused), the proposed
// file names, and plug-ins that stop a load from the command line (real
// copies of the scripted test plug-in).

#include "exchange/widgets/zub_price_import_choice.h"
#include "exchange/widgets/zub_price_import_dialog.h"
#include "exchange/widgets/zub_price_import_wizard.h"

#include "exchange/widgets/zub_import_format_page.h"
#include "exchange/widgets/zub_import_preview.h"
#include "exchange/widgets/zub_import_prices.h"
#include "exchange/zub_import_mapping.h"

#include "catalogue/zub_dbs_exe.h"
#include "config/zub_config.h"
#include "plugins/sdk/zub_plugin_sdk.h"
#include "plugins/zub_plugin_manager.h"
#include "ui/widgets/zub_button_panel.h"
#include "ui/widgets/zub_multi_file_edit.h"
#include "ui/zub_interaction.h"

#include "support/zub_test_files.h"
#include "zub_import_answering_sink.h"
#include "support/zub_test_support.h"
#include "zub_demo_h2.h"

#include "model/zub_record.h"

#include <QPlainTextEdit>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QTest>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QStackedWidget>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTableWidget>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using importtest::TAnsweringUser;

namespace
{

// The owner the dialogs reach the plug-ins through, as the main window.
class TOwnerForm : public TZubForm
{
public:
    TAPIPluginManager *GetApiPluginManagerOrNil() override { return Plugins; }
    TAPIPluginManager *Plugins = nullptr;
};

QStringList Rows(const QTableWidget &grid)
{
    QStringList rows;
    for (int r = 0; r < grid.rowCount(); ++r)
        rows.append(grid.item(r, 1)->text() + u'/' + grid.item(r, 2)->text());
    return rows;
}

class PriceImportWizard : public zubtest::TDemoH2Test
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(TDemoH2Test::SetUp());
        demo.Attach(owner);
        // the stored mapping: material, price, currency, country; a header row
        TExcelUmsetzListe mapping;
        mapping.SetCount(4);
        mapping.Items(0)->SystemFelder = { u"MaterialNr"_s };
        mapping.Items(1)->SystemFelder = { u"Preis Preis"_s };
        mapping.Items(2)->SystemFelder = { u"Preis WKZ"_s };
        mapping.Items(3)->SystemFelder = { u"Preis LKZ"_s };
        mapping.Save(config, TFormPreisExcelImport::MappingKey + u"\\Felder"_s);
        config.WriteBool(TFormPreisExcelImport::MappingKey + u"\\Ueberschrift"_s, true);
        files = zubtest::NewFolder();
    }

    QString PriceFile(const QString &name, const QByteArray &rows)
    {
        const QString path = files + u'/' + name;
        zubtest::WriteBytes(path, "Material\tPreis\tWaehrung\tLand\r\n" + rows);
        return path;
    }

    QString Price(const QString &material)
    {
        TZubRecord record;
        if (!dbs.ReadPriceRecord(record, material, u"DE"_s, u"EUR"_s, QString()))
            return u"<none>"_s;
        return record.ValueOrEmpty(u"P_PREIS"_s);
    }

    bool Run(const QString &fileText, const QString &log, bool keepDelete,
        TPriceImportLayout layout = TPriceImportLayout::UsersChoice)
    {
        int errors = -1;
        int warnings = -1;
        const bool ok = RunPriceImport(
            &owner, layout, fileText, log, keepDelete, false, false, false, errors, warnings);
        EXPECT_EQ(dbs.GetTransactionLevel(), 0);
        lastErrors = errors;
        return ok;
    }

    TOwnerForm owner;
    QString files;
    int lastErrors = 0;
};

// --- the unattended run ---------------------------------------------------------------------

TEST_F(PriceImportWizard, UnattendedRunWritesItsLog_DeleteNotAllowedKeepsThePrices)
{
    const QString first = PriceFile(u"a.txt"_s, "RUN-1\t1\tEUR\tDE\r\n");
    const QString log = files + u"/run.log"_s;
    ASSERT_TRUE(Run(first, log, true));
    EXPECT_EQ(Price(u"RUN-1"_s).toDouble(), 1);
    const QString logText = QString::fromLatin1(zubtest::ReadBytes(log));
    EXPECT_TRUE(logText.contains(u"Import erfolgreich abgeschlossen"_s)) << logText.toStdString();

    // DeleteOld is stored, but the right forbids it: the old rows stay
    config.WriteBool(u"BROVAN\\IMPORT\\Preise\\DeleteOld"_s, true);
    config.WriteBool(u"BROVAN\\Rights\\Import\\Price\\DeleteNotAllowed"_s, true);
    const QString second = PriceFile(u"b.txt"_s, "RUN-2\t2\tEUR\tDE\r\n");
    ASSERT_TRUE(Run(second, QString(), true));
    EXPECT_EQ(Price(u"RUN-1"_s).toDouble(), 1);
    EXPECT_EQ(Price(u"RUN-2"_s).toDouble(), 2);

    // without keeping the delete setting PREISE is never emptied either
    config.WriteBool(u"BROVAN\\Rights\\Import\\Price\\DeleteNotAllowed"_s, false);
    ASSERT_TRUE(Run(PriceFile(u"c.txt"_s, "RUN-3\t3\tEUR\tDE\r\n"), QString(), false));
    EXPECT_EQ(Price(u"RUN-1"_s).toDouble(), 1);
    // with it, the table is emptied first
    ASSERT_TRUE(Run(PriceFile(u"d.txt"_s, "RUN-4\t4\tEUR\tDE\r\n"), QString(), true));
    EXPECT_EQ(Price(u"RUN-1"_s), u"<none>"_s);
    EXPECT_EQ(Price(u"RUN-4"_s).toDouble(), 4);
}

TEST_F(PriceImportWizard,
    RunCountsItsErrors_AFileThatCannotBeOpenedRaises_ALogThatCannotBeWrittenStopsTheRun)
{
    int errors = -1;
    int warnings = -1;
    // a row without its material number
    RunPriceImport(&owner, TPriceImportLayout::UsersChoice, PriceFile(u"e.txt"_s, "\t5\tEUR\tDE\r\n"),
        QString(), true, false, false, false, errors, warnings);
    EXPECT_EQ(errors, 1);
    ASSERT_TRUE(Run(PriceFile(u"f.txt"_s, "ERR-1\t1\tEUR\tDE\r\n"), QString(), true));
    EXPECT_EQ(lastErrors, 0);
    // a file that cannot be opened: the reason reaches the caller, the
    // run's transaction is over
    EXPECT_THROW(Run(files + u"/missing.txt"_s, QString(), true), std::exception);
    EXPECT_EQ(dbs.GetTransactionLevel(), 0);

    // a log chosen in the wizard whose folder would be a file: the check
    // fails before any price is read
    const QString blocker = PriceFile(u"blocker.txt"_s, "");
    TFormPreisExcelImport wizard(&owner);
    wizard.Prepare();
    wizard.FilenameEditPreis->SetFiles({ PriceFile(u"g.txt"_s, "LOG-1\t1\tEUR\tDE\r\n") });
    wizard.CheckBoxLogdatei->setChecked(true);
    wizard.FilenameEditLogdatei->SetText(blocker + u"/run.log"_s);
    wizard.RunImport();
    EXPECT_FALSE(wizard.Result);
    EXPECT_EQ(Price(u"LOG-1"_s), u"<none>"_s);
    EXPECT_TRUE(
        wizard.Importer->Messages().join(u'\n').contains(u"Logdatei kann nicht erstellt werden"_s));
}

// The user keeps a variant for a supplier's files (price first, then the
// material) and chose it last: the user's own file is read with it, a
// catalogue's price update with the catalogue's own layout all the same.
TEST_F(PriceImportWizard, UsersVariantReadsTheirFiles_ACatalogueUpdateReadsWithItsOwnLayout)
{
    const QString mappingKey = TFormPreisExcelImport::MappingKey;
    config.AddVariant(u"Lieferant"_s);
    config.Variant = u"Lieferant"_s;
    config.WriteVariant = u"Lieferant"_s;
    TExcelUmsetzListe supplier;
    supplier.SetCount(4);
    supplier.Items(0)->SystemFelder = { u"Preis Preis"_s };
    supplier.Items(1)->SystemFelder = { u"MaterialNr"_s };
    supplier.Items(2)->SystemFelder = { u"Preis WKZ"_s };
    supplier.Items(3)->SystemFelder = { u"Preis LKZ"_s };
    supplier.Save(config, mappingKey + u"\\Felder"_s);
    config.WriteBool(mappingKey + u"\\Ueberschrift"_s, true);
    config.Variant.clear();
    config.WriteVariant.clear();
    config.WriteString(TFormPreisExcelImport::VariantKey, u"Lieferant"_s);

    const QString own = files + u"/lieferant.txt"_s;
    zubtest::WriteBytes(own, "Preis\tMaterial\tWaehrung\tLand\r\n8\tSUP-1\tEUR\tDE\r\n");
    ASSERT_TRUE(Run(own, QString(), true, TPriceImportLayout::UsersChoice));
    EXPECT_EQ(Price(u"SUP-1"_s).toDouble(), 8);

    ASSERT_TRUE(Run(PriceFile(u"update.txt"_s, "UPD-1\t7\tEUR\tDE\r\n"), QString(), true,
        TPriceImportLayout::Catalogue));
    EXPECT_EQ(Price(u"UPD-1"_s).toDouble(), 7);
    // neither run leaves a variant behind nor changes the user's choice
    EXPECT_TRUE(config.Variant.isEmpty());
    EXPECT_EQ(config.ReadString(TFormPreisExcelImport::VariantKey, QString()), u"Lieferant"_s);
}

TEST_F(PriceImportWizard, MultiValueTextImportsBothFilesInOrder_FailedCheckImportsNothing)
{
    const QString a = PriceFile(u"a.txt"_s, "MV-1\t1\tEUR\tDE\r\n");
    const QString b = PriceFile(u"b.txt"_s, "MV-1\t2\tEUR\tDE\r\n");
    ASSERT_TRUE(Run(u"<"_s + a + u'|' + b + u'>', QString(), true));
    EXPECT_EQ(Price(u"MV-1"_s).toDouble(), 2);

    // a mapping without the price column fails the check: nothing is imported
    config.DeleteKey(TFormPreisExcelImport::MappingKey + u"\\Felder\\Feld1"_s);
    const QString log = files + u"/check.log"_s;
    EXPECT_FALSE(Run(PriceFile(u"c.txt"_s, "MV-2\t5\tEUR\tDE\r\n"), log, true));
    EXPECT_EQ(Price(u"MV-2"_s), u"<none>"_s);
    EXPECT_TRUE(QString::fromLatin1(zubtest::ReadBytes(log)).contains(u"wurde nicht zugeordnet"_s));
}

TEST_F(PriceImportWizard, StepByStep_SpreadsheetsSkipTheTextFormat_TakingOverStoresNoOldFormat)
{
    TFormPreisExcelImport wizard(&owner);
    wizard.Prepare();
    EXPECT_EQ(wizard.CurrentPage(), 0);
    // the page's caption stands in bold above the pages
    wizard.layout()->activate();
    EXPECT_TRUE(wizard.Titel->font().bold());
    EXPECT_LE(wizard.Titel->geometry().bottom(), wizard.Notebook->geometry().top());
    EXPECT_FALSE(wizard.ButtonPanel->GetButton(btZurueck)->isEnabled());
    // the last page shows the run's progress
    ASSERT_NE(wizard.ProgressBar, nullptr);
    EXPECT_TRUE(wizard.Notebook->widget(wizard.Notebook->count() - 1)->isAncestorOf(wizard.ProgressBar));
    wizard.FilenameEditPreis->SetFiles({ zubtest::DataFile(u"prices.xlsx"_s) });
    QTest::mouseClick(wizard.ButtonPanel->GetButton(btWeiter), Qt::LeftButton);
    EXPECT_EQ(wizard.CurrentPage(), 2);
    EXPECT_EQ(wizard.MappingPage->FileName(), zubtest::DataFile(u"prices.xlsx"_s));
    QTest::mouseClick(wizard.ButtonPanel->GetButton(btZurueck), Qt::LeftButton);
    EXPECT_EQ(wizard.CurrentPage(), 0);

    // a text file goes through the text format page
    wizard.FilenameEditPreis->SetFiles({ PriceFile(u"a.txt"_s, "STEP-1\t1\tEUR\tDE\r\n") });
    QTest::mouseClick(wizard.ButtonPanel->GetButton(btWeiter), Qt::LeftButton);
    EXPECT_EQ(wizard.CurrentPage(), 1);
    EXPECT_EQ(wizard.AsciiPage->Preview->ColumnCount(), 4);
    // the check of the settings shows the wait cursor while it reads
    QList<Qt::CursorShape> cursors;
    QObject::connect(wizard.Importer->MemoFehler, &QPlainTextEdit::textChanged, &wizard, [&] {
        const QCursor *shown = QApplication::overrideCursor();
        cursors.append(shown ? shown->shape() : Qt::ArrowCursor);
    });
    QTest::mouseClick(wizard.ButtonPanel->GetButton(btWeiter), Qt::LeftButton);
    QTest::mouseClick(wizard.ButtonPanel->GetButton(btWeiter), Qt::LeftButton);
    EXPECT_EQ(wizard.CurrentPage(), 3);
    ASSERT_FALSE(cursors.isEmpty());
    EXPECT_EQ(cursors.last(), Qt::WaitCursor);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "and takes it away";
    EXPECT_TRUE(wizard.SettingsOK) << wizard.Importer->Messages().join(u'\n').toStdString();
    EXPECT_TRUE(wizard.ButtonPanel->GetButton(btStarten)->isEnabled());

    wizard.cb_AltesFormat->setChecked(true);
    QTest::mouseClick(wizard.ButtonPanel->GetButton(btUebernehmen), Qt::LeftButton);
    EXPECT_FALSE(config.ReadBool(u"VIEWER\\Preis\\AltePreisDatei"_s, true));
    EXPECT_EQ(config.ReadFileNames(u"BROVAN\\IMPORT\\Preise\\PreisDatei"_s).size(), 1);
}

// --- the price file dialog --------------------------------------------------------------------

TEST_F(PriceImportWizard, ArchiveOfThreeFilesImportsInOrder_ThePrivateFolderIsGone)
{
    TFormPreisDlg dialog(&owner);
    dialog.Prepare();
    dialog.Fne1->SetText(zubtest::DataFile(u"prices3.zip"_s));
    dialog.Load();
    EXPECT_EQ(dialog.ArchiveFiles.size(), 3);
    EXPECT_EQ(Price(u"ZIP-1"_s).toDouble(), 3); // the third file came last
    EXPECT_EQ(Price(u"ZIP-2"_s).toDouble(), 2);
    EXPECT_FALSE(dialog.TempFolder.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(dialog.TempFolder));
    EXPECT_EQ(config.ReadFileName(u"USER\\Preis\\ImportDir"_s, QString()),
        zubtest::DataFile(u"prices3.zip"_s));
}

TEST_F(PriceImportWizard, ArchiveEntryLeavingTheFolderIsRefusedAndReported)
{
    TAnsweringUser boxes;
    TFormPreisDlg dialog(&owner);
    dialog.Prepare();
    dialog.Fne1->SetText(zubtest::DataFile(u"escape.zip"_s));
    dialog.Load();
    EXPECT_EQ(dialog.RefusedEntries, QStringList { u"../p.txt"_s });
    EXPECT_EQ(Price(u"ESC-1"_s), u"<none>"_s);
    EXPECT_EQ(Price(u"ESC-2"_s).toDouble(), 2);
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(dialog.TempFolder).dir().filePath(u"p.txt"_s)));
}

TEST_F(PriceImportWizard, MissingFileLeavesThePricesAndSaysSo)
{
    TAnsweringUser boxes;
    TFormPreisDlg dialog(&owner);
    dialog.Prepare();
    dialog.Fne1->SetText(files + u"/none.txt"_s);
    dialog.Load();
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_TRUE(boxes.shown[0].contains(u"Die alten Preisinformationen bleiben erhalten!"_s));
    EXPECT_TRUE(dialog.BtnLoad->isEnabled());
}

TEST_F(PriceImportWizard, ProposedFileNames)
{
    // a relative price file is the catalogue folder's, wherever the program runs
    const QString catalogue = QFileInfo(project).absolutePath();
    config.WriteString(u"VIEWER\\Preis\\PreisDatei"_s, u"preise.txt"_s);
    config.DeleteKey(u"USER\\Preis\\ImportDir"_s);
    {
        TFormPreisDlg dialog(&owner);
        dialog.Prepare();
        EXPECT_EQ(dialog.Fne1->Text(), catalogue + u"/preise.txt"_s);
    }
    config.WriteBool(u"VIEWER\\Preis\\Packer"_s, true);
    config.WriteFileName(u"USER\\Preis\\ImportDir"_s, files);
    TFormPreisDlg dialog(&owner);
    dialog.Prepare();
    EXPECT_EQ(dialog.Fne1->Text(), files + u"/preise.zip"_s);
    EXPECT_TRUE(dialog.Filter.startsWith(u"gepackte Preisdateien (*.zip)"_s));

    config.WriteBool(u"VIEWER\\Preis\\Packer"_s, false);
    config.WriteBool(u"VIEWER\\Preis\\SpezLang"_s, true);
    config.SetViewerLanguage(u"EN"_s);
    dialog.Prepare();
    EXPECT_EQ(dialog.DefaultFileName, catalogue + u"/EN_preise.txt"_s);
    EXPECT_EQ(dialog.Fne1->Text(), files + u"/EN_preise.txt"_s);
    // a last file loaded is proposed again
    config.WriteFileName(u"USER\\Preis\\ImportDir"_s, files + u"/old.xls"_s);
    dialog.Prepare();
    EXPECT_EQ(dialog.Fne1->Text(), files + u"/old.xls"_s);
    config.SetViewerLanguage(u"DE"_s);
}

// --- the price choice ------------------------------------------------------------------------

class PriceChoice : public PriceImportWizard
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(PriceImportWizard::SetUp());
        TLandCodeRecs countries;
        countries.AddSimple(u"DE"_s, u"EUR"_s, QString(), u"DE"_s, true);
        countries.AddSimple(u"GB"_s, u"GBP"_s, QString(), u"EN"_s, true);
        countries.AddSimple(u"FR"_s, u"EUR"_s, QString(), u"EN"_s, true); // not in the table
        countries.SaveToConfig(config, u"USER\\Preis\\LandCodes"_s);
        config.WriteStrings(u"USER\\Preis\\allLand"_s, { u"DE"_s, u"GB"_s });
        config.WriteStrings(u"USER\\Preis\\allwkz"_s, { u"EUR"_s, u"GBP"_s });
        // no choice made yet (the demo's is DE in euro, of all countries)
        config.DeleteKey(u"USER\\Preis\\aktlkz"_s);
        config.DeleteKey(u"USER\\Preis\\aktwkz"_s);
        config.DeleteKey(u"USER\\Preis\\ActSelGroup"_s);
    }
    void TearDown() override
    {
        config.SetViewerLanguage(u"DE"_s);
        PriceImportWizard::TearDown();
    }
};

TEST_F(PriceChoice, InterfaceLanguageOffersItsCountries_AndTheChoiceIsStored)
{
    config.SetViewerLanguage(u"EN"_s);
    TFormSelectPreise dialog(&owner);
    dialog.LoadSettings();
    EXPECT_EQ(Rows(*dialog.Grid1), QStringList { u"GB/GBP"_s });
    EXPECT_TRUE(dialog.RowChosen);
    EXPECT_TRUE(dialog.Grid1->selectionModel()->isRowSelected(0, {}));
    dialog.SaveSettings();
    EXPECT_EQ(config.ReadString(u"USER\\Preis\\aktlkz"_s, {}), u"GB"_s);
    EXPECT_EQ(config.GetCurrency(), u"GBP"_s);

    // after a switch of the interface language the choice follows without
    // the dialog
    config.SetViewerLanguage(u"DE"_s);
    EXPECT_EQ(ApplyPriceSelection(&owner), 1);
    EXPECT_EQ(config.ReadString(u"USER\\Preis\\aktlkz"_s, {}), u"DE"_s);
    EXPECT_EQ(config.GetCurrency(), u"EUR"_s);

    // all countries of the price table
    config.SetViewerLanguage(u"EN"_s);
    dialog.rbAll->click();
    EXPECT_EQ(Rows(*dialog.Grid1), (QStringList { u"DE/EUR"_s, u"GB/GBP"_s }));
    EXPECT_EQ(dialog.ClickedRow, 1); // the dialog's own choice is chosen again
    EXPECT_TRUE(dialog.Grid1->selectionModel()->isRowSelected(1, {}));
}

// The quotation system's currency settings as a recorder.
class TRecordingQuotationSettings : public IQuotationPriceSettings
{
public:
    void SyncSelection(const QString &country, const QString &currency) override
    {
        selections.append(country + u'/' + currency);
    }
    void SyncCurrencies(const TLandCodeRecs &) override { ++currencySyncs; }
    QStringList selections;
    int currencySyncs = 0;
};

TEST_F(PriceChoice, ClickedRowEnablesOk_QuotationSettingsHearOfItOnlyInTheQuotationSystem)
{
    // the demo's order page is the quotation system: first without it
    config.WriteBool(u"DATABASE\\Bestellung\\QuotationSystem"_s, false);
    // all countries, none of them the stored one: nothing is chosen yet
    config.SetViewerLanguage(u"FR"_s);
    config.WriteInteger(u"USER\\Preis\\ActSelGroup"_s, 1);
    config.WriteString(u"USER\\Preis\\aktlkz"_s, u"IT"_s);
    TRecordingQuotationSettings quotation;
    SetQuotationPriceSettings(&quotation);
    const auto unregister = qScopeGuard([] { SetQuotationPriceSettings(nullptr); });
    TFormSelectPreise dialog(&owner);
    dialog.LoadSettings();
    ASSERT_EQ(Rows(*dialog.Grid1), (QStringList { u"DE/EUR"_s, u"GB/GBP"_s }));
    EXPECT_FALSE(dialog.RowChosen);
    EXPECT_FALSE(dialog.ButtonPanel->GetButton(btOK)->isEnabled());

    QTest::mousePress(dialog.Grid1->viewport(), Qt::LeftButton, {},
        dialog.Grid1->visualItemRect(dialog.Grid1->item(1, 1)).center());
    EXPECT_EQ(dialog.ClickedRow, 1);
    EXPECT_TRUE(dialog.Grid1->selectionModel()->isRowSelected(1, {}));
    EXPECT_TRUE(dialog.ButtonPanel->GetButton(btOK)->isEnabled());
    dialog.SaveSettings();
    EXPECT_EQ(config.ReadString(u"USER\\Preis\\aktlkz"_s, {}), u"GB"_s);
    // the order page is not the quotation system
    EXPECT_TRUE(quotation.selections.isEmpty());

    config.WriteBool(u"DATABASE\\Bestellung\\QuotationSystem"_s, true);
    dialog.SaveSettings();
    EXPECT_EQ(quotation.selections, QStringList { u"GB/GBP"_s });
    // a price file loaded merges the countries into the quotation settings
    TFormPreisDlg load(&owner);
    load.Prepare();
    load.Fne1->SetText(PriceFile(u"q.txt"_s, "Q-1\t1\tEUR\tDE\r\n"));
    load.Load();
    EXPECT_EQ(Price(u"Q-1"_s).toDouble(), 1);
    EXPECT_EQ(quotation.currencySyncs, 1);
}

// A language without a country of the list: the prices keep the country and
// currency they have (the choice is not emptied), in the dialog and after a
// switch of the interface language; nothing else is written either.
TEST_F(PriceChoice, NoRowForTheLanguageKeepsTheChoice_NoCountryListsStoreTheOldFormat)
{
    config.SetViewerLanguage(u"FR"_s);
    config.WriteString(u"USER\\Preis\\aktlkz"_s, u"DE"_s);
    config.WriteString(u"USER\\Preis\\aktwkz"_s, u"EUR"_s);
    TFormSelectPreise dialog(&owner);
    dialog.LoadSettings();
    EXPECT_EQ(dialog.Grid1->rowCount(), 0);
    EXPECT_FALSE(dialog.ButtonPanel->GetButton(btOK)->isEnabled());
    dialog.SaveSettings();
    EXPECT_EQ(config.ReadString(u"USER\\Preis\\aktlkz"_s, u"x"_s), u"DE"_s);
    EXPECT_EQ(config.ReadString(u"USER\\Preis\\aktwkz"_s, u"x"_s), u"EUR"_s);
    EXPECT_EQ(ApplyPriceSelection(&owner), 1);
    EXPECT_EQ(config.ReadString(u"USER\\Preis\\aktlkz"_s, u"x"_s), u"DE"_s);
    EXPECT_EQ(config.ReadString(u"USER\\Preis\\aktwkz"_s, u"x"_s), u"EUR"_s);
    EXPECT_FALSE(config.KeyExists(u"USER\\Preis\\ActSelGroup"_s));
    EXPECT_FALSE(config.KeyExists(u"VIEWER\\Preis\\AltePreisDatei"_s));

    // country lists off: OK without a row, the old format stored, without a
    // country
    dialog.cb_NoLKZ->setChecked(false);
    EXPECT_TRUE(dialog.ButtonPanel->GetButton(btOK)->isEnabled());
    dialog.SaveSettings();
    EXPECT_TRUE(config.ReadBool(u"VIEWER\\Preis\\AltePreisDatei"_s, false));
    EXPECT_TRUE(config.ReadString(u"USER\\Preis\\aktlkz"_s, u"x"_s).isEmpty());
    EXPECT_EQ(config.ReadString(u"USER\\Preis\\aktwkz"_s, u"x"_s), u"EUR"_s);
}

// --- plug-ins and the command line -------------------------------------------------------------

TEST_F(PriceImportWizard, PluginAllowPriceImportAnswer_StopsACommandLineLoad)
{
    const QString folder = zubtest::NewFolder() + u"/plugins"_s;
    QDir().mkpath(folder);
    const QString built = QString::fromUtf8(ZUB_TEST_PLUGIN_DIR) + u"/ZubPlugScript.so"_s;
    for (const QString &name : { u"ZubPlugScriptA.so"_s, u"ZubPlugScriptB.so"_s })
        ASSERT_TRUE(QFile::copy(built, folder + u'/' + name));
    TAPIPluginManager plugins(&owner);
    plugins.SetPluginFolder(folder);
    ASSERT_TRUE(plugins.Init(0x1234, 0x5678, 1));
    ASSERT_EQ(plugins.PluginCount(), 2);
    owner.Plugins = &plugins;
    const auto answer = [&plugins](int plugin, const QString &text) {
        const auto proc = [&](const char *name) {
            return plugins.GetPluginProc(plugins.GetPlugin(plugin)->Module(), name);
        };
        reinterpret_cast<void (*)(int32_t, int32_t, int32_t)>(proc("ScriptArm"))(
            ZUB_SLOT_GET_PARAM, 5 /* a named text */, 0);
        reinterpret_cast<void (*)(const char16_t *)>(proc("ScriptSetText"))(
            reinterpret_cast<const char16_t *>(text.utf16()));
    };
    const QString file = PriceFile(u"cmd.txt"_s, "CMD-1\t1\tEUR\tDE\r\n");
    TFormPreisDlg dialog(&owner);

    answer(0, u"1"_s);
    EXPECT_TRUE(dialog.ImportFromCommandLine(file));
    EXPECT_EQ(Price(u"CMD-1"_s), u"<none>"_s);

    // two different answers do not stop it
    answer(1, u"0"_s);
    EXPECT_FALSE(dialog.ImportFromCommandLine(file));
    EXPECT_EQ(Price(u"CMD-1"_s).toDouble(), 1);
    owner.Plugins = nullptr;
}

} // namespace
