// The transfer engine and the web client against a real HTTP server on
// 127.0.0.1 started by the test, and against folders of the file system:
// downloads to files and to memory, errors and their texts, cookies, the
// manual proxy, uploads, the file protocol, cancelling; the job queue built
// from the connection settings; the system proxy list and the size texts.

#include "update/zub_system_proxy.h"
#include "update/zub_transfer_texts.h"
#include "update/zub_web_client.h"
#include "update/zub_web_copy.h"

#include "update_http_server.h"
#include "update_test_util.h"

#include <QDir>

using namespace Qt::StringLiterals;
using updatetest::THttpTestServer;
using updatetest::TProjectFiles;
using zubtest::NamedRow;
using zubtest::RowName;

namespace
{

QByteArray Pattern(int size, char seed)
{
    QByteArray data(size, '\0');
    for (int i = 0; i < size; ++i)
        data[i] = char(seed + i * 7 % 251);
    return data;
}

const QByteArray FileA = Pattern(300000, 'a');
const QByteArray FileB = Pattern(5000, 'b');

// What a run reported.
struct TRecorder {
    QList<int> filesDone;
    QList<std::pair<int, QString>> errors;
    QList<std::pair<qint64, qint64>> progress;
    QList<QByteArray> responses;

    void Attach(TQKWebClientBase &client)
    {
        client.OnFileDone = [this](int index) { filesDone.append(index); };
        client.OnError = [this](int code, const QString &text) { errors.append({ code, text }); };
        client.OnProgress = [this](bool &, int position, int, const QString &, int maximum) {
            progress.append({ position, maximum });
        };
        client.OnResponse
            = [this](const QString &, const QByteArray &data) { responses.append(data); };
    }
};

class WebTransferTest : public testing::Test
{
protected:
    // A web client over the HTTP connection of a fresh project, downloading
    // into a fresh folder.
    void UseHttp(const QString &url)
    {
        {
            const auto config = files.Open();
            config->WriteString(u"USER\\Update\\Download\\Http\\URL"_s, url);
        }
        client.LoadConnection(*files.Open(), u"USER\\Update"_s, umDownload);
        client.LocalFolder = local + u'/';
        client.WithProgressDlg = false;
        recorder.Attach(client);
    }

