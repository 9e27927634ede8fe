// The quotation settings offscreen over a real H2 quotation database and a
// catalogue configuration: the currency list page, the pricing page, the
// export and logo pages and the settings window.

#include "quotation/widgets/zub_additional_charges_form.h"
#include "quotation/widgets/zub_address_manager.h"
#include "quotation/widgets/zub_config_rabatt.h"
#include "quotation/widgets/zub_money_edit.h"
#include "quotation/widgets/zub_opt_db_pages.h"
#include "quotation/widgets/zub_preise_config.h"
#include "quotation/widgets/zub_pricing_config.h"
#include "quotation/widgets/zub_quotation_settings.h"

#include "config/zub_config.h"
#include "database/widgets/zub_dialog_h2_config.h"
#include "foundation/io/zub_text_files.h"
#include "ui/widgets/zub_button_panel.h"
#include "ui/widgets/zub_multi_file_edit.h"

#include "zub_quotation_h2_fixture.h"

#include <QCheckBox>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QMenu>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

using namespace Qt::StringLiterals;

namespace
{

// Adds a catalogue project to the quotation database of the base fixture. The pages are built on
// `host`, which works on the catalogue, while the quotation values they store are checked in
// `config`.
class QuotationSettings : public quotationtest::QuotationH2
{
protected:
    void SetUp() override
    {
        // The base goes first, because `config` and `host`, wired to the catalogue below, are set
        // up there.
        QuotationH2::SetUp();
        // The catalogue project lies in a temporary folder of its own, apart from the quotation
        // project's files.
        ASSERT_TRUE(quotationtest::OpenCatalogueProject(catalogue, m_catalogueFolder.path()));
        config.SetCatalogueConfig(&catalogue);
        // Tests of the database pages point the host at `config` instead, before they load the
        // page.
        host.SetConfig(&catalogue);
    }

