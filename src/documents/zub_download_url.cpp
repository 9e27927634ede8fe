#include "documents/zub_download_url.h"

#include "documents/documents_logging.h"

#include <QFile>
#include <QUrl>

#include <curl/curl.h>

#include <memory>
#include <mutex>

using namespace Qt::StringLiterals;

namespace
{

void InitCurlOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct TTransfer {
    QFile *file = nullptr;
    bool writeFailed = false;
    QByteArray statusLine;
};

size_t WriteBody(char *data, size_t size, size_t count, void *user)
{
    auto *transfer = static_cast<TTransfer *>(user);
    const qint64 bytes = qint64(size * count);
    if (transfer->file->write(data, bytes) != bytes) {
        transfer->writeFailed = true;
        return 0;
    }
    return size_t(bytes);
}

size_t ReadHeader(char *data, size_t size, size_t count, void *user)
{
    auto *transfer = static_cast<TTransfer *>(user);
    const QByteArray line = QByteArray(data, qsizetype(size * count)).trimmed();
    // The last status line wins (redirections).
    if (line.startsWith("HTTP/"))
        transfer->statusLine = line;
    return size * count;
}

} // namespace

bool TQKDownloadUrl::Download(const QString &url, const QString &localFile)
{
    const QUrl address(url);
    const QString scheme = address.scheme().toLower();
    if (!address.isValid() || (scheme != u"http"_s && scheme != u"https"_s)) {
        m_messages.append(u"ErrorCode %1: %2"_s.arg(int(CURLE_UNSUPPORTED_PROTOCOL)).arg(url));
        return false;
    }
    InitCurlOnce();
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), &curl_easy_cleanup);
    if (!curl) {
        m_messages.append(u"ErrorCode %1: %2"_s.arg(int(CURLE_FAILED_INIT)).arg(url));
        return false;
    }
    QFile file(localFile);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        m_messages.append(
            u"ErrorCode %1: %2"_s.arg(int(CURLE_WRITE_ERROR)).arg(file.errorString()));
        return false;
    }
    TTransfer transfer;
    transfer.file = &file;
    char errorText[CURL_ERROR_SIZE] = {};
    const QByteArray urlBytes = address.toEncoded();
    CURL *handle = curl.get();
    curl_easy_setopt(handle, CURLOPT_URL, urlBytes.constData());
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(handle, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(handle, CURLOPT_TIMEOUT, long(TimeoutSeconds));
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle, CURLOPT_BUFFERSIZE, 64000L);
    curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &WriteBody);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(handle, CURLOPT_HEADERFUNCTION, &ReadHeader);
    curl_easy_setopt(handle, CURLOPT_HEADERDATA, &transfer);
    const CURLcode result = curl_easy_perform(handle);
    file.close();

    bool ok = result == CURLE_OK && !transfer.writeFailed;
    if (!ok) {
        const QString text = errorText[0] ? QString::fromUtf8(errorText)
                                          : QString::fromUtf8(curl_easy_strerror(result));
        m_messages.append(u"ErrorCode %1: %2"_s.arg(int(result)).arg(text));
    } else {
        long status = 0;
        curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status);
        if (status != 200) {
            // "HTTP/1.1 404 Not Found": the words after the code.
            const QList<QByteArray> parts = transfer.statusLine.split(' ');
            const QString reason = parts.size() > 2 ? QString::fromLatin1(transfer.statusLine.mid(
                                       parts.at(0).size() + parts.at(1).size() + 2))
                                                    : QString();
            m_messages.append(u"StatusCode: %1, Message: %2"_s.arg(status).arg(reason));
            ok = false;
        }
    }
    if (!ok)
        QFile::remove(localFile);
    qCDebug(lcDocuments) << "download" << url << (ok ? "done" : "failed");
    return ok;
}
