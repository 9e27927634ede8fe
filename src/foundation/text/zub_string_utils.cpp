/*
 * Converts, cuts, searches and compares texts with free functions that keep no state between
 * calls; the static tables and the number locale are built on first use and only read afterwards.
 * Small tests on one character carry the larger routines: the hex readers go through
 * HexDigitValue, trimming through IsBlankChar, word splitting through IsWordSeparator and
 * IsCjkChar. Bad input is mostly answered with a neutral value such as 0, -1, false or an empty
 * text, while HexToStream and SplitWords raise exceptions. Searches that report a position count
 * from 1, whereas IndexOfStr returns a list index from 0.
 */
#include "foundation/text/zub_string_utils.h"

#include "foundation/core/zub_codepage.h"
#include "foundation/core/zub_exception.h"
#include "foundation/text/zub_format.h"
#include "foundation/text/zub_wide_strings.h"

#include <QIODevice>
#include <QLocale>
#include <QUuid>

#include <array>
#include <charconv>
#include <cmath>

using namespace Qt::StringLiterals;

namespace
{

bool IsAsciiDigit(QChar ch)
{
    return ch >= u'0' && ch <= u'9';
}

// The characters IsMailLikeName accepts beside the "@". Letters are ASCII only, so an umlaut is
// refused.
bool IsIdentifierChar(QChar ch)
{
    const char16_t c = ch.unicode();
    return c == u'-' || c == u'.' || c == u'_' || (c >= u'0' && c <= u'9')
        || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

// Codes from 0x20 to 0x7E pass unless the switch names them. A blank is therefore kept, while
// control characters and everything beyond ASCII are dropped.
bool IsFileNameChar(QChar ch)
{
    const char16_t c = ch.unicode();
    if (c < 0x20 || c >= 0x7F)
        return false;
    switch (c) {
    case u'"':
    case u'\'':
    case u'*':
    case u'/':
    case u':':
    case u'<':
    case u'>':
    case u'?':
    case u'\\':
    case u'|':
        return false;
    default:
        return true;
    }
}

} // namespace

// ---------------------------------------------------------------------------
// Booleans, numbers and hex

QString BoolToText(bool value)
{
    return value ? u"1"_s : u"0"_s;
}

// Only the first character decides: "Yes" and "10" are true, "0", "no" and " 1" with its leading
// blank are false.
bool TextToBool(QStringView text)
{
    if (text.isEmpty())
        return false;
    return QStringView(u"1JTWXYjtwxy").contains(text.front());
}

bool IsNumberChars(QStringView text)
{
    if (text.isEmpty())
        return false;
    for (const QChar ch : text) {
        if (!IsAsciiDigit(ch) && ch != u'+' && ch != u',' && ch != u'-' && ch != u'.')
            return false;
    }
    return true;
}

// The sign is allowed at index 0 only, and no digit has to follow, so "-" alone passes.
// IsIntegerText and IsInt64Text refuse it through the conversion they run afterwards.
bool IsDigitsText(QStringView text)
{
    if (text.isEmpty())
        return false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!IsAsciiDigit(text.at(i)) && !(i == 0 && text.at(i) == u'-'))
            return false;
    }
    return true;
}

bool IsIntegerText(QStringView text)
{
    // The conversion by itself would also take a "+" or surrounding blanks. This test narrows the
    // accepted form first, and toInt then only has to settle the range: "2147483647" passes,
    // "2147483648" does not.
    if (!IsDigitsText(text))
        return false;
    bool ok = false;
    (void)text.toInt(&ok);
    return ok;
}

bool IsInt64Text(QStringView text)
{
    if (!IsDigitsText(text))
        return false;
    bool ok = false;
    (void)text.toLongLong(&ok);
    return ok;
}

QString IntToStrGrouped(qint64 value)
{
    // The magnitude is formed in unsigned arithmetic because the smallest qint64 has no positive
    // counterpart in the signed type; negating it there would overflow.
    const quint64 magnitude = value < 0 ? quint64(0) - quint64(value) : quint64(value);
    // The sign stays out of the grouping, since GroupDigits counts every character as a digit:
    // "-123456" would come back as "-.123.456".
    const QString grouped = GroupDigits(QString::number(magnitude), u'.');
    return value < 0 ? u'-' + grouped : grouped;
}

