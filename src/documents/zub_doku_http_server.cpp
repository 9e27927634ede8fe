/*
 * Serves registered documents over HTTP to viewers on the same machine. GetDokuServerUrl registers
 * a path and builds its address; a request for it is collected by a TQKHttpConnection, checked in
 * HandleRequest for token and registration, and answered by SendFile, which hands the opened or
 * deciphered content back to the connection for sending in chunks. The owner object belongs to its
 * caller's thread, while the server object, its sockets and its cache work in a separate server
 * thread. The two sides share the file register and the list of served paths under locks, and the
 * counters and the time-out as atomics.
 */
#include "documents/zub_doku_http_server.h"

#include "documents/documents_logging.h"

#include "foundation/core/zub_exception.h"
#include "ui/zub_translate.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QLocale>
#include <QMimeDatabase>
#include <QMutexLocker>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>

#include <limits>

#include <sys/socket.h>

using namespace Qt::StringLiterals;

// --- paths and addresses -----------------------------------------------------------

QString ResolveDotSegments(const QString &path)
{
    if (path.isEmpty() || path == u"."_s || path == u".."_s)
        return {};
    const bool absolute = path.startsWith(u'/');
    // Used as a stack: a name is pushed and ".." pops the last one. "/a//b/../c" pushes a and b,
    // pops b, pushes c and gives "/a/c". "/../x" gives "/x", while the relative "../../x" keeps
    // both its ".." segments.
    QStringList kept;
    const QStringList segments = path.split(u'/');
    for (qsizetype i = 0; i < segments.size(); ++i) {
        const QString &segment = segments.at(i);
        if (segment == u"."_s)
            continue;
        if (segment == u".."_s) {
            // never above the root
            if (!kept.isEmpty() && kept.constLast() != u".."_s)
                kept.removeLast();
            else if (!absolute)
                kept.append(segment);
            continue;
        }
        // The empty last segment stays, so a trailing slash survives: "/a/b/" comes back
        // unchanged. The empty segment before a leading slash is dropped here and the slash put
        // back after the join.
        if (segment.isEmpty() && i != segments.size() - 1)
            continue; // doubled or leading separators
        kept.append(segment);
    }
    QString result = kept.join(u'/');
    if (absolute)
        result.prepend(u'/');
    return result;
}

QString UrlPathToFileName(const QString &text)
{
    // Decoding must come before resolving, otherwise an encoded ".." would pass as an ordinary
    // name: "/a/%2E%2E/b" has to become "/b".
    return ResolveDotSegments(QString::fromUtf8(QByteArray::fromPercentEncoding(text.toUtf8())));
}

