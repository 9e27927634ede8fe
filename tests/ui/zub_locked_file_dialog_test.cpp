#include "ui/widgets/zub_locked_file_dialog.h"

#include "config/zub_locked_file.h"
#include "config/config_test_util.h"
#include "dialog_driver.h"
#include "support/zub_lock_holder.h"
#include "support/zub_test_clock.h"
#include "ui/widgets/zub_title.h"
#include "ui/zub_interaction.h"
#include "ui/zub_wait_prompt.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;
using zubtest::THolder;
using zubtest::TManualClock;

namespace
{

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
    TManualClock clock;
    TQKTimeoutDLG dialog;
    dialog.Start(u"Gesperrt"_s, 150);
    dialog.SetMessage(u"Zeile 1\r\nZeile 2"_s);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_FALSE(dialog.isModal());
    EXPECT_EQ(dialog.QKTitle()->Caption(), u"Gesperrt"_s);
    EXPECT_EQ(dialog.LabelMeldung()->text(), u"Zeile 1\nZeile 2"_s);
    EXPECT_FALSE(dialog.Poll());
    clock.Advance(150);
    EXPECT_FALSE(dialog.Poll());
    clock.Advance(1);
    EXPECT_TRUE(dialog.Poll());
    EXPECT_TRUE(dialog.StopFlag());
    EXPECT_TRUE(dialog.TimedOut());
}

TEST(TimeoutDialog, Buttons_SetTheirFlagsWhenPolled)
{
    TQKTimeoutDLG dialog;
    dialog.Start(u"t"_s, 0);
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
    TManualClock clock;
    InstallWidgetWaitPrompt();
    SetNonInteractive(true);
    EXPECT_EQ(GetWaitPrompt()->ShowWaitNotice(u"t"_s, u"m"_s, 100), nullptr);
    SetNonInteractive(false);
    std::unique_ptr<IQKWaitNotice> notice = GetWaitPrompt()->ShowWaitNotice(u"t"_s, u"m"_s, 100);
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->Poll(), TWaitAnswer::Waiting);
    clock.Advance(101);
    EXPECT_EQ(notice->Poll(), TWaitAnswer::TimedOut);
    ResetInteractionMode();
    SetWaitPrompt(nullptr);
}

// The wait for a held file with the real question window.

// Notes every time-out dialog shown, and has the user press its end button
// when asked.
class TDialogWatcher : public QObject
{
public:
    explicit TDialogWatcher(bool pressExit)
        : m_pressExit(pressExit)
    {
        qApp->installEventFilter(this);
    }
    ~TDialogWatcher() override { qApp->removeEventFilter(this); }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *dialog = qobject_cast<TQKTimeoutDLG *>(watched);
        if (dialog != nullptr && event->type() == QEvent::Show) {
            shown.append(dialog);
            titles.append(dialog->QKTitle()->Caption());
            if (onShown)
                onShown();
            if (m_pressExit) {
                // Through the window, as the user's click comes, so that a
                // window blocked by a modal dialog does not get it.
                QPushButton *button = dialog->ButtonExit();
                QMetaObject::invokeMethod(
                    button,
                    [button] {
                        QWidget *window = button->window();
                        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {},
                            button->mapTo(window, button->rect().center()));
                    },
                    Qt::QueuedConnection);
            }
        }
        if (dialog != nullptr && event->type() == QEvent::Hide)
            ++hidden;
        return false;
    }

    std::function<void()> onShown;
    QList<QPointer<TQKTimeoutDLG>> shown;
    QStringList titles;
    int hidden = 0;

private:
    bool m_pressExit;
};

class LockedFileDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_saved = LockedFileTiming();
        SetLockedFileTiming(TLockedFileTiming { 20, 300, 1500 });
        // Every look at the clock moves it on: the waits run by their steps,
        // whatever the machine's speed.
        m_clock.SetAutoStep(10);
        SetNonInteractive(false);
        InstallWidgetWaitPrompt();
        path = zubtest::NewFolder() + u"/settings.qkk"_s;
        zubtest::WriteBytes(path, "x");
    }
    void TearDown() override
    {
        SetWaitPrompt(nullptr);
        ResetInteractionMode();
        SetLockedFileTiming(m_saved);
    }

    QString path;
    configtest::RecordingHooks hooks;

private:
    TLockedFileTiming m_saved;
    TManualClock m_clock;
};

TEST_F(LockedFileDialogTest, Dialog_ShownAfterTheWaitAndClosedWhenTheFileOpens)
{
    TDialogWatcher watcher(false);
    THolder holder(path, false);
    ASSERT_TRUE(holder.Holds());
    // The holder lets go as soon as the dialog is there.
    watcher.onShown = [&] { holder.Release(); };
    std::unique_ptr<QFile> file = OpenLockedFile(path, lfmRead, true);
    ASSERT_TRUE(file);
    ASSERT_EQ(watcher.shown.size(), 1);
    EXPECT_EQ(watcher.titles.first(), u"Die Datei ist von einem anderen Benutzer gesperrt"_s);
    EXPECT_TRUE(watcher.shown.first().isNull()); // freed on the way out
    EXPECT_EQ(hooks.terminations, 0);
}

TEST_F(LockedFileDialogTest, EndButton_AbortsTheOpenAndAsksTheApplicationToEnd)
{
    TDialogWatcher watcher(true);
    THolder holder(path, false);
    ASSERT_TRUE(holder.Holds());
    EXPECT_THROW(OpenLockedFile(path, lfmReadWrite, true), ELockedFileError);
    EXPECT_EQ(watcher.shown.size(), 1);
    EXPECT_EQ(hooks.terminations, 1);
}

// The user can answer while a modal dialog of the program is open.
TEST_F(LockedFileDialogTest, EndButton_WorksWhileAModalDialogIsOpen)
{
    TDialogWatcher watcher(true);
    THolder holder(path, false);
    ASSERT_TRUE(holder.Holds());
    QDialog modal;
    bool raised = false;
    zubtest::WhenModalShown([&](QWidget *) {
        try {
            OpenLockedFile(path, lfmRead, true);
        } catch (const ELockedFileError &) {
            raised = true;
        }
        modal.accept();
    });
    modal.exec();
    EXPECT_TRUE(raised);
    EXPECT_EQ(watcher.shown.size(), 1);
    EXPECT_EQ(hooks.terminations, 1);
}

} // namespace
