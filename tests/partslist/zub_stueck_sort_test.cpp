// The order of the parts grid: compare kinds, the K_SEQNR/K_LFDNR tie-break
// and the header click's sort keys.

#include "partslist/zub_stueck_sort.h"

#include "support/zub_test_support.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using zubtest::NamedRow;

namespace
{

// The sort column lies behind the fixed columns, so the sort texts cannot overwrite K_SEQNR or
// K_LFDNR in the same row.
constexpr int kSortColumn = PartsColumn::FirstLayoutColumn;

// Rows named by their K_LFDNR; each has a sort text, a K_SEQNR and a K_LFDNR.
struct RowSetup {
    QString text;
    QString seqnr;
    QString lfdnr;
};

TStueckRowList MakeRows(const QList<RowSetup> &setups)
{
    TStueckRowList rows;
    for (const RowSetup &setup : setups) {
        auto row = std::make_unique<TStueckRow>(kSortColumn + 1);
        // Display text and value get the same string. A test that needs them to differ overwrites
        // one of them afterwards, as the picture test does with Texts.
        row->Texts[kSortColumn] = setup.text;
        row->Values[kSortColumn] = setup.text;
        row->Values[PartsColumn::KSeqnr] = setup.seqnr;
        row->Values[PartsColumn::KLfdnr] = setup.lfdnr;
        rows.push_back(std::move(row));
    }
    return rows;
}

// Reads the rows in their present order by K_LFDNR, which serves as the row's name because it
// stays with the row while the sort moves it.
QStringList Order(const TStueckRowList &rows)
{
    QStringList order;
    for (const auto &row : rows)
        order.append(row->Value(PartsColumn::KLfdnr));
    return order;
}

// Gives a sort position to the one sort column and to no other. The expected order by K_SEQNR and
// K_LFDNR on equal texts therefore comes from the sort's own tie-break, not from further keys set
// here.
TColDescriptions Columns(quint8 compareKind, bool descending = false)
{
    TColDescriptions columns;
    columns.Resize(kSortColumn + 1);
    columns.GetItem(kSortColumn)->SortPosition = 0;
    columns.GetItem(kSortColumn)->CompareKind = compareKind;
    columns.GetItem(kSortColumn)->Descending = descending;
    return columns;
}

struct CompareCase : NamedRow {
    quint8 kind;
    QList<RowSetup> rows;
    QStringList expected;
};

class SortByKind : public ::testing::TestWithParam<CompareCase>
{
};

} // namespace

TEST_P(SortByKind, OrdersRows)
{
    const CompareCase &c = GetParam();
    TStueckRowList rows = MakeRows(c.rows);
    TColDescriptions columns = Columns(c.kind);
    // The sort works on the caller's list in place, so the temporary object can go before the
    // order is read.
    TStueckRowSortObject(rows, columns).Sort();
    EXPECT_EQ(Order(rows), c.expected);
}

// In the numeric cases an empty cell comes before 9, and a cell with "x" still leaves 9 before 10,
// where plain text order would put "10" first. Natural order gives m9, M9a, M10: case is ignored
// and digit runs compare as numbers. In the last case K_SEQNR 9 comes before 10, and among the two
// rows with 9, L3 comes before L10.
INSTANTIATE_TEST_SUITE_P(Kinds, SortByKind,
    ::testing::Values(
        CompareCase { { "NumericNineBeforeTen" }, 1,
            { { u"10"_s, u"1"_s, u"a"_s }, { u"9"_s, u"2"_s, u"b"_s }, { u""_s, u"3"_s, u"c"_s } },
            { u"c"_s, u"b"_s, u"a"_s } },
        CompareCase { { "NumericWithTextFallsBackToText" }, 1,
            { { u"x"_s, u"1"_s, u"a"_s }, { u"10"_s, u"2"_s, u"b"_s }, { u"9"_s, u"3"_s, u"c"_s } },
            { u"c"_s, u"b"_s, u"a"_s } },
        CompareCase { { "NaturalDigitRuns" }, 2,
            { { u"M10"_s, u"1"_s, u"a"_s }, { u"m9"_s, u"2"_s, u"b"_s },
                { u"M9a"_s, u"3"_s, u"c"_s } },
            { u"b"_s, u"c"_s, u"a"_s } },
        CompareCase { { "TextIgnoresCaseTieBySeqnr" }, 0,
            { { u"abc"_s, u"2"_s, u"a"_s }, { u"ABC"_s, u"1"_s, u"b"_s },
                { u"Abd"_s, u"0"_s, u"c"_s } },
            { u"b"_s, u"a"_s, u"c"_s } },
        CompareCase { { "CaseSensitiveUpperFirst" }, 6,
            { { u"b"_s, u"1"_s, u"a"_s }, { u"B"_s, u"2"_s, u"b"_s } }, { u"b"_s, u"a"_s } },
        CompareCase { { "TieOnSeqnrThenLfdnrNaturally" }, 0,
            { { u"x"_s, u"10"_s, u"L2"_s }, { u"x"_s, u"9"_s, u"L3"_s },
                { u"x"_s, u"9"_s, u"L10"_s } },
            { u"L3"_s, u"L10"_s, u"L2"_s } }),
    zubtest::RowName);

