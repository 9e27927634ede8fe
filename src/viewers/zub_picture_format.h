#pragma once

// The format of a picture from its first bytes, never from its extension,
// with the facts the raster engine keeps for TIFF and JPEG files, and the
// readers of TIFF tags behind it.
//
// Format codes, one bit each, shared with the raster engine's load and save
// formats: 1 WMF, 2 DXF, 4 EPS, 8 BMP, 16 TIFF, 32 GIF, 64 PCX, 128 JPEG,
// 256 PNG, 512 EMF, $8000 Windows icon. 16 is also the answer for content that
// matches nothing.
//
// TIFF compression class (the raster engine's save options), from tag 259:
// 1 none -> 3, 2 and 3 CCITT -> 128, 4 CCITT group 4 -> 160, 5 LZW -> 64,
// 32773 PackBits -> 192, anything else -> 0.
//
// Variant: for JPEG the kind of the first marker segment (-1 none of these,
// 0 JFIF, 1 Exif, 2 Photoshop, 3 Adobe); for TIFF the byte order (0 big-endian,
// 1 little-endian); 0 otherwise.
//
// Every offset and count read from a file is checked against the file's size
// before it is used: a value that lies past the end reads as 0, and a
// directory that claims more entries than the file holds is read as far as
// the file goes.

#include <QImage>
#include <QString>

#include <vector>

class QIODevice;

enum TPictureFormatCode : int {
    pfWmf = 1,
    pfDxf = 2,
    pfEps = 4,
    pfBmp = 8,
    pfTiff = 16,
    pfGif = 32,
    pfPcx = 64,
    pfJpeg = 128,
    pfPng = 256,
    pfEmf = 512,
    pfCgm = 1024,
    pfIcon = 0x8000,
};

enum TJpegVariant : int {
    jvOther = -1,
    jvJfif = 0,
    jvExif = 1,
    jvPhotoshop = 2,
    jvAdobe = 3,
};

// The compression class of a TIFF Compression tag value.
int TiffCompressionClass(quint32 compression);

// The format of the stream's content, read from position 0 (the position is
// put back afterwards). Raises EStreamError when the device cannot be read.
int DetectPictureFormat(QIODevice *stream, int &compressionClass, int &variant, int &bitsPerSample);
int DetectPictureFormatCode(QIODevice *stream, int &compressionClass);
// The same for a file; 16 with every output 0 when the file does not exist.
// Raises when an existing file cannot be read.
int GetPictureFileFormat(
    const QString &fileName, int &compressionClass, int &variant, int &bitsPerSample);
int GetPictureFileFormatCode(const QString &fileName, int &compressionClass);
// -1 instead of raising.
int SafeGetPictureFileFormat(const QString &fileName);
int SafeGetStreamFormat(QIODevice *stream);
bool IsGifFile(const QString &fileName);
bool IsPngFile(const QString &fileName);
bool IsJpegFile(const QString &fileName);

// "bmp", "tif", "gif", "pcx", "jpg", "png" or "ico" for the detected format;
// empty when the file is missing, shorter than 4 bytes or cannot be read.
void DetectPictureFileType(const QString &fileName, QString &extension);
void DetectPictureStreamType(QIODevice *stream, QString &extension);

// The first value of a tag in the first image directory of a TIFF stream; 0
// when it is absent or has a type this lookup does not read (SHORT with more
// than three values, BYTE, ASCII, RATIONAL). Raises EStreamError when the
// device cannot be read.
quint32 ReadTiffTagValue(QIODevice *stream, quint16 tag);

// One entry of a TIFF image directory.
struct TTiffTag {
    quint16 Tag = 0;
    quint16 FieldType = 0;
    quint32 Count = 0;
    // The value, or the offset of the values when they do not fit the entry.
    quint32 Value = 0;
    // RATIONAL: numerator / denominator.
    double FloatValue = 0;
    // ASCII: the text up to its first zero byte (Windows-1252); RATIONAL: the
    // value as text; "<Pointer-Fehler> (offset)" when the values lie past the
    // end of the file.
    QString Text;
};

// The entries of the first image directory of a TIFF file, in file order.
class TTiffFormat
{
public:
    // Longest ASCII value read, without its terminating zero; longer values are
    // cut.
    static constexpr int MaxAsciiLength = 1000;

    // True when the file starts with a TIFF header. A short or damaged file
    // ends the reading quietly with the entries read so far. Raises nothing.
    bool LoadFromFile(const QString &fileName);
    // The same on a seekable device open for reading.
    bool LoadFromStream(QIODevice *stream);

    // A copy of the first entry with that tag; false and an all-zero entry
    // when there is none.
    bool FindTag(quint16 tag, TTiffTag &record) const;

    bool BigEndian() const { return m_bigEndian; }
    const std::vector<TTiffTag> &Tags() const { return m_tags; }

private:
    bool m_bigEndian = false;
    std::vector<TTiffTag> m_tags;
};

// Loads the file into the picture in the format its extension names (the
// content is not looked at); false when it cannot be read so.
bool LoadPictureFromTempCopy(QImage &picture, const QString &fileName);

// The turn the TIFF Orientation tag asks for, in degrees (positive is
// clockwise): 1 -> 0, 3 -> 180, 6 -> 90, 8 -> -90; no tag gives 0. Any other
// value gives 0 and false.
bool GetTiffOrientation(const QString &fileName, int &angle);
