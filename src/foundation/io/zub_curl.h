#pragma once

// The one home of libcurl in the program: its process-wide set-up, easy
// handles that clean up after themselves, the texts of failed transfers and
// the status line of an HTTP answer (the last one, after redirections).

#include <QByteArray>
#include <QString>

#include <curl/curl.h>

#include <memory>

struct TCurlEasyDeleter {
    void operator()(CURL *handle) const { curl_easy_cleanup(handle); }
};
using TCurlEasy = std::unique_ptr<CURL, TCurlEasyDeleter>;

// A new easy handle, the library set up first (once per process); null when
// libcurl cannot make one. Signals are never used (CURLOPT_NOSIGNAL).
TCurlEasy NewCurlEasy();

// The text of a failed transfer: the handle's error buffer when it holds one,
// else libcurl's text of the code.
QString CurlErrorText(CURLcode code, const char *errorBuffer);

// The words after the code of a status line ("HTTP/1.1 404 Not Found" gives
// "Not Found"); empty when it has none.
QString HttpReasonPhrase(const QByteArray &statusLine);

// A header callback (CURLOPT_HEADERFUNCTION) that keeps the last status line
// in the QByteArray given as CURLOPT_HEADERDATA.
size_t CurlKeepStatusLine(char *data, size_t size, size_t count, void *statusLine);
