/*
 * Lists the running processes and this program's loaded modules and looks for the test program
 * itself in both. The expected path comes from /proc/self/exe with the link resolved, so the
 * listings must report resolved paths too.
 */
#include "platform/zub_proc.h"

#include "support/zub_test_support.h"

#include <QFileInfo>

#include <algorithm>
#include <unistd.h>

using namespace Qt::StringLiterals;

TEST(Processes, OwnProcessIsListedWithItsExecutable)
{
    const QList<TProcessEntry> processes = ListProcesses();
    const auto own = std::find_if(processes.cbegin(), processes.cend(),
        [](const TProcessEntry &p) { return p.pid == ::getpid(); });
    ASSERT_NE(own, processes.cend());
    EXPECT_EQ(own->exePath, QFileInfo(u"/proc/self/exe"_s).canonicalFilePath());
    EXPECT_EQ(own->exeName, QFileInfo(own->exePath).fileName());
    // Id 0 must be refused, because kill() takes it to mean the caller's whole process group, this
    // test included.
    EXPECT_FALSE(TerminateProcessById(0));
}

TEST(Modules, ProgramAndLibrariesAreListed)
{
    const QList<TModuleEntry> modules = ListProcessModules();
    const QString self = QFileInfo(u"/proc/self/exe"_s).canonicalFilePath();
    const auto program = std::find_if(
        modules.cbegin(), modules.cend(), [&](const TModuleEntry &m) { return m.path == self; });
    ASSERT_NE(program, modules.cend());
    EXPECT_GT(program->size, 0u);
    // Only the start of the name is compared, since the library's file name goes on with a version
    // suffix.
    EXPECT_TRUE(std::any_of(modules.cbegin(), modules.cend(), [](const TModuleEntry &m) {
        return QFileInfo(m.path).fileName().startsWith(u"libQt6Core"_s);
    }));
}
