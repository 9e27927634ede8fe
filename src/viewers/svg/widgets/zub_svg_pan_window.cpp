/*
 * Keeps two SVG rectangles in the overview's own document in step with the main view's size, zoom
 * and centre, and turns mouse input into moves of them. LoadFile creates them; until it succeeds
 * they are null, and the zoom and centre methods do without them. Size always comes from RectSize,
 * so the stored view size and zoom decide both how large the rectangles are and how a centre
 * converts to a corner. Mouse moves end in MoveRectTo, which clamps and calls the pan handler;
 * SetCenter does neither.
 */
#include "viewers/svg/widgets/zub_svg_pan_window.h"

#include "viewers/svg/widgets/zub_svg_view_host.h"
#include "viewers/svg/zub_svg_objects.h"

#include <QEvent>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

TQKSvgPanWindow::TQKSvgPanWindow(QWidget *parent)
    : QFrame(parent)
    , m_panView(new TQKSvgIE(this))
{
    setObjectName(u"SvgPanWindow"_s);
    setFrameShape(QFrame::NoFrame);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_panView);
    m_panView->setObjectName(u"PanView"_s);

    // Presses, drags and releases, as the drawing reports them and as the
    // view does.
    m_panView->SetOnSvgMouseDown([this](QObject *, const std::shared_ptr<IMouseEvent> &event,
                                     const std::shared_ptr<ISvgElement> &) {
        PanMouseDown(event->GetClientX(), event->GetClientY());
    });
    m_panView->SetOnSvgMouseMove([this](QObject *, const std::shared_ptr<IMouseEvent> &event,
                                     const std::shared_ptr<ISvgElement> &) {
        PanMouseMove(event->GetClientX(), event->GetClientY());
    });
    m_panView->SetOnSvgMouseUp([this](QObject *, const std::shared_ptr<IMouseEvent> &,
                                   const std::shared_ptr<ISvgElement> &) { PanMouseUp(); });
    connect(m_panView, &TQKSvg::MouseDown, this,
        [this](TMouseButton, TShiftState, int x, int y) { PanMouseDown(x, y); });
    connect(m_panView, &TQKSvg::MouseMove, this,
        [this](TShiftState, int x, int y) { PanMouseMove(x, y); });
    connect(m_panView, &TQKSvg::MouseUp, this,
        [this](TMouseButton, TShiftState, int, int) { PanMouseUp(); });

    if (parent) {
        parent->installEventFilter(this);
        FollowParent();
    }
}

TQKSvgPanWindow::~TQKSvgPanWindow()
{
    // These handlers capture this, and the view is a child widget that the base destructor deletes
    // only after this class's members are gone.
    m_panView->SetOnSvgMouseDown(nullptr);
    m_panView->SetOnSvgMouseMove(nullptr);
    m_panView->SetOnSvgMouseUp(nullptr);
}

void TQKSvgPanWindow::LoadFile(const QString &fileName)
{
    m_panFile = fileName;
    // The old rectangles belong to the previous document, so they are dropped before the load; if
    // it fails, they stay null.
    m_viewRect.reset();
    m_viewFrame.reset();
    m_panView->LoadFromFile(fileName);
    m_viewBoxWidth = m_panView->MaxX() - m_panView->MinX();
    m_viewBoxHeight = m_panView->MaxY() - m_panView->MinY();
    if (m_viewBoxWidth > 0 && m_viewBoxHeight > 0 && m_panView->Document()
        && m_panView->RootElement()) {
        m_panView->show();
        CreateRectangles();
    } else {
        m_panView->hide();
    }
}

// Needs a document, a root element and a positive view box, which LoadFile checks. The rectangles
// start centred: with MinX 10, a box 200 wide and a rectangle 50 wide, x is (200 - 50) / 2 + 10 =
// 85.
void TQKSvgPanWindow::CreateRectangles()
{
    const std::shared_ptr<ISvgDocument> document = m_panView->Document();
    const auto newRect
        = [&document] { return WrapSvgNode(document->CreateElement(u"rect"_s)->GetDispatch()); };
    m_viewRect = newRect();
    m_viewFrame = newRect();
    SizeRectangles();
    const QSizeF size = RectSize();
    const double x = (m_viewBoxWidth - size.width()) / 2 + m_panView->MinX();
    const double y = (m_viewBoxHeight - size.height()) / 2 + m_panView->MinY();
    m_viewRect->SetX(x);
    m_viewRect->SetY(y);
    m_viewRect->SetAttribute(u"fill"_s, u"black"_s);
    // Opacity applies to a whole element, so the red outline is a second rectangle and stays
    // opaque.
    m_viewRect->SetAttribute(u"opacity"_s, u"0.0588"_s);
    m_viewFrame->SetX(x);
    m_viewFrame->SetY(y);
    m_viewFrame->SetAttribute(u"fill"_s, u"none"_s);
    m_viewFrame->SetAttribute(u"stroke"_s, u"red"_s);
    m_viewFrame->SetAttribute(u"stroke-width"_s, u"2"_s);
    m_viewFrame->SetStyle(u"shape-rendering"_s, u"optimizeSpeed"_s);
    const std::shared_ptr<ISvgSvgElement> root = m_panView->RootElement();
    // Later siblings paint on top, so appending last puts both above the drawing, the frame
    // uppermost.
    root->AppendChild(m_viewRect);
    root->AppendChild(m_viewFrame);
}

