// Fuzz target: SVG drawings in our document model: parsing, the bounding box
// of the first elements, and what the mouse hits on a grid of points.

#include "zub_fuzz_support.h"

#include "viewers/svg/zub_svg_dom.h"

#include <QByteArray>
#include <QDomElement>

#include <cstddef>
#include <cstdint>
#include <exception>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    zubfuzz::StartApplication();
    try {
        const auto dom = TSvgDom::FromData(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
        const QDomElement root = dom->RootElement();
        int count = 0;
        for (QDomElement e = root; !e.isNull() && count < 8; ++count) {
            try {
                dom->BBox(e);
            } catch (const std::exception &) {
            }
            // depth first through the first 8 elements
            QDomElement next = e.firstChildElement();
            while (next.isNull() && !e.isNull()) {
                next = e.nextSiblingElement();
                e = e.parentNode().toElement();
            }
            e = next;
        }
        dom->SetViewportSize(QSizeF(200, 200));
        for (int y = 0; y < 200; y += 50)
            for (int x = 0; x < 200; x += 50)
                dom->HitTest(dom->ClientToUser(QPointF(x, y)));
    } catch (const std::exception &) {
    }
    return 0;
}
