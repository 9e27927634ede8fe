// The drawing's view and input: the viewport with its scale and
// translation, hit testing, event listeners and the delivery of DOM events.

#include "viewers/svg/zub_svg_dom.h"

#include "viewers/svg/viewers_svg_logging.h"

#include <QCoreApplication>
#include <QPainterPathStroker>

#include <cmath>

using namespace Qt::StringLiterals;

namespace
{

// Follows the kind that KindOfType derives from the type: "click" and "SVGScroll" bubble, while a
// type it does not list, such as "load", counts as a plain event and stays at its target.
bool Bubbles(const QString &type)
{
    // Every mouse event bubbles, and the scroll event; the zoom event is
    // only for the root.
    return type != u"SVGZoom" && TSvgDomEvent::KindOfType(type) != TSvgDomEvent::TKind::Event;
}

// NoButton falls into the default too, so move, over and out events report 0 just as the left
// button does.
int DomButton(Qt::MouseButton button)
{
    switch (button) {
    case Qt::MiddleButton:
        return 1;
    case Qt::RightButton:
        return 2;
    default:
        return 0;
    }
}

} // namespace

// ---- the view

QSizeF TSvgDom::ViewportSize() const
{
    // A default QSizeF is -1 by -1 and thus invalid; a view that tells 0 by 0 counts as having
    // told its size.
    if (m_viewport.isValid())
        return m_viewport;
    // Until the view tells its size: the drawing's own size.
    const QDomElement root = RootElement();
    const std::optional<QRectF> box = ParseSvgViewBox(root.attribute(u"viewBox"_s));
    const QSizeF boxSize = box ? box->size() : QSizeF(100, 100);
    const auto length = [&root](const QString &name) -> std::optional<double> {
        const QString text = root.attribute(name);
        if (text.contains(u'%'))
            return std::nullopt; // of a viewport that is not known yet
        return ParseSvgLength(text);
    };
    // Each side falls back on its own: a viewBox of "0 0 200 50" with width "400" and no height
    // gives 400 by 50, and with neither attribute nor viewBox the result is 100 by 100.
    return QSizeF(length(u"width"_s).value_or(boxSize.width()),
        length(u"height"_s).value_or(boxSize.height()));
}

void TSvgDom::SetViewportSize(const QSizeF &size)
{
    // A resize calls the change handler but raises no DOM event, unlike a change of scale or
    // translation.
    if (size == m_viewport)
        return;
    m_viewport = size;
    if (m_changeHandler)
        m_changeHandler();
}

void TSvgDom::SetCurrentScale(double scale)
{
    // Written as a negated comparison so that NaN is refused along with zero and negative scales.
    // Setting the present value again raises no event.
    if (!(scale > 0) || scale == m_scale)
        return;
    m_scale = scale;
    ViewChanged(u"SVGZoom"_s);
}

void TSvgDom::SetCurrentTranslate(const QPointF &translate)
{
    if (translate == m_translate)
        return;
    m_translate = translate;
    ViewChanged(u"SVGScroll"_s);
}

void TSvgDom::ViewChanged(const QString &eventType)
{
    if (m_changeHandler)
        m_changeHandler();
    // The view's own events come after the change, from the event loop, as
    // they do from a renderer: a listener that moves the view again gets
    // one more event, not a nested one.
    bool &pending = eventType == u"SVGZoom" ? m_zoomPending : m_scrollPending;
    // Several changes before the event loop runs share one event. Zoom and scroll have a flag
    // each, so neither swallows the other.
    if (pending)
        return;
    pending = true;
    const std::weak_ptr<TSvgDom> weak = weak_from_this();
    // Holds the drawing only weakly, so a queued event does not prolong its life. The flag is
    // cleared before the dispatch; otherwise a change made by a listener would find it still set
    // and get no event of its own.
    const auto deliver = [weak, eventType]() {
        const std::shared_ptr<TSvgDom> dom = weak.lock();
        if (!dom)
            return;
        (eventType == u"SVGZoom" ? dom->m_zoomPending : dom->m_scrollPending) = false;
        const QDomElement root = dom->RootElement();
        if (!root.isNull())
            dom->DispatchEvent(std::make_shared<TSvgDomEvent>(eventType, dom->NodeObject(root)));
    };
    // Without an application object there is no event loop to queue on, so the event goes out
    // within the setter's call.
    if (QCoreApplication *app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, deliver, Qt::QueuedConnection);
    else
        deliver();
}

