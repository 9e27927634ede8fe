// The SQL trace of the last hundred statements and the row-match test.

#include "catalogue/zub_sql_trace.h"

#include "catalogue/zub_sql_model.h"
#include "catalogue/zub_sql_statement.h"

#include "zub_dbs_test_driver.h"

#include "support/zub_test_support.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace zubdbstest;

namespace
{
class SqlTrace : public testing::Test
{
protected:
    void SetUp() override { ClearSqlTrace(); }
    void TearDown() override { ClearSqlTrace(); }
};
} // namespace

TEST_F(SqlTrace, HundredRowsAtMost_TheOldestGoesFirst)
{
    for (int i = 0; i < 101; ++i)
        TraceSqlResult(u"select "_s + QString::number(i), i, i % 2 == 0);
    const auto trace = GetSqlTrace();
    ASSERT_EQ(trace.size(), 100);
    EXPECT_EQ(trace.first().Statement, u"select 1"_s);
    EXPECT_EQ(trace.first().Milliseconds, u"1"_s);
    EXPECT_EQ(trace.first().Result, u"0"_s);
    EXPECT_EQ(trace.last().Result, u"1"_s);
    EXPECT_EQ(GetLastTracedSql(), u"select 100"_s);
}

TEST_F(SqlTrace, RepeatedStatement_TracedOnceInARow)
{
    EXPECT_EQ(GetLastTracedSql(), QString());
    TraceSqlResult(u"A"_s, 1, true);
    TraceSqlResult(u"A"_s, 5, false);
    EXPECT_EQ(GetSqlTrace().size(), 1);
    TraceSqlResult(u"B"_s, 1, true);
    TraceSqlResult(u"A"_s, 1, true);
    EXPECT_EQ(GetSqlTrace().size(), 3);

    // A failed statement leaves an empty result.
    TraceSql(u"select broken"_s, 3, QString());
    EXPECT_EQ(GetLastTracedSql(), u"select broken"_s);
    EXPECT_EQ(GetSqlTrace().last().Result, QString());
}

TEST_F(SqlTrace, ValuesOfAStatementWithPlaceholders_WrittenInWhenRead)
{
    const QString &marker = TZubSqlStatement::Placeholder;
    const QString text = u"select * from mat where m_matnr = "_s + marker + u" and m_ver = "_s
        + marker;
    TraceSqlWithValues(text, { u"O'Neil"_s, u"1"_s }, false, 2, true);
    EXPECT_EQ(GetLastTracedSql(), u"select * from mat where m_matnr = 'O''Neil' and m_ver = '1'"_s);
    // the same text and values again: traced once; other values: a row of their own
    TraceSqlWithValues(text, { u"O'Neil"_s, u"1"_s }, false, 5, false);
    ASSERT_EQ(GetSqlTrace().size(), 1);
    EXPECT_EQ(GetSqlTrace().first().Result, u"1"_s);
    TraceSqlWithValues(text, { u"A"_s, u"1"_s }, false, 1, false);
    ASSERT_EQ(GetSqlTrace().size(), 2);
    EXPECT_EQ(GetSqlTrace().last().Result, u"0"_s);
    // a plain statement equal to the written-in text counts as the same
    TraceSqlResult(u"select * from mat where m_matnr = 'A' and m_ver = '1'"_s, 1, true);
    EXPECT_EQ(GetSqlTrace().size(), 2);
    // a failed one has no result; backslashes escaped where the dialect asks
    TraceSqlWithValuesFailed(u"select "_s + marker, { u"a\\b"_s }, true, 1);
    EXPECT_EQ(GetSqlTrace().last().Result, QString());
    EXPECT_EQ(GetLastTracedSql(), u"select "_s + SqlQuoteLiteral(u"a\\b"_s, true));
}

namespace
{
// MAT rows with a version; the database compared the number without case.
std::unique_ptr<TSqlSelect> MatSelect(bool allFields)
{
    auto select = std::make_unique<TSqlSelect>();
    select->SetFromTable(u"MAT"_s);
    if (!allFields)
        select->Fields.AddFields(u"MAT"_s, { u"M_MATNR"_s, u"M_TEXT"_s, u"M_VER"_s });
    select->Where.AddValueComparison(QString(), u"MAT"_s, u"M_MATNR"_s, u"="_s, u"Ab1"_s);
    select->Where.AddValueComparison(u"and"_s, u"MAT"_s, u"M_VER"_s, u"="_s, u"1"_s);
    return select;
}
} // namespace

TEST(SqlRowMatch, ReadsTheUsedFieldsThroughTheDriver)
{
    TTestDriver driver;
    driver.SetPersistStringType(pstUTF8String);
    TTestDataset row;
    row.Names = { u"m_matnr"_s, u"m_text"_s, u"m_ver"_s };
    row.Values = { QVariant(QByteArray("Ab1")), QVariant(QByteArray("\xD1\x81")),
        QVariant(QByteArray("1")) };
    for (bool allFields : { true, false }) {
        SCOPED_TRACE(allFields);
        const auto select = MatSelect(allFields);
        EXPECT_TRUE(RowMatchesSelect(driver, row, *select));
        row.Values[0] = QVariant(QByteArray("AB1"));
        EXPECT_FALSE(RowMatchesSelect(driver, row, *select));
        row.Values[0] = QVariant(QByteArray("Ab1"));
    }
}

TEST(SqlRowMatch, ConditionOnFieldsTheRowLacks_DoesNotRejectIt)
{
    TTestDriver driver;
    TTestDataset row;
    row.Names = { u"M_TEXT"_s };
    row.Values = { QVariant(u"Schraube"_s) };
    auto select = std::make_unique<TSqlSelect>();
    select->SetFromTable(u"MAT"_s);
    select->Fields.AddField(u"MAT"_s, u"M_TEXT"_s);
    select->Where.AddValueComparison(QString(), u"MAT"_s, u"M_MATNR"_s, u"="_s, u"A"_s);
    EXPECT_TRUE(RowMatchesSelect(driver, row, *select));
}
