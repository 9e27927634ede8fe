#pragma once

// The document object model of an SVG drawing, our own: it holds the drawing
// as a QDomDocument and hands out DOM objects (nodes, rectangles, points,
// matrices, node lists, attribute maps, events) whose members the SVG object
// layer calls, as a script calls those of a browser's SVG DOM. Geometry comes
// from the drawing itself: bounding boxes and transformation matrices from
// the parsed shapes and transforms, character extents from the fonts. Mouse
// input of the view is hit-tested on the drawing and delivered as DOM events
// to the listeners registered on its elements.
//
// Everything lives in the user-interface thread. A failing member call (one
// the object does not have, or one the DOM refuses) raises ESvgDomError.

#include "foundation/core/zub_exception.h"
#include "viewers/svg/zub_svg_geometry.h"
#include "viewers/svg/zub_svg_text_layout.h"

#include <QDomDocument>
#include <QDomNamedNodeMap>
#include <QDomNodeList>
#include <QHash>
#include <QIODevice>
#include <QPointF>
#include <QSizeF>
#include <QTransform>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

// What a DOM call raises when the object has no such member or the DOM
// refuses the call. The texts are technical and not translated.
class ESvgDomError : public QKException
{
public:
    using QKException::QKException;
};

class TSvgDom;

// Every object the DOM hands out.
class TSvgDomObject
{
public:
    virtual ~TSvgDomObject();
    // Whether both stand for the same DOM object: two node objects of one
    // node do.
    virtual bool IsSameObject(const TSvgDomObject &other) const;
};

// A reference to a DOM object, as the object layer holds it.
using TSvgDispatch = std::shared_ptr<TSvgDomObject>;

// Both null, or the same DOM object.
bool SameSvgDomObject(const TSvgDispatch &first, const TSvgDispatch &second);

// An SVGRect: a value of its own, not tied to the drawing.
class TSvgDomRect final : public TSvgDomObject
{
public:
    explicit TSvgDomRect(const QRectF &rect = {});
    float X() const { return m_x; }
    float Y() const { return m_y; }
    float Width() const { return m_width; }
    float Height() const { return m_height; }
    void SetX(float value) { m_x = value; }
    void SetY(float value) { m_y = value; }
    void SetWidth(float value) { m_width = value; }
    void SetHeight(float value) { m_height = value; }

private:
    float m_x;
    float m_y;
    float m_width;
    float m_height;
};

// An SVGMatrix (a, b, c, d, e, f): x' = a·x + c·y + e, y' = b·x + d·y + f.
class TSvgDomMatrix final : public TSvgDomObject
{
public:
    explicit TSvgDomMatrix(const QTransform &matrix = {});
    const QTransform &Matrix() const { return m_matrix; }
    float A() const { return float(m_matrix.m11()); }
    float B() const { return float(m_matrix.m12()); }
    float C() const { return float(m_matrix.m21()); }
    float D() const { return float(m_matrix.m22()); }
    float E() const { return float(m_matrix.dx()); }
    float F() const { return float(m_matrix.dy()); }
    // This matrix times the second (the second applies first), a new matrix.
    TSvgDispatch Multiply(const TSvgDispatch &second) const;

private:
    QTransform m_matrix;
};

// The root element's currentTranslate: reading and writing it reads and
// moves the view of the drawing.
class TSvgDomPoint final : public TSvgDomObject
{
public:
    explicit TSvgDomPoint(std::shared_ptr<TSvgDom> dom);
    float X() const;
    float Y() const;
    void SetX(float value);
    void SetY(float value);

private:
    std::shared_ptr<TSvgDom> m_dom;
};

// A live list of nodes (getElementsByTagName).
class TSvgDomNodeList final : public TSvgDomObject
{
public:
    TSvgDomNodeList(std::shared_ptr<TSvgDom> dom, const QDomNodeList &list);
    int Length() const;
    // Raises for an index outside the list.
    TSvgDispatch Item(int index) const;

private:
    std::shared_ptr<TSvgDom> m_dom;
    QDomNodeList m_list;
};

