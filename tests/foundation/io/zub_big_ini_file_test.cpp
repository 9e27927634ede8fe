/*
 * Checks the INI classes mostly through the exact bytes they leave on disk. A test writes a file,
 * opens it with TBigIniFile or TBiggerIniFile, reads or changes values in memory, and compares the
 * file after UpdateFile or after the object is destroyed. Changes are saved by either of the two,
 * and a file that was just read stays as it was. The comma-separated records that store fonts are
 * checked at the end.
 */
#include "foundation/io/zub_big_ini_file.h"

#include "foundation/core/zub_exception.h"
#include "foundation/text/zub_comma_separated_info.h"

#include "support/zub_test_support.h"

#include <QFile>
#include <QUuid>

#include <climits>
#include <memory>

using namespace Qt::StringLiterals;

namespace
{

// Builds a fresh random name per call, so tests do not meet each other's files. The file itself is
// not created.
QString NewIniPath()
{
    return zubtest::ScratchDir() + u"/ini-"_s + QUuid::createUuid().toString(QUuid::Id128)
        + u".ini"_s;
}

// Stores the bytes unchanged. The file is closed on return, so the content is on disk before an
// INI object opens it.
QString WriteIni(const QByteArray &bytes)
{
    const QString path = NewIniPath();
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
}

// Returns an empty array for a file that cannot be opened as well as for an empty one.
QByteArray FileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Puts the mark FF FE in front and then writes each unit low byte first: Ω is 03A9 and becomes A9
// 03.
QByteArray Utf16LE(const QString &text)
{
    QByteArray bytes("\xFF\xFE", 2);
    for (const QChar ch : text) {
        bytes.append(char(ch.unicode() & 0xFF));
        bytes.append(char(ch.unicode() >> 8));
    }
    return bytes;
}

} // namespace

// Section names are compared without regard to case, so this file has three sections called Main.
// Reads and writes use the first, while the other two are carried along.
TEST(BigIniFile, LaterSectionsOfTheSameNameAreReportedKeptAndNeverRead)
{
    const QByteArray content = "[Main]\r\na=1\r\n[Other]\r\nb=2\r\n[main]\r\na=2\r\nc=3\r\n"
                               "[Main]\r\nd=4\r\n";
    const QString path = WriteIni(content);
    {
        TBigIniFile ini(path);
        EXPECT_EQ(ini.ReadString(u"MAIN"_s, u"a"_s, QString()), u"1"_s);
        // The key c stands in the second of the three sections, so the read falls back to the
        // default.
        EXPECT_EQ(ini.ReadString(u"Main"_s, u"c"_s, u"none"_s), u"none"_s);
        EXPECT_EQ(ini.DuplicateSections(), (QStringList { u"main"_s, u"Main"_s }));
        // The stale entry shows that ReadSections empties the list before filling it.
        QStringList sections { u"stale"_s };
        ini.ReadSections(sections);
        EXPECT_EQ(sections, (QStringList { u"Main"_s, u"Other"_s }));
        EXPECT_FALSE(ini.Modified());
    }
    EXPECT_EQ(FileBytes(path), content); // only read: never written back

    {
        TBigIniFile ini(path);
        // Changes the first section; the destructor then writes the file, with a blank line after
        // each section and the duplicates still in place.
        ini.WriteString(u"main"_s, u"a"_s, u"9"_s);
    }
    EXPECT_EQ(FileBytes(path),
        QByteArray("[Main]\r\na=9\r\n\r\n[Other]\r\nb=2\r\n\r\n[main]\r\na=2\r\nc=3\r\n\r\n"
                   "[Main]\r\nd=4\r\n\r\n"));

    TBigIniFile ini(path);
    // Unlike the reads, erasing reaches the duplicates too: the three sections go and [Other]
    // remains.
    ini.EraseSection(u"MAIN"_s);
    QStringList all;
    ini.GetStrings(all);
    EXPECT_EQ(all, (QStringList { u"[Other]"_s, u"b=2"_s, QString() }));
}

