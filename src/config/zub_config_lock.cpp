#include "config/zub_config_lock.h"

#include "config/config_logging.h"
#include "foundation/core/zub_exception.h"

#include <QDir>
#include <QFile>

#include <mutex>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace
{

struct LockState {
    std::recursive_mutex mutex;
    QString path;
    int fd = -1;
    int depth = 0;

    ~LockState()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

LockState &State()
{
    static LockState state;
    return state;
}

// The lock lives in the user's private runtime folder, so that no other
// account can hold it and stall our reads and writes; the shared temporary
// folder serves only where there is no runtime folder.
QString DefaultLockFilePath()
{
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    const QString folder = runtime.isEmpty() ? QDir::tempPath() : QFile::decodeName(runtime);
    return folder + u"/zub-config-56DBBD4B-709A-4650-A606-389E09055605.lock"_s;
}

QKException LockError(const QString &path, int error)
{
    return QKException(u"Die Sperre der Konfigurationsdateien (%1) ist nicht verfügbar: %2"_s.arg(
        path, QString::fromLocal8Bit(std::strerror(error))));
}

} // namespace

QString TZubConfigLock::LockFilePath()
{
    LockState &state = State();
    std::lock_guard guard(state.mutex);
    return state.path.isEmpty() ? DefaultLockFilePath() : state.path;
}

void TZubConfigLock::SetLockFilePath(const QString &path)
{
    LockState &state = State();
    std::lock_guard guard(state.mutex);
    if (state.depth > 0)
        throw QKException(u"Die Sperre der Konfigurationsdateien ist belegt"_s);
    if (state.fd >= 0) {
        ::close(state.fd);
        state.fd = -1;
    }
    state.path = path;
}

void TZubConfigLock::Acquire()
{
    LockState &state = State();
    state.mutex.lock();
    if (state.depth > 0) {
        ++state.depth;
        return;
    }
    const QString path = state.path.isEmpty() ? DefaultLockFilePath() : state.path;
    if (state.fd < 0) {
        // Read access is enough for flock, so processes of every user can take
        // part in the lock of a file that one user created.
        const QByteArray name = QFile::encodeName(path);
        const int fd = ::open(name.constData(), O_RDONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
        if (fd < 0) {
            const int error = errno;
            state.mutex.unlock();
            throw LockError(path, error);
        }
        struct stat info {
        };
        if (::fstat(fd, &info) == 0 && info.st_uid == ::geteuid())
            ::fchmod(fd, 0644);
        state.fd = fd;
    }
    int rc;
    do {
        rc = ::flock(state.fd, LOCK_EX);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        const int error = errno;
        state.mutex.unlock();
        throw LockError(path, error);
    }
    state.depth = 1;
}

void TZubConfigLock::Release()
{
    LockState &state = State();
    if (state.depth <= 0)
        return;
    if (--state.depth == 0)
        ::flock(state.fd, LOCK_UN);
    state.mutex.unlock();
}

bool TZubConfigLock::IsHeld()
{
    LockState &state = State();
    if (!state.mutex.try_lock())
        return false;
    const bool held = state.depth > 0;
    state.mutex.unlock();
    return held;
}
