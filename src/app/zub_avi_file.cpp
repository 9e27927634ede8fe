/*
 * Reads an AVI file whole into memory and hands out its video frames as pictures and its PCM audio
 * as bytes. Open runs Parse, which walks the RIFF chunks, collects the streams from the header
 * list and notes for each stream where its chunks lie in m_data; SetUpVideo and SetUpAudio then
 * check the formats and settle lengths and rates. The later calls decode on demand from these
 * offsets, so m_data must not change while a file is open. A video problem makes Open fail, while
 * an audio problem only leaves the clip without sound.
 */
#include "app/zub_avi_file.h"

#include "app/app_logging.h"

#include <QFile>
#include <QIODevice>
#include <QImageReader>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <limits>

#include <jpeglib.h>
// after jpeglib.h, which it needs
#include <jerror.h>

using namespace Qt::StringLiterals;

namespace
{

// Larger files are no start animation.
constexpr qint64 MaxFileSize = qint64(512) * 1024 * 1024;
// Bounds both sides of a picture, in the JPEG path and the uncompressed one, before any size is
// multiplied out.
constexpr int MaxFrameSide = 16384;

// Puts the little-endian number together byte by byte, so neither the alignment of p nor the byte
// order of the machine matters: 10 27 00 00 (hex) gives 10000. The caller must have checked that
// four bytes are there.
quint32 U32(const char *p)
{
    const auto *b = reinterpret_cast<const uchar *>(p);
    return quint32(b[0]) | quint32(b[1]) << 8 | quint32(b[2]) << 16 | quint32(b[3]) << 24;
}

quint16 U16(const char *p)
{
    const auto *b = reinterpret_cast<const uchar *>(p);
    return quint16(b[0] | b[1] << 8);
}

// The same two bytes with the top bit as sign: FF FF gives -1.
qint16 S16(const char *p)
{
    return qint16(U16(p));
}

bool IsFourCC(const char *p, const char *fourCC)
{
    return std::memcmp(p, fourCC, 4) == 0;
}

// The length is checked first because the array may hold fewer than four characters.
bool SameFourCCNoCase(const QByteArray &a, const char *b)
{
    return a.size() == 4 && qstrnicmp(a.constData(), b, 4) == 0;
}

// Whether a picture of this size may be made: Qt's allocation limit for
// pictures (megabytes, 0 for none) over four bytes per pixel.
bool PictureFits(qint64 width, qint64 height)
{
    // A limit of 256 megabytes is 268435456 bytes, which a picture of 8192 × 8192 just meets.
    const qint64 limit = qint64(QImageReader::allocationLimit()) << 20;
    return limit <= 0 || width * height * 4 <= limit;
}

// a × b / c rounded to the nearest integer, for non-negative values. The
// product is taken in 128 bits, since a file's scale and rate reach 2^32
// each; a quotient beyond 64 bits gives the largest value.
qint64 MulDivRound(qint64 a, qint64 b, qint64 c)
{
    if (c <= 0 || a <= 0 || b <= 0)
        return 0;
    // Half the divisor is added before dividing, which does the rounding: 66666 × 1000 / 1000000
    // gives 67, not 66.
    const unsigned __int128 quotient
        = (static_cast<unsigned __int128>(a) * static_cast<unsigned __int128>(b)
              + static_cast<unsigned __int128>(c / 2))
        / static_cast<unsigned __int128>(c);
    constexpr qint64 largest = std::numeric_limits<qint64>::max();
    return quotient > static_cast<unsigned __int128>(largest) ? largest : qint64(quotient);
}

// Reads the whole device, asking for no more memory than the data needs:
// a file as long as it is, a stream in steps; false when it holds more than
// limit bytes.
bool ReadAllUpTo(QIODevice *device, qint64 limit, QByteArray &data)
{
    data.clear();
    if (!device->isSequential()) {
        // Counts from the device's current position, so a device already read in part gives only
        // its rest.
        const qint64 remaining = device->size() - device->pos();
        if (remaining > limit)
            return false;
        data = device->read(std::max<qint64>(remaining, 0));
        return true;
    }
    constexpr qint64 Step = 65536;
    for (;;) {
        const QByteArray chunk = device->read(Step);
        // An empty read counts as the end of the stream.
        if (chunk.isEmpty())
            return true;
        // Checked before appending, so data never grows beyond the limit.
        if (data.size() + chunk.size() > limit)
            return false;
        data += chunk;
    }
}

// --- JPEG through libjpeg ---------------------------------------------------

struct TJpegErrorManager {
    // Has to stay the first member: libjpeg knows only the address of Base, and JpegErrorExit
    // casts it back to the whole struct.
    jpeg_error_mgr Base;
    std::jmp_buf Jump;
};

// libjpeg does not expect this function to return, and its default one ends the program. The jump
// leads back to the setjmp in DecodeJpegInto, which must still be running.
[[noreturn]] void JpegErrorExit(j_common_ptr info)
{
    auto *manager = reinterpret_cast<TJpegErrorManager *>(info->err);
    std::longjmp(manager->Jump, 1);
}

// The default would write the message to the standard error output.
void JpegSilentMessage(j_common_ptr) { }

// A frame whose data ends before its picture does (the data runs out, or a
// marker comes in the middle of it) is damaged: libjpeg would go on and fill
// the rest, as much work for a few bytes as for a whole frame.
void JpegStopAtTheEndOfTheData(j_common_ptr info, int level)
{
    const int code = info->err->msg_code;
    // A negative level marks a warning. Other warnings are let through, so a slightly damaged
    // frame is still shown.
    if (level < 0 && (code == JWRN_JPEG_EOF || code == JWRN_HIT_MARKER))
        JpegErrorExit(info);
}

// Kept free of objects with destructors between setjmp and the last call into
// libjpeg, so that the jump back leaves nothing behind.
bool DecodeJpegInto(const uchar *data, unsigned long size, QImage *target)
{
    jpeg_decompress_struct info;
    TJpegErrorManager errors;
    // The error handlers have to be in place before jpeg_create_decompress, which may itself
    // report an error.
    info.err = jpeg_std_error(&errors.Base);
    errors.Base.error_exit = JpegErrorExit;
    errors.Base.output_message = JpegSilentMessage;
    errors.Base.emit_message = JpegStopAtTheEndOfTheData;
    // Returns 0 at first; a libjpeg error comes back here with 1, and the decoder's memory and the
    // half-filled picture are given up.
    if (setjmp(errors.Jump)) {
        jpeg_destroy_decompress(&info);
        *target = QImage();
        return false;
    }
    jpeg_create_decompress(&info);
    // libjpeg reads straight from these bytes, so they must stay valid until decoding ends.
    jpeg_mem_src(&info, data, size);
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    // The size in the header is judged before memory for the picture is asked for, as a few bytes
    // of data can announce a huge picture.
    if (info.image_width == 0 || info.image_height == 0 || info.image_width > MaxFrameSide
        || info.image_height > MaxFrameSide || !PictureFits(info.image_width, info.image_height)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    // Matches the byte order of Format_RGB32 on little-endian machines, so rows can be decoded
    // straight into the picture. It has to come after jpeg_read_header, which sets its own
    // default.
    info.out_color_space = JCS_EXT_BGRX;
    jpeg_start_decompress(&info);
    *target = QImage(int(info.output_width), int(info.output_height), QImage::Format_RGB32);
    if (target->isNull()) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    // libjpeg advances output_scanline with each row it delivers, which is what ends the loop.
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = target->scanLine(int(info.output_scanline));
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

} // namespace

QImage DecodeJpegFrame(const QByteArray &data)
{
    if (data.size() < 4)
        return QImage();
    QImage image;
    if (!DecodeJpegInto(reinterpret_cast<const uchar *>(data.constData()),
            static_cast<unsigned long>(data.size()), &image))
        return QImage();
    // The BGRX order of libjpeg-turbo leaves the fourth byte undefined.
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] |= 0xff000000u;
    }
    return image;
}

