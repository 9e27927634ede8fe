// Fuzz target: PCX pictures.

#include "zub_fuzz_support.h"

#include "viewers/zub_pcx.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    zubfuzz::StartApplication();
    int dpiX = 0;
    int dpiY = 0;
    QString error;
    // Result, resolution and error text are ignored: a damaged picture may be refused, but reading
    // it must not crash.
    ReadPcx(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)), dpiX, dpiY, &error);
    return 0;
}
