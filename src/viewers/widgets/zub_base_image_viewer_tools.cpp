// The drawing viewer form: the layout of the floating tools and their corner,
// the overview and detail windows, the mouse on the drawing (rubber band,
// panning, sheet arrows) and the deferred work.

#include "viewers/widgets/zub_base_image_viewer.h"

#include "viewers/widgets/zub_image_view.h"
#include "viewers/widgets/zub_img_viewer.h"

#include "ui/widgets/zub_form_utils.h"
#include "ui/zub_draw_helpers.h"
#include "ui/zub_pictures.h"
#include "ui/zub_png.h"
#include "ui/zub_translate.h"

#include <QApplication>
#include <QCursor>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QSlider>
#include <QStyle>
#include <QToolButton>

#include <algorithm>
#include <cstdlib>

using namespace Qt::StringLiterals;

namespace
{

// Width in pixels of the strip at the left and right edge where GearPaint draws a sheet arrow;
// GearMouseMove tests the same width to ask for the repaint.
constexpr int kArrowBand = 80;
// Wider than the painted band, but GearClick also needs m_hoverArrow, so the extra 20 pixels
// matter just when the cursor has moved on since the arrow was painted.
constexpr int kArrowClickZone = 100;
constexpr int kCornerLeg = 7;

} // namespace

// The local static registers the number on the first call, so all forms share one type for the
// whole run, and it differs from ScrollPageEventType.
QEvent::Type TFormBaseImageViewer::ResizeEventType()
{
    static const auto type = QEvent::Type(QEvent::registerEventType());
    return type;
}

QEvent::Type TFormBaseImageViewer::ScrollPageEventType()
{
    static const auto type = QEvent::Type(QEvent::registerEventType());
    return type;
}

bool TFormBaseImageViewer::event(QEvent *event)
{
    if (event->type() == ResizeEventType()) {
        // GearResized posts one event per resize step; clearing those still queued lets a burst of
        // steps end in a single layout.
        RemovePendingMessages(ResizeEventType());
        UpdateTools();
        InvalidateAll(m_panelMain);
        return true;
    }
    // The event carries no offset: the signal sends m_scrollOffset as it stands at delivery, not
    // as it was when the event was posted.
    if (event->type() == ScrollPageEventType()) {
        Q_EMIT ScrollPage(m_scrollOffset);
        return true;
    }
    return TZubForm::event(event);
}

// Observes and never consumes: both cases fall through to the base filter, so the gear and the
// note picture still get their events.
bool TFormBaseImageViewer::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_gear && event->type() == QEvent::Resize) {
        GearResized();
    } else if (watched == m_imgNotiz && event->type() == QEvent::MouseButtonRelease) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton)
            Q_EMIT NoteClick(m_imgNotiz);
    }
    return TZubForm::eventFilter(watched, event);
}

void TFormBaseImageViewer::GearResized()
{
    // A detail window that is already open keeps its place and size; the bounds are prepared here
    // for the next time it opens.
    if (m_gear && !m_gear->GetDetailWindowVisible())
        UpdateDetailBounds();
    // The tools are laid out later from the event queue, not inside the gear's own resize
    // handling. Qt takes ownership of the posted event.
    QCoreApplication::postEvent(this, new QEvent(ResizeEventType()));
}

// --- tools layout ------------------------------------------------------------------------