TEST(StueckSort, PictureColumn_SortsByThePictureWhenThereIsNoText)
{
    TStueckRowList rows = MakeRows({ { {}, u"1"_s, u"a"_s }, { {}, u"2"_s, u"b"_s } });
    // Without its markup the text is empty, so the picture's name has to decide: alpha.png before
    // zeta.png puts b first, although a has the lower K_SEQNR.
    rows[0]->Texts[kSortColumn] = u"<html><img src=\"zeta.png\"></html>"_s;
    rows[1]->Texts[kSortColumn] = u"<html><img src=\"alpha.png\"></html>"_s;
    TColDescriptions columns = Columns(5);
    TStueckRowSortObject(rows, columns).Sort();
    EXPECT_EQ(Order(rows), (QStringList { u"b"_s, u"a"_s }));
}

TEST(StueckSort, SecondHeaderClick_ReversesAndTiesFollowTheDirection)
{
    TStueckRowList rows = MakeRows({ { u"B"_s, u"1"_s, u"1"_s }, { u"A"_s, u"2"_s, u"2"_s },
        { u"A"_s, u"1"_s, u"3"_s }, { u"B"_s, u"2"_s, u"4"_s } });
    TColDescriptions columns;
    columns.Resize(kSortColumn + 1);
    // The list starts with two keys of its own. The first header click puts the clicked column in
    // front and moves these to positions 1 and 2.
    columns.GetItem(PartsColumn::KSeqnr)->SortPosition = 0;
    columns.GetItem(PartsColumn::KLfdnr)->SortPosition = 1;

    MoveSortColumnFirst(columns, kSortColumn);
    TStueckRowSortObject(rows, columns).Sort();
    // Ascending, the A rows come first, and within equal texts K_SEQNR decides: A/1 is row 3, A/2
    // is row 2, then B/1 and B/2 are rows 1 and 4.
    EXPECT_EQ(Order(rows), (QStringList { u"3"_s, u"2"_s, u"1"_s, u"4"_s }));

    // The column is already the first key, so this call turns its direction round instead of
    // moving it. The result is the exact mirror of the first order, ties included.
    MoveSortColumnFirst(columns, kSortColumn);
    EXPECT_TRUE(columns.GetItem(kSortColumn)->Descending);
    TStueckRowSortObject(rows, columns).Sort();
    EXPECT_EQ(Order(rows), (QStringList { u"4"_s, u"1"_s, u"2"_s, u"3"_s }));
}

TEST(StueckSort, ALongShuffledList_EndsInNaturalOrder)
{
    // enough rows for the heap sort to move every row several times
    QList<RowSetup> setups;
    for (int i = 0; i < 60; ++i) {
        // 37 and 60 have no common factor, so the formula gives each number from 0 to 59 exactly
        // once in scattered order: 0, 37, 14, 51 and so on.
        const int n = (i * 37) % 60;
        // Two neighbouring numbers share a text, such as 14 and 15 with P7. K_SEQNR is empty, so
        // K_LFDNR has to order the pair.
        setups.append({ u"P"_s + QString::number(n / 2), QString(), QString::number(n) });
    }
    TStueckRowList rows = MakeRows(setups);
    TColDescriptions columns = Columns(2);
    TStueckRowSortObject(rows, columns).Sort();
    QStringList expected;
    // Natural order makes the running numbers count up: 18 and 19 with P9 come before 20 with P10.
    for (int n = 0; n < 60; ++n)
        expected.append(QString::number(n));
    EXPECT_EQ(Order(rows), expected);
}

TEST(StueckSort, HeaderClick_MovesOnlyTheKeysBeforeTheOldPosition)
{
    TColDescriptions columns;
    columns.Resize(5);
    columns.GetItem(1)->SortPosition = 0;
    columns.GetItem(2)->SortPosition = 1;
    columns.GetItem(3)->SortPosition = 2;
    columns.GetItem(4)->SortPosition = 3;

    // Column 3 held position 2, so the keys at 0 and 1 move back by one. Column 4 at position 3
    // lay behind it and keeps its place.
    MoveSortColumnFirst(columns, 3);
    EXPECT_EQ(columns.GetItem(3)->SortPosition, 0);
    EXPECT_EQ(columns.GetItem(1)->SortPosition, 1);
    EXPECT_EQ(columns.GetItem(2)->SortPosition, 2);
    EXPECT_EQ(columns.GetItem(4)->SortPosition, 3);

    // A column without a key pushes every keyed column back.
    MoveSortColumnFirst(columns, 0);
    // Nothing closes a gap this time: column 3 goes from 0 to 1 and column 4 from 3 to 4.
    EXPECT_EQ(columns.GetItem(0)->SortPosition, 0);
    EXPECT_EQ(columns.GetItem(3)->SortPosition, 1);
    EXPECT_EQ(columns.GetItem(4)->SortPosition, 4);
}

TEST(StueckSort, SortText_IsTheDisplayTextWithoutMarkup)
{
    // Removing tags is not enough, since character references have to be decoded too: &#66; is the
    // letter B.
    const struct {
        const char16_t *display;
        const char16_t *expected;
    } cases[] = {
        { u"M 10-2", u"M 10-2" }, // plain: as it is
        { u"<b>M</b> 10", u"M 10" },
        { u"A&#66;C", u"ABC" },
        { u"A\u00A0B", u"A B" }, // a no-break space sorts as a blank
    };
    for (const auto &c : cases) {
        TStueckRowList rows = MakeRows({ { QString::fromUtf16(c.display), u"1"_s, u"a"_s } });
        EXPECT_EQ(TStueckRowSortObject::SortText(*rows[0], kSortColumn, 0),
            QString::fromUtf16(c.expected))
            << QString::fromUtf16(c.display).toStdString();
    }
}
