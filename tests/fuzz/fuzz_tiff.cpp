// Fuzz target: TIFF pictures through libtiff.

#include "zub_fuzz_support.h"

#include "viewers/zub_tiff_io.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    zubfuzz::StartApplication();
    QImage picture;
    int x = 0;
    int y = 0;
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    ReadTiff(bytes, picture, x, y);
    // reduced as a view shows it, and a part of it at full size
    TReducedPicture reduced;
    ReadTiffReduced(
        bytes, QRect(), [](const QSize &) { return 4; }, reduced);
    ReadTiffReduced(
        bytes, QRect(3, 2, 9, 7), [](const QSize &) { return 1; }, reduced);
    return 0;
}
