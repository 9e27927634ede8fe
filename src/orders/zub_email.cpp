/*
 * Sends a mail either by SMTP through libcurl or by handing it to the desktop's mail client with
 * xdg-email. Send runs the setup if it is due, picks the way through GetEmailSystem and, for SMTP,
 * goes through the preview and send window of the registered dialogs, or straight to SendSmtp
 * without them. SendSmtp works on a snapshot of the settings, logs in to the POP3 server first if
 * configured, and reports through the callbacks sharing one TTransferState. Attachments for the
 * desktop client lie in folders per process, which are removed at the end of the program or by
 * RemoveStaleMailFolders.
 */
#include "orders/zub_email.h"

#include "orders_logging.h"

#include "config/zub_config.h"
#include "foundation/core/zub_exception.h"
#include "foundation/io/zub_curl.h"
#include "ui/zub_translate.h"

#include "ui/zub_interaction.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

#include <memory>

#include <cerrno>
#include <signal.h>

using namespace Qt::StringLiterals;

namespace
{

// Prefix of the user's mail settings in the configuration; the setters and getters below add their
// key to it.
const QString EmailKey = u"USER\\Email\\"_s;

// Not owned. Null means that there is no user interface: ShowSetup then returns false, and Send
// skips preview and send window.
IQKEmailDialogs *g_dialogs = nullptr;

struct TCurlSlistDeleter {
    void operator()(curl_slist *list) const { curl_slist_free_all(list); }
};
using TCurlSlist = std::unique_ptr<curl_slist, TCurlSlistDeleter>;

struct TCurlMimeDeleter {
    void operator()(curl_mime *mime) const { curl_mime_free(mime); }
};
using TCurlMime = std::unique_ptr<curl_mime, TCurlMimeDeleter>;

// What the callbacks of one transfer share.
struct TTransferState {
    // Progress and Cancelled may be null. Progress then gets no reports, and the transfer cannot
    // be cancelled.
    IQKSmtpProgress *Progress = nullptr;
    const std::atomic_bool *Cancelled = nullptr;
    qint64 AttachmentBytes = 0;
    int Stage = SmtpStageIdle;
    // Client lines of a login, and the server's challenges, are kept out of
    // the trail until the server answers the login.
    bool InLogin = false;

    void SetStage(int stage)
    {
        Stage = stage;
        if (Progress)
            Progress->Stage(stage);
    }

    // Filters one line of the protocol and derives the stage from it. After a client line with
    // AUTH everything is dropped until the server answers with 235, a 5xx code, +OK or -ERR; that
    // answer itself reaches the trail. A 334 challenge and the client's reply to it are therefore
    // left out.
    void Line(const QString &line, bool fromClient)
    {
        const QString upper = line.toUpper();
        if (fromClient && upper.startsWith(u"AUTH"))
            InLogin = true;
        if (InLogin) {
            if (!fromClient
                && (upper.startsWith(u"235") || upper.startsWith(u'5') || upper.startsWith(u"+OK")
                    || upper.startsWith(u"-ERR")))
                InLogin = false;
            else
                return;
        }
        if (fromClient && (upper.startsWith(u"USER ") || upper.startsWith(u"PASS ")))
            return; // the POP3 login in plain words
        // Tests the start of the line, so the "DISCONNECTED" that SendSmtp adds at the end does
        // not count as connected.
        if (upper.startsWith(u"CONNECTED"))
            SetStage(SmtpStageConnected);
        else if (upper.startsWith(u"HELO") || upper.startsWith(u"EHLO"))
            SetStage(SmtpStageGreeting);
        else if (upper.startsWith(u"MAIL FROM:"))
            SetStage(SmtpStageSender);
        else if (upper.startsWith(u"RCPT TO:"))
            SetStage(SmtpStageReceiver);
        else if (upper == u"DATA")
            SetStage(SmtpStageData);
        // Comes after the stage change, so the receiver learns of the new stage before it gets the
        // line that caused it.
        if (Progress)
            Progress->Trail(line);
    }
};

// Passes on libcurl's notes and the protocol lines in both directions; message content and raw TLS
// data are skipped. The data has no terminating zero, so size sets its length, and one call can
// carry several lines.
int DebugCallback(CURL *, curl_infotype type, char *data, size_t size, void *user)
{
    auto *state = static_cast<TTransferState *>(user);
    if (type != CURLINFO_TEXT && type != CURLINFO_HEADER_IN && type != CURLINFO_HEADER_OUT)
        return 0;
    const QString text = QString::fromUtf8(data, qsizetype(size));
    for (QString line : text.split(u'\n', Qt::SkipEmptyParts)) {
        line = line.trimmed();
        if (!line.isEmpty())
            state->Line(line, type == CURLINFO_HEADER_OUT);
    }
    return 0;
}

// Reports attachment progress once the DATA command has been seen. uploaded counts the encoded
// message, which is larger than the files: base64 turns 3000 bytes into at least 4000, so the
// value is capped at 3000. A result other than 0 makes libcurl abort the transfer, which is how a
// cancel takes effect.
int ProgressCallback(void *user, curl_off_t, curl_off_t, curl_off_t, curl_off_t uploaded)
{
    auto *state = static_cast<TTransferState *>(user);
    if (state->Stage == SmtpStageData && state->Progress)
        state->Progress->AttachmentProgress(
            std::min<qint64>(uploaded, state->AttachmentBytes), state->AttachmentBytes);
    return state->Cancelled && state->Cancelled->load() ? 1 : 0;
}

// Claims to have taken all bytes; a smaller number would make libcurl end the transfer with a
// write error.
size_t DiscardCallback(char *, size_t size, size_t count, void *)
{
    return size * count;
}

// Plain ASCII from space to tilde stays as it is. Anything else makes the whole text an encoded
// word: "Größe" becomes "=?UTF-8?B?R3LDtsOfZQ==?=". Line breaks are below 32 and get encoded too,
// so they cannot start a new header line.
QByteArray HeaderText(const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() > 126 || c.unicode() < 32)
            return "=?UTF-8?B?" + text.toUtf8().toBase64() + "?=";
    }
    return text.toUtf8();
}

