#include "foundation/text/zub_display_format.h"

#include "foundation/text/zub_string_utils.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace
{

struct TDisplayCache {
    QLocale locale = QLocale::c();
    TFormatSettings settings = TFormatSettings::Invariant();
    bool built = false;
};

QChar FirstChar(const QString &text, QChar fallback)
{
    return text.isEmpty() ? fallback : text.at(0);
}

// Inserts the group separator every three digits of the whole part.
QString Grouped(const QString &whole, const QString &separator)
{
    QString text = whole;
    for (qsizetype at = text.size() - 3; at > 0; at -= 3)
        text.insert(at, separator);
    return text;
}

// The plain "." form of a fixed or plain decimal text put into the locale's
// separators and sign.
QString LocalizedDigits(QString fixed, const QLocale &locale, bool grouped)
{
    const bool negative = fixed.startsWith(u'-');
    if (negative)
        fixed.remove(0, 1);
    const qsizetype point = fixed.indexOf(u'.');
    QString whole = point < 0 ? fixed : fixed.left(point);
    const QString fraction = point < 0 ? QString() : fixed.mid(point + 1);
    if (grouped && !(locale.numberOptions() & QLocale::OmitGroupSeparator))
        whole = Grouped(whole, locale.groupSeparator());
    QString text = negative ? locale.negativeSign() + whole : whole;
    if (!fraction.isEmpty())
        text += locale.decimalPoint() + fraction;
    return text;
}

// Not empty and only the digits 0-9.
bool AllDigits(QStringView text)
{
    return IsDigitsText(text) && !text.startsWith(u'-');
}

// Whole-number digits with the separator between groups of three.
bool IsGroupedWhole(QStringView whole, QChar separator)
{
    const QList<QStringView> parts = whole.split(separator);
    // "0,125" is no grouping: a grouped number starts with a digit other than 0
    if (parts.size() < 2 || parts.first().size() > 3 || !AllDigits(parts.first())
        || parts.first().startsWith(u'0'))
        return false;
    for (qsizetype i = 1; i < parts.size(); ++i) {
        if (parts.at(i).size() != 3 || !AllDigits(parts.at(i)))
            return false;
    }
    return true;
}

// The typed text with "." as its only separator, or an empty text when it
// is not read as a number.
QString DottedForm(const QString &typed, const QLocale &locale)
{
    QString text = typed.trimmed();
    text.remove(u' ');
    text.remove(QChar(0xA0));
    text.remove(QChar(0x202F));
    QString sign;
    if (text.startsWith(u'-') || text.startsWith(locale.negativeSign()) || text.startsWith(u'+')) {
        if (!text.startsWith(u'+'))
            sign = u"-"_s;
        text.remove(0, 1);
    }
    const QChar decimal = FirstChar(locale.decimalPoint(), u'.');
    const QChar group = FirstChar(locale.groupSeparator(), decimal == u'.' ? u',' : u'.');
    // the other one of "." and ","
    const QChar other = decimal == u',' ? QChar(u'.') : QChar(u',');
    const qsizetype decimals = text.count(decimal);
    const qsizetype others = text.count(other);
    const qsizetype groups = group == decimal || group == other ? 0 : text.count(group);

    QString whole = text;
    QString fraction;
    bool hasFraction = false;
    if (decimals > 1) {
        return QString();
    } else if (decimals == 1) {
        // the locale's decimal separator; the other character can only group
        const qsizetype at = text.indexOf(decimal);
        whole = text.left(at);
        fraction = text.mid(at + 1);
        hasFraction = true;
        if (others > 0 && !IsGroupedWhole(whole, other))
            return QString();
        whole.remove(other);
    } else if (others == 1) {
        // "1.000" in German groups as the locale does; "4.55" can only be a
        // decimal separator
        const qsizetype at = text.indexOf(other);
        // a locale that shows no grouping (the C locale) reads it as decimal
        const bool grouping = locale.language() != QLocale::C
            && !(locale.numberOptions() & QLocale::OmitGroupSeparator);
        const bool asGroup = grouping && other == group && IsGroupedWhole(text, other);
        if (asGroup) {
            whole.remove(other);
        } else {
            whole = text.left(at);
            fraction = text.mid(at + 1);
            hasFraction = true;
        }
    } else if (others > 1) {
        if (!IsGroupedWhole(text, other))
            return QString();
        whole.remove(other);
    }
    if (groups > 0) {
        if (!IsGroupedWhole(whole, group))
            return QString();
        whole.remove(group);
    }
    if (!AllDigits(whole) && !(hasFraction && whole.isEmpty()))
        return QString();
    if (hasFraction && !fraction.isEmpty() && !AllDigits(fraction))
        return QString();
    if (hasFraction && fraction.isEmpty() && whole.isEmpty())
        return QString();
    if (whole.isEmpty())
        whole = u"0"_s;
    return fraction.isEmpty() ? sign + whole : sign + whole + u'.' + fraction;
}

} // namespace

