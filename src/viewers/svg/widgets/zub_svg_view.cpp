/*
 * Keeps zoom, position, scroll bars and the owner's event handlers in step with a renderer that is
 * reached through the root element. BindDocument attaches two listeners to the root and reads the
 * drawing's size; ReleaseDocument undoes that. m_scale is the view's own copy of the zoom, and a
 * difference between it and the renderer's scale is what makes OnSvgDomEvent and ZoomCheck refresh
 * the bars and clamp the position. The conversions rest on ScaleInfo, where p is drawing pixels
 * per view pixel and ox, oy are margins in drawing pixels. Since ScaleInfo reads m_scale and the
 * client size, both must be up to date before a position is worked out.
 */
#include "viewers/svg/widgets/zub_svg_view.h"

#include "viewers/svg/widgets/viewers_svg_widgets_logging.h"
#include "viewers/svg/zub_svg_hotspot_sources.h"
#include "viewers/widgets/zub_image_view.h"

#include "foundation/core/zub_clock.h"
#include "foundation/gui/zub_open_document.h"
#include "ui/widgets/zub_form_utils.h"
#include "ui/zub_translate.h"

#include <QApplication>
#include <QLabel>
#include <QStyle>
#include <QTextBrowser>
#include <QTimer>

#include <cmath>

using namespace Qt::StringLiterals;

namespace
{

// Read both when listeners are added and when they are removed, so the two stay matched; a type
// added here needs a branch in MouseListenerEvent as well.
const QStringList &MouseEventTypes()
{
    static const QStringList types { u"click"_s, u"mousedown"_s, u"mouseup"_s, u"mouseover"_s,
        u"mousemove"_s, u"mouseout"_s };
    return types;
}

// Shared by BindDocument and ReleaseDocument in the same way; OnSvgDomEvent tells the two types
// apart by name.
const QStringList &ViewEventTypes()
{
    static const QStringList types { u"SVGZoom"_s, u"SVGScroll"_s };
    return types;
}

// A function-local static exists from the first call on, so a view can register whatever the order
// of static initialisation. Views append themselves at the end, which keeps the oldest first.
QList<TQKSvg *> &LiveViewList()
{
    static QList<TQKSvg *> views;
    return views;
}

constexpr int kTimerIntervalMs = 200;
// Counts ticks of the pending-zoom timer that found a drawing with the wrong scale: at 200 ms a
// tick, 1000 of them are about 200 seconds.
constexpr int kMaxPendingZoomTries = 1000;
// Limits the loop in BindDocument that waits for a document to offer its root element.
constexpr qint64 kRootElementWaitMs = 5000;

} // namespace

TQKSvg::TQKSvg(QWidget *parent)
    : TQKVirtualScrollBox(parent)
    , m_zoomCheckTimer(new QTimer(this))
    , m_pendingZoomTimer(new QTimer(this))
{
    setFrameShape(QFrame::NoFrame);
    setBackgroundRole(QPalette::Button);
    setAutoFillBackground(true);

    // valueChanged also fires when the code itself sets a bar. ScrollBarMoved tells the two apart
    // by m_updatingScrollBars.
    connect(HorzBar(), &QScrollBar::valueChanged, this, [this] { ScrollBarMoved(Qt::Horizontal); });
    connect(VertBar(), &QScrollBar::valueChanged, this, [this] { ScrollBarMoved(Qt::Vertical); });

    m_zoomCheckTimer->setInterval(kTimerIntervalMs);
    // Runs once per start. The pending-zoom timer below repeats until PendingZoomTick stops it.
    m_zoomCheckTimer->setSingleShot(true);
    connect(m_zoomCheckTimer, &QTimer::timeout, this, &TQKSvg::ZoomCheck);
    m_pendingZoomTimer->setInterval(kTimerIntervalMs);
    connect(m_pendingZoomTimer, &QTimer::timeout, this, &TQKSvg::PendingZoomTick);

    LiveViewList().append(this);
}

