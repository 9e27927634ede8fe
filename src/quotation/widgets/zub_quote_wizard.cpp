/*
 * Builds a six-page quote wizard around m_order, a private copy of one quote, and moves data
 * between that copy and the controls. LoadOrder copies the quote, refreshes currencies and prices
 * while it is still in work, and lets FillControls show it. While the user edits, the reactions
 * first pull the item grid's own copy back into m_order, recalculate the prices and load the grid
 * again. StartClick gathers the controls into m_order and saves it, unless the quote is finalised.
 * The m_filling flag keeps programmatic changes from running the guarded reactions as if the user
 * had made them.
 */
#include "quotation/widgets/zub_quote_wizard.h"

#include "quotation/widgets/zub_additional_charges_form.h"
#include "quotation/widgets/zub_address_select.h"
#include "quotation/widgets/zub_edit_order_item_quantity.h"
#include "quotation/zub_discounts.h"
#include "quotation/zub_order_prices.h"

#include "config/zub_config.h"
#include "foundation/text/zub_date_texts.h"
#include "orders/zub_order_records.h"
#include "ui/widgets/zub_button_panel.h"
#include "ui/zub_interaction.h"
#include "ui/zub_translate.h"
#include "ui/widgets/zub_translated.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScopedValueRollback>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace
{

const QString Quote = QuoteSection.toString();
const QString BaseWkzKey = u"QUOTATION\\CurrencyConfig\\SelectedCurrency\\Wkz"_s;
const QString BaseLandKey = u"QUOTATION\\CurrencyConfig\\SelectedCurrency\\Land"_s;
const QString DiscountKey = u"QUOTATION\\Quote\\Discount"_s;

} // namespace

