/*
 * Shrinks pictures while their rows arrive, so that just one band of sums and the small result are
 * held instead of the full picture. A scale or box is turned into a power-of-two reduction, and
 * the wanted area is widened to whole blocks of it. TRowReducer then averages each block into one
 * pixel: Allocate first, one call a source row, Take last. The JPEG decode has libjpeg do up to 8
 * of the reduction and leaves the rest to the reducer.
 */
#include "viewers/zub_reduced_picture.h"

#include "viewers/viewers_logging.h"
#include "viewers/zub_picture_limit.h"
#include "viewers/zub_picture_ops.h"

#include <QByteArray>
#include <QSysInfo>
#include <QtEndian>

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>

#include <jpeglib.h>

using namespace Qt::StringLiterals;

namespace
{

int CeilDiv(qint64 value, qint64 divisor)
{
    // Adding divisor - 1 before the division rounds a partial block up: 17 pixels in blocks of 8
    // give 24 / 8 = 3.
    return int((value + divisor - 1) / divisor);
}

} // namespace

int ReductionForScale(double scale)
{
    // Written as a negation so that a NaN scale also gives 1.
    if (!(scale > 0) || scale >= 0.5)
        return 1;
    // Doubles while the reduced picture is still at least as large as the scale asks. For 0.3 it
    // stops at 2, since 4 * 0.3 is above 1; for 0.25 it reaches 4.
    int reduction = 1;
    // 2^20 is far past any picture the readers accept
    while (reduction < (1 << 20) && double(reduction) * 2 * scale <= 1.0)
        reduction *= 2;
    return reduction;
}

int ReductionToFit(const QSize &pictureSize, const QSize &box)
{
    if (pictureSize.isEmpty() || box.isEmpty())
        return 1;
    // The tighter side decides: 4000 x 1000 into 1000 x 500 gives 0.25 and 0.5, so 0.25 and a
    // reduction of 4.
    const double scale = std::min(
        double(box.width()) / pictureSize.width(), double(box.height()) / pictureSize.height());
    return ReductionForScale(scale);
}

QRect AlignedArea(const QRect &area, int reduction, const QSize &pictureSize)
{
    const QRect inside = area.intersected(QRect(QPoint(0, 0), pictureSize));
    if (inside.isEmpty() || reduction < 1)
        return QRect();
    // The edges move outward to multiples of the reduction, so output pixels cover the same blocks
    // as in a reduction of the whole picture. With 8, columns 10 to 20 become 8 up to 24.
    const qint64 r = reduction;
    const qint64 left = inside.left() / r * r;
    const qint64 top = inside.top() / r * r;
    // QRect's right and bottom are the last pixels inside, hence the + 1. The cap at the picture's
    // size can leave a partial block at the end.
    const qint64 right
        = std::min<qint64>(pictureSize.width(), CeilDiv(qint64(inside.right()) + 1, r) * r);
    const qint64 bottom
        = std::min<qint64>(pictureSize.height(), CeilDiv(qint64(inside.bottom()) + 1, r) * r);
    return QRect(int(left), int(top), int(right - left), int(bottom - top));
}

bool ReducedDecodeAllowed(const QSize &pictureSize, QString *error)
{
    // The source is measured at two bits a pixel whatever its depth; the reduced picture is
    // checked at its real depth in Allocate.
    constexpr int RuleBits = 2;
    if (PictureFitsLimit(pictureSize.width(), pictureSize.height(), RuleBits))
        return true;
    if (error)
        *error = PictureTooLargeText(pictureSize.width(), pictureSize.height(), RuleBits);
    return false;
}

// --- the row reducer -------------------------------------------------------------

TRowReducer::TRowReducer(Kind kind, int width, int rows, int factor)
    : m_kind(kind)
    , m_width(std::max(1, width))
    , m_rows(std::max(1, rows))
    , m_factor(std::max(1, factor))
    , m_outSize(CeilDiv(m_width, m_factor), CeilDiv(m_rows, m_factor))
{
}