// The live attribute map of an element.
class TSvgDomAttributes final : public TSvgDomObject
{
public:
    TSvgDomAttributes(std::shared_ptr<TSvgDom> dom, const QDomElement &element);
    int Length() const;
    // Raises for an index outside the map.
    TSvgDispatch Item(int index) const;

private:
    std::shared_ptr<TSvgDom> m_dom;
    QDomElement m_element;
};

// Is told of the events of the nodes it is registered on. Whatever it
// raises stays with the DOM, which logs it.
class ISvgDomListener
{
public:
    virtual ~ISvgDomListener() = default;
    // The event object; null when the caller has none to give.
    virtual void Invoke(const TSvgDispatch &event) = 0;
};

// One node of the drawing: document, element, text, comment or attribute.
// The members are those of the DOM; a member that the kind of node does not
// have raises.
class TSvgDomNode final : public TSvgDomObject
{
public:
    TSvgDomNode(std::shared_ptr<TSvgDom> dom, const QDomNode &node);
    bool IsSameObject(const TSvgDomObject &other) const override;
    const QDomNode &Node() const { return m_node; }
    const std::shared_ptr<TSvgDom> &Dom() const { return m_dom; }

    // Node
    QString NodeName() const;
    // Empty for elements and documents.
    QString NodeValue() const;
    // No effect on elements and documents.
    void SetNodeValue(const QString &value);
    int NodeType() const;
    TSvgDispatch ParentNode() const;
    TSvgDispatch FirstChild() const;
    TSvgDispatch PreviousSibling() const;
    TSvgDispatch NextSibling() const;
    TSvgDispatch OwnerDocument() const;
    // A null reference child appends.
    TSvgDispatch InsertBefore(const TSvgDispatch &newChild, const TSvgDispatch &refChild);
    TSvgDispatch RemoveChild(const TSvgDispatch &oldChild);
    TSvgDispatch AppendChild(const TSvgDispatch &newChild);
    // Null for nodes other than elements.
    TSvgDispatch Attributes() const;

    // Element
    QString GetAttribute(const QString &name) const;
    void SetAttribute(const QString &name, const QString &value);
    TSvgDispatch GetElementsByTagName(const QString &name) const;
    // The value of a style property as the drawing is painted with it: the
    // inline style, the style sheets, the presentation attribute, for
    // inherited properties those of the ancestors; empty when none sets it.
    QString GetComputedStyle(const QString &name) const;
    // Graphics elements: the box in the element's user units, and the
    // matrix into the drawing's user units (those of the root element).
    TSvgDispatch GetBBox() const;
    TSvgDispatch GetCTM() const;
    // Text content elements.
    int GetNumberOfChars() const;
    TSvgDispatch GetExtentOfChar(int index) const;
    // Event targets (every element).
    void AddEventListener(
        const QString &type, const std::shared_ptr<ISvgDomListener> &listener, bool useCapture);
    void RemoveEventListener(
        const QString &type, const std::shared_ptr<ISvgDomListener> &listener, bool useCapture);

    // The root svg element.
    float CurrentScale() const;
    void SetCurrentScale(float value);
    TSvgDispatch CurrentTranslate() const;
    TSvgDispatch GetElementById(const QString &id) const;

    // Document
    TSvgDispatch GetRootElement() const;
    TSvgDispatch CreateElement(const QString &tagName) const;
    TSvgDispatch CreateTextNode(const QString &data) const;

    // Attribute
    QString Name() const;
    QString Value() const;
    void SetValue(const QString &value);
    TSvgDispatch OwnerElement() const;
    bool Specified() const;

private:
    QDomElement Element(const char *member) const;
    QDomElement RootSvg(const char *member) const;
    QDomAttr Attr(const char *member) const;
    QDomNode ChildArgument(const TSvgDispatch &child, const char *member) const;
    void CheckNewChild(const QDomNode &child) const;
    TSvgDispatch Wrap(const QDomNode &node) const;

    std::shared_ptr<TSvgDom> m_dom;
    QDomNode m_node;
};

// What a mouse event tells beside its type and target.
struct TSvgDomMouseData {
    bool ctrlKey = false;
    bool shiftKey = false;
    bool altKey = false;
    // 0 left, 1 middle, 2 right.
    int button = 0;
    // In the view's pixels.
    int clientX = 0;
    int clientY = 0;
};

