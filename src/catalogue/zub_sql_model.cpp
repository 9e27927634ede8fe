/*
 * Holds a select as an object tree of fields, joins, nested conditions and sort entries, which can
 * be copied, searched and shown as text. The lists and groups own their entries through unique_ptr
 * and copy them with Clone or a copy constructor, so a copy shares no entries with its source. A
 * TSqlCondition keeps items and connectors as parallel lists, with comparisons and further groups
 * as items, and its search and text methods walk this tree recursively. The Add methods of a
 * condition build a comparison, fill its two operands and pass it to Append, which keeps the lists
 * in step. Pointers handed out stay owned by the tree and end with the entry they point to.
 */
#include "catalogue/zub_sql_model.h"

#include "foundation/core/zub_exception.h"
#include "foundation/text/zub_string_utils.h"

#include <algorithm>
#include <typeinfo>

using namespace Qt::StringLiterals;

// ---------------------------------------------------------------------------
// Fields

void TSqlField::SetField(const QString &table, const QString &field)
{
    Table = table;
    Field = field;
}

void TSqlField::Clear()
{
    Table.clear();
    Field.clear();
}

QString TSqlField::GetText() const
{
    return Table + u'.' + Field;
}

// Overridden by the sort field, so a list of base pointers can be copied without cutting off the
// sort mode.
std::unique_ptr<TSqlField> TSqlField::Clone() const
{
    return std::make_unique<TSqlField>(*this);
}

QString TSqlOrderByField::GetText() const
{
    // Sorting without regard to case is expressed by upper-casing the column, for example
    // "Upper(MAT.M_MATNR) asc".
    if (!CaseSensitive)
        return u"Upper("_s + TSqlField::GetText() + u") "_s + OrderModeText(OrderMode);
    return TSqlField::GetText() + u' ' + OrderModeText(OrderMode);
}

std::unique_ptr<TSqlField> TSqlOrderByField::Clone() const
{
    return std::make_unique<TSqlOrderByField>(*this);
}

TSqlFieldList &TSqlFieldList::operator=(const TSqlFieldList &other)
{
    // Assign only appends, so the list is cleared first; without the self test that would empty
    // the source as well.
    if (this != &other) {
        Clear();
        Assign(other);
    }
    return *this;
}

// Takes ownership. The entry must not be null, since Assign calls Clone on each one.
void TSqlFieldList::Add(std::unique_ptr<TSqlField> field)
{
    m_fields.push_back(std::move(field));
}

void TSqlFieldList::AddField(const QString &table, const QString &field)
{
    Add(std::make_unique<TSqlField>(table, field));
}

void TSqlFieldList::AddFields(const QString &table, const QStringList &fields)
{
    for (const QString &field : fields)
        AddField(table, field);
}

// Appends clones to what is already there; it does not replace the content.
void TSqlFieldList::Assign(const TSqlFieldList &other)
{
    // Appending to the vector while looping over it would invalidate the iterators. The copy is a
    // different object, so the inner call takes the normal path, and a list of a, b becomes a, b,
    // a, b.
    if (this == &other) {
        const TSqlFieldList copy(other);
        Assign(copy);
        return;
    }
    for (const auto &field : other.m_fields)
        m_fields.push_back(field->Clone());
}

void TSqlFieldList::Clear()
{
    m_fields.clear();
}

TSqlField *TSqlFieldList::GetField(int index) const
{
    // An index out of range throws std::out_of_range, also a negative one, which turns into a huge
    // size_t.
    return m_fields.at(static_cast<size_t>(index)).get();
}

void TSqlOrderByFieldList::AddField(const QString &table, const QString &field, quint8 orderMode)
{
    Add(std::make_unique<TSqlOrderByField>(table, field, orderMode));
}

void TSqlOrderByFieldList::AddFields(
    const QString &table, const QStringList &fields, quint8 orderMode)
{
    for (const QString &field : fields)
        AddField(table, field, orderMode);
}

TSqlOrderByField *TSqlOrderByFieldList::OrderEntry(int index) const
{
    // The inherited Add accepts plain fields too, so the entry's real type is checked before its
    // sort settings are used.
    auto *entry = dynamic_cast<TSqlOrderByField *>(GetField(index));
    if (entry == nullptr)
        throw QKException(u"TSqlOrderByFieldList.GetOrderMode: wrong Entry"_s);
    return entry;
}

quint8 TSqlOrderByFieldList::GetOrderMode(int index) const
{
    return OrderEntry(index)->OrderMode;
}

