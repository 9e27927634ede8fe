#pragma once

// The image worker's side: listens on the socket of its identifier, serves
// the program that connects (the same user only), and ends when that
// program closes it or goes away. Hotspot requests of SVG and raster
// drawings are answered with an XML hotspot file; the 3D viewers are not
// part of this worker, so their drawings are answered "failed". Picture
// requests are rendered by the viewers' renderers.

#include "platform/zub_local_channel.h"

#include <QObject>
#include <QString>

class QLocalServer;
class QLocalSocket;
struct TImageWorkerRequest;

class TImageWorkerServer : public QObject
{
    Q_OBJECT

public:
    explicit TImageWorkerServer(QObject *parent = nullptr);

    // False when the socket cannot be made.
    bool Listen(const QString &id);

Q_SIGNALS:
    // The program closed the worker or went away.
    void Finished();

private:
    void Accept();
    void ReadFrames();
    void Serve(const TImageWorkerRequest &request);
    void Send(const TLocalFrame &frame);

    QLocalServer *m_server;
    QLocalSocket *m_client = nullptr;
    TLocalFrameReader m_reader;
};
