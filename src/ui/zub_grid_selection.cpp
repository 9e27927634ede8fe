/*
 * Turns key presses, mouse presses and mouse releases into changes of selection, focus and anchor
 * on an IQKRowSelectionTarget, which holds that state itself. TQKRowSelection remembers just what
 * has to last between events: a click put off until the release and the row last clicked with
 * Ctrl. KeyDown, MouseDown and MouseUp reset m_changed, the helpers set it when they alter the
 * selection, and the event method returns it; moving the focus or the anchor does not count. A
 * MouseDown is followed by MouseUp, or by CancelPending when the put-off click must not happen.
 */
#include "ui/zub_grid_selection.h"

#include <algorithm>

void IQKRowSelectionTarget::SelectRange(int first, int last)
{
    // The ends may come in either order: 5 and 3 select rows 3, 4 and 5. Rows outside the range
    // are left as they are.
    if (first > last)
        std::swap(first, last);
    for (int row = first; row <= last; ++row)
        SetRowSelected(row, true);
}

TQKRowSelection::TQKRowSelection(IQKRowSelectionTarget &target)
    : m_target(target)
{
}

bool TQKRowSelection::ValidRow(int row) const
{
    return row >= 0 && row < m_target.RowCount();
}

void TQKRowSelection::Clear()
{
    if (m_target.SelectedCount() > 0) {
        m_target.ClearSelection();
        m_changed = true;
    }
}

void TQKRowSelection::Select(int row, bool selected)
{
    const bool was = m_target.IsRowSelected(row);
    // True when a row other than this one is selected. With row 4 selected, selecting row 2
    // compares 1 > 0 and clears first; if row 2 is already the one selected, 1 > 1 fails and
    // nothing changes.
    if (selected && !m_options.MultiSelect && m_target.SelectedCount() > (was ? 1 : 0)) {
        // One selected row at a time: the others go first.
        m_target.ClearSelection();
        m_target.SetRowSelected(row, true);
        m_changed = true;
        return;
    }
    if (was != selected) {
        m_target.SetRowSelected(row, selected);
        m_changed = true;
    }
}

void TQKRowSelection::SelectOnlyRange(int first, int last)
{
    if (first > last)
        std::swap(first, last);
    // If the selection already is this range, nothing is touched and no change is reported. An
    // equal count plus each row of the range being selected proves that no row outside it is: 3 to
    // 5 needs a count of 3.
    bool same = m_target.SelectedCount() == last - first + 1;
    for (int row = first; same && row <= last; ++row)
        same = m_target.IsRowSelected(row);
    if (same)
        return;
    m_target.ClearSelection();
    m_target.SelectRange(first, last);
    m_changed = true;
}

bool TQKRowSelection::KeyDown(TQKGridKey key, TQKGridModifiers modifiers, int newFocus)
{
    m_changed = false;
    // Plain means no Shift, Ctrl or Alt.
    const bool plain
        = !(modifiers & (TQKGridModifier::Shift | TQKGridModifier::Ctrl | TQKGridModifier::Alt));
    const bool moving = key == TQKGridKey::Up || key == TQKGridKey::Down
        || key == TQKGridKey::PageUp || key == TQKGridKey::PageDown || key == TQKGridKey::Home
        || key == TQKGridKey::End;
    // Tab and the moving keys without modifiers clear the selection first;
    // the focused row is selected again at the end.
    const bool clear = key == TQKGridKey::Tab || (moving && plain);

    // The cursor movement of the view: Shift selects from the anchor to the
    // new row; otherwise only the focus moves.
    if (newFocus != NoMove && ValidRow(newFocus)) {
        if ((modifiers & TQKGridModifier::Shift) && m_options.MultiSelect) {
            // Without a valid anchor the range starts at the row focused before this move, so this
            // must run before SetFocusedRow below. With anchor 2, moving to 5 selects 2 to 5, and
            // going back to 4 leaves 2 to 4.
            int anchor = m_target.AnchorRow();
            if (!ValidRow(anchor)) {
                anchor = ValidRow(m_target.FocusedRow()) ? m_target.FocusedRow() : newFocus;
                m_target.SetAnchorRow(anchor);
            }
            SelectOnlyRange(anchor, newFocus);
        }
        m_target.SetFocusedRow(newFocus);
    }

    const int focused = m_target.FocusedRow();
    // The anchor moves along with plain Up and Down, so a following Shift movement extends from
    // the row reached here.
    if ((key == TQKGridKey::Up || key == TQKGridKey::Down) && plain && m_options.MultiSelect
        && ValidRow(focused))
        m_target.SetAnchorRow(focused);

    // The focused row is selected, unless the last Ctrl-click unselected it.
    const bool keepUnselected = m_ctrlToggleMemory && m_ctrlToggleRow == focused;
    // A key that clears leaves the focused row as the whole selection, or nothing if that row is
    // the remembered one. Other keys touch just the focused row and keep the rest when several may
    // be selected.
    if (clear) {
        if (ValidRow(focused) && !keepUnselected)
            SelectOnlyRange(focused, focused);
        else
            Clear();
    } else if (ValidRow(focused)) {
        Select(focused, !keepUnselected);
    }
    return m_changed;
}

