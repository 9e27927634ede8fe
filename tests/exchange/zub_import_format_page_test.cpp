// The import mapping page and its database field panel offscreen, over a
// real project file and a real delimited source: the language boxes follow
// the chosen field, the chooser's tables follow the import kinds, the
// column in the grid or the number box shows its entry and every change of
// the controls reaches the mapping, and a source with fewer columns than the
// stored mapping asks whether to cut it.

#include "exchange/widgets/zub_import_field_panel.h"
#include "exchange/widgets/zub_import_format_page.h"
#include "exchange/widgets/zub_import_preview.h"

#include "config/zub_config.h"
#include "controls/zub_auto_complete.h"
#include "controls/zub_base_select.h"
#include "foundation/core/zub_abort.h"
#include "ui/widgets/zub_string_grid.h"
#include "authoring/widgets/zub_select_field_dialog.h"
#include "ui/zub_interaction.h"

#include "support/zub_test_files.h"
#include "zub_import_answering_sink.h"
#include "support/zub_test_support.h"
#include "dialog_driver.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QToolButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using importtest::TAnsweringUser;

namespace
{

// Reads the texts by index, so one comparison with an expected list catches a wrong order, a
// double entry and a surplus one. An empty box gives an empty list.
QStringList Items(const QComboBox &box)
{
    QStringList items;
    for (int i = 0; i < box.count(); ++i)
        items.append(box.itemText(i));
    return items;
}

// Each test runs on its own fixture object and so gets a new folder, project file and
// configuration; nothing a test stores reaches the next one. Tests that need another database
// version or more stored keys change config themselves.
class ImportFormatPage : public testing::Test
{
protected:
    void SetUp() override
    {
        folder = zubtest::NewFolder();
        const QString project = folder + u"/katalog.qkk"_s;
        zubtest::WriteBytes(project,
            QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                              "<VANDREL Version=\"1.1\"></VANDREL>\n"));
        // A fatal failure in SetUp keeps the test body from running, so no test works on a
        // configuration that was not opened.
        ASSERT_TRUE(config.OpenConfigFile(project, true));
        // The baseline version. A test of version-dependent offers sets its own, either before
        // NewPage or followed by a call that fills the controls again.
        config.SetDatabaseVersion(5.0);
        // The two lists share DE and differ in EN and FR, so a merged list shows both the order of
        // the sources and that a shared language comes only once.
        config.WriteStrings(u"DATABASE\\LANGUAGES"_s, { u"DE"_s, u"EN"_s });
        config.WriteStrings(u"VIEWER\\LANGUAGES"_s, { u"DE"_s, u"FR"_s });
        source = folder + u"/preise.txt"_s;
        // One header line and two data lines with four tab-separated columns. The tests count on
        // these numbers: 3 grid rows, columns 1 to 4, and too few columns for a mapping of six.
        zubtest::WriteBytes(source,
            "Material\tPreis\tWaehrung\tLand\r\n4711\t12,50\tEUR\tDE\r\n4712\t8\tEUR\tDE\r\n");
    }

    // A page on the configuration with the kinds set.
    std::unique_ptr<TFormFormatExcel> NewPage(TImportKinds kinds)
    {
        // The configuration and the kinds are set before the caller loads settings or a file. The
        // fixed size gives the grid and its header room for the position checks and mouse clicks.
        auto page = std::make_unique<TFormFormatExcel>();
        page->SetConfig(&config);
        page->SetImportKinds(kinds);
        page->resize(900, 600);
        return page;
    }

    TFormFormatExcelPanelForDatabase &Panel(TFormFormatExcel &page)
    {
        // The cast gives null for any other panel class and its result is dereferenced at once, so
        // DatabasePanel has to be a TFormFormatExcelPanelForDatabase.
        return *qobject_cast<TFormFormatExcelPanelForDatabase *>(page.DatabasePanel);
    }

