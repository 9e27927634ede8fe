/*
 * Lets the user pick a country and currency from the configured country list and stores the pair
 * as the price setting. LoadSettings reads the configuration, FillGrid turns the list into rows
 * and preselects one, ChooseRow records the pick, and SaveSettings writes what differs in one
 * batch. LoadSettings has to run before SaveSettings, because part of the comparison uses the
 * state noted at loading. The free functions at the end wrap this sequence for a normal dialog, a
 * dialog after an import and a silent run.
 */
#include "exchange/widgets/zub_price_import_choice.h"

#include "config/zub_config.h"
#include "ui/widgets/zub_button_panel.h"
#include "ui/widgets/zub_embed_panel.h"
#include "ui/zub_translate.h"
#include "ui/widgets/zub_translated.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace
{

IQuotationPriceSettings *g_quotationSettings = nullptr;

// The import dialog and the import wizard spell this same path out as a literal, so a renamed key
// must change there as well.
const QString OldFormatKey = u"VIEWER\\Preis\\AltePreisDatei"_s;
const QString CountryKey = u"USER\\Preis\\aktlkz"_s;
const QString CurrencyKey = u"USER\\Preis\\aktwkz"_s;
const QString AllCountriesKey = u"USER\\Preis\\allLand"_s;
const QString AllCurrenciesKey = u"USER\\Preis\\allwkz"_s;

} // namespace

void SetQuotationPriceSettings(IQuotationPriceSettings *settings)
{
    g_quotationSettings = settings;
}

IQuotationPriceSettings *QuotationPriceSettingsRegistered()
{
    return g_quotationSettings;
}

IQuotationPriceSettings *QuotationPriceSettings(TZubConfig &config)
{
    if (!config.ReadBool(u"DATABASE\\Bestellung\\QuotationSystem"_s, false))
        return nullptr;
    return g_quotationSettings;
}

