/*
 * Works through a queue of downloads and uploads over HTTP, FTP or the file system, one after the
 * other in the calling thread. Execute opens the optional display and gives each item to RunItem,
 * which picks the routine by protocol and direction and turns exceptions into OnError. HTTP and
 * FTP run through a TTransfer, which owns the libcurl handle, takes in the body and relays
 * progress; file copies use TCopyRelay. Both feed Progress, which serves the display and
 * OnProgress. A cancel sets m_cancelled, which ends the queue and makes libcurl's next progress
 * callback abort.
 */
#include "update/zub_web_copy.h"

#include "update/update_logging.h"
#include "update/zub_system_proxy.h"

#include "foundation/core/zub_exception.h"
#include "foundation/io/zub_curl.h"
#include "foundation/io/zub_paths.h"
#include "foundation/io/zub_wide_files.h"
#include "foundation/text/zub_format.h"
#include "ui/zub_translate.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <cmath>

using namespace Qt::StringLiterals;

namespace
{

TInternetCopyDisplayFactory &DisplayFactory()
{
    // Created on first use, so a factory can be set even while other static objects are still
    // being initialised. An empty factory means that runs have no display.
    static TInternetCopyDisplayFactory factory;
    return factory;
}

// Milliseconds between two progress steps of one transfer.
constexpr qint64 ProgressStepMs = 50;

QByteArray Utf8(const QString &text)
{
    return text.toUtf8();
}

// A login that carries no secret of the user's.
bool IsHttpsUrl(const QString &url)
{
    return url.startsWith(u"https:"_s, Qt::CaseInsensitive);
}

// The user switched the check off in the connection settings: every
// transfer says so in the log.
void WarnWithoutCertificateCheck(bool withCert, const QString &url)
{
    if (!withCert && IsHttpsUrl(url))
        qCWarning(lcUpdate).noquote()
            << "the server certificate is not checked (switched off in the connection "
               "settings):"
            << url;
}

bool IsAnonymous(const QString &user)
{
    // An empty user counts as anonymous because FtpTransfer logs in under that name when none is
    // given.
    return user.isEmpty() || user.compare(u"anonymous"_s, Qt::CaseInsensitive) == 0;
}

// An FTP path as libcurl takes it: each folder percent-encoded; a folder
// that starts at the root begins with "%2F".
QByteArray FtpPath(const QString &folder, const QString &fileName)
{
    // Folder "\pub\new files" with file "a b.zip" becomes "%2Fpub/new%20files/a%20b.zip". Without
    // the leading "%2F" libcurl would take the folder relative to the login folder.
    QString path = folder;
    path.replace(u'\\', u'/');
    QByteArray encoded;
    if (path.startsWith(u'/'))
        encoded = "%2F";
    const QStringList parts = path.split(u'/', Qt::SkipEmptyParts);
    for (const QString &part : parts)
        encoded += QUrl::toPercentEncoding(part) + '/';
    return encoded + QUrl::toPercentEncoding(fileName);
}

// The file-copy routine's progress, turned into steps of the engine.
class TCopyRelay final : public TCopyProgress
{
public:
    explicit TCopyRelay(std::function<void(qint64, qint64)> step)
        : m_step(std::move(step))
    {
    }
    void SetMinimum(int) override { }
    // Kept because SetPosition brings the position alone, while the step needs the total as well.
    void SetMaximum(int value) override { m_maximum = value; }
    void SetPosition(int value) override { m_step(value, m_maximum); }
    int Tag() const override { return 0; }

private:
    std::function<void(qint64, qint64)> m_step;
    qint64 m_maximum = 0;
};

} // namespace

void SetInternetCopyDisplayFactory(TInternetCopyDisplayFactory factory)
{
    DisplayFactory() = std::move(factory);
}

// --- cookies and items ---------------------------------------------------------------------

TQKebCookies::TQKebCookies() = default;
TQKebCookies::~TQKebCookies() = default;

void TQKebCookies::Add(const QString &name, const QString &value)
{
    // A known name gets the new value in its old place, so each name appears once in the header.
    // Names are compared case-sensitively.
    if (TQKebCookie *cookie = Find(name)) {
        cookie->Value = value;
        return;
    }
    auto cookie = std::make_unique<TQKebCookie>();
    cookie->Name = name;
    cookie->Value = value;
    m_items.push_back(std::move(cookie));
}

