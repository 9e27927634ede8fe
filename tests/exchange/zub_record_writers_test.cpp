// The record-to-file writers on the demo catalogue in a real H2 database:
// language columns, column choice, written-once rows, the repair of values
// that hold line breaks or the separator, tag-safe names, scaled link
// coordinates, boolean enumeration links, icon pictures, and documents that
// are copied into the export folder and never beside it.

#include "exchange/zub_export_syntax.h"
#include "exchange/zub_record_writer.h"

#include "catalogue/zub_dbs_exe.h"
#include "config/zub_config.h"
#include "foundation/archive/zub_crypt.h"
#include "foundation/core/zub_exception.h"
#include "model/zub_catalogue_schema.h"

#include "support/zub_test_files.h"
#include "support/zub_test_support.h"
#include "zub_demo_h2.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace
{

// One exported line: its column names and values in order.
struct TLine {
    // Names and Values run in parallel: the value at index i belongs to the name at index i, so
    // both lists must grow together.
    QStringList Names;
    QStringList Values;
    QString Value(const QString &name) const
    {
        // An absent column gives the marker text instead of an empty string, so a comparison with
        // an empty value cannot pass by accident and the failure message shows what happened.
        const qsizetype at = Names.indexOf(name);
        return at >= 0 ? Values.at(at) : u"<missing>"_s;
    }
};

// The records of an XML export file written with attributes.
QList<TLine> ReadXmlLines(const QString &fileName)
{
    QList<TLine> lines;
    QXmlStreamReader xml(zubtest::ReadBytes(fileName));
    // The loop steps into the root element by continuing without skipping it. From then on each
    // start element is one record, and the closing tag of the root ends the loop.
    while (xml.readNextStartElement()) {
        if (xml.name() == u"VANDREL"_s)
            continue;
        TLine line;
        // The attributes have to be taken before skipCurrentElement, which moves the reader on to
        // the end of the element.
        for (const QXmlStreamAttribute &attribute : xml.attributes()) {
            line.Names.append(attribute.name().toString());
            line.Values.append(attribute.value().toString());
        }
        lines.append(line);
        xml.skipCurrentElement();
    }
    // A broken or cut-off file makes the reader stop just as a finished one does. The error check
    // tells the two apart, and the records read so far are still returned.
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return lines;
}

// The lines of a UTF-8 text export (byte-order mark dropped).
QStringList ReadTextLines(const QString &fileName)
{
    QString text = QString::fromUtf8(zubtest::ReadBytes(fileName));
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    // Only CRLF ends a line here. A lone LF would stay inside its line, where a comparison of the
    // value can show it.
    QStringList lines = text.split(u"\r\n"_s);
    // The CRLF after the last line leaves one empty piece at the end of the split. Only that one
    // piece is dropped, so a further blank line in the export would still be counted.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// Fixture with one XML and one CSV syntax set up for export into a single file below a new folder,
// plus lists that gather what a watched writer reports. Tests may still change the syntaxes before
// they create a writer.
class RecordWriters : public zubtest::TDemoH2Test
{
protected:
    void SetUp() override
    {
        TDemoH2Test::SetUp();
        out = zubtest::NewFolder();
        // The tests read back exactly the path they gave to Open, so the export has to stay in one
        // file.
        xml.MultipleFiles = false;
        xml.Extension = u"xml"_s;
        csv.CharacterEncoding = ExportEncodingUtf8;
        // The tests split lines at a tab, so this separator and the split calls have to change
        // together. The header line counts as a line in their expected totals.
        csv.ColumnDelimiter = u"\t"_s;
        csv.WithHeaderLine = true;
        csv.Extension = u"csv"_s;
    }

    // Collects the warnings and errors of a writer.
    void Watch(TRecordToFileWriter &writer)
    {
        // The callbacks capture the fixture, which outlives the writers because these are locals
        // of a test body or of Export. Warning texts pile up, while the key names hold only those
        // of the latest warning.
        writer.OnWarning = [this](TRecordToFileWriter &, const QString &text, const QStringList &,
                               const QStringList &names) {
            warnings.append(text);
            warningKeys = names;
        };
        writer.OnError = [this](TRecordToFileWriter &, const QString &text, const QStringList &,
                             const QStringList &) { errors.append(text); };
    }

    // Returns a copy, because the record list dies with this call. The count check is an EXPECT
    // since a fatal ASSERT needs a void function; an empty table therefore gives a failed test and
    // an empty record.
    TZubRecord FirstRow(const QString &table)
    {
        TZubRecords rows;
        dbs.ReadRecordsWithoutBlobs(rows, table, false, {}, {});
        EXPECT_GT(rows.Count(), 0) << table.toStdString();
        return rows.Count() > 0 ? *rows.GetRecord(0) : TZubRecord();
    }

    QString out;
    TZubExportFileSyntaxXML xml;
    TZubExportFileSyntaxCSV csv;
    QStringList warnings;
    QStringList warningKeys;
    QStringList errors;
};

// Columns matches Languages index by index: Columns[i] is the column expected to hold the text in
// Languages[i].
struct TLanguageCase {
    const char *Name;
    QStringList Languages;
    bool AlwaysSuffix;
    QStringList Columns;
};

// Parameterised tests need a fixture built on TestWithParam, so this one stands beside
// RecordWriters and its test sets up its own syntax.
class MaterialLanguages : public zubtest::TDemoH2TestOn<testing::TestWithParam<TLanguageCase>>
{
};

TEST_P(MaterialLanguages, MultilingualFieldGetsOneColumnPerLanguage)
{
    const TLanguageCase &row = GetParam();
    TZubExportFileSyntaxXML syntax;
    syntax.MultipleFiles = false;
    // Languages and suffix rule are set before Open, so they are in place before the first record
    // is written.
    TRecordToFileWriterMat writer(dbs, syntax);
    writer.SetLanguages(row.Languages);
    writer.SetAlwaysLanguageSuffix(row.AlwaysSuffix);
    const QString file = zubtest::NewFolder() + u"/MAT.xml"_s;
    writer.Open(file);
    TZubRecords materials;
    dbs.ReadAllRecords(materials, u"MAT"_s);
    ASSERT_GT(materials.Count(), 1);
    const TZubRecord &material = *materials.GetRecord(0);
    writer.WriteMaterial(material);
    // the same material and version again is not written twice
    writer.WriteMaterial(material);
    // A different material must still get through, so three calls end in two lines. This shows
    // that the repeat is recognised by its key and not simply that writing stops after the first
    // record.
    writer.WriteMaterial(*materials.GetRecord(1));
    writer.Close();

    const QList<TLine> lines = ReadXmlLines(file);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0].Value(u"M_MATNR"_s), material.Value(u"M_MATNR"_s));
    for (qsizetype i = 0; i < row.Columns.size(); ++i) {
        QString text;
        // The case may name a language in lower case, such as "en", while the text is looked up
        // and the column is named with "EN".
        dbs.GetText(u"MAT.M_TEXTNR"_s, row.Languages.at(i).toUpper(), text, false,
            material.Value(u"M_TEXTNR"_s));
        // Without this check a missing text would compare equal to an empty column and the test
        // would prove nothing.
        ASSERT_FALSE(text.isEmpty());
        EXPECT_EQ(lines[0].Value(row.Columns.at(i)), text) << row.Columns.at(i).toStdString();
    }
    // The filter picks out all column names that contain M_TEXTNR, so a surplus column, such as an
    // unsuffixed one beside the two suffixed ones, or a wrong order fails here.
    EXPECT_EQ(lines[0].Names.filter(u"M_TEXTNR"_s), row.Columns);
}

