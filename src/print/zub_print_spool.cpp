/*
 * Stores byte records one after another and finds them again by a compact place number. Append
 * collects records in a memory block, and WriteBlock moves a full block to the device, where it
 * keeps the same offsets. Read therefore looks in the block for offsets from m_blockStart on and
 * in the device for those before it. The text functions pack string lists into such records and
 * unpack them.
 */
#include "print/zub_print_spool.h"

#include "foundation/core/zub_exception.h"
#include "ui/zub_translate.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryFile>

#include <cstring>
#include <limits>

using namespace Qt::StringLiterals;

// Each text is a four-byte length in the machine's own byte order, then its UTF-8 bytes without a
// terminator: "ab" takes 4 + 2 = 6 bytes.
void AppendTextsRecord(QByteArray &record, const QStringList &texts)
{
    for (const QString &text : texts) {
        const QByteArray bytes = text.toUtf8();
        const quint32 length = quint32(bytes.size());
        record.append(reinterpret_cast<const char *>(&length), sizeof length);
        record.append(bytes);
    }
}

// Starts at byte at, so a record may hold other data before its texts. On false, texts keeps those
// read before the broken one.
bool ReadTextsRecord(const QByteArray &record, qsizetype at, qsizetype count, QStringList &texts)
{
    texts.clear();
    texts.reserve(count);
    for (qsizetype c = 0; c < count; ++c) {
        quint32 length = 0;
        if (at < 0 || at + qsizetype(sizeof length) > record.size())
            return false;
        std::memcpy(&length, record.constData() + at, sizeof length);
        at += sizeof length;
        // Compared with the bytes left, so that a huge length cannot overflow a sum.
        if (qsizetype(length) > record.size() - at)
            return false;
        texts.append(QString::fromUtf8(record.constData() + at, qsizetype(length)));
        at += qsizetype(length);
    }
    return true;
}

TPrintSpool::TPrintSpool(const QString &fileTemplate, const QString &unreadableText)
    : m_fileTemplate(fileTemplate)
    , m_unreadableText(unreadableText)
{
}

TPrintSpool::TPrintSpool(std::unique_ptr<QIODevice> device, const QString &unreadableText)
    : m_unreadableText(unreadableText)
    , m_device(std::move(device))
{
}

TPrintSpool::~TPrintSpool() = default;

QString TPrintSpool::DeviceName() const
{
    if (const auto *file = qobject_cast<const QFile *>(m_device.get()))
        return file->fileName();
    return m_fileTemplate;
}

QIODevice &TPrintSpool::Device()
{
    // The temporary file is made on first need, so a spool that has not yet filled a block has
    // none.
    if (!m_device) {
        auto file = std::make_unique<QTemporaryFile>(m_fileTemplate);
        if (!file->open())
            throw QKException(TranslateW(u"!!Datei kann nicht erstellt werden:"_s) + u' '
                + m_fileTemplate + u": "_s + file->errorString());
        m_device = std::move(file);
    }
    return *m_device;
}

void TPrintSpool::WriteBlock()
{
    if (m_block.isEmpty())
        return;
    QIODevice &device = Device();
    auto *file = qobject_cast<QFileDevice *>(&device);
    // Read moves the device position, hence the seek back to the end of the written data. The
    // flush makes a file's buffered write errors show up here. After a failure the block and
    // m_blockStart are unchanged.
    if ((device.pos() != m_blockStart && !device.seek(m_blockStart))
        || device.write(m_block) != m_block.size() || (file && !file->flush()))
        throw QKException(TranslateW(u"!!Datei kann nicht erstellt werden:"_s) + u' ' + DeviceName()
            + u": "_s + device.errorString());
    m_blockStart += m_block.size();
    m_block.resize(0); // its room kept for the next block
}

quint32 TPrintSpool::Append(const QByteArray &record)
{
    // Places count units, not bytes, which lets 32 bits address more than 4 GB when Unit is above
    // 1. The division is exact because the padding ends each record on a unit boundary.
    const qint64 place = (m_blockStart + m_block.size()) / Unit;
    if (place > std::numeric_limits<quint32>::max())
        throw QKException(TranslateW(u"!!Datei kann nicht erstellt werden:"_s) + u' ' + DeviceName()
            + u": "_s + QString::number((m_blockStart + m_block.size()) >> 20) + u" MB"_s);
    if (m_block.capacity() < BlockBytes)
        m_block.reserve(BlockBytes);
    // the record's length, its bytes, and room up to the next unit
    const quint32 length = quint32(record.size());
    m_block.append(reinterpret_cast<const char *>(&length), sizeof length);
    m_block.append(record);
    // Were Unit 8, a record of 5 bytes would take 4 + 5 = 9 and get 7 zeros, so the next place is
    // two higher. The outer remainder adds nothing when the size already fits.
    m_block.append(qsizetype((Unit - m_block.size() % Unit) % Unit), '\0');
    if (m_block.size() >= BlockBytes)
        WriteBlock();
    return quint32(place);
}

QByteArray TPrintSpool::Read(quint32 place) const
{
    const qint64 offset = qint64(place) * Unit;
    const auto unreadable
        = [this] { return QKException(m_unreadableText + u": "_s + DeviceName()); };
    quint32 length = 0;
    if (offset >= m_blockStart) {
        const qint64 at = offset - m_blockStart;
        if (at + qint64(sizeof length) > m_block.size())
            throw unreadable();
        std::memcpy(&length, m_block.constData() + at, sizeof length);
        if (at + qint64(sizeof length) + length > m_block.size())
            throw unreadable();
        return m_block.mid(qsizetype(at + qint64(sizeof length)), qsizetype(length));
    }
    // The length is checked against the written part before it is used, so a damaged one cannot
    // ask for a huge read or reach into bytes left from before a Clear.
    if (!m_device || !m_device->seek(offset)
        || m_device->read(reinterpret_cast<char *>(&length), sizeof length) != sizeof length
        || offset + qint64(sizeof length) + length > m_blockStart)
        throw unreadable();
    QByteArray record = m_device->read(qint64(length));
    if (record.size() != qsizetype(length))
        throw unreadable();
    return record;
}

void TPrintSpool::Clear()
{
    // A file made from the template is dropped and made anew when needed; a device passed in is
    // kept and overwritten from its start.
    if (!m_fileTemplate.isEmpty())
        m_device.reset();
    else if (m_device)
        m_device->seek(0);
    m_block = QByteArray();
    m_blockStart = 0;
}
