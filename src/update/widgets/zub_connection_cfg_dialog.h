#pragma once

// TFormConnectionCfg: the dialog in which the user edits one connection
// setting: the protocol as a page (HTTP/HTTPS, FTP, file system) and, per
// protocol, address, login, proxy and folder. The update managers open it for
// the download connection of updates under USER\Update. Nothing is written
// before OK; Reset shows the values the project file delivers.

#include "update/zub_connection_config.h"

#include "ui/widgets/zub_form.h"

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QTabWidget;
class TQKButtonPanel;
class TQKControlButton;
class TQKTitle;

class TFormConnectionCfg : public TZubForm
{
    Q_OBJECT

public:
    explicit TFormConnectionCfg(QWidget *owner = nullptr);
    ~TFormConnectionCfg() override;

    // What the dialog edits: the base key, the direction, an optional user
    // key (the delivered settings are then followed) and whether only the
    // HTTP page is offered.
    void SetTarget(const QString &key, TConnectionConfigType direction, bool hideFtpAndFile = false,
        const QString &userKey = QString());

    void LoadSettings();
    void ShowSettings();
    // Copies the controls, then writes the settings in one batch.
    void SaveSettings();
    // Copies every control into the settings object.
    void ed_Exit();
    // The values of the project file (the user file switched off meanwhile).
    void ResetClick();
    const TConnectionConfig &Settings() const { return m_settings; }

    TQKTitle *QKTitle = nullptr;
    QTabWidget *PC_Protocol = nullptr;
    QWidget *ElTabHttp = nullptr;
    QWidget *ElTabFtp = nullptr;
    QWidget *ElTabFile = nullptr;
    QLineEdit *ed_BasisUrl = nullptr;
    QGroupBox *Grp_Https = nullptr;
    QLineEdit *ed_HttpUser = nullptr;
    QLineEdit *ed_HttpPass = nullptr;
    QCheckBox *cb_withCert = nullptr;
    QLineEdit *ed_CaFile = nullptr;
    QCheckBox *cb_FtpPlainLogin = nullptr;
    QCheckBox *cbxAutoProxyHttp = nullptr;
    QGroupBox *Grp_HttpProxy = nullptr;
    QLineEdit *ed_HttpProxySrv = nullptr;
    QLineEdit *ed_HttpProxyPort = nullptr;
    QLineEdit *ed_HttpProxyUser = nullptr;
    QLineEdit *ed_HttpProxyPassword = nullptr;
    QLineEdit *ed_Ftpserver = nullptr;
    QLineEdit *ed_FtpUser = nullptr;
    QLineEdit *Ed_FtpPass = nullptr;
    QLineEdit *ed_FtpPort = nullptr;
    QLineEdit *Ed_FTPFolder = nullptr;
    QCheckBox *cb_FtpPassive = nullptr;
    QCheckBox *cbxAutoProxyFtp = nullptr;
    QGroupBox *grp_FtpProxy = nullptr;
    QLineEdit *ed_FtpProxySrv = nullptr;
    QLineEdit *ed_FtpProxyPort = nullptr;
    QLineEdit *ed_FtpProxyUser = nullptr;
    QLineEdit *ed_FtpProxyPassword = nullptr;
    QLineEdit *ed_Dir = nullptr;
    TQKButtonPanel *ButtonPanel = nullptr;
    TQKControlButton *btnReset = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void MarkTabs();
    void cbxAutoProxyHttpClick();
    // switching the certificate check off and allowing a plain FTP login need
    // the user's confirmation
    void cb_withCertClick();
    void cb_FtpPlainLoginClick();
    void Grp_HttpProxyClick();
    void cbxAutoProxyFtpClick();
    void grp_FtpProxyClick();
    bool CanReset() const;

    TConnectionConfig m_settings;
    QString m_key;
    QString m_userKey;
    TConnectionConfigType m_direction = umNoDef;
    bool m_hidePages = false;
    bool m_filling = false;
};

// Opens the dialog on the setting; true when the user pressed OK (the
// settings are then saved).
bool ShowConnectionDialog(QWidget *owner, const QString &caption, const QString &key,
    TConnectionConfigType direction, bool hideFtpAndFile = false,
    const QString &userKey = QString());
