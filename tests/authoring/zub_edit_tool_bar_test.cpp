// The edit tool bar offscreen: buttons built from a real menu and kept in
// step with it, separators, pull-downs, the refused automatic check, and the
// arrows that scroll an overflowing bar.

#include "authoring/widgets/zub_edit_tool_bar.h"

#include "foundation/core/zub_exception.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPointer>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace
{

// What the bar shows: normal buttons by their hint, "|" for separator
// buttons, "()" around hidden normal buttons.
QStringList Shown(const TQKEditToolBar &bar)
{
    QStringList shown;
    for (const TQKToolButton *button : bar.Buttons()) {
        if (TQKEditToolBar::IsSeparatorButton(button)) {
            EXPECT_TRUE(button->isHidden()) << "a separator button never shows";
            shown.append(u"|"_s);
        } else {
            const QString hint = button->toolTip();
            shown.append(button->isHidden() ? u'(' + hint + u')' : hint);
        }
    }
    return shown;
}

// The menu gives four entries, so Buttons() holds Neu at 0, Bearbeiten at 1, the separator at 2
// and Löschen at 3. The tests below rely on these positions.
class EditToolBar : public testing::Test
{
protected:
    void SetUp() override
    {
        neu = menu.addAction(u"Neu"_s);
        edit = menu.addAction(u"Bearbeiten"_s);
        menu.addSeparator();
        del = menu.addAction(u"Löschen"_s);
        QObject::connect(del, &QAction::triggered, &menu, [this] { ++deletes; });
    }

    QMenu menu;
    QAction *neu = nullptr;
    QAction *edit = nullptr;
    QAction *del = nullptr;
    int deletes = 0;
    // Declared after the menu, so it is destroyed first, while the menu its buttons were built
    // from still exists.
    TQKEditToolBar bar;
};

TEST_F(EditToolBar, HidingAnItem_RebuildsEnablingOnlyUpdates)
{
    bar.AssignMenu(&menu);
    EXPECT_EQ(Shown(bar), QStringList({ u"Neu"_s, u"Bearbeiten"_s, u"|"_s, u"Löschen"_s }));
    EXPECT_TRUE(bar.IsInStep());
    // Index 3, because the separator takes index 2 with a button of its own.
    bar.Buttons()[3]->click();
    EXPECT_EQ(deletes, 1) << "a button triggers its item";

    // A QPointer turns null when its button is deleted, which tells a rebuild from an update. A
    // raw pointer could equal a new button placed at the same address.
    QPointer<QToolButton> first = bar.Buttons()[0];
    neu->setEnabled(false);
    bar.Update();
    EXPECT_EQ(bar.Buttons()[0], first) << "only updated, not rebuilt";
    EXPECT_FALSE(first->isEnabled());

    edit->setCheckable(true);
    edit->setChecked(true);
    bar.Update();
    EXPECT_TRUE(bar.Buttons()[1]->isCheckable());
    EXPECT_TRUE(bar.Buttons()[1]->isChecked());
    edit->setChecked(false);
    bar.Update();
    EXPECT_FALSE(bar.Buttons()[1]->isChecked());

    // The hidden item keeps its place as a separator button, so the list stays four long and
    // Löschen is still at index 3 afterwards.
    edit->setVisible(false);
    bar.Update();
    EXPECT_TRUE(first.isNull()) << "rebuilt";
    EXPECT_EQ(Shown(bar), QStringList({ u"Neu"_s, u"|"_s, u"|"_s, u"Löschen"_s }));
    EXPECT_TRUE(bar.IsInStep());

    // captions on the buttons instead of the hints
    bar.SetCaptionsOnButtons(true);
    EXPECT_EQ(bar.Buttons()[3]->text(), u"Löschen"_s);
    EXPECT_TRUE(bar.IsInStep());

    bar.AssignMenu(nullptr);
    EXPECT_TRUE(bar.Buttons().isEmpty());
    EXPECT_FALSE(bar.IsInStep());
}

TEST_F(EditToolBar, SubItems_GiveAPullDownThatFollowsThem)
{
    QMenu copy(u"Kopieren"_s);
    QAction *row = copy.addAction(u"Zeile"_s);
    row->setObjectName(u"miCopyRow"_s);
    copy.addAction(u"Alles"_s);
    menu.addMenu(&copy);
    int rows = 0;
    QObject::connect(row, &QAction::triggered, &menu, [&rows] { ++rows; });

    bar.AssignMenu(&menu);
    // The submenu was added after the four fixture entries, so its button is the last one.
    QMenu *pullDown = bar.Buttons().last()->menu();
    ASSERT_NE(pullDown, nullptr);
    ASSERT_EQ(pullDown->actions().size(), 2);
    EXPECT_EQ(pullDown->actions()[0]->objectName(), u"miCopyRow"_s);
    row->setEnabled(false);
    // SyncState alone has to carry the state into the pull-down; no Update is called in between.
    bar.SyncState();
    EXPECT_FALSE(pullDown->actions()[0]->isEnabled());
    // Enabled again before the trigger below, since a disabled action does not emit triggered.
    row->setEnabled(true);
    bar.SyncState();
    pullDown->actions()[0]->trigger();
    EXPECT_EQ(rows, 1);
}

TEST_F(EditToolBar, FirstItemSeparatorAndAutoCheck)
{
    QMenu dashed;
    // Here the separator is an ordinary action with the caption "-", not one made by addSeparator
    // as in the fixture.
    dashed.addAction(u"-"_s);
    dashed.addAction(u"Neu"_s);
    bar.AssignMenu(&dashed);
    EXPECT_EQ(Shown(bar), QStringList({ u"|"_s, u"Neu"_s }));
    EXPECT_FALSE(bar.HasHiddenAtStart()) << "a separator at the start is no scrolled button";
    // Separator buttons are hidden as well, so a plain test for hidden buttons would take this one
    // for scrolled away. The call must leave the bar as it was.
    bar.ShowLastHidden();
    EXPECT_EQ(Shown(bar), QStringList({ u"|"_s, u"Neu"_s }));

    del->setProperty(TQKEditToolBar::AutoCheckProperty, true);
    EXPECT_THROW(bar.AssignMenu(&menu), QKException);
}

TEST(EditSpinToolbar, ArrowsScrollAnOverflowingBarAndBack)
{
    QMenu menu;
    for (int i = 0; i < 12; ++i)
        menu.addAction(u"Befehl %1"_s.arg(i));
    TFormQKEditSpinToolbar form;
    form.resize(2000, 60);
    form.show();
    form.Bar->AssignMenu(&menu);
    bool done = false;
    form.DoIdle(done);
    EXPECT_FALSE(form.Bar->Overflows());
    EXPECT_TRUE(form.PanelSpin->isHidden()) << "a bar that fits shows no arrows";

    // Half of the width the bar asks for forces the overflow whatever the font measures.
    form.resize(form.Bar->RequiredWidth() / 2, 60);
    // Lets pending resize and layout events arrive before DoIdle looks at the widths.
    QApplication::processEvents();
    form.DoIdle(done);
    ASSERT_TRUE(form.Bar->Overflows());
    EXPECT_FALSE(form.PanelSpin->isHidden());
    // Up hides buttons at the start and Down brings them back, so with nothing scrolled yet Up
    // alone is enabled.
    EXPECT_TRUE(form.ButtonUp->isEnabled());
    EXPECT_FALSE(form.ButtonDown->isEnabled());

    // Each click hides one more button at the start: three clicks take away 0 to 2 and leave
    // Befehl 3 as the first visible one.
    for (int i = 0; i < 3; ++i)
        form.ButtonUp->click();
    form.DoIdle(done);
    EXPECT_EQ(Shown(*form.Bar).mid(0, 4),
        QStringList({ u"(Befehl 0)"_s, u"(Befehl 1)"_s, u"(Befehl 2)"_s, u"Befehl 3"_s }));
    EXPECT_TRUE(form.ButtonDown->isEnabled());
    for (int i = 0; i < 3; ++i)
        form.ButtonDown->click();
    EXPECT_EQ(
        Shown(*form.Bar).mid(0, 3), QStringList({ u"Befehl 0"_s, u"Befehl 1"_s, u"Befehl 2"_s }));
    // No DoIdle runs after the last click, so the click itself must have disabled the arrow.
    EXPECT_FALSE(form.ButtonDown->isEnabled());
}

} // namespace
