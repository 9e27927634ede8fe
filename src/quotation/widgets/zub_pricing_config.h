#pragma once

// The option page of the quotation settings on which the dealer sets up
// prices: the catalogue price field used for quotes and for orders, the
// dealer's account code and delivery address code, and the two currency
// lists (base currencies for orders, dealer currencies for quotes).

#include "ui/widgets/zub_data_forms.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QTabWidget;
class TFormPreiseConfig;

class TFormPricingConfig : public TBrovanOptForm
{
    Q_OBJECT

public:
    explicit TFormPricingConfig(QWidget *owner = nullptr);
    ~TFormPricingConfig() override;

    QWidget *PanelMain = nullptr;
    QTabWidget *PageControl = nullptr;
    QWidget *tshGeneral = nullptr;
    QWidget *tshBase = nullptr;
    QWidget *tshDealer = nullptr;
    QComboBox *cbxPriceFieldQuote = nullptr;
    QComboBox *cbxPriceFieldOrder = nullptr;
    QLineEdit *ed_Account = nullptr;
    QLineEdit *ed_DelAddr = nullptr;
    QLabel *Lb_default = nullptr;
    TFormPreiseConfig *BasePage = nullptr;
    TFormPreiseConfig *DealerPage = nullptr;

    void EmbedInto(QWidget *parent) override;
    void LoadData() override;
    void SaveData() override;
    void CheckData(bool &ok, QStringList &messages) override;

    const QStringList &QuoteFields() const { return m_quoteFields; }
    const QStringList &OrderFields() const { return m_orderFields; }
    // The dealer tab: when the two defaults differ, everything is saved
    // first and the dealer list read again.
    void DealerTabShown();

private:
    void FillPriceFields(QComboBox *box, QStringList &fields, const QString &section);
    // What the page shows as loaded (or last saved): SaveData writes only
    // what differs from it.
    void RememberShown();

    QStringList m_quoteFields;
    QStringList m_orderFields;
    bool m_loading = false;
    QString m_shownAccount;
    QString m_shownDelAddr;
    int m_shownQuoteField = -1;
    int m_shownOrderField = -1;
};
