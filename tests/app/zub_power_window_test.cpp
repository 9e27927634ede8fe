// The main window and the machine's sleep: logind's PrepareForSleep on a
// private message bus closes the demo catalogue's H2 database before the
// suspend and opens it again after the resume; a suspend while the database
// is closed leaves it closed.

#include "app/widgets/zub_main_window.h"
#include "app/widgets/zub_main_window_services.h"
#include "app/zub_power_events.h"

#include "catalogue/zub_dbs_base.h"
#include "database/zub_dbs_drivers.h"

#include "java_test_util.h"
#include "support/zub_test_files.h"
#include "zub_demo_fixture.h"

#include "support/zub_session_bus.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDir>
#include <QProcess>
#include <QSignalSpy>

using namespace Qt::StringLiterals;

namespace
{

class PowerWindowTest : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        javatest::EnsureTestJavaVM();
        bus = new zubtest::TTestSessionBus;
        QString error;
        ASSERT_TRUE(bus->Start(&error)) << error.toStdString();
        address = bus->Address();
        // the logind stand-in owns the name; it answers no inhibitor
        QDBusConnection logind = QDBusConnection::connectToBus(address, u"logind"_s);
        ASSERT_TRUE(logind.registerService(QString::fromUtf16(login1::Service)));
    }
    static void TearDownTestSuite()
    {
        QDBusConnection::disconnectFromBus(u"logind"_s);
        QDBusConnection::disconnectFromBus(u"viewer"_s);
        delete bus;
    }

    void SetUp() override
    {
        RegisterDatabaseDrivers();
        const QString folder = zubtest::NewFolder();
        const QString programFolder = folder + u"/prog"_s;
        QDir().mkpath(programFolder);
        const QString project = zubtest::CopyDemoCatalogue(
            QString::fromUtf8(ZUB_DEMO_CATALOGUE), folder + u"/demo"_s);
        ASSERT_FALSE(project.isEmpty());
        TZubStartContext context;
        context.arguments = { programFolder + u"/zubviewer"_s, u"-STARTCONFIG:"_s + project };
        context.programFolder = programFolder;
        window = std::make_unique<TMainWindow>(context);
        ASSERT_TRUE(window->Start());
        while (!window->IsAfterOpenDone())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        ASSERT_TRUE(window->Dbs()->IsConnected());
        window->WatchPowerEvents(QDBusConnection::connectToBus(address, u"viewer"_s));
        ASSERT_TRUE(window->PowerEvents()->IsWatching());
    }
    void TearDown() override
    {
        window.reset();
        MainWindowFactories() = TMainWindowFactories();
    }

    // logind's signal; the spy's signal comes after the window has handled it.
    template <class Signal> void PrepareForSleep(bool start, Signal signal)
    {
        QSignalSpy handled(window->PowerEvents(), signal);
        QDBusMessage message = QDBusMessage::createSignal(QString::fromUtf16(login1::Path),
            QString::fromUtf16(login1::Manager), u"PrepareForSleep"_s);
        message << start;
        ASSERT_TRUE(QDBusConnection::connectToBus(address, u"logind"_s).send(message));
        ASSERT_TRUE(handled.wait(60000));
    }

    static inline zubtest::TTestSessionBus *bus = nullptr;
    static inline QString address;
    std::unique_ptr<TMainWindow> window;
};

TEST_F(PowerWindowTest, SuspendAndResume_CloseAndReopenTheDatabase)
{
    PrepareForSleep(true, &TPowerEvents::Suspending);
    EXPECT_FALSE(window->Dbs()->IsConnected());
    EXPECT_TRUE(window->IsClosedForSuspend());
    PrepareForSleep(false, &TPowerEvents::Resumed);
    EXPECT_TRUE(window->Dbs()->IsConnected());
    EXPECT_FALSE(window->IsClosedForSuspend());
}

TEST_F(PowerWindowTest, SuspendWhileClosed_LeavesTheDatabaseClosed)
{
    window->Dbs()->SetConnected(false);
    PrepareForSleep(true, &TPowerEvents::Suspending);
    EXPECT_FALSE(window->IsClosedForSuspend());
    PrepareForSleep(false, &TPowerEvents::Resumed);
    EXPECT_FALSE(window->Dbs()->IsConnected());
}

} // namespace
