#pragma once

// The configuration lock: one lock for all configuration files of all
// processes of the user, held around every read and every write of such a
// file. It is an advisory lock (flock) on a lock file in the user's runtime
// folder ($XDG_RUNTIME_DIR, else the temporary folder), so the kernel
// releases it when a holder dies and no other user can hold it. Inside one process it
// may be taken again while held (the holds are counted).

#include <QString>

class TZubConfigLock
{
public:
    // The lock file; settable before the first use (or while not held).
    static QString LockFilePath();
    static void SetLockFilePath(const QString &path);

    // Waits for the lock. Raises QKException when the lock file cannot be used.
    static void Acquire();
    static void Release();

    // Whether this process holds the lock.
    static bool IsHeld();

    TZubConfigLock() = delete;
};

class TZubConfigLockGuard
{
public:
    TZubConfigLockGuard() { TZubConfigLock::Acquire(); }
    ~TZubConfigLockGuard() { TZubConfigLock::Release(); }
    TZubConfigLockGuard(const TZubConfigLockGuard &) = delete;
    TZubConfigLockGuard &operator=(const TZubConfigLockGuard &) = delete;
};
