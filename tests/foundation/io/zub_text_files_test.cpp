/*
 * Checks the text reader and writer against exact bytes and against each other, together with the
 * routines for byte order marks, XML signatures and log files. Reader cases start from fixture
 * files, writer cases produce a scratch file whose raw bytes are compared before the reader takes
 * it back. Writers are closed before their file is examined, mostly by the end of an inner scope.
 * The last part turns to block edges, to subclasses that override the character hooks, and to a
 * stream position shared between reader and caller.
 */
#include "foundation/io/zub_text_files.h"

#include "foundation/core/zub_exception.h"
#include "foundation/io/zub_files.h"
#include "support/zub_test_files.h"

#include <QBuffer>
#include <QFile>
#include <QRegularExpression>
#include <QStringEncoder>

using namespace Qt::StringLiterals;
using zubtest::ReadBytes;
using zubtest::ScratchPath;
using zubtest::WriteBytes;

namespace
{
QString Fixture(const QString &name)
{
    return zubtest::DataFile(u"textfiles/"_s + name);
}

// Asks Eof before each ReadLine, because a ReadLine at the end still returns an empty line and
// counts it. LinesRead therefore matches the size of this list for a freshly opened reader.
QStringList ReadAllLines(TUnicodeFileReader &reader)
{
    QStringList lines;
    while (!reader.Eof())
        lines.append(reader.ReadLine());
    return lines;
}

const QString kGreeting = u"Grüße"_s;
const QString kThirdLine = u"€ und \U0001D11E"_s;

struct ReaderCase {
    const char *name;
    const char *file;
    // The caller's hint for files without a mark.
    bool assumeUtf8;
    // Bytes per character in the file: 1 for ANSI and UTF-8, 2 for UTF-16.
    int charWidth;
    bool bigEndian;
    QStringList lines;
};

// GoogleTest finds this by argument-dependent lookup and shows the case name in its messages.
// Without it the object would be printed as raw bytes.
void PrintTo(const ReaderCase &c, std::ostream *os)
{
    *os << c.name;
}

class ReaderFixture : public ::testing::TestWithParam<ReaderCase>
{
};

} // namespace

TEST_P(ReaderFixture, ReadsLinesOfEveryEncoding)
{
    const ReaderCase &c = GetParam();
    TUnicodeFileReader reader(Fixture(QString::fromLatin1(c.file)), c.assumeUtf8);
    EXPECT_EQ(reader.CharWidth(), c.charWidth);
    EXPECT_EQ(reader.BigEndian(), c.bigEndian);
    EXPECT_EQ(ReadAllLines(reader), c.lines);
    EXPECT_EQ(reader.LinesRead(), c.lines.size());
    EXPECT_TRUE(reader.Errors().isEmpty());
}

// Read as ANSI, every byte of a UTF-8 sequence becomes a character of its own: "ü" is C3 BC and
// turns into U+00C3 U+00BC. The case names double as test names, so they may hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(TUnicodeFileReader, ReaderFixture,
    ::testing::Values(ReaderCase { "utf8_bom", "utf8_bom.txt", false, 1, false,
                          { kGreeting, u"zweite Zeile"_s, kThirdLine } },
        // The mark alone is an empty text, not a line of its bytes.
        ReaderCase { "utf8_bom_only", "utf8_bom_only.txt", false, 1, false, {} },
        ReaderCase { "utf8_assumed", "utf8_plain.txt", true, 1, false,
            { kGreeting, u"zweite Zeile"_s, kThirdLine } },
        // Without mark and without the caller's hint, UTF-8 is read as ANSI.
        ReaderCase { "utf8_read_as_ansi", "utf8_plain.txt", false, 1, false,
            { u"Gr\u00C3\u00BC\u00C3\u0178e"_s, u"zweite Zeile"_s,
                u"\u00E2\u201A\u00AC und \u00F0\u009D\u201E\u017E"_s } },
        ReaderCase { "utf16le", "utf16le.txt", false, 2, false,
            { kGreeting, u"zweite Zeile"_s, kThirdLine } },
        ReaderCase { "utf16be", "utf16be.txt", false, 2, true,
            { kGreeting, u"zweite Zeile"_s, kThirdLine } },
        // The odd last byte is ignored.
        ReaderCase { "utf16le_odd_byte", "utf16le_odd.txt", false, 2, false,
            { kGreeting, u"zweite Zeile"_s, kThirdLine } },
        ReaderCase { "ansi", "ansi.txt", false, 1, false, { u"Grüße €"_s, u"zwei"_s } },
        ReaderCase {
            "crlf_without_final_lf", "crlf_no_final_lf.txt", false, 1, false, { u"a"_s, u"b"_s } },
        ReaderCase { "cr_inside_line_vanishes", "cr_inside.txt", false, 1, false, { u"ab"_s } },
        ReaderCase { "nul_vanishes_blank_line_kept", "nul_inside.txt", false, 1, false,
            { u"ab"_s, QString() } },
        ReaderCase { "line_longer_than_a_block", "long_line.txt", false, 1, false,
            { u"0123456789"_s.repeated(300), u"end"_s } }),
    [](const ::testing::TestParamInfo<ReaderCase> &info) { return std::string(info.param.name); });

