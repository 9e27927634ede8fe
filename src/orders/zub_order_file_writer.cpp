/*
 * Gathers what an order export needs, an order header, a basket and its export columns, and hands
 * it to the concrete writers piece by piece. One of the two Prepare methods must run before a
 * getter is used, because it fills Basket, ExportFields and OrderHeader, which the other methods
 * read. Header getters return the stored text, or the display text when Localize is on. Item
 * values travel from the basket through GetEntryValue into one record per item, where the price
 * that the plug-ins computed replaces the stored one.
 */
#include "orders/zub_order_file_writer.h"

#include "orders/zub_order_export_config.h"
#include "orders/zub_order_kinds.h"
#include "orders/zub_order_rules.h"

#include "exchange/zub_file_export_xml.h"
#include "catalogue/zub_dbs.h"
#include "catalogue/zub_vis_object.h"
#include "config/zub_config.h"
#include "config/zub_config_routines.h"
#include "plugins/zub_plugin_manager.h"
#include "plugins/zub_plugin_rows.h"

using namespace Qt::StringLiterals;

namespace
{

const QString OrderHeaderTable = u"BEST_H"_s;

} // namespace

// Only the first point splits, so "KATALOG.K_MENGE.V" gives "K_MENGE.V". The usage suffix stays
// part of the name under which BuildItemRecord stores a value and the writers look it up.
QString AfterFirstPoint(const QString &key)
{
    const qsizetype point = key.indexOf(u'.');
    return point < 0 ? QString() : key.mid(point + 1);
}

TOrderToFileWriterBase::TOrderToFileWriterBase(TZubDbs *database)
    : m_database(database)
{
    Basket.SetDatabase(database);
}

TOrderToFileWriterBase::~TOrderToFileWriterBase() = default;

TZubConfig &TOrderToFileWriterBase::Config() const
{
    return m_database->GetConfig();
}

bool TOrderToFileWriterBase::PricesShown()
{
    return IsPriceDisplayActive(Config());
}

// Shared start of both Prepare methods. The basket gets the same plug-in manager as the writer,
// before it is loaded or copied.
void TOrderToFileWriterBase::SetCommon(
    TAPIPluginManager *plugins, TVisObject *vis, bool toFile, const QString &language)
{
    PluginManager = plugins;
    VisObject = vis;
    ToFile = toFile;
    Language = language;
    Basket.SetPluginManager(plugins);
}

// The order of the steps matters. The requested list and the plug-in manager must be set before
// the export columns are built, and the basket gets those columns and its price switch before it
// loads. Prices are active only when the price display is on and a price column is exported. The
// order header comes last because it is read for the basket's own User and SatzId.
void TOrderToFileWriterBase::PrepareFromDatabase(TAPIPluginManager *plugins, TVisObject *vis,
    bool toFile, const QString &language, const TStuecklistenFelderTyp *requested,
    const QString &user, const QString &satzId)
{
    SetCommon(plugins, vis, toFile, language);
    RequestedFields.Assign(requested);
    BuildExportFieldList();
    Basket.SetFieldLayout(ExportFields);
    Basket.PricesActive = PricesShown() && ExportFields.HasPriceField();
    Basket.Load(user, satzId);
    ReadOrderHeader();
}

void TOrderToFileWriterBase::PrepareFromBasket(TAPIPluginManager *plugins, TVisObject *vis,
    bool toFile, const QString &language, const TSimpleSB &basket)
{
    SetCommon(plugins, vis, toFile, language);
    ExportFields.Assign(&basket.Layout);
    for (int i = 0; i < ExportFields.Count(); ++i) {
        TStuecklistenFeldTyp &field = *ExportFields.GetItem(i);
        // A visible column is always exported; an invisible one keeps the flag it came with.
        // Columns are not removed here, unlike in BuildExportFieldList, so ExportFields can still
        // hold some with InExport off and the writers have to test the flag again.
        if (field.Visible)
            field.InExport = true;
    }
    Basket.Assign(basket);
    ReadOrderHeader();
}

void TOrderToFileWriterBase::ReadOrderHeader()
{
    // Cleared first so that no value of a previously prepared order remains. The lookup uses the
    // identity held by the basket, so the basket has to be filled before.
    OrderHeader.Clear();
    if (m_database)
        m_database->ReadOrderHeader(OrderHeader, Basket.User, Basket.SatzId);
}