QString GroupDigits(const QString &digits, QChar separator)
{
    QString result;
    const qsizetype n = digits.size();
    for (qsizetype i = 0; i < n; ++i) {
        // n - i is the number of digits still to come, so a separator falls wherever a multiple of
        // three remains. For "1234567" that is at i = 1 (six left) and i = 4 (three left). The
        // test i > 0 keeps "123" from starting with a separator.
        if (i > 0 && (n - i) % 3 == 0)
            result += separator;
        result += digits.at(i);
    }
    return result;
}

bool HasDecimalMark(QStringView text)
{
    return text.contains(u',') || text.contains(u'.');
}

// A comma wins over a point wherever they stand, so "1.234,5" is cut at the comma and its point
// stays in the front part. With two currency decimals "3,5" gets the decimals "50"; decimals that
// are already longer are neither cut nor rounded.
QString NormalizeDecimalText(const QString &text)
{
    qsizetype mark = text.indexOf(u',');
    if (mark < 0)
        mark = text.indexOf(u'.');
    if (mark < 0)
        return text;
    const TFormatSettings &settings = DefaultFormatSettings();
    QString decimals = text.mid(mark + 1);
    if (decimals.size() < settings.CurrencyDecimals)
        decimals += QString(settings.CurrencyDecimals - decimals.size(), u'0');
    return text.left(mark) + settings.DecimalSeparator + decimals;
}

QString FloatToStrDot(double value)
{
    return WideFormat(InvariantFormatSettings(), u"%g"_s, { value });
}

QString FormatFloatWidth(QChar formatChar, int width, int precision, double value)
{
    if (formatChar == u'f' || formatChar == u'g' || formatChar == u'n')
        return WideFormat(u"%*.*"_s + formatChar, { width, precision, value });
    return WideFormat(u"%*.*f"_s, { width, precision, value });
}

namespace
{

// A plain decimal ("12", "-3,50", "+0.25": a sign, digits, one point or
// comma with digits behind it) read straight; false for every other form,
// which the C locale reads.
bool TryPlainDecimal(const QString &text, double &value)
{
    QStringView view = QStringView(text).trimmed();
    constexpr qsizetype Longest = 40;
    // The length limit also protects the buffer below: each character of the view writes at most
    // one char, so the index never passes the end of the array.
    if (view.isEmpty() || view.size() > Longest)
        return false;
    std::array<char, Longest> chars {};
    qsizetype at = 0;
    // std::from_chars knows no leading "+", so a plus is skipped and only a minus is copied.
    if (view.front() == u'-' || view.front() == u'+') {
        if (view.front() == u'-')
            chars[size_t(at++)] = '-';
        view = view.mid(1);
    }
    int digits = 0;
    bool point = false;
    int behind = 0;
    for (const QChar c : view) {
        if (c >= u'0' && c <= u'9') {
            chars[size_t(at++)] = char(c.unicode());
            ++(point ? behind : digits);
        } else if ((c == u'.' || c == u',') && !point) {
            chars[size_t(at++)] = '.';
            point = true;
        } else {
            return false;
        }
    }
    // Digits are required before the mark, and behind it when there is one. Forms such as ".5" or
    // "5." are left to the locale in TryStrToFloatDot.
    if (digits == 0 || (point && behind == 0))
        return false;
    double parsed = 0;
    // std::from_chars needs no terminator and ignores the process locale. The end pointer is
    // compared as well, because it would report success after reading just the front of the text.
    const auto [end, error] = std::from_chars(chars.data(), chars.data() + at, parsed);
    if (error != std::errc() || end != chars.data() + at || !std::isfinite(parsed))
        return false;
    value = parsed;
    return true;
}

} // namespace

// Works in two stages: TryPlainDecimal handles the simple forms, and the C locale gets the rest,
// such as "1e5". The result is set to 0 first and written again only on success, which
// StrToFloatDot relies on when it ignores the return value.
bool TryStrToFloatDot(const QString &text, double &value)
{
    value = 0;
    // most numbers a catalogue holds are plain decimals: read without a
    // copy and a locale
    if (TryPlainDecimal(text, value))
        return true;
    QString dotted = text.trimmed();
    // Every comma becomes a point, so a text with both marks fails instead of being read with a
    // thousands separator: "1.234,5" turns into "1.234.5", which is no number.
    dotted.replace(u',', u'.');
    if (dotted.isEmpty())
        return false;
    // made once: a locale with options of its own costs an allocation
    static const QLocale c = [] {
        QLocale locale = QLocale::c();
        locale.setNumberOptions(QLocale::RejectGroupSeparator);
        return locale;
    }();
    bool ok = false;
    const double parsed = c.toDouble(dotted, &ok);
    // The locale also reads words such as "inf" and "nan"; the finite test turns them into
    // failures.
    if (!ok || !std::isfinite(parsed))
        return false;
    value = parsed;
    return true;
}

