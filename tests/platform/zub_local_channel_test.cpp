/*
 * Exercises the framed local socket protocol, first the encoder and reader on plain byte arrays,
 * then a server and client over a real socket. The client calls block, so WhileServing moves them
 * to a worker thread while the test's thread runs the event loop the server depends on. The
 * remaining tests cover refused users, idle connections and the mapping from instance names to
 * socket paths.
 */
#include "platform/zub_local_channel.h"

#include "support/zub_test_support.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>
#include <QStandardPaths>
#include <QSysInfo>
#include <QTimer>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <future>

using namespace Qt::StringLiterals;

namespace
{

// Runs the blocking client on a thread of its own while this thread's event
// loop serves the server.
template <typename Work> auto WhileServing(Work work)
{
    // The async policy is required: a deferred task would never report ready, and the loop below
    // would spin for ever.
    auto result = std::async(std::launch::async, work);
    while (result.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    // Hands over the client's result, or rethrows here what the work threw on its thread.
    return result.get();
}

QString SocketPath(const QString &name)
{
    return InstanceObjectPath(name, u".sock"_s);
}

} // namespace

TEST(LocalFrame, ReaderCutsFramesAtTheirLength)
{
    // The explicit size keeps the embedded and trailing zero bytes, which a length taken from the
    // C string would cut off after "a".
    const TLocalFrame first { 3, 0xC123, QByteArray("a\0b\0\0\0", 6) };
    const TLocalFrame second { 4, 1, {} };
    const QByteArray stream = EncodeLocalFrame(first) + EncodeLocalFrame(second);
    // The length is big-endian and does not count its own four bytes: 4 for kind, 4 for word and 6
    // for payload make 14, or 0x0e.
    EXPECT_EQ(stream.left(4), QByteArray::fromHex("0000000e"));

    TLocalFrameReader reader;
    QList<TLocalFrame> frames;
    for (const char byte : stream) { // the worst case: one byte at a time
        reader.Append(QByteArray(1, byte));
        // Next gives nothing until a frame is complete, and one Append may complete several, so it
        // is drained until empty.
        while (std::optional<TLocalFrame> frame = reader.Next())
            frames += *frame;
    }
    ASSERT_EQ(frames.size(), 2);
    EXPECT_EQ(frames[0].kind, 3u);
    EXPECT_EQ(frames[0].word, 0xC123u);
    EXPECT_EQ(frames[0].payload, first.payload);
    EXPECT_EQ(frames[1].kind, 4u);
    EXPECT_TRUE(frames[1].payload.isEmpty());
    EXPECT_FALSE(reader.Failed());
}

TEST(LocalFrame, ReaderRefusesImpossibleLengths)
{
    // The first length is far too large, the second too small to hold the 8 bytes of kind and
    // word. The 16 bytes that follow would satisfy a length of 4, so the refusal comes from the
    // length and not from missing data.
    for (const QByteArray &header :
        { QByteArray::fromHex("7fffffff"), QByteArray::fromHex("00000004") }) {
        TLocalFrameReader reader;
        reader.Append(header + QByteArray(16, 'x'));
        EXPECT_FALSE(reader.Next());
        EXPECT_TRUE(reader.Failed());
    }
}

TEST(LocalChannel, ServerAnswersThisUserOnly)
{
    TLocalChannelServer server;
    std::optional<TLocalPeer> seenPeer;
    server.SetFrameHandler(
        [&](const TLocalFrame &frame, const TLocalPeer &peer) -> std::optional<TLocalFrame> {
            // Runs on the test's thread, inside the event loop of WhileServing, so the captured
            // variable needs no lock.
            seenPeer = peer;
            // Changes kind and payload but returns word as it came: { 7, 42, "payload" } is
            // answered with { 8, 42, "PAYLOAD" }.
            return TLocalFrame { frame.kind + 1, frame.word, frame.payload.toUpper() };
        });
    const QString path = SocketPath(u"channel-test"_s);
    ASSERT_TRUE(server.Listen(path));

    // Reachable by this user only.
    struct stat info {
    };
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & (S_IRWXG | S_IRWXO), 0u);
    EXPECT_EQ(
        QFileInfo(InstanceChannelFolder()).permissions() & (QFile::ReadGroup | QFile::ReadOther),
        0);

