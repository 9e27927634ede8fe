/*
 * Draws frames and lines through the print engine, and outlines, captions and resize handles of
 * page objects on the design canvas. The engine half works in whole engine units on one shared pen
 * and brush state, which the frame and line code sets for itself and hands back idle. The design
 * half scales page lengths to pixels from the page and client sizes, so both sizes have to be set
 * before anything is converted. Painting and hit testing take their corners from the same pixel
 * rectangle, which keeps a handle clickable where it is drawn.
 */
#include "print/zub_print_layout_drawing.h"

#include "print/zub_print_layout_geometry.h"
#include "print/zub_print_layout_page_objects.h"
#include "print/zub_vp_engine.h"

#include "foundation/core/zub_value_helpers.h"
#include "foundation/text/zub_base64.h"
#include "ui/zub_color_theme.h"
#include "ui/zub_default_fonts.h"
#include "ui/zub_translate.h"

#include <QFile>
#include <QPainter>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace
{

// The engine's idle state after a drawing: no pen, white, transparent boxes.
void ResetDrawingState(TQKVPEngine &engine)
{
    engine.PenWidth = 0;
    engine.PenColor = Qt::white;
    engine.BoxTransparent = 1;
    engine.BrushColor = Qt::white;
}

// Drawn is not consulted, so in a custom frame a side that is not drawn still takes its Width from
// the inner rectangle.
int SideWidth(const TPrintFrameSide &side)
{
    return side.Width;
}

} // namespace

// --- engine helpers ----------------------------------------------------------------------

int EngineLength(double value)
{
    return int(RoundHalfAwayFromZero(value));
}

// Margins.Width and Margins.Height act as the right and bottom margins, not as a size. Either
// pointer may be null and then takes nothing away. With Left 100, Right 500, X 10, Width 20 and
// contour sides of 3, the inner rectangle runs from 113 to 477. The result is not clamped, so
// insets larger than the rectangle leave Right below Left.
void GetInnerRect(const TPrintRect &rect, const TPrintPropertyFrame *frame,
    const TPrintPropertyAlign *align, TPrintRect &inner)
{
    inner = rect;
    if (align && align->HasMargins()) {
        const TPrintPosition &margins = align->Margins;
        inner.Left += EngineLength(margins.X);
        inner.Top += EngineLength(margins.Y);
        inner.Right -= EngineLength(margins.Width);
        inner.Bottom -= EngineLength(margins.Height);
    }
    if (frame && (frame->Frame.Kind == fkContour || frame->Frame.Kind == fkCustom)) {
        const TPrintFrame &value = frame->Frame;
        inner.Left += SideWidth(value.Left);
        inner.Top += SideWidth(value.Top);
        inner.Right -= SideWidth(value.Right);
        inner.Bottom -= SideWidth(value.Bottom);
    }
}

void DrawFrame(const TPrintFrame &frame, const TPrintRect &rect, TQKVPEngine &engine, int backColor,
    bool withoutBackground)
{
    // The background goes first because its filled box would otherwise cover the frame lines. It
    // is painted for frame kinds without lines too.
    if (!withoutBackground) {
        engine.PenWidth = 0;
        engine.BrushColor = ColorRefToColor(quint32(backColor));
        engine.BoxTransparent = 0;
        // Only the background's left edge is held at 0; the frame lines below keep the unclamped
        // rectangle.
        engine.WriteBox(std::max(0, EngineLength(rect.Left)), EngineLength(rect.Top),
            EngineLength(rect.Right), EngineLength(rect.Bottom));
        ResetDrawingState(engine);
    }
    const double l = rect.Left;
    const double t = rect.Top;
    const double r = rect.Right;
    const double b = rect.Bottom;
    if (frame.Kind == fkContour) {
        // A contour frame carries the line width on every side.
        const int width = frame.Left.Width;
        DrawThickLine(engine, width, l, t, r, t);
        DrawThickLine(engine, width, r, t, r, b);
        // This side and the next run backwards, which is harmless because DrawThickLine sorts the
        // end points.
        DrawThickLine(engine, width, r, b, l, b);
        DrawThickLine(engine, width, l, b, l, t);
    } else if (frame.Kind == fkCustom) {
        if (frame.Top.Drawn)
            DrawThickLine(engine, frame.Top.Width, l, t, r, t);
        if (frame.Bottom.Drawn)
            DrawThickLine(engine, frame.Bottom.Width, l, b, r, b);
        if (frame.Left.Drawn)
            DrawThickLine(engine, frame.Left.Width, l, t, l, b);
        if (frame.Right.Drawn)
            DrawThickLine(engine, frame.Right.Width, r, t, r, b);
    }
}