double StrToFloatDot(const QString &text)
{
    double value = 0;
    TryStrToFloatDot(text, value);
    return value;
}

// The lower limit of 1 for the whole avoids a division by zero, so 0 of 0 gives "0%". The fraction
// is cut off, not rounded: 2 of 3 gives "66%".
QString PercentText(qint64 part, qint64 whole)
{
    const double percent = double(part) / double(qMax<qint64>(1, whole)) * 100.0;
    return QString::number(qint64(std::trunc(percent))) + u'%';
}

int HexDigitValue(char16_t ch) noexcept
{
    if (ch >= u'0' && ch <= u'9')
        return ch - u'0';
    if (ch >= u'A' && ch <= u'F')
        return ch - u'A' + 10;
    if (ch >= u'a' && ch <= u'f')
        return ch - u'a' + 10;
    return -1;
}

int HexPairValue(char16_t high, char16_t low) noexcept
{
    const int h = HexDigitValue(high);
    const int l = HexDigitValue(low);
    return h < 0 || l < 0 ? -1 : h * 16 + l;
}

QByteArray BytesToHex(QByteArrayView bytes)
{
    return bytes.toByteArray().toHex().toUpper();
}

QByteArray WideToHex(QStringView text)
{
    return BytesToHex(WideToCp1252(text));
}

QByteArray HexToByteString(QByteArrayView hex)
{
    if (hex.size() < 2 || hex.size() % 2 != 0)
        return QByteArray();
    // The result starts as zero bytes and the loop writes only valid pairs, so a bad pair keeps
    // its 0 and the later bytes stay in place: "41ZZ42" gives 41 00 42.
    QByteArray result(hex.size() / 2, '\0');
    for (qsizetype i = 0; i < result.size(); ++i) {
        const int value = HexPairValue(static_cast<unsigned char>(hex.at(2 * i)),
            static_cast<unsigned char>(hex.at(2 * i + 1)));
        if (value >= 0)
            result[i] = char(value);
    }
    return result;
}

// Reads optional blanks, then a sign, then "$", in that order, so "-$1F" gives -31. A "$" in any
// other place, a foreign character or a blank at the end makes the whole text 0, which callers
// can't tell from a real zero.
int HexToInt(QByteArrayView text)
{
    qsizetype i = 0;
    while (i < text.size() && text.at(i) == ' ')
        ++i;
    bool negative = false;
    if (i < text.size() && (text.at(i) == '-' || text.at(i) == '+')) {
        negative = text.at(i) == '-';
        ++i;
    }
    if (i < text.size() && text.at(i) == '$')
        ++i;
    else if (text.contains('$'))
        return 0;
    if (i >= text.size())
        return 0;
    quint64 value = 0;
    for (; i < text.size(); ++i) {
        const int digit = HexDigitValue(static_cast<unsigned char>(text.at(i)));
        if (digit < 0)
            return 0;
        value = value * 16 + quint64(digit);
        // Tested after every digit, so the 64-bit value can't overflow however long the text is.
        // Leading zeros do no harm, as the value counts and not the number of digits.
        if (value > 0xFFFFFFFFull)
            return 0;
    }
    // The 32 bits are reinterpreted as signed: "FFFFFFFF" gives -1, "7FFFFFFF" the largest int.
    const auto result = qint32(quint32(value));
    return negative ? -result : result;
}

// The cast to unsigned makes a negative value appear in two's complement, so -1 gives sixteen "F"
// whatever the digits argument says. The argument is a minimum width: 10 with 4 digits gives
// "000A".
QString IntToHexW(qint64 value, int digits)
{
    return QString::number(quint64(value), 16).toUpper().rightJustified(digits, u'0');
}

// The whole text is decoded into memory before the stream is touched, so a bad pair raises with
// the stream unchanged. The stream must be open for writing and able to seek.
void HexToStream(QByteArrayView hex, QIODevice *stream)
{
    QByteArray bytes;
    bytes.reserve(hex.size() / 2);
    for (qsizetype i = 0; i + 1 < hex.size(); i += 2) {
        const int value = HexPairValue(
            static_cast<unsigned char>(hex.at(i)), static_cast<unsigned char>(hex.at(i + 1)));
        if (value < 0)
            throw EConvertError(
                u"'$"_s + Cp1252ToWide(hex.sliced(i, 2)) + u"' ist kein gültiger Integerwert"_s);
        bytes.append(char(value));
    }
    stream->seek(0);
    if (stream->write(bytes) != bytes.size())
        throw EStreamError(u"Stream-Schreibfehler"_s);
}

