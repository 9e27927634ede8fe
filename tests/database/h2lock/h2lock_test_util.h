#pragma once

// What the lock tests share: a clock whose sleeps only move its time on, a
// database folder with the files of a small database, and a second process
// (zub_h2lock_helper) that locks on command.

#include "database/h2lock/zub_h2_lock_object.h"

#include "support/zub_helper_process.h"
#include "support/zub_test_support.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace h2locktest
{

class TFakeClock : public IH2LockClock
{
public:
    qint64 NowMs() override { return m_now; }
    void Sleep(int ms) override
    {
        m_now += ms;
        if (OnSleep)
            OnSleep(m_now);
    }
    std::function<void(qint64 now)> OnSleep;

private:
    qint64 m_now = 0;
};

inline void WriteFile(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(content);
}

inline QByteArray ReadFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A database folder holding N.mv.db and one large object.
class TDatabaseFolder
{
public:
    explicit TDatabaseFolder(const QString &name)
        : m_tmp(zubtest::ScratchDir() + QStringLiteral("/db-XXXXXX"))
        , m_name(name)
    {
        WriteFile(File(QStringLiteral(".mv.db")), "database v1");
        WriteFile(File(QStringLiteral(".lobs.db/t1.lobs.db/1.t2.lob.db")), "lob v1");
    }
    QString Dir() const { return m_tmp.path(); }
    QString Name() const { return m_name; }
    QString File(const QString &suffix) const { return Dir() + u'/' + m_name + suffix; }
    QStringList Entries() const
    {
        return QDir(Dir()).entryList(
            QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
    }

private:
    QTemporaryDir m_tmp;
    QString m_name;
};

// A helper process; it ends with the test process and reports when it ends
// before the test ends it. Waits end on the lines it prints; the time-outs
// are generous and only keep a broken test from hanging.
class THelperProcess
{
public:
    static constexpr int kPatienceMs = 120000;

    THelperProcess(const TDatabaseFolder &db, const QString &user)
    {
        m_started
            = m_process.Launch(QString::fromUtf8(ZUB_H2LOCK_HELPER), { db.Dir(), db.Name(), user })
            && WaitFor("ready");
        if (m_started)
            m_process.MarkReady();
    }
    ~THelperProcess() { m_process.Kill(); }
    THelperProcess(const THelperProcess &) = delete;
    THelperProcess &operator=(const THelperProcess &) = delete;

    bool Started() const { return m_started; }
    void Send(const char *command)
    {
        m_process.write(QByteArray(command) + '\n');
        m_process.waitForBytesWritten(kPatienceMs);
    }
    // Waits until the process has printed the line (counting from the last
    // line taken); false when it ends or the patience runs out first.
    bool WaitFor(const QByteArray &line)
    {
        for (;;) {
            Take();
            const qsizetype at = m_lines.indexOf(line, m_taken);
            if (at >= 0) {
                m_taken = at + 1;
                return true;
            }
            if (m_process.state() == QProcess::NotRunning
                || !m_process.waitForReadyRead(kPatienceMs))
                return false;
        }
    }
    // The lines printed so far that were not taken by WaitFor.
    QList<QByteArray> Pending()
    {
        m_process.waitForReadyRead(0);
        Take();
        return m_lines.mid(m_taken);
    }
    // Ends the process with SIGKILL: it cleans nothing up.
    void Kill() { m_process.Kill(); }

private:
    void Take()
    {
        m_buffer += m_process.readAllStandardOutput();
        qsizetype end;
        while ((end = m_buffer.indexOf('\n')) >= 0) {
            m_lines.append(m_buffer.left(end));
            m_buffer.remove(0, end + 1);
        }
    }

    zubtest::TTestHelperProcess m_process { QStringLiteral("the lock helper") };
    QByteArray m_buffer;
    QList<QByteArray> m_lines;
    qsizetype m_taken = 0;
    bool m_started = false;
};

} // namespace h2locktest
