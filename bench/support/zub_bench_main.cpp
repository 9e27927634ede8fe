// The main routine of every benchmark program: a Qt core application (a
// widgets application for the benchmarks of windows) in a
// private home and runtime folder (the configuration lock and the user's
// folders live there), then the benchmarks selected on the command line.

#include "support/zub_bench_support.h"

#include <QCoreApplication>
#ifdef ZUB_BENCH_GUI
#include <QApplication>
#endif
#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace
{

std::unique_ptr<QTemporaryDir> g_scratch;

void SetFolder(const char *variable, const QString &path)
{
    QDir().mkpath(path);
    QFile::setPermissions(
        path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv(variable, QFile::encodeName(path));
}

} // namespace

QString zubbench::ScratchDir()
{
    return g_scratch->path();
}

int main(int argc, char **argv)
{
    g_scratch
        = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/zub-bench-XXXXXX"));
    if (!g_scratch->isValid())
        return 2;
    const QString root = g_scratch->path();
    SetFolder("HOME", root + QStringLiteral("/home"));
    SetFolder("XDG_RUNTIME_DIR", root + QStringLiteral("/runtime"));
    SetFolder("XDG_CONFIG_HOME", root + QStringLiteral("/config"));
    SetFolder("XDG_CACHE_HOME", root + QStringLiteral("/cache"));

#ifdef ZUB_BENCH_GUI
    // the benchmarks of windows: widgets under the platform the environment
    // names (offscreen without a display)
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
#else
    QCoreApplication app(argc, argv);
#endif
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_scratch.reset();
    return 0;
}
