/*
 * Checks the crash log along two paths. Exceptions are raised here and handed straight to a
 * TExceptionHandler, while event loop errors and fatal signals run in a child program, because a
 * signal would end the test process itself. Both write to a path from NewLogPath, and LogLines
 * reads the result back for comparison by line. The log name is shared by the whole process:
 * TFixture sets it and clears it again, so two fixtures must not be alive together.
 */
#include "foundation/system/zub_crash_log.h"

#include "foundation/core/zub_abort.h"
#include "foundation/core/zub_exception.h"
#include "foundation/io/zub_paths.h"
#include "foundation/system/zub_personal_dir.h"
#include "foundation/system/zub_system_folders.h"

#include "support/zub_test_support.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QUuid>

#include <csignal>
#include <stdexcept>

using namespace Qt::StringLiterals;

// Marked for the stack lines: the tests look for this name.
extern "C" __attribute__((noinline, used)) void CrashLogTestRaise(int kind)
{
    // No case needs a break, since each one throws. Kind 0 is an own exception with a text, 1 the
    // same without a text, 2 the silent abort, and other values give a standard exception that
    // does not count as own.
    switch (kind) {
    case 0:
        throw QKException(u"Teil nicht gefunden"_s);
    case 1:
        throw QKException(QString());
    case 2:
        throw EAbort(u"Abgebrochen"_s);
    default:
        throw std::runtime_error("plain failure");
    }
}

namespace
{

// A new folder for each call, not just a new file name: a log that grew too big moves to a second
// name beside the first, and some tests check that no log exists. The file itself is not created.
QString NewLogPath()
{
    const QString folder
        = zubtest::ScratchDir() + u"/crash-"_s + QUuid::createUuid().toString(QUuid::Id128);
    QDir().mkpath(folder);
    return folder + u"/XLVFail.log"_s;
}

// The log's lines, read as the UTF-16 file it is.
QStringList LogLines(const QString &path)
{
    // A log that cannot be opened gives an empty list, so check the size before using an index.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.startsWith("\xFF\xFE"));
    // Skips the two bytes of the byte order mark, then counts two bytes per character unit: 10
    // bytes hold 4 units.
    const QString text = QString::fromUtf16(
        reinterpret_cast<const char16_t *>(bytes.constData() + 2), (bytes.size() - 2) / 2);
    return text.split(u"\r\n"_s);
}

// Really throws and catches instead of building the pointer directly, because the log is to show
// the stack of the raise, with CrashLogTestRaise on top.
std::exception_ptr Raised(int kind)
{
    try {
        CrashLogTestRaise(kind);
    } catch (...) {
        return std::current_exception();
    }
    return {};
}

// Both lists grow together: the same index belongs to the same call of the hook.
struct TShown {
    QStringList messages;
    QList<bool> own;
};

// A handler that logs to its own file and records what it shows.
struct TFixture {
    QString logPath = NewLogPath();
    TShown shown;
    TExceptionHandler handler;

    TFixture()
    {
        SetCrashLogFileName(logPath);
        // The hook holds this, so a fixture must stay where it was built. The handler is declared
        // after the lists and is thus destroyed before them.
        handler.SetShowHook([this](const std::exception_ptr &, const QString &message, bool own) {
            shown.messages.append(message);
            shown.own.append(own);
        });
    }
    ~TFixture() { SetCrashLogFileName(QString()); }
};

QString ChildProgram()
{
    return QString::fromUtf8(ZUB_CRASH_LOG_CHILD);
}

// Runs the child to its end; the long limit is only a safety net.
void RunChild(QProcess &child, const QString &mode, const QString &logPath)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // A sanitizer's own fault handlers would come first: leave the signals to ours.
    environment.insert(u"ASAN_OPTIONS"_s,
        u"handle_segv=0:handle_sigbus=0:handle_sigfpe=0:handle_sigill=0:handle_abort=0:"
        u"detect_leaks=0"_s);
    child.setProcessEnvironment(environment);
    child.start(ChildProgram(), { mode, logPath });
    // A failed ASSERT leaves only this helper; the caller still goes on to its own checks.
    ASSERT_TRUE(child.waitForStarted(60000));
    ASSERT_TRUE(child.waitForFinished(120000));
}

} // namespace