TReducedStatus TRowReducer::Allocate(QString *error)
{
    // The number of a Kind is its count of channels, used here for the depth and elsewhere as the
    // step between pixels and between sums.
    const int bits = 8 * int(m_kind);
    if (!PictureFitsLimit(m_outSize.width(), m_outSize.height(), bits)) {
        if (error)
            *error = PictureTooLargeText(m_outSize.width(), m_outSize.height(), bits);
        return TReducedStatus::OutOfMemory;
    }
    const QImage::Format format = m_kind == Grey ? QImage::Format_Indexed8
        : m_kind == Rgb                          ? QImage::Format_RGB888
                                                 : QImage::Format_ARGB32;
    m_image = QImage(m_outSize, format);
    if (m_image.isNull())
        return TReducedStatus::OutOfMemory;
    if (m_kind == Grey)
        m_image.setColorTable(GreyColorTable());
    // One sum for each channel of each output column: a single band is gathered at a time, and
    // Flush empties it for the next.
    m_sums.assign(size_t(m_outSize.width()) * size_t(m_kind), 0);
    return TReducedStatus::Ok;
}

void TRowReducer::AddRow(const uchar *pixels)
{
    // Without a picture from Allocate, or once the output is full, further rows are ignored.
    if (m_image.isNull() || m_outRow >= m_outSize.height())
        return;
    const int channels = int(m_kind);
    quint32 *sums = m_sums.data();
    for (int x = 0; x < m_width; ++x) {
        // With a width of 10 and a factor of 4, pixels 0-3 and 4-7 fill two columns and 8-9 a
        // narrower third one, which Flush divides by its own count.
        quint32 *sum = sums + size_t(x / m_factor) * size_t(channels);
        const uchar *pixel = pixels + size_t(x) * size_t(channels);
        for (int c = 0; c < channels; ++c)
            sum[c] += pixel[c];
    }
    if (++m_rowsInBand == m_factor)
        Flush();
}

namespace
{

// The 1 bits of every byte value.
constexpr std::array<uint8_t, 256> OnesOfByte = [] {
    std::array<uint8_t, 256> ones {};
    for (int i = 0; i < 256; ++i)
        ones[size_t(i)] = uint8_t((i & 1) + ((i >> 1) & 1) + ((i >> 2) & 1) + ((i >> 3) & 1)
            + ((i >> 4) & 1) + ((i >> 5) & 1) + ((i >> 6) & 1) + ((i >> 7) & 1));
    return ones;
}();

} // namespace

void TRowReducer::AddBilevelRow(const uchar *bits, int firstBit, int zeroGrey, int oneGrey)
{
    if (m_image.isNull() || m_outRow >= m_outSize.height() || m_kind != Grey)
        return;
    // the 1 bits are counted; Flush turns the counts into greys
    m_bilevel = true;
    // Flush applies the greys of the latest row to the whole band, so they must not change within
    // one. The bilevel mode stays on, so a reducer takes either these rows or those of AddRow, not
    // both.
    m_zeroGrey = zeroGrey;
    m_oneGrey = oneGrey;
    quint32 *sums = m_sums.data();
    const int columns = m_outSize.width();
    int column = 0;
    // whole columns of whole bytes: the bits counted a byte at a time, and
    // eight bytes of white (no 1 bit) skipped at once
    if (firstBit % 8 == 0 && m_factor % 8 == 0) {
        const int bytesPerColumn = m_factor / 8;
        const uchar *p = bits + firstBit / 8;
        // A narrower last column is left to the bit loop: 100 pixels at factor 8 make 12 whole
        // columns here and 4 bits there.
        const int whole = m_width / m_factor;
        const int wholeBytes = whole * bytesPerColumn;
        int i = 0;
        // This is a factor of exactly 8. The resize zeroes the lanes at the first row and changes
        // nothing later, so counts build up over the band.
        if (bytesPerColumn == 1) {
            // a byte a column: the bits of eight bytes counted at once into
            // eight byte lanes, which a band of up to 8 rows cannot overflow
            // (at most 64); Flush adds them to the sums
            m_lanes.resize(size_t(wholeBytes / 8));
            for (; i + 8 <= wholeBytes; i += 8) {
                // Copied rather than read through a cast pointer, as the row's start need not be
                // aligned to eight bytes.
                quint64 word;
                std::memcpy(&word, p + i, sizeof(word));
                if (word == 0)
                    continue;
                // Adds neighbouring bits into pairs, then fours, then bytes, and stops there to
                // keep one count a byte: 0xFF becomes 0xAA, 0x44 and at last 8.
                word = word - ((word >> 1) & 0x5555555555555555ULL);
                word = (word & 0x3333333333333333ULL) + ((word >> 2) & 0x3333333333333333ULL);
                word = (word + (word >> 4)) & 0x0F0F0F0F0F0F0F0FULL;
                m_lanes[size_t(i / 8)] += word;
            }
            // The bytes left after the last full eight go straight to the sums, where byte and
            // column numbers agree.
            for (; i < wholeBytes; ++i)
                sums[i] += OnesOfByte[p[i]];
        }
        // Has work only for columns of two or more bytes; the branch above already took i to the
        // end otherwise. A skipped stretch may span several columns, since zeros add nothing to
        // them.
        while (i < wholeBytes) {
            // eight bytes of white (no 1 bit) skipped at once
            if (i + 8 <= wholeBytes) {
                quint64 word;
                std::memcpy(&word, p + i, sizeof(word));
                if (word == 0) {
                    i += 8;
                    continue;
                }
            }
            sums[i / bytesPerColumn] += OnesOfByte[p[i]];
            ++i;
        }
        column = whole;
    }
    // Takes the partial last column, or the whole row when the start or the factor is not a
    // multiple of 8.
    for (; column < columns; ++column) {
        const int from = column * m_factor;
        const int count = std::min(m_factor, m_width - from);
        int ones = 0;
        for (int i = 0; i < count; ++i) {
            // The highest bit of a byte is the leftmost pixel: bit 10 is in byte 1, shifted down
            // by 5.
            const int bit = firstBit + from + i;
            ones += (bits[bit >> 3] >> (7 - (bit & 7))) & 1;
        }
        sums[column] += quint32(ones);
    }
    if (++m_rowsInBand == m_factor)
        Flush();
}

