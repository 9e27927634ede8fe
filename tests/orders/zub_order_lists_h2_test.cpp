// The item list and the additional charges of a quotation or order, the
// display number of the next order, and the order itself with everything it
// keeps, on a real H2 order database of the test's own.

#include "orders/zub_order_database.h"
#include "orders/zub_order_lists.h"

#include "catalogue/zub_dbs_exe.h"
#include "foundation/text/zub_string_utils.h"
#include "model/zub_record.h"

#include "zub_orders_h2.h"

#include <QBuffer>
#include <QLocale>

using namespace Qt::StringLiterals;

namespace
{

// Shared by the items, the baskets and the order of the tests below, so that rows inserted one by
// one are found when the whole order is loaded.
const QString OrderId = u"0123456789ABCDEF0123456789ABCDEF"_s;

class OrderListsH2 : public ordertest::TOrderDatabaseH2Test
{
protected:
    // The default locale belongs to the whole process. Resetting it here, even after a failed
    // assertion, keeps a German or American number format from leaking into later tests.
    void TearDown() override
    {
        QLocale::setDefault(QLocale::c());
        TOrderDatabaseH2Test::TearDown();
    }

    // Builds an item of the quotation without writing it; the caller inserts it or hands it to a
    // basket. The tax is a percentage, so a total of 100 with "19" carries 19 of tax. No
    // order-side price is set, which is why the sums of the order stage come out as 0.
    std::unique_ptr<TBasketItem> Item(
        const QString &lfdnr, const QString &material, const QString &total, const QString &tax)
    {
        auto item = std::make_unique<TBasketItem>();
        item->InitNew(dbs);
        item->SetOrderId(OrderId);
        item->SetLfdNr(lfdnr);
        item->SetMatNr(material);
        item->SetInQuote(true);
        item->QuoteCalc.SetTotalPrice(TZubDecimal::Parse(total));
        item->QuoteCalc.SetTax(TZubDecimal::Parse(tax));
        return item;
    }

