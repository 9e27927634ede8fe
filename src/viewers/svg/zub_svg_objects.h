#pragma once

// The SVG object layer: small reference-counted wrappers over the objects of
// a drawing's document object model (TSvgDom), one class per kind of DOM
// object, offering typed operations through the interfaces below. Every
// operation that returns an object makes a fresh wrapper; IsSame tells
// whether two wrappers stand for the same DOM object.
//
// Interfaces are asked for with SvgQuery<I>(wrapper), which answers only the
// interfaces that can be asked for (the others are reached as the typed
// results of operations); a query that fails gives null, which is no error.
// Only g, rect, ellipse and text wrappers answer ISvgLocatable, which they
// hand out as an object of its own.
//
// Errors of the DOM (ESvgDomError) reach the caller, except in
// IElement::GetAttribute and in the calls that the DOM makes by index or
// with a single number (IEnumAttributes::Item, INodeList::Item,
// GetExtentOfChar, ISvgPoint::SetX/SetY) and the listener calls: those give
// nothing and raise nothing.

#include "viewers/svg/zub_svg_dom.h"

#include <QString>

#include <memory>
#include <typeinfo>

class TCustom2DStringArray;

// Four doubles in a drawing's user units.
struct TSvgBounds {
    double Left = 0;
    double Top = 0;
    double Right = 0;
    double Bottom = 0;
    friend bool operator==(const TSvgBounds &, const TSvgBounds &) = default;
};

class ISvgBase;
class INode;
class IElement;
class ISvgElement;
class ISvgDocument;
class ISvgTextContentElement;

using ISvgBasePtr = std::shared_ptr<ISvgBase>;

class ISvgBase
{
public:
    static constexpr bool Queryable = true;
    virtual ~ISvgBase() = default;
    // The DOM object the wrapper stands for.
    virtual TSvgDispatch GetDispatch() const = 0;
    // The other wrapper stands for the same DOM object.
    virtual bool IsSame(const ISvgBasePtr &other) const = 0;
    // The object that answers the interface for this wrapper when the
    // wrapper does not implement it itself (a shape's locatable, an
    // element's attribute map); null when there is none.
    virtual ISvgBasePtr QueryInterface(const std::type_info &iid) const = 0;
};

// The interface I of the object, null when it has none. Only interfaces that
// can be asked for may be asked for.
template <class I, class From>
std::shared_ptr<I> SvgQuery(const std::shared_ptr<From> &object)
{
    static_assert(I::Queryable, "this interface is reached only as the result of an operation");
    if (!object)
        return nullptr;
    const ISvgBasePtr base = object;
    if (auto direct = std::dynamic_pointer_cast<I>(base))
        return direct;
    return std::dynamic_pointer_cast<I>(base->QueryInterface(typeid(I)));
}

class ISvgRect : public virtual ISvgBase
{
public:
    static constexpr bool Queryable = false;
    virtual float GetX() const = 0;
    virtual void SetX(float value) = 0;
    virtual float GetY() const = 0;
    virtual void SetY(float value) = 0;
    virtual float GetWidth() const = 0;
    virtual void SetWidth(float value) = 0;
    virtual float GetHeight() const = 0;
    virtual void SetHeight(float value) = 0;
};

class ISvgPoint : public virtual ISvgBase
{
public:
    static constexpr bool Queryable = false;
    virtual float GetX() const = 0;
    virtual void SetX(float value) = 0;
    virtual float GetY() const = 0;
    virtual void SetY(float value) = 0;
};

class ISvgMatrix : public virtual ISvgBase
{
public:
    static constexpr bool Queryable = false;
    virtual float GetA() const = 0;
    virtual float GetB() const = 0;
    virtual float GetC() const = 0;
    virtual float GetD() const = 0;
    virtual float GetE() const = 0;
    virtual float GetF() const = 0;
    // This matrix times the second (the second applies first).
    virtual std::shared_ptr<ISvgMatrix> Multiply(const std::shared_ptr<ISvgMatrix> &second) const = 0;
};

class INodeList : public virtual ISvgBase
{
public:
    static constexpr bool Queryable = false;
    virtual std::shared_ptr<INode> Item(int index) const = 0;
    virtual int GetLength() const = 0;
};

class IAttr;

class IEnumAttributes : public virtual ISvgBase
{
public:
    static constexpr bool Queryable = true;
    virtual std::shared_ptr<IAttr> Item(int index) const = 0;
    virtual int GetLength() const = 0;
};

