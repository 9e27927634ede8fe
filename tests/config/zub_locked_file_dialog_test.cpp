// The wait for a held file with the real question window.

#include "config/zub_locked_file.h"

#include "config_test_util.h"
#include "dialog_driver.h"
#include "lock_holder.h"
#include "ui/widgets/zub_locked_file_dialog.h"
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

#include <memory>

using namespace Qt::StringLiterals;
using configtest::THolder;

namespace
{

// Notes every time-out dialog shown, and has the user press its end button
// when asked.
class TDialogWatcher : public QObject
{
public:
    // Filtering on the application object shows the watcher the events of every widget, so it
    // finds dialogs that the code under test creates itself and never hands out.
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
            // A QPointer turns null when its dialog is deleted, so a test can later ask whether it
            // is gone; the title is copied now because it could not be read then.
            shown.append(dialog);
            titles.append(dialog->QKTitle()->Caption());
            if (m_pressExit) {
                // Through the window, as the user's click comes, so that a
                // window blocked by a modal dialog does not get it.
                QPushButton *button = dialog->ButtonExit();
                // Queued, so the click comes from the event loop after the show event is done, and
                // is dropped if the button is destroyed first.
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
        // False passes the event on to its receiver; the watcher only looks.
        return false;
    }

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
        // The timing outlives the fixture, so the old values are kept for TearDown to put back.
        m_saved = LockedFileTiming();
        SetLockedFileTiming(TLockedFileTiming { 20, 300, 1500 });
        SetNonInteractive(false);
        InstallWidgetWaitPrompt();
        path = configtest::NewFolder() + u"/settings.qkk"_s;
        configtest::WriteBytes(path, "x");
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
};

TEST_F(LockedFileDialogTest, Dialog_ShownAfterTheWaitAndClosedWhenTheFileOpens)
{
    TDialogWatcher watcher(false);
    THolder holder(path, false, 1200);
    // Without a held lock the open would succeed at once and no dialog would appear.
    ASSERT_TRUE(holder.Holds());
    std::unique_ptr<QFile> file = OpenLockedFile(path, lfmRead, true);
    ASSERT_TRUE(file);
    ASSERT_EQ(watcher.shown.size(), 1);
    EXPECT_EQ(watcher.titles.first(), u"Die Datei ist von einem anderen Benutzer gesperrt"_s);
    EXPECT_TRUE(watcher.shown.first().isNull()); // freed on the way out
    EXPECT_EQ(hooks.terminations, 0);
    holder.Finish();
}

TEST_F(LockedFileDialogTest, EndButton_AbortsTheOpenAndAsksTheApplicationToEnd)
{
    TDialogWatcher watcher(true);
    THolder holder(path, false, 3000);
    ASSERT_TRUE(holder.Holds());
    QElapsedTimer clock;
    clock.start();
    EXPECT_THROW(OpenLockedFile(path, lfmReadWrite, true), ELockedFileError);
    // Below the holder's 3000 ms, so the return must come from the button and not from the lock
    // being released.
    EXPECT_LT(clock.elapsed(), 2000);
    EXPECT_EQ(watcher.shown.size(), 1);
    EXPECT_EQ(hooks.terminations, 1);
}

// The user can answer while a modal dialog of the program is open.
TEST_F(LockedFileDialogTest, EndButton_WorksWhileAModalDialogIsOpen)
{
    TDialogWatcher watcher(true);
    THolder holder(path, false, 3000);
    ASSERT_TRUE(holder.Holds());
    QDialog modal;
    bool raised = false;
    // Set up before exec(), which blocks until the dialog closes; the callback runs inside its
    // event loop.
    zubtest::WhenModalShown([&](QWidget *) {
        // Caught here because an exception must not travel through Qt's event loop; the flag
        // carries the result out to the checks.
        try {
            OpenLockedFile(path, lfmRead, true);
        } catch (const ELockedFileError &) {
            raised = true;
        }
        // Reached whether the open succeeded or raised ELockedFileError; without it exec() would
        // not return.
        modal.accept();
    });
    modal.exec();
    EXPECT_TRUE(raised);
    EXPECT_EQ(watcher.shown.size(), 1);
    EXPECT_EQ(hooks.terminations, 1);
}

} // namespace