QByteArray StreamToHex(QIODevice *stream)
{
    stream->seek(0);
    return BytesToHex(stream->readAll());
}

// Takes the largest numeral that still fits, as often as it fits. The pairs such as CM and IV
// stand in the table in falling order with the rest, or 900 would become DCCCC. 1994 runs through
// M, CM, XC and IV. Zero and negative numbers enter no loop and give an empty text.
QString IntToRoman(int number, bool lowerCase)
{
    static const struct {
        int value;
        const char16_t *text;
    } numerals[] = { { 1000, u"M" }, { 900, u"CM" }, { 500, u"D" }, { 400, u"CD" }, { 100, u"C" },
        { 90, u"XC" }, { 50, u"L" }, { 40, u"XL" }, { 10, u"X" }, { 9, u"IX" }, { 5, u"V" },
        { 4, u"IV" }, { 1, u"I" } };
    QString result;
    for (const auto &numeral : numerals) {
        while (number >= numeral.value) {
            result += QStringView(numeral.text);
            number -= numeral.value;
        }
    }
    return lowerCase ? result.toLower() : result;
}

QString LetterOfNumber(int number)
{
    if (number == 0)
        return u" "_s;
    if (number >= 1 && number <= 26)
        return QString(QChar(u'A' + number - 1));
    return QString();
}

QString IntToLetters(qint64 number, bool lowerCase)
{
    if (number == 0)
        return u" "_s;
    if (number < 0)
        return QString();
    QString result;
    while (number > 0) {
        // There is no digit for zero in this notation, so the number is lowered by one before each
        // division to map 1 to 26 onto 0 to 25. For 28: 27 leaves remainder 1, "B", and quotient
        // 1; that is lowered to 0, "A", giving "AB".
        --number;
        result.prepend(QChar(char16_t((lowerCase ? u'a' : u'A') + number % 26)));
        number /= 26;
    }
    return result;
}

// ---------------------------------------------------------------------------
// Cutting, padding, searching

QString CopyBefore(const QString &text, QChar ch)
{
    const qsizetype i = text.indexOf(ch);
    return i < 0 ? QString() : text.left(i);
}

QString CopyAfter(const QString &text, QChar ch)
{
    const qsizetype i = text.indexOf(ch);
    return i < 0 ? text : text.mid(i + 1);
}

// Skips n - 1 separators and returns what stands up to the next one or the end. An empty result
// can mean an empty field or a missing one: field 2 of "a;;c" and field 4 look the same.
QString NthField(const QString &text, int n, QChar separator)
{
    if (n < 1)
        return QString();
    qsizetype start = 0;
    for (int field = 1; field < n; ++field) {
        const qsizetype next = text.indexOf(separator, start);
        if (next < 0)
            return QString();
        start = next + 1;
    }
    const qsizetype end = text.indexOf(separator, start);
    return end < 0 ? text.mid(start) : text.mid(start, end - start);
}

QString LeftStr(const QString &text, qsizetype count)
{
    return count <= 0 ? QString() : text.left(count);
}

QString RightStr(const QString &text, qsizetype count)
{
    return count <= 0 ? QString() : text.right(count);
}

// The limit governs how many characters are kept, not the length of the result. With n = 10,
// "Hello wonderful world" becomes "Hello ...... world", 18 characters. An odd n loses one, as n /
// 2 rounds down.
QString AbbreviateMiddle(const QString &text, qsizetype n)
{
    if (text.size() <= n)
        return text;
    const qsizetype half = qMax<qsizetype>(0, n / 2);
    return TrimBlanks(text.left(half)) + u" ...... "_s + TrimBlanks(text.right(half));
}

QString AbbreviateEnd(const QString &text, qsizetype n)
{
    if (text.size() <= n)
        return text;
    return TrimBlanks(text.left(qMax<qsizetype>(0, n))) + u"..."_s;
}

QString PadLeft(const QString &text, qsizetype length, char pad)
{
    return PadLeftW(text, length, QChar(Cp1252ByteToWide(static_cast<unsigned char>(pad))));
}

QString PadRight(const QString &text, qsizetype length, char pad)
{
    return PadRightW(text, length, QChar(Cp1252ByteToWide(static_cast<unsigned char>(pad))));
}

QString PadLeftW(const QString &text, qsizetype length, QChar pad)
{
    return text.size() >= length ? text : QString(length - text.size(), pad) + text;
}

