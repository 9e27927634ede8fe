// Which rows a hotspot key or a record list stands for.

#include "partslist/zub_stueck_selection.h"

#include "model/zub_record.h"

#include "support/zub_test_support.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using zubtest::NamedRow;

namespace
{

// One case of the table: the sheet list as a row stores it, the sheet asked for and the expected
// answer. The NamedRow base is filled first, so the inner braces of an initializer hold the case's
// name.
struct SheetCase : NamedRow {
    QString sheets;
    QString sheet;
    bool holds;
};

class SheetList : public ::testing::TestWithParam<SheetCase>
{
};

constexpr int kPos = PartsColumn::FirstLayoutColumn;
constexpr int kSheets = kPos + 1;

std::unique_ptr<TStueckRow> SelectionRow(const QString &position, const QString &sheets)
{
    // The row is created with a column count, so it takes one more than the highest index written
    // below.
    auto row = std::make_unique<TStueckRow>(kSheets + 1);
    row->Values[kPos] = position;
    row->Values[kSheets] = sheets;
    return row;
}

std::unique_ptr<TStueckRow> PartRow(
    const QString &matnr, const QString &mver, const QString &ver, const QString &lfdnr)
{
    // Key columns alone are enough here, since the record lookup is tested on key values and no
    // layout column is filled.
    auto row = std::make_unique<TStueckRow>(PartsColumn::FirstLayoutColumn);
    row->Values[PartsColumn::KMatnr] = matnr;
    row->Values[PartsColumn::KMver] = mver;
    row->Values[PartsColumn::KVer] = ver;
    row->Values[PartsColumn::KLfdnr] = lfdnr;
    return row;
}

} // namespace

TEST_P(SheetList, Holds)
{
    const SheetCase &c = GetParam();
    EXPECT_EQ(SheetListHolds(c.sheets, c.sheet), c.holds);
}

// A plain substring search would find "1" in "12,31", and an untrimmed split of "1, 3" would yield
// " 3"; these two cases rule out both.
INSTANTIATE_TEST_SUITE_P(Cases, SheetList,
    ::testing::Values(SheetCase { { "EmptyBelongsToEverySheet" }, QString(), u"7"_s, true },
        SheetCase { { "ListedSheet" }, u"1,3"_s, u"3"_s, true },
        SheetCase { { "OtherSheet" }, u"1,3"_s, u"2"_s, false },
        SheetCase { { "ItemsCompareWhole" }, u"12,31"_s, u"1"_s, false },
        SheetCase { { "BlanksAroundItems" }, u"1, 3"_s, u"3"_s, true }),
    zubtest::RowName);

TEST(LinkKeyRows, PositionEqualsKeyOnTheCurrentSheetOnly)
{
    TStueckRowList rows;
    // On sheet 2, row 0 drops out because it lists sheets 1 and 3, row 1 stays because its list is
    // empty, row 2 has another position and row 3 lists the sheet. Key "12" thus gives 1 and 3.
    rows.push_back(SelectionRow(u"12"_s, u"1,3"_s));
    rows.push_back(SelectionRow(u"12"_s, QString()));
    rows.push_back(SelectionRow(u"12a"_s, QString()));
    rows.push_back(SelectionRow(u"12"_s, u"2"_s));
    TStueckPositionColumns columns;
    columns.PositionColumn = kPos;
    columns.SheetColumn = kSheets;
    columns.CurrentSheet = u"2"_s;
    EXPECT_EQ(RowsForLinkKey(rows, columns, u"12"_s), (QList<int> { 1, 3 }));
    EXPECT_TRUE(RowsForLinkKey(rows, columns, u"99"_s).isEmpty());
    // the lookup of all positions at once names the first of those rows
    const QHash<QString, int> onSheet { { u"12"_s, 1 }, { u"12a"_s, 2 } };
    EXPECT_EQ(FirstRowsByLinkKey(rows, columns), onSheet);

    // Without a sheet-index column every row counts.
    columns.SheetColumn = -1;
    // Row 0 returns because its sheet list is no longer looked at. Row 2 stays out, as "12a" is
    // not equal to "12".
    EXPECT_EQ(RowsForLinkKey(rows, columns, u"12"_s), (QList<int> { 0, 1, 3 }));
    const QHash<QString, int> everywhere { { u"12"_s, 0 }, { u"12a"_s, 2 } };
    EXPECT_EQ(FirstRowsByLinkKey(rows, columns), everywhere);
}

TEST(RecordRows, MaterialVersionDecidesNotTheAssemblyVersion)
{
    TStueckRowList rows;
    // K_MVER and K_VER are crossed on purpose: row 0 has B and A, rows 1 and 2 have A and B. A
    // match by K_VER would wrongly return row 0 for version A.
    rows.push_back(PartRow(u"M1"_s, u"B"_s, u"A"_s, u"1"_s));
    rows.push_back(PartRow(u"M1"_s, u"A"_s, u"B"_s, u"2"_s));
    rows.push_back(PartRow(u"M1"_s, u"A"_s, u"B"_s, u"3"_s));
    rows.push_back(PartRow(u"M2"_s, u"A"_s, u"A"_s, u"4"_s));

    TZubRecords records;
    TZubRecord record;
    record.SetValue(u"K_MATNR"_s, u"M1"_s);
    record.SetValue(u"K_MVER"_s, u"A"_s);
    records.Add(record);
    // With false the record yields its first matching row, with true both matching rows.
    EXPECT_EQ(RowsForRecords(rows, records, false), (QList<int> { 1 }));
    EXPECT_EQ(RowsForRecords(rows, records, true), (QList<int> { 1, 2 }));

    // A running number picks that row.
    records.GetRecord(0)->SetValue(u"K_LFDNR"_s, u"3"_s);
    EXPECT_EQ(RowsForRecords(rows, records, true), (QList<int> { 2 }));
    // Row 0 carries the number 1 but has K_MVER B, so the number narrows the material match and
    // does not replace it.
    records.GetRecord(0)->SetValue(u"K_LFDNR"_s, u"1"_s);
    EXPECT_TRUE(RowsForRecords(rows, records, true).isEmpty());
}
