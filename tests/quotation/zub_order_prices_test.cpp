// The prices of quotes and orders on a copy of the demo catalogue in H2, with
// material and price rows of the test's own and a quotation project file:
// unit and package prices, pack sizes, rounding, discounts, user prices, the
// order's currencies and factor.

#include "quotation/zub_order_prices.h"

#include "quotation/zub_discounts.h"
#include "quotation/zub_quotation_database.h"

#include "catalogue/zub_stored_forms.h"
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

// The quote section's name as a QString, so that setting paths can be built with +. Cases without
// the OrderSection flag price this section.
const QString Quote = QuoteSection.toString();

// Fixture for the tests that need rows and settings. It keeps two stores apart: config is the
// catalogue's, quotation the project's, and a TOrderFormLogic is built over both plus dbs. gtest
// makes a new fixture for each test, so settings and items don't carry over through it.
class OrderPrices : public zubtest::TDemoH2Test
{
protected:
    void SetUp() override
    {
        // The base class goes first, because the lines below already write to config, which comes
        // from it.
        zubtest::TDemoH2Test::SetUp();
        // A failed ASSERT here leaves SetUp, and gtest then skips the test body, so no test runs
        // on a half-built project.
        ASSERT_TRUE(m_tmp.isValid());
        ASSERT_TRUE(quotation.OpenConfigFile(
            quotationtest::WriteQuotationProject(m_tmp.path(), u"2.3"_s), true));
        quotation.SetCatalogueConfig(&config);
        // Both sections get the same settings, so a case can switch sections and keep its
        // expectations. The price field is written to the project, the pack size and category
        // fields to the catalogue.
        for (const QString &section : { Quote, OrderSection.toString() }) {
            quotation.WriteString(section + u"\\SelectedPriceField"_s, u"PREISE.P_PREIS"_s);
            config.WriteString(section + u"\\PackagingSize"_s, u"MAT.M_BESTNR"_s);
            config.WriteString(section + u"\\MatCategoryField"_s, u"MAT.M_STATUS"_s);
            TRabattsatzRecs discounts;
            // The table is keyed by category and group: D with G1 gives -10 percent with limit 25.
            // At a list price of 20 that makes 18 where the discount goes into the item price.
            discounts.SetValue(u"D"_s, u"G1"_s, -10, 25);
            // The flag has to be set before Save; a table saved without it yields limit 0 although
            // 25 is stored.
            discounts.UseLimit = true;
            discounts.Save(quotation, section + u"\\Discount\\Discounts"_s);
        }
        // TST and XX are the same pair that AddMaterial puts into its price rows. Change them in
        // both places together.
        order.SetBaseWkz(u"TST"_s);
        order.SetBaseLkz(u"XX"_s);
        order.SetFactor(1);
        // The second key of the discount table; the first, the category, comes from the material
        // row.
        order.SetDetail(u"DiscountGroup"_s, u"G1"_s);
    }

    // A material (pack size in M_BESTNR, category in M_STATUS) with its
    // price in the test's currency when given.
    void AddMaterial(const QString &matNr, const QString &packSize, const QString &price,
        const QString &category = QString(), const QString &pricePackSize = QString())
    {
        TZubRecord material;
        material.SetValue(u"M_MATNR"_s, matNr);
        // Version 1 here, in the price row and in AddItem must agree, as number and version
        // together tie an item to its rows.
        material.SetValue(u"M_VER"_s, u"1"_s);
        material.SetValue(u"M_BESTNR"_s, packSize);
        material.SetValue(u"M_STATUS"_s, category);
        dbs.InsertRecord(u"MAT"_s, material);
        // An empty price leaves the material without any price row, which the NoPriceRow and user
        // price cases depend on.
        if (price.isEmpty())
            return;
        TZubRecord row;
        row.SetValue(u"P_MATNR"_s, matNr);
        row.SetValue(u"P_MVER"_s, u"1"_s);
        row.SetValue(u"P_WKZ"_s, u"TST"_s);
        row.SetValue(u"P_IDKEY"_s, u"XX"_s);
        row.SetValue(u"P_PREIS"_s, price);
        // This column holds text as given. Some cases read it as the pack size, and the test of
        // unreadable prices reads it as the price itself.
        row.SetValue(u"P_EORDERNO"_s, pricePackSize);
        dbs.InsertRecord(u"PREISE"_s, row);
    }

    // Adds an item and returns a reference to the object the order now owns. Tests hold several of
    // these references across further calls and set stale values through them before pricing.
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
    // Holds the quotation project file; QTemporaryDir deletes the folder when the fixture is
    // destroyed.
    QTemporaryDir m_tmp;
};

