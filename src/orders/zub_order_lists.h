#pragma once

// What a quotation or order holds besides its row: its items in order (a
// TBasket over ORDERITEM) and its additional charges (freight, packing ...),
// and the display number of the next order. The charges are kept as text
// with "." as decimal separator and read with either separator.

#include "orders/zub_order_items.h"

#include <QString>

#include <memory>
#include <vector>

class TZubConfig;
class TZubDbsBase;

// The two stages of an order; any other number counts as the order stage in
// the sums.
inline constexpr int QuoteStage = 0;
inline constexpr int OrderStage = 1;

class TBasket
{
public:
    int Count() const { return int(m_items.size()); }
    // Index errors raise the list's index error.
    TBasketItem *GetItem(int index) const;
    TBasketItem *Add(std::unique_ptr<TBasketItem> item);
    void Clear() { m_items.clear(); }
    void Delete(int index);

    // The items in the stage (0 quotation, 1 order); 0 for another stage.
    int CountInStage(int stage) const;
    // The list index of the stage's n-th item (from 0); -1 when fewer.
    int IndexOfNthInStage(int stage, int n) const;
    // The first item with exactly these keys; -1 when none.
    int IndexOfAssemblyItem(const QString &kVari, const QString &kVer, const QString &kLfdNr,
        const QString &matNr, const QString &mVer) const;
    int IndexOfSchematicItem(const QString &schema, const QString &schemaVer,
        const QString &itemType, const QString &itemId, const QString &partNo,
        const QString &partVer) const;

    // Copies of the other's items.
    void Assign(TZubDbsBase &database, const TBasket &other);
    void SetOrderId(const QString &id);
    void SetAllInQuote(bool value);
    void SetAllInOrder(bool value);

    // Appends the order's items in their natural OI_LFDNR order (1, 2, 10);
    // the list is not emptied first.
    void LoadFromDatabase(TZubDbsBase &database, const QString &orderId);
    // Rewrites the order's items numbered from 1 in list order, in one
    // transaction.
    void SaveToDatabase(TZubDbsBase &database, const QString &orderId);

    // The stage's totals of all items, in the stage or not; the tax of each
    // item's total by its tax percent; net plus tax.
    double SumTotal(int stage) const;
    double SumTax(int stage) const;
    double SumGross(int stage) const;

private:
    const TBasketItemCalcData &Calc(const TBasketItem &item, int stage) const;

    std::vector<std::unique_ptr<TBasketItem>> m_items;
};

class TAdditionalCharge
{
public:
    QString Description;
    double Amount = 0;
    double Tax = 0; // percent
};

class TAdditionalCharges
{
public:
    int Count() const { return int(m_items.size()); }
    // Index errors raise the list's index error.
    TAdditionalCharge *GetItem(int index) const;
    TAdditionalCharge *Add(std::unique_ptr<TAdditionalCharge> charge);
    void Clear() { m_items.clear(); }
    void Delete(int index);

    TAdditionalCharge *AddCharge(const QString &description, double amount, double tax);
    // Numbers with either decimal separator; a text that is no number is 0.
    TAdditionalCharge *AddChargeFromText(
        const QString &description, const QString &amount, const QString &tax);
    void Assign(const TAdditionalCharges &other);
    bool Contains(const QString &description) const;

    // "Description=", "Amount=" and "Tax=" entries per charge, each followed
    // by the separator; the numbers with two decimals and ".".
    QString SaveToText(const QString &separator) const;
    // Clears, then one charge per three entries of the text.
    void LoadFromText(const QString &separator, const QString &text);
    // Below the key: the attribute Count and a sub-key AdditionalCharge<i>
    // per charge with Description, Amount and Tax.
    void ReadFromConfig(TZubConfig &config, const QString &key);
    void WriteToConfig(TZubConfig &config, const QString &key) const;

    // The amounts with a tax above 0, with a tax of 0, both (a negative tax
    // enters neither); the tax of the taxed ones; every amount with its tax.
    double SumTaxed() const;
    double SumUntaxed() const;
    double SumNet() const;
    double SumTax() const;
    double SumGross() const;

private:
    std::vector<std::unique_ptr<TAdditionalCharge>> m_items;
};

// The display number of the next order: the largest O_DISPID (a text that is
// no number counts as 0) plus 1, with at least six digits ("000001" for the
// first).
QString NextOrderDisplayId(TZubDbsBase &database);
