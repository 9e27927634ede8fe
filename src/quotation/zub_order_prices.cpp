/*
 * Sets an order's currencies and computes the unit and package prices of its items.
 * InitOrderCurrencies comes before CalcItemPrices, since price records are looked up by the
 * order's base land and currency and their prices multiplied by its factor. CalcItemPrices reads
 * the section's settings once, then takes each item through discount, list price and pack size to
 * the final prices, which land in the item's quote or order values. Stored prices that cannot be
 * read do not stop the run: they gather in the object until TakeUnreadablePrices hands them over.
 */
#include "quotation/zub_order_prices.h"

#include "quotation/zub_discounts.h"

#include "catalogue/zub_dbs.h"
#include "catalogue/zub_stored_forms.h"
#include "config/zub_config.h"
#include "config/zub_config_routines.h"
#include "foundation/core/zub_exception.h"
#include "foundation/text/zub_string_utils.h"
#include "model/zub_record.h"
#include "orders/zub_order_database.h"
#include "orders/zub_order_fields.h"
#include "orders/zub_order_items.h"
#include "orders/zub_order_lists.h"
#include "orders/orders_logging.h"

#include <utility>


using namespace Qt::StringLiterals;

namespace
{

// "TABLE.FIELD" split at the first point; both empty without one.
void SplitField(const QString &name, QString &table, QString &field)
{
    // Later points stay in the field: "A.B.C" gives "A" and "B.C". Without a point the empty table
    // matches none of the callers' comparisons, so such a setting supplies no value.
    const qsizetype point = name.indexOf(u'.');
    table = point < 0 ? QString() : name.left(point);
    field = point < 0 ? QString() : name.mid(point + 1);
}

// A pack size is a whole number; any other text (a fraction, a number
// beyond the range of int, no number) counts as 0 and is logged.
int PackSizeOf(const QString &text, const QString &field, const TBasketItem &item)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return 0;
    bool ok = false;
    // toInt takes a sign, so "-5" is returned as -5 without a log entry; the price steps treat a
    // size below 1 as no pack size.
    const int size = trimmed.toInt(&ok);
    if (ok)
        return size;
    qCWarning(lcOrders).noquote() << "pack size" << trimmed << "of" << field << "for material"
                                  << item.MatNr() << "is no whole number; taken as 0";
    return 0;
}

// The exact value of a stored price; false for a text that is no exact
// decimal (a word, a number beyond the range). An empty text is 0.
bool ReadListPrice(const QString &text, TPrice &price)
{
    const QString trimmed = text.trimmed();
    // An empty text leaves the price as passed in, so the caller has to hand over a fresh TPrice
    // for it to count as 0.
    return trimmed.isEmpty() || (IsValidPrice(trimmed) && TPrice::TryParse(trimmed, price));
}

} // namespace

TPrice MaxMoneyAmount()
{
    // 99,999,999,999.99
    return TPrice::FromUnits(9999999999999, 2);
}

TPrice RoundToCents(const TPrice &value)
{
    return value.RoundTo(2);
}

TItemPrices ItemPricesFromNet(const TPrice &net, int packSize, bool packagePrices)
{
    if (packSize < 1) {
        // without a pack size the two are one price, rounded as such
        const TPrice price = RoundToCents(net);
        return { price, price };
    }
    // the price that is rounded is the one both derive from, so a package
    // always costs pack size times the unit price it is charged at
    if (!packagePrices) {
        const TPrice unit = RoundToCents(net);
        return { unit, unit * packSize };
    }
    const TPrice package = RoundToCents(net);
    // The unit price is not rounded again: a package of 3 at 10.00 gives a third of 10.00, since a
    // unit of 3.33 would make only 9.99 for the package. The size is at least 1 here, so the
    // division is defined.
    return { package / packSize, package };
}

