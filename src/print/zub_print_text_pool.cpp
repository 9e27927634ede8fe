/*
 * Turns texts into 32-bit cells and back. Encode and Find try NumberCell first and then look the
 * text up through SlotOf, which rebuilds the hash slots when they are missing or too full. The
 * characters lie in blocks that do not move, so m_texts can point into them; Decode needs only
 * these pointers, not the slots.
 */
#include "print/zub_print_text_pool.h"

#include "foundation/core/zub_exception.h"

#include <QHashFunctions>

#include <algorithm>
#include <bit>
#include <cstring>

using namespace Qt::StringLiterals;

namespace
{

// Numbers are kept with the top bit clear, offset into 31 bits; texts as
// their pool index with it set.
constexpr quint32 TextCell = 0x80000000u;
constexpr qint64 NumberOffset = 0x40000000;

// the record of the empty text
constexpr char16_t EmptyText[2] = { 0, 0 };
} // namespace

TPrintTextPool::TPrintTextPool()
{
    Clear();
}

QStringView TPrintTextPool::TextAt(quint32 index) const
{
    // A length of 70000 is stored as 4464 and 1, since 1 * 65536 + 4464 = 70000.
    const char16_t *start = m_texts[index];
    const qsizetype length = qsizetype(start[0]) | (qsizetype(start[1]) << 16);
    return QStringView(start + 2, length);
}

// The count of slots must be a power of two for the mask to work. Text 0 is left out because
// NumberCell answers for the empty text.
void TPrintTextPool::Reindex(size_t slots)
{
    m_slots.assign(slots, 0);
    const size_t mask = slots - 1;
    for (quint32 index = 1; index < m_texts.size(); ++index) {
        size_t slot = qHash(TextAt(index)) & mask;
        while (m_slots[slot] != 0)
            slot = (slot + 1) & mask;
        m_slots[slot] = index + 1;
    }
}

quint32 TPrintTextPool::NumberCell(const QString &text)
{
    bool ok = false;
    const int number = text.toInt(&ok);
    // Comparing with the number written back keeps Decode exact: "007" and "+5" stay texts, while
    // 5 becomes 0x40000005 and -1 becomes 0x3fffffff.
    if (ok && number >= -NumberOffset && number < NumberOffset && QString::number(number) == text)
        return quint32(number + NumberOffset);
    if (text.isEmpty())
        return TextCell;
    return NoText;
}

// May rebuild the slots, so a slot is good only until the next call. A free slot always remains,
// which ends the probing.
size_t TPrintTextPool::SlotOf(const QString &text)
{
    // half the slots at most in use
    if (m_slots.size() < 2 * (m_texts.size() + 1))
        Reindex(std::max<size_t>(1024, std::bit_ceil(4 * (m_texts.size() + 1))));
    const size_t mask = m_slots.size() - 1;
    size_t slot = qHash(QStringView(text)) & mask;
    for (; m_slots[slot] != 0; slot = (slot + 1) & mask) {
        if (TextAt(m_slots[slot] - 1) == text)
            return slot;
    }
    return slot;
}

quint32 TPrintTextPool::Find(const QString &text)
{
    if (const quint32 cell = NumberCell(text); cell != NoText)
        return cell;
    const size_t slot = SlotOf(text);
    return m_slots[slot] != 0 ? (m_slots[slot] - 1) | TextCell : NoText;
}

quint32 TPrintTextPool::Encode(const QString &text)
{
    if (const quint32 cell = NumberCell(text); cell != NoText)
        return cell;
    const size_t slot = SlotOf(text);
    if (m_slots[slot] != 0)
        return (m_slots[slot] - 1) | TextCell;
    const qsizetype length = text.size();
    // The largest index let through gives the cell 0xfffffffe, so no text can get NoText.
    if (length > 0x7fffffff || m_texts.size() >= TextCell - 1)
        throw QKException(u"Text zu lang für den Textspeicher"_s);
    // The rest of the old block is given up. A text of 20000 characters gets a block of exactly
    // 20002.
    if (m_blockFree < length + 2) {
        const qsizetype size = std::max(BlockChars, length + 2);
        m_blocks.push_back(std::make_unique<char16_t[]>(size_t(size)));
        m_blockFree = size;
        m_blockEnd = m_blocks.back().get() + size;
    }
    char16_t *start = m_blockEnd - m_blockFree;
    start[0] = char16_t(length & 0xffff);
    start[1] = char16_t(length >> 16);
    std::memcpy(start + 2, text.constData(), size_t(length) * sizeof(char16_t));
    m_blockFree -= length + 2;
    const quint32 index = quint32(m_texts.size());
    m_texts.push_back(start);
    m_slots[slot] = index + 1;
    return index | TextCell;
}

QString TPrintTextPool::Decode(quint32 cell) const
{
    if (cell & TextCell) {
        const quint32 index = cell & ~TextCell;
        return index > 0 && index < m_texts.size() ? TextAt(index).toString() : QString();
    }
    return QString::number(qint64(cell) - NumberOffset);
}

void TPrintTextPool::Clear()
{
    std::vector<std::unique_ptr<char16_t[]>>().swap(m_blocks);
    m_blockFree = 0;
    m_blockEnd = nullptr;
    // Takes index 0 for the empty text, so kept texts start at 1.
    m_texts.assign(1, EmptyText);
    m_texts.shrink_to_fit();
    std::vector<quint32>().swap(m_slots);
}

void TPrintTextPool::Squeeze()
{
    m_texts.shrink_to_fit();
    std::vector<quint32>().swap(m_slots);
}