void TFormBaseImageViewer::LayoutTools()
{
    const bool shown = PanWindowShown();
    // Must be read before setVisible below overwrites it. isHidden reports the panel's own flag,
    // so a hidden parent does not count as a hidden overview.
    const bool wasShown = !m_panelPanMain->isHidden();
    m_panelSplitter->setVisible(shown);
    m_panelPanMain->setVisible(shown);

    const bool rightCorner = ToolsCorner() == 2 || ToolsCorner() == 4;
    QImage picture = NamedPng(shown ? u"ImgPanCollaps"_s : u"ImgPanExpand"_s);
    if (rightCorner && !picture.isNull())
        PngMirror(picture);
    m_showPan->setIcon(QIcon(QPixmap::fromImage(picture)));
    m_showPan->setToolTip(TranslateW(
        shown ? u"!!Übersichtsfenster verstecken"_s : u"!!Übersichtsfenster anzeigen"_s));

    // The overview sits at the end of the row that faces into the drawing.
    m_tools2Layout->removeWidget(m_toolBarPicture);
    // A box layout keeps the order of insertion, so changing sides means taking the three widgets
    // out and adding them again. They keep their parent and visibility meanwhile.
    m_tools2Layout->removeWidget(m_panelSplitter);
    m_tools2Layout->removeWidget(m_panelPanMain);
    if (rightCorner) {
        m_tools2Layout->addWidget(m_panelPanMain, 0, Qt::AlignTop);
        m_tools2Layout->addWidget(m_panelSplitter);
        m_tools2Layout->addWidget(m_toolBarPicture, 0, Qt::AlignTop);
    } else {
        m_tools2Layout->addWidget(m_toolBarPicture, 0, Qt::AlignTop);
        m_tools2Layout->addWidget(m_panelSplitter);
        m_tools2Layout->addWidget(m_panelPanMain, 0, Qt::AlignTop);
    }
    // Sizes are settled from the inside out, because PlaceToolsPanel reads the final size of
    // m_panelTools and the height of m_toolBarPicture.
    m_toolBarPicture->adjustSize();
    m_panelTools2->adjustSize();
    m_panelTools->adjustSize();
    PlaceToolsPanel();
    m_paintBoxRahmen->update();

    // Attaches once and stores the result, so a failed ShowPanWindow is tried again at the next
    // layout. Detaching runs just on the change from shown to hidden.
    if (shown && !m_panWindowAttached)
        m_panWindowAttached = m_gear->ShowPanWindow(m_panelPanParentContainer);
    else if (!shown && wasShown) {
        m_gear->HidePanWindow();
        m_panWindowAttached = false;
    }
}

void TFormBaseImageViewer::PlaceToolsPanel()
{
    // The zoom tools get a strip of their own at the top or the bottom, so
    // that a drawing fit to the window (its title, its title block) lies
    // beside them and not under them; with the overview, shown on demand,
    // the tools float over the drawing.
    const bool bottom = ToolsCorner() == 3 || ToolsCorner() == 4;
    // The strip reaches from the panel's top to the lower edge of the zoom tool bar: a bar at y 2
    // that is 30 high gives 32. Hidden tools or a shown overview give 0, which returns the whole
    // area to the drawing.
    const int strip = m_panelTools->isHidden() || PanWindowShown()
        ? 0
        : m_toolBarPicture->mapTo(m_panelTools, QPoint(0, m_toolBarPicture->height())).y();
    m_gear->SetGearMargins(bottom ? QMargins(0, 0, 0, strip) : QMargins(0, strip, 0, 0));
    // The tools stay clear of the drawing's scroll bars in every corner.
    const int bar = m_gear->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_gear);
    const QRect client = m_gear->rect();
    const QSize size = m_panelTools->size();
    int left = 0;
    int top = 0;
    if (ToolsCorner() == 2 || ToolsCorner() == 4)
        left = client.width() - size.width() - bar;
    // Tools inside a reserved strip sit flush with the bottom edge; floating tools also leave room
    // for the scroll bar. With a client height of 600, tools 40 high and a bar of 16, top is 560
    // or 544.
    if (bottom)
        top = client.height() - size.height() - (strip > 0 ? 0 : bar);
    m_panelTools->move(left, top);
    m_panelTools->raise();
}

void TFormBaseImageViewer::ShowPanClicked()
{
    // The switch belongs to all viewer forms, so this click also decides what the others show at
    // their next layout.
    SetPanWindowShown(!PanWindowShown());
    // Opening the overview raises a smaller zoom to 200 and leaves a larger one alone; closing it
    // does not restore the earlier zoom.
    if (PanWindowShown() && GetZoom() < 200)
        SetZoom(200);
    UpdateTools();
}

