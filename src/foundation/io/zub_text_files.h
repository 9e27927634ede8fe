#pragma once

// Line-wise text files in every encoding the program reads and writes.
//
// TUnicodeFileReader recognises a file's encoding by its byte-order mark and
// hands out one line per call: 8-bit (Windows-1252, or UTF-8 when the file
// starts with EF BB BF or the caller assumes UTF-8) and UTF-16 in either byte
// order. A line ends at LF only; CR and NUL vanish wherever they stand.
//
// TUnicodeFileWriter creates or extends a text file in one of five modes
// (TextFileMode) and ends every line with CR LF. When it extends a file it
// keeps the encoding the file already has.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>

class QBuffer;
class QFile;
class QIODevice;

// The writer modes; the number is what callers store and pass around.
enum TextFileMode : quint8 {
    TextModeAnsi = 0, // Windows-1252, no mark
    TextModeUtf8 = 1, // UTF-8 without mark
    TextModeUtf8Bom = 2, // UTF-8 with EF BB BF in front of a new file
    TextModeUtf16BE = 3, // UTF-16 big-endian, FE FF in front of a new file
    TextModeUtf16LE = 4, // UTF-16 little-endian, FF FE in front of a new file
};

class TUnicodeFileReader
{
public:
    // An empty reader; Open must follow.
    TUnicodeFileReader();
    // Opens the file. With assumeUtf8, an 8-bit file without UTF-8 mark is read
    // as UTF-8 all the same.
    explicit TUnicodeFileReader(const QString &fileName, bool assumeUtf8 = false);
    virtual ~TUnicodeFileReader();

    TUnicodeFileReader(const TUnicodeFileReader &) = delete;
    TUnicodeFileReader &operator=(const TUnicodeFileReader &) = delete;

    // Closes any open file, opens this one for reading and recognises its
    // encoding; the stream is left behind the byte-order mark. Raises a
    // QKException when the file cannot be opened.
    void Open(const QString &fileName);
    // The same on a device the caller owns; it must be open for reading and
    // seekable, and stays open after Close.
    void Open(QIODevice *device);
    void Close();

    // True when no file is open or everything has been read.
    bool Eof() const;
    // The next line without its line end; an empty text at the end of the file.
    virtual QString ReadLine();

    // Last-write time of the open file as DOS date-time; 0 without a file.
    qint32 FileDate() const;
    bool IsUnicode() const { return m_charWidth == 2; }
    QIODevice *Stream() const { return m_stream; }
    // Both streams have the same size and their next min(size, 100) bytes are
    // equal; true at once for two empty streams.
    bool SameStart(QIODevice *other) const;

    // One text per line whose UTF-8 bytes were invalid.
    const QStringList &Errors() const { return m_errors; }
    int LinesRead() const { return m_linesRead; }
    int CharWidth() const { return m_charWidth; }
    bool BigEndian() const { return m_bigEndian; }
    bool Utf8() const { return m_utf8; }
    void SetUtf8(bool utf8) { m_utf8 = utf8; }

protected:
    virtual bool IsLineEndA(quint8 ch) const;
    virtual bool IsLineEndW(char16_t ch) const;
    virtual bool IsSkippedA(quint8 ch) const;
    virtual bool IsSkippedW(char16_t ch) const;
    virtual quint8 MapCharA(quint8 ch) const;
    virtual char16_t MapCharW(char16_t ch) const;

private:
    void RecogniseEncoding();
    QString DecodeLine(const QByteArray &bytes);

    QStringList m_errors;
    int m_linesRead = 0;
    int m_charWidth = 1;
    bool m_bigEndian = false;
    bool m_utf8 = false;
    std::unique_ptr<QFile> m_file;
    QIODevice *m_stream = nullptr;
};

class TUnicodeFileWriter
{
public:
    // A writer for UTF-16 little-endian; Open must follow.
    TUnicodeFileWriter();
    // Sets the encoding flags (the UTF-8 mark stays on) and opens the file.
    TUnicodeFileWriter(
        const QString &fileName, bool unicode, bool utf8, bool bigEndian, bool append);
    // Sets the mode and creates the file (an existing one is emptied).
    TUnicodeFileWriter(const QString &fileName, quint8 mode);
    ~TUnicodeFileWriter();

    TUnicodeFileWriter(const TUnicodeFileWriter &) = delete;
    TUnicodeFileWriter &operator=(const TUnicodeFileWriter &) = delete;

    // Sets the encoding from a TextFileMode; other values change nothing.
    void SetMode(quint8 mode);
    // Creates the missing folders, then either extends an existing file in
    // the encoding it already has (append) or creates it and writes the mark
    // of the current mode. Raises a QKException when the file cannot be opened.
    void Open(const QString &fileName, bool append);
    void Close();
    // Writes the text and CR LF in the writer's encoding.
    void WriteLine(const QString &text);
    // Sets the open file's last-write time from a DOS date-time.
    bool SetFileDate(qint32 dosDateTime);
    QIODevice *Stream() const;

    bool Unicode() const { return m_unicode; }
    bool Utf8() const { return m_utf8; }
    bool WithUtf8Bom() const { return m_withUtf8Bom; }
    bool BigEndian() const { return m_bigEndian; }

private:
    QByteArray Encode(const QString &text) const;

    std::unique_ptr<QFile> m_file;
    bool m_bigEndian = false;
    bool m_utf8 = false;
    bool m_unicode = true;
    bool m_withUtf8Bom = true;
};

// All lines of the file joined with CR LF; empty when the file is missing.
QString ReadTextFile(const QString &fileName, bool assumeUtf8 = false);
// Replaces the file by the text and one CR LF, written in the mode.
void WriteTextFile(const QString &fileName, const QString &text, quint8 mode);
// Replaces the file by the bytes as they are.
void WriteAnsiTextFile(const QString &fileName, const QByteArray &bytes);
// Appends the text as a line of a UTF-16 little-endian log file. With
// maxSize > 0 a file that has grown beyond it is first renamed to
// "<name>_2<ext>" (replacing the older one). With header, a time stamp line
// and a line of dashes come first; with blankLine an empty line follows.
void AppendToLogFile(const QString &fileName, const QString &text, bool withHeader,
    bool withBlankLine, qint64 maxSize);

// The mode a writer takes when it appends to the file; 0 when it is missing.
quint8 DetectTextFileMode(const QString &fileName);
// The mode of the byte-order mark at the stream's position; the stream is left
// behind the mark, or at 0 when there is none.
quint8 DetectTextStreamMode(QIODevice *stream);
// True (and the position at 3) when the stream starts with EF BB BF.
bool SkipUtf8Bom(QIODevice *stream);
bool HasUtf8Bom(const QString &fileName);
// Drops a UTF-8 mark at the buffer's position together with everything before
// it; the position is set back to where it was.
bool StripUtf8Bom(QBuffer *stream);
// The same on a whole file, which is written back in every case. Raises a
// QKException when the file cannot be read.
bool StripUtf8BomFromFile(const QString &fileName);
// The next 12 bytes are an XML declaration in 8-bit text or in UTF-16 with
// its mark. The position is not restored.
bool IsXmlStream(QIODevice *stream);
bool IsXmlFile(const QString &fileName);
// "<?xml" occurs in the first 40 bytes (up to a NUL); the position goes back to 0.
bool HasXmlDeclaration(QIODevice *stream);
