/*
 * Runs helper programs through QProcess: detached, awaited with or without a progress callback, or
 * awaited with the output collected. Each path first has CheckStart find an errno value for a
 * start that cannot work, then lets Prepare set up the child. The awaited paths meet in
 * WaitForChild, whose nested event loop reports why it ended, and a child still running is then
 * ended by EndChild. Start failures are thrown through RaiseStart, except in RunAndCaptureOutput,
 * which returns the code.
 */
#include "foundation/system/zub_processes.h"

#include "foundation/core/foundation_logging.h"
#include "foundation/core/zub_exception.h"
#include "platform/zub_shell.h"
#include "platform/zub_system_info.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QStringDecoder>
#include <QTimer>

#include <cerrno>

using namespace Qt::StringLiterals;

namespace
{

// The caller's message: the first "%s" becomes the program, the first "%d" the
// error code, "%%" a percent sign.
QString StartErrorText(const QString &format, const QString &program, int code)
{
    // One pass over the format builds the text, so a "%d" inside the program's name is never
    // replaced. "%s: %d%%" with "ls" and 2 gives "ls: 2%". A second "%s" or a lone "%" at the end
    // is copied as it stands.
    QString text;
    bool programDone = false;
    bool codeDone = false;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format.at(i);
        const QChar next = i + 1 < format.size() ? format.at(i + 1) : QChar();
        if (c == u'%' && next == u's' && !programDone) {
            text += program;
            programDone = true;
            ++i;
        } else if (c == u'%' && next == u'd' && !codeDone) {
            text += QString::number(code);
            codeDone = true;
            ++i;
        } else if (c == u'%' && next == u'%') {
            text += u'%';
            ++i;
        } else {
            text += c;
        }
    }
    return text;
}

// 0 when the program can be started in the folder, else the errno value.
int CheckStart(const QString &program, const QString &workingDirectory, QString *resolved)
{
    if (const int rc = ProbeExecutable(program, resolved))
        return rc;
    // A missing folder gives the same code as a missing program, although the program itself was
    // found.
    if (!workingDirectory.isEmpty() && !QFileInfo(workingDirectory).isDir())
        return ENOENT;
    return 0;
}

void Prepare(QProcess &process, const QString &program, const QStringList &arguments,
    const QString &workingDirectory)
{
    process.setProgram(program);
    process.setArguments(arguments);
    if (!workingDirectory.isEmpty())
        process.setWorkingDirectory(workingDirectory);
    // A child that reads its input meets the end of file at once instead of waiting for, or
    // taking, the input of this process.
    process.setStandardInputFile(QProcess::nullDevice());
}

[[noreturn]] void RaiseStart(const QString &errorFormat, const QString &program, int code)
{
    // Set before the throw, so that whoever catches the exception can still read the code as the
    // last system error.
    SetLastSystemError(code);
    throw QKException(StartErrorText(errorFormat, program, code));
}

// Starts the child for a wait, its output going where ours goes.
void StartForWait(QProcess &process, const QString &program, const QStringList &arguments,
    const QString &workingDirectory, const QString &errorFormat)
{
    QString resolved;
    if (const int rc = CheckStart(program, workingDirectory, &resolved))
        RaiseStart(errorFormat, program, rc);
    // The resolved path is what gets started, while error messages keep the name the caller gave.
    Prepare(process, resolved, arguments, workingDirectory);
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start();
    // The checks have passed by now and QProcess reports no errno value, so ENOEXEC stands for
    // whatever else prevented the start.
    if (!process.waitForStarted(-1))
        RaiseStart(errorFormat, program, ENOEXEC);
}

enum class WaitEnd { Finished, Cancelled, QuitRequested };

// Waits for the child while the thread's events are processed. The loop also
// ends when the application quits: its exit ends every event loop of the main
// thread, ours included, and the outer loops then end as they normally would.
WaitEnd WaitForChild(QProcess &process, const TProcessProgress &progress)
{
    // A child that has already ended will not emit finished again; without this test the loop
    // below would wait for a signal that never comes.
    if (process.state() == QProcess::NotRunning)
        return WaitEnd::Finished;
    QEventLoop loop;
    bool finished = false;
    bool cancelled = false;
    // The loop is the context object, so the connection dies with it. EndChild can later make the
    // process emit finished without this lambda touching locals that are gone.
    QObject::connect(&process, &QProcess::finished, &loop, [&] {
        finished = true;
        loop.quit();
    });
    QTimer idle;
    // The timer exists to call the callback, about every 10 ms; without a callback the loop just
    // sleeps until an event arrives.
    if (progress) {
        idle.setInterval(10);
        QObject::connect(&idle, &QTimer::timeout, &loop, [&] {
            bool cancel = false;
            progress(cancel, 0, -1, QString());
            // If the child finished while the callback ran, its real exit code wins over the
            // cancel.
            if (cancel && !finished) {
                cancelled = true;
                loop.quit();
            }
        });
        idle.start();
    }
    loop.exec();
    // The state is asked again because a quit can end the loop when the child is already gone, and
    // that still counts as finished.
    if (finished || process.state() == QProcess::NotRunning)
        return WaitEnd::Finished;
    return cancelled ? WaitEnd::Cancelled : WaitEnd::QuitRequested;
}

