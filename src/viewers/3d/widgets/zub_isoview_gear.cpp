/*
 * Shows a CGM drawing and lets the user pick, mark, hide and zoom its objects. The sheet is
 * rendered into an image of the viewport's size; paintEvent copies it and draws the highlighted
 * objects on top. A change of zoom, colour or visibility therefore goes through DrawingChanged,
 * while a new selection needs just a repaint. ViewTransform is the one mapping behind painting,
 * hit tests and panning, so these agree. Mouse events end in ShellOver, ShellOut or ShellPicked,
 * and an open detail window follows the marking.
 */
#include "viewers/3d/widgets/zub_isoview_gear.h"

#include "viewers/3d/widgets/zub_isoview_detail_window.h"
#include "viewers/3d/zub_3d_gear_texts.h"
#include "viewers/3d/zub_cgm_model.h"
#include "viewers/zub_cgm_render.h"

#include "platform/zub_atomic_file.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImageWriter>
#include <QIODevice>
#include <QLoggingCategory>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextBrowser>

#include <algorithm>
#include <cmath>
#include <optional>

using namespace Qt::StringLiterals;

namespace
{

Q_LOGGING_CATEGORY(lcIsoView, "zub.viewers.3d.cgm")

// Capability $2000 of the CGM viewer, kept as it was.
constexpr int kCapIsoView = 0x2000;
// The resolution the picture is laid out at before it is fitted to the view.
constexpr int kLayoutDpi = 96;
// How near (view pixels) a click must come to a line to hit it.
constexpr double kHitTolerance = 4;
// A press moved further than this (view pixels) pans instead of picking.
constexpr int kClickSlop = 3;
// Zoom is in percent, where 100 fits the whole drawing into the view.
constexpr int kMaxZoom = 3200;

// Buttons other than these three give no value, and the mouse handlers then report no press or
// release to the host.
std::optional<TMouseButton> ButtonOf(Qt::MouseButton button)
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

// Follows the first parent only. Null at the top ends upward walks such as the one in ShellPicked.
I3DNode *ParentOf(const I3DNode *node)
{
    const QList<I3DNode *> parents = node->Parents();
    return parents.isEmpty() ? nullptr : parents.first();
}

} // namespace

TQKIsoViewGear::TQKIsoViewGear(QWidget *parent)
    : TQKXvlGearBase(parent, TGearClass::Cgm)
{
    // hiding, the detail window and the 3D functions; the viewer form's own
    // zoom tools serve the drawing (no own tool bar)
    m_capabilities = kCapIsoView | capHideParts | capDetailWindow | cap3D | capHandCursors;
    SetHostControl(viewport());
    // Without tracking, Qt sends move events only while a button is held, and hovering would show
    // neither hints nor link cursors.
    viewport()->setMouseTracking(true);
    viewport()->setAutoFillBackground(false);
    // Panning moves m_centre instead of a scroll position, so scroll bars would have nothing to
    // show.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::NoFrame);
}

TQKIsoViewGear::~TQKIsoViewGear()
{
    delete m_detailWindow;
}

// --- capabilities and loading ---------------------------------------------------------

int TQKIsoViewGear::GetCapabilities()
{
    constexpr int extended = capHideParts | capDetailWindow | cap3D;
    const int capabilities = TQKXvlGearBase::GetCapabilities();
    const I3DModel *model = Model();
    // Hiding, the detail window and the 3D functions are offered only once a model is loaded whose
    // viewer version allows hiding; before that their bits are masked out.
    if (model && IsoViewOffersHiding(model->ViewerVersion()))
        return capabilities;
    return capabilities & ~extended;
}

bool TQKIsoViewGear::LoadFromStream(QIODevice *stream, const QString &fileName)
{
    if (!stream)
        return false;
    // A sequential device such as a socket cannot seek and is read from where it stands; others
    // are read from the start.
    if (!stream->isSequential())
        stream->seek(0);
    m_streamData = stream->readAll();
    if (m_streamData.isEmpty())
        return false;
    // The flag tells OpenModel that the bytes just read belong to this load. They stay in
    // m_streamData afterwards, so that the detail window can load the same drawing.
    m_loadingStream = true;
    LoadFromFile(fileName.isEmpty() ? u"drawing.cgm"_s : fileName);
    m_loadingStream = false;
    return HasDocument();
}

