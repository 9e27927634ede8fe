#include "platform/zub_service_control.h"

#include "support/zub_test_support.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <signal.h>

using namespace Qt::StringLiterals;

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
    // Ends on the signal; the bound only stops a test that would never end.
    QDeadlineTimer deadline(120000);
    while (received.isEmpty() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(received, QList<int> { SIGTERM });
}
