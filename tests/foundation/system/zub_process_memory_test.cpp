// The process's allocator settings, seen in a child program that makes them
// before any of its threads exists (allocator_probe.cpp).

#include "foundation/system/zub_process_memory.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QRegularExpression>

#include <vector>

using namespace Qt::StringLiterals;

namespace
{

struct TProbeResult {
    qulonglong Mapped = 0;
    int Arenas = 0;
};

QString ProbeOutput(const QStringList &arguments)
{
    QProcess probe;
    probe.start(QString::fromUtf8(ZUB_ALLOCATOR_PROBE), arguments);
    EXPECT_TRUE(probe.waitForFinished(120000));
    EXPECT_EQ(probe.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(probe.exitCode(), 0) << probe.readAllStandardError().toStdString();
    return QString::fromLatin1(probe.readAllStandardOutput()).trimmed();
}

TProbeResult RunProbe(const QStringList &arguments)
{
    const QString output = ProbeOutput(arguments);
    const auto match = QRegularExpression(u"^mapped=(\\d+) arenas=(\\d+)$"_s).match(output);
    EXPECT_TRUE(match.hasMatch()) << output.toStdString();
    return { match.captured(1).toULongLong(), match.captured(2).toInt() };
}

// The sanitizer build replaces glibc's allocator by its own, which the
// settings do not reach.
#if !defined(__SANITIZE_ADDRESS__)
TEST(ProcessAllocator, LargeBlocksStayMappedAndThreadsShareTwoArenas)
{
    const TProbeResult configured = RunProbe({});
    // a large block after a freed one is still mapped by itself, so its
    // memory goes back to the system when it is freed
    EXPECT_GE(configured.Mapped, qulonglong(4) << 20);
    EXPECT_GE(configured.Arenas, 1);
    EXPECT_LE(configured.Arenas, 2);

    // glibc's own defaults, for contrast: the probe sees the difference
    const TProbeResult defaults = RunProbe({ u"--default"_s });
    EXPECT_EQ(defaults.Mapped, 0u);
    EXPECT_GT(defaults.Arenas, 2);
}

TEST(ProcessAllocator, TrimGivesBackTheFreeHolesBelowAKeptBlock)
{
    const QString output = ProbeOutput({ u"--trim"_s });
    const auto match = QRegularExpression(
        u"^resident=(\\d+) untrimmed=(\\d+) trimmed=(\\d+) answers=(\\d\\d) threads=(\\d+)$"_s)
                           .match(output);
    ASSERT_TRUE(match.hasMatch()) << output.toStdString();
    const long resident = match.captured(1).toLong();
    // asked for more free room than there is: nothing given back
    EXPECT_GE(match.captured(2).toLong(), resident - 4) << output.toStdString();
    EXPECT_GE(resident - match.captured(3).toLong(), 24) << output.toStdString();
    EXPECT_EQ(match.captured(4), u"01"_s);
    // no trimming thread without an interval
    EXPECT_EQ(match.captured(5), u"1"_s);
}

TEST(ProcessAllocator, TrimmingThreadGivesTheHolesBackByItself)
{
    const QString output = ProbeOutput({ u"--thread"_s });
    const auto match = QRegularExpression(u"^resident=(\\d+) trimmed=(\\d+)$"_s).match(output);
    ASSERT_TRUE(match.hasMatch()) << output.toStdString();
    EXPECT_GE(match.captured(1).toLong() - match.captured(2).toLong(), 24)
        << output.toStdString();
}
#endif

// The thread trims again only once 4 MB more are free or resident than
// after its last trim.
TEST(ProcessAllocator, TrimIsDueOnceFourMegabytesMoreAreFreeOrResident)
{
    constexpr std::size_t mb = std::size_t(1) << 20;
    const TTrimMark last { 20 * mb, 200 * mb };
    const struct {
        TTrimMark Now;
        bool Due;
    } cases[] = {
        { { 20 * mb, 200 * mb }, false },
        { { 24 * mb - 1, 204 * mb - 1 }, false },
        { { 24 * mb, 200 * mb }, true },
        { { 20 * mb, 204 * mb }, true },
        { { 2 * mb, 100 * mb }, false },
        { { 40 * mb, 100 * mb }, true },
    };
    for (const auto &c : cases)
        EXPECT_EQ(TrimIsDue(last, c.Now), c.Due) << c.Now.Free << ' ' << c.Now.Resident;
    EXPECT_TRUE(TrimIsDue({}, { 4 * mb, 0 }));
}

TEST(ProcessAllocator, ResidentBytesFollowTouchedMemory)
{
    const std::size_t before = ProcessResidentBytes();
    EXPECT_GT(before, std::size_t(1) << 20);
    std::vector<char> block(std::size_t(64) << 20, 'x');
    EXPECT_GE(ProcessResidentBytes(), before + (std::size_t(48) << 20));
}

} // namespace
