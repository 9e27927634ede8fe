// The row selection rules of the grids, run on a plain list of rows.

#include "ui/zub_grid_selection.h"

#include "support/zub_test_support.h"

#include <QString>
#include <QStringList>

#include <vector>

using namespace Qt::StringLiterals;

namespace
{

// Six rows; "x" marks a selected row.
class TRows : public IQKRowSelectionTarget
{
public:
    // The length of the text sets the number of rows, so the selection is filled first and the
    // enabled flags are sized from it. All rows start enabled. A focus or anchor of -1 means no
    // row.
    explicit TRows(const QString &selection, int focus, int anchor)
        : focused(focus)
        , anchored(anchor)
    {
        for (QChar c : selection)
            selected.push_back(c == u'x');
        enabled.assign(selected.size(), true);
    }

    int RowCount() const override { return int(selected.size()); }
    // The row accessors use at(), so a row number outside the list throws and fails the test
    // instead of reading foreign memory.
    bool IsRowEnabled(int row) const override { return enabled.at(std::size_t(row)); }
    bool IsRowSelected(int row) const override { return selected.at(std::size_t(row)); }
    void SetRowSelected(int row, bool on) override { selected.at(std::size_t(row)) = on; }
    void ClearSelection() override { selected.assign(selected.size(), false); }
    int SelectedCount() const override
    {
        return int(std::count(selected.begin(), selected.end(), true));
    }
    int FocusedRow() const override { return focused; }
    void SetFocusedRow(int row) override { focused = row; }
    int AnchorRow() const override { return anchored; }
    void SetAnchorRow(int row) override { anchored = row; }

    QString Selection() const
    {
        QString text;
        for (bool on : selected)
            text += on ? u'x' : u'.';
        return text;
    }

