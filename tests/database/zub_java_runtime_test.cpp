/*
 * Checks how the paths of a Java runtime are found, in folder trees that the tests lay out, and
 * how heap sizes are computed. LocateJavaRuntime searches from the program's folder and
 * LocateInstalledJavaRuntime takes a Java home or a library; both fill a TJavaEnvProps of the
 * caller. InitJavaRuntimePaths instead sets paths for the whole process, which the getters read,
 * so a test that changes them has to call it again without a setting. The heap rules are tested
 * first as functions of given numbers, then through the process's own value.
 */
#include "database/java/zub_java_runtime.h"

#include "java_test_util.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace
{

// A program folder "<root>/app" whose runtimes the test lays out.
class JavaRuntimeLocate : public ::testing::Test
{
protected:
    QString Root() const { return m_dir.path(); }
    QString App() const { return m_dir.path() + u"/app"_s; }

    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        QDir().mkpath(App());
    }

    // <base>/QKJava/<version>/bin/java and, unless left out, lib/server/libjvm.so.
    static void MakeRuntime(const QString &base, const QString &version, bool withLibrary = true)
    {
        const QString runtime = base + u"/QKJava/"_s + version;
        javatest::MakeJavaHome(runtime);
        if (!withLibrary)
            QFile::remove(runtime + u"/lib/server/libjvm.so"_s);
    }

private:
    QTemporaryDir m_dir;
};

// The program folder comes with a trailing slash, which must not appear doubled in the results.
TEST_F(JavaRuntimeLocate, PrefersJava6u14_WhenBothVersionsExist)
{
    MakeRuntime(App(), u"Java"_s);
    MakeRuntime(App(), u"Java6u14"_s);
    TJavaEnvProps props;
    LocateJavaRuntime(App() + u"/"_s, props);
    EXPECT_EQ(props.RootDir, App() + u"/QKJava"_s);
    EXPECT_EQ(props.BinDir, App() + u"/QKJava/Java6u14/bin"_s);
    EXPECT_EQ(props.JavaExePath, App() + u"/QKJava/Java6u14/bin/java"_s);
    EXPECT_EQ(props.JvmDllPath, App() + u"/QKJava/Java6u14/lib/server/libjvm.so"_s);
}

TEST_F(JavaRuntimeLocate, FindsRuntimeOfParentFolder_WhenProgramFolderHasNone)
{
    MakeRuntime(Root(), u"Java"_s);
    TJavaEnvProps props;
    LocateJavaRuntime(App(), props);
    EXPECT_EQ(props.RootDir, Root() + u"/QKJava"_s);
    EXPECT_EQ(props.JavaExePath, Root() + u"/QKJava/Java/bin/java"_s);
    EXPECT_EQ(props.JvmDllPath, Root() + u"/QKJava/Java/lib/server/libjvm.so"_s);
}

TEST_F(JavaRuntimeLocate, EmptiesAllPaths_WhenNoVersionHasBothFiles)
{
    MakeRuntime(App(), u"Java"_s, false);
    MakeRuntime(Root(), u"Java6u14"_s, false);
    // Filled beforehand, so the test sees old paths being cleared. Both folders have java but no
    // library, and half a runtime is not taken from either.
    TJavaEnvProps props { u"x"_s, u"x"_s, u"x"_s, u"x"_s };
    LocateJavaRuntime(App(), props);
    EXPECT_TRUE(props.RootDir.isEmpty());
    EXPECT_TRUE(props.BinDir.isEmpty());
    EXPECT_TRUE(props.JavaExePath.isEmpty());
    EXPECT_TRUE(props.JvmDllPath.isEmpty());
}

TEST_F(JavaRuntimeLocate, SettingNamesHomeOrLibrary)
{
    const QString home = javatest::MakeJavaHome(Root() + u"/jdk"_s);
    TJavaEnvProps fromHome;
    LocateInstalledJavaRuntime(home + u"/"_s, fromHome);
    EXPECT_EQ(fromHome.RootDir, home);
    EXPECT_EQ(fromHome.BinDir, home + u"/bin"_s);
    EXPECT_EQ(fromHome.JavaExePath, home + u"/bin/java"_s);
    EXPECT_EQ(fromHome.JvmDllPath, home + u"/lib/server/libjvm.so"_s);

    // From the library's path the home is what remains without lib/server/libjvm.so, and bin/java
    // is then looked for below it.
    TJavaEnvProps fromLibrary;
    LocateInstalledJavaRuntime(home + u"/lib/server/libjvm.so"_s, fromLibrary);
    EXPECT_EQ(fromLibrary.JavaExePath, home + u"/bin/java"_s);
    EXPECT_EQ(fromLibrary.JvmDllPath, home + u"/lib/server/libjvm.so"_s);

    TJavaEnvProps missing;
    LocateInstalledJavaRuntime(Root() + u"/nothing"_s, missing);
    EXPECT_TRUE(missing.JvmDllPath.isEmpty());
    EXPECT_TRUE(missing.JavaExePath.isEmpty());
}

