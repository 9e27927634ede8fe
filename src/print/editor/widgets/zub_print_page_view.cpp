/*
 * Shows one page of a print layout to scale and turns mouse and key input into changes of object
 * positions. Painting, sizing and hit tests each set up a fresh painter through PreparePainter, so
 * all work from the same page size. A drag writes trial positions straight into the objects; on
 * release they are put back and the result goes through ChangePositions, which pushes a command
 * whose redo and undo both end in ApplyPositions. The arrow keys take that path without a trial
 * stage. Selection, drag mode and positions at the press are shared state that the press sets up,
 * the moves read and the release clears or applies.
 */
#include "print/editor/widgets/zub_print_page_view.h"

#include "print/editor/widgets/zub_print_property_form.h"

#include "print/zub_print_layout_drawing.h"
#include "print/zub_print_layout_geometry.h"
#include "print/zub_print_layout_page_objects.h"
#include "print/zub_print_layout_structure.h"

#include "ui/zub_translate.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QUndoCommand>
#include <QUndoStack>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace
{

// A4 portrait, where the page gives no size of its own.
constexpr double DefaultWidth = 2100;
constexpr double DefaultHeight = 2970;
// The base scale: pixels per tenth-millimetre (2 pixels per millimetre).
constexpr double BaseScale = 0.2;
// In pixels and not scaled by the zoom. UpdateSize adds it on both sides and the painter reports
// the same number through GetMargin, so a change here reaches both.
constexpr int Margin = 10;
// The grid of the snapping: 1 mm.
constexpr double Grid = 10;
// The smallest object: 1 mm each way.
constexpr double MinimumSize = 10;

} // namespace

// --- the painter -----------------------------------------------------------------------------

class TPrintPageView::TViewPainter : public TPrintPainter
{
public:
    explicit TViewPainter(TPrintPageView &view)
        : m_view(view)
    {
    }
    void GetMargin(QSize &margin) override { margin = QSize(Margin, Margin); }
    bool IsSelected(TPrintPageObject *object) override
    {
        return m_view.m_selection.contains(object);
    }
    bool ShowHandles(TPrintPageObject *object) override
    {
        // Handles show for a single selected object only, the same condition under which
        // mousePressEvent tests for a hit on a handle.
        return m_view.m_selection.size() == 1 && m_view.m_selection.first() == object;
    }
    bool IsBackPageView() override { return false; }

private:
    // Each painter lives on the stack of one view method, so the view outlives it.
    TPrintPageView &m_view;
};

// One move or resize of several objects: their positions before and after.
class TPositionCommand : public QUndoCommand
{
public:
    TPositionCommand(TPrintPageView &view, std::map<TPrintPageObject *, TPrintPosition> before,
        std::map<TPrintPageObject *, TPrintPosition> after, const QString &text)
        : QUndoCommand(text)
        , m_view(view)
        , m_before(std::move(before))
        , m_after(std::move(after))
    {
    }
    // QUndoStack::push calls redo at once, so pushing the command is also what makes the change
    // the first time.
    void redo() override { m_view.ApplyPositions(m_after); }
    void undo() override { m_view.ApplyPositions(m_before); }

private:
    // The stack that owns the command is a child of this view, so the reference holds as long as
    // the command can run.
    TPrintPageView &m_view;
    // Both maps have the same keys, because ChangePositions fills them in one loop.
    std::map<TPrintPageObject *, TPrintPosition> m_before;
    std::map<TPrintPageObject *, TPrintPosition> m_after;
};

// --- the view --------------------------------------------------------------------------------

TPrintPageView::TPrintPageView(QWidget *parent)
    : QWidget(parent)
    , m_undo(new QUndoStack(this))
{
    setObjectName(u"PageView"_s);
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking, move events arrive only while a button is down and the resize cursor over
    // a handle would not appear.
    setMouseTracking(true);
    setAutoFillBackground(false);
    UpdateSize();
}

TPrintPageView::~TPrintPageView() = default;

