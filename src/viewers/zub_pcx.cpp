/*
 * Decodes PCX bytes into a QImage and encodes a QImage as PCX. Reading checks the header, the size
 * limits and the data length before allocating, expands the run-length coding into one buffer of
 * lines, and then turns the lines into pixels by depth and plane count; a null image means
 * refusal. Writing goes the other way, row by row, and hands the finished bytes to the device at
 * once. In both directions the planes of a line follow each other, each bytesPerLine long.
 */
#include "viewers/zub_pcx.h"

#include "viewers/zub_picture_limit.h"

#include <QByteArray>
#include <QIODevice>
#include <QList>

#include <algorithm>
#include <cstring>

using namespace Qt::StringLiterals;

namespace
{

constexpr int HeaderSize = 128;
constexpr int MaxPcxSide = 65535;

quint16 GetLittleEndian16(const uchar *p)
{
    return quint16(p[0] | (p[1] << 8));
}

void Put16(uchar *p, int value)
{
    p[0] = uchar(value & 0xFF);
    p[1] = uchar((value >> 8) & 0xFF);
}

// The header's 16-colour palette.
QList<QRgb> HeaderPalette(const uchar *header, int count)
{
    QList<QRgb> table;
    for (int i = 0; i < count && i < 16; ++i)
        table.append(qRgb(header[16 + 3 * i], header[17 + 3 * i], header[18 + 3 * i]));
    return table;
}

} // namespace

