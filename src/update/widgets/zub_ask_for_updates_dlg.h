#pragma once

// TfrmAskForUpdatesDlg: the question the update reminder puts when the
// catalogue is due for an update: search for updates now, or (when the
// reminder offers it) only start its schedule anew.

#include "ui/widgets/zub_form.h"

class QCheckBox;
class QLabel;
class TQKButtonPanel;

class TfrmAskForUpdatesDlg : public TZubForm
{
    Q_OBJECT

public:
    explicit TfrmAskForUpdatesDlg(QWidget *owner = nullptr);

    // 0 nothing (cancelled), 1 search now, 2 only set the schedule anew.
    int Answer() const { return m_answer; }

    QLabel *lb_InfoUpdate = nullptr;
    QLabel *Image = nullptr;
    QCheckBox *Cb_ResetTimeSlice = nullptr;
    TQKButtonPanel *ButtonPanel = nullptr;

private:
    int m_answer = 0;
};

// Shows the question modally; the box offers the schedule only when asked.
// 0 when the user cancelled, else 1, or 2 when the box was shown and ticked.
int AskForUpdates(QWidget *mainWindow, bool showScheduleBox);