std::unique_ptr<I3DModel> TQKIsoViewGear::OpenModel(int viewerKind, const QString &fileName)
{
    // A load from a plain file drops the bytes of an earlier stream, which would otherwise be
    // opened in place of the file.
    if (!m_loadingStream)
        m_streamData.clear();
    if (!m_streamData.isEmpty())
        return ReadCgmModel(m_streamData);
    return TQKXvlGearBase::OpenModel(viewerKind, fileName);
}

void TQKIsoViewGear::ModelLoaded()
{
    // Each drawing starts fitted and centred; the old centre is a point in the previous drawing's
    // coordinates.
    m_viewZoom = 100;
    m_centreSet = false;
    if (InfoPanel())
        InfoPanel()->hide();
    DrawingChanged();
}

void TQKIsoViewGear::ModelReleased()
{
    // The set holds node pointers of the model being released, so none may stay in it.
    m_hidden.clear();
    m_cache = QImage();
    m_cacheValid = false;
    delete m_detailWindow;
    viewport()->update();
}

TCgmModel *TQKIsoViewGear::CgmModel() const
{
    // Null without a model and also for a model of another class; users of the picture check for
    // both this way.
    return dynamic_cast<TCgmModel *>(Model());
}

// --- the view -------------------------------------------------------------------------

QTransform TQKIsoViewGear::ViewTransform() const
{
    const TCgmModel *model = CgmModel();
    if (!model)
        return QTransform();
    const TCgmLayout base = CgmLayout(model->Picture(), kLayoutDpi, qint64(1) << 40);
    if (base.Size.isEmpty())
        return QTransform();
    const QSize view = viewport()->size();
    // The smaller ratio wins, so the whole picture fits. A layout of 800 × 600 in a view of 400 ×
    // 400 gives min(0.5, 0.67) = 0.5, and zoom 200 then makes the scale 1.
    const double fit = std::min(double(std::max(1, view.width())) / base.Size.width(),
        double(std::max(1, view.height())) / base.Size.height());
    const double scale = fit * m_viewZoom / 100.0;
    // the middle of the view shows the centre point, the picture's middle at
    // zoom 100
    const QPointF middle = m_centreSet ? base.ToPixels.map(m_centre)
                                       : QPointF(base.Size.width() / 2.0, base.Size.height() / 2.0);
    // Puts the chosen middle at the view's middle. With a view 400 wide, middle x 400 and scale
    // 0.5 the offset is 200 - 200 = 0. In the product below Qt applies the left matrix first:
    // drawing to layout pixels, then scaling and shifting.
    const QPointF offset = QPointF(view.width() / 2.0, view.height() / 2.0) - middle * scale;
    return base.ToPixels * QTransform(scale, 0, 0, scale, offset.x(), offset.y());
}

int TQKIsoViewGear::GetZoom()
{
    return m_viewZoom;
}

void TQKIsoViewGear::SetZoom(int zoom)
{
    zoom = std::clamp(zoom, 10, kMaxZoom);
    // An unchanged zoom neither renders again nor reports a zoom change.
    if (zoom == m_viewZoom)
        return;
    // At 100 or less the whole drawing is in view, so a panned centre is given up and the picture
    // is centred again.
    if (zoom <= 100) {
        m_centreSet = false;
    } else if (!m_centreSet && CgmModel()) {
        // zooming keeps the point in the middle of the view in the middle
        m_centre = ViewTransform().inverted().map(
            QPointF(viewport()->width() / 2.0, viewport()->height() / 2.0));
        m_centreSet = true;
    }
    m_viewZoom = zoom;
    DrawingChanged();
    DoZoomChange();
}

int TQKIsoViewGear::GetMaxZoom()
{
    return kMaxZoom;
}

void TQKIsoViewGear::ScrollBy(int dx, int dy)
{
    if (!CgmModel() || m_viewZoom <= 100)
        return;
    const QTransform toVdc = ViewTransform().inverted();
    // The point dx, dy away from the middle becomes the new middle, so a positive dx moves the
    // drawing to the left: in a view 400 wide, dx 50 brings what was at x 250 to x 200.
    const QPointF middle(viewport()->width() / 2.0 + dx, viewport()->height() / 2.0 + dy);
    m_centre = toVdc.map(middle);
    m_centreSet = true;
    DrawingChanged();
}