// Changes the selection without calling OnSelectionChanged, so a listener may answer that callback
// with ShowNode without starting a loop. A null node, or one outside a page, leaves the view
// without page and selection.
void TPrintPageView::ShowNode(TPrintConfigBaseObject *node)
{
    TPrintPage *page = dynamic_cast<TPrintPage *>(node);
    if (!page && node)
        page = node->FindAncestor<TPrintPage>();
    if (page != m_page) {
        // the steps of another page cannot be undone here
        m_undo->clear();
        m_page = page;
        m_selection.clear();
    }
    // The climb ends at the object whose direct owner is the page, since the selection, the hit
    // test and the undo path deal with direct children only. If the chain of page objects breaks
    // off earlier, the cast gives null and nothing is selected.
    auto *object = dynamic_cast<TPrintPageObject *>(node);
    // an object inside a band selects the band, which the page holds
    while (object && object->Owner() != m_page)
        object = dynamic_cast<TPrintPageObject *>(object->Owner());
    m_selection.clear();
    if (object)
        m_selection.append(object);
    UpdateSize();
    update();
}

// Drops null entries, objects that are not direct children of the page, and duplicates. Like
// ShowNode it does not call OnSelectionChanged.
void TPrintPageView::SetSelection(const QList<TPrintPageObject *> &objects)
{
    m_selection.clear();
    for (TPrintPageObject *object : objects) {
        if (IsObjectOfPage(object) && !m_selection.contains(object))
            m_selection.append(object);
    }
    update();
}

void TPrintPageView::SetZoom(double zoom)
{
    // The limits also cut the zoom steps: from 7 a step in would give 8.75 and stays at 8, and the
    // next step out leads to 6.4.
    m_zoom = std::clamp(zoom, 0.25, 8.0);
    UpdateSize();
    update();
}

// Keeps the order of the page's children, which is the order of drawing; ObjectAt walks it
// backwards to find the top-most one. Children that are not page objects are left out.
QList<TPrintPageObject *> TPrintPageView::Objects() const
{
    QList<TPrintPageObject *> objects;
    if (!m_page)
        return objects;
    for (int i = 0; i < m_page->GetChildCount(); ++i) {
        if (auto *object = dynamic_cast<TPrintPageObject *>(m_page->GetChild(i)))
            objects.append(object);
    }
    return objects;
}

bool TPrintPageView::IsObjectOfPage(const TPrintPageObject *object) const
{
    return object && m_page && m_page->IndexOfComponent(object) >= 0;
}

void TPrintPageView::PreparePainter(TViewPainter &painter)
{
    double width = DefaultWidth;
    double height = DefaultHeight;
    if (m_page) {
        const TPageSizeValue &size = m_page->PageSize->PageSize;
        // Both sides must be positive, otherwise both defaults stay; one valid side is never mixed
        // with a default one.
        if (size.GetWidth() > 0 && size.GetHeight() > 0) {
            width = size.GetWidth();
            height = size.GetHeight();
        }
        // The swap happens only for an upright size: 2100 x 2970 becomes 2970 x 2100, while a size
        // already stored as 2970 x 2100 stays as it is.
        if (m_page->QuerDruck->Value && width < height)
            std::swap(width, height);
    }
    painter.SetPageSize(width, height);
    // Takes the widget's present size, so after a change of page or zoom UpdateSize has to run
    // before anything is drawn or hit-tested.
    painter.SetClientSize(this->width(), this->height());
}

// Needs only the painter's page size, not its client size, which is still the old one here. A page
// of 2100 x 2970 at zoom 1 gives 420 + 20 by 594 + 20, so 440 x 614 pixels. The size is also set
// as the minimum, which sizeHint returns.
void TPrintPageView::UpdateSize()
{
    TViewPainter painter(*this);
    PreparePainter(painter);
    const QSize size(int(std::lround(painter.PageWidth * BaseScale * m_zoom)) + 2 * Margin,
        int(std::lround(painter.PageHeight * BaseScale * m_zoom)) + 2 * Margin);
    setMinimumSize(size);
    resize(size);
    updateGeometry();
}

QSize TPrintPageView::sizeHint() const
{
    return minimumSize();
}

// Converts a distance, not a place: the margin is not taken off, so pass differences of two
// points. 10 pixels are 50 tenth-millimetres at zoom 1 and 25 at zoom 2.
double TPrintPageView::ToLength(int pixels) const
{
    return pixels / (BaseScale * m_zoom);
}

