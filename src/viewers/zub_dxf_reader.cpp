/*
 * Draws a text DXF file as a picture on white. RenderDxf splits the bytes into groups of code and
 * value, sorts them by section into layers, blocks and entities, and then sends the entities
 * through Renderer twice: a measuring pass that counts, limits the work and finds the bounds, and
 * a painting pass into a picture whose size has been worked out in between. Layer colours and
 * blocks are looked up only while drawing, so the sections may stand in any order in the file. A
 * failure at any stage returns a result with just its Error text set.
 */
#include "viewers/zub_dxf_reader.h"

#include "viewers/zub_picture_limit.h"

#include <QHash>
#include <QList>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>

#include <cmath>
#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

namespace
{

// Ends blocks that insert themselves, directly or in a circle: an INSERT at this depth is counted
// as skipped instead of being followed.
constexpr int MaxInsertDepth = 16;
// Entities drawn per group of the file, inserts of blocks counted each time:
// blocks that insert each other many times stop here instead of multiplying
// the work beyond what the file's size justifies.
constexpr qint64 WorkPerGroup = 256;
constexpr qint64 MinWork = 10000;
// The longest side of a rendered drawing in pixels, and the largest text.
constexpr double MaxDxfPictureSide = 1 << 16;
constexpr double MaxTextPixels = 1 << 14;
// Coordinates beyond this are taken for damage.
constexpr double MaxCoordinate = 1e20;

// The number of a group's value; 0 for one that is none or not finite.
double FiniteNumber(const QString &value)
{
    const double v = value.trimmed().toDouble();
    return std::isfinite(v) ? v : 0;
}

// One pair of lines of the file. The value keeps its blanks, which can belong to a text; code that
// compares or converts it trims it first.
struct Group {
    int code = 0;
    QString value;
};

struct Entity {
    QString type;
    QString layer;
    int colour = 256; // BYLAYER
    QList<Group> groups;
    std::vector<QPointF> vertices; // LWPOLYLINE and POLYLINE
    int flags = 0;

