// The delimited-text readers and writer: the same records in UTF-8 (with
// and without mark), UTF-16 LE and Windows-1252 files; escaping on writing
// and reading back; the big-text reader's index on a file of 200,000 lines.

#include "exchange/zub_table_readers.h"

#include "foundation/containers/zub_2d_string_array.h"
#include "foundation/core/zub_codepage.h"
#include "foundation/core/zub_exception.h"
#include "support/zub_test_files.h"

#include <QStringEncoder>

#include <memory>

using namespace Qt::StringLiterals;

namespace
{

// Records further down is built from this string. Both are initialised in the order of their
// definitions, so this one has to stay above it.
const QString ReaderCrLf = u"\r\n"_s;

// One encoding to test: how the file's bytes are made and which option the reader needs to
// understand them.
struct EncodingRow : zubtest::NamedRow {
    // the file's bytes for a text (lines joined by CR LF)
    QByteArray (*encode)(const QString &text);
    // Goes to AnsiAsUTF8. A file without a mark does not show its encoding; without this flag the
    // two UTF-8 bytes of "ö" would be taken as two Windows-1252 characters.
    bool assumeUtf8;
};

QByteArray Utf8Bom(const QString &text)
{
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}
QByteArray Utf8Plain(const QString &text)
{
    return text.toUtf8();
}
QByteArray Utf16Le(const QString &text)
{
    // WriteBom puts the bytes FF FE in front, from which a reader can tell the encoding without
    // any option.
    QStringEncoder encoder(QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom);
    return encoder.encode(text);
}
QByteArray Cp1252(const QString &text)
{
    return WideToCp1252(text);
}

// The file of the Part's cases: a first line with a separator at its end, a
// quoted field over two lines, escaped line breaks, and "Größe €" for the
// encodings.
const QString Records = u"x\ty\t"_s + ReaderCrLf + u"1\t\"a"_s + ReaderCrLf + u"b\"\t2"_s
    + ReaderCrLf + u"x\\ny\tx\\\\ny\tGröße €"_s + ReaderCrLf;

// Runs the same cases for each encoding, so a difference between two runs points to the decoding
// and not to the splitting into cells.
class TextReaders : public ::testing::TestWithParam<EncodingRow>
{
protected:
    QString Write(const QString &text)
    {
        // The file name comes from the encoding's name, so the cases do not overwrite each other's
        // files.
        const QString file = zubtest::ScratchPath(QString::fromUtf8(GetParam().name) + u".txt"_s);
        zubtest::WriteBytes(file, GetParam().encode(text));
        return file;
    }
    // Sets the options before Open, because reading the file already depends on them: quoting and
    // MultiLine decide where a record ends.
    template <class Reader> std::unique_ptr<Reader> Opened(bool quoted, bool multiLine)
    {
        auto reader = std::make_unique<Reader>();
        reader->SetQuoted(quoted);
        reader->AsciiOptions.MultiLine = multiLine;
        reader->AsciiOptions.AnsiAsUTF8 = GetParam().assumeUtf8;
        reader->Open(Write(Records));
        return reader;
    }
};

TEST_P(TextReaders, InMemory_PartCases)
{
    auto reader = Opened<TQKIntText>(true, true);
    EXPECT_TRUE(reader->Messages.isEmpty()) << reader->Messages.join(u'|').toStdString();
    // a separator at the end of the first line counts one more column
    EXPECT_EQ(reader->ColCount(), 3);
    EXPECT_EQ(reader->GetCell(2, 0), QString());
    // the quoted field runs over the line break
    ASSERT_EQ(reader->RowCount(), 3);
    EXPECT_EQ(reader->GetCell(0, 1), u"1"_s);
    EXPECT_EQ(reader->GetCell(1, 1), u"a"_s + ReaderCrLf + u"b"_s);
    EXPECT_EQ(reader->GetCell(2, 1), u"2"_s);
    // "\n" is a line break, "\\n" the two characters
    EXPECT_EQ(reader->GetCell(0, 2), u"x"_s + ReaderCrLf + u"y"_s);
    EXPECT_EQ(reader->GetCell(1, 2), u"x\\ny"_s);
    EXPECT_EQ(reader->GetCell(2, 2), u"Größe €"_s);
    // Columns and rows beyond the table give an empty string, not an error.
    EXPECT_EQ(reader->GetCell(5, 2), QString());
    EXPECT_EQ(reader->GetCell(0, 7), QString());
}

TEST_P(TextReaders, BigText_SameCellsAsInMemory)
{
    auto memory = Opened<TQKIntText>(true, true);
    auto big = Opened<TQKIntBigText>(true, true);
    EXPECT_EQ(big->ColCount(), memory->ColCount());
    ASSERT_EQ(big->RowCount(), memory->RowCount());
    // backwards, so that every row is reached through the index
    for (int row = big->RowCount() - 1; row >= 0; --row) {
        // Column 3 lies one past the last column, so the answer for a missing cell is compared as
        // well.
        for (int column = 0; column < 4; ++column)
            EXPECT_EQ(big->GetCell(column, row), memory->GetCell(column, row))
                << column << ":" << row;
    }
}

TEST_P(TextReaders, WithoutQuotes_LinesStayApart)
{
    auto reader = Opened<TQKIntText>(false, false);
    // Every line break now ends a record, so the four lines give four rows. The quote character
    // and the escape stay in the cells as plain text.
    ASSERT_EQ(reader->RowCount(), 4);
    EXPECT_EQ(reader->GetCell(1, 1), u"\"a"_s);
    EXPECT_EQ(reader->GetCell(0, 3), u"x\\ny"_s);
}

INSTANTIATE_TEST_SUITE_P(Encodings, TextReaders,
    ::testing::Values(EncodingRow { { "utf8_bom" }, &Utf8Bom, false },
        EncodingRow { { "utf8_assumed" }, &Utf8Plain, true },
        EncodingRow { { "utf16le" }, &Utf16Le, false },
        EncodingRow { { "cp1252" }, &Cp1252, false }),
    zubtest::RowName);

TEST(TextReaders, BadUtf8_NotedInMessages)
{
    const QString file = zubtest::ScratchPath(u"bad.txt"_s);
    // C3 opens a two-byte character but 28 cannot continue it. The literal is split after BF
    // because the letter a would otherwise be read as a further hex digit.
    zubtest::WriteBytes(file,
        QByteArray("\xEF\xBB\xBF"
                   "a\tb\r\nc\xC3\x28\td\r\n"));
    TQKIntText reader;
    reader.Open(file);
    // The bad byte costs neither row: the reader goes on and leaves a note in Messages.
    EXPECT_EQ(reader.RowCount(), 2);
    EXPECT_FALSE(reader.Messages.isEmpty());
}

TEST(TextReaders, MaxRowsAndTrailingEmptyRows)
{
    const QString file = zubtest::ScratchPath(u"rows.txt"_s);
    // Seven lines: two with cells, a lone separator, an empty one, one with cells, and again a
    // separator and an empty one.
    zubtest::WriteBytes(file, QByteArray("a\tb\r\nc\td\r\n\t\r\n\r\ne\tf\r\n\t\r\n\r\n"));
    for (const bool big : { false, true }) {
        SCOPED_TRACE(big ? "big" : "in memory");
        std::unique_ptr<TQKIntBaseText> reader;
        if (big)
            reader = std::make_unique<TQKIntBigText>();
        else
            reader = std::make_unique<TQKIntText>();
        reader->Open(file);
        EXPECT_EQ(reader->RowCount(), 7);
        reader->MaxRows = 2;
        reader->Open(file);
        EXPECT_EQ(reader->RowCount(), 2);
        EXPECT_EQ(reader->GetCell(1, 1), u"d"_s);
        EXPECT_EQ(reader->GetCell(0, 2), QString());
        // Zero means no limit.
        reader->MaxRows = 0;
        reader->DeleteEmptyRows = true;
        reader->Open(file);
        // Only the two empty rows at the end are dropped. The two in the middle stay, so the row
        // with e and f keeps its index 4.
        EXPECT_EQ(reader->RowCount(), 5);
        EXPECT_EQ(reader->GetCell(1, 4), u"f"_s);
        reader->Close();
    }
}

TEST(TextWriter, EscapeCell_PartCases)
{
    EXPECT_EQ(TQKIntBaseText::EscapeCell(u"a\tb\\c\r\nd"_s, u'\t'), u"a\\\tb\\\\c\\nd"_s);
    // Two carriage returns in a row become a single escaped break, so this text does not come back
    // unchanged.
    EXPECT_EQ(TQKIntBaseText::EscapeCell(u"a\r\rb"_s, u'\t'), u"a\\nb"_s);
    EXPECT_EQ(TQKIntBaseText::EscapeCell(u"a\nb"_s, u'\t'), u"a\\nb"_s);
    // Only the separator passed in is escaped. The semicolon is ordinary text here.
    EXPECT_EQ(TQKIntBaseText::EscapeCell(u"plain; text"_s, u'\t'), u"plain; text"_s);
}

TEST(TextWriter, WriteTableThenReadInto_GivesTheCellsBack)
{
    T2DStringArray table;
    // The path holds a backslash before t and before n. Unless backslashes are doubled on writing,
    // reading back would turn the second pair into a line break.
    table.AddRow({ u"a\tb\\c\r\nd"_s, u"C:\\temp\\new"_s, QString() });
    table.AddRow({ u"Größe €"_s, u"x\\ny"_s, u"last"_s });
    // A row of empty cells at the end must survive the round trip, since DeleteEmptyRows is not
    // set.
    table.AddRow({ QString(), QString(), QString() });
    const QString file = zubtest::ScratchPath(u"table.txt"_s);
    TQKIntText writer;
    ASSERT_TRUE(writer.WriteTable(file, table));
    // UTF-8 with mark, CR LF after every line, escapes in place
    const QByteArray bytes = zubtest::ReadBytes(file);
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF"
                                 "a\\\tb\\\\c\\nd\tC:\\\\temp\\\\new\t\r\n"))
        << bytes.toStdString();
    T2DStringArray back;
    writer.ReadInto(file, back);
    ASSERT_EQ(back.RowCount(), 3);
    ASSERT_EQ(back.ColCount(), 3);
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column)
            EXPECT_EQ(back.GetCell(column, row), table.GetCell(column, row))
                << column << ":" << row;
    }
    // with a quote character the cells are quoted instead
    writer.QuoteChar = u'"';
    table.SetCell(0, 0, u"say \"hi\"\r\nthere"_s);
    ASSERT_TRUE(writer.WriteTable(file, table));
    writer.ReadInto(file, back);
    // Quotes inside the cell and the line break both come back, and the backslash in the next
    // check is still not taken for an escape.
    EXPECT_EQ(back.GetCell(0, 0), u"say \"hi\"\r\nthere"_s);
    EXPECT_EQ(back.GetCell(1, 1), u"x\\ny"_s);
}

