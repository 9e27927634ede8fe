/*
 * Checks copying between devices, reading blocks and writing bytes where a device delivers its
 * data in pieces or takes none. A read that returns nothing is not taken for the end of a
 * sequential source.
 */
#include "foundation/core/zub_device_copy.h"

#include "foundation/core/zub_exception.h"
#include "support/zub_drip_device.h"
#include "support/zub_test_support.h"

#include <QBuffer>
#include <QProcess>

using namespace Qt::StringLiterals;
using zubtest::TDripDevice;

// A pipe that has nothing yet is waited for: its data ends only when it says so.
TEST(CopyDevice, SequentialSource_IsReadToItsEnd)
{
    TDripDevice source({ "first ", "second ", "third" });
    QByteArray copied;
    QBuffer target(&copied);
    target.open(QIODevice::WriteOnly);
    QList<qint64> progress;
    // With blocks of 4 bytes the 18 bytes need several rounds. The callback gets the running
    // total, so its last value equals the return value.
    EXPECT_EQ(CopyDevice(&source, &target, 4, [&](qint64 done) { progress += done; }), 18);
    EXPECT_EQ(copied, "first second third");
    EXPECT_EQ(progress.last(), 18);
}

TEST(CopyDevice, ProcessOutput_IsReadToItsEnd)
{
    QProcess process;
    // The pause leaves the pipe empty but open between the two words; a copy that stopped there
    // would return just the first.
    process.start(u"/bin/sh"_s, { u"-c"_s, u"printf one; sleep 0.2; printf two"_s });
    ASSERT_TRUE(process.waitForStarted(60000));
    QByteArray copied;
    QBuffer target(&copied);
    target.open(QIODevice::WriteOnly);
    CopyDevice(&process, &target);
    EXPECT_EQ(copied, "onetwo");
    process.waitForFinished(60000);
}

TEST(ReadDeviceBlock, FillsTheBlockFromSeveralPiecesAndStopsAtTheEnd)
{
    TDripDevice source({ "ab", "cd", "e" });
    // One block is put together from two pieces, and the next one is short because the source
    // ends. After that an empty result marks the end.
    EXPECT_EQ(ReadDeviceBlock(&source, 4), "abcd");
    EXPECT_EQ(ReadDeviceBlock(&source, 4), "e");
    EXPECT_EQ(ReadDeviceBlock(&source, 4), QByteArray());
}

TEST(WriteDeviceBytes, DeviceThatTakesNothing_Raises)
{
    QBuffer readOnly;
    readOnly.open(QIODevice::ReadOnly);
    // A buffer opened for reading accepts no bytes, and the call must raise instead of trying
    // again forever.
    EXPECT_THROW(WriteDeviceBytes(&readOnly, "x"), EStreamError);
}
