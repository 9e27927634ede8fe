// The Java bridge without a VM: the class path, the creation's options and
// its failures (through stand-in libraries), the fail log.

#include "database/java/zub_java_bridge.h"

#include "foundation/system/zub_environment.h"
#include "foundation/io/zub_paths.h"
#include "foundation/system/zub_personal_dir.h"
#include "foundation/system/zub_system_folders.h"
#include "java_test_util.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <dlfcn.h>

using namespace Qt::StringLiterals;

namespace
{

// The memory figures are asked for at run time, so the expected text fits a machine of any size.
// With code -4, a limit of 256 and 1500 allocatable it reads "error JNI_CreateJavaVM, code = -4
// (-Xmx256M/1500)", then CR LF and the reason.
QString ExpectedFailure(int code, const QString &reason)
{
    return u"error JNI_CreateJavaVM, code = %1 (-Xmx%2M/%3)\r\n"_s.arg(code)
               .arg(ComputeJavaVMHeapLimitMB())
               .arg(GetMaxAllocatableMemory(2000))
        + reason;
}

// Gives the message of a QKException, or an empty text when nothing was raised, so a creation that
// unexpectedly succeeds fails the comparison with an expected message.
QString CreationError()
{
    try {
        CreateJavaVM();
    } catch (const QKException &e) {
        return e.WideMessage();
    }
    return QString();
}

// Every test starts with no jars, no hooks and an untried creation.
class JavaBridgeNoVm : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ShutdownJavaBridge();
        ResetJavaVMCreationForTests();
        ASSERT_TRUE(m_dir.isValid());
    }
    void TearDown() override
    {
        ShutdownJavaBridge();
        ResetJavaVMCreationForTests();
        // The paths are state of the whole process and may still point into m_dir, which is
        // deleted with the fixture. The call without a setting goes back to the installed runtime
        // for the tests that follow.
        InitJavaRuntimePaths();
    }

    QString Dir() const { return m_dir.path(); }

    static void Touch(const QString &path)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }

private:
    QTemporaryDir m_dir;
};

// Relative entries are looked up below the second argument, absolute ones stay as they are.
// Missing jars stand first and between two present ones, where a hasty separator would leave a
// leading or doubled colon. Java reads an empty class path element as the current folder.
TEST_F(JavaBridgeNoVm, ClassPathLeavesOutMissingJarsWithoutStraySeparator)
{
    Touch(Dir() + u"/QKJava/h2.jar"_s);
    Touch(Dir() + u"/lib/b.jar"_s);
    const QString absolute = Dir() + u"/abs/c.jar"_s;
    Touch(absolute);
    const QStringList jars { u"QKJava/missing.jar"_s, u"QKJava/h2.jar"_s, u"lib/gone.jar"_s,
        u"lib/b.jar"_s, absolute };
    EXPECT_EQ(BuildJavaClassPathOption(jars, Dir()),
        "-Djava.class.path=" + QFile::encodeName(Dir()) + "/QKJava/h2.jar:"
            + QFile::encodeName(Dir()) + "/lib/b.jar:" + QFile::encodeName(absolute));
    EXPECT_EQ(BuildJavaClassPathOption({}, Dir()), QByteArray("-Djava.class.path="));
    EXPECT_EQ(
        BuildJavaClassPathOption({ u"nothing.jar"_s }, Dir()), QByteArray("-Djava.class.path="));
}

// A leading backslash goes and the others become slashes, while a leading slash stays because it
// marks an absolute path. Jars registered one by one keep their duplicates; those of plugins are
// dropped when the list already has them, whatever their case.
TEST_F(JavaBridgeNoVm, RegisteredJarsLoseLeadingBackslash)
{
    RegisterJavaJar(u"\\QKJava\\h2.jar"_s);
    RegisterJavaJar(u"/usr/share/java/h2.jar"_s);
    RegisterJavaJar(u"QKJava/h2.jar"_s); // no duplicate test here

    // Entries are split at the bar. "\QKJAVA\H2.JAR" is already listed as QKJava/h2.jar and
    // "\plug\A.jar" as plug/a.jar, so two jars are added. The empty text of index 1 adds nothing.
    struct TPlugins : IJavaPluginJars {
        int PluginCount() const override { return 3; }
        QString GetPluginJavaClassPath(int index) const override
        {
            switch (index) {
            case 0:
                return u"\\plug\\a.jar|\\QKJAVA\\H2.JAR"_s;
            case 1:
                return QString();
            default:
                return u"plug/b.jar|\\plug\\A.jar"_s;
            }
        }
    } plugins;
    RegisterPluginJars(plugins);

    QStringList jars { u"stale"_s };
    GetJavaJarList(jars);
    EXPECT_EQ(jars,
        (QStringList { u"QKJava/h2.jar"_s, u"/usr/share/java/h2.jar"_s, u"QKJava/h2.jar"_s,
            u"plug/a.jar"_s, u"plug/b.jar"_s }));
}

