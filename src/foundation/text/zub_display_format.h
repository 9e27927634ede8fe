#pragma once

// Numbers, amounts and dates as the user sees and types them: in the form of
// the interface language. The language sets Qt's default locale; every text
// made here follows it and changes with it (German 4,55 and 31.12.2026,
// English 4.55 and 12/31/2026). Files, configuration values and the database
// keep their own fixed forms and never come through here.

#include "foundation/text/zub_decimal.h"
#include "foundation/text/zub_format.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QTime>

// The locale of the interface language (Qt's default locale).
QLocale DisplayLocale();
// The format settings of that locale, with a four-digit year in the short
// date; rebuilt when the language changes.
const TFormatSettings &DisplayFormatSettings();

// The locale's short date format (Qt letters) with a four-digit year, and its
// long time format without a time-zone name.
QString DisplayShortDateFormat(const QLocale &locale);
QString DisplayLongTimeFormat(const QLocale &locale);

// A date, a date and time, a time of the display locale; an invalid value
// gives an empty text.
QString DisplayDateText(const QDate &date);
QString DisplayDateTimeText(const QDateTime &dateTime);
QString DisplayTimeText(const QTime &time);

// An exact amount with that many decimals and the locale's separators; with
// grouped the thousands are separated ("1.234,50").
QString DisplayAmountText(const TZubDecimal &value, int decimals, bool grouped = true);
// A number as short as it is exact ("7,1", "12"), without grouping.
QString DisplayNumberText(const TZubDecimal &value);
QString DisplayNumberText(double value);
// A stored number text ("7.1" or "7,1", as catalogue data and files hold it)
// in the display form; a text that is no number comes back unchanged.
QString DisplayStoredNumber(const QString &stored);

// Reads what the user typed: the display form (grouping allowed where the
// groups have three digits) and, where that cannot be mistaken, the other
// separator as the decimal one ("4.55" in German, "4,55" in English). A
// separator that could be either ("1.000" in German) is read as the locale
// means it; a locale that shows no grouping (C) takes it as the decimal one.
// False, and 0, for a text that is no number.
bool TryReadDisplayNumber(const QString &typed, TZubDecimal &value);
// The typed number as TryReadDisplayNumber reads it, in the plain form with
// "." and without grouping ("-1234.50"); empty for a text that is no number.
QString PlainNumberOfTyped(const QString &typed);
bool TryReadDisplayNumber(const QString &typed, double &value);
