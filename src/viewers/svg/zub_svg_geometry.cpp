/*
 * Turns the text of SVG attributes and style sheets into Qt values: lengths, transforms, painter
 * paths, view box mappings and style properties. The scanners in the unnamed namespace take a text
 * and a position and move the position only past what they could read, which lets the list,
 * transform and path parsers chain them. SvgShapeOutline uses those parsers to build an element's
 * geometry. On the style side, AddSheet stores simple CSS rules in m_rules, and the resolver
 * weighs them against the style attribute and plain attributes. Bad input shows up as an empty,
 * default or partial result.
 */
#include "viewers/svg/zub_svg_geometry.h"

#include <QLocale>
#include <QtMath>

#include <cmath>

using namespace Qt::StringLiterals;

namespace
{

bool IsBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
}

void SkipBlanks(QStringView text, qsizetype &pos)
{
    while (pos < text.size() && IsBlank(text.at(pos)))
        ++pos;
}

// Blanks, at most one comma, blanks.
void SkipSeparator(QStringView text, qsizetype &pos)
{
    SkipBlanks(text, pos);
    // A second comma stays unread, so "1,,2" ends a number list after the 1.
    if (pos < text.size() && text.at(pos) == u',') {
        ++pos;
        SkipBlanks(text, pos);
    }
}

bool IsDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// One number of the SVG grammar at pos ("-1.5e3", ".5", "1." ), without the
// blanks before it. pos moves behind it only when one was read.
bool ScanNumber(QStringView text, qsizetype &pos, double &value)
{
    // The scan runs ahead on a copy, so the early returns leave pos and value untouched; callers
    // rely on that.
    qsizetype p = pos;
    const qsizetype n = text.size();
    if (p < n && (text.at(p) == u'+' || text.at(p) == u'-'))
        ++p;
    // Digits on either side of the point will do, but there must be one: a lone "-" or "." is no
    // number.
    bool digits = false;
    while (p < n && IsDigit(text.at(p))) {
        ++p;
        digits = true;
    }
    // A number holds one point at most, so "0.5.5" reads as 0.5 and then .5, just as "10-5" reads
    // as 10 and then -5.
    if (p < n && text.at(p) == u'.') {
        ++p;
        while (p < n && IsDigit(text.at(p))) {
            ++p;
            digits = true;
        }
    }
    if (!digits)
        return false;
    // An exponent only when digits follow ("1em" is one em, not 1e...).
    if (p < n && (text.at(p) == u'e' || text.at(p) == u'E')) {
        qsizetype e = p + 1;
        if (e < n && (text.at(e) == u'+' || text.at(e) == u'-'))
            ++e;
        if (e < n && IsDigit(text.at(e))) {
            while (e < n && IsDigit(text.at(e)))
                ++e;
            p = e;
        }
    }
    bool ok = false;
    // The C locale keeps the point as the decimal sign whatever the user's locale is. The finite
    // check turns away numbers too large for a double, such as 1e999.
    const double read = QLocale::c().toDouble(text.mid(pos, p - pos), &ok);
    if (!ok || !std::isfinite(read))
        return false;
    value = read;
    pos = p;
    return true;
}

// Gives the pixels in one unit, at 96 pixels to the inch: 72pt is 72 * 96 / 72 = 96. Unit names
// are compared case-sensitively, and an unknown one sets ok to false.
double UnitFactor(QStringView unit, TSvgLengthAxis axis, const TSvgLengthContext &context, bool &ok)
{
    ok = true;
    if (unit.isEmpty() || unit == u"px")
        return 1;
    if (unit == u"pt")
        return 96.0 / 72.0;
    if (unit == u"pc")
        return 16;
    if (unit == u"mm")
        return 96.0 / 25.4;
    if (unit == u"cm")
        return 96.0 / 2.54;
    if (unit == u"in")
        return 96;
    if (unit == u"em")
        return context.fontSize;
    if (unit == u"ex")
        return context.fontSize / 2;
    if (unit == u"%") {
        const double w = context.viewport.width();
        const double h = context.viewport.height();
        switch (axis) {
        case TSvgLengthAxis::X:
            return w / 100;
        case TSvgLengthAxis::Y:
            return h / 100;
        case TSvgLengthAxis::Other:
            // A length along neither axis, such as a circle's radius, refers to the root mean
            // square of both sides: in a viewport of 300 by 400, 10% is 10 * 353.55 / 100, about
            // 35.4.
            return std::sqrt((w * w + h * h) / 2) / 100;
        }
    }
    ok = false;
    return 0;
}