QString EncodeUrlPath(const QString &path)
{
    static const char hex[] = "0123456789ABCDEF";
    QString result;
    const QByteArray bytes = path.toUtf8();
    for (const char c : bytes) {
        // Unsigned, because a byte above 127 in a signed char would be negative and b >> 4 would
        // index outside the digit table. The letter ä is the bytes C3 A4 and becomes "%C3%A4".
        const auto b = static_cast<unsigned char>(c);
        // "%" and "?" are not kept. So decoding gives back the exact path, and a question mark in
        // a file name is not taken for the start of a query in HandleRequest.
        const bool keep = (b >= '0' && b <= '9') || (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z')
            || b == '-' || b == '.' || b == '/' || b == ':' || b == '_' || b == '\\';
        if (keep) {
            result.append(QLatin1Char(static_cast<char>(b)));
        } else {
            result.append(u'%');
            result.append(QLatin1Char(hex[b >> 4]));
            result.append(QLatin1Char(hex[b & 15]));
        }
    }
    return result;
}

QString GetDocumentContentType(const QString &fileName, QIODevice *content)
{
    static const QHash<QString, QString> table {
        { u"htm"_s, u"text/html"_s },
        { u"html"_s, u"text/html"_s },
        { u"gif"_s, u"image/gif"_s },
        { u"bmp"_s, u"image/bmp"_s },
        { u"jpg"_s, u"image/jpeg"_s },
        { u"jpeg"_s, u"image/jpeg"_s },
        { u"txt"_s, u"text/plain"_s },
        { u"css"_s, u"text/css"_s },
        { u"wav"_s, u"audio/x-wav"_s },
        { u"ico"_s, u"image/x-icon"_s },
        { u"wml"_s, u"text/vnd.wap.wml"_s },
        { u"wbmp"_s, u"image/vnd.wap.wbmp"_s },
        { u"wmlc"_s, u"application/vnd.wap.wmlc"_s },
        { u"wmlscript"_s, u"text/vnd.wap.wmlscript"_s },
        { u"wmlscriptc"_s, u"application/vnd.wap.wmlscriptc"_s },
        { u"pdf"_s, u"application/pdf"_s },
    };
    const QString extension = QFileInfo(fileName).suffix().toLower();
    QString type = table.value(extension, u"application/binary"_s);
    if (type == u"application/binary"_s && !extension.isEmpty()) {
        // the system's MIME database stands in for the registry's types
        const QMimeType mime
            = QMimeDatabase().mimeTypeForFile(fileName, QMimeDatabase::MatchExtension);
        // The default type is the database's answer for an unknown extension, so it does not
        // replace "application/binary".
        if (mime.isValid() && !mime.isDefault())
            type = mime.name();
        else if (extension == u"ppt"_s)
            type = u"application/mspowerpoint"_s;
    }
    if (type == u"text/plain"_s) {
        QByteArray start;
        if (content) {
            // peek leaves the read position where it is, so the caller can still send the content
            // from its start.
            start = content->peek(2);
        } else {
            QFile file(fileName);
            if (file.open(QIODevice::ReadOnly))
                start = file.read(2);
        }
        if (start == QByteArray("\xFF\xFE", 2) || start == QByteArray("\xFE\xFF", 2))
            type = u"text/html"_s;
    }
    return type;
}

// --- what may be served -------------------------------------------------------------

namespace
{

// Gives one spelling per file, with links resolved, for the register's keys. A path that does not
// exist has no canonical form and is only made absolute and cleaned; Lookup finds such an entry
// later only if that spelling equals the canonical path the file then has.
QString CanonicalOrClean(const QString &path)
{
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(QFileInfo(path).absoluteFilePath()) : canonical;
}

} // namespace

void TDokuServerFiles::AddFolder(const QString &folder)
{
    if (folder.isEmpty())
        return;
    // Resolved before the lock is taken, so that slow file system access does not hold up the
    // other thread.
    const QString clean = CanonicalOrClean(folder);
    QMutexLocker locker(&m_lock);
    if (!m_folders.contains(clean))
        m_folders.append(clean);
}

void TDokuServerFiles::AddFile(const QString &fileName, const QString &key, bool ownKey)
{
    if (fileName.isEmpty())
        return;
    const QString clean = CanonicalOrClean(fileName);
    QMutexLocker locker(&m_lock);
    // An entry with its own key is replaced only by another one with its own key. GetDokuServerUrl
    // registers with ownKey false, so asking for an address again does not lose the key.
    auto it = m_files.find(clean);
    if (it != m_files.end() && it->ownKey && !ownKey)
        return; // a file registered with its own key keeps it
    m_files.insert(clean, TEntry { key, ownKey });
}

// Removes only the single registration; a file inside a registered folder can still be served
// afterwards.
void TDokuServerFiles::RemoveFile(const QString &fileName)
{
    const QString clean = CanonicalOrClean(fileName);
    QMutexLocker locker(&m_lock);
    m_files.remove(clean);
}

// Judges the file by its canonical path, so a link inside a document folder that points elsewhere
// counts as the place it points to. Single files are tried before folders because only they can
// carry their own key. On false, key and ownKey are left untouched.
bool TDokuServerFiles::Lookup(const QString &fileName, QString &key, bool &ownKey) const
{
    const QString canonical = QFileInfo(fileName).canonicalFilePath();
    if (canonical.isEmpty())
        return false;
    QMutexLocker locker(&m_lock);
    const auto it = m_files.constFind(canonical);
    if (it != m_files.constEnd()) {
        key = it->key;
        ownKey = it->ownKey;
        return true;
    }
    for (const QString &folder : m_folders) {
        // The closing slash keeps the folder "/docs" from matching "/docs2/a.pdf".
        const QString prefix = folder.endsWith(u'/') ? folder : folder + u'/';
        if (canonical.startsWith(prefix)) {
            key.clear();
            ownKey = false;
            return true;
        }
    }
    return false;
}

// --- one client connection ----------------------------------------------------------

class TQKHttpConnection : public QObject
{
public:
    // The connection is a child of its socket and is freed with it, so no list of connections is
    // kept and every ending goes through the socket's deleteLater. The constructor and destructor
    // keep the server's count of open connections in step.
    TQKHttpConnection(QTcpSocket *socket, TQKHttpServer *server, int idleTimeoutMs)
        : QObject(socket)
        , m_socket(socket)
        , m_server(server)
    {
        m_server->ConnectionOpened();
        connect(socket, &QTcpSocket::readyRead, this, &TQKHttpConnection::OnReadyRead);
        connect(socket, &QTcpSocket::bytesWritten, this, &TQKHttpConnection::OnBytesWritten);
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        // A client that never finishes its request does not keep the socket,
        // however slowly it sends.
        QTimer::singleShot(idleTimeoutMs, this, [this] {
            // This timer is not restarted by arriving bytes, so it limits the whole request. Once
            // the header is complete it has no effect, and m_idle takes over.
            if (!m_handled)
                Drop("the request did not arrive in time");
        });
        // Nor does one that stops reading the answer.
        m_idle.setSingleShot(true);
        m_idle.setInterval(idleTimeoutMs);
        connect(&m_idle, &QTimer::timeout, this, [this] {
            if (m_lingering) {
                // Everything is sent; a client that neither reads nor closes
                // is left to the system, which still delivers what it holds.
                m_socket->readAll();
                m_socket->close();
                m_socket->deleteLater();
            } else if (m_handled) {
                Drop("the client stopped reading");
            }
        });
    }

    ~TQKHttpConnection() override { m_server->ConnectionClosed(); }

    // Sends the header, then the body (if any), then closes.
    void Send(const QByteArray &header, std::unique_ptr<QIODevice> body, qint64 length)
    {
        // The body is sent from its current position, so the caller must seek first. Without a
        // body nothing remains and Pump goes straight on to ending the answer.
        m_body = std::move(body);
        m_remaining = m_body ? length : 0;
        m_socket->write(header);
        m_idle.start();
        Pump();
    }

private:
    static constexpr qint64 MaxHeaderBytes = 65536;
    static constexpr qint64 ChunkBytes = 65536;

    void Drop(const char *why)
    {
        qCDebug(lcDocuments) << "document server connection dropped:" << why;
        m_body.reset();
        // abort closes at once and discards what is still unsent, unlike FinishSending. If the
        // disconnected signal also asks for the deletion, the socket is still deleted only once.
        m_socket->abort();
        m_socket->deleteLater();
    }

    void OnBytesWritten()
    {
        if (m_handled)
            m_idle.start(); // the client reads: it has the full time again
        Pump();
    }

    // Ends the answer without resetting the connection: closing a socket
    // with unread bytes from the client (a second request, trailing bytes)
    // makes the system reset it, and the client loses what it has not read
    // yet. So only the sending side is shut once everything is handed over,
    // whatever the client still sends is read and dropped, and the socket
    // goes when the client closes its side or stops for the idle time-out.
    void FinishSending()
    {
        // Pump comes here again after each write, so the call simply returns until the socket's
        // buffer is empty, and m_lingering keeps the shutdown from happening twice.
        if (m_lingering || m_socket->bytesToWrite() > 0)
            return;
        m_lingering = true;
        // The descriptor is used directly because disconnectFromHost closes both directions; it
        // serves only as the fallback when the shutdown fails.
        const qintptr fd = m_socket->socketDescriptor();
        if (fd < 0 || ::shutdown(int(fd), SHUT_WR) != 0) {
            m_socket->disconnectFromHost();
            return;
        }
        m_idle.start();
    }

    void OnReadyRead()
    {
        if (m_handled) {
            m_socket->readAll(); // one request per connection
            return;
        }
        // A header may arrive in several pieces, so the bytes are gathered until the blank line
        // that ends it. The size limit applies while that end has not been seen.
        m_request += m_socket->readAll();
        const qsizetype end = m_request.indexOf("\r\n\r\n");
        if (end < 0) {
            if (m_request.size() > MaxHeaderBytes)
                Drop("the request header is too long");
            return;
        }
        // Set before HandleRequest, because the answer may be sent completely within that call and
        // Pump ends it only when the flag is set.
        m_handled = true;
        const QList<QByteArray> lines = m_request.left(end).split('\n');
        // "GET /x/a.pdf HTTP/1.1" gives the method "GET" and the target "/x/a.pdf". value()
        // returns an empty array for a missing part, so a malformed line ends as a 404 and not as
        // an access out of range.
        const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
        QByteArray range;
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QByteArray line = lines.at(i).trimmed();
            const qsizetype colon = line.indexOf(':');
            // Header names are compared without regard to case; if Range is repeated, the last one
            // counts.
            if (colon > 0 && line.left(colon).trimmed().toLower() == "range")
                range = line.mid(colon + 1).trimmed();
        }
        m_server->HandleRequest(this, requestLine.value(0), requestLine.value(1), range);
    }

    void Pump()
    {
        // Reads on only while less than 262144 bytes wait in the socket, so a large document is
        // never held in memory as a whole by this loop; bytesWritten calls it again as the client
        // reads. A body of 150000 bytes goes out as 65536, 65536 and 18928.
        while (m_body && m_remaining > 0 && m_socket->bytesToWrite() < 4 * ChunkBytes) {
            const QByteArray chunk = m_body->read(std::min(ChunkBytes, m_remaining));
            if (chunk.isEmpty()) {
                m_remaining = 0; // the file got shorter: end here
                break;
            }
            m_remaining -= chunk.size();
            m_socket->write(chunk);
        }
        if (m_handled && m_remaining <= 0) {
            // Frees the file or stream now, not only when the lingering connection finally goes.
            m_body.reset();
            FinishSending(); // once everything is written
        }
    }

    QTcpSocket *m_socket;
    TQKHttpServer *m_server;
    QByteArray m_request;
    // Set once the request header is complete; from then on, input is read and dropped.
    bool m_handled = false;
    // Set once the whole answer has left the socket's buffer and the sending side is being shut.
    bool m_lingering = false;
    std::unique_ptr<QIODevice> m_body;
    // Bytes of the body not yet handed to the socket; what the socket still buffers is not
    // included.
    qint64 m_remaining = 0;
    QTimer m_idle;
};

