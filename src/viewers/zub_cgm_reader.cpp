/*
 * Turns the bytes of a CGM, binary or clear text, into a TCgmMetafile holding the shapes,
 * application structures and colours of its first picture. ReadCgm picks the encoding;
 * ReadBinaryElements or ReadClearText cuts the input into elements and hands each to
 * TCgmInterpreter::Element with a parameter reader, so one set of handlers serves both encodings.
 * Attribute and descriptor elements change a current state, which primitives copy into the shapes
 * they store, so the order of elements decides how a shape looks. Later pictures are counted and
 * interpreted but not stored. Elements that are unknown or fail to read add to Result.Skipped, and
 * reading goes on.
 */
#include "viewers/zub_cgm_reader.h"

#include "viewers/zub_cgm_params.h"

#include <QStringDecoder>
#include <QTransform>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>

using namespace Qt::StringLiterals;

using namespace zub_cgm;

namespace
{

// --- geometry -----------------------------------------------------------------------

// The ellipse of centre c and conjugate diameter end points d1, d2 as a map
// of the unit circle.
QTransform EllipseMap(QPointF c, QPointF d1, QPointF d2)
{
    // The columns of the map are the two half diameters, so (1, 0) lands on d1, (0, 1) on d2 and
    // the origin on c. The diameters need not be at right angles.
    const QPointF u = d1 - c;
    const QPointF v = d2 - c;
    return QTransform(u.x(), u.y(), v.x(), v.y(), c.x(), c.y());
}

// The parameter angle of a direction vector on the ellipse.
double ParameterAngle(const QTransform &map, QPointF vector)
{
    // The translation is left out because the vector is a direction, not a point. Undoing the
    // linear part turns it back into a direction on the unit circle, where atan2 gives the angle
    // AddArc needs. A flat ellipse has no inverse and gives 0 for both ends of an arc, which
    // SweepFrom then reads as a full turn.
    bool invertible = false;
    const QTransform linear(map.m11(), map.m12(), map.m21(), map.m22(), 0, 0);
    const QPointF unit = linear.inverted(&invertible).map(vector);
    return invertible ? std::atan2(unit.y(), unit.x()) : 0;
}

// Points of the arc from angle a0 by the sweep (radians) on the mapped unit
// circle, appended to the path (moveTo when it is empty).
// An arc whose angles are no numbers (ellipses of overflowing size) adds
// nothing.
void AddArc(QPainterPath &path, const QTransform &map, double a0, double sweep)
{
    if (!std::isfinite(a0) || !std::isfinite(sweep))
        return;
    // One step for about every two degrees: a quarter turn takes about 45 and a full turn about
    // 180. The lower bound of 2 keeps a tiny arc from collapsing to no segment, and the upper one
    // limits the work.
    const int steps = int(std::clamp(std::ceil(std::abs(sweep) / (kPi / 90)), 2.0, 720.0));
    for (int i = 0; i <= steps; ++i) {
        const double a = a0 + sweep * i / steps;
        const QPointF point = map.map(QPointF(std::cos(a), std::sin(a)));
        // A path that already holds elements is continued with a line to the start of the arc
        // instead of a new subpath.
        if (i == 0 && path.elementCount() == 0)
            path.moveTo(point);
        else
            path.lineTo(point);
    }
}

// The positive turn from a0 to a1, above 0 and up to a full circle. From 3 to -3 the difference is
// -6, and one added turn gives about 0.283. Equal angles give 2 pi, so an arc that ends where it
// starts is a whole circle. NaN leaves the loop at once and is turned away by AddArc.
double SweepFrom(double a0, double a1)
{
    double sweep = a1 - a0;
    while (sweep <= 1e-12)
        sweep += 2 * kPi;
    return sweep;
}

// --- the interpreter ----------------------------------------------------------------

struct TAttributes {
    // The current state of the interpreter, copied as a whole: BEGIN PICTURE restores it from the
    // defaults. A value that has to survive that copy must be written to the defaults as well.
    int LineType = 1;
    double LineWidth = 1;
    QColor LineColour = Qt::black;
    int EdgeType = 1;
    double EdgeWidth = 1;
    QColor EdgeColour = Qt::black;
    bool EdgeVisible = false;
    int InteriorStyle = 0; // hollow
    QColor FillColour = Qt::black;
    int Hatch = 1;
    int FontIndex = 1;
    double CharHeight = 0; // 0: one percent of the VDC extent
    QPointF Up { 0, 1 };
    QPointF Base { 1, 0 };
    int HAlign = 0;
    int VAlign = 0;
    double Expansion = 1;
    QColor TextColour = Qt::black;
    // A null rectangle stands for no clip rectangle given. It is kept while Clipping is off, so
    // switching clipping on again brings it back.
    QRectF Clip;
    bool Clipping = true;
    // picture descriptor
    bool Metric = false;
    // Used only when Metric is true; the picture receives 0 instead for abstract scaling.
    double MetricFactor = 1;
    bool Direct = false;
    TCgmWidthMode LineWidthMode = TCgmWidthMode::Scaled;
    TCgmWidthMode EdgeWidthMode = TCgmWidthMode::Scaled;
    // The two corners stay in the order they were given and are not normalised, so the direction
    // of the axes can still be told from them.
    QPointF ExtentFirst { 0, 0 };
    QPointF ExtentSecond { 32767, 32767 };
    QColor Background = Qt::white;
    std::vector<QColor> Colours;
    // metafile
    quint32 ColourMin[3] = { 0, 0, 0 };
    quint32 ColourMax[3] = { 255, 255, 255 };
};

// The table in force until a file sets its own: index 0 is white, 1 black, then six plain colours
// up to magenta at 7. The indices from 8 to 255 are black.
std::vector<QColor> DefaultColours()
{
    std::vector<QColor> colours(256, Qt::black);
    const QColor first[]
        = { Qt::white, Qt::black, Qt::red, Qt::green, Qt::blue, Qt::yellow, Qt::cyan, Qt::magenta };
    std::copy(std::begin(first), std::end(first), colours.begin());
    return colours;
}

// Executes elements one at a time, without knowing the encoding they came from. The caller feeds
// Element in file order, stops when Ended is set and calls Finish at the end; the outcome gathers
// in Result. Prec is public because the binary reader needs the current precisions to decode the
// next element.
class TCgmInterpreter
{
public:
    TCgmInterpreter()
    {
        // The defaults start as a copy of the built-in state, so a file without a defaults
        // replacement still begins its pictures with the full colour table.
        m_state.Colours = DefaultColours();
        m_defaults = m_state;
    }

