#include "ui/widgets/zub_status_bar.h"

#include "support/zub_test_support.h"

#include <QCoreApplication>
#include <QFrame>
#include <QHash>
#include <QPaintEvent>
#include <QRegion>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// A window with the bar at its foot: a fixed panel, the one that takes the
// room left, and another fixed one, as the main window has them.
struct BarWindow {
    BarWindow()
    {
        auto *layout = new QVBoxLayout(&top);
        layout->addWidget(new QWidget(&top), 1);
        bar = new TQKStatusBar(&top);
        bar->AddPanel(100);
        bar->AddPanel(0);
        bar->AddPanel(60);
        layout->addWidget(bar);
        top.resize(600, 200);
        top.show();
        frames = bar->findChildren<QFrame *>(Qt::FindDirectChildrenOnly);
    }
    QWidget top;
    TQKStatusBar *bar = nullptr;
    QList<QFrame *> frames;
};

// Where each widget was drawn while it was installed.
struct PaintRecorder : QObject {
    PaintRecorder() { qApp->installEventFilter(this); }
    ~PaintRecorder() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            drawn[watched] += static_cast<QPaintEvent *>(event)->region();
        return false;
    }
    QHash<QObject *, QRegion> drawn;
};

// Every posted relayout and the drawing it asks for, done.
void Settle()
{
    for (int i = 0; i < 4; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

} // namespace

TEST(ZubStatusBarPainting, NewText_DrawsItsPanelAlone)
{
    BarWindow window;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window.top));
    ASSERT_EQ(window.frames.size(), 3);
    Settle();
    // a text, a shorter one, a longer one that fits, none: every panel
    // keeps its place and size (a text too long for the room moves the
    // panels, and the bar draws them all)
    for (const QString &text : { u"329 Bauteile gefunden"_s, u"1"_s,
             u"Ein längerer Text in der Leiste"_s, QString() }) {
        PaintRecorder paints;
        window.bar->SetPanelText(1, text);
        Settle();
        EXPECT_EQ(window.bar->PanelText(1), text);
        EXPECT_FALSE(paints.drawn.value(window.frames[1]).isEmpty()) << text.toStdString();
        EXPECT_TRUE(paints.drawn.value(window.frames[0]).isEmpty()) << text.toStdString();
        EXPECT_TRUE(paints.drawn.value(window.frames[2]).isEmpty()) << text.toStdString();
        EXPECT_FALSE(paints.drawn.value(window.bar).intersects(window.frames[0]->geometry()))
            << text.toStdString();
    }
}

TEST(ZubStatusBarPainting, PanelsThatMove_RedrawTheWholeBar)
{
    BarWindow window;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window.top));
    ASSERT_EQ(window.frames.size(), 3);
    Settle();
    const QRect before = window.frames[1]->geometry();
    PaintRecorder paints;
    // the first fixed panel goes: the one that takes the room left grows,
    // and the bar draws every panel's frame where it now is
    window.frames[0]->hide();
    Settle();
    EXPECT_NE(window.frames[1]->geometry(), before);
    const QRegion bar = paints.drawn.value(window.bar);
    for (QFrame *frame : { window.frames[1], window.frames[2] })
        EXPECT_TRUE(bar.contains(frame->geometry())) << frame->geometry().x();
}