double TPrintPageView::Snapped(double value) const
{
    // With snapping 124 becomes 120 and 125 becomes 130; without it the value is still rounded to
    // whole tenth-millimetres.
    return m_snap ? std::round(value / Grid) * Grid : std::round(value);
}

QRect TPrintPageView::PixelRect(TPrintPageObject &object)
{
    TViewPainter painter(*this);
    PreparePainter(painter);
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    GetDesignPixelRect(object, painter, left, top, right, bottom);
    return QRect(QPoint(left, top), QPoint(right, bottom)).normalized();
}

TPrintPageObject *TPrintPageView::ObjectAt(const QPoint &point)
{
    const QList<TPrintPageObject *> objects = Objects();
    // the object drawn last lies on top
    for (auto it = objects.rbegin(); it != objects.rend(); ++it) {
        // Two pixels of tolerance on each side keep very thin objects, such as a flat line, within
        // reach of the mouse.
        if (PixelRect(**it).adjusted(-2, -2, 2, 2).contains(point))
            return *it;
    }
    return nullptr;
}

void TPrintPageView::paintEvent(QPaintEvent *)
{
    QPainter canvas(this);
    canvas.fillRect(rect(), palette().color(QPalette::Mid));
    TViewPainter painter(*this);
    PreparePainter(painter);
    // Only painting gives the painter a canvas; the other users take just its geometry.
    painter.Canvas = &canvas;
    const QRect page(QPoint(painter.XToPixels(0), painter.YToPixels(0)),
        QPoint(painter.XToPixels(painter.PageWidth), painter.YToPixels(painter.PageHeight)));
    canvas.fillRect(page, Qt::white);
    canvas.setPen(Qt::black);
    canvas.drawRect(page);
    if (!m_page) {
        canvas.drawText(page, Qt::AlignCenter, TranslateW(u"!!Keine Seite gewählt"_s));
        return;
    }
    for (TPrintPageObject *object : Objects()) {
        // Save and restore keep the pen, brush or clipping set for one object from reaching the
        // next.
        canvas.save();
        DrawDesign(*object, painter);
        canvas.restore();
    }
    // Drawn last so that the band lies above the objects.
    if (m_drag == TDrag::Band) {
        canvas.setPen(QPen(palette().color(QPalette::Highlight), 1, Qt::DashLine));
        canvas.setBrush(Qt::NoBrush);
        canvas.drawRect(QRect(m_pressAt, m_dragAt).normalized());
    }
}

// For selections made with the mouse; the setters called from outside only repaint.
void TPrintPageView::NotifySelection()
{
    update();
    if (OnSelectionChanged)
        OnSelectionChanged(m_selection);
}

void TPrintPageView::mousePressEvent(QMouseEvent *event)
{
    setFocus(Qt::MouseFocusReason);
    if (event->button() != Qt::LeftButton || !m_page)
        return;
    m_pressAt = event->position().toPoint();
    // Both points start equal, so a band that has not moved yet does not reach back to the end of
    // an earlier drag.
    m_dragAt = m_pressAt;
    m_additive = event->modifiers() & Qt::ShiftModifier;
    m_before.clear();
    // a corner handle of the one selected object resizes it
    if (m_selection.size() == 1 && !m_additive) {
        TViewPainter painter(*this);
        PreparePainter(painter);
        // Tested before ObjectAt, so a handle wins over another object that lies on top of that
        // corner. With Shift the test is skipped, and a click on the corner toggles the object
        // like any other click on it.
        m_handle = HitHandle(*m_selection.first(), painter, m_pressAt);
        if (m_handle > 0) {
            m_drag = TDrag::Resize;
            m_before[m_selection.first()] = m_selection.first()->Pos->Position;
            return;
        }
    }
    TPrintPageObject *hit = ObjectAt(m_pressAt);
    if (!hit) {
        // a band from the free page; without Shift it starts a new selection
        m_drag = TDrag::Band;
        // What the band adds to: the present selection with Shift, nothing without it.
        m_bandStart = m_additive ? m_selection : QList<TPrintPageObject *>();
        if (!m_additive && !m_selection.isEmpty()) {
            m_selection.clear();
            NotifySelection();
        }
        return;
    }
    if (m_additive) {
        if (m_selection.contains(hit))
            m_selection.removeAll(hit);
        else
            m_selection.append(hit);
        // A Shift-click only toggles; no move starts from it, even if the mouse is dragged on.
        m_drag = TDrag::None;
        NotifySelection();
        return;
    }
    // Pressing on an object that is already selected keeps the whole selection, so that a group
    // can be dragged by any of its members.
    if (!m_selection.contains(hit)) {
        m_selection = { hit };
        NotifySelection();
    }
    // The positions at the press are the base for each later move event and the state to return to
    // on release.
    m_drag = TDrag::Move;
    for (TPrintPageObject *object : std::as_const(m_selection))
        m_before[object] = object->Pos->Position;
}

