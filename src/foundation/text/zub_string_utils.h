#pragma once

// The program's toolbox for texts: Booleans, numbers and hex; cutting,
// padding, counting and replacing; character classes and words; wildcard
// masks; TAB-joined records; GUID keys and the text CRC. Positions count
// from 1 (0 = not found); comparisons are ordinal and case-sensitive unless
// said otherwise. Number texts never depend on a process-wide setting: "."
// routines always use ".", the others read DefaultFormatSettings().

#include "foundation/core/zub_value_helpers.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QChar>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QVariant>

class QIODevice;

// ---------------------------------------------------------------------------
// Booleans, numbers and hex

// "1" or "0".
QString BoolToText(bool value);
// 1 or 0: the name the string routines' callers know for BoolToInt.
inline constexpr auto OrdBool = BoolToInt;
// True when the first character is one of 1 J T W X Y (either case).
bool TextToBool(QStringView text);

// Not empty and only + , - . 0-9.
bool IsNumberChars(QStringView text);
// Not empty and only digits, a "-" allowed as first character.
bool IsDigitsText(QStringView text);
// IsDigitsText and the value fits a 32-bit / 64-bit integer.
bool IsIntegerText(QStringView text);
bool IsInt64Text(QStringView text);

// Decimal digits with "." between groups of three (1234567 gives 1.234.567).
QString IntToStrGrouped(qint64 value);
// A run of digits with the separator between groups of three from the right.
QString GroupDigits(const QString &digits, QChar separator);
// Unchanged unless it holds "," or "."; then the part before the first ","
// (else the first "."), the decimal separator of the settings, and the rest
// padded with "0" to the currency decimals.
QString NormalizeDecimalText(const QString &text);
bool HasDecimalMark(QStringView text);

// The shortest text of the value (at most 15 significant digits) with "."
// as decimal separator.
QString FloatToStrDot(double value);
// The value formatted with "%*.*f", or with "%*.*<c>" when c is f, g or n.
QString FormatFloatWidth(QChar formatChar, int width, int precision, double value);
// True when the text is a number; "," counts as ".". The value is 0 when
// false.
bool TryStrToFloatDot(const QString &text, double &value);
// The value of TryStrToFloatDot, 0 when it fails.
double StrToFloatDot(const QString &text);
// The whole-number part of part / max(1, whole) * 100 followed by "%".
QString PercentText(qint64 part, qint64 whole);

// The value of one hexadecimal digit (either case); -1 when it is not one.
int HexDigitValue(char16_t ch) noexcept;
// The byte of two hexadecimal digits; -1 when either is not one.
int HexPairValue(char16_t high, char16_t low) noexcept;
// Two upper-case hex digits per byte.
QByteArray BytesToHex(QByteArrayView bytes);
// BytesToHex of the text's ANSI form.
QByteArray WideToHex(QStringView text);
// The bytes of each pair of hex digits; empty when the length is odd or
// below 2; a pair that is not hex gives byte 0.
QByteArray HexToByteString(QByteArrayView hex);
// The text read as hexadecimal (a "$" in front is optional); 0 when it does
// not convert.
int HexToInt(QByteArrayView text);
// Upper-case hex of at least `digits` digits (negative values as 64-bit).
QString IntToHexW(qint64 value, int digits);
// Writes one byte per pair of digits from position 0 of the stream (a last
// single digit is ignored). Raises EConvertError on a pair that is not hex.
void HexToStream(QByteArrayView hex, QIODevice *stream);
// Upper-case hex of all bytes of the stream from position 0.
QByteArray StreamToHex(QIODevice *stream);

// Roman numeral (1994 gives MCMXCIV, 0 an empty text).
QString IntToRoman(int number, bool lowerCase = false);
// " " for 0, "A" to "Z" for 1 to 26, else empty.
QString LetterOfNumber(int number);
// " " for 0; bijective base-26 letters for 1 and up (27 AA, 702 ZZ); empty
// for negative numbers.
QString IntToLetters(qint64 number, bool lowerCase = false);

