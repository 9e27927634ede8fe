// The main window as a desktop user works with it: the keyboard reaches every
// pane (Tab leaves the parts grid, F6 and Shift+F6 walk tree, drawing and
// list, the focus shows where it is, the tool bar has no unnamed stops); the
// windows open over the window they belong to, inside the screen, close on
// Escape, and the main window opens again where the user left it.

#include "zub_journey_helpers.h"

#include "app/widgets/zub_help_window.h"
#include "controls/zub_tool_bar.h"
#include "viewers/widgets/zub_img_viewer.h"

#include <QFocusFrame>
#include <QPushButton>
#include <QScreen>
#include <QTextBrowser>
#include <QTreeView>

using namespace zubtest;
using namespace Qt::StringLiterals;

namespace
{

class DesktopJourney : public TProgramTest
{
protected:
    // The catalogue page with its parts list filled.
    TMainPartsListPage *ShowCataloguePage()
    {
        QTest::mouseClick(window->Pages().front()->ToolButton.data(), Qt::LeftButton);
        Settle();
        TMainPartsListPage *page = FirstPartsListPage(*window);
        if (page == nullptr
            || !WaitUntil([&] { return page->PartsList()->Frame()->RowCount() > 0; })) {
            ADD_FAILURE() << "the catalogue page shows no parts list";
            return nullptr;
        }
        return page;
    }

    static QWidget *Focus() { return QApplication::focusWidget(); }
    static bool Holds(QWidget *pane, QWidget *focus)
    {
        return focus != nullptr && (pane == focus || pane->isAncestorOf(focus));
    }
};

TEST_F(DesktopJourney, Keyboard_TabLeavesTheGrid_F6WalksTreeDrawingAndList)
{
    StartProgram();
    TMainPartsListPage *page = ShowCataloguePage();
    ASSERT_NE(page, nullptr);
    QTreeView *tree = page->Tree()->TreeView();
    QWidget *drawing = page->PartsList()->Frame()->Viewer();
    QTableView *grid = page->PartsList()->Frame()->GridListe();

    // every stop of the tool bar is named
    for (TQKToolButton *button : window->SpeedBar()->Buttons()) {
        if (button->isVisible() && (button->focusPolicy() & Qt::TabFocus)) {
            EXPECT_FALSE(button->text().isEmpty() && button->toolTip().isEmpty())
                << button->objectName().toStdString() << " is a stop without a name";
        }
    }

    // Tab goes on from the grid to the next control, Shift+Tab comes back
    ClickPartsListRow(*page->PartsList(), 0);
    ASSERT_TRUE(Holds(grid, Focus()));
    const QModelIndex before = grid->currentIndex();
    QTest::keyClick(Focus(), Qt::Key_Tab);
    Settle();
    EXPECT_FALSE(Holds(grid, Focus())) << "Tab stays in the grid";
    QTest::keyClick(Focus(), Qt::Key_Backtab);
    Settle();
    EXPECT_TRUE(Holds(grid, Focus())) << "Shift+Tab does not come back to the grid";
    EXPECT_EQ(grid->currentIndex().row(), before.row());

    // F6 from the list to the tree, the drawing, the list; Shift+F6 back
    QTest::keyClick(Focus(), Qt::Key_F6);
    Settle();
    EXPECT_TRUE(Holds(tree, Focus())) << "F6 from the list does not reach the tree";
    QTest::keyClick(Focus(), Qt::Key_F6);
    Settle();
    ASSERT_TRUE(Holds(drawing, Focus())) << "F6 from the tree does not reach the drawing";
    // the drawing shows that it has the keys
    auto *frame = drawing->findChild<QFocusFrame *>();
    ASSERT_NE(frame, nullptr) << "the drawing shows no focus";
    EXPECT_TRUE(frame->isVisible());
    SavePicture(u"desktop-drawing-focus"_s);
    QTest::keyClick(Focus(), Qt::Key_F6);
    Settle();
    EXPECT_TRUE(Holds(grid, Focus())) << "F6 from the drawing does not reach the list";
    EXPECT_FALSE(frame->isVisible());
    QTest::keyClick(Focus(), Qt::Key_F6, Qt::ShiftModifier);
    Settle();
    EXPECT_TRUE(Holds(drawing, Focus())) << "Shift+F6 from the list does not go back";
}

// The help window opens over the main window, inside the screen, with a
// button that closes it; Escape closes it too.
TEST_F(DesktopJourney, HelpWindow_OpensOverTheMainWindow_ClosesOnEscape)
{
    StartProgram();
    // a window smaller than the screen, away from its corner
    window->setGeometry(30, 30, 740, 540);
    Settle();
    ChooseFromMenu(*window, u"Menu_Hilfe"_s, u"Menu_Inhalt"_s);
    Settle();
    TFormHelpWindow *help = window->findChild<TFormHelpWindow *>();
    ASSERT_NE(help, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return help->isVisible(); }));
    const QRect owner = window->frameGeometry();
    const QRect shown = help->frameGeometry();
    EXPECT_LE(std::abs(shown.center().x() - owner.center().x()), 4)
        << shown.x() << ',' << shown.y() << " over " << owner.x() << ',' << owner.y();
    EXPECT_LE(std::abs(shown.center().y() - owner.center().y()), 4);
    EXPECT_TRUE(help->screen()->availableGeometry().contains(shown));
    auto *close = help->findChild<QPushButton *>(u"HelpClose"_s);
    ASSERT_NE(close, nullptr);
    EXPECT_TRUE(close->isVisible());
    QTest::keyClick(static_cast<QWidget *>(help->Browser()), Qt::Key_Escape);
    EXPECT_TRUE(WaitUntil([&] { return !help->isVisible(); })) << "Escape leaves it open";
    // and again by its button
    ChooseFromMenu(*window, u"Menu_Hilfe"_s, u"Menu_Inhalt"_s);
    ASSERT_TRUE(WaitUntil([&] { return help->isVisible(); }));
    QTest::mouseClick(close, Qt::LeftButton);
    EXPECT_TRUE(WaitUntil([&] { return !help->isVisible(); }));
}

// The main window comes back where the user left it; a place off every
// screen is not taken.
TEST_F(DesktopJourney, MainWindow_OpensAgainWhereTheUserLeftIt)
{
    StartProgram();
    window->setGeometry(60, 40, 700, 500);
    Settle();
    const QRect left = window->geometry();
    window->close();
    window.reset();
    SetMainForm(nullptr);
    StartProgram();
    EXPECT_EQ(window->geometry(), left);

    // a place on a screen that is gone
    window->setGeometry(5000, 4000, 700, 500);
    Settle();
    window->close();
    window.reset();
    SetMainForm(nullptr);
    StartProgram();
    EXPECT_TRUE(window->screen()->availableGeometry().intersects(window->frameGeometry()))
        << window->x() << ',' << window->y();
    SavePicture(u"desktop-main-window-back"_s);
}

} // namespace
