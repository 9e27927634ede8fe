#include "quotation/zub_quotation_currency.h"

#include "config/zub_config.h"
#include "config/zub_config_routines.h"
#include "foundation/text/zub_display_format.h"
#include "foundation/text/zub_string_utils.h"
#include "orders/zub_order_items.h"


using namespace Qt::StringLiterals;

namespace
{

// Whether the currency goes with the text in the mode: in brackets after a
// caption while the prices go without it, after a price while they carry it.
bool CurrencyShown(TZubConfig &config, bool bracketMode, const QString &currency)
{
    // no currency known: nothing to show, never an empty "()"
    if (currency.isEmpty() || !IsPriceDisplayActive(config))
        return false;
    return bracketMode != config.IsPriceWithCurrency();
}

} // namespace

QString CaptionWithCurrency(TZubConfig &config, const QString &fieldName, const QString &caption,
    bool bracketMode, const QString &currency)
{
    if (!IsPriceColumn(fieldName) || !CurrencyShown(config, bracketMode, currency))
        return caption;
    return bracketMode ? caption + u" ("_s + currency + u")"_s : caption + u" "_s + currency;
}

QString FormatAmountWithCurrency(
    TZubConfig &config, const QString &currency, bool bracketMode, const TZubDecimal &value)
{
    const QString text = DisplayAmountText(value, 2);
    return CurrencyShown(config, bracketMode, currency) ? text + u" "_s + currency : text;
}

QString LocaleAmountText(const TZubDecimal &value, int decimals)
{
    return DisplayAmountText(value, decimals);
}

QString LabelWithCurrency(TZubConfig &config, const QString &label, const QString &currency)
{
    if (!CurrencyShown(config, true, currency))
        return label;
    if (label.endsWith(u':'))
        return label.chopped(1) + u" ("_s + currency + u"):"_s;
    return label + u" ("_s + currency + u")"_s;
}