void TQKebCookies::Clear()
{
    m_items.clear();
}

TQKebCookie *TQKebCookies::Items(int index) const
{
    return index >= 0 && index < Count() ? m_items[size_t(index)].get() : nullptr;
}

TQKebCookie *TQKebCookies::Find(const QString &name) const
{
    for (const auto &cookie : m_items) {
        if (cookie->Name == name)
            return cookie.get();
    }
    return nullptr;
}

QString TQKebCookies::HeaderText() const
{
    // Two cookies give "a=1; b=2". Names and values go in as they stand, without any encoding.
    QStringList pairs;
    for (const auto &cookie : m_items)
        pairs.append(cookie->Name + u'=' + cookie->Value);
    return pairs.join(u"; "_s);
}

TQKebCopyItems::TQKebCopyItems() = default;
TQKebCopyItems::~TQKebCopyItems() = default;

TQKebCopyItem &TQKebCopyItems::Add()
{
    m_items.push_back(std::make_unique<TQKebCopyItem>());
    return *m_items.back();
}

void TQKebCopyItems::Clear()
{
    m_items.clear();
}

// The failure of a download that passed its bound.
static QString TooLargeText(qint64 maxBytes)
{
    return WideFormat(
        TranslateW(u"!!Der Download ist größer als die angegebenen %s Bytes und wurde abgebrochen"_s),
        { QString::number(maxBytes) });
}

// --- one libcurl transfer ---------------------------------------------------------------------

