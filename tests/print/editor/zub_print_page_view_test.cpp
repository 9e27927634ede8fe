// The page view on real widgets: objects selected by click, Shift-click and
// rubber band, moved and resized with the mouse and the arrow keys on the
// 1 mm grid, every step undone and redone through the position property.

#include "print/editor/widgets/zub_print_page_view.h"

#include "print/zub_print_layout_data_text.h"
#include "print/zub_print_layout_page_objects.h"
#include "print/zub_print_layout_registry.h"
#include "print/zub_print_layout_structure.h"

#include "support/zub_test_support.h"

#include <QTest>
#include <QUndoStack>

using namespace Qt::StringLiterals;

namespace
{

// Fixture for the mouse and key tests: a page with two text objects is shown in a real view, whose
// two callbacks record into seen and changes. Positions are in tenths of a millimetre, mouse
// points in widget pixels, so the tests use Pixels() for lengths and PixelRect() for places, then
// read the outcome from Pos->Position.
class PrintPageView : public testing::Test
{
protected:
    static void SetUpTestSuite() { registerPrintClasses(); }

    void SetUp() override
    {
        page = new TPrintPage(&section);
        first = Text(200, 300, 500, 100);
        second = Text(1000, 1500, 400, 200);
        // Showing an object rather than its page also selects it. The callbacks are attached
        // afterwards, so seen starts empty although the view already has first selected.
        view.ShowNode(first);
        view.show();
        // A fatal failure in SetUp keeps the test body from running, so no mouse event goes to a
        // window that never appeared.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
        view.OnSelectionChanged = [this](const QList<TPrintPageObject *> &objects) {
            seen = objects;
        };
        view.OnChanged = [this] { ++changes; };
    }

    TPrintDataTextObject *Text(double x, double y, double width, double height)
    {
        auto *text = new TPrintDataTextObject(page);
        text->Pos->Position.X = x;
        text->Pos->Position.Y = y;
        text->Pos->Position.Width = width;
        text->Pos->Position.Height = height;
        return text;
    }

    // pixels of a length at the view's scale
    int Pixels(double length) const { return int(std::lround(length * 0.2 * view.Zoom())); }

