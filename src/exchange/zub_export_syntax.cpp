/*
 * Holds the settings of the export file formats, XML and CSV with an order variant of each, and
 * moves them to and from the configuration below the key that SyntaxKey builds. An order variant
 * lets its base class save or load first and then handles its own additional keys. Loading puts a
 * fixed default in place of a missing entry, and that default can differ from what the constructor
 * had set. Apart from this, a fixed table of captions gives import columns their translated names
 * through FieldImportCaption.
 */
#include "exchange/zub_export_syntax.h"

#include "config/zub_config.h"
#include "foundation/text/zub_url.h"
#include "ui/zub_translate.h"

using namespace Qt::StringLiterals;

const char *const OrderSchemaLocation
    = "http://www.vandrel.com/download/schemas/ShoppingBasket_v5.xsd";

namespace
{

// The two words stored under "xmlformat". Loading takes any text other than the first as not
// schema-conform, so changing the first would silently switch configurations that are already
// saved.
const QString XmlFormatSchemaConform = u"xmlformat-schemaconform"_s;
const QString XmlFormatZq5 = u"xmlformat-zq5"_s;

void AddAttributeRow(T2DStringArray &table, const QString &name, const QString &value)
{
    // A table can arrive with fewer than two columns, for example just after it was cleared, and
    // the row below needs both. A wider table keeps its width.
    if (table.ColCount() < 2)
        table.SetColCount(2);
    table.AddRow({ name, value });
}

// An attribute list: the key with the attribute "Count" and one sub-key
// "Attribute<n>" (from 1) per row with the attributes "Name" and "Value".
void WriteAttributeList(TZubConfig &config, const QString &key, const T2DStringArray &table)
{
    // The names are built once and then used both to create the sub-keys and to address them, so
    // the two cannot drift apart. Row 0 becomes "Attribute1"; an empty table gives no names and a
    // Count of 0.
    QStringList names;
    for (int row = 0; row < table.RowCount(); ++row)
        names.append(u"Attribute"_s + QString::number(row + 1));
    config.WriteSubKeys(key, names);
    config.WriteAttributeInteger(key, u"Count"_s, table.RowCount());
    for (int row = 0; row < table.RowCount(); ++row) {
        const QString sub = key + u'\\' + names.at(row);
        config.WriteAttribute(sub, u"Name"_s, table.GetCell(0, row));
        // A table with a single column has names only; its values are written as empty texts
        // instead of reading a column that does not exist.
        config.WriteAttribute(sub, u"Value"_s, table.ColCount() > 1 ? table.GetCell(1, row) : QString());
    }
}

void ReadAttributeList(TZubConfig &config, const QString &key, T2DStringArray &table)
{
    // Whatever the table held before is dropped, and it has two columns even when the method
    // returns early with no rows.
    table.Clear();
    table.SetColCount(2);
    // Count serves only as a switch: missing (read as -1) or 0 means no attributes. The number of
    // rows comes from the sub-keys found, so a Count of 1 above three sub-keys still gives three
    // rows.
    if (config.ReadAttributeInteger(key, u"Count"_s, -1) <= 0)
        return;
    const QStringList subs = config.ReadSubKeys(key);
    // The sub-keys are taken in the order the configuration returns them, and their names are not
    // checked against the "Attribute" pattern.
    for (const QString &sub : subs) {
        const QString subKey = key + u'\\' + sub;
        table.AddRow({ config.ReadAttribute(subKey, u"Name"_s),
            config.ReadAttribute(subKey, u"Value"_s) });
    }
}

// Table and field are plain Latin-1 names, while the caption is UTF-16 because the German texts
// contain umlauts.
struct TImportCaption {
    const char *Table;
    const char *Field;
    const char16_t *Caption;
};

// The captions are source texts for TranslateW, and the leading "!!" is passed on as part of the
// text. A blank caption keeps a column in the list but gives the same result as a column that is
// not listed. The first matching row wins, so a second row for the same table and field would have
// no effect.
constexpr TImportCaption ImportCaptions[] = {
    { "DOKU", "D_SPRACH", u"!!Sprache des Dokuments" },
    { "DOKU", "D_NR", u"!!Dokumentennummer" },
    { "DOKU", "D_VER", u"!!Dokumentenversion" },
    { "DOKU", "D_TITEL", u"!!Titel des Dokuments" },
    { "DOKU", "D_FILE", u"!!Dokument" },
    { "KAPITEL", "K_SPRACH", u"!!Sprache Kapitelverweis" },
    { "KAPITEL", "K_KNOTEN", u"!!Kapitelverweis" },
    { "KAPITEL", "K_KNVER", u"!!Kapitelversions-Verweis" },
    { "KAPITEL", "K_LFDNR", u"!!Laufende Nummer" },
    { "KAPITEL", "K_VSPRACH", u"!!Sprache Kapitel" },
    { "KAPITEL", "K_VKNOTEN", u"!!Kapitel" },
    { "KAPITEL", "K_VKNVER", u"!!Kapitelversion" },
    { "KAPITEL", "K_DSPRACH", u"!!Sprache des Dokuments" },
    { "KAPITEL", "K_NR", u"!!Dokumentennummer" },
    { "KAPITEL", "K_NRVER", u"!!Dokumentenversion" },
    { "KAPITEL", "K_TEXT", u"!!Titel" },
    { "KAPITEL", "K_SEITE", u"!!Seitennummer" },
    { "KAPITEL", "K_FETT", u"!!Kapiteleintrag fett" },
    { "KAPITEL", "K_EXTVIEW", u"!!Externen Viewer verwenden" },
    { "DOKULINK", "D_KVARI", u"!!Baugruppennummer" },
    { "DOKULINK", "D_KVER", u"!!Baugruppennummer-Version" },
    { "DOKULINK", "D_MATNR", u"!!Materialnummer" },
    { "DOKULINK", "D_MVER", u"!!Materialnummer -Version" },
    { "DOKULINK", "D_SPRACH", u"!!Sprache Dokumentationsknoten-Verweis" },
    { "DOKULINK", "D_KNOTEN", u"!!Kapitelverweis" },
    { "DOKULINK", "D_KNVER", u"!!Kapitelversions-Verweis" },
    { "DOKULINK", "D_KLFDNR", u"!!Laufende Nummer" },
    { "DOKULINK", "D_VSPRACH", u"!!Sprache Kapitel" },
    { "DOKULINK", "D_VKNOTEN", u"!!Kapitel" },
    { "DOKULINK", "D_VKNVER", u"!!Kapitelversion" },
    { "DOKULINK", "D_DSPRACH", u"!!Sprache des Dokuments" },
    { "DOKULINK", "D_NR", u"!!Dokumentennummer" },
    { "DOKULINK", "D_VER", u"!!Dokumentenversion" },
    { "DOKULINK", "D_TEXT", u"!!Titel" },
    { "DOKULINK", "D_SEITE", u"!!Seitennummer" },
    { "DOKULINK", "D_EXTVIEW", u"!!Externen Viewer verwenden" },
    { "KATALOG", "K_VARI", u"!!Baugruppennummer" },
    { "KATALOG", "K_VER", u"!!Baugruppennummer-Version" },
    { "KATALOG", "K_LFDNR", u"!!Laufende Nummer" },
    { "KATALOG", "K_SACH", u"!!Verweis Baugruppe" },
    { "KATALOG", "K_SVER", u"!!Verweis Baugruppe - Version" },
    { "KATALOG", "K_MATNR", u"!!Materialnummer" },
    { "KATALOG", "K_MVER", u"!!Materialnummer -Version" },
    { "KATALOG", "K_EBENE", u"!!Stücklistentyp" },
    { "KATALOG", "K_BESTFLAG", u"!!Bestellung möglich" },
    { "MAT", "M_MATNR", u"!!Materialnummer" },
    { "MAT", "M_VER", u"!!Materialnummer -Version" },
    { "MAT", "M_TEXTNR", u"" },
    { "MAT", "M_BESTNR", u"!!Bestellnummer" },
    { "MAT", "M_BESTFLAG", u"!!Bestellung möglich" },
    { "MAT", "M_STATUS", u"" },
    { "IMAGES", "I_TIFFNAME", u"!!Baugruppennummer" },
    { "IMAGES", "I_VER", u"!!Baugruppennummer-Version" },
    { "IMAGES", "I_BLATT", u"!!Blattnummer" },
    { "IMAGES", "I_IMAGES", u"!!Zeichnung" },
    { "IMAGES", "I_PVER", u"!!Zeichnung -Version" },
    { "POOL", "P_IMAGES", u"!!Zeichnung" },
    { "POOL", "P_VER", u"!!Zeichnung -Version" },
    { "ICONS", "I_ICON", u"!!Grafik" },
};
// Adding or removing a row stops the build until this number is changed with it.
static_assert(std::size(ImportCaptions) == 59);

} // namespace

