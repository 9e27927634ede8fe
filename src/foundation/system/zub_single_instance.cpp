#include "foundation/system/zub_single_instance.h"

#include "foundation/core/foundation_logging.h"
#include "foundation/text/zub_command_line.h"
#include "platform/zub_instance_lock.h"
#include "platform/zub_local_channel.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QMutex>
#include <QTimer>

#include <optional>

using namespace Qt::StringLiterals;

namespace
{

enum FrameKind : quint32 {
    kBringToFront = 1, // word: message number
    kInstanceAnswer = 2, // word: the answering process (never 0)
    kCommandLine = 3, // word: message number; payload: the command-line block
    kReceived = 4, // word: 1 when the block was taken
};

QMutex g_namesMutex;
TSingleInstanceNames g_names;

// The parameters of a command-line block (see BuildCommandLineBlock),
// exactly (empty parameters included); nullopt for a block that is not made so.
std::optional<QStringList> DecodeCommandLineBlock(const QByteArray &block)
{
    if (block.size() < 2 || block.at(block.size() - 1) != '\0'
        || block.at(block.size() - 2) != '\0')
        return std::nullopt;
    const QByteArray items = block.chopped(2);
    QStringList parameters;
    if (items.isEmpty())
        return parameters;
    if (!items.endsWith('\0'))
        return std::nullopt;
    const QList<QByteArray> parts = items.chopped(1).split('\0');
    for (const QByteArray &part : parts)
        parameters += QString::fromUtf8(part);
    return parameters;
}

QString ChannelPath(const TSingleInstanceNames &names)
{
    return InstanceObjectPath(names.messageName, u".sock"_s);
}

} // namespace

TSingleInstanceNames MakeSingleInstanceNames(const QString &baseName, const QStringList &arguments)
{
    const QString instanceName = GetSwitchValueFromList(u"AppName:"_s, arguments);
    TSingleInstanceNames names;
    names.mutexName = baseName + instanceName;
    names.messageName = u"BRINGTOFRONT"_s + instanceName;
    names.messageId = RegisterInstanceMessage(names.messageName);
    return names;
}

quint32 RegisterInstanceMessage(const QString &messageName)
{
    // In the range of registered messages (0xC000 to 0xFFFF), like the
    // numbers other systems hand out for message names.
    const QByteArray key = messageName.toUpper().toUtf8();
    return 0xC000u | (quint32(qChecksum(key)) & 0x3FFFu);
}

void PrepareSingleInstance(const QString &baseName)
{
    PrepareSingleInstance(baseName, QCoreApplication::arguments());
}

void PrepareSingleInstance(const QString &baseName, const QStringList &arguments)
{
    const TSingleInstanceNames names = MakeSingleInstanceNames(baseName, arguments);
    QMutexLocker locker(&g_namesMutex);
    g_names = names;
}

TSingleInstanceNames SingleInstanceNames()
{
    QMutexLocker locker(&g_namesMutex);
    return g_names;
}

bool ForwardToRunningInstance(
    const QString &messageName, const QStringList &switchNames, bool force)
{
    TSingleInstanceNames names = SingleInstanceNames();
    names.messageName = messageName;
    names.messageId = RegisterInstanceMessage(messageName);
    return ForwardToRunningInstance(names, switchNames, force, QCoreApplication::arguments());
}

bool ForwardToRunningInstance(const TSingleInstanceNames &names, const QStringList &switchNames,
    bool force, const QStringList &arguments, int timeoutMs)
{
    bool applies = force || !GetSwitchValueFromList(u"AppName:"_s, arguments).isEmpty();
    for (const QString &name : switchNames)
        applies = applies || !GetSwitchValueFromList(name, arguments).isEmpty();
    if (!applies)
        return false;

    if (!TInstanceLock::IsHeld(names.mutexName))
        return false;

    const QDeadlineTimer deadline(timeoutMs);
    auto remaining = [&deadline] { return int(qMax<qint64>(0, deadline.remainingTime())); };

    TLocalChannelClient client;
    const bool connected = client.Connect(ChannelPath(names), remaining());
    const bool asked
        = connected && client.Send({ kBringToFront, names.messageId, {} }, remaining());
    if (force)
        return true;
    if (!asked)
        return false;

    const std::optional<TLocalFrame> answer = client.Receive(remaining());
    if (!answer || answer->kind != kInstanceAnswer || answer->word == 0) {
        qCInfo(lcFoundation) << "the running instance did not answer within" << timeoutMs << "ms";
        return false;
    }
    // The running viewer has answered; the hand-over itself gets a full wait of
    // its own, as the answer may have used up most of the first one.
    const QDeadlineTimer handOver(kHandOverTimeoutMs);
    const int handOverMs = int(handOver.remainingTime());
    if (!client.Send(
            { kCommandLine, names.messageId, BuildCommandLineBlock(arguments) }, handOverMs))
        return false;
    const std::optional<TLocalFrame> received
        = client.Receive(int(qMax<qint64>(0, handOver.remainingTime())));
    client.Disconnect();
    return received && received->kind == kReceived && received->word == 1;
}

