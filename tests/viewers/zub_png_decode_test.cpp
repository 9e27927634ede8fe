// The grey PNG reader: every file it takes gives Qt's picture of the same
// file; every other file (another kind, a damaged one) is left to Qt's reader.

#include "viewers/zub_png_decode.h"

#include "viewers/zub_picture_engine.h"
#include "viewers/zub_picture_limit.h"
#include "viewers/zub_picture_ops.h"

#include "support/zub_test_support.h"
#include "zub_fuzz_seeds.h"

#include <QBuffer>
#include <QColorSpace>
#include <QImageReader>
#include <QtEndian>

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdlib>
#include <functional>
#include <vector>

using namespace Qt::StringLiterals;

namespace
{

// --- a PNG file written chunk by chunk ------------------------------------------

void Put32(QByteArray &out, quint32 value)
{
    // PNG stores its numbers highest byte first whatever the host's own order is: 258 goes out as
    // 00 00 01 02.
    char bytes[4];
    qToBigEndian(value, bytes);
    out.append(bytes, 4);
}

// The length field counts only the data, while the CRC runs over the type and the data but not the
// length. A chunk without data is therefore 4 + 4 + 0 + 4 = 12 bytes, and cases below use that
// number to find where the closing IEND starts.
QByteArray Chunk(const char *type, const QByteArray &data)
{
    QByteArray chunk;
    Put32(chunk, quint32(data.size()));
    const QByteArray body = QByteArray(type, 4) + data;
    chunk += body;
    Put32(chunk, quint32(crc32(0, reinterpret_cast<const Bytef *>(body.constData()),
                     uInt(body.size()))));
    return chunk;
}

// The 13 data bytes of IHDR: two sizes of four bytes, then depth, colour type, compression method
// (byte 10), filter method (byte 11) and interlace (byte 12). The defaults describe an 8-bit grey
// picture without interlace; cases that need another value in byte 10 or 11 patch the result
// before it is wrapped by Chunk.
QByteArray Header(int width, int height, int depth = 8, int colour = 0, int interlace = 0)
{
    QByteArray data;
    Put32(data, quint32(width));
    Put32(data, quint32(height));
    data += char(depth);
    data += char(colour);
    data += char(0);
    data += char(0);
    data += char(interlace);
    return data;
}

// The 9 data bytes of pHYs. Unit 1 means pixels per metre; with unit 0 the two numbers give only
// the shape of a pixel.
QByteArray Resolution(quint32 x, quint32 y, int unit)
{
    QByteArray data;
    Put32(data, x);
    Put32(data, y);
    data += char(unit);
    return data;
}

// The order of the comparisons settles ties: left first, then above, then above-left. With a = 10,
// b = 13, c = 12 the estimate p is 11 and the distances are 1, 2 and 1, so a wins over c.
int Paeth(int a, int b, int c)
{
    // as the format describes it
    const int p = a + b - c;
    const int pa = std::abs(p - a);
    const int pb = std::abs(p - b);
    const int pc = std::abs(p - c);
    if (pa <= pb && pa <= pc)
        return a;
    return pb <= pc ? b : c;
}

// The rows of a grey picture, each behind the filter that filterOf gives it.
QByteArray FilteredRows(const QImage &grey, const std::function<int(int)> &filterOf)
{
    // A row becomes its filter number and then width bytes, so the result holds height * (width +
    // 1) bytes. BlankFile and the tests that index into the rows count on this layout.
    QByteArray rows;
    const int width = grey.width();
    std::vector<int> zeros(size_t(width), 0);
    for (int y = 0; y < grey.height(); ++y) {
        const uchar *line = grey.constScanLine(y);
        const uchar *above = y > 0 ? grey.constScanLine(y - 1) : nullptr;
        const int filter = filterOf(y);
        rows += char(filter);
        for (int x = 0; x < width; ++x) {
            // Predictions come from the unfiltered neighbours, since a decoder has already
            // restored those when it reaches this pixel. Neighbours outside the picture count as
            // 0, so in the first row Paeth works out the same as the left pixel.
            const int a = x > 0 ? line[x - 1] : 0;
            const int b = above ? above[x] : 0;
            const int c = above && x > 0 ? above[x - 1] : 0;
            // The sum is taken in int: 200 and 100 average to 150, where a sum cut to a byte (44)
            // would give 22.
            const int predictions[] = { 0, a, b, (a + b) / 2, Paeth(a, b, c) };
            // Differences wrap modulo 256: a pixel of 5 with a prediction of 10 is stored as 251.
            // A filter number above 4 is written as it is, with the plain pixels behind it, which
            // lets a case build a row of an unknown filter.
            rows += char(uchar(line[x] - (filter <= 4 ? predictions[filter] : 0)));
        }
    }
    return rows;
}

QByteArray Deflate(const QByteArray &raw, int windowBits = 15)
{
    // A positive windowBits makes zlib add its own header and the closing Adler-32 sum, as IDAT
    // data needs. The output buffer has the size deflateBound gives, so a single call with
    // Z_FINISH completes the stream, and total_out is then its real length.
    z_stream stream {};
    deflateInit2(&stream, 6, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY);
    QByteArray out(int(deflateBound(&stream, uLong(raw.size()))), Qt::Uninitialized);
    // next_in is a pointer to non-const data unless zlib is built into the program with
    // ZLIB_CONST; deflate only reads from it, so the caller's bytes stay as they are.
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(raw.constData()));
    stream.avail_in = uInt(raw.size());
    stream.next_out = reinterpret_cast<Bytef *>(out.data());
    stream.avail_out = uInt(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(int(stream.total_out));
    deflateEnd(&stream);
    return out;
}

const QByteArray Signature("\x89PNG\r\n\x1a\n", 8);

// A file of the header, the chunks before the data, the data in pieces of
// at most pieceSize bytes, and the end.
QByteArray PngFile(const QByteArray &header, const QByteArray &stream,
    const QList<QByteArray> &before = {}, int pieceSize = 1 << 30)
{
    // Chunk works out the CRCs here, after a caller has changed the header or the stream, so such
    // a change leaves the CRC right and only the changed value is wrong.
    QByteArray file = Signature + Chunk("IHDR", header);
    for (const QByteArray &chunk : before)
        file += chunk;
    // pieceSize has to be positive or the loop would not advance. An empty stream writes no IDAT
    // at all, which is why the case with an empty IDAT puts its file together by hand.
    for (qsizetype at = 0; at < stream.size(); at += pieceSize)
        file += Chunk("IDAT", stream.mid(at, pieceSize));
    return file + Chunk("IEND", QByteArray());
}

// A drawing: white with plain grey areas, lines, a gradient and noise, so
// that every filter meets plain stretches and changing pixels.
QImage Drawing(int width, int height, unsigned seed)
{
    // The seed restarts rand, so a call with the same size and seed gives the same pixels again
    // within a run. GoodStream and the cases that rebuild its rows with another setting depend on
    // that.
    QImage grey(width, height, QImage::Format_Grayscale8);
    std::srand(seed);
    for (int y = 0; y < height; ++y) {
        uchar *line = grey.scanLine(y);
        for (int x = 0; x < width; ++x) {
            // The tests run in order of rank: black lines first, then the grey quarter at the
            // bottom right, then the gradient, which is left only the columns up to the middle. At
            // width 61 it reaches 30 * 255 / 60 = 127 there. The max keeps a picture one pixel
            // wide from dividing by 0.
            uchar v = 255;
            if (y % 23 == 5 || x % 37 == 3)
                v = 0;
            else if (x > width / 2 && y > height / 2)
                v = 128;
            else if (y > height * 3 / 4)
                v = uchar(x * 255 / std::max(1, width - 1));
            // About one pixel in 17 gets a random value, which breaks up the plain stretches at
            // uneven places.
            if (std::rand() % 17 == 0)
                v = uchar(std::rand());
            line[x] = v;
        }
    }
    return grey;
}

QImage ReadWithQt(const QByteArray &file)
{
    // QBuffer takes a pointer to an array it may write to, hence the copy. When the read fails the
    // picture stays null, and callers test for that.
    QByteArray data = file;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "png");
    QImage image;
    reader.read(&image);
    return image;
}