// --- opening ----------------------------------------------------------------

bool TAviFile::Open(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        // Closes first, so that a failed opening does not leave the previous file's data behind;
        // Close also clears the error text, so Fail has to come after it.
        Close();
        return Fail(u"Cannot open the file %1: %2"_s.arg(fileName, file.errorString()));
    }
    // The local file may go away on return, since its content is read whole.
    return Open(&file);
}

bool TAviFile::Open(QIODevice *device)
{
    Close();
    if (device == nullptr || !device->isReadable())
        return Fail(u"No readable device"_s);
    if (!ReadAllUpTo(device, MaxFileSize, m_data)) {
        m_data.clear();
        return Fail(u"The file is too large for an animation"_s);
    }
    if (!Parse()) {
        m_data.clear();
        m_streams.clear();
        return false;
    }
    // Set only after parsing has succeeded; until then DecodeFrame gives no picture.
    m_open = true;
    return true;
}

// Parsing relies on this clean state: the stream indexes are set only while they are negative, and
// the palette and the audio starts are appended to. A new member that holds data of the file has
// to be reset here too.
void TAviFile::Close()
{
    m_data.clear();
    m_streams.clear();
    m_videoIndex = -1;
    m_audioIndex = -1;
    m_video = TStream();
    m_audio = TStream();
    m_audioFormat = TAviAudioFormat();
    m_audioStarts.clear();
    m_audioBytes = 0;
    m_hasAudio = false;
    m_open = false;
    m_mjpeg = false;
    m_bitCount = 0;
    m_width = 0;
    m_height = 0;
    m_palette.clear();
    m_errorText.clear();
}

