#include "viewers/zub_cgm_render.h"

#include "viewers/zub_hotspot_files.h"
#include "viewers/zub_picture_limit.h"
#include "viewers/zub_vector_drawings.h"

#include <QFile>

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace
{

// An abstract picture's longer side: the long side of an A4 page.
constexpr double kAbstractSideMm = 297;
// The nominal line width of scaled widths.
constexpr double kNominalWidthMm = 0.25;

double PixelsPerMm(const TCgmLayout &layout)
{
    return layout.Dpi / 25.4;
}

// The width in picture pixels, at least one.
double PenWidth(const TCgmShape &shape, const TCgmLayout &layout)
{
    double width = 1;
    switch (shape.WidthMode) {
    case TCgmWidthMode::Abstract:
        width = shape.LineWidth * std::sqrt(std::abs(layout.ToPixels.determinant()));
        break;
    case TCgmWidthMode::Scaled:
        width = shape.LineWidth * kNominalWidthMm * PixelsPerMm(layout);
        break;
    case TCgmWidthMode::Fractional:
        width = shape.LineWidth * layout.Size.width();
        break;
    case TCgmWidthMode::Millimetres:
        width = shape.LineWidth * PixelsPerMm(layout);
        break;
    }
    return std::clamp(width, 1.0, 1000.0);
}

Qt::PenStyle PenStyleOf(int lineType)
{
    switch (lineType) {
    case 2:
        return Qt::DashLine;
    case 3:
        return Qt::DotLine;
    case 4:
        return Qt::DashDotLine;
    case 5:
        return Qt::DashDotDotLine;
    default:
        return Qt::SolidLine;
    }
}

Qt::BrushStyle HatchStyle(int hatch)
{
    switch (hatch) {
    case 1:
        return Qt::HorPattern;
    case 2:
        return Qt::VerPattern;
    case 3:
        return Qt::BDiagPattern; // positive slope
    case 4:
        return Qt::FDiagPattern; // negative slope
    case 5:
        return Qt::CrossPattern;
    default:
        return Qt::DiagCrossPattern;
    }
}

// An installed font for the name the drawing gives ("Helvetica-Bold",
// "Times-Roman", "Courier"): the family, with bold and italic from the name
// and the style hint choosing a sans, serif or fixed face when the family
// itself is not installed.
QFont FontFor(const QString &name, double pixelHeight)
{
    const QString lower = name.toLower();
    QString family = name;
    const qsizetype dash = family.indexOf(u'-');
    if (dash > 0)
        family.truncate(dash);
    QFont font(family.trimmed().isEmpty() ? u"DejaVu Sans"_s : family.trimmed());
    if (lower.contains(u"courier"_s) || lower.contains(u"mono"_s))
        font.setStyleHint(QFont::TypeWriter);
    else if (lower.contains(u"times"_s)
        || (lower.contains(u"serif"_s) && !lower.contains(u"sans"_s)))
        font.setStyleHint(QFont::Serif);
    else
        font.setStyleHint(QFont::SansSerif);
    font.setBold(lower.contains(u"bold"_s));
    font.setItalic(lower.contains(u"italic"_s) || lower.contains(u"oblique"_s));
    font.setPixelSize(std::max(1, int(std::lround(pixelHeight))));
    return font;
}

void PaintText(QPainter &painter, const TCgmShape &text, const TCgmLayout &layout)
{
    const QTransform &map = layout.ToPixels;
    const QPointF at = map.map(text.At);
    const QPointF baseEnd = map.map(text.At + text.Base);
    const QPointF upEnd = map.map(text.At + text.Up);
    const double upLength = std::hypot(upEnd.x() - at.x(), upEnd.y() - at.y());
    const double baseLength = std::hypot(baseEnd.x() - at.x(), baseEnd.y() - at.y());
    if (upLength <= 0 || baseLength <= 0 || text.String.isEmpty())
        return;
    // the height in pixels along the up vector
    const double scale = std::sqrt(std::abs(map.determinant()));
    double height = text.Height * scale;
    QSizeF box;
    if (!text.Box.isEmpty())
        box = QSizeF(text.Box.width() * scale, text.Box.height() * scale);
    if (!box.isEmpty())
        height = std::min(height, box.height());
    // a string too small to see, or larger than any picture, is not drawn
    if (height < 0.5 || height > 100000)
        return;
    const QFont font = FontFor(text.Font, height);
    const QFontMetricsF metrics(font);
    double width = metrics.horizontalAdvance(text.String);
    double stretch = text.Expansion;
    if (!box.isEmpty() && width * stretch > box.width())
        stretch = box.width() / std::max(1.0, width);
    width *= stretch;
    double dx = 0;
    switch (text.HAlign) {
    case 2:
        dx = -width / 2;
        break;
    case 3:
        dx = -width;
        break;
    default:
        break;
    }
    double dy = 0; // from the baseline, y down
    switch (text.VAlign) {
    case 1:
        dy = metrics.ascent();
        break;
    case 2:
        dy = metrics.capHeight();
        break;
    case 3:
        dy = metrics.capHeight() / 2;
        break;
    case 5:
        dy = -metrics.descent();
        break;
    default:
        break;
    }
    // restricted text sits on the box's bottom line when not aligned
    painter.save();
    painter.translate(at);
    painter.rotate(std::atan2(baseEnd.y() - at.y(), baseEnd.x() - at.x()) * 180 / 3.14159265358979);
    painter.scale(stretch, 1);
    painter.setFont(font);
    painter.setPen(text.LineColour);
    painter.drawText(QPointF(dx / stretch, dy), text.String);
    painter.restore();
}

void PaintCells(QPainter &painter, const TCgmShape &cells, const TCgmLayout &layout)
{
    const QPointF p = layout.ToPixels.map(cells.P);
    const QPointF q = layout.ToPixels.map(cells.Q);
    const QPointF r = layout.ToPixels.map(cells.R);
    const double nx = cells.Image.width();
    const double ny = cells.Image.height();
    // image x runs from P to R, image y from R to Q
    const QPointF ax = (r - p) / nx;
    const QPointF ay = (q - r) / ny;
    const QTransform cellsToDevice
        = QTransform(ax.x(), ax.y(), ay.x(), ay.y(), p.x(), p.y()) * painter.worldTransform();
    // Only the part of the cells that lies on the picture is filled: the
    // rasterizer's work grows with the outline it is given, and a file may
    // stretch a few cells a million pixels past the picture.
    const QRectF device(0, 0, painter.device()->width(), painter.device()->height());
    const QPolygonF visible
        = cellsToDevice.map(QPolygonF(QRectF(0, 0, nx, ny))).intersected(QPolygonF(device));
    if (visible.isEmpty())
        return;
    QBrush brush(cells.Image);
    brush.setTransform(cellsToDevice);
    painter.save();
    painter.resetTransform();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.setPen(Qt::NoPen);
    painter.setBrush(brush);
    painter.drawPolygon(visible);
    painter.restore();
}

// A pixel coordinate as an int: a file's far-out coordinate is held at a
// distance no picture reaches instead of overflowing the conversion.
int PixelCoordinate(double v)
{
    constexpr double limit = 1 << 30;
    return std::isnan(v) ? 0 : int(std::clamp(v, -limit, limit));
}

// The pixels the rectangle covers; a hair's breadth of rounding does not
// add a pixel.
QRect PixelRect(const QRectF &vdc, const TCgmLayout &layout)
{
    constexpr double hair = 1e-6;
    const QRectF r = layout.ToPixels.mapRect(vdc);
    const QPoint topLeft(
        PixelCoordinate(std::floor(r.left() + hair)), PixelCoordinate(std::floor(r.top() + hair)));
    const QPoint bottomRight(PixelCoordinate(std::ceil(r.right() - hair)) - 1,
        PixelCoordinate(std::ceil(r.bottom() - hair)) - 1);
    return QRect(topLeft,
        QPoint(std::max(bottomRight.x(), topLeft.x()), std::max(bottomRight.y(), topLeft.y())));
}

// Cuts the segment from a to b at the box (Liang and Barsky); false when
// none of it lies inside.
bool CutSegment(QPointF &a, QPointF &b, const QRectF &box)
{
    const QPointF d = b - a;
    double enter = 0;
    double leave = 1;
    const double p[4] = { -d.x(), d.x(), -d.y(), d.y() };
    const double q[4]
        = { a.x() - box.left(), box.right() - a.x(), a.y() - box.top(), box.bottom() - a.y() };
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0)
                return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0)
            enter = std::max(enter, t);
        else
            leave = std::min(leave, t);
        if (enter > leave)
            return false;
    }
    b = a + d * leave;
    a = a + d * enter;
    return true;
}

} // namespace

