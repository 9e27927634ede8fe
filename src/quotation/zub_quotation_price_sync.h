#pragma once

// What the catalogue's price choice and price file hand to the quotation
// system: the chosen country and currency become the quotation's selected
// currency, and after a price file the user's countries and currencies are
// merged into the country lists of the quotation settings.

#include <QString>

class TLandCodeRecs;
class TZubConfig;

// Writes QUOTATION\CurrencyConfig\SelectedCurrency\Land and \Wkz into the
// quotation configuration unless they are these already. True when they
// changed (the user is told to set the conversions anew).
bool SyncQuotationSelection(TZubConfig &quotation, const QString &country, const QString &currency);

// Merges the user's countries into the base and the dealer country lists of
// the quotation configuration (a known country takes the user's currency, a
// missing one is added visible for every language), sets the selected
// currency from them, and writes the distinct currencies and countries of
// the user's list into the catalogue configuration (USER\Preis\allwkz,
// USER\Preis\allLand).
void SyncQuotationCurrencies(
    TZubConfig &quotation, TZubConfig &catalogue, const TLandCodeRecs &countries);
