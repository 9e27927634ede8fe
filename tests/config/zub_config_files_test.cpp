#include "config/zub_config_files.h"

#include "config_test_util.h"

#include <QDir>
#include <QFile>

#include <csignal>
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

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        zubconfig::BackupProjectFile(project, 500);
        std::_Exit(0);
    }
    // Stop the writer as soon as its copy has begun (or it has ended), then
    // kill it there.
    int status = 0;
    bool ended = false;
    while (!CopyUnderWay(folder)) {
        if (::waitpid(child, &status, WNOHANG) == child) {
            ended = true;
            break;
        }
    }
    if (!ended) {
        ::kill(child, SIGSTOP);
        // While it stands still the backup is the old one, or the finished new one.
        const QByteArray meanwhile = ReadBytes(backup);
        EXPECT_TRUE(meanwhile == "the old backup" || meanwhile == newContent)
            << "backup of " << meanwhile.size() << " bytes while the copy was under way";
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
    }
    const QByteArray after = ReadBytes(backup);
    EXPECT_TRUE(after == "the old backup" || after == newContent)
        << "backup of " << after.size() << " bytes after the writer was killed";
}
