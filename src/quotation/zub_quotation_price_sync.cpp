/*
 * Carries the catalogue's country and currency choice into the quotation configuration.
 * SyncQuotationSelection handles a single choice, while SyncQuotationCurrencies merges a whole
 * country list, then settles the selected currency from the merged base list and reports the
 * distinct values back to the catalogue.
 */
#include "quotation/zub_quotation_price_sync.h"

#include "catalogue/zub_prices.h"
#include "config/zub_config.h"
#include "ui/zub_translate.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace
{

const QString SelectedLand = u"QUOTATION\\CurrencyConfig\\SelectedCurrency\\Land"_s;
const QString SelectedWkz = u"QUOTATION\\CurrencyConfig\\SelectedCurrency\\Wkz"_s;

} // namespace

bool SyncQuotationSelection(TZubConfig &quotation, const QString &country, const QString &currency)
{
    // Both values must match; a new currency for the same country still counts as a change.
    if (quotation.ReadString(SelectedLand, QString()) == country
        && quotation.ReadString(SelectedWkz, QString()) == currency)
        return false;
    quotation.BeginUpdate();
    quotation.WriteString(SelectedLand, country);
    quotation.WriteString(SelectedWkz, currency);
    quotation.EndUpdate();
    return true;
}

void SyncQuotationCurrencies(
    TZubConfig &quotation, TZubConfig &catalogue, const TLandCodeRecs &countries)
{
    const QString all = TranslateW(u"!!Alle"_s);
    TLandCodeRecs base;
    // This copy is replaced by the merged list in the loop, so the lookup of the selected country
    // below sees the user's currencies.
    base.LoadFromConfig(quotation, QString::fromUtf16(QuotationLandCodesKey));
    for (const QString &key : { QString::fromUtf16(QuotationLandCodesKey),
             QString::fromUtf16(QuotationDealerLandCodesKey) }) {
        TLandCodeRecs list;
        list.LoadFromConfig(quotation, key);
        for (int i = 0; i < countries.Count(); ++i) {
            const TCurrencyRec &user = *countries.GetItem(i);
            // A known country keeps the rest of its record. If the user's list names a country
            // twice, the later currency wins.
            if (TCurrencyRec *known = list.FindLand(user.Land))
                known->Wkz = user.Wkz;
            else
                list.AddSimple(user.Land, user.Wkz, QString(), all, true);
        }
        list.SaveToConfig(quotation, key);
        if (key == QString::fromUtf16(QuotationLandCodesKey))
            base.Assign(list);
    }

    const QString selected = quotation.ReadString(SelectedLand, QString());
    if (!selected.isEmpty()) {
        // A selected country that the base list lacks keeps its stored currency.
        if (const TCurrencyRec *record = base.FindLand(selected))
            quotation.WriteString(SelectedWkz, record->Wkz);
    } else {
        // With no countries at all, both values are written as empty strings.
        const TCurrencyRec *first = countries.Count() > 0 ? countries.GetItem(0) : nullptr;
        quotation.WriteString(SelectedLand, first ? first->Land : QString());
        quotation.WriteString(SelectedWkz, first ? first->Wkz : QString());
    }

    QStringList currencies;
    QStringList lands;
    for (int i = 0; i < countries.Count(); ++i) {
        const TCurrencyRec &user = *countries.GetItem(i);
        // Order of first appearance is kept: EUR, CHF, EUR gives EUR, CHF.
        if (!currencies.contains(user.Wkz))
            currencies.append(user.Wkz);
        if (!lands.contains(user.Land))
            lands.append(user.Land);
    }
    catalogue.BeginUpdate();
    catalogue.WriteStrings(u"USER\\Preis\\allwkz"_s, currencies);
    catalogue.WriteStrings(u"USER\\Preis\\allLand"_s, lands);
    catalogue.EndUpdate();
}