// ---------------------------------------------------------------------------
// Cutting, padding, searching

// The part before / after the first occurrence of the character; empty /
// the whole text when it is absent.
QString CopyBefore(const QString &text, QChar ch);
QString CopyAfter(const QString &text, QChar ch);
// The n-th field (from 1) of the text split at the separator; empty when
// there are fewer fields.
QString NthField(const QString &text, int n, QChar separator);
QString LeftStr(const QString &text, qsizetype count);
QString RightStr(const QString &text, qsizetype count);
// The text when it has at most n characters, else its first and last n / 2
// characters, each trimmed, joined by " ...... ".
QString AbbreviateMiddle(const QString &text, qsizetype n);
// The text when it has at most n characters, else its first n, trimmed,
// and "...".
QString AbbreviateEnd(const QString &text, qsizetype n);
// Filled on the left / right up to the length; a longer text is unchanged.
// The 8-bit pad character is read in the ANSI code page.
QString PadLeft(const QString &text, qsizetype length, char pad);
QString PadRight(const QString &text, qsizetype length, char pad);
QString PadLeftW(const QString &text, qsizetype length, QChar pad);
QString PadRightW(const QString &text, qsizetype length, QChar pad);

// Every occurrence replaced (WideStringReplace with rfReplaceAll).
QString ReplaceAll(const QString &text, const QString &pattern, const QString &replacement);
QByteArray ReplaceAllAnsi(
    const QByteArray &text, const QByteArray &pattern, const QByteArray &replacement);
// Removes the first occurrence and searches again from the start until none
// is left ("aabb" without "ab" gives ""). An empty pattern removes nothing.
QString RemoveAll(const QString &text, const QString &pattern);
QString RemoveChar(const QString &text, QChar ch);
QString BackslashToSlash(const QString &text);
QString SlashToBackslash(const QString &text);
bool AnsiContainsChar(QByteArrayView text, char ch);
// An empty part is always contained.
bool StartsWith(QStringView text, QStringView part);
bool EndsWith(QStringView text, QStringView part);
QString RemovePrefix(const QString &text, QStringView part);
QString RemoveSuffix(const QString &text, QStringView part);
QString EnsurePrefix(const QString &text, const QString &part);
// The position of the last occurrence (overlapping: "aa" in "aaa" is at
// 2); 0 when absent or when the pattern is empty.
qsizetype LastPos(QStringView pattern, QStringView text);
// The number of occurrences, overlapping ones counted; 0 for an empty
// pattern.
qsizetype CountSubStr(QStringView pattern, QStringView text);
// The number of occurrences, and -1 (not 0) when there is none.
qsizetype CountChar(QStringView text, QChar ch);
// The number of occurrences (0 when none).
qsizetype CountCharExact(QStringView text, QChar ch);
// The number of characters whose code is one of the given 8-bit codes.
qsizetype CountCharsInSet(QStringView text, QByteArrayView set);
// The position of the last character matching the character pattern
// (CharMatchesPattern); 0 when none.
qsizetype LastCharPos(QStringView pattern, QStringView text);
// Copies the ANSI form with terminator into the buffer, cut to its
// capacity; returns the length copied.
qsizetype CopyToBuffer(char *buffer, qsizetype capacity, QStringView text);
// The text of a variant; empty for an invalid or null variant and for one
// that holds an object.
QString VarToWideStr(const QVariant &value);

// ---------------------------------------------------------------------------
// Line breaks and escapes

// Every CR followed by another character than LF gets an LF after it; a CR
// at the very end stays alone.
QString CompleteLineBreaks(const QString &text);
// "\n" (backslash, n) becomes CR LF; "\\n" becomes the two characters "\n".
QString DecodeLineEscapes(const QString &text);

// ---------------------------------------------------------------------------
// Character classes and words