// The rasterizer's work grows with the size of what it is given, not with
// what lands on the picture: a file's polygon a few million pixels across
// takes minutes. So a path that reaches past the box around the picture is
// cut at it first, as an area for filling, or segment by segment for
// stroking.
QPainterPath AreaInsideBox(const QPainterPath &path, const QRectF &box)
{
    if (box.contains(path.boundingRect()))
        return path;
    QPainterPath boxPath;
    boxPath.addRect(box);
    return path.intersected(boxPath);
}

QPainterPath LinesInsideBox(const QPainterPath &path, const QRectF &box)
{
    if (box.contains(path.boundingRect()))
        return path;
    QPainterPath inside;
    for (const QPolygonF &polygon : path.toSubpathPolygons()) {
        bool joined = false; // the last piece ended where this segment starts
        for (qsizetype i = 1; i < polygon.size(); ++i) {
            QPointF a = polygon.at(i - 1);
            QPointF b = polygon.at(i);
            const QPointF end = b;
            if (!CutSegment(a, b, box)) {
                joined = false;
                continue;
            }
            if (!joined || a != inside.currentPosition())
                inside.moveTo(a);
            inside.lineTo(b);
            joined = b == end;
        }
    }
    return inside;
}

TCgmLayout CgmLayout(const TCgmPicture &picture, int dpi, qint64 maxPixels)
{
    TCgmLayout layout;
    layout.Dpi = std::max(1, dpi);
    const QPointF a = picture.ExtentFirst;
    const QPointF b = picture.ExtentSecond;
    const double w = std::abs(b.x() - a.x());
    const double h = std::abs(b.y() - a.y());
    if (!(w > 0 && h > 0) || !std::isfinite(w) || !std::isfinite(h))
        return layout;
    // pixels per VDC unit
    double scale = picture.MetricFactor > 0
        ? picture.MetricFactor * PixelsPerMm(layout)
        : kAbstractSideMm * PixelsPerMm(layout) / std::max(w, h);
    const double limit = double(std::max<qint64>(1, maxPixels));
    if (w * scale * h * scale > limit) {
        const double shrink = std::sqrt(limit / (w * scale * h * scale));
        scale *= shrink;
        layout.Dpi *= shrink;
    }
    // a very thin picture fits the area but not a side
    constexpr double maxSide = 1 << 16;
    if (std::max(w, h) * scale > maxSide) {
        const double shrink = maxSide / (std::max(w, h) * scale);
        scale *= shrink;
        layout.Dpi *= shrink;
    }
    if (!(scale > 0) || !std::isfinite(scale))
        return layout;
    // a hair's breadth of rounding does not lose a pixel
    layout.Size = QSize(std::max(1, int(std::floor(w * scale + 1e-6))),
        std::max(1, int(std::floor(h * scale + 1e-6))));
    // the first corner is the lower left one: x from a to b, y from b down to a
    const double sx = layout.Size.width() / (b.x() - a.x());
    const double sy = layout.Size.height() / (a.y() - b.y());
    layout.ToPixels = QTransform(sx, 0, 0, sy, -a.x() * sx, -b.y() * sy);
    return layout;
}

