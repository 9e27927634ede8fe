// The drawing file converter on real picture files: what is copied, what is
// re-encoded (checked with libjpeg, libtiff and libpng), scaling, the errors,
// rendered drawings through an installed renderer, and the save-dialog
// helpers of drawing exports.

#include "viewers/zub_drawing_file_converter.h"

#include "viewers/zub_gif_io.h"

#include "picture_test_files.h"
#include "support/zub_test_files.h"
#include "support/zub_test_support.h"

#include <QDir>
#include <QImage>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace
{

// Vertical bands four pixels wide, starting with blue: x = 3 gives 0 and blue, x = 4 gives 1 and
// red.
QImage Stripes(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB888);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixelColor(x, y, (x / 4) % 2 ? QColor(200, 30, 30) : QColor(20, 20, 220));
    return image;
}

QStringList FilesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

// Each test gets two new folders, so a listing of the target shows just what its own conversions
// wrote. The converter lives for the whole test, and options set on it, such as ScaleOutput, stay
// in force for later Convert calls.
class DrawingFileConverter : public testing::Test
{
protected:
    void SetUp() override
    {
        source = zubtest::NewFolder();
        target = zubtest::NewFolder();
        // The renderer is set through the class and not through the converter object, so it would
        // outlast a test. Clearing it before and after keeps one test's renderer, which may refer
        // to that test's locals, out of the next.
        TDrawingFileConverter::SetBitmapRenderer({});
    }
    void TearDown() override { TDrawingFileConverter::SetBitmapRenderer({}); }

    QString WritePng(const QString &name, const QImage &image)
    {
        const QString path = source + u'/' + name;
        EXPECT_TRUE(image.save(path, "PNG"));
        return path;
    }

    // Fixes the base name to "result" and the folder to target, so tests can predict the output
    // path. The outcome lands in outFile and scale, which are overwritten by later calls; read
    // them before converting again.
    bool Convert(const QString &file, const QString &sourceExt, const QString &targetExt,
        int targetWidth = 0, bool onlyShrink = true)
    {
        return converter.Convert(file, sourceExt, outFile, scale, onlyShrink, targetWidth,
            targetExt, u"result"_s, target + u'/');
    }

    // Joins the messages into one line, which serves both as failure output and for comparing the
    // full error text of a test.
    QString ErrorTexts() const
    {
        QStringList texts;
        for (int i = 0; i < converter.Errors.Count(); ++i)
            texts.append(converter.Errors.Items(i).Message);
        return texts.join(u" / "_s);
    }

    QString source;
    QString target;
    TDrawingFileConverter converter;
    QString outFile;
    double scale = 0;
};

TEST_F(DrawingFileConverter, Convert_CopiesAPngExportedAsPngByteForByte)
{
    const QString png = WritePng(u"in.png"_s, Stripes(20, 10));
    ASSERT_TRUE(Convert(png, u"png"_s, u"png"_s)) << ErrorTexts().toStdString();
    EXPECT_EQ(outFile, target + u"/result.png"_s);
    // Comparing bytes rather than pixels also covers compression and metadata, which a decoded
    // image would not show.
    EXPECT_EQ(zubtest::ReadBytes(outFile), zubtest::ReadBytes(png));
    EXPECT_EQ(scale, 1.0);
}

TEST_F(DrawingFileConverter, Convert_WritesATiffAsAJpegLibjpegReads)
{
    viewerstest::TiffLayout layout;
    layout.width = 24;
    layout.height = 12;
    const QString tif = source + u"/in.tif"_s;
    viewerstest::WriteTiff(tif, layout);
    ASSERT_TRUE(Convert(tif, u"tif"_s, u"jpg"_s)) << ErrorTexts().toStdString();
    EXPECT_EQ(outFile, target + u"/result.jpg"_s);
    const QImage jpeg = viewerstest::ReadJpegWithLibjpeg(outFile);
    ASSERT_FALSE(jpeg.isNull());
    // JPEG is lossy, so the decoded size is compared and not the colours.
    EXPECT_EQ(jpeg.size(), QSize(24, 12));
}