bool IsBlankChar(QChar ch);
QString TrimBlanks(const QString &text);
QString TrimBlanksLeft(const QString &text);
QString TrimBlanksRight(const QString &text);
bool IsWordSeparator(QChar ch);
bool IsCjkChar(QChar ch);
// Clears the list and fills it with the upper-case words of the text; word
// separators end a word, and every CJK character ends one too. No list
// raises QKException "Keine Wortliste zum Speichern übergeben".
void SplitWords(const QString &text, QStringList *list);
// A character pattern, read by its length: "" nothing; "a" that character;
// "ab" either; "..x" U+0001 to x, "x.." x to U+FFFF, else any of three;
// "a..b" a to b, else any of four; longer: any character it contains.
bool CharMatchesPattern(QChar ch, QStringView pattern);
bool CharMatchesPattern(QChar ch, const QStringList &patterns);
bool HasWildcards(QStringView text);
// Every character is "*", "?" or a blank (an empty text too).
bool IsWildcardOnly(QStringView text);
bool HasListSeparator(QStringView text);
bool HasLowerAsciiLetter(QStringView text);
// True when the upper-case and lower-case forms are equal.
bool HasNoLetters(const QString &text);
// Exactly one "@", every other character one of - . 0-9 A-Z _ a-z.
bool IsMailLikeName(QStringView text);
// Removes ! ' ) , - . : ; ? " from the end and ' ( - " from the start,
// repeatedly.
void TrimPunctuation(QString &text);
// The text with only its file-name characters (printable ASCII without
// " ' * / : < > ? \ |). When a list is given it is cleared and receives
// each dropped character once.
QString FilterFileNameChars(const QString &text, QStringList *rejected = nullptr);

// ---------------------------------------------------------------------------
// Wildcards and placeholders

enum TMaskCase {
    mcCaseSensitive = 0,
    mcIgnoreCase = 1,
};
// "*" matches any run, "?" one character. Unless exact, the mask matches
// every text that starts with a match. An empty mask matches only an empty
// text. caseMode 1 ignores case.
bool MatchesMask(const QString &text, const QString &mask, int caseMode, bool exact);
// Every "%n" replaced by the n-th item (from 1), highest n first.
QString ReplacePlaceholders(const QString &text, const QStringList &items);

// ---------------------------------------------------------------------------
// Arrays, records and keys

// The index of the first equal item, -1 when none.
qsizetype IndexOfStr(QStringView text, const QStringList &items);
bool StrInArray(QStringView text, const QStringList &items);
QString TabJoin(const QStringList &items);
QString TabJoin2(const QString &a, const QString &b);
QString TabJoin3(const QString &a, const QString &b, const QString &c);
QString TabJoin4(const QString &a, const QString &b, const QString &c, const QString &d);
QString JoinListWithTabs(const QStringList &list);
// True and the parts before and after the first TAB; without a TAB false,
// first = the text, rest = "Invalid String".
bool TabSplit(const QString &text, QString &first, QString &rest);
// Repeated TabSplit; true when every split found its TAB.
bool TabSplit3(const QString &text, QString &a, QString &b, QString &c);
bool TabSplit4(const QString &text, QString &a, QString &b, QString &c, QString &d);
// The list (cleared first) holds the TAB-separated fields.
void TabSplitToList(const QString &text, QStringList &list);
bool AllEmpty(const QStringList &items);
bool ListAllEmpty(const QStringList &list);
bool BothEmpty(QStringView a, QStringView b);
bool StringArraysEqual(const QStringList &a, const QStringList &b);
// A new GUID as 32 upper-case hex digits.
QString CreateGuidId();
// 0 for an empty text, else the 32-bit CRC (polynomial 04C11DB7, start
// FFFFFFFF, most significant bit first, four zero bytes after the data) of
// the text's UTF-16LE bytes.
quint32 WideTextCrc(QStringView text);
