/*
 * Holds an exclusive flock on a lock file, with or without a time limit. Lock opens the file on
 * first use and keeps the descriptor, so Unlock and a later Lock need no new open; Close, SetPath
 * and the destructor give up both. A failed Lock leaves the file open but m_locked false, so it
 * can simply be called again.
 */
#include "platform/zub_file_lock.h"

#include "platform/platform_logging.h"
#include "platform/zub_errno.h"

#include <QFile>
#include <QThread>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

// How often a lock with a deadline looks again whether the holder is gone.
constexpr unsigned long kPollMs = 2;

} // namespace

int TryLockDescriptor(int fd, bool shared)
{
    for (;;) {
        errno = 0;
        if (::flock(fd, (shared ? LOCK_SH : LOCK_EX) | LOCK_NB) == 0)
            return 0;
        // A signal that interrupts the call is no answer about the lock, so the try is repeated.
        if (errno != EINTR)
            return ErrnoOr(EIO);
    }
}

TFileLock::TFileLock(const QString &path, int mode)
    : m_path(path)
    , m_mode(mode)
{
}

TFileLock::~TFileLock()
{
    Close();
}

void TFileLock::SetPath(const QString &path, int mode)
{
    Close();
    m_path = path;
    m_mode = mode;
}

int TFileLock::Open()
{
    if (m_fd >= 0)
        return 0;
    errno = 0;
    const int fd = ::open(QFile::encodeName(m_path).constData(),
        O_RDONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, mode_t(m_mode));
    if (fd < 0)
        return ErrnoOr(EACCES);
    // The creator's umask must not narrow who may take part.
    struct stat info {
    };
    // With mode 0666 and a umask of 022, open creates the file as 0644, and this restores 0666.
    // Only the file's owner is meant to set the bits, hence the user check.
    if (::fstat(fd, &info) == 0 && info.st_uid == ::geteuid())
        ::fchmod(fd, mode_t(m_mode));
    m_fd = fd;
    return 0;
}

int TFileLock::Lock(QDeadlineTimer deadline)
{
    if (m_locked)
        return 0;
    if (const int rc = Open())
        return rc;
    if (deadline.isForever()) {
        for (;;) {
            errno = 0;
            if (::flock(m_fd, LOCK_EX) == 0)
                break;
            if (errno != EINTR)
                return ErrnoOr(EIO);
        }
        m_locked = true;
        return 0;
    }
    for (;;) {
        const int rc = TryLockDescriptor(m_fd, false);
        if (rc == 0) {
            m_locked = true;
            return 0;
        }
        if (rc != EWOULDBLOCK)
            return rc;
        // The deadline is checked after a try, so even one that has already passed gets the lock
        // if it is free.
        if (deadline.hasExpired()) {
            qCWarning(lcPlatform) << "lock not granted in time:" << m_path;
            return ETIMEDOUT;
        }
        QThread::msleep(kPollMs);
    }
}

void TFileLock::Unlock()
{
    if (m_locked)
        ::flock(m_fd, LOCK_UN);
    m_locked = false;
}

void TFileLock::Close()
{
    Unlock();
    if (m_fd >= 0)
        ::close(m_fd);
    // Resetting the descriptor makes a second Close harmless and lets the next Lock open the file
    // again.
    m_fd = -1;
}
