// The prices of quotes and orders on a copy of the demo catalogue in H2, with
// material and price rows of the test's own and a quotation project file:
// unit and package prices, pack sizes, rounding, discounts, user prices, the
// order's currencies and factor.

#include "quotation/zub_order_prices.h"

#include "quotation/zub_discounts.h"
#include "quotation/zub_quotation_database.h"

#include "model/zub_record.h"
#include "orders/zub_order_fields.h"
#include "orders/zub_order_items.h"
#include "orders/zub_order_lists.h"

#include "zub_demo_h2.h"
#include "zub_quotation_project.h"

#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace
{

const QString Quote = QuoteSection.toString();

class OrderPrices : public zubtest::TDemoH2Test
{
protected:
    void SetUp() override
    {
        zubtest::TDemoH2Test::SetUp();
        ASSERT_TRUE(m_tmp.isValid());
        ASSERT_TRUE(quotation.OpenConfigFile(
            quotationtest::WriteQuotationProject(m_tmp.path(), u"2.3"_s), true));
        quotation.SetCatalogueConfig(&config);
        quotation.WriteString(Quote + u"\\SelectedPriceField"_s, u"PREISE.P_PREIS"_s);
        config.WriteString(Quote + u"\\PackagingSize"_s, u"MAT.M_BESTNR"_s);
        config.WriteString(Quote + u"\\MatCategoryField"_s, u"MAT.M_STATUS"_s);
        TRabattsatzRecs discounts;
        discounts.SetValue(u"D"_s, u"G1"_s, -10, 25);
        discounts.UseLimit = true;
        discounts.Save(quotation, Quote + u"\\Discount\\Discounts"_s);
        order.SetBaseWkz(u"TST"_s);
        order.SetBaseLkz(u"XX"_s);
        order.SetFactor(1);
        order.SetDetail(u"DiscountGroup"_s, u"G1"_s);
    }

    // A material (pack size in M_BESTNR, category in M_STATUS) with its
    // price in the test's currency when given.
    void AddMaterial(const QString &matNr, const QString &packSize, const QString &price,
        const QString &category = QString())
    {
        TZubRecord material;
        material.SetValue(u"M_MATNR"_s, matNr);
        material.SetValue(u"M_VER"_s, u"1"_s);
        material.SetValue(u"M_BESTNR"_s, packSize);
        material.SetValue(u"M_STATUS"_s, category);
        dbs.InsertRecord(u"MAT"_s, material);
        if (price.isEmpty())
            return;
        TZubRecord row;
        row.SetValue(u"P_MATNR"_s, matNr);
        row.SetValue(u"P_MVER"_s, u"1"_s);
        row.SetValue(u"P_WKZ"_s, u"TST"_s);
        row.SetValue(u"P_IDKEY"_s, u"XX"_s);
        row.SetValue(u"P_PREIS"_s, price);
        dbs.InsertRecord(u"PREISE"_s, row);
    }

    TBasketItem &AddItem(const QString &matNr, int kind = BasketItemKind::Mechanik)
    {
        auto item = std::make_unique<TBasketItem>();
        item->SetItemKind(kind);
        item->SetMatNr(matNr);
        item->SetMVer(u"1"_s);
        item->SetInQuote(true);
        return *order.Items.Add(std::move(item));
    }

    TOrderZubConfig quotation;
    TOrder order;

private:
    QTemporaryDir m_tmp;
};

struct TPriceCase {
    const char *Name;
    const char16_t *PackagePriceType;
    const char16_t *DiscountType;
    const char16_t *Price; // of the price row; empty: none
    const char16_t *PackSize;
    const char16_t *Category;
    double UserPackagePrice; // 0: no user price
    double Factor;
    double ExpectedUnit;
    double ExpectedPackage;
};

class OrderPriceCases : public OrderPrices, public testing::WithParamInterface<TPriceCase>
{
};

TEST_P(OrderPriceCases, CalcItemPrices)
{
    const TPriceCase &row = GetParam();
    config.WriteString(Quote + u"\\PackagePriceType"_s, QString::fromUtf16(row.PackagePriceType));
    config.WriteString(Quote + u"\\DiscountTypeCalc"_s, QString::fromUtf16(row.DiscountType));
    AddMaterial(u"QP-1"_s, QString::fromUtf16(row.PackSize), QString::fromUtf16(row.Price),
        QString::fromUtf16(row.Category));
    TBasketItem &item = AddItem(u"QP-1"_s);
    if (row.UserPackagePrice != 0) {
        item.QuoteCalc.SetUserPrice(true);
        item.QuoteCalc.SetPackagePrice(row.UserPackagePrice);
    }
    order.SetFactor(row.Factor);

    TOrderFormLogic logic(config, quotation, dbs);
    logic.CalcItemPrices(Quote, order, 1.0);
    EXPECT_NEAR(item.QuoteCalc.ItemPrice(), row.ExpectedUnit, 1e-9);
    EXPECT_NEAR(item.QuoteCalc.PackagePrice(), row.ExpectedPackage, 1e-9);
    EXPECT_EQ(item.QuoteCalc.PackSize(), QString::fromUtf16(row.PackSize).toInt());
    // the order's columns are no part of the quote
    EXPECT_EQ(item.OrderCalc.ItemPrice(), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, OrderPriceCases,
    testing::Values(TPriceCase { "PackagePrices_Net10Pack3", u"ptPackage", u"dtcPosPrice", u"10",
                        u"3", u"", 0, 1, 10.0 / 3.0, 10.0 },
        TPriceCase {
            "UnitPrices_Pack3", u"ptSingle", u"dtcPosPrice", u"2.5", u"3", u"", 0, 1, 2.5, 7.5 },
        TPriceCase { "PackSize0", u"ptSingle", u"dtcPosPrice", u"7.5", u"0", u"", 0, 1, 7.5, 7.5 },
        TPriceCase {
            "PackSizeNegative", u"ptPackage", u"dtcPosPrice", u"7.5", u"-2", u"", 0, 1, 7.5, 7.5 },
        TPriceCase { "PackSize1PackagePrices", u"ptPackage", u"dtcPosPrice", u"7.5", u"1", u"", 0,
            1, 7.5, 7.5 },
        TPriceCase { "TieRoundsDown_0125", u"ptSingle", u"dtcPosPrice", u"0.125", u"0", u"", 0, 1,
            0.12, 0.12 },
        TPriceCase { "TieRoundsUp_0375", u"ptSingle", u"dtcPosPrice", u"0.375", u"0", u"", 0, 1,
            0.38, 0.38 },
        TPriceCase { "FactorConvertsTheListPrice", u"ptSingle", u"dtcPosPrice", u"10", u"0", u"", 0,
            1.5, 15, 15 },
        TPriceCase { "UserPriceFollowsTheFactor", u"ptSingle", u"dtcPosPrice", u"", u"0", u"", 50,
            1.2, 60, 60 },
        TPriceCase { "UserPriceFollowsTheFactorPack4", u"ptSingle", u"dtcPosPrice", u"", u"4", u"",
            50, 1.2, 15, 60 },
        TPriceCase { "ItemPriceTypeDiscount", u"ptSingle", u"dtcItemPrice", u"20", u"0", u"D", 0, 1,
            18, 18 },
        TPriceCase { "PositionPriceTypeKeepsTheListPrice", u"ptSingle", u"dtcPosPrice", u"20", u"0",
            u"D", 0, 1, 20, 20 },
        TPriceCase { "NoPriceRow", u"ptSingle", u"dtcPosPrice", u"", u"0", u"", 0, 1, 0, 0 }),
    [](const testing::TestParamInfo<TPriceCase> &info) { return std::string(info.param.Name); });

TEST_F(OrderPrices, Discounts_ComeFromCategoryAndGroupWithTheirLimits)
{
    AddMaterial(u"QP-D"_s, u"0"_s, u"20"_s, u"D"_s);
    AddMaterial(u"QP-N"_s, u"0"_s, u"20"_s, u"N"_s);
    TBasketItem &inTable = AddItem(u"QP-D"_s);
    TBasketItem &notInTable = AddItem(u"QP-N"_s);
    notInTable.QuoteCalc.SetDiscount(5);
    TOrderFormLogic logic(config, quotation, dbs);
    logic.CalcItemPrices(Quote, order, 1.0);
    EXPECT_EQ(inTable.QuoteCalc.Discount(), -10);
    EXPECT_EQ(inTable.QuoteCalc.Limit(), 25);
    EXPECT_EQ(notInTable.QuoteCalc.Discount(), 0);
    EXPECT_EQ(notInTable.QuoteCalc.Limit(), 0);
    EXPECT_EQ(order.QuoteDiscountTypeCalc(), DiscountOnPositionPrice);
    EXPECT_FALSE(order.QuoteQuantityRounding());

    // without the use-limit flag every limit is 0
    TRabattsatzRecs discounts;
    discounts.SetValue(u"D"_s, u"G1"_s, -10, 25);
    discounts.Save(quotation, Quote + u"\\Discount\\Discounts"_s);
    config.WriteBool(Quote + u"\\PackagRounding"_s, true);
    logic.CalcItemPrices(Quote, order, 1.0);
    EXPECT_EQ(inTable.QuoteCalc.Limit(), 0);
    EXPECT_TRUE(order.QuoteQuantityRounding());
}

TEST_F(OrderPrices, NoPriceField_GivesPriceZero)
{
    quotation.WriteString(Quote + u"\\SelectedPriceField"_s, QString());
    AddMaterial(u"QP-Z"_s, u"0"_s, u"20"_s);
    TBasketItem &item = AddItem(u"QP-Z"_s);
    item.QuoteCalc.SetItemPrice(9);
    TOrderFormLogic logic(config, quotation, dbs);
    EXPECT_TRUE(logic.GetSelectedPriceField(Quote).isEmpty());
    logic.CalcItemPrices(Quote, order, 1.0);
    EXPECT_EQ(item.QuoteCalc.ItemPrice(), 0);

    // the catalogue's first offered price field serves when none is chosen
    config.WriteStrings(Quote + u"\\AvailPriceFields"_s, { u"PREISE.P_PREIS"_s });
    EXPECT_EQ(logic.GetSelectedPriceField(Quote), u"PREISE.P_PREIS"_s);
    logic.CalcItemPrices(Quote, order, 1.0);
    EXPECT_EQ(item.QuoteCalc.ItemPrice(), 20);
}

TEST_F(OrderPrices, KitItem_RaisesAndTheItemsBeforeItKeepTheirPrices)
{
    AddMaterial(u"QP-A"_s, u"0"_s, u"4"_s);
    AddMaterial(u"QP-B"_s, u"0"_s, u"6"_s);
    TBasketItem &first = AddItem(u"QP-A"_s);
    AddItem(u"QP-K"_s, BasketItemKind::Kit);
    TBasketItem &last = AddItem(u"QP-B"_s);
    TOrderFormLogic logic(config, quotation, dbs);
    try {
        logic.CalcItemPrices(Quote, order, 1.0);
        FAIL() << "a kit item has no price row to look up";
    } catch (const QKException &e) {
        EXPECT_EQ(e.WideMessage(), u"Not Implemented"_s);
    }
    EXPECT_EQ(first.QuoteCalc.ItemPrice(), 4);
    EXPECT_EQ(last.QuoteCalc.ItemPrice(), 0);
}

TEST_F(OrderPrices, InitOrderCurrencies)
{
    quotation.WriteString(u"QUOTATION\\CurrencyConfig\\SelectedCurrency\\Wkz"_s, u"EUR"_s);
    quotation.WriteString(u"QUOTATION\\CurrencyConfig\\SelectedCurrency\\Land"_s, u"DE"_s);
    quotation.WriteString(u"QUOTATION\\CurrencyConfigDealer\\SelectedCurrency\\Wkz"_s, u"USD"_s);
    quotation.WriteString(u"QUOTATION\\CurrencyConfigDealer\\SelectedCurrency\\Land"_s, u"US"_s);
    TLandCodeRecs base;
    base.SetRecord(u"DE"_s, u"EUR"_s, nullptr, QString(), u"DE"_s, true, 1, 19);
    base.SaveToConfig(quotation, QString::fromUtf16(QuotationLandCodesKey));
    TLandCodeRecs dealers;
    dealers.SetRecord(u"US"_s, u"USD"_s, nullptr, QString(), u"EN"_s, true, 1.1, 7);
    dealers.SetRecord(u"AT"_s, u"EUR"_s, nullptr, QString(), u"DE"_s, true, 1.3, 20);
    dealers.SaveToConfig(quotation, QString::fromUtf16(QuotationDealerLandCodesKey));
    TBasketItem &item = AddItem(u"QP-C"_s);
    item.OrderCalc.SetTax(3);

    TOrderFormLogic logic(config, quotation, dbs);
    order.SetUseWkz(QString());
    order.SetUseLkz(QString());
    logic.InitOrderCurrencies(order);
    EXPECT_EQ(order.BaseWkz(), u"EUR"_s);
    EXPECT_EQ(order.BaseLkz(), u"DE"_s);
    EXPECT_EQ(order.UseWkz(), u"USD"_s);
    EXPECT_EQ(order.UseLkz(), u"US"_s);
    EXPECT_DOUBLE_EQ(order.Factor(), 1.1);
    EXPECT_EQ(item.QuoteCalc.Tax(), 7);
    EXPECT_EQ(item.OrderCalc.Tax(), 3);

    // a currency chosen for the order stays; equal currencies give factor 1
    order.SetUseWkz(u"EUR"_s);
    order.SetUseLkz(u"AT"_s);
    logic.InitOrderCurrencies(order);
    EXPECT_EQ(order.UseLkz(), u"AT"_s);
    EXPECT_DOUBLE_EQ(order.Factor(), 1);
    EXPECT_EQ(item.QuoteCalc.Tax(), 20);

    // without a dealer record the factor is 1 and the taxes stay
    order.SetUseWkz(u"CHF"_s);
    order.SetUseLkz(u"CH"_s);
    logic.InitOrderCurrencies(order);
    EXPECT_DOUBLE_EQ(order.Factor(), 1);
    EXPECT_EQ(item.QuoteCalc.Tax(), 20);
}

TEST(OrderPriceRounding, RoundToCents_TiesToEven)
{
    EXPECT_EQ(RoundToCents(0.125L), 0.12L);
    EXPECT_EQ(RoundToCents(0.375L), 0.38L);
    EXPECT_EQ(RoundToCents(2.0L / 3.0L), 0.67L);
    EXPECT_EQ(RoundToCents(-0.125L), -0.12L);
}

} // namespace
