/*
 * Turns a connection setting and a list of jobs into one run of the copy engine and passes the
 * outcome to the caller's handlers. LoadConnection comes before AddJob, which builds its addresses
 * from the loaded settings and protocol; Execute then fills a new engine with one item per job,
 * attaches the relays and runs it in the calling thread. The relays keep isRunning and HasError
 * current, and an error silences the done events that follow in the same run. The engine stays in
 * m_engine afterwards, so that Url can still answer.
 */
#include "update/zub_web_client.h"

#include "update/update_logging.h"

#include "foundation/core/zub_exception.h"
#include "foundation/io/zub_paths.h"
#include "ui/zub_translate.h"

#include <cstring>

using namespace Qt::StringLiterals;

namespace
{

// The system's text of an error number; empty when it has none.
QString SystemErrorText(int code)
{
    // The engine's own failures carry -1 and stop here, so ErrorText passes their message through
    // unchanged.
    if (code <= 0)
        return QString();
    const QString text = QString::fromLocal8Bit(std::strerror(code));
    // For a number it does not know, such as 500, glibc answers "Unknown error 500"; treating that
    // as no text lets the server's reason phrase be shown instead.
    return text.startsWith(u"Unknown error"_s) ? QString() : text;
}

} // namespace

TQKCopyJobItems::TQKCopyJobItems() = default;
TQKCopyJobItems::~TQKCopyJobItems() = default;

TQKCopyJobItem &TQKCopyJobItems::Add()
{
    // Each job is held by pointer, so the reference handed out stays valid while further jobs are
    // added, until Clear.
    m_items.push_back(std::make_unique<TQKCopyJobItem>());
    return *m_items.back();
}

void TQKCopyJobItems::Clear()
{
    m_items.clear();
}

// --- TQKWebClientBase ------------------------------------------------------------------------

TQKWebClientBase::TQKWebClientBase() = default;
TQKWebClientBase::~TQKWebClientBase() = default;

void TQKWebClientBase::SetProtocol(TQKebCopyProtocol protocol)
{
    m_protocol = protocol;
}

QString TQKWebClientBase::Url() const
{
    return m_engine ? m_engine->ActUrl() : QString();
}

QString TQKWebClientBase::ErrorText(int code, const QString &message)
{
    // HTTP statuses and the engine's 2 share this switch. The engine reports 2 for a failed file
    // copy; when the source is missing, the message is its path.
    switch (code) {
    case 0:
        return TranslateW(u"!!Keine FTP Verbindung möglich"_s);
    case 2:
        return TranslateW(u"!!Datei wurde nicht gefunden:"_s) + u' ' + message;
    case 200:
        return TranslateW(u"!!OK"_s);
    case 401:
        return TranslateW(u"!!Zugriff verweigert!"_s);
    case 403:
        return TranslateW(u"!!Zugriff verboten!"_s);
    case 404:
        return TranslateW(u"!!Datei/URL nicht gefunden!"_s);
    default:
        break;
    }
    const QString system = SystemErrorText(code);
    return system.isEmpty() ? message : system + u" (%1)"_s.arg(code);
}

int TQKWebClientBase::PortOf(const QString &text, int defaultPort)
{
    bool ok = false;
    const int port = text.trimmed().toInt(&ok);
    // " 8080 " gives 8080, while an empty text or "abc" gives the default.
    return ok ? port : defaultPort;
}

