#include "foundation/text/zub_url.h"

#include "foundation/core/zub_codepage.h"
#include "foundation/core/zub_exception.h"
#include "foundation/text/zub_string_utils.h"
#include "foundation/text/zub_wide_strings.h"

using namespace Qt::StringLiterals;

namespace
{

bool IsUrlSafe(char16_t c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z')
        || c == u'.' || c == u'/' || c == u':' || c == u'\\' || c == u'_';
}

void AppendEscaped(QByteArray &out, unsigned char byte)
{
    static const char hex[] = "0123456789ABCDEF";
    out += '%';
    out += hex[byte >> 4];
    out += hex[byte & 0xF];
}

QByteArray StripFilePrefix(const QByteArray &url)
{
    if (url.size() >= 8 && url.left(8).compare("FILE:///", Qt::CaseInsensitive) == 0)
        return url.mid(8);
    return url;
}

QByteArray UrlPart(QByteArrayView url)
{
    QByteArray part = url.toByteArray();
    const qsizetype hash = part.indexOf('#');
    if (hash >= 0)
        part.truncate(hash);
    return part.replace('\\', '/');
}

} // namespace

QString UrlEncode(const QString &text)
{
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (IsUrlSafe(c) || c == u'-') {
            out += char(c);
            continue;
        }
        // a surrogate pair is one character
        const qsizetype length
            = (QChar::isHighSurrogate(c) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ? 2
            : 1;
        for (const char byte : QStringView(text).mid(i, length).toUtf8())
            AppendEscaped(out, static_cast<unsigned char>(byte));
        i += length - 1;
    }
    return QString::fromLatin1(out);
}

QByteArray UrlEncodeLoose(QByteArrayView text)
{
    QByteArray out;
    out.reserve(text.size());
    for (const char byte : text) {
        const auto code = static_cast<unsigned char>(byte);
        if (IsUrlSafe(code) || code == '%') {
            out += byte;
            continue;
        }
        const QChar ch(Cp1252ByteToWide(code));
        for (const char utf8 : QStringView(&ch, 1).toUtf8())
            AppendEscaped(out, static_cast<unsigned char>(utf8));
    }
    return out;
}

QByteArray UrlEncodeBytes(QByteArrayView text)
{
    QByteArray out;
    out.reserve(text.size());
    for (const char byte : text) {
        const auto code = static_cast<unsigned char>(byte);
        if (IsUrlSafe(code))
            out += byte;
        else
            AppendEscaped(out, code);
    }
    return out;
}

QString UrlDecode(const QString &text, bool utf8)
{
    QString decoded;
    decoded.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text.at(i);
        if (ch != u'%') {
            decoded += ch;
            continue;
        }
        if (i + 2 >= text.size())
            break; // a "%" without two characters: dropped with the rest
        const int value = HexPairValue(text.at(i + 1).unicode(), text.at(i + 2).unicode());
        if (value < 0)
            throw EConvertError(
                u"'$"_s + text.mid(i + 1, 2) + u"' ist kein gültiger Integerwert"_s);
        decoded += QChar(Cp1252ByteToWide(static_cast<unsigned char>(value)));
        i += 2;
    }
    if (!utf8)
        return decoded;
    QByteArray bytes(decoded.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < decoded.size(); ++i) {
        const char16_t c = decoded.at(i).unicode();
        bytes[i] = c <= 0xFF ? char(c) : WideCharToCp1252(c);
    }
    const QString text8 = Utf8ToWide(bytes);
    if (text8.isEmpty() && !bytes.isEmpty())
        return decoded;
    return text8;
}

bool SameUrl(QByteArrayView a, QByteArrayView b)
{
    return StripFilePrefix(UrlEncodeLoose(a))
               .compare(StripFilePrefix(UrlEncodeLoose(b)), Qt::CaseInsensitive)
        == 0;
}

bool UrlsOverlap(QByteArrayView a, QByteArrayView b)
{
    const QByteArray first = UrlPart(a);
    const QByteArray second = UrlPart(b);
    return first.contains(second) || second.contains(first);
}