void TQKIsoViewGear::Refresh(bool repaint)
{
    DrawingChanged();
    // DrawingChanged only schedules a paint event; repaint() draws before the call returns.
    if (repaint)
        viewport()->repaint();
}

void TQKIsoViewGear::SetBackColor(const QColor &color)
{
    TQKXvlGearBase::SetBackColor(color);
    DrawingChanged();
}

void TQKIsoViewGear::DrawingChanged()
{
    // Only marks the image as stale. The rendering waits for the next paint event, so several
    // changes in a row cost one rendering.
    m_cacheValid = false;
    viewport()->update();
}

void TQKIsoViewGear::RenderCache()
{
    const QSize size = viewport()->size();
    // At least 1 × 1, because a null image cannot be painted on. paintEvent compares with the same
    // enlarged size, or an empty viewport would render again at each paint.
    m_cache = QImage(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    m_cache.fill(m_backColor);
    // Set before the model is checked, so that a view without a drawing keeps its plain background
    // instead of rendering it at each paint.
    m_cacheValid = true;
    const TCgmModel *model = CgmModel();
    if (!model)
        return;
    const TCgmPicture &picture = model->Picture();
    const QTransform map = ViewTransform();
    QPainter painter(&m_cache);
    // The two corners can come in either order; normalized() makes width and height positive. The
    // picture's own background fills this area alone, and m_backColor stays visible around it.
    const QRectF extent = QRectF(picture.ExtentFirst, picture.ExtentSecond).normalized();
    painter.fillRect(map.mapRect(extent), picture.Background);
    TCgmLayout layout;
    layout.ToPixels = map;
    layout.Size = size;
    // The root of a determinant is the linear scale, so the resolution grows with the
    // magnification over the base layout: fit 0.5 at zoom 400 doubles the scale and gives 96 × 2 =
    // 192. The tiny lower bound prevents a division by zero.
    layout.Dpi = kLayoutDpi * std::sqrt(std::abs(map.determinant()))
        / std::max(1e-12,
            std::sqrt(
                std::abs(CgmLayout(picture, kLayoutDpi, qint64(1) << 40).ToPixels.determinant())));
    const std::vector<bool> shown = model->ShownObjects();
    const std::vector<bool> &painted = m_paintedObjects;
    PaintCgmShapes(
        painter, picture, layout,
        [&shown, &painted](const TCgmShape &shape) {
            const bool object = shape.Object >= 0 && size_t(shape.Object) < shown.size();
            // With a paint filter, shapes that belong to no object vanish too, and an object must
            // be both chosen and visible. Without one, shapes outside all objects are drawn and
            // the others follow their visibility.
            if (!painted.empty())
                return object && size_t(shape.Object) < painted.size()
                    && painted[size_t(shape.Object)] && shown[size_t(shape.Object)];
            return !object || shown[size_t(shape.Object)];
        },
        nullptr);
}

void TQKIsoViewGear::SetPaintedObjects(const QList<I3DNode *> &objects)
{
    // An empty vector means no filter. Objects that are given but not found in the picture leave a
    // vector of false values instead, and then nothing is painted.
    m_paintedObjects.clear();
    const TCgmModel *model = CgmModel();
    if (model && !objects.isEmpty()) {
        const TCgmPicture &picture = model->Picture();
        m_paintedObjects.assign(picture.Objects.size(), false);
        for (I3DNode *node : objects) {
            const int object = model->ObjectOfNode(node);
            if (object >= 0 && size_t(object) < m_paintedObjects.size())
                m_paintedObjects[size_t(object)] = true;
        }
        // with everything inside them
        for (size_t i = 0; i < picture.Objects.size(); ++i) {
            // One forward pass is enough because a parent counts only if it stands before its
            // child. With object 2 chosen, 5 inside 2 and 7 inside 5, the pass sets 5 and then 7.
            const int parent = picture.Objects[i].Parent;
            if (parent >= 0 && size_t(parent) < i && m_paintedObjects[size_t(parent)])
                m_paintedObjects[i] = true;
        }
    }
    DrawingChanged();
}

void TQKIsoViewGear::ZoomToObjects(const QList<I3DNode *> &objects)
{
    const TCgmModel *model = CgmModel();
    if (!model)
        return;
    const TCgmPicture &picture = model->Picture();
    std::vector<bool> inside(picture.Objects.size(), false);
    for (I3DNode *node : objects) {
        const int object = model->ObjectOfNode(node);
        if (object >= 0)
            inside[size_t(object)] = true;
    }
    for (size_t i = 0; i < picture.Objects.size(); ++i) {
        const int parent = picture.Objects[i].Parent;
        if (parent >= 0 && size_t(parent) < i && inside[size_t(parent)])
            inside[i] = true;
    }
    QRectF bounds;
    for (size_t i = 0; i < picture.Objects.size(); ++i) {
        // Uniting with a null rectangle returns the other one, so the empty start value does not
        // pull the origin into the bounds.
        if (inside[i])
            bounds |= picture.Objects[i].Bounds | picture.Objects[i].Region.boundingRect();
    }
    const QRectF extent = QRectF(picture.ExtentFirst, picture.ExtentSecond).normalized();
    // Bounds without width or height, such as those of a single level line, count as empty too;
    // this keeps the division below from a zero divisor.
    if (bounds.isEmpty() || extent.isEmpty()) {
        SetZoom(100);
        return;
    }
    // a little room around the objects
    const double zoom
        = 100 * 0.8 * std::min(extent.width() / bounds.width(), extent.height() / bounds.height());
    // The objects get about 80 percent of the view: an extent of 1000 × 800 and bounds of 200 ×
    // 100 give 100 × 0.8 × min(5, 8) = 400. The members are set here directly, since SetZoom
    // returns early on an equal zoom and the new centre would be lost.
    m_viewZoom = std::clamp(int(zoom), 100, kMaxZoom);
    m_centre = bounds.center();
    m_centreSet = m_viewZoom > 100;
    DrawingChanged();
    DoZoomChange();
}

QList<I3DNode *> TQKIsoViewGear::HighlightedObjects() const
{
    return Model() ? Model()->Selection() : QList<I3DNode *>();
}

void TQKIsoViewGear::paintEvent(QPaintEvent *)
{
    // The size is compared as well as the flag, so an image made for another viewport size is
    // never shown.
    if (!m_cacheValid || m_cache.size() != viewport()->size().expandedTo(QSize(1, 1)))
        RenderCache();
    QPainter painter(viewport());
    painter.drawImage(0, 0, m_cache);
    TCgmModel *model = CgmModel();
    if (!model)
        return;
    // The highlight is painted over the image and not into it, so a new selection does not render
    // the whole sheet again.
    const QList<I3DNode *> highlighted = HighlightedObjects();
    if (highlighted.isEmpty())
        return;
    // each highlighted object in its link's marked colour, with everything
    // inside it; an object without a link in red
    const TCgmPicture &picture = model->Picture();
    const std::vector<bool> shown = model->ShownObjects();
    TCgmLayout layout;
    layout.ToPixels = ViewTransform();
    layout.Size = viewport()->size();
    layout.Dpi = kLayoutDpi;
    for (I3DNode *node : highlighted) {
        const int object = model->ObjectOfNode(node);
        if (object < 0)
            continue;
        QColor colour(255, 0, 0);
        if (const T3DLinkBinding *binding = Binder().FindBinding(node)) {
            if (const TGearLink *link = GetLink(binding->Link)) {
                // A marked link whose draw style is lsNone gets no highlight at all, not even the
                // red one.
                if (LinkDrawStyle(*link) == lsNone && link->Marked)
                    continue;
                // The link's own marked colour counts only if it is valid and not flagged as
                // default; otherwise the common colour for marked links is used.
                colour = link->MarkedColorDefault() || !link->MarkedColor().isValid()
                    ? ColorLinkMarkiert()
                    : link->MarkedColor();
            }
        }
        // the shapes of the object and of the structures inside it
        std::vector<bool> inside(picture.Objects.size(), false);
        for (size_t i = 0; i < picture.Objects.size(); ++i) {
            const int parent = picture.Objects[i].Parent;
            inside[i]
                = int(i) == object || (parent >= 0 && size_t(parent) < i && inside[size_t(parent)]);
        }
        PaintCgmShapes(
            painter, picture, layout,
            [&inside, &shown](const TCgmShape &shape) {
                // Hidden parts stay hidden even when an object around them is highlighted.
                return shape.Object >= 0 && size_t(shape.Object) < inside.size()
                    && inside[size_t(shape.Object)] && shown[size_t(shape.Object)];
            },
            &colour);
    }
}

void TQKIsoViewGear::resizeEvent(QResizeEvent *event)
{
    TQKXvlGearBase::resizeEvent(event);
    DrawingChanged();
}

I3DNode *TQKIsoViewGear::ObjectAt(const QPoint &viewPos) const
{
    const TCgmModel *model = CgmModel();
    if (!model)
        return nullptr;
    const QTransform map = ViewTransform();
    bool invertible = false;
    // If there is no inverse, Qt returns the identity matrix, and the hit test would look at an
    // unrelated place; hence the check.
    const QTransform toVdc = map.inverted(&invertible);
    if (!invertible)
        return nullptr;
    // View pixels per drawing unit. Dividing by it keeps the tolerance at 4 pixels on the screen
    // at any zoom: with scale 0.5 it is 8 drawing units.
    const double scale = std::sqrt(std::abs(map.determinant()));
    const int object = model->ObjectAt(toVdc.map(QPointF(viewPos)), kHitTolerance / scale);
    return model->NodeOfObject(object);
}

// --- the mouse --------------------------------------------------------------------------

void TQKIsoViewGear::HoverAt(const QPoint &viewPos)
{
    I3DNode *node = ObjectAt(viewPos);
    if (node)
        ShellOver(node);
    else
        ShellOut();
    // The hand over a link takes precedence; the open hand shows elsewhere above zoom 100, where
    // there is something to pan.
    const bool overLink = LinkAtCursor() != nullptr;
    if (overLink)
        viewport()->setCursor(Qt::PointingHandCursor);
    else if (GetZoom() > 100)
        viewport()->setCursor(Qt::OpenHandCursor);
    else
        viewport()->unsetCursor();
    UpdateHintAt(viewport()->mapToGlobal(viewPos), viewport());
}

void TQKIsoViewGear::mousePressEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    if (event->button() == Qt::LeftButton) {
        m_clickPending = true;
        m_pressPos = pos;
        HoverAt(pos);
    }
    if (const auto button = ButtonOf(event->button()))
        HostMouseDown(
            *button, KeysToShiftState(event->modifiers(), event->buttons()), pos.x(), pos.y());
}

