// The local document server over real loopback HTTP, its paths and types,
// and the cache of deciphered copies.

#include "documents/zub_crypt_file_cache.h"
#include "documents/zub_doku_http_server.h"

#include "foundation/archive/zub_crypt.h"
#include "foundation/core/zub_exception.h"

#include "support/zub_test_clock.h"
#include "support/zub_test_files.h"
#include "support/zub_test_support.h"
#include "zub_doku_view_fixture.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QHostAddress>
#include <QIODevice>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QFile>

#include <QTest>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using zubtest::NamedRow;
using zubtest::RowName;

namespace
{

using dokutest::Enciphered;

// One parsed answer. headerLines still has the status line at index 0, and a reply that could not
// be parsed keeps status 0.
struct THttpReply {
    int status = 0;
    QByteArray head;
    QList<QByteArray> headerLines;
    QByteArray body;

    // Returns every value of a header, so a test can tell an absent one (empty list) from one sent
    // twice, as Cache-Control is for HTML pages. Names match without regard to case. The cut is at
    // the first colon, so the colons in a time of day stay in the value.
    QList<QByteArray> Values(const QByteArray &name) const
    {
        QList<QByteArray> values;
        for (const QByteArray &line : headerLines) {
            const qsizetype colon = line.indexOf(':');
            if (colon > 0 && line.left(colon).toLower() == name.toLower())
                values.append(line.mid(colon + 1).trimmed());
        }
        return values;
    }
};

// One request on a fresh connection; the server closes it after answering.
THttpReply Request(quint16 port, const QByteArray &method, const QByteArray &target,
    const QByteArray &extraHeaders = {})
{
    QTcpSocket socket;
    socket.connectToHost(QHostAddress(QHostAddress::LocalHost), port);
    EXPECT_TRUE(socket.waitForConnected(30000));
    // Each extra header must bring its own line end, because the "\r\n" added last is the blank
    // line that finishes the request.
    socket.write(
        method + ' ' + target + " HTTP/1.1\r\nHost: localhost\r\n" + extraHeaders + "\r\n");
    socket.waitForBytesWritten(30000);
    QByteArray all;
    while (socket.state() == QAbstractSocket::ConnectedState) {
        // A server that neither answers nor closes costs one 30-second wait here and then fails
        // the checks, instead of hanging the run.
        if (!socket.waitForReadyRead(30000))
            break;
        all += socket.readAll();
    }
    all += socket.readAll();
    THttpReply reply;
    const qsizetype end = all.indexOf("\r\n\r\n");
    EXPECT_GE(end, 0) << all.constData();
    reply.head = all.left(end);
    reply.body = all.mid(end + 4);
    reply.headerLines = reply.head.split('\n');
    // Splitting at '\n' leaves a '\r' at each line end, which would otherwise spoil comparisons of
    // whole lines.
    for (QByteArray &line : reply.headerLines)
        line = line.trimmed();
    reply.status = reply.headerLines.value(0).split(' ').value(1).toInt();
    return reply;
}

// The request target of a server address.
QByteArray TargetOf(const QString &url)
{
    const qsizetype slash = url.indexOf(u'/', u"http://"_s.size());
    return url.mid(slash).toLatin1();
}

// Lets large bodies be compared by a digest of 32 bytes, in place of the thousands of bytes they
// hold.
QByteArray Sha256(const QByteArray &bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
}

// Content that depends on the position: byte 100 is 'a' + 22, which is 'w'. A part cut one byte
// too early or too late therefore differs from the expected one, which a file of equal bytes would
// not show.
QByteArray Pattern(int size)
{
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i)
        bytes[i] = static_cast<char>('a' + i % 26);
    return bytes;
}

} // namespace

// --- paths and addresses -----------------------------------------------------------

