/*
 * Drives a percentage bar and a marquee busy indicator through their setters and compares what
 * they report or draw. Range and position cases run from a table, while separate tests look at the
 * defaults, the caption, the unthemed colours down to single pixels of a grabbed image, and calls
 * made from a second thread. The effects of those calls are read after the test thread has joined
 * the worker and processed its events. The indicator's marquee steps are likewise counted while
 * the test keeps the event loop running.
 */
#include "ui/widgets/zub_progress_bar.h"

#include "dialog_driver.h"
#include "foundation/core/zub_exception.h"
#include "support/zub_test_support.h"
#include "ui/widgets/zub_button_panel.h"
#include "ui/widgets/zub_title.h"

#include <QElapsedTimer>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QThread>

using namespace Qt::StringLiterals;

namespace
{

// Progress bar --------------------------------------------------------------

struct BarCase {
    const char *name;
    int min;
    int max;
    int position;
    int steps; // StepIt calls after setting the position
    int expectedPosition;
    const char16_t *caption;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter; without it a
// failing case would be shown as raw bytes.
void PrintTo(const BarCase &c, std::ostream *os)
{
    *os << c.name;
}

class ProgressBarCaption : public ::testing::TestWithParam<BarCase>
{
};

TEST_P(ProgressBarCaption, PositionIsClampedAndCaptionShowsThePercentage)
{
    const BarCase &c = GetParam();
    TQKProgressBar bar;
    // The range is set before the position so that the position is judged by the case's own limits
    // and not by the defaults of 0 and 100.
    bar.SetMin(c.min);
    bar.SetMax(c.max);
    bar.SetPosition(c.position);
    for (int i = 0; i < c.steps; ++i)
        bar.StepIt();
    EXPECT_EQ(bar.Position(), c.expectedPosition);
    EXPECT_EQ(bar.Caption(), QString::fromUtf16(c.caption));
}

// The percentage is the distance from the minimum over the width of the range, rounded: 150 in
// 100..300 gives 50 / 200 = 25 %, and 2 of 3 gives 66.7, shown as 67 %. A range of width zero has
// to answer 0 %. StepIt moves by the default step of 10, so 5 and two steps end at 25.
INSTANTIATE_TEST_SUITE_P(Cases, ProgressBarCaption,
    ::testing::Values(BarCase { "EmptyRange", 5, 5, 5, 0, 5, u"0 %" },
        BarCase { "FortyTwo", 0, 100, 42, 0, 42, u"42 %" },
        BarCase { "Rounded", 0, 3, 2, 0, 2, u"67 %" },
        BarCase { "OffsetRange", 100, 300, 150, 0, 150, u"25 %" },
        BarCase { "AboveMax", 0, 100, 250, 0, 100, u"100 %" },
        BarCase { "BelowMin", 10, 20, -3, 0, 10, u"0 %" },
        BarCase { "StepItAtMax", 0, 100, 100, 1, 100, u"100 %" },
        BarCase { "StepIt", 0, 100, 5, 2, 25, u"25 %" }),
    [](const auto &info) { return std::string(info.param.name); });

TEST(ProgressBar, Defaults)
{
    TQKProgressBar bar;
    EXPECT_EQ(bar.Min(), 0);
    EXPECT_EQ(bar.Max(), 100);
    EXPECT_EQ(bar.Position(), 0);
    EXPECT_EQ(bar.Step(), 10);
    EXPECT_FALSE(bar.Smooth());
    EXPECT_EQ(bar.Orientation(), pbHorizontal);
    EXPECT_TRUE(bar.ShowCaption());
    EXPECT_TRUE(bar.UseXPThemes());
    EXPECT_EQ(bar.Caption(), u"0 %"_s);
}

TEST(ProgressBar, ShowCaptionOff_EmptiesTheCaption)
{
    TQKProgressBar bar;
    bar.SetPosition(30);
    bar.SetShowCaption(false);
    EXPECT_EQ(bar.Caption(), QString());
    bar.SetShowCaption(true);
    EXPECT_EQ(bar.Caption(), u"30 %"_s);
}

// Without themed drawing the caption turns to the highlight text colour
// where the filled part reaches it; the bevel follows the themes.
TEST(ProgressBar, ThemesOff_CaptionColourSwitchesAt46AndBevelIsLowered)
{
    TQKProgressBar bar;
    EXPECT_EQ(bar.InnerBar()->BevelStyle(), ebsNone);
    bar.SetUseXPThemes(false);
    EXPECT_EQ(bar.InnerBar()->BevelStyle(), ebsLowered);
    // 45 and 46 are the two sides of the switch: one step of the position changes the caption's
    // colour.
    bar.SetPosition(45);
    EXPECT_EQ(bar.CaptionColor(), bar.palette().color(QPalette::ButtonText));
    bar.SetPosition(46);
    EXPECT_EQ(bar.CaptionColor(), bar.palette().color(QPalette::HighlightedText));
    bar.SetUseXPThemes(true);
    EXPECT_EQ(bar.InnerBar()->BevelStyle(), ebsNone);
}

// The flat bar fills the share of its width in the highlight colour.
TEST(ProgressBar, ThemesOff_PaintsTheFilledShare)
{
    TQKProgressBar bar;
    bar.SetUseXPThemes(false);
    bar.SetSmooth(true);
    // With the caption off, no text can cover the pixels sampled at half height.
    bar.SetShowCaption(false);
    bar.resize(202, 20);
    bar.SetPosition(50);
    const QImage image = bar.grab().toImage();
    const QColor fill = bar.palette().color(QPalette::Highlight);
    const QColor back = bar.palette().color(QPalette::Button);
    // At 50 % of 202 pixels the fill ends near x = 101, so 95 and 110 lie close on either side of
    // the edge and 20 and 190 well inside the two parts.
    EXPECT_EQ(image.pixelColor(20, 10), fill);
    EXPECT_EQ(image.pixelColor(95, 10), fill);
    EXPECT_EQ(image.pixelColor(110, 10), back);
    EXPECT_EQ(image.pixelColor(190, 10), back);
}

// The zip and copy routines move the bar from worker threads.
TEST(ProgressBar, InterfaceCalledFromAnotherThread_ReachesTheBar)
{
    TQKProgressBar bar;
    IQKProgressBar *target = &bar;
    QThread *thread = QThread::create([target] {
        target->SetMax(200);
        target->SetPosition(50);
        target->SetVisible(false);
    });
    thread->start();
    // This blocks the UI thread, so the worker's calls must return without an answer from it; a
    // call that waited for the UI thread would run into the timeout.
    ASSERT_TRUE(thread->wait(120000));
    delete thread;
    // Gives calls queued for this thread their turn before the bar is read.
    zubtest::ProcessEvents();
    EXPECT_EQ(bar.Max(), 200);
    EXPECT_EQ(bar.Position(), 50);
    EXPECT_EQ(bar.Caption(), u"25 %"_s);
    EXPECT_TRUE(bar.isHidden());
}

// Busy indicator ------------------------------------------------------------

TEST(AutoProgress, DefaultsAndPercentFillLimits)
{
    TQKBiAutoProgress progress;
    EXPECT_EQ(progress.Steps(), 40);
    EXPECT_EQ(progress.StepTime(), 25);
    EXPECT_EQ(progress.PercentFill(), 20);
    EXPECT_FALSE(progress.EnableAnimation());
    EXPECT_TRUE(progress.UseXPThemes());
    // Values are kept within 1 to 99: 0 and -7 become 1, 100 and 150 become 99.
    const std::pair<int, int> cases[]
        = { { 0, 1 }, { -7, 1 }, { 1, 1 }, { 50, 50 }, { 99, 99 }, { 100, 99 }, { 150, 99 } };
    for (const auto &[given, stored] : cases) {
        progress.SetPercentFill(given);
        EXPECT_EQ(progress.PercentFill(), stored) << given;
    }
}

TEST(AutoProgress, BarFillsTheIndicator)
{
    TQKBiAutoProgress progress;
    progress.resize(230, 17);
    progress.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(progress.InnerBar()->geometry(), progress.rect());
}

TEST(AutoProgress, RunsOnlyWhileAnimationIsOn)
{
    TQKBiAutoProgress progress;
    progress.SetStepTime(5);
    QElapsedTimer clock;
    clock.start();
    // At 5 ms a step, 80 ms would be time for about 16 steps, so a count still at 0 shows that the
    // animation is off and not just late.
    while (clock.elapsed() < 80)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(progress.InnerBar()->MarqueeStep(), 0);
    progress.SetEnableAnimation(true);
    // Ends on the steps; the bound only stops a test that would never end.
    clock.restart();
    while (progress.InnerBar()->MarqueeStep() < 3 && clock.elapsed() < 120000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_GE(progress.InnerBar()->MarqueeStep(), 3);
}

} // namespace
