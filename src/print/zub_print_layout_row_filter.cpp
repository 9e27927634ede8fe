/*
 * Holds a filter condition as a flat list of operands and operators, lets callers edit it, and
 * answers it by passing the items in list order to TBooleanFunction. Evaluation reads the text
 * already held by each operand, so whoever asks must have the operands filled for the current
 * record first. The list order is the meaning of the condition: editing, comparing, copying and
 * storing all preserve or depend on it. Loading and saving share one key layout and must change
 * together.
 */
#include "print/zub_print_layout_row_filter.h"

#include "print/zub_print_layout_condition.h"
#include "print/zub_print_layout_node.h"

#include "config/zub_config.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace
{

// These two words are stored in the Typ key of each item. Loading skips an item whose Typ is
// neither, so a changed spelling would silently drop conditions from layouts already saved.
const QString OperatorTyp = u"Operator"_s;
const QString FieldTyp = u"Feld"_s;

// Items own their parts through unique_ptr and so cannot be copied by the language. Assign uses
// this to build a new operand or operator, which leaves the two filters independent of each other.
TPrintRowFilterItem CopyItem(const TPrintRowFilterItem &item)
{
    if (item.IsField()) {
        auto field = std::make_unique<TPrintPropertyTextDataField>();
        field->Assign(*item.Field);
        return TPrintRowFilterItem::MakeField(std::move(field));
    }
    return TPrintRowFilterItem::MakeOperator(item.Operator ? item.Operator->Operator : QString());
}

// An operand and an operator are unequal whatever they contain. After the first test both sides
// are of one kind, and the last line relies on every non-field item having an Operator.
bool ItemsEqual(const TPrintRowFilterItem &a, const TPrintRowFilterItem &b)
{
    if (a.IsField() != b.IsField())
        return false;
    if (a.IsField())
        return a.Field->IsEqual(*b.Field);
    return a.Operator->Operator == b.Operator->Operator;
}

} // namespace

TPrintRowFilterItem TPrintRowFilterItem::MakeField(
    std::unique_ptr<TPrintPropertyTextDataField> field)
{
    TPrintRowFilterItem item;
    item.Field = std::move(field);
    return item;
}

TPrintRowFilterItem TPrintRowFilterItem::MakeOperator(const QString &token)
{
    TPrintRowFilterItem item;
    item.Operator = std::make_unique<TPrintPropertyRowFilterOperator>();
    item.Operator->Operator = token;
    return item;
}

TPrintPropertyRowFilter::TPrintPropertyRowFilter(
    const QString &key, TPrintConfigBaseObject *owner, const QString &displayName)
    : TPrintPropertyClass(key, owner, displayName)
{
}

TPrintPropertyRowFilter::~TPrintPropertyRowFilter() = default;

const TPrintRowFilterItem *TPrintPropertyRowFilter::GetItem(int index) const
{
    if (index < 0 || index >= GetItemCount())
        return nullptr;
    return &m_items[size_t(index)];
}

int TPrintPropertyRowFilter::GetFieldCount() const
{
    return int(std::count_if(
        m_items.begin(), m_items.end(), [](const auto &item) { return item.IsField(); }));
}

// The index counts operands and skips operators: with the items column, "=", fixed text, index 1
// gives the fixed text, the third item. The decrement sits behind IsField, so operators do not use
// up the index.
TPrintPropertyTextDataField *TPrintPropertyRowFilter::GetField(int index) const
{
    if (index < 0)
        return nullptr;
    for (const TPrintRowFilterItem &item : m_items) {
        if (item.IsField() && index-- == 0)
            return item.Field.get();
    }
    return nullptr;
}

void TPrintPropertyRowFilter::DeleteItem(int index)
{
    if (index >= 0 && index < GetItemCount())
        m_items.erase(m_items.begin() + index);
}

void TPrintPropertyRowFilter::ExchangeItems(int i, int j)
{
    if (i >= 0 && i < GetItemCount() && j >= 0 && j < GetItemCount())
        std::swap(m_items[size_t(i)], m_items[size_t(j)]);
}

// Items with neither part set are turned away here, because Evaluate and ItemsEqual dereference
// Operator without a check. A negative index appends too.
void TPrintPropertyRowFilter::InsertItem(int index, TPrintRowFilterItem item)
{
    if (!item.IsField() && !item.Operator)
        return;
    if (index < 0 || index > GetItemCount())
        index = GetItemCount();
    m_items.insert(m_items.begin() + index, std::move(item));
}

