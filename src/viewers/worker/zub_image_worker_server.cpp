/*
 * Runs the worker's end of a local socket: it takes one client, decodes its frames into requests
 * and answers with the outcome of each. Control passes from Listen to Accept, then to ReadFrames
 * on incoming data, and from there through a zero timer to Serve, which writes the result to the
 * request's target file and sends only a state back. A valid request therefore gets two frames,
 * first the reply that it was accepted and later its answer. Finished is the one way out, raised
 * by a close message, a lost connection or the connect timeout.
 */
#include "viewers/worker/zub_image_worker_server.h"

#include "foundation/io/zub_wide_files.h"
#include "foundation/system/zub_environment.h"
#include "viewers/viewers_logging.h"
#include "viewers/widgets/zub_drawing_images.h"
#include "viewers/widgets/zub_offscreen_hotspots.h"
#include "viewers/zub_hotspot_files.h"
#include "viewers/zub_hotspot_xml.h"
#include "viewers/zub_image_worker_protocol.h"

#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace
{
// How long the worker waits for its program to connect.
constexpr int ConnectTimeoutMs = 120000;
} // namespace

TImageWorkerServer::TImageWorkerServer(QObject *parent)
    : QObject(parent)
    , m_server(new QLocalServer(this))
{
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &TImageWorkerServer::Accept);
}

bool TImageWorkerServer::Listen(const QString &id)
{
    const QString name = ImageWorker::WorkerSocketName(id);
    // A socket file of an ended worker with the same identifier is stale.
    QLocalServer::removeServer(name);
    if (!m_server->listen(name)) {
        qCWarning(lcViewers) << "image worker cannot listen on" << name << m_server->errorString();
        return false;
    }
    // A program that never connects (it ended while starting us) does not
    // keep the worker alive.
    QTimer::singleShot(ConnectTimeoutMs, this, [this] {
        // The timer is not cancelled by a connection, so it has to look whether a client has come
        // in the meantime.
        if (!m_client)
            Q_EMIT Finished();
    });
    return true;
}

void TImageWorkerServer::Accept()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        // One program per worker, of this user only.
        if (m_client || !CheckWorkerPeer(*socket)) {
            qCWarning(lcViewers) << "image worker refused a connection";
            socket->abort();
            socket->deleteLater();
            continue;
        }
        m_client = socket;
        // Closing stops the listening but leaves the accepted connection open.
        m_server->close();
        connect(socket, &QLocalSocket::readyRead, this, &TImageWorkerServer::ReadFrames);
        connect(socket, &QLocalSocket::disconnected, this, &TImageWorkerServer::Finished);
    }
}

void TImageWorkerServer::Send(const TLocalFrame &frame)
{
    // An answer that is ready after the program has gone is dropped silently.
    if (m_client && m_client->state() == QLocalSocket::ConnectedState) {
        m_client->write(EncodeLocalFrame(frame));
        m_client->flush();
    }
}

void TImageWorkerServer::ReadFrames()
{
    m_reader.Append(m_client->readAll());
    while (std::optional<TLocalFrame> frame = m_reader.Next()) {
        if (frame->kind == ImageWorker::MsgClose) {
            Q_EMIT Finished();
            return;
        }
        if (frame->kind != ImageWorker::MsgRequest || frame->word != ImageWorker::DataWord) {
            Send(AnswerFrame(ImageWorker::MsgReply, ImageWorker::StateFailed));
            continue;
        }
        const std::optional<TImageWorkerRequest> request = DecodeImageWorkerRequest(frame->payload);
        if (!request) {
            Send(AnswerFrame(ImageWorker::MsgReply, ImageWorker::StateFailed));
            continue;
        }
        // Accepted; the work follows once the reply is on its way.
        Send(AnswerFrame(ImageWorker::MsgReply, ImageWorker::StateAccepted));
        // The lambda takes its own copy of the request, because the optional is gone when the
        // timer fires. Requests that arrive in one read are all accepted before the first is
        // served.
        QTimer::singleShot(0, this, [this, request = *request] { Serve(request); });
    }
    if (m_reader.Failed()) {
        qCWarning(lcViewers) << "image worker got an oversized frame";
        // Dropping the connection raises disconnected, which ends the worker through Finished.
        m_client->abort();
    }
}

void TImageWorkerServer::Serve(const TImageWorkerRequest &request)
{
    const QString ext = WideExtractFileExt(request.DrawingFile);
    // The 3D viewers do not run in this worker.
    const bool drawable = QFileInfo(request.DrawingFile).isFile()
        && !(IsViewerDrawingExt(ext) && !IsSvgExt(ext));
    if (request.Kind == TImageWorkerRequestKind::Picture) {
        int state = ImageWorker::StateFailed;
        // The picture is bounded by its longer side: 640 by 480 asks for size 640, and the answer
        // carries that number back.
        const int size = std::max(request.Width, request.Height);
        try {
            if (drawable && size > 0
                && ConvertDrawingToImageFile(request.DrawingFile, request.TargetFile, size))
                state = ImageWorker::StateDone;
        } catch (const std::exception &error) {
            qCWarning(lcViewers) << "image worker picture failed:" << error.what();
        }
        Send(AnswerFrame(ImageWorker::MsgPictureAnswer, state, size));
        return;
    }
    int state = ImageWorker::StateFailed;
    if (drawable) {
        try {
            THotSpotLinksArray table;
            ReadDrawingHotspotsOffscreen(
                request.DrawingFile, table, request.LinkSource, request.Params);
            WriteHotspotXmlFile(request.TargetFile, table);
            // Set only after the file is written, so "done" means that the target can be read. An
            // exception caught below leaves the state at failed, and the answer is still sent.
            state = ImageWorker::StateDone;
        } catch (const std::exception &error) {
            qCWarning(lcViewers) << "image worker hotspots failed:" << error.what();
        }
    }
    Send(AnswerFrame(ImageWorker::MsgHotspotAnswer, state));
}

#include "moc_zub_image_worker_server.cpp"
