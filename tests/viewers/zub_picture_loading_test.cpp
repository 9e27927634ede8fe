// Picture loading, transparency, resizing and the import conversions, on
// files written by libjpeg, libpng (through Qt), giflib and libtiff.

#include "viewers/import/zub_picture_import.h"
#include "viewers/zub_gif_io.h"
#include "viewers/zub_picture_convert.h"
#include "viewers/zub_picture_loading.h"

#include "config/zub_config.h"
#include "foundation/core/zub_exception.h"
#include "foundation/text/zub_format.h"
#include "ui/zub_translate.h"

#include "picture_test_files.h"
#include "support/zub_test_files.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QPainter>

#include <gif_lib.h>
#include <gtest/gtest.h>
#include <tiffio.h>

using namespace Qt::StringLiterals;
using namespace viewerstest;

namespace
{

// A failed save is recorded but does not stop the test; the path is returned either way.
QString SaveImage(const QString &folder, const QString &name, const QImage &image, const char *fmt)
{
    const QString path = folder + u'/' + name;
    EXPECT_TRUE(image.save(path, fmt));
    return path;
}

// The default format has no alpha channel, so callers that need transparency must pass one that
// has. QColor::fromRgba keeps the alpha of the colour, which the plain QColor constructor would
// replace by 255.
QImage Filled(int w, int h, QRgb colour, QImage::Format format = QImage::Format_RGB888)
{
    QImage image(w, h, format);
    image.fill(QColor::fromRgba(colour));
    return image;
}

// A 2-colour picture: white with a black block in the top-left quarter.
QImage WithBlock(int w, int h)
{
    // The block covers only one corner, so a turn can be recognised by where it ends up, and the
    // bottom-left pixel stays white.
    QImage image = Filled(w, h, qRgb(255, 255, 255));
    QPainter p(&image);
    p.fillRect(0, 0, w / 2, h / 2, Qt::black);
    return image;
}

// The transparent colour index of the first frame, as giflib reads it.
int GiflibTransparentIndex(const QString &path)
{
    // The return values keep the failures apart: -100 when the file does not open, -2 when its
    // content cannot be read, and NO_TRANSPARENT_COLOR when the frame has no transparent index.
    int error = 0;
    GifFileType *gif = DGifOpenFileName(path.toLocal8Bit().constData(), &error);
    if (!gif)
        return -100;
    int index = -2;
    if (DGifSlurp(gif) == GIF_OK) {
        GraphicsControlBlock gcb;
        // Set beforehand because DGifSavedExtensionToGCB leaves the block untouched when the frame
        // has no graphics control extension.
        gcb.TransparentColor = NO_TRANSPARENT_COLOR;
        DGifSavedExtensionToGCB(gif, 0, &gcb);
        index = gcb.TransparentColor;
    }
    // Closing also frees the saved frames, so the index has to be copied out first.
    DGifCloseFile(gif, &error);
    return index;
}

QString TransparentGif(const QString &folder)
{
    // white background (index 1) is transparent, a red block stays
    QImage indexed(8, 8, QImage::Format_Indexed8);
    // On an indexed image fill and setPixel take table indexes, not colours: 0 is red and 1 is
    // white.
    indexed.setColorTable({ qRgb(255, 0, 0), qRgb(255, 255, 255) });
    indexed.fill(1);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            indexed.setPixel(x, y, 0);
    const QString path = folder + u"/t.gif"_s;
    // The second argument is the index to be written as transparent, here the white background.
    WriteGif(indexed, 1, path);
    return path;
}

// Builds the expected message with the same translation call, so the checks do not depend on the
// language in use.
QString Translated(const QString &text, const QString &file)
{
    return WideFormat(TranslateW(text), { file });
}

} // namespace

TEST(PictureLoading, JpegIsOpaqueAndBmpTransparent)
{
    const QString folder = zubtest::NewFolder();
    const QString jpeg = folder + u"/a.jpg"_s;
    zubtest::WriteBytes(jpeg, MakeJpeg(JpegHeader::Jfif));
    QImage png;
    ASSERT_TRUE(LoadPictureFileAsPng(jpeg, png));
    EXPECT_FALSE(png.hasAlphaChannel());
    EXPECT_EQ(png.size(), QSize(8, 8));

    const QString bmp = SaveImage(folder, u"b.bmp"_s, WithBlock(8, 8), "bmp");
    ASSERT_TRUE(LoadPictureFileAsPng(bmp, png));
    ASSERT_TRUE(png.hasAlphaChannel());
    // The bottom-left pixel is white, so every white pixel turns transparent, including this one
    // in the opposite corner, while the black block stays opaque.
    EXPECT_EQ(qAlpha(png.pixel(7, 7)), 0); // the key colour of the bottom-left pixel
    EXPECT_EQ(qAlpha(png.pixel(1, 1)), 255);

    EXPECT_FALSE(LoadPictureFileAsPng(folder + u"/missing.png"_s, png));
}

