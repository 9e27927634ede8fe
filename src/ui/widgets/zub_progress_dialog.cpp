/*
 * Shows a modal dialog while work runs and closes it when the work ends. ExecuteProgressDialog
 * sets everything up and shows the dialog; the first showEvent then starts the worker thread, arms
 * a short timer for a work object that runs in the user-interface thread, or does both. Either way
 * ends in Finish, which stores the result and closes the dialog. Until then the dialog refuses to
 * be closed, so m_finished decides whether reject and closeEvent take effect. Worker and work
 * object each carry a Dialog pointer back to this dialog, valid only while it serves them.
 */
#include "ui/widgets/zub_progress_dialog.h"

#include "foundation/core/zub_exception.h"
#include "ui/widgets/ui_widgets_logging.h"
#include "ui/widgets/zub_button_panel.h"
#include "ui/widgets/zub_form_utils.h"
#include "ui/widgets/zub_message_boxes.h"
#include "ui/widgets/zub_progress_bar.h"
#include "ui/widgets/zub_title.h"
#include "ui/zub_translate.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QListWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <memory>

using namespace Qt::StringLiterals;

TQKProgressDialog::TQKProgressDialog(QWidget *owner)
    : TQKForm(owner,
        Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(u"QKProgressDialog"_s);
    setWindowTitle(u"..."_s);
    // A fixed dialog frame: 489 × 254 at 96 dots per inch.
    SetScaled(false);
    setFixedSize(ScaleValue(489), ScaleValue(254));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_title = new TQKTitle(this);
    m_title->setObjectName(u"QKTitle"_s);
    m_title->SetAlign(TQKTitle::alTop);
    m_title->SetTitleStyle(tsFlat);
    m_title->setFixedHeight(ScaleValue(50));
    layout->addWidget(m_title);

    auto *listPanel = new QWidget(this);
    listPanel->setObjectName(u"ElPanel2"_s);
    auto *listLayout = new QVBoxLayout(listPanel);
    const int border = ScaleValue(8);
    listLayout->setContentsMargins(border, border, border, border);
    m_list = new QListWidget(listPanel);
    m_list->setObjectName(u"lbxMain"_s);
    m_list->setUniformItemSizes(true);
    listLayout->addWidget(m_list);
    layout->addWidget(listPanel, 1);

    // Builds one strip of the lower area and appends it to the main layout, so the order of the
    // calls is the order on the screen.
    const auto bottomPanel = [&](const QString &name) {
        auto *panel = new QWidget(this);
        panel->setObjectName(name);
        panel->setFixedHeight(ScaleValue(34));
        auto *panelLayout = new QHBoxLayout(panel);
        panelLayout->setContentsMargins(border, ScaleValue(6), border, ScaleValue(6));
        layout->addWidget(panel);
        return panel;
    };

    m_panelMarquee = bottomPanel(u"panelMarquee"_s);
    m_marquee = new TQKBiAutoProgress(m_panelMarquee);
    m_marquee->setObjectName(u"Marquee"_s);
    m_marquee->SetStepTime(50);
    m_marquee->SetProgressColor(QColor(0x80, 0, 0)); // maroon
    m_marquee->SetBorderStyle(bsNone);
    m_panelMarquee->layout()->addWidget(m_marquee);

    m_pnlProgress = bottomPanel(u"pnlProgress"_s);
    m_progressBar = new TQKProgressBar(m_pnlProgress);
    m_progressBar->setObjectName(u"ProgressBar"_s);
    m_pnlProgress->layout()->addWidget(m_progressBar);
    m_pnlProgress->hide();

    m_buttonPanel = new TQKButtonPanel(this);
    m_buttonPanel->setObjectName(u"ButtonPanel"_s);
    m_buttonPanel->SetButtonsVisible({ btAbbrechen });
    m_buttonPanel->SetOnClickAbbrechen([this](QObject *) { CancelClicked(); });
    layout->addWidget(m_buttonPanel);
    m_buttonPanel->hide();

    m_timer = new QTimer(this);
    m_timer->setObjectName(u"Timer"_s);
    // The short wait gives the dialog a chance to appear before TimerFired runs the work, which
    // holds up this thread until it returns.
    m_timer->setInterval(10);
    connect(m_timer, &QTimer::timeout, this, &TQKProgressDialog::TimerFired);

    // Called last, when all the child widgets already exist.
    TranslateComponent(this);
}

TQKProgressDialog::~TQKProgressDialog()
{
    // Dialog is read only in the user-interface thread, so this is safe even
    // while the worker still runs.
    if (m_worker && m_worker->Dialog == this)
        m_worker->Dialog = nullptr;
}

void TQKProgressDialog::SetWorker(TProgressWorkThread *worker)
{
    // The dialog does not take ownership: it never deletes the worker, and its destructor only
    // cuts the link back.
    m_worker = worker;
}

void TQKProgressDialog::SetWork(IQKProgressWork *work)
{
    m_work = work;
}

void TQKProgressDialog::SetCancelHandler(TProgressCancelEvent handler)
{
    m_onCancel = std::move(handler);
    // The button is there only if a handler can react to it; an empty handler hides it again.
    m_buttonPanel->setVisible(static_cast<bool>(m_onCancel));
}

