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
    ReadTiff(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)), picture, x, y);
    return 0;
}