TEST(DokuServerPaths, ResolvesDotSegmentsWithoutClimbingAboveRoot)
{
    // In "/a/../../b.htm" the first ".." removes "a" and the second finds nothing left to remove,
    // so the result is "/b.htm" and not an error. Empty segments from doubled slashes vanish as
    // well.
    const struct {
        const char16_t *in;
        const char16_t *out;
    } cases[] = {
        { u"", u"" },
        { u".", u"" },
        { u"..", u"" },
        { u"/a/../../b.htm", u"/b.htm" },
        { u"/a/./b/../c.pdf", u"/a/c.pdf" },
        { u"/../../etc/passwd", u"/etc/passwd" },
        { u"/docs/.", u"/docs" },
        { u"/docs//x.htm", u"/docs/x.htm" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(ResolveDotSegments(QString::fromUtf16(c.in)), QString::fromUtf16(c.out))
            << QString::fromUtf16(c.in).toStdString();
}

TEST(DokuServerPaths, EncodesAndDecodesUtf8)
{
    // Ö becomes its two UTF-8 bytes C3 96 and the space %20, while slashes stay as separators.
    // Decoding must give back the exact file name, since that name is then looked up on disk.
    EXPECT_EQ(EncodeUrlPath(u"/Docs/Ölplan 1.pdf"_s), u"/Docs/%C3%96lplan%201.pdf"_s);
    EXPECT_EQ(UrlPathToFileName(u"/Docs/%C3%96lplan%201.pdf"_s), u"/Docs/Ölplan 1.pdf"_s);
    // encoded dot segments are resolved after decoding
    EXPECT_EQ(UrlPathToFileName(u"/docs/%2E%2E/%2e%2E/etc/x"_s), u"/etc/x"_s);
}

TEST(DokuServerPaths, ContentTypes)
{
    QTemporaryDir dir;
    // Writes a real file, because for .txt the type depends on the first bytes and not on the name
    // alone.
    const auto file = [&](const QString &name, const QByteArray &bytes) {
        const QString path = dir.filePath(name);
        zubtest::WriteBytes(path, bytes);
        return path;
    };
    EXPECT_EQ(GetDocumentContentType(file(u"a.HTM"_s, "x")), u"text/html"_s);
    EXPECT_EQ(GetDocumentContentType(file(u"a.pdf"_s, "x")), u"application/pdf"_s);
    EXPECT_EQ(GetDocumentContentType(file(u"plain.txt"_s, "ab")), u"text/plain"_s);
    // A byte order mark of either UTF-16 order turns text/plain into text/html. The explicit
    // length 4 is needed because the data contains a zero byte, at which a plain literal would be
    // cut off.
    EXPECT_EQ(
        GetDocumentContentType(file(u"le.txt"_s, QByteArray("\xFF\xFEh\0", 4))), u"text/html"_s);
    EXPECT_EQ(
        GetDocumentContentType(file(u"be.txt"_s, QByteArray("\xFE\xFF\0h", 4))), u"text/html"_s);
    EXPECT_EQ(GetDocumentContentType(file(u"a.png"_s, "x")), u"image/png"_s);
    const QString ppt = GetDocumentContentType(file(u"a.ppt"_s, "x"));
    EXPECT_TRUE(ppt == u"application/vnd.ms-powerpoint"_s || ppt == u"application/mspowerpoint"_s)
        << ppt.toStdString();
    // An unknown extension falls back to a general binary type instead of an empty string.
    EXPECT_EQ(GetDocumentContentType(file(u"a.zzqq"_s, "x")), u"application/binary"_s);
}

// --- deciphered copies --------------------------------------------------------------

class CryptFileCacheTest : public ::testing::Test
{
protected:
    // The size grows with the index, so each file has its own content: index 1 has 101 bytes. A
    // repeated call writes the same path again, and the trimming test still expects the copy
    // already held to be used.
    QString MakeFile(int index)
    {
        const QString path = m_dir.filePath(u"doc%1.pdf"_s.arg(index));
        zubtest::WriteBytes(path, Enciphered(Pattern(100 + index), m_key));
        return path;
    }

    QTemporaryDir m_dir;
    QString m_key = u"secret"_s;
    // Declared before m_cache, so the clock exists when the cache is built and is destroyed after
    // it.
    zubtest::TManualClock m_clock;
    TCryptFileCache m_cache;
};

TEST_F(CryptFileCacheTest, DeciphersOnceAndDropsIdleCopies)
{
    const QString file = MakeFile(1);
    auto first = m_cache.GetStream(file, m_key, 1);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->readAll(), Pattern(101));
    // One millisecond below the limit, so the cleanup must keep the copy. The second GetStream
    // then counts as a new use.
    m_clock.Advance(TCryptFileCache::MaxIdleMs - 1);
    m_cache.Cleanup();
    auto second = m_cache.GetStream(file, m_key, 1);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->readAll(), Pattern(101));
    // This is a running total of decipherings, not the number of copies held; staying at 1 proves
    // that the second stream came from the cache.
    EXPECT_EQ(m_cache.DecipherCount(), 1);
    // another print flag is another copy
    EXPECT_TRUE(m_cache.GetStream(file, m_key, 0));
    EXPECT_EQ(m_cache.DecipherCount(), 2);

    // Both copies, one for each print flag, are now past the limit. They leave the cache although
    // the streams first and second are still in scope.
    m_clock.Advance(TCryptFileCache::MaxIdleMs + 1);
    m_cache.Cleanup();
    EXPECT_EQ(m_cache.Count(), 0);
}