// --- files the reader takes ------------------------------------------------------

struct GoodCase {
    const char *name;
    int width;
    int height;
    // Gives the filter number, 0 to 4, for a row number.
    std::function<int(int)> filterOf;
    // Complete chunks with length, type and CRC, placed between IHDR and the first IDAT.
    QList<QByteArray> before;
    int pieceSize;
};

class GreyPngRead : public testing::TestWithParam<GoodCase>
{
};

TEST_P(GreyPngRead, GivesQtsPicture)
{
    const GoodCase &c = GetParam();
    const QImage drawing = Drawing(c.width, c.height, unsigned(c.width * 31 + c.height));
    const QByteArray file = PngFile(
        Header(c.width, c.height), Deflate(FilteredRows(drawing, c.filterOf)), c.before, c.pieceSize);
    zubtest::FuzzSeed("fuzz_grey_png", file);
    const QImage qt = ReadWithQt(file);
    ASSERT_FALSE(qt.isNull());
    ASSERT_EQ(qt.format(), QImage::Format_Grayscale8);
    // The picture is checked against the drawing it was made from before the reader under test
    // runs, so a mistake in the helpers above stops the test here instead of looking like a wrong
    // decode.
    ASSERT_EQ(qt, drawing); // (the fixture itself is right)
    const QImage ours = DecodeGreyPng(file);
    ASSERT_FALSE(ours.isNull());
    EXPECT_EQ(ours.format(), qt.format());
    EXPECT_EQ(ours, qt);
    // Comparing two QImages covers size, format and pixels but not the resolution, the colour
    // space or the texts, so these are compared one by one.
    EXPECT_EQ(ours.dotsPerMeterX(), qt.dotsPerMeterX());
    EXPECT_EQ(ours.dotsPerMeterY(), qt.dotsPerMeterY());
    EXPECT_EQ(ours.colorSpace(), qt.colorSpace());
    EXPECT_EQ(ours.textKeys(), qt.textKeys());
}

