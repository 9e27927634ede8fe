// What a long print frees between its pages goes back to the system instead
// of staying resident in the C library's heap.

#include "print/zub_print_memory.h"

#include <QByteArray>
#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

namespace
{

// The process's anonymous resident memory in kB, from /proc/self/status.
qint64 AnonymousResidentKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("RssAnon:"))
            return line.mid(8).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

TEST(PrintMemory, FreedBlocksBelowAKeptOne_GoBackToTheSystem)
{
#if defined(__SANITIZE_ADDRESS__) || !defined(__GLIBC__)
    GTEST_SKIP() << "the allocator is not the C library's";
#else
    // 64 MB in small blocks, each written, and one kept above them: the
    // heap cannot shrink from its top once they are freed
    constexpr int Blocks = 64 * 1024;
    constexpr size_t Size = 1000;
    std::vector<void *> blocks;
    blocks.reserve(Blocks);
    for (int i = 0; i < Blocks; ++i)
        blocks.push_back(std::memset(std::malloc(Size), 1, Size));
    void *kept = std::memset(std::malloc(Size), 1, Size);
    long written = 0;
    for (void *block : blocks) {
        written += static_cast<const char *>(block)[Size - 1];
        std::free(block);
    }
    ASSERT_EQ(written, Blocks);
    const qint64 before = AnonymousResidentKb();
    ASSERT_GT(before, 0);

    ReturnFreedMemory();
    const qint64 after = AnonymousResidentKb();
    EXPECT_GT(before - after, 32 * 1024) << before << " kB before, " << after << " kB after";
    std::free(kept);
#endif
}

// Page lifetime objects of three sizes (the largest beyond the blocks'
// limit), each filled with a pattern of its own.
struct TSmallObject : TPageLifetimeObject {
    explicit TSmallObject(int n)
    {
        Bytes.fill(char(n));
    }
    virtual ~TSmallObject() = default;
    virtual bool Intact(int n) const
    {
        return std::all_of(Bytes.begin(), Bytes.end(), [n](char c) { return c == char(n); });
    }
    std::array<char, 20> Bytes {};
};

struct TMiddleObject : TSmallObject {
    explicit TMiddleObject(int n)
        : TSmallObject(n)
    {
        More.fill(char(n + 1));
    }
    bool Intact(int n) const override
    {
        return TSmallObject::Intact(n)
            && std::all_of(More.begin(), More.end(), [n](char c) { return c == char(n + 1); });
    }
    std::array<char, 150> More {};
};

struct TLargeObject : TSmallObject {
    using TSmallObject::TSmallObject;
    std::array<char, TPageLifetimeBlocks::MaxBytes> Beyond {};
};

TEST(PageLifetimeBlocks, ObjectsKeepTheirBytes_AndTheBlocksGoWithTheLast)
{
    static_assert(sizeof(TLargeObject) > TPageLifetimeBlocks::MaxBytes);
    const int blocksBefore = TPageLifetimeBlocks::BlockCount();
    // several blocks of each kept size, the kinds mixed as a print makes them
    constexpr int Count = 30000;
    std::vector<std::unique_ptr<TSmallObject>> objects;
    for (int n = 0; n < Count; ++n) {
        if (n % 3 == 0)
            objects.push_back(std::make_unique<TSmallObject>(n));
        else if (n % 3 == 1)
            objects.push_back(std::make_unique<TMiddleObject>(n));
        else
            objects.push_back(std::make_unique<TLargeObject>(n));
    }
    const int blocksFull = TPageLifetimeBlocks::BlockCount();
    // 10,000 in slots of 32 bytes (8,190 a block), 10,000 of 192 (1,365 a block)
    EXPECT_EQ(blocksFull - blocksBefore, 2 + 8);
    // half of them freed in a random order, the others still intact; the
    // room of those freed serves the next ones before any new block
    std::vector<int> order(Count);
    for (int n = 0; n < Count; ++n)
        order[size_t(n)] = n;
    std::shuffle(order.begin(), order.end(), std::mt19937(7));
    for (int i = 0; i < Count / 2; ++i)
        objects[size_t(order[size_t(i)])].reset();
    for (int i = 0; i < Count / 2; ++i) {
        const int n = order[size_t(i)];
        objects[size_t(n)] = n % 3 == 1 ? std::make_unique<TMiddleObject>(n)
                                        : std::make_unique<TSmallObject>(n);
    }
    EXPECT_LE(TPageLifetimeBlocks::BlockCount(), blocksFull + 1);
    for (int n = 0; n < Count; ++n)
        EXPECT_TRUE(objects[size_t(n)]->Intact(n)) << n;
    std::shuffle(order.begin(), order.end(), std::mt19937(11));
    for (int n : order)
        objects[size_t(n)].reset();
    EXPECT_EQ(TPageLifetimeBlocks::BlockCount(), blocksBefore);
}

} // namespace
