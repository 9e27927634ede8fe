#pragma once

// A second process (zub_lock_holder) holding a file under an advisory lock
// until the test lets it go: waits end on what the holder says, never on the
// clock.

#include "support/zub_test_support.h"

#include <QByteArray>
#include <QProcess>
#include <QString>

namespace zubtest
{

class THolder
{
public:
    // Waits until the holder has the lock (Holds() tells whether it got it).
    THolder(const QString &path, bool shared)
    {
        m_process.start(QString::fromUtf8(ZUB_LOCK_HOLDER),
            { path, shared ? QStringLiteral("shared") : QStringLiteral("exclusive"),
                QStringLiteral("until-told") });
        while (!m_output.contains("locked\n") && m_process.waitForReadyRead(kGenerousMs))
            m_output += m_process.readAllStandardOutput();
        m_started = m_output.contains("locked\n");
    }
    // A holder still holding is ended.
    ~THolder()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(kGenerousMs);
        }
    }
    THolder(const THolder &) = delete;
    THolder &operator=(const THolder &) = delete;

    bool Holds() const { return m_started; }
    // Lets the lock go and waits until the holder has ended (and with it the
    // lock); what the holder printed until then.
    QByteArray Release()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.write("go\n");
            m_process.closeWriteChannel();
            m_process.waitForFinished(kGenerousMs);
        }
        m_output += m_process.readAllStandardOutput();
        return m_output;
    }

private:
    // Only a holder that hangs ever waits this long.
    static constexpr int kGenerousMs = 60000;

    QProcess m_process;
    QByteArray m_output;
    bool m_started = false;
};

} // namespace zubtest
