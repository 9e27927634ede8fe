#include "foundation/system/zub_start_ext_prg.h"

#include "foundation/core/zub_thread.h"
#include "foundation/core/zub_translate_hook.h"
#include "foundation/io/zub_files.h"
#include "foundation/system/zub_environment.h"
#include "foundation/system/zub_process_helpers.h"

#include <atomic>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>

#include <cerrno>
#include <csignal>
#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char **environ;

using namespace Qt::StringLiterals;

namespace
{

// Removes one trailing separator and, when the rest ends with one too, a
// second one.
QString StripTrailingBackslashes(const QString &path)
{
    QString result = path;
    for (int i = 0; i < 2; ++i) {
        if (result.size() > 1 && (result.endsWith(u'/') || result.endsWith(u'\\')))
            result.chop(1);
    }
    return result;
}

quint32 ExitCodeOf(int status)
{
    if (WIFEXITED(status))
        return quint32(WEXITSTATUS(status));
    if (WIFSIGNALED(status))
        return quint32(128 + WTERMSIG(status));
    return 0;
}

// A program that runs on by itself is still collected when it ends, so that
// it leaves no zombie behind.
void ReapInBackground(pid_t pid)
{
    std::thread([pid] {
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) { }
    }).detach();
}

// Signals the program's process group, or the program alone when it left
// the group.
void SignalProgram(pid_t pid, int signal)
{
    if (::kill(-pid, signal) != 0)
        ::kill(pid, signal);
}

std::atomic<int> g_forceEndGrace { 40 };

// Asks the program to end, waits up to 40 ms, then kills it: 1 when it ended
// after the request, 2 when it was killed, 0 when neither worked.
int ForceEnd(pid_t pid)
{
    SignalProgram(pid, SIGTERM);
    QDeadlineTimer deadline(g_forceEndGrace.load());
    int status = 0;
    do {
        if (::waitpid(pid, &status, WNOHANG) == pid)
            return 1;
        QThread::msleep(2);
    } while (!deadline.hasExpired());
    if (::kill(-pid, SIGKILL) != 0 && ::kill(pid, SIGKILL) != 0) {
        ReapInBackground(pid);
        return 0;
    }
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) { }
    return 2;
}

} // namespace

void SetForceEndGrace(int milliseconds)
{
    g_forceEndGrace = milliseconds;
}

// ---------------------------------------------------------------------------
// The worker

class TStartProcThread : public TQKThread
{
public:
    struct Settings {
        QString program;
        QStringList arguments;
        QString workingDirectory;
        TProcessOptions waitOptions;
        bool needAdmin = false;
        std::function<bool()> administratorTest;
    };

    TStartProcThread(TQKStartExtPrg *owner, Settings settings)
        : m_owner(owner)
        , m_settings(std::move(settings))
    {
        OnTerminate = [this](TQKThread *) { m_owner->WorkerEnded(this); };
    }

    ~TStartProcThread() override
    {
        if (isRunning()) {
            Terminate();
            WaitFor();
        }
    }

    TProcessOptions WaitOptions() const { return m_settings.waitOptions; }

