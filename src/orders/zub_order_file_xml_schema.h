#pragma once

// The schema-conform order XML: element names of the published basket
// schema, the order header with its addresses and extra fields, then the
// basket items as mechanical parts or schematic items with their exported
// fields. The document is built in memory and written when closed.

#include "orders/zub_order_file_writer.h"

#include <memory>

class TFileExportXML;
class TXmlExportNode;
class TZubExportFileSyntaxOrderXMLSchema;

class TOrderToFileWriterXMLSchema : public TOrderToFileWriterBase
{
public:
    // The syntax is not owned; toFile chooses a file writer over the text
    // kept in memory.
    TOrderToFileWriterXMLSchema(
        TZubDbs *database, const TZubExportFileSyntaxOrderXMLSchema &syntax, bool toFile);
    ~TOrderToFileWriterXMLSchema() override;

    void Open(const QString &fileName) override;
    void Close() override;
    void WriteEmptyLine() override { }
    void WriteText(const QString &) override { }
    void WriteProgram() override;
    void WriteProgramVersion() override;
    void WriteSchemaVersion() override;
    void WriteDatabaseVersion() override { }
    void WriteCatalogueIdentification() override { }
    void WriteOrderUser() override;
    void WriteOrderId() override;
    void WriteOrderType() override;
    void WriteOrderDate() override;
    void WriteOrderTime() override;
    void WriteGenerationDate() override;
    void WriteGenerationTime() override;
    void WriteShippingDate() override;
    void WriteSubject() override;
    void WriteShippingMode() override;
    void WriteUserFields(const TStuecklistenFelder &layout) override;
    void WriteItems(bool noHeader, bool withHeaderLine) override;
    void WriteAddress(int kind, const TZubBestAdress *address) override;
    void WriteTotal(const QString &) override { }
    void CopyResultTo(QStringList &list) override;
    void GetResultText(const QString &separator, QString &text) override;

    // "yyyymmdd..." as "yyyy-mm-dd"; shorter than 8 characters "2222-02-02".
    static QString SchemaDate(const QString &stored);
    // The text when it holds only digits, "+", ",", "-" and "."; else "0.0".
    static QString SchemaPrice(const QString &price);

private:
    TXmlExportNode *OrderElement();
    TXmlExportNode *HeaderElement();
    void AddHeaderValue(const QString &name, const QString &value);
    void WriteItem(TXmlExportNode *items, int index);
    void WriteItemFields(TXmlExportNode *parent, int index, const TZubRecord &record);

    const TZubExportFileSyntaxOrderXMLSchema &m_syntax;
    std::unique_ptr<TFileExportXML> m_exporter;
    TXmlExportNode *m_order = nullptr;
    TXmlExportNode *m_orderHeader = nullptr;
    TXmlExportNode *m_orderAddresses = nullptr;
};

// The document text of an XML order writer's exporter.
QString OrderXmlText(const TFileExportXML &exporter);