TEST_F(CryptFileCacheTest, TrimsOnlyCopiesUnusedForHalfAMinute)
{
    // Eleven copies are more than the cache wants to keep, yet recent use protects them from the
    // first cleanup.
    for (int i = 0; i < 11; ++i)
        ASSERT_TRUE(m_cache.GetStream(MakeFile(i), m_key, 1));
    m_cache.Cleanup();
    EXPECT_EQ(m_cache.Count(), 11); // all used within the last 30 seconds

    // Now ten copies are old enough to be trimmed, and file 5, fetched again, is not. The cleanup
    // drops two, leaving 9.
    m_clock.Advance(TCryptFileCache::SpareRecentMs + 1);
    ASSERT_TRUE(m_cache.GetStream(MakeFile(5), m_key, 1)); // used again now
    m_cache.Cleanup();
    EXPECT_EQ(m_cache.Count(), 9);
    // the oldest went, the one used again stayed
    EXPECT_EQ(m_cache.DecipherCount(), 11);
    // File 5 comes from the cache and leaves the total at 11; file 0 was dropped and has to be
    // deciphered again, which makes 12. No Advance falls between the first eleven fetches, yet
    // file 0 is expected to be among the two that go.
    ASSERT_TRUE(m_cache.GetStream(MakeFile(5), m_key, 1));
    ASSERT_TRUE(m_cache.GetStream(MakeFile(0), m_key, 1));
    EXPECT_EQ(m_cache.DecipherCount(), 12);
}

TEST_F(CryptFileCacheTest, NoStreamForWhatCannotBeDeciphered)
{
    // Failure shows as an empty stream, not as an exception, and leaves no entry behind. The
    // server tests below build on this: a file that is not enciphered is sent as stored.
    const QString plain = m_dir.filePath(u"plain.pdf"_s);
    zubtest::WriteBytes(plain, "not enciphered at all");
    EXPECT_FALSE(m_cache.GetStream(plain, m_key, 1));
    EXPECT_FALSE(m_cache.GetStream(m_dir.filePath(u"missing.pdf"_s), m_key, 1));
    EXPECT_EQ(m_cache.Count(), 0);
}

// --- the server over loopback -------------------------------------------------------

class DokuHttpServerTest : public ::testing::Test
{
protected:
    // Gives each test its own folder and server. The server has an empty key because these files
    // are plain, and outside.txt sits beside the served folder, not in it, for the tests of
    // refused requests.
    void SetUp() override
    {
        m_docs = m_root.filePath(u"docs"_s);
        QDir().mkpath(m_docs);
        m_pdf = Pattern(300);
        zubtest::WriteBytes(m_docs + u"/Ölplan 1.pdf"_s, m_pdf);
        zubtest::WriteBytes(m_docs + u"/page.htm"_s, "<html>hello</html>");
        zubtest::WriteBytes(m_root.filePath(u"outside.txt"_s), "private");
        m_server = std::make_unique<TFormZubDokuHttpServer>(QString(), 1);
        m_server->AddDocumentFolder(m_docs);
        m_port = m_server->GetPort().toUShort();
    }

    // UrlFor also builds addresses for paths that are missing or not served, so tests can request
    // those and expect 404.
    QByteArray Target(const QString &path) const { return TargetOf(m_server->UrlFor(path)); }

