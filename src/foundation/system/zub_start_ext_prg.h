#pragma once

// The external program starter: outside viewers and converters run as their
// own processes beside the viewer. A worker thread starts the program and,
// with wait options, watches it while the user interface stays free; every
// event is delivered on the main thread.
//
// The program is started directly (no shell): AppPathAndName is the program,
// CmdLine its parameters, split at blanks with double quotes grouping, or,
// once SetArguments was called, the argument list as it stands. It runs in
// its own process group, which a forced end signals as a whole.
//
// Events of a run that was not stopped:
//   OnAppStarted   the program was started (AppReady true)
//   OnProgress     about every 10 ms while the worker waits
//   OnError        the final report: the exit code and a message (empty for
//                  the program's own exit codes); every run that was not
//                  stopped ends with it
//   OnAppFinished  after OnError, with poNoteExit only
// A program that cannot be started gives OnError and OnAppFinished with a
// non-zero code: 2 with "Datei nicht gefunden: <program>" for a missing
// file, 500050 without administrator rights, else the system's error number
// with its text.

#include <QFlags>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class TStartProcThread;

enum TShowWindowOptions : int {
    swHide = 0,
    swShowNormal = 1,
    swShow = 5,
    swRestore = 9,
    swShowDefault = 10,
};

enum TProcessOption : int {
    poNoteExit = 1, // report the end through OnAppFinished
    poForceExit = 2, // end the program when the worker ends before it
};
Q_DECLARE_FLAGS(TProcessOptions, TProcessOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(TProcessOptions)

// Result codes of the starter besides the programs' own exit codes.
inline constexpr quint32 kStartFileNotFound = 2;
inline constexpr quint32 kStartNotAdministrator = 500050;
inline constexpr quint32 kStartStillActive = 259;
inline constexpr quint32 kForcedExitBase = 50000; // + 0 neither closed nor killed
inline constexpr quint32 kForcedExitClosed = 50001;
inline constexpr quint32 kForcedExitKilled = 50002;

// How long a forced end waits for the program to end after the request
// before it kills it (40 ms); a test on a loaded machine may lengthen it.
void SetForceEndGrace(int milliseconds);

class TQKStartExtPrg : public QObject
{
    Q_OBJECT

public:
    explicit TQKStartExtPrg(QObject *owner = nullptr);
    // Stops a running worker and waits for it (a forced end with
    // poForceExit); errors on the way are swallowed.
    ~TQKStartExtPrg() override;

    // A run with wait options is in progress and was not told to stop.
    bool Active() const;

    // The three names stay consistent: setting the full name sets folder
    // and file name; setting either of those rebuilds the full name when
    // both are set. Folders lose up to two trailing separators. Setters of
    // the names, CmdLine, ShowWindow and WaitOptions do nothing while Active.
    const QString &AppPathAndName() const { return m_appPathAndName; }
    void SetAppPathAndName(const QString &value);
    const QString &AppPath() const { return m_appPath; }
    void SetAppPath(const QString &value);
    const QString &AppFilename() const { return m_appFilename; }
    void SetAppFilename(const QString &value);
    // The working directory; when empty, the trimmed AppPath.
    const QString &StartPath() const { return m_startPath; }
    void SetStartPath(const QString &value) { m_startPath = value; }
    const QString &CmdLine() const { return m_cmdLine; }
    void SetCmdLine(const QString &value);
    // The parameters as a list, each handed to the program as one argument
    // (blanks and quotes included); once set, CmdLine is not used.
    const QStringList &Arguments() const { return m_arguments; }
    void SetArguments(const QStringList &value);
    bool HasArguments() const { return m_hasArguments; }
    // Start with administrative rights: through pkexec, with the program and
    // its arguments as pkexec's arguments, unless the process has root rights
    // already. Without pkexec on the search path the start fails as for a
    // missing file.
    bool Elevated() const { return m_elevated; }
    void SetElevated(bool value);
    // Kept for callers; programs here have no console window to show or hide.
    TShowWindowOptions ShowWindow() const { return m_showWindow; }
    void SetShowWindow(TShowWindowOptions value);
    TProcessOptions WaitOptions() const { return m_waitOptions; }
    void SetWaitOptions(TProcessOptions value);
    // The program was started (there is no idle-for-input state to wait for
    // here: true once it runs).
    bool AppReady() const { return m_appReady; }
    bool NeedAdmin() const { return m_needAdmin; }
    void SetNeedAdmin(bool value) { m_needAdmin = value; }
    bool TrimCmdLine() const { return m_trimCmdLine; }
    void SetTrimCmdLine(bool value) { m_trimCmdLine = value; }

    // The exit code of the last finished run as OnAppFinished gets it (a
    // forced end gives 50000 + 0, 1 or 2), and its message.
    quint32 ExitCode() const { return m_exitCode; }
    const QString &ErrorMessage() const { return m_errorMessage; }
    // The process id of the last run's program; 0 before it was started.
    qint64 ProcessId() const { return m_processId; }

    // Frees the worker of the previous run (stopping it first) and starts a
    // new run.
    void Execute();
    // Tells the worker to stop waiting; the program itself is ended only with
    // poForceExit. A stopped run fires no end events.
    void Stop();

    std::function<void(TQKStartExtPrg *sender, quint32 exitCode, const QString &errMsg)> OnError;
    std::function<void(TQKStartExtPrg *sender, quint32 exitCode)> OnAppFinished;
    std::function<void(TQKStartExtPrg *sender)> OnAppStarted;
    std::function<void(TQKStartExtPrg *sender)> OnProgress;

    // The administrator test used with NeedAdmin (by default whether the
    // process runs with root rights).
    std::function<bool()> AdministratorTest;

private:
    friend class TStartProcThread;
    void WorkerEnded(TStartProcThread *worker);
    void FreeWorker();

    QString m_appPathAndName;
    QString m_appPath;
    QString m_appFilename;
    QString m_startPath;
    QString m_cmdLine;
    QStringList m_arguments;
    bool m_hasArguments = false;
    bool m_elevated = false;
    TShowWindowOptions m_showWindow = swShow;
    TProcessOptions m_waitOptions;
    bool m_appReady = false;
    bool m_needAdmin = false;
    bool m_trimCmdLine = true;
    quint32 m_exitCode = 0;
    QString m_errorMessage;
    qint64 m_processId = 0;
    std::unique_ptr<TStartProcThread> m_worker;
    bool m_workerEnded = true;
};
