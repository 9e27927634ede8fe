#pragma once

// The currency shown with the prices and amounts of quotes and orders. While
// the catalogue shows prices (IsPriceDisplayActive), a price column or label
// carries the currency in brackets when the prices themselves are shown
// without it, and a price or amount carries it after a blank when prices are
// shown with their currency. While prices are not shown nothing changes.

#include "foundation/text/zub_decimal.h"

#include <QString>

class TZubConfig;

// An ORDERITEM price column ("TABLE.FIELD"): with bracketMode and prices
// shown without currency the caption + " (" + currency + ")"; without
// bracketMode and prices shown with currency the caption + " " + currency;
// otherwise the caption.
QString CaptionWithCurrency(TZubConfig &config, const QString &fieldName, const QString &caption,
    bool bracketMode, const QString &currency);
// The value with two decimals in the interface language's form, followed by
// " " + currency on the same rule.
QString FormatAmountWithCurrency(
    TZubConfig &config, const QString &currency, bool bracketMode, const TZubDecimal &value);
// The value rounded to the decimals (ties to even) in the interface language's
// number form, with its group separators.
QString LocaleAmountText(const TZubDecimal &value, int decimals);
// With prices shown without currency: "Sum:" becomes "Sum (EUR):", any
// other label gets " (EUR)" appended.
QString LabelWithCurrency(TZubConfig &config, const QString &label, const QString &currency);