// A non-empty requested list wins over the configured order columns, and only the requested one is
// put to the plug-ins. Whatever the source, columns whose InExport is off at the end are dropped.
void TOrderToFileWriterBase::BuildExportFieldList()
{
    if (RequestedFields.Count() > 0) {
        ExportFields.Assign(&RequestedFields);
        TAPIPluginManager *plugins = PluginManager;
        for (int i = 0; plugins && i < ExportFields.Count(); ++i) {
            TStuecklistenFeldTyp &field = *ExportFields.GetItem(i);
            // every plug-in is asked with the flag as it was; the last one decides
            const bool before = field.InExport;
            bool answer = before;
            for (int p = 0; p < plugins->PluginCount(); ++p)
                answer = plugins->AskOrderFlag(p, field.GetKey(BasketItemKind::Mechanik, false),
                    field.Verwendungsfeld, before);
            field.InExport = answer;
        }
    } else {
        LoadOrderFieldList(Config(), ExportFields);
    }
    // Runs from the end because Delete moves the later entries forward; counting upwards would
    // skip the entry after each deleted one.
    for (int i = ExportFields.Count() - 1; i >= 0; --i) {
        if (!ExportFields.GetItem(i)->InExport)
            ExportFields.Delete(i);
    }
}

// --- header values -------------------------------------------------------------------

QString TOrderToFileWriterBase::GetOrderDate()
{
    const QString date = OrderHeader.ValueOrEmpty(u"B_BDATUM"_s);
    if (!Localize || !VisObject)
        return date;
    return VisObject->GetDisplayText(OrderHeaderTable, u"B_BDATUM"_s, date, Language);
}

QString TOrderToFileWriterBase::GetOrderType()
{
    const QString kind = OrderHeader.ValueOrEmpty(u"B_ART"_s);
    if (!Localize)
        return kind;
    // Starts empty, so without a caption being filled in the result is empty and not the raw kind.
    QString caption;
    GetOrderKindCaption(Config(), kind, Language, caption);
    return caption;
}

QString TOrderToFileWriterBase::GetSubject() const
{
    return OrderHeader.ValueOrEmpty(u"B_BETREFF"_s);
}

QString TOrderToFileWriterBase::GetShippingDate()
{
    const QString date = OrderHeader.ValueOrEmpty(u"B_DATUM"_s);
    if (!Localize || !VisObject)
        return date;
    return VisObject->GetDisplayText(OrderHeaderTable, u"B_DATUM"_s, date, Language);
}

QString TOrderToFileWriterBase::GetShippingType()
{
    const QString value = OrderHeader.ValueOrEmpty(u"B_VERSAND"_s);
    // With BestellVersandMitEdit set the stored value is returned as it is, even when Localize is
    // on; otherwise it is turned into the text of that shipping method.
    if (!Localize || Config().ReadBool(u"DATABASE\\Bestellung\\BestellVersandMitEdit"_s, false))
        return value;
    return ShippingMethodText(Config(), value, Language);
}

QString TOrderToFileWriterBase::GetDatabaseVersionText()
{
    // Up to ten significant digits without trailing zeros, so 4.90 becomes "4.9".
    return QString::number(Config().GetDatabaseVersion(), 'g', 10);
}

QString TOrderToFileWriterBase::GetCatalogueIdentification()
{
    TZubConfig &config = Config();
    if (!config.ReadBool(u"VIEWER\\MitKennung"_s, false))
        return QString();
    QString text = config.GetCatalogIdentifier(false);
    for (const QString &line : config.ReadStrings(u"VIEWER\\AuxCdIdentifier"_s))
        text += u"\r\n\t\t"_s + line;
    return text;
}

QString TOrderToFileWriterBase::FormatPrice(const QString &text)
{
    if (!Localize || !VisObject)
        return text;
    const QString shown = VisObject->GetPriceText(u"PREISE"_s, u"P_PREIS"_s, text);
    // An empty display form falls back to the given text, so a price that cannot be shown in that
    // form still reaches the output.
    return shown.isEmpty() ? text : shown;
}

// --- items ---------------------------------------------------------------------------------

int TOrderToFileWriterBase::GetItemKind(int index) const
{
    return Basket.GetItem(index)->ItemKind;
}

void TOrderToFileWriterBase::GetEntryValue(
    int index, QString &addData, QString &value, const QString &key) const
{
    addData.clear();
    value.clear();
    // An empty key means that the column has no field name for this item's kind.
    if (key.isEmpty())
        return;
    const TSimpleEntry &entry = *Basket.GetItem(index);
    value = Basket.GetFieldValue(entry, key);
    addData = entry.Fixed.AddData;
}

