/*
 * Drives small widgets and their helper functions and checks the texts, geometry, pixels and
 * signals that result. Each test builds its own widgets, so the order of tests does not matter,
 * except that the main window is process-wide: the font dialog test sets it and clears it again.
 * Where focus, mouse or visibility count, the widget sits in a parent window that is shown before
 * anything is checked. Painting of the pen-width items goes into an image instead, whose pixels
 * are counted. Many expected positions repeat margins of the widgets, so a changed margin needs a
 * changed number here.
 */
#include "controls/zub_date_time_picker.h"
#include "controls/zub_float_spin_edit.h"
#include "controls/zub_font_dialog.h"
#include "controls/zub_panels.h"
#include "controls/zub_pen_width_combo.h"

#include "controls_test_helpers.h"
#include "foundation/core/zub_exception.h"
#include "support/zub_test_support.h"
#include "ui/dialog_driver.h"
#include "ui/widgets/zub_multi_file_edit.h"
#include "ui/widgets/zub_qkform.h"
#include "ui/widgets/zub_form_utils.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSizeGrip>
#include <QTest>
#include <QToolButton>

using namespace Qt::StringLiterals;

// --- date-time picker ------------------------------------------------------------

TEST(DateTimePicker, Calendar_ShowsTheTranslatedDayAndMonthNames)
{
    TQKDateTimePicker picker;
    TQKCalendarWidget *calendar = picker.Calendar();
    // The list starts with Sunday whatever the first day of the week is; HeaderName turns a column
    // into a day. With Monday first, column 0 is "Mo" and column 6 wraps round to "So".
    EXPECT_EQ(calendar->DayNames(),
        QStringList({ u"So"_s, u"Mo"_s, u"Di"_s, u"Mi"_s, u"Do"_s, u"Fr"_s, u"Sa"_s }));
    calendar->setFirstDayOfWeek(Qt::Monday);
    EXPECT_EQ(calendar->HeaderName(0), u"Mo"_s);
    EXPECT_EQ(calendar->HeaderName(6), u"So"_s);
    calendar->setFirstDayOfWeek(Qt::Sunday);
    EXPECT_EQ(calendar->HeaderName(0), u"So"_s);
    calendar->setCurrentPage(2007, 3);
    EXPECT_EQ(calendar->MonthButtonText(), u"März"_s);
    calendar->setCurrentPage(2007, 12);
    EXPECT_EQ(calendar->MonthButtonText(), u"Dezember"_s);
}

TEST(DateTimePicker, CalendarButtons_SameWidthAtBothEdges)
{
    TQKCalendarWidget calendar;
    calendar.Button(0)->setText(u"Heute"_s);
    // The longest text sets the width of all four buttons: its own width plus 8.
    calendar.Button(1)->setText(u"Ein viel längerer Text"_s);
    calendar.LayoutCalendarButtons();
    const int widest
        = calendar.Button(1)->fontMetrics().horizontalAdvance(calendar.Button(1)->text()) + 8;
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(calendar.Button(i)->width(), widest) << i;
    EXPECT_GE(calendar.minimumWidth(), 4 * widest + 8);
    // At least 500 wide, but never below the minimum, which depends on the font; otherwise the
    // edge positions below would not hold.
    calendar.resize(std::max(calendar.minimumWidth(), 500), 300);
    const QWidget *bar = calendar.Button(0)->parentWidget();
    EXPECT_EQ(calendar.Button(0)->x(), 0);
    EXPECT_EQ(calendar.Button(1)->x(), widest + 2);
    EXPECT_EQ(calendar.Button(3)->geometry().right(), bar->width() - 1);
    // QRect::right() is the last pixel inside. If button 3 starts at x = 400, button 2 ends at 397
    // and pixels 398 and 399 stay free, the same gap of 2 as between buttons 0 and 1.
    EXPECT_EQ(calendar.Button(2)->geometry().right(), calendar.Button(3)->x() - 3);
}

// --- float spin edit -----------------------------------------------------------------