TEST(CrashLog, AnUnhandledExceptionIsLoggedWithTheStackItWasRaisedFrom)
{
    TFixture fixture;
    fixture.handler.LogAndShowException(Raised(0));

    const QStringList lines = LogLines(fixture.logPath);
    // Guards the fixed indexes below. An entry is a dashed line, the time, the program with its
    // version, a blank, the message, a blank, the stack from index 7, a blank and the closing
    // "---".
    ASSERT_GE(lines.size(), 12) << lines.join(u'\n').toStdString();
    EXPECT_EQ(lines.at(1), QString(40, u'-'));
    EXPECT_TRUE(QDateTime::fromString(lines.at(2), u"dd.MM.yyyy hh:mm"_s).isValid())
        << lines.at(2).toStdString();
    EXPECT_EQ(lines.at(3), GetExeName() + u", ["_s + QCoreApplication::applicationVersion() + u']');
    EXPECT_EQ(lines.at(4), QString());
    EXPECT_EQ(lines.at(5), u"Teil nicht gefunden"_s);
    EXPECT_EQ(lines.at(6), QString());
    // The first stack line is the raising procedure, then its callers.
    EXPECT_TRUE(lines.at(7).contains(u"CrashLogTestRaise"_s)) << lines.at(7).toStdString();
    EXPECT_TRUE(lines.at(7).contains(u"test_foundation_system + 0x"_s));
    const qsizetype end = lines.lastIndexOf(u"---"_s);
    ASSERT_GT(end, 8);
    EXPECT_EQ(lines.at(end - 1), QString());
    // The text ends in "---" and two line breaks; splitting there leaves a blank line and the
    // empty rest behind it.
    EXPECT_EQ(lines.mid(end + 1), (QStringList { QString(), QString() }));

    EXPECT_EQ(fixture.shown.messages, QStringList { u"Teil nicht gefunden"_s });
    EXPECT_EQ(fixture.shown.own, QList<bool> { true });
}

TEST(CrashLog, EmptyMessagesAreIgnoredAndTheSilentAbortIsNotShown)
{
    TFixture fixture;
    // Has to come first: the next exception creates the file whose absence is checked here.
    fixture.handler.LogAndShowException(Raised(1));
    EXPECT_FALSE(QFile::exists(fixture.logPath));
    EXPECT_TRUE(fixture.shown.messages.isEmpty());

    // The abort is logged but not shown, so the message list must still be empty.
    fixture.handler.LogAndShowException(Raised(2));
    EXPECT_TRUE(LogLines(fixture.logPath).contains(u"Abgebrochen"_s));
    EXPECT_TRUE(fixture.shown.messages.isEmpty());

    fixture.handler.LogAndShowException(Raised(3));
    EXPECT_TRUE(LogLines(fixture.logPath).contains(u"plain failure"_s));
    // Exactly one message after three exceptions proves that the two before it were not shown.
    EXPECT_EQ(fixture.shown.messages, QStringList { u"plain failure"_s });
    EXPECT_EQ(fixture.shown.own, QList<bool> { false });
}

TEST(CrashLog, AnUnwritableLogStillShowsTheMessage)
{
    TFixture fixture;
    // A regular file stands where the log's folder should be. Opening a file below it fails for
    // root as well, which missing write permission would not ensure.
    const QString blocker = fixture.logPath + u".file"_s;
    QFile file(blocker);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    SetCrashLogFileName(blocker + u"/XLVFail.log"_s);
    EXPECT_NO_THROW(fixture.handler.LogAndShowException(Raised(0)));
    EXPECT_EQ(fixture.shown.messages, QStringList { u"Teil nicht gefunden"_s });
}

TEST(CrashLog, ABigLogMovesToTheSecondName)
{
    TFixture fixture;
    {
        // The inner block closes the file, so its full size is on disk before the handler looks at
        // it. The mark adds two bytes, which puts it just above the limit.
        QFile big(fixture.logPath);
        ASSERT_TRUE(big.open(QIODevice::WriteOnly));
        big.write("\xFF\xFE");
        big.write(QByteArray(kCrashLogMaxSize, 'x'));
    }
    fixture.handler.LogAndShowException(Raised(0));
    const QString older = QFileInfo(fixture.logPath).path() + u"/XLVFail_2.log"_s;
    EXPECT_EQ(QFileInfo(older).size(), kCrashLogMaxSize + 2);
    // The new log starts afresh with its own byte order mark, which LogLines checks, and holds
    // only this one entry.
    const QStringList lines = LogLines(fixture.logPath);
    EXPECT_EQ(lines.count(u"Teil nicht gefunden"_s), 1);
    EXPECT_LT(QFileInfo(fixture.logPath).size(), 100000);
}