// A libcurl handle with the settings every transfer shares, its progress
// relayed to the engine and its cancel honoured.
class TQKebCopy::TTransfer
{
public:
    // percent is true for uploads: it selects which libcurl counters are reported and whether they
    // go out as bytes or as 0 to 100. libcurl is given pointers to this object and its buffers, so
    // the object must stay at its address while the handle lives.
    TTransfer(TQKebCopy &engine, bool percent)
        : m_engine(engine)
        , m_percent(percent)
        , m_handle(NewCurlEasy())
    {
        if (!m_handle)
            throw QKException(u"libcurl: no transfer handle"_s);
        CURL *h = m_handle.get();
        curl_easy_setopt(h, CURLOPT_ERRORBUFFER, m_error);
        curl_easy_setopt(h, CURLOPT_BUFFERSIZE, 64000L);
        curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT, long(engine.TimeoutSeconds));
        // There is no limit on the total time, so a large file may take as long as it needs. Only
        // a stall ends the transfer: less than one byte a second over TimeoutSeconds.
        curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, long(engine.TimeoutSeconds));
        curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, engine.WithCert ? 1L : 0L);
        curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, engine.WithCert ? 2L : 0L);
        if (!engine.CaFile.isEmpty()) {
            m_caFile = QFile::encodeName(engine.CaFile);
            curl_easy_setopt(h, CURLOPT_CAINFO, m_caFile.constData());
        }
        // No proxy unless one is set below: the environment's is used only
        // when the settings ask for the system's proxy.
        curl_easy_setopt(h, CURLOPT_PROXY, "");
        // libcurl leaves the progress callback off by default; without this line neither progress
        // nor a cancel would get through.
        curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, &TTransfer::XferInfo);
        curl_easy_setopt(h, CURLOPT_XFERINFODATA, this);
        curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &TTransfer::Write);
        curl_easy_setopt(h, CURLOPT_WRITEDATA, this);
        curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, &CurlKeepStatusLine);
        curl_easy_setopt(h, CURLOPT_HEADERDATA, &StatusLine);
        m_clock.start();
    }

    CURL *Handle() const { return m_handle.get(); }

    // Where the server sent the transfer last (after a refused redirect
    // too); empty when it was not redirected.
    QString RedirectUrl() const
    {
        char *url = nullptr;
        // This gives an address the server named but libcurl did not go to. When there is none,
        // the count below tells whether redirects were followed, and the effective address is then
        // the last of them.
        if (curl_easy_getinfo(m_handle.get(), CURLINFO_REDIRECT_URL, &url) == CURLE_OK && url)
            return QString::fromUtf8(url);
        long count = 0;
        curl_easy_getinfo(m_handle.get(), CURLINFO_REDIRECT_COUNT, &count);
        if (count > 0 && curl_easy_getinfo(m_handle.get(), CURLINFO_EFFECTIVE_URL, &url) == CURLE_OK
            && url)
            return QString::fromUtf8(url);
        return QString();
    }

    // Keeps the text for the life of the transfer and sets it.
    void SetText(CURLoption option, const QString &text)
    {
        m_texts.push_back(Utf8(text));
        curl_easy_setopt(m_handle.get(), option, m_texts.back().constData());
    }

    void SetProxy(
        const QString &host, int port, const QString &user, const QString &password, bool tunnel)
    {
        SetText(CURLOPT_PROXY, host);
        if (port > 0)
            curl_easy_setopt(m_handle.get(), CURLOPT_PROXYPORT, long(port));
        if (!user.isEmpty() || !password.isEmpty()) {
            SetText(CURLOPT_PROXYUSERNAME, user);
            SetText(CURLOPT_PROXYPASSWORD, password);
        }
        // With the tunnel the proxy is asked for a CONNECT even to a plain address. Uploads and
        // FTP ask for it, HTTP downloads do not; libcurl tunnels https through an HTTP proxy in
        // either case.
        curl_easy_setopt(m_handle.get(), CURLOPT_HTTPPROXYTUNNEL, tunnel ? 1L : 0L);
    }

    // Runs the transfer; false with the text of the failure (nothing when it
    // was cancelled).
    bool Perform(QString &failure)
    {
        const CURLcode result = curl_easy_perform(m_handle.get());
        // Closed before the result is judged, so that the caller can delete a partial file
        // straight away.
        if (File)
            File->close();
        if (result == CURLE_OK && !WriteFailed && !TooLarge)
            return true;
        // The failure text stays empty here, which tells the callers to report nothing. Both
        // conditions are needed: a transfer that broke for another reason is still reported after
        // a cancel.
        if (m_engine.m_cancelled && result == CURLE_ABORTED_BY_CALLBACK)
            return false;
        // The bound can be hit in two ways: libcurl refuses at once when the server announces too
        // large a size, and Write sets TooLarge when the bytes that arrive exceed it.
        if (TooLarge || result == CURLE_FILESIZE_EXCEEDED) {
            failure = TooLargeText(MaxBytes);
            return false;
        }
        failure = WriteFailed && File ? File->errorString() : CurlErrorText(result, m_error);
        return false;
    }

    long ResponseCode() const
    {
        long status = 0;
        curl_easy_getinfo(m_handle.get(), CURLINFO_RESPONSE_CODE, &status);
        return status;
    }

    // The body goes to the file, else to memory.
    QFile *File = nullptr;
    QByteArray Memory;
    bool WriteFailed = false;
    // the bound of the download, and whether it was passed
    qint64 MaxBytes = -1;
    bool TooLarge = false;
    QByteArray StatusLine;

    void SetMaxBytes(qint64 maxBytes)
    {
        MaxBytes = maxBytes;
        // libcurl takes 0 as no limit, so a bound of 0 is kept by Write alone, which refuses the
        // first byte.
        if (maxBytes >= 0)
            curl_easy_setopt(m_handle.get(), CURLOPT_MAXFILESIZE_LARGE, curl_off_t(maxBytes));
    }
    // The total of an upload whose progress is reported in percent.
    qint64 UploadTotal = 0;