bool TSqlOrderByFieldList::GetCaseSensitive(int index) const
{
    return OrderEntry(index)->CaseSensitive;
}

void TSqlOrderByFieldList::SetCaseSensitive(int index, bool caseSensitive)
{
    OrderEntry(index)->CaseSensitive = caseSensitive;
}

// ---------------------------------------------------------------------------
// Operands

void TSqlOperand::SetField(const TSqlField &field)
{
    SetField(field.Table, field.Field);
}

// Turns the operand into a column reference; both flags have to be reset, because GetText tests
// them before it looks at the field.
void TSqlOperand::SetField(const QString &table, const QString &field)
{
    FieldRef.SetField(table, field);
    IsValue = false;
    IsNull = false;
}

void TSqlOperand::SetFieldFunction(const QString &functionName, const TSqlField &field)
{
    SetField(field);
    FunctionName = functionName;
}

// Turns the operand into a constant and drops the column and function it had. An empty value is
// still a value and is shown as two apostrophes.
void TSqlOperand::SetValue(const QString &value)
{
    FieldRef.Clear();
    Value = value;
    IsValue = true;
    IsNull = false;
    FunctionName.clear();
}

void TSqlOperand::SetValueFunction(const QString &functionName, const QString &value)
{
    // SetValue clears the function name, so the function has to be set after it.
    SetValue(value);
    FunctionName = functionName;
}

void TSqlOperand::SetNull()
{
    FieldRef.Clear();
    Value.clear();
    FunctionName.clear();
    IsValue = false;
    IsNull = true;
}

void TSqlOperand::SetFunction(const QString &functionName)
{
    FunctionName = functionName;
}

void TSqlOperand::Clear()
{
    FieldRef.Clear();
    Value.clear();
    IsValue = true;
    IsNull = false;
}

QString TSqlOperand::GetNullAsString() const
{
    // Callers have to check IsNull first; any other operand raises the exception.
    if (!IsNull)
        throw QKException(u"TSqlOperand.GetNullAsString: Operand is not null."_s);
    return u"null"_s;
}

QString TSqlOperand::GetText() const
{
    // The order decides: an operand marked empty gives no text whatever its other flags say, and
    // only one that is neither null nor a value is read as a column. The function name does not
    // appear in this text.
    if (IsEmpty)
        return QString();
    if (IsNull)
        return u"null"_s;
    if (IsValue)
        return SqlQuoteLiteral(Value);
    return FieldRef.GetText();
}

// ---------------------------------------------------------------------------
// Comparisons

bool TSqlConditionItem::Matches(const QStringList &names, const QStringList &values) const
{
    // Wraps the parallel lists as a row, so both ways of passing a row share one evaluation.
    return Matches(TSqlRowValueList(names, values));
}

void TSqlSimpleCondition::SetComparison(
    const TSqlOperand &left, const QString &op, const TSqlOperand &right)
{
    Left = left;
    Operator = op;
    Right = right;
}

void TSqlSimpleCondition::SetFieldComparison(const QString &table1, const QString &field1,
    const QString &op, const QString &table2, const QString &field2)
{
    Left.SetField(table1, field1);
    Operator = op;
    Right.SetField(table2, field2);
}

void TSqlSimpleCondition::SetValueComparison(
    const QString &table, const QString &field, const QString &op, const QString &value)
{
    Left.SetField(table, field);
    Operator = op;
    Right.SetValue(value);
}

void TSqlSimpleCondition::SetFunctionComparison(const QString &leftFunction, const QString &table,
    const QString &field, const QString &op, const QString &rightFunction, const QString &value)
{
    Left.SetFieldFunction(leftFunction, TSqlField(table, field));
    Operator = op;
    Right.SetValueFunction(rightFunction, value);
}

void TSqlSimpleCondition::SetIsNull(const QString &table, const QString &field)
{
    Left.SetField(table, field);
    Operator = u"is"_s;
    // The null operand is no value, so GetValueFields does not list this comparison.
    Right.SetNull();
}

void TSqlSimpleCondition::SetExists(const QString &subSelect)
{
    Left.Clear();
    // "exists" has no left side. The mark makes Evaluate answer Unknown, and since Clear turned
    // the operand into a value, GetValueFields passes over it too.
    Left.IsEmpty = true;
    Operator = u"exists"_s;
    Right.SetValue(subSelect);
    Right.IsSubSelect = true;
}