TEST(JavaVmHeapLimit, AtLeast32AtMost256)
{
    EXPECT_EQ(JavaVMHeapLimitFor(40), 40);
    EXPECT_EQ(JavaVMHeapLimitFor(20), 32);
    EXPECT_EQ(JavaVMHeapLimitFor(256), 256);
    EXPECT_EQ(ComputeJavaVMHeapLimitMB(), JavaVMHeapLimitFor(GetMaxAllocatableMemory(256)));
    EXPECT_LE(ComputeJavaVMHeapLimitMB(), 256);
}

// The codes -1 to -6 are those of JNI; -101 is the program's own, for a library that cannot be
// loaded. A code outside the table, such as 7, shares the text of -1.
TEST(JniErrorText, KnownCodesAndFallback)
{
    EXPECT_EQ(JniErrorText(-101), u"Benötigte DLL's konnten nicht gefunden werden"_s);
    EXPECT_EQ(JniErrorText(-6), u"Fehlerhafte Paremter"_s);
    EXPECT_EQ(JniErrorText(-5), u"Java-VM wurde schon erzeugt"_s);
    EXPECT_EQ(JniErrorText(-4), u"Nicht genügend Speicher verfügbar"_s);
    EXPECT_EQ(JniErrorText(-3), u"Fehler JNI-Version"_s);
    EXPECT_EQ(JniErrorText(-2), u"Java-VM nicht für aktuellen Thread verwendbar"_s);
    EXPECT_EQ(JniErrorText(-1), u"Unbekannter Fehler"_s);
    EXPECT_EQ(JniErrorText(7), u"Unbekannter Fehler"_s);
}

TEST_F(JavaBridgeNoVm, MissingLibrary_FailsWithCode101AndKeepsTheText)
{
    InitJavaRuntimePaths(Dir() + u"/no-java-here"_s);
    const QString expected = ExpectedFailure(-101, JniErrorText(-101));
    EXPECT_EQ(CreationError(), expected);
    // State 2 is a failure that is kept, 0 means that a creation may be tried, and 1 that the VM
    // exists.
    EXPECT_EQ(JavaVMCreationState(), 2);
    EXPECT_GE(GetJavaVMHeapLimitMB(), 32);

    // Even with a usable library now, no new attempt is made.
    const QString home
        = javatest::MakeJavaHome(Dir() + u"/fake"_s, QString::fromUtf8(ZUB_FAKE_JVM));
    InitJavaRuntimePaths(home);
    EXPECT_EQ(CreationError(), expected);
    // RTLD_NOLOAD gives a handle only for a library that is already in the process, so the probe
    // itself cannot load it. A handle counts as one more reference and has to be closed.
    void *fake = ::dlopen(QFile::encodeName(GetJvmDllPath()).constData(), RTLD_NOW | RTLD_NOLOAD);
    EXPECT_EQ(fake, nullptr) << "the library was loaded for a second attempt";
    if (fake)
        ::dlclose(fake);
    EXPECT_EQ(GetJavaVM(), nullptr);
}