TFormSelectPreise::TFormSelectPreise(QWidget *owner)
    : TZubForm(owner)
{
    setObjectName(u"FormSelectPreise"_s);
    SetCaptionTranslated(this, u"!!Preise"_s);
    auto *layout = new QVBoxLayout(this);
    // Everything except the button panel lives inside this widget, so that EmbedInto can hand the
    // content to another window without the buttons.
    PanelMain = new QWidget(this);
    layout->addWidget(PanelMain, 1);
    auto *mainLayout = new QVBoxLayout(PanelMain);
    auto *title = Translated(new QLabel(PanelMain), u"!!Auswahl Preise"_s);
    mainLayout->addWidget(title);

    auto *gridGroup = Translated(new QGroupBox(PanelMain), u"!!Bitte wählen Sie Ihre Vorgabe"_s);
    auto *gridLayout = new QVBoxLayout(gridGroup);
    Grid1 = new QTableWidget(0, 3, gridGroup);
    Grid1->setObjectName(u"Grid1"_s);
    Grid1->setHorizontalHeaderLabels(
        { TranslateW(u"!!Sprache"_s), TranslateW(u"!!Land"_s), TranslateW(u"!!Wkz"_s) });
    Grid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid1->setSelectionMode(QAbstractItemView::SingleSelection);
    // SaveSettings reads country and currency back from the cell texts, so an edited cell would
    // end up in the configuration.
    Grid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid1->verticalHeader()->hide();
    // the three columns share the grid's width: none is cut off
    Grid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    gridLayout->addWidget(Grid1);
    mainLayout->addWidget(gridGroup, 1);

    grp_Select = Translated(new QGroupBox(PanelMain), u"!!Auswahl Preise"_s);
    grp_Select->setObjectName(u"grp_Select"_s);
    auto *selectLayout = new QVBoxLayout(grp_Select);
    rbLanguage = new QRadioButton(
        TranslateW(u"!!Auswahl nach Sprache der Bedienoberfläche"_s), grp_Select);
    rbAll = Translated(new QRadioButton(grp_Select), u"!!Alle"_s);
    selectLayout->addWidget(rbLanguage);
    selectLayout->addWidget(rbAll);
    // The ids 0 and 1 are the values of SelectionMode and also what ActSelGroup stores, so
    // renumbering them would misread existing settings.
    auto *modes = new QButtonGroup(this);
    modes->addButton(rbLanguage, 0);
    modes->addButton(rbAll, 1);
    mainLayout->addWidget(grp_Select);

    auto *current = Translated(new QGroupBox(PanelMain), u"!!aktuelle Einstellungen"_s);
    auto *currentLayout = new QFormLayout(current);
    Lb2 = new QLabel(current);
    Lb2->setObjectName(u"Lb2"_s);
    LB1 = new QLabel(current);
    LB1->setObjectName(u"LB1"_s);
    currentLayout->addRow(TranslateW(u"!!Länderkürzel (default):"_s), Lb2);
    currentLayout->addRow(TranslateW(u"!!Währungskürzel (default):"_s), LB1);
    cb_NoLKZ = Translated(new QCheckBox(current), u"!!länderspezifische Preislisten"_s);
    cb_NoLKZ->setObjectName(u"cb_NoLKZ"_s);
    currentLayout->addRow(cb_NoLKZ);
    mainLayout->addWidget(current);

    ButtonPanel = new TQKButtonPanel(this);
    ButtonPanel->SetButtonsVisible({ btOK, btAbbrechen });
    Btn_Vorgabe = ButtonPanel->AddCustomButton(u"Btn_Vorgabe"_s, TranslateW(u"!!Vorgabe"_s), 75);
    layout->addWidget(ButtonPanel);
    ButtonPanel->SetOnClickOk([this](QObject *) { OkClicked(); });
    ButtonPanel->SetClickEvent(btAbbrechen, [this](QObject *) { reject(); });
    Btn_Vorgabe->OnClick = [this](QObject *) { CompleteLists(); };

    connect(Grid1, &QTableWidget::cellPressed, this, [this](int row, int column) {
        ClickedColumn = column;
        ChooseRow(row);
    });
    connect(cb_NoLKZ, &QCheckBox::toggled, this, [this] { UpdateOk(); });
    // idClicked reports clicks by the user and not setChecked calls, which is why LoadSettings
    // sets SelectionMode and fills the grid itself.
    connect(modes, &QButtonGroup::idClicked, this, [this](int mode) {
        SelectionMode = mode;
        FillGrid();
    });
}

TFormSelectPreise::~TFormSelectPreise() = default;

void TFormSelectPreise::EmbedInto(QWidget *parent)
{
    EmbedPanel(PanelMain, parent ? parent : this);
}

QString TFormSelectPreise::InterfaceLanguage()
{
    return GetConfig()->GetViewerLanguage();
}

void TFormSelectPreise::LoadSettings()
{
    TZubConfig &config = *GetConfig();
    SetHelpContextOf(config);
    const bool oldFormat = config.ReadBool(OldFormatKey, false);
    CountryList.Clear();
    CountryList.LoadFromConfig(config, u"USER\\Preis\\LandCodes"_s);
    // The old format has no country, so the automatic choice then starts from an empty one even if
    // a country is still stored.
    CurrentCountry = oldFormat ? QString() : config.ReadString(CountryKey, QString());
    CurrentCurrency = config.ReadString(CurrencyKey, u"EUR"_s);
    AllCurrencies = config.ReadStrings(AllCurrenciesKey);
    AllCountries = config.ReadStrings(AllCountriesKey);
    SelectionMode = config.ReadInteger(u"USER\\Preis\\ActSelGroup"_s, 0) == 1 ? 1 : 0;
    LB1->setText(CurrentCurrency);
    Lb2->setText(config.ReadString(CountryKey, u"DE"_s));
    cb_NoLKZ->setChecked(!oldFormat);
    if (config.ReadBool(u"DATABASE\\Bestellung\\QuotationSystem"_s, false)) {
        cb_NoLKZ->setChecked(true);
        cb_NoLKZ->setEnabled(false);
    }
    (SelectionMode == 1 ? rbAll : rbLanguage)->setChecked(true);
    // The baseline is taken after the box may have been forced on, so the forced state does not
    // count as a change in SaveSettings.
    m_shownCountryLists = cb_NoLKZ->isChecked();
    m_shownMode = SelectionMode;
    FillGrid();
}