// A DOM event: what happened, to which element, and for mouse events the
// keys, the button and the position in the view.
class TSvgDomEvent final : public TSvgDomObject
{
public:
    enum class TKind { Event, UIEvent, MouseEvent };
    using TMouse = TSvgDomMouseData;

    // The kind follows the type: "click", "mousedown", "mouseup",
    // "mouseover", "mousemove" and "mouseout" are mouse events, "SVGZoom"
    // and "SVGScroll" UI events, every other type a plain event.
    TSvgDomEvent(const QString &type, TSvgDispatch target, int detail = 0, const TMouse &mouse = {});
    static TKind KindOfType(const QString &type);

    TKind Kind() const { return m_kind; }
    QString Type() const { return m_type; }
    TSvgDispatch Target() const { return m_target; }
    // UI and mouse events.
    int Detail() const;
    // Mouse events.
    bool CtrlKey() const;
    bool ShiftKey() const;
    bool AltKey() const;
    int Button() const;
    int ClientX() const;
    int ClientY() const;

private:
    const TMouse &Mouse(const char *member) const;

    TKind m_kind;
    QString m_type;
    TSvgDispatch m_target;
    int m_detail;
    TMouse m_mouse;
};

// The drawing: the document, its geometry, its view (scale and translation
// in a viewport of the view's size) and its event listeners.
class TSvgDom : public std::enable_shared_from_this<TSvgDom>
{
public:
    // Reads a drawing (also gzip-compressed, as .svgz files are). Raises
    // QKException when it is not XML or its root element is not svg. The
    // drawing keeps its document for life: a new drawing is a new object,
    // so that the objects handed out never outlive their document.
    static std::shared_ptr<TSvgDom> FromData(const QByteArray &data);
    static std::shared_ptr<TSvgDom> FromDevice(QIODevice *device);
    ~TSvgDom();
    TSvgDom(const TSvgDom &) = delete;
    TSvgDom &operator=(const TSvgDom &) = delete;
    // How deep references (use in use) are followed.
    static constexpr int kMaxReferenceDepth = 32;
    // How many elements one bounding box or one collection of what the mouse
    // can hit may visit, per element of the document (at least
    // kMinReferenceWork): references that use each other many times stop
    // there instead of multiplying the work beyond the drawing's size.
    static constexpr qint64 kReferenceWorkPerElement = 100;
    static constexpr qint64 kMinReferenceWork = 10000;
    // The visits allowed for this document.
    qint64 ReferenceWorkLimit() const;

    // The document as it stands, for the renderer.
    QByteArray ToData() const;

    // The document itself; whoever changes it other than through the DOM
    // objects calls DocumentChanged afterwards.
    const QDomDocument &Document() const { return m_document; }
    QDomElement RootElement() const;
    TSvgDispatch DocumentObject();
    TSvgDispatch NodeObject(const QDomNode &node);

    // Grows with every change of the document.
    quint64 Generation() const { return m_generation; }
    // Called after every change of the document or of the view.
    void SetChangeHandler(std::function<void()> handler) { m_changeHandler = std::move(handler); }
    void DocumentChanged();

    // Geometry.
    const TSvgStyleResolver &Styles() const;
    QDomElement ElementById(const QString &id) const;
    // "#id" (with or without the url() around it).
    QDomElement ResolveReference(const QString &reference) const;
    TSvgLengthContext LengthContext(const QDomElement &element) const;
    // From the element's user units into its parent's.
    QTransform LocalTransform(const QDomElement &element) const;
    // From the element's user units into the drawing's.
    QTransform Ctm(const QDomElement &element) const;
    // The element's box in its own user units; nothing for elements that
    // draw nothing. Raises ESvgDomError when the references it follows need
    // more than ReferenceWorkLimit visits.
    std::optional<QRectF> BBox(const QDomElement &element) const;
    // The characters of the text element (or tspan, textPath) that holds
    // the element, all of them.
    const QList<TSvgCharCell> &TextCells(const QDomElement &element) const;
    // Those of the element itself (the characters of its own subtree).
    QList<TSvgCharCell> OwnTextCells(const QDomElement &element) const;

