#pragma once

// The deciphered copies of enciphered documents that the local document
// server keeps, so that repeated and piecewise (range) requests do not
// decipher a file again. The copies are held in memory only: nothing
// deciphered ever reaches the disk. Used by the server thread only.

#include <QByteArray>
#include <QString>

#include <memory>
#include <vector>

class QIODevice;

struct TCryptFileCacheElement {
    QString fileName;
    QString key;
    quint8 printFlag = 0;
    qint64 size = 0;
    // Last use on the program clock (ClockMs).
    qint64 lastUse = 0;
    QByteArray content;
};

class TCryptFileCache
{
public:
    // A copy unused for longer than this is dropped on the next clean-up.
    static constexpr qint64 MaxIdleMs = 1200000;
    // Above this total size, or this many copies, the oldest go ...
    static constexpr qint64 MaxTotalBytes = 256000000;
    static constexpr int MaxCopies = 10;
    // ... but never one used within this time.
    static constexpr qint64 SpareRecentMs = 30000;

    // A new reading stream, at its start, over the deciphered copy of the
    // file (file name, key and print flag compared exactly); deciphers the
    // file on a miss. Null when the file cannot be deciphered.
    std::unique_ptr<QIODevice> GetStream(
        const QString &fileName, const QString &key, quint8 printFlag);
    // Drops idle copies, then the oldest while the cache is too big.
    void Cleanup();

    int Count() const { return static_cast<int>(m_elements.size()); }
    // How many files were deciphered so far.
    int DecipherCount() const { return m_decipherCount; }

private:
    TCryptFileCacheElement *Find(const QString &fileName, const QString &key, quint8 printFlag);
    TCryptFileCacheElement *AddDecrypted(
        const QString &fileName, const QString &key, quint8 printFlag);
    void EvictOldest();

    std::vector<std::unique_ptr<TCryptFileCacheElement>> m_elements;
    int m_decipherCount = 0;
};
