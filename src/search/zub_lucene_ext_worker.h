#pragma once

// The full-text engine that writes through a Java child process: the jar's
// line-command main class reads the commands on its standard input and
// answers nothing; the engine watches the index folder's write.lock and the
// child's exit code. Every wait has a time-out, after which the child is
// killed and the operation fails.

#include "search/zub_ext_process_pipe.h"
#include "search/zub_lucene_base.h"

#include <QByteArray>
#include <QStringList>

class TQKLuceneExtWorker : public TQKLuceneBase
{
    Q_OBJECT

public:
    // Sets the child's command: the Java runtime's java program with the heap
    // options, "-cp", the jar and the line-command main class.
    explicit TQKLuceneExtWorker(QObject *owner = nullptr);
    // Ends the child (without committing an open session).
    ~TQKLuceneExtWorker() override;

    // Starts the child and opens the index; 0 (counted session) once the
    // index folder holds write.lock, 1 when the child ended, could not start
    // or did not lock the index in time (it is killed then), 1000 without the
    // jar.
    int OpenForWrite(bool create) override;
    // The file's text (its encoding detected) and last-write time.
    bool AddFile(const QString &key, const QString &fileName) override;
    // Sends the text; false when the child no longer runs or does not take it.
    bool AddText(const QString &key, const QString &text, const QDateTime &modified) override;
    // The last level sends the close, waits until write.lock is gone and ends
    // the child; 0 when the child closed the index, 1 when it no longer ran,
    // failed or did not finish in time.
    int CloseWrite() override;
    // "not Implemented": the child answers nothing.
    void GetLastError(QString &text) override;

    // 259 while the child runs, else its exit code (1223 when killed).
    int ExitCode() const { return m_process->ExitCode(); }
    TQKExtProcessWithPipeWorker &Process() { return *m_process; }

    // Time-outs of the waits for write.lock to appear and to go.
    qint64 LockAppearTimeoutMs = 120000;
    qint64 LockGoneTimeoutMs = 600000;

    // The bytes of one command: each field in UTF-8, joined by LF, ended by
    // CR LF.
    static QByteArray EncodeCommand(const QStringList &fields);
    bool SendCommand(const QStringList &fields);

private:
    QString LockFile() const;
    // Waits, processing events, until write.lock exists (or is gone); false
    // when the child ended or the time ran out.
    bool WaitForLock(bool present, qint64 timeoutMs);

    TQKExtProcessWithPipeWorker *m_process;
};