// One length at pos, with its unit.
bool ScanLength(QStringView text, qsizetype &pos, TSvgLengthAxis axis,
    const TSvgLengthContext &context, double &value)
{
    qsizetype p = pos;
    double number = 0;
    if (!ScanNumber(text, p, number))
        return false;
    const qsizetype unitStart = p;
    // The whole run of letters is taken as the unit, so "10pxx" fails instead of being read as
    // 10px with a rest.
    while (p < text.size() && (text.at(p).isLetter() || text.at(p) == u'%'))
        ++p;
    bool ok = false;
    const double factor = UnitFactor(text.mid(unitStart, p - unitStart), axis, context, ok);
    if (!ok)
        return false;
    value = number * factor;
    pos = p;
    return true;
}

// The arc of the path data as cubic curves (endpoint to centre
// parameterisation of the SVG implementation notes).
void AddArc(QPainterPath &path, QPointF from, double rx, double ry, double angle, bool largeArc,
    bool sweep, QPointF to)
{
    // Equal end points fix no ellipse, so nothing is drawn. A zero radius, tested below, gives a
    // straight line and must not reach the divisions further down.
    if (from == to)
        return;
    rx = std::abs(rx);
    ry = std::abs(ry);
    if (rx == 0 || ry == 0) {
        path.lineTo(to);
        return;
    }
    const double phi = qDegreesToRadians(angle);
    const double cosPhi = std::cos(phi);
    const double sinPhi = std::sin(phi);
    const double dx = (from.x() - to.x()) / 2;
    const double dy = (from.y() - to.y()) / 2;
    // (x1, y1) is half the chord from end to start, turned into the axes of the ellipse, with the
    // middle of the chord as origin.
    const double x1 = cosPhi * dx + sinPhi * dy;
    const double y1 = -sinPhi * dx + cosPhi * dy;
    const double lambda = (x1 * x1) / (rx * rx) + (y1 * y1) / (ry * ry);
    // A lambda above 1 means the radii are too short to span both ends, so both grow by the same
    // factor until they just do. From (0, 0) to (10, 0) with radii of 2, lambda is 25 / 4 = 6.25
    // and both become 2 * 2.5 = 5.
    if (lambda > 1) {
        rx *= std::sqrt(lambda);
        ry *= std::sqrt(lambda);
    }
    const double num = rx * rx * ry * ry - rx * rx * y1 * y1 - ry * ry * x1 * x1;
    const double den = rx * rx * y1 * y1 + ry * ry * x1 * x1;
    // After such growth num is 0 in theory, but rounding can push it below; the max keeps the
    // square root real.
    double coef = den > 0 ? std::sqrt(std::max(0.0, num / den)) : 0;
    // Two centres usually fit, one on each side of the chord; comparing the flags picks the side.
    if (largeArc == sweep)
        coef = -coef;
    const double cxp = coef * rx * y1 / ry;
    const double cyp = -coef * ry * x1 / rx;
    const double cx = cosPhi * cxp - sinPhi * cyp + (from.x() + to.x()) / 2;
    const double cy = sinPhi * cxp + cosPhi * cyp + (from.y() + to.y()) / 2;
    const auto angleOf = [](double ux, double uy, double vx, double vy) {
        return std::atan2(ux * vy - uy * vx, ux * vx + uy * vy);
    };
    const double theta = angleOf(1, 0, (x1 - cxp) / rx, (y1 - cyp) / ry);
    // atan2 gives a turn between -pi and pi, which may run against the wanted direction. With
    // sweep a turn of -90 degrees becomes 270, without it 90 becomes -270.
    double delta = angleOf((x1 - cxp) / rx, (y1 - cyp) / ry, (-x1 - cxp) / rx, (-y1 - cyp) / ry);
    if (!sweep && delta > 0)
        delta -= 2 * M_PI;
    else if (sweep && delta < 0)
        delta += 2 * M_PI;

    // One curve for each quarter turn or part of it. Subtracting 1e-9 keeps a rounding error from
    // adding a curve: a half turn gives 2, not 3.
    const int segments = std::max(1, int(std::ceil(std::abs(delta) / (M_PI / 2) - 1e-9)));
    const double step = delta / segments;
    // The length of the control arms on the unit circle for one step, about 0.5523 for a quarter
    // turn.
    const double k = 4.0 / 3.0 * std::tan(step / 4);
    // A point of the unit circle, scaled, rotated and moved onto the ellipse.
    const auto map = [&](double ux, double uy) {
        const double ex = rx * ux;
        const double ey = ry * uy;
        return QPointF(cosPhi * ex - sinPhi * ey + cx, sinPhi * ex + cosPhi * ey + cy);
    };
    double t = theta;
    for (int i = 0; i < segments; ++i) {
        const double t2 = t + step;
        const QPointF c1 = map(std::cos(t) - k * std::sin(t), std::sin(t) + k * std::cos(t));
        const QPointF c2 = map(std::cos(t2) + k * std::sin(t2), std::sin(t2) - k * std::cos(t2));
        // The last curve ends on the given point itself, not on a computed one, so rounding leaves
        // no gap before the next segment.
        const QPointF end = i + 1 == segments ? to : map(std::cos(t2), std::sin(t2));
        path.cubicTo(c1, c2, end);
        t = t2;
    }
}

