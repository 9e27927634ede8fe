// Export file syntaxes in the project file, the formatted XML writer's
// bytes, the XML exporter's data and reference files, the delimited text
// writer's encodings, and enciphered and atomic saving.

#include "exchange/zub_export_config.h"
#include "exchange/zub_export_syntax.h"
#include "exchange/zub_file_export_xml.h"
#include "exchange/zub_file_exporter.h"
#include "exchange/zub_xml_export_dom.h"

#include "config/zub_config.h"
#include "foundation/archive/zub_crypt.h"
#include "foundation/core/zub_exception.h"
#include "support/zub_test_files.h"
#include "support/zub_test_user.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QXmlStreamReader>

using namespace Qt::StringLiterals;

namespace
{

// Export settings make a round trip here: a syntax object is saved into a fresh project file, its
// raw values are looked at, and an object loads them back. The writers are then driven in a fixed
// order, with file name and password before Open and records between Open and Close, and are
// judged mostly by the bytes found on disk afterwards; enciphered files are first turned back with
// DecryptFile. The fixture tests each get a folder and an empty project of their own from
// NewProject, so the defaults for missing values can be tested without leftovers from another
// test.
QString NewProject()
{
    const QString project = zubtest::NewFolder() + u"/project.qkk"_s;
    zubtest::WriteBytes(project,
        QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<VANDREL Version=\"1.1\">"
                          "</VANDREL>\n"));
    return project;
}

class SyntaxInConfig : public ::testing::Test
{
protected:
    // A fatal failure in SetUp keeps googletest from running the test body, so no test works on a
    // project that did not open.
    void SetUp() override { ASSERT_TRUE(config.OpenConfigFile(NewProject(), true)); }
    TZubConfigExe config;
    const QString path = u"EXPORT\\Mat"_s;
    // Saving and loading are given the shorter path and go down to FileSyntax themselves; this
    // one, with its closing backslash, is for reaching single values directly.
    const QString key = u"EXPORT\\Mat\\FileSyntax\\"_s;
};

TEST_F(SyntaxInConfig, Csv_TabStoredPercentEncoded_ReadsBack)
{
    TZubExportFileSyntaxCSV syntax;
    syntax.ArrayDelimiter = u"; "_s;
    syntax.CharacterEncoding = ExportEncodingUnicode;
    syntax.SaveToConfig(config, path);
    // Delimiters are stored percent-encoded, so that white space survives in the project file: TAB
    // becomes %09 and "; " becomes %3B%20. The TAB was not set above, it is what a new CSV syntax
    // starts with.
    EXPECT_EQ(config.ReadString(key + u"ColumnDelimiter"_s, QString()), u"%09"_s);
    EXPECT_EQ(config.ReadString(key + u"ArrayDelimiter"_s, QString()), u"%3B%20"_s);
    EXPECT_EQ(config.ReadString(key + u"CharacterEncoding"_s, QString()), u"Unicode"_s);
    EXPECT_EQ(config.ReadAttribute(u"EXPORT\\Mat\\FileSyntax"_s, u"FileType"_s), u"CSV"_s);

    TZubExportFileSyntaxCSV back;
    // A value other than the default is put in first; otherwise the TAB found below could come
    // from the constructor and not from the project.
    back.ColumnDelimiter = u"x"_s;
    back.LoadFromConfig(config, path);
    EXPECT_EQ(back.ColumnDelimiter, u"\t"_s);
    EXPECT_EQ(back.ArrayDelimiter, u"; "_s);
    EXPECT_EQ(back.CharacterEncoding, ExportEncodingUnicode);
    // A new object has no header line and that was saved as such. Where the value is missing
    // altogether, loading gives true instead, as the object loaded from the unused path shows
    // below.
    EXPECT_FALSE(back.WithHeaderLine);

    // an empty column delimiter is TAB, an empty array delimiter stays empty;
    // an unknown encoding name is UTF-8, a missing one Ascii
    config.WriteString(key + u"ColumnDelimiter"_s, QString());
    config.WriteString(key + u"ArrayDelimiter"_s, QString());
    config.WriteString(key + u"CharacterEncoding"_s, u"utf8"_s);
    config.WriteString(key + u"Compatibility"_s, u"ZQVersion4_1"_s);
    back.LoadFromConfig(config, path);
    EXPECT_EQ(back.ColumnDelimiter, u"\t"_s);
    EXPECT_EQ(back.ArrayDelimiter, QString());
    EXPECT_EQ(back.CharacterEncoding, ExportEncodingUtf8);
    // Stored as a name but held as a number.
    EXPECT_EQ(back.Compatibility, 1);
    TZubExportFileSyntaxCSV fresh;
    fresh.LoadFromConfig(config, u"EXPORT\\Other"_s);
    EXPECT_EQ(fresh.CharacterEncoding, ExportEncodingAscii);
    EXPECT_TRUE(fresh.WithHeaderLine);
    EXPECT_EQ(fresh.DateTimeFormat, u"dd/mm/yyyy"_s);
}