void TFormSelectPreise::SetHelpContextOf(TZubConfig &config)
{
    SetHelpContext(config.IsAuthoringMode() ? 8079 : 5024);
}

// Rebuilds the rows from CountryList for the current mode and language, then looks for a row to
// preselect in up to three passes. The previous choice is dropped first, because its row number
// means nothing in the new grid; if no pass finds a row, RowChosen stays false.
void TFormSelectPreise::FillGrid()
{
    TZubConfig &config = *GetConfig();
    const bool authoring = config.IsAuthoringMode();
    const QString language = InterfaceLanguage();
    RowChosen = false;
    ClickedRow = -1;
    Grid1->setRowCount(0);
    for (int i = 0; i < CountryList.Count(); ++i) {
        const TCurrencyRec &record = *CountryList.GetItem(i);
        if (SelectionMode == 0 && record.Spk != language)
            continue;
        if (!authoring && (!AllCountries.contains(record.Land) || !record.Visible))
            continue;
        const int row = Grid1->rowCount();
        Grid1->insertRow(row);
        // An entry without language shows a translated word here, which is not a language code,
        // while columns 1 and 2 hold the raw codes.
        Grid1->setItem(row, 0,
            new QTableWidgetItem(record.Spk.isEmpty() ? TranslateW(u"!!Alle"_s) : record.Spk));
        Grid1->setItem(row, 1, new QTableWidgetItem(record.Land));
        Grid1->setItem(row, 2, new QTableWidgetItem(record.Wkz));
    }
    Grid1->clearSelection();
    const auto text = [this](int row, int column) { return Grid1->item(row, column)->text(); };
    const auto firstRow = [&](const std::function<bool(int)> &fits) {
        for (int row = 0; row < Grid1->rowCount(); ++row)
            if (fits(row))
                return row;
        return -1;
    };
    // For language DE with DE and EUR stored, the row DE, DE, EUR wins here. If it is missing, the
    // mode for all languages also accepts EN, DE, EUR, and the last pass takes the first row of
    // the interface language whatever its country.
    int chosen = firstRow([&](int row) {
        return text(row, 0) == language && text(row, 1) == CurrentCountry
            && text(row, 2) == CurrentCurrency;
    });
    if (chosen < 0 && SelectionMode == 1)
        chosen = firstRow([&](int row) {
            return text(row, 1) == CurrentCountry && text(row, 2) == CurrentCurrency;
        });
    if (chosen < 0)
        chosen = firstRow([&](int row) { return text(row, 0) == language; });
    if (chosen >= 0)
        ChooseRow(chosen);
    UpdateOk();
}

void TFormSelectPreise::ChooseRow(int row)
{
    if (row < 0 || row >= Grid1->rowCount())
        return;
    ClickedRow = row;
    RowChosen = true;
    Grid1->selectRow(row);
    UpdateOk();
}

void TFormSelectPreise::UpdateOk()
{
    if (TQKControlButton *ok = ButtonPanel->GetButton(btOK))
        ok->setEnabled((RowChosen && Grid1->rowCount() > 0) || !cb_NoLKZ->isChecked());
}

// Appends to the member lists, so existing entries keep their order. With EUR, CHF in the list and
// records carrying EUR, USD and an empty currency, the result is EUR, CHF, USD. Both lists are
// written even when nothing was added; callers supply the update batch.
void TFormSelectPreise::AddListCodes(TZubConfig &config)
{
    for (int i = 0; i < CountryList.Count(); ++i) {
        const TCurrencyRec &record = *CountryList.GetItem(i);
        if (!record.Wkz.isEmpty() && !AllCurrencies.contains(record.Wkz))
            AllCurrencies.append(record.Wkz);
        if (!record.Land.isEmpty() && !AllCountries.contains(record.Land))
            AllCountries.append(record.Land);
    }
    config.WriteStrings(AllCurrenciesKey, AllCurrencies);
    config.WriteStrings(AllCountriesKey, AllCountries);
}

