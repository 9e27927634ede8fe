/*
 * Gives scripts an object view of an SVG drawing held in a Qt XML document. TSvgDom owns the
 * document and hands out short-lived wrappers for its nodes; a wrapper shares ownership of the
 * TSvgDom, so the drawing lives as long as any wrapper does. Calls on a wrapper check the node's
 * type, raise ESvgDomError when it does not fit, and then work on the Qt node or ask TSvgDom for
 * styles, matrices, boxes and text cells. Edits through the wrappers end in DocumentChanged, which
 * raises a generation counter. The style sheet, the id index and the text cells are caches stamped
 * with that generation and rebuilt on their next use.
 */
#include "viewers/svg/zub_svg_dom.h"

#include "foundation/archive/zub_compression.h"
#include "ui/zub_translate.h"

#include <QBuffer>
#include <QGuiApplication>

using namespace Qt::StringLiterals;

namespace
{

// Marked noreturn so that callers can use a checked value directly after the test. The member name
// goes into the message so that a script's author sees which call was refused.
[[noreturn]] void Refuse(const char *member, const char *why)
{
    throw ESvgDomError(
        u"SVG DOM: %1: %2"_s.arg(QString::fromLatin1(member), QString::fromLatin1(why)));
}

bool IsContainer(const QString &tag)
{
    return tag == u"g" || tag == u"svg" || tag == u"a" || tag == u"switch";
}

// Spelled out instead of using QRectF::united, which ignores a rectangle without width and height.
// Here such a rectangle still counts: a box from (0,0) to (10,10) united with a point at (20,5)
// becomes (0,0) to (20,10). An empty optional means "no box yet", which differs from a box of size
// zero at the origin.
void Unite(std::optional<QRectF> &box, const QRectF &rect)
{
    if (!box) {
        box = rect;
        return;
    }
    const double left = std::min(box->left(), rect.left());
    const double top = std::min(box->top(), rect.top());
    const double right = std::max(box->right(), rect.right());
    const double bottom = std::max(box->bottom(), rect.bottom());
    box = QRectF(QPointF(left, top), QPointF(right, bottom));
}

// A node counts as inside itself. Qt compares nodes by identity, not by content, so two
// equal-looking elements stay distinct.
bool IsInside(const QDomNode &node, const QDomNode &ancestor)
{
    for (QDomNode n = node; !n.isNull(); n = n.parentNode()) {
        if (n == ancestor)
            return true;
    }
    return false;
}

} // namespace

// ---- objects

TSvgDomObject::~TSvgDomObject() = default;

// Fallback for objects that wrap no node: only the very same object is equal. TSvgDomNode
// overrides this.
bool TSvgDomObject::IsSameObject(const TSvgDomObject &other) const
{
    return this == &other;
}

// Pointer comparison alone is not enough, because NodeObject makes a new wrapper on each call, so
// one node can be known through several wrappers. Two empty references count as the same, an empty
// and a filled one do not.
bool SameSvgDomObject(const TSvgDispatch &first, const TSvgDispatch &second)
{
    if (!first || !second)
        return !first && !second;
    return first == second || first->IsSameObject(*second);
}

TSvgDomRect::TSvgDomRect(const QRectF &rect)
    : m_x(float(rect.x()))
    , m_y(float(rect.y()))
    , m_width(float(rect.width()))
    , m_height(float(rect.height()))
{
}

TSvgDomMatrix::TSvgDomMatrix(const QTransform &matrix)
    : m_matrix(matrix)
{
}

// Qt applies the left factor first, so the second matrix acts on a point before this one, as in
// SVG's column notation. With this matrix scaling by 2 and the second moving by (10,0), the point
// (1,0) goes to (11,0) and then to (22,0).
TSvgDispatch TSvgDomMatrix::Multiply(const TSvgDispatch &second) const
{
    const auto *other = dynamic_cast<const TSvgDomMatrix *>(second.get());
    if (!other)
        Refuse("multiply", "the argument is not a matrix");
    return std::make_shared<TSvgDomMatrix>(other->m_matrix * m_matrix);
}

// Keeps no coordinates of its own: it reads and writes the drawing's current translation, so every
// point object of one drawing shows the same live value.
TSvgDomPoint::TSvgDomPoint(std::shared_ptr<TSvgDom> dom)
    : m_dom(std::move(dom))
{
}

float TSvgDomPoint::X() const
{
    return float(m_dom->CurrentTranslate().x());
}

float TSvgDomPoint::Y() const
{
    return float(m_dom->CurrentTranslate().y());
}

