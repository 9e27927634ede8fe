#pragma once

// Failure paths that root walks through (an unreadable file, a folder without
// write access, a rename that is refused) run in a second process that first
// drops to an ordinary user when this process is root; so they are tested in
// CI, which runs as root, as well as on a developer's machine.

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include "support/zub_test_support.h"

#include <functional>
#include <string>
#include <vector>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <grp.h>
#include <pwd.h>
#include <spawn.h>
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

// Runs the body in a second process of this test program: as the user
// "nobody" when this process is root (the given paths are handed to that user
// first, and the folders above the programs the body starts are opened for
// passing), else as this user. The body checks with the usual EXPECT and
// ASSERT macros; a failure there ends the second process with 1, which fails
// the calling test here.
//
// The second process is not a bare fork of this one: a fork copies locks that
// other threads (the Java VM's, Qt's) held at that moment, and the child can
// wait on them forever (the sanitizers' allocator is one such lock). Instead
// the test program is started again for this one test; the test runs up to
// this call, drops to the user there (which changes every thread) and runs
// the body. Its temporary files live below this process's scratch folder.
inline void RunAsOrdinaryUser(const QStringList &paths, const QStringList &programs,
    const std::function<void()> &body)
{
    const ::testing::TestInfo *info = ::testing::UnitTest::GetInstance()->current_test_info();
    ASSERT_NE(info, nullptr) << "RunAsOrdinaryUser runs inside a test";
    const std::string test = std::string(info->test_suite_name()) + '.' + info->name();
    // Which call of the test this is, so that the second process acts on the same one.
    static std::string lastTest;
    static int callOfTest = 0;
    callOfTest = test == lastTest ? callOfTest + 1 : 0;
    lastTest = test;
    const std::string mark = test + '#' + std::to_string(callOfTest);

    if (const char *asked = std::getenv("ZUB_TEST_AS_USER")) {
        // The second process: only the asked call runs, earlier ones are passed over.
        if (mark != asked)
            return;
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

    static int secondProcesses = 0;
    const QString temp = ScratchDir() + QStringLiteral("/as-user-") + QString::number(++secondProcesses);
    ASSERT_TRUE(QDir().mkpath(temp));
    const std::string filter = "--gtest_filter=" + test;
    const std::string markEnv = "ZUB_TEST_AS_USER=" + mark;
    const std::string tempEnv = "TMPDIR=" + QFile::encodeName(temp).toStdString();
    std::vector<char *> args { const_cast<char *>("/proc/self/exe"), const_cast<char *>(filter.c_str()),
        nullptr };
    std::vector<char *> env;
    for (char **e = environ; *e != nullptr; ++e) {
        if (std::strncmp(*e, "TMPDIR=", 7) != 0 && std::strncmp(*e, "GTEST_", 6) != 0)
            env.push_back(*e);
    }
    env.push_back(const_cast<char *>(markEnv.c_str()));
    env.push_back(const_cast<char *>(tempEnv.c_str()));
    env.push_back(nullptr);
    std::fflush(stdout);
    std::fflush(stderr);
    pid_t child = -1;
    const int spawned = ::posix_spawn(&child, "/proc/self/exe", nullptr, nullptr, args.data(), env.data());
    ASSERT_EQ(spawned, 0) << "cannot start the test program again: " << std::strerror(spawned);
    int status = -1;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    ASSERT_TRUE(WIFEXITED(status)) << "the second process did not end normally";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the checks in the second process failed (see above)";
}

inline void RunAsOrdinaryUser(const QStringList &paths, const std::function<void()> &body)
{
    RunAsOrdinaryUser(paths, {}, body);
}

} // namespace zubtest
