/*
 * Converts and edits pictures held as QImage, and translates between alpha transparency and 24-bit
 * bitmaps in which one key colour stands for transparent. The colour edits go through
 * ForEachColour, which changes palette entries or pixels depending on KindOf and leaves greyscale
 * and wide images as they are. Flatten removes alpha by blending onto a plain colour, and the
 * bitmap conversions build on it. PngToBitmap flattens onto a chosen key colour;
 * TBitmap24::ToImage goes the other way and turns the key back into alpha.
 */
#include "ui/zub_png.h"

#include "foundation/core/zub_exception.h"

#include <QTransform>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace
{

enum class PngKind { Empty, Grey, Palette, Rgb, Wide };

PngKind KindOf(const QImage &png)
{
    if (png.isNull())
        return PngKind::Empty;
    // Grayscale16 is caught by name before the depth test. Of the remaining formats, those above
    // 32 bits per pixel are Wide and the others Rgb.
    switch (png.format()) {
    case QImage::Format_Grayscale8:
    case QImage::Format_Grayscale16:
    case QImage::Format_Alpha8:
        return PngKind::Grey;
    case QImage::Format_Indexed8:
    case QImage::Format_Mono:
    case QImage::Format_MonoLSB:
        return PngKind::Palette;
    default:
        return png.depth() > 32 ? PngKind::Wide : PngKind::Rgb;
    }
}

// An 8-bit RGB copy to work on pixel by pixel.
QImage Working(const QImage &png)
{
    return png.convertToFormat(
        png.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
}

// Rounds half to even.
quint8 RoundByte(double value)
{
    // The clamp comes before the cast, because converting a double outside the range of quint8 is
    // undefined. 2.5 gives 2 and 3.5 gives 4.
    return quint8(std::clamp(std::nearbyint(value), 0.0, 255.0));
}

bool SameRgb(QRgb a, QRgb b)
{
    return (a & 0x00FFFFFFu) == (b & 0x00FFFFFFu);
}

// The weights 255 - amount and amount + 1 add up to 256, so amount 255 gives pure grey and 0 still
// mixes in 1/256 of it. For (200, 100, 0) the grey is 119, and amount 127 gives (100 + 60, 50 +
// 60, 0 + 60) = (160, 110, 60). The two parts are rounded separately: white at 127 gives 128 + 128
// = 256, hence the cap at 255.
QRgb BlendToGrey(QRgb colour, quint8 amount)
{
    const int r = qRed(colour);
    const int g = qGreen(colour);
    const int b = qBlue(colour);
    const double grey = RoundByte(0.3 * r + 0.59 * g + 0.11 * b);
    const auto channel = [&](int c) {
        return std::min(
            255, RoundByte(c / 256.0 * (255 - amount)) + RoundByte(grey / 256.0 * (amount + 1)));
    };
    return qRgba(channel(r), channel(g), channel(b), qAlpha(colour));
}

// Applies f to every pixel of an 8-bit RGB image, or to every palette entry.
template <typename F> void ForEachColour(QImage &png, F f)
{
    switch (KindOf(png)) {
    case PngKind::Palette: {
        QList<QRgb> table = png.colorTable();
        if (table.size() > 256)
            table.resize(256);
        for (QRgb &entry : table)
            entry = f(entry);
        png.setColorTable(table);
        break;
    }
    case PngKind::Rgb: {
        // The result is 32-bit whatever RGB format came in, and has an alpha channel only if the
        // input had one.
        QImage work = Working(png);
        for (int y = 0; y < work.height(); ++y) {
            auto *row = reinterpret_cast<QRgb *>(work.scanLine(y));
            for (int x = 0; x < work.width(); ++x)
                row[x] = f(row[x]);
        }
        png = work;
        break;
    }
    default:
        break;
    }
}

// Makes the colours that match the key fully transparent; the others keep
// their alpha.
void KeyOut(QImage &png, QRgb key)
{
    // The colour bits stay under the zero alpha, which lets ChooseKeyColour find the key again in
    // a palette. An RGB image must come in with an alpha channel, else Working makes it RGB32,
    // where a zero alpha has no effect.
    ForEachColour(
        png, [key](QRgb colour) { return SameRgb(colour, key) ? colour & RGB_MASK : colour; });
}

// The image drawn onto a plain background, as 24-bit picture.
QImage Flatten(const QImage &picture, QRgb background)
{
    QImage out(picture.size(), QImage::Format_RGB888);
    const QImage src = picture.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < src.height(); ++y) {
        const auto *in = reinterpret_cast<const QRgb *>(src.constScanLine(y));
        uchar *row = out.scanLine(y);
        for (int x = 0; x < src.width(); ++x) {
            const int a = qAlpha(in[x]);
            // Adding 127 rounds to nearest. Alpha 255 gives exactly c and alpha 0 exactly bg, so
            // fully transparent pixels hit a key colour used as background.
            const auto mix
                = [&](int c, int bg) { return uchar((c * a + bg * (255 - a) + 127) / 255); };
            row[3 * x] = mix(qRed(in[x]), qRed(background));
            row[3 * x + 1] = mix(qGreen(in[x]), qGreen(background));
            row[3 * x + 2] = mix(qBlue(in[x]), qBlue(background));
        }
    }
    return out;
}

// Per-pixel transparency (not a palette with transparent entries).
bool HasPartialAlpha(const QImage &png)
{
    return png.hasAlphaChannel() && KindOf(png) != PngKind::Palette;
}

} // namespace