// --- the server ---------------------------------------------------------------------

namespace
{

QByteArray ReasonOf(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 206:
        return "Partial Content";
    case 404:
        return "Not Found";
    case 416:
        return "Requested Range Not Satisfiable";
    default:
        return "Error";
    }
}

// SendFile answers None with 200 and the whole file, Satisfiable with 206 and Unsatisfiable with
// 416.
enum class TRangeResult { None, Satisfiable, Unsatisfiable };

// A position of a byte range: digits only; a number too long for 64 bits
// counts as the largest (it lies past any file).
bool RangeNumber(const QByteArray &text, qint64 &value)
{
    if (text.isEmpty())
        return false;
    value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return false;
        const qint64 digit = c - '0';
        constexpr qint64 largest = std::numeric_limits<qint64>::max();
        // The test comes before the multiplication, which would otherwise overflow. For
        // 9223372036854775808 the value before the last digit is 922337203685477580, above the
        // limit of 922337203685477579 for the digit 8, so the result is the largest number.
        // Further digits leave it there.
        value = value > (largest - digit) / 10 ? largest : value * 10 + digit;
    }
    return true;
}

// A single range of the unit "bytes" against the size (RFC 9110, 14.1.2):
// "first-last", "first-" or "-suffix". A last position past the end is cut
// to the end; a first position at or past the end, or an empty suffix,
// cannot be satisfied. Other units, several ranges and a malformed value are
// ignored (the whole file is sent). first and last are set only for a
// satisfiable range.
TRangeResult ParseRange(const QByteArray &header, qint64 size, qint64 &first, qint64 &last)
{
    const QByteArray value = header.trimmed();
    const qsizetype equals = value.indexOf('=');
    if (equals < 0 || value.left(equals).trimmed().toLower() != "bytes")
        return TRangeResult::None;
    const QByteArray spec = value.mid(equals + 1).trimmed();
    if (spec.contains(','))
        return TRangeResult::None;
    const qsizetype dash = spec.indexOf('-');
    if (dash < 0)
        return TRangeResult::None;
    const QByteArray from = spec.left(dash);
    const QByteArray to = spec.mid(dash + 1);
    if (from.isEmpty()) {
        qint64 suffix = 0;
        if (!RangeNumber(to, suffix))
            return TRangeResult::None;
        if (suffix == 0 || size <= 0)
            return TRangeResult::Unsatisfiable;
        // With a size of 1000, "-200" gives 800 to 999; a suffix of 5000 is longer than the file
        // and gives 0 to 999.
        first = std::max<qint64>(0, size - suffix);
        last = size - 1;
        return TRangeResult::Satisfiable;
    }
    qint64 begin = 0;
    // An open end stays at the largest number and is cut to the size below. With a size of 1000,
    // "500-" and "500-2000" both give 500 to 999, "1000-" is unsatisfiable, and "600-500" is
    // ignored as malformed.
    qint64 end = std::numeric_limits<qint64>::max();
    if (!RangeNumber(from, begin) || (!to.isEmpty() && !RangeNumber(to, end)) || end < begin)
        return TRangeResult::None;
    if (begin >= size)
        return TRangeResult::Unsatisfiable;
    first = begin;
    last = std::min(end, size - 1);
    return TRangeResult::Satisfiable;
}

