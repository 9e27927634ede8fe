#pragma once

// A quotation and the order made from it: one row of ORDERTAB (TOrder) with
// its items in order (a TBasket over ORDERITEM), its additional charges
// (freight, packing ...), free detail values and its four order addresses;
// and the display number of the next order. The charges are kept as text
// with "." as decimal separator and read with either separator.

#include "orders/zub_order_address.h"
#include "orders/zub_order_items.h"

#include <QDateTime>
#include <QString>

#include <array>
#include <memory>
#include <utility>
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
    TZubDecimal SumTotal(int stage) const;
    TZubDecimal SumTax(int stage) const;
    TZubDecimal SumGross(int stage) const;

private:
    const TBasketItemCalcData &Calc(const TBasketItem &item, int stage) const;

    std::vector<std::unique_ptr<TBasketItem>> m_items;
};

class TAdditionalCharge
{
public:
    QString Description;
    TZubDecimal Amount;
    TZubDecimal Tax; // percent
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

    TAdditionalCharge *AddCharge(
        const QString &description, const TZubDecimal &amount, const TZubDecimal &tax);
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
    TZubDecimal SumTaxed() const;
    TZubDecimal SumUntaxed() const;
    TZubDecimal SumNet() const;
    TZubDecimal SumTax() const;
    TZubDecimal SumGross() const;

private:
    std::vector<std::unique_ptr<TAdditionalCharge>> m_items;
};

// The display number of the next order: the largest O_DISPID (a text that is
// no number counts as 0) plus 1, with at least six digits ("000001" for the
// first).
QString NextOrderDisplayId(TZubDbsBase &database);

// A quotation, and the order it becomes: created (a quotation in work) →
// quotation finished (FinishQuote) → order finished (FinishOrder). Saving
// writes the row with its items, details, charges and addresses; deleting
// it deletes its items first.
class TOrder : public TZubOrderBaseDatenSatz
{
public:
    TOrder();

    // Free values of the quotation screens ("DeliveryTerm", "PaymentTerm",
    // "OrderNumber" ...), kept in O_DETAILS.
    TMapStrToStr Details;
    TBasket Items;
    TAdditionalCharges Charges;
    // Their kinds are fixed; they are kept in O_ADRDATA as the content of a
    // configuration file, each under "BestellAdressen" and its kind's key
    // suffix.
    TZubBestAdress ReceiverAddress;
    TZubBestAdress BillingAddress;
    TZubBestAdress DeliveryAddress;
    TZubBestAdress SenderAddress;

    // Empties the items, then the record.
    void Clear() override;
    // The order's items go with it.
    void DeleteReferences(TZubDbsBase &database) override;
    // A changed O_ID moves the items along.
    void UpdateReferences(TZubDbsBase &database) override;
    bool IsInUse(TZubDbsBase &) override { return false; }
    // The row, then its items in their order, details, charges and
    // addresses (none of them when the row is missing).
    void LoadByKey(TZubDbsBase &database, const QStringList &keyValues) override;
    void LoadById(TZubDbsBase &database, const QString &id) { LoadByKeyValues(database, { id }); }
    // The row, then items, details, charges and addresses, in one
    // transaction.
    void Insert(TZubDbsBase &database, QStringList *errorLines) override;
    void Update(TZubDbsBase &database, QStringList *errorSink) override;
    // Inserts the order under the next display number, both in one
    // transaction; when another program took the number before the commit,
    // the next one is tried.
    void InsertWithNextDisplayId(TZubDbsBase &database);
    // How often InsertWithNextDisplayId tries.
    static constexpr int DisplayIdAttempts = 20;

    // The record, the details and copies of items, charges and addresses.
    void CopyFrom(TZubDbsBase &database, const TOrder &other);
    // A new quotation based on this one, saved; its O_ID.
    void CreateFollowUp(TZubDbsBase &database, QString &newId);
    // Closes the quotation: its user and time; every item's order quantities
    // become its quotation quantities.
    void FinishQuote();
    // Closes the order: an order not finished before takes every item into
    // the order (with the quotation quantities where it has none); then its
    // user and time.
    void FinishOrder();
    bool IsQuoteFinished() const { return !FieldText(u"O_QFTIME").isEmpty(); }
    bool IsOrderFinished() const { return !FieldText(u"O_OFTIME").isEmpty(); }

    // Stage 0 the quotation (items and charges), any other the order (items
    // alone).
    TZubDecimal SumNet(int stage) const;
    TZubDecimal SumTax(int stage) const;
    TZubDecimal SumGross(int stage) const;

    // Empty when absent; an empty value removes the key.
    QString GetDetail(const QString &key) const;
    void SetDetail(const QString &key, const QString &value);
    // Any ORDERTAB field of the current row; empty when it lacks the field.
    using TZubOrderBaseDatenSatz::GetFieldText;
    QString GetFieldText(const QString &field) const { return FieldText(field); }

    // Copies into the address of that role, kind included.
    void SetReceiverAddress(const TZubBestAdress &address) { ReceiverAddress.Assign(address); }
    void SetBillingAddress(const TZubBestAdress &address) { BillingAddress.Assign(address); }
    void SetDeliveryAddress(const TZubBestAdress &address) { DeliveryAddress.Assign(address); }
    void SetSenderAddress(const TZubBestAdress &address) { SenderAddress.Assign(address); }

