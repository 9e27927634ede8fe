#include "foundation/system/zub_start_ext_prg.h"

#include "foundation/system/zub_process_helpers.h"

#include "support/zub_test_support.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTimer>
#include <QUuid>

#include <cerrno>
#include <csignal>
#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

namespace
{

// Runs the event loop until the condition holds; the long limit is only a
// safety net against a hanging test.
bool WaitUntil(const std::function<bool()> &done)
{
    if (done())
        return true;
    QEventLoop loop;
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    QTimer::singleShot(120000, &loop, &QEventLoop::quit);
    poll.start();
    loop.exec();
    return done();
}

QString NewFolder()
{
    const QString folder
        = zubtest::ScratchDir() + u"/start-"_s + QUuid::createUuid().toString(QUuid::Id128);
    QDir().mkpath(folder);
    return folder;
}

// A shell script that waits for the file "go" in its folder, then ends with
// the code.
QString WaitingScript(const QString &folder, int exitCode, const QString &prelude = QString())
{
    const QString path = folder + u"/wait.sh"_s;
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(
        QStringLiteral("#!/bin/sh\n%1\nwhile [ ! -e '%2/go' ]; do sleep 0.02; done\nexit %3\n")
            .arg(prelude, folder)
            .arg(exitCode)
            .toUtf8());
    file.close();
    file.setPermissions(file.permissions() | QFile::ExeOwner);
    return path;
}

void Touch(const QString &path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
}

bool ProcessGone(qint64 pid)
{
    return ::kill(pid_t(pid), 0) != 0 && errno == ESRCH;
}

// Records the events of a starter.
struct TEventLog {
    QStringList events;
    quint32 errorCode = 0;
    QString errorMessage;
    quint32 finishedCode = 0;
    bool ended = false; // the final report arrived

    void Attach(TQKStartExtPrg &starter)
    {
        starter.OnAppStarted = [this](TQKStartExtPrg *) { events.append(u"started"_s); };
        starter.OnProgress = [this](TQKStartExtPrg *) {
            if (events.isEmpty() || events.last() != u"progress"_s)
                events.append(u"progress"_s);
        };
        starter.OnError = [this](TQKStartExtPrg *, quint32 code, const QString &message) {
            events.append(u"error"_s);
            errorCode = code;
            errorMessage = message;
            ended = true;
        };
        starter.OnAppFinished = [this](TQKStartExtPrg *, quint32 code) {
            events.append(u"finished"_s);
            finishedCode = code;
        };
    }
};

} // namespace

TEST(StartExtPrg, WaitingRunReportsProgressThenTheExitCode)
{
    const QString folder = NewFolder();
    TQKStartExtPrg starter;
    TEventLog log;
    log.Attach(starter);
    starter.SetAppPathAndName(WaitingScript(folder, 3));
    starter.SetWaitOptions(poNoteExit);
    // The program can end only after the first progress report.
    const auto progress = starter.OnProgress;
    starter.OnProgress = [&](TQKStartExtPrg *sender) {
        progress(sender);
        Touch(folder + u"/go"_s);
    };
    starter.Execute();
    EXPECT_TRUE(starter.Active());
    starter.SetCmdLine(u"ignored while active"_s);
    EXPECT_EQ(starter.CmdLine(), QString());

    ASSERT_TRUE(WaitUntil([&] { return log.events.contains(u"finished"_s); }));
    EXPECT_EQ(log.events, (QStringList { u"started"_s, u"progress"_s, u"error"_s, u"finished"_s }));
    EXPECT_EQ(log.errorCode, 3u);
    EXPECT_EQ(log.errorMessage, QString());
    EXPECT_EQ(log.finishedCode, 3u);
    EXPECT_EQ(starter.ExitCode(), 3u);
    EXPECT_TRUE(starter.AppReady());
    EXPECT_FALSE(starter.Active());
    // Properties can change again after the run.
    starter.SetCmdLine(u"x"_s);
    EXPECT_EQ(starter.CmdLine(), u"x"_s);
}

TEST(StartExtPrg, StartAndForgetReportsTheRunningProgram)
{
    const QString folder = NewFolder();
    TQKStartExtPrg starter;
    TEventLog log;
    log.Attach(starter);
    starter.SetAppPathAndName(WaitingScript(folder, 0));
    starter.Execute();
    ASSERT_TRUE(WaitUntil([&] { return log.ended; }));
    EXPECT_EQ(log.events, (QStringList { u"started"_s, u"error"_s }));
    EXPECT_EQ(log.errorCode, kStartStillActive);
    EXPECT_EQ(log.errorMessage, QString());
    const qint64 pid = starter.ProcessId();
    ASSERT_GT(pid, 0);
    Touch(folder + u"/go"_s);
    // The program ends by itself and is collected: no zombie stays.
    EXPECT_TRUE(WaitUntil([&] { return ProcessGone(pid); }));
}