TQKSvg::~TQKSvg()
{
    m_zoomCheckTimer->stop();
    m_pendingZoomTimer->stop();
    ReleaseDocument();
    // Must precede the emptiness test, or the last view would still find itself in the list.
    // Inside a destructor the call to LastViewGone reaches this class's version, whatever a
    // subclass overrides.
    LiveViewList().removeAll(this);
    if (LiveViewList().isEmpty())
        LastViewGone();
}

QList<TQKSvg *> TQKSvg::LiveViews()
{
    // Hands out a copy, so a caller's loop isn't disturbed when views register or leave meanwhile.
    // The pointers in it don't keep the views alive.
    return LiveViewList();
}

void TQKSvg::LastViewGone()
{
    // The last event object may hold a drawing.
    ReleaseLastSvgEvent();
}

int TQKSvg::ClientWidth() const
{
    return GetClientRect().width();
}

int TQKSvg::ClientHeight() const
{
    return GetClientRect().height();
}

// --- the renderer's view ---------------------------------------------------------

double TQKSvg::CurrentScale() const
{
    // Without a drawing the scale counts as 100 %, which is also what m_scale starts with.
    return m_rootElement ? m_rootElement->GetCurrentScale() : 1.0;
}

QPointF TQKSvg::CurrentTranslate() const
{
    if (!m_rootElement)
        return {};
    const std::shared_ptr<ISvgPoint> point = m_rootElement->GetCurrentTranslate();
    return point ? QPointF(point->GetX(), point->GetY()) : QPointF();
}

void TQKSvg::SetCurrentTranslate(const QPointF &translation)
{
    // Relies on the point being live: SetX and SetY must reach the renderer by themselves, because
    // nothing is written back to the root element afterwards.
    if (!m_rootElement)
        return;
    if (const std::shared_ptr<ISvgPoint> point = m_rootElement->GetCurrentTranslate()) {
        point->SetX(float(translation.x()));
        point->SetY(float(translation.y()));
    }
}

void TQKSvg::SetCurrentScale(double scale)
{
    if (!m_rootElement)
        return;
    // The scale is narrowed to float here. m_scale later takes the value read back from the
    // renderer, not the one asked for, so this rounding doesn't make the two look different.
    m_rootElement->SetCurrentScale(float(scale));
    // The view follows the renderer's zoom before it goes on (the zoom
    // event the renderer sends later then finds nothing changed).
    OnSvgDomEvent(
        WrapSvgEvent(std::make_shared<TSvgDomEvent>(u"SVGZoom"_s, m_rootElement->GetDispatch())));
}

TSvgScaleInfo TQKSvg::ScaleInfo() const
{
    // Worked out afresh on each call, because showing a bar, resizing or zooming changes its
    // input. It uses m_scale rather than the renderer's scale, so m_scale has to be set first.
    return SvgScaleInfo(m_size.Width, m_size.Height, ClientWidth(), ClientHeight(), m_scale);
}

QPointF TQKSvg::Clamped(const QPointF &translation) const
{
    return ClampSvgTranslation(translation, m_scale, ScaleInfo(), m_size.Width, m_size.Height,
        ClientWidth(), ClientHeight());
}

void TQKSvg::ClampCurrentTranslate()
{
    if (m_rootElement)
        SetCurrentTranslate(Clamped(CurrentTranslate()));
}

// --- zoom and coordinates ------------------------------------------------------------

int TQKSvg::GetZoom() const
{
    // Rounds to the nearest percent: a scale of 1.256 gives 126.
    return int(std::lround(m_scale * 100));
}

void TQKSvg::SetZoom(int percent)
{
    if (percent < 1)
        return;
    const double wanted = percent / 100.0;
    // Without a drawing m_scale holds the wish, and the running pending timer marks it as one.
    // ReleaseDocument checks that timer before it resets the scale, so the wish outlives a change
    // of document.
    if (!m_rootElement) {
        // Applied once a drawing is bound.
        m_scale = wanted;
        update();
        m_pendingZoomTries = 0;
        m_pendingZoomTimer->start();
        return;
    }
    if (wanted == m_scale)
        return;
    // The point in the middle has to be read before the scale changes, since ClientToImage uses
    // the present scale and translation.
    const QPointF center = ClientToImage(QPointF(ClientWidth() / 2.0, ClientHeight() / 2.0));
    SetCurrentScale(wanted);
    CenterOnImagePoint(center);
    // Looks again 200 ms later, in case the renderer's scale has moved away from m_scale by then.
    m_zoomCheckTimer->start();
}