// Gives false in every case, so that callers can report and leave in one statement.
bool TAviFile::Fail(const QString &text)
{
    m_errorText = text;
    qCDebug(lcApp) << "AVI:" << text;
    return false;
}

bool TAviFile::Parse()
{
    const qsizetype total = m_data.size();
    const char *d = m_data.constData();
    // Twelve bytes are the RIFF code, the size and the form type.
    if (total < 12 || !IsFourCC(d, "RIFF") || !IsFourCC(d + 8, "AVI "))
        return Fail(u"The file is no AVI file"_s);

    // The RIFF lists one after another: "AVI " first, "AVIX" extensions after.
    qsizetype riff = 0;
    bool headerSeen = false;
    while (riff + 12 <= total && IsFourCC(d + riff, "RIFF")) {
        // The stated size is cut to the bytes present, so a file that breaks off is read as far as
        // it goes.
        const qsizetype riffEnd
            = std::min<qsizetype>(total, riff + 8 + qsizetype(U32(d + riff + 4)));
        qsizetype pos = riff + 12;
        while (pos + 8 <= riffEnd) {
            const qsizetype size = qsizetype(U32(d + pos + 4));
            const qsizetype dataBegin = pos + 8;
            const qsizetype dataEnd = std::min(riffEnd, dataBegin + size);
            if (IsFourCC(d + pos, "LIST") && dataEnd - dataBegin >= 4) {
                // Only the first header list counts; a second would add streams again and shift
                // the numbering.
                if (IsFourCC(d + dataBegin, "hdrl") && !headerSeen) {
                    headerSeen = true;
                    if (!ParseHeaderList(dataBegin + 4, dataEnd))
                        return false;
                } else if (IsFourCC(d + dataBegin, "movi")) {
                    // Chunks are assigned to the streams known so far, so a movi list that comes
                    // before the header list contributes nothing.
                    ParseMovi(dataBegin + 4, dataEnd, 0);
                }
            }
            if (dataBegin + size >= riffEnd)
                break;
            // Chunks begin at even distances: a size of 5 is followed by one filler byte, and the
            // next chunk starts 14 bytes after this one.
            pos = dataBegin + size + (size & 1);
        }
        // Uses the stated size, not the one cut to the file, so a list that runs past the end also
        // ends the loop.
        const qsizetype next = riff + 8 + qsizetype(U32(d + riff + 4));
        riff = next + (next & 1);
    }
    if (!headerSeen)
        return Fail(u"The file has no AVI header"_s);

    // The first stream of each kind is taken; further ones stay in m_streams unused.
    for (int i = 0; i < int(m_streams.size()); ++i) {
        if (m_videoIndex < 0 && m_streams[size_t(i)].Info.Type == "vids")
            m_videoIndex = i;
        else if (m_audioIndex < 0 && m_streams[size_t(i)].Info.Type == "auds")
            m_audioIndex = i;
    }
    if (m_videoIndex < 0)
        return Fail(u"The file has no video stream"_s);
    if (!SetUpVideo(m_streams[size_t(m_videoIndex)]))
        return false;
    if (m_audioIndex >= 0 && !SetUpAudio(m_streams[size_t(m_audioIndex)]))
        qCDebug(lcApp) << "AVI: audio stream left out:" << m_errorText;
    // SetUpAudio may have left a text behind, although the file as a whole opens.
    m_errorText.clear();
    return true;
}

