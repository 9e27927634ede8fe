#pragma once

// The transfer engine: downloads or uploads a list of files over HTTP(S),
// over FTP(S) or by copying between folders, one after the other, with the
// progress dialog if wished. It knows nothing of updates: the web client
// builds its items from the connection settings and turns its events into
// user texts. Transfers run through libcurl on the user-interface thread; the
// progress dialog keeps the windows alive meanwhile.
//
// Failures never raise out of Execute: they arrive through OnError (-1 for a
// failed network transfer with libcurl's text, 2 for a failed file copy, the
// status code of an HTTP answer other than 200) and the run goes on with the
// next item.
//
// Server certificates are checked against the system's authorities or those
// of CaFile; only WithCert off (which the user confirms in the connection
// settings) skips the check, with a warning in the log at every transfer. An
// HTTPS address never follows a redirect to plain HTTP.
// FTP asks the server for TLS (explicit FTPS); a login with a password is
// refused when the server offers no TLS, unless the item allows a plain login.

#include "update/zub_connection_config.h"
#include "update/zub_transfer_texts.h"

#include "foundation/core/zub_progress.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class TQKebCookie
{
public:
    QString Name;
    QString Value;
};

// Cookies in the order they were added; names compare exactly.
class TQKebCookies
{
public:
    TQKebCookies();
    ~TQKebCookies();
    TQKebCookies(const TQKebCookies &) = delete;
    TQKebCookies &operator=(const TQKebCookies &) = delete;

    // Replaces the value of the cookie of that name, or appends a new one.
    void Add(const QString &name, const QString &value);
    void Clear();
    int Count() const { return int(m_items.size()); }
    // Null outside 0 .. Count - 1.
    TQKebCookie *Items(int index) const;
    TQKebCookie *Find(const QString &name) const;
    bool Exists(const QString &name) const { return Find(name) != nullptr; }
    // "name=value; name=value", as the Cookie header carries them.
    QString HeaderText() const;

private:
    std::vector<std::unique_ptr<TQKebCookie>> m_items;
};

// One file to move.
class TQKebCopyItem
{
public:
    // Download source or upload target: an HTTP(S) address, an FTP file path
    // or a path of the file system (as stored, "\" between folders).
    QString URL;
    // Sent with HTTP transfers; not owned.
    TQKebCookies *Cookies = nullptr;
    // Used only when one of them is not empty.
    QString HttpUserID;
    QString HttpPass;
    bool HttpProxyAutoDetect = false;
    bool WithHttpProxy = false;
    QString HttpProxyHost;
    int HttpProxyPort = 0;
    QString HttpProxyUserId;
    QString HttpProxyPass;
    QString FTPHost;
    int FTPPort = 0;
    QString FTPUserID;
    QString FTPPassword;
    QString FTPFolder;
    // Passive mode when no FTP proxy is used.
    bool FTPPassive = true;
    // A login with a password may go over FTP without TLS.
    bool FTPAllowPlainLogin = false;
    bool FTPProxyAutoDetect = false;
    // The manual FTP proxy, a tunnelling (HTTP CONNECT) firewall.
    bool WithFtpProxy = false;
    QString FtpProxyHost;
    int FtpProxyPort = 0;
    QString FtpProxyUserId;
    QString FtpProxyPass;
    // The local folder: where a download is written, where an upload is read
    // from. Empty: an HTTP download keeps its answer in memory.
    QString TargetDir;
    // The name on the receiving side; empty: the file name of URL.
    QString TargetFilename;
    // The most a download may bring (-1: no bound): one that passes it is
    // stopped there and fails, its file removed.
    qint64 MaxBytes = -1;
    TQKebCopyProtocol Protocol = wpHttp;
    // umNoDef makes the item do nothing.
    TConnectionConfigType ConnectionConfigType = umNoDef;
};

class TQKebCopyItems
{
public:
    TQKebCopyItems();
    ~TQKebCopyItems();
    TQKebCopyItems(const TQKebCopyItems &) = delete;
    TQKebCopyItems &operator=(const TQKebCopyItems &) = delete;

    TQKebCopyItem &Add();
    void Clear();
    int Count() const { return int(m_items.size()); }
    TQKebCopyItem &Items(int index) const { return *m_items.at(size_t(index)); }

private:
    std::vector<std::unique_ptr<TQKebCopyItem>> m_items;
};