QSizeF TQKSvgPanWindow::RectSize() const
{
    return SvgPanRectSize(m_viewBoxWidth, m_viewBoxHeight, m_viewWidth, m_viewHeight, m_panZoom);
}

void TQKSvgPanWindow::SizeRectangles()
{
    const QSizeF size = RectSize();
    for (const std::shared_ptr<ISvgElement> &rect : { m_viewRect, m_viewFrame }) {
        rect->SetWidth(size.width());
        rect->SetHeight(size.height());
    }
}

void TQKSvgPanWindow::SetZoom(int percent)
{
    // Read before the zoom changes, because GetCenter derives the centre from RectSize, which
    // depends on m_panZoom. Without rectangles the zoom is still stored for the next LoadFile.
    const QPointF center = GetCenter();
    m_panZoom = percent / 100.0;
    if (!m_viewRect || m_panFile.isEmpty())
        return;
    SizeRectangles();
    SetCenter(center);
}

// Only stored, as is the height: the rectangles are resized at the next SetZoom or successful
// LoadFile.
void TQKSvgPanWindow::SetViewWidth(int pixels)
{
    m_viewWidth = pixels;
}

void TQKSvgPanWindow::SetViewHeight(int pixels)
{
    m_viewHeight = pixels;
}

void TQKSvgPanWindow::SetRectPosition(double x, double y)
{
    m_viewRect->SetX(x);
    m_viewRect->SetY(y);
    m_viewFrame->SetX(x);
    m_viewFrame->SetY(y);
}

void TQKSvgPanWindow::SetCenter(const QPointF &center)
{
    if (!m_viewRect)
        return;
    const QSizeF size = RectSize();
    SetRectPosition(center.x() - size.width() / 2 + m_panView->MinX(),
        center.y() - size.height() / 2 + m_panView->MinY());
}

// Inverse of SetCenter while size and zoom are unchanged; gives (0, 0) without rectangles.
QPointF TQKSvgPanWindow::GetCenter() const
{
    if (!m_viewRect)
        return {};
    const QSizeF size = RectSize();
    return QPointF(m_viewRect->GetX() - m_panView->MinX() + size.width() / 2,
        m_viewRect->GetY() - m_panView->MinY() + size.height() / 2);
}

void TQKSvgPanWindow::MoveRectTo(int x, int y)
{
    if (!m_dragging || !m_viewRect)
        return;
    const QPointF point = m_panView->ClientToViewBox(QPointF(x, y));
    const QSizeF size = RectSize();
    double left = point.x() - size.width() / 2 + m_panView->MinX();
    double top = point.y() - size.height() / 2 + m_panView->MinY();
    // For a box from 0 to 100 and a rectangle 40 wide, a press at 90 gives left 70, limited to 60.
    left = std::min(std::max(left, m_panView->MinX()), m_panView->MaxX() - size.width());
    top = std::min(std::max(top, m_panView->MinY()), m_panView->MaxY() - size.height());
    SetRectPosition(left, top);
    if (m_onPan) {
        // The copy keeps the function alive if the handler replaces itself through SetPanHandler
        // during the call.
        const TPanHandler call = m_onPan;
        call(this);
    }
}

void TQKSvgPanWindow::PanMouseDown(int x, int y)
{
    // Set first, since MoveRectTo ignores calls outside a drag; a plain press thus already centres
    // the rectangle there.
    m_dragging = true;
    MoveRectTo(x, y);
}

void TQKSvgPanWindow::PanMouseMove(int x, int y)
{
    if (m_dragging)
        MoveRectTo(x, y);
}

void TQKSvgPanWindow::PanMouseUp()
{
    m_dragging = false;
}

bool TQKSvgPanWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parent() && event->type() == QEvent::Resize)
        FollowParent();
    // The resize is only observed, so the parent still handles it itself.
    return QFrame::eventFilter(watched, event);
}

void TQKSvgPanWindow::FollowParent()
{
    if (auto *owner = parentWidget())
        setGeometry(owner->rect());
}

#include "moc_zub_svg_pan_window.cpp"