// --- TZubExportFileSyntax -----------------------------------------------------------

TZubExportFileSyntax::~TZubExportFileSyntax() = default;

QString TZubExportFileSyntax::ListSeparator() const
{
    return u"|"_s;
}

// Names are matched exactly, case included; an unknown or empty name counts as UTF-8.
quint8 TZubExportFileSyntax::EncodingFromName(const QString &name)
{
    if (name == u"Ascii")
        return ExportEncodingAscii;
    if (name == u"Unicode")
        return ExportEncodingUnicode;
    return ExportEncodingUtf8;
}

// The inverse of EncodingFromName for the three known encodings. The fallbacks differ, though: an
// unknown number becomes "Ascii" here, whereas an unknown name becomes UTF-8 there.
QString TZubExportFileSyntax::EncodingName(quint8 encoding)
{
    if (encoding == ExportEncodingUtf8)
        return u"UTF8"_s;
    if (encoding == ExportEncodingUnicode)
        return u"Unicode"_s;
    return u"Ascii"_s;
}

QString TZubExportFileSyntax::SyntaxKey(const QString &path)
{
    // A path of "A" gives "A\FileSyntax". The settings lie below this key, so callers append
    // another backslash for them, while the FileType attribute sits on the key itself.
    return path + u"\\FileSyntax"_s;
}

