#pragma once

// A quotation project of the test's own: the ".zqo" file of a database
// version in a folder, naming an H2 database below it (or, with edit, any
// other kind), opened by a TOrderZubConfig.

#include "quotation/zub_order_prices.h"
#include "quotation/zub_quotation_database.h"

#include "catalogue/zub_prices.h"
#include "config/zub_config_xml_fast.h"

#include "support/zub_h2_project.h"

#include "model/zub_data_dictionary.h"
#include "model/zub_record.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>

namespace quotationtest
{

inline QString WriteQuotationProject(const QString &folder, const QString &version,
    const std::function<void(TZubConfigXMLFast &)> &edit = {})
{
    QString written;
    {
        TZubConfigXMLFast project;
        written = zubtest::BeginH2Project(project, folder, version);
        if (edit)
            edit(project);
        project.EndCache();
    }
    const QString path = folder + QStringLiteral("/quotation.zqo");
    QFile::remove(path);
    QFile::rename(written, path);
    return path;
}

// A quotation database of the version on H2 in the folder: its project file
// opened by the configuration (the dictionary aligned to the catalogue's when
// one is given), the version's tables made through the database object, which
// stays connected, and a customer with an order of one item. The project
// file; empty, with the reasons in the errors, when the tables were not made.
inline QString MakeQuotationDatabase(const QString &folder, const QString &version,
    TOrderZubConfig &config, TOrderZubDbs &dbs, TZubConfig *catalogue, QStringList &errors)
{
    using namespace Qt::StringLiterals;
    QDir().mkpath(folder);
    const QString path = WriteQuotationProject(folder, version);
    if (!config.OpenConfigFile(path, true)) {
        errors.append(u"the project file does not open: "_s + path);
        return QString();
    }
    if (catalogue != nullptr)
        AlignSeparateDictionary(*catalogue, config, QuotationSyncEntries());
    dbs.SetConfig(&config);
    dbs.SetConnected(true);
    if (!dbs.UpdateStructureFromDictionary(true, &errors, QString(), nullptr, version.toDouble()))
        return QString();
    TZubRecord user;
    user.SetValue(u"U_ID"_s, u"U1"_s);
    user.SetValue(u"U_TYPE"_s, u"Customer"_s);
    user.SetValue(u"U_NAME"_s, u"Meier"_s);
    dbs.InsertRecord(u"USERTAB"_s, user);
    TZubRecord order;
    order.SetValue(u"O_ID"_s, u"O1"_s);
    order.SetValue(u"O_UID"_s, u"U1"_s);
    order.SetValue(u"O_DISPID"_s, u"000001"_s);
    dbs.InsertRecord(u"ORDERTAB"_s, order);
    TZubRecord item;
    item.SetValue(u"OI_OID"_s, u"O1"_s);
    item.SetValue(u"OI_LFDNR"_s, u"1"_s);
    item.SetValue(u"OI_MATNR"_s, u"M-4711"_s);
    item.SetValue(u"OI_QQUANT"_s, u"3"_s);
    dbs.InsertRecord(u"ORDERITEM"_s, item);
    return path;
}

// The base currency and country, the dealer's country list and the price
// column of both sections.
inline void WriteQuotationBaseSettings(TZubConfig &quotation)
{
    using namespace Qt::StringLiterals;
    quotation.WriteString(u"QUOTATION\\CurrencyConfig\\SelectedCurrency\\Wkz"_s, u"EUR"_s);
    quotation.WriteString(u"QUOTATION\\CurrencyConfig\\SelectedCurrency\\Land"_s, u"DE"_s);
    quotation.WriteString(u"QUOTATION\\CurrencyConfigDealer\\SelectedCurrency\\Wkz"_s, u"EUR"_s);
    quotation.WriteString(u"QUOTATION\\CurrencyConfigDealer\\SelectedCurrency\\Land"_s, u"DE"_s);
    TLandCodeRecs countries;
    countries.SetRecord(u"DE"_s, u"EUR"_s, nullptr, QString(), u"DE"_s, true, 1.0_dec, 19);
    countries.SaveToConfig(quotation, QString::fromUtf16(QuotationLandCodesKey));
    countries.SetRecord(u"US"_s, u"USD"_s, nullptr, QString(), u"EN"_s, true, 1.1_dec, 0);
    countries.SaveToConfig(quotation, QString::fromUtf16(QuotationDealerLandCodesKey));
    for (const QStringView section : { QuoteSection, OrderSection })
        quotation.WriteString(section.toString() + u"\\SelectedPriceField"_s, u"PREISE.P_PREIS"_s);
}

// A catalogue project file of the version in the folder (the catalogue's
// built-in dictionary), opened by the configuration.
inline bool OpenCatalogueProject(TZubConfig &config, const QString &folder,
    const QString &version = QStringLiteral("6.1"),
    const std::function<void(TZubConfigXMLFast &)> &edit = {})
{
    QString path;
    {
        TZubConfigXMLFast project;
        path = zubtest::BeginH2Project(project, folder, version);
        if (edit)
            edit(project);
        project.EndCache();
    }
    return config.OpenConfigFile(path, true);
}

// The built-in dictionary of a catalogue of the program's version.
inline void CatalogueDictionary(TZubDataBaseDescription &dictionary)
{
    QTemporaryDir tmp;
    TZubConfigExe config;
    if (OpenCatalogueProject(config, tmp.path()))
        config.GetDataBaseDescription(dictionary);
}

} // namespace quotationtest
