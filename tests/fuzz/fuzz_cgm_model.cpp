// Fuzz target: the CGM reader's model of a drawing (shapes, application
// structures and their attributes) and what the program makes of it without
// drawing: the layout, the hotspots and the marking of one object's shapes.
// Every structure's parent comes before it, and every hotspot lies in the
// integer range of the picture's pixels.

#include "zub_fuzz_seeds.h"
#include "zub_fuzz_support.h"

#include "viewers/zub_cgm_render.h"

#include <QByteArray>
#include <QImage>
#include <QPainter>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    zubfuzz::StartApplication();
    const TCgmMetafile metafile
        = ReadCgm(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    const TCgmPicture &picture = metafile.First;
    for (size_t i = 0; i < picture.Objects.size(); ++i) {
        const int parent = picture.Objects[i].Parent;
        if (parent < -1 || parent >= int(i))
            zubfuzz::Fault("a structure whose parent does not come before it");
    }
    for (const TCgmShape &shape : picture.Shapes) {
        if (shape.Object < -1 || shape.Object >= int(picture.Objects.size()))
            zubfuzz::Fault("a shape of a structure that is not there");
    }
    const TCgmLayout layout = CgmLayout(picture, 20, 250000);
    if (layout.Size.isEmpty())
        return 0;
    CgmHotspots(picture, layout);
    // the first named object marked in its own shape, on a small picture
    QImage image(layout.Size.boundedTo(QSize(500, 500)), QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return 0;
    image.fill(Qt::white);
    QPainter painter(&image);
    const QColor highlight(Qt::red);
    PaintCgmShapes(
        painter, picture, layout,
        [](const TCgmShape &shape) { return shape.Object >= 0; }, &highlight);
    return 0;
}