// The inverse of the formula in CenterOnImagePoint. With p = 0.5, ox = 20 and a translation of
// -100, view x 300 becomes (300 + 100) * 0.5 - 20 = 180.
QPointF TQKSvg::ClientToImage(const QPointF &point) const
{
    if (!m_rootElement)
        return {};
    const TSvgScaleInfo info = ScaleInfo();
    const QPointF t = CurrentTranslate();
    return QPointF((point.x() - t.x()) * info.p - info.ox, (point.y() - t.y()) * info.p - info.oy);
}

QPointF TQKSvg::ClientToViewBox(const QPointF &point) const
{
    const QPointF image = ClientToImage(point);
    // View-box units per drawing pixel. A drawing 800 wide with a view box 400 wide gives 0.5, so
    // drawing x 300 becomes 150. A size of 0 yields 0 instead of a division by zero.
    const double fx = m_size.Width != 0 ? m_size.ViewBoxWidth() / m_size.Width : 0;
    const double fy = m_size.Height != 0 ? m_size.ViewBoxHeight() / m_size.Height : 0;
    return QPointF(image.x() * fx, image.y() * fy);
}

// Goes the other way from ClientToViewBox: with a width of 800 and a view box of 400, unit 150
// becomes drawing pixel 300. An empty view box gives 0.
void TQKSvg::CenterOnViewBoxPoint(const QPointF &point)
{
    const double vw = m_size.ViewBoxWidth();
    const double vh = m_size.ViewBoxHeight();
    CenterOnImagePoint(QPointF(
        vw != 0 ? point.x() * m_size.Width / vw : 0, vh != 0 ? point.y() * m_size.Height / vh : 0));
}

void TQKSvg::CenterOnImagePoint(const QPointF &point)
{
    // Remembered even when nothing can be moved yet, so that the next resize centers on it.
    m_centerPoint = point;
    const TSvgScaleInfo info = ScaleInfo();
    // Written as a negation so that a NaN is turned away along with zero and negative values.
    if (!(info.p > 0) || !m_rootElement)
        return;
    // Solves ClientToImage for the translation. In a view 600 wide, with p = 0.5 and ox = 20,
    // drawing x 180 needs 300 - (180 + 20) / 0.5 = -100. Clamping may then keep the point off the
    // middle, while m_centerPoint still holds the point asked for.
    const QPointF t(ClientWidth() / 2.0 - (point.x() + info.ox) / info.p,
        ClientHeight() / 2.0 - (point.y() + info.oy) / info.p);
    SetCurrentTranslate(Clamped(t));
}

void TQKSvg::ReadHotspotSources(THotSpotLinksArray &table)
{
    ReadSvgHotspotSources(m_rootElement, m_plainSvg, table);
}

// Takes over a scale that the view hasn't followed yet. It does the same work as the SVGZoom
// branch of OnSvgDomEvent, but without calling the owner's zoom handler.
void TQKSvg::ZoomCheck()
{
    m_zoomCheckTimer->stop();
    if (!m_rootElement || CurrentScale() == m_scale)
        return;
    m_scale = CurrentScale();
    // Bars first, then the clamp: showing or hiding a bar changes the client size that the clamp
    // works with.
    UpdateScrollBars();
    ClampCurrentTranslate();
}