TEST_F(SyntaxInConfig, Xml_ReadDefaultsDifferFromNew_RootAttributesRoundTrip)
{
    // Two sets of defaults exist: those of a new object, tested first, and those that loading puts
    // in for missing values, tested below. A value left out of the project therefore does not fall
    // back to what the constructor gave.
    TZubExportFileSyntaxXML fresh;
    EXPECT_EQ(fresh.DateTimeFormat, u"yyyy-mm-dd"_s);
    EXPECT_EQ(fresh.MaxRecordsPerDataFile, 10000);
    ASSERT_EQ(fresh.RootAttributes.RowCount(), 1);
    EXPECT_EQ(fresh.RootAttributes.GetRow(0), (QStringList { u"Version"_s, u"1.1"_s }));

    // the key exists without any of its values
    config.WriteAttribute(u"EXPORT\\Mat\\FileSyntax"_s, u"FileType"_s, u"XML"_s);
    TZubExportFileSyntaxXML read;
    read.LoadFromConfig(config, path);
    EXPECT_EQ(read.DateTimeFormat, u"dd/mm/yyyy"_s);
    EXPECT_EQ(read.MaxRecordsPerDataFile, -1);
    EXPECT_EQ(read.RootAttributes.RowCount(), 0);
    EXPECT_EQ(read.RootTag, u"VANDREL"_s);

    // Quote, less-than and ampersand all need escaping in an XML file, so getting the same text
    // back shows that the escaping is undone on loading.
    fresh.AddRootAttribute(u"Quelle"_s, u"A\"B<C&"_s);
    fresh.Indent = 4;
    fresh.SaveToConfig(config, path);
    // Version from the constructor plus the added Quelle. This count decides how many rows loading
    // gives.
    EXPECT_EQ(config.ReadAttributeInteger(key + u"RootAttributes"_s, u"Count"_s, -1), 2);
    read.LoadFromConfig(config, path);
    EXPECT_EQ(read.Indent, 4);
    ASSERT_EQ(read.RootAttributes.RowCount(), 2);
    EXPECT_EQ(read.RootAttributes.GetRow(1), (QStringList { u"Quelle"_s, u"A\"B<C&"_s }));
    // The reference file has a list of root attributes of its own; the added Quelle went only into
    // the list for the data files.
    EXPECT_EQ(read.RootAttributesReferenceFile.RowCount(), 1);

    // a count of 0 gives no rows, whatever sub-keys exist
    config.WriteAttributeInteger(key + u"RootAttributes"_s, u"Count"_s, 0);
    read.LoadFromConfig(config, path);
    EXPECT_EQ(read.RootAttributes.RowCount(), 0);
}