private:
    static size_t Write(char *data, size_t size, size_t count, void *user)
    {
        auto *self = static_cast<TTransfer *>(user);
        const qint64 bytes = qint64(size * count);
        // nothing past the bound is kept
        if (self->MaxBytes >= 0 && self->m_written + bytes > self->MaxBytes) {
            // A return value other than the number of bytes offered makes libcurl abort. With a
            // bound of 100 and 90 bytes written, a block of 20 would make 110: it is refused whole
            // and the 90 stay.
            self->TooLarge = true;
            return 0;
        }
        self->m_written += bytes;
        if (self->File == nullptr) {
            self->Memory.append(data, bytes);
            return size_t(bytes);
        }
        if (self->File->write(data, bytes) != bytes) {
            self->WriteFailed = true;
            return 0;
        }
        return size_t(bytes);
    }

    static int XferInfo(
        void *user, curl_off_t downTotal, curl_off_t downNow, curl_off_t upTotal, curl_off_t upNow)
    {
        auto *self = static_cast<TTransfer *>(user);
        TQKebCopy &engine = self->m_engine;
        // A non-zero return makes libcurl end with CURLE_ABORTED_BY_CALLBACK, the result Perform
        // looks for. Cancel itself does not touch the handle.
        if (engine.m_cancelled)
            return 1;
        // The last step is exempt from both checks below, so that the full count is shown even
        // when it follows closely on the step before.
        const bool done = self->m_percent ? upTotal > 0 && upNow == upTotal
                                          : downTotal > 0 && downNow == downTotal;
        const qint64 now = self->m_percent ? upNow : downNow;
        if (now == self->m_lastNow && !done)
            return 0;
        // After a step at 120 ms the next one passes from 170 ms on. The start value of -1 lets
        // the first step through at once.
        if (!done && self->m_lastStep >= 0
            && self->m_clock.elapsed() - self->m_lastStep < ProgressStepMs)
            return 0;
        self->m_lastNow = now;
        self->m_lastStep = self->m_clock.elapsed();
        if (self->m_percent) {
            // libcurl may not know the upload's total yet; the file size set by the caller then
            // stands in. 250 of 1000 bytes give 25 percent.
            const qint64 total = upTotal > 0 ? upTotal : self->UploadTotal;
            const qint64 percent
                = total > 0 ? qint64(std::lround(100.0 / double(total) * double(upNow))) : 0;
            if (engine.OnTransfer)
                engine.OnTransfer(upNow, QString());
            engine.Progress(percent, 100);
        } else {
            engine.Progress(downNow, downTotal);
        }
        // Asked again because a handler called by Progress may have cancelled during this very
        // step.
        return engine.m_cancelled ? 1 : 0;
    }

    qint64 m_written = 0;
    TQKebCopy &m_engine;
    bool m_percent;
    TCurlEasy m_handle;
    char m_error[CURL_ERROR_SIZE] = {};
    QByteArray m_caFile;
    std::vector<QByteArray> m_texts;
    QElapsedTimer m_clock;
    qint64 m_lastStep = -1;
    // No real count is -1, so the first call is reported even at 0 bytes.
    qint64 m_lastNow = -1;
};

// --- the engine ------------------------------------------------------------------------------

TQKebCopy::TQKebCopy() = default;
TQKebCopy::~TQKebCopy() = default;

QString TQKebCopy::FileNameOfUrl(const QString &url)
{
    QString name = url.mid(url.lastIndexOf(u'/') + 1);
    return name.mid(name.lastIndexOf(u'\\') + 1);
}

QString TQKebCopy::LocalFileOf(const TQKebCopyItem &item)
{
    // An empty result means there is no local file: HttpDownload then keeps the body in memory,
    // while FTP and file downloads do nothing.
    if (item.TargetDir.isEmpty())
        return QString();
    const QString name
        = item.TargetFilename.isEmpty() ? FileNameOfUrl(item.URL) : item.TargetFilename;
    return NormalizePath(item.TargetDir) + u'/' + name;
}

void TQKebCopy::Execute()
{
    if (WithProgressDlg && DisplayFactory()) {
        m_display = DisplayFactory()();
        if (m_display) {
            m_display->SetCancelCallback([this] {
                if (OnCancelClick)
                    OnCancelClick();
                Cancel();
            });
            m_display->ShowDisplay();
        }
    }
    for (int i = 0; i < Items.Count(); ++i) {
        m_currentItem = i + 1;
        if (m_cancelled)
            break;
        // RunItem reports a failure through OnError and returns normally, so the queue goes on and
        // OnFileDone follows for a failed item too. A receiver has to remember the error itself.
        RunItem(Items.Items(i));
        // Checked a second time so that an item cancelled while it ran is not reported as done.
        if (m_cancelled)
            break;
        if (OnFileDone)
            OnFileDone(i);
    }
    if (m_display) {
        m_display->CloseDisplay();
        m_display.reset();
    }
}

void TQKebCopy::Cancel()
{
    m_cancelled = true;
    if (m_display)
        m_display->CloseDisplay();
}