TEST(BigIniFile, KeyLinesStayAsTheyStood)
{
    const QString path
        = WriteIni("; leading comment\r\n[S]\r\nkey = value \r\nA=x=y\r\n; note\r\n\r\n\x1A\r\n");
    TBigIniFile ini(path);
    // Blanks around the equals sign belong to the key and to the value, which is why the next
    // read, without the blank, gets its default.
    EXPECT_EQ(ini.ReadString(u"s"_s, u"key "_s, QString()), u" value "_s);
    EXPECT_EQ(ini.ReadString(u"s"_s, u"key"_s, u"-"_s), u"-"_s);
    // The line is split at its first equals sign, so A=x=y has the value x=y.
    EXPECT_EQ(ini.ReadString(u"S"_s, u"a"_s, QString()), u"x=y"_s);
    EXPECT_FALSE(ini.ValueExists(u"S"_s, u"a"_s)); // exact, unlike the reads
    EXPECT_TRUE(ini.ValueExists(u"s"_s, u"A"_s));

    QStringList keys;
    ini.ReadSection(u"S"_s, keys);
    EXPECT_EQ(keys, (QStringList { u"key "_s, u"A"_s }));
    QStringList lines;
    ini.ReadSectionValues(u"S"_s, lines);
    // The comment line is kept among the values but was not listed as a key above. The blank line
    // and the end-of-file mark are dropped.
    EXPECT_EQ(lines, (QStringList { u"key = value "_s, u"A=x=y"_s, u"; note"_s }));

    // The comment in front survives a rewrite; the end-of-file mark does not.
    ini.WriteString(u"S"_s, u"new"_s, u"1"_s);
    ini.UpdateFile();
    // The leading comment becomes a block of its own, followed by a blank line as after a section.
    EXPECT_EQ(FileBytes(path),
        QByteArray(
            "; leading comment\r\n\r\n[S]\r\nkey = value \r\nA=x=y\r\n; note\r\nnew=1\r\n\r\n"));
}

