#pragma once

// Hand-built AVI files for the tests of the AVI reader and the player: a RIFF
// "AVI " file with a video stream (24-, 32- or 8-bit frames stored bottom-up,
// or Motion-JPEG) and optionally a PCM audio stream, interleaved in "movi".

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QList>
#include <QtEndian>

#include <algorithm>

namespace avitest
{

struct AviSpec {
    QByteArray codec = "DIB "; // "DIB " or "MJPG"
    QByteArray compression; // written instead of the codec's own when set
    int bitCount = 24; // 8, 24 or 32 for "DIB "
    QList<QImage> frames;
    quint32 scale = 1;
    quint32 rate = 10; // frames per second = rate / scale
    bool frameRectInHeader = true;
    bool topDown = false; // negative height
    QList<int> emptyFrames; // frames stored as empty chunks (repeat the one before)
    bool stripHuffmanTables = false; // Motion-JPEG as cameras write it
    // Audio: 16-bit mono PCM; empty = no audio stream.
    QByteArray audio;
    int sampleRate = 8000;
    int audioChunks = 3;
    // The audio stream header's scale and rate; 0 takes the PCM format's own.
    quint32 audioScale = 0;
    quint32 audioRate = 0;
    int recLists = 0; // the chunks wrapped in this many nested "rec " lists
};

inline QByteArray U32(quint32 v)
{
    QByteArray b(4, '\0');
    qToLittleEndian(v, b.data());
    return b;
}

inline QByteArray U16(quint16 v)
{
    QByteArray b(2, '\0');
    qToLittleEndian(v, b.data());
    return b;
}

inline QByteArray Chunk(const QByteArray &id, const QByteArray &data)
{
    QByteArray c = id + U32(quint32(data.size())) + data;
    if (data.size() % 2 != 0)
        c.append('\0');
    return c;
}

inline QByteArray List(const QByteArray &type, const QByteArray &data)
{
    return Chunk("LIST", type + data);
}

// The frame picture as 256 colours: the palette is the picture's own colours.
inline QList<QRgb> PaletteOf(const QList<QImage> &frames)
{
    QList<QRgb> palette;
    for (const QImage &frame : frames)
        for (int y = 0; y < frame.height(); ++y)
            for (int x = 0; x < frame.width(); ++x)
                if (!palette.contains(frame.pixel(x, y) | 0xff000000u) && palette.size() < 256)
                    palette.append(frame.pixel(x, y) | 0xff000000u);
    while (palette.size() < 256)
        palette.append(0xff000000u);
    return palette;
}

inline QByteArray DibData(
    const QImage &frame, int bitCount, bool topDown, const QList<QRgb> &palette)
{
    const int stride = (frame.width() * bitCount + 31) / 32 * 4;
    QByteArray data;
    for (int row = 0; row < frame.height(); ++row) {
        const int y = topDown ? row : frame.height() - 1 - row;
        QByteArray line(stride, '\0');
        for (int x = 0; x < frame.width(); ++x) {
            const QRgb p = frame.pixel(x, y);
            if (bitCount == 8) {
                line[x] = char(palette.indexOf(p | 0xff000000u));
            } else {
                const int bytes = bitCount / 8;
                line[x * bytes] = char(qBlue(p));
                line[x * bytes + 1] = char(qGreen(p));
                line[x * bytes + 2] = char(qRed(p));
            }
        }
        data += line;
    }
    return data;
}

// Removes every DHT segment (FF C4) from a JPEG stream.
inline QByteArray WithoutHuffmanTables(const QByteArray &jpeg)
{
    QByteArray out = jpeg.left(2);
    int pos = 2;
    while (pos + 4 <= jpeg.size() && uchar(jpeg[pos]) == 0xFF) {
        const uchar marker = uchar(jpeg[pos + 1]);
        if (marker == 0xDA) { // start of scan: the rest is data
            out += jpeg.mid(pos);
            return out;
        }
        const int length = (uchar(jpeg[pos + 2]) << 8) | uchar(jpeg[pos + 3]);
        if (marker != 0xC4)
            out += jpeg.mid(pos, length + 2);
        pos += length + 2;
    }
    out += jpeg.mid(pos);
    return out;
}

inline QByteArray JpegData(const QImage &frame, bool strip)
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    frame.convertToFormat(QImage::Format_RGB32).save(&buffer, "JPG", 95);
    return strip ? WithoutHuffmanTables(data) : data;
}

