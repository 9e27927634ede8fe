/*
 * Encodes and decodes small and large test pictures by calling libtiff, libpng and libjpeg
 * directly, so a test can compare a viewer's result with an independent one. The writers end in a
 * file or a byte array; the readers return a QImage, which is null when the file cannot be opened.
 * LargeDrawing feeds WriteLargeJpeg and WriteLargeTiffG4, and the latter packs bits and hands them
 * to WriteTiff. TiffBuilder avoids libtiff altogether: its Add methods collect entries, and Build
 * lays them out with their offsets.
 */
#include "picture_test_files.h"

#include <QFile>
#include <QPainter>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include <jpeglib.h>
#include <png.h>
#include <tiffio.h>

namespace viewerstest
{

// Throws std::runtime_error when the file cannot be created or a row cannot be written. Given
// pixels must hold height full rows, as their size is not checked.
void WriteTiff(const QString &path, const TiffLayout &layout, const std::vector<uint8_t> &pixels)
{
    // In libtiff's mode string the letter after w sets the byte order: b is big-endian and l
    // little-endian, not binary mode.
    TIFF *tif = TIFFOpen(QFile::encodeName(path).constData(), layout.bigEndian ? "wb" : "wl");
    if (!tif)
        throw std::runtime_error("TIFFOpen failed");
    // TIFFSetField takes variable arguments, so the casts must give each tag the type libtiff
    // reads back. Sample and bit counts go first, because the extra-sample and colour-map tags
    // below are interpreted by them.
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, uint32_t(layout.width));
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, uint32_t(layout.height));
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, uint16_t(layout.bitsPerSample));
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, uint16_t(layout.samplesPerPixel));
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, uint16_t(layout.photometric));
    TIFFSetField(tif, TIFFTAG_COMPRESSION, uint16_t(layout.compression));
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, uint16_t(PLANARCONFIG_CONTIG));
    // The whole picture forms one strip.
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, uint32_t(layout.height));
    // A fourth sample beside RGB needs its meaning declared; here it is alpha that has not been
    // multiplied into the colours.
    if (layout.samplesPerPixel == 4 && layout.photometric == PHOTOMETRIC_RGB) {
        const uint16_t extra[] = { EXTRASAMPLE_UNASSALPHA };
        TIFFSetField(tif, TIFFTAG_EXTRASAMPLES, uint16_t(1), extra);
    }
    if (layout.photometric == PHOTOMETRIC_PALETTE) {
        // libtiff expects 1 << bitsPerSample entries in each table, so 4 bits need 16. Entries
        // beyond the given palette stay 0, which is black, and surplus palette colours are
        // ignored.
        const size_t count = size_t(1) << layout.bitsPerSample;
        std::vector<uint16_t> red(count), green(count), blue(count);
        for (size_t i = 0; i < count && i < layout.palette.size(); ++i) {
            // TIFF colour maps hold 16-bit values. Multiplying by 257 spreads a byte over the full
            // range: 0xFF becomes 65535 and 0x80 becomes 32896.
            red[i] = uint16_t(((layout.palette[i] >> 16) & 0xFF) * 257);
            green[i] = uint16_t(((layout.palette[i] >> 8) & 0xFF) * 257);
            blue[i] = uint16_t((layout.palette[i] & 0xFF) * 257);
        }
        TIFFSetField(tif, TIFFTAG_COLORMAP, red.data(), green.data(), blue.data());
    }
    if (layout.orientation)
        TIFFSetField(tif, TIFFTAG_ORIENTATION, uint16_t(layout.orientation));
    if (layout.xResolution > 0) {
        TIFFSetField(tif, TIFFTAG_XRESOLUTION, float(layout.xResolution));
        TIFFSetField(tif, TIFFTAG_YRESOLUTION, float(layout.yResolution));
        TIFFSetField(tif, TIFFTAG_RESOLUTIONUNIT, uint16_t(RESUNIT_INCH));
    }
    // Rows are padded to whole bytes: 10 pixels of one 1-bit sample take (10 + 7) / 8 = 2 bytes.
    const size_t rowBytes
        = (size_t(layout.width) * layout.samplesPerPixel * layout.bitsPerSample + 7) / 8;
    std::vector<uint8_t> row(rowBytes);
    for (int y = 0; y < layout.height; ++y) {
        if (pixels.empty()) {
            for (size_t i = 0; i < rowBytes; ++i)
                row[i] = PatternByte(y, i);
        } else {
            // The row is copied because TIFFWriteScanline takes a writable buffer and may swap
            // bytes in it, while the caller's pixels are const.
            std::memcpy(row.data(), pixels.data() + y * rowBytes, rowBytes);
        }
        if (TIFFWriteScanline(tif, row.data(), uint32_t(y), 0) < 0) {
            TIFFClose(tif);
            throw std::runtime_error("TIFFWriteScanline failed");
        }
    }
    TIFFClose(tif);
}

