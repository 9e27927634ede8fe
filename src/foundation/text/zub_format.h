#pragma once

// The program's format routine and the number and date settings it reads.
//
// WideFormat copies the format text and replaces directives of the form
//   "%" [index ":"] ["-"] [width] ["." precision] type
// index picks an argument by its zero-based number (later directives go on
// from it); "-" aligns left within the width; index, width and precision are
// decimal numbers or "*", which takes the value from the next argument.
// Types (upper or lower case):
//   d  signed decimal; precision = minimum digits, padded with zeros
//   u  unsigned decimal (a negative 32-bit value reads as its unsigned form)
//   x  upper-case hexadecimal; precision as for d
//   e  scientific, precision = significant digits (default 15), "E+ddd"
//   f  fixed, precision = decimals (default 2)
//   g  shortest general form, precision = significant digits (default 15)
//   n  like f with thousands separators
//   m  currency form of the settings
//   p  pointer as hexadecimal digits
//   s  text or character; precision = maximum length
// "%%" gives "%". A width above 1,000 is a broken format (translated texts
// serve as formats) and raises the format error. A width never cuts: "%05d" pads 42 with blanks, use
// "%5.5d" for leading zeros. Floating values are rounded half away from zero
// and use the settings' decimal and thousands separators.
//
// An argument whose type does not fit its directive raises EConvertError
// "Format '<format>' ungültig oder nicht kompatibel mit Argument", a missing
// argument "Kein Argument für Format '<format>'".

#include <QByteArray>
#include <QChar>
#include <QList>
#include <QLocale>
#include <QString>
#include <QStringBuilder>
#include <QStringList>
#include <QStringView>

#include <cstddef>
#include <initializer_list>
#include <type_traits>

// The separators, currency form and date and time formats that formatting
// reads. Date and time formats use the letters of FormatDateTime (yyyy mm dd
// hh nn ss ...).
struct TFormatSettings {
    QChar DecimalSeparator = u'.';
    QChar ThousandSeparator = u',';
    QString CurrencyString;
    // 0 "$1", 1 "1$", 2 "$ 1", 3 "1 $"; a negative amount gets "-" in front.
    int CurrencyFormat = 0;
    // The decimals of the currency: those of the locale's currency (0 for the
    // yen, 3 for the dinar) unless the caller gives its own.
    int CurrencyDecimals = 2;
    QChar DateSeparator = u'/';
    QChar TimeSeparator = u':';
    QString ShortDateFormat = QStringLiteral("m/d/yy");
    QString LongDateFormat = QStringLiteral("dddd, mmmm d, yyyy");
    QString ShortTimeFormat = QStringLiteral("h:nn");
    QString LongTimeFormat = QStringLiteral("h:nn:ss");
    QString TimeAMString = QStringLiteral("AM");
    QString TimePMString = QStringLiteral("PM");
    // Twelve months from January; seven days from Sunday.
    QStringList ShortMonthNames;
    QStringList LongMonthNames;
    QStringList ShortDayNames;
    QStringList LongDayNames;

    // "." as decimal separator, "," for thousands, English names; the same
    // on every system.
    static TFormatSettings Invariant();
    // Built from the user's system locale, or from a given one; currency
    // decimals of -1 take those of the locale's currency.
    static TFormatSettings FromSystemLocale(int currencyDecimals = -1);
    static TFormatSettings FromLocale(const QLocale &locale, int currencyDecimals = -1);
};

// The user's settings, read once from the system locale. Never changed by
// the program; code that needs "." formats with InvariantFormatSettings().
const TFormatSettings &DefaultFormatSettings();
// TFormatSettings::Invariant(), built once.
const TFormatSettings &InvariantFormatSettings();

// One argument of WideFormat. 8-bit texts and characters are read in the
// ANSI code page (Windows-1252). Booleans and bare C strings are refused at
// compile time: pass BoolToText(b) or a QString.
class TFormatArg
{
public:
    enum class Kind { Int32, Int64, UInt64, Float, Text, Char, Pointer };

