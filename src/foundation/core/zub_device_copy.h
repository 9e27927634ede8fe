#pragma once

// Reading and copying devices in chunks, the one way for every kind of
// device. A file ends at its size; a sequential device (a pipe, a socket, a
// process) ends when it has no more to give: when it has nothing yet, it is
// waited for, so a slow writer never cuts the data short.

#include <QtGlobal>

#include <functional>

class QByteArray;
class QIODevice;

// How long a sequential device may stay silent before its data counts as ended.
inline constexpr int kSequentialReadWaitMs = 30000;

// The chunk size of the copies that do not choose their own.
inline constexpr qint64 kDefaultCopyChunk = 64 * 1024;

// Reads up to maxSize bytes into data: at least one byte, or 0 when the data
// has ended. Raises EStreamError when the device reports a read error.
qint64 ReadDeviceChunk(QIODevice *device, char *data, qint64 maxSize);

// Reads size bytes; fewer only when the data ends first.
QByteArray ReadDeviceBlock(QIODevice *device, qint64 size);

// Writes all bytes; raises EStreamError when the device takes fewer.
void WriteDeviceBytes(QIODevice *device, const char *data, qint64 size);
void WriteDeviceBytes(QIODevice *device, const QByteArray &bytes);

// Copies the source from its position to its end into the target, chunk by
// chunk; progress (when given) hears the bytes copied so far after each
// chunk. The number of bytes copied.
qint64 CopyDevice(QIODevice *source, QIODevice *target, qint64 chunkSize = kDefaultCopyChunk,
    const std::function<void(qint64 copied)> &progress = {});