QByteArray HttpDate(const QDateTime &time)
{
    // The C locale gives English day and month names whatever the user's language, as HTTP dates
    // require.
    return QLocale::c().toString(time.toUTC(), u"ddd, dd MMM yyyy hh:mm:ss"_s).toLatin1() + " GMT";
}

} // namespace

TQKHttpServer::TQKHttpServer(const QString &key, quint8 printFlag, TFormZubDokuHttpServer *owner)
    : m_key(key)
    , m_printFlag(printFlag)
    , m_owner(owner)
{
}

TQKHttpServer::~TQKHttpServer()
{
    // The connections go first, while the counters they report to still stand.
    delete m_server;
}

quint16 TQKHttpServer::StartOnFreePort(quint16 first, quint16 last)
{
    // Runs in the server thread through the owner's blocking call, so the listening socket and the
    // connections it accepts belong to that thread.
    m_server = new QTcpServer(this);
    connect(m_server, &QTcpServer::newConnection, this, &TQKHttpServer::OnClientConnect);
    // The counter is wider than a port number: with last at 65535, a 16-bit counter would wrap to
    // 0 and the loop would not end.
    for (quint32 port = first; port <= last; ++port) {
        if (m_server->listen(QHostAddress::LocalHost, static_cast<quint16>(port)))
            return m_server->serverPort();
        const auto error = m_server->serverError();
        // Only a port that is taken or denied is worth skipping; any other error ends the search
        // with a warning.
        if (error != QAbstractSocket::AddressInUseError
            && error != QAbstractSocket::SocketAccessError) {
            qCWarning(lcDocuments) << "document server not started:" << m_server->errorString();
            return 0;
        }
    }
    return 0;
}

