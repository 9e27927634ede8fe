// The SQL text shared by the SQL drivers: where clauses, order-by and
// primary-key clauses, index statements and the select of a compound-key
// range.

#include "catalogue/zub_dbs_database_sql.h"

#include "zub_dbs_test_driver.h"

#include "foundation/core/zub_exception.h"

#include "support/zub_test_support.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace zubdbstest;

// Names are written in lower case and the markers are numbered from 0 in field order. An empty
// field list yields a single blank from both clauses, so the parts can be joined without a check;
// that is where the two blanks at the end of the joined select come from.
TEST(DbsSqlText, WhereClause_NamedMarkersOrOneBlank)
{
    TTestDriver driver;
    EXPECT_EQ(driver.BuildWhereClause({ u"K_SACH"_s, u"K_VARI"_s }, u"="_s),
        u" where (k_sach = :Param0) and (k_vari = :Param1)"_s);
    EXPECT_EQ(driver.BuildWhereClause({}, u"like"_s), u" "_s);
    EXPECT_EQ(u"select * from mat"_s + driver.BuildWhereClause({}, u"="_s)
            + driver.OrderByClause({}),
        u"select * from mat  "_s);
    EXPECT_EQ(driver.OrderByClause({ u"M_MATNR"_s, u"M_VER"_s }), u" order by m_matnr, m_ver"_s);
    // The marker carries a trailing blank, which explains the doubled blanks in the expected range
    // texts further down.
    EXPECT_EQ(driver.ParameterMarker(u"FROMWERTE"_s, 0), u":FROMWERTE0 "_s);
    EXPECT_EQ(driver.FieldList({ u"A"_s, u"B"_s }), u"a,b"_s);
}

// Table and field names become part of the SQL text and cannot be bound as parameters, so each
// builder raises on a name with blanks, brackets or semicolons. A leading digit and an empty name
// are refused too, while an underscore is allowed.
TEST(DbsSqlText, NamesThatAreNoPlainIdentifiers_AreRefused)
{
    TTestDriver driver;
    EXPECT_THROW(driver.BuildWhereClause({ u"K_SACH) or (1=1"_s }, u"="_s), QKException);
    EXPECT_THROW(driver.OrderByClause({ u"m_text; drop table mat"_s }), QKException);
    EXPECT_THROW(driver.BuildRangeSelect(u"mat x"_s, {}, {}, {}, {}, u"F"_s, u"T"_s), QKException);
    EXPECT_TRUE(IsPlainSqlName(u"DUT_MAT"_s));
    EXPECT_FALSE(IsPlainSqlName(u"1A"_s));
    EXPECT_FALSE(IsPlainSqlName(QString()));
}

// The key clause comes from the unique index. While the table has only the plain one, the clause
// is empty and can still be appended to a create statement.
TEST(DbsSqlText, IndexAndPrimaryKey)
{
    TZubDataBaseTable table;
    table.Name = u"MAT"_s;
    auto plain = std::make_unique<TZubDataBaseIndex>();
    plain->Fields = { u"M_TEXT"_s };
    table.AddIndex(std::move(plain));
    TTestDriver driver;
    EXPECT_EQ(driver.PrimaryKeyClause(table), QString());

    auto unique = std::make_unique<TZubDataBaseIndex>();
    unique->Fields = { u"M_MATNR"_s, u"M_VER"_s };
    // Set before the move, since the pointer is empty once the table owns the index.
    unique->Unique = true;
    table.AddIndex(std::move(unique));
    auto user = std::make_unique<TZubDataBaseIndex>();
    user->Fields = { u"M_VER"_s };
    table.AddUserIndex(std::move(user));

    EXPECT_EQ(driver.PrimaryKeyClause(table), u", primary key(m_matnr,m_ver)"_s);
    EXPECT_EQ(driver.CreateIndexSql(table, 1, QString()),
        u"create unique index mat1 on mat (m_matnr,m_ver)"_s);
    // The number counts the table's own indexes first and user indexes after them: 0 is the plain
    // one, 1 the unique one and 2 the user index. The prefix goes before both the index name and
    // the table name, giving t_mat2 on t_mat.
    EXPECT_EQ(driver.CreateIndexSql(table, 2, u"T_"_s), u"create index t_mat2 on t_mat (m_ver)"_s);
}

