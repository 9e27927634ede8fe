/*
 * Builds the price settings page from a general tab and two embedded currency lists, and moves its
 * values between the widgets and two configurations. The catalogue configuration supplies the
 * offered price fields and the length limits, while the quotation configuration holds the dealer's
 * choices. LoadData fills the widgets and records what they show, and SaveData compares against
 * that record so that only changes on the general tab are written. Entering the dealer tab outside
 * of loading may save everything and read the dealer list again, so a mere tab change can write to
 * the configuration.
 */
#include "quotation/widgets/zub_pricing_config.h"

#include "quotation/widgets/zub_preise_config.h"
#include "quotation/zub_currency_list.h"
#include "quotation/zub_quotation_config_batch.h"

#include "config/zub_config.h"
#include "ui/widgets/zub_embed_panel.h"
#include "ui/zub_translate.h"
#include "ui/widgets/zub_translated.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TFormPricingConfig::TFormPricingConfig(QWidget *owner)
    : TBrovanOptForm(owner)
{
    setObjectName(u"FormPricingConfig"_s);
    SetTitle(TranslateW(u"!!Preis-Konfiguration"_s));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    PanelMain = new QWidget(this);
    PanelMain->setObjectName(u"PanelMain"_s);
    layout->addWidget(PanelMain);
    auto *main = new QVBoxLayout(PanelMain);
    PageControl = new QTabWidget(PanelMain);
    PageControl->setObjectName(u"PageControl"_s);
    main->addWidget(PageControl);

    tshGeneral = new QWidget(PageControl);
    tshGeneral->setObjectName(u"tshGeneral"_s);
    auto *general = new QVBoxLayout(tshGeneral);
    auto *priceGroup = Translated(new QGroupBox(tshGeneral), u"!!Preisfeld"_s);
    auto *prices = new QFormLayout(priceGroup);
    cbxPriceFieldQuote = new QComboBox(priceGroup);
    cbxPriceFieldQuote->setObjectName(u"cbxPriceFieldQuote"_s);
    cbxPriceFieldOrder = new QComboBox(priceGroup);
    cbxPriceFieldOrder->setObjectName(u"cbxPriceFieldOrder"_s);
    prices->addRow(TranslateW(u"!!Preisfeld für Angebot:"_s), cbxPriceFieldQuote);
    prices->addRow(TranslateW(u"!!Preisfeld für Bestellung:"_s), cbxPriceFieldOrder);
    general->addWidget(priceGroup);
    auto *dealerGroup = Translated(new QGroupBox(tshGeneral), u"!!Händlerdaten"_s);
    auto *dealer = new QFormLayout(dealerGroup);
    ed_Account = new QLineEdit(dealerGroup);
    ed_Account->setObjectName(u"ed_Account"_s);
    ed_DelAddr = new QLineEdit(dealerGroup);
    ed_DelAddr->setObjectName(u"ed_DelAddr"_s);
    Lb_default = new QLabel(u"("_s + TranslateW(u"!!Vorgabe"_s) + u")"_s, dealerGroup);
    Lb_default->setObjectName(u"Lb_default"_s);
    auto *delAddr = new QHBoxLayout;
    delAddr->addWidget(ed_DelAddr, 1);
    delAddr->addWidget(Lb_default);
    dealer->addRow(TranslateW(u"!!Händlernummer"_s), ed_Account);
    dealer->addRow(TranslateW(u"!!Lieferadresse ID"_s), delAddr);
    general->addWidget(dealerGroup);
    general->addStretch(1);
    PageControl->addTab(tshGeneral, TranslateW(u"!!Allgemein"_s));

    tshBase = new QWidget(PageControl);
    tshBase->setObjectName(u"tshBase"_s);
    PageControl->addTab(tshBase, TranslateW(u"!!Basiswährungen für Bestellung"_s));
    tshDealer = new QWidget(PageControl);
    tshDealer->setObjectName(u"tshDealer"_s);
    PageControl->addTab(tshDealer, TranslateW(u"!!Währungen für  Angebot"_s));

    BasePage = new TFormPreiseConfig(this);
    BasePage->setObjectName(u"BasePage"_s);
    BasePage->PageKind = TFormPreiseConfig::KindBase;
    BasePage->MarkDefault = true;
    BasePage->WideLayout = true;
    BasePage->SetEmbedded(true);
    BasePage->EmbedInto(tshBase);
    // A new default on the base page brings the dealer tab to the front. That raises
    // currentChanged, so DealerTabShown runs just as it does when the user clicks the tab.
    BasePage->OnDefaultChanged
        = [this](TFormPreiseConfig *) { PageControl->setCurrentWidget(tshDealer); };
    DealerPage = new TFormPreiseConfig(this);
    DealerPage->setObjectName(u"DealerPage"_s);
    DealerPage->PageKind = TFormPreiseConfig::KindDealer;
    DealerPage->MarkDefault = true;
    DealerPage->SetEmbedded(true);
    DealerPage->EmbedInto(tshDealer);
    // Connected only after the tabs were added: the first addTab already makes a tab current and
    // would raise the signal. By now both pages exist, which DealerTabShown needs.
    connect(PageControl, &QTabWidget::currentChanged, this, [this](int index) {
        if (!m_loading && PageControl->widget(index) == tshDealer)
            DealerTabShown();
    });
    InitForm();
}

TFormPricingConfig::~TFormPricingConfig()
{
    // before the tabs that hold their panels
    delete BasePage;
    // Deleting a QObject takes it out of its parent's children, so the base destructor does not
    // delete the two pages a second time.
    delete DealerPage;
}

