// The virtual scroll box: where its bars go, the filled corner, and how a
// position maps onto the free track of a bar.

#include "viewers/widgets/zub_virtual_scroll_box.h"

#include "support/zub_test_support.h"

#include <QImage>
#include <QStyle>
#include <QStyleOptionSlider>

struct BarsCase {
    const char *name;
    bool horz;
    bool vert;
};

class ScrollBoxBars : public ::testing::TestWithParam<BarsCase>
{
};

TEST_P(ScrollBoxBars, Layout_BarsShareTheEdges)
{
    const BarsCase &row = GetParam();
    TQKVirtualScrollBox box;
    box.resize(300, 200);
    box.show();
    box.SetBarVisible(box.HorzBar(), row.horz);
    box.SetBarVisible(box.VertBar(), row.vert);
    const int barHeight = box.HorzBar()->height();
    const int barWidth = box.VertBar()->width();
    ASSERT_GT(barHeight, 0);
    ASSERT_GT(barWidth, 0);

    if (row.horz) {
        EXPECT_EQ(box.HorzBar()->geometry(),
            QRect(0, 200 - barHeight, row.vert ? 300 - barWidth : 300, barHeight));
    }
    if (row.vert) {
        EXPECT_EQ(box.VertBar()->geometry(),
            QRect(300 - barWidth, 0, barWidth, row.horz ? 200 - barHeight : 200));
    }
    EXPECT_EQ(box.GetClientRect(),
        QRect(0, 0, row.vert ? 300 - barWidth : 300, row.horz ? 200 - barHeight : 200));
    EXPECT_EQ(box.contentsRect(), box.GetClientRect());

    // Resizing keeps the layout.
    box.resize(400, 250);
    if (row.horz) {
        EXPECT_EQ(box.HorzBar()->geometry().top(), 250 - barHeight);
    }
    if (row.vert) {
        EXPECT_EQ(box.VertBar()->geometry().left(), 400 - barWidth);
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, ScrollBoxBars,
    ::testing::Values(BarsCase { "HorzOnly", true, false }, BarsCase { "VertOnly", false, true },
        BarsCase { "Both", true, true }, BarsCase { "None", false, false }),
    [](const auto &info) { return std::string(info.param.name); });

TEST(ScrollBox, Corner_FilledWithPanelColourWhenBothBarsShow)
{
    QWidget host;
    host.setAutoFillBackground(true);
    QPalette hostPalette = host.palette();
    hostPalette.setColor(QPalette::Window, Qt::blue);
    host.setPalette(hostPalette);
    host.resize(300, 200);
    auto *box = new TQKVirtualScrollBox(&host);
    box->resize(300, 200);
    QPalette boxPalette = box->palette();
    boxPalette.setColor(QPalette::Window, Qt::red);
    box->setPalette(boxPalette);

    const auto cornerPixel = [&] {
        const QImage image = host.grab().toImage();
        return QColor(image.pixel(298, 198));
    };
    box->SetBarVisible(box->HorzBar(), true);
    EXPECT_NE(cornerPixel(), QColor(Qt::red)); // the bar reaches the corner
    box->SetBarVisible(box->VertBar(), true);
    EXPECT_EQ(cornerPixel(), QColor(Qt::red));
    box->SetBarVisible(box->HorzBar(), false);
    EXPECT_NE(cornerPixel(), QColor(Qt::red));
}

struct ThumbCase {
    const char *name;
    Qt::Orientation orientation;
    int maximum;
    int page;
};

class ScrollBarThumb : public ::testing::TestWithParam<ThumbCase>
{
};

TEST_P(ScrollBarThumb, Position_MapsOntoFreeTrack)
{
    const ThumbCase &row = GetParam();
    TQKScrollBar bar(row.orientation);
    bar.resize(row.orientation == Qt::Horizontal ? QSize(240, 16) : QSize(16, 240));
    bar.setRange(0, row.maximum);
    bar.setPageStep(row.page);

    const int start = bar.TrackStart();
    const int track = bar.TrackLength();
    const int thumb = bar.ThumbLength();
    ASSERT_LT(thumb, track);

    bar.setValue(0);
    EXPECT_EQ(bar.GetThumbOffset(), start);
    bar.setValue(row.maximum);
    EXPECT_EQ(bar.GetThumbOffset() + thumb, start + track); // the thumb ends with the track

    for (const int position : { 0, row.maximum / 3, row.maximum / 2, row.maximum }) {
        bar.setValue(position);
        // The offset is where the style draws the thumb.
        QStyleOptionSlider option;
        option.initFrom(&bar);
        option.orientation = bar.orientation();
        option.minimum = bar.minimum();
        option.maximum = bar.maximum();
        option.sliderPosition = bar.sliderPosition();
        option.sliderValue = bar.value();
        option.pageStep = bar.pageStep();
        option.singleStep = bar.singleStep();
        option.subControls = QStyle::SC_All;
        if (bar.orientation() == Qt::Horizontal)
            option.state |= QStyle::State_Horizontal;
        const QRect slider = bar.style()->subControlRect(
            QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, &bar);
        EXPECT_EQ(
            bar.GetThumbOffset(), row.orientation == Qt::Horizontal ? slider.left() : slider.top())
            << position;
        EXPECT_NEAR(bar.PositionFromThumbOffset(bar.GetThumbOffset()), position,
            double(row.maximum) / (track - thumb) + 1)
            << position;
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, ScrollBarThumb,
    ::testing::Values(ThumbCase { "Horizontal", Qt::Horizontal, 1000, 100 },
        ThumbCase { "Vertical", Qt::Vertical, 57, 10 },
        ThumbCase { "LargerThanTrack", Qt::Horizontal, 100000, 50 }),
    [](const auto &info) { return std::string(info.param.name); });

TEST(ScrollBar, Thumb_EmptyRangeSitsAtTrackStart)
{
    TQKScrollBar bar(Qt::Horizontal);
    bar.resize(200, 16);
    bar.setRange(0, 0);
    EXPECT_EQ(bar.GetThumbOffset(), bar.TrackStart());
    EXPECT_EQ(bar.GetClientRect(), QRect(0, 0, 200, 16));
}
