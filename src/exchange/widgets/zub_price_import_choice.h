#pragma once

// TFormSelectPreise: the user's choice of the prices the parts lists and the
// basket show, a country and a currency from the user's country list,
// offered for the interface language or all of them. The choice is stored in
// USER\Preis\aktlkz and aktwkz; prices without country (the old format) are
// switched with "länderspezifische Preislisten".
//
// Where the order page is the quotation system, a changed choice also goes
// into the quotation system's currency settings, through the interface the
// quotation system registers (nothing without one).

#include "catalogue/zub_prices.h"

#include "ui/widgets/zub_form.h"

#include <functional>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QRadioButton;
class QTableWidget;
class TQKButtonPanel;
class TQKControlButton;

// What the price dialogs hand to the quotation system's currency settings.
class IQuotationPriceSettings
{
public:
    virtual ~IQuotationPriceSettings() = default;
    // The selected country and currency of the quotations.
    virtual void SyncSelection(const QString &country, const QString &currency) = 0;
    // The user's countries and currencies merged into the quotation settings.
    virtual void SyncCurrencies(const TLandCodeRecs &countries) = 0;
};
// Registered by the quotation system (not owned); null: none.
void SetQuotationPriceSettings(IQuotationPriceSettings *settings);
// The registered settings, whatever the order page is; null: none.
IQuotationPriceSettings *QuotationPriceSettingsRegistered();
// The registered settings when the order page is the quotation system.
IQuotationPriceSettings *QuotationPriceSettings(TZubConfig &config);

class TFormSelectPreise : public TZubForm
{
    Q_OBJECT

public:
    explicit TFormSelectPreise(QWidget *owner = nullptr);
    ~TFormSelectPreise() override;

    // Reads the settings and fills the grid for the stored mode.
    void LoadSettings();
    // Rows of the current mode, and the automatic choice.
    void FillGrid();
    // Stores the choice (in one batch) and shows it in the labels.
    void SaveSettings();
    // Adds the countries and currencies of the country list missing from the
    // lists of the price table, stores them and fills the grid again.
    void CompleteLists();
    // The user chooses the row, as a mouse click does.
    void ChooseRow(int row);

    void EmbedInto(QWidget *parent) override;

    TLandCodeRecs CountryList;
    QStringList AllCountries;
    QStringList AllCurrencies;
    QString CurrentCountry;
    QString CurrentCurrency;
    int SelectionMode = 0;
    int ClickedRow = -1;
    int ClickedColumn = -1;
    bool RowChosen = false;

    QWidget *PanelMain = nullptr;
    QTableWidget *Grid1 = nullptr;
    QGroupBox *grp_Select = nullptr;
    QRadioButton *rbLanguage = nullptr;
    QRadioButton *rbAll = nullptr;
    QLabel *Lb2 = nullptr;
    QLabel *LB1 = nullptr;
    QCheckBox *cb_NoLKZ = nullptr;
    TQKButtonPanel *ButtonPanel = nullptr;
    TQKControlButton *Btn_Vorgabe = nullptr;

Q_SIGNALS:
    // The choice was changed in authoring mode: the main window shows its
    // pages again.
    void PriceSelectionChanged();

private:
    void UpdateOk();
    void OkClicked();
    void SetHelpContextOf(TZubConfig &config);
    // The codes of the country list missing from the two lists, added and
    // written.
    void AddListCodes(TZubConfig &config);
    QString InterfaceLanguage();

    // What the dialog showed when it loaded: only a change is written.
    bool m_shownCountryLists = true;
    int m_shownMode = 0;
};

// Shows the dialog modally; the result (QDialog::Accepted on OK). The
// callback runs when the choice signals a change.
int ShowPriceSelection(QWidget *owner, const std::function<void()> &onChanged = {});
// The same without the Abbrechen button, after a price import.
int ShowPriceSelectionAfterImport(QWidget *owner);
// Applies the stored choice again without showing the dialog (after a change
// of the interface language); 1.
int ApplyPriceSelection(QWidget *owner);
