#include "foundation/text/zub_format.h"

#include "foundation/core/zub_codepage.h"
#include "foundation/core/zub_exception.h"
#include "foundation/text/zub_string_utils.h"

#include <QLocale>

#include <charconv>
#include <cmath>
#include <limits>

namespace
{

// ---------------------------------------------------------------------------
// Settings

// A Qt date or time format in the letters of FormatDateTime: M is the month,
// m the minute, H/h the hour, AP/ap the half of the day; quoted text stays.
QString QtFormatToDateTimeFormat(const QString &qtFormat)
{
    QString result;
    for (qsizetype i = 0; i < qtFormat.size(); ++i) {
        const QChar ch = qtFormat.at(i);
        if (ch == u'\'') {
            const qsizetype end = qtFormat.indexOf(u'\'', i + 1);
            const qsizetype stop = end < 0 ? qtFormat.size() - 1 : end;
            result += u'"';
            result += QStringView(qtFormat).mid(i + 1, stop - i - 1);
            result += u'"';
            i = stop;
            continue;
        }
        switch (ch.unicode()) {
        case u'M':
            result += u'm';
            break;
        case u'm':
            result += u'n';
            break;
        case u'H':
            result += u'h';
            break;
        case u'A':
        case u'a':
            if (i + 1 < qtFormat.size()
                && (qtFormat.at(i + 1) == u'P' || qtFormat.at(i + 1) == u'p')) {
                result += QStringLiteral("ampm");
                ++i;
            } else {
                result += ch;
            }
            break;
        case u't':
            // time zone: not part of the program's texts
            while (!result.isEmpty() && result.back() == u' ')
                result.chop(1);
            break;
        default:
            result += ch;
            break;
        }
    }
    return result;
}

QChar FirstSeparator(const QString &format, QChar fallback)
{
    bool quoted = false;
    for (const QChar ch : format) {
        if (ch == u'"') {
            quoted = !quoted;
            continue;
        }
        if (!quoted && !ch.isLetter())
            return ch;
    }
    return fallback;
}

void FillNames(TFormatSettings &settings, const QLocale &locale)
{
    settings.ShortMonthNames.clear();
    settings.LongMonthNames.clear();
    for (int month = 1; month <= 12; ++month) {
        settings.ShortMonthNames << locale.monthName(month, QLocale::ShortFormat);
        settings.LongMonthNames << locale.monthName(month, QLocale::LongFormat);
    }
    settings.ShortDayNames.clear();
    settings.LongDayNames.clear();
    for (int i = 0; i < 7; ++i) {
        const int day = i == 0 ? 7 : i; // Qt counts from Monday = 1
        settings.ShortDayNames << locale.dayName(day, QLocale::ShortFormat);
        settings.LongDayNames << locale.dayName(day, QLocale::LongFormat);
    }
}

// The decimals of the locale's currency, as the locale writes an amount of it
// (the symbol is left out, as it may hold a point of its own).
int CurrencyDecimalsOf(const QLocale &locale)
{
    const QString amount = locale.toCurrencyString(1.0, QStringLiteral("X"));
    const QString point = locale.decimalPoint();
    const qsizetype at = point.isEmpty() ? -1 : amount.indexOf(point);
    if (at < 0)
        return 0;
    int digits = 0;
    for (qsizetype i = at + point.size(); i < amount.size() && amount.at(i).isDigit(); ++i)
        ++digits;
    return digits;
}

// ---------------------------------------------------------------------------
// Errors

[[noreturn]] void ThrowInvalid(const QString &format)
{
    throw EConvertError(QStringLiteral("Format '") + format
        + QStringLiteral("' ungültig oder nicht kompatibel mit Argument"));
}

[[noreturn]] void ThrowNoArgument(const QString &format)
{
    throw EConvertError(QStringLiteral("Kein Argument für Format '") + format + u'\'');
}

// ---------------------------------------------------------------------------
// Floating values as decimal digits: value = 0.d1d2d3... * 10^exponent.

struct DecimalDigits {
    bool negative = false;
    QByteArray digits; // without trailing zeros; empty for zero
    int exponent = 0;
};

DecimalDigits ToDecimal(double value)
{
    DecimalDigits result;
    if (value == 0)
        return result;
    result.negative = value < 0;
    // 17 significant digits identify every double; rounding to fewer digits
    // then works on these (half away from zero).
    char buffer[64];
    const auto converted = std::to_chars(
        buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::scientific, 16);
    const char *end = converted.ptr;
    const char *p = buffer;
    result.digits.append(*p++);
    if (*p == '.')
        ++p;
    while (p < end && *p != 'e')
        result.digits.append(*p++);
    int exponent = 0;
    if (p < end && *p == 'e')
        std::from_chars(p[1] == '+' ? p + 2 : p + 1, end, exponent);
    result.exponent = exponent + 1;
    while (!result.digits.isEmpty() && result.digits.endsWith('0'))
        result.digits.chop(1);
    return result;
}

// Keeps `keep` leading digits, rounding half away from zero.
void RoundDigits(DecimalDigits &d, int keep)
{
    if (keep >= d.digits.size())
        return;
    if (keep < 0) {
        d.digits.clear();
        d.exponent = 0;
        return;
    }
    const bool up = d.digits.at(keep) >= '5';
    d.digits.truncate(keep);
    if (up) {
        int i = keep - 1;
        while (i >= 0 && d.digits.at(i) == '9') {
            d.digits[i] = '0';
            --i;
        }
        if (i < 0) {
            d.digits.prepend('1');
            d.exponent += 1;
        } else {
            d.digits[i] = char(d.digits.at(i) + 1);
        }
    }
    while (!d.digits.isEmpty() && d.digits.endsWith('0'))
        d.digits.chop(1);
    if (d.digits.isEmpty())
        d.exponent = 0;
}

QString SpecialFloat(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
}

// The digit at position i, "0" beyond the digits.
QChar DigitAt(const DecimalDigits &d, qsizetype i)
{
    return (i >= 0 && i < d.digits.size()) ? QChar(QLatin1Char(d.digits.at(i))) : QChar(u'0');
}

// The decimal separator and `count` digits from position `from`; nothing
// when count is 0 or less.
void AppendFraction(
    QString &result, const DecimalDigits &d, qsizetype from, int count, QChar separator)
{
    if (count <= 0)
        return;
    result += separator;
    for (int i = 0; i < count; ++i)
        result += DigitAt(d, from + i);
}

// Fixed form with `decimals` decimals; thousands separators when asked.
QString FormatFixed(double value, int decimals, const TFormatSettings &settings, bool grouped)
{
    if (!std::isfinite(value))
        return SpecialFloat(value);
    DecimalDigits d = ToDecimal(value);
    RoundDigits(d, d.exponent + decimals);
    const qsizetype count = d.digits.size();
    QString integral;
    if (count == 0 || d.exponent <= 0) {
        integral = QStringLiteral("0");
    } else {
        for (int i = 0; i < d.exponent; ++i)
            integral += DigitAt(d, i);
    }
    QString result;
    if (d.negative && count > 0)
        result += u'-';
    result += grouped ? GroupDigits(integral, settings.ThousandSeparator) : integral;
    AppendFraction(result, d, d.exponent, decimals, settings.DecimalSeparator);
    return result;
}

QString FormatExponent(double value, int precision, const TFormatSettings &settings)
{
    if (!std::isfinite(value))
        return SpecialFloat(value);
    DecimalDigits d = ToDecimal(value);
    RoundDigits(d, precision);
    const bool zero = d.digits.isEmpty();
    QString result;
    if (d.negative && !zero)
        result += u'-';
    result += DigitAt(d, 0);
    AppendFraction(result, d, 1, precision - 1, settings.DecimalSeparator);
    const int exponent = zero ? 0 : d.exponent - 1;
    result += u'E';
    result += exponent < 0 ? u'-' : u'+';
    result += QString::number(std::abs(exponent)).rightJustified(3, u'0');
    return result;
}

QString FormatGeneral(double value, int precision, const TFormatSettings &settings)
{
    if (!std::isfinite(value))
        return SpecialFloat(value);
    DecimalDigits d = ToDecimal(value);
    RoundDigits(d, precision);
    if (d.digits.isEmpty())
        return QStringLiteral("0");
    QString result;
    if (d.negative)
        result += u'-';
    const QString digits = QString::fromLatin1(d.digits);
    if (d.exponent > precision || d.exponent < -3) {
        result += digits.at(0);
        if (digits.size() > 1) {
            result += settings.DecimalSeparator;
            result += QStringView(digits).mid(1);
        }
        result += u'E';
        result += QString::number(d.exponent - 1);
    } else if (d.exponent <= 0) {
        result += u'0';
        result += settings.DecimalSeparator;
        result += QString(-d.exponent, u'0');
        result += digits;
    } else {
        if (digits.size() <= d.exponent) {
            result += digits;
            result += QString(d.exponent - digits.size(), u'0');
        } else {
            result += QStringView(digits).left(d.exponent);
            result += settings.DecimalSeparator;
            result += QStringView(digits).mid(d.exponent);
        }
    }
    return result;
}

QString FormatCurrency(double value, int decimals, const TFormatSettings &settings)
{
    if (!std::isfinite(value))
        return SpecialFloat(value);
    QString amount = FormatFixed(std::fabs(value), decimals, settings, true);
    const bool negative
        = value < 0 && FormatFixed(value, decimals, settings, false).startsWith(u'-');
    const QString &symbol = settings.CurrencyString;
    switch (settings.CurrencyFormat) {
    case 1:
        amount = amount + symbol;
        break;
    case 2:
        amount = symbol + u' ' + amount;
        break;
    case 3:
        amount = amount + u' ' + symbol;
        break;
    default:
        amount = symbol + amount;
        break;
    }
    return negative ? u'-' + amount : amount;
}

// Integers: digits with at least `precision` of them, zeros in front.
QString PadDigits(QString digits, int precision)
{
    if (precision > digits.size())
        digits.prepend(QString(precision - digits.size(), u'0'));
    return digits;
}

QString FormatSigned(qint64 value, int precision)
{
    const quint64 magnitude = value < 0 ? quint64(0) - quint64(value) : quint64(value);
    QString digits = PadDigits(QString::number(magnitude), precision);
    return value < 0 ? u'-' + digits : digits;
}

// The widest field a format may ask for, as the precision has its bound.
constexpr qint64 kMaxFieldWidth = 1000;

class FormatEngine
{
public:
    FormatEngine(const TFormatSettings &settings, const QString &format, const TFormatArg *args,
        qsizetype count)
        : m_settings(settings)
        , m_format(format)
        , m_args(args)
        , m_count(count)
    {
    }