    // Reduces a basket to its material numbers in list order, so that one comparison checks both
    // content and sequence.
    QStringList Materials(const TBasket &basket)
    {
        QStringList materials;
        for (int i = 0; i < basket.Count(); ++i)
            materials += basket.GetItem(i)->MatNr();
        return materials;
    }
};

// The rows go in as 10, 2, 1 and must load as 1, 2, 10. A plain text sort would give 1, 10, 2.
TEST_F(OrderListsH2, Basket_LoadsInNaturalOrderAndSavesRenumbered)
{
    for (const auto &[lfdnr, material] : { std::pair { u"10"_s, u"M10"_s },
             std::pair { u"2"_s, u"M2"_s }, std::pair { u"1"_s, u"M1"_s } })
        Item(lfdnr, material, u"0"_s, u"0"_s)->Insert(dbs, nullptr);
    TBasket basket;
    basket.LoadFromDatabase(dbs, OrderId);
    EXPECT_EQ(Materials(basket), (QStringList { u"M1"_s, u"M2"_s, u"M10"_s }));

    // the first item moves to the end
    auto first = std::make_unique<TBasketItem>();
    // The copy has to be made before Delete, which removes the original from the basket.
    first->CopyFrom(dbs, *basket.GetItem(0));
    basket.Delete(0);
    basket.Add(std::move(first));
    // Saving numbers the items by their position. M1 still carries number 1 from before the move,
    // and if that were kept it would load first again; instead it is stored as 3.
    basket.SaveToDatabase(dbs, OrderId);
    TBasket read;
    read.LoadFromDatabase(dbs, OrderId);
    EXPECT_EQ(Materials(read), (QStringList { u"M2"_s, u"M10"_s, u"M1"_s }));
    EXPECT_EQ(read.GetItem(2)->GetRecord().ValueOrEmpty(u"OI_LFDNR"_s), u"3"_s);
    // The search compares the material number case-sensitively, returns an index from 0 and gives
    // -1 when nothing matches.
    EXPECT_EQ(read.IndexOfAssemblyItem({}, {}, {}, u"M10"_s, {}), 1);
    EXPECT_EQ(read.IndexOfAssemblyItem({}, {}, {}, u"m10"_s, {}), -1);
}

TEST_F(OrderListsH2, Basket_StagesAndSums)
{
    TBasket basket;
    basket.Add(Item(u"1"_s, u"M1"_s, u"100"_s, u"19"_s));
    // Add returns the item now held by the basket, which allows its stage to be changed after
    // ownership has passed.
    basket.Add(Item(u"2"_s, u"M2"_s, u"50"_s, u"7"_s))->SetInQuote(false);
    basket.GetItem(1)->SetInOrder(true);
    EXPECT_EQ(basket.CountInStage(QuoteStage), 1);
    EXPECT_EQ(basket.CountInStage(OrderStage), 1);
    // A stage number that is neither quotation nor order yields 0 and no exception.
    EXPECT_EQ(basket.CountInStage(5), 0);
    // The position within the stage counts from 0, while the result is an index into the whole
    // basket: the first order item sits at index 1.
    EXPECT_EQ(basket.IndexOfNthInStage(OrderStage, 0), 1);
    EXPECT_EQ(basket.IndexOfNthInStage(QuoteStage, 1), -1);
    EXPECT_DOUBLE_EQ((basket.SumTotal(QuoteStage)).ToDouble(), 150) << "in the stage or not";
    // 19 percent of 100 plus 7 percent of 50, that is 22.5, which added to the total of 150 makes
    // the gross sum of 172.5 below. The second item counts although it is not in the quotation.
    EXPECT_DOUBLE_EQ((basket.SumTax(QuoteStage)).ToDouble(), 19 + 3.5);
    EXPECT_DOUBLE_EQ((basket.SumGross(QuoteStage)).ToDouble(), 172.5);
    EXPECT_DOUBLE_EQ((basket.SumTotal(OrderStage)).ToDouble(), 0);
}

TEST_F(OrderListsH2, Charges_SumsAndTheTextUnderAnyLocale)
{
    TAdditionalCharges charges;
    charges.AddCharge(u"Fracht"_s, 100, 19);
    charges.AddCharge(u"Verpackung"_s, 50, 0);
    // The entry with a negative tax enters neither the net sum nor the tax sum, but the gross sum
    // takes it at 10 x 0.95 = 9.5. Together with 119 and 50 this gives 178.5.
    charges.AddCharge(u"Rabatt"_s, 10, -5);
    EXPECT_DOUBLE_EQ((charges.SumNet()).ToDouble(), 150);
    EXPECT_DOUBLE_EQ((charges.SumTax()).ToDouble(), 19);
    EXPECT_DOUBLE_EQ((charges.SumGross()).ToDouble(), 178.5);
    EXPECT_TRUE(charges.Contains(u"Rabatt"_s));
    EXPECT_FALSE(charges.Contains(u"rabatt"_s));

    TAdditionalCharges one;
    one.AddCharge(u"Freight"_s, 12.5_dec, 19);
    // Amounts are written with a point and two decimals, and the separator also follows the last
    // field.
    EXPECT_EQ(one.SaveToText(u"\t"_s), u"Description=Freight\tAmount=12.50\tTax=19.00\t"_s);

    // Written under a locale with a decimal comma and read under one with a point, the text must
    // give the same sums. Any dependence on the default locale would show up here.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const QString text = charges.SaveToText(u"\t"_s);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    TAdditionalCharges read;
    read.LoadFromText(u"\t"_s, text);
    ASSERT_EQ(read.Count(), 3);
    EXPECT_DOUBLE_EQ((read.SumGross()).ToDouble(), 178.5);
    EXPECT_EQ(read.GetItem(2)->Description, u"Rabatt"_s);

    // a text written with a comma still reads
    read.LoadFromText(u"\t"_s, u"Description=Alt\tAmount=12,50\tTax=x\tDescription=Rest"_s);
    ASSERT_EQ(read.Count(), 1) << "an incomplete group is left out";
    EXPECT_DOUBLE_EQ((read.GetItem(0)->Amount).ToDouble(), 12.5);
    EXPECT_DOUBLE_EQ((read.GetItem(0)->Tax).ToDouble(), 0);

    charges.WriteToConfig(config, u"QUOTATION\\Charges"_s);
    TAdditionalCharges fromConfig;
    fromConfig.ReadFromConfig(config, u"QUOTATION\\Charges"_s);
    ASSERT_EQ(fromConfig.Count(), 3);
    EXPECT_EQ(fromConfig.GetItem(1)->Description, u"Verpackung"_s);
    EXPECT_DOUBLE_EQ((fromConfig.SumGross()).ToDouble(), 178.5);
}

TEST_F(OrderListsH2, NextOrderDisplayId_SixDigitsAtLeast)
{
    EXPECT_EQ(NextOrderDisplayId(dbs), u"000001"_s);
    // Writes a bare order row with just the id and the display number, which is all the numbering
    // needs here.
    const auto order = [&](const QString &id, const QString &display) {
        TZubRecord row;
        row.SetValue(u"O_ID"_s, id);
        row.SetValue(u"O_DISPID"_s, display);
        dbs.InsertRecord(u"ORDERTAB"_s, row);
    };
    order(u"A"_s, u"000007"_s);
    order(u"B"_s, u"12"_s);
    order(u"C"_s, u"X-1"_s);
    // The highest number counts by value, so 12 beats 000007 despite its missing zeros, and X-1 is
    // passed over. The result 13 is filled up to six digits.
    EXPECT_EQ(NextOrderDisplayId(dbs), u"000013"_s);
    order(u"D"_s, u"999999"_s);
    // Six digits are a minimum width, not a limit: the number after 999999 simply grows to seven
    // digits.
    EXPECT_EQ(NextOrderDisplayId(dbs), u"1000000"_s);
}

// A quotation of three items, with details, charges and its four addresses.
class OrderH2 : public OrderListsH2
{
protected:
    // Returns an order that exists only in memory; each test decides how to write it. The id is
    // always OrderId, so a second order in the same database needs its own id first.
    std::unique_ptr<TOrder> NewOrder()
    {
        auto order = std::make_unique<TOrder>();
        order->InitNew(dbs);
        order->SetId(OrderId);
        order->SetComment(u"Erste Anfrage"_s);
        order->SetFactor(1.25_dec);
        order->SetCreateTime(QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7)));
        // The list order 10, 2, 1 deliberately differs from the order of the numbers, which lets
        // the tests tell saving by position from saving by the number given here.
        for (const auto &[lfdnr, material] : { std::pair { u"10"_s, u"M10"_s },
                 std::pair { u"2"_s, u"M2"_s }, std::pair { u"1"_s, u"M1"_s } })
            order->Items.Add(Item(lfdnr, material, u"10"_s, u"19"_s));
        order->SetDetail(u"DeliveryTerm"_s, u"EXW"_s);
        // The tabs in both name and value come back as underscores, so the detail has to be asked
        // for as Additional_Comments after loading.
        order->SetDetail(u"Additional\tComments"_s, u"erste\tZeile"_s);
        order->Charges.AddCharge(u"Fracht"_s, 100, 19);
        order->Charges.AddCharge(u"Verpackung"_s, 50, 0);
        // Each address carries its own kind in name and id, so two addresses swapped on saving or
        // loading would be noticed.
        for (TZubBestAdress *address : { &order->ReceiverAddress, &order->SenderAddress,
                 &order->BillingAddress, &order->DeliveryAddress }) {
            address->SetField(AdrName, u"Firma "_s + AddressKindTag(address->Kind));
            address->SetField(AdrCity, u"Köln"_s);
            address->SetField(AdrAdressId, u"ID-"_s + AddressKindTag(address->Kind));
        }
        return order;
    }
};

