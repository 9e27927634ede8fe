#pragma once

// TFormOrder: the modal wizard in which the dealer turns a quote of the
// quotation database into an order to a supplier, or edits that order:
// dealer, order number, direct shipment with its delivery address, supplier
// and the order's quantities and prices. It works on a copy of the order and
// writes it only when the user saves. A finalised order (printed or
// exported) is shown read-only.

#include "quotation/widgets/zub_order_form.h"

#include "orders/zub_order_lists.h"

class QCheckBox;
class QDateTimeEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class TFormAddressSelect;
class TFormEditOrderItemQuantity;
class TFormSelectAddress;

class TFormOrder : public TOrderWizardForm
{
    Q_OBJECT

public:
    enum TPage { PageGeneral, PageDelivery, PageSupplier, PageQuantities, PageCount };

    explicit TFormOrder(QWidget *owner = nullptr);
    ~TFormOrder() override;

    void LoadOrder(const TOrder &order);
    TOrder &WorkingCopy() { return m_order; }
    bool IsFinalised() const { return m_order.IsOrderFinished(); }

    void StartClick() override;
    void GatherControls();

    QLineEdit *edtDispID = nullptr;
    QLineEdit *edtCreateUser = nullptr;
    QLineEdit *edtOrderNumber = nullptr;
    QLabel *LblCreateDateTime = nullptr;
    QDateTimeEdit *edtCreateDateTime = nullptr;
    QPlainTextEdit *edtComment = nullptr;
    QWidget *PanelDealer = nullptr;
    QCheckBox *cbxDirectShipment = nullptr;

    TFormAddressSelect *DealerSelect = nullptr;
    TFormSelectAddress *DeliveryAddress = nullptr;
    TFormSelectAddress *SupplierAddress = nullptr;
    TFormEditOrderItemQuantity *ItemGrid = nullptr;

protected:
    // Past the delivery page without direct shipment.
    int StepFrom(int index, int step) const override;

private:
    void FillControls();
    void FillSupplier();

    TOrder m_order;
};
