/*
 * Checks the pixel operations on images: rotating, resizing, greying, recolouring, mirroring and
 * the conversions between images with alpha and bitmaps with a key colour. Most tests build a tiny
 * image by hand, run one operation on it and compare single pixels with values worked out
 * beforehand. Many operations change the image passed in, so a test that needs the original keeps
 * a copy. Palette, grey and plain RGB images are tested apart because several operations treat
 * them differently.
 */
#include "ui/zub_png.h"

#include "foundation/core/zub_exception.h"
#include "support/zub_test_support.h"

using namespace Qt::StringLiterals;

namespace
{

// A 3 × 2 image whose pixels all differ, with alpha that differs as well.
QImage ThreeByTwo()
{
    // The channels encode the position: pixel (2, 1) is (20, 110, 0, 212). A pixel that lands in
    // the wrong place can therefore be recognised in the failure text.
    QImage image(3, 2, QImage::Format_ARGB32);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            image.setPixel(x, y, qRgba(10 * x, 100 + 10 * y, 0, 200 + x + 10 * y));
    return image;
}

// Comparing text and not raw numbers makes a failure show the four channels. Alpha is part of the
// text, so a pixel with the right colour but wrong alpha fails too.
QString Rgba(QRgb c)
{
    return u"(%1,%2,%3,%4)"_s.arg(qRed(c)).arg(qGreen(c)).arg(qBlue(c)).arg(qAlpha(c));
}

} // namespace

TEST(PngRotate, NinetyDegrees_TopLeftGoesTopRight)
{
    const QImage source = ThreeByTwo();
    QImage png = source;
    PngRotate(png, 90);
    ASSERT_EQ(png.size(), QSize(2, 3));
    // Pixel (x, y) moves to (1 - y, x), as the source has two rows: (0, 0) goes to (1, 0) and (2,
    // 1) goes to (0, 2).
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(Rgba(png.pixel(2 - 1 - y, x)), Rgba(source.pixel(x, y))) << x << "," << y;

    png = source;
    PngRotate(png, 270);
    ASSERT_EQ(png.size(), QSize(2, 3));
    // The opposite turn moves (x, y) to (y, 2 - x), so (0, 0) ends at the bottom left, (0, 2).
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(Rgba(png.pixel(y, 3 - 1 - x)), Rgba(source.pixel(x, y))) << x << "," << y;
}

TEST(PngRotate, PaletteImage_KeepsItsPalette)
{
    QImage png(3, 2, QImage::Format_Indexed8);
    png.setColorTable({ qRgb(255, 0, 0), qRgb(0, 255, 0) });
    png.fill(0);
    png.setPixel(0, 0, 1);
    PngRotate(png, 90);
    EXPECT_EQ(png.format(), QImage::Format_Indexed8);
    // The one pixel with index 1 moves from the top left to the top right. Comparing indexes, not
    // colours, shows that the image was not converted on the way.
    EXPECT_EQ(png.pixelIndex(1, 0), 1);
    EXPECT_EQ(png.pixelIndex(0, 0), 0);
}

TEST(PngRotate, OtherAngles_Raise)
{
    QImage png = ThreeByTwo();
    try {
        // A half turn is refused with an exception and not carried out as two quarter turns.
        PngRotate(png, 180);
        FAIL() << "no exception";
    } catch (const QKException &e) {
        EXPECT_EQ(e.WideMessage(), u"RotateTransFile: only 270 and 90 deg is supported"_s);
    }
}