// The AddPage calls run in the order of the TPage enum, because LoadOrder passes those values to
// ShowPage and ShowReadOnly as page indexes. A new page needs its place in both. The signals are
// connected last, when every embedded page exists, so no reaction can meet a null pointer during
// construction.
TFormQuote::TFormQuote(QWidget *owner)
    : TOrderWizardForm(owner, u"FormQuote"_s, u"pgcQuote"_s)
{
    SetCaptionTranslated(this, u"!!Angebot erstellen"_s);

    // general settings: dealer, currency, creation
    QWidget *general = AddPage(u"tshGeneral"_s, u"!!Allgemeine Einstellungen"_s);
    auto *generalLayout = new QVBoxLayout(general);
    auto *dealerBox = Translated(new QGroupBox(general), u"!!Händlerdaten"_s);
    auto *dealerLayout = new QVBoxLayout(dealerBox);
    PanelDealer = new QWidget(dealerBox);
    PanelDealer->setObjectName(u"PanelDealer"_s);
    dealerLayout->addWidget(PanelDealer);
    generalLayout->addWidget(dealerBox);
    auto *form = new QFormLayout;
    cbxQuoteCurrency
        = AddFormRow<QComboBox>(*form, general, u"cbxQuoteCurrency"_s, u"!!Währung:"_s);
    edtCreateUser = AddFormRow<QLineEdit>(*form, general, u"edtCreateUser"_s, u"!!erzeugt von:"_s);
    edtDispID = AddFormRow<QLineEdit>(*form, general, u"edtDispID"_s, u"!!ID:"_s);
    edtCreateDateTime = AddFormRow<QDateTimeEdit>(
        *form, general, u"edtCreateDateTime"_s, u"!!Erstellungsdatum:"_s);
    edtCreateDateTime->setCalendarPopup(true);
    edtComment = AddFormRow<QPlainTextEdit>(*form, general, u"edtComment"_s, u"!!Bemerkung"_s);
    generalLayout->addLayout(form, 1);

    // delivery address with the discount group
    QWidget *delivery = AddPage(u"tshDelivery"_s, u"!!Lieferadresse"_s);
    auto *deliveryLayout = new QVBoxLayout(delivery);
    PanelDiscountGroup = new QWidget(delivery);
    PanelDiscountGroup->setObjectName(u"PanelDiscountGroup"_s);
    auto *groupLayout = new QHBoxLayout(PanelDiscountGroup);
    groupLayout->setContentsMargins(0, 0, 0, 0);
    cbxRabattGroup = new QComboBox(PanelDiscountGroup);
    cbxRabattGroup->setObjectName(u"cbxRabattGroup"_s);
    groupLayout->addWidget(Translated(new QLabel(PanelDiscountGroup), u"!!Rabatt-Gruppe:"_s));
    groupLayout->addWidget(cbxRabattGroup, 1);
    deliveryLayout->addWidget(PanelDiscountGroup);
    auto *deliveryHost = new QWidget(delivery);
    deliveryLayout->addWidget(deliveryHost, 1);

    // billing address
    QWidget *billing = AddPage(u"tshBilling"_s, u"!!Rechnungsadresse"_s);
    auto *billingLayout = new QVBoxLayout(billing);
    cbxSameBilling = Translated(new QCheckBox(billing), u"!!gleiche Adresse verwenden"_s);
    cbxSameBilling->setObjectName(u"cbxSameBilling"_s);
    billingLayout->addWidget(cbxSameBilling);
    auto *billingHost = new QWidget(billing);
    billingLayout->addWidget(billingHost, 1);

    // terms and remarks
    QWidget *terms = AddPage(u"tshTerms"_s, u"!!Lieferbedingungen &&  Hinweise"_s);
    auto *termsLayout = new QFormLayout(terms);
    cbxDelivery
        = AddFormRow<QComboBox>(*termsLayout, terms, u"cbxDelivery"_s, u"!!Lieferbedingungen:"_s);
    cbxTransportType
        = AddFormRow<QComboBox>(*termsLayout, terms, u"cbxTransportType"_s, u"!!Versandart:"_s);
    // Editable, since the transport type is stored as plain text and may be one the lookup list
    // lacks; the delivery term, in contrast, is stored by its key.
    cbxTransportType->setEditable(true);
    edtPaymentTerms = AddFormRow<QLineEdit>(
        *termsLayout, terms, u"edtPaymentTerms"_s, u"!!Zahlungsbedingungen:"_s);
    edtValidity
        = AddFormRow<QDateEdit>(*termsLayout, terms, u"edtValidity"_s, u"!!Angebot gültig bis:"_s);
    edtValidity->setCalendarPopup(true);
    edtAdditionalComment = AddFormRow<QPlainTextEdit>(
        *termsLayout, terms, u"edtAdditionalComment"_s, u"!!Zusatzvereinbarungen:"_s);
    edtNamedPlace
        = AddFormRow<QLineEdit>(*termsLayout, terms, u"edtNamedPlace"_s, u"!!Bestimmungsort"_s);

    // quantities and charges
    QWidget *quantities = AddPage(u"tshQuantities"_s, u"!!Angebotsmengen"_s);
    auto *quantitiesLayout = new QVBoxLayout(quantities);
    QWidget *charges = AddPage(u"tshCharges"_s, u"!!Zusatzkosten"_s);
    auto *chargesLayout = new QVBoxLayout(charges);

    // the embedded pages
    DealerSelect = new TFormAddressSelect(this);
    DealerSelect->EmbedInto(PanelDealer);
    DeliveryAddress = new TFormSelectAddress(this);
    DeliveryAddress->EmbedInto(deliveryHost);
    BillingAddress = new TFormSelectAddress(this);
    BillingAddress->EmbedInto(billingHost);
    ItemGrid = new TFormEditOrderItemQuantity(this);
    quantitiesLayout->addWidget(ItemGrid);
    Charges = new TFormAdditionalCharges(this);
    Charges->SetEmbedded(true);
    chargesLayout->addWidget(Charges);

    // Filling the combo changes its index several times; without the guard each change would
    // recalculate prices from half-filled controls.
    connect(cbxRabattGroup, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_filling)
            DiscountGroupChanged();
    });
    connect(cbxQuoteCurrency, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_filling)
            QuoteCurrencyChanged();
    });
    // clicked fires only on user action, not on setChecked, so FillControls can set the box
    // without a guard here.
    connect(cbxSameBilling, &QCheckBox::clicked, this, &TFormQuote::SameBillingClicked);
    DeliveryAddress->OnCustomerChanged = [this](QObject *, const QString &userId) {
        if (!m_filling)
            DeliveryCustomerChanged(userId);
    };
    DeliveryAddress->OnAddressChanged = [this](QObject *, const QString &addressId) {
        if (!m_filling)
            DeliveryAddressChanged(addressId);
    };
}

