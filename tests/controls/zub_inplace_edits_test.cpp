// The in-place cell editors on a real tree grid: how an edit ends (keys,
// clicks elsewhere, explorer edit mode), what goes back into the cell, and
// the keys of the integer, enumeration and check-list editors.

#include "controls/zub_inplace_edits.h"
#include "controls/zub_inplace_sprach_edit.h"

#include "controls_test_helpers.h"
#include "controls/zub_enum_edits.h"
#include "controls/zub_enum_set_edits.h"
#include "controls/zub_sprach_edit.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QStandardItemModel>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace
{

// A form with a grid of three rows and two columns ("r0c0" ...) and an edit
// below it; the in-place delegate sits on the grid.
class InplaceEdits : public testing::Test
{
protected:
    void SetUp() override
    {
        m_model.setColumnCount(2);
        for (int row = 0; row < 3; ++row) {
            QList<QStandardItem *> items;
            for (int column = 0; column < 2; ++column)
                items.append(new QStandardItem(u"r%1c%2"_s.arg(row).arg(column)));
            m_model.appendRow(items);
        }
        auto *layout = new QVBoxLayout(&m_form);
        m_grid = new TQKTreeGridView(&m_form);
        m_grid->setModel(&m_model);
        m_grid->setRootIsDecorated(false);
        // No click or key opens an editor by itself; editing starts through the explicit edit()
        // call in Edit(). ClickCell can therefore end an edit without starting one in the cell it
        // hits.
        m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
        m_delegate = new TQKInplaceDelegate(m_grid);
        m_grid->setItemDelegate(m_delegate);
        m_other = new QLineEdit(&m_form);
        layout->addWidget(m_grid);
        layout->addWidget(m_other);
        m_form.resize(400, 300);
        zubtest::ShowActive(m_form);
    }

    QModelIndex Cell(int row, int column) const { return m_model.index(row, column); }
    QString Text(int row, int column) const { return Cell(row, column).data().toString(); }

    // Registers the editor for the whole column, makes the cell current and opens it. The delegate
    // gets the address of an object that belongs to the test, so the editor has to live as long as
    // the editing does. The events are processed so that showing and focusing are done before the
    // test looks at the editor.
    void Edit(TQKInplaceEditorBase &editor, int row, int column)
    {
        m_delegate->SetEditor(column, &editor);
        m_grid->setCurrentIndex(Cell(row, column));
        m_grid->edit(Cell(row, column));
        QApplication::processEvents();
    }

    void ClickCell(int row, int column)
    {
        const QRect rect = m_grid->visualRect(Cell(row, column));
        QTest::mouseClick(m_grid->viewport(), Qt::LeftButton, {}, rect.center());
    }

    // The grid, the delegate and the line edit are reached through plain pointers; they belong to
    // m_form through their parents and are not deleted here.
    QWidget m_form;
    QStandardItemModel m_model;
    TQKTreeGridView *m_grid = nullptr;
    TQKInplaceDelegate *m_delegate = nullptr;
    QLineEdit *m_other = nullptr;
};

TEST_F(InplaceEdits, ClickingAnotherCellAcceptsOnlyInExplorerEditMode)
{
    // Both modes run the same steps: type "neu" into the first cell, then click the last one.
    // Explorer edit mode takes the text over, the other mode drops it, and in both the editor ends
    // and hides.
    for (const bool explorer : { true, false }) {
        SCOPED_TRACE(explorer);
        TQKElTreeInplaceAdvancedEdit editor;
        m_delegate->SetExplorerEditMode(explorer);
        Edit(editor, 0, 0);
        QLineEdit *edit = editor.Edit();
        ASSERT_TRUE(edit->isVisible());
        EXPECT_EQ(edit->text(), Text(0, 0));
        EXPECT_TRUE(edit->hasFocus());
        edit->setText(u"neu"_s);
        ClickCell(2, 1);
        EXPECT_FALSE(editor.Editing());
        EXPECT_FALSE(edit->isVisible());
        EXPECT_EQ(Text(0, 0), explorer ? u"neu"_s : u"r0c0"_s);
        // The first pass leaves "neu" in the cell; the second one needs "r0c0" back, because it
        // expects exactly that after its own click.
        m_model.item(0, 0)->setText(u"r0c0"_s);
    }
}

TEST_F(InplaceEdits, ExplorerEditModeKeepsInvalidInputOutOfTheCell)
{
    TQKElTreeInplaceAdvancedEdit editor;
    // The handler refuses whatever was typed. The click below would accept the text in explorer
    // edit mode, so an unchanged cell shows that validation comes before the write.
    editor.OnValidateResult = [](TQKInplaceEditorBase *, bool &valid) { valid = false; };
    m_delegate->SetExplorerEditMode(true);
    Edit(editor, 1, 0);
    editor.Edit()->setText(u"falsch"_s);
    ClickCell(2, 1);
    EXPECT_EQ(Text(1, 0), u"r1c0"_s);
}

TEST_F(InplaceEdits, EscapeRestoresTheTextAndReturnAccepts)
{
    TQKElTreeInplaceAdvancedEdit editor;
    Edit(editor, 1, 1);
    QLineEdit *edit = editor.Edit();
    // The whole text is selected, the caret at its start.
    EXPECT_EQ(edit->selectedText(), u"r1c1"_s);
    EXPECT_EQ(edit->cursorPosition(), 0);
    // The keys replace the selected text, so the edit holds "anders" and not a mixture with
    // "r1c1".
    QTest::keyClicks(edit, u"anders"_s);
    QTest::keyClick(edit, Qt::Key_Escape);
    // Escape resets the edit itself as well as leaving the cell alone, and the focus returns to
    // the grid so that its keys work again.
    EXPECT_EQ(edit->text(), u"r1c1"_s);
    EXPECT_EQ(Text(1, 1), u"r1c1"_s);
    EXPECT_FALSE(editor.Editing());
    EXPECT_TRUE(m_grid->hasFocus());

    Edit(editor, 1, 1);
    QTest::keyClicks(edit, u"anders"_s);
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(Text(1, 1), u"anders"_s);
}

TEST_F(InplaceEdits, IntegerEditorRefusesLettersAndAcceptsALoneMinus)
{
    TQKInplaceIntegerEdit editor;
    // The cell is emptied first, so that the edit holds nothing but what the test types.
    m_model.item(0, 1)->setText(QString());
    Edit(editor, 0, 1);
    QLineEdit *edit = editor.Edit();
    QTest::keyClicks(edit, u"-"_s);
    EXPECT_EQ(edit->text(), u"-"_s);
    // A lone minus has to be let through, or no negative number could be typed. Of "12a3" the
    // letter is dropped and the digits are kept, which gives "-123".
    QTest::keyClicks(edit, u"12a3"_s);
    EXPECT_EQ(edit->text(), u"-123"_s);

    // SetValue cleans up text that is no number, and SetEmptyAllowed decides the result: "abc"
    // becomes empty when that is allowed, while "x" becomes "0" when it is not. Blanks around a
    // number are removed.
    editor.SetEmptyAllowed(true);
    editor.SetValue(u"abc"_s);
    EXPECT_TRUE(edit->text().isEmpty());
    editor.SetEmptyAllowed(false);
    editor.SetValue(u" 17 "_s);
    EXPECT_EQ(edit->text(), u"17"_s);
    editor.SetValue(u"x"_s);
    EXPECT_EQ(edit->text(), u"0"_s);
}

TEST_F(InplaceEdits, TabWithoutNavigationIsLeftToTheForm)
{
    TQKElTreeInplaceAdvancedEdit editor;
    Edit(editor, 0, 0);
    // No OnNavigate is set yet, so Tab moves the focus on as in any form, and losing the focus
    // ends the editing.
    QTest::keyClick(editor.Edit(), Qt::Key_Tab);
    EXPECT_FALSE(editor.Edit()->hasFocus());
    EXPECT_FALSE(editor.Editing());

    // With a navigation handler the editor takes Tab and reports the step.
    QString steps;
    // Writes down the arguments as row, column, column step, row step, Tab flag and page flag. It
    // neither accepts nor opens another cell, which is why the editor still has the focus
    // afterwards.
    editor.OnNavigate = [&](TQKInplaceEditorBase *, const QModelIndex &item, int column,
                            int &columnStep, int &rowStep, bool &tab, bool &page) {
        steps = u"%1,%2 %3 %4 %5 %6"_s.arg(item.row())
                    .arg(column)
                    .arg(columnStep)
                    .arg(rowStep)
                    .arg(tab)
                    .arg(page);
    };
    Edit(editor, 0, 0);
    QTest::keyClick(editor.Edit(), Qt::Key_Tab);
    // Tab in cell 0,0 asks for one column to the right and no row: "1 0", then the Tab flag 1 and
    // the page flag 0. Page Down below asks for a row step of 1 with the flags the other way
    // round.
    EXPECT_EQ(steps, u"0,0 1 0 1 0"_s);
    EXPECT_TRUE(editor.Edit()->hasFocus());
    QTest::keyClick(editor.Edit(), Qt::Key_PageDown);
    EXPECT_EQ(steps, u"0,0 0 1 0 1"_s);
}

// With its list open, Down walks the entries and, on the last one, moves on
// to the next row.
TEST_F(InplaceEdits, EnumerationDownOnTheLastListEntryMovesToTheNextRow)
{
    TQKInplaceEnumEdit editor;
    TQKEnumComboBox *combo = editor.Combo();
    // An entry with an empty key and text comes first, so "Anton" is row 1 of the list and "Berta"
    // row 2, the last one.
    combo->InsertItem(0, QString(), QString());
    combo->InsertItem(1, u"A"_s, u"Anton"_s);
    combo->InsertItem(2, u"B"_s, u"Berta"_s);
    int navigations = 0;
    // Does what an owner's handler would do: accept the current cell, then open the one rowStep
    // further down. Accept has to come before the move, so that the value goes into the row being
    // left.
    editor.OnNavigate = [&](TQKInplaceEditorBase *self, const QModelIndex &item, int column, int &,
                            int &rowStep, bool &, bool &) {
        ++navigations;
        auto *inplace = static_cast<TQKInplaceEdit *>(self);
        inplace->Accept();
        const QModelIndex next = m_model.index(item.row() + rowStep, column);
        m_grid->setCurrentIndex(next);
        m_grid->edit(next);
    };
    Edit(editor, 0, 0);
    ASSERT_TRUE(editor.Editing());
    ASSERT_TRUE(combo->isVisible());
    // The open list is a window of its own that takes the focus from the combo box. The editor
    // must not mistake that for the user leaving the cell.
    combo->showPopup();
    EXPECT_TRUE(editor.Editing());
    EXPECT_TRUE(combo->isVisible());
    QAbstractItemView *list = combo->view();
    ASSERT_TRUE(list->isVisible());
    // This moves the highlight in the list without choosing an entry. The first Down then goes
    // from row 1 to row 2 inside the list; the second finds no further entry and becomes a
    // navigation.
    list->setCurrentIndex(combo->model()->index(1, 0));
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(navigations, 0);
    EXPECT_EQ(list->currentIndex().row(), 2);
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(navigations, 1);
    // The highlighted entry was taken into the first row.
    EXPECT_EQ(Text(0, 0), u"Berta"_s);
    // The same editor object is now open on the next row: 0 plus the row step 1.
    EXPECT_EQ(editor.Item(), Cell(1, 0));
    EXPECT_TRUE(editor.Editing());
}

TEST_F(InplaceEdits, CheckListContextMenuDoesNotEndTheEditing)
{
    TQKInplaceSetOfEnumEditListBox editor;
    Edit(editor, 2, 0);
    TQKEnumCheckListBox *list = editor.List();
    ASSERT_TRUE(list->isVisible());
    // sendEvent delivers the event at once and does not take ownership, so it may live on the
    // stack.
    QContextMenuEvent menuEvent(
        QContextMenuEvent::Mouse, QPoint(5, 5), list->viewport()->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(list->viewport(), &menuEvent);
    ASSERT_TRUE(list->SortMenu()->isVisible());
    // Lets the focus changes caused by the menu arrive. The editing has to survive both the
    // opening of the menu and, further down, its closing.
    QApplication::processEvents();
    EXPECT_TRUE(editor.Editing());
    list->SortMenu()->close();
    QApplication::processEvents();
    EXPECT_TRUE(editor.Editing());
    EXPECT_TRUE(list->isVisible());
}

// A multilingual cell: DE "Schraube", EN "screw", kept by the test.
class InplaceSprachEdit : public InplaceEdits
{
protected:
    // The base SetUp has to run first, because it creates the items that are used here.
    void SetUp() override
    {
        InplaceEdits::SetUp();
        m_value.SetText(u"DE"_s, u"Schraube"_s);
        m_value.SetText(u"EN"_s, u"screw"_s);
        // The cell stores a pointer to m_value and not a copy. What the editor accepts can thus be
        // read from m_value, which has to outlive the use of the cell. No other cell gets this
        // role.
        m_model.item(0, 1)->setData(QVariant::fromValue(&m_value), InplaceMultiSpracheRole);
        m_model.item(0, 1)->setText(u"Schraube"_s);
    }

    // The runner is set through a free function and its lambda captures locals of the test by
    // reference. Left in place, it would refer to variables that no longer exist.
    void TearDown() override { SetMultilineDialogRunner(nullptr); }

    TZubMultiSprache m_value;
};

TEST_F(InplaceSprachEdit, KeepsEditingAcrossItsLanguageComboAndDialog)
{
    TQKInplaceSprachEdit editor;
    Edit(editor, 0, 1);
    TQKSprachEdit *panel = editor.SprachEdit();
    ASSERT_TRUE(panel->isVisible());
    EXPECT_TRUE(editor.GetEdit()->hasFocus());

    // The click opens the language list, which takes the focus away from the text edit; closing it
    // again must not end the editing.
    QTest::mouseClick(editor.GetCombo(), Qt::LeftButton);
    editor.GetCombo()->hidePopup();
    QApplication::processEvents();
    EXPECT_TRUE(editor.Editing());

    bool editingDuringDialog = false;
    // Takes the place of running the dialog: it really activates the window, so that the form is
    // deactivated, and notes whether the editing goes on meanwhile. Returning true stands for OK,
    // so "Mutter" has to appear in the edit.
    SetMultilineDialogRunner([&](TDlgMultilineEditForm &dialog) {
        dialog.show();
        dialog.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog, 120000));
        editingDuringDialog = editor.Editing();
        dialog.SetText(u"Mutter"_s);
        dialog.hide();
        return true;
    });
    editor.GetEdit()->setFocus();
    panel->SelectLanguage(u"DE"_s);
    panel->OpenMultiLineEditor();
    QApplication::processEvents();
    EXPECT_TRUE(editingDuringDialog);
    EXPECT_TRUE(editor.Editing());
    EXPECT_EQ(editor.GetEdit()->text(), u"Mutter"_s);
}

