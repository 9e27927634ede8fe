/*
 * Turns stored prices and date stamps into display texts and typed texts back into values, and
 * keeps the list of price countries that supplies currencies, rates and substitute texts.
 * FormatPrice is the centre: it strips the currency code, checks the text, computes with an exact
 * decimal, converts between countries by TryGetRateFactor, rounds and adds the currency last.
 * Nothing is cached here: settings and the country list are read from the configuration anew on
 * each call that needs them. The date functions pass non-stamps through unchanged and otherwise
 * raise one common error. The last part keeps a single marker row in PREISE, which the writer
 * deletes before inserting it again.
 */
#include "catalogue/zub_prices.h"

#include "catalogue/catalogue_logging.h"
#include "catalogue/zub_dbs_base.h"
#include "model/zub_record.h"
#include "catalogue/zub_stored_forms.h"
#include "model/zub_type_config.h"
#include "config/zub_config.h"
#include "config/zub_config_batch.h"
#include "foundation/core/zub_clock.h"
#include "foundation/core/zub_exception.h"
#include "foundation/text/zub_date_texts.h"
#include "foundation/text/zub_display_format.h"
#include "foundation/text/zub_string_utils.h"
#include "ui/zub_translate.h"

#include <QLocale>

#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace
{

const QString KeyCurrentCountry = u"USER\\Preis\\aktlkz"_s;
const QString KeyCurrentCurrency = u"USER\\Preis\\aktwkz"_s;

// The user's price countries, read on every call so that changes show at once.
void ReadUserLandCodes(TZubConfig &config, TLandCodeRecs &list)
{
    // LoadFromConfig clears the list first, so the caller gets exactly the stored countries, or an
    // empty list when none are stored.
    list.LoadFromConfig(config, QString::fromUtf16(UserLandCodesKey));
}

[[noreturn]] void RaiseInvalidPrice(const QString &stored)
{
    // The text is translated with its %s still in place and the price is filled in afterwards, so
    // the lookup key does not vary with the price.
    throw QKException(TranslateW(u"!!Preisformatierung - Ungültiger Preis: %s"_s)
                          .replace(u"%s"_s, stored));
}

// A number attribute in its exact decimal form; the default when it is
// missing or no number.
TZubDecimal ReadDecimalAttribute(
    TZubConfig &config, const QString &key, const QString &name, const TZubDecimal &fallback)
{
    QString text;
    TZubDecimal value;
    if (!config.ReadAttribute(key, name, text) || !TZubDecimal::TryParse(text, value))
        return fallback;
    return value;
}

[[noreturn]] void RaiseInvalidDate()
{
    throw QKException(u"Invalid date"_s);
}

QString CurrentCountry(TZubConfig &config)
{
    // This fallback goes with the EUR used where no current currency is set: with neither setting
    // stored, prices count as DE prices in EUR.
    return config.ReadString(KeyCurrentCountry, u"DE"_s);
}

} // namespace

// --- price countries ------------------------------------------------------------------

void TCurrencyRec::SetRate(const TZubDecimal &rate)
{
    // All writes to m_rate go through here, and it starts as 1, so a rate is never zero and
    // TryGetRateFactor can divide by it without a check of its own.
    m_rate = rate.IsZero() ? TZubDecimal(1) : rate;
}

// The record is copied field by field, and AppendCopies, TLandCodeRecs::Assign and CopyByLanguage
// all rely on it. A field added to TCurrencyRec must be added here too, or those copies lose it.
void TCurrencyRec::Assign(const TCurrencyRec &source)
{
    Land = source.Land;
    Wkz = source.Wkz;
    Text = source.Text;
    Spk = source.Spk;
    Visible = source.Visible;
    SetRate(source.Rate());
    CountryTxt.Assign(&source.CountryTxt);
    TaxRate = source.TaxRate;
}

void TLandCodeRecs::Add(std::unique_ptr<TCurrencyRec> record)
{
    // A null record is dropped, because the loops over m_items dereference each entry without
    // testing it.
    if (record)
        m_items.push_back(std::move(record));
}

