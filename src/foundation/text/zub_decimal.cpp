/*
 * Does decimal arithmetic on a 128-bit integer of units and a count of decimals, so a value stays
 * exact until a step has to round decimals away. Texts, literals and doubles come in through
 * TryParse, and texts go out as digits cut from the units. Sums and comparisons first bring both
 * operands to one scale with Align, while products add the scales and quotients are worked out
 * digit by digit. Sums, products and quotients end in Normalize, which leaves one form per value;
 * IsWhole relies on that form, so a new operation has to restore it too.
 */
#include "foundation/text/zub_decimal.h"

#include "foundation/core/zub_exception.h"

#include <QLocale>

#include <cmath>
#include <limits>
#include <ostream>

using namespace Qt::StringLiterals;

namespace
{

using Int = __int128;

// 10^38 is the largest power of ten a signed 128-bit integer holds, so callers of Power10 must
// stay within this exponent.
constexpr int MaxPower = 38;

constexpr Int Power10(int n)
{
    Int result = 1;
    for (int i = 0; i < n; ++i)
        result *= 10;
    return result;
}

[[noreturn]] void RaiseOverflow()
{
    throw QKException(u"Decimal number out of range"_s);
}

Int Absolute(Int value)
{
    return value < 0 ? -value : value;
}

// numerator / denominator rounded to the nearest whole number, ties to even.
Int DivideRounded(Int numerator, Int denominator)
{
    Int quotient = numerator / denominator;
    const Int remainder = Absolute(numerator % denominator);
    // Comparing the remainder with what is left to the denominator finds the half without doubling
    // the remainder, which could overflow.
    const Int rest = Absolute(denominator) - remainder;
    const bool up = remainder > rest || (remainder == rest && (quotient % 2) != 0);
    // The quotient was cut toward zero, so rounding up moves away from zero. The sign comes from
    // the operands because the quotient may be 0: -6 / 10 gives 0, then -1. On a tie only an odd
    // quotient moves: 125 / 10 stays 12, 375 / 10 becomes 38.
    if (up)
        quotient += ((numerator < 0) != (denominator < 0)) ? -1 : 1;
    return quotient;
}

Int MultiplyChecked(Int a, Int b)
{
    Int result = 0;
    if (__builtin_mul_overflow(a, b, &result))
        RaiseOverflow();
    return result;
}

Int AddChecked(Int a, Int b)
{
    Int result = 0;
    if (__builtin_add_overflow(a, b, &result))
        RaiseOverflow();
    return result;
}

QString DigitsOf(Int value)
{
    // value >= 0
    if (value == 0)
        return u"0"_s;
    QString digits;
    while (value > 0) {
        digits.prepend(QChar(char16_t(u'0' + int(value % 10))));
        value /= 10;
    }
    return digits;
}

} // namespace

TZubDecimal TZubDecimal::FromInt64(qint64 value)
{
    return TZubDecimal(Int(value), 0, true);
}

TZubDecimal TZubDecimal::FromUnits(qint64 units, int scale)
{
    if (scale < 0 || scale > MaxScale)
        RaiseOverflow();
    TZubDecimal result(Int(units), scale, true);
    result.Normalize();
    return result;
}

TZubDecimal TZubDecimal::FromDouble(double value)
{
    if (!std::isfinite(value))
        RaiseOverflow();
    TZubDecimal result;
    // Going through the shortest text makes 0.1 one unit at scale 1 instead of the long binary
    // expansion of the double.
    if (!TryParse(QString::number(value, 'g', QLocale::FloatingPointShortest), result))
        RaiseOverflow();
    return result;
}