// Reads one flag of an arc ("0" or "1", also without a separator after it).
bool ScanFlag(QStringView text, qsizetype &pos, bool &flag)
{
    if (pos >= text.size())
        return false;
    // Taking a single character is what lets "0110" pass as flag 0, flag 1 and the number 10;
    // ScanNumber would swallow all four digits.
    if (text.at(pos) == u'0' || text.at(pos) == u'1') {
        flag = text.at(pos) == u'1';
        ++pos;
        return true;
    }
    return false;
}

} // namespace

std::optional<double> ParseSvgLength(
    QStringView text, TSvgLengthAxis axis, const TSvgLengthContext &context)
{
    const QStringView trimmed = text.trimmed();
    qsizetype pos = 0;
    double value = 0;
    // The text must be one length and nothing else: "10px 5" and "12 px" both give no value.
    if (!ScanLength(trimmed, pos, axis, context, value) || pos != trimmed.size())
        return std::nullopt;
    return value;
}

double SvgLength(QStringView text, double defaultValue, TSvgLengthAxis axis,
    const TSvgLengthContext &context)
{
    // An empty text fails to parse and so gets the default, while a readable 0 is kept as 0.
    return ParseSvgLength(text, axis, context).value_or(defaultValue);
}

QList<double> ParseSvgNumberList(QStringView text)
{
    QList<double> numbers;
    qsizetype pos = 0;
    SkipBlanks(text, pos);
    double value = 0;
    // Reading stops at the first thing that is no number, and what came before is kept: "1 2 x 3"
    // gives 1 and 2.
    while (pos < text.size() && ScanNumber(text, pos, value)) {
        numbers.append(value);
        SkipSeparator(text, pos);
    }
    return numbers;
}

QList<double> ParseSvgLengthList(
    QStringView text, TSvgLengthAxis axis, const TSvgLengthContext &context)
{
    QList<double> lengths;
    qsizetype pos = 0;
    SkipBlanks(text, pos);
    double value = 0;
    // One axis serves the whole list, so its percentages all refer to the same side of the
    // viewport.
    while (pos < text.size() && ScanLength(text, pos, axis, context, value)) {
        lengths.append(value);
        SkipSeparator(text, pos);
    }
    return lengths;
}