    TPrintSection section { nullptr };
    TPrintPage *page = nullptr;
    TPrintDataTextObject *first = nullptr;
    TPrintDataTextObject *second = nullptr;
    TPrintPageView view;
    QList<TPrintPageObject *> seen;
    int changes = 0;
};

TEST_F(PrintPageView, ClickShiftClickAndRubberBandSelect)
{
    EXPECT_EQ(view.Page(), page);
    EXPECT_EQ(view.Selection(), QList<TPrintPageObject *>({ first }));
    const QPoint inSecond = view.PixelRect(*second).center();
    EXPECT_EQ(view.ObjectAt(inSecond), second);
    QTest::mouseClick(&view, Qt::LeftButton, {}, inSecond);
    EXPECT_EQ(seen, QList<TPrintPageObject *>({ second }));
    QTest::mouseClick(&view, Qt::LeftButton, Qt::ShiftModifier, view.PixelRect(*first).center());
    // The lists compare in order: Shift-click appends, so second comes before first, and
    // Shift-click on a selected object takes it out again.
    EXPECT_EQ(seen, QList<TPrintPageObject *>({ second, first }));
    QTest::mouseClick(&view, Qt::LeftButton, Qt::ShiftModifier, inSecond);
    EXPECT_EQ(seen, QList<TPrintPageObject *>({ first }));

    // a band from the free page over both objects
    const QPoint from = view.PixelRect(*first).topLeft() - QPoint(5, 5);
    ASSERT_EQ(view.ObjectAt(from), nullptr);
    QTest::mousePress(&view, Qt::LeftButton, {}, from);
    EXPECT_TRUE(seen.isEmpty()) << "a band without Shift starts anew";
    // The band ends in the middle of second and covers just its upper left quarter, so touching an
    // object is enough to select it.
    QTest::mouseMove(&view, view.PixelRect(*second).center());
    QTest::mouseRelease(&view, Qt::LeftButton, {}, view.PixelRect(*second).center());
    EXPECT_EQ(view.Selection().size(), 2);
    EXPECT_EQ(changes, 0) << "selecting changes nothing";
}

TEST_F(PrintPageView, DragMovesTheSelectionOnTheGrid_UndoAndRedo)
{
    view.SetSelection({ first, second });
    const QPoint at = view.PixelRect(*first).center();
    // 10.5 mm right (21 pixels), 5 mm down (10 pixels): 11 mm and 5 mm on the grid
    const QPoint to = at + QPoint(Pixels(105), Pixels(50));
    // Pressing on an object that is already selected has to keep the selection, otherwise second
    // would stay behind.
    QTest::mousePress(&view, Qt::LeftButton, {}, at);
    QTest::mouseMove(&view, to);
    QTest::mouseRelease(&view, Qt::LeftButton, {}, to);
    // 200 + 105 is 305, which snaps to 310; second moves by the same 110, so the distance between
    // the two is kept.
    EXPECT_DOUBLE_EQ(first->Pos->Position.X, 310);
    EXPECT_DOUBLE_EQ(first->Pos->Position.Y, 350);
    EXPECT_DOUBLE_EQ(second->Pos->Position.X, 1110);
    EXPECT_DOUBLE_EQ(second->Pos->Position.Y, 1550);
    // One drag of two objects gives one notification and one undo step.
    EXPECT_EQ(changes, 1);
    ASSERT_EQ(view.UndoStack()->count(), 1);

    view.UndoStack()->undo();
    EXPECT_DOUBLE_EQ(first->Pos->Position.X, 200);
    EXPECT_DOUBLE_EQ(second->Pos->Position.Y, 1500);
    QTest::keyClick(&view, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(first->Pos->Position.X, 310);
    EXPECT_DOUBLE_EQ(second->Pos->Position.Y, 1550);

    // without the grid the move keeps the tenths of a millimetre
    view.SetSnap(false);
    // Taken anew because second has moved. From 1110 the 5 pixels add 25, and 1135 lies off the
    // grid.
    const QPoint again = view.PixelRect(*second).center();
    QTest::mousePress(&view, Qt::LeftButton, {}, again);
    QTest::mouseMove(&view, again + QPoint(Pixels(25), 0));
    QTest::mouseRelease(&view, Qt::LeftButton, {}, again + QPoint(Pixels(25), 0));
    EXPECT_DOUBLE_EQ(second->Pos->Position.X, 1135);
}

TEST_F(PrintPageView, HandleResizesArrowsNudge_AClickWithoutMoveChangesNothing)
{
    // the bottom-right handle of the one selected object, 20 mm right and down;
    // over it the pointer shows the resize
    const QRect outline = view.PixelRect(*first);
    QTest::mouseMove(&view, outline.center());
    EXPECT_EQ(view.cursor().shape(), Qt::ArrowCursor);
    QTest::mouseMove(&view, outline.bottomRight());
    EXPECT_NE(view.cursor().shape(), Qt::ArrowCursor);
    QTest::mousePress(&view, Qt::LeftButton, {}, outline.bottomRight());
    // 200 tenths are 40 pixels at zoom 1: the width goes from 500 to 700 and the height from 100
    // to 300, while the left edge stays.
    QTest::mouseMove(&view, outline.bottomRight() + QPoint(Pixels(200), Pixels(200)));
    QTest::mouseRelease(
        &view, Qt::LeftButton, {}, outline.bottomRight() + QPoint(Pixels(200), Pixels(200)));
    EXPECT_DOUBLE_EQ(first->Pos->Position.X, 200);
    EXPECT_DOUBLE_EQ(first->Pos->Position.Width, 700);
    EXPECT_DOUBLE_EQ(first->Pos->Position.Height, 300);
    // never smaller than 1 mm
    const QRect grown = view.PixelRect(*first);
    QTest::mousePress(&view, Qt::LeftButton, {}, grown.bottomRight());
    // Dragging past the opposite corner would make both sizes negative; they stop at 10, which is
    // 1 mm.
    QTest::mouseMove(&view, grown.topLeft() - QPoint(50, 50));
    QTest::mouseRelease(&view, Qt::LeftButton, {}, grown.topLeft() - QPoint(50, 50));
    EXPECT_DOUBLE_EQ(first->Pos->Position.Width, 10);
    EXPECT_DOUBLE_EQ(first->Pos->Position.Height, 10);
    view.UndoStack()->undo();
    EXPECT_DOUBLE_EQ(first->Pos->Position.Width, 700);

    QTest::keyClick(&view, Qt::Key_Left);
    // A plain arrow moves by a grid step, 200 to 190; with Alt it moves by a tenth of a
    // millimetre, 300 to 301, off the grid.
    QTest::keyClick(&view, Qt::Key_Down, Qt::AltModifier);
    EXPECT_DOUBLE_EQ(first->Pos->Position.X, 190);
    EXPECT_DOUBLE_EQ(first->Pos->Position.Y, 301);
    const int steps = view.UndoStack()->count();
    QTest::mouseClick(&view, Qt::LeftButton, {}, view.PixelRect(*first).center());
    EXPECT_EQ(view.UndoStack()->count(), steps) << "a click is no step";
    QTest::keyClick(&view, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(&view, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(first->Pos->Position.X, 200);
    EXPECT_DOUBLE_EQ(first->Pos->Position.Y, 300);

    // another page: its own steps
    TPrintPage other(&section);
    view.ShowNode(&other);
    EXPECT_EQ(view.UndoStack()->count(), 0);
    EXPECT_TRUE(view.Selection().isEmpty());
    const double zoom = view.Zoom();
    view.ZoomIn();
    EXPECT_GT(view.Zoom(), zoom);
    // 2100 tenths are a page width of 210 mm. Half of that is a loose lower bound, enough to show
    // that the widget's minimum size follows the zoom.
    EXPECT_GT(view.minimumWidth(), Pixels(2100) / 2);
}

} // namespace
