/*
 * Checks the progress bar, the busy indicator and the modal progress dialog through their public
 * methods. The bar cases set a range and a position and read back the clamped position and the
 * caption. The dialog cases hand ExecuteProgressDialog either a TLinesWorker, which runs in a
 * thread of its own, or a TWork, and compare the answer with what that object recorded while it
 * ran. ExecuteProgressDialog blocks until the work has ended, so checks on the open dialog are set
 * up beforehand with WhenModalShown, and a worker held by waitForCancel has to be terminated from
 * there.
 */
#include "ui/widgets/zub_progress_bar.h"
#include "ui/widgets/zub_progress_dialog.h"

#include "dialog_driver.h"
#include "foundation/core/zub_exception.h"
#include "support/zub_test_support.h"
#include "ui/widgets/zub_button_panel.h"
#include "ui/widgets/zub_title.h"

#include <QElapsedTimer>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QThread>

using namespace Qt::StringLiterals;

namespace
{

// Progress bar --------------------------------------------------------------

struct BarCase {
    const char *name;
    int min;
    int max;
    int position;
    int steps; // StepIt calls after setting the position
    // Position after clamping and stepping; it differs from the given one where that lies outside
    // min to max.
    int expectedPosition;
    const char16_t *caption;
};

// GoogleTest finds this overload through the argument's namespace and prints the case name in a
// failure message instead of the bytes of the struct.
void PrintTo(const BarCase &c, std::ostream *os)
{
    *os << c.name;
}

class ProgressBarCaption : public ::testing::TestWithParam<BarCase>
{
};

TEST_P(ProgressBarCaption, PositionIsClampedAndCaptionShowsThePercentage)
{
    const BarCase &c = GetParam();
    TQKProgressBar bar;
    // The range goes in before the position, so that the position is judged by the limits of the
    // case and not by the default 0 to 100.
    bar.SetMin(c.min);
    bar.SetMax(c.max);
    bar.SetPosition(c.position);
    for (int i = 0; i < c.steps; ++i)
        bar.StepIt();
    EXPECT_EQ(bar.Position(), c.expectedPosition);
    EXPECT_EQ(bar.Caption(), QString::fromUtf16(c.caption));
}

// The caption is the rounded share of the range, not of the maximum: 150 in 100 to 300 is 50 of
// 200, so 25 %, and 2 of 3 is 66.7, so 67 %. An empty range shows 0 % instead of dividing by zero.
// StepIt adds the default step of 10, so 5 becomes 25 after two calls, and at the maximum it stays
// there. The names become part of the test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Cases, ProgressBarCaption,
    ::testing::Values(BarCase { "EmptyRange", 5, 5, 5, 0, 5, u"0 %" },
        BarCase { "FortyTwo", 0, 100, 42, 0, 42, u"42 %" },
        BarCase { "Rounded", 0, 3, 2, 0, 2, u"67 %" },
        BarCase { "OffsetRange", 100, 300, 150, 0, 150, u"25 %" },
        BarCase { "AboveMax", 0, 100, 250, 0, 100, u"100 %" },
        BarCase { "BelowMin", 10, 20, -3, 0, 10, u"0 %" },
        BarCase { "StepItAtMax", 0, 100, 100, 1, 100, u"100 %" },
        BarCase { "StepIt", 0, 100, 5, 2, 25, u"25 %" }),
    [](const auto &info) { return std::string(info.param.name); });

// Other tests here lean on these defaults: the StepIt cases on the step of 10, the percentage
// checks on the range 0 to 100.
TEST(ProgressBar, Defaults)
{
    TQKProgressBar bar;
    EXPECT_EQ(bar.Min(), 0);
    EXPECT_EQ(bar.Max(), 100);
    EXPECT_EQ(bar.Position(), 0);
    EXPECT_EQ(bar.Step(), 10);
    EXPECT_FALSE(bar.Smooth());
    EXPECT_EQ(bar.Orientation(), pbHorizontal);
    EXPECT_TRUE(bar.ShowCaption());
    EXPECT_TRUE(bar.UseXPThemes());
    EXPECT_EQ(bar.Caption(), u"0 %"_s);
}

TEST(ProgressBar, ShowCaptionOff_EmptiesTheCaption)
{
    TQKProgressBar bar;
    bar.SetPosition(30);
    bar.SetShowCaption(false);
    // Only the text goes away; the position is kept, so the caption returns with the same 30 %
    // below.
    EXPECT_EQ(bar.Caption(), QString());
    bar.SetShowCaption(true);
    EXPECT_EQ(bar.Caption(), u"30 %"_s);
}

