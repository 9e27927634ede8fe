// The form-field style editor offscreen: the box count and the lines new
// boxes take, the line lists for all boxes and for one, the sizes in the
// layout's unit, the preview the form field draws, and what OK and cancel
// leave in the style.

#include "print/editor/widgets/zub_formular_field_dlg.h"

#include "print_editor_fixture.h"

#include "print/zub_print_layout_data_text.h"
#include "print/zub_print_layout_page_control.h"
#include "print/zub_print_layout_values.h"

#include "controls/zub_float_spin_edit.h"
#include "controls/zub_pen_width_combo.h"

#include <QComboBox>
#include <QLabel>
#include <QScrollArea>
#include <QSpinBox>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace editortest;

namespace
{

using TLines = std::array<int, 4>;

// Tests the editor for the boxes of a form field, mostly on a style with two boxes whose lines
// differ. Init gives the dialog a working copy, the controls change that copy, and OK writes it
// back to the style. Line numbers are compared as four values in the order left, right, top,
// bottom, the same order as the dialog's line lists. LinesOf reads them from a style and Shown
// from the lists, so both sides can be compared directly.
TLines LinesOf(const TPrintPropertyFormularFieldStyle &style, int cell)
{
    const TPrintPropertyFormularFieldElement &box = *style.GetCell(cell);
    return { box.LineLeft, box.LineRight, box.LineTop, box.LineBottom };
}

class FormularFieldDlg : public TEditorDialogTest
{
protected:
    void SetUp() override
    {
        TEditorDialogTest::SetUp();
        // The object is created below Root, and Style points into it; the fixture deletes neither.
        Object = new TPrintDataTextFormularObject(Root);
        Style = Object->FormularFieldOptions;
        Style->SetCellCount(2);
        *Style->GetCell(1) = TPrintPropertyFormularFieldElement { 3, 4, 0, 2 };
    }
    // A list's index is the line number itself: 0 is no line, and -1 means that nothing is
    // selected.
    static TLines Shown(const TFormFormularFieldDlg &dialog)
    {
        TLines shown {};
        for (size_t i = 0; i < shown.size(); ++i)
            shown[i] = dialog.LineCombos[i]->currentIndex();
        return shown;
    }

