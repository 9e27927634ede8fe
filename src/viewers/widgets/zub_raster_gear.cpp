#include "viewers/widgets/zub_raster_gear.h"

#include "viewers/widgets/zub_gear_pan_window.h"
#include "viewers/widgets/viewers_widgets_logging.h"
#include "viewers/widgets/zub_virtual_scroll_box.h"
#include "viewers/zub_cgm_render.h"
#include "viewers/zub_hotspot_files.h"

#include "foundation/gui/zub_window_helpers.h"
#include "foundation/io/zub_files.h"
#include "foundation/io/zub_paths.h"

#include <QCursor>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QPainter>
#include <QRegion>
#include <QScopedValueRollback>
#include <QWheelEvent>

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <optional>

using namespace Qt::StringLiterals;

namespace
{

// Truncates towards zero, kept inside the range of int.
int Trunc(double value)
{
    if (std::isnan(value))
        return 0;
    if (value >= double(INT_MAX))
        return INT_MAX;
    if (value <= double(INT_MIN))
        return INT_MIN;
    return int(value);
}

int ClampToInt(qint64 value)
{
    return int(std::clamp<qint64>(value, INT_MIN, INT_MAX));
}

bool IsGrey(const QColor &color)
{
    return color.red() == color.green() && color.green() == color.blue();
}

std::optional<TMouseButton> MouseButtonOf(Qt::MouseButton button)
{
    switch (button) {
    case Qt::LeftButton:
        return TMouseButton::Left;
    case Qt::RightButton:
        return TMouseButton::Right;
    case Qt::MiddleButton:
        return TMouseButton::Middle;
    default:
        return std::nullopt;
    }
}

} // namespace

QColor LinkPenColor(const QColor &requested, const QColor &nearest)
{
    if (!IsGrey(nearest) || IsGrey(requested))
        return nearest;
    if (requested.green() < requested.blue())
        return QColor(0, 0, 255);
    if (requested.red() < requested.green())
        return QColor(0, 255, 0);
    if (requested.green() < requested.red())
        return QColor(255, 0, 0);
    return nearest;
}

QColor NearestDeviceColor(const QColor &requested, int depth)
{
    const QColor opaque(requested.rgb());
    if (depth >= 15)
        return opaque;
    if (depth <= 1)
        return qGray(opaque.rgb()) >= 128 ? QColor(Qt::white) : QColor(Qt::black);
    static constexpr std::array<QRgb, 16> standard
        = { 0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
              0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF };
    QRgb best = standard[0];
    int bestDistance = INT_MAX;
    for (const QRgb candidate : standard) {
        const int dr = qRed(candidate) - opaque.red();
        const int dg = qGreen(candidate) - opaque.green();
        const int db = qBlue(candidate) - opaque.blue();
        const int distance = dr * dr + dg * dg + db * db;
        if (distance < bestDistance) {
            bestDistance = distance;
            best = candidate;
        }
    }
    return QColor(best);
}

// The surface the drawing is painted on; it fills the view area between the
// bars and hands its paint and mouse events to the gear.
class TQKGearDll::PaintSurface : public QWidget
{
public:
    PaintSurface(TQKGearDll *gear, QWidget *parent)
        : QWidget(parent)
        , m_gear(gear)
    {
        setObjectName(u"PaintBox"_s);
        setMouseTracking(true);
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        m_gear->PaintBoxPaint(painter);
    }
    void mousePressEvent(QMouseEvent *event) override { m_gear->PaintBoxMousePress(event); }
    void mouseMoveEvent(QMouseEvent *event) override { m_gear->PaintBoxMouseMove(event); }
    void mouseReleaseEvent(QMouseEvent *event) override { m_gear->PaintBoxMouseRelease(event); }
    void mouseDoubleClickEvent(QMouseEvent *event) override { m_gear->PaintBoxDoubleClick(event); }
    // The wheel zooms the gear.
    void wheelEvent(QWheelEvent *event) override { m_gear->wheelEvent(event); }

private:
    TQKGearDll *m_gear;
};

