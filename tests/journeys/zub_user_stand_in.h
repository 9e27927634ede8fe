#pragma once

// The user in front of the program, for journeys that let the program ask
// (SetNonInteractive(false)): whenever the program shows a window, the
// stand-in takes one look, posted to the program's thread, and answers what
// waits for the user as a user would, with the mouse:
//   - the notice of a wait for a locked file (TQKTimeoutDLG): "Programm
//     beenden" or "Programm fortsetzen", as the test chose;
//   - the start dialog of the main selection: the arrow keys through the
//     tree until OK may be pressed, then OK;
//   - a modal box: its default button (the first button when none is);
//   - the start picture: a click on it.
// What it saw is kept, one line each ("wait: <title> | <message>",
// "box: <text>", "start picture"). The looks are posted events, so they are
// answered inside every event loop of the program, also the wait notice's;
// one look per shown window answers at most one thing, so windows shown one
// over the other are answered one after the other.

#include "app/widgets/zub_dlg_einstieg.h"
#include "app/widgets/zub_start_bild.h"
#include "app/widgets/zub_struct_tree_view.h"
#include "ui/widgets/zub_button_panel.h"
#include "ui/widgets/zub_locked_file_dialog.h"
#include "ui/widgets/zub_title.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTextDocumentFragment>
#include <QTreeWidget>

#include <functional>
#include <memory>

namespace zubtest
{

struct TUserChoices {
    // At the wait notice: end the wait (true) or go on waiting.
    bool stopWaiting = true;
    // Runs on the program's thread before a box is answered, with its text.
    std::function<void(const QString &text)> beforeBox;
    // Runs on the program's thread before the start picture is clicked.
    std::function<void(TZubStartBild *picture)> beforeStartPicture;
};

class TUserStandIn : public QObject
{
public:
    using TChoices = TUserChoices;

    // Make it on the program's thread, before the program starts.
    explicit TUserStandIn(TChoices choices = {})
        : m_state(std::make_shared<TState>())
    {
        m_state->choices = std::move(choices);
        qApp->installEventFilter(this);
    }
    ~TUserStandIn() override
    {
        qApp->removeEventFilter(this);
        m_state->active = false;
    }
    TUserStandIn(const TUserStandIn &) = delete;
    TUserStandIn &operator=(const TUserStandIn &) = delete;

    QStringList Seen() const { return m_state->seen; }
    QStringList SeenWith(const QString &text) const { return Seen().filter(text); }

private:
    struct TState {
        TChoices choices;
        bool active = true;
        QStringList seen;

        void Note(const QString &line) { seen += line; }
    };

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType()
            && static_cast<QWidget *>(watched)->isWindow()) {
            QMetaObject::invokeMethod(
                qApp,
                [state = m_state] {
                    if (state->active)
                        Look(*state);
                },
                Qt::QueuedConnection);
        }
        return false;
    }

    static QString LabelTexts(QWidget *widget)
    {
        QStringList texts;
        const QList<QLabel *> labels = widget->findChildren<QLabel *>();
        for (QLabel *label : labels) {
            if (!label->isVisible() || label->text().isEmpty())
                continue;
            QString text = label->text();
            if (label->textFormat() == Qt::RichText
                || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(text)))
                text = QTextDocumentFragment::fromHtml(text).toPlainText();
            texts += text.replace(QChar::Nbsp, QLatin1Char(' '));
        }
        return texts.join(QLatin1Char('\n'));
    }

    static void Click(QAbstractButton *button)
    {
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    }

    // One look, on the program's thread; answers at most one thing.
    static void Look(TState &state)
    {
        const QList<QWidget *> windows = QApplication::topLevelWidgets();
        for (QWidget *window : windows) {
            auto *notice = qobject_cast<TQKTimeoutDLG *>(window);
            if (notice == nullptr || !notice->isVisible() || notice->StopFlag()
                || notice->ContinueFlag())
                continue;
            state.Note(QStringLiteral("wait: ") + notice->QKTitle()->Caption()
                + QStringLiteral(" | ") + notice->LabelMeldung()->text());
            Click(state.choices.stopWaiting ? notice->ButtonExit() : notice->ButtonContinue());
            return;
        }
        if (auto *start = qobject_cast<TFormDlgEinstieg *>(QApplication::activeModalWidget())) {
            state.Note(QStringLiteral("start dialog"));
            QTreeWidget *tree = start->Tree()->Tree();
            QPushButton *ok = start->Buttons()->GetButton(btOK);
            for (int i = 0; i < 200 && ok != nullptr && !ok->isEnabled(); ++i)
                QTest::keyClick(tree, i % 2 == 0 ? Qt::Key_Down : Qt::Key_Right);
            if (ok != nullptr && ok->isEnabled())
                Click(ok);
            else
                start->reject();
            return;
        }
        if (QWidget *box = QApplication::activeModalWidget()) {
            const QString text = LabelTexts(box);
            state.Note(QStringLiteral("box: ") + text);
            if (state.choices.beforeBox)
                state.choices.beforeBox(text);
            QList<QPushButton *> buttons;
            const QList<QPushButton *> all = box->findChildren<QPushButton *>();
            for (QPushButton *button : all) {
                if (button->isVisible() && button->isEnabled())
                    buttons += button;
            }
            if (buttons.isEmpty()) {
                box->close();
                return;
            }
            QPushButton *chosen = buttons.first();
            for (QPushButton *button : std::as_const(buttons)) {
                if (button->isDefault())
                    chosen = button;
            }
            Click(chosen);
            return;
        }
        for (QWidget *window : windows) {
            auto *picture = qobject_cast<TZubStartBild *>(window);
            if (picture == nullptr || !picture->isVisible() || picture->ContinueRequested())
                continue;
            state.Note(QStringLiteral("start picture"));
            if (state.choices.beforeStartPicture)
                state.choices.beforeStartPicture(picture);
            QTest::mouseClick(picture->IntroPictureField, Qt::LeftButton);
            return;
        }
    }

    std::shared_ptr<TState> m_state;
};

} // namespace zubtest
