/*
 * Carries link commands between two processes as one request frame and one answer frame. The
 * server unpacks a frame, calls its receiver synchronously and answers with the result;
 * SendLinkCommandToViewer is the matching client, so both must agree on the frame kind and the
 * meaning of its word.
 */
#include "app/zub_link_command_server.h"

#include "app/app_logging.h"
#include "app/zub_link_commands.h"

#include "platform/zub_local_channel.h"

using namespace Qt::StringLiterals;

QString LinkCommandSocketPath(const QString &instanceName)
{
    return InstanceObjectPath(u"LINKCOMMANDS"_s + instanceName, u".sock"_s);
}

TLinkCommandServer::TLinkCommandServer(TReceiver receiver, QObject *parent)
    : QObject(parent)
    , m_receiver(std::move(receiver))
    , m_channel(new TLocalChannelServer(this))
{
    connect(m_channel, &TLocalChannelServer::PeerRefused, this, &TLinkCommandServer::PeerRefused);
    m_channel->SetFrameHandler(
        [this](const TLocalFrame &frame, const TLocalPeer &) -> std::optional<TLocalFrame> {
            if (frame.kind != LinkCommandFrameKind)
                return std::nullopt;
            const bool checkOnly = frame.word == quint32(LinkCheckOnly);
            const QString text = QString::fromUtf8(frame.payload);
            bool found = false;
            // A std::exception from the receiver ends here and is answered with 0, so the sender
            // gets a reply and need not wait for its timeout.
            try {
                found = m_receiver && m_receiver(text, checkOnly);
            } catch (const std::exception &e) {
                qCWarning(lcApp) << "a link command from another process failed:" << e.what();
            }
            return TLocalFrame { LinkCommandFrameKind, found ? 1u : 0u, QByteArray() };
        });
}

TLinkCommandServer::~TLinkCommandServer() = default;

bool TLinkCommandServer::Listen(const QString &socketPath)
{
    {
        // a live viewer answers there already: it takes the commands
        TLocalChannelClient probe;
        // The probe lives only in this block, so its connection is gone before the channel starts
        // to listen.
        if (probe.Connect(socketPath, 200))
            return false;
    }
    return m_channel->Listen(socketPath);
}

void TLinkCommandServer::Close()
{
    m_channel->Close();
}

bool TLinkCommandServer::IsListening() const
{
    return m_channel->IsListening();
}

void TLinkCommandServer::SetAllowedUserId(uid_t uid)
{
    m_channel->SetAllowedUserId(uid);
}

bool SendLinkCommandToViewer(
    const QString &socketPath, const QString &text, bool checkOnly, int timeoutMs)
{
    TLocalChannelClient client;
    if (!client.Connect(socketPath, timeoutMs))
        return false;
    const TLocalFrame frame { LinkCommandFrameKind,
        quint32(checkOnly ? LinkCheckOnly : LinkCheckAndQueue), text.toUtf8() };
    if (!client.Send(frame, timeoutMs))
        return false;
    // The timeout is handed to connecting, sending and receiving separately, so with 5000 the
    // three waits can add up to about 15 seconds.
    const std::optional<TLocalFrame> answer = client.Receive(timeoutMs);
    return answer && answer->kind == LinkCommandFrameKind && answer->word == 1;
}
