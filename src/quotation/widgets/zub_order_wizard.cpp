/*
 * Moves an order through four wizard pages and back into the quotation database. LoadOrder copies
 * the order into m_order, completes an open one with default currencies, quantities and prices,
 * and then lets FillControls and FillSupplier put it on the pages. Edits stay in the widgets and
 * embedded address and item forms until StartClick calls GatherControls, which carries them back
 * into m_order just before the save. Once the order is finalised, the loading code shows its
 * stored addresses instead of selecting by id, and StartClick writes nothing.
 */
#include "quotation/widgets/zub_order_wizard.h"

#include "quotation/widgets/zub_address_select.h"
#include "quotation/widgets/zub_edit_order_item_quantity.h"
#include "quotation/zub_order_prices.h"

#include "config/zub_config.h"
#include "foundation/system/zub_general.h"
#include "orders/zub_order_address.h"
#include "orders/zub_order_records.h"
#include "ui/widgets/zub_button_panel.h"
#include "ui/zub_translate.h"
#include "ui/widgets/zub_translated.h"

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace
{

const QString Order = OrderSection.toString();
// Address kinds stamped on the order's addresses in GatherControls. ReceiverKind also picks the
// configured address book and numbered address that FillSupplier reads.
constexpr int ReceiverKind = 0;
constexpr int DeliveryKind = 3;
constexpr int BillingKind = 2;

} // namespace

// Builds the pages and the forms embedded in them, without any order data. The AddPage calls
// follow the order of TPage, whose values StepFrom and ShowPage use as page indexes, so a new page
// has to be added at the same position in both.
TFormOrder::TFormOrder(QWidget *owner)
    : TOrderWizardForm(owner, u"FormOrder"_s, u"pgcOrder"_s)
{
    SetCaptionTranslated(this, u"!!Bestellung erstellen"_s);

    QWidget *general = AddPage(u"tshGeneral"_s, u"!!Allgemeine Einstellungen"_s);
    auto *generalLayout = new QVBoxLayout(general);
    auto *form = new QFormLayout;
    edtDispID = AddFormRow<QLineEdit>(*form, general, u"edtDispID"_s, u"!!ID:"_s);
    edtCreateUser = AddFormRow<QLineEdit>(*form, general, u"edtCreateUser"_s, u"!!erzeugt von:"_s);
    edtOrderNumber
        = AddFormRow<QLineEdit>(*form, general, u"edtOrderNumber"_s, u"!!Bestellnummer:"_s);
    LblCreateDateTime = Translated(new QLabel(general), u"!!Erstellungsdatum:"_s);
    LblCreateDateTime->setObjectName(u"LblCreateDateTime"_s);
    edtCreateDateTime = new QDateTimeEdit(general);
    edtCreateDateTime->setObjectName(u"edtCreateDateTime"_s);
    edtCreateDateTime->setReadOnly(true);
    form->addRow(LblCreateDateTime, edtCreateDateTime);
    edtComment = AddFormRow<QPlainTextEdit>(*form, general, u"edtComment"_s, u"!!Bemerkung:"_s);
    generalLayout->addLayout(form, 1);
    auto *dealerBox = Translated(new QGroupBox(general), u"!!Händlerdaten"_s);
    auto *dealerLayout = new QVBoxLayout(dealerBox);
    PanelDealer = new QWidget(dealerBox);
    PanelDealer->setObjectName(u"PanelDealer"_s);
    dealerLayout->addWidget(PanelDealer);
    generalLayout->addWidget(dealerBox);
    cbxDirectShipment = Translated(new QCheckBox(general), u"!!Direkter Versand"_s);
    cbxDirectShipment->setObjectName(u"cbxDirectShipment"_s);
    generalLayout->addWidget(cbxDirectShipment);

    QWidget *delivery = AddPage(u"tshDelivery"_s, u"!!Lieferadresse"_s);
    auto *deliveryLayout = new QVBoxLayout(delivery);
    QWidget *supplier = AddPage(u"tshSupplier"_s, u"!!Lieferant"_s);
    auto *supplierLayout = new QVBoxLayout(supplier);
    QWidget *quantities = AddPage(u"tshQuantities"_s, u"!!Bestellmengen"_s);
    auto *quantitiesLayout = new QVBoxLayout(quantities);

    DealerSelect = new TFormAddressSelect(this);
    DealerSelect->EmbedInto(PanelDealer);
    auto *deliveryHost = new QWidget(delivery);
    deliveryLayout->addWidget(deliveryHost, 1);
    DeliveryAddress = new TFormSelectAddress(this);
    DeliveryAddress->EmbedInto(deliveryHost);
    auto *supplierHost = new QWidget(supplier);
    supplierLayout->addWidget(supplierHost, 1);
    SupplierAddress = new TFormSelectAddress(this);
    SupplierAddress->EmbedInto(supplierHost);
    ItemGrid = new TFormEditOrderItemQuantity(this);
    quantitiesLayout->addWidget(ItemGrid);

    // StepFrom reads this box, so toggling it changes which page comes next and the buttons have
    // to follow.
    connect(cbxDirectShipment, &QCheckBox::toggled, this, [this] { UpdateButtons(); });
}

