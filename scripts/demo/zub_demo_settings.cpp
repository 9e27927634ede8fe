// The vendor's settings of the demo catalogue, written through the program's
// own configuration classes so that they are read back exactly as written.

#include "zub_demo_settings.h"

#include "catalogue/zub_prices.h"
#include "config/zub_config.h"
#include "config/zub_config_batch.h"
#include "exchange/zub_import_mapping.h"
#include "model/zub_multi_sprache.h"
#include "model/zub_parts_list_layout.h"
#include "orders/zub_order_address.h"
#include "orders/zub_order_export_config.h"
#include "orders/zub_order_fields.h"

#include "foundation/core/zub_exception.h"
#include "ui/zub_translate.h"

#include <QFileInfo>
#include <QFont>
#include <QImage>
#include <QPainter>

#include <memory>

using namespace Qt::StringLiterals;

namespace
{

TZubMultiSprache Texts(const QString &de, const QString &en, const QString &fr)
{
    TZubMultiSprache text;
    text.SetText(u"DE"_s, de);
    text.SetText(u"EN"_s, en);
    text.SetText(u"FR"_s, fr);
    return text;
}

// A typed word finds the texts that start with it: a star after the word
// unless the user typed a wildcard himself, and every blank a star as well
// ("Welle 250" finds "Welle L=250"). The quick-search switch
// (DATABASE\Suche\SucheSchnell) is left unset: where it exists, it decides
// alone and these settings would not count.
void WriteSearchSettings(TZubConfig &config)
{
    const QString root = u"DATABASE\\Suche\\WildcardSettings\\"_s;
    config.WriteBool(root + u"WildCardStart"_s, false);
    config.WriteBool(root + u"WildCardEnd"_s, true);
    config.WriteBool(root + u"NoAutoWildCard"_s, true);
    config.WriteBool(root + u"SpaceToWildCard"_s, true);
    config.WriteMultiSprache(root + u"HelpText"_s,
        Texts(u"Ein Suchbegriff findet die Texte, die mit ihm beginnen; * und ? sind Platzhalter."_s,
            u"A search term finds the texts that start with it; * and ? are wildcards."_s,
            u"Un terme trouve les textes qui commencent par lui; * et ? sont des jokers."_s));

    // the parts search asks for the text first, then for the material number
    // (a retired number leads to its successors through the part history)
    TStuecklistenFelder fields;
    for (const QString &name : { u"MAT.M_TEXTNR"_s, u"KATALOG.K_MATNR"_s }) {
        auto field = std::make_unique<TStuecklistenFeld>();
        field->SetName(name);
        config.CompleteStuecklistenFeld(*field);
        fields.Add(std::move(field));
    }
    config.WriteStuecklistenFelder(u"DATABASE\\Suchnachfelder"_s, fields);
    config.WriteBool(u"VIEWER\\MitSuchHistory"_s, true);
}

// The order columns with their widths in characters; prices are shown, and
// the basket and the order print end with the line total.
void OrderLayout(TZubConfig &config, TStuecklistenFelder &layout)
{
    // widths in the order of ZubDemo::OrderColumns
    const int widths[] = { 4, 14, 13, 20, 6, 6, 10 };
    const QStringList columns = ZubDemo::OrderColumns();
    for (int i = 0; i < columns.size(); ++i) {
        auto field = std::make_unique<TStuecklistenFeld>();
        field->SetName(columns.at(i));
        config.CompleteStuecklistenFeld(*field);
        field->StdWidth = false;
        field->Width = widths[i];
        field->InExport = true;
        if (columns.at(i) == u"KATALOG.K_MENGEART"_s) {
            // a short caption for the narrow column
            field->StdText = false;
            field->Caption = Texts(u"Einheit"_s, u"Unit"_s, u"Unité"_s);
        }
        // the user changes the quantity of a line, nothing else
        field->Editing = columns.at(i) == u"KATALOG.K_MENGE"_s;
        layout.Add(std::move(field));
    }
}

// The prices the user chooses from ("Anzeige von Preisen"), as the price
// table holds them: its one country, DE, listed in euro for every interface
// language, all countries offered; chosen: DE in euro. The price table's
// currencies are euro and US dollar. They go into the user's settings at the
// first start.
void WritePriceChoice(TZubConfig &config)
{
    TZubMultiSprache germany;
    germany.SetText(u"DE"_s, u"Deutschland"_s);
    germany.SetText(u"EN"_s, u"Germany"_s);
    germany.SetText(u"FR"_s, u"Allemagne"_s);
    TLandCodeRecs countries;
    countries.SetRecord(u"DE"_s, u"EUR"_s, &germany, QString(), QString(), true, 1, 19);
    countries.SaveToConfig(config, QString::fromUtf16(UserLandCodesKey));
    config.WriteStrings(u"USER\\Preis\\allLand"_s, { u"DE"_s });
    config.WriteStrings(u"USER\\Preis\\allwkz"_s, { u"EUR"_s, u"USD"_s });
    config.WriteInteger(u"USER\\Preis\\ActSelGroup"_s, 1);
    config.WriteString(u"USER\\Preis\\aktlkz"_s, u"DE"_s);
    config.WriteString(u"USER\\Preis\\aktwkz"_s, u"EUR"_s);
}

void WriteOrderSettings(TZubConfig &config)
{
    TStuecklistenFelder layout;
    OrderLayout(config, layout);
    config.WriteStuecklistenFelder(u"DATABASE\\Bestellfelder"_s, layout);
    config.WriteBool(u"VIEWER\\Preis\\aktiv"_s, true);
    WritePriceChoice(config);
    config.WriteBool(u"DATABASE\\Bestellung\\Gesamtpreis"_s, true);
    // the caption and width of the basket's total column
    TStuecklistenFelder extra;
    auto total = std::make_unique<TStuecklistenFeld>();
    total->SetName(u"BESTELL.B_GESAMT"_s);
    total->StdText = false;
    total->Caption = Texts(u"Summe"_s, u"Total"_s, u"Total"_s);
    total->StdWidth = false;
    total->Width = 10;
    extra.Add(std::move(total));
    config.WriteStuecklistenFelder(u"DATABASE\\Zusatzfelder"_s, extra);
    // order files written elsewhere can be read into an order list
    config.WriteBool(u"DATABASE\\Bestellung\\Import"_s, true);
    // an order may go to another delivery address and be billed elsewhere:
    // the addresses tab shows both beside the supplier and the sender
    config.WriteBool(u"DATABASE\\Bestellung\\Lieferadresse"_s, true);
    config.WriteBool(u"DATABASE\\Bestellung\\Rechnungsadresse"_s, true);

    // the supplier every new order goes to; the user fills in who orders
    TZubBestAdress supplier;
    supplier.Kind = AddressKindReceiver;
    supplier.SetField(AdrKndID, u"V-100"_s);
    supplier.SetField(AdrName, ZubDemo::SupplierCompany());
    supplier.SetField(AdrName2, u"Ersatzteilvertrieb"_s);
    supplier.SetField(AdrStreet, u"Industriestraße 12"_s);
    supplier.SetField(AdrZip, u"70173"_s);
    supplier.SetField(AdrCity, u"Stuttgart"_s);
    supplier.SetField(AdrCountry, u"Deutschland"_s);
    supplier.SetField(AdrPhone, u"+49 711 000000"_s);
    supplier.SetField(AdrEmail, u"ersatzteile@vandrel.example"_s);
    supplier.SaveNumbered(config, DefaultAddressPrefix(AddressKindReceiver));

    // the kinds of order, the standard one chosen
    const QString kinds = u"DATABASE\\Bestellung\\BestellTypen\\"_s;
    const struct {
        QString Key;
        int Nr;
        bool Checked;
        QString De, En;
    } orderKinds[] = { { u"Bestellung"_s, 0, true, u"Bestellung"_s, u"Order"_s },
        { u"Eil"_s, 5, false, u"Eilauftrag"_s, u"Rush order"_s },
        { u"Muster"_s, 8, false, u"Musterbestellung"_s, u"Sample order"_s } };
    for (const auto &kind : orderKinds) {
        config.WriteInteger(kinds + kind.Key + u"\\Nr"_s, kind.Nr);
        if (kind.Checked)
            config.WriteBool(kinds + kind.Key + u"\\Checked"_s, true);
        config.WriteString(kinds + kind.Key + u"\\Texte\\DE"_s, kind.De);
        config.WriteString(kinds + kind.Key + u"\\Texte\\EN"_s, kind.En);
    }

    // the order files: a CSV and an XML format with the order columns
    const QString root = u"BROVAN\\Export\\ShopBasket"_s;
    const struct {
        QString Type, Name, De, En, Fr;
    } formats[] = { { u"CSV"_s, u"Config1"_s, u"Bestellliste (CSV)"_s, u"Order list (CSV)"_s,
                        u"Liste de commande (CSV)"_s },
        { u"XML"_s, u"Config2"_s, u"Bestellliste (XML)"_s, u"Order list (XML)"_s,
            u"Liste de commande (XML)"_s } };
    for (const auto &format : formats) {
        std::unique_ptr<TExportWarenkorbSettingsBase> setting
            = TListExportWarenkorbSettings::MakeSetting(format.Type);
        setting->Denomination = Texts(format.De, format.En, format.Fr);
        OrderFieldsFromStuecklistenFelder(layout, setting->ExportConfig->ExportFieldsOrder);
        setting->SaveToConfig(config, root + u"\\Configurations\\"_s + format.Name);
    }
    config.WriteString(root + u"\\StandardConfig"_s, u"Config1"_s);
    config.WriteString(root + u"\\StandardConfigXML"_s, u"Config2"_s);

    // a price file holds material, price, currency, country and the
    // material's version (a price belongs to one version of a material), with
    // a header row
    TExcelUmsetzListe mapping;
    mapping.SetCount(5);
    mapping.Items(0)->SystemFelder = { u"MaterialNr"_s };
    mapping.Items(1)->SystemFelder = { u"Preis Preis"_s };
    mapping.Items(2)->SystemFelder = { u"Preis WKZ"_s };
    mapping.Items(3)->SystemFelder = { u"Preis LKZ"_s };
    mapping.Items(4)->SystemFelder = { u"MaterialVer"_s };
    const QString prices = u"BROVAN\\IMPORT\\Preise\\PreisFelder"_s;
    mapping.Save(config, prices + u"\\Felder"_s);
    config.WriteBool(prices + u"\\Ueberschrift"_s, true);
}

// What the parts list offers beside its rows.
void WriteRelatedInfoSettings(TZubConfig &config)
{
    const QString pages = u"DATABASE\\RelatedInfo\\Stueckliste\\"_s;
    // the substitution icon of a row with a chain and its page
    config.WriteAttributeBool(pages + u"Subst"_s, u"Visible"_s, true);
    // the history of a part, with the newer parts it was replaced by
    config.WriteAttributeBool(pages + u"History"_s, u"Visible"_s, true);
    config.WriteBool(pages + u"History\\Options\\ShowNewerParts"_s, true);
    // the common information of the selected row below the assembly tree
    config.WriteAttributeBool(pages + u"CommonInfo"_s, u"EmbedVisible"_s, true);

    // the categories a note can carry
    config.WriteBool(u"VIEWER\\Notes\\Category\\Enabled"_s, true);
    const TZubMultiSprache titles[] = { Texts(u"Service"_s, u"Service"_s, u"Service"_s),
        Texts(u"Montage"_s, u"Assembly"_s, u"Montage"_s),
        Texts(u"Hinweis"_s, u"Note"_s, u"Remarque"_s) };
    const QStringList keys = ZubDemo::NoteCategoryKeys();
    for (int i = 0; i < keys.size(); ++i) {
        const QString key = u"VIEWER\\Notes\\Category\\Items\\Elem%1"_s.arg(i);
        config.WriteString(key + u"\\Key"_s, keys.at(i));
        config.WriteMultiSprache(key + u"\\Title"_s, titles[i]);
    }
}

// How the catalogue shows itself: its identifier in the About box, the
// order files and the parts-list print; several parts-list rows chosen at
// once (to order them together). The sheet overview (VIEWER\MitPreview)
// stays off: with it every assembly opens on its overview strip instead of
// its drawing with the hotspots.
void WriteViewerSettings(TZubConfig &config)
{
    config.WriteString(u"VIEWER\\Kennung"_s, u"XLV"_s);
    config.WriteBool(u"VIEWER\\MitKennung"_s, true);
    config.WriteBool(u"VIEWER\\MultiSelection"_s, true);
    // on a catalogue the user cannot write (an installed package, a share)
    // the user's own copy of the local database, with their baskets, notes
    // and prices, is kept from one start to the next
    config.WriteBool(u"USER\\DeleteLocal"_s, false);
}

// The picture the program shows while it starts, beside the project file.
void WriteStartLogo(TZubConfig &config, const QString &folder)
{
    QImage picture(320, 200, QImage::Format_RGB32);
    picture.fill(QColor(0x1D, 0x44, 0x7F));
    {
        QPainter painter(&picture);
        painter.setPen(Qt::white);
        painter.setFont(QFont(u"DejaVu Sans"_s, 20));
        painter.drawText(picture.rect(), Qt::AlignCenter, u"Demo-Katalog"_s);
    }
    const QString name = ZubDemo::StartLogoFileName();
    if (!picture.save(folder + u'/' + name, "PNG"))
        throw QKException(TranslateW(u"!!Datei %s kann nicht geschrieben werden"_s)
                              .replace(u"%s"_s, folder + u'/' + name));
    config.WriteFileName(u"VIEWER\\Logos\\Start"_s, name);
}

} // namespace

namespace ZubDemo
{
QString SupplierCompany()
{
    return u"Vandrel Ersatzteile GmbH"_s;
}

QStringList OrderColumns()
{
    return { u"KATALOG.K_POS"_s, u"MAT.M_MATNR"_s, u"MAT.M_BESTNR"_s, u"MAT.M_TEXTNR"_s,
        u"KATALOG.K_MENGE"_s, u"KATALOG.K_MENGEART"_s, u"PREISE.P_PREIS"_s };
}

QString StartLogoFileName()
{
    return u"Startlogo.png"_s;
}

QStringList NoteCategoryKeys()
{
    return { u"Service"_s, u"Montage"_s, u"Hinweis"_s };
}
} // namespace ZubDemo

void WriteDemoVendorSettings(const QString &projectFile)
{
    TZubConfigExe config;
    config.OpenConfigFile(projectFile, true);
    zubconfig::InUpdate(config, [&] {
        WriteSearchSettings(config);
        WriteOrderSettings(config);
        WriteRelatedInfoSettings(config);
        WriteViewerSettings(config);
        WriteStartLogo(config, QFileInfo(projectFile).absolutePath());
    });
}
