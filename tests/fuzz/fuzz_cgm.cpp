// Fuzz target: CGM drawings, binary and clear text: rendered small, so that
// each input is quick.

#include "zub_fuzz_support.h"

#include "viewers/zub_cgm_render.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    zubfuzz::StartApplication();
    RenderCgm(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)), 20, 250000);
    return 0;
}