TEST_F(SyntaxInConfig, OrderVariants)
{
    TZubExportFileSyntaxOrderXMLSchema schema;
    EXPECT_FALSE(schema.ValuesInInternalFormat);
    EXPECT_EQ(schema.Indent, 4);
    EXPECT_TRUE(schema.IsSchemaConform());
    EXPECT_EQ(schema.RootAttributes.GetCell(0, 0), u"xmlns:xsi"_s);
    TZubExportFileSyntaxOrderXML older;
    EXPECT_TRUE(older.ValuesInInternalFormat);
    EXPECT_EQ(older.Indent, 0);
    EXPECT_EQ(older.DateTimeFormat, u"yyyymmdd"_s);

    schema.SaveToConfig(config, path);
    EXPECT_EQ(config.ReadString(key + u"xmlformat"_s, QString()), u"xmlformat-schemaconform"_s);
    // Saved by one class and loaded by the other: the stored xmlformat text sets the flags, not
    // the class. The older variant starts with internal values on and has them off after loading,
    // so code that needs the format must look at the flags.
    older.LoadFromConfig(config, path);
    EXPECT_TRUE(older.SchemaConform);
    EXPECT_FALSE(older.ValuesInInternalFormat) << "kept as read";

    TZubExportFileSyntaxOrderCSV csv;
    EXPECT_EQ(csv.ColumnDelimiter, u"|"_s);
    EXPECT_TRUE(csv.WithHeaderLine);
    csv.ExportPlainCSV = true;
    csv.SaveToConfig(config, u"ORDER"_s);
    TZubExportFileSyntaxOrderCSV back;
    back.LoadFromConfig(config, u"ORDER"_s);
    // The order variant stays with "|" through saving and loading, where the plain CSV syntax has
    // TAB.
    EXPECT_EQ(back.ColumnDelimiter, u"|"_s);
    EXPECT_TRUE(back.ExportPlainCSV);
}

TEST(ExportSyntax, EncodingNamesAndImportCaptions)
{
    EXPECT_EQ(TZubExportFileSyntax::EncodingFromName(u"Ascii"_s), 1);
    EXPECT_EQ(TZubExportFileSyntax::EncodingFromName(u"Unicode"_s), 3);
    // Names are matched with their case: "ascii" is unknown and, like an empty name, gives 2,
    // which is UTF-8.
    EXPECT_EQ(TZubExportFileSyntax::EncodingFromName(u"ascii"_s), 2);
    EXPECT_EQ(TZubExportFileSyntax::EncodingFromName(QString()), 2);
    // Not the reverse of reading: 0 has the name Ascii, but Ascii is read as 1.
    EXPECT_EQ(TZubExportFileSyntax::EncodingName(0), u"Ascii"_s);
    EXPECT_EQ(TZubExportFileSyntax::EncodingName(2), u"UTF8"_s);
    EXPECT_EQ(FieldImportCaption(u"MAT"_s, u"M_MATNR"_s, u"DE"_s), u"Materialnummer"_s);
    // A field without an import caption gives an empty text, and so does a table name in the wrong
    // case. The caller has to bring its own replacement, as ExportCaption does further down.
    EXPECT_EQ(FieldImportCaption(u"MAT"_s, u"M_TEXTNR"_s, u"DE"_s), QString());
    EXPECT_EQ(FieldImportCaption(u"mat"_s, u"M_MATNR"_s, u"DE"_s), QString());
    TZubExportFileSyntaxCSV csv;
    EXPECT_EQ(csv.ListOpen() + u"a"_s + csv.ListSeparator() + u"b"_s + csv.ListClose(),
        u"<a|b>"_s);
}

// --- the formatted XML ------------------------------------------------------------------

TEST(XmlExportDom, PartExample_ByteExactGolden)
{
    TXmlExportDom dom;
    TXmlExportNode *a = dom.CreateRootElement(u"a"_s);
    dom.AddTextElement(u"b"_s, u"x & y"_s, a);
    EXPECT_EQ(dom.ToBytes(), zubtest::ReadBytes(zubtest::DataFile(u"xml_export_example.xml"_s)));
}

TEST(XmlExportDom, EmptyElementsIndentAndLatin1View)
{
    TXmlExportDom dom;
    // No indent takes away the leading spaces but not the line breaks. Those are CR LF, except for
    // a bare LF after the declaration, and nothing follows the closing root tag.
    dom.Indent = 0;
    TXmlExportNode *root = dom.CreateRootElement(u"r"_s);
    // The line break inside the value has to come out as a character reference, since an XML
    // parser turns a raw one in an attribute into a space. An element with attributes only closes
    // itself, while one with an empty text keeps both tags.
    dom.AddAttributesElement(u"e"_s, { u"n"_s }, { u"1\n2"_s }, root);
    dom.AddTextElement(u"t"_s, QString(), root);
    dom.AddChildrenElement(u"c"_s, { u"x"_s }, { u"ä"_s }, root);
    EXPECT_EQ(dom.ToBytes(),
        QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<r>\r\n<e n=\"1&#x0A;2\"/>\r\n"
                   "<t></t>\r\n<c>\r\n<x>\xC3\xA4</x>\r\n</c>\r\n</r>"));
    // The text view turns each byte into one character: the two UTF-8 bytes C3 A4 of "ä" show as
    // "Ã" and "¤". It is not meant for display as it stands.
    EXPECT_TRUE(dom.GetXMLText().contains(u"<x>Ã¤</x>"_s));
}