void TQKWebClientBase::FillItem(TQKebCopyItem &item, const TQKCopyJobItem &job) const
{
    const TConnectionConfig &c = m_connection;
    item.ConnectionConfigType = c.Direction();
    item.MaxBytes = job.MaxBytes;
    // The item gets a pointer to this client's cookies, not a copy, so they must stay in place
    // during the run. The cast is needed because this method is const.
    item.Cookies = const_cast<TQKebCookies *>(&Cookies);
    item.HttpUserID = c.GetHttpUserId();
    item.HttpPass = c.GetHttpPassword();
    item.HttpProxyAutoDetect = c.HttpProxyAutoDetect;
    item.WithHttpProxy = c.HttpWithProxy;
    item.HttpProxyHost = c.HttpProxyHost;
    item.HttpProxyPort = PortOf(c.HttpProxyPort, 0);
    item.HttpProxyUserId = c.HttpProxyUserId;
    item.HttpProxyPass = c.HttpProxyPassword;
    // Host and port come from the job, not from the connection: AddJob and Request have to fill
    // them in.
    item.FTPHost = job.FTPHost;
    item.FTPPort = job.FTPPort;
    item.FTPUserID = c.FtpUserId;
    item.FTPPassword = c.FtpPassword;
    item.FTPFolder = c.FtpFolder;
    item.FTPPassive = c.FtpPassive;
    item.FTPAllowPlainLogin = c.FtpAllowPlainLogin;
    item.FTPProxyAutoDetect = c.FtpProxyAutoDetect;
    item.WithFtpProxy = c.FtpWithProxy;
    item.FtpProxyHost = c.FtpProxyHost;
    item.FtpProxyPort = PortOf(c.FtpProxyPort, 0);
    item.FtpProxyUserId = c.FtpProxyUserId;
    item.FtpProxyPass = c.FtpProxyPassword;
    item.Protocol = m_protocol;
    item.TargetFilename = job.TargetFilename;
    item.TargetDir = job.TargetDir;
    item.URL = job.URL;
}

void TQKWebClientBase::AttachRelays(TQKebCopy &engine)
{
    engine.OnError = [this](int code, const QString &message) {
        isRunning = false;
        // The flag is set before the handler is called, so a handler that reads HasError already
        // sees the failure.
        if (code != 200)
            HasError = true;
        if (OnError)
            OnError(code, ErrorText(code, message));
    };
    engine.OnFileDone = [this](int index) {
        // The engine reports an item as done even when it failed, so the flag decides here. After
        // one failed job, later jobs that succeed are not announced either.
        if (!HasError && OnFileDone)
            OnFileDone(index);
    };
    engine.OnCopyDone = [this] {
        isRunning = false;
        if (!HasError && OnCopyDone)
            OnCopyDone();
    };
    engine.OnURLNotFound = [this](const QString &url) {
        isRunning = false;
        HasError = true;
        if (OnURLNotFound)
            OnURLNotFound(url);
    };
    engine.OnCancelClick = [this] {
        isRunning = false;
        // A cancel counts as an error, which keeps a late done event from reaching the caller.
        HasError = true;
        if (OnCancelClick)
            OnCancelClick();
    };
    engine.OnProgress
        = [this](bool &abort, int position, int kind, const QString &message, int maximum) {
              if (OnProgress)
                  OnProgress(abort, position, kind, message, maximum);
          };
    engine.OnResponse = [this](const QString &url, const QByteArray &data) {
        if (OnResponse)
            OnResponse(url, data);
    };
    engine.OnSSLAuthentication = [this](const QStringList &subject, const QStringList &issuer,
                                     const QString &status, bool &accept) {
        if (OnSSLAuth)
            OnSSLAuth(subject, issuer, status, accept);
    };
}

void TQKWebClientBase::Execute()
{
    isRunning = true;
    HasError = false;
    // The previous engine goes first: with an empty queue no new one is made, and Url then answers
    // with an empty text.
    m_engine.reset();
    try {
        if (Items.Count() > 0
            && (m_protocol == wpHttp || m_protocol == wpFtp || m_protocol == wpFile)) {
            m_engine = std::make_unique<TQKebCopy>();
            m_engine->AcceptCert = AcceptCert;
            m_engine->WithProgressDlg = WithProgressDlg;
            m_engine->WithCert = m_connection.GetWithCert();
            m_engine->CaFile = m_connection.CaFile;
            for (int i = 0; i < Items.Count(); ++i)
                FillItem(m_engine->Items.Add(), Items.Items(i));
            AttachRelays(*m_engine);
            m_engine->Execute();
            AcceptCert = m_engine->AcceptCert;
        }
    } catch (const std::exception &e) {
        // Url is empty after an exception, because the engine is dropped. The message goes out as
        // it is, without passing through ErrorText.
        m_engine.reset();
        isRunning = false;
        HasError = true;
        if (OnError)
            OnError(-1, GetExceptionMessage(e));
    }
    isRunning = false;
}