TEST(CrashLog, TheDefaultLogIsInThePersonalDirectory)
{
    // Clearing the name brings the default back; only the name is compared, nothing is written.
    SetCrashLogFileName(QString());
    EXPECT_EQ(CrashLogFileName(), GetPersonalDir(GetMyDocumentsDir(), false) + u"/XLVFail.log"_s);
}

TEST(CrashLog, AnExceptionInAnEventHandlerIsLoggedAndTheProgramGoesOn)
{
    const QString logPath = NewLogPath();
    QProcess child;
    RunChild(child, u"exception"_s, logPath);
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(child.exitCode(), 0);
    // The first line comes from the child's show hook, the second after its event loop has ended,
    // so the exception did not break the loop.
    EXPECT_EQ(QString::fromUtf8(child.readAllStandardOutput()),
        u"shown own Fehler im Ereignis\nwent on\n"_s);
    const QStringList lines = LogLines(logPath);
    ASSERT_TRUE(lines.contains(u"Fehler im Ereignis"_s)) << lines.join(u'\n').toStdString();
    // Two lines below the message, past the blank one, the stack begins with the procedure that
    // raised.
    EXPECT_TRUE(lines.at(lines.indexOf(u"Fehler im Ereignis"_s) + 2)
                    .contains(u"CrashChildRaiseInHandler"_s))
        << lines.join(u'\n').toStdString();
}

TEST(CrashLog, FatalSignalsAreLoggedAndChainedToEarlierHandlers)
{
    struct Case {
        QString mode;
        QString logged; // empty: nothing written
        int signal; // 0: the child went on
    };
    // In "vm-after" the later handler passes the signal on to ours. In "chain-handled" the earlier
    // handler deals with it, so nothing is logged. In "chain-refused" the earlier one aborts, so
    // signal 6 is logged and not the 11 that was raised.
    const Case cases[] = {
        { u"segv"_s, u"Fatal signal 11 (SIGSEGV)"_s, SIGSEGV },
        { u"vm-after"_s, u"Fatal signal 11 (SIGSEGV)"_s, SIGSEGV },
        { u"chain-handled"_s, QString(), 0 },
        { u"chain-refused"_s, u"Fatal signal 6 (SIGABRT)"_s, SIGABRT },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.mode.toStdString());
        const QString logPath = NewLogPath();
        QProcess child;
        RunChild(child, c.mode, logPath);
        if (c.signal == 0) {
            EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
            // The 1 is the flag set by the child's earlier handler: it was really called.
            EXPECT_EQ(QString::fromUtf8(child.readAllStandardOutput()), u"survived 1\n"_s);
            EXPECT_FALSE(QFile::exists(logPath));
            continue;
        }
        EXPECT_EQ(child.exitStatus(), QProcess::CrashExit);
        // After a crash QProcess gives the signal's number as the exit code here.
        EXPECT_EQ(child.exitCode(), c.signal);
        const QStringList lines = LogLines(logPath);
        qsizetype message = 0;
        while (message < lines.size() && !lines.at(message).startsWith(c.logged))
            ++message;
        ASSERT_LT(message, lines.size()) << lines.join(u'\n').toStdString();
        // Keeps the index two lines above the message valid, where the program line stands.
        ASSERT_GE(message, 3);
        // The brackets are empty because the child sets no application version.
        EXPECT_EQ(lines.at(message - 2), QString::fromUtf8(ZUB_CRASH_LOG_CHILD) + u", []"_s);
        const QStringList stack = lines.mid(message + 2);
        // Only these modes fault inside CrashChildFault; the abort comes from a handler.
        if (c.signal == SIGSEGV) {
            EXPECT_TRUE(stack.join(u'\n').contains(u"CrashChildFault"_s))
                << lines.join(u'\n').toStdString();
        }
        // The closing mark shows that the entry was written to its end before the process died.
        EXPECT_TRUE(lines.contains(u"---"_s));
    }
}