// Collects one TStream per strl list, in file order. That order matters: the two digits at the
// start of a movi chunk's code are the index into m_streams.
bool TAviFile::ParseHeaderList(qsizetype begin, qsizetype end)
{
    const char *d = m_data.constData();
    quint32 microSecondsPerFrame = 0;
    qsizetype pos = begin;
    while (pos + 8 <= end) {
        const qsizetype size = qsizetype(U32(d + pos + 4));
        const qsizetype dataBegin = pos + 8;
        const qsizetype dataEnd = std::min(end, dataBegin + size);
        if (IsFourCC(d + pos, "avih") && dataEnd - dataBegin >= 4) {
            // Kept for streams further on in the list whose own rate is unusable.
            microSecondsPerFrame = U32(d + dataBegin);
        } else if (IsFourCC(d + pos, "LIST") && dataEnd - dataBegin >= 4
            && IsFourCC(d + dataBegin, "strl")) {
            TStream stream;
            qsizetype inner = dataBegin + 4;
            while (inner + 8 <= dataEnd) {
                const qsizetype innerSize = qsizetype(U32(d + inner + 4));
                const qsizetype innerBegin = inner + 8;
                const qsizetype innerEnd = std::min(dataEnd, innerBegin + innerSize);
                const char *p = d + innerBegin;
                // The fields up to the sample size take 48 bytes; the frame rectangle behind them
                // is optional and needs 56.
                if (IsFourCC(d + inner, "strh") && innerEnd - innerBegin >= 48) {
                    TAviStreamInfo &info = stream.Info;
                    info.Type = QByteArray(p, 4);
                    info.Handler = QByteArray(p + 4, 4);
                    info.Scale = U32(p + 20);
                    info.Rate = U32(p + 24);
                    info.Start = U32(p + 28);
                    info.Length = U32(p + 32);
                    info.SampleSize = U32(p + 44);
                    if (innerEnd - innerBegin >= 56) {
                        const int left = S16(p + 48);
                        const int top = S16(p + 50);
                        const int right = S16(p + 52);
                        const int bottom = S16(p + 54);
                        // Right and bottom lie just outside the rectangle, while QRect's corners
                        // are inside it: 0, 0, 320, 240 becomes the corners (0, 0) and (319, 239),
                        // a size of 320 × 240. An empty rectangle is left for SetUpVideo to fill
                        // in.
                        if (right > left && bottom > top)
                            info.FrameRect
                                = QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
                    }
                } else if (IsFourCC(d + inner, "strf")) {
                    // Kept as raw bytes, since their meaning depends on the stream's type, which
                    // strh gives.
                    stream.Format = QByteArray(p, innerEnd - innerBegin);
                }
                if (innerBegin + innerSize >= dataEnd)
                    break;
                inner = innerBegin + innerSize + (innerSize & 1);
            }
            // A frame time of 40000 becomes 40000 / 1000000 second, or 25 frames a second; without
            // one, 66666 gives about 15.
            if (stream.Info.Type == "vids" && (stream.Info.Scale == 0 || stream.Info.Rate == 0)) {
                // The main header's frame time stands in for a broken rate.
                stream.Info.Scale = microSecondsPerFrame > 0 ? microSecondsPerFrame : 66666;
                stream.Info.Rate = 1000000;
            }
            // Added even when strh or strf is missing, so that the numbers of the following
            // streams stay right.
            m_streams.push_back(std::move(stream));
        }
        if (dataBegin + size >= end)
            break;
        pos = dataBegin + size + (size & 1);
    }
    return true;
}

