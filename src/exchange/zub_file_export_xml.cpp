/*
 * Collects records as an XML tree in memory and writes it to disk when a part is full or on Close.
 * Open must come first, because it creates the root element that records are hung below. With
 * MultipleFiles the tree is saved and replaced each time the record limit is reached, and Close
 * adds a reference file naming the data files; otherwise Close saves one document.
 */
#include "exchange/zub_file_export_xml.h"

#include "foundation/core/zub_codepage.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;

TFileExportXML::TFileExportXML(const TZubExportFileSyntaxXML &syntax)
    : m_syntax(syntax)
    , m_document(std::make_unique<TXmlExportDom>())
    , m_valuesInInternalFormat(syntax.ValuesInInternalFormat)
{
    m_document->Indent = syntax.Indent;
}

TFileExportXML::~TFileExportXML() = default;

bool TFileExportXML::Open()
{
    BeginDocument();
    return true;
}

void TFileExportXML::BeginDocument()
{
    m_documentElement = m_document->CreateRootElement(m_syntax.RootTag);
    for (int row = 0; row < m_syntax.RootAttributes.RowCount(); ++row)
        m_documentElement->SetAttribute(
            m_syntax.RootAttributes.GetCell(0, row), m_syntax.RootAttributes.GetCell(1, row));
}

// Works byte by byte after the conversion, so one converted character gives one output character:
// "Größe (mm)" becomes "Gr--e--mm-". The result is pure ASCII, which makes the Latin-1 step back
// exact.
QString TFileExportXML::FixElementName(const QString &text)
{
    QByteArray bytes = WideToCp1252(text);
    for (char &c : bytes) {
        const bool kept = c == '-' || c == '_' || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z')
            || (c >= 'a' && c <= 'z');
        if (!kept)
            c = '-';
    }
    return QString::fromLatin1(bytes);
}

QString TFileExportXML::DataFileName(int n) const
{
    const QString fileName = GetFileName();
    const QFileInfo info(fileName);
    // Cuts the suffix and its dot: "out.xml" loses 4 characters, "out." loses 1, and "out" stays
    // whole. Part 0 with extension "xml" is then "out0.xml" in all three cases.
    const QString base = info.suffix().isEmpty() && !fileName.endsWith(u'.')
        ? fileName
        : fileName.left(fileName.size() - info.suffix().size() - 1);
    return base + QString::number(n) + u'.' + m_syntax.Extension;
}

bool TFileExportXML::WriteRecord(const QStringList &names, const QStringList &values)
{
    QStringList fixed;
    for (const QString &name : names)
        fixed.append(FixElementName(name));
    QStringList written = values;
    // In internal format a value carries a leading "s", so "12" is written as "s12"; the caller's
    // list stays unchanged because a copy is edited.
    if (m_valuesInInternalFormat) {
        for (QString &value : written)
            value.prepend(u's');
    }
    if (m_syntax.FieldsAsAttributes)
        m_document->AddAttributesElement(m_syntax.RecordTag, fixed, written, m_documentElement);
    else
        m_document->AddChildrenElement(m_syntax.RecordTag, fixed, written, m_documentElement);
    // Counted before the flush test, so a full part holds exactly the limit: with 10000, record
    // 10000 closes part 0 and record 10001 opens part 1.
    ++m_recordCount;
    FlushPart(false);
    return true;
}

bool TFileExportXML::WriteField(const QString &name, const QString &value)
{
    m_document->AddTextElement(FixElementName(name), value, m_documentElement);
    return true;
}

TXmlExportNode *TFileExportXML::AddElement(TXmlExportNode *parent, const QString &name)
{
    return parent->AppendElement(FixElementName(name));
}

TXmlExportNode *TFileExportXML::AddElementWithAttribute(TXmlExportNode *parent,
    const QString &name, const QString &value, const QString &attributeName)
{
    TXmlExportNode *element = AddElement(parent, name);
    element->SetAttribute(FixElementName(attributeName), value);
    return element;
}

TXmlExportNode *TFileExportXML::AddTextElement(
    TXmlExportNode *parent, const QString &name, const QString &value)
{
    return m_document->AddTextElement(FixElementName(name),
        m_valuesInInternalFormat ? u's' + value : value, parent);
}

void TFileExportXML::SetAttribute(TXmlExportNode *element, const QString &name, const QString &value)
{
    element->SetAttribute(name, value);
}

void TFileExportXML::SaveXmlFile(const TXmlExportDom &document, const QString &fileName) const
{
    document.SaveToFile(fileName);
    // Must follow the save, since the cipher works on the finished file on disk.
    EncipherFinishedFile(fileName);
}

// Ends a part: saves it under the current number, then starts an empty document. With 25000
// records and a limit of 10000, parts 0 and 1 are written on the way and Close forces part 2 with
// the last 5000.
void TFileExportXML::FlushPart(bool force)
{
    if (!force && !(m_syntax.MultipleFiles && m_recordCount >= m_syntax.MaxRecordsPerDataFile))
        return;
    const QString name = DataFileName(m_partNumber);
    SaveXmlFile(*m_document, name);
    // Stored without the folder, as this is the text the reference file lists.
    m_dataFiles.append(QFileInfo(name).fileName());
    m_document = std::make_unique<TXmlExportDom>();
    m_document->Indent = m_syntax.Indent;
    // Needed to give the new document its root and to move m_documentElement off the old tree
    // before the next record is added.
    Open();
    ++m_partNumber;
    m_recordCount = 0;
}

void TFileExportXML::Close()
{
    if (!m_syntax.MultipleFiles) {
        SaveXmlFile(*m_document, GetFileName());
        return;
    }
    // After an exact multiple of the limit nothing is pending, so no empty part follows unless the
    // caller asked for one.
    if (m_recordCount > 0 || GetWriteEmptyPart())
        FlushPart(true);
    // Without a data file there is nothing to list, and no reference file is written either.
    if (m_dataFiles.isEmpty())
        return;
    TXmlExportDom reference;
    TXmlExportNode *root = reference.CreateRootElement(m_syntax.RootTagReferenceFile);
    const T2DStringArray &attributes = m_syntax.RootAttributesReferenceFile;
    for (int row = 0; row < attributes.RowCount(); ++row)
        root->SetAttribute(attributes.GetCell(0, row), attributes.GetCell(1, row));
    for (const QString &file : std::as_const(m_dataFiles))
        reference.AddAttributesElement(
            m_syntax.RecordTagReferenceFile, { u"Name"_s }, { file }, root);
    SaveXmlFile(reference, GetFileName());
}

// Takes over the settings by value, so unlike the XML writer this one keeps no reference to the
// syntax. An encoding outside the known values falls to UTF-16.
TFileExportCSV::TFileExportCSV(const TZubExportFileSyntaxCSV &syntax)
{
    switch (syntax.CharacterEncoding) {
    case ExportEncodingAscii:
        SetAnsi(true);
        break;
    case ExportEncodingUtf8:
        SetUtf8(true);
        break;
    default:
        SetUnicode(true);
        break;
    }
    SetSeparator(syntax.ColumnDelimiter);
    ArrayDelimiter = syntax.ArrayDelimiter;
}
