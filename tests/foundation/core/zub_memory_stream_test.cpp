/*
 * Checks the memory stream both through its own size and capacity calls and as a QIODevice.
 * Capacity grows in steps chosen at construction, while size and position follow the reads, writes
 * and seeks. The tests pin how the three move together: a smaller capacity cuts the size, and a
 * smaller size pulls the position back. Loading, saving and a failed allocation are covered too.
 */
#include "foundation/core/zub_memory_stream.h"

#include "foundation/core/zub_exception.h"

#include "support/zub_test_support.h"

#include <QDataStream>
#include <QFile>

TEST(TFastMemoryStream, LargeStream_GrowsIn32KSteps)
{
    TFastMemoryStream stream(true);
    EXPECT_EQ(stream.CapacityStep(), 32768);
    stream.SetSize(1);
    EXPECT_EQ(stream.Capacity(), 32768);
    // One byte more than a full step takes a second one: 32769 is rounded up to 2 * 32768 = 65536.
    stream.SetSize(32769);
    EXPECT_EQ(stream.Capacity(), 65536);
    // A request equal to the size is taken exactly.
    stream.SetCapacity(stream.Size());
    EXPECT_EQ(stream.Capacity(), 32769);
    EXPECT_EQ(stream.Size(), 32769);
}

TEST(TFastMemoryStream, SmallStream_GrowsIn8KStepsWhenWritten)
{
    TFastMemoryStream stream;
    EXPECT_EQ(stream.CapacityStep(), 8192);
    const QByteArray block(10000, 'x');
    EXPECT_EQ(stream.write(block), 10000);
    // 10000 bytes need two steps of 8192. The two bytes written next still fit, so the capacity
    // stays at 16384.
    EXPECT_EQ(stream.Capacity(), 16384);
    EXPECT_EQ(stream.write("yz", 2), 2);
    EXPECT_EQ(stream.Capacity(), 16384);
    EXPECT_EQ(stream.Size(), 10002);
    EXPECT_EQ(stream.Position(), 10002);
}

TEST(TFastMemoryStream, SizeZero_ReleasesTheBlock)
{
    for (const bool large : { false, true }) {
        TFastMemoryStream stream(large);
        stream.SetSize(100);
        ASSERT_NE(stream.Memory(), nullptr);
        stream.SetSize(0);
        EXPECT_EQ(stream.Memory(), nullptr);
        EXPECT_EQ(stream.Capacity(), 0);
    }
}

TEST(TFastMemoryStream, ReadsWritesAndSeeksLikeADevice)
{
    TFastMemoryStream stream;
    {
        QDataStream out(&stream);
        out << quint32(0xCAFEBABE) << QStringLiteral("Ölwanne");
    }
    // Writing leaves the position at the end, so without this seek the reads would find no data.
    stream.seek(0);
    QDataStream in(&stream);
    quint32 magic = 0;
    QString text;
    in >> magic >> text;
    EXPECT_EQ(magic, 0xCAFEBABE);
    EXPECT_EQ(text, QStringLiteral("Ölwanne"));
    EXPECT_TRUE(stream.atEnd());

    // Writing past the end after a seek leaves zeros in the gap.
    stream.Clear();
    stream.seek(4);
    stream.write("AB", 2);
    // The length is given because the text starts with zero bytes, where a plain C string would
    // end.
    EXPECT_EQ(stream.Data(), QByteArray("\0\0\0\0AB", 6));

    // Shrinking keeps the position inside the stream.
    stream.SetSize(2);
    EXPECT_EQ(stream.Position(), 2);
    // The position was 6 and is now 2, equal to the size, so nothing is left to read.
    EXPECT_EQ(stream.read(10), QByteArray());
}

TEST(TFastMemoryStream, CapacityBelowSize_CutsTheStream)
{
    TFastMemoryStream stream;
    stream.write(QByteArray(20000, 'a'));
    // 20000 bytes take three steps: 3 * 8192 = 24576.
    EXPECT_EQ(stream.Capacity(), 24576);
    stream.SetCapacity(10); // differs from the size: rounded to one step
    EXPECT_EQ(stream.Capacity(), 8192);
    EXPECT_EQ(stream.Size(), 8192);
    EXPECT_EQ(stream.Position(), 8192);
    EXPECT_EQ(stream.Data(), QByteArray(8192, 'a'));
    stream.SetCapacity(0);
    EXPECT_EQ(stream.Size(), 0);
    EXPECT_EQ(stream.Position(), 0);
}

TEST(TFastMemoryStream, LoadAndSave_KeepTheBytes)
{
    const QString path = zubtest::ScratchDir() + QStringLiteral("/Größe Ω.bin");
    QByteArray bytes;
    // As 7 and 256 share no factor, i * 7 runs through all 256 byte values, zero and line ends
    // included.
    for (int i = 0; i < 40000; ++i)
        bytes.append(char(i * 7));
    TFastMemoryStream stream(true);
    stream.write(bytes);
    stream.SaveToFile(path);

    TFastMemoryStream loaded(true);
    // Loading must replace this text, not append to it, and must put the position back to 0.
    loaded.write("old content");
    loaded.LoadFromFile(path);
    EXPECT_EQ(loaded.Data(), bytes);
    EXPECT_EQ(loaded.Position(), 0);
    EXPECT_EQ(loaded.Capacity(), 65536);

    EXPECT_THROW(loaded.LoadFromFile(path + QStringLiteral(".missing")), QKException);
}

#if !defined(__SANITIZE_ADDRESS__)
// AddressSanitizer by default ends the program on so large a request instead of letting the
// allocation fail, so the test is left out there.
TEST(TFastMemoryStream, OutOfMemory_RaisesAndKeepsTheBlock)
{
    TFastMemoryStream stream;
    stream.write("keep", 4);
    char *const block = stream.Memory();
    try {
        stream.SetSize(qint64(1) << 60);
        FAIL() << "no error raised";
    } catch (const EStreamError &e) {
        EXPECT_EQ(e.WideMessage(),
            QStringLiteral("Expandieren des Speicher-Stream wegen Speichermangel nicht möglich"));
    }
    // The failed growth leaves the stream as it was: same block, the one step taken for four
    // bytes, and the old text.
    EXPECT_EQ(stream.Memory(), block);
    EXPECT_EQ(stream.Capacity(), 8192);
    EXPECT_EQ(stream.Data(), QByteArray("keep"));
}
#endif