void TSvgDomPoint::SetX(float value)
{
    // The translation is set as a pair, so the other coordinate is read back first and passed on
    // unchanged.
    m_dom->SetCurrentTranslate(QPointF(value, m_dom->CurrentTranslate().y()));
}

void TSvgDomPoint::SetY(float value)
{
    m_dom->SetCurrentTranslate(QPointF(m_dom->CurrentTranslate().x(), value));
}

TSvgDomNodeList::TSvgDomNodeList(std::shared_ptr<TSvgDom> dom, const QDomNodeList &list)
    : m_dom(std::move(dom))
    , m_list(list)
{
}

int TSvgDomNodeList::Length() const
{
    // Qt's node lists are live, so the length can change between two calls when the document is
    // edited. A script that removes nodes while counting upwards must allow for this.
    return m_list.length();
}

TSvgDispatch TSvgDomNodeList::Item(int index) const
{
    if (index < 0 || index >= m_list.length())
        Refuse("item", "the index is outside the list");
    return m_dom->NodeObject(m_list.item(index));
}

TSvgDomAttributes::TSvgDomAttributes(std::shared_ptr<TSvgDom> dom, const QDomElement &element)
    : m_dom(std::move(dom))
    , m_element(element)
{
}

int TSvgDomAttributes::Length() const
{
    return m_element.attributes().length();
}

TSvgDispatch TSvgDomAttributes::Item(int index) const
{
    // The map is fetched again on each call, so attributes added or removed since the object was
    // made are taken into account.
    const QDomNamedNodeMap map = m_element.attributes();
    if (index < 0 || index >= map.length())
        Refuse("item", "the index is outside the attributes");
    return m_dom->NodeObject(map.item(index));
}

// ---- nodes

TSvgDomNode::TSvgDomNode(std::shared_ptr<TSvgDom> dom, const QDomNode &node)
    : m_dom(std::move(dom))
    , m_node(node)
{
}

// Compares the wrapped nodes, so two wrappers made at different times for one node are the same
// object to a script.
bool TSvgDomNode::IsSameObject(const TSvgDomObject &other) const
{
    const auto *node = dynamic_cast<const TSvgDomNode *>(&other);
    return node && node->m_node == m_node;
}

TSvgDispatch TSvgDomNode::Wrap(const QDomNode &node) const
{
    return m_dom->NodeObject(node);
}

// Gate for the members that exist on elements only; the member name is passed in just for the
// error message. The element returned shares its data with the node, so writing to it changes the
// document.
QDomElement TSvgDomNode::Element(const char *member) const
{
    if (!m_node.isElement())
        Refuse(member, "the node is not an element");
    return m_node.toElement();
}

// Compares with the current root, so a nested svg element is refused as well as any other element.
QDomElement TSvgDomNode::RootSvg(const char *member) const
{
    const QDomElement element = Element(member);
    if (element != m_dom->RootElement())
        Refuse(member, "the element is not the root svg element");
    return element;
}

QDomAttr TSvgDomNode::Attr(const char *member) const
{
    if (!m_node.isAttr())
        Refuse(member, "the node is not an attribute");
    return m_node.toAttr();
}

QString TSvgDomNode::NodeName() const
{
    return m_node.nodeName();
}

QString TSvgDomNode::NodeValue() const
{
    if (m_node.isElement() || m_node.isDocument())
        return {};
    return m_node.nodeValue();
}

void TSvgDomNode::SetNodeValue(const QString &value)
{
    // Setting a value on an element or the document is ignored without an error, and the
    // generation stays as it is, so the caches remain valid.
    if (m_node.isElement() || m_node.isDocument())
        return;
    m_node.setNodeValue(value);
    m_dom->DocumentChanged();
}

int TSvgDomNode::NodeType() const
{
    return int(m_node.nodeType());
}

TSvgDispatch TSvgDomNode::ParentNode() const
{
    // Attributes have no place in the tree for scripts, so the navigation members answer with an
    // empty reference. Qt itself can name the owning element as an attribute's parent; scripts
    // reach that element through OwnerElement.
    return m_node.isAttr() ? nullptr : Wrap(m_node.parentNode());
}

TSvgDispatch TSvgDomNode::FirstChild() const
{
    return m_node.isAttr() ? nullptr : Wrap(m_node.firstChild());
}

TSvgDispatch TSvgDomNode::PreviousSibling() const
{
    return m_node.isAttr() ? nullptr : Wrap(m_node.previousSibling());
}