TEST_F(DrawingFileConverter, Convert_WritesATiffTargetAsOneBitGroup4)
{
    const QString png = WritePng(u"in.png"_s, Stripes(16, 8));
    // The source extension is left empty and the target is given in capitals: the conversion must
    // still succeed, and the name must end in lower-case tif.
    ASSERT_TRUE(Convert(png, QString(), u"TIF"_s)) << ErrorTexts().toStdString();
    EXPECT_EQ(outFile, target + u"/result.tif"_s);
    viewerstest::TiffInfo info;
    const QImage tiff = viewerstest::ReadTiffWithLibtiff(outFile, info);
    ASSERT_FALSE(tiff.isNull());
    EXPECT_EQ(info.compression, 4); // CCITT group 4
    EXPECT_EQ(info.bitsPerSample, 1);
}

TEST_F(DrawingFileConverter, Convert_ReEncodesAGifAsBitmapInsteadOfCopyingIt)
{
    const QString gif = source + u"/in.gif"_s;
    // The picture is reduced to a palette of at most 256 colours before it is written, as GIF
    // stores palette indices.
    WriteGif(Stripes(12, 6).convertToFormat(QImage::Format_Indexed8), -1, gif);
    ASSERT_TRUE(Convert(gif, u"gif"_s, u"bmp"_s)) << ErrorTexts().toStdString();
    EXPECT_EQ(outFile, target + u"/result.bmp"_s);
    // "BM" opens a BMP file, so a GIF that was merely copied under the new name would fail here.
    EXPECT_TRUE(zubtest::ReadBytes(outFile).startsWith("BM"));
    QImage bitmap(outFile, "BMP");
    EXPECT_EQ(bitmap.size(), QSize(12, 6));
}

// The factor is the target width divided by the source width, applied to both sides. From 40 × 10,
// width 100 would give 2.5 but is held at 1, width 80 gives 2, and width 30 gives 0.75 with a
// height of 7.5 that becomes 8.
TEST_F(DrawingFileConverter, ApplyScale_ShrinksOnlyWhenAskedAndKeepsTheAspectRatio)
{
    const QString png = WritePng(u"in.png"_s, Stripes(40, 10));
    converter.ScaleOutput = true;

    // larger than the drawing with onlyShrink: unchanged size, scale 1
    ASSERT_TRUE(Convert(png, u"png"_s, u"png"_s, 100, true)) << ErrorTexts().toStdString();
    EXPECT_EQ(scale, 1.0);
    EXPECT_EQ(QImage(outFile).size(), QSize(40, 10));

    // larger without onlyShrink: grown
    ASSERT_TRUE(Convert(png, u"png"_s, u"png"_s, 80, false)) << ErrorTexts().toStdString();
    EXPECT_EQ(scale, 2.0);
    EXPECT_EQ(QImage(outFile).size(), QSize(80, 20));

    // smaller: the height is rounded up
    ASSERT_TRUE(Convert(png, u"png"_s, u"png"_s, 30, true)) << ErrorTexts().toStdString();
    EXPECT_DOUBLE_EQ(scale, 0.75);
    EXPECT_EQ(QImage(outFile).size(), QSize(30, 8));
}

TEST_F(DrawingFileConverter, Convert_ReportsAMissingSource)
{
    const QString missing = source + u"/missing.png"_s;
    EXPECT_FALSE(Convert(missing, u"png"_s, u"png"_s));
    // The count has to stop the test when it is wrong, because the next line reads the first
    // entry.
    ASSERT_EQ(converter.Errors.Count(), 1);
    EXPECT_EQ(converter.Errors.Items(0).Message, u"File not found : "_s + missing);
    EXPECT_TRUE(FilesIn(target).isEmpty());
}

// The result may have another format than the one asked for: png is requested, yet the call
// succeeds with a .cgm file. Callers therefore have to take the name from outFile and not build it
// from their target extension. The capitals of the source extension are lowered.
TEST_F(DrawingFileConverter, Convert_CopiesACgmUnderItsOwnExtension)
{
    const QString cgm = source + u"/in.CGM"_s;
    zubtest::WriteBytes(cgm, "BEGMF drawing");
    ASSERT_TRUE(Convert(cgm, u"CGM"_s, u"png"_s)) << ErrorTexts().toStdString();
    EXPECT_EQ(outFile, target + u"/result.cgm"_s);
    EXPECT_EQ(zubtest::ReadBytes(outFile), QByteArray("BEGMF drawing"));
}

