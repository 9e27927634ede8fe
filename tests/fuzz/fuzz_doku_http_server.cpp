// Requests to the local document server, as a client on loopback sends them:
// every request gets an answer whose stated length matches what follows, and
// the server never hands out a file outside its document folder.

#include "documents/zub_doku_http_server.h"

#include "zub_fuzz_seeds.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace
{

struct TServer {
    QTemporaryDir root;
    std::unique_ptr<TFormZubDokuHttpServer> server;
    quint16 port = 0;
    QByteArray token;
};

TServer &Server()
{
    static TServer s;
    return s;
}

void Write(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

// The whole answer to one request; the server closes the connection after it.
QByteArray Exchange(quint16 port, const QByteArray &request)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        return {};
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    QByteArray answer;
    // libFuzzer's timer signal interrupts calls now and then: they are
    // repeated, or the answer would look cut short.
    const auto again = [](auto call) {
        for (;;) {
            const auto result = call();
            if (result >= 0 || errno != EINTR)
                return result;
        }
    };
    if (::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0) {
        again(
            [&] { return ::send(fd, request.constData(), size_t(request.size()), MSG_NOSIGNAL); });
        char buffer[65536];
        pollfd wait { fd, POLLIN, 0 };
        while (again([&] { return ::poll(&wait, 1, 30000); }) > 0) {
            const ssize_t n = again([&] { return ::recv(fd, buffer, sizeof buffer, 0); });
            if (n <= 0)
                break;
            answer.append(buffer, n);
        }
    }
    ::close(fd);
    return answer;
}

void CheckAnswer(const QByteArray &request, const QByteArray &answer)
{
    if (answer.isEmpty())
        return; // an incomplete request gets no answer
    if (!answer.startsWith("HTTP/1.1 "))
        zubfuzz::Fault("an answer without a status line");
    const qsizetype end = answer.indexOf("\r\n\r\n");
    if (end < 0)
        zubfuzz::Fault("an answer without the end of its header");
    const QList<QByteArray> lines = answer.left(end).split('\n');
    const int status = lines.value(0).split(' ').value(1).toInt();
    qint64 length = -1;
    for (const QByteArray &line : lines) {
        if (line.toLower().startsWith("content-length:"))
            length = line.mid(15).trimmed().toLongLong();
    }
    if (length < 0)
        zubfuzz::Fault("an answer without a valid length");
    const qint64 body = answer.size() - end - 4;
    if (request.startsWith("GET ") && (status == 200 || status == 206) && body != length)
        zubfuzz::Fault("the body differs from the length the header states");
    if (answer.contains("outside the folder"))
        zubfuzz::Fault("a file outside the document folder was served");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static int fakeArgc = 1;
    static char name[] = "fuzz_doku_http_server";
    static char *fakeArgv[] = { name, nullptr };
    static QCoreApplication app(fakeArgc, fakeArgv);
    TServer &s = Server();
    const QString docs = s.root.filePath(u"docs"_s);
    QByteArray pdf(200000, 'p');
    Write(docs + u"/a.pdf"_s, pdf);
    Write(docs + u"/Öl plan.htm"_s, "<html>page</html>");
    Write(docs + u"/sub/b.txt"_s, QByteArray("\xFF\xFE<\0h\0", 6));
    Write(s.root.filePath(u"secret.txt"_s), "outside the folder");
    QFile::link(s.root.filePath(u"secret.txt"_s), docs + u"/link.txt"_s);
    s.server = std::make_unique<TFormZubDokuHttpServer>(QString(), 1);
    s.server->AddDocumentFolder(docs);
    // Long enough that a busy machine never makes a reading client look idle.
    s.server->SetIdleTimeout(20000);
    s.port = s.server->GetPort().toUShort();
    s.token = s.server->Token().toLatin1();

    // "@T@" in an input stands for the server's token, "@D@" for its folder.
    const auto get = [](const QByteArray &path, const QByteArray &headers = {}) {
        return "GET /@T@@D@" + path + " HTTP/1.1\r\nHost: localhost\r\n" + headers + "\r\n";
    };
    zubfuzz::WriteSeedsIfEmpty(*argc, *argv,
        {
            { u"get"_s, get("/a.pdf") },
            { u"range"_s, get("/a.pdf", "Range: bytes=0-99\r\n") },
            { u"suffix"_s, get("/a.pdf", "Range: bytes=-10\r\n") },
            { u"open_range"_s, get("/a.pdf", "range:bytes=199990-\r\n") },
            { u"head"_s, "HEAD /@T@@D@/%C3%96l%20plan.htm HTTP/1.1\r\n\r\n" },
            { u"dots"_s, get("/sub/../sub/./b.txt?x=1") },
            { u"climb"_s, get("/../secret.txt") },
            { u"link"_s, get("/link.txt") },
            { u"no_token"_s, "GET /a.pdf HTTP/1.1\r\n\r\n" },
        });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    TServer &s = Server();
    QByteArray request(reinterpret_cast<const char *>(data), qsizetype(size));
    request.replace("@T@", s.token);
    request.replace("@D@", QFile::encodeName(s.root.filePath(u"docs"_s)));
    // Every request ends, so that none waits for the idle time-out.
    request += "\r\n\r\n";
    CheckAnswer(request, Exchange(s.port, request));
    return 0;
}