// Folds the list into one matrix: with "translate(10) scale(2)" an x of 1 becomes 2 and then 12. A
// syntax error, an unknown name or a wrong number of arguments gives the identity, which also
// drops the items already read.
QTransform ParseSvgTransform(QStringView text)
{
    QTransform result;
    qsizetype pos = 0;
    const qsizetype n = text.size();
    SkipSeparator(text, pos);
    while (pos < n) {
        const qsizetype nameStart = pos;
        while (pos < n && text.at(pos).isLetter())
            ++pos;
        const QStringView name = text.mid(nameStart, pos - nameStart);
        SkipBlanks(text, pos);
        if (name.isEmpty() || pos >= n || text.at(pos) != u'(')
            return {};
        ++pos;
        SkipBlanks(text, pos);
        QList<double> args;
        double value = 0;
        while (pos < n && text.at(pos) != u')') {
            if (!ScanNumber(text, pos, value))
                return {};
            args.append(value);
            SkipSeparator(text, pos);
        }
        if (pos >= n)
            return {};
        ++pos; // ")"
        QTransform item;
        const auto count = args.size();
        if (name == u"matrix" && count == 6) {
            item = QTransform(args[0], args[1], args[2], args[3], args[4], args[5]);
        } else if (name == u"translate" && (count == 1 || count == 2)) {
            // A missing second argument means 0 here, but for scale it repeats the first, which
            // scales evenly.
            item.translate(args[0], count == 2 ? args[1] : 0);
        } else if (name == u"scale" && (count == 1 || count == 2)) {
            item.scale(args[0], count == 2 ? args[1] : args[0]);
        } else if (name == u"rotate" && (count == 1 || count == 3)) {
            // Qt applies the operation added last to a point first, so the point is moved by minus
            // the centre, turned, and moved back. rotate(90 10 0) therefore leaves (10, 0) in
            // place.
            if (count == 3)
                item.translate(args[1], args[2]);
            item.rotate(args[0]);
            if (count == 3)
                item.translate(-args[1], -args[2]);
        } else if (name == u"skewX" && count == 1) {
            // The tangent goes into m21, the share of y that is added to x: skewX(45) takes (0,
            // 10) to (10, 10).
            item = QTransform(1, 0, std::tan(qDegreesToRadians(args[0])), 1, 0, 0);
        } else if (name == u"skewY" && count == 1) {
            item = QTransform(1, std::tan(qDegreesToRadians(args[0])), 0, 1, 0, 0);
        } else {
            return {};
        }
        // "A B" applies B first: B, then A, then what stood before A.
        result = item * result;
        SkipSeparator(text, pos);
    }
    return result;
}