    // The user types a field name into edit i of the panel.
    static void TypeField(TFormFormatExcelPanelForDatabase &panel, int i, const QString &text)
    {
        TQKButtonEdit *edit = panel.ComboEdits[std::size_t(i)];
        // Selecting everything and pressing Delete removes the previous name; otherwise a second
        // call would add to it. Key events take the widget's input path as a user's typing does,
        // which setting the text directly would bypass.
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
    }

    QString folder;
    QString source;
    // Handed to pages and grids by address, so it must outlive them. It does, because they are
    // locals of the test bodies and the fixture is destroyed later.
    TZubConfigExe config;
};

TEST_F(ImportFormatPage, LanguageBoxFollowsTheField_AndTextIdFromVersion54)
{
    auto page = NewPage(ImportKindBit(ImportKindPrices));
    TFormFormatExcelPanelForDatabase &panel = Panel(*page);
    // Nothing is stored under this key. The boxes then offer the database languages after an empty
    // entry for "no language"; FR, a viewer language, is absent.
    page->LoadSettings(config, u"BROVAN\\IMPORT\\Test"_s);
    TQKSprachSelect *box = panel.ComboBoxes[0];
    EXPECT_EQ(Items(*box), (QStringList { u""_s, u"DE"_s, u"EN"_s }));

    TypeField(panel, 0, u"MAT.M_TEXTNR"_s);
    EXPECT_TRUE(box->isEnabled());
    TFormFormatExcelPanelForDatabase::SelectLanguage(box, u"EN"_s);
    EXPECT_EQ(TFormFormatExcelPanelForDatabase::GetSelectedLanguage(box), u"EN"_s);
    // A price field takes no language, so the box is disabled and also falls back to entry 0.
    // Without that reset the EN chosen for the previous field would be stored with the price.
    TypeField(panel, 0, u"PREISE.P_PREIS"_s);
    EXPECT_FALSE(box->isEnabled());
    EXPECT_EQ(box->currentIndex(), 0);
    TExcelUmsetzFeld entry;
    panel.StoreToField(entry);
    EXPECT_EQ(entry.DatenbankFelder, QStringList { u"PREISE.P_PREIS"_s });
    EXPECT_EQ(entry.GetFieldLanguage(0), u""_s);

    // every language source, each language once, and "Text-ID" at 5.4
    config.SetDatabaseVersion(5.4);
    // The viewer languages come first with DE and FR, then the database list adds only EN, as DE
    // is already there. "Text-ID" closes the list.
    panel.LanguageSources = LanguageSourceViewer | LanguageSourceDataBase | LanguageSourceDoku;
    // Neither the new version in the configuration nor the assigned sources are relied on to
    // refresh the boxes; the explicit call fills them again.
    panel.FillLanguageBoxes();
    for (TQKSprachSelect *each : panel.ComboBoxes)
        EXPECT_EQ(Items(*each), (QStringList { u""_s, u"DE"_s, u"FR"_s, u"EN"_s, u"Text-ID"_s }));
}

