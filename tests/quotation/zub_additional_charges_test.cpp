// The additional charges page offscreen on a catalogue project and a
// quotation project of the test's own: the sums, the factor, the default
// charges, new and deleted charges, and editing in place.

#include "quotation/widgets/zub_additional_charges_form.h"
#include "quotation/widgets/zub_money_edit.h"

#include "quotation/zub_quotation_database.h"

#include "ui/zub_interaction.h"

#include "zub_quotation_project.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace
{

// Stands in for the user reading a message: keeps its text.
class TMessages : public IQKMessageSink
{
public:
    // Answers at once without a dialogue, so a message raised by the page cannot block the test
    // run; the kept text is what the tests check.
    int Message(
        const QString &text, TMsgDlgType, TMsgDlgButtons buttons, TMsgDlgBtn defaultButton) override
    {
        Texts.append(text);
        return NonInteractiveMessageAnswer(buttons, defaultButton);
    }
    QStringList Texts;
};

// Gives the tests a page wired to two configurations. Members are destroyed in reverse order, so
// the page goes before the configurations whose addresses it was given; keep it declared after
// them.
class AdditionalCharges : public testing::Test
{
protected:
    void SetUp() override
    {
        SetMessageSink(&sink);
        // A fatal failure in SetUp keeps GoogleTest from running the test body, which relies on
        // page being set.
        ASSERT_TRUE(m_catalogueDir.isValid());
        ASSERT_TRUE(quotationtest::OpenCatalogueProject(catalogue, m_catalogueDir.path()));
        ASSERT_TRUE(quotation.OpenConfigFile(
            quotationtest::WriteQuotationProject(m_quotationDir.path(), u"2.3"_s), true));
        quotation.SetCatalogueConfig(&catalogue);
        page = std::make_unique<TFormAdditionalCharges>();
        // The catalogue is the first configuration; the quotation project as the second one holds
        // the default charges.
        page->SetConfig(&catalogue);
        page->SetSecondConfig(&quotation);
        page->resize(600, 400);
    }

    // Takes pairs of amount and tax in percent and names the charges C1, C2 and so on, in the
    // order given.
    void SetCharges(std::initializer_list<std::pair<double, double>> amountsAndTaxes)
    {
        TAdditionalCharges charges;
        int n = 0;
        for (const auto &[amount, tax] : amountsAndTaxes)
            charges.AddCharge(u"C"_s + QString::number(++n), TZubDecimal::FromDouble(amount),
                TZubDecimal::FromDouble(tax));
        page->AssignCharges(charges);
    }

    // The sink is registered by its address and belongs to the fixture, so it must be withdrawn
    // before the fixture is destroyed.
    void TearDown() override { SetMessageSink(nullptr); }

    TZubConfigExe catalogue;
    TOrderZubConfig quotation;
    std::unique_ptr<TFormAdditionalCharges> page;
    TMessages sink;

private:
    QTemporaryDir m_catalogueDir;
    QTemporaryDir m_quotationDir;
};

TEST_F(AdditionalCharges, Sums_OfTaxedAndUntaxedCharges)
{
    // The tax rate decides the group: 100 at 19 percent is taxable and adds 19.00 of tax, 20 at 0
    // percent is not taxable. Together 100 + 19 + 20 = 139.
    SetCharges({ { 100, 19 }, { 20, 0 } });
    EXPECT_EQ(page->edtSumTaxable->text(), u"100.00"_s);
    EXPECT_EQ(page->edtSumTax->text(), u"19.00"_s);
    EXPECT_EQ(page->edtSumNotTaxable->text(), u"20.00"_s);
    EXPECT_EQ(page->edtTotal->text(), u"139.00"_s);
    EXPECT_EQ(page->GridCharges->rowCount(), 2);
    EXPECT_EQ(page->GridCharges->item(0, TFormAdditionalCharges::ColumnTax)->text(), u"19"_s);
}

TEST_F(AdditionalCharges, SetFactor_RoundTripsTheAmounts)
{
    SetCharges({ { 10, 0 } });
    page->SetFactor(1.5_dec);
    EXPECT_DOUBLE_EQ((page->Charges().GetItem(0)->Amount).ToDouble(), 15);
    EXPECT_EQ(page->GridCharges->item(0, TFormAdditionalCharges::ColumnAmount)->text(), u"15.00"_s);
    // A factor applies to the original amount and not to the one shown: 10 becomes 15 with 1.5,
    // and factor 1 gives 10 again instead of leaving 15.
    page->SetFactor(1);
    EXPECT_DOUBLE_EQ((page->Charges().GetItem(0)->Amount).ToDouble(), 10);
}

TEST_F(AdditionalCharges, Default_AddsEachDefaultChargeOnceInThePagesCurrency)
{
    TAdditionalCharges defaults;
    defaults.AddCharge(u"Fracht"_s, 10, 19);
    defaults.AddCharge(u"Verpackung"_s, 5, 0);
    defaults.WriteToConfig(quotation, u"QUOTATION\\AdditionalCharges"_s);
    // Set before the defaults are added: the stored 10 must arrive as 20 in the page's currency,
    // while the tax of 19 percent is not scaled.
    page->SetFactor(2);
    QTest::mouseClick(page->btnDefault, Qt::LeftButton);
    // The second click adds nothing, because a default whose description is already in the list is
    // passed over.
    QTest::mouseClick(page->btnDefault, Qt::LeftButton);
    ASSERT_EQ(page->Charges().Count(), 2);
    EXPECT_DOUBLE_EQ((page->Charges().GetItem(0)->Amount).ToDouble(), 20);
    EXPECT_DOUBLE_EQ((page->Charges().GetItem(0)->Tax).ToDouble(), 19);

    // a default whose description the user changed comes again
    page->AcceptDescription(0, u"Fracht Express"_s);
    page->AddDefaultCharges();
    ASSERT_EQ(page->Charges().Count(), 3);
    EXPECT_EQ(page->Charges().GetItem(2)->Description, u"Fracht"_s);
}

TEST_F(AdditionalCharges, NewEditDelete_InTheGrid)
{
    // The window has to be shown, since the steps below look for editors by their visibility.
    page->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(page.get()));
    EXPECT_FALSE(page->btnDelete->isEnabled());
    QTest::mouseClick(page->btnNew, Qt::LeftButton);
    ASSERT_EQ(page->Charges().Count(), 1);
    EXPECT_EQ(page->Charges().GetItem(0)->Description, u"Neu"_s);
    EXPECT_EQ(page->GridCharges->item(0, TFormAdditionalCharges::ColumnAmount)->text(), u"0.00"_s);
    EXPECT_EQ(page->GridCharges->item(0, TFormAdditionalCharges::ColumnTax)->text(), u"0"_s);
    EXPECT_TRUE(page->btnDelete->isEnabled());
    // its description is open for typing
    auto *description = page->GridCharges->findChild<QLineEdit *>();
    ASSERT_NE(description, nullptr);
    ASSERT_TRUE(description->isVisible());
    description->setText(u"Fracht"_s);
    // Return commits the editor, and the events it queues are handled before the charge is read.
    QTest::keyClick(description, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(page->Charges().GetItem(0)->Description, u"Fracht"_s);

    // the amount typed in place, exactly as typed; a tax above 100 is
    // refused with a message naming the column and the tax stays
    QStringList started;
    // Opens a cell's editor, notes the text it starts with, then types and commits the new one.
    // The assertion inside ends only this lambda, not the test.
    const auto edit = [&](int column, const QString &text) {
        page->GridCharges->editItem(page->GridCharges->item(0, column));
        TZubMoneyEdit *editor = nullptr;
        // the editor of the cell before waits for its deletion, hidden
        for (auto *candidate : page->GridCharges->findChildren<TZubMoneyEdit *>(u"FloatEditor"_s))
            if (candidate->isVisible())
                editor = candidate;
        ASSERT_NE(editor, nullptr);
        started.append(editor->text());
        editor->setText(text);
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();
    };
    // The comma is read as a decimal separator: the next edit starts with 42.125, so the value was
    // neither 42125 nor cut to two decimals.
    edit(TFormAdditionalCharges::ColumnAmount, u"42,125"_s);
    // the editor starts with the amount's own decimals, at least two
    edit(TFormAdditionalCharges::ColumnAmount, u"42.125"_s);
    EXPECT_EQ(started, QStringList({ u"0.00"_s, u"42.125"_s }));
    EXPECT_EQ(page->Charges().GetItem(0)->Amount, 42.125_dec);
    edit(TFormAdditionalCharges::ColumnTax, u"19"_s);
    // Cleared so that the count of 1 below stands for the refused tax alone.
    sink.Texts.clear();
    edit(TFormAdditionalCharges::ColumnTax, u"250"_s);
    EXPECT_EQ(page->Charges().GetItem(0)->Tax, 19);
    ASSERT_EQ(sink.Texts.size(), 1);
    EXPECT_TRUE(sink.Texts.at(0).contains(u"250"_s)) << sink.Texts.at(0).toStdString();
    EXPECT_TRUE(sink.Texts.at(0).contains(u"Steuer (%)"_s)) << sink.Texts.at(0).toStdString();
    // 42.125 * 1.19 = 50.12875
    EXPECT_EQ(page->edtTotal->text(), u"50.13"_s);

    // Deleting works on the selected row, so it is selected explicitly; the total then returns to
    // 0.00.
    page->GridCharges->selectRow(0);
    QTest::mouseClick(page->btnDelete, Qt::LeftButton);
    EXPECT_EQ(page->Charges().Count(), 0);
    EXPECT_EQ(page->edtTotal->text(), u"0.00"_s);
}

TEST_F(AdditionalCharges, LoadAndSave_TheDefaultChargesOfTheQuotationConfiguration)
{
    SetCharges({ { 7.5, 7 } });
    // The second page gets no charges directly, so what it holds after LoadData comes from the
    // quotation configuration that SaveData wrote to.
    page->SaveData();
    TFormAdditionalCharges other;
    other.SetConfig(&catalogue);
    other.SetSecondConfig(&quotation);
    other.LoadData();
    ASSERT_EQ(other.Charges().Count(), 1);
    EXPECT_DOUBLE_EQ((other.Charges().GetItem(0)->Amount).ToDouble(), 7.5);
    EXPECT_DOUBLE_EQ((other.Charges().GetItem(0)->Tax).ToDouble(), 7);
}

TEST_F(AdditionalCharges, Captions_CarryTheCurrencyInGerman_TheBaseCurrencyInTheSettings)
{
    // prices shown without their currency: the captions carry it
    catalogue.WriteBool(u"VIEWER\\Preis\\aktiv"_s, true);
    catalogue.WriteBool(u"VIEWER\\Preis\\PreisMitWKZ"_s, false);
    quotation.WriteString(u"QUOTATION\\CurrencyConfig\\SelectedCurrency\\Wkz"_s, u"EUR"_s);
    // the settings window's page has no currency of its own
    page->LoadData();
    const auto header = [this] {
        return page->GridCharges->horizontalHeaderItem(TFormAdditionalCharges::ColumnAmount)
            ->text();
    };
    EXPECT_EQ(header(), u"Betrag (EUR)"_s);
    EXPECT_EQ(page->lblSumTaxable->text(), u"Zusatzkosten (steuerpflichtig) (EUR):"_s);
    EXPECT_EQ(page->lblSumTax->text(), u"Steuer (EUR):"_s);
    EXPECT_EQ(page->lblSumNotTaxable->text(), u"Zusatzkosten (nicht steuerpflichtig) (EUR):"_s);

    // a quote's page shows the quote's currency
    page->SetCurrency(u"USD"_s);
    // The page's own currency takes precedence over the configured EUR.
    EXPECT_EQ(header(), u"Betrag (USD)"_s);
    EXPECT_EQ(page->lblTotal->text(), u"Summe (USD):"_s);

    // without any currency no empty brackets
    quotation.WriteString(u"QUOTATION\\CurrencyConfig\\SelectedCurrency\\Wkz"_s, QString());
    // Both sources are now empty; with EUR still configured, the captions could fall back to it.
    page->SetCurrency(QString());
    EXPECT_EQ(header(), u"Betrag"_s);
}

} // namespace
