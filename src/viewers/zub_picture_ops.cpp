/*
 * Converts, turns and scales QImage pictures, mostly by working on the bytes of their scan lines.
 * NormalizePicture narrows a picture to Mono, Indexed8, RGB888 or ARGB32 (or leaves it null), the
 * formats the turning and stretching code is written for, so it belongs before them. The
 * reductions to 1 and 8 bits read their source through RowColors, which hides the format and lays
 * transparent pixels over white. Grey results are Indexed8 on the table of GreyColorTable, where
 * the index is the grey value itself. Scaling either averages source pixels (ScaleToGray,
 * ShrinkGreyByArea) or repeats and drops them (StretchPicture). No state is kept between calls,
 * and a picture that cannot be allocated comes back null.
 */
#include "viewers/zub_picture_ops.h"

#include <QHash>
#include <QPainter>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace
{

// The colour of a pixel laid over white.
QRgb OverWhite(QRgb c)
{
    const int a = qAlpha(c);
    // Opaque pixels need no mixing. Mixed ones leave through qRgb, so the result has alpha 255
    // either way and equal colours are equal as QRgb values, which the colour count in ReduceTo8
    // relies on.
    if (a == 255)
        return c;
    // The 127 rounds the division to nearest. Black at alpha 128 gives (0 + 255 * 127 + 127) / 255
    // = 127.
    const auto mix = [a](int v) { return (v * a + 255 * (255 - a) + 127) / 255; };
    return qRgb(mix(qRed(c)), mix(qGreen(c)), mix(qBlue(c)));
}

// The colours of one row, laid over white.
void RowColors(const QImage &picture, int y, std::vector<QRgb> &row)
{
    const int width = picture.width();
    row.resize(size_t(width));
    switch (picture.format()) {
    // RGB888 holds three bytes per pixel in the order red, green, blue and has no alpha, so
    // nothing has to be mixed.
    case QImage::Format_RGB888: {
        const uchar *p = picture.constScanLine(y);
        for (int x = 0; x < width; ++x)
            row[size_t(x)] = qRgb(p[3 * x], p[3 * x + 1], p[3 * x + 2]);
        break;
    }
    case QImage::Format_ARGB32:
    case QImage::Format_RGB32: {
        const QRgb *p = reinterpret_cast<const QRgb *>(picture.constScanLine(y));
        for (int x = 0; x < width; ++x)
            row[size_t(x)] = OverWhite(p[x]);
        break;
    }
    // Mono and Indexed8 come here: pixel() looks the index up in the colour table, at the price of
    // a call per pixel.
    default:
        for (int x = 0; x < width; ++x)
            row[size_t(x)] = OverWhite(picture.pixel(x, y));
        break;
    }
}

QImage WithSameInfo(QImage result, const QImage &source)
{
    // Carries the resolution over, since a newly built QImage does not know that of its source.
    if (!result.isNull()) {
        result.setDotsPerMeterX(source.dotsPerMeterX());
        result.setDotsPerMeterY(source.dotsPerMeterY());
    }
    return result;
}

// The grey picture over the grey ramp. A picture held only by the caller
// keeps its bytes and changes its format in place.
QImage GreyIndexedFrom(QImage grey8)
{
    // Both formats take one byte per pixel, so a grey value can become an index without touching
    // the data. This needs the only reference to the data, hence callers move their picture in or
    // pass a temporary.
    if (grey8.isDetached() && grey8.reinterpretAsFormat(QImage::Format_Indexed8)) {
        grey8.setColorTable(GreyColorTable());
        return grey8;
    }
    QImage result(grey8.size(), QImage::Format_Indexed8);
    if (result.isNull())
        return result;
    // Shared data is copied row by row, only the visible width, because each scan line may end in
    // padding. This result has no resolution from the source; callers set it afterwards.
    result.setColorTable(GreyColorTable());
    for (int y = 0; y < grey8.height(); ++y)
        std::memcpy(result.scanLine(y), grey8.constScanLine(y), size_t(grey8.width()));
    return result;
}

// Tells whether a table has grey entries only, in whatever order. An empty table counts as grey,
// and alpha is not looked at.
bool IsGreyTable(const QList<QRgb> &table)
{
    return std::all_of(table.begin(), table.end(),
        [](QRgb c) { return qRed(c) == qGreen(c) && qGreen(c) == qBlue(c); });
}

// One box of the median cut over 5-bit-per-channel colour bins.
struct ColorBox {
    // Both bounds are inclusive bin levels from 0 to 31 for red, green and blue; a box with lo
    // equal to hi on all three axes is a single bin and cannot be split.
    int lo[3];
    int hi[3];
    quint64 population = 0;
};

} // namespace