// MixedFilters runs through 0, 2, 4, 1, 3 and starts again, so a filter follows a different one
// than in the cases that count upwards. OnePixelWide has no left neighbour and OneRow none above.
// Pieces of 97 bytes spread the compressed data over IDAT chunks that end in the middle of rows.
// LargestResolution is the highest value an int holds; one more is among the cases left to Qt.
INSTANTIATE_TEST_SUITE_P(Files, GreyPngRead,
    testing::Values(GoodCase { "Unfiltered", 61, 40, [](int) { return 0; }, {}, 1 << 30 },
        GoodCase { "Sub", 61, 40, [](int) { return 1; }, {}, 1 << 30 },
        GoodCase { "Up", 61, 40, [](int) { return 2; }, {}, 1 << 30 },
        GoodCase { "Average", 61, 40, [](int) { return 3; }, {}, 1 << 30 },
        GoodCase { "Paeth", 200, 90, [](int) { return 4; }, {}, 1 << 30 },
        GoodCase { "MixedFilters", 333, 120, [](int y) { return (y * 7) % 5; }, {}, 1 << 30 },
        GoodCase { "OnePixelWide", 1, 30, [](int y) { return y % 5; }, {}, 1 << 30 },
        GoodCase { "OneRow", 47, 1, [](int) { return 4; }, {}, 1 << 30 },
        GoodCase { "DataInManyChunks", 150, 80, [](int y) { return y % 5; }, {}, 97 },
        GoodCase { "ResolutionInMetres", 50, 20, [](int) { return 4; },
            { Chunk("pHYs", Resolution(11811, 5906, 1)) }, 1 << 30 },
        GoodCase { "ResolutionWithoutUnit", 50, 20, [](int) { return 4; },
            { Chunk("pHYs", Resolution(3, 2, 0)) }, 1 << 30 },
        GoodCase { "LargestResolution", 50, 20, [](int) { return 4; },
            { Chunk("pHYs", Resolution(0x7FFFFFFF, 0x7FFFFFFF, 1)) }, 1 << 30 }),
    [](const testing::TestParamInfo<GoodCase> &info) { return std::string(info.param.name); });