TEST(PngResizeBilinear, TwoByTwoToFourByFour)
{
    QImage png(2, 2, QImage::Format_ARGB32);
    png.setPixel(0, 0, qRgba(0, 10, 20, 255));
    png.setPixel(1, 0, qRgba(200, 10, 20, 56));
    png.setPixel(0, 1, qRgba(100, 10, 20, 255));
    png.setPixel(1, 1, qRgba(40, 10, 20, 255));
    PngResizeBilinear(png, 4, 4);
    ASSERT_EQ(png.size(), QSize(4, 4));
    EXPECT_TRUE(png.hasAlphaChannel());
    // The factor divides by W - 1: the last column lies three quarters of the
    // way to the right source column.
    EXPECT_EQ(Rgba(png.pixel(0, 0)), Rgba(qRgba(0, 10, 20, 255)));
    // One quarter of the way to the right: 0.75 · 0 + 0.25 · 200 = 50, and for alpha 0.75 · 255 +
    // 0.25 · 56 = 205.25, rounded to 205. Alpha is blended as a channel of its own and does not
    // weight the colours.
    EXPECT_EQ(Rgba(png.pixel(1, 0)), Rgba(qRgba(50, 10, 20, 205)));
    EXPECT_EQ(Rgba(png.pixel(3, 0)), Rgba(qRgba(150, 10, 20, 106)));
    EXPECT_EQ(Rgba(png.pixel(0, 3)), Rgba(qRgba(75, 10, 20, 255)));
    // Halfway in both directions, the four source pixels count a quarter each: (0 + 200 + 100 +
    // 40) / 4 = 85.
    EXPECT_EQ(Rgba(png.pixel(2, 2)), Rgba(qRgba(85, 10, 20, 205)));
    // 0.0625·0 + 0.1875·200 + 0.1875·100 + 0.5625·40 = 78.75
    EXPECT_EQ(Rgba(png.pixel(3, 3)), Rgba(qRgba(79, 10, 20, 218)));
}

TEST(PngResizeBilinear, RgbImageStaysWithoutAlpha)
{
    QImage png(2, 2, QImage::Format_RGB888);
    png.fill(qRgb(1, 2, 3));
    PngResizeBilinear(png, 5, 3);
    EXPECT_EQ(png.size(), QSize(5, 3));
    EXPECT_FALSE(png.hasAlphaChannel());
    EXPECT_EQ(Rgba(png.pixel(4, 2)), Rgba(qRgb(1, 2, 3)));
}

TEST(PngResizeBilinear, OnePixelWideOrHigh_Stretched)
{
    struct Row {
        QSize source;
        QSize target;
    };
    // With a single column or row there is no second pixel to blend with, so these shapes need
    // checks of their own. The last one shrinks the image, the others enlarge it.
    for (const Row &row : { Row { { 1, 3 }, { 4, 6 } }, Row { { 3, 1 }, { 5, 2 } },
             Row { { 1, 1 }, { 3, 3 } }, Row { { 1, 2 }, { 1, 1 } } }) {
        QImage png(row.source, QImage::Format_RGB32);
        png.fill(qRgb(9, 8, 7));
        PngResizeBilinear(png, row.target.width(), row.target.height());
        ASSERT_EQ(png.size(), row.target);
        // These RGB32 sources come out as ARGB32, whereas the RGB888 image above stays without
        // alpha.
        EXPECT_EQ(png.format(), QImage::Format_ARGB32);
        EXPECT_EQ(
            Rgba(png.pixel(row.target.width() - 1, row.target.height() - 1)), Rgba(qRgb(9, 8, 7)));
    }
    // A column keeps its rows apart.
    QImage column(1, 2, QImage::Format_RGB32);
    column.setPixel(0, 0, qRgb(255, 0, 0));
    column.setPixel(0, 1, qRgb(0, 0, 255));
    PngResizeBilinear(column, 3, 4);
    EXPECT_EQ(Rgba(column.pixel(2, 0)), Rgba(qRgb(255, 0, 0)));
    // The last row is pure blue. Blending as in the 2 × 2 case would mix a quarter of red into it,
    // so a one-pixel-wide image is stretched without blending its rows.
    EXPECT_EQ(Rgba(column.pixel(2, 3)), Rgba(qRgb(0, 0, 255)));
}