TEST(TUnicodeFileReader, EmptyFile_EofAtOnceAndReadLineCountsALine)
{
    TUnicodeFileReader reader(Fixture(u"empty.txt"_s));
    EXPECT_TRUE(reader.Eof());
    // Reading past the end does not throw. It yields an empty line and still raises the counter,
    // here from 0 to 1.
    EXPECT_EQ(reader.ReadLine(), QString());
    EXPECT_EQ(reader.LinesRead(), 1);
}

TEST(TUnicodeFileReader, InvalidUtf8_LineEmptyAndErrorNamesLineAndBytes)
{
    TUnicodeFileReader reader(Fixture(u"invalid_utf8_line3.txt"_s));
    // The broken line stays in the list as an empty one, so "vier" is still the fourth line and
    // later line numbers remain right. The error is collected rather than thrown.
    EXPECT_EQ(ReadAllLines(reader), (QStringList { u"eins"_s, u"zwei"_s, QString(), u"vier"_s }));
    EXPECT_EQ(reader.Errors(), QStringList { u"Error in UTF8-Coding in Line 3: [drÿþi]"_s });
}

TEST(TUnicodeFileReader, Utf16LineAcrossSeveralBlocks_ReturnedWhole)
{
    const QString longLine = u"Zeile \u00E4\u20AC "_s.repeated(200); // 2,000 code units
    QByteArray bytes("\xFE\xFF", 2);
    for (const QChar ch : longLine + u"\nzwei"_s) {
        // The high byte goes first to suit the FE FF mark: U+20AC is appended as 20 AC.
        bytes.append(char(ch.unicode() >> 8));
        bytes.append(char(ch.unicode() & 0xFF));
    }
    // The buffer is declared before the reader and so destroyed after it. The reader works on the
    // caller's device and does not get a copy.
    QBuffer buffer(&bytes);
    ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
    TUnicodeFileReader reader;
    reader.Open(&buffer);
    EXPECT_EQ(ReadAllLines(reader), (QStringList { longLine, u"zwei"_s }));
}

TEST(TUnicodeFileReader, MissingFile_Raises)
{
    EXPECT_THROW(TUnicodeFileReader(ScratchPath(u"missing.txt"_s)), QKException);
}

TEST(TUnicodeFileReader, SameStart_ComparesSizeAndFirstBytes)
{
    // The first three contents are 12 bytes long, and c.bin differs from a.bin in one byte only,
    // at index 4. d.bin has 14 bytes and is already ruled out by its size.
    WriteBytes(ScratchPath(u"a.bin"_s), "same content");
    WriteBytes(ScratchPath(u"b.bin"_s), "same content");
    WriteBytes(ScratchPath(u"c.bin"_s), "same_content");
    WriteBytes(ScratchPath(u"d.bin"_s), "longer content");
    // Opens both files anew for each comparison, so no stream position is carried over from an
    // earlier one.
    const auto sameStart = [](const QString &x, const QString &y) {
        TUnicodeFileReader first(ScratchPath(x));
        TUnicodeFileReader second(ScratchPath(y));
        return first.SameStart(second.Stream());
    };
    EXPECT_TRUE(sameStart(u"a.bin"_s, u"b.bin"_s));
    EXPECT_FALSE(sameStart(u"a.bin"_s, u"c.bin"_s));
    EXPECT_FALSE(sameStart(u"a.bin"_s, u"d.bin"_s));
}

