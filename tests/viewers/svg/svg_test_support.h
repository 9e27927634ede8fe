#pragma once

// Drawings for the SVG tests: a document model loaded from text, and the
// wrappers of its elements by id.

#include "viewers/svg/zub_svg_objects.h"

#include "support/zub_test_support.h"

#include <QDomDocument>

#include <memory>

namespace svgtest {

struct TDrawing {
    std::shared_ptr<TSvgDom> dom;
    std::shared_ptr<ISvgDocument> document;

    // The element with that id, wrapped by its name.
    std::shared_ptr<ISvgElement> Element(const QString &id) const
    {
        return WrapSvgNode(dom->NodeObject(dom->ElementById(id)));
    }
    template <class I>
    std::shared_ptr<I> Query(const QString &id) const
    {
        return SvgQuery<I>(Element(id));
    }
};

// The body inside an svg root of 400 by 300 user units.
inline TDrawing Drawing(const QString &body, const QString &rootAttributes = QString())
{
    TDrawing drawing;
    drawing.dom = TSvgDom::FromData((QStringLiteral(
        "<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink' "
        "width='400' height='300' viewBox='0 0 400 300' ")
        + rootAttributes + u'>' + body + QStringLiteral("</svg>"))
            .toUtf8());
    drawing.document = std::make_shared<TSvgDocument>(drawing.dom->DocumentObject());
    return drawing;
}

// The element of a parsed document with that id, null for none.
inline QDomElement ElementById(const QDomElement &from, const QString &id)
{
    for (QDomElement element = from.firstChildElement(); !element.isNull();
         element = element.nextSiblingElement()) {
        if (element.attribute(QStringLiteral("id")) == id)
            return element;
        if (const QDomElement found = ElementById(element, id); !found.isNull())
            return found;
    }
    return QDomElement();
}

inline QDomElement ElementById(const QDomDocument &document, const QString &id)
{
    return ElementById(document.documentElement(), id);
}

} // namespace svgtest

inline void PrintTo(const TSvgBounds &b, std::ostream *os)
{
    *os << '(' << b.Left << ", " << b.Top << ", " << b.Right << ", " << b.Bottom << ')';
}
