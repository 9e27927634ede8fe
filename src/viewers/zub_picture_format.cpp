/*
 * Recognises picture files by their first bytes and reads the tag directory of TIFF files. The
 * detection functions narrow down in layers: the file versions open the file and hand it to the
 * stream versions, which end in DetectPictureFormat; the SafeGet and DetectPicture...Type
 * functions turn raised errors into -1 or an empty extension. Data without a known signature
 * counts as TIFF throughout, so a TIFF code does not prove a TIFF file. Device access for
 * detection and tags goes through TBoundedReader, which checks offsets taken from the file against
 * its size and restores the stream position. TTiffFormat keeps the directory in memory, so load it
 * before asking FindTag.
 */
#include "viewers/zub_picture_format.h"

#include "viewers/viewers_logging.h"

#include "foundation/core/zub_codepage.h"
#include "foundation/core/zub_exception.h"
#include "foundation/text/zub_string_utils.h"

#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QImageReader>

#include <algorithm>
#include <array>
#include <cstring>

using namespace Qt::StringLiterals;

namespace
{

// Random access to a device whose size bounds every read. The device's
// position is put back when the reader goes.
class TBoundedReader
{
public:
    // Needs an open, readable device with random access; anything else raises EStreamError. As a
    // constructor that throws leaves no object behind, the destructor never sees a null device.
    explicit TBoundedReader(QIODevice *device)
        : m_device(device)
    {
        if (!device || !device->isOpen() || !device->isReadable() || device->isSequential())
            throw EStreamError(u"Stream lesen nicht möglich"_s);
        m_size = device->size();
        m_oldPos = device->pos();
    }
    // Callers can therefore hand over a stream in the middle of their own reading and go on where
    // they were.
    ~TBoundedReader() { m_device->seek(m_oldPos); }
    TBoundedReader(const TBoundedReader &) = delete;
    TBoundedReader &operator=(const TBoundedReader &) = delete;

    qint64 Size() const { return m_size; }
    bool Fits(qint64 pos, qint64 count) const
    {
        // Subtracts instead of adding pos and count, so huge values from a damaged file cannot
        // overflow. With a size of 100, pos 96 and count 4 fit (4 <= 4), while count 5 does not.
        return pos >= 0 && count >= 0 && pos <= m_size && count <= m_size - pos;
    }

    // Reads count bytes at pos; false (nothing read) when they lie past the
    // end. Raises EStreamError when the device fails.
    bool ReadAt(qint64 pos, char *buffer, qint64 count)
    {
        if (!Fits(pos, count))
            return false;
        if (count == 0)
            return true;
        // A short read counts as a failure too: the range was checked against the size just
        // before, so fewer bytes mean the device did not deliver.
        if (!m_device->seek(pos) || m_device->read(buffer, count) != count)
            throw EStreamError(u"Stream-Lesefehler: "_s + m_device->errorString());
        return true;
    }

