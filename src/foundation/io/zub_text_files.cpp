#include "foundation/io/zub_text_files.h"

#include "foundation/core/zub_codepage.h"
#include "foundation/core/zub_exception.h"
#include "foundation/io/zub_files.h"
#include "foundation/io/zub_paths.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QSysInfo>
#include <QtEndian>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <typeinfo>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

using namespace Qt::StringLiterals;

namespace
{

const QByteArray kUtf8Bom("\xEF\xBB\xBF", 3);
const QByteArray kUtf16LEBom("\xFF\xFE", 2);
const QByteArray kUtf16BEBom("\xFE\xFF", 2);
const QByteArray kCrLf("\r\n", 2);

// The UTF-16 code units as they are (lone surrogates included), no mark.
QByteArray Utf16Bytes(const QString &text, bool bigEndian)
{
    QStringEncoder encoder(bigEndian ? QStringConverter::Utf16BE : QStringConverter::Utf16LE);
    return encoder.encode(text);
}

// Opens a file for reading; raises the open error when that fails.
std::unique_ptr<QFile> OpenForReading(const QString &fileName)
{
    auto file = std::make_unique<QFile>(fileName);
    if (!file->open(QIODevice::ReadOnly))
        RaiseFileOpenError(*file);
    return file;
}

} // namespace

// ---------------------------------------------------------------------------
// TUnicodeFileReader
//
// The reader keeps one block of the file in its buffer and hands out lines
// from it: it looks for the next character that is not kept as it is (a line
// end, a dropped or a mapped character) and takes the run of characters before
// it in one piece. The stream is moved only to read the next block, and to the
// start of the next line when it is handed out or the reader is closed.

// What the hooks answer, by character (in the byte order of the host). Raw
// values are characters as they stand in the buffer.
struct TUnicodeFileReader::CharTable {
    enum Kind : quint8 { Kept, Skipped, LineEnd };

    // False: the hooks of this class, answered without tables.
    bool custom = false;
    std::vector<quint8> kind;
    std::vector<char16_t> map;
    // The raw values of the characters not kept as they are, when there are
    // at most four of them (searched for several at a time); otherwise
    // specialCount is -1 and `special` flags them by raw value.
    char16_t specials[4] = {};
    int specialCount = 0;
    std::vector<quint8> special;

    Kind KindOf(char16_t ch) const
    {
        if (custom)
            return Kind(kind[ch]);
        if (ch == 10)
            return LineEnd;
        return (ch == 13 || ch == 0) ? Skipped : Kept;
    }
    char16_t MapOf(char16_t ch) const { return custom ? map[ch] : ch; }
};

namespace
{

// The first of the units at or after p that equals one of the values, or end.
template <typename Unit>
const Unit *FindAnyOf(const Unit *p, const Unit *end, const char16_t *values, int count)
{
    if (count == 0)
        return end;
#if defined(__SSE2__)
    constexpr qsizetype perVector = 16 / sizeof(Unit);
    const auto splat = [](char16_t value) {
        return sizeof(Unit) == 1 ? _mm_set1_epi8(char(value)) : _mm_set1_epi16(short(value));
    };
    const auto equal = [](__m128i a, __m128i b) {
        return sizeof(Unit) == 1 ? _mm_cmpeq_epi8(a, b) : _mm_cmpeq_epi16(a, b);
    };
    const __m128i v0 = splat(values[0]);
    const __m128i v1 = splat(values[count > 1 ? 1 : 0]);
    const __m128i v2 = splat(values[count > 2 ? 2 : 0]);
    const __m128i v3 = splat(values[count > 3 ? 3 : 0]);
    while (end - p >= perVector) {
        const __m128i data = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
        const __m128i hits = _mm_or_si128(_mm_or_si128(equal(data, v0), equal(data, v1)),
            _mm_or_si128(equal(data, v2), equal(data, v3)));
        const int mask = _mm_movemask_epi8(hits);
        if (mask != 0)
            return p + qCountTrailingZeroBits(quint32(mask)) / sizeof(Unit);
        p += perVector;
    }
#endif
    for (; p < end; ++p) {
        for (int i = 0; i < count; ++i) {
            if (*p == values[i])
                return p;
        }
    }
    return end;
}

// The first unit at or after p that is one of the specials (count >= 0) or is
// flagged (count < 0), or end.
template <typename Unit>
const Unit *FindSpecial(
    const Unit *p, const Unit *end, const char16_t *specials, int count, const quint8 *flags)
{
    if (count >= 0)
        return FindAnyOf(p, end, specials, count);
    while (p < end && !flags[*p])
        ++p;
    return p;
}

// A line's bytes: at first one run of the buffer, not copied; copied into the
// collected bytes as soon as a second piece comes or the buffer moves.
class LinePieces
{
public:
    explicit LinePieces(QByteArray &collected)
        : m_collected(collected)
    {
        m_collected.resize(0);
    }
    void AddRun(const char *data, qsizetype size)
    {
        Flush();
        m_run = data;
        m_runSize = size;
    }
    void AddBytes(const char *data, qsizetype size)
    {
        Flush();
        m_collected.append(data, size);
    }
    // Before the buffer is overwritten.
    void Flush()
    {
        if (m_runSize > 0)
            m_collected.append(m_run, m_runSize);
        m_runSize = 0;
    }
    QByteArrayView Bytes()
    {
        if (m_collected.isEmpty())
            return QByteArrayView(m_run, m_runSize);
        Flush();
        return QByteArrayView(m_collected);
    }

private:
    QByteArray &m_collected;
    const char *m_run = nullptr;
    qsizetype m_runSize = 0;
};

char16_t RawUnit(char16_t unit, bool bigEndian)
{
    return bigEndian ? qToBigEndian(unit) : qToLittleEndian(unit);
}

char16_t HostUnit(char16_t raw, bool bigEndian)
{
    return bigEndian ? qFromBigEndian(raw) : qFromLittleEndian(raw);
}

} // namespace