// An entry can hold more database fields than the panel has edits. Four go in here and three come
// back, so storing the panel into an entry keeps only what the panel can show.
TEST_F(ImportFormatPage, PanelShowsAndStoresOnlyThreeFields)
{
    auto page = NewPage(ImportKindBit(ImportKindPrices));
    TFormFormatExcelPanelForDatabase &panel = Panel(*page);
    // Filled before ShowField, so that EN is among the items when the first box has to select it.
    panel.FillLanguageBoxes();
    TExcelUmsetzFeld entry;
    entry.AddDatabaseField(u"MAT.M_TEXTNR"_s, u"EN"_s);
    entry.AddDatabaseField(u"PREISE.P_PREIS"_s, QString());
    entry.AddDatabaseField(u"PREISE.P_WKZ"_s, QString());
    entry.AddDatabaseField(u"PREISE.P_LKZ"_s, QString());
    panel.ShowField(entry);
    EXPECT_EQ(panel.ComboEdits[2]->text(), u"PREISE.P_WKZ"_s);
    EXPECT_EQ(panel.ComboBoxes[0]->currentText(), u"EN"_s);

    // A second, empty entry receives the result, so everything found in it came from the controls
    // and not from the entry shown before.
    TExcelUmsetzFeld stored;
    panel.StoreToField(stored);
    EXPECT_EQ(stored.DatenbankFelder,
        (QStringList { u"MAT.M_TEXTNR"_s, u"PREISE.P_PREIS"_s, u"PREISE.P_WKZ"_s }));
    // The languages run parallel to the fields: index i belongs to field i, and a field without a
    // language still takes its place with an empty text.
    EXPECT_EQ(stored.DatenbankFelderSprachen, (QStringList { u"EN"_s, u""_s, u""_s }));

    // the clear button empties its edit
    QTest::mouseClick(panel.ClearButtons[1], Qt::LeftButton);
    // Clear buttons and edits share their index, so button 1 empties the second edit.
    EXPECT_TRUE(panel.ComboEdits[1]->text().isEmpty());
}

TEST_F(ImportFormatPage, ChooserTablesFollowTheKindsAndTheExtraTables)
{
    {
        // a new page has no import kinds and so no database field
        TFormFormatExcel fresh;
        fresh.SetConfig(&config);
        EXPECT_FALSE(Panel(fresh).ComboEdits[0]->isEnabled());
    }
    auto page = NewPage(ImportKindBit(ImportKindPrices));
    page->ExtraTables = { u"MYTAB"_s };
    // The extra table stands behind those of the kinds and is offered without another
    // SetImportKinds.
    EXPECT_EQ(Panel(*page).OfferedTables(), (QStringList { u"PREISE"_s, u"MYTAB"_s }));
    page->ExtraTables.clear();
    page->SetImportKinds(ImportKindBit(4) | ImportKindBit(ImportKindPrices));
    // The kinds are bits and carry no order of their own, so MAT before PREISE is the order of the
    // table lookup.
    EXPECT_EQ(Panel(*page).OfferedTables(), (QStringList { u"MAT"_s, u"PREISE"_s }));
    // kinds without tables disable the database fields unless extra tables exist
    page->SetImportKinds(ImportKindBit(1));
    EXPECT_FALSE(Panel(*page).ComboEdits[0]->isEnabled());
    page->ExtraTables = { u"MYTAB"_s };
    // The same kind is set again after ExtraTables has changed, so that enabling is worked out
    // with the extra table. Kind 1 alone left the edit disabled just before.
    page->SetImportKinds(ImportKindBit(1));
    EXPECT_TRUE(Panel(*page).ComboEdits[0]->isEnabled());
}

TEST_F(ImportFormatPage, ColumnCaptionStandsBelowThePreviewAboveItsBox)
{
    auto page = NewPage(ImportKindBit(ImportKindPrices));
    page->SetFileName(source);
    page->show();
    // Maps a widget's rectangle into page coordinates, because geometry relative to different
    // parent widgets could not be compared.
    const auto at = [&page](const QWidget *widget) {
        return QRect(widget->mapTo(page.get(), QPoint()), widget->size());
    };
    const QLabel *caption = nullptr;
    // The label is found by its visible text; a changed caption leaves the pointer null and stops
    // the test at the assertion.
    for (const QLabel *label : page->findChildren<QLabel *>())
        if (label->text() == u"Spalte"_s)
            caption = label;
    ASSERT_NE(caption, nullptr);
    // QRect::bottom() is top + height - 1, so the strict comparison rules out any overlap: a grid
    // with top 10 and height 100 ends at 109, and a caption at 110 passes.
    EXPECT_GT(at(caption).top(), at(page->StringGrid).bottom());
    EXPECT_LT(at(caption).bottom(), at(page->ComboSpalte).top());
    EXPECT_EQ(at(caption).left(), at(page->ComboSpalte).left());
}