TEST(FloatSpinEdit, RoundToDecimals_ExactHalvesGoToTheEvenNeighbour)
{
    // The halves are exact in binary, so they are true ties: 0.125 gives 12.5 hundredths and goes
    // to 12, 0.375 gives 37.5 and goes to 38. 1.23456 is no tie and rounds to the nearest value.
    const struct {
        double value;
        int decimals;
        double rounded;
    } cases[] = { { 0.125, 2, 0.12 }, { 0.375, 2, 0.38 }, { 2.5, 0, 2.0 }, { 3.5, 0, 4.0 },
        { -0.125, 2, -0.12 }, { 1.23456, 3, 1.235 }, { 7.0, 2, 7.0 } };
    for (const auto &row : cases)
        EXPECT_DOUBLE_EQ(RoundToDecimals(row.value, row.decimals), row.rounded) << row.value;
}

TEST(FloatSpinEdit, Value_RoundedAndShownWithTheWidgetsDecimalSeparator)
{
    TQKFloatSpinEdit edit;
    edit.setLocale(QLocale(QLocale::German, QLocale::Germany));
    edit.SetValue(0.125);
    EXPECT_DOUBLE_EQ(edit.Value(), 0.12);
    EXPECT_EQ(edit.text(), u"0,12"_s);
    edit.SetValue(0.375);
    EXPECT_EQ(edit.text(), u"0,38"_s);
    // A negative count is not taken over; two decimals stay in force.
    edit.SetDecimal(-1);
    EXPECT_EQ(edit.Decimal(), 2);
    edit.SetDecimal(3);
    // Setting the value had already rounded 0.375 to 0.38, so a third decimal shows 0,380 and does
    // not bring the 5 back.
    EXPECT_EQ(edit.text(), u"0,380"_s);
    // 1.0005 is 1000.5 thousandths, and the even neighbour is 1000, hence 1,000 and not 1,001.
    edit.SetValue(1.0005);
    EXPECT_EQ(edit.text(), u"1,000"_s);
    // Nothing process-wide changed.
    EXPECT_EQ(QLocale().decimalPoint(), QLocale::system().decimalPoint());
}

TEST(FloatSpinEdit, TypingTheSeparatorTwiceLeavesOne)
{
    QWidget window;
    auto *edit = new TQKFloatSpinEdit(&window);
    edit->setLocale(QLocale(QLocale::German, QLocale::Germany));
    edit->setGeometry(10, 10, 120, 28);
    zubtest::ShowActive(window);
    edit->setFocus();
    auto *line = edit->findChild<QLineEdit *>();
    ASSERT_NE(line, nullptr);
    line->clear();
    QTest::keyClicks(edit, u"12,,5"_s);
    EXPECT_EQ(line->text(), u"12,5"_s);
    QString doubled = u"3,,7"_s;
    // The cursor stands behind the second comma. validate takes text and position by reference:
    // dropping one comma before the cursor turns "3,,7" into "3,7" and moves the position from 3
    // to 2.
    int position = 3;
    edit->validate(doubled, position);
    EXPECT_EQ(doubled, u"3,7"_s);
    EXPECT_EQ(position, 2);
}

// --- file-name edit ---------------------------------------------------------------

TEST(FileNameEdit, BrowseButton_RaisesBeforeDialogExecuteFirst)
{
    TQKFileNameEdit edit;
    int raised = 0;
    // The handler sets the directory at the last moment, which works only if the signal comes
    // before the dialog is prepared.
    QObject::connect(&edit, &TQKFileNameEdit::BeforeDialogExecute, &edit, [&] {
        ++raised;
        edit.InitialDir = zubtest::ScratchDir();
    });
    // Without a user no dialog opens; the event comes all the same.
    edit.BrowseButton()->click();
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(edit.InitialDir, zubtest::ScratchDir());
}

// --- pen-width box ---------------------------------------------------------------

