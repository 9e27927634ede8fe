/*
 * Edits a row filter element by element and keeps m_current on a shown column by passing it
 * through SetCurrent after each change. Copy and paste go through a single stored clone, shared by
 * all editors of the process.
 */
#include "print/editor/zub_print_filter_clipboard.h"

#include "foundation/text/zub_string_utils.h"

#include <algorithm>
#include <memory>

using namespace Qt::StringLiterals;

namespace
{

// Created on first use and null until the first copy, which is how the functions below detect an
// empty clipboard.
std::unique_ptr<TPrintProperty> &Clipboard()
{
    static std::unique_ptr<TPrintProperty> clipboard;
    return clipboard;
}

} // namespace

void CopyFilterToClipboard(const TPrintPropertyRowFilter &filter)
{
    Clipboard() = filter.Clone();
}

bool PasteFilterFromClipboard(TPrintPropertyRowFilter &filter)
{
    if (!Clipboard())
        return false;
    filter.Assign(*Clipboard());
    return true;
}

bool FilterClipboardHasFilter()
{
    return Clipboard() != nullptr;
}

// Two fields holding 5 and 7 around the operator > give "5">"7" = 1 when value is true.
QString FilterTestExpression(const TPrintPropertyRowFilter &filter, bool value)
{
    QString text;
    for (int i = 0; i < filter.GetItemCount(); ++i) {
        const TPrintRowFilterItem *item = filter.GetItem(i);
        if (item->IsField())
            text += u'"' + item->Field->DbValue.Text + u'"';
        else if (item->Operator)
            text += item->Operator->Operator;
    }
    return text + u" = "_s + BoolToText(value);
}

void TPrintFilterEditor::SetCurrent(int column)
{
    // ColumnCount is at least 1, so the range stays valid for an empty filter and yields 0.
    m_current = std::clamp(column, 0, ColumnCount() - 1);
}

int TPrintFilterEditor::InsertRight(TPrintRowFilterItem item)
{
    // In an empty filter m_current is 0 and the minimum makes the index 0 instead of 1.
    const int at = std::min(m_current + 1, m_filter.GetItemCount());
    m_filter.InsertItem(at, std::move(item));
    SetCurrent(at);
    return at;
}

bool TPrintFilterEditor::MoveLeft()
{
    if (m_current <= 0 || m_current >= m_filter.GetItemCount())
        return false;
    m_filter.ExchangeItems(m_current - 1, m_current);
    SetCurrent(m_current - 1);
    return true;
}

bool TPrintFilterEditor::MoveRight()
{
    if (m_current < 0 || m_current >= m_filter.GetItemCount() - 1)
        return false;
    m_filter.ExchangeItems(m_current, m_current + 1);
    SetCurrent(m_current + 1);
    return true;
}

bool TPrintFilterEditor::DeleteCurrent()
{
    if (m_current < 0 || m_current >= m_filter.GetItemCount())
        return false;
    m_filter.DeleteItem(m_current);
    // The element to the right moves into the column; after deleting the last of three, index 2 is
    // clamped to 1.
    SetCurrent(m_current);
    return true;
}

void TPrintFilterEditor::MoveColumn(int from, int to)
{
    const int count = m_filter.GetItemCount();
    if (from < 0 || from >= count || to < 0 || to >= count)
        return;
    // At most one of the two loops runs. Moving 0 to 2 turns A B C into B A C, then B C A.
    for (int at = from; at < to; ++at)
        m_filter.ExchangeItems(at, at + 1);
    for (int at = from; at > to; --at)
        m_filter.ExchangeItems(at, at - 1);
    SetCurrent(to);
}

bool TPrintFilterEditor::Paste()
{
    if (!PasteFilterFromClipboard(m_filter))
        return false;
    // The pasted filter may be shorter, so the column is clamped again.
    SetCurrent(m_current);
    return true;
}