TSvgDispatch TSvgDomNode::NextSibling() const
{
    return m_node.isAttr() ? nullptr : Wrap(m_node.nextSibling());
}

TSvgDispatch TSvgDomNode::OwnerDocument() const
{
    if (m_node.isDocument())
        return nullptr;
    return Wrap(m_node.ownerDocument());
}

// An empty reference fails the cast too and is refused as "not a node". Nodes of another TSvgDom
// are refused, since the change notice would reach only this drawing.
QDomNode TSvgDomNode::ChildArgument(const TSvgDispatch &child, const char *member) const
{
    const auto *node = dynamic_cast<const TSvgDomNode *>(child.get());
    if (!node)
        Refuse(member, "the argument is not a node");
    if (node->m_dom != m_dom)
        Refuse(member, "the node belongs to another document");
    return node->m_node;
}

// Runs before the tree is touched, so a refused call leaves the document as it was. Both
// InsertBefore and AppendChild depend on it.
void TSvgDomNode::CheckNewChild(const QDomNode &child) const
{
    if (!m_node.isElement() && !m_node.isDocument())
        Refuse("insertBefore", "this node cannot have children");
    if (child.isDocument() || child.isAttr())
        Refuse("insertBefore", "the node cannot be a child");
    // Putting a node below itself or below one of its descendants would close a loop, and the
    // walks to the parent or through the children would never end.
    if (IsInside(m_node, child))
        Refuse("insertBefore", "the node is this node or one of its ancestors");
    if (m_node.isDocument() && child.isElement()) {
        const QDomElement root = m_node.toDocument().documentElement();
        // The present root may be passed again, which merely moves it among the document's other
        // nodes such as comments. A second root element is refused.
        if (!root.isNull() && root != child)
            Refuse("insertBefore", "the document has its root element already");
    }
}

// Without a reference node the child goes to the end. A child that already sits elsewhere in the
// document is moved, not copied.
TSvgDispatch TSvgDomNode::InsertBefore(const TSvgDispatch &newChild, const TSvgDispatch &refChild)
{
    const QDomNode child = ChildArgument(newChild, "insertBefore");
    CheckNewChild(child);
    QDomNode inserted;
    if (!refChild) {
        inserted = m_node.appendChild(child);
    } else {
        const QDomNode ref = ChildArgument(refChild, "insertBefore");
        if (ref.parentNode() != m_node)
            Refuse("insertBefore", "the reference node is not a child of this node");
        // Inserting a node before itself changes nothing, so it returns early without a change
        // notice.
        if (ref == child)
            return newChild;
        inserted = m_node.insertBefore(child, ref);
    }
    if (inserted.isNull())
        Refuse("insertBefore", "the node cannot be inserted");
    m_dom->DocumentChanged();
    return Wrap(inserted);
}

TSvgDispatch TSvgDomNode::RemoveChild(const TSvgDispatch &oldChild)
{
    const QDomNode child = ChildArgument(oldChild, "removeChild");
    // The attribute test is needed in addition to the parent test, because Qt can give an
    // attribute's owning element as its parent.
    if (child.parentNode() != m_node || child.isAttr())
        Refuse("removeChild", "the node is not a child of this node");
    const QDomNode removed = m_node.removeChild(child);
    if (removed.isNull())
        Refuse("removeChild", "the node cannot be removed");
    m_dom->DocumentChanged();
    return Wrap(removed);
}

TSvgDispatch TSvgDomNode::AppendChild(const TSvgDispatch &newChild)
{
    const QDomNode child = ChildArgument(newChild, "appendChild");
    CheckNewChild(child);
    const QDomNode appended = m_node.appendChild(child);
    if (appended.isNull())
        Refuse("appendChild", "the node cannot be appended");
    m_dom->DocumentChanged();
    return Wrap(appended);
}

TSvgDispatch TSvgDomNode::Attributes() const
{
    if (!m_node.isElement())
        return nullptr;
    return std::make_shared<TSvgDomAttributes>(m_dom, m_node.toElement());
}

QString TSvgDomNode::GetAttribute(const QString &name) const
{
    // A missing attribute and one with an empty value both come back as an empty string.
    return Element("getAttribute").attribute(name);
}

void TSvgDomNode::SetAttribute(const QString &name, const QString &value)
{
    QDomElement element = Element("setAttribute");
    if (name.isEmpty())
        Refuse("setAttribute", "the attribute name is empty");
    element.setAttribute(name, value);
    m_dom->DocumentChanged();
}

