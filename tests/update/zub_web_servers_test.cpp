// Transfers against real FTP and HTTPS servers started by the test on
// 127.0.0.1: FTP downloads and uploads in passive mode, a password over plain
// FTP only with the user's consent, and HTTPS server certificates that are
// always checked, against the system's authorities or the test authority.

#include "update/zub_web_client.h"

#include "update_http_server.h"
#include "update_test_servers.h"

#include <QDir>
#include <QFile>

using namespace Qt::StringLiterals;
using updatetest::TPythonServer;
using updatetest::TTestCertificates;

namespace
{

// The warnings Qt's log receives while it lives.
class TWarnings
{
public:
    // Qt takes a plain function pointer as handler, so Handle is static and the lines live in a
    // static list instead of in the object.
    TWarnings() { m_previous = qInstallMessageHandler(&TWarnings::Handle); }
    // The former handler has to come back, or Qt would go on calling this one in later tests.
    // Nested objects must end in reverse order.
    ~TWarnings() { qInstallMessageHandler(m_previous); }
    bool Contains(const QString &part) const
    {
        return std::any_of(Lines().begin(), Lines().end(),
            [&](const QString &line) { return line.contains(part); });
    }

private:
    static QStringList &Lines()
    {
        static QStringList lines;
        return lines;
    }
    static void Handle(QtMsgType type, const QMessageLogContext &, const QString &text)
    {
        // Other message types are dropped, and nothing is passed on to the former handler while
        // this one is installed.
        if (type == QtWarningMsg)
            Lines().append(text);
    }
    QtMessageHandler m_previous = nullptr;
};

// The servers serve root and the client works in local, two separate new folders, so a file found
// on the other side must have been transferred. The callbacks only record what happened, for the
// tests to compare after Execute.
class WebServersTest : public testing::Test
{
protected:
    void SetUp() override
    {
        zubtest::WriteBytes(root + u"/pub/update.txt"_s, list);
        client.WithProgressDlg = false;
        client.LocalFolder = local;
        client.OnError = [this](int code, const QString &text) { errors.append({ code, text }); };
        client.OnFileDone = [this](int index) { done.append(index); };
    }

    // The login matches the arguments the tests give the FTP server, so a refusal can only come
    // from the missing consent.
    void UseFtp(int port, bool allowPlainLogin)
    {
        TConnectionConfig &c = client.ConnectionConfig();
        c.SetDirection(umDownload);
        c.FtpServer = u"127.0.0.1"_s;
        c.FtpPort = QString::number(port);
        c.FtpUserId = u"upd"_s;
        c.FtpPassword = u"geheim"_s;
        c.FtpFolder = u"/pub"_s;
        c.FtpPassive = true;
        c.FtpAllowPlainLogin = allowPlainLogin;
        client.SetProtocol(wpFtp);
    }

    // The download of update.txt and the upload of report.txt.
    void DownloadAndUpload()
    {
        // The cancel flag is left untouched, so the transfers run to their end.
        client.OnProgress = [this](bool &, int position, int, const QString &, int maximum) {
            progress.append({ position, maximum });
        };
        client.AddJob(u"update.txt"_s, QString());
        client.Execute();
        zubtest::WriteBytes(local + u"/report.txt"_s, "report");
        // Only the direction changes; the upload has to reach the server with the settings made by
        // UseFtp.
        client.ConnectionConfig().SetDirection(umUpload);
        // Without this the second run would take update.txt along as a job, and the list of
        // finished files would no longer be one entry for each run.
        client.Items.Clear();
        client.AddJob(u"report.txt"_s, u"report-1.txt"_s);
        client.Execute();
    }