TFormQuote::~TFormQuote() = default;

// Both the currency and the country must be non-empty; one alone still brings the message and
// false.
bool TFormQuote::CheckBaseSettings()
{
    TZubConfig &quotation = QuotationConfig();
    if (!quotation.ReadString(BaseWkzKey, QString()).isEmpty()
        && !quotation.ReadString(BaseLandKey, QString()).isEmpty())
        return true;
    NotifyUser(TranslateW(u"!!Es wurden keine Grundeinstellungen in der Preiskonfiguration "
                          u"durchgeführt."_s)
            + u'\n'
            + TranslateW(u"!!Bitte legen Sie einen Standard in den Länderkürzel und "
                         u"Währungskürzel"_s),
        mtError);
    return false;
}

void TFormQuote::showEvent(QShowEvent *event)
{
    TOrderWizardForm::showEvent(event);
    // The reject waits for the event loop, so that the dialog is closed after this show event has
    // been handled and not in the middle of it.
    if (!CheckBaseSettings())
        QTimer::singleShot(0, this, [this] { reject(); });
}

// --- loading ---------------------------------------------------------------------------------

void TFormQuote::LoadOrder(const TOrder &quote)
{
    m_order.CopyFrom(QuotationDbs(), quote);
    if (!IsFinalised()) {
        // Read before InitOrderCurrencies, so that CalcItemPrices receives the factor the quote
        // arrived with even when the currencies bring a new one. A finalised quote skips this
        // block and keeps its stored prices.
        const TZubDecimal previous = m_order.Factor();
        InitOrderCurrencies(m_order);
        CalcItemPrices(Quote, m_order, previous);
    }
    // Modes and user types are set before FillControls, which selects users and addresses in these
    // pages.
    DealerSelect->SetMode(TFormAddressSelect::ModeNoNew);
    DealerSelect->SetUserType(UserTypeDealer);
    DeliveryAddress->SetMode(TFormAddressSelect::ModeAll);
    DeliveryAddress->SetUserType(UserTypeCustomer);
    BillingAddress->SetMode(TFormAddressSelect::ModeAddressOnly);
    BillingAddress->SetUserType(UserTypeCustomer);
    ItemGrid->SetSection(TFormEditOrderItemQuantity::QuoteSectionIndex);
    ItemGrid->SetShowTax(true);
    ItemGrid->SetFieldKeys(Quote + u"\\BasketItemFieldsEx"_s, Quote + u"\\BasketItemFields"_s);
    FillControls();
    ButtonPanel->GetButton(btStarten)->setEnabled(!IsFinalised());
    if (IsFinalised()) {
        ShowReadOnly(PageQuantities, u"!!Ok"_s);
        ItemGrid->SetGridEditing(false);
        ShowPage(PageQuantities);
    } else {
        ButtonPanel->GetButton(btStarten)->setText(TranslateW(u"!!Speichern"_s));
        // The saved page is limited to the existing ones: with six pages a stored 9 opens page 5
        // and a stored -1 opens page 0.
        ShowPage(std::clamp(m_order.SavePage(), 0, PageCount - 1));
    }
}

