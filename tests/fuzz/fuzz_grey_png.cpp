// Fuzz target: the grey PNG reader of the drawings. A picture it makes must
// be the one Qt's reader makes of the same file (format, pixels, resolution);
// a file Qt's reader refuses as damaged must not give one.

#include "zub_fuzz_seeds.h"
#include "zub_fuzz_support.h"

#include "viewers/zub_png_decode.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    zubfuzz::StartApplication();
    QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QImage ours = DecodeGreyPng(bytes);
    if (ours.isNull())
        return 0;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "png");
    QImage qt;
    if (!reader.read(&qt) || qt.isNull())
        zubfuzz::Fault("a picture of a file Qt's reader refuses");
    if (qt.format() != ours.format() || qt.size() != ours.size() || qt != ours)
        zubfuzz::Fault("a picture other than Qt's");
    if (qt.dotsPerMeterX() != ours.dotsPerMeterX() || qt.dotsPerMeterY() != ours.dotsPerMeterY())
        zubfuzz::Fault("a resolution other than Qt's");
    return 0;
}
