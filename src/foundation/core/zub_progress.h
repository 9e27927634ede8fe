#pragma once

// What long work needs of the windows that show its progress: a progress bar
// to move, and a progress dialog that runs a worker thread (or a piece of
// work) while it lists the worker's status lines. The widgets library
// implements both and registers its dialog at start-up; code without windows
// uses only these interfaces.

#include "foundation/core/zub_thread.h"

#include <QObject>
#include <QString>

#include <functional>

// The progress callback of long operations (transfers, the update import):
// the position within the maximum (0: unknown), a message with its kind (0
// information, 1 warning, 2 error); setting abort asks the operation to stop.
using TAbbruchCallBackFunc2
    = std::function<void(bool &abort, int position, int kind, const QString &message, int maximum)>;

// What an operation needs of a progress bar; the progress bar widget of the
// user interface implements it. May be called from any thread.
class IQKProgressBar
{
public:
    virtual ~IQKProgressBar() = default;
    virtual void SetMax(int max) = 0;
    virtual void SetPosition(int position) = 0;
    virtual void SetVisible(bool visible) = 0;
};

// What a worker sees of the dialog that shows it. Main thread only.
class IQKProgressDisplay
{
public:
    virtual ~IQKProgressDisplay() = default;
    // Appends a status line and brings it into view.
    virtual void AddStatusLine(const QString &text) = 0;
};

// A worker thread shown by the progress dialog. Its owner creates it
// suspended; the dialog sets Dialog and starts it. Execute() must set Result
// before it returns; the dialog then takes Result and closes.
class TProgressWorkThread : public TQKThread
{
    Q_OBJECT

public:
    explicit TProgressWorkThread(QObject *parent = nullptr);
    ~TProgressWorkThread() override;

    // The dialog that shows this worker; set by the dialog before the start.
    IQKProgressDisplay *Dialog = nullptr;
    // The outcome; false unless Execute() says otherwise.
    bool Result = false;
    // The last status line handed over.
    QString StatusText;

    // Stores the text and, when the worker has a dialog, appends it there as
    // a new status line (in the user-interface thread). Callable from the
    // worker thread.
    void SetStatusText(const QString &text);
};

// A piece of work that runs in the user-interface thread while the progress
// dialog is shown.
class IQKProgressWork
{
public:
    virtual ~IQKProgressWork() = default;
    // Set before Execute() runs.
    IQKProgressDisplay *Dialog = nullptr;
    virtual bool Execute() = 0;
};

// Called with the dialog as sender when the user presses Cancel.
using TProgressCancelEvent = std::function<void(QObject *sender)>;

// Shows the progress dialog until the worker or the work has finished and
// answers their result. The widgets library installs the dialog; without it
// the worker runs (or the work executes) without a window and its status
// lines go to the debug log.
using TProgressDialogRunner = std::function<bool(const QString &caption, const QString &title,
    TProgressWorkThread *worker, const TProgressCancelEvent &onCancel, IQKProgressWork *work)>;
void SetProgressDialogRunner(TProgressDialogRunner runner);
bool RunProgressDialog(const QString &caption, const QString &title, TProgressWorkThread *worker,
    const TProgressCancelEvent &onCancel = {}, IQKProgressWork *work = nullptr);