TUnicodeFileReader::TUnicodeFileReader() = default;

TUnicodeFileReader::TUnicodeFileReader(const QString &fileName, bool assumeUtf8)
{
    Open(fileName);
    if (assumeUtf8 && m_charWidth == 1)
        m_utf8 = true;
}

TUnicodeFileReader::~TUnicodeFileReader()
{
    Close();
}

void TUnicodeFileReader::Open(const QString &fileName)
{
    Close();
    m_file = std::make_unique<QFile>(fileName);
    // The reader keeps its own buffer.
    if (!m_file->open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        RaiseFileOpenError(*m_file);
    m_stream = m_file.get();
    RecogniseEncoding();
    StartReading();
}

void TUnicodeFileReader::Open(QIODevice *device)
{
    Close();
    m_stream = device;
    if (m_stream) {
        RecogniseEncoding();
        StartReading();
    }
}

void TUnicodeFileReader::RecogniseEncoding()
{
    m_charWidth = 1;
    m_bigEndian = false;
    m_stream->seek(0);
    m_size = m_stream->size();
    m_utf8 = m_size >= 3 && m_stream->read(3) == kUtf8Bom;
    if (m_utf8)
        return;
    m_stream->seek(0);
    if (m_size >= 2) {
        const QByteArray mark = m_stream->read(2);
        if (mark == kUtf16LEBom) {
            m_charWidth = 2;
        } else if (mark == kUtf16BEBom) {
            m_charWidth = 2;
            m_bigEndian = true;
        } else {
            m_stream->seek(0);
        }
    }
}

void TUnicodeFileReader::StartReading()
{
    m_devicePos = m_stream->pos();
    m_bufferStart = m_devicePos;
    m_cursor = 0;
    m_bufferEnd = 0;
    m_handedOut = false;
    // The hooks of a subclass answer only once it is constructed: the table
    // is built at the first line.
    m_table.reset();
}

void TUnicodeFileReader::Close()
{
    if (m_stream && !m_file) {
        // The caller's device goes on behind the last line read.
        TakeBack();
        const qint64 pos = m_bufferStart + m_cursor;
        if (m_devicePos != pos)
            m_stream->seek(pos);
    }
    m_stream = nullptr;
    m_file.reset();
    m_table.reset();
    m_handedOut = false;
    m_bufferStart = 0;
    m_cursor = 0;
    m_bufferEnd = 0;
    m_devicePos = 0;
    m_size = 0;
}

void TUnicodeFileReader::TakeBack() const
{
    if (!m_handedOut)
        return;
    m_handedOut = false;
    const qint64 now = m_stream->pos();
    if (now == m_devicePos)
        return;
    m_devicePos = now;
    m_bufferStart = now;
    m_cursor = 0;
    m_bufferEnd = 0;
}

QIODevice *TUnicodeFileReader::Stream() const
{
    if (!m_stream)
        return nullptr;
    TakeBack();
    const qint64 pos = m_bufferStart + m_cursor;
    if (m_devicePos != pos && m_stream->seek(pos))
        m_devicePos = pos;
    m_handedOut = true;
    return m_stream;
}

qint64 TUnicodeFileReader::Position() const
{
    if (!m_stream)
        return 0;
    TakeBack();
    return m_bufferStart + m_cursor;
}

bool TUnicodeFileReader::Eof() const
{
    if (!m_stream)
        return true;
    TakeBack();
    // A lone byte at the end of a UTF-16 file makes no character.
    const qint64 pos = m_bufferStart + m_cursor;
    if (pos + m_charWidth <= m_size)
        return false;
    // The file may have grown since its size was taken.
    m_size = m_stream->size();
    return pos + m_charWidth > m_size;
}

bool TUnicodeFileReader::IsLineEndA(quint8 ch) const
{
    return ch == 10;
}

bool TUnicodeFileReader::IsLineEndW(char16_t ch) const
{
    return ch == 10;
}

bool TUnicodeFileReader::IsSkippedA(quint8 ch) const
{
    return ch == 13 || ch == 0;
}

bool TUnicodeFileReader::IsSkippedW(char16_t ch) const
{
    return ch == 13 || ch == 0;
}

quint8 TUnicodeFileReader::MapCharA(quint8 ch) const
{
    return ch;
}

char16_t TUnicodeFileReader::MapCharW(char16_t ch) const
{
    return ch;
}

bool TUnicodeFileReader::Refill()
{
    if (!m_stream)
        return false;
    if (m_buffer.size() != BufferSize)
        m_buffer = QByteArray(BufferSize, Qt::Uninitialized);
    char *data = m_buffer.data();
    const qsizetype left = m_bufferEnd - m_cursor;
    if (left > 0)
        std::memmove(data, data + m_cursor, size_t(left));
    m_bufferStart += m_cursor;
    m_cursor = 0;
    m_bufferEnd = left;
    const qint64 wanted = m_bufferStart + m_bufferEnd;
    if (m_devicePos != wanted) {
        if (!m_stream->seek(wanted))
            return false;
        m_devicePos = wanted;
    }
    const qint64 got = m_stream->read(data + m_bufferEnd, BufferSize - m_bufferEnd);
    if (got <= 0)
        return false;
    m_bufferEnd += got;
    m_devicePos += got;
    return true;
}

void TUnicodeFileReader::BuildCharTable()
{
    auto table = std::make_unique<CharTable>();
    const bool wide = m_charWidth == 2;
    if (typeid(*this) == typeid(TUnicodeFileReader)) {
        table->specials[0] = RawUnit(10, wide && m_bigEndian);
        table->specials[1] = RawUnit(13, wide && m_bigEndian);
        table->specials[2] = 0;
        table->specialCount = 3;
        m_table = std::move(table);
        return;
    }
    // A subclass: every character is asked once.
    table->custom = true;
    const int count = wide ? 0x10000 : 0x100;
    table->kind.resize(size_t(count));
    table->map.resize(size_t(count));
    std::vector<char16_t> special;
    for (int c = 0; c < count; ++c) {
        char16_t mapped;
        CharTable::Kind kind = CharTable::Kept;
        if (wide) {
            mapped = MapCharW(char16_t(c));
            if (IsSkippedW(mapped))
                kind = CharTable::Skipped;
            else if (IsLineEndW(mapped))
                kind = CharTable::LineEnd;
        } else {
            mapped = MapCharA(quint8(c));
            if (IsSkippedA(quint8(mapped)))
                kind = CharTable::Skipped;
            else if (IsLineEndA(quint8(mapped)))
                kind = CharTable::LineEnd;
        }
        table->map[size_t(c)] = mapped;
        table->kind[size_t(c)] = kind;
        if (kind != CharTable::Kept || mapped != c)
            special.push_back(wide ? RawUnit(char16_t(c), m_bigEndian) : char16_t(c));
    }
    if (special.size() <= std::size(table->specials)) {
        std::copy(special.begin(), special.end(), table->specials);
        table->specialCount = int(special.size());
    } else {
        table->specialCount = -1;
        table->special.assign(size_t(count), 0);
        for (const char16_t raw : special)
            table->special[raw] = 1;
    }
    m_table = std::move(table);
}

QString TUnicodeFileReader::ReadLine()
{
    QString line;
    if (m_stream) {
        TakeBack();
        if (!m_table)
            BuildCharTable();
        line = m_charWidth == 2 ? ReadUnitLine() : ReadByteLine();
    }
    ++m_linesRead;
    return line;
}

QString TUnicodeFileReader::ReadByteLine()
{
    const CharTable &table = *m_table;
    LinePieces pieces(m_pieces);
    for (;;) {
        if (m_cursor >= m_bufferEnd) {
            pieces.Flush();
            if (!Refill())
                break;
        }
        const auto *data = reinterpret_cast<const quint8 *>(m_buffer.constData());
        const quint8 *from = data + m_cursor;
        const quint8 *found = FindSpecial(
            from, data + m_bufferEnd, table.specials, table.specialCount, table.special.data());
        if (found > from)
            pieces.AddRun(reinterpret_cast<const char *>(from), found - from);
        m_cursor = found - data;
        if (m_cursor == m_bufferEnd)
            continue;
        ++m_cursor;
        const CharTable::Kind kind = table.KindOf(*found);
        if (kind == CharTable::LineEnd)
            break;
        if (kind == CharTable::Kept) {
            const char mapped = char(table.MapOf(*found));
            pieces.AddBytes(&mapped, 1);
        }
    }
    return DecodeLine(pieces.Bytes());
}

QString TUnicodeFileReader::ReadUnitLine()
{
    const CharTable &table = *m_table;
    LinePieces pieces(m_pieces);
    for (;;) {
        // Whole units only; a lone byte waits for the next block.
        if (m_bufferEnd - m_cursor < 2) {
            pieces.Flush();
            if (!Refill()) {
                m_cursor = m_bufferEnd; // a lone last byte is not used
                break;
            }
            if (m_bufferEnd < 2)
                continue;
        }
        const char *bytes = m_buffer.constData();
        const auto *from = reinterpret_cast<const char16_t *>(bytes + m_cursor);
        const auto *to = from + (m_bufferEnd - m_cursor) / 2;
        const char16_t *found
            = FindSpecial(from, to, table.specials, table.specialCount, table.special.data());
        if (found > from)
            pieces.AddRun(reinterpret_cast<const char *>(from), (found - from) * 2);
        m_cursor = reinterpret_cast<const char *>(found) - bytes;
        if (found == to)
            continue;
        m_cursor += 2;
        const char16_t unit = HostUnit(*found, m_bigEndian);
        const CharTable::Kind kind = table.KindOf(unit);
        if (kind == CharTable::LineEnd)
            break;
        if (kind == CharTable::Kept) {
            const char16_t mapped = RawUnit(table.MapOf(unit), m_bigEndian);
            pieces.AddBytes(reinterpret_cast<const char *>(&mapped), 2);
        }
    }
    const QByteArrayView raw = pieces.Bytes();
    const qsizetype count = raw.size() / 2;
    QString line(count, Qt::Uninitialized);
    char16_t *out = reinterpret_cast<char16_t *>(line.data());
    if (count > 0)
        std::memcpy(out, raw.data(), size_t(count) * 2);
    if (m_bigEndian != (QSysInfo::ByteOrder == QSysInfo::BigEndian)) {
        for (qsizetype i = 0; i < count; ++i)
            out[i] = qbswap(out[i]);
    }
    return line;
}

QString TUnicodeFileReader::DecodeLine(QByteArrayView bytes)
{
    if (!m_utf8)
        return Cp1252ToWide(bytes);
    m_utf8Decoder.resetState();
    QString text = m_utf8Decoder.decode(bytes);
    if (!m_utf8Decoder.hasError())
        return text;
    m_errors.append(u"%1 in Line %2: [%3]"_s.arg(u"Error in UTF8-Coding"_s)
                        .arg(m_linesRead + 1)
                        .arg(Cp1252ToWide(bytes)));
    return QString();
}

qint32 TUnicodeFileReader::FileDate() const
{
    if (!m_file)
        return 0;
    return DateTimeToDosDateTime(m_file->fileTime(QFileDevice::FileModificationTime));
}

bool TUnicodeFileReader::SameStart(QIODevice *other) const
{
    QIODevice *stream = Stream();
    if (!stream || !other)
        return false;
    const qint64 size = stream->size();
    if (size != other->size())
        return false;
    if (size == 0)
        return true;
    const qint64 n = std::min<qint64>(size, 100);
    return stream->read(n) == other->read(n);
}

// ---------------------------------------------------------------------------
// TUnicodeFileWriter

TUnicodeFileWriter::TUnicodeFileWriter() = default;

TUnicodeFileWriter::TUnicodeFileWriter(
    const QString &fileName, bool unicode, bool utf8, bool bigEndian, bool append)
    : m_bigEndian(bigEndian)
    , m_utf8(utf8)
    , m_unicode(unicode)
{
    Open(fileName, append);
}

TUnicodeFileWriter::TUnicodeFileWriter(const QString &fileName, quint8 mode)
{
    SetMode(mode);
    Open(fileName, false);
}

TUnicodeFileWriter::~TUnicodeFileWriter()
{
    Close();
}

void TUnicodeFileWriter::SetMode(quint8 mode)
{
    struct Flags {
        bool unicode, utf8, withUtf8Bom, bigEndian;
    };
    // Indexed by TextFileMode.
    static constexpr Flags kModes[] = {
        { false, false, false, false }, // ANSI
        { true, true, false, false }, // UTF-8
        { true, true, true, false }, // UTF-8 with mark
        { true, false, false, true }, // UTF-16 big-endian
        { true, false, false, false }, // UTF-16 little-endian
    };
    if (mode >= std::size(kModes))
        return;
    const Flags &flags = kModes[mode];
    m_unicode = flags.unicode;
    m_utf8 = flags.utf8;
    m_withUtf8Bom = flags.withUtf8Bom;
    m_bigEndian = flags.bigEndian;
}

void TUnicodeFileWriter::Open(const QString &fileName, bool append)
{
    Close();
    const QString folder = ExtractPathUpTo(fileName, u"/"_s);
    if (!folder.isEmpty())
        QDir().mkpath(folder);

    auto file = std::make_unique<QFile>(fileName);
    if (append && WideFileExists(fileName)) {
        if (!file->open(QIODevice::ReadWrite))
            RaiseFileOpenError(*file);
        file->seek(0);
        SetMode(DetectTextStreamMode(file.get()));
        file->seek(file->size());
    } else {
        if (!file->open(QIODevice::WriteOnly | QIODevice::Truncate))
            RaiseFileOpenError(*file);
        if (m_unicode && !m_utf8)
            file->write(m_bigEndian ? kUtf16BEBom : kUtf16LEBom);
        else if (m_utf8 && m_withUtf8Bom)
            file->write(kUtf8Bom);
    }
    m_file = std::move(file);
}

void TUnicodeFileWriter::Close()
{
    m_file.reset();
}

QByteArray TUnicodeFileWriter::Encode(const QString &text) const
{
    if (m_unicode && m_utf8)
        return text.toUtf8() + kCrLf;
    if (m_unicode)
        return Utf16Bytes(text + u"\r\n"_s, m_bigEndian);
    return WideToCp1252(text) + kCrLf;
}

void TUnicodeFileWriter::WriteLine(const QString &text)
{
    if (m_file)
        m_file->write(Encode(text));
}

bool TUnicodeFileWriter::SetFileDate(qint32 dosDateTime)
{
    if (!m_file)
        return false;
    const QDateTime time = DosDateTimeToDateTime(dosDateTime);
    if (!time.isValid())
        return false;
    m_file->flush();
    return m_file->setFileTime(time, QFileDevice::FileModificationTime);
}

QIODevice *TUnicodeFileWriter::Stream() const
{
    return m_file.get();
}

// ---------------------------------------------------------------------------
// Text-file routines

QString ReadTextFile(const QString &fileName, bool assumeUtf8)
{
    if (!WideFileExists(fileName))
        return QString();
    TUnicodeFileReader reader(fileName, assumeUtf8);
    QStringList lines;
    while (!reader.Eof())
        lines.append(reader.ReadLine());
    return lines.join(u"\r\n"_s);
}

void WriteTextFile(const QString &fileName, const QString &text, quint8 mode)
{
    TUnicodeFileWriter writer(fileName, mode);
    writer.WriteLine(text);
}

void WriteAnsiTextFile(const QString &fileName, const QByteArray &bytes)
{
    QFile::remove(fileName);
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        RaiseFileOpenError(file);
    file.write(bytes);
}

void AppendToLogFile(const QString &fileName, const QString &text, bool withHeader,
    bool withBlankLine, qint64 maxSize)
{
    if (maxSize > 0 && GetFileSize64(fileName) > maxSize) {
        const QFileInfo info(fileName);
        const QString suffix = info.suffix();
        const QString older = ExtractPathUpTo(fileName, u"/"_s) + info.completeBaseName() + u"_2"_s
            + (suffix.isEmpty() ? QString() : u"."_s + suffix);
        QFile::remove(older);
        QFile::rename(fileName, older);
    }

    QFile file(fileName);
    if (WideFileExists(fileName)) {
        if (!file.open(QIODevice::ReadWrite))
            RaiseFileOpenError(file);
        file.seek(file.size());
    } else {
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            RaiseFileOpenError(file);
        file.write(kUtf16LEBom);
    }
    QString lines;
    if (withHeader) {
        lines += QDateTime::currentDateTime().toString(u"yyyy-MM-dd hh:mm:ss"_s) + u"\r\n"_s;
        lines += QString(40, u'-') + u"\r\n"_s;
    }
    lines += text + u"\r\n"_s;
    if (withBlankLine)
        lines += u"\r\n"_s;
    file.write(Utf16Bytes(lines, false));
}

quint8 DetectTextFileMode(const QString &fileName)
{
    if (!WideFileExists(fileName))
        return TextModeAnsi;
    const auto file = OpenForReading(fileName);
    return DetectTextStreamMode(file.get());
}

quint8 DetectTextStreamMode(QIODevice *stream)
{
    const qint64 start = stream->pos();
    const QByteArray head = stream->peek(3);
    if (head.startsWith(kUtf8Bom)) {
        stream->seek(start + 3);
        return TextModeUtf8Bom;
    }
    if (head.startsWith(kUtf16LEBom)) {
        stream->seek(start + 2);
        return TextModeUtf16LE;
    }
    if (head.startsWith(kUtf16BEBom)) {
        stream->seek(start + 2);
        return TextModeUtf16BE;
    }
    stream->seek(0);
    return TextModeAnsi;
}

bool SkipUtf8Bom(QIODevice *stream)
{
    if (stream->size() < 3)
        return false;
    stream->seek(0);
    if (stream->read(3) == kUtf8Bom)
        return true;
    stream->seek(0);
    return false;
}

bool HasUtf8Bom(const QString &fileName)
{
    if (!WideFileExists(fileName))
        return false;
    const auto file = OpenForReading(fileName);
    return SkipUtf8Bom(file.get());
}

bool StripUtf8Bom(QBuffer *stream)
{
    const qint64 start = stream->pos();
    const bool found = stream->read(3) == kUtf8Bom;
    if (found) {
        const QByteArray rest = stream->buffer().mid(start + 3);
        stream->buffer() = rest;
    }
    stream->seek(std::min(start, stream->size()));
    return found;
}

bool StripUtf8BomFromFile(const QString &fileName)
{
    QByteArray content;
    {
        const auto file = OpenForReading(fileName);
        content = file->readAll();
    }
    QBuffer buffer(&content);
    buffer.open(QIODevice::ReadWrite);
    const bool stripped = StripUtf8Bom(&buffer);
    buffer.close();
    QFile out(fileName);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        RaiseFileOpenError(out);
    out.write(content);
    return stripped;
}

bool IsXmlStream(QIODevice *stream)
{
    QByteArray head = stream->read(12);
    head.append(QByteArray(12 - head.size(), '\0'));
    static const QByteArray ansi("<?xml versio", 12);
    static const QByteArray utf16le = kUtf16LEBom + Utf16Bytes(u"<?xml"_s, false);
    static const QByteArray utf16be = kUtf16BEBom + Utf16Bytes(u"<?xml"_s, true);
    return head == ansi || head == utf16le || head == utf16be;
}

bool IsXmlFile(const QString &fileName)
{
    const auto file = OpenForReading(fileName);
    return IsXmlStream(file.get());
}

bool HasXmlDeclaration(QIODevice *stream)
{
    stream->seek(0);
    QByteArray head = stream->read(40);
    stream->seek(0);
    const qsizetype nul = head.indexOf('\0');
    if (nul >= 0)
        head.truncate(nul);
    return head.contains("<?xml");
}
