/*
 * Puts typed interfaces over the objects of the SVG DOM. A wrapper holds one DOM object and
 * forwards its calls through NodeOf or As, which throw ESvgDomError when the object is of the
 * wrong kind; some calls swallow failures instead. WrapSvgNode chooses the wrapper class by node
 * name, and navigation makes new wrappers as it goes, so the document's state lives in the DOM
 * objects and not here. The exceptions are a few cached results, above all the text and bounds of
 * text elements, which SetText resets. Interfaces that an element does not implement itself are
 * reached through QueryInterface.
 */
#include "viewers/svg/zub_svg_objects.h"

#include "foundation/containers/zub_2d_string_array.h"
#include "foundation/text/zub_string_list.h"
#include "foundation/text/zub_string_utils.h"
#include "viewers/zub_svg_texts.h"

#include <algorithm>
#include <climits>
#include <limits>

using namespace Qt::StringLiterals;

namespace
{

// A null object fails the cast as well, so callers need no null check of their own before
// forwarding. The member name serves only the message.
TSvgDomNode &NodeOf(const TSvgDispatch &object, const char *member)
{
    auto *node = dynamic_cast<TSvgDomNode *>(object.get());
    if (!node)
        throw ESvgDomError(u"SVG DOM: %1: the object is not a node"_s.arg(QString::fromLatin1(member)));
    return *node;
}

// The calls that the DOM makes by index or with one number, and the
// listener calls, raise nothing: a refused call gives nothing.
template <class Call>
auto Quietly(Call call) -> decltype(call())
{
    try {
        return call();
    } catch (const std::exception &) {
        // An empty value of the call's return type; for the callers here that is a null object,
        // which they turn into a null wrapper.
        return {};
    }
}

// A tspan is hidden when it is painted with display "none" (its inline
// style, a style sheet or its display attribute), as the renderer decides.
bool IsHiddenTSpan(const std::shared_ptr<INode> &child)
{
    const auto element = SvgQuery<IElement>(child);
    // A child that is not an element has no style of its own and counts as visible.
    if (!element)
        return false;
    // The computed style is a member of the DOM node, not of the interface, hence the way back
    // through the dispatch. TElement::GetStyle would not do here, since it reads the inline style
    // only.
    const auto *node = dynamic_cast<const TSvgDomNode *>(element->GetDispatch().get());
    return node && node->GetComputedStyle(u"display"_s) == u"none";
}

// Removes the node through its parent.
void RemoveNode(const std::shared_ptr<INode> &node)
{
    // A node without a parent is left as it is.
    if (const std::shared_ptr<INode> parent = node->GetParentNode())
        parent->RemoveChild(node);
}

// Removes the node's later siblings, one by one.
void RemoveLaterSiblings(const std::shared_ptr<INode> &node)
{
    std::shared_ptr<INode> sibling = node->GetNextSibling();
    while (sibling) {
        // Fetched before the removal, because a node taken out of the tree no longer leads to its
        // former siblings.
        const std::shared_ptr<INode> next = sibling->GetNextSibling();
        RemoveNode(sibling);
        sibling = next;
    }
}

} // namespace

// ---- TSvgBase

TSvgBase::TSvgBase(TSvgDispatch object)
    : m_object(std::move(object))
{
}

TSvgDispatch TSvgBase::GetDispatch() const
{
    return m_object;
}

// Compares the DOM objects and not the wrappers, since two wrappers of one node are different
// pointers. A wrapper without an object is the same as nothing, not even as another empty one.
bool TSvgBase::IsSame(const ISvgBasePtr &other) const
{
    return other && m_object && SameSvgDomObject(m_object, other->GetDispatch());
}

// The end of the chain: derived classes answer for the interfaces they add and pass other requests
// down to here, where the answer is null.
ISvgBasePtr TSvgBase::QueryInterface(const std::type_info &) const
{
    return nullptr;
}

// The counterpart of NodeOf for DOM objects of any class. A missing object and one of another
// class both end in the exception.
template <class T>
T &TSvgBase::As(const char *member) const
{
    auto *object = dynamic_cast<T *>(m_object.get());
    if (!object)
        throw ESvgDomError(
            u"SVG DOM: the object has no member %1"_s.arg(QString::fromLatin1(member)));
    return *object;
}