namespace
{

QImage DrawItem(const QString &text, bool selected)
{
    // QImage leaves its pixels unset, so DrawPenWidthItem has to paint the whole rectangle,
    // background included, for the pixel checks to hold.
    QImage image(120, 21, QImage::Format_RGB32);
    QPainter painter(&image);
    QPalette palette;
    // Fixed colours keep the result independent of the desktop's palette.
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::Highlight, QColor(0, 0, 128));
    DrawPenWidthItem(painter, image.rect(), text, selected, palette);
    return image;
}

// Counts the pixels of exactly this colour in one column, top and bottom included. For a
// horizontal line that is its thickness; a blended pixel does not count.
int InkRowsInColumn(const QImage &image, int x, int top, int bottom, QRgb ink)
{
    int rows = 0;
    for (int y = top; y <= bottom; ++y) {
        if (image.pixel(x, y) == ink)
            ++rows;
    }
    return rows;
}

} // namespace

TEST(PenWidthCombo, Items_LinesOfTheirWidthAndTextsCentred)
{
    TPenWidthCombo combo;
    ASSERT_EQ(combo.count(), 10);
    EXPECT_EQ(combo.itemText(0), u"0"_s);
    EXPECT_EQ(combo.PenWidth(9), 9);
    combo.AddItem(u"dünn"_s);
    // "dünn" is no number, so the item at index 10 has no width and gives -1.
    EXPECT_EQ(combo.PenWidth(10), -1);

    // The sample is the item less 20 left, 5 right, 3 at top and bottom; the
    // line runs through its middle, a frame around it.
    const QImage three = DrawItem(u"3"_s, false);
    // In an item of 120 by 21 the sample spans x 20 to 114 and y 3 to 17, so column 60 crosses the
    // line. Rows 4 to 16 leave out the frame, and a line of width 3 covers three of these 13 rows.
    const int x = 60;
    EXPECT_EQ(InkRowsInColumn(three, x, 4, 16, qRgb(0, 0, 0)), 3);
    EXPECT_EQ(three.pixel(x, 3), qRgb(0, 0, 0)); // the frame's top
    EXPECT_EQ(three.pixel(x, 17), qRgb(0, 0, 0)); // the frame's bottom
    // x = 10 lies in the left margin of 20, where only the background may show.
    EXPECT_EQ(three.pixel(10, 10), qRgb(255, 255, 255));
    EXPECT_EQ(InkRowsInColumn(DrawItem(u"1"_s, false), x, 4, 16, qRgb(0, 0, 0)), 1);
    const QImage selected = DrawItem(u"2"_s, true);
    EXPECT_EQ(InkRowsInColumn(selected, x, 4, 16, qRgb(255, 255, 255)), 2);

    const QImage text = DrawItem(u"dünn"_s, false);
    // A text that is no number is centred in the whole item, around (60, 10). The tolerance allows
    // for glyphs whose ink is not symmetrical.
    const QRect ink = zubtest::InkBounds(text, Qt::white);
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_NEAR(ink.center().x(), 60, 2);
    EXPECT_NEAR(ink.center().y(), 10, 3);
}

// --- font dialog -----------------------------------------------------------------

TEST(FontDialog, ChosenFont_BoldOnlyAboveMedium)
{
    QFont chosen(u"DejaVu Sans"_s, 11);
    chosen.setItalic(true);
    // The chosen weight is reduced to two: DemiBold and Black become Bold, while Medium, just
    // below the limit, becomes Normal. Italic and size pass through unchanged.
    const std::pair<QFont::Weight, bool> cases[] = { { QFont::DemiBold, true },
        { QFont::Medium, false }, { QFont::Normal, false }, { QFont::Black, true } };
    for (const auto &[weight, bold] : cases) {
        chosen.setWeight(weight);
        const QFont font = FontFromChosen(chosen);
        EXPECT_EQ(font.bold(), bold) << weight;
        EXPECT_EQ(font.weight(), bold ? QFont::Bold : QFont::Normal);
        EXPECT_TRUE(font.italic());
        EXPECT_EQ(font.pointSize(), 11);
    }
}

class FontDialogTest : public zubtest::TInteractiveDialogTest
{
};