INSTANTIATE_TEST_SUITE_P(Languages, MaterialLanguages,
    testing::Values(TLanguageCase { "TwoLanguages", { u"DE"_s, u"en"_s }, false,
                        { u"M_TEXTNR_DE"_s, u"M_TEXTNR_EN"_s } },
        TLanguageCase { "OneLanguage", { u"DE"_s }, false, { u"M_TEXTNR"_s } },
        TLanguageCase { "OneLanguageAlwaysSuffixed", { u"EN"_s }, true, { u"M_TEXTNR_EN"_s } }),
    [](const testing::TestParamInfo<TLanguageCase> &info) { return info.param.Name; });

TEST_F(RecordWriters, FieldList_ChoosesAndOrdersTheColumnsUnknownFieldsLast)
{
    TRecordToFileWriterMat writer(dbs, xml);
    TStuecklistenFelder fields;
    for (const QString &name : { u"MAT.M_BESTNR"_s, u"MAT.M_STATUS"_s, u"MAT.M_MATNR"_s }) {
        auto field = std::make_unique<TStuecklistenFeld>();
        field->SetName(name);
        // M_STATUS is in the list but switched off, so it must be missing from the output. Fields
        // of the dictionary that are not listed at all must be missing too.
        field->InExport = name != u"MAT.M_STATUS"_s;
        fields.Add(std::move(field));
    }
    // Index 0 is M_BESTNR, the first field added. Each blank and each bracket becomes one hyphen,
    // so "Order no (new)" turns into "Order-no--new-", with two hyphens where blank and bracket
    // meet.
    fields.GetFeld(0)->ExportName = u"Order no (new)"_s;
    writer.SetExportFields(fields);
    writer.Open(out + u"/MAT.xml"_s);
    TZubRecord material = FirstRow(u"MAT"_s);
    // Two unknown fields are needed to show their order: EXTRA_ONE is set first and yet comes out
    // last.
    material.SetValue(u"EXTRA_ONE"_s, u"1"_s);
    material.SetValue(u"EXTRA_TWO"_s, u"2"_s);
    writer.WriteMaterial(material);
    writer.Close();

    const QList<TLine> lines = ReadXmlLines(out + u"/MAT.xml"_s);
    ASSERT_EQ(lines.size(), 1);
    // the export name made tag-safe; fields the dictionary does not know
    // follow, from the end of the row
    EXPECT_EQ(lines[0].Names,
        (QStringList { u"Order-no--new-"_s, u"M_MATNR"_s, u"EXTRA_TWO"_s, u"EXTRA_ONE"_s }));
    EXPECT_EQ(lines[0].Value(u"M_MATNR"_s), material.Value(u"M_MATNR"_s));
}