void TQKIsoViewGear::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    // Counts horizontal and vertical movement together: 2 right and 2 down make 4 and end the
    // click, 3 right alone does not. Moving back does not restore it.
    if (m_clickPending && (pos - m_pressPos).manhattanLength() > kClickSlop)
        m_clickPending = false;
    if (!(event->buttons() & Qt::LeftButton))
        HoverAt(pos);
    Q_EMIT MouseMove(KeysToShiftState(event->modifiers(), event->buttons()), pos.x(), pos.y());
}

void TQKIsoViewGear::mouseReleaseEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    // The host hears of the release before the pick below changes the selection and the current
    // link.
    if (const auto button = ButtonOf(event->button()))
        Q_EMIT MouseUp(
            *button, KeysToShiftState(event->modifiers(), event->buttons()), pos.x(), pos.y());
    if (event->button() == Qt::LeftButton && m_clickPending) {
        m_clickPending = false;
        // a click picks the object under the mouse, none on the empty drawing
        ShellPicked(ObjectAt(pos));
        Q_EMIT Click();
    }
}

void TQKIsoViewGear::mouseDoubleClickEvent(QMouseEvent *event)
{
    // Qt sends this event in place of the second press, so no click is pending and the release
    // that follows does not pick a second time.
    m_clickPending = false;
    const QPoint pos = event->position().toPoint();
    if (const auto button = ButtonOf(event->button()))
        HostMouseDown(*button, KeysToShiftState(event->modifiers(), event->buttons()) | ssDouble,
            pos.x(), pos.y());
    if (event->button() == Qt::LeftButton)
        DblClickMessage();
}