// ---- rectangles, points, matrices, lists

float TSvgRect::GetX() const
{
    return As<TSvgDomRect>("x").X();
}

void TSvgRect::SetX(float value)
{
    As<TSvgDomRect>("x").SetX(value);
}

float TSvgRect::GetY() const
{
    return As<TSvgDomRect>("y").Y();
}

void TSvgRect::SetY(float value)
{
    As<TSvgDomRect>("y").SetY(value);
}

float TSvgRect::GetWidth() const
{
    return As<TSvgDomRect>("width").Width();
}

void TSvgRect::SetWidth(float value)
{
    As<TSvgDomRect>("width").SetWidth(value);
}

float TSvgRect::GetHeight() const
{
    return As<TSvgDomRect>("height").Height();
}

void TSvgRect::SetHeight(float value)
{
    As<TSvgDomRect>("height").SetHeight(value);
}

float TSvgPoint::GetX() const
{
    return As<TSvgDomPoint>("x").X();
}

// A refused write is dropped without a sign to the caller, unlike the setters of TSvgRect, which
// let the exception through.
void TSvgPoint::SetX(float value)
{
    try {
        As<TSvgDomPoint>("setX").SetX(value);
    } catch (const std::exception &) {
    }
}

float TSvgPoint::GetY() const
{
    return As<TSvgDomPoint>("y").Y();
}

void TSvgPoint::SetY(float value)
{
    try {
        As<TSvgDomPoint>("setY").SetY(value);
    } catch (const std::exception &) {
    }
}

float TSvgMatrix::GetA() const
{
    return As<TSvgDomMatrix>("a").A();
}

float TSvgMatrix::GetB() const
{
    return As<TSvgDomMatrix>("b").B();
}

float TSvgMatrix::GetC() const
{
    return As<TSvgDomMatrix>("c").C();
}

float TSvgMatrix::GetD() const
{
    return As<TSvgDomMatrix>("d").D();
}

float TSvgMatrix::GetE() const
{
    return As<TSvgDomMatrix>("e").E();
}

float TSvgMatrix::GetF() const
{
    return As<TSvgDomMatrix>("f").F();
}

std::shared_ptr<ISvgMatrix> TSvgMatrix::Multiply(const std::shared_ptr<ISvgMatrix> &second) const
{
    // A missing second matrix is handed on as a null object, so the DOM matrix decides what comes
    // of it.
    const TSvgDispatch product
        = As<TSvgDomMatrix>("multiply").Multiply(second ? second->GetDispatch() : nullptr);
    return product ? std::make_shared<TSvgMatrix>(product) : nullptr;
}

std::shared_ptr<INode> TNodeList::Item(int index) const
{
    // Only the lookup is quiet. A refused index becomes a null object, which WrapSvgNode turns
    // into a null result, so callers have to test what they get.
    return WrapSvgNode(Quietly([&] { return As<TSvgDomNodeList>("item").Item(index); }));
}

int TNodeList::GetLength() const
{
    return As<TSvgDomNodeList>("length").Length();
}

std::shared_ptr<IAttr> TAttributes::Item(int index) const
{
    // TElement builds this list without an object when its own object is not a node; the list then
    // behaves as an empty one instead of throwing.
    if (!GetDispatch())
        return nullptr;
    const TSvgDispatch attr = Quietly([&] { return As<TSvgDomAttributes>("item").Item(index); });
    return attr ? std::make_shared<TAttr>(attr) : nullptr;
}

int TAttributes::GetLength() const
{
    // Matches Item: a loop up to this length does not run for an absent list.
    if (!GetDispatch())
        return 0;
    return As<TSvgDomAttributes>("length").Length();
}

// Null when the node yields no box, so the result has to be tested before use.
std::shared_ptr<ISvgRect> TSvgLocatable::GetBBox() const
{
    const TSvgDispatch box = NodeOf(GetDispatch(), "getBBox").GetBBox();
    return box ? std::make_shared<TSvgRect>(box) : nullptr;
}

