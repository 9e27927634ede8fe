/*
 * Checks small independent helpers: rounding, conversion between integers and Booleans, writing
 * string lists to a file and the process-wide switch for data execution prevention. The file test
 * compares exact bytes, and the last one asks the Linux kernel for the actual state.
 */
#include "foundation/core/zub_value_helpers.h"

#include "foundation/core/zub_exception.h"

#include "support/zub_test_support.h"

#include <QFile>

#include <sys/personality.h>

TEST(RoundHalfAwayFromZero, RoundsHalvesAwayFromZero)
{
    // Halves move away from zero, so -0.5 gives -1, while values just below a half, such as
    // 2.4999, go to the nearer integer.
    const struct {
        long double x;
        qint64 expected;
    } cases[] = { { 2.5L, 3 }, { -2.5L, -3 }, { 2.4999L, 2 }, { -0.5L, -1 }, { 0.49999L, 0 },
        { -0.49999L, 0 }, { 0.0L, 0 }, { 1e15L + 0.5L, 1000000000000001 } };
    for (const auto &c : cases)
        EXPECT_EQ(RoundHalfAwayFromZero(c.x), c.expected) << double(c.x);
}

TEST(IntToBool, ConvertBothWays)
{
    EXPECT_TRUE(IntToBool(-1));
    EXPECT_FALSE(IntToBool(0));
    EXPECT_EQ(BoolToInt(true), 1);
    EXPECT_EQ(BoolToInt(false), 0);
}

TEST(SaveWideStringsToFile, WritesUtf16OrAnsiAndOverwrites)
{
    const QString path = zubtest::ScratchDir() + QStringLiteral("/liste.txt");
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        // The old content is longer than either list written below, so a file that was not
        // truncated would show leftover x bytes.
        old.write(QByteArray(100, 'x'));
    }
    const QStringList lines { QStringLiteral("Ä€"), QStringLiteral("Ж") };

    SaveWideStringsToFile(lines, path, true);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // FF FE is the byte order mark, followed by the low byte first: C4 00 is Ä, AC 20 is € and 16
    // 04 is Ж. The length is given because of the zero bytes.
    EXPECT_EQ(
        file.readAll(), QByteArray("\xFF\xFE\xC4\x00\xAC\x20\r\x00\n\x00\x16\x04\r\x00\n\x00", 16));
    file.close();

    SaveWideStringsToFile(lines, path, false);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("\xC4\x80\r\n?\r\n"));
    file.close();

    EXPECT_THROW(SaveWideStringsToFile(
                     lines, zubtest::ScratchDir() + QStringLiteral("/no/such/dir/x"), true),
        QKException);
}

TEST(ProcessDep, KeepsTheResultsOfTheLastCall)
{
    EXPECT_EQ(EnableProcessDep(), 1);
    EXPECT_TRUE(IsProcessDepOn());
    // Passing 0xffffffff reads the current flags without changing them.
    EXPECT_EQ(personality(0xffffffff) & READ_IMPLIES_EXEC, 0);

    // Switching it off is refused; the flag no longer claims it is on.
    EXPECT_EQ(SetProcessDep(false), 0);
    EXPECT_FALSE(IsProcessDepOn());
    EXPECT_EQ(personality(0xffffffff) & READ_IMPLIES_EXEC, 0);

    EXPECT_EQ(SetProcessDep(true), 1);
    EXPECT_TRUE(IsProcessDepOn());
}
