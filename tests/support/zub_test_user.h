#pragma once

// Failure paths that root walks through (an unreadable file, a folder without
// write access, a rename that is refused) run in a child process that first
// drops to an ordinary user when this process is root; so they are tested in
// CI, which runs as root, as well as on a developer's machine.

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <functional>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace zubtest
{

// Lets every user pass through the folders above the path (search right
// only, nothing is listed or written), so that a program or file below them
// can be reached by the user a test drops to.
inline void LetOthersPassAbove(const QString &path)
{
    for (QDir up(path); up.cdUp() && !up.isRoot();) {
        struct stat info {
        };
        const QByteArray name = QFile::encodeName(up.absolutePath());
        if (::stat(name.constData(), &info) == 0 && !(info.st_mode & S_IXOTH))
            ::chmod(name.constData(), info.st_mode | S_IXOTH);
    }
}

namespace detail
{

inline int FailedParts()
{
    const ::testing::TestInfo *info = ::testing::UnitTest::GetInstance()->current_test_info();
    if (info == nullptr)
        return 0;
    int failed = 0;
    const ::testing::TestResult *result = info->result();
    for (int i = 0; i < result->total_part_count(); ++i)
        failed += result->GetTestPartResult(i).failed() ? 1 : 0;
    return failed;
}

// Hands the path (and everything below it) to the user, and lets the user
// pass through the folders above it.
inline void HandOver(const QString &path, uid_t uid, gid_t gid)
{
    const auto own = [&](const QString &entry) {
        (void)::lchown(QFile::encodeName(entry).constData(), uid, gid);
    };
    own(path);
    QDirIterator it(path, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
        QDirIterator::Subdirectories);
    while (it.hasNext())
        own(it.next());
    LetOthersPassAbove(path);
}

} // namespace detail

// Runs the body in a child process: as the user "nobody" when this process
// is root (the given paths are handed to that user first, and the folders
// above the programs the body starts are opened for passing), else as this
// user. The body checks with the usual EXPECT and ASSERT macros; a failure
// there ends the child with 1, which fails the calling test here.
inline void RunAsOrdinaryUser(const QStringList &paths, const QStringList &programs,
    const std::function<void()> &body)
{
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0) << "fork failed";
    if (child == 0) {
        if (::geteuid() == 0) {
            const passwd *nobody = ::getpwnam("nobody");
            const uid_t uid = nobody ? nobody->pw_uid : 65534;
            const gid_t gid = nobody ? nobody->pw_gid : 65534;
            for (const QString &path : paths)
                detail::HandOver(path, uid, gid);
            for (const QString &program : programs)
                LetOthersPassAbove(program);
            if (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0) {
                std::fprintf(stderr, "cannot drop to the user nobody\n");
                std::_Exit(3);
            }
        }
        const int before = detail::FailedParts();
        body();
        const int failed = detail::FailedParts() - before;
        std::fflush(stdout);
        std::fflush(stderr);
        std::_Exit(failed > 0 ? 1 : 0);
    }
    int status = -1;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    ASSERT_TRUE(WIFEXITED(status)) << "the child process did not end normally";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the checks in the child process failed (see above)";
}

inline void RunAsOrdinaryUser(const QStringList &paths, const std::function<void()> &body)
{
    RunAsOrdinaryUser(paths, {}, body);
}

} // namespace zubtest
