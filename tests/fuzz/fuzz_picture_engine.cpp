// Fuzz target: the picture engine's loading from a stream, as viewers and
// icon containers load pictures: the format detection, then Qt's readers
// (BMP, GIF, JPEG, PNG, icons) or ours. EPS is left out: Ghostscript runs in
// a child process of its own.

#include "zub_fuzz_support.h"

#include "viewers/zub_picture_engine.h"
#include "viewers/zub_picture_format.h"
#include "viewers/zub_vector_drawings.h"

#include <QBuffer>
#include <QByteArray>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    zubfuzz::StartApplication();
    SetVectorDrawingPixelLimit(250000);
    QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    if (DetectVectorDrawing(bytes) == pfEps)
        return 0;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    PictureEngine engine;
    engine.LoadFromStream(&buffer);
    // as a view of 16 x 16 pixels loads it, and a part zoomed in
    PictureEngine shown;
    shown.SetFitBox(QSize(16, 16));
    if (shown.LoadFromStream(&buffer) && shown.NeedsDetail(QRect(0, 0, 8, 8), 8, 8))
        shown.DecodeDetail(QRect(0, 0, 8, 8), 8, 8);
    return 0;
}
