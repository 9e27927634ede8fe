#pragma once

// Helpers of the Java tests: a made-up Java installation folder, the fail
// log's text, and the one VM of a test program.

#include "database/java/zub_java_bridge.h"
#include "database/java/zub_java_runtime.h"
#include "support/zub_test_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace javatest
{

// A Java installation below the folder: bin/java and lib/server/libjvm.so,
// the library a copy of the given file (an empty file when none is given).
inline QString MakeJavaHome(const QString &folder, const QString &library = QString())
{
    QDir().mkpath(folder + QStringLiteral("/bin"));
    QDir().mkpath(folder + QStringLiteral("/lib/server"));
    QFile java(folder + QStringLiteral("/bin/java"));
    EXPECT_TRUE(java.open(QIODevice::WriteOnly));
    const QString target = folder + QStringLiteral("/lib/server/libjvm.so");
    QFile::remove(target);
    if (library.isEmpty()) {
        QFile empty(target);
        EXPECT_TRUE(empty.open(QIODevice::WriteOnly));
    } else {
        EXPECT_TRUE(QFile::copy(library, target));
    }
    return folder;
}

// The whole fail log as text (UTF-16LE after its mark).
inline QByteArray FailLogBytes()
{
    QFile file(JniFailLogFileName());
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

inline QString FailLogText()
{
    const QByteArray bytes = FailLogBytes();
    if (bytes.size() < 2)
        return QString();
    return QString::fromUtf16(
        reinterpret_cast<const char16_t *>(bytes.constData() + 2), (bytes.size() - 2) / 2);
}

// The VM of this test program, created once from the installed JDK with the
// system's H2 jar on the class path.
inline void EnsureTestJavaVM()
{
    if (GetJavaVM())
        return;
    InitJavaRuntimePaths();
    RegisterJavaJar(SystemH2JarPath());
    CreateJavaVM();
}

} // namespace javatest