    // 0 when the value lies past the end.
    quint16 U16(qint64 pos, bool bigEndian)
    {
        uchar b[2] = {};
        if (!ReadAt(pos, reinterpret_cast<char *>(b), 2))
            return 0;
        return bigEndian ? quint16((b[0] << 8) | b[1]) : quint16((b[1] << 8) | b[0]);
    }
    quint32 U32(qint64 pos, bool bigEndian)
    {
        uchar b[4] = {};
        if (!ReadAt(pos, reinterpret_cast<char *>(b), 4))
            return 0;
        return bigEndian
            ? (quint32(b[0]) << 24) | (quint32(b[1]) << 16) | (quint32(b[2]) << 8) | b[3]
            : (quint32(b[3]) << 24) | (quint32(b[2]) << 16) | (quint32(b[1]) << 8) | b[0];
    }

private:
    // Not owned; the device must outlive the reader, because the destructor still seeks on it.
    QIODevice *m_device;
    qint64 m_size = 0;
    qint64 m_oldPos = 0;
};

// Get16 and Get32 decode bytes already in memory and check no bounds; the caller guarantees 2 or 4
// readable bytes at p. The U16 and U32 of the reader are the checked counterparts for file
// offsets.
quint16 Get16(const uchar *p, bool bigEndian)
{
    return bigEndian ? quint16((p[0] << 8) | p[1]) : quint16((p[1] << 8) | p[0]);
}

quint32 Get32(const uchar *p, bool bigEndian)
{
    return bigEndian ? (quint32(p[0]) << 24) | (quint32(p[1]) << 16) | (quint32(p[2]) << 8) | p[3]
                     : (quint32(p[3]) << 24) | (quint32(p[2]) << 16) | (quint32(p[1]) << 8) | p[0];
}

// Compares raw bytes, since some signatures contain zeros that would end a string comparison. The
// caller must make sure that offset + count lies inside the buffer.
bool StartsWith(const uchar *buffer, qsizetype offset, const char *bytes, qsizetype count)
{
    return std::memcmp(buffer + offset, bytes, size_t(count)) == 0;
}

constexpr qint64 TiffEntrySize = 12;

// The TIFF field types this code tells apart. Types without a name here, such as 7 or 9, still
// fall into the range from ftAscii to ftDouble that LoadFromStream tests.
enum TiffFieldType : quint16 {
    ftByte = 1,
    ftAscii = 2,
    ftShort = 3,
    ftLong = 4,
    ftRational = 5,
    ftSByte = 6,
    ftSShort = 8,
    ftDouble = 12,
};

// Stands in a tag's Text when its value offset points outside the file, so the tag stays listed
// with a visible reason.
QString PointerErrorText(quint32 offset)
{
    return u"<Pointer-Fehler> (%1)"_s.arg(offset);
}

} // namespace

// Maps the value of TIFF tag 259 to the compression classes used as save options: 1 (none) gives
// 3, 4 (CCITT group 4) gives 160, 32773 (PackBits) gives 192. Both 2 and 3 share the group 3
// class. A missing tag arrives as 0 and, like any unlisted scheme, gives 0.
int TiffCompressionClass(quint32 compression)
{
    switch (compression) {
    case 1:
        return 3;
    case 2:
    case 3:
        return 128;
    case 4:
        return 160;
    case 5:
        return 64;
    case 32773:
        return 192;
    default:
        return 0;
    }
}

// Looks up one tag in the first directory without building a tag list, and returns its first
// value. The result 0 is ambiguous: it stands for a missing tag, an unsupported field type, an
// offset past the end or a stored 0. Only SHORT and LONG values are read, and the first entry with
// the tag decides. Device failures still raise.
quint32 ReadTiffTagValue(QIODevice *stream, quint16 tag)
{
    TBoundedReader reader(stream);
    uchar head[4] = {};
    const bool hasHead = reader.ReadAt(0, reinterpret_cast<char *>(head), 4);
    const bool bigEndian = hasHead && head[0] == 0x4D && head[1] == 0x4D && head[3] == 42;

    const qint64 directory = reader.U32(4, bigEndian);
    const quint16 declared = reader.U16(directory, bigEndian);
    if (declared == 0)
        return 0;
    // Only the entries that lie inside the file are looked at.
    const qint64 room = reader.Fits(directory + 2, 0) ? reader.Size() - directory - 2 : 0;
    // For example, in a file of 40 bytes with the directory at 8, the room is 40 - 8 - 2 = 30
    // bytes, so at most 2 entries of 12 bytes are read, whatever count is declared. This also
    // bounds the allocation below.
    const qint64 count = std::min<qint64>(declared, room / TiffEntrySize);
    QByteArray entries(count * TiffEntrySize, Qt::Uninitialized);
    if (!reader.ReadAt(directory + 2, entries.data(), entries.size()))
        return 0;

    for (qint64 i = 0; i < count; ++i) {
        const uchar *entry
            = reinterpret_cast<const uchar *>(entries.constData()) + i * TiffEntrySize;
        if (Get16(entry, bigEndian) != tag)
            continue;
        const quint16 type = Get16(entry + 2, bigEndian);
        const quint32 valueCount = Get32(entry + 4, bigEndian);
        if (valueCount == 0)
            return 0;
        if (type == ftShort) {
            // Up to two shorts fit into the entry's 4-byte value field, so the first is read in
            // place. Three, as in the 8, 8, 8 bits per sample of an RGB picture, lie elsewhere and
            // the field holds their offset; the result is then 8.
            if (valueCount <= 2)
                return Get16(entry + 8, bigEndian);
            if (valueCount == 3)
                return reader.U16(Get32(entry + 8, bigEndian), bigEndian);
            return 0;
        }
        if (type == ftLong) {
            if (valueCount == 1)
                return Get32(entry + 8, bigEndian);
            // Two or more longs take at least 8 bytes and cannot sit in the entry, so the field is
            // an offset to the first.
            return reader.U32(Get32(entry + 8, bigEndian), bigEndian);
        }
        return 0;
    }
    return 0;
}

