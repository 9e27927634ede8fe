/*
 * Saves files through SaveFileAtomically and reads them back, to pin down what is on disk after a
 * success, after a writer that gives up or throws, and after a refusal. A save puts the whole new
 * content in place or leaves the old bytes alone, and its result tells a cancelled save from a
 * failed one.
 */
#include "platform/zub_atomic_file.h"

#include "support/zub_test_files.h"
#include "support/zub_test_user.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>

#include <cerrno>
#include <stdexcept>
#include <sys/stat.h>

using namespace Qt::StringLiterals;
using zubtest::NewFolder;
using zubtest::ReadBytes;
using zubtest::WriteBytes;

TEST(SaveFileAtomically, ReplacesTheWholeFileWithTheModeAsked)
{
    const QString path = NewFolder() + u"/data.bin"_s;
    // Longer than the new content on purpose: overwriting the first three bytes without truncating
    // would leave "new content that is longer".
    WriteBytes(path, "old content that is longer");
    TAtomicSaveOptions options;
    options.mode = 0600;
    EXPECT_TRUE(SaveFileAtomically(path, QByteArray("new"), options).Ok());
    EXPECT_EQ(ReadBytes(path), "new");
    struct stat info {
    };
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST(SaveFileAtomically, AbandonedOrRaisingWriter_LeavesTheOldFile)
{
    const QString folder = NewFolder();
    const QString path = folder + u"/data.bin"_s;
    WriteBytes(path, "old");
    // Bytes have already gone to the target when the writer returns false, so giving up has to
    // discard data.
    const TSaveResult abandoned = SaveFileAtomically(path, [](QIODevice &target) {
        target.write("half");
        return false;
    });
    EXPECT_TRUE(abandoned.Cancelled());
    EXPECT_THROW(SaveFileAtomically(path,
                     [](QIODevice &target) -> bool {
                         target.write("half");
                         throw std::runtime_error("stop");
                     }),
        std::runtime_error);
    EXPECT_EQ(ReadBytes(path), "old");
    // Neither failed save may leave a second visible file beside data.bin.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList { u"data.bin"_s });
}

// Root may write anywhere: the refusal is checked as an ordinary user.
// A refusal that sets no errno of its own (the name is a folder) is not
// reported with an error left over from before.
TEST(SaveFileAtomically, FolderName_RefusedWithoutAStaleError)
{
    const QString folder = NewFolder();
    errno = ENOSPC;
    const TSaveResult refused = SaveFileAtomically(folder, QByteArray("new"));
    EXPECT_FALSE(refused.Ok());
    EXPECT_NE(refused.error, ENOSPC);
    EXPECT_TRUE(QFileInfo(folder).isDir());
}

TEST(SaveFileAtomically, RefusedFolder_ReportsTheErrorAndKeepsTheFile)
{
    const QString folder = NewFolder();
    const QString path = folder + u"/data.bin"_s;
    WriteBytes(path, "old");
    zubtest::RunAsOrdinaryUser({ folder }, [&] {
        // Without write permission on the folder no file can be created or renamed in it, while
        // data.bin itself can still be opened and rewritten.
        ASSERT_TRUE(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
        const TSaveResult refused = SaveFileAtomically(path, QByteArray("new"));
        EXPECT_FALSE(refused.Ok());
        EXPECT_FALSE(refused.Cancelled());
        EXPECT_FALSE(refused.errorText.isEmpty());
        EXPECT_EQ(ReadBytes(path), "old");
        // The fallback rewrites a writable file in place.
        TAtomicSaveOptions inPlace;
        inPlace.directWriteFallback = true;
        EXPECT_TRUE(SaveFileAtomically(path, QByteArray("new"), inPlace).Ok());
        EXPECT_EQ(ReadBytes(path), "new");
        // Entries can be removed from the folder again only once it is writable.
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    });
}