TEST(StartExtPrg, StopWithForceEndsTheProgramWithoutEndEvents)
{
    struct Case {
        const char *prelude;
        quint32 exitCode;
        int grace;
    };
    // A program that ends when asked (given time enough on a loaded
    // machine), and one that ignores the request.
    const Case cases[] = {
        { "", kForcedExitClosed, 30000 },
        { "trap '' TERM", kForcedExitKilled, 40 },
    };
    for (const Case &c : cases) {
        SetForceEndGrace(c.grace);
        const QString folder = NewFolder();
        TQKStartExtPrg starter;
        TEventLog log;
        log.Attach(starter);
        starter.SetAppPathAndName(WaitingScript(
            folder, 0, QString::fromLatin1(c.prelude) + u"\ntouch '%1/ready'"_s.arg(folder)));
        starter.SetWaitOptions(poNoteExit | poForceExit);
        starter.Execute();
        ASSERT_TRUE(WaitUntil([&] { return QFile::exists(folder + u"/ready"_s); }));
        starter.Stop();
        EXPECT_FALSE(starter.Active());
        ASSERT_TRUE(WaitUntil([&] { return starter.ExitCode() >= kForcedExitBase; }));
        EXPECT_EQ(starter.ExitCode(), c.exitCode) << c.prelude;
        EXPECT_TRUE(ProcessGone(starter.ProcessId()));
        EXPECT_FALSE(log.ended);
        EXPECT_FALSE(log.events.contains(u"finished"_s));
    }
    SetForceEndGrace(40);
}

TEST(StartExtPrg, ProgramsThatCannotStartAreReportedWithTheirCode)
{
    const QString folder = NewFolder();
    const QString notExecutable = folder + u"/plain.txt"_s;
    Touch(notExecutable);
    QFile::setPermissions(notExecutable, QFile::ReadOwner | QFile::WriteOwner);

    struct Case {
        QString program;
        quint32 code;
        QString message;
    };
    const Case cases[] = {
        { folder + u"/missing"_s, kStartFileNotFound,
            u"Datei nicht gefunden:"_s + folder + u"/missing"_s },
        { notExecutable, quint32(EACCES), GetErrorText(EACCES) },
    };
    for (const Case &c : cases) {
        TQKStartExtPrg starter;
        TEventLog log;
        log.Attach(starter);
        starter.SetAppPathAndName(c.program);
        starter.SetWaitOptions(poNoteExit);
        starter.Execute();
        ASSERT_TRUE(WaitUntil([&] { return log.events.contains(u"finished"_s); }));
        EXPECT_EQ(log.events, (QStringList { u"error"_s, u"finished"_s }));
        EXPECT_EQ(log.errorCode, c.code);
        EXPECT_TRUE(log.errorMessage.contains(c.message)) << log.errorMessage.toStdString();
        EXPECT_EQ(log.finishedCode, c.code); // never an exit with code 0
    }

    TQKStartExtPrg starter;
    TEventLog log;
    log.Attach(starter);
    starter.SetAppPathAndName(u"/bin/true"_s);
    starter.SetNeedAdmin(true);
    starter.AdministratorTest = [] { return false; };
    starter.Execute();
    ASSERT_TRUE(WaitUntil([&] { return log.ended; }));
    EXPECT_EQ(log.errorCode, kStartNotAdministrator);
    EXPECT_FALSE(log.events.contains(u"started"_s));
}

TEST(StartExtPrg, NamesArgumentsAndWorkingFolder)
{
    TQKStartExtPrg names;
    names.SetAppPath(u"/opt/viewer\\\\"_s);
    EXPECT_EQ(names.AppPath(), u"/opt/viewer"_s);
    names.SetAppFilename(u"conv"_s);
    EXPECT_EQ(names.AppPathAndName(), u"/opt/viewer/conv"_s);
    names.SetAppPathAndName(u"/usr/lib/tool/run"_s);
    EXPECT_EQ(names.AppPath(), u"/usr/lib/tool"_s);
    EXPECT_EQ(names.AppFilename(), u"run"_s);

    // A program in a folder with blanks, quoted parameters, the working folder.
    const QString folder = NewFolder() + u"/with blanks"_s;
    QDir().mkpath(folder + u"/work"_s);
    const QString program = folder + u"/my prog.sh"_s;
    {
        QFile file(program);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\nprintf '%s|' \"$@\" > args.txt\npwd >> args.txt\nexit 0\n");
        file.close();
        file.setPermissions(file.permissions() | QFile::ExeOwner);
    }
    TQKStartExtPrg starter;
    TEventLog log;
    log.Attach(starter);
    starter.SetAppPathAndName(u"  "_s + program + u" "_s);
    starter.SetCmdLine(u"  \"one two\" three  "_s);
    starter.SetStartPath(folder + u"/work"_s);
    starter.SetWaitOptions(poNoteExit);
    starter.Execute();
    ASSERT_TRUE(WaitUntil([&] { return log.events.contains(u"finished"_s); }));
    EXPECT_EQ(log.finishedCode, 0u);
    QFile args(folder + u"/work/args.txt"_s);
    ASSERT_TRUE(args.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(args.readAll()), u"one two|three|"_s + folder + u"/work\n"_s);
}

TEST(StartExtPrg, AnArgumentListIsPassedAsItStands)
{
    const QString folder = NewFolder();
    const QString program = folder + u"/args.sh"_s;
    {
        QFile file(program);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\nprintf '%s|' \"$@\" > args.txt\nexit 0\n");
        file.close();
        file.setPermissions(file.permissions() | QFile::ExeOwner);
    }
    TQKStartExtPrg starter;
    TEventLog log;
    log.Attach(starter);
    starter.SetAppPathAndName(program);
    // The command line is not used once the list is set.
    starter.SetCmdLine(u"ignored"_s);
    starter.SetArguments({ u"-LINK:a \"quoted\" b"_s, u"two words"_s, QString() });
    starter.SetWaitOptions(poNoteExit);
    starter.Execute();
    ASSERT_TRUE(WaitUntil([&] { return log.events.contains(u"finished"_s); }));
    QFile args(folder + u"/args.txt"_s);
    ASSERT_TRUE(args.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(args.readAll()), u"-LINK:a \"quoted\" b|two words||"_s);
}
