#pragma once

// The small window a transfer shows while it runs: file name and host, rate,
// amount, a progress bar (a busy indicator while the size is unknown) and a
// cancel button that asks first. Not modal: it processes the pending events
// after each update so the program stays alive during the transfer.

#include "update/zub_web_copy.h"

#include "ui/widgets/zub_form.h"

#include <functional>

class QLabel;
class QTimer;
class TQKBiAutoProgress;
class TQKButtonPanel;
class TQKProgressBar;

class TQKInternetCopyDlg : public TZubForm, public IQKInternetCopyDisplay
{
    Q_OBJECT

public:
    explicit TQKInternetCopyDlg(QWidget *owner = nullptr);
    ~TQKInternetCopyDlg() override;

    // IQKInternetCopyDisplay
    void SetCancelCallback(std::function<void()> callback) override;
    void ShowDisplay() override;
    void CloseDisplay() override;
    void SetMode(TTransferMode mode) override;
    // "/" counts as "\"; the file name is the last part, the host the text
    // between the first ":\\" and the next "\" (empty for a local path).
    void ShowFileAndHost(const QString &address) override;
    void UpdateProgress(qint64 position, qint64 maximum, qint64 rate) override;

    // The dialog keeps the focus while a modal window is open.
    bool AllowFocusBesideModal() const override { return true; }

    // The cancel button: asks "!!Wollen Sie den Download wirklich abbrechen?"
    // and on yes calls the callback; nothing without a callback.
    void ButtonPanelClickAbbrechen(QObject *sender);
    // The timer's work: the waiting rate and size texts into their labels.
    void UpdateTimer();

    TTransferMode Mode() const { return m_mode; }
    QLabel *RateText = nullptr;
    QLabel *RateLabel = nullptr;
    QLabel *LabelFileName = nullptr;
    QLabel *FileLabel = nullptr;
    QLabel *ElLabel2 = nullptr;
    QLabel *SizeLabel = nullptr;
    TQKProgressBar *ProgressCtrl = nullptr;
    TQKBiAutoProgress *Bar2 = nullptr;
    TQKButtonPanel *ButtonPanel = nullptr;
    QTimer *TmrUpdate = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    TTransferMode m_mode = tmDownload;
    QString m_rateText;
    QString m_sizeText;
    std::function<void()> m_cancelCallback;
};
