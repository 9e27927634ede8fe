// Fax-compressed TIFF rows (CCITT group 3 and 4) decode to exactly the bits
// libtiff's own decode gives, whole and reduced.

#include "viewers/zub_tiff_io.h"

#include "picture_test_files.h"

#include "support/zub_test_support.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <tiffio.h>

#include <algorithm>
#include <cstring>
#include <vector>

using namespace Qt::StringLiterals;

namespace
{

// Rows of random runs: short, middling and long ones, whole white and black
// rows, and single pixels at both ends.
std::vector<uint8_t> RunRows(int width, int height, quint32 seed)
{
    // A fixed seed gives the same rows on every run, so a failing row can be reproduced.
    QRandomGenerator random(seed);
    // Rows are padded to whole bytes: width 9 takes 2 bytes. The 7 spare bits stay 0, which lets
    // the tests compare full bytes.
    const size_t rowBytes = size_t(width + 7) / 8;
    std::vector<uint8_t> pixels(rowBytes * size_t(height), 0);
    for (int y = 0; y < height; ++y) {
        uint8_t *row = pixels.data() + rowBytes * size_t(y);
        // The leftmost pixel is the highest bit: x = 9 sets 0x40 in the second byte. A set bit
        // stands for black.
        auto set = [row](int x) { row[x / 8] |= uint8_t(0x80 >> (x % 8)); };
        switch (y % 10) {
        case 0:
            break; // white
        case 1:
            for (int x = 0; x < width; ++x)
                set(x);
            break;
        case 2:
            set(0);
            set(width - 1);
            break;
        default: {
            // The row number picks the longest run: row 3 gets runs up to 3 pixels, row 4 up to 40
            // and row 5 up to 400.
            const int longest = y % 3 == 0 ? 3 : (y % 3 == 1 ? 40 : 400);
            bool black = random.bounded(2) == 1;
            for (int x = 0; x < width;) {
                // bounded() can return 0, so the added 1 keeps every run at least one pixel long
                // and the loop moving.
                const int run = 1 + int(random.bounded(longest));
                // The last run is cut at the width; otherwise it would set padding bits or write
                // into the next row.
                for (int i = x; i < std::min(width, x + run); ++i) {
                    if (black)
                        set(i);
                }
                x += run;
                black = !black;
            }
        }
        }
    }
    return pixels;
}

// The rows as libtiff decodes them with its own fill routine.
std::vector<uint8_t> LibtiffRows(const QString &path, int width, int height)
{
    const size_t rowBytes = size_t(width + 7) / 8;
    std::vector<uint8_t> rows(rowBytes * size_t(height), 0);
    TIFF *tif = TIFFOpen(QFile::encodeName(path).constData(), "r");
    if (!tif)
        return {};
    // libtiff fills a whole scanline of its own size, so it gets a separate buffer and only
    // rowBytes of it are copied. The width passed in must therefore match the file's.
    std::vector<uint8_t> line(size_t(TIFFScanlineSize(tif)), 0);
    for (int y = 0; y < height; ++y) {
        // Compressed rows have to be read in ascending order. Any failure returns an empty vector,
        // which callers can tell from real rows.
        if (TIFFReadScanline(tif, line.data(), uint32_t(y), 0) < 0) {
            TIFFClose(tif);
            return {};
        }
        std::memcpy(rows.data() + rowBytes * size_t(y), line.data(), rowBytes);
    }
    TIFFClose(tif);
    return rows;
}

QByteArray FileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(ReadTiff, FaxRows_AreTheBitsLibtiffDecodes)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const int compression : { int(COMPRESSION_CCITTFAX3), int(COMPRESSION_CCITTFAX4) }) {
        // The widths lie around byte edges and around 64, where a fax run starts to need a make-up
        // code before its terminating code. 1733 leaves 5 pixels in the last byte.
        for (const int width : { 1, 7, 8, 9, 63, 64, 65, 100, 1000, 1733 }) {
            const int height = 40;
            viewerstest::TiffLayout layout;
            layout.width = width;
            layout.height = height;
            layout.bitsPerSample = 1;
            layout.compression = compression;
            // With this photometric a 0 bit is white, which matches the bits RunRows sets for
            // black.
            layout.photometric = PHOTOMETRIC_MINISWHITE;
            const QString path = dir.filePath(u"fax.tif"_s);
            const std::vector<uint8_t> pixels = RunRows(width, height, quint32(width));
            viewerstest::WriteTiff(path, layout, pixels);
            const std::vector<uint8_t> expected = LibtiffRows(path, width, height);
            // This checks the reference itself first, so a later mismatch points to ReadTiff. It
            // also stops the test if LibtiffRows failed and returned nothing.
            ASSERT_EQ(expected, pixels) << "libtiff writes and reads the rows back";

            QImage picture;
            int pelsX = 0;
            int pelsY = 0;
            ASSERT_EQ(ReadTiff(FileBytes(path), picture, pelsX, pelsY), TiffReadStatus::Ok);
            ASSERT_EQ(picture.format(), QImage::Format_Mono);
            const size_t rowBytes = size_t(width + 7) / 8;
            for (int y = 0; y < height; ++y) {
                // Rows are compared one by one because QImage pads each scan line to 4 bytes:
                // width 9 has 2 bytes of pixels in a 4-byte line.
                ASSERT_EQ(std::memcmp(picture.constScanLine(y), expected.data() + rowBytes * y,
                              rowBytes),
                    0)
                    << "compression " << compression << ", width " << width << ", row " << y;
            }
        }
    }
}