// One row of the price table. Amounts are kept as text and parsed as decimals, so no expected
// value passes through a double. The fields with defaults stand last so that most rows can leave
// them out.
struct TPriceCase {
    const char *Name;
    const char16_t *PackagePriceType;
    const char16_t *DiscountType;
    const char16_t *Price; // of the price row; empty: none
    const char16_t *PackSize;
    const char16_t *Category;
    // The user price is entered per package and before the factor: 50 at 1.2 is expected as 60,
    // and in packs of 4 as a unit price of 15.
    const char16_t *UserPackagePrice; // empty: no user price
    const char16_t *Factor;
    const char16_t *ExpectedUnit;
    const char16_t *ExpectedPackage;
    int ExpectedPackSize = 0;
    // The table named here also decides which row the test writes PackSize to.
    const char16_t *PackSizeField = u"MAT.M_BESTNR";
    // Inside this struct the name hides the section constant. In the test body, row.OrderSection
    // is this flag and plain OrderSection is the constant.
    bool OrderSection = false;
};

class OrderPriceCases : public OrderPrices, public testing::WithParamInterface<TPriceCase>
{
};

// Writes the settings, rows and user price first and calculates last, then checks the side of the
// item that belongs to the chosen section.
TEST_P(OrderPriceCases, CalcItemPrices)
{
    const TPriceCase &row = GetParam();
    const QString section = row.OrderSection ? OrderSection.toString() : Quote;
    config.WriteString(section + u"\\PackagePriceType"_s, QString::fromUtf16(row.PackagePriceType));
    config.WriteString(section + u"\\DiscountTypeCalc"_s, QString::fromUtf16(row.DiscountType));
    config.WriteString(section + u"\\PackagingSize"_s, QString::fromUtf16(row.PackSizeField));
    // The pack size goes into only one of the two tables and the other stays empty, so reading the
    // wrong column can't give the expected size by accident.
    const bool packSizeInPrices = QStringView(row.PackSizeField).startsWith(u"PREISE");
    AddMaterial(u"QP-1"_s, packSizeInPrices ? QString() : QString::fromUtf16(row.PackSize),
        QString::fromUtf16(row.Price), QString::fromUtf16(row.Category),
        packSizeInPrices ? QString::fromUtf16(row.PackSize) : QString());
    TBasketItem &item = AddItem(u"QP-1"_s);
    TBasketItemCalcData &calc = row.OrderSection ? item.OrderCalc : item.QuoteCalc;
    // A user price needs both the flag and the amount. Without the flag the calculation would look
    // for a list price, and these cases have none.
    if (!QStringView(row.UserPackagePrice).isEmpty()) {
        calc.SetUserPrice(true);
        calc.SetPackagePrice(TPrice::Parse(row.UserPackagePrice));
    }
    order.SetFactor(TZubDecimal::Parse(row.Factor));

    TOrderFormLogic logic(config, quotation, dbs);
    logic.CalcItemPrices(section, order, 1);
    EXPECT_EQ(calc.ItemPrice(), TPrice::Parse(row.ExpectedUnit));
    EXPECT_EQ(calc.PackagePrice(), TPrice::Parse(row.ExpectedPackage));
    EXPECT_EQ(calc.PackSize(), row.ExpectedPackSize);
    // the other section's columns are no part of it
    const TBasketItemCalcData &other = row.OrderSection ? item.QuoteCalc : item.OrderCalc;
    EXPECT_EQ(other.ItemPrice(), 0);
}

