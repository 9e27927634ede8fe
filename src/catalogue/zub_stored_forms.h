#pragma once

// The stored text forms of two field types. A price is stored with a point
// as decimal character ("0.00" for zero); a text holding both "." and "," is
// no valid price, since a thousands separator is not accepted. A set of
// enumeration tokens is stored as one text in which every token stands
// between "<SOE>" and "</SOE>", with nothing between the parts; the empty
// text is the empty set.

#include <QChar>
#include <QString>
#include <QStringList>

class IZubConfigNat;
class TCustom2DStringArray;

// ---------------------------------------------------------------------------
// Prices

// False when the text holds both "." and ","; else whether it reads as an
// exact decimal (TZubDecimal::TryParse: "," or ".", an exponent, within its
// range). Editors call it to refuse a typed price before it is stored.
bool IsValidPrice(const QString &text);
// The text holds "," or ".".
bool HasDecimalChar(const QString &text);
// For a valid price with a decimal character: "," when it holds ",", else
// "."; otherwise QChar() (none).
QChar GetDecimalChar(const QString &text);
// "0.00" for an empty text; else every "," and "." replaced by the character
// when that gives a valid price, otherwise the text unchanged.
QString ReplaceDecimalChars(const QString &text, QChar decimalChar);

// The configuration value that stores an empty typed price as "0.00".
inline constexpr char16_t PriceNoEmptyKey[] = u"VIEWER\\Preis\\PreisNoEmpty";

// The stored form of a typed price: a valid price with a point ("0.00" for
// zero, surrounding blanks dropped). Anything else becomes "0.00", except an
// empty text when a configuration is given and PreisNoEmpty is off, which
// stays empty. So an invalid typed text such as "1.234,56" is stored as
// "0.00": callers that must not lose it check IsValidPrice first.
QString NormalizePriceText(const QString &typed, IZubConfigNat *config);

// ---------------------------------------------------------------------------
// Sets of enumeration tokens

inline constexpr char16_t SoeOpenTag[] = u"<SOE>";
inline constexpr char16_t SoeCloseTag[] = u"</SOE>";

// Empty, or beginning with "<SOE>" and ending with the last "</SOE>".
bool IsSoeText(const QString &text);
// A set text unchanged; any other text T becomes "<SOE>T</SOE>".
QString WrapSoe(const QString &text);
// For a set text every tag removed (the tokens run together); other texts
// unchanged.
QString UnwrapSoe(const QString &text);
// Every ";" read as ","; the parts between "," wrapped and joined.
QString SoeFromSeparated(const QString &text);
// The items joined with "," and then SoeFromSeparated.
QString SoeFromList(const QStringList &list);
// Clears the list and adds the parts of the text in order: every tagged
// token (with its tags when keepTags), and the texts before, between and
// after them. An unclosed "<SOE>" gives an empty item followed by the rest.
// With sort the items are sorted case-insensitively. Nothing happens for
// nullptr.
void SplitSoeText(QStringList *list, const QString &text, bool keepTags, bool sort);
// SplitSoeText, items joined with ",".
QString SoeToSeparated(const QString &text, bool keepTags, bool sort);
// SplitSoeText sorted, items joined with nothing between.
QString SoeSortedText(const QString &text, bool keepTags);
// Sorts the table by column 0 and joins column 1 of all rows; the result
// only when it is a set text, else empty. A table without exactly two
// columns gives empty.
QString SoeFromTableColumn(TCustom2DStringArray &table, bool descending);
// Every item of b is found in a (exact comparison).
bool ContainsAll(const QStringList &a, const QStringList &b);
// Every token of the set text b (tags kept) is found among those of a.
bool SoeContainsAll(const QString &a, const QString &b);
