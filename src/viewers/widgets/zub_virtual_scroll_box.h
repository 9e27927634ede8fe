#pragma once

// A panel with its own horizontal and vertical scroll bar that scroll nothing
// by themselves: the owner reads and sets their positions and draws its
// content accordingly. The view area of the raster gear and the SVG views.

#include <QFrame>
#include <QScrollBar>

// A scroll bar used with minimum 0: its position runs from 0 to maximum, the
// page step only sizes the thumb, and the whole range maps linearly onto the
// free track (track length less the thumb).
class TQKScrollBar : public QScrollBar
{
    Q_OBJECT
public:
    TQKScrollBar(Qt::Orientation orientation, QWidget *parent = nullptr);

    // Where the track starts along the bar (after the buttons before it), how
    // long it is, and how long the thumb is, in pixels.
    int TrackStart() const;
    int TrackLength() const;
    int ThumbLength() const;

    // The thumb's pixel offset along the bar for the current position; the
    // track's start when the thumb fills the track or the range is empty.
    int GetThumbOffset() const;
    // The position for a thumb at that pixel offset (rounded to nearest).
    int PositionFromThumbOffset(int offset) const;
    QRect GetClientRect() const { return QRect(0, 0, width(), height()); }

private:
    QRect SubControl(int subControl) const;
};

class TQKVirtualScrollBox : public QFrame
{
    Q_OBJECT
public:
    explicit TQKVirtualScrollBox(QWidget *parent = nullptr);

    TQKScrollBar *HorzBar() const { return m_horzBar; }
    TQKScrollBar *VertBar() const { return m_vertBar; }

    // The area left free by the shown bars.
    QRect GetClientRect() const;
    void SetBarVisible(TQKScrollBar *bar, bool visible);
    // The horizontal bar along the bottom, the vertical one along the right,
    // each shortened by the other while both are shown.
    void LayoutBars();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    TQKScrollBar *m_horzBar;
    TQKScrollBar *m_vertBar;
};
