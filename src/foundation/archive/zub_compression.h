#pragma once

// zlib and gzip streams: compressing streams, files and memory streams, and
// decompressing them with automatic recognition of the two formats.
//
// Streams are QIODevices. A decompression that fails leaves the source where
// it was, so the caller can read the data as it stands (plain, uncompressed
// data is tried first as compressed data by several readers).

#include "foundation/core/zub_exception.h"

#include <QtGlobal>

class QBuffer;
class QIODevice;
class QString;

// The compression kinds. Kinds 0 to 2 write a zlib stream whose header
// announces the level used (78 9C, 78 DA, 78 01); kind 3 a gzip member.
enum TCompressionKind : int {
    ckZlibDefault = 0,
    ckZlibMaximum = 1,
    ckZlibFastest = 2,
    ckGzip = 3,
};

// Raised for a compression kind other than those above.
class EQKInvalidCompressionException : public QKException
{
public:
    EQKInvalidCompressionException();
};

// Reads and writes gzip members on one stream. Every member written carries
// the extra flags 0 and the operating-system byte 11 (NTFS); reading checks
// the CRC-32 and the length in the member's trailer against the data.
class TQKGzipStreamHelper
{
public:
    static constexpr quint8 NtfsOperatingSystem = 11;

    explicit TQKGzipStreamHelper(QIODevice *stream);

    quint8 ExtraFlags() const { return m_extraFlags; }
    quint8 OperatingSystem() const { return m_operatingSystem; }

    // Writes one member holding the source's bytes from its current position.
    // Raises QKException when reading or writing fails.
    void WriteMember(QIODevice *source);

    // Decompresses the member at the stream's position (and the members that
    // directly follow it) into the target. Raises QKException on a damaged
    // header, damaged data, a truncated member or a trailer that does not
    // match; the stream is then back at its start position. On success the
    // stream stands right after the last member.
    void ReadMembers(QIODevice *target);

private:
    QIODevice *m_stream;
    quint8 m_extraFlags = 0;
    quint8 m_operatingSystem = NtfsOperatingSystem;
};

// Writes the compressed form of the source (from its current position) to the
// target. Raises EQKInvalidCompressionException for an unknown kind and
// QKException when reading or writing fails.
void CompressStream(QIODevice *source, QIODevice *target, int kind);

// When the source exists: replaces the target by the compressed source. The
// target is written completely or not at all. Source and target may be the
// same file.
void CompressFile(const QString &sourceFile, const QString &targetFile, int kind);

// When the file exists: replaces it by its compressed form.
void CompressFileInPlace(const QString &fileName, int kind);

// Replaces the buffer's whole content by its compressed form; position 0.
void CompressMemoryStream(QBuffer *stream, int kind);

// Recognition by the first bytes; the position is not changed.
// zlib: 78 followed by 01, 9C or DA. gzip: 1F 8B 08.
bool IsZlibStream(QIODevice *stream);
bool IsGzipStream(QIODevice *stream);
bool IsCompressedStream(QIODevice *stream);

// Decompress one zlib stream / gzip member from the source's position into
// the target. False on any error (a gzip trailer that does not match
// included); the source then keeps its position. Nothing is raised.
bool ZlibDecompress(QIODevice *source, QIODevice *target);
bool GzipDecompress(QIODevice *source, QIODevice *target);

// Tries gzip (when gzipFirst) and zlib; wasGzip tells which one worked.
bool DecompressStream(
    QIODevice *source, QIODevice *target, bool gzipFirst, bool *wasGzip = nullptr);

// Decompresses the buffer's whole content; on success it holds the
// decompressed data (position 0), otherwise it is left unchanged.
bool DecompressMemoryStream(QBuffer *stream, bool gzipFirst);

// False when the source does not exist. Otherwise the target is deleted and
// written with the decompressed data; when decompression fails no target is
// left behind. Source and target may be the same file, which is then kept
// unchanged when decompression fails.
bool DecompressFile(const QString &sourceFile, const QString &targetFile, bool gzipFirst);