// A plain stretch of 16 pixels repeats the left pixel only where the
// pixels above and above-left are alike too.
TEST(GreyPngPaeth, PlainStretchesFollowTheRowAbove)
{
    // The picture drawn here only supplies valid filtered rows to start from. Once the differences
    // are set to 0 the file shows another picture, so the expected pixels come from Qt and not
    // from this image.
    QImage grey(64, 3, QImage::Format_Grayscale8);
    grey.fill(200);
    uchar *middle = grey.scanLine(1);
    // the row above differs within a would-be plain stretch, and at the
    // pixel above-left of one
    grey.scanLine(0)[20] = 10;
    grey.scanLine(0)[47] = 90;
    middle[0] = 7;
    // the row's differences are all 0 from here on: Paeth picks the row
    // above where it is nearer
    const QByteArray rows = FilteredRows(grey, [](int) { return 4; });
    QByteArray flat = rows;
    // A row takes 65 bytes, its filter byte included, hence the + 1 before x. Pixel 0 of the
    // middle row keeps its difference and decodes to 7. That 7 repeats up to x = 20; at x = 21 the
    // neighbours 7, 200 and 10 give p = 197, so the 200 from above wins. At x = 47 the 90 above
    // wins, and at x = 48 the 200 again.
    const int stride = grey.width() + 1;
    for (int x = 1; x < grey.width(); ++x)
        flat[stride + 1 + x] = 0;
    // With differences of 0 throughout, the last row comes out as a copy of the middle one, its
    // steps at 21, 47 and 48 included.
    for (int x = 0; x < grey.width(); ++x)
        flat[2 * stride + 1 + x] = 0;
    const QByteArray file = PngFile(Header(64, 3), Deflate(flat));
    const QImage qt = ReadWithQt(file);
    ASSERT_FALSE(qt.isNull());
    EXPECT_EQ(DecodeGreyPng(file), qt);
}

// The engine holds a grey drawing as before: grey indexed, Qt's pixels and
// resolution.
TEST(GreyPngRead, EngineHoldsTheSamePictureAsThroughQt)
{
    const QImage drawing = Drawing(300, 200, 5);
    const QByteArray file = PngFile(Header(300, 200),
        Deflate(FilteredRows(drawing, [](int y) { return y % 5; })),
        { Chunk("pHYs", Resolution(11811, 11811, 1)) });
    QByteArray data = file;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    PictureEngine engine;
    ASSERT_TRUE(engine.LoadFromStream(&buffer));
    // The expected picture takes the route through Qt's reader and the same normalising step, so a
    // difference can only come from how the engine read the file.
    const QImage expected = NormalizePicture(ReadWithQt(file));
    EXPECT_EQ(engine.Picture(), expected);
    EXPECT_EQ(engine.Picture().format(), QImage::Format_Indexed8);
    // 11811 pixels a metre are 299.9994 an inch, so a result cut to a whole number instead of
    // rounded would be 299.
    EXPECT_EQ(engine.GetResolutionX(), 300);
    EXPECT_EQ(engine.GetResolutionY(), 300);
}

// --- files left to Qt's reader ------------------------------------------------------

QByteArray GoodStream(int width = 40, int height = 12)
{
    // The stream unpacks to 12 rows of 41 bytes by default. Rows of 80 pixels at 4 bits or 20
    // pixels at two bytes are also 41 bytes long, so the headers for those kinds get data of the
    // right amount and only the kind sets them apart.
    return Deflate(FilteredRows(Drawing(width, height, 9), [](int y) { return y % 5; }));
}

// The file is taken by value, so changing a byte leaves the shared Good as it was.
QByteArray WithByte(QByteArray file, qsizetype at, char value)
{
    file[at] = value;
    return file;
}

// The offset of a chunk's data in a file.
qsizetype DataOf(const QByteArray &file, const char *type)
{
    // Finds the first place where the four letters occur. The chunk's length field is 8 bytes
    // before the result, and for IHDR the CRC starts 13 bytes after it.
    return file.indexOf(QByteArray(type, 4)) + 4;
}

struct OtherCase {
    const char *name;
    // A function rather than the bytes, so that the file is built when its test runs and not while
    // the table is set up at program start.
    std::function<QByteArray()> file;
};

class GreyPngLeaves : public testing::TestWithParam<OtherCase>
{
};

TEST_P(GreyPngLeaves, ToQtsReader)
{
    const QByteArray file = GetParam().file();
    zubtest::FuzzSeed("fuzz_grey_png", file);
    EXPECT_TRUE(DecodeGreyPng(file).isNull());
}

// Built at program start from Signature, which works because objects of one source file are
// initialised in the order they are defined. This line has to stay below Signature.
const QByteArray Good = PngFile(Header(40, 12), GoodStream());

