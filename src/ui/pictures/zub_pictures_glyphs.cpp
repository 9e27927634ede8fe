/*
 * Paints small pictures with QPainter on a grid of 16 by 16 units, y pointing down. Path builders
 * make outlines, a few painting helpers set pen and brush and draw them, and the picture functions
 * stack such calls from back to front, so a later shape covers an earlier one. Badge functions
 * paint over the bottom-right quarter and corner functions over the top-right, so they have to run
 * after the main picture. The painter is the only shared state: code that moves or rotates it
 * restores it afterwards, while pen, brush and font are otherwise left as the last call set them.
 */
#include "zub_pictures_glyphs.h"

#include <QFont>
#include <QLinearGradient>
#include <QtMath>

#include <cmath>
#include <functional>

using namespace Qt::StringLiterals;

namespace pics
{

namespace col
{
const QColor Ink(0x34, 0x49, 0x5E);
const QColor Paper(0xFF, 0xFF, 0xFF);
// Each tone runs from pale through middle to dark. Shade spreads the first two down the shape as a
// gradient and outlines it in the third; Fill callers pick single members instead.
const Tone Blue { QColor(0xBF, 0xDB, 0xFB), QColor(0x2F, 0x80, 0xED), QColor(0x1A, 0x56, 0xA8) };
const Tone Green { QColor(0xC8, 0xF0, 0xD5), QColor(0x27, 0xAE, 0x60), QColor(0x1B, 0x7A, 0x43) };
const Tone Red { QColor(0xFB, 0xD0, 0xCC), QColor(0xE0, 0x45, 0x3A), QColor(0xA3, 0x2A, 0x22) };
const Tone Amber { QColor(0xFD, 0xE8, 0xA8), QColor(0xF2, 0xB2, 0x3A), QColor(0xB9, 0x7F, 0x12) };
const Tone Grey { QColor(0xEC, 0xEF, 0xF1), QColor(0x95, 0xA5, 0xA6), QColor(0x5F, 0x6E, 0x70) };
const Tone Steel { QColor(0xDD, 0xE6, 0xEF), QColor(0x7A, 0x92, 0xAB), QColor(0x44, 0x5A, 0x70) };
const Tone Purple { QColor(0xE4, 0xD6, 0xF5), QColor(0x8E, 0x5C, 0xC8), QColor(0x5E, 0x36, 0x8E) };
const Tone Brown { QColor(0xF1, 0xDD, 0xBF), QColor(0xC8, 0x93, 0x58), QColor(0x86, 0x5A, 0x2B) };
const Tone Maroon { QColor(0xF3, 0xC4, 0xC2), QColor(0xB0, 0x41, 0x3E), QColor(0x72, 0x25, 0x23) };
// This colour set shares its name with the drawing function Note further down; the nested
// namespace keeps the two apart, so the colours need the col:: prefix.
const Tone Note { QColor(0xFF, 0xF6, 0xB8), QColor(0xFF, 0xE0, 0x66), QColor(0xB8, 0x96, 0x1E) };
} // namespace col

// --- shapes ---------------------------------------------------------------

QPainterPath Poly(std::initializer_list<QPointF> points)
{
    // An empty list gives an empty path, which paints nothing. The points are joined in the order
    // given.
    QPainterPath path;
    bool first = true;
    for (const QPointF &point : points) {
        if (first)
            path.moveTo(point);
        else
            path.lineTo(point);
        first = false;
    }
    // Closing draws the edge back to the first point, so callers don't repeat it, and the outline
    // gets a proper join there instead of two line ends.
    path.closeSubpath();
    return path;
}

// Takes four edges, not a position and a size: Box(1, 8, 12, 14, 1) is 11 wide and 6 high. A
// radius of zero or less gives square corners.
QPainterPath Box(qreal left, qreal top, qreal right, qreal bottom, qreal radius)
{
    QPainterPath path;
    const QRectF rect(QPointF(left, top), QPointF(right, bottom));
    if (radius > 0)
        path.addRoundedRect(rect, radius, radius);
    else
        path.addRect(rect);
    return path;
}

// The value is a radius, so the shape spans twice that: radius 7 about (8, 8) reaches from 1 to
// 15, before half the outline width is added.
QPainterPath Circle(QPointF centre, qreal radius)
{
    QPainterPath path;
    path.addEllipse(centre, radius, radius);
    return path;
}

// Fills the path with a vertical gradient fitted to its own bounding box, so a small shape shows
// the full colour range just as a large one does. The gradient lives in the painter's current
// coordinates and therefore turns with any rotation in force.
void Shade(QPainter &p, const QPainterPath &path, const Tone &tone, qreal width)
{
    const QRectF bounds = path.boundingRect();
    QLinearGradient gradient(bounds.topLeft(), bounds.bottomLeft());
    gradient.setColorAt(0, tone.Light);
    gradient.setColorAt(1, tone.Base);
    // A width of 0 has to become Qt::NoPen, because a QPen of width 0 is a cosmetic pen that still
    // draws a one-pixel line.
    p.setPen(width > 0 ? QPen(tone.Dark, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin)
                       : QPen(Qt::NoPen));
    p.setBrush(gradient);
    p.drawPath(path);
}

// The flat-colour counterpart of Shade, with the same rule for the outline. When width is 0 the
// line colour has no effect, so callers simply repeat the fill colour there.
void Fill(
    QPainter &p, const QPainterPath &path, const QColor &fill, const QColor &line, qreal width)
{
    p.setPen(width > 0 ? QPen(line, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin)
                       : QPen(Qt::NoPen));
    p.setBrush(fill);
    p.drawPath(path);
}

void Stroke(
    QPainter &p, const QPainterPath &path, const QColor &line, qreal width, Qt::PenCapStyle cap)
{
    p.setPen(QPen(line, width, Qt::SolidLine, cap, Qt::RoundJoin));
    // The painter still holds the brush of the previous shape. Without this reset an open path
    // such as a hook or an arc would be filled as if its ends were joined.
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
}

// The brush is left alone because drawLine doesn't use it. The cap matters for length: a round cap
// extends the line by half its width at each end, a flat one stops exactly at the points.
void Line(QPainter &p, QPointF a, QPointF b, const QColor &line, qreal width, Qt::PenCapStyle cap)
{
    p.setPen(QPen(line, width, Qt::SolidLine, cap, Qt::RoundJoin));
    p.drawLine(a, b);
}

// Centres the text in the rectangle both ways, so callers nudge a letter by moving or stretching
// that rectangle. The font stays set on the painter afterwards.
void Text(QPainter &p, const QRectF &rect, const QString &text, const QColor &colour,
    qreal pixelSize, bool bold, bool italic, bool serif)
{
    QFont font(serif ? u"DejaVu Serif"_s : u"DejaVu Sans"_s);
    // Pixel sizes are whole numbers, so 5.2 becomes 5 and 7.5 becomes 8. The lower bound of 1 is
    // needed because Qt rejects a pixel size of zero or less.
    font.setPixelSize(qMax(1, qRound(pixelSize)));
    font.setBold(bold);
    font.setItalic(italic);
    font.setHintingPreference(QFont::PreferNoHinting);
    p.setFont(font);
    p.setPen(colour);
    p.drawText(rect, Qt::AlignCenter, text);
}

// Builds an arrow that points right around the origin and turns it clockwise by the angle: 0 is
// right, 90 down, 180 left, 270 up. The fit to the rectangle is made for quarter turns; any other
// angle takes the width as the length.
void Arrow(QPainter &p, const QRectF &rect, qreal angle, const Tone &tone)
{
    p.save();
    p.translate(rect.center());
    p.rotate(angle);
    // Length along the arrow, breadth across it: an upright arrow takes the
    // rectangle's height as its length.
    const bool upright = qAbs(std::fmod(angle, 180.0)) == 90.0;
    // Both values are halves, measured from the centre. For a rectangle 6 wide and 14 high at 270
    // degrees, fmod gives 90, so w is 7 and h is 3: the tip lies 6.5 from the centre and the head
    // starts at 1.05. The half-unit insets leave room for the outline.
    const qreal w = (upright ? rect.height() : rect.width()) / 2;
    const qreal h = (upright ? rect.width() : rect.height()) / 2;
    const qreal head = w * 0.15;
    const QPainterPath path = Poly({ { -w + 0.5, -h * 0.3 }, { head, -h * 0.3 }, { head, -h + 0.5 },
        { w - 0.5, 0 }, { head, h - 0.5 }, { head, h * 0.3 }, { -w + 0.5, h * 0.3 } });
    // The gradient is rotated along with the arrow, so the light edge is on top at 0 degrees, at
    // the bottom at 180 and on the left at 270.
    Shade(p, path, { tone.Base.lighter(130), tone.Base, tone.Dark });
    p.restore();
}

// Angles are in degrees as QPainterPath counts them: 0 is at three o'clock and positive values run
// counterclockwise. The arrowhead sits at start + sweep and reaches beyond that point, so a nearly
// full circle needs a gap for it.
void ArcArrow(QPainter &p, QPointF c, qreal r, qreal start, qreal sweep, const Tone &tone,
    qreal width, qreal head)
{
    const QRectF box(c.x() - r, c.y() - r, 2 * r, 2 * r);
    QPainterPath arc;
    arc.arcMoveTo(box, start);
    arc.arcTo(box, start, sweep);
    // The darker stroke goes first and is 1.2 wider, which leaves a rim of 0.6 on each side of the
    // coloured one. Flat caps keep both strokes from running past the arc's ends.
    Stroke(p, arc, tone.Dark, width + 1.2, Qt::FlatCap);
    Stroke(p, arc, tone.Base, width, Qt::FlatCap);
    const qreal e = qDegreesToRadians(start + sweep);
    // The sine is subtracted because screen y grows downwards. With centre (8, 8), radius 5.5,
    // start 120 and sweep -290 the arc ends at -170 degrees, which is about (2.58, 8.96) on the
    // left side; the direction of travel there is almost straight up.
    const QPointF end(c.x() + r * qCos(e), c.y() - r * qSin(e));
    const QPointF radial(qCos(e), -qSin(e));
    // The direction of travel at the end: clockwise on screen for a negative sweep.
    const QPointF along = sweep < 0 ? QPointF(qSin(e), qCos(e)) : QPointF(-qSin(e), -qCos(e));
    // The triangle's base lies across the line at the arc's end, 0.9 of the head length to each
    // side, and its tip lies one head length further along the tangent. It is drawn last to cover
    // the flat end of the strokes.
    Fill(p, Poly({ end + along * head, end + radial * head * 0.9, end - radial * head * 0.9 }),
        tone.Base, tone.Dark, 0.8);
}

namespace
{

// Runs the drawing in the bottom-right quarter with local units 0..8.
void InBadge(QPainter &p, const std::function<void()> &draw)
{
    // The origin is moved but nothing is scaled, so line widths and font sizes mean the same as in
    // the main picture. Saving also covers pen, brush and font, so a badge leaves the painter as
    // it found it. Nothing is clipped, and a drawing may reach slightly outside its quarter.
    p.save();
    p.translate(8, 8);
    draw();
    p.restore();
}

// The white halo that separates a badge from the glyph below.
void Halo(QPainter &p, const QPainterPath &path, qreal width = 2.5)
{
    // Must run before the shape itself, since it also paints the inside white. The pen is centred
    // on the edge, so only half the width shows outside: 2.5 gives 1.25, of which a following
    // outline of 0.8 covers 0.4. The pen's round joins soften the halo at sharp corners.
    p.setPen(QPen(col::Paper, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(col::Paper);
    p.drawPath(path);
}

QPainterPath Ellipse(QPointF centre, qreal rx, qreal ry)
{
    QPainterPath path;
    path.addEllipse(centre, rx, ry);
    return path;
}

// A line of width 1 is centred on its coordinate, so y = 4.5 covers exactly the row from 4 to 5.
// That is why so many coordinates here end in .5: at 16 pixels the lines fill whole pixel rows
// instead of blurring across two.
void TextLines(
    QPainter &p, qreal left, qreal right, std::initializer_list<qreal> ys, const QColor &colour)
{
    for (qreal y : ys)
        Line(p, { left, y }, { right, y }, colour, 1);
}

} // namespace

// --- pages and documents --------------------------------------------------

void PageAt(QPainter &p, const QRectF &r, const QColor &lines, bool withLines)
{
    // The folded corner takes 36 percent of the shorter side, so it stays in proportion on smaller
    // pages: an 11 by 15 page gets a fold of 3.96.
    const qreal fold = qMin(r.width(), r.height()) * 0.36;
    const QPainterPath body = Poly({ r.topLeft(), { r.right() - fold, r.top() },
        { r.right(), r.top() + fold }, r.bottomRight(), r.bottomLeft() });
    Fill(p, body, col::Paper, col::Grey.Dark);
    // The flap is a separate triangle that fills the notch cut from the body, with its right angle
    // pointing into the page.
    Fill(p,
        Poly({ { r.right() - fold, r.top() }, { r.right() - fold, r.top() + fold },
            { r.right(), r.top() + fold } }),
        col::Grey.Light, col::Grey.Dark);
    if (!withLines)
        return;
    const qreal left = r.left() + 2;
    const qreal right = r.right() - 2;
    // Text starts 2 below the fold and stops short of the bottom edge. For the page from 0.5 to
    // 15.5 that gives lines at 6.46, 8.46, 10.46 and 12.46; the next, 14.46, is past the limit of
    // 14. A page too short for the first line gets none.
    for (qreal y = r.top() + fold + 2; y < r.bottom() - 1.5; y += 2)
        Line(p, { left, y }, { right, y }, lines, 1);
}

// The standard single page, 11 by 15 units. With withLines false the line colour is unused, and
// the caller can draw its own content below the fold, which ends at about 4.5.
void Page(QPainter &p, const QColor &lines, bool withLines)
{
    PageAt(p, QRectF(QPointF(2.5, 0.5), QPointF(13.5, 15.5)), lines, withLines);
}

// Follows the outline of Page, with a fold of 4 units, but leaves it unfilled so that the
// background shows through. The pen is set by hand because Stroke only makes solid lines.
void EmptyPage(QPainter &p)
{
    const QPainterPath body
        = Poly({ { 2.5, 0.5 }, { 9.5, 0.5 }, { 13.5, 4.5 }, { 13.5, 15.5 }, { 2.5, 15.5 } });
    p.setPen(QPen(col::Grey.Base, 1, Qt::DashLine));
    p.setBrush(Qt::NoBrush);
    p.drawPath(body);
}

void RichTextPage(QPainter &p)
{
    Page(p, col::Grey.Base, false);
    Line(p, { 4.5, 6.5 }, { 11.5, 6.5 }, col::Red.Base, 1);
    Line(p, { 4.5, 8.5 }, { 11.5, 8.5 }, col::Blue.Base, 1);
    Line(p, { 4.5, 10.5 }, { 9.5, 10.5 }, col::Green.Base, 1);
    Line(p, { 4.5, 12.5 }, { 11.5, 12.5 }, col::Grey.Base, 1);
}

void PdfPage(QPainter &p)
{
    Page(p, col::Grey.Base, false);
    Fill(p, Box(1, 8, 12, 14, 1), col::Red.Base, col::Red.Dark, 0.8);
    // Text takes x, y, width and height while Box takes edges, so 1, 8, 11, 6 names the same area
    // as the band above and centres the letters in it.
    Text(p, QRectF(1, 8, 11, 6), u"PDF"_s, col::Paper, 5.2);
}

// The green tile is painted after the sheet because it covers the sheet's left part. The row lines
// start at x = 9, half a unit underneath the tile's edge at 9.5, so no gap shows between them.
void ExcelSheet(QPainter &p)
{
    Fill(p, Box(4.5, 1.5, 15.5, 14.5, 1), col::Paper, col::Green.Dark);
    TextLines(p, 9, 14.5, { 4.5, 7.5, 10.5 }, col::Green.Base);
    Line(p, { 11.5, 2 }, { 11.5, 14 }, col::Green.Base, 1);
    Shade(p, Box(0.5, 3.5, 9.5, 12.5, 1), col::Green);
    Text(p, QRectF(0.5, 3.5, 9, 9), u"X"_s, col::Paper, 8);
}

// The blue-lined page is opaque and is drawn second, so it hides the lower right part of the
// grey-lined one.
void TwoPages(QPainter &p)
{
    PageAt(p, QRectF(QPointF(1.5, 0.5), QPointF(10.5, 11.5)), col::Grey.Base, true);
    PageAt(p, QRectF(QPointF(5.5, 4.5), QPointF(14.5, 15.5)), col::Blue.Base, true);
}

void Drawing(QPainter &p)
{
    Fill(p, Box(0.5, 1.5, 15.5, 14.5), col::Paper, col::Grey.Dark);
    Stroke(p, Circle({ 6, 7.5 }, 3.5), col::Blue.Base, 1);
    Line(p, { 1.5, 7.5 }, { 10.5, 7.5 }, col::Blue.Light, 1);
    Line(p, { 6, 3 }, { 6, 12 }, col::Blue.Light, 1);
    Stroke(p, Box(9.5, 4.5, 13.5, 8.5), col::Blue.Base, 1);
    Fill(p, Box(9.5, 10.5, 15.5, 14.5), col::Grey.Light, col::Grey.Dark);
}

// The blue block shares its right and bottom edges with the inner frame, so it has to follow the
// frame's stroke to sit cleanly in that corner.
void Sheet(QPainter &p)
{
    Fill(p, Box(0.5, 2.5, 15.5, 13.5), col::Paper, col::Grey.Dark);
    Stroke(p, Box(2.5, 4.5, 13.5, 11.5), col::Grey.Base, 1);
    Fill(p, Box(8.5, 9.5, 13.5, 11.5), col::Blue.Light, col::Grey.Base);
    Line(p, { 3.5, 6.5 }, { 7.5, 6.5 }, col::Red.Base, 1);
    Line(p, { 7.5, 6.5 }, { 7.5, 8.5 }, col::Red.Base, 1);
}

void Picture(QPainter &p)
{
    const QPainterPath frame = Box(0.5, 2.5, 15.5, 13.5);
    QLinearGradient sky(0, 2.5, 0, 13.5);
    sky.setColorAt(0, QColor(0x9C, 0xCF, 0xFF));
    sky.setColorAt(1, col::Blue.Light);
    p.setPen(Qt::NoPen);
    p.setBrush(sky);
    p.drawPath(frame);
    Fill(p, Circle({ 11.5, 5.5 }, 1.6), col::Amber.Base, col::Amber.Base, 0);
    Fill(p, Poly({ { 0.5, 13.5 }, { 5.5, 7 }, { 9, 11 }, { 11, 9 }, { 15.5, 13.5 } }),
        col::Green.Base, col::Green.Dark, 0);
    // The outline comes last because the sky and the hills reach right to the frame's edges and
    // would otherwise cover the inner half of the line.
    Stroke(p, frame, col::Grey.Dark, 1);
}

// --- folders, books, parts -------------------------------------------------

void Folder(QPainter &p, bool open, bool withPage)
{
    // Painted from back to front: the tabbed back, the page, then the front. The page reaches down
    // to 10, but the front begins at 6.5, or at 7.5 when open, so only the page's top part stays
    // visible.
    Fill(p,
        Poly({ { 0.5, 2.5 }, { 5.5, 2.5 }, { 7, 4.5 }, { 14.5, 4.5 }, { 14.5, 13.5 },
            { 0.5, 13.5 } }),
        col::Amber.Base, col::Amber.Dark);
    if (withPage)
        Fill(p, Box(3.5, 3.5, 12.5, 10), col::Paper, col::Grey.Dark);
    // The open front is a slanted shape that leans out to x = 15.5, past the back's right edge at
    // 14.5; the closed one lines up with the back exactly.
    if (open)
        Shade(p, Poly({ { 3.5, 7.5 }, { 15.5, 7.5 }, { 13, 13.5 }, { 0.5, 13.5 } }), col::Amber);
    else
        Shade(p, Box(0.5, 6.5, 14.5, 13.5), col::Amber);
}

// The two states are separate drawings that share only the cover's tone; the closed one returns
// early.
void Book(QPainter &p, bool open, const Tone &cover)
{
    if (!open) {
        // The block of pages lies under the cover and reaches further, to 14 by 15.5 against 12.5
        // by 14.5, so a strip of paper stays visible on the right and at the bottom.
        Fill(p, Box(4.5, 2.5, 14, 15.5), col::Paper, col::Grey.Dark);
        Shade(p, Box(2.5, 0.5, 12.5, 14.5, 1), cover);
        Fill(p, Box(2.5, 0.5, 4.5, 14.5), cover.Dark, cover.Dark, 0);
        Fill(p, Box(6.5, 3.5, 10.5, 5.5), cover.Light, cover.Light, 0);
        return;
    }
    Fill(p,
        Poly({ { 0.5, 4.5 }, { 8, 5.5 }, { 15.5, 4.5 }, { 15.5, 14.5 }, { 8, 15.5 },
            { 0.5, 14.5 } }),
        cover.Base, cover.Dark);
    Fill(p, Poly({ { 1.5, 2.5 }, { 7.5, 3.5 }, { 7.5, 14 }, { 1.5, 13 } }), col::Paper,
        col::Grey.Dark);
    Fill(p, Poly({ { 8.5, 3.5 }, { 14.5, 2.5 }, { 14.5, 13 }, { 8.5, 14 } }), col::Paper,
        col::Grey.Dark);
    // The lines fall half a unit towards the spine on the left page and rise away from it on the
    // right one, roughly following the slant of the page edges.
    for (qreal y : { 6.0, 8.0, 10.0 }) {
        Line(p, { 3, y }, { 6.5, y + 0.5 }, col::Grey.Base, 0.8);
        Line(p, { 9.5, y + 0.5 }, { 13, y }, col::Grey.Base, 0.8);
    }
}

void Catalogue(QPainter &p)
{
    Book(p, false, col::Blue);
    // The visible cover runs from the spine's edge at 4.5 to 12.5, so x = 8.5 is its middle. With
    // radius 3.2 the nut's top is near 6.9, clear of the label that ends at 5.5.
    Nut(p, { 8.5, 9.5 }, 3.2);
}

// The first corner lies at angle 0, directly to the right, which puts flat sides at the top and
// bottom. The height is squeezed to 95 percent. Above radius 5 the nut gets a thicker outline and
// an extra inner ring; smaller ones, as in badges, stay plain.
void Nut(QPainter &p, QPointF c, qreal r)
{
    QPainterPath hex;
    for (int i = 0; i < 6; ++i) {
        const qreal a = qDegreesToRadians(60.0 * i);
        const QPointF point(c.x() + r * qCos(a), c.y() + r * qSin(a) * 0.95);
        if (i == 0)
            hex.moveTo(point);
        else
            hex.lineTo(point);
    }
    hex.closeSubpath();
    hex.addEllipse(c, r * 0.4, r * 0.4);
    // Under the odd-even rule the circle inside the hexagon counts as a hole, so whatever was
    // painted before shows through it.
    hex.setFillRule(Qt::OddEvenFill);
    Shade(p, hex, col::Steel, r > 5 ? 1 : 0.8);
    if (r > 5)
        Stroke(p, Circle(c, r * 0.7), col::Steel.Light, 0.8);
}

// Needs a positive number of teeth. The outline is one polygon around the centre, with a hub hole
// cut by the odd-even rule. Tooth 0 points to the right, and the outline gets thinner at radius 5
// and below.
void Gear(QPainter &p, QPointF c, qreal r, const Tone &tone, int teeth)
{
    QPainterPath gear;
    const qreal inner = r * 0.74;
    const qreal step = 360.0 / teeth;
    for (int i = 0; i < teeth; ++i) {
        const qreal a = step * i;
        // Each tooth takes four points: up from the inner radius, along the tip, and down again.
        // With 7 teeth the step is about 51.4 degrees, so the first tooth's foot spans 16.5
        // degrees to either side and its tip 9.3. Consecutive teeth are joined by a straight edge
        // at the inner radius.
        const qreal angles[4]
            = { a - step * 0.32, a - step * 0.18, a + step * 0.18, a + step * 0.32 };
        const qreal radii[4] = { inner, r, r, inner };
        for (int k = 0; k < 4; ++k) {
            const qreal rad = qDegreesToRadians(angles[k]);
            const QPointF point(c.x() + radii[k] * qCos(rad), c.y() + radii[k] * qSin(rad));
            if (i == 0 && k == 0)
                gear.moveTo(point);
            else
                gear.lineTo(point);
        }
    }
    gear.closeSubpath();
    gear.addEllipse(c, r * 0.3, r * 0.3);
    gear.setFillRule(Qt::OddEvenFill);
    Shade(p, gear, tone, r > 5 ? 1 : 0.8);
}

// Three faces share the corner at (8, 7.5) and go from light on top to dark on the right. The
// right face uses a brightened Dark, since plain Dark would swallow its own outline.
void Cube(QPainter &p, const Tone &tone)
{
    Fill(p, Poly({ { 8, 1.5 }, { 14.5, 4.5 }, { 8, 7.5 }, { 1.5, 4.5 } }), tone.Light, tone.Dark);
    Fill(p, Poly({ { 1.5, 4.5 }, { 8, 7.5 }, { 8, 14.5 }, { 1.5, 11.5 } }), tone.Base, tone.Dark);
    Fill(p, Poly({ { 8, 7.5 }, { 14.5, 4.5 }, { 14.5, 11.5 }, { 8, 14.5 } }),
        tone.Dark.lighter(120), tone.Dark);
}

// The same construction as Cube in flatter proportions. The extra line across the top runs between
// the midpoints of two opposite edges, roughly, and is drawn last so that the top face doesn't
// hide it.
void Carton(QPainter &p)
{
    Fill(p, Poly({ { 1.5, 5.5 }, { 8, 2.5 }, { 14.5, 5.5 }, { 8, 8.5 } }), col::Brown.Light,
        col::Brown.Dark);
    Fill(p, Poly({ { 1.5, 5.5 }, { 8, 8.5 }, { 8, 15 }, { 1.5, 12 } }), col::Brown.Base,
        col::Brown.Dark);
    Fill(p, Poly({ { 8, 8.5 }, { 14.5, 5.5 }, { 14.5, 12 }, { 8, 15 } }),
        col::Brown.Dark.lighter(130), col::Brown.Dark);
    Line(p, { 4.8, 4 }, { 11.2, 7 }, col::Brown.Dark, 1);
}

// The body starts at the upper left, runs down, follows the lower half of an ellipse to the right
// and goes up again. Its straight upper edge is hidden by the lid, which is why the lid comes
// last.
void Database(QPainter &p)
{
    QPainterPath body;
    body.moveTo(2.5, 3.5);
    body.lineTo(2.5, 12.5);
    body.arcTo(QRectF(2.5, 10, 11, 5), 180, 180);
    body.lineTo(13.5, 3.5);
    body.closeSubpath();
    Shade(p, body, col::Steel);
    for (qreal y : { 6.5, 9.5 }) {
        QPainterPath band;
        band.moveTo(2.5, y);
        // Starting at 180 degrees with a positive sweep traces the lower half from left to right.
        // The rectangle begins 2.5 above y, so the arc starts exactly at the point just moved to
        // and no connecting line appears.
        band.arcTo(QRectF(2.5, y - 2.5, 11, 5), 180, 180);
        Stroke(p, band, col::Steel.Dark, 0.8);
    }
    Fill(p, Ellipse({ 8, 3.5 }, 5.5, 2.5), col::Steel.Light, col::Steel.Dark);
}

void Disk(QPainter &p)
{
    Shade(p, Poly({ { 1.5, 1.5 }, { 12.5, 1.5 }, { 14.5, 3.5 }, { 14.5, 14.5 }, { 1.5, 14.5 } }),
        col::Blue);
    Fill(p, Box(4.5, 1.5, 11.5, 5.5), col::Grey.Light, col::Blue.Dark);
    Fill(p, Box(8.5, 2.5, 10, 4.5), col::Blue.Dark, col::Blue.Dark, 0);
    Fill(p, Box(3.5, 8.5, 12.5, 14.5), col::Paper, col::Blue.Dark);
    TextLines(p, 5, 11, { 10.5, 12.5 }, col::Grey.Base);
}

// The order creates the depth: the body covers the lower end of the sheet going in, and the
// printed sheet in turn covers the front of the body.
void Printer(QPainter &p)
{
    Fill(p, Box(4.5, 0.5, 11.5, 6.5), col::Paper, col::Grey.Dark);
    Shade(p, Box(1.5, 5.5, 14.5, 12.5, 1.5), col::Grey);
    Fill(p, Box(3.5, 9.5, 12.5, 15.5), col::Paper, col::Grey.Dark);
    TextLines(p, 5, 11, { 11.5, 13.5 }, col::Blue.Base);
    Fill(p, Circle({ 12.5, 7.5 }, 0.8), col::Green.Base, col::Green.Base, 0);
}

// The sign selects what the lens shows: '+' and '-' share the horizontal bar, '|' gives a vertical
// arrow with two heads, and any other character leaves the lens empty.
void Magnifier(QPainter &p, QChar sign)
{
    Line(p, { 9.8, 9.8 }, { 14, 14 }, col::Brown.Dark, 3, Qt::RoundCap);
    // The lens follows the handle so that its rim covers the handle's inner end. The fill is
    // slightly transparent, with an alpha of 224 out of 255.
    Fill(p, Circle({ 6.5, 6.5 }, 5), QColor(0xE3, 0xF0, 0xFF, 0xE0), col::Ink, 1.5);
    if (sign == u'+' || sign == u'-')
        Line(p, { 4, 6.5 }, { 9, 6.5 }, col::Ink, 1.6);
    if (sign == u'+')
        Line(p, { 6.5, 4 }, { 6.5, 9 }, col::Ink, 1.6);
    if (sign == u'|') {
        Line(p, { 6.5, 3.8 }, { 6.5, 9.2 }, col::Ink, 1.2);
        Fill(p, Poly({ { 4.8, 5 }, { 6.5, 3 }, { 8.2, 5 } }), col::Ink, col::Ink, 0.5);
        Fill(p, Poly({ { 4.8, 8 }, { 6.5, 10 }, { 8.2, 8 } }), col::Ink, col::Ink, 0.5);
    }
}

void Envelope(QPainter &p)
{
    Shade(p, Box(1.5, 3.5, 14.5, 12.5), { col::Paper, col::Grey.Light, col::Grey.Dark });
    // Poly closes the flap with a third edge from (14.5, 3.5) back to (1.5, 3.5). It falls on the
    // top edge of the envelope and so adds no visible line.
    Stroke(p, Poly({ { 1.5, 3.5 }, { 8, 9 }, { 14.5, 3.5 } }), col::Grey.Dark, 1);
}

void Cart(QPainter &p)
{
    QPainterPath handle;
    handle.moveTo(0.5, 2.5);
    handle.lineTo(2.8, 2.5);
    handle.lineTo(5, 11.5);
    handle.lineTo(13.5, 11.5);
    Shade(p, Poly({ { 3.3, 4.5 }, { 15, 4.5 }, { 13.5, 9.5 }, { 4.5, 9.5 } }), col::Blue);
    // The wire passes through about (3.3, 4.5) and (4.5, 9.5), the ends of the basket's left side.
    // Stroking it after the basket makes it the visible edge there, so the two sets of points have
    // to be changed together.
    Stroke(p, handle, col::Ink, 1.2);
    Fill(p, Circle({ 6, 13.5 }, 1.5), col::Ink, col::Ink, 0);
    Fill(p, Circle({ 12, 13.5 }, 1.5), col::Ink, col::Ink, 0);
}

void Globe(QPainter &p)
{
    const QPainterPath ball = Circle({ 8, 8 }, 6.8);
    // The gradient's centre lies up and to the left of the ball's, which gives a highlight on that
    // side.
    QRadialGradient gradient(QPointF(6, 5.5), 8);
    gradient.setColorAt(0, col::Blue.Light);
    gradient.setColorAt(1, col::Blue.Base);
    p.setPen(Qt::NoPen);
    p.setBrush(gradient);
    p.drawPath(ball);
    Fill(p, Poly({ { 4, 4 }, { 7.5, 3.5 }, { 8, 6.5 }, { 5.5, 8.5 }, { 3.5, 7 } }), col::Green.Base,
        col::Green.Base, 0);
    Fill(p, Poly({ { 9, 9 }, { 12.5, 8.5 }, { 11.5, 12.5 }, { 9.5, 12 } }), col::Green.Base,
        col::Green.Base, 0);
    Stroke(p, Ellipse({ 8, 8 }, 2.8, 6.8), QColor(255, 255, 255, 150), 0.7);
    Line(p, { 1.2, 8 }, { 14.8, 8 }, QColor(255, 255, 255, 150), 0.7);
    // The outline is separate from the ball's fill and comes last, so the ends of the
    // half-transparent grid lines disappear beneath it.
    Stroke(p, ball, col::Blue.Dark, 1);
}

void Eye(QPainter &p, bool crossed)
{
    QPainterPath eye;
    eye.moveTo(0.5, 8);
    // The control points aren't on the curve: the upper lid peaks halfway between 8 and -0.5, at
    // 3.75, and the lower one bottoms out at 12.25.
    eye.quadTo(8, -0.5, 15.5, 8);
    eye.quadTo(8, 16.5, 0.5, 8);
    Fill(p, eye, col::Paper, col::Ink, 1);
    Fill(p, Circle({ 8, 8 }, 3.2), col::Blue.Base, col::Blue.Dark, 0.8);
    Fill(p, Circle({ 8, 8 }, 1.4), col::Ink, col::Ink, 0);
    Fill(p, Circle({ 9.2, 6.8 }, 0.7), col::Paper, col::Paper, 0);
    if (crossed) {
        // A wider white line under the red one leaves a margin of 0.75 on each side, which keeps
        // the bar readable across the dark pupil.
        Line(p, { 2.5, 14 }, { 13.5, 2 }, col::Paper, 3.5, Qt::RoundCap);
        Line(p, { 2.5, 14 }, { 13.5, 2 }, col::Red.Base, 2, Qt::RoundCap);
    }
}

// The links are laid out along the x axis around the origin and turned so that the chain rises to
// the right. A corner radius of 2.5 on a height of 5 makes their ends fully round. Whole links
// overlap from -1 to 1; broken ones leave a gap from -1.5 to 1.5.
void Chain(QPainter &p, bool broken)
{
    p.save();
    p.translate(8, 8);
    p.rotate(-45);
    const QColor colour = broken ? col::Red.Base : col::Steel.Dark;
    if (broken) {
        Stroke(p, Box(-9, -2.5, -1.5, 2.5, 2.5), colour, 1.6);
        Stroke(p, Box(1.5, -2.5, 9, 2.5, 2.5), colour, 1.6);
    } else {
        Stroke(p, Box(-8, -2.5, 1, 2.5, 2.5), colour, 1.6);
        Stroke(p, Box(-1, -2.5, 8, 2.5, 2.5), colour, 1.6);
    }
    p.restore();
    // The painter has been restored by now, so these points are in the plain 16-unit grid and not
    // in the turned one used for the links.
    if (broken) {
        // Sparks across the gap between the two halves.
        Line(p, { 6.6, 6.6 }, { 4.8, 4.8 }, col::Amber.Dark, 1.1, Qt::RoundCap);
        Line(p, { 9.4, 9.4 }, { 11.2, 11.2 }, col::Amber.Dark, 1.1, Qt::RoundCap);
        Line(p, { 8.6, 5.6 }, { 9.4, 3.8 }, col::Amber.Dark, 1.1, Qt::RoundCap);
        Line(p, { 7.4, 10.4 }, { 6.6, 12.2 }, col::Amber.Dark, 1.1, Qt::RoundCap);
    }
}

void Clipboard(QPainter &p)
{
    Shade(p, Box(2.5, 2.5, 13.5, 15.5, 1), col::Brown);
    Fill(p, Box(4.5, 4.5, 11.5, 13.5), col::Paper, col::Brown.Dark, 0.8);
    TextLines(p, 6, 10, { 7.5, 9.5, 11.5 }, col::Grey.Base);
    Fill(p, Box(5.5, 1.5, 10.5, 4.5, 1), col::Grey.Light, col::Grey.Dark);
}

// The blades cross at about (8, 7), under the pivot disc. Each ends on the rim of the ring on the
// opposite side, so moving a ring means moving the blade's lower end too.
void Scissors(QPainter &p)
{
    Line(p, { 4.5, 1 }, { 10, 10.5 }, col::Grey.Dark, 1.6, Qt::RoundCap);
    Line(p, { 11.5, 1 }, { 6, 10.5 }, col::Grey.Dark, 1.6, Qt::RoundCap);
    Fill(p, Circle({ 8, 7.5 }, 0.9), col::Ink, col::Ink, 0);
    Fill(p, Circle({ 4.8, 12.5 }, 2.3), col::Paper, col::Red.Base, 1.5);
    Fill(p, Circle({ 11.2, 12.5 }, 2.3), col::Paper, col::Red.Base, 1.5);
}

// Both states use the same path, so toggling the filter changes the colours without shifting the
// shape.
void Funnel(QPainter &p, bool active)
{
    const QPainterPath funnel = Poly(
        { { 1.5, 2.5 }, { 14.5, 2.5 }, { 9.5, 8.5 }, { 9.5, 13 }, { 6.5, 15 }, { 6.5, 8.5 } });
    if (active)
        Shade(p, funnel, col::Blue);
    else
        Fill(p, funnel, col::Paper, col::Grey.Dark);
}

// The bars sit at y = 3.5, 8 and 12.5. Ascending puts the shortest on top beside an arrow pointing
// up; descending reads the lengths backwards and turns the arrow down. The longest bar ends at
// 8.5, one unit before the arrow's rectangle.
void Sort(QPainter &p, bool ascending)
{
    const qreal lengths[3] = { 3, 5.5, 8 };
    for (int i = 0; i < 3; ++i) {
        const qreal y = 3.5 + i * 4.5;
        const qreal length = ascending ? lengths[i] : lengths[2 - i];
        Fill(p, Box(0.5, y - 1, 0.5 + length, y + 1), col::Blue.Base, col::Blue.Base, 0);
    }
    Arrow(p, QRectF(9.5, 1, 6, 14), ascending ? 270 : 90, col::Green);
}

void SortBoth(QPainter &p)
{
    Arrow(p, QRectF(0.5, 1, 7, 14), 270, col::Blue);
    Arrow(p, QRectF(8.5, 1, 7, 14), 90, col::Blue);
}

// Drawn lying flat with its tip at x = 8, then turned about the centre, so the tip ends up near
// (13.7, 2.3) at the upper right.
void Pencil(QPainter &p)
{
    p.save();
    p.translate(8, 8);
    p.rotate(-45);
    Fill(p, Box(-5, -2.2, 4, 2.2), col::Amber.Base, col::Amber.Dark, 0.8);
    Line(p, { -5, 0 }, { 4, 0 }, col::Amber.Dark, 0.6);
    Fill(p, Poly({ { 4, -2.2 }, { 8, 0 }, { 4, 2.2 } }), col::Brown.Light, col::Brown.Dark, 0.8);
    // The dark tip follows the slope of the wooden cone: 1.2 before the end the cone is 0.66 high
    // on each side, which the 0.7 used here matches closely.
    Fill(p, Poly({ { 6.8, -0.7 }, { 8, 0 }, { 6.8, 0.7 } }), col::Ink, col::Ink, 0.3);
    Fill(p, Box(-7.5, -2.2, -5, 2.2, 0.8), col::Red.Light, col::Red.Dark, 0.8);
    p.restore();
}

void Note(QPainter &p)
{
    // The lower right corner is cut off and the next shape fills the cut with a paler triangle for
    // the fold. The text lines stop at 8.5, above the fold at 10.5.
    Fill(p, Poly({ { 1.5, 1.5 }, { 14.5, 1.5 }, { 14.5, 10.5 }, { 10.5, 14.5 }, { 1.5, 14.5 } }),
        col::Note.Base, col::Note.Dark);
    Fill(p, Poly({ { 14.5, 10.5 }, { 10.5, 10.5 }, { 10.5, 14.5 } }), col::Note.Light,
        col::Note.Dark);
    TextLines(p, 3.5, 12.5, { 4.5, 6.5, 8.5 }, col::Note.Dark);
}

void Paperclip(QPainter &p)
{
    // One wire: the inner leg, round the bottom, up, round the top, the outer loop.
    QPainterPath clip;
    clip.moveTo(9.5, 5);
    clip.lineTo(9.5, 10.5);
    // A start of 0 with a negative sweep goes clockwise, from the right end through the bottom to
    // the left end. Every arc here begins exactly where the line before it stops; if the two drift
    // apart, arcTo adds a straight piece to bridge them.
    clip.arcTo(QRectF(6.5, 9, 3, 3), 0, -180);
    clip.lineTo(6.5, 3.5);
    // This arc starts at the left end and runs clockwise over the top, from (6.5, 3.5) to (11.5,
    // 3.5).
    clip.arcTo(QRectF(6.5, 1, 5, 5), 180, -180);
    clip.lineTo(11.5, 11.5);
    clip.arcTo(QRectF(4.5, 8, 7, 7), 0, -180);
    clip.lineTo(4.5, 5.5);
    Stroke(p, clip, col::Steel.Dark, 1.1);
}

// Symmetrical about x = 8, so a change on one side needs its mirror image on the other: 0.8 pairs
// with 15.2 and 3.8 with 12.2. The shank begins at 4.6, the lowest point of the ring.
void Anchor(QPainter &p)
{
    const QColor c = col::Blue.Dark;
    Stroke(p, Circle({ 8, 2.8 }, 1.8), c, 1.3);
    Line(p, { 8, 4.6 }, { 8, 14.5 }, c, 1.6);
    Line(p, { 4.5, 6.5 }, { 11.5, 6.5 }, c, 1.4, Qt::RoundCap);
    QPainterPath arc;
    arc.moveTo(2, 9.5);
    // Both control points have the same y as the meeting point (8, 14.5), so the two curves join
    // there without a kink.
    arc.quadTo(3, 14.5, 8, 14.5);
    arc.quadTo(13, 14.5, 14, 9.5);
    Stroke(p, arc, c, 1.5);
    Fill(p, Poly({ { 0.8, 10.5 }, { 2, 8 }, { 3.8, 10.2 } }), c, c, 0.6);
    Fill(p, Poly({ { 15.2, 10.5 }, { 14, 8 }, { 12.2, 10.2 } }), c, c, 0.6);
}

void Clock(QPainter &p)
{
    Fill(p, Circle({ 8, 8 }, 7), col::Paper, col::Ink, 1.2);
    // Stepping by three hours yields just four marks, at 0, 90, 180 and 270 degrees, between 5.3
    // and 6.2 from the centre.
    for (int i = 0; i < 12; i += 3) {
        const qreal a = qDegreesToRadians(30.0 * i);
        Line(p, { 8 + 5.3 * qCos(a), 8 + 5.3 * qSin(a) }, { 8 + 6.2 * qCos(a), 8 + 6.2 * qSin(a) },
            col::Grey.Dark, 1);
    }
    Line(p, { 8, 8 }, { 8, 3.5 }, col::Ink, 1.3, Qt::RoundCap);
    Line(p, { 8, 8 }, { 11, 9.8 }, col::Blue.Base, 1.3, Qt::RoundCap);
}

void Swap(QPainter &p, const Tone &tone)
{
    Arrow(p, QRectF(1, 1, 14, 7), 0, tone);
    // Turning this arrow by 180 degrees also turns its gradient, so its light edge is at the
    // bottom and the pair looks point-symmetrical.
    Arrow(p, QRectF(1, 8, 14, 7), 180, tone);
}

// The links are two pieces in one path: the trunk with the lower branch, then the upper branch
// starting on the trunk. They go down first, so the boxes cover the ends that touch them.
void Tree(QPainter &p)
{
    QPainterPath links;
    links.moveTo(4, 5.5);
    links.lineTo(4, 13);
    links.lineTo(8.5, 13);
    links.moveTo(4, 8);
    links.lineTo(8.5, 8);
    Stroke(p, links, col::Grey.Dark, 1, Qt::FlatCap);
    Shade(p, Box(1.5, 1.5, 7.5, 5.5, 1), col::Blue);
    Shade(p, Box(8.5, 6, 14.5, 10, 1), col::Amber);
    Shade(p, Box(8.5, 11, 14.5, 15, 1), col::Amber);
}

// The rows are 3.7 apart, at 2.5, 6.2, 9.9 and 13.6, so the last marker ends at 15.1, still inside
// the grid.
void Rows(QPainter &p)
{
    for (int i = 0; i < 4; ++i) {
        const qreal y = 2.5 + i * 3.7;
        Fill(p, Box(0.5, y - 1, 3.5, y + 1.5), col::Blue.Base, col::Blue.Dark, 0.6);
        Fill(p, Box(5, y - 0.5, 15, y + 1), col::Grey.Base, col::Grey.Base, 0);
    }
}

void Table(QPainter &p)
{
    Fill(p, Box(0.5, 1.5, 15.5, 14.5), col::Paper, col::Grey.Dark);
    Fill(p, Box(0.5, 1.5, 15.5, 4.5), col::Blue.Light, col::Grey.Dark);
    TextLines(p, 1, 15, { 7.5, 10.5 }, col::Grey.Base);
    Line(p, { 5.5, 2 }, { 5.5, 14 }, col::Grey.Base, 1);
    Line(p, { 10.5, 2 }, { 10.5, 14 }, col::Grey.Base, 1);
}

void Window(QPainter &p)
{
    WindowWithPane(p, Pane::None);
}

// Draws the empty frame first, then the content chosen by pane, then the title bar over
// everything.
void WindowWithPane(QPainter &p, Pane pane)
{
    Fill(p, Box(0.5, 1.5, 15.5, 14.5), col::Paper, col::Grey.Dark);
    switch (pane) {
    case Pane::None:
        break;
    case Pane::Left:
        Fill(p, Box(0.5, 1.5, 6.5, 14.5), col::Blue.Light, col::Grey.Dark);
        break;
    case Pane::Right:
        Fill(p, Box(9.5, 1.5, 15.5, 14.5), col::Blue.Light, col::Grey.Dark);
        break;
    case Pane::Bottom:
        Fill(p, Box(0.5, 9.5, 15.5, 14.5), col::Blue.Light, col::Grey.Dark);
        break;
    case Pane::LeftTree:
        Line(p, { 6.5, 4 }, { 6.5, 14 }, col::Grey.Dark, 1);
        Line(p, { 2.5, 6 }, { 2.5, 12.5 }, col::Grey.Base, 1);
        for (qreal y : { 6.5, 9.5, 12.5 })
            Fill(p, Box(2.5, y - 1, 5.5, y + 1), col::Amber.Base, col::Amber.Dark, 0.5);
        break;
    case Pane::RightInfo:
        Fill(p, Box(9.5, 1.5, 15.5, 14.5), col::Purple.Light, col::Grey.Dark);
        Fill(p, Circle({ 12.5, 7.5 }, 1), col::Purple.Base, col::Purple.Base, 0);
        Line(p, { 12.5, 9.5 }, { 12.5, 12.5 }, col::Purple.Base, 1.5);
        break;
    case Pane::Detail:
        Stroke(p, Circle({ 5.5, 9 }, 2.5), col::Blue.Light, 1);
        Fill(p, Box(8.5, 7.5, 14.5, 13.5), col::Blue.Light, col::Blue.Dark);
        Stroke(p, Box(10, 9, 12.5, 11.5), col::Red.Base, 1);
        break;
    }
    // Side panes start at the very top of the frame, so the bar has to come after the switch to
    // cover their upper part down to y = 4.
    Fill(p, Box(0.5, 1.5, 15.5, 4), col::Blue.Base, col::Blue.Dark);
}

void TwoWindows(QPainter &p, bool undock)
{
    // Each window is opaque, so the order of the calls decides which one lies in front.
    auto window = [&p](qreal l, qreal t, qreal r, qreal b) {
        Fill(p, Box(l, t, r, b), col::Paper, col::Grey.Dark);
        Fill(p, Box(l, t, r, t + 2.5), col::Blue.Base, col::Blue.Dark);
    };
    if (undock) {
        window(0.5, 4.5, 11.5, 15.5);
        // The pane starts at y = 7, right below the title bar, which is 2.5 high and begins at
        // 4.5.
        Fill(p, Box(0.5, 7, 4.5, 15.5), col::Blue.Light, col::Grey.Dark);
        window(7.5, 0.5, 15.5, 7.5);
    } else {
        window(0.5, 0.5, 11.5, 10.5);
        window(4.5, 5.5, 15.5, 15.5);
    }
}

void Sliders(QPainter &p)
{
    const qreal knobs[3] = { 5, 10.5, 7 };
    for (int i = 0; i < 3; ++i) {
        const qreal y = 3.5 + i * 4.5;
        Line(p, { 1.5, y }, { 14.5, y }, col::Grey.Dark, 1, Qt::RoundCap);
        Shade(p, Box(knobs[i] - 1.5, y - 2, knobs[i] + 1.5, y + 2, 0.8), col::Blue);
    }
}

// The inset is measured from each edge of the 16-unit grid. ErrorCircle passes 5, so its arms run
// between 5 and 11; the round caps add half the line width beyond that.
void Cross(QPainter &p, const QColor &colour, qreal width, qreal inset)
{
    Line(p, { inset, inset }, { 16 - inset, 16 - inset }, colour, width, Qt::RoundCap);
    Line(p, { 16 - inset, inset }, { inset, 16 - inset }, colour, width, Qt::RoundCap);
}

void Check(QPainter &p, const QColor &colour, qreal width)
{
    QPainterPath check;
    check.moveTo(2.5, 8.5);
    check.lineTo(6.5, 12.5);
    check.lineTo(13.5, 3.5);
    Stroke(p, check, colour, width, Qt::RoundCap);
}

void PlusSign(QPainter &p, const Tone &tone)
{
    // Joining the two bars into one path gives a single outline and a single gradient. Shaded one
    // by one, they would show edges across the middle.
    QPainterPath plus = Box(6, 1.5, 10, 14.5).united(Box(1.5, 6, 14.5, 10));
    Shade(p, plus, tone);
}

void MinusSign(QPainter &p, const Tone &tone)
{
    Shade(p, Box(1.5, 6, 14.5, 10), tone);
}

// The white dot and stem need contrast, so the gradient starts from a brightened Base instead of
// the much paler Light.
void InfoCircle(QPainter &p, const Tone &tone)
{
    Shade(p, Circle({ 8, 8 }, 7), { tone.Base.lighter(135), tone.Base, tone.Dark });
    Fill(p, Circle({ 8, 4.5 }, 1.2), col::Paper, col::Paper, 0);
    Fill(p, Box(6.9, 6.8, 9.1, 12.5), col::Paper, col::Paper, 0);
}

void HelpCircle(QPainter &p)
{
    Shade(p, Circle({ 8, 8 }, 7), { col::Blue.Base.lighter(135), col::Blue.Base, col::Blue.Dark });
    // The rectangle is half a unit taller than the circle, which lowers the character's centre to
    // y = 8.25.
    Text(p, QRectF(1, 1, 14, 14.5), u"?"_s, col::Paper, 11);
}

void ErrorCircle(QPainter &p)
{
    Shade(p, Circle({ 8, 8 }, 7), { col::Red.Base.lighter(130), col::Red.Base, col::Red.Dark });
    Cross(p, col::Paper, 2, 5);
}

void Trash(QPainter &p)
{
    Shade(p, Poly({ { 3.5, 4.5 }, { 12.5, 4.5 }, { 11.5, 15 }, { 4.5, 15 } }), col::Grey);
    for (qreal x : { 6.5, 8.0, 9.5 })
        Line(p, { x, 6.5 }, { x, 13 }, col::Grey.Dark, 0.8);
    Fill(p, Box(2, 2.5, 14, 4.5, 0.6), col::Grey.Base, col::Grey.Dark);
    Stroke(p, Box(6, 0.8, 10, 2.5, 0.5), col::Grey.Dark, 1);
}

// The two arcs are half a turn apart and each runs 125 degrees clockwise, from 170 to 45 and from
// 350 to 225. That leaves 55 degrees between one arc's end and the next one's start, enough room
// for the arrowheads.
void CircleArrows(QPainter &p, const Tone &tone)
{
    ArcArrow(p, { 8, 8 }, 5, 170, -125, tone, 1.5, 3.2);
    ArcArrow(p, { 8, 8 }, 5, 350, -125, tone, 1.5, 3.2);
}

// A clockwise sweep of 290 degrees leaves a gap of 70 at the upper left, which the arrowhead
// partly fills.
void Loop(QPainter &p)
{
    ArcArrow(p, { 8, 8 }, 5.5, 120, -290, col::Blue, 1.6, 2.8);
    Fill(p, Circle({ 8, 8 }, 1.8), col::Amber.Base, col::Amber.Dark, 0.8);
}

// The four ticks cross the outer ring and stop at 4 units from the centre, outside the inner ring,
// so the middle stays open around the dot.
void Target(QPainter &p, const Tone &tone)
{
    Stroke(p, Circle({ 8, 8 }, 6), tone.Base, 1.4);
    Stroke(p, Circle({ 8, 8 }, 2.8), tone.Base, 1.4);
    Line(p, { 8, 0.5 }, { 8, 4 }, tone.Dark, 1);
    Line(p, { 8, 12 }, { 8, 15.5 }, tone.Dark, 1);
    Line(p, { 0.5, 8 }, { 4, 8 }, tone.Dark, 1);
    Line(p, { 12, 8 }, { 15.5, 8 }, tone.Dark, 1);
    Fill(p, Circle({ 8, 8 }, 0.9), tone.Dark, tone.Dark, 0);
}

void Hotspots(QPainter &p)
{
    Drawing(p);
    for (const QPointF &c : { QPointF(5, 6), QPointF(11, 10) }) {
        // An alpha of 200 lets the drawing underneath show faintly through each marker.
        Fill(p, Circle(c, 3), QColor(255, 255, 255, 200), col::Red.Base, 1.5);
        Fill(p, Circle(c, 0.9), col::Red.Base, col::Red.Base, 0);
    }
}

// One arrow is drawn along the x axis and repeated at quarter turns. Saving and restoring inside
// the loop keeps the rotations from adding up.
void FourArrows(QPainter &p, bool outward, bool diagonal)
{
    for (int i = 0; i < 4; ++i) {
        p.save();
        p.translate(8, 8);
        p.rotate(90.0 * i + (diagonal ? 45 : 0));
        // Diagonal arrows have more room before the grid's edge: 9.5 along the diagonal reaches
        // about 14.7 on each axis, while straight ones stop at 15.5.
        const qreal reach = diagonal ? 9.5 : 7.5;
        if (outward)
            Fill(p, Poly({ { reach, 0 }, { reach - 3.5, -3 }, { reach - 3.5, 3 } }), col::Blue.Base,
                col::Blue.Dark, 0.8);
        else
            Fill(p, Poly({ { 1.8, 0 }, { 5.3, -3 }, { 5.3, 3 } }), col::Blue.Base, col::Blue.Dark,
                0.8);
        // The shaft always meets the head's base. Outward without diagonal it runs from 1.5 to 4;
        // inward it starts at the head's base at 5.3 and ends at 7.
        Line(p, { outward ? 1.5 : 5.3, 0 }, { outward ? reach - 3.5 : reach - 0.5, 0 },
            col::Blue.Dark, 1.5);
        p.restore();
    }
}

// The backward triangle is the forward one mirrored about x = 8: 3.5 becomes 12.5 and 13.5 becomes
// 2.5.
void MediaPlay(QPainter &p, bool backward)
{
    const QPainterPath triangle = backward ? Poly({ { 12.5, 2 }, { 12.5, 14 }, { 2.5, 8 } })
                                           : Poly({ { 3.5, 2 }, { 3.5, 14 }, { 13.5, 8 } });
    Shade(p, triangle, { col::Blue.Base.lighter(130), col::Blue.Base, col::Blue.Dark });
}

void MediaStop(QPainter &p)
{
    Shade(p, Box(3, 3, 13, 13, 1), { col::Blue.Base.lighter(130), col::Blue.Base, col::Blue.Dark });
}

void MediaPause(QPainter &p)
{
    const Tone tone { col::Blue.Base.lighter(130), col::Blue.Base, col::Blue.Dark };
    Shade(p, Box(3, 2.5, 6.5, 13.5, 0.8), tone);
    Shade(p, Box(9.5, 2.5, 13, 13.5, 0.8), tone);
}

// Both directions are mirror images about x = 8. The bar begins at the x where the triangle's tip
// ends, 11 or 5, so the two shapes touch.
void MediaSkip(QPainter &p, bool forward)
{
    const Tone tone { col::Blue.Base.lighter(130), col::Blue.Base, col::Blue.Dark };
    if (forward) {
        Shade(p, Poly({ { 2.5, 2.5 }, { 2.5, 13.5 }, { 11, 8 } }), tone);
        Shade(p, Box(11, 2.5, 13.5, 13.5), tone);
    } else {
        Shade(p, Poly({ { 13.5, 2.5 }, { 13.5, 13.5 }, { 5, 8 } }), tone);
        Shade(p, Box(2.5, 2.5, 5, 13.5), tone);
    }
}

void CornerMarks(QPainter &p)
{
    QPainterPath corners;
    for (int i = 0; i < 4; ++i) {
        // Bit 0 of i picks the right side and bit 1 the bottom. For i = 1 the corner is (14.5,
        // 1.5), and the mark runs from (14.5, 5.5) through it to (10.5, 1.5).
        const qreal sx = (i & 1) ? -1 : 1;
        const qreal sy = (i & 2) ? -1 : 1;
        const QPointF c(sx > 0 ? 1.5 : 14.5, sy > 0 ? 1.5 : 14.5);
        corners.moveTo(c + QPointF(0, 4 * sy));
        corners.lineTo(c);
        corners.lineTo(c + QPointF(4 * sx, 0));
    }
    Stroke(p, corners, col::Ink, 1.4, Qt::SquareCap);
    Nut(p, { 8, 8 }, 3.5);
}

// The dashed frame is the same in both modes. Filled puts four small squares inside it, otherwise
// there is one larger square towards the upper left.
void SelectionFrame(QPainter &p, bool filled)
{
    p.setPen(QPen(col::Ink, 1, Qt::DashLine));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(1.5, 1.5, 13, 13));
    if (filled) {
        for (const QPointF &c : { QPointF(4, 4), QPointF(9, 4), QPointF(4, 9), QPointF(9, 9) })
            Shade(p, Box(c.x(), c.y(), c.x() + 3, c.y() + 3), col::Blue, 0.6);
    } else {
        Shade(p, Box(4.5, 4.5, 9.5, 9.5), col::Blue);
    }
}

void Overlap(QPainter &p)
{
    Shade(p, Box(1.5, 1.5, 10.5, 10.5), col::Blue);
    // This is Amber's Base colour at about half opacity, so the blue square stays visible where
    // the two overlap, from 5.5 to 10.5.
    Fill(p, Box(5.5, 5.5, 14.5, 14.5), QColor(0xF2, 0xB2, 0x3A, 0x80), col::Amber.Dark);
}

void MousePointer(QPainter &p)
{
    Fill(p,
        Poly({ { 3.5, 1 }, { 3.5, 13.5 }, { 6.5, 10.5 }, { 8.8, 15 }, { 10.8, 14 }, { 8.6, 9.6 },
            { 12.5, 9.6 } }),
        col::Paper, col::Ink, 1);
}

// The arrow follows the tray so that it appears in front of it. The upward arrow's rectangle sits
// half a unit lower than the downward one's, so its tail reaches further into the tray's hollow.
void Tray(QPainter &p, bool outgoing)
{
    Shade(p,
        Poly({ { 0.5, 9.5 }, { 4, 9.5 }, { 5, 11.5 }, { 11, 11.5 }, { 12, 9.5 }, { 15.5, 9.5 },
            { 15.5, 15 }, { 0.5, 15 } }),
        col::Grey);
    if (outgoing)
        Arrow(p, QRectF(4, 0.5, 8, 10.5), 270, col::Green);
    else
        Arrow(p, QRectF(4, 0, 8, 10.5), 90, col::Blue);
}

void ElbowUp(QPainter &p)
{
    QPainterPath elbow;
    elbow.moveTo(14.5, 13);
    elbow.lineTo(6, 13);
    elbow.lineTo(6, 6);
    // The dark stroke is 2 units wider than the green one and leaves a rim of 1 on each side.
    Stroke(p, elbow, col::Green.Dark, 4, Qt::FlatCap);
    Stroke(p, elbow, col::Green.Base, 2, Qt::FlatCap);
    // The shaft ends at y = 6, one unit inside the arrowhead, so the head's fill hides the flat
    // end and no seam appears.
    Fill(p, Poly({ { 1.5, 7 }, { 6, 1.5 }, { 10.5, 7 } }), col::Green.Base, col::Green.Dark, 1);
}

void Overview(QPainter &p)
{
    for (const QPointF &c :
        { QPointF(1.5, 1.5), QPointF(8.5, 1.5), QPointF(1.5, 8.5), QPointF(8.5, 8.5) })
        Shade(p, Box(c.x(), c.y(), c.x() + 6, c.y() + 6, 0.8), col::Blue);
}

void Hourglass(QPainter &p)
{
    Fill(p, Poly({ { 4, 2 }, { 12, 2 }, { 8.8, 8 }, { 12, 14 }, { 4, 14 }, { 7.2, 8 } }),
        col::Blue.Light, col::Ink, 1);
    Fill(
        p, Poly({ { 5.5, 13.5 }, { 10.5, 13.5 }, { 8, 10 } }), col::Amber.Base, col::Amber.Base, 0);
    Fill(p, Poly({ { 6, 4.5 }, { 10, 4.5 }, { 8, 7 } }), col::Amber.Base, col::Amber.Base, 0);
    // The two plates come last because they cover the top and bottom edges of the glass, which lie
    // at 2 and 14.
    Fill(p, Box(2.5, 0.5, 13.5, 2.5, 0.5), col::Brown.Base, col::Brown.Dark);
    Fill(p, Box(2.5, 13.5, 13.5, 15.5, 0.5), col::Brown.Base, col::Brown.Dark);
}

// The bolt is defined around the origin, 8 wide and 14 high, then moved to c and scaled by s,
// which must not be zero.
void Lightning(QPainter &p, QPointF c, qreal s)
{
    p.save();
    p.translate(c);
    p.scale(s, s);
    // Scaling also affects the pen, so the width is divided by s to come out as 1: at s = 0.5 a
    // pen of 2 is drawn at half size.
    Fill(p,
        Poly({ { 1, -7 }, { -4, 1 }, { -0.5, 1 }, { -2, 7 }, { 4, -1.5 }, { 0.5, -1.5 },
            { 2.5, -7 } }),
        col::Amber.Base, col::Amber.Dark, 1 / s);
    p.restore();
}

void Chip(QPainter &p)
{
    // The same three positions serve as x for the vertical pins and as y for the horizontal ones.
    // The lines cross the whole grid, and the body drawn afterwards hides all but 2.5 units at
    // each end.
    for (qreal x : { 5.0, 8.0, 11.0 }) {
        Line(p, { x, 0.5 }, { x, 15.5 }, col::Grey.Dark, 1.2);
        Line(p, { 0.5, x }, { 15.5, x }, col::Grey.Dark, 1.2);
    }
    Shade(p, Box(3, 3, 13, 13, 1),
        { QColor(0x5D, 0x6D, 0x7E), QColor(0x2C, 0x3E, 0x50), QColor(0x1B, 0x26, 0x31) });
    Fill(p, Circle({ 5.2, 5.2 }, 0.8), col::Grey.Light, col::Grey.Light, 0);
}

void Tag(QPainter &p)
{
    Shade(p, Poly({ { 0.5, 4.5 }, { 10.5, 4.5 }, { 15.5, 8 }, { 10.5, 11.5 }, { 0.5, 11.5 } }),
        col::Amber);
    // This hole is painted white, unlike the ones in Nut and Gear that are cut out, so it doesn't
    // show the background.
    Fill(p, Circle({ 11.5, 8 }, 1.1), col::Paper, col::Amber.Dark, 0.8);
    TextLines(p, 2.5, 8, { 8 }, col::Amber.Dark);
}

void Connection(QPainter &p)
{
    QPainterPath wire;
    wire.moveTo(3, 4);
    wire.lineTo(8, 4);
    wire.lineTo(8, 12);
    wire.lineTo(13, 12);
    Stroke(p, wire, col::Blue.Dark, 1.5, Qt::FlatCap);
    // The wire starts and ends at the centres of these circles; their opaque fill hides the part
    // inside the rim, so they have to follow it.
    Fill(p, Circle({ 3, 4 }, 2.2), col::Paper, col::Ink, 1.2);
    Fill(p, Circle({ 13, 12 }, 2.2), col::Paper, col::Ink, 1.2);
    Fill(p, Circle({ 8, 8 }, 1.3), col::Ink, col::Ink, 0);
}

void Schematic(QPainter &p)
{
    Fill(p, Box(0.5, 1.5, 15.5, 14.5), col::Paper, col::Grey.Dark);
    QPainterPath wire;
    wire.moveTo(1.5, 8);
    wire.lineTo(4, 8);
    wire.lineTo(5, 5.5);
    wire.lineTo(6.5, 10.5);
    wire.lineTo(8, 5.5);
    wire.lineTo(9.5, 10.5);
    wire.lineTo(10.5, 8);
    wire.lineTo(14.5, 8);
    Stroke(p, wire, col::Blue.Dark, 1.1);
}

void DriveBox(QPainter &p, bool network)
{
    // All parts of the box hang off this edge. The network version moves it up by 2 units to make
    // room for the cable below.
    const qreal bottom = network ? 10.5 : 12.5;
    Shade(p, Box(0.5, bottom - 7, 15.5, bottom, 1.5), col::Grey);
    Fill(p, Box(2, bottom - 2.5, 10, bottom - 1.5), col::Grey.Dark, col::Grey.Dark, 0);
    Fill(p, Circle({ 13, bottom - 2 }, 0.9), col::Green.Base, col::Green.Base, 0);
    if (network) {
        Line(p, { 8, bottom }, { 8, 14 }, col::Ink, 1.2);
        Line(p, { 2, 14.5 }, { 14, 14.5 }, col::Ink, 1.2, Qt::RoundCap);
    }
}

void Disc(QPainter &p)
{
    QConicalGradient sheen(QPointF(8, 8), 45);
    sheen.setColorAt(0, QColor(0xE8, 0xEC, 0xF0));
    sheen.setColorAt(0.25, QColor(0xC8, 0xE6, 0xFF));
    sheen.setColorAt(0.5, QColor(0xF5, 0xE6, 0xFF));
    sheen.setColorAt(0.75, QColor(0xE0, 0xFF, 0xE8));
    // The first and last stops have the same colour because a conical gradient meets itself after
    // a full turn; different colours would show as a hard edge.
    sheen.setColorAt(1, QColor(0xE8, 0xEC, 0xF0));
    QPainterPath disc = Circle({ 8, 8 }, 7);
    disc.addEllipse(QPointF(8, 8), 1.8, 1.8);
    // The inner circle becomes a real hole, so the background shows through the middle of the
    // disc.
    disc.setFillRule(Qt::OddEvenFill);
    p.setPen(QPen(col::Grey.Dark, 1));
    p.setBrush(sheen);
    p.drawPath(disc);
    Stroke(p, Circle({ 8, 8 }, 3.2), col::Grey.Base, 0.8);
}

// The open version moves the body one unit to the left, from 2.5 to 1.5, so that the shackle can
// swing out to x = 15. The body is 11 wide in both cases, and the keyhole moves along with it.
void Lock(QPainter &p, bool open)
{
    QPainterPath shackle;
    if (open) {
        shackle.moveTo(9.5, 7);
        shackle.lineTo(9.5, 4);
        shackle.arcTo(QRectF(9.5, 0.8, 5.5, 6), 180, -180);
        // The free leg stops at 5.5, above the body's top edge at 7, which is what makes the lock
        // look open.
        shackle.lineTo(15, 5.5);
    } else {
        shackle.moveTo(4.5, 7);
        shackle.lineTo(4.5, 4.5);
        shackle.arcTo(QRectF(4.5, 1, 7, 7), 180, -180);
        shackle.lineTo(11.5, 7);
    }
    Stroke(p, shackle, col::Grey.Dark, 1.8, Qt::FlatCap);
    Shade(p, Box(open ? 1.5 : 2.5, 7, open ? 12.5 : 13.5, 15, 1), open ? col::Green : col::Amber);
    // The middle of the body in either state: halfway between 1.5 and 12.5 when open, between 2.5
    // and 13.5 when closed.
    const qreal x = open ? 7 : 8;
    Fill(p, Circle({ x, 10.3 }, 1.2), col::Ink, col::Ink, 0);
    Line(p, { x, 10.5 }, { x, 13 }, col::Ink, 1.2);
}

void Radio(QPainter &p, bool on)
{
    Shade(p, Circle({ 8, 8 }, 6.5), { col::Paper, col::Grey.Light, col::Grey.Dark });
    if (on)
        Shade(p, Circle({ 8, 8 }, 3.3),
            { col::Green.Base.lighter(130), col::Green.Base, col::Green.Dark });
}

// Flags are tested bit by bit, so a vertical alignment may be combined in. Right wins over centre,
// and everything else, justified included, is drawn from the left edge.
void Align(QPainter &p, Qt::Alignment alignment)
{
    const qreal lengths[5] = { 14, 9, 12, 7, 14 };
    for (int i = 0; i < 5; ++i) {
        const qreal y = 2.5 + i * 2.75;
        const qreal length = lengths[i];
        qreal left = 1;
        if (alignment & Qt::AlignRight)
            left = 15 - length;
        else if (alignment & Qt::AlignHCenter)
            left = 8 - length / 2;
        Line(p, { left, y }, { left + length, y }, col::Ink, 1.3);
    }
}

void Letter(QPainter &p, const QString &text, bool italic, bool underline, bool serif)
{
    // The rectangle starts half a unit above the grid and ends at 14.5, which raises the letter a
    // little and leaves space for the underline.
    Text(p, QRectF(0, -0.5, 16, 15), text, col::Ink, 13, true, italic, serif);
    if (underline)
        Line(p, { 3, 14.5 }, { 13, 14.5 }, col::Blue.Base, 1.3);
}

void Script(QPainter &p, bool super)
{
    Text(p, QRectF(0, 2, 11, 13), u"x"_s, col::Ink, 12, true);
    // The small digit gets the upper half of the grid as a superscript and the lower half as a
    // subscript; the size of 7.5 is rounded to 8 in Text.
    Text(p, QRectF(9, super ? 0 : 8, 7, 8), u"2"_s, col::Blue.Base, 7.5, true);
}

void LineBreak(QPainter &p)
{
    QPainterPath hook;
    hook.moveTo(13.5, 2.5);
    hook.lineTo(13.5, 10);
    hook.lineTo(5, 10);
    Stroke(p, hook, col::Ink, 1.6, Qt::FlatCap);
    // The hook's line ends at x = 5, inside this triangle, so the two join without a gap.
    Fill(p, Poly({ { 1.5, 10 }, { 6, 6 }, { 6, 14 } }), col::Ink, col::Ink, 0.5);
}

void Palette(QPainter &p)
{
    Fill(p, Box(1.5, 1.5, 7.5, 7.5, 1), col::Red.Base, col::Red.Dark);
    Fill(p, Box(8.5, 1.5, 14.5, 7.5, 1), col::Green.Base, col::Green.Dark);
    Fill(p, Box(1.5, 8.5, 7.5, 14.5, 1), col::Blue.Base, col::Blue.Dark);
    Fill(p, Box(8.5, 8.5, 14.5, 14.5, 1), col::Amber.Base, col::Amber.Dark);
}

void Bullets(QPainter &p)
{
    for (int i = 0; i < 3; ++i) {
        const qreal y = 3 + i * 5;
        Fill(p, Circle({ 2.5, y }, 1.5), col::Blue.Base, col::Blue.Base, 0);
        Line(p, { 6, y }, { 15, y }, col::Ink, 1.3);
    }
}

void Indent(QPainter &p)
{
    for (int i = 0; i < 5; ++i) {
        const qreal y = 2.5 + i * 2.75;
        // The three middle rows, at 5.25, 8 and 10.75, start at x = 7. That clears the space for
        // the triangle, which spans 5 to 11 in height and ends at x = 5.
        const bool inner = i >= 1 && i <= 3;
        Line(p, { inner ? 7.0 : 1.0, y }, { 15, y }, col::Ink, 1.3);
    }
    Fill(p, Poly({ { 1, 5 }, { 5, 8 }, { 1, 11 } }), col::Blue.Base, col::Blue.Dark, 0.6);
}

void FontColour(QPainter &p)
{
    Text(p, QRectF(0, -1, 16, 13), u"A"_s, col::Ink, 12, true);
    Fill(p, Box(1.5, 12, 14.5, 15.5), col::Red.Base, col::Red.Dark, 0.8);
}

void Usage(QPainter &p, bool reverse)
{
    Gear(p, { 11, 5 }, 4.8, col::Amber);
    Nut(p, { 4.5, 11.5 }, 3.8);
    p.save();
    p.translate(8, 8);
    // At -45 degrees the arrow points up and right, from the nut to the gear; 135 is the same line
    // the other way round.
    p.rotate(reverse ? 135 : -45);
    Fill(p,
        Poly({ { -3, -0.9 }, { 0.8, -0.9 }, { 0.8, -2.6 }, { 3.6, 0 }, { 0.8, 2.6 }, { 0.8, 0.9 },
            { -3, 0.9 } }),
        col::Green.Base, col::Green.Dark, 0.7);
    p.restore();
}

void HotspotToMaterial(QPainter &p)
{
    Fill(p, Circle({ 4.5, 4.5 }, 3.5), col::Paper, col::Red.Base, 1.5);
    Fill(p, Circle({ 4.5, 4.5 }, 1), col::Red.Base, col::Red.Base, 0);
    // A small version of the box from Carton, with its own coordinates, since InBadge moves the
    // origin but doesn't shrink anything. It has no halo because nothing lies behind it.
    InBadge(p, [&p] {
        Fill(p, Poly({ { 0, 2.5 }, { 4, 0.5 }, { 8, 2.5 }, { 4, 4.5 } }), col::Brown.Light,
            col::Brown.Dark, 0.8);
        Fill(p, Poly({ { 0, 2.5 }, { 4, 4.5 }, { 4, 8 }, { 0, 6 } }), col::Brown.Base,
            col::Brown.Dark, 0.8);
        Fill(p, Poly({ { 4, 4.5 }, { 8, 2.5 }, { 8, 6 }, { 4, 8 } }), col::Brown.Dark.lighter(130),
            col::Brown.Dark, 0.8);
    });
    // The arrow comes last, turned to point down and right from the circle to the box, and
    // overlaps the box's corner.
    p.save();
    p.translate(8.5, 7.5);
    p.rotate(45);
    Fill(p,
        Poly({ { -2.5, -0.8 }, { 0.5, -0.8 }, { 0.5, -2.2 }, { 3, 0 }, { 0.5, 2.2 }, { 0.5, 0.8 },
            { -2.5, 0.8 } }),
        col::Green.Base, col::Green.Dark, 0.6);
    p.restore();
}

void ReplaceSquares(QPainter &p)
{
    Shade(p, Box(0.5, 0.5, 8.5, 8.5, 1), col::Blue);
    Shade(p, Box(7.5, 7.5, 15.5, 15.5, 1), col::Green);
    QPainterPath forth;
    forth.moveTo(10, 3.5);
    forth.lineTo(13, 3.5);
    forth.lineTo(13, 5);
    Stroke(p, forth, col::Ink, 1.3, Qt::FlatCap);
    // This head ends at 7.2, just above the green square's top at 7.5. The grey arrow does the
    // opposite, with its tip at 8.8 just below the blue square.
    Fill(p, Poly({ { 10.8, 5 }, { 15.2, 5 }, { 13, 7.2 } }), col::Ink, col::Ink, 0);
    QPainterPath back;
    back.moveTo(6, 12.5);
    back.lineTo(3, 12.5);
    back.lineTo(3, 11);
    Stroke(p, back, col::Grey.Base, 1.3, Qt::FlatCap);
    Fill(p, Poly({ { 0.8, 11 }, { 5.2, 11 }, { 3, 8.8 } }), col::Grey.Base, col::Grey.Base, 0);
}

void Calendar(QPainter &p)
{
    Fill(p, Box(1.5, 2.5, 14.5, 14.5, 1), col::Paper, col::Grey.Dark);
    Fill(p, Box(1.5, 2.5, 14.5, 5.5), col::Red.Base, col::Red.Dark);
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 4; ++column)
            Fill(p, Box(3 + column * 3, 7 + row * 2.5, 4.5 + column * 3, 8 + row * 2.5),
                col::Grey.Base, col::Grey.Base, 0);
}

void Key(QPainter &p)
{
    Fill(p, Circle({ 4.5, 8 }, 3.5), col::Amber.Base, col::Amber.Dark, 1);
    Fill(p, Circle({ 3.8, 8 }, 1.1), col::Paper, col::Amber.Dark, 0.6);
    Fill(p, Box(7.5, 7, 15, 9), col::Amber.Base, col::Amber.Dark, 0.8);
    Fill(p, Box(11, 9, 12.5, 11.5), col::Amber.Base, col::Amber.Dark, 0.8);
    Fill(p, Box(13.5, 9, 15, 11), col::Amber.Base, col::Amber.Dark, 0.8);
}

// --- badges ---------------------------------------------------------------

void BadgePlus(QPainter &p)
{
    InBadge(p, [&p] {
        // The bars are joined before painting, so the halo, the outline and the gradient all
        // follow the shape of the whole sign.
        const QPainterPath plus = Box(2.8, 0.5, 5.2, 7.5).united(Box(0.5, 2.8, 7.5, 5.2));
        Halo(p, plus);
        Shade(p, plus, col::Green, 0.8);
    });
}

void BadgeMinus(QPainter &p)
{
    InBadge(p, [&p] {
        const QPainterPath minus = Box(0.5, 2.8, 7.5, 5.2);
        Halo(p, minus);
        Shade(p, minus, col::Red, 0.8);
    });
}

void BadgeCheck(QPainter &p)
{
    InBadge(p, [&p] {
        QPainterPath check;
        check.moveTo(0.8, 4);
        check.lineTo(3, 6.5);
        check.lineTo(7.2, 1);
        // Halo would fill the area between the arms of this open path. A wide white stroke is used
        // instead, which leaves a margin of 1.1 around the green one.
        Stroke(p, check, col::Paper, 4.2, Qt::RoundCap);
        Stroke(p, check, col::Green.Base, 2, Qt::RoundCap);
    });
}

void BadgeCross(QPainter &p)
{
    InBadge(p, [&p] {
        // Both arms are drawn in white before either is drawn in red. Finishing one arm at a time
        // would let the second arm's white margin cut through the first.
        for (const QColor &c : { col::Paper, col::Red.Base }) {
            const qreal w = c == col::Paper ? 4 : 2;
            Line(p, { 1.2, 1.2 }, { 6.8, 6.8 }, c, w, Qt::RoundCap);
            Line(p, { 6.8, 1.2 }, { 1.2, 6.8 }, c, w, Qt::RoundCap);
        }
    });
}

void BadgeStar(QPainter &p)
{
    InBadge(p, [&p] {
        QPainterPath star;
        for (int i = 0; i < 10; ++i) {
            // Even points lie on the outer radius and odd ones on the inner, 36 degrees apart,
            // starting straight up. The centre is at 4.3 because a five-pointed star reaches less
            // far down than up: it spans about 0.3 to 7.5.
            const qreal r = (i % 2) ? 1.7 : 4;
            const qreal a = qDegreesToRadians(-90.0 + 36.0 * i);
            const QPointF point(4 + r * qCos(a), 4.3 + r * qSin(a));
            if (i == 0)
                star.moveTo(point);
            else
                star.lineTo(point);
        }
        star.closeSubpath();
        Halo(p, star, 2);
        Shade(p, star, { col::Note.Light, col::Amber.Base, col::Amber.Dark }, 0.8);
    });
}

// Sets up its own transform instead of using InBadge, because the pencil is drawn around its
// middle and then turned to point up and right.
void BadgePencil(QPainter &p)
{
    p.save();
    p.translate(11.5, 11.5);
    p.rotate(-45);
    const QPainterPath outline
        = Poly({ { -5, -2.3 }, { 3, -2.3 }, { 6.5, 0 }, { 3, 2.3 }, { -5, 2.3 } });
    // The outline is a little larger than the pencil, and the halo adds one more unit around it,
    // so the white margin also covers the small steps between the three parts.
    Halo(p, outline, 2);
    Fill(p, Box(-3.2, -1.6, 3, 1.6), col::Amber.Base, col::Amber.Dark, 0.6);
    Fill(p, Poly({ { 3, -1.6 }, { 5.8, 0 }, { 3, 1.6 } }), col::Brown.Light, col::Brown.Dark, 0.6);
    Fill(p, Box(-5, -1.6, -3.2, 1.6, 0.5), col::Red.Light, col::Red.Dark, 0.6);
    p.restore();
}

void BadgeArrow(QPainter &p, qreal angle, const Tone &tone)
{
    // The arrow is turned about the middle of the badge, with angles as in Arrow. The inner save
    // and restore undo only that turn; InBadge undoes its own shift.
    InBadge(p, [&] {
        p.save();
        p.translate(4, 4);
        p.rotate(angle);
        const QPainterPath arrow = Poly({ { -4, -1.3 }, { 0.3, -1.3 }, { 0.3, -3.8 }, { 4, 0 },
            { 0.3, 3.8 }, { 0.3, 1.3 }, { -4, 1.3 } });
        Halo(p, arrow, 2);
        Shade(p, arrow, { tone.Base.lighter(130), tone.Base, tone.Dark }, 0.8);
        p.restore();
    });
}

void BadgeGlobe(QPainter &p)
{
    InBadge(p, [&p] {
        const QPainterPath ball = Circle({ 4, 4 }, 3.8);
        Halo(p, ball, 2);
        Shade(p, ball, col::Blue, 0.8);
        Stroke(p, Ellipse({ 4, 4 }, 1.5, 3.8), col::Paper, 0.6);
        Line(p, { 0.3, 4 }, { 7.7, 4 }, col::Paper, 0.6);
    });
}

void BadgeLock(QPainter &p)
{
    InBadge(p, [&p] {
        const QPainterPath body = Box(0.5, 3.5, 7.5, 8, 0.8);
        QPainterPath shackle;
        shackle.moveTo(2, 3.5);
        shackle.lineTo(2, 2.5);
        shackle.arcTo(QRectF(2, 0.3, 4, 4), 180, -180);
        shackle.lineTo(6, 3.5);
        // Both white margins go down before any colour. Painting the body's halo after the grey
        // shackle would wipe out the shackle's feet.
        Stroke(p, shackle, col::Paper, 3.2);
        Halo(p, body, 2);
        Stroke(p, shackle, col::Grey.Dark, 1.2, Qt::FlatCap);
        Shade(p, body, col::Amber, 0.8);
    });
}

void BadgeEye(QPainter &p, bool crossed)
{
    InBadge(p, [&] {
        QPainterPath eye;
        eye.moveTo(0, 4);
        eye.quadTo(4, -0.5, 8, 4);
        eye.quadTo(4, 8.5, 0, 4);
        // As in Eye, the control points lie outside the curve: the lids reach 1.75 and 6.25, so
        // the iris with its radius of 1.7 fits between them.
        Halo(p, eye, 2);
        Fill(p, eye, col::Paper, col::Ink, 0.8);
        Fill(p, Circle({ 4, 4 }, 1.7), col::Blue.Base, col::Blue.Dark, 0.5);
        if (crossed)
            Line(p, { 0.8, 7.5 }, { 7.2, 0.5 }, col::Red.Base, 1.5, Qt::RoundCap);
    });
}

void BadgeFilter(QPainter &p)
{
    InBadge(p, [&p] {
        const QPainterPath funnel
            = Poly({ { 0.3, 0.5 }, { 7.7, 0.5 }, { 5, 4 }, { 5, 7.5 }, { 3, 8 }, { 3, 4 } });
        Halo(p, funnel, 2);
        Shade(p, funnel, col::Blue, 0.8);
    });
}

void BadgeSearch(QPainter &p)
{
    InBadge(p, [&p] {
        // The halo is built from two pieces, a wide line and a disc, and both must be down before
        // the handle and the lens, or one part's margin would cover the other.
        Line(p, { 4.5, 4.5 }, { 7.5, 7.5 }, col::Paper, 4, Qt::RoundCap);
        Fill(p, Circle({ 3.2, 3.2 }, 3.8), col::Paper, col::Paper, 0);
        Line(p, { 5, 5 }, { 7.3, 7.3 }, col::Brown.Dark, 2, Qt::RoundCap);
        Fill(p, Circle({ 3.2, 3.2 }, 2.6), col::Blue.Light, col::Ink, 1.1);
    });
}

void BadgeLightning(QPainter &p)
{
    InBadge(p, [&p] {
        const QPainterPath bolt = Poly(
            { { 4.5, 0 }, { 1, 4.5 }, { 3.5, 4.5 }, { 2.5, 8 }, { 7, 3 }, { 4.5, 3 }, { 6, 0 } });
        Halo(p, bolt, 2);
        Fill(p, bolt, col::Amber.Base, col::Amber.Dark, 0.7);
    });
}

void BadgeLeaf(QPainter &p)
{
    InBadge(p, [&p] {
        const QPainterPath page = Poly({ { 1, 0 }, { 5, 0 }, { 7.5, 2.5 }, { 7.5, 8 }, { 1, 8 } });
        Halo(p, page, 2);
        Fill(p, page, col::Paper, col::Grey.Dark, 0.8);
        TextLines(p, 2.5, 6, { 3.5, 5, 6.5 }, col::Blue.Base);
    });
}

void BadgeRefresh(QPainter &p)
{
    InBadge(p, [&p] {
        // The arrow is an open arc, so a white disc stands in for the halo. It covers the middle
        // as well, which keeps the main picture from showing inside the circle.
        Fill(p, Circle({ 4, 4 }, 4.4), col::Paper, col::Paper, 0);
        // Starting near the top, the arc runs 260 degrees clockwise and ends at the lower left,
        // leaving a gap of 100 degrees in which the head has room.
        ArcArrow(p, { 4, 4 }, 2.8, 100, -260, col::Green, 1.1, 1.9);
    });
}

void BadgeClock(QPainter &p)
{
    InBadge(p, [&p] {
        const QPainterPath face = Circle({ 4, 4 }, 3.8);
        Halo(p, face, 2);
        Fill(p, face, col::Paper, col::Ink, 0.9);
        Line(p, { 4, 4 }, { 4, 1.5 }, col::Ink, 0.9, Qt::RoundCap);
        Line(p, { 4, 4 }, { 6, 5 }, col::Blue.Base, 0.9, Qt::RoundCap);
    });
}

void BadgeTree(QPainter &p)
{
    InBadge(p, [&p] {
        // The white plate reaches half a unit past the badge's quarter on every side and takes the
        // place of separate halos for the boxes and links.
        Fill(p, Box(-0.5, -0.5, 8.5, 8.5, 1), col::Paper, col::Paper, 0);
        QPainterPath links;
        links.moveTo(1.8, 2.5);
        links.lineTo(1.8, 6.8);
        links.lineTo(4.5, 6.8);
        links.moveTo(1.8, 4);
        links.lineTo(4.5, 4);
        Stroke(p, links, col::Grey.Dark, 0.8, Qt::FlatCap);
        Fill(p, Box(0.3, 0.3, 3.5, 2.6), col::Blue.Base, col::Blue.Dark, 0.6);
        Fill(p, Box(4.5, 3, 7.7, 5), col::Amber.Base, col::Amber.Dark, 0.6);
        Fill(p, Box(4.5, 5.8, 7.7, 7.8), col::Amber.Base, col::Amber.Dark, 0.6);
    });
}

void BadgeGear(QPainter &p)
{
    InBadge(p, [&p] {
        // Gear cuts a real hole for its hub, so without this disc the main picture would show
        // through there and between the teeth.
        Fill(p, Circle({ 4, 4 }, 4.6), col::Paper, col::Paper, 0);
        Gear(p, { 4, 4 }, 4, col::Amber, 7);
    });
}

void BadgeNut(QPainter &p)
{
    InBadge(p, [&p] {
        // The disc backs the nut's hole as well as its surroundings, for the same reason as in
        // BadgeGear.
        Fill(p, Circle({ 4, 4 }, 4.6), col::Paper, col::Paper, 0);
        Nut(p, { 4, 4 }, 3.8);
    });
}

void BadgeInfo(QPainter &p)
{
    InBadge(p, [&p] {
        const QPainterPath face = Circle({ 4, 4 }, 3.9);
        Halo(p, face, 2);
        Shade(p, face, { col::Purple.Base.lighter(130), col::Purple.Base, col::Purple.Dark }, 0.6);
        Fill(p, Circle({ 4, 2.2 }, 0.7), col::Paper, col::Paper, 0);
        Fill(p, Box(3.4, 3.4, 4.6, 6.4), col::Paper, col::Paper, 0);
    });
}

void BadgeEqual(QPainter &p, const QColor &colour)
{
    InBadge(p, [&] {
        // The plate is one unit larger than the pair of bars on all sides and also fills the gap
        // between them.
        Fill(p, Box(0, 0.8, 8, 7.2, 1), col::Paper, col::Paper, 0);
        Fill(p, Box(1, 1.8, 7, 3.4), colour, colour, 0);
        Fill(p, Box(1, 4.6, 7, 6.2), colour, colour, 0);
    });
}

void BadgeChain(QPainter &p)
{
    InBadge(p, [&p] {
        Fill(p, Circle({ 4, 4 }, 4.6), col::Paper, col::Paper, 0);
        // Only the links need turning, so this inner save and restore sits inside the one made by
        // InBadge. The shapes are those of the whole chain in Chain at about half size,
        // overlapping from -0.8 to 0.8.
        p.save();
        p.translate(4, 4);
        p.rotate(-45);
        Stroke(p, Box(-4.2, -1.5, 0.8, 1.5, 1.5), col::Steel.Dark, 1.1);
        Stroke(p, Box(-0.8, -1.5, 4.2, 1.5, 1.5), col::Steel.Dark, 1.1);
        p.restore();
    });
}

void CornerPlus(QPainter &p)
{
    // Placed in the top-right corner in plain grid coordinates, centred on (13, 3), so it can be
    // combined with a badge at the bottom right. Without InBadge, the pen and brush set here stay
    // on the painter.
    const QPainterPath plus = Box(12.3, 0.3, 13.7, 5.7).united(Box(10.3, 2.3, 15.7, 3.7));
    Halo(p, plus, 1.6);
    Fill(p, plus, col::Green.Base, col::Green.Dark, 0.4);
}

void CornerEqual(QPainter &p)
{
    // An opaque plate replaces the halo here, because the main picture would otherwise show
    // between the two bars.
    Fill(p, Box(10, 0, 16, 5.5, 0.8), col::Paper, col::Paper, 0);
    Fill(p, Box(10.5, 0.8, 15.5, 2.2), col::Blue.Dark, col::Blue.Dark, 0);
    Fill(p, Box(10.5, 3.3, 15.5, 4.7), col::Blue.Dark, col::Blue.Dark, 0);
}

} // namespace pics
