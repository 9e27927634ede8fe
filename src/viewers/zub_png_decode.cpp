#include "viewers/zub_png_decode.h"

#include "viewers/zub_picture_limit.h"

#include <QImageReader>
#include <QtEndian>

#include <libdeflate.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

namespace
{

constexpr uchar Signature[8] = { 137, 80, 78, 71, 13, 10, 26, 10 };
// libpng's own limit on either side of a picture it reads
constexpr quint32 MaxSide = 1000000;
// the largest four-byte number a PNG file may give (a chunk's length, a
// resolution)
constexpr quint32 MaxPngNumber = 0x7FFFFFFF;
// pHYs: pixels per metre
constexpr uchar UnitMetre = 1;

quint32 Read32(const uchar *p)
{
    return qFromBigEndian<quint32>(p);
}

bool IsChunk(const uchar *type, const char (&name)[5])
{
    return std::memcmp(type, name, 4) == 0;
}

struct DecompressorFree {
    void operator()(libdeflate_decompressor *decompressor) const
    {
        libdeflate_free_decompressor(decompressor);
    }
};

libdeflate_decompressor *Decompressor()
{
    thread_local std::unique_ptr<libdeflate_decompressor, DecompressorFree> decompressor(
        libdeflate_alloc_decompressor());
    return decompressor.get();
}

// What the chunks up to the end say.
struct GreyPngLayout {
    quint32 width = 0;
    quint32 height = 0;
    bool hasResolution = false;
    quint32 pelsX = 0;
    quint32 pelsY = 0;
    uchar unit = 0;
    // the picture data: one piece a data chunk
    std::vector<std::pair<const uchar *, quint32>> data;
};

// The chunks of a file this reader takes, each CRC checked; false for every
// other file.
bool ReadLayout(const QByteArray &bytes, GreyPngLayout &layout)
{
    const auto *begin = reinterpret_cast<const uchar *>(bytes.constData());
    const size_t size = size_t(bytes.size());
    if (size < sizeof Signature || std::memcmp(begin, Signature, sizeof Signature) != 0)
        return false;
    size_t at = sizeof Signature;
    bool header = false;
    while (size - at >= 12) {
        const quint32 length = Read32(begin + at);
        if (length > MaxPngNumber || size - at - 12 < length)
            return false;
        const uchar *type = begin + at + 4;
        const uchar *data = type + 4;
        if (libdeflate_crc32(0, type, size_t(length) + 4) != Read32(data + length))
            return false;
        at += size_t(length) + 12;
        if (!header) {
            // the header first: 8-bit grey, deflate, the adaptive filters,
            // not interlaced
            if (!IsChunk(type, "IHDR") || length != 13)
                return false;
            layout.width = Read32(data);
            layout.height = Read32(data + 4);
            if (layout.width == 0 || layout.height == 0 || layout.width > MaxSide
                || layout.height > MaxSide || data[8] != 8 || data[9] != 0 || data[10] != 0
                || data[11] != 0 || data[12] != 0)
                return false;
            header = true;
        } else if (IsChunk(type, "IDAT")) {
            // (only more data chunks or the end may follow one)
            layout.data.emplace_back(data, length);
        } else if (IsChunk(type, "pHYs")) {
            if (layout.hasResolution || !layout.data.empty() || length != 9)
                return false;
            layout.hasResolution = true;
            layout.pelsX = Read32(data);
            layout.pelsY = Read32(data + 4);
            layout.unit = data[8];
        } else if (IsChunk(type, "IEND")) {
            return length == 0 && !layout.data.empty();
        } else {
            return false;
        }
    }
    return false;
}

uchar PaethOf(int a, int b, int c)
{
    const int p = b - c;
    const int q = a - c;
    int pa = std::abs(p);
    const int pb = std::abs(q);
    const int pc = std::abs(p + q);
    int prediction = a;
    if (pb < pa) {
        pa = pb;
        prediction = b;
    }
    if (pc < pa)
        prediction = c;
    return uchar(prediction);
}

quint64 Load64(const uchar *p)
{
    quint64 word;
    std::memcpy(&word, p, sizeof word);
    return word;
}

// One row's filter undone; up is the row above (zeros above the first).
bool Unfilter(int filter, const uchar *__restrict in, const uchar *__restrict up,
    uchar *__restrict out, int width)
{
    switch (filter) {
    case 0:
        std::memcpy(out, in, size_t(width));
        return true;
    case 1: {
        uchar a = 0;
        int x = 0;
#if defined(__GNUC__)
        // sixteen pixels at a time: the running sum within the sixteen by
        // shifted adds, plus the pixel left of them
        using TBytes = uchar __attribute__((vector_size(16)));
        const TBytes none = {};
        for (; x + 16 <= width; x += 16) {
            TBytes sum;
            std::memcpy(&sum, in + x, sizeof sum);
            sum += __builtin_shuffle(none, sum,
                TBytes { 0, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30 });
            sum += __builtin_shuffle(none, sum,
                TBytes { 0, 1, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29 });
            sum += __builtin_shuffle(none, sum,
                TBytes { 0, 1, 2, 3, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27 });
            sum += __builtin_shuffle(none, sum,
                TBytes { 0, 1, 2, 3, 4, 5, 6, 7, 16, 17, 18, 19, 20, 21, 22, 23 });
            sum += a;
            std::memcpy(out + x, &sum, sizeof sum);
            a = sum[15];
        }
#endif
        for (; x < width; ++x)
            out[x] = a = uchar(in[x] + a);
        return true;
    }
    case 2: {
        int x = 0;
#if defined(__GNUC__)
        // sixteen pixels at a time in vector registers, then the rest
        using TBytes = uchar __attribute__((vector_size(16)));
        for (; x + 16 <= width; x += 16) {
            TBytes difference;
            TBytes above;
            std::memcpy(&difference, in + x, sizeof difference);
            std::memcpy(&above, up + x, sizeof above);
            difference += above;
            std::memcpy(out + x, &difference, sizeof difference);
        }
#endif
        for (; x < width; ++x)
            out[x] = uchar(in[x] + up[x]);
        return true;
    }
    case 3: {
        uchar a = 0;
        for (int x = 0; x < width; ++x)
            out[x] = a = uchar(in[x] + ((a + up[x]) >> 1));
        return true;
    }
    case 4: {
        int a = 0;
        int c = 0;
        int x = 0;
        while (x < width) {
            // a plain stretch: no difference, and the left, upper and
            // upper-left pixels alike, so each pixel repeats the left one
            if (width - x >= 16 && c == a) {
                const quint64 same = quint64(a) * 0x0101010101010101ULL;
                if ((Load64(in + x) | Load64(in + x + 8)) == 0 && Load64(up + x) == same
                    && Load64(up + x + 8) == same) {
                    std::memset(out + x, a, 16);
                    x += 16;
                    continue;
                }
            }
            const int end = std::min(width, x + 16);
            for (; x < end; ++x) {
                const int b = up[x];
                a = uchar(in[x] + PaethOf(a, b, c));
                c = b;
                out[x] = uchar(a);
            }
        }
        return true;
    }
    default:
        return false;
    }
}

} // namespace