// Null when the node yields no matrix. TransformSvgBounds throws on a null matrix, so test the
// result before passing it on.
std::shared_ptr<ISvgMatrix> TSvgLocatable::GetCTM() const
{
    const TSvgDispatch matrix = NodeOf(GetDispatch(), "getCTM").GetCTM();
    return matrix ? std::make_shared<TSvgMatrix>(matrix) : nullptr;
}

// ---- nodes

QString TNode::GetNodeValue() const
{
    return NodeOf(GetDispatch(), "nodeValue").NodeValue();
}

void TNode::SetNodeValue(const QString &value)
{
    NodeOf(GetDispatch(), "nodeValue").SetNodeValue(value);
}

// InsertBefore, RemoveChild and AppendChild use this to get from a wrapper argument to the node
// that the DOM works on.
TSvgDispatch TNode::GetDomNode() const
{
    return GetDispatch();
}

QString TNode::GetNodeName() const
{
    return NodeOf(GetDispatch(), "getNodeName").NodeName();
}

int TNode::GetNodeType() const
{
    return NodeOf(GetDispatch(), "nodeType").NodeType();
}

// Makes a new wrapper on each call, as the child and sibling getters do. Compare nodes with IsSame
// and not by pointer. The null result at the top of the tree is what ends the upward walks below.
std::shared_ptr<INode> TNode::GetParentNode() const
{
    return WrapSvgNode(NodeOf(GetDispatch(), "parentNode").ParentNode());
}

std::shared_ptr<INode> TNode::GetFirstChild() const
{
    return WrapSvgNode(NodeOf(GetDispatch(), "firstChild").FirstChild());
}

std::shared_ptr<INode> TNode::GetPreviousSibling() const
{
    return WrapSvgNode(NodeOf(GetDispatch(), "previousSibling").PreviousSibling());
}

std::shared_ptr<INode> TNode::GetNextSibling() const
{
    return WrapSvgNode(NodeOf(GetDispatch(), "nextSibling").NextSibling());
}

std::shared_ptr<INode> TNode::InsertBefore(
    const std::shared_ptr<INode> &newChild, const std::shared_ptr<INode> &refChild)
{
    // Either argument may be null and is then passed on as null; in the DOM standard a null
    // reference child means to append at the end.
    return WrapSvgNode(NodeOf(GetDispatch(), "insertBefore")
                           .InsertBefore(newChild ? newChild->GetDomNode() : nullptr,
                               refChild ? refChild->GetDomNode() : nullptr));
}

std::shared_ptr<INode> TNode::RemoveChild(const std::shared_ptr<INode> &oldChild)
{
    return WrapSvgNode(NodeOf(GetDispatch(), "removeChild")
                           .RemoveChild(oldChild ? oldChild->GetDomNode() : nullptr));
}

std::shared_ptr<INode> TNode::AppendChild(const std::shared_ptr<INode> &newChild)
{
    return WrapSvgNode(NodeOf(GetDispatch(), "appendChild")
                           .AppendChild(newChild ? newChild->GetDomNode() : nullptr));
}

std::shared_ptr<ISvgDocument> TNode::GetOwnerDocument() const
{
    // The result is a wrapper even if the node has no owner document, so a null test says nothing
    // about that. Each call also starts with an empty root element cache.
    return std::make_shared<TSvgDocument>(NodeOf(GetDispatch(), "ownerDocument").OwnerDocument());
}

void TAttr::SetValue(const QString &value)
{
    NodeOf(GetDispatch(), "value").SetValue(value);
}

QString TAttr::GetValue() const
{
    return NodeOf(GetDispatch(), "value").Value();
}

std::shared_ptr<IElement> TAttr::GetOwnerElement()
{
    // Looked up once and then kept; an attribute without an owner is asked again on the next call.
    // The owner is wrapped as a plain TElement and not through WrapSvgNode, so it lacks what the
    // classes for single tags add.
    if (!m_ownerElement) {
        if (const TSvgDispatch owner = NodeOf(GetDispatch(), "ownerElement").OwnerElement())
            m_ownerElement = std::make_shared<TElement>(owner);
    }
    return m_ownerElement;
}

QString TAttr::GetName() const
{
    return NodeOf(GetDispatch(), "name").Name();
}