void TRowReducer::Flush()
{
    // An empty band writes no row, so Take may call this whether or not the last band was just
    // completed.
    if (m_rowsInBand == 0 || m_outRow >= m_outSize.height()) {
        m_rowsInBand = 0;
        return;
    }
    const int channels = int(m_kind);
    // the byte lanes of bilevel rows (memory order: the lowest byte first)
    for (size_t lane = 0; lane < m_lanes.size(); ++lane) {
        quint64 counts = m_lanes[lane];
        if (counts == 0)
            continue;
        // The swap brings the first byte in memory to the low end, so that byte b of a lane
        // belongs to column lane * 8 + b on either byte order.
        if constexpr (QSysInfo::ByteOrder == QSysInfo::BigEndian)
            counts = qbswap(counts);
        for (size_t b = 0; b < 8; ++b, counts >>= 8)
            m_sums[lane * 8 + b] += quint32(counts & 0xFF);
        m_lanes[lane] = 0;
    }
    uchar *dest = m_image.scanLine(m_outRow);
    // The last band may have fewer rows than the factor; dividing by the rows really added keeps
    // its greys from turning darker.
    const quint32 fullCount = quint32(m_factor) * quint32(m_rowsInBand);
    // the grey of a whole block by its 1 bits
    if (m_bilevel && fullCount <= 65536
        && (m_blockGreys.size() != size_t(fullCount) + 1
            || m_blockGreysFor != m_zeroGrey * 256 + m_oneGrey)) {
        // The table is kept from band to band and rebuilt when the block size or either grey
        // changes. For 64 pixels with 16 ones, zero grey 255 and one grey 0, the entry is (48 *
        // 255 + 32) / 64 = 191.
        m_blockGreysFor = m_zeroGrey * 256 + m_oneGrey;
        m_blockGreys.resize(size_t(fullCount) + 1);
        for (quint32 ones = 0; ones <= fullCount; ++ones)
            m_blockGreys[ones]
                = uchar((ones * quint32(m_oneGrey) + (fullCount - ones) * quint32(m_zeroGrey)
                            + fullCount / 2)
                    / fullCount);
    }
    // The small 1e-7 added to the products below keeps an exact whole result that comes out a hair
    // low from being cut to the number beneath.
    const double inverse = 1.0 / fullCount;
    for (int column = 0; column < m_outSize.width(); ++column) {
        // The last column may be narrower than the factor, so it has its own pixel count and takes
        // the exact integer division.
        const quint32 count
            = quint32(std::min(m_factor, m_width - column * m_factor)) * quint32(m_rowsInBand);
        quint32 *sum = m_sums.data() + size_t(column) * size_t(channels);
        if (m_bilevel) {
            const quint32 ones = sum[0];
            dest[column] = count == fullCount && fullCount <= 65536
                ? m_blockGreys[ones]
                : uchar(
                    (ones * quint32(m_oneGrey) + (count - ones) * quint32(m_zeroGrey) + count / 2)
                    / count);
            sum[0] = 0;
            continue;
        }
        uchar value[4] = {};
        for (int c = 0; c < channels; ++c) {
            // a multiplication for the whole blocks; never a whole step off,
            // as the fraction of a true average is at least 1 / count from the
            // next whole number
            value[c] = count == fullCount ? uchar((double(sum[c]) + count / 2) * inverse + 1e-7)
                                          : uchar((sum[c] + count / 2) / count);
            sum[c] = 0;
        }
        // ARGB32 stores a pixel as one native 32-bit number, so it is written as a QRgb; the other
        // formats are bytes in channel order.
        if (m_kind == Rgba)
            reinterpret_cast<QRgb *>(dest)[column] = qRgba(value[0], value[1], value[2], value[3]);
        else
            std::memcpy(dest + size_t(column) * size_t(channels), value, size_t(channels));
    }
    m_rowsInBand = 0;
    ++m_outRow;
}