// 200,000 lines: rows already indexed are reached by one seek.
TEST(BigText, RowAfterIndex_SeeksWithoutRereading)
{
    const QString file = zubtest::ScratchPath(u"big.txt"_s);
    QByteArray bytes("\xEF\xBB\xBF");
    // Line i holds rowi, Größe and 7 times i, so the expected cells can be worked out from the row
    // number. The literal is split after 9F because the e would count as a hex digit.
    for (int i = 0; i < 200000; ++i)
        bytes += "row" + QByteArray::number(i)
            + "\tGr\xC3\xB6\xC3\x9F"
              "e\t"
            + QByteArray::number(i * 7) + "\r\n";
    zubtest::WriteBytes(file, bytes);
    TQKIntBigText reader;
    reader.Open(file);
    EXPECT_EQ(reader.ColCount(), 3);
    EXPECT_EQ(reader.GetCell(0, 900), u"row900"_s);
    // Reaching row 900 passes the starts of rows 0 to 900, which makes 901 entries.
    EXPECT_EQ(reader.RowStarts().size(), 901);
    // Taken before going back, so the difference shows how much the jump to row 5 really read.
    const int linesBefore = reader.Reader()->LinesRead();
    EXPECT_EQ(reader.GetCell(2, 5), u"35"_s);
    EXPECT_EQ(reader.GetCell(1, 5), u"Größe"_s);
    EXPECT_EQ(reader.Reader()->LinesRead(), linesBefore + 1) << "one record read, rows 0 to 4 not";
    EXPECT_EQ(reader.CurrentRow(), 5);
    // on to the end, and beyond it
    EXPECT_EQ(reader.RowCount(), 200000);
    EXPECT_EQ(reader.GetCell(0, 199999), u"row199999"_s);
    EXPECT_EQ(reader.GetCell(0, 250000), QString());
    EXPECT_EQ(reader.CurrentRow(), 199999) << "the last record stays current";
    EXPECT_EQ(reader.GetCell(0, 123456), u"row123456"_s);
    reader.Close();
    // Closing takes the index back to its first state, with the start of row 0 and no current row.
    EXPECT_EQ(reader.RowStarts(), QList<qint64> { 0 });
    EXPECT_EQ(reader.CurrentRow(), -1);
}