// Shows m_order in all controls. Besides filling, it marks all items of a new quote as part of the
// quote, so it is not purely a display step. Needs the modes and user types set by LoadOrder.
void TFormQuote::FillControls()
{
    // Restored to its earlier value on every way out, including an exception.
    QScopedValueRollback filling(m_filling, true);
    // A quote counts as new while it has no valid creation time. GatherControls writes the time
    // from the edit, so a quote saved once is no longer new and gets no defaults again.
    const bool isNew = !m_order.CreateTime().isValid();
    edtDispID->setText(m_order.DispId());
    if (isNew) {
        edtCreateDateTime->setDateTime(QDateTime::currentDateTime());
        m_order.Items.SetAllInQuote(true);
    } else {
        edtCreateDateTime->setDateTime(m_order.CreateTime());
    }
    edtComment->setPlainText(m_order.Comment());
    edtCreateUser->setText(m_order.CreateUser());

    DealerSelect->SelectUser(m_order.DealerId());
    DealerSelect->SelectAddress(m_order.DealerAddressId());
    // Only a new quote without a dealer gets the first one of the list; an older quote with no
    // dealer stays that way. The address default comes second, because the address list to take it
    // from depends on the dealer chosen here.
    if (isNew && m_order.DealerId().isEmpty() && DealerSelect->UserCount() > 0)
        DealerSelect->SelectUser(DealerSelect->UserIdAt(0));
    if (isNew && m_order.DealerAddressId().isEmpty() && DealerSelect->AddressCount() > 0)
        DealerSelect->SelectAddress(DealerSelect->AddressIdAt(0));

    // A finalised quote shows the addresses stored in it, not a selection by id, so later changes
    // to the customer's records do not alter what is displayed.
    if (IsFinalised()) {
        BillingAddress->ShowAddress(m_order.BillingAddress);
        DeliveryAddress->ShowAddress(m_order.DeliveryAddress);
    } else {
        // Two empty ids are equal but do not count as the same address, so a quote without
        // addresses starts with the box cleared.
        cbxSameBilling->setChecked(
            !m_order.BillingId().isEmpty() && m_order.BillingId() == m_order.DeliveryId());
        // The customer is selected before the address on each page, as the address belongs to that
        // customer. The delivery callbacks are muted by m_filling here; otherwise they would
        // overwrite the billing selection.
        DeliveryAddress->SelectUser(m_order.UserId());
        BillingAddress->SelectUser(m_order.UserId());
        BillingAddress->SelectAddress(m_order.BillingId());
        DeliveryAddress->SelectAddress(m_order.DeliveryId());
        BillingAddress->setEnabled(!cbxSameBilling->isChecked());
    }

    FillDiscountGroups();
    FillCurrencyComboBox(
        Logic().FDealerLandCodes, *cbxQuoteCurrency, m_order.UseWkz(), m_order.UseLkz());
    FillTerms();

    ItemGrid->LoadOrder(m_order);
    Charges->SetCurrency(m_order.UseWkz());
    Charges->SetFactor(m_order.Factor());
    Charges->AssignCharges(m_order.Charges);
}

// Takes the discounts from the quotation configuration when it has its own set, else from the
// catalogue, and lists their group names. Called under m_filling, since clearing and refilling the
// combo changes its index.
void TFormQuote::FillDiscountGroups()
{
    m_discounts = std::make_unique<TRabatt>();
    TZubConfig &quotation = QuotationConfig();
    if (quotation.KeyExists(DiscountKey + u"\\Discounts"_s))
        m_discounts->Load(quotation, DiscountKey);
    else
        m_discounts->Load(CatalogueConfig(), DiscountKey);
    QStringList names;
    m_discounts->Recs().GroupNames(names);
    cbxRabattGroup->clear();
    // The blank entry takes index 0, so real groups start at 1; DeliveryCustomerChanged relies on
    // this with its test for an index above 0.
    cbxRabattGroup->addItem(QString());
    cbxRabattGroup->addItems(names);
    const QString group = m_order.GetDetail(u"DiscountGroup"_s);
    if (group.isEmpty()) {
        cbxRabattGroup->setCurrentIndex(-1);
        return;
    }
    // A group the quote names but the discounts no longer contain is added to the list. Without it
    // the combo would show nothing, and GatherControls would save an empty group over the stored
    // one.
    if (cbxRabattGroup->findText(group) < 0)
        cbxRabattGroup->addItem(group);
    cbxRabattGroup->setCurrentIndex(cbxRabattGroup->findText(group));
}