bool TAttr::GetSpecified() const
{
    return NodeOf(GetDispatch(), "specified").Specified();
}

// The wrapper's class follows the tag name, so "rect" gives a TSvgRectElement. The new element
// belongs to the tree only once it is inserted.
std::shared_ptr<IElement> TDocument::CreateElement(const QString &tagName) const
{
    return WrapSvgNode(NodeOf(GetDispatch(), "createElement").CreateElement(tagName));
}

// A text node gets the wrapper of text elements, which is why VisibleRuns also looks at the
// object's own node value.
std::shared_ptr<ISvgTextContentElement> TDocument::CreateTextNode(const QString &data) const
{
    const TSvgDispatch text = NodeOf(GetDispatch(), "createTextNode").CreateTextNode(data);
    return text ? std::make_shared<TSvgTextContentElement>(text) : nullptr;
}

std::shared_ptr<ISvgSvgElement> TSvgDocument::GetRootElement()
{
    // Once found, the root wrapper is kept for the life of this document wrapper, so repeated
    // calls return the same pointer. A document without a root is asked again.
    if (!m_rootElement) {
        if (const TSvgDispatch root = NodeOf(GetDispatch(), "getRootElement").GetRootElement())
            m_rootElement = std::make_shared<TSvgSvgElement>(root);
    }
    return m_rootElement;
}

// ---- elements

TElement::TElement(TSvgDispatch object)
    : TNode(std::move(object))
{
    // A plain cast instead of NodeOf, so that constructing a wrapper does not throw for an object
    // that is not a node. The object is read back through GetDispatch because the parameter has
    // been moved from.
    const auto *node = dynamic_cast<const TSvgDomNode *>(GetDispatch().get());
    m_attributes = std::make_shared<TAttributes>(node ? node->Attributes() : nullptr);
}

ISvgBasePtr TElement::QueryInterface(const std::type_info &iid) const
{
    // The attribute list is a separate object and not this element. It is created with the
    // element, so repeated queries give the same list.
    if (iid == typeid(IEnumAttributes))
        return m_attributes;
    return TNode::QueryInterface(iid);
}

// Does not throw: a missing attribute, a failed call and a node without attributes all give an
// empty string and cannot be told apart. SetAttribute does let failures through.
QString TElement::GetAttribute(const QString &name) const
{
    try {
        const TSvgDomNode &node = NodeOf(GetDispatch(), "getAttribute");
        const QString nodeName = node.NodeName();
        // WrapSvgNode makes element wrappers for text nodes and documents too, and the walks over
        // ancestors can reach the document, so these names are answered here without asking the
        // node.
        if (nodeName == u"#document" || nodeName == u"#text")
            return {};
        return node.GetAttribute(name);
    } catch (const std::exception &) {
        return {};
    }
}

void TElement::SetAttribute(const QString &name, const QString &value)
{
    NodeOf(GetDispatch(), "setAttribute").SetAttribute(name, value);
}

// Reads the inline style only; style sheets and presentation attributes play no part. Names must
// match in case, and the first matching declaration wins.
QString TElement::GetStyle(const QString &name) const
{
    QStringList items;
    SplitString(items, GetAttribute(u"style"_s), u";"_s);
    for (const QString &item : items) {
        const QString trimmed = item.trimmed();
        const qsizetype colon = trimmed.indexOf(u':');
        // The split is at the first colon, so further colons stay in the value. The value is not
        // trimmed at its start: "fill: red" gives " red", and callers that compare it have to
        // trim.
        if (colon >= 0 && trimmed.left(colon).trimmed() == name)
            return trimmed.mid(colon + 1);
    }
    return {};
}

// Rewrites the whole style attribute but keeps the other declarations and their order: setting
// fill to green in "fill:red;stroke:blue" gives "fill:green;stroke:blue". A name not found is
// appended at the end.
void TElement::SetStyle(const QString &name, const QString &value)
{
    QStringList items;
    SplitString(items, GetAttribute(u"style"_s), u";"_s);
    const QString item = name + u':' + value;
    bool replaced = false;
    for (QString &one : items) {
        const qsizetype colon = one.indexOf(u':');
        // An item without a colon is compared as a whole, so a bare property name is replaced by a
        // full declaration.
        const QString key = colon >= 0 ? one.left(colon).trimmed() : one;
        if (key == name) {
            one = item;
            replaced = true;
            // Only the first match is replaced, which is also the one that GetStyle reads.
            break;
        }
    }
    if (!replaced)
        items.append(item);
    SetAttribute(u"style"_s, JoinStrings(items, u";"_s));
}