// Starts from TIFF and lets a matching signature replace it. The signatures differ in their first
// byte, so at most one applies. The meaning of variant depends on the code: for JPEG it names the
// kind of header segment, for TIFF it is 1 for little-endian data and 0 otherwise. The compression
// class and bits per sample stay 0 for everything but TIFF. The stream position is unchanged
// afterwards.
int DetectPictureFormat(QIODevice *stream, int &compressionClass, int &variant, int &bitsPerSample)
{
    int code = pfTiff;
    compressionClass = 0;
    variant = 0;
    bitsPerSample = 0;

    // Filled with zeros so that the comparisons below need no length checks: a shorter file is
    // compared against zeros, and an empty one matches no signature and stays TIFF.
    uchar b[1000] = {};
    {
        TBoundedReader reader(stream);
        const qint64 count = std::min<qint64>(reader.Size(), sizeof(b));
        reader.ReadAt(0, reinterpret_cast<char *>(b), count);
    }

    if (StartsWith(b, 0, "\x00\x00\x01\x00", 4))
        code = pfIcon;
    if (StartsWith(b, 0, "GIF", 3))
        code = pfGif;
    if (StartsWith(b, 0, "BM", 2))
        code = pfBmp;
    if (b[0] == 10 && b[2] == 1)
        code = pfPcx;
    if (StartsWith(b, 0, "\x89PNG\r\n\x1A\n", 8))
        code = pfPng;
    if (b[0] == 0xFF && b[1] == 0xD8) {
        code = pfJpeg;
        variant = jvOther;
        // Bytes 2 and 3 are the marker of the first segment and bytes 4 and 5 its length, so the
        // identifying text begins at byte 6.
        if (b[2] == 0xFF && b[3] == 0xE0 && StartsWith(b, 6, "JFIF", 4))
            variant = jvJfif;
        if (b[2] == 0xFF && b[3] == 0xE1 && StartsWith(b, 6, "Exif", 4))
            variant = jvExif;
        if (b[2] == 0xFF && b[3] == 0xED && StartsWith(b, 6, "Photoshop 3.0", 13))
            variant = jvPhotoshop;
        if (b[2] == 0xFF && b[3] == 0xEE && StartsWith(b, 6, "Adobe", 5))
            variant = jvAdobe;
    }
    if (StartsWith(b, 0, "MM\x00\x2A", 4)) {
        code = pfTiff;
        variant = 0;
    } else if (StartsWith(b, 0, "II\x2A\x00", 4)) {
        code = pfTiff;
        variant = 1;
    }

    // Reached by unrecognised data as well; the tag reader then interprets arbitrary bytes as
    // offsets and relies on its bounds checks.
    if (code == pfTiff) {
        const quint32 compression = ReadTiffTagValue(stream, 259);
        bitsPerSample = int(ReadTiffTagValue(stream, 258));
        compressionClass = TiffCompressionClass(compression);
    }
    return code;
}