TEST_F(ImportFormatPage, FieldButtonOpensTheChooserOnThePagesTablesWithoutPluginFields)
{
    auto page = NewPage(ImportKindBit(ImportKindPrices));
    page->show();
    SetNonInteractive(false);
    // The three start values differ from the expected ones, so the test also fails if the dialog
    // never appears and the callback never runs.
    QStringList tables;
    bool multiLanguage = false;
    bool pluginFields = true;
    // Registered before the click, because the click does not return while the modal dialog is
    // open. The callback copies the dialog's settings and then rejects it, which lets the test go
    // on.
    zubtest::WhenModalShown([&](QWidget *shown) {
        auto *dialog = qobject_cast<TFormDlgSelectFeld *>(shown);
        ASSERT_NE(dialog, nullptr);
        tables = dialog->AllowedTables;
        multiLanguage = dialog->MultiLangAllowed;
        pluginFields = dialog->PluginFieldsAllowed;
        dialog->reject();
    });
    QTest::mouseClick(Panel(*page).ComboEdits[0]->Button(), Qt::LeftButton);
    ResetInteractionMode();
    EXPECT_EQ(tables, QStringList { u"PREISE"_s });
    EXPECT_TRUE(multiLanguage);
    EXPECT_FALSE(pluginFields) << "no plug-in fields to import into";
}

TEST_F(ImportFormatPage, ColumnChoiceShowsItsEntryAndControlsReachTheMapping)
{
    // Set before the page is built, so the offer is the one for 4.8, without the additional order
    // number field that 4.9 brings.
    config.SetDatabaseVersion(4.8);
    auto page = NewPage(ImportKindBit(ImportKindPrices));
    EXPECT_EQ(Items(*page->ComboSysFelder[0]),
        (QStringList { u"(keines)"_s, u"Materialnummer"_s, u"Materialnummer -Version"_s,
            u"Bestellnummer"_s, u"Währungskürzel"_s, u"Preis"_s, u"Länderkürzel"_s,
            u"Aktion beim Import"_s }));
    page->SetFileName(source);
    // The box numbers the columns from 1, while SelectedColumn() and Mapping().Items() count from
    // 0: "2" in the box is index 1.
    EXPECT_EQ(Items(*page->ComboSpalte), (QStringList { u"1"_s, u"2"_s, u"3"_s, u"4"_s }));
    // The header line counts as a grid row, hence 3 and not 2.
    EXPECT_EQ(page->StringGrid->model()->rowCount(), 3);
    EXPECT_EQ(page->SelectedColumn(), 0);
    EXPECT_EQ(page->Mapping().Count(), 4);
    page->show();

    // column 1: "Materialnummer" in the first box, through the keyboard
    page->ComboSysFelder[0]->setFocus();
    QTest::keyClick(page->ComboSysFelder[0], Qt::Key_Down);
    EXPECT_EQ(page->Mapping().Items(0)->SystemFelder, QStringList { u"MaterialNr"_s });

    // column 2 by its header: the boxes show its (empty) entry
    QHeaderView *header = page->StringGrid->header();
    // The point lies 5 pixels inside the second section at half height. sectionViewportPosition
    // gives viewport coordinates, which is why the click goes to the viewport and not to the
    // header itself.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
        QPoint(header->sectionViewportPosition(1) + 5, header->height() / 2));
    EXPECT_EQ(page->SelectedColumn(), 1);
    EXPECT_EQ(page->ComboSpalte->currentText(), u"2"_s);
    EXPECT_EQ(page->ComboSysFelder[0]->currentIndex(), 0);
    page->ComboSysFelder[1]->setFocus();
    // Five steps down from "(keines)" at index 0 reach index 5, "Preis". The first box stays on
    // "(keines)" and adds no empty name to the stored list.
    for (int i = 0; i < 5; ++i)
        QTest::keyClick(page->ComboSysFelder[1], Qt::Key_Down);
    EXPECT_EQ(page->Mapping().Items(1)->SystemFelder, QStringList { u"Preis Preis"_s });
    // "(keines)" in every box leaves the column without system fields
    for (int i = 0; i < 5; ++i)
        QTest::keyClick(page->ComboSysFelder[1], Qt::Key_Up);
    EXPECT_TRUE(page->Mapping().Items(1)->SystemFelder.isEmpty());

    // back to column 1 by number
    page->ComboSpalte->setFocus();
    QTest::keyClick(page->ComboSpalte, Qt::Key_Up);
    EXPECT_EQ(page->SelectedColumn(), 0);
    // The entry made for column 1 survived the switch to column 2 and back.
    EXPECT_EQ(page->ComboSysFelder[0]->currentText(), u"Materialnummer"_s);

    // the stored settings come back on a new page
    page->CheckBoxTrim->setChecked(false);
    page->SaveSettings(config, u"BROVAN\\IMPORT\\Test"_s);
    auto again = NewPage(ImportKindBit(ImportKindPrices));
    again->LoadSettings(config, u"BROVAN\\IMPORT\\Test"_s);
    EXPECT_FALSE(again->GetTrimLeadingSpaces());
    EXPECT_TRUE(again->FirstRowIsHeader());
    // The file comes after LoadSettings, so the boxes show the stored entry of the first column
    // and not an empty one.
    again->SetFileName(source);
    EXPECT_EQ(again->ComboSysFelder[0]->currentText(), u"Materialnummer"_s);
}