// The returned pointer stays owned by the list. It survives later appends, since the vector moves
// only the owning pointers and not the records, but it dangles after Clear, LoadFromConfig or the
// deletion of that record.
TCurrencyRec *TLandCodeRecs::SetRecord(const QString &land, const QString &wkz,
    const TZubMultiSprache *countryTxt, const QString &text, const QString &spk, bool visible,
    const TZubDecimal &rate, const TZubDecimal &taxRate)
{
    TCurrencyRec *record = FindLand(land);
    if (!record) {
        m_items.push_back(std::make_unique<TCurrencyRec>());
        record = m_items.back().get();
    }
    record->Land = land;
    record->Wkz = wkz;
    // Without a name given, an existing record keeps the country name it had, while all its other
    // fields are overwritten.
    if (countryTxt)
        record->CountryTxt.Assign(countryTxt);
    record->Text = text;
    record->Spk = spk;
    record->Visible = visible;
    record->SetRate(rate);
    record->TaxRate = taxRate;
    return record;
}

// This also updates: for a country already listed it overwrites the record and puts the rate back
// to 1 and the tax rate to 0.
TCurrencyRec *TLandCodeRecs::AddSimple(
    const QString &land, const QString &wkz, const QString &text, const QString &spk, bool visible)
{
    return SetRecord(land, wkz, nullptr, text, spk, visible, 1, 0);
}

void TLandCodeRecs::AppendCopies(const TLandCodeRecs &other)
{
    // Appending a list to itself needs the count taken beforehand: push_back may invalidate the
    // iterators of a range loop, and a bound that grew with the list would never be reached. A
    // list of three ends with six records.
    if (&other == this) {
        const int count = Count();
        for (int i = 0; i < count; ++i) {
            auto copy = std::make_unique<TCurrencyRec>();
            copy->Assign(*m_items[size_t(i)]);
            m_items.push_back(std::move(copy));
        }
        return;
    }
    for (const auto &item : other.m_items) {
        auto copy = std::make_unique<TCurrencyRec>();
        copy->Assign(*item);
        m_items.push_back(std::move(copy));
    }
}

void TLandCodeRecs::Assign(const TLandCodeRecs &other)
{
    // Without this test, Clear would destroy the records that are about to be copied.
    if (&other == this)
        return;
    Clear();
    AppendCopies(other);
}

bool TLandCodeRecs::FindRecordWithoutCurrency(int &index, int &code) const
{
    for (int i = 0; i < Count(); ++i) {
        // The out values are set only when a record without currency is found; on a true result
        // they keep what the caller put in.
        if (m_items[size_t(i)]->GetCheckCode() == 3) {
            index = i;
            code = 3;
            return false;
        }
    }
    return true;
}

void TLandCodeRecs::Delete(int index)
{
    // Erasing destroys the record and moves the later ones down by one, so indexes and pointers a
    // caller kept must be fetched again.
    if (index >= 0 && index < Count())
        m_items.erase(m_items.begin() + index);
}

TCurrencyRec *TLandCodeRecs::GetItem(int index) const
{
    return index >= 0 && index < Count() ? m_items[size_t(index)].get() : nullptr;
}

int TLandCodeRecs::IndexOfLand(const QString &land) const
{
    // Add, AppendCopies and LoadFromConfig do not check for duplicates, so a country can occur
    // twice; lookups then see only the earlier record.
    for (int i = 0; i < Count(); ++i) {
        if (m_items[size_t(i)]->Land == land)
            return i;
    }
    return -1;
}

TCurrencyRec *TLandCodeRecs::FindLand(const QString &land) const
{
    // A missing country gives index -1, which GetItem turns into nullptr.
    return GetItem(IndexOfLand(land));
}

QString TLandCodeRecs::GetCurrencyOfLand(const QString &land) const
{
    const TCurrencyRec *record = FindLand(land);
    return record ? record->Wkz : QString();
}

void TLandCodeRecs::CopyByLanguage(const QString &language, TLandCodeRecs *target) const
{
    // Copying into the same list would append to m_items while the loop below walks through it.
    if (!target || target == this)
        return;
    for (const auto &item : m_items) {
        if (item->Spk == language) {
            auto copy = std::make_unique<TCurrencyRec>();
            copy->Assign(*item);
            target->Add(std::move(copy));
        }
    }
}

