#pragma once

// Real servers for the transfer tests, started by the test on 127.0.0.1 and
// stopped with it: an FTP server (Debian's pyftpdlib) and an HTTPS server, both Python scripts of
// tests/update/data run by Debian's own interpreter; and a test certificate authority made with the
// openssl command, whose server certificate names 127.0.0.1.

#include "support/zub_test_files.h"
#include "support/zub_test_support.h"

#include <QProcess>
#include <QString>
#include <QStringList>

namespace updatetest
{

// A certificate authority and a server certificate it signed.
struct TTestCertificates {
    QString Folder = zubtest::NewFolder();
    QString CaFile = Folder + QStringLiteral("/ca.pem");
    QString ServerCert = Folder + QStringLiteral("/server.pem");
    QString ServerKey = Folder + QStringLiteral("/server.key");
    bool Made = false;

    TTestCertificates()
    {
        zubtest::WriteBytes(Folder + QStringLiteral("/ext.cnf"),
            "subjectAltName=IP:127.0.0.1\nbasicConstraints=CA:FALSE\n");
        Made = Run({ QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                   QStringLiteral("rsa:2048"), QStringLiteral("-nodes"), QStringLiteral("-keyout"),
                   QStringLiteral("ca.key"), QStringLiteral("-out"), QStringLiteral("ca.pem"),
                   QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"),
                   QStringLiteral("/CN=Zub Test CA") })
            && Run({ QStringLiteral("req"), QStringLiteral("-newkey"), QStringLiteral("rsa:2048"),
                QStringLiteral("-nodes"), QStringLiteral("-keyout"), QStringLiteral("server.key"),
                QStringLiteral("-out"), QStringLiteral("server.csr"), QStringLiteral("-subj"),
                QStringLiteral("/CN=127.0.0.1") })
            && Run({ QStringLiteral("x509"), QStringLiteral("-req"), QStringLiteral("-in"),
                QStringLiteral("server.csr"), QStringLiteral("-CA"), QStringLiteral("ca.pem"),
                QStringLiteral("-CAkey"), QStringLiteral("ca.key"),
                QStringLiteral("-CAcreateserial"), QStringLiteral("-out"),
                QStringLiteral("server.pem"), QStringLiteral("-days"), QStringLiteral("2"),
                QStringLiteral("-extfile"), QStringLiteral("ext.cnf") });
    }

private:
    bool Run(const QStringList &arguments) const
    {
        QProcess openssl;
        openssl.setWorkingDirectory(Folder);
        openssl.start(QStringLiteral("openssl"), arguments);
        const bool ok = openssl.waitForFinished(120000) && openssl.exitCode() == 0;
        EXPECT_TRUE(ok) << openssl.readAllStandardError().toStdString();
        return ok;
    }
};

// A Python server script of the test data, run until the object goes; its
// first line of output is its port.
class TPythonServer
{
public:
    TPythonServer(const QString &script, const QStringList &arguments)
    {
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(QString::fromUtf8(ZUB_DEBIAN_PYTHON),
            QStringList { zubtest::DataFile(script) } + arguments);
        if (!m_process.waitForStarted(60000))
            return;
        while (!m_process.canReadLine() && m_process.state() == QProcess::Running)
            m_process.waitForReadyRead(60000);
        Port = m_process.readLine().trimmed().toInt();
    }
    ~TPythonServer()
    {
        m_process.terminate();
        if (!m_process.waitForFinished(30000)) {
            m_process.kill();
            m_process.waitForFinished(30000);
        }
    }

    // 0 when the server did not start.
    int Port = 0;

private:
    QProcess m_process;
};

} // namespace updatetest
