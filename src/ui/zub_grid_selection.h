#pragma once

// The rules by which the program's grids select rows with the mouse and the
// keyboard. The rules work on the rows the view shows, numbered from the top
// (0 .. RowCount - 1); the view keeps the selection, the focused row and the
// anchor and hands them to TQKRowSelection through IQKRowSelectionTarget, so
// the rules can be run (and tested) without a window.
//
// Mouse: a plain click selects only the clicked row and makes it the anchor;
// Ctrl toggles the clicked row; Shift adds the rows from the anchor to the
// clicked row. A plain click on a row that is already selected (of several)
// only moves the focus at once: the selection follows when the button is
// released, so that the selected rows can be dragged together.
// Keyboard: the moving keys without modifiers leave only the newly focused
// row selected; with Shift they select from the anchor; with Ctrl they move
// the focus only.

#include <QFlags>

class IQKRowSelectionTarget
{
public:
    virtual ~IQKRowSelectionTarget() = default;

    virtual int RowCount() const = 0;
    virtual bool IsRowEnabled(int row) const = 0;
    virtual bool IsRowSelected(int row) const = 0;
    virtual void SetRowSelected(int row, bool selected) = 0;
    // Selects every row from first to last (either order), others unchanged.
    virtual void SelectRange(int first, int last);
    virtual void ClearSelection() = 0;
    virtual int SelectedCount() const = 0;
    // -1: no row.
    virtual int FocusedRow() const = 0;
    virtual void SetFocusedRow(int row) = 0;
    virtual int AnchorRow() const = 0;
    virtual void SetAnchorRow(int row) = 0;
};

enum class TQKSelectionMode {
    // A plain click replaces the selection.
    Usual,
    // A plain click adds the row (a click on the focused row toggles it).
    Simple,
};

struct TQKRowSelectionOptions {
    bool MultiSelect = true;
    TQKSelectionMode SelectionMode = TQKSelectionMode::Usual;
    // A click on no row leaves the focus where it is.
    bool AlwaysKeepFocus = false;
    // A click on no row leaves the selection as it is, and the last selected
    // row cannot be unselected by a click.
    bool AlwaysKeepSelection = false;
    // The right button selects like the left one.
    bool RightClickSelect = true;
    // Disabled rows can be clicked like the others.
    bool IgnoreEnabled = false;
};

enum class TQKGridModifier {
    None = 0,
    Shift = 1,
    Ctrl = 2,
    Alt = 4,
};
Q_DECLARE_FLAGS(TQKGridModifiers, TQKGridModifier)
Q_DECLARE_OPERATORS_FOR_FLAGS(TQKGridModifiers)

enum class TQKGridKey {
    Tab,
    Up,
    Down,
    PageUp,
    PageDown,
    Home,
    End,
    // Any other key (letters, Left and Right, function keys, ...).
    Other,
};

enum class TQKGridButton { Left, Right, Middle };

// What a mouse press hit.
struct TQKGridHit {
    // -1: no row (also a click right of the last column).
    int Row = -1;
    // The expand button of the row.
    bool OnExpandButton = false;
    // The check box of the row.
    bool OnCheckBox = false;
};

class TQKRowSelection
{
public:
    // The new focused row a key gives when the key does not move the focus.
    static constexpr int NoMove = -2;

    explicit TQKRowSelection(IQKRowSelectionTarget &target);

    TQKRowSelectionOptions &Options() { return m_options; }
    const TQKRowSelectionOptions &Options() const { return m_options; }

    // A key press. newFocus is the row the view's cursor movement gives for
    // the key (NoMove for keys that do not move it); the caller runs every
    // other effect of the key first. True when the selection changed.
    bool KeyDown(TQKGridKey key, TQKGridModifiers modifiers, int newFocus = NoMove);

    // A mouse press. A left click on the expand button is the view's
    // business and is not passed here; a right click on it counts as a click
    // on the row. True when the selection changed.
    bool MouseDown(TQKGridButton button, TQKGridModifiers modifiers, const TQKGridHit &hit);
    // The release of the button: applies the pending selection of a click on
    // a selected row. True when the selection changed.
    bool MouseUp();
    // A drag started: the pending selection is dropped, so that all the
    // selected rows stay selected.
    void CancelPending();

    bool HasPendingSelection() const { return m_pending; }
    // Whether the row under the last Ctrl-click was selected before it; a key
    // press then leaves that row unselected while it has the focus.
    bool CtrlToggleMemory() const { return m_ctrlToggleMemory; }

private:
    // A left click on a row that is not selected (or with Ctrl, or in single
    // selection mode); also the pending click applied at release.
    void ClickRow(int row, TQKGridModifiers modifiers);
    void Select(int row, bool selected);
    // Selects the rows from first to last and no others.
    void SelectOnlyRange(int first, int last);
    void Clear();
    bool ValidRow(int row) const;

    IQKRowSelectionTarget &m_target;
    TQKRowSelectionOptions m_options;
    bool m_ctrlToggleMemory = false;
    int m_ctrlToggleRow = -1;
    bool m_pending = false;
    int m_pendingRow = -1;
    TQKGridModifiers m_pendingModifiers;
    bool m_changed = false;
};
