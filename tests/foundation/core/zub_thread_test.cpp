/*
 * Runs small closures on TQKThread objects and checks their life cycle from the start to the
 * return value. The main thread starts a worker and then waits for it; while it waits, it also
 * runs the calls the worker hands over with Synchronize. Exceptions cross in both directions: one
 * that leaves the worker's body is kept for the caller, and one from a synchronised call is raised
 * in the worker.
 */
#include "foundation/core/zub_thread.h"

#include "foundation/core/zub_exception.h"

#include "support/zub_test_support.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>

#include <atomic>
#include <functional>

namespace
{

// Runs a closure as the thread's body and counts how often that happens.
class LambdaThread : public TQKThread
{
public:
    explicit LambdaThread(std::function<void(LambdaThread *)> body)
        : m_body(std::move(body))
    {
    }
    // Stops and joins here, not in a base class, because m_body and runs are destroyed before the
    // base destructor starts and the worker may still be using them.
    ~LambdaThread() override
    {
        Terminate();
        WaitFor();
    }

    std::atomic<int> runs { 0 };
    using TQKThread::SetReturnValue;

protected:
    void Execute() override
    {
        ++runs;
        m_body(this);
    }

private:
    std::function<void(LambdaThread *)> m_body;
};

} // namespace

TEST(TQKThread, Start_RunsOnceAndASecondStartDoesNothing)
{
    LambdaThread thread([](LambdaThread *self) { self->SetReturnValue(7); });
    EXPECT_TRUE(thread.Suspended());
    EXPECT_FALSE(thread.isRunning());
    thread.Start();
    thread.Start();
    // WaitFor returns what the body passed to SetReturnValue, and it may be called again after the
    // thread has ended.
    EXPECT_EQ(thread.WaitFor(), 7);
    thread.Start(); // a finished thread is not started again
    EXPECT_EQ(thread.WaitFor(), 7);
    EXPECT_EQ(thread.runs.load(), 1);
    EXPECT_FALSE(thread.Suspended());
}

TEST(TQKThread, Terminate_EndsALoopThatTestsTerminated)
{
    std::atomic<bool> looping { false };
    LambdaThread thread([&](LambdaThread *self) {
        while (!self->Terminated()) {
            looping = true;
            QThread::msleep(1);
        }
    });
    thread.Start();
    QElapsedTimer timer;
    timer.start();
    // Terminate must come after the loop was entered, or the test would not show that the flag
    // ends a running loop. The limit of 120 seconds keeps a thread that does not start from
    // hanging the test.
    while (!looping && timer.elapsed() < 120000) // ends when the loop runs
        QThread::msleep(1);
    thread.Terminate();
    thread.WaitFor();
    EXPECT_TRUE(looping);
    EXPECT_TRUE(thread.isFinished());
}

TEST(TQKThread, Synchronize_RunsOnTheMainThreadWhileItWaits)
{
    QThread *ranOn = nullptr;
    bool terminateOnMain = false;
    LambdaThread thread(
        [&](LambdaThread *) { TQKThread::Synchronize([&] { ranOn = QThread::currentThread(); }); });
    thread.OnTerminate = [&](TQKThread *) {
        terminateOnMain = QThread::currentThread() == QCoreApplication::instance()->thread();
    };
    thread.Start();
    // The worker blocks in Synchronize until the main thread has run the call. WaitFor therefore
    // has to run it while waiting, or both threads would wait for each other.
    thread.WaitFor();
    EXPECT_EQ(ranOn, QCoreApplication::instance()->thread());
    EXPECT_TRUE(terminateOnMain);
}

TEST(TQKThread, Exceptions_AreKeptAndPassedBack)
{
    LambdaThread failing([](LambdaThread *) { throw QKException(QStringLiteral("Abbruch")); });
    failing.Start();
    failing.WaitFor();
    ASSERT_TRUE(failing.FatalException());
    try {
        // The exception is kept as an exception_ptr, so it has to be thrown again to get at its
        // text.
        std::rethrow_exception(failing.FatalException());
    } catch (const std::exception &e) {
        EXPECT_EQ(GetExceptionMessage(e), QStringLiteral("Abbruch"));
    }

    // An exception of the synchronised call is raised again in the worker.
    QString caught;
    LambdaThread syncing([&](LambdaThread *) {
        try {
            TQKThread::Synchronize([] { throw QKException(QStringLiteral("im Hauptthread")); });
        } catch (const QKException &e) {
            caught = e.WideMessage();
        }
    });
    syncing.Start();
    syncing.WaitFor();
    EXPECT_EQ(caught, QStringLiteral("im Hauptthread"));
    // The body caught the exception itself, so none is left for the thread to keep.
    EXPECT_FALSE(syncing.FatalException());
}

TEST(TQKThread, FreeOnTerminate_DeletesTheObject)
{
    // The thread deletes itself; QPointer turns null when that happens, so the test can watch
    // without owning it.
    QPointer<LambdaThread> thread = new LambdaThread([](LambdaThread *) {});
    thread->SetFreeOnTerminate(true);
    thread->Start();
    QElapsedTimer timer;
    timer.start();
    while (thread && timer.elapsed() < 120000) { // ends when the object is gone
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        // processEvents leaves deferred deletions pending, so they are sent explicitly. An object
        // released through deleteLater would otherwise outlast the loop.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_TRUE(thread.isNull());
}