void TQKHttpServer::OnClientConnect()
{
    // One newConnection signal can stand for several waiting clients, so all of them are fetched.
    while (QTcpSocket *socket = m_server->nextPendingConnection()) {
        if (socket->peerAddress() != QHostAddress(QHostAddress::LocalHost)) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        new TQKHttpConnection(socket, this, m_idleTimeoutMs.load());
    }
}

void TQKHttpServer::HandleRequest(TQKHttpConnection *connection, const QByteArray &method,
    const QByteArray &target, const QByteArray &range)
{
    // Every refusal gives the same answer, be it a wrong method, a wrong token, a missing file or
    // one that is not registered, so the client cannot tell these cases apart.
    auto notFound = [connection] {
        connection->Send(
            "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n", nullptr, 0);
    };
    const bool get = method == "GET";
    if (!get && method != "HEAD") {
        notFound();
        return;
    }
    QByteArray path = target;
    const qsizetype query = path.indexOf('?');
    if (query >= 0)
        path.truncate(query);
    const QByteArray prefix = '/' + m_owner->Token().toLatin1() + '/';
    if (!path.startsWith(prefix)) {
        notFound();
        return;
    }
    // One character less than the prefix is cut, which keeps the slash after the token:
    // "/TOKEN/docs/a.pdf" becomes the absolute path "/docs/a.pdf".
    const QString fileName = UrlPathToFileName(QString::fromUtf8(path.mid(prefix.size() - 1)));
    QString key;
    bool ownKey = false;
    if (fileName.isEmpty() || !QFileInfo(fileName).isFile()
        || !m_owner->Files().Lookup(fileName, key, ownKey)) {
        notFound();
        return;
    }
    // A file registered with its own key uses that key even if it is empty, which means it is sent
    // undeciphered. In all other cases the server's key counts, not the one stored in the entry.
    SendFile(connection, fileName, ownKey ? key : m_key, range, get);
}