// Each pass of the loop reads one segment. A letter sets the command; without one the previous
// command is used again. The first error ends the loop, and the path built up to there is
// returned.
QPainterPath ParseSvgPathData(QStringView text)
{
    QPainterPath path;
    qsizetype pos = 0;
    const qsizetype n = text.size();
    QPointF current;
    QPointF subpathStart;
    QPointF lastControl; // the second control point of the last curve
    QChar lastCommand;
    QChar command;
    const auto number = [&](double &value) {
        SkipSeparator(text, pos);
        return ScanNumber(text, pos, value);
    };
    // Relative points count from current, which changes only once a whole segment has been read,
    // so all points of a relative curve share its start as their origin.
    const auto point = [&](QPointF &p, bool relative) {
        double x = 0;
        double y = 0;
        if (!number(x) || !number(y))
            return false;
        p = relative ? current + QPointF(x, y) : QPointF(x, y);
        return true;
    };

    SkipBlanks(text, pos);
    while (pos < n) {
        const QChar c = text.at(pos);
        if (c.isLetter()) {
            command = c;
            ++pos;
        } else if (command.isNull()) {
            break; // data must start with a command
        } else if (command == u'M') {
            // "M0 0 10 10" thus moves to (0, 0) and draws a line to (10, 10).
            command = u'L'; // further pairs after a move are lines
        } else if (command == u'm') {
            command = u'l';
        } else if (command == u'Z' || command == u'z') {
            // Closing consumes no numbers, so repeating it would leave pos where it is and the
            // loop would never end.
            break;
        }
        const bool relative = command.isLower();
        const QChar upper = command.toUpper();
        bool ok = true;
        if (upper == u'M') {
            QPointF p;
            ok = point(p, relative);
            if (ok) {
                path.moveTo(p);
                // A later Z takes current back to subpathStart, so both are set here.
                current = subpathStart = p;
            }
        } else if (upper == u'L') {
            QPointF p;
            ok = point(p, relative);
            if (ok) {
                path.lineTo(p);
                current = p;
            }
        } else if (upper == u'H' || upper == u'V') {
            double v = 0;
            ok = number(v);
            if (ok) {
                QPointF p = current;
                if (upper == u'H')
                    p.setX(relative ? current.x() + v : v);
                else
                    p.setY(relative ? current.y() + v : v);
                path.lineTo(p);
                current = p;
            }
        } else if (upper == u'C' || upper == u'S') {
            QPointF c1;
            QPointF c2;
            QPointF end;
            if (upper == u'C') {
                ok = point(c1, relative) && point(c2, relative) && point(end, relative);
            } else {
                const QChar last = lastCommand.toUpper();
                // The last control point is mirrored at current, but only right after another
                // cubic curve: with current (10, 0) and lastControl (8, 3) the result is (12, -3).
                // After other commands lastControl is stale, and current itself serves.
                c1 = (last == u'C' || last == u'S') ? 2 * current - lastControl : current;
                ok = point(c2, relative) && point(end, relative);
            }
            if (ok) {
                path.cubicTo(c1, c2, end);
                lastControl = c2;
                current = end;
            }
        } else if (upper == u'Q' || upper == u'T') {
            QPointF c1;
            QPointF end;
            if (upper == u'Q') {
                ok = point(c1, relative) && point(end, relative);
            } else {
                const QChar last = lastCommand.toUpper();
                c1 = (last == u'Q' || last == u'T') ? 2 * current - lastControl : current;
                ok = point(end, relative);
            }
            if (ok) {
                path.quadTo(c1, end);
                // For T this stores the mirrored point, so each T in a run mirrors the one its
                // predecessor used.
                lastControl = c1;
                current = end;
            }
        } else if (upper == u'A') {
            double rx = 0;
            double ry = 0;
            double angle = 0;
            bool largeArc = false;
            bool sweep = false;
            QPointF end;
            ok = number(rx) && number(ry) && number(angle);
            if (ok) {
                SkipSeparator(text, pos);
                ok = ScanFlag(text, pos, largeArc);
            }
            if (ok) {
                SkipSeparator(text, pos);
                ok = ScanFlag(text, pos, sweep);
            }
            ok = ok && point(end, relative);
            if (ok) {
                AddArc(path, current, rx, ry, angle, largeArc, sweep, end);
                current = end;
            }
        } else if (upper == u'Z') {
            path.closeSubpath();
            // Relative commands after the close count from the start of the closed subpath.
            current = subpathStart;
        } else {
            ok = false;
        }
        if (!ok)
            break;
        // Set only after a segment was read in full; S and T look at it to decide whether
        // lastControl still applies.
        lastCommand = command;
        SkipSeparator(text, pos);
    }
    return path;
}

QPolygonF ParseSvgPoints(QStringView text)
{
    const QList<double> numbers = ParseSvgNumberList(text);
    QPolygonF points;
    // A number left over at the end has no partner and is dropped: "0,0 5,5 9" gives two points.
    for (qsizetype i = 0; i + 1 < numbers.size(); i += 2)
        points.append(QPointF(numbers.at(i), numbers.at(i + 1)));
    return points;
}

std::optional<QRectF> ParseSvgViewBox(QStringView text)
{
    const QList<double> numbers = ParseSvgNumberList(text);
    // Both sides must be above 0, since they become divisors when the box is scaled to a viewport.
    if (numbers.size() != 4 || numbers.at(2) <= 0 || numbers.at(3) <= 0)
        return std::nullopt;
    return QRectF(numbers.at(0), numbers.at(1), numbers.at(2), numbers.at(3));
}