QTransform TSvgDom::UserToClient() const
{
    const QDomElement root = RootElement();
    QTransform fit;
    if (const auto box = ParseSvgViewBox(root.attribute(u"viewBox"_s)))
        fit = SvgViewBoxTransform(*box, ViewportSize(), root.attribute(u"preserveAspectRatio"_s));
    // Qt applies the left factor first: fit to the viewport, then scale, then move. The
    // translation is therefore in pixels and not scaled: a point fitted to (20, 20) lands at (45,
    // 40) with scale 2 and translation (5, 0).
    return fit * QTransform(m_scale, 0, 0, m_scale, m_translate.x(), m_translate.y());
}

QPointF TSvgDom::ClientToUser(const QPointF &client) const
{
    bool invertible = false;
    const QTransform back = UserToClient().inverted(&invertible);
    return invertible ? back.map(client) : client;
}

// ---- hit testing

QDomElement TSvgDom::HitTest(const QPointF &point) const
{
    QDomElement hit;
    // Answering false ends the walk at the first hit, which is the topmost.
    VisitHits(point, [&hit](const QDomElement &target) {
        hit = target;
        return false;
    });
    return hit;
}

QList<QDomElement> TSvgDom::HitTestAll(const QPointF &point) const
{
    QList<QDomElement> hits;
    VisitHits(point, [&hits](const QDomElement &target) {
        // One element can own several areas at the point, for example a use whose shapes overlap;
        // the first, topmost one fixes its place in the list.
        if (!hits.contains(target))
            hits.append(target);
        return true;
    });
    return hits;
}

void TSvgDom::VisitHits(
    const QPointF &point, const std::function<bool(const QDomElement &)> &visit) const
{
    // The areas are kept in the drawing's user units, so zooming, scrolling and resizing leave
    // them valid; only a new document generation rebuilds them.
    if (m_hitGeneration != m_generation) {
        m_hitAreas.clear();
        const QDomElement root = RootElement();
        const qint64 limit = ReferenceWorkLimit();
        qint64 work = limit;
        for (QDomElement child = root.firstChildElement(); !child.isNull() && work >= 0;
             child = child.nextSiblingElement())
            CollectHitAreas(child, LocalTransform(child), {}, 0, work);
        if (work < 0)
            qCWarning(lcViewersSvg) << "the drawing's references need more than" << limit
                                    << "visits; only the elements met so far react to the mouse";
        // Also set after the limit was hit, so the costly walk and its warning come once per
        // generation and not with each mouse move.
        m_hitGeneration = m_generation;
    }
    // The last area painted is on top.
    for (auto area = m_hitAreas.rbegin(); area != m_hitAreas.rend(); ++area) {
        // The bounds are a cheap first filter. Under a rotation they are larger than the shape, so
        // the exact test must follow.
        if (area->bounds.contains(point) && AreaHolds(*area, point) && !visit(area->target))
            return;
    }
}

// The point is taken back into the element's own units, where path, stroke width and cell are
// given; this way the stroke scales with the element. A cell, when present, decides alone.
bool TSvgDom::AreaHolds(const HitArea &area, const QPointF &point)
{
    const QPointF local = area.toLocal.map(point);
    if (!area.cell.isEmpty())
        return area.cell.contains(local);
    if (!area.fill.isEmpty() && area.fill.contains(local))
        return true;
    if (area.outline.isEmpty())
        return false;
    // The stroke's shape is computed only here, for points inside the bounds that the fill did not
    // already catch.
    QPainterPathStroker stroker;
    stroker.setWidth(area.strokeWidth);
    return stroker.createStroke(area.outline).contains(local);
}

