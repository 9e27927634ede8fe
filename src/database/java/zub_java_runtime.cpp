/*
 * Finds one Java installation, keeps its paths for the whole process and works out the heap sizes
 * for java child processes. InitJavaRuntimePaths does the search and stores the result; a path
 * getter called before it triggers the same search with the default setting. The paths are guarded
 * by a mutex and handed out as copies. The maximum heap is a separate atomic that starts at 1024
 * and is only ever lowered.
 */
#include "database/java/zub_java_runtime.h"

#include "database/database_logging.h"
#include "foundation/system/zub_environment.h"
#include "foundation/io/zub_files.h"
#include "foundation/io/zub_paths.h"
#include "foundation/io/zub_wide_files.h"

#include <QDir>
#include <QFileInfo>

#include <atomic>
#include <cmath>
#include <mutex>

using namespace Qt::StringLiterals;

namespace
{

constexpr int kStartMaxHeapMB = 1024;

struct TRuntimeState {
    std::mutex Mutex;
    bool Initialized = false;
    TJavaEnvProps Props;
};

// The function-local static is built on the first call, and C++ makes that thread-safe, so two
// threads may ask for it at once.
TRuntimeState &State()
{
    static TRuntimeState state;
    return state;
}

std::atomic<int> g_javaMaxHeapMB { kStartMaxHeapMB };

// The library of the VM inside a runtime folder.
QString JvmLibraryBelow(const QString &runtimeDir)
{
    return runtimeDir + u"/lib/server/libjvm.so"_s;
}

void ClearProps(TJavaEnvProps &props)
{
    props = TJavaEnvProps();
}

TJavaEnvProps CurrentProps()
{
    TRuntimeState &state = State();
    {
        std::lock_guard lock(state.Mutex);
        if (state.Initialized)
            return state.Props;
    }
    // The lock must be released by now: InitJavaRuntimePaths takes the same mutex, which is not
    // recursive.
    InitJavaRuntimePaths();
    std::lock_guard lock(state.Mutex);
    return state.Props;
}

} // namespace

void LocateJavaRuntime(const QString &folder, TJavaEnvProps &props)
{
    const QString base = NormalizePath(folder);
    const qsizetype lastSeparator = base.lastIndexOf(u'/');
    const QString parent = lastSeparator >= 0 ? base.left(lastSeparator) : QString();

    bool found = false;
    // Both places are tried for one version before the next, so a "Java6u14" below the parent wins
    // over a "Java" below the folder itself.
    for (const QString &version : { u"Java6u14"_s, u"Java"_s }) {
        props.RootDir = WideDirectoryExists(base + u"/QKJava"_s) ? base + u"/QKJava"_s
                                                                 : parent + u"/QKJava"_s;
        const QString own = base + u"/QKJava/"_s + version;
        // The bin folder alone decides between the two places. If it exists here but a file is
        // missing, the parent's copy of this version is not tried.
        const QString runtimeDir
            = WideDirectoryExists(own + u"/bin"_s) ? own : parent + u"/QKJava/"_s + version;
        props.BinDir = runtimeDir + u"/bin"_s;
        props.JavaExePath = props.BinDir + u"/java"_s;
        props.JvmDllPath = JvmLibraryBelow(runtimeDir);
        if (WideFileExists(props.JavaExePath) && WideFileExists(props.JvmDllPath)) {
            found = true;
            break;
        }
    }
    // The loop fills the fields before it checks the files, so a failed search has to wipe the
    // last candidate's paths; InitJavaRuntimePaths tests JvmDllPath for emptiness.
    if (!found)
        ClearProps(props);
}

