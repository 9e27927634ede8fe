// The column filters of the parts grid and the search over its rows.

#include "partslist/zub_stueck_filters.h"

#include "model/zub_field_types.h"

#include "support/zub_test_support.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using zubtest::NamedRow;

namespace
{

// The base holds the name of the case, which RowName turns into the test's name. That is why each
// entry below starts with an inner pair of braces.
struct TextRuleCase : NamedRow {
    QString cell;
    QString value;
    bool passes;
};

class FilterText : public ::testing::TestWithParam<TextRuleCase>
{
};

// Builds a list value in which each item has its own pair of tags: A and B give
// <SOE>A</SOE><SOE>B</SOE>, an empty list gives an empty text.
QString Soe(const QStringList &items)
{
    QString text;
    for (const QString &item : items)
        text += u"<SOE>"_s + item + u"</SOE>"_s;
    return text;
}

} // namespace

TEST_P(FilterText, Rule)
{
    const TextRuleCase &c = GetParam();
    EXPECT_EQ(FilterTextRule(c.cell, c.value), c.passes);
}

// A plain filter is a prefix without regard to case or outer blanks: 12 keeps 12, 120 and 12a but
// drops 112. A leading star finds the text anywhere, so *2 keeps M8x20. The words in angle
// brackets are special choices; a cell of blanks counts as empty, and <Nein> and <Kein> let
// everything through.
INSTANTIATE_TEST_SUITE_P(Cases, FilterText,
    ::testing::Values(TextRuleCase { { "PrefixKeepsExact" }, u"12"_s, u"12"_s, true },
        TextRuleCase { { "PrefixKeepsLonger" }, u"120"_s, u"12"_s, true },
        TextRuleCase { { "PrefixKeepsLetters" }, u"12a"_s, u"12"_s, true },
        TextRuleCase { { "PrefixDropsOthers" }, u"112"_s, u"12"_s, false },
        TextRuleCase { { "StarFindsInside" }, u"M8x20"_s, u"*2"_s, true },
        TextRuleCase { { "StarNeedsTheDigit" }, u"M8x10"_s, u"*2"_s, false },
        TextRuleCase { { "IgnoresCaseAndBlanks" }, u"  Bolt "_s, u"bO"_s, true },
        TextRuleCase { { "EmptyKeepsEmpty" }, QString(), u"<Leer>"_s, true },
        TextRuleCase { { "EmptyKeepsBlanks" }, u"   "_s, u"<Leer>"_s, true },
        TextRuleCase { { "EmptyDropsValues" }, u"x"_s, u"<Leer>"_s, false },
        TextRuleCase { { "NotEmptyKeepsValues" }, u"x"_s, u"<Nicht leer>"_s, true },
        TextRuleCase { { "NotEmptyDropsBlanks" }, u" "_s, u"<Nicht leer>"_s, false },
        TextRuleCase { { "YesKeepsOne" }, u"1"_s, u"<Ja>"_s, true },
        TextRuleCase { { "YesDropsZero" }, u"0"_s, u"<Ja>"_s, false },
        TextRuleCase { { "NoFiltersNothing" }, u"0"_s, u"<Nein>"_s, true },
        TextRuleCase { { "NoneFiltersNothing" }, u"x"_s, u"<Kein>"_s, true }),
    zubtest::RowName);

TEST(FilterList, EveryChosenItemMustBeInTheCell)
{
    const QString both = Soe({ u"A"_s, u"B"_s });
    // The cell may hold more than was chosen: A, B, C contains A and B and passes, while A, C
    // lacks B and fails.
    EXPECT_TRUE(FilterListRule(Soe({ u"A"_s, u"B"_s, u"C"_s }), both));
    EXPECT_FALSE(FilterListRule(Soe({ u"A"_s, u"C"_s }), both));
    EXPECT_FALSE(FilterListRule(QString(), both));
    EXPECT_TRUE(FilterListRule(QString(), u"<Leer>"_s));
    EXPECT_TRUE(FilterListRule(Soe({ u"A"_s }), u"<Nicht leer>"_s));
    EXPECT_TRUE(FilterListRule(Soe({ u"C"_s }), u"<Kein>"_s));
}

