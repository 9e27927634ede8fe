#pragma once

// Drives modal dialogs in tests: the action runs on the next modal dialog once
// it is shown; a dialog the action leaves open is closed after a while and the
// test fails, so a test never hangs. Also the fixture of tests that show
// dialogs, the buttons of a task dialog and the capture of the lines a box
// shown non-interactively logs.

#include "ui/zub_interaction.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>
#include <QPushButton>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

namespace zubtest
{

// The time-outs only end a test that would never end; they are far beyond what
// any machine needs.
inline void WhenModalShown(std::function<void(QWidget *dialog)> action, int timeoutMs = 120000)
{
    auto *timer = new QTimer(QCoreApplication::instance());
    timer->setInterval(5);
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    QObject::connect(timer, &QTimer::timeout, timer, [timer, clock, action, timeoutMs] {
        QWidget *dialog = QApplication::activeModalWidget();
        if (dialog == nullptr || !dialog->isVisible()) {
            if (clock->elapsed() > timeoutMs) {
                timer->deleteLater();
                timer->stop();
                ADD_FAILURE() << "no modal dialog was shown";
            }
            return;
        }
        timer->stop();
        timer->deleteLater();
        QPointer<QWidget> guard(dialog);
        action(dialog);
        QTimer::singleShot(timeoutMs, QCoreApplication::instance(), [guard] {
            if (guard && guard->isVisible()) {
                ADD_FAILURE() << "the dialog stayed open";
                if (auto *d = qobject_cast<QDialog *>(guard.data()))
                    d->done(0);
            }
        });
    });
    timer->start();
}

// Lets queued events and deferred calls run.
inline void ProcessEvents()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

// Dialogs are shown (the offscreen platform alone would make every box answer
// by itself); the automatic mode and the default message sink come back after.
class TInteractiveDialogTest : public ::testing::Test
{
protected:
    void SetUp() override { SetNonInteractive(false); }
    void TearDown() override
    {
        ResetInteractionMode();
        SetMessageSink(nullptr);
    }
};

// The push buttons of a task dialog's bottom panel, left to right.
inline QList<QPushButton *> PushButtons(QWidget *dialog)
{
    QList<QPushButton *> buttons
        = dialog->findChild<QWidget *>(QStringLiteral("Buttons"))->findChildren<QPushButton *>();
    std::sort(buttons.begin(), buttons.end(),
        [](QPushButton *a, QPushButton *b) { return a->x() < b->x(); });
    return buttons;
}

// Collects, while it lives, the lines logged in the "zub.ui" category, where a
// box that is not shown writes its title, text and answer.
class TUiLogCapture
{
public:
    TUiLogCapture()
    {
        Current() = this;
        m_previous = qInstallMessageHandler(&Capture);
    }
    ~TUiLogCapture()
    {
        qInstallMessageHandler(m_previous);
        Current() = nullptr;
    }
    TUiLogCapture(const TUiLogCapture &) = delete;
    TUiLogCapture &operator=(const TUiLogCapture &) = delete;

    QStringList Lines;

private:
    static TUiLogCapture *&Current()
    {
        static TUiLogCapture *current = nullptr;
        return current;
    }
    static void Capture(QtMsgType, const QMessageLogContext &context, const QString &message)
    {
        if (Current() != nullptr && QByteArray(context.category) == "zub.ui")
            Current()->Lines.append(message);
    }

    QtMessageHandler m_previous = nullptr;
};

} // namespace zubtest