void PaintCgm(QPainter &painter, const TCgmPicture &picture, const TCgmLayout &layout)
{
    PaintCgmShapes(painter, picture, layout, {}, nullptr);
}

void PaintCgmShapes(QPainter &painter, const TCgmPicture &picture, const TCgmLayout &layout,
    const std::function<bool(const TCgmShape &)> &include, const QColor *highlight)
{
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    for (const TCgmShape &original : picture.Shapes) {
        if (include && !include(original))
            continue;
        TCgmShape highlighted;
        if (highlight) {
            // the shape in the colour, its lines a little wider to stand out
            highlighted = original;
            highlighted.FillColour = *highlight;
            highlighted.Hatch = 0;
            highlighted.LineColour = *highlight;
            highlighted.LineType = 1;
        }
        const TCgmShape &shape = highlight ? highlighted : original;
        painter.save();
        if (!shape.Clip.isNull())
            painter.setClipRect(layout.ToPixels.mapRect(shape.Clip));
        switch (shape.Type) {
        case TCgmShape::Path: {
            const QPainterPath path = layout.ToPixels.map(shape.Outline);
            const QRectF picture(QPointF(0, 0), QSizeF(layout.Size));
            if (shape.Filled) {
                const QBrush brush(
                    shape.FillColour, shape.Hatch > 0 ? HatchStyle(shape.Hatch) : Qt::SolidPattern);
                painter.fillPath(AreaInsideBox(path, picture.adjusted(-2, -2, 2, 2)), brush);
            }
            if (shape.Stroked || highlight) {
                const double width = PenWidth(shape, layout) + (highlight ? 2 : 0);
                QPen pen(shape.LineColour, width, PenStyleOf(shape.LineType));
                pen.setCapStyle(highlight ? Qt::RoundCap : Qt::FlatCap);
                const double margin = width + 2;
                painter.strokePath(
                    LinesInsideBox(path, picture.adjusted(-margin, -margin, margin, margin)), pen);
            }
            break;
        }
        case TCgmShape::Text:
            PaintText(painter, shape, layout);
            break;
        case TCgmShape::Cells:
            if (highlight) {
                const QTransform &map = layout.ToPixels;
                const QPointF s = shape.P + (shape.Q - shape.R);
                painter.setPen(QPen(*highlight, 3));
                painter.setBrush(Qt::NoBrush);
                painter.drawPolygon(QPolygonF(
                    { map.map(shape.P), map.map(shape.R), map.map(shape.Q), map.map(s) }));
            } else {
                PaintCells(painter, shape, layout);
            }
            break;
        }
        painter.restore();
    }
}