void TQKebCopy::RunItem(const TQKebCopyItem &item)
{
    // Progress does not show a position below the last one shown. Without this reset a small file
    // after a large one would leave the display standing still.
    m_lastShown = 0;
    m_lastShownBytes = 0;
    m_lastShownAt = 0;
    const TConnectionConfigType direction = item.ConnectionConfigType;
    if (direction != umDownload && direction != umUpload)
        return;
    const bool upload = direction == umUpload;
    try {
        switch (item.Protocol) {
        case wpHttp:
            upload ? HttpUpload(item) : HttpDownload(item);
            break;
        case wpFtp:
            FtpTransfer(item, upload);
            break;
        case wpFile:
            FileCopy(item, upload);
            break;
        }
    } catch (const std::exception &e) {
        // ErrorText knows 2 and puts its text for a file that was not found before the message; it
        // has no text for -1, so there the message alone reaches the user.
        ReportError(item.Protocol == wpFile ? 2 : -1, GetExceptionMessage(e));
    }
}

void TQKebCopy::ReportError(int code, const QString &message)
{
    if (code == 200)
        return;
    qCDebug(lcUpdate).noquote() << "transfer of" << m_actUrl << "failed:" << code << message;
    if (OnError)
        OnError(code, message);
}

void TQKebCopy::SetDisplay(TTransferMode mode, const QString &address)
{
    if (!m_display)
        return;
    m_display->SetMode(mode);
    m_display->ShowFileAndHost(address);
}

void TQKebCopy::Progress(qint64 position, qint64 maximum)
{
    if (m_display && position >= m_lastShown) {
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        // Units per second since the last step shown: 100000 more after 499 ms give 100000 * 1000
        // / 500 = 200000. The added 1 prevents a division by zero when two steps fall into the
        // same millisecond.
        const qint64 rate = m_lastShownAt > 0
            ? (position - m_lastShownBytes) * 1000 / (now - m_lastShownAt + 1)
            : 0;
        m_display->UpdateProgress(position, maximum, rate);
        m_lastShown = position;
        m_lastShownBytes = position;
        m_lastShownAt = now;
    }
    if (OnProgress) {
        // The handler starts with the current state and may set abort to cancel the whole queue.
        // Clearing it does not undo a cancel.
        bool abort = m_cancelled;
        // The handler takes int, so only the low 31 bits are passed on and the numbers cannot turn
        // negative.
        OnProgress(abort, int(position & 0x7FFFFFFF), 0, m_actUrl, int(maximum & 0x7FFFFFFF));
        if (abort)
            m_cancelled = true;
    }
}

