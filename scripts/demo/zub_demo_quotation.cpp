#include "zub_demo_quotation.h"

#include "zub_demo_catalogue.h"
#include "zub_demo_content.h"
#include "zub_demo_dbs.h"

#include "catalogue/zub_prices.h"
#include "config/zub_config.h"
#include "config/zub_config_batch.h"
#include "config/zub_config_xml_fast.h"
#include "foundation/core/zub_exception.h"
#include "model/zub_parts_list_layout.h"
#include "model/zub_record.h"
#include "quotation/zub_discounts.h"
#include "quotation/zub_order_prices.h"
#include "quotation/zub_quotation_database.h"
#include "ui/zub_translate.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <map>

using namespace Qt::StringLiterals;

namespace
{

const QString QuotationFolder = u"Angebote"_s;

// The fixed ids of the quotation database's people: the dealer first.
constexpr TDemoPerson People[] = {
    { u"{6D0E5A1C-0000-4000-8000-000000000001}", u"Dealer", u"H-100", u"Vandrel Service GmbH",
        u"Jana Vogt", u"{6D0E5A1C-0000-4000-8000-000000000101}", u"Ersatzteilvertrieb",
        u"Industriestraße 12",
        u"50667", u"Köln", u"Deutschland", u"+49 221 555 100", u"service@vandrel.example" },
    { u"{6D0E5A1C-0000-4000-8000-000000000002}", u"Customer", u"K-4711",
        u"Nordwerk Maschinenbau AG", u"Erik Lund", u"{6D0E5A1C-0000-4000-8000-000000000102}",
        u"Einkauf", u"Hafenstraße 3", u"20457", u"Hamburg", u"Deutschland", u"+49 40 555 4711",
        u"einkauf@nordwerk.example" },
    { u"{6D0E5A1C-0000-4000-8000-000000000003}", u"Customer", u"K-5020",
        u"Lakeside Packaging Inc.", u"Mary Stone", u"{6D0E5A1C-0000-4000-8000-000000000103}",
        u"Purchasing", u"200 Harbor Road", u"02110", u"Boston", u"USA", u"+1 617 555 5020",
        u"purchasing@lakeside.example" },
};

// The two parts of one assembly that get the quote's list prices: orderable
// parts with a price, each the only row at its position, in the first
// assembly that has two. Parts of the substitution chain keep theirs.
std::vector<int> ChooseQuotationParts(const TDemoContent &content)
{
    QSet<int> chained;
    for (const int material : content.Substitution.Materials)
        chained.insert(material);
    chained.insert(content.Substitution.ExtraMaterial);
    for (const TDemoAssembly &assembly : content.Assemblies) {
        std::map<QString, int> atPosition;
        for (const TDemoRow &row : assembly.Rows)
            ++atPosition[row.Pos];
        std::vector<int> chosen;
        for (const TDemoRow &row : assembly.Rows) {
            if (row.SubAssembly >= 0 || row.Material < 0 || atPosition[row.Pos] != 1)
                continue;
            const TDemoMaterial &material = content.Materials[size_t(row.Material)];
            if (!material.Orderable || material.PriceCents <= 0 || material.IsAssembly
                || chained.contains(row.Material))
                continue;
            if (std::find(chosen.begin(), chosen.end(), row.Material) == chosen.end())
                chosen.push_back(row.Material);
            if (chosen.size() == 2)
                return chosen;
        }
    }
    throw QKException(u"the demo content has no assembly with two parts for quotes"_s);
}

// The EUR price of the part in the catalogue, and its USD price by the
// catalogue's own rule (8 % above, cut to the cent).
void SetListPrice(TDemoDbs &dbs, const QString &material, const QString &euro)
{
    const TZubDecimal cents = TZubDecimal::Parse(euro) * 100;
    const std::pair<QString, QString> prices[] = {
        { u"EUR"_s, euro },
        { u"USD"_s, (TZubDecimal::FromInt64(cents.Truncated() * 108 / 100) / 100).ToFixedText(2) },
    };
    const QStringList keys { u"P_MATNR"_s, u"P_MVER"_s, u"P_WKZ"_s, u"P_IDKEY"_s };
    for (const auto &[currency, price] : prices) {
        TZubRecord row;
        row.SetValue(u"P_PREIS"_s, price);
        QStringList errors;
        dbs.UpdateRecord(
            u"PREISE"_s, keys, &errors, row, { material, DemoVersion(), currency, u"DE"_s });
        if (!errors.isEmpty())
            throw QKException(errors.join(u'\n'));
    }
}

// A column of the quote's or order's item grid and printed positions.
std::unique_ptr<TStuecklistenFeld> ItemColumn(
    TZubConfig &config, const QString &name, int width, const QString &de, const QString &en)
{
    auto field = std::make_unique<TStuecklistenFeld>();
    field->SetName(name);
    config.CompleteStuecklistenFeld(*field);
    field->StdWidth = false;
    field->Width = width;
    field->StdText = false;
    field->Caption.SetText(u"DE"_s, de);
    field->Caption.SetText(u"EN"_s, en);
    field->Caption.SetText(u"FR"_s, en);
    field->Visible = true;
    return field;
}

// The basket's columns, which the quotation page's items grid shows, unless
// the catalogue has its own.
void WriteBasketColumns(TZubConfig &config)
{
    const QString key = u"DATABASE\\Bestellfelder"_s;
    if (config.KeyExists(key))
        return;
    TStuecklistenFelder layout;
    for (const auto &[name, width] : { std::pair { u"MAT.M_MATNR", 14 },
             std::pair { u"MAT.M_TEXTNR", 26 }, std::pair { u"KATALOG.K_MENGE", 8 },
             std::pair { u"PREISE.P_PREIS", 12 } }) {
        auto field = std::make_unique<TStuecklistenFeld>();
        field->SetName(QString::fromUtf16(name));
        config.CompleteStuecklistenFeld(*field);
        field->StdWidth = false;
        field->Width = width;
        field->Visible = true;
        layout.Add(std::move(field));
    }
    config.WriteStuecklistenFelder(key, layout);
}

void WriteItemColumns(TZubConfig &config)
{
    for (const bool order : { false, true }) {
        const QString side = order ? u"O"_s : u"Q"_s;
        TStuecklistenFelder layout;
        layout.Add(ItemColumn(config, u"MAT.M_MATNR"_s, 14, u"Material"_s, u"Material"_s));
        layout.Add(ItemColumn(config, u"MAT.M_TEXTNR"_s, 26, u"Benennung"_s, u"Description"_s));
        layout.Add(ItemColumn(
            config, u"ORDERITEM.OI_"_s + side + u"QUANTU"_s, 8, u"Menge"_s, u"Quantity"_s));
        layout.Add(ItemColumn(config, u"ORDERITEM.OI_"_s + side + u"ITEMPRICE"_s, 12,
            u"Einzelpreis"_s, u"Unit price"_s));
        layout.Add(ItemColumn(config, u"ORDERITEM.OI_"_s + side + u"PRICE"_s, 12, u"Gesamtpreis"_s,
            u"Total"_s));
        config.WriteStuecklistenFelder(
            (order ? u"QUOTATION\\Order"_s : u"QUOTATION\\Quote"_s) + u"\\BasketItemFields"_s,
            layout);
    }
}

// The project file of the quotation database: H2 in folders beside it.
QString WriteQuotationProjectFile(const QString &folder)
{
    QDir().mkpath(folder);
    const QString file = folder + u"/Angebote.zqo"_s;
    QFile::remove(file);
    TZubConfigXMLFast project;
    project.OpenFile(file);
    zubconfig::InBatch(project, [&] {
        project.WriteString(u"DATABASE\\TYP"_s, u"H2Database"_s);
        project.WriteString(
            u"DATABASE\\Version"_s, QString::number(OrderDatabaseVersion23, 'f', 1));
    });
    return file;
}

// Base currency and country, the dealer's currencies and the price column
// of both sections.
void WriteCurrencies(TZubConfig &quotation)
{
    quotation.WriteString(u"QUOTATION\\CurrencyConfig\\SelectedCurrency\\Wkz"_s, u"EUR"_s);
    quotation.WriteString(u"QUOTATION\\CurrencyConfig\\SelectedCurrency\\Land"_s, u"DE"_s);
    quotation.WriteString(u"QUOTATION\\CurrencyConfigDealer\\SelectedCurrency\\Wkz"_s, u"EUR"_s);
    quotation.WriteString(u"QUOTATION\\CurrencyConfigDealer\\SelectedCurrency\\Land"_s, u"DE"_s);
    TZubMultiSprache germany;
    germany.SetText(u"DE"_s, u"Deutschland"_s);
    germany.SetText(u"EN"_s, u"Germany"_s);
    germany.SetText(u"FR"_s, u"Allemagne"_s);
    TZubMultiSprache usa;
    usa.SetText(u"DE"_s, u"Vereinigte Staaten"_s);
    usa.SetText(u"EN"_s, u"United States"_s);
    usa.SetText(u"FR"_s, u"États-Unis"_s);
    TLandCodeRecs base;
    base.SetRecord(u"DE"_s, u"EUR"_s, &germany, QString(), QString(), true, 1, 19);
    base.SaveToConfig(quotation, QString::fromUtf16(QuotationLandCodesKey));
    TLandCodeRecs dealer;
    dealer.SetRecord(u"DE"_s, u"EUR"_s, &germany, QString(), QString(), true, 1, 19);
    dealer.SetRecord(u"US"_s, u"USD"_s, &usa, QString(), QString(), true, 1.1_dec, 0);
    dealer.SaveToConfig(quotation, QString::fromUtf16(QuotationDealerLandCodesKey));
    for (const QStringView section : { QuoteSection, OrderSection })
        quotation.WriteString(section.toString() + u"\\SelectedPriceField"_s, u"PREISE.P_PREIS"_s);
}

// The dealer's discount table as the vendor delivers it: the parts' status
// as the material category (stock parts and phased-out parts), two discount
// groups with limits above which they apply. Quotes start without a group,
// so their prices are the list prices until the dealer picks one.
void WriteDiscounts(TZubConfig &catalogue)
{
    TRabattsatzRecs table;
    table.UseLimit = true;
    table.SetValue(u"A"_s, u"Händler"_s, -10, 0);
    table.SetValue(u"A"_s, u"Großkunde"_s, TZubDecimal::Parse(u"-12.5"), 500);
    table.SetValue(u"E"_s, u"Händler"_s, -5, 0);
    table.SetValue(u"E"_s, u"Großkunde"_s, TZubDecimal::Parse(u"-7.5"), 250);
    table.Category(0).Descriptions.SetText(u"DE"_s, u"Lagerware"_s);
    table.Category(0).Descriptions.SetText(u"EN"_s, u"Stock parts"_s);
    table.Category(1).Descriptions.SetText(u"DE"_s, u"Auslaufteile"_s);
    table.Category(1).Descriptions.SetText(u"EN"_s, u"Phased-out parts"_s);
    for (const QString &section : { u"QUOTATION\\Quote"_s, u"QUOTATION\\Order"_s }) {
        // the price field the dealer picks for quotes and orders: the list price
        catalogue.WriteStrings(section + u"\\AvailPriceFields"_s, { u"PREISE.P_PREIS"_s });
        catalogue.WriteString(section + u"\\MatCategoryField"_s, u"MAT.M_STATUS"_s);
        table.Save(catalogue, section + u"\\Discount\\Discounts"_s);
    }
    // dealers may edit the quote's groups
    catalogue.WriteBool(u"QUOTATION\\Quote\\Discount"_s, true);
}

// The dealer's HTML templates of a finished quote and order: the header with
// the customer and the totals, the item and charges tables.
void WriteHtmlTemplates(const QString &quotationFolder)
{
    const QString folder = quotationFolder + u"/Vorlagen"_s;
    QDir().mkpath(folder);
    // every marker is the whole text between two tags
    const auto write = [&](const QString &name, const QString &title, const QString &number) {
        QFile file(folder + u'/' + name);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            throw QKException(file.errorString());
        const QString page = uR"(<!DOCTYPE html>
<html>
<head>
<meta charset="utf-8">
<title>%1</title>
</head>
<body>
<h1>%1 <span>##MISC.%2##</span></h1>
<table>
<tr><td>####Buyer.Buyer####</td><td>##Buyer.Name##</td></tr>
<tr><td>####Buyer.Street####</td><td>##Buyer.Street##</td></tr>
<tr><td>####Buyer.City####</td><td><span>##Buyer.Zip##</span> <span>##Buyer.City##</span></td></tr>
<tr><td>####Buyer.Email####</td><td>##Buyer.Email##</td></tr>
<tr><td>####Supplier.Supplier####</td><td>##Supplier.Name##</td></tr>
</table>
<table border="1">
<####TABLE_POS>
</table>
<table border="1">
<####TABLE_AddCharges>
</table>
<table>
<tr><td>####MISC.ITEMSUM-NoTax####</td><td>##MISC.ITEMSUM-NoTax##</td></tr>
<tr><td>####MISC.TOTAL-TAX####</td><td>##MISC.TOTAL-TAX##</td></tr>
<tr><td>####MISC.TOTAL-PRICE####</td><td>##MISC.TOTAL-PRICE##</td></tr>
</table>
</body>
</html>
)"_s.arg(title, number);
        file.write(page.toUtf8());
    };
    write(u"Angebot.htm"_s, u"Angebot"_s, u"O_DISPID"_s);
    write(u"Bestellung.htm"_s, u"Bestellung"_s, u"OrderNumber"_s);
}

