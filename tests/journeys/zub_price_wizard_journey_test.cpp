// The price import as the user reaches it: Optionen -> "Preisinformation
// einlesen..." offers the demo's supplier price list from the catalogue's
// folder, in the layout of the shipped import, and "Preise jetzt laden"
// brings its prices; another supplier's list in a layout of its own is
// refused with the columns it lacks. "Importeinstellungen..." opens the
// wizard with that other list, whose columns no stored mapping knows.
// The user makes a variant "Lieferant" for it, chooses the separator, maps
// the four columns, checks and runs the import; the prices arrive and the
// mapping is kept in the variant, which the wizard chooses again next time,
// while the standard configuration keeps the demo's own mapping. A newer
// list of the supplier then goes through the kept variant and the price
// dialog is left with Abbrechen: the parts list the start shows has the new
// price at once. A price update of the catalogue reads its file with the
// catalogue's own layout, not with the user's variant.

#include "zub_journey_helpers.h"
#include "zub_program_fixture.h"

#include "config/zub_config.h"
#include "demo/zub_demo_reach.h"
#include "exchange/widgets/zub_import_format_page.h"
#include "exchange/widgets/zub_import_preview.h"
#include "exchange/widgets/zub_import_variants.h"
#include "exchange/widgets/zub_price_import_choice.h"
#include "exchange/widgets/zub_price_import_dialog.h"
#include "exchange/widgets/zub_price_import_wizard.h"
#include "exchange/zub_import_mapping.h"
#include "model/zub_record.h"
#include "ui/widgets/zub_button_panel.h"
#include "ui/widgets/zub_multi_file_edit.h"
#include "ui/zub_interaction.h"
#include "update/zub_update_importer.h"
#include "update/zub_update_list.h"
#include "app/widgets/zub_parts_list_page.h"
#include "partslist/widgets/zub_std_stueckliste.h"
#include "partslist/widgets/zub_zeichnung_stueckliste.h"

#include <QComboBox>
#include <QScopeGuard>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTextDocumentFragment>
#include <QTableWidget>
#include <QTimer>

using namespace zubtest;
using namespace Qt::StringLiterals;

namespace
{

// The price step of a catalogue update, as the update managers run it.
class TPriceUpdateStep : public TZubStandardUpdateImporter
{
public:
    using TZubStandardUpdateImporter::ImportPriceUpdate;
};

class PriceWizardJourney : public TProgramTest
{
protected:
    void TearDown() override
    {
        ResetInteractionMode();
        TProgramTest::TearDown();
    }

    // The stored price of the material in DE and EUR; empty when none.
    QString StoredPrice(const QString &material)
    {
        TZubRecord record;
        if (!window->Dbs()->ReadRecord(record, u"PREISE"_s,
                { material, u"1"_s, u"EUR"_s, u"DE"_s },
                { u"P_MATNR"_s, u"P_MVER"_s, u"P_WKZ"_s, u"P_IDKEY"_s }))
            return QString();
        return record.ValueOrEmpty(u"P_PREIS"_s);
    }

    // The text of the price column in the row of the material; "no price
    // column" or "no row" when the grid has none.
    static QString PriceShown(TFormStdStueckListe &list, const QString &material)
    {
        QAbstractItemModel *model = list.Frame()->GridListe()->model();
        int priceColumn = -1;
        int materialColumn = -1;
        for (int c = 0; c < model->columnCount(); ++c) {
            const QString title = model->headerData(c, Qt::Horizontal).toString();
            if (title.startsWith(u"Preis"_s) && priceColumn < 0)
                priceColumn = c;
            if (title == u"Materialnummer"_s)
                materialColumn = c;
        }
        if (priceColumn < 0 || materialColumn < 0)
            return u"no price column"_s;
        for (int r = 0; r < model->rowCount(); ++r) {
            if (model->index(r, materialColumn).data().toString().contains(material))
                return QTextDocumentFragment::fromHtml(model->index(r, priceColumn).data().toString())
                    .toPlainText()
                    .trimmed();
        }
        return u"no row"_s;
    }

