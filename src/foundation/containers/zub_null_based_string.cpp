/*
 * Converts string lists to and from the NUL-separated "s" records, in wide and 8-bit form. The
 * wide writer grows a C-heap block and hands it out as an owning pointer, while the 8-bit writer
 * first measures the list and fills a caller's buffer only if the result fits. Both widths are
 * read by one template. Functions that change the width go through a temporary list and convert it
 * as a whole.
 */
#include "foundation/containers/zub_null_based_string.h"

#include "foundation/core/zub_exception.h"
#include "foundation/text/zub_string_list.h"
#include "foundation/text/zub_wide_strings.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace
{

constexpr qsizetype FirstCapacity = 512;

[[noreturn]] void RaiseWrongFormat()
{
    throw QKException(QStringLiteral("Wrong Format NullBasedString"));
}

// The wide writer: a malloc'ed block that grows in the program's steps, so
// that FreeNullBasedString can release it on either side of the plug-in
// interface.
class TWideWriter
{
public:
    TWideWriter()
        : m_buffer(static_cast<char16_t *>(std::calloc(FirstCapacity, 1)))
        , m_capacity(FirstCapacity)
    {
        if (!m_buffer)
            throw std::bad_alloc();
    }

    void Put(char16_t c)
    {
        // m_index counts 16-bit units and m_capacity bytes, hence the factor 2. With 512 bytes,
        // the 257th Put finds 2 * 256 >= 512 and grows the block first.
        if (2 * m_index >= m_capacity)
            Grow();
        m_buffer.get()[m_index++] = c;
    }

    qsizetype Capacity() const { return m_capacity; }
    TNullBasedString Take() { return std::move(m_buffer); }

private:
    void Grow()
    {
        const qsizetype newCapacity = NextNullBasedStringCapacity(m_capacity);
        auto *grown = static_cast<char16_t *>(std::realloc(m_buffer.get(), size_t(newCapacity)));
        // A failed realloc leaves the old block intact and still owned by m_buffer, so the throw
        // does not leak it.
        if (!grown)
            throw std::bad_alloc();
        (void)m_buffer.release();
        // The old pointer had to be released, not freed, since realloc has already disposed of
        // that block; reset alone would free it twice.
        m_buffer.reset(grown);
        std::memset(
            reinterpret_cast<char *>(grown) + m_capacity, 0, size_t(newCapacity - m_capacity));
        m_capacity = newCapacity;
    }

    TNullBasedString m_buffer;
    qsizetype m_capacity;
    qsizetype m_index = 0;
};

// The items of a NullBasedString of either width.
template <class Char, class Item>
void ReadNullBasedString(const Char *buffer, QList<Item> &list, qsizetype capacity)
{
    list.clear();
    if (!buffer)
        return;
    const bool bounded = capacity >= 0;
    qsizetype pos = 0;
    for (;;) {
        if (bounded && pos >= capacity)
            RaiseWrongFormat();
        const Char tag = buffer[pos++];
        if (tag == 0)
            return;
        if (tag != Char('s'))
            RaiseWrongFormat();
        const qsizetype start = pos;
        for (;;) {
            // An item cut off by the bound is not added: s, a, b with capacity 3 raises here at
            // pos 3.
            if (bounded && pos >= capacity)
                RaiseWrongFormat();
            if (buffer[pos] == 0)
                break;
            ++pos;
        }
        if constexpr (sizeof(Char) == 1)
            list.append(Item(buffer + start, pos - start));
        else
            list.append(Item(reinterpret_cast<const QChar *>(buffer + start), pos - start));
        // Steps over the item's NUL to the next tag. An empty item, s then NUL, has pos equal to
        // start and is added as an empty string.
        ++pos;
    }
}

} // namespace

void FreeNullBasedString(void *buffer) noexcept
{
    std::free(buffer);
}

qsizetype NextNullBasedStringCapacity(qsizetype capacityBytes)
{
    // From 512 the sizes run 1024, 1536, 2048, 6144, 10240, 14336, 18432, 34816.
    if (capacityBytes < 2048)
        return capacityBytes + 512;
    if (capacityBytes < 16384)
        return capacityBytes + 4096;
    return capacityBytes + 16384;
}

TNullBasedString ListToNullBasedString(const QStringList *list, qsizetype *capacityBytes)
{
    if (capacityBytes)
        *capacityBytes = 0;
    if (!list)
        return nullptr;
    TWideWriter writer;
    if (list->isEmpty()) {
        writer.Put(0);
        writer.Put(0);
    } else {
        for (const QString &item : *list) {
            writer.Put(u's');
            for (QChar c : item) {
                // A NUL inside an item would end it for the reader, which would then take the next
                // character as a tag.
                if (c.isNull())
                    break;
                writer.Put(c.unicode());
            }
            writer.Put(0);
        }
        writer.Put(0);
    }
    if (capacityBytes)
        *capacityBytes = writer.Capacity();
    return writer.Take();
}

TNullBasedString ListToNullBasedString(const QStringList &list, qsizetype *capacityBytes)
{
    return ListToNullBasedString(&list, capacityBytes);
}

void NullBasedStringToList(const char16_t *buffer, QStringList &list, qsizetype capacity)
{
    ReadNullBasedString(buffer, list, capacity);
}

void NullBasedStringToAnsiList(const char16_t *buffer, QByteArrayList &list, qsizetype capacity)
{
    QStringList wide;
    try {
        NullBasedStringToList(buffer, wide, capacity);
    } catch (...) {
        // The items read before the error still reach the caller's list; then the original
        // exception goes on.
        WideListToAnsiList(list, wide, false);
        throw;
    }
    WideListToAnsiList(list, wide, false);
}

void AnsiNullBasedStringToList(const char *buffer, QByteArrayList &list, qsizetype capacity)
{
    ReadNullBasedString(buffer, list, capacity);
}

void AnsiNullBasedStringToWideList(
    const char *buffer, QStringList &list, bool utf8, qsizetype capacity)
{
    QByteArrayList bytes;
    try {
        AnsiNullBasedStringToList(buffer, bytes, capacity);
    } catch (...) {
        AnsiListToWideList(list, &bytes, utf8);
        throw;
    }
    AnsiListToWideList(list, &bytes, utf8);
}

qsizetype AnsiNullBasedStringSize(const QByteArrayList &list)
{
    if (list.isEmpty())
        return 2;
    qsizetype size = 1;
    // A copy, because TrimAtNul shortens its argument. For "ab" and "c" the sum is 1 + 4 + 3 = 8
    // bytes.
    for (QByteArray item : list) {
        TrimAtNul(item);
        size += item.size() + 2;
    }
    return size;
}

qsizetype AnsiListToNullBasedString(char *buffer, qsizetype capacity, const QByteArrayList &list)
{
    const qsizetype needed = AnsiNullBasedStringSize(list);
    if (!buffer || capacity < needed)
        return needed;
    char *out = buffer;
    for (QByteArray item : list) {
        // Must cut exactly as AnsiNullBasedStringSize does, or the copy could overrun the checked
        // size.
        TrimAtNul(item);
        *out++ = 's';
        std::memcpy(out, item.constData(), size_t(item.size()));
        out += item.size();
        *out++ = '\0';
    }
    *out++ = '\0';
    if (list.isEmpty())
        *out++ = '\0';
    return needed;
}

qsizetype WideListToAnsiNullBasedString(
    char *buffer, qsizetype capacity, const QStringList &list, bool utf8)
{
    QByteArrayList bytes;
    WideListToAnsiList(bytes, list, utf8);
    return AnsiListToNullBasedString(buffer, capacity, bytes);
}