QImage ReadTiffWithLibtiff(const QString &path, TiffInfo &info)
{
    // Reset first, so a file that cannot be opened leaves zeros instead of values from an earlier
    // call.
    info = TiffInfo();
    TIFF *tif = TIFFOpen(QFile::encodeName(path).constData(), "r");
    if (!tif)
        return QImage();
    uint32_t width = 0;
    uint32_t height = 0;
    uint16_t value = 0;
    TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &height);
    // The Defaulted getter supplies the TIFF default when a tag is absent, for example 1 bit per
    // sample. Photometric and the resolutions use the plain getter, so they stay 0 without their
    // tags.
    if (TIFFGetFieldDefaulted(tif, TIFFTAG_COMPRESSION, &value))
        info.compression = value;
    if (TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &value))
        info.bitsPerSample = value;
    if (TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &value))
        info.samplesPerPixel = value;
    if (TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &value))
        info.photometric = value;
    if (TIFFGetFieldDefaulted(tif, TIFFTAG_RESOLUTIONUNIT, &value))
        info.resolutionUnit = value;
    TIFFGetField(tif, TIFFTAG_XRESOLUTION, &info.xResolution);
    TIFFGetField(tif, TIFFTAG_YRESOLUTION, &info.yResolution);
    std::vector<uint32_t> raster(size_t(width) * height);
    QImage image;
    // The orientation argument puts raster[0] at the top left; libtiff's plain RGBA call would
    // start at the bottom left.
    if (width && height
        && TIFFReadRGBAImageOriented(tif, width, height, raster.data(), ORIENTATION_TOPLEFT, 0)) {
        // libtiff hands out alpha premultiplied.
        image = QImage(int(width), int(height), QImage::Format_ARGB32_Premultiplied);
        for (uint32_t y = 0; y < height; ++y) {
            for (uint32_t x = 0; x < width; ++x) {
                // libtiff packs red into the lowest byte, unlike QRgb, so the channels are taken
                // out with its macros and repacked.
                const uint32_t p = raster[size_t(y) * width + x];
                image.setPixel(int(x), int(y),
                    qRgba(int(TIFFGetR(p)), int(TIFFGetG(p)), int(TIFFGetB(p)), int(TIFFGetA(p))));
            }
        }
    }
    TIFFClose(tif);
    // Undoes the premultiplication, so red 64 at alpha 128 comes back as about 127. A null image
    // stays null.
    return image.convertToFormat(QImage::Format_ARGB32);
}

