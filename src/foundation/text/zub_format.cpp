/*
 * Expands "%" directives into text and builds the separator, currency and date settings that the
 * expansion reads. WideFormat hands its arguments to a FormatEngine, which copies the plain text,
 * parses each directive and converts an argument according to its kind. Finite floating values are
 * first turned into decimal digits, then rounded, then laid out in fixed, scientific, general or
 * currency form. The engine keeps the read position and the index of the next argument as state,
 * so directives depend on those before them. A broken format or a missing argument leaves by
 * exception, and no partial text is returned.
 */
#include "foundation/text/zub_format.h"

#include "foundation/core/zub_codepage.h"
#include "foundation/core/zub_exception.h"

#include <QLocale>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace
{

// ---------------------------------------------------------------------------
// Settings

// A Qt date or time format in the letters of FormatDateTime: M is the month,
// m the minute, H/h the hour, AP/ap the half of the day; quoted text stays.
QString QtFormatToDateTimeFormat(const QString &qtFormat)
{
    // "HH:mm:ss t" becomes "hh:nn:ss", and "h:mm AP" becomes "h:nn ampm". The month and minute
    // letters must be told apart here because the target format uses m for the month only.
    QString result;
    for (qsizetype i = 0; i < qtFormat.size(); ++i) {
        const QChar ch = qtFormat.at(i);
        if (ch == u'\'') {
            const qsizetype end = qtFormat.indexOf(u'\'', i + 1);
            const qsizetype stop = end < 0 ? qtFormat.size() - 1 : end;
            result += u'"';
            // Quoted text is copied as it stands, so an m or h inside it is not taken for a format
            // letter.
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
            // Both letters of the pair are consumed, otherwise the P would follow as plain text.
            // An a without a p behind it stays as it is.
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

// Expects a format already converted by QtFormatToDateTimeFormat, because it skips text in double
// quotes, not single ones. "dd.mm.yyyy" gives "."; a format of letters and quoted text alone gives
// the fallback.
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

// The lists are emptied first, so filling the same settings again replaces the names instead of
// appending to them.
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
    // An amount written as "1,00 X" has its point at position 1 and two digits behind it, which
    // gives 2. Counting stops at the first character that is no digit, so a symbol behind the
    // amount does no harm.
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
    // The message quotes the whole format text, not just the directive that failed.
    throw EConvertError(QStringLiteral("Format '") + format
        + QStringLiteral("' ungültig oder nicht kompatibel mit Argument"));
}

[[noreturn]] void ThrowNoArgument(const QString &format)
{
    throw EConvertError(QStringLiteral("Kein Argument für Format '") + format + u'\'');
}

// ---------------------------------------------------------------------------
// Writing into the result

// Appends count copies of the character.
void AppendFill(QString &out, qsizetype count, char16_t ch)
{
    // Callers may pass a computed padding without testing it; zero or less appends nothing.
    if (count <= 0)
        return;
    // The old length is taken before the resize, as it marks where the new, still unset characters
    // begin.
    const qsizetype old = out.size();
    out.resize(old + count);
    std::fill_n(reinterpret_cast<char16_t *>(out.data()) + old, count, ch);
}

// Appends the text, padded with blanks to the width (in front, or behind when
// aligned left); a width never cuts.
void AppendPadded(QString &out, QStringView text, qint64 width, bool left)
{
    const qint64 pad = width > text.size() ? width - text.size() : 0;
    if (!left)
        AppendFill(out, pad, u' ');
    out.append(text);
    if (left)
        AppendFill(out, pad, u' ');
}

// Appends a whole number: "-" when negative, then its digits in the base, at
// least `precision` of them (zeros in front), all padded to the width.
void AppendInteger(QString &out, quint64 magnitude, bool negative, int precision, qint64 width,
    bool left, int base = 10)
{
    // 64 places hold a 64-bit value even in base 2. The digits come out lowest first and are
    // written back in reverse below.
    char16_t digits[64];
    int count = 0;
    // The test stands at the end so that a value of 0 still yields one digit.
    do {
        const int digit = int(magnitude % unsigned(base));
        digits[count++] = char16_t(digit < 10 ? u'0' + digit : u'A' + digit - 10);
        magnitude /= unsigned(base);
    } while (magnitude != 0);
    // A precision of -1 (none given) adds no zeros. For -7 with width 6 and precision 3: two
    // zeros, length 4 with the sign, two blanks of padding, giving "  -007".
    const qint64 zeros = precision > count ? precision - count : 0;
    const qint64 length = (negative ? 1 : 0) + zeros + count;
    const qint64 pad = width > length ? width - length : 0;
    const qsizetype old = out.size();
    // The text grows once to its final length, and the pieces written below must fill exactly pad
    // + length characters.
    out.resize(old + pad + length);
    char16_t *p = reinterpret_cast<char16_t *>(out.data()) + old;
    if (!left)
        p = std::fill_n(p, pad, u' ');
    if (negative)
        *p++ = u'-';
    p = std::fill_n(p, zeros, u'0');
    for (int i = count - 1; i >= 0; --i)
        *p++ = digits[i];
    if (left)
        std::fill_n(p, pad, u' ');
}

// ---------------------------------------------------------------------------
// Floating values as decimal digits: value = 0.d1d2d3... * 10^exponent.

struct DecimalDigits {
    bool negative = false;
    char digits[20] = {}; // without trailing zeros; none for zero
    int count = 0;
    // Where the decimal point lies, counted from the first digit: 12.5 is "125" with exponent 2,
    // 0.05 is "5" with exponent -1.
    int exponent = 0;

    // The digit at position i, "0" beyond the digits.
    char16_t At(qsizetype i) const { return (i >= 0 && i < count) ? char16_t(digits[i]) : u'0'; }
    // Dropping trailing zeros leaves the value as it is, since the exponent is counted from the
    // first digit.
    void ChopZeros()
    {
        while (count > 0 && digits[count - 1] == '0')
            --count;
    }
};

// Takes finite values only; the callers turn NaN and infinity into text beforehand. Zero,
// including negative zero, comes back without digits and without a sign.
DecimalDigits ToDecimal(double value)
{
    DecimalDigits result;
    if (value == 0)
        return result;
    result.negative = value < 0;
    // 17 significant digits identify every double; rounding to fewer digits
    // then works on these (half away from zero).
    char buffer[64];
    // One digit before the point and 16 behind it make the 17. For 12.5 the buffer holds
    // "1.2500000000000000e+01".
    const auto converted = std::to_chars(
        buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::scientific, 16);
    const char *end = converted.ptr;
    const char *p = buffer;
    result.digits[result.count++] = *p++;
    if (*p == '.')
        ++p;
    while (p < end && *p != 'e' && result.count < 17)
        result.digits[result.count++] = *p++;
    while (p < end && *p != 'e')
        ++p;
    int exponent = 0;
    // std::from_chars accepts a minus but no plus sign, so the plus has to be stepped over.
    if (p < end && *p == 'e')
        std::from_chars(p[1] == '+' ? p + 2 : p + 1, end, exponent);
    // The text form reads d.ddd, the struct 0.dddd, so the point moves by one: "e+01" for 12.5
    // becomes exponent 2.
    result.exponent = exponent + 1;
    result.ChopZeros();
    return result;
}

// Keeps `keep` leading digits, rounding half away from zero.
void RoundDigits(DecimalDigits &d, int keep)
{
    if (keep >= d.count)
        return;
    // The value lies below a tenth of the last place kept, so it cannot round up: 0.004 with one
    // decimal has exponent -2 and keep -1, and becomes zero.
    if (keep < 0) {
        d.count = 0;
        d.exponent = 0;
        return;
    }
    // With keep 0 the first digit alone decides: 0.06 to one decimal rounds up to 0.1 through the
    // carry branch below, 0.04 becomes zero.
    const bool up = d.digits[keep] >= '5';
    d.count = keep;
    if (up) {
        // The carry runs left through the nines. 9.996 to two decimals keeps "999", which turns
        // into "000"; a 1 is put in front and the exponent goes from 1 to 2, so the value is 10.
        int i = keep - 1;
        while (i >= 0 && d.digits[i] == '9') {
            d.digits[i] = '0';
            --i;
        }
        if (i < 0) {
            std::memmove(d.digits + 1, d.digits, size_t(d.count));
            d.digits[0] = '1';
            ++d.count;
            d.exponent += 1;
        } else {
            ++d.digits[i];
        }
    }
    // Rounding can leave new zeros at the end. If no digit remains the value is zero, but the
    // negative flag stays set, so writers test count before they put a minus.
    d.ChopZeros();
    if (d.count == 0)
        d.exponent = 0;
}

// Meant for values that are not finite: whatever is not NaN is reported as an infinity. NaN
// carries no sign.
QString SpecialFloat(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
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
        result += QChar(d.At(from + i));
}

// Fixed form with `decimals` (at most 18) decimals, with thousands separators
// when asked, appended to the text.
void AppendFixed(QString &out, double value, int decimals, const TFormatSettings &settings,
    bool grouped, qint64 width = 0, bool left = false)
{
    if (!std::isfinite(value)) {
        AppendPadded(out, SpecialFloat(value), width, left);
        return;
    }
    DecimalDigits d = ToDecimal(value);
    // The exponent is the number of digits before the point, so adding the decimals gives the
    // digits to keep: 1234.567 with two decimals keeps 4 + 2 and gives "1234.57".
    RoundDigits(d, d.exponent + decimals);
    // Sign, up to 309 digits with their separators, the decimals.
    char16_t text[512];
    qsizetype n = 0;
    // A negative value that rounds to zero loses its sign: -0.001 with two decimals is "0.00".
    if (d.negative && d.count > 0)
        text[n++] = u'-';
    if (d.count == 0 || d.exponent <= 0) {
        text[n++] = u'0';
    } else {
        const char16_t separator = settings.ThousandSeparator.unicode();
        for (int i = 0; i < d.exponent; ++i) {
            // Exponent minus i is the number of whole digits still to come. For 1234567 a
            // separator falls before i = 1 and i = 4; testing i > 0 keeps "123" from starting with
            // one.
            if (grouped && i > 0 && (d.exponent - i) % 3 == 0)
                text[n++] = separator;
            text[n++] = d.At(i);
        }
    }
    if (decimals > 0) {
        text[n++] = settings.DecimalSeparator.unicode();
        // Positions before the first digit read as "0" as well. For 0.05 the exponent is -1, so
        // positions -1 and 0 give "05".
        for (int i = 0; i < decimals; ++i)
            text[n++] = d.At(d.exponent + i);
    }
    AppendPadded(out, QStringView(text, n), width, left);
}

QString FormatFixed(double value, int decimals, const TFormatSettings &settings, bool grouped)
{
    QString result;
    AppendFixed(result, value, decimals, settings, grouped);
    return result;
}

// With precision 3, 1234.5 becomes "1.23E+003" and zero "0.00E+000". The precision must be at
// least 1, as one digit is written in any case.
QString FormatExponent(double value, int precision, const TFormatSettings &settings)
{
    if (!std::isfinite(value))
        return SpecialFloat(value);
    DecimalDigits d = ToDecimal(value);
    RoundDigits(d, precision);
    const bool zero = d.count == 0;
    QString result;
    if (d.negative && !zero)
        result += u'-';
    result += QChar(d.At(0));
    AppendFraction(result, d, 1, precision - 1, settings.DecimalSeparator);
    // The digit before the point takes one power of ten, hence the -1. Zero has exponent 0 in the
    // struct and would otherwise show as E-001.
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
    if (d.count == 0)
        return QStringLiteral("0");
    QString result;
    if (d.negative)
        result += u'-';
    const QString digits = QString::fromLatin1(d.digits, d.count);
    // The exponent form starts where the whole part has more digits than the precision, or the
    // value is below 0.0001. With precision 3, 1234567 gives "1.23E6"; 0.0001 stays in plain form,
    // 0.00001 gives "1E-5".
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
        // Trailing zeros were chopped from the digits and are put back here: 1500 is "15" with
        // exponent 4 and gets two zeros. No separator is written unless decimals follow.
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
    // The amount is made without its sign, so that the minus can go in front of the symbol too:
    // "-$1.50".
    QString amount = FormatFixed(std::fabs(value), decimals, settings, true);
    // The value is formatted a second time to see whether a minus survives the rounding; -0.001
    // with two decimals shows none.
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
    // Format 0 and any number outside 1 to 3 put the symbol directly in front.
    default:
        amount = symbol + amount;
        break;
    }
    return negative ? u'-' + amount : amount;
}

// The widest field a format may ask for, as the precision has its bound.
constexpr qint64 kMaxFieldWidth = 1000;

// Holds the parsing state of one format text. Settings, format and arguments are referenced, not
// copied, so they must outlive the engine. Run does not set the argument index back, so an engine
// serves a single run.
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
        result.reserve(m_format.size() + 32);
        const qsizetype n = m_format.size();
        qsizetype i = 0;
        while (i < n) {
            const qsizetype percent = m_format.indexOf(u'%', i);
            if (percent < 0) {
                result += QStringView(m_format).mid(i);
                break;
            }
            result += QStringView(m_format).mid(i, percent - i);
            // Directive starts behind the "%" and leaves m_pos behind the type letter, which is
            // where the copying goes on.
            m_pos = percent + 1;
            Directive(result);
            i = m_pos;
        }
        return result;
    }

private:
    // Past the end this gives the null character, which matches no digit or sign, so the parsing
    // steps can look ahead without a bounds test.
    QChar Current() const { return m_pos < m_format.size() ? m_format.at(m_pos) : QChar(); }

    const TFormatArg &NextArg()
    {
        // The index can come from the format or from a "*" argument, so both ends are tested
        // before the array is read.
        if (m_argIndex < 0 || m_argIndex >= m_count)
            ThrowNoArgument(m_format);
        // Moving on from the chosen index makes "%1:s %s" take argument 1 and then argument 2.
        return m_args[m_argIndex++];
    }

    // A decimal number or "*" (the next argument, which must be an integer).
    bool ReadNumber(qint64 &value)
    {
        // A "*" uses up its argument at once, so "%*.*f" takes width, precision and value in that
        // order.
        if (Current() == u'*') {
            ++m_pos;
            const TFormatArg &arg = NextArg();
            if (arg.kind() != TFormatArg::Kind::Int32 && arg.kind() != TFormatArg::Kind::Int64)
                ThrowInvalid(m_format);
            value = arg.intValue();
            return true;
        }
        // QChar::isDigit also accepts the digits of other scripts; the second test limits it to
        // ASCII.
        if (!Current().isDigit() || Current().unicode() > 0x7F)
            return false;
        value = 0;
        while (
            m_pos < m_format.size() && m_format.at(m_pos) >= u'0' && m_format.at(m_pos) <= u'9') {
            // Further digits are consumed but no longer counted once the value has nine digits, so
            // a long run of digits cannot overflow.
            if (value < 100000000)
                value = value * 10 + (m_format.at(m_pos).unicode() - u'0');
            ++m_pos;
        }
        return true;
    }

    // Reads one directive behind its "%" and appends its text.
    void Directive(QString &out)
    {
        if (Current() == u'%') {
            ++m_pos;
            out += u'%';
            return;
        }
        qint64 number = 0;
        bool haveNumber = ReadNumber(number);
        // Whether the first number is an index or a width shows only at the colon. In "%1:-8s" the
        // 1 becomes the index, and the minus and the width 8 are read afterwards.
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
        // A negative width, possible through "*", passes the bound below and adds no blanks; it
        // does not switch to left alignment.
        const qint64 width = haveNumber ? number : 0;
        // Translated texts serve as formats: a width past the bound is a
        // broken format, not a request for megabytes of blanks.
        if (width > kMaxFieldWidth)
            ThrowInvalid(m_format);
        // -1 stands for no precision given. A bare "." means 0, and a negative number from "*"
        // counts as not given.
        qint64 precision = -1;
        if (Current() == u'.') {
            ++m_pos;
            if (!ReadNumber(precision))
                precision = 0;
        }
        // The format ended inside a directive, as in "%5" or a lone "%" at the end.
        if (m_pos >= m_format.size())
            ThrowInvalid(m_format);
        const char16_t type = m_format.at(m_pos).toUpper().unicode();
        ++m_pos;
        Convert(out, type, precision, width, left);
    }

    void Convert(QString &out, char16_t type, qint64 precision, qint64 width, bool left)
    {
        using Kind = TFormatArg::Kind;
        // The bound keeps the narrowing to int exact and limits the zeros a "%.*d" can ask for.
        const int prec = precision < 0 ? -1 : int(qMin<qint64>(precision, 1000));
        switch (type) {
        case u'D': {
            const TFormatArg &arg = NextArg();
            if (arg.kind() == Kind::UInt64) {
                AppendInteger(out, arg.uintValue(), false, prec, width, left);
                return;
            }
            if (arg.kind() != Kind::Int32 && arg.kind() != Kind::Int64)
                ThrowInvalid(m_format);
            const qint64 value = arg.intValue();
            // Negating in unsigned arithmetic also works for the smallest 64-bit value, whose
            // positive counterpart does not fit into qint64.
            const quint64 magnitude = value < 0 ? quint64(0) - quint64(value) : quint64(value);
            AppendInteger(out, magnitude, value < 0, prec, width, left);
            return;
        }
        case u'U':
        case u'X': {
            const TFormatArg &arg = NextArg();
            quint64 value = 0;
            // The kind decides the width of the wrap: -1 passed as int gives FFFFFFFF with x,
            // passed as long long it gives sixteen F.
            if (arg.kind() == Kind::Int32)
                value = quint32(qint32(arg.intValue()));
            else if (arg.kind() == Kind::Int64)
                value = quint64(arg.intValue());
            else if (arg.kind() == Kind::UInt64)
                value = arg.uintValue();
            else
                ThrowInvalid(m_format);
            AppendInteger(out, value, false, prec, width, left, type == u'U' ? 10 : 16);
            return;
        }
        case u'E':
        case u'F':
        case u'G':
        case u'N':
        case u'M': {
            const TFormatArg &arg = NextArg();
            // Whole numbers are not converted: an int passed to "%f" raises the format error.
            if (arg.kind() != Kind::Float)
                ThrowInvalid(m_format);
            const double value = arg.floatValue();
            switch (type) {
            case u'E':
                // E and G need at least one digit, so a precision of 0 is raised to 1.
                AppendPadded(out,
                    FormatExponent(value, prec < 0 ? 15 : qBound(1, prec, 18), m_settings), width,
                    left);
                return;
            case u'G':
                AppendPadded(out,
                    FormatGeneral(value, prec < 0 ? 15 : qBound(1, prec, 18), m_settings), width,
                    left);
                return;
            case u'F':
            case u'N':
                AppendFixed(out, value, prec < 0 ? 2 : qMin(prec, 18), m_settings, type == u'N',
                    width, left);
                return;
            default:
                AppendPadded(out,
                    FormatCurrency(
                        value, prec < 0 ? m_settings.CurrencyDecimals : qMin(prec, 18), m_settings),
                    width, left);
                return;
            }
        }
        case u'P': {
            const TFormatArg &arg = NextArg();
            if (arg.kind() != Kind::Pointer)
                ThrowInvalid(m_format);
            // Two hexadecimal digits per byte, with zeros in front, so all pointers of a platform
            // have the same length.
            AppendPadded(out,
                QString::number(quintptr(arg.pointerValue()), 16)
                    .toUpper()
                    .rightJustified(int(sizeof(void *) * 2), u'0'),
                width, left);
            return;
        }
        case u'S': {
            const TFormatArg &arg = NextArg();
            // Declared outside the branches because the text view may point at it until the text
            // has been appended.
            char16_t character = 0;
            QStringView text;
            if (arg.kind() == Kind::Text) {
                text = arg.textValue();
            } else if (arg.kind() == Kind::Char) {
                character = arg.charValue();
                text = QStringView(&character, 1);
            } else {
                ThrowInvalid(m_format);
            }
            // The cut comes before the padding: "%5.2s" with "abc" gives three blanks and "ab".
            if (prec >= 0 && prec < text.size())
                text.truncate(prec);
            AppendPadded(out, text, width, left);
            return;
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
    // Signed, so that a negative index from a "*" argument is still recognised as out of range.
    qint64 m_argIndex = 0;
};

} // namespace

// Text lives outside the union; m_int is set only to give the union a defined value.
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

// The separators, formats and currency fields keep the defaults of the struct; only the name lists
// start empty and need filling.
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
    // A setting holds a single character, so just the first one of the locale's separator is used,
    // with a fallback where the locale has none.
    settings.DecimalSeparator = decimal.isEmpty() ? QChar(u'.') : decimal.at(0);
    settings.ThousandSeparator = group.isEmpty() ? QChar(u',') : group.at(0);
    settings.CurrencyString = locale.currencySymbol();
    // The position of the symbol and the blank are read off a sample amount. "1 €" gives 1 + 2 =
    // 3, "$1" gives 0. Locales often write a no-break space, hence the test for 0xA0.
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
    // Reads the converted formats, so these must be set first.
    settings.DateSeparator = FirstSeparator(settings.ShortDateFormat, u'/');
    settings.TimeSeparator = FirstSeparator(settings.LongTimeFormat, u':');
    settings.TimeAMString = locale.amText();
    settings.TimePMString = locale.pmText();
    FillNames(settings, locale);
    return settings;
}

// Built on the first call and kept until the program ends, so the reference may be held; a later
// change of the system locale does not show.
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

// The engine lives only for this call, so temporary argument lists, as the inline overloads pass
// them, last long enough.
QString WideFormat(
    const TFormatSettings &settings, const QString &format, const TFormatArg *args, qsizetype count)
{
    return FormatEngine(settings, format, args, count).Run();
}