namespace
{
// One call of BuildRangeSelect with its full expected text. An empty from or to list means that
// side has no bound.
struct TRangeCase {
    const char *name;
    QStringList keys;
    QStringList from;
    QStringList to;
    QStringList order;
    QString sql;
    // Expected marker names in the order of the text. A name is repeated as often as its marker
    // occurs.
    QStringList markers;
};

// Leading keys with equal bounds become plain equalities; from the first difference on, the keys
// are compared as one compound value. For 1, 5 to 1, 9 this gives a = 1, b >= 5 and b <= 9. With
// only the lower bound 1, 2, 3 the text takes a >= 1 and excludes the smaller keys, so 1, 1, 9
// drops out by b < 2, while 1, 2, 4 stays.
std::vector<TRangeCase> RangeCases()
{
    const QStringList ab { u"A"_s, u"B"_s };
    const QStringList abc { u"A"_s, u"B"_s, u"C"_s };
    return {
        { "EqualFirstThenRange", ab, { u"1"_s, u"5"_s }, { u"1"_s, u"9"_s }, {},
            u"select * from kat where  ( a = :FROMWERTE0  ) and ( b >= :FROMWERTE1  ) and "
            "( b <= :TOWERTE1  )"_s,
            { u"FROMWERTE0"_s, u"FROMWERTE1"_s, u"TOWERTE1"_s } },
        { "AllEqual", ab, { u"1"_s, u"5"_s }, { u"1"_s, u"5"_s }, { u"A"_s, u"B"_s },
            u"select * from kat where  ( a = :FROMWERTE0  ) and ( b = :FROMWERTE1  ) "
            "order by  a, b"_s,
            { u"FROMWERTE0"_s, u"FROMWERTE1"_s } },
        { "ToOnly", ab, {}, { u"1"_s, u"5"_s }, {},
            u"select * from kat where  ( a < :TOWERTE0    or ( a = :TOWERTE0  and  "
            "( b <= :TOWERTE1  ) ) )"_s,
            { u"TOWERTE0"_s, u"TOWERTE0"_s, u"TOWERTE1"_s } },
        { "FromOnlyThreeKeys", abc, { u"1"_s, u"2"_s, u"3"_s }, {}, {},
            u"select * from kat where  ( a >= :FROMWERTE0   and not ( a = :FROMWERTE0  and  "
            "b < :FROMWERTE1 )  and not ( a = :FROMWERTE0  and  b = :FROMWERTE1  and  "
            "c < :FROMWERTE2 ) )"_s,
            { u"FROMWERTE0"_s, u"FROMWERTE0"_s, u"FROMWERTE1"_s, u"FROMWERTE0"_s,
                u"FROMWERTE1"_s, u"FROMWERTE2"_s } },
        // Equal again after a differing position: the later position is
        // part of the range, not a plain equality.
        { "EqualAfterDifference", abc, { u"1"_s, u"5"_s, u"7"_s }, { u"1"_s, u"9"_s, u"7"_s },
            {},
            u"select * from kat where  ( a = :FROMWERTE0  ) and ( b >= :FROMWERTE1   and not "
            "( b = :FROMWERTE1  and  c < :FROMWERTE2 ) ) and ( b < :TOWERTE1    or "
            "( b = :TOWERTE1  and  ( c <= :TOWERTE2  ) ) )"_s,
            { u"FROMWERTE0"_s, u"FROMWERTE1"_s, u"FROMWERTE1"_s, u"FROMWERTE2"_s,
                u"TOWERTE1"_s, u"TOWERTE1"_s, u"TOWERTE2"_s } },
        { "NoBounds", ab, {}, {}, { u"B"_s }, u"select * from kat order by  b"_s, {} },
        { "NoKeys", {}, {}, {}, {}, u"select * from kat"_s, {} },
    };
}

class DbsRangeSelect : public testing::TestWithParam<TRangeCase>
{
};
} // namespace

// Compares blanks as well, so a change in spacing fails here even when the statement means the
// same.
TEST_P(DbsRangeSelect, GoldenText)
{
    const TRangeCase &c = GetParam();
    TTestDriver driver;
    QStringList markers;
    EXPECT_EQ(driver.BuildRangeSelect(u"KAT"_s, c.keys, c.from, c.to, c.order,
                  TZubDbsDataBaseSQL::FromPrefix, TZubDbsDataBaseSQL::ToPrefix, &markers),
        c.sql);
    EXPECT_EQ(markers, c.markers);
    // Every marker of the text is named, in text order.
    EXPECT_EQ(c.sql.count(u':'), markers.size());
}

// Uses the case name as the test name, so names must be unique and free of blanks.
INSTANTIATE_TEST_SUITE_P(Cases, DbsRangeSelect, testing::ValuesIn(RangeCases()),
    [](const auto &info) { return std::string(info.param.name); });

// A question mark carries no name, so values can only be bound by position. The marker list is
// what links each position to a bound and a key.
TEST(DbsRangeSelectValues, PositionalValuesFollowTheMarkers_WrongCountsRaise)
{
    TTestDriver driver;
    driver.PositionalMarkers = true;
    QStringList markers;
    const QStringList from { u"1"_s, u"5"_s };
    const QStringList to { u"1"_s, u"9"_s };
    const QString sql = driver.BuildRangeSelect(u"KAT"_s, { u"A"_s, u"B"_s }, from, to, {},
        TZubDbsDataBaseSQL::FromPrefix, TZubDbsDataBaseSQL::ToPrefix, &markers);
    EXPECT_EQ(sql, u"select * from kat where  ( a = ? ) and ( b >= ? ) and ( b <= ? )"_s);
    // The markers are FROMWERTE0, FROMWERTE1 and TOWERTE1, which pick 1, 5 and 9. The upper bound
    // of the first key has no marker because it equals the lower one.
    EXPECT_EQ(TZubDbsDataBaseSQL::RangeParameterValues(
                  markers, from, to, TZubDbsDataBaseSQL::FromPrefix, TZubDbsDataBaseSQL::ToPrefix),
        (QStringList { u"1"_s, u"5"_s, u"9"_s }));

    // One lower value for two keys raises. Only a completely empty list stands for a missing
    // bound.
    EXPECT_THROW(driver.BuildRangeSelect(u"KAT"_s, { u"A"_s, u"B"_s }, { u"1"_s }, {}, {},
                     TZubDbsDataBaseSQL::FromPrefix, TZubDbsDataBaseSQL::ToPrefix),
        QKException);
}
