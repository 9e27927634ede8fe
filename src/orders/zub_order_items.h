#pragma once

// The items of a quotation or order (table ORDERITEM): the part's keys, its
// basket item kind, free additional values ("details", kept in OI_DETAILS)
// and two parallel sets of price and quantity columns, OI_Q... for the
// quotation and OI_O... for the order, each worked out by its calculator from
// the value the user changed. Numbers are texts with "." written and either
// separator read.

#include "orders/zub_order_records.h"

#include "foundation/containers/zub_maps.h"
#include "foundation/text/zub_decimal.h"

#include <QString>
#include <QStringList>

class TStuecklistenFeldTyp;
class TStuecklistenFelderTyp;
class TVisObject;
class TZubRecord;

// The price calculator of one side of an item, on the item's current values.
class TBasketItemCalcData
{
public:
    static constexpr int QuoteSide = 0;
    static constexpr int OrderSide = 1;

    TBasketItemCalcData(TZubRecord &values, int side);

    int Side() const { return m_side; }

    bool InStage() const; // OI_ISQUOTE / OI_ISORDER
    TZubDecimal ItemPrice() const;
    void SetItemPrice(const TZubDecimal &value);
    TZubDecimal PackagePrice() const;
    void SetPackagePrice(const TZubDecimal &value);
    TZubDecimal Tax() const;
    void SetTax(const TZubDecimal &value);
    int PackSize() const;
    void SetPackSize(int value);
    TZubDecimal UserQuantity() const; // as entered
    void SetUserQuantity(const TZubDecimal &value);
    TZubDecimal Quantity() const; // effective
    void SetQuantity(const TZubDecimal &value);
    bool HasQuantity() const;
    TZubDecimal PackageQuantity() const;
    void SetPackageQuantity(const TZubDecimal &value);
    TZubDecimal Discount() const; // percent: negative a reduction, positive a surcharge
    void SetDiscount(const TZubDecimal &value);
    TZubDecimal Limit() const;
    void SetLimit(const TZubDecimal &value);
    TZubDecimal TotalPrice() const;
    void SetTotalPrice(const TZubDecimal &value);
    bool UserPrice() const;
    void SetUserPrice(bool value);

    // Item price, discount, limit and total, and the texts of both
    // quantities.
    void CopyFrom(const TBasketItemCalcData &other);
    // Derives the counterpart of the changed "TABLE.FIELD" (empty: a general
    // recalculation), the effective quantity (rounded up to whole packs with
    // packRounding) and the total, with the discount when the total stored
    // before exceeds the limit and noDiscount is clear. Outside its stage the
    // total is 0.
    void Recalculate(bool packRounding, bool noDiscount, const QString &changedField);

private:
    QString Column(const char16_t *quote, const char16_t *order) const;
    TZubDecimal Number(const QString &column) const;
    void SetNumber(const QString &column, const TZubDecimal &value);

    TZubRecord &m_values;
    int m_side;
};

class TBasketItem : public TZubOrderBaseDatenSatz
{
public:
    TBasketItem();

    TMapStrToStr Details;
    TBasketItemCalcData QuoteCalc;
    TBasketItemCalcData OrderCalc;

    void UpdateReferences(TZubDbsBase &) override { }
    void DeleteReferences(TZubDbsBase &) override { }
    bool IsInUse(TZubDbsBase &) override { return false; }
    // The row, then its details.
    void LoadFromRecord(TZubDbsBase &database, const TZubRecord &record, bool remember) override;
    // The row with the price and quantity texts of both sides normalised,
    // then its details.
    void LoadByKey(TZubDbsBase &database, const QStringList &keyValues) override;
    // The row, then its details.
    void Insert(TZubDbsBase &database, QStringList *errorLines) override;
    void Update(TZubDbsBase &database, QStringList *errorSink) override;

    // The record, the details and both calculators' values.
    void CopyFrom(TZubDbsBase &database, const TBasketItem &other);

    int ItemKind() const;
    void SetItemKind(int kind);
    bool IsInQuote() const;
    bool IsInOrder() const;
    void SetInQuote(bool value);
    void SetInOrder(bool value);
    // A catalogue part without parts-list keys; a schematic part never;
    // kits and variants raise "Not implemented".
    bool IsManualItem() const;

    int DetailCount() const { return int(Details.Count()); }
    // Nothing for an index outside the details.
    void GetDetailValue(int index, QString &value) const;