TEST(XmlExportDom, AttributeEscapedOnce_PassesXmllint_ReadsBack)
{
    const QString value = u"A\"B<C&"_s;
    TXmlExportDom dom;
    TXmlExportNode *root = dom.CreateRootElement(u"VANDREL"_s);
    // The same value is set in both ways, directly on a node and through AddAttributesElement, as
    // the two could differ in their escaping.
    root->SetAttribute(u"Quelle"_s, value);
    dom.AddAttributesElement(u"Record"_s, { u"M_MATNR"_s }, { value }, root);
    const QString file = zubtest::ScratchPath(u"attribute.xml"_s);
    dom.SaveToFile(file);
    QProcess lint;
    lint.start(u"xmllint"_s, { u"--noout"_s, file });
    // Gives false when xmllint could not be started, so a machine without that program fails here
    // and not with a misleading exit code. The -1 waits without a time limit.
    ASSERT_TRUE(lint.waitForFinished(-1));
    EXPECT_EQ(lint.exitCode(), 0) << lint.readAllStandardError().toStdString();
    QXmlStreamReader xml(zubtest::ReadBytes(file));
    QStringList values;
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement)
            for (const auto &attribute : xml.attributes())
                values.append(attribute.value().toString());
    }
    // The parser undoes one level of escaping. Escaped twice, the value would come back with
    // "&amp;" in it; not escaped, the file would not parse.
    EXPECT_EQ(values, (QStringList { value, value }));
}

TEST(XmlExportDom, SaveIntoReadOnlyFolder_RaisesAndKeepsTheOldFile)
{
    const QString folder = zubtest::NewFolder();
    const QString file = folder + u"/old.xml"_s;
    zubtest::WriteBytes(file, "old");
    // Write permission is taken from the folder, not from the file: no new file can be created
    // beside the old one, which is what a save by way of a second file needs.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther
            | QFile::ExeOther | QFile::ReadGroup | QFile::ExeGroup);
    // Permission bits do not hold back root, so the save has to run as an ordinary user or it
    // would succeed.
    zubtest::RunAsOrdinaryUser({}, [&] {
        TXmlExportDom dom;
        dom.CreateRootElement(u"new"_s);
        EXPECT_THROW(dom.SaveToFile(file), QKException);
    });
    EXPECT_EQ(zubtest::ReadBytes(file), QByteArray("old"));
}

// --- the XML exporter --------------------------------------------------------------------

QStringList ReferencedFiles(const QString &referenceFile)
{
    // Collects the names in document order, so a comparison with DataFiles() checks the order too.
    // A parse error also ends the loop, as atEnd() is then true, and leaves a shorter list.
    QXmlStreamReader xml(zubtest::ReadBytes(referenceFile));
    QStringList names;
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"File")
            names.append(xml.attributes().value(u"Name"_s).toString());
    }
    return names;
}

