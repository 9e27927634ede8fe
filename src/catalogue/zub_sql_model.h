#pragma once

// The object model of a select on the catalogue database: result fields, the
// from table with its joins, a where condition of comparisons and nested
// groups, the order-by fields and a few switches. Code never writes SQL text
// itself; it builds a TSqlSelect and the driver's dialect writes the text
// (catalogue/zub_sql_statement.h) with every value as a parameter.
//
// All names are the catalogue's logical names ("KATALOG", "K_SACH"); the text
// writer maps them to the database's names. Values are texts; the model knows
// no data types. Every object owns what it holds, and copies are deep.

#include "catalogue/zub_sql_match.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

// One table field: table (or alias) and field name.
class TSqlField
{
public:
    TSqlField() = default;
    TSqlField(const QString &table, const QString &field)
        : Table(table)
        , Field(field)
    {
    }
    virtual ~TSqlField() = default;

    QString Table;
    QString Field;

    void SetField(const QString &table, const QString &field);
    void Clear();
    // "TABLE.FIELD".
    virtual QString GetText() const;
    virtual std::unique_ptr<TSqlField> Clone() const;
};

// The direction of an order-by entry.
enum : quint8 {
    omNone = 0,
    omAscending = 1,
    omDescending = 2,
};

// One order-by entry.
class TSqlOrderByField : public TSqlField
{
public:
    TSqlOrderByField() = default;
    TSqlOrderByField(const QString &table, const QString &field, quint8 orderMode)
        : TSqlField(table, field)
        , OrderMode(orderMode)
    {
    }

    quint8 OrderMode = omNone;
    // False sorts by the upper-case form of the field.
    bool CaseSensitive = true;

    // "TABLE.FIELD asc", or "Upper(TABLE.FIELD) asc" when not case-sensitive.
    QString GetText() const override;
    std::unique_ptr<TSqlField> Clone() const override;
};

// An ordered list of fields; copies are deep.
class TSqlFieldList
{
public:
    TSqlFieldList() = default;
    TSqlFieldList(const TSqlFieldList &other) { Assign(other); }
    TSqlFieldList &operator=(const TSqlFieldList &other);
    virtual ~TSqlFieldList() = default;

    void Add(std::unique_ptr<TSqlField> field);
    void AddField(const QString &table, const QString &field);
    // One entry per name, in list order.
    void AddFields(const QString &table, const QStringList &fields);
    // Appends copies of the other list's fields (the list is not emptied first).
    void Assign(const TSqlFieldList &other);
    void Clear();
    int Count() const { return static_cast<int>(m_fields.size()); }
    TSqlField *GetField(int index) const;

private:
    std::vector<std::unique_ptr<TSqlField>> m_fields;
};

// The order-by entries of a select.
class TSqlOrderByFieldList : public TSqlFieldList
{
public:
    // Case-sensitive entries.
    void AddField(const QString &table, const QString &field, quint8 orderMode);
    void AddFields(const QString &table, const QStringList &fields, quint8 orderMode);
    // The three raise a QKException when the entry is a plain TSqlField.
    quint8 GetOrderMode(int index) const;
    bool GetCaseSensitive(int index) const;
    void SetCaseSensitive(int index, bool caseSensitive);

private:
    TSqlOrderByField *OrderEntry(int index) const;
};

// One side of a comparison: a field, a constant value, null, a sub-select or
// nothing at all.
class TSqlOperand
{
public:
    // Value holds the text of a complete sub-select.
    bool IsSubSelect = false;
    // The operand writes nothing (the left side of an "exists" comparison).
    bool IsEmpty = false;
    bool IsNull = false;
    // The operand is the constant Value (else it is FieldRef).
    bool IsValue = true;
    TSqlField FieldRef;
    QString Value;
    // SQL function applied to the operand ("upper"); empty for none.
    QString FunctionName;

    void SetField(const TSqlField &field);
    void SetField(const QString &table, const QString &field);
    void SetFieldFunction(const QString &functionName, const TSqlField &field);
    void SetValue(const QString &value);
    void SetValueFunction(const QString &functionName, const QString &value);
    void SetNull();
    void SetFunction(const QString &functionName);
    // Clears field and value; IsSubSelect, IsEmpty and the function stay.
    void Clear();
    void Assign(const TSqlOperand &other) { *this = other; }
    bool IsField() const { return !IsValue && !IsNull; }
    // A constant value that is neither null, a sub-select nor empty.
    bool IsConstant() const { return IsValue && !IsNull && !IsSubSelect && !IsEmpty; }
    // "null"; raises a QKException when the operand is not null.
    QString GetNullAsString() const;
    // A readable form for diagnostics: empty, "null", the quoted value or the
    // field; the function is not shown.
    QString GetText() const;
};

