#pragma once

// The web client through which the update code fetches files: it loads a
// connection setting, takes one copy job per file, runs them through a fresh
// transfer engine, passes the engine's events on, keeps an error flag and
// turns error codes into user texts.

#include "update/zub_connection_config.h"
#include "update/zub_web_copy.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

class TZubConfig;

class TQKCopyJobItem
{
public:
    QString URL;
    QString TargetDir;
    QString TargetFilename;
    QString FTPHost;
    int FTPPort = 0;
    // the most the download may bring; -1 no bound
    qint64 MaxBytes = -1;
};

class TQKCopyJobItems
{
public:
    TQKCopyJobItems();
    ~TQKCopyJobItems();
    TQKCopyJobItems(const TQKCopyJobItems &) = delete;
    TQKCopyJobItems &operator=(const TQKCopyJobItems &) = delete;

    TQKCopyJobItem &Add();
    void Clear();
    int Count() const { return int(m_items.size()); }
    TQKCopyJobItem &Items(int index) const { return *m_items.at(size_t(index)); }

private:
    std::vector<std::unique_ptr<TQKCopyJobItem>> m_items;
};

class TQKWebClientBase
{
public:
    TQKWebClientBase();
    virtual ~TQKWebClientBase();
    TQKWebClientBase(const TQKWebClientBase &) = delete;
    TQKWebClientBase &operator=(const TQKWebClientBase &) = delete;

    TQKCopyJobItems Items;
    // Handed to every HTTP transfer.
    TQKebCookies Cookies;
    TConnectionConfig &ConnectionConfig() { return m_connection; }

    TQKebCopyProtocol Protocol() const { return m_protocol; }
    void SetProtocol(TQKebCopyProtocol protocol);
    bool IsFileCon() const { return m_protocol == wpFile; }

    bool isRunning = false;
    // The last run, or a part of it, failed.
    bool HasError = false;
    bool AcceptCert = false;
    bool WithProgressDlg = true;
    // ActUrl of the engine of the last run; empty when there is none.
    QString Url() const;

    // The user text of ErrorText with the code.
    std::function<void(int code, const QString &message)> OnError;
    std::function<void()> OnCopyDone;
    // A file is done (only while HasError is false).
    std::function<void(int index)> OnFileDone;
    std::function<void(const QString &url)> OnURLNotFound;
    std::function<void()> OnCancelClick;
    TAbbruchCallBackFunc2 OnProgress;
    std::function<void(const QString &url, const QByteArray &data)> OnResponse;
    std::function<void(
        const QStringList &subject, const QStringList &issuer, const QString &status, bool &accept)>
        OnSSLAuth;

    // Runs the queue; the outcome is in HasError and the events. Transfer
    // failures never raise.
    virtual void Execute();
    // One HTTP GET of the address without dialog and without local file; the
    // answer arrives through OnResponse. Nothing unless the protocol is HTTP.
    virtual void Request(const QString &url);
    // Ends the run: the current transfer stops, no further job runs.
    virtual void Cancel();

    // The user text of an error code: the program's texts of 0, 2, 200, 401,
    // 403 and 404; the system's text of an error number followed by " (code)";
    // else the message passed in.
    static QString ErrorText(int code, const QString &message);

protected:
    // An engine item of the connection's settings for the address.
    void FillItem(TQKebCopyItem &item, const TQKCopyJobItem &job) const;
    void AttachRelays(TQKebCopy &engine);
    // The settings' port text as a number; the default when it is none.
    static int PortOf(const QString &text, int defaultPort);

    TConnectionConfig m_connection;
    TQKebCopyProtocol m_protocol = wpHttp;
    std::unique_ptr<TQKebCopy> m_engine;
};

class TQKWebClient : public TQKWebClientBase
{
public:
    // The local folder of new jobs.
    QString LocalFolder;

    // Loads the connection (following the delivered settings when asked) and
    // takes its protocol.
    void LoadConnection(TZubConfig &config, const QString &key, TConnectionConfigType direction,
        bool followDelivered = false, const QString &userKey = QString());
    // A job for the file name of the source, saved under the target name
    // (empty: the same name) in LocalFolder.
    // A download of the file; maxBytes (when not -1) bounds it.
    void AddJob(const QString &fileName, const QString &targetFileName, qint64 maxBytes = -1);
};