    TCgmMetafile Result;
    TPrecisions Prec;
    bool Ended = false;

    // Hands an element to the handler of its class. The handlers return false for what they do not
    // know or cannot accept, and a failed parameter read counts the same way; an element adds at
    // most one to Skipped here. raw and depth matter only to the metafile defaults replacement,
    // whose parameters are elements themselves.
    void Element(int cls, int id, TCgmParams &p, QByteArrayView raw = {}, int depth = 0)
    {
        bool known = true;
        switch (cls) {
        case 0:
            known = Delimiter(id, p);
            break;
        case 1:
            known = MetafileDescriptor(id, p, raw, depth);
            break;
        case 2:
            known = PictureDescriptor(id, p);
            break;
        case 3:
            known = Control(id, p);
            break;
        case 4:
            known = Primitive(id, p);
            break;
        case 5:
            known = Attribute(id, p);
            break;
        case 6:
        case 7:
            break; // escapes, messages and application data change nothing drawn
        case 9:
            // The && keeps the parameters unread when the id is not 1.
            known = id == 1 && ApsAttribute(p);
            break;
        default:
            known = false;
        }
        if (!known || p.Failed())
            ++Result.Skipped;
    }

    void BeginDefaults() { m_inDefaults = true; }
    // The elements between the two calls have changed m_state through the usual handlers. Copying
    // it here makes their effect the starting point of the pictures that follow.
    void EndDefaults()
    {
        m_inDefaults = false;
        m_defaults = m_state;
    }

    // Closes what is still open, innermost first, so that bounds reach the parents. It runs at the
    // end of the picture and once more after the input, for a file that stops inside a picture;
    // with nothing open it does nothing.
    void Finish()
    {
        while (!m_open.empty())
            CloseObject();
    }

private:
    // True inside the first picture only. Code that touches Picture().Objects or Picture().Shapes
    // depends on it, because the indices in m_open and m_lastText refer to that picture.
    bool Keeping() const { return Result.Pictures == 1 && m_inPicture; }
    TCgmPicture &Picture() { return Result.First; }

    QColor ColourOfIndex(quint32 index) const
    {
        return index < m_state.Colours.size() ? m_state.Colours[index] : QColor(Qt::black);
    }

    // Scales each component from the range of the file to 0 to 255. With a range of 0 to 65535,
    // 32768 gives 0.50001 and so 128. Values outside the range are clamped, and an empty or
    // reversed range gives 0 instead of a division by zero.
    QColor DirectColour(const quint32 rgb[3]) const
    {
        int c[3];
        for (int i = 0; i < 3; ++i) {
            const double low = m_state.ColourMin[i];
            const double high = m_state.ColourMax[i];
            const double v = high > low ? (double(rgb[i]) - low) / (high - low) : 0;
            c[i] = int(std::lround(std::clamp(v, 0.0, 1.0) * 255));
        }
        return QColor(c[0], c[1], c[2]);
    }

    // Reads a colour in the current selection mode. An index is looked up at once, so a later
    // change of the colour table does not alter attributes or shapes that already hold their
    // colour.
    QColor Colour(TCgmParams &p)
    {
        if (m_state.Direct) {
            quint32 rgb[3];
            p.Direct(rgb);
            return DirectColour(rgb);
        }
        return ColourOfIndex(p.ColourIndex());
    }

    // --- delimiters ---------------------------------------------------------------
    bool Delimiter(int id, TCgmParams &p)
    {
        switch (id) {
        case 1:
            if (!p.AtEnd())
                p.String();
            return true;
        case 2:
            Ended = true;
            return true;
        case 3:
            ++Result.Pictures;
            // Whatever an earlier picture changed is dropped, and the picture starts from the
            // defaults.
            m_state = m_defaults;
            m_inPicture = true;
            if (Result.Pictures == 1 && !p.AtEnd())
                Picture().Name = p.String();
            return true;
        case 4:
            // The picture descriptor elements come between the start of the picture and the start
            // of its body, so this is the moment when extent, scaling and background are settled
            // and can be copied out.
            if (Keeping()) {
                Picture().ExtentFirst = m_state.ExtentFirst;
                Picture().ExtentSecond = m_state.ExtentSecond;
                Picture().MetricFactor = m_state.Metric ? m_state.MetricFactor : 0;
                Picture().Background = m_state.Background;
            }
            return true;
        case 5:
            // Finish has to come before the flag is cleared, as Keeping is false afterwards. Once
            // it is cleared, primitives between pictures are read but not stored.
            if (Keeping())
                Finish();
            m_inPicture = false;
            return true;
        case 8:
            // From here on AddOpen and AddClosed collect outlines in m_figure instead of storing
            // shapes.
            m_figure = QPainterPath();
            m_inFigure = true;
            return true;
        case 9:
            // The flag must fall before AddClosed is called; otherwise AddClosed would append the
            // figure to itself and store no shape.
            m_inFigure = false;
            if (!m_figure.isEmpty())
                AddClosed(m_figure);
            m_figure = QPainterPath();
            return true;
        case 21: {
            TCgmObject object;
            object.Id = p.String();
            object.Type = p.String().toLower();
            if (!p.AtEnd())
                p.Enum({ "STLIST", "APS" });
            // The parent is taken before the new index is pushed, so it is the structure around
            // this one, or -1 at the top level. Parameters that fail to read still leave an object
            // on the stack, so the matching end closes this one and not its parent.
            if (Keeping()) {
                object.Parent = m_open.empty() ? -1 : m_open.back();
                Picture().Objects.push_back(std::move(object));
                m_open.push_back(int(Picture().Objects.size()) - 1);
            }
            return true;
        }
        case 22:
            return true;
        case 23:
            if (Keeping() && !m_open.empty())
                CloseObject();
            return true;
        case 6:
        case 7:
        case 13:
        case 14:
        case 15:
        case 16:
        case 17:
        case 18:
        case 19:
        case 20:
            return true;
        default:
            return false;
        }
    }

    // Pops the innermost structure and widens its parent by its bounds. m_open must not be empty.
    // Null bounds mean nothing was drawn in the structure, and they are not passed on. The two
    // references stay valid because no object is added between them.
    void CloseObject()
    {
        const int index = m_open.back();
        m_open.pop_back();
        TCgmObject &object = Picture().Objects[size_t(index)];
        if (object.Parent >= 0 && !object.Bounds.isNull()) {
            QRectF &parent = Picture().Objects[size_t(object.Parent)].Bounds;
            parent = parent.isNull() ? object.Bounds : parent.united(object.Bounds);
        }
    }

