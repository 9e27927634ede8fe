// The flyer panel, the titled install panel and the colour theme in the
// running application.

#include "ui/widgets/zub_flyer.h"
#include "ui/widgets/zub_inst_panel.h"
#include "ui/widgets/zub_theme_style.h"

#include "ui/zub_color_theme.h"

#include "support/zub_test_files.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace
{

// Cells are addressed as column, then row, so writing row 4 of an empty flyer gives 5 rows. Both
// flyers end up with 5 rows, which leaves the empty value in the last one as the cause of the 2
// pixels.
TEST(Flyer, SetCellGrowsTheTable_EmptyLastValueAddsTwoPixels)
{
    QWidget parent;
    TFlyer flyer(&parent);
    flyer.SetCell(1, 4, u"value"_s);
    EXPECT_EQ(flyer.RowCount(), 5);
    EXPECT_EQ(flyer.GetCell(1, 4), u"value"_s);
    flyer.SetCell(0, 4, u"Label"_s);
    const int filled = flyer.height();

    TFlyer other(&parent);
    for (int row = 0; row <= 4; ++row)
        other.SetCell(0, row, u"Label"_s);
    other.SetCell(1, 3, u"value"_s);
    other.SetCell(1, 4, QString());
    EXPECT_EQ(other.height() - filled, 2);

    flyer.Clear();
    EXPECT_EQ(flyer.RowCount(), 0);
}

TEST(Flyer, LongPlainValueIsWrapped_HashStays)
{
    TFlyer flyer;
    flyer.SetMaxTextWidth(80);
    const QString text = u"alpha beta,gamma:delta;epsilon #zeta eta theta iota kappa"_s;
    flyer.SetCell(1, 0, text);
    // Reading the cell back gives the wrapped text with its line breaks, not the string that was
    // passed in.
    const QString stored = flyer.GetCell(1, 0);
    EXPECT_TRUE(stored.contains(u"\r\n"_s));
    EXPECT_TRUE(stored.contains(u'#'));
    // The label column is stored as given.
    flyer.SetCell(0, 0, text);
    EXPECT_EQ(flyer.GetCell(0, 0), text);
}

// In HTML mode a label is rewritten when stored, so GetCell returns markup with alignment and
// colour added, while the value column comes back unchanged.
TEST(Flyer, HtmlLabelsAreRightAlignedBlack)
{
    TFlyer flyer;
    flyer.SetHtmlMode(true);
    flyer.SetCell(0, 0, u"<html><b>Nr</b></html>"_s);
    EXPECT_TRUE(flyer.GetCell(0, 0).contains(u"right"_s));
    EXPECT_TRUE(flyer.GetCell(0, 0).contains(u"#000000"_s));
    flyer.SetCell(1, 0, u"<html></html>"_s);
    EXPECT_EQ(flyer.GetCell(1, 0), u"<html></html>"_s);
}

// The name is printed on failure, to tell which placement went wrong.
struct PlaceRow {
    const char *name;
    QRect anchor;
    QPoint expected;
};

// Below means the anchor's top plus its height, 10 + 20 = 30. At x 350 a width of 100 would pass
// 400, so the popup ends at the anchor's left edge, 350 - 100 = 250. At y 270 there is no room
// below, giving 270 - 50 = 220. In the last row, 20 - 100 and 20 - 50 are both negative and become
// 0.
TEST(Flyer, PlacementNear_TriesBelowThenAbove)
{
    const QSize size(100, 50);
    const QRect bounds(0, 0, 400, 300);
    const PlaceRow rows[] = {
        { "below right", QRect(10, 10, 20, 20), QPoint(10, 30) },
        { "below left", QRect(350, 10, 20, 20), QPoint(250, 30) },
        { "above right", QRect(10, 270, 20, 20), QPoint(10, 220) },
        { "above left near bottom-right", QRect(350, 270, 20, 20), QPoint(250, 220) },
        // Nothing fits: the last placement, raised to 0.
        { "none fits", QRect(20, 20, 10, 290), QPoint(0, 0) },
    };
    for (const PlaceRow &row : rows)
        EXPECT_EQ(TFlyer::PlacementNear(size, row.anchor, bounds), row.expected) << row.name;
}

TEST(Flyer, ClickingARowHidesIt)
{
    QWidget parent;
    parent.resize(400, 300);
    TFlyer flyer(&parent);
    flyer.SetCell(0, 0, u"A"_s);
    flyer.SetCell(1, 0, u"1"_s);
    // A child counts as visible only while its parent is shown, so this has to come before Popup.
    parent.show();
    flyer.Popup(true);
    ASSERT_TRUE(flyer.isVisible());
    QTableWidget *table = flyer.Table();
    // visualRect gives viewport coordinates, which is why the click goes to the viewport and not
    // to the table.
    const QRect cell = table->visualRect(table->model()->index(0, 1));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_FALSE(flyer.isVisible());
}

TEST(InstPanel, CaptionSpacingFollowsTheIcon)
{
    QWidget parent;
    TQKInstPanel panel(&parent);
    EXPECT_EQ(panel.size(), QSize(250, 200));
    panel.SetCaption(u"Start"_s);
    // The caption is indented by seven spaces to leave room for the icon, and by one without it.
    EXPECT_EQ(panel.TitleBar()->text(), u"       Start"_s);
    panel.SetShowIcon(false);
    panel.SetCaption(u"Start"_s);
    EXPECT_EQ(panel.TitleBar()->text(), u" Start"_s);
    panel.SetShowIcon(true); // the text stays until the caption is set again
    EXPECT_EQ(panel.TitleBar()->text(), u" Start"_s);
    panel.SetCaption(u"Start"_s);
    EXPECT_EQ(panel.TitleBar()->text(), u"       Start"_s);

    panel.SetTitleColor(Qt::darkGreen);
    EXPECT_EQ(panel.TitleBar()->palette().color(QPalette::Window), QColor(Qt::darkGreen));
}

TEST(InstPanel, CentredWiderThanParentSitsAtTwo)
{
    QWidget parent;
    parent.resize(200, 400);
    TQKInstPanel panel(&parent);
    parent.show();
    panel.SetCenter(true);
    // Centring gives (200 - 250) / 2 = -25, which is raised to 2; vertically it is (400 - 200) / 2
    // = 100.
    EXPECT_EQ(panel.pos(), QPoint(2, 100));
    parent.resize(600, 400);
    // The panel follows the parent's resize without another SetCenter call: (600 - 250) / 2 = 175.
    EXPECT_EQ(panel.pos(), QPoint(175, 100));
}

TEST(InstPanel, DraggingTheTitleMovesIt_UnlessLocked)
{
    QWidget parent;
    parent.resize(600, 500);
    TQKInstPanel panel(&parent);
    panel.move(10, 10);
    parent.show();
    QWidget *title = panel.TitleBar();
    const auto drag = [title] {
        QTest::mousePress(title, Qt::LeftButton, {}, QPoint(50, 5));
        // Built by hand so that the event carries the left button as held during the move. The
        // shift is (90 - 50, 35 - 5) = (40, 30), taking the panel from (10, 10) to (50, 40).
        QMouseEvent move(QEvent::MouseMove, QPointF(90, 35), title->mapToGlobal(QPointF(90, 35)),
            Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(title, &move);
        QTest::mouseRelease(title, Qt::LeftButton, {}, QPoint(90, 35));
    };
    panel.SetLocked(true);
    drag();
    EXPECT_EQ(panel.pos(), QPoint(10, 10));
    panel.SetLocked(false);
    drag();
    EXPECT_EQ(panel.pos(), QPoint(50, 40));
}

TEST(ColorThemeStyle, MapFileGivesFusionAndTheButtonFace)
{
    const QString folder = zubtest::NewFolder();
    EXPECT_FALSE(InstallColorTheme(folder)); // no file: nothing changes
    // The colour has red in its lowest byte, so 0x0000FF is red here and not blue as in HTML
    // notation.
    zubtest::WriteBytes(folder + u"/QKTheme.ini"_s, "[Colormap]\nCOLOR_BTNFACE=0x0000FF\n");
    ASSERT_TRUE(InstallColorTheme(folder));
    EXPECT_EQ(QApplication::style()->name().toLower(), u"fusion"_s);
    EXPECT_EQ(QApplication::palette().color(QPalette::Button), QColor(Qt::red));
    QPushButton button;
    EXPECT_EQ(button.palette().color(QPalette::Button), QColor(Qt::red));
    // Style and palette belong to the one QApplication and would otherwise carry over into later
    // tests of the same process.
    UnloadTheme();
}

} // namespace
