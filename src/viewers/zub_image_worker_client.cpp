/*
 * Has a separate worker process supply the hotspots or a picture of a drawing, exchanging frames
 * with it over a local socket. A request starts a worker when none is connected, sends one frame
 * and waits in a nested event loop, while ReadFrames turns the incoming frames into the state the
 * wait looks at. Request results are 2 for done, 1 when the request was sent but not completed,
 * and 0 when it could not be made; only 1 leads to a retry with a fresh worker. Between requests
 * the worker stays alive until the idle timer or the request counter closes it.
 */
#include "viewers/zub_image_worker_client.h"

#include "foundation/core/zub_exception.h"
#include "foundation/io/zub_files.h"
#include "foundation/io/zub_paths.h"
#include "foundation/io/zub_wide_files.h"
#include "foundation/system/zub_environment.h"
#include "foundation/text/zub_string_utils.h"
#include "platform/zub_proc.h"
#include "viewers/viewers_logging.h"
#include "viewers/zub_cgm_render.h"
#include "viewers/zub_hotspot_files.h"
#include "viewers/zub_image_worker_protocol.h"
#include "viewers/zub_viewer_kinds.h"
#include "foundation/core/zub_registry_fault.h"
#include "ui/zub_wait_cursor.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QProcess>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace
{

// The counters' value that forces a restart before the next request.
constexpr int ForcedRestart = 0x3FFFFFFF;
// Requests to one worker before it is restarted.
constexpr int MaxRequestsPerWorker = 19;
// How often a starting worker is looked for.
constexpr int StartPollMs = 100;
// How long a closed or killed worker may take to end.
constexpr int EndWaitMs = 10000;

// A function-local static exists from its first use, so a handler can be set before there is a
// client. It is shared by all clients, like the other handlers below.
std::function<void(bool)> &BusyHandler()
{
    static std::function<void(bool)> handler;
    return handler;
}

std::function<void()> &BeforeStartHandler()
{
    static std::function<void()> handler;
    return handler;
}

TOffscreenHotspotReader &OffscreenReader()
{
    static TOffscreenHotspotReader reader;
    return reader;
}

// Returns the pointer by reference, so that ImageWorkerForm can fill it and FreeImageWorkerForm
// can set it back to null.
TFormSenCreaterCom *&TheForm()
{
    static TFormSenCreaterCom *form = nullptr;
    return form;
}

// Drawings for which this holds are counted in JtCount as well and get a third attempt in
// RetryLoop.
bool IsJtOnNewerViewer(const QString &drawingFile)
{
    return IsJtExt(WideExtractFileExt(drawingFile)) && GetViewerVersion(vkJt) == 1;
}

// Ends a process this client started: waits for it to end by itself, else
// kills it; then frees it.
void EndProcess(QProcess *process, bool kill)
{
    if (!process)
        return;
    // Cuts the signals first, so that the end of the process, which may come during the waits
    // below, calls nothing back.
    process->disconnect();
    if (process->state() != QProcess::NotRunning) {
        // Without kill the process first gets EndWaitMs to end by itself. The second wait covers
        // the kill, so the call can block for twice that time, 20 seconds, at worst.
        if (kill || !process->waitForFinished(EndWaitMs))
            process->kill();
        process->waitForFinished(EndWaitMs);
    }
    // Deletion waits for the event loop, because this can run while a signal of the process is
    // still being handled.
    process->deleteLater();
}

} // namespace

TFormSenCreaterCom::TFormSenCreaterCom(QObject *parent)
    : QObject(parent)
    , IdleTimer(new QTimer(this))
{
    // Single shot: PrepareRequest stops the timer and the end of a request starts it anew, so it
    // fires only after a pause between requests.
    IdleTimer->setSingleShot(true);
    connect(IdleTimer, &QTimer::timeout, this, [this] {
        qCDebug(lcViewers) << "image worker idle, closing it";
        CloseWorker();
    });
}