bool TZubDecimal::TryParse(QStringView text, TZubDecimal &value)
{
    // Cleared before any check, so each failing return leaves 0; Parse relies on this and ignores
    // the result.
    value = TZubDecimal();
    const QStringView trimmed = text.trimmed();
    qsizetype i = 0;
    const qsizetype n = trimmed.size();
    bool negative = false;
    if (i < n && (trimmed[i] == u'-' || trimmed[i] == u'+')) {
        negative = trimmed[i] == u'-';
        ++i;
    }
    Int units = 0;
    int decimals = 0;
    int digits = 0;
    bool separator = false;
    // digits beyond the range of the units only count when they are zeros
    // after the decimal character; others make the text no number
    for (; i < n; ++i) {
        const QChar ch = trimmed[i];
        // Either character is the decimal separator and none groups: "1,234" reads as 1.234, and
        // "1,234.5" is refused at its second separator.
        if (ch == u'.' || ch == u',') {
            if (separator)
                return false;
            separator = true;
            continue;
        }
        if (ch < u'0' || ch > u'9')
            break;
        ++digits;
        Int next = 0;
        if (__builtin_mul_overflow(units, Int(10), &next)
            || __builtin_add_overflow(next, Int(ch.unicode() - u'0'), &next))
            return false;
        units = next;
        if (separator)
            ++decimals;
    }
    // Counting digits rather than testing the units accepts "0", ".5" and "5." but refuses "." and
    // a lone sign.
    if (digits == 0)
        return false;
    int exponent = 0;
    if (i < n && (trimmed[i] == u'e' || trimmed[i] == u'E')) {
        ++i;
        bool negativeExponent = false;
        if (i < n && (trimmed[i] == u'-' || trimmed[i] == u'+')) {
            negativeExponent = trimmed[i] == u'-';
            ++i;
        }
        const qsizetype start = i;
        // At most four exponent digits are taken, which keeps the int small; a fifth stays unread
        // and fails the end-of-text test below.
        while (i < n && trimmed[i] >= u'0' && trimmed[i] <= u'9' && i - start < 4) {
            exponent = exponent * 10 + (trimmed[i].unicode() - u'0');
            ++i;
        }
        if (i == start)
            return false;
        if (negativeExponent)
            exponent = -exponent;
    }
    if (i != n)
        return false;
    // The exponent only shifts the scale: "1.25e1" has units 125 and scale 2 - 1 = 1, so 12.5. A
    // negative scale, as in "5e3", is multiplied into the units, giving 5000 at scale 0.
    int scale = decimals - exponent;
    if (scale < 0) {
        if (-scale > MaxPower)
            return false;
        if (units != 0 && __builtin_mul_overflow(units, Power10(-scale), &units))
            return false;
        scale = 0;
    } else if (scale > MaxScale) {
        const int drop = scale - MaxScale;
        // With more than 38 decimals to drop, even the largest units are below half of the
        // divisor, so the result is 0 without asking Power10 for a power that does not fit.
        units = drop > MaxPower ? 0 : DivideRounded(units, Power10(drop));
        scale = MaxScale;
    }
    value = TZubDecimal(negative ? -units : units, scale, true);
    value.Normalize();
    return true;
}

TZubDecimal TZubDecimal::Parse(QStringView text)
{
    TZubDecimal value;
    TryParse(text, value);
    return value;
}

QString TZubDecimal::ToText() const
{
    const Int magnitude = Absolute(m_units);
    const Int divisor = Power10(m_scale);
    QString text = DigitsOf(magnitude / divisor);
    if (m_scale > 0) {
        QString fraction = DigitsOf(magnitude % divisor);
        // The remainder loses its leading zeros as a number: 1.05 leaves 5, which has to become
        // "05".
        fraction = fraction.rightJustified(m_scale, u'0');
        while (fraction.endsWith(u'0'))
            fraction.chop(1);
        if (!fraction.isEmpty())
            text += u'.' + fraction;
    }
    if (m_units < 0)
        text.prepend(u'-');
    return text;
}

QString TZubDecimal::ToFixedText(int decimals) const
{
    decimals = qBound(0, decimals, MaxScale);
    // Rounding comes first, and the sign is taken from the rounded value, so -0.004 with two
    // decimals gives "0.00" without a minus.
    const TZubDecimal rounded = RoundTo(decimals);
    const Int magnitude = Absolute(rounded.m_units);
    // the rounded value has at most `decimals` decimals
    const Int scaled = magnitude * Power10(decimals - rounded.m_scale);
    const Int divisor = Power10(decimals);
    QString text = DigitsOf(scaled / divisor);
    if (decimals > 0)
        text += u'.' + DigitsOf(scaled % divisor).rightJustified(decimals, u'0');
    if (rounded.m_units < 0)
        text.prepend(u'-');
    return text;
}

double TZubDecimal::ToDouble() const
{
    // The C locale reads the "." that ToText writes, whatever the user's locale is.
    return QLocale::c().toDouble(ToText());
}

qint64 TZubDecimal::Truncated() const
{
    const Int whole = m_units / Power10(m_scale);
    if (whole > Int(std::numeric_limits<qint64>::max()))
        return std::numeric_limits<qint64>::max();
    if (whole < Int(std::numeric_limits<qint64>::min()))
        return std::numeric_limits<qint64>::min();
    return qint64(whole);
}

TZubDecimal TZubDecimal::RoundTo(int decimals) const
{
    // A negative count returns the value unchanged; it does not round to tens or hundreds.
    if (decimals < 0 || decimals >= m_scale)
        return *this;
    TZubDecimal result(DivideRounded(m_units, Power10(m_scale - decimals)), decimals, true);
    result.Normalize();
    return result;
}

TZubDecimal TZubDecimal::Ceil() const
{
    if (m_scale == 0)
        return *this;
    const Int divisor = Power10(m_scale);
    Int whole = m_units / divisor;
    // Division cuts toward zero, which already is the ceiling for a negative value: -1.2 gives -1,
    // while 1.2 leaves a positive remainder and becomes 2.
    if (m_units % divisor > 0)
        ++whole;
    return TZubDecimal(whole, 0, true);
}

bool TZubDecimal::IsWhole() const
{
    // Enough because values are kept normalized: 5.00 is held as 5 at scale 0.
    return m_scale == 0;
}