    QTemporaryDir m_root;
    QString m_docs;
    QByteArray m_pdf;
    // Declared after m_root, so the server is gone before the temporary folder is removed.
    std::unique_ptr<TFormZubDokuHttpServer> m_server;
    quint16 m_port = 0;
};

TEST_F(DokuHttpServerTest, GetAndHeadWithDatesAndCacheLines)
{
    const QString pdf = m_docs + u"/Ölplan 1.pdf"_s;
    EXPECT_TRUE(m_server->UrlFor(pdf).endsWith(u"/docs/%C3%96lplan%201.pdf"_s));
    EXPECT_TRUE(m_server->UrlFor(pdf).startsWith(u"http://localhost:"_s + m_server->GetPort()));

    const THttpReply get = Request(m_port, "GET", Target(pdf));
    EXPECT_EQ(get.status, 200);
    EXPECT_EQ(get.body, m_pdf);
    EXPECT_EQ(get.Values("Content-Type"), QList<QByteArray> { "application/pdf" });
    ASSERT_EQ(get.Values("Last-Modified").size(), 1);
    EXPECT_TRUE(get.Values("Last-Modified").first().endsWith(" GMT"));
    // The PDF goes out without cache lines, unlike the HTML page below.
    EXPECT_TRUE(get.Values("Cache-Control").isEmpty());

    const THttpReply head = Request(m_port, "HEAD", Target(m_docs + u"/page.htm"_s));
    EXPECT_EQ(head.status, 200);
    EXPECT_TRUE(head.body.isEmpty());
    // HEAD must announce the length GET would send, here the 18 characters of
    // "<html>hello</html>", with no body following.
    EXPECT_EQ(head.Values("Content-Length"), QList<QByteArray> { "18" });
    EXPECT_EQ(head.Values("Last-Modified").size(), 1);
    // Two separate header lines in this order. The quotation marks in the second belong to the
    // value and are compared literally.
    EXPECT_EQ(head.Values("Cache-Control"),
        (QList<QByteArray> {
            "no-cache, must-revalidate", "post-check=0, pre-check=0\", \"private\"" }));
    EXPECT_TRUE(m_server->ServedDocuments().contains(pdf));
}

TEST_F(DokuHttpServerTest, ByteRanges)
{
    const QByteArray target = Target(m_docs + u"/Ölplan 1.pdf"_s);
    // Both ends of a range are inclusive, so 0-99 means 100 bytes.
    const THttpReply part = Request(m_port, "GET", target, "Range: bytes=0-99\r\n");
    EXPECT_EQ(part.status, 206);
    EXPECT_EQ(part.body, m_pdf.left(100));
    EXPECT_EQ(part.Values("Content-Range"), QList<QByteArray> { "bytes 0-99/300" });

    // Without a first position the number counts from the end: the last 10 of 300 bytes, 290 to
    // 299.
    const THttpReply tail = Request(m_port, "GET", target, "Range: bytes=-10\r\n");
    EXPECT_EQ(tail.status, 206);
    EXPECT_EQ(tail.body, m_pdf.right(10));

    const THttpReply beyond = Request(m_port, "GET", target, "Range: bytes=5000-\r\n");
    EXPECT_EQ(beyond.status, 416);
    EXPECT_TRUE(beyond.body.isEmpty());
}

// Range headers against a file of 200,000 bytes: a satisfiable range gives
// 206 with the part (an end past the file cut to it), an unsatisfiable one 416,
// and whatever is malformed or not one range the whole file with its length.
struct RangeCase : NamedRow {
    QByteArray header;
    int status;
    // Both positions are inclusive. The defaults span the whole file, so rows expecting 200 need
    // not name them, and rows expecting 416 never use them.
    qint64 first = 0;
    qint64 last = 199999;
};

class DokuHttpRangeTest : public DokuHttpServerTest, public testing::WithParamInterface<RangeCase>
{
};

