#pragma once

// The crash log "XLVFail.log" in the personal directory. Every exception that
// reaches the application's event dispatch unhandled is written there with
// the stack it was raised from, and then shown to the user; fatal signals
// (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT) are written there with their
// stack before the program ends. The log is a UTF-16 log file of the
// program's format (AppendToLogFile): a time stamp line and a dash line come
// first, then the entry:
//
//   dd.mm.yyyy hh:nn
//   <program file>, [<version>]
//
//   <message>
//
//   <one line per stack frame>
//
//   ---
//
// A log grown beyond 1,048,576 bytes moves to "XLVFail_2.log" (replacing an
// older one) and a new one begins. Failures while writing are swallowed.
//
// Stacks are recorded where an exception is raised when the executable links
// the target foundation_throw_hook and tracking is on (TExceptionHandler
// switches it on); otherwise the stack of the place that caught it is used.
// Executables built with exported symbols (ENABLE_EXPORTS) show procedure
// names in the stack lines.

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <exception>
#include <functional>

class QEvent;
class QObject;

inline constexpr qint64 kCrashLogMaxSize = 1048576;

// The crash log: the override when one is set, else the personal directory
// (the documents folder by default, not looked up in the key store) and
// "XLVFail.log". Raises when the personal directory cannot be found.
QString CrashLogFileName();
// Sets the log's file name (empty: the default again).
void SetCrashLogFileName(const QString &fileName);

// The lines of one entry.
QStringList CrashLogEntryLines(
    const QDateTime &time, const QString &message, const QStringList &stackLines);
// Appends an entry with the current time to the crash log; swallows every
// error.
void WriteCrashLogEntry(const QString &message, const QStringList &stackLines);

// The stack of the calling place, one line per frame (module, offset in it,
// procedure and offset where known, address), without the innermost skip
// frames.
QStringList CurrentStackLines(int skip = 0);

// Exception tracking: while on, the stack of each exception is recorded when
// it is raised (with the hook linked in).
void SetExceptionTracking(bool on);
bool ExceptionTracking();
// Called by the hook for every exception being raised.
void RecordRaisedException(void *thrownObject) noexcept;
// The stack recorded for the exception, when it was the last one raised on
// this thread; empty otherwise.
QStringList RecordedExceptionStack(const std::exception_ptr &exception);

// How an exception is shown to the user: the program's own exceptions
// (QKException) with the error message box, others with the standard one.
// The user interface sets it; without one the message goes to the debug log.
using TShowExceptionHook = std::function<void(
    const std::exception_ptr &exception, const QString &message, bool ownException)>;

// The program's one exception handler: while it exists, exception tracking is
// on and unhandled exceptions go to LogAndShowException. (The fatal signals
// are taken separately, by InstallCrashSignalHandlers.)
class TExceptionHandler
{
public:
    TExceptionHandler();
    ~TExceptionHandler();
    TExceptionHandler(const TExceptionHandler &) = delete;
    TExceptionHandler &operator=(const TExceptionHandler &) = delete;

    static TExceptionHandler *Instance();

    void SetShowHook(TShowExceptionHook hook) { m_showHook = std::move(hook); }

    // Nothing at all for an exception with an empty message. Otherwise the
    // entry is written, and the exception shown unless it is the silent
    // abort (EAbort).
    void LogAndShowException(const std::exception_ptr &exception);

private:
    TShowExceptionHook m_showHook;
};

// Passes the exception to the program's handler (or, without one, writes it
// to the crash log and the debug log).
void HandleUnhandledException(const std::exception_ptr &exception);

// An application class whose event dispatch hands every exception that an
// event handler lets through to HandleUnhandledException, so the program goes
// on: TCrashLoggingApplication<QApplication> app(argc, argv);
template <class Base> class TCrashLoggingApplication : public Base
{
public:
    using Base::Base;

    bool notify(QObject *receiver, QEvent *event) override
    {
        try {
            return Base::notify(receiver, event);
        } catch (...) {
            HandleUnhandledException(std::current_exception());
            return false;
        }
    }
};

// Catches SIGSEGV, SIGBUS, SIGFPE, SIGILL and SIGABRT. A handler that was
// installed before is kept and gets each signal first: when it returns, the
// signal counts as handled (a Java VM handles the faults of its own code this
// way). Otherwise the entry is written to the crash log and the program ends
// by the signal as it would have without the handler.
//
// Call it before the Java VM is created: the VM then keeps this handler and
// passes on the signals it does not handle itself (its signal chaining, on by
// default). Called after the VM, this handler sits on top and passes every
// signal to the VM first. With libjsig preloaded either order works. Each
// signal is taken once; later calls only take the current crash log name and
// program version. False when no signal could be taken.
bool InstallCrashSignalHandlers();