void TQKIsoViewGear::wheelEvent(QWheelEvent *event)
{
    const int delta = event->angleDelta().y();
    if (delta == 0 || !CgmModel())
        return;
    // Only the wheel's direction counts, one step per event: 100 goes to 120, then 144, and 120
    // goes back to 100. Unlike SetZoom, which accepts down to 10, the wheel stops at 100.
    const int zoom
        = delta > 0 ? int(std::lround(GetZoom() * 1.2)) : int(std::lround(GetZoom() / 1.2));
    SetZoom(std::clamp(zoom, 100, kMaxZoom));
    event->accept();
}

void TQKIsoViewGear::leaveEvent(QEvent *event)
{
    ShellOut();
    TQKXvlGearBase::leaveEvent(event);
}

// --- picking and marking ------------------------------------------------------------------

void TQKIsoViewGear::ShellPicked(I3DNode *node)
{
    I3DModel *model = Model();
    if (!model || m_markingInProgress)
        return;
    // LinkClick is emitted further down with the flag still set. A receiver that answers with
    // MarkLinksInList returns at once and cannot undo the pick.
    m_markingInProgress = true;
    m_markedBindings.clear();
    model->ClearSelection();
    m_currentObject = node;
    if (node)
        model->Select(node, QString());
    // the object's own link, or its nearest linked ancestor's
    I3DNode *linked = node;
    // The picked object itself stays selected; only the link may come from further up. If nothing
    // up to the top is bound, the link is looked up for null.
    while (linked && !Binder().IsBound(linked))
        linked = ParentOf(linked);
    // Marks are compared by key, so other links with the same key are marked too. A null link
    // clears all marks.
    TGearLink *link = SetCurrentLinkOf(linked);
    // the links' marks follow the highlight, so that choosing a marked row
    // again marks its objects again
    for (int i = 0; i < GetLinkCount(); ++i)
        GetLink(i)->Marked = link && GetLink(i)->Key == link->Key;
    viewport()->update();
    Q_EMIT LinkClick(link);
    // The window shows the linked ancestor if there is one, else the picked object. A click on
    // empty drawing leaves its view as it was.
    if (GetDetailWindowVisible() && (linked || node))
        ShowInDetailWindow({ linked ? linked : node });
    m_markingInProgress = false;
}