QByteArray Mailbox(const QString &address)
{
    return '<' + address.trimmed().toUtf8() + '>';
}

// Options shared by the POP3 login and the SMTP transfer. libcurl stores the pointers to errors
// and state as they are, while it copies the name of the certificate file.
void CommonOptions(CURL *curl, TTransferState &state, const QString &caFile, char *errors)
{
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errors);
    // The debug callback is called only in verbose mode.
    curl_easy_setopt(curl, CURLOPT_VERBOSE, 1L);
    curl_easy_setopt(curl, CURLOPT_DEBUGFUNCTION, DebugCallback);
    curl_easy_setopt(curl, CURLOPT_DEBUGDATA, &state);
    // libcurl skips the progress callback unless this is 0, and cancelling would then have no
    // effect.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, ProgressCallback);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &state);
    // Limits the whole transfer to 180 seconds, the upload of the attachments included. The POP3
    // login has its own 180 seconds.
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, 180L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    // An empty name leaves libcurl's default certificates in use.
    if (!caFile.isEmpty())
        curl_easy_setopt(curl, CURLOPT_CAINFO, QFile::encodeName(caFile).constData());
}

// The execute right is part of the set because a folder cannot be entered without it.
constexpr QFileDevice::Permissions UserOnly
    = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;

QString MailFoldersRoot()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation)
        + u"/zubviewer/mail"_s;
}

// The folder made (or found) and closed to everyone but the user.
void MakePrivateFolder(const QString &folder)
{
    // mkpath also succeeds for an existing folder, so the rights are set again on each call.
    if (!QDir().mkpath(folder) || !QFile::setPermissions(folder, UserOnly))
        throw QKException(TranslateW(u"!!Der temporäre Ordner kann nicht angelegt werden:"_s)
            + u' ' + folder);
}

// Works out the path from the process id, because a Qt post routine takes no arguments.
void RemoveOwnMailFolder()
{
    QDir(MailFoldersRoot() + u'/' + QString::number(QCoreApplication::applicationPid()))
        .removeRecursively();
}

} // namespace

QString DesktopMailFolder()
{
    const QString root = MailFoldersRoot();
    MakePrivateFolder(root);
    const QString own = root + u'/' + QString::number(QCoreApplication::applicationPid());
    MakePrivateFolder(own);
    static bool removedAtEnd = false;
    // Registers the removal once per process. Without an application object it is left to a later
    // call, since the routine runs when that object is destroyed.
    if (!removedAtEnd && QCoreApplication::instance()) {
        qAddPostRoutine(RemoveOwnMailFolder);
        removedAtEnd = true;
    }
    return own;
}