// Entry i is the grey i, so an index byte can be used as a grey value and the other way round.
QList<QRgb> GreyColorTable()
{
    QList<QRgb> table;
    table.reserve(256);
    for (int i = 0; i < 256; ++i)
        table.append(qRgb(i, i, i));
    return table;
}

// Meant for a picture that went through NormalizePicture: formats not listed count as 32, so a
// Grayscale8 picture gives 32 before that call and 8 after it.
int PictureBitsPerPixel(const QImage &picture)
{
    switch (picture.format()) {
    case QImage::Format_Invalid:
        return 0;
    case QImage::Format_Mono:
        return 1;
    case QImage::Format_Indexed8:
        return 8;
    case QImage::Format_RGB888:
        return 24;
    default:
        return 32;
    }
}

// Pictures already in a handled format, and null ones, pass through unchanged. The others are
// converted by what they hold: with an alpha channel to ARGB32, without to RGB888.
QImage NormalizePicture(QImage picture)
{
    switch (picture.format()) {
    case QImage::Format_Invalid:
    case QImage::Format_Mono:
    case QImage::Format_Indexed8:
    case QImage::Format_RGB888:
    case QImage::Format_ARGB32:
        return picture;
    // The bit loops here take the highest bit of a byte as the leftmost pixel, so the reversed bit
    // order has to be turned round first.
    case QImage::Format_MonoLSB:
        return picture.convertToFormat(QImage::Format_Mono);
    case QImage::Format_Grayscale8: {
        // The resolution must be read before the move below, which leaves the picture empty.
        // Moving it lets GreyIndexedFrom change the format in place if no one else holds the data.
        const int x = picture.dotsPerMeterX();
        const int y = picture.dotsPerMeterY();
        QImage grey = GreyIndexedFrom(std::move(picture));
        if (!grey.isNull()) {
            grey.setDotsPerMeterX(x);
            grey.setDotsPerMeterY(y);
        }
        return grey;
    }
    default:
        return picture.convertToFormat(
            picture.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB888);
    }
}

// Maps a grey value to 0 below the threshold and to 255 from it on. With 128, grey 127 becomes 0
// and grey 128 becomes 255; a threshold of 0 or less makes all entries 255, one above 256 makes
// them all 0.
std::array<uchar, 257> ThresholdTable(int threshold)
{
    std::array<uchar, 257> table {};
    for (int i = 0; i <= 256; ++i)
        table[size_t(i)] = i < threshold ? 0 : 255;
    return table;
}

// Decides each pixel by itself: its grey value over white is looked up in the table, and no error
// is passed on to neighbours. An entry other than 0 gives white (index 1), 0 gives black (index
// 0).
QImage DitherTo1(const QImage &picture, const std::array<uchar, 257> &table)
{
    QImage result(picture.size(), QImage::Format_Mono);
    if (result.isNull())
        return result;
    result.setColorTable({ qRgb(0, 0, 0), qRgb(255, 255, 255) });
    // The loop only sets white bits, so the whole picture must start as index 0.
    result.fill(0);
    std::vector<QRgb> row;
    for (int y = 0; y < picture.height(); ++y) {
        RowColors(picture, y, row);
        uchar *dest = result.scanLine(y);
        for (int x = 0; x < picture.width(); ++x) {
            // The leftmost pixel is the highest bit of its byte: pixel 10 is in byte 1 under the
            // mask 0x80 >> 2 = 0x20.
            if (table[size_t(qGray(row[size_t(x)]))] != 0)
                dest[x >> 3] |= uchar(0x80 >> (x & 7));
        }
    }
    return WithSameInfo(result, picture);
}