QImage TRowReducer::Take()
{
    // Writes a last band that has fewer rows than the factor, averaged over those it has.
    Flush();
    // rows a damaged file never gave stay white
    for (; m_outRow < m_outSize.height() && !m_image.isNull(); ++m_outRow)
        std::memset(m_image.scanLine(m_outRow), 0xFF, size_t(m_image.bytesPerLine()));
    // Moving the picture out leaves the reducer with a null one, so rows added afterwards are
    // ignored.
    return std::move(m_image);
}

// --- JPEG ------------------------------------------------------------------------

namespace
{

struct JpegError {
    // Must stay the first member: libjpeg keeps a pointer to it, which JpegErrorExit casts back to
    // the whole struct.
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

void JpegErrorExit(j_common_ptr info)
{
    // libjpeg does not expect this handler to return. The text is formatted before the jump, while
    // the error's details are at hand, and logged where the jump lands.
    auto *error = reinterpret_cast<JpegError *>(info->err);
    (*info->err->format_message)(info, error->message);
    std::longjmp(error->jump, 1);
}

// Warnings (a file cut short, a damaged marker) are not printed.
void JpegOutputMessage(j_common_ptr) { }

// Everything the decode touches lives here, made before the jump point, so
// that an error jumping back skips no destructor.
struct JpegJob {
    jpeg_decompress_struct info {};
    JpegError error {};
    std::unique_ptr<TRowReducer> reducer;
    std::vector<JSAMPLE> row;
    TReducedStatus status = TReducedStatus::Damaged;
};

void RunJpeg(JpegJob &job, const QByteArray &bytes, const QRect &area,
    const TReductionChoice &choose, TReducedPicture &result, QString *error)
{
    // The outcome goes into job.status, not a return value or a local, because locals changed
    // after setjmp cannot be relied on once an error jumps back.
    jpeg_decompress_struct &info = job.info;
    if (setjmp(job.error.jump)) {
        job.status = TReducedStatus::Damaged;
        qCDebug(lcViewers) << "JPEG not decoded:" << job.error.message;
        return;
    }
    // libjpeg reads straight from these bytes without a copy, so they must stay unchanged until
    // the decode ends.
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char *>(bytes.constData()),
        static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    const QSize size(int(std::min<JDIMENSION>(info.image_width, INT_MAX)),
        int(std::min<JDIMENSION>(info.image_height, INT_MAX)));
    // Only grey, YCbCr and RGB files are handled; others, such as CMYK, are answered with
    // NotReduced.
    const bool grey = info.jpeg_color_space == JCS_GRAYSCALE;
    if (size.isEmpty()
        || (!grey && info.jpeg_color_space != JCS_YCbCr && info.jpeg_color_space != JCS_RGB)) {
        job.status = TReducedStatus::NotReduced;
        return;
    }
    // The choice can be made only now, as it depends on the size in the header.
    const int reduction = choose ? choose(size) : 1;
    const QRect aligned = AlignedArea(
        area.isEmpty() ? QRect(QPoint(0, 0), size) : area, std::max(1, reduction), size);
    // a reduction of 1 is worth it only for a part of the picture
    if (aligned.isEmpty() || (reduction <= 1 && aligned.size() == size)) {
        job.status = TReducedStatus::NotReduced;
        return;
    }
    if (!ReducedDecodeAllowed(size, error)) {
        job.status = TReducedStatus::OutOfMemory;
        return;
    }
    // libjpeg's own scaling takes up to 8 and the reducer averages the remainder: 32 splits into 8
    // and 4, and 4 into 4 and 1. The split is exact for powers of two, as ReductionForScale gives.
    const int scale = std::min(reduction, 8);
    const int factor = reduction / scale;
    info.out_color_space = grey ? JCS_GRAYSCALE : JCS_RGB;
    info.scale_num = 1;
    info.scale_denom = unsigned(scale);
    jpeg_start_decompress(&info);

    const int channels = grey ? 1 : 3;
    // From here on positions count scaled pixels. The division is exact because the aligned left
    // edge is a multiple of the reduction.
    JDIMENSION left = JDIMENSION(aligned.left() / scale);
    JDIMENSION width = std::min<JDIMENSION>(
        JDIMENSION(CeilDiv(aligned.width(), scale)), info.output_width - left);
    // The crop may move the left edge back to a block boundary of the file and widen the strip, so
    // the wanted values are kept apart. It has to come after the start of decompression and before
    // any row is read or skipped.
    const JDIMENSION wantedLeft = left;
    const JDIMENSION wantedWidth = width;
    if (width < info.output_width)
        jpeg_crop_scanline(&info, &left, &width);
    const JDIMENSION firstRow = JDIMENSION(aligned.top() / scale);
    const int rows = int(std::min<JDIMENSION>(
        JDIMENSION(CeilDiv(aligned.height(), scale)), info.output_height - firstRow));
    job.reducer = std::make_unique<TRowReducer>(
        grey ? TRowReducer::Grey : TRowReducer::Rgb, int(wantedWidth), rows, factor);
    job.status = job.reducer->Allocate(error);
    if (job.status != TReducedStatus::Ok) {
        jpeg_abort_decompress(&info);
        return;
    }
    if (firstRow > 0)
        jpeg_skip_scanlines(&info, firstRow);
    // After a crop, output_width is the width of the cropped strip, which is what each row read
    // delivers.
    job.row.resize(size_t(info.output_width) * size_t(channels));
    // Bytes before the wanted part of each row: if the crop moved the edge from 100 to 96 in a
    // colour picture, 4 * 3 = 12.
    const size_t skip = size_t(wantedLeft - left) * size_t(channels);
    for (int y = 0; y < rows && info.output_scanline < info.output_height; ++y) {
        JSAMPROW line = job.row.data();
        if (jpeg_read_scanlines(&info, &line, 1) != 1)
            break;
        job.reducer->AddRow(job.row.data() + skip);
    }
    // Aborted rather than finished, because finishing is an error in libjpeg while rows below the
    // area are unread.
    jpeg_abort_decompress(&info);

    result.image = job.reducer->Take();
    result.area = aligned;
    result.reduction = reduction;
    result.pictureSize = size;
    result.bitsPerPixel = grey ? 8 : 24;
    result.pelsPerMeterX = 0;
    result.pelsPerMeterY = 0;
    // the resolution as Qt's reader reads it from the JFIF header
    if (info.density_unit == 1) {
        // Dots per inch to dots per metre, cut to a whole number: 72 gives 2834.
        result.pelsPerMeterX = int(100. * info.X_density / 2.54);
        result.pelsPerMeterY = int(100. * info.Y_density / 2.54);
    } else if (info.density_unit == 2) {
        // Unit 2 is dots per centimetre, so a factor of 100 is enough.
        result.pelsPerMeterX = int(100. * info.X_density);
        result.pelsPerMeterY = int(100. * info.Y_density);
    }
    job.status = result.image.isNull() ? TReducedStatus::OutOfMemory : TReducedStatus::Ok;
}

} // namespace

TReducedStatus DecodeJpegReduced(const QByteArray &bytes, const QRect &area,
    const TReductionChoice &choose, TReducedPicture &result, QString *error)
{
    result = TReducedPicture();
    if (bytes.isEmpty())
        return TReducedStatus::Damaged;
    JpegJob job;
    // The error manager must be in place before the decompressor is created, which already reports
    // through it; the two handlers then replace the defaults.
    job.info.err = jpeg_std_error(&job.error.manager);
    job.error.manager.error_exit = JpegErrorExit;
    job.error.manager.output_message = JpegOutputMessage;
    jpeg_create_decompress(&job.info);
    RunJpeg(job, bytes, area, choose, result, error);
    // Reached after an error too, since RunJpeg catches the jump and returns normally, so
    // libjpeg's memory is released on every outcome.
    jpeg_destroy_decompress(&job.info);
    // Drops whatever was filled in before a failure, so a caller gets either a complete result or
    // an empty one.
    if (job.status != TReducedStatus::Ok)
        result = TReducedPicture();
    return job.status;
}