void TPrintPageView::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    if (m_drag == TDrag::None) {
        // the resize cursor over a handle of the one selected object
        Qt::CursorShape cursor = Qt::ArrowCursor;
        if (m_selection.size() == 1) {
            TViewPainter painter(*this);
            PreparePainter(painter);
            GetDesignCursor(*m_selection.first(), cursor, painter, at);
        }
        setCursor(cursor);
        return;
    }
    m_dragAt = at;
    const double dx = ToLength(at.x() - m_pressAt.x());
    const double dy = ToLength(at.y() - m_pressAt.y());
    if (m_drag == TDrag::Move) {
        // shown while dragging; the step itself is made on release
        for (const auto &[object, before] : m_before) {
            // Worked out from the position at the press, not from the current one, so the rounding
            // does not add up over many events. An object at 103 moved by 50 gives 153 and lands
            // on 150.
            object->Pos->Position.X = Snapped(before.X + dx);
            object->Pos->Position.Y = Snapped(before.Y + dy);
        }
    } else if (m_drag == TDrag::Resize) {
        // The press stored exactly one entry for a resize.
        TPrintPageObject *object = m_before.begin()->first;
        const TPrintPosition &before = m_before.begin()->second;
        TPrintPosition &position = object->Pos->Position;
        const double right = before.X + before.Width;
        const double bottom = before.Y + before.Height;
        // 1 top-left, 2 top-right, 3 bottom-left, 4 bottom-right
        if (m_handle == 1 || m_handle == 3) {
            // The opposite edge stays fixed and the cap keeps the minimum size. With X 100 and
            // width 200 the right edge is 300; a drag by 250 would give 350, is capped at 290, and
            // the width becomes 10.
            position.X = std::min(Snapped(before.X + dx), right - MinimumSize);
            position.Width = right - position.X;
        } else {
            // It is the edge that snaps, not the width: X 103 and width 200 dragged by 50 put the
            // right edge at 353, snapped to 350, so the width is 247.
            position.Width = std::max(Snapped(right + dx) - before.X, MinimumSize);
        }
        if (m_handle == 1 || m_handle == 2) {
            position.Y = std::min(Snapped(before.Y + dy), bottom - MinimumSize);
            position.Height = bottom - position.Y;
        } else {
            position.Height = std::max(Snapped(bottom + dy) - before.Y, MinimumSize);
        }
    } else if (m_drag == TDrag::Band) {
        const QRect band = QRect(m_pressAt, at).normalized();
        // Each event starts again from the selection at the press, so objects the band no longer
        // touches drop out while those kept by Shift remain.
        QList<TPrintPageObject *> selection = m_bandStart;
        for (TPrintPageObject *object : Objects()) {
            if (band.intersects(PixelRect(*object)) && !selection.contains(object))
                selection.append(object);
        }
        // Move events come in quick succession; listeners hear only of real changes.
        if (selection != m_selection) {
            m_selection = selection;
            NotifySelection();
        }
    }
    update();
}