TEST_P(DokuHttpRangeTest, AnswersAsRfc9110Says)
{
    const RangeCase &c = GetParam();
    const QByteArray file = Pattern(200000);
    // Written after the folder was added in SetUp, which shows that files are looked up at the
    // time of the request.
    zubtest::WriteBytes(m_docs + u"/big.pdf"_s, file);
    const THttpReply reply
        = Request(m_port, "GET", Target(m_docs + u"/big.pdf"_s), "Range: " + c.header + "\r\n");
    ASSERT_EQ(reply.status, c.status) << reply.head.constData();
    // No part exists to compare here, so the test ends early. The Content-Range still tells the
    // client the real size, with '*' in place of the positions.
    if (c.status == 416) {
        EXPECT_EQ(reply.Values("Content-Length"), QList<QByteArray> { "0" });
        EXPECT_EQ(reply.Values("Content-Range"), QList<QByteArray> { "bytes */200000" });
        EXPECT_TRUE(reply.body.isEmpty());
        return;
    }
    // For 199990 to 199999 this takes mid(199990, 10); the added 1 accounts for the inclusive end.
    const QByteArray part = file.mid(c.first, c.last - c.first + 1);
    EXPECT_EQ(
        reply.Values("Content-Length"), QList<QByteArray> { QByteArray::number(part.size()) });
    EXPECT_EQ(reply.body.size(), part.size());
    // EXPECT_TRUE on the comparison keeps up to 200,000 bytes out of a failure message; the sizes
    // are checked on their own just before.
    EXPECT_TRUE(reply.body == part);
    if (c.status == 206)
        EXPECT_EQ(reply.Values("Content-Range"),
            QList<QByteArray> { "bytes " + QByteArray::number(c.first) + '-'
                + QByteArray::number(c.last) + "/200000" });
    else
        EXPECT_TRUE(reply.Values("Content-Range").isEmpty());
}

// Numbers too large for 64 bits must not wrap around. As an end or suffix length they are cut to
// the file, as an open start they give 416, and with a smaller end behind them they count as last
// before first, hence 200. "-0" is well formed but selects no byte, so it gives 416, while "--5"
// is malformed and gets the whole file.
INSTANTIATE_TEST_SUITE_P(Table, DokuHttpRangeTest,
    testing::Values(RangeCase { { "first_hundred" }, "bytes=0-99", 206, 0, 99 },
        RangeCase { { "one_byte_upper_case_unit" }, "BYTES=7-7", 206, 7, 7 },
        RangeCase { { "open_end" }, "bytes=5-", 206, 5, 199999 },
        RangeCase { { "end_past_the_file_is_cut" }, "bytes=199990-300000", 206, 199990, 199999 },
        RangeCase {
            { "end_beyond_64_bits_is_cut" }, "bytes=0-99999999999999999999", 206, 0, 199999 },
        RangeCase { { "suffix" }, "bytes=-10", 206, 199990, 199999 },
        RangeCase {
            { "suffix_longer_than_the_file" }, "bytes=-99999999999999999999", 206, 0, 199999 },
        RangeCase { { "first_at_the_end" }, "bytes=200000-", 416 },
        RangeCase { { "first_beyond_64_bits" }, "bytes=99999999999999999999-5", 200 },
        RangeCase { { "first_beyond_64_bits_open" }, "bytes=99999999999999999999-", 416 },
        RangeCase { { "empty_suffix" }, "bytes=-0", 416 },
        RangeCase { { "last_before_first" }, "bytes=3-1", 200 },
        RangeCase { { "sign" }, "bytes=+1-5", 200 }, RangeCase { { "letters" }, "bytes=a-5", 200 },
        RangeCase { { "dash_only" }, "bytes=-", 200 },
        RangeCase { { "two_dashes" }, "bytes=1-2-3", 200 },
        RangeCase { { "negative_suffix" }, "bytes=--5", 200 },
        RangeCase { { "several_ranges" }, "bytes=0-1,5-6", 200 },
        RangeCase { { "other_unit" }, "items=0-5", 200 },
        RangeCase { { "no_equals" }, "bytes 0-5", 200 }),
    RowName);