    TZubConfigExe catalogue;

private:
    QTemporaryDir m_catalogueFolder;
};

TEST_F(QuotationSettings, CurrencyPage_DefaultRateOne_EditsAndChecks)
{
    TLandCodeRecs stored;
    // The default country is stored with 1.7 on purpose: loading has to turn the default's rate
    // into 1, which a stored 1 could not show.
    stored.SetRecord(u"DE"_s, u"EUR"_s, nullptr, QString(), QString(), true, 1.7_dec, 19);
    stored.SetRecord(u"US"_s, u"USD"_s, nullptr, QString(), QString(), true, 1.1_dec, 0);
    stored.SaveToConfig(config, u"QUOTATION\\CurrencyConfig\\LandCodes"_s);
    config.WriteString(u"QUOTATION\\CurrencyConfig\\SelectedCurrency\\Wkz"_s, u"EUR"_s);
    config.WriteString(u"QUOTATION\\CurrencyConfig\\SelectedCurrency\\Land"_s, u"DE"_s);
    TFormPreiseConfig page(&host);
    page.PageKind = TFormPreiseConfig::KindBase;
    // PageKind and MarkDefault are set before LoadData, so that the grid is filled with the check
    // mark in the number column.
    page.MarkDefault = true;
    page.LoadData();
    ASSERT_EQ(page.List().Count(), 2);
    EXPECT_EQ(page.DefaultIndex(), 0);
    EXPECT_DOUBLE_EQ((page.List().GetItem(0)->Rate()).ToDouble(), 1);
    EXPECT_EQ(page.Grid->item(0, TFormPreiseConfig::ColNumber)->checkState(), Qt::Checked);
    EXPECT_TRUE(page.btnStandard->isVisibleTo(&page));
    // the default row's codes and rate are not edited, its text is
    EXPECT_FALSE(page.IsCellEditable(0, TFormPreiseConfig::ColRate));
    EXPECT_TRUE(page.IsCellEditable(0, TFormPreiseConfig::ColText));
    EXPECT_TRUE(page.IsCellEditable(1, TFormPreiseConfig::ColRate));
    // a rate of 0 shows 1; a country code of another row and an empty
    // currency are refused
    EXPECT_TRUE(page.AcceptCell(1, TFormPreiseConfig::ColRate, 0.0));
    EXPECT_EQ(page.Grid->item(1, TFormPreiseConfig::ColRate)->text().trimmed(), u"1.00"_s);
    // DE already belongs to row 0, so row 1 must keep US; a refused value may not reach the list
    // behind the grid.
    EXPECT_FALSE(page.AcceptCell(1, TFormPreiseConfig::ColLand, u"DE"_s));
    EXPECT_EQ(page.List().GetItem(1)->Land, u"US"_s);
    EXPECT_FALSE(page.AcceptCell(1, TFormPreiseConfig::ColWkz, QString()));
    // The language cell shows a text even where the record's Spk is empty. Taking over row 0's
    // displayed text must lead back to an empty Spk and not store the caption.
    EXPECT_TRUE(page.AcceptCell(1, TFormPreiseConfig::ColLanguage, page.Grid->item(0, 6)->text()));
    EXPECT_TRUE(page.List().GetItem(1)->Spk.isEmpty());

    // a new row without currency blocks saving
    page.NewClick();
    // The second click adds nothing while the row of the first is still blank: 2 stored rows and 1
    // new one make 3.
    page.NewClick();
    ASSERT_EQ(page.List().Count(), 3);
    bool ok = true;
    QStringList messages;
    // CheckData reports through `ok` and `messages`, so `ok` is set to true before each call; the
    // first check leaves it false.
    page.CheckData(ok, messages);
    EXPECT_FALSE(ok);
    // A failed check also moves the grid to the offending row, here the new one at index 2.
    EXPECT_EQ(page.Grid->currentRow(), 2);
    page.SelectRow(2);
    page.DeleteClick();
    ok = true;
    page.CheckData(ok, messages);
    EXPECT_TRUE(ok);
    // the default row stays on the base page
    page.SelectRow(0);
    // Deleting the default would leave the base currency without its country, so selecting that
    // row switches the button off.
    EXPECT_FALSE(page.btnDelete->isEnabled());

    page.Save();
    // the default the user left alone leaves the user's price choice alone
    EXPECT_FALSE(catalogue.KeyExists(u"USER\\Preis\\aktwkz"_s));
    TLandCodeRecs saved;
    saved.LoadFromConfig(config, u"QUOTATION\\CurrencyConfig\\LandCodes"_s);
    // Read into a fresh list: the deleted third row is not stored, and DE now holds 1 in place of
    // 1.7.
    ASSERT_EQ(saved.Count(), 2);
    EXPECT_DOUBLE_EQ((saved.GetItem(0)->Rate()).ToDouble(), 1);
}

TEST_F(QuotationSettings, CurrencyPage_UnicodeFileIsRemembered_StandardOnAnEmptyList)
{
    TFormPreiseConfig page(&host);
    page.PageKind = TFormPreiseConfig::KindDealer;
    page.LoadData();
    EXPECT_EQ(page.List().Count(), 0);
    // Only the base page offers the standard button; on the dealer page it is hidden, and an empty
    // list cannot be saved.
    EXPECT_FALSE(page.btnStandard->isVisibleTo(&page));
    EXPECT_FALSE(page.btnSave->isEnabled());
    page.PageKind = TFormPreiseConfig::KindBase;
    // On an empty list the click creates the first entry itself, with EUR, and makes it the
    // default. That also gives the page something to save.
    page.StandardClick();
    ASSERT_EQ(page.List().Count(), 1);
    EXPECT_EQ(page.DefaultWkz(), u"EUR"_s);
    EXPECT_EQ(page.DefaultIndex(), 0);
    EXPECT_TRUE(page.btnSave->isEnabled());
    const QString file = Folder() + u"/codes.txt"_s;
    page.SaveToFile(file, true);
    EXPECT_TRUE(page.SaveAsUnicode());
    // Loading sets the flag from the file's own encoding. The same path is then written without
    // Unicode, and the next load must turn the flag off again.
    page.LoadFromFile(file);
    EXPECT_TRUE(page.SaveAsUnicode());
    EXPECT_EQ(page.List().Count(), 1);
    page.SaveToFile(file, false);
    page.LoadFromFile(file);
    EXPECT_FALSE(page.SaveAsUnicode());
}

TEST_F(QuotationSettings, PricingPage_DelAddrAndPriceFields)
{
    // Only the order section gets a list of available fields. The quote's box therefore stays
    // empty at index -1 although a field is stored for it, which is the case the loop checks after
    // saving.
    catalogue.WriteStrings(
        u"QUOTATION\\Order\\AvailPriceFields"_s, { u"PREISE.P_PREIS"_s, u"PREISE.P_PREIS2"_s });
    config.WriteString(u"QUOTATION\\Quote\\SelectedPriceField"_s, u"PREISE.P_OLD"_s);
    config.WriteString(u"QUOTATION\\Order\\SelectedPriceField"_s, u"PREISE.P_PREIS2"_s);
    struct TCase {
        QString Entered, Stored;
    };
    // The code is filled up to two digits with leading zeros: "7" becomes "07", an empty entry
    // becomes "00", and "123" is already longer and stays. Each case gets a new page, so it starts
    // from what the case before has stored.
    for (const TCase &c :
        { TCase { u"7"_s, u"07"_s }, TCase { u"123"_s, u"123"_s }, TCase { QString(), u"00"_s } }) {
        TFormPricingConfig page(&host);
        page.LoadData();
        EXPECT_EQ(page.cbxPriceFieldQuote->count(), 0);
        EXPECT_EQ(page.cbxPriceFieldQuote->currentIndex(), -1);
        ASSERT_EQ(page.cbxPriceFieldOrder->count(), 2);
        // PREISE.P_PREIS2 is the second available field, hence index 1.
        EXPECT_EQ(page.cbxPriceFieldOrder->currentIndex(), 1);
        page.ed_DelAddr->setText(c.Entered);
        page.Save();
        EXPECT_EQ(config.ReadString(u"QUOTATION\\DelADDR"_s, QString()), c.Stored);
        // a stored field the page could not show stays stored; the account
        // the user left alone is not written
        EXPECT_EQ(config.ReadString(u"QUOTATION\\Quote\\SelectedPriceField"_s, QString()),
            u"PREISE.P_OLD"_s);
        EXPECT_EQ(config.ReadString(u"QUOTATION\\Order\\SelectedPriceField"_s, QString()),
            u"PREISE.P_PREIS2"_s);
        EXPECT_FALSE(config.KeyExists(u"QUOTATION\\AccountCode"_s));
    }
    // The last case of the loop stored "00", which a newly loaded page must show.
    TFormPricingConfig page(&host);
    page.LoadData();
    EXPECT_EQ(page.ed_DelAddr->text(), u"00"_s);
    // a field the user chooses is stored, none chosen deletes the key
    page.cbxPriceFieldOrder->setCurrentIndex(0);
    page.Save();
    EXPECT_EQ(config.ReadString(u"QUOTATION\\Order\\SelectedPriceField"_s, QString()),
        u"PREISE.P_PREIS"_s);
    // Here -1 is a change by the user, since a field was selected before, and so the key goes. The
    // quote's box above was at -1 from the start, and its stored field was kept.
    page.cbxPriceFieldOrder->setCurrentIndex(-1);
    page.Save();
    EXPECT_FALSE(config.KeyExists(u"QUOTATION\\Order\\SelectedPriceField"_s));
}

// Every page of the window shown and the window closed: nothing the user
// did not change is written, neither the defaults the pages show (delivery
// address 00, the built-in lookup lists, the export type) nor the lists and
// the price choice they read; a changed currency default is written with the
// user's price choice.
TEST_F(QuotationSettings, Window_EveryPageShownUntouched_WritesNothing)
{
    // Reads the project file's bytes from disk instead of asking the configuration, so that any
    // rewriting of the file shows up, even of keys the test does not name.
    const auto stored = [&] {
        QFile file(config.GetConfigFileName());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    // The catalogue is compared as well, because the pricing page can write the user's price
    // choice there.
    const QByteArray catalogueBefore = [&] {
        QFile file(catalogue.GetConfigFileName());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    const QByteArray before = stored();
    {
        // The block destroys the window before the files are compared, so a write during closing
        // or destruction is also caught.
        TFormSettings window(&host);
        window.show();
        for (const TFormSettings::TPageEntry &entry : window.Pages())
            QTest::mouseClick(entry.Button, Qt::LeftButton);
        window.close();
    }
    // Compared with == inside EXPECT_TRUE, so that a failure prints the current file once as
    // readable text.
    EXPECT_TRUE(stored() == before) << stored().toStdString();
    QFile catalogueFile(catalogue.GetConfigFileName());
    ASSERT_TRUE(catalogueFile.open(QIODevice::ReadOnly));
    EXPECT_TRUE(catalogueFile.readAll() == catalogueBefore);

    TFormSettings window(&host);
    window.show();
    // Entry 4 is the pricing page, as the cast below confirms; a new order of the pages has to be
    // followed here.
    QTest::mouseClick(window.Pages()[4].Button, Qt::LeftButton);
    auto *prices = qobject_cast<TFormPricingConfig *>(window.CurrentPage());
    ASSERT_NE(prices, nullptr);
    // Only the currency field is changed. Closing the window saves the page, and the new default
    // goes both to the quotation settings and to the user's price choice in the catalogue.
    prices->BasePage->ed_Wkz->setText(u"CHF"_s);
    QTest::mouseClick(window.btnClose, Qt::LeftButton);
    EXPECT_EQ(config.ReadString(u"QUOTATION\\CurrencyConfig\\SelectedCurrency\\Wkz"_s, {}),
        u"CHF"_s);
    EXPECT_EQ(catalogue.ReadString(u"USER\\Preis\\aktwkz"_s, {}), u"CHF"_s);
    // The delivery address is on the same page and shows 00, yet it stays unwritten because only
    // changed values are stored.
    EXPECT_FALSE(config.KeyExists(u"QUOTATION\\DelADDR"_s));
}

TEST_F(QuotationSettings, ExportPage_DefaultsAndTheHtmlFolder)
{
    const QString html = QFileInfo(config.GetConfigFileName()).absolutePath() + u"/html"_s;
    EXPECT_FALSE(QFileInfo::exists(html));
    // Constructing the page is enough to create the html folder beside the project file; nothing
    // has been loaded yet.
    TFormExportConfig page(&host);
    EXPECT_TRUE(QFileInfo(html).isDir());
    page.LoadData();
    // With no type stored the page falls back to 2.
    EXPECT_EQ(page.ExportType(), 2);
    EXPECT_FALSE(page.RG_Export[1]->isEnabled());
    EXPECT_FALSE(page.EditTemplateOf(page.FNE_Quote));
    page.RG_Export[0]->setChecked(true);
    page.FNE_Quote->SetText(html + u"/quote.htm"_s);
    page.Save();
    EXPECT_EQ(config.ReadInteger(u"QUOTATION\\Export\\Type"_s, -1), 0);
    // Only the name is compared, so the test does not depend on the form in which the folder part
    // is stored.
    EXPECT_EQ(QFileInfo(config.ReadFileName(u"QUOTATION\\Export\\HTML\\QuoteTemplate"_s, QString()))
                  .fileName(),
        u"quote.htm"_s);
    // Type 1 cannot be clicked here, its button being disabled, but a stored 1 must still be shown
    // and not replaced by the fallback.
    config.WriteInteger(u"QUOTATION\\Export\\Type"_s, 1);
    TFormExportConfig again(&host);
    again.LoadData();
    EXPECT_EQ(again.ExportType(), 1);
}

TEST_F(QuotationSettings, LogoPage_PreviewFollowsTheFile)
{
    const QString logo = Folder() + u"/logo.png"_s;
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::red);
    // The preview needs a picture that can really be decoded, so a small PNG is written first.
    ASSERT_TRUE(picture.save(logo, "PNG"));
    config.WriteFileName(u"QUOTATION\\Misc\\DealerLogo"_s, logo);
    TFormQuoteMiscConfig page(&host);
    page.LoadData();
    EXPECT_TRUE(page.HasPicture());
    // Changing the path updates the preview at once, without another LoadData. The missing file
    // clears the picture, but its name is still saved as entered.
    page.edtLogoFile->SetText(Folder() + u"/none.png"_s);
    EXPECT_FALSE(page.HasPicture());
    page.Save();
    EXPECT_EQ(
        QFileInfo(config.ReadFileName(u"QUOTATION\\Misc\\DealerLogo"_s, QString())).fileName(),
        u"none.png"_s);
}

TEST_F(QuotationSettings, CurrencyPage_RateAndTaxTypedAreKeptExactly)
{
    TLandCodeRecs stored;
    stored.SetRecord(u"DE"_s, u"EUR"_s, nullptr, QString(), QString(), true, 1, 19);
    stored.SetRecord(u"US"_s, u"USD"_s, nullptr, QString(), QString(), true, 1.1_dec, 0);
    stored.SaveToConfig(config, u"QUOTATION\\CurrencyConfig\\LandCodes"_s);
    config.WriteString(u"QUOTATION\\CurrencyConfig\\SelectedCurrency\\Wkz"_s, u"EUR"_s);
    config.WriteString(u"QUOTATION\\CurrencyConfig\\SelectedCurrency\\Land"_s, u"DE"_s);
    TFormPreiseConfig page(&host);
    page.PageKind = TFormPreiseConfig::KindBase;
    page.LoadData();
    // The page's decimals are a minimum for display and no limit: 1.1 is shown as 1.10, while
    // 1.0837 keeps its four places.
    page.SetRateDecimals(2);
    page.resize(700, 300);
    page.show();
    // The cell editors are found by their visibility, so the page must really be on screen before
    // the first one is opened.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    // typed into the cell's editor as a user does
    const auto type = [&](int column, const QString &text) {
        // The helper always works on row 1, the US row, because the rate of the default row cannot
        // be edited.
        page.Grid->setCurrentCell(1, column);
        page.Grid->editItem(page.Grid->item(1, column));
        TZubMoneyEdit *editor = nullptr;
        // Editors of earlier cells may still exist as hidden children of the grid until Qt deletes
        // them, so the visible one is picked and not simply the first.
        for (auto *candidate : page.Grid->findChildren<TZubMoneyEdit *>())
            if (candidate->isVisible())
                editor = candidate;
        ASSERT_NE(editor, nullptr);
        editor->setText(text);
        // Return commits the editor's text to the cell; the events processed afterwards let the
        // delegate close the editor before the next cell is opened.
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();
    };
    // the editor starts with the rate as kept, at least the page's decimals
    page.Grid->editItem(page.Grid->item(1, TFormPreiseConfig::ColRate));
    auto *first = page.Grid->findChild<TZubMoneyEdit *>();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->text(), u"1.10"_s);
    // Escape closes the editor without committing, so the look at its starting text changes
    // nothing.
    QTest::keyClick(first, Qt::Key_Escape);
    QCoreApplication::processEvents();

    // A comma is accepted as the decimal sign, and the cell shows the value with a point.
    type(TFormPreiseConfig::ColRate, u"1,0837"_s);
    EXPECT_EQ(page.List().GetItem(1)->Rate(), 1.0837_dec);
    EXPECT_EQ(page.Grid->item(1, TFormPreiseConfig::ColRate)->text().trimmed(), u"1.0837"_s);
    type(TFormPreiseConfig::ColTax, u"7.125"_s);
    EXPECT_EQ(page.List().GetItem(1)->TaxRate, 7.125_dec);
    EXPECT_EQ(page.Grid->item(1, TFormPreiseConfig::ColTax)->text(), u"7.125"_s);

    // an exponent is refused, naming the column, and the rate stays
    sink.Texts.clear();
    type(TFormPreiseConfig::ColRate, u"1e2"_s);
    // Read as a floating point number, "1e2" would be a rate of 100. The refusal leaves the 1.0837
    // of the earlier entry in the list.
    EXPECT_EQ(page.List().GetItem(1)->Rate(), 1.0837_dec);
    ASSERT_EQ(sink.Texts.size(), 1);
    EXPECT_TRUE(sink.Texts.at(0).contains(u"Umrechnung"_s)) << sink.Texts.at(0).toStdString();

    page.Save();
    TLandCodeRecs saved;
    saved.LoadFromConfig(config, u"QUOTATION\\CurrencyConfig\\LandCodes"_s);
    ASSERT_EQ(saved.Count(), 2);
    EXPECT_EQ(saved.GetItem(1)->Rate(), 1.0837_dec);
    EXPECT_EQ(saved.GetItem(1)->TaxRate, 7.125_dec);
}

TEST_F(QuotationSettings, ChargesPage_ShowsAndKeepsTheDefaultCharges)
{
    TAdditionalCharges defaults;
    // One default charge is stored before the window exists, so the page has something to load
    // when its button is clicked.
    defaults.AddCharge(u"Fracht"_s, 25, 19);
    defaults.WriteToConfig(config, u"QUOTATION\\AdditionalCharges"_s);
    {
        TFormSettings window(&host);
        window.show();
        ASSERT_TRUE(window.Pages()[3].Button->isEnabled());
        QTest::mouseClick(window.Pages()[3].Button, Qt::LeftButton);
        auto *charges = qobject_cast<TFormAdditionalCharges *>(window.CurrentPage());
        ASSERT_NE(charges, nullptr);
        EXPECT_EQ(window.PanelDetail->title(), u"Zusatzkosten"_s);
        ASSERT_EQ(charges->GridCharges->rowCount(), 1);
        EXPECT_EQ(charges->Charges().GetItem(0)->Description, u"Fracht"_s);
        // The new charge is not saved by hand; closing the window must do it, which gives 1 + 1 =
        // 2 stored charges.
        charges->NewCharge();
        window.close();
    }
    TAdditionalCharges saved;
    saved.ReadFromConfig(config, u"QUOTATION\\AdditionalCharges"_s);
    EXPECT_EQ(saved.Count(), 2);

    // the charges as they were loaded again, after a save: written
    TFormAdditionalCharges page(&host);
    page.LoadData();
    page.NewCharge();
    page.Save();
    // The page loaded 2 charges and then saved 3. Assigning the 2 again equals the loaded state
    // but not the stored one, so Save has to compare with what was last saved; otherwise 3 would
    // remain in the file.
    page.AssignCharges(saved);
    page.Save();
    TAdditionalCharges again;
    again.ReadFromConfig(config, u"QUOTATION\\AdditionalCharges"_s);
    EXPECT_EQ(again.Count(), 2);
}

TEST_F(QuotationSettings, Window_ClosedAtOnce_SavesOnlyTheDealerPage)
{
    {
        TFormSettings window(&host);
        ASSERT_EQ(window.Pages().size(), 9);
        window.show();
        ASSERT_NE(window.CurrentPage(), nullptr);
        auto *dealers = qobject_cast<TFormAddresses *>(window.CurrentPage());
        ASSERT_NE(dealers, nullptr);
        EXPECT_EQ(dealers->UserType(), UserTypeDealer);
        EXPECT_FALSE(dealers->Buttons->isVisible());
        EXPECT_EQ(window.PanelDetail->title(), u"Händler"_s);
        EXPECT_TRUE(window.Pages()[0].Loaded);
        // Pages are loaded when they are first shown. Right after opening, only entry 0 is, and
        // since the others hold no data yet, closing must not write their defaults.
        for (int i = 1; i < window.Pages().size(); ++i)
            EXPECT_FALSE(window.Pages()[i].Loaded) << i;
        window.close();
    }
    EXPECT_FALSE(config.KeyExists(u"QUOTATION\\DelADDR"_s));
    EXPECT_FALSE(config.KeyExists(u"QUOTATION\\Export\\Type"_s));

    // a page shown once is saved at the end, with what it holds then
    TFormSettings window(&host);
    window.show();
    // Entry 7 is the export page. Showing it hides the dealer page, which stays alive and loaded.
    QTest::mouseClick(window.Pages()[7].Button, Qt::LeftButton);
    auto *exportPage = qobject_cast<TFormExportConfig *>(window.CurrentPage());
    ASSERT_NE(exportPage, nullptr);
    EXPECT_FALSE(window.Pages()[0].Page->isVisible());
    exportPage->RG_Export[0]->setChecked(true);
    // Moving on to another page before closing shows that all pages that were shown are saved, not
    // just the visible one.
    QTest::mouseClick(window.Pages()[1].Button, Qt::LeftButton);
    QTest::mouseClick(window.btnClose, Qt::LeftButton);
    EXPECT_EQ(config.ReadInteger(u"QUOTATION\\Export\\Type"_s, -1), 0);
    // The pricing page was never opened, so its default address does not reach the configuration.
    EXPECT_FALSE(config.KeyExists(u"QUOTATION\\DelADDR"_s));
}

} // namespace