    const std::optional<TLocalFrame> reply = WhileServing([&] {
        TLocalChannelClient client;
        if (!client.Connect(path, 60000) || !client.Send({ 7, 42, "payload" }, 60000))
            return std::optional<TLocalFrame>();
        return client.Receive(60000);
    });
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->kind, 8u);
    EXPECT_EQ(reply->word, 42u);
    EXPECT_EQ(reply->payload, "PAYLOAD");
    ASSERT_TRUE(seenPeer);
    EXPECT_EQ(seenPeer->uid, ::geteuid());
    // The client is a thread of this process, so the peer's process id is our own.
    EXPECT_EQ(seenPeer->pid, ::getpid());

    // Once the server takes another user's commands only, this user is refused.
    seenPeer.reset();
    QList<uid_t> refused;
    QObject::connect(
        &server, &TLocalChannelServer::PeerRefused, &server, [&](uid_t uid) { refused += uid; });
    // Any id other than our own will do; no such user has to exist.
    server.SetAllowedUserId(::geteuid() + 1);
    const std::optional<TLocalFrame> none = WhileServing([&] {
        TLocalChannelClient client;
        if (!client.Connect(path, 60000))
            return std::optional<TLocalFrame>();
        // The result is ignored because the server may drop the connection before or after the
        // bytes are sent. The missing reply is what counts.
        client.Send({ 7, 42, "payload" }, 60000);
        return client.Receive(60000);
    });
    EXPECT_FALSE(none);
    EXPECT_FALSE(seenPeer);
    // Exactly one refusal, carrying the id of the peer that was turned away.
    EXPECT_EQ(refused, QList<uid_t> { ::geteuid() });
}

TEST(LocalFrame, FrameAtTheCapIsTakenAndOneByteMoreRefused)
{
    const qsizetype fixed = 8; // kind and word
    TLocalFrameReader atCap;
    // The cap applies to the encoded length, which includes kind and word, so the largest payload
    // is 8 bytes below it.
    atCap.Append(EncodeLocalFrame({ 1, 2, QByteArray(kMaxLocalFrameSize - fixed, 'x') }));
    const std::optional<TLocalFrame> frame = atCap.Next();
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->payload.size(), kMaxLocalFrameSize - fixed);
    EXPECT_FALSE(atCap.Failed());

    TLocalFrameReader overCap;
    overCap.Append(EncodeLocalFrame({ 1, 2, QByteArray(kMaxLocalFrameSize - fixed + 1, 'x') }));
    EXPECT_FALSE(overCap.Next());
    EXPECT_TRUE(overCap.Failed());
}

// A peer that connects and stays silent, or never finishes its frame, does
// not keep its connection (and the server's descriptor) for ever.
TEST(LocalChannel, SilentConnectionsAreClosedAfterTheIdleTimeOut)
{
    TLocalChannelServer server;
    server.SetFrameHandler([](const TLocalFrame &frame, const TLocalPeer &) {
        return std::optional<TLocalFrame>(frame);
    });
    server.SetIdleTimeout(50);
    int closed = 0;
    QObject::connect(&server, &TLocalChannelServer::IdleConnectionClosed, &server,
        [&] { ++closed; });
    const QString path = SocketPath(u"idle-test"_s);
    ASSERT_TRUE(server.Listen(path));

    // One peer sends nothing at all, the other three of the four length bytes, so the reader never
    // learns how long the frame is.
    for (const QByteArray &sent : { QByteArray(), QByteArray::fromHex("000000") }) {
        SCOPED_TRACE(sent.toHex().toStdString());
        const bool closedByServer = WhileServing([&] {
            QLocalSocket socket;
            socket.connectToServer(path);
            if (!socket.waitForConnected(60000))
                return false;
            socket.write(sent);
            // The server may already have closed the connection during this wait, and
            // waitForDisconnected returns false on an unconnected socket. The state is therefore
            // looked at first.
            socket.waitForBytesWritten(60000);
            // Ends when the server lets go; the bound only stops a hung test.
            return socket.state() == QLocalSocket::UnconnectedState
                || socket.waitForDisconnected(120000);
        });
        EXPECT_TRUE(closedByServer);
    }
    // One close for each of the two peers, and no connection left on the server's books.
    EXPECT_EQ(closed, 2);
    EXPECT_EQ(server.ConnectionCount(), 0);
}

TEST(LocalChannel, ClientFindsNoServer)
{
    TLocalChannelClient client;
    EXPECT_FALSE(client.Connect(SocketPath(u"nobody-listens"_s), 500));
    // After a failed Connect the client stays usable: Send and Receive report failure.
    EXPECT_FALSE(client.Send({ 1, 1, {} }, 100));
    EXPECT_FALSE(client.Receive(100));
}

TEST(InstanceObjectPath, NamesBecomeSafeDistinctFileNames)
{
    const QString folder = InstanceChannelFolder();
    const QString longName = u"XLVVIEWER"_s + QString(300, u'x');
    // These names tempt a simple mapping into trouble: two differ only in case, one climbs out of
    // the folder, others hold a space, a non-ASCII letter or a lone dot. The last two differ only
    // in their final character, so cutting long names short would make them collide.
    const QStringList names { u"XLVVIEWER"_s, u"xlvviewer"_s, u"XLVVIEWER../../etc/x"_s,
        u"XLVVIEWERWerk 2"_s, u"XLVVIEWERÄ"_s, u"."_s, longName, longName + u'y' };
    QStringList paths;
    for (const QString &name : names) {
        const QString path = InstanceObjectPath(name, u".sock"_s);
        EXPECT_EQ(QFileInfo(path).path(), folder) << path.toStdString();
        // A Unix socket address has room for only 108 bytes of path on Linux.
        EXPECT_LE(path.size(), 100) << path.toStdString();
        EXPECT_FALSE(paths.contains(path)) << path.toStdString();
        paths += path;
    }
}

