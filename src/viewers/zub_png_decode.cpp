#include "viewers/zub_png_decode.h"

#include "viewers/zub_picture_limit.h"

#include <QImageReader>
#include <QtEndian>

#include <libdeflate.h>

#include <algorithm>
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

// --- what zlib refuses of a deflate stream --------------------------------------
//
// libdeflate takes some streams that zlib, and with it Qt's reader, refuses: the
// reserved length symbols 286 and 287 and distance symbols 30 and 31 of the
// fixed codes, and dynamic blocks declaring more than 286 length or 30
// distance symbols. A walk over the stream's symbols (no output: a drawing's
// stream is a small part of its picture) finds them.

// The stream's bits, lowest first.
class TDeflateBits
{
public:
    TDeflateBits(const uchar *data, size_t size)
        : m_next(data)
        , m_end(data + size)
    {
    }

    // at least bits bits in the buffer, or false at the end of the stream
    bool Need(int bits)
    {
        Fill();
        return m_count >= bits;
    }
    bool Read(int bits, quint32 &value)
    {
        if (!Need(bits))
            return false;
        value = Peek(bits);
        Drop(bits);
        return true;
    }
    quint32 Peek(int bits) const { return quint32(m_buffer & ((quint64(1) << bits) - 1)); }
    int Count() const { return m_count; }
    void Drop(int bits)
    {
        m_buffer >>= bits;
        m_count -= bits;
    }
    // a stored block's bytes: from the next whole byte on
    bool Skip(quint32 bytes)
    {
        Drop(m_count % 8);
        for (; bytes > 0 && m_count > 0; --bytes)
            Drop(8);
        if (size_t(m_end - m_next) < bytes)
            return false;
        m_next += bytes;
        return true;
    }
    void Fill()
    {
        while (m_count <= 56 && m_next != m_end) {
            m_buffer |= quint64(*m_next++) << m_count;
            m_count += 8;
        }
    }

private:
    const uchar *m_next;
    const uchar *m_end;
    quint64 m_buffer = 0;
    int m_count = 0;
};

// A canonical Huffman code as a table of its longest codes' bits.
class THuffmanCode
{
public:
    // false for a code zlib refuses: over-subscribed, or incomplete unless it
    // is one code of one bit (or no code at all) where a single code may be
    bool Build(const uchar *lengths, int count, bool singleAllowed)
    {
        int perLength[16] = {};
        for (int i = 0; i < count; ++i)
            ++perLength[lengths[i]];
        perLength[0] = 0;
        m_longest = 0;
        for (int length = 15; length > 0 && m_longest == 0; --length)
            if (perLength[length] > 0)
                m_longest = length;
        m_entries.assign(size_t(1) << std::max(m_longest, 1), 0);
        if (m_longest == 0)
            return singleAllowed;
        int left = 1;
        int next[16] = {};
        for (int length = 1; length <= 15; ++length) {
            left = (left << 1) - perLength[length];
            if (left < 0)
                return false;
            next[length] = (next[length - 1] + perLength[length - 1]) << 1;
        }
        if (left > 0 && (!singleAllowed || m_longest != 1))
            return false;
        for (int symbol = 0; symbol < count; ++symbol) {
            const int length = lengths[symbol];
            if (length == 0)
                continue;
            const quint32 code = quint32(next[length]++);
            quint32 reversed = 0;
            for (int bit = 0; bit < length; ++bit)
                reversed |= ((code >> bit) & 1) << (length - 1 - bit);
            for (size_t at = reversed; at < m_entries.size(); at += size_t(1) << length)
                m_entries[at] = quint16(symbol << 4 | length);
        }
        return true;
    }
    // false at a missing code or the stream's end
    bool Decode(TDeflateBits &bits, int &symbol) const
    {
        bits.Fill();
        const quint16 entry = m_entries[bits.Peek(m_longest)];
        const int length = entry & 15;
        if (length == 0 || length > bits.Count())
            return false;
        bits.Drop(length);
        symbol = entry >> 4;
        return true;
    }

private:
    std::vector<quint16> m_entries;
    int m_longest = 0;
};

constexpr uchar LengthExtra[29] = { 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4,
    4, 4, 4, 5, 5, 5, 5, 0 };
constexpr uchar DistanceExtra[30] = { 0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 9,
    9, 10, 10, 11, 11, 12, 12, 13, 13 };

// One block's symbols up to its end, each one zlib decodes.
bool WalkBlock(TDeflateBits &bits, const THuffmanCode &lengths, const THuffmanCode &distances)
{
    for (;;) {
        int symbol = 0;
        if (!lengths.Decode(bits, symbol))
            return false;
        if (symbol < 256)
            continue;
        if (symbol == 256)
            return true;
        if (symbol > 285)
            return false;
        quint32 extra = 0;
        int distance = 0;
        if (!bits.Read(LengthExtra[symbol - 257], extra) || !distances.Decode(bits, distance)
            || distance > 29 || !bits.Read(DistanceExtra[distance], extra))
            return false;
    }
}

