// The order database: its description per version, the order vocabularies,
// and its tables created in a real H2 database of the test's own.

#include "orders/zub_order_database.h"

#include "catalogue/zub_dbs_exe.h"
#include "model/zub_data_dictionary.h"

#include "zub_order_database_checks.h"
#include "zub_orders_h2.h"

#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace
{

// Gives the column names in the description's own order. The loop tests the pointer first, so an
// unknown table yields an empty list instead of a crash, and the size checks of the callers then
// fail.
QStringList FieldNames(const TZubDataBaseDescription &description, const QString &table)
{
    QStringList names;
    const TZubDataBaseTable *found = description.FindTable(table);
    for (int i = 0; found && i < found->FieldCount(); ++i)
        names += found->GetField(i)->Name();
    return names;
}

TEST(OrderDatabase, Description_TablesInOrderAndTheColumnsOf23)
{
    TZubDataBaseDescription v22;
    BuildOrderDataBaseDescription(v22, OrderDatabaseVersion22);
    ASSERT_EQ(v22.TableCount(), 5);
    QStringList tables;
    for (int i = 0; i < v22.TableCount(); ++i)
        tables += v22.GetTable(i)->Name;
    EXPECT_EQ(tables,
        (QStringList { u"KEYVALUE"_s, u"USERTAB"_s, u"ADDRESS"_s, u"ORDERTAB"_s, u"ORDERITEM"_s }));
    TZubDataBaseDescription v23;
    BuildOrderDataBaseDescription(v23, OrderDatabaseVersion23);
    const QStringList items22 = FieldNames(v22, u"ORDERITEM"_s);
    const QStringList items23 = FieldNames(v23, u"ORDERITEM"_s);
    // The size and the names work together: seven more columns in total, and each of the seven
    // listed names absent before and present after.
    EXPECT_EQ(items23.size(), items22.size() + 7);
    for (const QString &column : ordertest::ItemColumnsFrom23) {
        EXPECT_FALSE(items22.contains(column)) << column.toStdString();
        EXPECT_TRUE(items23.contains(column)) << column.toStdString();
    }
    // The position counts too. A missing name cannot slip through, because indexOf gives -1 for
    // it: with both names gone this compares -1 with 0.
    EXPECT_EQ(items23.indexOf(u"OI_TYPE"_s), items23.indexOf(u"OI_ISORDER"_s) + 1);
    EXPECT_EQ(FieldNames(v23, u"ORDERTAB"_s).size(), 32);

    const TZubDataBaseField *stamp = v23.FindField(u"ADDRESS"_s, u"T_STAMP"_s);
    ASSERT_NE(stamp, nullptr);
    EXPECT_EQ(stamp->Flags, 15);
    const TZubDataBaseField *direct = v23.FindField(u"ORDERTAB"_s, u"O_DIRECT"_s);
    ASSERT_NE(direct, nullptr);
    EXPECT_TRUE(direct->IsBoolean());
    EXPECT_EQ(direct->Flags, 13);
    EXPECT_FALSE(direct->MultiLanguage);
}

TEST(OrderDatabase, Vocabularies_TextForms)
{
    EXPECT_EQ(IsPackagePriceType(u"ptPackage"_s), 1);
    EXPECT_EQ(IsPackagePriceType(QString()), 0) << "an empty text is a single price";
    EXPECT_EQ(IsPackagePriceType(u"ptpackage"_s), 0);
    EXPECT_EQ(DiscountTypeCalcFromText(u"dtcPosPrice"_s), 0);
    EXPECT_EQ(DiscountTypeCalcFromText(QString()), 1) << "an empty text is the item price";
    EXPECT_EQ(DiscountTypeCalcText(1), u"dtcItemPrice"_s);
    // A number outside the vocabulary falls back to the text of 0, so 7 becomes dtcPosPrice and
    // would read back as 0, whereas an empty text reads as 1.
    EXPECT_EQ(DiscountTypeCalcText(7), u"dtcPosPrice"_s);
    EXPECT_EQ(DeliveryTermText(u"FOB"_s), u"!!Free On Board (FOB)"_s);
    // The lookup is case-sensitive, and a code it does not find comes back unchanged.
    EXPECT_EQ(DeliveryTermText(u"fob"_s), u"fob"_s);
    EXPECT_EQ(DefaultLookupFields[0].Values.size(), 13u);
    EXPECT_FALSE(DefaultLookupFields[1].IsRef);
    EXPECT_EQ(QString::fromUtf16(DefaultTransportTypes[2].Text), u"!!Container-Packing"_s);
}

class OrderDatabaseH2 : public testing::TestWithParam<double>
{
protected:
    // Runs once before the first test of the suite, so both versions share one Java VM, while the
    // project and its database are set up anew for each.
    static void SetUpTestSuite() { javatest::EnsureTestJavaVM(); }

    void SetUp() override
    {
        ASSERT_TRUE(m_tmp.isValid());
        ASSERT_TRUE(ordertest::OpenH2Project(m_tmp.path(), config, dbs));
    }
    // Runs even when an assertion in SetUp has failed. The database has to be closed here, because
    // m_tmp is declared last and so is destroyed first, removing its directory while dbs and
    // config still exist.
    void TearDown() override { ordertest::CloseH2Project(dbs); }

    TZubOrderConfig config { nullptr, GetParam() };
    TZubDbsExe dbs;

private:
    QTemporaryDir m_tmp;
};

TEST_P(OrderDatabaseH2, CreateOrderDatabaseTables_ForTheVersion)
{
    ordertest::CheckCreatedTables(dbs, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Versions, OrderDatabaseH2,
    testing::Values(OrderDatabaseVersion22, OrderDatabaseVersion23),
    [](const testing::TestParamInfo<double> &info) {
        // Test names may hold only letters, digits and underscores, so the version cannot be
        // written with its dot.
        return info.param >= OrderDatabaseVersion23 ? std::string("V2_3") : std::string("V2_2");
    });

} // namespace
