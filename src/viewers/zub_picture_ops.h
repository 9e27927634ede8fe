#pragma once

// Pixel operations of the raster engine on QImage pictures in the four
// working formats: Mono (1 bit), Indexed8 (8 bits with a colour table),
// RGB888 (24 bits) and ARGB32 (32 bits). Every operation returns a new
// picture and leaves its argument alone; a null result means it could not be
// made (no memory).

#include <QImage>
#include <QList>
#include <QRect>

#include <array>

// 1, 8, 24 or 32; 0 for a null picture.
int PictureBitsPerPixel(const QImage &picture);
// The picture in the working format that holds it without loss: Mono stays,
// Grayscale8 and Indexed8 become Indexed8, pictures with alpha ARGB32, the
// rest RGB888.
QImage NormalizePicture(QImage picture);

// The 257-entry table of a 1-bit reduction: entry i is 0 (black) below the
// threshold and 255 (white) from it on.
std::array<uchar, 257> ThresholdTable(int threshold);
// A 1-bit picture (colour table black, white): a pixel whose grey level g
// (pixels with alpha first laid over white) has table[g] = 0 is black.
QImage DitherTo1(const QImage &picture, const std::array<uchar, 257> &table);
// An 8-bit picture of at most maxColors colours: the picture's own colours
// when there are no more, else a median-cut selection, each pixel taking the
// nearest of them.
QImage ReduceTo8(const QImage &picture, int maxColors);

// A 1-bit picture turned by a quarter, bit by bit. The new rows are first
// filled with the background (the lighter entry of a two-colour table, else
// 1) and only pixels that differ from it are set, so the bits past the last
// column of each row hold the background too.
QImage RotateBilevel90(const QImage &picture, bool clockwise);
// Any working format turned by a quarter, pixel by pixel.
QImage RotateQuarter(const QImage &picture, bool clockwise);
// Turned anticlockwise by tenths of a degree onto a white background; the
// result is as large as the turned picture's bounding box. Quarter and half
// turns are exact.
QImage RotateTenths(const QImage &picture, int tenths);

// The part of the picture (all of it for an empty rectangle) scaled to
// width x height by averaging: 1-bit and grey pictures become 8-bit grey.
QImage ScaleToGray(const QImage &picture, int width, int height, const QRect &source = QRect());
// The part of a grey picture (Indexed8 over the grey ramp) shrunk to
// width x height by area averaging: each pixel the mean of the part's area it
// covers, fractions of pixels weighed. Null when a side would grow.
QImage ShrinkGreyByArea(const QImage &grey, const QRect &part, int width, int height);
// The part scaled to width x height by repeating or dropping pixels, in the
// picture's own format.
QImage StretchPicture(const QImage &picture, int width, int height, const QRect &source = QRect());

// 1: 1 bit at threshold 128; 8: at most 236 colours; 3 and 24: 24-bit
// colour; 32: 32 bits with alpha; any other kind leaves the picture.
QImage ConvertPictureDepth(const QImage &picture, int kind);

// The table of 256 greys.
QList<QRgb> GreyColorTable();