// Ties go to the even cent: 7.555 becomes 7.56, while 0.15 at 1.1 is 0.165 and becomes 0.16. With
// package prices the package is rounded first and the unit is its share: 4.55 at 1.1 is 5.005, so
// the package is 5 and a unit in packs of 4 is 1.25. With unit prices the rounded unit is
// multiplied: 5 in packs of 3 makes 15. The name of each row becomes part of the test name, so it
// must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, OrderPriceCases,
    testing::Values(
        TPriceCase { "PackagePrices_Net10Pack3", u"ptPackage", u"dtcPosPrice", u"10", u"3", u"",
            u"", u"1", u"3.333333333333333333", u"10", 3 },
        TPriceCase { "UnitPrices_Pack3", u"ptSingle", u"dtcPosPrice", u"2.5", u"3", u"", u"", u"1",
            u"2.5", u"7.5", 3 },
        TPriceCase { "PackSize0", u"ptSingle", u"dtcPosPrice", u"7.5", u"0", u"", u"", u"1",
            u"7.5", u"7.5" },
        // both prices are the one rounded price, whichever the price type
        TPriceCase { "PackSizeNegative", u"ptPackage", u"dtcPosPrice", u"7.555", u"-2", u"", u"",
            u"1", u"7.56", u"7.56", -2 },
        TPriceCase { "PackSize0UnitPricesRoundsBoth", u"ptSingle", u"dtcPosPrice", u"0.15", u"0",
            u"", u"", u"1.1", u"0.16", u"0.16" },
        TPriceCase { "PackSize1PackagePrices", u"ptPackage", u"dtcPosPrice", u"7.5", u"1", u"",
            u"", u"1", u"7.5", u"7.5", 1 },
        TPriceCase { "TieRoundsDown_0125", u"ptSingle", u"dtcPosPrice", u"0.125", u"0", u"", u"",
            u"1", u"0.12", u"0.12" },
        TPriceCase { "TieRoundsUp_0375", u"ptSingle", u"dtcPosPrice", u"0.375", u"0", u"", u"",
            u"1", u"0.38", u"0.38" },
        // more than four decimals are kept until the rounding
        TPriceCase { "SixDecimals_0125049", u"ptSingle", u"dtcPosPrice", u"0.125049", u"0", u"",
            u"", u"1", u"0.13", u"0.13" },
        TPriceCase { "FactorConvertsTheListPrice", u"ptSingle", u"dtcPosPrice", u"10", u"0", u"",
            u"", u"1.5", u"15", u"15" },
        // the double nearest each rate lies off it; the cents must not
        TPriceCase { "Rate1_1_015", u"ptSingle", u"dtcPosPrice", u"0.15", u"2", u"", u"", u"1.1",
            u"0.16", u"0.32", 2 },
        TPriceCase { "Rate1_1_455", u"ptSingle", u"dtcPosPrice", u"4.55", u"0", u"", u"", u"1.1",
            u"5", u"5" },
        TPriceCase { "Rate1_15", u"ptSingle", u"dtcPosPrice", u"0.3", u"0", u"", u"", u"1.15",
            u"0.34", u"0.34" },
        TPriceCase { "Rate0_9", u"ptSingle", u"dtcPosPrice", u"0.05", u"0", u"", u"", u"0.9",
            u"0.04", u"0.04" },
        TPriceCase { "Rate1_1_PackagePrices", u"ptPackage", u"dtcPosPrice", u"4.55", u"4", u"",
            u"", u"1.1", u"1.25", u"5", 4 },
        // 5.225 is a tie: the package goes to the even cent
        TPriceCase { "Rate1_1_PackagePricesTiePack7", u"ptPackage", u"dtcPosPrice", u"4.75", u"7",
            u"", u"", u"1.1", u"0.745714285714285714", u"5.22", 7 },
        // pack sizes of the price table: whole numbers only, others count as 0
        TPriceCase { "PackSizeFromPrices", u"ptSingle", u"dtcPosPrice", u"1.25", u"4", u"", u"",
            u"1", u"1.25", u"5", 4, u"PREISE.P_EORDERNO" },
        TPriceCase { "PackSizeFractionIsZero", u"ptSingle", u"dtcPosPrice", u"1.25", u"2.5", u"",
            u"", u"1", u"1.25", u"1.25", 0, u"PREISE.P_EORDERNO" },
        TPriceCase { "PackSizeBeyondIntIsZero", u"ptSingle", u"dtcPosPrice", u"1.25",
            u"3000000000", u"", u"", u"1", u"1.25", u"1.25", 0, u"PREISE.P_EORDERNO" },
        TPriceCase { "UserPriceFollowsTheFactor", u"ptSingle", u"dtcPosPrice", u"", u"0", u"",
            u"50", u"1.2", u"60", u"60" },
        TPriceCase { "UserPriceFollowsTheFactorPack4", u"ptSingle", u"dtcPosPrice", u"", u"4", u"",
            u"50", u"1.2", u"15", u"60", 4 },
        TPriceCase { "ItemPriceTypeDiscount", u"ptSingle", u"dtcItemPrice", u"20", u"0", u"D",
            u"", u"1", u"18", u"18" },
        TPriceCase { "PositionPriceTypeKeepsTheListPrice", u"ptSingle", u"dtcPosPrice", u"20",
            u"0", u"D", u"", u"1", u"20", u"20" },
        TPriceCase { "NoPriceRow", u"ptSingle", u"dtcPosPrice", u"", u"0", u"", u"", u"1", u"0",
            u"0" },
        TPriceCase { "OrderSection_Rate1_1", u"ptSingle", u"dtcPosPrice", u"4.55", u"3", u"",
            u"", u"1.1", u"5", u"15", 3, u"MAT.M_BESTNR", true }),
    [](const testing::TestParamInfo<TPriceCase> &info) { return std::string(info.param.Name); });