    TPrintDataTextFormularObject *Object = nullptr;
    TPrintPropertyFormularFieldStyle *Style = nullptr;
};

TEST_F(FormularFieldDlg, RaisingTheCount_CopiesTheLastBox_LoweringRemovesFromTheEnd)
{
    TFormFormularFieldDlg dialog;
    dialog.Init(*Style);
    EXPECT_EQ(dialog.EditCharCount->value(), 2);
    // One entry for all boxes and one for each box, so box n stands at index n, although GetCell
    // counts from 0.
    EXPECT_EQ(dialog.ComboBoxFieldSelect->count(), 3);
    dialog.EditCharCount->setValue(4);
    // The reference is taken once and read again after later changes, which relies on the dialog
    // keeping the same working style.
    const TPrintPropertyFormularFieldStyle &work = dialog.WorkingCopy();
    ASSERT_EQ(work.GetCellCount(), 4);
    EXPECT_EQ(LinesOf(work, 0), (TLines { 1, 1, 0, 1 }));
    // Boxes 2 and 3 are new and both repeat box 1, the last one before the count was raised.
    EXPECT_EQ(LinesOf(work, 2), (TLines { 3, 4, 0, 2 }));
    EXPECT_EQ(LinesOf(work, 3), (TLines { 3, 4, 0, 2 }));
    EXPECT_EQ(dialog.ComboBoxFieldSelect->itemText(4), u"4"_s);
    // nothing before OK
    EXPECT_EQ(Style->GetCellCount(), 2);

    // the chosen box disappears: back to all of them
    dialog.ComboBoxFieldSelect->setCurrentIndex(4);
    // Index 4 stood for the last of four boxes. With one box left, the selection has to return to
    // entry 0, or the line lists would refer to a removed box.
    dialog.EditCharCount->setValue(1);
    EXPECT_EQ(work.GetCellCount(), 1);
    EXPECT_EQ(dialog.ComboBoxFieldSelect->count(), 2);
    EXPECT_EQ(dialog.ComboBoxFieldSelect->currentIndex(), 0);
    EXPECT_EQ(LinesOf(work, 0), (TLines { 1, 1, 0, 1 }));
}

TEST_F(FormularFieldDlg, AllBoxes_DifferentLinesShowNoSelection_AChoiceAppliesToEveryBox)
{
    TFormFormularFieldDlg dialog;
    dialog.Init(*Style);
    EXPECT_EQ(dialog.ComboBoxFieldSelect->currentText(), u"Alle"_s);
    EXPECT_EQ(dialog.LineCombos[3]->itemText(0), u"Keine Linie"_s);
    // "Keine Linie" and ten lines.
    EXPECT_EQ(dialog.LineCombos[0]->count(), 11);
    // only the top lines agree
    EXPECT_EQ(Shown(dialog), (TLines { -1, -1, 0, -1 }));
    dialog.LineCombos[3]->setCurrentIndex(5);
    const TPrintPropertyFormularFieldStyle &work = dialog.WorkingCopy();
    EXPECT_EQ(work.GetCell(0)->LineBottom, 5);
    EXPECT_EQ(work.GetCell(1)->LineBottom, 5);
    EXPECT_EQ(Shown(dialog), (TLines { -1, -1, 0, 5 }));

    // one box: its own lines, a change reaches only that box
    dialog.ComboBoxFieldSelect->setCurrentIndex(2);
    // Entry 2 is the box at index 1: its own 3, 4, 0 and the 5 just given to every box.
    EXPECT_EQ(Shown(dialog), (TLines { 3, 4, 0, 5 }));
    dialog.LineCombos[0]->setCurrentIndex(0);
    EXPECT_EQ(LinesOf(work, 1), (TLines { 0, 4, 0, 5 }));
    EXPECT_EQ(LinesOf(work, 0), (TLines { 1, 1, 0, 5 }));
}

TEST_F(FormularFieldDlg, SizesInInches_AreStoredInTenthMillimetresOnOk)
{
    // 127 tenths of a millimetre are 12.7 mm, or half an inch.
    Style->Width = 127;
    TFormFormularFieldDlg dialog(MassSystemInch);
    dialog.Init(*Style);
    EXPECT_EQ(dialog.findChild<QLabel *>(u"EditWidthUnit"_s)->text(), u"inch"_s);
    EXPECT_EQ(dialog.findChild<QLabel *>(u"EditHeightUnit"_s)->text(), u"inch"_s);
    EXPECT_DOUBLE_EQ(dialog.EditWidth->Value(), 0.5);
    dialog.EditHeight->SetValue(0.25);
    dialog.ClickOk();
    EXPECT_DOUBLE_EQ(Style->Width, 127);
    // 0.25 inch is 6.35 mm, so 63.5 tenths; the fraction is kept and not rounded to a whole tenth.
    EXPECT_DOUBLE_EQ(Style->Height, 63.5);
    EXPECT_EQ(Style->GetCellCount(), 2);
}

TEST_F(FormularFieldDlg, Preview_DrawsTheBoxesOfTheNodesSize)
{
    TPrintPosition position = Object->Pos->Position;
    position.X = 700;
    position.Width = 400;
    position.Height = 200;
    Object->Pos->SetPosition(position);
    Object->BackColor->Transparent = false;
    Object->BackColor->Color = 0x0000FF;
    TFormFormularFieldDlg dialog;
    dialog.Init(*Style);
    dialog.show();
    // 0.49 pixels per tenth-millimetre, plus 10
    EXPECT_EQ(dialog.pbPreview->size(), QSize(206, 108));
    const QImage picture = dialog.pbPreview->grab().toImage();
    int dark = 0;
    bool red = false;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const QColor colour = picture.pixelColor(x, y);
            // Dark pixels are those of the box lines. Only a minimum is checked below, so the test
            // does not hang on the exact drawing.
            if (colour.lightness() < 60)
                ++dark;
            // The low green value keeps white pixels from counting as red.
            if (colour.red() > 200 && colour.green() < 80)
                red = true;
        }
    }
    EXPECT_GT(dark, 20);
    // no background in the preview, and the node keeps its own
    EXPECT_FALSE(red);
    EXPECT_FALSE(Object->BackColor->Transparent);

    // without a node: the boxes' size
    TPrintPropertyFormularFieldStyle alone(u"Style"_s, nullptr, u"Style"_s);
    alone.SetCellCount(4);
    TFormFormularFieldDlg other;
    other.Init(alone);
    // Less the 10 pixels, 98 × 39 at the same scale is about 200 × 80 tenths of a millimetre, so
    // about 50 for each of the four boxes.
    EXPECT_EQ(other.pbPreview->size(), QSize(108, 49));
}

TEST_F(FormularFieldDlg, DoEdit_OkTakesTheWorkingCopy_CancelKeepsTheStyle)
{
    zubtest::WhenModalShown([](QWidget *shown) {
        auto *dialog = qobject_cast<TFormFormularFieldDlg *>(shown);
        ASSERT_NE(dialog, nullptr);
        dialog->EditCharCount->setValue(5);
        ClickButton(dialog->ButtonPanel, btAbbrechen);
    });
    EXPECT_EQ(Style->DoEdit(QPoint()), mrCancel);
    EXPECT_EQ(Style->GetCellCount(), 2);

    zubtest::WhenModalShown([](QWidget *shown) {
        auto *dialog = qobject_cast<TFormFormularFieldDlg *>(shown);
        ASSERT_NE(dialog, nullptr);
        dialog->EditCharCount->setValue(5);
        ClickButton(dialog->ButtonPanel, btOK);
    });
    EXPECT_EQ(Style->DoEdit(QPoint()), mrOk);
    // A new style read from the project file, so its five boxes can come only from what was
    // stored.
    TPrintPropertyFormularFieldStyle stored(u"FormularFieldOptions"_s, nullptr, QString());
    StoreAndRead(*Style, stored);
    ASSERT_EQ(stored.GetCellCount(), 5);
    // The fifth box is a copy of the second, made when the count rose from 2 to 5.
    EXPECT_EQ(LinesOf(stored, 4), (TLines { 3, 4, 0, 2 }));
}

} // namespace
