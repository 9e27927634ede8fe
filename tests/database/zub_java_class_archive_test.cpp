#include "database/java/zub_java_class_archive.h"
#include "database/java/zub_java_runtime.h"

#include <QDir>
#include <QFile>
#include <QEventLoop>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <unistd.h>

using namespace Qt::StringLiterals;

namespace
{

class JavaClassArchive : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // a folder name a shell would read as commands if it were ever part of one
        m_folder = m_dir.path() + u"/cache $(touch pwned) 'x\"/java"_s;
        m_classPath = SystemH2JarPath();
        ASSERT_TRUE(QFileInfo::exists(m_classPath)) << qPrintable(m_classPath);
        ASSERT_TRUE(QFileInfo(GetJavaExePath()).isExecutable());
    }
    void TearDown() override
    {
        UseJavaClassArchive(QString());
        SetJavaClassArchiveStarter({});
    }

    // The writer run to its end before the call returns: the test then sees
    // what a later session finds.
    static void WaitForTheWriter()
    {
        SetJavaClassArchiveStarter([](const QStringList &command) {
            QProcess writer;
            writer.start(command.first(), command.mid(1));
            return writer.waitForFinished(180000) && writer.exitStatus() == QProcess::NormalExit;
        });
    }

    QString Archive() const
    {
        return QDir(m_folder).absoluteFilePath(
            JavaClassArchiveName(m_classPath, GetJvmDllPath()));
    }

    // Runs java with the archive required: it fails when the VM cannot map it.
    bool VmStartsWithArchive() const
    {
        QProcess java;
        java.start(GetJavaExePath(),
            { u"-Xshare:on"_s, u"-XX:SharedArchiveFile="_s + Archive(), u"-cp"_s, m_classPath,
                u"-version"_s });
        return java.waitForFinished(180000) && java.exitStatus() == QProcess::NormalExit
            && java.exitCode() == 0;
    }

    static void WriteClassList(const QString &path)
    {
        QFile list(path);
        ASSERT_TRUE(list.open(QIODevice::WriteOnly));
        list.write("java/lang/Object\norg/h2/Driver\norg/h2/engine/Engine\n");
    }

    QTemporaryDir m_dir;
    QString m_folder;
    QString m_classPath;
};

TEST_F(JavaClassArchive, NoOptions_WhenSwitchedOffOrTheRuntimeIsTooOld)
{
    EXPECT_TRUE(JavaClassArchiveOptions(m_classPath, GetJvmDllPath()).isEmpty());
    UseJavaClassArchive(m_folder);
    EXPECT_TRUE(JavaClassArchiveOptions(QString(), GetJvmDllPath()).isEmpty());
    // a runtime folder without the modules file is one before Java 9
    const QString old = m_dir.path() + u"/old/lib/server/libjvm.so"_s;
    QDir().mkpath(QFileInfo(old).absolutePath());
    EXPECT_TRUE(JavaClassArchiveOptions(m_classPath, old).isEmpty());
    EXPECT_FALSE(WriteJavaClassArchive(GetJavaExePath()));
}

TEST_F(JavaClassArchive, FirstSessionListsItsClasses_TheNextMapsTheArchiveWrittenAtTheEnd)
{
    UseJavaClassArchive(m_folder);
    const QList<QByteArray> first = JavaClassArchiveOptions(m_classPath, GetJvmDllPath());
    ASSERT_EQ(first.size(), 2);
    const QByteArray listOption = "-XX:DumpLoadedClassList=";
    ASSERT_TRUE(first[0].startsWith(listOption));
    const QString list = QFile::decodeName(first[0].mid(listOption.size()));
    EXPECT_EQ(QFileInfo(list).absolutePath(), QDir(m_folder).absolutePath());
    EXPECT_TRUE(list.endsWith(u"-%1.lst"_s.arg(::getpid())));
    EXPECT_EQ(first[1], "-Xlog:cds=off");

    // an archive of another runtime or class path goes when this one is written
    const QString stale = QDir(m_folder).absoluteFilePath(u"classes-0000000000000000.jsa"_s);
    QFile(stale).open(QIODevice::WriteOnly);
    WriteClassList(list); // what the VM writes while the session runs
    WaitForTheWriter();
    ASSERT_TRUE(WriteJavaClassArchive(GetJavaExePath()));
    EXPECT_FALSE(QFileInfo::exists(stale));
    // once only per session
    EXPECT_FALSE(WriteJavaClassArchive(GetJavaExePath()));

    // written under a name of its own and renamed, the list removed at the end
    ASSERT_TRUE(QFileInfo::exists(Archive()));
    EXPECT_FALSE(QFileInfo::exists(list));
    EXPECT_TRUE(QDir(m_folder).entryList({ u"*.jsa.*"_s }, QDir::Files).isEmpty());
    EXPECT_TRUE(VmStartsWithArchive());
    EXPECT_FALSE(QFileInfo::exists(m_dir.path() + u"/pwned"_s));
    EXPECT_FALSE(QFileInfo::exists(u"pwned"_s));

    const QList<QByteArray> next = JavaClassArchiveOptions(m_classPath, GetJvmDllPath());
    EXPECT_EQ(next, (QList<QByteArray> { "-Xshare:auto",
                        "-XX:SharedArchiveFile=" + QFile::encodeName(Archive()),
                        "-Xlog:cds=off" }));
    EXPECT_FALSE(WriteJavaClassArchive(GetJavaExePath()));
}