void TSqlSimpleCondition::Clear()
{
    Left.Clear();
    Right.Clear();
    Operator.clear();
}

void TSqlSimpleCondition::GetValueFields(QStringList &list) const
{
    list.clear();
    // Lists the column only where it is compared with a constant; comparisons of two columns and
    // null tests give nothing.
    if (Right.IsValue && !Left.IsValue)
        list.append(Left.FieldRef.GetText());
}

QString TSqlSimpleCondition::GetText() const
{
    const QString left = Left.GetText();
    const QString right = Right.GetText();
    // An empty constant does not count as missing here, because its quoted text is two characters
    // long.
    if (left.isEmpty() || Operator.isEmpty() || right.isEmpty())
        return u"( Invalid Condition )"_s;
    return left + u' ' + Operator + u' ' + right;
}

std::unique_ptr<TSqlConditionItem> TSqlSimpleCondition::Clone() const
{
    return std::make_unique<TSqlSimpleCondition>(*this);
}

// ---------------------------------------------------------------------------
// Groups

TSqlCondition &TSqlCondition::operator=(const TSqlCondition &other)
{
    // Assign handles self-assignment itself, so no test is needed here.
    Assign(other);
    return *this;
}

void TSqlCondition::Append(const QString &connector, std::unique_ptr<TSqlConditionItem> item)
{
    // Each item gets exactly one connector, because Evaluate and GetText read both lists with the
    // same index. The first connector is always stored empty, so callers may pass "and" or "or"
    // without asking whether the group is still empty.
    m_connectors.append(m_items.empty() ? QString() : connector);
    m_items.push_back(std::move(item));
}

void TSqlCondition::AddComparison(
    const QString &connector, std::unique_ptr<TSqlSimpleCondition> comparison)
{
    Append(connector, std::move(comparison));
}

void TSqlCondition::AddCondition(const QString &connector, std::unique_ptr<TSqlCondition> group)
{
    Append(connector, std::move(group));
}

void TSqlCondition::AddFieldComparison(const QString &connector, const QString &table1,
    const QString &field1, const QString &op, const QString &table2, const QString &field2)
{
    auto comparison = std::make_unique<TSqlSimpleCondition>();
    comparison->SetFieldComparison(table1, field1, op, table2, field2);
    AddComparison(connector, std::move(comparison));
}

void TSqlCondition::AddValueComparison(const QString &connector, const QString &table,
    const QString &field, const QString &op, const QString &value)
{
    auto comparison = std::make_unique<TSqlSimpleCondition>();
    comparison->SetValueComparison(table, field, op, value);
    AddComparison(connector, std::move(comparison));
}

void TSqlCondition::AddFunctionComparison(const QString &connector, const QString &leftFunction,
    const QString &table, const QString &field, const QString &op, const QString &rightFunction,
    const QString &value)
{
    auto comparison = std::make_unique<TSqlSimpleCondition>();
    comparison->SetFunctionComparison(leftFunction, table, field, op, rightFunction, value);
    AddComparison(connector, std::move(comparison));
}

void TSqlCondition::AddIsNull(const QString &connector, const QString &table, const QString &field)
{
    auto comparison = std::make_unique<TSqlSimpleCondition>();
    comparison->SetIsNull(table, field);
    AddComparison(connector, std::move(comparison));
}

void TSqlCondition::AddPaddedAlternatives(
    const QString &connector, const QString &table, const QString &field, const QStringList &values)
{
    // An empty list adds nothing, so the group is then not restricted by this field at all.
    if (values.isEmpty())
        return;
    // The number of comparisons is rounded up to a power of two and the spare slots repeat the
    // last value, which does not change the meaning of the "or". Three values a, b, c give four
    // comparisons a, b, c, c, and five give eight. Lists of similar length thus lead to conditions
    // of the same shape.
    qsizetype slots = 1;
    while (slots < values.size())
        slots *= 2;
    auto alternatives = std::make_unique<TSqlCondition>();
    for (qsizetype i = 0; i < slots; ++i)
        alternatives->AddValueComparison(
            u"or"_s, table, field, u"="_s, values.at(std::min(i, values.size() - 1)));
    // Nested as one group, so its "or" does not mix with the connectors around it.
    AddCondition(connector, std::move(alternatives));
}

void TSqlCondition::AddExists(
    const QString &connector, const QString &subSelect, const QStringList &values)
{
    auto comparison = std::make_unique<TSqlSimpleCondition>();
    comparison->SetExists(subSelect);
    // The values belong to the placeholders in the sub-select's text and have to travel with it.
    comparison->Values = values;
    AddComparison(connector, std::move(comparison));
}