// Editing starts on the configured language whatever was selected before;
// the cell then shows the language last selected, and the edited value goes
// into the cell's own multilingual value - only when accepted.
TEST_F(InplaceSprachEdit, StartsOnTheConfiguredLanguageAndWritesBackIntoTheCellsValue)
{
    TQKInplaceSprachEdit editor;
    editor.StartLanguage = u"EN"_s;
    m_delegate->SetExplorerEditMode(false);
    Edit(editor, 0, 1);
    TQKSprachEdit *panel = editor.SprachEdit();
    EXPECT_EQ(panel->GetLanguage(), u"EN"_s);
    // Without explorer edit mode the click discards "nut": neither the multilingual value nor the
    // text shown in the cell may change.
    editor.GetEdit()->setText(u"nut"_s);
    ClickCell(2, 0);
    EXPECT_EQ(m_value.GetText(u"EN"_s), u"screw"_s);
    EXPECT_EQ(Text(0, 1), u"Schraube"_s);

    m_delegate->SetExplorerEditMode(true);
    // Leaves the panel on DE on purpose, so that the next check shows that starting an edit goes
    // back to EN.
    panel->SelectLanguage(u"DE"_s);
    Edit(editor, 0, 1);
    EXPECT_EQ(panel->GetLanguage(), u"EN"_s);
    editor.GetEdit()->setText(u"bolt"_s);
    // Switching the language has to keep "bolt" for EN before the edit is filled with the DE text.
    // Accepting then writes both languages, and the cell shows "Bolzen" because DE was selected
    // last.
    panel->SelectLanguage(u"DE"_s);
    editor.GetEdit()->setText(u"Bolzen"_s);
    ClickCell(2, 0);
    EXPECT_FALSE(editor.Editing());
    EXPECT_EQ(m_value.GetText(u"EN"_s), u"bolt"_s);
    EXPECT_EQ(m_value.GetText(u"DE"_s), u"Bolzen"_s);
    EXPECT_EQ(Text(0, 1), u"Bolzen"_s);
}

TEST_F(InplaceSprachEdit, CellWithoutValueKeepsWhatTheOwnerLoaded)
{
    TQKInplaceSprachEdit editor;
    m_delegate->SetExplorerEditMode(true);
    // The owner fills the panel before the editing starts. Cell 1,1 carries no multilingual value,
    // and its absence must not make the editor clear what was loaded here.
    editor.OnBeforeOperation = [](TQKInplaceEditorBase *self, bool &) {
        TZubMultiSprache loaded;
        loaded.SetText(u"DE"_s, u"geladen"_s);
        static_cast<TQKInplaceSprachEdit *>(self)->SprachEdit()->AssignValue(loaded);
    };
    Edit(editor, 1, 1);
    EXPECT_EQ(editor.GetEdit()->text(), u"geladen"_s);
    ClickCell(2, 0);
    EXPECT_EQ(Text(1, 1), u"geladen"_s);
    // The loaded text reaches the cell as plain text, while the editor's own value stays without
    // entries.
    EXPECT_EQ(editor.OwnValue().Count(), 0);
}

} // namespace
