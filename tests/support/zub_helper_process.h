#pragma once

// A helper program that a test starts beside itself (a database server, a
// message bus, a second process that takes locks):
// - it ends with the test process, also when the test crashes or is killed
//   (the kernel ties this to the starting thread, so it is started on the
//   main thread, which lives as long as the process);
// - what it writes to its error channel is kept (Log), and when it ends
//   after it was ready (MarkReady) and before the test stops it, that log is
//   printed into the test's output and the current test fails: a helper
//   that died is never mistaken for a fault of the code under test.
// Header-only, so that every test target can use it; the tie to the process
// is the program's own (platform/zub_proc.h).

#include "platform/zub_proc.h"

#include <QCoreApplication>
#include <QDebug>
#include <QEventLoop>
#include <QProcess>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace zubtest
{

class TTestHelperProcess : public QProcess
{
public:
    // The name that reports call it by ("the MariaDB server").
    explicit TTestHelperProcess(const QString &name)
        : m_name(name)
    {
        EndChildWithStartingThread(*this);
        connect(this, &QProcess::readyReadStandardError, this, [this] {
            m_log += QString::fromUtf8(readAllStandardError());
            if (m_log.size() > 65536)
                m_log = m_log.right(32768);
        });
        connect(this, &QProcess::finished, this, [this] { ReportEarlyEnd(); });
    }
    ~TTestHelperProcess() override { Stop(); }
    TTestHelperProcess(const TTestHelperProcess &) = delete;
    TTestHelperProcess &operator=(const TTestHelperProcess &) = delete;

    // Starts the program; false (with the reason in error) when it does not
    // run. Only on the main thread: a helper started on another thread would
    // be killed when that thread ends.
    bool Launch(const QString &program, const QStringList &arguments, QString *error = nullptr)
    {
        const auto fail = [&](const QString &reason) {
            if (error)
                *error = reason;
            return false;
        };
        if (QCoreApplication::instance() == nullptr
            || QThread::currentThread() != QCoreApplication::instance()->thread())
            return fail(m_name + QStringLiteral(" must be started on the main thread"));
        m_ready = false;
        m_stopping = false;
        m_reported = false;
        m_log.clear();
        start(program, arguments);
        if (!waitForStarted(-1))
            return fail(m_name + QStringLiteral(" did not start: ") + errorString());
        return true;
    }

    // Lets the events run until the condition holds; false when the helper
    // ended first or the (generous) time ran out.
    bool WaitUntil(const std::function<bool()> &condition, int timeoutMs = 300000)
    {
        if (condition())
            return true;
        QEventLoop loop;
        QTimer check;
        check.setInterval(20);
        connect(&check, &QTimer::timeout, &loop, [&] {
            if (condition() || state() == QProcess::NotRunning)
                loop.quit();
        });
        connect(this, &QProcess::readyReadStandardError, &loop, [&] {
            if (condition())
                loop.quit();
        });
        connect(this, &QProcess::readyReadStandardOutput, &loop, [&] {
            if (condition())
                loop.quit();
        });
        connect(this, &QProcess::finished, &loop, &QEventLoop::quit);
        QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
        check.start();
        loop.exec();
        m_log += QString::fromUtf8(readAllStandardError());
        return condition();
    }

    // The helper serves from now on: an end before Stop is reported.
    void MarkReady() { m_ready = true; }
    // The helper was told to end by itself: its end is no fault.
    void ExpectEnd() { m_stopping = true; }

    // What the helper wrote to its error channel (the newest part).
    const QString &Log() const { return m_log; }

    // Asks it to end (SIGTERM) and waits until it has; a helper that had
    // ended by itself is reported.
    void Stop()
    {
        if (state() == QProcess::NotRunning) {
            ReportEarlyEnd();
            return;
        }
        m_stopping = true;
        terminate();
        waitForFinished(-1);
    }

    // Ends it at once (SIGKILL), as a crash would.
    void Kill()
    {
        m_stopping = true;
        kill();
        waitForFinished(-1);
    }

private:
    void ReportEarlyEnd()
    {
        if (!m_ready || m_stopping || m_reported)
            return;
        m_reported = true;
        m_log += QString::fromUtf8(readAllStandardError());
        const QString text = m_name + QStringLiteral(" ended before the test stopped it (exit ")
            + (exitStatus() == QProcess::CrashExit ? QStringLiteral("by a signal")
                                                   : QString::number(exitCode()))
            + QStringLiteral("); its log:\n") + m_log.right(8192);
        qWarning().noquote() << text;
        ADD_FAILURE() << text.toStdString();
    }

    QString m_name;
    QString m_log;
    bool m_ready = false;
    bool m_stopping = false;
    bool m_reported = false;
};

} // namespace zubtest