void TFormSelectPreise::CompleteLists()
{
    TZubConfig &config = *GetConfig();
    config.BeginUpdate();
    AddListCodes(config);
    config.EndUpdate();
    FillGrid();
}

// The box and the mode are compared with what was shown, country and currency with what is stored
// now. The batch is closed on the throwing path too, so a failure cannot leave the configuration
// waiting for its end call.
void TFormSelectPreise::SaveSettings()
{
    // Only what changes is written. Without a row to choose (no country of
    // the list for the interface language) the stored choice stays: the
    // prices shown keep their country and currency.
    TZubConfig &config = *GetConfig();
    const bool oldFormat = !cb_NoLKZ->isChecked();
    config.BeginUpdate();
    try {
        if (cb_NoLKZ->isChecked() != m_shownCountryLists)
            config.WriteBool(OldFormatKey, oldFormat);
        if (SelectionMode != m_shownMode)
            config.WriteInteger(u"USER\\Preis\\ActSelGroup"_s, SelectionMode);
        m_shownCountryLists = cb_NoLKZ->isChecked();
        m_shownMode = SelectionMode;
        if (config.IsAuthoringMode())
            AddListCodes(config);
        const QString storedCountry = config.ReadString(CountryKey, QString());
        // The defaults matter for the comparison: with no stored currency a chosen EUR writes
        // nothing, while a chosen country is written because the stored one defaults to empty.
        const QString storedCurrency = config.ReadString(CurrencyKey, u"EUR"_s);
        if (RowChosen && ClickedRow >= 0 && ClickedRow < Grid1->rowCount()) {
            const QString country = Grid1->item(ClickedRow, 1)->text();
            const QString currency = Grid1->item(ClickedRow, 2)->text();
            // prices without country have no country chosen
            const QString chosenCountry = oldFormat ? QString() : country;
            if (chosenCountry != storedCountry)
                config.WriteString(CountryKey, chosenCountry);
            if (!oldFormat)
                Lb2->setText(country);
            if (currency != storedCurrency)
                config.WriteString(CurrencyKey, currency);
            LB1->setText(currency);
            // the quotation system changes nothing when it has this choice
            if (IQuotationPriceSettings *quotation = QuotationPriceSettings(config))
                quotation->SyncSelection(country, currency);
        } else if (oldFormat && !storedCountry.isEmpty()) {
            // No row was picked, yet the old format must not keep a country, so a stored one is
            // cleared; the currency stays.
            config.WriteString(CountryKey, QString());
        }
    } catch (...) {
        config.EndUpdate();
        throw;
    }
    config.EndUpdate();
}

// Saving comes before accept, so an exception from the configuration prevents the dialog from
// being accepted. The signal comes last, when listeners can already read the new settings.
void TFormSelectPreise::OkClicked()
{
    SaveSettings();
    accept();
    if (GetConfig()->IsAuthoringMode())
        Q_EMIT PriceSelectionChanged();
}

// The callback is captured by reference, which holds because the dialog and its connection end
// before this function returns.
int ShowPriceSelection(QWidget *owner, const std::function<void()> &onChanged)
{
    TFormSelectPreise dialog(owner);
    if (onChanged)
        QObject::connect(&dialog, &TFormSelectPreise::PriceSelectionChanged, &dialog,
            [&onChanged] { onChanged(); });
    dialog.LoadSettings();
    return dialog.ShowModal();
}

int ShowPriceSelectionAfterImport(QWidget *owner)
{
    TFormSelectPreise dialog(owner);
    dialog.ButtonPanel->SetButtonVisible(btAbbrechen, false);
    dialog.LoadSettings();
    return dialog.ShowModal();
}

// Relies on the row FillGrid preselects: after a change of language it may carry another country
// or currency, which SaveSettings then stores. With country lists on and no matching row the
// stored pair stays. PriceSelectionChanged is not emitted, since that happens in OkClicked.
int ApplyPriceSelection(QWidget *owner)
{
    TFormSelectPreise dialog(owner);
    dialog.LoadSettings();
    dialog.SaveSettings();
    return 1;
}
