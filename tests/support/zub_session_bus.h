#pragma once

// A private D-Bus session bus for a test: a dbus-daemon of its own, which
// ends with the test process and reports when it ends before the test stops
// it (zub_helper_process.h).

#include "support/zub_helper_process.h"

#include <QString>

namespace zubtest
{

class TTestSessionBus
{
public:
    // Starts the bus; Address() is empty (and the reason in error) when it
    // did not start.
    bool Start(QString *error = nullptr)
    {
        if (!m_daemon.Launch(QStringLiteral("dbus-daemon"),
                { QStringLiteral("--session"), QStringLiteral("--nofork"),
                    QStringLiteral("--print-address=1") },
                error))
            return false;
        if (!m_daemon.WaitUntil([this] { return m_daemon.canReadLine(); })) {
            if (error)
                *error = QStringLiteral("dbus-daemon printed no address: ") + m_daemon.Log();
            return false;
        }
        m_address = QString::fromUtf8(m_daemon.readLine().trimmed());
        m_daemon.MarkReady();
        return !m_address.isEmpty();
    }
    void Stop() { m_daemon.Stop(); }
    const QString &Address() const { return m_address; }

private:
    TTestHelperProcess m_daemon { QStringLiteral("the session bus (dbus-daemon)") };
    QString m_address;
};

} // namespace zubtest
