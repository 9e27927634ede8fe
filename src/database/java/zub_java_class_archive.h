#pragma once

// The class archive of the program's Java classes. Most of the first
// catalogue opening in a process is spent loading, parsing and checking the
// H2 engine's classes; the VM can map them from an archive file instead. The
// program keeps one archive per Java runtime and class path in a cache
// folder:
// - a session that finds the archive starts its VM with it;
// - a session that does not has its VM write the list of the classes it
//   loads, and when the program ends a java child process turns the list into
//   the archive, in the background (a few seconds); the next start uses it.
// The VM checks the archive against its own build and the class path and
// ignores it when they differ: a wrong or stale archive only costs the time
// it would have saved. Archives of other runtimes and class paths are
// removed when a new one is written.
//
// Only the viewer's own start switches it on (tests and tools do not).

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// Switches the archive on, kept in the folder (made when needed); an empty
// folder switches it off. Call before the VM is created.
void UseJavaClassArchive(const QString &folder);

// The VM options for a class path ("a.jar:b.jar") and the VM library: the
// archive's when it exists, else the class list's for this process; none
// when switched off or the folder cannot be made. Remembers whether this
// session writes a list.
QList<QByteArray> JavaClassArchiveOptions(const QString &classPath, const QString &jvmLibrary);

// The archive's and the list's file names for a class path and VM library:
// "classes-<key>.jsa", "classes-<key>-<pid>.lst", the key naming the runtime
// (its path, size and time) and the class path with its jars' sizes and
// times.
QString JavaClassArchiveName(const QString &classPath, const QString &jvmLibrary);

// When this session wrote a class list and no archive exists or is being
// written: starts the java program (javaExe) that writes the archive from the
// list and removes the list; true when it was started.
bool WriteJavaClassArchive(const QString &javaExe);

// What starts the archive's writer (the command below): by default a
// detached process with none of the program's channels; a test may put in
// one that waits for it. An empty function puts the default back.
void SetJavaClassArchiveStarter(std::function<bool(const QStringList &command)> starter);

// The command that turns a class list into an archive with javaExe: the
// program and its arguments. The archive is written under a name of its
// own and renamed when complete, so a reader never sees half an archive.
QStringList JavaClassArchiveCommand(const QString &javaExe, const QString &classList,
    const QString &classPath, const QString &archive);
