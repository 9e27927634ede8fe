#pragma once

// A second process (zub_lock_holder) holding a file under an advisory lock
// until its time is up.

#include <QByteArray>
#include <QProcess>
#include <QString>

namespace configtest
{

class THolder
{
public:
    THolder(const QString &path, bool shared, int holdMs)
    {
        m_process.start(QString::fromUtf8(ZUB_LOCK_HOLDER),
            { path, shared ? QStringLiteral("shared") : QStringLiteral("exclusive"),
                QString::number(holdMs) });
        while (!m_output.contains("locked\n") && m_process.waitForReadyRead(5000))
            m_output += m_process.readAllStandardOutput();
        m_started = m_output.contains("locked\n");
    }
    // A holder still holding is not waited for.
    ~THolder()
    {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
    THolder(const THolder &) = delete;
    THolder &operator=(const THolder &) = delete;

    bool Holds() const { return m_started; }
    // What the holder printed until it ended.
    QByteArray Finish()
    {
        m_process.waitForFinished(10000);
        return m_output + m_process.readAllStandardOutput();
    }

private:
    QProcess m_process;
    QByteArray m_output;
    bool m_started = false;
};

} // namespace configtest