TEST_F(OrderH2, Order_InsertAndLoadRoundTrip)
{
    auto order = NewOrder();
    // Assigns the display number and writes the order with its items, details, charges and
    // addresses. In an empty order table the number is 000001.
    order->InsertWithNextDisplayId(dbs);
    EXPECT_EQ(order->DispId(), u"000001"_s);

    TOrder loaded;
    loaded.LoadById(dbs, OrderId);
    EXPECT_EQ(loaded.DispId(), u"000001"_s);
    EXPECT_EQ(loaded.Comment(), u"Erste Anfrage"_s);
    EXPECT_DOUBLE_EQ((loaded.Factor()).ToDouble(), 1.25);
    EXPECT_EQ(loaded.CreateTime(), QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7)));
    // the items were saved in list order and numbered anew from 1
    EXPECT_EQ(Materials(loaded.Items), (QStringList { u"M10"_s, u"M2"_s, u"M1"_s }));
    EXPECT_EQ(loaded.GetDetail(u"DeliveryTerm"_s), u"EXW"_s);
    EXPECT_EQ(loaded.GetDetail(u"Additional_Comments"_s), u"erste_Zeile"_s);
    EXPECT_EQ(loaded.Details.Count(), 2);
    ASSERT_EQ(loaded.Charges.Count(), 2);
    // Three items of 10 each plus the charges of 100 and 50.
    EXPECT_DOUBLE_EQ((loaded.SumNet(QuoteStage)).ToDouble(), 30 + 150);
    // The items give 30 x 1.19 = 35.7, the charges 119 + 50 = 169.
    EXPECT_DOUBLE_EQ((loaded.SumGross(QuoteStage)).ToDouble(), 30 * 1.19 + 169);
    EXPECT_DOUBLE_EQ((loaded.SumNet(OrderStage)).ToDouble(), 0)
        << "no order prices, and the charges count for the quotation only";
    for (const TZubBestAdress *address : { &loaded.ReceiverAddress, &loaded.SenderAddress,
             &loaded.BillingAddress, &loaded.DeliveryAddress }) {
        EXPECT_EQ(address->GetField(AdrName), u"Firma "_s + AddressKindTag(address->Kind));
        EXPECT_EQ(address->GetField(AdrCity), u"Köln"_s);
        EXPECT_EQ(address->GetField(AdrAdressId), u"ID-"_s + AddressKindTag(address->Kind));
    }
    EXPECT_EQ(loaded.SenderAddress.Kind, AddressKindSender);
    // the addresses are kept as a configuration file of the project format
    QBuffer stored;
    ASSERT_TRUE(stored.open(QIODevice::ReadWrite));
    // Reads the stored column directly, past the order class, to pin the file format itself. A
    // round trip alone would not notice a change that writing and reading share.
    ASSERT_TRUE(
        dbs.ReadBlobToStream(u"ORDERTAB"_s, { u"O_ID"_s }, stored, u"O_ADRDATA"_s, { OrderId }));
    const QString file = QString::fromUtf8(stored.readAll());
    EXPECT_TRUE(file.startsWith(u"<?xml"_s)) << file.left(80).toStdString();
    EXPECT_TRUE(file.contains(u"<BestellAdressen>"_s)) << file.toStdString();
    EXPECT_TRUE(file.contains(u"<RECHNUNG type=\"Rechnungsempfänger\">"_s)) << file.toStdString();

    // items stored as 1, 2 and 10 load in that order
    dbs.DeleteWhere(u"ORDERITEM"_s, { u"OI_OID"_s }, { OrderId });
    for (const auto &[lfdnr, material] : { std::pair { u"10"_s, u"M10"_s },
             std::pair { u"1"_s, u"M1"_s }, std::pair { u"2"_s, u"M2"_s } })
        Item(lfdnr, material, u"0"_s, u"0"_s)->Insert(dbs, nullptr);
    loaded.LoadById(dbs, OrderId);
    EXPECT_EQ(Materials(loaded.Items), (QStringList { u"M1"_s, u"M2"_s, u"M10"_s }));

    // the next order takes the next number; deleting an order takes its items
    auto second = NewOrder();
    // NewOrder gave both the order and its items OrderId. With a different id set before the
    // insert, the checks below can tell that deleting takes this order's rows and leaves those of
    // the first.
    second->SetId(u"FEDCBA9876543210FEDCBA9876543210"_s);
    second->InsertWithNextDisplayId(dbs);
    EXPECT_EQ(second->DispId(), u"000002"_s);
    second->Delete(dbs);
    EXPECT_FALSE(dbs.RecordExists(u"ORDERITEM"_s, { u"OI_OID"_s }, { second->Id() }));
    EXPECT_TRUE(dbs.RecordExists(u"ORDERITEM"_s, { u"OI_OID"_s }, { OrderId }));
}

