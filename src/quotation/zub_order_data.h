#pragma once

// One quote or order of the quotation database as a flat set of named
// values GROUP.FIELD with a caption per group and per field: the items
// (POS), the additional charges (ADDCHARGES), the four address groups, the
// order's own and computed values (MISC) and the header values of the HTML
// export (HEADER). A quote and an order are one record at two stages: the
// quote stage (0) uses the quote columns of the items, the order stage (1)
// the order columns. The stage is set before loading.

#include "orders/zub_order_fields.h"
#include "quotation/zub_quotation_currency.h"

#include <QString>
#include <QStringList>

#include <memory>

// The date of a time stamp (yyyyMMdd...) in the short format of the locale;
// today for a stamp without a valid date.
QString OrderStampAsDate(const QString &stamp);

class TBasketItem;
class TOrder;
class TZubConfig;
class TZubDbsBase;

class TZubOrderData
{
public:
    static constexpr QStringView PosGroup = u"POS";
    static constexpr QStringView ChargesGroup = u"ADDCHARGES";
    static constexpr QStringView MiscGroup = u"MISC";
    static constexpr QStringView HeaderGroup = u"HEADER";

    TZubOrderData();
    virtual ~TZubOrderData();
    TZubOrderData(const TZubOrderData &) = delete;
    TZubOrderData &operator=(const TZubOrderData &) = delete;

    // 0 the quote stage, 1 the order stage.
    quint8 Stage = 0;

    // Builds the item field layout and the value names.
    virtual void LoadFieldConfig(TZubConfig &config);
    // Keeps the database, loads the order by its id, then LoadFieldConfig.
    virtual void Load(const QString &orderId, TZubConfig &config, TZubDbsBase *database);
    // Mode 2 (the charges table) lists ADDCHARGES and MISC only, any other
    // mode every group but ADDCHARGES.
    virtual void GetGroups(QStringList &list, int mode) const;
    virtual void GetFields(const QString &group, QStringList &list, int mode) const;
    virtual QString GetGroupCaption(const QString &group) const;
    // The caption of HEADER.<field>.
    virtual QString GetHeaderCaption(const QString &name) const;
    virtual QString GetFieldCaption(
        const QString &group, const QString &field, const QString &language) const;
    // The value of GROUP.FIELD for the position (counted among the stage's
    // items) and the charge index; formatted chooses display texts. The
    // typed name receives a POS value's table-field name.
    virtual QString GetValue(int position, int charge, bool formatted, TZubConfig &config,
        QString &typedName, const QString &name);
    // HEADER.DEALER-LOGO: the dealer logo file of the quotation database's
    // configuration.
    virtual QString GetHeaderValue(const QString &name) const;
    // The stage's items; -1 without order.
    virtual int GetPositionCount() const;
    virtual int GetChargeCount() const;

    // True when the address of the group (2 Bill, 3 Deliver; as GetValue
    // prints it for the stage) has a line to print.
    bool HasAddress(int group) const;

    bool IsOrderFinished() const;
    bool IsQuoteFinished() const;

    const TOrder &Order() const { return *m_order; }
    TOrder &Order() { return *m_order; }
    const QStringList &ValueNames() const { return m_valueNames; }
    const TStuecklistenFelderTyp &ItemLayout() const { return m_layout; }

    // The address group (0 Supplier, 1 Buyer, 2 Bill, 3 Deliver) and field
    // (0 to 13) names, their translated captions, and the index of a field
    // name (the last matching row; 0 when none matches).
    static QString GetAddressGroupName(int index);
    static QString GetAddressFieldName(int index);
    static QString GetAddressGroupCaption(int index);
    static QString GetAddressFieldCaption(int index);
    static int IndexOfAddressField(const QString &name);
    static int IndexOfAddressGroup(const QString &name);

private:
    QString GetItemValue(const TBasketItem &item, const QString &name, QString &typedName) const;
    QString GetMiscValue(int position, const QString &field, bool formatted, TZubConfig &config);
    QString GetAddressValue(int group, const QString &field) const;
    // The item layout entry a value name stands for.
    const TStuecklistenFeldTyp *FindEntry(const QString &name) const;
    static QString EntryName(const TStuecklistenFeldTyp &entry);

    QStringList m_valueNames;
    std::unique_ptr<TOrder> m_order;
    TStuecklistenFelderTyp m_layout;
    TZubDbsBase *m_database = nullptr;
};