// Keeps the colours exactly when there are at most maxColors of them; otherwise builds a table by
// median cut and gives each pixel a near entry. Both ways read the rows over white, so the result
// has no transparency.
QImage ReduceTo8(const QImage &picture, int maxColors)
{
    // An index is one byte, so a table cannot have more than 256 entries; at least one is needed
    // to map anything.
    maxColors = std::clamp(maxColors, 1, 256);
    const int width = picture.width();
    const int height = picture.height();
    QImage result(picture.size(), QImage::Format_Indexed8);
    if (result.isNull())
        return result;

    // The colours themselves when there are few enough.
    std::vector<QRgb> row;
    QHash<QRgb, int> exact;
    // Counting stops as soon as one colour too many is found, so a picture rich in colours is
    // usually not read to its end here.
    for (int y = 0; y < height && exact.size() <= maxColors; ++y) {
        RowColors(picture, y, row);
        for (int x = 0; x < width && exact.size() <= maxColors; ++x) {
            // A new colour gets the number of colours known before it, so the indexes run from 0
            // without gaps in order of first appearance and can serve as table positions below.
            if (!exact.contains(row[size_t(x)]))
                exact.insert(row[size_t(x)], int(exact.size()));
        }
    }
    if (exact.size() <= maxColors) {
        QList<QRgb> table(exact.size());
        for (auto it = exact.cbegin(); it != exact.cend(); ++it)
            table[it.value()] = it.key();
        result.setColorTable(table);
        for (int y = 0; y < height; ++y) {
            RowColors(picture, y, row);
            uchar *dest = result.scanLine(y);
            for (int x = 0; x < width; ++x)
                dest[x] = uchar(exact.value(row[size_t(x)]));
        }
        return WithSameInfo(result, picture);
    }

    // Median cut over a histogram of 32 levels per channel.
    const auto binOf
        = [](QRgb c) { return ((qRed(c) >> 3) << 10) | ((qGreen(c) >> 3) << 5) | (qBlue(c) >> 3); };
    // The true channel sums are kept beside the counts, so that the final colours are averages of
    // the 8-bit values and not the coarse bin levels. The colour 200, 100, 50 has the levels 25,
    // 12, 6 and falls into bin 25 * 1024 + 12 * 32 + 6 = 25990.
    std::vector<quint64> count(32768), sumR(32768), sumG(32768), sumB(32768);
    for (int y = 0; y < height; ++y) {
        RowColors(picture, y, row);
        for (const QRgb c : row) {
            const int bin = binOf(c);
            ++count[size_t(bin)];
            sumR[size_t(bin)] += quint64(qRed(c));
            sumG[size_t(bin)] += quint64(qGreen(c));
            sumB[size_t(bin)] += quint64(qBlue(c));
        }
    }
    const auto binIndex = [](int r, int g, int b) { return size_t((r << 10) | (g << 5) | b); };
    // Counts the pixels of a box and pulls its bounds in to the occupied bins. Afterwards the
    // lowest and highest plane on each axis hold pixels, which is why a later cut between them
    // leaves neither half empty. A box without pixels would keep its bounds.
    const auto shrink = [&](ColorBox &box) {
        int lo[3] = { 31, 31, 31 };
        int hi[3] = { 0, 0, 0 };
        box.population = 0;
        for (int r = box.lo[0]; r <= box.hi[0]; ++r)
            for (int g = box.lo[1]; g <= box.hi[1]; ++g)
                for (int b = box.lo[2]; b <= box.hi[2]; ++b) {
                    const quint64 n = count[binIndex(r, g, b)];
                    if (!n)
                        continue;
                    box.population += n;
                    const int v[3] = { r, g, b };
                    for (int k = 0; k < 3; ++k) {
                        lo[k] = std::min(lo[k], v[k]);
                        hi[k] = std::max(hi[k], v[k]);
                    }
                }
        if (box.population) {
            std::copy(lo, lo + 3, box.lo);
            std::copy(hi, hi + 3, box.hi);
        }
    };
    std::vector<ColorBox> boxes(1, ColorBox { { 0, 0, 0 }, { 31, 31, 31 }, 0 });
    // The first box must be counted and tightened before the loop, which picks by population and
    // by extent.
    shrink(boxes[0]);
    while (int(boxes.size()) < maxColors) {
        // The most populated box that can still be split.
        int chosen = -1;
        for (int i = 0; i < int(boxes.size()); ++i) {
            const ColorBox &b = boxes[size_t(i)];
            const bool splittable = b.lo[0] < b.hi[0] || b.lo[1] < b.hi[1] || b.lo[2] < b.hi[2];
            if (splittable && (chosen < 0 || b.population > boxes[size_t(chosen)].population))
                chosen = i;
        }
        // All boxes are single bins, so the table ends up smaller than maxColors. This happens
        // when many colours differ only in the low three bits of their channels.
        if (chosen < 0)
            break;
        ColorBox &box = boxes[size_t(chosen)];
        // The cut goes across the longest side; on a tie the earlier axis wins, red before green
        // before blue.
        int axis = 0;
        for (int k = 1; k < 3; ++k) {
            if (box.hi[k] - box.lo[k] > box.hi[axis] - box.lo[axis])
                axis = k;
        }
        // The plane where half of the box's pixels lie below.
        std::vector<quint64> perLevel(32);
        for (int r = box.lo[0]; r <= box.hi[0]; ++r)
            for (int g = box.lo[1]; g <= box.hi[1]; ++g)
                for (int b = box.lo[2]; b <= box.hi[2]; ++b) {
                    const int v[3] = { r, g, b };
                    perLevel[size_t(v[axis])] += count[binIndex(r, g, b)];
                }
        quint64 below = 0;
        int cut = box.lo[axis];
        // The loop ends before the highest level, so at least that plane goes to the upper half.
        // With 10, 5 and 85 pixels on levels 4, 5 and 6, half is never reached; cut stays at 5,
        // giving the halves 4 to 5 and 6.
        for (int level = box.lo[axis]; level < box.hi[axis]; ++level) {
            below += perLevel[size_t(level)];
            cut = level;
            if (below * 2 >= box.population)
                break;
        }
        ColorBox upper = box;
        box.hi[axis] = cut;
        upper.lo[axis] = cut + 1;
        shrink(box);
        shrink(upper);
        // Growing the vector may move its elements, so the reference box must not be used after
        // this; both halves are therefore finished first.
        boxes.push_back(upper);
    }
    QList<QRgb> table;
    for (const ColorBox &box : boxes) {
        quint64 n = 0, r = 0, g = 0, b = 0;
        for (int ri = box.lo[0]; ri <= box.hi[0]; ++ri)
            for (int gi = box.lo[1]; gi <= box.hi[1]; ++gi)
                for (int bi = box.lo[2]; bi <= box.hi[2]; ++bi) {
                    const size_t bin = binIndex(ri, gi, bi);
                    n += count[bin];
                    r += sumR[bin];
                    g += sumG[bin];
                    b += sumB[bin];
                }
        // The average over the box's pixels becomes its table entry; the test keeps the division
        // away from a zero count.
        if (n)
            table.append(qRgb(int(r / n), int(g / n), int(b / n)));
    }
    result.setColorTable(table);
    // Remembers the table index per bin, -1 for not yet searched. The search over the table thus
    // runs at most 32768 times, whatever the picture size.
    std::vector<short> nearest(32768, -1);
    for (int y = 0; y < height; ++y) {
        RowColors(picture, y, row);
        uchar *dest = result.scanLine(y);
        for (int x = 0; x < width; ++x) {
            const QRgb c = row[size_t(x)];
            // The first pixel met in a bin decides for all later ones of that bin, so the choice
            // can depend on the scan order and is the nearest entry for that first pixel only. The
            // reference lets the search below fill the cache.
            short &index = nearest[size_t(binOf(c))];
            if (index < 0) {
                int best = 0;
                int bestDistance = INT_MAX;
                for (int i = 0; i < table.size(); ++i) {
                    const int dr = qRed(table[i]) - qRed(c);
                    const int dg = qGreen(table[i]) - qGreen(c);
                    const int db = qBlue(table[i]) - qBlue(c);
                    const int distance = dr * dr + dg * dg + db * db;
                    if (distance < bestDistance) {
                        bestDistance = distance;
                        best = i;
                    }
                }
                index = short(best);
            }
            dest[x] = uchar(index);
        }
    }
    return WithSameInfo(result, picture);
}