void TQKHttpServer::SendFile(TQKHttpConnection *connection, const QString &fileName,
    const QString &key, const QByteArray &range, bool withBody)
{
    const QDateTime modified = QFileInfo(fileName).lastModified();
    std::unique_ptr<QIODevice> content;
    if (!key.isEmpty()) {
        m_cache.Cleanup();
        content = m_cache.GetStream(fileName, key, m_printFlag);
        // The cache is used only in the server thread and has no lock here; its count is copied to
        // an atomic so that the owner's thread can read it.
        m_decipherCount.store(m_cache.DecipherCount());
    }
    // Reached with an empty key or when the cache gave no stream; the file's bytes then go out as
    // they are.
    if (!content) {
        auto file = std::make_unique<QFile>(fileName);
        if (!file->open(QIODevice::ReadOnly)) {
            connection->Send(
                "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n", nullptr,
                0);
            return;
        }
        content = std::move(file);
    }
    m_owner->NoteServedDocument(fileName);

    // Taken from the content and not from the file on disk, since ranges refer to the bytes
    // actually sent. For 1000 bytes, "bytes=200-499" gives status 206, a length of 300 and "bytes
    // 200-499/1000". An empty file without a range gives last = -1 and so a length of 0.
    const qint64 size = content->size();
    qint64 first = 0;
    qint64 last = size - 1;
    int status = 200;
    const TRangeResult rangeResult = ParseRange(range, size, first, last);
    if (rangeResult == TRangeResult::Satisfiable)
        status = 206;
    else if (rangeResult == TRangeResult::Unsatisfiable)
        status = 416;

    QByteArray header = "HTTP/1.1 " + QByteArray::number(status) + ' ' + ReasonOf(status) + "\r\n";
    const qint64 length = status == 416 ? 0 : last - first + 1;
    // Must run before the seek below, because the byte-order mark is looked for at the content's
    // current position.
    if (status != 416)
        header += "Content-Type: " + GetDocumentContentType(fileName, content.get()).toLatin1()
            + "\r\n";
    header += "Content-Length: " + QByteArray::number(length) + "\r\n";
    header += "Accept-Ranges: bytes\r\n";
    if (status == 206)
        header += "Content-Range: bytes " + QByteArray::number(first) + '-'
            + QByteArray::number(last) + '/' + QByteArray::number(size) + "\r\n";
    else if (status == 416)
        header += "Content-Range: bytes */" + QByteArray::number(size) + "\r\n";
    if (modified.isValid())
        header += "Last-Modified: " + HttpDate(modified) + "\r\n";
    if (QFileInfo(fileName).suffix().compare(u"pdf"_s, Qt::CaseInsensitive) != 0) {
        header += "Cache-Control: no-cache, must-revalidate\r\n";
        header += "Cache-Control: post-check=0, pre-check=0\", \"private\"\r\n";
    }
    header += "Connection: close\r\n\r\n";

    // HEAD gets the same header as GET, including the length of the body that is left out.
    if (!withBody || length <= 0) {
        connection->Send(header, nullptr, 0);
        return;
    }
    content->seek(first);
    connection->Send(header, std::move(content), length);
}