namespace
{

// Kept free of C++ objects: libpng leaves through longjmp on errors.
bool ReadPngRows(FILE *file, std::vector<uint8_t> &pixels, uint32_t &width, uint32_t &height,
    uint32_t &pelsX, uint32_t &pelsY)
{
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // Covers both failures, since png_destroy_read_struct accepts a null read structure.
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    // Must be in place before the first reading call: a libpng error in the calls below jumps back
    // here with a nonzero value, and the structures are freed.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_init_io(png, file);
    png_read_info(png, info);
    width = png_get_image_width(png, info);
    height = png_get_image_height(png, info);
    int unit = 0;
    pelsX = 0;
    pelsY = 0;
    // A pHYs chunk with an unknown unit gives only an aspect ratio, so its numbers are dropped as
    // if there were no chunk.
    if (!png_get_pHYs(png, info, &pelsX, &pelsY, &unit) || unit != PNG_RESOLUTION_METER) {
        pelsX = 0;
        pelsY = 0;
    }
    // These transformations bring the colour types to 8-bit RGBA: palettes and low-depth grey are
    // expanded, 16 bits are cut to 8, grey becomes RGB, and opaque alpha is added where none
    // exists. The buffer's four bytes per pixel depend on that.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    // Has to follow the transformations and precede the rows, as it makes them take effect.
    png_read_update_info(png, info);
    pixels.resize(size_t(width) * height * 4);
    for (uint32_t y = 0; y < height; ++y)
        png_read_row(png, pixels.data() + size_t(y) * width * 4, nullptr);
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

} // namespace

QImage ReadPngWithLibpng(const QString &path, int &pelsPerMeterX, int &pelsPerMeterY)
{
    pelsPerMeterX = 0;
    pelsPerMeterY = 0;
    FILE *file = std::fopen(QFile::encodeName(path).constData(), "rb");
    if (!file)
        return QImage();
    std::vector<uint8_t> pixels;
    uint32_t width = 0, height = 0, pelsX = 0, pelsY = 0;
    const bool ok = ReadPngRows(file, pixels, width, height, pelsX, pelsY);
    // Closed before the result is looked at, so both outcomes release the file.
    std::fclose(file);
    if (!ok)
        return QImage();
    pelsPerMeterX = int(pelsX);
    pelsPerMeterY = int(pelsY);
    QImage image(int(width), int(height), QImage::Format_RGBA8888);
    for (uint32_t y = 0; y < height; ++y)
        std::memcpy(image.scanLine(int(y)), pixels.data() + size_t(y) * width * 4, width * 4);
    return image.convertToFormat(QImage::Format_ARGB32);
}

QImage ReadJpegWithLibjpeg(const QString &path)
{
    FILE *file = std::fopen(QFile::encodeName(path).constData(), "rb");
    if (!file)
        return QImage();
    jpeg_decompress_struct cinfo;
    jpeg_error_mgr jerr;
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_decompress(&cinfo);
    jpeg_stdio_src(&cinfo, file);
    jpeg_read_header(&cinfo, TRUE);
    // Takes effect only between reading the header and starting decompression. It makes grey files
    // come out as three bytes per pixel too, matching Format_RGB888.
    cinfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&cinfo);
    QImage image(int(cinfo.output_width), int(cinfo.output_height), QImage::Format_RGB888);
    while (cinfo.output_scanline < cinfo.output_height) {
        // Each row is decoded straight into the image. scanLine accounts for QImage's padding of
        // rows to four bytes, and libjpeg advances output_scanline itself.
        JSAMPROW row = image.scanLine(int(cinfo.output_scanline));
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    std::fclose(file);
    return image;
}

QByteArray MakeJpeg(JpegHeader header)
{
    jpeg_compress_struct cinfo;
    jpeg_error_mgr jerr;
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    unsigned char *buffer = nullptr;
    unsigned long size = 0;
    // libjpeg allocates the buffer; its address and size are final only after
    // jpeg_finish_compress.
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = 8;
    cinfo.image_height = 8;
    cinfo.input_components = 1;
    cinfo.in_color_space = JCS_GRAYSCALE;
    jpeg_set_defaults(&cinfo);
    // Set after jpeg_set_defaults, which would overwrite both flags, and before
    // jpeg_start_compress, which uses them. With both off, the marker written below comes directly
    // after the start-of-image marker.
    cinfo.write_JFIF_header = header == JpegHeader::Jfif ? TRUE : FALSE;
    cinfo.write_Adobe_marker = header == JpegHeader::Adobe ? TRUE : FALSE;
    jpeg_start_compress(&cinfo, TRUE);
    // Extra markers are allowed only between jpeg_start_compress and the first scan line. Lengths
    // are passed explicitly because the data contains zero bytes.
    const auto marker = [&](int code, const char *data, unsigned length) {
        jpeg_write_marker(&cinfo, code, reinterpret_cast<const JOCTET *>(data), length);
    };
    switch (header) {
    case JpegHeader::Exif:
        marker(JPEG_APP0 + 1, "Exif\0\0MM\0\x2A\0\0\0\x08\0\0", 16);
        break;
    case JpegHeader::Photoshop:
        marker(JPEG_APP0 + 13, "Photoshop 3.0\0", 14);
        break;
    case JpegHeader::App2:
        marker(JPEG_APP0 + 2, "ICC_PROFILE\0\x01\x01", 14);
        break;
    default:
        break;
    }
    JSAMPLE row[8];
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x)
            row[x] = JSAMPLE(x * 30 + y);
        JSAMPROW rows[1] = { row };
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    // Deep copy, so libjpeg's malloc'd buffer can be freed here.
    QByteArray result(reinterpret_cast<const char *>(buffer), qsizetype(size));
    std::free(buffer);
    return result;
}

QByteArray TiffBuilder::U16(uint16_t value) const
{
    QByteArray b(2, '\0');
    b[m_bigEndian ? 0 : 1] = char(value >> 8);
    b[m_bigEndian ? 1 : 0] = char(value & 0xFF);
    return b;
}

QByteArray TiffBuilder::U32(uint32_t value) const
{
    QByteArray b(4, '\0');
    for (int i = 0; i < 4; ++i) {
        const char byte = char((value >> (8 * i)) & 0xFF);
        b[m_bigEndian ? 3 - i : i] = byte;
    }
    return b;
}

