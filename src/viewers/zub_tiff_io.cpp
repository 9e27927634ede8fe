#include "viewers/zub_tiff_io.h"

#include "viewers/viewers_logging.h"
#include "viewers/zub_picture_limit.h"

#include "foundation/core/zub_exception.h"

#include <QBuffer>
#include <QByteArray>
#include <QIODevice>
#include <QList>

#include <tiffio.h>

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
constexpr uint32_t MaxTiffSide = 200000;

// libtiff's messages go to the debug log, not to stderr. The last error is
// kept for the exception of a failed write.
thread_local QString t_lastTiffError;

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
    qint64 target = qint64(offset);
    if (whence == SEEK_CUR)
        target += device->pos();
    else if (whence == SEEK_END)
        target += device->size();
    if (target < 0)
        return toff_t(-1);
    // A buffer grows when libtiff seeks past its end to write.
    if (target > device->size() && device->isWritable()) {
        const qint64 old = device->pos();
        device->seek(device->size());
        device->write(QByteArray(target - device->size(), '\0'));
        device->seek(old);
    }
    return device->seek(target) ? toff_t(target) : toff_t(-1);
}

int CloseProc(thandle_t)
{
    return 0;
}

toff_t SizeProc(thandle_t h)
{
    return toff_t(Device(h)->size());
}

int MapProc(thandle_t, void **, toff_t *)
{
    return 0;
}

void UnmapProc(thandle_t, void *, toff_t) { }

struct TiffCloser {
    void operator()(TIFF *tif) const { TIFFClose(tif); }
};
using TiffPtr = std::unique_ptr<TIFF, TiffCloser>;

TiffPtr OpenClient(QIODevice *device, const char *mode)
{
    InstallHandlers();
    return TiffPtr(TIFFClientOpen("picture", mode, device, ReadProc, WriteProc, SeekProc, CloseProc,
        SizeProc, MapProc, UnmapProc));
}

int PelsPerMeter(TIFF *tif, ttag_t tag, uint16_t unit)
{
    float value = 0;
    if (!TIFFGetField(tif, tag, &value) || !(value > 0) || value > 1e7f)
        return 0;
    const double perInch = unit == RESUNIT_CENTIMETER ? value * 2.54 : value;
    return int(perInch / MetresPerInch + 0.5);
}

QList<QRgb> GreyTable(int bits, bool minIsWhite)
{
    QList<QRgb> table;
    const int count = 1 << bits;
    for (int i = 0; i < count; ++i) {
        const int level = count == 1 ? 0 : i * 255 / (count - 1);
        const int grey = minIsWhite ? 255 - level : level;
        table.append(qRgb(grey, grey, grey));
    }
    return table;
}

