#pragma once

// Prices as users see them, the list of price countries with their
// currencies and exchange rates, date and date-time texts, and the stamp row
// by which the price table tells when it was imported.
//
// A stored price is a text with a point as decimal character (see
// zub_stored_forms.h). It is computed as an exact decimal (TPrice), the one
// price type of catalogue prices, the basket, orders and quotations. The user's price countries live
// under USER\Preis\LandCodes; the current country is USER\Preis\aktlkz and
// the current currency code USER\Preis\aktwkz.

#include "model/zub_multi_sprache.h"

#include "foundation/text/zub_decimal.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <memory>
#include <vector>

class TDateTypeConfig;
class TPriceTypeConfig;
class TTypeConfig;
class TZubConfig;
class TZubDbsBase;

// ---------------------------------------------------------------------------
// Price countries

class TCurrencyRec
{
public:
    QString Land; // country code, the key of the list
    QString Wkz; // currency code shown in front of prices
    QString Text; // shown instead of a price of zero
    QString Spk; // language code of the country
    bool Visible = true; // offered for selection
    TZubMultiSprache CountryTxt; // country name per language
    TZubDecimal TaxRate;

    TZubDecimal Rate() const { return m_rate; }
    // A rate of 0 is stored as 1.0.
    void SetRate(const TZubDecimal &rate);
    // Copies every field.
    void Assign(const TCurrencyRec &source);
    // Land and Wkz are both empty.
    bool IsEmpty() const { return Land.isEmpty() && Wkz.isEmpty(); }
    // 3 when the record has no currency, -1 otherwise.
    int GetCheckCode() const { return Wkz.isEmpty() ? 3 : -1; }

private:
    TZubDecimal m_rate = 1;
};

class TLandCodeRecs
{
public:
    TLandCodeRecs() = default;
    TLandCodeRecs(const TLandCodeRecs &) = delete;
    TLandCodeRecs &operator=(const TLandCodeRecs &) = delete;

    // Appends; the list owns the record.
    void Add(std::unique_ptr<TCurrencyRec> record);
    // Finds the record of the country or appends a new one, then sets every
    // field; the country name is copied only when given.
    TCurrencyRec *SetRecord(const QString &land, const QString &wkz,
        const TZubMultiSprache *countryTxt, const QString &text, const QString &spk, bool visible,
        const TZubDecimal &rate, const TZubDecimal &taxRate);
    TCurrencyRec *AddSimple(const QString &land, const QString &wkz, const QString &text,
        const QString &spk, bool visible);
    void AppendCopies(const TLandCodeRecs &other);
    void Assign(const TLandCodeRecs &other);
    // True when every record has a currency; else false with the index of
    // the first record without one and the code 3.
    bool FindRecordWithoutCurrency(int &index, int &code) const;
    void Clear() { m_items.clear(); }
    // An index outside the list does nothing.
    void Delete(int index);
    int Count() const { return int(m_items.size()); }
    // nullptr outside the list.
    TCurrencyRec *GetItem(int index) const;
    // Exact comparison; the first match wins; -1 when missing.
    int IndexOfLand(const QString &land) const;
    TCurrencyRec *FindLand(const QString &land) const;
    bool HasLand(const QString &land) const { return IndexOfLand(land) >= 0; }
    // Empty when the country is missing.
    QString GetCurrencyOfLand(const QString &land) const;
    // Appends to the target a copy of every record of that language.
    void CopyByLanguage(const QString &language, TLandCodeRecs *target) const;

    // The attribute Count of the key, then per item the key Item<n> with the
    // attributes Land, Wkz, Text, Spk, Visible, Rate, TaxRate and below it the
    // multilingual country name CountryTxt.
    void LoadFromConfig(TZubConfig &config, const QString &key);
    // Replaces the key in one configuration batch.
    void SaveToConfig(TZubConfig &config, const QString &key) const;

private:
    std::vector<std::unique_ptr<TCurrencyRec>> m_items;
};

inline constexpr char16_t UserLandCodesKey[] = u"USER\\Preis\\LandCodes";
inline constexpr char16_t QuotationLandCodesKey[] = u"QUOTATION\\CurrencyConfig\\LandCodes";
inline constexpr char16_t QuotationDealerLandCodesKey[]
    = u"QUOTATION\\CurrencyConfigDealer\\LandCodes";

