/*
 * Reads and writes TIFF pictures in memory through libtiff, whose file access runs over a
 * QIODevice by way of client procedures. Both readers open the bytes, let ReadHeader classify the
 * layout, and check the size before they allocate pixels. ReadTiff then picks one of three row
 * readers, while ReadTiffReduced feeds the rows of an area to a TRowReducer or copies bilevel rows
 * as they are. WriteTiff chooses the tags from the image's format, collects the file in a buffer
 * and hands it to the device at the end. Error texts of libtiff travel through a thread-local
 * string to the exceptions of WriteTiff.
 */
#include "viewers/zub_tiff_io.h"

#include "viewers/viewers_logging.h"
#include "viewers/zub_picture_limit.h"
#include "viewers/zub_reduced_picture.h"

#include "foundation/core/zub_exception.h"

#include <QBuffer>
#include <QByteArray>
#include <QIODevice>
#include <QList>

#include <tiffio.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

namespace
{

constexpr double MetresPerInch = 0.0254;
// Keeps both sides well inside int for QImage and QSize. The product of two such sides can still
// reach 40,000,000,000, past 32 bits, so pixel counts are computed as size_t.
constexpr uint32_t MaxTiffSide = 200000;

// libtiff's messages go to the debug log, not to stderr. The last error is
// kept for the exception of a failed write.
thread_local QString t_lastTiffError;

// Each message replaces the one before, so after a failed call the string holds the latest error
// of this thread. Texts over 511 bytes are cut by vsnprintf.
void TiffErrorHandler(const char *module, const char *format, va_list args)
{
    char text[512];
    std::vsnprintf(text, sizeof(text), format, args);
    t_lastTiffError = QString::fromUtf8(text);
    qCDebug(lcViewers).noquote() << "libtiff" << (module ? module : "") << ':' << t_lastTiffError;
}

void TiffWarningHandler(const char *module, const char *format, va_list args)
{
    char text[512];
    std::vsnprintf(text, sizeof(text), format, args);
    qCDebug(lcViewers).noquote() << "libtiff warning" << (module ? module : "") << ':' << text;
}

void InstallHandlers()
{
    // libtiff's handlers are global to the process. The static initialiser runs once even when
    // several threads open their first picture together.
    static const bool installed = [] {
        TIFFSetErrorHandler(TiffErrorHandler);
        TIFFSetWarningHandler(TiffWarningHandler);
        return true;
    }();
    (void)installed;
}

// libtiff's client procedures over a QIODevice.
QIODevice *Device(thandle_t handle)
{
    return static_cast<QIODevice *>(handle);
}

tmsize_t ReadProc(thandle_t h, void *buffer, tmsize_t size)
{
    return tmsize_t(Device(h)->read(static_cast<char *>(buffer), qint64(size)));
}

tmsize_t WriteProc(thandle_t h, void *buffer, tmsize_t size)
{
    return tmsize_t(Device(h)->write(static_cast<const char *>(buffer), qint64(size)));
}

toff_t SeekProc(thandle_t h, toff_t offset, int whence)
{
    QIODevice *device = Device(h);
    // toff_t is unsigned: a relative step backwards arrives as a huge value, and the cast to
    // qint64 makes it negative again before the position or size is added.
    qint64 target = qint64(offset);
    if (whence == SEEK_CUR)
        target += device->pos();
    else if (whence == SEEK_END)
        target += device->size();
    if (target < 0)
        return toff_t(-1);
    // A buffer grows when libtiff seeks past its end to write.
    if (target > device->size() && device->isWritable()) {
        // Fills the gap with zero bytes: a seek to 120 in a buffer of 100 bytes appends 20.
        // Read-only buffers never come here.
        const qint64 old = device->pos();
        device->seek(device->size());
        device->write(QByteArray(target - device->size(), '\0'));
        device->seek(old);
    }
    return device->seek(target) ? toff_t(target) : toff_t(-1);
}

int CloseProc(thandle_t)
{
    // The device belongs to the caller and stays open when TIFFClose runs.
    return 0;
}

toff_t SizeProc(thandle_t h)
{
    return toff_t(Device(h)->size());
}

int MapProc(thandle_t, void **, toff_t *)
{
    // 0 tells libtiff that the data cannot be mapped, so it reads through ReadProc and UnmapProc
    // has nothing to release.
    return 0;
}

void UnmapProc(thandle_t, void *, toff_t) { }

// The fill routine of libtiff's fax decoders (group 3 and 4): each decoded
// row arrives as runs of white and black pixels in turn, white first. As
// libtiff's own routine, it pads the runs to pairs, cuts every run at the end
// of the row (the cut runs are the next row's reference), and writes exactly
// the pixels the runs cover, white as 0 and black as 1 bits, leaving the bits
// behind them alone; it clears those pixels at once and then sets only the
// black runs, where libtiff's writes every run bit by bit.
void FillFaxRow(unsigned char *row, uint32_t *runs, uint32_t *erun, uint32_t lastx)
{
    // The padding writes one element behind the last run, so the run array must have room for it.
    // The drawing loop below relies on whole white and black pairs.
    if ((erun - runs) & 1)
        *erun++ = 0;
    uint32_t end = 0;
    for (uint32_t *run = runs; run < erun; ++run) {
        // The second test catches a run so long that the 32-bit sum wraps. With lastx 20, runs of
        // 12 and 15 become 12 and 8, and further runs become 0.
        if (end + *run > lastx || *run > lastx)
            *run = lastx - end;
        end += *run;
    }
    // With end 20, two bytes are zeroed and the third is masked with 0x0F, which clears its upper
    // four pixels and keeps the lower four bits.
    std::memset(row, 0, end / 8);
    if (end % 8)
        row[end / 8] &= uint8_t(0xFF >> (end % 8));
    uint32_t x = 0;
    for (uint32_t *run = runs; run < erun; run += 2) {
        x += run[0];
        // An empty black run has no last pixel: x + black - 1 would name the pixel before it, or
        // wrap at x 0.
        const uint32_t black = run[1];
        if (black == 0)
            continue;
        // A black run of 10 from x 3 covers pixels 3 to 12: first is 0, last is 1, head is 0x1F
        // and tail is 0xF8.
        const uint32_t first = x / 8;
        const uint32_t last = (x + black - 1) / 8;
        const auto head = uint8_t(0xFF >> (x % 8));
        const auto tail = uint8_t(0xFF00 >> ((x + black - 1) % 8 + 1));
        // A run inside one byte needs both limits at once: 3 pixels from x 2 give 0x3F & 0xF8 =
        // 0x38.
        if (first == last) {
            row[first] |= uint8_t(head & tail);
        } else {
            row[first] |= head;
            std::memset(row + first + 1, 0xFF, last - first - 1);
            row[last] |= tail;
        }
        x += black;
    }
}

struct TiffCloser {
    void operator()(TIFF *tif) const { TIFFClose(tif); }
};
using TiffPtr = std::unique_ptr<TIFF, TiffCloser>;

// Gives null when libtiff rejects the data. The handle keeps a bare pointer to the device, so the
// device must outlive it; callers declare their buffer first, which makes it the last to be
// destroyed.
TiffPtr OpenClient(QIODevice *device, const char *mode)
{
    InstallHandlers();
    return TiffPtr(TIFFClientOpen("picture", mode, device, ReadProc, WriteProc, SeekProc, CloseProc,
        SizeProc, MapProc, UnmapProc));
}

int PelsPerMeter(TIFF *tif, ttag_t tag, uint16_t unit)
{
    float value = 0;
    // Written as !(value > 0) so that NaN is rejected too. The upper bound keeps the result in
    // int: 1e7 per centimetre gives 1e9 per metre. 0 stands for an unknown resolution.
    if (!TIFFGetField(tif, tag, &value) || !(value > 0) || value > 1e7f)
        return 0;
    // Any unit other than centimetres counts as inches: 300 per inch gives 11811.02, rounded to
    // 11811.
    const double perInch = unit == RESUNIT_CENTIMETER ? value * 2.54 : value;
    return int(perInch / MetresPerInch + 0.5);
}

QList<QRgb> GreyTable(int bits, bool minIsWhite)
{
    QList<QRgb> table;
    const int count = 1 << bits;
    for (int i = 0; i < count; ++i) {
        // Spreads the values evenly over 0 to 255: 2 bits give 0, 85, 170 and 255, and the reverse
        // order when the lowest value is white.
        const int level = count == 1 ? 0 : i * 255 / (count - 1);
        const int grey = minIsWhite ? 255 - level : level;
        table.append(qRgb(grey, grey, grey));
    }
    return table;
}

// The colours of a one-sample picture's values: its colour map, or the grey
// ramp of its photometric interpretation.
TiffReadStatus ColorTable(TIFF *tif, uint16_t bits, uint16_t photometric, QList<QRgb> &table)
{
    if (photometric == PHOTOMETRIC_PALETTE) {
        uint16_t *red = nullptr;
        uint16_t *green = nullptr;
        uint16_t *blue = nullptr;
        // The three arrays stay libtiff's property and hold 1 << bits entries each; they must not
        // be freed here.
        if (!TIFFGetField(tif, TIFFTAG_COLORMAP, &red, &green, &blue))
            return TiffReadStatus::Damaged;
        // Old writers store 8-bit values in the 16-bit map.
        const int count = 1 << bits;
        // The map is judged as a whole: a single entry of 256 or more makes it a 16-bit map, whose
        // high bytes are taken, so 0x8000 becomes 128.
        bool eightBit = true;
        for (int i = 0; i < count; ++i)
            eightBit = eightBit && red[i] < 256 && green[i] < 256 && blue[i] < 256;
        const int shift = eightBit ? 0 : 8;
        for (int i = 0; i < count; ++i)
            table.append(qRgb(red[i] >> shift, green[i] >> shift, blue[i] >> shift));
    } else {
        table = GreyTable(bits, photometric == PHOTOMETRIC_MINISWHITE);
    }
    return TiffReadStatus::Ok;
}

// Pictures of one sample of 1, 2, 4 or 8 bits, in strips; false when the
// file has another layout.
TiffReadStatus ReadIndexed(TIFF *tif, uint32_t width, uint32_t height, uint16_t bits,
    uint16_t photometric, QImage &picture)
{
    QList<QRgb> table;
    if (ColorTable(tif, bits, photometric, table) != TiffReadStatus::Ok)
        return TiffReadStatus::Damaged;

    const bool mono = bits == 1;
    picture = QImage(int(width), int(height), mono ? QImage::Format_Mono : QImage::Format_Indexed8);
    if (picture.isNull())
        return TiffReadStatus::OutOfMemory;
    // Pixels keep the file's values; the table alone carries their meaning. A picture whose lowest
    // value is white therefore needs no inversion of its bits.
    picture.setColorTable(table);
    const tmsize_t lineSize = TIFFScanlineSize(tif);
    std::vector<uint8_t> line(size_t(std::max<tmsize_t>(lineSize, 1)));
    // Rounded up to whole bytes: 10 pixels of 4 bits take 5. The check below guarantees that a
    // decoded line holds at least this much, on which the copy and the unpacking rely.
    const size_t rowBytes = (size_t(width) * bits + 7) / 8;
    if (size_t(lineSize) < rowBytes)
        return TiffReadStatus::Damaged;
    for (uint32_t y = 0; y < height; ++y) {
        if (TIFFReadScanline(tif, line.data(), y, 0) < 0)
            return TiffReadStatus::Damaged;
        uchar *dest = picture.scanLine(int(y));
        // These two depths have the same row layout in the file and in QImage. Only rowBytes are
        // copied, as libtiff's line and QImage's padded line may differ in length.
        if (mono || bits == 8) {
            std::memcpy(dest, line.data(), rowBytes);
        } else {
            const int perByte = 8 / bits;
            for (uint32_t x = 0; x < width; ++x) {
                // The leftmost pixel sits in the highest bits. At 2 bits, x 5 lies in byte 1 with
                // a shift of 8 - 2 * 2 = 4.
                const int shift = 8 - bits * int(x % perByte + 1);
                dest[x] = uchar((line[x / perByte] >> shift) & ((1 << bits) - 1));
            }
        }
    }
    return TiffReadStatus::Ok;
}

TiffReadStatus ReadRgbContig(
    TIFF *tif, uint32_t width, uint32_t height, bool alpha, QImage &picture)
{
    // Both formats hold their bytes in the file's order of red, green, blue and alpha, so rows are
    // copied unchanged. Pictures with alpha become ARGB32 once at the end.
    picture
        = QImage(int(width), int(height), alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
    if (picture.isNull())
        return TiffReadStatus::OutOfMemory;
    const size_t rowBytes = size_t(width) * (alpha ? 4 : 3);
    if (size_t(TIFFScanlineSize(tif)) < rowBytes)
        return TiffReadStatus::Damaged;
    std::vector<uint8_t> line(size_t(TIFFScanlineSize(tif)));
    for (uint32_t y = 0; y < height; ++y) {
        if (TIFFReadScanline(tif, line.data(), y, 0) < 0)
            return TiffReadStatus::Damaged;
        std::memcpy(picture.scanLine(int(y)), line.data(), rowBytes);
    }
    if (alpha)
        picture = picture.convertToFormat(QImage::Format_ARGB32);
    return TiffReadStatus::Ok;
}

// Every other layout through libtiff's RGBA interface, rows in file order.
TiffReadStatus ReadGeneric(TIFF *tif, uint32_t width, uint32_t height, QImage &picture)
{
    char message[1024] = {};
    if (!TIFFRGBAImageOK(tif, message)) {
        qCDebug(lcViewers) << "TIFF layout not readable:" << message;
        return TiffReadStatus::Damaged;
    }
    TIFFRGBAImage img;
    // The 0 asks libtiff to go on after a decoding error instead of stopping at the first one.
    // From here on every way out must call TIFFRGBAImageEnd.
    if (!TIFFRGBAImageBegin(&img, tif, 0, message))
        return TiffReadStatus::Damaged;
    // Asking for the orientation the file already has keeps libtiff from flipping the rows.
    img.req_orientation = img.orientation;
    const bool alpha = img.alpha != 0;
    std::vector<uint32_t> raster;
    try {
        // This is the largest allocation, 4 bytes per pixel. A failure is caught so that the image
        // state is released and the caller gets a status, not an exception.
        raster.resize(size_t(width) * height);
    } catch (const std::bad_alloc &) {
        TIFFRGBAImageEnd(&img);
        return TiffReadStatus::OutOfMemory;
    }
    const int ok = TIFFRGBAImageGet(&img, raster.data(), width, height);
    TIFFRGBAImageEnd(&img);
    if (!ok)
        return TiffReadStatus::Damaged;
    // libtiff delivers colours already multiplied by alpha, hence the premultiplied format; the
    // conversion at the end undoes this.
    picture = QImage(int(width), int(height),
        alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB888);
    if (picture.isNull())
        return TiffReadStatus::OutOfMemory;
    for (uint32_t y = 0; y < height; ++y) {
        const uint32_t *src = raster.data() + size_t(y) * width;
        uchar *dest = picture.scanLine(int(y));
        for (uint32_t x = 0; x < width; ++x) {
            // The raster packs red into the lowest byte while QRgb has blue there, so the channels
            // are taken apart and put together again.
            const uint32_t p = src[x];
            if (alpha) {
                reinterpret_cast<QRgb *>(dest)[x]
                    = qRgba(int(TIFFGetR(p)), int(TIFFGetG(p)), int(TIFFGetB(p)), int(TIFFGetA(p)));
            } else {
                dest[3 * x] = uchar(TIFFGetR(p));
                dest[3 * x + 1] = uchar(TIFFGetG(p));
                dest[3 * x + 2] = uchar(TIFFGetB(p));
            }
        }
    }
    if (alpha)
        picture = picture.convertToFormat(QImage::Format_ARGB32);
    return TiffReadStatus::Ok;
}

} // namespace

namespace
{

// What the first image's directory tells.
struct TiffHeader {
    // The initial values matter where a tag is absent and the getter leaves its target alone. The
    // strips flag together with oneSample or rgb decides whether a picture can be read row by row.
    uint32_t width = 0;
    uint32_t height = 0;
    uint16_t bits = 1;
    uint16_t samples = 1;
    uint16_t photometric = PHOTOMETRIC_MINISWHITE;
    int pelsPerMeterX = 0;
    int pelsPerMeterY = 0;
    bool strips = true;
    bool oneSample = false; // one sample of 1, 2, 4 or 8 bits
    bool rgb = false; // 8-bit RGB, with an unassociated alpha when samples is 4
};

// Damaged without a size; OutOfMemory (error telling the size) for a side
// past what any reader accepts.
TiffReadStatus ReadHeader(TIFF *tif, TiffHeader &header, QString *error)
{
    if (!TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &header.width)
        || !TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &header.height) || header.width == 0
        || header.height == 0)
        return TiffReadStatus::Damaged;
    if (header.width > MaxTiffSide || header.height > MaxTiffSide) {
        if (error)
            *error = PictureTooLargeText(header.width, header.height, 1);
        return TiffReadStatus::OutOfMemory;
    }