INSTANTIATE_TEST_SUITE_P(Files, GreyPngLeaves,
    testing::Values(
        // other kinds
        OtherCase { "SixteenBitGrey",
            [] { return PngFile(Header(20, 12, 16, 0), Deflate(QByteArray(12 * 41, '\0'))); } },
        OtherCase { "FourBitGrey",
            [] { return PngFile(Header(80, 12, 4, 0), GoodStream()); } },
        OtherCase { "Rgb", [] { return PngFile(Header(40, 4, 8, 2), Deflate(QByteArray(4 * 121, '\0'))); } },
        OtherCase { "Palette",
            [] {
                return PngFile(Header(40, 12, 8, 3), GoodStream(),
                    { Chunk("PLTE", QByteArray(768, '\x40')) });
            } },
        OtherCase { "GreyAlpha", [] { return PngFile(Header(20, 12, 8, 4), GoodStream()); } },
        OtherCase { "Interlaced", [] { return PngFile(Header(40, 12, 8, 0, 1), GoodStream()); } },
        // chunks that change Qt's picture or its metadata
        OtherCase { "Gamma",
            [] { return PngFile(Header(40, 12), GoodStream(), { Chunk("gAMA", QByteArray("\0\0\xb1\x8f", 4)) }); } },
        OtherCase { "Transparency",
            [] { return PngFile(Header(40, 12), GoodStream(), { Chunk("tRNS", QByteArray("\0\xff", 2)) }); } },
        OtherCase { "Text",
            [] { return PngFile(Header(40, 12), GoodStream(), { Chunk("tEXt", "Title\0Drawing"_ba) }); } },
        OtherCase { "ResolutionAfterData",
            [] {
                QByteArray file = PngFile(Header(40, 12), GoodStream());
                // The last 12 bytes are the empty IEND, so the resolution lands between the data
                // and the end.
                file.insert(file.size() - 12, Chunk("pHYs", Resolution(3780, 3780, 1)));
                return file;
            } },
        OtherCase { "TwoResolutions",
            [] {
                const QByteArray phys = Chunk("pHYs", Resolution(3780, 3780, 1));
                return PngFile(Header(40, 12), GoodStream(), { phys, phys });
            } },
        OtherCase { "ShortResolution",
            [] { return PngFile(Header(40, 12), GoodStream(), { Chunk("pHYs", QByteArray(8, '\1')) }); } },
        OtherCase { "ResolutionPastInt",
            [] {
                // 0x80000000 is 2147483648, one more than an int can hold.
                return PngFile(Header(40, 12), GoodStream(),
                    { Chunk("pHYs", Resolution(0x80000000u, 3780, 1)) });
            } },
        // damaged files
        OtherCase { "NoSignature", [] { return WithByte(Good, 1, 'Q'); } },
        OtherCase { "HeaderCrc", [] { return WithByte(Good, DataOf(Good, "IHDR") + 13, 'x'); } },
        OtherCase { "DataCrc",
            [] { return WithByte(Good, Good.size() - 12 - 1, char(Good.at(Good.size() - 13) ^ 1)); } },
        OtherCase { "ResolutionCrc",
            [] {
                QByteArray phys = Chunk("pHYs", Resolution(3780, 3780, 1));
                // The last byte of the chunk belongs to its CRC, so the resolution itself stays
                // valid.
                phys[phys.size() - 1] = char(phys.at(phys.size() - 1) ^ 0x10);
                return PngFile(Header(40, 12), GoodStream(), { phys });
            } },
        OtherCase { "NoEnd", [] { return Good.left(Good.size() - 12); } },
        OtherCase { "CutInData", [] { return Good.left(Good.size() - 30); } },
        OtherCase { "NoData", [] { return Signature + Chunk("IHDR", Header(40, 12)) + Chunk("IEND", {}); } },
        OtherCase { "DataAfterHeaderMissing", [] { return Signature + Chunk("IDAT", GoodStream()) + Chunk("IEND", {}); } },
        OtherCase { "TwoHeaders",
            [] { return PngFile(Header(40, 12), GoodStream(), { Chunk("IHDR", Header(40, 12)) }); } },
        OtherCase { "LongHeader", [] { return PngFile(Header(40, 12) + 'x', GoodStream()); } },
        OtherCase { "EndWithData",
            [] {
                return Signature + Chunk("IHDR", Header(40, 12)) + Chunk("IDAT", GoodStream())
                    + Chunk("IEND", "x"_ba);
            } },
        OtherCase { "DataSplitByAChunk",
            [] {
                const QByteArray stream = GoodStream();
                // The two halves would join to a whole stream, but the format wants the IDAT
                // chunks to follow each other without another chunk between them.
                return Signature + Chunk("IHDR", Header(40, 12)) + Chunk("IDAT", stream.left(20))
                    + Chunk("tIME", QByteArray(7, '\1')) + Chunk("IDAT", stream.mid(20))
                    + Chunk("IEND", {});
            } },
        OtherCase { "ZeroWidth", [] { return PngFile(Header(0, 12), GoodStream()); } },
        OtherCase { "WiderThanLibpngTakes",
            [] { return PngFile(Header(1000001, 1), Deflate(QByteArray(1000002, '\0'))); } },
        OtherCase { "UnknownCompression",
            [] {
                QByteArray header = Header(40, 12);
                header[10] = 1;
                return PngFile(header, GoodStream());
            } },
        OtherCase { "UnknownFilterMethod",
            [] {
                QByteArray header = Header(40, 12);
                header[11] = 1;
                return PngFile(header, GoodStream());
            } },
        OtherCase { "UnknownRowFilter",
            [] {
                return PngFile(Header(40, 12),
                    Deflate(FilteredRows(Drawing(40, 12, 9), [](int y) { return y == 7 ? 5 : 0; })));
            } },
        OtherCase { "WrongChecksum",
            [] {
                QByteArray stream = GoodStream();
                // The stream ends with its Adler-32 sum. The pixels still unpack and the chunk's
                // CRC is made afterwards, so this sum is the only thing that is wrong.
                stream[stream.size() - 1] = char(stream.at(stream.size() - 1) ^ 1);
                return PngFile(Header(40, 12), stream);
            } },
        OtherCase { "RowsMissing", [] { return PngFile(Header(40, 13), GoodStream()); } },
        OtherCase { "RowsLeftOver", [] { return PngFile(Header(40, 11), GoodStream()); } },
        OtherCase { "BytesAfterTheStream", [] { return PngFile(Header(40, 12), GoodStream() + "xy"_ba); } },
        OtherCase { "SmallWindow",
            [] {
                // Window bits of 9 make the stream's header announce a window of 512 bytes instead
                // of 32768. The rows are those of GoodStream, so the window is what sets this case
                // apart.
                return PngFile(Header(40, 12),
                    Deflate(FilteredRows(Drawing(40, 12, 9), [](int y) { return y % 5; }), 9));
            } },
        OtherCase { "EmptyData",
            [] {
                return Signature + Chunk("IHDR", Header(40, 12)) + Chunk("IDAT", {})
                    + Chunk("IEND", {});
            } },
        OtherCase { "ChunkPastTheEnd",
            [] {
                QByteArray file = Good;
                // Overwrites the length field with 1048576, far more than the file has left.
                qToBigEndian(quint32(1 << 20), file.data() + DataOf(file, "IDAT") - 8);
                return file;
            } }),
    [](const testing::TestParamInfo<OtherCase> &info) { return std::string(info.param.name); });

