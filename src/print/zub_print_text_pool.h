#pragma once

#include <QString>
#include <QStringView>

#include <memory>
#include <vector>

// Texts kept once each and named by a number: a cell is a number where its
// text is one (within 30 bits, written as QString::number writes it), else
// the index of its text in the pool. Equal texts always get the same number.
// The texts stand one after the other in large blocks (a whole catalogue
// keeps tens of thousands of short ones, each of which would be a block of
// its own with its header as a QString).
class TPrintTextPool
{
public:
    TPrintTextPool();
    // No text's number.
    static constexpr quint32 NoText = 0xffffffffu;

    quint32 Encode(const QString &text);
    // The number Encode gives the text, without keeping it; NoText where
    // the pool does not hold it.
    quint32 Find(const QString &text);
    QString Decode(quint32 cell) const;
    // Empties the pool, its memory freed.
    void Clear();
    // Gives back what the pool holds beyond its texts (the index of the
    // texts is made again by the next Encode).
    void Squeeze();

private:
    static constexpr qsizetype BlockChars = 16 * 1024;
    // The cell of a number or the empty text; NoText for another text.
    static quint32 NumberCell(const QString &text);
    // The slot that holds the text, else the free one where it would go.
    size_t SlotOf(const QString &text);
    QStringView TextAt(quint32 index) const;
    void Reindex(size_t slots);

    // each text as its length (two characters, the low half first) and its
    // characters
    std::vector<std::unique_ptr<char16_t[]>> m_blocks;
    qsizetype m_blockFree = 0;
    char16_t *m_blockEnd = nullptr;
    // where each text starts; text 0 is the empty one
    std::vector<const char16_t *> m_texts;
    // the texts by their hash: a text's index + 1 per slot, 0 for none
    std::vector<quint32> m_slots;
};