    uint16_t planar = PLANARCONFIG_CONTIG;
    uint16_t unit = RESUNIT_INCH;
    TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &header.bits);
    TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &header.samples);
    TIFFGetFieldDefaulted(tif, TIFFTAG_PLANARCONFIG, &planar);
    TIFFGetFieldDefaulted(tif, TIFFTAG_RESOLUTIONUNIT, &unit);
    // Without the tag, photometric keeps its initial PHOTOMETRIC_MINISWHITE. A one-sample picture
    // is then still accepted below, while RGB requires the tag.
    const bool hasPhotometric = TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &header.photometric);
    header.pelsPerMeterX = PelsPerMeter(tif, TIFFTAG_XRESOLUTION, unit);
    header.pelsPerMeterY = PelsPerMeter(tif, TIFFTAG_YRESOLUTION, unit);

    uint16_t extraCount = 0;
    uint16_t *extraTypes = nullptr;
    TIFFGetField(tif, TIFFTAG_EXTRASAMPLES, &extraCount, &extraTypes);

    const uint16_t bits = header.bits;
    const uint16_t samples = header.samples;
    const uint16_t photometric = header.photometric;
    uint16_t compression = COMPRESSION_NONE;
    TIFFGetFieldDefaulted(tif, TIFFTAG_COMPRESSION, &compression);
    // The fill routine must be set before the first row is decoded. As it is done here, both the
    // full and the reduced reader use it.
    if (compression == COMPRESSION_CCITTFAX3 || compression == COMPRESSION_CCITTFAX4)
        TIFFSetField(tif, TIFFTAG_FAXFILLFUNC, &FillFaxRow);
    header.strips = !TIFFIsTiled(tif);
    header.oneSample = samples == 1 && (bits == 1 || bits == 2 || bits == 4 || bits == 8)
        && (photometric == PHOTOMETRIC_MINISWHITE || photometric == PHOTOMETRIC_MINISBLACK
            || photometric == PHOTOMETRIC_PALETTE || !hasPhotometric);
    // Separate planes, 16-bit samples and premultiplied alpha fail this test; ReadTiff sends them
    // to ReadGeneric, and ReadTiffReduced answers NotReduced.
    header.rgb = hasPhotometric && photometric == PHOTOMETRIC_RGB && bits == 8
        && planar == PLANARCONFIG_CONTIG
        && (samples == 3
            || (samples == 4 && extraCount == 1 && extraTypes
                && extraTypes[0] == EXTRASAMPLE_UNASSALPHA));
    return TiffReadStatus::Ok;
}

} // namespace