// Without themed drawing the caption turns to the highlight text colour
// where the filled part reaches it; the bevel follows the themes.
TEST(ProgressBar, ThemesOff_CaptionColourSwitchesAt46AndBevelIsLowered)
{
    TQKProgressBar bar;
    EXPECT_EQ(bar.InnerBar()->BevelStyle(), ebsNone);
    bar.SetUseXPThemes(false);
    EXPECT_EQ(bar.InnerBar()->BevelStyle(), ebsLowered);
    bar.SetPosition(45);
    EXPECT_EQ(bar.CaptionColor(), bar.palette().color(QPalette::ButtonText));
    bar.SetPosition(46);
    EXPECT_EQ(bar.CaptionColor(), bar.palette().color(QPalette::HighlightedText));
    bar.SetUseXPThemes(true);
    EXPECT_EQ(bar.InnerBar()->BevelStyle(), ebsNone);
}

// The flat bar fills the share of its width in the highlight colour.
TEST(ProgressBar, ThemesOff_PaintsTheFilledShare)
{
    TQKProgressBar bar;
    bar.SetUseXPThemes(false);
    bar.SetSmooth(true);
    bar.SetShowCaption(false);
    // Half of 202 pixels puts the end of the fill near x = 101. The probes at 95 and 110 stay a
    // few pixels away from it, so a thin border does not change the result, and with the caption
    // off no text lies under them.
    bar.resize(202, 20);
    bar.SetPosition(50);
    const QImage image = bar.grab().toImage();
    const QColor fill = bar.palette().color(QPalette::Highlight);
    const QColor back = bar.palette().color(QPalette::Button);
    EXPECT_EQ(image.pixelColor(20, 10), fill);
    EXPECT_EQ(image.pixelColor(95, 10), fill);
    EXPECT_EQ(image.pixelColor(110, 10), back);
    EXPECT_EQ(image.pixelColor(190, 10), back);
}

// The zip and copy routines move the bar from worker threads.
TEST(ProgressBar, InterfaceCalledFromAnotherThread_ReachesTheBar)
{
    TQKProgressBar bar;
    IQKProgressBar *target = &bar;
    // The thread uses the bar through its interface while this thread is blocked in wait below.
    // The calls must therefore return without waiting for the UI thread, or the wait would run out
    // after five seconds.
    QThread *thread = QThread::create([target] {
        target->SetMax(200);
        target->SetPosition(50);
        target->SetVisible(false);
    });
    thread->start();
    ASSERT_TRUE(thread->wait(5000));
    // QThread::create leaves the thread object to the caller, and it may be destroyed only after
    // the thread has finished.
    delete thread;
    // Lets calls handed over to the UI thread run before the bar is read.
    zubtest::ProcessEvents();
    EXPECT_EQ(bar.Max(), 200);
    EXPECT_EQ(bar.Position(), 50);
    EXPECT_EQ(bar.Caption(), u"25 %"_s);
    EXPECT_TRUE(bar.isHidden());
}

// Busy indicator ------------------------------------------------------------

TEST(AutoProgress, DefaultsAndPercentFillLimits)
{
    TQKBiAutoProgress progress;
    EXPECT_EQ(progress.Steps(), 40);
    EXPECT_EQ(progress.StepTime(), 25);
    EXPECT_EQ(progress.PercentFill(), 20);
    EXPECT_FALSE(progress.EnableAnimation());
    EXPECT_TRUE(progress.UseXPThemes());
    // Given value and stored value: the share is held within 1 to 99, so 0 and -7 become 1, while
    // 100 and 150 become 99.
    const std::pair<int, int> cases[]
        = { { 0, 1 }, { -7, 1 }, { 1, 1 }, { 50, 50 }, { 99, 99 }, { 100, 99 }, { 150, 99 } };
    for (const auto &[given, stored] : cases) {
        progress.SetPercentFill(given);
        EXPECT_EQ(progress.PercentFill(), stored) << given;
    }
}