void TQKebCopy::HttpDownload(const TQKebCopyItem &item)
{
    TTransfer transfer(*this, false);
    CURL *h = transfer.Handle();
    m_actUrl = item.URL;
    SetDisplay(tmDownload, item.URL);
    transfer.SetText(CURLOPT_URL, item.URL);
    WarnWithoutCertificateCheck(WithCert, item.URL);
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    // what came over TLS goes on over TLS
    const bool secure = IsHttpsUrl(item.URL);
    // A redirect from https to http makes libcurl fail instead of following it; the block after
    // Perform recognises this case and names both addresses.
    curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, secure ? "https" : "http,https");
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(h, CURLOPT_MAXREDIRS, 10L);
    if (item.HttpProxyAutoDetect) {
        QString host;
        quint16 port = 0;
        const bool https = item.URL.startsWith(u"https:"_s, Qt::CaseInsensitive);
        // The first argument selects the scheme: 1 for https, 0 for http, and FtpTransfer passes
        // 2. When nothing is detected the transfer goes out directly; the proxy entered by hand is
        // not consulted.
        if (GetSystemProxy(https ? 1 : 0, host, port) && !host.isEmpty())
            transfer.SetProxy(host, port, QString(), QString(), false);
    } else if (item.WithHttpProxy) {
        transfer.SetProxy(item.HttpProxyHost, item.HttpProxyPort, item.HttpProxyUserId,
            item.HttpProxyPass, false);
    }
    if (item.Cookies != nullptr && item.Cookies->Count() > 0)
        transfer.SetText(CURLOPT_COOKIE, item.Cookies->HeaderText());
    if (!item.HttpUserID.isEmpty() || !item.HttpPass.isEmpty()) {
        transfer.SetText(CURLOPT_USERNAME, item.HttpUserID);
        transfer.SetText(CURLOPT_PASSWORD, item.HttpPass);
        // Lets libcurl choose among the login methods the server offers, which can cost an extra
        // request.
        curl_easy_setopt(h, CURLOPT_HTTPAUTH, long(CURLAUTH_ANY));
    }
    transfer.SetMaxBytes(item.MaxBytes);
    const QString localFile = LocalFileOf(item);
    // Declared outside the block because the transfer holds only a pointer to it, which has to
    // stay valid until Perform returns.
    QFile file(localFile);
    if (!localFile.isEmpty()) {
        QDir().mkpath(QFileInfo(localFile).absolutePath());
        // The old file goes before the transfer starts, so that after a failure an earlier
        // download cannot be mistaken for the new one.
        if (QFileInfo::exists(localFile) && !QFile::remove(localFile))
            throw QKException(file.errorString());
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            throw QKException(localFile + u": "_s + file.errorString());
        transfer.File = &file;
    }
    QString failure;
    const bool done = transfer.Perform(failure);
    const long status = transfer.ResponseCode();
    // To libcurl an answer such as 404 is a completed transfer, and the server's error page is
    // then in the file. The status decides, and the file is removed again for anything but 200.
    const bool ok = done && status == 200;
    if (!ok && !localFile.isEmpty())
        QFile::remove(localFile);
    if (!done) {
        const QString redirect = transfer.RedirectUrl();
        if (secure && !redirect.isEmpty() && !IsHttpsUrl(redirect))
            ReportError(-1,
                WideFormat(TranslateW(u"!!Die Umleitung von %s auf die unverschlüsselte Adresse "
                                      u"%s wird abgelehnt"_s),
                    { item.URL, redirect }));
        else if (!failure.isEmpty())
            ReportError(-1, failure);
        return;
    }
    if (status != 200) {
        ReportError(int(status), HttpReasonPhrase(transfer.StatusLine));
        return;
    }
    // Only a request without a local file gets its body this way; for a saved file, the OnFileDone
    // of Execute is the sign that it ended.
    if (localFile.isEmpty() && OnResponse)
        OnResponse(item.URL, transfer.Memory);
}

void TQKebCopy::HttpUpload(const TQKebCopyItem &item)
{
    QString target = item.URL;
    target.replace(u'\\', u'/');
    target = target.left(qMax<qsizetype>(target.lastIndexOf(u'/'), 0));
    while (target.endsWith(u'/'))
        target.chop(1);
    m_actUrl = target;
    SetDisplay(tmUpload, item.URL);
    if (MakeFullNameURL)
        target += u'/' + FileNameOfUrl(item.URL);
    // For an HTTP upload TargetFilename names the local file to send; for an FTP upload it is the
    // name on the server.
    const QString name
        = item.TargetFilename.isEmpty() ? FileNameOfUrl(item.URL) : item.TargetFilename;
    const QString localFile = NormalizePath(item.TargetDir) + u'/' + name;
    // Nothing to send: the item counts as done.
    if (!QFileInfo(localFile).isFile())
        return;

    TTransfer transfer(*this, true);
    CURL *h = transfer.Handle();
    transfer.SetText(CURLOPT_URL, target);
    WarnWithoutCertificateCheck(WithCert, target);
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, IsHttpsUrl(target) ? "https" : "http,https");
    if (item.HttpProxyAutoDetect) {
        QString host;
        quint16 port = 0;
        const bool https = target.startsWith(u"https:"_s, Qt::CaseInsensitive);
        if (GetSystemProxy(https ? 1 : 0, host, port) && !host.isEmpty())
            transfer.SetProxy(host, port, QString(), QString(), true);
    } else if (item.WithHttpProxy) {
        transfer.SetProxy(
            item.HttpProxyHost, item.HttpProxyPort, item.HttpProxyUserId, item.HttpProxyPass, true);
    }
    if (item.Cookies != nullptr && item.Cookies->Count() > 0)
        transfer.SetText(CURLOPT_COOKIE, item.Cookies->HeaderText());
    if (!item.HttpUserID.isEmpty() || !item.HttpPass.isEmpty()) {
        transfer.SetText(CURLOPT_USERNAME, item.HttpUserID);
        transfer.SetText(CURLOPT_PASSWORD, item.HttpPass);
        curl_easy_setopt(h, CURLOPT_HTTPAUTH, long(CURLAUTH_ANY));
    }
    // libcurl reads the form while it performs the transfer, so the form has to live until Perform
    // has returned.
    std::unique_ptr<curl_mime, decltype(&curl_mime_free)> mime(curl_mime_init(h), &curl_mime_free);
    curl_mimepart *part = curl_mime_addpart(mime.get());
    curl_mime_name(part, Utf8(FileVar).constData());
    // Only the path is handed over here: libcurl opens the file and reads it piece by piece during
    // the transfer.
    curl_mime_filedata(part, QFile::encodeName(localFile).constData());
    curl_easy_setopt(h, CURLOPT_MIMEPOST, mime.get());
    transfer.UploadTotal = QFileInfo(localFile).size();

    QString failure;
    const bool done = transfer.Perform(failure);
    if (!done) {
        if (!failure.isEmpty())
            ReportError(-1, failure);
        return;
    }
    const long status = transfer.ResponseCode();
    if (status != 200)
        ReportError(int(status), HttpReasonPhrase(transfer.StatusLine));
    // Says that the request has run to its end, not that the server accepted it: it also follows a
    // status other than 200. A transfer that broke off returns before this.
    if (OnEndTransfer)
        OnEndTransfer();
}