QString PadRightW(const QString &text, qsizetype length, QChar pad)
{
    return text.size() >= length ? text : text + QString(length - text.size(), pad);
}

QString ReplaceAll(const QString &text, const QString &pattern, const QString &replacement)
{
    return WideStringReplace(text, pattern, replacement, rfReplaceAll);
}

QByteArray ReplaceAllAnsi(
    const QByteArray &text, const QByteArray &pattern, const QByteArray &replacement)
{
    if (pattern.isEmpty())
        return text;
    QByteArray result = text;
    return result.replace(pattern, replacement);
}

QString RemoveAll(const QString &text, const QString &pattern)
{
    // An empty pattern is found at 0 without anything to remove, so the loop below would never
    // end.
    if (pattern.isEmpty())
        return text;
    QString result = text;
    for (;;) {
        // The search restarts at the front because a removal can join its neighbours into a new
        // match. Every round shortens the text, so the loop ends.
        const qsizetype found = result.indexOf(pattern);
        if (found < 0)
            return result;
        result.remove(found, pattern.size());
    }
}

QString RemoveChar(const QString &text, QChar ch)
{
    QString result = text;
    return result.remove(ch);
}

QString BackslashToSlash(const QString &text)
{
    QString result = text;
    return result.replace(u'\\', u'/');
}

QString SlashToBackslash(const QString &text)
{
    QString result = text;
    return result.replace(u'/', u'\\');
}

bool AnsiContainsChar(QByteArrayView text, char ch)
{
    return text.contains(ch);
}

bool StartsWith(QStringView text, QStringView part)
{
    return text.startsWith(part);
}

bool EndsWith(QStringView text, QStringView part)
{
    return text.endsWith(part);
}

QString RemovePrefix(const QString &text, QStringView part)
{
    return (!part.isEmpty() && text.startsWith(part)) ? text.mid(part.size()) : text;
}

QString RemoveSuffix(const QString &text, QStringView part)
{
    return (!part.isEmpty() && text.endsWith(part)) ? text.left(text.size() - part.size()) : text;
}

QString EnsurePrefix(const QString &text, const QString &part)
{
    return text.startsWith(part) ? text : part + text;
}

// lastIndexOf gives -1 for no match, which the added 1 turns into 0.
qsizetype LastPos(QStringView pattern, QStringView text)
{
    if (pattern.isEmpty())
        return 0;
    return text.lastIndexOf(pattern) + 1;
}

qsizetype CountSubStr(QStringView pattern, QStringView text)
{
    if (pattern.isEmpty())
        return 0;
    qsizetype count = 0;
    // Moves on by one character, not by the pattern's length, so "aa" is counted three times in
    // "aaaa".
    for (qsizetype at = text.indexOf(pattern); at >= 0; at = text.indexOf(pattern, at + 1))
        ++count;
    return count;
}

qsizetype CountChar(QStringView text, QChar ch)
{
    const qsizetype count = text.count(ch);
    return count == 0 ? -1 : count;
}

qsizetype CountCharExact(QStringView text, QChar ch)
{
    return text.count(ch);
}

// The set is turned into a table of 256 flags, so the text is walked once whatever the size of the
// set. Set bytes are compared with Unicode values directly and not through the ANSI code page:
// byte 0x80 stands for U+0080, not for the euro sign.
qsizetype CountCharsInSet(QStringView text, QByteArrayView set)
{
    std::array<bool, 256> members {};
    for (const char c : set)
        members[static_cast<unsigned char>(c)] = true;
    qsizetype count = 0;
    for (const QChar ch : text) {
        if (ch.unicode() < 256 && members[ch.unicode()])
            ++count;
    }
    return count;
}

qsizetype LastCharPos(QStringView pattern, QStringView text)
{
    for (qsizetype i = text.size() - 1; i >= 0; --i) {
        if (CharMatchesPattern(text.at(i), pattern))
            return i + 1;
    }
    return 0;
}

qsizetype CopyToBuffer(char *buffer, qsizetype capacity, QStringView text)
{
    if (buffer == nullptr || capacity <= 0)
        return 0;
    WideStrToAnsiBuf(buffer, capacity, text);
    // Computed from the lengths, with one place reserved for the terminator: a text of 10
    // characters and a capacity of 5 give 4.
    return qMin<qsizetype>(text.size(), capacity - 1);
}

QString VarToWideStr(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return QString();
    const QMetaType type = value.metaType();
    if (type.flags() & (QMetaType::PointerToQObject | QMetaType::IsPointer))
        return QString();
    return value.toString();
}

