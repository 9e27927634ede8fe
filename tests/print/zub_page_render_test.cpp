/*
 * Draws documents of a TQKVPEngine onto a white QImage and checks the resulting pixels. A test
 * writes objects to the engine, Render sends one page through a TQKPrinterCanvas to a painter, and
 * InkBox or single pixel reads tell where the ink landed. Four tests run at 254 dpi, where pixels
 * can be compared directly with the coordinates written; the other two run at 300 dpi and so check
 * the scaling as well. Pen, brush and font settings stay on the engine and act on later Write
 * calls, so the order of assignments and writes matters.
 */
#include "print/zub_output_device.h"
#include "print/zub_vp_engine.h"

#include "../viewers/picture_test_files.h"
#include "print_test_fonts.h"
#include "support/zub_test_files.h"
#include "support/zub_test_support.h"
#include "viewers/zub_picture_engine.h"

#include <QDir>
#include <QImage>
#include <QPainter>

#include <tiffio.h>

using namespace Qt::StringLiterals;

namespace
{

// A page of the engine drawn at the resolution onto a white picture.
QImage Render(const TQKVPEngine &engine, int dpi, const QSize &pixels, bool preview = false,
    int page = 0)
{
    TQKPrinterCanvas device(dpi, dpi, preview);
    QImage image(pixels, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    engine.DrawPage(device, page, painter);
    // The painter has to let go of the picture before it is returned and read.
    painter.end();
    return image;
}

bool IsWhite(QRgb pixel)
{
    // The mask drops the top byte, which carries no colour in Format_RGB32.
    return (pixel & 0xFFFFFF) == 0xFFFFFF;
}

// The box around every pixel that is not white.
QRect InkBox(const QImage &image, const QRect &area = QRect())
{
    // A null area stands for the whole picture. A given area must lie inside the picture, because
    // pixel() is called without a range check. QRect's right() and bottom() are the last column
    // and row inside, hence the <= in the loops.
    const QRect scan = area.isNull() ? image.rect() : area;
    // Uniting a null box with the first inked pixel gives just that pixel. Where there is no ink
    // the box stays null, which callers test with isNull().
    QRect box;
    for (int y = scan.top(); y <= scan.bottom(); ++y)
        for (int x = scan.left(); x <= scan.right(); ++x)
            if (!IsWhite(image.pixel(x, y)))
                box |= QRect(x, y, 1, 1);
    return box;
}

// At 254 dpi a tenth-millimetre is one pixel.
constexpr int OnePixelPerUnit = 254;

} // namespace

TEST(PageRender, PicturesPrintAsThePictureEngineDecodesThem)
{
    const QString folder = zubtest::NewFolder();
    // CCITT group 4, 1 bit, white is 0: the left half black
    viewerstest::TiffLayout layout;
    // 64 pixels at one bit make 8 bytes a row. The first 4 bytes are set, so columns 0 to 31 are
    // black.
    layout.width = 64;
    layout.height = 32;
    layout.bitsPerSample = 1;
    layout.compression = COMPRESSION_CCITTFAX4;
    layout.photometric = PHOTOMETRIC_MINISWHITE;
    std::vector<uint8_t> bits;
    for (int y = 0; y < 32; ++y)
        for (int b = 0; b < 8; ++b)
            bits.push_back(b < 4 ? 0xFF : 0x00);
    const QString tiff = folder + u"/g4.tif"_s;
    viewerstest::WriteTiff(tiff, layout, bits);
    // PCX through the engine's own writer: red above blue
    QImage colours(40, 40, QImage::Format_RGB888);
    colours.fill(Qt::red);
    for (int y = 20; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            colours.setPixelColor(x, y, Qt::blue);
    const QString pcx = folder + u"/colours.pcx"_s;
    {
        PictureEngine writer;
        writer.SetImage(colours);
        writer.SetSaveFormat(31);
        writer.SaveToFile(pcx);
    }
    // a DXF drawing of one thick diagonal line
    const QString dxf = folder + u"/line.dxf"_s;
    // Code and value lines alternate. The extents run from 0 to 100 both ways, the LINE joins 0,0
    // to 100,100, and the two-point LWPOLYLINE lies along y = 100.
    zubtest::WriteBytes(dxf,
        "0\nSECTION\n2\nHEADER\n9\n$EXTMIN\n10\n0\n20\n0\n9\n$EXTMAX\n10\n100\n20\n100\n0\nENDSEC\n"
        "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n0\n20\n0\n11\n100\n21\n100\n0\nLWPOLYLINE\n8\n0\n"
        "90\n2\n10\n0\n20\n100\n10\n100\n20\n100\n0\nENDSEC\n0\nEOF\n");

    TQKVPEngine engine;
    engine.BeginDocument();
    engine.WritePicture(10, 10, 138, 74, tiff, 1040); // 2:1 like the picture
    // The 40 by 40 picture is doubled to 80 by 80: red fills rows 10 to 49, blue rows 50 to 89.
    // The samples at rows 20 and 80 keep well away from the seam.
    engine.WritePicture(200, 10, 280, 90, pcx, 16);
    engine.WritePicture(10, 100, 210, 300, dxf, 16);
    // The tiff's 64 by 32 pixels are doubled as well, so its black half covers columns 10 to 73;
    // column 20 must be black and column 120 white.
    const QImage page = Render(engine, OnePixelPerUnit, QSize(320, 320));

    EXPECT_EQ(page.pixel(20, 40), qRgb(0, 0, 0));
    EXPECT_EQ(page.pixel(120, 40), qRgb(255, 255, 255));
    EXPECT_EQ(page.pixel(240, 20), qRgb(255, 0, 0));
    EXPECT_EQ(page.pixel(240, 80), qRgb(0, 0, 255));
    // The strip starts at row 95, below the other two pictures, which end by row 90, so the ink
    // found belongs to the drawing alone.
    const QRect ink = InkBox(page, QRect(0, 95, 320, 225));
    ASSERT_FALSE(ink.isNull());
    EXPECT_TRUE(QRect(10, 100, 200, 200).contains(ink)) << ink.x() << "," << ink.y();
    // the drawing's top edge line and its diagonal both show
    EXPECT_GT(ink.width(), 100);
    EXPECT_GT(ink.height(), 100);
}

TEST(PageRender, PictureKeepsItsAspectCentredInItsRectangle)
{
    const QString file = zubtest::NewFolder() + u"/wide.png"_s;
    QImage wide(2000, 1000, QImage::Format_RGB32);
    wide.fill(Qt::black);
    ASSERT_TRUE(wide.save(file));
    TQKVPEngine engine;
    engine.BeginDocument();
    // A 2:1 picture in a square of 600 becomes 600 wide and 300 high. Half of the 300 left over
    // goes above it, so its top is 100 + 150 = 250.
    engine.WritePicture(100, 100, 700, 700, file, 16);
    for (const bool preview : { false, true }) {
        const QImage page = Render(engine, OnePixelPerUnit, QSize(800, 800), preview);
        EXPECT_EQ(InkBox(page), QRect(100, 250, 600, 300)) << "preview " << preview;
    }

    // fitted: the same centring decided when writing
    engine.BeginDocument();
    WritePictureFitted(engine, 0, 0, 600, 600, file);
    // BeginDocument started afresh, so the first object of the first page is the picture just
    // fitted. Here the object's own rectangle is already reduced, with top (600 - 300) / 2 = 150.
    const auto *picture = dynamic_cast<const TVPEPictureObject *>(engine.Pages().Item(0)->Item(0));
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(QRect(picture->Left, picture->Top, picture->Width, picture->Height),
        QRect(0, 150, 600, 300));
}

TEST(PageRender, OneBitPictureIsGreyInThePreviewOnlyWhenReduced)
{
    const QString file = zubtest::NewFolder() + u"/checker.tif"_s;
    viewerstest::TiffLayout layout;
    layout.width = 64;
    layout.height = 64;
    layout.bitsPerSample = 1;
    layout.compression = COMPRESSION_CCITTFAX4;
    layout.photometric = PHOTOMETRIC_MINISWHITE;
    std::vector<uint8_t> bits;
    // Rows of 0x55 and 0xAA alternate, so every 2 by 2 block holds two black and two white pixels.
    // Reduced from 64 to 16, one target pixel stands for 4 by 4 source pixels: averaging gives
    // grey, picking one gives pure black or white.
    for (int y = 0; y < 64; ++y)
        for (int b = 0; b < 8; ++b)
            bits.push_back(y % 2 ? 0xAA : 0x55);
    viewerstest::WriteTiff(file, layout, bits);
    TQKVPEngine engine;
    engine.BeginDocument();
    engine.WritePicture(0, 0, 16, 16, file, 1040);
    // Counts what is neither pure black nor pure white among the 256 pixels the picture covers.
    const auto greys = [](const QImage &image) {
        int count = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                if (image.pixel(x, y) != qRgb(0, 0, 0) && image.pixel(x, y) != qRgb(255, 255, 255))
                    ++count;
        return count;
    };
    EXPECT_GT(greys(Render(engine, OnePixelPerUnit, QSize(20, 20), true)), 100);
    EXPECT_EQ(greys(Render(engine, OnePixelPerUnit, QSize(20, 20), false)), 0);
}

TEST(PageRender, MissingAndDamagedPictures)
{
    const QString folder = zubtest::NewFolder();
    const QString damaged = folder + u"/damaged.tif"_s;
    // The explicit length keeps the zero bytes, at which a plain literal would be cut off. The
    // TIFF header points to a directory at offset 8, where just two bytes are left.
    zubtest::WriteBytes(damaged, QByteArray("II*\0\x08\0\0\0\xFF\xFF", 10));
    TQKVPEngine engine;
    engine.BeginDocument();
    engine.WritePicture(10, 10, 110, 60, folder + u"/gone.png"_s, 16);
    engine.WritePicture(150, 10, 250, 60, damaged, 16);
    const QImage page = Render(engine, OnePixelPerUnit, QSize(300, 100));
    // the crossed box: frame and both diagonals
    EXPECT_EQ(InkBox(page, QRect(0, 0, 140, 100)), QRect(10, 10, 101, 51));
    // 60,35 is the centre, where the diagonals cross. 60,20 lies between them, so it shows that
    // the box is not filled, and 30,10 is on the top frame line.
    EXPECT_EQ(page.pixel(60, 35), qRgb(0, 0, 0));
    EXPECT_EQ(page.pixel(60, 20), qRgb(255, 255, 255));
    EXPECT_EQ(page.pixel(30, 10), qRgb(0, 0, 0));
    // nothing for the picture that cannot be read
    EXPECT_TRUE(InkBox(page, QRect(140, 0, 160, 100)).isNull());
}

TEST(PageRender, LinesBoxesAndClippedText)
{
    TQKVPEngine engine;
    engine.BeginDocument();
    engine.PenWidth = 3;
    engine.PenColor = Qt::blue;
    engine.WriteLine(100, 100, 1000, 100);
    engine.PenWidth = 0;
    engine.WriteBox(100, 200, 1000, 400); // transparent, no frame: nothing
    engine.BoxTransparent = 0;
    engine.BrushColor = Qt::green;
    engine.WriteBox(100, 500, 300, 600);
    engine.FontName = printtest::ShippedFontFamily();
    engine.FontSize = 20;
    engine.WriteText(100, 700, 400, 760, u"WWWWWWWWWWWWWWWWWWWW"_s, 0, 0, false, 1);
    const QImage page = Render(engine, 300, QSize(1300, 1000));

    // 3 device pixels wide at 300 dpi
    const int y = 100 * 300 / 254;
    int thickness = 0;
    for (int row = y - 5; row <= y + 5; ++row)
        thickness += page.pixel(500, row) == qRgb(0, 0, 255) ? 1 : 0;
    EXPECT_EQ(thickness, 3);
    // The box scales to columns 118 to 1181 and rows 236 to 472. A frame would show at its sides
    // and a fill throughout the scanned area.
    EXPECT_TRUE(InkBox(page, QRect(100, 240, 1100, 230)).isNull());
    // the fill leaves out the right and bottom edge
    EXPECT_EQ(InkBox(page, QRect(0, 560, 1300, 180)), QRect(118, 590, 236, 118));
    // the text is cut at its rectangle
    const QRect text = InkBox(page, QRect(0, 800, 1300, 200));
    // The rectangle's right edge, 400, scales to 472. The upper bound proves the cut, the lower
    // one that the text really ran up to it.
    ASSERT_FALSE(text.isNull());
    EXPECT_LE(text.right(), 472);
    EXPECT_GE(text.right(), 460);
}

TEST(PageRender, PageMatchesGoldenPictureAt300Dpi)
{
    TQKVPEngine engine;
    engine.BeginDocument();
    engine.SetPaper(256);
    engine.SetPageWidth(400);
    engine.SetPageHeight(300);
    engine.PenWidth = 2;
    engine.PenColor = QColor(0x20, 0x40, 0xC0);
    engine.BoxTransparent = 0;
    engine.BrushColor = QColor(0xFF, 0xF0, 0xC0);
    engine.WriteBox(20, 20, 380, 120);
    engine.PenWidth = 4;
    engine.PenColor = Qt::red;
    engine.WriteLine(20, 140, 380, 280);
    engine.FontName = printtest::ShippedFontFamily();
    engine.FontSize = 8;
    engine.FontBold = true;
    engine.WriteText(30, 30, 370, 110, u"Page engine\r\n# 300 dpi"_s, 2, 2, false, 1);
    engine.FontBold = false;
    engine.TextAngle = 900;
    engine.WriteText(330, 140, 390, 290, u"turned"_s, 0, 0, false, 1);
    // The angle counts in tenths of a degree and stays set until changed, so it is put back before
    // the next object.
    engine.TextAngle = 0;
    // No such file exists, so the crossed box becomes part of the golden picture and no decoder
    // affects it.
    engine.WritePicture(40, 150, 160, 270, u"/nonexistent/picture.tif"_s, 16);
    // 400 by 300 tenth-millimetres are 472.4 by 354.3 pixels, rounded up so that the page fits.
    const QImage page = Render(engine, 300, QSize(473, 355));

    const QString golden = zubtest::DataFile(u"golden/page_300dpi.png"_s);
    // With the variable set, the golden picture is replaced by the page just drawn and then
    // compared with itself. Such a run cannot reveal a change, so look at the new picture before
    // keeping it.
    if (qEnvironmentVariableIsSet("ZUB_WRITE_GOLDEN")) {
        QDir().mkpath(zubtest::DataFile(u"golden"_s));
        ASSERT_TRUE(page.save(golden));
    }
    // A golden file that cannot be loaded gives a null picture of size 0 by 0, and the size check
    // stops the test before any pixel is read.
    const QImage expected = QImage(golden).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(expected.size(), page.size()) << golden.toStdString();
    // A pixel counts once, however many of its channels are off by more than 40. Of 167915 pixels
    // at most 838 may differ.
    int different = 0;
    for (int y = 0; y < page.height(); ++y) {
        for (int x = 0; x < page.width(); ++x) {
            const QRgb a = page.pixel(x, y);
            const QRgb b = expected.pixel(x, y);
            if (std::abs(qRed(a) - qRed(b)) > 40 || std::abs(qGreen(a) - qGreen(b)) > 40
                || std::abs(qBlue(a) - qBlue(b)) > 40)
                ++different;
        }
    }
    // glyph edges may differ a little between FreeType versions
    EXPECT_LT(different, page.width() * page.height() / 200) << different;
    // Reached even when too many pixels differ, since EXPECT_LT does not end the test; the drawn
    // page can then be laid beside the golden one.
    page.save(zubtest::ScratchPath(u"page_300dpi.png"_s));
}
