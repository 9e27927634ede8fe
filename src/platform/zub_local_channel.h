#pragma once

// Messages between instances of the program on the same machine: a local
// socket in the user's runtime folder, reachable by this user only, carrying
// length-prefixed frames. Both ends check that the peer runs as the same user
// (the kernel's credentials of the connected socket).

#include <QByteArray>
#include <QObject>
#include <QString>

#include <sys/types.h>

#include <functional>
#include <optional>

class QLocalServer;
class QLocalSocket;

// One message on the channel: a kind, one data word and the payload bytes.
// On the wire: 32-bit body length (big-endian), then kind and word (32-bit
// big-endian each) and the payload; the length counts kind, word and payload.
struct TLocalFrame {
    quint32 kind = 0;
    quint32 word = 0;
    QByteArray payload;
};

// Frames larger than this are refused (the connection is dropped); the size
// counts the body: kind, word and payload.
inline constexpr qsizetype kMaxLocalFrameSize = 4 * 1024 * 1024;

// How long a server keeps a connection that brings no complete frame.
inline constexpr int kLocalChannelIdleTimeoutMs = 30000;

QByteArray EncodeLocalFrame(const TLocalFrame &frame);

// Collects bytes as they arrive and cuts them into frames.
class TLocalFrameReader
{
public:
    void Append(const QByteArray &bytes) { m_buffer.append(bytes); }
    // The next complete frame, or nullopt when more bytes are needed.
    // Sets Failed() on a frame over the size limit.
    std::optional<TLocalFrame> Next();
    bool Failed() const { return m_failed; }

private:
    QByteArray m_buffer;
    bool m_failed = false;
};

// Credentials of the process at the other end of a connected local socket.
struct TLocalPeer {
    uid_t uid = 0;
    pid_t pid = 0;
};

// The peer's credentials (SO_PEERCRED) of the socket descriptor; nullopt when
// the system does not tell them.
std::optional<TLocalPeer> LocalPeerCredentials(qintptr socketDescriptor);

// The folder of the program's instance locks and channels: a private (0700)
// folder below the user's runtime folder. Created when missing.
QString InstanceChannelFolder();

// A path in that folder for a name of the program's own (instance lock or
// channel). Characters that do not belong in a file name are written as
// "%XX" of their UTF-8 bytes; names too long for a socket path are hashed.
QString InstanceObjectPath(const QString &name, const QString &suffix);

// The listening end. Every connection is checked against the allowed user id
// (this process's effective user id unless set otherwise) and dropped when it
// comes from another user. Each frame received goes to the handler; a frame
// the handler returns is sent back on the same connection. A connection that
// brings no complete frame within the idle time-out is closed, so silent
// peers cannot hold the server's descriptors.
class TLocalChannelServer : public QObject
{
    Q_OBJECT
public:
    using FrameHandler
        = std::function<std::optional<TLocalFrame>(const TLocalFrame &, const TLocalPeer &)>;

    explicit TLocalChannelServer(QObject *parent = nullptr);
    ~TLocalChannelServer() override;

    void SetFrameHandler(FrameHandler handler) { m_handler = std::move(handler); }
    void SetAllowedUserId(uid_t uid) { m_allowedUid = uid; }
    // Milliseconds a connection may stay without a complete frame (counted
    // from its start and from each frame); applies to new connections.
    void SetIdleTimeout(int ms) { m_idleTimeoutMs = ms; }
    int IdleTimeout() const { return m_idleTimeoutMs; }
    int ConnectionCount() const;

    // Listens on the given socket path, replacing a socket file left behind
    // by a process that ended; the caller makes sure no live server uses the
    // path (it holds the matching instance lock). False when it cannot listen.
    bool Listen(const QString &socketPath);
    void Close();
    bool IsListening() const;
    QString ErrorString() const;

Q_SIGNALS:
    // A connection was dropped because its peer is another user.
    void PeerRefused(uid_t uid);
    // A connection was closed because it stayed silent past the idle time-out.
    void IdleConnectionClosed();

private:
    void AcceptPending();

    QLocalServer *m_server = nullptr;
    FrameHandler m_handler;
    uid_t m_allowedUid;
    int m_idleTimeoutMs = kLocalChannelIdleTimeoutMs;
};

// The connecting end, blocking (used before the program has an event loop).
class TLocalChannelClient
{
public:
    TLocalChannelClient();
    ~TLocalChannelClient();
    TLocalChannelClient(const TLocalChannelClient &) = delete;
    TLocalChannelClient &operator=(const TLocalChannelClient &) = delete;

    // Connects and checks that the server runs as this user. False when no
    // server listens, it does not accept within the time-out or it is another
    // user's.
    bool Connect(const QString &socketPath, int timeoutMs);
    bool Send(const TLocalFrame &frame, int timeoutMs);
    // The next frame from the server, or nullopt after the time-out or when
    // the server closed the connection.
    std::optional<TLocalFrame> Receive(int timeoutMs);
    void Disconnect();

private:
    QLocalSocket *m_socket;
    TLocalFrameReader m_reader;
};