// --- the owner ----------------------------------------------------------------------

namespace
{

std::function<void(const QString &)> &BrowserCacheRemover()
{
    static std::function<void(const QString &)> remover;
    return remover;
}

} // namespace

TFormZubDokuHttpServer::TFormZubDokuHttpServer(
    const QString &key, quint8 printFlag, quint16 firstPort, quint16 lastPort)
    : m_key(key)
    , m_printFlag(printFlag)
{
    // Four 64-bit numbers from the system's generator give a token of 64 hexadecimal digits; the
    // padding keeps leading zeros. It is made before the thread starts and not changed later, so
    // the server thread reads it without a lock.
    QRandomGenerator *random = QRandomGenerator::system();
    for (int i = 0; i < 4; ++i)
        m_token += QString::number(random->generate64(), 16).rightJustified(16, u'0');

    m_thread = new QThread;
    m_thread->setObjectName(u"DokuHttpServer"_s);
    m_server = new TQKHttpServer(key, printFlag, this);
    m_server->moveToThread(m_thread);
    m_thread->start();
    quint16 port = 0;
    // The call blocks until the port is known, so the lambda may write to the local variable.
    // Making such a call from the server thread itself would deadlock.
    QMetaObject::invokeMethod(
        m_server,
        [this, &port, firstPort, lastPort] {
            port = m_server->StartOnFreePort(firstPort, lastPort);
        },
        Qt::BlockingQueuedConnection);
    // The destructor does not run for an object whose constructor throws, so the thread and the
    // server must be taken down here.
    if (port == 0) {
        QMetaObject::invokeMethod(
            m_server, [this] { delete m_server; }, Qt::BlockingQueuedConnection);
        m_server = nullptr;
        m_thread->quit();
        m_thread->wait();
        delete m_thread;
        m_thread = nullptr;
        throw QKException(
            TranslateW(u"!!Der lokale Dokumentserver konnte nicht gestartet werden."_s));
    }
    m_port = port;
    m_caption = u"Server Port: "_s + GetPort();
}

TFormZubDokuHttpServer::~TFormZubDokuHttpServer()
{
    if (m_thread) {
        // The server is deleted in its own thread, where its sockets and timers live, and before
        // the thread's event loop ends. After this call nothing can reach this object's register
        // or served list any more.
        QMetaObject::invokeMethod(
            m_server, [this] { delete m_server; }, Qt::BlockingQueuedConnection);
        m_thread->quit();
        m_thread->wait();
        delete m_thread;
    }
    // Only now, when no connection can still have one of these files open for sending.
    for (const QString &file : std::as_const(m_tempFiles)) {
        if (QFileInfo::exists(file))
            QFile::remove(file);
    }
}

