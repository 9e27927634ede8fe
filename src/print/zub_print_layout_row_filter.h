#pragma once

// The filter of a section, page, page object ("Filter") or table row
// ("RowFilter"): a condition in order of operands and operators, such as a
// database column, "=", a fixed text. The operands are data-bound fields
// that the run's provider fills for the current record; the condition
// evaluator computes the answer. An empty or malformed condition lets
// everything print.
//
// Stored below the property's key path <p>: item n at <p>\Values\No<n>,
// an operator as Typ "Operator" with its token in Value, an operand as Typ
// "Feld" with the field's own keys.

#include "print/zub_print_layout_text_data.h"

#include <memory>
#include <vector>

class TPrintPropertyRowFilterOperator
{
public:
    // A token of the condition evaluator ("and", "=", "not like", ...).
    QString Operator;
};

// One item of a filter: exactly one of the two is set.
struct TPrintRowFilterItem {
    std::unique_ptr<TPrintPropertyTextDataField> Field;
    std::unique_ptr<TPrintPropertyRowFilterOperator> Operator;

    static TPrintRowFilterItem MakeField(std::unique_ptr<TPrintPropertyTextDataField> field);
    static TPrintRowFilterItem MakeOperator(const QString &token);
    bool IsField() const { return Field != nullptr; }
};

class TPrintPropertyRowFilter : public TPrintPropertyClass<TPrintPropertyRowFilter, TPrintProperty>
{
public:
    static constexpr QStringView StaticClassName = u"TPrintPropertyRowFilter";

    TPrintPropertyRowFilter(
        const QString &key, TPrintConfigBaseObject *owner, const QString &displayName);
    ~TPrintPropertyRowFilter() override;

    int GetItemCount() const { return int(m_items.size()); }
    // None outside the list.
    const TPrintRowFilterItem *GetItem(int index) const;
    int GetFieldCount() const;
    // The index-th operand; none beyond.
    TPrintPropertyTextDataField *GetField(int index) const;
    // An index outside the list is ignored.
    void DeleteItem(int index);
    // Ignored unless both lie in the list.
    void ExchangeItems(int i, int j);
    // An index beyond the end appends; the filter owns the item.
    void InsertItem(int index, TPrintRowFilterItem item);

    // The answer of the condition over the filled operands, with the
    // evaluator's error text (empty when the condition is well formed).
    bool Evaluate(QString &errorText) const;
    bool IsTrue() const;

    void Assign(const TPrintProperty &source) override;
    bool IsEqual(const TPrintProperty &other) const override;
    bool NotStored() const override { return m_items.empty(); }
    bool UsesField(const QString &field) const override;
    void LoadFromConfig(TZubConfig &config, const QString &path) override;
    void SaveToConfig(TZubConfig &config, const QString &path) override;
    // Always "Filter".
    QString DisplayText() const override;

private:
    std::vector<TPrintRowFilterItem> m_items;
};
