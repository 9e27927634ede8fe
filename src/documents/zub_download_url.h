#pragma once

// Fetching one http(s) address into a local file (libcurl), for XML
// documents that name their style sheets by address.

#include <QString>
#include <QStringList>

// An http:// or https:// address (in any case).
bool IsHttpAddress(const QString &name);

class TQKDownloadUrl
{
public:
    // Seconds the whole transfer may take.
    int TimeoutSeconds = 10;

    // Writes the body of the answer into the local file. False, with a
    // message, for an error, an answer other than 200 (the file is removed
    // then) or an address that is not http(s).
    bool Download(const QString &url, const QString &localFile);

    const QStringList &Messages() const { return m_messages; }

private:
    QStringList m_messages;
};
