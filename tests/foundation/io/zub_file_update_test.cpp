#include "foundation/io/zub_file_update.h"

#include "support/zub_test_files.h"

#include <QDateTime>
#include <QFile>

using namespace Qt::StringLiterals;
using zubtest::ReadBytes;
using zubtest::ScratchPath;
using zubtest::WriteBytes;

TEST(CopyFileIfChanged, CopiesOnlyWhenDateOrStartDiffer)
{
    const QString source = ScratchPath(u"copy/source.txt"_s);
    const QString target = ScratchPath(u"copy/target.txt"_s);
    WriteBytes(source, "version 1");
    EXPECT_FALSE(CopyFileIfChanged(source, target)); // target was missing
    EXPECT_EQ(ReadBytes(target), QByteArray("version 1"));
    EXPECT_FALSE(CopyFileIfChanged(source, target)); // unchanged
    WriteBytes(source, "version 2");
    QFile sourceFile(source);
    ASSERT_TRUE(sourceFile.open(QIODevice::ReadWrite));
    sourceFile.setFileTime(
        QDateTime::currentDateTime().addSecs(10), QFileDevice::FileModificationTime);
    sourceFile.close();
    EXPECT_TRUE(CopyFileIfChanged(source, target));
    EXPECT_EQ(ReadBytes(target), QByteArray("version 2"));
}
