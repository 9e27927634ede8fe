#pragma once

// ANSI (Windows-1252) conversion for the list, property and table routines of
// this library. It stands where the foundation's own Windows-1252 table
// routines (WideToAnsi / AnsiToWide) belong; once those are in place these two
// forward to them.

#include <QByteArray>
#include <QString>
#include <QStringDecoder>
#include <QStringEncoder>

namespace zub_detail
{

inline QByteArray WideToAnsiBytes(const QString &text)
{
    QStringEncoder encoder("windows-1252");
    return encoder.encode(text);
}

inline QString AnsiBytesToWide(const QByteArray &bytes)
{
    QStringDecoder decoder("windows-1252");
    return decoder.decode(bytes);
}

} // namespace zub_detail