TEST_F(FontDialogTest, Execute_NeedsTheMainWindowAndGivesTheChosenFont)
{
    TQKFontDialog dialog;
    SetMainForm(nullptr);
    // Without a main window there is no parent for the dialog, so Execute throws instead of
    // opening it.
    EXPECT_THROW(dialog.Execute(), QKException);

    QWidget main;
    main.resize(600, 400);
    main.show();
    SetMainForm(&main);
    dialog.Options = fdEffects | fdApplyButton | fdLimitSize;
    // Takes effect through fdLimitSize: the 28 points chosen below come back as 20.
    dialog.MaxFontSize = 20;
    QFont start(u"DejaVu Sans"_s, 12);
    dialog.Font = start;
    int applied = 0;
    QObject::connect(&dialog, &TQKFontDialog::Apply, &dialog, [&] { ++applied; });
    // Has to be set up before Execute, which returns only after the modal dialog closes. The
    // callback then plays the user: choose a font, press Apply, accept.
    zubtest::WhenModalShown([&](QWidget *shown) {
        auto *fontDialog = qobject_cast<QFontDialog *>(shown);
        ASSERT_NE(fontDialog, nullptr);
        EXPECT_EQ(fontDialog->parentWidget(), &main);
        QFont wanted(u"DejaVu Sans"_s, 28);
        wanted.setBold(true);
        fontDialog->setCurrentFont(wanted);
        auto *buttons = fontDialog->findChild<QDialogButtonBox *>();
        ASSERT_NE(buttons, nullptr);
        buttons->button(QDialogButtonBox::Apply)->click();
        fontDialog->accept();
    });
    EXPECT_TRUE(dialog.Execute());
    // Only the Apply button raises the signal; accepting the dialog adds no second one.
    EXPECT_EQ(applied, 1);
    EXPECT_TRUE(dialog.Font.bold());
    EXPECT_EQ(dialog.Font.pointSize(), 20);
    // The main window is a local here, so the global pointer must be cleared before it goes out of
    // scope.
    SetMainForm(nullptr);
}

// --- panels ----------------------------------------------------------------------

TEST(AdvancedPanel, ExtText_HiddenWhileEmptyShownAtTheRightEnd)
{
    QWidget window;
    window.resize(400, 300);
    auto *panel = new TQKAdvancedPanel(&window);
    panel->setGeometry(0, 0, 400, 300);
    panel->SetCaption(u"Filter"_s);
    zubtest::ShowActive(window);
    EXPECT_TRUE(panel->ExtLabel()->isHidden());
    panel->SetExtText(u"<a href=\"reset\">zurücksetzen</a>"_s);
    ASSERT_TRUE(panel->ExtLabel()->isVisible());
    const QRect label = panel->ExtLabel()->geometry();
    // right() + 1 is the first pixel behind the label, so exactly 8 pixels remain before the
    // button.
    EXPECT_EQ(label.right() + 1, panel->MinimizeButton()->x() - 8);
    EXPECT_NEAR(label.center().y(), panel->CaptionBar()->height() / 2, 1);
    const QColor green(0, 160, 0);
    panel->SetExtTextLinkColor(green);
    EXPECT_GT(zubtest::CountPixels(panel->ExtLabel()->grab().toImage(), green), 10);
    panel->SetExtText(QString());
    EXPECT_TRUE(panel->ExtLabel()->isHidden());
    panel->SetExtText(u"<a href=\"x\">x</a>"_s);
    EXPECT_TRUE(panel->ExtLabel()->isVisible());
    EXPECT_EQ(panel->ExtLabel()->geometry().right() + 1, panel->MinimizeButton()->x() - 8);

    // Without a visible caption button the text goes to the bar's end.
    panel->MinimizeButton()->hide();
    // The bar is laid out again explicitly after the button is hidden; the label then ends 8
    // pixels before the bar's end instead.
    panel->LayoutCaptionBar();
    EXPECT_EQ(panel->ExtLabel()->geometry().right() + 1, panel->CaptionBar()->width() - 8);

    QStringList clicked;
    QObject::connect(panel, &TQKAdvancedPanel::ExtTextLinkClick, panel,
        [&](const QString &href) { clicked.append(href); });
    // The link is the label's whole text now, so a click in the centre is sure to hit it.
    QTest::mouseClick(panel->ExtLabel(), Qt::LeftButton, {}, panel->ExtLabel()->rect().center());
    EXPECT_EQ(clicked, QStringList({ u"x"_s }));

    panel->SetMinimized(true);
    // What remains is the caption bar of 30 and the frame above and below: 32 with a frame width
    // of 1. The old height is remembered and comes back below.
    EXPECT_EQ(panel->height(), 30 + 2 * panel->frameWidth());
    panel->SetMinimized(false);
    EXPECT_EQ(panel->height(), 300);
}