class ISvgLocatable : public virtual ISvgBase
{
public:
    static constexpr bool Queryable = true;
    virtual std::shared_ptr<ISvgRect> GetBBox() const = 0;
    virtual std::shared_ptr<ISvgMatrix> GetCTM() const = 0;
};

class INode : public virtual ISvgBase
{
public:
    static constexpr bool Queryable = true;
    virtual QString GetNodeValue() const = 0;
    virtual void SetNodeValue(const QString &value) = 0;
    virtual TSvgDispatch GetDomNode() const = 0;
    virtual QString GetNodeName() const = 0;
    virtual int GetNodeType() const = 0;
    virtual std::shared_ptr<INode> GetParentNode() const = 0;
    virtual std::shared_ptr<INode> GetFirstChild() const = 0;
    virtual std::shared_ptr<INode> GetPreviousSibling() const = 0;
    virtual std::shared_ptr<INode> GetNextSibling() const = 0;
    // The node arguments must not be null.
    virtual std::shared_ptr<INode> InsertBefore(
        const std::shared_ptr<INode> &newChild, const std::shared_ptr<INode> &refChild) = 0;
    virtual std::shared_ptr<INode> RemoveChild(const std::shared_ptr<INode> &oldChild) = 0;
    virtual std::shared_ptr<INode> AppendChild(const std::shared_ptr<INode> &newChild) = 0;
    // A new document wrapper on every call.
    virtual std::shared_ptr<ISvgDocument> GetOwnerDocument() const = 0;
};

class IAttr : public virtual INode
{
public:
    static constexpr bool Queryable = false;
    virtual void SetValue(const QString &value) = 0;
    virtual QString GetValue() const = 0;
    // Kept once found.
    virtual std::shared_ptr<IElement> GetOwnerElement() = 0;
    virtual QString GetName() const = 0;
    virtual bool GetSpecified() const = 0;
};

class IElement : public virtual INode
{
public:
    static constexpr bool Queryable = true;
    // Empty for text and document nodes, and when the DOM refuses the call.
    virtual QString GetAttribute(const QString &name) const = 0;
    virtual void SetAttribute(const QString &name, const QString &value) = 0;
    // One property of the "style" attribute: what follows the first colon
    // of the first item whose key is the name, untrimmed ("stroke:blue;
    // fill: red" gives " red" for fill); empty when there is none.
    virtual QString GetStyle(const QString &name) const = 0;
    // Replaces that item by "name:value", or adds it at the end.
    virtual void SetStyle(const QString &name, const QString &value) = 0;
    // The element's attribute, else that of the nearest ancestor that has a
    // non-empty one.
    virtual QString GetInheritedAttribute(const QString &name) const = 0;
    virtual QString GetInheritedStyle(const QString &name) const = 0;
    virtual std::shared_ptr<INodeList> GetElementsByTagName(const QString &name) const = 0;
};

// x, y, width and height read and written as SVG number texts: a missing
// or non-numeric attribute, or one with a unit ("12px", "50%"), gives 0.
class ISvgElement : public virtual IElement
{
public:
    static constexpr bool Queryable = true;
    virtual double GetX() const = 0;
    virtual void SetX(double value) = 0;
    virtual double GetY() const = 0;
    virtual void SetY(double value) = 0;
    virtual double GetWidth() const = 0;
    virtual void SetWidth(double value) = 0;
    virtual double GetHeight() const = 0;
    virtual void SetHeight(double value) = 0;
};

class ISvgGElement : public virtual ISvgElement
{
public:
    static constexpr bool Queryable = true;
};

class ISvgRectElement : public virtual ISvgElement
{
public:
    static constexpr bool Queryable = true;
};

class ISvgPathElement : public virtual ISvgElement
{
public:
    static constexpr bool Queryable = true;
};

class ISvgPolygonElement : public virtual ISvgElement
{
public:
    static constexpr bool Queryable = true;
};

class ISvgEllipseElement : public virtual ISvgElement
{
public:
    static constexpr bool Queryable = true;
    virtual double GetCx() const = 0;
    virtual void SetCx(double value) = 0;
    virtual double GetCy() const = 0;
    virtual void SetCy(double value) = 0;
    virtual double GetRx() const = 0;
    virtual void SetRx(double value) = 0;
    virtual double GetRy() const = 0;
    virtual void SetRy(double value) = 0;
};

