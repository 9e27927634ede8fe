// Fuzz target: EMF drawings, rasterised small.

#include "zub_fuzz_support.h"

#include "viewers/zub_picture_format.h"
#include "viewers/zub_vector_drawings.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    zubfuzz::StartApplication();
    SetVectorDrawingPixelLimit(250000);
    QImage picture;
    QString error;
    // The result, the picture and the error text go unchecked: a damaged drawing may be refused,
    // but must not crash the reader.
    RenderVectorDrawing(
        QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)), pfEmf, picture, error);
    return 0;
}