QLocale DisplayLocale()
{
    return QLocale();
}

QString DisplayShortDateFormat(const QLocale &locale)
{
    QString format = locale.dateFormat(QLocale::ShortFormat);
    if (!format.contains(u"yyyy"_s))
        format.replace(u"yy"_s, u"yyyy"_s);
    return format;
}

QString DisplayLongTimeFormat(const QLocale &locale)
{
    QString format = locale.timeFormat(QLocale::LongFormat);
    format.remove(u't');
    return format.trimmed();
}

const TFormatSettings &DisplayFormatSettings()
{
    // every thread keeps its own copy, so a worker never reads one that is
    // being rebuilt
    thread_local TDisplayCache cache;
    const QLocale locale = DisplayLocale();
    if (!cache.built || cache.locale != locale) {
        TFormatSettings settings = TFormatSettings::FromLocale(locale);
        QString shortDate = settings.ShortDateFormat;
        if (!shortDate.contains(u"yyyy"_s, Qt::CaseInsensitive))
            shortDate.replace(u"yy"_s, u"yyyy"_s, Qt::CaseInsensitive);
        settings.ShortDateFormat = shortDate;
        cache.settings = settings;
        cache.locale = locale;
        cache.built = true;
    }
    return cache.settings;
}

QString DisplayDateText(const QDate &date)
{
    if (!date.isValid())
        return QString();
    const QLocale locale = DisplayLocale();
    return locale.toString(date, DisplayShortDateFormat(locale));
}

QString DisplayTimeText(const QTime &time)
{
    if (!time.isValid())
        return QString();
    const QLocale locale = DisplayLocale();
    return locale.toString(time, DisplayLongTimeFormat(locale));
}

QString DisplayDateTimeText(const QDateTime &dateTime)
{
    if (!dateTime.isValid())
        return QString();
    return DisplayDateText(dateTime.date()) + u' ' + DisplayTimeText(dateTime.time());
}

QString DisplayAmountText(const TZubDecimal &value, int decimals, bool grouped)
{
    // the digits of the rounded decimal itself, never of a double: the
    // locale gives only the separators and the sign
    return LocalizedDigits(value.ToFixedText(decimals), DisplayLocale(), grouped);
}

QString DisplayNumberText(const TZubDecimal &value)
{
    return LocalizedDigits(value.ToText(), DisplayLocale(), false);
}

QString DisplayNumberText(double value)
{
    if (!std::isfinite(value))
        return QString::number(value);
    return DisplayNumberText(TZubDecimal::FromDouble(value));
}

QString DisplayStoredNumber(const QString &stored)
{
    const QString trimmed = stored.trimmed();
    TZubDecimal value;
    // plain digits with at most one separator: an exponent or a text is no
    // quantity to restyle
    if (trimmed.isEmpty() || trimmed.contains(u'e', Qt::CaseInsensitive)
        || !TZubDecimal::TryParse(trimmed, value))
        return stored;
    QString dotted = trimmed;
    dotted.replace(u',', u'.');
    if (dotted.startsWith(u'+'))
        dotted.remove(0, 1);
    // the stored digits as they stand ("2.50" keeps its zero)
    return LocalizedDigits(dotted, DisplayLocale(), false);
}

QString PlainNumberOfTyped(const QString &typed)
{
    return DottedForm(typed, DisplayLocale());
}

bool TryReadDisplayNumber(const QString &typed, TZubDecimal &value)
{
    value = 0;
    const QString dotted = PlainNumberOfTyped(typed);
    if (dotted.isEmpty())
        return false;
    return TZubDecimal::TryParse(dotted, value);
}

bool TryReadDisplayNumber(const QString &typed, double &value)
{
    value = 0;
    TZubDecimal exact;
    if (!TryReadDisplayNumber(typed, exact))
        return false;
    value = exact.ToDouble();
    return true;
}