TEST(PngResizeBilinear, PaletteAndGreyImages_Raise)
{
    QImage grey(2, 2, QImage::Format_Grayscale8);
    grey.fill(0);
    // Grey and palette images are rejected with an exception, so a caller has to convert them
    // before resizing.
    EXPECT_THROW(PngResizeBilinear(grey, 4, 4), QKException);
    QImage palette(2, 2, QImage::Format_Indexed8);
    palette.setColorTable({ qRgb(0, 0, 0) });
    palette.fill(0);
    EXPECT_THROW(PngResizeBilinear(palette, 4, 4), QKException);
}

TEST(PngBlendToGrey, Amounts)
{
    QImage png(1, 1, QImage::Format_ARGB32);
    png.setPixel(0, 0, qRgba(200, 100, 40, 77)); // grey value 123
    QImage half = png;
    PngBlendToGrey(half, 128);
    // The values fit round(c · 127/256) + round(123 · 129/256): for red 99 + 62 = 161, for green
    // 50 + 62 = 112, for blue 20 + 62 = 82. Alpha stays at 77.
    EXPECT_EQ(Rgba(half.pixel(0, 0)), Rgba(qRgba(161, 112, 82, 77)));
    QImage full = png;
    PngBlendToGrey(full, 255);
    EXPECT_EQ(Rgba(full.pixel(0, 0)), Rgba(qRgba(123, 123, 123, 77)));
    QImage none = png;
    PngBlendToGrey(none, 0);
    // round(c · 255/256) + round(123/256)
    EXPECT_EQ(Rgba(none.pixel(0, 0)), Rgba(qRgba(199, 100, 40, 77)));

    QImage palette(1, 1, QImage::Format_Indexed8);
    palette.setColorTable({ qRgb(200, 100, 40) });
    palette.fill(0);
    PngBlendToGrey(palette, 255);
    // For a palette image the colour table is changed, so the check reads the entry and not the
    // pixel.
    EXPECT_EQ(Rgba(palette.color(0)), Rgba(qRgb(123, 123, 123)));

    QImage grey(1, 1, QImage::Format_Grayscale8);
    grey.fill(50);
    const QImage before = grey;
    // A greyscale image has nothing to blend and must come back unchanged.
    PngBlendToGrey(grey, 255);
    EXPECT_EQ(grey, before);
}

TEST(PngColours, ReplaceAndTransparentColour)
{
    QImage png(2, 1, QImage::Format_RGB888);
    png.setPixel(0, 0, qRgb(1, 2, 3));
    png.setPixel(1, 0, qRgb(1, 2, 4));
    // The match is exact: the second pixel differs by one in blue and must keep its colour.
    PngReplaceColor(png, QColor(1, 2, 3), QColor(9, 9, 9));
    EXPECT_EQ(Rgba(png.pixel(0, 0)), Rgba(qRgb(9, 9, 9)));
    EXPECT_EQ(Rgba(png.pixel(1, 0)), Rgba(qRgb(1, 2, 4)));

    PngSetTransparentColor(png, QColor(7, 7, 7)); // no pixel has it
    // The call adds an alpha channel to the RGB888 image even though no pixel matches, and the
    // pixels then have to be opaque.
    ASSERT_TRUE(png.hasAlphaChannel());
    EXPECT_EQ(qAlpha(png.pixel(0, 0)), 255);
    EXPECT_EQ(qAlpha(png.pixel(1, 0)), 255);
    PngSetTransparentColor(png, QColor(1, 2, 4));
    EXPECT_EQ(qAlpha(png.pixel(0, 0)), 255);
    EXPECT_EQ(qAlpha(png.pixel(1, 0)), 0);

    QImage palette(1, 1, QImage::Format_Indexed8);
    palette.setColorTable({ qRgb(1, 2, 3), qRgb(4, 5, 6) });
    palette.fill(1);
    PngSetTransparentColor(palette, QColor(4, 5, 6));
    // In a palette image the transparency goes into the colour table, so it applies to whatever
    // pixels use that entry.
    EXPECT_EQ(qAlpha(palette.color(1)), 0);
    EXPECT_EQ(qAlpha(palette.color(0)), 255);
}