TFormSenCreaterCom::~TFormSenCreaterCom()
{
    CloseWorker();
}

void TFormSenCreaterCom::SetBusyHandler(std::function<void(bool busy)> handler)
{
    BusyHandler() = std::move(handler);
}

void TFormSenCreaterCom::SetBeforeStartHandler(std::function<void()> handler)
{
    BeforeStartHandler() = std::move(handler);
}

int TFormSenCreaterCom::AnswerTimeoutMinutes(qint64 fileSize)
{
    // Whole megabytes as minutes, kept within 1 to 3: a 500 KB file gives 0 and is raised to 1,
    // 2.5 MB gives 2, and 10 MB is cut to 3.
    return int(std::max<qint64>(1, std::min<qint64>(3, fileSize / 1048576)));
}

qint64 TFormSenCreaterCom::WorkerProcessId() const
{
    return m_process ? m_process->processId() : 0;
}

// Needs both a running process and a connected socket. If either is gone there is no worker, and
// PrepareRequest clears the remains before starting another.
bool TFormSenCreaterCom::HasWorker() const
{
    return m_process && m_process->state() == QProcess::Running && m_socket
        && m_socket->state() == QLocalSocket::ConnectedState;
}

void TFormSenCreaterCom::SetBusy(bool busy)
{
    // Repeated calls with the same value stop here, so the handler hears only changes and the
    // error paths may clear the busy state more than once.
    if (busy == m_busy)
        return;
    m_busy = busy;
    if (IsRegistered(BusyHandler(), lcViewers, "the image worker's busy display"))
        BusyHandler()(busy);
}

// Runs a nested event loop until the condition holds, the worker is gone or the time is up, and
// then tests the condition once more for the result. Other events of the thread are handled
// meanwhile, so program state can change across this call.
bool TFormSenCreaterCom::WaitUntil(const std::function<bool()> &done, qint64 timeoutMs)
{
    if (done())
        return true;
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    auto check = [&] {
        if (done() || !HasWorker())
            loop.quit();
    };
    QList<QMetaObject::Connection> connections;
    if (m_socket) {
        // Queued, so that ReadFrames, which is connected directly, has handled the bytes before
        // the condition is tested.
        connections << connect(m_socket, &QLocalSocket::readyRead, &loop, check, Qt::QueuedConnection);
        connections << connect(m_socket, &QLocalSocket::disconnected, &loop, &QEventLoop::quit);
    }
    if (m_process)
        connections << connect(m_process, &QProcess::finished, &loop, &QEventLoop::quit);
    // QTimer takes its milliseconds as int here, so a longer timeout is capped instead of
    // overflowing.
    timer.start(int(std::min<qint64>(timeoutMs, std::numeric_limits<int>::max())));
    // Frames may have arrived before the loop was ready.
    QTimer::singleShot(0, &loop, check);
    if (HasWorker())
        loop.exec();
    for (const QMetaObject::Connection &connection : connections)
        disconnect(connection);
    return done();
}

// Runs on readyRead, mostly inside the loop of WaitUntil. The reply ends only the first wait,
// through m_replied; a hotspot or picture answer clears Waiting and so ends the second. Both write
// State, so the final answer replaces the accepted state of the reply.
void TFormSenCreaterCom::ReadFrames()
{
    if (!m_socket)
        return;
    m_reader.Append(m_socket->readAll());
    // One readyRead can bring several frames, so the loop goes on until the reader has none left
    // to give.
    while (std::optional<TLocalFrame> frame = m_reader.Next()) {
        switch (frame->kind) {
        case ImageWorker::MsgReply:
            m_replied = true;
            State = int(frame->word);
            break;
        case ImageWorker::MsgHotspotAnswer:
            Waiting = false;
            State = int(frame->word);
            break;
        case ImageWorker::MsgPictureAnswer:
            Waiting = false;
            State = int(frame->word);
            AnswerValue = AnswerValueOf(*frame);
            break;
        default:
            qCWarning(lcViewers) << "image worker sent an unknown message" << frame->kind;
            break;
        }
    }
    if (m_reader.Failed()) {
        qCWarning(lcViewers) << "image worker sent an oversized frame";
        // Aborting disconnects the socket, which also ends a wait in progress; the next request
        // then finds no worker and starts a new one.
        m_socket->abort();
    }
}