// The steps of the price computation in exact rational numbers: list price
// p cents at the rate n / d gives the net price p·n / (100·d).
class RationalPriceModel
{
public:
    using Int = __int128;

    // round(x) for x = num / den > 0, ties to even
    static Int RoundHalfEven(Int num, Int den)
    {
        // Integer division cuts toward zero, which is the floor only for positive values; hence
        // the precondition.
        Int q = num / den;
        const Int r = num % den;
        // Doubling the remainder compares it with one half without a fraction. 5225 / 10 gives q
        // 522, r 5: a tie on an even q, so it stays 522. 55 / 10 gives q 5, r 5: odd, so it
        // becomes 6.
        if (2 * r > den || (2 * r == den && q % 2 != 0))
            ++q;
        return q;
    }
    // Whether the decimal equals num / den exactly.
    static bool Equals(const TZubDecimal &value, Int num, Int den)
    {
        // value = units / 10^scale, read back from its exact text
        const QString text = value.ToText();
        const qsizetype point = text.indexOf(u'.');
        // Works on a copy, since remove changes the string in place and the scale below still
        // needs the full text. "5.22" gives digits "522" and scale 2.
        const QString digits = QString(text).remove(u'.');
        const int scale = point < 0 ? 0 : int(text.size() - point - 1);
        Int units = 0;
        // Takes each character for a digit, so a minus sign would spoil the number. The prices
        // compared here are all positive.
        for (const QChar ch : digits)
            units = units * 10 + (ch.unicode() - u'0');
        Int power = 1;
        for (int i = 0; i < scale; ++i)
            power *= 10;
        // Compares by cross-multiplying, so nothing is divided or rounded. The largest products
        // come from the 18-decimal unit share: about 4.3e19 times 1e18, or 4.3e37, against a limit
        // of about 1.7e38. Higher prices or rates could overflow.
        return units * den == num * power;
    }
};

// Runs list prices from 0.01 to 99.99 through the decimal code and through the integer model, and
// expects the same result to the last decimal.
TEST(OrderPriceModel, EveryListPriceAtSixRates_MatchesTheExactSteps)
{
    using Int = RationalPriceModel::Int;
    // Each rate is given as text for the decimal code and as a fraction for the model; the two
    // must be changed together.
    const struct {
        const char16_t *Text;
        Int Num;
        Int Den;
    } rates[] = { { u"1.1", 11, 10 }, { u"1.2", 12, 10 }, { u"1.3", 13, 10 }, { u"0.9", 9, 10 },
        { u"1.15", 115, 100 }, { u"1.05", 105, 100 } };
    // A third of a price often has no finite decimal form, so the unit share really is cut at its
    // last decimal.
    constexpr int PackSize = 3;
    constexpr int Quantity = 7;
    const Int Scale18 = [] {
        Int p = 1;
        for (int i = 0; i < 18; ++i)
            p *= 10;
        return p;
    }();
    int mismatches = 0;
    for (const auto &rate : rates) {
        const TZubDecimal factor = TZubDecimal::Parse(rate.Text);
        for (int cents = 1; cents <= 9999; ++cents) {
            const TPrice net = factor * TPrice::FromUnits(cents, 2);
            const Int exact = Int(cents) * rate.Num; // net = exact / (100 * rate.Den)
            // Dividing by the rate's denominator alone leaves the result in cents: 475 cents at 11
            // / 10 is 5225 / 10, rounded to 522.
            const Int roundedCents = RationalPriceModel::RoundHalfEven(exact, rate.Den);

            // without a pack size, and unit prices with one
            const TItemPrices single = ItemPricesFromNet(net, 0, false);
            const TItemPrices units = ItemPricesFromNet(net, PackSize, false);
            // package prices: the package rounded, the unit its share kept
            // to 18 decimals
            const TItemPrices packages = ItemPricesFromNet(net, PackSize, true);
            // The share starts from the already rounded package, not from the net price. 500 cents
            // in packs of 3 is 500 · 10^18 / 300, which gives 1.666666666666666667.
            const Int unitShare
                = RationalPriceModel::RoundHalfEven(roundedCents * Scale18, 100 * PackSize);

            // the position price of the item's own recalculation
            TZubRecord values;
            values.SetBoolValue(u"OI_ISQUOTE"_s, true);
            TBasketItemCalcData calc(values, TBasketItemCalcData::QuoteSide);
            // No pack size is set on this item, so the position is simply quantity times unit
            // price: 7 pieces at 5.00 make 35.00.
            calc.SetUserQuantity(Quantity);
            calc.SetItemPrice(units.Unit);
            calc.Recalculate(false, false, QString());

            const bool ok = RationalPriceModel::Equals(single.Unit, roundedCents, 100)
                && RationalPriceModel::Equals(single.Package, roundedCents, 100)
                && RationalPriceModel::Equals(units.Unit, roundedCents, 100)
                && RationalPriceModel::Equals(units.Package, roundedCents * PackSize, 100)
                && RationalPriceModel::Equals(packages.Package, roundedCents, 100)
                && RationalPriceModel::Equals(packages.Unit, unitShare, Scale18)
                && RationalPriceModel::Equals(calc.TotalPrice(), roundedCents * Quantity, 100);
            // The counter goes up for each failing price, but only the first five are printed, so
            // a general fault doesn't flood the log. The final check still shows the full count.
            if (!ok && ++mismatches <= 5)
                ADD_FAILURE() << "list price " << cents << " cents at rate "
                              << QString::fromUtf16(rate.Text).toStdString() << ": unit "
                              << units.Unit.ToText().toStdString() << ", package "
                              << units.Package.ToText().toStdString() << ", position "
                              << calc.TotalPrice().ToText().toStdString();
        }
    }
    EXPECT_EQ(mismatches, 0);
}

