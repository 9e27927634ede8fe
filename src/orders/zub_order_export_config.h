#pragma once

// Order export settings: how an order file is written (CSV, the older order
// XML or the schema-conform order XML), which parts of the order header go
// into it and which basket fields are written per item. The project keeps
// them as basket export settings below "BROVAN\Export\ShopBasket" (or
// "...\ShopBasketSimple" from database version 4.9): a standard CSV and a
// standard XML setting, each with a multilingual denomination.

#include "orders/zub_order_fields.h"

#include "exchange/zub_export_config.h"
#include "model/zub_multi_sprache.h"

#include <QString>

#include <memory>
#include <vector>

class TStuecklistenFelder;
class TZubConfig;

// What of the order header an order file carries (bits of DataExported).
enum : quint8 {
    OrderDataWithOrderDate = 1,
    OrderDataWithShippingType = 2,
    OrderDataWithBillAddr = 4,
    OrderDataWithShippingAddr = 8,
    OrderDataAll = 15,
};

class TZubExportConfigOrder : public TZubExportConfigBase
{
public:
    // An order CSV syntax, column names "ImportNames".
    static std::unique_ptr<TZubExportConfigOrder> CreateCSV();
    // The older order XML syntax (Compatibility 0), column names "DBNames".
    static std::unique_ptr<TZubExportConfigOrder> CreateXML();
    ~TZubExportConfigOrder() override;

    // Keys below the path: ExportHeaderRequired, DataExported,
    // ModeExportNames, ExportFieldsOrder and the file syntax. An XML syntax
    // stored as schema-conform becomes a fresh schema syntax; a syntax of the
    // 4.1 format switches AlignColumns and Localize on.
    void LoadFromConfig(TZubConfig &config, const QString &path);
    void SaveToConfig(TZubConfig &config, const QString &path);

    bool Has(quint8 flag) const { return (DataExported & flag) != 0; }

    quint8 DataExported = OrderDataAll;
    bool AlignColumns = false;
    bool Localize = false;
    TStuecklistenFelderTyp ExportFieldsOrder;
    bool ExportHeaderRequired = true;

private:
    TZubExportConfigOrder() = default;
    // The older layout ExportFieldsOrder is saved in below version 4.9.
    std::unique_ptr<TStuecklistenFelder> m_oldLayout;
};

// One named basket export setting.
class TExportWarenkorbSettingsBase
{
public:
    virtual ~TExportWarenkorbSettingsBase();
    TExportWarenkorbSettingsBase(const TExportWarenkorbSettingsBase &) = delete;
    TExportWarenkorbSettingsBase &operator=(const TExportWarenkorbSettingsBase &) = delete;

    virtual std::unique_ptr<TZubExportConfigOrder> CreateExportConfig() const = 0;
    // The other's denomination, not its configuration.
    virtual void AssignDenomination(const TExportWarenkorbSettingsBase &other);
    // P\Denomination (multilingual), then the export configuration from P.
    virtual void SaveToConfig(TZubConfig &config, const QString &path);
    virtual void LoadFromConfig(TZubConfig &config, const QString &path);
    virtual bool IsXML() const { return false; }
    virtual bool IsCSV() const { return false; }

    TZubMultiSprache Denomination;
    // "Config" and the position in its list, from 1; set by the list.
    QString Name;
    std::unique_ptr<TZubExportConfigOrder> ExportConfig;

protected:
    TExportWarenkorbSettingsBase() = default;
};

class TExportWarenkorbSettingsCSV : public TExportWarenkorbSettingsBase
{
public:
    TExportWarenkorbSettingsCSV() { ExportConfig = CreateExportConfig(); }
    std::unique_ptr<TZubExportConfigOrder> CreateExportConfig() const override
    {
        return TZubExportConfigOrder::CreateCSV();
    }
    bool IsCSV() const override { return true; }
};

class TExportWarenkorbSettingsXML : public TExportWarenkorbSettingsBase
{
public:
    TExportWarenkorbSettingsXML() { ExportConfig = CreateExportConfig(); }
    std::unique_ptr<TZubExportConfigOrder> CreateExportConfig() const override
    {
        return TZubExportConfigOrder::CreateXML();
    }
    bool IsXML() const override { return true; }
};

class TListExportWarenkorbSettings
{
public:
    // The standard CSV setting first, the standard XML setting second: each
    // the stored one its key names when that is of the right file type,
    // otherwise the default setting of that type.
    void Load(TZubConfig &config);
    // -1 for nullptr; the list takes the setting and names it.
    int Add(std::unique_ptr<TExportWarenkorbSettingsBase> setting);
    int Count() const { return int(m_items.size()); }
    // nullptr outside the list.
    TExportWarenkorbSettingsBase *Items(int index) const;
    TExportWarenkorbSettingsBase *FindByName(const QString &name) const;
    TExportWarenkorbSettingsBase *StandardCSV() const { return FindByName(StandardConfig); }
    TExportWarenkorbSettingsBase *StandardXML() const { return FindByName(StandardConfigXML); }
    void Clear() { m_items.clear(); }

    // A setting of the file type "CSV" or "XML"; any other text raises.
    static std::unique_ptr<TExportWarenkorbSettingsBase> MakeSetting(const QString &fileType);
    // The setting of the file type with "!!Standard" and the type as its
    // denomination in every language of the project.
    static std::unique_ptr<TExportWarenkorbSettingsBase> MakeDefaultSetting(
        TZubConfig &config, const QString &fileType);

    QString StandardConfig;
    QString StandardConfigXML;

private:
    std::vector<std::unique_ptr<TExportWarenkorbSettingsBase>> m_items;
};

// The order fields configured for the basket, each marked for export.
void LoadOrderFieldList(TZubConfig &config, TStuecklistenFelderTyp &list);
// Whether the order files of the configuration get GUID names.
bool GetOrderFileNameAsGuid(const TZubExportConfigOrder *config);
// The default name, or with GUID naming a new "<GUID>.<extension>" that no
// file in the folder has.
QString MakeOrderFileName(
    const TZubExportConfigOrder *config, const QString &folder, const QString &defaultName);
// The extensions of the standard settings' syntaxes.
QString StandardCSVOrderFileExtension(TZubConfig &config);
QString StandardXMLOrderFileExtension(TZubConfig &config);