// The value field is padded with zeros or cut to exactly four bytes, because Build counts 12 bytes
// for each entry.
void TiffBuilder::AddRaw(uint16_t tag, uint16_t type, uint32_t count, const QByteArray &valueField)
{
    m_entries.push_back({ tag, type, count, valueField.leftJustified(4, '\0', true), false });
}

void TiffBuilder::AddValue(uint16_t tag, uint16_t type, uint32_t count, uint32_t value)
{
    AddRaw(tag, type, count, U32(value));
}

// Type 3 is SHORT, which sits in the first two bytes of the field in either byte order. Big-endian
// 5 gives 00 05 00 00; AddValue would give 00 00 00 05, which reads as 0.
void TiffBuilder::AddShort(uint16_t tag, uint16_t value)
{
    AddRaw(tag, 3, 1, U16(value) + QByteArray(2, '\0'));
}

void TiffBuilder::AddData(uint16_t tag, uint16_t type, uint32_t count, const QByteArray &data)
{
    m_entries.push_back({ tag, type, count, data, true });
}

// Entries are written in the order they were added, without sorting by tag.
QByteArray TiffBuilder::Build() const
{
    QByteArray file = m_bigEndian ? QByteArray("MM\0\x2A", 4) : QByteArray("II\x2A\0", 4);
    file += U32(8);
    const int count = m_declaredCount >= 0 ? m_declaredCount : int(m_entries.size());
    file += U16(uint16_t(count));
    // Header 8, count 2, 12 per entry and 4 for the next-directory offset: two entries put the
    // data at 38. The real number of entries counts here, even when the declared count differs.
    uint32_t dataOffset = uint32_t(8 + 2 + 12 * m_entries.size() + 4);
    QByteArray data;
    for (const Entry &e : m_entries) {
        file += U16(e.tag) + U16(e.type) + U32(e.count);
        if (e.inData) {
            // The offset is taken before the value is appended, so it points at this value's first
            // byte.
            file += U32(dataOffset + uint32_t(data.size()));
            data += e.value;
        } else {
            file += e.value;
        }
    }
    file += U32(0); // no next directory
    return file + data;
}

QImage LargeDrawing(const QSize &size)
{
    QImage drawing(size, QImage::Format_Grayscale8);
    drawing.fill(255);
    QPainter painter(&drawing);
    painter.setPen(QPen(Qt::black, 6));
    painter.drawRect(QRect(QPoint(20, 20), size - QSize(40, 40)));
    painter.end();
    for (int y = 0; y < size.height(); ++y) {
        if (size.width() > 1001)
            drawing.scanLine(y)[1001] = 0;
    }
    // The bounds checks let a smaller size simply lose the features it does not reach.
    if (size.height() > 1501)
        std::memset(drawing.scanLine(1501), 0, size_t(size.width()));
    for (int y = 1500; y < std::min(1540, size.height()); ++y) {
        for (int x = 2000; x < std::min(2040, size.width()); ++x)
            drawing.scanLine(y)[x] = 0;
    }
    return drawing;
}

void WriteLargeJpeg(const QString &path, const QImage &drawing, bool colour)
{
    const QImage picture = colour ? drawing.convertToFormat(QImage::Format_RGB888) : drawing;
    if (!picture.save(path, "JPG", 90))
        throw std::runtime_error("JPEG not written");
}

void WriteLargeTiffG4(const QString &path, const QImage &drawing)
{
    TiffLayout layout;
    layout.width = drawing.width();
    layout.height = drawing.height();
    layout.bitsPerSample = 1;
    layout.compression = COMPRESSION_CCITTFAX4;
    layout.photometric = PHOTOMETRIC_MINISWHITE;
    const size_t rowBytes = size_t(drawing.width() + 7) / 8;
    std::vector<uint8_t> pixels(rowBytes * size_t(drawing.height()), 0);
    for (int y = 0; y < drawing.height(); ++y) {
        const uchar *grey = drawing.constScanLine(y);
        for (int x = 0; x < drawing.width(); ++x) {
            // The leftmost pixel is the highest bit: x = 10 sets 0x20 in byte 1. Under MINISWHITE
            // a set bit is black, so grey below 128 becomes 1.
            if (grey[x] < 128)
                pixels[size_t(y) * rowBytes + size_t(x / 8)] |= uint8_t(0x80 >> (x % 8));
        }
    }
    WriteTiff(path, layout, pixels);
}

} // namespace viewerstest