TZubDecimal TZubDecimal::operator-() const
{
    return TZubDecimal(-m_units, m_scale, true);
}

// Changes its arguments and leaves them possibly not normalized: 1.5 next to 0.25 becomes 150
// units at scale 2. Callers pass copies or normalize afterwards.
void TZubDecimal::Align(TZubDecimal &a, TZubDecimal &b)
{
    if (a.m_scale < b.m_scale) {
        a.m_units = MultiplyChecked(a.m_units, Power10(b.m_scale - a.m_scale));
        a.m_scale = b.m_scale;
    } else if (b.m_scale < a.m_scale) {
        b.m_units = MultiplyChecked(b.m_units, Power10(a.m_scale - b.m_scale));
        b.m_scale = a.m_scale;
    }
}

void TZubDecimal::Normalize()
{
    while (m_scale > 0 && m_units % 10 == 0) {
        m_units /= 10;
        --m_scale;
    }
    if (m_units == 0)
        m_scale = 0;
}

int TZubDecimal::Compare(const TZubDecimal &a, const TZubDecimal &b)
{
    // Different signs settle the order without Align, so only values of the same sign can raise
    // here.
    if (a.Sign() != b.Sign())
        return a.Sign() < b.Sign() ? -1 : 1;
    TZubDecimal x = a;
    TZubDecimal y = b;
    Align(x, y);
    return x.m_units < y.m_units ? -1 : (x.m_units > y.m_units ? 1 : 0);
}

TZubDecimal &TZubDecimal::operator+=(const TZubDecimal &other)
{
    // Align may rescale both sides, so the const operand is copied.
    TZubDecimal b = other;
    Align(*this, b);
    m_units = AddChecked(m_units, b.m_units);
    Normalize();
    return *this;
}

TZubDecimal &TZubDecimal::operator-=(const TZubDecimal &other)
{
    return *this += -other;
}

TZubDecimal &TZubDecimal::operator*=(const TZubDecimal &other)
{
    // Working on copies leaves this value unchanged when the product raises, and lets a value be
    // multiplied by itself.
    TZubDecimal a = *this;
    TZubDecimal b = other;
    Int product = 0;
    // a product too long for the units gives up decimals of the longer
    // factor first; only whole factors that overflow are out of range
    while (__builtin_mul_overflow(a.m_units, b.m_units, &product)) {
        if (a.m_scale == 0 && b.m_scale == 0)
            RaiseOverflow();
        // The longer factor has at least one decimal here, so each pass removes one and the loop
        // ends in a product or in the overflow above.
        TZubDecimal &longer = a.m_scale >= b.m_scale ? a : b;
        longer.m_units = DivideRounded(longer.m_units, 10);
        --longer.m_scale;
    }
    int scale = a.m_scale + b.m_scale;
    if (scale > MaxScale) {
        product = DivideRounded(product, Power10(scale - MaxScale));
        scale = MaxScale;
    }
    m_units = product;
    m_scale = scale;
    Normalize();
    return *this;
}

TZubDecimal &TZubDecimal::operator/=(const TZubDecimal &other)
{
    if (other.m_units == 0)
        throw QKException(u"Division by zero"_s);
    // (a / b) * 10^(sb - sa) with MaxScale decimals: the quotient of the
    // units to `digits` decimals by long division, rounded on the rest
    const int digits = MaxScale + other.m_scale - m_scale;
    const Int divisor = Absolute(other.m_units);
    const Int dividend = Absolute(m_units);
    Int result = dividend / divisor;
    Int rest = dividend % divisor;
    // Each pass brings down one more decimal digit. For 1 / 0.8 the units are 1 and 8 and digits
    // is 18 + 1 - 0 = 19, so the result is 10^19 / 8, which at scale 18 is 1.25.
    for (int i = 0; i < digits; ++i) {
        result = MultiplyChecked(result, 10);
        rest = MultiplyChecked(rest, 10);
        result += rest / divisor;
        rest %= divisor;
    }
    const Int remaining = divisor - rest;
    if (rest > remaining || (rest == remaining && result % 2 != 0))
        result = AddChecked(result, 1);
    // The loop ran on magnitudes, so the sign is put back here, read before m_units is overwritten
    // because other may be this same object.
    const bool negative = (m_units < 0) != (other.m_units < 0);
    m_units = negative ? -result : result;
    m_scale = MaxScale;
    Normalize();
    return *this;
}

void PrintTo(const TZubDecimal &value, std::ostream *os)
{
    *os << value.ToText().toStdString();
}

TZubDecimal operator""_dec(const char *literal)
{
    TZubDecimal value;
    // The operator receives the literal's spelling, so 1.1_dec never passes through a double; a
    // spelling TryParse refuses, such as a hex literal, raises.
    if (!TZubDecimal::TryParse(QString::fromLatin1(literal), value))
        RaiseOverflow();
    return value;
}
