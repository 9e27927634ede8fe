// Fuzz target: DXF drawings: rendered small, so that each input is quick.

#include "zub_fuzz_support.h"

#include "viewers/zub_dxf_reader.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    zubfuzz::StartApplication();
    RenderDxf(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)), 96, 250000);
    return 0;
}