std::vector<TCgmHotspot> CgmHotspots(const TCgmPicture &picture, const TCgmLayout &layout)
{
    std::vector<TCgmHotspot> hotspots;
    for (const TCgmObject &object : picture.Objects) {
        if (object.Type != u"grobject"_s || object.Name.trimmed().isEmpty())
            continue;
        const QRectF outline
            = object.Region.isEmpty() ? object.Bounds : object.Region.boundingRect();
        if (outline.isNull())
            continue;
        hotspots.push_back(
            { object.Name.trimmed(), object.Id, object.LinkUri, PixelRect(outline, layout) });
    }
    return hotspots;
}

TCgmRenderResult RenderCgm(const QByteArray &bytes, int dpi, qint64 maxPixels)
{
    TCgmRenderResult result;
    const TCgmMetafile metafile = ReadCgm(bytes);
    result.Sheets = metafile.Pictures;
    result.Skipped = metafile.Skipped;
    if (!metafile.Error.isEmpty()) {
        result.Error = metafile.Error;
        return result;
    }
    const TCgmLayout layout
        = CgmLayout(metafile.First, dpi, std::min(maxPixels, PictureLimitPixels(4)));
    if (layout.Size.isEmpty()) {
        result.Error = u"CGM with an empty VDC extent"_s;
        return result;
    }
    QImage image(layout.Size, QImage::Format_RGB888);
    if (image.isNull()) {
        result.Error = u"out of memory"_s;
        return result;
    }
    image.fill(metafile.First.Background);
    {
        QPainter painter(&image);
        PaintCgm(painter, metafile.First, layout);
    }
    const int dotsPerMeter = int(std::lround(layout.Dpi / 0.0254));
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    image.setText(u"Sheets"_s, QString::number(result.Sheets));
    result.Picture = image;
    result.Shapes = int(metafile.First.Shapes.size());
    result.Hotspots = CgmHotspots(metafile.First, layout);
    return result;
}

bool ReadCgmHotspots(const QString &fileName, THotSpotLinksArray &table)
{
    QFile file(fileName);
    // the start tells a CGM, without reading a picture of another kind whole
    if (!file.open(QIODevice::ReadOnly) || !IsCgm(file.peek(4096)))
        return false;
    const QByteArray bytes = file.readAll();
    const TCgmMetafile metafile = ReadCgm(bytes);
    const TCgmLayout layout = CgmLayout(metafile.First, VectorDrawingResolution(),
        std::min(VectorDrawingPixelLimit(), PictureLimitPixels(4)));
    if (!metafile.Error.isEmpty() || layout.Size.isEmpty())
        return true;
    for (const TCgmHotspot &hotspot : CgmHotspots(metafile.First, layout)) {
        const QRect &r = hotspot.Rect;
        table.AddSenRow(hotspot.Name, u"N"_s, QString::number(r.left()), QString::number(r.top()),
            QString::number(r.right()), QString::number(r.bottom()));
    }
    return true;
}