TiffReadStatus ReadTiff(const QByteArray &bytes, QImage &picture, int &pelsPerMeterX,
    int &pelsPerMeterY, QString *error)
{
    // Reset first, so that the picture is null for every status but Ok, whatever the caller passed
    // in.
    picture = QImage();
    pelsPerMeterX = 0;
    pelsPerMeterY = 0;
    QByteArray data = bytes;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    // "m" turns off memory mapping, in line with MapProc.
    const TiffPtr tif = OpenClient(&buffer, "rm");
    if (!tif)
        return TiffReadStatus::Damaged;

    TiffHeader header;
    if (const TiffReadStatus status = ReadHeader(tif.get(), header, error);
        status != TiffReadStatus::Ok)
        return status;
    const uint32_t width = header.width;
    const uint32_t height = header.height;
    pelsPerMeterX = header.pelsPerMeterX;
    pelsPerMeterY = header.pelsPerMeterY;

    // The memory the picture takes (Mono, Indexed8, RGB888 or RGBA8888), and
    // for other layouts libtiff's raster of 32 bits per pixel besides, within
    // the picture-size rule.
    const int pictureBits = header.strips && header.oneSample ? (header.bits == 1 ? 1 : 8)
        : header.strips && header.rgb                         ? header.samples * 8
                                                              : 64;
    if (!PictureFitsLimit(width, height, pictureBits)) {
        if (error)
            *error = PictureTooLargeText(width, height, pictureBits);
        return TiffReadStatus::OutOfMemory;
    }

    TiffReadStatus status = TiffReadStatus::Damaged;
    if (header.strips && header.oneSample)
        status = ReadIndexed(tif.get(), width, height, header.bits, header.photometric, picture);
    else if (header.strips && header.rgb)
        status = ReadRgbContig(tif.get(), width, height, header.samples == 4, picture);
    else
        status = ReadGeneric(tif.get(), width, height, picture);
    // A row that fails midway leaves a partly filled image, which is dropped here.
    if (status != TiffReadStatus::Ok)
        picture = QImage();
    return status;
}