TEST_F(JavaBridgeNoVm, FailingVm_GetsItsOptionsOnceAndKeepsTheFailure)
{
    Touch(Dir() + u"/jars/one.jar"_s);
    RegisterJavaJar(Dir() + u"/jars/one.jar"_s);
    RegisterJavaJar(Dir() + u"/jars/missing.jar"_s);
    const QString home
        = javatest::MakeJavaHome(Dir() + u"/fake"_s, QString::fromUtf8(ZUB_FAKE_JVM));
    InitJavaRuntimePaths(home);

    const QString expected = ExpectedFailure(-4, u"Nicht genügend Speicher verfügbar"_s);
    EXPECT_EQ(CreationError(), expected);
    EXPECT_EQ(CreationError(), expected);

    void *fake = ::dlopen(QFile::encodeName(GetJvmDllPath()).constData(), RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(fake, nullptr);
    const int calls = *static_cast<int *>(::dlsym(fake, "zub_fake_create_calls"));
    const int version = *static_cast<int *>(::dlsym(fake, "zub_fake_version"));
    const int ignore = *static_cast<int *>(::dlsym(fake, "zub_fake_ignore_unrecognized"));
    const int count = *static_cast<int *>(::dlsym(fake, "zub_fake_option_count"));
    const auto *options = static_cast<const char(*)[1024]>(::dlsym(fake, "zub_fake_options"));
    // the stand-in keeps the first 16
    ASSERT_LE(count, 16);
    // The texts lie in the library's memory, so they are copied before the handle is closed.
    QStringList given;
    for (int i = 0; i < count; ++i)
        given.append(QString::fromUtf8(options[i]));
    ::dlclose(fake);

    EXPECT_EQ(calls, 1);
    EXPECT_EQ(version, JNI_VERSION_1_4);
    EXPECT_EQ(ignore, JNI_FALSE);
    const QString personal = GetPersonalDir(GetMyDocumentsDir(), false);
    // The order is compared too. HotSpot does not start with two collectors chosen, so the others
    // are switched off by name and the serial one on. The VM replaces %p with its process number.
    EXPECT_EQ(given,
        (QStringList { u"-Djava.class.path="_s + Dir() + u"/jars/one.jar"_s, u"-Xms16M"_s,
            u"-Xmx%1M"_s.arg(GetJavaVMHeapLimitMB()), u"-Xrs"_s,
            u"-XX:ErrorFile="_s + personal + u"/hs_err_%p.log"_s, u"-XX:-UseG1GC"_s,
            u"-XX:-UseParallelGC"_s, u"-XX:-UseZGC"_s, u"-XX:-UseShenandoahGC"_s,
            u"-XX:+UseSerialGC"_s, u"-XX:-ShrinkHeapInSteps"_s, u"-XX:CICompilerCount=2"_s,
            u"-XX:FreqInlineSize=100"_s }));
}

// The file loads but lacks the JNI functions. This is raised without entering the failed state, so
// another path can be tried in the same process, unlike after a missing library or a failed
// creation.
TEST_F(JavaBridgeNoVm, LibraryWithoutEntryPoints_IsRejectedAndMayBeRetried)
{
    const QString home
        = javatest::MakeJavaHome(Dir() + u"/bad"_s, QString::fromUtf8(ZUB_NOT_A_JVM));
    InitJavaRuntimePaths(home);
    EXPECT_EQ(CreationError(), u"\"%1\" is not a valid JVM library"_s.arg(GetJvmDllPath()));
    EXPECT_EQ(JavaVMCreationState(), 0);

    // Not kept: the next attempt tries again, here with the failing stand-in.
    const QString fake
        = javatest::MakeJavaHome(Dir() + u"/fake"_s, QString::fromUtf8(ZUB_FAKE_JVM));
    InitJavaRuntimePaths(fake);
    EXPECT_TRUE(CreationError().startsWith(u"error JNI_CreateJavaVM, code = -4"_s));
    EXPECT_EQ(JavaVMCreationState(), 2);
}

TEST_F(JavaBridgeNoVm, WithoutVm_MemoryIsZeroAndEnvironmentRaises)
{
    qint64 freeBytes = 1, totalBytes = 1, maxBytes = 1;
    GetJavaMemoryInfo(freeBytes, totalBytes, maxBytes);
    EXPECT_EQ(freeBytes, 0);
    EXPECT_EQ(totalBytes, 0);
    EXPECT_EQ(maxBytes, 0);
    EXPECT_THROW(GetJavaEnv(), QKException);
    // Unlike GetJavaEnv, this call accepts that there is no VM; nothing can be pending then.
    EXPECT_NO_THROW(RaisePendingJavaException());
}

// --- fail log -----------------------------------------------------------------

struct TLineBreakCase {
    const char *Name;
    QString Text;
    QString Expected;
};

class JavaLineBreaks : public ::testing::TestWithParam<TLineBreakCase>
{
};

TEST_P(JavaLineBreaks, BecomeCrLf)
{
    EXPECT_EQ(NormalizeJavaLineBreaks(GetParam().Text), GetParam().Expected);
}

// A CR directly before an LF forms one break with it; another CR or LF is a break of its own. In
// "a\r\r\nb" the first CR stands alone and the pair follows, which makes two breaks.
INSTANTIATE_TEST_SUITE_P(Texts, JavaLineBreaks,
    ::testing::Values(TLineBreakCase { "lf", u"a\nb"_s, u"a\r\nb"_s },
        TLineBreakCase { "crlf", u"a\r\nb"_s, u"a\r\nb"_s },
        TLineBreakCase { "lone_cr", u"a\rb"_s, u"a\r\nb"_s },
        TLineBreakCase { "cr_cr_lf", u"a\r\r\nb"_s, u"a\r\n\r\nb"_s },
        TLineBreakCase { "lf_cr", u"a\n\rb"_s, u"a\r\n\r\nb"_s },
        TLineBreakCase { "none", u"abc"_s, u"abc"_s }),
    [](const auto &info) { return std::string(info.param.Name); });

// Works on the log in the personal folder itself, not in a temporary one, so SetUp deletes the log
// and the renamed one that lie there.
class JniFailLog : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QDir().mkpath(QFileInfo(JniFailLogFileName()).absolutePath());
        QFile::remove(JniFailLogFileName());
        QFile::remove(RotatedName());
    }
    static QString RotatedName()
    {
        return GetPersonalDir(GetMyDocumentsDir(), false) + u"/QKJNIFail_2.log"_s;
    }
};

