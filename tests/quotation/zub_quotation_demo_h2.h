#pragma once

// A copy of the demo catalogue in H2 with a quotation database of its own
// beside it, connected as the quotation main page does: the quotation
// project (base currency EUR of DE, the price column PREISE.P_PREIS, a
// dealer country list with EUR/DE at rate 1 and USD/US at rate 1.1), a
// parts-list entry of the demo catalogue whose material has a euro price,
// and quotes saved in the quotation database.

#include "quotation/zub_order_prices.h"
#include "quotation/zub_quotation_database.h"

#include "catalogue/zub_prices.h"
#include "foundation/text/zub_string_utils.h"
#include "model/zub_record.h"
#include "orders/zub_order_lists.h"

#include "zub_demo_h2.h"
#include "zub_quotation_project.h"

#include <QTemporaryDir>

namespace quotationtest
{

class TQuotationH2Test : public zubtest::TDemoH2Test
{
protected:
    void SetUp() override
    {
        using namespace Qt::StringLiterals;
        zubtest::TDemoH2Test::SetUp();
        ASSERT_TRUE(m_quotationDir.isValid());
        ASSERT_TRUE(
            quotation.OpenConfigFile(WriteQuotationProject(m_quotationDir.path(), u"2.3"_s), true));
        quotation.SetCatalogueConfig(&config);
        quotationDbs.SetConfig(&quotation);
        quotationDbs.SetConnected(true);
        ASSERT_TRUE(quotationDbs.IsConnected());
        QStringList errors;
        ASSERT_TRUE(quotationDbs.UpdateStructureFromDictionary(
            true, &errors, QString(), nullptr, OrderDatabaseVersion23))
            << errors.join(u'\n').toStdString();
        WriteQuotationBaseSettings(quotation);

        // two entries of the demo catalogue whose materials have euro prices
        TZubRecords prices;
        dbs.ReadRecords(prices, u"PREISE"_s, { u"EUR"_s, u"DE"_s }, { u"P_WKZ"_s, u"P_IDKEY"_s });
        for (int i = 0; i < prices.Count() && entries.size() < 2; ++i) {
            TZubRecords rows;
            const TZubRecord &price = *prices.GetRecord(i);
            dbs.ReadRecords(
                rows, u"KATALOG"_s, { price.ValueOrEmpty(u"P_MATNR"_s) }, { u"K_MATNR"_s });
            if (rows.Count() > 0
                && rows.GetRecord(0)->ValueOrEmpty(u"K_MVER"_s)
                    == price.ValueOrEmpty(u"P_MVER"_s)) {
                entries.push_back(*rows.GetRecord(0));
                listPrices.push_back(StrToFloatDot(price.ValueOrEmpty(u"P_PREIS"_s)));
            }
        }
        ASSERT_EQ(entries.size(), 2u);
    }

    void TearDown() override
    {
        while (quotationDbs.GetTransactionLevel() > 0)
            quotationDbs.Rollback();
        quotationDbs.SetConnected(false);
        zubtest::TDemoH2Test::TearDown();
    }

    // The objects a form of the quotation system reaches through its owner.
    template <class TForm> void AttachQuotation(TForm &form)
    {
        demo.Attach(form);
        form.SetSecondConfig(&quotation);
        form.SetSecondDbs(&quotationDbs);
    }

    // A new quote in the quotation database (not yet created in the wizard).
    void InsertQuote(TOrder &order)
    {
        using namespace Qt::StringLiterals;
        order.InitNew(quotationDbs);
        order.SetId(CreateGuidId());
        order.InsertWithNextDisplayId(quotationDbs);
    }

    // A quote item of the entry (catalogue kind) with the quantity.
    TBasketItem &AddEntryItem(TOrder &order, size_t entry, const TZubDecimal &quantity)
    {
        using namespace Qt::StringLiterals;
        auto item = std::make_unique<TBasketItem>();
        item->InitNew(quotationDbs);
        item->SetItemKind(0);
        const TZubRecord &row = entries.at(entry);
        item->SetKVari(row.ValueOrEmpty(u"K_VARI"_s));
        item->SetKVer(row.ValueOrEmpty(u"K_VER"_s));
        item->SetKLfdNr(row.ValueOrEmpty(u"K_LFDNR"_s));
        item->SetMatNr(row.ValueOrEmpty(u"K_MATNR"_s));
        item->SetMVer(row.ValueOrEmpty(u"K_MVER"_s));
        item->SetInQuote(true);
        item->SetInOrder(true);
        for (TBasketItemCalcData *calc : { &item->QuoteCalc, &item->OrderCalc }) {
            calc->SetUserQuantity(quantity);
            calc->SetQuantity(quantity);
        }
        item->SetOrderId(order.Id());
        return *order.Items.Add(std::move(item));
    }

    TOrderZubConfig quotation;
    TOrderZubDbs quotationDbs;
    std::vector<TZubRecord> entries;
    std::vector<double> listPrices;

private:
    QTemporaryDir m_quotationDir;
};

} // namespace quotationtest