void TSqlCondition::ToggleNot()
{
    // Works as a switch: a second call takes the negation away again.
    Negation = Negation.isEmpty() ? u"not"_s : QString();
}

TSqlConditionItem *TSqlCondition::GetItem(int index) const
{
    return m_items.at(static_cast<size_t>(index)).get();
}

TSqlSimpleCondition &TSqlCondition::GetComparison(int index) const
{
    // The cast to a reference throws std::bad_cast if the item is a group; GetGroup does the same
    // for a comparison.
    return dynamic_cast<TSqlSimpleCondition &>(*GetItem(index));
}

TSqlCondition &TSqlCondition::GetGroup(int index) const
{
    return dynamic_cast<TSqlCondition &>(*GetItem(index));
}

QString TSqlCondition::GetConnector(int index) const
{
    // Unlike GetItem, an index out of range gives an empty string here instead of an exception.
    return m_connectors.value(index);
}

void TSqlCondition::Clear()
{
    Negation.clear();
    m_items.clear();
    m_connectors.clear();
}

void TSqlCondition::Assign(const TSqlCondition &other)
{
    if (this == &other)
        return;
    // Copy first: the other group may be nested inside this one.
    std::vector<std::unique_ptr<TSqlConditionItem>> items;
    items.reserve(other.m_items.size());
    for (const auto &item : other.m_items)
        items.push_back(item->Clone());
    // Taken before m_items is replaced, since that step destroys a group nested in this one, and
    // other with it.
    const QStringList connectors = other.m_connectors;
    const QString negation = other.Negation;
    m_items = std::move(items);
    m_connectors = connectors;
    Negation = negation;
}

// Searches depth first and returns the group that directly holds the first comparison with this
// column on its left, which can be this group itself. Names have to agree exactly, including case,
// and null means that no comparison was found.
TSqlCondition *TSqlCondition::FindGroupOfField(const QString &table, const QString &field)
{
    for (const auto &item : m_items) {
        if (auto *comparison = dynamic_cast<TSqlSimpleCondition *>(item.get())) {
            if (comparison->Left.IsField() && comparison->Left.FieldRef.Table == table
                && comparison->Left.FieldRef.Field == field)
                return this;
        } else if (auto *group = dynamic_cast<TSqlCondition *>(item.get())) {
            if (TSqlCondition *found = group->FindGroupOfField(table, field))
                return found;
        }
    }
    return nullptr;
}

void TSqlCondition::GetValueFields(QStringList &list) const
{
    // The list is cleared once here and not in the recursion, where it would lose the fields
    // already collected.
    list.clear();
    AppendValueFields(list);
}

void TSqlCondition::AppendValueFields(QStringList &list) const
{
    for (const auto &item : m_items) {
        if (const auto *comparison = dynamic_cast<const TSqlSimpleCondition *>(item.get())) {
            // A separate list is needed because the comparison's GetValueFields clears the one it
            // is given.
            QStringList fields;
            comparison->GetValueFields(fields);
            list.append(fields);
        } else if (const auto *group = dynamic_cast<const TSqlCondition *>(item.get())) {
            group->AppendValueFields(list);
        }
    }
}

QString TSqlCondition::GetText() const
{
    QString text;
    for (size_t i = 0; i < m_items.size(); ++i) {
        // Each item is put in parentheses after its connector. Two comparisons give "(MAT.M_MATNR
        // = 'a' )", a line break and "and (MAT.M_VER = 'b' )"; nested groups add no line break of
        // their own.
        text += u' ' + m_connectors.at(static_cast<qsizetype>(i)) + u" ("_s + m_items[i]->GetText()
            + u" )"_s;
        if (dynamic_cast<const TSqlSimpleCondition *>(m_items[i].get()) != nullptr)
            text += u"\r\n"_s;
    }
    if (!Negation.isEmpty())
        return u"not"_s + text;
    return text;
}

std::unique_ptr<TSqlConditionItem> TSqlCondition::Clone() const
{
    return std::make_unique<TSqlCondition>(*this);
}

// ---------------------------------------------------------------------------
// Joins

void TSqlJoin::SetJoin(quint8 joinType, const QString &fromTable, const QString &joinTable,
    const QString &alias, const TSqlCondition &onCondition)
{
    JoinType = joinType;
    FromTable = fromTable;
    JoinTable = joinTable;
    Alias = alias;
    // Clones the whole condition tree, so later changes to the caller's condition do not reach the
    // join.
    OnCondition.Assign(onCondition);
}