// Starts the program with the id as its sole argument and connects to the socket named after the
// same id. True means a connected worker whose process id has been checked; on the failures after
// the process has started, process and socket are released again.
bool TFormSenCreaterCom::StartWorker(const QString &id)
{
    try {
        if (IsRegistered(BeforeStartHandler(), lcViewers, "the image worker's start"))
            BeforeStartHandler()();
        const QString program = WorkerProgram.isEmpty()
            ? QCoreApplication::applicationDirPath() + u'/' + ImageWorker::WorkerFileName()
            : WorkerProgram;
        if (!QFileInfo(program).isFile()) {
            qCWarning(lcViewers) << "no image worker" << program;
            return false;
        }
        TWaitCursor waitCursor;
        ForgetWorker();
        WorkerId = id;
        m_process = new QProcess(this);
        m_process->setProgram(program);
        m_process->setArguments({ id });
        m_process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process->setStandardOutputFile(QProcess::nullDevice());
        // Started on the window thread: the worker ends with the program,
        // also one killed before the worker had a client.
        EndChildWithStartingThread(*m_process);
        m_process->start();
        if (!m_process->waitForStarted()) {
            qCWarning(lcViewers) << "image worker did not start" << m_process->errorString();
            EndProcess(m_process, true);
            m_process = nullptr;
            return false;
        }
        m_startedIds.append(m_process->processId());

        // Look for the worker's socket until it listens, it ends or the time
        // is up; only the process started here is accepted.
        const QString socketName = ImageWorker::WorkerSocketName(id);
        QElapsedTimer elapsed;
        elapsed.start();
        m_socket = new QLocalSocket(this);
        for (;;) {
            m_socket->connectToServer(socketName);
            if (m_socket->waitForConnected(StartPollMs)) {
                qint64 peerId = 0;
                if (CheckWorkerPeer(*m_socket, &peerId) && peerId == m_process->processId())
                    break;
                qCWarning(lcViewers) << "the image worker's socket belongs to another process";
                ForgetWorker();
                return false;
            }
            // Puts the socket back into the unconnected state, which the next connectToServer
            // needs.
            m_socket->abort();
            if (m_process->state() != QProcess::Running || elapsed.elapsed() > StartTimeoutMs) {
                qCWarning(lcViewers) << "image worker did not listen";
                KillWorker();
                return false;
            }
            // The pause runs an event loop instead of sleeping, so that QProcess can notice the
            // worker's end and the state test of the next round sees it. It also ends early when
            // the process finishes.
            QEventLoop pause;
            QTimer::singleShot(StartPollMs, &pause, &QEventLoop::quit);
            connect(m_process, &QProcess::finished, &pause, &QEventLoop::quit);
            pause.exec();
        }
        // A new reader drops incomplete bytes and the failed state left over from an earlier
        // worker.
        m_reader = TLocalFrameReader();
        connect(m_socket, &QLocalSocket::readyRead, this, &TFormSenCreaterCom::ReadFrames);
        return true;
    } catch (const std::exception &error) {
        qCWarning(lcViewers) << "image worker start failed:" << error.what();
        KillWorker();
        return false;
    }
}