TEST(FilterChoice, NoneAndNoClearTheFilterYesStoresOne)
{
    EXPECT_EQ(FilterValueFromChoice(QString()), QString());
    EXPECT_EQ(FilterValueFromChoice(u"<Kein>"_s), QString());
    // Choosing no switches the filter off and does not ask for rows with 0. Only <Ja> is turned
    // into a stored value; <Leer> is kept as it stands for the rule to interpret later.
    EXPECT_EQ(FilterValueFromChoice(u"<Nein>"_s), QString());
    EXPECT_EQ(FilterValueFromChoice(u"<Ja>"_s), u"1"_s);
    EXPECT_EQ(FilterValueFromChoice(u"<Leer>"_s), u"<Leer>"_s);
    EXPECT_EQ(FilterValueFromChoice(u"M8"_s), u"M8"_s);
}

namespace
{

constexpr int kText = PartsColumn::FirstLayoutColumn;
constexpr int kBool = kText + 1;
constexpr int kList = kText + 2;

TColDescriptions FilterColumns()
{
    TColDescriptions columns;
    // Resized to one more than the highest index used, so that kList is valid. The text column
    // keeps its default data type; the other two get theirs below.
    columns.Resize(kList + 1);
    for (int c : { kText, kBool, kList })
        columns.GetItem(c)->FilterEnabled = true;
    columns.GetItem(kBool)->DataType = FeldTyp::Boolean;
    columns.GetItem(kList)->DataType = FeldTyp::Aufzaehlungsliste;
    return columns;
}

// Display text and raw value differ on purpose. The text column's raw value is a fixed word and
// the Boolean column shows an image tag, so a test can tell which of the two a rule has read.
std::unique_ptr<TStueckRow> Row(const QString &html, const QString &flag, const QString &list)
{
    auto row = std::make_unique<TStueckRow>(kList + 1);
    row->Texts[kText] = html;
    row->Values[kText] = u"raw"_s;
    row->Values[kBool] = flag;
    row->Texts[kBool] = u"<img src=\"BOOL_1\">"_s;
    row->Values[kList] = list;
    return row;
}

} // namespace

TEST(FilterRows, EachTypeTestsItsOwnValue)
{
    TColDescriptions columns = FilterColumns();
    const auto bolt = Row(u"<b>Bolt</b> M8"_s, u"1"_s, Soe({ u"A"_s, u"B"_s }));
    const auto nut = Row(u"Nut"_s, u"0"_s, Soe({ u"A"_s }));
    EXPECT_TRUE(RowPassesFilters(*nut, columns));

    // Text columns test the plain display text, not the raw value.
    columns.GetItem(kText)->FilterValue = u"bolt m"_s;
    // The markup is removed first: <b>Bolt</b> M8 becomes Bolt M8, which starts with "bolt m" when
    // case is ignored.
    EXPECT_TRUE(RowPassesFilters(*bolt, columns));
    EXPECT_FALSE(RowPassesFilters(*nut, columns));
    columns.GetItem(kText)->FilterValue = u"raw"_s;
    EXPECT_FALSE(RowPassesFilters(*bolt, columns));
    // The filters stay in the shared columns from step to step, so this one is cleared before the
    // next type is tested on its own.
    columns.GetItem(kText)->FilterValue.clear();

    // Boolean columns test the raw value.
    columns.GetItem(kBool)->FilterValue = FilterValueFromChoice(u"<Ja>"_s);
    EXPECT_TRUE(RowPassesFilters(*bolt, columns));
    EXPECT_FALSE(RowPassesFilters(*nut, columns));
    columns.GetItem(kBool)->FilterValue = FilterValueFromChoice(u"<Nein>"_s);
    // The choice of no is stored as an empty value, so the row with 0 passes because no filter is
    // left, not because it matched.
    EXPECT_FALSE(AnyFilterActive(columns));
    EXPECT_TRUE(RowPassesFilters(*nut, columns));

    columns.GetItem(kList)->FilterValue = Soe({ u"A"_s, u"B"_s });
    EXPECT_TRUE(RowPassesFilters(*bolt, columns));
    EXPECT_FALSE(RowPassesFilters(*nut, columns));

    // A value in a column whose filter is not enabled is not active.
    columns.GetItem(kList)->FilterEnabled = false;
    // The list filter still holds its value and dropped this row just before; switching the
    // column's filter off is the only change.
    EXPECT_TRUE(RowPassesFilters(*nut, columns));
}