TEST(BigText, RecordStartOnABlockBorder_ReachedBySeek)
{
    // the second record starts exactly where the reader's first block ends
    const QString file = zubtest::ScratchPath(u"border.txt"_s);
    // These letters plus CR LF fill the block exactly, so the next record starts at offset
    // BufferSize. No mark stands in front that would shift it.
    QByteArray first(TUnicodeFileReader::BufferSize - 2, 'a');
    zubtest::WriteBytes(file, first + "\r\nsecond\r\nthird\r\n");
    TQKIntBigText reader;
    reader.Open(file);
    // Row 2 is fetched first, so the start of row 1 is in the index and the call for it below goes
    // back by seek.
    EXPECT_EQ(reader.GetCell(0, 2), u"third"_s);
    EXPECT_EQ(reader.RowStarts().at(1), TUnicodeFileReader::BufferSize);
    EXPECT_EQ(reader.GetCell(0, 1), u"second"_s);
    EXPECT_EQ(reader.GetCell(0, 0).size(), first.size());
}

TEST(BigText, EmptyFile_NoRows)
{
    const QString file = zubtest::ScratchPath(u"empty.txt"_s);
    zubtest::WriteBytes(file, QByteArray());
    TQKIntBigText reader;
    reader.Open(file);
    EXPECT_EQ(reader.RowCount(), 0);
    EXPECT_EQ(reader.ColCount(), 0);
    EXPECT_EQ(reader.GetCell(0, 0), QString());
}

TEST(BigText, MissingFile_Raises)
{
    TQKIntBigText reader;
    EXPECT_THROW(reader.Open(zubtest::ScratchPath(u"missing.txt"_s)), QKException);
}

} // namespace