void LocateInstalledJavaRuntime(const QString &javaHomeOrLibrary, TJavaEnvProps &props)
{
    // Cleared first, so that the early returns below leave empty fields and no paths from before.
    ClearProps(props);
    const QString given = NormalizePath(javaHomeOrLibrary);
    if (given.isEmpty())
        return;
    QString home = given;
    QString library;
    const QFileInfo info(given);
    if (info.isFile()) {
        // .../lib/server/libjvm.so: the runtime is two folders up.
        library = given;
        // For "/opt/jdk/lib/server/libjvm.so" the file's folder is "/opt/jdk/lib/server", and two
        // levels up gives "/opt/jdk".
        home = QDir::cleanPath(info.absolutePath() + u"/../.."_s);
    } else {
        library = JvmLibraryBelow(home);
    }
    const QString bin = home + u"/bin"_s;
    const QString java = bin + u"/java"_s;
    if (!WideFileExists(java) || !WideFileExists(library))
        return;
    props.RootDir = home;
    props.BinDir = bin;
    props.JavaExePath = java;
    props.JvmDllPath = library;
}

QString DefaultJavaHome()
{
    return GetJavaHome(u"CurrentVersion"_s);
}

void InitJavaRuntimePaths(const QString &javaHomeSetting)
{
    TJavaEnvProps props;
    if (!javaHomeSetting.trimmed().isEmpty()) {
        LocateInstalledJavaRuntime(javaHomeSetting.trimmed(), props);
        if (props.JvmDllPath.isEmpty())
            qCWarning(lcDatabase) << "The Java installation of the setting was not found:"
                                  << javaHomeSetting;
    } else {
        LocateJavaRuntime(GetProgramDir(), props);
        if (props.JvmDllPath.isEmpty())
            LocateInstalledJavaRuntime(DefaultJavaHome(), props);
    }
    qCDebug(lcDatabase) << "Java runtime:" << props.RootDir << props.JvmDllPath;

    // The search touches the disk and runs without the lock; only the finished result is stored
    // under it, so a getter sees the old paths or the new ones, never a mixture.
    TRuntimeState &state = State();
    std::lock_guard lock(state.Mutex);
    state.Props = props;
    state.Initialized = true;
}

QString GetJavaDir()
{
    return CurrentProps().RootDir;
}

QString GetJavaBinDir()
{
    return CurrentProps().BinDir;
}

QString GetJavaExePath()
{
    return CurrentProps().JavaExePath;
}

QString GetJvmDllPath()
{
    return CurrentProps().JvmDllPath;
}

QString SystemJavaJarDir()
{
    return QStringLiteral(ZUB_JAVA_JAR_DIR);
}

QString SystemH2JarPath()
{
    return QStringLiteral(ZUB_H2_JAR);
}

int JavaInitialHeapMB()
{
    return JavaInitialHeapMBFor(GetTotalPhysicalMemory());
}

int JavaInitialHeapMBFor(quint64 physicalMemoryBytes)
{
    // A quarter of the memory in MB: bytes / 4 MiB.
    const quint64 quarterMB = physicalMemoryBytes / 4194304u;
    // 256 MiB of memory gives 64; from 512 MiB upwards the result stays at 128.
    return int(std::min<quint64>(quarterMB, 128));
}

int JavaMaxHeapMB()
{
    return g_javaMaxHeapMB.load();
}

bool ReduceJavaMaxHeapStep(int &maxHeapMB, int initialHeapMB)
{
    // maxHeap * 8 / 10, rounded half away from zero.
    const int reduced = int(std::lround(double(maxHeapMB) * 8.0 / 10.0));
    // Equality is refused too, so the maximum stays above the initial heap. With an initial heap
    // of 128 the steps run 1024, 819, 655 and so on down to 137; the next would be 110 and is
    // refused.
    if (initialHeapMB >= reduced)
        return false;
    maxHeapMB = reduced;
    return true;
}

bool ReduceJavaMaxHeap()
{
    int current = g_javaMaxHeapMB.load();
    int reduced = current;
    if (!ReduceJavaMaxHeapStep(reduced, JavaInitialHeapMB()))
        return false;
    // A concurrent caller may have lowered it already; one step per call.
    g_javaMaxHeapMB.compare_exchange_strong(current, reduced);
    return true;
}

QStringList JavaChildHeapArguments()
{
    return { u"-Xms%1M"_s.arg(JavaInitialHeapMB()), u"-Xmx%1M"_s.arg(JavaMaxHeapMB()) };
}