void TFormQuote::FillTerms()
{
    const TLookupFields &lists = Logic().FLookupFields;
    const QString language = CatalogueConfig().GetViewerLanguage();
    cbxDelivery->clear();
    cbxDelivery->addItems(lists.ComboTexts(u"DeliveryTerm"_s, language));
    // The combo holds the lookup list in its own order, so a list index serves as a combo index.
    // GatherControls goes the other way with KeyAt; sorting or inserting entries in the combo
    // would store wrong keys.
    cbxDelivery->setCurrentIndex(
        lists.IndexOfKey(u"DeliveryTerm"_s, m_order.GetDetail(u"DeliveryTerm"_s)));
    cbxTransportType->clear();
    cbxTransportType->addItems(lists.ComboTexts(u"TransportType"_s, language));
    const QString transport = m_order.GetDetail(u"TransportType"_s);
    // A free text from an earlier edit is appended, so that it can be selected and survives the
    // next save.
    if (!transport.isEmpty() && cbxTransportType->findText(transport) < 0)
        cbxTransportType->addItem(transport);
    cbxTransportType->setCurrentIndex(
        transport.isEmpty() ? -1 : cbxTransportType->findText(transport));
    edtNamedPlace->setText(m_order.GetDetail(u"NamedPlace"_s));
    edtPaymentTerms->setText(m_order.GetDetail(u"PaymentTerm"_s));
    const QDateTime validity = ParseDateTimeText(m_order.GetDetail(u"Validity"_s), QDateTime());
    // Without a readable date the offer runs 14 days from today: opened on 1 March, it proposes 15
    // March.
    edtValidity->setDate(validity.isValid() ? validity.date() : QDate::currentDate().addDays(14));
    edtAdditionalComment->setPlainText(m_order.GetDetail(u"AdditionalComments"_s));
}

// --- saving ----------------------------------------------------------------------------------

void TFormQuote::TakeOverGridItems()
{
    m_order.Items.Assign(QuotationDbs(), ItemGrid->WorkingCopy().Items);
}

// Overwrites the working copy with the controls but does not save it. StartClick calls it only for
// a quote in work.
void TFormQuote::GatherControls()
{
    m_order.SetSavePage(CurrentPage());
    m_order.SetDispId(edtDispID->text());
    m_order.SetComment(edtComment->toPlainText());
    m_order.SetCreateTime(edtCreateDateTime->dateTime());
    m_order.SetCreateUser(edtCreateUser->text());
    m_order.SetDetail(u"DiscountGroup"_s, cbxRabattGroup->currentText());

    m_order.SetDealerId(DealerSelect->SelectedUserId());
    m_order.SetDealerAddressId(DealerSelect->SelectedAddressId());
    if (!m_order.DealerId().isEmpty()) {
        // This page is never shown; it serves to look up the dealer's full address by user and
        // address id. Without a dealer the sender address in the quote is left as it was.
        TFormSelectAddress sender(this);
        sender.SetUserType(UserTypeDealer);
        sender.SelectUser(m_order.DealerId());
        sender.SelectAddress(m_order.DealerAddressId());
        m_order.SetSenderAddress(sender.GetAddress());
        // The kinds used here are 1 for the sender, 2 for billing and 3 for delivery. Each is set
        // after the address is assigned, so that it holds whatever kind GetAddress returned.
        m_order.SenderAddress.Kind = 1;
    }

    // The customer is read from the billing page, which follows the delivery page through
    // DeliveryCustomerChanged.
    m_order.SetUserId(BillingAddress->SelectedUserId());
    m_order.SetDeliveryId(DeliveryAddress->SelectedAddressId());
    m_order.SetBillingId(BillingAddress->SelectedAddressId());
    m_order.SetDeliveryAddress(DeliveryAddress->GetAddress());
    m_order.DeliveryAddress.Kind = 3;
    m_order.SetBillingAddress(BillingAddress->GetAddress());
    m_order.BillingAddress.Kind = 2;

    TakeOverGridItems();
    m_order.Charges.Assign(Charges->Charges());

    m_order.SetDetail(u"DeliveryTerm"_s,
        Logic().FLookupFields.KeyAt(u"DeliveryTerm"_s, cbxDelivery->currentIndex()));
    m_order.SetDetail(u"NamedPlace"_s, edtNamedPlace->text());
    m_order.SetDetail(u"PaymentTerm"_s, edtPaymentTerms->text());
    m_order.SetDetail(u"TransportType"_s, cbxTransportType->currentText());
    // Stored as text with the time at midnight; FillTerms reads only the date back.
    m_order.SetDetail(
        u"Validity"_s, DateTimeToIsoBasic(QDateTime(edtValidity->date(), QTime(0, 0))));
    m_order.SetDetail(u"AdditionalComments"_s, edtAdditionalComment->toPlainText());
}