TEST(ReadTiffReduced, FaxRows_ReduceAsLibtiffsRows)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Neither 2 nor 8 divides 1733, and 8 does not divide 90, so blocks at the right and bottom
    // edges are only partly filled.
    const int width = 1733;
    const int height = 90;
    viewerstest::TiffLayout layout;
    layout.width = width;
    layout.height = height;
    layout.bitsPerSample = 1;
    layout.compression = COMPRESSION_CCITTFAX4;
    layout.photometric = PHOTOMETRIC_MINISWHITE;
    const QString path = dir.filePath(u"g4.tif"_s);
    viewerstest::WriteTiff(path, layout, RunRows(width, height, 5));
    const std::vector<uint8_t> rows = LibtiffRows(path, width, height);
    // Without this check a failed read would make the loops below index into an empty vector.
    ASSERT_FALSE(rows.empty());
    const size_t rowBytes = size_t(width + 7) / 8;

    for (const int factor : { 2, 8 }) {
        // The expected picture comes from the same reducer fed with libtiff's rows, so a
        // difference comes from how ReadTiffReduced decodes or feeds them, not from the averaging.
        TRowReducer reducer(TRowReducer::Grey, width, height, factor);
        ASSERT_EQ(reducer.Allocate(nullptr), TReducedStatus::Ok);
        for (int y = 0; y < height; ++y)
            reducer.AddBilevelRow(rows.data() + rowBytes * size_t(y), 0, 255, 0);
        const QImage expected = reducer.Take();
        TReducedPicture result;
        ASSERT_EQ(ReadTiffReduced(
                      FileBytes(path), QRect(), [factor](const QSize &) { return factor; }, result),
            TReducedStatus::Ok);
        EXPECT_EQ(result.image, expected) << "reduced by " << factor;
    }

    // a part at full size stays bilevel
    TReducedPicture part;
    ASSERT_EQ(ReadTiffReduced(FileBytes(path), QRect(800, 10, 600, 50),
                  [](const QSize &) { return 1; }, part),
        TReducedStatus::Ok);
    ASSERT_EQ(part.image.format(), QImage::Format_Mono);
    // Positions follow the area the reader reports, not the one requested. Dividing drops any
    // remainder, so x = 0 matches the top bit of this byte only when left is a multiple of 8: 800
    // gives byte 100.
    const int firstByte = part.area.left() / 8;
    for (int y = 0; y < part.area.height(); ++y) {
        const uint8_t *source = rows.data() + rowBytes * size_t(part.area.top() + y) + firstByte;
        for (int x = 0; x < part.area.width(); ++x) {
            // For x = 3 the shift is 4, which brings the fourth bit from the left down to bit 0.
            const bool black = (source[x / 8] >> (7 - x % 8)) & 1;
            ASSERT_EQ(part.image.pixelIndex(x, y), black ? 1 : 0) << x << ", " << y;
        }
    }
}

} // namespace
