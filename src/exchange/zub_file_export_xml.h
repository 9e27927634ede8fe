#pragma once

// The export writers a file syntax selects: records as XML (one file, or
// numbered data files with a reference file that lists them), the same XML
// kept in memory as text, and delimited text set up from a CSV syntax.

#include "exchange/zub_export_syntax.h"
#include "exchange/zub_file_exporter.h"
#include "exchange/zub_xml_export_dom.h"

#include <QStringList>

#include <memory>

class TFileExportXML : public TFileExporter
{
public:
    // The syntax is not owned and must outlive the writer.
    explicit TFileExportXML(const TZubExportFileSyntaxXML &syntax);
    ~TFileExportXML() override;

    bool Open() override;
    bool Execute() override { return false; }
    // Writes the file, or the last data file and the reference file.
    void Close() override;
    bool WriteRecord(const QStringList &names, const QStringList &values) override;
    bool WriteField(const QString &name, const QString &value) override;
    bool IsXML() override { return true; }
    // A new document element with the syntax's root attributes.
    virtual void BeginDocument();

    // For the order writers.
    TXmlExportNode *AddElement(TXmlExportNode *parent, const QString &name);
    TXmlExportNode *AddElementWithAttribute(TXmlExportNode *parent, const QString &name,
        const QString &value, const QString &attributeName);
    TXmlExportNode *AddTextElement(TXmlExportNode *parent, const QString &name, const QString &value);
    void SetAttribute(TXmlExportNode *element, const QString &name, const QString &value);
    TXmlExportNode *RootElement() const { return m_documentElement; }
    QString GetXMLText() const { return m_document->GetXMLText(); }

    // Characters other than "-", digits, ASCII letters and "_" become "-"
    // (after the Windows-1252 conversion, so "ö" is one "-" and "€" too).
    static QString FixElementName(const QString &text);
    // The export's file name without extension, n, ".", the extension.
    QString DataFileName(int n) const;

    const QStringList &DataFiles() const { return m_dataFiles; }
    int PartNumber() const { return m_partNumber; }
    int RecordCount() const { return m_recordCount; }

protected:
    // Writes the current part as a data file when forced or full.
    void FlushPart(bool force);
    // Saves the document as a whole, enciphered when a password is set.
    void SaveXmlFile(const TXmlExportDom &document, const QString &fileName) const;

    const TZubExportFileSyntaxXML &m_syntax;
    std::unique_ptr<TXmlExportDom> m_document;
    TXmlExportNode *m_documentElement = nullptr;
    int m_recordCount = 0;
    int m_partNumber = 0;
    QStringList m_dataFiles;
    bool m_valuesInInternalFormat = false;
};

// The XML of the records in memory only.
class TExportXMLToString : public TFileExportXML
{
public:
    using TFileExportXML::TFileExportXML;
    void Close() override { }
};

// Delimited text set up from a CSV syntax.
class TFileExportCSV : public TFileExportTxtUnicode
{
public:
    explicit TFileExportCSV(const TZubExportFileSyntaxCSV &syntax);
};