// ---------------------------------------------------------------------------
// Line breaks and escapes

QString CompleteLineBreaks(const QString &text)
{
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        result += text.at(i);
        if (text.at(i) == u'\r' && i + 1 < text.size() && text.at(i + 1) != u'\n')
            result += u'\n';
    }
    return result;
}

// Scans from the end, so a replacement never shifts the part still to be read and its own output
// isn't read again. The doubled backslash is tested first; otherwise its second half would be
// taken for the start of a line break. In "a\nb" the scan meets the "n" at index 2, writes CR LF
// over indexes 1 and 2 and goes on at 0.
QString DecodeLineEscapes(const QString &text)
{
    QString result = text;
    qsizetype i = result.size() - 1;
    while (i >= 1) {
        if (result.at(i) == u'n' && result.at(i - 1) == u'\\') {
            if (i >= 2 && result.at(i - 2) == u'\\') {
                result.replace(i - 2, 3, u"\\n"_s);
                i -= 3;
            } else {
                result.replace(i - 1, 2, u"\r\n"_s);
                i -= 2;
            }
        } else {
            --i;
        }
    }
    return result;
}

// ---------------------------------------------------------------------------
// Character classes and words

bool IsBlankChar(QChar ch)
{
    const char16_t c = ch.unicode();
    return c <= 0x20 || c == 0xA0 || c == 0x1680 || c == 0x180E || (c >= 0x2000 && c <= 0x200B)
        || c == 0x202F || c == 0x205F || c == 0x3000 || c == 0xFEFF;
}

QString TrimBlanks(const QString &text)
{
    return TrimBlanksRight(TrimBlanksLeft(text));
}

QString TrimBlanksLeft(const QString &text)
{
    qsizetype i = 0;
    while (i < text.size() && IsBlankChar(text.at(i)))
        ++i;
    return text.mid(i);
}

QString TrimBlanksRight(const QString &text)
{
    qsizetype n = text.size();
    while (n > 0 && IsBlankChar(text.at(n - 1)))
        --n;
    return text.left(n);
}

// Narrower than IsBlankChar: the ideographic space U+3000 and the byte order mark, for example,
// are trimmed as blanks but don't part words.
bool IsWordSeparator(QChar ch)
{
    const char16_t c = ch.unicode();
    return c <= 0x20 || c == 0xA0 || (c >= 0x2000 && c <= 0x200B);
}

// Looks at a single UTF-16 unit, so ideographs stored as surrogate pairs don't count. Kana lie
// outside the ranges and are treated like ordinary letters.
bool IsCjkChar(QChar ch)
{
    const char16_t c = ch.unicode();
    return (c >= 0x3400 && c <= 0x4DB5) || (c >= 0x4E00 && c <= 0x9FFF)
        || (c >= 0xF900 && c <= 0xFAFF);
}

void SplitWords(const QString &text, QStringList *list)
{
    if (list == nullptr)
        throw QKException(u"Keine Wortliste zum Speichern übergeben"_s);
    list->clear();
    QString word;
    for (const QChar ch : text) {
        if (IsWordSeparator(ch)) {
            if (!word.isEmpty())
                list->append(WideUpperCase(word));
            word.clear();
            continue;
        }
        word += ch;
        // The CJK character is already part of the word when the word is closed, so letters in
        // front of it stay attached: "ab中cd" gives "AB中" and "CD".
        if (IsCjkChar(ch)) {
            list->append(WideUpperCase(word));
            word.clear();
        }
    }
    if (!word.isEmpty())
        list->append(WideUpperCase(word));
}

// The dots mean a range only in patterns of three or four characters and only in the tested
// places. "0..9" is a range, while the longer "a..z_" is a plain set that contains the dot. Ranges
// compare UTF-16 codes, and "..x" starts at 1, so U+0000 is outside it.
bool CharMatchesPattern(QChar ch, QStringView pattern)
{
    const char16_t c = ch.unicode();
    switch (pattern.size()) {
    case 0:
        return false;
    case 1:
        return ch == pattern.at(0);
    case 2:
        return ch == pattern.at(0) || ch == pattern.at(1);
    case 3:
        if (pattern.at(0) == u'.' && pattern.at(1) == u'.')
            return c >= 1 && c <= pattern.at(2).unicode();
        if (pattern.at(1) == u'.' && pattern.at(2) == u'.')
            return c >= pattern.at(0).unicode();
        return pattern.contains(ch);
    case 4:
        if (pattern.at(1) == u'.' && pattern.at(2) == u'.')
            return c >= pattern.at(0).unicode() && c <= pattern.at(3).unicode();
        return pattern.contains(ch);
    default:
        return pattern.contains(ch);
    }
}