void TQKProgressDialog::SetTitle(const QString &title)
{
    m_title->SetCaption(title);
}

void TQKProgressDialog::AddStatusLine(const QString &text)
{
    m_list->addItem(text);
    m_list->setCurrentRow(m_list->count() - 1);
    m_list->scrollToBottom();
    qCDebug(lcUiWidgets).noquote() << "progress:" << text;
    UpdateMainForm();
}

QStringList TQKProgressDialog::StatusLines() const
{
    QStringList lines;
    for (int row = 0; row < m_list->count(); ++row)
        lines.append(m_list->item(row)->text());
    return lines;
}

void TQKProgressDialog::reject()
{
    // Escape would otherwise hide the dialog while the work is still running.
    if (m_finished)
        TQKForm::reject();
}

void TQKProgressDialog::closeEvent(QCloseEvent *event)
{
    if (m_finished)
        TQKForm::closeEvent(event);
    else
        event->ignore();
}

void TQKProgressDialog::showEvent(QShowEvent *event)
{
    TQKForm::showEvent(event);
    // A dialog that is hidden and shown again gets another show event; the flag keeps the work
    // from being started twice.
    if (!m_started) {
        m_started = true;
        StartWork();
    }
}

void TQKProgressDialog::StartWork()
{
    if (m_worker) {
        // The handler may be called after the dialog is gone; the QPointer is then null and the
        // call does nothing.
        QPointer<TQKProgressDialog> self(this);
        // Runs in the user-interface thread once Execute() has returned.
        m_worker->OnTerminate = [self](TQKThread *thread) {
            if (self)
                self->WorkerTerminated(thread);
        };
        // Handler and Dialog are both set before Start(), because the thread may report or even
        // end right after it.
        m_worker->Dialog = this;
        m_worker->Start();
    }
    // With a worker and a work object together, whichever ends first decides the result. If that
    // is the worker, TimerFired finds m_finished set and leaves the work object alone.
    if (m_work != nullptr)
        m_timer->start();
}

void TQKProgressDialog::WorkerTerminated(TQKThread *thread)
{
    // The cast holds because this handler is installed only on the TProgressWorkThread kept in
    // m_worker.
    auto *worker = static_cast<TProgressWorkThread *>(thread);
    worker->Dialog = nullptr;
    Finish(worker->Result);
}

void TQKProgressDialog::TimerFired()
{
    // Makes the timer fire once. Left running, it could enter the work again if Execute()
    // processes events.
    m_timer->stop();
    if (m_work == nullptr || m_finished)
        return;
    bool result = false;
    m_work->Dialog = this;
    try {
        result = m_work->Execute();
    } catch (...) {
        // Not thrown through the event loop: ExecuteProgressDialog raises it again.
        m_workError = std::current_exception();
    }
    // Reached after an exception too, as every one is caught above; the result is then still false
    // and the dialog closes as rejected.
    m_work->Dialog = nullptr;
    Finish(result);
}

void TQKProgressDialog::CancelClicked()
{
    // A click only informs the handler. The dialog stays open until the worker or the work object
    // has really ended.
    if (m_onCancel)
        m_onCancel(this);
}

void TQKProgressDialog::Finish(bool result)
{
    if (m_finished)
        return;
    // Set before done(), since closeEvent and reject turn away any attempt to close until this
    // flag is true.
    m_finished = true;
    m_result = result;
    m_marquee->SetEnableAnimation(false);
    done(result ? Accepted : Rejected);
}

// Returns true only if the work reported success. False can also mean that there was nothing to
// run or that an exception was shown to the user. An exception not derived from std::exception is
// passed on to the caller.
bool ExecuteProgressDialog(const QString &caption, const QString &title,
    TProgressWorkThread *worker, const TProgressCancelEvent &onCancel, IQKProgressWork *work)
{
    try {
        auto dialog = std::make_unique<TQKProgressDialog>();
        dialog->SetCaption(caption);
        dialog->SetTitle(title);
        dialog->SetWorker(worker);
        dialog->SetWork(work);
        if (onCancel)
            dialog->SetCancelHandler(onCancel);
        // The marquee is shown only for a worker thread: a work object occupies this thread, so
        // the timer that moves the block could not fire.
        dialog->Marquee()->SetEnableAnimation(worker != nullptr);
        dialog->panelMarquee()->setVisible(worker != nullptr);
        // Nothing would ever close the dialog.
        if (worker == nullptr && work == nullptr)
            return false;
        // The dialog must be the one to start the worker, or it could miss its end.
        if (worker != nullptr && !worker->Suspended())
            throw QKException(u"ExecuteProgressDialog: the worker has been started already"_s);
        dialog->CenterOnWorkArea();
        dialog->ShowModal();
        // The modal loop has ended here, so the stored exception can be raised on a normal call
        // stack. The handler below then shows it like any other error.
        if (dialog->WorkError())
            std::rethrow_exception(dialog->WorkError());
        return dialog->Result();
    } catch (const std::exception &e) {
        ShowException(e);
        return false;
    }
}

void InstallWidgetProgressDialog()
{
    // Registers the function above as the runner, so that code using this hook gets the dialog
    // without knowing its class.
    SetProgressDialogRunner(ExecuteProgressDialog);
}

#include "moc_zub_progress_dialog.cpp"
