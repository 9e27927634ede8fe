#include "platform/zub_system_info.h"

#include "platform/platform_logging.h"

#include <QDir>
#include <QFile>
#include <QSysInfo>
#include <QMap>
#include <QSet>

#include <cerrno>
#include <cstring>
#include <pwd.h>
#include <sched.h>
#include <unistd.h>

#include <vector>

using namespace Qt::StringLiterals;

namespace
{

thread_local int t_lastError = 0;

// The "name : value" fields of one processor block of /proc/cpuinfo.
using CpuBlock = QMap<QByteArray, QByteArray>;

QList<CpuBlock> ParseCpuInfo(const QByteArray &cpuinfo)
{
    QList<CpuBlock> blocks;
    CpuBlock current;
    const QList<QByteArray> lines = cpuinfo.split('\n');
    for (const QByteArray &line : lines) {
        const qsizetype colon = line.indexOf(':');
        if (line.trimmed().isEmpty()) {
            if (!current.isEmpty())
                blocks.append(current);
            current.clear();
        } else if (colon > 0) {
            current.insert(line.left(colon).trimmed(), line.mid(colon + 1).trimmed());
        }
    }
    if (!current.isEmpty())
        blocks.append(current);
    return blocks;
}

} // namespace

int GetLastSystemError()
{
    return t_lastError;
}

void SetLastSystemError(int code)
{
    t_lastError = code;
}

QString SystemErrorText(int code)
{
    const char *text = ::strerrordesc_np(code);
    return text ? QString::fromUtf8(text) : QString();
}

int CountProcessorPackages(const QByteArray &cpuinfo)
{
    QSet<QByteArray> packages;
    const QList<CpuBlock> blocks = ParseCpuInfo(cpuinfo);
    for (const CpuBlock &block : blocks) {
        const auto id = block.constFind("physical id");
        if (id == block.cend() || packages.contains(*id))
            continue;
        packages.insert(*id);
        qCDebug(lcPlatform).noquote() << u"Processor Id : %1"_s.arg(QString::fromLatin1(*id));
        qCDebug(lcPlatform).noquote()
            << u"Max Clock Speed : %1"_s.arg(block.value("cpu MHz").toDouble(), 0, 'f', 0);
        qCDebug(lcPlatform).noquote()
            << u"NumberOfCores : %1"_s.arg(block.value("cpu cores").toInt());
        qCDebug(lcPlatform).noquote()
            << u"NumberOfLogicalProcessors : %1"_s.arg(block.value("siblings").toInt());
    }
    return int(packages.size());
}

int ProcessorPackageCount()
{
    QFile file(u"/proc/cpuinfo"_s);
    if (!file.open(QIODevice::ReadOnly))
        return 1;
    const int count = CountProcessorPackages(file.readAll());
    return count > 0 ? count : 1;
}

bool IsSystemAccount()
{
    return ::geteuid() == 0;
}

bool LookupAccountId(const QString &systemName, const QString &accountName, quint32 *uid)
{
    if (!systemName.isEmpty() && systemName != u"."_s
        && systemName.compare(u"localhost"_s, Qt::CaseInsensitive) != 0
        && systemName.compare(QSysInfo::machineHostName(), Qt::CaseInsensitive) != 0) {
        SetLastSystemError(EHOSTUNREACH);
        return false;
    }
    const QByteArray name = accountName.toUtf8();
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? size_t(size) : 16384);
    struct passwd entry {
    };
    struct passwd *found = nullptr;
    int rc = 0;
    while ((rc = ::getpwnam_r(name.constData(), &entry, buffer.data(), buffer.size(), &found))
        == ERANGE)
        buffer.resize(buffer.size() * 2);
    if (rc != 0 || !found) {
        // The kinds of "no such account" that the lookup reports.
        const bool unknown = rc == 0 || rc == ENOENT || rc == ESRCH || rc == EBADF || rc == EPERM;
        SetLastSystemError(unknown ? ENOENT : rc);
        return false;
    }
    *uid = found->pw_uid;
    return true;
}

QString AccountIdText(quint32 uid)
{
    return u"S-1-22-1-%1"_s.arg(uid);
}

QList<int> GetProcessAffinity()
{
    QList<int> processors;
    cpu_set_t set;
    CPU_ZERO(&set);
    if (::sched_getaffinity(0, sizeof(set), &set) != 0) {
        SetLastSystemError(errno);
        return processors;
    }
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
        if (CPU_ISSET(cpu, &set))
            processors.append(cpu);
    }
    return processors;
}

bool SetProcessAffinity(const QList<int> &processors)
{
    cpu_set_t set;
    CPU_ZERO(&set);
    for (int cpu : processors) {
        if (cpu >= 0 && cpu < CPU_SETSIZE)
            CPU_SET(cpu, &set);
    }
    if (::sched_setaffinity(0, sizeof(set), &set) != 0) {
        SetLastSystemError(errno);
        return false;
    }
    // The other threads of the process follow, as the process's mask would.
    const QStringList tasks
        = QDir(u"/proc/self/task"_s).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &task : tasks) {
        bool ok = false;
        const pid_t tid = task.toInt(&ok);
        if (ok && tid != ::gettid())
            ::sched_setaffinity(tid, sizeof(set), &set);
    }
    return true;
}
