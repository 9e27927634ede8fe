// The quote and order wizards offscreen on a copy of the demo catalogue in
// H2 with a real quotation database beside it: a new quote's items and
// dealer, the validity, the currency change of a user price, a finalised
// quote, saving and reloading; the order wizard's pages, quantities and
// supplier.

#include "quotation/widgets/zub_additional_charges_form.h"
#include "quotation/widgets/zub_address_select.h"
#include "quotation/widgets/zub_edit_order_item_quantity.h"
#include "quotation/widgets/zub_order_wizard.h"
#include "quotation/widgets/zub_quote_wizard.h"

#include "quotation/zub_discounts.h"

#include "foundation/text/zub_date_texts.h"
#include "orders/zub_order_address.h"
#include "orders/zub_order_records.h"
#include "ui/widgets/zub_button_panel.h"
#include "ui/widgets/zub_string_grid.h"

#include "zub_quotation_demo_h2.h"
#include "zub_quotation_h2_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTest>

using namespace Qt::StringLiterals;

namespace
{

// The tests share one stored quote with two items. The wizards load the object held here, while
// Stored() reads the database, so a test can tell what was merely edited from what was saved.
class Wizards : public quotationtest::TQuotationH2Test
{
protected:
    void SetUp() override
    {
        quotationtest::TQuotationH2Test::SetUp();
        // A failed ASSERT in the base class only returns from that function. Without this check
        // the lines below would go on with a database that was never opened.
        if (HasFatalFailure())
            return;
        SetMessageSink(&sink);
        InsertQuote(quote);
        // The first item gets a quantity of 2 and the second 1. Both start outside the quote, so
        // that a wizard which marks them has something to change.
        AddEntryItem(quote, 0, 2).SetInQuote(false);
        AddEntryItem(quote, 1, 1).SetInQuote(false);
        // The items were added after the quote had been inserted, so a second write is needed to
        // bring them into the database.
        quote.Update(quotationDbs, nullptr);
    }
    void TearDown() override
    {
        // The sink is a member of this fixture and dies with it, so the registration is taken back
        // first, before the base class closes its databases.
        SetMessageSink(nullptr);
        quotationtest::TQuotationH2Test::TearDown();
    }

    // Stores a user of the given type and returns its new id, which the tests compare with the
    // wizard's selection and pass to AddAddress as the owner. InitNew has to come first, since the
    // fields are set on the record it prepares.
    QString AddUser(int type, const QString &name)
    {
        TOrderUser user;
        user.InitNew(quotationDbs);
        const QString id = CreateGuidId();
        user.SetId(id);
        user.SetType(type);
        user.SetName(name);
        user.Insert(quotationDbs, nullptr);
        return id;
    }
    QString AddAddress(const QString &userId, const QString &name)
    {
        TAddress address;
        address.InitNew(quotationDbs);
        const QString id = CreateGuidId();
        address.SetId(id);
        address.SetUserId(userId);
        address.SetName(name);
        address.SetCity(u"Köln"_s);
        address.Insert(quotationDbs, nullptr);
        return id;
    }

    std::unique_ptr<TFormQuote> OpenQuote()
    {
        auto wizard = std::make_unique<TFormQuote>();
        AttachQuotation(*wizard);
        // The databases are attached before the order is loaded. LoadOrder takes the fixture's
        // object, so changes a test has made to it without saving reach the wizard too.
        wizard->LoadOrder(quote);
        return wizard;
    }
    // A fresh object is read on every call, so assertions on it see neither the wizard's working
    // copy nor the fixture's quote.
    std::unique_ptr<TOrder> Stored()
    {
        auto stored = std::make_unique<TOrder>();
        stored->LoadById(quotationDbs, quote.Id());
        return stored;
    }