// Turns a Mono picture by filling the result with the background and flipping only the pixels that
// differ from it. Whole source bytes of background are skipped, so a mostly empty page is quick.
// The picture must be Format_Mono, as the bits are read directly.
QImage RotateBilevel90(const QImage &picture, bool clockwise)
{
    const int width = picture.width();
    const int height = picture.height();
    QImage result(height, width, QImage::Format_Mono);
    if (result.isNull())
        return result;
    const QList<QRgb> table = picture.colorTable();
    result.setColorTable(table);
    // The background is the index of the brighter entry; without a table of exactly two entries it
    // is taken to be 1. A wrong guess costs only time, since the differing pixels are flipped
    // either way.
    int background = 1;
    if (table.size() == 2) {
        const auto sum = [](QRgb c) { return qRed(c) + qGreen(c) + qBlue(c); };
        background = sum(table.at(1)) > sum(table.at(0)) ? 1 : 0;
    }
    std::memset(result.bits(), background ? 0xFF : 0x00, size_t(result.sizeInBytes()));
    const uchar backgroundByte = background ? 0xFF : 0x00;
    const int rowBytes = (width + 7) / 8;
    for (int y = 0; y < height; ++y) {
        const uchar *src = picture.constScanLine(y);
        for (int byte = 0; byte < rowBytes; ++byte) {
            if (src[byte] == backgroundByte)
                continue;
            // The last byte of a row may hold padding bits past the width; they must not be turned
            // into pixels.
            const int last = std::min(8, width - byte * 8);
            for (int bit = 0; bit < last; ++bit) {
                const int value = (src[byte] >> (7 - bit)) & 1;
                if (value == background)
                    continue;
                const int x = byte * 8 + bit;
                // In a picture 3 wide and 2 high, the top right pixel (2, 0) goes clockwise to (1,
                // 2), the bottom right of the 2 by 3 result, and anticlockwise to (0, 0).
                const int nx = clockwise ? height - 1 - y : y;
                const int ny = clockwise ? x : width - 1 - x;
                uchar &target = result.scanLine(ny)[nx >> 3];
                // Flipping is enough because each source pixel has a target pixel of its own, so
                // no bit is flipped twice.
                target ^= uchar(0x80 >> (nx & 7));
            }
        }
    }
    return WithSameInfo(result, picture);
}

