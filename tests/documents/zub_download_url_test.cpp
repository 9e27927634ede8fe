// Downloads over a loopback HTTP server started by the test, and the XML
// parser reading a file and its style sheets by address.

#include "documents/zub_doku_parsers.h"
#include "documents/zub_download_url.h"

#include "support/zub_test_files.h"
#include "support/zub_test_support.h"

#include <QHash>
#include <QTcpServer>
#include <QTcpSocket>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace Qt::StringLiterals;

namespace
{

// Serves fixed answers on 127.0.0.1 from a thread of its own (the client
// under test blocks the main thread). Unknown paths get 404.
class TLoopbackHttp
{
public:
    explicit TLoopbackHttp(QHash<QByteArray, QByteArray> files)
        : m_files(std::move(files))
    {
        std::atomic<int> port { -1 };
        m_thread = std::thread([this, &port] {
            QTcpServer server;
            port = server.listen(QHostAddress::LocalHost) ? int(server.serverPort()) : 0;
            while (!m_stop) {
                if (!server.waitForNewConnection(100))
                    continue;
                std::unique_ptr<QTcpSocket> socket(server.nextPendingConnection());
                QByteArray request;
                while (!request.contains("\r\n\r\n") && socket->waitForReadyRead(5000))
                    request += socket->readAll();
                const QByteArray path = request.split(' ').value(1);
                ++m_requests;
                QByteArray answer;
                if (m_files.contains(path)) {
                    const QByteArray body = m_files.value(path);
                    answer = "HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(body.size())
                        + "\r\nConnection: close\r\n\r\n" + body;
                } else {
                    answer = "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: "
                             "close\r\n\r\n";
                }
                socket->write(answer);
                socket->waitForBytesWritten(5000);
                socket->disconnectFromHost();
                if (socket->state() != QAbstractSocket::UnconnectedState)
                    socket->waitForDisconnected(5000);
            }
        });
        while (port < 0)
            std::this_thread::yield();
        m_port = port;
    }
    ~TLoopbackHttp()
    {
        m_stop = true;
        m_thread.join();
    }
    QString Url(const QString &path) const
    {
        return u"http://127.0.0.1:%1%2"_s.arg(m_port).arg(path);
    }
    int Requests() const { return m_requests; }

private:
    QHash<QByteArray, QByteArray> m_files;
    std::thread m_thread;
    std::atomic<bool> m_stop { false };
    std::atomic<int> m_requests { 0 };
    int m_port = 0;
};

} // namespace

TEST(DownloadUrl, Download_WritesTheBody_FailuresLeaveNoFileAndAMessage)
{
    TLoopbackHttp server({ { "/a.xml", "<?xml version=\"1.0\"?><a/>" } });
    const QString folder = zubtest::NewFolder();

    TQKDownloadUrl download;
    ASSERT_TRUE(download.Download(server.Url(u"/a.xml"_s), folder + u"/a.tmp"_s));
    EXPECT_EQ(zubtest::ReadBytes(folder + u"/a.tmp"_s), "<?xml version=\"1.0\"?><a/>");
    EXPECT_TRUE(download.Messages().isEmpty());

    TQKDownloadUrl missing;
    EXPECT_FALSE(missing.Download(server.Url(u"/gone.xml"_s), folder + u"/b.tmp"_s));
    EXPECT_FALSE(QFileInfo::exists(folder + u"/b.tmp"_s));
    EXPECT_EQ(missing.Messages(), QStringList { u"StatusCode: 404, Message: Not Found"_s });

    // Only http(s): no local files through the downloader.
    TQKDownloadUrl local;
    EXPECT_FALSE(local.Download(u"file:///etc/passwd"_s, folder + u"/c.tmp"_s));
    EXPECT_FALSE(QFileInfo::exists(folder + u"/c.tmp"_s));
    EXPECT_EQ(local.Messages().size(), 1);
}

TEST(DownloadUrl, XmlByAddress_ReadsItsStylesheetsByAddressToo)
{
    TLoopbackHttp server({
        { "/doc/data.xml",
            "<?xml version=\"1.0\"?>\n<?xml-stylesheet type=\"text/xsl\" "
            "href=\"xsl/main.xsl\"?>\n<d/>" },
        { "/doc/xsl/main.xsl",
            "<?xml version=\"1.0\"?>\n<xsl:stylesheet version=\"1.0\" "
            "xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\"><xsl:include href=\"gone.xsl\"/>"
            "</xsl:stylesheet>" },
    });
    TQKFileParser parser;
    parser.Parse(server.Url(u"/doc/data.xml"_s));
    EXPECT_EQ(parser.References(),
        QStringList({ server.Url(u"/doc/xsl/gone.xsl"_s), server.Url(u"/doc/xsl/main.xsl"_s) }));
    EXPECT_EQ(parser.Messages(), QStringList { u"StatusCode: 404, Message: Not Found"_s });
    EXPECT_EQ(server.Requests(), 3);
}
