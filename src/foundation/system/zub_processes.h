#pragma once

// Starting helper programs: start and forget, start and wait while the user
// interface stays alive, the same with a cancel callback, and run while
// collecting the output. Programs get an argument list and are started
// directly, never through a shell. A program that cannot be started raises
// QKException with the caller's message format, in which "%s" stands for the
// program and "%d" for the system error code (errno).
//
// While waiting, the calling thread's events are processed, so callers must
// tolerate re-entrant user actions. When the application is asked to quit
// during a wait, the wait stops, the child is ended and the quit goes on to
// the normal shutdown (the application's event loops end as usual).

#include <QString>
#include <QStringList>

#include <functional>

// The exit code reported for a child whose end was not awaited (cancelled, or
// the application quit meanwhile).
inline constexpr int STILL_ACTIVE = 259;

// The idle callback of a cancelable wait: set cancel to end the child.
using TProcessProgress
    = std::function<void(bool &cancel, int position, int maximum, const QString &text)>;

// Starts the program and returns at once (0). Title and show-window value
// are accepted for callers and not acted on (there is no console window);
// an empty working directory means the caller's.
int StartProcess(const QString &program, const QStringList &arguments, const QString &title,
    quint16 showWindow, const QString &errorFormat, const QString &workingDirectory = QString());

// Starts the program and waits for its end; the exit code (-1 when it ended by
// a signal, STILL_ACTIVE when the application quit meanwhile).
int RunProcessAndWait(const QString &program, const QStringList &arguments, const QString &title,
    const QString &workingDirectory, quint16 showWindow, const QString &errorFormat);

// As RunProcessAndWait; the callback is asked on every idle turn (cancel
// false, position 0, maximum -1, empty text) and may cancel: the child is then
// ended and STILL_ACTIVE returned.
int RunProcessAndWaitCancelable(const QString &program, const QStringList &arguments,
    const QString &title, const TProcessProgress &progress, const QString &workingDirectory,
    quint16 showWindow, const QString &errorFormat);

// Runs the program with standard output and standard error collected
// (as UTF-8, in the order written) into output. Returns 0, or the system error
// code when it cannot be started (ENOENT, 2, for a missing program; the output
// is then empty), or EINTR when the application quit before the program ended
// (the output holds what arrived). Standard input is empty.
int RunAndCaptureOutput(const QString &program, const QStringList &arguments, QString &output);
