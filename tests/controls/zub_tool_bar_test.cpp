// Tool bar and tool buttons: the marker look rendered to a picture, the
// sizes of the looks, how the bar hands its style and colours on, and where
// the logo goes.

#include "controls/zub_tool_bar.h"

#include "controls_test_helpers.h"

#include <QCoreApplication>
#include <QEvent>
#include <QImage>
#include <QPalette>

#include <gtest/gtest.h>

namespace {

const QColor kShadow(100, 100, 100);
const QColor kWindow(255, 255, 255);
const QColor kFace(200, 200, 200);
const QColor kMark(255, 0, 255);

void UseKnownColours(QWidget &w)
{
    QPalette pal = w.palette();
    pal.setColor(QPalette::Dark, kShadow);
    pal.setColor(QPalette::Base, kWindow);
    pal.setColor(QPalette::Button, kFace);
    pal.setColor(QPalette::Window, kFace);
    w.setPalette(pal);
}

TEST(ToolButton, MarkerLookOfADownButtonShowsFrameBarAndTriangle)
{
    TQKToolButton button;
    UseKnownColours(button);
    button.SetStyleType(tstMarker);
    button.SetHighlightColor(kMark);
    button.setText(QStringLiteral("&Teile"));
    button.setCheckable(true);
    button.setChecked(true);
    button.resize(80, 50);
    const QImage image = button.grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(image.size(), QSize(80, 50));
    const int cx = 40;
    const int y0 = 50 - 7;
    auto at = [&image](int x, int y) { return QColor(image.pixel(x, y)); };

    EXPECT_EQ(at(0, 0), kShadow); // the frame
    EXPECT_EQ(at(2, 50 - 9), kMark); // the bar along the tile's bottom
    // the first triangle row lies on the tile's bottom edge
    for (int x = cx - 5; x <= cx + 4; ++x)
        EXPECT_EQ(at(x, y0), kMark) << x;
    // the second: a shadow outline around the highlight, outside the tile
    EXPECT_EQ(at(cx - 5, y0 + 1), kShadow);
    for (int x = cx - 4; x <= cx + 3; ++x)
        EXPECT_EQ(at(x, y0 + 1), kMark) << x;
    EXPECT_EQ(at(cx + 4, y0 + 1), kShadow);
    EXPECT_NE(at(cx + 5, y0 + 1), kShadow);
    // the tip: two shadow pixels, then nothing in the last row
    EXPECT_EQ(at(cx - 1, y0 + 5), kShadow);
    EXPECT_EQ(at(cx, y0 + 5), kShadow);
    EXPECT_NE(at(cx, y0 + 6), kShadow);
}

TEST(ToolButton, MarkerLookOfAnIdleButtonHasNoFrameOrMarker)
{
    TQKToolButton button;
    UseKnownColours(button);
    button.SetStyleType(tstMarker);
    button.SetHighlightColor(kMark);
    button.setText(QStringLiteral("Teile"));
    button.resize(80, 50);
    const QImage image = button.grab().toImage();
    EXPECT_EQ(zubtest::CountPixels(image, kMark), 0);
    EXPECT_EQ(zubtest::CountPixels(image, kShadow), 0);

    button.SetLayout(blGlyphRight); // other layouts: frame and marker only
    button.setCheckable(true);
    button.setChecked(true);
    EXPECT_GT(zubtest::CountPixels(button.grab().toImage(), kMark), 0);
}

TEST(ToolButton, MarkerLookIsTallerByElevenOrEightPixels)
{
    TQKToolButton button;
    button.setText(QStringLiteral("Teile"));
    button.SetStyleType(tstSmall);
    const int small = button.sizeHint().height();
    button.SetStyleType(tstMarker);
    EXPECT_EQ(button.sizeHint().height(), small + 11);

    button.SetLayout(blGlyphTop);
    button.SetStyleType(tstSmall);
    const int smallTop = button.sizeHint().height();
    button.SetStyleType(tstMarker);
    EXPECT_EQ(button.sizeHint().height(), smallTop + 8);
}

TEST(ToolBar, HandsItsStyleAndColoursToNewButtons)
{
    TQKToolBar bar;
    EXPECT_EQ(bar.ToolbarStyleType(), tstMarker);
    EXPECT_EQ(bar.ColorHighLight(), QColor(0, 0, 0));
    TQKToolButton *first = bar.AddButton(ebtButton);
    EXPECT_EQ(first->StyleType(), tstMarker);
    EXPECT_EQ(first->HighlightColor(), QColor(0, 0, 0));

    bar.SetColorHighLight(kMark);
    bar.SetColorHighLightText(kWindow);
    EXPECT_EQ(first->HighlightColor(), QColor(0, 0, 0)); // existing buttons keep theirs
    TQKToolButton *second = bar.AddButton(ebtButton);
    EXPECT_EQ(second->HighlightColor(), kMark);
    EXPECT_EQ(second->HighlightTextColor(), kWindow);

    first->setText(QStringLiteral("Teile"));
    bar.UpdateButtons();
    const int markerHeight = bar.height();
    bar.SetToolbarStyleType(tstSmall);
    EXPECT_EQ(first->StyleType(), tstSmall);
    EXPECT_FALSE(bar.UseXPThemes());
    EXPECT_EQ(bar.height(), markerHeight - 11);
    bar.SetToolbarStyleType(tstWindows);
    EXPECT_TRUE(bar.UseXPThemes());
}

void RunPostedEvents()
{
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

TEST(ToolButton, PaintingAsksForNoFurtherPaint)
{
    for (const TQKToolbarStyleType style : { tstWindows, tstSmall, tstMarker }) {
        QWidget host;
        host.resize(200, 80);
        auto *button = new TQKToolButton(&host);
        button->SetStyleType(style);
        button->setText(QStringLiteral("Teile"));
        button->setGeometry(10, 10, 80, 50);
        host.show();
        RunPostedEvents();
        zubtest::PaintCounter counter;
        button->installEventFilter(&counter);
        button->repaint();
        RunPostedEvents();
        // the repaint itself, and nothing after it while the window is idle
        EXPECT_EQ(counter.Paints, 1) << int(style);
    }
}

TEST(ToolBar, LogoSitsRightOfTheLastButtonAndShrinksOnALowBar)
{
    QWidget host;
    auto *bar = new TQKToolBar(&host);
    bar->setFixedWidth(400);
    TQKToolButton *button = bar->AddButton(ebtButton);
    button->setText(QStringLiteral("Teile"));
    bar->UpdateButtons();
    const int h = bar->height();
    const int lastRight = button->x() + button->width();

    const QRect small = ToolBarLogoRect(bar, QSize(100, h - 10), 20);
    EXPECT_EQ(small, QRect(400 - 100 - 20, (h - button->y() - (h - 10)) / 2 + button->y(), 100, h - 10));

    const QRect stretched = ToolBarLogoRect(bar, QSize(100, 2 * h), 20);
    EXPECT_EQ(stretched.height(), h);
    EXPECT_EQ(stretched.width(), 50);
    EXPECT_EQ(stretched.x(), qMax(lastRight, 400 - 50 - 20));

    const QRect wide = ToolBarLogoRect(bar, QSize(390, h), 20);
    EXPECT_EQ(wide.x(), lastRight); // never over the buttons
}

} // namespace

TEST(ToolButton, DisabledSingleGlyphIsGreyedOncePixelForPixel)
{
    // (200,100,50) greys to 124; greyed a second time it would become 123,
    // so a pixel touched twice (a row's start by the row before) shows
    QImage glyph(6, 5, QImage::Format_ARGB32);
    glyph.fill(qRgb(200, 100, 50));
    TQKToolButton button; // the marker look draws the glyph itself
    button.SetStyleType(tstMarker);
    button.SetGlyph(glyph);
    button.resize(40, 30);
    button.setEnabled(false);
    const QImage image = button.grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(zubtest::CountPixels(image, QColor(124, 124, 124)), 6 * 5);
    EXPECT_EQ(zubtest::CountPixels(image, QColor(123, 123, 123)), 0);
}
