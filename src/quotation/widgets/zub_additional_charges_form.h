#pragma once

// TFormAdditionalCharges: the list of additional charges (freight, packing
// ...) of a quote, or the dealer's default charges in the settings of the
// quotation system: description, amount and tax rate per charge, with the
// taxable, tax, untaxed and total sums below. Amounts are shown in the
// page's currency; the factor converts the base currency into it. The
// default charges live in the quotation configuration under
// QUOTATION\AdditionalCharges.

#include "orders/zub_order_lists.h"

#include "ui/widgets/zub_data_forms.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

class TFormAdditionalCharges : public TBrovanOptForm
{
    Q_OBJECT

public:
    static constexpr int ColumnDescription = 0;
    static constexpr int ColumnAmount = 1;
    static constexpr int ColumnTax = 2;

    explicit TFormAdditionalCharges(QWidget *owner = nullptr);
    ~TFormAdditionalCharges() override;

    // The currency shown with amounts and captions.
    void SetCurrency(const QString &currency);
    const QString &Currency() const { return m_currency; }
    // Every amount converted from the old factor to the new one.
    void SetFactor(const TZubDecimal &factor);
    TZubDecimal Factor() const { return m_factor; }
    // A copy of the charges replaces the page's.
    void AssignCharges(const TAdditionalCharges &charges);
    const TAdditionalCharges &Charges() const { return m_charges; }

    // The default charges from the quotation configuration.
    void LoadData() override;
    void SaveData() override;

    // A charge "Neu" of 0 at 0 %, selected, its description opened.
    void NewCharge();
    void DeleteCharge();
    // Appends every default charge whose description the page lacks, its
    // amount in the page's currency.
    void AddDefaultCharges();
    // What the in-place editors accept.
    void AcceptDescription(int row, const QString &text);
    void AcceptNumber(int row, int column, const TZubDecimal &value);

    QTableWidget *GridCharges = nullptr;
    QPushButton *btnNew = nullptr;
    QPushButton *btnDelete = nullptr;
    QPushButton *btnDefault = nullptr;
    QLabel *lblSumTaxable = nullptr;
    QLabel *lblSumTax = nullptr;
    QLabel *lblSumNotTaxable = nullptr;
    QLabel *lblTotal = nullptr;
    QLineEdit *edtSumTaxable = nullptr;
    QLineEdit *edtSumTax = nullptr;
    QLineEdit *edtSumNotTaxable = nullptr;
    QLineEdit *edtTotal = nullptr;

private:
    class TChargeDelegate;

    QString Amount(const TZubDecimal &value);
    // The page's currency; without one, the base currency of the quotation
    // configuration.
    QString ShownCurrency();
    void UpdateCaptions();
    void FillRows();
    void UpdateSums();
    void UpdateButtons();

    TAdditionalCharges m_charges;
    TZubDecimal m_factor = 1;
    QString m_currency;
    bool m_filling = false;
};