    QString root = zubtest::NewFolder();
    QString local = zubtest::NewFolder();
    QByteArray list = "UpdNr\tKatalogkennung\r\n7\tXLV\r\n";
    TQKWebClient client;
    QList<std::pair<int, QString>> errors;
    QList<int> done;
    QList<std::pair<int, int>> progress;
};

TEST_F(WebServersTest, PlainFtpWithTheUsersConsent)
{
    const TPythonServer server(u"ftp_server.py"_s, { root, u"upd"_s, u"geheim"_s });
    ASSERT_GT(server.Port, 0);
    UseFtp(server.Port, true);
    DownloadAndUpload();
    EXPECT_TRUE(errors.isEmpty()) << errors.value(0).second.toStdString();
    EXPECT_EQ(zubtest::ReadBytes(local + u"/update.txt"_s), list);
    // The list is 29 bytes long, 22 for the header line and 7 for the row, so the pair (29, 29)
    // must have been reported.
    EXPECT_TRUE(progress.contains(std::make_pair(int(list.size()), int(list.size()))))
        << "the download's maximum is the server's file size";
    // The upload runs second, so the last entry belongs to it.
    EXPECT_EQ(progress.last(), std::make_pair(100, 100)) << "uploads count in percent";
    EXPECT_EQ(zubtest::ReadBytes(root + u"/pub/report-1.txt"_s), "report");
    // The index counts from 0 in each run, hence two zeros and not 0 and 1.
    EXPECT_EQ(done, (QList<int> { 0, 0 })) << "one file in each run";
    // The folder's own leading slash gives the second slash after the host. The address ends in
    // the local name of the last job, not in its name on the server.
    EXPECT_EQ(client.Url(), u"ftp://127.0.0.1//pub/report.txt"_s);
}

TEST_F(WebServersTest, NoPasswordOverPlainFtpWithoutConsent)
{
    const TPythonServer server(u"ftp_server.py"_s, { root, u"upd"_s, u"geheim"_s });
    ASSERT_GT(server.Port, 0);
    UseFtp(server.Port, false);
    client.AddJob(u"update.txt"_s, QString());
    client.Execute();
    EXPECT_TRUE(client.HasError);
    // An ASSERT, because the next line reads the first entry.
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(errors.at(0).first, -1);
    EXPECT_FALSE(QFileInfo::exists(local + u"/update.txt"_s));
}

TEST_F(WebServersTest, HttpsCertificateIsChecked_UnlessTheUserSwitchedTheCheckOff)
{
    const TTestCertificates certificates;
    ASSERT_TRUE(certificates.Made);
    const TPythonServer server(
        u"https_server.py"_s, { root, certificates.ServerCert, certificates.ServerKey });
    ASSERT_GT(server.Port, 0);
    TConnectionConfig &c = client.ConnectionConfig();
    c.SetDirection(umDownload);
    c.HttpUrl = u"https://127.0.0.1:%1/pub"_s.arg(server.Port);
    client.SetProtocol(wpHttp);
    client.AddJob(u"update.txt"_s, QString());
    client.Execute();
    EXPECT_TRUE(client.HasError) << "the test authority is unknown to the system";
    EXPECT_EQ(errors.size(), 1);

    errors.clear();
    c.CaFile = certificates.CaFile;
    // The job added above is run again, so HasError has to be reset by each Execute.
    client.Execute();
    EXPECT_FALSE(client.HasError) << errors.value(0).second.toStdString();
    EXPECT_EQ(zubtest::ReadBytes(local + u"/update.txt"_s), list);

    // switched off (the settings dialog asked first): no check, a warning
    QFile::remove(local + u"/update.txt"_s);
    // The file of the former run is gone and the test authority is taken out again, so success
    // here can only come from the check being switched off.
    errors.clear();
    c.CaFile.clear();
    c.HttpWithCert = false;
    TWarnings log;
    client.Execute();
    EXPECT_FALSE(client.HasError) << errors.value(0).second.toStdString();
    EXPECT_EQ(zubtest::ReadBytes(local + u"/update.txt"_s), list);
    EXPECT_TRUE(log.Contains(u"the server certificate is not checked"_s));
}

TEST_F(WebServersTest, HttpsSourceRedirectedToPlainHttp_IsRefused)
{
    const TTestCertificates certificates;
    ASSERT_TRUE(certificates.Made);
    // the same list over plain HTTP, where the HTTPS server sends the client
    const updatetest::THttpTestServer plain({ { "/pub/update.txt", list } });
    const struct {
        const char *name;
        QString target;
        bool refused;
    } cases[] = {
        { "to plain HTTP", plain.Url(u"/pub/"_s), true },
        { "to HTTPS", u"self"_s, false },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The fourth argument says where the server sends requests for the moved folder. The
        // second case shows that a redirect as such is allowed.
        const TPythonServer server(u"https_server.py"_s,
            { root, certificates.ServerCert, certificates.ServerKey, c.target });
        ASSERT_GT(server.Port, 0);
        // The client and the local folder are shared by both cases, so file, errors and jobs of
        // the first must not reach the second.
        QFile::remove(local + u"/update.txt"_s);
        errors.clear();
        client.Items.Clear();
        TConnectionConfig &config = client.ConnectionConfig();
        config.SetDirection(umDownload);
        config.HttpUrl = u"https://127.0.0.1:%1/moved"_s.arg(server.Port);
        config.CaFile = certificates.CaFile;
        client.SetProtocol(wpHttp);
        client.AddJob(u"update.txt"_s, QString());
        client.Execute();
        EXPECT_EQ(client.HasError, c.refused);
        EXPECT_EQ(QFileInfo::exists(local + u"/update.txt"_s), !c.refused);
        if (c.refused) {
            ASSERT_EQ(errors.size(), 1);
            // The text tells this refusal from a certificate or connection error, which would set
            // HasError just the same.
            EXPECT_TRUE(errors.at(0).second.contains(u"unverschlüsselte Adresse"_s))
                << errors.at(0).second.toStdString();
        }
    }
}

} // namespace