QImage TBitmap24::ToImage() const
{
    QImage out = Image.convertToFormat(QImage::Format_ARGB32);
    if (Transparent && TransparentColor)
        KeyOut(out, *TransparentColor);
    return out;
}

void PictureToBitmap24(const QImage &picture, TBitmap24 &bitmap)
{
    bitmap = TBitmap24();
    bitmap.Image = Flatten(picture, qRgb(255, 255, 255));
}

void PictureToBitmap24(const TBitmap24 &picture, TBitmap24 &bitmap, bool keepTransparency)
{
    const bool keyed = picture.Transparent && picture.TransparentColor.has_value();
    const bool keep = keepTransparency && keyed;
    // With keep, the left-out pixels are painted in the key colour again; otherwise they turn
    // white.
    const QRgb background = keep ? *picture.TransparentColor : qRgb(255, 255, 255);
    // Drawing a keyed bitmap leaves its key-colour pixels out.
    QImage drawn = keyed ? picture.ToImage() : picture.Image;
    TBitmap24 result;
    result.Image = Flatten(drawn, background);
    if (keep && !result.Image.isNull()) {
        result.Transparent = true;
        // The new key is read from the lower left pixel of the result, not copied from the source.
        result.TransparentColor = result.Image.pixel(0, result.Image.height() - 1);
    }
    bitmap = result;
}

void PictureToPng(const QImage &picture, QImage &png, int sizeLimit)
{
    TBitmap24 bitmap;
    PictureToBitmap24(picture, bitmap);
    const int limit = std::max(0, sizeLimit);
    // Larger pictures are cut, not scaled: 300 × 200 with limit 256 keeps the left 256 columns and
    // all 200 rows.
    png = bitmap.Image.copy(
        0, 0, std::min(bitmap.Image.width(), limit), std::min(bitmap.Image.height(), limit));
}

void PngBlendToGrey(QImage &png, quint8 amount)
{
    ForEachColour(png, [amount](QRgb colour) { return BlendToGrey(colour, amount); });
}

void PngReplaceColor(QImage &png, const QColor &oldColor, const QColor &newColor)
{
    const QRgb from = oldColor.rgb();
    const QRgb to = newColor.rgb();
    ForEachColour(png, [from, to](QRgb colour) {
        return SameRgb(colour, from) ? qRgba(qRed(to), qGreen(to), qBlue(to), qAlpha(colour))
                                     : colour;
    });
}

// Going through RGB32 makes every pixel opaque, and the step back to ARGB32 supplies the alpha
// channel that KeyOut writes to. Palette images keep the entries that were transparent before.
void PngSetTransparentColor(QImage &png, const QColor &color)
{
    // An RGB image loses any transparency it had.
    if (KindOf(png) == PngKind::Rgb)
        png = png.convertToFormat(QImage::Format_RGB32).convertToFormat(QImage::Format_ARGB32);
    KeyOut(png, color.rgb());
}

void PngCopyWithBinaryAlpha(const QImage &source, QImage &target)
{
    if (!HasPartialAlpha(source)) {
        target = source;
        return;
    }
    // Any alpha above 0 ends as opaque, with the colour blended onto white: red (255, 0, 0) at
    // alpha 128 becomes (255, 127, 127). Alpha 0 stays fully transparent, with white beneath.
    const QImage src = source.convertToFormat(QImage::Format_ARGB32);
    QImage out = Flatten(src, qRgb(255, 255, 255)).convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < out.height(); ++y) {
        const auto *in = reinterpret_cast<const QRgb *>(src.constScanLine(y));
        auto *row = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x)
            row[x]
                = qRgba(qRed(row[x]), qGreen(row[x]), qBlue(row[x]), qAlpha(in[x]) != 0 ? 255 : 0);
    }
    target = out;
}