namespace
{

// Answers Yes or No to the program's questions.
class TAnsweringSink : public IQKMessageSink
{
public:
    int Message(const QString &text, TMsgDlgType, TMsgDlgButtons buttons, TMsgDlgBtn) override
    {
        Texts.append(text);
        // The button set tells questions from notices: where Yes is offered, the flag decides
        // between Yes and No, and anything else is answered with OK. Every text is recorded first,
        // so a test can check that a message was shown.
        if (buttons.Contains(mbYes))
            return Yes ? MsgDlgButtonResult(mbYes) : MsgDlgButtonResult(mbNo);
        return MsgDlgButtonResult(mbOK);
    }
    bool Yes = true;
    QStringList Texts;
};

// Starts each test with a stored discount table of two categories and two groups, and with a
// message sink that answers questions without a dialog.
class DiscountEditor : public QuotationSettings
{
protected:
    void SetUp() override
    {
        QuotationSettings::SetUp();
        // Installed after the base set-up, so that this sink is the one in force while the test
        // runs.
        SetMessageSink(&answers);
        TRabattsatzRecs table;
        // Each entry is category, group, percentage and limit: A gives K1 -10 with a limit of 100.
        // K2 gets no value for B, so the table is not completely filled.
        table.SetValue(u"K1"_s, u"A"_s, -10, 100);
        table.SetValue(u"K1"_s, u"B"_s, -20, 200);
        table.SetValue(u"K2"_s, u"A"_s, 5, 0);
        table.UseLimit = true;
        table.Save(config, u"QUOTATION\\Quote\\Discount\\Discounts"_s);
    }