QString TElement::GetInheritedAttribute(const QString &name) const
{
    QString value = GetAttribute(name);
    // An empty value counts as missing, so the walk goes on past an ancestor that has the
    // attribute but leaves it empty. It ends at the first value or above the topmost node.
    for (std::shared_ptr<INode> parent = GetParentNode(); value.isEmpty() && parent;
         parent = parent->GetParentNode()) {
        if (const auto element = SvgQuery<IElement>(parent))
            value = element->GetAttribute(name);
    }
    return value;
}

// The same walk as in GetInheritedAttribute, over inline styles only. It takes no account of
// whether the property is one that CSS inherits, and the value may begin with a blank as in
// GetStyle.
QString TElement::GetInheritedStyle(const QString &name) const
{
    QString value = GetStyle(name);
    for (std::shared_ptr<INode> parent = GetParentNode(); value.isEmpty() && parent;
         parent = parent->GetParentNode()) {
        if (const auto element = SvgQuery<IElement>(parent))
            value = element->GetStyle(name);
    }
    return value;
}

std::shared_ptr<INodeList> TElement::GetElementsByTagName(const QString &name) const
{
    const TSvgDispatch list = NodeOf(GetDispatch(), "getElementsByTagName").GetElementsByTagName(name);
    return list ? std::make_shared<TNodeList>(list) : nullptr;
}

// Parses the attribute anew on each call, so a change made through SetAttribute or another wrapper
// shows at once. The parser gets the text alone, without a viewport or font size.
double TSvgElement::NumberAttribute(const QString &name) const
{
    return ParseSvgNumber(GetAttribute(name));
}

// Overwrites the whole attribute, together with any unit the old value carried.
void TSvgElement::SetNumberAttribute(const QString &name, double value)
{
    SetAttribute(name, FormatSvgNumber(value));
}

double TSvgElement::GetX() const
{
    return NumberAttribute(u"x"_s);
}

void TSvgElement::SetX(double value)
{
    SetNumberAttribute(u"x"_s, value);
}

double TSvgElement::GetY() const
{
    return NumberAttribute(u"y"_s);
}

void TSvgElement::SetY(double value)
{
    SetNumberAttribute(u"y"_s, value);
}

double TSvgElement::GetWidth() const
{
    return NumberAttribute(u"width"_s);
}

void TSvgElement::SetWidth(double value)
{
    SetNumberAttribute(u"width"_s, value);
}

double TSvgElement::GetHeight() const
{
    return NumberAttribute(u"height"_s);
}

void TSvgElement::SetHeight(double value)
{
    SetNumberAttribute(u"height"_s, value);
}

// ISvgLocatable is served by a helper object on the same DOM object, created once with the
// element.
TSvgLocatableHolder::TSvgLocatableHolder(const TSvgDispatch &object)
    : m_locatable(std::make_shared<TSvgLocatable>(object))
{
}

// Null for other interfaces, which tells the element to go on with its base class.
ISvgBasePtr TSvgLocatableHolder::Locatable(const std::type_info &iid) const
{
    return iid == typeid(ISvgLocatable) ? m_locatable : nullptr;
}

// Both bases keep a handle to the object, so it is copied into each and must not be moved into the
// first.
TSvgGElement::TSvgGElement(TSvgDispatch object)
    : TSvgElement(object)
    , TSvgLocatableHolder(object)
{
}

ISvgBasePtr TSvgGElement::QueryInterface(const std::type_info &iid) const
{
    // The helper is asked first; other requests go down the base classes, where TElement answers
    // for the attribute list.
    if (ISvgBasePtr locatable = Locatable(iid))
        return locatable;
    return TSvgElement::QueryInterface(iid);
}

TSvgRectElement::TSvgRectElement(TSvgDispatch object)
    : TSvgElement(object)
    , TSvgLocatableHolder(object)
{
}

