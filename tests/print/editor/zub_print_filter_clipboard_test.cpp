// The row filter editor's logic: where new elements go, moving and
// deleting the current one, dragged columns, the filter clipboard, and the
// test line; results checked through the filter's stored form
// (Values\No<n>) in a real project file.

#include "print/editor/zub_print_filter_clipboard.h"

#include "print_layout_test_nodes.h"

#include "config/zub_config.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace
{

// Drives TPrintFilterEditor, which changes the filter it was given and keeps track of a current
// column. After an edit the tests call Stored, which saves the filter below this key and reads it
// back as a list of strings, so order and stored form are checked together. The clipboard test
// carries content from one filter to another, and the last test evaluates a filter and checks the
// line that shows the result.
const QString FilterPath = u"PRINT\\Objects\\o1\\Filter"_s;

class FilterEditor : public testing::Test
{
protected:
    void SetUp() override { config = printtest::OpenProject(printtest::NewProjectFile()); }

    // Builds the field first and then moves its ownership into the returned item. Without a kind
    // it is a fixed text.
    static TPrintRowFilterItem Field(const QString &value, quint8 kind = tdkFixedText)
    {
        auto field = std::make_unique<TPrintPropertyTextDataField>();
        field->ValueTyp = kind;
        field->Value = value;
        return TPrintRowFilterItem::MakeField(std::move(field));
    }
    // The stored items in order: an operator as its token, a field as 'value'.
    QStringList Stored(TPrintPropertyRowFilter &filter)
    {
        // Stored runs several times in a test. Entries left from a longer filter could otherwise
        // be read as items: after going from four elements to three, an old No4 would still be
        // there.
        config->DeleteSubKeys(FilterPath);
        filter.SaveToConfig(*config, FilterPath);
        QStringList items;
        // Entries are numbered from 1 without gaps; the first one with no Typ ends the list.
        for (int n = 1;; ++n) {
            const QString key = FilterPath + u"\\Values\\No"_s + QString::number(n);
            const QString kind = config->ReadString(key + u"\\Typ"_s, QString());
            if (kind.isEmpty())
                break;
            const QString value = config->ReadString(key + u"\\Value"_s, QString());
            // The quotes keep a field apart from an operator with the same text: field a gives
            // 'a', operator a gives a.
            items.append(kind == u"Operator"_s ? value : u'\'' + value + u'\'');
        }
        return items;
    }

    std::unique_ptr<TZubConfigExe> config;
    TPrintPropertyRowFilter filter { u"Filter"_s, nullptr, u"!!Filter"_s };
    // Must stay declared after filter: members are built in order of declaration and destroyed in
    // reverse, so the filter exists for the editor's whole life.
    TPrintFilterEditor editor { filter };
};

TEST_F(FilterEditor, EmptyFilter_OneColumn_NothingToMoveOrDelete_FirstElementAtZero)
{
    // An empty filter still has one column although it holds no element. The first insert
    // therefore returns 0, not the position right of that column.
    EXPECT_EQ(editor.ColumnCount(), 1);
    EXPECT_FALSE(editor.MoveLeft());
    EXPECT_FALSE(editor.MoveRight());
    EXPECT_FALSE(editor.DeleteCurrent());
    EXPECT_EQ(editor.InsertRight(TPrintRowFilterItem::MakeOperator(u"("_s)), 0);
    EXPECT_EQ(Stored(filter), QStringList({ u"("_s }));
}

TEST_F(FilterEditor, NewElementsGoRightOfTheCurrent_MovesFollowTheCurrent)
{
    // An inserted element becomes the current one, so three inserts in a row come out in reading
    // order and leave column 2 current.
    editor.InsertRight(Field(u"a"_s));
    editor.InsertRight(TPrintRowFilterItem::MakeOperator(u"="_s));
    editor.InsertRight(Field(u"b"_s));
    EXPECT_EQ(Stored(filter), QStringList({ u"'a'"_s, u"="_s, u"'b'"_s }));
    EXPECT_EQ(editor.Current(), 2);

    // right of the first one
    editor.SetCurrent(0);
    EXPECT_EQ(editor.InsertRight(TPrintRowFilterItem::MakeOperator(u"("_s)), 1);
    EXPECT_EQ(Stored(filter), QStringList({ u"'a'"_s, u"("_s, u"="_s, u"'b'"_s }));

    EXPECT_TRUE(editor.MoveLeft());
    EXPECT_EQ(editor.Current(), 0);
    EXPECT_EQ(Stored(filter), QStringList({ u"("_s, u"'a'"_s, u"="_s, u"'b'"_s }));
    EXPECT_FALSE(editor.MoveLeft());

    // Column 2 holds the equals sign. Moving it right swaps it with 'b' and makes it the last of
    // four, so a further move is refused.
    editor.SetCurrent(2);
    EXPECT_TRUE(editor.MoveRight());
    EXPECT_EQ(editor.Current(), 3);
    EXPECT_EQ(Stored(filter), QStringList({ u"("_s, u"'a'"_s, u"'b'"_s, u"="_s }));
    EXPECT_FALSE(editor.MoveRight());

    // the last one deleted: the current column stays on the new last
    EXPECT_TRUE(editor.DeleteCurrent());
    EXPECT_EQ(editor.Current(), 2);
    EXPECT_EQ(Stored(filter), QStringList({ u"("_s, u"'a'"_s, u"'b'"_s }));
}

TEST_F(FilterEditor, DraggedColumn_MovesItsElementStepByStep)
{
    for (const QString &token : { u"a"_s, u"b"_s, u"c"_s, u"d"_s })
        editor.InsertRight(TPrintRowFilterItem::MakeOperator(token));
    // The element ends at the target index and those it passes shift by one: a goes from 0 to 2,
    // giving b, c, a, d. A plain swap would give c, b, a, d.
    editor.MoveColumn(0, 2);
    EXPECT_EQ(Stored(filter), QStringList({ u"b"_s, u"c"_s, u"a"_s, u"d"_s }));
    editor.MoveColumn(3, 0);
    EXPECT_EQ(Stored(filter), QStringList({ u"d"_s, u"b"_s, u"c"_s, u"a"_s }));
    // With four columns, 9 is out of range and the move is ignored. Were it limited to the last
    // column, the result would be d, c, a, b.
    editor.MoveColumn(1, 9);
    EXPECT_EQ(Stored(filter), QStringList({ u"d"_s, u"b"_s, u"c"_s, u"a"_s }));
}

TEST_F(FilterEditor, Clipboard_PastesTheFilterAsItWasCopied)
{
    editor.InsertRight(Field(u"x"_s));
    editor.InsertRight(TPrintRowFilterItem::MakeOperator(u"like"_s));
    CopyFilterToClipboard(filter);
    ASSERT_TRUE(FilterClipboardHasFilter());
    // later changes do not reach the copy
    editor.InsertRight(Field(u"y"_s));

    TPrintPropertyRowFilter other(u"RowFilter"_s, nullptr, u"!!Filter"_s);
    // The target starts with an element of its own, which shows that pasting replaces the content
    // instead of adding to it. The two filters also have different names, which does not hinder
    // the paste.
    other.InsertItem(0, TPrintRowFilterItem::MakeOperator(u"or"_s));
    TPrintFilterEditor otherEditor(other);
    otherEditor.SetCurrent(0);
    EXPECT_TRUE(otherEditor.Paste());
    EXPECT_EQ(Stored(other), QStringList({ u"'x'"_s, u"like"_s }));

    // a new copy replaces the clipboard's
    CopyFilterToClipboard(filter);
    EXPECT_TRUE(PasteFilterFromClipboard(other));
    EXPECT_EQ(Stored(other), QStringList({ u"'x'"_s, u"like"_s, u"'y'"_s }));
}

TEST_F(FilterEditor, TestLine_FixedTextEqualToTheTypedValueIsTrue)
{
    editor.InsertRight(Field(u"MAT.M_TEXT"_s, tdkDatabase));
    editor.InsertRight(TPrintRowFilterItem::MakeOperator(u"="_s));
    editor.InsertRight(Field(u"v"_s));
    // GetField counts fields only and skips operators, so index 1 is the third element. The test
    // line shows these DbValue texts: the first field appears as "v", not as MAT.M_TEXT.
    filter.GetField(0)->DbValue.SetText(u"v"_s);
    filter.GetField(1)->DbValue.SetText(u"v"_s);
    QString error;
    const bool value = filter.Evaluate(error);
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    EXPECT_EQ(FilterTestExpression(filter, value), u"\"v\"=\"v\" = 1"_s);
    // Only the left text changes, so the same filter now compares w with v and the line ends in 0.
    filter.GetField(0)->DbValue.SetText(u"w"_s);
    EXPECT_EQ(FilterTestExpression(filter, filter.Evaluate(error)), u"\"w\"=\"v\" = 0"_s);
}

} // namespace