// A file is never copied under a name its content does not match.
TEST_F(DrawingFileConverter, Convert_NeverCopiesUnderAForeignExtension)
{
    const QString png = WritePng(u"in.png"_s, Stripes(8, 8));
    // GIF cannot be written
    EXPECT_FALSE(Convert(png, u"png"_s, u"gif"_s));
    EXPECT_FALSE(ErrorTexts().isEmpty());
    // content no picture test knows is refused as a raster target, but kept
    // under the extension the caller gives it
    const QString unknown = source + u"/in.dwg"_s;
    zubtest::WriteBytes(unknown, QByteArray("AC1015 not a picture at all"));
    EXPECT_FALSE(Convert(unknown, u"dwg"_s, u"tif"_s));
    EXPECT_TRUE(ErrorTexts().contains(u"Error Loading file to Gear."_s))
        << ErrorTexts().toStdString();
    EXPECT_FALSE(Convert(unknown, u"dwg"_s, u"png"_s));
    // Checked after all three refusals, so none of them may leave even a partial file behind.
    EXPECT_TRUE(FilesIn(target).isEmpty()) << FilesIn(target).join(u' ').toStdString();

    ASSERT_TRUE(Convert(unknown, u"dwg"_s, u"dwg"_s)) << ErrorTexts().toStdString();
    EXPECT_EQ(outFile, target + u"/result.dwg"_s);
    // An empty target extension means that the source extension is kept.
    ASSERT_TRUE(Convert(unknown, u"dwg"_s, QString())) << ErrorTexts().toStdString();
    EXPECT_EQ(outFile, target + u"/result.dwg"_s);
}

