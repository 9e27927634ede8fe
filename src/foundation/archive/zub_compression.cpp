/*
 * Compresses and decompresses devices, files and memory buffers as zlib streams or gzip members.
 * Everything runs through Deflate and Inflate, which work chunk by chunk and compute the CRC and
 * length that the gzip code writes or compares. The compressing functions raise on failure, while
 * the decompressing ones catch the exception, log it and answer false. Decompression reads through
 * an input window that puts the source back to its start on failure, and this is what lets
 * DecompressStream try one format after the other on the same device. The file and buffer variants
 * wrap the stream functions in ConvertFile and ConvertBuffer.
 */
#include "foundation/archive/zub_compression.h"

#include "foundation/core/foundation_logging.h"
#include "foundation/core/zub_device_copy.h"
#include "foundation/core/zub_file_save.h"
#include "foundation/core/zub_translate_hook.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QScopeGuard>
#include <QString>

#include <zlib.h>

#include <array>

using namespace Qt::StringLiterals;

namespace
{

// Size of each read and of the output buffers; it has to fit zlib's uInt counters.
constexpr qint64 CompressionChunkSize = kDefaultCopyChunk;

// The first three bytes of a gzip member, then the bits of its flag byte that announce optional
// header fields.
constexpr quint8 GzipId1 = 0x1F;
constexpr quint8 GzipId2 = 0x8B;
constexpr quint8 GzipDeflate = 0x08;
constexpr quint8 GzipHeaderCrc = 0x02;
constexpr quint8 GzipExtra = 0x04;
constexpr quint8 GzipName = 0x08;
constexpr quint8 GzipComment = 0x10;
// The three top bits. If one is set, the header may hold fields this reader cannot skip, so
// ReadGzipHeader refuses it.
constexpr quint8 GzipReserved = 0xE0;

// zlib's own window size; negative for a raw deflate stream inside a gzip member.
constexpr int ZlibWindowBits = 15;
constexpr int RawWindowBits = -15;

[[noreturn]] void Fail(const QString &markedText)
{
    throw QKException(TranslateMarkedText(markedText));
}

// The same with %1 and %2 filled.
[[noreturn]] void Fail(const QString &markedText, const QString &first, const QString &second)
{
    // Both places are filled in one call, so a "%2" inside a file name is not mistaken for the
    // second place.
    throw QKException(TranslateMarkedText(markedText).arg(first, second));
}

// Relies on the kinds being consecutive numbers from ckZlibDefault to ckGzip; a kind added outside
// that range is refused here.
void CheckKind(int kind)
{
    if (kind < ckZlibDefault || kind > ckGzip)
        throw EQKInvalidCompressionException();
}

// The zlib level of a kind: the header of a zlib stream announces it.
int LevelOfKind(int kind)
{
    switch (kind) {
    case ckZlibMaximum:
        return Z_BEST_COMPRESSION;
    case ckZlibFastest:
        return Z_BEST_SPEED;
    default:
        return Z_DEFAULT_COMPRESSION;
    }
}

// Lowest byte first, as gzip stores its numbers: 0x12345678 becomes 78 56 34 12.
void AppendLittleEndian32(QByteArray &bytes, quint32 value)
{
    for (int i = 0; i < 4; ++i)
        bytes.append(char((value >> (8 * i)) & 0xFF));
}

// Starts at the highest byte: for 34 12 and a count of 2 the value goes from 0x12 to 0x1234. The
// cast to quint8 keeps bytes from 0x80 up from being sign-extended. The count may be at most 4.
quint32 LittleEndian(const QByteArray &bytes, qsizetype offset, int count)
{
    quint32 value = 0;
    for (int i = count - 1; i >= 0; --i)
        value = (value << 8) | quint8(bytes.at(offset + i));
    return value;
}

// The input side of decompression: reads the device in chunks and counts what
// the decoder really used, so the device can be left right after the
// compressed data on success, or where it was on failure.
class TInputWindow
{
public:
    explicit TInputWindow(QIODevice *device)
        : m_device(device)
    {
        // A sequential device cannot seek back, so a transaction makes it keep the bytes that are
        // read. Other devices just need their position remembered.
        m_transaction = device->isSequential() && !device->isTransactionStarted();
        if (m_transaction)
            device->startTransaction();
        else
            m_startPos = device->pos();
    }

    // Covers each exit by exception: unless Finish has run, the device goes back to where it was
    // before the window was made.
    ~TInputWindow()
    {
        if (!m_finished)
            Finish(false);
    }

