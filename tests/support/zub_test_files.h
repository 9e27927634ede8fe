#pragma once

// File helpers of the tests: reading and writing whole files in the scratch
// folder, fresh folders, running a tool of the system.

#include "support/zub_test_support.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QUuid>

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

// Replaces the file by the bytes; its folder is created when missing.
inline void WriteBytes(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size()) << path.toStdString();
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
