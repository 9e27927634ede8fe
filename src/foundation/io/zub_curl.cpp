#include "foundation/io/zub_curl.h"

#include <QList>

#include <mutex>

TCurlEasy NewCurlEasy()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    TCurlEasy handle(curl_easy_init());
    if (handle)
        curl_easy_setopt(handle.get(), CURLOPT_NOSIGNAL, 1L);
    return handle;
}

QString CurlErrorText(CURLcode code, const char *errorBuffer)
{
    if (errorBuffer != nullptr && errorBuffer[0] != '\0')
        return QString::fromUtf8(errorBuffer).trimmed();
    return QString::fromUtf8(curl_easy_strerror(code));
}

QString HttpReasonPhrase(const QByteArray &statusLine)
{
    const QList<QByteArray> parts = statusLine.trimmed().split(' ');
    if (parts.size() <= 2)
        return QString();
    return QString::fromLatin1(
        statusLine.trimmed().mid(parts.at(0).size() + parts.at(1).size() + 2));
}

size_t CurlKeepStatusLine(char *data, size_t size, size_t count, void *statusLine)
{
    const QByteArray line = QByteArray(data, qsizetype(size * count)).trimmed();
    if (line.startsWith("HTTP/"))
        *static_cast<QByteArray *>(statusLine) = line;
    return size * count;
}