    // The fields (a setter adds a missing field).
    QString Id() const { return FieldText(u"O_ID"); }
    // Also the order id of every item.
    void SetId(const QString &value);
    QString DispId() const { return FieldText(u"O_DISPID"); }
    void SetDispId(const QString &value) { SetFieldValueOf(QStringLiteral("O_DISPID"), value); }
    void SetBaseId(const QString &value) { SetFieldValueOf(QStringLiteral("O_BASEID"), value); }
    QString UserId() const { return FieldText(u"O_UID"); }
    void SetUserId(const QString &value) { SetFieldValueOf(QStringLiteral("O_UID"), value); }
    QString DealerId() const { return FieldText(u"O_DEALERID"); }
    void SetDealerId(const QString &value) { SetFieldValueOf(QStringLiteral("O_DEALERID"), value); }
    QString DealerAddressId() const { return FieldText(u"O_DEALADR"); }
    void SetDealerAddressId(const QString &value)
    {
        SetFieldValueOf(QStringLiteral("O_DEALADR"), value);
    }
    QString SupplierId() const { return FieldText(u"O_SUPPLID"); }
    void SetSupplierId(const QString &value)
    {
        SetFieldValueOf(QStringLiteral("O_SUPPLID"), value);
    }
    QString SupplierAddressId() const { return FieldText(u"O_SUPPLADR"); }
    void SetSupplierAddressId(const QString &value)
    {
        SetFieldValueOf(QStringLiteral("O_SUPPLADR"), value);
    }
    QString BillingId() const { return FieldText(u"O_BILLID"); }
    void SetBillingId(const QString &value) { SetFieldValueOf(QStringLiteral("O_BILLID"), value); }
    QString DeliveryId() const { return FieldText(u"O_DELIVID"); }
    void SetDeliveryId(const QString &value)
    {
        SetFieldValueOf(QStringLiteral("O_DELIVID"), value);
    }
    QString CreateUser() const { return FieldText(u"O_CUSER"); }
    void SetCreateUser(const QString &value) { SetFieldValueOf(QStringLiteral("O_CUSER"), value); }
    QDateTime CreateTime() const { return DateTimeField(u"O_CTIME"); }
    void SetCreateTime(const QDateTime &value)
    {
        m_record.SetDateTimeValue(QStringLiteral("O_CTIME"), value);
    }
    QString QuoteFinishUser() const { return FieldText(u"O_QFUSER"); }
    void SetQuoteFinishUser(const QString &value)
    {
        SetFieldValueOf(QStringLiteral("O_QFUSER"), value);
    }
    QDateTime QuoteFinishTime() const { return DateTimeField(u"O_QFTIME"); }
    void SetQuoteFinishTime(const QDateTime &value)
    {
        m_record.SetDateTimeValue(QStringLiteral("O_QFTIME"), value);
    }
    QString OrderFinishUser() const { return FieldText(u"O_OFUSER"); }
    void SetOrderFinishUser(const QString &value)
    {
        SetFieldValueOf(QStringLiteral("O_OFUSER"), value);
    }
    QDateTime OrderFinishTime() const { return DateTimeField(u"O_OFTIME"); }
    void SetOrderFinishTime(const QDateTime &value)
    {
        m_record.SetDateTimeValue(QStringLiteral("O_OFTIME"), value);
    }
    int SavePage() const { return FieldText(u"O_SAVEPAGE").toInt(); }
    void SetSavePage(int value)
    {
        SetFieldValueOf(QStringLiteral("O_SAVEPAGE"), QString::number(value));
    }
    QString Comment() const { return FieldText(u"O_COMMENT"); }
    void SetComment(const QString &value) { SetFieldValueOf(QStringLiteral("O_COMMENT"), value); }
    bool Direct() const;
    void SetDirect(bool value)
    {
        SetFieldValueOf(
            QStringLiteral("O_DIRECT"), value ? QStringLiteral("1") : QStringLiteral("0"));
    }
    QString BaseLkz() const { return FieldText(u"O_BASELKZ"); }
    void SetBaseLkz(const QString &value) { SetFieldValueOf(QStringLiteral("O_BASELKZ"), value); }
    QString BaseWkz() const { return FieldText(u"O_BASEWKZ"); }
    void SetBaseWkz(const QString &value) { SetFieldValueOf(QStringLiteral("O_BASEWKZ"), value); }
    QString UseLkz() const { return FieldText(u"O_USELKZ"); }
    void SetUseLkz(const QString &value) { SetFieldValueOf(QStringLiteral("O_USELKZ"), value); }
    QString UseWkz() const { return FieldText(u"O_USEWKZ"); }
    void SetUseWkz(const QString &value) { SetFieldValueOf(QStringLiteral("O_USEWKZ"), value); }
    // With "." as decimal separator.
    TZubDecimal Factor() const;
    void SetFactor(const TZubDecimal &value);
    // Read with DiscountTypeCalcFromText, written with DiscountTypeCalcText.
    int QuoteDiscountTypeCalc() const;
    void SetQuoteDiscountTypeCalc(int type);
    int OrderDiscountTypeCalc() const;
    void SetOrderDiscountTypeCalc(int type);
    // Package rounding of the quotation and of the order stage.
    bool QuoteQuantityRounding() const;
    void SetQuoteQuantityRounding(bool value);
    bool OrderQuantityRounding() const;
    void SetOrderQuantityRounding(bool value);

private:
    QString FieldText(QStringView field) const { return m_record.ValueOrEmpty(field.toString()); }
    QDateTime DateTimeField(QStringView field) const;
    // Items, details, charges and addresses after the row was written.
    void SaveParts(TZubDbsBase &database);
    void WriteAddresses(TZubDbsBase &database);
    void ReadAddresses(TZubDbsBase &database);
    // The four addresses with their keys in the address file.
    std::array<std::pair<TZubBestAdress *, QString>, 4> AddressKeys();
};