// --- deflate streams written symbol by symbol --------------------------------------

// A zlib stream of one block of the fixed codes: the symbols given (a
// literal, or a length symbol with its distance symbol, no extra bits but
// those zero), its end, then the check sum of what the symbols make.
class TFixedStream
{
public:
    TFixedStream()
    {
        // The two bytes announce deflate with a window of 32768 bytes. Next come the bit that
        // marks the last block and, in two bits, block type 1 for the fixed codes.
        m_out = QByteArray("\x78\x01", 2);
        Bits(1, 1);
        Bits(1, 2);
    }
    void Literal(int symbol)
    {
        // Takes length symbols and the end symbol 256 too, not just bytes. Symbol 0 is written as
        // 0x30 in 8 bits, 256 as 0 in 7 bits, and 285 as 0xC0 + 5 = 0xC5 in 8 bits. The reserved
        // 286 and 287 have codes here as well, which the refused streams need.
        if (symbol < 144)
            Code(0x30 + quint32(symbol), 8);
        else if (symbol < 256)
            Code(0x190 + quint32(symbol - 144), 9);
        else if (symbol < 280)
            Code(quint32(symbol - 256), 7);
        else
            Code(0xC0 + quint32(symbol - 280), 8);
    }
    // length symbol 257 (3 bytes), 285 (258 bytes) or a reserved one, with a
    // distance symbol
    void Match(int symbol, int distance)
    {
        // No extra bits are written for the length, so the symbol has to be one that has none.
        // From distance symbol 4 on, zero bits follow: symbol 29 gets (29 - 2) / 2 = 13 of them
        // and so means a distance of 24577.
        Literal(symbol);
        Code(quint32(distance), 5);
        if (distance >= 4)
            Bits(0, (distance - 2) / 2);
    }
    // the picture's bytes the symbols make: its check sum follows the end
    QByteArray Finish(const QByteArray &made)
    {
        Literal(256);
        // Fills the last byte up with zeros, because the check sum starts on a whole byte. When no
        // bits are waiting nothing may be added, or 8 zeros would put a stray byte before the sum.
        if (m_count > 0)
            Bits(0, 8 - m_count);
        QByteArray sum(4, '\0');
        qToBigEndian(quint32(adler32(1, reinterpret_cast<const Bytef *>(made.constData()),
                         uInt(made.size()))),
            sum.data());
        return m_out + sum;
    }

private:
    void Bits(quint32 value, int count)
    {
        // Plain values go lowest bit first into the lowest free place. The constructor's 1 in one
        // bit and 1 in two bits leave m_byte at 3 with m_count at 3.
        for (int i = 0; i < count; ++i) {
            m_byte |= ((value >> i) & 1) << m_count;
            if (++m_count == 8) {
                m_out += char(m_byte);
                m_byte = 0;
                m_count = 0;
            }
        }
    }
    // Huffman codes go highest bit first
    void Code(quint32 code, int length)
    {
        for (int i = length - 1; i >= 0; --i)
            Bits((code >> i) & 1, 1);
    }