TEST(PictureLoading, TransparentGifAsBitmapKeepsItsTransparentParts)
{
    const QString gif = TransparentGif(zubtest::NewFolder());
    EXPECT_TRUE(IsTransparentPicture(gif));
    // The source marks index 1, white, as transparent. White has equal channels, so the value does
    // not depend on the order of red and blue.
    EXPECT_EQ(GetPictureTransparentColor(gif), 0xFFFFFF);
    TQKBitmap bitmap;
    ASSERT_TRUE(LoadPictureFileAsBitmap(gif, bitmap));
    EXPECT_TRUE(bitmap.Transparent);
    ASSERT_TRUE(bitmap.TransparentColor.has_value());
    // Only the lower three bytes are compared, as the top byte is not part of the colour.
    EXPECT_EQ(*bitmap.TransparentColor & 0xFFFFFF, 0xFFFFFFu);
    const QImage drawn = bitmap.ToImage();
    EXPECT_EQ(qAlpha(drawn.pixel(6, 6)), 0);
    // The comparison includes the alpha byte: qRgb sets it to 255, so the red block must be fully
    // opaque.
    EXPECT_EQ(drawn.pixel(1, 1), qRgb(255, 0, 0));

    QImage png;
    LoadGifAsPng(gif, png);
    EXPECT_EQ(qAlpha(png.pixel(6, 6)), 0);
    EXPECT_EQ(qAlpha(png.pixel(1, 1)), 255);
}

TEST(PictureLoading, WrittenGifKeepsItsTransparentIndex)
{
    const QString folder = zubtest::NewFolder();
    const QString gif = TransparentGif(folder);
    EXPECT_EQ(GiflibTransparentIndex(gif), 1);

    // copies: transparent by the top-left pixel (index 0), or none
    QString target;
    // The copy does not take over the source's transparent index 1. With the last argument true it
    // takes the index of the top-left pixel, which lies in the red block, so 0 is expected.
    MakeTransparentGifCopy(gif, folder, u"on"_s, target, true);
    ASSERT_EQ(target, folder + u"/on.gif"_s);
    EXPECT_EQ(GiflibTransparentIndex(target), 0);
    MakeTransparentGifCopy(gif, folder, u"off"_s, target, false);
    EXPECT_EQ(GiflibTransparentIndex(target), NO_TRANSPARENT_COLOR);
    // The target still holds the path of the previous copy, so this shows that a missing source
    // clears it.
    MakeTransparentGifCopy(folder + u"/none.gif"_s, folder, u"x"_s, target, true);
    EXPECT_TRUE(target.isEmpty());
}

TEST(PictureLoading, TransparentCopyLeavesOnlyItsTargetBehind)
{
    // a source with its suffix in capitals, as the temporary files have: the
    // conversion keeps it as out.PNG before the transparent copy out.png
    const QString sources = zubtest::NewFolder();
    const QString source = sources + u"/opaque.PNG"_s;
    // The format is named explicitly, so the capital suffix affects only the file name.
    ASSERT_TRUE(Filled(8, 6, qRgb(0, 0, 255), QImage::Format_RGB32).save(source, "PNG"));

    const QString folder = zubtest::NewFolder();
    QString target;
    MakeTransparentCopy(source, folder, u"out"_s, target, true);
    ASSERT_EQ(target, folder + u"/out.png"_s);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList { u"out.png"_s });
    // Cleaning up the converted file must not touch the source itself.
    EXPECT_TRUE(QFileInfo::exists(source));

    // a file of that name that was there before stays
    const QString other = zubtest::NewFolder();
    // This file has the very name the conversion would use for its own intermediate file, so the
    // cleanup must tell the two apart.
    QFile before(other + u"/out.PNG"_s);
    ASSERT_TRUE(before.open(QIODevice::WriteOnly));
    before.write("kept");
    before.close();
    MakeTransparentCopy(source, other, u"out"_s, target, true);
    EXPECT_EQ(target, other + u"/out.png"_s);
    EXPECT_TRUE(QFileInfo::exists(other + u"/out.PNG"_s));
}