    QString Run()
    {
        QString result;
        result.reserve(m_format.size() + 16);
        const qsizetype n = m_format.size();
        qsizetype i = 0;
        while (i < n) {
            const qsizetype percent = m_format.indexOf(u'%', i);
            if (percent < 0) {
                result += QStringView(m_format).mid(i);
                break;
            }
            result += QStringView(m_format).mid(i, percent - i);
            m_pos = percent + 1;
            result += Directive();
            i = m_pos;
        }
        return result;
    }

private:
    QChar Current() const { return m_pos < m_format.size() ? m_format.at(m_pos) : QChar(); }

    const TFormatArg &NextArg()
    {
        if (m_argIndex < 0 || m_argIndex >= m_count)
            ThrowNoArgument(m_format);
        return m_args[m_argIndex++];
    }

    // A decimal number or "*" (the next argument, which must be an integer).
    bool ReadNumber(qint64 &value)
    {
        if (Current() == u'*') {
            ++m_pos;
            const TFormatArg &arg = NextArg();
            if (arg.kind() != TFormatArg::Kind::Int32 && arg.kind() != TFormatArg::Kind::Int64)
                ThrowInvalid(m_format);
            value = arg.intValue();
            return true;
        }
        if (!Current().isDigit() || Current().unicode() > 0x7F)
            return false;
        value = 0;
        while (
            m_pos < m_format.size() && m_format.at(m_pos) >= u'0' && m_format.at(m_pos) <= u'9') {
            if (value < 100000000)
                value = value * 10 + (m_format.at(m_pos).unicode() - u'0');
            ++m_pos;
        }
        return true;
    }