// ---------------------------------------------------------------------------

struct WriterCase {
    const char *name;
    quint8 mode;
    // The mark at the start of the file, empty for the modes that write none.
    QByteArray front;
    QByteArray firstLine; // "Grüße €" and CR LF
    // Differs from the written text only in ANSI, where the character outside the code page comes
    // back as a single "?", although it takes two UTF-16 units.
    QString readBack; // what the reader makes of "Grüße € 𝄞"
};

void PrintTo(const WriterCase &c, std::ostream *os)
{
    *os << c.name;
}

class WriterModes : public ::testing::TestWithParam<WriterCase>
{
};

TEST_P(WriterModes, FrontBytesAndRoundTripThroughReader)
{
    const WriterCase &c = GetParam();
    const QString path = ScratchPath(u"mode.txt"_s);
    {
        TUnicodeFileWriter writer(path, c.mode);
        writer.WriteLine(u"Grüße €"_s);
        writer.WriteLine(u"Grüße € \U0001D11E"_s);
    }
    const QByteArray bytes = ReadBytes(path);
    // Only the mark and the first line are compared as bytes. The second line is checked through
    // the reader below.
    EXPECT_EQ(bytes.left(c.front.size() + c.firstLine.size()), c.front + c.firstLine);
    // Without a mark UTF-8 is reported as ANSI, which is why the reader below needs the hint for
    // this mode.
    EXPECT_EQ(DetectTextFileMode(path), c.mode == TextModeUtf8 ? quint8(TextModeAnsi) : c.mode);

    TUnicodeFileReader reader(path, c.mode == TextModeUtf8);
    EXPECT_EQ(ReadAllLines(reader), (QStringList { u"Grüße €"_s, c.readBack }));
}

// The literals are split before "e" because a hex escape swallows all hex digits that follow, and
// "\xDFe" would be one escape. The UTF-16 rows state their length since a zero byte would end the
// string: seven characters plus CR LF are 9 units, so 18 bytes.
INSTANTIATE_TEST_SUITE_P(TUnicodeFileWriter, WriterModes,
    ::testing::Values(WriterCase { "ansi", TextModeAnsi, {},
                          QByteArray("Gr\xFC\xDF"
                                     "e \x80\r\n"),
                          u"Grüße € ?"_s },
        WriterCase { "utf8", TextModeUtf8, {},
            QByteArray("Gr\xC3\xBC\xC3\x9F"
                       "e \xE2\x82\xAC\r\n"),
            u"Grüße € \U0001D11E"_s },
        WriterCase { "utf8_bom", TextModeUtf8Bom, QByteArray("\xEF\xBB\xBF"),
            QByteArray("Gr\xC3\xBC\xC3\x9F"
                       "e \xE2\x82\xAC\r\n"),
            u"Grüße € \U0001D11E"_s },
        WriterCase { "utf16be", TextModeUtf16BE, QByteArray("\xFE\xFF"),
            QByteArray("\0G\0r\0\xFC\0\xDF\0e\0 \x20\xAC\0\r\0\n", 18), u"Grüße € \U0001D11E"_s },
        WriterCase { "utf16le", TextModeUtf16LE, QByteArray("\xFF\xFE"),
            QByteArray("G\0r\0\xFC\0\xDF\0e\0 \0\xAC\x20\r\0\n\0", 18), u"Grüße € \U0001D11E"_s }),
    [](const ::testing::TestParamInfo<WriterCase> &info) { return std::string(info.param.name); });

TEST(TUnicodeFileWriter, NewWriter_IsUtf16LittleEndian)
{
    const QString path = ScratchPath(u"default.txt"_s);
    TUnicodeFileWriter writer;
    writer.Open(path, false);
    writer.WriteLine(u"x"_s);
    writer.Close();
    // Two bytes of mark and three units for "x", CR and LF make 8 bytes.
    EXPECT_EQ(ReadBytes(path), QByteArray("\xFF\xFEx\0\r\0\n\0", 8));
}