TEST_F(ImportFormatPage, FewerSourceColumnsThanMapped_AskWhetherToCut)
{
    const QString key = u"BROVAN\\IMPORT\\Wide"_s;
    // Feld0 to Feld4 hold the material number and Feld5 the country code, six columns in all. The
    // source has four, so columns 5 and 6 are the ones reported.
    for (int n = 0; n < 6; ++n)
        config.WriteStrings(key + u"\\Felder\\Feld"_s + QString::number(n) + u"\\SystemFelder"_s,
            { n < 5 ? u"MaterialNr"_s : u"Preis LKZ"_s });
    // Yes cuts the mapping to the four columns of the file; No keeps all six.
    const std::pair<int, int> cases[] = { { mrYes, 4 }, { mrNo, 6 } };
    for (const auto &[answer, count] : cases) {
        // Lives for one pass only. Its destructor sets the one global sink to null, so two
        // overlapping users would disturb each other; the one for the Abort case is therefore
        // created after the loop.
        TAnsweringUser user(answer);
        auto page = NewPage(ImportKindBit(ImportKindPrices));
        page->LoadSettings(config, key);
        page->SetFileName(source);
        // Exactly one question, and a fatal check because the next line reads element 0.
        ASSERT_EQ(user.shown.size(), 1);
        // the question names the assigned columns the file lacks
        EXPECT_TRUE(user.shown[0].endsWith(u"\nDer Importdatei fehlen die zugeordneten Spalten: "
                                           u"5 (Materialnummer); 6 (Länderkürzel)"_s))
            << user.shown[0].toStdString();
        EXPECT_EQ(page->Mapping().Count(), count);
        // a change of the controls keeps the columns the user kept
        page->SaveScreenDataToObjects();
        EXPECT_EQ(page->Mapping().Count(), count);
    }
    // Abort ends silently and the name is forgotten, so the next call asks again
    TAnsweringUser user(mrAbort);
    auto page = NewPage(ImportKindBit(ImportKindPrices));
    page->LoadSettings(config, key);
    EXPECT_THROW(page->SetFileName(source), EAbort);
    EXPECT_TRUE(page->FileName().isEmpty());
    // a missing file shows nothing
    auto empty = NewPage(ImportKindBit(ImportKindPrices));
    EXPECT_NO_THROW(empty->SetFileName(folder + u"/missing.txt"_s));
    EXPECT_EQ(empty->StringGrid->model()->columnCount(), 0);
    // -1 stands for "no column selected", as column 0 would be a valid choice.
    EXPECT_EQ(empty->SelectedColumn(), -1);
}