    TInputWindow(const TInputWindow &) = delete;
    TInputWindow &operator=(const TInputWindow &) = delete;

    qsizetype Available() const { return m_buffer.size() - m_pos; }
    // The pointer holds until the next Ensure, which may shift or reallocate the buffer.
    const char *Data() const { return m_buffer.constData() + m_pos; }
    void Consume(qsizetype count) { m_pos += count; }

    // Makes at least count bytes available; false when the data ends first.
    bool Ensure(qsizetype count)
    {
        // A device may deliver less than a full chunk, so one read need not be enough.
        while (Available() < count) {
            // Dropping the used bytes first keeps the buffer at the unread rest plus the new
            // chunk, however long the stream is.
            if (m_pos > 0) {
                m_buffer.remove(0, m_pos);
                m_pos = 0;
            }
            const qsizetype old = m_buffer.size();
            m_buffer.resize(old + CompressionChunkSize);
            const qint64 got
                = ReadDeviceChunk(m_device, m_buffer.data() + old, CompressionChunkSize);
            // Has to come before the end test: otherwise the unfilled part of the buffer would
            // count as available data.
            m_buffer.resize(old + got);
            if (got == 0)
                return false;
            m_read += got;
        }
        return true;
    }

    // Returns a copy, so the bytes outlive later calls of Ensure.
    QByteArray Take(qsizetype count)
    {
        if (!Ensure(count))
            Fail(u"!!Unerwartetes Ende der komprimierten Daten"_s);
        QByteArray bytes(Data(), count);
        Consume(count);
        return bytes;
    }

    // Looks ahead without consuming; data that ends too early gives false, not an error.
    bool StartsWith(const QByteArray &bytes)
    {
        return Ensure(bytes.size())
            && QByteArrayView(Data(), bytes.size()) == QByteArrayView(bytes);
    }

