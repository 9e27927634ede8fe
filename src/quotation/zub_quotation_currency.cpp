#include "quotation/zub_quotation_currency.h"

#include "config/zub_config.h"
#include "config/zub_config_routines.h"
#include "foundation/text/zub_string_utils.h"
#include "orders/zub_order_items.h"

#include <QLocale>

using namespace Qt::StringLiterals;

namespace
{

// Whether the currency goes with the text in the mode: in brackets after a
// caption while the prices go without it, after a price while they carry it.
bool CurrencyShown(TZubConfig &config, bool bracketMode)
{
    if (!IsPriceDisplayActive(config))
        return false;
    return bracketMode != config.IsPriceWithCurrency();
}

} // namespace

QString CaptionWithCurrency(TZubConfig &config, const QString &fieldName, const QString &caption,
    bool bracketMode, const QString &currency)
{
    if (!IsPriceColumn(fieldName) || !CurrencyShown(config, bracketMode))
        return caption;
    return bracketMode ? caption + u" ("_s + currency + u")"_s : caption + u" "_s + currency;
}

QString FormatAmountWithCurrency(
    TZubConfig &config, const QString &currency, bool bracketMode, const TZubDecimal &value)
{
    const QString text = value.ToFixedText(2);
    return CurrencyShown(config, bracketMode) ? text + u" "_s + currency : text;
}

QString LocaleAmountText(const TZubDecimal &value, int decimals)
{
    // the rounded text read as a double and written with the same decimals
    // gives back those digits, now with the locale's separators
    const QString fixed = value.ToFixedText(decimals);
    return QLocale().toString(QLocale::c().toDouble(fixed), 'f', decimals);
}

QString LabelWithCurrency(TZubConfig &config, const QString &label, const QString &currency)
{
    if (!CurrencyShown(config, true))
        return label;
    if (label.endsWith(u':'))
        return label.chopped(1) + u" ("_s + currency + u"):"_s;
    return label + u" ("_s + currency + u")"_s;
}