bool TPrintPropertyRowFilter::Evaluate(QString &errorText) const
{
    TBooleanFunction condition;
    for (const TPrintRowFilterItem &item : m_items) {
        if (item.IsField())
            condition.AddValue(item.Field->DbValue.Text);
        else
            condition.AddOperator(TBooleanFunction::OperatorFromName(item.Operator->Operator));
    }
    return condition.Evaluate(errorText);
}

// Drops the error text, so a caller that must tell a malformed condition from a true one has to
// use Evaluate.
bool TPrintPropertyRowFilter::IsTrue() const
{
    QString ignored;
    return Evaluate(ignored);
}

void TPrintPropertyRowFilter::Assign(const TPrintProperty &source)
{
    const auto *other = dynamic_cast<const TPrintPropertyRowFilter *>(&source);
    if (!other)
        WrongSourceClass(source);
    // Clearing the list first would empty the source as well when a filter is assigned to itself.
    if (other == this)
        return;
    m_items.clear();
    for (const TPrintRowFilterItem &item : other->m_items)
        m_items.push_back(CopyItem(item));
}

bool TPrintPropertyRowFilter::IsEqual(const TPrintProperty &other) const
{
    // The sizes are compared first because std::equal walks the length of the first list and would
    // read beyond a shorter second one.
    const auto *same = dynamic_cast<const TPrintPropertyRowFilter *>(&other);
    return same && same->m_items.size() == m_items.size()
        && std::equal(m_items.begin(), m_items.end(), same->m_items.begin(), ItemsEqual);
}

// The ValueTyp test matters: a fixed text that happens to read like the column name does not count
// as a use of the column.
bool TPrintPropertyRowFilter::UsesField(const QString &field) const
{
    return std::any_of(m_items.begin(), m_items.end(), [&](const TPrintRowFilterItem &item) {
        return item.IsField() && item.Field->ValueTyp == tdkDatabase && item.Field->Value == field;
    });
}

// Replaces the whole list. Items are added in the order ReadNumberedSubKeys returns their names,
// which therefore decides the order of the condition.
void TPrintPropertyRowFilter::LoadFromConfig(TZubConfig &config, const QString &path)
{
    m_items.clear();
    const QString folder = TPrintConfigBaseObject::SubPath(path, u"Values"_s);
    for (const QString &name : ReadNumberedSubKeys(config, folder)) {
        const QString itemPath = TPrintConfigBaseObject::SubPath(folder, name);
        const QString typ
            = config.ReadString(TPrintConfigBaseObject::SubPath(itemPath, u"Typ"_s), QString());
        if (typ == OperatorTyp) {
            m_items.push_back(TPrintRowFilterItem::MakeOperator(config.ReadString(
                TPrintConfigBaseObject::SubPath(itemPath, u"Value"_s), QString())));
        } else if (typ == FieldTyp) {
            auto field = std::make_unique<TPrintPropertyTextDataField>();
            field->LoadFromConfig(config, itemPath);
            m_items.push_back(TPrintRowFilterItem::MakeField(std::move(field)));
        }
    }
}

void TPrintPropertyRowFilter::SaveToConfig(TZubConfig &config, const QString &path)
{
    const QString folder = TPrintConfigBaseObject::SubPath(path, u"Values"_s);
    for (int i = 0; i < GetItemCount(); ++i) {
        // Stored numbers start at 1, so the item at index 0 goes to No1.
        const QString itemPath
            = TPrintConfigBaseObject::SubPath(folder, u"No"_s + QString::number(i + 1));
        const TPrintRowFilterItem &item = m_items[size_t(i)];
        if (item.IsField()) {
            config.WriteString(TPrintConfigBaseObject::SubPath(itemPath, u"Typ"_s), FieldTyp);
            item.Field->SaveToConfig(config, itemPath);
        } else {
            config.WriteString(TPrintConfigBaseObject::SubPath(itemPath, u"Typ"_s), OperatorTyp);
            config.WriteString(
                TPrintConfigBaseObject::SubPath(itemPath, u"Value"_s), item.Operator->Operator);
        }
    }
}

QString TPrintPropertyRowFilter::DisplayText() const
{
    return u"Filter"_s;
}