TEST(AutoProgress, RunsOnlyWhileAnimationIsOn)
{
    TQKBiAutoProgress progress;
    progress.SetStepTime(5);
    QElapsedTimer clock;
    clock.start();
    // At 5 ms a step, 80 ms would be enough for about 16 steps, so a count still at 0 shows that
    // the marquee stands still.
    while (clock.elapsed() < 80)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(progress.InnerBar()->MarqueeStep(), 0);
    progress.SetEnableAnimation(true);
    clock.restart();
    // Ends at the third step; the two seconds are just an upper limit, so a slow machine makes the
    // test longer but does not fail it at once.
    while (progress.InnerBar()->MarqueeStep() < 3 && clock.elapsed() < 2000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_GE(progress.InnerBar()->MarqueeStep(), 3);
}

// Progress dialog -----------------------------------------------------------

// Posts its lines, then notes what the dialog's list shows at its end.
class TLinesWorker : public TProgressWorkThread
{
public:
    // Stops the thread here and not in a base class, because Execute uses the members of this
    // class, which are gone once this destructor is done. Terminate has to come first: a worker
    // held by waitForCancel leaves its loop on that signal alone, and WaitFor would otherwise
    // never return. Both calls also run for a worker that was never started.
    ~TLinesWorker() override
    {
        Terminate();
        WaitFor();
    }
    QStringList lines;
    // The answer Execute gives unless the worker was terminated.
    bool result = true;
    bool hadDialog = false;
    QStringList seen;
    // Keeps the worker running, and so the dialog open, until Terminate is called.
    bool waitForCancel = false;

protected:
    void Execute() override
    {
        for (const QString &line : std::as_const(lines))
            SetStatusText(line);
        while (waitForCancel && !Terminated())
            QThread::msleep(5);
        // Widgets may be touched in the UI thread only, so the dialog is read inside Synchronize
        // and not directly from Execute. This comes after the lines were posted and before Execute
        // ends, while the dialog is still attached.
        Synchronize([this] {
            hadDialog = Dialog != nullptr;
            // Dialog may be set without being a window of this type; then hadDialog is true and
            // seen stays empty, which the RunProgressDialog test relies on.
            if (auto *dialog = dynamic_cast<TQKProgressDialog *>(Dialog))
                seen = dialog->StatusLines();
        });
        // A terminated worker answers false even when result is true.
        Result = result && !Terminated();
    }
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
        // The pointer is cleared after the run, so the worker does not keep the address of a
        // dialog that is gone.
        EXPECT_EQ(worker.Dialog, nullptr);
    }
}

TEST(ProgressDialog, Layout_ShowsTitleAndMarqueeForAWorker)
{
    TLinesWorker worker;
    // Set by the callback; without it, a run that ended before the callback came would pass with
    // none of the layout checks made.
    bool checked = false;
    zubtest::WhenModalShown([&](QWidget *shown) {
        auto *dialog = qobject_cast<TQKProgressDialog *>(shown);
        ASSERT_NE(dialog, nullptr);
        checked = true;
        EXPECT_EQ(dialog->windowTitle(), u"Caption"_s);
        EXPECT_EQ(dialog->QKTitle()->Caption(), u"Title"_s);
        EXPECT_TRUE(dialog->panelMarquee()->isVisible());
        EXPECT_TRUE(dialog->Marquee()->EnableAnimation());
        EXPECT_EQ(dialog->Marquee()->StepTime(), 50);
        EXPECT_FALSE(dialog->pnlProgress()->isVisible());
        // No cancel handler is passed in this test, so there are no buttons; the Cancel test
        // passes one and finds the panel shown.
        EXPECT_FALSE(dialog->ButtonPanel()->isVisible());
        EXPECT_TRUE(dialog->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        EXPECT_FALSE(dialog->windowFlags().testFlag(Qt::WindowCloseButtonHint));
        // Releases the worker, which ends the dialog and turns the answer below to false.
        worker.Terminate();
    });
    worker.waitForCancel = true; // held until the check has run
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
        // sendEvent delivers the key at once, so the visibility can be checked on the next line
        // without running the event loop.
        QCoreApplication::sendEvent(dialog, &escape);
        EXPECT_TRUE(dialog->isVisible());
        dialog->close();
        EXPECT_TRUE(dialog->isVisible());
        TQKControlButton *cancel = dialog->ButtonPanel()->GetButton(btAbbrechen);
        ASSERT_NE(cancel, nullptr);
        cancel->click();
    });
    const bool result = ExecuteProgressDialog(u"c"_s, u"t"_s, &worker, [&](QObject *s) {
        senderIsDialog = qobject_cast<TQKProgressDialog *>(s) != nullptr;
        worker.Terminate();
    });
    EXPECT_FALSE(result);
    EXPECT_TRUE(senderIsDialog);
}

// Work without a thread: it notes whether a dialog was attached during Execute and can fail by
// throwing.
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
    // Back to true, so that the false answer below can come from the exception alone. The
    // exception must not get out of ExecuteProgressDialog either, or the test would fail.
    work.result = true;
    work.fail = true;
    EXPECT_FALSE(ExecuteProgressDialog(u"c"_s, u"t"_s, nullptr, {}, &work));
}

TEST(ProgressDialog, NothingToRunOrAStartedWorker_AnswerFalseWithoutHanging)
{
    EXPECT_FALSE(ExecuteProgressDialog(u"c"_s, u"t"_s, nullptr));
    TLinesWorker worker;
    // Execute calls Synchronize while this thread sits in WaitFor, so WaitFor has to return even
    // then. Afterwards the worker is used up: it is refused although its result is true.
    worker.Start();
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
    // Has to run before the installation below, since the runner is shared by the whole process.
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
    // Takes the runner out again so that later tests start without it; the checks above are
    // EXPECTs, which do not leave the test before this line.
    SetProgressDialogRunner(nullptr);
}

} // namespace