    // --- metafile descriptor -------------------------------------------------------
    static int Bits(qint64 value)
    {
        return value == 8 || value == 16 || value == 24 || value == 32 || value == 64 ? int(value)
                                                                                      : -1;
    }

    // Changes the precision for the elements that follow. A width that is not accepted, such as
    // 12, leaves the old one in place and returns false, so that the element is counted as
    // skipped.
    bool SetPrecision(int &target, TCgmParams &p)
    {
        if (!p.Binary())
            return true; // the clear text gives a range; numbers are written out
        const int bits = Bits(p.Int());
        if (bits > 0 && !p.Failed())
            target = bits;
        return bits > 0;
    }

    bool SetRealPrecision(TRealPrec &target, TCgmParams &p)
    {
        if (!p.Binary())
            return true;
        const int form = int(p.Enum({}));
        const qint64 whole = p.Int();
        const qint64 fraction = p.Int();
        // Four layouts are accepted. In floating form the first number counts sign and exponent
        // bits: 9 and 23 make a 32 bit number, 12 and 52 a 64 bit one. In fixed form it is the
        // whole part beside an equally wide fraction. Another combination leaves the old precision
        // unchanged.
        const bool ok
            = (form == 0 && ((whole == 9 && fraction == 23) || (whole == 12 && fraction == 52)))
            || (form == 1 && ((whole == 16 && fraction == 16) || (whole == 32 && fraction == 32)));
        if (ok && !p.Failed())
            target = TRealPrec { form == 1, int(whole), int(fraction) };
        return ok;
    }

    bool MetafileDescriptor(int id, TCgmParams &p, QByteArrayView raw, int depth);

    // --- picture descriptor and control ---------------------------------------------
    bool PictureDescriptor(int id, TCgmParams &p)
    {
        switch (id) {
        case 1: {
            m_state.Metric = p.Enum({ "ABSTRACT", "METRIC" }) == 1;
            const double factor = p.AtEnd() ? 1 : p.ScaleFactor();
            // A scale of zero, below zero or not finite would make sizes useless, so 1 takes its
            // place.
            m_state.MetricFactor = factor > 0 && std::isfinite(factor) ? factor : 1;
            return true;
        }
        case 2:
            m_state.Direct = p.Enum({ "INDEXED", "DIRECT" }) == 1;
            return true;
        case 3:
        case 5: {
            // The mode decides how later width elements are read as well as what they mean, so it
            // has to be known before them; see Width. An unknown mode counts as scaled.
            const int mode = p.Enum({ "ABS", "SCALED", "FRACTIONAL", "MM" });
            const TCgmWidthMode width
                = mode >= 0 && mode <= 3 ? TCgmWidthMode(mode) : TCgmWidthMode::Scaled;
            (id == 3 ? m_state.LineWidthMode : m_state.EdgeWidthMode) = width;
            return true;
        }
        case 4:
            // Read for its parameter alone: marker sizes are not used, as markers are not drawn.
            p.Enum({ "ABS", "SCALED", "FRACTIONAL", "MM" });
            return true;
        case 6: {
            const QPointF first = p.Point();
            const QPointF second = p.Point();
            // The corners are replaced together or not at all, so a damaged element cannot mix an
            // old corner with a new one.
            if (!p.Failed()) {
                m_state.ExtentFirst = first;
                m_state.ExtentSecond = second;
            }
            return true;
        }
        case 7: {
            quint32 rgb[3];
            // The background is given as a direct colour even when the picture selects indexed
            // colours. Index 0 of the table follows it, so shapes drawn in colour 0 match the
            // background.
            p.Direct(rgb);
            m_state.Background = DirectColour(rgb);
            if (!m_state.Colours.empty())
                m_state.Colours[0] = m_state.Background;
            return true;
        }
        default:
            return id >= 8 && id <= 20; // viewports and the rest: nothing drawn
        }
    }

    bool Control(int id, TCgmParams &p)
    {
        switch (id) {
        case 1:
            return SetPrecision(Prec.VdcInteger, p);
        case 2:
            return SetRealPrecision(Prec.VdcReal, p);
        case 5: {
            const QPointF a = p.Point();
            const QPointF b = p.Point();
            // The corners may come in any order; normalising gives a rectangle of positive width
            // and height.
            m_state.Clip = QRectF(a, b).normalized();
            return true;
        }
        case 6:
            m_state.Clipping = p.Enum({ "OFF", "ON" }) == 1;
            return true;
        default:
            return id >= 3 && id <= 20;
        }
    }

    // --- primitives ---------------------------------------------------------------
    std::vector<QPointF> Points(TCgmParams &p)
    {
        std::vector<QPointF> points;
        while (!p.AtEnd() && !p.Failed()) {
            const QPointF point = p.Point();
            if (!p.Failed())
                points.push_back(point);
        }
        return points;
    }

    // A single point gives a path with nothing but a move, which Qt calls empty, so AddOpen and
    // AddClosed drop it.
    static QPainterPath Polyline(const std::vector<QPointF> &points, bool close)
    {
        QPainterPath path;
        if (points.empty())
            return path;
        path.moveTo(points[0]);
        for (size_t i = 1; i < points.size(); ++i)
            path.lineTo(points[i]);
        if (close)
            path.closeSubpath();
        return path;
    }

    // Starts a shape with what the kinds have in common: the clip rectangle, left as it was
    // created when clipping is off, and the index of the innermost open structure, or -1.
    TCgmShape NewShape(TCgmShape::Kind kind) const
    {
        TCgmShape shape;
        shape.Type = kind;
        if (m_state.Clipping)
            shape.Clip = m_state.Clip;
        shape.Object = m_open.empty() ? -1 : m_open.back();
        return shape;
    }

    // Shapes enter the picture here, in file order. The bounds widen every open structure, not
    // just the innermost, so an outer structure covers what is drawn in the ones inside it. A null
    // box is taken as still empty and replaced.
    void Store(TCgmShape shape, const QRectF &bounds)
    {
        if (!Keeping())
            return;
        for (const int index : m_open) {
            QRectF &box = Picture().Objects[size_t(index)].Bounds;
            box = box.isNull() ? bounds : box.united(bounds);
        }
        Picture().Shapes.push_back(std::move(shape));
    }

