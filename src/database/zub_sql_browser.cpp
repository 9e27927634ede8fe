/*
 * Finds SQL Server instances in the network by sending a one-byte UDP request to each target and
 * collecting the answers until a deadline. Start opens the socket and sends, ReadAnswers parses
 * what arrives into m_instances, and Run wraps both in a local event loop for callers that want to
 * wait. Targets are either broadcast addresses, with an unknown number of answers, or single
 * servers, whose answers are ticked off in m_answered so that waiting can end early. DataSources
 * turns the instances into sorted connection names, and BrowseSqlServers does the whole search
 * with broadcasts.
 */
#include "database/zub_sql_browser.h"

#include "database/database_logging.h"

#include "foundation/core/zub_codepage.h"

#include <QEventLoop>
#include <QNetworkInterface>
#include <QTimer>
#include <QUdpSocket>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace
{
// The request kinds of the browser protocol and its answer.
constexpr char BroadcastRequest = 0x02;
constexpr char UnicastRequest = 0x03;
constexpr unsigned char ServerResponse = 0x05;
} // namespace

QString TZubSqlInstance::DataSource() const
{
    // The default instance is addressed by the server name alone, a named one with a backslash:
    // server "DB1" with instance "TEST" gives "DB1\TEST".
    if (InstanceName.isEmpty() || InstanceName.compare(u"MSSQLSERVER"_s, Qt::CaseInsensitive) == 0)
        return ServerName;
    return ServerName + u'\\' + InstanceName;
}

QByteArray SqlBrowserRequest(bool broadcast)
{
    return QByteArray(1, broadcast ? BroadcastRequest : UnicastRequest);
}

// An answer is one type byte, a two-byte length and then the text. Anything too short, of another
// type or cut off gives an empty list, which ReadAnswers takes as no answer.
QList<TZubSqlInstance> ParseSqlBrowserResponse(const QByteArray &datagram)
{
    QList<TZubSqlInstance> instances;
    if (datagram.size() < 3 || static_cast<unsigned char>(datagram.at(0)) != ServerResponse)
        return instances;
    // The length has its low byte first: 0x2C 0x01 means 300. The casts keep bytes from 0x80 up
    // from turning negative.
    const int length = static_cast<unsigned char>(datagram.at(1))
        | (static_cast<unsigned char>(datagram.at(2)) << 8);
    if (length > datagram.size() - 3)
        return instances;
    // The answer is in the server's 8-bit code page.
    const QString text = Cp1252ToWide(QByteArrayView(datagram).sliced(3, length));
    // A double semicolon ends each instance, so one datagram can describe several instances of a
    // server.
    const QStringList blocks = text.split(u";;"_s, Qt::SkipEmptyParts);
    for (const QString &block : blocks) {
        const QStringList parts = block.split(u';');
        TZubSqlInstance instance;
        // Names and values alternate, as in "ServerName;DB1;InstanceName;TEST". A last name
        // without a value is ignored, and so are unknown names.
        for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
            const QString key = parts.at(i).trimmed();
            const QString value = parts.at(i + 1).trimmed();
            if (key.compare(u"ServerName"_s, Qt::CaseInsensitive) == 0)
                instance.ServerName = value;
            else if (key.compare(u"InstanceName"_s, Qt::CaseInsensitive) == 0)
                instance.InstanceName = value;
            else if (key.compare(u"Version"_s, Qt::CaseInsensitive) == 0)
                instance.Version = value;
            else if (key.compare(u"tcp"_s, Qt::CaseInsensitive) == 0)
                instance.TcpPort = value;
            else if (key.compare(u"IsClustered"_s, Qt::CaseInsensitive) == 0)
                instance.Clustered = value.compare(u"Yes"_s, Qt::CaseInsensitive) == 0;
        }
        if (!instance.ServerName.isEmpty())
            instances.append(instance);
    }
    return instances;
}

TZubSqlBrowser::TZubSqlBrowser(QObject *parent)
    : QObject(parent)
{
}

TZubSqlBrowser::~TZubSqlBrowser() = default;

bool TZubSqlBrowser::Start(const QList<TZubSqlBrowserTarget> &targets)
{
    Stop();
    m_targets = targets;
    m_answered.clear();
    m_socket = new QUdpSocket(this);
    // Port 0 lets the system choose a free port; the servers answer to the port the request came
    // from.
    if (!m_socket->bind(QHostAddress(QHostAddress::AnyIPv4), 0)) {
        qCDebug(lcDatabase) << "SQL browser: no socket:" << m_socket->errorString();
        Stop();
        return false;
    }
    connect(m_socket, &QUdpSocket::readyRead, this, &TZubSqlBrowser::ReadAnswers);
    for (const TZubSqlBrowserTarget &target : std::as_const(m_targets)) {
        const QByteArray request = SqlBrowserRequest(!target.Unicast);
        // A target that cannot be reached is only logged, so the other targets still get their
        // request.
        if (m_socket->writeDatagram(request, target.Address, target.Port) < 0)
            qCDebug(lcDatabase) << "SQL browser: not sent:" << m_socket->errorString();
    }
    return true;
}

