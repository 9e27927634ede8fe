#include "platform/zub_instance_lock.h"

#include "platform/platform_logging.h"
#include "platform/zub_local_channel.h"

#include <QFileInfo>

#include <signal.h>

#include <cerrno>

using namespace Qt::StringLiterals;

TInstanceLock::TInstanceLock(const QString &name)
    : m_path(InstanceObjectPath(name, u".lock"_s))
    , m_file(m_path)
{
    // Only a holder that has ended frees the lock, however long it was held.
    m_file.setStaleLockTime(0);
}

TInstanceLock::~TInstanceLock() = default;

bool TInstanceLock::TryLock()
{
    if (m_file.isLocked())
        return true;
    return m_file.tryLock(0);
}

void TInstanceLock::Unlock()
{
    if (m_file.isLocked())
        m_file.unlock();
}

bool TInstanceLock::IsHeld(const QString &name)
{
    const QString path = InstanceObjectPath(name, u".lock"_s);
    if (!QFileInfo::exists(path))
        return false;
    // Read the holder from the file instead of taking the lock for a moment,
    // so that a first instance starting at the same time is never disturbed.
    QLockFile file(path);
    qint64 pid = 0;
    QString host;
    QString application;
    if (!file.getLockInfo(&pid, &host, &application) || pid <= 0)
        return false;
    const bool alive = ::kill(pid_t(pid), 0) == 0 || errno == EPERM;
    qCDebug(lcPlatform) << "instance lock" << name << "held by" << pid
                        << (alive ? "(alive)" : "(gone)");
    return alive;
}
