#include "foundation/system/zub_single_instance.h"

#include "platform/zub_instance_lock.h"
#include "platform/zub_local_channel.h"
#include "support/zub_test_support.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTimer>

#include <unistd.h>

#include <functional>
#include <future>

using namespace Qt::StringLiterals;

namespace
{

const QStringList kLinkSwitches { u"LINK:"_s, u"KAPLINK:"_s };

// Runs the peer program while this process keeps its event loop going (so an
// instance server in this process can answer it).
struct InstancePeerRun {
    int exitCode = -1;
    QString output;
};

InstancePeerRun RunInstancePeer(
    const QStringList &arguments, const QString &mode = u"second"_s, int timeoutMs = 120000)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"ZUB_PEER_MODE"_s, mode);
    process.setProcessEnvironment(environment);
    QEventLoop loop;
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&process, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    process.start(QString::fromUtf8(ZUB_INSTANCE_PEER), arguments);
    loop.exec();
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished();
        ADD_FAILURE() << "the peer did not finish in time";
    }
    InstancePeerRun run;
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.output = QString::fromUtf8(process.readAllStandardOutput());
    return run;
}

// Lets queued signals of the instance server arrive (for checks that
// nothing arrives).
void ProcessEventsFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Serves events until the condition holds; the bound only ends a test that
// would never get there.
bool ProcessEventsUntil(const std::function<bool()> &condition)
{
    QDeadlineTimer bound(120000);
    while (!condition() && !bound.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return condition();
}

// Runs the blocking work on a thread of its own while this thread's event
// loop serves the instance server.
template <typename Work> auto WhileServing(Work work)
{
    auto result = std::async(std::launch::async, work);
    while (result.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return result.get();
}

// A running first instance in this process, recording what it receives.
class FirstInstance
{
public:
    explicit FirstInstance(const QStringList &arguments)
        : names(MakeSingleInstanceNames(u"XLVVIEWER"_s, arguments))
    {
        QObject::connect(&server, &TSingleInstanceServer::BringToFrontRequested, &server,
            [this] { ++bringToFrontCount; });
        QObject::connect(&server, &TSingleInstanceServer::CommandLineReceived, &server,
            [this](const QStringList &parameters) { received += parameters; });
        server.Start(names);
    }

    TSingleInstanceNames names;
    TSingleInstanceServer server;
    int bringToFrontCount = 0;
    QList<QStringList> received;
};

} // namespace

TEST(SingleInstanceNames, NamesFollowTheInstanceName)
{
    const TSingleInstanceNames plain
        = MakeSingleInstanceNames(u"XLVVIEWER"_s, { u"viewer"_s, u"-LINK:x"_s });
    EXPECT_EQ(plain.mutexName, u"XLVVIEWER"_s);
    EXPECT_EQ(plain.messageName, u"BRINGTOFRONT"_s);

    const TSingleInstanceNames named = MakeSingleInstanceNames(
        u"XLVVIEWER"_s, { u"viewer"_s, u"/appname:Werk 2"_s, u"-AppName:other"_s });
    EXPECT_EQ(named.mutexName, u"XLVVIEWERWerk 2"_s);
    EXPECT_EQ(named.messageName, u"BRINGTOFRONTWerk 2"_s);

    // The program file is not a switch.
    const TSingleInstanceNames programOnly
        = MakeSingleInstanceNames(u"XLVVIEWER"_s, { u"-AppName:x"_s });
    EXPECT_EQ(programOnly.mutexName, u"XLVVIEWER"_s);

    EXPECT_EQ(RegisterInstanceMessage(u"BRINGTOFRONTabc"_s),
        RegisterInstanceMessage(u"bringtofrontABC"_s));
    EXPECT_NE(RegisterInstanceMessage(u"BRINGTOFRONT"_s),
        RegisterInstanceMessage(u"BRINGTOFRONTWerk 2"_s));
    EXPECT_GE(plain.messageId, 0xC000u);
    EXPECT_LE(plain.messageId, 0xFFFFu);
}

TEST(SingleInstance, LinkStart_HandsTheExactCommandLineToTheRunningInstance)
{
    FirstInstance first({ u"viewer"_s });
    ASSERT_TRUE(first.server.HoldsLock());
    ASSERT_TRUE(first.server.IsAnswering());

    const QStringList arguments { u"-LINK:E\t4711\t01"_s, u"Grüße aus Köln"_s, QString(),
        u"with  blanks"_s, u"-PRICEFILE:/tmp/p.csv"_s };
    const InstancePeerRun run = RunInstancePeer(arguments);
    EXPECT_EQ(run.exitCode, 0) << "the second start should end after the hand-over";
    ProcessEventsUntil([&] { return first.bringToFrontCount > 0 && !first.received.isEmpty(); });

    EXPECT_EQ(first.bringToFrontCount, 1);
    ASSERT_EQ(first.received.size(), 1);
    const QStringList &parameters = first.received.first();
    ASSERT_FALSE(parameters.isEmpty());
    EXPECT_EQ(QFileInfo(parameters.first()).fileName(), u"zub_instance_peer"_s);
    EXPECT_EQ(parameters.mid(1), arguments);
}

TEST(SingleInstance, StartsThatDoNotHandOver)
{
    struct Row {
        const char *name;
        QStringList firstArguments;
        QStringList secondArguments;
    };
    const Row rows[] = {
        { "no link, no instance name", { u"viewer"_s }, { u"project.qkk"_s, u"-NOORDER"_s } },
        { "empty link value", { u"viewer"_s }, { u"-LINK:"_s, u"-KAPLINK:"_s } },
        { "other instance name", { u"viewer"_s, u"-AppName:One"_s },
            { u"-AppName:Two"_s, u"-LINK:x"_s } },
        { "instance name differs in case", { u"viewer"_s, u"-AppName:One"_s },
            { u"-AppName:one"_s } },
        { "link without the instance name", { u"viewer"_s, u"-AppName:One"_s }, { u"-LINK:x"_s } },
        { "instance name while only the unnamed runs", { u"viewer"_s }, { u"-AppName:One"_s } },
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        FirstInstance first(row.firstArguments);
        ASSERT_TRUE(first.server.IsAnswering());
        EXPECT_EQ(RunInstancePeer(row.secondArguments).exitCode, 3)
            << "the second start should run on its own";
        ProcessEventsFor(20);
        EXPECT_EQ(first.bringToFrontCount, 0);
        EXPECT_TRUE(first.received.isEmpty());
    }
}

TEST(SingleInstance, SameInstanceNameMeets_SwitchNameInAnyCase)
{
    FirstInstance first({ u"viewer"_s, u"-AppName:Werk 2"_s });
    // The instance name alone is enough to hand over.
    EXPECT_EQ(RunInstancePeer({ u"/APPNAME:Werk 2"_s }).exitCode, 0);
    EXPECT_EQ(RunInstancePeer({ u"-appname:Werk 2"_s, u"-kaplink:K4"_s }).exitCode, 0);
    ProcessEventsUntil([&] { return first.received.size() >= 2; });
    ASSERT_EQ(first.received.size(), 2);
    EXPECT_EQ(
        first.received.at(1).mid(1), (QStringList { u"-appname:Werk 2"_s, u"-kaplink:K4"_s }));
}

TEST(SingleInstance, NoRunningInstance_SecondStartRunsAtOnce)
{
    EXPECT_EQ(RunInstancePeer({ u"-LINK:x"_s }).exitCode, 3);
    // With nobody holding the instance lock there is nothing to wait for: a
    // wait of ten minutes must not be used at all.
    const TSingleInstanceNames names = MakeSingleInstanceNames(u"XLVVIEWER"_s, { u"viewer"_s });
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(ForwardToRunningInstance(
        names, kLinkSwitches, false, { u"viewer"_s, u"-LINK:x"_s }, 600000));
    EXPECT_LT(clock.elapsed(), 300000);
}

TEST(SingleInstance, InstanceThatDoesNotAnswer_SecondStartsAfterTheWait)
{
    QProcess hung;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"ZUB_PEER_MODE"_s, u"hung-first"_s);
    hung.setProcessEnvironment(environment);
    hung.start(QString::fromUtf8(ZUB_INSTANCE_PEER), {});
    ASSERT_TRUE(hung.waitForReadyRead(120000));
    ASSERT_EQ(hung.readLine().trimmed(), "ready");

    const TSingleInstanceNames names = MakeSingleInstanceNames(u"XLVVIEWER"_s, { u"viewer"_s });
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(
        ForwardToRunningInstance(names, kLinkSwitches, false, { u"viewer"_s, u"-LINK:x"_s }, 400));
    // It waited for the answer, then gave up (the hung instance never answers).
    EXPECT_GE(clock.elapsed(), 390);

    hung.closeWriteChannel();
    EXPECT_TRUE(hung.waitForFinished(120000));
}

