/*
 * Exercises the in-memory model of a select without a database: condition trees, field and order
 * lists, joins, operands and the text helpers. The trees are built item by item and read back by
 * index, by searching for a field or as text. Nested groups are handed over as unique_ptr, so the
 * parent owns them, and the tests keep raw pointers only to compare results or to add more items
 * later. One test goes on to the MySQL writer, because there two conditions count as equal when
 * they give the same SQL.
 */
#include "catalogue/zub_sql_model.h"

#include "catalogue/zub_sql_statement.h"
#include "catalogue/zub_sql_test_fixture.h"

#include "foundation/core/zub_exception.h"
#include "support/zub_test_support.h"

#include <gtest/gtest.h>

#include <typeinfo>

using namespace Qt::StringLiterals;
using namespace zubsqltest;

TEST(SqlCondition, FirstItem_AlwaysHasAnEmptyConnector)
{
    TSqlCondition group;
    // The "or" given here is dropped, since the first item has nothing before it to be joined to.
    group.AddValueComparison(u"or"_s, u"K"_s, u"K_SACH"_s, u"="_s, u"1"_s);
    group.AddIsNull(u"or"_s, u"K"_s, u"K_POS"_s);
    group.AddCondition(u"and"_s, std::make_unique<TSqlCondition>());
    EXPECT_EQ(group.GetConnector(0), QString());
    EXPECT_EQ(group.GetConnector(1), u"or"_s);
    EXPECT_EQ(group.GetConnector(2), u"and"_s);
    // One past the last item gives an empty connector, not an exception.
    EXPECT_EQ(group.GetConnector(3), QString());

    // Taking an item as the other kind is a programming error.
    EXPECT_NO_THROW(group.GetComparison(1));
    EXPECT_THROW(group.GetGroup(0), std::bad_cast);
    EXPECT_THROW(group.GetComparison(2), std::bad_cast);

    // Each further item starts a new line with its connector, and an empty group is still written,
    // as a pair of brackets.
    EXPECT_EQ(group.GetText(), u"  (K.K_SACH = '1' )\r\n or (K.K_POS is null )\r\n and ( )"_s);
    group.ToggleNot();
    EXPECT_TRUE(group.GetText().startsWith(u"not  (K.K_SACH"_s));
    // Clear has to remove the negation along with the items; a leftover "not" would reverse
    // whatever is added next.
    group.Clear();
    EXPECT_EQ(group.Count(), 0);
    EXPECT_EQ(group.Negation, QString());
}

TEST(SqlCondition, FunctionComparisonWithoutFunctions_IsAPlainComparison)
{
    TSqlSelect plain;
    plain.SetFromTable(u"MAT"_s);
    plain.Where.AddValueComparison(QString(), u"MAT"_s, u"M_TEXT"_s, u"like"_s, u"a*"_s);
    TSqlSelect functions;
    functions.SetFromTable(u"MAT"_s);
    // Both function names are empty, so the column and the marker must come out bare, without
    // empty function brackets.
    functions.Where.AddFunctionComparison(
        QString(), QString(), u"MAT"_s, u"M_TEXT"_s, u"like"_s, QString(), u"a*"_s);

    TZubMySQLUniSqlStatement writer;
    PlugIn(writer);
    const QString expected = writer.BuildStatement(nullptr, plain, true, false);
    // The writer is used a second time, and equal texts require its numbering to start again at
    // p_0.
    EXPECT_EQ(writer.BuildStatement(nullptr, functions, true, false), expected);
    EXPECT_TRUE(expected.contains(u"(mat.m_text like :p_0  )"_s)) << expected.toStdString();
}