// A dynamic block's codes, as zlib reads them.
bool ReadDynamicCodes(TDeflateBits &bits, THuffmanCode &lengths, THuffmanCode &distances)
{
    static constexpr uchar Order[19] = { 16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2,
        14, 1, 15 };
    quint32 lengthCount = 0;
    quint32 distanceCount = 0;
    quint32 codeCount = 0;
    if (!bits.Read(5, lengthCount) || !bits.Read(5, distanceCount) || !bits.Read(4, codeCount))
        return false;
    lengthCount += 257;
    distanceCount += 1;
    codeCount += 4;
    if (lengthCount > 286 || distanceCount > 30)
        return false;
    uchar codeLengths[19] = {};
    for (quint32 i = 0; i < codeCount; ++i) {
        quint32 length = 0;
        if (!bits.Read(3, length))
            return false;
        codeLengths[Order[i]] = uchar(length);
    }
    THuffmanCode code;
    if (!code.Build(codeLengths, 19, false))
        return false;
    uchar all[286 + 30] = {};
    const quint32 total = lengthCount + distanceCount;
    for (quint32 i = 0; i < total;) {
        int symbol = 0;
        if (!code.Decode(bits, symbol))
            return false;
        if (symbol < 16) {
            all[i++] = uchar(symbol);
            continue;
        }
        quint32 repeat = 0;
        uchar value = 0;
        if (symbol == 16) {
            if (i == 0 || !bits.Read(2, repeat))
                return false;
            value = all[i - 1];
            repeat += 3;
        } else if (symbol == 17) {
            if (!bits.Read(3, repeat))
                return false;
            repeat += 3;
        } else {
            if (!bits.Read(7, repeat))
                return false;
            repeat += 11;
        }
        if (i + repeat > total)
            return false;
        for (; repeat > 0; --repeat)
            all[i++] = value;
    }
    // a block needs its end
    if (all[256] == 0)
        return false;
    return lengths.Build(all, int(lengthCount), true)
        && distances.Build(all + lengthCount, int(distanceCount), true);
}

// True when zlib decodes the deflate data (after the zlib header) as far as
// its symbols go; what both refuse (distances too far, a wrong check sum)
// libdeflate finds.
bool ZlibTakesDeflate(const uchar *data, size_t size)
{
    static const auto fixed = [] {
        std::pair<THuffmanCode, THuffmanCode> codes;
        uchar lengths[288];
        std::fill(lengths, lengths + 144, uchar(8));
        std::fill(lengths + 144, lengths + 256, uchar(9));
        std::fill(lengths + 256, lengths + 280, uchar(7));
        std::fill(lengths + 280, lengths + 288, uchar(8));
        codes.first.Build(lengths, 288, false);
        std::fill(lengths, lengths + 32, uchar(5));
        codes.second.Build(lengths, 32, false);
        return codes;
    }();
    TDeflateBits bits(data, size);
    THuffmanCode lengths;
    THuffmanCode distances;
    for (;;) {
        quint32 last = 0;
        quint32 kind = 0;
        if (!bits.Read(1, last) || !bits.Read(2, kind))
            return false;
        if (kind == 0) {
            quint32 length = 0;
            quint32 complement = 0;
            bits.Drop(bits.Count() % 8);
            if (!bits.Read(16, length) || !bits.Read(16, complement)
                || (length ^ 0xFFFF) != complement || !bits.Skip(length))
                return false;
        } else if (kind == 1) {
            if (!WalkBlock(bits, fixed.first, fixed.second))
                return false;
        } else if (kind == 2) {
            if (!ReadDynamicCodes(bits, lengths, distances) || !WalkBlock(bits, lengths, distances))
                return false;
        } else {
            return false;
        }
        if (last)
            return true;
    }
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

// Sixteen bytes picked from two vectors of sixteen (0-15 the first, 16-31 the
// second), in GCC's and clang's spelling.
#if defined(__clang__)
#define ZUB_SHIFT_IN(a, b, ...) __builtin_shufflevector(a, b, __VA_ARGS__)
#elif defined(__GNUC__)
#define ZUB_SHIFT_IN(a, b, ...) __builtin_shuffle(a, b, TBytes { __VA_ARGS__ })
#endif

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
            sum += ZUB_SHIFT_IN(none, sum, 0, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28,
                29, 30);
            sum += ZUB_SHIFT_IN(none, sum, 0, 1, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27,
                28, 29);
            sum += ZUB_SHIFT_IN(none, sum, 0, 1, 2, 3, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25,
                26, 27);
            sum += ZUB_SHIFT_IN(none, sum, 0, 1, 2, 3, 4, 5, 6, 7, 16, 17, 18, 19, 20, 21, 22,
                23);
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
        || used != streamSize || !ZlibTakesDeflate(stream + 2, streamSize - 2))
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