    double Number(int code, double fallback = 0) const
    {
        // The first group with the code decides: if its value is no number, the fallback is
        // returned and later groups of the same code are not tried.
        for (const Group &g : groups) {
            if (g.code == code) {
                bool ok = false;
                const double v = g.value.trimmed().toDouble(&ok);
                return ok && std::isfinite(v) ? v : fallback;
            }
        }
        return fallback;
    }
    QString Text(int code) const
    {
        for (const Group &g : groups) {
            if (g.code == code)
                return g.value;
        }
        return QString();
    }
    // The y value has the code of x plus 10, so Point(11) reads 11 and 21. A missing coordinate
    // counts as 0.
    QPointF Point(int xCode) const { return { Number(xCode), Number(xCode + 10) }; }
};

struct Block {
    QPointF base;
    std::vector<Entity> entities;
};

struct Drawing {
    QHash<QString, int> layerColours;
    QHash<QString, Block> blocks;
    std::vector<Entity> entities;
    bool hasExtents = false;
    QRectF extents;
    int units = 0;
};

QColor AciColour(int aci)
{
    switch (aci) {
    case 1:
        return Qt::red;
    case 2:
        return QColor(200, 200, 0);
    case 3:
        return Qt::green;
    case 4:
        return QColor(0, 200, 200);
    case 5:
        return Qt::blue;
    case 6:
        return Qt::magenta;
    case 8:
        return Qt::darkGray;
    case 9:
        return Qt::gray;
    default:
        return Qt::black; // 7 and the rest: black on white
    }
}

// Millimetres per drawing unit by $INSUNITS.
double MillimetresPerUnit(int units)
{
    switch (units) {
    case 1:
        return 25.4;
    case 2:
        return 304.8;
    case 5:
        return 10;
    case 6:
        return 1000;
    case 8:
        return 0.0000254;
    case 9:
        return 0.0254;
    case 10:
        return 914.4;
    case 14:
        return 100;
    default:
        return 1; // millimetres, and unitless drawings
    }
}

bool ReadGroups(const QByteArray &bytes, QList<Group> &groups)
{
    // The lines come in pairs. A final line break leaves an empty last item, which the loop bound
    // drops: a code line and a value line, each with its line break, split into three items and
    // give one group.
    QList<QByteArray> lines = bytes.split('\n');
    if (lines.size() < 2)
        return false;
    for (qsizetype i = 0; i + 1 < lines.size(); i += 2) {
        bool ok = false;
        const int code = lines[i].trimmed().toInt(&ok);
        if (!ok)
            return false;
        QByteArray value = lines[i + 1];
        if (value.endsWith('\r'))
            value.chop(1);
        groups.append({ code, QString::fromLatin1(value) });
    }
    return true;
}

// The entities from position i up to ENDSEC (or ENDBLK when in a block).
void ReadEntities(const QList<Group> &groups, qsizetype &i, std::vector<Entity> &out, bool inBlock)
{
    // Points at the last element of out while a POLYLINE waits for its VERTEX entities. Growing
    // the vector can move its elements, so the pointer is set anew after each push_back; VERTEX
    // entities add no element in between and leave it valid.
    Entity *polyline = nullptr;
    while (i < groups.size()) {
        const Group &g = groups[i];
        if (g.code != 0) {
            ++i;
            continue;
        }
        const QString type = g.value.trimmed();
        if (type == u"ENDSEC"_s || (inBlock && type == u"ENDBLK"_s))
            return;
        Entity entity;
        entity.type = type;
        ++i;
        while (i < groups.size() && groups[i].code != 0) {
            const Group &p = groups[i];
            if (p.code == 8)
                entity.layer = p.value.trimmed();
            else if (p.code == 62)
                entity.colour = p.value.trimmed().toInt();
            else if (p.code == 70)
                entity.flags = p.value.trimmed().toInt();
            // A 10 opens a vertex and the following 20 completes it: the codes 10, 20, 10, 20 with
            // the values 1, 2, 5, 6 give (1,2) and (5,6). A 20 before the first 10 is ignored
            // here.
            if (type == u"LWPOLYLINE"_s && p.code == 10)
                entity.vertices.push_back({ FiniteNumber(p.value), 0 });
            else if (type == u"LWPOLYLINE"_s && p.code == 20 && !entity.vertices.empty())
                entity.vertices.back().setY(FiniteNumber(p.value));
            entity.groups.append(p);
            ++i;
        }
        // Goes into the open polyline instead of becoming an entity; one without a polyline is
        // dropped.
        if (type == u"VERTEX"_s) {
            if (polyline)
                polyline->vertices.push_back(entity.Point(10));
            continue;
        }
        if (type == u"SEQEND"_s) {
            polyline = nullptr;
            continue;
        }
        out.push_back(std::move(entity));
        polyline = type == u"POLYLINE"_s ? &out.back() : nullptr;
    }
}

bool ParseDrawing(const QList<Group> &groups, Drawing &drawing)
{
    QPointF extMin;
    QPointF extMax;
    bool hasMin = false;
    bool hasMax = false;
    qsizetype i = 0;
    while (i < groups.size()) {
        if (groups[i].code != 0 || groups[i].value.trimmed() != u"SECTION"_s) {
            ++i;
            continue;
        }
        ++i;
        const QString name = i < groups.size() && groups[i].code == 2 ? groups[i].value.trimmed()
                                                                     : QString();
        if (name == u"HEADER"_s) {
            QString variable;
            for (; i < groups.size() && !(groups[i].code == 0 && groups[i].value.trimmed() == u"ENDSEC"_s);
                 ++i) {
                const Group &g = groups[i];
                const double v = FiniteNumber(g.value);
                if (g.code == 9)
                    variable = g.value.trimmed();
                else if (variable == u"$EXTMIN"_s && g.code == 10)
                    extMin.setX(v), hasMin = true;
                else if (variable == u"$EXTMIN"_s && g.code == 20)
                    extMin.setY(v);
                else if (variable == u"$EXTMAX"_s && g.code == 10)
                    extMax.setX(v), hasMax = true;
                else if (variable == u"$EXTMAX"_s && g.code == 20)
                    extMax.setY(v);
                else if (variable == u"$INSUNITS"_s && g.code == 70)
                    drawing.units = std::abs(v) < 1000 ? int(v) : 0;
            }
        } else if (name == u"TABLES"_s) {
            QString layer;
            bool inLayer = false;
            for (; i < groups.size() && !(groups[i].code == 0 && groups[i].value.trimmed() == u"ENDSEC"_s);
                 ++i) {
                const Group &g = groups[i];
                if (g.code == 0)
                    inLayer = g.value.trimmed() == u"LAYER"_s;
                else if (inLayer && g.code == 2)
                    layer = g.value.trimmed();
                else if (inLayer && g.code == 62)
                    drawing.layerColours.insert(layer, std::abs(g.value.trimmed().toInt()));
            }
        } else if (name == u"BLOCKS"_s) {
            while (i < groups.size() && !(groups[i].code == 0 && groups[i].value.trimmed() == u"ENDSEC"_s)) {
                if (groups[i].code == 0 && groups[i].value.trimmed() == u"BLOCK"_s) {
                    ++i;
                    QString blockName;
                    Block block;
                    while (i < groups.size() && groups[i].code != 0) {
                        const Group &g = groups[i];
                        if (g.code == 2)
                            blockName = g.value.trimmed();
                        else if (g.code == 10)
                            block.base.setX(FiniteNumber(g.value));
                        else if (g.code == 20)
                            block.base.setY(FiniteNumber(g.value));
                        ++i;
                    }
                    ReadEntities(groups, i, block.entities, true);
                    drawing.blocks.insert(blockName, std::move(block));
                }
                ++i;
            }
        } else if (name == u"ENTITIES"_s) {
            ReadEntities(groups, i, drawing.entities, false);
        }
    }
    // Header extents count only when both corners are given, the box has a width and a height, and
    // the numbers stay below the bound. Corners of 1e20 and -1e20 fail, and the extents are
    // measured instead.
    if (hasMin && hasMax && extMax.x() > extMin.x() && extMax.y() > extMin.y()
        && std::abs(extMax.x()) < MaxCoordinate && std::abs(extMin.x()) < MaxCoordinate
        && std::abs(extMax.y()) < MaxCoordinate && std::abs(extMin.y()) < MaxCoordinate) {
        drawing.hasExtents = true;
        drawing.extents = QRectF(extMin, extMax);
    }
    return true;
}

QString PlainMText(QString text)
{
    // Line breaks must be turned first: the pattern below would take \P and the text up to the
    // next semicolon for a format code. "{\H2.5;Top}\Plow" becomes "Top" and "low" on two lines.
    text.replace(u"\\P"_s, u"\n"_s);
    static const QRegularExpression formats(uR"(\\[A-Za-z][^;\\{}]*;)"_s);
    text.remove(formats);
    text.remove(u'{');
    text.remove(u'}');
    return text;
}

// Walks the entities either measuring or painting, with the same code for both, so the two passes
// agree on counts and work. An object serves one pass, since its counters and remaining work are
// not reset. The drawing and the painter are held by reference and must outlive it.
class Renderer
{
public:
    Renderer(const Drawing &drawing, QPainter &painter, double penWidth, qint64 work)
        : m_drawing(drawing), m_painter(painter), m_penWidth(penWidth), m_workLeft(work)
    {
    }