// Notes the position and size of each chunk that belongs to a known stream; nothing is copied.
void TAviFile::ParseMovi(qsizetype begin, qsizetype end, int depth)
{
    const char *d = m_data.constData();
    qsizetype pos = begin;
    while (pos + 8 <= end) {
        const qsizetype size = qsizetype(U32(d + pos + 4));
        const qsizetype dataBegin = pos + 8;
        const qsizetype dataEnd = std::min(end, dataBegin + size);
        if (IsFourCC(d + pos, "LIST")) {
            // "rec " lists only group chunks, so their content is treated as if it stood directly
            // in movi. The depth limit bounds the recursion for files that nest them.
            if (depth < 2 && dataEnd - dataBegin >= 4 && IsFourCC(d + dataBegin, "rec "))
                ParseMovi(dataBegin + 4, dataEnd, depth + 1);
        } else {
            const char c0 = d[pos];
            const char c1 = d[pos + 1];
            // "01wb" is audio data of stream 1. Codes that do not begin with two digits, such as
            // index chunks, are passed over.
            if (c0 >= '0' && c0 <= '9' && c1 >= '0' && c1 <= '9') {
                const size_t stream = size_t((c0 - '0') * 10 + (c1 - '0'));
                const QByteArray kind(d + pos + 2, 2);
                if (stream < m_streams.size()) {
                    const QByteArray &type = m_streams[stream].Info.Type;
                    // The kind has to suit the type of the stream, which keeps palette changes and
                    // the like out of the frame list. Empty chunks are kept, because each stands
                    // for a frame of its own.
                    if ((type == "vids" && (kind == "dc" || kind == "db"))
                        || (type == "auds" && kind == "wb"))
                        m_streams[stream].Chunks.push_back(
                            TChunk { dataBegin, dataEnd - dataBegin });
                }
            }
        }
        if (dataBegin + size >= end)
            break;
        pos = dataBegin + size + (size & 1);
    }
}

bool TAviFile::SetUpVideo(const TStream &stream)
{
    m_video = stream;
    const QByteArray &format = stream.Format;
    // The fixed part of the bitmap header takes 40 bytes, and the fields below are read from it.
    if (format.size() < 40)
        return Fail(u"The video stream has no picture format"_s);
    const char *f = format.constData();
    const quint32 headerSize = U32(f);
    const qint32 width = qint32(U32(f + 4));
    const qint32 height = qint32(U32(f + 8));
    const int bitCount = U16(f + 14);
    const QByteArray compression(f + 16, 4);
    const quint32 colorsUsed = U32(f + 32);
    // A negative height is valid and means rows stored from the top down. The lower bound also
    // keeps std::abs below from meeting a value it cannot negate.
    if (width <= 0 || width > MaxFrameSide || height == 0 || height > MaxFrameSide
        || height < -MaxFrameSide)
        return Fail(u"The video stream has an invalid picture size"_s);
    if (!PictureFits(width, std::abs(height)))
        return Fail(u"picture too large: %1 × %2"_s.arg(width).arg(std::abs(height)));

    const bool uncompressed = U32(f + 16) == 0 || SameFourCCNoCase(compression, "DIB ")
        || SameFourCCNoCase(compression, "RGB ") || SameFourCCNoCase(compression, "RAW ");
    m_mjpeg = SameFourCCNoCase(compression, "MJPG") || SameFourCCNoCase(compression, "AVRN")
        || SameFourCCNoCase(compression, "JPEG");
    if (!uncompressed && !m_mjpeg)
        return Fail(
            u"The video codec %1 is not supported"_s.arg(QString::fromLatin1(compression.toHex())));
    // The bit count matters for uncompressed frames only; a JPEG frame carries its own format.
    if (uncompressed && bitCount != 8 && bitCount != 16 && bitCount != 24 && bitCount != 32)
        return Fail(u"%1 bits per pixel are not supported"_s.arg(bitCount));
    m_bitCount = bitCount;
    m_width = width;
    m_height = height;
    if (uncompressed && bitCount == 8) {
        // 0 stands for the full 256 colours, and larger counts are cut to that.
        const qsizetype colours = colorsUsed == 0 || colorsUsed > 256 ? 256 : qsizetype(colorsUsed);
        // The palette follows the header, whose stated size may exceed 40. If that size points
        // past the data, no entry is read.
        const qsizetype first = std::max<qsizetype>(40, qsizetype(headerSize));
        for (qsizetype i = 0; i < colours && first + i * 4 + 4 <= format.size(); ++i) {
            // Entries are stored as blue, green, red and an unused byte.
            const char *q = f + first + i * 4;
            m_palette.append(qRgb(uchar(q[2]), uchar(q[1]), uchar(q[0])));
        }
        // Filled up with black, so that any pixel byte is a valid index in DecodeDib.
        while (m_palette.size() < 256)
            m_palette.append(qRgb(0, 0, 0));
    }

    TAviStreamInfo &info = m_video.Info;
    const quint32 chunks = quint32(m_video.Chunks.size());
    // The header may promise more frames than the file holds: with 100 stated and 80 chunks found,
    // 80 count. DecodeFrame uses the frame number as an index into the chunks.
    if (info.Length == 0 || info.Length > chunks)
        info.Length = chunks;
    if (info.Length == 0)
        return Fail(u"The video stream has no frames"_s);
    if (info.Start >= info.Length)
        info.Start = 0;
    if (info.FrameRect.isEmpty())
        info.FrameRect = QRect(0, 0, width, std::abs(height));
    return true;
}

