#pragma once

// The prices of a quote or order of the quotation database: the currencies
// and conversion factor of an order, and the unit and package prices, pack
// sizes, discounts and limits of its items for one section (the quote's
// columns OI_Q... or the order's OI_O...). What the quote and order windows
// share, kept apart from them: the base and dealer country lists and the
// lookup lists of the terms fields. Nothing here writes to a database.

#include "quotation/zub_lookup_fields.h"

#include "catalogue/zub_prices.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

class TBasketItem;
class TBasketItemCalcData;
class TOrder;
class TRabattsatzRecs;
class TZubConfig;
class TZubDbs;
class TZubRecord;

// The two sections of the quotation configuration.
inline constexpr QStringView QuoteSection = u"QUOTATION\\Quote";
inline constexpr QStringView OrderSection = u"QUOTATION\\Order";

// A stored list price that is no number: the material (or part number) and
// the stored text.
struct TUnreadablePrice {
    QString Material;
    QString Text;
};

class TOrderFormLogic
{
public:
    // The country lists (from the quotation configuration, or the
    // catalogue's USER\Preis\LandCodes in authoring mode or while the
    // quotation configuration has none), the interface languages and the
    // lookup lists. The catalogue database is read for price and material
    // rows; none of the three is owned.
    TOrderFormLogic(TZubConfig &catalogueConfig, TZubConfig &quotationConfig, TZubDbs &catalogue);

    TLandCodeRecs FLandCodes;
    TLandCodeRecs FDealerLandCodes;
    TLookupFields FLookupFields;
    QStringList FViewerLanguages;

    // Base currency and country from the quotation configuration, the used
    // ones from the dealer's selection where the order has none yet, the
    // factor (1 for equal currencies or without a dealer record, else the
    // dealer record's rate) and the quote items' tax rate.
    void InitOrderCurrencies(TOrder &order);
    // The discount, limit, pack size, unit and package price of every item
    // of the order in the section; previousFactor is the order's factor when
    // the prices were computed last. An item of a kind without price rows
    // raises "Not Implemented"; the items before it keep their new values.
    // A stored price that is no number counts as no price row for its item
    // and is reported once (TakeUnreadablePrices).
    void CalcItemPrices(const QString &section, TOrder &order, const TZubDecimal &previousFactor);
    // The unreadable stored prices found since the last call, each material
    // and text once for the life of this object.
    QList<TUnreadablePrice> TakeUnreadablePrices();
    // The item's price-list row in the order's base currency and country; a
    // kind other than catalogue or schematic part raises "Not Implemented".
    bool FindPriceRecord(
        TZubDbs &database, TZubRecord &record, const TOrder &order, const TBasketItem &item) const;
    // "TABLE.FIELD" of the section's price: the quotation configuration's
    // choice, else the first the catalogue offers, else empty.
    QString GetSelectedPriceField(const QString &section) const;

private:
    // Sets the item's discount and limit from the discount table.
    void ApplyDiscountRate(const TOrder &order, const TBasketItem &item, TBasketItemCalcData &calc,
        const QString &categoryField, const TRabattsatzRecs &discounts,
        const QString &discountGroup) const;
    bool ReadMaterial(TZubRecord &record, const TBasketItem &item) const;
    void ReportUnreadablePrice(const TBasketItem &item, const QString &text);

    TZubConfig &m_catalogueConfig;
    TZubConfig &m_quotationConfig;
    TZubDbs &m_catalogue;
    QSet<QString> m_reportedPrices;
    QList<TUnreadablePrice> m_unreadablePrices;
};

// The largest amount a price, rate or charge editor takes, and the largest
// quantity of an item: their product keeps every decimal of a unit price
// (MaxScale decimals) within the range of a decimal.
TPrice MaxMoneyAmount();
inline constexpr int MaxItemQuantity = 999999999;

// round(value * 100) / 100, ties to even on the hundredths.
TPrice RoundToCents(const TPrice &value);

struct TItemPrices {
    TPrice Unit;
    TPrice Package;
};
// The unit and package price of a net price (converted, with an item-price
// discount applied): with unit prices the unit price is rounded to cents and
// the package price is pack size times that unit price; with package prices
// the package price is rounded and the unit price is its share of one piece.
// Without a pack size (below 1) both are the net price rounded to cents.
TItemPrices ItemPricesFromNet(const TPrice &net, int packSize, bool packagePrices);
