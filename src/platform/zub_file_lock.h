#pragma once

// The one advisory file lock of the program: flock on a lock file, so the
// kernel releases it when the holder dies. The file is created when missing
// (read access is enough to take part, so processes of other users can share
// the lock of a file that one user created); a symbolic link is never
// followed. The lock is not recursive: a second TFileLock on the same file
// waits for the first, also inside one process.

#include <QDeadlineTimer>
#include <QString>

// One try at the advisory lock of an open file, shared or alone: 0, EWOULDBLOCK
// while another holder keeps it, or the errno value of what failed (ENOLCK,
// EOPNOTSUPP, EINVAL: the file system cannot lock this file).
int TryLockDescriptor(int fd, bool shared);

class TFileLock
{
public:
    // The lock file and the permission bits it gets when this user owns it.
    explicit TFileLock(const QString &path = QString(), int mode = 0644);
    ~TFileLock();
    TFileLock(const TFileLock &) = delete;
    TFileLock &operator=(const TFileLock &) = delete;

    QString Path() const { return m_path; }
    // Another lock file; the old one is released and closed first.
    void SetPath(const QString &path, int mode = 0644);

    // Takes the exclusive lock: waits while another holder has it, without a
    // deadline as long as that takes, with one until it passes (ETIMEDOUT).
    // 0, or the errno value of what failed.
    int Lock(QDeadlineTimer deadline = QDeadlineTimer(QDeadlineTimer::Forever));
    // Releases the lock and keeps the file open for the next Lock.
    void Unlock();
    bool IsLocked() const { return m_locked; }
    // Releases the lock and closes the file.
    void Close();

private:
    int Open();

    QString m_path;
    int m_mode = 0644;
    int m_fd = -1;
    bool m_locked = false;
};