    // Read on the main thread after the worker's end.
    pid_t pid = 0; // held until the termination handler releases it
    bool reaped = false;
    quint32 exitCode = 0;
    QString message;

protected:
    void Execute() override
    {
        exitCode = 0;
        if (!WideFileExists(m_settings.program)) {
            exitCode = kStartFileNotFound;
            message = TranslateMarkedText(u"!!Datei nicht gefunden:"_s) + m_settings.program;
            ReportEnd();
            return;
        }
        if (m_settings.needAdmin
            && !(m_settings.administratorTest ? m_settings.administratorTest()
                                              : IsUserAdministrator())) {
            exitCode = kStartNotAdministrator;
            ReportEnd();
            return;
        }

        const int error = Spawn();
        if (error != 0) {
            exitCode = quint32(error);
            message = TranslateMarkedText(u"!!Das Programm kann nicht gestartet werden:"_s) + u' '
                + m_settings.program + u"\r\n"_s + GetErrorText(error);
            ReportEnd();
            return;
        }
        Synchronize([this] {
            m_owner->m_processId = pid;
            m_owner->m_appReady = true;
            if (m_owner->OnAppStarted)
                m_owner->OnAppStarted(m_owner);
        });

        int status = 0;
        while (m_settings.waitOptions && !Terminated()) {
            if (::waitpid(pid, &status, WNOHANG) == pid) {
                reaped = true;
                break;
            }
            QThread::msleep(10);
            Synchronize([this] {
                if (m_owner->OnProgress)
                    m_owner->OnProgress(m_owner);
            });
        }
        if (!reaped && ::waitpid(pid, &status, WNOHANG) == pid)
            reaped = true;
        exitCode = reaped ? ExitCodeOf(status) : kStartStillActive;

        if (!m_settings.waitOptions) {
            // Start and forget: the program runs on by itself.
            if (!reaped)
                ReapInBackground(pid);
            pid = 0;
        }
        if (!Terminated())
            ReportEnd();
    }

private:
    // The final report on the main thread.
    void ReportEnd()
    {
        Synchronize([this] {
            m_owner->m_errorMessage = message;
            if (m_owner->OnError)
                m_owner->OnError(m_owner, exitCode, message);
        });
    }

    // Starts the program in a process group of its own; 0 or the system's
    // error number.
    int Spawn()
    {
        QList<QByteArray> argumentBytes;
        argumentBytes.append(QFile::encodeName(m_settings.program));
        for (const QString &argument : std::as_const(m_settings.arguments))
            argumentBytes.append(argument.toUtf8());
        std::vector<char *> argv;
        for (QByteArray &bytes : argumentBytes)
            argv.push_back(bytes.data());
        argv.push_back(nullptr);

        posix_spawn_file_actions_t actions;
        posix_spawnattr_t attributes;
        posix_spawn_file_actions_init(&actions);
        posix_spawnattr_init(&attributes);
        const QByteArray folder = QFile::encodeName(m_settings.workingDirectory);
        if (!folder.isEmpty())
            posix_spawn_file_actions_addchdir_np(&actions, folder.constData());
        sigset_t noSignals;
        sigemptyset(&noSignals);
        sigset_t defaults;
        sigemptyset(&defaults);
        sigaddset(&defaults, SIGPIPE);
        posix_spawnattr_setsigmask(&attributes, &noSignals);
        posix_spawnattr_setsigdefault(&attributes, &defaults);
        posix_spawnattr_setpgroup(&attributes, 0);
        posix_spawnattr_setflags(
            &attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);
        pid_t child = 0;
        const int error
            = posix_spawn(&child, argv.front(), &actions, &attributes, argv.data(), environ);
        posix_spawnattr_destroy(&attributes);
        posix_spawn_file_actions_destroy(&actions);
        if (error == 0)
            pid = child;
        return error;
    }

    TQKStartExtPrg *m_owner;
    Settings m_settings;
};

// ---------------------------------------------------------------------------
// The component

TQKStartExtPrg::TQKStartExtPrg(QObject *owner)
    : QObject(owner)
{
}

TQKStartExtPrg::~TQKStartExtPrg()
{
    try {
        FreeWorker();
    } catch (...) {
    }
}

bool TQKStartExtPrg::Active() const
{
    return m_waitOptions && m_worker && !m_workerEnded && !m_worker->Terminated();
}

void TQKStartExtPrg::SetAppPathAndName(const QString &value)
{
    if (Active() || value == m_appPathAndName)
        return;
    m_appPathAndName = value;
    const QFileInfo info(value);
    m_appPath = StripTrailingBackslashes(value.left(value.size() - info.fileName().size()));
    m_appFilename = info.fileName();
}

