#pragma once

// A memory stream that grows in coarse steps: 8 KB, or 32 KB for streams
// that hold large files, so multi-megabyte buffers are moved seldom while
// they grow. It is a random-access QIODevice, open for reading and writing
// from the start, so readers and writers of file formats take it directly.

#include <QIODevice>
#include <QString>

class TFastMemoryStream : public QIODevice
{
    Q_OBJECT

public:
    explicit TFastMemoryStream(bool large = false, QObject *parent = nullptr);
    ~TFastMemoryStream() override;

    // The growth step in bytes: 32,768 for a large stream, else 8,192.
    qint32 CapacityStep() const { return m_capacityStep; }

    // The memory block (null when the stream holds no memory).
    char *Memory() { return m_memory; }
    const char *Memory() const { return m_memory; }
    qint64 Size() const { return m_size; }
    // Sets the size; the position stays unless it lies beyond the new end.
    // New bytes are zero.
    void SetSize(qint64 newSize);
    qint64 Capacity() const { return m_capacity; }
    // Sets the capacity through Realloc(); a capacity below the size cuts
    // the stream to it.
    void SetCapacity(qint64 newCapacity);
    qint64 Position() const { return pos(); }
    void SetPosition(qint64 position) { seek(position); }
    // Releases the memory: size, capacity and position become 0.
    void Clear();
    // A copy of the bytes.
    QByteArray Data() const;

    // Replaces the content by the file's bytes (position 0). Raises
    // QKException when the file cannot be read.
    void LoadFromFile(const QString &fileName);
    // Writes all bytes to the file, creating or overwriting it. Raises
    // QKException when the file cannot be written.
    void SaveToFile(const QString &fileName) const;
    // Replaces the content by what the device still has to read.
    void LoadFromStream(QIODevice *source);
    // Writes all bytes to the device. Raises EStreamError when it fails.
    void SaveToStream(QIODevice *target) const;

    // QIODevice
    bool open(OpenMode mode) override;
    bool isSequential() const override { return false; }
    qint64 size() const override { return m_size; }

protected:
    // Computes the capacity of a request and moves the block: a request
    // that is above 0 and differs from the size is rounded up to the next
    // multiple of CapacityStep(); a request equal to the size is taken
    // exactly. Returns the block for the (rounded) capacity; 0 releases it.
    // Raises EStreamError when memory runs out (the old block stays).
    virtual char *Realloc(qint64 &newCapacity);

    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *data, qint64 size) override;

private:
    char *m_memory = nullptr;
    qint64 m_size = 0;
    qint64 m_capacity = 0;
    qint32 m_capacityStep = 0;
};
