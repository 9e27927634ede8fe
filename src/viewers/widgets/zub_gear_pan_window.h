#pragma once

// The overview (pan) window of the raster gear: a second raster gear at zoom
// 100 shows the whole drawing, a red frame over a slightly darkened area marks
// the part the main view shows, and a click or a drag moves the main view
// there. It fills the widget it is placed on.

#include <QFrame>

class QPainter;
class TQKGearDll;
enum class TMouseButton;

class TfrmGearPanWindow : public QFrame
{
    Q_OBJECT
public:
    explicit TfrmGearPanWindow(QWidget *parent = nullptr);

    TQKGearDll *Gear() const { return m_gear; }

    // The inner gear keeps its own copy; a null image clears it. A picture
    // the main view holds reduced comes with its whole size and reduction, so
    // that both views share the drawing's coordinates.
    void SetPicture(const QImage &picture, const QSize &logicalSize = QSize(), int reduction = 1);
    // The part the main view shows: its left, top, right and bottom edges in
    // drawing coordinates. Repaints.
    void SetViewRect(int left, int top, int right, int bottom);
    // left(), top(), right(), bottom() are the stored edges.
    QRect ViewRect() const;
    // The frame in the inner gear's view pixels, clipped to the client area;
    // empty when nothing of it is left.
    QRect FrameRect() const;

    // Raises Pan with the drawing point under the inner gear's view point.
    void PanTo(int x, int y);
    bool Dragging() const { return m_dragging; }

Q_SIGNALS:
    // The drawing point the main view should be centred on.
    void Pan(int x, int y);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void GearPaint(QPainter *painter);
    void GearMouseDown(TMouseButton button, int x, int y);
    void GearMouseMove(int x, int y);
    void GearMouseUp();
    void FollowParent();

    TQKGearDll *m_gear;
    int m_viewLeft = 0;
    int m_viewTop = 0;
    int m_viewRight = 0;
    int m_viewBottom = 0;
    bool m_dragging = false;
};