int DetectPictureFormatCode(QIODevice *stream, int &compressionClass)
{
    int variant = 0;
    int bitsPerSample = 0;
    return DetectPictureFormat(stream, compressionClass, variant, bitsPerSample);
}

// A missing file is no error: it reports TIFF with all details 0. Only an existing file that
// cannot be opened, or fails while being read, raises.
int GetPictureFileFormat(
    const QString &fileName, int &compressionClass, int &variant, int &bitsPerSample)
{
    compressionClass = 0;
    variant = 0;
    bitsPerSample = 0;
    if (!QFileInfo(fileName).isFile())
        return pfTiff;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EStreamError(u"%1: %2"_s.arg(fileName, file.errorString()));
    return DetectPictureFormat(&file, compressionClass, variant, bitsPerSample);
}

int GetPictureFileFormatCode(const QString &fileName, int &compressionClass)
{
    int variant = 0;
    int bitsPerSample = 0;
    return GetPictureFileFormat(fileName, compressionClass, variant, bitsPerSample);
}

// Returns -1 only when the detection raises; a missing file still gives the TIFF code, so the
// result cannot serve as a test for existence.
int SafeGetPictureFileFormat(const QString &fileName)
{
    try {
        int compressionClass = 0;
        return GetPictureFileFormatCode(fileName, compressionClass);
    } catch (const std::exception &e) {
        qCDebug(lcViewers).noquote() << "format of" << fileName << ':' << GetExceptionMessage(e);
        return -1;
    }
}

int SafeGetStreamFormat(QIODevice *stream)
{
    try {
        int compressionClass = 0;
        return DetectPictureFormatCode(stream, compressionClass);
    } catch (const std::exception &e) {
        qCDebug(lcViewers).noquote() << "format of a stream:" << GetExceptionMessage(e);
        return -1;
    }
}

// This and the two tests below go by content, not by the extension, and answer false for missing
// or unreadable files, since neither TIFF nor -1 equals the code asked for.
bool IsGifFile(const QString &fileName)
{
    return SafeGetPictureFileFormat(fileName) == pfGif;
}

bool IsPngFile(const QString &fileName)
{
    return SafeGetPictureFileFormat(fileName) == pfPng;
}

bool IsJpegFile(const QString &fileName)
{
    return SafeGetPictureFileFormat(fileName) == pfJpeg;
}

namespace
{

QString TypeExtension(int code)
{
    switch (code) {
    case pfBmp:
        return u"bmp"_s;
    case pfTiff:
        return u"tif"_s;
    case pfGif:
        return u"gif"_s;
    case pfPcx:
        return u"pcx"_s;
    case pfJpeg:
        return u"jpg"_s;
    case pfPng:
        return u"png"_s;
    case pfIcon:
        return u"ico"_s;
    default:
        return QString();
    }
}

} // namespace

// The extension stays empty for a null stream, for fewer than 4 bytes and after a read error. Any
// other content gets one, "tif" when no signature matches.
void DetectPictureStreamType(QIODevice *stream, QString &extension)
{
    extension.clear();
    try {
        if (!stream || stream->size() < 4)
            return;
        int compressionClass = 0;
        extension = TypeExtension(DetectPictureFormatCode(stream, compressionClass));
    } catch (const std::exception &e) {
        qCDebug(lcViewers).noquote() << "type of a stream:" << GetExceptionMessage(e);
    }
}

// Checks for existence itself, because GetPictureFileFormat would report a missing file as TIFF;
// here it leaves the extension empty.
void DetectPictureFileType(const QString &fileName, QString &extension)
{
    extension.clear();
    if (!QFileInfo(fileName).isFile())
        return;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        qCDebug(lcViewers) << "cannot read" << fileName;
        return;
    }
    DetectPictureStreamType(&file, extension);
}

bool TTiffFormat::LoadFromFile(const QString &fileName)
{
    m_bigEndian = false;
    m_tags.clear();
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    return LoadFromStream(&file);
}