TFormOrder::~TFormOrder() = default;

// --- loading ---------------------------------------------------------------------------------

void TFormOrder::LoadOrder(const TOrder &order)
{
    // Comes first because IsFinalised reads m_order, not the order passed in.
    m_order.CopyFrom(QuotationDbs(), order);
    if (!IsFinalised()) {
        // An order that already has its base currency keeps its currencies.
        if (m_order.BaseWkz().isEmpty())
            InitOrderCurrencies(m_order);
        for (int i = 0; i < m_order.Items.Count(); ++i) {
            TBasketItem &item = *m_order.Items.GetItem(i);
            // An empty order quantity starts from the quote's, together with its unit: quote 5 and
            // order empty gives 5, while an order quantity of 3 stays 3. A stored 0 is not empty
            // and stays too.
            if (item.GetFieldValue(u"ORDERITEM.OI_OQUANT"_s, false).isEmpty()) {
                item.SetFieldValue(u"ORDERITEM.OI_OQUANT"_s, false,
                    item.GetFieldValue(u"ORDERITEM.OI_QQUANT"_s, false));
                item.SetFieldValue(u"ORDERITEM.OI_OQUANTU"_s, false,
                    item.GetFieldValue(u"ORDERITEM.OI_QQUANTU"_s, false));
            }
        }
        // Runs after the currencies and quantities are filled in, so that the prices are worked
        // out on the completed items.
        CalcItemPrices(Order, m_order, m_order.Factor());
    }
    // Modes, user types and grid keys are set before FillControls, which then selects users and
    // addresses and loads the grid under these settings.
    DealerSelect->SetMode(TFormAddressSelect::ModeNoNew);
    DealerSelect->SetUserType(UserTypeDealer);
    DeliveryAddress->SetMode(TFormAddressSelect::ModeAll);
    DeliveryAddress->SetUserType(UserTypeCustomer);
    SupplierAddress->SetMode(TFormAddressSelect::ModeAll);
    SupplierAddress->SetUserType(UserTypeSupplier);
    ItemGrid->SetSection(TFormEditOrderItemQuantity::OrderSectionIndex);
    ItemGrid->SetShowTax(false);
    ItemGrid->SetFieldKeys(Order + u"\\BasketItemFieldsEx"_s, Order + u"\\BasketItemFields"_s);
    FillControls();
    if (IsFinalised()) {
        ShowReadOnly(PageQuantities, u"!!OK"_s);
        ItemGrid->SetGridEditing(false);
    } else {
        ButtonPanel->GetButton(btStarten)->setText(TranslateW(u"!!Speichern"_s));
        ButtonPanel->GetButton(btStarten)->setEnabled(true);
    }
    ShowPage(PageGeneral);
}

// Besides filling the widgets, this marks all items of an open order as in the order. That has to
// happen before ItemGrid loads m_order at the end.
void TFormOrder::FillControls()
{
    edtDispID->setText(m_order.DispId());
    const bool finalised = IsFinalised();
    LblCreateDateTime->setVisible(finalised);
    edtCreateDateTime->setVisible(finalised);
    if (finalised)
        edtCreateDateTime->setDateTime(m_order.OrderFinishTime());
    else
        m_order.Items.SetAllInOrder(true);
    // The current user's name is a fallback for display here, but GatherControls reads the field
    // back, so saving stores it in the order.
    const QString user = m_order.OrderFinishUser();
    edtCreateUser->setText(user.isEmpty() ? GetCurrentUserName(false) : user);
    edtComment->setPlainText(m_order.Comment());
    edtOrderNumber->setText(m_order.GetDetail(u"OrderNumber"_s));

    DealerSelect->SelectUser(m_order.DealerId());
    DealerSelect->SelectAddress(m_order.DealerAddressId());
    // The first dealer, and below the first address, is preselected when the order has no id
    // stored. The test looks at the stored id, so a stored dealer is not replaced by the first in
    // the list.
    if (!finalised && m_order.DealerId().isEmpty() && DealerSelect->UserCount() > 0)
        DealerSelect->SelectUser(DealerSelect->UserIdAt(0));
    if (!finalised && m_order.DealerAddressId().isEmpty() && DealerSelect->AddressCount() > 0)
        DealerSelect->SelectAddress(DealerSelect->AddressIdAt(0));

    cbxDirectShipment->setChecked(m_order.Direct());
    if (finalised) {
        DeliveryAddress->ShowAddress(m_order.DeliveryAddress);
    } else {
        DeliveryAddress->SelectUser(m_order.UserId());
        DeliveryAddress->SelectAddress(m_order.DeliveryId());
        // The customer is locked once the quote is finished, except when it names no customer, so
        // that one can still be chosen.
        DeliveryAddress->SetCustomerLocked(
            m_order.IsQuoteFinished() && !m_order.UserId().isEmpty());
    }
    FillSupplier();
    ItemGrid->LoadOrder(m_order);
}