    int drawn = 0;
    int skipped = 0;
    // Bounds of what would be drawn (world units); filled when measuring.
    QRectF bounds;
    bool measuring = false;
    // Set when the work allowed was used up; nothing more is drawn then.
    bool tooMuchWork = false;

    void DrawAll(const std::vector<Entity> &entities, int depth, int blockColour)
    {
        for (const Entity &e : entities) {
            // Every entity costs one, drawn or not. Once the count is negative it stays so, which
            // makes each enclosing level stop at its next entity as well.
            if (--m_workLeft < 0) {
                tooMuchWork = true;
                return;
            }
            Draw(e, depth, blockColour);
        }
    }

private:
    void Note(const QRectF &rect)
    {
        // Mapping through the painter brings the content of a block to the coordinates of the
        // whole drawing; the measuring painter itself starts without any transform.
        const QRectF mapped = m_painter.transform().mapRect(rect);
        bounds = bounds.isNull() ? mapped : bounds.united(mapped);
    }
    void Note(const QPointF &p) { Note(QRectF(p, QSizeF(0, 0)).adjusted(-1e-9, -1e-9, 1e-9, 1e-9)); }

    int ColourOf(const Entity &e, int blockColour) const
    {
        // Colour 0 takes the colour of the INSERT that brings the block in, 256 or a negative
        // number that of the layer, and an unknown layer counts as 7, black.
        if (e.colour == 0)
            return blockColour;
        if (e.colour == 256 || e.colour < 0)
            return m_drawing.layerColours.value(e.layer, 7);
        return e.colour;
    }