void TLandCodeRecs::LoadFromConfig(TZubConfig &config, const QString &key)
{
    // Clearing comes before the first check, so a missing or unreadable Count leaves an empty list
    // and not the previous countries. A Count too large for int becomes 0 in toInt, and a negative
    // one skips the loop, both with the same result.
    Clear();
    QString countText;
    if (!config.ReadAttribute(key, u"Count"_s, countText) || !IsIntegerText(countText.trimmed()))
        return;
    const int count = countText.trimmed().toInt();
    for (int i = 0; i < count; ++i) {
        const QString itemKey = key + u"\\Item"_s + QString::number(i);
        auto record = std::make_unique<TCurrencyRec>();
        config.ReadAttribute(itemKey, u"Land"_s, record->Land);
        config.ReadAttribute(itemKey, u"Wkz"_s, record->Wkz);
        config.ReadAttribute(itemKey, u"Text"_s, record->Text);
        config.ReadAttribute(itemKey, u"Spk"_s, record->Spk);
        // A missing attribute is read as hidden here, although a newly created record starts as
        // visible.
        record->Visible = config.ReadAttributeBool(itemKey, u"Visible"_s, false);
        // SetRate still applies after the fallback: a missing or unreadable rate becomes 1, and so
        // does a stored 0.
        record->SetRate(ReadDecimalAttribute(config, itemKey, u"Rate"_s, 1));
        record->TaxRate = ReadDecimalAttribute(config, itemKey, u"TaxRate"_s, 0);
        config.ReadMultiSprache(itemKey + u"\\CountryTxt"_s, record->CountryTxt);
        m_items.push_back(std::move(record));
    }
}

void TLandCodeRecs::SaveToConfig(TZubConfig &config, const QString &key) const
{
    zubconfig::InUpdate(config, [&] {
        // The old key goes first, so that a list shrinking from five countries to three leaves no
        // Item3 and Item4 behind.
        config.DeleteKey(key);
        config.WriteAttributeInteger(key, u"Count"_s, Count());
        for (int i = 0; i < Count(); ++i) {
            const TCurrencyRec &record = *m_items[size_t(i)];
            const QString itemKey = key + u"\\Item"_s + QString::number(i);
            config.WriteAttribute(itemKey, u"Land"_s, record.Land);
            config.WriteAttribute(itemKey, u"Wkz"_s, record.Wkz);
            config.WriteAttribute(itemKey, u"Text"_s, record.Text);
            config.WriteAttribute(itemKey, u"Spk"_s, record.Spk);
            config.WriteAttribute(itemKey, u"Visible"_s, record.Visible ? u"1"_s : u"0"_s);
            // Both numbers are written as decimal texts, the form ReadDecimalAttribute parses when
            // loading.
            config.WriteAttribute(itemKey, u"Rate"_s, record.Rate().ToText());
            config.WriteAttribute(itemKey, u"TaxRate"_s, record.TaxRate.ToText());
            config.WriteMultiSprache(itemKey + u"\\CountryTxt"_s, record.CountryTxt);
        }
    });
}

// --- price texts ----------------------------------------------------------------------

TPrice PriceToDecimal(const QString &text)
{
    // the check is the reading: what passes it has its exact value
    const QString trimmed = text.trimmed();
    TPrice value;
    // The result 0 is also a real price, so a caller that must tell the two apart has to ask
    // IsValidPrice first, as FormatPrice does.
    if (!IsValidPrice(trimmed) || !TZubDecimal::TryParse(trimmed, value))
        return 0;
    return value;
}

QString PriceToText(int width, int decimals, const TPrice &value)
{
    if (width < 0 || width > 64 || decimals < 0 || decimals > TZubDecimal::MaxScale)
        return u"0.00"_s;
    // The width only pads and never cuts: 12.5 with two decimals and width 8 gives three blanks
    // and 12.50, while width 3 gives 12.50 in full.
    return value.ToFixedText(decimals).rightJustified(width, u' ');
}

QString StripCurrency(const QString &text, TZubConfig *config)
{
    if (!config)
        return text.trimmed();
    // The code is removed wherever it stands, in front or behind: with EUR set, both "EUR 12.50"
    // and "12.50 EUR" give 12.50. With an empty code the text comes back as passed, outer blanks
    // included.
    const QString currency = config->ReadString(KeyCurrentCurrency, u"EUR"_s);
    if (currency.isEmpty())
        return text;
    QString result = text;
    result.remove(currency);
    return result.trimmed();
}