ISvgBasePtr TSvgRectElement::QueryInterface(const std::type_info &iid) const
{
    if (ISvgBasePtr locatable = Locatable(iid))
        return locatable;
    return TSvgElement::QueryInterface(iid);
}

TSvgEllipseElement::TSvgEllipseElement(TSvgDispatch object)
    : TSvgElement(object)
    , TSvgLocatableHolder(object)
{
}

ISvgBasePtr TSvgEllipseElement::QueryInterface(const std::type_info &iid) const
{
    if (ISvgBasePtr locatable = Locatable(iid))
        return locatable;
    return TSvgElement::QueryInterface(iid);
}

// An ellipse is placed by cx, cy, rx and ry. The inherited GetX and GetWidth would read x and
// width, which SVG does not define for it.
double TSvgEllipseElement::GetCx() const
{
    return NumberAttribute(u"cx"_s);
}

void TSvgEllipseElement::SetCx(double value)
{
    SetNumberAttribute(u"cx"_s, value);
}

double TSvgEllipseElement::GetCy() const
{
    return NumberAttribute(u"cy"_s);
}

void TSvgEllipseElement::SetCy(double value)
{
    SetNumberAttribute(u"cy"_s, value);
}

double TSvgEllipseElement::GetRx() const
{
    return NumberAttribute(u"rx"_s);
}

void TSvgEllipseElement::SetRx(double value)
{
    SetNumberAttribute(u"rx"_s, value);
}

double TSvgEllipseElement::GetRy() const
{
    return NumberAttribute(u"ry"_s);
}

void TSvgEllipseElement::SetRy(double value)
{
    SetNumberAttribute(u"ry"_s, value);
}

// ---- the root element

void TSvgSvgElement::SetCurrentScale(float value)
{
    NodeOf(GetDispatch(), "currentScale").SetCurrentScale(value);
}

float TSvgSvgElement::GetCurrentScale() const
{
    return NodeOf(GetDispatch(), "currentScale").CurrentScale();
}

// Returns the bare DOM object, unlike TSvgLocatable::GetCTM, which wraps it as an ISvgMatrix.
TSvgDispatch TSvgSvgElement::GetCTM() const
{
    return NodeOf(GetDispatch(), "getCTM").GetCTM();
}

void TSvgSvgElement::AddEventListener(
    const QString &eventType, const std::shared_ptr<ISvgDomListener> &listener, bool useCapture)
{
    // A refused registration is swallowed, so the caller does not learn that the listener will not
    // be called.
    try {
        NodeOf(GetDispatch(), "addEventListener").AddEventListener(eventType, listener, useCapture);
    } catch (const std::exception &) {
    }
}

void TSvgSvgElement::RemoveEventListener(
    const QString &eventType, const std::shared_ptr<ISvgDomListener> &listener, bool useCapture)
{
    // In the DOM a listener is found by event type, listener and capture flag together, so pass
    // the same three as when it was added.
    try {
        NodeOf(GetDispatch(), "removeEventListener").RemoveEventListener(eventType, listener, useCapture);
    } catch (const std::exception &) {
    }
}

// Returns the bare DOM object; pass it to WrapSvgNode to get an element with its interfaces.
TSvgDispatch TSvgSvgElement::GetElementById(const QString &id) const
{
    return NodeOf(GetDispatch(), "getElementById").GetElementById(id);
}

std::shared_ptr<ISvgPoint> TSvgSvgElement::GetCurrentTranslate() const
{
    const TSvgDispatch point = NodeOf(GetDispatch(), "currentTranslate").CurrentTranslate();
    return point ? std::make_shared<TSvgPoint>(point) : nullptr;
}

// ---- text content

std::shared_ptr<ISvgRect> TSvgTextContentElement::GetExtentOfChar(int index) const
{
    // An index that the node refuses gives null, and GetCharRangeBounds passes over such
    // characters.
    const TSvgDispatch extent
        = Quietly([&] { return NodeOf(GetDispatch(), "getExtentOfChar").GetExtentOfChar(index); });
    return extent ? std::make_shared<TSvgRect>(extent) : nullptr;
}