    // The choice of the prices shown after an import: all countries, the
    // first row, OK.
    static void WhenPriceChoiceShown()
    {
        WhenModal<TFormSelectPreise>([](TFormSelectPreise &choice) {
            // on the radio button's circle
            QTest::mouseClick(
                choice.rbAll, Qt::LeftButton, {}, QPoint(8, choice.rbAll->height() / 2));
            QTableWidget *grid = choice.Grid1;
            ASSERT_GT(grid->rowCount(), 0);
            const QPoint at = grid->visualItemRect(grid->item(0, 1)).center();
            QTest::mousePress(grid->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseRelease(grid->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseClick(choice.ButtonPanel->GetButton(btOK), Qt::LeftButton);
        });
    }

    // The keys of a closed combo box move its choice as the user's arrow
    // keys do, until it shows the text.
    static void ChooseByKeys(QComboBox *box, const QString &text)
    {
        ASSERT_NE(box, nullptr);
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Home);
        for (int i = 0; i < box->count() && box->currentText() != text; ++i)
            QTest::keyClick(box, Qt::Key_Down);
        ASSERT_EQ(box->currentText(), text);
    }

    static void Click(TQKButtonPanel *panel, TQKButtonType type)
    {
        TQKControlButton *button = panel->GetButton(type);
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->isVisible() && button->isEnabled());
        QTest::mouseClick(button, Qt::LeftButton);
        Settle();
    }

    // Optionen -> "Preisinformation einlesen..." -> "Importeinstellungen...":
    // the wizard is answered, then the price dialog cancelled.
    void OpenWizard(const QString &file, const std::function<void(TFormPreisExcelImport &)> &answer)
    {
        bool shown = false;
        WhenModal<TFormPreisDlg>([&](TFormPreisDlg &dialog) {
            QLineEdit *edit = dialog.Fne1->Edit();
            edit->selectAll();
            QTest::keyClick(edit, Qt::Key_Delete);
            QTest::keyClicks(edit, file);
            WhenModal<TFormPreisExcelImport>([&](TFormPreisExcelImport &wizard) {
                shown = true;
                answer(wizard);
            });
            ASSERT_NE(dialog.BtnSetup, nullptr);
            QTest::mouseClick(dialog.BtnSetup, Qt::LeftButton);
            QTest::mouseClick(dialog.ButtonPanel->GetButton(btAbbrechen), Qt::LeftButton);
        });
        ChooseFromMenu(*window, u"Optionen1"_s, u"mnu_ImportPreise"_s);
        ASSERT_TRUE(
            WaitUntil([&] { return shown && QApplication::activeModalWidget() == nullptr; }));
    }
};

TEST_F(PriceWizardJourney, SuppliersColumnsMapped_KeptAsAVariant_ChosenAgain)
{
    const QString file
        = QDir(QFileInfo(project).absolutePath()).filePath(ZubDemo::ForeignPriceFile());
    // the other supplier's prices: price, material, currency, country, version
    QList<std::pair<QString, double>> expected;
    {
        QFile list(file);
        ASSERT_TRUE(list.open(QIODevice::ReadOnly)) << file.toStdString();
        const QStringList lines
            = QString::fromUtf8(list.readAll()).split(u"\r\n"_s, Qt::SkipEmptyParts);
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QStringList cells = lines[i].split(u';');
            expected.append({ cells.value(1), cells.value(0).toDouble() });
        }
    }
    ASSERT_FALSE(expected.isEmpty());
    StartProgram();
    SetNonInteractive(false);