// Decodes an area in one pass down the rows, holding one source row at a time besides the result.
// The result is filled in only at the end, so every status but Ok leaves it at its defaults.
TReducedStatus ReadTiffReduced(const QByteArray &bytes, const QRect &area,
    const TReductionChoice &choose, TReducedPicture &result, QString *error)
{
    result = TReducedPicture();
    QByteArray data = bytes;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    const TiffPtr tif = OpenClient(&buffer, "rm");
    if (!tif)
        return TReducedStatus::Damaged;
    TiffHeader header;
    switch (ReadHeader(tif.get(), header, error)) {
    case TiffReadStatus::Ok:
        break;
    case TiffReadStatus::OutOfMemory:
        return TReducedStatus::OutOfMemory;
    case TiffReadStatus::Damaged:
        return TReducedStatus::Damaged;
    }
    // tiles, planes and the other layouts are read whole
    if (!header.strips || !(header.oneSample || header.rgb))
        return TReducedStatus::NotReduced;
    const QSize size(int(header.width), int(header.height));
    // A missing chooser counts as 1, and answers below 1 are raised to 1 because the reduction is
    // used as a block size.
    const int reduction = std::max(1, choose ? choose(size) : 1);
    const bool bilevel = header.oneSample && header.bits == 1;
    QRect aligned = AlignedArea(area.isEmpty() ? QRect(QPoint(0, 0), size) : area, reduction, size);
    // a bilevel part kept at full size starts on a whole byte
    if (bilevel && reduction == 1 && !aligned.isEmpty())
        aligned.setLeft(aligned.left() / 8 * 8);
    if (aligned.isEmpty() || (reduction == 1 && aligned.size() == size))
        return TReducedStatus::NotReduced;

    if (!ReducedDecodeAllowed(size, error))
        return TReducedStatus::OutOfMemory;
    QList<QRgb> table;
    if (header.oneSample
        && ColorTable(tif.get(), header.bits, header.photometric, table) != TiffReadStatus::Ok)
        return TReducedStatus::Damaged;
    const tmsize_t lineSize = TIFFScanlineSize(tif.get());
    const size_t rowBytes = (size_t(header.width) * header.bits * header.samples + 7) / 8;
    if (lineSize <= 0 || size_t(lineSize) < rowBytes)
        return TReducedStatus::Damaged;
    std::vector<uint8_t> line(static_cast<size_t>(lineSize));

    const bool greyTable = std::all_of(table.begin(), table.end(),
        [](QRgb c) { return qRed(c) == qGreen(c) && qGreen(c) == qBlue(c); });
    // A colour map that holds only greys needs one channel instead of three. Bilevel pictures are
    // reduced in grey even when their two colours are not grey.
    const TRowReducer::Kind kind = header.rgb
        ? (header.samples == 4 ? TRowReducer::Rgba : TRowReducer::Rgb)
        : (bilevel || greyTable ? TRowReducer::Grey : TRowReducer::Rgb);

    // a bilevel part at full size stays bilevel
    QImage mono;
    std::unique_ptr<TRowReducer> reducer;
    if (bilevel && reduction == 1) {
        // This branch allocates its image itself, so it checks the limit itself; in the other
        // branch Allocate does that.
        if (!PictureFitsLimit(aligned.width(), aligned.height(), 1)) {
            if (error)
                *error = PictureTooLargeText(aligned.width(), aligned.height(), 1);
            return TReducedStatus::OutOfMemory;
        }
        mono = QImage(aligned.size(), QImage::Format_Mono);
        if (mono.isNull())
            return TReducedStatus::OutOfMemory;
        mono.setColorTable(table);
    } else {
        reducer = std::make_unique<TRowReducer>(kind, aligned.width(), aligned.height(), reduction);
        if (const TReducedStatus status = reducer->Allocate(error); status != TReducedStatus::Ok)
            return status;
    }

    // The brightness of the two bilevel values, which AddBilevelRow averages. Passing both covers
    // either photometric interpretation without touching the bits.
    const int zeroGrey = table.isEmpty() ? 0 : qGray(table.at(0));
    const int oneGrey = table.size() < 2 ? 255 : qGray(table.at(1));
    const int channels = int(kind);
    std::vector<uint8_t> expanded;
    if (header.oneSample && !bilevel)
        expanded.resize(size_t(aligned.width()) * size_t(channels));
    const int perByte = header.oneSample ? 8 / header.bits : 1;
    const int mask = (1 << header.bits) - 1;
    // Compressed rows are read in order from the start of their strip: the
    // codecs cannot seek inside one.
    uint32_t rowsPerStrip = header.height;
    TIFFGetFieldDefaulted(tif.get(), TIFFTAG_ROWSPERSTRIP, &rowsPerStrip);
    // Without the tag the default is the largest 32-bit value, meaning one strip; clamped to the
    // height it fits the arithmetic below. The lower bound prevents a division by zero.
    rowsPerStrip = std::clamp<uint32_t>(rowsPerStrip, 1, header.height);
    // Rows above the area are decoded and thrown away: with 64 rows per strip and a top of 150,
    // reading starts at row 128 and skips 22 rows. Earlier strips are not decoded.
    for (uint32_t y = uint32_t(aligned.top()) / rowsPerStrip * rowsPerStrip;
         y < uint32_t(aligned.top()); ++y) {
        if (TIFFReadScanline(tif.get(), line.data(), y, 0) < 0)
            return TReducedStatus::Damaged;
    }
    for (int y = aligned.top(); y <= aligned.bottom(); ++y) {
        if (TIFFReadScanline(tif.get(), line.data(), uint32_t(y), 0) < 0)
            return TReducedStatus::Damaged;
        if (!mono.isNull()) {
            // QImage pads its lines to 4 bytes, so its line can be longer than what is left of the
            // source row. For a left of 8 in a row of 3 bytes, 2 are copied although the line has
            // 4.
            std::memcpy(mono.scanLine(y - aligned.top()), line.data() + aligned.left() / 8,
                std::min(size_t(mono.bytesPerLine()), rowBytes - size_t(aligned.left() / 8)));
        } else if (bilevel) {
            // The left edge goes along as a bit position, since a reduced area need not start on a
            // byte.
            reducer->AddBilevelRow(line.data(), aligned.left(), zeroGrey, oneGrey);
        } else if (header.oneSample) {
            for (int i = 0; i < aligned.width(); ++i) {
                const int x = aligned.left() + i;
                // The same unpacking as in ReadIndexed, but x counts from the picture's left edge
                // and the values are replaced by their colours. Averaging the values themselves
                // would mix table positions, not colours.
                const int shift = 8 - header.bits * (x % perByte + 1);
                const int value = (line[size_t(x / perByte)] >> shift) & mask;
                const QRgb color = value < table.size() ? table.at(value) : qRgb(0, 0, 0);
                uint8_t *dest = expanded.data() + size_t(i) * size_t(channels);
                // For the Grey kind this single byte suffices, because red, green and blue are
                // equal in every table entry.
                dest[0] = uint8_t(qRed(color));
                if (channels == 3) {
                    dest[1] = uint8_t(qGreen(color));
                    dest[2] = uint8_t(qBlue(color));
                }
            }
            reducer->AddRow(expanded.data());
        } else {
            reducer->AddRow(line.data() + size_t(aligned.left()) * header.samples);
        }
    }

    result.image = mono.isNull() ? reducer->Take() : mono;
    if (result.image.isNull())
        return TReducedStatus::OutOfMemory;
    result.area = aligned;
    result.reduction = reduction;
    result.pictureSize = size;
    // The depth ReadTiff would give the whole picture, so 2- and 4-bit files count as 8.
    result.bitsPerPixel = header.rgb ? header.samples * 8 : (bilevel ? 1 : 8);
    result.pelsPerMeterX = header.pelsPerMeterX;
    result.pelsPerMeterY = header.pelsPerMeterY;
    return TReducedStatus::Ok;
}