TEST_F(JavaClassArchive, WriterRunsDetachedByDefault_TheArchiveAppearsWhenItEnds)
{
    UseJavaClassArchive(m_folder);
    const QList<QByteArray> options = JavaClassArchiveOptions(m_classPath, GetJvmDllPath());
    ASSERT_FALSE(options.isEmpty());
    const QString list
        = QFile::decodeName(options[0].mid(qsizetype(qstrlen("-XX:DumpLoadedClassList="))));
    WriteClassList(list);
    // the folder's changes are the events to wait on; the bound only keeps a
    // broken writer from hanging the run
    QFileSystemWatcher watcher({ m_folder });
    QEventLoop loop;
    const auto written = [&] { return QFileInfo::exists(Archive()) && !QFileInfo::exists(list); };
    QObject::connect(&watcher, &QFileSystemWatcher::directoryChanged, &loop, [&] {
        if (written())
            loop.quit();
    });
    QTimer::singleShot(180000, &loop, &QEventLoop::quit);
    ASSERT_TRUE(WriteJavaClassArchive(GetJavaExePath()));
    if (!written())
        loop.exec();
    ASSERT_TRUE(written());
    EXPECT_TRUE(VmStartsWithArchive());
}

TEST_F(JavaClassArchive, NoSecondWriter_WhileAnotherProcessWritesTheArchive)
{
    UseJavaClassArchive(m_folder);
    const QList<QByteArray> options = JavaClassArchiveOptions(m_classPath, GetJvmDllPath());
    ASSERT_FALSE(options.isEmpty());
    const QString list
        = QFile::decodeName(options[0].mid(qsizetype(qstrlen("-XX:DumpLoadedClassList="))));
    WriteClassList(list);
    QFile(Archive() + u".4711"_s).open(QIODevice::WriteOnly);
    EXPECT_FALSE(WriteJavaClassArchive(GetJavaExePath()));
    EXPECT_FALSE(QFileInfo::exists(list));
    EXPECT_FALSE(QFileInfo::exists(Archive()));
}

TEST_F(JavaClassArchive, KeyFollowsTheJarsAndTheRuntime)
{
    const QString jar = m_dir.path() + u"/a.jar"_s;
    QFile file(jar);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("1");
    file.close();
    const QString name = JavaClassArchiveName(jar, GetJvmDllPath());
    EXPECT_TRUE(name.startsWith(u"classes-"_s) && name.endsWith(u".jsa"_s)) << qPrintable(name);
    EXPECT_EQ(JavaClassArchiveName(jar, GetJvmDllPath()), name);
    EXPECT_NE(JavaClassArchiveName(jar + u":"_s + m_classPath, GetJvmDllPath()), name);
    EXPECT_NE(JavaClassArchiveName(jar, m_dir.path() + u"/libjvm.so"_s), name);
    ASSERT_TRUE(file.open(QIODevice::Append));
    file.write("2"); // a jar of another size: a new version
    file.close();
    EXPECT_NE(JavaClassArchiveName(jar, GetJvmDllPath()), name);
}

} // namespace