class ISvgTextContentElement : public virtual ISvgElement
{
public:
    static constexpr bool Queryable = true;
    // Nothing for an index outside the text.
    virtual std::shared_ptr<ISvgRect> GetExtentOfChar(int index) const = 0;
    virtual int GetNumberOfChars() const = 0;
    // The visible text: the element's own node value, then, child by child,
    // the node values of its children, of a visible tspan those of the
    // tspan's children. Kept once built.
    virtual QString GetText() = 0;
    // Replaces the text (first child, or the first child of a first tspan);
    // the later children go.
    virtual void SetText(const QString &value) = 0;
    // The bounds of all characters, kept once computed.
    virtual TSvgBounds GetTextBounds() = 0;
    // The union of the extents of the characters first to last (cut to the
    // characters there are); characters of zero width or height count not;
    // all zero when none counts.
    virtual TSvgBounds GetCharRangeBounds(int first, int last) const = 0;
    // Empties the table and adds a row per non-empty run of the visible
    // text: the run, then Left, Top, Right and Bottom of its characters.
    virtual void GetTextRuns(TCustom2DStringArray &table) const = 0;
};

class ISvgTextPositioningElement : public virtual ISvgTextContentElement
{
public:
    static constexpr bool Queryable = true;
};

class ISvgTSpanElement : public virtual ISvgTextContentElement
{
public:
    static constexpr bool Queryable = true;
};

class ISvgTextElement : public virtual ISvgTextContentElement
{
public:
    static constexpr bool Queryable = true;
};

class ISvgTextPathElement : public virtual ISvgTextContentElement
{
public:
    static constexpr bool Queryable = false;
};

class ISvgEventTarget : public virtual ISvgBase
{
public:
    static constexpr bool Queryable = false;
    virtual void AddEventListener(
        const QString &eventType, const std::shared_ptr<ISvgDomListener> &listener, bool useCapture)
        = 0;
    virtual void RemoveEventListener(
        const QString &eventType, const std::shared_ptr<ISvgDomListener> &listener, bool useCapture)
        = 0;
};

class ISvgSvgElement : public virtual ISvgElement
{
public:
    static constexpr bool Queryable = false;
    virtual void SetCurrentScale(float value) = 0;
    virtual float GetCurrentScale() const = 0;
    // The DOM's own matrix object, not wrapped.
    virtual TSvgDispatch GetCTM() const = 0;
    virtual void AddEventListener(
        const QString &eventType, const std::shared_ptr<ISvgDomListener> &listener, bool useCapture)
        = 0;
    virtual void RemoveEventListener(
        const QString &eventType, const std::shared_ptr<ISvgDomListener> &listener, bool useCapture)
        = 0;
    // The DOM's own node object, not wrapped; null when there is none.
    virtual TSvgDispatch GetElementById(const QString &id) const = 0;
    // Writing its x and y moves the view.
    virtual std::shared_ptr<ISvgPoint> GetCurrentTranslate() const = 0;
};

class IDocument : public virtual INode
{
public:
    static constexpr bool Queryable = false;
    virtual std::shared_ptr<IElement> CreateElement(const QString &tagName) const = 0;
    virtual std::shared_ptr<ISvgTextContentElement> CreateTextNode(const QString &data) const = 0;
};

class ISvgDocument : public virtual IDocument
{
public:
    static constexpr bool Queryable = false;
    // The root svg element, the same wrapper on every call once found.
    virtual std::shared_ptr<ISvgSvgElement> GetRootElement() = 0;
};

// ---- the wrapper classes

class TSvgBase : public virtual ISvgBase
{
public:
    explicit TSvgBase(TSvgDispatch object);
    TSvgDispatch GetDispatch() const override;
    bool IsSame(const ISvgBasePtr &other) const override;
    ISvgBasePtr QueryInterface(const std::type_info &iid) const override;

protected:
    // The DOM object as the kind the operation needs; raises ESvgDomError
    // when it is not of that kind (as a call of an unknown member does).
    template <class T>
    T &As(const char *member) const;

private:
    TSvgDispatch m_object;
};

class TSvgRect : public TSvgBase, public virtual ISvgRect
{
public:
    using TSvgBase::TSvgBase;
    float GetX() const override;
    void SetX(float value) override;
    float GetY() const override;
    void SetY(float value) override;
    float GetWidth() const override;
    void SetWidth(float value) override;
    float GetHeight() const override;
    void SetHeight(float value) override;
};