    // Writes a text file in the ANSI mode into the test's folder and returns its full path for the
    // page to load.
    QString WriteFile(const QString &name, const QString &text)
    {
        const QString path = Folder() + u'/' + name;
        WriteTextFile(path, text, TextModeAnsi);
        return path;
    }

    TAnsweringSink answers;
};

TEST_F(DiscountEditor, Columns_FollowTheLimits)
{
    TFormConfigRabatt page(&host);
    page.SetMode(TFormConfigRabatt::ModeQuote);
    page.LoadData();
    EXPECT_FALSE(page.PanelSettings->isVisibleTo(&page));
    ASSERT_EQ(page.GridRabatt->rowCount(), 2);
    // Two leading columns plus a discount and a limit for each of the two groups: 2 + 2 * 2 = 6.
    // Group A has columns 2 and 3, group B has 4 and 5.
    ASSERT_EQ(page.GridRabatt->columnCount(), 6);
    EXPECT_EQ(page.GridRabatt->horizontalHeaderItem(3)->text(), u"Grenze"_s);
    EXPECT_EQ(page.CellText(0, 2), QLocale().toString(-10.0, 'f', 2));
    EXPECT_EQ(page.CellText(0, 3), QLocale().toString(100.0, 'f', 2));
    EXPECT_EQ(page.CellText(0, 5), QLocale().toString(200.0, 'f', 2));
    // The group header has its own sections: 0 stands over the material columns, so A is 1 and B
    // is 2.
    EXPECT_EQ(page.headerDiscountGroups->model()->headerData(2, Qt::Horizontal).toString(), u"B"_s);
    // an edit goes to the row's cell of the column's group
    page.AcceptValue(1, 2, 7.5);
    // Column 5 is the limit of the second group, so row 0 changes K1's limit for B from 200 to 300
    // and leaves the percentage alone.
    page.AcceptValue(0, 5, 300);
    EXPECT_EQ(page.Table().Find(u"K2"_s, u"A"_s)->Percent, 7.5_dec);
    EXPECT_EQ(page.Table().Find(u"K1"_s, u"B"_s)->Limit, 300_dec);
    // The table is changed behind the grid's back, so the columns must be rebuilt before the grid
    // is used again. Without limits there are 2 + 2 = 4, and column 3 now belongs to group index 1
    // instead of being A's limit.
    page.Table().UseLimit = false;
    page.RebuildColumns();
    EXPECT_EQ(page.GridRabatt->columnCount(), 4);
    EXPECT_EQ(page.GroupOfColumn(3), 1);
    EXPECT_EQ(page.CellText(0, 3), QLocale().toString(-20.0, 'f', 2));
    page.Save();
    TRabattsatzRecs saved;
    saved.Load(config, u"QUOTATION\\Quote\\Discount\\Discounts"_s);
    EXPECT_EQ(saved.Find(u"K2"_s, u"A"_s)->Percent, 7.5_dec);
}

// The field settings: the material category's edit with its label beside it.
TEST_F(DiscountEditor, FieldSettings_LabelBesideItsEdit)
{
    TFormConfigRabatt page(&host);
    // the field settings are the catalogue author's
    catalogue.SetAuthoringMode(true);
    page.LoadData();
    // The mode is needed only while loading, which decides whether the settings are shown; it is
    // taken back before the page becomes visible.
    catalogue.SetAuthoringMode(false);
    page.resize(900, 600);
    page.show();
    // Lets the layout run, since the positions compared below are only final after it.
    QApplication::processEvents();
    ASSERT_TRUE(page.edtMatCategory->isVisible());
    QLabel *label = nullptr;
    for (QLabel *candidate : page.findChildren<QLabel *>()) {
        if (candidate->text() == u"Feld Material Kategorie:"_s)
            label = candidate;
    }
    ASSERT_NE(label, nullptr);
    // Geometry is relative to the parent widget, so the two rectangles can only be compared if
    // both have the same parent.
    ASSERT_EQ(label->parentWidget(), page.edtMatCategory->parentWidget());
    EXPECT_LE(label->geometry().right(), page.edtMatCategory->geometry().left());
    EXPECT_FALSE(label->geometry().intersects(page.edtMatCategory->geometry()));
}

TEST_F(DiscountEditor, CsvAfterYes_KeepsTheCategoriesAndTakesTheFilesGroups)
{
    TFormConfigRabatt page(&host);
    page.LoadData();
    // A tab-separated file with the groups in its first line and a category at the start of each
    // further line. The only comma, in -1,50, is replaced by the locale's decimal sign so that the
    // number can be read everywhere.
    const QString file = WriteFile(u"d.csv"_s,
        u"\tC\tD\r\nK1\t-1,50\t2\r\nK9\t3\t4"_s.replace(u',', QLocale().decimalPoint()));
    answers.Yes = true;
    page.LoadFromFile(file);
    // The categories stay K1 and K2 while the groups A and B give way to C and D. K2 is not in the
    // file and gets 0, and K9 is not in the table and is dropped.
    EXPECT_EQ(page.Table().Count(), 2);
    EXPECT_EQ(page.GroupNames(), (QStringList { u"C"_s, u"D"_s }));
    EXPECT_EQ(page.Table().Find(u"K1"_s, u"C"_s)->Percent, -1.5_dec);
    EXPECT_EQ(page.Table().Find(u"K2"_s, u"D"_s)->Percent, 0_dec);
    EXPECT_EQ(page.Table().IndexOfCategory(u"K9"_s), -1);
}

TEST_F(DiscountEditor, XmlLoad_ReplacesWhateverTheAnswer)
{
    TRabattsatzRecs other;
    other.SetValue(u"X"_s, u"Z"_s, 1, 0);
    const QString file = Folder() + u"/other.xml"_s;
    other.SaveToFile(file, u"QUOTATION\\Quote\\Discount\\Discounts"_s);
    TFormConfigRabatt page(&host);
    page.LoadData();
    // No is set to show that the answer plays no part here: the XML file replaces categories and
    // groups alike, where the CSV file keeps the categories.
    answers.Yes = false;
    page.LoadFromFile(file);
    ASSERT_EQ(page.Table().Count(), 1);
    EXPECT_EQ(page.Table().Category(0).Name, u"X"_s);
    // One group without limits: 2 + 1 = 3 columns.
    EXPECT_EQ(page.GridRabatt->columnCount(), 3);
    // and back through the page's own save
    const QString saved = Folder() + u"/saved.XML"_s;
    // Saved as .XML but read back as .xml. On a file system that distinguishes case, the two names
    // meet only if the page writes the extension in lower case.
    page.SaveToFile(saved);
    TRabattsatzRecs read;
    read.LoadFromFile(Folder() + u"/saved.xml"_s, u"QUOTATION\\Quote\\Discount\\Discounts"_s);
    EXPECT_EQ(read.Count(), 1);
}

TEST_F(DiscountEditor, DuplicateGroupName_IsRefusedAndAskedAgain)
{
    TFormConfigRabatt page(&host);
    page.LoadData();
    QStringList offered;
    QStringList answersGiven { u"B"_s, u"Neu"_s };
    // Stands in for the name dialog: `value` arrives with the suggested text and leaves with the
    // answer, and false means cancelled. Running out of answers cancels, so a repeated question
    // cannot loop for ever.
    page.AskName = [&](const QString &, const QString &, QString &value) {
        offered.append(value);
        if (answersGiven.isEmpty())
            return false;
        value = answersGiven.takeFirst();
        return true;
    };
    // Index 0 renames group A. It is offered "A", the answer "B" is taken and reported, then "B"
    // is offered again and "Neu" is accepted, so the question is put twice.
    EXPECT_TRUE(page.EditName(false, 0));
    EXPECT_EQ(offered, (QStringList { u"A"_s, u"B"_s }));
    EXPECT_TRUE(answers.Texts.contains(u"Der Name existiert schon"_s));
    EXPECT_EQ(page.GroupNames(), (QStringList { u"Neu"_s, u"B"_s }));
    // a new group reaches every category at 0 / 0
    answersGiven = { u"C"_s };
    // Index -1 asks for a new group instead of renaming one.
    EXPECT_TRUE(page.EditName(false, -1));
    EXPECT_EQ(page.Table().Find(u"K2"_s, u"C"_s)->Percent, 0_dec);
    // Three groups with limits make 2 + 3 * 2 = 8 columns.
    EXPECT_EQ(page.GridRabatt->columnCount(), 8);
    // Counted in groups and not in header sections, so 2 is the C just added.
    page.DeleteGroup(2);
    EXPECT_EQ(page.GroupNames(), (QStringList { u"Neu"_s, u"B"_s }));
}

TEST_F(DiscountEditor, GroupHeaderMenu_MeansTheGroupUnderTheMouse)
{
    TFormConfigRabatt page(&host);
    page.LoadData();
    page.resize(900, 400);
    page.show();
    QHeaderView *header = page.headerDiscountGroups;
    // The material section and the groups A and B.
    ASSERT_EQ(header->count(), 3);
    EXPECT_EQ(header->contextMenuPolicy(), Qt::CustomContextMenu);
    // Gives the x position of a section's middle in the header's viewport, the coordinate that
    // GroupSectionAt and the menu expect.
    const auto middleOf = [header](int section) {
        return header->sectionViewportPosition(section) + header->sectionSize(section) / 2;
    };
    EXPECT_EQ(page.GroupSectionAt(middleOf(0)), 0);
    EXPECT_EQ(page.GroupSectionAt(middleOf(2)), 2);
    // A point right of the last section belongs to no group and gives -1.
    EXPECT_EQ(page.GroupSectionAt(header->length() + 5), -1);
    // the material section offers only "Neu"
    const auto enabled = [&page] {
        QStringList on;
        for (QAction *entry : page.menuDiscountGroup->actions())
            on.append(entry->isEnabled() ? u"on"_s : u"off"_s);
        return on;
    };
    // Preparing the menu records the section under the point and switches the three entries to
    // match; there is no group to rename or delete over the material section.
    page.PrepareGroupMenu(QPoint(middleOf(0), 5));
    EXPECT_EQ(enabled(), (QStringList { u"on"_s, u"off"_s, u"off"_s }));
    // a right click on group B: its menu deletes B, not the current column's A
    page.GridRabatt->setCurrentCell(0, TFormConfigRabatt::FirstValueColumn);
    const QPoint at(middleOf(2), header->viewport()->height() / 2);
    // The event is sent to the viewport because that is where a header receives its mouse input.
    // It carries both the local point and the same point on the screen.
    QContextMenuEvent click(QContextMenuEvent::Mouse, at, header->viewport()->mapToGlobal(at));
    QApplication::sendEvent(header->viewport(), &click);
    EXPECT_EQ(page.MenuGroupSection(), 2);
    EXPECT_EQ(enabled(), (QStringList { u"on"_s, u"on"_s, u"on"_s }));
    // The right click opened the menu, so it is closed before its entry is triggered directly.
    page.menuDiscountGroup->hide();
    // Entry 2 deletes the group recorded at the right click. The grid's current cell is in group
    // A, so a menu that followed the cell would have left B.
    page.menuDiscountGroup->actions().value(2)->trigger();
    EXPECT_EQ(page.GroupNames(), QStringList { u"A"_s });
    // and "Umbenennen" renames the group under the mouse
    page.PrepareGroupMenu(QPoint(middleOf(1), 5));
    page.AskName = [](const QString &, const QString &, QString &value) {
        value = u"Gold"_s;
        return true;
    };
    // Entry 1 renames; section 1 is group A, the only one left, and AskName answers without a
    // dialog.
    page.menuDiscountGroup->actions().value(1)->trigger();
    EXPECT_EQ(page.GroupNames(), QStringList { u"Gold"_s });
}

TEST_F(DiscountEditor, Menus_FollowTheEditionAndTheDealersRight)
{
    {
        // a dealer whom the catalogue does not let edit groups: no menus
        catalogue.WriteBool(u"QUOTATION\\Quote\\Discount"_s, false);
        // The page is made after the setting is written, as the dealer's right decides about the
        // menus when the page is loaded.
        TFormConfigRabatt page(&host);
        page.LoadData();
        EXPECT_EQ(page.headerDiscountGroups->contextMenuPolicy(), Qt::NoContextMenu);
        EXPECT_EQ(page.GridRabatt->contextMenuPolicy(), Qt::NoContextMenu);
        catalogue.WriteBool(u"QUOTATION\\Quote\\Discount"_s, true);
    }
    {
        // the order's discounts: the dealer edits no groups whatever the setting
        catalogue.WriteBool(u"QUOTATION\\Order\\Discount"_s, true);
        TFormConfigRabatt page(&host);
        // The mode comes before LoadData, since it selects the section whose discounts and rights
        // are read.
        page.SetMode(TFormConfigRabatt::ModeOrder);
        page.LoadData();
        // The order's setting is true in the catalogue, yet the box stays unchecked and the header
        // has no menu.
        EXPECT_FALSE(page.cbxDealerEditDiscountGroups->isChecked());
        EXPECT_EQ(page.headerDiscountGroups->contextMenuPolicy(), Qt::NoContextMenu);
    }
    // the authoring edition edits the categories (the catalogue's table)
    // through the grid's menu
    TRabattsatzRecs table;
    table.Load(config, u"QUOTATION\\Quote\\Discount\\Discounts"_s);
    // In authoring mode the page works on the catalogue's table, so the discounts that the fixture
    // stored in the quotation project are copied there first.
    table.Save(catalogue, u"QUOTATION\\Quote\\Discount\\Discounts"_s);
    catalogue.SetAuthoringMode(true);
    TFormConfigRabatt page(&host);
    page.LoadData();
    page.resize(900, 400);
    page.show();
    EXPECT_EQ(page.GridRabatt->contextMenuPolicy(), Qt::CustomContextMenu);
    const QRect second = page.GridRabatt->visualItemRect(page.GridRabatt->item(1, 0));
    // The menu is prepared for the row under the mouse and makes it current, so the entry
    // triggered next deletes K2 and not the row that was selected before.
    page.PrepareCategoryMenu(second.center());
    EXPECT_EQ(page.GridRabatt->currentRow(), 1);
    page.menuMatCategory->actions().value(2)->trigger();
    ASSERT_EQ(page.Table().Count(), 1);
    EXPECT_EQ(page.Table().Category(0).Name, u"K1"_s);
    page.AskName = [](const QString &, const QString &, QString &value) {
        value = u"K3"_s;
        return true;
    };
    page.menuMatCategory->actions().value(0)->trigger();
    // K2 is gone, so the new category follows K1 at index 1.
    EXPECT_EQ(page.Table().IndexOfCategory(u"K3"_s), 1);
    catalogue.SetAuthoringMode(false);
}

TEST_F(QuotationSettings, PropertiesPage_HandsTheCheckToTheDriverForm)
{
    // the H2 driver's settings form, as the program registers it
    RegisterH2DriverDialog();
    config.WriteString(u"DATABASE\\TYP"_s, u"H2Database"_s);
    // The type is set in the project and in the open database object alike, so that both name the
    // driver whose form is expected.
    dbs.SetDataBaseTyp(u"H2Database"_s);
    TFormOptDBSpezial page(&host);
    // The page reads the type from its owner's configuration, so the host is switched to the
    // quotation project before loading.
    host.SetConfig(&config);
    page.LoadData();
    auto *h2 = qobject_cast<TDialogH2Config *>(page.DriverForm());
    ASSERT_NE(h2, nullptr);
    bool ok = true;
    QStringList messages;
    page.CheckData(ok, messages);
    EXPECT_TRUE(ok);
    EXPECT_TRUE(messages.isEmpty());
    // in server mode the database is a plain name
    h2->cbxServerMode->setChecked(true);
    // Checking the box from code does not stand for a user's click, so its handler is called
    // directly to change the form to server mode.
    h2->cbxServerModeClick();
    h2->edtServerPath->setText(u"../angebote"_s);
    page.CheckData(ok, messages);
    EXPECT_FALSE(ok);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith(u"Es sind folgende Zeichen"_s)) << messages[0].toStdString();
    // "../angebote" holds a slash and two points; the message lists each forbidden character once.
    EXPECT_TRUE(messages[0].endsWith(u"/ ."_s)) << messages[0].toStdString();
    ok = true;
    messages.clear();
    h2->edtServerPath->setText(u"angebote"_s);
    page.CheckData(ok, messages);
    EXPECT_TRUE(ok);
}