void TQKStartExtPrg::SetAppPath(const QString &value)
{
    if (Active())
        return;
    m_appPath = StripTrailingBackslashes(value);
    if (!m_appPath.isEmpty() && !m_appFilename.isEmpty())
        m_appPathAndName = m_appPath + u'/' + m_appFilename;
}

void TQKStartExtPrg::SetAppFilename(const QString &value)
{
    if (Active())
        return;
    m_appFilename = value;
    if (!m_appPath.isEmpty() && !m_appFilename.isEmpty())
        m_appPathAndName = m_appPath + u'/' + m_appFilename;
}

void TQKStartExtPrg::SetCmdLine(const QString &value)
{
    if (!Active())
        m_cmdLine = value;
}

void TQKStartExtPrg::SetArguments(const QStringList &value)
{
    if (Active())
        return;
    m_arguments = value;
    m_hasArguments = true;
}

void TQKStartExtPrg::SetElevated(bool value)
{
    if (!Active())
        m_elevated = value;
}

void TQKStartExtPrg::SetShowWindow(TShowWindowOptions value)
{
    if (!Active())
        m_showWindow = value;
}

void TQKStartExtPrg::SetWaitOptions(TProcessOptions value)
{
    if (!Active())
        m_waitOptions = value;
}

void TQKStartExtPrg::Execute()
{
    FreeWorker();
    // The worker gets its own copy of the settings, so nothing it reads can
    // change under it.
    SetAppPathAndName(m_appPathAndName.trimmed());
    TStartProcThread::Settings settings;
    settings.program = m_appPathAndName;
    if (m_hasArguments) {
        settings.arguments = m_arguments;
    } else {
        const QString commandLine = m_trimCmdLine ? m_cmdLine.trimmed() : m_cmdLine;
        settings.arguments = QProcess::splitCommand(commandLine);
    }
    if (m_elevated && ::geteuid() != 0) {
        // pkexec takes the program and its arguments as its own arguments.
        settings.arguments.prepend(settings.program);
        settings.program = QStandardPaths::findExecutable(u"pkexec"_s);
    }
    settings.workingDirectory = m_startPath.isEmpty() ? m_appPath.trimmed() : m_startPath;
    settings.waitOptions = m_waitOptions;
    settings.needAdmin = m_needAdmin;
    settings.administratorTest = AdministratorTest;

    m_appReady = false;
    m_exitCode = 0;
    m_errorMessage.clear();
    m_processId = 0;
    m_workerEnded = false;
    m_worker = std::make_unique<TStartProcThread>(this, std::move(settings));
    m_worker->Start();
}

void TQKStartExtPrg::Stop()
{
    if (m_worker)
        m_worker->Terminate();
}

void TQKStartExtPrg::FreeWorker()
{
    if (!m_worker)
        return;
    m_worker->Terminate();
    m_worker->WaitFor();
    m_worker.reset();
}

// The termination handler, on the main thread when the worker ends.
void TQKStartExtPrg::WorkerEnded(TStartProcThread *worker)
{
    quint32 exitCode = worker->exitCode;
    if (worker->pid != 0) {
        if (!worker->reaped) {
            if (worker->WaitOptions().testFlag(poForceExit)) {
                exitCode = kForcedExitBase + quint32(ForceEnd(worker->pid));
                if (exitCode == kForcedExitKilled)
                    m_errorMessage = TranslateMarkedText(u"!!Fehler oder Abbruch durch Benutzer"_s);
            } else {
                ReapInBackground(worker->pid);
            }
        }
        worker->pid = 0;
    }
    m_exitCode = exitCode;
    m_workerEnded = true;
    if (!worker->Terminated() && OnAppFinished && worker->WaitOptions().testFlag(poNoteExit))
        OnAppFinished(this, exitCode);
}

#include "moc_zub_start_ext_prg.cpp"
