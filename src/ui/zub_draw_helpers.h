#pragma once

// Text measuring and small drawing helpers. Every length is in device pixels
// of the painter's device; a painter stands for the device context (its
// current font is the context's font).

#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QRect>
#include <QSizeF>
#include <QString>
#include <QWindow>

#include <optional>

class QPainter;

// ---------------------------------------------------------------------------
// Text measuring

// The metrics of the font on the painter's device; the screen's when the
// painter has none.
QFontMetricsF DeviceFontMetrics(const QPainter &painter, const QFont &font);

// The extent of the first length characters (-1: all) in the painter's font;
// for an italic font the width grows by max(1, height / 6), the overhang of
// the slanted glyphs. False when the painter has no device to measure for.
bool GetTextExtentItalic(
    const QPainter &painter, const QString &text, qsizetype length, QSizeF &size);
// The width from GetTextExtentItalic, -1 on failure.
qreal GetTextWidthItalic(const QPainter &painter, const QString &text);
// The extent of the text in the painter's font.
QSizeF GetTextExtentW(const QPainter &painter, const QString &text);
// The text cut at each CR (the LF after it is skipped): the widest piece and
// the sum of the pieces' heights.
QSizeF GetMultiLineTextExtent(const QPainter &painter, const QString &text);
// The width of "A" / of the text in that font, at least 1. Both make the font
// the painter's font.
qreal GetCharWidth(QPainter &painter, const QFont &font);
qreal GetTextWidth(QPainter &painter, const QFont &font, const QString &text);
// The width of the text in the application's window font; without a GUI
// application, the length of the text times 10 pixels at 96 dots per inch.
qreal GetScreenTextWidth(const QString &text);
// Height and extent of a font on the screen.
qreal GetFontHeight(const QFont &font);
QSizeF GetFontTextExtent(const QFont &font, const QString &text);
// The greatest width of the blank-separated words.
qreal GetLongestWordWidth(const QPainter &painter, const QString &text);

// ---------------------------------------------------------------------------
// Drawing

// Bands of colour from one colour to the other, one band per pixel of the
// width but at most 256. On raster devices the bands are combined with the
// background by AND, and the painter keeps that composition mode.
void DrawGradientRect(
    QPainter &painter, const QColor &from, const QColor &to, const QRect &rect, bool horizontal);

// Stretches a bitmap into the rectangle leaving its transparent pixels out,
// drawing each run of visible pixels on its own (printers draw transparent
// bitmaps badly). Transparent are the pixels of the given colour (compared
// as RGB) or, without one, the pixels of alpha 0. A bitmap with neither is
// stretched whole.
void StretchDrawTransparent(QPainter &painter, const QImage &bitmap, const QRect &rect,
    std::optional<QRgb> transparentColor = std::nullopt);

// Draws the picture at the rectangle's top-left corner (cut to the
// rectangle's height) and moves the rectangle on by the picture's width + 2,
// or back by it - 2 when drawing right to left. Cells with several icons call
// it once per icon.
void DrawPictureAdvance(QPainter &painter, QRect &rect, const QImage &picture, bool rightToLeft);

// The graphic's top-left 32 x 32 pixels, over the target's pixel at (0, 0),
// reduced to 16 x 16 by averaging each 2 x 2 block, drawn at (x, y).
void DrawHalfSizeThumbnail(const QImage &graphic, QPainter &painter, int x, int y);

// A copy of an area of a window (0: the whole screen). False, with a black
// bitmap of the size, when the platform gives no picture.
bool CaptureWindowArea(QImage &bitmap, int x, int y, WId window, int height, int width);