TSvgDispatch TSvgDomNode::GetElementsByTagName(const QString &name) const
{
    // From the document the whole tree is searched, from an element only its descendants; any
    // other node is refused by Element.
    if (m_node.isDocument())
        return std::make_shared<TSvgDomNodeList>(m_dom, m_node.toDocument().elementsByTagName(name));
    return std::make_shared<TSvgDomNodeList>(
        m_dom, Element("getElementsByTagName").elementsByTagName(name));
}

QString TSvgDomNode::GetComputedStyle(const QString &name) const
{
    // Properties that pass from parent to child when an element does not set them. The resolver is
    // told by the last argument whether the asked property is one of these; a name not listed is
    // treated as not inherited.
    static const QStringList inherited {
        u"fill"_s, u"fill-opacity"_s, u"fill-rule"_s, u"stroke"_s, u"stroke-width"_s,
        u"stroke-opacity"_s, u"stroke-linecap"_s, u"stroke-linejoin"_s, u"stroke-dasharray"_s,
        u"font"_s, u"font-family"_s, u"font-size"_s, u"font-style"_s, u"font-weight"_s,
        u"font-variant"_s, u"text-anchor"_s, u"visibility"_s, u"pointer-events"_s,
        u"letter-spacing"_s, u"word-spacing"_s, u"direction"_s, u"writing-mode"_s, u"color"_s,
        u"cursor"_s, u"clip-rule"_s,
    };
    return m_dom->Styles().Computed(Element("getComputedStyle"), name, inherited.contains(name));
}

TSvgDispatch TSvgDomNode::GetBBox() const
{
    const QDomElement element = Element("getBBox");
    // An element without a box, such as an empty group, answers with a zero rectangle at the
    // origin rather than an empty reference.
    return std::make_shared<TSvgDomRect>(m_dom->BBox(element).value_or(QRectF()));
}

TSvgDispatch TSvgDomNode::GetCTM() const
{
    return std::make_shared<TSvgDomMatrix>(m_dom->Ctm(Element("getCTM")));
}

int TSvgDomNode::GetNumberOfChars() const
{
    const QDomElement element = Element("getNumberOfChars");
    if (!IsSvgTextContentTag(element.tagName()))
        Refuse("getNumberOfChars", "the element is not a text content element");
    return int(m_dom->OwnTextCells(element).size());
}

TSvgDispatch TSvgDomNode::GetExtentOfChar(int index) const
{
    const QDomElement element = Element("getExtentOfChar");
    if (!IsSvgTextContentTag(element.tagName()))
        Refuse("getExtentOfChar", "the element is not a text content element");
    const QList<TSvgCharCell> cells = m_dom->OwnTextCells(element);
    if (index < 0 || index >= cells.size())
        Refuse("getExtentOfChar", "the index is outside the text");
    return std::make_shared<TSvgDomRect>(cells.at(index).cell);
}

void TSvgDomNode::AddEventListener(
    const QString &type, const std::shared_ptr<ISvgDomListener> &listener, bool useCapture)
{
    m_dom->AddEventListener(Element("addEventListener"), type, listener, useCapture);
}

void TSvgDomNode::RemoveEventListener(
    const QString &type, const std::shared_ptr<ISvgDomListener> &listener, bool useCapture)
{
    m_dom->RemoveEventListener(Element("removeEventListener"), type, listener, useCapture);
}

float TSvgDomNode::CurrentScale() const
{
    // Called for its check alone; the returned element is not needed.
    RootSvg("currentScale");
    return float(m_dom->CurrentScale());
}

void TSvgDomNode::SetCurrentScale(float value)
{
    RootSvg("currentScale");
    // Written as a negated comparison so that NaN is refused along with zero and negative values.
    if (!(value > 0))
        Refuse("currentScale", "the scale must be positive");
    m_dom->SetCurrentScale(value);
}

TSvgDispatch TSvgDomNode::CurrentTranslate() const
{
    RootSvg("currentTranslate");
    return std::make_shared<TSvgDomPoint>(m_dom);
}

TSvgDispatch TSvgDomNode::GetElementById(const QString &id) const
{
    // Lets elements pass and refuses texts, attributes and the like. The search covers the whole
    // document even when called on an element.
    if (!m_node.isDocument())
        Element("getElementById");
    return Wrap(m_dom->ElementById(id));
}

TSvgDispatch TSvgDomNode::GetRootElement() const
{
    if (!m_node.isDocument())
        Refuse("getRootElement", "the node is not the document");
    const QDomElement root = m_dom->RootElement();
    // Loading guarantees an svg root, but a script can remove it and insert another element, hence
    // the test here.
    return root.tagName() == u"svg" ? Wrap(root) : nullptr;
}

