/*
 * Exercises the string table: index errors, growing and shrinking, copying, searching, deleting,
 * sorting, splitting and padding. Column and Rows turn a table into plain lists, and ErrorOf turns
 * an exception into its text, so that results can be compared with literals. Cells are addressed
 * column first, then row. Sorting is tested once per sort type through a parameter table and once
 * with several keys, where a derived sort object counts the exchanges.
 */
#include "foundation/containers/zub_2d_string_array.h"

#include "foundation/core/zub_exception.h"

#include "support/zub_test_support.h"

using namespace Qt::StringLiterals;

namespace
{

// Returns the text of a QKException, or a marker when nothing was thrown, so a missing error shows
// up as a plain text mismatch. Other exception types pass through to the test framework.
QString ErrorOf(const std::function<void()> &action)
{
    try {
        action();
    } catch (const QKException &e) {
        return e.WideMessage();
    }
    return u"(no error)"_s;
}

QStringList Column(const TCustom2DStringArray &table, int column)
{
    QStringList cells;
    for (int r = 0; r < table.RowCount(); ++r)
        cells.append(table.GetCell(column, r));
    return cells;
}

QList<QStringList> Rows(const TCustom2DStringArray &table)
{
    QList<QStringList> rows;
    for (int r = 0; r < table.RowCount(); ++r)
        rows.append(table.GetRow(r));
    return rows;
}

TEST(T2DStringArray, Cells_EmptyRowsAndIndexErrors)
{
    T2DStringArray table;
    table.SetColCount(1);
    table.SetRowCount(1);
    EXPECT_EQ(table.GetCell(0, 0), QString());
    table.SetCell(0, 0, QString());
    EXPECT_EQ(table.GetRow(0), QStringList { QString() });

    table.SetColCount(2);
    table.SetCell(1, 0, u"x"_s);
    EXPECT_EQ(table.GetRow(0), (QStringList { QString(), u"x"_s }));
    EXPECT_EQ(ErrorOf([&] { table.GetCell(2, 0); }),
        u"T2DStringArray, Indexfehler Col: Wert 2 liegt nicht zwischen 0 und 1"_s);
    // The column is checked before the row.
    EXPECT_EQ(ErrorOf([&] { table.SetCell(-1, 9, u"x"_s); }),
        u"T2DStringArray, Indexfehler Col: Wert -1 liegt nicht zwischen 0 und 1"_s);
    EXPECT_EQ(ErrorOf([&] { table.GetCell(0, 1); }),
        u"T2DStringArray, Indexfehler Row: Wert 1 liegt nicht zwischen 0 und 0"_s);
    EXPECT_EQ(ErrorOf([&] { table.GetRow(3); }),
        u"T2DStringArray, Indexfehler Row: Wert 3 liegt nicht zwischen 0 und 0"_s);
}

TEST(T2DStringArray, Shape_ColumnsRowsAndCopies)
{
    T2DStringArray table;
    table.AddRow({ u"a"_s, u"b"_s });
    // The third cell widens the whole table: the first row gets an empty cell at its end, and the
    // row added from an empty list gets three.
    table.AddRow({ u"c"_s, u"d"_s, u"e"_s });
    table.AddRow({});
    EXPECT_EQ(table.ColCount(), 3);
    EXPECT_EQ(Rows(table),
        (QList<QStringList> {
            { u"a"_s, u"b"_s, {} }, { u"c"_s, u"d"_s, u"e"_s }, { {}, {}, {} } }));
    // Separators stand between the cells, and the third argument adds one after the last. Row 0 is
    // a, b and an empty cell, so it gives "a;b;" without that argument; with it the text would be
    // "a;b;;".
    EXPECT_EQ(table.GetRowText(1, u";"_s, true), u"c;d;e;"_s);
    EXPECT_EQ(table.GetRowText(0, u";"_s), u"a;b;"_s);

    // Narrowing discards the cells, so widening again brings back empty ones and not the old b and
    // d.
    table.SetColCount(1);
    table.SetColCount(2);
    EXPECT_EQ(table.GetRow(1), (QStringList { u"c"_s, QString() }));

    T2DStringArray copy;
    copy.Assign(&table);
    table.SetCell(0, 0, u"changed"_s);
    EXPECT_EQ(Column(copy, 0), (QStringList { u"a"_s, u"c"_s, {} }));
    copy.Assign(nullptr);
    EXPECT_EQ(copy.RowCount(), 0);

    // Setting a column beyond the current size creates the missing rows and columns: two values at
    // index 2 give two rows of three cells.
    copy.SetColumn(2, { u"x"_s, u"y"_s });
    EXPECT_EQ(copy.ColCount(), 3);
    EXPECT_EQ(Rows(copy), (QList<QStringList> { { {}, {}, u"x"_s }, { {}, {}, u"y"_s } }));

    copy.AppendRows(table);
    EXPECT_EQ(copy.RowCount(), 5);
    EXPECT_EQ(copy.GetRow(2), (QStringList { u"changed"_s, {}, {} }));
    // Appending a table to itself must take the row count once at the start: 5 rows become 10,
    // while a loop up to the growing count would not end.
    copy.AppendRows(copy);
    EXPECT_EQ(copy.RowCount(), 10);

    copy.Clear();
    EXPECT_EQ(copy.RowCount(), 0);
    EXPECT_EQ(copy.ColCount(), 3);
}

TEST(T2DStringArray, FindAndDeleteRows)
{
    T2DStringArray table;
    table.AddRow({ u"a"_s, u"x"_s, u"y"_s });
    table.AddRow({});
    table.AddRow({ u"b"_s, u"x"_s });
    // An empty search text is compared like any other and is no wildcard, so it does not match the
    // x in row 0. Columns that the pattern leaves out are not compared, which is why the single
    // "a" below is found.
    EXPECT_EQ(table.FindRow({ u"a"_s, QString() }), -1);
    EXPECT_EQ(table.FindRow({ u"a"_s }), 0);
    EXPECT_EQ(table.FindRow({ u"A"_s }), -1);
    EXPECT_EQ(table.FindRow({ QString(), QString() }), 1);
    EXPECT_EQ(table.FindRow({ u"b"_s, u"x"_s, QString(), u"beyond the columns"_s }), 2);

    table.DeleteRow(2);
    EXPECT_EQ(table.RowCount(), 2);
    table.DeleteRow(0);
    EXPECT_EQ(Rows(table), (QList<QStringList> { { {}, {}, {} } }));
    // Deleting a row outside the range does nothing, whereas reading one raises an error.
    table.DeleteRow(5);
    table.DeleteRow(-1);
    EXPECT_EQ(table.RowCount(), 1);
}

struct SortCase {
    const char *name;
    QStringList cells;
    quint8 type;
    bool descending;
    QStringList expected;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// SortCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const SortCase &c, std::ostream *os)
{
    *os << c.name;
}

class SortTable : public ::testing::TestWithParam<SortCase>
{
};

TEST_P(SortTable, OrdersTheRows)
{
    const SortCase &c = GetParam();
    T2DStringArray table;
    table.SetColumn(0, c.cells);
    table.Sort({ 0 }, { c.type }, { c.descending });
    EXPECT_EQ(Column(table, 0), c.expected);
}

// The same three numbers sort as 9, 10, 100 by value and as 10, 100, 9 by text. Type 2 ignores
// case and compares digit runs as numbers, while type 6 puts B before a. In the numeric order the
// empty text lands between 2 and -1, where zero would stand.
INSTANTIATE_TEST_SUITE_P(Orders, SortTable,
    ::testing::Values(SortCase { "Numeric", { u"10"_s, u"9"_s, u"100"_s }, 1, false,
                          { u"9"_s, u"10"_s, u"100"_s } },
        SortCase { "Text", { u"10"_s, u"9"_s, u"100"_s }, 0, false, { u"10"_s, u"100"_s, u"9"_s } },
        SortCase { "Natural", { u"file10"_s, u"File2"_s, u"file1"_s }, 2, false,
            { u"file1"_s, u"File2"_s, u"file10"_s } },
        SortCase {
            "CaseSensitive", { u"b"_s, u"a"_s, u"B"_s }, 6, false, { u"B"_s, u"a"_s, u"b"_s } },
        SortCase { "NumericDescending", { u"10"_s, u""_s, u"-1"_s, u"2"_s }, 1, true,
            { u"10"_s, u"2"_s, u""_s, u"-1"_s } }),
    [](const ::testing::TestParamInfo<SortCase> &info) { return std::string(info.param.name); });

// The table's sort object with a count of its exchanges.
class TCountingTableSort : public T2DStringArraySortObject
{
public:
    using T2DStringArraySortObject::T2DStringArraySortObject;
    void Exchange(int first, int second) override
    {
        ++Exchanges;
        T2DStringArraySortObject::Exchange(first, second);
    }
    int Exchanges = 0;
};

TEST(T2DStringArray, Sort_KeysDirectionsAndSortedInput)
{
    T2DStringArray table;
    table.AddRow({ u"b"_s, u"1"_s, u"first"_s });
    table.AddRow({ u"a"_s, u"2"_s, u"second"_s });
    table.AddRow({ u"b"_s, u"3"_s, u"third"_s });
    table.AddRow({});

    // Column 9 does not exist and is skipped.
    table.Sort({ 9, 0, 1 }, { 0, 0, 1 }, { false, false, true });
    // Skipping column 9 must also skip its type and direction, or the remaining keys would take
    // the wrong ones. Column 0 then puts the empty row first, followed by a and the two b rows,
    // and descending numbers in column 1 place 3 before 1.
    EXPECT_EQ(Column(table, 2), (QStringList { {}, u"second"_s, u"third"_s, u"first"_s }));

    TCountingTableSort again(table, { 0, 1 }, { 0, 1 }, { false, true });
    again.Sort();
    // The table is already in this order, so no pair may be exchanged, not even the equal ones.
    EXPECT_EQ(again.Exchanges, 0);

    // The list of types may be shorter than the list of columns; here the result is the descending
    // text order.
    TCountingTableSort reverse(table, { 2 }, {}, { true });
    reverse.Sort();
    EXPECT_GT(reverse.Exchanges, 0);
    EXPECT_EQ(Column(table, 2), (QStringList { u"third"_s, u"second"_s, u"first"_s, {} }));
}

TEST(T2DStringArray, SplitCellsIntoRows_MultiLineCells)
{
    T2DStringArray table;
    table.AddRow({ u"a\r\nb"_s, u"c"_s });
    table.AddRow({});
    table.AddRow({ u"x"_s, u"1\r\n2\r\n3\r\n"_s });
    table.SplitCellsIntoRows(u"\r\n"_s);
    // A row becomes as many rows as its cell with the most lines, and shorter cells are filled
    // with empty text. The separator after 3 opens no further row, and the empty row stays a
    // single row.
    EXPECT_EQ(Rows(table),
        (QList<QStringList> { { u"a"_s, u"c"_s }, { u"b"_s, {} }, { {}, {} }, { u"x"_s, u"1"_s },
            { {}, u"2"_s }, { {}, u"3"_s } }));
}

TEST(T2DStringArray, PadColumns_ToTheLongestText)
{
    T2DStringArray table;
    table.AddRow({ u"Name"_s, u"Qty"_s });
    table.AddRow({ u"ab"_s, u"1"_s });
    table.AddRow({ u"abc"_s, QString() });

    // Padding changes the table in place, so the first variant works on a copy. It leaves the
    // header out of the width: column 0 is padded to the 3 letters of "abc", not to the 4 of
    // "Name".
    T2DStringArray below;
    below.Assign(&table);
    below.PadColumnsBelowHeader();
    EXPECT_EQ(Rows(below),
        (QList<QStringList> {
            { u"Name"_s, u"Qty"_s }, { u"ab "_s, u"1"_s }, { u"abc"_s, u" "_s } }));

    table.PadColumns();
    EXPECT_EQ(Rows(table),
        (QList<QStringList> {
            { u"Name"_s, u"Qty"_s }, { u"ab  "_s, u"1  "_s }, { u"abc "_s, u"   "_s } }));
}

} // namespace