// An item of a condition group: a comparison or a nested group.
class TSqlConditionItem
{
public:
    virtual ~TSqlConditionItem() = default;
    virtual QString GetText() const = 0;
    virtual std::unique_ptr<TSqlConditionItem> Clone() const = 0;
    // The test against a row in memory: met, not met or not decidable here.
    virtual TSqlMatch Evaluate(const ISqlRowValues &row) const = 0;
    // True unless the row certainly fails: a row is only rejected when the
    // condition is false whatever the undecidable comparisons would give.
    bool Matches(const ISqlRowValues &row) const { return Evaluate(row) != TSqlMatch::No; }
    // The same for parallel lists of "TABLE.FIELD" names (compared without
    // case) and values.
    bool Matches(const QStringList &names, const QStringList &values) const;
};

// One comparison: left operand, operator, right operand.
class TSqlSimpleCondition : public TSqlConditionItem
{
public:
    TSqlSimpleCondition() { Clear(); }

    // Parameter values of the sub-select of an "exists" comparison, in the
    // order of its placeholders.
    QStringList Values;
    TSqlOperand Left;
    // "=", "<>", "like", "is", "exists" or any other comparison operator.
    QString Operator;
    TSqlOperand Right;

    void SetComparison(const TSqlOperand &left, const QString &op, const TSqlOperand &right);
    void SetFieldComparison(const QString &table1, const QString &field1, const QString &op,
        const QString &table2, const QString &field2);
    void SetValueComparison(
        const QString &table, const QString &field, const QString &op, const QString &value);
    // Either function may be empty.
    void SetFunctionComparison(const QString &leftFunction, const QString &table,
        const QString &field, const QString &op, const QString &rightFunction,
        const QString &value);
    void SetIsNull(const QString &table, const QString &field);
    void SetExists(const QString &subSelect);
    void Clear();
    void Assign(const TSqlSimpleCondition &other) { *this = other; }
    // Empties the list, then adds "TABLE.FIELD" of the left side when the
    // right side is a value and the left side is not.
    void GetValueFields(QStringList &list) const;

    QString GetText() const override;
    std::unique_ptr<TSqlConditionItem> Clone() const override;
    TSqlMatch Evaluate(const ISqlRowValues &row) const override;
};

// A group of comparisons and nested groups, each with its connector.
class TSqlCondition : public TSqlConditionItem
{
public:
    TSqlCondition() = default;
    TSqlCondition(const TSqlCondition &other)
        : TSqlConditionItem()
    {
        Assign(other);
    }
    TSqlCondition &operator=(const TSqlCondition &other);

    // Empty or "not"; "not" negates the whole group.
    QString Negation;

    // The connector ("and", "or") of the group's first item is always stored
    // empty, whatever was passed.
    void AddComparison(const QString &connector, std::unique_ptr<TSqlSimpleCondition> comparison);
    void AddCondition(const QString &connector, std::unique_ptr<TSqlCondition> group);
    void AddFieldComparison(const QString &connector, const QString &table1, const QString &field1,
        const QString &op, const QString &table2, const QString &field2);
    void AddValueComparison(const QString &connector, const QString &table, const QString &field,
        const QString &op, const QString &value);
    void AddFunctionComparison(const QString &connector, const QString &leftFunction,
        const QString &table, const QString &field, const QString &op, const QString &rightFunction,
        const QString &value);
    void AddIsNull(const QString &connector, const QString &table, const QString &field);
    // A group "field = one of the values", the values padded to a power of
    // two with the last one, so that statements of about as many values
    // repeat and are prepared once.
    void AddPaddedAlternatives(const QString &connector, const QString &table, const QString &field,
        const QStringList &values);
    // The sub-select's parameter values are copied into the comparison.
    void AddExists(const QString &connector, const QString &subSelect, const QStringList &values);
    void ToggleNot();

    int Count() const { return static_cast<int>(m_items.size()); }
    TSqlConditionItem *GetItem(int index) const;
    // The item as a comparison or a group; std::bad_cast for the other kind.
    TSqlSimpleCondition &GetComparison(int index) const;
    TSqlCondition &GetGroup(int index) const;
    // Empty for an index outside the list.
    QString GetConnector(int index) const;
    void Clear();
    void Assign(const TSqlCondition &other);
    // The group that directly holds a comparison of that field on its left
    // side, searched in item order and into nested groups; null when none.
    TSqlCondition *FindGroupOfField(const QString &table, const QString &field);
    // Empties the list, then appends the value fields of every comparison.
    void GetValueFields(QStringList &list) const;

