/*
 * Guards the configuration files with two locks taken in a fixed order: a recursive mutex for the
 * threads of this process, then a file lock against other processes. Both sit with a hold count in
 * one static state. The first Acquire locks the file, further ones on the same thread only count,
 * and the Release that brings the count to zero unlocks the file before the mutex.
 */
#include "config/zub_config_lock.h"

#include "config/config_logging.h"
#include "foundation/core/zub_exception.h"
#include "platform/zub_file_lock.h"

#include <QDir>
#include <QFile>

#include <mutex>

#include <cstring>

using namespace Qt::StringLiterals;

namespace
{

struct LockState {
    std::recursive_mutex mutex;
    QString path;
    TFileLock file;
    int depth = 0;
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
    // The recursive mutex lets the holding thread in here, so the count must stop it from closing
    // its own locked file.
    if (state.depth > 0)
        throw QKException(u"Die Sperre der Konfigurationsdateien ist belegt"_s);
    state.file.Close();
    state.path = path;
}

void TZubConfigLock::Acquire()
{
    LockState &state = State();
    // Stays locked on return; each Release undoes one such lock.
    state.mutex.lock();
    if (state.depth > 0) {
        ++state.depth;
        return;
    }
    const QString path = state.path.isEmpty() ? DefaultLockFilePath() : state.path;
    if (state.file.Path() != path)
        state.file.SetPath(path, 0644);
    // Non-zero is an error number. The mutex must be given back before the throw, or other threads
    // would wait forever.
    if (const int error = state.file.Lock()) {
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
        state.file.Unlock();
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