    // Public, because the tests change these behind the rules' back: they disable a row or shorten
    // the list between two calls.
    std::vector<bool> selected;
    std::vector<bool> enabled;
    int focused;
    int anchored;
};

// One step: [s][c][b]L<row> left click (Shift, Ctrl, on the check box),
// [s]R<row> right click, row "-" for no row; U release; D drag; [s|c]k<key>
// for Down, Up, Home, End, Tab or Other (the view's cursor moves the focus
// one row, or to the first or last row).
bool RunStep(TQKRowSelection &rules, TRows &rows, const QString &step)
{
    TQKGridModifiers modifiers;
    qsizetype i = 0;
    bool onCheckBox = false;
    // Reads the prefix letters in any order up to the first other character, which is the kind of
    // step. "ckDown" gives Ctrl, kind "k" and rest "Down". Each step therefore needs a kind letter
    // after its prefixes.
    for (; i < step.size(); ++i) {
        if (step[i] == u's')
            modifiers |= TQKGridModifier::Shift;
        else if (step[i] == u'c')
            modifiers |= TQKGridModifier::Ctrl;
        else if (step[i] == u'b')
            onCheckBox = true;
        else
            break;
    }
    const QChar kind = step[i];
    const QString rest = step.mid(i + 1);
    if (kind == u'U')
        return rules.MouseUp();
    // A drag has no result of its own and reports no change. It only drops the click that a press
    // left pending, so a following U finds nothing to apply.
    if (kind == u'D') {
        rules.CancelPending();
        return false;
    }
    if (kind == u'L' || kind == u'R') {
        TQKGridHit hit;
        hit.Row = rest == u"-"_s ? -1 : rest.toInt();
        hit.OnCheckBox = onCheckBox;
        return rules.MouseDown(
            kind == u'L' ? TQKGridButton::Left : TQKGridButton::Right, modifiers, hit);
    }
    // keys
    const int last = rows.RowCount() - 1;
    const int focus = rows.focused;
    if (rest == u"Down"_s)
        return rules.KeyDown(TQKGridKey::Down, modifiers, std::min(focus + 1, last));
    if (rest == u"Up"_s)
        return rules.KeyDown(TQKGridKey::Up, modifiers, std::max(focus - 1, 0));
    if (rest == u"Home"_s)
        return rules.KeyDown(TQKGridKey::Home, modifiers, 0);
    if (rest == u"End"_s)
        return rules.KeyDown(TQKGridKey::End, modifiers, last);
    // Tab and other keys do not move the cursor, so no target row is passed.
    if (rest == u"Tab"_s)
        return rules.KeyDown(TQKGridKey::Tab, modifiers);
    return rules.KeyDown(TQKGridKey::Other, modifiers);
}

// The members are filled by position. The last two have defaults and can be left out, but an entry
// with a disabled row must also give its options, if only as nullptr.
struct TCase {
    const char *name;
    const char *before;
    int focus;
    int anchor;
    // Steps are separated by exactly one blank, because the text is split there and an empty step
    // has no kind letter.
    const char *steps;
    const char *after;
    int focusAfter;
    int anchorAfter;
    // Belongs to the last step alone. In "L1 U" the press reports no change, but the release does,
    // so the entry holds true.
    bool changedByLast;
    void (*options)(TQKRowSelectionOptions &) = nullptr;
    int disabledRow = -1;
};

// Each of these functions changes only the options it is about. Everything else keeps the defaults
// of TQKRowSelectionOptions, which entries without a function use throughout.
void Single(TQKRowSelectionOptions &o)
{
    o.MultiSelect = false;
}
void SingleKeep(TQKRowSelectionOptions &o)
{
    o.MultiSelect = false;
    o.AlwaysKeepSelection = true;
}
// Both options are set, since a click on no row would otherwise clear the selection and the focus
// separately.
void Keep(TQKRowSelectionOptions &o)
{
    o.AlwaysKeepSelection = true;
    o.AlwaysKeepFocus = true;
}
void Simple(TQKRowSelectionOptions &o)
{
    o.SelectionMode = TQKSelectionMode::Simple;
}
void NoRightSelect(TQKRowSelectionOptions &o)
{
    o.RightClickSelect = false;
}

// A press on one of several selected rows is held back so that the rows can be dragged. From
// "xxx...", L1 moves only the focus to row 1, and U then leaves ".x...." with the anchor on 1.
// Shift ranges start at the anchor, which stays put with the left button and the keys but moves to
// the clicked row with the right button. A Shift click adds its range to what is selected, while
// Shift with Up can shrink the range again.
const TCase Cases[] = {
    // plain left clicks
    { "click selects only the row", "xx....", 0, 0, "L3", "...x..", 3, 3, true },
    { "click on the only selected row changes nothing", "x.....", 0, 0, "L0", "x.....", 0, 0,
        false },
    { "click on no row clears focus and selection", "xx....", 1, 0, "L-", "......", -1, 0, true },
    { "click on no row keeps both when the grid keeps them", "xx....", 1, 0, "L-", "xx....", 1, 0,
        false, Keep },
    { "disabled row counts as no row", "x.....", 0, 0, "L2", "......", -1, 0, true, nullptr, 2 },
    { "check box click leaves the selection", "x.....", 0, 0, "bL3", "x.....", 0, 0, false },
    // Ctrl
    { "ctrl click adds a row", "x.....", 0, 0, "cL2", "x.x...", 2, 0, true },
    { "ctrl click on a selected row removes it", "x.x...", 2, 0, "cL0", "..x...", 0, 0, true },
    { "ctrl click on the focused selected row removes it", "x.x...", 2, 0, "cL2", "x.....", 2, 0,
        true },
    { "ctrl click keeps the last row when the grid keeps a selection", "..x...", 2, 2, "cL2",
        "..x...", 2, 2, false, Keep },
    { "a key keeps the ctrl-unselected row unselected", "xx....", 0, 0, "cL1 ckOther", "x.....", 1,
        0, false },
    // Shift
    { "shift click selects from the anchor down", "x.....", 0, 0, "sL3", "xxxx..", 3, 0, true },
    { "shift click selects from the anchor up", "....x.", 4, 4, "sL1", ".xxxx.", 1, 4, true },
    { "shift click adds the range to the selection", "x....x", 5, 0, "sL2", "xxx..x", 2, 0, true },
    // a click on one of several selected rows
    { "press on a selected row only moves the focus", "xxx...", 0, 0, "L1", "xxx...", 1, 0, false },
    { "release applies the pending click", "xxx...", 0, 0, "L1 U", ".x....", 1, 1, true },
    { "dragging keeps all selected rows", "xxx...", 0, 0, "L1 D U", "xxx...", 1, 0, false },
    // right button
    { "right click on a selected row only moves the focus", "xxx...", 0, 0, "R2", "xxx...", 2, 0,
        false },
    { "right click selects like a plain click", "xx....", 0, 0, "R4", "....x.", 4, 4, true },
    { "shift right click selects a range and sets the anchor", ".x....", 1, 1, "sR3", ".xxx..", 3,
        3, true },
    { "right click on no row clears the focus only", "xx....", 1, 0, "R-", "xx....", -1, 0, false },
    { "right click selects nothing when switched off", "x.....", 0, 0, "R3", "x.....", 0, 0, false,
        NoRightSelect },
    // keys
    { "down keeps only the new row selected", "xxx...", 2, 0, "kDown", "...x..", 3, 3, true },
    { "up at the top keeps the row", "x.....", 0, 0, "kUp", "x.....", 0, 0, false },
    { "shift down selects from the anchor", "..x...", 2, 2, "skDown skDown", "..xxx.", 4, 2, true },
    { "shift up after shift down shrinks the range", "..x...", 2, 2, "skDown skDown skUp", "..xx..",
        3, 2, true },
    { "ctrl down moves the focus and selects it", "..x...", 2, 2, "ckDown", "..xx..", 3, 2, true },
    { "end selects the last row only", "x.x...", 2, 0, "kEnd", ".....x", 5, 0, true },
    { "tab keeps only the focused row", "xxx...", 1, 0, "kTab", ".x....", 1, 0, true },
    // single selection
    { "single: click moves the selection", "x.....", 0, 0, "L3", "...x..", 3, 3, true, Single },
    { "single: click on the selected row unselects it", "...x..", 3, 3, "L3", "......", 3, 3, true,
        Single },
    { "single: the grid can keep its selection", "...x..", 3, 3, "L3", "...x..", 3, 3, false,
        SingleKeep },
    { "single: shift click selects one row", "x.....", 0, 0, "sL3", "...x..", 3, 0, true, Single },
    // simple multi-select mode
    { "simple: click adds the row", "x.....", 0, 0, "L2", "x.x...", 2, 2, true, Simple },
    { "simple: click on a selected row toggles it at release", "x.x...", 2, 2, "L0 U", "..x...", 0,
        0, true, Simple },
};

class GridSelectionTable : public ::testing::TestWithParam<TCase>
{
};

TEST_P(GridSelectionTable, Steps)
{
    const TCase &c = GetParam();
    TRows rows(QString::fromLatin1(c.before), c.focus, c.anchor);
    // Has to happen before the first step, as the rules ask for a row's state while they handle
    // it.
    if (c.disabledRow >= 0)
        rows.enabled[std::size_t(c.disabledRow)] = false;
    // The rules work on this same rows object, so the checks below can read the outcome straight
    // from it. It is declared first and therefore outlives them.
    TQKRowSelection rules(rows);
    if (c.options)
        c.options(rules.Options());
    bool changed = false;
    // The list returned by split() lives until the loop ends, though the string it was made from
    // does not. The result is overwritten at each step, so only the last one is compared.
    for (const QString &step : QString::fromLatin1(c.steps).split(u' '))
        changed = RunStep(rules, rows, step);
    EXPECT_EQ(rows.Selection(), QString::fromLatin1(c.after));
    EXPECT_EQ(rows.focused, c.focusAfter);
    EXPECT_EQ(rows.anchored, c.anchorAfter);
    EXPECT_EQ(changed, c.changedByLast);
}

// The test framework wants names without blanks or punctuation, so "single: click" becomes
// "single__click". Names must also be unique, so two entries must not differ only in characters
// that are replaced here.
INSTANTIATE_TEST_SUITE_P(Rules, GridSelectionTable, ::testing::ValuesIn(Cases),
    [](const ::testing::TestParamInfo<TCase> &info) {
        std::string name;
        for (const char *p = info.param.name; *p; ++p)
            name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        return name;
    });

TEST(GridSelection, PendingClickIsDroppedWhenItsRowIsGone)
{
    TRows rows(u"xxx..."_s, 0, 0);
    TQKRowSelection rules(rows);
    // Row 1 is one of three selected rows, so this press leaves its click pending instead of
    // applying it.
    rules.MouseDown(TQKGridButton::Left, {}, TQKGridHit { 1 });
    EXPECT_TRUE(rules.HasPendingSelection());
    // Only row 0 remains, so the pending row 1 no longer exists. The release has to compare it
    // with the current row count first, because reading row 1 would throw. It then forgets the
    // click, reports no change and leaves row 0 selected.
    rows.selected.resize(1); // the rows went away meanwhile
    EXPECT_FALSE(rules.MouseUp());
    EXPECT_FALSE(rules.HasPendingSelection());
    EXPECT_EQ(rows.Selection(), u"x"_s);
}

} // namespace