QString PriceToStoredText(const QString &text, TZubConfig *config)
{
    // The order matters: only when the currency code and the blanks are gone can a plus sign be
    // the first character. "EUR +1 234,50" becomes "+1234,50", then "1234,50", and once accepted
    // as a price "1234.50".
    QString plain = StripCurrency(text, config);
    plain.remove(u' ');
    if (plain.startsWith(u'+'))
        plain.remove(0, 1);
    // A rejected text is returned as typed, not in its partly stripped form, so the user's input
    // is not altered.
    if (plain.isEmpty() || !IsValidPrice(plain))
        return text;
    plain.replace(u',', u'.');
    return plain;
}

QString PrefixCurrency(const QString &text, TZubConfig *config, const QString &land)
{
    if (!config)
        return text;
    QString currency;
    if (land.isEmpty()) {
        currency = config->ReadString(KeyCurrentCurrency, u"EUR"_s);
    } else {
        // FormatPrice names a country only after a successful conversion, so in that case the
        // country is known to be in the list.
        TLandCodeRecs list;
        ReadUserLandCodes(*config, list);
        currency = list.GetCurrencyOfLand(land);
    }
    return currency + u' ' + text;
}

QString GetPriceSubstituteText(TZubConfig *config)
{
    if (!config)
        return QString();
    TLandCodeRecs list;
    ReadUserLandCodes(*config, list);
    const TCurrencyRec *record = list.FindLand(config->ReadString(KeyCurrentCountry, QString()));
    return record ? record->Text : QString();
}

bool TryGetRateFactor(
    const QString &landA, const QString &landB, TZubConfig *config, TZubDecimal &factor)
{
    // The factor is set before anything can fail, so each false return leaves it at 1.
    factor = 1;
    if (!config)
        return false;
    try {
        TLandCodeRecs list;
        ReadUserLandCodes(*config, list);
        const TCurrencyRec *a = list.FindLand(landA);
        const TCurrencyRec *b = list.FindLand(landB);
        if (!a || !b)
            return false;
        // A price in the currency of landA times this factor is the price in that of landB, so a
        // rate states what one currency unit is worth in a common base. With rates 1 and 0.8 the
        // factor is 1.25, and 10 becomes 12.5.
        factor = a->Rate() / b->Rate();
        return true;
    } catch (const std::exception &e) {
        // An error while reading the list is logged and reported as a missing rate, so a price can
        // still be shown in its own currency.
        qCWarning(lcCatalogue).noquote() << "reading the exchange rates failed:"
                                         << GetExceptionMessage(e);
        return false;
    }
}

TZubDecimal GetRateFactor(const QString &landA, const QString &landB, TZubConfig *config)
{
    TZubDecimal factor = 1;
    // The result is ignored on purpose of the simpler signature: a factor of 1 may mean equal
    // rates or a missing country. Callers that label the converted amount need TryGetRateFactor.
    TryGetRateFactor(landA, landB, config, factor);
    return factor;
}

QString GetCountryCurrency(const QString &land, TZubConfig *config)
{
    if (!config)
        return QString();
    TLandCodeRecs list;
    ReadUserLandCodes(*config, list);
    return list.GetCurrencyOfLand(land);
}

int SystemCurrencyDecimals()
{
    // the currency form of the interface language, kept with its settings
    return DisplayFormatSettings().CurrencyDecimals;
}

QChar SystemDecimalChar()
{
    return DisplayFormatSettings().DecimalSeparator;
}

QString PriceInvalidMarker()
{
    return TranslateW(u"!!(ungültiger Preis)"_s);
}

QString FormatPrice(const QString &stored, TZubConfig *config, const TTypeConfig *priceConfig)
{
    bool invalid = false;
    return FormatPrice(stored, config, priceConfig, invalid);
}