    OpenWizard(file, [&](TFormPreisExcelImport &wizard) {
        EXPECT_EQ(wizard.FilenameEditPreis->Files(), QStringList { file });
        EXPECT_TRUE(wizard.GroupBoxVariant->isVisible());
        // below the files, in the page's own order
        EXPECT_GT(wizard.GroupBoxVariant->y(), wizard.FilenameEditPreis->y());
        // a new variant for the supplier, named in the variants dialog
        WhenModal<TFormDlgSelectKonfig>([](TFormDlgSelectKonfig &select) {
            // once the dialog shows: the input box is the next dialog then
            QTimer::singleShot(0, &select, [&select] {
                WhenModal<QDialog>([](QDialog &input) {
                    auto *edit = input.findChild<QLineEdit *>();
                    ASSERT_NE(edit, nullptr);
                    QTest::keyClicks(edit, u"Lieferant"_s);
                    QTest::keyClick(edit, Qt::Key_Return);
                });
                QTest::mouseClick(select.ButtonNew, Qt::LeftButton);
                Settle();
                QTest::mouseClick(select.ButtonPanel->GetButton(btOK), Qt::LeftButton);
            });
        });
        QTest::mouseClick(wizard.VariantChooser->ButtonNew, Qt::LeftButton);
        Settle();
        ASSERT_EQ(wizard.VariantChooser->GetSelectedVariant(), u"Lieferant"_s);
        EXPECT_EQ(wizard.CurrentVariant(), u"Lieferant"_s);

        // the text format: columns between semicolons
        Click(wizard.ButtonPanel, btWeiter);
        ASSERT_EQ(wizard.CurrentPage(), 1);
        ChooseByKeys(wizard.AsciiPage->ComboBoxTrennzeichen, u";"_s);

        // the mapping: each column to its field
        Click(wizard.ButtonPanel, btWeiter);
        ASSERT_EQ(wizard.CurrentPage(), 2);
        TFormFormatExcel &mapping = *wizard.MappingPage;
        const QString fields[] = { u"Preis"_s, u"Materialnummer"_s, u"Währungskürzel"_s,
            u"Länderkürzel"_s, u"Materialnummer -Version"_s };
        ASSERT_EQ(mapping.ComboSpalte->count(), 5);
        for (int column = 0; column < 5; ++column) {
            ChooseByKeys(mapping.ComboSpalte, mapping.ComboSpalte->itemText(column));
            ASSERT_EQ(mapping.SelectedColumn(), column);
            ChooseByKeys(mapping.ComboSysFelder[0], fields[column]);
        }
        SaveWindowPicture(wizard, u"price_wizard_mapping"_s);

        // the check, then the run; afterwards the choice of the prices shown
        Click(wizard.ButtonPanel, btWeiter);
        ASSERT_EQ(wizard.CurrentPage(), 3);
        ASSERT_TRUE(wizard.SettingsOK);
        WhenPriceChoiceShown();
        Click(wizard.ButtonPanel, btStarten);
        ASSERT_TRUE(WaitUntil([&] { return wizard.RunDone; }));
        EXPECT_TRUE(wizard.Result);
        SaveWindowPicture(wizard, u"price_wizard_run"_s);
        Click(wizard.ButtonPanel, btEnde);
    });
    ASSERT_FALSE(HasFatalFailure());
    for (const auto &[material, price] : expected)
        EXPECT_DOUBLE_EQ(StoredPrice(material).toDouble(), price) << material.toStdString();

    // the mapping is the variant's; the standard configuration keeps its own
    TZubConfig &config = *window->Config();
    EXPECT_TRUE(config.Variant.isEmpty()) << "the program's own variant is back";
    EXPECT_TRUE(config.KeyExists(
        u"Variants\\Lieferant\\"_s + TFormPreisExcelImport::MappingKey + u"\\Felder"_s));
    EXPECT_EQ(config.ReadString(TFormPreisExcelImport::VariantKey, QString()), u"Lieferant"_s);