namespace
{

bool IsGreyRamp(const QList<QRgb> &table)
{
    // Shorter or reversed grey tables do not count as a ramp. WriteTiff then stores them as a
    // palette, which keeps their colours exact.
    if (table.size() != 256)
        return false;
    for (int i = 0; i < 256; ++i) {
        if (table.at(i) != qRgb(i, i, i))
            return false;
    }
    return true;
}

bool IsBlackAndWhite(const QList<QRgb> &table)
{
    return table.size() == 2
        && ((table.at(0) == qRgb(0, 0, 0) && table.at(1) == qRgb(255, 255, 255))
            || (table.at(0) == qRgb(255, 255, 255) && table.at(1) == qRgb(0, 0, 0)));
}

// The resolution tag of pels per metre: the whole dpi when it gives the same
// pels back, else the exact fraction.
float DotsPerInch(int pelsPerMeter)
{
    // For 11811 the exact value is 299.9994; 300 dpi leads back to 11811, so 300 is stored. For
    // 11800 it would lead to 11811 instead, so 299.72 is stored.
    const double exact = pelsPerMeter * MetresPerInch;
    const double whole = std::floor(exact + 0.5);
    return int(whole / MetresPerInch + 0.5) == pelsPerMeter ? float(whole) : float(exact);
}

void SetColorMap(TIFF *tif, const QList<QRgb> &table, int bits)
{
    const int count = 1 << bits;
    // libtiff reads 1 << bits entries from each array, going by the BITSPERSAMPLE tag, which must
    // be set before. Entries the table lacks stay black. The arrays are copied, so they may end
    // with this function.
    std::vector<uint16_t> red(static_cast<size_t>(count)), green(red), blue(red);
    for (int i = 0; i < count && i < table.size(); ++i) {
        // The factor spreads 0 to 255 over the full 16 bits: 255 becomes 65535 and 128 becomes
        // 32896, whose high byte is 128 again. Any value but 0 ends above 255, so ColorTable does
        // not take the map for an 8-bit one.
        red[size_t(i)] = uint16_t(qRed(table.at(i)) * 257);
        green[size_t(i)] = uint16_t(qGreen(table.at(i)) * 257);
        blue[size_t(i)] = uint16_t(qBlue(table.at(i)) * 257);
    }
    TIFFSetField(tif, TIFFTAG_COLORMAP, red.data(), green.data(), blue.data());
}

} // namespace