TEST(SingleInstance, CommandsFromAnotherUserAreRefused)
{
    FirstInstance first({ u"viewer"_s });
    // The server takes commands only from the user it is told; the peer runs
    // as this user, so for the server it is now someone else.
    first.server.SetAllowedUserId(::geteuid() + 1);
    EXPECT_EQ(RunInstancePeer({ u"-LINK:x"_s }).exitCode, 3);
    ProcessEventsFor(20);
    EXPECT_EQ(first.bringToFrontCount, 0);
    EXPECT_TRUE(first.received.isEmpty());
}

TEST(SingleInstance, Force_TellsTheRunningInstanceToComeToTheFront)
{
    FirstInstance first({ u"viewer"_s });
    EXPECT_TRUE(ForwardToRunningInstance(first.names, kLinkSwitches, true, { u"viewer"_s }, 60000));
    ProcessEventsUntil([&] { return first.bringToFrontCount > 0; });
    ProcessEventsFor(20);
    EXPECT_EQ(first.bringToFrontCount, 1);
    EXPECT_TRUE(first.received.isEmpty());
    first.server.Stop();
    EXPECT_FALSE(ForwardToRunningInstance(first.names, kLinkSwitches, true, { u"viewer"_s }, 1000))
        << "no running instance: nothing to bring to the front";
}