TEST(BigIniFile, NumbersInTheirForms)
{
    struct Case {
        const char *text;
        int expected;
    };
    // Hexadecimal text may start with 0x or $ and fills 32 bits, so 0xFFFFFFFF is -1. Leading
    // zeros do not count, but 0x100000000 needs 33 bits and gives the default -7. So does
    // 2147483648, one more than INT_MAX, and text with a missing or foreign digit.
    const Case cases[] = {
        { "0x1F", 31 },
        { "0X1f", 31 },
        { "$1F", 31 },
        { "-$1F", -31 },
        { "0xFFFFFFFF", -1 },
        { "0x000000000000001F", 31 },
        { " 42", 42 },
        { "-2147483648", INT_MIN },
        { "abc", -7 },
        { "", -7 },
        { "0x", -7 },
        { "12a", -7 },
        { "2147483648", -7 },
        { "0x100000000", -7 },
    };
    TBigIniFile ini(QString {});
    for (const Case &c : cases) {
        // The read sees the value straight from memory; no UpdateFile is needed in between.
        ini.WriteString(u"N"_s, u"v"_s, QString::fromLatin1(c.text));
        EXPECT_EQ(ini.ReadInteger(u"N"_s, u"v"_s, -7), c.expected) << c.text;
    }
    ini.WriteString(u"N"_s, u"b"_s, u"2"_s);
    // The value is read as a number: 2 counts as true, while yes is no number and returns the
    // caller's default, whether false or true.
    EXPECT_TRUE(ini.ReadBool(u"N"_s, u"b"_s, false));
    ini.WriteString(u"N"_s, u"b"_s, u"yes"_s);
    EXPECT_FALSE(ini.ReadBool(u"N"_s, u"b"_s, false));
    EXPECT_TRUE(ini.ReadBool(u"N"_s, u"b"_s, true));
    ini.WriteBool(u"N"_s, u"b"_s, false);
    EXPECT_EQ(ini.ReadString(u"N"_s, u"b"_s, QString()), u"0"_s);

    ini.WriteFloat(u"N"_s, u"f"_s, 1.5);
    EXPECT_DOUBLE_EQ(ini.ReadFloat(u"N"_s, u"f"_s, 0), 1.5);
    ini.WriteString(u"N"_s, u"f"_s, u"2.25"_s);
    EXPECT_DOUBLE_EQ(ini.ReadFloat(u"N"_s, u"f"_s, 0), 2.25);
    ini.WriteString(u"N"_s, u"f"_s, u"x"_s);
    EXPECT_DOUBLE_EQ(ini.ReadFloat(u"N"_s, u"f"_s, 3.5), 3.5);

    // A leap day, so the date must survive the round trip through text exactly.
    const QDate date(2024, 2, 29);
    ini.WriteDate(u"N"_s, u"d"_s, date);
    EXPECT_EQ(ini.ReadDate(u"N"_s, u"d"_s, QDate()), date);
    const QTime time(13, 45, 10);
    ini.WriteTime(u"N"_s, u"t"_s, time);
    EXPECT_EQ(ini.ReadTime(u"N"_s, u"t"_s, QTime()), time);
    const QDateTime stamp(date, time);
    ini.WriteDateTime(u"N"_s, u"dt"_s, stamp);
    EXPECT_EQ(ini.ReadDateTime(u"N"_s, u"dt"_s, QDateTime()), stamp);
    // The key f still holds the x from above, which is no date, so the default comes back.
    EXPECT_EQ(ini.ReadDate(u"N"_s, u"f"_s, QDate(2000, 1, 1)), QDate(2000, 1, 1));

    TBiggerIniFile bigger(QString {});
    bigger.WriteHexInteger(u"H"_s, u"v"_s, 0x1A2B);
    // Written with eight digits and no prefix.
    EXPECT_EQ(bigger.ReadString(u"H"_s, u"v"_s, QString()), u"00001A2B"_s);
    EXPECT_EQ(bigger.ReadHexInteger(u"H"_s, u"v"_s, 0), 0x1A2B);
    EXPECT_EQ(bigger.ReadHexInteger(u"H"_s, u"missing"_s, -2), -2);
    bigger.WriteString(u"H"_s, u"v"_s, u"xyz"_s);
    // A missing key gives the default, but text that is not hexadecimal throws, unlike
    // ReadInteger, which returns its default for such text.
    EXPECT_THROW(bigger.ReadHexInteger(u"H"_s, u"v"_s, 0), EConvertError);
}

TEST(BigIniFile, WritesOnlyRealChanges)
{
    const QString path = NewIniPath();
    {
        TBigIniFile ini(path);
        ini.WriteString(u"S"_s, u"k"_s, u"v"_s);
        EXPECT_TRUE(ini.Modified());
        ini.UpdateFile();
        ini.WriteString(u"s"_s, u"K"_s, u"v"_s); // differs in the key's case: a change
        EXPECT_TRUE(ini.Modified());
        ini.UpdateFile();
        ini.WriteString(u"s"_s, u"K"_s, u"v"_s);
        // Key and value now match exactly. The section was asked for as s and stored as S, which
        // does not count as a change.
        EXPECT_FALSE(ini.Modified());
        // An empty key, section and value write the file at once.
        ini.WriteString(u"S"_s, u"more"_s, u"1"_s);
        ini.WriteString(QString(), QString(), QString());
        EXPECT_FALSE(ini.Modified());
        // K has replaced k in its old place instead of being added as a second key.
        EXPECT_EQ(FileBytes(path), QByteArray("[S]\r\nK=v\r\nmore=1\r\n\r\n"));
        // An empty key with a section erases it.
        ini.WriteString(u"S"_s, QString(), QString());
        EXPECT_FALSE(ini.HasSection(u"S"_s));
    }
    // The destructor wrote out the state after the erase, which holds no sections.
    EXPECT_EQ(FileBytes(path), QByteArray());
}