QString FormatPrice(
    const QString &stored, TZubConfig *config, const TTypeConfig *priceConfig, bool &invalid)
{
    // The flag is reset before the early returns, so a value left over from an earlier call cannot
    // mark this price as invalid.
    invalid = false;
    // A configuration of another type gives a null pointer here, just like a missing one, and the
    // stored text is shown unformatted.
    const auto *price = dynamic_cast<const TPriceTypeConfig *>(priceConfig);
    if (!config || !price)
        return stored;
    try {
        const QString clean = StripCurrency(stored, config);
        // The global switch replaces the field's own choice for two things only, the substitute
        // text and the currency code. Decimals, decimal character and target country still come
        // from the field.
        const bool global = config->IsPriceGlobalVisConfig();
        const bool showSubstitute = global ? config->IsFillPrice() : price->PriceShowAltText;
        if (!IsValidPrice(clean)) {
            // An empty price shows nothing; a text that is no price is shown as
            // it stands and marked, so that it is neither taken for a zero nor
            // hidden behind the substitute text.
            if (clean.isEmpty())
                return QString();
            invalid = true;
            return stored.trimmed() + u' ' + PriceInvalidMarker();
        }
        TPrice value = PriceToDecimal(clean);
        // Zero is tested before conversion and rounding, so a small price such as 0.001 that
        // rounds to 0.00 is still shown as a number. The substitute comes without currency code
        // and may be empty.
        if (value.IsZero() && showSubstitute)
            return GetPriceSubstituteText(config);

        const QString country = CurrentCountry(*config);
        const bool foreign = !price->PriceUseDefCurr && price->PriceLandCode != country;
        // Without a rate for both countries the price stays in the current
        // currency: never the unconverted amount under the other code.
        bool converted = false;
        // The stored amount counts as a price of the current country, hence the factor runs from
        // that country to the one of the field.
        if (foreign) {
            TZubDecimal factor = 1;
            if (TryGetRateFactor(country, price->PriceLandCode, config, factor)) {
                value *= factor;
                converted = true;
            }
        }

        int decimals = price->PriceDecCount;
        QChar decimalChar = price->PriceDecChar.isEmpty() ? QChar(u',') : price->PriceDecChar.at(0);
        // The system settings replace both values together, so the decimal count and the decimal
        // character always come from the same source.
        if (price->PriceUseOsSettings) {
            decimals = SystemCurrencyDecimals();
            decimalChar = SystemDecimalChar();
        }
        // Rounding happens here, after the conversion, so the factor is applied to the unrounded
        // price.
        QString text = PriceToText(price->PricePreDecCount, decimals, value);
        text = ReplaceDecimalChars(text.trimmed(), decimalChar);
        // Blanks must go before the currency is added, because PrefixCurrency puts in the one
        // blank that has to stay. With two decimals, a decimal comma and EUR, 1234.5 runs through
        // "1234.50" and "1234,50" to "EUR 1234,50".
        text.remove(u' ');

        const bool showCurrency = global ? config->IsPriceWithCurrency() : price->PriceShowCurrSymbol;
        if (showCurrency)
            text = PrefixCurrency(text, config, converted ? price->PriceLandCode : QString());
        return text;
    } catch (const std::exception &e) {
        // The cause is logged because the exception raised next names only the stored price.
        qCWarning(lcCatalogue).noquote() << "formatting a price failed:" << GetExceptionMessage(e);
        RaiseInvalidPrice(stored);
    }
}

bool PriceTextFits(const QString &typed, const TTypeConfig *priceConfig)
{
    const auto *price = dynamic_cast<const TPriceTypeConfig *>(priceConfig);
    if (!price)
        return true;
    // The extra 1 is the decimal character: five digits before it and two after it allow eight
    // characters.
    const qsizetype max = qsizetype(price->PricePreDecCount) + price->PriceDecCount + 1;
    if (typed.size() <= max)
        return true;
    const QChar decimal = GetDecimalChar(typed);
    if (decimal.isNull())
        return false;
    const qsizetype before = typed.indexOf(decimal);
    // For a longer text only the digits before the decimal character count. With limits 5 and 2,
    // "12345,678" passes as 5 + 2 + 1 = 8, and "123456,78" fails as 6 + 2 + 1 = 9.
    return before + price->PriceDecCount + 1 <= max;
}

QString PadPriceDecimals(const QString &typed, int decimals)
{
    try {
        const QChar decimal = GetDecimalChar(typed);
        QString text = typed;
        qsizetype integerLength = text.size();
        if (decimal.isNull()) {
            text += u'.';
        } else {
            integerLength = text.indexOf(decimal);
        }
        // The wanted length is the integer part, the decimal character and the decimals. "12,5"
        // with two decimals is filled to 2 + 2 + 1 = 5 characters, "12,50"; "12" first becomes
        // "12." and then "12.00". A negative count is taken as 0.
        const qsizetype wanted = integerLength + qMax(decimals, 0) + 1;
        if (text.size() < wanted)
            text = text.leftJustified(wanted, u'0');
        return text;
    } catch (const std::exception &) {
        // On an error the typed text is handed back untouched, so padding never costs the user the
        // input.
        return typed;
    }
}

