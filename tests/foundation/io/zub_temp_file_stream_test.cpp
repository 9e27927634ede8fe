/*
 * Checks that a TTempFileStream creates a private, locked file and deletes it again when the
 * object is destroyed. The streams live in inner scopes or loop bodies, so that the end of the
 * scope triggers the deletion which is checked next. The lock is probed from outside with a second
 * descriptor.
 */
#include "foundation/io/zub_temp_file_stream.h"

#include "foundation/core/zub_exception.h"
#include "support/zub_test_support.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <memory>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace
{

class TempFileStream : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }
    QString Path(const QString &name) const { return m_dir.path() + u'/' + name; }

    // Whether another open file description could take the lock.
    static bool CanLock(const QString &path, int operation)
    {
        // A flock lock belongs to the open file description, so a second open in the same process
        // meets the same conflict as another process would.
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return false;
        // LOCK_NB returns at once instead of blocking the test. A lock gained here ends with the
        // close below.
        const bool locked = ::flock(fd, operation | LOCK_NB) == 0;
        ::close(fd);
        return locked;
    }

    // Each test gets its own fixture object and so a fresh folder, which is removed together with
    // its contents.
    QTemporaryDir m_dir { zubtest::ScratchDir() + u"/temp-stream-XXXXXX"_s };
};

TEST_F(TempFileStream, ReadsBackWhatWasWrittenAndLeavesNoFile)
{
    for (const bool shareRead : { false, true }) {
        const QString name = Path(u"cache.bin"_s);
        {
            TTempFileStream stream(name, shareRead);
            EXPECT_EQ(stream.FileName(), name);
            EXPECT_EQ(stream.write("decrypted"), 9);
            ASSERT_TRUE(stream.seek(0));
            EXPECT_EQ(stream.readAll(), "decrypted");
            // The mask keeps only the read bits of group and others, and both must be off.
            EXPECT_EQ(
                QFileInfo(name).permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup),
                QFileDevice::Permissions());
            // Shared: other readers may lock it too; else nobody may.
            EXPECT_EQ(CanLock(name, LOCK_SH), shareRead);
        }
        EXPECT_FALSE(QFileInfo::exists(name)) << "shareRead " << shareRead;
    }
}

TEST_F(TempFileStream, ReplacesAnExistingFileButNeverFollowsALink)
{
    const QString victim = Path(u"victim.txt"_s);
    {
        QFile file(victim);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("keep me");
    }
    const QString name = Path(u"cache.bin"_s);
    // The stream's name is now a link to the victim. Opening through it would empty the victim's
    // file.
    ASSERT_TRUE(QFile::link(victim, name));
    {
        TTempFileStream stream(name, false);
        stream.write("new");
        EXPECT_FALSE(QFileInfo(name).isSymLink());
    }
    QFile file(victim);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "keep me");

    // A plain file of that name is replaced, its old content gone.
    {
        TTempFileStream stream(victim, true);
        EXPECT_EQ(stream.size(), 0);
    }
    EXPECT_FALSE(QFileInfo::exists(victim));
}

TEST_F(TempFileStream, FileHeldByAnotherStreamOrMissingFolderCannotBeCreated)
{
    const QString name = Path(u"cache.bin"_s);
    for (const bool firstShared : { false, true }) {
        auto first = std::make_unique<TTempFileStream>(name, firstShared);
        first->write("first");
        // Creation fails even if both streams want to share reading.
        EXPECT_THROW(TTempFileStream(name, true), EStreamError);
        // Without the flush the five bytes might still sit in the buffer. The size then proves
        // that the failed attempt did not truncate the file.
        first->flush();
        EXPECT_EQ(QFileInfo(name).size(), 5);
    }

    const QString missing = Path(u"no-such-folder/cache.bin"_s);
    try {
        TTempFileStream stream(missing, false);
        // Reached only if the constructor did not throw. The catch is written out because the
        // message is checked as well.
        FAIL() << "created in a missing folder";
    } catch (const EStreamError &e) {
        EXPECT_EQ(e.WideMessage(), u"Datei %1 kann nicht erstellt werden"_s.arg(missing));
    }
}

} // namespace