TEST(RollUpPanel, RollingUpAndDownRestoresTheHeight)
{
    QWidget window;
    window.resize(400, 400);
    auto *panel = new TRollUpSize(&window);
    panel->SetCaption(u"Info"_s);
    zubtest::ShowActive(window);
    EXPECT_EQ(panel->size(), QSize(150, 150));
    EXPECT_TRUE(panel->IsDown());
    // A new panel is down but cannot be sized yet; rolling it down from the rolled-up state is
    // what allows it below.
    EXPECT_FALSE(panel->CanSize());
    EXPECT_EQ(panel->RollGlyph(), u"ROLL_DN"_s);
    EXPECT_EQ(panel->TitlePanel()->text(), u" Info"_s);
    EXPECT_EQ(panel->TitlePanel()->height(), QFontMetrics(panel->font()).height() + 2);
    // The body gets what title and margins leave: with a title height of 18 that is 150 - 18 - 14
    // = 118.
    EXPECT_EQ(panel->Body()->height(), 150 - panel->TitleHeight() - 14);

    panel->RollButton()->click();
    EXPECT_FALSE(panel->IsDown());
    EXPECT_EQ(panel->RollGlyph(), u"ROLL_UP"_s);
    EXPECT_EQ(panel->height(), panel->TitleHeight() + 4);
    EXPECT_FALSE(panel->CanSize());
    EXPECT_FALSE(panel->SizeGrip()->isVisible());
    // Rolled up it cannot be made higher.
    panel->resize(150, 300);
    EXPECT_EQ(panel->height(), panel->TitleHeight() + 4);

    panel->SetIsDown(true);
    // The height from before rolling up returns. The attempt at 300 while rolled up was refused
    // and must not be remembered either.
    EXPECT_EQ(panel->height(), 150);
    EXPECT_TRUE(panel->CanSize());
    EXPECT_TRUE(panel->SizeGrip()->isVisible());
    // Resizing while down does count, so rolling up and down again restores 200 and no longer 150.
    panel->resize(150, 200);
    panel->SetIsDown(false);
    panel->SetIsDown(true);
    EXPECT_EQ(panel->height(), 200);
}

TEST(RollUpPanel, DraggingTheTitleMovesThePanel)
{
    QWidget window;
    window.resize(400, 400);
    auto *panel = new TRollUpSize(&window);
    panel->move(10, 10);
    zubtest::ShowActive(window);
    QLabel *title = panel->TitlePanel();
    QTest::mousePress(title, Qt::LeftButton, {}, QPoint(20, 5));
    // Built by hand so that it carries the held left button. From (20, 5) to (60, 45) the mouse
    // moves by 40 both ways, which takes the panel from (10, 10) to (50, 50); the release adds
    // nothing.
    QMouseEvent move(QEvent::MouseMove, QPointF(60, 45), title->mapToGlobal(QPointF(60, 45)),
        Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(title, &move);
    QTest::mouseRelease(title, Qt::LeftButton, {}, QPoint(60, 45));
    EXPECT_EQ(panel->pos(), QPoint(50, 50));

    QColor blue(0, 0, 200);
    panel->SetTitleColor(blue);
    EXPECT_EQ(title->palette().color(QPalette::Window), blue);
    panel->SetTitleButton(false);
    EXPECT_TRUE(panel->RollButton()->isHidden());
}
