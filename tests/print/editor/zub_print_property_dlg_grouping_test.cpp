// The grouping editor (its example line, its fields through the sort
// editor, OK and cancel) and the page-control editor (the condition keys
// the layout offers, a key no longer offered) offscreen.

#include "print/editor/widgets/zub_print_property_dlg_grouping.h"

#include "print_editor_fixture.h"

#include "print/editor/widgets/zub_print_property_dlg_database_field_help_dlg.h"
#include "print/editor/widgets/zub_print_property_dlg_sort_field.h"
#include "print/runs/zub_print_stk_liste.h"
#include "print/zub_print_layout_field_lists.h"
#include "print/zub_print_layout_page_control.h"
#include "print/zub_print_partslist_provider.h"

#include "ui/zub_translate.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace editortest;

namespace
{

// Provides a grouping owned by Node. The tests open its editor directly with Init or through
// DoEdit.
class GroupingDialog : public TEditorDialogTest
{
protected:
    void SetUp() override
    {
        TEditorDialogTest::SetUp();
        // Node is passed as the owner because the sort inside the grouping has to reach the layout
        // through it; one test checks exactly that after OK.
        Grouping = new TPrintPropertyGrouping(u"StichWortGrouping"_s, Node, QString());
    }
    TPrintPropertyGrouping *Grouping = nullptr;
};

// One row of the example table: the settings put into the controls and the line the dialog must
// show for them.
struct TExample {
    const char *name;
    bool enabled;
    bool limited;
    // The largest number of values to show. It has an effect only while limited is set.
    int most;
    QString separator;
    QString placeHolder;
    QString example;
};

class GroupingExample : public GroupingDialog, public ::testing::WithParamInterface<TExample>
{
};

// The controls are set one after another, and each change may redraw the example. Only the line
// after the last one is compared, so the states in between do not matter.
TEST_P(GroupingExample, ShowsTheShapeOfAGroupedValueList)
{
    const TExample &row = GetParam();
    TFormPrintPropertyDlgGrouping dialog;
    dialog.Init(*Grouping);
    dialog.GroupBoxEnabled->setChecked(row.enabled);
    dialog.GroupBoxLimit->setChecked(row.limited);
    dialog.EditMaxValues->setValue(row.most);
    dialog.EditTrenner->setText(row.separator);
    dialog.EditPlatzhalter->setText(row.placeHolder);
    EXPECT_EQ(dialog.LabelBeispiel->text(), row.example);
    // the example has room, however long a list of fields beside it
    dialog.adjustSize();
    // A layout does its work lazily. Activating it gives the label its real width although the
    // dialog is not shown; without that the comparison would measure a stale size.
    dialog.layout()->activate();
    EXPECT_GE(dialog.LabelBeispiel->width(),
        dialog.LabelBeispiel->fontMetrics().horizontalAdvance(row.example));
}

// The placeholder follows the last value directly, without a separator: three values with ", " and
// "..." give "1, 2, 3...". A limit of 0 leaves only the mark. Without a limit the nine sample
// numbers appear and both the 3 and the mark are ignored. A grouping that is switched off shows
// nothing.
INSTANTIATE_TEST_SUITE_P(Rows, GroupingExample,
    ::testing::Values(TExample { "LimitThree", true, true, 3, u", "_s, u"..."_s, u"1, 2, 3..."_s },
        TExample { "NoLimit_NineNumbers", true, false, 3, u"; "_s, u"..."_s,
            u"1; 2; 3; 4; 5; 6; 7; 8; 9"_s },
        TExample { "LimitNone_OnlyTheMark", true, true, 0, u", "_s, u"+"_s, u"+"_s },
        TExample { "Off_Empty", false, true, 3, u", "_s, u"..."_s, QString() }),
    [](const ::testing::TestParamInfo<TExample> &info) { return std::string(info.param.name); });

// Follows the settings into the controls and back. The values put in at the start differ from
// those set later, so a control that was not read on OK would show up as an old value.
TEST_F(GroupingDialog, Init_ShowsTheSettings_OkResetsAndTakesTheControls)
{
    Grouping->Enabled = true;
    Grouping->Separator = u" / "_s;
    Grouping->LimitNumValues = true;
    Grouping->MaxNumValues = 4;
    Grouping->PlaceHolder = u"…"_s;
    auto field = std::make_unique<TPrintPropertyTextDataField>();
    field->Value = u"KATALOG.K_NAME"_s;
    // The grouping's sort takes the field over, so the local pointer is empty afterwards.
    Grouping->Sort->AddField(std::move(field));

    TFormPrintPropertyDlgGrouping dialog;
    dialog.Init(*Grouping);
    EXPECT_EQ(dialog.windowTitle(), u"!!Gruppierung festlegen..."_s);
    // the controls carry the form's names
    for (const QString &name :
        { u"GroupBoxEnabled"_s, u"LabelFields"_s, u"ButtonFields"_s, u"EditTrenner"_s,
            u"GroupBoxLimit"_s, u"EditMaxValues"_s, u"EditPlatzhalter"_s, u"LabelBeispiel"_s })
        EXPECT_NE(dialog.findChild<QWidget *>(name), nullptr) << name.toStdString();
    EXPECT_TRUE(dialog.GroupBoxEnabled->isChecked());
    EXPECT_EQ(dialog.EditTrenner->text(), u" / "_s);
    EXPECT_TRUE(dialog.GroupBoxLimit->isChecked());
    EXPECT_EQ(dialog.EditMaxValues->value(), 4);
    EXPECT_EQ(dialog.EditPlatzhalter->text(), u"…"_s);
    EXPECT_EQ(dialog.LabelFields->text(), TranslateW(u"!!Felder:"_s) + u" [KATALOG.K_NAME]"_s);
    // Uses the loaded settings: four values joined with " / ", then the mark, because the limit of
    // 4 is on.
    EXPECT_EQ(dialog.LabelBeispiel->text(), u"1 / 2 / 3 / 4…"_s);
    // Switching the grouping off only takes the fields out of the label. They are not deleted, as
    // the field count after OK shows.
    dialog.GroupBoxEnabled->setChecked(false);
    EXPECT_EQ(dialog.LabelFields->text(), TranslateW(u"!!Felder:"_s));
    dialog.GroupBoxEnabled->setChecked(true);

    dialog.EditTrenner->setText(u" "_s);
    // The maximum and the placeholder are changed although the limit is now off. OK still stores
    // both, so they are kept for the next time the limit is switched on.
    dialog.GroupBoxLimit->setChecked(false);
    dialog.EditMaxValues->setValue(7);
    dialog.EditPlatzhalter->setText(u"usw."_s);
    // nothing before OK
    EXPECT_EQ(Grouping->Separator, u" / "_s);
    dialog.ClickOk();
    EXPECT_EQ(dialog.result(), mrOk);
    EXPECT_TRUE(Grouping->Enabled);
    EXPECT_EQ(Grouping->Separator, u" "_s);
    EXPECT_FALSE(Grouping->LimitNumValues);
    EXPECT_EQ(Grouping->MaxNumValues, 7);
    EXPECT_EQ(Grouping->PlaceHolder, u"usw."_s);
    ASSERT_EQ(Grouping->Sort->GetFieldCount(), 1);
    // the inner sort still finds the layout
    EXPECT_EQ(Grouping->Sort->Owner(), Node);
}

// Two dialogs are nested here. OK of the sort editor may change only the grouping editor's working
// copy, so that Cancel of the outer dialog can still discard it.
TEST_F(GroupingDialog, ChangeFields_OpensTheSortEditorOnTheCopy_CancelOfTheGroupingKeepsAll)
{
    TFormPrintPropertyDlgGrouping dialog;
    dialog.Init(*Grouping);
    dialog.GroupBoxEnabled->setChecked(true);
    bool shown = false;
    // Runs inside the mouse click below, which returns only once the sort editor is closed.
    // Capturing locals by reference is therefore fine.
    zubtest::WhenModalShown([&](QWidget *modal) {
        auto *sort = qobject_cast<TFormPrintPropertyDlgSortField *>(modal);
        ASSERT_NE(sort, nullptr);
        // Set only after the cast has succeeded. The check after the click would otherwise miss a
        // dialog that did not open or was of another type.
        shown = true;
        // the grouping's fields may come from a higher assembly
        sort->ButtonNew->click();
        // The picker belongs to the selected field, and the click on ButtonNew has just created
        // and selected one.
        ASSERT_NE(sort->Picker, nullptr);
        // isVisibleTo asks whether the box would be seen once the sort editor is, so the answer
        // does not depend on the state of the window itself.
        EXPECT_TRUE(sort->Picker->CheckBoxAusRoot->isVisibleTo(sort));
        sort->Picker->EditDataBase->setText(u"KATALOG.K_BEST"_s);
        // The name was set from code and not typed, so it is passed to the field explicitly before
        // OK.
        sort->Picker->ApplyToField();
        ClickButton(sort->ButtonPanel, btOK);
    });
    QTest::mouseClick(dialog.ButtonFields, Qt::LeftButton);
    EXPECT_TRUE(shown);
    // The copy has the new field while the grouping itself, checked two lines further on, still
    // has none.
    EXPECT_EQ(dialog.WorkingCopy().Sort->GetFieldCount(), 1);
    EXPECT_EQ(dialog.LabelFields->text(), TranslateW(u"!!Felder:"_s) + u" [KATALOG.K_BEST]"_s);
    EXPECT_EQ(Grouping->Sort->GetFieldCount(), 0);
    dialog.ClickCancel();
    EXPECT_FALSE(Grouping->Enabled);
    EXPECT_EQ(Grouping->Sort->GetFieldCount(), 0);
}

TEST_F(GroupingDialog, ThroughDoEdit_OkStoresTheGrouping)
{
    zubtest::WhenModalShown([](QWidget *modal) {
        auto *dialog = qobject_cast<TFormPrintPropertyDlgGrouping *>(modal);
        ASSERT_NE(dialog, nullptr);
        dialog->GroupBoxEnabled->setChecked(true);
        dialog->GroupBoxLimit->setChecked(true);
        dialog->EditMaxValues->setValue(3);
        ClickButton(dialog->ButtonPanel, btOK);
    });
    EXPECT_EQ(Grouping->DoEdit(QPoint()), mrOk);
    // Has no owner; it only takes in the stored form, so the checks cover what was written out.
    TPrintPropertyGrouping stored(u"StichWortGrouping"_s, nullptr, QString());
    StoreAndRead(*Grouping, stored);
    EXPECT_TRUE(stored.Enabled);
    EXPECT_TRUE(stored.LimitNumValues);
    EXPECT_EQ(stored.MaxNumValues, 3);
    // Separator and mark were not touched, so they come from the defaults. Four values with a
    // limit of 3 give the same shape the example line promises: "a, b, c...".
    EXPECT_EQ(stored.JoinValues({ u"a"_s, u"b"_s, u"c"_s, u"d"_s }), u"a, b, c..."_s);
}

// Uses a parts-list layout of its own, because the condition keys on offer come from the layout at
// the top of the page's tree.
class PageDataFlowDialog : public TEditorDialogTest
{
protected:
    void SetUp() override
    {
        TEditorDialogTest::SetUp();
        Layout = std::make_unique<TPrintConfigStkListe>(nullptr);
        // Section and page are attached to their parent on creation; the fixture itself holds only
        // the layout at the top.
        auto *section = new TPrintSection(Layout.get());
        Page = new TPrintPage(section);
    }
    static QStringList Items(const QComboBox *combo)
    {
        QStringList items;
        for (int i = 0; i < combo->count(); ++i)
            items.append(combo->itemText(i));
        return items;
    }
    std::unique_ptr<TPrintConfigStkListe> Layout;
    TPrintPage *Page = nullptr;
};

TEST_F(PageDataFlowDialog, OffersTheLayoutsKeys_OkStoresTheChosenOnes)
{
    // The keys are taken from the layout class and not written out, so the test follows them if
    // their text changes.
    const QString end = TPrintDataObjectBaseStkListen::EndOfModuleEntry.toString();
    const QString begin = TPrintDataObjectBaseStkListen::BeginOfModuleImages.toString();
    Page->PageDataFlow->Value.PageDoNotPrintCondition = end;
    TFormPrintPropertyDlgPageDataFlow dialog;
    dialog.Init(*Page->PageDataFlow);
    EXPECT_EQ(dialog.windowTitle(), u"!!Seitensteuerung..."_s);
    // The empty key for "no condition" comes first and the layout's four keys follow. The list
    // runs parallel to both combo boxes, so a combo index is also an index into Keys().
    ASSERT_EQ(dialog.Keys().size(), 5);
    EXPECT_TRUE(dialog.Keys().at(0).isEmpty());
    const QStringList items = Items(dialog.ConditionNotCombo);
    EXPECT_EQ(items.at(0), TranslateW(u"!!keine Bedingung"_s));
    EXPECT_EQ(items.at(2), TranslateW(u"!!Ende der Stückliste"_s));
    EXPECT_EQ(Items(dialog.ConditionOnlyCombo), items);
    EXPECT_EQ(dialog.ConditionNotCombo->currentIndex(), 2);
    EXPECT_EQ(dialog.ConditionOnlyCombo->currentIndex(), 0);

    dialog.ConditionNotCombo->setCurrentIndex(0);
    // Looks the key up by value, so the test does not depend on where the layout lists it.
    dialog.ConditionOnlyCombo->setCurrentIndex(dialog.Keys().indexOf(begin));
    EXPECT_EQ(Page->PageDataFlow->Value.PageDoNotPrintCondition, end);
    dialog.ClickOk();
    // Entry 0 carries the empty key, so choosing "no condition" clears the stored one.
    EXPECT_TRUE(Page->PageDataFlow->Value.PageDoNotPrintCondition.isEmpty());
    EXPECT_EQ(Page->PageDataFlow->Value.PageDoOnlyPrintCondition, begin);
}

// A key the layout does not know cannot be selected, so the box falls back to entry 0. The stored
// value changes only on OK, even when the user touches nothing.
TEST_F(PageDataFlowDialog, StaleKey_OpensAsNoCondition_OkClearsIt_CancelKeepsIt)
{
    Page->PageDataFlow->Value.PageDoOnlyPrintCondition = u"GoneKey"_s;
    {
        // The block ends the first dialog before DoEdit opens another one on the same property.
        TFormPrintPropertyDlgPageDataFlow dialog;
        dialog.Init(*Page->PageDataFlow);
        EXPECT_EQ(dialog.ConditionOnlyCombo->currentText(), TranslateW(u"!!keine Bedingung"_s));
        dialog.ClickCancel();
        EXPECT_EQ(Page->PageDataFlow->Value.PageDoOnlyPrintCondition, u"GoneKey"_s);
    }
    zubtest::WhenModalShown([](QWidget *modal) {
        auto *dialog = qobject_cast<TFormPrintPropertyDlgPageDataFlow *>(modal);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->ConditionOnlyCombo->currentIndex(), 0);
        ClickButton(dialog->ButtonPanel, btOK);
    });
    EXPECT_EQ(Page->PageDataFlow->DoEdit(QPoint()), mrOk);
    EXPECT_TRUE(Page->PageDataFlow->Value.PageDoOnlyPrintCondition.isEmpty());
}

