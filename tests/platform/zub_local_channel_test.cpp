#include "platform/zub_local_channel.h"

#include "platform/zub_instance_lock.h"
#include "platform/zub_service_control.h"
#include "support/zub_test_support.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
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
    auto result = std::async(std::launch::async, work);
    while (result.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return result.get();
}

QString SocketPath(const QString &name)
{
    return InstanceObjectPath(name, u".sock"_s);
}

} // namespace

TEST(LocalFrame, ReaderCutsFramesAtTheirLength)
{
    const TLocalFrame first { 3, 0xC123, QByteArray("a\0b\0\0\0", 6) };
    const TLocalFrame second { 4, 1, {} };
    const QByteArray stream = EncodeLocalFrame(first) + EncodeLocalFrame(second);
    EXPECT_EQ(stream.left(4), QByteArray::fromHex("0000000e"));

    TLocalFrameReader reader;
    QList<TLocalFrame> frames;
    for (const char byte : stream) { // the worst case: one byte at a time
        reader.Append(QByteArray(1, byte));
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
            seenPeer = peer;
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
        if (!client.Connect(path, 2000) || !client.Send({ 7, 42, "payload" }, 2000))
            return std::optional<TLocalFrame>();
        return client.Receive(2000);
    });
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->kind, 8u);
    EXPECT_EQ(reply->word, 42u);
    EXPECT_EQ(reply->payload, "PAYLOAD");
    ASSERT_TRUE(seenPeer);
    EXPECT_EQ(seenPeer->uid, ::geteuid());
    EXPECT_EQ(seenPeer->pid, ::getpid());

    // Once the server takes another user's commands only, this user is refused.
    seenPeer.reset();
    QList<uid_t> refused;
    QObject::connect(
        &server, &TLocalChannelServer::PeerRefused, &server, [&](uid_t uid) { refused += uid; });
    server.SetAllowedUserId(::geteuid() + 1);
    const std::optional<TLocalFrame> none = WhileServing([&] {
        TLocalChannelClient client;
        if (!client.Connect(path, 2000))
            return std::optional<TLocalFrame>();
        client.Send({ 7, 42, "payload" }, 2000);
        return client.Receive(2000);
    });
    EXPECT_FALSE(none);
    EXPECT_FALSE(seenPeer);
    EXPECT_EQ(refused, QList<uid_t> { ::geteuid() });
}

TEST(LocalChannel, ClientFindsNoServer)
{
    TLocalChannelClient client;
    EXPECT_FALSE(client.Connect(SocketPath(u"nobody-listens"_s), 500));
    EXPECT_FALSE(client.Send({ 1, 1, {} }, 100));
    EXPECT_FALSE(client.Receive(100));
}

TEST(InstanceObjectPath, NamesBecomeSafeDistinctFileNames)
{
    const QString folder = InstanceChannelFolder();
    const QString longName = u"XLVVIEWER"_s + QString(300, u'x');
    const QStringList names { u"XLVVIEWER"_s, u"xlvviewer"_s, u"XLVVIEWER../../etc/x"_s,
        u"XLVVIEWERWerk 2"_s, u"XLVVIEWERÄ"_s, u"."_s, longName, longName + u'y' };
    QStringList paths;
    for (const QString &name : names) {
        const QString path = InstanceObjectPath(name, u".sock"_s);
        EXPECT_EQ(QFileInfo(path).path(), folder) << path.toStdString();
        EXPECT_LE(path.size(), 100) << path.toStdString();
        EXPECT_FALSE(paths.contains(path)) << path.toStdString();
        paths += path;
    }
}

TEST(InstanceLock, HeldWhileItsHolderLives)
{
    const QString name = u"XLVVIEWERlock-test"_s;
    EXPECT_FALSE(TInstanceLock::IsHeld(name));
    {
        TInstanceLock first(name);
        ASSERT_TRUE(first.TryLock());
        EXPECT_TRUE(TInstanceLock::IsHeld(name));
        TInstanceLock second(name);
        EXPECT_FALSE(second.TryLock());
        EXPECT_FALSE(TInstanceLock::IsHeld(u"XLVVIEWERother"_s));
    }
    EXPECT_FALSE(TInstanceLock::IsHeld(name));
}

