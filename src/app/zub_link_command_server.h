#pragma once

// Link commands from other processes of the same user: a private local
// socket of the running viewer (in the user's runtime folder, this user only;
// a peer of another user is dropped). A frame carries one command as UTF-8
// with the request in its data word (check and queue, or check only); the
// answer frame's word is 1 when a page can show the command, else 0.

#include <QObject>
#include <QString>

#include <sys/types.h>

#include <functional>

class TLocalChannelServer;

// The frame kind of a link command.
inline constexpr quint32 LinkCommandFrameKind = 0x4C4E4B31; // "LNK1"

// The socket path of the viewer's link commands for an instance name.
QString LinkCommandSocketPath(const QString &instanceName);

class TLinkCommandServer : public QObject
{
    Q_OBJECT

public:
    // Takes a command (text, check only) and answers whether a page can show it.
    using TReceiver = std::function<bool(const QString &text, bool checkOnly)>;

    explicit TLinkCommandServer(TReceiver receiver, QObject *parent = nullptr);
    ~TLinkCommandServer() override;

    // Listens unless another live viewer already answers on the path; false
    // then, or when the socket cannot be made.
    bool Listen(const QString &socketPath);
    void Close();
    bool IsListening() const;
    // Commands are taken from this user only (the effective user id unless
    // set otherwise).
    void SetAllowedUserId(uid_t uid);

Q_SIGNALS:
    void PeerRefused(uid_t uid);

private:
    TReceiver m_receiver;
    TLocalChannelServer *m_channel;
};

// Sends a command to the viewer listening on the path and waits for its
// answer; false when nobody answers in time or no page can show it.
bool SendLinkCommandToViewer(
    const QString &socketPath, const QString &text, bool checkOnly, int timeoutMs = 5000);