// The patterns are alternatives: one match is enough, and an empty list matches nothing.
bool CharMatchesPattern(QChar ch, const QStringList &patterns)
{
    for (const QString &pattern : patterns) {
        if (CharMatchesPattern(ch, QStringView(pattern)))
            return true;
    }
    return false;
}

bool HasWildcards(QStringView text)
{
    return text.contains(u'*') || text.contains(u'?');
}

// Only the plain space counts as a blank here; a tab makes the result false.
bool IsWildcardOnly(QStringView text)
{
    for (const QChar ch : text) {
        if (ch != u'*' && ch != u'?' && ch != u' ')
            return false;
    }
    return true;
}

bool HasListSeparator(QStringView text)
{
    return text.contains(u',') || text.contains(u';');
}

bool HasLowerAsciiLetter(QStringView text)
{
    for (const QChar ch : text) {
        if (ch >= u'a' && ch <= u'z')
            return true;
    }
    return false;
}

// Digits and signs have no case and pass, and so do scripts without upper and lower case, such as
// Chinese.
bool HasNoLetters(const QString &text)
{
    return WideUpperCase(text) == WideLowerCase(text);
}

// Checks which characters occur, not where they stand, so "@" alone passes too.
bool IsMailLikeName(QStringView text)
{
    if (text.count(u'@') != 1)
        return false;
    for (const QChar ch : text) {
        if (ch != u'@' && !IsIdentifierChar(ch))
            return false;
    }
    return true;
}

// The two sets differ, so the side matters: "!" goes only from the end and "(" only from the
// start. '("Tea"),' first loses the comma, bracket and quote at the end, then the bracket and
// quote in front, leaving "Tea". A text of punctuation only may end up empty.
void TrimPunctuation(QString &text)
{
    static constexpr QStringView endChars = u"!'),-.:;?\"";
    static constexpr QStringView startChars = u"'(-\"";
    for (;;) {
        const qsizetype before = text.size();
        while (!text.isEmpty() && endChars.contains(text.back()))
            text.chop(1);
        while (!text.isEmpty() && startChars.contains(text.front()))
            text.remove(0, 1);
        if (text.size() == before)
            return;
    }
}

QString FilterFileNameChars(const QString &text, QStringList *rejected)
{
    if (rejected)
        rejected->clear();
    QString result;
    result.reserve(text.size());
    for (const QChar ch : text) {
        if (IsFileNameChar(ch)) {
            result += ch;
        } else if (rejected && !rejected->contains(QString(ch))) {
            rejected->append(QString(ch));
        }
    }
    return result;
}

// ---------------------------------------------------------------------------
// Wildcards and placeholders

bool MatchesMask(const QString &text, const QString &mask, int caseMode, bool exact)
{
    QString t = text;
    QString m = mask;
    if (caseMode == mcIgnoreCase) {
        t = WideUpperCase(t);
        m = WideUpperCase(m);
    }
    if (!exact)
        m += u'*';
    // Repeated because one pass over "***" still leaves "**".
    while (m.contains(u"**"_s))
        m.replace(u"**"_s, u"*"_s);
    if (m.isEmpty())
        return t.isEmpty();
    // "*" first tries the empty run, then one more character each time;
    // only the last "*" needs to be retried.
    qsizetype ti = 0;
    qsizetype mi = 0;
    qsizetype starMask = -1;
    qsizetype starText = 0;
    while (ti < t.size()) {
        // The star is tested before the plain comparison, so a "*" in the text can't use up the
        // star of the mask as an ordinary character.
        if (mi < m.size() && m.at(mi) == u'*') {
            starMask = mi++;
            starText = ti;
        } else if (mi < m.size() && (m.at(mi) == u'?' || m.at(mi) == t.at(ti))) {
            ++mi;
            ++ti;
        } else if (starMask >= 0) {
            // Goes back to just behind the last star and lets it swallow one more character. Text
            // "abcbd" with mask "a*bd": "b" matches at index 1, "d" fails against "c", and the
            // retries at 2 and 3 find "bd" at the end.
            mi = starMask + 1;
            ti = ++starText;
        } else {
            return false;
        }
    }
    // The text is used up here, so only stars, which match an empty run, may remain in the mask; a
    // left-over "?" still needs a character and fails.
    while (mi < m.size() && m.at(mi) == u'*')
        ++mi;
    return mi == m.size();
}