TEST_F(RecordWriters, CsvValues_LineBreakAndSeparatorAreRepairedWithOneWarningEach)
{
    TRecordToFileWriterMat writer(dbs, csv);
    writer.SetLanguages({ u"DE"_s });
    Watch(writer);
    writer.Open(out + u"/MAT.csv"_s);
    TZubRecord material = FirstRow(u"MAT"_s);
    // This is a real tab, the separator of this syntax. The file must hold a backslash followed by
    // the letter t instead.
    material.SetValue(u"M_BESTNR"_s, u"A\tB"_s);
    // CR and LF together become one backslash and the letter n, not two replacements.
    material.SetValue(u"M_STATUS"_s, u"x\r\ny"_s);
    writer.WriteMaterial(material);
    writer.Close();

    EXPECT_EQ(warnings,
        (QStringList { u"Feld enthält Feld-Trennzeichen: MAT.M_BESTNR"_s,
            u"Feld enthält CRLF: MAT.M_STATUS"_s }));
    // The warning hands over the names of the key columns, so the receiver can tell which record
    // was repaired.
    EXPECT_EQ(warningKeys, (QStringList { u"M_MATNR"_s, u"M_VER"_s }));
    const QStringList lines = ReadTextLines(out + u"/MAT.csv"_s);
    // One header and one record. A CRLF written unrepaired would split the record and give three
    // lines.
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(writer.LineCount(), 2);
    const QStringList header = lines[0].split(u'\t');
    const QStringList values = lines[1].split(u'\t');
    // A tab written unrepaired would give one value more than there are header names and shift the
    // columns behind it.
    ASSERT_EQ(header.size(), values.size());
    EXPECT_EQ(header.first(), u"MAT.M_MATNR"_s);
    EXPECT_EQ(values.at(header.indexOf(u"MAT.M_BESTNR"_s)), u"A\\tB"_s);
    EXPECT_EQ(values.at(header.indexOf(u"MAT.M_STATUS"_s)), u"x\\ny"_s);
}