TEST_F(OrderH2, Order_StagesAndFollowUp)
{
    auto order = NewOrder();
    // The first item has only a quotation quantity, the second has 5 in the quotation and its own
    // 4 for the order. FinishOrder fills in the 3 for the first and keeps the 4 of the second.
    order->Items.GetItem(0)->QuoteCalc.SetQuantity(3);
    order->Items.GetItem(0)->QuoteCalc.SetUserQuantity(3);
    order->Items.GetItem(1)->QuoteCalc.SetQuantity(5);
    order->Items.GetItem(1)->OrderCalc.SetQuantity(4);
    order->InsertWithNextDisplayId(dbs);
    EXPECT_FALSE(order->IsOrderFinished());

    order->FinishOrder();
    EXPECT_TRUE(order->IsOrderFinished());
    // The two stages are finished independently: closing the order does not mark the quotation as
    // finished.
    EXPECT_FALSE(order->IsQuoteFinished());
    EXPECT_TRUE(order->Items.GetItem(0)->IsInOrder());
    EXPECT_DOUBLE_EQ((order->Items.GetItem(0)->OrderCalc.Quantity()).ToDouble(), 3);
    EXPECT_DOUBLE_EQ((order->Items.GetItem(1)->OrderCalc.Quantity()).ToDouble(), 4) << "its own quantity stays";
    order->Update(dbs, nullptr);

    // a finished order only gets a new user and time
    order->Items.GetItem(2)->SetInOrder(false);
    order->FinishOrder();
    EXPECT_FALSE(order->Items.GetItem(2)->IsInOrder());

    QString followUpId;
    // The id of the new order comes back through the second argument. The new order is already in
    // the database at that point, as it can be loaded by that id.
    order->CreateFollowUp(dbs, followUpId);
    TOrder followUp;
    followUp.LoadById(dbs, followUpId);
    EXPECT_NE(followUpId, OrderId);
    EXPECT_EQ(followUp.DispId(), u"000002"_s);
    // The follow-up points back to the order it came from, but starts with an empty creation time,
    // an unfinished order stage and items outside the quotation. Addresses and details are carried
    // over.
    EXPECT_EQ(followUp.GetFieldText(u"O_BASEID"_s), OrderId);
    EXPECT_TRUE(followUp.GetFieldText(u"O_CTIME"_s).isEmpty());
    EXPECT_FALSE(followUp.IsOrderFinished());
    ASSERT_EQ(followUp.Items.Count(), 3);
    EXPECT_FALSE(followUp.Items.GetItem(0)->IsInQuote());
    EXPECT_EQ(followUp.ReceiverAddress.GetField(AdrName), u"Firma Supplier"_s);
    EXPECT_EQ(followUp.GetDetail(u"DeliveryTerm"_s), u"EXW"_s);

    // Setting a detail to an empty text removes it, so the count falls from 2 to 1. Asking for a
    // name that does not exist gives an empty text as well.
    followUp.SetDetail(u"DeliveryTerm"_s, QString());
    EXPECT_EQ(followUp.Details.Count(), 1);
    EXPECT_TRUE(followUp.GetDetail(u"Missing"_s).isEmpty());
}

} // namespace
