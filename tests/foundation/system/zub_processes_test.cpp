/*
 * Runs real child programs through the process helpers and checks what comes back: exit codes,
 * captured output, the raised message and the state of the child afterwards. Most cases start a
 * small shell script or a standard tool, so the expected text or code follows from the command
 * line itself. The waiting cases use a child that would sleep for ten minutes, cancel it through
 * the callback or through a quit of the application, and then look in /proc to see that no child
 * is left.
 */
#include "foundation/core/zub_exception.h"
#include "foundation/system/zub_process_helpers.h"
#include "foundation/system/zub_processes.h"

#include "support/zub_test_files.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTimer>

#include <cerrno>
#include <functional>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace
{

// The children of this process that still exist (zombies included).
QList<int> ChildProcesses()
{
    // Each numeric folder in /proc is a process, and its status file names the parent in a line
    // such as "PPid:", a tab and a number. Cutting the five characters of the label and trimming
    // leaves that number to compare with this process's own id.
    QList<int> children;
    const QStringList entries = QDir(u"/proc"_s).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        QFile status(u"/proc/"_s + entry + u"/status"_s);
        // Folders that are not processes have no such file, and a process may end between the
        // listing and this open; both are passed over.
        if (!status.open(QIODevice::ReadOnly))
            continue;
        const QList<QByteArray> lines = status.readAll().split('\n');
        for (const QByteArray &line : lines) {
            if (line.startsWith("PPid:") && line.mid(5).trimmed().toInt() == ::getpid())
                children.append(entry.toInt());
        }
    }
    return children;
}

// The first placeholder takes the program as it was given and the second the error number, so a
// missing file gives "(2)" at the end.
const QString kErrorFormat = u"Programm %s konnte nicht gestartet werden (%d)"_s;

} // namespace

TEST(RunAndCaptureOutput, ReturnsStandardOutputAndStandardError)
{
    QString output;
    // The two streams arrive joined, standard output first: 5000 times "x" from the pipe, then the
    // line that echo sends to standard error.
    const int rc = RunAndCaptureOutput(u"/bin/sh"_s,
        { u"-c"_s, u"head -c 5000 /dev/zero | tr '\\0' x; echo 'an error line' >&2"_s }, output);
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(output, QString(5000, u'x') + u"an error line\n"_s);
}

TEST(RunAndCaptureOutput, ArgumentsReachTheProgramAsTheyAre)
{
    QString output;
    // printf repeats its format until the arguments are used up, so each one comes back closed by
    // "|". A shell in between would have expanded $HOME and cut the text at the semicolon.
    ASSERT_EQ(
        RunAndCaptureOutput(u"printf"_s, { u"%s|"_s, u"a b"_s, u"$HOME;x"_s, u"Grüße"_s }, output),
        0);
    EXPECT_EQ(output, u"a b|$HOME;x|Grüße|"_s);
}

TEST(RunAndCaptureOutput, SilentProgramAndMissingProgram)
{
    // The old text shows that the output is replaced both by a silent program and by a failed
    // start.
    QString output = u"stale"_s;
    EXPECT_EQ(RunAndCaptureOutput(u"true"_s, {}, output), 0);
    EXPECT_EQ(output, QString());
    output = u"stale"_s;
    EXPECT_EQ(RunAndCaptureOutput(u"/nonexistent/program"_s, {}, output), 2);
    EXPECT_EQ(output, QString());
    // A bare name has to be searched for in the PATH; not finding it gives the same kind of result
    // as a full path that does not exist.
    EXPECT_EQ(RunAndCaptureOutput(u"no-such-program-anywhere"_s, {}, output), ENOENT);
}

TEST(RunProcessAndWait, ReturnsTheExitCode)
{
    EXPECT_EQ(RunProcessAndWait(
                  u"/bin/sh"_s, { u"-c"_s, u"exit 7"_s }, QString(), QString(), 1, kErrorFormat),
        7);
    // The working directory is the one asked for.
    const QString dir = zubtest::ScratchDir();
    // "here" is a relative name, so the file lands in the scratch folder only if the child was
    // started there.
    EXPECT_EQ(RunProcessAndWait(
                  u"/bin/sh"_s, { u"-c"_s, u"touch here"_s }, QString(), dir, 1, kErrorFormat),
        0);
    EXPECT_TRUE(QFile::exists(dir + u"/here"_s));
}