void TQKebCopy::FtpTransfer(const TQKebCopyItem &item, bool upload)
{
    const QString fileName = FileNameOfUrl(item.URL);
    // This readable address is for the display, the log and the progress handler. It holds neither
    // user nor password, and the encoded address for libcurl is built separately below.
    QString shown = u"ftp://"_s + item.FTPHost + u'/' + item.FTPFolder + u'/' + fileName;
    shown.replace(u'\\', u'/');
    m_actUrl = shown;
    SetDisplay(upload ? tmUpload : tmDownload, shown);

    TTransfer transfer(*this, upload);
    CURL *h = transfer.Handle();
    const QString remoteName
        = upload && !item.TargetFilename.isEmpty() ? item.TargetFilename : fileName;
    const int port = item.FTPPort > 0 ? item.FTPPort : 21;
    // The host is converted to its ASCII form, so that names with umlauts resolve. User and
    // password are set as options, so special characters in them cannot upset the address.
    const QByteArray url = "ftp://" + QUrl::toAce(item.FTPHost) + ':' + QByteArray::number(port)
        + '/' + FtpPath(item.FTPFolder, remoteName);
    curl_easy_setopt(h, CURLOPT_URL, url.constData());
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "ftp");
    transfer.SetText(CURLOPT_USERNAME, item.FTPUserID.isEmpty() ? u"anonymous"_s : item.FTPUserID);
    transfer.SetText(CURLOPT_PASSWORD, item.FTPPassword);
    // Explicit TLS when the server offers it; a password goes in the clear
    // only with the user's consent.
    const bool mayGoPlain
        = IsAnonymous(item.FTPUserID) || item.FTPPassword.isEmpty() || item.FTPAllowPlainLogin;
    // With CURLUSESSL_ALL the transfer fails when the server offers no TLS; with CURLUSESSL_TRY it
    // goes on unencrypted. A named user with a password and no consent gets the former.
    curl_easy_setopt(h, CURLOPT_USE_SSL, long(mayGoPlain ? CURLUSESSL_TRY : CURLUSESSL_ALL));

    bool passive = item.FTPPassive;
    QString proxyHost;
    quint16 proxyPort = 0;
    // Unlike HTTP, a detection that finds nothing falls through to the proxy entered by hand, if
    // that is switched on.
    if (item.FTPProxyAutoDetect && GetSystemProxy(2, proxyHost, proxyPort)
        && !proxyHost.isEmpty()) {
        // In active mode the server would have to connect back to this machine, which a tunnel
        // through a proxy cannot carry; the setting is therefore overruled.
        passive = true;
        transfer.SetProxy(proxyHost, proxyPort, QString(), QString(), true);
    } else if (item.WithFtpProxy) {
        passive = true;
        transfer.SetProxy(
            item.FtpProxyHost, item.FtpProxyPort, item.FtpProxyUserId, item.FtpProxyPass, true);
    }
    // Setting this option switches libcurl to active mode, and "-" lets it offer the machine's own
    // default address.
    if (!passive)
        curl_easy_setopt(h, CURLOPT_FTPPORT, "-");

    QFile file;
    QString localFile;
    if (upload) {
        // The local file is found by the name in the URL, because TargetFilename already serves as
        // the name on the server.
        localFile = NormalizePath(item.TargetDir) + u'/' + fileName;
        file.setFileName(localFile);
        if (!file.open(QIODevice::ReadOnly))
            throw QKException(localFile + u": "_s + file.errorString());
        transfer.UploadTotal = file.size();
        curl_easy_setopt(h, CURLOPT_UPLOAD, 1L);
        curl_easy_setopt(h, CURLOPT_INFILESIZE_LARGE, curl_off_t(file.size()));
        curl_easy_setopt(h, CURLOPT_READDATA, &file);
        // The plus sign turns the lambda into a plain function pointer, which the variadic
        // curl_easy_setopt needs.
        curl_easy_setopt(
            h, CURLOPT_READFUNCTION,
            +[](char *buffer, size_t size, size_t count, void *user) -> size_t {
                const qint64 read = static_cast<QFile *>(user)->read(buffer, qint64(size * count));
                // A return of 0 means the end of the file to libcurl. A read error must therefore
                // abort, or a shortened file would pass as complete.
                return read < 0 ? CURL_READFUNC_ABORT : size_t(read);
            });
    } else {
        localFile = LocalFileOf(item);
        if (localFile.isEmpty())
            return;
        QDir().mkpath(QFileInfo(localFile).absolutePath());
        file.setFileName(localFile);
        if (QFileInfo::exists(localFile) && !QFile::remove(localFile))
            throw QKException(localFile + u": "_s + file.errorString());
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            throw QKException(localFile + u": "_s + file.errorString());
        transfer.File = &file;
        transfer.SetMaxBytes(item.MaxBytes);
    }
    QString failure;
    const bool done = transfer.Perform(failure);
    // Perform has already closed a download's file; this closes the source of an upload, which the
    // transfer does not know as its File.
    file.close();
    // Removes the partial file of a failed or cancelled download. For an upload localFile is the
    // user's source and has to stay.
    if (!done && !upload)
        QFile::remove(localFile);
    if (!done && !failure.isEmpty())
        ReportError(-1, failure);
}