// ---------------------------------------------------------------------------
// Price texts

using TPrice = TZubDecimal;

// The display text of a stored price (see the source for the steps). An
// empty stored text gives the empty text. A stored text that is no valid
// price is shown as it stands with PriceInvalidMarker after it, never as a
// zero or as the substitute text. Without a configuration or price
// configuration the stored text is returned. Failures raise the translated
// "Preisformatierung - Ungültiger Preis: %s".
QString FormatPrice(const QString &stored, TZubConfig *config, const TTypeConfig *priceConfig);
// The same, telling whether the stored text was no valid price.
QString FormatPrice(
    const QString &stored, TZubConfig *config, const TTypeConfig *priceConfig, bool &invalid);
// The translated marker put behind a stored price that does not convert.
QString PriceInvalidMarker();

// The exact value of a valid price text (IsValidPrice); 0 for any other,
// a number beyond the range included.
TPrice PriceToDecimal(const QString &text);
// The value with that many decimals (rounded ties to even), right-aligned
// in the width; "0.00" for a width or decimals outside 0..64 and 0..18.
QString PriceToText(int width, int decimals, const TPrice &value);
// Every occurrence of the current currency code removed, trimmed.
QString StripCurrency(const QString &text, TZubConfig *config);
// A price typed in its display form in the stored form: without the
// currency code, blanks and a leading "+", with "." as decimal character;
// a text that is no price stays as it is.
QString PriceToStoredText(const QString &text, TZubConfig *config);
// Currency + " " + text: the currency of the country in the user's list, or
// the current currency code when the country code is empty.
QString PrefixCurrency(const QString &text, TZubConfig *config, const QString &land);
// The substitute text of the current price country; empty when none.
QString GetPriceSubstituteText(TZubConfig *config);
// Rate(a) / Rate(b) from the user's list; 1.0 when either country is
// missing, on any error and without a configuration.
TZubDecimal GetRateFactor(const QString &landA, const QString &landB, TZubConfig *config);
// The same, false (and the factor 1.0) when either country is missing.
bool TryGetRateFactor(
    const QString &landA, const QString &landB, TZubConfig *config, TZubDecimal &factor);
// The currency code of the country in the user's list; empty when missing.
QString GetCountryCurrency(const QString &land, TZubConfig *config);
// Whether a typed price respects the digit limits; true without a price
// configuration.
bool PriceTextFits(const QString &typed, const TTypeConfig *priceConfig);
// Pads the decimals of a typed price with "0"; a text without decimal
// character gets a "." first. Never shortens.
QString PadPriceDecimals(const QString &typed, int decimals);

// The decimals and the decimal character of the currency form of the
// interface language (the "system settings" of a price field).
int SystemCurrencyDecimals();
QChar SystemDecimalChar();

// ---------------------------------------------------------------------------
// Date texts. Formatting failures raise "Invalid date" (not translated).

QString FormatDate(const QString &language, const TDateTypeConfig *config, const QDate &date);
QString FormatDateTimeText(
    const QString &language, const TDateTypeConfig *config, const QDateTime &dateTime);
// The stamp itself unless it is a valid yyyymmdd stamp; then the date in the
// global date configuration.
QString FormatDateStamp(TZubConfig *config, const QString &language, const QString &stamp);
// The stamp itself; with a configuration and a valid stamp the formatted
// date, and the date in the out value.
QString FormatDateStampTo(
    const TDateTypeConfig *config, const QString &stamp, const QString &language, QDate &date);
QString FormatDateTimeStampTo(const TDateTypeConfig *config, const QString &stamp,
    const QString &language, QDateTime &dateTime);
// Reads a typed date by the configured (or the system's) mask.
QDate ParseDate(const QString &text, const QString &language, const TDateTypeConfig &config);
// Reads a typed date and time: the date from the first characters, the time
// found around its first separator.
QDateTime ParseDateTime(
    const QString &text, const QString &language, const TDateTypeConfig &config);

// ---------------------------------------------------------------------------
// The stamp row of the price table: P_MATNR "$$$", empty P_MVER, P_WKZ "$$$"
// and P_IDKEY the day of the import as yyyymmdd.

void WritePriceStamp(TZubDbsBase &database);
// A null date when the row is missing or its stamp is invalid.
QDate ReadPriceStamp(TZubDbsBase &database);