QString TFormZubDokuHttpServer::UrlFor(const QString &path) const
{
    QString clean = path;
    clean.replace(u'\\', u'/');
    // HandleRequest needs a slash after the token. "docs\a b.pdf" becomes "/docs/a%20b.pdf". This
    // only builds the address and does not register the file.
    if (!clean.startsWith(u'/'))
        clean.prepend(u'/');
    return u"http://localhost:"_s + GetPort() + u'/' + m_token + EncodeUrlPath(clean);
}

void TFormZubDokuHttpServer::NoteServedDocument(const QString &path)
{
    QMutexLocker locker(&m_servedLock);
    // A viewer may fetch one document in many ranges; its path is noted once.
    if (!m_served.contains(path))
        m_served.append(path);
}

QStringList TFormZubDokuHttpServer::ServedDocuments() const
{
    QMutexLocker locker(&m_servedLock);
    return m_served;
}

void TFormZubDokuHttpServer::SetIdleTimeout(int milliseconds)
{
    if (m_server)
        m_server->SetIdleTimeout(milliseconds);
}

int TFormZubDokuHttpServer::OpenConnections() const
{
    return m_server ? m_server->OpenConnections() : 0;
}

int TFormZubDokuHttpServer::DecipherCount() const
{
    return m_server ? m_server->DecipherCount() : 0;
}

void TFormZubDokuHttpServer::ClearBrowserCache()
{
    QStringList served;
    {
        QMutexLocker locker(&m_servedLock);
        // The list is taken over under the lock and worked through without it, so a slow remover
        // does not hold up the server thread. Paths served meanwhile go into the new list. The
        // list is emptied even when no remover is set.
        served.swap(m_served);
    }
    const auto &remover = BrowserCacheRemover();
    if (!remover)
        return;
    for (const QString &path : std::as_const(served))
        remover(UrlFor(path));
}

void TFormZubDokuHttpServer::SetBrowserCacheRemover(std::function<void(const QString &)> remover)
{
    BrowserCacheRemover() = std::move(remover);
}

// --- the process's server -----------------------------------------------------------

namespace
{

std::unique_ptr<TFormZubDokuHttpServer> &ProcessServer()
{
    static std::unique_ptr<TFormZubDokuHttpServer> server;
    return server;
}

} // namespace

TFormZubDokuHttpServer &GetDokuServer(const QString &key, quint8 printFlag)
{
    auto &server = ProcessServer();
    if (!server) {
        server = std::make_unique<TFormZubDokuHttpServer>(key, printFlag);
        // The routine stops the server while the application object is being destroyed. The flag
        // keeps it from being added again when a server is started after a shutdown; without an
        // application object it stays false, so a later start can still add it.
        static bool cleanupAdded = false;
        if (!cleanupAdded && QCoreApplication::instance()) {
            qAddPostRoutine(ShutDownDokuServer);
            cleanupAdded = true;
        }
        WarmUpDokuServer();
    }
    return *server;
}

QString GetDokuServerUrl(const QString &pathOrUrl, const QString &key, quint8 printFlag)
{
    if (pathOrUrl.startsWith(u"http:"_s, Qt::CaseInsensitive)
        || pathOrUrl.startsWith(u"https:"_s, Qt::CaseInsensitive))
        return pathOrUrl;
    TFormZubDokuHttpServer &server = GetDokuServer(key, printFlag);
    QString path = pathOrUrl;
    path.replace(u'\\', u'/');
    // Registered without a key of its own, so an entry that has one keeps it. The path should be
    // absolute: the register resolves a relative one against the current folder, while UrlFor
    // merely puts a slash before it.
    server.Files().AddFile(path, server.Key(), false);
    return server.UrlFor(path);
}

void WarmUpDokuServer() { }

void ShutDownDokuServer()
{
    // Does nothing when no server runs, so an explicit call and the later one at application end
    // do not conflict. References from GetDokuServer are invalid afterwards.
    ProcessServer().reset();
}

TFormZubDokuHttpServer *RunningDokuServer()
{
    return ProcessServer().get();
}

#include "moc_zub_doku_http_server.cpp"
