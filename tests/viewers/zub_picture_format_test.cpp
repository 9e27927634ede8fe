// Picture format detection and the TIFF tag readers, on files written by
// libtiff and libjpeg and on directories built byte by byte.

#include "viewers/zub_picture_format.h"

#include "foundation/core/zub_exception.h"

#include "picture_test_files.h"
#include "support/zub_test_support.h"

#include <QBuffer>
#include <QFile>
#include <QImage>

#include <tiffio.h>

using namespace Qt::StringLiterals;
using viewerstest::TiffBuilder;
using viewerstest::TiffLayout;

namespace
{

QString ScratchFile(const QString &name)
{
    return zubtest::ScratchDir() + u'/' + name;
}

// The file is closed when the QFile goes out of scope, so the bytes are on disk before a caller
// opens the returned path. Truncate keeps remains of an earlier, longer file out of the result.
QString WriteFormatFile(const QString &name, const QByteArray &bytes)
{
    const QString path = ScratchFile(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
    return path;
}

// Gathers the return value and the three output parameters of GetPictureFileFormat, so that one
// comparison covers them all and a failure prints them together through PrintTo.
struct Detected {
    int code = 0;
    int compressionClass = 0;
    int variant = 0;
    int bitsPerSample = 0;
    bool operator==(const Detected &) const = default;
};

// GoogleTest finds PrintTo by argument-dependent lookup, so it has to stay in the same namespace
// as the type it prints.
void PrintTo(const Detected &d, std::ostream *os)
{
    *os << "{code " << d.code << ", class " << d.compressionClass << ", variant " << d.variant
        << ", bits " << d.bitsPerSample << '}';
}

Detected DetectFile(const QString &path)
{
    Detected d;
    d.code = GetPictureFileFormat(path, d.compressionClass, d.variant, d.bitsPerSample);
    return d;
}

// ---------------------------------------------------------------------------
// TIFF files written by libtiff

struct TiffCase {
    // Serves as file name and as test name suffix, so it must be unique in the list and use only
    // characters GoogleTest accepts in test names.
    const char *name;
    TiffLayout layout;
    Detected expected;
};

void PrintTo(const TiffCase &c, std::ostream *os)
{
    *os << c.name;
}

class TiffDetection : public ::testing::TestWithParam<TiffCase>
{
};

// Each case is written by libtiff and read back by path, so the detection is checked against files
// it had no part in building.
TEST_P(TiffDetection, ReportsClassByteOrderAndBits)
{
    const TiffCase &c = GetParam();
    const QString path = ScratchFile(QString::fromLatin1(c.name) + u".tif"_s);
    viewerstest::WriteTiff(path, c.layout);
    EXPECT_EQ(DetectFile(path), c.expected);

    QString extension;
    DetectPictureFileType(path, extension);
    EXPECT_EQ(extension, u"tif"_s);
}

TiffLayout Layout(int bits, int samples, int compression, int photometric, bool bigEndian)
{
    TiffLayout layout;
    layout.bitsPerSample = bits;
    layout.samplesPerPixel = samples;
    layout.compression = compression;
    layout.photometric = photometric;
    layout.bigEndian = bigEndian;
    return layout;
}

// Expected values are code, compression class, variant and bits. Variant is 1 for little-endian
// and 0 for big-endian files. The class follows the compression: none 3, LZW 64, G3 128, G4 160,
// PackBits 192, and 0 for Deflate. Three samples of 8 bits still report 8, while four samples
// report 0, in line with the tag lookup, which gives 0 for four SHORT values.
INSTANTIATE_TEST_SUITE_P(Pictures, TiffDetection,
    ::testing::Values(
        TiffCase { "BigEndianLzw", Layout(8, 1, COMPRESSION_LZW, PHOTOMETRIC_MINISBLACK, true),
            { 16, 64, 0, 8 } },
        TiffCase { "LittleEndianNone",
            Layout(8, 1, COMPRESSION_NONE, PHOTOMETRIC_MINISBLACK, false), { 16, 3, 1, 8 } },
        TiffCase { "RgbThreeShorts", Layout(8, 3, COMPRESSION_NONE, PHOTOMETRIC_RGB, false),
            { 16, 3, 1, 8 } },
        TiffCase { "RgbThreeShortsBigEndian", Layout(8, 3, COMPRESSION_LZW, PHOTOMETRIC_RGB, true),
            { 16, 64, 0, 8 } },
        TiffCase { "RgbaFourShorts", Layout(8, 4, COMPRESSION_NONE, PHOTOMETRIC_RGB, false),
            { 16, 3, 1, 0 } },
        TiffCase { "CcittG4", Layout(1, 1, COMPRESSION_CCITTFAX4, PHOTOMETRIC_MINISWHITE, false),
            { 16, 160, 1, 1 } },
        TiffCase { "CcittG3", Layout(1, 1, COMPRESSION_CCITTFAX3, PHOTOMETRIC_MINISWHITE, true),
            { 16, 128, 0, 1 } },
        TiffCase { "PackBits", Layout(8, 1, COMPRESSION_PACKBITS, PHOTOMETRIC_MINISBLACK, false),
            { 16, 192, 1, 8 } },
        TiffCase { "Deflate",
            Layout(8, 1, COMPRESSION_ADOBE_DEFLATE, PHOTOMETRIC_MINISBLACK, false),
            { 16, 0, 1, 8 } }),
    [](const auto &info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// Other formats

struct FormatCase {
    const char *name;
    QByteArray bytes;
    Detected expected;
    QString extension;
};

void PrintTo(const FormatCase &c, std::ostream *os)
{
    *os << c.name;
}

class FormatDetection : public ::testing::TestWithParam<FormatCase>
{
};

// Runs the same bytes through the path functions and through the stream function, which must agree
// on the code.
TEST_P(FormatDetection, ReportsCodeVariantAndType)
{
    const FormatCase &c = GetParam();
    const QString path = WriteFormatFile(QString::fromLatin1(c.name) + u".bin"_s, c.bytes);
    EXPECT_EQ(DetectFile(path), c.expected);
    // The stale text shows whether the function clears its output when it finds no type, as the
    // cases with an empty extension expect.
    QString extension = u"stale"_s;
    DetectPictureFileType(path, extension);
    EXPECT_EQ(extension, c.extension);

    QByteArray bytes = c.bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    // Starting one byte in proves that the detection goes to the start by itself and puts the
    // position back afterwards. For the empty file the minimum gives 0, as there is no byte to
    // skip.
    buffer.seek(std::min<qint64>(1, bytes.size()));
    const qint64 position = buffer.pos();
    EXPECT_EQ(SafeGetStreamFormat(&buffer), c.expected.code);
    EXPECT_EQ(buffer.pos(), position);
}

QByteArray ImageBytes(const char *format)
{
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// The JPEG variant tells which header segment was found: 0 JFIF, 1 Exif, 2 Photoshop, 3 Adobe, and
// -1 for App2 or no marker. Code 16 is also the fallback for unknown content, so plain text comes
// out as tif. Code and extension can differ: two bytes BM give code 8 but no extension, and an
// empty file gives 16 with none. Byte strings with embedded zeros need their explicit length, or
// they would end at the first zero.
INSTANTIATE_TEST_SUITE_P(Pictures, FormatDetection,
    ::testing::Values(FormatCase { "JpegJfif", viewerstest::MakeJpeg(viewerstest::JpegHeader::Jfif),
                          { 128, 0, 0, 0 }, u"jpg"_s },
        FormatCase { "JpegExif", viewerstest::MakeJpeg(viewerstest::JpegHeader::Exif),
            { 128, 0, 1, 0 }, u"jpg"_s },
        FormatCase { "JpegPhotoshop", viewerstest::MakeJpeg(viewerstest::JpegHeader::Photoshop),
            { 128, 0, 2, 0 }, u"jpg"_s },
        FormatCase { "JpegAdobe", viewerstest::MakeJpeg(viewerstest::JpegHeader::Adobe),
            { 128, 0, 3, 0 }, u"jpg"_s },
        FormatCase { "JpegApp2", viewerstest::MakeJpeg(viewerstest::JpegHeader::App2),
            { 128, 0, -1, 0 }, u"jpg"_s },
        FormatCase { "JpegNoMarker", viewerstest::MakeJpeg(viewerstest::JpegHeader::None),
            { 128, 0, -1, 0 }, u"jpg"_s },
        FormatCase { "Png", ImageBytes("PNG"), { 256, 0, 0, 0 }, u"png"_s },
        FormatCase { "Bmp", ImageBytes("BMP"), { 8, 0, 0, 0 }, u"bmp"_s },
        FormatCase {
            "Gif", QByteArray("GIF89a\x01\0\x01\0\0\0\0;", 14), { 32, 0, 0, 0 }, u"gif"_s },
        FormatCase { "Pcx", QByteArray("\x0A\x05\x01\x08\0\0\0\0", 8), { 64, 0, 0, 0 }, u"pcx"_s },
        FormatCase { "Icon", QByteArray("\0\0\x01\0\x01\0", 6), { 0x8000, 0, 0, 0 }, u"ico"_s },
        FormatCase { "TwoByteBmp", QByteArray("BM"), { 8, 0, 0, 0 }, QString() },
        FormatCase { "TenByteText", QByteArray("Hello Zub!"), { 16, 0, 0, 0 }, u"tif"_s },
        FormatCase { "EmptyFile", QByteArray(), { 16, 0, 0, 0 }, QString() }),
    [](const auto &info) { return std::string(info.param.name); });

TEST(PictureFormat, MissingFileGivesTiffWithZeroOutputs)
{
    const QString missing = ScratchFile(u"missing.png"_s);
    // A file that cannot be opened gives the same code 16 as unknown content, so the code alone
    // does not prove that a TIFF exists.
    EXPECT_EQ(DetectFile(missing), (Detected { 16, 0, 0, 0 }));
    QString extension = u"stale"_s;
    DetectPictureFileType(missing, extension);
    EXPECT_EQ(extension, QString());
    EXPECT_FALSE(IsPngFile(missing));
}

TEST(PictureFormat, FileTestsFollowTheContent)
{
    // Both files carry a wrong suffix on purpose, so a test by name would give the opposite
    // answers.
    const QString png = WriteFormatFile(u"really_png.jpg"_s, ImageBytes("PNG"));
    EXPECT_TRUE(IsPngFile(png));
    EXPECT_FALSE(IsJpegFile(png));
    const QString jpeg = WriteFormatFile(
        u"really_jpeg.gif"_s, viewerstest::MakeJpeg(viewerstest::JpegHeader::Jfif));
    EXPECT_TRUE(IsJpegFile(jpeg));
    EXPECT_FALSE(IsGifFile(jpeg));
}

TEST(PictureFormat, PictureObjectLoadsByExtension)
{
    QImage picture;
    const QString png = WriteFormatFile(u"by_name.png"_s, ImageBytes("PNG"));
    ASSERT_TRUE(LoadPictureFromTempCopy(picture, png));
    EXPECT_EQ(picture.size(), QSize(4, 3));
    // The extension decides, not the content.
    const QString misnamed = WriteFormatFile(u"misnamed.bmp"_s, ImageBytes("PNG"));
    EXPECT_FALSE(LoadPictureFromTempCopy(picture, misnamed));
    EXPECT_EQ(picture.size(), QSize(4, 3));
}

TEST(PictureFormat, UnreadableStreamRaisesAndSafeFormsDoNot)
{
    // The buffer is never opened, so every read on it fails. The raising functions report this as
    // EStreamError, while the safe forms turn it into -1 or an empty extension.
    QBuffer closed;
    int compressionClass = 0;
    EXPECT_THROW(DetectPictureFormatCode(&closed, compressionClass), EStreamError);
    EXPECT_THROW(ReadTiffTagValue(&closed, 259), EStreamError);
    EXPECT_EQ(SafeGetStreamFormat(&closed), -1);
    QString extension = u"stale"_s;
    DetectPictureStreamType(&closed, extension);
    EXPECT_EQ(extension, QString());
}

// ---------------------------------------------------------------------------
// Tag lookup and the directory reader on built files

quint32 TagValue(const QByteArray &file, quint16 tag)
{
    // QBuffer needs a pointer to a non-const array, hence the copy of the parameter.
    QByteArray bytes = file;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    return ReadTiffTagValue(&buffer, tag);
}

// The buffer is gone when the format is returned, so the callers' later FindTag calls rely on
// LoadFromStream having read all values already. The result pointer may be null when the caller
// needs only the tags.
TTiffFormat LoadBytes(const QByteArray &file, bool *result = nullptr)
{
    QByteArray bytes = file;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    TTiffFormat format;
    const bool ok = format.LoadFromStream(&buffer);
    if (result)
        *result = ok;
    return format;
}

TEST(TiffTags, LookupReadsShortAndLongForms)
{
    for (const bool big : { false, true }) {
        SCOPED_TRACE(big ? "big-endian" : "little-endian");
        TiffBuilder b(big);
        b.AddShort(256, 640);
        // 70000 does not fit in 16 bits, so this fails if a LONG value is read as a SHORT.
        b.AddValue(257, 4, 1, 70000);
        // Three SHORT values take 6 bytes, more than the 4 bytes of the value field, so the entry
        // holds an offset and the lookup must follow it. The first value, 8, is the answer.
        b.AddData(258, 3, 3, b.U16(8) + b.U16(8) + b.U16(8));
        b.AddData(273, 4, 2, b.U32(123456) + b.U32(9));
        // Two SHORT values fill the 4-byte field exactly and stay in the entry itself; the lookup
        // returns the first, 3, in both byte orders.
        b.AddRaw(277, 3, 2, b.U16(3) + b.U16(4));
        b.AddData(338, 3, 4, b.U16(16) + b.U16(16) + b.U16(16) + b.U16(16));
        b.AddValue(282, 5, 1, 0);
        b.AddShort(259, 0);
        // The count is 0 though the field is not. Both halves hold 5, so a reader that ignored the
        // count would return 5 in either byte order instead of the expected 0.
        b.AddValue(262, 3, 0, 0x00050005);
        const QByteArray file = b.Build();
        EXPECT_EQ(TagValue(file, 256), 640u);
        EXPECT_EQ(TagValue(file, 257), 70000u);
        EXPECT_EQ(TagValue(file, 258), 8u);
        EXPECT_EQ(TagValue(file, 273), 123456u);
        EXPECT_EQ(TagValue(file, 277), 3u);
        // Four SHORT values give 0 rather than the first value 16, unlike the three values of tag
        // 258.
        EXPECT_EQ(TagValue(file, 338), 0u);
        EXPECT_EQ(TagValue(file, 282), 0u);
        EXPECT_EQ(TagValue(file, 262), 0u);
        EXPECT_EQ(TagValue(file, 999), 0u);
    }
}

TEST(TiffTags, OffsetsPastTheEndReadAsZero)
{
    // The two offsets lie on either side of the signed 32-bit limit: 0xFFFFFFF0 would turn
    // negative as a signed number, and 0x7FFFFFFF overflows as soon as a length is added.
    TiffBuilder b(false);
    b.AddValue(258, 3, 3, 0xFFFFFFF0u);
    b.AddValue(273, 4, 2, 0x7FFFFFFFu);
    EXPECT_EQ(TagValue(b.Build(), 258), 0u);
    EXPECT_EQ(TagValue(b.Build(), 273), 0u);

    // A first directory beyond the file.
    QByteArray file("II\x2A\0\xFF\xFF\xFF\xFF", 8);
    EXPECT_EQ(TagValue(file, 259), 0u);
    // Starting at -1 shows that the class is really written as 0 and not just left alone.
    int compressionClass = -1;
    QBuffer buffer(&file);
    buffer.open(QIODevice::ReadOnly);
    // The header alone decides the code 16; the unreachable directory only costs the compression
    // class.
    EXPECT_EQ(DetectPictureFormatCode(&buffer, compressionClass), 16);
    EXPECT_EQ(compressionClass, 0);
}

TEST(TiffTags, DirectoryReaderCompletesValuesByType)
{
    for (const bool big : { false, true }) {
        SCOPED_TRACE(big ? "big-endian" : "little-endian");
        TiffBuilder b(big);
        b.AddRaw(305, 2, 4, QByteArray("abc\0", 4)); // ASCII in the entry
        // The ten characters are followed by two zero bytes, and both must be missing from the
        // text.
        b.AddData(306, 2, 12, QByteArray("2024:01:02\0\0", 12));
        b.AddValue(315, 2, 20, 5000); // ASCII past the end
        // A RATIONAL is two LONG values, numerator and denominator: 600 / 2 gives 300 as number
        // and as text.
        b.AddData(282, 5, 1, b.U32(600) + b.U32(2));
        b.AddValue(283, 5, 1, 4000); // RATIONAL past the end
        b.AddShort(274, 8);
        b.AddRaw(700, 1, 2, QByteArray("\x11\x22\x33\x44", 4));
        b.AddValue(257, 4, 1, 70000);
        bool result = false;
        const TTiffFormat format = LoadBytes(b.Build(), &result);
        EXPECT_TRUE(result);
        EXPECT_EQ(format.BigEndian(), big);
        ASSERT_EQ(format.Tags().size(), 8u);

        TTiffTag tag;
        ASSERT_TRUE(format.FindTag(305, tag));
        EXPECT_EQ(tag.Text, u"abc"_s);
        format.FindTag(306, tag);
        EXPECT_EQ(tag.Text, u"2024:01:02"_s);
        format.FindTag(315, tag);
        // An offset past the end does not stop the reading; the tag gets an error text with the
        // offset in brackets, and the entries after it are still completed.
        EXPECT_EQ(tag.Text, u"<Pointer-Fehler> (5000)"_s);
        format.FindTag(282, tag);
        EXPECT_DOUBLE_EQ(tag.FloatValue, 300.0);
        EXPECT_EQ(tag.Text, u"300"_s);
        format.FindTag(283, tag);
        EXPECT_EQ(tag.Text, u"<Pointer-Fehler> (4000)"_s);
        format.FindTag(274, tag);
        EXPECT_EQ(tag.Value, 8u);
        EXPECT_EQ(tag.FieldType, 3);
        format.FindTag(257, tag);
        EXPECT_EQ(tag.Value, 70000u);
        format.FindTag(700, tag);
        // Two BYTE values 11 22 stand in the entry. The little-endian file yields both as 0x2211,
        // the big-endian file only the first as 0x11.
        EXPECT_EQ(tag.Value, big ? 0x11u : 0x2211u);

        // The variable still holds tag 700 from the lookup before, so these checks prove that a
        // failed FindTag resets its output.
        EXPECT_FALSE(format.FindTag(999, tag));
        EXPECT_EQ(tag.Tag, 0);
        EXPECT_EQ(tag.Count, 0u);
        EXPECT_TRUE(tag.Text.isEmpty());
    }
}

TEST(TiffTags, LongAsciiIsCut)
{
    TiffBuilder b(false);
    // 2999 characters and the closing zero make the declared count of 3000; the text must stop at
    // MaxAsciiLength.
    b.AddData(270, 2, 3000, QByteArray(2999, 'x') + '\0');
    const TTiffFormat format = LoadBytes(b.Build());
    TTiffTag tag;
    ASSERT_TRUE(format.FindTag(270, tag));
    EXPECT_EQ(tag.Text, QString(TTiffFormat::MaxAsciiLength, u'x'));
}

// Both entries are in the list, but the second has no text although its data is valid. The zero
// denominator ends the completion of values for all later entries, while LoadFromStream still
// returns true.
TEST(TiffTags, ZeroDenominatorEndsTheReadingQuietly)
{
    TiffBuilder b(false);
    b.AddData(282, 5, 1, b.U32(1) + b.U32(0));
    b.AddData(305, 2, 8, QByteArray("program\0", 8));
    bool result = false;
    const TTiffFormat format = LoadBytes(b.Build(), &result);
    EXPECT_TRUE(result);
    ASSERT_EQ(format.Tags().size(), 2u);
    EXPECT_TRUE(format.Tags().at(0).Text.isEmpty());
    EXPECT_TRUE(format.Tags().at(1).Text.isEmpty());
}

TEST(TiffTags, ImpossibleEntryCountEndsWithTheEntriesRead)
{
    // 60000 entries declared in a file of 200 bytes.
    TiffBuilder b(false);
    // Tag and value rise together: tag 256 holds 0 and tag 270, the last one, holds 14.
    for (int i = 0; i < 15; ++i)
        b.AddShort(uint16_t(256 + i), uint16_t(i));
    b.SetDeclaredCount(60000);
    QByteArray file = b.Build();
    // The header takes 8 bytes, the entry count 2 and the 15 entries 12 each, 190 in all. The 10
    // bytes left up to 200 cannot hold a sixteenth entry.
    file = file.left(200).leftJustified(200, '\0');
    ASSERT_EQ(file.size(), 200);

    bool result = false;
    const TTiffFormat format = LoadBytes(file, &result);
    EXPECT_TRUE(result);
    EXPECT_EQ(format.Tags().size(), 15u);
    EXPECT_EQ(TagValue(file, 270), 14u);
    EXPECT_EQ(TagValue(file, 9999), 0u);

    const QString path = WriteFormatFile(u"count60000.tif"_s, file);
    int angle = 1;
    // The tags end at 270, so orientation tag 274 is absent. That counts as upright: the call
    // succeeds and sets the angle to 0.
    EXPECT_TRUE(GetTiffOrientation(path, angle));
    EXPECT_EQ(angle, 0);
    EXPECT_EQ(DetectFile(path).code, 16);
}

TEST(TiffTags, NoTiffHeaderGivesFalse)
{
    bool result = true;
    const TTiffFormat format = LoadBytes(QByteArray("PK\x03\x04 not a tiff", 15), &result);
    EXPECT_FALSE(result);
    EXPECT_TRUE(format.Tags().empty());
    // Three bytes are cut off inside the TIFF mark, so even a correct beginning is refused.
    LoadBytes(QByteArray("II\x2A", 3), &result);
    EXPECT_FALSE(result);

    TTiffFormat missing;
    EXPECT_FALSE(missing.LoadFromFile(ScratchFile(u"missing.tif"_s)));
}

struct OrientationCase {
    int orientation;
    int angle;
    bool result;
};

void PrintTo(const OrientationCase &c, std::ostream *os)
{
    *os << "orientation " << c.orientation;
}

class TiffOrientation : public ::testing::TestWithParam<OrientationCase>
{
};

TEST_P(TiffOrientation, GivesQuarterTurns)
{
    const OrientationCase &c = GetParam();
    TiffLayout layout;
    layout.orientation = c.orientation;
    // Even orientations are written big-endian and odd ones little-endian, so one list covers both
    // byte orders.
    layout.bigEndian = c.orientation % 2 == 0;
    const QString path = ScratchFile(u"orientation%1.tif"_s.arg(c.orientation));
    viewerstest::WriteTiff(path, layout);
    // An angle no case expects shows that the output is set to 0 even when the call returns false.
    int angle = 12345;
    EXPECT_EQ(GetTiffOrientation(path, angle), c.result);
    EXPECT_EQ(angle, c.angle);
}

// Only pure rotations give an angle: 6 means 90 and 8 means -90. Orientations 2 and 5 are
// mirrored, which a turn cannot correct, so they return false. The undefined value 0 passes as
// upright.
INSTANTIATE_TEST_SUITE_P(Pictures, TiffOrientation,
    ::testing::Values(OrientationCase { 0, 0, true }, OrientationCase { 1, 0, true },
        OrientationCase { 3, 180, true }, OrientationCase { 6, 90, true },
        OrientationCase { 8, -90, true }, OrientationCase { 5, 0, false },
        OrientationCase { 2, 0, false }),
    [](const auto &info) { return "Orientation" + std::to_string(info.param.orientation); });

} // namespace