inline QByteArray BuildAvi(const AviSpec &spec)
{
    const QImage &first = spec.frames.first();
    const int width = first.width();
    const int height = first.height();
    const bool mjpeg = spec.codec == "MJPG";
    const bool withAudio = !spec.audio.isEmpty();
    const QList<QRgb> palette = spec.bitCount == 8 ? PaletteOf(spec.frames) : QList<QRgb>();

    QByteArray avih = U32(quint32(1000000ull * spec.scale / spec.rate)) + U32(0) + U32(0)
        + U32(0x10) + U32(quint32(spec.frames.size())) + U32(0) + U32(withAudio ? 2 : 1) + U32(0)
        + U32(quint32(width)) + U32(quint32(height)) + QByteArray(16, '\0');

    const auto streamHeader = [&](const QByteArray &type, const QByteArray &handler, quint32 scale,
                                  quint32 rate, quint32 length, quint32 sampleSize, bool rect) {
        QByteArray h = type + handler + U32(0) + U16(0) + U16(0) + U32(0) + U32(scale) + U32(rate)
            + U32(0) + U32(length) + U32(0) + U32(quint32(-1)) + U32(sampleSize);
        if (rect)
            h += U16(0) + U16(0) + U16(quint16(width)) + U16(quint16(height));
        else
            h += QByteArray(8, '\0');
        return h;
    };

    const int bits = mjpeg ? 24 : spec.bitCount;
    QByteArray bih = U32(40) + U32(quint32(width)) + U32(quint32(spec.topDown ? -height : height))
        + U16(1) + U16(quint16(bits))
        + (!spec.compression.isEmpty() ? spec.compression
                : mjpeg                ? QByteArray("MJPG")
                                       : U32(0))
        + U32(0) + U32(0) + U32(0) + U32(spec.bitCount == 8 && !mjpeg ? 256 : 0) + U32(0);
    if (spec.bitCount == 8 && !mjpeg)
        for (QRgb c : palette)
            bih += QByteArray(1, char(qBlue(c))) + char(qGreen(c)) + char(qRed(c)) + char(0);

    QByteArray strls = List("strl",
        Chunk("strh",
            streamHeader("vids", mjpeg ? "MJPG" : "DIB ", spec.scale, spec.rate,
                quint32(spec.frames.size()), 0, spec.frameRectInHeader))
            + Chunk("strf", bih));
    if (withAudio) {
        const int blockAlign = 2;
        QByteArray wfx = U16(1) + U16(1) + U32(quint32(spec.sampleRate))
            + U32(quint32(spec.sampleRate * blockAlign)) + U16(blockAlign) + U16(16) + U16(0);
        strls += List("strl",
            Chunk("strh",
                streamHeader("auds", QByteArray(4, '\0'),
                    spec.audioScale ? spec.audioScale : quint32(blockAlign),
                    spec.audioRate ? spec.audioRate : quint32(spec.sampleRate * blockAlign),
                    quint32(spec.audio.size() / blockAlign),
                    blockAlign, false))
                + Chunk("strf", wfx));
    }
    const QByteArray hdrl = List("hdrl", Chunk("avih", avih) + strls);

    QByteArray movi;
    QList<QByteArray> audioParts;
    if (withAudio) {
        const int part = (spec.audio.size() / 2 + spec.audioChunks - 1) / spec.audioChunks * 2;
        for (int i = 0; i < spec.audio.size(); i += part)
            audioParts.append(spec.audio.mid(i, part));
    }
    for (int i = 0; i < spec.frames.size(); ++i) {
        QByteArray data;
        if (!spec.emptyFrames.contains(i))
            data = mjpeg ? JpegData(spec.frames[i], spec.stripHuffmanTables)
                         : DibData(spec.frames[i], spec.bitCount, spec.topDown, palette);
        movi += Chunk(mjpeg ? "00dc" : "00db", data);
        if (i < audioParts.size())
            movi += Chunk("01wb", audioParts[i]);
    }
    for (qsizetype i = spec.frames.size(); i < audioParts.size(); ++i)
        movi += Chunk("01wb", audioParts[i]);

    for (int i = 0; i < spec.recLists; ++i)
        movi = List("rec ", movi);
    const QByteArray body = "AVI " + hdrl + List("movi", movi);
    return "RIFF" + U32(quint32(body.size())) + body;
}

// count frames of width × height, each in one colour of its own, with a
// white 8 × 8 marker at the top left.
inline QList<QImage> ColourFrames(int count, int width = 16, int height = 8)
{
    QList<QImage> frames;
    for (int i = 0; i < count; ++i) {
        QImage frame(width, height, QImage::Format_RGB32);
        frame.fill(QColor::fromHsv((i * 47) % 360, 200, 220));
        for (int y = 0; y < std::min(8, height); ++y)
            for (int x = 0; x < std::min(8, width); ++x)
                frame.setPixel(x, y, qRgb(255, 255, 255));
        frames.append(frame);
    }
    return frames;
}

// count samples of 16-bit PCM whose values count up from 0.
inline QByteArray CountingSamples(int count)
{
    QByteArray data;
    for (int i = 0; i < count; ++i)
        data += U16(quint16(i));
    return data;
}

} // namespace avitest
