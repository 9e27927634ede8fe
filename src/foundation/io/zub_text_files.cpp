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

#include <algorithm>
#include <iterator>

using namespace Qt::StringLiterals;

namespace
{

constexpr qint64 kReadBlock = 1024;
const QByteArray kUtf8Bom("\xEF\xBB\xBF", 3);
const QByteArray kUtf16LEBom("\xFF\xFE", 2);
const QByteArray kUtf16BEBom("\xFE\xFF", 2);
const QByteArray kCrLf("\r\n", 2);

QString Utf8Strict(const QByteArray &bytes, bool *ok)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
    QString text = decoder.decode(bytes);
    *ok = !decoder.hasError();
    return text;
}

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
    m_file = OpenForReading(fileName);
    m_stream = m_file.get();
    RecogniseEncoding();
}

void TUnicodeFileReader::Open(QIODevice *device)
{
    Close();
    m_stream = device;
    if (m_stream)
        RecogniseEncoding();
}

void TUnicodeFileReader::RecogniseEncoding()
{
    m_charWidth = 1;
    m_bigEndian = false;
    m_stream->seek(0);
    const qint64 size = m_stream->size();
    m_utf8 = size >= 3 && m_stream->read(3) == kUtf8Bom;
    if (m_utf8)
        return;
    m_stream->seek(0);
    if (size >= 2) {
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

void TUnicodeFileReader::Close()
{
    m_stream = nullptr;
    m_file.reset();
}

bool TUnicodeFileReader::Eof() const
{
    // A lone byte at the end of a UTF-16 file makes no character.
    return !m_stream || m_stream->pos() + m_charWidth > m_stream->size();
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

QString TUnicodeFileReader::ReadLine()
{
    QByteArray bytes; // 8-bit files
    QString units; // UTF-16 files
    bool lineEnd = false;
    while (!lineEnd && m_stream) {
        const qint64 blockStart = m_stream->pos();
        const qint64 count = std::min(m_stream->size() - blockStart, kReadBlock);
        if (count <= 0)
            break;
        const QByteArray block = m_stream->read(count);
        if (block.isEmpty())
            break;
        const auto *data = reinterpret_cast<const quint8 *>(block.constData());
        const qsizetype size = block.size();
        if (m_charWidth == 1) {
            bytes.reserve(bytes.size() + size);
            for (qsizetype i = 0; i < size; ++i) {
                const quint8 ch = MapCharA(data[i]);
                if (IsSkippedA(ch))
                    continue;
                if (IsLineEndA(ch)) {
                    m_stream->seek(blockStart + i + 1);
                    lineEnd = true;
                    break;
                }
                bytes.append(char(ch));
            }
        } else {
            units.reserve(units.size() + size / 2);
            for (qsizetype i = 0; i + 1 < size; i += 2) {
                const char16_t raw = m_bigEndian ? char16_t((data[i] << 8) | data[i + 1])
                                                 : char16_t(data[i] | (data[i + 1] << 8));
                const char16_t ch = MapCharW(raw);
                if (IsSkippedW(ch))
                    continue;
                if (IsLineEndW(ch)) {
                    m_stream->seek(blockStart + i + 2);
                    lineEnd = true;
                    break;
                }
                units.append(QChar(ch));
            }
        }
    }
    const QString line = m_charWidth == 2 ? units : DecodeLine(bytes);
    ++m_linesRead;
    return line;
}

QString TUnicodeFileReader::DecodeLine(const QByteArray &bytes)
{
    if (!m_utf8)
        return Cp1252ToWide(bytes);
    bool ok = false;
    const QString text = Utf8Strict(bytes, &ok);
    if (ok)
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
    if (!m_stream || !other)
        return false;
    const qint64 size = m_stream->size();
    if (size != other->size())
        return false;
    if (size == 0)
        return true;
    const qint64 n = std::min<qint64>(size, 100);
    return m_stream->read(n) == other->read(n);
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