QTransform SvgViewBoxTransform(const QRectF &viewBox, const QSizeF &viewport, QStringView aspectRatio)
{
    // An empty box would lead to a division by zero; the identity leaves the drawing unscaled.
    if (viewBox.isEmpty())
        return {};
    double sx = viewport.width() / viewBox.width();
    double sy = viewport.height() / viewBox.height();
    const QList<QStringView> parts = aspectRatio.trimmed().split(u' ', Qt::SkipEmptyParts);
    qsizetype first = 0;
    if (!parts.isEmpty() && parts.at(0) == u"defer")
        first = 1;
    // Without an alignment the box is centred both ways, which is the SVG default.
    const QStringView align = parts.size() > first ? parts.at(first) : u"xMidYMid";
    const bool slice = parts.size() > first + 1 && parts.at(first + 1) == u"slice";
    double tx = -viewBox.x() * sx;
    double ty = -viewBox.y() * sy;
    if (align != u"none") {
        // The smaller factor shows the whole box, the larger one fills the viewport and lets the
        // box overflow. A box of 100 by 50 in a viewport of 200 by 200 has the factors 2 and 4.
        // With 2, freeY is 200 - 100 = 100 and YMid moves it down by 50; with 4, freeX is 200 -
        // 400 = -200 and xMid moves it left by 100.
        const double s = slice ? std::max(sx, sy) : std::min(sx, sy);
        sx = sy = s;
        tx = -viewBox.x() * s;
        ty = -viewBox.y() * s;
        const double freeX = viewport.width() - viewBox.width() * s;
        const double freeY = viewport.height() - viewBox.height() * s;
        // When neither word is found, as with xMin, nothing is added and the box stays at the left
        // edge; the vertical test works the same way.
        if (align.contains(u"xMid"))
            tx += freeX / 2;
        else if (align.contains(u"xMax"))
            tx += freeX;
        if (align.contains(u"YMid"))
            ty += freeY / 2;
        else if (align.contains(u"YMax"))
            ty += freeY;
    }
    return QTransform(sx, 0, 0, sy, tx, ty);
}

// These are the tags SvgShapeOutline has a branch for. The two must stay in step: a tag added only
// here would count as a shape with an empty outline.
bool IsSvgShapeTag(const QString &tagName)
{
    return tagName == u"rect" || tagName == u"circle" || tagName == u"ellipse" || tagName == u"line"
        || tagName == u"polyline" || tagName == u"polygon" || tagName == u"path";
}

// Judges the tag alone: a rect inside a defs gives false, so a caller walking the tree has to stop
// at the parent.
bool IsSvgNeverRenderedTag(const QString &tagName)
{
    static const QStringList tags {
        u"defs"_s, u"symbol"_s, u"clipPath"_s, u"mask"_s, u"marker"_s, u"pattern"_s,
        u"linearGradient"_s, u"radialGradient"_s, u"filter"_s, u"title"_s, u"desc"_s,
        u"metadata"_s, u"style"_s, u"script"_s, u"font"_s, u"font-face"_s, u"cursor"_s,
    };
    return tags.contains(tagName);
}

// The outline is in the element's own coordinates, as its transform attribute is not read here.
// Lengths that are missing or unreadable count as 0, and a tag without a branch gives an empty
// path.
QPainterPath SvgShapeOutline(const QDomElement &element, const TSvgLengthContext &context)
{
    const QString tag = element.tagName();
    const auto length = [&](const QString &name, TSvgLengthAxis axis) {
        return SvgLength(element.attribute(name), 0, axis, context);
    };
    QPainterPath path;
    if (tag == u"rect") {
        const double w = length(u"width"_s, TSvgLengthAxis::X);
        const double h = length(u"height"_s, TSvgLengthAxis::Y);
        if (w > 0 && h > 0)
            path.addRect(QRectF(length(u"x"_s, TSvgLengthAxis::X), length(u"y"_s, TSvgLengthAxis::Y), w, h));
    } else if (tag == u"circle" || tag == u"ellipse") {
        const QPointF centre(length(u"cx"_s, TSvgLengthAxis::X), length(u"cy"_s, TSvgLengthAxis::Y));
        const double rx = tag == u"circle" ? length(u"r"_s, TSvgLengthAxis::Other)
                                           : length(u"rx"_s, TSvgLengthAxis::X);
        const double ry = tag == u"circle" ? rx : length(u"ry"_s, TSvgLengthAxis::Y);
        if (rx > 0 && ry > 0)
            path.addEllipse(centre, rx, ry);
    } else if (tag == u"line") {
        path.moveTo(length(u"x1"_s, TSvgLengthAxis::X), length(u"y1"_s, TSvgLengthAxis::Y));
        path.lineTo(length(u"x2"_s, TSvgLengthAxis::X), length(u"y2"_s, TSvgLengthAxis::Y));
    } else if (tag == u"polyline" || tag == u"polygon") {
        const QPolygonF points = ParseSvgPoints(element.attribute(u"points"_s));
        if (!points.isEmpty()) {
            // addPolygon leaves the outline open, as a polyline needs it; only a polygon gets the
            // closing line.
            path.addPolygon(points);
            if (tag == u"polygon")
                path.closeSubpath();
        }
    } else if (tag == u"path") {
        path = ParseSvgPathData(element.attribute(u"d"_s));
    }
    return path;
}

