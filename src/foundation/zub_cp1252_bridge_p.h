#pragma once

// Internal to the text-file and path routines: Windows-1252 conversion through
// Qt's code-page support, until these files are moved onto the foundation's
// own Windows-1252 tables (Cp1252ToWide / WideToCp1252). Unmapped characters
// become "?", like the tables do.

#include <QByteArray>
#include <QString>
#include <QStringDecoder>
#include <QStringEncoder>

namespace zub::cp1252_bridge
{

inline QString Cp1252BytesToWide(const QByteArray &bytes)
{
    QStringDecoder decoder("windows-1252");
    if (!decoder.isValid())
        return QString::fromLatin1(bytes);
    return decoder.decode(bytes);
}

inline QByteArray WideToCp1252Bytes(const QString &text)
{
    QByteArray result;
    result.reserve(text.size());
    QStringEncoder encoder("windows-1252");
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text.at(i);
        if (ch.unicode() < 0x80) {
            result.append(char(ch.unicode()));
            continue;
        }
        if (ch.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            result.append('?');
            ++i;
            continue;
        }
        if (!encoder.isValid()) {
            result.append(ch.unicode() <= 0xFF ? char(ch.unicode()) : '?');
            continue;
        }
        encoder.resetState();
        const QByteArray one = encoder.encode(QStringView(&ch, 1));
        result.append(encoder.hasError() || one.size() != 1 ? QByteArray(1, '?') : one);
    }
    return result;
}

} // namespace zub::cp1252_bridge