TEST_F(DiscountEditor, NoCategory_NoGroup)
{
    // Removes the table stored by the fixture, so the page starts without a single category.
    config.DeleteKey(u"QUOTATION\\Quote\\Discount\\Discounts"_s);
    TFormConfigRabatt page(&host);
    page.LoadData();
    EXPECT_EQ(page.Table().Count(), 0);
    EXPECT_FALSE(page.btnSave->isEnabled());
    page.AskName = [](const QString &, const QString &, QString &) { return true; };
    // A group has its values in the categories, so without one it cannot be added. The request is
    // refused with a message even though AskName would have accepted.
    EXPECT_FALSE(page.EditName(false, -1));
    EXPECT_FALSE(answers.Texts.isEmpty());
}

} // namespace

namespace
{

TEST_F(QuotationSettings, PricingPage_TabsAndTheDefaultChange)
{
    TFormPricingConfig page(&host);
    page.LoadData();
    page.show();
    // the default's note stands right of the delivery address code
    EXPECT_EQ(page.Lb_default->text(), u"(Vorgabe)"_s);
    EXPECT_GT(page.Lb_default->geometry().left(), page.ed_DelAddr->geometry().right());
    ASSERT_EQ(page.PageControl->count(), 3);
    EXPECT_EQ(page.PageControl->tabText(2), u"Währungen für  Angebot"_s);
    // The two currency pages remain children of the pricing page itself; only their main panels
    // are moved onto the tabs.
    EXPECT_EQ(page.BasePage->parentWidget(), &page);
    EXPECT_TRUE(page.tshBase->isAncestorOf(page.BasePage->PanelMain));
    EXPECT_TRUE(page.tshDealer->isAncestorOf(page.DealerPage->PanelMain));
    // a new default on the base page leads to the dealer currencies
    page.BasePage->StandardClick();
    page.BasePage->SelectRow(0);
    TLandCodeRecs &base = page.BasePage->List();
    base.SetRecord(u"CH"_s, u"CHF"_s, nullptr, QString(), QString(), true, 1, 0);
    // CH was added to the list directly, so the grid has to be refreshed before its row can be
    // selected.
    page.BasePage->Refresh();
    // the base currencies mark their default with a check instead of a number
    const int standard = page.BasePage->DefaultIndex();
    ASSERT_GE(standard, 0);
    QTableWidgetItem *mark = page.BasePage->Grid->item(standard, TFormPreiseConfig::ColNumber);
    EXPECT_EQ(mark->checkState(), Qt::Checked);
    EXPECT_TRUE(mark->text().isEmpty());
    page.BasePage->SelectRow(1);
    // Making another row the default saves the choice at once and moves on to the dealer tab. The
    // dealer page depends on this, because it reads its default country from the stored settings.
    page.BasePage->StandardClick();
    EXPECT_EQ(page.PageControl->currentWidget(), page.tshDealer);
    // the dealer page now reads the saved default
    EXPECT_EQ(config.ReadString(u"QUOTATION\\CurrencyConfig\\SelectedCurrency\\Land"_s, QString()),
        u"CH"_s);
    EXPECT_EQ(page.DealerPage->DefaultLand(), u"CH"_s);
}

TEST_F(QuotationSettings, DiscountPage_EmbedsItsPanel)
{
    TFormConfigRabatt page(&host);
    QWidget target;
    // Embedding gives only the main panel a new parent; the page object remains outside and still
    // has to exist beside it.
    page.EmbedInto(&target);
    EXPECT_EQ(page.PanelMain->parentWidget(), &target);
}

TEST_F(QuotationSettings, DatabasePages_ServerOnly_LocalTypesOffAndNoneChosen)
{
    config.WriteString(u"DATABASE\\TYP"_s, u"H2Database"_s);
    TFormOptDBAll page(&host);
    host.SetConfig(&config);
    // where only local databases may be made, H2 is the local kind
    config.SetAuthoringMode(true);
    // Set before LoadData, which decides there which types may be chosen.
    page.ServerOnly = true;
    page.LoadData();
    config.SetAuthoringMode(false);
    const int h2 = int(page.TypeKeys().indexOf(u"H2Database"_s));
    ASSERT_GE(h2, 0);
    EXPECT_FALSE(page.TypeButtons[h2]->isEnabled());
    // H2 is the stored type, but it is not selected while its button is disabled. The page
    // therefore has no usable choice, and SelectedTypeAvailable must say so.
    EXPECT_FALSE(page.TypeButtons[h2]->isChecked());
    EXPECT_FALSE(page.SelectedTypeAvailable());
}

TEST_F(QuotationSettings, DatabasePages_UnknownTypeSelectsTheFirst_InfoListsMissingDrivers)
{
    config.WriteString(u"DATABASE\\TYP"_s, u"NoSuchKind"_s);
    TFormOptDBAll page(&host);
    // the page works on its owner's configuration: the quotation one here
    host.SetConfig(&config);
    page.LoadData();
    ASSERT_FALSE(page.TypeButtons.isEmpty());
    EXPECT_EQ(page.SelectedIndex(), 0);
    EXPECT_EQ(page.SelectedKey(), page.TypeKeys().first());
    // The stored name matches no button, so the fallback to the first type already counts as a
    // change. RememberType then makes the current choice the new point of comparison.
    EXPECT_TRUE(page.TypeChanged());
    page.RememberType();
    EXPECT_FALSE(page.TypeChanged());
    const QString info = page.MissingDriversText();
    EXPECT_TRUE(info.startsWith(u"Die folgenden Datenbanken"_s));
    // Which drivers are installed depends on the machine, so the test counts the disabled buttons
    // instead of expecting fixed names.
    int missing = 0;
    for (QRadioButton *button : page.TypeButtons) {
        if (!button->isEnabled()) {
            ++missing;
            EXPECT_TRUE(info.contains(button->text())) << button->text().toStdString();
        }
    }
    // The button that explains missing drivers appears only if at least one is missing.
    EXPECT_EQ(page.ButtonDBDriverError->isVisibleTo(&page), missing > 0);
    EXPECT_TRUE(page.CheckBoxCreateTableOnDelete->isChecked());
    page.SetEmbedded(true);
    EXPECT_FALSE(page.ButtonEinstellung->isVisibleTo(&page));
    // the H2 type written back
    const int h2 = int(page.TypeKeys().indexOf(u"H2Database"_s));
    ASSERT_GE(h2, 0);
    page.TypeButtons[h2]->setChecked(true);
    page.CheckBoxCreateTableOnDelete->setChecked(false);
    page.Save();
    EXPECT_EQ(config.ReadString(u"DATABASE\\TYP"_s, QString()), u"H2Database"_s);
    // The default passed is true, so false can only come from a key that was really written.
    EXPECT_FALSE(config.ReadBool(u"DATABASE\\CreateOnDelete"_s, true));
}

} // namespace