QString ReplacePlaceholders(const QString &text, const QStringList &items)
{
    QString result = text;
    // Counting down keeps "%12" from being read as "%1" followed by "2".
    for (qsizetype n = items.size(); n >= 1; --n)
        result.replace(u'%' + QString::number(n), items.at(n - 1));
    return result;
}

// ---------------------------------------------------------------------------
// Arrays, records and keys

qsizetype IndexOfStr(QStringView text, const QStringList &items)
{
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (items.at(i) == text)
            return i;
    }
    return -1;
}

bool StrInArray(QStringView text, const QStringList &items)
{
    return IndexOfStr(text, items) >= 0;
}

QString TabJoin(const QStringList &items)
{
    return items.join(u'\t');
}

QString TabJoin2(const QString &a, const QString &b)
{
    return a + u'\t' + b;
}

QString TabJoin3(const QString &a, const QString &b, const QString &c)
{
    return a + u'\t' + b + u'\t' + c;
}

QString TabJoin4(const QString &a, const QString &b, const QString &c, const QString &d)
{
    return a + u'\t' + b + u'\t' + c + u'\t' + d;
}

QString JoinListWithTabs(const QStringList &list)
{
    return list.join(u'\t');
}

// The outputs must be other objects than the text: first is assigned before rest is cut from the
// text, so sharing them would lose the rest.
bool TabSplit(const QString &text, QString &first, QString &rest)
{
    const qsizetype tab = text.indexOf(u'\t');
    if (tab < 0) {
        first = text;
        rest = u"Invalid String"_s;
        return false;
    }
    first = text.left(tab);
    rest = text.mid(tab + 1);
    return true;
}

bool TabSplit3(const QString &text, QString &a, QString &b, QString &c)
{
    QString rest;
    const bool first = TabSplit(text, a, rest);
    // Runs even when the first split failed, so b and c are always set. "a" gives "a" and twice
    // "Invalid String", "a" TAB "b" gives "a", "b" and "Invalid String", both with false. Further
    // TABs stay in the last part.
    const bool second = TabSplit(rest, b, c);
    return first && second;
}

bool TabSplit4(const QString &text, QString &a, QString &b, QString &c, QString &d)
{
    QString rest;
    const bool first = TabSplit(text, a, rest);
    const bool others = TabSplit3(rest, b, c, d);
    return first && others;
}

void TabSplitToList(const QString &text, QStringList &list)
{
    // Empty fields are kept, so an empty text gives a list with one empty item.
    list = text.split(u'\t');
}

bool AllEmpty(const QStringList &items)
{
    for (const QString &item : items) {
        if (!item.isEmpty())
            return false;
    }
    return true;
}

bool ListAllEmpty(const QStringList &list)
{
    return AllEmpty(list);
}

bool BothEmpty(QStringView a, QStringView b)
{
    return a.isEmpty() && b.isEmpty();
}

bool StringArraysEqual(const QStringList &a, const QStringList &b)
{
    return a == b;
}

QString CreateGuidId()
{
    // Id128 leaves out braces and hyphens.
    return QString::fromLatin1(QUuid::createUuid().toByteArray(QUuid::Id128)).toUpper();
}

quint32 WideTextCrc(QStringView text)
{
    if (text.isEmpty())
        return 0;
    // Entry i is what eight shifts make of byte i in the top position; entry 1 is the polynomial
    // itself, as its bit reaches the top just before the last shift.
    static const std::array<quint32, 256> table = [] {
        std::array<quint32, 256> t {};
        for (quint32 i = 0; i < 256; ++i) {
            quint32 r = i << 24;
            for (int bit = 0; bit < 8; ++bit)
                r = (r & 0x80000000u) ? (r << 1) ^ 0x04C11DB7u : (r << 1);
            t[i] = r;
        }
        return t;
    }();
    quint32 r = 0xFFFFFFFFu;
    // The new byte enters at the low end, while the table is indexed by the byte leaving at the
    // top, so a byte takes effect four steps later.
    auto step = [&](quint8 b) { r = table[r >> 24] ^ (r << 8) ^ b; };
    for (const QChar ch : text) {
        // Low byte first by arithmetic, so the result doesn't depend on the byte order of the
        // machine.
        step(quint8(ch.unicode() & 0xFF));
        step(quint8(ch.unicode() >> 8));
    }
    // Pushes the last four data bytes through the table; without it they would only be XORed into
    // the register.
    for (int i = 0; i < 4; ++i)
        step(0);
    return r;
}
