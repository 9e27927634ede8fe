#pragma once

// The program's side of the image worker (zub_image_worker_protocol.h): a
// worker process that opens vector and 3D drawings in its own process to
// read their hotspots or make a picture of them. One client serves the whole
// program; it is made on first use and freed at program end.
//
// A request goes to the running worker (started on demand with a new
// identifier); the worker replies 2 when it accepted the request and later
// sends the final state, 1 done or failed. The client waits for it while
// events are processed (the program's windows are disabled meanwhile, so
// that they are painted but take no input), at most 1 to 3 minutes by the
// drawing's size; a worker that does not answer in time is killed. A failed
// request is retried once with a new worker (twice for JT drawings on the
// newer JT viewer); the worker is restarted after 20 requests and closed
// after a minute without requests.
//
// Only the worker this client started is ever closed or killed.
//
// Results of a request: 0 not sent (no worker, drawing missing, an error on
// the way), 1 failed, 2 done.

#include "foundation/containers/zub_maps.h"
#include "platform/zub_local_channel.h"
#include "viewers/zub_link_source.h"

#include <QList>
#include <QObject>
#include <QSize>
#include <QString>

#include <functional>

class QLocalSocket;
class QProcess;
class QTimer;
class THotSpotLinksArray;
struct TImageWorkerRequest;

class TFormSenCreaterCom : public QObject
{
    Q_OBJECT

public:
    explicit TFormSenCreaterCom(QObject *parent = nullptr);
    // Closes the worker.
    ~TFormSenCreaterCom() override;

    // --- settings (tests set them) ------------------------------------------------
    // The worker program; ZQ_ExtImageWorker in the program folder unless set.
    QString WorkerProgram;
    // How long a started worker may take to listen (60 s).
    int StartTimeoutMs = 60000;
    // Replaces the answer time-out computed from the drawing's size
    // (milliseconds; 0 or less keeps the computed one).
    qint64 AnswerTimeoutOverrideMs = 0;
    // The idle time after which the worker is closed (60 s).
    int IdleIntervalMs = 60000;

    // What the program's windows do around a request: busy(true) before,
    // busy(false) after (the widgets side disables and enables the windows).
    static void SetBusyHandler(std::function<void(bool busy)> handler);
    // Runs before a worker starts (the viewers free their shared resources).
    static void SetBeforeStartHandler(std::function<void()> handler);

    // The time a drawing of the size may take: max(1, min(3, size div 1 MiB))
    // minutes.
    static int AnswerTimeoutMinutes(qint64 fileSize);

    // --- state --------------------------------------------------------------------
    QString WorkerId;
    int RequestCount = 0;
    int JtCount = 0;
    bool Waiting = false;
    int State = 0;
    qint64 AnswerValue = 0;
    // The waiting time of the current (or last) request, milliseconds.
    qint64 AnswerTimeoutMs = 0;
    QTimer *IdleTimer = nullptr;

    // The running worker's process id (0 without one), and the ids of every
    // worker this client started, in order.
    qint64 WorkerProcessId() const;
    const QList<qint64> &StartedProcessIds() const { return m_startedIds; }
    bool HasWorker() const;

    // --- operations ---------------------------------------------------------------
    // Starts the worker with the identifier and connects to it; false when the
    // program is missing, cannot start or does not listen in time.
    bool StartWorker(const QString &id);
    // Asks the worker to end and forgets it; RequestCount := 0.
    void CloseWorker();
    // Ends the worker process at once.
    void KillWorker();
    // See the class comment; true when the request can be sent.
    bool PrepareRequest(const QString &drawingFile);
    int SendHotspotRequest(const QString &drawingFile, QString &targetFile,
        const TLinkSource &linkSource, const TMapStrToStr &params);
    int RequestHotspots(const QString &drawingFile, QString &targetFile,
        const TLinkSource &linkSource, const TMapStrToStr &params);
    // With the result 2, both sides of size are the answer value.
    int SendPictureRequest(
        const QString &drawingFile, const QString &targetFile, QSize &size, bool option);
    int RequestPicture(
        const QString &drawingFile, const QString &targetFile, QSize &size, bool option);
    // Waits for the final answer of a request the worker accepted; 2 when it
    // said done, else 1.
    int WaitForAnswer(const QString &drawingFile);

private:
    int SendRequest(const QString &drawingFile, TImageWorkerRequest &request);
    int RetryLoop(const QString &drawingFile, const std::function<int()> &send);
    void ForceRestart();
    void ReadFrames();
    void ForgetWorker();
    void SetBusy(bool busy);
    // Processes events until done() holds, the time is up, or the worker is
    // gone; true when done() holds.
    bool WaitUntil(const std::function<bool()> &done, qint64 timeoutMs);

    QProcess *m_process = nullptr;
    QLocalSocket *m_socket = nullptr;
    TLocalFrameReader m_reader;
    bool m_replied = false;
    bool m_busy = false;
    QList<qint64> m_startedIds;
};

// The client, made on first use.
TFormSenCreaterCom *ImageWorkerForm();
// Frees the client (program end; tests).
void FreeImageWorkerForm();

// Asks the worker for the drawing's hotspots; targetFile receives the XML
// hotspot file (the caller deletes it). Any error gives 0.
int RequestHotspotFile(const QString &drawingFile, QString &targetFile,
    const TLinkSource &linkSource, const TMapStrToStr &params);
// Asks the worker for a picture of the drawing; with 2, size holds the
// answer value in both sides. Any error gives 0.
int RequestDrawingPicture(
    const QString &drawingFile, const QString &targetFile, QSize &size, bool option);
// RequestHotspotFile, then the hotspot file read into the table (and
// deleted); the request's result.
int ReadHotspotsViaWorker(const QString &drawingFile, THotSpotLinksArray &table,
    const TLinkSource &linkSource, const TMapStrToStr &params);

// Reads the hotspots of a drawing into the table:
//  - a drawing of no vector or 3D viewer (a raster picture) takes the SEN
//    file beside it (same name, extension ".sen") when there is one; true;
//    so does a CGM drawing (the raster engine draws it), and its named
//    objects follow;
//  - with useWorker the worker is asked; when it answered (not 0) the result
//    is whether it succeeded;
//  - otherwise the drawing is opened off-screen by its viewer (the reader
//    the widgets side registers); true. Without a reader nothing is read.
bool LoadDrawingHotspots(const QString &drawingFile, THotSpotLinksArray &table,
    const TLinkSource &linkSource, bool useWorker, const TMapStrToStr &params);

// The off-screen reader of LoadDrawingHotspots; an empty one removes it.
using TOffscreenHotspotReader = std::function<void(const QString &drawingFile,
    THotSpotLinksArray &table, const TLinkSource &linkSource, const TMapStrToStr &params)>;
void SetOffscreenHotspotReader(TOffscreenHotspotReader reader);