TEST_F(RecordWriters, KatalogWithMaterial_OneLineUnderOneHeaderKatalogColumnsFirst)
{
    TRecordToFileWriterKat writer(dbs, csv);
    writer.SetLanguages({ u"DE"_s });
    TStuecklistenFelder materialFields;
    for (const QString &name : { u"MAT.M_MATNR"_s, u"MAT.M_TEXTNR"_s }) {
        auto field = std::make_unique<TStuecklistenFeld>();
        field->SetName(name);
        field->InExport = true;
        materialFields.Add(std::move(field));
    }
    // Material fields are handed over apart from the catalogue columns and before Open, since both
    // share the one header line.
    writer.SetMaterialFields(materialFields);
    writer.Open(out + u"/KATALOG.csv"_s);
    TZubRecords rows;
    dbs.ReadAllRecords(rows, u"KATALOG"_s);
    ASSERT_GT(rows.Count(), 1);
    for (int i = 0; i < 2; ++i) {
        const TZubRecord &row = *rows.GetRecord(i);
        TZubRecord material;
        // The catalogue row points to its material through K_MATNR and K_MVER, which are matched
        // here against M_MATNR and M_VER in the same order.
        ASSERT_TRUE(dbs.ReadRecord(material, u"MAT"_s,
            { row.Value(u"K_MATNR"_s), row.Value(u"K_MVER"_s) }, { u"M_MATNR"_s, u"M_VER"_s }));
        writer.WriteKatalogWithMaterial(row, material);
    }
    writer.Close();

    const QStringList lines = ReadTextLines(out + u"/KATALOG.csv"_s);
    // One header and two rows; a header repeated for each record or a separate material line would
    // raise the count.
    ASSERT_EQ(lines.size(), 3);
    const QStringList header = lines[0].split(u'\t');
    EXPECT_EQ(header.first(), u"KATALOG.K_VARI"_s);
    // The two chosen material columns close the line in the order of the field list, behind the
    // catalogue columns.
    EXPECT_EQ(header.mid(header.size() - 2), (QStringList { u"MAT.M_MATNR"_s, u"MAT.M_TEXTNR"_s }));
    const QStringList values = lines[1].split(u'\t');
    ASSERT_EQ(values.size(), header.size());
    EXPECT_EQ(values.at(header.indexOf(u"MAT.M_MATNR"_s)), rows.GetRecord(0)->Value(u"K_MATNR"_s));
    // the time stamp in the export's date and time format
    const QString stamp = values.at(header.indexOf(u"KATALOG.T_STAMP"_s));
    // fromString gives an invalid value when the text does not fit the whole pattern, so a stamp
    // in another format fails here.
    EXPECT_TRUE(QDateTime::fromString(stamp, u"yyyy-MM-dd'T'HH:mm:ss"_s).isValid())
        << stamp.toStdString();
}

TEST_F(RecordWriters, UnsupportedSyntax_IsRefusedAtCreation)
{
    TZubExportFileSyntaxOrderXML order;
    EXPECT_NO_THROW(TRecordToFileWriterMat(dbs, order));
    // Derives straight from the base syntax and is neither XML nor CSV. The overrides only make
    // the type complete enough to create an object.
    struct TOtherSyntax : TZubExportFileSyntax {
        QString ListOpen() const override { return {}; }
        QString ListClose() const override { return {}; }
        bool SupportsImportNames() const override { return false; }
        bool IsXML() const override { return false; }
        bool IsSchemaConform() const override { return false; }
        void SaveToConfig(TZubConfig &, const QString &) const override { }
        void LoadFromConfig(TZubConfig &, const QString &) override { }
    } other;
    try {
        TRecordToFileWriterMat writer(dbs, other);
        // Reached only if the constructor does not throw. Any exception other than QKException is
        // not caught here and fails the test as well.
        FAIL() << "an unknown syntax was taken";
    } catch (const QKException &e) {
        EXPECT_EQ(e.WideMessage(), u"File Format is not supported."_s);
    }
}