TEST(PictureLoading, ResizePngOnlyShrinks)
{
    // Each row gives the input size, the shrink-only flag and the size expected for a 16 x 16 box.
    struct Row {
        QSize in;
        bool onlyShrink;
        QSize out;
    };
    // A 32 x 8 picture becomes 16 x 8: each side is limited on its own and the proportions are not
    // kept. The 10 x 10 picture stays as it is when only shrinking is allowed and is enlarged to
    // 16 x 16 otherwise.
    for (const Row &row : { Row{ { 10, 10 }, true, { 10, 10 } }, Row{ { 32, 8 }, true, { 16, 8 } },
             Row{ { 10, 10 }, false, { 16, 16 } } }) {
        QImage png = Filled(row.in.width(), row.in.height(), qRgb(10, 200, 30), QImage::Format_RGB32);
        ResizePng(png, 16, 16, row.onlyShrink);
        EXPECT_EQ(png.size(), row.out) << row.in.width() << "x" << row.in.height();
        // Scaling a single colour must give that colour again, so the centre pixel also reveals a
        // blank result. The mask leaves the alpha byte out.
        EXPECT_EQ(png.pixel(png.width() / 2, png.height() / 2) & 0xFFFFFF, qRgb(10, 200, 30) & 0xFFFFFFu);
    }
}

TEST(PictureLoading, RotateTakesOnlyQuarterTurns)
{
    const QString folder = zubtest::NewFolder();
    const QString source = SaveImage(folder, u"s.png"_s, WithBlock(32, 8), "png");
    try {
        RotatePictureFile(180, source, folder + u"/t.png"_s);
        // Reached only when the call above did not throw; FAIL then ends the test.
        FAIL() << "no exception";
    } catch (const QKException &e) {
        EXPECT_EQ(e.WideMessage(), u"RotateTransFile: only 270 and 90 deg is supported"_s);
    }
    // The 32 x 8 picture has a black block of 16 x 4 at the top left. After the turn the picture
    // is 8 x 32 and the block covers x 4 to 7 and y 0 to 15.
    RotatePictureFile(90, source, folder + u"/t.png"_s);
    const QImage turned(folder + u"/t.png"_s);
    ASSERT_EQ(turned.size(), QSize(8, 32));
    // the block at the top left moves to the top right when turned clockwise
    EXPECT_EQ(turned.pixel(7, 0) & 0xFFFFFF, 0u);
    EXPECT_EQ(turned.pixel(0, 0) & 0xFFFFFF, 0xFFFFFFu);
}

TEST(PictureLoading, DropOpaqueAlphaOnlyWhenEveryPixelIsOpaque)
{
    const QString folder = zubtest::NewFolder();
    const QString opaque
        = SaveImage(folder, u"o.png"_s, Filled(4, 4, qRgba(1, 2, 3, 255), QImage::Format_ARGB32), "png");
    QImage partly = Filled(4, 4, qRgba(1, 2, 3, 255), QImage::Format_ARGB32);
    // One pixel at alpha 254 is the smallest deviation from opaque and must be enough to keep the
    // alpha channel.
    partly.setPixel(2, 2, qRgba(1, 2, 3, 254));
    const QString partial = SaveImage(folder, u"p.png"_s, partly, "png");
    // All pixels of this picture are opaque, yet it counts as transparent because the file has an
    // alpha channel. DropOpaqueAlpha is there to remove exactly this state.
    ASSERT_TRUE(IsTransparentPicture(opaque));
    const QByteArray before = zubtest::ReadBytes(partial);

    DropOpaqueAlpha(opaque);
    DropOpaqueAlpha(partial);
    EXPECT_FALSE(IsTransparentPicture(opaque));
    TPngTransHelperObject header;
    header.LoadHeaderFromFile(opaque);
    EXPECT_EQ(header.ColorType, 2); // RGB
    // Comparing the bytes shows that the partly transparent file was not even rewritten.
    EXPECT_EQ(zubtest::ReadBytes(partial), before);

    // The PNG signature has 8 bytes and this file ends after 6, so the header cannot be read and
    // the call must throw instead of returning old values.
    zubtest::WriteBytes(folder + u"/bad.png"_s, "\x89PNG\r\n");
    EXPECT_THROW(header.LoadHeaderFromFile(folder + u"/bad.png"_s), QKException);
}