// --- the corner frame ----------------------------------------------------------------------

int TFormBaseImageViewer::CornerAt(const QPoint &pos) const
{
    // The ranges are half open: in a frame 100 wide, left is 0 to 6 and right is 93 to 99. A
    // position outside the frame matches no pair and gives 0. In a tiny frame where corners
    // overlap, the lower number wins.
    const int width = m_paintBoxRahmen->width();
    const int height = m_paintBoxRahmen->height();
    const bool left = pos.x() >= 0 && pos.x() < kCornerLeg;
    const bool right = pos.x() >= width - kCornerLeg && pos.x() < width;
    const bool top = pos.y() >= 0 && pos.y() < kCornerLeg;
    const bool bottom = pos.y() >= height - kCornerLeg && pos.y() < height;
    if (top && left)
        return 1;
    if (top && right)
        return 2;
    if (bottom && left)
        return 3;
    if (bottom && right)
        return 4;
    return 0;
}

void TFormBaseImageViewer::PaintFrame(QPainter &painter)
{
    const int w = m_paintBoxRahmen->width();
    const int h = m_paintBoxRahmen->height();
    // The order must follow the corner numbers of ToolsCorner and CornerAt, since entry i is
    // compared with m_hoveredCorner as i + 1.
    const QPolygon corners[4] = {
        QPolygon({ QPoint(0, 0), QPoint(kCornerLeg, 0), QPoint(0, kCornerLeg) }),
        QPolygon({ QPoint(w, 0), QPoint(w - kCornerLeg, 0), QPoint(w, kCornerLeg) }),
        QPolygon({ QPoint(0, h), QPoint(kCornerLeg, h), QPoint(0, h - kCornerLeg) }),
        QPolygon({ QPoint(w, h), QPoint(w - kCornerLeg, h), QPoint(w, h - kCornerLeg) }),
    };
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < 4; ++i) {
        painter.setBrush(
            palette().color(i + 1 == m_hoveredCorner ? QPalette::Highlight : QPalette::Shadow));
        painter.drawPolygon(corners[i]);
    }
}

// Polls the cursor from DoIdle instead of handling mouse events, so leaving the frame clears the
// highlight too. A frame that is not showing counts as corner 0, and a repaint is requested just
// on a change.
void TFormBaseImageViewer::UpdateHoveredCorner()
{
    int corner = 0;
    if (IsControlShowing(m_paintBoxRahmen))
        corner = CornerAt(m_paintBoxRahmen->mapFromGlobal(QCursor::pos()));
    if (corner != m_hoveredCorner) {
        m_hoveredCorner = corner;
        m_paintBoxRahmen->update();
    }
}

void TFormBaseImageViewer::DoIdle(bool &)
{
    if (!m_rubberActive)
        m_gear->UpdateHint();
    // The button follows the gear's real state, whichever way the detail window was opened or
    // closed. setChecked does not emit clicked.
    m_detailWindow->setChecked(m_gear->GetDetailWindowVisible());
    m_zoomWithMouse->setChecked(m_mouseZoom->isChecked());
    m_menuItemHideSelected->setChecked(m_hideSelected->isChecked());
    UpdateHoveredCorner();
}

// --- detail window -------------------------------------------------------------------------

void TFormBaseImageViewer::UpdateDetailBounds()
{
    if (!(m_gear->GetCapabilities() & TQKImageView::capDetailWindow))
        return;
    // beside the viewer's own tools, not over them
    QPoint origin = m_gear->mapToGlobal(m_gear->GearRect().topLeft());
    // Without this shift the window would cover the tool bar that such a gear draws at its own
    // top.
    if (m_gear->GetCapabilities() & TQKImageView::capOwnToolbar)
        origin.ry() += m_gear->GetToolbarHeight();
    m_gear->SetDetailLeft(origin.x());
    m_gear->SetDetailTop(origin.y());
    // A quarter of the gear, but at least 100 pixels: a width of 1200 gives 300, a width of 320
    // gives 100 instead of 80.
    m_gear->SetDetailWidth(std::max(100, m_gear->width() / 4));
    m_gear->SetDetailHeight(std::max(100, m_gear->height() / 4));
}