// The encoding is recognised on opening and chosen again on writing. In the first literal the e is
// written as \x65, because a plain e after \x9F would be taken as a further hex digit.
TEST(BigIniFile, EncodingOfTheWrittenFile)
{
    // UTF-8 with mark: read as UTF-8, unchanged when only read, UTF-16 after a change.
    const QByteArray utf8 = "\xEF\xBB\xBF[Teil]\r\nName=Gr\xC3\xBC\xC3\x9F\x65\r\n";
    const QString utf8Path = WriteIni(utf8);
    {
        TBigIniFile ini(utf8Path);
        EXPECT_TRUE(ini.WasUtf8());
        EXPECT_EQ(ini.ReadString(u"Teil"_s, u"Name"_s, QString()), u"Grüße"_s);
    }
    EXPECT_EQ(FileBytes(utf8Path), utf8);
    {
        TBigIniFile ini(utf8Path);
        ini.WriteString(u"Teil"_s, u"Nr"_s, u"1"_s);
    }
    // The UTF-8 file is rewritten as UTF-16 once a value changes, and the line below shows that it
    // can be read again.
    EXPECT_EQ(FileBytes(utf8Path), Utf16LE(u"[Teil]\r\nName=Grüße\r\nNr=1\r\n\r\n"_s));
    EXPECT_EQ(TBigIniFile(utf8Path).ReadString(u"Teil"_s, u"Name"_s, QString()), u"Grüße"_s);

    // 8-bit stays 8-bit, unless a text needs more than Windows-1252.
    const QString ansiPath = WriteIni("[A]\r\nx=\xE4\r\n");
    {
        TBigIniFile ini(ansiPath);
        EXPECT_EQ(ini.ReadString(u"A"_s, u"x"_s, QString()), u"ä"_s);
        ini.WriteString(u"A"_s, u"y"_s, u"€"_s);
    }
    // Both ä (E4) and € (80) exist in Windows-1252, so the file stays 8-bit.
    EXPECT_EQ(FileBytes(ansiPath), QByteArray("[A]\r\nx=\xE4\r\ny=\x80\r\n\r\n"));
    {
        TBigIniFile ini(ansiPath);
        ini.WriteString(u"A"_s, u"z"_s, u"Ω"_s);
    }
    // Ω is not in Windows-1252, so the whole file switches to UTF-16, including the values that
    // were there before.
    EXPECT_EQ(FileBytes(ansiPath), Utf16LE(u"[A]\r\nx=ä\r\ny=€\r\nz=Ω\r\n\r\n"_s));

    // Asked for Unicode at creation.
    const QString newPath = NewIniPath();
    {
        TBigIniFile ini(newPath, true);
        ini.WriteString(u"N"_s, u"a"_s, u"b"_s);
    }
    // The flag alone decides here, since plain ASCII text would also have fitted into 8 bits.
    EXPECT_EQ(FileBytes(newPath), Utf16LE(u"[N]\r\na=b\r\n\r\n"_s));
}

TEST(BigIniFile, WriteErrorsReachTheCaller)
{
    // A plain file takes the place of a folder in the path, so opening sub.ini below it fails
    // whatever rights the user has.
    const QString blocker = WriteIni("not a folder");
    auto ini = std::make_unique<TBigIniFile>(blocker + u"/sub.ini"_s);
    ini->WriteString(u"S"_s, u"k"_s, u"v"_s);
    EXPECT_THROW(ini->UpdateFile(), QKException);
    // A further change keeps the object modified, so its destructor has something to write and
    // meets the same error. It has to swallow it, because an exception leaving a destructor would
    // end the program.
    ini->WriteString(u"S"_s, u"k"_s, u"w"_s);
    ini.reset(); // the destructor does not throw
    EXPECT_EQ(FileBytes(blocker), QByteArray("not a folder"));
}