void TQKIsoViewGear::MarkLinksInList(const QStringList &keys, Qt::CaseSensitivity cs)
{
    if (m_markingInProgress || MarkingMatches(keys, cs))
        return;
    // The base class does the marking first, because the highlighted objects handed to the detail
    // window are read from the model's selection.
    TQKXvlGearBase::MarkLinksInList(keys, cs);
    viewport()->update();
    if (GetDetailWindowVisible())
        ShowInDetailWindow(HighlightedObjects());
}

// --- visibility ---------------------------------------------------------------------------

void TQKIsoViewGear::SetObjectVisible(I3DNode *node, bool visible)
{
    if (!node)
        return;
    // Visibility changes go through here so that m_hidden matches the nodes; GetPartVisible and
    // ShowAllParts look at the set and not at the model.
    node->SetVisible(visible);
    if (visible)
        m_hidden.remove(node);
    else
        m_hidden.insert(node);
    DrawingChanged();
}

bool TQKIsoViewGear::HideSelectedParts()
{
    if (I3DModel *model = Model()) {
        const QList<I3DNode *> selection = model->Selection();
        for (I3DNode *node : selection)
            SetObjectVisible(node, false);
    }
    // True even when nothing was selected or no model is loaded.
    return true;
}

void TQKIsoViewGear::UnhideSelectedParts()
{
    if (I3DModel *model = Model()) {
        const QList<I3DNode *> selection = model->Selection();
        for (I3DNode *node : selection)
            SetObjectVisible(node, true);
    }
}

void TQKIsoViewGear::ShowAllParts()
{
    if (!Model())
        return;
    // Works on a copy, because SetObjectVisible removes each node from m_hidden during the loop.
    const QSet<I3DNode *> hidden = m_hidden;
    for (I3DNode *node : hidden)
        SetObjectVisible(node, true);
    m_hidden.clear();
}

