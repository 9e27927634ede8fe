#pragma once

// The lock that marks a running instance of the program under a name (what a
// named mutex is on other systems): a lock file in the private instance folder.
// The lock is held while the object holds it; a lock left behind by a process
// that ended is taken over.

#include <QLockFile>
#include <QString>

class TInstanceLock
{
public:
    explicit TInstanceLock(const QString &name);
    ~TInstanceLock();
    TInstanceLock(const TInstanceLock &) = delete;
    TInstanceLock &operator=(const TInstanceLock &) = delete;

    // Takes the lock without waiting; false when a live process holds it.
    bool TryLock();
    bool IsLocked() const { return m_file.isLocked(); }
    void Unlock();
    QString FilePath() const { return m_path; }

    // Whether a live process (this one included) holds the lock of that name.
    static bool IsHeld(const QString &name);

private:
    QString m_path;
    QLockFile m_file;
};