// --- XML ---------------------------------------------------------------------------

TZubExportFileSyntaxXML::TZubExportFileSyntaxXML()
{
    Extension = u"xml"_s;
    CharacterEncoding = ExportEncodingUtf8;
    RootAttributes.SetColCount(2);
    RootAttributesReferenceFile.SetColCount(2);
    // Derived constructors run after this one and inherit the Version attribute unless they clear
    // the list.
    AddRootAttribute(u"Version"_s, u"1.1"_s);
    AddRootAttributeReferenceFile(u"Version"_s, u"1.1"_s);
}

void TZubExportFileSyntaxXML::AddRootAttribute(const QString &name, const QString &value)
{
    AddAttributeRow(RootAttributes, name, value);
}

void TZubExportFileSyntaxXML::AddRootAttributeReferenceFile(
    const QString &name, const QString &value)
{
    AddAttributeRow(RootAttributesReferenceFile, name, value);
}

// Couples two settings that are opposites: turning schema conformity on turns the internal value
// format off, and the other way round. Assigning SchemaConform directly leaves
// ValuesInInternalFormat as it was.
void TZubExportFileSyntaxXML::SetSchemaConform(bool schemaConform)
{
    SchemaConform = schemaConform;
    ValuesInInternalFormat = !schemaConform;
}

