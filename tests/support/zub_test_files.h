#pragma once

// File helpers of the tests: reading and writing whole files in the scratch
// folder, fresh folders, waiting for what another process does in a folder,
// running a tool of the system.

#include "support/zub_test_support.h"

#include <QByteArray>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QUuid>

#include <functional>

namespace zubtest
{

// A path below the scratch folder.
inline QString ScratchPath(const QString &name)
{
    return ScratchDir() + QLatin1Char('/') + name;
}

// A fresh folder below the scratch folder.
inline QString NewFolder()
{
    const QString path = ScratchPath(QUuid::createUuid().toString(QUuid::Id128));
    QDir().mkpath(path);
    return path;
}

// The named folder below the scratch folder, empty.
inline QString FreshFolder(const QString &name)
{
    const QString path = ScratchPath(name);
    QDir(path).removeRecursively();
    EXPECT_TRUE(QDir().mkpath(path)) << path.toStdString();
    return path;
}

// The whole file; empty when it cannot be read.
inline QByteArray ReadBytes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

// Waits until the condition holds, woken by what happens in the folder (a
// file made, renamed into it or removed), not by a clock: on a slow machine
// the wait is longer, never wrong. A writer in another process makes its
// file whole before it names it (written under another name, then renamed),
// since writing into a file does not wake the folder. The fuse only ends a
// wait for something that never comes; false when it did.
inline bool WaitForFolder(
    const QString &folder, const std::function<bool()> &ready, int fuseMs = 600000)
{
    if (ready())
        return true;
    QFileSystemWatcher watcher({ folder });
    QEventLoop loop;
    QObject::connect(&watcher, &QFileSystemWatcher::directoryChanged, &loop, [&] {
        if (ready())
            loop.quit();
    });
    QTimer fuse;
    fuse.setSingleShot(true);
    QObject::connect(&fuse, &QTimer::timeout, &loop, &QEventLoop::quit);
    fuse.start(fuseMs);
    // what happened between the first look and the watch
    if (ready())
        return true;
    loop.exec();
    return ready();
}

// Replaces the file by the bytes; its folder is created when missing.
inline void WriteBytes(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size()) << path.toStdString();
}

// Copies a file for a test to work on: its bytes and its permissions, as
// QFile::copy does, but without making the disk sync the copy (QFile::copy
// waits for that on every file, which a copy for one test never needs).
// The target must not exist yet. False when the file could not be read or
// the copy not written.
inline bool CopyScratchFile(const QString &source, const QString &target)
{
    QFile from(source);
    if (!from.open(QIODevice::ReadOnly))
        return false;
    QFile to(target);
    if (to.exists() || !to.open(QIODevice::WriteOnly))
        return false;
    constexpr qint64 chunk = 1 << 20;
    while (!from.atEnd()) {
        const QByteArray bytes = from.read(chunk);
        if (bytes.isEmpty() && from.error() != QFileDevice::NoError)
            return false;
        if (to.write(bytes) != bytes.size())
            return false;
    }
    to.close();
    return to.error() == QFileDevice::NoError && to.setPermissions(from.permissions());
}

// Runs a program of the system to its end; its exit code, -1 when it did not
// start, crashed or ran for more than a minute. Output gets its standard output.
inline int RunTool(const QString &program, const QStringList &arguments,
    const QString &workingFolder = QString(), QByteArray *output = nullptr)
{
    QProcess process;
    if (!workingFolder.isEmpty())
        process.setWorkingDirectory(workingFolder);
    process.start(program, arguments);
    if (!process.waitForFinished(60000))
        return -1;
    if (output)
        *output = process.readAllStandardOutput();
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

} // namespace zubtest
