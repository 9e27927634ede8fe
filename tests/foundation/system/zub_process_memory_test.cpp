// The process's allocator settings, seen in a child program that makes them
// before any of its threads exists (allocator_probe.cpp).

#include <gtest/gtest.h>

#include <QProcess>
#include <QRegularExpression>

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
    const auto match = QRegularExpression(u"^resident=(\\d+) trimmed=(\\d+)$"_s).match(output);
    ASSERT_TRUE(match.hasMatch()) << output.toStdString();
    EXPECT_GE(match.captured(1).toLong() - match.captured(2).toLong(), 24)
        << output.toStdString();
}
#endif

} // namespace