void TQKSvg::PendingZoomTick()
{
    // Keeps ticking without counting a try, so the wait for a drawing itself has no limit.
    if (!m_rootElement)
        return;
    const double wanted = m_scale;
    // m_scale still holds the wish. It is swapped for the real scale so that the middle of the
    // view is worked out from what is on screen.
    m_scale = CurrentScale();
    const QPointF center = ClientToImage(QPointF(ClientWidth() / 2.0, ClientHeight() / 2.0));
    SetCurrentScale(wanted);
    const double reported = CurrentScale();
    // Accepts a scale within 10 % of the wish: for 2.0, anything between 1.8 and 2.2. Otherwise
    // the wish goes back into m_scale, which SetCurrentScale may have overwritten, and the next
    // tick tries again until the tries run out.
    if (m_pendingZoomTries <= kMaxPendingZoomTries
        && !(reported > 0.9 * wanted && reported < 1.1 * wanted)) {
        ++m_pendingZoomTries;
        m_scale = wanted;
        return;
    }
    // Has to come before m_scale is multiplied below, as the centering needs the true scale. With
    // a scale of 2.0, m_scale then becomes 2.2, and ZoomCheck finds the difference and sets up the
    // bars.
    CenterOnImagePoint(center);
    // Differs from the renderer's zoom, so that the zoom check takes it.
    m_scale *= 1.1;
    m_zoomCheckTimer->start();
    m_pendingZoomTimer->stop();
}

// --- scroll bars ---------------------------------------------------------------------

void TQKSvg::SetBarShown(TQKScrollBar *bar, bool shown)
{
    // Nothing to do when the bar is already in the wanted state. isHidden gives the bar's own
    // setting, whereas isVisible would also be false while the whole view isn't shown yet.
    if (bar->isHidden() != shown)
        return;
    SetBarVisible(bar, shown);
    // The client area has changed with the bar, so the renderer must be given its new size.
    LayoutHost();
}

void TQKSvg::UpdateScrollBars()
{
    if (!m_rootElement)
        return;
    // At 100 % or less no bars are needed. The translation set here cancels the vertical margin:
    // with oy / p view pixels above the drawing, moving it up by that much puts its top edge at
    // the top of the view. ScaleInfo is read after hiding the bars because the client has grown.
    if (m_scale <= 1) {
        SetBarShown(HorzBar(), false);
        SetBarShown(VertBar(), false);
        const TSvgScaleInfo info = ScaleInfo();
        if (info.p > 0)
            SetCurrentTranslate(QPointF(0, -info.oy / info.p));
        return;
    }
    // Setting range and value emits valueChanged. Without this flag ScrollBarMoved would write
    // half-updated bar positions back as the translation.
    m_updatingScrollBars = true;
    TSvgScaleInfo info = ScaleInfo();
    if (info.p > 0) {
        // Which bars are needed; the client they leave then sizes them.
        SetBarShown(HorzBar(), ClientWidth() < m_size.Width / info.p);
        // Tested after the horizontal bar has been settled, because that bar takes away some of
        // the height.
        SetBarShown(VertBar(), ClientHeight() < m_size.Height / info.p);
        info = ScaleInfo();
    }
    const QPointF t = CurrentTranslate();
    const int button = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    const auto setBar = [&](TQKScrollBar *bar, double imageSize, double client, double translate,
                            double margin, int barLength) {
        if (bar->isHidden() || !(info.p > 0))
            return;
        // Sizes in view pixels. A drawing 800 wide at p = 0.5 is drawn 1600 wide; in a client of
        // 600 the maximum is 1600 - 600 + 1 = 1001.
        const double drawn = imageSize / info.p;
        const int maximum = std::max(0, int(std::lround(drawn - client)) + 1);
        // The thumb's share of the track between the two arrow buttons. With a bar of 600 and
        // buttons of 16 it is 568 * 600 / 1600 = 213, and the page step becomes 1001 * 213 / 600,
        // about 355.
        const int thumb = int(std::lround((barLength - 2 * button) * client / drawn));
        bar->setMaximum(maximum);
        bar->setPageStep(std::max(1, MulDiv(maximum, thumb, std::max(1, barLength))));
        // The bar counts view pixels scrolled past the drawing's edge. With a translation of -300,
        // a margin of 20 and p = 0.5 the value is 300 - 40 = 260. ScrollBarMoved applies the
        // reverse, so both must change together.
        bar->setValue(int(std::lround(-(translate + margin / info.p))));
    };
    setBar(HorzBar(), m_size.Width, ClientWidth(), t.x(), info.ox, HorzBar()->width());
    setBar(VertBar(), m_size.Height, ClientHeight(), t.y(), info.oy, VertBar()->height());
    m_updatingScrollBars = false;
}