TEST_F(DrawingFileConverter, Convert_KeepsTransparencyWithoutLeavingTemporaryFiles)
{
    QImage image(10, 10, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    // One opaque pixel among transparent ones, so that the picture holds both kinds; the corner
    // tested below must stay fully transparent.
    image.setPixelColor(5, 5, Qt::red);
    const QString png = WritePng(u"in.png"_s, image);
    converter.ScaleOutput = true;
    converter.KeepTransparency = true;
    ASSERT_TRUE(Convert(png, u"png"_s, u"png"_s)) << ErrorTexts().toStdString();
    EXPECT_EQ(outFile, target + u"/result.png"_s);
    // The listing must hold the result alone, so any intermediate file in the target folder fails
    // the test.
    EXPECT_EQ(FilesIn(target), QStringList { u"result.png"_s });
    const QImage written(outFile);
    EXPECT_TRUE(written.hasAlphaChannel());
    EXPECT_EQ(written.pixelColor(0, 0).alpha(), 0);
}

TEST_F(DrawingFileConverter, Convert_RendersVectorDrawingsThroughTheInstalledRenderer)
{
    const QString svg = source + u"/in.svgz"_s;
    zubtest::WriteBytes(svg, "compressed svg");

    // without a renderer
    EXPECT_FALSE(Convert(svg, u"SVGZ"_s, u"png"_s));
    EXPECT_EQ(ErrorTexts(), u"!!Format kann nicht nach bmp konvertiert werden."_s);

    QString renderedExt;
    // The renderer receives the extension in its plain form, svg for a source given as SVGZ, fills
    // the bitmap and returns true for success. It ignores the file's content, which is not a real
    // drawing here.
    TDrawingFileConverter::SetBitmapRenderer(
        [&](const QString &ext, const QString &, QImage &bitmap) {
            renderedExt = ext;
            bitmap = QImage(4000, 4000, QImage::Format_RGB888);
            bitmap.fill(Qt::green);
            return true;
        });
    converter.ScaleOutput = true;
    // The 4000 pixel bitmap is brought down to the width asked for: 100 / 4000 = 0.025.
    ASSERT_TRUE(Convert(svg, u"SVGZ"_s, u"png"_s, 100)) << ErrorTexts().toStdString();
    EXPECT_EQ(renderedExt, u"svg"_s);
    EXPECT_EQ(outFile, target + u"/result.png"_s);
    EXPECT_EQ(QImage(outFile).size(), QSize(100, 100));
    EXPECT_DOUBLE_EQ(scale, 0.025);
    EXPECT_EQ(FilesIn(target), QStringList { u"result.png"_s });

    // its own format, even with scaling: the file as it is, its extension kept
    renderedExt.clear();
    ASSERT_TRUE(Convert(svg, u"svgz"_s, u"svg"_s, 100)) << ErrorTexts().toStdString();
    EXPECT_TRUE(renderedExt.isEmpty());
    // The copied bytes are still the compressed form, so the name stays .svgz although svg was
    // asked for.
    EXPECT_EQ(outFile, target + u"/result.svgz"_s);
    EXPECT_EQ(zubtest::ReadBytes(outFile), QByteArray("compressed svg"));

    // vector rendering not allowed
    converter.ConvertVectorFormats = false;
    ASSERT_TRUE(Convert(svg, u"svgz"_s, u"png"_s)) << ErrorTexts().toStdString();
    EXPECT_EQ(outFile, target + u"/result.svgz"_s);
}

// --- save-dialog helpers ----------------------------------------------------------------

TEST(DrawingExportDialogHelpers, FilterIndexForExt)
{
    // The index counts from 1, and 255 stands for no entry. The match ignores case but knows one
    // spelling only: jpg gives 4 while jpeg gives 255. Vector formats give 1, the place of their
    // own entry.
    const QList<std::pair<QString, int>> cases { { u"tif"_s, 1 }, { u"PNG"_s, 2 }, { u"bmp"_s, 3 },
        { u"jpg"_s, 4 }, { u"jpeg"_s, 255 }, { u"tiff"_s, 255 }, { u"xv3"_s, 1 }, { u"svgz"_s, 1 },
        { u"jt"_s, 1 }, { u"smg"_s, 1 }, { u"gif"_s, 255 }, { QString(), 255 } };
    for (const auto &[ext, index] : cases)
        EXPECT_EQ(FilterIndexForExt(ext), index) << ext.toStdString();
}

TEST(DrawingExportDialogHelpers, TargetExtForFilter)
{
    struct Case {
        QString source;
        int index;
        QString expected;
    };
    // For svg and xv3 their own format comes first and moves the raster formats up by one, so jpg
    // is 5 for xv3 but 4 for tif. An index past the list, such as 5 for png, falls back to the
    // source extension, and cgm and gif keep theirs.
    const QList<Case> cases { { u"svg"_s, 1, u"svg"_s }, { u"svg"_s, 2, u"tif"_s },
        { u"xv3"_s, 5, u"jpg"_s }, { u"jt"_s, 6, u"jt"_s }, { u"png"_s, 1, u"tif"_s },
        { u"tif"_s, 4, u"jpg"_s }, { u"png"_s, 5, u"png"_s }, { u"cgm"_s, 2, u"cgm"_s },
        { u"gif"_s, 1, u"gif"_s } };
    for (const Case &c : cases) {
        QString ext;
        TargetExtForFilter(c.source, c.index, ext);
        EXPECT_EQ(ext, c.expected) << c.source.toStdString() << " " << c.index;
    }
}

TEST(DrawingExportDialogHelpers, BuildSaveFilterAndNames)
{
    QString filter;
    BuildSaveFilter(u"gif"_s, filter);
    EXPECT_EQ(filter, u"(*.gif)|*.gif"_s);
    BuildSaveFilter(u"png"_s, filter);
    // Each entry takes two parts, a text and a pattern, so 8 parts are four entries, and the 10
    // for svgz are five with its own pattern first.
    EXPECT_EQ(filter.split(u'|').size(), 8);
    EXPECT_TRUE(filter.contains(u"*.tif;*.tiff"_s)) << filter.toStdString();
    BuildSaveFilter(u"svgz"_s, filter);
    const QStringList parts = filter.split(u'|');
    ASSERT_EQ(parts.size(), 10);
    EXPECT_EQ(parts.at(1), u"*.svg;*.svgz"_s);

    QString name;
    // Folders are cut off at either kind of slash, the old extension is replaced, and the trimmed
    // suffix is joined with an underscore. The empty suffix below adds no underscore.
    BuildPictureFileName(u"PNG"_s, u"sub\\dir\\name.tif"_s, u" 2 "_s, name);
    EXPECT_EQ(name, u"name_2.png"_s);
    BuildPictureFileName(u"jpg"_s, u"/pool/drawing"_s, QString(), name);
    EXPECT_EQ(name, u"drawing.jpg"_s);

    // Repeated slashes at the end of the folder shrink to one, and an empty extension adds no dot.
    TDrawingFileConverter::BuildTargetName(u"/out//"_s, u"x"_s, name, u"png"_s);
    EXPECT_EQ(name, u"/out/x.png"_s);
    TDrawingFileConverter::BuildTargetName(u"/out"_s, u"x"_s, name, QString());
    EXPECT_EQ(name, u"/out/x"_s);
}

} // namespace