QImage DecodeGreyPng(const QByteArray &bytes)
{
    GreyPngLayout layout;
    if (!ReadLayout(bytes, layout) || !PictureFitsLimit(layout.width, layout.height, 8))
        return QImage();
    // Qt's reader refuses a PNG picture past its allocation limit counted at
    // four bytes a pixel, whatever the file's depth: such a file is left to it
    const qint64 qtLimit = qint64(QImageReader::allocationLimit()) * 1024 * 1024;
    if (qtLimit > 0 && qint64(layout.width) * 4 * qint64(layout.height) > qtLimit)
        return QImage();
    const int width = int(layout.width);
    const int height = int(layout.height);

    // the data chunks' bytes as one stream
    std::vector<uchar> joined;
    const uchar *stream = layout.data.front().first;
    size_t streamSize = layout.data.front().second;
    if (layout.data.size() > 1) {
        for (const auto &[piece, length] : layout.data)
            joined.insert(joined.end(), piece, piece + length);
        stream = joined.data();
        streamSize = joined.size();
    }
    // a zlib stream of a 32K window (a smaller window has libpng check its
    // distances)
    if (streamSize < 2 || stream[0] != 0x78)
        return QImage();
    libdeflate_decompressor *decompressor = Decompressor();
    if (!decompressor)
        return QImage();
    const size_t rowBytes = size_t(width) + 1;
    const size_t rawSize = rowBytes * size_t(height);
    const std::unique_ptr<uchar[]> raw(new (std::nothrow) uchar[rawSize]);
    if (!raw)
        return QImage();
    size_t used = 0;
    // exactly the rows' bytes, the stream's check sum right, nothing after it
    if (libdeflate_zlib_decompress_ex(
            decompressor, stream, streamSize, raw.get(), rawSize, &used, nullptr)
            != LIBDEFLATE_SUCCESS
        || used != streamSize)
        return QImage();

    QImage image(width, height, QImage::Format_Grayscale8);
    if (image.isNull())
        return QImage();
    const std::vector<uchar> zeros(size_t(width), 0);
    const uchar *up = zeros.data();
    uchar *const pixels = image.bits();
    const size_t stride = size_t(image.bytesPerLine());
    for (int y = 0; y < height; ++y) {
        const uchar *row = raw.get() + size_t(y) * rowBytes;
        uchar *out = pixels + size_t(y) * stride;
        if (!Unfilter(row[0], row + 1, up, out, width))
            return QImage();
        up = out;
    }
    if (layout.hasResolution && layout.unit == UnitMetre) {
        if (layout.pelsX > MaxPngNumber || layout.pelsY > MaxPngNumber)
            return QImage();
        image.setDotsPerMeterX(int(layout.pelsX));
        image.setDotsPerMeterY(int(layout.pelsY));
    }
    return image;
}