    void Path(const QPainterPath &path, bool fill, const QColor &colour)
    {
        if (measuring) {
            Note(path.boundingRect());
            return;
        }
        if (fill)
            m_painter.fillPath(path, colour);
        else
            m_painter.drawPath(path);
    }

    void Draw(const Entity &e, int depth, int blockColour)
    {
        const int aci = ColourOf(e, blockColour);
        const QColor colour = AciColour(aci);
        QPen pen(colour, m_penWidth);
        // Keeps the width in picture pixels. Otherwise the painter's scale would apply to it, and
        // 2 pixels at 11.8 pixels per unit would become about 24.
        pen.setCosmetic(true);
        m_painter.setPen(pen);
        m_painter.setBrush(Qt::NoBrush);
        QPainterPath path;
        const QString &t = e.type;
        if (t == u"LINE"_s) {
            path.moveTo(e.Point(10));
            path.lineTo(e.Point(11));
            Path(path, false, colour);
        } else if (t == u"LWPOLYLINE"_s || t == u"POLYLINE"_s) {
            if (e.vertices.empty())
                return;
            path.moveTo(e.vertices.front());
            for (size_t k = 1; k < e.vertices.size(); ++k)
                path.lineTo(e.vertices[k]);
            if (e.flags & 1)
                path.closeSubpath();
            Path(path, false, colour);
        } else if (t == u"CIRCLE"_s) {
            const double r = e.Number(40);
            path.addEllipse(e.Point(10), r, r);
            Path(path, false, colour);
        } else if (t == u"ARC"_s) {
            const double r = e.Number(40);
            const QPointF c = e.Point(10);
            const double a0 = std::fmod(e.Number(50), 360.0);
            // From 350 to 10 degrees the difference is -340, which becomes a span of 20. Equal
            // angles give 0 and so a full circle.
            double span = std::fmod(e.Number(51), 360.0) - a0;
            if (span <= 0) // counter-clockwise from start to end
                span = std::fmod(span, 360.0) + 360;
            const QRectF box(c.x() - r, c.y() - r, 2 * r, 2 * r);
            // y points up in the drawing, down in QPainterPath's angle sense
            path.arcMoveTo(box, -a0);
            path.arcTo(box, -a0, -span);
            Path(path, false, colour);
        } else if (t == u"ELLIPSE"_s) {
            const QPointF c = e.Point(10);
            const QPointF major = e.Point(11);
            const double ratio = e.Number(40, 1);
            const double start = e.Number(41, 0);
            double span = e.Number(42, 2 * M_PI) - start;
            // from start to end parameter, at most once round
            if (!std::isfinite(span))
                span = 2 * M_PI;
            span = span <= 0 ? std::fmod(span, 2 * M_PI) + 2 * M_PI : std::min(span, 2 * M_PI);
            const double p0 = std::fmod(start, 2 * M_PI);
            const double p1 = p0 + span;
            // The major axis turned by 90 degrees and multiplied by the ratio: (4,0) with 0.5
            // gives (0,2).
            const QPointF minor(-major.y() * ratio, major.x() * ratio);
            // A full ellipse gets a corner every 5 degrees of the parameter; shorter arcs are
            // divided just as often and so come out finer. The last step is included, which brings
            // a full one back to its start.
            const int steps = 72;
            for (int k = 0; k <= steps; ++k) {
                const double p = p0 + (p1 - p0) * k / steps;
                const QPointF q = c + major * std::cos(p) + minor * std::sin(p);
                k == 0 ? path.moveTo(q) : path.lineTo(q);
            }
            Path(path, false, colour);
        } else if (t == u"SOLID"_s) {
            path.moveTo(e.Point(10));
            path.lineTo(e.Point(11));
            // The last two corners are stored crossed: with (0,0), (1,0), (0,1), (1,1) in 10 to
            // 13, going in number order would draw a bow tie instead of a square.
            path.lineTo(e.Point(13));
            path.lineTo(e.Point(12));
            path.closeSubpath();
            Path(path, true, colour);
        } else if (t == u"TEXT"_s || t == u"MTEXT"_s) {
            QString text = e.Text(1);
            if (t == u"MTEXT"_s) {
                QString head;
                // Long texts are split over groups of code 3 with the rest in code 1. They are
                // joined before the format codes are removed, because such a code may run across a
                // split.
                for (const Group &g : e.groups) {
                    if (g.code == 3)
                        head += g.value;
                }
                text = PlainMText(head + text);
            }
            DrawText(e.Point(10), e.Number(40, 1), e.Number(50), text, colour);
        } else if (t == u"INSERT"_s) {
            const auto block = m_drawing.blocks.constFind(e.Text(2).trimmed());
            if (block == m_drawing.blocks.cend() || depth >= MaxInsertDepth) {
                ++skipped;
                return;
            }
            m_painter.save();
            // A point passes these steps from the last to the first. With base (1,1), scale 2, no
            // rotation and insertion at (10,10), the block's point (3,1) becomes (2,0), then
            // (4,0), then (14,10).
            m_painter.translate(e.Point(10));
            m_painter.rotate(e.Number(50));
            m_painter.scale(e.Number(41, 1), e.Number(42, 1));
            m_painter.translate(-block->base);
            DrawAll(block->entities, depth + 1, aci);
            m_painter.restore();
            ++drawn;
            return;
        } else {
            ++skipped;
            return;
        }
        ++drawn;
    }