// Everything but the user's setting, through the program's configuration
// and database objects, which are closed when it returns.
void WriteQuotationSystem(
    const TDemoContent &content, const QString &folder, const QString &projectFile)
{
    TZubConfigExe catalogue;
    catalogue.OpenConfigFile(projectFile, true);

    // the two parts' list prices
    {
        const std::vector<int> parts = ChooseQuotationParts(content);
        TDemoDbs dbs;
        dbs.SetConfig(&catalogue);
        dbs.SetConnected(true);
        dbs.SetNoTimeStamp(true);
        const QStringList prices = ZubDemo::QuotationListPrices();
        for (size_t i = 0; i < parts.size(); ++i)
            SetListPrice(dbs, content.Materials[size_t(parts[i])].Number, prices.at(int(i)));
        dbs.SetConnected(false);
    }

    zubconfig::InUpdate(catalogue, [&] { WriteDiscounts(catalogue); });

    // the quotation database with its currencies and people
    const QString file = WriteQuotationProjectFile(folder + u'/' + QuotationFolder);
    {
        TOrderZubConfig quotation;
        quotation.OpenConfigFile(file, true);
        quotation.SetCatalogueConfig(&catalogue);
        TOrderZubDbs dbs;
        TOrderDBHelper helper(&quotation, &dbs);
        zubconfig::InUpdate(quotation, [&] {
            quotation.WriteFileName(u"DATABASE\\H2Database\\Verzeichnis\\Data"_s, u"Data"_s);
            quotation.WriteFileName(u"DATABASE\\H2Database\\Verzeichnis\\Local"_s, u"Local"_s);
            WriteCurrencies(quotation);
            // the HTML export's templates beside the quotation database
            quotation.WriteFileName(
                u"QUOTATION\\Export\\HTML\\QuoteTemplate"_s, u"Vorlagen\\Angebot.htm"_s);
            quotation.WriteFileName(
                u"QUOTATION\\Export\\HTML\\OrderTemplate"_s, u"Vorlagen\\Bestellung.htm"_s);
        });
        WriteHtmlTemplates(folder + u'/' + QuotationFolder);
        AlignSeparateDictionary(catalogue, quotation, helper.GetSyncEntries());
        zubconfig::InUpdate(quotation, [&] { helper.CopySettings(catalogue); });
        dbs.SetConfig(&quotation);
        dbs.SetConnected(true);
        dbs.SetNoTimeStamp(true);
        QStringList errors;
        if (!dbs.UpdateStructureFromDictionary(
                true, &errors, QString(), nullptr, helper.GetDataBaseVersion()))
            throw QKException(TranslateW(u"!!Die Datenbank kann nicht angelegt werden"_s)
                + u"\n"_s + errors.join(u"\n"_s));
        WriteDemoPeople(dbs, People);
        dbs.SetConnected(false);
    }

    // switched on, with the item columns
    zubconfig::InUpdate(catalogue, [&] {
        catalogue.WriteBool(u"DATABASE\\Bestellung\\QuotationSystem"_s, true);
        WriteItemColumns(catalogue);
        WriteBasketColumns(catalogue);
    });
    // the configurations keep copies of the files before rewriting them
    QFile::remove(folder + u"/Demo.~qkk"_s);
    QFile::remove(folder + u'/' + QuotationFolder + u"/Angebote.~zqo"_s);
}

} // namespace

