#pragma once

// One quote or order of the quotation database as an order list, used when
// DATABASE\Bestellung\QuotationSystem is set. It forwards to its order data;
// its order kinds are only order (0) and quote (2), and a record prints in
// its own stage only once it is finished there.

#include "quotation/zub_bestell_liste.h"
#include "quotation/zub_order_data.h"

class TPrintTableObject;
class TStuecklistenFelder;

class TZubBestellListeQuote : public TZubBestellListeBase
{
public:
    // The owner is the layout root whose database the source reads; may be
    // absent.
    explicit TZubBestellListeQuote(TPrintConfigBestell *owner);
    ~TZubBestellListeQuote() override;

    void BuildDefaultLayout(TPrintConfigBestell &root) override;
    void LoadFieldConfig(TZubConfig &config) override { m_data.LoadFieldConfig(config); }
    void LoadOrder(
        const QString &key, TZubConfig &config, quint8 stage, TZubDbsBase *database) override;
    void GetGroups(QStringList &list, int mode) override { m_data.GetGroups(list, mode); }
    bool IsOrder() override { return m_data.IsOrderFinished() && m_data.Stage == 1; }
    bool IsQuote() override { return m_data.IsQuoteFinished() && m_data.Stage == 0; }
    bool IsRequest() override { return false; }
    int GetOrderKind() override;
    void GetOrderKinds(TBestellTypList &list, TZubConfig &config) override;
    QString GetLogoFile(const QString &, TZubConfig &, TZubDbsBase *) override;
    void GetFields(const QString &group, QStringList &list, int mode) override
    {
        m_data.GetFields(group, list, mode);
    }
    QString GetGroupCaption(const QString &group) override { return m_data.GetGroupCaption(group); }
    QString GetFieldCaption(
        TZubConfig &, const QString &group, const QString &language, const QString &field) override
    {
        return m_data.GetFieldCaption(group, field, language);
    }
    QString GetValue(int position, int charge, const QString &name, TZubConfig &config,
        TZubDbsBase *database, const QString &dataLanguage, const QString &interfaceLanguage,
        QString &typedName) override;
    int GetPositionCount() override { return m_data.GetPositionCount(); }
    int GetChargeCount() override { return m_data.GetChargeCount(); }

    TZubOrderData &Data() { return m_data; }

    // The column builder of the quotation's positions table over a field
    // list (named POS.<name>) with a total column bound to POS.<total field>.
    static void BuildFieldListColumns(TPrintTableObject &table, const TStuecklistenFelder &fields,
        const QString &totalField, TZubConfig &config);
    // The three columns of the charges table.
    static void BuildChargeColumns(TPrintTableObject &table, TZubConfig &config);

private:
    void AddForm(TPrintConfigBaseObject *section, TZubConfig &config, bool order);
    void AddAddressBlock(
        TPrintConfigBaseObject *band, const QString &group, const QString &label, double x);
    void AddTermsBlock(TPrintConfigBaseObject *band, bool order);

    TZubOrderData m_data;
    TPrintConfigBestell *m_owner;
};