TEST(RunProcessAndWait, StartersRaiseTheCallersMessageForAMissingProgram)
{
    const QString expected = u"Programm /nonexistent/program konnte nicht gestartet werden (2)"_s;
    // One row for each way to start a program, so that all three are held to the same message.
    struct Case {
        const char *name;
        std::function<void()> start;
    };
    const Case cases[] = {
        { "StartProcess",
            [] { StartProcess(u"/nonexistent/program"_s, {}, QString(), 1, kErrorFormat); } },
        { "RunProcessAndWait",
            [] {
                RunProcessAndWait(
                    u"/nonexistent/program"_s, {}, QString(), QString(), 1, kErrorFormat);
            } },
        { "RunProcessAndWaitCancelable",
            [] {
                RunProcessAndWaitCancelable(
                    u"/nonexistent/program"_s, {}, QString(), {}, QString(), 1, kErrorFormat);
            } },
    };
    for (const Case &c : cases) {
        try {
            c.start();
            // Reached only when the start came back without raising; the loop still goes on to the
            // other rows.
            ADD_FAILURE() << c.name << ": no exception";
        } catch (const QKException &e) {
            EXPECT_EQ(e.WideMessage(), expected) << c.name;
        }
    }
    EXPECT_FALSE(GetLastErrorText().isEmpty());
}

TEST(RunProcessAndWait, CancelEndsTheChild)
{
    int calls = 0;
    QElapsedTimer timer;
    timer.start();
    // The callback leaves cancel at false for four calls and sets it on the fifth. The wait must
    // then return at once with STILL_ACTIVE, and calls staying at 5 shows that it is not asked
    // again.
    const int rc = RunProcessAndWaitCancelable(
        u"sleep"_s, { u"600"_s }, QString(),
        [&](bool &cancel, int position, int maximum, const QString &text) {
            EXPECT_FALSE(cancel);
            EXPECT_EQ(position, 0);
            EXPECT_EQ(maximum, -1);
            EXPECT_TRUE(text.isEmpty());
            cancel = ++calls == 5;
        },
        QString(), 1, kErrorFormat);
    EXPECT_EQ(rc, STILL_ACTIVE);
    EXPECT_EQ(calls, 5);
    EXPECT_LT(timer.elapsed(), 300000); // far less than the child's sleep
    // Zombies count as children here, so an empty list means the child was ended and also
    // collected.
    EXPECT_EQ(ChildProcesses(), QList<int>());
}

TEST(RunProcessAndWait, QuitRequestStopsTheWaitAndTheShutdownGoesOn)
{
    int rc = 0;
    bool returned = false;
    QElapsedTimer timer;
    // The outer timer makes the wait begin inside the running event loop. The quit has to be
    // scheduled before the wait, because the lambda does not get past that call until the wait is
    // over.
    QTimer::singleShot(0, QCoreApplication::instance(), [&] {
        QTimer::singleShot(200, QCoreApplication::instance(), [] { QCoreApplication::quit(); });
        timer.start();
        rc = RunProcessAndWait(u"sleep"_s, { u"600"_s }, QString(), QString(), 1, kErrorFormat);
        returned = true;
    });
    // The application's own loop ends as the quit asks: nothing ended the process.
    EXPECT_EQ(QCoreApplication::exec(), 0);
    EXPECT_TRUE(returned);
    EXPECT_EQ(rc, STILL_ACTIVE);
    EXPECT_LT(timer.elapsed(), 300000); // far less than the child's sleep
    EXPECT_EQ(ChildProcesses(), QList<int>());
    // After the shutdown, waiting works as before (cleanup code may run helpers).
    EXPECT_EQ(RunProcessAndWait(
                  u"/bin/sh"_s, { u"-c"_s, u"exit 3"_s }, QString(), QString(), 1, kErrorFormat),
        3);
}

TEST(StartProcess, StartsWithoutWaiting)
{
    // The child runs until the test lets it go, which it can only do once
    // StartProcess has returned: returning at all shows that it did not wait.
    // The child marks that it was let go as its last step, so it has ended
    // before the test's scratch folder goes.
    const QString marker = zubtest::ScratchDir() + u"/started"_s;
    // In "sh -c" the first word after the script is $0 and the next is $1, so the child watches
    // for this file and touches the marker. The loop ends after 6000 rounds of 0.1 seconds, about
    // ten minutes, even if the file never appears.
    const QString release = zubtest::ScratchDir() + u"/release"_s;
    EXPECT_EQ(StartProcess(u"/bin/sh"_s,
                  { u"-c"_s,
                      u"i=0; while [ ! -e \"$1\" ] && [ $i -lt 6000 ]; do "
                      u"sleep 0.1; i=$((i+1)); done; touch \"$0\""_s,
                      marker, release },
                  QString(), 1, kErrorFormat),
        0);
    // Opening for writing creates the file, which is all the child looks for.
    QFile(release).open(QIODevice::WriteOnly);
    EXPECT_TRUE(
        zubtest::WaitForFolder(zubtest::ScratchDir(), [&] { return QFile::exists(marker); }));
}
