// Plays a program that crashes, for the crash log tests:
//   crash_log_child <mode> <crash log file>
// exception       an event handler raises an exception; the program goes on
//                 and ends with 0
// segv            a fault in the program's own code
// chain-handled   a handler installed before ours deals with the signal
// chain-refused   a handler installed before ours gives up and aborts
// vm-after        a handler installed after ours passes the signal on to it

#include "foundation/core/zub_exception.h"
#include "foundation/system/zub_crash_log.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

namespace
{

struct sigaction g_vmSaved;
volatile sig_atomic_t g_vmHandled = 0;

// Marked for the stack lines: the tests look for these names.
extern "C" __attribute__((noinline, used)) void CrashChildRaiseInHandler()
{
    throw QKException(QStringLiteral("Fehler im Ereignis"));
}

extern "C" __attribute__((noinline, used)) void CrashChildFault()
{
    void *page = mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    *static_cast<volatile int *>(page) = 1;
}

class TThrowingObject : public QObject
{
protected:
    bool event(QEvent *event) override
    {
        if (event->type() == QEvent::User) {
            CrashChildRaiseInHandler();
            return true;
        }
        return QObject::event(event);
    }
};

// A handler of "the VM" that deals with raised signals it was told about.
void HandlingVm(int, siginfo_t *, void *)
{
    g_vmHandled = 1;
}

void RefusingVm(int, siginfo_t *, void *)
{
    std::abort();
}

void ChainingVm(int signal, siginfo_t *info, void *context)
{
    if (g_vmSaved.sa_flags & SA_SIGINFO)
        g_vmSaved.sa_sigaction(signal, info, context);
}

void InstallVm(void (*handler)(int, siginfo_t *, void *), struct sigaction *saved)
{
    struct sigaction action {
    };
    action.sa_sigaction = handler;
    action.sa_flags = SA_SIGINFO;
    sigemptyset(&action.sa_mask);
    sigaction(SIGSEGV, &action, saved);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 3)
        return 2;
    const rlimit noCore { 0, 0 };
    setrlimit(RLIMIT_CORE, &noCore);
    const char *mode = argv[1];

    TCrashLoggingApplication<QCoreApplication> app(argc, argv);
    SetCrashLogFileName(QString::fromLocal8Bit(argv[2]));

    if (std::strcmp(mode, "exception") == 0) {
        TExceptionHandler handler;
        handler.SetShowHook([](const std::exception_ptr &, const QString &message, bool own) {
            std::printf("shown %s %s\n", own ? "own" : "other", qUtf8Printable(message));
        });
        TThrowingObject object;
        QCoreApplication::postEvent(&object, new QEvent(QEvent::User));
        QTimer::singleShot(0, &app, [] { QCoreApplication::exit(0); });
        const int rc = QCoreApplication::exec();
        std::printf("went on\n");
        return rc;
    }
    if (std::strcmp(mode, "segv") == 0) {
        InstallCrashSignalHandlers();
        CrashChildFault();
        return 0;
    }
    if (std::strcmp(mode, "chain-handled") == 0) {
        InstallVm(HandlingVm, nullptr);
        InstallCrashSignalHandlers();
        raise(SIGSEGV);
        std::printf("survived %d\n", int(g_vmHandled));
        return 0;
    }
    if (std::strcmp(mode, "chain-refused") == 0) {
        InstallVm(RefusingVm, nullptr);
        InstallCrashSignalHandlers();
        raise(SIGSEGV);
        return 0;
    }
    if (std::strcmp(mode, "vm-after") == 0) {
        InstallCrashSignalHandlers();
        InstallVm(ChainingVm, &g_vmSaved);
        InstallCrashSignalHandlers(); // taken once: the VM's handler stays on top
        CrashChildFault();
        return 0;
    }
    return 2;
}
