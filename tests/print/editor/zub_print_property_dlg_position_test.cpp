// The position dialog offscreen: the area of the band or page the object
// lies in, the controls each anchoring enables, the miniature's outlines,
// and the position written back on OK through the stored form.

#include "print/editor/widgets/zub_print_property_dlg_position.h"

#include "print_editor_fixture.h"

#include "print/zub_print_layout_page_objects.h"
#include "print/zub_print_layout_structure.h"

#include "controls/zub_float_spin_edit.h"

#include <QCheckBox>
#include <QComboBox>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace editortest;

namespace
{

// A layout root with a section, a page and a band on it holding another band.
class PositionDlg : public TEditorDialogTest
{
protected:
    // Built from the top down, since each node is given its parent when it is created. The dialog
    // later walks this chain upwards to find the area and the margins.
    void SetUp() override
    {
        TEditorDialogTest::SetUp();
        root = std::make_unique<TPrintConfigBase>(nullptr);
        section = new TPrintSection(root.get());
        page = new TPrintPage(section);
        outer = new TPrintBand(page);
        // The fractions are there for the rounding checks: 1500.4 must become 1500 and 600.6 must
        // become 601.
        outer->Pos->Position = { 100, 200, 1500.4, 600.6 };
        inner = new TPrintBand(outer);
    }

