#pragma once

// Shared pieces of the full-text tests: the built jar, index folders, and
// the process checks.

#include "search/zub_lucene_base.h"

#include "support/zub_test_files.h"
#include "support/zub_test_support.h"

#include <QDir>
#include <QFile>
#include <QString>

#include <cerrno>
#include <csignal>

#include <poll.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace fulltexttest
{

inline QString BuiltJar()
{
    return QString::fromLocal8Bit(ZUB_FULLTEXT_JAR);
}

// The engines use the jar built with this tree.
inline void UseBuiltJar()
{
    SetFullTextJarPath(BuiltJar());
}

// A process that has ended (and been collected, or is a zombie).
inline bool ProcessGone(qint64 pid)
{
    if (::kill(pid_t(pid), 0) != 0 && errno == ESRCH)
        return true;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray text = stat.readAll();
    const qsizetype close = text.lastIndexOf(')');
    return close >= 0 && text.mid(close + 2, 1) == "Z";
}

// Waits until the process has ended, on the kernel's notice of its end (a
// process descriptor that becomes readable), at most the bound; true when it
// has ended.
inline bool WaitForProcessEnd(qint64 pid, int boundMs)
{
    const int descriptor = int(::syscall(SYS_pidfd_open, pid_t(pid), 0));
    if (descriptor < 0)
        return ProcessGone(pid); // collected already
    pollfd entry { descriptor, POLLIN, 0 };
    const int ready = ::poll(&entry, 1, boundMs);
    ::close(descriptor);
    return ready > 0 || ProcessGone(pid);
}

inline QStringList IndexFiles(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

} // namespace fulltexttest