TEST(PictureLoading, JoinPngsInRowAddsTheGapAfterEachPicture)
{
    QImage target;
    const QImage icon = Filled(16, 12, qRgb(0, 0, 255));
    JoinPngsInRow(target, { icon, icon, Filled(16, 16, qRgb(0, 0, 255)) }, 2, qRgb(255, 255, 255));
    // Three pictures of 16 and three gaps of 2 give a width of 54, so the last picture is followed
    // by a gap too. The height 16 is that of the tallest picture.
    EXPECT_EQ(target.size(), QSize(54, 16));
    EXPECT_EQ(target.pixel(16, 0) & 0xFFFFFF, 0xFFFFFFu); // gap
    // The second icon begins after 16 pixels of picture and 2 of gap, at x 18.
    EXPECT_EQ(target.pixel(18, 0) & 0xFFFFFF, 0x0000FFu);
    // The first icon is 12 high and sits at the top, so row 14 shows the background colour.
    EXPECT_EQ(target.pixel(0, 14) & 0xFFFFFF, 0xFFFFFFu); // below the lower icon
    // An empty list with a negative gap must still give a valid image, the smallest being 1 x 1.
    JoinPngsInRow(target, {}, -5, qRgb(0, 0, 0));
    EXPECT_EQ(target.size(), QSize(1, 1));
}

TEST(PictureImport, IconImportRefusesLzwTiffAndCutsLargeIcons)
{
    const QString folder = zubtest::NewFolder();
    TiffLayout lzw;
    lzw.compression = COMPRESSION_LZW;
    const QString tiff = folder + u"/lzw.tif"_s;
    WriteTiff(tiff, lzw);
    QStringList messages;
    QString target;
    ImportIconFile(tiff, folder, u"icon"_s, target, &messages, false, false, false);
    // A refused file leaves the target empty, so callers can tell failure from success by the
    // target alone.
    EXPECT_TRUE(target.isEmpty());
    EXPECT_EQ(messages,
        QStringList{ Translated(u"!!Grafik (%s) konnte nicht importiert werden."_s, tiff) });

    messages.clear();
    ImportIconFile(folder + u"/none.png"_s, folder, u"icon"_s, target, &messages, false, false, false);
    EXPECT_EQ(messages,
        QStringList{ Translated(u"!!Kann Datei %s nicht finden"_s, folder + u"/none.png"_s) });

    messages.clear();
    const QString wide = SaveImage(folder, u"wide.png"_s, WithBlock(2600, 500), "png");
    // The folder is passed with a trailing slash here and without one in the other calls; the
    // target path must come out with a single slash in both cases.
    ImportIconFile(wide, folder + u"/"_s, u"big"_s, target, &messages, false, false, false);
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'\n').toStdString();
    ASSERT_EQ(target, folder + u"/big.png"_s);
    // Only the width is halved, from 2600 to 1300, while the height of 500 stays, so the
    // proportions are not kept. QImageReader takes the size without decoding the whole picture.
    EXPECT_EQ(QImageReader(target).size(), QSize(1300, 500));

    const QString bmp = SaveImage(folder, u"small.bmp"_s, WithBlock(40, 20), "bmp");
    ImportIconFile(bmp, folder, u"small"_s, target, &messages, false, true, true);
    ASSERT_EQ(target, folder + u"/small.png"_s);
    const QImage small(target);
    // With the last two flags set, the 40 x 20 bitmap is brought to 16 x 16 and gets an alpha
    // channel.
    EXPECT_EQ(small.size(), QSize(16, 16));
    EXPECT_TRUE(small.hasAlphaChannel());
}

TEST(PictureImport, BilevelTiffIsTurnedUprightAsGroup4)
{
    const QString folder = zubtest::NewFolder();
    TiffLayout layout;
    layout.width = 16;
    layout.height = 8;
    layout.bitsPerSample = 1;
    layout.photometric = PHOTOMETRIC_MINISWHITE;
    // Orientation 6 asks for a quarter turn clockwise, so the 16 x 8 picture must come out as 8 x
    // 16.
    layout.orientation = 6;
    // one black pixel at the top left (min-is-white: bit set = black)
    std::vector<uint8_t> pixels(2 * 8, 0);
    pixels[0] = 0x80;
    const QString source = folder + u"/bw.tif"_s;
    WriteTiff(source, layout, pixels);

    QString target;
    bool failed = false;
    PrepareRasterPictureForImport(source, QString(), nullptr, target, false, true, nullptr, failed, true);
    ASSERT_FALSE(failed);
    // A different target is a new file that belongs to the caller. It is read first and then
    // removed, before the checks, so that a failing ASSERT does not leave it behind.
    ASSERT_NE(target, source);
    TiffInfo info;
    const QImage turned = ReadTiffWithLibtiff(target, info);
    QFile::remove(target);
    EXPECT_EQ(info.compression, COMPRESSION_CCITTFAX4);
    ASSERT_EQ(turned.size(), QSize(8, 16));
    // turned clockwise: the top-left pixel goes to the top right
    EXPECT_EQ(qGray(turned.pixel(7, 0)), 0);
    EXPECT_EQ(qGray(turned.pixel(0, 0)), 255);
}