    void Finish(bool success)
    {
        m_finished = true;
        // The window reads ahead, so the bytes still unread are taken off: with 1000 read and 300
        // left, the decoder used 700.
        const qint64 consumed = m_read - Available();
        if (m_transaction) {
            // The rollback gives back everything that was read; on success the used part is then
            // skipped again, which leaves the device right behind the compressed data.
            m_device->rollbackTransaction();
            if (success)
                m_device->skip(consumed);
        } else {
            m_device->seek(success ? m_startPos + consumed : m_startPos);
        }
    }

private:
    QIODevice *m_device;
    QByteArray m_buffer;
    qsizetype m_pos = 0;
    qint64 m_read = 0;
    qint64 m_startPos = 0;
    bool m_transaction = false;
    bool m_finished = false;
};

// Deflates the source into the target; crc and size of the input for gzip.
void Deflate(
    QIODevice *source, QIODevice *target, int level, int windowBits, quint32 &crc, quint32 &size)
{
    // Zeroing the structure makes zlib use its default allocation functions.
    z_stream zs {};
    if (deflateInit2(&zs, level, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        Fail(u"!!Kompression kann nicht gestartet werden"_s);
    // Set only after a successful start; from here on a failing read, write or compression step
    // still frees zlib's memory.
    const auto cleanup = qScopeGuard([&zs] { deflateEnd(&zs); });

    QByteArray in(CompressionChunkSize, Qt::Uninitialized);
    QByteArray out(CompressionChunkSize, Qt::Uninitialized);
    crc = quint32(crc32(0, nullptr, 0));
    size = 0;
    int flush = Z_NO_FLUSH;
    do {
        const qint64 got = ReadDeviceChunk(source, in.data(), CompressionChunkSize);
        // An empty read marks the end of the source. An empty source finishes in the first round
        // and still gives a complete stream.
        flush = got == 0 ? Z_FINISH : Z_NO_FLUSH;
        crc = quint32(crc32(crc, reinterpret_cast<const Bytef *>(in.constData()), uInt(got)));
        // Counts modulo 2^32, as the gzip trailer does: 4 GiB plus 5 bytes gives 5.
        size += quint32(got);
        zs.next_in = reinterpret_cast<Bytef *>(in.data());
        zs.avail_in = uInt(got);
        // A full output buffer means that zlib may hold more, so it is called again until it
        // leaves room. If the output ended exactly at the buffer's end, the extra call may report
        // Z_BUF_ERROR, which is harmless; hence the test for Z_STREAM_ERROR alone.
        do {
            zs.next_out = reinterpret_cast<Bytef *>(out.data());
            zs.avail_out = uInt(CompressionChunkSize);
            const int rc = deflate(&zs, flush);
            if (rc == Z_STREAM_ERROR)
                Fail(u"!!Kompressionsfehler"_s);
            WriteDeviceBytes(target, out.constData(), CompressionChunkSize - zs.avail_out);
        } while (zs.avail_out == 0);
    } while (flush != Z_FINISH);
}

// Inflates one stream from the window into the target; raises on bad or
// truncated data. crc and size of the output for gzip.
void Inflate(TInputWindow &input, QIODevice *target, int windowBits, quint32 &crc, quint32 &size)
{
    z_stream zs {};
    if (inflateInit2(&zs, windowBits) != Z_OK)
        Fail(u"!!Dekompression kann nicht gestartet werden"_s);
    const auto cleanup = qScopeGuard([&zs] { inflateEnd(&zs); });

    QByteArray out(CompressionChunkSize, Qt::Uninitialized);
    crc = quint32(crc32(0, nullptr, 0));
    size = 0;
    int rc = Z_OK;
    while (rc != Z_STREAM_END) {
        // The end of the stream is told by zlib, not by the device: a source that runs dry before
        // Z_STREAM_END is truncated.
        if (!input.Ensure(1))
            Fail(u"!!Unerwartetes Ende der komprimierten Daten"_s);
        const qsizetype given = input.Available();
        zs.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(input.Data()));
        zs.avail_in = uInt(given);
        do {
            zs.next_out = reinterpret_cast<Bytef *>(out.data());
            zs.avail_out = uInt(CompressionChunkSize);
            rc = inflate(&zs, Z_NO_FLUSH);
            // Z_BUF_ERROR is not in this list: it just says that no progress was possible, and the
            // outer loop then fetches more input.
            if (rc == Z_NEED_DICT || rc == Z_DATA_ERROR || rc == Z_MEM_ERROR
                || rc == Z_STREAM_ERROR)
                Fail(u"!!Fehlerhafte komprimierte Daten"_s);
            const qint64 produced = CompressionChunkSize - zs.avail_out;
            crc = quint32(
                crc32(crc, reinterpret_cast<const Bytef *>(out.constData()), uInt(produced)));
            size += quint32(produced);
            // Output goes out before the end of the stream has been checked, so after a later
            // failure the target may already hold part of the data.
            WriteDeviceBytes(target, out.constData(), produced);
        } while (zs.avail_out == 0 && rc != Z_STREAM_END);
        // Only what zlib used is consumed. If 100 bytes were given and 8 are left over, 92 are
        // consumed and the 8 stay in the window for the gzip trailer.
        input.Consume(given - qsizetype(zs.avail_in));
    }
}

// Wraps the literal without copying it, which works because a literal lives as long as the
// program.
QByteArray GzipMagic()
{
    return QByteArray::fromRawData("\x1F\x8B\x08", 3);
}

// Reads past the header so that the window stands at the deflate data. The optional fields have a
// fixed order: extra field, name, comment, checksum. Their bytes are collected only for the
// checksum.
void ReadGzipHeader(TInputWindow &input)
{
    QByteArray header = input.Take(10);
    if (quint8(header.at(0)) != GzipId1 || quint8(header.at(1)) != GzipId2
        || quint8(header.at(2)) != GzipDeflate)
        Fail(u"!!Kein gzip-Format"_s);
    const quint8 flags = quint8(header.at(3));
    if (flags & GzipReserved)
        Fail(u"!!Unbekannte gzip-Kennzeichen"_s);
    if (flags & GzipExtra) {
        const QByteArray length = input.Take(2);
        header += length;
        // The two length bytes are little-endian: 06 00 announces 6 bytes of extra data.
        header += input.Take(qsizetype(LittleEndian(length, 0, 2)));
    }
    for (const quint8 zeroTerminated : { GzipName, GzipComment }) {
        if (!(flags & zeroTerminated))
            continue;
        // The length is not known in advance, so the field is read byte by byte; the closing zero
        // belongs to the checksummed bytes too.
        for (;;) {
            const QByteArray byte = input.Take(1);
            header += byte;
            if (byte.at(0) == 0)
                break;
        }
    }
    if (flags & GzipHeaderCrc) {
        // The header checksum is the low 16 bits of the CRC-32 over all header bytes before it, so
        // its own two bytes are not added to the header.
        const quint32 expected
            = quint32(crc32(
                  0, reinterpret_cast<const Bytef *>(header.constData()), uInt(header.size())))
            & 0xFFFF;
        if (LittleEndian(input.Take(2), 0, 2) != expected)
            Fail(u"!!Prüfsumme des gzip-Kopfes stimmt nicht"_s);
    }
}

// Compares canonical paths, so links and differing spellings of one file count as the same. A file
// that does not exist has an empty canonical path and gives false.
bool SameExistingFile(const QString &a, const QString &b)
{
    const QString canonical = QFileInfo(b).canonicalFilePath();
    return !canonical.isEmpty() && canonical == QFileInfo(a).canonicalFilePath();
}

void OpenCompressionSource(QFile &file)
{
    if (!file.open(QIODevice::ReadOnly))
        Fail(u"!!Datei %1 kann nicht gelesen werden: %2"_s, file.fileName(), file.errorString());
}

// Replaces the bytes of the buffer by what the conversion makes of them and
// puts an open buffer back to its start; nothing changes when the conversion
// answers false.
template <typename TConvert> bool ConvertBuffer(QBuffer *stream, TConvert convert)
{
    QBuffer source;
    source.setData(stream->data());
    source.open(QIODevice::ReadOnly);
    QByteArray converted;
    QBuffer target(&converted);
    target.open(QIODevice::WriteOnly);
    // The stream has not been touched up to here, so a false answer or an exception leaves its
    // content as it was.
    if (!convert(&source, &target))
        return false;
    target.close();
    stream->buffer() = converted;
    // The old position may lie beyond the end of the new content.
    if (stream->isOpen())
        stream->seek(0);
    return true;
}

// Converts the source file into the target file (which may be the source
// itself); another file of the target's name is removed first. The target is
// written only when the conversion answers true.
template <typename TConvert>
bool ConvertFile(const QString &sourceFile, const QString &targetFile, TConvert convert)
{
    // When source and target are one file, removing it here would destroy the data before it is
    // read.
    if (!SameExistingFile(sourceFile, targetFile))
        QFile::remove(targetFile);
    QFile source(sourceFile);
    OpenCompressionSource(source);
    return SaveFileOrRaise(targetFile, [&](QIODevice &target) { return convert(&source, &target); });
}

} // namespace

EQKInvalidCompressionException::EQKInvalidCompressionException()
    : QKException(TranslateMarkedText(u"!!Ungültige Kompression angegeben"_s))
{
}

TQKGzipStreamHelper::TQKGzipStreamHelper(QIODevice *stream)
    : m_stream(stream)
{
}

// Writes one complete member: the 10-byte header, a raw deflate stream and the 8-byte trailer. The
// flag byte is 0, so no optional field follows the header.
void TQKGzipStreamHelper::WriteMember(QIODevice *source)
{
    // No file name, no time stamp: the member stands for the data alone.
    const std::array<char, 10> header = { char(GzipId1), char(GzipId2), char(GzipDeflate), 0, 0, 0,
        0, 0, char(m_extraFlags), char(m_operatingSystem) };
    WriteDeviceBytes(m_stream, header.data(), qint64(header.size()));
    quint32 crc = 0;
    quint32 size = 0;
    Deflate(source, m_stream, Z_DEFAULT_COMPRESSION, RawWindowBits, crc, size);
    QByteArray trailer;
    // CRC first, then length: ReadMembers expects them at offsets 0 and 4.
    AppendLittleEndian32(trailer, crc);
    AppendLittleEndian32(trailer, size);
    WriteDeviceBytes(m_stream, trailer.constData(), trailer.size());
}

// Members may follow one another; their contents are joined in the target, and each is checked
// against its own trailer. Reading stops at the first bytes that do not start a member, and these
// stay in the device. If a later member is bad, the whole call fails.
void TQKGzipStreamHelper::ReadMembers(QIODevice *target)
{
    TInputWindow input(m_stream);
    do {
        ReadGzipHeader(input);
        quint32 crc = 0;
        quint32 size = 0;
        Inflate(input, target, RawWindowBits, crc, size);
        const QByteArray trailer = input.Take(8);
        if (LittleEndian(trailer, 0, 4) != crc)
            Fail(u"!!CRC-Fehler in gzip-Daten"_s);
        if (LittleEndian(trailer, 4, 4) != size)
            Fail(u"!!Längenfehler in gzip-Daten"_s);
    } while (input.StartsWith(GzipMagic()));
    input.Finish(true);
}

void CompressStream(QIODevice *source, QIODevice *target, int kind)
{
    CheckKind(kind);
    if (kind == ckGzip) {
        TQKGzipStreamHelper(target).WriteMember(source);
        return;
    }
    // Deflate demands these two, but they go unused here: a zlib stream carries its own checksum.
    quint32 crc = 0;
    quint32 size = 0;
    Deflate(source, target, LevelOfKind(kind), ZlibWindowBits, crc, size);
}

// The kind is checked before the source, so a wrong one raises even when there is no file. A
// source that is not a regular file is passed over silently, and the target stays as it is.
void CompressFile(const QString &sourceFile, const QString &targetFile, int kind)
{
    CheckKind(kind);
    if (!QFileInfo(sourceFile).isFile())
        return;
    ConvertFile(sourceFile, targetFile, [kind](QIODevice *source, QIODevice *target) {
        CompressStream(source, target, kind);
        return true;
    });
}

void CompressFileInPlace(const QString &fileName, int kind)
{
    CompressFile(fileName, fileName, kind);
}

void CompressMemoryStream(QBuffer *stream, int kind)
{
    CheckKind(kind);
    // The conversion answers true or raises; an exception passes through to the caller and leaves
    // the buffer unchanged.
    ConvertBuffer(stream, [kind](QIODevice *source, QIODevice *target) {
        CompressStream(source, target, kind);
        return true;
    });
}

// Peeks, so the position stays. 0x78 names deflate with a 32 KiB window; the three second bytes
// are those zlib writes for the fastest, default and maximum level, the ones LevelOfKind chooses
// from.
bool IsZlibStream(QIODevice *stream)
{
    const QByteArray head = stream->peek(2);
    if (head.size() < 2 || quint8(head.at(0)) != 0x78)
        return false;
    const quint8 second = quint8(head.at(1));
    return second == 0x01 || second == 0x9C || second == 0xDA;
}

bool IsGzipStream(QIODevice *stream)
{
    return stream->peek(3) == GzipMagic();
}

bool IsCompressedStream(QIODevice *stream)
{
    return IsGzipStream(stream) || IsZlibStream(stream);
}

// The window is destroyed before the handler runs, so the source is already back at its start when
// false is returned. Data behind the end of the stream is not an error and stays unread.
bool ZlibDecompress(QIODevice *source, QIODevice *target)
{
    try {
        TInputWindow input(source);
        quint32 crc = 0;
        quint32 size = 0;
        Inflate(input, target, ZlibWindowBits, crc, size);
        input.Finish(true);
        return true;
    } catch (const std::exception &e) {
        qCDebug(lcFoundation) << "zlib decompression failed:" << GetExceptionMessage(e);
        return false;
    }
}

bool GzipDecompress(QIODevice *source, QIODevice *target)
{
    try {
        // Foreign data is turned away by a look ahead, without reading or logging.
        if (!IsGzipStream(source))
            return false;
        TQKGzipStreamHelper(source).ReadMembers(target);
        return true;
    } catch (const std::exception &e) {
        qCDebug(lcFoundation) << "gzip decompression failed:" << GetExceptionMessage(e);
        return false;
    }
}

bool DecompressStream(QIODevice *source, QIODevice *target, bool gzipFirst, bool *wasGzip)
{
    bool gzip = false;
    bool ok = false;
    // If this fails, the source is back at its start and the zlib attempt below sees the same
    // bytes.
    if (gzipFirst)
        ok = gzip = GzipDecompress(source, target);
    if (!ok)
        ok = ZlibDecompress(source, target);
    // A gzip member that already failed is not read (and written) a second time.
    if (!ok && !gzipFirst)
        ok = gzip = GzipDecompress(source, target);
    // The pointer may be null. After a failure the answer is false, whichever format was tried.
    if (wasGzip)
        *wasGzip = ok && gzip;
    return ok;
}

bool DecompressMemoryStream(QBuffer *stream, bool gzipFirst)
{
    try {
        return ConvertBuffer(stream, [gzipFirst](QIODevice *source, QIODevice *target) {
            return DecompressStream(source, target, gzipFirst);
        });
    } catch (const std::exception &e) {
        qCDebug(lcFoundation) << "decompression failed:" << GetExceptionMessage(e);
        return false;
    }
}

// Unlike CompressFile, this reports a source that is not a regular file by answering false; errors
// are logged as warnings and do not reach the caller.
bool DecompressFile(const QString &sourceFile, const QString &targetFile, bool gzipFirst)
{
    if (!QFileInfo(sourceFile).isFile())
        return false;
    try {
        return ConvertFile(
            sourceFile, targetFile, [gzipFirst](QIODevice *source, QIODevice *target) {
                return DecompressStream(source, target, gzipFirst);
            });
    } catch (const std::exception &e) {
        qCWarning(lcFoundation) << "decompressing" << sourceFile
                                << "failed:" << GetExceptionMessage(e);
        return false;
    }
}
