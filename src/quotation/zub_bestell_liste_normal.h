#pragma once

// The basket as an order list: the user's catalogue basket (its lines and
// configured columns), the order header of BEST_H with its general order
// fields and four addresses, a fixed set of order values (kind, dates,
// shipping, subject, prices, position number) and the order fields that
// plug-ins add. Used when the quotation system is off.

#include "quotation/zub_bestell_liste.h"

#include "model/zub_parts_list_layout.h"
#include "model/zub_record.h"
#include "orders/zub_order_address.h"
#include "orders/zub_simple_basket.h"

#include <array>
#include <memory>

class TPrintTableObject;
class TStuecklistenFelderTyp;

class TZubBestellListeNormal : public TZubBestellListeBase
{
public:
    TZubBestellListeNormal();
    ~TZubBestellListeNormal() override;

    void BuildDefaultLayout(TPrintConfigBestell &root) override;
    void LoadFieldConfig(TZubConfig &config) override;
    void LoadOrder(
        const QString &key, TZubConfig &config, quint8 stage, TZubDbsBase *database) override;
    void GetGroups(QStringList &list, int mode) override;
    bool IsOrder() override { return KindIs(u"0"); }
    bool IsQuote() override { return KindIs(u"2"); }
    bool IsRequest() override { return KindIs(u"1"); }
    int GetOrderKind() override;
    void GetOrderKinds(TBestellTypList &list, TZubConfig &config) override;
    QString GetLogoFile(const QString &, TZubConfig &, TZubDbsBase *) override { return QString(); }
    QString NormalizeFieldName(const QString &name) override;
    void GetFields(const QString &group, QStringList &list, int mode) override;
    QString GetGroupCaption(const QString &group) override;
    QString GetFieldCaption(TZubConfig &config, const QString &group, const QString &language,
        const QString &field) override;
    QString GetValue(int position, int charge, const QString &name, TZubConfig &config,
        TZubDbsBase *database, const QString &dataLanguage, const QString &interfaceLanguage,
        QString &typedName) override;
    int GetPositionCount() override { return m_basket.Count(); }
    int GetChargeCount() override { return 0; }

    // The column builder of the basket table: the visible columns of the
    // layout share the table's width (200 less for a total column when
    // DATABASE\Bestellung\Gesamtpreis is set); the widths of the last column
    // and of all others together come back.
    static void BuildBasketColumns(TPrintTableObject &table, const TStuecklistenFelderTyp &layout,
        const QString &totalField, TZubConfig &config, int &lastWidth, int &othersWidth);
    // The address fields a basket address group offers (KndID ... AdressId).
    static constexpr int AddressFieldsOffered = AddressFieldCount;

    const TSimpleSB &Basket() const { return m_basket; }
    TSimpleSB &Basket() { return m_basket; }
    const TZubRecord &Header() const { return m_header; }
    TZubRecord &Header() { return m_header; }
    const QStringList &ValueNames() const { return m_valueNames; }

private:
    bool KindIs(QStringView kind) const;
    QString MiscValue(int position, const QString &field, TZubConfig &config,
        const QString &dataLanguage, const QString &interfaceLanguage);
    QString FormatPriceText(const QString &value, const QString &dataLanguage);
    // Fills the four addresses from the header's columns.
    void FillAddresses();
    void AddAddressBlock(TPrintConfigBaseObject *band, int kind, const QString &label, double x);
    void AddRecipientBlock(TPrintConfigBaseObject *band);
    double AddHeaderFields(TPrintConfigBaseObject *band, TZubConfig &config, double y);

    QStringList m_valueNames;
    TSimpleSB m_basket;
    TZubRecord m_header;
    TStuecklistenFelder m_generalFields;
    std::array<TZubBestAdress, AddressKindCount> m_addresses;
};

// The basket address groups, in the order Supplier, Buyer, Bill, Deliver
// (address kinds 0 to 3).
QString BasketAddressGroup(int kind);
// The address kind of a group name; -1 for another name.
int BasketAddressKindOfGroup(const QString &group);
