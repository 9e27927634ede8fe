#include "foundation/text/zub_wide_strings.h"

#include "foundation/core/foundation_logging.h"
#include "foundation/core/zub_codepage.h"

#include <QStringDecoder>

#include <algorithm>
#include <cstdlib>
#include <cstring>

QString WideLowerCase(const QString &text)
{
    return text.toLower();
}

QString WideUpperCase(const QString &text)
{
    return text.toUpper();
}

int WideCompareStr(QStringView a, QStringView b)
{
    const int c = a.compare(b, Qt::CaseSensitive);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

int WideCompareText(const QString &a, const QString &b)
{
    return WideCompareStr(WideUpperCase(a), WideUpperCase(b));
}

QString WideStringReplace(
    const QString &text, const QString &pattern, const QString &replacement, int flags)
{
    if (text.isEmpty())
        return QString();
    if (pattern.isEmpty())
        return text;
    // Qt compares case-insensitively character by character, so positions
    // found stay positions of the given text even where an upper-case copy
    // would grow (sharp s).
    const Qt::CaseSensitivity cs = (flags & rfIgnoreCase) ? Qt::CaseInsensitive : Qt::CaseSensitive;
    QString result;
    qsizetype from = 0;
    for (;;) {
        const qsizetype found = text.indexOf(pattern, from, cs);
        if (found < 0)
            break;
        result += QStringView(text).mid(from, found - from);
        result += replacement;
        from = found + pattern.size();
        if (!(flags & rfReplaceAll))
            break;
    }
    result += QStringView(text).mid(from);
    return result;
}

QByteArray WideToUtf8(QStringView text)
{
    return text.toUtf8();
}

QString Utf8ToWide(QByteArrayView bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8,
        QStringDecoder::Flag::ConvertInitialBom | QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return QString();
    return text;
}

QByteArray WideToLowBytes(QStringView text)
{
    QByteArray result(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i)
        result[i] = char(text.at(i).unicode() & 0xFF);
    return result;
}

void TrimAtNul(QByteArray &text)
{
    const qsizetype nul = text.indexOf('\0');
    if (nul >= 0)
        text.truncate(nul);
}

void TrimAtNulW(QString &text)
{
    const qsizetype nul = text.indexOf(QChar(u'\0'));
    if (nul >= 0)
        text.truncate(nul);
}

namespace
{

// Copies at most capacity - 1 characters and the closing zero.
template <typename Char>
Char *CopyTerminated(Char *dest, qsizetype capacity, const Char *source, qsizetype size)
{
    if (dest == nullptr || capacity <= 0)
        return dest;
    const qsizetype count = qMin<qsizetype>(size, capacity - 1);
    if (count > 0)
        std::copy_n(source, count, dest);
    dest[count] = Char(0);
    return dest;
}

char *CopyTerminated(char *dest, qsizetype capacity, QByteArrayView text)
{
    return CopyTerminated(dest, capacity, text.data(), text.size());
}

} // namespace

char *StrCopyFromString(char *dest, qsizetype capacity, QByteArrayView text)
{
    return CopyTerminated(dest, capacity, text);
}

char16_t *WideStrCopy(char16_t *dest, qsizetype capacity, QStringView source)
{
    return CopyTerminated(dest, capacity, source.utf16(), source.size());
}

char *WideStrToAnsiBuf(char *dest, qsizetype capacity, QStringView text)
{
    return CopyTerminated(dest, capacity, QByteArrayView(WideToCp1252(text)));
}

char *StrPLCopyFromString(char *dest, QByteArrayView text, qsizetype maxLength)
{
    return CopyTerminated(dest, maxLength + 1, text);
}

int StrCompWithWide(const char *buffer, QStringView text)
{
    const QByteArray ansi = WideToCp1252(text);
    const int c = std::strcmp(buffer ? buffer : "", ansi.constData());
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

QByteArray StringFromPChar(const char *buffer)
{
    return buffer ? QByteArray(buffer) : QByteArray();
}

qsizetype WideStrLen(const char16_t *buffer)
{
    if (buffer == nullptr)
        return 0;
    qsizetype n = 0;
    while (buffer[n] != 0)
        ++n;
    return n;
}

char16_t *WideStrAlloc(qsizetype characters)
{
    if (characters < 0)
        characters = 0;
    const size_t bytes = size_t(characters) * 2 + 4;
    auto *block = static_cast<char *>(std::calloc(1, bytes));
    if (block == nullptr)
        throw std::bad_alloc();
    const quint32 size = quint32(bytes);
    std::memcpy(block, &size, sizeof size);
    return reinterpret_cast<char16_t *>(block + 4);
}

void WideStrDispose(char16_t *buffer)
{
    if (buffer != nullptr)
        std::free(reinterpret_cast<char *>(buffer) - 4);
}

char16_t *WideStrNew(QStringView text)
{
    if (text.isEmpty())
        return nullptr;
    char16_t *buffer = WideStrAlloc(text.size() + 1);
    std::memcpy(buffer, text.utf16(), size_t(text.size()) * sizeof(char16_t));
    return buffer;
}

char *StrNewFromString(QByteArrayView text)
{
    auto *buffer = new char[size_t(text.size()) + 1];
    if (!text.isEmpty())
        std::memcpy(buffer, text.data(), size_t(text.size()));
    buffer[text.size()] = '\0';
    return buffer;
}

void StrDispose(char *buffer)
{
    delete[] buffer;
}

char16_t *WideStrPLCopy(QStringView text, char16_t *dest, qsizetype capacity)
{
    return WideStrCopy(dest, capacity, text);
}