// What the engine shows while it runs: the transfer progress dialog, which
// the windows library registers at start-up. Without one no dialog is shown.
class IQKInternetCopyDisplay
{
public:
    virtual ~IQKInternetCopyDisplay() = default;
    // Called when the user confirmed that the transfer is to be cancelled.
    virtual void SetCancelCallback(std::function<void()> callback) = 0;
    virtual void ShowDisplay() = 0;
    virtual void CloseDisplay() = 0;
    virtual void SetMode(TTransferMode mode) = 0;
    // The file name and host of the address being transferred.
    virtual void ShowFileAndHost(const QString &address) = 0;
    // Position and maximum (0: unknown, a busy indicator) and bytes per second.
    virtual void UpdateProgress(qint64 position, qint64 maximum, qint64 rate) = 0;
};
using TInternetCopyDisplayFactory = std::function<std::unique_ptr<IQKInternetCopyDisplay>()>;
void SetInternetCopyDisplayFactory(TInternetCopyDisplayFactory factory);

class TQKebCopy
{
public:
    TQKebCopy();
    ~TQKebCopy();
    TQKebCopy(const TQKebCopy &) = delete;
    TQKebCopy &operator=(const TQKebCopy &) = delete;

    TQKebCopyItems Items;
    bool WithProgressDlg = true;
    // Off: server certificates are not checked (a warning is logged).
    bool WithCert = true;
    bool AcceptCert = false;
    // An HTTP upload posts to the address's folder plus "/" plus the file name.
    bool MakeFullNameURL = false;
    // The form variable that carries the file of an HTTP upload.
    QString FileVar = QStringLiteral("UploadFile");
    // PEM certificates of the authorities servers are checked against instead
    // of the system's; empty: the system's.
    QString CaFile;
    // Seconds without any byte moved (and for connecting) before a transfer
    // fails.
    int TimeoutSeconds = 180;

    // The address of the file being transferred.
    const QString &ActUrl() const { return m_actUrl; }
    bool Cancelled() const { return m_cancelled; }

    std::function<void(int code, const QString &message)> OnError;
    std::function<void()> OnCopyDone;
    // After each item, with its index, unless the run was cancelled.
    std::function<void(int index)> OnFileDone;
    std::function<void()> OnEndTransfer;
    std::function<void(const QString &url)> OnURLNotFound;
    std::function<void()> OnCancelClick;
    // Bytes for downloads, percent (maximum 100) for network uploads; the
    // maximum is 0 when the size is unknown; the message is ActUrl, the kind
    // 0. Setting abort stops the run after the current item.
    TAbbruchCallBackFunc2 OnProgress;
    // The answer of an HTTP download kept in memory (no TargetDir).
    std::function<void(const QString &url, const QByteArray &data)> OnResponse;
    // During an HTTP upload: the bytes sent so far.
    std::function<void(qint64 bytesTransferred, const QString &text)> OnTransfer;
    // Declared for the web client; certificates are decided by CaFile.
    std::function<void(
        const QStringList &subject, const QStringList &issuer, const QString &status, bool &accept)>
        OnSSLAuthentication;

    // Runs all items in order.
    void Execute();
    // Stops the running transfer; no further item runs.
    void Cancel();

    // The local file of an item: TargetDir and TargetFilename (or the file
    // name of URL); empty without TargetDir.
    static QString LocalFileOf(const TQKebCopyItem &item);
    // The part of an address or path after its last "/" and then its last "\".
    static QString FileNameOfUrl(const QString &url);

private:
    class TTransfer;
    friend class TTransfer;

    void RunItem(const TQKebCopyItem &item);
    void HttpDownload(const TQKebCopyItem &item);
    void HttpUpload(const TQKebCopyItem &item);
    void FtpTransfer(const TQKebCopyItem &item, bool upload);
    void FileCopy(const TQKebCopyItem &item, bool upload);
    void ReportError(int code, const QString &message);
    // One progress step: the dialog, then OnProgress.
    void Progress(qint64 position, qint64 maximum);
    void SetDisplay(TTransferMode mode, const QString &address);

    QString m_actUrl;
    bool m_cancelled = false;
    int m_currentItem = 0;
    std::unique_ptr<IQKInternetCopyDisplay> m_display;
    qint64 m_lastShown = 0;
    qint64 m_lastShownBytes = 0;
    qint64 m_lastShownAt = 0;
};