    // Stores a stroked path with the current line attributes, or adds it to the figure being
    // built. An empty path is ignored.
    void AddOpen(const QPainterPath &path)
    {
        if (path.isEmpty())
            return;
        if (m_inFigure) {
            // the open pieces of a figure join into its boundary
            if (m_figure.isEmpty())
                m_figure.addPath(path);
            else
                m_figure.connectPath(path);
            return;
        }
        TCgmShape shape = NewShape(TCgmShape::Path);
        shape.Outline = path;
        shape.Stroked = true;
        shape.LineColour = m_state.LineColour;
        shape.LineWidth = m_state.LineWidth;
        shape.WidthMode = m_state.LineWidthMode;
        shape.LineType = m_state.LineType;
        Store(std::move(shape), path.boundingRect());
    }

    // Stores an area with the current fill and edge attributes. In a figure the path is added as a
    // subpath of its own, so an inner outline becomes a hole, and edges is ignored. A shape that
    // is neither filled nor stroked is stored too and still counts towards the bounds.
    void AddClosed(const QPainterPath &path, const QPainterPath *edges = nullptr)
    {
        if (path.isEmpty())
            return;
        if (m_inFigure) {
            m_figure.addPath(path);
            return;
        }
        TCgmShape shape = NewShape(TCgmShape::Path);
        shape.Outline = path; // odd-even filled: holes stay open
        const int style = m_state.InteriorStyle;
        // The numbers are positions in the list read by attribute 22: solid, pattern, hatch,
        // geometric pattern and interpolated count as filled, hollow (0) and empty (4) do not.
        shape.Filled = style == 1 || style == 2 || style == 3 || style == 5 || style == 6;
        shape.FillColour = m_state.FillColour;
        // 0 says that the area is not hatched, so a hatch index is held to 1 to 6.
        shape.Hatch = style == 3 ? std::clamp(m_state.Hatch, 1, 6) : 0;
        // Visible edges win over the hollow outline, so a hollow area with edges is stroked once,
        // with the edge attributes.
        if (m_state.EdgeVisible) {
            shape.Stroked = true;
            shape.LineColour = m_state.EdgeColour;
            shape.LineWidth = m_state.EdgeWidth;
            shape.WidthMode = m_state.EdgeWidthMode;
            shape.LineType = m_state.EdgeType;
        } else if (style == 0) {
            // hollow: the boundary in the fill colour
            shape.Stroked = true;
            shape.LineColour = m_state.FillColour;
            shape.LineWidth = 1;
            shape.WidthMode = TCgmWidthMode::Scaled;
        }
        if (edges && shape.Stroked) {
            // only some edges are visible: fill the area, stroke the edges
            TCgmShape edgeShape = shape;
            shape.Stroked = false;
            edgeShape.Filled = false;
            edgeShape.Outline = *edges;
            const QRectF bounds = path.boundingRect();
            Store(std::move(shape), bounds);
            Store(std::move(edgeShape), bounds);
            return;
        }
        Store(std::move(shape), path.boundingRect());
    }

    // Reads a text element and stores it with the current text attributes. The restricted form
    // begins with the width and height of a box. The parameters must be read in this order, and
    // nothing is stored when one of them fails.
    void AddText(TCgmParams &p, bool restricted)
    {
        QSizeF box;
        if (restricted) {
            const double dx = p.Vdc();
            const double dy = p.Vdc();
            box = QSizeF(std::abs(dx), std::abs(dy));
        }
        const QPointF at = p.Point();
        const int final = p.Enum({ "NOTFINAL", "FINAL" });
        const QString text = p.String();
        if (p.Failed())
            return;
        TCgmShape shape = NewShape(TCgmShape::Text);
        shape.String = text;
        shape.At = at;
        // No height set means one percent of the longer side of the extent: the default extent of
        // 32767 gives 327.67. It is worked out here because the extent can change after the state
        // was set up.
        shape.Height = m_state.CharHeight > 0 ? m_state.CharHeight : DefaultHeight();
        shape.Up = m_state.Up;
        shape.Base = m_state.Base;
        shape.HAlign = m_state.HAlign;
        shape.VAlign = m_state.VAlign;
        shape.Expansion = m_state.Expansion;
        shape.LineColour = m_state.TextColour;
        shape.Box = box;
        // Font indices count from 1, so index 1 is the first name in the font list. An index
        // outside the list leaves the font name empty.
        const int font = m_state.FontIndex - 1;
        shape.Font = font >= 0 && font < Result.Fonts.size() ? Result.Fonts[font] : QString();
        m_textOpen = final == 0;
        // The bounds are taken before the shape is moved away. The index after it names the shape
        // just stored, so that append text can find it; -1 means that nothing was stored.
        const QRectF bounds = TextBounds(shape);
        Store(std::move(shape), bounds);
        m_lastText = Keeping() ? int(Picture().Shapes.size()) - 1 : -1;
    }

    static QRectF TextBounds(const TCgmShape &text)
    {
        // roughly: the box, or 0.6 of the height per character
        const double width = text.Box.isEmpty()
            ? text.Height * 0.6 * text.Expansion * std::max<qsizetype>(1, text.String.size())
            : text.Box.width();
        const double height = text.Box.isEmpty() ? text.Height : text.Box.height();
        return QRectF(text.At.x(), text.At.y(), width, height).normalized();
    }

    double DefaultHeight() const
    {
        const QPointF d = m_state.ExtentSecond - m_state.ExtentFirst;
        return std::max(std::abs(d.x()), std::abs(d.y())) / 100;
    }

    bool Primitive(int id, TCgmParams &p);
    bool CellArray(TCgmParams &p);

    // An arc open (close -1), closed to a pie through the centre (0) or by
    // its chord (1).
    void FinishArc(QPainterPath &path, QPointF centre, int close)
    {
        if (path.elementCount() == 0)
            return;
        if (close < 0) {
            AddOpen(path);
            return;
        }
        if (close == 0)
            path.lineTo(centre);
        path.closeSubpath();
        AddClosed(path);
    }

    // --- attributes -------------------------------------------------------------------
    double Width(TCgmParams &p, TCgmWidthMode mode)
    {
        const double width = mode == TCgmWidthMode::Abstract ? p.Vdc() : p.Real();
        return std::isfinite(width) ? std::abs(width) : 1;
    }