TSvgDispatch TSvgDomNode::CreateElement(const QString &tagName) const
{
    if (!m_node.isDocument())
        Refuse("createElement", "the node is not the document");
    if (tagName.isEmpty() || tagName.contains(u' '))
        Refuse("createElement", "the tag name is not valid");
    // The new element is not attached to the tree yet, so no change is announced; that happens
    // when it is inserted. The same holds for CreateTextNode.
    return Wrap(m_node.toDocument().createElement(tagName));
}

TSvgDispatch TSvgDomNode::CreateTextNode(const QString &data) const
{
    if (!m_node.isDocument())
        Refuse("createTextNode", "the node is not the document");
    return Wrap(m_node.toDocument().createTextNode(data));
}

QString TSvgDomNode::Name() const
{
    return Attr("name").name();
}

QString TSvgDomNode::Value() const
{
    return Attr("value").value();
}

void TSvgDomNode::SetValue(const QString &value)
{
    // Attr returns a temporary handle, but it shares the attribute's data, so the value reaches
    // the document.
    Attr("value").setValue(value);
    m_dom->DocumentChanged();
}

TSvgDispatch TSvgDomNode::OwnerElement() const
{
    return Wrap(Attr("ownerElement").ownerElement());
}

bool TSvgDomNode::Specified() const
{
    return Attr("specified").specified();
}

// ---- events

TSvgDomEvent::TSvgDomEvent(const QString &type, TSvgDispatch target, int detail, const TMouse &mouse)
    : m_kind(KindOfType(type))
    , m_type(type)
    , m_target(std::move(target))
    , m_detail(detail)
    , m_mouse(mouse)
{
}

// The type name alone decides which members may be read later. For example "mouseover" allows
// detail and the mouse members, "SVGZoom" only detail, and an unlisted name neither.
TSvgDomEvent::TKind TSvgDomEvent::KindOfType(const QString &type)
{
    static const QStringList mouseTypes {
        u"click"_s, u"mousedown"_s, u"mouseup"_s, u"mouseover"_s, u"mousemove"_s, u"mouseout"_s,
    };
    if (mouseTypes.contains(type))
        return TKind::MouseEvent;
    if (type == u"SVGZoom" || type == u"SVGScroll")
        return TKind::UIEvent;
    return TKind::Event;
}

int TSvgDomEvent::Detail() const
{
    // Mouse events are UI events too, so only the plain kind is refused.
    if (m_kind == TKind::Event)
        Refuse("detail", "the event is not a UI event");
    return m_detail;
}

const TSvgDomEvent::TMouse &TSvgDomEvent::Mouse(const char *member) const
{
    if (m_kind != TKind::MouseEvent)
        Refuse(member, "the event is not a mouse event");
    return m_mouse;
}

bool TSvgDomEvent::CtrlKey() const
{
    return Mouse("ctrlKey").ctrlKey;
}

bool TSvgDomEvent::ShiftKey() const
{
    return Mouse("shiftKey").shiftKey;
}

bool TSvgDomEvent::AltKey() const
{
    return Mouse("altKey").altKey;
}

int TSvgDomEvent::Button() const
{
    return Mouse("button").button;
}

int TSvgDomEvent::ClientX() const
{
    return Mouse("clientX").clientX;
}

int TSvgDomEvent::ClientY() const
{
    return Mouse("clientY").clientY;
}

// ---- the drawing

TSvgDom::TSvgDom(const QDomDocument &document)
    : m_document(document)
{
}

TSvgDom::~TSvgDom() = default;

// A closed device is opened here and stays open; one that is already open is read from its current
// position.
std::shared_ptr<TSvgDom> TSvgDom::FromDevice(QIODevice *device)
{
    if (!device->isOpen() && !device->open(QIODevice::ReadOnly))
        throw QKException(TranslateW(u"!!Die SVG-Zeichnung kann nicht gelesen werden:"_s) + u' '
            + device->errorString());
    return FromData(device->readAll());
}

