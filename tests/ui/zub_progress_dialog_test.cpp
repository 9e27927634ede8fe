/*
 * Runs workers and plain work objects behind a modal progress dialog and checks the answer, the
 * status lines and the dialog's look. The call blocks until the run is over, so checks on the open
 * dialog are registered beforehand and run inside its modal loop. A test worker posts its lines,
 * can wait on a semaphore until it is cancelled, and records what the dialog's list holds before
 * it ends. The last tests go through a replaceable runner, with and without the widgets' dialog
 * installed.
 */
#include "ui/widgets/zub_progress_dialog.h"

#include "dialog_driver.h"
#include "foundation/core/zub_exception.h"
#include "support/zub_test_support.h"
#include "ui/widgets/zub_button_panel.h"
#include "ui/widgets/zub_progress_bar.h"
#include "ui/widgets/zub_title.h"

#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QSemaphore>

using namespace Qt::StringLiterals;

namespace
{

// Progress dialog -----------------------------------------------------------

// Posts its lines, then notes what the dialog's list shows at its end.
class TLinesWorker : public TProgressWorkThread
{
public:
    // The thread uses members of this class, which are gone before the base destructor runs, so it
    // has to be stopped and joined here. This also runs for a worker that was not started.
    ~TLinesWorker() override
    {
        Cancel();
        WaitFor();
    }
    // Stops the worker: Execute sees Terminated(), and a worker held until
    // the cancel goes on.
    void Cancel()
    {
        // The flag is set before the semaphore is released: the other way round, Execute could
        // wake, still find Terminated() false and report success.
        Terminate();
        // A semaphore keeps the release, so a cancel that comes before the worker reaches acquire
        // is not lost.
        m_cancelled.release();
    }
    QStringList lines;
    bool result = true;
    bool hadDialog = false;
    QStringList seen;
    bool waitForCancel = false;

protected:
    void Execute() override
    {
        for (const QString &line : std::as_const(lines))
            SetStatusText(line);
        if (waitForCancel)
            m_cancelled.acquire();
        // Qt lets only the GUI thread touch widgets, so the list is read through Synchronize. It
        // comes after the lines were posted, so that the list can hold them all.
        Synchronize([this] {
            hadDialog = Dialog != nullptr;
            // Dialog need not be the widget: in a run without a window the cast gives null,
            // hadDialog is true and seen stays empty.
            if (auto *dialog = dynamic_cast<TQKProgressDialog *>(Dialog))
                seen = dialog->StatusLines();
        });
        Result = result && !Terminated();
    }

private:
    QSemaphore m_cancelled;
};

TEST(ProgressDialog, ReturnsTheWorkersResultWithItsStatusLinesInOrder)
{
    for (const bool result : { true, false }) {
        TLinesWorker worker;
        worker.lines = { u"Konvertierung wird durchgeführt"_s, u"Tabelle 1"_s, u"Tabelle 2"_s };
        worker.result = result;
        EXPECT_EQ(ExecuteProgressDialog(u"Datenbank"_s, u"Konvertierung"_s, &worker), result);
        EXPECT_TRUE(worker.hadDialog);
        EXPECT_EQ(worker.seen, worker.lines);
        EXPECT_EQ(worker.StatusText, u"Tabelle 2"_s);
        // The run must take its dialog pointer back, as the worker outlives the dialog.
        EXPECT_EQ(worker.Dialog, nullptr);
    }
}

TEST(ProgressDialog, Layout_ShowsTitleAndMarqueeForAWorker)
{
    TLinesWorker worker;
    bool checked = false;
    zubtest::WhenModalShown([&](QWidget *shown) {
        auto *dialog = qobject_cast<TQKProgressDialog *>(shown);
        ASSERT_NE(dialog, nullptr);
        // Set past the null check, so the test fails if the callback did not run or was given
        // another kind of window.
        checked = true;
        EXPECT_EQ(dialog->windowTitle(), u"Caption"_s);
        EXPECT_EQ(dialog->QKTitle()->Caption(), u"Title"_s);
        EXPECT_TRUE(dialog->panelMarquee()->isVisible());
        EXPECT_TRUE(dialog->Marquee()->EnableAnimation());
        EXPECT_EQ(dialog->Marquee()->StepTime(), 50);
        EXPECT_FALSE(dialog->pnlProgress()->isVisible());
        // No cancel handler is passed in this test, so there is nothing for a button to call; with
        // a handler, as in the next test, the panel is shown.
        EXPECT_FALSE(dialog->ButtonPanel()->isVisible());
        EXPECT_TRUE(dialog->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        EXPECT_FALSE(dialog->windowFlags().testFlag(Qt::WindowCloseButtonHint));
        worker.Cancel();
    });
    worker.waitForCancel = true; // held until the check has run
    // The answer is false although the worker's own result is true, because Cancel leaves
    // Terminated() set.
    EXPECT_FALSE(ExecuteProgressDialog(u"Caption"_s, u"Title"_s, &worker));
    EXPECT_TRUE(checked);
}

// Escape does not close the dialog; Cancel calls the handler, which stops the worker.
TEST(ProgressDialog, Cancel_CallsTheHandlerWithTheDialog)
{
    TLinesWorker worker;
    worker.waitForCancel = true;
    bool senderIsDialog = false;
    zubtest::WhenModalShown([&](QWidget *shown) {
        auto *dialog = qobject_cast<TQKProgressDialog *>(shown);
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(dialog->ButtonPanel()->isVisible());
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(dialog, &escape);
        EXPECT_TRUE(dialog->isVisible());
        // Closing the window is refused just like Escape, so the run ends through the button's
        // handler.
        dialog->close();
        EXPECT_TRUE(dialog->isVisible());
        TQKControlButton *cancel = dialog->ButtonPanel()->GetButton(btAbbrechen);
        ASSERT_NE(cancel, nullptr);
        cancel->click();
    });
    const bool result = ExecuteProgressDialog(u"c"_s, u"t"_s, &worker, [&](QObject *s) {
        senderIsDialog = qobject_cast<TQKProgressDialog *>(s) != nullptr;
        worker.Cancel();
    });
    EXPECT_FALSE(result);
    EXPECT_TRUE(senderIsDialog);
}

// Work without a thread of its own. Execute can succeed, answer false or throw, and notes whether
// Dialog was set by then.
class TWork : public IQKProgressWork
{
public:
    bool result = true;
    bool fail = false;
    bool hadDialog = false;
    bool Execute() override
    {
        hadDialog = Dialog != nullptr;
        if (fail)
            throw QKException(u"Fehler bei der Arbeit"_s);
        return result;
    }
};

TEST(ProgressDialog, Work_RunsInTheUiThreadAndItsFailureAnswersFalse)
{
    TWork work;
    EXPECT_TRUE(ExecuteProgressDialog(u"c"_s, u"t"_s, nullptr, {}, &work));
    EXPECT_TRUE(work.hadDialog);
    EXPECT_EQ(work.Dialog, nullptr);
    work.result = false;
    EXPECT_FALSE(ExecuteProgressDialog(u"c"_s, u"t"_s, nullptr, {}, &work));
    work.result = true;
    work.fail = true;
    // The exception must not leave ExecuteProgressDialog; it comes back as the same false that a
    // failed result gives.
    EXPECT_FALSE(ExecuteProgressDialog(u"c"_s, u"t"_s, nullptr, {}, &work));
}

TEST(ProgressDialog, NothingToRunOrAStartedWorker_AnswerFalseWithoutHanging)
{
    EXPECT_FALSE(ExecuteProgressDialog(u"c"_s, u"t"_s, nullptr));
    TLinesWorker worker;
    worker.Start();
    // After this the worker has finished, and a dialog that waited for it to end once more would
    // stay open for good.
    worker.WaitFor();
    EXPECT_FALSE(ExecuteProgressDialog(u"c"_s, u"t"_s, &worker));
}

TEST(ProgressWorker, SetStatusTextWithoutDialog_OnlyStoresTheText)
{
    TLinesWorker worker;
    worker.SetStatusText(u"eins"_s);
    EXPECT_EQ(worker.StatusText, u"eins"_s);
}

// Code without windows reaches the dialog through RunProgressDialog once the
// widgets have installed it; before, the worker runs without a window.
TEST(ProgressWorker, RunProgressDialog_UsesTheInstalledDialog)
{
    // another test of this program may have installed the widgets' dialog
    SetProgressDialogRunner(nullptr);
    TLinesWorker plain;
    plain.lines = { u"a"_s };
    EXPECT_TRUE(RunProgressDialog(u"c"_s, u"t"_s, &plain));
    EXPECT_TRUE(plain.hadDialog);
    EXPECT_TRUE(plain.seen.isEmpty()); // no dialog window

    InstallWidgetProgressDialog();
    TLinesWorker shown;
    shown.lines = { u"a"_s, u"b"_s };
    EXPECT_TRUE(RunProgressDialog(u"c"_s, u"t"_s, &shown));
    EXPECT_EQ(shown.seen, shown.lines);
    // The runner is shared by the whole program, so it is taken out again for the tests that
    // follow.
    SetProgressDialogRunner(nullptr);
}

} // namespace