QString TOrderToFileWriterBase::GetEntryTotal(int index) const
{
    return Basket.GetItem(index)->Fixed.Total;
}

QString TOrderToFileWriterBase::GetPriceText(int index, const TStuecklistenFelderTyp &fields)
{
    const int priceIndex = fields.IndexOfPriceField();
    if (priceIndex < 0)
        return QString();
    const TSimpleEntry &entry = *Basket.GetItem(index);
    const TStuecklistenFeldTyp &price = *fields.GetItem(priceIndex);
    QString value = Basket.GetFieldValue(entry, price.GetKey(entry.ItemKind, true));
    // Only catalogue parts go through the plug-ins. The price passes two chains in turn: the first
    // starts from the basket value, the second from the result of the first and also gets the
    // item's index. Other kinds keep the basket value, and both ways end in FormatPrice.
    if (entry.ItemKind == BasketItemKind::Mechanik && PluginManager) {
        const TSimpleEntryFixedFields &fixed = entry.Fixed;
        QString chained;
        ChainPluginPrice(PluginManager, fixed.KVari, fixed.KVer, chained, value, fixed.KLfdNr);
        QString atPosition;
        ChainPluginPriceAt(
            PluginManager, fixed.KVari, fixed.KVer, atPosition, chained, fixed.KLfdNr, index);
        value = atPosition;
    }
    return FormatPrice(value);
}

std::unique_ptr<TZubRecordMitZusatz> TOrderToFileWriterBase::BuildItemRecord(
    int index, const TStuecklistenFelderTyp &fields)
{
    auto record = std::make_unique<TZubRecordMitZusatz>();
    const int kind = GetItemKind(index);
    for (int i = 0; i < fields.Count(); ++i) {
        // The key depends on the item's kind, so one column can read different fields for a
        // catalogue part and a schematic part. Additional data belongs to the whole item, so
        // repeated assignments in this loop store the same text.
        const QString key = fields.GetItem(i)->GetKey(kind, true);
        QString addData;
        QString value;
        GetEntryValue(index, addData, value, key);
        record->SetValue(AfterFirstPoint(key), value);
        if (!addData.isEmpty())
            record->SetZusatz(addData);
    }
    // Must follow the loop, since it overwrites the price stored there with the one from
    // GetPriceText. A kind without a name for the price column is left alone.
    const int priceIndex = fields.IndexOfPriceField();
    if (priceIndex >= 0 && PricesShown()) {
        const QString field = fields.GetItem(priceIndex)->GetFieldName(kind);
        if (!field.isEmpty())
            record->SetValue(field, GetPriceText(index, fields));
    }
    return record;
}

QString TOrderToFileWriterBase::FieldCaption(const TStuecklistenFeldTyp &field) const
{
    return field.Text.GetTextWithFallback(Language);
}

// --- plug-ins and names ----------------------------------------------------------------------

void TOrderToFileWriterBase::CollectPluginHeaderFields(
    QStringList &names, QStringList &values, bool append)
{
    if (!append) {
        names.clear();
        values.clear();
    }
    const QList<TPluginOrderField> fields = CollectPluginOrderFields(PluginManager, Language);
    TZubRecord scratch;
    const QStringList answers
        = PluginOrderFieldValues(PluginManager, fields, &scratch, &OrderHeader, false);
    for (int i = 0; i < fields.size(); ++i) {
        names.append(fields.at(i).Name);
        // A missing answer becomes an empty string, which keeps names and values the same length;
        // the writers walk both lists with one index.
        values.append(answers.value(i));
    }
}

// A usage name moves its mark to the front: "K_MENGE.V" becomes "V" plus the fixed form of
// "K_MENGE". A name in square brackets loses them and gets "VIRT_" instead. The prefix is added
// after FixElementName, so it is not changed by it.
QString TOrderToFileWriterBase::MakeTagName(const QString &text)
{
    QString rest = text;
    QString prefix;
    if (rest.endsWith(u".V"_s)) {
        rest.chop(2);
        prefix = u"V"_s;
    } else if (rest.startsWith(u'[') && rest.endsWith(u']')) {
        rest.replace(u'[', u' ').replace(u']', u' ');
        prefix = u"VIRT_"_s;
    }
    return prefix + TFileExportXML::FixElementName(rest.trimmed());
}