// Whole packages cost their package price each, also where the exact net
// price lies on a half cent and the unit price is a share cut at its last
// decimal; a quantity of whole pieces in packs costs pieces times the unit.
TEST(OrderPriceModel, WholePackagesAtEveryListPrice_CostThePackagePriceEach)
{
    const char16_t *rates[] = { u"1.1", u"1.3", u"0.9", u"1.15" };
    int mismatches = 0;
    for (const char16_t *rateText : rates) {
        const TZubDecimal factor = TZubDecimal::Parse(rateText);
        for (int cents = 1; cents <= 9999; ++cents) {
            const TPrice net = factor * TPrice::FromUnits(cents, 2);
            // Neither 3 nor 7 divides a power of ten. A unit price times the pack size therefore
            // often misses the package price: 5.22 / 7 is kept as 0.745714285714285714, and seven
            // of those make 5.219999999999999998.
            for (const int packSize : { 3, 7 }) {
                for (const bool packagePrices : { true, false }) {
                    const TItemPrices prices = ItemPricesFromNet(net, packSize, packagePrices);
                    for (const int packages : { 1, 2 }) {
                        TZubRecord values;
                        values.SetBoolValue(u"OI_ISQUOTE"_s, true);
                        TBasketItemCalcData calc(values, TBasketItemCalcData::QuoteSide);
                        calc.SetPackSize(packSize);
                        calc.SetItemPrice(prices.Unit);
                        calc.SetPackagePrice(prices.Package);
                        // Always a whole number of packs, for example 2 · 7 = 14 pieces, so the
                        // position must be built from the package price.
                        calc.SetUserQuantity(packages * packSize);
                        calc.Recalculate(false, false, QString());
                        // The second condition asks that the total has no digits beyond the cent,
                        // which a total built from cut unit shares would have.
                        const bool ok = calc.TotalPrice() == prices.Package * packages
                            && calc.TotalPrice().RoundTo(2) == calc.TotalPrice();
                        if (!ok && ++mismatches <= 5)
                            ADD_FAILURE() << cents << " cents at " << factor.ToText().toStdString()
                                          << " in packs of " << packSize << ": package "
                                          << prices.Package.ToText().toStdString()
                                          << ", position of " << packages << " "
                                          << calc.TotalPrice().ToText().toStdString();
                    }
                }
            }
        }
    }
    EXPECT_EQ(mismatches, 0);
}