void TQKWebClientBase::Request(const QString &url)
{
    if (m_protocol != wpHttp)
        return;
    isRunning = true;
    HasError = false;
    m_engine.reset();
    try {
        m_engine = std::make_unique<TQKebCopy>();
        m_engine->WithProgressDlg = false;
        m_engine->WithCert = m_connection.GetWithCert();
        m_engine->CaFile = m_connection.CaFile;
        // TargetDir stays empty, so LocalFileOf gives no path; the engine then collects the body
        // in memory and hands it to OnResponse.
        TQKCopyJobItem job;
        job.URL = url;
        job.FTPHost = m_connection.FtpServer;
        job.FTPPort = PortOf(m_connection.FtpPort, 21);
        TQKebCopyItem &item = m_engine->Items.Add();
        FillItem(item, job);
        // Overrides the connection's own direction, so that an upload connection can be asked for
        // an answer too.
        item.ConnectionConfigType = umDownload;
        item.FtpProxyUserId.clear();
        item.FtpProxyPass.clear();
        AttachRelays(*m_engine);
        m_engine->Execute();
    } catch (const std::exception &e) {
        qCDebug(lcUpdate).noquote() << "request of" << url << "failed:" << GetExceptionMessage(e);
        m_engine.reset();
    }
    isRunning = false;
}

void TQKWebClientBase::Cancel()
{
    isRunning = false;
    if (m_engine)
        m_engine->Cancel();
}

// --- TQKWebClient ----------------------------------------------------------------------------

void TQKWebClient::LoadConnection(TZubConfig &config, const QString &key,
    TConnectionConfigType direction, bool followDelivered, const QString &userKey)
{
    if (followDelivered)
        m_connection.LoadFollowingDelivered(config, key, direction, userKey);
    else
        m_connection.Load(config, key, direction);
    SetProtocol(m_connection.Protocol);
}

void TQKWebClient::AddJob(const QString &fileName, const QString &targetFileName, qint64 maxBytes)
{
    TQKCopyJobItem &job = Items.Add();
    job.MaxBytes = maxBytes;
    job.TargetDir = WithoutTrailingSeparators(LocalFolder) + u'/';
    job.TargetFilename = targetFileName;
    const TConnectionConfig &c = m_connection;
    switch (m_protocol) {
    case wpHttp:
        if (!c.HttpUrl.isEmpty())
            job.URL = QString(WithoutTrailingSeparators(c.HttpUrl) + u'/' + fileName)
                          .replace(u'\\', u'/');
        break;
    case wpFtp: {
        job.FTPHost = c.FtpServer;
        // A port text that is no number leaves FTPPort at 0, which the engine replaces with 21.
        bool ok = false;
        const int port = c.FtpPort.trimmed().toInt(&ok);
        if (ok)
            job.FTPPort = port;
        // An FTP job carries a path, not a full address. Folder "/pub/" and file "a.zip" give
        // "/pub/a.zip", from which the engine takes only "a.zip"; host, port and folder reach it
        // in fields of their own.
        if (!c.FtpFolder.isEmpty())
            job.URL = QString(WithoutTrailingSeparators(c.FtpFolder) + u'/' + fileName)
                          .replace(u'\\', u'/');
        else
            job.URL = QString(fileName).replace(u'/', u'\\');
        break;
    }
    case wpFile:
        if (!c.FileFolder.isEmpty()) {
            job.URL = WithoutTrailingSeparators(ExpandEnvironmentVars(c.FileFolder))
                          .replace(u'/', u'\\')
                + u'\\' + fileName;
        }
        break;
    }
}
