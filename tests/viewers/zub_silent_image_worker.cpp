// A worker that accepts every request and never answers: the program must
// give up on it after its time-out and kill it. With ZUB_SILENT_WORKER_MARK
// set it ends by itself three seconds after its client has gone and leaves
// that file behind, which a worker killed at once never writes.

#include "viewers/zub_image_worker_protocol.h"

#include <QCoreApplication>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc != 2)
        return 2;
    const QString name = ImageWorker::WorkerSocketName(QString::fromUtf8(argv[1]));
    QLocalServer server;
    server.setSocketOptions(QLocalServer::UserAccessOption);
    QLocalServer::removeServer(name);
    if (!server.listen(name))
        return 1;
    TLocalFrameReader reader;
    QObject::connect(&server, &QLocalServer::newConnection, &app, [&] {
        QLocalSocket *socket = server.nextPendingConnection();
        const QString mark = qEnvironmentVariable("ZUB_SILENT_WORKER_MARK");
        if (!mark.isEmpty())
            QObject::connect(socket, &QLocalSocket::disconnected, &app, [mark] {
                QTimer::singleShot(3000, [mark] {
                    QFile file(mark);
                    if (file.open(QIODevice::WriteOnly))
                        file.write("ended by itself");
                    QCoreApplication::quit();
                });
            });
        QObject::connect(socket, &QLocalSocket::readyRead, &app, [&reader, socket] {
            reader.Append(socket->readAll());
            while (std::optional<TLocalFrame> frame = reader.Next()) {
                if (frame->kind == ImageWorker::MsgRequest)
                    socket->write(EncodeLocalFrame(
                        AnswerFrame(ImageWorker::MsgReply, ImageWorker::StateAccepted)));
            }
        });
    });
    return app.exec();
}