QImage ReadPcx(const QByteArray &bytes, int &dotsPerInchX, int &dotsPerInchY, QString *error)
{
    dotsPerInchX = 0;
    dotsPerInchY = 0;
    if (error)
        error->clear();
    if (bytes.size() < HeaderSize)
        return QImage();
    const uchar *h = reinterpret_cast<const uchar *>(bytes.constData());
    if (h[0] != 0x0A || h[2] != 1)
        return QImage();
    const int bits = h[3];
    const int planes = h[65];
    const int bytesPerLine = GetLittleEndian16(h + 66);
    // The header stores the first and last column, both inclusive: 0 and 639 give 640. Reversed
    // corners can give zero or less, and 0 to 65535 gives 65536; both are refused below.
    const int width = int(GetLittleEndian16(h + 8)) - int(GetLittleEndian16(h + 4)) + 1;
    const int height = int(GetLittleEndian16(h + 10)) - int(GetLittleEndian16(h + 6)) + 1;
    if (width <= 0 || height <= 0 || width > MaxPcxSide || height > MaxPcxSide)
        return QImage();
    const bool known = (bits == 1 && (planes == 1 || planes == 4))
        || ((bits == 2 || bits == 4) && planes == 1)
        || (bits == 8 && planes >= 1 && planes <= 4 && planes != 2);
    // A plane's line must hold the full width, since the pixel loops below index by x without a
    // further check. At one bit, 100 columns need 13 bytes; at eight bits, 100.
    if (!known || qint64(bytesPerLine) * 8 < qint64(width) * (planes == 4 && bits == 1 ? 1 : bits))
        return QImage();
    // Set before the size checks, so a picture refused further down still reports its resolution.
    dotsPerInchX = GetLittleEndian16(h + 12);
    dotsPerInchY = GetLittleEndian16(h + 14);

    // The picture and the decoded lines must fit the picture-size rule, and
    // the data must be long enough to give all lines (a run of two bytes
    // gives at most 63), before anything is allocated.
    const int pictureBits = bits == 1 && planes == 1 ? 1 : planes <= 1 || bits == 1 ? 8 : planes * 8;
    // Computed in 64 bits: 65535 bytes by 4 planes by 65535 lines is about 17 thousand million,
    // far beyond an int.
    const qint64 lineBytes = qint64(bytesPerLine) * planes;
    const qint64 total = lineBytes * height;
    const qint64 size = bytes.size();
    // pictureBits is the depth of the QImage made below, not of the file: a 4-bit picture counts
    // as 8 because it becomes Indexed8.
    if (!PictureFitsLimit(width, height, pictureBits)) {
        if (error)
            *error = PictureTooLargeText(width, height, pictureBits);
        return QImage();
    }
    // the lines may be far wider than the picture: their bytes count too
    if (total > PictureByteLimit()) {
        if (error)
            *error = PictureTooLargeText(lineBytes, height, 8);
        return QImage();
    }
    // 63 bytes from two are 31.5 per byte, so 32 is a bound no valid data exceeds: 1000 data bytes
    // can never fill 32001.
    if (total > (size - HeaderSize) * 32) {
        if (error)
            *error = u"PCX data shorter than its header says"_s;
        return QImage();
    }
    // Decode every line of every plane into one buffer; a run may cross lines.
    QByteArray plain(total, '\0');
    uchar *out = reinterpret_cast<uchar *>(plain.data());
    qint64 filled = 0;
    qint64 pos = HeaderSize;
    while (filled < total && pos < size) {
        uchar c = h[pos++];
        int count = 1;
        // Two set top bits mark a run with the count in the low six: C5 07 gives five bytes of 07,
        // while 41 stands for itself. A count of zero adds nothing, but pos still advances, so the
        // loop ends.
        if ((c & 0xC0) == 0xC0) {
            count = c & 0x3F;
            if (pos >= size)
                break;
            c = h[pos++];
        }
        // The last run is cut at the buffer's end; without this it would write past it.
        const qint64 n = std::min<qint64>(count, total - filled);
        std::memset(out + filled, c, size_t(n));
        filled += n;
    }
    // Data that ends early gives no picture at all, rather than one with black or empty lines.
    if (filled < total)
        return QImage();

    QImage image;
    if (bits == 1 && planes == 1) {
        image = QImage(width, height, QImage::Format_Mono);
        if (image.isNull())
            return image;
        image.setColorTable({ qRgb(0, 0, 0), qRgb(255, 255, 255) });
        const int rowBytes = (width + 7) / 8;
        // Only the picture's own bytes are copied, because the file's lines may be padded beyond
        // the QImage row. Both formats keep the leftmost pixel in the highest bit.
        for (int y = 0; y < height; ++y)
            std::memcpy(image.scanLine(y), out + y * lineBytes, size_t(rowBytes));
    } else if (planes <= 1 || (bits == 1 && planes == 4)) {
        image = QImage(width, height, QImage::Format_Indexed8);
        if (image.isNull())
            return image;
        if (bits == 8) {
            // A 256-colour palette follows the data behind the byte 12.
            QList<QRgb> table;
            // The marker and 768 colour bytes make 769. The length test keeps the palette search
            // out of the header; without a marker the indexes are shown as greys.
            if (size >= HeaderSize + 769 && h[size - 769] == 12) {
                const uchar *p = h + size - 768;
                for (int i = 0; i < 256; ++i)
                    table.append(qRgb(p[3 * i], p[3 * i + 1], p[3 * i + 2]));
            } else {
                for (int i = 0; i < 256; ++i)
                    table.append(qRgb(i, i, i));
            }
            image.setColorTable(table);
        } else {
            // Four one-bit planes form indexes up to 15 and need 16 colours; a single plane of 2
            // bits needs 4, of 4 bits 16.
            image.setColorTable(HeaderPalette(h, bits == 1 ? 16 : 1 << bits));
        }
        for (int y = 0; y < height; ++y) {
            const uchar *line = out + y * lineBytes;
            uchar *dest = image.scanLine(y);
            for (int x = 0; x < width; ++x) {
                int index = 0;
                if (bits == 8) {
                    index = line[x];
                } else if (bits == 1) {
                    for (int p = 0; p < 4; ++p) {
                        // Plane p supplies bit p of the index. For x = 10 that is byte 1, shifted
                        // right by 5; set bits in planes 0 and 2 give index 5.
                        const uchar bit = (line[p * bytesPerLine + x / 8] >> (7 - x % 8)) & 1;
                        index |= bit << p;
                    }
                } else {
                    const int perByte = 8 / bits;
                    // The leftmost pixel sits in the highest bits: at 4 bits, x = 0 shifts by 4
                    // and x = 1 by 0; at 2 bits, x = 1 shifts by 4.
                    const int shift = 8 - bits * (x % perByte + 1);
                    index = (line[x / perByte] >> shift) & ((1 << bits) - 1);
                }
                dest[x] = uchar(index);
            }
        }
    } else {
        const bool alpha = planes == 4;
        image = QImage(width, height, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB888);
        if (image.isNull())
            return image;
        for (int y = 0; y < height; ++y) {
            const uchar *line = out + y * lineBytes;
            uchar *dest = image.scanLine(y);
            for (int x = 0; x < width; ++x) {
                const uchar r = line[x];
                const uchar g = line[bytesPerLine + x];
                const uchar b = line[2 * bytesPerLine + x];
                if (alpha) {
                    // ARGB32 pixels are whole QRgb words, so they are stored as such; RGB888 below
                    // is three separate bytes in a fixed order.
                    reinterpret_cast<QRgb *>(dest)[x] = qRgba(r, g, b, line[3 * bytesPerLine + x]);
                } else {
                    dest[3 * x] = r;
                    dest[3 * x + 1] = g;
                    dest[3 * x + 2] = b;
                }
            }
        }
    }
    return image;
}