// The hard way out: no close message, the socket is aborted and the process killed at once. Does
// nothing when there is neither socket nor process.
void TFormSenCreaterCom::ForgetWorker()
{
    if (m_socket) {
        // Disconnected before the abort, so that no signal of the dying socket reaches this
        // object.
        m_socket->disconnect(this);
        m_socket->abort();
        m_socket->deleteLater();
        m_socket = nullptr;
    }
    if (m_process) {
        EndProcess(m_process, true);
        m_process = nullptr;
        // A worker killed before anyone connected leaves its socket file.
        if (ImageWorker::IsValidWorkerId(WorkerId))
            QLocalServer::removeServer(ImageWorker::WorkerSocketName(WorkerId));
    }
}

// The orderly way out: sends the close message, drops the connection and gives the process time to
// end by itself. Works without a worker too and then just resets the counter.
void TFormSenCreaterCom::CloseWorker()
{
    if (m_socket && m_socket->state() == QLocalSocket::ConnectedState) {
        m_socket->write(EncodeLocalFrame(AnswerFrame(ImageWorker::MsgClose, 0)));
        m_socket->flush();
        m_socket->waitForBytesWritten(StartPollMs);
    }
    if (m_socket) {
        // The connection has to go before the wait for the process, since a worker that missed the
        // message ends when its client is gone.
        m_socket->disconnect(this);
        m_socket->disconnectFromServer();
        m_socket->deleteLater();
        m_socket = nullptr;
    }
    if (m_process) {
        // The worker ends on the close message or when its client is gone.
        EndProcess(m_process, false);
        m_process = nullptr;
    }
    RequestCount = 0;
}

void TFormSenCreaterCom::KillWorker()
{
    qCDebug(lcViewers) << "killing the image worker" << WorkerProcessId();
    ForgetWorker();
}

bool TFormSenCreaterCom::PrepareRequest(const QString &drawingFile)
{
    IdleTimer->stop();
    SetBusy(true);
    if (RequestCount > MaxRequestsPerWorker) {
        CloseWorker();
        // Stray viewer processes of other programs are never ended here; the
        // restart of our own worker is the whole clean-up.
        if (JtCount > MaxRequestsPerWorker)
            JtCount = 0;
    }
    if (!HasWorker()) {
        // Must come before the new id is set, because it removes the socket file named after the
        // old WorkerId.
        ForgetWorker();
        WorkerId = CreateGuidId();
        // The result isn't needed; HasWorker below decides whether the start worked.
        StartWorker(WorkerId);
    }
    // Set before the request is sent, since the answer is what clears it.
    Waiting = true;
    if (HasWorker() && QFileInfo(drawingFile).isFile()) {
        ++RequestCount;
        if (IsJtOnNewerViewer(drawingFile))
            ++JtCount;
        // Returns with the busy state still on; the caller has to end it. The failure path below
        // ends it here.
        return true;
    }
    SetBusy(false);
    return false;
}

int TFormSenCreaterCom::SendRequest(const QString &drawingFile, TImageWorkerRequest &request)
{
    if (!PrepareRequest(drawingFile))
        return 0;
    try {
        request.ViewerVersions = GetViewerVersionList();
        request.DrawingFile = drawingFile;
        const TLocalFrame frame = RequestFrame(request);
        // Cleared before the write, so that the waits see only what arrives for this request.
        m_replied = false;
        State = 0;
        AnswerValue = 0;
        // The same limit applies separately to the reply and to the final answer: a 1 MB drawing
        // can take up to one minute for each, two in all.
        AnswerTimeoutMs = AnswerTimeoutOverrideMs > 0
            ? AnswerTimeoutOverrideMs
            : qint64(AnswerTimeoutMinutes(QFileInfo(drawingFile).size())) * 60000;
        if (m_socket->write(EncodeLocalFrame(frame)) < 0) {
            SetBusy(false);
            return 0;
        }
        m_socket->flush();
        // The worker's reply to the request is the first state.
        if (!WaitUntil([this] { return m_replied; }, AnswerTimeoutMs)) {
            qCWarning(lcViewers) << "image worker did not reply to the request";
            // After the kill the code still goes on to WaitForAnswer, which ends the busy state
            // and restarts the idle timer.
            State = 0;
            KillWorker();
        }
    } catch (const std::exception &error) {
        qCWarning(lcViewers) << "image worker request failed:" << error.what();
        SetBusy(false);
        IdleTimer->start(IdleIntervalMs);
        return 0;
    }
    return WaitForAnswer(drawingFile);
}

