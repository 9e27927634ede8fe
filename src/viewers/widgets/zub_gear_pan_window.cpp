#include "viewers/widgets/zub_gear_pan_window.h"

#include "viewers/widgets/zub_raster_gear.h"

#include "foundation/gui/zub_window_helpers.h"

#include <QEvent>
#include <QPainter>

#include <algorithm>

using namespace Qt::StringLiterals;

TfrmGearPanWindow::TfrmGearPanWindow(QWidget *parent)
    : QFrame(parent)
    , m_gear(new TQKGearDll(this))
{
    setObjectName(u"GearPanWindow"_s);
    setFrameShape(QFrame::NoFrame);
    // The inner gear always shows the whole drawing: no wheel zoom, and its
    // zoom keys never reach it.
    m_gear->setObjectName(u"PanGear"_s);
    m_gear->SetWheelEnabled(false);
    m_gear->setFocusPolicy(Qt::NoFocus);
    m_gear->installEventFilter(this);
    m_gear->setGeometry(rect());

    connect(m_gear, &TQKImageView::QKPaint, this, &TfrmGearPanWindow::GearPaint);
    connect(m_gear, &TQKImageView::MouseDown, this,
        [this](TMouseButton button, TShiftState, int x, int y) { GearMouseDown(button, x, y); });
    connect(m_gear, &TQKImageView::MouseMove, this,
        [this](TShiftState, int x, int y) { GearMouseMove(x, y); });
    connect(m_gear, &TQKImageView::MouseUp, this,
        [this](TMouseButton, TShiftState, int, int) { GearMouseUp(); });

    if (parent) {
        parent->installEventFilter(this);
        FollowParent();
    }
}

void TfrmGearPanWindow::SetPicture(const QImage &picture, const QSize &logicalSize, int reduction)
{
    m_gear->Engine().SetReducedImage(picture, logicalSize, reduction);
}

void TfrmGearPanWindow::SetViewRect(int left, int top, int right, int bottom)
{
    m_viewLeft = left;
    m_viewTop = top;
    m_viewRight = right;
    m_viewBottom = bottom;
    m_gear->PaintBox()->update();
    update();
}

QRect TfrmGearPanWindow::ViewRect() const
{
    return QRect(QPoint(m_viewLeft, m_viewTop), QPoint(m_viewRight, m_viewBottom));
}

QRect TfrmGearPanWindow::FrameRect() const
{
    const int left = std::max(0, m_gear->ImageToClientX(m_viewLeft));
    const int top = std::max(0, m_gear->ImageToClientY(m_viewTop));
    const int right = std::min(width(), m_gear->ImageToClientX(m_viewRight));
    const int bottom = std::min(height(), m_gear->ImageToClientY(m_viewBottom));
    if (left >= right || top >= bottom)
        return QRect();
    return QRect(left, top, right - left, bottom - top);
}

void TfrmGearPanWindow::PanTo(int x, int y)
{
    Q_EMIT Pan(m_gear->ClientToImageX(x), m_gear->ClientToImageY(y));
}

// The visible part is darkened a little (AND with a light grey) and framed in
// red.
void TfrmGearPanWindow::GearPaint(QPainter *painter)
{
    const QRect frame = FrameRect();
    if (frame.isEmpty())
        return;
    painter->save();
    painter->setCompositionMode(QPainter::RasterOp_SourceAndDestination);
    painter->fillRect(frame, QColor(240, 240, 240));
    painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    QPen red(QColor(255, 0, 0));
    red.setWidth(1);
    red.setCosmetic(true);
    painter->setPen(red);
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(frame.adjusted(0, 0, -1, -1));
    painter->restore();
}

void TfrmGearPanWindow::GearMouseDown(TMouseButton, int x, int y)
{
    m_dragging = true;
    PanTo(x, y);
}

void TfrmGearPanWindow::GearMouseMove(int x, int y)
{
    if (m_dragging)
        PanTo(x, y);
}

void TfrmGearPanWindow::GearMouseUp()
{
    m_dragging = false;
}

void TfrmGearPanWindow::FollowParent()
{
    if (QWidget *parent = parentWidget())
        setGeometry(parent->contentsRect());
}

bool TfrmGearPanWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_gear) {
        if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)
            return true;
    } else if (watched == parentWidget()) {
        if (event->type() == QEvent::Resize || event->type() == QEvent::ContentsRectChange)
            FollowParent();
    }
    return QFrame::eventFilter(watched, event);
}

void TfrmGearPanWindow::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    m_gear->setGeometry(rect());
}

#include "moc_zub_gear_pan_window.cpp"
