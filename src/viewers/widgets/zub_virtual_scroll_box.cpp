/*
 * Lays a horizontal and a vertical scroll bar along the edges of a panel and converts between a
 * bar's position and its thumb's pixel offset. The bar asks the current style for its track and
 * thumb through SubControl, so the conversions follow that style's metrics. The panel keeps each
 * bar's thickness in the bar widget itself: the constructor sets it and LayoutBars reads it back.
 * A bar shown or hidden without SetBarVisible needs a LayoutBars call afterwards.
 */
#include "viewers/widgets/zub_virtual_scroll_box.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionSlider>

// --- TQKScrollBar ----------------------------------------------------------------

TQKScrollBar::TQKScrollBar(Qt::Orientation orientation, QWidget *parent)
    : QScrollBar(orientation, parent)
{
    setMinimum(0);
}

QRect TQKScrollBar::SubControl(int subControl) const
{
    QStyleOptionSlider option;
    // Copies the bar's present range, position and page step into the option, so a rectangle is
    // valid only until one of them changes.
    initStyleOption(&option);
    return style()->subControlRect(
        QStyle::CC_ScrollBar, &option, QStyle::SubControl(subControl), this);
}

int TQKScrollBar::TrackStart() const
{
    const QRect groove = SubControl(QStyle::SC_ScrollBarGroove);
    return orientation() == Qt::Horizontal ? groove.left() : groove.top();
}

int TQKScrollBar::TrackLength() const
{
    const QRect groove = SubControl(QStyle::SC_ScrollBarGroove);
    return orientation() == Qt::Horizontal ? groove.width() : groove.height();
}

int TQKScrollBar::ThumbLength() const
{
    const QRect slider = SubControl(QStyle::SC_ScrollBarSlider);
    return orientation() == Qt::Horizontal ? slider.width() : slider.height();
}

int TQKScrollBar::GetThumbOffset() const
{
    const int track = TrackLength();
    const int thumb = ThumbLength();
    // With a track of 200 pixels starting at 16, a thumb of 50 and a range of 0 to 300, position
    // 100 gives 16 + 150 * 100 / 300 = 66.
    if (thumb < track && maximum() > minimum())
        return TrackStart()
            + qRound(double(track - thumb) * (value() - minimum()) / (maximum() - minimum()));
    return TrackStart();
}

int TQKScrollBar::PositionFromThumbOffset(int offset) const
{
    const int free = TrackLength() - ThumbLength();
    if (free <= 0)
        return 0;
    // The inverse: offset 66 gives 300 * (66 - 16) / 150 = 100. It relies on minimum 0 and does
    // not clamp, so an offset before the track gives a negative position.
    return qRound(double(maximum() - minimum()) * (offset - TrackStart()) / free);
}

// --- TQKVirtualScrollBox ---------------------------------------------------------

TQKVirtualScrollBox::TQKVirtualScrollBox(QWidget *parent)
    : QFrame(parent)
    , m_horzBar(new TQKScrollBar(Qt::Horizontal, this))
    , m_vertBar(new TQKScrollBar(Qt::Vertical, this))
{
    setFrameShape(QFrame::NoFrame);
    const int extent = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    m_horzBar->resize(m_horzBar->width(), extent);
    m_vertBar->resize(extent, m_vertBar->height());
    m_horzBar->hide();
    m_vertBar->hide();
    LayoutBars();
}

QRect TQKVirtualScrollBox::GetClientRect() const
{
    // isHidden tells whether the bar itself was hidden; isVisible would also be false while the
    // panel is not yet on screen, and the area would come out too large.
    return QRect(0, 0, m_vertBar->isHidden() ? width() : width() - m_vertBar->width(),
        m_horzBar->isHidden() ? height() : height() - m_horzBar->height());
}

void TQKVirtualScrollBox::SetBarVisible(TQKScrollBar *bar, bool visible)
{
    bar->setVisible(visible);
    LayoutBars();
}

void TQKVirtualScrollBox::LayoutBars()
{
    const bool horzShown = !m_horzBar->isHidden();
    const bool vertShown = !m_vertBar->isHidden();
    m_horzBar->setGeometry(0, height() - m_horzBar->height(),
        vertShown ? width() - m_vertBar->width() : width(), m_horzBar->height());
    m_vertBar->setGeometry(width() - m_vertBar->width(), 0, m_vertBar->width(),
        horzShown ? height() - m_horzBar->height() : height());
    // Layouts and client-aligned children leave the shown bars free.
    setContentsMargins(
        0, 0, vertShown ? m_vertBar->width() : 0, horzShown ? m_horzBar->height() : 0);
    m_horzBar->raise();
    m_vertBar->raise();
    update();
}

void TQKVirtualScrollBox::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    LayoutBars();
}

void TQKVirtualScrollBox::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    if (m_horzBar->isHidden() || m_vertBar->isHidden())
        return;
    // The square where the bars meet takes the panel's colour.
    QPainter painter(this);
    painter.fillRect(QRect(width() - m_vertBar->width(), height() - m_horzBar->height(),
                         m_vertBar->width(), m_horzBar->height()),
        palette().color(backgroundRole()));
}

#include "moc_zub_virtual_scroll_box.cpp"
