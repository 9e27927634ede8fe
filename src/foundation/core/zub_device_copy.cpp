#include "foundation/core/zub_device_copy.h"

#include "foundation/core/zub_exception.h"
#include "foundation/core/zub_translate_hook.h"

#include <QByteArray>
#include <QIODevice>

using namespace Qt::StringLiterals;

namespace
{

QString WithReason(const QString &markedText, const QIODevice *device)
{
    const QString text = TranslateMarkedText(markedText);
    const QString reason = device->errorString();
    return reason.isEmpty() ? text : text + u": "_s + reason;
}

} // namespace

qint64 ReadDeviceChunk(QIODevice *device, char *data, qint64 maxSize)
{
    if (maxSize <= 0)
        return 0;
    for (;;) {
        const qint64 got = device->read(data, maxSize);
        if (got < 0) {
            // A socket or pipe whose other end closed shuts itself: its data has ended.
            if (device->isSequential() && !device->isOpen())
                return 0;
            throw EStreamError(WithReason(u"!!Stream-Lesefehler"_s, device));
        }
        // A sequential device may have no data yet; it has ended when
        // waiting for more fails.
        if (got > 0 || !device->isSequential() || !device->waitForReadyRead(kSequentialReadWaitMs))
            return got;
    }
}

QByteArray ReadDeviceBlock(QIODevice *device, qint64 size)
{
    QByteArray block(qMax<qint64>(size, 0), Qt::Uninitialized);
    qint64 filled = 0;
    while (filled < size) {
        const qint64 got = ReadDeviceChunk(device, block.data() + filled, size - filled);
        if (got == 0)
            break;
        filled += got;
    }
    block.truncate(filled);
    return block;
}

void WriteDeviceBytes(QIODevice *device, const char *data, qint64 size)
{
    if (size > 0 && device->write(data, size) != size)
        throw EStreamError(WithReason(u"!!Stream-Schreibfehler"_s, device));
}

void WriteDeviceBytes(QIODevice *device, const QByteArray &bytes)
{
    WriteDeviceBytes(device, bytes.constData(), bytes.size());
}

qint64 CopyDevice(QIODevice *source, QIODevice *target, qint64 chunkSize,
    const std::function<void(qint64 copied)> &progress)
{
    QByteArray buffer(qMax<qint64>(chunkSize, 1), Qt::Uninitialized);
    qint64 copied = 0;
    for (;;) {
        const qint64 got = ReadDeviceChunk(source, buffer.data(), buffer.size());
        if (got == 0)
            return copied;
        WriteDeviceBytes(target, buffer.constData(), got);
        copied += got;
        if (progress)
            progress(copied);
    }
}