QHash<QString, QString> ParseSvgStyleDeclarations(QStringView style)
{
    QHash<QString, QString> declarations;
    for (const QStringView item : style.split(u';', Qt::SkipEmptyParts)) {
        // The first colon separates name and value, so the value may hold further colons. An item
        // without one is skipped.
        const qsizetype colon = item.indexOf(u':');
        if (colon < 0)
            continue;
        const QString name = item.left(colon).trimmed().toString();
        QString value = item.mid(colon + 1).trimmed().toString();
        // The mark has 10 characters: "red !important" is cut to "red " and then trimmed to "red".
        if (value.endsWith(u"!important"))
            value = value.chopped(10).trimmed();
        // insert overwrites, so of two declarations with the same name the later one wins.
        if (!name.isEmpty())
            declarations.insert(name, value);
    }
    return declarations;
}

void TSvgStyleSheet::Clear()
{
    m_rules.clear();
}

// Adds to the rules already held; Clear has to be called first to replace them. The text is
// consumed block by block, and whatever follows the last complete block is ignored.
void TSvgStyleSheet::AddSheet(const QString &css)
{
    // Comments out first; at-rules (@media, @font-face) are left out whole.
    QString text = css;
    for (qsizetype start = text.indexOf(u"/*"); start >= 0; start = text.indexOf(u"/*", start)) {
        const qsizetype end = text.indexOf(u"*/", start + 2);
        text.remove(start, end < 0 ? text.size() - start : end + 2 - start);
    }
    qsizetype pos = 0;
    while (pos < text.size()) {
        const qsizetype open = text.indexOf(u'{', pos);
        if (open < 0)
            break;
        const qsizetype close = text.indexOf(u'}', open);
        if (close < 0)
            break;
        const QString selectors = text.mid(pos, open - pos).trimmed();
        const QString body = text.mid(open + 1, close - open - 1);
        pos = close + 1;
        if (selectors.startsWith(u'@')) {
            // A block rule: skip to the end of its nested block.
            if (selectors.startsWith(u"@media") || selectors.startsWith(u"@supports")) {
                // The "}" found above ends only the first rule inside the block. Counting braces
                // from the opening one finds the end of the block itself, or the end of the text
                // if it is never closed.
                int depth = 1;
                qsizetype p = open + 1;
                while (p < text.size() && depth > 0) {
                    if (text.at(p) == u'{')
                        ++depth;
                    else if (text.at(p) == u'}')
                        --depth;
                    ++p;
                }
                pos = p;
            }
            continue;
        }
        const QHash<QString, QString> declarations = ParseSvgStyleDeclarations(body);
        for (const QString &one : selectors.split(u',')) {
            const QString s = one.trimmed();
            if (s.isEmpty())
                continue;
            Selector selector;
            bool ok = true;
            qsizetype p = 0;
            const auto ident = [&]() {
                const qsizetype start = p;
                while (p < s.size()
                    && (s.at(p).isLetterOrNumber() || s.at(p) == u'-' || s.at(p) == u'_'
                        || s.at(p) == u':' || s.at(p) == u'*'))
                    ++p;
                return s.mid(start, p - start);
            };
            // Stays empty for a selector such as ".a", which Matches then accepts for elements of
            // any tag.
            selector.type = ident();
            while (ok && p < s.size()) {
                const QChar c = s.at(p++);
                if (c == u'.') {
                    const QString name = ident();
                    ok = !name.isEmpty();
                    selector.classes.append(name);
                } else if (c == u'#') {
                    selector.id = ident();
                    ok = !selector.id.isEmpty();
                } else {
                    ok = false; // combinators, attributes, pseudo classes
                }
            }
            // Only this selector is dropped; the others in the comma-separated list still get the
            // declarations.
            if (!ok)
                continue;
            // "rect.a.b" weighs 1 + 2 * 10 = 21, "#x" weighs 100.
            selector.specificity = (selector.id.isEmpty() ? 0 : 100)
                + int(selector.classes.size()) * 10
                + (selector.type.isEmpty() || selector.type == u"*" ? 0 : 1);
            // The second field is the rule's position, which keeps counting across sheets, so at
            // equal specificity a sheet added later wins.
            m_rules.append({ selector, int(m_rules.size()), declarations });
        }
    }
}