TEST(FileExportXml, DefaultSplit_TwoDataFilesAndAReferenceFile)
{
    const QString folder = zubtest::NewFolder();
    TZubExportFileSyntaxXML syntax;
    TFileExportXML writer(syntax);
    writer.SetFileName(folder + u"/Mat.xml"_s);
    ASSERT_TRUE(writer.Open());
    // One record more than the default limit of 10000: records 0 to 9999 fill Mat0.xml and the
    // record with number 10000 stands alone in Mat1.xml.
    for (int i = 0; i < 10001; ++i)
        writer.WriteRecord({ u"M_MATNR"_s, u"M.TEXT"_s }, { QString::number(i), u"a&b"_s });
    writer.Close();
    // The number goes before the extension, and the names carry no folder. The name given to
    // SetFileName is left for the reference file.
    EXPECT_EQ(writer.DataFiles(), (QStringList { u"Mat0.xml"_s, u"Mat1.xml"_s }));
    EXPECT_EQ(ReferencedFiles(folder + u"/Mat.xml"_s), writer.DataFiles());
    const QByteArray second = zubtest::ReadBytes(folder + u"/Mat1.xml"_s);
    // The dot in M.TEXT has become a hyphen in the attribute name, and the ampersand is escaped
    // just once.
    EXPECT_EQ(second,
        QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<VANDREL Version=\"1.1\">\r\n"
                   "  <Record M_MATNR=\"10000\" M-TEXT=\"a&amp;b\"/>\r\n</VANDREL>"));
    // Two data files and the reference file; a temporary file left behind would make it four.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 3);
}

TEST(FileExportXml, EmptyPart_NamesAndInternalFormat)
{
    const QString folder = zubtest::NewFolder();
    TZubExportFileSyntaxXML syntax;
    {
        TFileExportXML writer(syntax);
        writer.SetFileName(folder + u"/None.xml"_s);
        writer.Open();
        writer.Close();
        // Without a record neither a data file nor a reference file appears, even though Open and
        // Close both ran.
        EXPECT_TRUE(QDir(folder).entryList(QDir::Files).isEmpty());
    }
    TFileExportXML writer(syntax);
    writer.SetFileName(folder + u"/Empty.xml"_s);
    // Turns the rule just tested around: an export without records now leaves one data file with
    // nothing but the root element, and a reference file that names it.
    writer.SetWriteEmptyPart(true);
    writer.Open();
    writer.Close();
    EXPECT_EQ(ReferencedFiles(folder + u"/Empty.xml"_s), QStringList { u"Empty0.xml"_s });
    EXPECT_TRUE(zubtest::ReadBytes(folder + u"/Empty0.xml"_s).endsWith("<VANDREL Version=\"1.1\"/>"));

    EXPECT_EQ(TFileExportXML::FixElementName(u"M.TEXT"_s), u"M-TEXT"_s);
    // One hyphen for each replaced character, not for each UTF-8 byte: "ö" and "ß" take two bytes
    // apiece but give "--" together.
    EXPECT_EQ(TFileExportXML::FixElementName(u"Größe"_s), u"Gr--e"_s);

    // one file, values as children with the type letter, text twice escaped
    TZubExportFileSyntaxXML single;
    single.MultipleFiles = false;
    single.FieldsAsAttributes = false;
    single.ValuesInInternalFormat = true;
    TExportXMLToString text(single);
    text.Open();
    text.WriteRecord({ u"A"_s }, { u"x&y"_s });
    text.WriteField(u"B"_s, u"plain"_s);
    text.Close();
    // The internal format first makes "x&y" into "sx&amp;y", and writing the XML escapes that
    // ampersand again. A reader gets "sx&amp;y" from the parser and still has to take off the
    // letter and unescape once more. WriteField adds no letter, as B shows.
    EXPECT_TRUE(text.GetXMLText().contains(u"<A>sx&amp;amp;y</A>"_s)) << text.GetXMLText().toStdString();
    EXPECT_TRUE(text.GetXMLText().contains(u"<B>plain</B>"_s));
}

TEST(FileExportXml, EveryRecordItsOwnFile_WhenTheLimitIsNotPositive)
{
    const QString folder = zubtest::NewFolder();
    TZubExportFileSyntaxXML syntax;
    // Loading gives this same -1 when the project lacks the value, so such a configuration gets
    // one data file per record when multiple files are on.
    syntax.MaxRecordsPerDataFile = -1;
    TFileExportXML writer(syntax);
    writer.SetFileName(folder + u"/Mat.xml"_s);
    writer.Open();
    for (int i = 0; i < 3; ++i)
        writer.WriteRecord({ u"N"_s }, { QString::number(i) });
    writer.Close();
    EXPECT_EQ(writer.DataFiles().size(), 3);
}