QString NewDesktopMailAttachmentFolder()
{
    QTemporaryDir folder(DesktopMailFolder() + u"/mail-XXXXXX"_s);
    if (!folder.isValid())
        throw QKException(TranslateW(u"!!Der temporäre Ordner kann nicht angelegt werden:"_s)
            + u' ' + folder.errorString());
    // Comes after the validity check; without it the folder would vanish when this function
    // returns.
    folder.setAutoRemove(false); // kept until the program ends
    return folder.path();
}

// Has to run before this program makes its first mail folder: a folder with its own process id
// counts as left over and is removed. Names that are not numbers are removed as well.
void RemoveStaleMailFolders()
{
    const QDir root(MailFoldersRoot());
    const qint64 own = QCoreApplication::applicationPid();
    for (const QFileInfo &entry : root.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool numeric = false;
        const qint64 pid = entry.fileName().toLongLong(&numeric);
        // a program still running keeps its mails' files; a folder of this
        // program's own number is left from an earlier one
        const bool running
            = numeric && pid > 0 && pid != own && (::kill(pid_t(pid), 0) == 0 || errno == EPERM);
        if (!running)
            QDir(entry.filePath()).removeRecursively();
    }
}

void SetEmailDialogs(IQKEmailDialogs *dialogs)
{
    g_dialogs = dialogs;
}

IQKEmailDialogs *GetEmailDialogs()
{
    return g_dialogs;
}

// The caller puts the default into port beforehand, and it is replaced only by a number from 1 to
// 65535. With the default 587, "mail:2525" gives mail and 2525, while "mail:70000" gives mail and
// 587.
void SplitServer(const QString &server, QString &host, int &port)
{
    host = server.trimmed();
    QString portText;
    if (host.startsWith(u'[')) {
        const qsizetype end = host.indexOf(u"]:"_s);
        if (end > 0) {
            portText = host.mid(end + 2);
            host = host.mid(1, end - 1);
        }
    } else if (host.count(u':') == 1) {
        portText = host.section(u':', 1);
        host = host.section(u':', 0, 0);
    }
    bool ok = false;
    const int given = portText.toInt(&ok);
    if (ok && given > 0 && given < 65536)
        port = given;
}

TQKEmail::TQKEmail(TZubConfig *config)
    : m_config(config)
{
}

// The settings are read and written through here, so an object without a configuration throws at
// the first access and not in the constructor.
TZubConfig &TQKEmail::Config()
{
    if (!m_config)
        throw QKException(u"Kann kein gültiges ZubConfig-Object ermitteln"_s);
    return *m_config;
}

// --- settings ---------------------------------------------------------------------

QString TQKEmail::Server()
{
    return Config().ReadString(EmailKey + u"Server"_s, QString());
}
void TQKEmail::SetServer(const QString &value)
{
    Config().WriteString(EmailKey + u"Server"_s, value);
}
QString TQKEmail::PopServer()
{
    return Config().ReadString(EmailKey + u"PopServer"_s, QString());
}
void TQKEmail::SetPopServer(const QString &value)
{
    Config().WriteString(EmailKey + u"PopServer"_s, value);
}
// Despite the name, SendSmtp makes the POP3 login before the SMTP transfer. Only the exact text
// YES switches it on.
bool TQKEmail::PopAfterSmtp()
{
    return Config().ReadString(EmailKey + u"PopAfterSmtp"_s, QString()) == u"YES";
}
void TQKEmail::SetPopAfterSmtp(bool on)
{
    Config().WriteString(EmailKey + u"PopAfterSmtp"_s, on ? u"YES"_s : u"NO"_s);
}
bool TQKEmail::SslActive()
{
    return Config().ReadBool(EmailKey + u"SSLActive"_s, false);
}
void TQKEmail::SetSslActive(bool on)
{
    Config().WriteBool(EmailKey + u"SSLActive"_s, on);
}
QString TQKEmail::User()
{
    return Config().ReadString(EmailKey + u"Benutzer"_s, QString());
}
void TQKEmail::SetUser(const QString &value)
{
    Config().WriteString(EmailKey + u"Benutzer"_s, value);
}
QString TQKEmail::Password()
{
    return Config().ReadEncrypted(EmailKey + u"Password"_s, QString());
}
void TQKEmail::SetPassword(const QString &value)
{
    Config().WriteEncrypted(EmailKey + u"Password"_s, value, -1);
}
bool TQKEmail::SetupDone()
{
    return Config().ReadString(EmailKey + u"Setup"_s, QString()) == u"YES";
}
// Taking the mark back writes an empty text, which SetupDone reads as not done.
void TQKEmail::SetSetupDone(bool done)
{
    Config().WriteString(EmailKey + u"Setup"_s, done ? u"YES"_s : QString());
}
int TQKEmail::Attach()
{
    return Config().ReadInteger(EmailKey + u"Attach"_s, 0);
}
void TQKEmail::SetAttach(int type)
{
    Config().WriteInteger(EmailKey + u"Attach"_s, type);
}
QString TQKEmail::SystemName()
{
    return Config().ReadString(EmailKey + u"System"_s, QString());
}
void TQKEmail::SetSystemName(const QString &value)
{
    Config().WriteString(EmailKey + u"System"_s, value);
}
QString TQKEmail::TrustedCertificates()
{
    // The CaFile member wins over the configured file. If both are empty, libcurl's defaults
    // apply.
    return CaFile.isEmpty() ? Config().ReadString(EmailKey + u"CAFile"_s, QString()) : CaFile;
}

