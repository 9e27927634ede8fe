#pragma once

// The local document server: one small HTTP server per process on the
// loopback address that hands documents to the embedded viewers and
// deciphers enciphered documents on the way.
//
// Every address carries a random token of this process as its first path
// segment, and the server serves only files inside the registered document
// folders or files registered with it; anything else is answered 404. The
// token keeps other local programs and pages from reading arbitrary files
// through the server.

#include "documents/zub_crypt_file_cache.h"

#include <QHash>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>

class QIODevice;
class QTcpServer;
class QTcpSocket;
class TQKHttpConnection;
class QThread;

// "." and ".." segments of a "/" path resolved; ".." never climbs above the
// root. An empty path, "." and ".." give an empty result.
QString ResolveDotSegments(const QString &path);
// Percent-decodes the text as UTF-8, then resolves its dot segments.
QString UrlPathToFileName(const QString &text);
// Percent-encodes a path for an address: UTF-8, two upper-case hexadecimal
// digits per byte, keeping "-", ".", "/", digits, ":", letters and "_".
QString EncodeUrlPath(const QString &path);
// The content type of a file: the built-in table, the MIME database for other
// kinds, "application/binary" when nothing is known; plain text that begins
// with a UTF-16 byte-order mark counts as HTML (the content given, else the
// file's own bytes, are looked at).
QString GetDocumentContentType(const QString &fileName, QIODevice *content = nullptr);

// Which files the server may hand out: files inside the document folders
// (deciphered with the server's key) and single registered files (each with
// its own key). Shared between the threads under a lock.
class TDokuServerFiles
{
public:
    void AddFolder(const QString &folder);
    void AddFile(const QString &fileName, const QString &key, bool ownKey);
    void RemoveFile(const QString &fileName);
    // Whether the existing file may be served; ownKey tells whether key holds
    // the file's own key.
    bool Lookup(const QString &fileName, QString &key, bool &ownKey) const;

private:
    struct TEntry {
        QString key;
        bool ownKey = false;
    };
    mutable QMutex m_lock;
    QStringList m_folders;
    QHash<QString, TEntry> m_files;
};

class TFormZubDokuHttpServer;

// The server; lives in the server thread.
class TQKHttpServer : public QObject
{
    Q_OBJECT

public:
    static constexpr int DefaultIdleTimeoutMs = 60000;

    TQKHttpServer(const QString &key, quint8 printFlag, TFormZubDokuHttpServer *owner);
    ~TQKHttpServer() override;

    // Listens on 127.0.0.1 on the first free port from first to last;
    // 0 when none could be bound.
    quint16 StartOnFreePort(quint16 first, quint16 last);

    // Called by the connections.
    void HandleRequest(TQKHttpConnection *connection, const QByteArray &method,
        const QByteArray &target, const QByteArray &range);
    int DecipherCount() const { return m_decipherCount.load(); }

    // How long a connection may stand still, waiting for its request or for
    // the client to read the answer, before it is dropped; for connections
    // made after the call.
    void SetIdleTimeout(int milliseconds) { m_idleTimeoutMs.store(milliseconds); }
    int OpenConnections() const { return m_openConnections.load(); }
    void ConnectionOpened() { ++m_openConnections; }
    void ConnectionClosed() { --m_openConnections; }

private:
    void OnClientConnect();
    void SendFile(TQKHttpConnection *connection, const QString &fileName, const QString &key,
        const QByteArray &range, bool withBody);

    QString m_key;
    quint8 m_printFlag;
    TFormZubDokuHttpServer *m_owner;
    QTcpServer *m_server = nullptr;
    TCryptFileCache m_cache;
    std::atomic<int> m_decipherCount { 0 };
    std::atomic<int> m_idleTimeoutMs { DefaultIdleTimeoutMs };
    std::atomic<int> m_openConnections { 0 };
};

// The owner of the server and its thread; one per process, made by
// GetDokuServer, gone with ShutDownDokuServer (also at application end).
class TFormZubDokuHttpServer : public QObject
{
    Q_OBJECT

public:
    // Starts the thread and the server on the first free port of the range;
    // raises QKException when no port can be bound.
    TFormZubDokuHttpServer(
        const QString &key, quint8 printFlag, quint16 firstPort = 3000, quint16 lastPort = 4000);
    ~TFormZubDokuHttpServer() override;

    QString GetPort() const { return QString::number(m_port); }
    QString Token() const { return m_token; }
    QString Key() const { return m_key; }
    QString Caption() const { return m_caption; }
    // The address of a path through this server.
    QString UrlFor(const QString &path) const;

    // Document folders and single files that may be served.
    TDokuServerFiles &Files() { return m_files; }
    void AddDocumentFolder(const QString &folder) { m_files.AddFolder(folder); }

    // The documents served since the last call; lets the browser forget them.
    void ClearBrowserCache();
    // Files deleted when the server goes.
    void AddTempFile(const QString &path) { m_tempFiles.append(path); }
    // The file named by the path of an address (after its token).
    QString UrlPathToFile(const QString &urlPath) const { return UrlPathToFileName(urlPath); }
    // From the server thread.
    void NoteServedDocument(const QString &path);
    QStringList ServedDocuments() const;
    int DecipherCount() const;
    // The idle time-out of the connections (60 seconds by default) and the
    // connections open now.
    void SetIdleTimeout(int milliseconds);
    int OpenConnections() const;

    // How the browser forgets a cached address; none by default.
    static void SetBrowserCacheRemover(std::function<void(const QString &url)> remover);

private:
    QString m_key;
    quint8 m_printFlag;
    QString m_token;
    quint16 m_port = 0;
    QString m_caption;
    TDokuServerFiles m_files;
    QThread *m_thread = nullptr;
    TQKHttpServer *m_server = nullptr;
    mutable QMutex m_servedLock;
    QStringList m_served;
    QStringList m_tempFiles;
};

// The process's server; the first call fixes key and print flag, later calls
// ignore theirs. Raises QKException when the server cannot be started (the
// next call tries again).
TFormZubDokuHttpServer &GetDokuServer(const QString &key, quint8 printFlag);
// Addresses beginning "http:" or "https:" unchanged (no server started);
// otherwise the path's address through the server, which may then serve it.
QString GetDokuServerUrl(const QString &pathOrUrl, const QString &key, quint8 printFlag);
// The embedded browser here needs no warm-up request; kept for the callers.
void WarmUpDokuServer();
// Stops and frees the process's server (application end; tests).
void ShutDownDokuServer();
// The process's server when one runs, else null.
TFormZubDokuHttpServer *RunningDokuServer();
