#pragma once

// Picture files for the viewers' tests, written by the real libraries
// (libtiff, libjpeg), and TIFF files built byte by byte where a test needs a
// damaged or unusual directory.

#include <QByteArray>
#include <QImage>
#include <QString>

#include <cstdint>
#include <vector>

namespace viewerstest
{

struct TiffLayout {
    int width = 16;
    int height = 8;
    int bitsPerSample = 8;
    int samplesPerPixel = 1;
    int compression = 1; // COMPRESSION_NONE
    int photometric = 1; // PHOTOMETRIC_MINISBLACK
    bool bigEndian = false;
    int orientation = 0; // 0: no tag
    double xResolution = 0; // 0: no resolution tags
    double yResolution = 0;
    // The colour map of a palette picture.
    std::vector<uint32_t> palette;
};

// The pattern byte of a row that WriteTiff writes without given pixels.
inline uint8_t PatternByte(int y, size_t i)
{
    return uint8_t((y * 37 + i * 11) & 0xFF);
}

// Writes a TIFF with libtiff. Without pixels the rows hold PatternByte; given
// pixels are packed rows of (width * samples * bits + 7) / 8 bytes each.
void WriteTiff(const QString &path, const TiffLayout &layout,
    const std::vector<uint8_t> &pixels = std::vector<uint8_t>());

// What libtiff reads of a TIFF file's first image.
struct TiffInfo {
    int compression = 0;
    int bitsPerSample = 0;
    int samplesPerPixel = 0;
    int photometric = 0;
    float xResolution = 0;
    float yResolution = 0;
    int resolutionUnit = 0;
};
// The picture as libtiff decodes it (through its RGBA interface) and the
// tags above; a null image when libtiff cannot read it.
QImage ReadTiffWithLibtiff(const QString &path, TiffInfo &info);

// The picture as libpng decodes it (RGBA) with the pHYs pels per metre
// (0 without the chunk).
QImage ReadPngWithLibpng(const QString &path, int &pelsPerMeterX, int &pelsPerMeterY);

// The picture as libjpeg decodes it (RGB).
QImage ReadJpegWithLibjpeg(const QString &path);

// The first marker segment a JPEG file starts with.
enum class JpegHeader { Jfif, Exif, Photoshop, Adobe, App2, None };
// An 8 x 8 grey JPEG written by libjpeg.
QByteArray MakeJpeg(JpegHeader header);

// A large drawing, black on white in 8-bit grey: a frame, a thin vertical
// line one pixel wide at x = 1001, a thin horizontal one at y = 1501 and a
// filled square of 40 x 40 at (2000, 1500) (as far as the size reaches).
QImage LargeDrawing(const QSize &size);
// The drawing as a JPEG (colour when asked, else grey) and as a bilevel TIFF
// with CCITT group 4 compression (black as 1), written by libjpeg / libtiff.
void WriteLargeJpeg(const QString &path, const QImage &drawing, bool colour = false);
void WriteLargeTiffG4(const QString &path, const QImage &drawing);

// A TIFF header with a first image directory at offset 8, built byte by byte;
// values that do not fit an entry go into a data area behind the directory.
class TiffBuilder
{
public:
    explicit TiffBuilder(bool bigEndian)
        : m_bigEndian(bigEndian)
    {
    }
    // An entry whose value field holds the four bytes as given.
    void AddRaw(uint16_t tag, uint16_t type, uint32_t count, const QByteArray &valueField);
    // An entry whose value field holds a value of the file's byte order.
    void AddValue(uint16_t tag, uint16_t type, uint32_t count, uint32_t value);
    void AddShort(uint16_t tag, uint16_t value);
    // An entry whose values lie in the data area.
    void AddData(uint16_t tag, uint16_t type, uint32_t count, const QByteArray &data);
    // Overrides the entry count written into the directory.
    void SetDeclaredCount(int count) { m_declaredCount = count; }
    // Bytes of the file's byte order.
    QByteArray U16(uint16_t value) const;
    QByteArray U32(uint32_t value) const;

    QByteArray Build() const;

private:
    struct Entry {
        uint16_t tag;
        uint16_t type;
        uint32_t count;
        QByteArray value; // four bytes, or data for the data area
        bool inData;
    };
    bool m_bigEndian;
    int m_declaredCount = -1;
    std::vector<Entry> m_entries;
};

} // namespace viewerstest