void TZubExportFileSyntaxXML::SaveToConfig(TZubConfig &config, const QString &path) const
{
    const QString k = SyntaxKey(path) + u'\\';
    // The writes up to EndUpdate form one group; a return added in between would leave the update
    // open.
    config.BeginUpdate();
    config.WriteString(k + u"DateTimeFormat"_s, DateTimeFormat);
    config.WriteString(k + u"Extension"_s, Extension);
    config.WriteBool(k + u"FieldsAsAttributes"_s, FieldsAsAttributes);
    config.WriteBool(k + u"MultipleFiles"_s, MultipleFiles);
    config.WriteInteger(k + u"MaxRecordsPerDataFile"_s, MaxRecordsPerDataFile);
    config.WriteString(k + u"RootTag"_s, RootTag);
    config.WriteString(k + u"RootTagReferenceFile"_s, RootTagReferenceFile);
    WriteAttributeList(config, k + u"RootAttributes"_s, RootAttributes);
    config.WriteString(k + u"RecordTag"_s, RecordTag);
    config.WriteString(k + u"RecordTagReferenceFile"_s, RecordTagReferenceFile);
    WriteAttributeList(config, k + u"RootAttributesReferenceFile"_s, RootAttributesReferenceFile);
    config.WriteBool(k + u"ValuesInInternalFormat"_s, ValuesInInternalFormat);
    config.WriteInteger(k + u"Indent"_s, Indent);
    // Records the format family on the syntax key itself. The load methods do not look at it, so
    // which class to load with has to be settled before they are called.
    config.WriteAttribute(SyntaxKey(path), u"FileType"_s, u"XML"_s);
    config.EndUpdate();
}

// CharacterEncoding and SchemaConform are not among the keys read here, so they keep the values
// the object had before.
void TZubExportFileSyntaxXML::LoadFromConfig(TZubConfig &config, const QString &path)
{
    const QString k = SyntaxKey(path) + u'\\';
    DateTimeFormat = config.ReadString(k + u"DateTimeFormat"_s, u"dd/mm/yyyy"_s);
    Extension = config.ReadString(k + u"Extension"_s, u"xml"_s);
    FieldsAsAttributes = config.ReadBool(k + u"FieldsAsAttributes"_s, true);
    MultipleFiles = config.ReadBool(k + u"MultipleFiles"_s, true);
    MaxRecordsPerDataFile = config.ReadInteger(k + u"MaxRecordsPerDataFile"_s, -1);
    RootTag = config.ReadString(k + u"RootTag"_s, u"VANDREL"_s);
    RootTagReferenceFile = config.ReadString(k + u"RootTagReferenceFile"_s, u"VANDREL"_s);
    // Replaces the attributes the constructor added. With no list stored, RootAttributes ends up
    // empty, the Version attribute included.
    ReadAttributeList(config, k + u"RootAttributes"_s, RootAttributes);
    RecordTag = config.ReadString(k + u"RecordTag"_s, u"Record"_s);
    RecordTagReferenceFile = config.ReadString(k + u"RecordTagReferenceFile"_s, u"File"_s);
    ReadAttributeList(config, k + u"RootAttributesReferenceFile"_s, RootAttributesReferenceFile);
    ValuesInInternalFormat = config.ReadBool(k + u"ValuesInInternalFormat"_s, false);
    Indent = config.ReadInteger(k + u"Indent"_s, 2);
}

// --- CSV ---------------------------------------------------------------------------

TZubExportFileSyntaxCSV::TZubExportFileSyntaxCSV()
{
    Extension = u"txt"_s;
    CharacterEncoding = ExportEncodingAscii;
}

