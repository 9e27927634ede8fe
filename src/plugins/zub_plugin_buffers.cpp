#include "plugins/zub_plugin_buffers.h"

#include "foundation/text/zub_wide_strings.h"

#include <cstring>

char16_t *NewWideText(QStringView text)
{
    char16_t *copy = WideStrAlloc(text.size() + 1);
    if (!text.isEmpty())
        std::memcpy(copy, text.utf16(), size_t(text.size()) * sizeof(char16_t));
    return copy;
}

void FreeWideText(const char16_t *text) noexcept
{
    WideStrDispose(const_cast<char16_t *>(text));
}

QString WideTextOf(const char16_t *text)
{
    return text ? QString::fromUtf16(text) : QString();
}

namespace
{

template <class Char, class View>
bool CopyToBuffer(View text, Char *buffer, qsizetype capacity, qsizetype *needed)
{
    const qsizetype length = text.size();
    if (needed)
        *needed = length + 1;
    if (!buffer || capacity <= 0)
        return false;
    if (length >= capacity) {
        buffer[0] = 0;
        return false;
    }
    if (length > 0)
        std::memcpy(buffer, text.data(), size_t(length) * sizeof(Char));
    buffer[length] = 0;
    return true;
}

} // namespace

bool CopyTextToBuffer(QStringView text, char16_t *buffer, qsizetype capacity, qsizetype *needed)
{
    return CopyToBuffer(text, buffer, capacity, needed);
}

bool CopyTextToBuffer(QByteArrayView text, char *buffer, qsizetype capacity, qsizetype *needed)
{
    return CopyToBuffer(text, buffer, capacity, needed);
}

QString ReadTextBuffer(const char16_t *buffer, qsizetype capacity)
{
    if (!buffer || capacity <= 0)
        return QString();
    qsizetype length = 0;
    while (length < capacity && buffer[length] != 0)
        ++length;
    return QString::fromUtf16(buffer, length);
}

TPluginTextBuffer::TPluginTextBuffer(int capacity)
    : m_data(size_t(capacity > 0 ? capacity : 1), u'\0')
{
}
