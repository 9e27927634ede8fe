/*
 * Runs Execute() on a worker thread and carries calls from workers to the main thread.
 * Synchronize() queues a pointer to a record on its own stack, posts an event and sleeps;
 * CheckSynchronize(), run by that event or by the polling in WaitFor(), makes the call and wakes
 * the sleeper. One mutex guards the queue and the done flags.
 */
#include "foundation/core/zub_thread.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QMetaObject>
#include <QMutex>
#include <QMutexLocker>
#include <QWaitCondition>

#include <deque>

namespace
{

struct PendingCall {
    std::function<void()> call;
    std::exception_ptr error;
    bool done = false;
};

QMutex g_syncMutex;
QWaitCondition g_syncDone;
std::deque<PendingCall *> g_syncQueue;

bool OnMainThread()
{
    const QCoreApplication *app = QCoreApplication::instance();
    return app == nullptr || QThread::currentThread() == app->thread();
}

} // namespace

TQKThread::TQKThread(QObject *parent)
    : QThread(parent)
{
    connect(this, &QThread::finished, this, [this] {
        if (m_freeOnTerminate)
            deleteLater();
    });
}

TQKThread::~TQKThread()
{
    if (isRunning()) {
        Terminate();
        WaitFor();
    }
}

void TQKThread::Start()
{
    if (m_started)
        return;
    m_started = true;
    start();
}

void TQKThread::Terminate()
{
    requestInterruption();
}

bool TQKThread::Terminated() const
{
    return isInterruptionRequested();
}

int TQKThread::WaitFor()
{
    if (!m_started)
        return m_returnValue;
    // A plain wait() would deadlock here when the worker sits in Synchronize(), whose call needs
    // this thread. The wait is therefore cut into slices of 10 ms, with the queue served between
    // them.
    if (OnMainThread() && QThread::currentThread() != this) {
        while (!wait(QDeadlineTimer(10)))
            CheckSynchronize();
        CheckSynchronize();
    } else {
        wait();
    }
    return m_returnValue;
}

void TQKThread::DoTerminate()
{
    if (OnTerminate)
        Synchronize([this] { OnTerminate(this); });
}

void TQKThread::run()
{
    try {
        Execute();
    } catch (...) {
        m_fatalException = std::current_exception();
    }
    try {
        DoTerminate();
    } catch (...) {
        // The first exception is kept: a failure in OnTerminate does not replace the one that
        // ended Execute().
        if (!m_fatalException)
            m_fatalException = std::current_exception();
    }
}

void TQKThread::Synchronize(const std::function<void()> &call)
{
    if (OnMainThread()) {
        call();
        return;
    }
    // The queue points into this stack frame, so the function must not return before done is set.
    PendingCall pending { call, nullptr, false };
    {
        QMutexLocker lock(&g_syncMutex);
        g_syncQueue.push_back(&pending);
    }
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [] { CheckSynchronize(); }, Qt::QueuedConnection);
    QMutexLocker lock(&g_syncMutex);
    // wakeAll() wakes the waiters of other calls too, so each one tests its own flag again.
    while (!pending.done)
        g_syncDone.wait(&g_syncMutex);
    if (pending.error)
        std::rethrow_exception(pending.error);
}

bool TQKThread::CheckSynchronize()
{
    bool ranAny = false;
    for (;;) {
        PendingCall *pending = nullptr;
        {
            QMutexLocker lock(&g_syncMutex);
            if (g_syncQueue.empty())
                break;
            pending = g_syncQueue.front();
            g_syncQueue.pop_front();
        }
        try {
            pending->call();
        } catch (...) {
            pending->error = std::current_exception();
        }
        ranAny = true;
        // Once done is set and this lock released, the worker may return and destroy the record;
        // pending must not be touched after that.
        QMutexLocker lock(&g_syncMutex);
        pending->done = true;
        g_syncDone.wakeAll();
    }
    return ranAny;
}

#include "moc_zub_thread.cpp"