TEST(TUnicodeFileWriter, Append_KeepsTheFilesEncodingWithoutSecondMark)
{
    struct Row {
        quint8 created;
        QByteArray expected;
    };
    // In UTF-16 each of the two lines takes 6 bytes, which with one mark makes 14. A second mark
    // before the appended line would make it 16.
    const QList<Row> rows = {
        { TextModeUtf16BE, QByteArray("\xFE\xFF\0a\0\r\0\n\0\xE4\0\r\0\n", 14) },
        { TextModeUtf16LE,
            QByteArray("\xFF\xFE"
                       "a\0\r\0\n\0\xE4\0\r\0\n\0",
                14) },
        { TextModeUtf8Bom,
            QByteArray("\xEF\xBB\xBF"
                       "a\r\n\xC3\xA4\r\n") },
        // A UTF-8 file without mark cannot be told from ANSI: ANSI is appended.
        { TextModeUtf8, QByteArray("a\r\n\xE4\r\n") },
    };
    for (const Row &row : rows) {
        const QString path = ScratchPath(u"append.txt"_s);
        // Creates the file anew in each pass, so nothing is left over from the previous row.
        WriteTextFile(path, u"a"_s, row.created);
        {
            // The flags of the writer (UTF-16 little-endian) give way to the file's.
            TUnicodeFileWriter writer(path, true, false, false, true);
            writer.WriteLine(u"ä"_s);
        }
        EXPECT_EQ(ReadBytes(path), row.expected) << "mode " << int(row.created);
    }
}

TEST(TUnicodeFileWriter, Create_MakesMissingFoldersAndReplacesFile)
{
    const QString path = ScratchPath(u"new/sub/dir/file.txt"_s);
    WriteTextFile(path, u"first"_s, TextModeAnsi);
    WriteTextFile(path, u"second"_s, TextModeAnsi);
    // The first text is gone and not appended to. The line end comes from the routine, as the text
    // passed in has none.
    EXPECT_EQ(ReadBytes(path), QByteArray("second\r\n"));
}

TEST(TUnicodeFileWriter, SetMode_UnknownModeChangesNothing)
{
    TUnicodeFileWriter writer;
    writer.SetMode(TextModeUtf16BE);
    // A value that names no mode is ignored without an error, and the big-endian UTF-16 set before
    // stays in force.
    writer.SetMode(7);
    EXPECT_TRUE(writer.Unicode());
    EXPECT_TRUE(writer.BigEndian());
    EXPECT_FALSE(writer.Utf8());
}

TEST(TUnicodeFileWriter, SetFileDate_IsReadBackByReader)
{
    const QString path = ScratchPath(u"dated.txt"_s);
    // DOS time counts seconds in steps of two. The 8 survives the round trip, an odd second would
    // not.
    const qint32 stamp = DateTimeToDosDateTime(QDateTime(QDate(2021, 3, 4), QTime(5, 6, 8)));
    {
        TUnicodeFileWriter writer(path, TextModeAnsi);
        writer.WriteLine(u"x"_s);
        // The date is set while the writer is still open and after the line was written. It has to
        // outlast the closing, which is why it is read back outside this scope.
        EXPECT_TRUE(writer.SetFileDate(stamp));
    }
    TUnicodeFileReader reader(path);
    EXPECT_EQ(reader.FileDate(), stamp);
    EXPECT_EQ(GetFileAge(path), stamp);
}

// ---------------------------------------------------------------------------

TEST(TextFileRoutines, ReadTextFile_JoinsLinesWithCrLf)
{
    // CR LF stands between the lines only. The last line gets none, so a final line end in a file
    // can't be seen in the result.
    EXPECT_EQ(ReadTextFile(Fixture(u"utf16be.txt"_s)),
        kGreeting + u"\r\nzweite Zeile\r\n"_s + kThirdLine);
    // Five characters suffice to tell the decoding: read as ANSI, "Grüße" would take up seven.
    EXPECT_EQ(ReadTextFile(Fixture(u"utf8_plain.txt"_s), true).left(5), kGreeting);
    // A missing file gives an empty text here, whereas the reader's constructor throws.
    EXPECT_EQ(ReadTextFile(ScratchPath(u"missing.txt"_s)), QString());
    EXPECT_EQ(ReadTextFile(Fixture(u"utf8_bom_only.txt"_s)), QString());
}