std::shared_ptr<TSvgDom> TSvgDom::FromData(const QByteArray &data)
{
    QByteArray xml = data;
    QBuffer source(&xml);
    source.open(QIODevice::ReadOnly);
    if (IsGzipStream(&source)) {
        // Inflated into a separate array, because the source buffer reads straight from xml while
        // the decompression runs.
        QByteArray unpacked;
        QBuffer target(&unpacked);
        target.open(QIODevice::WriteOnly);
        if (!GzipDecompress(&source, &target))
            throw QKException(TranslateW(u"!!Die SVG-Zeichnung kann nicht gelesen werden:"_s)
                + u" gzip"_s);
        xml = unpacked;
    }
    QDomDocument document;
    QString message;
    int line = 0;
    int column = 0;
    // Namespace processing is off, so names keep their prefix as written. That is why "xlink:href"
    // is looked up literally further down, and why a root written as "svg:svg" is not accepted.
    if (!document.setContent(xml, false, &message, &line, &column))
        throw QKException(TranslateW(u"!!Die SVG-Zeichnung kann nicht gelesen werden:"_s)
            + u" %1 (%2, %3)"_s.arg(message).arg(line).arg(column));
    if (document.documentElement().tagName() != u"svg")
        throw QKException(TranslateW(u"!!Die Datei ist keine SVG-Zeichnung."_s));
    // Must be owned by a shared pointer from the start, since NodeObject calls shared_from_this.
    return std::shared_ptr<TSvgDom>(new TSvgDom(document));
}

QByteArray TSvgDom::ToData() const
{
    // An indent of -1 adds no whitespace, which would otherwise show up as additional text in the
    // drawing.
    return m_document.toByteArray(-1);
}

QDomElement TSvgDom::RootElement() const
{
    return m_document.documentElement();
}

TSvgDispatch TSvgDom::DocumentObject()
{
    return NodeObject(m_document);
}

// The one place where node wrappers are made. A null node becomes an empty reference, so callers
// can pass on the end of a sibling chain or a failed search without testing it.
TSvgDispatch TSvgDom::NodeObject(const QDomNode &node)
{
    if (node.isNull())
        return nullptr;
    return std::make_shared<TSvgDomNode>(shared_from_this(), node);
}

void TSvgDom::DocumentChanged()
{
    // Raised before the handler is called, so that a handler asking for styles, ids or boxes gets
    // fresh results. Code that edits the document without coming through here leaves the caches
    // outdated.
    ++m_generation;
    if (m_changeHandler)
        m_changeHandler();
}

const TSvgStyleResolver &TSvgDom::Styles() const
{
    if (m_stylesGeneration != m_generation) {
        m_styleSheet.Clear();
        // Sheets are added in document order. A style element of another type than text/css is
        // left out; one without a type counts as CSS.
        const QDomNodeList sheets = m_document.elementsByTagName(u"style"_s);
        for (int i = 0; i < sheets.length(); ++i) {
            const QDomElement sheet = sheets.item(i).toElement();
            const QString type = sheet.attribute(u"type"_s);
            if (type.isEmpty() || type == u"text/css")
                m_styleSheet.AddSheet(sheet.text());
        }
        m_stylesGeneration = m_generation;
    }
    return m_styles;
}

// The walk that fills the id index also counts the elements, which ReferenceWorkLimit relies on.
// An empty id is never stored, so asking for one gives a null element.
QDomElement TSvgDom::ElementById(const QString &id) const
{
    if (m_idsGeneration != m_generation) {
        m_ids.clear();
        m_elementCount = 0;
        // Depth first in document order; the first element with an id wins.
        QDomNode node = m_document.documentElement();
        while (!node.isNull()) {
            if (node.isElement()) {
                ++m_elementCount;
                const QString key = node.toElement().attribute(u"id"_s);
                if (!key.isEmpty() && !m_ids.contains(key))
                    m_ids.insert(key, node.toElement());
            }
            if (node.hasChildNodes()) {
                node = node.firstChild();
                continue;
            }
            // After a leaf, climbs to the nearest ancestor that has a next sibling. In a svg
            // holding a g with one path, followed by a rect, the path leads up to the g and on to
            // the rect; after the rect the climb passes the document and ends at null, which stops
            // the walk.
            while (!node.isNull() && node.nextSibling().isNull())
                node = node.parentNode();
            if (!node.isNull())
                node = node.nextSibling();
        }
        m_idsGeneration = m_generation;
    }
    return m_ids.value(id);
}

QDomElement TSvgDom::ResolveReference(const QString &reference) const
{
    QString r = reference.trimmed();
    // Takes off "url(" and ")", five characters together: "url(#a)" has seven, so two remain,
    // "#a", and the id is "a".
    if (r.startsWith(u"url(") && r.endsWith(u')'))
        r = r.mid(4, r.size() - 5).trimmed();
    // Only references within the drawing are followed; one to another file gives a null element.
    if (!r.startsWith(u'#'))
        return {};
    return ElementById(r.mid(1));
}