    // Sets the current attributes; shapes already stored keep theirs. Ids in the known range that
    // change nothing here are accepted, so they are not counted as skipped.
    bool Attribute(int id, TCgmParams &p)
    {
        switch (id) {
        case 2:
            m_state.LineType = int(p.Index());
            return true;
        case 3:
            m_state.LineWidth = Width(p, m_state.LineWidthMode);
            return true;
        case 4:
            m_state.LineColour = Colour(p);
            return true;
        case 10:
            m_state.FontIndex = int(p.Index());
            return true;
        case 12:
            // The limits keep text from shrinking to no width or growing without bound.
            m_state.Expansion = std::clamp(p.Real(), 0.01, 100.0);
            return true;
        case 14:
            m_state.TextColour = Colour(p);
            return true;
        case 15:
            m_state.CharHeight = std::abs(p.Vdc());
            return true;
        case 16: {
            const QPointF up = p.Point();
            const QPointF base = p.Point();
            // The two vectors belong together and are replaced only when both could be read.
            if (!p.Failed()) {
                m_state.Up = up;
                m_state.Base = base;
            }
            return true;
        }
        case 18:
            m_state.HAlign = p.Enum({ "NORMHORIZ", "LEFT", "CTR", "RIGHT", "CONTHORIZ" });
            m_state.VAlign
                = p.Enum({ "NORMVERT", "TOP", "CAP", "HALF", "BASE", "BOTTOM", "CONTVERT" });
            return true;
        case 22:
            m_state.InteriorStyle
                = p.Enum({ "HOLLOW", "SOLID", "PAT", "HATCH", "EMPTY", "GEOPAT", "INTERP" });
            return true;
        case 23:
            m_state.FillColour = Colour(p);
            return true;
        case 24:
            m_state.Hatch = int(p.Index());
            return true;
        case 27:
            m_state.EdgeType = int(p.Index());
            return true;
        case 28:
            m_state.EdgeWidth = Width(p, m_state.EdgeWidthMode);
            return true;
        case 29:
            m_state.EdgeColour = Colour(p);
            return true;
        case 30:
            m_state.EdgeVisible = p.Enum({ "OFF", "ON" }) == 1;
            return true;
        case 34: {
            const quint32 start = p.ColourIndex();
            // The colours fill the table from the start index on. If a table of 256 entries gets
            // one colour at 300, it grows to 301 entries and 256 to 299 become black. The limit is
            // tested before the resize, so a huge index from the file cannot ask for a huge table.
            for (quint32 index = start; !p.AtEnd() && !p.Failed(); ++index) {
                quint32 rgb[3];
                p.Direct(rgb);
                if (p.Failed() || index >= quint32(kMaxColours))
                    break;
                if (index >= m_state.Colours.size())
                    m_state.Colours.resize(index + 1, Qt::black);
                m_state.Colours[index] = DirectColour(rgb);
            }
            return true;
        }
        default:
            // bundles, markers, patterns, text precision and path, caps
            // and joins: read, nothing of them drawn
            return id >= 1 && id <= 51;
        }
    }

    // --- application structures ------------------------------------------------------
    bool ApsAttribute(TCgmParams &p)
    {
        const QString name = p.String().toLower();
        const std::vector<TSdrMember> sdr = p.Sdr();
        if (p.Failed() || !Keeping() || m_open.empty())
            return !p.Failed();
        TCgmObject &object = Picture().Objects[size_t(m_open.back())];
        QStringList values;
        std::vector<double> numbers;
        int regionType = 0;
        for (const TSdrMember &member : sdr) {
            values += member.Strings;
            // Numbers become text with six significant digits, so 12345.678 is kept as 12345.7 in
            // Attributes. The region and the view context use the unrounded values.
            for (const double number : member.Numbers)
                values.append(QString::number(number));
            // Coordinates gather in numbers until a number of the second group of types starts the
            // next region. A 1, then 0 0 10 5, then a 3 gives a rectangle when the 3 arrives; the
            // coordinates after the 3 form a polygon, which is added after the loop.
            if (member.Type == 16 || member.Type == 12)
                numbers.insert(numbers.end(), member.Numbers.begin(), member.Numbers.end());
            else if ((member.Type == 11 || member.Type == 6 || member.Type == 5)
                && !member.Numbers.empty()) {
                if (name == u"region"_s && !numbers.empty())
                    AddRegion(object.Region, regionType, numbers);
                // a type past the four kinds of region is none of them
                const double type = member.Numbers.front();
                // The range is tested on the double, because casting a number too large for an int
                // is undefined. NaN fails the test as well and gives 0, for which AddRegion adds
                // nothing.
                regionType = type >= 1 && type <= 4 ? int(type) : 0;
                numbers.clear();
            }
        }
        object.Attributes[name] = values.join(u'\n');
        if (name == u"name"_s)
            object.Name = values.value(0);
        else if (name == u"linkuri"_s)
            object.LinkUri = values.value(0);
        else if (name == u"region"_s)
            AddRegion(object.Region, regionType, numbers);
        else if (name == u"viewcontext"_s && numbers.size() >= 4)
            object.ViewContext
                = QRectF(QPointF(numbers[0], numbers[1]), QPointF(numbers[2], numbers[3]))
                      .normalized();
        return true;
    }

    // Adds one region to the path: a rectangle by two corners, an ellipse by centre and two
    // diameter ends, a polygon, or a chain of curves. Too few points for the type add nothing, and
    // an odd last number is ignored.
    static void AddRegion(QPainterPath &region, int type, const std::vector<double> &n)
    {
        std::vector<QPointF> points;
        for (size_t i = 0; i + 1 < n.size(); i += 2)
            points.emplace_back(n[i], n[i + 1]);
        switch (type) {
        case 1:
            if (points.size() >= 2)
                region.addRect(QRectF(points[0], points[1]).normalized());
            break;
        case 2:
            if (points.size() >= 3) {
                QPainterPath circle;
                circle.addEllipse(QPointF(0, 0), 1, 1);
                region.addPath(EllipseMap(points[0], points[1], points[2]).map(circle));
            }
            break;
        case 3:
            if (points.size() >= 3)
                region.addPath(Polyline(points, true));
            break;
        case 4:
            if (points.size() >= 4) {
                QPainterPath path;
                path.moveTo(points[0]);
                // The first point is the start, and each curve takes three more. Of eight points
                // the first seven give two curves and the eighth is left over.
                for (size_t i = 1; i + 2 < points.size(); i += 3)
                    path.cubicTo(points[i], points[i + 1], points[i + 2]);
                path.closeSubpath();
                region.addPath(path);
            }
            break;
        default:
            break;
        }
    }

