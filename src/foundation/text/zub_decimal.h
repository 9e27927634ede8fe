#pragma once

// An exact decimal number for money: list prices, exchange rates, factors,
// discounts, quantities and sums. The value is a 128-bit integer of units
// and a count of decimals (value = units / 10^scale), so texts such as
// "0.15" or "1.1" are held exactly and sums and products are exact. Only a
// division (and a product whose decimals go beyond MaxScale) rounds, to
// MaxScale decimals with ties to even. Rounding to cents is explicit
// (RoundTo). A result beyond the range raises QKException.

#include <QString>
#include <QStringView>

#include <compare>
#include <concepts>
#include <cstdint>
#include <iosfwd>

class TZubDecimal
{
public:
    // Decimals kept by a division and by long products.
    static constexpr int MaxScale = 18;

    constexpr TZubDecimal() = default;
    // NOLINTNEXTLINE(google-explicit-constructor): whole numbers read naturally
    constexpr TZubDecimal(int value)
        : m_units(value)
    {
    }
    // A binary fraction never becomes a price unseen: FromDouble says so.
    template <std::floating_point F>
    TZubDecimal(F) = delete;
    static TZubDecimal FromInt64(qint64 value);
    // units / 10^scale; a scale outside 0..MaxScale raises.
    static TZubDecimal FromUnits(qint64 units, int scale);
    // The shortest text that reads back as the double; a value that is not
    // finite raises. For values that come from a double API (a spin box).
    static TZubDecimal FromDouble(double value);

    // Digits with an optional sign, one "." or "," as decimal character and
    // an optional exponent ("1e-3"); blanks around it are ignored. False (and
    // the value 0) for any other text, an empty one included, and for a
    // value beyond the range. More than MaxScale decimals round ties to even.
    static bool TryParse(QStringView text, TZubDecimal &value);
    // The value of TryParse; 0 for a text that is no number.
    static TZubDecimal Parse(QStringView text);

    // The plain text with "." and without trailing zeros: "0.16", "5", "-1.5".
    QString ToText() const;
    // Exactly that many decimals, rounded with ties to even ("5.00").
    QString ToFixedText(int decimals) const;
    double ToDouble() const;
    // The whole-number part (toward zero), clamped to the range of qint64.
    qint64 Truncated() const;

    // Rounded to that many decimals, ties to even (0.125 → 0.12, 0.375 → 0.38).
    TZubDecimal RoundTo(int decimals) const;
    // The smallest whole number not below the value.
    TZubDecimal Ceil() const;
    bool IsZero() const { return m_units == 0; }
    bool IsWhole() const;
    int Sign() const { return m_units > 0 ? 1 : (m_units < 0 ? -1 : 0); }
    int Scale() const { return m_scale; }

    TZubDecimal operator-() const;
    TZubDecimal &operator+=(const TZubDecimal &other);
    TZubDecimal &operator-=(const TZubDecimal &other);
    TZubDecimal &operator*=(const TZubDecimal &other);
    // Rounded to MaxScale decimals; a division by zero raises.
    TZubDecimal &operator/=(const TZubDecimal &other);

    friend TZubDecimal operator+(TZubDecimal a, const TZubDecimal &b) { return a += b; }
    friend TZubDecimal operator-(TZubDecimal a, const TZubDecimal &b) { return a -= b; }
    friend TZubDecimal operator*(TZubDecimal a, const TZubDecimal &b) { return a *= b; }
    friend TZubDecimal operator/(TZubDecimal a, const TZubDecimal &b) { return a /= b; }
    friend bool operator==(const TZubDecimal &a, const TZubDecimal &b) { return Compare(a, b) == 0; }
    friend std::strong_ordering operator<=>(const TZubDecimal &a, const TZubDecimal &b)
    {
        return Compare(a, b) <=> 0;
    }

private:
    using Int = __int128;
    constexpr TZubDecimal(Int units, int scale, bool)
        : m_units(units)
        , m_scale(scale)
    {
    }
    static int Compare(const TZubDecimal &a, const TZubDecimal &b);
    // Both at the larger scale; raises on overflow.
    static void Align(TZubDecimal &a, TZubDecimal &b);
    // Trailing zero decimals removed.
    void Normalize();

    Int m_units = 0;
    int m_scale = 0;
};

// A number literal in its exact decimal form: 1.1_dec, 4.55_dec.
TZubDecimal operator""_dec(const char *literal);

// The plain text, for test failures and debug output.
void PrintTo(const TZubDecimal &value, std::ostream *os);