bool TQKIsoViewGear::GetPartVisible(const QString &key)
{
    TGearLink *link = FindLink(key);
    // An unknown key counts as visible, as does a link without a bound object. With several bound
    // objects the first binding decides.
    if (!link)
        return true;
    for (const T3DLinkBinding &binding : Binder().Bindings()) {
        if (GetLink(binding.Link) == link)
            return !m_hidden.contains(binding.Object);
    }
    return true;
}

void TQKIsoViewGear::SetPartVisible(const QString &key, bool visible)
{
    if (!Model())
        return;
    // the objects whose link key is the key, and those bound to its links
    QList<I3DNode *> objects = m_binder.GroupsOfKey(*Model(), key);
    for (const T3DLinkBinding &binding : Binder().Bindings()) {
        const TGearLink *link = GetLink(binding.Link);
        if (link && link->Key == key && !objects.contains(binding.Object))
            objects.append(binding.Object);
    }
    for (I3DNode *node : std::as_const(objects))
        SetObjectVisible(node, visible);
}

// --- the detail window ----------------------------------------------------------------------

bool TQKIsoViewGear::GetDetailWindowVisible()
{
    return m_detailWindow && m_detailWindow->isVisible();
}

void TQKIsoViewGear::SetDetailWindowVisible(bool visible)
{
    if (!visible) {
        // Hiding destroys the window, so the next showing creates it anew and loads the drawing
        // again.
        delete m_detailWindow;
        return;
    }
    QString fileName;
    GetFileName(fileName);
    if (!Model() || fileName.isEmpty())
        return;
    if (!m_detailWindow) {
        m_detailWindow = new TfrmIsoViewDetailWindow(this);
        m_detailWindow->setGeometry(DetailLeft(), DetailTop(), DetailWidth(), DetailHeight());
        for (const QString &name : { u"BGColorTop"_s, u"BGColorBottom"_s }) {
            QString value;
            if (GetParam(name, value))
                m_detailWindow->SetParameter(name, value);
        }
    }
    // Must be read before show(), which makes the window visible. A window already open keeps the
    // place the user gave it.
    const bool placed = m_detailWindow->isVisible();
    m_detailWindow->show();
    // its frame, title bar included, at the place given: nothing of it over
    // the tools above that place
    if (!placed)
        m_detailWindow->move(DetailLeft(), DetailTop());
    // The drawing is loaded once per window; after a failed load the next call tries again. With
    // m_streamData empty, Load reads the file.
    if (!m_detailWindow->IsLoaded())
        m_detailWindow->Load(fileName, m_streamData);
    // Marked objects come before the current one; with neither, the window shows the whole drawing
    // or what it last isolated.
    const QList<I3DNode *> marked = HighlightedObjects();
    if (!marked.isEmpty())
        ShowInDetailWindow(marked);
    else if (m_currentObject)
        ShowInDetailWindow({ m_currentObject });
}

void TQKIsoViewGear::ShowInDetailWindow(const QList<I3DNode *> &objects)
{
    if (!m_detailWindow)
        return;
    // The nodes belong to this gear's model while the window has loaded its own, so ids are what
    // both sides share.
    QStringList ids;
    for (const I3DNode *node : objects)
        ids.append(node->Id());
    m_detailWindow->IsolateThese(ids);
}

// --- pictures -------------------------------------------------------------------------------

void TQKIsoViewGear::ExportImage(const QString &fileName, int)
{
    // Takes the view as it is on the screen, with its zoom, highlights and hidden parts, at the
    // viewport's size.
    const QImage picture = viewport()->grab().toImage();
    const TGearGraphic kind = CreateGraphicForFile(fileName);
    const TSaveResult saved = SaveFileAtomically(fileName, [&](QIODevice &target) {
        QImageWriter writer(&target, kind.Format);
        return writer.write(picture.convertToFormat(kind.PixelFormat));
    });
    if (!saved.Ok())
        qCWarning(lcIsoView) << "drawing picture not written:" << fileName << saved.errorText;
}

void TQKIsoViewGear::CopyToClipboard()
{
    if (QClipboard *clipboard = QGuiApplication::clipboard())
        clipboard->setImage(viewport()->grab().toImage().convertToFormat(QImage::Format_RGB888));
}

#include "moc_zub_isoview_gear.cpp"
