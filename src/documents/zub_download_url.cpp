/*
 * Streams the body of an http(s) address straight into a local file and leaves a message for each
 * failure. Download checks the address, the curl handle and the local file before it starts the
 * transfer; libcurl then calls WriteBody for each piece of the body. Messages add up over the
 * calls made on one object.
 */
#include "documents/zub_download_url.h"

#include "documents/documents_logging.h"

#include "foundation/io/zub_curl.h"

#include <QFile>
#include <QUrl>

#include <memory>

using namespace Qt::StringLiterals;

bool IsHttpAddress(const QString &name)
{
    return name.startsWith(u"http://"_s, Qt::CaseInsensitive)
        || name.startsWith(u"https://"_s, Qt::CaseInsensitive);
}

namespace
{

// Passed to WriteBody through libcurl's user pointer; it must live until curl_easy_perform
// returns.
struct TTransfer {
    QFile *file = nullptr;
    bool writeFailed = false;
};

size_t WriteBody(char *data, size_t size, size_t count, void *user)
{
    auto *transfer = static_cast<TTransfer *>(user);
    const qint64 bytes = qint64(size * count);
    // Returning fewer bytes than were handed over makes libcurl stop the transfer, so a full disk
    // ends the download at once.
    if (transfer->file->write(data, bytes) != bytes) {
        transfer->writeFailed = true;
        return 0;
    }
    return size_t(bytes);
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
    const TCurlEasy curl = NewCurlEasy();
    if (!curl) {
        m_messages.append(u"ErrorCode %1: %2"_s.arg(int(CURLE_FAILED_INIT)).arg(url));
        return false;
    }
    QFile file(localFile);
    // From here on an earlier file of this name is lost: it is emptied now and removed if the
    // transfer fails. The returns above leave it untouched.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        m_messages.append(
            u"ErrorCode %1: %2"_s.arg(int(CURLE_WRITE_ERROR)).arg(file.errorString()));
        return false;
    }
    TTransfer transfer;
    transfer.file = &file;
    QByteArray statusLine;
    char errorText[CURL_ERROR_SIZE] = {};
    const QByteArray urlBytes = address.toEncoded();
    CURL *handle = curl.get();
    curl_easy_setopt(handle, CURLOPT_URL, urlBytes.constData());
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
    // The scheme test above sees only the first address, so redirects need their own limit to http
    // and https.
    curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(handle, CURLOPT_MAXREDIRS, 5L);
    // curl_easy_setopt takes variable arguments and expects a long for numeric options, hence the
    // cast and the L suffixes.
    curl_easy_setopt(handle, CURLOPT_TIMEOUT, long(TimeoutSeconds));
    curl_easy_setopt(handle, CURLOPT_BUFFERSIZE, 64000L);
    curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &WriteBody);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(handle, CURLOPT_HEADERFUNCTION, &CurlKeepStatusLine);
    curl_easy_setopt(handle, CURLOPT_HEADERDATA, &statusLine);
    const CURLcode result = curl_easy_perform(handle);
    // Closed before the result is judged, so that buffered data is written out and the file can be
    // removed on systems that refuse to delete an open one.
    file.close();

    bool ok = result == CURLE_OK && !transfer.writeFailed;
    if (!ok) {
        m_messages.append(
            u"ErrorCode %1: %2"_s.arg(int(result)).arg(CurlErrorText(result, errorText)));
    } else {
        long status = 0;
        curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status);
        // For libcurl an answer such as 404 is a successful transfer, and its body is already in
        // the file; the status decides whether the file stays.
        if (status != 200) {
            m_messages.append(
                u"StatusCode: %1, Message: %2"_s.arg(status).arg(HttpReasonPhrase(statusLine)));
            ok = false;
        }
    }
    if (!ok)
        QFile::remove(localFile);
    qCDebug(lcDocuments) << "download" << url << (ok ? "done" : "failed");
    return ok;
}