// The search begins at the parent, so a nested svg element measures its own size against the
// viewport around it, not against itself.
TSvgLengthContext TSvgDom::LengthContext(const QDomElement &element) const
{
    TSvgLengthContext context;
    // Percentages refer to the nearest svg element's view box.
    for (QDomElement e = element.parentNode().toElement(); !e.isNull();
         e = e.parentNode().toElement()) {
        if (e.tagName() != u"svg")
            continue;
        if (const auto box = ParseSvgViewBox(e.attribute(u"viewBox"_s))) {
            context.viewport = box->size();
        } else {
            context.viewport = QSizeF(SvgLength(e.attribute(u"width"_s), 100),
                SvgLength(e.attribute(u"height"_s), 100));
        }
        break;
    }
    // The viewport must be known by now, because the font size is worked out with it. The last
    // member, the resolver for references, stays empty here.
    const TSvgTextLayoutContext textContext { &Styles(), context.viewport, {} };
    context.fontSize = SvgFontSize(element, textContext);
    return context;
}

QTransform TSvgDom::LocalTransform(const QDomElement &element) const
{
    // The root's own view box is left out, so matrices and boxes are in the drawing's user units
    // and not in pixels.
    if (element == RootElement())
        return {};
    if (element.tagName() == u"svg") {
        // A nested viewport: its position, then its view box fitted in.
        const TSvgLengthContext context = LengthContext(element);
        const double x = SvgLength(element.attribute(u"x"_s), 0, TSvgLengthAxis::X, context);
        const double y = SvgLength(element.attribute(u"y"_s), 0, TSvgLengthAxis::Y, context);
        QTransform local;
        if (const auto box = ParseSvgViewBox(element.attribute(u"viewBox"_s))) {
            // A missing width or height takes the whole surrounding viewport.
            const QSizeF size(
                SvgLength(element.attribute(u"width"_s), context.viewport.width(), TSvgLengthAxis::X, context),
                SvgLength(element.attribute(u"height"_s), context.viewport.height(), TSvgLengthAxis::Y, context));
            local = SvgViewBoxTransform(*box, size, element.attribute(u"preserveAspectRatio"_s));
        }
        // Fitting comes first, then the position. If the view box is enlarged 10 times and x is
        // 20, the point 1 goes to 10 and then to 30; in the other order it would land at 210.
        return local * QTransform::fromTranslate(x, y);
    }
    return ParseSvgTransform(element.attribute(u"transform"_s));
}

// Walks from the element outwards and multiplies each ancestor on the right, so the innermost
// transform acts first. For an element scaled by 2 in a group moved by 10, the point 1 goes to 2
// and then to 12. The root itself gives the identity.
QTransform TSvgDom::Ctm(const QDomElement &element) const
{
    QTransform ctm;
    const QDomElement root = RootElement();
    for (QDomElement e = element; !e.isNull() && e != root; e = e.parentNode().toElement())
        ctm = ctm * LocalTransform(e);
    return ctm;
}

// A few use elements can multiply the work: with ten of them on each level pointing to the level
// below, three levels already need over a thousand visits for some thirty elements. The limit
// therefore grows with the number of elements, with a fixed minimum for small drawings.
qint64 TSvgDom::ReferenceWorkLimit() const
{
    ElementById(QString()); // counts the elements of this generation
    return std::max(kMinReferenceWork, kReferenceWorkPerElement * m_elementCount);
}

std::optional<QRectF> TSvgDom::BBox(const QDomElement &element) const
{
    qint64 work = ReferenceWorkLimit();
    const std::optional<QRectF> box = BBoxAt(element, 0, work);
    // A used-up budget means that the box covers only part of the drawing, so an error is raised
    // instead of returning it.
    if (work < 0)
        Refuse("getBBox", "the drawing's references need more work than its size allows");
    return box;
}