// --- date texts -----------------------------------------------------------------------

QString FormatDate(const QString &language, const TDateTypeConfig *config, const QDate &date)
{
    if (!date.isValid())
        RaiseInvalidDate();
    // Without a configuration the default mask applies and the language has no influence.
    const QString mask
        = config ? config->GetDateMask(language) : QString::fromUtf16(DefaultDateMask);
    const QString text = date.toString(MaskToQtFormat(mask));
    // A mask that produces no text counts as a failure, so callers never get an empty date text.
    if (text.isEmpty())
        RaiseInvalidDate();
    return text;
}

QString FormatDateTimeText(
    const QString &language, const TDateTypeConfig *config, const QDateTime &dateTime)
{
    if (!dateTime.isValid())
        RaiseInvalidDate();
    const QString mask
        = config ? config->GetTimeMask(language) : QString::fromUtf16(DefaultTimeMask);
    const QString time = dateTime.time().toString(MaskToQtFormat(mask));
    if (time.isEmpty())
        RaiseInvalidDate();
    // Date and time are formatted by separate masks and joined by one blank; the date part raises
    // its own error.
    return FormatDate(language, config, dateTime.date()) + u' ' + time;
}

namespace
{

// Longer texts are let through to the validity check when they begin with eight digits, since
// FormatDateTimeStampTo needs the time behind the date. A caller that wants a plain date must
// check the length itself, as FormatDateStamp does.
bool IsStampOfDate(const QString &stamp)
{
    return stamp.size() >= 8 && IsDigitsText(QStringView(stamp).left(8))
        && IsValidDateStamp(stamp);
}

} // namespace

QString FormatDateStamp(TZubConfig *config, const QString &language, const QString &stamp)
{
    if (stamp.size() != 8 || !IsStampOfDate(stamp))
        return stamp;
    if (!config)
        return FormatDate(language, nullptr, StampToDate(stamp));
    // The global date configuration is read on each call; callers formatting many stamps can read
    // it once and use FormatDateStampTo.
    TDateTypeConfig dateConfig;
    config->ReadDateTypeConfig(&dateConfig);
    return FormatDate(language, &dateConfig, StampToDate(stamp));
}

QString FormatDateStampTo(
    const TDateTypeConfig *config, const QString &stamp, const QString &language, QDate &date)
{
    // A missing configuration returns the stamp itself here, whereas FormatDateStamp falls back to
    // the default mask. The out value stays unchanged on this path, so the caller must preset it.
    if (!config || !IsStampOfDate(stamp))
        return stamp;
    try {
        date = StampToDate(stamp);
        return FormatDate(language, config, date);
    } catch (const std::exception &) {
        RaiseInvalidDate();
    }
}

QString FormatDateTimeStampTo(const TDateTypeConfig *config, const QString &stamp,
    const QString &language, QDateTime &dateTime)
{
    if (!config || !IsStampOfDate(stamp))
        return stamp;
    try {
        int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
        DecodeDateTimeStamp(stamp, year, month, day, hour, minute, second);
        const QTime time(hour, minute, second);
        // The hour, minute and second are checked before the out value is set; an hour of 25, for
        // example, raises the error and leaves dateTime as it was.
        if (!time.isValid())
            RaiseInvalidDate();
        dateTime = QDateTime(QDate(year, month, day), time);
        return FormatDateTimeText(language, config, dateTime);
    } catch (const std::exception &) {
        RaiseInvalidDate();
    }
}

namespace
{

// ParseDate and ParseDateTime both take mask and separator from here, so a date is read by the
// same rules with or without a time behind it.
void DateMaskAndSeparator(
    const TDateTypeConfig &config, const QString &language, QString &mask, QString &separator)
{
    if (config.UseOsSettings) {
        mask = SystemDateMask().toLower();
        separator = SystemDateSeparator();
    } else {
        mask = config.GetDateMaskPlain(language, true);
        separator = config.GetDateSeparator(language);
    }
}

} // namespace

QDate ParseDate(const QString &text, const QString &language, const TDateTypeConfig &config)
{
    QString mask;
    QString separator;
    DateMaskAndSeparator(config, language, mask, separator);
    return ParseDateByFormat(text, mask, separator);
}