// Every part that the selector names must fit the element; a part left empty sets no condition.
// The classes may stand in any order, and the element may have more of them.
bool TSvgStyleSheet::Matches(const Selector &selector, const QDomElement &element)
{
    if (!selector.type.isEmpty() && selector.type != u"*" && selector.type != element.tagName())
        return false;
    if (!selector.id.isEmpty() && element.attribute(u"id"_s) != selector.id)
        return false;
    if (!selector.classes.isEmpty()) {
        const QStringList classes
            = element.attribute(u"class"_s).split(QChar(u' '), Qt::SkipEmptyParts);
        for (const QString &name : selector.classes) {
            if (!classes.contains(name))
                return false;
        }
    }
    return true;
}

// Only rules that declare the name compete, so a more specific rule without it does not hide a
// weaker one that has it. With no such rule the result is a null string.
QString TSvgStyleSheet::Value(const QDomElement &element, const QString &name) const
{
    const Rule *best = nullptr;
    for (const Rule &rule : m_rules) {
        if (!rule.declarations.contains(name) || !Matches(rule.selector, element))
            continue;
        if (!best || rule.selector.specificity > best->selector.specificity
            || (rule.selector.specificity == best->selector.specificity && rule.order > best->order))
            best = &rule;
    }
    return best ? best->declarations.value(name) : QString();
}

// Asks the style attribute, then the sheet, then the attribute of that name, each only while the
// value is still empty. An empty declaration therefore counts as not set.
QString TSvgStyleResolver::Own(const QDomElement &element, const QString &name) const
{
    QString value;
    const QString style = element.attribute(u"style"_s);
    if (!style.isEmpty())
        value = ParseSvgStyleDeclarations(style).value(name);
    if (value.isEmpty() && m_sheet && !m_sheet->IsEmpty())
        value = m_sheet->Value(element, name);
    if (value.isEmpty())
        value = element.attribute(name).trimmed();
    // The empty result makes Computed go on to the parent for an inherited property. Until here
    // "inherit" counts as a value, which keeps the weaker sources from being asked.
    return value == u"inherit" ? QString() : value;
}

QString TSvgStyleResolver::Computed(const QDomElement &element, const QString &name,
    bool inherited, const QString &defaultValue) const
{
    // The climb ends above the root element, where toElement of the document node gives a null
    // element.
    for (QDomElement e = element; !e.isNull(); e = e.parentNode().toElement()) {
        const QString value = Own(e, name);
        if (!value.isEmpty())
            return value;
        if (!inherited)
            break;
    }
    return defaultValue;
}

bool TSvgStyleResolver::IsDisplayNone(const QDomElement &element) const
{
    // Ancestors are not consulted: an element inside a hidden group gives false unless it is
    // hidden itself.
    return Own(element, u"display"_s) == u"none";
}
