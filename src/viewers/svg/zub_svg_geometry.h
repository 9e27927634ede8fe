#pragma once

// The geometry of SVG elements as our document model computes it: lengths,
// number lists, transform lists, path data, shape outlines, and the style
// properties (inline style, style sheets, presentation attributes) that
// decide how an element is painted.

#include <QDomElement>
#include <QHash>
#include <QList>
#include <QPainterPath>
#include <QPolygonF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QTransform>

#include <optional>

// What a percentage of a length is taken of.
enum class TSvgLengthAxis { X, Y, Other };

struct TSvgLengthContext {
    // The size of the viewport that percentages refer to, in user units.
    QSizeF viewport { 100, 100 };
    // The font size that "em" and "ex" refer to, in user units.
    double fontSize = 16;
};

// A length with an optional unit: px, pt, pc, mm, cm and in at 96 pixels per
// inch, em and ex of the context's font size, % of the viewport. Nothing for
// a text that is not one length.
std::optional<double> ParseSvgLength(
    QStringView text, TSvgLengthAxis axis = TSvgLengthAxis::Other, const TSvgLengthContext &context = {});
// The same, with a default for a missing or unreadable length.
double SvgLength(QStringView text, double defaultValue, TSvgLengthAxis axis = TSvgLengthAxis::Other,
    const TSvgLengthContext &context = {});
// Numbers separated by blanks and/or one comma; reading stops at the first
// item that is not a number.
QList<double> ParseSvgNumberList(QStringView text);
// Lengths separated in the same way (the x, y, dx and dy of texts).
QList<double> ParseSvgLengthList(
    QStringView text, TSvgLengthAxis axis, const TSvgLengthContext &context);

// A transform list ("translate(10 5) rotate(45, 5, 5)"), as the matrix that
// maps the element's user units into its parent's. A list with an error
// gives the identity, as renderers do.
QTransform ParseSvgTransform(QStringView text);
// Path data; reading stops at the first error, what was read so far stays.
QPainterPath ParseSvgPathData(QStringView text);
// The points of a polyline or polygon; an odd last coordinate is dropped.
QPolygonF ParseSvgPoints(QStringView text);

// A view box "x y width height" (blanks and/or commas); nothing when it is
// missing, unreadable or not positive.
std::optional<QRectF> ParseSvgViewBox(QStringView text);
// The mapping of a view box into a viewport of the given size under a
// preserveAspectRatio value (default "xMidYMid meet").
QTransform SvgViewBoxTransform(const QRectF &viewBox, const QSizeF &viewport, QStringView aspectRatio);

// The basic shapes and path (rect, circle, ellipse, line, polyline, polygon,
// path).
bool IsSvgShapeTag(const QString &tagName);
// Elements that are never drawn where they stand (definitions, resources,
// metadata); what they hold may be drawn through a reference.
bool IsSvgNeverRenderedTag(const QString &tagName);

// The outline of a basic shape or path in its own user units (rect, circle,
// ellipse, line, polyline, polygon, path); an empty path for other elements.
QPainterPath SvgShapeOutline(const QDomElement &element, const TSvgLengthContext &context);

// The style rules of a document's style sheets (the "style" elements):
// selectors made of a type, classes and an id ("text.label", ".st0", "#a",
// "*"), in comma lists. Rules with other selectors are left out.
class TSvgStyleSheet
{
public:
    void Clear();
    void AddSheet(const QString &css);
    // The value the sheet gives the element for the property (empty: none).
    QString Value(const QDomElement &element, const QString &name) const;
    bool IsEmpty() const { return m_rules.isEmpty(); }

private:
    struct Selector {
        QString type; // empty or "*": any
        QString id;
        QStringList classes;
        int specificity = 0;
    };
    struct Rule {
        Selector selector;
        int order = 0;
        QHash<QString, QString> declarations;
    };
    static bool Matches(const Selector &selector, const QDomElement &element);

    QList<Rule> m_rules;
};

// The declarations of a "style" attribute, names and values trimmed.
QHash<QString, QString> ParseSvgStyleDeclarations(QStringView style);

// How an element's properties are found: its inline style, then the style
// sheet, then its presentation attribute.
class TSvgStyleResolver
{
public:
    explicit TSvgStyleResolver(const TSvgStyleSheet *sheet = nullptr)
        : m_sheet(sheet)
    {
    }
    // The element's own value ("inherit" counts as none).
    QString Own(const QDomElement &element, const QString &name) const;
    // The own value, else, for inherited properties, that of the nearest
    // ancestor element that has one; defaultValue when none has.
    QString Computed(const QDomElement &element, const QString &name, bool inherited,
        const QString &defaultValue = {}) const;
    // display is "none" on the element itself.
    bool IsDisplayNone(const QDomElement &element) const;

private:
    const TSvgStyleSheet *m_sheet;
};