// For a finalised quote this merely closes the wizard with Accepted; nothing is gathered or
// written.
void TFormQuote::StartClick()
{
    if (!IsFinalised()) {
        GatherControls();
        m_order.SaveExisting(QuotationDbs());
    }
    accept();
}

// --- reactions -------------------------------------------------------------------------------

void TFormQuote::ApplyDiscountGroup()
{
    TakeOverGridItems();
    m_order.SetDetail(u"DiscountGroup"_s, cbxRabattGroup->currentText());
    CalcItemPrices(Quote, m_order, m_order.Factor());
    ItemGrid->LoadOrder(m_order);
}

void TFormQuote::DiscountGroupChanged()
{
    if (!IsFinalised())
        ApplyDiscountGroup();
}

void TFormQuote::QuoteCurrencyChanged()
{
    // The check comes before any change to m_order, so a finalised quote keeps its currency.
    if (IsFinalised())
        return;
    TakeOverGridItems();
    // The combo index is used directly as an index into FDealerLandCodes, the list that filled the
    // combo. When no record is found, both codes become empty before InitOrderCurrencies runs.
    const TCurrencyRec *record = Logic().FDealerLandCodes.GetItem(cbxQuoteCurrency->currentIndex());
    m_order.SetUseWkz(record ? record->Wkz : QString());
    m_order.SetUseLkz(record ? record->Land : QString());
    // Taken before InitOrderCurrencies for the same reason as in LoadOrder: the prices are
    // converted from the old factor to the new one.
    const TZubDecimal previous = m_order.Factor();
    InitOrderCurrencies(m_order);
    CalcItemPrices(Quote, m_order, previous);
    ItemGrid->LoadOrder(m_order);
    Charges->SetFactor(m_order.Factor());
    Charges->SetCurrency(m_order.UseWkz());
}

// Lets the billing page follow the delivery customer and adopts the customer's discount group. A
// customer with no group, or one the combo lacks, leaves the present group unchanged.
void TFormQuote::DeliveryCustomerChanged(const QString &userId)
{
    BillingAddress->SelectUser(userId);
    const TZubRecord *user = DeliveryAddress->Chooser()->SelectedUserRow();
    const QString group = user ? user->ValueOrEmpty(u"U_DISGROUP"_s) : QString();
    const int index = group.isEmpty() ? -1 : cbxRabattGroup->findText(group);
    // With groups A and B the combo holds blank, A, B; a customer of group B gives index 2. If B
    // is already selected, the prices are not calculated again.
    if (index > 0 && index != cbxRabattGroup->currentIndex()) {
        {
            // Mutes the combo's own handler, so that the explicit call below is the only
            // recalculation. The inner block ends first, so m_filling has its former value again
            // by then.
            QScopedValueRollback filling(m_filling, true);
            cbxRabattGroup->setCurrentIndex(index);
        }
        DiscountGroupChanged();
    }
}

void TFormQuote::DeliveryAddressChanged(const QString &addressId)
{
    if (cbxSameBilling->isChecked())
        BillingAddress->SelectAddress(addressId);
}

// Ticking the box copies customer and address from the delivery page and locks the billing page;
// clearing it unlocks the page and drops the address but keeps the customer. Later changes of the
// delivery address are passed on by DeliveryAddressChanged while the box stays ticked.
void TFormQuote::SameBillingClicked()
{
    const bool same = cbxSameBilling->isChecked();
    BillingAddress->setEnabled(!same);
    if (same) {
        BillingAddress->SelectUser(DeliveryAddress->SelectedUserId());
        BillingAddress->SelectAddress(DeliveryAddress->SelectedAddressId());
    } else {
        BillingAddress->SelectAddress(QString());
    }
}