// Follows one item through three recalculations on the same object, so each step starts from the
// state the previous one left.
TEST(OrderPriceModel, PackOf7AtTheTie_PackageAndPositionOfOnePackageAgree)
{
    // 4.75 EUR at 1.1 is 5.225: the package is 5.22 and so is one package
    const TItemPrices prices = ItemPricesFromNet(1.1_dec * 4.75_dec, 7, true);
    // 5.225 lies midway between 5.22 and 5.23, and 522 is the even count of cents.
    EXPECT_EQ(prices.Package, 5.22_dec);
    TZubRecord values;
    values.SetBoolValue(u"OI_ISQUOTE"_s, true);
    TBasketItemCalcData calc(values, TBasketItemCalcData::QuoteSide);
    calc.SetPackSize(7);
    calc.SetItemPrice(prices.Unit);
    calc.SetPackagePrice(prices.Package);
    calc.SetUserQuantity(1);
    // one piece rounds up to the pack
    calc.Recalculate(true, false, u"ORDERITEM.OI_QQUANTU"_s);
    EXPECT_EQ(calc.Quantity(), 7);
    EXPECT_EQ(calc.TotalPrice(), 5.22_dec);
    // pieces that are no whole pack cost pieces times the unit price
    calc.SetUserQuantity(3);
    // With the first argument false the quantity stays at 3 instead of going up to 7. The total is
    // then 2.237142857142857142 and is not rounded to cents.
    calc.Recalculate(false, false, u"ORDERITEM.OI_QQUANTU"_s);
    EXPECT_EQ(calc.TotalPrice(), 3 * prices.Unit);
    // a package price typed anew gives its unit price and keeps the position
    calc.SetPackagePrice(5.23_dec);
    calc.SetUserQuantity(14);
    // Naming the package price as the edited field makes it the source, and the unit price set
    // earlier gives way to it. 14 pieces are two packs, so 2 · 5.23 = 10.46.
    calc.Recalculate(false, false, u"ORDERITEM.OI_QUOIPRICE"_s);
    EXPECT_EQ(calc.TotalPrice(), 10.46_dec);
}

TEST_F(OrderPrices, UnreadableStoredPrice_IsNoPriceReportedOnceAndTheOthersArePriced)
{
    // the quote's price is a text column of the price rows, which keeps what
    // it was given: a number beyond the range, a word, a price
    quotation.WriteString(Quote + u"\\SelectedPriceField"_s, u"PREISE.P_EORDERNO"_s);
    // P_PREIS holds a valid 1 in all three rows, so a calculation that fell back to that column
    // would show 1 instead of 0.
    AddMaterial(u"QP-X"_s, u"0"_s, u"1"_s, QString(), u"1e39"_s);
    AddMaterial(u"QP-Y"_s, u"0"_s, u"1"_s, QString(), u"4.55"_s);
    AddMaterial(u"QP-W"_s, u"0"_s, u"1"_s, QString(), u"abc"_s);
    TBasketItem &beyond = AddItem(u"QP-X"_s);
    // The readable item stands between the two bad ones, which shows that a bad price doesn't end
    // the run. The order of adding is also the order expected in the report.
    TBasketItem &good = AddItem(u"QP-Y"_s);
    TBasketItem &word = AddItem(u"QP-W"_s);
    // A stale price, to show that an unreadable text resets the item to 0 rather than leaving the
    // old value.
    beyond.QuoteCalc.SetItemPrice(3);
    TOrderFormLogic logic(config, quotation, dbs);
    logic.CalcItemPrices(Quote, order, 1);
    EXPECT_EQ(beyond.QuoteCalc.ItemPrice(), 0);
    EXPECT_EQ(good.QuoteCalc.ItemPrice(), 4.55_dec);
    EXPECT_EQ(word.QuoteCalc.ItemPrice(), 0);
    const QList<TUnreadablePrice> reported = logic.TakeUnreadablePrices();
    ASSERT_EQ(reported.size(), 2);
    EXPECT_EQ(reported.at(0).Material, u"QP-X"_s);
    EXPECT_EQ(reported.at(0).Text, u"1e39"_s);
    EXPECT_EQ(reported.at(1).Material, u"QP-W"_s);
    // the next calculation does not tell them again
    logic.CalcItemPrices(Quote, order, 1);
    // The same logic object has to be used here, as it is the one that remembers which prices it
    // has reported.
    EXPECT_TRUE(logic.TakeUnreadablePrices().isEmpty());
    // a user price of such an item stays the user's
    word.QuoteCalc.SetUserPrice(true);
    // With pack size 0 and factor 1, the package price of 7 is also the unit price, and the
    // unreadable text no longer matters.
    word.QuoteCalc.SetPackagePrice(7);
    logic.CalcItemPrices(Quote, order, 1);
    EXPECT_EQ(word.QuoteCalc.ItemPrice(), 7);
}

