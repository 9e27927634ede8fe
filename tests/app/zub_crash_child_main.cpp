// The program with a fault planted, for the crash log tests: zubviewer's
// main routine, linked as zubviewer is (with the throw hook). Once the main
// window has opened its catalogue, the environment variable
// ZUB_PLANTED_FAULT decides:
//   exception  an event handler raises an exception nobody catches; the
//              program goes on and then ends normally
//   segv       a fault in the program's own code, after the Java VM started

#include "app/widgets/zub_main_window.h"
#include "app/widgets/zub_program_entry.h"
#include "foundation/core/zub_exception.h"

#include <QApplication>
#include <QTimer>

#include <sys/mman.h>
#include <sys/resource.h>

namespace
{

// The places the tests look for in the crash log.
extern "C" __attribute__((noinline, used)) void ZubPlantedRaise()
{
    throw QKException(QStringLiteral("Planted fault in an event handler"));
}

extern "C" __attribute__((noinline, used)) void ZubPlantedSegv()
{
    void *page = mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    *static_cast<volatile int *>(page) = 1;
}

void PlantFault()
{
    auto *timer = new QTimer(qApp);
    timer->setInterval(100);
    QObject::connect(timer, &QTimer::timeout, qApp, [timer] {
        const QList<QWidget *> windows = QApplication::topLevelWidgets();
        for (QWidget *widget : windows) {
            auto *window = qobject_cast<TMainWindow *>(widget);
            if (window == nullptr || !window->IsAfterOpenDone())
                continue;
            timer->stop();
            if (qgetenv("ZUB_PLANTED_FAULT") == "segv") {
                ZubPlantedSegv();
            } else {
                QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
                ZubPlantedRaise();
            }
            return;
        }
    });
    timer->start();
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(PlantFault)

int main(int argc, char **argv)
{
    // a planted crash leaves no core file behind
    const rlimit noCore { 0, 0 };
    setrlimit(RLIMIT_CORE, &noCore);
    return RunZubViewer(argc, argv);
}
