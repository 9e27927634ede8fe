#pragma once

// CGM drawings as pictures of the raster engine, and their hotspots. The
// first picture is drawn on its background at a resolution: a picture with
// metric scaling at its size, an abstract one with its longer side as long
// as an A4 page's; shrunk to the pixel bound. Every named grobject is a
// hotspot: the rectangle around its region, or else around its elements,
// in the pixels of the same picture.

#include "viewers/zub_cgm_reader.h"

#include <QImage>
#include <QPainterPath>
#include <QRect>
#include <QSize>
#include <QString>
#include <QTransform>

#include <functional>

#include <vector>

class QPainter;

struct TCgmLayout {
    QTransform ToPixels; // VDC to picture pixels, y growing downwards
    QSize Size;
    double Dpi = 300; // the resolution the picture is drawn at
};

struct TCgmHotspot {
    QString Name;
    QString Id;
    QString LinkUri;
    QRect Rect; // picture pixels
};

struct TCgmRenderResult {
    QImage Picture; // null when the drawing could not be read
    int Sheets = 0; // pictures in the file; the first is drawn
    int Shapes = 0;
    int Skipped = 0;
    std::vector<TCgmHotspot> Hotspots;
    QString Error;
};

// The layout of the picture at dpi dots per inch within maxPixels; an empty
// size when the VDC extent is empty.
TCgmLayout CgmLayout(const TCgmPicture &picture, int dpi, qint64 maxPixels);
// Paints the picture's shapes (not its background) with the layout.
void PaintCgm(QPainter &painter, const TCgmPicture &picture, const TCgmLayout &layout);
// Paints the shapes that include accepts (every shape without it); with a
// highlight colour each in that colour, outlines a little wider and cell
// arrays as their frame: an object marked in its own shape.
void PaintCgmShapes(QPainter &painter, const TCgmPicture &picture, const TCgmLayout &layout,
    const std::function<bool(const TCgmShape &)> &include, const QColor *highlight);
// The hotspots of the named grobjects, in file order.
std::vector<TCgmHotspot> CgmHotspots(const TCgmPicture &picture, const TCgmLayout &layout);

TCgmRenderResult RenderCgm(const QByteArray &bytes, int dpi, qint64 maxPixels);

// The parts of a path inside the box, as an area to fill and as lines to
// stroke; a path inside the box is given back as it is.
QPainterPath AreaInsideBox(const QPainterPath &path, const QRectF &box);
QPainterPath LinesInsideBox(const QPainterPath &path, const QRectF &box);

class THotSpotLinksArray;

// Appends the hotspots of a CGM file to the table as position links ("N",
// the grobject's name as the text) in the pixels of the picture the raster
// engine makes of it; false when the file is no CGM.
bool ReadCgmHotspots(const QString &fileName, THotSpotLinksArray &table);