void WriteTiff(
    const QImage &picture, int compression, int pelsPerMeterX, int pelsPerMeterY, QIODevice *device)
{
    // libtiff seeks back to write the directory: collect the file in memory.
    QByteArray data;
    {
        // The inner block ends the TIFF handle first and the buffer next, both before data goes to
        // the device. A failure in here throws before the device has received a single byte.
        QBuffer buffer(&data);
        buffer.open(QIODevice::ReadWrite);
        t_lastTiffError.clear();
        TiffPtr tif = OpenClient(&buffer, "w");
        if (!tif)
            throw QKException(u"TIFF: "_s + t_lastTiffError);

        QImage image = picture;
        uint16_t bits = 8;
        uint16_t samples = 1;
        uint16_t photometric = PHOTOMETRIC_MINISBLACK;
        // Taken before any conversion, as the RGB formats below have no colour table.
        const QList<QRgb> table = image.colorTable();
        switch (image.format()) {
        case QImage::Format_Mono:
            bits = 1;
            if (IsBlackAndWhite(table))
                photometric = table.at(0) == qRgb(0, 0, 0) ? PHOTOMETRIC_MINISBLACK
                                                           : PHOTOMETRIC_MINISWHITE;
            else if (table.size() == 2)
                photometric = PHOTOMETRIC_PALETTE;
            break;
        case QImage::Format_Indexed8:
            photometric = IsGreyRamp(table) ? PHOTOMETRIC_MINISBLACK : PHOTOMETRIC_PALETTE;
            break;
        case QImage::Format_ARGB32:
        case QImage::Format_ARGB32_Premultiplied:
        case QImage::Format_RGBA8888:
            // Besides ordering the bytes for the file, this undoes premultiplied colours, as the
            // unassociated alpha written below requires.
            image = image.convertToFormat(QImage::Format_RGBA8888);
            samples = 4;
            photometric = PHOTOMETRIC_RGB;
            break;
        default:
            image = image.convertToFormat(QImage::Format_RGB888);
            samples = 3;
            photometric = PHOTOMETRIC_RGB;
            break;
        }
        // The fax codecs encode only bilevel rows; deeper pictures switch to LZW.
        if (bits != 1 && (compression == tcCcittG3 || compression == tcCcittG4))
            compression = tcLzw;

        TIFF *t = tif.get();
        TIFFSetField(t, TIFFTAG_IMAGEWIDTH, uint32_t(image.width()));
        TIFFSetField(t, TIFFTAG_IMAGELENGTH, uint32_t(image.height()));
        TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, bits);
        TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, samples);
        TIFFSetField(t, TIFFTAG_PHOTOMETRIC, photometric);
        TIFFSetField(t, TIFFTAG_PLANARCONFIG, uint16_t(PLANARCONFIG_CONTIG));
        TIFFSetField(t, TIFFTAG_COMPRESSION, uint16_t(compression));
        // The default strip size is derived from the length of a row, so width, depth and samples
        // must be set before it.
        TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(t, 0));
        if (samples == 4) {
            // Names the fourth sample as plain alpha. ReadHeader looks for exactly this when it
            // decides whether four samples count as rgb.
            const uint16_t extra[] = { EXTRASAMPLE_UNASSALPHA };
            TIFFSetField(t, TIFFTAG_EXTRASAMPLES, uint16_t(1), extra);
        }
        if (photometric == PHOTOMETRIC_PALETTE)
            SetColorMap(t, table, bits);
        // The resolution is written only when both directions are known; without the tags the
        // readers report 0.
        if (pelsPerMeterX > 0 && pelsPerMeterY > 0) {
            TIFFSetField(t, TIFFTAG_XRESOLUTION, DotsPerInch(pelsPerMeterX));
            TIFFSetField(t, TIFFTAG_YRESOLUTION, DotsPerInch(pelsPerMeterY));
            TIFFSetField(t, TIFFTAG_RESOLUTIONUNIT, uint16_t(RESUNIT_INCH));
        }
        const size_t rowBytes = (size_t(image.width()) * samples * bits + 7) / 8;
        std::vector<uint8_t> line(rowBytes);
        for (int y = 0; y < image.height(); ++y) {
            // Rows pass through a buffer of their own because libtiff takes a writable pointer and
            // may change the bytes while encoding, whereas the image's pixels can be shared with
            // the caller's picture.
            std::memcpy(line.data(), image.constScanLine(y), rowBytes);
            if (TIFFWriteScanline(t, line.data(), uint32_t(y), 0) < 0)
                throw QKException(u"TIFF: "_s + t_lastTiffError);
        }
        // Writes the remaining data and the directory now, while an error can still be thrown;
        // TIFFClose returns nothing.
        if (!TIFFFlush(t))
            throw QKException(u"TIFF: "_s + t_lastTiffError);
    }
    // A short write counts as a failure too.
    if (device->write(data) != data.size())
        throw QKException(u"TIFF: "_s + device->errorString());
}