// Chooses the supplier source in this order: the stored address of a finalised order, the
// selection by id alone with EmpfAdmin, the configured address book with EmpfMultiAdress, and
// otherwise the chooser with a configured single address as last resort. EmpfAdmin wins when both
// settings are on.
void TFormOrder::FillSupplier()
{
    if (IsFinalised()) {
        SupplierAddress->ShowAddress(m_order.ReceiverAddress);
        return;
    }
    SupplierAddress->SelectUser(m_order.SupplierId());
    SupplierAddress->SelectAddress(m_order.SupplierAddressId());
    TZubConfig &config = CatalogueConfig();
    if (config.ReadBool(u"DATABASE\\Bestellung\\EmpfAdmin"_s, false))
        return;
    if (config.ReadBool(u"DATABASE\\Bestellung\\EmpfMultiAdress"_s, false)) {
        TBestAdressRecords stored;
        stored.Load(config, AddressBookKey(ReceiverKind));
        SupplierAddress->LoadStoredAddresses(stored);
        SupplierAddress->ShowAddress(m_order.ReceiverAddress);
        return;
    }
    TFormAddressSelect *chooser = SupplierAddress->Chooser();
    // Preselects when there is exactly one candidate; with two or more the choice stays with the
    // user, unlike the dealer, where the first is taken.
    if (SupplierAddress->SelectedUserId().isEmpty() && chooser->UserCount() == 1)
        SupplierAddress->SelectUser(chooser->UserIdAt(0));
    if (SupplierAddress->SelectedAddressId().isEmpty() && chooser->AddressCount() == 1)
        SupplierAddress->SelectAddress(chooser->AddressIdAt(0));
    SupplierAddress->SetMode(TFormAddressSelect::ModeNoNew);
    // Reached with neither a supplier nor an address selected: the numbered address from the
    // configuration is shown instead.
    if (SupplierAddress->SelectedUserId().isEmpty()
        && SupplierAddress->SelectedAddressId().isEmpty()) {
        TZubBestAdress single;
        single.Kind = ReceiverKind;
        single.LoadNumbered(config, ReceiverKind, DefaultAddressPrefix(ReceiverKind));
        SupplierAddress->ShowAddress(single);
    }
}

// --- pages -----------------------------------------------------------------------------------

int TFormOrder::StepFrom(int index, int step) const
{
    // Adding the step twice skips the delivery page in both directions: from page 0 with step 1 to
    // page 2, and from page 2 with step -1 to page 0.
    int next = index + step;
    if (next == PageDelivery && !cbxDirectShipment->isChecked())
        next += step;
    return next;
}

// --- saving ----------------------------------------------------------------------------------

void TFormOrder::GatherControls()
{
    m_order.SetDispId(edtDispID->text());
    m_order.SetComment(edtComment->toPlainText());
    m_order.SetDetail(u"OrderNumber"_s, edtOrderNumber->text());
    m_order.SetOrderFinishUser(edtCreateUser->text());
    // Set on the first save and kept on later ones.
    if (!m_order.CreateTime().isValid())
        m_order.SetCreateTime(QDateTime::currentDateTime());
    m_order.SetDealerId(DealerSelect->SelectedUserId());
    m_order.SetDealerAddressId(DealerSelect->SelectedAddressId());

    m_order.SetDirect(cbxDirectShipment->isChecked());
    if (cbxDirectShipment->isChecked()) {
        // Must be compared before SetUserId below, or the customers would no longer differ. A
        // changed customer takes the delivery address as billing address too; an unchanged one
        // keeps the billing address already in the order. Without direct shipment, the delivery
        // and billing data are left as they were.
        if (DeliveryAddress->SelectedUserId() != m_order.UserId()) {
            m_order.SetBillingId(DeliveryAddress->SelectedAddressId());
            m_order.SetBillingAddress(DeliveryAddress->GetAddress());
            m_order.BillingAddress.Kind = BillingKind;
        }
        m_order.SetUserId(DeliveryAddress->SelectedUserId());
        m_order.SetDeliveryId(DeliveryAddress->SelectedAddressId());
        m_order.SetDeliveryAddress(DeliveryAddress->GetAddress());
        m_order.DeliveryAddress.Kind = DeliveryKind;
    }
    // Quantities are edited in the grid's own working copy, so its items replace those of m_order.
    m_order.Items.Assign(QuotationDbs(), ItemGrid->WorkingCopy().Items);
    m_order.SetSupplierId(SupplierAddress->SelectedUserId());
    m_order.SetSupplierAddressId(SupplierAddress->SelectedAddressId());
    // The address itself is kept besides the ids, because a finalised order is shown from
    // ReceiverAddress.
    m_order.SetReceiverAddress(SupplierAddress->GetAddress());
    m_order.ReceiverAddress.Kind = ReceiverKind;
}

// Gathering has to precede the save, which writes m_order. The dialog is accepted for a finalised
// order as well, so an accepted result does not prove that something was written.
void TFormOrder::StartClick()
{
    if (!IsFinalised()) {
        GatherControls();
        m_order.SaveExisting(QuotationDbs());
    }
    accept();
}
