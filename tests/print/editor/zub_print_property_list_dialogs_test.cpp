// The list editors offscreen: the sort, page-index and table-of-contents
// editors with the text-source picker on the selected field, and the module
// filter editor with its rule panel. Each edits a copy: the property changes
// on OK only, through the inspector's DoEdit as well.

#include "print/editor/widgets/zub_print_property_dlg_index_data.h"
#include "print/editor/widgets/zub_print_property_dlg_sort_field.h"
#include "print/editor/widgets/zub_print_property_module_filter_list.h"

#include "print_editor_fixture.h"

#include "print/editor/widgets/zub_print_property_dlg_database_field_help_dlg.h"
#include "print/zub_print_layout_field_lists.h"
#include "print/zub_print_layout_page_control.h"

#include "config/zub_config.h"
#include "ui/zub_translate.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace editortest;

namespace
{

// The caller owns the field until it moves it into AddField. The kind is stored as given, so a
// test can also set up a kind that the dialog's picker does not offer.
std::unique_ptr<TPrintPropertyTextDataField> ListField(const QString &value, quint8 kind)
{
    auto field = std::make_unique<TPrintPropertyTextDataField>();
    field->Value = value;
    field->ValueTyp = kind;
    return field;
}

// Reads the raw Value of each field in list order, not the numbered display text, so that a
// property and a dialog's working copy can be compared the same way.
QStringList Values(const TPrintPropertyFieldList &fields)
{
    QStringList values;
    for (int i = 0; i < fields.GetFieldCount(); ++i)
        values.append(fields.GetField(i)->Value);
    return values;
}

// The entries come back as shown, which means translated: compare them with TranslateW of the same
// key and not with the key itself.
QStringList Kinds(const QComboBox *combo)
{
    QStringList kinds;
    for (int i = 0; i < combo->count(); ++i)
        kinds.append(combo->itemText(i));
    return kinds;
}

class ListDialogs : public TEditorDialogTest
{
protected:
    // The sort is built on the first call and the same object is returned afterwards, so a call
    // made after the dialog has run reads the edited property and not a fresh one. The step tests
    // rely on these three fields and their order.
    TPrintPropertySort &Sort()
    {
        if (!m_sort) {
            m_sort = new TPrintPropertySort(u"Sort"_s, Node, u"!!Sortierung"_s);
            m_sort->SetTables({ u"KATALOG"_s, u"MAT"_s });
            m_sort->AddField(ListField(u"KATALOG.K_NAME"_s, tdkDatabase));
            m_sort->AddField(ListField(u"Page"_s, tdkFunction));
            m_sort->AddField(ListField(u"MAT.M_TEXT"_s, tdkDatabase));
        }
        return *m_sort;
    }

private:
    // Null until Sort() is first called. Each test runs on a fixture object of its own, so no sort
    // is carried over to the next test.
    TPrintPropertySort *m_sort = nullptr;
};

// Takes one dialog through all its ways of editing and compares the property with the copy in
// between; each part builds on the values the part before it left behind.
TEST_F(ListDialogs, Sort_ShowsRawValues_EditsTheCopy_OkTakesIt)
{
    TPrintPropertySort &sort = Sort();
    TFormPrintPropertyDlgSortField dialog;
    dialog.Init(sort);
    EXPECT_EQ(dialog.windowTitle(), u"!!Sortierung festlegen..."_s);
    EXPECT_EQ(ListRows(dialog.ListBoxFields),
        (QStringList { u"KATALOG.K_NAME"_s, u"Page"_s, u"MAT.M_TEXT"_s }));
    // row 0 is open in the picker, bound to the copy's field
    EXPECT_EQ(dialog.SelectedRow(), 0);
    // A fatal check, because the lines below go through the pointer.
    ASSERT_NE(dialog.Picker, nullptr);
    EXPECT_EQ(dialog.Picker->EditDataBase->text(), u"KATALOG.K_NAME"_s);
    // database, part property, function; control-file values only where the layout has them
    EXPECT_EQ(dialog.Picker->AllowedKinds, tdbDatabase | tdbFunction);
    // The dialog is not shown in this test, so isVisible() would be false for each of its
    // children. isVisibleTo() tells whether the box would appear if the dialog did.
    EXPECT_FALSE(dialog.Picker->CheckBoxAusRoot->isVisibleTo(&dialog));

    // a change in the picker reaches the copy's field and the list at once
    dialog.Picker->EditDataBase->setText(u"KATALOG.K_BEST"_s);
    // Called by hand because setText() does not count as typing: QLineEdit then emits textChanged,
    // but neither textEdited nor editingFinished.
    dialog.Picker->ApplyToField();
    EXPECT_EQ(dialog.ListBoxFields->item(0)->text(), u"KATALOG.K_BEST"_s);
    EXPECT_EQ(dialog.WorkingCopy().GetField(0)->Value, u"KATALOG.K_BEST"_s);
    EXPECT_EQ(sort.GetField(0)->Value, u"KATALOG.K_NAME"_s);

    // the chooser of the layout offers the sort's tables
    Root->ChooserAnswer = u"MAT.M_NR"_s;
    // The answer has to be set before the click, as the chooser is asked and the list updated by
    // the time mouseClick() returns.
    QTest::mouseClick(dialog.Picker->ButtonDataBase, Qt::LeftButton);
    ASSERT_FALSE(Root->ChooserCalls.isEmpty());
    // The first part is the sort's tables and the second the value to start from. That value is
    // K_BEST from the edit just made, not K_NAME, which the property still holds.
    EXPECT_EQ(Root->ChooserCalls.last(), u"KATALOG,MAT|KATALOG.K_BEST|8187|0"_s);
    EXPECT_EQ(dialog.ListBoxFields->item(0)->text(), u"MAT.M_NR"_s);
    // Puts K_BEST back into row 0, which the check after OK expects there.
    Root->ChooserAnswer = u"KATALOG.K_BEST"_s;
    QTest::mouseClick(dialog.Picker->ButtonDataBase, Qt::LeftButton);

    QTest::mouseClick(dialog.ButtonNew, Qt::LeftButton);
    // The three fields fill rows 0 to 2, so the new one gets row 3 and is selected. The property
    // keeps its count of 3 until OK.
    EXPECT_EQ(dialog.SelectedRow(), 3);
    EXPECT_EQ(dialog.WorkingCopy().GetField(3)->ValueTyp, tdkDatabase);
    EXPECT_EQ(sort.GetFieldCount(), 3);

    dialog.ClickOk();
    EXPECT_EQ(dialog.result(), mrOk);
    // The new field was left unfilled, and OK takes it as it is: an empty value is not dropped
    // from the list.
    EXPECT_EQ(
        Values(sort), (QStringList { u"KATALOG.K_BEST"_s, u"Page"_s, u"MAT.M_TEXT"_s, QString() }));
    // Taking over the fields must not cost the property its tables, which the chooser offers.
    EXPECT_EQ(sort.Tables, (QStringList { u"KATALOG"_s, u"MAT"_s }));
}

// The counterpart to the hidden box in the test above. The flag is set before Init, since the
// picker for row 0 already exists when Init returns.
TEST_F(ListDialogs, Sort_HigherLevelLookupOnlyWhereTheSortAllowsIt)
{
    Sort().AllowHigherLevel = true;
    TFormPrintPropertyDlgSortField dialog;
    dialog.Init(Sort());
    ASSERT_NE(dialog.Picker, nullptr);
    EXPECT_TRUE(dialog.Picker->CheckBoxAusRoot->isVisibleTo(&dialog));
}

// The selected row after each step, and the copy's values.
struct TListStep {
    // Becomes the suffix of the test's name, so it has to be unique in the suite and may hold only
    // letters, digits and underscores.
    const char *name;
    // Row selected before the step runs; -1 starts without a selection.
    int selected;
    // Takes the base class of the list dialogs, so a step can use only what the list editors have
    // in common.
    std::function<void(TFormPrintPropertyListDlg &)> step;
    // With -1 the test also expects that there is no picker and that the label for no field shows
    // instead.
    int expectedRow;
    QStringList expectedValues;
};

class ListDialogSteps : public ListDialogs, public ::testing::WithParamInterface<TListStep>
{
};

// The copy and the list box are compared separately: if a step changed only one of them, the
// selected row would name one field and the picker would edit another.
TEST_P(ListDialogSteps, Sort_StepKeepsOrMovesTheSelection)
{
    const TListStep &step = GetParam();
    TFormPrintPropertyDlgSortField dialog;
    dialog.Init(Sort());
    dialog.SelectRow(step.selected);
    step.step(dialog);
    EXPECT_EQ(dialog.SelectedRow(), step.expectedRow);
    EXPECT_EQ(Values(dialog.WorkingCopy()), step.expectedValues);
    EXPECT_EQ(ListRows(dialog.ListBoxFields), step.expectedValues);
    // the picker shows the selected field, or nothing is shown for none
    if (step.expectedRow < 0) {
        EXPECT_EQ(dialog.Picker, nullptr);
        EXPECT_TRUE(
            dialog.PanelFormatField->findChild<QLabel *>(u"LabelNoField"_s)->isVisibleTo(&dialog));
    } else {
        ASSERT_NE(dialog.Picker, nullptr);
        EXPECT_FALSE(
            dialog.PanelFormatField->findChild<QLabel *>(u"LabelNoField"_s)->isVisibleTo(&dialog));
    }
    // the property itself is untouched
    EXPECT_EQ(Values(Sort()), (QStringList { u"KATALOG.K_NAME"_s, u"Page"_s, u"MAT.M_TEXT"_s }));
}

// click() does nothing on a disabled button. The steps that change nothing therefore pass both
// when the dialog disables the button and when it ignores the click.
const auto ClickDelete = [](TFormPrintPropertyListDlg &dialog) { dialog.ButtonDelete->click(); };
const auto ClickUp = [](TFormPrintPropertyListDlg &dialog) { dialog.ButtonUp->click(); };
const auto ClickDown = [](TFormPrintPropertyListDlg &dialog) { dialog.ButtonDown->click(); };

// After a delete the selection goes to the row above: from row 2 to row 1, and from row 0 to -1,
// which is none. A move trades places with the neighbour and the selection goes along, so row 2
// moved up ends on row 1 with MAT.M_TEXT before Page.
INSTANTIATE_TEST_SUITE_P(Steps, ListDialogSteps,
    ::testing::Values(
        TListStep { "DeleteFirst_SelectsNone", 0, ClickDelete, -1, { u"Page"_s, u"MAT.M_TEXT"_s } },
        TListStep { "DeleteLast_SelectsTheOneAbove", 2, ClickDelete, 1,
            { u"KATALOG.K_NAME"_s, u"Page"_s } },
        TListStep { "DeleteWithoutSelection_RemovesNothing", -1, ClickDelete, -1,
            { u"KATALOG.K_NAME"_s, u"Page"_s, u"MAT.M_TEXT"_s } },
        TListStep { "UpAtTheTop_DoesNothing", 0, ClickUp, 0,
            { u"KATALOG.K_NAME"_s, u"Page"_s, u"MAT.M_TEXT"_s } },
        TListStep { "Up_SwapsAndFollows", 2, ClickUp, 1,
            { u"KATALOG.K_NAME"_s, u"MAT.M_TEXT"_s, u"Page"_s } },
        TListStep { "Down_SwapsAndFollows", 0, ClickDown, 1,
            { u"Page"_s, u"KATALOG.K_NAME"_s, u"MAT.M_TEXT"_s } },
        TListStep { "DownAtTheEnd_DoesNothing", 2, ClickDown, 2,
            { u"KATALOG.K_NAME"_s, u"Page"_s, u"MAT.M_TEXT"_s } }),
    [](const ::testing::TestParamInfo<TListStep> &info) { return std::string(info.param.name); });

TEST_F(ListDialogs, Sort_ThroughDoEdit_CancelKeepsAndOkTakes)
{
    TPrintPropertySort &sort = Sort();
    // Registered before DoEdit, because that call returns only when the dialog is closed; the
    // lambda does the clicking while it is open.
    zubtest::WhenModalShown([](QWidget *shown) {
        auto *dialog = qobject_cast<TFormPrintPropertyDlgSortField *>(shown);
        // ASSERT_NE leaves by a plain return, so the lambda must return nothing, and a failure
        // ends the lambda but not the test around it.
        ASSERT_NE(dialog, nullptr);
        dialog->ButtonDelete->click();
        ClickButton(dialog->ButtonPanel, btAbbrechen);
    });
    EXPECT_EQ(sort.DoEdit(QPoint()), mrCancel);
    EXPECT_EQ(sort.GetFieldCount(), 3);

    // The same edit as in the first run, with only the button changed, so a different outcome can
    // come only from OK.
    zubtest::WhenModalShown([](QWidget *shown) {
        auto *dialog = qobject_cast<TFormPrintPropertyDlgSortField *>(shown);
        ASSERT_NE(dialog, nullptr);
        dialog->ButtonDelete->click();
        ClickButton(dialog->ButtonPanel, btOK);
    });
    // The dialog opens with row 0 selected, so the delete without a prior selection removes
    // KATALOG.K_NAME.
    EXPECT_EQ(sort.DoEdit(QPoint()), mrOk);
    EXPECT_EQ(Values(sort), (QStringList { u"Page"_s, u"MAT.M_TEXT"_s }));
}

TEST_F(ListDialogs, PageIndex_NumberedDisplayForms_FlagAtOnce_OkClearsAndTakes)
{
    auto *index = new TPrintPropertyPageIndexData(u"PageIndexData"_s, Node, QString());
    index->SetTables({ u"KATALOG"_s, u"MAT"_s, u"IMAGES"_s });
    index->AddField(ListField(u"KATALOG.K_NAME"_s, tdkDatabase));
    index->AddField(ListField(u"Seite"_s, tdkControlFile));
    TFormPrintPropertyDlgPageIndexData dialog;
    dialog.Init(*index);
    EXPECT_EQ(dialog.windowTitle(), u"!!Inhalte für das Seitenverzeichnis festlegen..."_s);
    // The prefix is translated, so the expected rows are built from the same key. The numbers
    // count from 1, and the marks around the value tell its kind: square brackets for database
    // text, angle brackets for a control-file value.
    const QString feld = TranslateW(u"!!Feld"_s);
    EXPECT_EQ(ListRows(dialog.ListBoxFields),
        (QStringList { feld + u" 1:[KATALOG.K_NAME]"_s, feld + u" 2:<Seite>"_s }));
    EXPECT_FALSE(dialog.GroupBoxList->isChecked());
    ASSERT_NE(dialog.Picker, nullptr);
    // a fixed text may make up the entry as well
    EXPECT_TRUE(Kinds(dialog.Picker->ComboArt).contains(TranslateW(u"!!Fester Text"_s)));
    EXPECT_TRUE(Kinds(dialog.Picker->ComboArt).contains(TranslateW(u"!!Text aus Datenbank"_s)));

    // the group's check box sets the copy's flag when clicked
    dialog.GroupBoxList->setFocus();
    // Space toggles a checkable group box that has the focus, as a user would. setChecked() would
    // not do, because it does not emit clicked().
    QTest::keyClick(dialog.GroupBoxList, Qt::Key_Space);
    EXPECT_TRUE(dialog.GroupBoxList->isChecked());
    EXPECT_TRUE(dialog.WorkingCopy().PageIsInPageIndex);
    EXPECT_FALSE(index->PageIsInPageIndex);

    // The number belongs to the place and not to the field: Seite stood at 2 and gets 1 once the
    // selected first row has moved down.
    dialog.ButtonDown->click();
    EXPECT_EQ(dialog.ListBoxFields->item(0)->text(), feld + u" 1:<Seite>"_s);
    dialog.ClickOk();
    EXPECT_TRUE(index->PageIsInPageIndex);
    // Each field appears once. If OK added the copy's fields without clearing the property's own
    // first, four values would stand here.
    EXPECT_EQ(Values(*index), (QStringList { u"Seite"_s, u"KATALOG.K_NAME"_s }));
    EXPECT_EQ(index->Tables, (QStringList { u"KATALOG"_s, u"MAT"_s, u"IMAGES"_s }));
}

TEST_F(ListDialogs, MainIndex_OffersNoDatabaseText_FlagAndFieldsTakenOnOk)
{
    auto *index = new TPrintPropertyMainIndexData(u"MainIndexData"_s, Node, QString());
    // Switched on before Init so that the test can follow the flag the other way round from the
    // page index: on, then off.
    index->SectionIsInIndex = true;
    index->AddField(ListField(u"Überschrift"_s, tdkFixedText));
    TFormPrintPropertyDlgMainIndexData dialog;
    dialog.Init(*index);
    EXPECT_EQ(dialog.windowTitle(), u"!!Texte für das Inhaltsverzeichnis festlegen..."_s);
    EXPECT_TRUE(dialog.GroupBoxList->isChecked());
    EXPECT_EQ(
        dialog.ListBoxFields->item(0)->text(), TranslateW(u"!!Feld"_s) + u" 1:'Überschrift'"_s);
    ASSERT_NE(dialog.Picker, nullptr);
    // Here the database kind is missing from the mask, while fixed text is allowed.
    EXPECT_EQ(dialog.Picker->AllowedKinds, tdbFunction | tdbFixedText);

    // a new field of kind 0 keeps its kind though the picker does not offer it
    dialog.ClickNew();
    EXPECT_EQ(dialog.WorkingCopy().GetField(1)->ValueTyp, tdkDatabase);
    dialog.GroupBoxList->setFocus();
    QTest::keyClick(dialog.GroupBoxList, Qt::Key_Space);
    EXPECT_FALSE(dialog.WorkingCopy().SectionIsInIndex);
    // The property keeps its flag while the copy's is already off; only OK below carries the
    // change over.
    EXPECT_TRUE(index->SectionIsInIndex);
    dialog.ClickOk();
    EXPECT_FALSE(index->SectionIsInIndex);
    EXPECT_EQ(index->GetFieldCount(), 2);

    // and the box shows a flag that is off
    TFormPrintPropertyDlgMainIndexData again;
    again.Init(*index);
    EXPECT_FALSE(again.GroupBoxList->isChecked());
}

class ModuleFilterDialog : public ListDialogs
{
protected:
    void SetUp() override
    {
        // Has to run first, as Config and Node, used right below, come from the base fixture.
        ListDialogs::SetUp();
        Config->WriteString(u"DATABASE\\Stueckliste\\Ebenen\\KBG\\Text"_s, u"Baugruppe"_s);
        Config->WriteString(u"DATABASE\\Stueckliste\\Ebenen\\KET\\Text"_s, u"Ersatzteile"_s);
        Filter = new TPrintPropertyModuleFilterList(u"NichtAufzuloesendeTypen"_s, Node, QString());
        // Rule 0 keeps the default FilterFunction, which filters by type, and hides the module;
        // rule 1 filters by missing entries and leaves HideModule off. The panel enables different
        // controls for the two, so switching rows shows whether it follows the rule.
        TPrintPropertyModuleFilterListElement *rule = Filter->AddRule();
        rule->Value = u"ALT"_s;
        rule->HideModule = true;
        TPrintPropertyModuleFilterListElement *second = Filter->AddRule();
        second->FilterFunction = 2;
    }
    TPrintPropertyModuleFilterList *Filter = nullptr;
};

TEST_F(ModuleFilterDialog, Panel_LoadsTheRuleWithoutWriting_ChangesReachTheCopyAtOnce)
{
    TFormPrintPropertyModuleFilterList dialog(Config.get());
    dialog.Init(*Filter);
    EXPECT_EQ(dialog.windowTitle(), u"!!Diese Baugruppen nicht drucken..."_s);
    EXPECT_EQ(dialog.LabelFields->text(), u"!!Regeln"_s);
    EXPECT_EQ(dialog.LabelProperty->text(), u"!!Regel bearbeiten"_s);
    EXPECT_EQ(ListRows(dialog.ListBoxFields),
        (QStringList { Filter->GetRule(0)->DisplayText(), Filter->GetRule(1)->DisplayText() }));
    ASSERT_TRUE(dialog.PanelRule->isVisibleTo(&dialog));
    EXPECT_GE(dialog.ComboType->findText(u"BG"_s), 0);
    // the stored type stays although the catalogue does not list it
    EXPECT_EQ(dialog.ComboType->currentText(), u"ALT"_s);
    EXPECT_TRUE(dialog.RadioButtonType->isChecked());
    EXPECT_TRUE(dialog.ComboType->isEnabled());
    EXPECT_TRUE(dialog.CheckBoxShowInDirectory->isEnabled());

    // Switching rows refills the panel's controls. If filling them wrote back into a rule, the
    // IsEqual check at the end of this block would fail.
    dialog.SelectRow(1);
    EXPECT_TRUE(dialog.RadioButtonNoEntries->isChecked());
    EXPECT_FALSE(dialog.ComboType->isEnabled());
    EXPECT_FALSE(dialog.LabelType->isEnabled());
    // Depends on HideModule: the box was enabled for rule 0, which has it on, and is disabled for
    // rule 1 until the click on CheckBoxHideModule further down.
    EXPECT_FALSE(dialog.CheckBoxShowInDirectory->isEnabled());
    EXPECT_FALSE(dialog.CheckBoxShowInDirectoryIfValidChilds->isEnabled());
    EXPECT_FALSE(dialog.CheckBoxUseSubModulesForPageNo->isEnabled());
    EXPECT_TRUE(dialog.CheckBoxHideChilds->isEnabled());
    EXPECT_TRUE(dialog.WorkingCopy().IsEqual(*Filter));

    // "without drawings" still stores the type combo's text
    QTest::mouseClick(dialog.RadioButtonNoImages, Qt::LeftButton);
    // A reference into the copy, so each check below reads the rule's present state. It holds only
    // while no rule is added or deleted.
    const TPrintPropertyModuleFilterListElement &rule = *dialog.WorkingCopy().GetRule(1);
    // The radio buttons stand for the numbers in FilterFunction: 0 by type, 1 without drawings, 2
    // without entries.
    EXPECT_EQ(rule.FilterFunction, 1);
    dialog.ComboType->setEditText(u"BG"_s);
    EXPECT_EQ(rule.FilterFunction, 1);
    EXPECT_EQ(rule.Value, u"BG"_s);
    QTest::mouseClick(dialog.CheckBoxHideModule, Qt::LeftButton);
    EXPECT_TRUE(rule.HideModule);
    EXPECT_TRUE(dialog.CheckBoxShowInDirectory->isEnabled());
    QTest::mouseClick(dialog.CheckBoxShowInDirectory, Qt::LeftButton);
    EXPECT_TRUE(rule.ShowInDirectory);
    QTest::mouseClick(dialog.RadioButtonType, Qt::LeftButton);
    dialog.ComboType->setCurrentIndex(dialog.ComboType->findText(u"ET"_s));
    EXPECT_EQ(rule.FilterFunction, 0);
    EXPECT_EQ(rule.Value, u"ET"_s);
    EXPECT_EQ(dialog.ListBoxFields->item(1)->text(), rule.DisplayText());
    // The property's own rule still has its 2, although the copy's has gone from 2 to 1 and then
    // to 0.
    EXPECT_EQ(Filter->GetRule(1)->FilterFunction, 2);

    // the first rule is edited the same way
    dialog.SelectRow(0);
    QTest::mouseClick(dialog.CheckBoxHideChilds, Qt::LeftButton);
    // HideChilds is on by default, so a single click turns it off.
    EXPECT_FALSE(dialog.WorkingCopy().GetRule(0)->HideChilds);

    dialog.ClickOk();
    EXPECT_FALSE(Filter->GetRule(0)->HideChilds);
    EXPECT_EQ(Filter->GetRule(1)->FilterFunction, 0);
    EXPECT_EQ(Filter->GetRule(1)->Value, u"ET"_s);
    EXPECT_TRUE(Filter->GetRule(1)->ShowInDirectory);
    // ALT is not in the combo's list and still comes through loading, switching rows and OK
    // unchanged.
    EXPECT_EQ(Filter->GetRule(0)->Value, u"ALT"_s);
}

TEST_F(ModuleFilterDialog, NewAndDelete_SelectionStaysInsideTheList_PanelOnlyForARule)
{
    TFormPrintPropertyModuleFilterList dialog(Config.get());
    dialog.Init(*Filter);
    dialog.ClickNew();
    ASSERT_EQ(dialog.WorkingCopy().GetRuleCount(), 3);
    EXPECT_EQ(dialog.SelectedRow(), 2);
    // a new rule has the defaults
    EXPECT_TRUE(dialog.WorkingCopy().GetRule(2)->IsEqual(TPrintPropertyModuleFilterListElement()));
    EXPECT_TRUE(dialog.CheckBoxHideChilds->isChecked());
    EXPECT_TRUE(dialog.CheckBoxUseSubModulesForPageNo->isChecked());

    // deleting the first keeps the first selected
    dialog.SelectRow(0);
    dialog.ClickDelete();
    // Unlike the sort editor, which selects nothing after its first row is deleted, this one stays
    // on row 0. That row now holds the former rule 1, hence the 2 below.
    EXPECT_EQ(dialog.SelectedRow(), 0);
    EXPECT_EQ(dialog.WorkingCopy().GetRule(0)->FilterFunction, 2);
    EXPECT_TRUE(dialog.RadioButtonNoEntries->isChecked());
    // Two rules are left, so two more deletes empty the list, and the selection drops to -1 with
    // the last one.
    dialog.ClickDelete();
    dialog.ClickDelete();
    EXPECT_EQ(dialog.WorkingCopy().GetRuleCount(), 0);
    EXPECT_EQ(dialog.SelectedRow(), -1);
    EXPECT_FALSE(dialog.PanelRule->isVisibleTo(&dialog));
    dialog.ClickCancel();
    // Cancel drops the copy, which has no rules left by now, and the property still has both of
    // its own.
    EXPECT_EQ(Filter->GetRuleCount(), 2);
}

TEST_F(ModuleFilterDialog, ThroughDoEdit_OkReplacesTheRules)
{
    zubtest::WhenModalShown([](QWidget *shown) {
        auto *dialog = qobject_cast<TFormPrintPropertyModuleFilterList *>(shown);
        ASSERT_NE(dialog, nullptr);
        // the type list comes from the layout's configuration
        EXPECT_GE(dialog->ComboType->findText(u"ET"_s), 0);
        // Rule 0 is selected when the dialog opens, so this moves it below the other one.
        dialog->ButtonDown->click();
        ClickButton(dialog->ButtonPanel, btOK);
    });
    EXPECT_EQ(Filter->DoEdit(QPoint()), mrOk);
    ASSERT_EQ(Filter->GetRuleCount(), 2);
    // The 2 marks the former second rule, which now comes first; ALT has moved to the second
    // place.
    EXPECT_EQ(Filter->GetRule(0)->FilterFunction, 2);
    EXPECT_EQ(Filter->GetRule(1)->Value, u"ALT"_s);
}

} // namespace