TEST(TextFileRoutines, WriteAnsiTextFile_WritesBytesAsTheyAre)
{
    const QString path = ScratchPath(u"raw.txt"_s);
    // The old content is longer, so leftover bytes would show if the file were not truncated.
    WriteTextFile(path, u"old content that is longer"_s, TextModeUtf16LE);
    WriteAnsiTextFile(path, QByteArray("a\xFF", 2));
    EXPECT_EQ(ReadBytes(path), QByteArray("a\xFF", 2));
}

TEST(TextFileRoutines, DetectTextStreamMode_PositionsBehindMarkOrAtStart)
{
    struct Row {
        QByteArray bytes;
        quint8 mode;
        qint64 pos;
    };
    // Two of the three bytes of the UTF-8 mark are not enough: the mode is ANSI and the position
    // goes back to 0, so that these bytes are read as text.
    const QList<Row> rows = {
        { QByteArray("\xEF\xBB\xBFx"), TextModeUtf8Bom, 3 },
        { QByteArray("\xFF\xFEx\0", 4), TextModeUtf16LE, 2 },
        { QByteArray("\xFE\xFF\0x", 4), TextModeUtf16BE, 2 },
        { QByteArray("\xEF\xBB"), TextModeAnsi, 0 },
        { QByteArray("plain"), TextModeAnsi, 0 },
        { QByteArray(), TextModeAnsi, 0 },
    };
    // Each row is copied because QBuffer needs a byte array it may modify.
    for (Row row : rows) {
        QBuffer buffer(&row.bytes);
        buffer.open(QIODevice::ReadOnly);
        EXPECT_EQ(DetectTextStreamMode(&buffer), row.mode) << row.bytes.toHex().toStdString();
        EXPECT_EQ(buffer.pos(), row.pos) << row.bytes.toHex().toStdString();
    }
    EXPECT_EQ(DetectTextFileMode(ScratchPath(u"missing.txt"_s)), TextModeAnsi);
}

TEST(TextFileRoutines, Utf8Bom_SkipHasAndStrip)
{
    QByteArray bytes("\xEF\xBB\xBFxyz");
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadWrite);
    EXPECT_TRUE(SkipUtf8Bom(&buffer));
    EXPECT_EQ(buffer.pos(), 3);
    buffer.seek(0);
    // Stripping moves the rest to the front and shortens the data from 6 to 3 bytes, so the device
    // must be writable. A second call finds no mark, returns false and changes nothing.
    EXPECT_TRUE(StripUtf8Bom(&buffer));
    EXPECT_EQ(buffer.data(), QByteArray("xyz"));
    EXPECT_EQ(buffer.pos(), 0);
    EXPECT_FALSE(StripUtf8Bom(&buffer));
    EXPECT_EQ(buffer.data(), QByteArray("xyz"));

    const QString path = ScratchPath(u"bom.txt"_s);
    WriteBytes(path, "\xEF\xBB\xBFhello");
    EXPECT_TRUE(HasUtf8Bom(path));
    EXPECT_TRUE(StripUtf8BomFromFile(path));
    EXPECT_EQ(ReadBytes(path), QByteArray("hello"));
    EXPECT_FALSE(HasUtf8Bom(path));
    EXPECT_FALSE(StripUtf8BomFromFile(path));
    EXPECT_EQ(ReadBytes(path), QByteArray("hello"));
    // False means that there was no mark. A file that can't be opened raises instead, so the two
    // outcomes stay apart.
    EXPECT_THROW(StripUtf8BomFromFile(ScratchPath(u"missing.txt"_s)), QKException);
}

TEST(TextFileRoutines, XmlSignatures)
{
    struct Row {
        QByteArray bytes;
        bool isXmlStream;
        bool hasDeclaration;
    };
    // Neither check implies the other: IsXmlStream accepts marked UTF-16 but not the UTF-8 mark,
    // HasXmlDeclaration the reverse. The UTF-16 rows hold a 2-byte mark and the six characters
    // "<?xml ", 14 bytes in all. Data that is too short gives false.
    const QList<Row> rows = {
        { QByteArray("<?xml version=\"1.0\"?><a/>"), true, true },
        { QByteArray("\xFF\xFE<\0?\0x\0m\0l\0 \0", 14), true, false },
        { QByteArray("\xFE\xFF\0<\0?\0x\0m\0l\0 ", 14), true, false },
        { QByteArray("\xEF\xBB\xBF<?xml version=\"1.0\"?>"), false, true },
        { QByteArray("<a>no declaration</a>"), false, false },
        { QByteArray("<?x"), false, false },
    };
    for (Row row : rows) {
        QBuffer buffer(&row.bytes);
        buffer.open(QIODevice::ReadOnly);
        EXPECT_EQ(IsXmlStream(&buffer), row.isXmlStream) << row.bytes.toHex().toStdString();
        EXPECT_EQ(HasXmlDeclaration(&buffer), row.hasDeclaration)
            << row.bytes.toHex().toStdString();
        // Both checks must put the position back, otherwise the second one would start behind the
        // signature.
        EXPECT_EQ(buffer.pos(), 0);
    }
    const QString path = ScratchPath(u"doc.xml"_s);
    WriteBytes(path, "<?xml version=\"1.0\"?><a/>");
    EXPECT_TRUE(IsXmlFile(path));
}

