#include "config/zub_config_files.h"

#include "config_test_util.h"

#include <QDir>
#include <QFile>

#include <csignal>
#include <sys/stat.h>
#include <cstdlib>
#include <sys/wait.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using configtest::NewFolder;
using configtest::ReadBytes;
using configtest::WriteBytes;

namespace
{

// Entries of the folder other than the project file and its backup: the
// copy's temporary file while the copy runs.
bool CopyUnderWay(const QString &folder)
{
    const QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    for (const QString &name : names) {
        if (name != u"p.qkk"_s && name != u"p.~qkk"_s)
            return true;
    }
    return false;
}

} // namespace

// A writer killed while it copies the project file to its backup leaves the
// old backup whole: the copy goes to another name first.
TEST(BackupProjectFile, WriterKilledWhileCopying_KeepsTheOldBackup)
{
    const QString folder = NewFolder();
    const QString project = folder + u"/p.qkk"_s;
    const QString backup = folder + u"/p.~qkk"_s;
    const QByteArray newContent(64 * 1024 * 1024, 'n');
    WriteBytes(project, newContent);
    WriteBytes(backup, "the old backup");

    const qint64 oldSize = 14;
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        zubconfig::BackupProjectFile(project, 500);
        std::_Exit(0);
    }
    // Watch the backup while the writer works: it must never be missing or
    // half written, whenever the writer might be killed. Once the copy is
    // under way the writer is killed there.
    const QByteArray backupName = QFile::encodeName(backup);
    int status = 0;
    int looks = 0;
    bool missing = false;
    bool partial = false;
    bool killed = false;
    while (::waitpid(child, &status, WNOHANG) != child) {
        struct stat info {
        };
        ++looks;
        if (::stat(backupName.constData(), &info) != 0)
            missing = true;
        else if (info.st_size != oldSize && info.st_size != newContent.size())
            partial = true;
        if (!killed && looks > 1000 && CopyUnderWay(folder)) {
            ::kill(child, SIGKILL);
            killed = true;
        }
    }
    EXPECT_GT(looks, 0);
    EXPECT_FALSE(missing) << "the backup was gone while the writer copied";
    EXPECT_FALSE(partial) << "the backup was half written while the writer copied";
    const QByteArray after = ReadBytes(backup);
    EXPECT_TRUE(after == "the old backup" || after == newContent)
        << "backup of " << after.size() << " bytes after the writer ended";
}
