#include "platform/zub_local_channel.h"

#include "platform/platform_logging.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QFileInfo>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QTimer>
#include <QtEndian>

#include <sys/socket.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace
{

constexpr qsizetype kHeaderSize = 4;
constexpr qsizetype kFixedBodySize = 8;
// sun_path holds 108 bytes; keep a margin for the ".sock" suffix and the
// temporary names Qt uses while setting up a protected socket.
constexpr qsizetype kMaxSocketPath = 90;

int RemainingMs(const QDeadlineTimer &deadline)
{
    return int(qMax<qint64>(0, deadline.remainingTime()));
}

} // namespace

QByteArray EncodeLocalFrame(const TLocalFrame &frame)
{
    const quint32 bodySize = quint32(kFixedBodySize + frame.payload.size());
    QByteArray bytes(kHeaderSize + kFixedBodySize, Qt::Uninitialized);
    qToBigEndian<quint32>(bodySize, bytes.data());
    qToBigEndian<quint32>(frame.kind, bytes.data() + 4);
    qToBigEndian<quint32>(frame.word, bytes.data() + 8);
    bytes.append(frame.payload);
    return bytes;
}

std::optional<TLocalFrame> TLocalFrameReader::Next()
{
    if (m_failed || m_buffer.size() < kHeaderSize)
        return std::nullopt;
    const quint32 bodySize = qFromBigEndian<quint32>(m_buffer.constData());
    if (bodySize < kFixedBodySize || bodySize > quint32(kMaxLocalFrameSize)) {
        m_failed = true;
        m_buffer.clear();
        return std::nullopt;
    }
    if (m_buffer.size() < kHeaderSize + qsizetype(bodySize))
        return std::nullopt;
    TLocalFrame frame;
    frame.kind = qFromBigEndian<quint32>(m_buffer.constData() + 4);
    frame.word = qFromBigEndian<quint32>(m_buffer.constData() + 8);
    frame.payload = m_buffer.mid(kHeaderSize + kFixedBodySize, bodySize - kFixedBodySize);
    m_buffer.remove(0, kHeaderSize + bodySize);
    return frame;
}

std::optional<TLocalPeer> LocalPeerCredentials(qintptr socketDescriptor)
{
    if (socketDescriptor < 0)
        return std::nullopt;
    ucred credentials {};
    socklen_t length = sizeof(credentials);
    if (::getsockopt(int(socketDescriptor), SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0
        || length != sizeof(credentials))
        return std::nullopt;
    return TLocalPeer { credentials.uid, credentials.pid };
}

QString InstanceChannelFolder()
{
    QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (runtime.isEmpty())
        runtime = QDir::tempPath();
    const QString folder = runtime + "/vandrel-viewer"_L1;
    QDir().mkpath(folder);
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return folder;
}

QString InstanceObjectPath(const QString &name, const QString &suffix)
{
    QString encoded;
    const QByteArray utf8 = name.toUtf8();
    for (const char c : utf8) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z')
            || (byte >= '0' && byte <= '9') || byte == '_' || byte == '-' || byte == '.')
            encoded += QLatin1Char(c);
        else
            encoded += u'%' + QString::number(byte, 16).toUpper().rightJustified(2, u'0');
    }
    if (encoded.startsWith(u'.'))
        encoded.replace(0, 1, u"%2E"_s);
    const QString folder = InstanceChannelFolder();
    if (folder.size() + 1 + encoded.size() + suffix.size() > kMaxSocketPath) {
        // Keep the readable start and make the rest unique by a hash of the name.
        const QString hash = QString::fromLatin1(
            QCryptographicHash::hash(utf8, QCryptographicHash::Sha256).toHex().left(24));
        const qsizetype room
            = qMax<qsizetype>(0, kMaxSocketPath - folder.size() - 2 - hash.size() - suffix.size());
        encoded = encoded.left(room) + u'~' + hash;
    }
    return folder + u'/' + encoded + suffix;
}

// ---------------------------------------------------------------------------

TLocalChannelServer::TLocalChannelServer(QObject *parent)
    : QObject(parent)
    , m_server(new QLocalServer(this))
    , m_allowedUid(::geteuid())
{
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &TLocalChannelServer::AcceptPending);
}

TLocalChannelServer::~TLocalChannelServer() = default;

bool TLocalChannelServer::Listen(const QString &socketPath)
{
    Close();
    QLocalServer::removeServer(socketPath);
    if (!m_server->listen(socketPath)) {
        qCWarning(lcPlatform) << "cannot listen on" << socketPath << m_server->errorString();
        return false;
    }
    return true;
}

void TLocalChannelServer::Close()
{
    if (m_server->isListening())
        m_server->close();
}

