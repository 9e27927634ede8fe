#pragma once

// What the three order-file writers (CSV, the older order XML, the
// schema-conform order XML) share: the basket and its order header loaded
// from the database or copied from a basket object, the basket fields that
// are exported, one value record per basket item, the plug-ins' header
// fields, prices and say on exported fields, and the header values in raw or
// display form. A writer lays out each piece in its own way; the export
// driver calls the steps in a fixed order.

#include "orders/zub_order_fields.h"
#include "orders/zub_simple_basket.h"

#include "model/zub_record.h"

#include <QString>
#include <QStringList>

#include <memory>

class TAPIPluginManager;
class TStuecklistenFelder;
class TVisObject;
class TZubBestAdress;
class TZubConfig;
class TZubDbs;

// The part of a "TABLE.FIELD[.USAGE]" key after the first point; empty
// without one.
QString AfterFirstPoint(const QString &key);

// A value record of one basket item with the item's additional data.
class TZubRecordMitZusatz : public TZubRecord
{
public:
    void SetZusatz(const QString &text) { Zusatz = text; }
    QString Zusatz;
};

class TOrderToFileWriterBase
{
public:
    explicit TOrderToFileWriterBase(TZubDbs *database);
    virtual ~TOrderToFileWriterBase();
    TOrderToFileWriterBase(const TOrderToFileWriterBase &) = delete;
    TOrderToFileWriterBase &operator=(const TOrderToFileWriterBase &) = delete;

    // B_BDATUM; with Localize in the display form of the language.
    virtual QString GetOrderDate();
    // B_ART; with Localize the caption of that order kind.
    virtual QString GetOrderType();

    virtual void Open(const QString &fileName) = 0;
    // Ends the output; a file is written then.
    virtual void Close() = 0;
    virtual void WriteEmptyLine() = 0;
    virtual void WriteText(const QString &text) = 0;
    virtual void WriteProgram() = 0;
    virtual void WriteProgramVersion() = 0;
    virtual void WriteSchemaVersion() = 0;
    virtual void WriteDatabaseVersion() = 0;
    virtual void WriteCatalogueIdentification() = 0;
    virtual void WriteOrderUser() = 0;
    virtual void WriteOrderId() = 0;
    virtual void WriteOrderType() = 0;
    virtual void WriteOrderDate() = 0;
    virtual void WriteOrderTime() = 0;
    virtual void WriteGenerationDate() = 0;
    virtual void WriteGenerationTime() = 0;
    virtual void WriteShippingDate() = 0;
    virtual void WriteSubject() = 0;
    virtual void WriteShippingMode() = 0;
    virtual void WriteUserFields(const TStuecklistenFelder &layout) = 0;
    virtual void WriteItems(bool noHeader, bool withHeaderLine) = 0;
    // Kind 0 recipient, 1 sender, 2 invoice, 3 shipping; nullptr writes nothing.
    virtual void WriteAddress(int kind, const TZubBestAdress *address) = 0;
    virtual void WriteTotal(const QString &text) = 0;
    virtual void CopyResultTo(QStringList &list) = 0;
    virtual void GetResultText(const QString &separator, QString &text) = 0;

    // The basket of the user and record id with the requested fields (the
    // configured order fields when the list is empty or missing) and its
    // order header.
    void PrepareFromDatabase(TAPIPluginManager *plugins, TVisObject *vis, bool toFile,
        const QString &language, const TStuecklistenFelderTyp *requested, const QString &user,
        const QString &satzId);
    // A copy of the basket, its visible fields exported, and its order header.
    void PrepareFromBasket(TAPIPluginManager *plugins, TVisObject *vis, bool toFile,
        const QString &language, const TSimpleSB &basket);
    void SetLocalize(bool on) { Localize = on; }
    void SetAlignColumns(bool on) { AlignColumns = on; }
    void SetNamingMode(quint8 mode) { NamingMode = mode; }

    int GetItemKind(int index) const;
    // Both empty for an empty key.
    void GetEntryValue(int index, QString &addData, QString &value, const QString &key) const;
    QString GetEntryTotal(int index) const;
    QString GetSubject() const;
    QString GetShippingDate();
    QString GetShippingType();
    QString GetDatabaseVersionText();
    // Empty unless VIEWER\MitKennung; then the catalogue identifier and, per
    // line of VIEWER\AuxCdIdentifier, CR LF, two TABs and the line.
    QString GetCatalogueIdentification();
    // With Localize, the price display form.
    QString FormatPrice(const QString &text);
    // The item's price as the plug-ins make it; empty without a price field.
    QString GetPriceText(int index, const TStuecklistenFelderTyp &fields);
    // Every plug-in's order header fields: name and value.
    void CollectPluginHeaderFields(QStringList &names, QStringList &values, bool append);
    // The record's value per field of the list, under the field part of the
    // key for the item's kind; with prices shown, the price field gets the
    // plug-ins' price.
    std::unique_ptr<TZubRecordMitZusatz> BuildItemRecord(
        int index, const TStuecklistenFelderTyp &fields);
    // An XML element name for an additional-data column.
    static QString MakeTagName(const QString &text);

    // The caption of a field in the language; empty when it has none.
    QString FieldCaption(const TStuecklistenFeldTyp &field) const;
    bool PricesShown();

    QString Language;
    bool ToFile = false;
    TAPIPluginManager *PluginManager = nullptr;
    TVisObject *VisObject = nullptr;
    quint8 NamingMode = 0;
    bool Localize = false;
    bool AlignColumns = false;
    TStuecklistenFelderTyp RequestedFields;
    QStringList Lines;
    TZubRecord OrderHeader;
    TSimpleSB Basket;
    TStuecklistenFelderTyp ExportFields;

protected:
    TZubDbs *Database() const { return m_database; }
    TZubConfig &Config() const;

private:
    void BuildExportFieldList();
    void ReadOrderHeader();
    void SetCommon(
        TAPIPluginManager *plugins, TVisObject *vis, bool toFile, const QString &language);

    TZubDbs *m_database;
};
