// The main routine of every test executable: a private HOME and XDG folders in
// a temporary directory, the offscreen platform, then GoogleTest.

#include "support/zub_test_support.h"

#include <QTemporaryDir>

#ifdef ZUB_TEST_GUI
#include <QApplication>
using TestApplication = QApplication;
#else
#include <QCoreApplication>
using TestApplication = QCoreApplication;
#endif

#include <cstdlib>
#include <memory>

namespace {
QTemporaryDir *g_home = nullptr;
}

QString zubtest::ScratchDir()
{
    const QString dir = g_home->path() + QStringLiteral("/scratch");
    QDir().mkpath(dir);
    return dir;
}

int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);

    auto home = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/zubtest-XXXXXX"));
    if (!home->isValid())
        return 2;
    g_home = home.get();
    const QByteArray root = QFile::encodeName(home->path());
    const auto makeDir = [&](const char *sub, QFile::Permissions perms) {
        const QString path = home->path() + QLatin1Char('/') + QLatin1String(sub);
        QDir().mkpath(path);
        QFile::setPermissions(path, perms);
        return QFile::encodeName(path);
    };
    const QFile::Permissions userOnly =
        QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    setenv("HOME", root.constData(), 1);
    setenv("XDG_RUNTIME_DIR", makeDir("runtime", userOnly).constData(), 1);
    setenv("XDG_CONFIG_HOME", makeDir("config", userOnly).constData(), 1);
    setenv("XDG_CACHE_HOME", makeDir("cache", userOnly).constData(), 1);
    setenv("XDG_DATA_HOME", makeDir("data", userOnly).constData(), 1);
    // The system-wide configuration folder too, so that nothing a test writes
    // for the "machine" scope reaches /etc. (XDG_DATA_DIRS stays: the MIME
    // database and icon themes live there.)
    setenv("XDG_CONFIG_DIRS", makeDir("etc-xdg", userOnly).constData(), 1);
    if (!getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);

    TestApplication app(argc, argv);
    const int rc = RUN_ALL_TESTS();
    g_home = nullptr;
    // Nothing passed and nothing failed (every case skipped itself, or none
    // ran): ctest shows the run as skipped (SKIP_RETURN_CODE, ZubGTestSuites.cmake).
    // A run whose cases all failed stays a failure.
    const ::testing::UnitTest &unit = *::testing::UnitTest::GetInstance();
    if (rc == 0 && !GTEST_FLAG_GET(list_tests) && unit.successful_test_count() == 0
        && unit.failed_test_count() == 0)
        return 77;
    return rc;
}