TEST(SqlCondition, FindGroupOfField_SearchesNestedGroupsInOrder)
{
    TSqlCondition where;
    where.AddValueComparison(QString(), u"K"_s, u"K_SACH"_s, u"="_s, u"1"_s);
    auto outer = std::make_unique<TSqlCondition>();
    auto inner = std::make_unique<TSqlCondition>();
    inner->AddValueComparison(QString(), u"M"_s, u"M_TEXT"_s, u"like"_s, u"a"_s);
    // Taken before the move, which leaves inner empty. The group itself keeps its address inside
    // the tree.
    TSqlCondition *innerGroup = inner.get();
    outer->AddCondition(QString(), std::move(inner));
    outer->AddCondition(u"and"_s, std::make_unique<TSqlCondition>());
    TSqlCondition *outerGroup = outer.get();
    where.AddCondition(u"and"_s, std::move(outer));
    where.AddCondition(u"and"_s, std::make_unique<TSqlCondition>());

    // The result is the group that directly holds the comparison, not one of the groups around it.
    EXPECT_EQ(where.FindGroupOfField(u"K"_s, u"K_SACH"_s), &where);
    EXPECT_EQ(where.FindGroupOfField(u"M"_s, u"M_TEXT"_s), innerGroup);
    EXPECT_EQ(outerGroup->FindGroupOfField(u"M"_s, u"M_TEXT"_s), innerGroup);
    // Table and field names are compared with case here, so m does not find M.
    EXPECT_EQ(where.FindGroupOfField(u"m"_s, u"M_TEXT"_s), nullptr);
    EXPECT_EQ(where.FindGroupOfField(u"M"_s, u"M_NAME"_s), nullptr);

    // A disjunctive search adds to the group it found.
    innerGroup->AddValueComparison(u"or"_s, u"M"_s, u"M_TEXT"_s, u"like"_s, u"b"_s);
    QStringList fields;
    where.GetValueFields(fields);
    // A field is listed once for each comparison on it, duplicates included, in the order of the
    // tree.
    EXPECT_EQ(fields, (QStringList { u"K.K_SACH"_s, u"M.M_TEXT"_s, u"M.M_TEXT"_s }));
}

TEST(SqlSelect, Assign_CopiesDeeplyWithoutOrderAndKeepsSwitches)
{
    const auto source = FixedSelect();
    source->CheckRows = false;
    source->Distinct = true;

    TSqlSelect target;
    target.RowLimit = 50;
    target.OrderBy.AddField(u"X"_s, u"Y"_s, omAscending);
    target.Assign(*source);

    // The target's old order is gone and the source's order is not taken over. The limit of 50 and
    // Distinct stay the target's own, while CheckRows comes from the source.
    EXPECT_EQ(target.OrderBy.Count(), 0);
    EXPECT_EQ(target.RowLimit, 50);
    EXPECT_FALSE(target.Distinct);
    EXPECT_FALSE(target.CheckRows);
    EXPECT_EQ(target.GetFromTable(), u"KATALOG"_s);
    ASSERT_EQ(target.Fields.Count(), 3);
    ASSERT_EQ(target.Joins.Count(), 1);
    EXPECT_EQ(target.Where.GetText(), source->Where.GetText());

    // Nothing is shared with the source.
    source->Fields.GetField(0)->Field = u"CHANGED"_s;
    source->Joins.GetJoin(0)->OnCondition.Clear();
    source->Where.GetGroup(1).GetComparison(0).Right.SetValue(u"changed"_s);
    EXPECT_EQ(target.Fields.GetField(0)->Field, u"K_SACH"_s);
    EXPECT_EQ(target.Joins.GetJoin(0)->OnCondition.Count(), 2);
    EXPECT_EQ(target.Where.GetGroup(1).GetComparison(0).Right.Value, u"1*"_s);

    EXPECT_EQ(target.GetTableOfAlias(u"M"_s), u"MAT"_s);
    // The main table answers to its own name, a join to its alias.
    EXPECT_EQ(target.GetTableOfAlias(u"KATALOG"_s), u"KATALOG"_s);
    EXPECT_EQ(target.GetTableOfAlias(QString()), QString());
    EXPECT_EQ(target.FindJoin(u"m"_s), nullptr);
    QStringList aliases { u"first"_s };
    target.Joins.GetAliases(aliases);
    // GetAliases appends, so entries already in the list survive.
    EXPECT_EQ(aliases, (QStringList { u"first"_s, u"M"_s }));

    target.Clear();
    EXPECT_EQ(target.Fields.Count() + target.Joins.Count() + target.Where.Count(), 0);
    EXPECT_EQ(target.GetFromTable(), QString());
    // Clear empties the parts of the select but leaves the limit, so a reused select still carries
    // it.
    EXPECT_EQ(target.RowLimit, 50);
}