namespace
{

// The key colour of a transparent image: its own transparent colour, else its
// first pixel shifted a little (so it is unlikely to occur in the picture).
std::optional<QRgb> ChooseKeyColour(const QImage &png)
{
    if (KindOf(png) == PngKind::Palette) {
        const QList<QRgb> table = png.colorTable();
        for (const QRgb entry : table) {
            // A transparent entry qualifies only if its colour is not black; failing that, the
            // first pixel decides.
            if (qAlpha(entry) == 0 && (entry & 0x00FFFFFFu) != 0)
                return entry | 0xFF000000u;
        }
    }
    if (png.width() < 1 || png.height() < 1)
        return std::nullopt;
    const QRgb first = png.pixel(0, 0);
    // (100, 100, 100) becomes (102, 98, 102). The limits keep each channel in range, so (255, 0,
    // 10) becomes (255, 0, 12).
    return qRgb(std::min(qRed(first) + 2, 255), std::max(qGreen(first) - 2, 0),
        std::min(qBlue(first) + 2, 255));
}

} // namespace

void PngToBitmap(const QImage &png, TBitmap24 &bitmap)
{
    TBitmap24 result;
    result.Transparent = png.isNull() || png.hasAlphaChannel();
    if (png.isNull()) {
        bitmap = result;
        return;
    }
    if (result.Transparent) {
        result.TransparentColor = ChooseKeyColour(png);
        QImage copy;
        // Per-pixel alpha must be 0 or 255 before flattening, else partly transparent pixels would
        // mix with the key colour and show it as a fringe.
        PngCopyWithBinaryAlpha(png, copy);
        // Without a key the transparent pixels fall on black.
        result.Image = Flatten(copy, result.TransparentColor.value_or(qRgb(0, 0, 0)));
    } else {
        result.Image = png.convertToFormat(QImage::Format_RGB888);
    }
    bitmap = result;
}

void PngMirror(QImage &png)
{
    png = png.mirrored(true, false);
}

void PngRotate(QImage &png, int angle)
{
    // Other angles, 0 and 180 included, raise before the picture is touched. The turn is clockwise
    // and swaps width and height.
    if (angle != 90 && angle != 270)
        throw QKException(u"RotateTransFile: only 270 and 90 deg is supported"_s);
    png = png.transformed(QTransform().rotate(angle));
}

void PngResizeBilinear(QImage &png, int newWidth, int newHeight)
{
    if (newWidth <= 0 || newHeight <= 0) {
        png = QImage();
        return;
    }
    const int w = png.width();
    const int h = png.height();
    // This comes before the format check, so palette and greyscale pictures one pixel wide or high
    // are stretched, not refused.
    if (w < 2 || h < 2) {
        // Nothing to interpolate between: the pixels are stretched.
        png = png.convertToFormat(QImage::Format_ARGB32)
                  .scaled(newWidth, newHeight, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        return;
    }
    if (KindOf(png) != PngKind::Rgb && KindOf(png) != PngKind::Wide)
        throw QKException(u"Only COLOR_RGBALPHA and COLOR_RGB formats are supported"_s);

    const bool alpha = png.hasAlphaChannel();
    const QImage src = Working(png);
    QImage out(newWidth, newHeight, src.format());
    // Target column x reads source position x / fx. From width 3 to 4, fx is 2 and the positions
    // are 0, 0.5, 1 and 1.5, so the last source column counts only in part.
    const double fx = double(newWidth) / (w - 1);
    const double fy = double(newHeight) / (h - 1);
    for (int y = 0; y < newHeight; ++y) {
        const double sy = y / fy;
        // Stopping at h - 2 keeps row iy + 1 inside the picture even if rounding lifts sy to the
        // last row; ix is held the same way.
        const int iy = std::min(int(sy), h - 2);
        const double dy = sy - iy;
        const auto *row0 = reinterpret_cast<const QRgb *>(src.constScanLine(iy));
        const auto *row1 = reinterpret_cast<const QRgb *>(src.constScanLine(iy + 1));
        auto *target = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < newWidth; ++x) {
            const double sx = x / fx;
            const int ix = std::min(int(sx), w - 2);
            const double dx = sx - ix;
            // The four weights add up to 1. At dx 0.5 and dy 0 the two upper neighbours count half
            // each and the lower ones nothing.
            const double w00 = (1 - dx) * (1 - dy);
            const double w10 = dx * (1 - dy);
            const double w01 = (1 - dx) * dy;
            const double w11 = dx * dy;
            const auto mix = [&](int (*channel)(QRgb)) {
                return RoundByte(channel(row0[ix]) * w00 + channel(row0[ix + 1]) * w10
                    + channel(row1[ix]) * w01 + channel(row1[ix + 1]) * w11);
            };
            target[x] = qRgba(mix(qRed), mix(qGreen), mix(qBlue), alpha ? mix(qAlpha) : 255);
        }
    }
    png = out;
}
