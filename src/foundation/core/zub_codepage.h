#pragma once

// The program's fixed 8-bit code pages. "ANSI" and "the system code page"
// always mean Windows-1252 here, never the locale. The table is lossless:
// the five bytes Windows-1252 leaves unassigned (81, 8D, 8F, 90, 9D) map to
// U+0081, U+008D, U+008F, U+0090 and U+009D and back, so any byte string
// survives a round trip through wide text. Characters outside the code page
// become "?".
//
// The OEM code page (used only for console texts) is the Western European
// DOS page 850.

#include <QByteArray>
#include <QByteArrayView>
#include <QChar>
#include <QString>
#include <QStringView>

// The Unicode character of one Windows-1252 byte.
char16_t Cp1252ByteToWide(unsigned char byte) noexcept;
// The Windows-1252 byte of one character; '?' when the code page lacks it.
char WideCharToCp1252(char16_t ch) noexcept;
// True when the character has its own byte in Windows-1252.
bool IsCp1252Char(char16_t ch) noexcept;

// The Windows-1252 bytes of a text (unmapped characters give "?").
QByteArray WideToCp1252(QStringView text);
// The text of Windows-1252 bytes.
QString Cp1252ToWide(QByteArrayView bytes);

// The same conversions under the names the rest of the program uses for the
// "ANSI" code page.
inline QByteArray WideToAnsi(QStringView text)
{
    return WideToCp1252(text);
}
inline QString AnsiToWide(QByteArrayView bytes)
{
    return Cp1252ToWide(bytes);
}

// 8-bit texts converted between the ANSI (Windows-1252) and the OEM (850)
// code page; a character missing in the target page becomes "?".
QByteArray AnsiToOemText(QByteArrayView text);
QByteArray OemToAnsiText(QByteArrayView text);
