// Fuzz target: GIF pictures through our giflib reader.

#include "zub_fuzz_support.h"

#include "viewers/zub_gif_io.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    zubfuzz::StartApplication();
    QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    // The buffer reads the array in place and does not copy it, so bytes must outlive it.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    TGifInfo info;
    // The frame is dropped; only the reading is tested.
    ReadGifFrame(&buffer, info);
    return 0;
}