// Walks the subtree in document order, which makes m_hitAreas run from bottom to top. The matrix
// passed in must already contain the element's own transform; useTarget is null outside a use.
void TSvgDom::CollectHitAreas(const QDomElement &element, const QTransform &ctm,
    const QDomElement &useTarget, int depth, qint64 &work) const
{
    const QString tag = element.tagName();
    const TSvgStyleResolver &styles = Styles();
    // Depth and budget together end references that form a cycle. With a limit of 10000, the
    // 10001st visit brings work to -1, which stops the callers' loops as well.
    if (depth > kMaxReferenceDepth || --work < 0 || IsSvgNeverRenderedTag(tag)
        || styles.IsDisplayNone(element))
        return;
    // Asked of the shape, image or character owner and not of the groups above, because a visible
    // child of a hidden group can still be hit. With display none the whole subtree has already
    // been dropped.
    const auto hittable = [&](const QDomElement &e) {
        const QString visibility = styles.Computed(e, u"visibility"_s, true);
        return visibility != u"hidden" && visibility != u"collapse"
            && styles.Computed(e, u"pointer-events"_s, true) != u"none";
    };
    // Content drawn through a use is reported as that use. For nested uses the outermost wins,
    // since a useTarget once set is handed on unchanged.
    const QDomElement reported = useTarget.isNull() ? element : useTarget;

    if (tag == u"g" || tag == u"svg" || tag == u"a" || tag == u"switch") {
        // Hands on useTarget and not reported, so that shapes in a group report themselves instead
        // of the group.
        for (QDomElement child = element.firstChildElement(); !child.isNull() && work >= 0;
             child = child.nextSiblingElement())
            CollectHitAreas(child, LocalTransform(child) * ctm, useTarget, depth + 1, work);
        return;
    }
    if (tag == u"use") {
        QDomElement target = ResolveReference(element.attribute(u"xlink:href"_s));
        if (target.isNull())
            target = ResolveReference(element.attribute(u"href"_s));
        if (target.isNull())
            return;
        const TSvgLengthContext context = LengthContext(element);
        // Applied after the target's own transform and before the matrix of the use: with x="10"
        // and a target scaled by 2, the target's x of 3 becomes 6 and then 16.
        const QTransform place = QTransform::fromTranslate(
            SvgLength(element.attribute(u"x"_s), 0, TSvgLengthAxis::X, context),
            SvgLength(element.attribute(u"y"_s), 0, TSvgLengthAxis::Y, context));
        // A symbol is replaced by its children, each reported as the use.
        if (target.tagName() == u"symbol") {
            for (QDomElement child = target.firstChildElement(); !child.isNull() && work >= 0;
                 child = child.nextSiblingElement())
                CollectHitAreas(child, LocalTransform(child) * place * ctm, reported, depth + 1, work);
        } else {
            CollectHitAreas(target, LocalTransform(target) * place * ctm, reported, depth + 1, work);
        }
        return;
    }

    bool invertible = false;
    // A matrix without an inverse, such as that of scale(0), flattens the element, and no point
    // could be mapped back into it.
    const QTransform toLocal = ctm.inverted(&invertible);
    if (!invertible)
        return;

    if (IsSvgShapeTag(tag)) {
        if (!hittable(element))
            return;
        const TSvgLengthContext context = LengthContext(element);
        const QPainterPath outline = SvgShapeOutline(element, context);
        if (outline.elementCount() == 0)
            return;
        HitArea area { reported, toLocal, {}, {}, {}, 0, {} };
        // An unset fill paints black and so can be hit. A line encloses no area and reacts through
        // its stroke alone.
        if (styles.Computed(element, u"fill"_s, true, u"black"_s) != u"none" && tag != u"line") {
            area.fill = outline;
            area.fill.setFillRule(styles.Computed(element, u"fill-rule"_s, true) == u"evenodd"
                    ? Qt::OddEvenFill
                    : Qt::WindingFill);
        }
        const double width = SvgLength(
            styles.Computed(element, u"stroke-width"_s, true), 1, TSvgLengthAxis::Other, context);
        if (styles.Computed(element, u"stroke"_s, true, u"none"_s) != u"none" && width > 0) {
            area.outline = outline;
            area.strokeWidth = width;
        }
        if (area.fill.isEmpty() && area.outline.isEmpty())
            return;
        // The stroke lies half on each side of the outline: a side from 10 to 30 with a stroke
        // width of 4 gives bounds from 8 to 32, before the mapping into the drawing's units.
        const double margin = area.outline.isEmpty() ? 0 : width / 2;
        area.bounds = ctm.mapRect(outline.boundingRect().adjusted(-margin, -margin, margin, margin));
        m_hitAreas.push_back(std::move(area));
        return;
    }
    if (tag == u"text") {
        // Each character is an area of its own, so the gaps between them do not react. The cell's
        // owner is reported and its style decides, while the matrix of the text element serves all
        // cells.
        for (const TSvgCharCell &cell : TextCells(element)) {
            if (cell.cell.isEmpty() || !hittable(cell.owner))
                continue;
            m_hitAreas.push_back({ useTarget.isNull() ? cell.owner : useTarget, toLocal,
                ctm.mapRect(cell.cell), {}, {}, 0, cell.cell });
        }
        return;
    }
    if (tag == u"image" && hittable(element)) {
        // The box is stored as the cell, so the whole rectangle of an image reacts, whatever its
        // pixels show.
        const QRectF box = BBox(element).value_or(QRectF());
        if (!box.isEmpty())
            m_hitAreas.push_back({ reported, toLocal, ctm.mapRect(box), {}, {}, 0, box });
    }
}