TEST(FileExportXml, Password_FileDeciphersToThePlainBytes)
{
    const QString folder = zubtest::NewFolder();
    TZubExportFileSyntaxXML syntax;
    // With a single file the given name is the data file itself, so one DecryptFile call covers
    // the whole export.
    syntax.MultipleFiles = false;
    // Writes the same record each time, so the password is the only difference between the two
    // files. An empty password leaves the file plain.
    const auto write = [&](const QString &name, const QString &password) {
        TFileExportXML writer(syntax);
        writer.SetFileName(folder + u'/' + name);
        writer.SetPassword(password);
        writer.Open();
        writer.WriteRecord({ u"N"_s }, { u"geheim"_s });
        writer.Close();
    };
    write(u"plain.xml"_s, QString());
    write(u"secret.xml"_s, u"pass"_s);
    EXPECT_NE(zubtest::ReadBytes(folder + u"/secret.xml"_s), zubtest::ReadBytes(folder + u"/plain.xml"_s));
    ASSERT_TRUE(DecryptFile(folder + u"/secret.xml"_s, folder + u"/back.xml"_s, u"pass"_s));
    EXPECT_EQ(zubtest::ReadBytes(folder + u"/back.xml"_s), zubtest::ReadBytes(folder + u"/plain.xml"_s));
}

// --- the delimited text writer ----------------------------------------------------------

struct EncodingCase : zubtest::NamedRow {
    // A plain function pointer is enough, because the lambdas in the table capture nothing. The
    // name sits in the base class, hence the inner braces at the start of each row.
    void (*set)(TFileExportTxtUnicode &writer);
    QByteArray expected;
};

class TextExport : public ::testing::TestWithParam<EncodingCase>
{
};

TEST_P(TextExport, MarkAndValues)
{
    TFileExportTxtUnicode writer;
    // The encoding is chosen before Open and stays the same for the whole file, including the mark
    // at its start.
    GetParam().set(writer);
    // The folder "sub" does not exist yet in the new folder, so Open has to create it.
    writer.SetFileName(zubtest::NewFolder() + u"/sub/out.txt"_s);
    ASSERT_TRUE(writer.Open());
    // The field names 1, 2 and 3 do not appear in the output, only the values do. The "|" inside
    // the last value is written as it is, without quotes, so the line has one separator more than
    // its three values need.
    EXPECT_TRUE(writer.WriteRecord({ u"1"_s, u"2"_s, u"3"_s }, { u"a"_s, u"b"_s, u"c|€"_s }));
    // Writes an empty line, the second CR LF in the expected bytes.
    EXPECT_TRUE(writer.WriteLine());
    writer.Close();
    EXPECT_EQ(zubtest::ReadBytes(writer.GetFileName()), GetParam().expected);
    EXPECT_FALSE(writer.WriteLine()) << "closed";
}

// The UTF-16 row needs its length, as the zero bytes would otherwise end the array early. Of the
// 24 bytes, 23 are spelled out; the last, the high byte of the final LF, is the literal's own
// closing zero. The marks are separate literals because a following "a" would be read as part of
// the hex escape.
INSTANTIATE_TEST_SUITE_P(Encodings, TextExport,
    ::testing::Values(
        EncodingCase { { "utf16_default" }, [](TFileExportTxtUnicode &) {},
            QByteArray("\xFF\xFE" "a\0|\0b\0|\0c\0|\0\xAC\x20\r\0\n\0\r\0\n", 24) },
        EncodingCase { { "utf8" }, [](TFileExportTxtUnicode &w) { w.SetUtf8(true); },
            QByteArray("\xEF\xBB\xBF" "a|b|c|\xE2\x82\xAC\r\n\r\n") },
        EncodingCase { { "ansi_after_utf8_off" },
            [](TFileExportTxtUnicode &w) {
                w.SetUtf8(true);
                // Switching UTF-8 off does not lead back to the UTF-16 default but to ANSI: no
                // mark, and the euro sign as the single byte 80.
                w.SetUtf8(false);
            },
            QByteArray("a|b|c|\x80\r\n\r\n") }),
    zubtest::RowName);

