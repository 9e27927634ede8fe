#pragma once

// A small HTTP server on 127.0.0.1 for the transfer tests, serving from a
// thread of its own (the transfer under test blocks the main thread). It
// keeps every request it received (head and body), serves its files with
// Content-Length, "/nolength/<file>" without it (the end of the connection
// ends the body), "/auth/<file>" only with a Basic login (401 asks for one
// first), "/slow/<file>" in small pieces with pauses, answers a POST
// with 200 and anything else with 404. A request with an absolute address
// (as sent to a proxy) is served by its path.

#include <QByteArray>
#include <QHash>
#include <QMutex>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

#include <atomic>
#include <memory>
#include <thread>

namespace updatetest
{

class THttpTestServer
{
public:
    explicit THttpTestServer(QHash<QByteArray, QByteArray> files)
        : m_files(std::move(files))
    {
        std::atomic<int> port { -1 };
        m_thread = std::thread([this, &port] {
            QTcpServer server;
            port = server.listen(QHostAddress::LocalHost) ? int(server.serverPort()) : 0;
            while (!m_stop) {
                if (!server.waitForNewConnection(50))
                    continue;
                std::unique_ptr<QTcpSocket> socket(server.nextPendingConnection());
                Serve(*socket);
            }
        });
        while (port < 0)
            std::this_thread::yield();
        m_port = port;
    }
    ~THttpTestServer()
    {
        m_stop = true;
        m_thread.join();
    }

    int Port() const { return m_port; }
    QString Url(const QString &path) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(m_port).arg(path);
    }
    // The requests received so far, each head and body as sent.
    QList<QByteArray> Requests() const
    {
        QMutexLocker lock(&m_mutex);
        return m_requests;
    }

private:
    void Serve(QTcpSocket &socket)
    {
        QByteArray request;
        while (!request.contains("\r\n\r\n") && socket.waitForReadyRead(10000))
            request += socket.readAll();
        const qsizetype headEnd = request.indexOf("\r\n\r\n");
        const QByteArray head = request.left(headEnd);
        qsizetype length = 0;
        for (const QByteArray &line : head.split('\n')) {
            if (line.toLower().startsWith("content-length:"))
                length = line.mid(15).trimmed().toLongLong();
        }
        if (head.toLower().contains("expect: 100-continue")) {
            socket.write("HTTP/1.1 100 Continue\r\n\r\n");
            socket.waitForBytesWritten(10000);
        }
        while (request.size() < headEnd + 4 + length && socket.waitForReadyRead(10000))
            request += socket.readAll();
        {
            QMutexLocker lock(&m_mutex);
            m_requests.append(request);
        }
        const QList<QByteArray> words = head.split(' ');
        const QByteArray method = words.value(0);
        QByteArray path = words.value(1);
        if (!path.startsWith('/'))
            path = QUrl::fromEncoded(path).path(QUrl::FullyEncoded).toLatin1();
        if (method == "POST") {
            Answer(socket, "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok");
        } else if (path.startsWith("/auth/") && m_files.contains(path.mid(5))
            && !head.toLower().contains("\nauthorization: basic ")) {
            Answer(socket,
                "HTTP/1.1 401 Unauthorized\r\nWWW-Authenticate: Basic realm=\"updates\"\r\n"
                "Content-Length: 0\r\nConnection: close\r\n\r\n");
        } else if (path.startsWith("/auth/") && m_files.contains(path.mid(5))) {
            const QByteArray body = m_files.value(path.mid(5));
            Answer(socket,
                "HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(body.size())
                    + "\r\nConnection: close\r\n\r\n" + body);
        } else if (path.startsWith("/nolength/") && m_files.contains(path.mid(9))) {
            Answer(socket,
                "HTTP/1.0 200 OK\r\nConnection: close\r\n\r\n" + m_files.value(path.mid(9)));
        } else if (path.startsWith("/slow/") && m_files.contains(path.mid(5))) {
            const QByteArray body = m_files.value(path.mid(5));
            socket.write("HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(body.size())
                + "\r\nConnection: close\r\n\r\n");
            // the first part of the body, then nothing more until the client
            // gives up on the transfer (or the server stops): a cancel always
            // comes before the end, however slow the machine
            socket.write(body.left(1024));
            socket.waitForBytesWritten(10000);
            while (!m_stop && socket.state() == QAbstractSocket::ConnectedState)
                socket.waitForDisconnected(100);
            Close(socket);
        } else if (m_files.contains(path)) {
            const QByteArray body = m_files.value(path);
            Answer(socket,
                "HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(body.size())
                    + "\r\nConnection: close\r\n\r\n" + body);
        } else {
            Answer(socket,
                "HTTP/1.1 404 Not Found\r\nContent-Length: 9\r\nConnection: close\r\n\r\n"
                "not found");
        }
    }
    static void Answer(QTcpSocket &socket, const QByteArray &answer)
    {
        socket.write(answer);
        socket.waitForBytesWritten(10000);
        Close(socket);
    }
    static void Close(QTcpSocket &socket)
    {
        socket.disconnectFromHost();
        if (socket.state() != QAbstractSocket::UnconnectedState)
            socket.waitForDisconnected(10000);
    }

    QHash<QByteArray, QByteArray> m_files;
    std::thread m_thread;
    std::atomic<bool> m_stop { false };
    int m_port = 0;
    mutable QMutex m_mutex;
    QList<QByteArray> m_requests;
};

} // namespace updatetest