namespace
{

// Run-length codes one plane of one line, so a run written here never crosses into the next plane
// or line. The count has six bits, hence the limit of 63.
void EncodeLine(const uchar *line, int count, QByteArray &out)
{
    int i = 0;
    while (i < count) {
        const uchar c = line[i];
        int run = 1;
        while (i + run < count && run < 63 && line[i + run] == c)
            ++run;
        // A single byte of C0 or more would be read as a count, so it is written as a run of one:
        // C8 becomes C1 C8. Three bytes of 05 become C3 05, a lone 05 stays as it is.
        if (run > 1 || (c & 0xC0) == 0xC0)
            out.append(char(0xC0 | run));
        out.append(char(c));
        i += run;
    }
}

} // namespace

bool WritePcx(const QImage &picture, int dotsPerInchX, int dotsPerInchY, QIODevice *device)
{
    QImage image = picture;
    int bits = 8;
    int planes = 1;
    if (image.format() == QImage::Format_Mono) {
        bits = 1;
        // PCX draws a set bit white.
        const QList<QRgb> table = image.colorTable();
        const bool inverted = table.size() == 2 && qGray(table.at(0)) > qGray(table.at(1));
        if (inverted) {
            // Flipping keeps the look when index 0 is the lighter colour. The QImage detaches
            // first, so the caller's picture is unchanged.
            image.invertPixels();
        }
    } else if (image.format() != QImage::Format_Indexed8) {
        // All remaining formats, MonoLSB included, become three planes of 8 bits; transparency is
        // not kept.
        image = image.convertToFormat(QImage::Format_RGB888);
        planes = 3;
    }
    const int width = image.width();
    const int height = image.height();
    int bytesPerLine = (width * bits + 7) / 8;
    // Lines get an even length: 17 one-bit columns need 3 bytes and take 4.
    bytesPerLine += bytesPerLine % 2;

    QByteArray data(HeaderSize, '\0');
    uchar *h = reinterpret_cast<uchar *>(data.data());
    h[0] = 0x0A;
    h[1] = 5;
    h[2] = 1;
    h[3] = uchar(bits);
    // The first column and row stay 0 from the fill, so the last ones are one less than the sizes;
    // ReadPcx adds the one again.
    Put16(h + 8, width - 1);
    Put16(h + 10, height - 1);
    Put16(h + 12, dotsPerInchX);
    Put16(h + 14, dotsPerInchY);
    h[65] = uchar(planes);
    Put16(h + 66, bytesPerLine);
    h[68] = 1;

    QByteArray line(qsizetype(bytesPerLine) * planes, '\0');
    uchar *l = reinterpret_cast<uchar *>(line.data());
    for (int y = 0; y < height; ++y) {
        // Clears the padding byte, which the copying below does not reach.
        line.fill('\0');
        const uchar *src = image.constScanLine(y);
        if (planes == 3) {
            for (int x = 0; x < width; ++x) {
                l[x] = src[3 * x];
                l[bytesPerLine + x] = src[3 * x + 1];
                l[2 * bytesPerLine + x] = src[3 * x + 2];
            }
        } else {
            std::memcpy(l, src, size_t((width * bits + 7) / 8));
            if (bits == 1 && width % 8) // the bits past the last column stay clear
                l[width / 8] &= uchar(0xFF << (8 - width % 8));
        }
        for (int p = 0; p < planes; ++p)
            EncodeLine(l + p * bytesPerLine, bytesPerLine, data);
    }
    if (bits == 8 && planes == 1) {
        data.append(char(12));
        const QList<QRgb> table = image.colorTable();
        // Always 256 entries, missing ones black: the reader finds the marker by counting 769
        // bytes back from the end.
        for (int i = 0; i < 256; ++i) {
            const QRgb c = i < table.size() ? table.at(i) : qRgb(0, 0, 0);
            data.append(char(qRed(c))).append(char(qGreen(c))).append(char(qBlue(c)));
        }
    }
    // A partial write counts as failure, as does the -1 of a device error.
    return device->write(data) == data.size();
}
