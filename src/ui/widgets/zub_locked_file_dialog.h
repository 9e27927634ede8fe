#pragma once

// TQKTimeoutDLG: the non-modal notice shown while the program waits for a
// file that another user or program holds. It offers to go on waiting
// ("!!Programm fortsetzen") or to end the program ("!!Programm beenden"),
// and gives up by itself when nobody answers within its time-out. The waiting
// code polls it; between polls it handles only its own events. Through
// InstallWidgetWaitPrompt it serves as the wait prompt of ui/zub_wait_prompt.h.

#include "foundation/core/zub_clock.h"
#include "ui/widgets/zub_qkform.h"

#include <QString>

#include <memory>

class QLabel;
class QPushButton;
class TQKTitle;
class TScreenCursorGuard;

class TQKTimeoutDLG : public TQKForm
{
    Q_OBJECT

public:
    explicit TQKTimeoutDLG(QWidget *owner = nullptr);
    ~TQKTimeoutDLG() override;

    // Stores the time-out (0: none) and notes the start, clears the stop
    // flag, sets the title, stays on top when a stay-on-top window is shown,
    // shows the default mouse cursor and shows the dialog without making it
    // modal.
    void Start(const QString &title, int timeoutMs);
    // The message below the title ("\r\n" breaks the line).
    void SetMessage(const QString &text);
    // Brings the dialog to the front and handles the events waiting for it
    // (no input or timers of other windows), then sets the stop flag when the
    // time-out has passed. Answers the stop flag.
    bool Poll();

    void ButtonContinueClick();
    void ButtonExitClick();

    bool StopFlag() const { return m_stop; }
    bool ContinueFlag() const { return m_continue; }
    // Whether the stop flag came from the time-out rather than the user.
    bool TimedOut() const { return m_timedOut; }
    int TimeoutMs() const { return m_timeoutMs; }

    bool AllowFocusBesideModal() const override { return true; }

    // The controls, by their names.
    TQKTitle *QKTitle() const { return m_title; }
    QLabel *LabelMeldung() const { return m_label; }
    QLabel *Image1() const { return m_image; }
    QPushButton *ButtonContinue() const { return m_buttonContinue; }
    QPushButton *ButtonExit() const { return m_buttonExit; }

    // Escape does not close the dialog: the user chooses with the buttons.
    void reject() override { }

private:
    void FormCreate();
    bool BelongsToDialog(const QObject *object) const;

    friend class TTimeoutDialogEventFilter;

    TQKTitle *m_title = nullptr;
    QLabel *m_label = nullptr;
    QLabel *m_image = nullptr;
    QPushButton *m_buttonContinue = nullptr;
    QPushButton *m_buttonExit = nullptr;

    bool m_stop = false;
    bool m_continue = false;
    bool m_timedOut = false;
    int m_timeoutMs = 0;
    // Measured on the program's clock, so that tests can move time on.
    TClockTimeout m_startTime;
    bool m_started = false;
    // The default mouse cursor while the dialog is there.
    std::shared_ptr<TScreenCursorGuard> m_cursor;
};

// Makes the dialog the wait prompt of code without windows (in interactive
// mode; non-interactively no notice is shown); the start-up calls it.
void InstallWidgetWaitPrompt();