int TSvgTextContentElement::GetNumberOfChars() const
{
    return NodeOf(GetDispatch(), "getNumberOfChars").GetNumberOfChars();
}

// Collects the runs in document order, going one level into tspan children. GetTextRuns adds up
// their lengths to find character indexes, so a run added or left out here moves the boxes of all
// runs after it.
QStringList TSvgTextContentElement::VisibleRuns() const
{
    QStringList runs;
    const auto add = [&runs](const QString &run) {
        if (!run.isEmpty())
            runs.append(run);
    };
    // Gives the text when the wrapped object is itself a text node; the DOM defines no node value
    // for elements.
    add(GetNodeValue());
    for (std::shared_ptr<INode> child = GetFirstChild(); child; child = child->GetNextSibling()) {
        if (child->GetNodeName() != u"tspan") {
            add(child->GetNodeValue());
        } else if (SvgQuery<IElement>(child) && !IsHiddenTSpan(child)) {
            // A hidden tspan is left out with everything in it.
            for (std::shared_ptr<INode> inner = child->GetFirstChild(); inner;
                 inner = inner->GetNextSibling())
                add(inner->GetNodeValue());
        }
    }
    return runs;
}

QString TSvgTextContentElement::GetText()
{
    // An empty text doubles as the mark for "not read yet", so it is read again on each call.
    // Changes that do not go through SetText on this wrapper do not reach a text already kept.
    if (m_text.isEmpty())
        m_text = VisibleRuns().join(QString());
    return m_text;
}

TSvgBounds TSvgTextContentElement::GetTextBounds()
{
    // Left and Right both zero stand for "not measured yet". A text without any measurable
    // character keeps these zeros and is measured again on each call.
    if (m_bounds.Left == 0 && m_bounds.Right == 0)
        m_bounds = GetCharRangeBounds(0, GetNumberOfChars() - 1);
    return m_bounds;
}

TSvgBounds TSvgTextContentElement::GetCharRangeBounds(int first, int last) const
{
    const int count = GetNumberOfChars();
    // Brings the range inside the text: with 5 characters, 3 to 9 becomes 3 to 4. A first index of
    // 7 becomes 5, which lies beyond the last, 4, so the loop does not run.
    first = std::max(std::min(first, count), 0);
    last = std::min(count - 1, last);
    // Start values outside any expected coordinate; finding them unchanged after the loop means
    // that no character was counted.
    const double none = double(INT_MAX);
    const double noneNegative = double(INT_MIN);
    double left = none;
    double top = none;
    double right = noneNegative;
    double bottom = noneNegative;
    for (int i = first; i <= last; ++i) {
        const std::shared_ptr<ISvgRect> extent = GetExtentOfChar(i);
        if (!extent)
            continue;
        const double x = extent->GetX();
        const double y = extent->GetY();
        const double width = extent->GetWidth();
        const double height = extent->GetHeight();
        // A character without an area would stretch the box to its position though nothing is seen
        // there.
        if (width == 0 || height == 0)
            continue;
        left = std::min(left, x);
        top = std::min(top, y);
        right = std::max(right, x + width);
        bottom = std::max(bottom, y + height);
    }
    // Without a counted character the result is a box of zeros and not the start values, which
    // GetTextBounds relies on.
    if (left == none && right == noneNegative)
        left = right = 0;
    if (top == none && bottom == noneNegative)
        top = bottom = 0;
    return { left, top, right, bottom };
}

void TSvgTextContentElement::GetTextRuns(TCustom2DStringArray &table) const
{
    table.SetRowCount(0);
    // Index of the run's first character within the whole element: the runs "ab" and "cde" cover
    // the characters 0 to 1 and 2 to 4.
    int start = 0;
    for (const QString &run : VisibleRuns()) {
        const int length = int(run.size());
        const TSvgBounds bounds = GetCharRangeBounds(start, start + length - 1);
        table.AddRow({ run, FloatToStrDot(bounds.Left), FloatToStrDot(bounds.Top),
            FloatToStrDot(bounds.Right), FloatToStrDot(bounds.Bottom) });
        start += length;
    }
}

