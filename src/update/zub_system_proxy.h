#pragma once

// The proxy the system prescribes for a protocol. Here the system's Internet
// settings are the environment variables http_proxy, https_proxy, ftp_proxy
// and all_proxy (in either case); they are read into a proxy list of the form
// "http=host:port;https=host:port;ftp=host:port", or a single "host:port"
// when only all_proxy is set, and the list is read as the program always did.

#include <QString>

// 0 "http", 1 "https", 2 "ftp", 3 "gopher", 4 "socks"; empty for any other.
QString ProxyProtocolName(int kind);

// The proxy list of the environment; empty for a direct connection.
QString GetSystemProxyText();

// The proxy of the kind in the list: host (lower case) and port (0 when it
// names none). False with an empty host and port 0 when the list is empty or
// names other protocols only; true with an empty host for an entry without
// port ("ftp=proxy2").
bool ParseSystemProxy(const QString &text, int kind, QString &host, quint16 &port);
// The same on the environment's list.
bool GetSystemProxy(int kind, QString &host, quint16 &port);