// Ends a child that is still running: gently first unless told otherwise.
void EndChild(QProcess &process, bool gently)
{
    if (process.state() == QProcess::NotRunning)
        return;
    // The gentle way allows 2 seconds after terminate, then kills and waits up to 5 more, so the
    // thread can block for about 7 seconds without processing its events.
    if (gently) {
        process.terminate();
        if (process.waitForFinished(2000))
            return;
    }
    process.kill();
    process.waitForFinished(5000);
}

int ExitCodeOf(const QProcess &process)
{
    // Exit codes on this platform run from 0 to 255, so neither -1 nor STILL_ACTIVE (259) can be
    // mistaken for a real one.
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

int Wait(QProcess &process, const TProcessProgress &progress, const QString &program)
{
    switch (WaitForChild(process, progress)) {
    case WaitEnd::Finished:
        return ExitCodeOf(process);
    case WaitEnd::Cancelled:
        qCDebug(lcFoundation) << "wait cancelled, ending" << program;
        EndChild(process, false);
        return STILL_ACTIVE;
    case WaitEnd::QuitRequested:
        qCDebug(lcFoundation) << "application quits, ending" << program;
        EndChild(process, true);
        return STILL_ACTIVE;
    }
    return STILL_ACTIVE;
}

} // namespace

int StartProcess(const QString &program, const QStringList &arguments, const QString &title,
    quint16 showWindow, const QString &errorFormat, const QString &workingDirectory)
{
    Q_UNUSED(title);
    Q_UNUSED(showWindow);
    QString resolved;
    if (const int rc = CheckStart(program, workingDirectory, &resolved))
        RaiseStart(errorFormat, program, rc);
    QProcess process;
    Prepare(process, resolved, arguments, workingDirectory);
    // A detached child does not belong to the QProcess object and lives on when that goes out of
    // scope here.
    if (!process.startDetached())
        RaiseStart(errorFormat, program, ENOEXEC);
    return 0;
}

int RunProcessAndWait(const QString &program, const QStringList &arguments, const QString &title,
    const QString &workingDirectory, quint16 showWindow, const QString &errorFormat)
{
    return RunProcessAndWaitCancelable(
        program, arguments, title, TProcessProgress(), workingDirectory, showWindow, errorFormat);
}

int RunProcessAndWaitCancelable(const QString &program, const QStringList &arguments,
    const QString &title, const TProcessProgress &progress, const QString &workingDirectory,
    quint16 showWindow, const QString &errorFormat)
{
    Q_UNUSED(title);
    Q_UNUSED(showWindow);
    QProcess process;
    StartForWait(process, program, arguments, workingDirectory, errorFormat);
    return Wait(process, progress, program);
}

int RunAndCaptureOutput(const QString &program, const QStringList &arguments, QString &output)
{
    // Cleared before the checks, so a failed start never leaves text from an earlier run.
    output.clear();
    QString resolved;
    if (const int rc = CheckStart(program, QString(), &resolved)) {
        SetLastSystemError(rc);
        return rc;
    }
    QProcess process;
    Prepare(process, resolved, arguments, QString());
    process.setProcessChannelMode(QProcess::MergedChannels);
    // One decoder serves all chunks because it remembers an incomplete character: if the two bytes
    // of "é" arrive in separate reads, they still become one letter.
    QStringDecoder decoder(QStringDecoder::Utf8);
    const auto collect = [&] { output += decoder.decode(process.readAllStandardOutput()); };
    QObject::connect(&process, &QProcess::readyReadStandardOutput, &process, collect);
    process.start();
    if (!process.waitForStarted(-1)) {
        SetLastSystemError(ENOEXEC);
        return ENOEXEC;
    }
    // There is no callback and so no cancel; an end other than Finished can only be the
    // application quitting.
    const WaitEnd end = WaitForChild(process, TProcessProgress());
    if (end != WaitEnd::Finished) {
        qCDebug(lcFoundation) << "application quits, ending" << program;
        EndChild(process, true);
    }
    // Takes what is still buffered, including output written while the child was being ended; with
    // nothing left it adds nothing.
    collect();
    if (end != WaitEnd::Finished) {
        SetLastSystemError(EINTR);
        return EINTR;
    }
    // The program's own exit code is not passed on: 0 says that it was started and came to an end,
    // even if it reported failure.
    return 0;
}