TOrderFormLogic::TOrderFormLogic(
    TZubConfig &catalogueConfig, TZubConfig &quotationConfig, TZubDbs &catalogue)
    : m_catalogueConfig(catalogueConfig)
    , m_quotationConfig(quotationConfig)
    , m_catalogue(catalogue)
{
    const QString quotationKey = QString::fromUtf16(QuotationLandCodesKey);
    // In authoring mode, or when the quotation configuration lacks the key, both lists come from
    // the one user key of the catalogue; otherwise they are read from two separate keys.
    if (m_catalogueConfig.IsAuthoringMode() || !m_quotationConfig.KeyExists(quotationKey)) {
        FLandCodes.LoadFromConfig(m_catalogueConfig, QString::fromUtf16(UserLandCodesKey));
        FDealerLandCodes.LoadFromConfig(m_catalogueConfig, QString::fromUtf16(UserLandCodesKey));
    } else {
        FLandCodes.LoadFromConfig(m_quotationConfig, quotationKey);
        FDealerLandCodes.LoadFromConfig(
            m_quotationConfig, QString::fromUtf16(QuotationDealerLandCodesKey));
    }
    FViewerLanguages = m_catalogueConfig.GetViewerLanguages(false);
    // Uses FViewerLanguages, so it has to follow the line that fills it.
    FLookupFields.LoadOrBuiltIn(m_quotationConfig, FViewerLanguages);
}

void TOrderFormLogic::InitOrderCurrencies(TOrder &order)
{
    TZubConfig &config = m_quotationConfig;
    // Base currency and land are overwritten on every call, whereas the use currency and land
    // below are filled just when empty, so an order keeps the ones it was given.
    order.SetBaseWkz(
        config.ReadString(u"QUOTATION\\CurrencyConfig\\SelectedCurrency\\Wkz"_s, QString()));
    order.SetBaseLkz(
        config.ReadString(u"QUOTATION\\CurrencyConfig\\SelectedCurrency\\Land"_s, QString()));
    if (order.UseWkz().isEmpty())
        order.SetUseWkz(config.ReadString(
            u"QUOTATION\\CurrencyConfigDealer\\SelectedCurrency\\Wkz"_s, QString()));
    if (order.UseLkz().isEmpty())
        order.SetUseLkz(config.ReadString(
            u"QUOTATION\\CurrencyConfigDealer\\SelectedCurrency\\Land"_s, QString()));
    // Looked up by the use land, hence after its default has been set.
    const TCurrencyRec *dealer = FDealerLandCodes.FindLand(order.UseLkz());
    // The factor stays 1 unless the currencies differ and the land is in the dealer list, whose
    // rate then applies: with a rate of 1.2 a list price of 100 later becomes 120.
    order.SetFactor(1);
    if (dealer && order.BaseWkz() != order.UseWkz())
        order.SetFactor(dealer->Rate());
    // Without a matching land there is no tax rate to copy, and the items keep theirs.
    if (!dealer)
        return;
    for (int i = 0; i < order.Items.Count(); ++i)
        order.Items.GetItem(i)->QuoteCalc.SetTax(dealer->TaxRate);
}

QString TOrderFormLogic::GetSelectedPriceField(const QString &section) const
{
    // The choice stored in the quotation configuration wins over the first field the catalogue
    // offers. An empty result leaves the items without a list price, because CalcItemPrices takes
    // one just from a PREISE field.
    const QString selected
        = m_quotationConfig.ReadString(ConfigSubKey(section, u"SelectedPriceField"_s), QString());
    if (!selected.isEmpty())
        return selected;
    const QStringList offered
        = m_catalogueConfig.ReadStrings(ConfigSubKey(section, u"AvailPriceFields"_s));
    return offered.isEmpty() ? QString() : offered.first();
}

