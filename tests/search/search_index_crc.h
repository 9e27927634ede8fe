#pragma once

// An independent CRC for the tests of the assembly ids: plain polynomial
// division, bit by bit.

#include <QByteArray>
#include <QString>

namespace searchtest
{

// CRC-32 with the polynomial 04C11DB7, most significant bit first, as plain
// polynomial division bit by bit: the register starts with the start value
// and every bit of the message shifts in at its low end.
inline quint32 BitwiseDivision(quint32 start, const QByteArray &message)
{
    quint32 reg = start;
    for (const char byte : message) {
        for (int bit = 7; bit >= 0; --bit) {
            const bool top = reg & 0x80000000u;
            reg = (reg << 1) | ((quint8(byte) >> bit) & 1u);
            if (top)
                reg ^= 0x04C11DB7u;
        }
    }
    return reg;
}

// CRC-32/MPEG-2 by the same division: the start value goes into the first
// four bytes of the message, 32 zero bits follow it.
inline quint32 Mpeg2(const QByteArray &data)
{
    QByteArray message = data;
    for (int i = 0; i < 4 && i < message.size(); ++i)
        message[i] = char(message[i] ^ 0xFF);
    return BitwiseDivision(0, message + QByteArray(4, 0));
}

inline QByteArray Utf16Le(const QString &text)
{
    QByteArray bytes;
    for (const QChar ch : text) {
        bytes.append(char(ch.unicode() & 0xFF));
        bytes.append(char(ch.unicode() >> 8));
    }
    return bytes;
}

// The id the index gives a new key: the register preloaded with FFFFFFFF, the
// key's UTF-16LE bytes and four zero bytes shifted in, modulo 3FFFFFFF.
inline int ExpectedId(const QString &key)
{
    return int(BitwiseDivision(0xFFFFFFFFu, Utf16Le(key) + QByteArray(4, 0)) % 0x3FFFFFFFu);
}

} // namespace searchtest