int TFormSenCreaterCom::WaitForAnswer(const QString &drawingFile)
{
    Q_UNUSED(drawingFile);
    // The destructor ends the busy state and starts the idle timer on every way out, exceptions
    // included.
    struct TEndOfWait {
        TFormSenCreaterCom *form;
        ~TEndOfWait()
        {
            form->SetBusy(false);
            form->IdleTimer->start(form->IdleIntervalMs);
        }
    } endOfWait { this };
    // Only an accepted request has a final answer to come. If that answer arrived together with
    // the reply, State already holds it and the wait is skipped.
    if (State == ImageWorker::StateAccepted) {
        WaitUntil([this] { return !Waiting; }, AnswerTimeoutMs);
        // Still accepted means that the time ran out or the worker went away, so its process is
        // given up and the result becomes 1.
        if (State == ImageWorker::StateAccepted) {
            qCWarning(lcViewers) << "image worker gave no final answer in time";
            KillWorker();
        }
    }
    return State == ImageWorker::StateDone ? 2 : 1;
}

int TFormSenCreaterCom::SendHotspotRequest(const QString &drawingFile, QString &targetFile,
    const TLinkSource &linkSource, const TMapStrToStr &params)
{
    TImageWorkerRequest request;
    request.Kind = TImageWorkerRequestKind::Hotspots;
    request.LinkSource = linkSource;
    request.Params.Assign(&params);
    try {
        // Each attempt makes its own temporary file, so a retry doesn't write to the file of the
        // attempt before it.
        targetFile = MakeTempFileName(u"x-sen"_s);
    } catch (const std::exception &error) {
        qCWarning(lcViewers) << "no temporary file for the image worker:" << error.what();
        return 0;
    }
    request.TargetFile = targetFile;
    const int result = SendRequest(drawingFile, request);
    // Only on 2 does the file stay, and the caller then has to remove it. Otherwise targetFile
    // keeps a name whose file has been deleted.
    if (result != 2)
        QFile::remove(targetFile);
    return result;
}

int TFormSenCreaterCom::SendPictureRequest(
    const QString &drawingFile, const QString &targetFile, QSize &size, bool option)
{
    TImageWorkerRequest request;
    request.Kind = TImageWorkerRequestKind::Picture;
    request.TargetFile = targetFile;
    request.Width = size.width();
    request.Height = size.height();
    request.Option = option;
    // size goes in as the wanted size and is changed only on 2, so a retry sends the same
    // measurements again.
    const int result = SendRequest(drawingFile, request);
    if (result == 2)
        size = QSize(int(AnswerValue), int(AnswerValue));
    return result;
}

void TFormSenCreaterCom::ForceRestart()
{
    // The value lies far above the limit, so the next PrepareRequest closes any worker still there
    // and starts the count from 0.
    RequestCount = ForcedRestart;
    JtCount = ForcedRestart;
}

// Results 0 and 2 are returned at once. A sequence 1, 2 returns 2 from the second worker; 1, 1
// ends there, except for the JT drawings tested below, which get a third try.
int TFormSenCreaterCom::RetryLoop(const QString &drawingFile, const std::function<int()> &send)
{
    int result = send();
    if (result != 1)
        return result;
    ForceRestart();
    result = send();
    if (result != 1)
        return result;
    if (IsJtOnNewerViewer(drawingFile)) {
        ForceRestart();
        result = send();
    }
    return result;
}

