#pragma once

// The arithmetic of the SVG view: the drawing's size and view box as the view
// reads them from the root element, how the renderer fits the drawing into
// the view (drawing pixels per view pixel and the margins), the limits of the
// view's translation, and the size of the overview's view rectangle.
//
// Symbols: W and H are the drawing's size in pixels, cw and ch the view's
// client size, s the zoom as a factor and Z = s × 100 rounded.

#include <QPointF>
#include <QSizeF>
#include <QString>

class IElement;

// The drawing's size and view box.
struct TSvgViewSize {
    int Width = 0; // W
    int Height = 0; // H
    double MinX = 0;
    double MinY = 0;
    double MaxX = 0;
    double MaxY = 0;

    double ViewBoxWidth() const { return MaxX - MinX; }
    double ViewBoxHeight() const { return MaxY - MinY; }
};

// The number formed by the text's leading decimal digits: "210mm" gives 210,
// "12.7" gives 12, a text without a leading digit 0.
int SvgLeadingDigits(const QString &text);

// One part of a view box, read leniently: "." and ";" are decimal
// separators, characters at the end that are neither digits, "-" nor the
// separator are cut off, and what remains is read as a number (0 when that
// fails).
double ReadSvgViewBoxPart(const QString &text);

// Reads "width", "height" and "viewBox" of the root into the size; a width
// or height in percent leaves that field as it is. A root without a usable
// width or height gets both from its view box; a root without a view box
// gets "0 0 W H". The view box is cut at single blanks only, so one written
// with commas reads as zero.
void ReadSvgViewSize(IElement &root, TSvgViewSize &size);

// How the renderer fits the drawing into the view at a zoom: p drawing
// pixels per view pixel, and the margins ox and oy (drawing pixels) that
// centre the fitted drawing across its shorter side.
struct TSvgScaleInfo {
    double p = 0;
    double ox = 0;
    double oy = 0;
};
TSvgScaleInfo SvgScaleInfo(
    int imageWidth, int imageHeight, int clientWidth, int clientHeight, double scale);

// The view's translation kept so that the drawing covers the view where it
// is larger, and stands centred where it is smaller.
QPointF ClampSvgTranslation(const QPointF &translation, double scale, const TSvgScaleInfo &info,
    int imageWidth, int imageHeight, int clientWidth, int clientHeight);

// The part of the view box that a main view of that size shows at its zoom
// (a factor), never more than the whole view box.
QSizeF SvgPanRectSize(
    double viewBoxWidth, double viewBoxHeight, int viewWidth, int viewHeight, double zoom);
