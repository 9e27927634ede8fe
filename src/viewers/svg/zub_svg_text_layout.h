#pragma once

// Where the characters of an SVG text element stand: the rendered characters
// (what "display: none" hides and the white space that the renderer drops
// are left out), each with its cell (advance by ascent plus descent, in the
// text element's user units) and the element its text node sits in.
//
// Measuring takes the fonts of the GUI application: it needs a
// QGuiApplication.

#include "viewers/svg/zub_svg_geometry.h"

#include <QDomElement>
#include <QFont>
#include <QList>
#include <QRectF>

#include <functional>

struct TSvgCharCell {
    // The element whose text node holds the character (text, tspan,
    // textPath, a).
    QDomElement owner;
    QChar character;
    // From the start of the character's advance to its end, from the font's
    // ascent above the baseline to its descent below; empty for a character
    // that is not placed (beyond the end of its text path).
    QRectF cell;
};

struct TSvgTextLayoutContext {
    const TSvgStyleResolver *styles = nullptr;
    // The size of the viewport percentages refer to.
    QSizeF viewport { 100, 100 };
    // Finds the element of a reference ("#id"), for text paths.
    std::function<QDomElement(const QString &reference)> resolveReference;
};

// The element's font size in user units (inherited, 16 by default).
double SvgFontSize(const QDomElement &element, const TSvgTextLayoutContext &context);
// The font the element's text is measured with: its family list, weight and
// style, at the pixel size kSvgMeasureSize (the cells are scaled from there,
// so that hinting and rounding do not change them).
QFont SvgMeasureFont(const QDomElement &element, const TSvgTextLayoutContext &context);
inline constexpr int kSvgMeasureSize = 1000;

// The characters of the text element (or the text element around a tspan,
// textPath or a) in rendering order.
QList<TSvgCharCell> LayoutSvgText(const QDomElement &textElement, const TSvgTextLayoutContext &context);

// Whether the element is a text content element (text, tspan, textPath) and
// whether it sits in a text element.
bool IsSvgTextContentTag(const QString &tagName);