TEST(StoredPrice, OneReadingForTheCheckAndTheValue)
{
    // what passes the check has its exact value; what does not is no price
    for (const char16_t *text : { u"0.15", u"4,55", u" 12 ", u"1e3", u"-0.5" }) {
        EXPECT_TRUE(IsValidPrice(QString::fromUtf16(text))) << QString::fromUtf16(text).toStdString();
        TPrice value;
        EXPECT_TRUE(TPrice::TryParse(QString::fromUtf16(text), value));
        EXPECT_EQ(PriceToDecimal(QString::fromUtf16(text)), value);
    }
    // Refused forms: values beyond the decimal's range, words, a thousands separator together with
    // a decimal comma, and empty text.
    for (const char16_t *text : { u"1e39", u"999999999999999999999999999999999999999", u"abc",
             u"1.234,56", u"" }) {
        EXPECT_FALSE(IsValidPrice(QString::fromUtf16(text))) << QString::fromUtf16(text).toStdString();
        EXPECT_EQ(PriceToDecimal(QString::fromUtf16(text)), 0) << "never an exception";
    }
}

TEST_F(OrderPrices, Discounts_ComeFromCategoryAndGroupWithTheirLimits)
{
    AddMaterial(u"QP-D"_s, u"0"_s, u"20"_s, u"D"_s);
    AddMaterial(u"QP-N"_s, u"0"_s, u"20"_s, u"N"_s);
    TBasketItem &inTable = AddItem(u"QP-D"_s);
    TBasketItem &notInTable = AddItem(u"QP-N"_s);
    // A leftover discount: an item whose category is not in the table must end at 0 and not keep
    // this 5.
    notInTable.QuoteCalc.SetDiscount(5);
    TOrderFormLogic logic(config, quotation, dbs);
    logic.CalcItemPrices(Quote, order, 1);
    EXPECT_EQ(inTable.QuoteCalc.Discount(), -10);
    EXPECT_EQ(inTable.QuoteCalc.Limit(), 25);
    EXPECT_EQ(notInTable.QuoteCalc.Discount(), 0);
    EXPECT_EQ(notInTable.QuoteCalc.Limit(), 0);
    EXPECT_EQ(order.QuoteDiscountTypeCalc(), DiscountOnPositionPrice);
    EXPECT_FALSE(order.QuoteQuantityRounding());

    // without the use-limit flag every limit is 0
    TRabattsatzRecs discounts;
    // A new table object with UseLimit left unset, saved under the same key so that it replaces
    // the one from SetUp.
    discounts.SetValue(u"D"_s, u"G1"_s, -10, 25);
    discounts.Save(quotation, Quote + u"\\Discount\\Discounts"_s);
    config.WriteBool(Quote + u"\\PackagRounding"_s, true);
    // The same logic object is used again, so this also checks that the discount table and the
    // rounding flag are read anew at each calculation.
    logic.CalcItemPrices(Quote, order, 1);
    EXPECT_EQ(inTable.QuoteCalc.Limit(), 0);
    EXPECT_TRUE(order.QuoteQuantityRounding());
}

TEST_F(OrderPrices, NoPriceField_GivesPriceZero)
{
    // Clears the field SetUp chose. An empty setting counts as no choice.
    quotation.WriteString(Quote + u"\\SelectedPriceField"_s, QString());
    AddMaterial(u"QP-Z"_s, u"0"_s, u"20"_s);
    TBasketItem &item = AddItem(u"QP-Z"_s);
    // A stale price again: without a price field the item must go to 0, not stay at 9.
    item.QuoteCalc.SetItemPrice(9);
    TOrderFormLogic logic(config, quotation, dbs);
    EXPECT_TRUE(logic.GetSelectedPriceField(Quote).isEmpty());
    logic.CalcItemPrices(Quote, order, 1);
    EXPECT_EQ(item.QuoteCalc.ItemPrice(), 0);

    // the catalogue's first offered price field serves when none is chosen
    config.WriteStrings(Quote + u"\\AvailPriceFields"_s, { u"PREISE.P_PREIS"_s });
    EXPECT_EQ(logic.GetSelectedPriceField(Quote), u"PREISE.P_PREIS"_s);
    logic.CalcItemPrices(Quote, order, 1);
    EXPECT_EQ(item.QuoteCalc.ItemPrice(), 20);
}

