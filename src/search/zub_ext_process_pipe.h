#pragma once

// A child program that reads commands on its standard input: started
// directly (no shell) with its arguments as a list, its output discarded and
// its error output passed on to ours. The child gets SIGKILL when the thread
// that started it ends, so that it never outlives the program.
//
// Every wait has a time-out on the program's clock (foundation/core/
// zub_clock.h); a child that does not end in time is killed.

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

class QProcess;

// The exit code while the child runs, and the one of a child we killed.
inline constexpr int kProcessStillActive = 259;
inline constexpr int kProcessKilled = 1223;

class TQKExtProcessWithPipeWorker : public QObject
{
    Q_OBJECT

public:
    explicit TQKExtProcessWithPipeWorker(QObject *owner = nullptr);
    // Stops a running child.
    ~TQKExtProcessWithPipeWorker() override;

    // Kept for callers: a child here has no window.
    QString WindowTitle;
    QString AppPath;
    QStringList Arguments;
    // Time-outs in milliseconds: the start, each write, the end after the
    // input was closed.
    qint64 StartTimeoutMs = 60000;
    qint64 WriteTimeoutMs = 120000;
    qint64 StopTimeoutMs = 30000;

    // Starts the child and waits until it runs. False when it could not be
    // started; the exit code then holds the system's error number (2 for a
    // missing program).
    bool StartProcess();
    bool IsProcessRunning() const;
    // Closes the child's input and waits for its end; a child that does not
    // end in time is killed (exit code 1223). Nothing without a child.
    void StopProcess();
    // Kills the child at once (exit code 1223) and waits for its end.
    void KillProcess();
    // Writes all bytes; false when the child does not run or does not take
    // them in time.
    bool WriteToProcess(const QByteArray &bytes);
    // Waits up to the time-out for the child's end, the application's events
    // processed between looks; true when it ended.
    bool WaitForExit(qint64 timeoutMs);

    // Starts or stops the child when it changes.
    bool Active() const { return IsProcessRunning(); }
    void SetActive(bool active);

    // 259 while the child runs; its exit code after its end (1223 when we
    // killed it, -1 when it died otherwise); the error number of a failed
    // start.
    int ExitCode() const;
    // The process id of the last started child; 0 before.
    qint64 ProcessId() const { return m_processId; }

private:
    void Collect();

    std::unique_ptr<QProcess> m_process;
    int m_exitCode = 0;
    qint64 m_processId = 0;
    bool m_killed = false;
};
