#pragma once

// The user's part in a print from the main window: the question what to
// print, the preview and the save dialog of its PDF button.

#include "zub_journey_helpers.h"

#include "print/widgets/zub_preview_form.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include <functional>

namespace zubtest
{

// A click on the choice whose text starts with the words, once the question
// shows; the texts of the buttons seen go to seen.
inline void ChooseWhenAsked(const QString &words, QStringList &seen)
{
    auto *timer = new QTimer(qApp);
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, qApp, [timer, words, &seen] {
        QWidget *dialog = QApplication::activeModalWidget();
        if (dialog == nullptr || !dialog->isVisible())
            return;
        for (QAbstractButton *button : dialog->findChildren<QAbstractButton *>()) {
            seen << button->text();
            if (button->isVisible() && button->isEnabled() && button->text().startsWith(words)) {
                timer->stop();
                timer->deleteLater();
                QTest::mouseClick(button, Qt::LeftButton);
                return;
            }
        }
    });
    timer->start();
}

// The user in the preview, once it shows: the steps, a picture
// (build/journeys/<picture>.png), then Close.
inline void InPreview(
    const std::function<void(TFormQKZubPreview &)> &steps, const QString &picture)
{
    auto *user = new QTimer(qApp);
    user->setInterval(20);
    QObject::connect(user, &QTimer::timeout, qApp, [user, steps, picture] {
        auto *preview = qobject_cast<TFormQKZubPreview *>(QApplication::activeModalWidget());
        if (preview == nullptr || !preview->isVisible())
            return;
        user->stop();
        user->deleteLater();
        steps(*preview);
        QApplication::processEvents();
        const QString pictures = QString::fromUtf8(ZUB_JOURNEY_PICTURES);
        QDir().mkpath(pictures);
        preview->grab().toImage().save(pictures + u'/' + picture + QStringLiteral(".png"), "PNG");
        QTest::mouseClick(
            preview->findChild<QToolButton *>(QStringLiteral("btnClose")), Qt::LeftButton);
    });
    user->start();
}

// The user at the save dialog: types the name and clicks Save.
inline void SaveAsWhenAsked(const QString &fileName)
{
    WhenModal<QFileDialog>([fileName](QFileDialog &dialog) {
        auto *edit = dialog.findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        auto *buttons = dialog.findChild<QDialogButtonBox *>();
        ASSERT_NE(edit, nullptr);
        ASSERT_NE(buttons, nullptr);
        edit->setFocus();
        edit->setText(fileName);
        QPushButton *save = buttons->button(QDialogButtonBox::Save);
        ASSERT_NE(save, nullptr);
        QTest::mouseClick(save, Qt::LeftButton);
    });
}

} // namespace zubtest