    QString Directive()
    {
        if (Current() == u'%') {
            ++m_pos;
            return QStringLiteral("%");
        }
        qint64 number = 0;
        bool haveNumber = ReadNumber(number);
        if (haveNumber && Current() == u':') {
            m_argIndex = number;
            ++m_pos;
            haveNumber = false;
        }
        bool left = false;
        if (!haveNumber) {
            if (Current() == u'-') {
                left = true;
                ++m_pos;
            }
            haveNumber = ReadNumber(number);
        }
        const qint64 width = haveNumber ? number : 0;
        // Translated texts serve as formats: a width past the bound is a
        // broken format, not a request for megabytes of blanks.
        if (width > kMaxFieldWidth)
            ThrowInvalid(m_format);
        qint64 precision = -1;
        if (Current() == u'.') {
            ++m_pos;
            if (!ReadNumber(precision))
                precision = 0;
        }
        if (m_pos >= m_format.size())
            ThrowInvalid(m_format);
        const char16_t type = m_format.at(m_pos).toUpper().unicode();
        ++m_pos;
        QString text = Convert(type, precision);
        if (width > text.size()) {
            const QString pad(width - text.size(), u' ');
            text = left ? text + pad : pad + text;
        }
        return text;
    }

    QString Convert(char16_t type, qint64 precision)
    {
        using Kind = TFormatArg::Kind;
        const int prec = precision < 0 ? -1 : int(qMin<qint64>(precision, 1000));
        switch (type) {
        case u'D': {
            const TFormatArg &arg = NextArg();
            if (arg.kind() == Kind::UInt64)
                return PadDigits(QString::number(arg.uintValue()), prec);
            if (arg.kind() != Kind::Int32 && arg.kind() != Kind::Int64)
                ThrowInvalid(m_format);
            return FormatSigned(arg.intValue(), prec);
        }
        case u'U':
        case u'X': {
            const TFormatArg &arg = NextArg();
            quint64 value = 0;
            if (arg.kind() == Kind::Int32)
                value = quint32(qint32(arg.intValue()));
            else if (arg.kind() == Kind::Int64)
                value = quint64(arg.intValue());
            else if (arg.kind() == Kind::UInt64)
                value = arg.uintValue();
            else
                ThrowInvalid(m_format);
            return PadDigits(
                type == u'U' ? QString::number(value) : QString::number(value, 16).toUpper(), prec);
        }
        case u'E':
        case u'F':
        case u'G':
        case u'N':
        case u'M': {
            const TFormatArg &arg = NextArg();
            if (arg.kind() != Kind::Float)
                ThrowInvalid(m_format);
            const double value = arg.floatValue();
            switch (type) {
            case u'E':
                return FormatExponent(value, prec < 0 ? 15 : qBound(1, prec, 18), m_settings);
            case u'G':
                return FormatGeneral(value, prec < 0 ? 15 : qBound(1, prec, 18), m_settings);
            case u'F':
                return FormatFixed(value, prec < 0 ? 2 : qMin(prec, 18), m_settings, false);
            case u'N':
                return FormatFixed(value, prec < 0 ? 2 : qMin(prec, 18), m_settings, true);
            default:
                return FormatCurrency(
                    value, prec < 0 ? m_settings.CurrencyDecimals : qMin(prec, 18), m_settings);
            }
        }
        case u'P': {
            const TFormatArg &arg = NextArg();
            if (arg.kind() != Kind::Pointer)
                ThrowInvalid(m_format);
            return QString::number(quintptr(arg.pointerValue()), 16)
                .toUpper()
                .rightJustified(int(sizeof(void *) * 2), u'0');
        }
        case u'S': {
            const TFormatArg &arg = NextArg();
            QString text;
            if (arg.kind() == Kind::Text)
                text = arg.textValue();
            else if (arg.kind() == Kind::Char)
                text = QChar(arg.charValue());
            else
                ThrowInvalid(m_format);
            if (prec >= 0 && prec < text.size())
                text.truncate(prec);
            return text;
        }
        default:
            ThrowInvalid(m_format);
        }
    }