    QByteArray m_out;
    // Bits waiting for a whole byte, filled from the lowest place up; m_count says how many there
    // are, 0 to 7 between calls.
    quint32 m_byte = 0;
    int m_count = 0;
};

bool ZlibTakes(const QByteArray &stream, qsizetype size)
{
    QByteArray out(size, Qt::Uninitialized);
    // Goes in as the room in the buffer and comes back as the bytes written. A stream that makes
    // more than size fails for lack of room, and one that makes less is caught by the comparison.
    uLongf length = uLongf(size);
    return uncompress(reinterpret_cast<Bytef *>(out.data()), &length,
               reinterpret_cast<const Bytef *>(stream.constData()), uLong(stream.size()))
        == Z_OK
        && qsizetype(length) == size;
}

// Symbols that libdeflate decodes and zlib refuses (the reserved length
// symbols and distances of the fixed codes) leave the file to Qt's reader,
// which refuses it as damaged; the same stream with their valid neighbours is
// read.
TEST(GreyPngLeaves, StreamsWithSymbolsZlibRefuses)
{
    struct Case {
        int length;
        int distance;
        // Distance 24577 needs as many bytes before it. 130 runs give 2 + 130 * 258 = 33542, so
        // the valid case has enough to reach back to.
        int runs; // matches of 258 before it
        bool valid;
    };
    for (const Case c : { Case { 285, 0, 0, true }, Case { 286, 0, 0, false },
             Case { 287, 0, 0, false }, Case { 257, 29, 130, true }, Case { 257, 30, 130, false },
             Case { 257, 31, 130, false } }) {
        TFixedStream stream;
        stream.Literal(0); // the row's filter
        stream.Literal(0);
        for (int i = 0; i < c.runs; ++i)
            stream.Match(285, 0);
        stream.Match(c.length, c.distance);
        // The filter byte and one pixel, the runs, then the last match of 3 or 258 bytes. Without
        // runs that is 2 + 258 = 260 bytes, a single row of 259 pixels behind its filter byte.
        const qsizetype size = 2 + 258 * c.runs + (c.length == 257 ? 3 : 258);
        const QByteArray data = stream.Finish(QByteArray(size, '\0'));
        const QByteArray file = PngFile(Header(int(size - 1), 1), data);
        SCOPED_TRACE(testing::Message() << c.length << "/" << c.distance);
        ASSERT_EQ(ZlibTakes(data, size), c.valid); // (the fixture itself is right)
        QByteArray bytes = file;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        QImage qt;
        EXPECT_EQ(QImageReader(&buffer, "png").read(&qt), c.valid);
        const QImage ours = DecodeGreyPng(file);
        EXPECT_EQ(ours.isNull(), !c.valid);
        if (c.valid) {
            EXPECT_EQ(ours, ReadWithQt(file));
        }
    }
}