QDateTime ParseDateTime(const QString &text, const QString &language, const TDateTypeConfig &config)
{
    QString dateMask;
    QString dateSeparator;
    DateMaskAndSeparator(config, language, dateMask, dateSeparator);
    // The date is taken to be as long as its mask: with a mask of ten characters, "01.02.2024
    // 10:30" gives "01.02.2024".
    const QDate date = ParseDateByFormat(text.left(dateMask.size()), dateMask, dateSeparator);

    QString timeMask;
    QString timeSeparator;
    if (config.UseOsSettings) {
        timeMask = SystemTimeMask().toLower();
        timeSeparator = SystemTimeSeparator();
    } else {
        timeMask = config.GetTimeMaskPlain(language, true);
        timeSeparator = config.GetTimeSeparator(language);
    }
    // 1-based positions of the separator in the mask and in the text
    const qsizetype maskSep = timeSeparator.isEmpty() ? 0 : timeMask.indexOf(timeSeparator) + 1;
    const qsizetype textSep = timeSeparator.isEmpty() ? 0 : text.indexOf(timeSeparator) + 1;
    // When the mask or the text has no usable separator, the whole text goes to the time parser.
    QString timePart = text;
    if (maskSep >= 2 && textSep >= 1) {
        // Starting at the separator, both positions step back over the hour letters of the mask.
        // For a mask "hh:mm" and "01.02.2024 10:30" the separators are at 3 and 14, so the walk
        // starts at 2 and 13 and ends at 0 and 11. As a 0-based index, 11 is the first hour digit,
        // and five characters from there give "10:30".
        qsizetype maskPos = maskSep - 1;
        qsizetype textPos = textSep - 1;
        while (maskPos >= 1 && textPos >= 1
            && timeMask.at(maskPos - 1).toLower() == u'h') {
            --maskPos;
            --textPos;
        }
        timePart = text.mid(textPos, timeMask.size());
    }
    const QTime time = ParseTimeByFormat(timePart, timeMask, timeSeparator);
    return QDateTime(date, time);
}

// --- the price table's stamp ----------------------------------------------------------

namespace
{

// Keys and PriceStampValues are matched by position, so a change to one list needs the same change
// in the other.
const QStringList PriceStampKeys { u"P_MATNR"_s, u"P_MVER"_s, u"P_WKZ"_s };

QStringList PriceStampValues()
{
    return { u"$$$"_s, QString(), u"$$$"_s };
}

} // namespace

void WritePriceStamp(TZubDbsBase &database)
{
    const QString today = DateToStamp(ClockNow().date());
    // The old row must go first: P_IDKEY is among the keys of the write below, so a row with an
    // earlier day would not match it and would stay beside the new one. ReadPriceStamp takes the
    // first row and could then report the old day.
    database.DeleteWhere(u"PREISE"_s, PriceStampKeys, PriceStampValues());
    TZubRecord row;
    row.SetValue(u"P_MATNR"_s, u"$$$"_s);
    row.SetValue(u"P_MVER"_s, QString());
    row.SetValue(u"P_WKZ"_s, u"$$$"_s);
    row.SetValue(u"P_IDKEY"_s, today);
    QStringList keys = PriceStampKeys;
    keys.append(u"P_IDKEY"_s);
    QStringList values = PriceStampValues();
    values.append(today);
    database.InsertOrUpdateRecord(u"PREISE"_s, keys, nullptr, row, values);
}

QDate ReadPriceStamp(TZubDbsBase &database)
{
    TZubRecords rows;
    // Values come before keys here, the reverse of DeleteWhere. Both are string lists, so the
    // compiler does not notice a swap.
    database.ReadRecords(rows, u"PREISE"_s, PriceStampValues(), PriceStampKeys);
    if (rows.Count() == 0)
        return QDate();
    const QString stamp = rows.GetRecord(0)->ValueOrEmpty(u"P_IDKEY"_s).trimmed();
    try {
        const QDate date = ParseDateText(stamp, QDate());
        // A date in year 1 or before is treated like a missing stamp, so callers need to test only
        // for a null date.
        return date.isValid() && date.year() > 1 ? date : QDate();
    } catch (const std::exception &) {
        return QDate();
    }
}
