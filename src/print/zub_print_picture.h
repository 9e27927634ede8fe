#pragma once

// A picture of a page drawn into its place: raster pictures and SVG drawings
// (drawn as vectors, so a PDF keeps them vector), turned by a quarter turn
// at drawing time where the page object says so. The picture files are
// never turned or re-encoded for that.

#include <QRectF>
#include <QSize>
#include <QString>

class QImage;
class QPainter;

// The largest side of a vector drawing's rendering: its size in pixels as
// the print places it.
constexpr int PrintVectorDrawingPixels = 4000;

// True for a drawing that is drawn as vectors (SVG).
bool IsVectorPrintPicture(const QString &fileName);
// A vector drawing's size in pixels (its view box fitted into
// PrintVectorDrawingPixels); empty when it cannot be read.
QSize VectorPrintPictureSize(const QString &fileName);

// The size a picture of that size takes on the page when turned by turn
// degrees clockwise (0, 90, 180 or 270).
QSize TurnedPictureSize(const QSize &size, int turn);

// Sets the painter (the caller saves and restores it) so that what is drawn
// upright into the rectangle returned lands in target turned by turn degrees
// clockwise; without a turn target itself, the painter unchanged.
QRectF TurnPainterInto(QPainter &painter, const QRectF &target, int turn);

// The picture file turned by turn degrees clockwise into an image (a vector
// drawing rendered first at maxSide pixels); a null image when it cannot be
// read.
QImage TurnedPictureImage(const QString &fileName, int turn, int maxSide);
