// Drawing a page of the engine onto a painter in the units of an output
// device.

#include "print/zub_vp_engine.h"

#include "foundation/core/zub_exception.h"
#include "print/print_logging.h"
#include "print/zub_output_device.h"
#include "print/zub_print_picture.h"
#include "ui/zub_draw_helpers.h"
#include "ui/zub_mixed_text.h"
#include "viewers/zub_picture_engine.h"
#include "viewers/zub_picture_loading.h"
#include "viewers/svg/zub_svg_convert.h"

#include <QFileInfo>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>

namespace
{

// Draws the objects of one page. It holds only references, so engine, device and painter must
// outlive it; DrawPage keeps one for a single call.
class TPageRenderer
{
public:
    TPageRenderer(const TQKVPEngine &engine, const TQKPrinterBasic &device, QPainter &painter)
        : m_engine(engine)
        , m_device(device)
        , m_painter(painter)
    {
    }

    // Truncates towards zero. Callers convert both edges and subtract, so objects sharing an edge
    // share its unit: at 300 per inch, left 55 and width 100 give 64 to 183, 119 units, while the
    // width alone would give 118.
    int X(double v) const { return static_cast<int>(std::trunc(m_device.ConvertX(v))); }
    int Y(double v) const { return static_cast<int>(std::trunc(m_device.ConvertY(v))); }

    void Draw(const TVPEObject *object)
    {
        // The first matching type wins. An object of another type, or a null pointer, matches no
        // cast and draws nothing.
        if (const auto *text = dynamic_cast<const TVPEWideStringTextObject *>(object))
            DrawText(*text);
        else if (const auto *picture = dynamic_cast<const TVPEPictureObject *>(object))
            DrawPicture(*picture);
        else if (const auto *line = dynamic_cast<const TVPELineObject *>(object))
            DrawLine(*line);
        else if (const auto *box = dynamic_cast<const TVPEBoxObject *>(object))
            DrawBox(*box);
    }

private:
    // The font height stays fractional, unlike the rectangle's edges: 10 points are 36
    // tenth-millimetres, passed as -36 at 254 units per inch.
    void DrawText(const TVPEWideStringTextObject &text)
    {
        // a point counts as 0.36 mm, as in the measuring
        const TMixedTextFormat format = text.MixedFormat(
            -m_device.ConvertY(text.FontSize * 3.6), m_device.ConvertX(text.Pitch));
        const QRectF rect(QPointF(X(text.Left), Y(text.Top)),
            QPointF(X(text.Left + text.Width), Y(text.Top + text.Height)));
        DrawMixedText(m_painter, rect, text.Text, format, &rect, m_engine.NamedGraphics());
    }

    // A picture that cannot be shown ends only its own drawing; the page goes on with the next
    // object.
    void DrawPicture(const TVPEPictureObject &picture)
    {
        const int left = X(picture.Left);
        const int top = Y(picture.Top);
        const int w = X(picture.Left + picture.Width) - left;
        const int h = Y(picture.Top + picture.Height) - top;
        if (!QFileInfo::exists(picture.FileName)) {
            // a crossed box marks the missing picture
            m_painter.save();
            m_painter.setPen(QPen(Qt::black, 1));
            m_painter.setBrush(Qt::NoBrush);
            // With this pen the outline reaches left + w and top + h, where the diagonals end.
            m_painter.drawRect(QRect(left, top, w, h));
            m_painter.drawLine(left, top, left + w, top + h);
            m_painter.drawLine(left, top + h, left + w, top);
            m_painter.restore();
            return;
        }
        const bool vector = IsVectorPrintPicture(picture.FileName);
        // Stays empty for a vector file; for others it must live until DrawUpright has drawn from
        // it.
        PictureEngine engine;
        QSize pixels;
        if (vector) {
            pixels = VectorPrintPictureSize(picture.FileName);
            if (pixels.isEmpty()) {
                qCWarning(lcPrint) << "drawing" << picture.FileName << "cannot be printed";
                return;
            }
        } else {
            // Loading can fail by a false result or by a QKException; both are logged and skip the
            // picture.
            try {
                if (!engine.LoadFromFile(picture.FileName) || !engine.HasPicture()) {
                    qCWarning(lcPrint) << "picture" << picture.FileName
                                       << "cannot be printed:" << engine.GetLastErrorText();
                    return;
                }
            } catch (const QKException &e) {
                qCWarning(lcPrint) << "picture" << picture.FileName
                                   << "cannot be printed:" << e.WideMessage();
                return;
            }
            pixels = QSize(engine.GetImageWidth(), engine.GetImageHeight());
        }
        // the place of the picture as it lies on the page, turned or not
        const QSize placed = TurnedPictureSize(pixels, picture.Turn);
        const int bw = placed.width();
        const int bh = placed.height();
        // Also keeps the divisions below from a zero divisor.
        if (bw <= 0 || bh <= 0 || w <= 0 || h <= 0)
            return;
        // The smaller ratio fits the whole picture in without distortion: 800 x 400 in a 400 x 300
        // frame gives 0.5, so 400 x 200 with 50 units free above and below.
        const double s = std::min(double(w) / bw, double(h) / bh);
        const int ox = static_cast<int>(std::trunc(std::max(w - bw * s, 0.0) / 2));
        const int oy = static_cast<int>(std::trunc(std::max(h - bh * s, 0.0) / 2));
        const QRect target(left + ox, top + oy, static_cast<int>(std::trunc(bw * s)),
            static_cast<int>(std::trunc(bh * s)));
        // A very thin picture can truncate to nothing: 1000 x 1 in 100 x 100 has a height of 0.1,
        // so 0.
        if (target.width() <= 0 || target.height() <= 0)
            return;

        m_painter.save();
        // The returned rectangle counts in the turned painter's coordinates, so it holds only
        // until the restore. Turning leaves the scale s as it is.
        const QRect upright = TurnPainterInto(m_painter, QRectF(target), picture.Turn).toRect();
        DrawUpright(picture, engine, vector, upright, s);
        m_painter.restore();
    }