// Left and Bottom are the expected texts for the inputs 101 and 100, compared as strings so that
// leading zeros count.
struct TScaleCase {
    const char *Name;
    double Scale;
    QString Left;
    QString Bottom;
};

class LinkScale : public zubtest::TDemoH2TestOn<testing::TestWithParam<TScaleCase>>
{
};

TEST_P(LinkScale, CoordinatesAreScaledAndRoundedUp)
{
    TZubExportFileSyntaxXML syntax;
    syntax.MultipleFiles = false;
    TRecordToFileWriterLinks writer(dbs, syntax);
    const QString file = zubtest::NewFolder() + u"/LINKS.xml"_s;
    writer.Open(file);
    TZubRecord link;
    link.SetValue(u"L_IMAGES"_s, u"Z1"_s);
    link.SetValue(u"L_KOORD_L"_s, u"101"_s);
    link.SetValue(u"L_KOORD_O"_s, u"00010"_s);
    link.SetValue(u"L_KOORD_R"_s, u"200"_s);
    link.SetValue(u"L_KOORD_U"_s, u"100"_s);
    writer.WriteLink(link, GetParam().Scale);
    writer.Close();
    const QList<TLine> lines = ReadXmlLines(file);
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0].Value(u"L_KOORD_L"_s), GetParam().Left);
    EXPECT_EQ(lines[0].Value(u"L_KOORD_U"_s), GetParam().Bottom);
}

INSTANTIATE_TEST_SUITE_P(Scales, LinkScale,
    testing::Values(TScaleCase { "Half", 0.5, u"00051"_s, u"00050"_s },
        TScaleCase { "ThreeTenths", 0.3, u"00031"_s, u"00030"_s },
        TScaleCase { "One", 1.0, u"101"_s, u"100"_s },
        TScaleCase { "Zero", 0.0, u"101"_s, u"100"_s }),
    [](const testing::TestParamInfo<TScaleCase> &info) { return info.param.Name; });

TEST_F(RecordWriters, BooleanFields_WriteTheSixBooleanEnumerationsOnceAndOneLinkPerField)
{
    // Declared before the material writer, which keeps working with it through the pointer given
    // to SetEnumLinks, so it is destroyed after that writer.
    TRecordToFileWriterEnumLinks enumLinks(dbs, xml);
    enumLinks.Enums().IconFolder = out + u"/enumicons"_s;
    QDir().mkpath(enumLinks.Enums().IconFolder);
    // an enciphered side file of the same name is no picture and takes no name
    zubtest::WriteBytes(enumLinks.Enums().IconFolder + u"/BoolStandard_True.sen"_s, "x");
    // The links and the enumerations go into two files, each with its own Open and Close. Both are
    // opened before the first material is written and closed after the material writer.
    enumLinks.Open(out + u"/ENUMLINK.xml"_s);
    enumLinks.Enums().Open(out + u"/ENUM.xml"_s);
    TRecordToFileWriterMat writer(dbs, xml);
    writer.SetEnumLinks(&enumLinks);
    writer.SetExportBooleanEnumLinks(true);
    writer.Open(out + u"/MAT.xml"_s);
    TZubRecords materials;
    dbs.ReadAllRecords(materials, u"MAT"_s);
    ASSERT_GT(materials.Count(), 1);
    writer.WriteMaterial(*materials.GetRecord(0));
    // The second material must add neither enumerations nor links: the expected counts of six and
    // one hold for both records together.
    writer.WriteMaterial(*materials.GetRecord(1));
    writer.Close();
    enumLinks.Close();
    enumLinks.Enums().Close();

    const QList<TLine> enums = ReadXmlLines(out + u"/ENUM.xml"_s);
    ASSERT_EQ(enums.size(), 6);
    for (const TLine &line : enums) {
        const QString picture = out + u"/enumicons/"_s + line.Value(u"E_ICONDATA_FILE"_s);
        // QImage is null when the file is missing or cannot be decoded, so this covers both the
        // existence and the content of each icon.
        EXPECT_FALSE(QImage(picture).isNull()) << picture.toStdString();
        EXPECT_EQ(line.Value(u"E_SHOWICON"_s), u"1"_s);
    }
    // The name has no added number although BoolStandard_True.sen already lies in the folder.
    EXPECT_EQ(enums[0].Value(u"E_ICONDATA_FILE"_s), u"BoolStandard_True.png"_s);
    // Entry 2 begins the second enumeration, again with its True value, so the order of the rows
    // is part of what is checked.
    EXPECT_EQ(enums[2].Value(u"E_NAME"_s), u"BoolCheckBox"_s);
    EXPECT_EQ(enums[2].Value(u"E_TOKEN"_s), u"True"_s);
    const QList<TLine> links = ReadXmlLines(out + u"/ENUMLINK.xml"_s);
    ASSERT_EQ(links.size(), 1);
    EXPECT_EQ(links[0].Value(u"E_FELD"_s), u"M_BESTFLAG"_s);
    EXPECT_EQ(links[0].Value(u"E_FELDTable"_s), u"MAT"_s);
    // The link refers to the enumeration by its name, the same kind of value that E_NAME holds in
    // the enumeration file.
    EXPECT_EQ(links[0].Value(u"E_VALUE"_s), u"BoolStandard"_s);
}