TEST_F(DokuHttpServerTest, DropsAClientThatStopsReading)
{
    // Large enough to fill the socket buffers of both ends.
    const qint64 size = qint64(48) << 20;
    {
        // resize sets the length without writing 48 MiB of content, and the inner block closes the
        // file before the server opens it.
        QFile big(m_docs + u"/big.pdf"_s);
        ASSERT_TRUE(big.open(QIODevice::WriteOnly));
        ASSERT_TRUE(big.resize(size));
    }
    // Shortened so that the stalled client is dropped soon; the long wait further down is just an
    // upper bound for slow machines.
    m_server->SetIdleTimeout(1500);

    // A plain socket with a small receive window that reads the status line
    // and then nothing more.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    // The buffer has to be set before connect, because the window offered to the server is settled
    // while the connection is made.
    const int window = 4096;
    ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &window, sizeof window);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_port = htons(m_port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
    const QByteArray request
        = "GET " + Target(m_docs + u"/big.pdf"_s) + " HTTP/1.1\r\nHost: localhost\r\n\r\n";
    ASSERT_EQ(::send(fd, request.constData(), size_t(request.size()), 0), request.size());
    char start[12] = {};
    // MSG_WAITALL waits for the full 12 bytes, exactly "HTTP/1.1 200". The array has no
    // terminating zero, which is why its size is passed on when comparing.
    ASSERT_EQ(::recv(fd, start, sizeof start, MSG_WAITALL), ssize_t(sizeof start));
    EXPECT_EQ(QByteArray(start, sizeof start), "HTTP/1.1 200");

    // The server gives up on the connection after the idle time-out.
    EXPECT_TRUE(QTest::qWaitFor([&] { return m_server->OpenConnections() == 0; }, 120000));

    // What the client reads now ends before the whole file.
    qint64 received = 0;
    char buffer[65536];
    for (;;) {
        // Returns 0 after an orderly close and -1 after a reset. Either may follow when the server
        // gives up, so both end the loop; bytes already buffered are still counted.
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0)
            break;
        received += n;
    }
    ::close(fd);
    EXPECT_LT(received, size);
}

// A client that sends more after its request (a second, pipelined request, or
// bytes a broken client appends) still gets the whole answer: the server does
// not close on unread bytes, which would reset the connection and throw away
// what the client has not read yet.
TEST_F(DokuHttpServerTest, DeliversTheWholeAnswerWhenTheClientSendsMoreAfterItsRequest)
{
    const QByteArray file = Pattern(200000);
    zubtest::WriteBytes(m_docs + u"/big.pdf"_s, file);
    // A small receive window keeps most of the answer in the server's buffers
    // while the client sends its extra bytes.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    // Set before connecting, as the window is settled during the handshake.
    const int window = 4096;
    ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &window, sizeof window);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_port = htons(m_port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
    const QByteArray request
        = "GET " + Target(m_docs + u"/big.pdf"_s) + " HTTP/1.1\r\nHost: localhost\r\n\r\n";
    ASSERT_EQ(::send(fd, request.constData(), size_t(request.size()), 0), request.size());
    char start[12] = {};
    ASSERT_EQ(::recv(fd, start, sizeof start, MSG_WAITALL), ssize_t(sizeof start));
    EXPECT_EQ(QByteArray(start, sizeof start), "HTTP/1.1 200");
    const QByteArray more = "GET /second HTTP/1.1\r\n\r\n";
    // Without MSG_NOSIGNAL, sending on a connection the server had already closed would raise
    // SIGPIPE and end the whole test program instead of failing this check.
    ASSERT_EQ(::send(fd, more.constData(), size_t(more.size()), MSG_NOSIGNAL), more.size());
    // Then the rest of the answer, as slowly as the small window lets it come.
    QByteArray answer(start, sizeof start);
    char buffer[4096];
    for (;;) {
        // A result of 0 means that the server has finished sending. It has not dropped the
        // connection by then, as the count of 1 after the loop shows.
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0)
            break;
        answer.append(buffer, n);
    }
    // The client has seen the end of the answer while the server still holds
    // the connection, reading what the client may send, until it closes.
    EXPECT_EQ(m_server->OpenConnections(), 1);
    ::close(fd);
    // Subtracting the header and its 4 closing bytes leaves the body, which must be the full
    // 200,000 bytes. A reset caused by the unread extra request would cut it short.
    const qsizetype end = answer.indexOf("\r\n\r\n");
    ASSERT_GE(end, 0);
    EXPECT_EQ(answer.size() - end - 4, file.size());
    EXPECT_TRUE(answer.mid(end + 4) == file);
    // Once the client has closed, the server has nothing more to wait for and lets the connection
    // go.
    EXPECT_TRUE(QTest::qWaitFor([&] { return m_server->OpenConnections() == 0; }, 120000));
}