// Off unless configured. PopLogin and SendSmtp then refuse to send a user name over a connection
// without TLS.
bool TQKEmail::AllowPlainLogin()
{
    return Config().ReadBool(EmailKey + u"AllowPlainLogin"_s, false);
}

// Returns 1 for XML and 0 for CSV. The user's own choice counts only while the configuration
// allows a change, and any stored value other than 1 is CSV; otherwise the database-wide setting
// decides.
int TQKEmail::GetAttachmentType()
{
    TZubConfig &config = Config();
    if (config.ReadBool(u"DATABASE\\Bestellung\\ExtensionChangeAllowed"_s, true))
        return Attach() == 1 ? 1 : 0;
    return config.ReadBool(u"DATABASE\\Bestellung\\ExtensionTypXML"_s, true) ? 1 : 0;
}

// The options of this mail come first, then the stored name, then the default. A stored name
// containing both SMTP and MAPI gives SMTP, because that is tested first.
TQKEmailSystem TQKEmail::GetEmailSystem()
{
    if (Options & qkeOnlySmtp)
        return qkdSmtp;
    if (Options & qkeOnlyMapi)
        return qkdMapi;
    const QString system = SystemName();
    if (system.contains(u"SMTP"))
        return qkdSmtp;
    if (system.contains(u"MAPI"))
        return qkdMapi;
    return DefaultEmailSystem;
}

bool TQKEmail::ShowSetup()
{
    return g_dialogs && g_dialogs->Setup(*this);
}

// --- sending ---------------------------------------------------------------------------

bool TQKEmail::Send(bool showDialogs)
{
    ErrorCode = 0;
    LastError.clear();
    // Cancelling the setup or the preview returns false with an empty LastError, which tells it
    // apart from a failure to start the desktop client.
    if ((Options & qkSetupAllways) || ((Options & qkeSetupOnFirstTime) && !SetupDone())) {
        if (!ShowSetup())
            return false;
    }
    // The desktop client shows the mail itself, so this way has no preview.
    if (GetEmailSystem() == qkdMapi) {
        if (SendWithDesktopClient())
            return true;
        if (!NoDialogsAndExceptions)
            NotifyUser(LastError, mtError);
        return false;
    }
    if (showDialogs && g_dialogs && !g_dialogs->Preview(*this))
        return false;
    if (g_dialogs)
        return g_dialogs->SendWindow(*this);
    // Without dialogs the transfer runs with no progress reports and cannot be cancelled.
    return SendSmtp(nullptr, nullptr);
}

// Copies the settings into m_smtp. When it is called ahead of SendSmtp, the transfer itself no
// longer reads the configuration.
void TQKEmail::FreezeSettings()
{
    TSmtpSettings settings;
    settings.Server = Server();
    settings.PopServer = PopServer();
    settings.PopAfterSmtp = PopAfterSmtp();
    settings.Tls = SslActive();
    settings.User = User();
    settings.Password = Password();
    settings.Certificates = TrustedCertificates();
    settings.AllowPlainLogin = AllowPlainLogin();
    m_smtp = settings;
}

