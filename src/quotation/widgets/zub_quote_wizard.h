#pragma once

// TFormQuote: the modal wizard in which the dealer edits one quote of the
// quotation database: dealer and currency, delivery and billing address,
// discount group, terms, quantities and prices, additional charges. It works
// on a copy of the quote and writes it only when the user saves. A
// finalised quote (printed or exported) is shown read-only.

#include "quotation/widgets/zub_order_form.h"

#include "orders/zub_order_lists.h"

#include <memory>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QDateTimeEdit;
class QLineEdit;
class QPlainTextEdit;
class TFormAdditionalCharges;
class TFormAddressSelect;
class TFormEditOrderItemQuantity;
class TFormSelectAddress;
class TRabatt;

class TFormQuote : public TOrderWizardForm
{
    Q_OBJECT

public:
    enum TPage {
        PageGeneral,
        PageDelivery,
        PageBilling,
        PageTerms,
        PageQuantities,
        PageCharges,
        PageCount
    };

    explicit TFormQuote(QWidget *owner = nullptr);
    ~TFormQuote() override;

    // Works on a copy: the currencies and prices of a quote in work are
    // brought up to date, the controls filled.
    void LoadOrder(const TOrder &quote);
    TOrder &WorkingCopy() { return m_order; }
    bool IsFinalised() const { return m_order.IsQuoteFinished(); }

    // The quotation configuration names a base currency and country;
    // otherwise the user is told.
    bool CheckBaseSettings();

    // Saves a quote in work into the quotation database (when it still
    // exists), then closes.
    void StartClick() override;
    // The controls into the working copy.
    void GatherControls();

    // Reactions while editing.
    void DiscountGroupChanged();
    void QuoteCurrencyChanged();
    void DeliveryCustomerChanged(const QString &userId);
    void DeliveryAddressChanged(const QString &addressId);
    void SameBillingClicked();

    QComboBox *cbxQuoteCurrency = nullptr;
    QLineEdit *edtCreateUser = nullptr;
    QLineEdit *edtDispID = nullptr;
    QDateTimeEdit *edtCreateDateTime = nullptr;
    QPlainTextEdit *edtComment = nullptr;
    QWidget *PanelDealer = nullptr;
    QWidget *PanelDiscountGroup = nullptr;
    QComboBox *cbxRabattGroup = nullptr;
    QCheckBox *cbxSameBilling = nullptr;
    QComboBox *cbxDelivery = nullptr;
    QComboBox *cbxTransportType = nullptr;
    QLineEdit *edtPaymentTerms = nullptr;
    QDateEdit *edtValidity = nullptr;
    QPlainTextEdit *edtAdditionalComment = nullptr;
    QLineEdit *edtNamedPlace = nullptr;

    TFormAddressSelect *DealerSelect = nullptr;
    TFormSelectAddress *DeliveryAddress = nullptr;
    TFormSelectAddress *BillingAddress = nullptr;
    TFormEditOrderItemQuantity *ItemGrid = nullptr;
    TFormAdditionalCharges *Charges = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FillControls();
    void FillDiscountGroups();
    void FillTerms();
    void ApplyDiscountGroup();
    void TakeOverGridItems();

    TOrder m_order;
    std::unique_ptr<TRabatt> m_discounts;
    bool m_filling = false;
};