TEST(SqlSelect, OrderByEntries_TextsAndWrongEntries)
{
    TSqlOrderByFieldList order;
    order.AddFields(u"K"_s, { u"K_POS"_s, u"K_SACH"_s }, omDescending);
    order.SetCaseSensitive(1, false);
    // The list also accepts a plain TSqlField, which has neither a direction nor a case switch.
    // Asking entry 2 for either must throw.
    order.Add(std::make_unique<TSqlField>(u"K"_s, u"K_NR"_s));
    EXPECT_EQ(order.GetField(0)->GetText(), u"K.K_POS desc"_s);
    // Sorting without case is written as Upper around the column, ahead of the direction.
    EXPECT_EQ(order.GetField(1)->GetText(), u"Upper(K.K_SACH) desc"_s);
    EXPECT_EQ(order.GetOrderMode(0), omDescending);
    EXPECT_FALSE(order.GetCaseSensitive(1));
    try {
        order.GetOrderMode(2);
        FAIL() << "no exception";
    } catch (const QKException &e) {
        EXPECT_EQ(e.WideMessage(), u"TSqlOrderByFieldList.GetOrderMode: wrong Entry"_s);
    }
    EXPECT_THROW(order.SetCaseSensitive(2, true), QKException);

    // Assign appends.
    TSqlFieldList copy;
    copy.AddField(u"A"_s, u"B"_s);
    copy.Assign(order);
    copy.Assign(copy);
    // One own field and three from order make four. Assigning the list to itself appends those
    // four again, which gives eight, so the copying must not chase its own growing end.
    EXPECT_EQ(copy.Count(), 8);
    // The copy is still an order entry with function and direction, although it now sits in a
    // plain field list.
    EXPECT_EQ(copy.GetField(2)->GetText(), u"Upper(K.K_SACH) desc"_s);
}

TEST(SqlOperand, Setters_KeepOrDropTheFunctionAsDocumented)
{
    TSqlOperand operand;
    EXPECT_TRUE(operand.IsValue);
    operand.SetValueFunction(u"upper"_s, u"O'B"_s);
    // The text holds only the quoted value with its apostrophe doubled; the function is left out.
    EXPECT_EQ(operand.GetText(), u"'O''B'"_s);
    // Switching to a field keeps the function and even the old value, so Value alone does not tell
    // what kind of operand this is.
    operand.SetField(u"K"_s, u"K_SACH"_s);
    EXPECT_TRUE(operand.IsField());
    EXPECT_EQ(operand.FunctionName, u"upper"_s);
    EXPECT_EQ(operand.Value, u"O'B"_s);
    EXPECT_EQ(operand.GetText(), u"K.K_SACH"_s);
    EXPECT_THROW(operand.GetNullAsString(), QKException);
    operand.SetNull();
    EXPECT_EQ(operand.GetNullAsString(), u"null"_s);
    EXPECT_EQ(operand.FunctionName, QString());
    // Clear resets the null state and the text, but this flag and the function set next outlive
    // it.
    operand.IsEmpty = true;
    operand.SetFunction(u"lower"_s);
    operand.Clear();
    EXPECT_TRUE(operand.IsValue);
    EXPECT_FALSE(operand.IsNull);
    EXPECT_TRUE(operand.IsEmpty);
    EXPECT_EQ(operand.FunctionName, u"lower"_s);
    EXPECT_EQ(operand.GetText(), QString());
}

TEST(SqlModel, Helpers)
{
    EXPECT_TRUE(ContainsAnyChar(u"M8*20"_s, u"*?"_s));
    EXPECT_FALSE(ContainsAnyChar(u"M8x20"_s, u"*?"_s));
    EXPECT_EQ(OrderModeText(omAscending), u"asc"_s);
    EXPECT_EQ(OrderModeText(omDescending), u"desc"_s);
    // A number that is no order mode gives an empty text.
    EXPECT_EQ(OrderModeText(3), QString());
    EXPECT_TRUE(IsQuoted(u"'ab'"_s));
    EXPECT_TRUE(IsQuoted(u"''"_s));
    EXPECT_FALSE(IsQuoted(u"'ab"_s));
    EXPECT_FALSE(IsQuoted(QString()));
    // The apostrophes go first, then the outer blanks; the blank inside stays.
    EXPECT_EQ(UnquotedValue(u"'  a b '"_s), u"a b"_s);
    EXPECT_EQ(UnquotedValue(u"'"_s), QString());
    EXPECT_EQ(SqlQuoteLiteral(u"it's \\"_s), u"'it''s \\'"_s);
    // With the second argument set, backslashes are doubled as well as apostrophes.
    EXPECT_EQ(SqlQuoteLiteral(u"it's \\"_s, true), u"'it''s \\\\'"_s);
}