    // The picture drawn upright into its rectangle (the painter turns it).
    void DrawUpright(const TVPEPictureObject &picture, const PictureEngine &engine, bool vector,
        const QRect &target, double scale)
    {
        if (vector) {
            DrawSvgFile(m_painter, picture.FileName, QRectF(target));
            return;
        }
        // GIF and PNG pictures with a transparent colour leave it out
        if (IsTransparentPicture(picture.FileName)) {
            // This path reads the file again as PNG instead of using the engine's picture.
            QImage png;
            if (LoadPictureFileAsPng(picture.FileName, png))
                StretchDrawTransparent(m_painter, png, target);
            return;
        }
        // The unturned size, since the painter already carries the turn.
        const int bw = engine.GetImageWidth();
        const int bh = engine.GetImageHeight();
        if (m_device.IsPreview()) {
            // grey levels when reducing; one pixel wider when enlarging
            const bool reduce = scale < 1;
            // A scale of exactly 1 counts as enlarging. For a target of 100 x 50 the image is then
            // 101 x 50, and the source rectangle below drops the extra column.
            const QImage scaled = engine.ScaledPart(QRect(0, 0, bw, bh),
                reduce ? target.width() : target.width() + 1, target.height(), reduce);
            if (!scaled.isNull())
                m_painter.drawImage(target.topLeft(), scaled, QRect(QPoint(0, 0), target.size()));
            return;
        }
        // Other devices get the full picture, and the painter scales it into the target.
        m_painter.drawImage(target, engine.Picture());
    }

    void DrawLine(const TVPELineObject &line)
    {
        m_painter.save();
        // The pen width is not converted, so it counts in painter units at every resolution. Qt
        // draws width 0 as a one-pixel line.
        QPen pen(ColorRefToColor(line.PenColor), line.PenWidth);
        // Flat caps end the line at its end points instead of half a pen width beyond.
        pen.setCapStyle(Qt::FlatCap);
        m_painter.setPen(pen);
        m_painter.drawLine(X(line.X1), Y(line.Y1), X(line.X2), Y(line.Y2));
        m_painter.restore();
    }

    void DrawBox(const TVPEBoxObject &box)
    {
        const int left = X(box.Left);
        const int top = Y(box.Top);
        const int right = X(box.Right);
        const int bottom = Y(box.Bottom);
        // Filled before the border so that the border lies on top. A QRect made of two points
        // includes both, hence the - 1: left 10 and right 20 fill 10 to 19.
        if (box.Transparent == 0)
            m_painter.fillRect(QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)),
                ColorRefToColor(box.BrushColor));
        // Width 0 means no border here, whereas Qt would still draw a thin line.
        if (box.PenWidth > 0) {
            m_painter.save();
            QPen pen(ColorRefToColor(box.PenColor), box.PenWidth);
            pen.setJoinStyle(Qt::MiterJoin);
            m_painter.setPen(pen);
            m_painter.setBrush(Qt::NoBrush);
            // The fifth point repeats the first because a polyline does not close itself.
            const QPoint corners[] = { { left, top }, { right, top }, { right, bottom },
                { left, bottom }, { left, top } };
            m_painter.drawPolyline(corners, 5);
            m_painter.restore();
        }
    }

    const TQKVPEngine &m_engine;
    const TQKPrinterBasic &m_device;
    QPainter &m_painter;
};

} // namespace

// Objects are drawn in their stored order, so later ones cover earlier ones. An index outside the
// pages draws nothing.
void TQKVPEngine::DrawPage(const TQKPrinterBasic &device, int index, QPainter &painter) const
{
    if (index < 0 || index >= m_pages.Count())
        return;
    const TVPEPage *page = m_pages.Item(index);
    TPageRenderer renderer(*this, device, painter);
    for (int i = 0; i < page->Count(); ++i)
        renderer.Draw(page->Item(i));
}