// Works in two passes: the first copies the directory entries into m_tags, the second resolves
// values that need trimming or lie elsewhere in the file. True means only that the header carries
// the TIFF version 42; the tags may still be empty or incomplete. Device errors are logged, not
// raised.
bool TTiffFormat::LoadFromStream(QIODevice *stream)
{
    m_bigEndian = false;
    m_tags.clear();
    bool result = false;
    try {
        TBoundedReader reader(stream);
        uchar head[8] = {};
        if (!reader.ReadAt(0, reinterpret_cast<char *>(head), 8))
            return false;
        const bool motorola = head[0] == 0x4D && head[1] == 0x4D;
        m_bigEndian = motorola && head[2] == 0x00 && head[3] == 0x2A;
        const quint16 version = Get16(head + 2, m_bigEndian);
        const quint32 directory = Get32(head + 4, m_bigEndian);
        if (version != 42)
            return false;
        // From here on every exit reports success, with whatever tags were gathered until then.
        result = true;

        uchar countBytes[2] = {};
        if (!reader.ReadAt(directory, reinterpret_cast<char *>(countBytes), 2))
            return result;
        const quint16 declared = Get16(countBytes, motorola);
        // A count the file cannot hold ends the reading after the entries it
        // does hold.
        const qint64 room = reader.Size() - qint64(directory) - 2;
        const qint64 count = std::min<qint64>(declared, room / TiffEntrySize);
        QByteArray entries(count * TiffEntrySize, Qt::Uninitialized);
        reader.ReadAt(qint64(directory) + 2, entries.data(), entries.size());
        // The raw value fields, for ASCII values held in the entry itself.
        std::vector<std::array<char, 4>> rawValues;
        m_tags.reserve(size_t(count));
        rawValues.reserve(size_t(count));
        for (qint64 i = 0; i < count; ++i) {
            const uchar *entry
                = reinterpret_cast<const uchar *>(entries.constData()) + i * TiffEntrySize;
            TTiffTag tag;
            tag.Tag = Get16(entry, m_bigEndian);
            tag.FieldType = Get16(entry + 2, m_bigEndian);
            tag.Count = Get32(entry + 4, m_bigEndian);
            // Values shorter than 4 bytes stand at the start of the field. The big-endian bytes 00
            // 06 00 00 of a SHORT must be read as 16 bits to give 6, as 32 bits would give
            // 0x00060000. Little-endian 06 00 00 00 gives 6 either way, and the second pass masks
            // off unused upper bytes.
            if (!m_bigEndian) {
                tag.Value = Get32(entry + 8, false);
            } else {
                switch (tag.FieldType) {
                case ftByte:
                case ftSByte:
                    tag.Value = entry[8];
                    break;
                case ftShort:
                case ftSShort:
                    tag.Value = Get16(entry + 8, true);
                    break;
                default:
                    tag.Value = tag.FieldType >= ftAscii && tag.FieldType <= ftDouble
                        ? Get32(entry + 8, true)
                        : 0;
                    break;
                }
            }
            m_tags.push_back(tag);
            // Kept in step with m_tags, as the second pass uses the same index for both. Value
            // cannot replace it for text, because its byte order has already been converted.
            rawValues.push_back(
                { char(entry[8]), char(entry[9]), char(entry[10]), char(entry[11]) });
        }
        // A directory cut short by the end of the file keeps its raw entries, but no text or
        // fraction is resolved for them.
        if (count < declared)
            return result;

        for (size_t i = 0; i < m_tags.size(); ++i) {
            TTiffTag &tag = m_tags[i];
            switch (tag.FieldType) {
            case ftByte:
                // Keeps just the bytes that belong to the value: a count of 2 gives the mask (1 <<
                // 16) - 1 = 0xFFFF. Four bytes fill the field and need no mask, and shifting a
                // 32-bit value by 32 would be undefined.
                if (tag.Count >= 1 && tag.Count <= 3)
                    tag.Value &= (quint32(1) << (8 * tag.Count)) - 1;
                break;
            case ftAscii: {
                if (tag.Count == 0)
                    break;
                QByteArray bytes;
                // Text of up to 4 bytes is stored in the entry itself; for longer text Value is
                // its offset in the file.
                if (tag.Count <= 4) {
                    bytes = QByteArray(rawValues[i].data(), qsizetype(tag.Count));
                } else if (!reader.Fits(tag.Value, tag.Count)) {
                    tag.Text = PointerErrorText(tag.Value);
                    break;
                } else {
                    // The whole declared length has to lie in the file, but at most MaxAsciiLength
                    // bytes are read, so a large count cannot force a large allocation.
                    bytes.resize(std::min<qint64>(tag.Count, MaxAsciiLength));
                    reader.ReadAt(tag.Value, bytes.data(), bytes.size());
                }
                const qsizetype zero = bytes.indexOf('\0');
                if (zero >= 0)
                    bytes.truncate(zero);
                tag.Text = Cp1252ToWide(bytes);
                break;
            }
            case ftShort:
                if (tag.Count == 1)
                    tag.Value &= 0xFFFF;
                break;
            // A rational is always stored outside the entry: two 32-bit numbers at the offset in
            // Value. 300 and 1 give FloatValue 300.
            case ftRational: {
                if (!reader.Fits(tag.Value, 8)) {
                    tag.Text = PointerErrorText(tag.Value);
                    break;
                }
                const quint32 numerator = reader.U32(tag.Value, m_bigEndian);
                const quint32 denominator = reader.U32(qint64(tag.Value) + 4, m_bigEndian);
                // Ends the whole second pass, not just this tag: later tags keep their raw values.
                if (denominator == 0)
                    return result;
                tag.FloatValue = double(numerator) / double(denominator);
                tag.Text = FloatToStrDot(tag.FloatValue);
                break;
            }
            default:
                break;
            }
        }
    } catch (const std::exception &e) {
        qCDebug(lcViewers).noquote() << "TIFF directory:" << GetExceptionMessage(e);
    }
    return result;
}

