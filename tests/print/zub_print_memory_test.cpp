// What a long print frees between its pages goes back to the system instead
// of staying resident in the C library's heap.

#include "print/zub_print_memory.h"

#include <QByteArray>
#include <QFile>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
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

} // namespace