void TFormBaseImageViewer::DetailWindowClicked()
{
    // The button has already toggled when its click arrives, so its checked state is the wanted
    // one. Bounds are set before the window is shown.
    const bool show = m_detailWindow->isChecked();
    if (show)
        UpdateDetailBounds();
    m_gear->SetDetailWindowVisible(show);
    if (show && GetZoom() < 200)
        SetZoom(200);
}

// --- the mouse on the drawing ----------------------------------------------------------------

void TFormBaseImageViewer::ResetRubberBand()
{
    m_rubberActive = false;
    // A start x below -99 means that no band exists, so these values must stay outside any real
    // position on the gear.
    m_rubberStart = QPoint(-100, -100);
    m_rubberEnd = QPoint(-100, -100);
}

void TFormBaseImageViewer::MouseZoomToggled(bool down)
{
    m_gear->SetAllowMouseRepos(!down);
    if (!down) {
        // Releasing the tool in mid-drag draws the band once more at its old points to take it off
        // the screen, which has to happen before the points are reset.
        if (m_rubberActive)
            m_gear->DrawRubberBand(m_rubberStart, m_rubberEnd);
        ResetRubberBand();
    }
    m_zoomWithMouse->setChecked(down);
}

void TFormBaseImageViewer::GearMouseDown(TMouseButton button, TShiftState, int x, int y)
{
    // A press on a link never starts a band, so links stay clickable while the zoom tool is on.
    if (m_mouseZoom->isChecked() && button == TMouseButton::Left && !m_gear->LinkAtCursor()) {
        m_rubberActive = true;
        m_rubberStart = QPoint(x, y);
        m_rubberEnd = m_rubberStart;
        m_gear->DrawRubberBand(m_rubberStart, m_rubberEnd);
        return;
    }
    m_panStart = QPoint(x, y);
    TGearLink *link = m_gear->LinkAtCursor();
    if (link) {
        // The form keeps its own copy, independent of what the gear later finds under the cursor.
        // An empty m_clickedLink also tells GearMouseMove that dragging may pan.
        m_clickedLink = std::make_unique<TGearLink>();
        m_clickedLink->CopyFrom(*link);
    } else {
        m_clickedLink.reset();
    }
}

void TFormBaseImageViewer::GearMouseMove(TShiftState shift, int x, int y)
{
    if (m_rubberActive) {
        // The old band is drawn again before m_rubberEnd changes; drawing it after the change
        // would leave the previous outline behind.
        m_gear->DrawRubberBand(m_rubberStart, m_rubberEnd);
        m_rubberEnd = QPoint(x, y);
        m_gear->DrawRubberBand(m_rubberStart, m_rubberEnd);
        return;
    }
    if (!m_clickedLink && (shift & ssLeft)) {
        const int dx = m_panStart.x() - x;
        const int dy = m_panStart.y() - y;
        // Steps of one pixel are skipped without moving m_panStart, so slow drags add up: from
        // 100, x 99 does nothing and x 98 scrolls by 2.
        if (std::max(std::abs(dx), std::abs(dy)) > 1) {
            m_gear->ScrollBy(dx, dy);
            m_panStart = QPoint(x, y);
        }
    }
    // Arrows are not drawn here; the move just requests a repaint, and GearPaint decides from the
    // cursor position.
    if (ShowSheetArrows) {
        const bool inLeft = x < kArrowBand;
        const bool inRight = x >= m_gear->width() - kArrowBand;
        if ((inLeft && !m_arrowBandShown) || inRight) {
            m_gear->Invalidate();
        } else if (m_arrowBandShown) {
            m_gear->setToolTip(QString());
            m_gear->Invalidate();
        }
    }
}