void TQKSvg::ScrollBarMoved(Qt::Orientation orientation)
{
    TQKScrollBar *bar = orientation == Qt::Horizontal ? HorzBar() : VertBar();
    // Skips changes made by UpdateScrollBars and OnSvgDomEvent, which come from the translation in
    // the first place.
    if (!m_rootElement || m_updatingScrollBars || bar->isHidden())
        return;
    const TSvgScaleInfo info = ScaleInfo();
    if (!(info.p > 0))
        return;
    QPointF t = CurrentTranslate();
    if (orientation == Qt::Horizontal)
        t.setX(-(info.ox / info.p + bar->value()));
    else
        t.setY(-(info.oy / info.p + bar->value()));
    SetCurrentTranslate(t);
    // The middle follows the scrolling, so that a later resize keeps the part the user scrolled
    // to.
    m_centerPoint = ClientToImage(QPointF(ClientWidth() / 2, ClientHeight() / 2));
}

void TQKSvg::resizeEvent(QResizeEvent *event)
{
    TQKVirtualScrollBox::resizeEvent(event);
    LayoutHost();
    // Centered twice: the bars take their values from the current translation, and showing or
    // hiding one changes the client size, which moves the middle again.
    CenterOnImagePoint(m_centerPoint);
    UpdateScrollBars();
    CenterOnImagePoint(m_centerPoint);
}

// --- document events ---------------------------------------------------------------

void TQKSvg::MouseListenerEvent(
    const std::shared_ptr<IEvent> &event, const std::shared_ptr<ISvgElement> &target)
{
    const auto mouse = SvgQuery<IMouseEvent>(event);
    if (!mouse)
        return;
    const QString type = mouse->GetType();
    const TSvgMouseEvent *handler = nullptr;
    if (type == u"click")
        handler = mouse->GetDetail() == 1 ? &m_onSvgClick : &m_onSvgDblClick;
    else if (type == u"mouseover")
        handler = &m_onSvgMouseOver;
    else if (type == u"mouseout")
        handler = &m_onSvgMouseOut;
    else if (type == u"mousedown")
        handler = &m_onSvgMouseDown;
    else if (type == u"mouseup")
        handler = &m_onSvgMouseUp;
    else if (type == u"mousemove")
        handler = &m_onSvgMouseMove;
    if (handler && *handler) {
        const TSvgMouseEvent call = *handler; // the handler may replace itself
        call(this, mouse, target);
    }
}

void TQKSvg::OnSvgDomEvent(const std::shared_ptr<IEvent> &event)
{
    if (!event || !m_rootElement)
        return;
    // Taken before the zoom branch changes m_scale; the scroll branch uses it, where the scale
    // stays as it is.
    const TSvgScaleInfo info = ScaleInfo();
    const QString type = event->GetType();
    if (type == u"SVGZoom") {
        // SetCurrentScale has already handled zooms the view made itself. Returning here keeps the
        // owner's handler from being called a second time when the renderer reports them.
        if (CurrentScale() == m_scale)
            return;
        m_scale = CurrentScale();
        UpdateScrollBars();
        ClampCurrentTranslate();
        // Called last, so the handler finds scale, bars and translation already updated. It works
        // on a copy because it may replace m_onSvgZoom while running.
        if (m_onSvgZoom) {
            const TSvgUIEvent call = m_onSvgZoom;
            call(this, SvgQuery<IUIEvent>(event), event->GetTarget());
        }
    } else if (type == u"SVGScroll") {
        if (info.p > 0) {
            // The translation is the source here; without the flag the bars would write their
            // rounded values back to it.
            m_updatingScrollBars = true;
            const QPointF t = CurrentTranslate();
            if (!HorzBar()->isHidden())
                HorzBar()->setValue(int(std::lround(-(t.x() + info.ox / info.p))));
            if (!VertBar()->isHidden())
                VertBar()->setValue(int(std::lround(-(t.y() + info.oy / info.p))));
            m_updatingScrollBars = false;
        }
        if (m_onSvgScroll) {
            const TSvgUIEvent call = m_onSvgScroll;
            call(this, SvgQuery<IUIEvent>(event), event->GetTarget());
        }
    }
}

