// The items of a quotation or order: the price calculation of one side with
// pack sizes and discounts, the mapping of basket columns to item values,
// and the item with its details written to a real H2 order database and read
// back.

#include "orders/zub_order_database.h"
#include "orders/zub_order_fields.h"
#include "orders/zub_order_items.h"

#include "catalogue/zub_dbs_exe.h"
#include "foundation/core/zub_exception.h"
#include "model/zub_record.h"

#include "zub_orders_h2.h"


using namespace Qt::StringLiterals;

namespace
{

// --- the calculation ---------------------------------------------------------------

struct TRecalcCase {
    // Becomes the suffix of the generated test name through the lambda at the end of the
    // instantiation, so it must be unique among the cases and, as googletest demands, hold only
    // letters, digits and underscores.
    const char *Name;
    // Written after OI_ISQUOTE has been set to 1, so a case can override that flag by listing the
    // column itself, as OutsideTheQuote does with 0.
    QList<std::pair<QString, QString>> Values; // quote-side columns
    bool PackRounding;
    bool NoDiscount;
    // The column named to Recalculate as the edited one, with its table prefix. An empty string
    // stands for a calculation that no particular column started.
    QString Changed;
    // Only the columns listed here are compared. Other columns may change without failing the
    // case, so a new rule needs its result columns named explicitly.
    QList<std::pair<QString, QString>> Expected;
};

class Recalculate : public testing::TestWithParam<TRecalcCase>
{
};

TEST_P(Recalculate, QuoteSide)
{
    const TRecalcCase &c = GetParam();
    TZubRecord values;
    // Has to come before the loop over the case values, otherwise a case could no longer place its
    // item outside the quotation.
    values.SetValue(u"OI_ISQUOTE"_s, u"1"_s);
    for (const auto &[name, value] : c.Values)
        values.SetValue(name, value);
    // The results are read from the same record afterwards, so the calculation works on this
    // record directly and the record has to outlive it.
    TBasketItemCalcData calc(values, TBasketItemCalcData::QuoteSide);
    calc.Recalculate(c.PackRounding, c.NoDiscount, c.Changed);
    for (const auto &[name, value] : c.Expected)
        EXPECT_EQ(values.ValueOrEmpty(name), value) << name.toStdString();
}

// Worked numbers: 23 pieces in packs of 10 round up to 3 packs and 30 pieces, while 20 pieces stay
// at 2 packs. Editing the package count to 3 with a pack size of 4 gives 12 pieces, even when the
// order-side column name is passed. For the discount, OI_QPRICE is input as well as result: 5 x 4
// = 20 drops by 10 percent to 18 because the stored total of 20 exceeds the limit of 15, but stays
// 20 when the stored total is 10.
INSTANTIATE_TEST_SUITE_P(Cases, Recalculate,
    testing::Values(TRecalcCase { "PackRoundingUp",
                        { { u"OI_QPACKSIZE"_s, u"10"_s }, { u"OI_QQUANTU"_s, u"23"_s } }, true,
                        false, u"ORDERITEM.OI_QQUANTU"_s,
                        { { u"OI_QQUANT"_s, u"30"_s }, { u"OI_QQUANTUOI"_s, u"3"_s } } },
        TRecalcCase { "PackRoundingExact",
            { { u"OI_QPACKSIZE"_s, u"10"_s }, { u"OI_QQUANTU"_s, u"20"_s } }, true, false,
            u"ORDERITEM.OI_QQUANTU"_s,
            { { u"OI_QQUANT"_s, u"20"_s }, { u"OI_QQUANTUOI"_s, u"2"_s } } },
        TRecalcCase { "PackSizeOneNeverRounds",
            { { u"OI_QPACKSIZE"_s, u"1"_s }, { u"OI_QQUANTU"_s, u"2,5"_s } }, true, false,
            QString(), { { u"OI_QQUANT"_s, u"2.5"_s } } },
        TRecalcCase { "OrderSideNameMovesTheQuotePackage",
            { { u"OI_QPACKSIZE"_s, u"4"_s }, { u"OI_QQUANTUOI"_s, u"3"_s } }, false, false,
            u"ORDERITEM.OI_OQUANTUOI"_s, { { u"OI_QQUANTU"_s, u"12"_s } } },
        TRecalcCase { "NoPackSizeItemPrice",
            { { u"OI_QPACKSIZE"_s, u"0"_s }, { u"OI_QITEMPRICE"_s, u"7.5"_s } }, false, false,
            u"ORDERITEM.OI_QITEMPRICE"_s, { { u"OI_QUOIPRICE"_s, u"7.5"_s } } },
        TRecalcCase { "DiscountWhenTheStoredTotalExceedsTheLimit",
            { { u"OI_QITEMPRICE"_s, u"5"_s }, { u"OI_QQUANTU"_s, u"4"_s },
                { u"OI_QDISCOUNT"_s, u"-10"_s }, { u"OI_QLIMIT"_s, u"15"_s },
                { u"OI_QPRICE"_s, u"20"_s } },
            false, false, QString(), { { u"OI_QPRICE"_s, u"18"_s } } },
        TRecalcCase { "NoDiscountWhenTheStoredTotalIsBelow",
            { { u"OI_QITEMPRICE"_s, u"5"_s }, { u"OI_QQUANTU"_s, u"4"_s },
                { u"OI_QDISCOUNT"_s, u"-10"_s }, { u"OI_QLIMIT"_s, u"15"_s },
                { u"OI_QPRICE"_s, u"10"_s } },
            false, false, QString(), { { u"OI_QPRICE"_s, u"20"_s } } },
        TRecalcCase { "NoDiscountFlag",
            { { u"OI_QITEMPRICE"_s, u"5"_s }, { u"OI_QQUANTU"_s, u"4"_s },
                { u"OI_QDISCOUNT"_s, u"-10"_s }, { u"OI_QPRICE"_s, u"20"_s } },
            false, true, QString(), { { u"OI_QPRICE"_s, u"20"_s } } },
        TRecalcCase { "OutsideTheQuote",
            { { u"OI_ISQUOTE"_s, u"0"_s }, { u"OI_QITEMPRICE"_s, u"5"_s },
                { u"OI_QQUANTU"_s, u"4"_s } },
            false, false, QString(), { { u"OI_QPRICE"_s, u"0"_s } } },
        TRecalcCase { "GeneralWithoutPackageQuantity",
            { { u"OI_QPACKSIZE"_s, u"5"_s }, { u"OI_QQUANTU"_s, u"10"_s } }, false, false,
            QString(), { { u"OI_QQUANTUOI"_s, u"2"_s } } },
        TRecalcCase { "GeneralWithPackageQuantity",
            { { u"OI_QPACKSIZE"_s, u"5"_s }, { u"OI_QQUANTU"_s, u"10"_s },
                { u"OI_QQUANTUOI"_s, u"1"_s } },
            false, false, QString(), { { u"OI_QQUANTUOI"_s, u"10"_s } } }),
    [](const testing::TestParamInfo<TRecalcCase> &info) { return std::string(info.param.Name); });

// --- the item in the order database -------------------------------------------------

class OrderItemsH2 : public ordertest::TOrderDatabaseH2Test
{
};

TEST_F(OrderItemsH2, InsertAndLoad_WithDetailsAndNormalisedNumbers)
{
    TBasketItem item;
    item.InitNew(dbs);
    item.SetOrderId(u"0123456789ABCDEF0123456789ABCDEF"_s);
    // Together with the order id this number forms the key that LoadByKey takes further down, in
    // the order id, then number.
    item.SetLfdNr(u"1"_s);
    item.SetItemKind(BasketItemKind::Mechanik);
    item.SetInQuote(true);
    item.SetFieldValue(u"MAT.M_MATNR"_s, false, u"M1"_s);
    // The flag true addresses the usage variant of a column, which is kept apart from the plain
    // one. Reading it back needs the same flag.
    item.SetFieldValue(u"KATALOG.K_POS"_s, true, u"10"_s);
    item.SetFieldValue(u"MAT.M_TEXT"_s, false, u"Bolzen\tlang"_s);
    item.SetFieldValue(u"ORDERITEM.OI_QITEMPRICE"_s, false, u"12,50"_s);
    item.Insert(dbs, nullptr);

    TBasketItem read;
    // A fresh object is filled from the database, so the checks below see what was really stored
    // and not what the first item still holds in memory.
    read.LoadByKey(dbs, { u"0123456789ABCDEF0123456789ABCDEF"_s, u"1"_s });
    EXPECT_EQ(read.MatNr(), u"M1"_s);
    EXPECT_EQ(read.GetFieldValue(u"MAT.M_MATNR"_s, false), u"M1"_s);
    EXPECT_EQ(read.GetFieldValue(u"MAT.M_MATNR"_s, true), QString())
        << "a usage column reads the detail MAT.M_MATNR.V";
    EXPECT_EQ(read.GetFieldValue(u"KATALOG.K_POS"_s, true), u"10"_s);
    EXPECT_EQ(read.GetFieldValue(u"MAT.M_TEXT"_s, false), u"Bolzen_lang"_s) << "TAB stored as _";
    // Four values were set, but only K_POS and M_TEXT count as details. The material number and
    // the item price are not among them.
    EXPECT_EQ(read.DetailCount(), 2);
    EXPECT_EQ(read.GetRecord().ValueOrEmpty(u"OI_QITEMPRICE"_s), u"12.5"_s)
        << "read with a comma, written with a point";
}

TEST_F(OrderItemsH2, ColumnsKindsAndManualItems)
{
    TBasketItem item;
    item.InitNew(dbs);
    EXPECT_TRUE(item.IsManualItem()) << "a catalogue part without parts-list keys";
    // A single parts-list key is enough to turn a manual item into a catalogue one.
    item.SetFieldValue(u"KATALOG.K_VARI"_s, false, u"A"_s);
    EXPECT_EQ(item.KVari(), u"A"_s);
    EXPECT_FALSE(item.IsManualItem());
    item.SetItemKind(BasketItemKind::EDocu);
    EXPECT_FALSE(item.IsManualItem());
    item.SetItemKind(BasketItemKind::Kit);
    try {
        item.IsManualItem();
        // Reached only when IsManualItem returns for a kit instead of throwing. Without this line
        // a missing exception would pass unnoticed.
        ADD_FAILURE() << "a kit";
    } catch (const QKException &e) {
        EXPECT_EQ(GetExceptionMessage(e), u"Not implemented"_s);
    }
    EXPECT_ANY_THROW(item.SetFieldValue(u"ORDERITEM.OI_NOFIELD"_s, false, u"x"_s));

    // The columns below are set up for this kind, so the item has to leave the kit kind first.
    item.SetItemKind(BasketItemKind::Mechanik);
    TStuecklistenFelderTyp columns;
    // The order of the names matters: SetOrderFieldValues and GetOrderFieldValues match values to
    // columns by position.
    for (const QString &name : { u"MAT.M_MATNR"_s, u"KATALOG.K_MENGE"_s, u"MAT.M_TEXT"_s }) {
        auto column = std::make_unique<TStuecklistenFeldTyp>();
        column->SetTypName(BasketItemKind::Mechanik, name);
        columns.Add(std::move(column));
    }
    // Additional values are matched by position to these header lines of the item's kind, so the
    // single text "Hinweis" lands in MAT.M_NOTE.
    columns.AddDataInfos.AddKind(BasketItemKind::Mechanik)->Header.Lines = { u"MAT.M_NOTE"_s };
    const QStringList additional { u"Hinweis"_s };
    // K_MENGE receives 9 from the value list, and the separate quantity text "3,5" then replaces
    // it in both the quantity and the user quantity.
    SetOrderFieldValues(item, columns, { u"M7"_s, u"9"_s, u"Stift"_s }, u"3,5"_s, &additional);
    EXPECT_EQ(item.MatNr(), u"M7"_s);
    EXPECT_EQ(item.QuoteCalc.Quantity(), 3.5_dec) << "the quantity text wins over the column";
    EXPECT_EQ(item.QuoteCalc.UserQuantity(), 3.5_dec);
    EXPECT_EQ(item.GetFieldValue(u"MAT.M_NOTE"_s, false), u"Hinweis"_s);
    QStringList values;
    GetOrderFieldValues(item, columns, values);
    // The quantity comes back from the calculation as 3.5 with a point, neither as the 9 of the
    // list nor with the comma of the text.
    EXPECT_EQ(values, (QStringList { u"M7"_s, u"3.5"_s, u"Stift"_s }));
    // A quantity text that is no number is refused with an exception. The null pointer stands for
    // a call without additional values.
    EXPECT_THROW(SetOrderFieldValues(item, columns, values, u"drei"_s, nullptr), QKException);

    // A limit counts as a price, a quantity does not, and a price column name under another table
    // prefix does not either.
    EXPECT_TRUE(IsPriceColumn(u"ORDERITEM.OI_OLIMIT"_s));
    EXPECT_FALSE(IsPriceColumn(u"ORDERITEM.OI_QQUANT"_s));
    EXPECT_FALSE(IsPriceColumn(u"PREISE.OI_QPRICE"_s));
}

} // namespace