bool TAviFile::SetUpAudio(const TStream &stream)
{
    const QByteArray &format = stream.Format;
    if (format.size() < 16)
        return Fail(u"The audio stream has no format"_s);
    const char *f = format.constData();
    const int tag = U16(f);
    TAviAudioFormat audio;
    audio.Channels = U16(f + 2);
    audio.SampleRate = int(U32(f + 4));
    audio.BlockAlign = U16(f + 12);
    audio.BitsPerSample = U16(f + 14);
    if (tag != 1 && tag != 0xFFFE)
        return Fail(u"The audio stream is not PCM"_s);
    // A rate too large for int turns negative above and is refused here. The block size must match
    // the other fields, as with 2 channels of 16 bits and 4 bytes.
    if (audio.Channels < 1 || audio.Channels > 8 || audio.SampleRate <= 0
        || (audio.BitsPerSample != 8 && audio.BitsPerSample != 16 && audio.BitsPerSample != 32)
        || audio.BlockAlign != audio.Channels * audio.BitsPerSample / 8)
        return Fail(u"The audio format is not usable"_s);
    // Stored only after the checks, so a refused stream leaves m_audio as Close set it.
    m_audio = stream;
    TAviStreamInfo &info = m_audio.Info;
    if (info.SampleSize == 0)
        info.SampleSize = quint32(audio.BlockAlign);
    // Rate over scale is the number of samples per second, so these values give the format's own
    // sample rate.
    if (info.Scale == 0 || info.Rate == 0) {
        info.Scale = 1;
        info.Rate = quint32(audio.SampleRate);
    }
    m_audioFormat = audio;
    // Records where each chunk begins in the audio data taken as one run: sizes 1000, 500 and 800
    // give the starts 0, 1000 and 1500 and a total of 2300. ReadAudio searches these starts.
    qint64 offset = 0;
    for (const TChunk &chunk : m_audio.Chunks) {
        m_audioStarts.push_back(offset);
        offset += chunk.Size;
    }
    m_audioBytes = offset;
    // AudioSampleCount works from m_audioBytes, so the total has to be set first.
    m_hasAudio = AudioSampleCount() > 0;
    return m_hasAudio || Fail(u"The audio stream holds no samples"_s);
}

// --- frames -----------------------------------------------------------------

int TAviFile::FrameInterval() const
{
    // Scale over rate is the length of a frame in seconds: 1 / 25 gives 40 ms. Above 2000 frames a
    // second the result rounds to 0.
    return int(std::min<qint64>(
        MulDivRound(m_video.Info.Scale, 1000, m_video.Info.Rate), std::numeric_limits<int>::max()));
}

QImage TAviFile::DecodeFrame(int frame) const
{
    if (!m_open || frame < 0 || frame >= FrameCount())
        return QImage();
    // An empty chunk (a dropped frame) shows the frame before it.
    int index = frame;
    // With chunk sizes 900, 0 and 0, frame 2 shows chunk 0. If even the first chunk is empty,
    // DecodeChunk gives a null picture.
    while (index > 0 && m_video.Chunks[size_t(index)].Size == 0)
        --index;
    return DecodeChunk(m_video.Chunks[size_t(index)]);
}

QImage TAviFile::DecodeChunk(const TChunk &chunk) const
{
    if (chunk.Size == 0)
        return QImage();
    const char *data = m_data.constData() + chunk.Offset;
    // Wraps the bytes without copying them; that holds because m_data outlives the call.
    if (m_mjpeg)
        return DecodeJpegFrame(QByteArray::fromRawData(data, chunk.Size));
    return DecodeDib(data, chunk.Size);
}

