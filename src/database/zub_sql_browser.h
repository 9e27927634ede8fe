#pragma once

// The list of SQL Servers of the network, asked of the SQL Server Browser
// service (UDP port 1434): a one-byte request, answered by every browser
// with the instances of its machine as "key;value;" pairs, each instance
// closed by ";;". The answers come from the network: they are only ever
// shown in a list, never run.

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

class QTimer;
class QUdpSocket;

inline constexpr quint16 SqlBrowserPort = 1434;

// One instance of an answer.
struct TZubSqlInstance {
    QString ServerName;
    QString InstanceName;
    QString Version;
    QString TcpPort; // empty without TCP
    bool Clustered = false;

    // "SERVER" for the default instance (MSSQLSERVER), else
    // "SERVER\INSTANCE": the form of the server setting.
    QString DataSource() const;
};

// The request every browser answers with all its instances.
QByteArray SqlBrowserRequest(bool broadcast);
// The instances of one answer; none when it is no browser answer or is cut
// short.
QList<TZubSqlInstance> ParseSqlBrowserResponse(const QByteArray &datagram);

// Where to ask.
struct TZubSqlBrowserTarget {
    QHostAddress Address;
    quint16 Port = SqlBrowserPort;
    // A single machine answers once: the query may end when all such
    // targets answered. A broadcast address is never waited for.
    bool Unicast = true;
};

// One query: sends the request to each target and collects the answers
// until Finish (or the deadline of Run).
class TZubSqlBrowser : public QObject
{
    Q_OBJECT

public:
    explicit TZubSqlBrowser(QObject *parent = nullptr);
    ~TZubSqlBrowser() override;

    // False when the socket cannot be opened.
    bool Start(const QList<TZubSqlBrowserTarget> &targets);
    // Starts, then waits for the answers of every unicast target, but no
    // longer than the time given (milliseconds); then stops.
    void Run(const QList<TZubSqlBrowserTarget> &targets, int timeoutMs);
    void Stop();

    // The data sources found so far, sorted, each once (compared without
    // case).
    QStringList DataSources() const;
    const QList<TZubSqlInstance> &Instances() const { return m_instances; }
    bool AllUnicastAnswered() const;

Q_SIGNALS:
    void InstancesFound();
    void Finished();

private:
    void ReadAnswers();

    QUdpSocket *m_socket = nullptr;
    QList<TZubSqlBrowserTarget> m_targets;
    QSet<int> m_answered;
    QList<TZubSqlInstance> m_instances;
};

// The SQL Servers that answer a broadcast on the local networks within the
// time given, as data sources, sorted, each once.
QStringList BrowseSqlServers(int timeoutMs = 2000);
// Sorted, each once (without case), the empty texts left out.
QStringList MergeServerLists(const QList<QStringList> &lists);
