#pragma once

// Bitmap and PNG helpers on QImage.
//
// A "PNG image" is any QImage: Grayscale8/16 are grey images, Indexed8 is a
// palette image (palette entries with alpha 0 are its transparent colours),
// formats with an alpha channel carry per-pixel transparency, the rest are
// RGB. The routines that change RGB pixels work on 8 bits per channel; grey
// and 16-bit images pass through them unchanged. Results with an alpha channel
// are Format_ARGB32, results without are Format_RGB32 (RGB888 for bitmaps).
//
// A bitmap (TBitmap24) is a 24-bit picture with an optional key colour that is
// left out when it is drawn transparently.

#include <QColor>
#include <QImage>

#include <optional>

struct TBitmap24 {
    QImage Image; // Format_RGB888
    bool Transparent = false;
    std::optional<QRgb> TransparentColor; // none: no key colour

    // The picture as it is drawn: with Transparent and a key colour, the
    // pixels of the key colour become fully transparent (Format_ARGB32).
    QImage ToImage() const;
};

// Draws a picture onto white as a 24-bit bitmap (not transparent).
void PictureToBitmap24(const QImage &picture, TBitmap24 &bitmap);
// Draws a bitmap into a 24-bit bitmap. With keepTransparency and a transparent
// source, its key colour is the background and the result is transparent with
// the colour of its bottom-left pixel as key; otherwise the background is white.
void PictureToBitmap24(const TBitmap24 &picture, TBitmap24 &bitmap, bool keepTransparency);
// The picture on white, cut to at most sizeLimit × sizeLimit pixels from its
// top-left corner, as an RGB image.
void PictureToPng(const QImage &picture, QImage &png, int sizeLimit);

// Blends every colour toward its grey value; 255 gives pure grey.
void PngBlendToGrey(QImage &png, quint8 amount);
// Every pixel (palette entry) of exactly the old colour gets the new colour.
void PngReplaceColor(QImage &png, const QColor &oldColor, const QColor &newColor);
// Makes every pixel of the colour fully transparent and all others opaque;
// for a palette image the matching entries become transparent.
void PngSetTransparentColor(QImage &png, const QColor &color);
// target := source whose alpha is only 0 or 255: half-transparent pixels are
// blended with white and become opaque.
void PngCopyWithBinaryAlpha(const QImage &source, QImage &target);
// A 24-bit bitmap of the image; a transparent image gets a key colour that its
// fully transparent pixels keep.
void PngToBitmap(const QImage &png, TBitmap24 &bitmap);
// Mirrors left to right.
void PngMirror(QImage &png);
// Rotates clockwise by 90 or 270 degrees; raises a QKException for other angles.
void PngRotate(QImage &png, int angle);
// Scales by bilinear interpolation; raises a QKException for grey and palette
// images of at least 2 × 2 pixels. Sources one pixel wide or high are
// stretched.
void PngResizeBilinear(QImage &png, int newWidth, int newHeight);