    TAttributes m_state;
    // What m_state is reset to at the start of a picture.
    TAttributes m_defaults;
    bool m_inDefaults = false;
    bool m_inPicture = false;
    bool m_inFigure = false;
    // The outline collected between the begin and end of a figure; empty outside one.
    QPainterPath m_figure;
    // Indices into the objects of the picture rather than pointers, since adding an object can
    // move the others in memory.
    std::vector<int> m_open; // the open application structures, innermost last
    // True while the last text element said that more text follows.
    bool m_textOpen = false;
    // The shape that append text extends, or -1 when there is none.
    int m_lastText = -1;
};

// Declared ahead because it and MetafileDescriptor call each other: a defaults replacement holds a
// binary stream of elements.
void ReadBinaryElements(TCgmInterpreter &reader, QByteArrayView data, int depth);

bool TCgmInterpreter::MetafileDescriptor(int id, TCgmParams &p, QByteArrayView raw, int depth)
{
    switch (id) {
    case 1:
        Result.Version = int(std::clamp<qint64>(p.Int(), 1, 4));
        return true;
    case 2:
        Result.Description = p.String();
        return true;
    case 3:
        // Chooses whether coordinates are integers or reals. The precision of either form is set
        // separately, by the control elements.
        Prec.VdcReal_ = p.Enum({ "INTEGER", "REAL" }) == 1;
        return true;
    case 4:
        return SetPrecision(Prec.Integer, p);
    case 5:
        return SetRealPrecision(Prec.Real, p);
    case 6:
        return SetPrecision(Prec.Index, p);
    case 7:
        return SetPrecision(Prec.Colour, p);
    case 8:
        return SetPrecision(Prec.ColourIndex, p);
    case 9:
        // The highest index is read and not used; the colour table grows as entries arrive.
        p.ColourIndex();
        return true;
    case 10: {
        quint32 low[3];
        quint32 high[3];
        p.Direct(low);
        p.Direct(high);
        if (!p.Failed()) {
            // Written to the defaults as well, because the start of a picture overwrites the state
            // with them and the range would be lost there.
            std::copy(low, low + 3, m_state.ColourMin);
            std::copy(high, high + 3, m_state.ColourMax);
            std::copy(low, low + 3, m_defaults.ColourMin);
            std::copy(high, high + 3, m_defaults.ColourMax);
        }
        return true;
    }
    case 12:
        // the metafile defaults replacement holds elements of its own
        if (p.Binary() && depth < kMaxDepth) {
            BeginDefaults();
            ReadBinaryElements(*this, raw, depth + 1);
            EndDefaults();
        }
        return true;
    case 13:
        // A new list replaces the old one, and its order gives the font indices their meaning.
        Result.Fonts.clear();
        while (!p.AtEnd() && !p.Failed())
            Result.Fonts.append(p.String());
        return true;
    case 16:
        return SetPrecision(Prec.Name, p);
    default:
        return id >= 11 && id <= 24;
    }
}

// Reads a primitive, builds its path in drawing coordinates and passes it to AddOpen, AddClosed or
// AddText, which add the attributes. Where a geometry needs all of its parameters, a failed read
// stores nothing, and Element counts it.
bool TCgmInterpreter::Primitive(int id, TCgmParams &p)
{
    switch (id) {
    case 1: // polyline
        AddOpen(Polyline(Points(p), false));
        return true;
    case 2: { // disjoint polyline
        const std::vector<QPointF> points = Points(p);
        QPainterPath path;
        // Two points make one separate line; an odd last point is ignored.
        for (size_t i = 0; i + 1 < points.size(); i += 2) {
            path.moveTo(points[i]);
            path.lineTo(points[i + 1]);
        }
        AddOpen(path);
        return true;
    }
    case 3: // polymarker: markers are not drawn
        Points(p);
        return true;
    case 4:
        AddText(p, false);
        return true;
    case 5:
        AddText(p, true);
        return true;
    case 6: { // append text
        p.Enum({ "NOTFINAL", "FINAL" });
        const QString text = p.String();
        // Text is added only to a shape stored by AddText in the picture being kept, and only
        // while that text was marked as not final.
        if (!p.Failed() && m_lastText >= 0 && m_textOpen && Keeping()
            && m_lastText < int(Picture().Shapes.size()))
            Picture().Shapes[size_t(m_lastText)].String += text;
        return true;
    }
    case 7:
        AddClosed(Polyline(Points(p), true));
        return true;
    case 8: { // polygon set: points with edge flags
        QPainterPath area;
        QPainterPath edges;
        std::vector<QPointF> polygon;
        std::vector<int> flags;
        // Ends the current polygon. The flag of a point belongs to the edge that starts there, and
        // the edge of the last point runs back to the first. The flags VIS, INVIS, CLOSEVIS on
        // three points give the edges 0 to 1 and 2 to 0, while the area still has all three sides.
        const auto flush = [&] {
            if (polygon.size() >= 2) {
                area.addPath(Polyline(polygon, true));
                for (size_t i = 0; i < polygon.size(); ++i) {
                    if (flags[i] == 1 || flags[i] == 3) {
                        edges.moveTo(polygon[i]);
                        edges.lineTo(polygon[(i + 1) % polygon.size()]);
                    }
                }
            }
            polygon.clear();
            flags.clear();
        };
        while (!p.AtEnd() && !p.Failed()) {
            const QPointF point = p.Point();
            const int flag = p.Enum({ "INVIS", "VIS", "CLOSEINVIS", "CLOSEVIS" });
            if (p.Failed())
                break;
            polygon.push_back(point);
            flags.push_back(flag);
            if (flag >= 2)
                flush();
        }
        // The last polygon may lack a closing flag, and a failed read leaves whole points behind;
        // both are closed here. After a closing flag the list is empty and this does nothing.
        flush();
        AddClosed(area, &edges);
        return true;
    }
    case 9:
        return CellArray(p);
    case 11: {
        const QPointF a = p.Point();
        const QPointF b = p.Point();
        if (!p.Failed()) {
            QPainterPath path;
            path.addRect(QRectF(a, b).normalized());
            AddClosed(path);
        }
        return true;
    }
    case 12: {
        const QPointF c = p.Point();
        const double r = std::abs(p.Vdc());
        if (!p.Failed()) {
            QPainterPath path;
            path.addEllipse(c, r, r);
            AddClosed(path);
        }
        return true;
    }
    case 13:
    case 14: { // arc through three points, open or closed
        const QPointF a = p.Point();
        const QPointF m = p.Point();
        const QPointF b = p.Point();
        const int close = id == 14 ? p.Enum({ "PIE", "CHORD" }) : -1;
        if (p.Failed())
            return true;
        // Four times the signed area of the triangle of the three points. Near zero they lie on
        // one line or coincide, no circle passes through them, and the divisions below would fail,
        // so a straight line takes the place of the arc.
        const double d
            = 2 * (a.x() * (m.y() - b.y()) + m.x() * (b.y() - a.y()) + b.x() * (a.y() - m.y()));
        QPainterPath path;
        if (std::abs(d) < 1e-12) {
            path.moveTo(a);
            path.lineTo(b);
            id == 14 ? AddClosed(path) : AddOpen(path);
            return true;
        }
        const double a2 = a.x() * a.x() + a.y() * a.y();
        const double m2 = m.x() * m.x() + m.y() * m.y();
        const double b2 = b.x() * b.x() + b.y() * b.y();
        // The centre of the circle through the three points. For (1, 0), (0, 1) and (-1, 0) d is 4
        // and the centre comes out as (0, 0), with radius 1.
        const QPointF c((a2 * (m.y() - b.y()) + m2 * (b.y() - a.y()) + b2 * (a.y() - m.y())) / d,
            (a2 * (b.x() - m.x()) + m2 * (a.x() - b.x()) + b2 * (m.x() - a.x())) / d);
        const double r = std::hypot(a.x() - c.x(), a.y() - c.y());
        const QTransform map(r, 0, 0, r, c.x(), c.y());
        const double t0 = std::atan2(a.y() - c.y(), a.x() - c.x());
        const double tm = std::atan2(m.y() - c.y(), m.x() - c.x());
        const double t1 = std::atan2(b.y() - c.y(), b.x() - c.x());
        double sweep = SweepFrom(t0, t1);
        // the other way round when the middle point is not on the way
        if (SweepFrom(t0, tm) > sweep)
            sweep -= 2 * kPi;
        AddArc(path, map, t0, sweep);
        FinishArc(path, c, close);
        return true;
    }
    case 15:
    case 16:
    case 20: { // arc by centre, start and end vectors and radius
        const QPointF c = p.Point();
        const QPointF v0 = p.Point();
        const QPointF v1 = p.Point();
        const double r = std::abs(p.Vdc());
        const int close = id == 16 ? p.Enum({ "PIE", "CHORD" }) : -1;
        if (p.Failed())
            return true;
        const QTransform map(r, 0, 0, r, c.x(), c.y());
        // The vectors are offsets from the centre, and just their direction counts; the size comes
        // from the radius.
        const double t0 = std::atan2(v0.y(), v0.x());
        const double t1 = std::atan2(v1.y(), v1.x());
        QPainterPath path;
        // Element 20 runs the other way. With the start at 0 and the end at 90 degrees the usual
        // sweep is 90; reversed, the way from end to start is 270, and the arc sweeps by -270.
        AddArc(path, map, t0, id == 20 ? -SweepFrom(t1, t0) : SweepFrom(t0, t1));
        FinishArc(path, c, close);
        return true;
    }
    case 17: {
        const QPointF c = p.Point();
        const QPointF d1 = p.Point();
        const QPointF d2 = p.Point();
        if (!p.Failed()) {
            QPainterPath circle;
            circle.addEllipse(QPointF(0, 0), 1, 1);
            AddClosed(EllipseMap(c, d1, d2).map(circle));
        }
        return true;
    }
    case 18:
    case 19: {
        const QPointF c = p.Point();
        const QPointF d1 = p.Point();
        const QPointF d2 = p.Point();
        const QPointF v0 = p.Point();
        const QPointF v1 = p.Point();
        const int close = id == 19 ? p.Enum({ "PIE", "CHORD" }) : -1;
        if (p.Failed())
            return true;
        // The angles are measured on the unit circle before mapping, so the arc runs in the
        // direction that leads from the first diameter end to the second, even when the ellipse is
        // mirrored.
        const QTransform map = EllipseMap(c, d1, d2);
        const double t0 = ParameterAngle(map, v0);
        const double t1 = ParameterAngle(map, v1);
        QPainterPath path;
        AddArc(path, map, t0, SweepFrom(t0, t1));
        FinishArc(path, c, close);
        return true;
    }
    case 26: { // polybezier
        const int continuity = int(p.Index());
        const std::vector<QPointF> points = Points(p);
        QPainterPath path;
        // With continuity 2 a curve starts where the one before ended, so three points are enough
        // for each after the first start; otherwise a curve brings four points of its own. Seven
        // points give two curves in the first case and one in the second, with three points left
        // over.
        if (continuity == 2) {
            if (points.size() >= 4) {
                path.moveTo(points[0]);
                for (size_t i = 1; i + 2 < points.size(); i += 3)
                    path.cubicTo(points[i], points[i + 1], points[i + 2]);
            }
        } else {
            for (size_t i = 0; i + 3 < points.size(); i += 4) {
                path.moveTo(points[i]);
                path.cubicTo(points[i + 1], points[i + 2], points[i + 3]);
            }
        }
        AddOpen(path);
        return true;
    }
    default:
        return false;
    }
}

// Reads a raster spanned by three corners and stores it as an image shape. It returns false for
// sizes it does not accept and for data that ends early, which Element counts as skipped.
bool TCgmInterpreter::CellArray(TCgmParams &p)
{
    const QPointF corner1 = p.Point();
    const QPointF corner2 = p.Point();
    const QPointF corner3 = p.Point();
    const qint64 nx = p.Int();
    const qint64 ny = p.Int();
    const qint64 precision = p.Int();
    // The sides are limited one by one before they are multiplied, so the product stays small
    // enough to compare, and before memory is taken for the cells.
    if (p.Failed() || nx <= 0 || ny <= 0 || nx > kMaxCells || ny > kMaxCells || nx * ny > kMaxCells
        || precision < 0 || precision > 32)
        return false;
    const bool indexed = !m_state.Direct;
    std::vector<quint32> values;
    const bool complete = p.Cells(nx, ny, int(precision), indexed, values);
    if (!Keeping())
        return complete;
    // what was read is drawn; cells the data does not reach stay transparent
    QImage image(int(nx), int(ny), QImage::Format_ARGB32);
    if (image.isNull())
        return false;
    image.fill(Qt::transparent);
    const int perCell = indexed ? 1 : 3;
    // A direct colour takes three values, so the division drops a last colour that is not
    // complete.
    const qint64 cells = std::min<qint64>(nx * ny, qint64(values.size()) / perCell);
    for (qint64 i = 0; i < cells; ++i) {
        const quint32 *v = values.data() + i * perCell;
        const QColor colour = indexed ? ColourOfIndex(v[0]) : DirectColour(v);
        // Cells run row by row: with 4 columns, cell 6 is column 2 of row 1. rgb() is opaque,
        // which sets cells that were read apart from the transparent rest.
        image.setPixel(int(i % nx), int(i / nx), colour.rgb());
    }
    TCgmShape shape = NewShape(TCgmShape::Cells);
    shape.Image = image;
    shape.P = corner1;
    shape.Q = corner2;
    shape.R = corner3;
    QPolygonF corners;
    // The first two corners are opposite each other and the third lies between them, so the fourth
    // follows: (0, 0), (4, 2) and (4, 0) give (0, 2). The raster may be turned or skewed, hence
    // the bounding box of all four.
    corners << corner1 << corner3 << corner2 << (corner1 + corner2 - corner3);
    Store(std::move(shape), corners.boundingRect());
    // a cell array whose data ends early is drawn as far as it goes and
    // counted as damaged
    return complete;
}

// --- the two encodings ------------------------------------------------------------------

void ReadBinaryElements(TCgmInterpreter &reader, QByteArrayView data, int depth)
{
    qsizetype pos = 0;
    while (pos + 2 <= data.size() && !reader.Ended) {
        const quint16 header = qFromBigEndian<quint16>(data.data() + pos);
        pos += 2;
        // The header holds four bits of class, seven of id and five of length: 0x4028 is class 4,
        // id 1, with 8 bytes of parameters. A length of 31 announces the long form.
        const int cls = header >> 12;
        const int id = (header >> 5) & 0x7F;
        qsizetype length = header & 0x1F;
        QByteArray params;
        bool truncated = false;
        if (length == 31) {
            // long form: partitions of up to 32767 bytes, each with a flag
            bool more = true;
            while (more) {
                if (pos + 2 > data.size()) {
                    truncated = true;
                    break;
                }
                const quint16 word = qFromBigEndian<quint16>(data.data() + pos);
                pos += 2;
                // The top bit says that another partition follows, the other 15 give its length.
                // The parts are joined, so the parameter reader sees one run of bytes.
                more = word & 0x8000;
                const qsizetype part = word & 0x7FFF;
                if (part > data.size() - pos) {
                    truncated = true;
                    break;
                }
                params.append(data.data() + pos, part);
                // Data of odd length is followed by a padding byte, which is skipped but not
                // handed on: 3 bytes of data take up 4. Without this step the next header would be
                // read one byte too early.
                pos += part + (part & 1);
            }
        } else {
            if (length > data.size() - pos) {
                truncated = true;
            } else {
                params = QByteArray(data.data() + pos, length);
                pos += length + (length & 1);
            }
        }
        if (truncated) {
            // With the length beyond the data there is no next header to find, so reading stops.
            // It is an error only when no picture has begun; otherwise what was read so far is
            // kept.
            ++reader.Result.Skipped;
            if (reader.Result.Pictures == 0)
                reader.Result.Error = u"CGM truncated"_s;
            break;
        }
        // Made anew for each element, so that a precision set by the element before is already in
        // force.
        TBinaryParams p(params, reader.Prec);
        reader.Element(cls, id, p, params, depth);
    }
}

// Looks for the opening keyword in upper or lower case, after blanks and comments between percent
// signs. A comment that is not closed means the keyword cannot be found, and the answer is no.
bool IsClearText(const QByteArray &bytes)
{
    qsizetype i = 0;
    while (i < bytes.size()) {
        const char c = bytes[i];
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            ++i;
        } else if (c == '%') {
            const qsizetype end = bytes.indexOf('%', i + 1);
            if (end < 0)
                return false;
            i = end + 1;
        } else {
            break;
        }
    }
    return bytes.mid(i, 5).toUpper() == "BEGMF";
}