namespace ZubDemo
{
QString QuotationProjectFile()
{
    return QuotationFolder + u"/Angebote.zqo"_s;
}

QStringList QuotationListPrices()
{
    return { u"0.15"_s, u"4.55"_s };
}
} // namespace ZubDemo

void WriteDemoPeople(TZubDbsBase &dbs, std::span<const TDemoPerson> people)
{
    for (const TDemoPerson &person : people) {
        TZubRecord user;
        user.SetValue(u"U_ID"_s, QString::fromUtf16(person.Id));
        user.SetValue(u"U_TYPE"_s, QString::fromUtf16(person.Type));
        user.SetValue(u"U_CUSTNO"_s, QString::fromUtf16(person.Number));
        user.SetValue(u"U_COMPANY"_s, QString::fromUtf16(person.Company));
        user.SetValue(u"U_NAME"_s, QString::fromUtf16(person.Name));
        dbs.InsertRecord(u"USERTAB"_s, user);
        TZubRecord address;
        address.SetValue(u"A_ID"_s, QString::fromUtf16(person.AddressId));
        address.SetValue(u"A_UID"_s, QString::fromUtf16(person.Id));
        address.SetValue(u"A_ADRESSID"_s, QString::fromUtf16(person.Number));
        address.SetValue(u"A_NAME"_s, QString::fromUtf16(person.Company));
        address.SetValue(u"A_CONTACT"_s, QString::fromUtf16(person.Contact));
        address.SetValue(u"A_STREET"_s, QString::fromUtf16(person.Street));
        address.SetValue(u"A_ZIPCODE"_s, QString::fromUtf16(person.Zip));
        address.SetValue(u"A_CITY"_s, QString::fromUtf16(person.City));
        address.SetValue(u"A_COUNTRY"_s, QString::fromUtf16(person.Country));
        address.SetValue(u"A_PHONE"_s, QString::fromUtf16(person.Phone));
        address.SetValue(u"A_EMAIL"_s, QString::fromUtf16(person.Email));
        dbs.InsertRecord(u"ADDRESS"_s, address);
    }
}

void WriteDemoQuotation(
    const TDemoContent &content, const QString &folder, const QString &projectFile)
{
    WriteQuotationSystem(content, folder, projectFile);
    // the user's settings start from the project's, so the database's name
    // is relative to the catalogue
    TZubConfigXMLFast project;
    project.OpenFile(projectFile);
    zubconfig::InBatch(project, [&] {
        project.WriteString(u"USER\\Quotation\\QuotationQKK"_s,
            QString(ZubDemo::QuotationProjectFile()).replace(u'/', u'\\'));
    });
}