class TSvgPoint : public TSvgBase, public virtual ISvgPoint
{
public:
    using TSvgBase::TSvgBase;
    float GetX() const override;
    void SetX(float value) override;
    float GetY() const override;
    void SetY(float value) override;
};

class TSvgMatrix : public TSvgBase, public virtual ISvgMatrix
{
public:
    using TSvgBase::TSvgBase;
    float GetA() const override;
    float GetB() const override;
    float GetC() const override;
    float GetD() const override;
    float GetE() const override;
    float GetF() const override;
    std::shared_ptr<ISvgMatrix> Multiply(const std::shared_ptr<ISvgMatrix> &second) const override;
};

class TNodeList : public TSvgBase, public virtual INodeList
{
public:
    using TSvgBase::TSvgBase;
    std::shared_ptr<INode> Item(int index) const override;
    int GetLength() const override;
};

class TAttributes : public TSvgBase, public virtual IEnumAttributes
{
public:
    using TSvgBase::TSvgBase;
    std::shared_ptr<IAttr> Item(int index) const override;
    int GetLength() const override;
};

class TSvgLocatable : public TSvgBase, public virtual ISvgLocatable
{
public:
    using TSvgBase::TSvgBase;
    std::shared_ptr<ISvgRect> GetBBox() const override;
    std::shared_ptr<ISvgMatrix> GetCTM() const override;
};

class TNode : public TSvgBase, public virtual INode
{
public:
    using TSvgBase::TSvgBase;
    QString GetNodeValue() const override;
    void SetNodeValue(const QString &value) override;
    TSvgDispatch GetDomNode() const override;
    QString GetNodeName() const override;
    int GetNodeType() const override;
    std::shared_ptr<INode> GetParentNode() const override;
    std::shared_ptr<INode> GetFirstChild() const override;
    std::shared_ptr<INode> GetPreviousSibling() const override;
    std::shared_ptr<INode> GetNextSibling() const override;
    std::shared_ptr<INode> InsertBefore(
        const std::shared_ptr<INode> &newChild, const std::shared_ptr<INode> &refChild) override;
    std::shared_ptr<INode> RemoveChild(const std::shared_ptr<INode> &oldChild) override;
    std::shared_ptr<INode> AppendChild(const std::shared_ptr<INode> &newChild) override;
    std::shared_ptr<ISvgDocument> GetOwnerDocument() const override;
};

class TAttr : public TNode, public virtual IAttr
{
public:
    using TNode::TNode;
    void SetValue(const QString &value) override;
    QString GetValue() const override;
    std::shared_ptr<IElement> GetOwnerElement() override;
    QString GetName() const override;
    bool GetSpecified() const override;

private:
    std::shared_ptr<IElement> m_ownerElement;
};

class TDocument : public TNode, public virtual IDocument
{
public:
    using TNode::TNode;
    std::shared_ptr<IElement> CreateElement(const QString &tagName) const override;
    std::shared_ptr<ISvgTextContentElement> CreateTextNode(const QString &data) const override;
};

class TSvgDocument : public TDocument, public virtual ISvgDocument
{
public:
    using TDocument::TDocument;
    std::shared_ptr<ISvgSvgElement> GetRootElement() override;

private:
    std::shared_ptr<ISvgSvgElement> m_rootElement;
};

class TElement : public TNode, public virtual IElement
{
public:
    explicit TElement(TSvgDispatch object);
    ISvgBasePtr QueryInterface(const std::type_info &iid) const override;
    QString GetAttribute(const QString &name) const override;
    void SetAttribute(const QString &name, const QString &value) override;
    QString GetStyle(const QString &name) const override;
    void SetStyle(const QString &name, const QString &value) override;
    QString GetInheritedAttribute(const QString &name) const override;
    QString GetInheritedStyle(const QString &name) const override;
    std::shared_ptr<INodeList> GetElementsByTagName(const QString &name) const override;

private:
    std::shared_ptr<IEnumAttributes> m_attributes;
};

class TSvgElement : public TElement, public virtual ISvgElement
{
public:
    using TElement::TElement;
    double GetX() const override;
    void SetX(double value) override;
    double GetY() const override;
    void SetY(double value) override;
    double GetWidth() const override;
    void SetWidth(double value) override;
    double GetHeight() const override;
    void SetHeight(double value) override;

protected:
    double NumberAttribute(const QString &name) const;
    void SetNumberAttribute(const QString &name, double value);
};