    QString GetText() const override;
    std::unique_ptr<TSqlConditionItem> Clone() const override;
    TSqlMatch Evaluate(const ISqlRowValues &row) const override;

private:
    void Append(const QString &connector, std::unique_ptr<TSqlConditionItem> item);
    void AppendValueFields(QStringList &list) const;

    std::vector<std::unique_ptr<TSqlConditionItem>> m_items;
    QStringList m_connectors;
};

// The kind of a join.
enum : quint8 {
    jtInner = 0,
    jtLeft = 1,
    jtLeftOuter = 2,
};

// One join of a select.
class TSqlJoin
{
public:
    quint8 JoinType = jtInner;
    // The table the join starts from; kept for the caller, not written.
    QString FromTable;
    QString JoinTable;
    // Empty for none.
    QString Alias;
    TSqlCondition OnCondition;

    void SetJoin(quint8 joinType, const QString &fromTable, const QString &joinTable,
        const QString &alias, const TSqlCondition &onCondition);
    void SetJoinType(quint8 joinType) { JoinType = joinType; }
    void SetTable(const QString &joinTable) { JoinTable = joinTable; }
    void SetAlias(const QString &alias) { Alias = alias; }
    void Assign(const TSqlJoin &other) { *this = other; }
    // The from table stays.
    void Clear();
};

// The from table and the joins of a select.
class TSqlJoinList
{
public:
    TSqlJoinList() = default;
    TSqlJoinList(const TSqlJoinList &other) { Assign(other); }
    TSqlJoinList &operator=(const TSqlJoinList &other);

    QString FromTable;

    void Add(std::unique_ptr<TSqlJoin> join);
    int Count() const { return static_cast<int>(m_joins.size()); }
    TSqlJoin *GetJoin(int index) const;
    void SetFromTable(const QString &table) { FromTable = table; }
    void Clear();
    void Assign(const TSqlJoinList &other);
    // Appends the alias of every join, in order.
    void GetAliases(QStringList &aliases) const;

private:
    std::vector<std::unique_ptr<TSqlJoin>> m_joins;
};

// A select statement.
class TSqlSelect
{
public:
    TSqlSelect() = default;
    TSqlSelect(const TSqlSelect &) = delete;
    TSqlSelect &operator=(const TSqlSelect &) = delete;
    virtual ~TSqlSelect() = default;

    TSqlOrderByFieldList OrderBy;
    // Maximum number of rows; 0 and below mean no limit.
    int RowLimit = -1;
    bool Distinct = false;
    // Only the row count; the result fields and Distinct are then ignored.
    bool CountOnly = false;
    // Rows of a database that compares without case are tested again
    // against the where condition in memory.
    bool CheckRows = true;
    // Empty selects all fields.
    TSqlFieldList Fields;
    TSqlJoinList Joins;
    TSqlCondition Where;

    void SetFromTable(const QString &table) { Joins.FromTable = table; }
    QString GetFromTable() const { return Joins.FromTable; }
    // Empties result fields, joins, from table, where and order by; the
    // switches stay.
    void Clear();
    // Clear, then copies CheckRows, the result fields, the joins and the where
    // condition; the order by stays empty, the other switches keep theirs.
    void Assign(const TSqlSelect &other);
    TSqlJoin *FindJoin(const QString &alias) const;
    // The from table for its own name, the joined table for a join's alias;
    // empty for an empty or unknown name.
    QString GetTableOfAlias(const QString &name) const;
    bool SelectsAllFields() const { return Fields.Count() == 0 && !CountOnly; }
    void GetValueFields(QStringList &list) const { Where.GetValueFields(list); }
};

// True when any of the characters occurs in the text.
bool ContainsAnyChar(const QString &text, const QString &characters);
// "asc" for 1, "desc" for 2, empty otherwise.
QString OrderModeText(quint8 orderMode);
// True when the text is not empty and starts and ends with an apostrophe.
bool IsQuoted(const QString &text);
// A quoted text without its apostrophes and surrounding blanks: the value of
// an exact comparison.
QString UnquotedValue(const QString &text);

// The one routine that writes a value as an SQL string literal, for texts
// that people read (the SQL trace, diagnostics); statements that run take
// their values as parameters. The value is enclosed in apostrophes with every
// apostrophe inside doubled; with backslashEscapes (MySQL's default mode)
// every backslash is doubled too, so that no value can end the literal.
QString SqlQuoteLiteral(const QString &value, bool backslashEscapes = false);