// A client that has its answer but never closes is let go after the idle time-out.
TEST_F(DokuHttpServerTest, ClosesAnAnsweredConnectionTheClientKeepsOpen)
{
    m_server->SetIdleTimeout(1500);
    QTcpSocket socket;
    socket.connectToHost(QHostAddress(QHostAddress::LocalHost), m_port);
    ASSERT_TRUE(socket.waitForConnected(30000));
    socket.write("GET " + Target(m_docs + u"/Ölplan 1.pdf"_s) + " HTTP/1.1\r\n\r\n");
    QByteArray answer;
    // Stops when the content has arrived, not when the connection closes, since the server keeps
    // it open until the time-out.
    while (!answer.endsWith(m_pdf) && socket.waitForReadyRead(30000))
        answer += socket.readAll();
    EXPECT_TRUE(answer.endsWith(m_pdf));
    EXPECT_TRUE(QTest::qWaitFor([&] { return m_server->OpenConnections() == 0; }, 120000));
}

TEST_F(DokuHttpServerTest, AnswersNotFoundOutsideWhatItMayServe)
{
    const QString token = m_server->Token();
    const QByteArray good = Target(m_docs + u"/page.htm"_s);
    // Each row changes one thing about a request. The encoded climb decodes to a file that exists,
    // so its 404 is a refusal and not a missing file. The wrong token has the right length, so its
    // content alone decides. Unsupported methods get the same 404 as everything else.
    const struct {
        const char *what;
        QByteArray method;
        QByteArray target;
    } cases[] = {
        { "missing file", "GET", Target(m_docs + u"/missing.pdf"_s) },
        { "outside the folders", "GET", Target(m_root.filePath(u"outside.txt"_s)) },
        { "climbing out", "GET", good.left(good.lastIndexOf('/')) + "/%2E%2E/outside.txt" },
        { "without token", "GET", EncodeUrlPath(m_docs + u"/page.htm"_s).toLatin1() },
        { "wrong token", "GET",
            '/' + QByteArray(token.size(), 'a')
                + EncodeUrlPath(m_docs + u"/page.htm"_s).toLatin1() },
        { "a folder", "GET", Target(m_docs) },
        { "unknown method", "DELETE", good },
        { "post", "POST", good },
    };
    for (const auto &c : cases)
        EXPECT_EQ(Request(m_port, c.method, c.target).status, 404) << c.what;
    // The counter-check: the address used for DELETE and POST works with GET, so their 404 came
    // from the method.
    EXPECT_EQ(Request(m_port, "GET", good).status, 200);
}

TEST_F(DokuHttpServerTest, ServesRegisteredFilesWithTheirOwnKey)
{
    const QString drawing = m_root.filePath(u"drawing.svg"_s);
    const QByteArray plain = Pattern(5000);
    zubtest::WriteBytes(drawing, Enciphered(plain, u"drawing-key"_s));
    // The drawing lies beside the served folder, so without a registration it is refused even
    // though the token is right.
    EXPECT_EQ(Request(m_port, "GET", Target(drawing)).status, 404);

    // Registering opens this one path and supplies its key, while the server's own key is empty.
    m_server->Files().AddFile(drawing, u"drawing-key"_s, true);
    const THttpReply reply = Request(m_port, "GET", Target(drawing));
    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(Sha256(reply.body), Sha256(plain));

    // Removal must take effect at once, even though the content has just been deciphered and sent.
    m_server->Files().RemoveFile(drawing);
    EXPECT_EQ(Request(m_port, "GET", Target(drawing)).status, 404);
}