void TPrintPageView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const TDrag drag = m_drag;
    // Reset before the change is made, so whatever OnChanged sets off already finds the drag
    // finished.
    m_drag = TDrag::None;
    if (drag == TDrag::Move || drag == TDrag::Resize) {
        std::map<TPrintPageObject *, TPrintPosition> after;
        // A click without movement leaves the map empty and makes no undo step. The reset in this
        // loop matters because ChangePositions reads the objects' current positions as the state
        // for undo; without it undo would return to the end of the drag.
        for (const auto &[object, before] : m_before) {
            if (!object->Pos->Position.IsEqual(before))
                after[object] = object->Pos->Position;
            // back to where it was: the step makes the change
            object->Pos->Position = before;
        }
        if (!after.empty())
            ChangePositions(after,
                drag == TDrag::Move ? TranslateW(u"!!Verschieben"_s)
                                    : TranslateW(u"!!Größe ändern"_s));
    }
    m_before.clear();
    update();
}

void TPrintPageView::keyPressEvent(QKeyEvent *event)
{
    if (event->matches(QKeySequence::Undo)) {
        m_undo->undo();
        return;
    }
    // Ctrl+Y is tested separately because the platform's own redo key may be a different one.
    if (event->matches(QKeySequence::Redo)
        || (event->key() == Qt::Key_Y && event->modifiers() & Qt::ControlModifier)) {
        m_undo->redo();
        return;
    }
    if (event->key() == Qt::Key_Plus || event->matches(QKeySequence::ZoomIn)) {
        ZoomIn();
        return;
    }
    if (event->key() == Qt::Key_Minus || event->matches(QKeySequence::ZoomOut)) {
        ZoomOut();
        return;
    }
    // the arrows nudge by the grid, with Alt by a tenth of a millimetre
    const double step = event->modifiers() & Qt::AltModifier ? 1 : Grid;
    double dx = 0;
    double dy = 0;
    switch (event->key()) {
    case Qt::Key_Left:
        dx = -step;
        break;
    case Qt::Key_Right:
        dx = step;
        break;
    case Qt::Key_Up:
        dy = -step;
        break;
    case Qt::Key_Down:
        dy = step;
        break;
    default:
        // Other keys go to the base class, which ignores them so that the parent can handle them.
        QWidget::keyPressEvent(event);
        return;
    }
    if (m_selection.isEmpty())
        return;
    // Nudged positions are not snapped: 103 moved by one grid step becomes 113. Each key press is
    // an undo step of its own, since the command does not merge with the one before.
    std::map<TPrintPageObject *, TPrintPosition> after;
    for (TPrintPageObject *object : std::as_const(m_selection)) {
        TPrintPosition position = object->Pos->Position;
        position.X += dx;
        position.Y += dy;
        after[object] = position;
    }
    ChangePositions(after, TranslateW(u"!!Verschieben"_s));
}

void TPrintPageView::wheelEvent(QWheelEvent *event)
{
    if (!(event->modifiers() & Qt::ControlModifier)) {
        // Ignoring the event passes it on to the parent, where a surrounding scroll area can
        // scroll.
        event->ignore();
        return;
    }
    if (event->angleDelta().y() > 0)
        ZoomIn();
    else if (event->angleDelta().y() < 0)
        ZoomOut();
    event->accept();
}

// The objects must still be at their old positions when this is called, as the undo state is read
// from them here. Objects that are not on the page are skipped, and if none is left no step is
// pushed.
void TPrintPageView::ChangePositions(
    const std::map<TPrintPageObject *, TPrintPosition> &positions, const QString &text)
{
    std::map<TPrintPageObject *, TPrintPosition> before;
    std::map<TPrintPageObject *, TPrintPosition> after;
    for (const auto &[object, position] : positions) {
        if (!IsObjectOfPage(object))
            continue;
        before[object] = object->Pos->Position;
        after[object] = position;
    }
    if (!after.empty())
        m_undo->push(new TPositionCommand(*this, std::move(before), std::move(after), text));
}

// Serves both redo and undo. Each object is looked up in the page again, because the page may have
// changed since the command was made.
void TPrintPageView::ApplyPositions(const std::map<TPrintPageObject *, TPrintPosition> &positions)
{
    for (const auto &[object, position] : positions) {
        if (!IsObjectOfPage(object))
            continue;
        // as the inspector's edits: the children take the change over
        EditLayoutProperty(
            *object->Pos,
            [object = object, position = position] {
                object->Pos->SetPosition(position);
                return true;
            },
            {});
    }
    // Listeners are told once per step, after all objects are in place, not once per object.
    update();
    if (OnChanged)
        OnChanged();
}
