// The row filter editor offscreen: filter and row mode, the row height in
// the layout's unit, the grid of an empty filter, the test with its input
// boxes, the element dialog on operators and fields, and the filter written
// back through DoEdit only on OK.

#include "print/editor/widgets/zub_dlg_print_row_property.h"

#include "print_editor_fixture.h"

#include "print/editor/widgets/zub_print_property_dlg_database_field_help_dlg.h"

#include "authoring/widgets/zub_edit_tool_bar.h"
#include "controls/zub_adv_string_grid.h"
#include "controls/zub_float_spin_edit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace editortest;

namespace
{

// Runs the row filter dialog and its element dialog without a user. Tests put items into the
// property behind Filter(), then either load a dialog directly and call its actions, or go through
// Execute or DoEdit, which open it modally. A modal call blocks, so the handler that operates the
// dialog has to be registered with WhenModalShown beforehand. The dialog edits a working filter of
// its own. Results are therefore looked up in the grid and WorkingFilter() before OK, and in
// Filter() or the project file after it.
class RowPropertyDlg : public TEditorDialogTest
{
protected:
    // The field is built in a unique_ptr and moved into the item, which owns it from then on. The
    // kind decides how the filter test treats the value: tdkDatabase asks for an input,
    // tdkFixedText is used as it stands.
    static TPrintRowFilterItem Field(const QString &value, quint8 kind)
    {
        auto field = std::make_unique<TPrintPropertyTextDataField>();
        field->ValueTyp = kind;
        field->Value = value;
        return TPrintRowFilterItem::MakeField(std::move(field));
    }
    TPrintPropertyRowFilter &Filter() { return *Node->Filter; }
    // Types the answer into the next input box and presses OK (or cancel).
    static void AnswerInput(const QString &answer, bool ok, std::function<void()> then = {})
    {
        // The handler runs after this function has returned, so it captures the answer and the
        // follow-up by value.
        zubtest::WhenModalShown([answer, ok, then](QWidget *dialog) {
            auto *edit = dialog->findChild<QLineEdit *>(u"Edit"_s);
            ASSERT_NE(edit, nullptr);
            edit->setText(answer);
            // The follow-up comes before the click: the click closes this box and the next modal
            // one may open at once, so its handler must already be registered.
            if (then)
                then();
            dialog->findChild<QPushButton *>(ok ? u"OKButton"_s : u"CancelButton"_s)->click();
        });
    }
    // Ends the next modal dialog through done(), so no button name has to be known, unlike in
    // AnswerInput.
    static void CloseInfo()
    {
        zubtest::WhenModalShown([](QWidget *dialog) {
            if (auto *box = qobject_cast<QDialog *>(dialog))
                box->done(QDialog::Accepted);
        });
    }
};

TEST_F(RowPropertyDlg, EmptyFilter_OneEmptyColumn_EditingChangesNothing)
{
    TFormDlgPrintRowProperty dialog;
    dialog.Load(100, true, Filter(), MassSystemCm, true, 0, false);
    // The grid keeps one blank column for an empty filter. Cell takes the column first and then
    // the row, and the element texts stand in row 1.
    EXPECT_EQ(dialog.GridFilter->ColCount(), 1);
    EXPECT_EQ(dialog.GridFilter->Cell(0, 1), QString());
    dialog.EditCurrent();
    dialog.MoveLeft();
    dialog.MoveRight();
    dialog.DeleteCurrent();
    // None of the four actions above has an element to work on, and the blank column must not be
    // turned into one.
    EXPECT_EQ(dialog.WorkingFilter().GetItemCount(), 0);
    // the tool bar mirrors the popup menu
    EXPECT_TRUE(dialog.ToolBar->IsInStep());

    dialog.NewOperator(u"("_s);
    dialog.NewOperator(u")"_s);
    // The first operator takes the place of the blank column and the second goes in behind it, so
    // there are two columns and not three, with the last one inserted as the current one.
    EXPECT_EQ(dialog.GridFilter->ColCount(), 2);
    EXPECT_EQ(dialog.GridFilter->Cell(0, 1), u"("_s);
    EXPECT_EQ(dialog.GridFilter->Cell(1, 1), u")"_s);
    EXPECT_EQ(dialog.Editor().Current(), 1);
    EXPECT_EQ(dialog.GridFilter->Col(), 1);
    // the grid's current column is the one the actions work on
    dialog.GridFilter->setCurrentIndex(dialog.GridFilter->model()->index(1, 0));
    // The model index above is row 1, column 0, so "(" goes and ")" moves up to column 0. Had the
    // editor stayed on column 1, "(" would be left instead.
    dialog.DeleteCurrent();
    EXPECT_EQ(dialog.GridFilter->Cell(0, 1), u")"_s);
}

TEST_F(RowPropertyDlg, RowMode_HeightTypedInCmIsStoredInWholeTenthMillimetres)
{
    // Heights are in tenths of a millimetre: 50 is 5 mm, which the dialog shows as 0.5 cm.
    double height = 50;
    bool autoHeight = false;
    zubtest::WhenModalShown([](QWidget *shown) {
        auto *dialog = qobject_cast<TFormDlgPrintRowProperty *>(shown);
        ASSERT_NE(dialog, nullptr);
        EXPECT_FALSE(dialog->pnlRow->isHidden());
        EXPECT_EQ(dialog->windowTitle(), u"Zeileneigenschaften"_s);
        EXPECT_DOUBLE_EQ(dialog->EditSize->Value(), 0.5);
        dialog->EditSize->SetValue(0.456);
        QTest::mouseClick(dialog->cb_AutoHeight, Qt::LeftButton);
        dialog->NewOperator(u"and"_s);
        ClickButton(dialog->ButtonPanel, btOK);
    });
    // Execute returns only after the handler has clicked OK, and hands the results back through
    // its reference arguments.
    EXPECT_TRUE(TFormDlgPrintRowProperty::Execute(
        height, autoHeight, Filter(), MassSystemCm, true, 0, true));
    // 0.456 cm is 45.6 tenths of a millimetre, rounded to 46.
    EXPECT_DOUBLE_EQ(height, 46);
    EXPECT_TRUE(autoHeight);
    EXPECT_EQ(Filter().GetItemCount(), 1);
}

TEST_F(RowPropertyDlg, FilterModeThroughDoEdit_HidesTheRow_WritesTheFilterOnlyOnOk)
{
    zubtest::WhenModalShown([](QWidget *shown) {
        auto *dialog = qobject_cast<TFormDlgPrintRowProperty *>(shown);
        ASSERT_NE(dialog, nullptr);
        dialog->NewOperator(u"or"_s);
        ClickButton(dialog->ButtonPanel, btAbbrechen);
    });
    // DoEdit reports the dialog's result: 2 for cancel here, 1 for OK below.
    EXPECT_EQ(Filter().DoEdit(QPoint()), 2);
    EXPECT_EQ(Filter().GetItemCount(), 0);

    zubtest::WhenModalShown([](QWidget *shown) {
        auto *dialog = qobject_cast<TFormDlgPrintRowProperty *>(shown);
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(dialog->pnlRow->isHidden());
        EXPECT_EQ(dialog->windowTitle(), u"Filtereigenschaften"_s);
        dialog->NewOperator(u"("_s);
        dialog->NewOperator(u")"_s);
        // After the two insertions ")" is current, and moving it left puts it before "(". The
        // reversed order shows that the stored filter follows the moves and not the order of
        // input.
        dialog->MoveLeft();
        ClickButton(dialog->ButtonPanel, btOK);
    });
    EXPECT_EQ(Filter().DoEdit(QPoint()), 1);
    const QString path = u"PRINT\\Objects\\o1\\Filter"_s;
    Filter().SaveToConfig(*Config, path);
    // Stored elements are numbered from 1, so No1 is the item at index 0.
    EXPECT_EQ(Config->ReadString(path + u"\\Values\\No1\\Value"_s, QString()), u")"_s);
    EXPECT_EQ(Config->ReadString(path + u"\\Values\\No2\\Value"_s, QString()), u"("_s);
}

TEST_F(RowPropertyDlg, Test_TypedValueEqualToTheFixedTextShowsOne)
{
    Filter().InsertItem(0, Field(u"MAT.M_TEXT"_s, tdkDatabase));
    Filter().InsertItem(1, TPrintRowFilterItem::MakeOperator(u"="_s));
    Filter().InsertItem(2, Field(u"v"_s, tdkFixedText));
    TFormDlgPrintRowProperty dialog;
    dialog.Load(100, true, Filter(), MassSystemCm, true, 0, false);
    // Only the database field asks for a value, so one answer is enough. CloseInfo is registered
    // from within it for the box that shows the result.
    AnswerInput(u"v"_s, true, [] { CloseInfo(); });
    EXPECT_TRUE(dialog.RunTest());
    // The typed value replaces the field name, both texts appear in quotes, and the 1 after the
    // last equals sign is the result for a match.
    EXPECT_EQ(dialog.LastTestText, u"\"v\"=\"v\" = 1"_s);
    // the filter itself has no test values
    EXPECT_EQ(Filter().GetField(0)->DbValue.Text, QString());
}

TEST_F(RowPropertyDlg, Test_CancelForTheSecondFieldEndsSilently_FirstKeepsItsValue)
{
    Filter().InsertItem(0, Field(u"MAT.M_TEXT"_s, tdkDatabase));
    Filter().InsertItem(1, TPrintRowFilterItem::MakeOperator(u"="_s));
    Filter().InsertItem(2, Field(u"KATALOG.K_POS"_s, tdkDatabase));
    TFormDlgPrintRowProperty dialog;
    dialog.Load(100, true, Filter(), MassSystemCm, true, 0, false);
    // Two database fields mean two input boxes in turn. The first answer registers the second,
    // which types a text and then cancels.
    AnswerInput(u"erste"_s, true, [] { AnswerInput(u"zweite"_s, false); });
    EXPECT_FALSE(dialog.RunTest());
    EXPECT_EQ(dialog.LastTestText, QString());
    // The typed value is kept in the working filter, even though the run was broken off.
    EXPECT_EQ(dialog.WorkingFilter().GetField(0)->DbValue.Text, u"erste"_s);
}

TEST_F(RowPropertyDlg, Test_MalformedFilterShowsTheEvaluatorsError)
{
    Filter().InsertItem(0, TPrintRowFilterItem::MakeOperator(u"("_s));
    TFormDlgPrintRowProperty dialog;
    dialog.Load(100, true, Filter(), MassSystemCm, true, 0, false);
    CloseInfo();
    // RunTest returns true for a filter that cannot be evaluated as well; false stands for a
    // cancelled input. The error shows only in the text, which lacks the closing 1 or 0. With no
    // field in the filter, no input box comes first.
    EXPECT_TRUE(dialog.RunTest());
    EXPECT_FALSE(dialog.LastTestText.isEmpty());
    EXPECT_FALSE(
        dialog.LastTestText.endsWith(u" = 1"_s) || dialog.LastTestText.endsWith(u" = 0"_s));
}

TEST_F(RowPropertyDlg, ElementDialog_OperatorOutsideTheListIsKept_ChosenOneWritten)
{
    // The dialog writes to this item on OK without being passed it again, so the item is declared
    // first and outlives the dialog.
    TPrintRowFilterItem item = TPrintRowFilterItem::MakeOperator(u"<="_s);
    TFormDlgPrintRowPropertyFilterField dialog;
    dialog.Load(item, Root, true, 0);
    EXPECT_EQ(dialog.Notebook->currentWidget(), dialog.tshFelder);
    // With no entry selected, OK has nothing to write and must leave "<=" alone.
    EXPECT_EQ(dialog.ComboBoxOP->currentIndex(), -1);
    dialog.ButtonPanelClickOk();
    EXPECT_EQ(item.Operator->Operator, u"<="_s);

    TFormDlgPrintRowPropertyFilterField again;
    again.Load(item, Root, true, 0);
    // findText gives -1 for a missing entry, which would keep "<=", so the last check also proves
    // that "not like" is in the list.
    again.ComboBoxOP->setCurrentIndex(again.ComboBoxOP->findText(u"not like"_s));
    again.ButtonPanelClickOk();
    EXPECT_EQ(item.Operator->Operator, u"not like"_s);
}

TEST_F(RowPropertyDlg, ElementDialog_FieldEditedOnACopyUntilOk)
{
    Root->Kind = 0;
    Root->Languages = 5;
    Root->ControlFile = true;
    TPrintRowFilterItem item = Field(u"KATALOG.K_POS"_s, tdkDatabase);
    {
        TFormDlgPrintRowPropertyFilterField dialog;
        dialog.Load(item, Root, true, 0);
        // The picker is used through its pointer from here on, so the test stops if there is none.
        ASSERT_NE(dialog.Picker, nullptr);
        EXPECT_EQ(dialog.Notebook->currentWidget(), dialog.tshStandard);
        // filter fields: the hierarchy function only
        EXPECT_EQ(dialog.Picker->Functions(), QStringList({ u"Hirarchy"_s }));
        dialog.Picker->EditDataBase->setText(u"MAT.M_TEXT"_s);
        // ApplyToField carries the edit text only as far as the dialog's working field; the item
        // is still unchanged.
        dialog.Picker->ApplyToField();
        EXPECT_EQ(dialog.WorkingField().Value, u"MAT.M_TEXT"_s);
        EXPECT_EQ(item.Field->Value, u"KATALOG.K_POS"_s);
        dialog.reject();
    }
    EXPECT_EQ(item.Field->Value, u"KATALOG.K_POS"_s);

    TFormDlgPrintRowPropertyFilterField dialog;
    dialog.Load(item, Root, true, 0);
    dialog.Picker->EditDataBase->setText(u"MAT.M_TEXT"_s);
    dialog.Picker->ApplyToField();
    // The same edit as above, this time ended with OK, which copies the working field into the
    // item.
    dialog.ButtonPanelClickOk();
    EXPECT_EQ(item.Field->Value, u"MAT.M_TEXT"_s);
}

} // namespace
