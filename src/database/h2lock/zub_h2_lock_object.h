#pragma once

// TH2LockObject: serializes the processes that share one embedded H2
// database folder (several programs on one computer, or several computers on
// a shared folder) through small lock files beside the database.
//
// Any number of readers may hold a database together, a writer holds it
// alone. Every hold is an advisory lock (flock) on a file of the folder:
//   N.h2lck                   shared by readers, exclusive for the writer
//   N.waitforwrite.h2lck      exclusive while a writer waits or writes; no
//                             new reader starts meanwhile
//   N.<id>.read.h2lck         who reads (for the waiting message)
//   N.<id>.write.h2lck        who writes
// The kernel drops a lock when its process ends, so a process that was
// killed leaves at most a file whose lock is free, and a free lock blocks
// nobody. Such markers are deleted when a database is opened
// (RemoveStaleMarkers), so that they do not pile up. Files another process may hold are never
// deleted; a state is only ever probed with a non-blocking lock attempt.
//
// For the local user database a writer that has waited long may go on with
// a temporary copy (folder N.<n>.tmp); the file N.tempdbs names the current
// copy ("Database"/ActTemp) and every copy made ("Database"/TempList,
// joined by "|"). Cleanup copies the current copy back and deletes the
// copies nobody holds.
//
// A wait that lasts shows the wait notice (ui/zub_wait_prompt.h) with the
// users who hold the database. When the user stops waiting, when nobody
// answers, or when no notice can be shown and the answer time has passed,
// the lock call raises EH2LockWaitAborted: the caller rolls its work back.

#include "foundation/core/zub_exception.h"
#include "ui/zub_wait_prompt.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QFile;

// A wait for a database lock has been given up.
class EH2LockWaitAborted : public QKException
{
public:
    using QKException::QKException;
};

// Time as the lock object sees it; tests put a clock of their own in, whose
// Sleep only moves its time on.
class IH2LockClock
{
public:
    virtual ~IH2LockClock() = default;
    // Milliseconds since some fixed start.
    virtual qint64 NowMs() = 0;
    virtual void Sleep(int ms) = 0;
};

// The program's clock (ClockMs, the steady clock unless a test set another)
// with real sleeps.
IH2LockClock *SystemH2LockClock();

struct TH2LockTiming {
    int PollMs = 300; // pause between two tries of a wait
    int AskAfterMs = 20000; // wait before the notice shows who holds the database
    int AnswerTimeoutMs = 120000; // the notice's time-out
    int TempCopyAfterMs = 5000; // a writer of the local database waits this long before copying
    int MissingCopyGraceMs = 2000; // a named copy that is missing gets this long to appear
    int RetryMs = 100; // pause between tries of a file operation
    int CreateRetryMs = 200; // pause between tries to create the lock file
    int EngineCloseTests = 51; // tests for the engine's lock file after an exclusive close
};

// The process id in the marker names: the GUID, " (", the user name without
// domain with every "." replaced by "_", and ")", made a valid file name.
QString MakeH2ProcessId(const QString &guid, const QString &userName);
// This process's id, made once (with CreateGuidId and GetCurrentUserName).
QString H2ProcessId();
// Sets this process's id (at start-up, before any lock is taken).
void SetH2ProcessId(const QString &id);

class TH2LockObject
{
public:
    TH2LockObject();
    // Gives every held file up. The lock files stay in the folder: another
    // process may be about to lock them.
    ~TH2LockObject();
    TH2LockObject(const TH2LockObject &) = delete;
    TH2LockObject &operator=(const TH2LockObject &) = delete;

    void SetDatabase(const QString &folder, const QString &name);
    const QString &Dir() const { return m_dir; }
    const QString &DbName() const { return m_dbName; }
    QString CurrentDir() const { return m_tempDir.isEmpty() ? m_dir : m_tempDir; }

    bool AllowTempCopy() const { return m_allowTempCopy; }
    void SetAllowTempCopy(bool allow) { m_allowTempCopy = allow; }

    // Waits until the database may be read and holds a read lock on
    // CurrentDir. With readOnly (a medium that cannot be written) no file is
    // made: the lock file is only taken when it is there.
    void LockForRead(bool readOnly);
    // Waits until the database may be written and holds the wait file and
    // the write lock. Raises QKException at once for a read-only database.
    void LockForWrite(bool readOnly);
    // Gives every held file up. Without shortWait, after a write the H2
    // engine's lock file must have gone (raises otherwise; the files are
    // given up in every case).
    void Unlock(bool shortWait);
    // True while some process (this one included) holds the wait file.
    bool IsWriterWaiting();
    // Follows "ActTemp"; true when the current copy differs from CurrentDir,
    // which becomes it with update.
    bool RefreshCurrentCopy(bool update);
    // Copies the current copy back when nobody uses the database, then
    // deletes the copies nobody holds.
    void Cleanup();

    bool HoldsLock() const;
    bool HoldsWaitFile() const;

    // The waiting message with the users who hold the database.
    QString BuildLockMessage();
    // The users of the other processes that hold a read (or write) marker.
    QStringList ListLockUsers(bool write);
    // Deletes the read and write markers in Dir that no process holds any
    // more (left by processes that were killed); markers that cannot be
    // examined or deleted stay. Returns how many went.
    int RemoveStaleMarkers();

    // The ".tempdbs" bookkeeping.
    QString TempInfoPath() const;
    void ReadTempInfo(QString &act, QStringList *list);
    void WriteTempInfo(const QString &act, const QStringList &list);

    // Seams.
    void SetClock(IH2LockClock *clock) { m_clock = clock; }
    void SetTiming(const TH2LockTiming &timing) { m_timing = timing; }
    const TH2LockTiming &Timing() const { return m_timing; }
    enum class TEvent {
        WaitFileHeld, // LockForWrite holds the wait file
        Waiting, // a lock call could not take its lock at once
        TempCopyMade, // a temporary copy became current
    };
    void SetObserver(std::function<void(TEvent)> observer) { m_observer = std::move(observer); }

private:
    using THandle = std::unique_ptr<QFile>;

    QString LockFilePath(const QString &folder) const;
    QString MarkerPath(const QString &folder, bool write) const;
    bool DatabaseExistsIn(const QString &folder) const;

    bool TryOpenShared(const QString &folder, THandle &handle, bool onlyIfPresent);
    bool TryOpenExclusive(const QString &folder, THandle &handle, bool raise);
    bool TryReadLock(bool readOnly);
    bool TryWriteLock();
    bool CreateWaitForWriteFile();
    void CreateOwnMarker(bool write);
    void CloseMarker();
    void WaitStep();
    void EndWait();
    void Notify(TEvent event);

    void MakeTempCopy();
    void CopyDatabaseTo(const QString &source, const QString &target);
    void CopyDatabaseFiles(const QString &source, const QString &target);
    void DeleteDatabaseFiles(const QString &folder);
    void RegisterTempCopy(const QString &copyFolder);
    void DeleteTempCopy(const QString &name);
    void DeleteOldTempCopies();
    void CopyBackToMain();

    QString m_dir;
    QString m_dbName;
    QString m_tempDir;
    QString m_waitForWritePath;
    THandle m_waitHandle;
    THandle m_markerHandle;
    QString m_markerPath;
    THandle m_lockHandle;
    bool m_exclusiveHeld = false;
    qint64 m_waitStart = 0;
    bool m_waitReported = false;
    std::unique_ptr<IQKWaitNotice> m_notice;
    bool m_allowTempCopy = false;

    IH2LockClock *m_clock;
    TH2LockTiming m_timing;
    std::function<void(TEvent)> m_observer;
};
