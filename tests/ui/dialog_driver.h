#pragma once

// Drives modal dialogs in tests: the action runs on the next modal dialog once
// it is shown; a dialog the action leaves open is closed after a while and the
// test fails, so a test never hangs.

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace zubtest
{

inline void WhenModalShown(std::function<void(QWidget *dialog)> action, int timeoutMs = 5000)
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

} // namespace zubtest