QImage TAviFile::DecodeDib(const char *data, qsizetype size) const
{
    const int width = m_width;
    const int height = std::abs(m_height);
    // Rows are padded to whole groups of four bytes: 5 pixels of 24 bits are 15 bytes and take up
    // 16.
    const qsizetype stride = (qsizetype(width) * m_bitCount + 31) / 32 * 4;
    // A chunk too short for the whole picture is refused, so the loops below need no bounds
    // checks; surplus bytes are ignored.
    if (size < stride * height)
        return QImage();
    QImage image(width, height, QImage::Format_RGB32);
    if (image.isNull())
        return image;
    for (int row = 0; row < height; ++row) {
        // Rows are stored bottom-up unless the height is negative.
        const int y = m_height > 0 ? height - 1 - row : row;
        const auto *src = reinterpret_cast<const uchar *>(data + row * stride);
        auto *dst = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            switch (m_bitCount) {
            case 8:
                dst[x] = m_palette.at(src[x]);
                break;
            case 16: {
                // Five bits per colour, with red highest and the top bit unused.
                const int v = src[2 * x] | src[2 * x + 1] << 8;
                const int r = (v >> 10) & 31, g = (v >> 5) & 31, b = v & 31;
                // Repeating the upper bits below stretches 0 to 31 over the full range: 31 becomes
                // 255 and 16 becomes 132.
                dst[x] = qRgb(r << 3 | r >> 2, g << 3 | g >> 2, b << 3 | b >> 2);
                break;
            }
            case 24:
                dst[x] = qRgb(src[3 * x + 2], src[3 * x + 1], src[3 * x]);
                break;
            // Only 32 bits are left here, as SetUpVideo admits no other counts. The fourth byte is
            // ignored and qRgb makes the pixel opaque.
            default:
                dst[x] = qRgb(src[4 * x + 2], src[4 * x + 1], src[4 * x]);
                break;
            }
        }
    }
    return image;
}

// --- audio ------------------------------------------------------------------

qint64 TAviFile::AudioSampleCount() const
{
    if (m_audio.Info.SampleSize == 0)
        return 0;
    // Bytes at the end that do not fill a sample are dropped: 2302 bytes of 4-byte samples make
    // 575.
    const qint64 held = m_audioBytes / m_audio.Info.SampleSize;
    // A stated length of 0 counts as unknown; otherwise the smaller of the two counts holds.
    return m_audio.Info.Length > 0 ? std::min<qint64>(held, m_audio.Info.Length) : held;
}

qint64 TAviFile::FrameToTime(qint64 frame) const
{
    // Rounds once for the whole distance, so no error builds up as it would when adding
    // FrameInterval per frame. Frame 50 at 25 frames a second gives 2000; negative frames give 0.
    return MulDivRound(frame, qint64(m_video.Info.Scale) * 1000, m_video.Info.Rate);
}

qint64 TAviFile::TimeToAudioSample(qint64 milliseconds) const
{
    if (m_audio.Info.Scale == 0)
        return 0;
    // 2000 ms at a rate of 44100 and a scale of 1 give sample 88200. The result is not cut to the
    // stream's end; ReadAudio and TAudioPlay::Start do that.
    return MulDivRound(milliseconds, m_audio.Info.Rate, qint64(m_audio.Info.Scale) * 1000);
}

QByteArray TAviFile::ReadAudio(qint64 first, qint64 count) const
{
    QByteArray result;
    if (!m_hasAudio || first < 0 || count <= 0)
        return result;
    const qint64 sampleSize = m_audio.Info.SampleSize;
    const qint64 total = AudioSampleCount();
    if (first >= total)
        return result;
    // The count is cut to what is left before it is added, so a very large count cannot overflow.
    const qint64 last = first + std::min(count, total - first);
    qint64 from = first * sampleSize;
    const qint64 to = last * sampleSize;
    result.reserve(qsizetype(to - from));
    // Finds the first chunk starting after the wanted byte; the one before it holds that byte. The
    // first start is 0 and from is not negative, so stepping back by one stays within the list.
    auto it = std::upper_bound(m_audioStarts.begin(), m_audioStarts.end(), from);
    size_t index = size_t(it - m_audioStarts.begin()) - 1;
    while (from < to && index < m_audio.Chunks.size()) {
        const TChunk &chunk = m_audio.Chunks[index];
        // With the starts 0, 1000 and 1500, byte 1200 lies 200 bytes into chunk 1, which gives 300
        // bytes before chunk 2 goes on from its beginning.
        const qint64 inChunk = from - m_audioStarts[index];
        const qint64 take = std::min<qint64>(chunk.Size - inChunk, to - from);
        // Empty chunks give nothing and are stepped over.
        if (take > 0) {
            result.append(m_data.constData() + chunk.Offset + inChunk, qsizetype(take));
            from += take;
        }
        ++index;
    }
    return result;
}
