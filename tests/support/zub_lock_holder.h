#pragma once

// A second process (zub_lock_holder) holding a file under an advisory lock
// until the test lets it go: waits end on what the holder says, never on the
// clock. It ends with the test process (zub_helper_process.h).

#include "support/zub_helper_process.h"
#include "support/zub_test_support.h"

#include <QByteArray>
#include <QString>

namespace zubtest
{

class THolder
{
public:
    // Waits until the holder has the lock (Holds() tells whether it got it).
    THolder(const QString &path, bool shared)
    {
        if (m_process.Launch(QString::fromUtf8(ZUB_LOCK_HOLDER),
                { path, shared ? QStringLiteral("shared") : QStringLiteral("exclusive"),
                    QStringLiteral("until-told") })) {
            while (!m_output.contains("locked\n") && m_process.waitForReadyRead(kGenerousMs))
                m_output += m_process.readAllStandardOutput();
        }
        m_started = m_output.contains("locked\n");
        if (m_started)
            m_process.MarkReady();
    }
    // A holder still holding is ended.
    ~THolder() { m_process.Kill(); }
    THolder(const THolder &) = delete;
    THolder &operator=(const THolder &) = delete;

    bool Holds() const { return m_started; }
    // Lets the lock go and waits until the holder has ended (and with it the
    // lock); what the holder printed until then.
    QByteArray Release()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.ExpectEnd();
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

    TTestHelperProcess m_process { QStringLiteral("the lock holder") };
    QByteArray m_output;
    bool m_started = false;
};

} // namespace zubtest