TEST(AppendToLogFile, WritesUtf16WithHeaderAndBlankLine)
{
    const QString path = ScratchPath(u"log/crash.log"_s);
    QDir().mkpath(ScratchPath(u"log"_s));
    // With both flags set, the message is preceded by a date line and a line of 40 dashes and
    // followed by a blank line. The second call has both off and adds just its text, which gives
    // five lines.
    AppendToLogFile(path, u"erste Meldung"_s, true, true, 1048576);
    AppendToLogFile(path, u"zweite"_s, false, false, 1048576);

    EXPECT_TRUE(ReadBytes(path).startsWith("\xFF\xFE"));
    TUnicodeFileReader reader(path);
    const QStringList lines = ReadAllLines(reader);
    ASSERT_EQ(lines.size(), 5);
    EXPECT_TRUE(QRegularExpression(u"^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d$"_s)
                    .match(lines[0])
                    .hasMatch())
        << lines[0].toStdString();
    EXPECT_EQ(lines[1], QString(40, u'-'));
    EXPECT_EQ(lines.mid(2), (QStringList { u"erste Meldung"_s, QString(), u"zweite"_s }));
}

TEST(AppendToLogFile, ExistingAnsiFile_ContinuedAsUtf16)
{
    const QString path = ScratchPath(u"mixed.log"_s);
    WriteBytes(path, "alt\r\n");
    AppendToLogFile(path, u"neu"_s, false, false, 0);
    // The old 5 bytes stay as they are, followed by five UTF-16 units without a mark, 15 bytes in
    // all. The limit of 0 does not cause a rotation although the file is larger.
    EXPECT_EQ(ReadBytes(path), QByteArray("alt\r\nn\0e\0u\0\r\0\n\0", 15));
}

TEST(AppendToLogFile, TooLargeFile_RotatedToOneOlderFile)
{
    const QString path = ScratchPath(u"drv.log"_s);
    const QString older = ScratchPath(u"drv_2.log"_s);
    WriteBytes(path, QByteArray(200, 'a'));
    WriteBytes(older, "oldest");
    // The file of 200 bytes exceeds the limit of 100, so it takes the place of the older file,
    // whose content is lost. The message then starts a new file with its own mark.
    AppendToLogFile(path, u"x"_s, false, false, 100);
    EXPECT_EQ(ReadBytes(older), QByteArray(200, 'a'));
    EXPECT_EQ(ReadBytes(path), QByteArray("\xFF\xFEx\0\r\0\n\0", 8));
    // Below the limit nothing is rotated.
    AppendToLogFile(path, u"y"_s, false, false, 100);
    EXPECT_EQ(ReadBytes(older), QByteArray(200, 'a'));
    // The 8 bytes from before plus three more units of 2 bytes.
    EXPECT_EQ(GetFileSize64(path), 14);
}

// ---------------------------------------------------------------------------
// Block boundaries, the character hooks and the stream handed out