void TZubExportFileSyntaxCSV::SaveToConfig(TZubConfig &config, const QString &path) const
{
    const QString k = SyntaxKey(path) + u'\\';
    config.BeginUpdate();
    config.WriteString(k + u"DateTimeFormat"_s, DateTimeFormat);
    config.WriteString(k + u"Extension"_s, Extension);
    // A delimiter can be a control character such as a tab, so both are stored URL-encoded.
    // LoadFromConfig decodes them, and the two sides have to change together.
    config.WriteString(k + u"ColumnDelimiter"_s, UrlEncode(ColumnDelimiter));
    config.WriteString(k + u"ArrayDelimiter"_s, UrlEncode(ArrayDelimiter));
    config.WriteBool(k + u"WithHeaderLine"_s, WithHeaderLine);
    config.WriteString(k + u"CharacterEncoding"_s, EncodingName(CharacterEncoding));
    // Only the value 1 has a word of its own; every other number is stored as the current version
    // and comes back as 0.
    config.WriteString(k + u"Compatibility"_s,
        Compatibility == 1 ? u"ZQVersion4_1"_s : u"ZQCurrentVersion"_s);
    config.WriteAttribute(SyntaxKey(path), u"FileType"_s, u"CSV"_s);
    config.EndUpdate();
}

void TZubExportFileSyntaxCSV::LoadFromConfig(TZubConfig &config, const QString &path)
{
    const QString k = SyntaxKey(path) + u'\\';
    DateTimeFormat = config.ReadString(k + u"DateTimeFormat"_s, u"dd/mm/yyyy"_s);
    Extension = config.ReadString(k + u"Extension"_s, u"txt"_s);
    const QString column = config.ReadString(k + u"ColumnDelimiter"_s, QString());
    // An empty text stands for the tab, whether the key is missing or an empty delimiter was
    // saved. ArrayDelimiter has no such replacement and stays empty.
    ColumnDelimiter = column.isEmpty() ? u"\t"_s : UrlDecode(column, false);
    ArrayDelimiter = UrlDecode(config.ReadString(k + u"ArrayDelimiter"_s, QString()), false);
    WithHeaderLine = config.ReadBool(k + u"WithHeaderLine"_s, true);
    // The default is turned into its name first because the setting is read as text.
    // DefaultEncoding therefore counts only for a missing entry; a stored word that is not
    // recognised becomes UTF-8.
    CharacterEncoding = EncodingFromName(
        config.ReadString(k + u"CharacterEncoding"_s, EncodingName(DefaultEncoding())));
    Compatibility
        = config.ReadString(k + u"Compatibility"_s, u"ZQCurrentVersion"_s) == u"ZQVersion4_1"
        ? 1
        : 0;
}

// --- order variants ------------------------------------------------------------------

TZubExportFileSyntaxOrderXML::TZubExportFileSyntaxOrderXML()
{
    // These values replace the ones set by the XML constructor, which has already run.
    DateTimeFormat = u"yyyymmdd"_s;
    Indent = 0;
    MultipleFiles = false;
    FieldsAsAttributes = false;
    CharacterEncoding = ExportEncodingUtf8;
    // Also sets ValuesInInternalFormat to true.
    SetSchemaConform(false);
}

void TZubExportFileSyntaxOrderXML::SaveToConfig(TZubConfig &config, const QString &path) const
{
    // The base method opens and closes an update of its own inside this one, so updates are nested
    // two deep here and each pair must stay balanced.
    config.BeginUpdate();
    TZubExportFileSyntaxXML::SaveToConfig(config, path);
    const QString k = SyntaxKey(path) + u'\\';
    config.WriteString(k + u"OrderFileName"_s, OrderFileName);
    config.WriteBool(k + u"OrderFileNameAsGuid"_s, OrderFileNameAsGuid);
    // Stored as a word, not as a yes or no, and read back by comparing with the same constant.
    config.WriteString(k + u"xmlformat"_s, SchemaConform ? XmlFormatSchemaConform : XmlFormatZq5);
    config.EndUpdate();
}