int TLocalChannelServer::ConnectionCount() const
{
    int count = 0;
    for (const QLocalSocket *socket : findChildren<QLocalSocket *>(Qt::FindDirectChildrenOnly))
        count += socket->state() == QLocalSocket::ConnectedState ? 1 : 0;
    return count;
}

bool TLocalChannelServer::IsListening() const
{
    return m_server->isListening();
}

QString TLocalChannelServer::ErrorString() const
{
    return m_server->errorString();
}

void TLocalChannelServer::AcceptPending()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        socket->setParent(this);
        const std::optional<TLocalPeer> peer = LocalPeerCredentials(socket->socketDescriptor());
        if (!peer || peer->uid != m_allowedUid) {
            const uid_t uid = peer ? peer->uid : uid_t(-1);
            qCWarning(lcPlatform) << "refused a connection of user id" << uid;
            socket->abort();
            socket->deleteLater();
            Q_EMIT PeerRefused(uid);
            continue;
        }
        auto reader = std::make_shared<TLocalFrameReader>();
        const TLocalPeer checkedPeer = *peer;
        // A peer that sends nothing (or never finishes its frame) is let go.
        auto *idle = new QTimer(socket);
        idle->setSingleShot(true);
        connect(idle, &QTimer::timeout, socket, [this, socket] {
            qCWarning(lcPlatform) << "closed a connection that stayed silent";
            socket->abort();
            Q_EMIT IdleConnectionClosed();
        });
        if (m_idleTimeoutMs > 0)
            idle->start(m_idleTimeoutMs);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket, reader, checkedPeer, idle] {
            reader->Append(socket->readAll());
            while (std::optional<TLocalFrame> frame = reader->Next()) {
                if (idle->isActive())
                    idle->start();
                if (!m_handler)
                    continue;
                if (std::optional<TLocalFrame> reply = m_handler(*frame, checkedPeer))
                    socket->write(EncodeLocalFrame(*reply));
            }
            if (reader->Failed()) {
                qCWarning(lcPlatform) << "dropped a connection that sent an oversized frame";
                socket->abort();
            }
        });
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    }
}

// ---------------------------------------------------------------------------

TLocalChannelClient::TLocalChannelClient()
    : m_socket(new QLocalSocket)
{
}

TLocalChannelClient::~TLocalChannelClient()
{
    delete m_socket;
}

bool TLocalChannelClient::Connect(const QString &socketPath, int timeoutMs)
{
    // nobody listens where no socket file is: the usual case of a first
    // instance, not worth an attempt (and its error text)
    if (socketPath.isEmpty() || !QFileInfo(socketPath).exists())
        return false;
    m_socket->connectToServer(socketPath);
    if (!m_socket->waitForConnected(timeoutMs)) {
        qCDebug(lcPlatform) << "no server on" << socketPath << m_socket->errorString();
        m_socket->abort();
        return false;
    }
    const std::optional<TLocalPeer> peer = LocalPeerCredentials(m_socket->socketDescriptor());
    if (!peer || peer->uid != ::geteuid()) {
        qCWarning(lcPlatform) << "the server on" << socketPath << "belongs to another user";
        m_socket->abort();
        return false;
    }
    return true;
}

bool TLocalChannelClient::Send(const TLocalFrame &frame, int timeoutMs)
{
    if (m_socket->state() != QLocalSocket::ConnectedState)
        return false;
    const QDeadlineTimer deadline(timeoutMs);
    if (m_socket->write(EncodeLocalFrame(frame)) < 0)
        return false;
    while (m_socket->bytesToWrite() > 0) {
        if (!m_socket->waitForBytesWritten(RemainingMs(deadline)))
            return false;
    }
    return true;
}

std::optional<TLocalFrame> TLocalChannelClient::Receive(int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        if (std::optional<TLocalFrame> frame = m_reader.Next())
            return frame;
        if (m_reader.Failed())
            return std::nullopt;
        if (m_socket->bytesAvailable() > 0) {
            m_reader.Append(m_socket->readAll());
            continue;
        }
        if (m_socket->state() != QLocalSocket::ConnectedState || deadline.hasExpired())
            return std::nullopt;
        if (!m_socket->waitForReadyRead(RemainingMs(deadline)) && m_socket->bytesAvailable() <= 0)
            return std::nullopt;
    }
}

void TLocalChannelClient::Disconnect()
{
    if (m_socket->state() == QLocalSocket::ConnectedState) {
        m_socket->disconnectFromServer();
        if (m_socket->state() != QLocalSocket::UnconnectedState)
            m_socket->waitForDisconnected(1000);
    }
}

#include "moc_zub_local_channel.cpp"
