#pragma once

// The order database: the quotations and orders of the quotation system,
// kept apart from the catalogue database in tables of their own (KEYVALUE,
// USERTAB, ADDRESS, ORDERTAB, ORDERITEM), described as a data dictionary in
// the same rows the catalogue's built-in tables use. Numbers, prices and
// dates are text fields. Besides, the small vocabularies of orders: package
// price types, discount calculation types, delivery terms, transport types
// and the quotation system's default lookup fields.

#include "config/zub_config.h"

#include <QString>
#include <QStringList>

#include <array>
#include <span>

class TZubDataBaseDescription;
class TZubDbsBase;

// The tables of the quotations and orders and of their items.
inline const QString OrderTable = QStringLiteral("ORDERTAB");
inline const QString OrderItemTable = QStringLiteral("ORDERITEM");

// The order database versions this program describes.
inline constexpr double OrderDatabaseVersion22 = 2.2;
inline constexpr double OrderDatabaseVersion23 = 2.3;

// Adds KEYVALUE, USERTAB, ADDRESS, ORDERTAB and ORDERITEM of the version
// (ORDERITEM's item-kind and schematic columns from 2.3), each with its
// fields and indexes, and normalises the lengths.
void BuildOrderDataBaseDescription(TZubDataBaseDescription &description, double version);
// Creates the tables of the version in the open database (or brings
// existing ones to it); what cannot be done goes to the error list.
void CreateOrderDatabaseTables(TZubDbsBase &database, double version, QStringList *errors);

// The configuration of an order database: its project file names the
// database kind and connection like a catalogue's, and its data dictionary
// holds the order tables of OrderVersion.
class TZubOrderConfig : public TZubConfigExe
{
    Q_OBJECT

public:
    explicit TZubOrderConfig(
        QObject *parent = nullptr, double orderVersion = OrderDatabaseVersion23);

    double OrderVersion() const { return m_orderVersion; }

protected:
    void FillDefaultDataBaseDescription(TZubDataBaseDescription &description, double) override;

private:
    double m_orderVersion;
};

// --- package price types ("ptSingle", "ptPackage") -----------------------------
inline constexpr int PackagePriceSingle = 0;
inline constexpr int PackagePricePackage = 1;
// 1 exactly for "ptPackage"; 0 for any other text.
int IsPackagePriceType(const QString &text);

// --- discount calculation types ("dtcPosPrice", "dtcItemPrice") ------------------
inline constexpr int DiscountOnPositionPrice = 0;
inline constexpr int DiscountOnItemPrice = 1;
// "dtcItemPrice" for 1, "dtcPosPrice" for any other number.
QString DiscountTypeCalcText(int type);
// 0 exactly for "dtcPosPrice"; 1 for any other text.
int DiscountTypeCalcFromText(const QString &text);

// --- delivery terms, transport types, lookup fields ---------------------------------

struct TOrderLookupValue {
    const char16_t *Code;
    const char16_t *Text; // a "!!" text
};

// The Incoterms codes with their texts, in their order.
extern const std::array<TOrderLookupValue, 13> DeliveryTerms;
// The default transport types; their codes are empty.
extern const std::array<TOrderLookupValue, 3> DefaultTransportTypes;

struct TOrderLookupField {
    const char16_t *Name;
    const char16_t *Caption; // a "!!" text
    bool IsRef;
    std::span<const TOrderLookupValue> Values;
};

// The quotation system's lookup fields when its configuration has none.
extern const std::array<TOrderLookupField, 2> DefaultLookupFields;

// The untranslated text of the code (exact comparison); the code itself
// when it is none of the delivery terms.
QString DeliveryTermText(const QString &code);