// --- binding --------------------------------------------------------------------------

void TQKSvg::BindDocument(const TSvgDispatch &documentObject)
{
    HideLoadingPanel();
    // A failure while binding is logged and the load still ends normally below, so whoever waits
    // for Loaded isn't left waiting.
    try {
        m_document = std::make_shared<TSvgDocument>(documentObject);
        m_rootElement = m_document->GetRootElement();
        const TClockTimeout wait(kRootElementWaitMs);
        while (!m_rootElement && !wait.HasExpired()) {
            // Lets other code run, which may release this document; m_document is therefore tested
            // again before use.
            ProcessMessages();
            if (!m_document)
                break; // released meanwhile
            m_rootElement = m_document->GetRootElement();
        }
        if (m_rootElement) {
            // The size is that of this drawing alone.
            m_size = TSvgViewSize();
            // ScaleInfo is given sizes and zoom but not this attribute, so the drawing's own
            // setting is overwritten to keep it out of the conversions.
            m_rootElement->SetAttribute(u"preserveAspectRatio"_s, QString());
            m_plainSvg = IsPlainSvg(m_rootElement);

            m_mouseListener = TEventListener::Create();
            // The callback holds a bare pointer to the view, and others may hold the listener
            // longer than the view lives. ReleaseDocument therefore clears it, and so it does for
            // the zoom listener.
            m_mouseListener->SetOnEvent(
                [this](TEventListener *, const std::shared_ptr<IEvent> &event,
                    const std::shared_ptr<ISvgElement> &target) {
                    MouseListenerEvent(event, target);
                });
            for (const QString &type : MouseEventTypes())
                m_rootElement->AddEventListener(type, m_mouseListener, false);
            m_zoomListener = TEventListener::Create();
            m_zoomListener->SetOnEvent(
                [this](TEventListener *, const std::shared_ptr<IEvent> &event,
                    const std::shared_ptr<ISvgElement> &) { OnSvgDomEvent(event); });
            for (const QString &type : ViewEventTypes())
                m_rootElement->AddEventListener(type, m_zoomListener, false);

            ReadSvgViewSize(*m_rootElement, m_size);
        }
    } catch (const std::exception &error) {
        qCWarning(lcViewersSvgWidgets) << "binding the SVG drawing failed:" << error.what();
    }
    // Cleared before the signal, so that slots see a finished load. Loaded also ends the event
    // loop in WaitForDocument; the load timer is already stopped by then.
    m_loading = false;
    Q_EMIT Loaded();
}

// May run more than once in a row: the host's release calls it and the destructor calls it again,
// so each step copes with members that are already empty.
void TQKSvg::ReleaseDocument()
{
    if (m_rootElement) {
        // Has its own catch, because the callbacks and pointers below must be cleared even if the
        // renderer refuses to remove a listener.
        try {
            for (const QString &type : MouseEventTypes())
                m_rootElement->RemoveEventListener(type, m_mouseListener, false);
            for (const QString &type : ViewEventTypes())
                m_rootElement->RemoveEventListener(type, m_zoomListener, false);
        } catch (const std::exception &error) {
            qCDebug(lcViewersSvgWidgets) << "removing the SVG listeners failed:" << error.what();
        }
    }
    // Whoever still holds a listener reaches the view no more.
    if (m_mouseListener)
        m_mouseListener->SetOnEvent(nullptr);
    if (m_zoomListener)
        m_zoomListener->SetOnEvent(nullptr);
    m_mouseListener.reset();
    m_zoomListener.reset();
    // A zoom that still waits for its drawing stays for the next one.
    if (!m_pendingZoomTimer->isActive())
        m_scale = 1.0;
    // A check still due would compare against a drawing that is gone.
    m_zoomCheckTimer->stop();
    m_rootElement.reset();
    m_document.reset();
    m_size = TSvgViewSize();
    m_boundDocument.reset();
    m_newDocument.reset();
}