    void DrawText(const QPointF &at, double height, double angle, const QString &text,
        const QColor &colour)
    {
        // Text is painted in picture pixels with the transform reset, since the painter's y axis
        // is turned over and would mirror the letters. Height and direction are therefore mapped
        // by hand first: text at 90 degrees points to smaller y in the picture and yields a
        // rotation of -90.
        const QTransform world = m_painter.transform();
        const QPointF origin = world.map(at);
        const QPointF up = world.map(at + QPointF(-std::sin(angle * M_PI / 180), std::cos(angle * M_PI / 180)) * height) - origin;
        const QPointF along = world.map(at + QPointF(std::cos(angle * M_PI / 180), std::sin(angle * M_PI / 180))) - origin;
        const double pixels = std::hypot(up.x(), up.y());
        const double direction = std::atan2(along.y(), along.x()) * 180 / M_PI;
        if (measuring) {
            // An estimate of 0.7 of the height per character, with no font involved; a text of 10
            // characters and height 2 counts as 14 wide.
            const double width = pixels * 0.7 * std::max<qsizetype>(1, text.size());
            bounds = bounds.united(QRectF(origin, QSizeF(1e-9, 1e-9)));
            bounds = bounds.united(QRectF(origin + up, QSizeF(1e-9, 1e-9)));
            bounds = bounds.united(QRectF(origin + along / std::max(1e-9, std::hypot(along.x(), along.y())) * width, QSizeF(1e-9, 1e-9)));
            return;
        }
        // A font needs a pixel size of at least 1, so smaller text is left out; Draw still counts
        // it as drawn.
        if (pixels < 1)
            return;
        m_painter.save();
        m_painter.resetTransform();
        m_painter.translate(origin);
        m_painter.rotate(direction);
        QFont font(u"DejaVu Sans"_s);
        font.setPixelSize(int(std::lround(std::min(pixels, MaxTextPixels))));
        m_painter.setFont(font);
        m_painter.setPen(colour);
        const QStringList lines = text.split(u'\n');
        for (int k = 0; k < lines.size(); ++k)
            m_painter.drawText(QPointF(0, k * pixels * 1.4), lines[k]);
        m_painter.restore();
    }

    const Drawing &m_drawing;
    QPainter &m_painter;
    double m_penWidth;
    qint64 m_workLeft;
};

QString TooMuchWork(qint64 work)
{
    return u"drawing too complex: more than %1 entities drawn with its block inserts"_s.arg(work);
}

} // namespace