void ReadClearText(TCgmInterpreter &reader, const QByteArray &bytes)
{
    const QString text = DecodeText(bytes);
    TClearTextLexer lexer(text);
    QString keyword;
    std::vector<TToken> tokens;
    while (!reader.Ended && lexer.Next(keyword, tokens)) {
        // These two keywords bracket ordinary elements and carry no element of their own, so they
        // are handled before the table is searched. What stands between them runs through Element
        // and changes the state that EndDefaults saves.
        if (keyword == u"BEGMFDEFAULTS"_s) {
            reader.BeginDefaults();
            continue;
        }
        if (keyword == u"ENDMFDEFAULTS"_s) {
            reader.EndDefaults();
            continue;
        }
        const auto found = std::find_if(std::begin(kKeywords), std::end(kKeywords),
            [&keyword](const TKeyword &k) { return keyword == QLatin1StringView(k.Word); });
        if (found == std::end(kKeywords)) {
            ++reader.Result.Skipped;
            continue;
        }
        TTextParams p(std::move(tokens));
        // A vector that was moved from is in an unspecified state, so it is set to empty before
        // the lexer gets it again.
        tokens = {};
        reader.Element(found->Class, found->Id, p);
    }
}

} // namespace

bool IsCgm(const QByteArray &bytes)
{
    // The mask removes the five length bits and leaves class 0 with id 1, the begin metafile
    // element with a name of any length: 0x0029 passes just as 0x0020 does.
    if (bytes.size() >= 2 && (qFromBigEndian<quint16>(bytes.constData()) & 0xFFE0) == 0x0020)
        return true;
    return IsClearText(bytes);
}

// Reads a whole metafile. Problems are reported in Result.Error and Result.Skipped, so a damaged
// file still returns the shapes read up to the damage.
TCgmMetafile ReadCgm(const QByteArray &bytes)
{
    TCgmInterpreter reader;
    if (!IsCgm(bytes)) {
        reader.Result.Error = u"not a CGM"_s;
        return reader.Result;
    }
    if (IsClearText(bytes)) {
        reader.Result.ClearText = true;
        ReadClearText(reader, bytes);
    } else {
        ReadBinaryElements(reader, bytes, 0);
    }
    // A file may stop inside a picture, without the end element that would have closed its
    // structures.
    reader.Finish();
    // An earlier message, such as that for truncated data, says more than this one and is not
    // overwritten.
    if (reader.Result.Error.isEmpty() && reader.Result.Pictures == 0)
        reader.Result.Error = u"CGM without picture"_s;
    return reader.Result;
}