TEST(PictureImport, ColourTiffBecomesTheSmallerOfPngAndJpeg)
{
    const QString folder = zubtest::NewFolder();
    // The flat picture is a case PNG must win. For the noisy one no winner is assumed; the
    // expected suffix is worked out from the two encodings below.
    for (const bool flat : { true, false }) {
        TiffLayout layout;
        layout.width = 64;
        layout.height = 64;
        layout.samplesPerPixel = 3;
        layout.photometric = PHOTOMETRIC_RGB;
        std::vector<uint8_t> pixels(64 * 64 * 3);
        for (size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = flat ? 200 : uint8_t((i * 7919) % 251);
        const QString source = folder + (flat ? u"/flat.tif"_s : u"/noise.tif"_s);
        WriteTiff(source, layout, pixels);
        QString target;
        bool failed = false;
        PrepareRasterPictureForImport(source, QString(), nullptr, target, false, true, nullptr, failed, false);
        ASSERT_FALSE(failed);
        // the kept file is the smaller encoding of the picture
        QImage picture(64, 64, QImage::Format_RGB888);
        // Copied row by row because QImage pads its rows to a multiple of 4 bytes. Here 64 * 3 =
        // 192 needs no padding, but the copy does not rely on that.
        for (int y = 0; y < 64; ++y)
            memcpy(picture.scanLine(y), pixels.data() + y * 64 * 3, 64 * 3);
        QByteArray png;
        QByteArray jpeg;
        {
            QBuffer b(&png);
            b.open(QIODevice::WriteOnly);
            picture.save(&b, "png");
            QBuffer j(&jpeg);
            j.open(QIODevice::WriteOnly);
            // The quality of 90 decides the JPEG size and so the expected suffix; it has to match
            // the setting used by the import.
            picture.save(&j, "jpeg", 90);
        }
        // On equal sizes PNG is kept, as JPEG has to be strictly smaller.
        EXPECT_EQ(QFileInfo(target).suffix(), jpeg.size() < png.size() ? u"jpg"_s : u"png"_s);
        if (flat) {
            EXPECT_EQ(QFileInfo(target).suffix(), u"png"_s);
        }
        EXPECT_EQ(QImageReader(target).size(), QSize(64, 64));
        QFile::remove(target);
    }
}

TEST(PictureImport, PoolImportKeepsBmpExtensionWithPngDataAndReencodesExif)
{
    const QString folder = zubtest::NewFolder();
    const QString bmp = SaveImage(folder, u"d.bmp"_s, WithBlock(20, 10), "bmp");
    QString stored;
    QByteArray storedData;
    // Stands in for the picture pool. It reads the file during the call, because the importer
    // deletes a converted copy as soon as the store has returned, and it returns a message
    // containing the path it was given.
    const TPicturePoolStore store = [&](const QString &number, const QString &version,
                                        const QString &, const QString &, const QString &file) {
        stored = file;
        storedData = zubtest::ReadBytes(file);
        return QStringList{ u"stored "_s + file + u" as "_s + number + u'/' + version };
    };
    QStringList messages;
    ASSERT_TRUE(ImportPictureFile(store, nullptr, u"4711"_s, u"1"_s, true, &messages, bmp));
    // The stored file keeps the suffix bmp although its data is PNG, so readers of the pool cannot
    // go by the suffix.
    EXPECT_EQ(QFileInfo(stored).suffix(), u"bmp"_s);
    EXPECT_TRUE(storedData.startsWith("\x89PNG"));
    EXPECT_FALSE(QFileInfo::exists(stored)); // the converted copy is gone
    // The store reported the path of the temporary copy, but the message names the original file:
    // the importer replaces the one by the other before passing it on.
    EXPECT_EQ(messages, QStringList{ u"stored "_s + bmp + u" as 4711/1"_s });

    const QString jpeg = folder + u"/e.jpg"_s;
    zubtest::WriteBytes(jpeg, MakeJpeg(JpegHeader::Exif));
    messages.clear();
    ASSERT_TRUE(ImportPictureFile(store, nullptr, u"4711"_s, u"2"_s, true, &messages, jpeg));
    EXPECT_TRUE(storedData.startsWith("\xFF\xD8"));
    // Inside JPEG scan data a byte FF is followed by 00 or a restart marker, so the pair FF E1
    // cannot come from the pixels and its absence means that the Exif segment is gone.
    EXPECT_FALSE(storedData.contains("\xFF\xE1")); // no APP1 segment
    ASSERT_FALSE(messages.isEmpty());
    // The notice about the conversion comes before the message of the store.
    EXPECT_EQ(messages.first(),
        TranslateW(u"!!JPEG mit EXIF-Header wird gewandelt"_s) + u" (4711/2)"_s);

    messages.clear();
    // The file does not exist, so the import returns false with a single message.
    EXPECT_FALSE(ImportPictureFile(store, nullptr, u"1"_s, u"1"_s, true, &messages, folder + u"/x.bmp"_s));
    EXPECT_EQ(messages.size(), 1);
}

TEST(PictureImport, SizeWarningsFollowTheConfiguration)
{
    const QString folder = zubtest::NewFolder();
    const QString project = folder + u"/project.qkk"_s;
    // The configuration is opened from a project file, so a minimal one with an empty root element
    // is written first.
    zubtest::WriteBytes(project,
        QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<VANDREL Version=\"1.1\">"
                          "</VANDREL>\n"));
    TZubConfigExe config;
    ASSERT_TRUE(config.OpenConfigFile(project, true));
    const QString png = SaveImage(folder, u"w.png"_s, WithBlock(120, 20), "png");
    QStringList messages;
    QString target;
    bool failed = false;
    // Nothing about warnings has been written to the configuration yet, so this call covers the
    // state in which they are off.
    PreparePictureForImport(png, QString(), &messages, target, false, true, &config, failed, true);
    EXPECT_EQ(target, png); // warnings off: an opaque PNG passes unchanged
    EXPECT_TRUE(messages.isEmpty());

    config.WriteBool(u"BROVAN\\ImgWarn\\ImageWarningsEnabled"_s, true);
    config.WriteInteger(u"BROVAN\\ImgWarn\\ImageWarningsColor"_s, 100);
    // With a limit of 0 any file that is not empty exceeds the permitted size.
    config.WriteInteger(u"BROVAN\\ImgWarn\\ImageWarningsSize"_s, 0);
    PreparePictureForImport(png, QString(), &messages, target, false, true, &config, failed, true);
    // Warnings only add messages; the import itself does not count as failed.
    EXPECT_FALSE(failed);
    // The order is part of the check: the message about the file size comes first, the general one
    // after it.
    EXPECT_EQ(messages,
        (QStringList{ Translated(u"!!Datei %s überschreitet Grenzwert Dateigröße"_s, png),
            Translated(u"!!Datei %s überschreitet Grenzwerte"_s, png) }));
}