// Copies whole pixels, so it works alike for index, RGB and ARGB pictures and loses nothing. Mono
// goes to RotateBilevel90, because there a pixel is less than a byte.
QImage RotateQuarter(const QImage &picture, bool clockwise)
{
    if (picture.format() == QImage::Format_Mono)
        return RotateBilevel90(picture, clockwise);
    const int width = picture.width();
    const int height = picture.height();
    QImage result(height, width, picture.format());
    if (result.isNull())
        return result;
    result.setColorTable(picture.colorTable());
    const int bytes = picture.depth() / 8;
    for (int ny = 0; ny < width; ++ny) {
        uchar *dest = result.scanLine(ny);
        for (int nx = 0; nx < height; ++nx) {
            // Here the loops run over the target and look up the source pixel, the inverse of the
            // mapping in RotateBilevel90.
            const int x = clockwise ? ny : width - 1 - ny;
            const int y = clockwise ? height - 1 - nx : nx;
            std::memcpy(dest + nx * bytes, picture.constScanLine(y) + x * bytes, size_t(bytes));
        }
    }
    return WithSameInfo(result, picture);
}

// Turns by tenths of a degree, anticlockwise for positive values. Half and quarter turns move
// pixels without loss; other angles are drawn onto a larger white canvas and converted back to the
// kind of the source.
QImage RotateTenths(const QImage &picture, int tenths)
{
    // Brings the angle into -1799 to 1800, so that the special cases below need one comparison
    // each. The remainder keeps its sign: -2700 stays -2700 and then becomes 900, while 1900
    // becomes -1700.
    tenths %= 3600;
    if (tenths <= -1800)
        tenths += 3600;
    if (tenths > 1800)
        tenths -= 3600;
    if (tenths == 0)
        return picture.copy();
    if (tenths == 1800)
        return WithSameInfo(picture.mirrored(true, true), picture);
    if (tenths == 900 || tenths == -900)
        return RotateQuarter(picture, tenths < 0);

    // Drawn turned onto white; y grows downwards, so an anticlockwise turn is
    // a negative angle for the transform.
    const double degrees = -tenths / 10.0;
    const QRectF bounds = QTransform().rotate(degrees).mapRect(QRectF(picture.rect()));
    // The small subtraction keeps rounding noise in the bounds from adding a column or row: a
    // width of 100.0000000001 stays 100 and does not become 101.
    const int width = std::max(1, int(std::ceil(bounds.width() - 1e-6)));
    const int height = std::max(1, int(std::ceil(bounds.height() - 1e-6)));
    // An ARGB32 canvas keeps the format of the source but not its transparency: the picture is
    // painted over opaque white, so clear pixels and the uncovered corners come out white.
    const bool alpha = picture.format() == QImage::Format_ARGB32;
    QImage canvas(width, height, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (canvas.isNull())
        return canvas;
    canvas.fill(Qt::white);
    {
        // The painter lives in its own block so that it has finished before the canvas is
        // converted below.
        QPainter painter(&canvas);
        const bool bilevel = picture.format() == QImage::Format_Mono;
        // Smoothing would put greys along the edges of a black and white picture, so it is off for
        // Mono.
        painter.setRenderHint(QPainter::SmoothPixmapTransform, !bilevel);
        // The steps act on the picture in reverse order: its centre moves to the origin, it is
        // turned there, and the origin moves to the middle of the canvas.
        painter.translate(width / 2.0, height / 2.0);
        painter.rotate(degrees);
        painter.translate(-picture.width() / 2.0, -picture.height() / 2.0);
        painter.drawImage(0, 0, picture);
    }
    QImage result;
    switch (picture.format()) {
    case QImage::Format_Mono:
        // Passing the source's own table keeps its two colours and their order.
        result = canvas.convertToFormat(
            QImage::Format_Mono, picture.colorTable(), Qt::ThresholdDither);
        break;
    case QImage::Format_Indexed8: {
        QList<QRgb> table = picture.colorTable();
        if (IsGreyTable(table)) {
            // Smoothing makes greys the old table may lack, so the result gets the full ramp; the
            // old index numbers are not kept.
            result = GreyIndexedFrom(canvas.convertToFormat(QImage::Format_Grayscale8));
            break;
        }
        // The uncovered corners need a white entry. A full table has no room for one, and the
        // corners then take an entry it already has.
        if (!table.contains(qRgb(255, 255, 255)) && table.size() < 256)
            table.append(qRgb(255, 255, 255));
        result = canvas.convertToFormat(QImage::Format_Indexed8, table, Qt::ThresholdDither);
        break;
    }
    case QImage::Format_ARGB32:
        result = canvas;
        break;
    default:
        result = canvas.convertToFormat(QImage::Format_RGB888);
        break;
    }
    return WithSameInfo(result, picture);
}

// Scales with smoothing, to any size. Mono and grey-table pictures come back as Indexed8 on the
// grey ramp, so thin black lines turn into greys; ARGB32 stays ARGB32, and the rest becomes
// RGB888, since averaged colours need not be in a colour table. An empty source rectangle means
// the whole picture.
QImage ScaleToGray(const QImage &picture, int width, int height, const QRect &source)
{
    const QImage part = source.isEmpty() ? picture : picture.copy(source);
    const bool grey = picture.format() == QImage::Format_Mono
        || (picture.format() == QImage::Format_Indexed8 && IsGreyTable(picture.colorTable()));
    QImage work = part;
    if (grey)
        work = part.convertToFormat(QImage::Format_RGB32);
    const QImage scaled
        = work.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (scaled.isNull())
        return scaled;
    QImage result;
    if (grey)
        result = GreyIndexedFrom(scaled.convertToFormat(QImage::Format_Grayscale8));
    else
        result = scaled.convertToFormat(picture.format() == QImage::Format_ARGB32
                ? QImage::Format_ARGB32
                : QImage::Format_RGB888);
    return WithSameInfo(result, picture);
}

namespace
{

// The source pixels of each target pixel along one axis with their weights
// in 1/256, which sum to 256.
struct AreaSpans {
    // Has one entry more than there are target pixels, so the entries of pixel t always run from
    // first[t] up to but not including first[t + 1].
    std::vector<int> first; // per target pixel: its first entry
    std::vector<int> index;
    std::vector<int> weight;
};

// Splits length source pixels, counted from from, evenly over target pixels. For 5 pixels onto 2
// the step is 2.5: the first target takes pixels 0, 1, 2 with weights 102, 103, 51, the second
// takes pixels 2, 3, 4 with 51, 103, 102. Pixel 2 is shared by both.
AreaSpans SpansOf(int from, int length, int target)
{
    AreaSpans spans;
    const double step = double(length) / target;
    // the weights are differences of rounded running sums, so that they are
    // never negative and each pixel's sum is 256 at any reduction
    const auto at = [step](double start, double position) {
        return int(std::lround((position - start) / step * 256));
    };
    for (int t = 0; t < target; ++t) {
        spans.first.push_back(int(spans.index.size()));
        const double start = t * step;
        const double end = std::min(double(length), (t + 1) * step);
        int total = 0;
        for (int i = int(start); i < length && i < end; ++i) {
            const int weight
                = at(start, std::min(end, i + 1.0)) - at(start, std::max(start, double(i)));
            spans.index.push_back(from + i);
            spans.weight.push_back(weight);
            total += weight;
        }
        // (every pixel has an entry: the first source pixel always covers
        // some of it)
        spans.weight.back() += 256 - total; // what rounding left goes to the last
    }
    // The closing entry that gives the last target pixel its end.
    spans.first.push_back(int(spans.index.size()));
    return spans;
}

// Adds the source row, weighed, to the sums of its target row's columns.
void AddWeighedRow(quint16 *__restrict down, const uchar *__restrict src, int width, quint16 weight)
{
    // The sums must start at 0 for each target row. Its weights add up to 256, so a column reaches
    // at most 256 * 255 = 65280 and fits 16 bits. The two arrays must not overlap.
    int x = 0;
#if defined(__GNUC__)
    // sixteen columns at a time in vector registers, then the rest
    using TBytes = uchar __attribute__((vector_size(16)));
    using TWords = quint16 __attribute__((vector_size(32)));
    for (; x + 16 <= width; x += 16) {
        TBytes bytes;
        TWords words;
        // Copying in and out with memcpy allows any address, as a row may start at any column of
        // the source.
        std::memcpy(&bytes, src + x, sizeof bytes);
        std::memcpy(&words, down + x, sizeof words);
        words += __builtin_convertvector(bytes, TWords) * weight;
        std::memcpy(down + x, &words, sizeof words);
    }
#endif
    for (; x < width; ++x)
        down[x] = quint16(down[x] + weight * src[x]);
}

// The target pixels of one row from the weighed column sums: each takes
// Taps columns from its first one, the weights past its own columns 0.
template <int Taps>
void SumColumns(const quint16 *down, const int *start, const quint32 *weight, int width,
    int taps, uchar *dest)
{
    // A count fixed at compile time lets the inner loop be unrolled; Taps of 0 stands for a count
    // known only at run time.
    const int count = Taps > 0 ? Taps : taps;
    for (int x = 0; x < width; ++x) {
        const quint16 *const from = down + start[x];
        const quint32 *const w = weight + size_t(x) * size_t(count);
        quint32 value = 0;
#pragma GCC unroll 8
        for (int k = 0; k < count; ++k)
            value += w[k] * from[k];
        // Row and column weights each add up to 256, so the sum is scaled by 65536, and 32768
        // rounds it to nearest. An area of grey 100 gives (6553600 + 32768) >> 16 = 100.
        dest[x] = uchar(std::min<quint32>(255, (value + 32768) >> 16));
    }
}

using TSumColumns = void (*)(const quint16 *, const int *, const quint32 *, int, int, uchar *);

// Chooses the summing routine once per picture; more than 8 columns per target pixel use the
// run-time count.
TSumColumns SumColumnsFor(int taps)
{
    switch (taps) {
    case 1: return SumColumns<1>;
    case 2: return SumColumns<2>;
    case 3: return SumColumns<3>;
    case 4: return SumColumns<4>;
    case 5: return SumColumns<5>;
    case 6: return SumColumns<6>;
    case 7: return SumColumns<7>;
    case 8: return SumColumns<8>;
    default: return SumColumns<0>;
    }
}

} // namespace

// Each target pixel is the average of the source area it covers, with partly covered pixels
// weighed by their share. The index bytes are averaged directly without a look at the colour
// table, so the picture must be on the grey ramp. Gives a null picture for another format, a part
// outside the picture, or a size larger than the part in either direction.
QImage ShrinkGreyByArea(const QImage &grey, const QRect &part, int width, int height)
{
    const QRect from = part.intersected(grey.rect());
    if (grey.format() != QImage::Format_Indexed8 || from.isEmpty() || width <= 0 || height <= 0
        || width > from.width() || height > from.height())
        return QImage();
    QImage result(width, height, QImage::Format_Indexed8);
    if (result.isNull())
        return result;
    result.setColorTable(GreyColorTable());
    // Columns count from the left edge of the part, because the row pointer below is already moved
    // there; rows are absolute scan line numbers.
    const AreaSpans columns = SpansOf(0, from.width(), width);
    const AreaSpans rows = SpansOf(from.top(), from.height(), height);
    // Each target row first sums its source rows, weighed, per source
    // column (contiguous, one pass a row), then its pixels sum their source
    // columns. The weights of a target row sum to 256, so a column's sum of
    // grey values stays below 65,536 and the whole below 2^24: the integer
    // result is the same in either order.
    const int sourceWidth = from.width();
    // A target pixel's columns follow each other: they are kept as its
    // first column and the same number of weights for every pixel, the
    // ones past its own columns 0 (over sums of 0 past the last column).
    int taps = 1;
    for (int x = 0; x < width; ++x)
        taps = std::max(taps, columns.first[size_t(x) + 1] - columns.first[size_t(x)]);
    std::vector<int> columnStart(static_cast<size_t>(width));
    std::vector<quint32> columnWeight(static_cast<size_t>(width) * size_t(taps), 0);
    for (int x = 0; x < width; ++x) {
        const int first = columns.first[size_t(x)];
        columnStart[size_t(x)] = columns.index[size_t(first)];
        for (int c = first; c < columns.first[size_t(x) + 1]; ++c)
            columnWeight[size_t(x) * size_t(taps) + size_t(c - first)]
                = quint32(columns.weight[size_t(c)]);
    }
    const TSumColumns sumColumns = SumColumnsFor(taps);
    // The last target pixel may start at the last source column and still read taps sums, so taps
    // more entries follow. They stay 0, as clearing and adding touch only the first sourceWidth
    // entries.
    std::vector<quint16> downRow(static_cast<size_t>(sourceWidth + taps), 0);
    quint16 *const down = downRow.data();
    for (int y = 0; y < height; ++y) {
        std::fill(downRow.begin(), downRow.begin() + sourceWidth, quint16(0));
        for (int r = rows.first[size_t(y)]; r < rows.first[size_t(y) + 1]; ++r) {
            const quint16 weight = quint16(rows.weight[size_t(r)]);
            // In a very strong reduction many rows get a rounded weight of 0, and passing over
            // them saves the work without changing the sum.
            if (weight != 0)
                AddWeighedRow(down, grey.constScanLine(rows.index[size_t(r)]) + from.left(),
                    sourceWidth, weight);
        }
        sumColumns(down, columnStart.data(), columnWeight.data(), width, taps, result.scanLine(y));
    }
    return WithSameInfo(result, grey);
}

// Scales by picking one source pixel per target pixel, so no new colours arise and format and
// colour table stay. An empty source means the whole picture; one that lies wholly outside it
// gives a null picture.
QImage StretchPicture(const QImage &picture, int width, int height, const QRect &source)
{
    const QRect from = source.isEmpty() ? picture.rect() : source.intersected(picture.rect());
    if (from.isEmpty() || width <= 0 || height <= 0)
        return QImage();
    QImage result(width, height, picture.format());
    if (result.isNull())
        return result;
    result.setColorTable(picture.colorTable());
    std::vector<int> columns(static_cast<size_t>(width));
    // The column choice is the same for each row and is worked out once. Ten columns onto four
    // pick 0, 2, 5 and 7. The 64-bit product cannot overflow for large widths.
    for (int x = 0; x < width; ++x)
        columns[size_t(x)] = from.left() + int(qint64(x) * from.width() / width);
    const bool mono = picture.format() == QImage::Format_Mono;
    const int bytes = mono ? 0 : picture.depth() / 8;
    for (int y = 0; y < height; ++y) {
        const uchar *src
            = picture.constScanLine(from.top() + int(qint64(y) * from.height() / height));
        uchar *dest = result.scanLine(y);
        if (mono) {
            // A new picture's bytes are undefined and the loop only sets bits, so the row is
            // cleared first, padding included.
            std::memset(dest, 0, size_t(result.bytesPerLine()));
            for (int x = 0; x < width; ++x) {
                const int sx = columns[size_t(x)];
                if (src[sx >> 3] & (0x80 >> (sx & 7)))
                    dest[x >> 3] |= uchar(0x80 >> (x & 7));
            }
        } else {
            for (int x = 0; x < width; ++x)
                std::memcpy(dest + x * bytes, src + columns[size_t(x)] * bytes, size_t(bytes));
        }
    }
    return WithSameInfo(result, picture);
}

// Kinds 1 and 8 reduce the colours, with a threshold at half grey or to at most 236 table entries;
// 3 and 24 both give RGB888, and 32 gives ARGB32. Any other kind returns the picture unchanged, so
// a caller gets no sign of an unknown value.
QImage ConvertPictureDepth(const QImage &picture, int kind)
{
    switch (kind) {
    case 1:
        return DitherTo1(picture, ThresholdTable(128));
    case 8:
        return ReduceTo8(picture, 236);
    case 3:
    case 24:
        return WithSameInfo(picture.convertToFormat(QImage::Format_RGB888), picture);
    case 32:
        return WithSameInfo(picture.convertToFormat(QImage::Format_ARGB32), picture);
    default:
        return picture;
    }
}