TEST(PngMirror, SwapsColumns)
{
    QImage png = ThreeByTwo();
    const QImage source = png;
    PngMirror(png);
    // Columns 0 and 2 change places and the middle one stays, as 2 - 1 = 1. The alpha values move
    // along with the colours.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(Rgba(png.pixel(x, y)), Rgba(source.pixel(2 - x, y)));
}

TEST(PngCopyWithBinaryAlpha, BlendsWithWhiteAndCutsAlpha)
{
    QImage png(3, 1, QImage::Format_ARGB32);
    png.setPixel(0, 0, qRgba(255, 0, 0, 128));
    png.setPixel(1, 0, qRgba(0, 0, 255, 0));
    png.setPixel(2, 0, qRgba(0, 255, 0, 255));
    QImage copy;
    PngCopyWithBinaryAlpha(png, copy);
    // Half-transparent red over white gives 255 · (255 - 128) / 255 = 127 for green and blue, and
    // the pixel then becomes fully opaque.
    EXPECT_EQ(Rgba(copy.pixel(0, 0)), Rgba(qRgba(255, 127, 127, 255)));
    // Alpha 0 stays 0. The colour below it is left unchecked, since it cannot be seen.
    EXPECT_EQ(qAlpha(copy.pixel(1, 0)), 0);
    EXPECT_EQ(Rgba(copy.pixel(2, 0)), Rgba(qRgba(0, 255, 0, 255)));

    QImage opaque(1, 1, QImage::Format_RGB32);
    opaque.fill(qRgb(1, 2, 3));
    // The same target is used again, so its former 3 × 1 content has to be replaced. A source
    // without alpha is copied as it is, format included.
    PngCopyWithBinaryAlpha(opaque, copy);
    EXPECT_EQ(copy, opaque);
}

TEST(PngToBitmap, KeyColourFromFirstPixel)
{
    QImage png(2, 1, QImage::Format_ARGB32);
    png.setPixel(0, 0, qRgba(255, 255, 255, 255));
    png.setPixel(1, 0, qRgba(10, 20, 30, 0));
    TBitmap24 bitmap;
    PngToBitmap(png, bitmap);
    EXPECT_EQ(bitmap.Image.format(), QImage::Format_RGB888);
    EXPECT_TRUE(bitmap.Transparent);
    ASSERT_TRUE(bitmap.TransparentColor.has_value());
    // The key differs from the opaque white first pixel by 2 in green. Were it plain white, that
    // visible pixel would be cut out as well.
    EXPECT_EQ(Rgba(*bitmap.TransparentColor), Rgba(qRgb(255, 253, 255)));
    EXPECT_EQ(Rgba(bitmap.Image.pixel(0, 0)), Rgba(qRgb(255, 255, 255)));
    // The transparent pixel loses its own colour (10, 20, 30) and takes the key, because RGB888
    // has no alpha to mark it with.
    EXPECT_EQ(Rgba(bitmap.Image.pixel(1, 0)), Rgba(qRgb(255, 253, 255)));
    // Drawn transparently, the key pixels are left out.
    EXPECT_EQ(qAlpha(bitmap.ToImage().pixel(1, 0)), 0);
    EXPECT_EQ(qAlpha(bitmap.ToImage().pixel(0, 0)), 255);

    QImage opaque(1, 1, QImage::Format_RGB32);
    opaque.fill(qRgb(1, 2, 3));
    PngToBitmap(opaque, bitmap);
    // The bitmap still carries the key of the previous call, so the flag has to be reset for an
    // opaque source.
    EXPECT_FALSE(bitmap.Transparent);
    EXPECT_EQ(Rgba(bitmap.Image.pixel(0, 0)), Rgba(qRgb(1, 2, 3)));

    PngToBitmap(QImage(), bitmap);
    EXPECT_TRUE(bitmap.Transparent);
    // After a null image the flag is set but there is no key. Code that reads the colour has to
    // test for it and not rely on the flag.
    EXPECT_FALSE(bitmap.TransparentColor.has_value());
}