// The first entry wins if a tag occurs twice. Without a match the record is reset, so nothing from
// an earlier search remains in it.
bool TTiffFormat::FindTag(quint16 tag, TTiffTag &record) const
{
    for (const TTiffTag &entry : m_tags) {
        if (entry.Tag == tag) {
            record = entry;
            return true;
        }
    }
    record = TTiffTag();
    return false;
}

// Gives the clockwise turn in degrees that sets the picture upright, from TIFF tag 274. The
// mirrored orientations 2, 4, 5 and 7 cannot be expressed as a turn and return false with angle 0.
// The load result is not examined: an unreadable file has no tags, and the default record from
// FindTag goes through the same switch.
bool GetTiffOrientation(const QString &fileName, int &angle)
{
    TTiffFormat format;
    format.LoadFromFile(fileName);
    TTiffTag orientation;
    format.FindTag(274, orientation);
    switch (orientation.Value) {
    case 0:
    case 1:
        angle = 0;
        return true;
    case 3:
        angle = 180;
        return true;
    case 6:
        angle = 90;
        return true;
    case 8:
        angle = -90;
        return true;
    default:
        angle = 0;
        return false;
    }
}

bool LoadPictureFromTempCopy(QImage &picture, const QString &fileName)
{
    // The picture is read from the file itself: no copy is needed here.
    QImageReader reader(fileName, QFileInfo(fileName).suffix().toLower().toLatin1());
    reader.setDecideFormatFromContent(false);
    QImage loaded;
    // Decodes into a local image, so the caller's picture stays as it was when reading fails.
    if (!reader.read(&loaded)) {
        qCDebug(lcViewers).noquote() << "cannot load" << fileName << ':' << reader.errorString();
        return false;
    }
    picture = loaded;
    return true;
}