    // Holds the top of the tree; the pointers below are plain references into it.
    std::unique_ptr<TPrintConfigBase> root;
    TPrintSection *section = nullptr;
    TPrintPage *page = nullptr;
    TPrintBand *outer = nullptr;
    TPrintBand *inner = nullptr;
};

TEST_F(PositionDlg, InsideABand_TheBandIsThePageWithoutMargins)
{
    // Margins other than zero, so that the empty margins expected below prove they are left out
    // inside a band and are not simply unset.
    root->POffset->Offset = { 150, 120, 200, 100 };
    TFormPrintPropertyDlgPosition dialog;
    dialog.LoadProperty(*inner->Pos, MassSystemCm);
    EXPECT_EQ(dialog.PageWidth, 1500);
    EXPECT_EQ(dialog.PageHeight, 601);
    EXPECT_EQ(dialog.BackMargin, TPrintPoint());
    EXPECT_EQ(dialog.FrontMargin, TPrintPoint());
}

// The outer band lies directly on the page, so the paper counts here and not a band. Landscape
// swaps the two A4 sides.
TEST_F(PositionDlg, OnALandscapePage_A4Is2970By2100WithTheMarginsOfBothSides)
{
    page->QuerDruck->Value = true;
    // the section's margins are the nearest above the page
    root->POffset->Offset = { 1, 1, 1, 1 };
    // The first two values are the back side's margin and the last two the front side's, each
    // rounded: 150.4 gives 150 and 99.6 gives 100. If the search went past the section, the root's
    // 1s would appear instead.
    section->POffset->Offset = { 150.4, 120, 200, 99.6 };
    TFormPrintPropertyDlgPosition dialog;
    dialog.LoadProperty(*outer->Pos, MassSystemCm);
    EXPECT_EQ(dialog.PageWidth, 2970);
    EXPECT_EQ(dialog.PageHeight, 2100);
    EXPECT_EQ(dialog.BackMargin, MakePrintPoint(150, 120));
    EXPECT_EQ(dialog.FrontMargin, MakePrintPoint(200, 100));
}

TEST_F(PositionDlg, WithoutOwner_TheDefaultsStay)
{
    // Without an owner there is no page or band to ask, so the dialog keeps an upright A4 sheet.
    TPrintPropertyPosition loose(u"Pos"_s, nullptr, u"!!Position"_s);
    TFormPrintPropertyDlgPosition dialog;
    dialog.LoadProperty(loose, MassSystemInch);
    EXPECT_EQ(dialog.PageWidth, 2100);
    EXPECT_EQ(dialog.PageHeight, 2970);
    // 254 tenth-millimetres per inch
    loose.Position.X = 254;
    // The edits are filled on loading, so the changed X shows only after the property is loaded
    // again.
    dialog.LoadProperty(loose, MassSystemInch);
    EXPECT_DOUBLE_EQ(dialog.EditX->Value(), 1.0);
}

// One row per anchoring; the flags say which controls must stay enabled.
struct TAnchorCase {
    const char *Name;
    // The index in the anchoring combo box.
    int Anchoring;
    // One flag for both X and Y, which are enabled or disabled together.
    bool XY;
    bool Width;
    bool Height;
    bool AutoHeight;
};

class PositionAnchoring : public PositionDlg, public testing::WithParamInterface<TAnchorCase>
{
};

TEST_P(PositionAnchoring, EnablesTheControlsTheAnchoringLeavesFree)
{
    // Has to be set before loading. Without it the dialog does not offer automatic height, and the
    // last column could not be tested.
    outer->Pos->Position.AutoHeightAllowed = true;
    TFormPrintPropertyDlgPosition dialog;
    dialog.LoadProperty(*outer->Pos, MassSystemCm);
    dialog.ComboBoxPos->setCurrentIndex(GetParam().Anchoring);
    EXPECT_EQ(dialog.EditX->isEnabled(), GetParam().XY);
    EXPECT_EQ(dialog.EditY->isEnabled(), GetParam().XY);
    EXPECT_EQ(dialog.EditWidth->isEnabled(), GetParam().Width);
    EXPECT_EQ(dialog.EditHeight->isEnabled(), GetParam().Height);
    EXPECT_EQ(dialog.CheckBoxAutoHeight->isEnabled(), GetParam().AutoHeight);
}

// An anchored object takes over one dimension of its area: at the top or bottom it spans the
// width, so only the height is free, and at the left or right it is the other way round. Automatic
// height remains only for the free position and the top.
INSTANTIATE_TEST_SUITE_P(Kinds, PositionAnchoring,
    testing::Values(TAnchorCase { "Normal", 0, true, true, true, true },
        TAnchorCase { "Top", 1, false, false, true, true },
        TAnchorCase { "Bottom", 2, false, false, true, false },
        TAnchorCase { "Left", 3, false, true, false, false },
        TAnchorCase { "Right", 4, false, true, false, false }),
    [](const testing::TestParamInfo<TAnchorCase> &info) { return std::string(info.param.Name); });

TEST_F(PositionDlg, Miniature_MapsThePageAndTheOutlinesOfEachAnchoring)
{
    outer->Pos->Position = { 100, 200, 1000, 500 };
    section->POffset->Offset = { 0, 0, 300, 0 };
    TFormPrintPropertyDlgPosition dialog;
    dialog.LoadProperty(*outer->Pos, MassSystemCm);
    // 0.9 x 297 / 2970 = 0.09 pixels per tenth-millimetre
    const QSize box(297, 297);
    // A4 is 2100 x 2970, so at 0.09 the page is 189 pixels wide and 267.3 high. Centred in 297
    // that gives 54 on the left and 14.85, rounded to 15, at the top. QRect takes both corners as
    // inside, so the two points are the edges themselves.
    EXPECT_EQ(dialog.PagePixels(box), QRect(QPoint(54, 15), QPoint(243, 282)));
    const QList<QRect> normal = dialog.OutlinePixels(box);
    ASSERT_EQ(normal.size(), 2);
    // back side at X 100, front side moved by the front margin 300
    EXPECT_EQ(normal[0], QRect(QPoint(63, 33), QPoint(153, 78)));
    EXPECT_EQ(normal[1], QRect(QPoint(90, 33), QPoint(180, 78)));

    dialog.ComboBoxPos->setCurrentIndex(ppTop);
    // An anchored object has one outline only. It runs along the page edge, and its free dimension
    // keeps its size: the height of 500 is 45 pixels, from 15 to 60 at the top and from 237 to 282
    // at the bottom.
    EXPECT_EQ(dialog.OutlinePixels(box), QList<QRect>({ QRect(QPoint(54, 15), QPoint(243, 60)) }));
    dialog.ComboBoxPos->setCurrentIndex(ppBottom);
    EXPECT_EQ(
        dialog.OutlinePixels(box), QList<QRect>({ QRect(QPoint(54, 237), QPoint(243, 282)) }));
    dialog.ComboBoxPos->setCurrentIndex(ppLeft);
    // Here the width stays free: 1000 is 90 pixels, measured from the left edge at 54 or back from
    // the right edge at 243.
    EXPECT_EQ(dialog.OutlinePixels(box), QList<QRect>({ QRect(QPoint(54, 15), QPoint(144, 282)) }));
    dialog.ComboBoxPos->setCurrentIndex(ppRight);
    EXPECT_EQ(
        dialog.OutlinePixels(box), QList<QRect>({ QRect(QPoint(153, 15), QPoint(243, 282)) }));
}

TEST_F(PositionDlg, WithoutAutoHeightOffered_TheBoxIsHiddenAndOkStoresItOff)
{
    // The stored value says on although automatic height is not offered here. Loading leaves the
    // hidden box unchecked, so OK writes it back as off.
    outer->Pos->Position.AutoHeight = true;
    TFormPrintPropertyDlgPosition dialog;
    dialog.LoadProperty(*outer->Pos, MassSystemCm);
    EXPECT_TRUE(dialog.CheckBoxAutoHeight->isHidden());
    EXPECT_FALSE(dialog.CheckBoxAutoHeight->isChecked());
    EXPECT_TRUE(dialog.PanelMaxHeight->isHidden());
    dialog.ButtonPanelClickOk();
    EXPECT_FALSE(outer->Pos->Position.AutoHeight);
    EXPECT_FALSE(outer->Pos->Position.AutoHeightAllowed);
}

TEST_F(PositionDlg, OkThroughDoEdit_WritesEveryValueBackThroughTheStoredForm)
{
    outer->Pos->Position.AutoHeightAllowed = true;
    // A copy, so the comparison after Cancel does not look at the object under test twice.
    const TPrintPosition before = outer->Pos->Position;
    zubtest::WhenModalShown([](QWidget *shown) {
        auto *dialog = qobject_cast<TFormPrintPropertyDlgPosition *>(shown);
        ASSERT_NE(dialog, nullptr);
        // Changes a value before cancelling, so that an edit written through too early would show.
        dialog->EditX->SetValue(3.5);
        ClickButton(dialog->ButtonPanel, btAbbrechen);
    });
    EXPECT_EQ(outer->Pos->DoEdit(QPoint()), 2);
    EXPECT_TRUE(outer->Pos->Position.IsEqual(before));

    zubtest::WhenModalShown([](QWidget *shown) {
        auto *dialog = qobject_cast<TFormPrintPropertyDlgPosition *>(shown);
        ASSERT_NE(dialog, nullptr);
        EXPECT_FALSE(dialog->CheckBoxAutoHeight->isHidden());
        // Ticking the box brings up the limits for the greatest and the least height, which are
        // filled in below.
        QTest::mouseClick(dialog->CheckBoxAutoHeight, Qt::LeftButton);
        EXPECT_FALSE(dialog->PanelMaxHeight->isHidden());
        EXPECT_FALSE(dialog->PanelMinHeight->isHidden());
        // The edits work in centimetres and the position in tenths of a millimetre, so 3.5 is
        // stored as 350.
        dialog->EditX->SetValue(3.5);
        dialog->EditY->SetValue(1.25);
        dialog->EditWidth->SetValue(12.3456);
        dialog->EditHeight->SetValue(2);
        dialog->EditHeightMax->SetValue(8);
        dialog->EditHeightMin->SetValue(0.5);
        // "Oben": X, Y and width are disabled but written back as they stand
        dialog->ComboBoxPos->setCurrentIndex(ppTop);
        ClickButton(dialog->ButtonPanel, btOK);
    });
    EXPECT_EQ(outer->Pos->DoEdit(QPoint()), 1);
    TPrintPropertyPosition stored(u"Pos"_s, nullptr, u"!!Position"_s);
    // The receiving position has to offer automatic height as the source does, and this is set
    // before the stored form is read.
    stored.Position.AutoHeightAllowed = true;
    StoreAndRead(*outer->Pos, stored);
    const TPrintPosition &p = stored.Position;
    EXPECT_DOUBLE_EQ(p.X, 350);
    EXPECT_DOUBLE_EQ(p.Y, 125);
    // Four decimals in centimetres make 1234.56; the tolerance leaves room for rounding in the
    // edit and in the stored form.
    EXPECT_NEAR(p.Width, 1234.56, 0.005);
    EXPECT_DOUBLE_EQ(p.Height, 200);
    EXPECT_DOUBLE_EQ(p.HeightMax, 800);
    EXPECT_DOUBLE_EQ(p.HeightMin, 50);
    EXPECT_EQ(p.Placement, ppTop);
    EXPECT_TRUE(p.AutoHeight);
}

} // namespace