// ---- events

void TSvgDom::AddEventListener(const QDomNode &node, const QString &type,
    const std::shared_ptr<ISvgDomListener> &listener, bool useCapture)
{
    if (!listener || type.isEmpty())
        return;
    // The same listener registered twice is called once; with and without capture count as two
    // registrations.
    for (const Listener &one : m_listeners) {
        if (one.node == node && one.type == type && one.listener == listener
            && one.useCapture == useCapture)
            return;
    }
    m_listeners.push_back({ node, type, listener, useCapture });
}

void TSvgDom::RemoveEventListener(const QDomNode &node, const QString &type,
    const std::shared_ptr<ISvgDomListener> &listener, bool useCapture)
{
    // All four values must match those of the registration; without a match nothing happens.
    std::erase_if(m_listeners, [&](const Listener &one) {
        return one.node == node && one.type == type && one.listener == listener
            && one.useCapture == useCapture;
    });
}

void TSvgDom::DispatchEvent(const std::shared_ptr<TSvgDomEvent> &event)
{
    // Also turns away an event whose target is a node of another drawing, as the listeners here
    // belong to this document's nodes.
    const auto *target = dynamic_cast<const TSvgDomNode *>(event ? event->Target().get() : nullptr);
    if (!target || target->Dom().get() != this)
        return;
    // Keeps the drawing alive while listeners run, whatever they drop.
    const std::shared_ptr<TSvgDom> self = shared_from_this();
    QList<QDomNode> path; // the target first, then its ancestors
    for (QDomNode n = target->Node(); !n.isNull(); n = n.parentNode())
        path.append(n);

    // The listeners to call, chosen before the first call: one that is
    // added meanwhile waits for the next event.
    std::vector<std::shared_ptr<ISvgDomListener>> calls;
    // At the target the phase does not matter: capturing and other listeners are called in the
    // order of registration. The list holds its own references, so a listener removed by an
    // earlier one is still called for this event.
    const auto collect = [&](const QDomNode &node, bool capturePhase, bool atTarget) {
        for (const Listener &one : m_listeners) {
            if (one.node == node && one.type == event->Type()
                && (atTarget || one.useCapture == capturePhase))
                calls.push_back(one.listener);
        }
    };
    // For a rect in a g the path is rect, g, svg, document. This loop runs document, svg, g; the
    // bubbling loop below runs g, svg, document.
    for (qsizetype i = path.size() - 1; i >= 1; --i)
        collect(path.at(i), true, false);
    collect(path.at(0), false, true);
    if (Bubbles(event->Type())) {
        for (qsizetype i = 1; i < path.size(); ++i)
            collect(path.at(i), false, false);
    }
    // Caught per call, so one failing listener does not keep the event from the others.
    for (const std::shared_ptr<ISvgDomListener> &listener : calls) {
        try {
            listener->Invoke(event);
        } catch (const std::exception &e) {
            qCWarning(lcViewersSvg) << "SVG event" << event->Type() << "listener failed:" << e.what();
        } catch (...) {
            qCWarning(lcViewersSvg) << "SVG event" << event->Type() << "listener failed";
        }
    }
}

