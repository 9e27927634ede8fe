// The machine's sleep on a private message bus with a logind stand-in: the
// delay inhibitor is taken at once, let go after the suspend was handled and
// taken again after the resume; a signal from a peer that does not own
// logind's name is not heard.

#include "app/zub_power_events.h"

#include "support/zub_session_bus.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusUnixFileDescriptor>
#include <QDBusVirtualObject>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <vector>

using namespace Qt::StringLiterals;

namespace
{

QString Str(const char16_t *text)
{
    return QString::fromUtf16(text);
}

// logind's manager object: Inhibit hands out the write end of a pipe and
// keeps the read end, which reads end-of-file once the program let go.
class FakeLogind : public QDBusVirtualObject
{
public:
    ~FakeLogind() override
    {
        for (int fd : readEnds)
            ::close(fd);
    }
    QString introspect(const QString &) const override { return QString(); }
    bool handleMessage(const QDBusMessage &message, const QDBusConnection &connection) override
    {
        if (message.member() != u"Inhibit"_s)
            return false;
        inhibitArguments = message.arguments();
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0)
            return false;
        readEnds.push_back(fds[0]);
        QDBusUnixFileDescriptor handed(fds[1]); // a copy of its own
        ::close(fds[1]);
        connection.send(message.createReply(QVariant::fromValue(handed)));
        return true;
    }
    // Whether every copy of the last handed-out descriptor is closed.
    bool LastReleased() const
    {
        pollfd p { readEnds.back(), POLLIN, 0 };
        if (::poll(&p, 1, 0) != 1)
            return false;
        char c;
        return ::read(readEnds.back(), &c, 1) == 0;
    }

    QVariantList inhibitArguments;
    std::vector<int> readEnds;
};

class PowerEventsTest : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        bus = new zubtest::TTestSessionBus;
        QString error;
        ASSERT_TRUE(bus->Start(&error)) << error.toStdString();
        address = bus->Address();
        ASSERT_FALSE(address.isEmpty());
    }
    static void TearDownTestSuite() { delete bus; }

    void SetUp() override
    {
        QDBusConnection service = QDBusConnection::connectToBus(address, u"logind"_s);
        ASSERT_TRUE(service.isConnected());
        ASSERT_TRUE(service.connectionCapabilities() & QDBusConnection::UnixFileDescriptorPassing);
        ASSERT_TRUE(service.registerVirtualObject(Str(login1::Path), &logind));
        ASSERT_TRUE(service.registerService(Str(login1::Service)));
        events = std::make_unique<TPowerEvents>(
            QDBusConnection::connectToBus(address, u"viewer"_s), nullptr);
        ASSERT_TRUE(events->IsWatching());
        QSignalSpy taken(events.get(), &TPowerEvents::InhibitorChanged);
        ASSERT_TRUE(taken.wait(60000));
        ASSERT_TRUE(events->HoldsInhibitor());
    }
    void TearDown() override
    {
        events.reset();
        QDBusConnection service = QDBusConnection::connectToBus(address, u"logind"_s);
        service.unregisterService(Str(login1::Service));
        service.unregisterObject(Str(login1::Path));
        QDBusConnection::disconnectFromBus(u"logind"_s);
        QDBusConnection::disconnectFromBus(u"viewer"_s);
        QDBusConnection::disconnectFromBus(u"intruder"_s);
    }

    // Sends PrepareForSleep from the connection, which waits until the bus
    // has routed it.
    static void PrepareForSleep(bool start, const QString &from = u"logind"_s)
    {
        QDBusConnection bus = QDBusConnection::connectToBus(address, from);
        QDBusMessage signal = QDBusMessage::createSignal(
            Str(login1::Path), Str(login1::Manager), u"PrepareForSleep"_s);
        signal << start;
        ASSERT_TRUE(bus.send(signal));
        bus.call(QDBusMessage::createMethodCall(u"org.freedesktop.DBus"_s,
            u"/org/freedesktop/DBus"_s, u"org.freedesktop.DBus"_s, u"GetId"_s));
    }

    static inline zubtest::TTestSessionBus *bus = nullptr;
    static inline QString address;
    FakeLogind logind;
    std::unique_ptr<TPowerEvents> events;
};

TEST_F(PowerEventsTest, Start_TakesADelayInhibitorForSleep)
{
    ASSERT_EQ(logind.inhibitArguments.size(), 4);
    EXPECT_EQ(logind.inhibitArguments.at(0).toString(), u"sleep"_s);
    EXPECT_EQ(logind.inhibitArguments.at(3).toString(), u"delay"_s);
    EXPECT_FALSE(logind.LastReleased());
}

TEST_F(PowerEventsTest, SuspendAndResume_SignalInOrderAndMoveTheInhibitor)
{
    QStringList seen;
    QObject::connect(events.get(), &TPowerEvents::Suspending, events.get(), [&] {
        // the suspend waits for this handler: the inhibitor is still held
        seen += events->HoldsInhibitor() ? u"suspending, held"_s : u"suspending, free"_s;
    });
    QObject::connect(events.get(), &TPowerEvents::Resumed, events.get(), [&] { seen += u"resumed"_s; });

    QSignalSpy changed(events.get(), &TPowerEvents::InhibitorChanged);
    PrepareForSleep(true);
    ASSERT_TRUE(changed.wait(60000));
    EXPECT_EQ(seen, QStringList { u"suspending, held"_s });
    EXPECT_FALSE(events->HoldsInhibitor());
    EXPECT_TRUE(QTest::qWaitFor([&] { return bool(logind.LastReleased()); }, 60000));

    PrepareForSleep(false);
    while (!events->HoldsInhibitor())
        ASSERT_TRUE(changed.wait(60000));
    EXPECT_EQ(seen, (QStringList { u"suspending, held"_s, u"resumed"_s }));
    EXPECT_EQ(logind.readEnds.size(), 2u) << "a new inhibitor after the resume";
}

TEST_F(PowerEventsTest, SignalFromAnotherPeer_IsNotHeard)
{
    QSignalSpy suspending(events.get(), &TPowerEvents::Suspending);
    PrepareForSleep(true, u"intruder"_s);
    // logind's own signal afterwards arrives; the intruder's before it did not
    QSignalSpy resumed(events.get(), &TPowerEvents::Resumed);
    PrepareForSleep(false);
    ASSERT_TRUE(resumed.wait(60000));
    EXPECT_EQ(suspending.count(), 0);
    EXPECT_TRUE(events->HoldsInhibitor());
}

TEST(PowerEventsNoBus, WithoutABus_WatchesNothing)
{
    TPowerEvents events(
        QDBusConnection::connectToBus(u"unix:path=/nonexistent/bus"_s, u"none"_s), nullptr);
    EXPECT_FALSE(events.IsWatching());
    EXPECT_FALSE(events.HoldsInhibitor());
    QDBusConnection::disconnectFromBus(u"none"_s);
}

} // namespace