TEST(InstanceLock, LockOfAnEndedProcessIsTakenOver)
{
    // A process id above the system's largest cannot belong to a live process.
    QFile pidMax(u"/proc/sys/kernel/pid_max"_s);
    ASSERT_TRUE(pidMax.open(QIODevice::ReadOnly));
    const qint64 deadPid = pidMax.readAll().trimmed().toLongLong() + 1;

    const QString name = u"XLVVIEWERstale"_s;
    TInstanceLock lock(name);
    QFile file(lock.FilePath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(
        QByteArray::number(deadPid) + "\nzub\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    file.close();

    EXPECT_FALSE(TInstanceLock::IsHeld(name));
    EXPECT_TRUE(lock.TryLock());
    EXPECT_TRUE(TInstanceLock::IsHeld(name));
}

TEST(SystemdUnit, NamesAndQuoting)
{
    EXPECT_EQ(SystemdUnitFileName(u"VandrelZUB"_s), u"VandrelZUB.service"_s);
    EXPECT_EQ(SystemdUnitFileName(u"A_B_C"_s), u"A_B_C.service"_s);
    EXPECT_EQ(SystemdUnitFileName(u"a/b c"_s), u"a\\x2fb\\x20c.service"_s);
    EXPECT_EQ(SystemdUnitFileName(QString()), QString());

    TSystemdUnit unit;
    unit.unitFileName = u"VandrelZUB.service"_s;
    unit.description = u"Vandrel 100% ZUB\nsecond line"_s;
    unit.execStart = { u"/opt/my viewer/zub"_s, u"-daemon"_s, u"say \"hi\" $HOME \\ %n"_s };
    unit.environment = { u"QT_QPA_PLATFORM=offscreen"_s };
    const QString text = RenderSystemdUnit(unit);
    EXPECT_TRUE(text.contains(u"Description=Vandrel 100%% ZUB second line\n"_s))
        << text.toStdString();
    EXPECT_TRUE(text.contains(
        u"ExecStart=\"/opt/my viewer/zub\" \"-daemon\" \"say \\\"hi\\\" $$HOME \\\\ %%n\"\n"_s))
        << text.toStdString();
    EXPECT_TRUE(text.contains(u"Environment=\"QT_QPA_PLATFORM=offscreen\"\n"_s));
    EXPECT_TRUE(text.contains(u"WantedBy=default.target\n"_s));
    EXPECT_FALSE(text.contains(u"User="_s));
}

TEST(SystemdUnit, WrittenUnitPassesTheServiceManagersCheck)
{
    // A program path with a blank, to see the quoting accepted.
    const QString folder = zubtest::ScratchDir() + u"/units"_s;
    const QString program = zubtest::ScratchDir() + u"/my viewer/zub"_s;
    QDir().mkpath(QFileInfo(program).path());
    ASSERT_TRUE(QFile::copy(QStandardPaths::findExecutable(u"true"_s), program));

    TSystemdUnit unit;
    unit.unitFileName = SystemdUnitFileName(u"Vandrel_ZUB"_s);
    unit.description = u"Vandrel ZUB"_s;
    unit.execStart = { program, u"-daemon"_s };
    unit.environment = { u"QT_QPA_PLATFORM=offscreen"_s, u"ZUB_SERVICE_NAME=Vandrel_ZUB"_s };
    QString error;
    ASSERT_TRUE(WriteSystemdUnit(folder, unit, &error)) << error.toStdString();
    const QString unitPath = folder + u"/Vandrel_ZUB.service"_s;
    ASSERT_TRUE(QFile::exists(unitPath));

    const QString analyzer = QStandardPaths::findExecutable(u"systemd-analyze"_s);
    if (!analyzer.isEmpty()) {
        QProcess verify;
        verify.start(analyzer, { u"verify"_s, unitPath });
        ASSERT_TRUE(verify.waitForFinished(60000));
        const QString complaints = QString::fromUtf8(verify.readAllStandardError());
        EXPECT_EQ(verify.exitCode(), 0) << complaints.toStdString();
        EXPECT_FALSE(complaints.contains(u"Vandrel_ZUB"_s)) << complaints.toStdString();
    }

    EXPECT_TRUE(RemoveSystemdUnit(folder, unit.unitFileName, &error)) << error.toStdString();
    EXPECT_FALSE(QFile::exists(unitPath));
    EXPECT_FALSE(RemoveSystemdUnit(folder, unit.unitFileName, &error));
    EXPECT_TRUE(error.contains(u"not installed"_s));
    EXPECT_FALSE(RemoveSystemdUnit(folder, u"../units/x.service"_s, &error));
}

TEST(StopSignalWatcher, TerminationSignalArrivesAsQtSignal)
{
    TStopSignalWatcher watcher;
    ASSERT_TRUE(watcher.IsActive());
    TStopSignalWatcher second;
    EXPECT_FALSE(second.IsActive()) << "one watcher at a time";

    QList<int> received;
    QObject::connect(&watcher, &TStopSignalWatcher::StopRequested, &watcher,
        [&](int signalNumber) { received += signalNumber; });
    ::raise(SIGTERM);
    for (int i = 0; i < 100 && received.isEmpty(); ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(received, QList<int> { SIGTERM });
}
