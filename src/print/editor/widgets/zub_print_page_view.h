#pragma once

// The page view of the layouts window: a page template drawn to scale with
// its objects by the design painter. A click selects an object, Shift-click
// adds or removes one, a rubber band on the free page selects all it
// touches; dragging moves the selected objects, the corner handles of a
// single selected object resize it, the arrow keys nudge (1 mm, 0.1 mm with
// Alt); positions snap to a 1 mm grid unless snapping is off. Every change
// goes through the position property's own edit path and onto the undo
// stack; Ctrl+Z, Ctrl+Y undo and redo, Ctrl+wheel and +/- zoom.

#include "print/zub_print_layout_values.h"

#include <QList>
#include <QPoint>
#include <QRect>
#include <QWidget>

#include <functional>
#include <map>

class QUndoStack;
class TPrintConfigBaseObject;
class TPrintPage;
class TPrintPageObject;

class TPrintPageView : public QWidget
{
    Q_OBJECT

public:
    explicit TPrintPageView(QWidget *parent = nullptr);
    ~TPrintPageView() override;

    // Shows the page the node lies on (the node itself when it is a page);
    // an empty view for a node outside a page. The selection becomes the
    // node when it is an object of the page.
    void ShowNode(TPrintConfigBaseObject *node);
    TPrintPage *Page() const { return m_page; }

    QList<TPrintPageObject *> Selection() const { return m_selection; }
    void SetSelection(const QList<TPrintPageObject *> &objects);

    // 1 fits the page into the view's width at 1 pixel per 0.5 mm...: the
    // factor of the base scale (2 pixels per millimetre).
    double Zoom() const { return m_zoom; }
    void SetZoom(double zoom);
    void ZoomIn() { SetZoom(m_zoom * 1.25); }
    void ZoomOut() { SetZoom(m_zoom / 1.25); }

    bool Snap() const { return m_snap; }
    void SetSnap(bool snap) { m_snap = snap; }

    QUndoStack *UndoStack() const { return m_undo; }

    // The top-most object of the page under the pixel point; none on the
    // free page.
    TPrintPageObject *ObjectAt(const QPoint &point);
    // The object's outline in the view's pixels.
    QRect PixelRect(TPrintPageObject &object);

    // Moves or resizes the objects to the positions as one step that can be
    // undone, through the position property's edit path.
    void ChangePositions(const std::map<TPrintPageObject *, TPrintPosition> &positions,
        const QString &text);

    // The selection changed in the view (the user clicked or drew a band).
    std::function<void(const QList<TPrintPageObject *> &)> OnSelectionChanged;
    // A position changed (also by undo and redo).
    std::function<void()> OnChanged;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    class TViewPainter;
    friend class TViewPainter;
    friend class TPositionCommand;

    enum class TDrag { None, Move, Resize, Band };

    QList<TPrintPageObject *> Objects() const;
    void UpdateSize();
    void PreparePainter(TViewPainter &painter);
    double ToLength(int pixels) const;
    double Snapped(double value) const;
    void NotifySelection();
    // The page's objects still there (a command may outlive a deleted node).
    bool IsObjectOfPage(const TPrintPageObject *object) const;
    void ApplyPositions(const std::map<TPrintPageObject *, TPrintPosition> &positions);

    TPrintPage *m_page = nullptr;
    QList<TPrintPageObject *> m_selection;
    double m_zoom = 1.0;
    bool m_snap = true;
    QUndoStack *m_undo = nullptr;

    TDrag m_drag = TDrag::None;
    QPoint m_pressAt;
    QPoint m_dragAt;
    int m_handle = 0;
    bool m_additive = false;
    QList<TPrintPageObject *> m_bandStart;
    std::map<TPrintPageObject *, TPrintPosition> m_before;
};
