#include "foundation/text/zub_base64.h"

#include "foundation/core/zub_device_copy.h"
#include "foundation/core/zub_exception.h"
#include "foundation/core/zub_file_save.h"

#include <QFile>
#include <QIODevice>

namespace
{

quint8 SixBits(char c)
{
    if (c >= 'A' && c <= 'Z')
        return quint8(c - 'A');
    if (c >= 'a' && c <= 'z')
        return quint8(c - 'a' + 26);
    if (c >= '0' && c <= '9')
        return quint8(c - '0' + 52);
    if (c == '+')
        return 62;
    return 63;
}

} // namespace

QByteArray Base64Encode(const QByteArray &data)
{
    // Qt's encoder writes exactly the standard form (padding, zero low bits).
    return data.toBase64();
}

QByteArray Base64Decode(const QByteArray &text)
{
    if (text.size() % 4 != 0)
        throw QKException(QStringLiteral("Base64: Incorrect string format"));
    QByteArray result;
    if (text.isEmpty())
        return result;
    result.reserve(text.size() / 4 * 3);
    const char *p = text.constData();
    const qsizetype groups = text.size() / 4;
    for (qsizetype g = 0; g < groups; ++g, p += 4) {
        const quint32 value = quint32(SixBits(p[0])) << 18 | quint32(SixBits(p[1])) << 12
            | quint32(SixBits(p[2])) << 6 | quint32(SixBits(p[3]));
        int bytes = 3;
        if (g == groups - 1) {
            if (p[2] == '=')
                bytes = 1;
            else if (p[3] == '=')
                bytes = 2;
        }
        result.append(char(value >> 16));
        if (bytes > 1)
            result.append(char(value >> 8));
        if (bytes > 2)
            result.append(char(value));
    }
    return result;
}

QString StreamToBase64(QIODevice *stream)
{
    if (!stream)
        return QString();
    if (!stream->isSequential())
        stream->seek(0);
    return QString::fromLatin1(Base64Encode(stream->readAll()));
}

QString FileToBase64(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw QKException(
            QStringLiteral("Cannot open file \"%1\". %2").arg(fileName, file.errorString()));
    return StreamToBase64(&file);
}

void Base64ToStream(const QString &text, QIODevice *stream)
{
    // Base64 text is ASCII; other characters decode as 63 whatever their
    // 8-bit form, so Latin-1 serves as the 8-bit form here.
    const QByteArray bytes = Base64Decode(text.toLatin1());
    if (!stream)
        return;
    WriteDeviceBytes(stream, bytes);
    if (!stream->isSequential())
        stream->seek(0);
}

void Base64ToFile(const QString &text, const QString &fileName)
{
    SaveFileOrRaise(fileName, Base64Decode(text.toLatin1()));
}
