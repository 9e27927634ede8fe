#pragma once

// TQKFortDLG: the small modeless window that long work in the user-interface
// thread shows while it runs: a title, an information picture, one status
// line, an optional progress bar and an optional Cancel button. The work
// keeps calling CheckCancel, which keeps the window responsive and, for a
// delayed start, shows it only once the work has run for more than a second
// (on the program's replaceable clock).

#include "ui/widgets/zub_qkform.h"

#include <QString>

class QGroupBox;
class QLabel;
class QWidget;
class TQKButtonPanel;
class TQKProgressBar;
class TQKTitle;

class TQKFortDLG : public TQKForm
{
    Q_OBJECT

public:
    // How long a delayed dialog waits before it appears (strictly more).
    static constexpr qint64 ShowDelayMs = 1000;

    explicit TQKFortDLG(QWidget *owner = nullptr);
    ~TQKFortDLG() override;

    void Start(const QString &caption, bool showCancel, bool showProgress, bool delayed);
    void SetTitle(const QString &text);
    void SetText(const QString &text);
    void SetMax(int value);
    void SetPosition(int value);
    void ShowProgressBar(bool visible);
    void SetPicture(const QString &name);
    // Keeps the window responsive (or shows it once the delay is over) and
    // answers whether Cancel was clicked since Start.
    bool CheckCancel();

    bool Cancelled() const { return m_cancelled; }

    // The controls, by their names.
    TQKTitle *QKTitle() const { return m_title; }
    QGroupBox *GroupBox() const { return m_groupBox; }
    QLabel *Image1() const { return m_image; }
    QLabel *LabelText() const { return m_labelText; }
    TQKProgressBar *ProgressBar() const { return m_progressBar; }
    TQKButtonPanel *ButtonPanel() const { return m_buttonPanel; }

    bool AllowFocusBesideModal() const override { return true; }

private:
    void FormCreate();
    void ButtonPanelClickAbbrechen();
    void ShowNow();

    TQKTitle *m_title = nullptr;
    QGroupBox *m_groupBox = nullptr;
    QLabel *m_lbMeld = nullptr;
    QLabel *m_image = nullptr;
    QLabel *m_labelText = nullptr;
    QWidget *m_elPanel1 = nullptr;
    TQKProgressBar *m_progressBar = nullptr;
    TQKButtonPanel *m_buttonPanel = nullptr;

    bool m_cancelled = false;
    bool m_delayedShow = false;
    qint64 m_startTime = 0;
};