void TQKebCopy::FileCopy(const TQKebCopyItem &item, bool upload)
{
    QString source;
    QString target;
    // For an upload the roles are reversed: TargetDir holds the source, and the folder part of the
    // URL, up to its last separator of either kind, is the destination. Without a TargetFilename
    // the file keeps its name.
    if (upload) {
        source = NormalizePath(item.TargetDir) + u'/' + FileNameOfUrl(item.URL);
        const QString folder = NormalizePath(StoredPathToNative(
            item.URL.left(qMax(item.URL.lastIndexOf(u'/'), item.URL.lastIndexOf(u'\\')))));
        target = folder + u'/'
            + (item.TargetFilename.isEmpty() ? QFileInfo(source).fileName() : item.TargetFilename);
    } else {
        source = StoredPathToNative(item.URL);
        target = LocalFileOf(item);
    }
    m_actUrl = item.URL;
    SetDisplay(upload ? tmUpload : tmDownload, item.URL);
    if (target.isEmpty())
        return;
    // The message is the bare path, because RunItem reports it with code 2 and ErrorText puts the
    // explanation in front.
    if (!QFileInfo(source).isFile())
        throw QKException(source);
    // The size is known beforehand here, so the bound is checked before the old target is removed:
    // a source that is too large leaves the existing file in place.
    if (!upload && item.MaxBytes >= 0 && QFileInfo(source).size() > item.MaxBytes) {
        ReportError(-1, TooLargeText(item.MaxBytes));
        return;
    }
    if (QFileInfo::exists(target))
        QFile::remove(target);
    TCopyRelay relay([this](qint64 position, qint64 maximum) { Progress(position, maximum); });
    CopyFileWithProgress(source, target, &relay);
}