TEST(SingleInstanceServer, ViewerBesideTheFirstAnswersOnceTheFirstHasEnded)
{
    const TSingleInstanceNames names
        = MakeSingleInstanceNames(u"XLVVIEWER"_s, { u"viewer"_s, u"-AppName:T"_s });
    // A socket file left behind by an instance that crashed does not stop the next one.
    QFile leftover(InstanceObjectPath(names.messageName, u".sock"_s));
    ASSERT_TRUE(leftover.open(QIODevice::WriteOnly));
    leftover.close();

    auto first = std::make_unique<TSingleInstanceServer>();
    first->Start(names);
    ASSERT_TRUE(first->IsAnswering());

    TSingleInstanceServer beside;
    beside.SetTakeOverInterval(20);
    beside.Start(names);
    EXPECT_FALSE(beside.HoldsLock());
    EXPECT_FALSE(beside.IsAnswering());

    first.reset();
    ProcessEventsUntil([&] { return beside.IsAnswering(); });
    EXPECT_TRUE(beside.HoldsLock());
    EXPECT_TRUE(beside.IsAnswering());
}

// The frames of the hand-over, as the running instance sees them.
enum : quint32 { kBringToFront = 1, kInstanceAnswer = 2, kCommandLine = 3, kReceived = 4 };

// A running instance that answers but refuses the command line: the second
// start must not take that for a hand-over (its command line would be lost).
TEST(SingleInstance, RefusedHandOver_ReportsFalse)
{
    const TSingleInstanceNames names
        = MakeSingleInstanceNames(u"XLVVIEWER"_s, { u"viewer"_s, u"-AppName:Refuse"_s });
    TInstanceLock lock(names.mutexName);
    ASSERT_TRUE(lock.TryLock());
    TLocalChannelServer running;
    running.SetFrameHandler([](const TLocalFrame &frame, const TLocalPeer &) {
        if (frame.kind == kBringToFront)
            return std::optional<TLocalFrame>(TLocalFrame { kInstanceAnswer, 42, {} });
        return std::optional<TLocalFrame>(TLocalFrame { kReceived, 0, {} });
    });
    ASSERT_TRUE(running.Listen(InstanceObjectPath(names.messageName, u".sock"_s)));
    const bool handedOver = WhileServing([&] {
        return ForwardToRunningInstance(names, kLinkSwitches, false,
            { u"viewer"_s, u"-AppName:Refuse"_s, u"-LINK:x"_s }, 60000);
    });
    EXPECT_FALSE(handedOver);
}

// A frame with another message number is none of the server's business: it
// gets no answer, and the frame after it is answered as usual.
TEST(SingleInstanceServer, FramesOfAnotherMessageNumber_AreIgnored)
{
    FirstInstance first({ u"viewer"_s, u"-AppName:Ignore"_s });
    ASSERT_TRUE(first.server.IsAnswering());
    const QString path = InstanceObjectPath(first.names.messageName, u".sock"_s);
    const std::optional<TLocalFrame> answer = WhileServing([&] {
        TLocalChannelClient client;
        if (!client.Connect(path, 60000))
            return std::optional<TLocalFrame>();
        client.Send({ kBringToFront, first.names.messageId + 1, {} }, 60000);
        client.Send({ kCommandLine, first.names.messageId + 1, QByteArray("x\0\0\0", 4) }, 60000);
        client.Send({ kBringToFront, first.names.messageId, {} }, 60000);
        return client.Receive(60000);
    });
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(answer->kind, quint32(kInstanceAnswer));
    ProcessEventsUntil([&] { return first.bringToFrontCount > 0; });
    ProcessEventsFor(20);
    EXPECT_EQ(first.bringToFrontCount, 1);
    EXPECT_TRUE(first.received.isEmpty());
}