TEST_F(RecordWriters, Icons_PictureFileWrittenOnceEncipheredAndNamedInTheRow)
{
    const QString png = out + u"/warn.png"_s;
    QImage picture(16, 16, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(png, "PNG"));
    TZubRecord icon;
    icon.SetValue(u"I_ICON"_s, u"Warn"_s);
    // The row has to exist first, because the picture is then written into the row found by its
    // key value "Warn".
    dbs.InsertRecord(u"ICONS"_s, icon);
    dbs.WriteBlobFromFileByValues(
        u"ICONS"_s, { u"I_ICON"_s }, nullptr, png, u"I_DATA"_s, { u"Warn"_s });

    TRecordToFileWriterIcons writer(dbs, xml);
    writer.IconFolder = out + u"/icons"_s;
    QDir().mkpath(writer.IconFolder);
    // The password is set before Open, as it applies to the export file itself as well as to the
    // picture files.
    writer.SetPassword(u"secret"_s);
    writer.Open(out + u"/ICONS.xml"_s);
    writer.WriteIcon(u"Warn"_s);
    writer.WriteIcon(u"Warn"_s);
    // An empty icon name is passed over without a row or a file, so three calls leave one line and
    // one picture.
    writer.WriteIcon(QString());
    writer.Close();

    // the export file is enciphered too
    ASSERT_TRUE(DecryptFile(out + u"/ICONS.xml"_s, out + u"/ICONS.plain.xml"_s, u"secret"_s));
    const QList<TLine> lines = ReadXmlLines(out + u"/ICONS.plain.xml"_s);
    ASSERT_EQ(lines.size(), 1);
    // The picture data does not appear in the row. I_DATA_FILE stands in its place and names the
    // file relative to the icon folder.
    EXPECT_FALSE(lines[0].Names.contains(u"I_DATA"_s));
    const QString file = writer.IconFolder + u'/' + lines[0].Value(u"I_DATA_FILE"_s);
    EXPECT_EQ(QDir(writer.IconFolder).entryList(QDir::Files).size(), 1);
    // the side file is enciphered with the export password
    EXPECT_NE(zubtest::ReadBytes(file), zubtest::ReadBytes(png));
    QBuffer plain;
    ASSERT_TRUE(plain.open(QIODevice::ReadWrite));
    ASSERT_TRUE(DecryptFileToStream(file, &plain, u"secret"_s));
    EXPECT_EQ(plain.data(), zubtest::ReadBytes(png));
}

// Fixture for document export: a test changes the D_FILE value of the row, calls Export, and then
// looks at the returned lines, the collected errors and the files on disk.
class DocumentCopies : public RecordWriters
{
protected:
    void SetUp() override
    {
        RecordWriters::SetUp();
        document = FirstRow(u"DOKU"_s);
        pdfFolder = config.GetPdfPath();
        // Only the parent folder is created. The document folder itself is left to the writer, so
        // a test can tell from its absence that nothing was copied.
        docu = out + u"/export/docu"_s;
        QDir().mkpath(out + u"/export"_s);
    }