    TFormatArg(int value)
        : m_kind(Kind::Int32)
        , m_int(value)
    {
    }
    TFormatArg(long value)
        : m_kind(Kind::Int64)
        , m_int(value)
    {
    }
    TFormatArg(long long value)
        : m_kind(Kind::Int64)
        , m_int(value)
    {
    }
    TFormatArg(unsigned value)
        : m_kind(Kind::Int64)
        , m_int(value)
    {
    }
    TFormatArg(unsigned long value)
        : m_kind(Kind::UInt64)
        , m_uint(value)
    {
    }
    TFormatArg(unsigned long long value)
        : m_kind(Kind::UInt64)
        , m_uint(value)
    {
    }
    TFormatArg(double value)
        : m_kind(Kind::Float)
        , m_float(value)
    {
    }
    TFormatArg(long double value)
        : m_kind(Kind::Float)
        , m_float(double(value))
    {
    }
    TFormatArg(const QString &value)
        : m_kind(Kind::Text)
        , m_text(value)
    {
    }
    TFormatArg(QStringView value)
        : m_kind(Kind::Text)
        , m_text(value.toString())
    {
    }
    TFormatArg(QLatin1StringView value)
        : m_kind(Kind::Text)
        , m_text(value)
    {
    }
    TFormatArg(const char16_t *value)
        : m_kind(Kind::Text)
        , m_text(QString::fromUtf16(value))
    {
    }
    TFormatArg(const QByteArray &value);
    template <typename A, typename B>
    TFormatArg(const QStringBuilder<A, B> &value)
        : TFormatArg(QString(value))
    {
    }
    TFormatArg(QChar value)
        : m_kind(Kind::Char)
        , m_char(value.unicode())
    {
    }
    TFormatArg(char16_t value)
        : m_kind(Kind::Char)
        , m_char(value)
    {
    }
    TFormatArg(char value);
    TFormatArg(const void *value)
        : m_kind(Kind::Pointer)
        , m_pointer(value)
    {
    }
    TFormatArg(std::nullptr_t)
        : m_kind(Kind::Pointer)
        , m_pointer(nullptr)
    {
    }
    TFormatArg(bool) = delete;
    TFormatArg(const char *) = delete;

    Kind kind() const { return m_kind; }
    qint64 intValue() const { return m_int; }
    quint64 uintValue() const { return m_uint; }
    double floatValue() const { return m_float; }
    const QString &textValue() const { return m_text; }
    char16_t charValue() const { return m_char; }
    const void *pointerValue() const { return m_pointer; }

private:
    Kind m_kind;
    union {
        qint64 m_int;
        quint64 m_uint;
        double m_float;
        char16_t m_char;
        const void *m_pointer;
    };
    QString m_text;
};

QString WideFormat(const TFormatSettings &settings, const QString &format, const TFormatArg *args,
    qsizetype count);

inline QString WideFormat(const QString &format, std::initializer_list<TFormatArg> args = {})
{
    return WideFormat(DefaultFormatSettings(), format, args.begin(), qsizetype(args.size()));
}

inline QString WideFormat(const QString &format, const QList<TFormatArg> &args)
{
    return WideFormat(DefaultFormatSettings(), format, args.constData(), args.size());
}

inline QString WideFormat(
    const TFormatSettings &settings, const QString &format, std::initializer_list<TFormatArg> args)
{
    return WideFormat(settings, format, args.begin(), qsizetype(args.size()));
}

// WideFormat(format, a, b, c) reads like WideFormat(format, {a, b, c}).
template <typename... Args>
requires(sizeof...(Args) > 0 && (std::is_constructible_v<TFormatArg, const Args &> && ...)) QString
    WideFormat(const QString &format, const Args &...args)
{
    const TFormatArg list[] = { TFormatArg(args)... };
    return WideFormat(DefaultFormatSettings(), format, list, qsizetype(sizeof...(Args)));
}