void TFormBaseImageViewer::GearMouseUp(TMouseButton, TShiftState, int, int)
{
    if (!m_rubberActive)
        return;
    const QRect band = QRect(m_rubberStart, m_rubberEnd).normalized();
    // Measured from the points because QRect counts both end pixels: 10 to 20 is 10 here but 11 in
    // the rectangle.
    const int width = std::abs(m_rubberEnd.x() - m_rubberStart.x());
    const int height = std::abs(m_rubberEnd.y() - m_rubberStart.y());
    // One side above 10 pixels is enough, so 4 by 11 zooms, while 10 by 10 passes for a click and
    // just refreshes the picture.
    if (height > 10 || width > 10) {
        const auto waitCursor = CreateWaitCursor();
        m_gear->SetPaintEnabled(false);
        const double zoom = m_gear->ZoomToRect(band);
        ResetRubberBand();
        // The gear may have zoomed already; the zoom is kept within the
        // slider's range and the slider follows in every case.
        const int target = std::min(qRound(zoom), m_sliderZoom->maximum());
        // SetZoom ignores the current zoom, so when the gear has already reached the target,
        // GearZoomChange is called directly to bring the slider along.
        if (target == GetZoom())
            GearZoomChange(target);
        else
            SetZoom(target);
        m_gear->SetPaintEnabled(true);
        m_gear->Invalidate();
        UpdateTools();
    } else {
        ResetRubberBand();
        m_gear->Refresh(true);
    }
    ResetRubberBand();
}

void TFormBaseImageViewer::GearClick()
{
    // Set by the last GearPaint, so a click turns the sheet just when an arrow was on screen.
    if (!m_hoverArrow)
        return;
    const int x = m_gear->mapFromGlobal(QCursor::pos()).x();
    // At a width of 1000, next starts at x 900 and previous ends at 99. In a gear narrower than
    // 200 the left 100 pixels stay with previous.
    if (x >= kArrowClickZone && m_gear->width() - x <= kArrowClickZone && m_nextAllowed)
        Q_EMIT NextDrawing();
    else if (x < kArrowClickZone && m_previousAllowed)
        Q_EMIT PreviousDrawing();
}

void TFormBaseImageViewer::GearPaint(QPainter *painter)
{
    // Both flags describe this paint alone and are rebuilt each time; the early returns below
    // therefore leave them off for GearClick and GearMouseMove.
    m_hoverArrow = false;
    m_arrowBandShown = false;
    // With the left button held, a pan or a rubber band is under way, and no arrow may appear
    // beneath it.
    if (!ShowSheetArrows || (QGuiApplication::mouseButtons() & Qt::LeftButton))
        return;
    const QPoint pos = m_gear->mapFromGlobal(QCursor::pos());
    if (!m_gear->rect().contains(pos))
        return;
    const QColor workSpace = palette().color(QPalette::Mid);
    const QColor back = m_gear->BackColor();
    const int width = m_gear->width();
    const int height = m_gear->height();
    const auto drawBand = [&](const QRect &band, const QColor &from, const QColor &to,
                              const QImage &arrow, const QString &hint) {
        painter->save();
        DrawGradientRect(*painter, from, to, band, true);
        painter->restore();
        // A missing arrow picture costs just the image: the gradient, the hint and the click still
        // work.
        if (!arrow.isNull())
            painter->drawImage(band.center().x() - arrow.width() / 2 + 1,
                band.center().y() - arrow.height() / 2 + 1, arrow);
        m_gear->setToolTip(TranslateW(hint));
        m_hoverArrow = true;
        m_arrowBandShown = true;
    };
    // The gradient runs from the outer edge into the background colour, hence the swapped colours
    // on the right. Where both bands overlap in a narrow gear, previous wins if allowed.
    if (m_previousAllowed && pos.x() < kArrowBand)
        drawBand(QRect(0, 0, kArrowBand, height), workSpace, back, m_arrowPrevious,
            u"!!Vorherige Zeichnung anzeigen"_s);
    else if (m_nextAllowed && pos.x() >= width - kArrowBand)
        drawBand(QRect(width - kArrowBand, 0, kArrowBand, height), back, workSpace, m_arrowNext,
            u"!!Nächste Zeichnung anzeigen"_s);
}