TEST(BiggerIniFile, NumberedListsAndRenaming)
{
    TBiggerIniFile ini(NewIniPath());
    ini.WriteString(u"L"_s, u"other"_s, u"x"_s);
    // Numbering starts at 1. The last argument puts the prefix in front of Count, giving
    // ItemCount; with false, as for section P below, the key is just Count.
    ini.WriteNumberedList(u"L"_s, { u"a"_s, u"b"_s }, u"Item"_s, 1, true);
    QStringList lines;
    ini.ReadSectionValues(u"L"_s, lines);
    EXPECT_EQ(lines, (QStringList { u"other=x"_s, u"ItemCount=2"_s, u"Item1=a"_s, u"Item2=b"_s }));
    QStringList list { u"kept"_s };
    ini.ReadNumberedList(u"L"_s, list, u"?"_s, u"Item"_s, 1, true);
    // The entries are appended, so what the list held before stays in front.
    EXPECT_EQ(list, (QStringList { u"kept"_s, u"a"_s, u"b"_s }));

    ini.UpdateFile();
    ini.WriteNumberedList(u"L"_s, { u"a"_s, u"b"_s }, u"Item"_s, 1, true);
    // Writing the same list again must not mark the file as changed.
    EXPECT_FALSE(ini.Modified());
    ini.WriteNumberedList(u"L"_s, { u"c"_s }, u"Item"_s, 1, true);
    EXPECT_TRUE(ini.Modified());
    lines.clear();
    ini.ReadSectionValues(u"L"_s, lines);
    // The shorter list also removes Item2, or an old entry would stay behind the new count. The
    // unrelated key is left alone.
    EXPECT_EQ(lines, (QStringList { u"other=x"_s, u"ItemCount=1"_s, u"Item1=c"_s }));

    ini.WriteNumberedList(u"P"_s, { u"z"_s }, u"n"_s, 0, false);
    lines.clear();
    ini.ReadSectionValues(u"P"_s, lines);
    EXPECT_EQ(lines, (QStringList { u"Count=1"_s, u"n0=z"_s }));

    ini.RenameKey(u"L"_s, u"other"_s, u"OTHER"_s); // case only: renamed in place
    EXPECT_TRUE(ini.ValueExists(u"L"_s, u"OTHER"_s));
    EXPECT_EQ(ini.ReadString(u"L"_s, u"other"_s, QString()), u"x"_s);
    ini.RenameKey(u"L"_s, u"OTHER"_s, u"moved"_s);
    // The value moves along with the key.
    EXPECT_EQ(ini.ReadString(u"L"_s, u"moved"_s, QString()), u"x"_s);
    EXPECT_FALSE(ini.ValueExists(u"L"_s, u"OTHER"_s));

    ini.RenameSection(u"P"_s, u"Q"_s);
    EXPECT_FALSE(ini.HasSection(u"P"_s));
    EXPECT_EQ(ini.ReadString(u"Q"_s, u"n0"_s, QString()), u"z"_s);
    // The section L already exists when case is ignored, so renaming would merge two sections. The
    // call throws and leaves Q as it was.
    EXPECT_THROW(ini.RenameSection(u"Q"_s, u"l"_s), QKException);
    EXPECT_EQ(ini.ReadString(u"Q"_s, u"n0"_s, QString()), u"z"_s);

    ini.WriteSectionValues(u"Q"_s, { u"a=1"_s, u"b=2"_s });
    ini.UpdateFile();
    ini.WriteSectionValues(u"Q"_s, { u"a=1"_s, u"b=2"_s });
    // Identical lines are recognised, so the second call leaves the file unmodified.
    EXPECT_FALSE(ini.Modified());
    // A value equal to the default is not stored, and the key a=1 that was there is removed. The
    // later call differs from the default and is written as 0.
    ini.WriteBoolDefault(u"Q"_s, u"a"_s, true, true);
    EXPECT_FALSE(ini.ValueExists(u"Q"_s, u"a"_s));
    ini.WriteBoolDefault(u"Q"_s, u"a"_s, false, true);
    EXPECT_EQ(ini.ReadString(u"Q"_s, u"a"_s, QString()), u"0"_s);
}