QDomElement TSvgDom::MouseTarget(const QPointF &client) const
{
    const QDomElement hit = HitTest(ClientToUser(client));
    // Where nothing is drawn the drawing itself is hit.
    return hit.isNull() ? RootElement() : hit;
}

void TSvgDom::FireMouse(const QString &type, const QDomElement &target, const QPointF &client,
    Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int detail)
{
    if (target.isNull())
        return;
    TSvgDomEvent::TMouse mouse;
    mouse.ctrlKey = modifiers.testFlag(Qt::ControlModifier);
    mouse.shiftKey = modifiers.testFlag(Qt::ShiftModifier);
    mouse.altKey = modifiers.testFlag(Qt::AltModifier);
    mouse.button = DomButton(button);
    mouse.clientX = int(std::lround(client.x()));
    mouse.clientY = int(std::lround(client.y()));
    DispatchEvent(std::make_shared<TSvgDomEvent>(type, NodeObject(target), detail, mouse));
}

void TSvgDom::MouseDown(const QPointF &client, Qt::MouseButton button,
    Qt::KeyboardModifiers modifiers, int clickCount)
{
    const QDomElement target = MouseTarget(client);
    // Stored before the event is sent, so the press is already known while listeners run.
    m_pressed = target;
    m_clickCount = std::max(1, clickCount);
    FireMouse(u"mousedown"_s, target, client, button, modifiers, m_clickCount);
}

void TSvgDom::MouseUp(const QPointF &client, Qt::MouseButton button, Qt::KeyboardModifiers modifiers)
{
    // Determined once for both events: the click goes to the element under the release even if a
    // mouseup listener changes the drawing. On bare ground press and release both find the root,
    // which makes a click on it.
    const QDomElement target = MouseTarget(client);
    const QDomElement pressed = m_pressed;
    // Cleared before the events, so a further release without a press makes no click.
    m_pressed = {};
    FireMouse(u"mouseup"_s, target, client, button, modifiers, m_clickCount);
    if (!pressed.isNull() && pressed == target)
        FireMouse(u"click"_s, target, client, button, modifiers, m_clickCount);
}

void TSvgDom::MouseMove(const QPointF &client, Qt::KeyboardModifiers modifiers)
{
    const QDomElement target = MouseTarget(client);
    // Moving within one element gives only mousemove. On a change the order is mouseout of the old
    // element, mouseover of the new, then mousemove; m_hover already names the new one when the
    // first listener runs.
    if (target != m_hover) {
        const QDomElement left = m_hover;
        m_hover = target;
        if (!left.isNull())
            FireMouse(u"mouseout"_s, left, client, Qt::NoButton, modifiers, 0);
        FireMouse(u"mouseover"_s, target, client, Qt::NoButton, modifiers, 0);
    }
    FireMouse(u"mousemove"_s, target, client, Qt::NoButton, modifiers, 0);
}

void TSvgDom::MouseLeave(Qt::KeyboardModifiers modifiers)
{
    const QDomElement left = m_hover;
    // Forgetting the element makes the next move into the view send mouseover again, even on the
    // same element.
    m_hover = {};
    // The position outside the view is not known here, so the event carries (0, 0).
    if (!left.isNull())
        FireMouse(u"mouseout"_s, left, {}, Qt::NoButton, modifiers, 0);
}
