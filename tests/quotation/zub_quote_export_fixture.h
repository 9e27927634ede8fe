#pragma once

// The quotation exports on a real quotation database in H2 beside a copy of
// the demo catalogue, with the order-exchange test plug-in loaded by a real
// plug-in manager.
//
// Fixture: customer C ("<b>& Müller", customer number K-100) with the
// delivery address CD (no address code, a contact with "|", a street of two
// lines), the delivery address CD7 (address code 07) and the billing
// address CB; dealer D with the address DA; supplier
// S with the address SA. One direct quote (display number 000001) of two
// items, M-1 (order number B-7, 2 packages) and M-2 (B-8, 10 packages), a
// freight charge of 100 at 19 percent, order number PO-4711, finished as a
// quote by "Max/Muster" on 2026-05-04 10:00 and, when asked, as an order by
// "Eva" on 2026-06-01 09:30. The items show the columns MAT.M_MATNR,
// MAT.M_BESTNR and ORDERITEM.OI_OQUANTUOI.

#include "quotation/zub_file_export_quote.h"
#include "quotation/zub_order_data.h"
#include "quotation/zub_quotation_database.h"

#include "foundation/io/zub_text_files.h"
#include "model/zub_parts_list_layout.h"
#include "model/zub_record.h"
#include "orders/zub_order_items.h"
#include "orders/zub_order_lists.h"
#include "plugins/zub_plugin_manager.h"
#include "ui/widgets/zub_form.h"

#include "zub_demo_h2.h"
#include "zub_quotation_project.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

