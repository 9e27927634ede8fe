// The basket model on real H2 catalogues of database versions 4.8, 5.0 and
// 5.3, each built by the structure update: the columns each version writes,
// the load back, the fallback to the B_FELD columns, the renumbering after a
// deleted line, and the prices and totals.
//
// Fixture: material M1 version 1 (order number B-1) with the price 7.5 in
// the current currency; the layout MAT.M_MATNR, MAT.M_VER, a usage column
// KATALOG.K_POS and PREISE.P_PREIS.

#include "orders/zub_simple_basket.h"

#include "catalogue/zub_dbs_exe.h"
#include "foundation/core/zub_exception.h"
#include "model/zub_record.h"

#include "zub_orders_h2.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace
{

// Tests that save put this pair into User and SatzId, and Rows() and Loaded() read with the same
// two values, so a list saved under another pair would look empty to them.
const QString User = u"anna"_s;
const QString Order = u"7"_s;

// Stands in for a database that fails on an insert (a full disk, a lost
// connection): the insert after the given number of further ones raises.
class TFailingDbs : public TZubDbsExe
{
public:
    // Negative means no limit. With n above 0 the next n inserts pass, and at 0 every insert
    // raises until a test sets the value again: 1 lets one insert through and fails the second.
    int InsertsLeft = -1;

    // Counts inserts into any table made through this object, so the fixture's own rows would use
    // up the count too if a test armed it before adding them.
    void InsertRecord(const QString &table, TZubRecord &record, const QString &prefix = QString(),
        QStringList *errors = nullptr) override
    {
        // Tested before the countdown, so a count that has reached 0 stays there and later inserts
        // fail as well. The default -1 passes by both conditions.
        if (InsertsLeft == 0)
            throw QKException(u"the disk is full"_s);
        if (InsertsLeft > 0)
            --InsertsLeft;
        TZubDbsExe::InsertRecord(table, record, prefix, errors);
    }
};

// Each test runs once for each database version in the parameter. The basket keeps a pointer to
// dbs, so it is declared after it and is destroyed first.
class BasketH2 : public testing::TestWithParam<QString>
{
protected:
    static void SetUpTestSuite() { javatest::EnsureTestJavaVM(); }

    // The order matters: the database must be open before its tables can be built, and the tables
    // must exist before the rows go in. A failed ASSERT here leaves SetUp, and the test body is
    // then not run.
    void SetUp() override
    {
        ASSERT_TRUE(m_tmp.isValid());
        ASSERT_TRUE(ordertest::OpenH2Project(m_tmp.path(), config, dbs, GetParam()));
        QStringList tables { u"SPRACHE"_s, u"KEYVALUE"_s, u"MAT"_s, u"KATALOG"_s, u"PREISE"_s,
            u"BESTELL"_s };
        // SBDETAIL, the table of detail rows, is requested from 4.9 on, so among the tested
        // versions 5.0 and 5.3 have it and 4.8 keeps its lines in BESTELL alone.
        if (Version() >= 4.9)
            tables += u"SBDETAIL"_s;
        QStringList errors;
        ASSERT_TRUE(dbs.UpdateStructureFromDictionary(false, &errors, QString(), &tables, 0))
            << errors.join(u'\n').toStdString();

        Insert(u"MAT"_s,
            { { u"M_MATNR"_s, u"M1"_s }, { u"M_VER"_s, u"1"_s }, { u"M_BESTNR"_s, u"B-1"_s } });
        // The price hangs on the material by number and version. The currency is taken from the
        // configuration instead of being fixed, so the lookup in the current currency finds the
        // row whatever the configuration says.
        Insert(u"PREISE"_s,
            { { u"P_MATNR"_s, u"M1"_s }, { u"P_MVER"_s, u"1"_s },
                { u"P_WKZ"_s, config.GetCurrency() }, { u"P_IDKEY"_s, QString() },
                { u"P_PREIS"_s, u"7.5"_s } });
        // Both must be set before the first AddLine(), which sets values by the column keys of
        // this layout.
        basket.SetDatabase(&dbs);
        basket.SetFieldLayout(Layout());
    }

    void TearDown() override { ordertest::CloseH2Project(dbs); }

    // The text "5.3" converts to the same double as the literal 5.3, so Version() < 5.3 is false
    // for that version and the comparisons in the tests hold exactly at the boundary.
    double Version() const { return GetParam().toDouble(); }

    void Insert(const QString &table, const QList<std::pair<QString, QString>> &values)
    {
        TZubRecord row;
        for (const auto &[name, value] : values)
            row.SetValue(name, value);
        dbs.InsertRecord(table, row);
    }

    // Built on the first call and then shared by all tests and versions. Being static it outlives
    // every model that is given it; a test that needs other columns makes a layout of its own.
    static const TStuecklistenFelderTyp &Layout()
    {
        static TStuecklistenFelderTyp layout;
        if (layout.Count() == 0) {
            for (const QString &name :
                { u"MAT.M_MATNR"_s, u"MAT.M_VER"_s, u"KATALOG.K_POS"_s, u"PREISE.P_PREIS"_s }) {
                auto entry = std::make_unique<TStuecklistenFeldTyp>();
                entry->SetTypName(BasketItemKind::Mechanik, name);
                entry->SetTypName(BasketItemKind::Kit, name);
                // A usage column is addressed with the suffix .V on a mechanical line and without
                // it on a kit, so one column has the keys KATALOG.K_POS.V and KATALOG.K_POS.
                entry->Verwendungsfeld = name == u"KATALOG.K_POS"_s;
                layout.Add(std::move(entry));
            }
            layout.AddDataInfos.AddKind(BasketItemKind::Mechanik);
        }
        return layout;
    }

    // A line of a catalogue row with material, position and quantity.
    TSimpleEntry &AddLine(TSimpleSB &model, const QString &lfdnr, const QString &position)
    {
        // NewEntry puts the line into the model, which owns it, so the reference returned to the
        // test is good only while the line stays there.
        TSimpleEntry &line = *model.NewEntry();
        line.Fixed.KVari = u"A"_s;
        line.Fixed.KVer = u"1"_s;
        line.Fixed.KLfdNr = lfdnr;
        model.SetFieldValue(line, u"MAT.M_MATNR"_s, u"M1"_s);
        model.SetFieldValue(line, u"MAT.M_VER"_s, u"1"_s);
        model.SetFieldValue(line, u"KATALOG.K_POS.V"_s, position);
        model.SetQuantity(line, u"2"_s);
        return line;
    }

    TZubRecords Rows(const QString &table)
    {
        TZubRecords rows;
        dbs.ReadRecords(rows, table, { User, Order }, { u"B_USER"_s, u"B_SATZID"_s });
        rows.Sort({ u"B_LFDNR"_s });
        return rows;
    }

    // Loads into a model of its own, so the values compared come from the database and not from
    // what the saving basket still holds in memory.
    std::unique_ptr<TSimpleSB> Loaded()
    {
        auto model = std::make_unique<TSimpleSB>();
        model->SetDatabase(&dbs);
        model->SetFieldLayout(Layout());
        model->Load(User, Order);
        return model;
    }

    TZubConfigExe config;
    TFailingDbs dbs;
    TSimpleSB basket;

private:
    // Declared last and therefore destroyed first: the directory goes before dbs does, so the
    // database has to be closed in TearDown() already.
    QTemporaryDir m_tmp;
};

TEST_P(BasketH2, Save_WritesTheColumnsOfTheVersionAndLoadsBack)
{
    basket.User = User;
    basket.SatzId = Order;
    AddLine(basket, u"00001"_s, u"10"_s);
    // AddLine() has stored the position under the .V key before the kind changes. Saving then
    // writes it under the kit's key without the suffix, which the detail rows below confirm.
    AddLine(basket, u"00002"_s, u"20"_s).ItemKind = BasketItemKind::Kit;
    basket.Save();
    EXPECT_TRUE(basket.GetItem(0)->Stored);

    const TZubRecords rows = Rows(u"BESTELL"_s);
    ASSERT_EQ(rows.Count(), 2);
    const TZubRecord &first = *rows.GetRecord(0);
    EXPECT_EQ(first.ValueOrEmpty(u"B_LFDNR"_s), u"1"_s);
    EXPECT_EQ(first.ValueOrEmpty(u"B_KLFDNR"_s), u"00001"_s);
    // The B_FELD columns are numbered by layout position from 1: M_MATNR is the first column and
    // lands in B_FELD1, K_POS is the third and lands in B_FELD3.
    const bool legacy = Version() < 5.3;
    EXPECT_EQ(first.HasField(u"B_FELD1"_s), legacy);
    if (legacy) {
        EXPECT_EQ(first.ValueOrEmpty(u"B_FELD1"_s), u"M1"_s);
        EXPECT_EQ(first.ValueOrEmpty(u"B_FELD3"_s), u"10"_s);
    }
    // These three steps tell the versions apart: 4.8 has none of the columns, 5.0 has B_TYP only,
    // and 5.3 has all three.
    EXPECT_EQ(first.HasField(u"B_TYP"_s), Version() >= 4.9);
    EXPECT_EQ(first.HasField(u"B_MANPART"_s), Version() >= 5.2);
    EXPECT_EQ(first.HasField(u"B_PATH"_s), Version() >= 5.3);
    if (Version() >= 4.9) {
        EXPECT_EQ(first.ValueOrEmpty(u"B_PARTNO"_s), u"M1"_s);
        EXPECT_EQ(first.ValueOrEmpty(u"B_QUANTITY"_s), u"2"_s);
        EXPECT_EQ(rows.GetRecord(1)->ValueOrEmpty(u"B_TYP"_s), u"Kit"_s);
        const TZubRecords details = Rows(u"SBDETAIL"_s);
        // Two lines times four layout columns. The price column gets its row too, although
        // AddLine() sets no value for it.
        EXPECT_EQ(details.Count(), 2 * 4);
        EXPECT_GE(details.IndexOfValues({ u"B_LFDNR"_s, u"B_KEY"_s, u"B_VALUE"_s },
                      { u"1"_s, u"KATALOG.K_POS.V"_s, u"10"_s }),
            0);
        EXPECT_GE(details.IndexOfValues({ u"B_LFDNR"_s, u"B_KEY"_s, u"B_VALUE"_s },
                      { u"2"_s, u"KATALOG.K_POS"_s, u"20"_s }),
            0)
            << "a kit's usage column has no suffix";
    }

    const std::unique_ptr<TSimpleSB> model = Loaded();
    const TSimpleSB &loaded = *model;
    ASSERT_EQ(loaded.Count(), 2);
    const TSimpleEntry &line = *loaded.GetItem(0);
    EXPECT_TRUE(line.Stored);
    EXPECT_EQ(loaded.GetFieldValue(line, u"MAT.M_MATNR"_s), u"M1"_s);
    EXPECT_EQ(loaded.GetFieldValue(line, u"KATALOG.K_POS.V"_s), u"10"_s);
    EXPECT_EQ(line.Fixed.KLfdNr, u"00001"_s);
    // 4.8 has neither a B_TYP column nor detail rows, so the kind and the quantity are compared
    // only from 4.9 on.
    if (Version() >= 4.9) {
        EXPECT_EQ(loaded.GetItem(1)->ItemKind, BasketItemKind::Kit);
        EXPECT_EQ(line.Fixed.Quantity, u"2"_s);
        EXPECT_TRUE(line.IsEqual(*basket.GetItem(0), &dbs));
    }
}

TEST_P(BasketH2, Load_FallsBackToTheFeldColumnsBelow53)
{
    basket.User = User;
    basket.SatzId = Order;
    AddLine(basket, u"00001"_s, u"10"_s);
    basket.Save();
    // Taking the detail rows away leaves BESTELL as the only source for the load. 4.8 has no
    // detail table to clear.
    if (Version() >= 4.9)
        dbs.DeleteOrderDetails(User, Order);
    const std::unique_ptr<TSimpleSB> model = Loaded();
    const TSimpleSB &loaded = *model;
    ASSERT_EQ(loaded.Count(), 1);
    // from 5.3 the detail rows alone hold the layout values
    EXPECT_EQ(loaded.GetFieldValue(*loaded.GetItem(0), u"KATALOG.K_POS.V"_s),
        Version() < 5.3 ? u"10"_s : QString());
    // The part number is a fixed field with the column B_PARTNO, so in 5.3 it survives the loss of
    // the detail rows while the usage column comes back empty.
    EXPECT_EQ(loaded.GetFieldValue(*loaded.GetItem(0), u"MAT.M_MATNR"_s), u"M1"_s);
}

TEST_P(BasketH2, Save_AfterDeletingTheMiddleLineRenumbers)
{
    basket.User = User;
    basket.SatzId = Order;
    AddLine(basket, u"00001"_s, u"10"_s);
    AddLine(basket, u"00002"_s, u"20"_s);
    AddLine(basket, u"00003"_s, u"30"_s);
    basket.Save();
    basket.Delete(1);
    basket.Save();
    const TZubRecords rows = Rows(u"BESTELL"_s);
    ASSERT_EQ(rows.Count(), 2);
    EXPECT_EQ(rows.GetRecord(0)->ValueOrEmpty(u"B_LFDNR"_s), u"1"_s);
    EXPECT_EQ(rows.GetRecord(1)->ValueOrEmpty(u"B_LFDNR"_s), u"2"_s);
    EXPECT_EQ(rows.GetRecord(1)->ValueOrEmpty(u"B_KLFDNR"_s), u"00003"_s);
    const std::unique_ptr<TSimpleSB> model = Loaded();
    const TSimpleSB &loaded = *model;
    ASSERT_EQ(loaded.Count(), 2);
    EXPECT_EQ(loaded.GetFieldValue(*loaded.GetItem(1), u"KATALOG.K_POS.V"_s), u"30"_s);
}

TEST_P(BasketH2, Save_AFailureRollsBackAndKeepsTheRows)
{
    basket.User = User;
    basket.SatzId = Order;
    AddLine(basket, u"00001"_s, u"10"_s);
    basket.Save();
    basket.SetFieldValue(*basket.GetItem(0), u"KATALOG.K_POS.V"_s, u"11"_s);
    AddLine(basket, u"00002"_s, u"20"_s);
    // One insert of the save succeeds and the second raises, so the failure comes when part of the
    // list is already written and only a rollback can restore it.
    dbs.InsertsLeft = 1;
    EXPECT_THROW(basket.Save(), QKException);
    dbs.InsertsLeft = -1;
    // A level above 0 would mean that the failed save left its transaction open.
    EXPECT_EQ(dbs.GetTransactionLevel(), 0);
    EXPECT_EQ(Rows(u"BESTELL"_s).Count(), 1) << "the order list as it was before";
    const std::unique_ptr<TSimpleSB> model = Loaded();
    ASSERT_EQ(model->Count(), 1);
    EXPECT_EQ(model->GetFieldValue(*model->GetItem(0), u"KATALOG.K_POS.V"_s), u"10"_s);
}

TEST_P(BasketH2, Load_WithoutRecordIdStaysEmpty)
{
    basket.Load(User, QString());
    EXPECT_EQ(basket.Count(), 0);
    EXPECT_EQ(basket.User, User);
}

TEST_P(BasketH2, Prices_TotalsAndLookups)
{
    basket.PricesActive = true;
    // a hand-entered line: the price is looked up through its material
    TSimpleEntry &manual = AddLine(basket, QString(), u"1"_s);
    // Without the catalogue row's key the line can only be priced through its material: 7.5 times
    // the quantity 2 gives 15.
    manual.Fixed.KVari.clear();
    manual.Fixed.KVer.clear();
    manual.Fixed.ManPart = true;
    basket.UpdatePrice(manual);
    EXPECT_EQ(manual.Fixed.Price, u"7.5"_s);
    EXPECT_EQ(manual.Fixed.Total, u"15"_s);

    TSimpleEntry &typed = *basket.NewEntry();
    basket.SetFieldValue(typed, u"PREISE.P_PREIS"_s, u"12,5"_s);
    basket.SetQuantity(typed, u"2"_s);
    EXPECT_EQ(typed.Fixed.Total, u"25"_s) << "read with a comma, written with a point";
    EXPECT_EQ(basket.GetFieldValue(typed, u"PREISE.P_PREIS"_s), u"12,5"_s);
    EXPECT_EQ(basket.GetTotal(), u"40"_s);

    TSimpleEntry &pieces = *basket.NewEntry();
    basket.SetFieldValue(pieces, u"PREISE.P_PREIS"_s, u"3"_s);
    // A quantity that is not a plain number gives an empty total, not 6, so the sum stays at 15 +
    // 25 = 40.
    basket.SetQuantity(pieces, u"2 Stk"_s);
    EXPECT_EQ(pieces.Fixed.Total, QString());
    EXPECT_EQ(basket.GetTotal(), u"40"_s) << "left out of the sum";

    // every cent of large amounts, and sums without binary fractions
    TSimpleEntry &large = *basket.NewEntry();
    // 3 times 12345.67 is 37037.01, and with the 40 from before 37077.01. A total cut to six or
    // seven digits would lose the cents.
    basket.SetFieldValue(large, u"PREISE.P_PREIS"_s, u"12345.67"_s);
    basket.SetQuantity(large, u"3"_s);
    EXPECT_EQ(large.Fixed.Total, u"37037.01"_s);
    EXPECT_EQ(basket.GetTotal(), u"37077.01"_s);
    TSimpleEntry &small = *basket.NewEntry();
    // In binary floating point 3 times 0.1 gives 0.30000000000000004, so the result must be
    // rounded before it is written as 0.3.
    basket.SetFieldValue(small, u"PREISE.P_PREIS"_s, u"0.1"_s);
    basket.SetQuantity(small, u"3"_s);
    EXPECT_EQ(small.Fixed.Total, u"0.3"_s);
    EXPECT_EQ(basket.GetTotal(), u"37077.31"_s);

    // without prices nothing is looked up
    TSimpleSB inactive;
    inactive.SetDatabase(&dbs);
    inactive.SetFieldLayout(Layout());
    inactive.PricesActive = false;
    // Uses the material that was priced at 7.5 above, so the empty price can only come from the
    // switch. The sum is empty as well, not 0.
    TSimpleEntry &line = AddLine(inactive, QString(), u"1"_s);
    line.Fixed.ManPart = true;
    inactive.UpdatePrice(line);
    EXPECT_EQ(line.Fixed.Price, QString());
    EXPECT_EQ(line.Fixed.Total, QString());
    EXPECT_EQ(inactive.GetTotal(), QString());
}

TEST_P(BasketH2, Values_FixedFieldsAndEquality)
{
    TSimpleEntry &a = AddLine(basket, u"00001"_s, u"10"_s);
    EXPECT_TRUE(basket.IsFixedField(u"MAT.M_MATNR"_s));
    EXPECT_FALSE(basket.IsFixedField(u"KATALOG.K_POS.V"_s));
    EXPECT_EQ(a.Fixed.PartNo, u"M1"_s);
    basket.SetFieldValue(a, u"M_MATNR"_s, u"M2"_s);
    EXPECT_EQ(a.Values[0].Value, u"M2"_s) << "a bare name lands in its column";

    // A detached entry belongs to the caller and not to the basket. It is made a full copy of a,
    // so each later difference is the one the test introduces.
    std::unique_ptr<TSimpleEntry> b = basket.NewDetachedEntry();
    *b = a;
    basket.SetQuantity(*b, u"5"_s);
    EXPECT_TRUE(a.IsEqual(*b, &dbs)) << "the quantity does not count";
    b->Fixed.KLfdNr = u"00009"_s;
    EXPECT_FALSE(a.IsEqual(*b, &dbs));

    // The full record keeps layout values under their column key and the fixed ones under the
    // prefix Fix_. The origin reads Unknown because AddLine() sets none.
    TZubRecord record;
    basket.EntryToFullRecord(a, record);
    EXPECT_EQ(record.ValueOrEmpty(u"KATALOG.K_POS.V"_s), u"10"_s);
    EXPECT_EQ(record.ValueOrEmpty(u"Fix_QUANTITY"_s), u"2"_s);
    EXPECT_EQ(record.ValueOrEmpty(u"Fix_Origin"_s), u"Unknown"_s);
}

// Values set by their column's key land in the column as given (a price
// column that is not the fixed price too); a bare field name finds the column
// of that field.
TEST_P(BasketH2, FieldValues_LandInTheirColumns)
{
    TStuecklistenFelderTyp layout;
    for (const QString &name : { u"MAT.M_BESTNR"_s, u"MAT.M_TEXT"_s, u"BESTELL.B_PRICE"_s }) {
        auto column = std::make_unique<TStuecklistenFeldTyp>();
        column->SetTypName(BasketItemKind::Mechanik, name);
        layout.Add(std::move(column));
    }
    TSimpleSB model;
    model.SetDatabase(&dbs);
    model.SetFieldLayout(layout);
    TSimpleEntry &line = *model.NewEntry();
    // M_BESTNR stands before M_TEXT in the same table, so its empty value shows that the bare name
    // was matched by field and did not fall into the first MAT column.
    model.SetFieldValue(line, u"M_TEXT"_s, u"Bolzen"_s);
    EXPECT_EQ(model.GetFieldValue(line, u"MAT.M_TEXT"_s), u"Bolzen"_s);
    EXPECT_EQ(model.GetFieldValue(line, u"MAT.M_BESTNR"_s), QString());
    model.SetFieldValue(line, u"BESTELL.B_PRICE"_s, u"7.5"_s);
    EXPECT_EQ(model.GetFieldValue(line, u"BESTELL.B_PRICE"_s), u"7.5"_s);
}

// One version for each way of storing: B_FELD columns alone, B_FELD columns with detail rows, and
// detail rows without B_FELD columns.
INSTANTIATE_TEST_SUITE_P(Versions, BasketH2, testing::Values(u"4.8"_s, u"5.0"_s, u"5.3"_s),
    [](const testing::TestParamInfo<QString> &info) {
        // Test names may hold only letters, digits and underscores, so 4.8 becomes V4_8. The
        // replacement hits the second character and so expects a major version of one digit.
        return "V" + info.param.toStdString().replace(1, 1, "_");
    });

} // namespace
