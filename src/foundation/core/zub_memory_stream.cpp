#include "foundation/core/zub_memory_stream.h"

#include "foundation/core/zub_exception.h"

#include <QFile>

#include <cstdlib>
#include <cstring>

namespace
{
constexpr qint32 kSmallStep = 8192;
constexpr qint32 kLargeStep = 32768;
} // namespace

TFastMemoryStream::TFastMemoryStream(bool large, QObject *parent)
    : QIODevice(parent)
    , m_capacityStep(large ? kLargeStep : kSmallStep)
{
    QIODevice::open(ReadWrite | Unbuffered);
}

TFastMemoryStream::~TFastMemoryStream()
{
    std::free(m_memory);
}

bool TFastMemoryStream::open(OpenMode mode)
{
    if (isOpen())
        QIODevice::close();
    return QIODevice::open(mode | Unbuffered);
}

char *TFastMemoryStream::Realloc(qint64 &newCapacity)
{
    if (newCapacity > 0 && newCapacity != m_size) {
        const qint64 step = m_capacityStep;
        newCapacity = (newCapacity + step - 1) & ~(step - 1);
    }
    if (newCapacity == m_capacity)
        return m_memory;
    if (newCapacity == 0) {
        std::free(m_memory);
        return nullptr;
    }
    void *block = m_capacity == 0 ? std::malloc(size_t(newCapacity))
                                  : std::realloc(m_memory, size_t(newCapacity));
    if (block == nullptr)
        throw EStreamError(
            QStringLiteral("Expandieren des Speicher-Stream wegen Speichermangel nicht möglich"));
    return static_cast<char *>(block);
}

void TFastMemoryStream::SetCapacity(qint64 newCapacity)
{
    if (newCapacity < 0)
        newCapacity = 0;
    m_memory = Realloc(newCapacity);
    m_capacity = newCapacity;
    if (m_size > m_capacity) {
        m_size = m_capacity;
        if (pos() > m_size)
            QIODevice::seek(m_size);
    }
}

void TFastMemoryStream::SetSize(qint64 newSize)
{
    if (newSize < 0)
        newSize = 0;
    const qint64 oldSize = m_size;
    SetCapacity(newSize);
    if (newSize > oldSize)
        std::memset(m_memory + oldSize, 0, size_t(newSize - oldSize));
    m_size = newSize;
    if (pos() > newSize)
        QIODevice::seek(newSize);
}

void TFastMemoryStream::Clear()
{
    SetCapacity(0);
    m_size = 0;
    QIODevice::seek(0);
}

QByteArray TFastMemoryStream::Data() const
{
    return QByteArray(m_memory, m_size);
}

qint64 TFastMemoryStream::readData(char *data, qint64 maxSize)
{
    const qint64 position = pos();
    if (position >= m_size || maxSize <= 0)
        return 0;
    const qint64 count = qMin(maxSize, m_size - position);
    std::memcpy(data, m_memory + position, size_t(count));
    return count;
}

qint64 TFastMemoryStream::writeData(const char *data, qint64 size)
{
    if (size <= 0)
        return 0;
    const qint64 position = pos();
    const qint64 end = position + size;
    if (end > m_size) {
        if (end > m_capacity)
            SetCapacity(end);
        // A gap left by seeking beyond the end reads as zeros.
        if (position > m_size)
            std::memset(m_memory + m_size, 0, size_t(position - m_size));
        m_size = end;
    }
    std::memcpy(m_memory + position, data, size_t(size));
    return size;
}

void TFastMemoryStream::LoadFromFile(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw QKException(QStringLiteral("Datei %1 kann nicht geöffnet werden").arg(fileName));
    LoadFromStream(&file);
}

void TFastMemoryStream::SaveToFile(const QString &fileName) const
{
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw QKException(QStringLiteral("Datei %1 kann nicht erstellt werden").arg(fileName));
    SaveToStream(&file);
}

void TFastMemoryStream::LoadFromStream(QIODevice *source)
{
    QIODevice::seek(0);
    if (!source->isSequential()) {
        const qint64 count = qMax<qint64>(0, source->size() - source->pos());
        SetSize(count);
        if (count > 0 && source->read(m_memory, count) != count)
            throw EStreamError(QStringLiteral("Stream-Lesefehler"));
        return;
    }
    const QByteArray bytes = source->readAll();
    SetSize(bytes.size());
    if (!bytes.isEmpty())
        std::memcpy(m_memory, bytes.constData(), size_t(bytes.size()));
}

void TFastMemoryStream::SaveToStream(QIODevice *target) const
{
    if (m_size > 0 && target->write(m_memory, m_size) != m_size)
        throw EStreamError(QStringLiteral("Stream-Schreibfehler"));
}

#include "moc_zub_memory_stream.cpp"
