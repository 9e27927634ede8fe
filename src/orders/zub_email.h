#pragma once

// The program's e-mail: sender, receiver, subject, text and attachment files
// sent over SMTP (libcurl; optionally after a POP3 login) or handed to the
// desktop's mail client. The settings belong to the user ("USER\Email", the
// password enciphered). Over SMTP with "USER\Email\SSLActive" the mail goes
// on port 587 with STARTTLS required and POP3 on 995 with TLS from the first
// byte; without it 25 and 110 in plain text, where a login is refused unless
// "USER\Email\AllowPlainLogin" allows it. A port given with the server
// ("host:port") overrides these. Certificates are checked against the
// system's authorities (or CaFile). The windows (setup, preview, send
// window) are registered by the widgets side; without them the setup counts
// as cancelled, the preview as confirmed and the mail is sent directly.

#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <optional>

class TZubConfig;

enum TQKEmailSystem { qkdSmtp = 0, qkdMapi = 1 };

enum TQKEmailOption : unsigned {
    qkeOnlySmtp = 1u << 0,
    qkeOnlyMapi = 1u << 1,
    qkeSetupOnFirstTime = 1u << 2,
    qkSetupAllways = 1u << 3,
};
using TQKEmailOptions = unsigned;

// The stages of an SMTP conversation as the send window shows them.
enum : int {
    SmtpStageIdle = 0,
    SmtpStageConnected = 1,
    SmtpStageGreeting = 2,
    SmtpStageSender = 3,
    SmtpStageReceiver = 4,
    SmtpStageData = 5,
    SmtpStageDisconnected = 6,
};

class TQKEmail;

// What the send window follows while the mail goes out.
class IQKSmtpProgress
{
public:
    virtual ~IQKSmtpProgress() = default;
    virtual void Stage(int stage) = 0;
    // A line of the conversation (login lines never come here).
    virtual void Trail(const QString &line) = 0;
    virtual void Action(const QString &text) = 0;
    virtual void AttachmentProgress(qint64 sent, qint64 total) = 0;
};

// The windows of the e-mail, registered by the widgets side.
class IQKEmailDialogs
{
public:
    virtual ~IQKEmailDialogs() = default;
    virtual bool Setup(TQKEmail &email) = 0;
    virtual bool Preview(TQKEmail &email) = 0;
    // Runs the sending (TQKEmail::SendSmtp) in the send window; true on OK.
    virtual bool SendWindow(TQKEmail &email) = 0;
};
// Not owned; nullptr puts the default back.
void SetEmailDialogs(IQKEmailDialogs *dialogs);
IQKEmailDialogs *GetEmailDialogs();

class TQKEmail
{
public:
    // The configuration of the owning window; without one every settings
    // access raises "Kann kein gültiges ZubConfig-Object ermitteln".
    explicit TQKEmail(TZubConfig *config);

    // True when the mail was handed over.
    bool Send(bool showDialogs);
    bool ShowSetup();
    // 0 CSV, 1 XML.
    int GetAttachmentType();
    TQKEmailSystem GetEmailSystem();

    // Reads the settings the sending needs, so that SendSmtp may run on
    // another thread; SendSmtp reads them itself when they are not frozen.
    void FreezeSettings();
    // The SMTP sending itself (POP3 login first when set); false with
    // ErrorCode and LastError on failure or cancel.
    bool SendSmtp(IQKSmtpProgress *progress, const std::atomic_bool *cancelled);
    // The mail as the desktop's mail client gets it (xdg-email with the
    // attachments, which must stay until the client has read them); false
    // with LastError when xdg-email cannot be started. When it ends with a
    // failure later, the user is told.
    bool SendWithDesktopClient();
    // The configuration the settings live in; nullptr without one.
    TZubConfig *ConfigObject() const { return m_config; }

    // --- settings -----------------------------------------------------------------
    QString Server();
    void SetServer(const QString &value);
    QString PopServer();
    void SetPopServer(const QString &value);
    bool PopAfterSmtp();
    void SetPopAfterSmtp(bool on);
    bool SslActive();
    void SetSslActive(bool on);
    QString User();
    void SetUser(const QString &value);
    QString Password();
    void SetPassword(const QString &value);
    bool SetupDone();
    void SetSetupDone(bool done);
    int Attach();
    void SetAttach(int type);
    QString SystemName();
    void SetSystemName(const QString &value);
    bool AllowPlainLogin();
    // CaFile, else "USER\Email\CAFile"; empty: the system's authorities.
    QString TrustedCertificates();

    QString HdrFrom;
    QString HdrTo;
    QString HdrBetreff;
    QStringList EmailFiles;
    QStringList EmailText;
    TQKEmailOptions Options = 0;
    TQKEmailSystem DefaultEmailSystem = qkdMapi;
    bool NoDialogsAndExceptions = false;
    bool ShowAttachmentChoice = true;
    // Certificates to trust instead of the system's (over the setting).
    QString CaFile;
    int ErrorCode = 0;
    QString LastError;

private:
    TZubConfig &Config();

    struct TSmtpSettings {
        QString Server, PopServer, User, Password, Certificates;
        bool PopAfterSmtp = false;
        bool Tls = false;
        bool AllowPlainLogin = false;
    };

    bool PopLogin(const TSmtpSettings &settings, IQKSmtpProgress *progress,
        const std::atomic_bool *cancelled);

    TZubConfig *m_config;
    std::optional<TSmtpSettings> m_smtp;
};

// The folder (user only) that keeps the attachments of mails handed to the
// desktop's mail client: the client reads them after the program has handed
// the mail over, so they stay until the program ends. One folder per running
// program below the user's cache folder; RemoveStaleMailFolders, called at
// start-up, removes what a program that has ended left there. Raises
// QKException when the folder cannot be made.
QString DesktopMailFolder();
// A new folder (user only) inside DesktopMailFolder for one mail's files.
QString NewDesktopMailAttachmentFolder();
void RemoveStaleMailFolders();

// "host:port" split; the port stays when none is given.
void SplitServer(const QString &server, QString &host, int &port);