// Paints a hairline and then a filled box around it that gives the thickness. The box also reaches
// past both ends, so sides that meet at a corner overlap and leave no notch.
void DrawThickLine(TQKVPEngine &engine, int width, double x1, double y1, double x2, double y2)
{
    engine.PenWidth = 0;
    engine.BrushColor = Qt::black;
    engine.BoxTransparent = 0;
    int ax = EngineLength(x1);
    int ay = EngineLength(y1);
    int bx = EngineLength(x2);
    int by = EngineLength(y2);
    // x and y are sorted separately, which suits horizontal and vertical lines; a slanted line
    // would come out as its filled bounding box.
    if (ax > bx)
        std::swap(ax, bx);
    if (ay > by)
        std::swap(ay, by);
    engine.PenWidth = 1;
    engine.PenColor = Qt::black;
    engine.WriteLine(ax, ay, bx, by);
    // A width of 3 gives a = 1 and b = 2, so a horizontal line at y = 10 fills from 9 to 12. An
    // odd width puts its extra unit to the right and below, and a width of 0 prints like 1.
    const int w = std::max(1, width);
    const int a = w / 2;
    const int b = w - a;
    engine.WriteBox(ax - a, ay - a, bx + b, by + b);
    ResetDrawingState(engine);
}

void ReadFileAsBase64(const QString &fileName, QString &text)
{
    // With an empty name or a missing file, text keeps what the caller had in it.
    if (!fileName.isEmpty() && QFile::exists(fileName))
        text = FileToBase64(fileName);
}

void WriteBase64ToFile(const QString &text, const QString &fileName)
{
    // Empty text writes nothing, so a file already there is not emptied.
    if (!text.isEmpty() && !fileName.isEmpty())
        Base64ToFile(text, fileName);
}

// --- the design painter --------------------------------------------------------------------

void TPrintPainter::SetPageSize(double width, double height)
{
    PageWidth = width;
    PageHeight = height;
}

void TPrintPainter::SetClientSize(int width, int height)
{
    QPoint origin;
    GetOrigin(origin);
    QSize margin;
    GetMargin(margin);
    // The lower bound of 10 keeps the scale in ToPixels positive when the window is smaller than
    // its origin and margin.
    ClientWidth = std::max(10, width - origin.x() - margin.width());
    ClientHeight = std::max(10, height - origin.y() - margin.height());
}

int TPrintPainter::ToPixels(double length) const
{
    // The smaller of the two scales makes the whole page fit. A page of 2000 by 3000 in a client
    // area of 600 by 600 gets min(0.2, 0.3) = 0.2, so a length of 500 becomes 100 pixels. The 0.01
    // prevents a division by zero while no page size is set.
    const double scale = std::min(
        ClientHeight / std::max(PageHeight, 0.01), ClientWidth / std::max(PageWidth, 0.01));
    return EngineLength(length * scale);
}

int TPrintPainter::ToPixelsNonZero(double length) const
{
    const int pixels = ToPixels(length);
    if (pixels != 0)
        return pixels;
    // A length of exactly 0 gives -1 as well, so a caller that needs a size has to take the
    // absolute value.
    return length > 0 ? 1 : -1;
}

int TPrintPainter::GetOffsetX()
{
    QPoint origin;
    GetOrigin(origin);
    // Centres the page: half of the width it leaves free goes to its left, after the origin.
    return (ClientWidth - ToPixels(PageWidth)) / 2 + origin.x();
}

int TPrintPainter::GetOffsetY()
{
    QPoint origin;
    GetOrigin(origin);
    return (ClientHeight - ToPixels(PageHeight)) / 2 + origin.y();
}

// --- design drawing of page objects ------------------------------------------------------------

void GetDesignPixelRect(
    TPrintPageObject &object, TPrintPainter &painter, int &left, int &top, int &right, int &bottom)
{
    TPrintRect rect = object.GetDesignRect();
    TPrintPoint offset;
    painter.GetScrollOffset(offset);
    // The scroll offset is in page units, so it has to be added before the conversion to pixels.
    OffsetPrintRectByPoint(rect, offset);
    left = painter.XToPixels(rect.Left);
    top = painter.YToPixels(rect.Top);
    right = painter.XToPixels(rect.Right);
    bottom = painter.YToPixels(rect.Bottom);
}

