#pragma once

// The base of the program's worker threads. A worker is created suspended,
// receives its inputs through fields, and is started with Start(). It ends
// when Execute() returns; long loops in Execute() test Terminated(). Workers
// reach the user interface only through Synchronize().
//
// A subclass whose Execute() uses its own members must stop the thread in
// its own destructor (Terminate(); WaitFor();), because the base destructor
// runs after those members are gone.

#include <QThread>

#include <exception>
#include <functional>

class TQKThread : public QThread
{
    Q_OBJECT

public:
    explicit TQKThread(QObject *parent = nullptr);
    ~TQKThread() override;

    // Resumes the thread when it is still suspended; a thread that runs or
    // has run already is left alone, so calling it twice is harmless.
    void Start();
    bool Suspended() const { return !m_started; }

    // Asks Execute() to end; it sees Terminated() become true.
    void Terminate();
    bool Terminated() const;

    // Waits until the thread has ended and returns ReturnValue(). On the
    // main thread, calls that workers pass to Synchronize() run meanwhile.
    int WaitFor();
    int ReturnValue() const { return m_returnValue; }

    // When set before the thread ends, the object deletes itself (through
    // the event loop of the thread that owns it) after the thread has ended.
    void SetFreeOnTerminate(bool value) { m_freeOnTerminate = value; }
    bool FreeOnTerminate() const { return m_freeOnTerminate; }

    // Called on the main thread when the thread has ended, when set.
    std::function<void(TQKThread *)> OnTerminate;

    // The exception that ended Execute(), if one did.
    std::exception_ptr FatalException() const { return m_fatalException; }

    // Runs the call on the main thread and waits for it; an exception it
    // raises is raised again in the calling thread. On the main thread (or
    // without an application object) the call runs at once.
    static void Synchronize(const std::function<void()> &call);
    // Runs the calls that workers are waiting for; true when there were any.
    // Main thread only.
    static bool CheckSynchronize();

protected:
    virtual void Execute() = 0;
    // Called in the thread after Execute(); calls OnTerminate on the main
    // thread.
    virtual void DoTerminate();

    void SetReturnValue(int value) { m_returnValue = value; }

private:
    void run() final;

    bool m_started = false;
    bool m_freeOnTerminate = false;
    int m_returnValue = 0;
    std::exception_ptr m_fatalException;
};