TEST(TextExport, CsvSyntax_FieldNames_Password)
{
    TZubExportFileSyntaxCSV syntax;
    syntax.CharacterEncoding = 0;
    syntax.ArrayDelimiter = u","_s;
    TFileExportCSV writer(syntax);
    EXPECT_TRUE(writer.Unicode()) << "encoding 0 writes UTF-16";
    EXPECT_EQ(writer.GetSeparator(), u"\t"_s);
    EXPECT_EQ(writer.ArrayDelimiter, u","_s);
    // A repeated name is dropped, but names that differ in case both stay, in the order they were
    // added.
    writer.AddFieldName(u"A"_s);
    writer.AddFieldName(u"A"_s);
    writer.AddFieldName(u"a"_s);
    EXPECT_EQ(writer.GetFieldNames(), (QStringList { u"A"_s, u"a"_s }));

    // Overrides the encoding taken from the syntax, so the deciphered file has one byte per
    // character and no mark. The field names added above give no header line either.
    writer.SetAnsi(true);
    const QString folder = zubtest::NewFolder();
    writer.SetFileName(folder + u"/s.txt"_s);
    writer.SetPassword(u"pw"_s);
    writer.Open();
    writer.WriteRecord({ u"A"_s, u"a"_s }, { u"1"_s, u"2"_s });
    writer.Close();
    ASSERT_TRUE(DecryptFile(folder + u"/s.txt"_s, folder + u"/plain.txt"_s, u"pw"_s));
    EXPECT_EQ(zubtest::ReadBytes(folder + u"/plain.txt"_s), QByteArray("1\t2\r\n"));

    EXPECT_EQ(ExportTypeCaption(1), u"XML"_s);
    // Type 1 has a caption but is not offered, so having a name says nothing about being open to
    // selection.
    EXPECT_FALSE(IsExportTypeOffered(1));
    EXPECT_TRUE(IsExportTypeOffered(2));
}

} // namespace

// --- export configurations --------------------------------------------------------------

