// The frame editor offscreen: the side hit test of the preview, clicks on
// the sides with the line widths, the kinds of the thumbnail list, and what
// OK and Cancel leave in the frame property and its stored form.

#include "print/editor/widgets/zub_rahmen_dlg.h"

#include "print_editor_fixture.h"

#include "print/zub_print_layout_geometry.h"

#include <QComboBox>
#include <QLabel>
#include <QListWidget>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace editortest;

namespace
{

struct THitCase {
    const char *Name;
    int X;
    int Y;
    TRahmenSide Side;
};

class RahmenHitTest : public testing::TestWithParam<THitCase>
{
};

TEST_P(RahmenHitTest, FindsTheSideLaterTestsOverridingEarlierOnes)
{
    EXPECT_EQ(RahmenSideAt(GetParam().X, GetParam().Y), GetParam().Side);
}

INSTANTIATE_TEST_SUITE_P(Points, RahmenHitTest,
    testing::Values(THitCase { "TopEdge", 60, 14, rsTop }, THitCase { "TopLow", 60, 22, rsTop },
        THitCase { "LeftOverridesTop", 20, 20, rsLeft },
        THitCase { "BottomOverridesLeft", 20, 100, rsBottom },
        THitCase { "Right", 109, 60, rsRight }, THitCase { "RightOuter", 117, 60, rsRight },
        THitCase { "BottomOverridesRight", 113, 101, rsBottom },
        THitCase { "Inside", 60, 60, rsNone }, THitCase { "JustAboveTop", 60, 13, rsNone },
        THitCase { "JustRightOfLeft", 24, 60, rsNone },
        THitCase { "BelowBottom", 60, 106, rsNone }),
    [](const testing::TestParamInfo<THitCase> &info) { return std::string(info.param.Name); });

class RahmenDlg : public TEditorDialogTest
{
protected:
    static TPrintFrame Contour(int width)
    {
        TPrintFrame frame;
        frame.SetKind(fkContour);
        frame.SetLineWidth(width);
        return frame;
    }
    void Click(TFormRahmenDlg &dialog, int x, int y)
    {
        QTest::mouseClick(dialog.pbPreview, Qt::LeftButton, {}, QPoint(x, y));
    }
};

TEST_F(RahmenDlg, CustomFromContour_ClickSwitchesOffAndChangesWidths)
{
    TPrintFrame frame = Contour(3);
    TFormRahmenDlg dialog;
    dialog.LoadFrame(frame);
    dialog.show();
    EXPECT_EQ(dialog.PenWidthCombo->currentIndex(), 2);
    // the kinds as thumbnails, only the marker of the chosen one
    EXPECT_EQ(dialog.List->viewMode(), QListView::IconMode);
    EXPECT_EQ(dialog.List->count(), 3);
    EXPECT_TRUE(dialog.Pfeil1->isVisible());
    EXPECT_FALSE(dialog.Pfeil0->isVisible());
    EXPECT_FALSE(dialog.Pfeil2->isVisible());

    // "Anpassen": four drawn sides of width 3
    dialog.List->setCurrentRow(2);
    dialog.ListClick();
    const TPrintFrame &work = dialog.WorkingFrame();
    EXPECT_EQ(work.Kind, fkCustom);
    for (const TPrintFrameSide *side : { &work.Left, &work.Top, &work.Right, &work.Bottom })
        EXPECT_EQ(*side, (TPrintFrameSide { true, 3 }));

    // the same width switches the top side off
    Click(dialog, 60, 18);
    EXPECT_FALSE(work.Top.Drawn);
    // another width keeps a drawn side on with the new width
    dialog.PenWidthCombo->setCurrentIndex(4);
    Click(dialog, 20, 60);
    EXPECT_EQ(work.Left, (TPrintFrameSide { true, 5 }));
    // an undrawn side comes on with the current width
    Click(dialog, 60, 18);
    EXPECT_EQ(work.Top, (TPrintFrameSide { true, 5 }));
    // only the working frame changed
    EXPECT_TRUE(frame.IsEqual(Contour(3)));
}

TEST_F(RahmenDlg, ClickWhileNone_SwitchesToCustomWithOnlyThatSide)
{
    TPrintFrame frame;
    TFormRahmenDlg dialog;
    dialog.LoadFrame(frame);
    dialog.show();
    dialog.PenWidthCombo->setCurrentIndex(1);
    Click(dialog, 60, 100);
    const TPrintFrame &work = dialog.WorkingFrame();
    EXPECT_EQ(dialog.List->currentRow(), 2);
    EXPECT_TRUE(dialog.Pfeil2->isVisible());
    EXPECT_EQ(work.Kind, fkCustom);
    EXPECT_EQ(work.Bottom, (TPrintFrameSide { true, 2 }));
    EXPECT_FALSE(work.Top.Drawn || work.Left.Drawn || work.Right.Drawn);
    // a click beside every side changes nothing
    Click(dialog, 60, 60);
    EXPECT_EQ(work.Bottom, (TPrintFrameSide { true, 2 }));
}

TEST_F(RahmenDlg, WidthChange_SetsAllSidesOnlyForContour)
{
    TPrintFrame frame = Contour(1);
    TFormRahmenDlg dialog;
    dialog.LoadFrame(frame);
    dialog.show();
    dialog.PenWidthCombo->setCurrentIndex(6);
    const TPrintFrame &work = dialog.WorkingFrame();
    for (const TPrintFrameSide *side : { &work.Left, &work.Top, &work.Right, &work.Bottom })
        EXPECT_EQ(side->Width, 7);

    dialog.List->setCurrentRow(2);
    dialog.ListClick();
    dialog.PenWidthCombo->setCurrentIndex(9);
    EXPECT_EQ(work.LineWidth, 10);
    EXPECT_EQ(work.Left.Width, 7);
}

TEST_F(RahmenDlg, Preview_DrawsTheDrawnSidesWithTheirWidths)
{
    TPrintFrame frame;
    frame.SetKind(fkCustom);
    frame.Top = { true, 5 };
    frame.LineWidth = 5;
    TFormRahmenDlg dialog;
    dialog.LoadFrame(frame);
    dialog.show();
    const QImage image = dialog.pbPreview->grab().toImage();
    // top line 5 wide: rows 16 to 20 black, 15 and 21 not
    EXPECT_EQ(image.pixelColor(60, 16), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(60, 20), QColor(Qt::black));
    EXPECT_NE(image.pixelColor(60, 15), QColor(Qt::black));
    EXPECT_NE(image.pixelColor(60, 21), QColor(Qt::black));
    // the left side is not drawn
    EXPECT_NE(image.pixelColor(19, 60), QColor(Qt::black));
}

TEST_F(RahmenDlg, OkThroughDoEdit_StoresTheChosenFrame_CancelLeavesIt)
{
    TPrintPropertyFrame property(u"Frame"_s, nullptr, u"!!Rahmen"_s);
    property.Frame = Contour(2);
    zubtest::WhenModalShown([](QWidget *shown) {
        auto *dialog = qobject_cast<TFormRahmenDlg *>(shown);
        ASSERT_NE(dialog, nullptr);
        QTest::mouseClick(dialog->pbPreview, Qt::LeftButton, {}, QPoint(113, 60));
        ClickButton(dialog->ButtonPanel, btAbbrechen);
    });
    EXPECT_EQ(property.DoEdit(QPoint()), 2);
    EXPECT_TRUE(property.Frame.IsEqual(Contour(2)));

    zubtest::WhenModalShown([](QWidget *shown) {
        auto *dialog = qobject_cast<TFormRahmenDlg *>(shown);
        ASSERT_NE(dialog, nullptr);
        // the right side off (width 2 is the current one)
        QTest::mouseClick(dialog->pbPreview, Qt::LeftButton, {}, QPoint(113, 60));
        ClickButton(dialog->ButtonPanel, btOK);
    });
    EXPECT_EQ(property.DoEdit(QPoint()), 1);
    TPrintPropertyFrame stored(u"Frame"_s, nullptr, u"!!Rahmen"_s);
    StoreAndRead(property, stored);
    EXPECT_EQ(stored.Frame.Kind, fkCustom);
    EXPECT_FALSE(stored.Frame.Right.Drawn);
    EXPECT_EQ(stored.Frame.Left, (TPrintFrameSide { true, 2 }));
    EXPECT_EQ(stored.Frame.Bottom, (TPrintFrameSide { true, 2 }));
}

} // namespace