TEST_F(OrderPrices, KitItem_RaisesAndTheItemsBeforeItKeepTheirPrices)
{
    AddMaterial(u"QP-A"_s, u"0"_s, u"4"_s);
    AddMaterial(u"QP-B"_s, u"0"_s, u"6"_s);
    TBasketItem &first = AddItem(u"QP-A"_s);
    // The kit stands in the middle, so one priced item lies before the exception and one untouched
    // item after it.
    AddItem(u"QP-K"_s, BasketItemKind::Kit);
    TBasketItem &last = AddItem(u"QP-B"_s);
    TOrderFormLogic logic(config, quotation, dbs);
    try {
        logic.CalcItemPrices(Quote, order, 1);
        // FAIL returns from the test, so the price checks below run only when the exception was
        // thrown.
        FAIL() << "a kit item has no price row to look up";
    } catch (const QKException &e) {
        EXPECT_EQ(e.WideMessage(), u"Not Implemented"_s);
    }
    EXPECT_EQ(first.QuoteCalc.ItemPrice(), 4);
    // The calculation stops at the kit and takes nothing back: the first item keeps 4, and the
    // last still has its starting 0.
    EXPECT_EQ(last.QuoteCalc.ItemPrice(), 0);
}

// Calls InitOrderCurrencies three times on one order. The steps build on each other, as the last
// expects the tax set by the second.
TEST_F(OrderPrices, InitOrderCurrencies)
{
    quotation.WriteString(u"QUOTATION\\CurrencyConfig\\SelectedCurrency\\Wkz"_s, u"EUR"_s);
    quotation.WriteString(u"QUOTATION\\CurrencyConfig\\SelectedCurrency\\Land"_s, u"DE"_s);
    quotation.WriteString(u"QUOTATION\\CurrencyConfigDealer\\SelectedCurrency\\Wkz"_s, u"USD"_s);
    quotation.WriteString(u"QUOTATION\\CurrencyConfigDealer\\SelectedCurrency\\Land"_s, u"US"_s);
    TLandCodeRecs base;
    // The last two arguments are the factor and the tax. The dealers' records get other values, so
    // the results below show which table was used.
    base.SetRecord(u"DE"_s, u"EUR"_s, nullptr, QString(), u"DE"_s, true, 1, 19);
    base.SaveToConfig(quotation, QString::fromUtf16(QuotationLandCodesKey));
    TLandCodeRecs dealers;
    dealers.SetRecord(u"US"_s, u"USD"_s, nullptr, QString(), u"EN"_s, true, 1.1_dec, 7);
    // Has the base currency but a factor of 1.3, so the second step can tell the rule for equal
    // currencies from the record's own factor.
    dealers.SetRecord(u"AT"_s, u"EUR"_s, nullptr, QString(), u"DE"_s, true, 1.3_dec, 20);
    dealers.SaveToConfig(quotation, QString::fromUtf16(QuotationDealerLandCodesKey));
    TBasketItem &item = AddItem(u"QP-C"_s);
    // A marker on the order side: InitOrderCurrencies sets the tax on the quote side only, so this
    // 3 has to survive.
    item.OrderCalc.SetTax(3);

    TOrderFormLogic logic(config, quotation, dbs);
    // Empty codes mean that nothing was chosen for the order, so the dealer's selected USD and US
    // are filled in. The base codes TST and XX from SetUp are replaced in any case.
    order.SetUseWkz(QString());
    order.SetUseLkz(QString());
    logic.InitOrderCurrencies(order);
    EXPECT_EQ(order.BaseWkz(), u"EUR"_s);
    EXPECT_EQ(order.BaseLkz(), u"DE"_s);
    EXPECT_EQ(order.UseWkz(), u"USD"_s);
    EXPECT_EQ(order.UseLkz(), u"US"_s);
    EXPECT_EQ(order.Factor(), 1.1_dec);
    EXPECT_EQ(item.QuoteCalc.Tax(), 7);
    EXPECT_EQ(item.OrderCalc.Tax(), 3);

    // a currency chosen for the order stays; equal currencies give factor 1
    order.SetUseWkz(u"EUR"_s);
    order.SetUseLkz(u"AT"_s);
    logic.InitOrderCurrencies(order);
    EXPECT_EQ(order.UseLkz(), u"AT"_s);
    // EUR to EUR gives 1 although the AT record says 1.3; the tax of 20 is still taken from that
    // record.
    EXPECT_EQ(order.Factor(), 1);
    EXPECT_EQ(item.QuoteCalc.Tax(), 20);

    // without a dealer record the factor is 1 and the taxes stay
    order.SetUseWkz(u"CHF"_s);
    order.SetUseLkz(u"CH"_s);
    logic.InitOrderCurrencies(order);
    EXPECT_EQ(order.Factor(), 1);
    // This 20 is left over from the AT step, as CHF with CH has no record to supply a new one.
    EXPECT_EQ(item.QuoteCalc.Tax(), 20);
}

} // namespace
