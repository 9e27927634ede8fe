#pragma once

// The CSV order file (labelled header lines, address blocks and a delimited
// item table; in the 4.1 format the older item table) and the older order
// XML (a flat header, numbered item elements named after the fields).

#include "orders/zub_order_file_writer.h"

#include <memory>

class TFileExportCSV;
class TFileExportXML;
class TXmlExportNode;
class TZubExportFileSyntaxCSV;
class TZubExportFileSyntaxXML;

class TOrderToFileWriterCSV : public TOrderToFileWriterBase
{
public:
    // The syntax is not owned; without toFile the lines are only kept.
    TOrderToFileWriterCSV(TZubDbs *database, const TZubExportFileSyntaxCSV &syntax, bool toFile);
    ~TOrderToFileWriterCSV() override;

    // B_ART's caption in the language, also without Localize.
    QString GetOrderType() override;
    void Open(const QString &fileName) override;
    void Close() override;
    void WriteEmptyLine() override { WriteOrderLine(QString()); }
    void WriteText(const QString &text) override { WriteOrderLine(text); }
    void WriteProgram() override { }
    void WriteProgramVersion() override { }
    void WriteSchemaVersion() override { }
    void WriteDatabaseVersion() override { }
    void WriteCatalogueIdentification() override;
    void WriteOrderUser() override { }
    void WriteOrderId() override;
    void WriteOrderType() override;
    void WriteOrderDate() override;
    void WriteOrderTime() override { }
    void WriteGenerationDate() override { }
    void WriteGenerationTime() override { }
    void WriteShippingDate() override;
    void WriteSubject() override;
    void WriteShippingMode() override;
    void WriteUserFields(const TStuecklistenFelder &layout) override;
    void WriteItems(bool noHeader, bool withHeaderLine) override;
    void WriteAddress(int kind, const TZubBestAdress *address) override;
    void WriteTotal(const QString &text) override;
    void CopyResultTo(QStringList &list) override { list = Lines; }
    void GetResultText(const QString &separator, QString &text) override;

    // The item table of the 4.1 format.
    void WriteItemsCompatible();
    // One line of the file (as it is) and of Lines.
    void WriteOrderLine(const QString &text);
    // The column caption of a field by the naming mode.
    QString ColumnCaption(const TStuecklistenFeldTyp &field);

private:
    QString Label(const QString &english, const QString &german);
    QString CellText(
        const TStuecklistenFeldTyp &field, int kind, const TZubRecordMitZusatz &record);
    QString PriceCaption(const QString &caption);
    // The item rows (captions first when given), split, padded and written.
    void WriteTable(const QStringList &captions, bool withCaptions, bool alignCaptions,
        bool trailingDelimiter, bool withTotal);

    const TZubExportFileSyntaxCSV &m_syntax;
    std::unique_ptr<TFileExportCSV> m_exporter;
};

class TOrderToFileWriterXML : public TOrderToFileWriterBase
{
public:
    TOrderToFileWriterXML(TZubDbs *database, const TZubExportFileSyntaxXML &syntax, bool toFile);
    ~TOrderToFileWriterXML() override;

    void Open(const QString &fileName) override;
    void Close() override;
    void WriteEmptyLine() override { }
    void WriteText(const QString &) override { }
    void WriteProgram() override { }
    void WriteProgramVersion() override { }
    void WriteSchemaVersion() override { }
    void WriteDatabaseVersion() override;
    void WriteCatalogueIdentification() override;
    void WriteOrderUser() override;
    void WriteOrderId() override;
    void WriteOrderType() override;
    void WriteOrderDate() override;
    void WriteOrderTime() override { }
    void WriteGenerationDate() override { }
    void WriteGenerationTime() override { }
    void WriteShippingDate() override;
    void WriteSubject() override;
    void WriteShippingMode() override;
    void WriteUserFields(const TStuecklistenFelder &layout) override;
    void WriteItems(bool noHeader, bool withHeaderLine) override;
    void WriteAddress(int kind, const TZubBestAdress *address) override;
    void WriteTotal(const QString &text) override;
    void CopyResultTo(QStringList &list) override;
    void GetResultText(const QString &separator, QString &text) override;

    // The element name of a field: by the naming mode, the field name
    // whenever that does not begin with an ASCII letter.
    QString TagForField(const TStuecklistenFeldTyp &field, int kind, bool usage) const;

private:
    TXmlExportNode *HeaderElement();
    void AddHeaderValue(const QString &name, const QString &value);

    const TZubExportFileSyntaxXML &m_syntax;
    std::unique_ptr<TFileExportXML> m_exporter;
    TXmlExportNode *m_header = nullptr;
};
