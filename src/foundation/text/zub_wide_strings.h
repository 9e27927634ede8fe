#pragma once

// Wide-string routines: case mapping and comparison, replacement, UTF-8,
// zero-terminated buffers. Drawing, the clipboard and the message box are in
// foundation/gui/zub_wide_gui.h.
// Formatting is WideFormat (foundation/zub_format.h).

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>


// ---------------------------------------------------------------------------
// Case and comparison

// Lower / upper-case copies by the full Unicode case tables, one-to-many
// mappings included (the sharp s becomes "SS"); the result may be longer.
QString WideLowerCase(const QString &text);
QString WideUpperCase(const QString &text);

// -1, 0 or 1 by the UTF-16 code units; a prefix is the smaller.
int WideCompareStr(QStringView a, QStringView b);
// WideCompareStr of the upper-case copies.
int WideCompareText(const QString &a, const QString &b);

// Flags of WideStringReplace.
enum TReplaceFlag {
    rfReplaceAll = 1,
    rfIgnoreCase = 2,
};

// The text with the occurrences of the pattern replaced, searched from left
// to right without overlap: all of them with rfReplaceAll, else the first.
// With rfIgnoreCase characters are compared without case; the kept parts
// come from the given text. An empty pattern finds nothing.
QString WideStringReplace(
    const QString &text, const QString &pattern, const QString &replacement, int flags);

// ---------------------------------------------------------------------------
// UTF-8 and bytes

QByteArray WideToUtf8(QStringView text);
// The text of UTF-8 bytes; an empty text when they are not valid UTF-8.
QString Utf8ToWide(QByteArrayView bytes);
// The low byte of each character, no code-page conversion (ASCII texts only).
QByteArray WideToLowBytes(QStringView text);

// ---------------------------------------------------------------------------
// Zero-terminated buffers. Every routine that writes into a buffer takes the
// buffer's capacity (in characters, terminator included) and always leaves
// the buffer terminated within it; a longer text is cut.

// Cuts the string before its first NUL, when it holds one.
void TrimAtNul(QByteArray &text);
void TrimAtNulW(QString &text);

// Copies the string and its terminator; returns dest.
char *StrCopyFromString(char *dest, qsizetype capacity, QByteArrayView text);
char16_t *WideStrCopy(char16_t *dest, qsizetype capacity, QStringView source);
// Copies the ANSI (Windows-1252) form of the text with terminator.
char *WideStrToAnsiBuf(char *dest, qsizetype capacity, QStringView text);
// Copies at most maxLength characters and a terminator after them (dest
// holds maxLength + 1 characters).
char *StrPLCopyFromString(char *dest, QByteArrayView text, qsizetype maxLength);
// Ordinal comparison of the buffer with the ANSI form of the text (-1, 0, 1).
int StrCompWithWide(const char *buffer, QStringView text);
// The string up to the terminator (empty for no buffer).
QByteArray StringFromPChar(const char *buffer);
// The number of characters before the terminator (0 for no buffer).
qsizetype WideStrLen(const char16_t *buffer);

// A new zero-filled buffer of the given number of characters; it carries a
// hidden 32-bit header with the block size in bytes (characters * 2 + 4).
// Release it with WideStrDispose only.
char16_t *WideStrAlloc(qsizetype characters);
// Releases a buffer of WideStrAlloc or WideStrNew; nothing for no buffer.
void WideStrDispose(char16_t *buffer);
// A new buffer holding a copy with terminator; no buffer for an empty text.
char16_t *WideStrNew(QStringView text);
// A new 8-bit buffer holding a copy with terminator; release with
// StrDispose.
char *StrNewFromString(QByteArrayView text);
void StrDispose(char *buffer);
// Copies the text and its terminator into dest, at most capacity characters
// in all; a text that does not fit is cut to capacity - 1 characters. An
// empty text writes only the terminator. The plug-in interface hands texts to
// plug-ins this way. Returns dest.
char16_t *WideStrPLCopy(QStringView text, char16_t *dest, qsizetype capacity);