bool TOrderFormLogic::FindPriceRecord(
    TZubDbs &database, TZubRecord &record, const TOrder &order, const TBasketItem &item) const
{
    // The item kind decides which number and version form the key. The base land and currency are
    // used because the conversion by the factor comes later, in CalcItemPrices.
    switch (item.ItemKind()) {
    case BasketItemKind::Mechanik:
        return database.ReadPriceRecord(
            record, item.MatNr(), order.BaseLkz(), order.BaseWkz(), item.MVer());
    case BasketItemKind::EDocu:
        return database.ReadPriceRecord(
            record, item.PartNo(), order.BaseLkz(), order.BaseWkz(), item.PartVer());
    default:
        // Reached when a price, pack size or discount category is to come from PREISE for another
        // kind of item. CalcItemPrices does not catch it, so the items after this one are not
        // calculated.
        throw QKException(u"Not Implemented"_s);
    }
}

bool TOrderFormLogic::ReadMaterial(TZubRecord &record, const TBasketItem &item) const
{
    // Values and field names pair up by position, so both lists have to keep the same order.
    return m_catalogue.ReadRecord(
        record, u"MAT"_s, { item.MatNr(), item.MVer() }, { u"M_MATNR"_s, u"M_VER"_s });
}

void TOrderFormLogic::ApplyDiscountRate(const TOrder &order, const TBasketItem &item,
    TBasketItemCalcData &calc, const QString &categoryField, const TRabattsatzRecs &discounts,
    const QString &discountGroup) const
{
    QString table;
    QString column;
    SplitField(categoryField, table, column);
    QString category;
    TZubRecord row;
    // A setting that names another table, or a record that is not found, leaves the category
    // empty; the discounts are still searched with it.
    if (table == u"MAT" && ReadMaterial(row, item))
        category = row.ValueOrEmpty(column);
    else if (table == u"PREISE" && FindPriceRecord(m_catalogue, row, order, item))
        category = row.ValueOrEmpty(column);
    const TRabattsatzRec *cell = discounts.Find(category, discountGroup);
    // Without a matching cell both values become zero, so a rate from an earlier discount group
    // does not linger. The limit is also zero while the discounts have UseLimit off.
    calc.SetDiscount(cell ? cell->Percent : TZubDecimal());
    calc.SetLimit(cell && discounts.UseLimit ? cell->Limit : TZubDecimal());
}

void TOrderFormLogic::ReportUnreadablePrice(const TBasketItem &item, const QString &text)
{
    const QString material = item.ItemKind() == BasketItemKind::EDocu ? item.PartNo() : item.MatNr();
    // The tab keeps the pair apart: material 12 with text 3x and material 1 with text 23x would
    // otherwise make the same key.
    const QString entry = material + u'\t' + text;
    if (m_reportedPrices.contains(entry))
        return;
    m_reportedPrices.insert(entry);
    qCWarning(lcOrders).noquote() << "stored price" << text << "of material" << material
                                  << "is no number; the item has no list price";
    m_unreadablePrices.append({ material, text });
}

QList<TUnreadablePrice> TOrderFormLogic::TakeUnreadablePrices()
{
    // Hands over the list and leaves it empty. m_reportedPrices is kept, so later calculations of
    // this object do not report the same material and text again.
    return std::exchange(m_unreadablePrices, {});
}

