#pragma once

// A reader of ASCII DXF drawings of our own: the header's extents and units,
// the layer colours, and the entities LINE, LWPOLYLINE, POLYLINE/VERTEX,
// CIRCLE, ARC, ELLIPSE, TEXT, MTEXT (plain text), SOLID and INSERT of blocks
// (with scale and rotation), drawn with QPainter in black and the layer and
// entity colours on white. Other entities are skipped and counted.

#include <QByteArray>
#include <QImage>
#include <QString>

struct TDxfRenderResult {
    QImage Picture; // null when the drawing could not be read
    int Entities = 0; // entities drawn (blocks counted once per insert)
    int Skipped = 0; // entities of other kinds
    QString Error; // why it failed
};

// Renders the drawing at dpi dots per inch of its units (drawings without
// units count in millimetres), shrunk so that it needs at most maxPixels and
// stays within the picture-size rule. A binary DXF, a damaged one, one
// without entities, and one whose block inserts would draw more entities than
// its size justifies fail.
TDxfRenderResult RenderDxf(const QByteArray &bytes, int dpi, qint64 maxPixels);
