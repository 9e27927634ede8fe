#pragma once

// The overview (pan) window of the SVG drawings: a second SVG view on the
// same file shows the whole drawing at zoom 100, and a translucent rectangle
// with a red frame, added to that view's document, marks the part of the
// drawing the main view shows. Pressing and dragging in the overview moves
// the rectangle (kept inside the view box) and tells the owner, which pans
// the main view. It fills the widget it is placed on.
//
// Points are in view-box units relative to the view box's corner (MinX,
// MinY) of the overview's drawing.

#include <QFrame>
#include <QPointF>
#include <QSizeF>

#include <functional>
#include <memory>

class ISvgElement;
class TQKSvgIE;

class TQKSvgPanWindow : public QFrame
{
    Q_OBJECT
public:
    // Called after every move of the rectangle by the user.
    using TPanHandler = std::function<void(TQKSvgPanWindow *sender)>;

    explicit TQKSvgPanWindow(QWidget *parent = nullptr);
    ~TQKSvgPanWindow() override;

    TQKSvgIE *PanView() const { return m_panView; }
    QString PanFile() const { return m_panFile; }
    // The rectangles; null without a usable drawing.
    const std::shared_ptr<ISvgElement> &ViewRect() const { return m_viewRect; }
    const std::shared_ptr<ISvgElement> &ViewFrame() const { return m_viewFrame; }
    double ViewBoxWidth() const { return m_viewBoxWidth; }
    double ViewBoxHeight() const { return m_viewBoxHeight; }
    double PanZoom() const { return m_panZoom; }
    bool Dragging() const { return m_dragging; }

    // Loads the file (or web address, or drawing kept in memory); a drawing
    // without a usable view box hides the overview.
    void LoadFile(const QString &fileName);
    // The main view's zoom in percent; the rectangle keeps its centre.
    void SetZoom(int percent);
    // The main view's client size in pixels.
    void SetViewWidth(int pixels);
    void SetViewHeight(int pixels);
    // Moves the rectangle's centre there, without limits.
    void SetCenter(const QPointF &center);
    QPointF GetCenter() const;
    void SetPanHandler(TPanHandler handler) { m_onPan = std::move(handler); }
    // The rectangle's size for the present view size and zoom.
    QSizeF RectSize() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void CreateRectangles();
    void SizeRectangles();
    void SetRectPosition(double x, double y);
    void PanMouseDown(int x, int y);
    void PanMouseMove(int x, int y);
    void PanMouseUp();
    // Moves the rectangle to the view point, kept inside the view box.
    void MoveRectTo(int x, int y);
    void FollowParent();

    TQKSvgIE *m_panView;
    QString m_panFile;
    std::shared_ptr<ISvgElement> m_viewRect;
    std::shared_ptr<ISvgElement> m_viewFrame;
    double m_viewBoxWidth = 0;
    double m_viewBoxHeight = 0;
    int m_viewWidth = 0;
    int m_viewHeight = 0;
    double m_panZoom = 1.0;
    bool m_dragging = false;
    TPanHandler m_onPan;
};