// previousFactor is the factor in force at the last calculation, zero if there was none. A user's
// package price of 120 becomes 150 when the factor goes from 1.2 to 1.5; a second run still given
// 1.2 would make it 187.50.
void TOrderFormLogic::CalcItemPrices(
    const QString &section, TOrder &order, const TZubDecimal &previousFactor)
{
    // Any section other than QuoteSection counts as the order, both for the settings stored in the
    // order and for the item values that change.
    const bool quote = section == QuoteSection;
    // 1. the section's settings go into the order
    const bool rounding
        = m_catalogueConfig.ReadBool(ConfigSubKey(section, u"PackagRounding"_s), false);
    const int discountType = DiscountTypeCalcFromText(m_catalogueConfig.ReadString(
        ConfigSubKey(section, u"DiscountTypeCalc"_s), u"dtcPosPrice"_s));
    if (quote) {
        order.SetQuoteQuantityRounding(rounding);
        order.SetQuoteDiscountTypeCalc(discountType);
    } else {
        order.SetOrderQuantityRounding(rounding);
        order.SetOrderDiscountTypeCalc(discountType);
    }

    // 2. and 3. what every item needs
    const QString discountGroup = order.GetDetail(u"DiscountGroup"_s);
    QString priceTable;
    QString priceColumn;
    SplitField(GetSelectedPriceField(section), priceTable, priceColumn);
    QString packTable;
    QString packColumn;
    SplitField(m_catalogueConfig.ReadString(ConfigSubKey(section, u"PackagingSize"_s), QString()),
        packTable, packColumn);
    const QString categoryField
        = m_catalogueConfig.ReadString(ConfigSubKey(section, u"MatCategoryField"_s), QString());
    const bool packagePrices = IsPackagePriceType(m_catalogueConfig.ReadString(
                                   ConfigSubKey(section, u"PackagePriceType"_s), u"ptSingle"_s))
        == PackagePricePackage;
    TRabattsatzRecs discounts;
    discounts.Load(m_quotationConfig, ConfigSubKey(section, u"Discount\\Discounts"_s));
    const TZubDecimal factor = order.Factor();
    // With another discount type the rate is stored in the item but not worked into its price
    // here.
    const bool itemPriceType = discountType == DiscountOnItemPrice;

    // 4. every item in its order
    for (int i = 0; i < order.Items.Count(); ++i) {
        TBasketItem &item = *order.Items.GetItem(i);
        TBasketItemCalcData &calc = quote ? item.QuoteCalc : item.OrderCalc;
        const TZubDecimal oldDiscount = calc.Discount();
        ApplyDiscountRate(order, item, calc, categoryField, discounts, discountGroup);

        // Starts at zero, so an item with neither a usable list price nor a user price is priced
        // at 0.
        TPrice net;
        TZubRecord row;
        if (priceTable == u"PREISE") {
            TPrice listPrice;
            bool found = FindPriceRecord(m_catalogue, row, order, item);
            if (found && !ReadListPrice(row.ValueOrEmpty(priceColumn), listPrice)) {
                // no price rather than no quote: the other items go on
                found = false;
                ReportUnreadablePrice(item, row.ValueOrEmpty(priceColumn).trimmed());
            }
            if (found) {
                net = factor * listPrice;
            } else if (calc.UserPrice()) {
                const TZubDecimal divisor = oldDiscount / 100 + 1;
                if (!divisor.IsZero())
                    net = (packagePrices ? calc.PackagePrice() : calc.ItemPrice()) / divisor;
            }
        }

        int packSize = 0;
        if (packTable == u"PREISE") {
            // The record is read again because the pack size setting is independent of the price
            // setting: the price step may have read none.
            if (FindPriceRecord(m_catalogue, row, order, item))
                packSize = PackSizeOf(row.ValueOrEmpty(packColumn), packColumn, item);
        } else if (packTable == u"MAT") {
            if (ReadMaterial(row, item))
                packSize = PackSizeOf(row.ValueOrEmpty(packColumn), packColumn, item);
        }
        calc.SetPackSize(packSize);

        // The percentage is added, so a reduction is negative: -10 turns 19.99 into 17.991, which
        // ItemPricesFromNet then rounds to 17.99. Discounting after the rounding would bring back
        // fractions of a cent.
        if (itemPriceType)
            net *= calc.Discount() / 100 + 1;

        if (!calc.UserPrice()) {
            const TItemPrices prices = ItemPricesFromNet(net, packSize, packagePrices);
            calc.SetItemPrice(prices.Unit);
            calc.SetPackagePrice(prices.Package);
        } else {
            // the user's price follows the change of the factor; an order
            // without a factor yet has nothing to convert from
            TPrice price = calc.PackagePrice();
            if (!previousFactor.IsZero())
                price = price * factor / previousFactor;
            // A user's price is based on the package price whatever the section's price type. At
            // 150 with 10 per package the unit is 15; a changed pack size moves the unit price and
            // leaves the package price.
            calc.SetItemPrice(packSize < 1 ? price : price / packSize);
            calc.SetPackagePrice(price);
        }
    }
}