// Pictures of one sample of 1, 2, 4 or 8 bits, in strips; false when the
// file has another layout.
TiffReadStatus ReadIndexed(TIFF *tif, uint32_t width, uint32_t height, uint16_t bits,
    uint16_t photometric, QImage &picture)
{
    QList<QRgb> table;
    if (photometric == PHOTOMETRIC_PALETTE) {
        uint16_t *red = nullptr;
        uint16_t *green = nullptr;
        uint16_t *blue = nullptr;
        if (!TIFFGetField(tif, TIFFTAG_COLORMAP, &red, &green, &blue))
            return TiffReadStatus::Damaged;
        // Old writers store 8-bit values in the 16-bit map.
        const int count = 1 << bits;
        bool eightBit = true;
        for (int i = 0; i < count; ++i)
            eightBit = eightBit && red[i] < 256 && green[i] < 256 && blue[i] < 256;
        const int shift = eightBit ? 0 : 8;
        for (int i = 0; i < count; ++i)
            table.append(qRgb(red[i] >> shift, green[i] >> shift, blue[i] >> shift));
    } else {
        table = GreyTable(bits, photometric == PHOTOMETRIC_MINISWHITE);
    }

    const bool mono = bits == 1;
    picture = QImage(int(width), int(height), mono ? QImage::Format_Mono : QImage::Format_Indexed8);
    if (picture.isNull())
        return TiffReadStatus::OutOfMemory;
    picture.setColorTable(table);
    const tmsize_t lineSize = TIFFScanlineSize(tif);
    std::vector<uint8_t> line(size_t(std::max<tmsize_t>(lineSize, 1)));
    const size_t rowBytes = (size_t(width) * bits + 7) / 8;
    if (size_t(lineSize) < rowBytes)
        return TiffReadStatus::Damaged;
    for (uint32_t y = 0; y < height; ++y) {
        if (TIFFReadScanline(tif, line.data(), y, 0) < 0)
            return TiffReadStatus::Damaged;
        uchar *dest = picture.scanLine(int(y));
        if (mono || bits == 8) {
            std::memcpy(dest, line.data(), rowBytes);
        } else {
            const int perByte = 8 / bits;
            for (uint32_t x = 0; x < width; ++x) {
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
    if (!TIFFRGBAImageBegin(&img, tif, 0, message))
        return TiffReadStatus::Damaged;
    img.req_orientation = img.orientation;
    const bool alpha = img.alpha != 0;
    std::vector<uint32_t> raster;
    try {
        raster.resize(size_t(width) * height);
    } catch (const std::bad_alloc &) {
        TIFFRGBAImageEnd(&img);
        return TiffReadStatus::OutOfMemory;
    }
    const int ok = TIFFRGBAImageGet(&img, raster.data(), width, height);
    TIFFRGBAImageEnd(&img);
    if (!ok)
        return TiffReadStatus::Damaged;
    picture = QImage(int(width), int(height),
        alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB888);
    if (picture.isNull())
        return TiffReadStatus::OutOfMemory;
    for (uint32_t y = 0; y < height; ++y) {
        const uint32_t *src = raster.data() + size_t(y) * width;
        uchar *dest = picture.scanLine(int(y));
        for (uint32_t x = 0; x < width; ++x) {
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

TiffReadStatus ReadTiff(const QByteArray &bytes, QImage &picture, int &pelsPerMeterX,
    int &pelsPerMeterY, QString *error)
{
    picture = QImage();
    pelsPerMeterX = 0;
    pelsPerMeterY = 0;
    QByteArray data = bytes;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    const TiffPtr tif = OpenClient(&buffer, "rm");
    if (!tif)
        return TiffReadStatus::Damaged;

    uint32_t width = 0;
    uint32_t height = 0;
    if (!TIFFGetField(tif.get(), TIFFTAG_IMAGEWIDTH, &width)
        || !TIFFGetField(tif.get(), TIFFTAG_IMAGELENGTH, &height) || width == 0 || height == 0)
        return TiffReadStatus::Damaged;
    if (width > MaxTiffSide || height > MaxTiffSide) {
        if (error)
            *error = PictureTooLargeText(width, height, 1);
        return TiffReadStatus::OutOfMemory;
    }

    uint16_t bits = 1;
    uint16_t samples = 1;
    uint16_t planar = PLANARCONFIG_CONTIG;
    uint16_t photometric = PHOTOMETRIC_MINISWHITE;
    uint16_t unit = RESUNIT_INCH;
    TIFFGetFieldDefaulted(tif.get(), TIFFTAG_BITSPERSAMPLE, &bits);
    TIFFGetFieldDefaulted(tif.get(), TIFFTAG_SAMPLESPERPIXEL, &samples);
    TIFFGetFieldDefaulted(tif.get(), TIFFTAG_PLANARCONFIG, &planar);
    TIFFGetFieldDefaulted(tif.get(), TIFFTAG_RESOLUTIONUNIT, &unit);
    const bool hasPhotometric = TIFFGetField(tif.get(), TIFFTAG_PHOTOMETRIC, &photometric);
    pelsPerMeterX = PelsPerMeter(tif.get(), TIFFTAG_XRESOLUTION, unit);
    pelsPerMeterY = PelsPerMeter(tif.get(), TIFFTAG_YRESOLUTION, unit);

    uint16_t extraCount = 0;
    uint16_t *extraTypes = nullptr;
    TIFFGetField(tif.get(), TIFFTAG_EXTRASAMPLES, &extraCount, &extraTypes);

    const bool strips = !TIFFIsTiled(tif.get());
    const bool oneSample = samples == 1 && (bits == 1 || bits == 2 || bits == 4 || bits == 8)
        && (photometric == PHOTOMETRIC_MINISWHITE || photometric == PHOTOMETRIC_MINISBLACK
            || photometric == PHOTOMETRIC_PALETTE || !hasPhotometric);
    const bool rgb = hasPhotometric && photometric == PHOTOMETRIC_RGB && bits == 8
        && planar == PLANARCONFIG_CONTIG
        && (samples == 3
            || (samples == 4 && extraCount == 1 && extraTypes
                && extraTypes[0] == EXTRASAMPLE_UNASSALPHA));

    // The memory the picture takes (Mono, Indexed8, RGB888 or RGBA8888), and
    // for other layouts libtiff's raster of 32 bits per pixel besides, within
    // the picture-size rule.
    const int pictureBits = strips && oneSample ? (bits == 1 ? 1 : 8)
        : strips && rgb                         ? samples * 8
                                                : 64;
    if (!PictureFitsLimit(width, height, pictureBits)) {
        if (error)
            *error = PictureTooLargeText(width, height, pictureBits);
        return TiffReadStatus::OutOfMemory;
    }

    TiffReadStatus status = TiffReadStatus::Damaged;
    if (strips && oneSample)
        status = ReadIndexed(tif.get(), width, height, bits, photometric, picture);
    else if (strips && rgb)
        status = ReadRgbContig(tif.get(), width, height, samples == 4, picture);
    else
        status = ReadGeneric(tif.get(), width, height, picture);
    if (status != TiffReadStatus::Ok)
        picture = QImage();
    return status;
}

namespace
{

bool IsGreyRamp(const QList<QRgb> &table)
{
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
    const double exact = pelsPerMeter * MetresPerInch;
    const double whole = std::floor(exact + 0.5);
    return int(whole / MetresPerInch + 0.5) == pelsPerMeter ? float(whole) : float(exact);
}

void SetColorMap(TIFF *tif, const QList<QRgb> &table, int bits)
{
    const int count = 1 << bits;
    std::vector<uint16_t> red(static_cast<size_t>(count)), green(red), blue(red);
    for (int i = 0; i < count && i < table.size(); ++i) {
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
        TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(t, 0));
        if (samples == 4) {
            const uint16_t extra[] = { EXTRASAMPLE_UNASSALPHA };
            TIFFSetField(t, TIFFTAG_EXTRASAMPLES, uint16_t(1), extra);
        }
        if (photometric == PHOTOMETRIC_PALETTE)
            SetColorMap(t, table, bits);
        if (pelsPerMeterX > 0 && pelsPerMeterY > 0) {
            TIFFSetField(t, TIFFTAG_XRESOLUTION, DotsPerInch(pelsPerMeterX));
            TIFFSetField(t, TIFFTAG_YRESOLUTION, DotsPerInch(pelsPerMeterY));
            TIFFSetField(t, TIFFTAG_RESOLUTIONUNIT, uint16_t(RESUNIT_INCH));
        }
        const size_t rowBytes = (size_t(image.width()) * samples * bits + 7) / 8;
        std::vector<uint8_t> line(rowBytes);
        for (int y = 0; y < image.height(); ++y) {
            std::memcpy(line.data(), image.constScanLine(y), rowBytes);
            if (TIFFWriteScanline(t, line.data(), uint32_t(y), 0) < 0)
                throw QKException(u"TIFF: "_s + t_lastTiffError);
        }
        if (!TIFFFlush(t))
            throw QKException(u"TIFF: "_s + t_lastTiffError);
    }
    if (device->write(data) != data.size())
        throw QKException(u"TIFF: "_s + device->errorString());
}