void TZubExportFileSyntaxOrderXML::LoadFromConfig(TZubConfig &config, const QString &path)
{
    // Missing keys get the general XML defaults, not the values of the order constructor: from an
    // empty configuration Indent becomes 2 instead of 0, and MultipleFiles and FieldsAsAttributes
    // become true.
    TZubExportFileSyntaxXML::LoadFromConfig(config, path);
    const QString k = SyntaxKey(path) + u'\\';
    OrderFileName = config.ReadString(k + u"OrderFileName"_s, u"Order"_s);
    OrderFileNameAsGuid = config.ReadBool(k + u"OrderFileNameAsGuid"_s, false);
    // Assigned directly and not through SetSchemaConform, which would overwrite the
    // ValuesInInternalFormat the base method has just loaded.
    SchemaConform = config.ReadString(k + u"xmlformat"_s, XmlFormatZq5) == XmlFormatSchemaConform;
}

TZubExportFileSyntaxOrderXMLSchema::TZubExportFileSyntaxOrderXMLSchema()
{
    // Removes the Version attribute inherited from the XML constructor, so that the root element
    // carries just the two schema attributes added below.
    RootAttributes.Clear();
    AddRootAttribute(u"xmlns:xsi"_s, u"http://www.w3.org/2001/XMLSchema-instance"_s);
    AddRootAttribute(
        u"xsi:noNamespaceSchemaLocation"_s, QString::fromLatin1(OrderSchemaLocation));
    // Has to be set again here, because the order constructor has already switched schema
    // conformity off. ValuesInInternalFormat becomes false with it.
    SetSchemaConform(true);
    Indent = 4;
}

TZubExportFileSyntaxOrderCSV::TZubExportFileSyntaxOrderCSV()
{
    Extension = u"txt"_s;
    ColumnDelimiter = u"|"_s;
    CharacterEncoding = ExportEncodingAscii;
    Compatibility = 0;
    WithHeaderLine = true;
}

void TZubExportFileSyntaxOrderCSV::SaveToConfig(TZubConfig &config, const QString &path) const
{
    config.BeginUpdate();
    // Writes the shared CSV keys and the "CSV" file type; only the three order settings are added
    // below.
    TZubExportFileSyntaxCSV::SaveToConfig(config, path);
    const QString k = SyntaxKey(path) + u'\\';
    config.WriteString(k + u"OrderFileName"_s, OrderFileName);
    config.WriteBool(k + u"OrderFileNameAsGuid"_s, OrderFileNameAsGuid);
    config.WriteBool(k + u"ExportPlainCSV"_s, ExportPlainCSV);
    config.EndUpdate();
}

void TZubExportFileSyntaxOrderCSV::LoadFromConfig(TZubConfig &config, const QString &path)
{
    // With no column delimiter stored, this call sets a tab in place of the "|" chosen by the
    // constructor.
    TZubExportFileSyntaxCSV::LoadFromConfig(config, path);
    const QString k = SyntaxKey(path) + u'\\';
    OrderFileName = config.ReadString(k + u"OrderFileName"_s, u"Order"_s);
    OrderFileNameAsGuid = config.ReadBool(k + u"OrderFileNameAsGuid"_s, false);
    ExportPlainCSV = config.ReadBool(k + u"ExportPlainCSV"_s, false);
}

// --- import captions ---------------------------------------------------------------------

QString FieldImportCaption(const QString &table, const QString &field, const QString &language)
{
    // A plain search from the top that compares table and field with their case; "mat" does not
    // find the MAT rows.
    for (const TImportCaption &row : ImportCaptions) {
        if (table == QLatin1StringView(row.Table) && field == QLatin1StringView(row.Field)) {
            const QString caption = QString::fromUtf16(row.Caption);
            // A blank caption is returned without asking for a translation. ExportCaption sees the
            // same empty text as for an unlisted column and uses its own fallback for both.
            return caption.isEmpty() ? QString() : TranslateW(caption, language);
        }
    }
    return QString();
}