    // next time the wizard stands on the variant with its mapping; the
    // standard configuration shows the demo's
    OpenWizard(file, [&](TFormPreisExcelImport &wizard) {
        EXPECT_EQ(wizard.VariantChooser->GetSelectedVariant(), u"Lieferant"_s);
        EXPECT_EQ(wizard.VariantChooser->ListBox->count(), 2);
        TExcelUmsetzListe &kept = wizard.MappingPage->Mapping();
        ASSERT_GE(kept.Count(), 2);
        EXPECT_EQ(kept.Items(0)->SystemFelder, QStringList { u"Preis Preis"_s });
        EXPECT_EQ(kept.Items(1)->SystemFelder, QStringList { u"MaterialNr"_s });
        QListWidget *list = wizard.VariantChooser->ListBox;
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
            list->visualItemRect(list->item(0)).center());
        Settle();
        EXPECT_EQ(wizard.CurrentVariant(), QString());
        TExcelUmsetzListe &standard = wizard.MappingPage->Mapping();
        ASSERT_GE(standard.Count(), 1);
        EXPECT_EQ(standard.Items(0)->SystemFelder, QStringList { u"MaterialNr"_s });
        Click(wizard.ButtonPanel, btSchliessen);
    });

    // the supplier's newer list, with a part of the parts list the start
    // shows, through the kept variant; the price dialog is left with Abbrechen
    TMainPartsListPage *catalog = FirstPartsListPage(*window);
    ASSERT_NE(catalog, nullptr);
    TFormStdStueckListe *list = catalog->PartsList();
    const QString shownPart = u"100.361.00"_s;
    const QString before = PriceShown(*list, shownPart);
    ASSERT_FALSE(before.startsWith(u"no "_s)) << before.toStdString();
    // the price as the German interface shows it
    ASSERT_NE(before, u"88,80"_s);
    const QString newer = QDir(folder).filePath(u"Preisliste_Lieferant_neu.txt"_s);
    {
        QFile prices(newer);
        ASSERT_TRUE(prices.open(QIODevice::WriteOnly));
        prices.write("\xEF\xBB\xBFPreis;Artikel;W\xC3\xA4hrung;Land;Version\r\n88.80;"
            + shownPart.toUtf8() + ";EUR;DE;1\r\n");
    }
    OpenWizard(newer, [&](TFormPreisExcelImport &wizard) {
        EXPECT_EQ(wizard.VariantChooser->GetSelectedVariant(), u"Lieferant"_s);
        for (const int page : { 1, 2, 3 }) {
            Click(wizard.ButtonPanel, btWeiter);
            ASSERT_EQ(wizard.CurrentPage(), page);
        }
        ASSERT_TRUE(wizard.SettingsOK);
        WhenPriceChoiceShown();
        Click(wizard.ButtonPanel, btStarten);
        ASSERT_TRUE(WaitUntil([&] { return wizard.RunDone; }));
        EXPECT_TRUE(wizard.Result);
        Click(wizard.ButtonPanel, btEnde);
    });
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_DOUBLE_EQ(StoredPrice(shownPart).toDouble(), 88.8);
    EXPECT_TRUE(WaitUntil([&] { return PriceShown(*list, shownPart) == u"88,80"_s; }))
        << "the parts list still shows " << PriceShown(*list, shownPart).toStdString();
    SavePicture(u"price_wizard"_s);

    // a price update of the catalogue, in the catalogue's own layout (tabs,
    // material first), while the user's variant stays chosen
    ASSERT_EQ(config.ReadString(TFormPreisExcelImport::VariantKey, QString()), u"Lieferant"_s);
    const QString package = QDir(folder).filePath(u"update_P"_s);
    ASSERT_TRUE(QDir().mkpath(package));
    {
        QFile prices(QDir(package).filePath(u"preise.txt"_s));
        ASSERT_TRUE(prices.open(QIODevice::WriteOnly));
        prices.write("Material\tPreis\tWaehrung\tLand\tVersion\r\n" + shownPart.toUtf8()
            + "\t12,34\tEUR\tDE\t1\r\n");
    }
    TPriceUpdateStep update;
    update.Config = &config;
    update.ImportFolder = QDir(folder).filePath(u"import"_s);
    ASSERT_TRUE(QDir().mkpath(update.ImportFolder));
    TZubUpdateItem item;
    item.Number = u"900"_s;
    EXPECT_TRUE(update.ImportPriceUpdate(item, package));
    EXPECT_DOUBLE_EQ(StoredPrice(shownPart).toDouble(), 12.34)
        << "the vendor's file was read with the catalogue's columns";
    EXPECT_TRUE(config.Variant.isEmpty());
}