    // The view: a viewport of the view's size in pixels into which the
    // drawing's view box is fitted, then scaled and moved.
    QSizeF ViewportSize() const;
    void SetViewportSize(const QSizeF &size);
    double CurrentScale() const { return m_scale; }
    void SetCurrentScale(double scale);
    QPointF CurrentTranslate() const { return m_translate; }
    void SetCurrentTranslate(const QPointF &translate);
    // From the drawing's user units into the view's pixels.
    QTransform UserToClient() const;
    QPointF ClientToUser(const QPointF &client) const;

    // The element painted topmost at the point (user units), null for none.
    QDomElement HitTest(const QPointF &point) const;
    // Every element painted at the point, topmost first, each once.
    QList<QDomElement> HitTestAll(const QPointF &point) const;

    // Listeners, by node.
    void AddEventListener(const QDomNode &node, const QString &type,
        const std::shared_ptr<ISvgDomListener> &listener, bool useCapture);
    void RemoveEventListener(const QDomNode &node, const QString &type,
        const std::shared_ptr<ISvgDomListener> &listener, bool useCapture);
    // Capture phase from the document down, the target, then (for the
    // events that bubble) up again. An event without target goes nowhere.
    void DispatchEvent(const std::shared_ptr<TSvgDomEvent> &event);

    // Mouse input of the view, in its pixels. A press and a release on the
    // same element make a click whose detail is the press's click count.
    void MouseDown(const QPointF &client, Qt::MouseButton button, Qt::KeyboardModifiers modifiers,
        int clickCount = 1);
    void MouseUp(const QPointF &client, Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
    void MouseMove(const QPointF &client, Qt::KeyboardModifiers modifiers);
    // The mouse left the view.
    void MouseLeave(Qt::KeyboardModifiers modifiers);

private:
    explicit TSvgDom(const QDomDocument &document);
    void ViewChanged(const QString &eventType);
    QDomElement MouseTarget(const QPointF &client) const;
    void FireMouse(const QString &type, const QDomElement &target, const QPointF &client,
        Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int detail);
    // One thing the mouse can hit: a shape's fill and stroke, or one
    // character's cell, in the element's user units.
    struct HitArea {
        QDomElement target;
        QTransform toLocal;
        // Where it may be hit, in the drawing's user units.
        QRectF bounds;
        QPainterPath fill; // empty: not filled
        QPainterPath outline; // the stroked outline; empty: not stroked
        double strokeWidth = 0;
        QRectF cell; // a character's cell
    };
    static bool AreaHolds(const HitArea &area, const QPointF &point);
    // Calls visit with the target of each area painted at the point, topmost
    // first, until it answers false.
    void VisitHits(
        const QPointF &point, const std::function<bool(const QDomElement &)> &visit) const;
    // Both count their visits down from work and stop when it is used up.
    void CollectHitAreas(const QDomElement &element, const QTransform &ctm,
        const QDomElement &useTarget, int depth, qint64 &work) const;
    std::optional<QRectF> BBoxAt(const QDomElement &element, int depth, qint64 &work) const;

    struct Listener {
        QDomNode node;
        QString type;
        std::shared_ptr<ISvgDomListener> listener;
        bool useCapture;
    };

    QDomDocument m_document;
    quint64 m_generation = 0;
    std::function<void()> m_changeHandler;

    // Kept per generation.
    mutable quint64 m_stylesGeneration = ~quint64(0);
    mutable TSvgStyleSheet m_styleSheet;
    mutable TSvgStyleResolver m_styles { &m_styleSheet };
    mutable quint64 m_idsGeneration = ~quint64(0);
    mutable QHash<QString, QDomElement> m_ids;
    mutable qint64 m_elementCount = 0;
    mutable quint64 m_cellsGeneration = ~quint64(0);
    mutable QDomElement m_cellsText;
    mutable QList<TSvgCharCell> m_cells;
    // What the mouse can hit, in painting order.
    mutable quint64 m_hitGeneration = ~quint64(0);
    mutable std::vector<HitArea> m_hitAreas;

    QSizeF m_viewport;
    double m_scale = 1;
    QPointF m_translate;
    bool m_zoomPending = false;
    bool m_scrollPending = false;

    std::vector<Listener> m_listeners;
    QDomElement m_hover;
    QDomElement m_pressed;
    int m_clickCount = 1;
};