TEST(DokuHttpServer, DeciphersWithItsKeyOnceAndFallsBackToPlainBytes)
{
    QTemporaryDir dir;
    const QByteArray plain = Pattern(70000);
    const QString enciphered = dir.filePath(u"manual.pdf"_s);
    zubtest::WriteBytes(enciphered, Enciphered(plain, u"dbpass"_s));
    const QString clear = dir.filePath(u"clear.htm"_s);
    zubtest::WriteBytes(clear, "<p>plain</p>");

    TFormZubDokuHttpServer server(u"dbpass"_s, 1);
    server.AddDocumentFolder(dir.path());
    const quint16 port = server.GetPort().toUShort();
    const THttpReply first = Request(port, "GET", TargetOf(server.UrlFor(enciphered)));
    EXPECT_EQ(first.status, 200);
    EXPECT_EQ(Sha256(first.body), Sha256(plain));
    // Range positions count in the deciphered content, not in the stored file. The total of 1
    // below shows that this request reused the copy made for the first one.
    const THttpReply range
        = Request(port, "GET", TargetOf(server.UrlFor(enciphered)), "Range: bytes=100-199\r\n");
    EXPECT_EQ(range.status, 206);
    EXPECT_EQ(range.body, plain.mid(100, 100));
    EXPECT_EQ(server.DecipherCount(), 1);

    // the content, not the stored bytes, decides whether text is HTML
    const QString text = dir.filePath(u"note.txt"_s);
    // On disk the byte order mark is hidden by the enciphering, so the type comes out as HTML only
    // if the server looks at the deciphered bytes.
    zubtest::WriteBytes(text, Enciphered(QByteArray("\xFF\xFEh\0i\0", 6), u"dbpass"_s));
    const THttpReply note = Request(port, "GET", TargetOf(server.UrlFor(text)));
    EXPECT_EQ(note.Values("Content-Type"), QList<QByteArray> { "text/html" });

    // a file that is not enciphered goes out as it stands
    EXPECT_EQ(Request(port, "GET", TargetOf(server.UrlFor(clear))).body, "<p>plain</p>");
}

TEST(DokuHttpServer, TakesTheNextPortWhenTheFirstIsTaken)
{
    // Holds the first free port from 3000 upwards until the test ends, so the server is certain to
    // find it occupied and must settle on a higher one.
    QTcpServer blocker;
    quint16 taken = 3000;
    while (!blocker.listen(QHostAddress(QHostAddress::LocalHost), taken))
        ++taken;
    TFormZubDokuHttpServer server(QString(), 1, taken, 4000);
    EXPECT_GT(server.GetPort().toUShort(), taken);
    EXPECT_EQ(server.Caption(), u"Server Port: "_s + server.GetPort());
    // The file need not exist, since building an address does not look at the disk.
    EXPECT_TRUE(
        server.UrlFor(u"/x.pdf"_s).startsWith(u"http://localhost:"_s + server.GetPort() + u'/'));

    // no port left at all
    EXPECT_THROW(TFormZubDokuHttpServer(QString(), 1, taken, taken), QKException);
}

TEST(DokuHttpServer, ProcessServerKeepsItsFirstKeyAndLeavesWebAddresses)
{
    // The server is shared by the whole process, so one left over from an earlier test would
    // already have a key and break the checks below.
    ShutDownDokuServer();
    EXPECT_EQ(GetDokuServerUrl(u"HTTPS://example.com/a.pdf"_s, u"k"_s, 1),
        u"HTTPS://example.com/a.pdf"_s);
    EXPECT_EQ(
        GetDokuServerUrl(u"http://example.com/a.pdf"_s, u"k"_s, 1), u"http://example.com/a.pdf"_s);
    // Web addresses come back unchanged, whatever the case of their scheme, and asking for them
    // starts no server.
    EXPECT_EQ(RunningDokuServer(), nullptr);

    QTemporaryDir dir;
    const QByteArray plain = Pattern(1000);
    const QString file = dir.filePath(u"a b.pdf"_s);
    zubtest::WriteBytes(file, Enciphered(plain, u"first"_s));

    // This call starts the server and fixes its key. The later calls with "second" reach the same
    // instance and get the same address, so addresses handed out earlier stay valid.
    const QString url = GetDokuServerUrl(file, u"first"_s, 1);
    TFormZubDokuHttpServer &server = GetDokuServer(u"second"_s, 0);
    EXPECT_EQ(&server, RunningDokuServer());
    EXPECT_EQ(server.Key(), u"first"_s);
    EXPECT_EQ(GetDokuServerUrl(file, u"second"_s, 1), url);
    // the address names the file, which may now be served
    const THttpReply reply = Request(server.GetPort().toUShort(), "GET", TargetOf(url));
    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(reply.body, plain);
    // The reference server must not be used from here on, because the object it names is gone.
    ShutDownDokuServer();
    EXPECT_EQ(RunningDokuServer(), nullptr);
}