bool TQKEmail::PopLogin(
    const TSmtpSettings &settings, IQKSmtpProgress *progress, const std::atomic_bool *cancelled)
{
    const bool tls = settings.Tls;
    QString host;
    // Defaults for POP3 with and without TLS; a port in the server setting overrides them.
    int port = tls ? 995 : 110;
    SplitServer(settings.PopServer, host, port);
    if (progress)
        progress->Action(TranslateW(u"!!Verbinde mit "_s) + host);
    const QString user = settings.User;
    // Stops before a connection is made, so neither name nor password leaves the program.
    if (!tls && !user.isEmpty() && !settings.AllowPlainLogin) {
        ErrorCode = CURLE_LOGIN_DENIED;
        LastError = TranslateW(u"!!Die Anmeldung ohne Verschlüsselung ist nicht erlaubt."_s);
        return false;
    }
    TCurlEasy handle = NewCurlEasy();
    if (!handle)
        throw QKException(u"libcurl cannot be set up"_s);
    CURL *curl = handle.get();
    char errors[CURL_ERROR_SIZE] = {};
    TTransferState state;
    state.Progress = progress;
    state.Cancelled = cancelled;
    CommonOptions(curl, state, settings.Certificates, errors);
    // A POP3 address without a message number makes libcurl log in and list the mailbox. The login
    // is what counts, and the list goes to DiscardCallback.
    const QByteArray url
        = (tls ? "pop3s://" : "pop3://") + QUrl::toAce(host) + ':' + QByteArray::number(port) + '/';
    curl_easy_setopt(curl, CURLOPT_URL, url.constData());
    const QByteArray userBytes = user.toUtf8();
    const QByteArray passwordBytes = settings.Password.toUtf8();
    curl_easy_setopt(curl, CURLOPT_USERNAME, userBytes.constData());
    curl_easy_setopt(curl, CURLOPT_PASSWORD, passwordBytes.constData());
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, DiscardCallback);
    const CURLcode result = curl_easy_perform(curl);
    if (result == CURLE_OK)
        return true;
    ErrorCode = result;
    LastError = u"POP3 %1: %2"_s.arg(host, CurlErrorText(result, errors));
    qCWarning(lcOrders).noquote() << LastError;
    return false;
}

bool TQKEmail::SendSmtp(IQKSmtpProgress *progress, const std::atomic_bool *cancelled)
{
    ErrorCode = 0;
    LastError.clear();
    if (!m_smtp)
        FreezeSettings();
    const TSmtpSettings settings = *m_smtp;
    // A snapshot serves one transfer; the next one takes the settings afresh unless FreezeSettings
    // is called again.
    m_smtp.reset();
    // PopLogin has already set ErrorCode and LastError when it fails.
    if (settings.PopAfterSmtp && !PopLogin(settings, progress, cancelled))
        return false;

    const bool tls = settings.Tls;
    QString host;
    int port = tls ? 587 : 25;
    SplitServer(settings.Server, host, port);
    const QString user = settings.User;
    if (!tls && !user.isEmpty() && !settings.AllowPlainLogin) {
        ErrorCode = CURLE_LOGIN_DENIED;
        LastError = TranslateW(u"!!Die Anmeldung ohne Verschlüsselung ist nicht erlaubt."_s);
        return false;
    }
    TCurlEasy handle = NewCurlEasy();
    if (!handle)
        throw QKException(u"libcurl cannot be set up"_s);
    CURL *curl = handle.get();
    char errors[CURL_ERROR_SIZE] = {};
    TTransferState state;
    state.Progress = progress;
    state.Cancelled = cancelled;
    CommonOptions(curl, state, settings.Certificates, errors);
    const QByteArray url = "smtp://" + QUrl::toAce(host) + ':' + QByteArray::number(port);
    curl_easy_setopt(curl, CURLOPT_URL, url.constData());
    // The connection starts unencrypted and is upgraded with STARTTLS. CURLUSESSL_ALL makes the
    // transfer fail if the server does not offer it, instead of going on in plain text.
    if (tls)
        curl_easy_setopt(curl, CURLOPT_USE_SSL, long(CURLUSESSL_ALL));
    const QByteArray userBytes = user.toUtf8();
    const QByteArray passwordBytes = settings.Password.toUtf8();
    // Without a user name no login is attempted.
    if (!user.isEmpty()) {
        curl_easy_setopt(curl, CURLOPT_USERNAME, userBytes.constData());
        curl_easy_setopt(curl, CURLOPT_PASSWORD, passwordBytes.constData());
    }
    const QByteArray from = Mailbox(HdrFrom);
    curl_easy_setopt(curl, CURLOPT_MAIL_FROM, from.constData());
    // libcurl does not copy the recipient and header lists, so both have to live until the
    // transfer is over.
    TCurlSlist recipients(curl_slist_append(nullptr, Mailbox(HdrTo).constData()));
    curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, recipients.get());

    TCurlSlist headers;
    for (const QByteArray &line :
        { "From: " + from, "To: " + Mailbox(HdrTo), "Subject: " + HeaderText(HdrBetreff) })
        headers.reset(curl_slist_append(headers.release(), line.constData()));
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers.get());

    TCurlMime mime(curl_mime_init(curl));
    curl_mimepart *text = curl_mime_addpart(mime.get());
    const QByteArray body = EmailText.join(u"\r\n"_s).toUtf8();
    // The text is copied into the part, whereas attachments are read from disk during the
    // transfer. The files therefore have to exist until curl_easy_perform returns.
    curl_mime_data(text, body.constData(), size_t(body.size()));
    curl_mime_type(text, "text/plain; charset=UTF-8");
    curl_mime_encoder(text, "quoted-printable");
    for (const QString &file : std::as_const(EmailFiles)) {
        curl_mimepart *part = curl_mime_addpart(mime.get());
        curl_mime_filedata(part, QFile::encodeName(file).constData());
        curl_mime_encoder(part, "base64");
        // Adds up the sizes before encoding, the total that ProgressCallback reports against.
        state.AttachmentBytes += QFileInfo(file).size();
    }
    curl_easy_setopt(curl, CURLOPT_MIMEPOST, mime.get());

    if (progress)
        progress->Action(TranslateW(u"!!Verbinde mit "_s) + host);
    const CURLcode result = curl_easy_perform(curl);
    // Adds a closing line of its own to the trail, whether the transfer worked or not.
    state.Line(u"DISCONNECTED"_s, false);
    state.SetStage(SmtpStageDisconnected);
    if (result == CURLE_OK) {
        state.SetStage(SmtpStageIdle);
        return true;
    }
    long response = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response);
    // a refusal of the server keeps its reply code, every other failure the
    // transfer's own number
    ErrorCode = response >= 400 ? int(response) : int(result);
    LastError = u"SMTP %1: %2"_s.arg(host, CurlErrorText(result, errors));
    qCWarning(lcOrders).noquote() << LastError;
    return false;
}