    THttpTestServer server { { { "/files/a.bin", FileA }, { "/files/b.bin", FileB } } };
    TProjectFiles files;
    QString local = zubtest::NewFolder();
    TQKWebClient client;
    TRecorder recorder;
};

TEST_F(WebTransferTest, HttpDownloadsAreByteIdenticalWithTheSizeAsMaximum)
{
    UseHttp(server.Url(u"/files/"_s));
    client.Cookies.Add(u"session"_s, u"abc"_s);
    client.Cookies.Add(u"lang"_s, u"de"_s);
    zubtest::WriteBytes(local + u"/a.bin"_s, Pattern(400000, 'x'));
    client.AddJob(u"a.bin"_s, QString());
    client.AddJob(u"b.bin"_s, u"b-copy.bin"_s);
    client.Execute();

    EXPECT_FALSE(client.HasError);
    EXPECT_FALSE(client.isRunning);
    EXPECT_TRUE(recorder.errors.isEmpty());
    EXPECT_EQ(recorder.filesDone, (QList<int> { 0, 1 }));
    EXPECT_EQ(zubtest::ReadBytes(local + u"/a.bin"_s), FileA) << "a longer old file is replaced";
    EXPECT_EQ(zubtest::ReadBytes(local + u"/b-copy.bin"_s), FileB);
    ASSERT_FALSE(recorder.progress.isEmpty());
    EXPECT_EQ(recorder.progress.last(), std::make_pair(qint64(FileB.size()), qint64(FileB.size())));
    EXPECT_TRUE(std::any_of(recorder.progress.cbegin(), recorder.progress.cend(),
        [](const auto &step) { return step.second == FileA.size(); }))
        << "the maximum is the answer's Content-Length";
    const QList<QByteArray> requests = server.Requests();
    ASSERT_EQ(requests.size(), 2);
    EXPECT_TRUE(requests.at(0).startsWith("GET /files/a.bin "));
    EXPECT_TRUE(requests.at(0).contains("\r\nCookie: session=abc; lang=de\r\n"));
    EXPECT_EQ(client.Url(), server.Url(u"/files/b.bin"_s));
}

TEST_F(WebTransferTest, MissingFileIsReportedAndLaterFilesAreNotAnnounced)
{
    UseHttp(server.Url(u"/files"_s));
    client.AddJob(u"missing.bin"_s, QString());
    client.AddJob(u"b.bin"_s, QString());
    client.Execute();

    EXPECT_TRUE(client.HasError);
    ASSERT_EQ(recorder.errors.size(), 1);
    EXPECT_EQ(recorder.errors.at(0).first, 404);
    EXPECT_EQ(recorder.errors.at(0).second, u"Datei/URL nicht gefunden!"_s);
    EXPECT_TRUE(recorder.filesDone.isEmpty()) << "no file done after the first error";
    EXPECT_FALSE(QFileInfo::exists(local + u"/missing.bin"_s)) << "no error page kept as file";
    EXPECT_EQ(zubtest::ReadBytes(local + u"/b.bin"_s), FileB) << "the run went on";
}

// A download bounded by a size (an update package's signed size) is stopped
// as soon as it passes it, with or without the answer's length given, and
// nothing of it is kept; one within its bound arrives whole.
TEST_F(WebTransferTest, ADownloadPastItsBoundIsStoppedAndNotKept)
{
    for (const QString &path : { u"/files"_s, u"/nolength/files"_s }) {
        SCOPED_TRACE(path.toStdString());
        recorder = TRecorder();
        client.Items.Clear();
        UseHttp(server.Url(path));
        client.AddJob(u"a.bin"_s, QString(), FileA.size() - 1);
        client.AddJob(u"b.bin"_s, QString(), FileB.size());
        client.Execute();
        EXPECT_TRUE(client.HasError);
        ASSERT_EQ(recorder.errors.size(), 1);
        EXPECT_EQ(recorder.errors.at(0).second,
            u"Der Download ist größer als die angegebenen "_s + QString::number(FileA.size() - 1)
                + u" Bytes und wurde abgebrochen"_s);
        EXPECT_FALSE(QFileInfo::exists(local + u"/a.bin"_s));
        EXPECT_EQ(zubtest::ReadBytes(local + u"/b.bin"_s), FileB);
        QFile::remove(local + u"/b.bin"_s);
    }
}

TEST_F(WebTransferTest, AnswerWithoutLengthHasNoMaximumAndRequestKeepsItInMemory)
{
    UseHttp(server.Url(u"/nolength/files"_s));
    client.AddJob(u"b.bin"_s, QString());
    client.Execute();
    EXPECT_EQ(zubtest::ReadBytes(local + u"/b.bin"_s), FileB);
    ASSERT_FALSE(recorder.progress.isEmpty());
    for (const auto &step : recorder.progress)
        EXPECT_EQ(step.second, 0) << "size unknown";

    client.Request(server.Url(u"/files/b.bin"_s));
    EXPECT_EQ(recorder.responses, (QList<QByteArray> { FileB }));
    EXPECT_FALSE(client.HasError);
}

TEST_F(WebTransferTest, ManualProxyReceivesTheAbsoluteAddress)
{
    UseHttp(u"http://updates.invalid/files"_s);
    client.ConnectionConfig().HttpWithProxy = true;
    client.ConnectionConfig().HttpProxyHost = u"127.0.0.1"_s;
    client.ConnectionConfig().HttpProxyPort = QString::number(server.Port());
    client.AddJob(u"a.bin"_s, QString());
    client.Execute();
    EXPECT_FALSE(client.HasError) << recorder.errors.value(0).second.toStdString();
    ASSERT_EQ(server.Requests().size(), 1);
    EXPECT_TRUE(server.Requests().at(0).startsWith("GET http://updates.invalid/files/a.bin "));
    EXPECT_EQ(zubtest::ReadBytes(local + u"/a.bin"_s), FileA);
}

TEST_F(WebTransferTest, DetectedProxyOfTheSystemReceivesTheAbsoluteAddress)
{
    UseHttp(u"http://updates.invalid/files"_s);
    client.ConnectionConfig().HttpProxyAutoDetect = true;
    qputenv("http_proxy", "127.0.0.1:" + QByteArray::number(server.Port()));
    client.AddJob(u"b.bin"_s, QString());
    client.Execute();
    qunsetenv("http_proxy");
    EXPECT_FALSE(client.HasError) << recorder.errors.value(0).second.toStdString();
    ASSERT_EQ(server.Requests().size(), 1);
    EXPECT_TRUE(server.Requests().at(0).startsWith("GET http://updates.invalid/files/b.bin "));
}

TEST_F(WebTransferTest, LoginIsSentWhenTheServerAsksForIt)
{
    UseHttp(server.Url(u"/auth/files"_s));
    client.ConnectionConfig().HttpUserId = u"kunde"_s;
    client.ConnectionConfig().HttpPassword = u"geheim"_s;
    client.AddJob(u"b.bin"_s, QString());
    client.Execute();
    EXPECT_FALSE(client.HasError) << recorder.errors.value(0).second.toStdString();
    EXPECT_EQ(zubtest::ReadBytes(local + u"/b.bin"_s), FileB);
    ASSERT_FALSE(server.Requests().isEmpty());
    EXPECT_TRUE(server.Requests().last().contains(
        "Authorization: Basic " + QByteArray("kunde:geheim").toBase64()));
}

TEST_F(WebTransferTest, CancelStopsTheTransferAndNoFurtherItemRuns)
{
    UseHttp(server.Url(u"/slow/files"_s));
    client.OnProgress = [](bool &abort, int position, int, const QString &, int) {
        if (position > 0)
            abort = true;
    };
    client.AddJob(u"a.bin"_s, QString());
    client.AddJob(u"b.bin"_s, QString());
    client.Execute();
    EXPECT_TRUE(recorder.filesDone.isEmpty());
    EXPECT_TRUE(recorder.errors.isEmpty()) << "a cancel is no error";
    EXPECT_FALSE(QFileInfo::exists(local + u"/a.bin"_s)) << "no partial file";
    EXPECT_EQ(server.Requests().size(), 1);
}

TEST(WebCopy, HttpUploadPostsTheFileAsFormVariable)
{
    THttpTestServer server({});
    const QString local = zubtest::NewFolder();
    zubtest::WriteBytes(local + u"/order.xml"_s, "<order/>");
    TQKebCopy engine;
    engine.WithProgressDlg = false;
    engine.MakeFullNameURL = true;
    bool ended = false;
    QList<int> done;
    QList<int> errors;
    engine.OnEndTransfer = [&] { ended = true; };
    engine.OnFileDone = [&](int index) { done.append(index); };
    engine.OnError = [&](int code, const QString &) { errors.append(code); };
    for (const QString &name : { u"order.xml"_s, u"absent.xml"_s }) {
        TQKebCopyItem &item = engine.Items.Add();
        item.ConnectionConfigType = umUpload;
        item.URL = server.Url(u"/inbox/"_s) + name;
        item.TargetDir = local;
    }
    engine.Items.Add(); // no direction: nothing moves, still done
    engine.Execute();

    EXPECT_TRUE(errors.isEmpty()) << "a missing local file sends nothing";
    EXPECT_TRUE(ended);
    EXPECT_EQ(done, (QList<int> { 0, 1, 2 }));
    const QList<QByteArray> requests = server.Requests();
    ASSERT_EQ(requests.size(), 1);
    EXPECT_TRUE(requests.at(0).startsWith("POST /inbox/order.xml "));
    EXPECT_TRUE(requests.at(0).contains("name=\"UploadFile\"; filename=\"order.xml\""));
    EXPECT_TRUE(requests.at(0).contains("\r\n\r\n<order/>\r\n"));
}

// An upload asks the proxy for a tunnel, the one set by hand and the one of
// the system; the test server is no tunnelling proxy and refuses it, which
// the run reports.
TEST(WebCopy, HttpUploadAsksTheProxyForATunnel)
{
    const QString local = zubtest::NewFolder();
    zubtest::WriteBytes(local + u"/order.xml"_s, "<order/>");
    for (const bool detected : { false, true }) {
        SCOPED_TRACE(detected ? "system proxy" : "manual proxy");
        THttpTestServer server({});
        TQKebCopy engine;
        engine.WithProgressDlg = false;
        engine.MakeFullNameURL = true;
        QList<int> errors;
        engine.OnError = [&](int code, const QString &) { errors.append(code); };
        TQKebCopyItem &item = engine.Items.Add();
        item.ConnectionConfigType = umUpload;
        item.URL = u"http://updates.invalid/inbox/order.xml"_s;
        item.TargetDir = local;
        item.HttpProxyAutoDetect = detected;
        item.WithHttpProxy = !detected;
        item.HttpProxyHost = u"127.0.0.1"_s;
        item.HttpProxyPort = server.Port();
        if (detected)
            qputenv("http_proxy", "127.0.0.1:" + QByteArray::number(server.Port()));
        engine.Execute();
        qunsetenv("http_proxy");

        const QList<QByteArray> requests = server.Requests();
        ASSERT_EQ(requests.size(), 1);
        EXPECT_TRUE(requests.at(0).startsWith("CONNECT updates.invalid:80 "));
        EXPECT_EQ(errors.size(), 1);
    }
}

// --- the file protocol --------------------------------------------------------------------

TEST_F(WebTransferTest, FileSourceWithEnvironmentReference)
{
    const QString source = zubtest::NewFolder();
    zubtest::WriteBytes(source + u"/update.txt"_s, "list");
    qputenv("ZUB_UPDATE_SOURCE", QFile::encodeName(source));
    {
        const auto config = files.Open();
        config->WriteInteger(u"USER\\Update\\Download\\Protocol"_s, wpFile);
        config->WriteString(u"USER\\Update\\Download\\File\\Folder"_s, u"%ZUB_UPDATE_SOURCE%\\"_s);
    }
    client.LoadConnection(*files.Open(), u"USER\\Update"_s, umDownload);
    EXPECT_TRUE(client.IsFileCon());
    client.LocalFolder = local;
    client.WithProgressDlg = false;
    recorder.Attach(client);
    client.AddJob(u"update.txt"_s, QString());
    client.AddJob(u"update_9.zip"_s, QString());
    client.Execute();
    qunsetenv("ZUB_UPDATE_SOURCE");

    EXPECT_EQ(zubtest::ReadBytes(local + u"/update.txt"_s), "list");
    EXPECT_EQ(recorder.filesDone, (QList<int> { 0 }));
    ASSERT_EQ(recorder.errors.size(), 1);
    EXPECT_EQ(recorder.errors.at(0).first, 2);
    EXPECT_TRUE(recorder.errors.at(0).second.startsWith(u"Datei wurde nicht gefunden: "_s));
    EXPECT_TRUE(recorder.errors.at(0).second.contains(u"update_9.zip"_s));
    EXPECT_TRUE(client.HasError);
}

TEST(WebCopy, FileUploadCopiesIntoTheTargetFolder)
{
    const QString local = zubtest::NewFolder();
    const QString target = zubtest::NewFolder();
    zubtest::WriteBytes(local + u"/report.txt"_s, "report");
    TQKebCopy engine;
    engine.WithProgressDlg = false;
    TQKebCopyItem &item = engine.Items.Add();
    item.ConnectionConfigType = umUpload;
    item.Protocol = wpFile;
    item.URL = target + u"/report.txt"_s;
    item.TargetDir = local;
    item.TargetFilename = u"report-1.txt"_s;
    engine.Execute();
    EXPECT_EQ(zubtest::ReadBytes(target + u"/report-1.txt"_s), "report");
}

// --- jobs, texts and cookies ------------------------------------------------------------

TEST(WebClient, JobsFromTheConnection)
{
    TQKWebClient client;
    client.LocalFolder = u"/tmp/upd//"_s;
    client.AddJob(u"a.zip"_s, QString());
    EXPECT_TRUE(client.Items.Items(0).URL.isEmpty()) << "no address without Http\\URL";
    EXPECT_EQ(client.Items.Items(0).TargetDir, u"/tmp/upd/"_s);

    client.ConnectionConfig().HttpUrl = u"https://host/dir\\sub/"_s;
    client.AddJob(u"b.zip"_s, u"c.zip"_s);
    EXPECT_EQ(client.Items.Items(1).URL, u"https://host/dir/sub/b.zip"_s);
    EXPECT_EQ(client.Items.Items(1).TargetFilename, u"c.zip"_s);

    client.SetProtocol(wpFtp);
    client.ConnectionConfig().FtpServer = u"ftp.host"_s;
    client.ConnectionConfig().FtpPort = u"21a"_s;
    client.AddJob(u"d.zip"_s, QString());
    EXPECT_EQ(client.Items.Items(2).FTPPort, 0) << "a port that is no number";
    EXPECT_EQ(client.Items.Items(2).FTPHost, u"ftp.host"_s);
    EXPECT_EQ(client.Items.Items(2).URL, u"d.zip"_s);

    TRecorder recorder;
    TQKWebClient empty;
    recorder.Attach(empty);
    empty.Execute();
    EXPECT_FALSE(empty.HasError);
    EXPECT_TRUE(recorder.errors.isEmpty() && recorder.filesDone.isEmpty());
}

struct ErrorTextCase : NamedRow {
    int code;
    QString message;
    QString expected;
};

class ErrorTextTest : public testing::TestWithParam<ErrorTextCase>
{
};

TEST_P(ErrorTextTest, UserTextOfTheCode)
{
    const ErrorTextCase &c = GetParam();
    EXPECT_EQ(TQKWebClientBase::ErrorText(c.code, c.message), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Table, ErrorTextTest,
    testing::Values(ErrorTextCase { "no_ftp", 0, u"x"_s, u"Keine FTP Verbindung möglich"_s },
        ErrorTextCase { "file_missing", 2, u"/a/b"_s, u"Datei wurde nicht gefunden: /a/b"_s },
        ErrorTextCase { "ok", 200, u"x"_s, u"OK"_s },
        ErrorTextCase { "denied", 401, u"x"_s, u"Zugriff verweigert!"_s },
        ErrorTextCase { "forbidden", 403, u"x"_s, u"Zugriff verboten!"_s },
        ErrorTextCase { "not_found", 404, u"x"_s, u"Datei/URL nicht gefunden!"_s },
        ErrorTextCase {
            "system_error", 13, u"x"_s, QString::fromLocal8Bit(strerror(13)) + u" (13)"_s },
        ErrorTextCase {
            "transfer_failed", -1, u"Could not resolve host"_s, u"Could not resolve host"_s },
        ErrorTextCase {
            "server_error", 500, u"Internal Server Error"_s, u"Internal Server Error"_s }),
    RowName);

TEST(WebCopy, CookiesKeepOneValuePerName)
{
    TQKebCookies cookies;
    cookies.Add(u"a"_s, u"1"_s);
    cookies.Add(u"A"_s, u"2"_s);
    cookies.Add(u"a"_s, u"3"_s);
    EXPECT_EQ(cookies.Count(), 2) << "names compare exactly";
    EXPECT_EQ(cookies.Find(u"a"_s)->Value, u"3"_s);
    EXPECT_EQ(cookies.Items(2), nullptr);
    EXPECT_EQ(cookies.HeaderText(), u"a=3; A=2"_s);
}

// --- system proxy ----------------------------------------------------------------------------

struct ProxyCase : NamedRow {
    QString text;
    int kind;
    bool found;
    QString host;
    quint16 port;
};

class SystemProxyTest : public testing::TestWithParam<ProxyCase>
{
};

TEST_P(SystemProxyTest, ProxyOfTheKindInTheList)
{
    const ProxyCase &c = GetParam();
    QString host = u"old"_s;
    quint16 port = 1;
    EXPECT_EQ(ParseSystemProxy(c.text, c.kind, host, port), c.found);
    EXPECT_EQ(host, c.host);
    EXPECT_EQ(port, c.port);
}

INSTANTIATE_TEST_SUITE_P(Table, SystemProxyTest,
    testing::Values(ProxyCase { "direct", QString(), 0, false, QString(), 0 },
        ProxyCase {
            "ftp_of_list", u"http=proxy1:8080;ftp=proxy2:2121"_s, 2, true, u"proxy2"_s, 2121 },
        ProxyCase {
            "http_of_list", u"http=proxy1:8080;ftp=proxy2:2121"_s, 0, true, u"proxy1"_s, 8080 },
        ProxyCase { "one_for_all", u"proxy:3128"_s, 1, true, u"proxy"_s, 3128 },
        ProxyCase { "entry_without_port", u"ftp=proxy2"_s, 2, true, QString(), 0 },
        ProxyCase { "no_entry_for_kind", u"http=proxy1:8080"_s, 2, false, QString(), 0 },
        ProxyCase { "lower_case", u"HTTP=Proxy.Example:80"_s, 0, true, u"proxy.example"_s, 80 }),
    RowName);

TEST(SystemProxy, ListFromTheEnvironment)
{
    for (const char *name : { "http_proxy", "https_proxy", "ftp_proxy", "all_proxy", "HTTP_PROXY",
             "HTTPS_PROXY", "FTP_PROXY", "ALL_PROXY" })
        qunsetenv(name);
    EXPECT_TRUE(GetSystemProxyText().isEmpty());
    qputenv("all_proxy", "http://proxy:3128/");
    EXPECT_EQ(GetSystemProxyText(), u"proxy:3128"_s);
    qputenv("ftp_proxy", "http://user:secret@ftpproxy:2121");
    EXPECT_EQ(GetSystemProxyText(), u"http=proxy:3128;https=proxy:3128;ftp=ftpproxy:2121"_s)
        << "no login in the list";
    QString host;
    quint16 port = 0;
    EXPECT_TRUE(GetSystemProxy(2, host, port));
    EXPECT_EQ(host, u"ftpproxy"_s);
    EXPECT_EQ(port, 2121);
    qunsetenv("all_proxy");
    qunsetenv("ftp_proxy");
}

// --- texts -------------------------------------------------------------------------------------

TEST(TransferTexts, SizesStepByThousandAboveKibibyte)
{
    EXPECT_EQ(TransferSizeText(1500000, 0, tmDownload), u"1.50 MB"_s);
    EXPECT_EQ(TransferSizeText(1024, 0, tmDownload), u"1024.00 Byte"_s);
    EXPECT_EQ(TransferSizeText(2048, 0, tmDownload), u"2.05 kB"_s);
    EXPECT_EQ(TransferSizeText(2048, 1500000, tmDownload), u"2.05 kB von 1.50 MB"_s);
    EXPECT_EQ(TransferSizeText(40, 100, tmUpload), u"40.00 Prozent von 100.00 Prozent"_s);
    EXPECT_EQ(TransferRateText(250000, tmDownload), u"250.00 kB/sec"_s);
}

} // namespace