TQKGearDll::TQKGearDll(QWidget *parent)
    : TQKImageViewMouseWheel(parent)
    , m_viewArea(new TQKVirtualScrollBox(viewport()))
    , m_paintBox(new PaintSurface(this, m_viewArea))
{
    setFocusPolicy(Qt::StrongFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_capabilities = capHandCursors | 0x2000 | 0x1000;

    // The view area lies under the hint and information panels.
    m_viewArea->setObjectName(u"ViewArea"_s);
    m_viewArea->setGeometry(viewport()->rect());
    m_viewArea->lower();
    SetHostControl(m_viewArea);
    LayoutPaintBox();

    for (TQKScrollBar *bar : { m_viewArea->HorzBar(), m_viewArea->VertBar() }) {
        connect(bar, &QScrollBar::valueChanged, this, [this] {
            if (!m_settingBars)
                ScrollBarScroll();
        });
    }
    m_engine.SetChangeHandler([this] { UpdateImageInfo(); });
}

TQKGearDll::~TQKGearDll()
{
    m_engine.SetChangeHandler(nullptr);
    m_viewArea->HorzBar()->disconnect(this);
    m_viewArea->VertBar()->disconnect(this);
    delete m_panWindow;
}

// --- the gear contract -----------------------------------------------------------

QSize TQKGearDll::FitBox() const
{
    if (!parentWidget())
        return QSize();
    return size() * (std::max(m_zoom, 100) / 100.0);
}

void TQKGearDll::LoadFromFile(const QString &fileName)
{
    m_engine.SetFitBox(FitBox());
    if (!m_engine.LoadFromFile(fileName) && !fileName.isEmpty() && m_engine.GetLastResult() != 0)
        qCWarning(lcViewersWidgets).noquote()
            << "drawing" << fileName << "not loaded:" << m_engine.GetLastErrorText();
    RepaintView();
}

void TQKGearDll::GetFileName(QString &fileName)
{
    fileName = m_engine.GetFileName();
}

void TQKGearDll::SetZoom(int zoom)
{
    if (zoom == m_zoom)
        return;
    const QPoint center = GetViewCenter();
    m_zoom = zoom;
    RepaintView();
    UpdateScrollBars();
    CenterOn(center.x(), center.y());
    UpdatePanWindow(false);
}

int TQKGearDll::GetImageWidth()
{
    return m_engine.GetImageWidth();
}

int TQKGearDll::GetImageHeight()
{
    return m_engine.GetImageHeight();
}

void TQKGearDll::Refresh(bool repaint)
{
    if (repaint)
        RepaintView();
    TQKImageViewMouseWheel::Refresh(repaint);
}

bool TQKGearDll::GetDetailWindowVisible()
{
    return false;
}

void TQKGearDll::SetDetailWindowVisible(bool visible)
{
    m_detailWindowVisible = visible;
}

void TQKGearDll::SaveToFile(const QString &fileName)
{
    m_engine.SaveToFile(fileName);
}

void TQKGearDll::SetViewOptions(quint8 options)
{
    TQKImageViewMouseWheel::SetViewOptions(options);
    SetWheelEnabled((options & voPreview) == 0);
}

bool TQKGearDll::HasDocument()
{
    return !m_displayCopy.isNull();
}

TGearLink *TQKGearDll::LinkAtCursor()
{
    return LinkAt(m_paintBox->mapFromGlobal(QCursor::pos()));
}

TGearLink *TQKGearDll::LinkAt(const QPoint &clientPos)
{
    const QPoint point = ClientToImage(clientPos);
    TInnermostLinkChoice choice;
    for (int i = 0; i < GetLinkCount(); ++i)
        choice.OfferIfHolds(GetLink(i), point);
    return choice.Chosen();
}

int TQKGearDll::ClientToImageX(int x)
{
    return ClientToImage(QPoint(x, 0)).x();
}

int TQKGearDll::ClientToImageY(int y)
{
    return ClientToImage(QPoint(0, y)).y();
}

void TQKGearDll::ScrollToImagePos(int x, int y)
{
    UpdateScrollBars();
    if (!HasPictureSize())
        return;
    const double s = GetScale();
    TQKScrollBar *horz = m_viewArea->HorzBar();
    TQKScrollBar *vert = m_viewArea->VertBar();
    const int px = std::clamp(Trunc(s * x), 0, horz->maximum() / 10);
    if (!horz->isHidden())
        horz->setValue(px * 10);
    const int py = std::clamp(Trunc(s * y), 0, vert->maximum() / 10);
    if (!vert->isHidden())
        vert->setValue(py * 10);
}

void TQKGearDll::ScrollBy(int dx, int dy)
{
    UpdateScrollBars();
    if (!HasPictureSize())
        return;
    TQKScrollBar *horz = m_viewArea->HorzBar();
    TQKScrollBar *vert = m_viewArea->VertBar();
    if (!horz->isHidden())
        horz->setValue(ClampToInt(qint64(horz->value()) + qint64(dx) * 10));
    if (!vert->isHidden())
        vert->setValue(ClampToInt(qint64(vert->value()) + qint64(dy) * 10));
    RepaintView();
}

void TQKGearDll::CenterLink(TGearLink *link)
{
    if (link)
        CenterOn(link->Left + (link->Right - link->Left) / 2,
            link->Top + (link->Bottom - link->Top) / 2);
}

void TQKGearDll::ShowPanWindow(QWidget *parent)
{
    HidePanWindow();
    if (!parent)
        return;
    m_panWindow = new TfrmGearPanWindow(parent);
    connect(m_panWindow, &TfrmGearPanWindow::Pan, this, &TQKGearDll::CenterOn);
    UpdatePanWindow(true);
    m_panWindow->show();
}

void TQKGearDll::HidePanWindow()
{
    delete m_panWindow;
}

void TQKGearDll::ExportImage(const QString &fileName, int)
{
    m_engine.ExportImage(fileName);
}

void TQKGearDll::GetVisibleRect(TVisibleRect &rect)
{
    // Without a picture there is nothing to give a share of.
    rect.Valid = m_zoom > 100 && HasPictureSize();
    if (!rect.Valid)
        return;
    const QPoint topLeft = ClientToImage(QPoint(0, 0));
    const QPoint bottomRight = ClientToImage(QPoint(ViewWidth(), ViewHeight()));
    const double width = m_engine.GetImageWidth();
    const double height = m_engine.GetImageHeight();
    rect.Left = 100.0 * topLeft.x() / width;
    rect.Top = 100.0 * topLeft.y() / height;
    rect.Right = 100.0 * bottomRight.x() / width;
    rect.Bottom = 100.0 * bottomRight.y() / height;
}

void TQKGearDll::DrawRubberBand(const QPoint &p1, const QPoint &p2)
{
    const QRect band(QPoint(std::min(p1.x(), p2.x()), std::min(p1.y(), p2.y())),
        QPoint(std::max(p1.x(), p2.x()), std::max(p1.y(), p2.y())));
    const auto found = std::find(m_rubberBands.begin(), m_rubberBands.end(), band);
    if (found != m_rubberBands.end())
        m_rubberBands.erase(found);
    else
        m_rubberBands.push_back(band);
    m_paintBox->update();
}

double TQKGearDll::ZoomToRect(const QRect &rect)
{
    if (!HasPictureSize())
        return m_zoom;
    const QPoint p0 = ClientToImage(QPoint(rect.left(), rect.top()));
    const QPoint p1 = ClientToImage(QPoint(rect.right(), rect.bottom()));
    const double zoom
        = std::min(double(m_engine.GetImageWidth()) / std::max(1, p1.x() - p0.x()) * 100,
            double(m_engine.GetImageHeight()) / std::max(1, p1.y() - p0.y()) * 100);
    SetZoom(Trunc(zoom));
    CenterOn(p0.x() + (p1.x() - p0.x()) / 2, p0.y() + (p1.y() - p0.y()) / 2);
    return zoom;
}

void TQKGearDll::CopyToClipboard()
{
    if (m_engine.HasPicture())
        m_engine.CopyToClipboard();
}

int TQKGearDll::GetBitsPerPixel()
{
    return m_engine.GetBitsPerPixel();
}

void TQKGearDll::ReadHotspotSources(THotSpotLinksArray &table)
{
    // A picture loaded from a stream has no file beside it.
    const QString fileName = m_engine.GetFileName();
    if (fileName.isEmpty() || !QFileInfo(fileName).isAbsolute())
        return;
    const QString senFile = FindPathNoCase(ReplaceFileExt(fileName, u".sen"_s));
    if (WideFileExists(senFile))
        ReadSenFile(senFile, table);
    // a CGM drawing's named objects are hotspots of their own
    ReadCgmHotspots(fileName, table);
}

bool TQKGearDll::LoadFromStream(QIODevice *stream, const QString &fileName)
{
    m_engine.SetFitBox(FitBox());
    const bool loaded = m_engine.LoadFromStream(stream);
    // why a drawing stays empty (damaged, or a picture too large) goes to the log
    if (!loaded && stream)
        qCWarning(lcViewersWidgets).noquote()
            << "drawing" << fileName << "not loaded:" << m_engine.GetLastErrorText();
    return loaded;
}

void TQKGearDll::UpdateImageInfo()
{
    m_displayCopy = QImage();
    UpdatePanWindow(true);
    RepaintView();
}

// --- scale, origin and scroll bars ---------------------------------------------

int TQKGearDll::ViewWidth() const
{
    return m_viewArea->width();
}

int TQKGearDll::ViewHeight() const
{
    return m_viewArea->height();
}

bool TQKGearDll::HasPictureSize() const
{
    return m_engine.GetImageWidth() > 0 && m_engine.GetImageHeight() > 0;
}

double TQKGearDll::GetScale() const
{
    if (!HasPictureSize())
        return 100;
    const double scale = std::min(double(std::max(ViewHeight(), 1)) / m_engine.GetImageHeight(),
                             double(std::max(ViewWidth(), 1)) / m_engine.GetImageWidth())
        * m_zoom / 100;
    return scale <= 0 ? 0.000001 : scale;
}

QPoint TQKGearDll::GetOrigin() const
{
    const double s = GetScale();
    const auto axis = [s](const TQKScrollBar *bar, int imageSize, int viewSize) {
        if (!bar->isHidden())
            return -(bar->value() / 10);
        const int scaled = Trunc(s * imageSize);
        return scaled < viewSize ? (viewSize - scaled) / 2 : 0;
    };
    return QPoint(axis(m_viewArea->HorzBar(), m_engine.GetImageWidth(), ViewWidth()),
        axis(m_viewArea->VertBar(), m_engine.GetImageHeight(), ViewHeight()));
}

int TQKGearDll::ImageToClientX(int x) const
{
    return ImageToClient(QPoint(x, 0)).x();
}

int TQKGearDll::ImageToClientY(int y) const
{
    return ImageToClient(QPoint(0, y)).y();
}

QPoint TQKGearDll::ImageToClient(const QPoint &point) const
{
    if (!HasPictureSize())
        return point;
    const double s = GetScale();
    const QPoint origin = GetOrigin();
    return QPoint(ClampToInt(qint64(Trunc(point.x() * s)) + origin.x()),
        ClampToInt(qint64(Trunc(point.y() * s)) + origin.y()));
}

QPoint TQKGearDll::ClientToImage(const QPoint &point) const
{
    if (!HasPictureSize())
        return point;
    const double s = GetScale();
    const QPoint origin = GetOrigin();
    return QPoint(
        Trunc((double(point.x()) - origin.x()) / s), Trunc((double(point.y()) - origin.y()) / s));
}

QRect TQKGearDll::ImageRectToClient(const TGearLink &link) const
{
    return QRect(
        ImageToClient(QPoint(link.Left, link.Top)), ImageToClient(QPoint(link.Right, link.Bottom)));
}

QPoint TQKGearDll::GetViewCenter() const
{
    return ClientToImage(QPoint(ViewWidth() / 2, ViewHeight() / 2));
}

void TQKGearDll::CenterOn(int x, int y)
{
    UpdateScrollBars();
    const double s = GetScale();
    const int dx = Trunc(s * x);
    const int dy = Trunc(s * y);
    ScrollToImagePos(
        Trunc((double(dx) - ViewWidth() / 2) / s), Trunc((double(dy) - ViewHeight() / 2) / s));
}

void TQKGearDll::UpdateScrollBars()
{
    const double s = GetScale();
    const QPoint origin = GetOrigin();
    QScopedValueRollback<bool> settingBars(m_settingBars, true);
    UpdateBar(m_viewArea->HorzBar(), Trunc(m_engine.GetImageWidth() * s), ViewWidth(), origin.x());
    UpdateBar(
        m_viewArea->VertBar(), Trunc(m_engine.GetImageHeight() * s), ViewHeight(), origin.y());
}

// Positions are tenths of a view pixel. The range reaches past the drawing by
// the width of a bar, so that a bar never hides the drawing's last pixels.
void TQKGearDll::UpdateBar(TQKScrollBar *bar, int imageSize, int viewSize, int origin)
{
    if (viewSize < imageSize) {
        const qint64 span = std::max<qint64>(
            1, qint64(imageSize) + m_viewArea->VertBar()->width() - viewSize + 2);
        const int maximum = ClampToInt(span * 10);
        bar->setRange(0, maximum);
        bar->setValue(ClampToInt(-qint64(origin) * 10));
        const int page = std::max(1, Trunc(maximum / (double(imageSize) / viewSize)));
        bar->setPageStep(page);
        bar->setSingleStep(std::max(1, page / 20));
        SetBarShown(bar, true);
    } else {
        bar->setValue(0);
        bar->setMinimum(0);
        SetBarShown(bar, false);
    }
}

void TQKGearDll::SetBarShown(TQKScrollBar *bar, bool shown)
{
    if (bar->isHidden() != shown)
        return;
    m_viewArea->SetBarVisible(bar, shown);
    if (m_inPaint)
        QMetaObject::invokeMethod(this, &TQKGearDll::LayoutPaintBox, Qt::QueuedConnection);
    else
        LayoutPaintBox();
}

void TQKGearDll::LayoutPaintBox()
{
    m_paintBox->setGeometry(m_viewArea->GetClientRect());
}

void TQKGearDll::ScrollBarScroll()
{
    UpdatePanWindow(false);
    RepaintView();
}

void TQKGearDll::RepaintView()
{
    // A full repaint wipes the inverting bands off the drawing.
    m_rubberBands.clear();
    m_paintBox->update();
}

void TQKGearDll::UpdatePanWindow(bool withPicture)
{
    if (!m_panWindow)
        return;
    if (withPicture)
        m_panWindow->SetPicture(m_engine.Picture(),
            QSize(m_engine.GetImageWidth(), m_engine.GetImageHeight()), m_engine.GetReduction());
    const QPoint topLeft = ClientToImage(QPoint(0, 0));
    const QPoint bottomRight = ClientToImage(QPoint(ViewWidth(), ViewHeight()));
    m_panWindow->SetViewRect(topLeft.x(), topLeft.y(), bottomRight.x(), bottomRight.y());
}

void TQKGearDll::resizeEvent(QResizeEvent *event)
{
    TQKImageViewMouseWheel::resizeEvent(event);
    m_viewArea->setGeometry(viewport()->rect());
    LayoutPaintBox();
    UpdatePanWindow(false);
}

// --- painting ------------------------------------------------------------------

void TQKGearDll::PaintBoxPaint(QPainter &painter)
{
    QScopedValueRollback<bool> inPaint(m_inPaint, true);
    const QColor background = palette().color(QPalette::Window);
    if (!PaintEnabled()) {
        painter.fillRect(m_paintBox->rect(), background);
        return;
    }
    // the window colour where no opaque copy of the drawing covers the box
    QRect covered;
    if (m_engine.HasPicture()) {
        UpdateDisplayCache();
        if (!m_displayCopy.isNull() && !m_displayCopy.hasAlphaChannel())
            covered = QRect(m_displayPos, m_displayCopy.size());
    }
    for (const QRect &rect : QRegion(m_paintBox->rect()).subtracted(QRegion(covered)))
        painter.fillRect(rect, background);
    DrawImage(painter);
    DrawLinks(painter);
    painter.save();
    Q_EMIT QKPaint(&painter);
    painter.restore();
    DrawRubberBands(painter);
    UpdateScrollBars();
}

void TQKGearDll::DrawImage(QPainter &painter)
{
    if (!m_engine.HasPicture())
        return;
    UpdateDisplayCache();
    if (!m_displayCopy.isNull())
        painter.drawImage(m_displayPos, m_displayCopy);
}

// The copy covers the picture pixels seen in the view, each scaled to where
// ImageToClient puts it, so links and drawing line up at every zoom. Reducing
// averages through grey levels; enlarging repeats pixels. A drawing held
// reduced shows what it holds at once and asks for a sharper part after.
void TQKGearDll::UpdateDisplayCache()
{
    const QSize viewSize(ViewWidth(), ViewHeight());
    const QPoint origin = GetOrigin();
    const DisplayKey key { m_zoom, origin, viewSize };
    if (!m_displayCopy.isNull() && key == m_displayKey)
        return;
    m_displayCopy = QImage();
    if (!m_engine.HasPicture())
        return;
    m_displayKey = key;

    QRect source;
    QRect target;
    if (!VisiblePart(source, target))
        return;
    m_displayCopy = m_engine.ScaledPart(source, target.width(), target.height(), GetScale() < 1);
    m_displayPos = target.topLeft();
    if (!m_detailPending && m_engine.NeedsDetail(source, target.width(), target.height())) {
        m_detailPending = true;
        QMetaObject::invokeMethod(this, &TQKGearDll::DecodeDetail, Qt::QueuedConnection);
    }
}

bool TQKGearDll::VisiblePart(QRect &source, QRect &target) const
{
    const QSize viewSize(ViewWidth(), ViewHeight());
    const QPoint origin = GetOrigin();
    const double s = GetScale();
    const int imageWidth = m_engine.GetImageWidth();
    const int imageHeight = m_engine.GetImageHeight();
    // The view pixels the drawing covers.
    const int cx0 = std::max(0, origin.x());
    const int cy0 = std::max(0, origin.y());
    const int cx1 = ClampToInt(
        std::min<qint64>(viewSize.width(), qint64(origin.x()) + Trunc(imageWidth * s)));
    const int cy1 = ClampToInt(
        std::min<qint64>(viewSize.height(), qint64(origin.y()) + Trunc(imageHeight * s)));
    if (cx1 <= cx0 || cy1 <= cy0)
        return false;
    // The picture pixels seen there.
    const int x0 = std::clamp(Trunc((double(cx0) - origin.x()) / s), 0, imageWidth - 1);
    const int y0 = std::clamp(Trunc((double(cy0) - origin.y()) / s), 0, imageHeight - 1);
    const int x1 = std::clamp(Trunc((double(cx1) - 1 - origin.x()) / s), x0, imageWidth - 1);
    const int y1 = std::clamp(Trunc((double(cy1) - 1 - origin.y()) / s), y0, imageHeight - 1);
    const QPoint position = ImageToClient(QPoint(x0, y0));
    const QPoint end = ImageToClient(QPoint(x1 + 1, y1 + 1));
    source = QRect(x0, y0, x1 - x0 + 1, y1 - y0 + 1);
    target = QRect(position.x(), position.y(), std::max(1, end.x() - position.x()),
        std::max(1, end.y() - position.y()));
    return true;
}

// The view may have moved on since the request: the part it shows now is
// decoded. The inverting bands stay.
void TQKGearDll::DecodeDetail()
{
    m_detailPending = false;
    QRect source;
    QRect target;
    if (!m_engine.HasPicture() || !VisiblePart(source, target)
        || !m_engine.NeedsDetail(source, target.width(), target.height()))
        return;
    if (!m_engine.DecodeDetail(source, target.width(), target.height()))
        return;
    m_displayCopy = QImage();
    m_paintBox->update();
    Q_EMIT DetailDecoded();
}

void TQKGearDll::DrawLinks(QPainter &painter)
{
    for (int i = 0; i < GetLinkCount(); ++i) {
        const TGearLink &link = *GetLink(i);
        DrawLink(painter, link, LinkDrawStyle(link), LinkDrawColor(link));
    }
}

// Links are combined with the drawing by AND: on white they take the link
// colour, black lines stay black.
void TQKGearDll::DrawLink(
    QPainter &painter, const TGearLink &link, TLinkStyle style, const QColor &color)
{
    if (style == lsNone)
        return;
    const QColor pen = LinkPenColor(color, NearestDeviceColor(color, painter.device()->depth()));
    const QRect client = ImageRectToClient(link);
    const int left = client.left();
    const int top = client.top();
    const int right = client.right();
    const int bottom = client.bottom();
    const int width = right - left;
    const int height = bottom - top;

    painter.save();
    painter.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
    QPen linePen(pen);
    linePen.setWidth(1);
    linePen.setCosmetic(true);
    painter.setPen(linePen);
    painter.setBrush(Qt::NoBrush);
    switch (style) {
    case lsNone:
        break;
    case lsLine:
        if (width > 0)
            painter.drawLine(left, bottom, right - 1, bottom);
        break;
    case lsRect:
        if (width > 0 && height > 0)
            painter.drawRect(QRect(left, top, width - 1, height - 1));
        break;
    case lsEllipse:
    case lsEllipseFull: {
        const int dx = Trunc(0.2 * width);
        const int dy = Trunc(0.2 * height);
        const QRect box(left - dx, top - dy, width + 2 * dx - 1, height + 2 * dy - 1);
        painter.setBrush(style == lsEllipse ? QColor(Qt::white) : pen);
        if (box.width() > 0 && box.height() > 0)
            painter.drawEllipse(box);
        break;
    }
    case lsFull:
        if (width > 0 && height > 0)
            painter.fillRect(QRect(left, top, width, height), pen);
        break;
    }
    painter.restore();
}

void TQKGearDll::DrawRubberBands(QPainter &painter)
{
    if (m_rubberBands.empty())
        return;
    painter.save();
    painter.setCompositionMode(QPainter::RasterOp_NotDestination);
    QPen dotted(Qt::black, 1, Qt::DotLine);
    dotted.setCosmetic(true);
    painter.setPen(dotted);
    painter.setBrush(Qt::NoBrush);
    for (const QRect &band : m_rubberBands) {
        if (band.width() > 1 && band.height() > 1)
            painter.drawRect(band.adjusted(0, 0, -2, -2));
    }
    painter.restore();
}

// --- mouse and keys ------------------------------------------------------------

void TQKGearDll::PaintBoxMousePress(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_clickPending = true;
    if (const auto button = MouseButtonOf(event->button())) {
        const QPoint pos = event->position().toPoint();
        HostMouseDown(
            *button, KeysToShiftState(event->modifiers(), event->buttons()), pos.x(), pos.y());
    }
}

void TQKGearDll::PaintBoxMouseMove(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    Q_EMIT MouseMove(KeysToShiftState(event->modifiers(), event->buttons()), pos.x(), pos.y());
    MouseMoved();
}

void TQKGearDll::PaintBoxMouseRelease(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    if (const auto button = MouseButtonOf(event->button()))
        Q_EMIT MouseUp(
            *button, KeysToShiftState(event->modifiers(), event->buttons()), pos.x(), pos.y());
    if (event->button() == Qt::LeftButton && m_clickPending) {
        m_clickPending = false;
        if (m_paintBox->rect().contains(pos))
            GearClick();
    }
}

void TQKGearDll::PaintBoxDoubleClick(QMouseEvent *event)
{
    // The second press of a double click raises no click of its own.
    m_clickPending = false;
    if (const auto button = MouseButtonOf(event->button())) {
        const QPoint pos = event->position().toPoint();
        HostMouseDown(*button, KeysToShiftState(event->modifiers(), event->buttons()) | ssDouble,
            pos.x(), pos.y());
    }
    if (event->button() == Qt::LeftButton)
        GearDblClick();
}

void TQKGearDll::GearClick()
{
    if (isSignalConnected(QMetaMethod::fromSignal(&TQKImageView::LinkClick))) {
        if (TGearLink *link = LinkAtCursor()) {
            RepaintView();
            Q_EMIT LinkClick(link);
            return;
        }
    }
    Q_EMIT Click();
}

void TQKGearDll::GearDblClick()
{
    Q_EMIT DblClick();
    if (isSignalConnected(QMetaMethod::fromSignal(&TQKImageView::LinkDblClick))) {
        if (TGearLink *link = LinkAtCursor()) {
            RepaintView();
            Q_EMIT LinkDblClick(link);
        }
    }
}

void TQKGearDll::keyPressEvent(QKeyEvent *event)
{
    const int a = std::max(2, width() / 10);
    const int b = std::max(2, height() / 10);
    const bool keypad = event->modifiers().testFlag(Qt::KeypadModifier);
    switch (event->key()) {
    case Qt::Key_PageUp:
        Q_EMIT ScrollPage(-1);
        break;
    case Qt::Key_PageDown:
        Q_EMIT ScrollPage(1);
        break;
    case Qt::Key_End:
        Q_EMIT ScrollPage(2147483647);
        break;
    case Qt::Key_Home:
        Q_EMIT ScrollPage(-2147483646);
        break;
    case Qt::Key_Left:
        ScrollBy(-a, 0);
        break;
    case Qt::Key_Right:
        ScrollBy(a, 0);
        break;
    case Qt::Key_Up:
        ScrollBy(0, -b);
        break;
    case Qt::Key_Down:
        ScrollBy(0, b);
        break;
    case Qt::Key_Plus:
        if (!keypad) {
            TQKImageViewMouseWheel::keyPressEvent(event);
            return;
        }
        SetZoom(std::min(GetMaxZoom(), m_zoom + 25));
        DoZoomChange();
        break;
    case Qt::Key_Minus:
        if (!keypad) {
            TQKImageViewMouseWheel::keyPressEvent(event);
            return;
        }
        SetZoom(std::max(100, m_zoom - 25));
        DoZoomChange();
        break;
    default:
        TQKImageViewMouseWheel::keyPressEvent(event);
        return;
    }
    event->accept();
}

#include "moc_zub_raster_gear.cpp"