// Starts xdg-email and returns true as soon as it runs, so a later failure reaches the user
// through the finished handler and not through the result. HdrFrom is not passed on. The arguments
// go to the program as a list without a shell, so subject and text need no quoting.
bool TQKEmail::SendWithDesktopClient()
{
    QStringList arguments { u"--utf8"_s, u"--subject"_s, HdrBetreff, u"--body"_s,
        EmailText.join(u"\n"_s) };
    for (const QString &file : std::as_const(EmailFiles))
        arguments << u"--attach"_s << file;
    arguments << HdrTo;
    ErrorCode = 0;
    LastError.clear();
    // owned by the application, so that its end is heard after this mail
    auto *client = new QProcess(QCoreApplication::instance());
    // The client's output goes straight to this program's own output, so nobody has to read it
    // from a pipe.
    client->setProcessChannelMode(QProcess::ForwardedChannels);
    client->start(u"xdg-email"_s, arguments);
    if (!client->waitForStarted()) {
        // FailedToStart has the value 0, so 1 is added to keep the code apart from success.
        ErrorCode = int(client->error()) + 1;
        LastError = TranslateW(u"!!Das E-Mail-Programm kann nicht gestartet werden."_s) + u'\n'
            + client->errorString();
        qCWarning(lcOrders).noquote() << LastError;
        delete client;
        return false;
    }
    // Copied because the mail object may be gone when the client ends; in SendByEmail it is a
    // local variable. The handler must not use this.
    const bool quiet = NoDialogsAndExceptions;
    QObject::connect(client, &QProcess::finished, client,
        [client, quiet](int exitCode, QProcess::ExitStatus status) {
            // Deleted later and not at once, because the handler runs inside a signal of this very
            // object.
            client->deleteLater();
            if (status == QProcess::NormalExit && exitCode == 0)
                return;
            // A crash has no usable exit code and is shown as -1.
            const QString text
                = TranslateW(u"!!Das E-Mail-Programm meldet einen Fehler (%d)."_s)
                      .replace(u"%d"_s, QString::number(status == QProcess::NormalExit ? exitCode : -1));
            qCWarning(lcOrders).noquote() << text;
            if (!quiet)
                NotifyUser(text, mtError);
        });
    return true;
}