namespace exporttest
{

using namespace Qt::StringLiterals;

inline const QString OrderId = u"0123456789ABCDEF0123456789ABCDEF"_s;

inline QByteArray ReadBytes(const QString &file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline QString DataFile(const QString &name)
{
    return QDir(zubtest::DataDir()).filePath(u"export/"_s + name);
}

// The form that owns the plug-in manager, as the main window does.
class TExportOwnerForm : public TZubForm
{
public:
    TAPIPluginManager *Plugins = nullptr;
    TAPIPluginManager *GetApiPluginManagerOrNil() override { return Plugins; }
};

class TQuoteExportTest : public zubtest::TDemoH2Test
{
protected:
    void SetUp() override
    {
        zubtest::TDemoH2Test::SetUp();
        if (HasFatalFailure())
            return;
        QLocale::setDefault(QLocale::c());
        // the expected texts are of a catalogue that does not name its
        // identifier (the demo does)
        config.WriteBool(u"VIEWER\\MitKennung"_s, false);
        ASSERT_TRUE(m_tmp.isValid());
        quotationProject = quotationtest::WriteQuotationProject(m_tmp.path(), u"2.3"_s);
        ASSERT_TRUE(quotation.OpenConfigFile(quotationProject, true));
        quotation.SetCatalogueConfig(&config);
        orders.SetConfig(&quotation);
        orders.SetConnected(true);
        ASSERT_TRUE(orders.IsConnected());
        QStringList errors;
        CreateOrderDatabaseTables(orders, OrderDatabaseVersion23, &errors);
        ASSERT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
        Insert(u"USERTAB"_s,
            { { u"U_ID"_s, u"C"_s }, { u"U_CUSTNO"_s, u"K-100"_s }, { u"U_NAME"_s, u"Anna"_s },
                { u"U_COMPANY"_s, u"<b>& Müller"_s } });
        Insert(u"USERTAB"_s, { { u"U_ID"_s, u"D"_s }, { u"U_CUSTNO"_s, u"H-7"_s } });
        Insert(u"USERTAB"_s, { { u"U_ID"_s, u"S"_s }, { u"U_COMPANY"_s, u"Lieferwerk"_s } });
        Insert(u"ADDRESS"_s,
            { { u"A_ID"_s, u"CD"_s }, { u"A_UID"_s, u"C"_s }, { u"A_NAME"_s, u"Werk Ulm"_s },
                { u"A_CONTACT"_s, u"Einkauf|Lager"_s },
                { u"A_STREET"_s, u"Hauptstr. 1\r\nHof 2"_s }, { u"A_CITY"_s, u"Ulm"_s },
                { u"A_EMAIL"_s, u"werk@example.com"_s } });
        Insert(u"ADDRESS"_s,
            { { u"A_ID"_s, u"CD7"_s }, { u"A_UID"_s, u"C"_s }, { u"A_NAME"_s, u"Werk Hof"_s },
                { u"A_ADRESSID"_s, u"07"_s } });
        Insert(u"ADDRESS"_s,
            { { u"A_ID"_s, u"CB"_s }, { u"A_UID"_s, u"C"_s }, { u"A_NAME"_s, u"Buchhaltung"_s } });
        Insert(u"ADDRESS"_s,
            { { u"A_ID"_s, u"DA"_s }, { u"A_UID"_s, u"D"_s }, { u"A_NAME"_s, u"Haendler Bonn"_s },
                { u"A_EMAIL"_s, u"dealer@example.com"_s } });
        Insert(u"ADDRESS"_s,
            { { u"A_ID"_s, u"SA"_s }, { u"A_UID"_s, u"S"_s }, { u"A_NAME"_s, u"Werk Nord"_s },
                { u"A_EMAIL"_s, u"supplier@example.com"_s } });
        WriteItemFields();
    }
    void TearDown() override
    {
        UnloadPlugins();
        orders.SetConnected(false);
        QLocale::setDefault(QLocale::c());
        zubtest::TDemoH2Test::TearDown();
    }

    void Insert(const QString &table, const QList<std::pair<QString, QString>> &values)
    {
        TZubRecord record;
        for (const auto &[field, value] : values)
            record.SetValue(field, value);
        orders.InsertRecord(table, record);
    }

    // The item columns of both stages.
    void WriteItemFields(const QStringList &names
        = { u"MAT.M_MATNR"_s, u"MAT.M_BESTNR"_s, u"ORDERITEM.OI_OQUANTUOI"_s })
    {
        const QStringList captions = { u"Teil"_s, u"Bestellnummer"_s, u"Packungen"_s };
        TStuecklistenFelder fields;
        for (int i = 0; i < names.size(); ++i) {
            auto field = std::make_unique<TStuecklistenFeld>();
            field->SetName(names[i]);
            field->Width = 100;
            field->Caption.SetText(u"de"_s, i < captions.size() ? captions[i] : names[i]);
            fields.Add(std::move(field));
        }
        for (const QString &key : { u"QUOTATION\\Quote\\BasketItemFields"_s,
                 u"QUOTATION\\Order\\BasketItemFields"_s, u"DATABASE\\Bestellfelder"_s })
            config.WriteStuecklistenFelder(key, fields);
    }

    void AddItem(TOrder &order, const QString &matNr, const QString &bestNr, int packages)
    {
        auto item = std::make_unique<TBasketItem>();
        item->InitNew(orders);
        item->SetMatNr(matNr);
        item->Details.SetValue(u"MAT.M_BESTNR"_s, bestNr);
        item->SetInQuote(true);
        item->SetInOrder(true);
        item->QuoteCalc.SetTotalPrice(12.5_dec * packages);
        item->QuoteCalc.SetTax(19);
        item->QuoteCalc.SetPackageQuantity(packages);
        item->OrderCalc.SetTotalPrice(12.5_dec * packages);
        item->OrderCalc.SetTax(19);
        item->OrderCalc.SetPackageQuantity(packages);
        order.Items.Add(std::move(item));
    }

    // The order of the fixture, stored; finished as a quote (and an order).
    void StoreOrder(bool quoteFinished, bool orderFinished, const QString &deliveryId = u"CD"_s)
    {
        order.InitNew(orders);
        order.SetId(OrderId);
        order.SetUserId(u"C"_s);
        order.SetDeliveryId(deliveryId);
        order.SetBillingId(u"CB"_s);
        order.SetDealerId(u"D"_s);
        order.SetDealerAddressId(u"DA"_s);
        order.SetSupplierId(u"S"_s);
        order.SetSupplierAddressId(u"SA"_s);
        order.SetDirect(true);
        order.SetUseWkz(u"EUR"_s);
        order.SetBaseWkz(u"EUR"_s);
        order.SetCreateUser(u"anna"_s);
        order.SetDetail(u"Validity"_s, u"20261231"_s);
        order.SetDetail(u"OrderNumber"_s, u"PO-4711"_s);
        if (quoteFinished) {
            order.SetQuoteFinishUser(u"Max/Muster"_s);
            order.SetQuoteFinishTime(QDateTime(QDate(2026, 5, 4), QTime(10, 0)));
        }
        if (orderFinished) {
            order.SetOrderFinishUser(u"Eva"_s);
            order.SetOrderFinishTime(QDateTime(QDate(2026, 6, 1), QTime(9, 30)));
        }
        AddItem(order, u"M-1"_s, u"B-7"_s, 2);
        AddItem(order, u"M-2"_s, u"B-8"_s, 10);
        order.Charges.AddCharge(u"Fracht"_s, 100, 19);
        order.InsertWithNextDisplayId(orders);
    }

    // The exporter on the stored order in the stage.
    template <class TExporter> void Load(TExporter &exporter, quint8 stage, const QString &file)
    {
        exporter.SetFileName(file);
        exporter.SetConfig(&config);
        exporter.SetDatabase(&orders);
        exporter.OrderData().Stage = stage;
        exporter.OrderData().Load(OrderId, config, &orders);
    }

    // The order-exchange plug-in, loaded by a manager that the owner form
    // hands out.
    TAPIPluginManager &LoadPlugin()
    {
        const QString dir = m_tmp.path() + u"/plugins"_s;
        QDir().mkpath(dir);
        QFile::copy(QString::fromUtf8(ZUB_TEST_PLUGIN_DIR) + u"/ZubPlugOrderExchange.so"_s,
            dir + u"/ZubPlugOrderExchange.so"_s);
        owner = std::make_unique<TExportOwnerForm>();
        plugins = std::make_unique<TAPIPluginManager>(owner.get());
        owner->Plugins = plugins.get();
        plugins->SetPluginFolder(dir);
        EXPECT_TRUE(plugins->Init(0x1234, 0x5678, 1));
        EXPECT_EQ(plugins->PluginCount(), 1);
        return *plugins;
    }
    void UnloadPlugins()
    {
        if (owner)
            owner->Plugins = nullptr;
        plugins.reset();
        owner.reset();
    }
    template <class Fn> Fn PlugExport(const char *name)
    {
        return reinterpret_cast<Fn>(plugins->GetPluginProc(plugins->GetPlugin(0)->Module(), name));
    }
    // The name the plug-in answers with; empty: it declines.
    void PlugAnswerWith(const QString &name)
    {
        PlugExport<void (*)(const char *)>("PlugAnswerWith")(name.toUtf8().constData());
    }
    int PlugCalls() { return PlugExport<int32_t (*)()>("PlugCalls")(); }
    QString PlugSeen(const char *which)
    {
        return QString::fromUtf16(PlugExport<const char16_t *(*)()>(which)());
    }

    QString TmpPath(const QString &name) const { return m_tmp.path() + u'/' + name; }

    TOrderZubConfig quotation;
    TOrderZubDbs orders;
    TOrder order;
    QString quotationProject;
    QTemporaryDir m_tmp;
    std::unique_ptr<TExportOwnerForm> owner;
    std::unique_ptr<TAPIPluginManager> plugins;
};

} // namespace exporttest