int TFormSenCreaterCom::RequestHotspots(const QString &drawingFile, QString &targetFile,
    const TLinkSource &linkSource, const TMapStrToStr &params)
{
    return RetryLoop(drawingFile,
        [&] { return SendHotspotRequest(drawingFile, targetFile, linkSource, params); });
}

int TFormSenCreaterCom::RequestPicture(
    const QString &drawingFile, const QString &targetFile, QSize &size, bool option)
{
    return RetryLoop(
        drawingFile, [&] { return SendPictureRequest(drawingFile, targetFile, size, option); });
}

// --- the program's entry points ----------------------------------------------------------

TFormSenCreaterCom *ImageWorkerForm()
{
    // Created on first use and without a parent, so it lives until FreeImageWorkerForm deletes it,
    // which also closes the worker. A later request would create a new one.
    if (!TheForm())
        TheForm() = new TFormSenCreaterCom();
    return TheForm();
}

void FreeImageWorkerForm()
{
    delete TheForm();
    TheForm() = nullptr;
}

// An exception is logged and becomes 0, the same result as a request that could not be made, so
// LoadDrawingHotspots moves on to the off-screen reader.
int RequestHotspotFile(const QString &drawingFile, QString &targetFile,
    const TLinkSource &linkSource, const TMapStrToStr &params)
{
    try {
        return ImageWorkerForm()->RequestHotspots(drawingFile, targetFile, linkSource, params);
    } catch (const std::exception &error) {
        qCWarning(lcViewers) << "hotspot request failed:" << error.what();
        return 0;
    }
}

int RequestDrawingPicture(
    const QString &drawingFile, const QString &targetFile, QSize &size, bool option)
{
    try {
        return ImageWorkerForm()->RequestPicture(drawingFile, targetFile, size, option);
    } catch (const std::exception &error) {
        qCWarning(lcViewers) << "picture request failed:" << error.what();
        return 0;
    }
}

int ReadHotspotsViaWorker(const QString &drawingFile, THotSpotLinksArray &table,
    const TLinkSource &linkSource, const TMapStrToStr &params)
{
    QString targetFile;
    const int result = RequestHotspotFile(drawingFile, targetFile, linkSource, params);
    // The file is there only after a completed request. It is removed after reading, and also when
    // the XML can't be parsed, in which case the error goes on to the caller.
    if (!targetFile.isEmpty() && QFileInfo(targetFile).isFile()) {
        try {
            ReadHotspotXml(targetFile, table);
        } catch (...) {
            QFile::remove(targetFile);
            throw;
        }
        QFile::remove(targetFile);
    }
    return result;
}

bool LoadDrawingHotspots(const QString &drawingFile, THotSpotLinksArray &table,
    const TLinkSource &linkSource, bool useWorker, const TMapStrToStr &params)
{
    const QString ext = WideExtractFileExt(drawingFile);
    if (!IsViewerDrawingExt(ext) || IsCgmExt(ext)) {
        // The SEN file comes first because ReadSenFile empties the table and would wipe out rows
        // added before it.
        const QString senFile = FindPathNoCase(ReplaceFileExt(drawingFile, u".sen"_s));
        if (WideFileExists(senFile))
            ReadSenFile(senFile, table);
        ReadCgmHotspots(drawingFile, table);
        return true;
    }
    if (useWorker) {
        const int result = ReadHotspotsViaWorker(drawingFile, table, linkSource, params);
        // A result of 1 ends here with false, without trying the off-screen reader; only 0 goes on
        // to it.
        if (result != 0)
            return result == 2;
    }
    if (IsRegistered(OffscreenReader(), lcViewers, "the off-screen hotspot reader"))
        OffscreenReader()(drawingFile, table, linkSource, params);
    return true;
}

void SetOffscreenHotspotReader(TOffscreenHotspotReader reader)
{
    OffscreenReader() = std::move(reader);
}

#include "moc_zub_image_worker_client.cpp"