TDxfRenderResult RenderDxf(const QByteArray &bytes, int dpi, qint64 maxPixels)
{
    TDxfRenderResult result;
    if (bytes.startsWith("AutoCAD Binary DXF")) {
        result.Error = u"binary DXF"_s;
        return result;
    }
    QList<Group> groups;
    Drawing drawing;
    if (!ReadGroups(bytes, groups) || !ParseDrawing(groups, drawing)) {
        result.Error = u"damaged DXF"_s;
        return result;
    }
    if (drawing.entities.empty()) {
        result.Error = u"no entities"_s;
        return result;
    }

    const qint64 work = std::max(MinWork, WorkPerGroup * groups.size());
    // The extents: the header's, else what the entities cover.
    QRectF extents = drawing.extents;
    {
        QImage probe(1, 1, QImage::Format_RGB32);
        QPainter painter(&probe);
        Renderer measure(drawing, painter, 1, work);
        measure.measuring = true;
        measure.DrawAll(drawing.entities, 0, 7);
        if (measure.tooMuchWork) {
            result.Error = TooMuchWork(work);
            return result;
        }
        // The pass runs even when the header has extents, because it also tells whether the work
        // stays within its limit and whether there is anything to draw.
        if (!drawing.hasExtents)
            extents = measure.bounds;
        if (measure.drawn == 0) {
            result.Error = u"no entities"_s;
            return result;
        }
    }
    // A single horizontal line from (0,0) to (10,0) has no height; half a unit on each side makes
    // it 11 by 1, so the picture has an area.
    if (!extents.isValid() || extents.width() <= 0 || extents.height() <= 0)
        extents = extents.adjusted(-0.5, -0.5, 0.5, 0.5);
    // the picture's three bytes a pixel stay within the picture-size rule
    maxPixels = std::min(maxPixels, PictureLimitPixels(3));
    // At 300 dpi a drawing in inches gets 300 pixels per unit, one in millimetres about 11.8.
    double pixelsPerUnit = MillimetresPerUnit(drawing.units) / 25.4 * std::max(1, dpi);
    double width = extents.width() * pixelsPerUnit;
    double height = extents.height() * pixelsPerUnit;
    if (!std::isfinite(width) || !std::isfinite(height) || !std::isfinite(pixelsPerUnit)) {
        result.Error = u"drawing extents out of range"_s;
        return result;
    }
    // within the pixels allowed, and no side longer than an int can count
    const double shrink = std::min({ 1.0,
        width * height > double(maxPixels) ? std::sqrt(double(maxPixels) / (width * height)) : 1.0,
        MaxDxfPictureSide / std::max(1.0, width), MaxDxfPictureSide / std::max(1.0, height) });
    pixelsPerUnit *= shrink;
    width *= shrink;
    height *= shrink;
    int w = std::max(1, int(std::ceil(width)));
    int h = std::max(1, int(std::ceil(height)));
    // rounding up must not take it past the bound
    if (qint64(w) * h > maxPixels) {
        // With 10 pixels allowed, 3.2 by 3.1 rounds up to 4 by 4; the width then falls to 3 and
        // the height to 10 / 3, that is 3.
        w = std::max(1, int(std::floor(width)));
        h = std::max<int>(1, int(std::min<qint64>(h, maxPixels / w)));
    }
    QImage picture(w, h, QImage::Format_RGB888);
    if (picture.isNull()) {
        result.Error = u"out of memory"_s;
        return result;
    }
    picture.fill(Qt::white);
    picture.setDotsPerMeterX(int(std::lround(dpi / 0.0254)));
    picture.setDotsPerMeterY(int(std::lround(dpi / 0.0254)));
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing, false);
    // Turns y over and puts the lower left corner of the extents at the lower left of the picture.
    // With that corner at (10,20), 2 pixels per unit and h 100, the point (15,30) lands at
    // (10,80).
    painter.translate(0, h);
    painter.scale(pixelsPerUnit, -pixelsPerUnit);
    painter.translate(-extents.left(), -extents.top());
    Renderer renderer(drawing, painter, std::max(1.0, std::round(dpi / 150.0)), work);
    renderer.DrawAll(drawing.entities, 0, 7);
    painter.end();
    if (renderer.tooMuchWork) {
        result.Error = TooMuchWork(work);
        return result;
    }
    result.Picture = picture;
    result.Entities = renderer.drawn;
    result.Skipped = renderer.skipped;
    return result;
}