    // The value of a column name ("TABLE.FIELD"); usage columns are details
    // under the name followed by ".V".
    QString GetFieldValue(const QString &name, bool usage) const;
    void SetFieldValue(const QString &name, bool usage, const QString &value);
    // What a grid shows of the column: a price column with two decimals;
    // with visual, a column of a table other than ORDERITEM as the HTML of
    // its value by the field's type (wrapped) in the language.
    QString GetDisplayText(const TStuecklistenFeldTyp &column, TVisObject *formatter, bool visual,
        const QString &language) const;
    // The values of the additional-data block of the item's kind (empty
    // ones skipped), joined by "<br>" (html; values of tables other than
    // ORDERITEM as their HTML, unwrapped, and the whole in "<html>" tags,
    // also when empty) or CR LF; empty without a block for the kind.
    QString GetAddDataText(const TStuecklistenFelderTyp &columns, TVisObject *formatter, bool html,
        const QString &language) const;

    void SetOrderId(const QString &value) { SetFieldValueOf(QStringLiteral("OI_OID"), value); }
    void SetLfdNr(const QString &value) { SetFieldValueOf(QStringLiteral("OI_LFDNR"), value); }
    QString KVari() const { return FieldValue(QStringLiteral("OI_KVARI")); }
    void SetKVari(const QString &value) { SetFieldValueOf(QStringLiteral("OI_KVARI"), value); }
    QString KVer() const { return FieldValue(QStringLiteral("OI_KVER")); }
    void SetKVer(const QString &value) { SetFieldValueOf(QStringLiteral("OI_KVER"), value); }
    QString KLfdNr() const { return FieldValue(QStringLiteral("OI_KLFDNR")); }
    void SetKLfdNr(const QString &value) { SetFieldValueOf(QStringLiteral("OI_KLFDNR"), value); }
    QString MatNr() const { return FieldValue(QStringLiteral("OI_MATNR")); }
    void SetMatNr(const QString &value) { SetFieldValueOf(QStringLiteral("OI_MATNR"), value); }
    QString MVer() const { return FieldValue(QStringLiteral("OI_MVER")); }
    void SetMVer(const QString &value) { SetFieldValueOf(QStringLiteral("OI_MVER"), value); }
    QString Schema() const { return FieldValue(QStringLiteral("OI_SCHEMA")); }
    void SetSchema(const QString &value) { SetFieldValueOf(QStringLiteral("OI_SCHEMA"), value); }
    QString SchemaVer() const { return FieldValue(QStringLiteral("OI_SCHEMAVER")); }
    void SetSchemaVer(const QString &value)
    {
        SetFieldValueOf(QStringLiteral("OI_SCHEMAVER"), value);
    }
    QString ItemType() const { return FieldValue(QStringLiteral("OI_ITEMTYPE")); }
    void SetItemType(const QString &value)
    {
        SetFieldValueOf(QStringLiteral("OI_ITEMTYPE"), value);
    }
    QString ItemId() const { return FieldValue(QStringLiteral("OI_ITEMID")); }
    void SetItemId(const QString &value) { SetFieldValueOf(QStringLiteral("OI_ITEMID"), value); }
    QString PartNo() const { return FieldValue(QStringLiteral("OI_PARTNO")); }
    void SetPartNo(const QString &value) { SetFieldValueOf(QStringLiteral("OI_PARTNO"), value); }
    QString PartVer() const { return FieldValue(QStringLiteral("OI_PARTVER")); }
    void SetPartVer(const QString &value) { SetFieldValueOf(QStringLiteral("OI_PARTVER"), value); }

private:
    void ReadDetails(TZubDbsBase &database);
    void WriteDetails(TZubDbsBase &database);
};

// An ORDERITEM price column of either side.
bool IsPriceColumn(const QString &name);
// The item's values of the columns (their keys for the item's kind).
void GetOrderFieldValues(
    const TBasketItem &item, const TStuecklistenFelderTyp &columns, QStringList &values);
// Sets the columns' values (values holds at least one per column), the
// additional data of the item's kind when given, and with a quantity column
// the quote side's quantity and user quantity from the text (a text that is
// no number raises).
void SetOrderFieldValues(TBasketItem &item, const TStuecklistenFelderTyp &columns,
    const QStringList &values, const QString &quantityText, const QStringList *addDataValues);