void TSvgTextContentElement::SetText(const QString &value)
{
    // Both caches go first, since GetText and GetTextBounds would otherwise keep answering for the
    // old text.
    m_text.clear();
    m_bounds = {};
    const std::shared_ptr<INode> first = GetFirstChild();
    if (!first) {
        const std::shared_ptr<ISvgTextContentElement> text
            = GetOwnerDocument()->CreateTextNode(value);
        text->SetNodeValue(value);
        AppendChild(text);
        return;
    }
    if (first->GetNodeName() != u"tspan") {
        first->SetNodeValue(value);
    } else if (SvgQuery<IElement>(first) && !IsHiddenTSpan(first)) {
        // Writing into the tspan's first node and dropping the rest keeps the tspan itself, and
        // with it its position and style.
        if (const std::shared_ptr<INode> inner = first->GetFirstChild()) {
            inner->SetNodeValue(value);
            RemoveLaterSiblings(inner);
        }
    }
    // Removes the remaining children so that no old text follows the new one.
    RemoveLaterSiblings(first);
}

TSvgTextElement::TSvgTextElement(TSvgDispatch object)
    : TSvgTextPositioningElement(object)
    , TSvgLocatableHolder(object)
{
}

ISvgBasePtr TSvgTextElement::QueryInterface(const std::type_info &iid) const
{
    if (ISvgBasePtr locatable = Locatable(iid))
        return locatable;
    return TSvgTextPositioningElement::QueryInterface(iid);
}

// ---- module routines

std::shared_ptr<ISvgElement> WrapSvgNode(const TSvgDispatch &object)
{
    // Passing null through lets the navigation methods return it as the end of a sibling list or
    // of the tree.
    if (!object)
        return nullptr;
    // Names are compared exactly, so one that differs in case gets the general class at the end.
    const QString name = NodeOf(object, "nodeName").NodeName();
    if (name == u"svg")
        return std::make_shared<TSvgSvgElement>(object);
    if (name == u"rect")
        return std::make_shared<TSvgRectElement>(object);
    if (name == u"ellipse")
        return std::make_shared<TSvgEllipseElement>(object);
    if (name == u"text")
        return std::make_shared<TSvgTextElement>(object);
    if (name == u"textPath")
        return std::make_shared<TSvgTextPathElement>(object);
    if (name == u"polygon")
        return std::make_shared<TSvgPolygonElement>(object);
    if (name == u"path")
        return std::make_shared<TSvgPathElement>(object);
    if (name == u"tspan")
        return std::make_shared<TSvgTSpanElement>(object);
    if (name == u"g")
        return std::make_shared<TSvgGElement>(object);
    // Other nodes end up here, among them text nodes and documents, so having this wrapper does
    // not prove that a node is an element.
    return std::make_shared<TSvgElement>(object);
}

// Returns the upright box around the transformed one. A quarter turn with a = 0, b = 1, c = -1, d
// = 0 and no shift takes the box 0, 0, 10, 5 to -5, 0, 0, 10.
TSvgBounds TransformSvgBounds(const TSvgBounds &bounds, const std::shared_ptr<ISvgMatrix> &matrix)
{
    if (!matrix)
        throw ESvgDomError(u"TransformSvgBounds: no matrix"_s);
    const double a = matrix->GetA();
    const double b = matrix->GetB();
    const double c = matrix->GetC();
    const double d = matrix->GetD();
    const double e = matrix->GetE();
    const double f = matrix->GetF();
    // All four corners are needed, because under rotation or skew any of them may become the
    // outermost on a side.
    const std::pair<double, double> corners[] = {
        { bounds.Left, bounds.Top },
        { bounds.Right, bounds.Top },
        { bounds.Right, bounds.Bottom },
        { bounds.Left, bounds.Bottom },
    };
    // Starts inside out near the limits of double, so that the first corner replaces all four
    // edges.
    TSvgBounds result { 1.7E308, 1.7E308, -1.7E308, -1.7E308 };
    for (const auto &[x, y] : corners) {
        const double tx = a * x + c * y + e;
        const double ty = b * x + d * y + f;
        result.Left = std::min(result.Left, tx);
        result.Top = std::min(result.Top, ty);
        result.Right = std::max(result.Right, tx);
        result.Bottom = std::max(result.Bottom, ty);
    }
    return result;
}
