#pragma once

// TQKProgressDialog: a modal dialog that runs one worker thread (or one piece
// of work in the user-interface thread) while it shows a title, a running
// marquee and the growing list of the worker's status lines, and answers the
// worker's result. It has no close button: it closes when the worker ends.
// A cancel handler, when given, gets a Cancel button; stopping the worker is
// the handler's business.

#include "foundation/core/zub_progress.h"
#include "ui/widgets/zub_qkform.h"

#include <QPointer>
#include <QString>
#include <QStringList>

#include <exception>

class QListWidget;
class QTimer;
class TQKBiAutoProgress;
class TQKButtonPanel;
class TQKProgressBar;
class TQKThread;
class TQKTitle;

class TQKProgressDialog : public TQKForm, public IQKProgressDisplay
{
    Q_OBJECT

public:
    // Without a worker, work or cancel handler; ExecuteProgressDialog sets them.
    explicit TQKProgressDialog(QWidget *owner = nullptr);
    ~TQKProgressDialog() override;

    // The worker shown (started when the dialog is shown); not owned.
    void SetWorker(TProgressWorkThread *worker);
    // The work run once the dialog is shown; not owned.
    void SetWork(IQKProgressWork *work);
    // Shows the Cancel button, which calls the handler with the dialog.
    void SetCancelHandler(TProgressCancelEvent handler);
    // The title panel's caption.
    void SetTitle(const QString &title);

    // IQKProgressDisplay: appends the line, selects it (so it scrolls into
    // view) and repaints the main window.
    void AddStatusLine(const QString &text) override;
    QStringList StatusLines() const;

    // The result of the worker or the work, once finished.
    bool Result() const { return m_result; }
    bool Finished() const { return m_finished; }
    // An exception the work raised, raised again by ExecuteProgressDialog.
    std::exception_ptr WorkError() const { return m_workError; }

    // The controls, by their names.
    TQKTitle *QKTitle() const { return m_title; }
    QListWidget *lbxMain() const { return m_list; }
    QWidget *panelMarquee() const { return m_panelMarquee; }
    TQKBiAutoProgress *Marquee() const { return m_marquee; }
    QWidget *pnlProgress() const { return m_pnlProgress; }
    TQKProgressBar *ProgressBar() const { return m_progressBar; }
    TQKButtonPanel *ButtonPanel() const { return m_buttonPanel; }
    QTimer *Timer() const { return m_timer; }

    // Escape and closing the window do nothing while the work runs.
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void StartWork();
    void WorkerTerminated(TQKThread *thread);
    void TimerFired();
    void CancelClicked();
    void Finish(bool result);

    TQKTitle *m_title = nullptr;
    QListWidget *m_list = nullptr;
    QWidget *m_panelMarquee = nullptr;
    TQKBiAutoProgress *m_marquee = nullptr;
    QWidget *m_pnlProgress = nullptr;
    TQKProgressBar *m_progressBar = nullptr;
    TQKButtonPanel *m_buttonPanel = nullptr;
    QTimer *m_timer = nullptr;

    QPointer<TProgressWorkThread> m_worker;
    IQKProgressWork *m_work = nullptr;
    TProgressCancelEvent m_onCancel;
    bool m_result = false;
    bool m_started = false;
    bool m_finished = false;
    std::exception_ptr m_workError;
};

// Shows the dialog modally with the caption and title until the worker (or
// the work) has finished and answers its result. The worker is started by
// the dialog (its owner creates it suspended); its termination event is taken
// over by the dialog. An exception of the program (std::exception) raised on
// the way, also by the work, is shown in an error box and answers false;
// anything else passes on.
bool ExecuteProgressDialog(const QString &caption, const QString &title,
    TProgressWorkThread *worker, const TProgressCancelEvent &onCancel = {},
    IQKProgressWork *work = nullptr);

// Makes RunProgressDialog (foundation/zub_progress.h) show this dialog; the
// start-up calls it.
void InstallWidgetProgressDialog();
