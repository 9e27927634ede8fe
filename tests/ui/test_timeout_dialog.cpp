/*
 * Checks the time-out dialog, a window without modality whose caller keeps it alive by calling
 * Poll in a loop, and the wait prompt that hands out notices polled in the same way. Poll answers
 * true once the caller should stop waiting, after the time-out or the exit button, and the flags
 * tell which it was. The tests mix Poll with short sleeps and limit their loops by a clock, so a
 * dialog that never stops fails a check instead of hanging.
 */
#include "ui/widgets/zub_locked_file_dialog.h"

#include "dialog_driver.h"
#include "support/zub_test_support.h"
#include "ui/widgets/zub_title.h"
#include "ui/zub_interaction.h"
#include "ui/zub_wait_prompt.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QThread>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace
{

// Polls until the dialog asks to stop or the time is up. It does not report which, so the caller
// checks the flags afterwards.
void PollFor(TQKTimeoutDLG &dialog, int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms && !dialog.Poll())
        QThread::msleep(5);
}

TEST(TimeoutDialog, FormCreate_DefaultTextsAndNoTimeOut)
{
    TQKTimeoutDLG dialog;
    EXPECT_EQ(dialog.TimeoutMs(), 0);
    EXPECT_EQ(dialog.QKTitle()->Caption(), u"Titel"_s);
    EXPECT_EQ(dialog.LabelMeldung()->text(), u"Meldung"_s);
    EXPECT_EQ(dialog.ButtonContinue()->text(), u"Programm fortsetzen"_s);
    EXPECT_EQ(dialog.ButtonExit()->text(), u"Programm beenden"_s);
    EXPECT_FALSE(dialog.Image1()->pixmap().isNull());
    EXPECT_TRUE(dialog.AllowFocusBesideModal());
}

TEST(TimeoutDialog, Start_ShowsWithoutModalityAndPollStopsAfterTheTimeOut)
{
    TQKTimeoutDLG dialog;
    dialog.Start(u"Gesperrt"_s, 150);
    dialog.SetMessage(u"Zeile 1\r\nZeile 2"_s);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_FALSE(dialog.isModal());
    EXPECT_EQ(dialog.QKTitle()->Caption(), u"Gesperrt"_s);
    // The Windows line break in the message becomes a plain line feed for the label.
    EXPECT_EQ(dialog.LabelMeldung()->text(), u"Zeile 1\nZeile 2"_s);
    EXPECT_FALSE(dialog.Poll());
    PollFor(dialog, 2000);
    EXPECT_TRUE(dialog.StopFlag());
    EXPECT_TRUE(dialog.TimedOut());
}

TEST(TimeoutDialog, Buttons_SetTheirFlagsWhenPolled)
{
    TQKTimeoutDLG dialog;
    // A time of 0 means no time-out, so a stop can only come from the buttons.
    dialog.Start(u"t"_s, 0);
    // The click is queued, not made here, so the flag can be set only if Poll itself runs the
    // dialog's events. Continue leaves Poll at false, while Exit turns it to true.
    QMetaObject::invokeMethod(dialog.ButtonContinue(), &QPushButton::click, Qt::QueuedConnection);
    EXPECT_FALSE(dialog.Poll());
    EXPECT_TRUE(dialog.ContinueFlag());
    QMetaObject::invokeMethod(dialog.ButtonExit(), &QPushButton::click, Qt::QueuedConnection);
    EXPECT_TRUE(dialog.Poll());
    EXPECT_FALSE(dialog.TimedOut());
    // Escape does not take the choice away from the user.
    dialog.reject();
    EXPECT_TRUE(dialog.isVisible());
}

// Polling handles the dialog's own events only: a timer elsewhere waits.
TEST(TimeoutDialog, Poll_HoldsBackTimersOfOtherObjects)
{
    TQKTimeoutDLG dialog;
    dialog.Start(u"t"_s, 0);
    QObject elsewhere;
    int fired = 0;
    QTimer timer(&elsewhere);
    timer.setInterval(1);
    QObject::connect(&timer, &QTimer::timeout, &elsewhere, [&] { ++fired; });
    timer.start();
    QElapsedTimer clock;
    clock.start();
    // In 60 ms a timer of 1 ms would fire many times if Poll ran the general event loop; it fires
    // only in ProcessEvents below.
    while (clock.elapsed() < 60) {
        dialog.Poll();
        QThread::msleep(5);
    }
    EXPECT_EQ(fired, 0);
    zubtest::ProcessEvents();
    EXPECT_GT(fired, 0);
}

TEST(TimeoutDialog, WaitPrompt_ShowsNothingNonInteractively)
{
    InstallWidgetWaitPrompt();
    SetNonInteractive(true);
    EXPECT_EQ(GetWaitPrompt()->ShowWaitNotice(u"t"_s, u"m"_s, 100), nullptr);
    SetNonInteractive(false);
    std::unique_ptr<IQKWaitNotice> notice = GetWaitPrompt()->ShowWaitNotice(u"t"_s, u"m"_s, 100);
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->Poll(), TWaitAnswer::Waiting);
    QElapsedTimer clock;
    clock.start();
    TWaitAnswer answer = TWaitAnswer::Waiting;
    while (answer == TWaitAnswer::Waiting && clock.elapsed() < 2000) {
        QThread::msleep(10);
        answer = notice->Poll();
    }
    EXPECT_EQ(answer, TWaitAnswer::TimedOut);
    // The mode and the prompt are process-wide and this test has no fixture to restore them.
    ResetInteractionMode();
    SetWaitPrompt(nullptr);
}

} // namespace