// The box is in the element's own coordinates, without its own transform; the calling level
// applies that. The work counter is shared by the whole recursion and drops by one for each
// element visited.
std::optional<QRectF> TSvgDom::BBoxAt(const QDomElement &element, int depth, qint64 &work) const
{
    if (element.isNull() || depth > kMaxReferenceDepth || --work < 0)
        return std::nullopt;
    const QString tag = element.tagName();
    if (IsSvgShapeTag(tag)) {
        const QPainterPath outline = SvgShapeOutline(element, LengthContext(element));
        // No box rather than a zero rectangle, which would stretch the group's box to the origin.
        if (outline.elementCount() == 0)
            return std::nullopt;
        return outline.boundingRect();
    }
    if (IsSvgTextContentTag(tag)) {
        std::optional<QRectF> box;
        for (const TSvgCharCell &cell : OwnTextCells(element)) {
            if (!cell.cell.isEmpty())
                Unite(box, cell.cell);
        }
        return box;
    }
    if (tag == u"image") {
        const TSvgLengthContext context = LengthContext(element);
        return QRectF(SvgLength(element.attribute(u"x"_s), 0, TSvgLengthAxis::X, context),
            SvgLength(element.attribute(u"y"_s), 0, TSvgLengthAxis::Y, context),
            SvgLength(element.attribute(u"width"_s), 0, TSvgLengthAxis::X, context),
            SvgLength(element.attribute(u"height"_s), 0, TSvgLengthAxis::Y, context));
    }
    if (tag == u"use") {
        QDomElement target = ResolveReference(element.attribute(u"xlink:href"_s));
        if (target.isNull())
            target = ResolveReference(element.attribute(u"href"_s));
        // A use element inside its own target would recurse without end. Loops over several
        // elements, such as two groups that each use the other, are not seen here and end at the
        // depth or work limit.
        if (target.isNull() || IsInside(element, target))
            return std::nullopt;
        const std::optional<QRectF> inner = BBoxAt(target, depth + 1, work);
        if (!inner)
            return std::nullopt;
        const TSvgLengthContext context = LengthContext(element);
        // The target's own transform acts first, then the shift by x and y. The transform of the
        // use element itself is left to the caller, as for other elements.
        const QTransform place = LocalTransform(target)
            * QTransform::fromTranslate(
                SvgLength(element.attribute(u"x"_s), 0, TSvgLengthAxis::X, context),
                SvgLength(element.attribute(u"y"_s), 0, TSvgLengthAxis::Y, context));
        return place.mapRect(*inner);
    }
    if (IsContainer(tag)) {
        std::optional<QRectF> box;
        const TSvgStyleResolver &styles = Styles();
        for (QDomElement child = element.firstChildElement(); !child.isNull();
             child = child.nextSiblingElement()) {
            if (IsSvgNeverRenderedTag(child.tagName()) || styles.IsDisplayNone(child))
                continue;
            // Once the budget is gone the remaining children are not looked at, as BBox refuses
            // the result anyway.
            if (work < 0)
                break;
            // Maps the child's box, not its outline, so a turned child can get more room than it
            // fills: a circle 10 wide turned by 45 degrees adds a box about 14.1 wide.
            if (const auto inner = BBoxAt(child, depth + 1, work))
                Unite(box, LocalTransform(child).mapRect(*inner));
        }
        return box;
    }
    return std::nullopt;
}

// Lays out the whole text element around the given one, since the position of a tspan depends on
// the text before it. Only the last text is kept, so the returned reference holds just until the
// next call for another text or after a change. An element outside any text gives an empty list.
const QList<TSvgCharCell> &TSvgDom::TextCells(const QDomElement &element) const
{
    QDomElement text = element;
    while (!text.isNull() && text.tagName() != u"text")
        text = text.parentNode().toElement();
    if (m_cellsGeneration == m_generation && m_cellsText == text)
        return m_cells;
    // Tested after the cache and before the layout, because font metrics in Qt need a
    // QGuiApplication; with a plain or absent application object the call is refused.
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        Refuse("getExtentOfChar", "measuring texts needs the fonts of a GUI application");
    m_cells.clear();
    if (!text.isNull()) {
        const TSvgTextLayoutContext context { &Styles(), LengthContext(text).viewport,
            [this](const QString &reference) { return ResolveReference(reference); } };
        m_cells = LayoutSvgText(text, context);
    }
    m_cellsText = text;
    m_cellsGeneration = m_generation;
    return m_cells;
}

// Returns a copy, so the caller's cells survive a later call of TextCells. Cells of nested
// elements belong to the outer one as well: in a text "ab" followed by a tspan "cd", with one cell
// per letter, the text has four cells and the tspan two.
QList<TSvgCharCell> TSvgDom::OwnTextCells(const QDomElement &element) const
{
    const QList<TSvgCharCell> &all = TextCells(element);
    if (element.tagName() == u"text")
        return all;
    QList<TSvgCharCell> own;
    for (const TSvgCharCell &cell : all) {
        if (IsInside(cell.owner, element))
            own.append(cell);
    }
    return own;
}