TEST(PictureImport, TransparentPngIsFlattenedForThePoolOnly)
{
    const QString folder = zubtest::NewFolder();
    // The background is transparent black, so merely dropping the alpha channel would turn it
    // black. This makes the white expected below a proof of real flattening.
    QImage picture = Filled(8, 8, qRgba(0, 0, 0, 0), QImage::Format_ARGB32);
    picture.setPixel(1, 1, qRgba(255, 0, 0, 255));
    const QString png = SaveImage(folder, u"t.png"_s, picture, "png");
    QString target;
    bool failed = false;
    // With the flag after the target set to true the transparent file passes unchanged and the
    // target is the source path itself, so it must not be deleted here.
    PreparePictureForImport(png, QString(), nullptr, target, true, false, nullptr, failed, false);
    EXPECT_EQ(target, png);
    PreparePictureForImport(png, QString(), nullptr, target, false, false, nullptr, failed, false);
    // ASSERT matters here: if the target were the source, the remove at the end would delete the
    // wrong file.
    ASSERT_NE(target, png);
    const QImage flat(target);
    EXPECT_FALSE(flat.hasAlphaChannel());
    // This pixel was fully transparent, so it must show the white that the picture was laid on.
    EXPECT_EQ(flat.pixel(5, 5) & 0xFFFFFF, 0xFFFFFFu);
    QFile::remove(target);
}