void TSqlJoin::Clear()
{
    OnCondition.Clear();
    JoinType = jtInner;
    JoinTable.clear();
    Alias.clear();
}

TSqlJoinList &TSqlJoinList::operator=(const TSqlJoinList &other)
{
    Assign(other);
    return *this;
}

void TSqlJoinList::Add(std::unique_ptr<TSqlJoin> join)
{
    m_joins.push_back(std::move(join));
}

TSqlJoin *TSqlJoinList::GetJoin(int index) const
{
    return m_joins.at(static_cast<size_t>(index)).get();
}

void TSqlJoinList::Clear()
{
    // With the count back at zero, aliases derived from it start again from zero too.
    m_joins.clear();
    FromTable.clear();
}

void TSqlJoinList::Assign(const TSqlJoinList &other)
{
    if (this == &other)
        return;
    // The new list is complete before the old one is replaced, so an exception while copying
    // leaves this list as it was. Pointers from GetJoin into the old list are no longer valid
    // afterwards.
    std::vector<std::unique_ptr<TSqlJoin>> joins;
    joins.reserve(other.m_joins.size());
    for (const auto &join : other.m_joins)
        joins.push_back(std::make_unique<TSqlJoin>(*join));
    m_joins = std::move(joins);
    FromTable = other.FromTable;
}

void TSqlJoinList::GetAliases(QStringList &aliases) const
{
    // Appends without clearing, so the caller can collect the aliases of several lists.
    for (const auto &join : m_joins)
        aliases.append(join->Alias);
}

// ---------------------------------------------------------------------------
// Select

void TSqlSelect::Clear()
{
    Fields.Clear();
    Joins.Clear();
    Where.Clear();
    OrderBy.Clear();
}

void TSqlSelect::Assign(const TSqlSelect &other)
{
    if (this == &other)
        return;
    // Needed because the field list's Assign appends to what it finds.
    Clear();
    CheckRows = other.CheckRows;
    Fields.Assign(other.Fields);
    Joins.Assign(other.Joins);
    Where.Assign(other.Where);
}

// Compares the alias exactly and returns the first join that has it, or null.
TSqlJoin *TSqlSelect::FindJoin(const QString &alias) const
{
    for (int i = 0; i < Joins.Count(); ++i) {
        if (Joins.GetJoin(i)->Alias == alias)
            return Joins.GetJoin(i);
    }
    return nullptr;
}

QString TSqlSelect::GetTableOfAlias(const QString &name) const
{
    if (name.isEmpty())
        return QString();
    // The from table carries no alias, so its name stands for itself and is tested before the
    // joins. For a language join "s2" the result is "SPRACHE"; an unknown or empty name gives an
    // empty string.
    if (name == Joins.FromTable)
        return name;
    if (const TSqlJoin *join = FindJoin(name))
        return join->JoinTable;
    return QString();
}

// ---------------------------------------------------------------------------
// Helpers

bool ContainsAnyChar(const QString &text, const QString &characters)
{
    for (const QChar ch : characters) {
        if (text.contains(ch))
            return true;
    }
    return false;
}

QString OrderModeText(quint8 orderMode)
{
    switch (orderMode) {
    case omAscending:
        return u"asc"_s;
    case omDescending:
        return u"desc"_s;
    // An unknown mode gives no keyword, which leaves the direction to the database.
    default:
        return QString();
    }
}

bool IsQuoted(const QString &text)
{
    return !text.isEmpty() && text.front() == u'\'' && text.back() == u'\'';
}

QString UnquotedValue(const QString &text)
{
    // Expects a text for which IsQuoted holds, since the first and last characters are cut off
    // unseen: "'ab '" becomes "ab".
    return TrimBlanks(text.mid(1, text.size() - 2));
}

QString SqlQuoteLiteral(const QString &value, bool backslashEscapes)
{
    QString text;
    text.reserve(value.size() + 2);
    text += u'\'';
    for (const QChar ch : value) {
        // Writes the character twice: d'or becomes 'd''or'. A backslash is doubled only on
        // request, for databases that read it as an escape character; elsewhere the doubling would
        // change the value.
        if (ch == u'\'' || (backslashEscapes && ch == u'\\'))
            text += ch;
        text += ch;
    }
    text += u'\'';
    return text;
}