// Stored blocks and the fixed codes, as zlib writes them, are read.
TEST(GreyPngRead, StoredAndFixedBlocks)
{
    const QImage drawing = Drawing(90, 40, 5);
    const QByteArray rows = FilteredRows(drawing, [](int y) { return y % 5; });
    for (const int strategy : { -1, Z_FIXED }) {
        z_stream z {};
        // The -1 in the list stands for level 0, which makes zlib store the bytes without
        // compressing them; Z_FIXED at level 6 keeps it to the fixed codes.
        deflateInit2(&z, strategy < 0 ? 0 : 6, Z_DEFLATED, 15, 8,
            strategy < 0 ? Z_DEFAULT_STRATEGY : strategy);
        QByteArray out(int(deflateBound(&z, uLong(rows.size()))), Qt::Uninitialized);
        z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(rows.constData()));
        z.avail_in = uInt(rows.size());
        z.next_out = reinterpret_cast<Bytef *>(out.data());
        z.avail_out = uInt(out.size());
        deflate(&z, Z_FINISH);
        out.resize(int(z.total_out));
        deflateEnd(&z);
        const QImage ours = DecodeGreyPng(PngFile(Header(90, 40), out));
        ASSERT_FALSE(ours.isNull()) << strategy;
        EXPECT_EQ(ours, drawing);
    }
}

QByteArray BlankFile(int width, int height)
{
    // Zero bytes serve as filter number 0 and as black pixels alike, so the rows need no filtering
    // and even a large picture gives a small file.
    return PngFile(Header(width, height),
        Deflate(QByteArray(qsizetype(width + 1) * height, '\0')));
}

int LoadResult(const QByteArray &file)
{
    QByteArray data = file;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    PictureEngine engine;
    engine.LoadFromStream(&buffer);
    return engine.GetLastResult();
}

// A picture beyond the size rule, or beyond what Qt's reader allocates (four
// bytes a pixel), is refused as before: too large, or not read.
TEST(GreyPngLeaves, PicturesBeyondTheSizeRules)
{
    const int before = PictureLimitMb();
    // The limit outlives this test, so it is put back below. The checks in between are EXPECTs for
    // that reason: an ASSERT that failed would return early and leave 1 MB for the tests that
    // follow.
    SetPictureLimitMb(1);
    const QByteArray tooLarge = BlankFile(1100, 1000);
    EXPECT_TRUE(DecodeGreyPng(tooLarge).isNull());
    EXPECT_EQ(LoadResult(tooLarge), plrOutOfMemory);
    // 600 * 600 pixels are 360000 bytes in grey, below the limit of 1048576, but 1440000 at four
    // bytes each. 512 * 512 * 4 is exactly 1048576 and still passes.
    const QByteArray pastQt = BlankFile(600, 600);
    EXPECT_TRUE(DecodeGreyPng(pastQt).isNull());
    EXPECT_TRUE(ReadWithQt(pastQt).isNull());
    EXPECT_EQ(LoadResult(pastQt), plrDamaged);
    const QByteArray atQt = BlankFile(512, 512);
    EXPECT_FALSE(DecodeGreyPng(atQt).isNull());
    EXPECT_FALSE(ReadWithQt(atQt).isNull());
    EXPECT_EQ(LoadResult(atQt), plrOk);
    SetPictureLimitMb(before);
    // With the old limit back the same files are read, so it was their size and not their content
    // that was refused.
    EXPECT_FALSE(DecodeGreyPng(tooLarge).isNull());
    EXPECT_FALSE(DecodeGreyPng(pastQt).isNull());
}

} // namespace