    const TFormatSettings &m_settings;
    const QString &m_format;
    const TFormatArg *m_args;
    qsizetype m_count;
    qsizetype m_pos = 0;
    qint64 m_argIndex = 0;
};

} // namespace

TFormatArg::TFormatArg(const QByteArray &value)
    : m_kind(Kind::Text)
    , m_int(0)
    , m_text(Cp1252ToWide(value))
{
}

TFormatArg::TFormatArg(char value)
    : m_kind(Kind::Char)
    , m_char(Cp1252ByteToWide(static_cast<unsigned char>(value)))
{
}

TFormatSettings TFormatSettings::Invariant()
{
    TFormatSettings settings;
    FillNames(settings, QLocale::c());
    return settings;
}

TFormatSettings TFormatSettings::FromSystemLocale(int currencyDecimals)
{
    return FromLocale(QLocale::system(), currencyDecimals);
}

TFormatSettings TFormatSettings::FromLocale(const QLocale &locale, int currencyDecimals)
{
    TFormatSettings settings;
    const QString decimal = locale.decimalPoint();
    const QString group = locale.groupSeparator();
    settings.DecimalSeparator = decimal.isEmpty() ? QChar(u'.') : decimal.at(0);
    settings.ThousandSeparator = group.isEmpty() ? QChar(u',') : group.at(0);
    settings.CurrencyString = locale.currencySymbol();
    const QString sample = locale.toCurrencyString(1.0, settings.CurrencyString, 0);
    const bool symbolFirst = sample.startsWith(settings.CurrencyString);
    const bool spaced = sample.contains(u' ') || sample.contains(QChar(0xA0));
    settings.CurrencyFormat = (symbolFirst ? 0 : 1) + (spaced ? 2 : 0);
    settings.CurrencyDecimals
        = currencyDecimals >= 0 ? currencyDecimals : CurrencyDecimalsOf(locale);
    settings.ShortDateFormat = QtFormatToDateTimeFormat(locale.dateFormat(QLocale::ShortFormat));
    settings.LongDateFormat = QtFormatToDateTimeFormat(locale.dateFormat(QLocale::LongFormat));
    settings.ShortTimeFormat = QtFormatToDateTimeFormat(locale.timeFormat(QLocale::ShortFormat));
    settings.LongTimeFormat = QtFormatToDateTimeFormat(locale.timeFormat(QLocale::LongFormat));
    settings.DateSeparator = FirstSeparator(settings.ShortDateFormat, u'/');
    settings.TimeSeparator = FirstSeparator(settings.LongTimeFormat, u':');
    settings.TimeAMString = locale.amText();
    settings.TimePMString = locale.pmText();
    FillNames(settings, locale);
    return settings;
}

const TFormatSettings &DefaultFormatSettings()
{
    static const TFormatSettings settings = TFormatSettings::FromSystemLocale();
    return settings;
}

const TFormatSettings &InvariantFormatSettings()
{
    static const TFormatSettings settings = TFormatSettings::Invariant();
    return settings;
}

QString WideFormat(
    const TFormatSettings &settings, const QString &format, const TFormatArg *args, qsizetype count)
{
    return FormatEngine(settings, format, args, count).Run();
}