// A palette image keys on its own transparent colour: the first entry that
// is fully transparent and not black, made opaque.
TEST(PngToBitmap, PaletteKeyIsItsTransparentEntry)
{
    QImage png(3, 1, QImage::Format_Indexed8);
    // Entry 1 is transparent but black and is passed over, so the key comes from entry 2. The
    // middle pixel uses that entry.
    png.setColorTable({ qRgb(200, 0, 0), qRgba(0, 0, 0, 0), qRgba(0, 128, 0, 0) });
    png.setPixel(0, 0, 0);
    png.setPixel(1, 0, 2);
    png.setPixel(2, 0, 0);
    TBitmap24 bitmap;
    PngToBitmap(png, bitmap);
    EXPECT_TRUE(bitmap.Transparent);
    ASSERT_TRUE(bitmap.TransparentColor.has_value());
    EXPECT_EQ(Rgba(*bitmap.TransparentColor), Rgba(qRgb(0, 128, 0)));
    EXPECT_EQ(qAlpha(bitmap.ToImage().pixel(1, 0)), 0);
    EXPECT_EQ(qAlpha(bitmap.ToImage().pixel(0, 0)), 255);
}

TEST(PictureToPng, CutToLimitOnWhite)
{
    QImage icon(32, 32, QImage::Format_ARGB32);
    icon.fill(qRgba(0, 0, 0, 0));
    icon.setPixel(15, 15, qRgb(255, 0, 0));
    icon.setPixel(20, 20, qRgb(0, 0, 255));
    QImage png;
    PictureToPng(icon, png, 16);
    ASSERT_EQ(png.size(), QSize(16, 16));
    EXPECT_FALSE(png.hasAlphaChannel());
    EXPECT_EQ(Rgba(png.pixel(0, 0)), Rgba(qRgb(255, 255, 255)));
    // The picture is cut at the limit, not scaled: (15, 15) keeps its place as the last pixel,
    // while (20, 20) falls outside. Scaling would have moved the red dot towards the middle.
    EXPECT_EQ(Rgba(png.pixel(15, 15)), Rgba(qRgb(255, 0, 0)));
}

TEST(PictureToBitmap24, KeepTransparencyUsesKeyAndBottomLeftPixel)
{
    TBitmap24 keyed;
    keyed.Image = QImage(2, 2, QImage::Format_RGB888);
    // The key green fills the bitmap, the bottom-left pixel included, except for one dark pixel at
    // the top right that has to survive both conversions.
    keyed.Image.fill(qRgb(0, 255, 0));
    keyed.Image.setPixel(1, 0, qRgb(5, 5, 5));
    keyed.Transparent = true;
    keyed.TransparentColor = qRgb(0, 255, 0);

    TBitmap24 kept;
    PictureToBitmap24(keyed, kept, true);
    EXPECT_TRUE(kept.Transparent);
    EXPECT_EQ(Rgba(*kept.TransparentColor), Rgba(qRgb(0, 255, 0)));
    EXPECT_EQ(Rgba(kept.Image.pixel(0, 0)), Rgba(qRgb(0, 255, 0)));

    TBitmap24 flat;
    PictureToBitmap24(keyed, flat, false);
    EXPECT_FALSE(flat.Transparent);
    // Without keeping the transparency, the key pixels turn white as if the bitmap had been drawn
    // onto a white ground, and the dark pixel stays.
    EXPECT_EQ(Rgba(flat.Image.pixel(0, 0)), Rgba(qRgb(255, 255, 255)));
    EXPECT_EQ(Rgba(flat.Image.pixel(1, 0)), Rgba(qRgb(5, 5, 5)));
}