void TQKRowSelection::ClickRow(int row, TQKGridModifiers modifiers)
{
    const bool shift = modifiers.testFlag(TQKGridModifier::Shift);
    const bool ctrl = modifiers.testFlag(TQKGridModifier::Ctrl);
    const bool multi = m_options.MultiSelect;

    if (multi && m_options.SelectionMode == TQKSelectionMode::Usual && !shift && !ctrl) {
        // A plain click: the row alone is selected, focused and the anchor.
        SelectOnlyRange(row, row);
        m_target.SetFocusedRow(row);
        m_target.SetAnchorRow(row);
        return;
    }

    // Read before SetFocusedRow below, which would make it true for any click.
    const bool wasFocused = m_target.FocusedRow() == row;
    if (shift && multi) {
        const int anchor = m_target.AnchorRow();
        if (ValidRow(anchor)) {
            const int first = std::min(anchor, row);
            const int last = std::max(anchor, row);
            // Adds the range from the anchor to the selection; rows selected outside it stay. The
            // anchor is not moved by a Shift click, so the next one measures from the same row.
            for (int r = first; r <= last; ++r)
                Select(r, true);
        }
    }

    // Besides Ctrl, a click without Shift on the focused row toggles it. Plain clicks get this far
    // with single selection or a mode other than Usual.
    const bool toggle = (ctrl && !shift) || (wasFocused && !shift);
    bool selected = true;
    if (toggle && m_target.IsRowSelected(row)) {
        // The last selected row stays when the grid always keeps a selection.
        selected = m_options.AlwaysKeepSelection && m_target.SelectedCount() <= 1;
    }
    m_target.SetFocusedRow(row);
    Select(row, selected);

    if (!shift && !ctrl)
        m_target.SetAnchorRow(row);
}

bool TQKRowSelection::MouseDown(
    TQKGridButton button, TQKGridModifiers modifiers, const TQKGridHit &hit)
{
    m_changed = false;
    m_pending = false;

    int row = ValidRow(hit.Row) ? hit.Row : -1;
    // A disabled row counts as a click beside the rows, unless IgnoreEnabled is set.
    if (row >= 0 && !m_options.IgnoreEnabled && !m_target.IsRowEnabled(row))
        row = -1;

    const bool ctrl = modifiers.testFlag(TQKGridModifier::Ctrl);
    if (ctrl) {
        // Recorded before ClickRow alters the selection: a selected row clicked with Ctrl is about
        // to be unselected, and KeyDown must not select it again while it has the focus. The next
        // press overwrites this.
        m_ctrlToggleMemory = row >= 0 && m_target.IsRowSelected(row);
        m_ctrlToggleRow = row;
    } else {
        m_ctrlToggleMemory = false;
        m_ctrlToggleRow = -1;
    }

    switch (button) {
    case TQKGridButton::Left:
        if (row >= 0 && hit.OnCheckBox)
            break; // the check box toggles; the selection stays
        if (row < 0) {
            if (!m_options.AlwaysKeepFocus)
                m_target.SetFocusedRow(-1);
            if (m_options.MultiSelect && !m_options.AlwaysKeepSelection)
                Clear();
        } else if (!m_target.IsRowSelected(row) || ctrl || !m_options.MultiSelect) {
            ClickRow(row, modifiers);
        } else {
            // One of the selected rows: the focus moves now, the selection at
            // the release, unless the rows are dragged away first.
            m_target.SetFocusedRow(row);
            m_pending = true;
            m_pendingRow = row;
            // Ctrl needs no keeping, as a Ctrl press has gone to ClickRow already. With rows 2 to
            // 5 selected in Usual mode, a plain press on 3 changes nothing yet, and the release
            // leaves 3 alone selected.
            m_pendingModifiers = modifiers & TQKGridModifier::Shift;
        }
        break;
    case TQKGridButton::Right:
        if (!m_options.RightClickSelect)
            break;
        if (row < 0) {
            if (!m_options.AlwaysKeepFocus)
                m_target.SetFocusedRow(-1);
        } else if (m_options.MultiSelect && m_target.IsRowSelected(row)) {
            // A right click on one of several selected rows moves the focus and keeps the
            // selection whole.
            m_target.SetFocusedRow(row);
        } else {
            // Ctrl is dropped for the right button, and Shift counts just for multiple selection
            // in Usual mode. The anchor is then set to the row even after a Shift click, which
            // ClickRow alone would not do.
            TQKGridModifiers like;
            if (m_options.MultiSelect && m_options.SelectionMode == TQKSelectionMode::Usual)
                like = modifiers & TQKGridModifier::Shift;
            ClickRow(row, like);
            m_target.SetAnchorRow(row);
        }
        break;
    case TQKGridButton::Middle:
        break;
    }
    return m_changed;
}

bool TQKRowSelection::MouseUp()
{
    m_changed = false;
    if (!m_pending)
        return false;
    m_pending = false;
    // Checked again because the number of rows may have changed since the press.
    if (ValidRow(m_pendingRow))
        ClickRow(m_pendingRow, m_pendingModifiers);
    return m_changed;
}

void TQKRowSelection::CancelPending()
{
    // The selection stays as it was at the press, and the MouseUp that follows does nothing and
    // returns false.
    m_pending = false;
}