void DrawDesignFrame(TPrintPageObject &object, TPrintPainter &painter)
{
    QPainter *canvas = painter.Canvas;
    if (!canvas)
        return;
    canvas->save();
    QPen pen = canvas->pen();
    if (painter.IsSelected(&object)) {
        pen.setColor(Qt::red);
        canvas->setCompositionMode(QPainter::CompositionMode_SourceOver);
    } else {
        // Silver masked onto what is there.
        pen.setColor(QColor(0xC0, 0xC0, 0xC0));
        // The bitwise AND turns white into silver and leaves black black, so the outline does not
        // lighten content it crosses.
        canvas->setCompositionMode(QPainter::RasterOp_SourceAndDestination);
    }
    canvas->setPen(pen);
    canvas->setBrush(Qt::NoBrush);
    int l = 0;
    int t = 0;
    int r = 0;
    int b = 0;
    GetDesignPixelRect(object, painter, l, t, r, b);
    const QPoint outline[] = { { l, t }, { r, t }, { r, b }, { l, b }, { l, t } };
    canvas->drawPolyline(outline, 5);
    if (painter.ShowHandles(&object)) {
        for (const QPoint &corner : { QPoint(l, t), QPoint(r, t), QPoint(r, b), QPoint(l, b) }) {
            const int x1 = corner.x() - 3;
            const int y1 = corner.y() - 3;
            const int x2 = corner.x() + 3;
            const int y2 = corner.y() + 3;
            const QPoint handle[] = { { x1, y1 }, { x1, y2 }, { x2, y2 }, { x2, y1 }, { x1, y1 } };
            canvas->drawPolyline(handle, 5);
        }
    }
    canvas->restore();
}

void DrawDesignCaption(TPrintPageObject &object, TPrintPainter &painter, const QString &text)
{
    QPainter *canvas = painter.Canvas;
    if (!canvas)
        return;
    int l = 0;
    int t = 0;
    int r = 0;
    int b = 0;
    GetDesignPixelRect(object, painter, l, t, r, b);
    canvas->save();
    QFont font(GetDefaultFontName());
    // Qt takes only pixel sizes above 0, hence the absolute value and the minimum of 1.
    font.setPixelSize(std::max(1, std::abs(painter.ToPixelsNonZero(48))));
    canvas->setFont(font);
    canvas->setBackgroundMode(Qt::TransparentMode);
    canvas->drawText(QRect(QPoint(l, t), QPoint(r, b)),
        Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextSingleLine, text);
    canvas->restore();
}

void DrawDesign(TPrintPageObject &object, TPrintPainter &painter)
{
    // This test comes first, so a band with its own drawing also answers for its children; the
    // loop below is not reached for it.
    if (auto *own = dynamic_cast<IPrintDesignDrawing *>(&object)) {
        own->DrawDesign(painter);
        return;
    }
    if (auto *band = dynamic_cast<TPrintBand *>(&object)) {
        // The band's frame is drawn before the children so that they lie on top of it.
        DrawDesignFrame(*band, painter);
        const bool back = painter.IsBackPageView();
        for (int i = 0; i < band->GetChildCount(); ++i) {
            auto *child = dynamic_cast<TPrintPageObject *>(band->GetChild(i));
            if (!child)
                continue;
            const quint8 side = child->PrintOnPages->Value;
            // A value of 1 shows the child only in the back page view, 2 only in the front view,
            // and other values in both.
            if ((side == 1 && !back) || (side == 2 && back))
                continue;
            DrawDesign(*child, painter);
        }
        return;
    }
    DrawDesignFrame(object, painter);
    DrawDesignCaption(object, painter, TranslateW(object.DisplayName()));
}

// Returns 1 for left top, 2 for right top, 3 for left bottom, 4 for right bottom and 0 for no
// handle. On a very small object the squares overlap and the last matching test wins, so right top
// beats the others.
int HitHandle(TPrintPageObject &object, TPrintPainter &painter, const QPoint &point)
{
    int l = 0;
    int t = 0;
    int r = 0;
    int b = 0;
    GetDesignPixelRect(object, painter, l, t, r, b);
    // The handle square without its right and bottom edges.
    const auto on = [&point](int x, int y) {
        return point.x() >= x - 3 && point.x() < x + 3 && point.y() >= y - 3 && point.y() < y + 3;
    };
    int hit = 0;
    if (on(l, t))
        hit = 1;
    if (on(l, b))
        hit = 3;
    if (on(r, b))
        hit = 4;
    if (on(r, t))
        hit = 2;
    return hit;
}

// Leaves cursor untouched when no handle is hit, so the caller sets the default beforehand.
// Children are asked after their band, and a child's handle therefore overrides the band's at the
// same point.
void GetDesignCursor(
    TPrintPageObject &object, Qt::CursorShape &cursor, TPrintPainter &painter, const QPoint &point)
{
    if (painter.ShowHandles(&object)) {
        const int handle = HitHandle(object, painter, point);
        if (handle == 1 || handle == 4)
            cursor = Qt::SizeFDiagCursor;
        else if (handle == 2 || handle == 3)
            cursor = Qt::SizeBDiagCursor;
    }
    if (auto *band = dynamic_cast<TPrintBand *>(&object)) {
        for (int i = 0; i < band->GetChildCount(); ++i) {
            if (auto *child = dynamic_cast<TPrintPageObject *>(band->GetChild(i)))
                GetDesignCursor(*child, cursor, painter, point);
        }
    }
}
