#include "foundation/core/zub_codepage.h"

#include <array>

namespace
{

// Windows-1252 bytes 80 to 9F; the unassigned ones stand for themselves.
constexpr std::array<char16_t, 32> kCp1252High = {
    0x20AC,
    0x0081,
    0x201A,
    0x0192,
    0x201E,
    0x2026,
    0x2020,
    0x2021,
    0x02C6,
    0x2030,
    0x0160,
    0x2039,
    0x0152,
    0x008D,
    0x017D,
    0x008F,
    0x0090,
    0x2018,
    0x2019,
    0x201C,
    0x201D,
    0x2022,
    0x2013,
    0x2014,
    0x02DC,
    0x2122,
    0x0161,
    0x203A,
    0x0153,
    0x009D,
    0x017E,
    0x0178,
};

// DOS code page 850, bytes 80 to FF.
constexpr std::array<char16_t, 128> kCp850High = {
    0x00C7,
    0x00FC,
    0x00E9,
    0x00E2,
    0x00E4,
    0x00E0,
    0x00E5,
    0x00E7,
    0x00EA,
    0x00EB,
    0x00E8,
    0x00EF,
    0x00EE,
    0x00EC,
    0x00C4,
    0x00C5,
    0x00C9,
    0x00E6,
    0x00C6,
    0x00F4,
    0x00F6,
    0x00F2,
    0x00FB,
    0x00F9,
    0x00FF,
    0x00D6,
    0x00DC,
    0x00F8,
    0x00A3,
    0x00D8,
    0x00D7,
    0x0192,
    0x00E1,
    0x00ED,
    0x00F3,
    0x00FA,
    0x00F1,
    0x00D1,
    0x00AA,
    0x00BA,
    0x00BF,
    0x00AE,
    0x00AC,
    0x00BD,
    0x00BC,
    0x00A1,
    0x00AB,
    0x00BB,
    0x2591,
    0x2592,
    0x2593,
    0x2502,
    0x2524,
    0x00C1,
    0x00C2,
    0x00C0,
    0x00A9,
    0x2563,
    0x2551,
    0x2557,
    0x255D,
    0x00A2,
    0x00A5,
    0x2510,
    0x2514,
    0x2534,
    0x252C,
    0x251C,
    0x2500,
    0x253C,
    0x00E3,
    0x00C3,
    0x255A,
    0x2554,
    0x2569,
    0x2566,
    0x2560,
    0x2550,
    0x256C,
    0x00A4,
    0x00F0,
    0x00D0,
    0x00CA,
    0x00CB,
    0x00C8,
    0x0131,
    0x00CD,
    0x00CE,
    0x00CF,
    0x2518,
    0x250C,
    0x2588,
    0x2584,
    0x00A6,
    0x00CC,
    0x2580,
    0x00D3,
    0x00DF,
    0x00D4,
    0x00D2,
    0x00F5,
    0x00D5,
    0x00B5,
    0x00FE,
    0x00DE,
    0x00DA,
    0x00DB,
    0x00D9,
    0x00FD,
    0x00DD,
    0x00AF,
    0x00B4,
    0x00AD,
    0x00B1,
    0x2017,
    0x00BE,
    0x00B6,
    0x00A7,
    0x00F7,
    0x00B8,
    0x00B0,
    0x00A8,
    0x00B7,
    0x00B9,
    0x00B3,
    0x00B2,
    0x25A0,
    0x00A0,
};

constexpr char16_t Cp1252Forward(unsigned byte)
{
    return (byte >= 0x80 && byte <= 0x9F) ? kCp1252High[byte - 0x80] : char16_t(byte);
}

// Character to byte, one entry per UTF-16 code unit; 0 means "not in the
// code page" except for U+0000 itself.
struct ReverseTable {
    std::array<unsigned char, 65536> bytes {};
};

constexpr ReverseTable BuildCp1252Reverse()
{
    ReverseTable table;
    for (unsigned byte = 1; byte < 256; ++byte)
        table.bytes[Cp1252Forward(byte)] = static_cast<unsigned char>(byte);
    return table;
}

constexpr ReverseTable kCp1252Reverse = BuildCp1252Reverse();

// Each byte of the text mapped to one byte.
template <typename TMap> QByteArray MapBytes(QByteArrayView text, TMap map)
{
    QByteArray result(text.size(), Qt::Uninitialized);
    char *out = result.data();
    for (const char byte : text)
        *out++ = map(static_cast<unsigned char>(byte));
    return result;
}

char WideCharToCp850(char16_t ch) noexcept
{
    if (ch < 0x80)
        return char(ch);
    for (std::size_t i = 0; i < kCp850High.size(); ++i) {
        if (kCp850High[i] == ch)
            return char(0x80 + i);
    }
    return '?';
}

} // namespace

char16_t Cp1252ByteToWide(unsigned char byte) noexcept
{
    return Cp1252Forward(byte);
}

bool IsCp1252Char(char16_t ch) noexcept
{
    return ch == 0 || kCp1252Reverse.bytes[ch] != 0;
}

char WideCharToCp1252(char16_t ch) noexcept
{
    return IsCp1252Char(ch) ? char(kCp1252Reverse.bytes[ch]) : '?';
}

QByteArray WideToCp1252(QStringView text)
{
    QByteArray result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t ch = text.at(i).unicode();
        // A character beyond U+FFFF is one character: one "?".
        if (QChar::isHighSurrogate(ch) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
        result.append(WideCharToCp1252(ch));
    }
    return result;
}

QString Cp1252ToWide(QByteArrayView bytes)
{
    QString result(bytes.size(), Qt::Uninitialized);
    QChar *out = result.data();
    for (const char byte : bytes)
        *out++ = QChar(Cp1252Forward(static_cast<unsigned char>(byte)));
    return result;
}

QByteArray AnsiToOemText(QByteArrayView text)
{
    return MapBytes(text, [](unsigned char byte) { return WideCharToCp850(Cp1252Forward(byte)); });
}

QByteArray OemToAnsiText(QByteArrayView text)
{
    return MapBytes(text, [](unsigned char byte) {
        return byte < 0x80 ? char(byte) : WideCharToCp1252(kCp850High[byte - 0x80]);
    });
}