// A layout that names only one of its condition keys.
class TKeyedRoot : public TPrintNodeClass<TKeyedRoot, TPrintConfigBase>
{
public:
    static constexpr QStringView StaticClassName = u"TKeyedRoot";
    using TPrintNodeClass::TPrintNodeClass;
    // Assigns the whole list and does not add the empty key; the dialog puts that one in front
    // itself.
    void GetPageDataFlowKeys(QStringList &keys) override { keys = { u"Named"_s, u"Bare"_s }; }
    // An empty text means the key has no name, as for "Bare". The dialog then shows the key
    // itself.
    void GetPageDataFlowText(const QString &key, QString &text) override
    {
        text = key == u"Named"_s ? u"Mit Namen"_s : QString();
    }
};

TEST_F(PageDataFlowDialog, KeyWithoutAName_ShowsTheKeyItself)
{
    // Declared before the dialog and so destroyed after it, which keeps the page control alive as
    // long as the dialog refers to it.
    TKeyedRoot root(nullptr);
    auto *page = new TPrintPage(new TPrintSection(&root));
    page->PageDataFlow->Value.PageDoOnlyPrintCondition = u"Bare"_s;
    TFormPrintPropertyDlgPageDataFlow dialog;
    dialog.Init(*page->PageDataFlow);
    // The extra parentheses are needed: the preprocessor would split the braced list at its commas
    // and see too many macro arguments.
    EXPECT_EQ(dialog.Keys(), (QStringList { QString(), u"Named"_s, u"Bare"_s }));
    EXPECT_EQ(Items(dialog.ConditionNotCombo),
        (QStringList { TranslateW(u"!!keine Bedingung"_s), u"Mit Namen"_s, u"Bare"_s }));
    EXPECT_EQ(dialog.ConditionOnlyCombo->currentIndex(), 2);
    dialog.ClickOk();
    EXPECT_EQ(page->PageDataFlow->Value.PageDoOnlyPrintCondition, u"Bare"_s);
    EXPECT_TRUE(page->PageDataFlow->Value.PageDoNotPrintCondition.isEmpty());
}

} // namespace
