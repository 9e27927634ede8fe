#include "update/zub_system_proxy.h"

#include <QStringList>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace
{

// The variable in lower case, else in upper case.
QString ProxyVariable(const char *name)
{
    QByteArray value = qgetenv(name);
    if (value.isEmpty())
        value = qgetenv(QByteArray(name).toUpper().constData());
    return QString::fromLocal8Bit(value).trimmed();
}

// "http://user:secret@proxy:3128/" as "proxy:3128".
QString HostAndPort(const QString &value)
{
    if (value.isEmpty())
        return QString();
    const QUrl url = QUrl::fromUserInput(value.contains(u"://"_s) ? value : u"http://"_s + value);
    if (!url.isValid() || url.host().isEmpty())
        return QString();
    return url.port() > 0 ? url.host() + u':' + QString::number(url.port()) : url.host();
}

} // namespace

QString ProxyProtocolName(int kind)
{
    static const QStringList names { u"http"_s, u"https"_s, u"ftp"_s, u"gopher"_s, u"socks"_s };
    return names.value(kind);
}

QString GetSystemProxyText()
{
    const QString all = HostAndPort(ProxyVariable("all_proxy"));
    QStringList entries;
    bool own = false;
    for (const char *name : { "http", "https", "ftp" }) {
        const QString proxy = HostAndPort(ProxyVariable((QByteArray(name) + "_proxy").constData()));
        own = own || !proxy.isEmpty();
        const QString chosen = proxy.isEmpty() ? all : proxy;
        if (!chosen.isEmpty())
            entries.append(QString::fromLatin1(name) + u'=' + chosen);
    }
    if (!own)
        return all;
    return entries.join(u';');
}

bool ParseSystemProxy(const QString &text, int kind, QString &host, quint16 &port)
{
    host.clear();
    port = 0;
    QString rest = text.toLower();
    if (rest.isEmpty())
        return false;
    bool result = false;
    const QString key = ProxyProtocolName(kind) + u'=';
    const qsizetype at = rest.indexOf(key);
    if (at >= 0) {
        rest = rest.mid(at + key.size());
        const qsizetype end = rest.contains(u';') ? rest.indexOf(u';') : rest.indexOf(u' ');
        if (end >= 0)
            rest.truncate(end);
        result = true;
    } else if (rest.contains(u'=')) {
        // A list of other protocols' proxies names none for this one.
        return false;
    }
    const qsizetype colon = rest.indexOf(u':');
    if (colon >= 0) {
        bool ok = false;
        const uint number = rest.mid(colon + 1).toUInt(&ok);
        port = ok && number <= 0xFFFF ? quint16(number) : 0;
        host = rest.left(colon);
        result = true;
    }
    return result;
}

bool GetSystemProxy(int kind, QString &host, quint16 &port)
{
    return ParseSystemProxy(GetSystemProxyText(), kind, host, port);
}