    quotationtest::TSilentSink sink;
    TOrder quote;
};

// The dealers are inserted in the order Zeta, Alpha and the preselected one is Alpha, so "first"
// means first by name and not first stored. The dealer's address is preselected along with it.
TEST_F(Wizards, NewQuote_MarksAllItemsAndPreselectsTheFirstDealer)
{
    const QString second = AddUser(UserTypeDealer, u"Zeta"_s);
    AddAddress(second, u"Lager Zeta"_s);
    const QString first = AddUser(UserTypeDealer, u"Alpha"_s);
    const QString firstAddress = AddAddress(first, u"Lager Alpha"_s);
    auto wizard = OpenQuote();
    for (int i = 0; i < wizard->WorkingCopy().Items.Count(); ++i)
        EXPECT_TRUE(wizard->WorkingCopy().Items.GetItem(i)->IsInQuote());
    EXPECT_EQ(wizard->DealerSelect->SelectedUserId(), first);
    EXPECT_EQ(wizard->DealerSelect->SelectedAddressId(), firstAddress);
    EXPECT_EQ(wizard->ButtonPanel->GetButton(btStarten)->text(), u"Speichern"_s);
    EXPECT_EQ(wizard->CurrentPage(), TFormQuote::PageGeneral);
    EXPECT_FALSE(wizard->ButtonPanel->GetButton(btZurueck)->isEnabled());

    // an empty validity is saved as today plus 14 days
    QTest::mouseClick(wizard->ButtonPanel->GetButton(btStarten), Qt::LeftButton);
    const std::unique_ptr<TOrder> storedOrder = Stored();
    const TOrder &stored = *storedOrder;
    const QString validity = stored.GetDetail(u"Validity"_s);
    // The basic ISO form is 8 digits for the date, a T and 6 digits for the time, 15 characters in
    // all.
    EXPECT_EQ(validity.size(), 15);
    // A valid date with a null QTime stands for midnight, so the expected text ends in T000000 and
    // does not depend on the time of day at which the test runs.
    EXPECT_EQ(validity, DateTimeToIsoBasic(QDateTime(QDate::currentDate().addDays(14), QTime())));
    EXPECT_EQ(stored.DealerId(), first);
    EXPECT_EQ(stored.SenderAddress.Kind, 1);
    EXPECT_TRUE(stored.Items.GetItem(0)->IsInQuote());
}

// The quantities grid: every column at least as wide as its title, also in a
// narrow window (the grid scrolls sideways then), and the widest column
// takes the room left over in a wide one.
TEST_F(Wizards, QuoteQuantities_ColumnsKeepTheirTitlesAndFillTheGrid)
{
    auto wizard = OpenQuote();
    wizard->ShowPage(TFormQuote::PageQuantities);
    TQKStringGrid *grid = wizard->ItemGrid->Grid;
    QHeaderView *header = grid->header();
    // The wide pass comes first, so the narrow one also checks that columns which have been
    // stretched do not shrink below their titles.
    for (const int width : { 1400, 420 }) {
        SCOPED_TRACE(width);
        wizard->resize(width, 600);
        wizard->show();
        // The new size reaches the header through posted events. Measuring before they are handled
        // would read the sections of the previous width.
        QCoreApplication::processEvents();
        int total = 0;
        for (int i = 0; i < header->count(); ++i) {
            // A hidden section has size 0 and could not pass the comparison with its title.
            if (header->isSectionHidden(i))
                continue;
            total += header->sectionSize(i);
            const QString text = grid->model()->headerData(i, Qt::Horizontal).toString();
            EXPECT_GE(header->sectionSize(i), header->fontMetrics().horizontalAdvance(text))
                << text.toStdString();
        }
        // Only the wide window has room left over. In the narrow one the titles alone may need
        // more than the viewport, so the sum says nothing there; the 3 pixels allow for frame and
        // rounding.
        if (width > 1000) {
            EXPECT_GE(total, grid->viewport()->width() - 3);
        }
    }
}

TEST_F(Wizards, CurrencyChange_ScalesAUserPrice)
{
    TBasketItem &item = *quote.Items.GetItem(0);
    // The price is marked as the user's own. These changes stay in memory, which is enough because
    // the wizard loads this very object.
    item.QuoteCalc.SetUserPrice(true);
    item.QuoteCalc.SetPackagePrice(100);
    // The factor before the change has to be known for the expected price: going from 1 to 1.1
    // turns 100 into 110.
    quote.SetFactor(1);
    auto wizard = OpenQuote();
    ASSERT_EQ(wizard->cbxQuoteCurrency->count(), 2);
    EXPECT_EQ(wizard->cbxQuoteCurrency->currentText(), u"EUR/DE"_s);
    EXPECT_EQ(wizard->ItemGrid->WorkingCopy().Items.GetItem(0)->QuoteCalc.PackagePrice(), 100);
    // Selecting the entry by code emits the same change signal as a choice by the user, and the
    // wizard answers it by updating its working copy, the item grid and the charges together.
    wizard->cbxQuoteCurrency->setCurrentIndex(1);
    EXPECT_EQ(wizard->WorkingCopy().UseWkz(), u"USD"_s);
    EXPECT_EQ(wizard->WorkingCopy().Factor(), TZubDecimal::Parse(u"1.1"));
    EXPECT_EQ(wizard->ItemGrid->WorkingCopy().Items.GetItem(0)->QuoteCalc.PackagePrice(), 110);
    EXPECT_EQ(wizard->Charges->Factor(), TZubDecimal::Parse(u"1.1"));
    EXPECT_EQ(wizard->Charges->Currency(), u"USD"_s);
}

TEST_F(Wizards, FinalisedQuote_IsReadOnlyAndOkWritesNothing)
{
    quote.SetComment(u"as printed"_s);
    // The finish time is what makes the quote final. It is stored together with the comment, so
    // the end of the test can compare with a known text.
    quote.SetQuoteFinishTime(QDateTime::currentDateTime());
    quote.Update(quotationDbs, nullptr);
    auto wizard = OpenQuote();
    EXPECT_EQ(wizard->CurrentPage(), TFormQuote::PageQuantities);
    for (int page = 0; page < wizard->Pages->count(); ++page)
        EXPECT_EQ(wizard->Pages->widget(page)->isEnabled(), page == TFormQuote::PageQuantities)
            << page;
    EXPECT_FALSE(wizard->ItemGrid->GridEditing());
    QPushButton *ok = wizard->ButtonPanel->GetButton(btStarten);
    EXPECT_EQ(ok->text(), u"Ok"_s);
    // Setting the text by code works on a disabled field as well. The edit therefore really is in
    // the widget when Ok is clicked, and only the wizard's refusal to save keeps it out of the
    // database.
    wizard->edtComment->setPlainText(u"changed"_s);
    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_EQ(wizard->result(), QDialog::Accepted);
    EXPECT_EQ(Stored()->Comment(), u"as printed"_s);
}

TEST_F(Wizards, SavedQuote_ReloadsWithItemsPricesAndCharges)
{
    auto wizard = OpenQuote();
    TAdditionalCharges charges;
    charges.AddCharge(u"Fracht"_s, 100, 19);
    charges.AddCharge(u"Verpackung"_s, 20, 0);
    wizard->Charges->AssignCharges(charges);
    wizard->ShowPage(TFormQuote::PageTerms);
    // the delivery term is stored by its key, the transport type as its text
    wizard->cbxDelivery->setCurrentIndex(2);
    wizard->cbxTransportType->setEditText(u"Kurier"_s);
    // Start saves from whatever page is showing. The terms page was opened before, so its number
    // is what the quote remembers.
    wizard->StartClick();
    const std::unique_ptr<TOrder> storedOrder = Stored();
    const TOrder &stored = *storedOrder;
    ASSERT_EQ(stored.Items.Count(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_NEAR((stored.Items.GetItem(i)->QuoteCalc.ItemPrice()).ToDouble(), listPrices[size_t(i)], 1e-9);
        EXPECT_EQ(stored.Items.GetItem(i)->QuoteCalc.Quantity(),
            wizard->WorkingCopy().Items.GetItem(i)->QuoteCalc.Quantity());
    }
    ASSERT_EQ(stored.Charges.Count(), 2);
    // 100 at 19 percent is 119 gross, and 20 without tax stays 20, which gives 139.
    EXPECT_DOUBLE_EQ((stored.Charges.SumGross()).ToDouble(), 139);
    EXPECT_EQ(stored.SavePage(), TFormQuote::PageTerms);
    // Entry 2 of the delivery box has the key FAS. The key is stored and not the position or the
    // caption.
    EXPECT_EQ(stored.GetDetail(u"DeliveryTerm"_s), u"FAS"_s);
    EXPECT_EQ(stored.GetDetail(u"TransportType"_s), u"Kurier"_s);

    // a second opening starts at the saved page with the same prices
    quote.LoadById(quotationDbs, quote.Id());
    // The quote was read again from the database just before, so this wizard works on what was
    // saved and not on the object the first one was given.
    auto again = OpenQuote();
    EXPECT_EQ(again->CurrentPage(), TFormQuote::PageTerms);
    EXPECT_EQ(again->Charges->Charges().Count(), 2);
    EXPECT_EQ(again->cbxDelivery->currentIndex(), 2);
    EXPECT_EQ(again->cbxTransportType->currentText(), u"Kurier"_s);
    // The first item has a quantity of 2, so its total is twice the list price. The tolerance
    // absorbs the conversion from decimal to double.
    EXPECT_NEAR((again->ItemGrid->WorkingCopy().Items.GetItem(0)->QuoteCalc.TotalPrice()).ToDouble(),
        2 * listPrices[0], 1e-9);
}

TEST_F(Wizards, MissingBaseCurrency_IsReported)
{
    // Only the base currency is emptied. The check must then return false and name the problem in
    // a single message.
    quotation.WriteString(u"QUOTATION\\CurrencyConfig\\SelectedCurrency\\Wkz"_s, QString());
    TFormQuote wizard;
    AttachQuotation(wizard);
    EXPECT_FALSE(wizard.CheckBaseSettings());
    ASSERT_EQ(sink.Texts.size(), 1);
    EXPECT_TRUE(sink.Texts.at(0).contains(u"Grundeinstellungen"_s));
}

TEST_F(Wizards, DeliveryCustomer_TakesItsDiscountGroupWhenListed)
{
    TRabattsatzRecs discounts;
    discounts.SetValue(u"D"_s, u"G1"_s, -10, 0);
    discounts.Save(quotation, u"QUOTATION\\Quote\\Discount\\Discounts"_s);
    const QString listed = AddUser(UserTypeCustomer, u"Kunde G1"_s);
    TOrderUser user;
    user.LoadById(quotationDbs, listed);
    // The customer's group name is the link to the discount table: it must match the group saved
    // above for the wizard to pick it.
    user.SetFieldValue(u"USERTAB"_s, u"U_DISGROUP"_s, u"G1"_s);
    user.Update(quotationDbs, nullptr);
    const QString unlisted = AddUser(UserTypeCustomer, u"Kunde X"_s);
    auto wizard = OpenQuote();
    // One group is configured but the box has two entries; for a customer without a listed group
    // it shows an empty text.
    ASSERT_EQ(wizard->cbxRabattGroup->count(), 2);
    // The customer without a group is chosen first, so the G1 that appears afterwards can only
    // come from the second selection.
    wizard->DeliveryAddress->Chooser()->SelectUser(unlisted);
    EXPECT_EQ(wizard->cbxRabattGroup->currentText(), QString());
    wizard->DeliveryAddress->Chooser()->SelectUser(listed);
    EXPECT_EQ(wizard->cbxRabattGroup->currentText(), u"G1"_s);
    EXPECT_EQ(wizard->WorkingCopy().GetDetail(u"DiscountGroup"_s), u"G1"_s);
    // The billing address follows the customer chosen for delivery, although nothing was selected
    // there.
    EXPECT_EQ(wizard->BillingAddress->SelectedUserId(), listed);
}

// --- the order wizard ------------------------------------------------------------------------

TEST_F(Wizards, OrderWizard_SkipsTheDeliveryPageWithoutDirectShipment)
{
    TFormOrder wizard;
    AttachQuotation(wizard);
    wizard.LoadOrder(quote);
    ASSERT_EQ(wizard.CurrentPage(), TFormOrder::PageGeneral);
    // Without direct shipment Next goes from the general page straight to the supplier, and Back
    // has to skip the delivery page in the same way.
    QTest::mouseClick(wizard.ButtonPanel->GetButton(btWeiter), Qt::LeftButton);
    EXPECT_EQ(wizard.CurrentPage(), TFormOrder::PageSupplier);
    QTest::mouseClick(wizard.ButtonPanel->GetButton(btZurueck), Qt::LeftButton);
    EXPECT_EQ(wizard.CurrentPage(), TFormOrder::PageGeneral);

    wizard.cbxDirectShipment->setChecked(true);
    wizard.NextClick();
    EXPECT_EQ(wizard.CurrentPage(), TFormOrder::PageDelivery);
    // From the delivery page it takes two steps, over the supplier page to the quantities. That is
    // the last page, so Next is disabled there.
    wizard.NextClick();
    wizard.NextClick();
    EXPECT_EQ(wizard.CurrentPage(), TFormOrder::PageQuantities);
    EXPECT_FALSE(wizard.ButtonPanel->GetButton(btWeiter)->isEnabled());
    EXPECT_EQ(wizard.Titel->text(), u"Bestellmengen"_s);
}

TEST_F(Wizards, OrderWizard_QuoteQuantitiesAndTheOnlySupplier)
{
    const QString supplier = AddUser(UserTypeSupplier, u"Lieferant"_s);
    const QString address = AddAddress(supplier, u"Werk"_s);
    // The order quantities are emptied first. Only an item without one takes over the quantity of
    // the quote, as the second opening further down shows.
    for (int i = 0; i < quote.Items.Count(); ++i)
        quote.Items.GetItem(i)->SetFieldValue(u"ORDERITEM.OI_OQUANT"_s, false, QString());
    quote.Items.GetItem(0)->QuoteCalc.SetQuantity(5);
    quote.Items.GetItem(0)->QuoteCalc.SetUserQuantity(5);
    TFormOrder wizard;
    AttachQuotation(wizard);
    wizard.LoadOrder(quote);
    const TBasketItem &item = *wizard.ItemGrid->WorkingCopy().Items.GetItem(0);
    EXPECT_EQ(item.OrderCalc.Quantity(), 5);
    EXPECT_TRUE(item.IsInOrder());
    EXPECT_NEAR((item.OrderCalc.TotalPrice()).ToDouble(), 5 * listPrices[0], 1e-9);
    EXPECT_EQ(wizard.SupplierAddress->SelectedUserId(), supplier);
    EXPECT_EQ(wizard.SupplierAddress->SelectedAddressId(), address);
    // The dialog itself has not been shown, so isVisible() would be false for every field.
    // isVisibleTo() tells whether this one was hidden on purpose.
    EXPECT_FALSE(wizard.edtCreateDateTime->isVisibleTo(&wizard));

    wizard.edtOrderNumber->setText(u"B-17"_s);
    wizard.StartClick();
    const std::unique_ptr<TOrder> storedOrder = Stored();
    const TOrder &stored = *storedOrder;
    EXPECT_EQ(stored.GetDetail(u"OrderNumber"_s), u"B-17"_s);
    EXPECT_EQ(stored.SupplierId(), supplier);
    EXPECT_EQ(stored.ReceiverAddress.Kind, 0);
    EXPECT_EQ(stored.Items.GetItem(0)->OrderCalc.Quantity(), 5);

    // a second opening keeps the order quantities typed before
    quote.LoadById(quotationDbs, quote.Id());
    // The order quantity now differs from the 5 that was saved. If the wizard copied the quote's
    // quantity on every opening, the 7 would be lost.
    quote.Items.GetItem(0)->OrderCalc.SetUserQuantity(7);
    quote.Items.GetItem(0)->OrderCalc.SetQuantity(7);
    TFormOrder again;
    AttachQuotation(again);
    again.LoadOrder(quote);
    EXPECT_EQ(again.ItemGrid->WorkingCopy().Items.GetItem(0)->OrderCalc.Quantity(), 7);
}

// Without exactly one supplier in the quotation database the supplier page
// shows the catalogue's default supplier address.
TEST_F(Wizards, OrderWizard_NoneOrSeveralSuppliers_ShowsTheCatalogueDefault)
{
    TZubBestAdress fallback;
    fallback.SetField(AdrName, u"Werk Nord"_s);
    fallback.SetField(AdrCity, u"Hamm"_s);
    fallback.SaveNumbered(config, DefaultAddressPrefix(0));
    // The order of the two cases matters. The suppliers of a pass stay in the database, so the
    // case with none has to run before the one that adds two.
    for (const int suppliers : { 0, 2 }) {
        for (int i = 0; i < suppliers; ++i)
            AddAddress(AddUser(UserTypeSupplier, u"Lieferant "_s + QString::number(i)), u"Lager"_s);
        TFormOrder wizard;
        AttachQuotation(wizard);
        wizard.LoadOrder(quote);
        EXPECT_TRUE(wizard.SupplierAddress->SelectedUserId().isEmpty()) << suppliers;
        TFormUserAddress *shown = wizard.SupplierAddress->View();
        EXPECT_EQ(shown->edtCompany->text(), u"Werk Nord"_s) << suppliers;
        EXPECT_EQ(shown->edtCity->text(), u"Hamm"_s) << suppliers;
    }
}

} // namespace
