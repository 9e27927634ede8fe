#include "documents/zub_crypt_file_cache.h"

#include "documents/documents_logging.h"

#include "foundation/archive/zub_crypt.h"
#include "foundation/core/zub_clock.h"
#include "foundation/core/zub_exception.h"

#include <QBuffer>

std::unique_ptr<QIODevice> TCryptFileCache::GetStream(
    const QString &fileName, const QString &key, quint8 printFlag)
{
    TCryptFileCacheElement *element = Find(fileName, key, printFlag);
    if (element)
        element->lastUse = ClockMs();
    else
        element = AddDecrypted(fileName, key, printFlag);
    if (!element)
        return nullptr;
    auto stream = std::make_unique<QBuffer>();
    stream->setData(element->content); // shares the bytes, no copy
    stream->open(QIODevice::ReadOnly);
    return stream;
}

TCryptFileCacheElement *TCryptFileCache::Find(
    const QString &fileName, const QString &key, quint8 printFlag)
{
    for (const auto &element : m_elements) {
        if (element->fileName == fileName && element->key == key && element->printFlag == printFlag)
            return element.get();
    }
    return nullptr;
}

TCryptFileCacheElement *TCryptFileCache::AddDecrypted(
    const QString &fileName, const QString &key, quint8 printFlag)
{
    auto element = std::make_unique<TCryptFileCacheElement>();
    element->fileName = fileName;
    element->key = key;
    element->printFlag = printFlag;
    element->lastUse = ClockMs();
    try {
        QBuffer target(&element->content);
        target.open(QIODevice::WriteOnly);
        ++m_decipherCount;
        if (!DecryptFileToStream(fileName, &target, key))
            return nullptr;
    } catch (const std::exception &e) {
        qCWarning(lcDocuments) << "document not deciphered:" << fileName << GetExceptionMessage(e);
        return nullptr;
    }
    element->size = element->content.size();
    m_elements.push_back(std::move(element));
    return m_elements.back().get();
}

void TCryptFileCache::Cleanup()
{
    const qint64 now = ClockMs();
    qint64 total = 0;
    for (auto it = m_elements.size(); it-- > 0;) {
        if (now - m_elements[it]->lastUse > MaxIdleMs)
            m_elements.erase(m_elements.begin() + static_cast<qsizetype>(it));
        else
            total += m_elements[it]->size;
    }
    if (total > MaxTotalBytes && m_elements.size() > 3) {
        EvictOldest();
        EvictOldest();
    }
    if (m_elements.size() > static_cast<size_t>(MaxCopies)) {
        EvictOldest();
        EvictOldest();
    }
}

void TCryptFileCache::EvictOldest()
{
    const qint64 now = ClockMs();
    auto oldest = m_elements.end();
    for (auto it = m_elements.begin(); it != m_elements.end(); ++it) {
        if (now - (*it)->lastUse <= SpareRecentMs)
            continue;
        if (oldest == m_elements.end() || (*it)->lastUse < (*oldest)->lastUse)
            oldest = it;
    }
    if (oldest != m_elements.end())
        m_elements.erase(oldest);
}