namespace
{

// The bytes of the text in the file encoding, with its mark.
QByteArray Encoded(const QString &text, quint8 mode)
{
    // QStringEncoder writes no mark by default, so it is put in front by hand. The 8-bit branch is
    // Latin-1, which has no "€": tests that need one there must give the byte themselves.
    switch (mode) {
    case TextModeUtf16LE:
        return QByteArray("\xFF\xFE") + QStringEncoder(QStringConverter::Utf16LE).encode(text);
    case TextModeUtf16BE:
        return QByteArray("\xFE\xFF") + QStringEncoder(QStringConverter::Utf16BE).encode(text);
    default:
        return text.toLatin1();
    }
}

// A block holds BufferSize bytes: 65,536 8-bit characters or 32,768 UTF-16
// units counted from the first behind the mark.
static_assert(TUnicodeFileReader::BufferSize == 65536, "the cases below count on it");

struct BoundaryCase {
    const char *name;
    quint8 mode;
    qsizetype before; // characters of the first line
    QString lineEnd;
};

void PrintTo(const BoundaryCase &c, std::ostream *os)
{
    *os << c.name;
}

class BlockBoundary : public ::testing::TestWithParam<BoundaryCase>
{
};

// A device that hands out at most seven bytes per read.
class TricklingBuffer : public QBuffer
{
public:
    using QBuffer::QBuffer;

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        // Seven is odd, so a read can also end between the two bytes of a UTF-16 unit.
        return QBuffer::readData(data, std::min<qint64>(maxSize, 7));
    }
};

} // namespace

TEST_P(BlockBoundary, LineEndAtTheEdgeOfABlock)
{
    const BoundaryCase &c = GetParam();
    QString first;
    // The letters run through the alphabet so that text from the wrong place shows up, not only a
    // wrong length.
    for (qsizetype i = 0; i < c.before; ++i)
        first += QChar(char16_t(u'a' + i % 26));
    const QString text = first + c.lineEnd + u"zweite\nletzte"_s;
    const QString path = ScratchPath(u"boundary.txt"_s);
    WriteBytes(path, Encoded(text, c.mode));

    TUnicodeFileReader reader(path);
    EXPECT_EQ(ReadAllLines(reader), (QStringList { first, u"zweite"_s, u"letzte"_s }));

    // The same through a device that delivers a few bytes at a time, so that
    // characters and line ends are split between reads.
    QByteArray bytes = Encoded(text, c.mode);
    TricklingBuffer device(&bytes);
    ASSERT_TRUE(device.open(QIODevice::ReadOnly));
    TUnicodeFileReader trickled;
    trickled.Open(&device);
    EXPECT_EQ(ReadAllLines(trickled), (QStringList { first, u"zweite"_s, u"letzte"_s }));
}

// With 65,535 characters in front, a lone LF has offset 65,535 and is the last byte of the first
// block. One character more pushes it into the next block. With CR LF the CR ends the block and
// the LF opens the next one. For UTF-16 the same edges lie at 32,767 and 32,768 units.
INSTANTIATE_TEST_SUITE_P(TUnicodeFileReader, BlockBoundary,
    ::testing::Values(BoundaryCase { "ansi_lf_last_in_block", TextModeAnsi, 65535, u"\n"_s },
        BoundaryCase { "ansi_lf_first_of_next_block", TextModeAnsi, 65536, u"\n"_s },
        BoundaryCase { "ansi_crlf_split", TextModeAnsi, 65535, u"\r\n"_s },
        BoundaryCase { "utf16le_lf_last_in_block", TextModeUtf16LE, 32767, u"\n"_s },
        BoundaryCase { "utf16le_lf_first_of_next_block", TextModeUtf16LE, 32768, u"\n"_s },
        BoundaryCase { "utf16le_crlf_split", TextModeUtf16LE, 32767, u"\r\n"_s },
        BoundaryCase { "utf16be_crlf_split", TextModeUtf16BE, 32767, u"\r\n"_s }),
    [](const ::testing::TestParamInfo<BoundaryCase> &info) {
        return std::string(info.param.name);
    });

namespace
{

// Ends lines at ";" as well, drops "-", reads "x" as "y" (in both widths).
class TSemicolonReader : public TUnicodeFileReader
{
protected:
    // The hooks come in pairs, A for 8-bit characters and W for UTF-16 units. A subclass has to
    // override both to behave the same in every encoding.
    bool IsLineEndA(quint8 ch) const override { return ch == ';' || ch == '\n'; }
    bool IsLineEndW(char16_t ch) const override { return ch == u';' || ch == u'\n'; }
    // An override replaces the inherited rule, so CR must be named again. Without it the line "c"
    // would keep its CR.
    bool IsSkippedA(quint8 ch) const override { return ch == '-' || ch == '\r'; }
    bool IsSkippedW(char16_t ch) const override { return ch == u'-' || ch == u'\r'; }
    quint8 MapCharA(quint8 ch) const override { return ch == 'x' ? 'y' : ch; }
    char16_t MapCharW(char16_t ch) const override { return ch == u'x' ? u'y' : ch; }
};

// Drops every digit: more characters with a meaning of their own than the
// reader looks for at a time.
class TDigitlessReader : public TUnicodeFileReader
{
protected:
    // CR is not listed, so this reader would leave it in the line. Its test data uses LF alone.
    bool IsSkippedA(quint8 ch) const override { return ch >= '0' && ch <= '9'; }
    bool IsSkippedW(char16_t ch) const override { return ch >= u'0' && ch <= u'9'; }
};

} // namespace