// Hands out a TSvgLocatable over the same DOM object.
class TSvgLocatableHolder
{
protected:
    explicit TSvgLocatableHolder(const TSvgDispatch &object);
    ISvgBasePtr Locatable(const std::type_info &iid) const;

private:
    std::shared_ptr<ISvgLocatable> m_locatable;
};

class TSvgGElement : public TSvgElement, public virtual ISvgGElement, private TSvgLocatableHolder
{
public:
    explicit TSvgGElement(TSvgDispatch object);
    ISvgBasePtr QueryInterface(const std::type_info &iid) const override;
};

class TSvgRectElement : public TSvgElement, public virtual ISvgRectElement, private TSvgLocatableHolder
{
public:
    explicit TSvgRectElement(TSvgDispatch object);
    ISvgBasePtr QueryInterface(const std::type_info &iid) const override;
};

class TSvgEllipseElement : public TSvgElement,
                           public virtual ISvgEllipseElement,
                           private TSvgLocatableHolder
{
public:
    explicit TSvgEllipseElement(TSvgDispatch object);
    ISvgBasePtr QueryInterface(const std::type_info &iid) const override;
    double GetCx() const override;
    void SetCx(double value) override;
    double GetCy() const override;
    void SetCy(double value) override;
    double GetRx() const override;
    void SetRx(double value) override;
    double GetRy() const override;
    void SetRy(double value) override;
};

class TSvgPathElement : public TSvgElement, public virtual ISvgPathElement
{
public:
    using TSvgElement::TSvgElement;
};

class TSvgPolygonElement : public TSvgElement, public virtual ISvgPolygonElement
{
public:
    using TSvgElement::TSvgElement;
};

class TSvgSvgElement : public TSvgElement,
                       public virtual ISvgEventTarget,
                       public virtual ISvgSvgElement
{
public:
    using TSvgElement::TSvgElement;
    void SetCurrentScale(float value) override;
    float GetCurrentScale() const override;
    TSvgDispatch GetCTM() const override;
    void AddEventListener(const QString &eventType, const std::shared_ptr<ISvgDomListener> &listener,
        bool useCapture) override;
    void RemoveEventListener(const QString &eventType,
        const std::shared_ptr<ISvgDomListener> &listener, bool useCapture) override;
    TSvgDispatch GetElementById(const QString &id) const override;
    std::shared_ptr<ISvgPoint> GetCurrentTranslate() const override;
};

class TSvgTextContentElement : public TSvgElement, public virtual ISvgTextContentElement
{
public:
    using TSvgElement::TSvgElement;
    std::shared_ptr<ISvgRect> GetExtentOfChar(int index) const override;
    int GetNumberOfChars() const override;
    QString GetText() override;
    void SetText(const QString &value) override;
    TSvgBounds GetTextBounds() override;
    TSvgBounds GetCharRangeBounds(int first, int last) const override;
    void GetTextRuns(TCustom2DStringArray &table) const override;

private:
    QStringList VisibleRuns() const;

    QString m_text;
    TSvgBounds m_bounds;
};

class TSvgTextPositioningElement : public TSvgTextContentElement,
                                   public virtual ISvgTextPositioningElement
{
public:
    using TSvgTextContentElement::TSvgTextContentElement;
};

class TSvgTSpanElement : public TSvgTextPositioningElement, public virtual ISvgTSpanElement
{
public:
    using TSvgTextPositioningElement::TSvgTextPositioningElement;
};

class TSvgTextElement : public TSvgTextPositioningElement,
                        public virtual ISvgTextElement,
                        private TSvgLocatableHolder
{
public:
    explicit TSvgTextElement(TSvgDispatch object);
    ISvgBasePtr QueryInterface(const std::type_info &iid) const override;
};

class TSvgTextPathElement : public TSvgTextContentElement, public virtual ISvgTextPathElement
{
public:
    using TSvgTextContentElement::TSvgTextContentElement;
};

// The wrapper of a node by its node name: svg, rect, ellipse, text,
// textPath, polygon, path, tspan and g get their own classes, every other
// node (circle, line, text nodes, the document node) a plain TSvgElement.
// Null for no object.
std::shared_ptr<ISvgElement> WrapSvgNode(const TSvgDispatch &object);

// The box of the rectangle after the matrix: its four corners transformed
// (a·x + c·y + e, b·x + d·y + f), the smallest rectangle around them. Raises
// ESvgDomError for a null matrix.
TSvgBounds TransformSvgBounds(const TSvgBounds &bounds, const std::shared_ptr<ISvgMatrix> &matrix);
