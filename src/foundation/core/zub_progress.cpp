#include "foundation/core/zub_progress.h"

#include "foundation/core/foundation_logging.h"
#include "foundation/core/zub_exception.h"

#include <QPointer>

namespace
{

TProgressDialogRunner &Runner()
{
    static TProgressDialogRunner runner;
    return runner;
}

// Without windows the status lines go to the debug log.
class TLogProgressDisplay : public IQKProgressDisplay
{
public:
    explicit TLogProgressDisplay(const QString &title)
        : m_title(title)
    {
    }
    void AddStatusLine(const QString &text) override
    {
        qCDebug(lcFoundation).noquote() << m_title << ':' << text;
    }

private:
    QString m_title;
};

bool RunWithoutWindow(const QString &title, TProgressWorkThread *worker, IQKProgressWork *work)
{
    TLogProgressDisplay display(title);
    try {
        bool result = false;
        if (worker != nullptr) {
            QPointer<TProgressWorkThread> guard(worker);
            worker->Dialog = &display;
            worker->Start();
            worker->WaitFor();
            if (guard) {
                worker->Dialog = nullptr;
                result = worker->Result;
            }
        } else if (work != nullptr) {
            work->Dialog = &display;
            result = work->Execute();
            work->Dialog = nullptr;
        }
        return result;
    } catch (const std::exception &e) {
        if (work != nullptr)
            work->Dialog = nullptr;
        qCWarning(lcFoundation).noquote() << title << ':' << GetExceptionMessage(e);
        return false;
    }
}

} // namespace

TProgressWorkThread::TProgressWorkThread(QObject *parent)
    : TQKThread(parent)
{
}

TProgressWorkThread::~TProgressWorkThread()
{
    // Execute() may still be using StatusText and Dialog.
    if (isRunning()) {
        Terminate();
        WaitFor();
    }
}

void TProgressWorkThread::SetStatusText(const QString &text)
{
    StatusText = text;
    Synchronize([this] {
        if (Dialog != nullptr)
            Dialog->AddStatusLine(StatusText);
    });
}

void SetProgressDialogRunner(TProgressDialogRunner runner)
{
    Runner() = std::move(runner);
}

bool RunProgressDialog(const QString &caption, const QString &title, TProgressWorkThread *worker,
    const TProgressCancelEvent &onCancel, IQKProgressWork *work)
{
    if (Runner())
        return Runner()(caption, title, worker, onCancel, work);
    return RunWithoutWindow(title, worker, work);
}

#include "moc_zub_progress.cpp"
