#pragma once

// The exports of a finished quote or order of the quotation database. The
// base collects the values of one quote or order from its order data into
// a list of named export fields (header fields GROUP.FIELD and basket-row
// fields "BASKET.<position>.<column>.<charge>.GROUP.FIELD") and writes the
// plain-text summary of the e-mail body. The text export writes a header
// file with one line of header values and a basket file with one line per
// item, both with "|" between the values, in Windows-1252.

#include "exchange/zub_file_exporter.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class TUnicodeFileWriter;
class TZubConfig;
class TZubDbsBase;
class TZubOrderData;

// The export types of the quotation exports.
enum TQuoteExportType : int { qetHtml = 0, qetXml = 1, qetText = 2 };
// The type numbers Prepare takes: the text export (1) and the HTML export (3).
inline constexpr int QuotePrepareText = 1;
inline constexpr int QuotePrepareHtml = 3;

// One exported value.
struct TExportField {
    QString Name;
    QString Caption;
    QString Value;
    bool Formatted = false;
    // The item position, the index among the POS fields and the charge
    // index; -1 where they do not apply (a header field has all three -1).
    int Row = -1;
    int Column = -1;
    int Charge = -1;
};

// An ordered list of export fields; names compare case-sensitively and the
// first match wins.
class TExportFields
{
public:
    int Count() const { return int(m_fields.size()); }
    // nullptr outside 0 .. Count - 1.
    TExportField *Item(int index) const;
    void Add(const TExportField &field);
    TExportField *FindByName(const QString &name) const;
    bool Contains(const QString &name) const { return FindByName(name) != nullptr; }
    void Clear() { m_fields.clear(); }
    void AssignFrom(const TExportFields &other);
    void AppendCopies(const TExportFields &other);
    // Overwrites every property of the field of that name, or appends one.
    void AddOrUpdate(int row, int column, bool formatted, const QString &name, int charge);

private:
    std::vector<std::unique_ptr<TExportField>> m_fields;
};

class TFileExportQuoteBase : public TFileExporter
{
public:
    TFileExportQuoteBase();
    ~TFileExportQuoteBase() override;

    // The caller sets the order data's Stage and loads the order before
    // Execute.
    TZubOrderData &OrderData() { return *m_orderData; }
    TExportFields &Fields() { return m_fields; }
    const QStringList &PosFields() const { return m_posFields; }

    // The catalogue configuration and the quotation database, not owned.
    void SetConfig(TZubConfig *config) { m_config = config; }
    void SetDatabase(TZubDbsBase *database) { m_database = database; }
    TZubConfig *Config() const { return m_config; }
    TZubDbsBase *Database() const { return m_database; }

    QString Separator() const { return m_separator; }
    void SetSeparator(const QString &separator) { m_separator = separator; }

    void AddHeaderField(const QString &name, bool formatted);
    void AddRowField(int row, int column, bool formatted, const QString &name, int charge);
    bool IsFinishedQuote() const;
    bool IsFinishedOrder() const;

    virtual QString FieldValue(const QString &name, bool formatted);
    virtual void AddTypeFields(int exportType);
    // Section "Header": one entry per header field; "Basket": one entry per
    // position, its row fields' values joined by the separator.
    virtual void FillLines(QStringList &list, const QString &section);
    virtual QString FieldCaption(const QString &name);
    virtual QString ChargeValue(int charge, const QString &name, bool formatted);
    virtual QString PositionValue(int position, const QString &name, bool formatted);
    // Files written beside the export file.
    virtual QStringList SideFiles() const { return {}; }
    // Types 1 (text) and 3 (HTML) collect the default fields and the basket
    // rows; every type then adds its own fields and fills the values.
    virtual void Prepare(int exportType);
    using TFileExporter::Prepare;
    // The plain-text summary of the e-mail body.
    virtual void WriteSummary(QStringList &list);
    // Adds and fills MISC.OrderNumber and Deliver.AddrId.
    virtual bool AddOrderExchangeFields(int exportType);

protected:
    void AddDefaultFields();
    void AddBasketRows();
    void FillValues(int exportType);
    // What the text and HTML exports add for the order-exchange file.
    bool AddExchangeFields(int exportType);
    // The configuration that decides amounts and currencies: the quotation
    // database's.
    TZubConfig &ValueConfig();

private:
    void AddAddressFields(const QString &group);
    void AddPlaceholder();
    QString ValueLine(const QString &name);
    void AddressBlock(QStringList &list, const QString &group);
    void ItemTable(QStringList &list);
    void ChargesTable(QStringList &list);

    QString m_separator = QStringLiteral("|");
    std::unique_ptr<TZubOrderData> m_orderData;
    TExportFields m_fields;
    QStringList m_posFields;
    TZubConfig *m_config = nullptr;
    TZubDbsBase *m_database = nullptr;
    int m_placeholders = 0;
};

// The address fields every group exports, in their order.
const QStringList &QuoteExportAddressFields();

class TFileExportQuoteTxt : public TFileExportQuoteBase
{
public:
    TFileExportQuoteTxt();
    ~TFileExportQuoteTxt() override;

    // Writes the header file under the file name and the basket file beside
    // it; the file name then names the basket file. False when a file cannot
    // be written (what was written stays).
    bool Execute() override;
    bool Open() override;
    void Close() override;
    bool WriteLine() override;
    void AddNamedValue(const QString &name, const QString &value) override;
    void AddValue(const QString &value) override;
    bool AddOrderExchangeFields(int exportType) override;

    // The basket file beside a header file: "_header" becomes "_basket" (or
    // "_basket" is appended), always ".txt".
    static QString BasketFileName(const QString &headerFile);

private:
    // A value as one field: the separator and line breaks become blanks.
    QString FieldText(const QString &value) const;
    void WriteFile(const QStringList &lines);

    QStringList m_values;
    std::unique_ptr<TUnicodeFileWriter> m_writer;
};
