// The progress dialog with a clock of the test's own: the delayed dialog
// appears only once more than a second has passed, and a Cancel click is
// seen at the next check.

#include "controls/zub_fort_dialog.h"

#include "foundation/core/zub_clock.h"
#include "ui/widgets/zub_button_panel.h"

#include "controls_test_helpers.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class FortDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetClockSource([this] { return m_now; });
    }
    void TearDown() override { SetClockSource({}); }

    qint64 m_now = 50000;
};

TEST_F(FortDialogTest, DelayedDialogAppearsOnlyAfterMoreThanASecond)
{
    TQKFortDLG dialog;
    dialog.Start(QStringLiteral("Arbeit"), true, true, true);
    EXPECT_FALSE(dialog.isVisible());
    for (qint64 elapsed : { 0, 500, 999, 1000 }) {
        m_now = 50000 + elapsed;
        EXPECT_FALSE(dialog.CheckCancel());
        EXPECT_FALSE(dialog.isVisible()) << elapsed;
    }
    m_now = 51001;
    EXPECT_FALSE(dialog.CheckCancel());
    EXPECT_TRUE(dialog.isVisible());
}

TEST_F(FortDialogTest, UndelayedDialogShowsAtOnce)
{
    TQKFortDLG dialog;
    dialog.Start(QStringLiteral("Arbeit"), false, false, false);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(dialog.LabelText()->isHidden());
    dialog.SetText(QStringLiteral("Schritt 1"));
    EXPECT_FALSE(dialog.LabelText()->isHidden());
    EXPECT_EQ(dialog.LabelText()->text(), QStringLiteral("Schritt 1"));
}

TEST_F(FortDialogTest, RestartedDialogIsDrawnBeforeTheWorkGoesOn)
{
    TQKFortDLG dialog;
    dialog.Start(QStringLiteral("Arbeit"), false, false, false);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog, 120000));
    zubtest::PaintCounter counter;
    dialog.installEventFilter(&counter);
    // the next step of a long work: no event loop turns until it ends
    dialog.Start(QStringLiteral("Weiter"), false, false, false);
    EXPECT_GT(counter.Paints, 0);
    dialog.removeEventFilter(&counter);
}

TEST_F(FortDialogTest, WindowWithoutCancelIsShorterByTheButtonPanel)
{
    TQKFortDLG dialog;
    dialog.Start(QStringLiteral("Arbeit"), true, true, true);
    const int withCancel = dialog.height();
    const int panelHeight = dialog.ButtonPanel()->height();
    ASSERT_GT(panelHeight, 10);
    dialog.Start(QStringLiteral("Arbeit"), false, true, true);
    EXPECT_EQ(withCancel - dialog.height(), panelHeight);
}

TEST_F(FortDialogTest, CancelIsSeenAtTheNextCheckAndClearedByStart)
{
    TQKFortDLG dialog;
    dialog.Start(QStringLiteral("Arbeit"), true, false, false);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    TQKControlButton *cancel = dialog.ButtonPanel()->GetButton(btAbbrechen);
    ASSERT_NE(cancel, nullptr);
    const QPointF pos = QRectF(cancel->rect()).center();
    // The click waits in the queue as a user's would, until the work checks.
    QCoreApplication::postEvent(cancel,
        new QMouseEvent(QEvent::MouseButtonPress, pos, cancel->mapToGlobal(pos), Qt::LeftButton,
            Qt::LeftButton, Qt::NoModifier));
    QCoreApplication::postEvent(cancel,
        new QMouseEvent(QEvent::MouseButtonRelease, pos, cancel->mapToGlobal(pos),
            Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
    EXPECT_FALSE(dialog.Cancelled());
    EXPECT_TRUE(dialog.CheckCancel());
    EXPECT_TRUE(dialog.CheckCancel()); // stays until the next start
    dialog.Start(QStringLiteral("Weiter"), true, false, false);
    EXPECT_FALSE(dialog.CheckCancel());
}

} // namespace