TEST(FilterChoices, ShownRowsOnlyPlainTextNaturalOrderNoDuplicates)
{
    TStueckRowList rows;
    rows.push_back(Row(u"<i>M10</i>"_s, u"1"_s, {}));
    rows.push_back(Row(u" M9 "_s, u"0"_s, {}));
    rows.push_back(Row(u"M10"_s, u"1"_s, {}));
    rows.push_back(Row(QString(), u"1"_s, {}));
    rows.push_back(Row(u"hidden"_s, u"1"_s, {}));
    // Row 4 is the one whose text is "hidden", so it must not turn up among the choices.
    const auto shown = [](int row) { return row != 4; };
    // The two M10, one of them in italics, become one choice, the blanks around M9 go, and the
    // empty row adds nothing. Natural order puts M9 before M10, where comparing character by
    // character would put M10 first.
    EXPECT_EQ(ColumnFilterChoices(rows, kText, FeldTyp::String, shown),
        (QStringList { u"M9"_s, u"M10"_s }));
    EXPECT_EQ(ColumnFilterChoices(rows, kBool, FeldTyp::Boolean, shown),
        (QStringList { u"0"_s, u"1"_s }));
}

TEST(SearchRows, TextsArePrefixMasksOnRawValuesFromTheStartRow)
{
    TColDescriptions columns = FilterColumns();
    TStueckRowList rows;
    for (const QString &value : { u"Bolt"_s, u"Nut"_s, u"bolt long"_s }) {
        // The display text is left empty, so a match on this column can only come from the raw
        // value set in the next line.
        auto row = Row(QString(), u"0"_s, Soe({ u"Red"_s, u"Blue"_s }));
        row->Values[kText] = value;
        rows.push_back(std::move(row));
    }
    rows[2]->Values[kList] = Soe({ u"Green"_s });
    const QList<int> visible { kText, kBool, kList };
    const auto all = [](int) { return true; };

    // Empty search texts exclude nothing, so the start row itself is the answer.
    EXPECT_EQ(FindMatchingRow(rows, columns, visible, { QString(), QString() }, 1, all), 1);
    EXPECT_EQ(FindMatchingRow(rows, columns, visible, { u"bol"_s }, 0, all), 0);
    // The start row is included in the search: from 0 the same text finds row 0, from 1 it passes
    // over Nut and finds row 2, and from 3, behind the last row, it gives -1.
    EXPECT_EQ(FindMatchingRow(rows, columns, visible, { u"bol"_s }, 1, all), 2);
    EXPECT_EQ(FindMatchingRow(rows, columns, visible, { u"bol"_s }, 3, all), -1);
    EXPECT_EQ(FindMatchingRow(rows, columns, visible, { u"*long"_s }, 0, all), 2);
    // Enumeration-list items match anywhere in the value.
    EXPECT_EQ(FindMatchingRow(rows, columns, visible, { {}, {}, Soe({ u"blue"_s }) }, 0, all), 0);
    // Search texts belong to the visible columns by position, so the two empty ones stand for the
    // text and Boolean columns and the third is the list.
    EXPECT_EQ(FindMatchingRow(rows, columns, visible, { {}, {}, Soe({ u"green"_s }) }, 0, all), 2);
    // Hidden rows are passed over.
    EXPECT_EQ(
        FindMatchingRow(rows, columns, visible, { u"bol"_s }, 0, [](int row) { return row != 0; }),
        2);
}
