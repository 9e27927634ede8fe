// The image worker: opens drawings in its own process for the program
// (zub_image_worker_protocol.h). Its one argument is the identifier the
// program gave it.

#include "viewers/svg/widgets/zub_svg_gear.h"
#include "viewers/worker/zub_image_worker_server.h"
#include "viewers/zub_image_worker_protocol.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    // The worker never shows a window.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 2 || !ImageWorker::IsValidWorkerId(arguments.at(1))) {
        std::fputs("usage: ZQ_ExtImageWorker <identifier of 32 hexadecimal characters>\n", stderr);
        return 2;
    }
    RegisterSvgViewer();

    TImageWorkerServer server;
    if (!server.Listen(arguments.at(1)))
        return 1;
    QObject::connect(&server, &TImageWorkerServer::Finished, &app, &QCoreApplication::quit,
        Qt::QueuedConnection);
    return app.exec();
}
