// Hotspot files: the SEN fixed-column text and the XML variant.

#include "viewers/zub_hotspot_files.h"

#include "config/zub_config_xml.h"
#include "foundation/core/zub_codepage.h"
#include "model/zub_sen_line.h"

#include "support/zub_test_support.h"

#include <QBuffer>
#include <QFile>
#include <QStringEncoder>

using namespace Qt::StringLiterals;

namespace
{

// Puts the bytes in the scratch folder and returns the full path. A second call with the same name
// replaces the earlier file.
QString WriteFile(const QString &name, const QByteArray &bytes)
{
    const QString path = zubtest::ScratchDir() + u'/' + name;
    QFile file(path);
    // EXPECT, because ASSERT can't be used in a function that returns a value; if opening fails,
    // the test is marked failed but runs on. The QFile closes when the function ends, so the bytes
    // are on disk before a caller reads the path.
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
    return path;
}

// Flattens one table row so that a test compares all eight columns at once. The order is fixed and
// expected lists must follow it: Text, TextVer, ExtInfo, Art, Left, Top, Right, Bottom. The row
// must exist, so callers check the row count first.
QStringList Row(const THotSpotLinksArray &table, int row)
{
    return { table.GetText(row), table.GetTextVer(row), table.GetExtInfo(row), table.GetArt(row),
        table.GetLeft(row), table.GetTop(row), table.GetRight(row), table.GetBottom(row) };
}

// One SEN line and what reading it gives: the row (Text, Art, L, T, R, B) or
// the error message.
struct SenLineCase {
    // Becomes part of the test's name, so it must be unique in the suite and hold only characters
    // GoogleTest allows there: no blanks or hyphens.
    const char *name;
    // Without its line end, which the test adds. Four coordinates take five columns each, then one
    // column holds the type and the rest is the text.
    QString line;
    QStringList row;
    // Decides which branch the test takes: when empty, row must hold six entries; otherwise row is
    // not looked at.
    QString error;
};

// GoogleTest finds this by its name and parameter types and prints the case's name in messages
// instead of the raw bytes of the struct.
void PrintTo(const SenLineCase &c, std::ostream *os)
{
    *os << c.name;
}

class SenLine : public ::testing::TestWithParam<SenLineCase>
{
};

TEST_P(SenLine, ReadsRowOrReportsError)
{
    const SenLineCase &c = GetParam();
    QByteArray bytes = WideToCp1252(c.line);
    bytes += "\r\n";
    // The buffer reads bytes in place, so bytes must be complete by now and outlive it.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);

    THotSpotLinksArray table;
    QStringList errors;
    ReadSenStream(&buffer, table, &errors);

    // A line gives either a row or one message, never both, so each branch also checks that the
    // other result stayed empty.
    if (c.error.isEmpty()) {
        EXPECT_EQ(errors, QStringList());
        ASSERT_EQ(table.GetRowCount(), 1);
        // The SEN format has no place for TextVer and ExtInfo, so both are expected empty.
        EXPECT_EQ(Row(table, 0),
            QStringList({ c.row[0], QString(), QString(), c.row[1], c.row[2], c.row[3], c.row[4],
                c.row[5] }));
    } else {
        EXPECT_EQ(table.GetRowCount(), 0);
        EXPECT_EQ(errors, QStringList({ c.error }));
    }
}

// Blanks after a number are dropped, blanks before it are not: "12   " gives 12, but "   12" is
// refused and appears in the message with its blanks. Accepted numbers stay text as written, so
// "00012" keeps its zeros and "-5" its sign. Braces are replaced one by one, without pairing: "}{"
// becomes ")(". A line needs text after the type in column 21; trailing blanks do not count as
// text.
INSTANTIATE_TEST_SUITE_P(Hotspots, SenLine,
    ::testing::Values(SenLineCase { "LeftAligned", u"12   34   56   78   NPos 1"_s,
                          { u"Pos 1"_s, u"N"_s, u"12"_s, u"34"_s, u"56"_s, u"78"_s }, {} },
        SenLineCase { "LeadingZeros", u"00012000340005600078G  4711/01  "_s,
            { u"4711/01"_s, u"G"_s, u"00012"_s, u"00034"_s, u"00056"_s, u"00078"_s }, {} },
        SenLineCase { "RightAlignedRefused", u"   12   34   56   78NPos"_s, {},
            u"Koordinaten sind keine Zahlen:    12,    34,    56,    78"_s },
        SenLineCase { "LowerCaseType", u"1    2    3    4    nA"_s,
            { u"A"_s, u"N"_s, u"1"_s, u"2"_s, u"3"_s, u"4"_s }, {} },
        SenLineCase { "NegativeValid", u"-5   0    10   10   NA"_s,
            { u"A"_s, u"N"_s, u"-5"_s, u"0"_s, u"10"_s, u"10"_s }, {} },
        SenLineCase { "PlusRefused", u"+5   0    10   10   NA"_s, {},
            u"Koordinaten sind keine Zahlen: +5, 0, 10, 10"_s },
        SenLineCase { "DecimalRefused", u"1.5  0    10   10   NA"_s, {},
            u"Koordinaten sind keine Zahlen: 1.5, 0, 10, 10"_s },
        SenLineCase { "MinusAloneRefused", u"-    0    10   10   NA"_s, {},
            u"Koordinaten sind keine Zahlen: -, 0, 10, 10"_s },
        SenLineCase { "EmptyFieldRefused", u"     0    10   10   NA"_s, {},
            u"Koordinaten sind keine Zahlen: , 0, 10, 10"_s },
        SenLineCase { "BracesBecomeParentheses", u"1    2    3    4    N {a}{b} }{"_s,
            { u"(a)(b) )("_s, u"N"_s, u"1"_s, u"2"_s, u"3"_s, u"4"_s }, {} },
        SenLineCase {
            "UnknownType", u"1    2    3    4    XA"_s, {}, u"Unbekannter Link-Typ: X"_s },
        SenLineCase { "BlankType", u"1    2    3    4     A"_s, {}, u"Unbekannter Link-Typ: "_s },
        SenLineCase { "TwentyOneCharsTooShort", u"00012000340005600078N"_s, {},
            u"Zeile 1 in SEN-Datei zu kurz"_s },
        SenLineCase { "BlanksAfterTypeTooShort", u"00012000340005600078N    "_s, {},
            u"Zeile 1 in SEN-Datei zu kurz"_s }),
    [](const auto &info) { return std::string(info.param.name); });

TEST(SenFile, ReportsLineNumbersAndReadsOn)
{
    const QString path = WriteFile(u"lines.sen"_s,
        "00001000020000300004NFirst\r\n"
        "00012000340005600078N\r\n"
        "\r\n"
        "00005000060000700008GSecond\n"
        "   12   34   56   78NThird\r\n"
        "00009000100001100012NFourth");
    THotSpotLinksArray table;
    // Must be gone after reading, as ReadSenFile replaces the table's rows.
    table.AddSenRow(u"old"_s, u"N"_s, u"0"_s, u"0"_s, u"0"_s, u"0"_s);
    QStringList errors;
    ReadSenFile(path, table, &errors);

    ASSERT_EQ(table.GetRowCount(), 3);
    EXPECT_EQ(table.GetText(0), u"First"_s);
    EXPECT_EQ(table.GetText(1), u"Second"_s);
    EXPECT_EQ(table.GetArt(1), u"G"_s);
    EXPECT_EQ(table.GetText(2), u"Fourth"_s);
    EXPECT_EQ(table.GetBottom(2), u"00012"_s);
    EXPECT_EQ(errors,
        QStringList({ u"Zeile 2 in SEN-Datei zu kurz"_s, u"Zeile 3 in SEN-Datei zu kurz"_s,
            u"Koordinaten sind keine Zahlen:    12,    34,    56,    78"_s }));

    // Without an error list the same rows are read.
    THotSpotLinksArray quiet;
    ReadSenFile(path, quiet);
    EXPECT_EQ(quiet.GetRowCount(), 3);
}

// The old row is still cleared, so a caller can't tell a missing file from an empty one by the
// table or the errors.
TEST(SenFile, MissingFileGivesEmptyTableWithoutErrors)
{
    THotSpotLinksArray table;
    table.AddSenRow(u"old"_s, u"N"_s, u"0"_s, u"0"_s, u"0"_s, u"0"_s);
    QStringList errors;
    ReadSenFile(zubtest::ScratchDir() + u"/missing.sen"_s, table, &errors);
    EXPECT_EQ(table.GetRowCount(), 0);
    EXPECT_TRUE(errors.isEmpty());
}

TEST(SenFile, EveryEncodingGivesTheSameTable)
{
    // Picked to expose a wrong decoding: umlauts and the euro sign are coded differently in each
    // copy. The lower-case g must come back as G and the braces as parentheses.
    const QString text = u"00010000200003000040NÖlfilter {groß} €\r\n"
                         u"00050000600007000080gBaugruppe ÄÜ\r\n"_s;
    // These encoders write no byte order mark by default, so the copies below put it in front by
    // hand. The cp1252 copy has none, and bytes without a mark are expected to be read as cp1252.
    QStringEncoder le(QStringEncoder::Utf16LE);
    QStringEncoder be(QStringEncoder::Utf16BE);
    const QList<std::pair<const char *, QByteArray>> copies = {
        { "utf8bom", "\xEF\xBB\xBF" + text.toUtf8() },
        { "utf16le", QByteArray("\xFF\xFE") + QByteArray(le.encode(text)) },
        { "utf16be", QByteArray("\xFE\xFF") + QByteArray(be.encode(text)) },
        { "cp1252", WideToCp1252(text) },
    };
    for (const auto &[name, bytes] : copies) {
        SCOPED_TRACE(name);
        THotSpotLinksArray table;
        QStringList errors;
        ReadSenFile(WriteFile(QString::fromLatin1(name) + u".sen"_s, bytes), table, &errors);
        EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
        ASSERT_EQ(table.GetRowCount(), 2);
        EXPECT_EQ(Row(table, 0),
            QStringList({ u"Ölfilter (groß) €"_s, {}, {}, u"N"_s, u"00010"_s, u"00020"_s,
                u"00030"_s, u"00040"_s }));
        EXPECT_EQ(Row(table, 1),
            QStringList({ u"Baugruppe ÄÜ"_s, {}, {}, u"G"_s, u"00050"_s, u"00060"_s, u"00070"_s,
                u"00080"_s }));
    }
}

// Takes hotspots through FormatSenLine and back through ReadSenFile, including both ends of the
// five-digit range, 0 and 99999.
TEST(SenFile, WrittenLinesReadBackEqual)
{
    struct Hotspot {
        int left, top, right, bottom;
        QString art, text;
    };
    const QList<Hotspot> hotspots = {
        { 0, 0, 99999, 99999, u"N"_s, u"1"_s },
        { 12, 345, 6789, 10000, u"G"_s, u"4711 / 01-Ä"_s },
        { 7, 8, 9, 10, u"N"_s, u"Pos 2a"_s },
    };
    QByteArray bytes;
    for (const Hotspot &h : hotspots) {
        bytes += WideToCp1252(FormatSenLine(QString::number(h.left), QString::number(h.top),
                     QString::number(h.right), QString::number(h.bottom), h.art, h.text))
            + "\r\n";
    }
    THotSpotLinksArray table;
    QStringList errors;
    ReadSenFile(WriteFile(u"written.sen"_s, bytes), table, &errors);
    EXPECT_TRUE(errors.isEmpty());
    ASSERT_EQ(table.GetRowCount(), hotspots.size());
    for (int i = 0; i < hotspots.size(); ++i) {
        const Hotspot &h = hotspots.at(i);
        EXPECT_EQ(table.GetText(i), h.text);
        EXPECT_EQ(table.GetArt(i), h.art);
        // Compared as numbers, because the writer pads with zeros: 12 comes back as "00012".
        EXPECT_EQ(table.GetLeft(i).toInt(), h.left);
        EXPECT_EQ(table.GetTop(i).toInt(), h.top);
        EXPECT_EQ(table.GetRight(i).toInt(), h.right);
        EXPECT_EQ(table.GetBottom(i).toInt(), h.bottom);
    }
}

// A column holds five characters, so a longer number would push all later columns aside. Values
// below 0 become 00000 and values above 99999 become 99999, even one too large for an int. The
// first line goes through the overload taking strings, the second through the one taking ints.
TEST(SenFile, CoordinatesOutsideTheColumnsAreClampedAndTheHotspotReadsBack)
{
    // A hotspot dragged past the drawing's left and bottom edges.
    const QByteArray bytes
        = WideToCp1252(FormatSenLine(u"-15"_s, u"3"_s, u"100000"_s, u"99999999999999"_s,
                           u"N"_s, u"12"_s)
            + u"\r\n"_s + FormatSenLine(-1, -99999, 123456, 5, u"G"_s, u"BG"_s) + u"\r\n"_s);
    THotSpotLinksArray table;
    QStringList errors;
    ReadSenFile(WriteFile(u"clamped.sen"_s, bytes), table, &errors);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
    ASSERT_EQ(table.GetRowCount(), 2);
    const QStringList first
        = { table.GetLeft(0), table.GetTop(0), table.GetRight(0), table.GetBottom(0) };
    EXPECT_EQ(first, QStringList({ u"00000"_s, u"00003"_s, u"99999"_s, u"99999"_s }));
    EXPECT_EQ(table.GetText(0), u"12"_s);
    const QStringList second
        = { table.GetLeft(1), table.GetTop(1), table.GetRight(1), table.GetBottom(1) };
    EXPECT_EQ(second, QStringList({ u"00000"_s, u"00000"_s, u"99999"_s, u"00005"_s }));
    EXPECT_EQ(table.GetArt(1), u"G"_s);
    // The optional last argument tells whether a value was changed. The limit 99999 itself does
    // not count as clamped; 100000 does.
    bool clamped = false;
    FormatSenLine(0, 0, 99999, 99999, u"N"_s, u"1"_s, &clamped);
    EXPECT_FALSE(clamped);
    FormatSenLine(0, 0, 100000, 99999, u"N"_s, u"1"_s, &clamped);
    EXPECT_TRUE(clamped);
}

// "x", the empty string and "1.5" each become 00000, "Name" is cut to N, and the text keeps its
// outer blanks.
TEST(SenFile, WriterTakesZeroForNoNumberAndTheTypesFirstCharacter)
{
    EXPECT_EQ(FormatSenLine(u"12"_s, u"x"_s, u""_s, u"1.5"_s, u"Name"_s, u" Text "_s),
        u"00012000000000000000N Text "_s);
}

// Unlike ReadSenFile, ReadHotspotXml keeps the rows already there. Of two Text elements the last
// wins, and its value is gathered across the comment, the processing instruction and the nested
// element: 1, 2 and 3 give "123". Element names are case-sensitive, so the lower-case left does
// not replace 10.
TEST(HotspotXml, ReadsHotspotsAtAnyDepthAndAppends)
{
    const QString path = WriteFile(u"hotspots.xml"_s, R"(<?xml version="1.0" encoding="UTF-8"?>
<Drawing>
  <Sheet>
    <Layer>
      <Hotspot>
        <Left>10</Left><Top>20</Top><Right>30</Right><Bottom>40</Bottom>
        <Art>N</Art><Text>first</Text><Text>1<!-- note -->2<?pi x?><b>3</b></Text>
        <TextVer> v1 </TextVer><ExtInfo>x=1</ExtInfo><Other>ignored</Other>
        <left>case counts</left>
      </Hotspot>
    </Layer>
  </Sheet>
  <Hotspot><Art>G</Art><Text>A-100</Text><Left>-1</Left></Hotspot>
</Drawing>
)");
    THotSpotLinksArray table;
    table.AddSenRow(u"kept"_s, u"N"_s, u"1"_s, u"2"_s, u"3"_s, u"4"_s);
    ReadHotspotXml(path, table);

    ASSERT_EQ(table.GetRowCount(), 3);
    EXPECT_EQ(table.GetText(0), u"kept"_s);
    EXPECT_EQ(Row(table, 1),
        QStringList({ u"123"_s, u" v1 "_s, u"x=1"_s, u"N"_s, u"10"_s, u"20"_s, u"30"_s, u"40"_s }));
    // Absent elements leave their columns empty, and -1 is stored as written, neither padded nor
    // clamped.
    EXPECT_EQ(Row(table, 2), QStringList({ u"A-100"_s, {}, {}, u"G"_s, u"-1"_s, {}, {}, {} }));
}

TEST(HotspotXml, MissingFileAddsNothingAndBadXmlRaises)
{
    THotSpotLinksArray table;
    table.AddSenRow(u"kept"_s, u"N"_s, u"1"_s, u"2"_s, u"3"_s, u"4"_s);
    const QString missing = zubtest::ScratchDir() + u"/missing.xml"_s;
    ReadHotspotXml(missing, table);
    EXPECT_EQ(table.GetRowCount(), 1);
    // Reading must not create the file as a side effect.
    EXPECT_FALSE(QFile::exists(missing));

    // Hotspot is still open when Drawing ends, so the XML is not well-formed. The exception must
    // leave the table as it was, without a half-read row.
    const QString bad
        = WriteFile(u"bad.xml"_s, "<?xml version=\"1.0\"?>\n<Drawing><Hotspot></Drawing>\n");
    EXPECT_THROW(ReadHotspotXml(bad, table), EZubConfigXMLParseError);
    EXPECT_EQ(table.GetRowCount(), 1);
}

} // namespace