// --- text format page -------------------------------------------------------------------------

TEST_F(ImportFormatPage, TextFormat_StoredSeparatorAndTheFirstTextFile)
{
    const QString key = u"BROVAN\\IMPORT\\Preise\\PreisFelderFormat"_s;
    // The separator is stored as a number, not as its character; 2 comes back as the comma.
    config.WriteInteger(key + u"\\Trennzeichen"_s, 2);
    TFormFormatExcelAscii page;
    page.SetConfig(&config);
    page.LoadSettings(config, key);
    EXPECT_EQ(page.ComboBoxTrennzeichen->currentText(), u","_s);
    EXPECT_EQ(page.Options().Separator, u","_s);

    const QString csv = folder + u"/c.csv"_s;
    // Split at every comma the data line gives three parts, 1 and "a and b", although the header
    // has only two. With quotes respected it gives 1 and a,b, so the column count drops from 3 to
    // 2.
    zubtest::WriteBytes(csv, "Nr,Text\r\n1,\"a,b\"\r\n");
    // only .XLS is skipped; a list of them changes nothing
    page.ShowFirstTextFile({ folder + u"/only.XLS"_s });
    EXPECT_TRUE(page.Preview->FileName.isEmpty());
    page.ShowFirstTextFile({ folder + u"/b.XLS"_s, csv, source });
    // The first name that is not an .XLS wins; source, further back in the list, is ignored.
    EXPECT_EQ(page.Preview->FileName, csv);
    EXPECT_EQ(page.Preview->ColumnCount(), 3);

    // quoted fields are joined as soon as the box is checked
    QTest::mouseClick(page.CheckBoxHochkomma, Qt::LeftButton);
    EXPECT_EQ(page.Preview->ColumnCount(), 2);
    EXPECT_EQ(page.Preview->Cell(1, 1), u"a,b"_s);

    page.SaveSettings(config, key);
    // The defaults passed here and below, false and 0, differ from the expected values, so a key
    // that was not written fails the check.
    EXPECT_TRUE(config.ReadBool(key + u"\\Hochkommata"_s, false));
    EXPECT_EQ(config.ReadInteger(key + u"\\Trennzeichen"_s, 0), 2);
}

TEST_F(ImportFormatPage, PreviewGrid_HeaderRowIsNotSelectable_ColumnsAreReported)
{
    TFormExcelGrid grid;
    grid.SetConfig(&config);
    // Both switches are set before LoadFile, because loading already selects a cell and reports
    // its column.
    grid.AllowColumnSelect = true;
    grid.HasHeaderRow = true;
    QList<std::pair<int, int>> reported;
    // The list is captured by reference and declared before the click and the load, so it collects
    // every report in order.
    grid.OnColumnSelected = [&reported](QObject *, int previous, int column) {
        reported.append({ previous, column });
    };
    grid.resize(600, 300);
    grid.show();
    grid.LoadFile(source);
    EXPECT_EQ(grid.RowCount(), 3);
    EXPECT_EQ(grid.StringGrid->currentIndex().row(), 1);
    QHeaderView *header = grid.StringGrid->header();
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
        QPoint(header->sectionViewportPosition(2) + 5, header->height() / 2));
    // Loading moves the selection from none (-1) to column 0, and the click then from 0 to 2. Each
    // report carries the previous column as well as the new one.
    EXPECT_EQ(reported, (QList<std::pair<int, int>> { { -1, 0 }, { 0, 2 } }));
    EXPECT_EQ(grid.SelectedColumn, 2);
    // a selection moved onto the header row goes down to row 1
    grid.StringGrid->setCurrentIndex(grid.StringGrid->model()->index(0, 2));
    // Row 0 holds the captions, so the grid corrects even a selection set from code and not only
    // one made by the user.
    EXPECT_EQ(grid.StringGrid->currentIndex().row(), 1);
}

} // namespace