void TFormPricingConfig::EmbedInto(QWidget *parent)
{
    // With a null parent the panel goes back onto this form.
    EmbedPanel(PanelMain, parent != nullptr ? parent : this);
}

// The captions in the box and the names in fields keep the same order, so a box index is also an
// index into fields. SaveData relies on this to turn the selection back into a field name.
void TFormPricingConfig::FillPriceFields(
    QComboBox *box, QStringList &fields, const QString &section)
{
    TZubConfig *catalogue = GetConfig();
    TZubConfig *quotation = GetSecondConfig();
    fields = catalogue->ReadStrings(section + u"\\AvailPriceFields"_s);
    box->clear();
    for (const QString &field : std::as_const(fields))
        box->addItem(catalogue->GetFieldCaptionOrName(field));
    // a stored field the list does not offer shows no selection and stays
    // stored until the user chooses another
    box->setCurrentIndex(
        int(fields.indexOf(quotation->ReadString(section + u"\\SelectedPriceField"_s, QString()))));
}

void TFormPricingConfig::LoadData()
{
    // While this is set, a tab change does not reach DealerTabShown, which could otherwise save
    // half-loaded values. The rollback resets the flag on an exception too.
    QScopedValueRollback loading(m_loading, true);
    TZubConfig *catalogue = GetConfig();
    TZubConfig *quotation = GetSecondConfig();
    ed_Account->setText(quotation->ReadString(u"QUOTATION\\AccountCode"_s, QString()));
    // When no code is stored the field shows 00. RememberShown takes that text as the shown state,
    // so saving it untouched writes nothing.
    ed_DelAddr->setText(quotation->ReadString(u"QUOTATION\\DelADDR"_s, u"00"_s));
    FillPriceFields(cbxPriceFieldQuote, m_quoteFields, u"QUOTATION\\Quote"_s);
    FillPriceFields(cbxPriceFieldOrder, m_orderFields, u"QUOTATION\\Order"_s);
    RememberShown();
    for (TFormPreiseConfig *page : { BasePage, DealerPage }) {
        // The limits have to be set before the page's LoadData, and they come from the catalogue
        // although the lists belong to the quotation settings.
        page->MaxLandLength = catalogue->ReadInteger(u"VIEWER\\Preis\\DefLenLand"_s, 2);
        page->MaxWkzLength = catalogue->ReadInteger(u"VIEWER\\Preis\\DefLenWkz"_s, 4);
        page->SetRateDecimals(catalogue->ReadInteger(u"VIEWER\\Preis\\DefLenKomma"_s, 2));
        page->LoadData();
    }
}

// The selections are remembered as indexes, which stay valid because the field lists are refilled
// only in LoadData, and that calls this again.
void TFormPricingConfig::RememberShown()
{
    m_shownAccount = ed_Account->text();
    m_shownDelAddr = ed_DelAddr->text();
    m_shownQuoteField = cbxPriceFieldQuote->currentIndex();
    m_shownOrderField = cbxPriceFieldOrder->currentIndex();
}

void TFormPricingConfig::SaveData()
{
    // only what the user changed since the page showed it is written: a
    // value the page could not show stays as it is stored
    TZubConfig *quotation = GetSecondConfig();
    {
        // The inner block ends the batch before RememberShown runs. If a write throws,
        // RememberShown is skipped and the edits still count as changed at the next save.
        TQuotationConfigBatch batch(*quotation);
        if (ed_Account->text() != m_shownAccount)
            quotation->WriteString(u"QUOTATION\\AccountCode"_s, ed_Account->text());
        if (ed_DelAddr->text() != m_shownDelAddr)
            quotation->WriteString(u"QUOTATION\\DelADDR"_s, DelAddrText(ed_DelAddr->text()));
        const struct {
            QComboBox *Box;
            const QStringList *Fields;
            int Shown;
            QString Key;
        } choices[] = {
            { cbxPriceFieldQuote, &m_quoteFields, m_shownQuoteField,
                u"QUOTATION\\Quote\\SelectedPriceField"_s },
            { cbxPriceFieldOrder, &m_orderFields, m_shownOrderField,
                u"QUOTATION\\Order\\SelectedPriceField"_s },
        };
        for (const auto &choice : choices) {
            const int index = choice.Box->currentIndex();
            // An untouched selection is skipped, also when it is -1 for a stored field that is not
            // offered. If index 0 was shown and the user picks 2, the third name in Fields is
            // written.
            if (index == choice.Shown)
                continue;
            // No selection now, although one was shown, removes the key. The upper bound protects
            // the at() call below, which must not get an index past the end.
            if (index < 0 || index >= choice.Fields->size())
                quotation->DeleteKey(choice.Key);
            else
                quotation->WriteString(choice.Key, choice.Fields->at(index));
        }
        BasePage->Save();
        DealerPage->Save();
    }
    RememberShown();
}

void TFormPricingConfig::CheckData(bool &ok, QStringList &messages)
{
    BasePage->CheckData(ok, messages);
    // The dealer page is checked even if the base page has already refused, with the same flag and
    // message list.
    DealerPage->CheckData(ok, messages);
}

void TFormPricingConfig::DealerTabShown()
{
    // Only the default countries are compared. With DE on both pages nothing happens; with DE and
    // CH the page saves and reloads.
    if (BasePage->DefaultLand() == DealerPage->DefaultLand())
        return;
    // Saving comes first because LoadAgain replaces the dealer list with what is stored, and edits
    // not yet written would be lost.
    Save();
    DealerPage->LoadAgain();
}