TEST_F(PriceWizardJourney, OfferedPriceList_LoadedWithTheShippedLayout_ChangesThePrices)
{
    const QString catalogue = QFileInfo(project).absolutePath();
    // the list's rows: material, price, currency, country, version
    QList<QStringList> rows;
    {
        QFile list(QDir(catalogue).filePath(ZubDemo::SupplierPriceFile()));
        ASSERT_TRUE(list.open(QIODevice::ReadOnly));
        const QStringList lines
            = QString::fromUtf8(list.readAll()).split(u"\r\n"_s, Qt::SkipEmptyParts);
        for (qsizetype i = 1; i < lines.size(); ++i)
            rows.append(lines[i].split(u'\t'));
    }
    ASSERT_FALSE(rows.isEmpty());
    StartProgram();
    for (const QStringList &row : std::as_const(rows))
        ASSERT_NE(StoredPrice(row.value(0)), row.value(1)) << "the list brings new prices";

    // the program runs elsewhere than in the catalogue's folder
    const QString working = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(folder));
    const auto back = qScopeGuard([&] { QDir::setCurrent(working); });
    QString offered;
    bool chosen = false;
    WhenModal<TFormPreisDlg>([&](TFormPreisDlg &dialog) {
        offered = dialog.Fne1->Text();
        // after the import: the prices shown, the list's country and currency
        WhenModal<TFormSelectPreise>([&](TFormSelectPreise &choice) {
            chosen = true;
            // all countries, the first row (on the radio button's circle)
            QTest::mouseClick(
                choice.rbAll, Qt::LeftButton, {}, QPoint(8, choice.rbAll->height() / 2));
            QTableWidget *grid = choice.Grid1;
            if (grid->rowCount() == 0) {
                ADD_FAILURE() << "the price choice offers nothing";
                choice.reject();
                return;
            }
            const QPoint at = grid->visualItemRect(grid->item(0, 1)).center();
            QTest::mousePress(grid->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseRelease(grid->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseClick(choice.ButtonPanel->GetButton(btOK), Qt::LeftButton);
        });
        QTest::mouseClick(dialog.BtnLoad, Qt::LeftButton);
    });
    ChooseFromMenu(*window, u"Optionen1"_s, u"mnu_ImportPreise"_s);
    ASSERT_TRUE(WaitUntil(
        [&] { return chosen && QApplication::activeModalWidget() == nullptr; }, 120000));
    Settle();
    EXPECT_EQ(offered, QDir(catalogue).filePath(ZubDemo::SupplierPriceFile()));
    for (const QStringList &row : std::as_const(rows))
        EXPECT_DOUBLE_EQ(StoredPrice(row.value(0)).toDouble(), row.value(1).toDouble())
            << row.value(0).toStdString();
    EXPECT_TRUE(TProgramLog::Instance().LinesWith(u"Fehler beim Import der Preistabelle"_s).isEmpty())
        << TProgramLog::Instance().Lines().join(u'\n').toStdString();
    SavePicture(u"price_import"_s);
}

TEST_F(PriceWizardJourney, PriceListInAnotherLayout_RefusedWithTheColumnsItLacks)
{
    const QString file
        = QDir(QFileInfo(project).absolutePath()).filePath(ZubDemo::ForeignPriceFile());
    StartProgram();
    TZubRecords before;
    window->Dbs()->ReadAllRecords(before, u"PREISE"_s);
    WhenModal<TFormPreisDlg>([&](TFormPreisDlg &dialog) {
        QLineEdit *edit = dialog.Fne1->Edit();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, file);
        // the choice of the prices shown follows the dialog: the user closes it
        WhenModal<TFormSelectPreise>([](TFormSelectPreise &choice) {
            QTest::mouseClick(choice.ButtonPanel->GetButton(btAbbrechen), Qt::LeftButton);
        });
        QTest::mouseClick(dialog.BtnLoad, Qt::LeftButton);
    });
    ChooseFromMenu(*window, u"Optionen1"_s, u"mnu_ImportPreise"_s);
    ASSERT_TRUE(WaitUntil([&] { return QApplication::activeModalWidget() == nullptr; }));
    Settle();
    // Tab-separated, the list is one column: the four others are missing
    const QStringList said
        = TProgramLog::Instance().LinesWith(u"Der Importdatei fehlen die zugeordneten Spalten"_s);
    ASSERT_FALSE(said.isEmpty()) << TProgramLog::Instance().Lines().join(u'\n').toStdString();
    EXPECT_TRUE(said.first().contains(u"2 (Preis); 3 (Währungskürzel); 4 (Länderkürzel); "
                                      u"5 (Materialnummer -Version)"_s))
        << said.first().toStdString();
    TZubRecords after;
    window->Dbs()->ReadAllRecords(after, u"PREISE"_s);
    EXPECT_EQ(after.Count(), before.Count()) << "the prices stay";
}

} // namespace