void TZubSqlBrowser::Stop()
{
    if (!m_socket)
        return;
    m_socket->close();
    // Deleted later, because Stop may be called from a handler of InstancesFound, while the
    // socket's own signal is still being delivered.
    m_socket->deleteLater();
    m_socket = nullptr;
}

void TZubSqlBrowser::ReadAnswers()
{
    bool found = false;
    while (m_socket && m_socket->hasPendingDatagrams()) {
        QHostAddress sender;
        quint16 port = 0;
        QByteArray datagram(int(qMax<qint64>(m_socket->pendingDatagramSize(), 0)), '\0');
        const qint64 size
            = m_socket->readDatagram(datagram.data(), datagram.size(), &sender, &port);
        if (size < 0)
            continue;
        datagram.truncate(size);
        const QList<TZubSqlInstance> instances = ParseSqlBrowserResponse(datagram);
        if (instances.isEmpty())
            continue;
        for (qsizetype i = 0; i < m_targets.size(); ++i) {
            const TZubSqlBrowserTarget &target = m_targets.at(i);
            // An answer counts for a single server only if both address and port are those that
            // were asked. Its instances are kept in either case.
            if (target.Unicast && target.Port == port && target.Address.isEqual(sender))
                m_answered.insert(int(i));
        }
        m_instances.append(instances);
        found = true;
    }
    if (found)
        Q_EMIT InstancesFound();
    if (AllUnicastAnswered())
        Q_EMIT Finished();
}

// True only when there is at least one target and each is a single server that has answered. One
// broadcast target makes it false for good, since nobody knows how many servers will still reply.
bool TZubSqlBrowser::AllUnicastAnswered() const
{
    bool any = false;
    for (qsizetype i = 0; i < m_targets.size(); ++i) {
        if (!m_targets.at(i).Unicast)
            return false;
        any = true;
        if (!m_answered.contains(int(i)))
            return false;
    }
    return any;
}

void TZubSqlBrowser::Run(const QList<TZubSqlBrowserTarget> &targets, int timeoutMs)
{
    if (!Start(targets))
        return;
    QEventLoop loop;
    QTimer deadline;
    deadline.setSingleShot(true);
    connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
    // Whichever comes first ends the wait: the deadline or the last expected answer.
    connect(this, &TZubSqlBrowser::Finished, &loop, &QEventLoop::quit);
    deadline.start(qMax(0, timeoutMs));
    if (!AllUnicastAnswered())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    Stop();
}

QStringList TZubSqlBrowser::DataSources() const
{
    QStringList sources;
    for (const TZubSqlInstance &instance : m_instances)
        sources.append(instance.DataSource());
    // A server reached over several networks answers more than once; merging leaves one entry for
    // it.
    return MergeServerLists({ sources });
}

QStringList MergeServerLists(const QList<QStringList> &lists)
{
    QStringList merged;
    for (const QStringList &list : lists) {
        for (const QString &entry : list) {
            const QString name = entry.trimmed();
            // Names are compared without case and the first spelling stays: "db1" and " DB1 " give
            // only "db1".
            if (!name.isEmpty() && !merged.contains(name, Qt::CaseInsensitive))
                merged.append(name);
        }
    }
    std::sort(merged.begin(), merged.end(),
        [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return merged;
}

// Blocks for the whole timeout, because with broadcast targets alone the search never finishes
// early.
QStringList BrowseSqlServers(int timeoutMs)
{
    QList<TZubSqlBrowserTarget> targets;
    targets.append({ QHostAddress(QHostAddress::Broadcast), SqlBrowserPort, false });
    // The broadcast address of every local network as well: the general
    // broadcast leaves by one interface only.
    const QList<QNetworkInterface> interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface &interface : interfaces) {
        if (!(interface.flags() & QNetworkInterface::IsUp)
            || !(interface.flags() & QNetworkInterface::CanBroadcast))
            continue;
        const QList<QNetworkAddressEntry> entries = interface.addressEntries();
        for (const QNetworkAddressEntry &entry : entries) {
            // Entries without a broadcast address, such as IPv6 ones, are skipped.
            if (!entry.broadcast().isNull())
                targets.append({ entry.broadcast(), SqlBrowserPort, false });
        }
    }
    TZubSqlBrowser browser;
    browser.Run(targets, timeoutMs);
    return browser.DataSources();
}

#include "moc_zub_sql_browser.cpp"