namespace
{

// A configuration of the CSV family (the record exports' own come later).
class TCsvExportConfig : public TZubExportConfigBase
{
public:
    // The syntax object decides the family: with this one in place, the inherited reading of the
    // name mode follows the CSV rules tested below.
    TCsvExportConfig() { m_syntax = std::make_unique<TZubExportFileSyntaxCSV>(); }
};

TEST_F(SyntaxInConfig, ModeExportNames_PerSyntaxFamily)
{
    TZubExportConfigAnyTable xml;
    TCsvExportConfig csv;
    // Sets the mode before reading, so the result tells whether the stored text was understood or
    // the earlier mode was kept.
    const auto read = [&](TZubExportConfigBase &export_, const QString &text, quint8 before) {
        config.WriteString(path + u"\\ModeExportNames"_s, text);
        export_.ModeExportNames = before;
        export_.ReadModeExportNames(config, path);
        return int(export_.ModeExportNames);
    };
    // For XML the text ImportNames falls back to database names; the CSV family below takes it as
    // written.
    EXPECT_EQ(read(xml, u"ImportNames"_s, 3), ExportNamesDB);
    EXPECT_EQ(read(xml, u"FieldAliases"_s, 3), ExportNamesAliases);
    EXPECT_EQ(read(csv, u"FieldAliases"_s, 0), ExportNamesAliases);
    EXPECT_EQ(read(csv, u"ImportNames"_s, 3), ExportNamesImport);
    // An unknown text leaves a CSV configuration at the mode it had, here 3.
    EXPECT_EQ(read(csv, u"dbnames"_s, 3), ExportNamesUserDefined) << "kept";

    // mode 1 is written as an empty text
    csv.ModeExportNames = ExportNamesCaption;
    csv.WriteModeExportNames(config, path);
    EXPECT_EQ(config.ReadString(path + u"\\ModeExportNames"_s, u"x"_s), QString());
    csv.ModeExportNames = ExportNamesUserDefined;
    // The empty text stored for mode 1 does not bring mode 1 back: a CSV configuration keeps the
    // mode it has, and an XML one goes to database names. Set the mode before reading wherever
    // that matters.
    csv.ReadModeExportNames(config, path);
    EXPECT_EQ(csv.ModeExportNames, ExportNamesUserDefined);
    xml.ModeExportNames = ExportNamesUserDefined;
    xml.ReadModeExportNames(config, path);
    EXPECT_EQ(xml.ModeExportNames, ExportNamesDB);
}

TEST_F(SyntaxInConfig, ExportCaptionsAndFieldsForTable)
{
    TStuecklistenFeld textNr;
    textNr.SetName(u"MAT.M_TEXTNR"_s);
    // M_TEXTNR has no import caption, so the full name with its table is used and the column does
    // not go without a heading.
    EXPECT_EQ(TZubExportConfigBase::ExportCaption(config, textNr, ExportNamesImport),
        u"MAT.M_TEXTNR"_s);
    TStuecklistenFeld matNr;
    matNr.SetName(u"MAT.M_MATNR"_s);
    matNr.ExportName = u"Teil"_s;
    // The database mode drops the table part of the name, and the user-defined mode takes
    // ExportName.
    EXPECT_EQ(TZubExportConfigBase::ExportCaption(config, matNr, ExportNamesDB), u"M_MATNR"_s);
    EXPECT_EQ(
        TZubExportConfigBase::ExportCaption(config, matNr, ExportNamesUserDefined), u"Teil"_s);
    EXPECT_FALSE(
        TZubExportConfigBase::ExportCaption(config, matNr, ExportNamesImport).isEmpty());

    // a table the list has no fields for: all its fields, marked for export
    TZubExportConfigAnyTable anyTable;
    anyTable.InitTables(config);
    ASSERT_GT(anyTable.Tables.Count(), 5);
    EXPECT_TRUE(anyTable.Tables.Tables().contains(u"MAT"_s));
    TStuecklistenFelder layout;
    anyTable.FieldsForTable(config, u"MAT"_s, layout);
    ASSERT_GT(layout.Count(), 3);
    for (int i = 0; i < layout.Count(); ++i) {
        EXPECT_TRUE(layout.GetFeld(i)->InExport);
        // Each field starts with its own name, without the table, as the export name.
        EXPECT_EQ(layout.GetFeld(i)->ExportName, layout.GetFeld(i)->GetFieldName());
    }
    EXPECT_NE(layout.FindFeld(u"MAT.M_MATNR"_s), nullptr);

    // the listed fields marked for export, when the list has them (any case)
    TZubExportConfigAnyTable only;
    auto one = std::make_unique<TStuecklistenFelder>();
    auto field = std::make_unique<TStuecklistenFeld>();
    field->SetName(u"MAT.M_MATNR"_s);
    field->InExport = true;
    // The list takes over the field and the pointer is empty afterwards, so name and mark are set
    // before this call.
    one->Add(std::move(field));
    auto other = std::make_unique<TStuecklistenFeld>();
    other->SetName(u"MAT.M_VER"_s);
    one->Add(std::move(other));
    only.Tables.Add(u"Mat"_s, std::move(one));
    // Three things at once: the layout listed as "Mat" is found for "MAT", the unmarked M_VER is
    // left out, and the many fields from the call above are replaced, not added to.
    only.FieldsForTable(config, u"MAT"_s, layout);
    ASSERT_EQ(layout.Count(), 1);
    EXPECT_EQ(layout.GetFeld(0)->Name(), u"MAT.M_MATNR"_s);
}

} // namespace

// The layouts of an any-table export, one per table: a table is found in any
// case and copied; an unlisted one leaves the layout empty.
TEST(ListTableExportFields, FindForTable_CopiesOrEmpties)
{
    TListTableExportFelder list;
    auto layout = std::make_unique<TStuecklistenFelder>();
    auto field = std::make_unique<TStuecklistenFeld>();
    field->SetName(u"MAT.M_MATNR"_s);
    layout->Add(std::move(field));
    list.Add(u"MAT"_s, std::move(layout));

    TStuecklistenFelder found;
    ASSERT_TRUE(list.FindForTable(u"mat"_s, found));
    ASSERT_EQ(found.Count(), 1);
    EXPECT_EQ(found.GetFeld(0)->Name(), u"MAT.M_MATNR"_s);
    // The layout still holds the field from the search before, so the count of 0 below shows that
    // a failed search clears it and no other table's fields are exported by mistake.
    EXPECT_FALSE(list.FindForTable(u"KATALOG"_s, found));
    EXPECT_EQ(found.Count(), 0);
}