TEST(TUnicodeFileReader, HooksOfASubclass_DecideLineEndsSkipsAndMapping)
{
    // The 70,000 characters are more than two blocks of 32,768 units, so the mapping has to hold
    // across block edges. At the start, "ax-b;" becomes "ayb": the "x" is mapped, the "-" dropped
    // and the ";" ends the line.
    const QString text = u"ax-b;c\r\nd-x;€\n"_s + QString(70000, u'x') + u";e"_s;
    const QStringList expected
        = { u"ayb"_s, u"c"_s, u"dy"_s, u"€"_s, QString(70000, u'y'), u"e"_s };
    for (const quint8 mode : { quint8(TextModeUtf16LE), quint8(TextModeUtf16BE) }) {
        const QString path = ScratchPath(u"hooks.txt"_s);
        WriteBytes(path, Encoded(text, mode));
        TSemicolonReader reader;
        // The file is opened after construction. Virtual calls made in a base class constructor
        // would not reach the overrides.
        reader.Open(path);
        EXPECT_EQ(ReadAllLines(reader), expected) << "mode " << int(mode);
    }
    const QString path = ScratchPath(u"hooks.txt"_s);
    // The euro sign is given as its ANSI byte 80, because Encoded would turn it into "?".
    WriteBytes(path, QByteArray("ax-b;c\r\nd-x;\x80\n"));
    TSemicolonReader reader;
    reader.Open(path);
    EXPECT_EQ(ReadAllLines(reader), (QStringList { u"ayb"_s, u"c"_s, u"dy"_s, u"€"_s }));

    WriteBytes(path, QByteArray("a1b22c\n4711\nd0"));
    TDigitlessReader digitless;
    digitless.Open(path);
    // A line made up of skipped characters remains as an empty line, and the last line counts
    // without a line end.
    EXPECT_EQ(ReadAllLines(digitless), (QStringList { u"abc"_s, QString(), u"d"_s }));
}

TEST(TUnicodeFileReader, StreamHandedOut_StandsBehindTheLastLineAndIsFollowed)
{
    QByteArray bytes("eins\r\nzwei\ndrei\nvier");
    QBuffer device(&bytes);
    ASSERT_TRUE(device.open(QIODevice::ReadOnly));
    TUnicodeFileReader reader;
    reader.Open(&device);
    EXPECT_EQ(reader.ReadLine(), u"eins"_s);
    // "eins" with CR LF takes 6 bytes. The position is that of the line just read, no matter how
    // far the reader has read ahead.
    EXPECT_EQ(reader.Position(), 6);
    EXPECT_EQ(reader.Stream()->pos(), 6);
    // The caller moves the stream: reading goes on from there.
    reader.Stream()->seek(11);
    // Offset 11 lies behind "zwei" and its LF, so that line is left out. "drei" with its LF then
    // ends at 16.
    EXPECT_EQ(reader.ReadLine(), u"drei"_s);
    // Handed out and left where it was: the same as not handed out.
    EXPECT_EQ(reader.Stream()->pos(), 16);
    EXPECT_EQ(reader.ReadLine(), u"vier"_s);
    EXPECT_TRUE(reader.Eof());

    // A caller's device is left behind the last line read.
    reader.Open(&device);
    // The device had been read to its end, and opening it again starts over at the first line.
    EXPECT_EQ(reader.ReadLine(), u"eins"_s);
    reader.Close();
    // Closing sets the caller's device to the end of the consumed line, so the caller can go on
    // reading at "zwei".
    EXPECT_EQ(device.pos(), 6);
}