    // Each call uses a new writer on the same path, so no record counts as already written from an
    // earlier call. The file is read only after Close.
    QList<TLine> Export(const TZubRecord &row)
    {
        TRecordToFileWriterDoku writer(dbs, xml);
        Watch(writer);
        writer.Open(out + u"/export/DOKU.xml"_s);
        writer.WriteDokuWithFile(row, docu);
        writer.Close();
        return ReadXmlLines(out + u"/export/DOKU.xml"_s);
    }

    TZubRecord document;
    QString pdfFolder;
    QString docu;
};

TEST_F(DocumentCopies, RelativeFile_IsCopiedBelowTheDocumentFolderUnderItsName)
{
    const QString name = document.Value(u"D_FILE"_s);
    const QList<TLine> lines = Export(document);
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0].Value(u"D_FILE"_s), name);
    // A relative D_FILE is resolved against the PDF folder at the source and against the document
    // folder at the target, so the same name leads to both files.
    EXPECT_EQ(zubtest::ReadBytes(docu + u'/' + name), zubtest::ReadBytes(pdfFolder + u'/' + name));
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
}

TEST_F(DocumentCopies, AbsoluteFileOutsideThePdfFolder_KeepsItsPlainName)
{
    const QString source = zubtest::NewFolder() + u"/elsewhere/manual.pdf"_s;
    zubtest::WriteBytes(source, "%PDF-1.4 elsewhere");
    document.SetValue(u"D_FILE"_s, source);
    const QList<TLine> lines = Export(document);
    ASSERT_EQ(lines.size(), 1);
    // Only the last part of the absolute path is kept, both in the row and as the name of the
    // copy; the folder "elsewhere" is not rebuilt.
    EXPECT_EQ(lines[0].Value(u"D_FILE"_s), u"manual.pdf"_s);
    EXPECT_EQ(zubtest::ReadBytes(docu + u"/manual.pdf"_s), QByteArray("%PDF-1.4 elsewhere"));
}

TEST_F(DocumentCopies, FileThatClimbsOutOfItsFolder_IsRefusedAndNothingWrittenBesideTheExport)
{
    // a real file where the climbing name leads, so a copy would succeed
    zubtest::WriteBytes(pdfFolder + u"/../x.pdf"_s, "%PDF-1.4 outside");
    // The third name enters a folder first and then climbs two levels, so it ends in the same
    // place as the first. The second uses a backslash, which has to be recognised as a separator
    // too.
    for (const QString &name : { u"../x.pdf"_s, u"..\\x.pdf"_s, u"sub/../../x.pdf"_s }) {
        // The fixture gathers errors over the whole test, so the list is emptied to count exactly
        // one for each name.
        errors.clear();
        document.SetValue(u"D_FILE"_s, name);
        // A refused document gets no row either, so the export does not point to a file that was
        // not delivered.
        EXPECT_TRUE(Export(document).isEmpty()) << name.toStdString();
        ASSERT_EQ(errors.size(), 1) << name.toStdString();
        EXPECT_TRUE(errors[0].contains(name)) << errors[0].toStdString();
    }
    // The three places are the folder the climbing name would reach from the document folder, the
    // document folder itself, and the level above the export.
    EXPECT_FALSE(QFileInfo::exists(out + u"/export/x.pdf"_s));
    EXPECT_FALSE(QFileInfo::exists(docu + u"/x.pdf"_s));
    EXPECT_FALSE(QFileInfo::exists(out + u"/x.pdf"_s));
}

TEST_F(DocumentCopies, WebAddress_StaysAsItIsWithoutCopy)
{
    document.SetValue(u"D_FILE"_s, u"https://example.org/manual.pdf"_s);
    const QList<TLine> lines = Export(document);
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0].Value(u"D_FILE"_s), u"https://example.org/manual.pdf"_s);
    // Not even the empty document folder may appear when there is nothing to copy.
    EXPECT_FALSE(QFileInfo::exists(docu));
}

} // namespace
