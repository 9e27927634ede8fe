#pragma once

// An H2 server from the system's jar on loopback for the tests of the
// server mode: it speaks TLS with a certificate made for the test, and the
// test's Java VM trusts exactly that one. The server ends with the test
// process and reports when it ends before the test is done with it.

#include "database/java/zub_java_bridge.h"
#include "database/java/zub_java_runtime.h"
#include "support/zub_helper_process.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QProcess>
#include <QTcpServer>

#include <gtest/gtest.h>

namespace h2test
{

using namespace Qt::StringLiterals;

// An H2 server from the system's jar on loopback, speaking TLS with a
// certificate made for the test; the test's VM trusts exactly that one.
class TH2Server
{
public:
    explicit TH2Server(const QString &folder)
    {
        const QString keytool = GetJavaBinDir() + u"/keytool"_s;
        const QString keyStore = folder + u"/server.p12"_s;
        const QString trustStore = folder + u"/trust.p12"_s;
        const QString certificate = folder + u"/server.pem"_s;
        Run(keytool,
            { u"-genkeypair"_s, u"-alias"_s, u"h2"_s, u"-keyalg"_s, u"RSA"_s, u"-keysize"_s,
                u"2048"_s, u"-validity"_s, u"2"_s, u"-dname"_s, u"CN=localhost"_s, u"-ext"_s,
                u"san=ip:127.0.0.1"_s, u"-keystore"_s, keyStore, u"-storetype"_s, u"PKCS12"_s,
                u"-storepass"_s, StorePassword });
        Run(keytool,
            { u"-exportcert"_s, u"-alias"_s, u"h2"_s, u"-keystore"_s, keyStore, u"-storepass"_s,
                StorePassword, u"-rfc"_s, u"-file"_s, certificate });
        Run(keytool,
            { u"-importcert"_s, u"-noprompt"_s, u"-alias"_s, u"h2"_s, u"-file"_s, certificate,
                u"-keystore"_s, trustStore, u"-storetype"_s, u"PKCS12"_s, u"-storepass"_s,
                StorePassword });
        QString previous;
        SetJavaSystemProperty(u"javax.net.ssl.trustStore"_s, trustStore, previous);
        SetJavaSystemProperty(u"javax.net.ssl.trustStorePassword"_s, StorePassword, previous);

        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        Port = probe.serverPort();
        probe.close();
        // The server links its own local database over TLS as well.
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        if (m_process.Launch(GetJavaExePath(),
                { u"-Djavax.net.ssl.keyStore="_s + keyStore,
                    u"-Djavax.net.ssl.keyStorePassword="_s + StorePassword,
                    u"-Djavax.net.ssl.trustStore="_s + trustStore,
                    u"-Djavax.net.ssl.trustStorePassword="_s + StorePassword, u"-cp"_s,
                    SystemH2JarPath(), u"org.h2.tools.Server"_s, u"-tcp"_s, u"-tcpSSL"_s,
                    u"-tcpPort"_s, QString::number(Port), u"-baseDir"_s, folder })) {
            while (!m_output.contains("server running") && m_process.waitForReadyRead(120000))
                m_output += m_process.readAll();
        }
        if (Running())
            m_process.MarkReady();
    }
    ~TH2Server() { m_process.Stop(); }
    bool Running() const { return m_output.contains("server running"); }
    QByteArray Output() const { return m_output; }

    int Port = 0;
    const QString StorePassword = u"store-%1"_s.arg(QCoreApplication::applicationPid());

private:
    static void Run(const QString &program, const QStringList &arguments)
    {
        QProcess process;
        process.start(program, arguments);
        ASSERT_TRUE(process.waitForFinished(120000));
        ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    }

    zubtest::TTestHelperProcess m_process { u"the H2 server"_s };
    QByteArray m_output;
};

} // namespace h2test
