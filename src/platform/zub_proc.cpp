#include "platform/zub_proc.h"

#include "platform/zub_system_info.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProcess>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <mutex>
#include <sys/prctl.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace
{

QByteArray ReadProcFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

QString ExecutableOf(const QString &procDir)
{
    QString target = QFile::symLinkTarget(procDir + u"/exe"_s);
    const QString deleted = u" (deleted)"_s;
    if (target.endsWith(deleted))
        target.chop(deleted.size());
    if (!target.isEmpty())
        return target;
    // Without the right to follow the link: the first word of the command line.
    const QByteArray cmdline = ReadProcFile(procDir + u"/cmdline"_s);
    const qsizetype end = cmdline.indexOf('\0');
    return QFile::decodeName(end >= 0 ? cmdline.left(end) : cmdline);
}

} // namespace

QList<TProcessEntry> ListProcesses()
{
    QList<TProcessEntry> processes;
    const QStringList entries = QDir(u"/proc"_s).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        bool ok = false;
        const qint64 pid = entry.toLongLong(&ok);
        if (!ok)
            continue;
        const QString procDir = u"/proc/"_s + entry;
        TProcessEntry process;
        process.pid = pid;
        process.exePath = ExecutableOf(procDir);
        process.exeName = QFileInfo(process.exePath).fileName();
        if (process.exeName.isEmpty())
            process.exeName = QString::fromUtf8(ReadProcFile(procDir + u"/comm"_s).trimmed());
        if (QFileInfo::exists(procDir)) // it may have ended meanwhile
            processes.append(process);
    }
    return processes;
}

bool TerminateProcessById(qint64 pid)
{
    if (pid <= 0) {
        SetLastSystemError(EINVAL);
        return false;
    }
    if (::kill(pid_t(pid), SIGKILL) != 0) {
        SetLastSystemError(errno);
        return false;
    }
    return true;
}

QList<TModuleEntry> ListProcessModules()
{
    QList<TModuleEntry> modules;
    QHash<QString, qsizetype> index;
    const QList<QByteArray> lines = ReadProcFile(u"/proc/self/maps"_s).split('\n');
    for (const QByteArray &line : lines) {
        // address perms offset dev inode path
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() < 6 || !fields.at(5).startsWith('/'))
            continue;
        const QList<QByteArray> range = fields.at(0).split('-');
        if (range.size() != 2)
            continue;
        const quint64 start = range.at(0).toULongLong(nullptr, 16);
        const quint64 end = range.at(1).toULongLong(nullptr, 16);
        // A path may contain blanks: it is the rest of the line.
        const QString path = QFile::decodeName(line.mid(line.indexOf('/')).trimmed());
        const auto it = index.constFind(path);
        if (it == index.cend()) {
            index.insert(path, modules.size());
            modules.append(TModuleEntry { path, start, end - start });
        } else {
            TModuleEntry &module = modules[*it];
            const quint64 moduleEnd = std::max(module.base + module.size, end);
            module.base = std::min(module.base, start);
            module.size = moduleEnd - module.base;
        }
    }
    std::sort(modules.begin(), modules.end(),
        [](const TModuleEntry &a, const TModuleEntry &b) { return a.base < b.base; });
    return modules;
}

namespace
{

// QProcess starts the child with vfork semantics on a small stack, and the
// child resets SIGPIPE through signal(). In a program that links the JDK's
// signal-chaining library, that library's signal() looks up the system's
// function and prints a deprecation warning on its first call, which
// overruns the child's stack and corrupts the parent. Its first call is made
// here, in the parent, once.
void PrepareSignalChainingForChildren()
{
    static std::once_flag once;
    std::call_once(once, [] {
        const auto previous = ::signal(SIGPIPE, SIG_IGN);
        if (previous != SIG_ERR)
            ::signal(SIGPIPE, previous);
    });
}

} // namespace

void EndChildWithStartingThread(QProcess &process)
{
    PrepareSignalChainingForChildren();
    const pid_t parent = ::getpid();
    process.setChildProcessModifier([parent] {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        // the parent may have ended before the signal was asked for
        if (::getppid() != parent)
            ::_exit(1);
    });
}