TEST(BiggerIniFile, FontsAsCommaSeparatedFields)
{
    TCSIFont font;
    font.SetName(u"Times New Roman"_s);
    font.SetSize(10);
    font.SetStyle(TCSIFont::Bold);
    // The low byte is red, so 0x0000FF is written as clRed.
    font.SetFontColor(0x0000FF);
    font.SetCharSet(1);
    font.SetPitch(0);
    // The name is quoted because of its blanks. The three empty fields between style and colour
    // were not set here.
    EXPECT_EQ(font.CommaText(), u"\"Times New Roman\",10,1,,,,clRed,1,0"_s);

    TBiggerIniFile ini(QString {});
    ini.WriteFont(u"F"_s, u"Title"_s, font);
    TCSIFont read;
    ini.ReadFont(u"F"_s, u"Title"_s, read);
    EXPECT_EQ(read.Name(), u"Times New Roman"_s);
    EXPECT_EQ(read.Size(), 10);
    EXPECT_EQ(read.Style(), int(TCSIFont::Bold));
    EXPECT_EQ(read.FontColor(), 0x0000FF);

    // A missing key reads as empty fields.
    ini.ReadFont(u"F"_s, u"none"_s, read);
    // The object still held the values read before, so this also shows that they are overwritten:
    // an empty size reads as -1 and an empty colour as 0.
    EXPECT_EQ(read.Name(), QString());
    EXPECT_EQ(read.Size(), -1);
    EXPECT_EQ(read.FontColor(), 0);
}

TEST(CommaSeparatedInfo, ReadsAndWritesTheCommaText)
{
    TCommaSeparatedInfo info;
    // Blanks around a field are dropped, and outside quotes a blank separates fields just as a
    // comma does. A doubled quote inside quotes stands for one, and the comma at the end adds an
    // empty last field.
    info.SetCommaText(u" a , \"b c\",,\"x\"\"y\" plain tail,"_s);
    EXPECT_EQ(info.Fields(),
        (QStringList { u"a"_s, u"b c"_s, QString(), u"x\"y"_s, u"plain"_s, u"tail"_s, QString() }));
    // Written back in one form: commas between fields, and quotes where the content needs them.
    EXPECT_EQ(info.CommaText(), u"a,\"b c\",,\"x\"\"y\",plain,tail,"_s);

    info.SetCommaText(QString());
    // Setting field 2 of an empty record first fills fields 0 and 1 with empty text.
    info.SetText(2, u"c"_s);
    EXPECT_EQ(info.CommaText(), u",,c"_s);
    info.SetCommaText(u"\"\""_s);
    EXPECT_EQ(info.Fields(), QStringList { QString() });
    // A single empty field is written as a pair of quotes; as plain empty text it would look like
    // a record without fields.
    EXPECT_EQ(info.CommaText(), u"\"\""_s);

    // Numbers, Booleans and colours.
    info.SetCommaText(u"12,x,1,0,FF,clBlue,$00FF00,nonsense"_s);
    EXPECT_EQ(info.Integer(0), 12);
    // Text that is not a number reads as -1.
    EXPECT_EQ(info.Integer(1), -1);
    EXPECT_TRUE(info.Boolean(2));
    EXPECT_FALSE(info.Boolean(3));
    EXPECT_EQ(info.Color(4), 0xFF);
    // Colours keep blue in the high byte, so clBlue is FF0000. Hexadecimal text works with or
    // without the $ sign, and an unknown name reads as 0.
    EXPECT_EQ(info.Color(5), 0xFF0000);
    EXPECT_EQ(info.Color(6), 0x00FF00);
    EXPECT_EQ(info.Color(7), 0);
    info.SetColor(7, 0x123456);
    // A colour without a name is written as $ and eight hexadecimal digits.
    EXPECT_EQ(info.Text(7), u"$00123456"_s);
}