TEST(JavaRuntimePaths, DefaultIsTheInstalledJdk)
{
    InitJavaRuntimePaths();
    const QString home = DefaultJavaHome();
    ASSERT_FALSE(home.isEmpty()) << "no JDK installed";
    EXPECT_EQ(GetJvmDllPath(), home + u"/lib/server/libjvm.so"_s);
    EXPECT_TRUE(QFileInfo(GetJvmDllPath()).isFile());
    EXPECT_TRUE(QFileInfo(GetJavaExePath()).isExecutable());
    EXPECT_EQ(GetJavaBinDir(), home + u"/bin"_s);
    EXPECT_EQ(GetJavaDir(), home);
}

TEST(JavaRuntimePaths, SettingWinsAndAWrongOneLeavesPathsEmpty)
{
    QTemporaryDir dir;
    const QString home = javatest::MakeJavaHome(dir.path() + u"/own"_s);
    InitJavaRuntimePaths(home);
    EXPECT_EQ(GetJvmDllPath(), home + u"/lib/server/libjvm.so"_s);

    // A wrong setting is not replaced by another runtime.
    InitJavaRuntimePaths(dir.path() + u"/missing"_s);
    EXPECT_TRUE(GetJvmDllPath().isEmpty());
    EXPECT_TRUE(GetJavaExePath().isEmpty());
    // The temporary runtime is deleted with dir, so the process goes back to the default.
    InitJavaRuntimePaths();
}

TEST(JavaRuntimePaths, SystemH2JarExists)
{
    EXPECT_TRUE(QFileInfo(SystemH2JarPath()).isFile()) << SystemH2JarPath().toStdString();
    EXPECT_TRUE(SystemH2JarPath().startsWith(SystemJavaJarDir() + u"/"_s));
}

struct THeapCase {
    const char *Name;
    quint64 Bytes;
    int InitialMB;
};

class JavaInitialHeap : public ::testing::TestWithParam<THeapCase>
{
};

// A quarter, rounded down: 511 MB give 127.75 and so 127, while 16 GB would give 4096 and are held
// at 128. There is no lower bound, so 0 bytes give 0.
TEST_P(JavaInitialHeap, QuarterOfMemoryAtMost128)
{
    EXPECT_EQ(JavaInitialHeapMBFor(GetParam().Bytes), GetParam().InitialMB);
}

INSTANTIATE_TEST_SUITE_P(Memory, JavaInitialHeap,
    ::testing::Values(THeapCase { "mb256", 256ull << 20, 64 },
        THeapCase { "mb511", 511ull << 20, 127 }, THeapCase { "mb512", 512ull << 20, 128 },
        THeapCase { "gb16", 16ull << 30, 128 }, THeapCase { "none", 0, 0 }),
    [](const auto &info) { return std::string(info.param.Name); });

// A step keeps four fifths, rounded to the nearest: 1024 becomes 819.2 and so 819, 171 becomes
// 136.8 and so 137. The next step would give about 110, below the initial heap of 128, so the
// function returns false and leaves 137.
TEST(JavaMaxHeap, ReducesByFifthUntilInitialHeapIsReached)
{
    int maxHeap = 1024;
    QList<int> steps;
    while (ReduceJavaMaxHeapStep(maxHeap, 128))
        steps.append(maxHeap);
    EXPECT_EQ(steps, (QList<int> { 819, 655, 524, 419, 335, 268, 214, 171, 137 }));
    EXPECT_EQ(maxHeap, 137);
}

// ReduceJavaMaxHeap changes a value of the whole process and nothing here sets it back, so no test
// in the same process may lower it before this one. The child's arguments follow the value of the
// moment.
TEST(JavaMaxHeap, ProcessValueStartsAt1024AndFeedsChildArguments)
{
    ASSERT_EQ(JavaMaxHeapMB(), 1024);
    ASSERT_GT(JavaInitialHeapMB(), 0);
    EXPECT_EQ(JavaChildHeapArguments(),
        (QStringList { u"-Xms%1M"_s.arg(JavaInitialHeapMB()), u"-Xmx1024M"_s }));
    ASSERT_TRUE(ReduceJavaMaxHeap());
    EXPECT_EQ(JavaMaxHeapMB(), 819);
    EXPECT_EQ(JavaChildHeapArguments().at(1), u"-Xmx819M"_s);
}

} // namespace
