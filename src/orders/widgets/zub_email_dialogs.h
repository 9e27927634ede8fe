#pragma once

// The windows of the e-mail: the setup of the user's mail settings, the
// preview that confirms a mail before it goes out, and the send window that
// follows the SMTP conversation (run on a worker thread, cancellable). The
// folder registers them for TQKEmail at start-up; non-interactive runs get
// no window (the setup counts as cancelled, the preview as confirmed, the
// mail goes out directly).

#include "orders/zub_email.h"

#include <QDialog>

#include <atomic>

class TZubConfig;
class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QStackedWidget;

class TFormEmailSetup : public QDialog
{
    Q_OBJECT

public:
    explicit TFormEmailSetup(TQKEmail &email, QWidget *parent = nullptr);

    // Writes the settings; false (the dialog stays) when SMTP has no server.
    bool Apply();
    void accept() override;

    QGroupBox *RadioGroupSystem = nullptr;
    QRadioButton *RadioMapi = nullptr;
    QRadioButton *RadioSmtp = nullptr;
    QCheckBox *cb_smtpafterpop = nullptr;
    QCheckBox *cbxSSL = nullptr;
    QLineEdit *EditServer = nullptr;
    QLineEdit *EditBenutzer = nullptr;
    QLineEdit *Ed_Pass = nullptr;
    QLineEdit *Ed_popserver = nullptr;
    QGroupBox *RG_Attach = nullptr;
    QRadioButton *AttachCsv = nullptr;
    QRadioButton *AttachXml = nullptr;
    QStackedWidget *Pages = nullptr;

private:
    void SystemChanged();

    TQKEmail &m_email;
};

class TFormEmailShow : public QDialog
{
    Q_OBJECT

public:
    explicit TFormEmailShow(const TQKEmail &email, QWidget *parent = nullptr);

    QPlainTextEdit *MemoText = nullptr;
    QListWidget *Lbx_Anhang = nullptr;
    QLabel *AttachmentLabel = nullptr;
};

class TFormEmailVersenden : public QDialog, private IQKSmtpProgress
{
    Q_OBJECT

public:
    explicit TFormEmailVersenden(TQKEmail &email, QWidget *parent = nullptr);
    ~TFormEmailVersenden() override;

    // Sends on a worker thread while the window shows; true when sent.
    bool Run();

    QLabel *LabelAction = nullptr;
    QProgressBar *ProgressBar = nullptr;
    QWidget *pnlProgressFile = nullptr;
    QProgressBar *ProgressBar3DFile = nullptr;
    QPushButton *CancelButton = nullptr;
    QPushButton *CloseButton = nullptr;

private:
    void Stage(int stage) override;
    void Trail(const QString &line) override;
    void Action(const QString &text) override;
    void AttachmentProgress(qint64 sent, qint64 total) override;

    TQKEmail &m_email;
    std::atomic_bool m_cancelled { false };
};

// The windows above for TQKEmail.
class TEmailDialogs : public IQKEmailDialogs
{
public:
    bool Setup(TQKEmail &email) override;
    bool Preview(TQKEmail &email) override;
    bool SendWindow(TQKEmail &email) override;
};

// The e-mail settings of the options menu: the setup window over the user's
// settings of the configuration, both mail systems offered; true on OK.
bool ShowEmailSettings(QWidget *owner, TZubConfig &config);