// --- panels ---------------------------------------------------------------------------

void TQKSvg::LayoutHost()
{
    // The information panel covers the whole widget, bars included. The loading panel is centered
    // in the client area: in one of 400 × 300 it is 150 × 32 and sits at (125, 134).
    if (m_infoPanel)
        m_infoPanel->setGeometry(rect());
    if (m_loadingPanel) {
        const QRect client = GetClientRect();
        m_loadingPanel->resize(std::min(150, client.width()), 32);
        m_loadingPanel->move((client.width() - m_loadingPanel->width()) / 2,
            (client.height() - m_loadingPanel->height()) / 2);
    }
}

void TQKSvg::ShowLoadingPanel(const QString &caption)
{
    // Built at the first use and then kept; later calls change the caption alone.
    if (!m_loadingPanel) {
        m_loadingPanel = new QLabel(this);
        m_loadingPanel->setObjectName(u"SvgLoadingPanel"_s);
        m_loadingPanel->setAlignment(Qt::AlignCenter);
        m_loadingPanel->setFrameShape(QFrame::NoFrame);
        QFont bold = m_loadingPanel->font();
        bold.setBold(true);
        m_loadingPanel->setFont(bold);
        m_loadingPanel->setStyleSheet(
            u"QLabel#SvgLoadingPanel { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, "
            "stop:0 #ffffff, stop:1 %1); color: black; }"_s.arg(
                palette().color(QPalette::Mid).name()));
    }
    m_loadingPanel->setText(caption);
    LayoutHost();
    m_loadingPanel->show();
    // Brought above the renderer's window, which fills the same area.
    m_loadingPanel->raise();
}

void TQKSvg::HideLoadingPanel()
{
    if (m_loadingPanel)
        m_loadingPanel->hide();
}

void TQKSvg::EnsureInfoPanel()
{
    if (m_infoPanel)
        return;
    m_infoPanel = new QTextBrowser(this);
    m_infoPanel->setObjectName(u"SvgInfoPanel"_s);
    m_infoPanel->setFrameShape(QFrame::NoFrame);
    // The browser must not follow links itself, or it would replace the panel's text with the
    // target. A click goes to OpenDocument instead.
    m_infoPanel->setOpenLinks(false);
    m_infoPanel->setOpenExternalLinks(false);
    connect(m_infoPanel, &QTextBrowser::anchorClicked, this,
        [](const QUrl &url) { OpenDocument(url.toString()); });
    LayoutHost();
}

void TQKSvg::ShowViewerMissing()
{
    EnsureInfoPanel();
    m_infoPanel->setToolTip(m_viewerDownloadUrl);
    m_infoPanel->setHtml(
        MissingViewerHtml(u"!!Adobe SVG Viewer"_s, m_viewerDownloadUrl, true, m_viewerDownloadUrl));
    m_infoPanel->show();
    m_infoPanel->raise();
}

// The text is taken as HTML, so a caller has to escape whatever may contain markup, as LoadFailed
// does. The tool tip is emptied because the same panel may have shown the download address before.
void TQKSvg::ShowErrorText(const QString &html)
{
    EnsureInfoPanel();
    m_infoPanel->setToolTip(QString());
    m_infoPanel->setHtml(html);
    m_infoPanel->show();
    m_infoPanel->raise();
}

void TQKSvg::HideInfoPanel()
{
    if (m_infoPanel)
        m_infoPanel->hide();
}

void TQKSvg::RepaintNow()
{
    // repaint draws at once, where update would wait for the event loop. A load that blocks the
    // loop thus still shows its panel.
    if (QApplication::instance())
        repaint();
}

#include "moc_zub_svg_view.cpp"