TEST_F(JniFailLog, EntriesAreUtf16WithTimeHeadAndEmptyLine)
{
    EXPECT_EQ(QFileInfo(JniFailLogFileName()).fileName(), u"QKJNIFail.log"_s);
    WriteJniFailLog(u"java.lang.Error: ä€\r\n\tat x"_s);
    WriteJniFailLog(u"second"_s);

    const QByteArray bytes = javatest::FailLogBytes();
    ASSERT_TRUE(bytes.startsWith("\xFF\xFE"));
    EXPECT_EQ(bytes.count("\xFF\xFE"), 1) << "one byte-order mark only";
    const QString text = javatest::FailLogText();
    static const QRegularExpression entry(
        u"^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\r\\n-{40}\\r\\n"_s
        u"java\\.lang\\.Error: ä€\\r\\n\\tat x\\r\\n\\r\\n"_s
        u"\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\r\\n-{40}\\r\\n"_s
        u"second\\r\\n\\r\\n$"_s);
    EXPECT_TRUE(entry.match(text).hasMatch()) << text.toStdString();
    EXPECT_FALSE(text.contains(QRegularExpression(u"[^\\r]\\n"_s))) << "every line ends in CR LF";
}

TEST_F(JniFailLog, FileBeyondTheLimitIsRenamedFirst)
{
    // Exactly at the limit: kept.
    {
        QFile file(JniFailLogFileName());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Only the size counts here, so the content need not be valid UTF-16. The limit is checked
        // before an entry is written: at exactly the limit "kept" is appended, and that takes the
        // file beyond it for the next call.
        file.write(QByteArray(kJniFailLogLimit, 'a'));
    }
    WriteJniFailLog(u"kept"_s);
    EXPECT_FALSE(QFile::exists(RotatedName()));

    // Now beyond it: renamed to QKJNIFail_2.log, replacing an older one.
    {
        QFile older(RotatedName());
        ASSERT_TRUE(older.open(QIODevice::WriteOnly));
        older.write("older");
    }
    // Taken before the call that renames the file. The equal size afterwards shows that the full
    // log moved as a whole and replaced "older".
    const qint64 fullSize = QFileInfo(JniFailLogFileName()).size();
    WriteJniFailLog(u"fresh"_s);
    EXPECT_EQ(QFileInfo(RotatedName()).size(), fullSize);
    const QByteArray bytes = javatest::FailLogBytes();
    EXPECT_TRUE(bytes.startsWith("\xFF\xFE"));
    EXPECT_TRUE(javatest::FailLogText().endsWith(u"-\r\nfresh\r\n\r\n"_s));
    // The new log holds one entry: 19 characters of time, 40 hyphens, 5 of text and four line ends
    // make 72 UTF-16 units, with the byte-order mark 146 bytes.
    EXPECT_LT(bytes.size(), 200);
}

TEST_F(JniFailLog, UnwritableFolderIsNoError)
{
    // A folder where the log file should be: the entry is lost, nothing raised.
    QDir().mkpath(JniFailLogFileName());
    EXPECT_NO_THROW(WriteJniFailLog(u"lost"_s));
    // QFile::remove in SetUp deletes no folder, so a later test could not open its log if this one
    // stayed.
    QDir().rmdir(JniFailLogFileName());
}

} // namespace