// ---------------------------------------------------------------------------

TSingleInstanceServer::TSingleInstanceServer(QObject *parent)
    : QObject(parent)
    , m_channel(new TLocalChannelServer(this))
    , m_takeOverTimer(new QTimer(this))
{
    m_takeOverTimer->setInterval(2000);
    connect(m_takeOverTimer, &QTimer::timeout, this, &TSingleInstanceServer::TryTakeOver);
    m_channel->SetFrameHandler([this](const TLocalFrame &frame,
                                   const TLocalPeer &peer) -> std::optional<TLocalFrame> {
        if (frame.word != m_names.messageId)
            return std::nullopt;
        if (frame.kind == kBringToFront) {
            qCDebug(lcFoundation) << "process" << peer.pid
                                  << "asks this instance to come to the front";
            // Signalled after the answer is on its way, so a slow receiver
            // never makes the second start give up.
            QMetaObject::invokeMethod(
                this, [this] { Q_EMIT BringToFrontRequested(); }, Qt::QueuedConnection);
            return TLocalFrame { kInstanceAnswer, quint32(QCoreApplication::applicationPid()), {} };
        }
        if (frame.kind == kCommandLine) {
            const std::optional<QStringList> parameters = DecodeCommandLineBlock(frame.payload);
            if (!parameters) {
                qCWarning(lcFoundation)
                    << "ignored a malformed command line from process" << peer.pid;
                return TLocalFrame { kReceived, 0, {} };
            }
            QMetaObject::invokeMethod(
                this, [this, list = *parameters] { Q_EMIT CommandLineReceived(list); },
                Qt::QueuedConnection);
            return TLocalFrame { kReceived, 1, {} };
        }
        return std::nullopt;
    });
}

TSingleInstanceServer::~TSingleInstanceServer()
{
    Stop();
}

void TSingleInstanceServer::Start()
{
    Start(SingleInstanceNames());
}

void TSingleInstanceServer::Start(const TSingleInstanceNames &names)
{
    Stop();
    m_names = names;
    m_lock = std::make_unique<TInstanceLock>(names.mutexName);
    if (m_lock->TryLock())
        BeginAnswering();
    else
        m_takeOverTimer->start();
}

void TSingleInstanceServer::Stop()
{
    m_takeOverTimer->stop();
    m_channel->Close();
    m_lock.reset();
}

bool TSingleInstanceServer::HoldsLock() const
{
    return m_lock && m_lock->IsLocked();
}

bool TSingleInstanceServer::IsAnswering() const
{
    return m_channel->IsListening();
}

void TSingleInstanceServer::SetAllowedUserId(uid_t uid)
{
    m_channel->SetAllowedUserId(uid);
}

void TSingleInstanceServer::SetTakeOverInterval(int ms)
{
    m_takeOverTimer->setInterval(ms);
}

void TSingleInstanceServer::TryTakeOver()
{
    if (m_lock && m_lock->TryLock()) {
        m_takeOverTimer->stop();
        BeginAnswering();
    }
}

void TSingleInstanceServer::BeginAnswering()
{
    // Only the holder of the lock listens, so replacing a socket file that is
    // still there can only remove one whose owner has ended.
    if (!m_channel->Listen(ChannelPath(m_names)))
        qCWarning(lcFoundation) << "this instance cannot answer second starts:"
                                << m_channel->ErrorString();
}

#include "moc_zub_single_instance.cpp"
