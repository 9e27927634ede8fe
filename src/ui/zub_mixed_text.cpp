#include "ui/zub_mixed_text.h"

#include "foundation/core/zub_value_helpers.h"
#include "ui/zub_draw_helpers.h"
#include "ui/zub_draw_output.h"

#include <QFontMetricsF>
#include <QLineF>
#include <QTransform>
#include <QGuiApplication>
#include <QPainter>
#include <QRegularExpression>
#include <QScreen>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

using namespace Qt::StringLiterals;

// ---------------------------------------------------------------------------
// Elements, lines, blocks

void TMixedStringGraphicElement::SetChar(QChar c)
{
    m_char = c;
    m_bitmap = QImage();
    m_isPicture = false;
    m_width = 0;
    m_height = 0;
}

void TMixedStringGraphicElement::SetPicture(const QImage &bitmap, int width, int height)
{
    m_bitmap = bitmap.copy();
    m_isPicture = true;
    m_width = width;
    m_height = height;
}

void TMixedStringGraphic::AddChar(QChar c)
{
    m_elements.emplace_back(c);
}

void TMixedStringGraphic::AddPicture(const QImage &bitmap, int width, int height)
{
    TMixedStringGraphicElement element;
    element.SetPicture(bitmap, width, height);
    m_elements.push_back(std::move(element));
}

void TMixedStringGraphic::Delete(int index, int count)
{
    if (index < 0 || index >= Count() || count <= 0)
        return;
    const int end = std::min(Count(), index + count);
    m_elements.erase(m_elements.begin() + index, m_elements.begin() + end);
}

QString TMixedStringGraphic::Text() const
{
    QString text;
    for (const TMixedStringGraphicElement &element : m_elements) {
        if (!element.IsPicture())
            text += element.Char();
    }
    return text;
}

bool TMixedStringGraphic::IsBlank() const
{
    return std::all_of(m_elements.cbegin(), m_elements.cend(),
        [](const TMixedStringGraphicElement &e) { return e.IsBlank(); });
}

void TMixedStringGraphicList::AddRange(const TMixedStringGraphic &line, int index, int count)
{
    TMixedStringGraphic part;
    const int end = count < 0 ? line.Count() : std::min(line.Count(), index + count);
    for (int i = std::max(index, 0); i < end; ++i)
        part.Add(line.Item(i));
    m_lines.push_back(std::move(part));
}

void TMixedStringGraphicList::Append(const TMixedStringGraphicList &other)
{
    m_lines.insert(m_lines.end(), other.m_lines.cbegin(), other.m_lines.cend());
}

QString TMixedStringGraphicList::Text() const
{
    QStringList lines;
    for (const TMixedStringGraphic &line : m_lines)
        lines.append(line.Text());
    return lines.join(u"\r\n"_s);
}

// ---------------------------------------------------------------------------
// Parsing

namespace
{

// The lines of a text: a last line break adds no empty line.
QStringList TextLines(const QString &text)
{
    if (text.isEmpty())
        return {};
    static const QRegularExpression lineBreak(u"\r\n|\r|\n"_s);
    QStringList lines = text.split(lineBreak);
    if (lines.size() > 1 && lines.constLast().isEmpty())
        lines.removeLast();
    return lines;
}

// Scans one line: onChar for each character (including the "#" of "##"),
// onReference for each closed reference. A reference left open is dropped.
template <typename OnChar, typename OnReference>
void ScanLine(const QString &line, OnChar onChar, OnReference onReference)
{
    bool inside = false;
    QString name;
    for (const QChar c : line) {
        if (c != u'#') {
            if (inside)
                name += c;
            else
                onChar(c);
        } else if (!inside) {
            inside = true;
            name.clear();
        } else {
            if (name.isEmpty())
                onChar(c);
            else
                onReference(name);
            inside = false;
        }
    }
}

int ScaledSize(int size, qreal scale)
{
    return std::max(0, static_cast<int>(std::trunc(std::abs(scale) / 10.0 * size + 0.5)));
}

} // namespace

void ParseMixedText(TMixedStringGraphicList &block, const QString &text, qreal scale,
    const TMixedPictureLoader &loader)
{
    block.Clear();
    for (const QString &source : TextLines(text)) {
        TMixedStringGraphic line;
        ScanLine(
            source, [&](QChar c) { line.AddChar(c); },
            [&](const QString &name) {
                if (!loader)
                    return;
                QImage bitmap;
                int width = 0;
                int height = 0;
                loader(name, bitmap, width, height);
                line.AddPicture(bitmap, ScaledSize(width, scale), ScaledSize(height, scale));
            });
        block.Add(line);
    }
}

QString StripPictureReferences(const QString &text)
{
    QStringList lines;
    for (const QString &source : TextLines(text)) {
        QString line;
        ScanLine(
            source, [&](QChar c) { line += c; }, [](const QString &) {});
        lines.append(line);
    }
    return lines.join(u"\r\n"_s);
}

void ListPictureReferences(const QString &text, QStringList &list)
{
    list.clear();
    for (const QString &source : TextLines(text))
        ScanLine(
            source, [](QChar) {}, [&](const QString &name) { list.append(name); });
}

QString DoubleHashSigns(const QString &text)
{
    QString result = text;
    return result.replace(u"#"_s, u"##"_s);
}

// ---------------------------------------------------------------------------
// Measuring and wrapping

qreal MixedLineWidth(
    const QPainter &painter, const TMixedStringGraphic &line, int count, qreal fixedCharWidth)
{
    const int end = count < 0 ? line.Count() : std::min(count, line.Count());
    QString text;
    qreal pictures = 0;
    for (int i = 0; i < end; ++i) {
        const TMixedStringGraphicElement &element = line.Item(i);
        if (element.IsPicture())
            pictures += element.Width();
        else
            text += element.Char();
    }
    qreal chars = 0;
    if (fixedCharWidth != 0)
        chars = std::trunc(fixedCharWidth * text.size());
    else if (!text.isEmpty())
        chars = std::max<qreal>(0, GetTextWidthItalic(painter, text));
    return chars + pictures;
}

qreal MixedLineHeight(const QPainter &painter, const TMixedStringGraphic &line, int count)
{
    qreal height = GetTextExtentW(painter, u" "_s).height();
    const int end = count < 0 ? line.Count() : std::min(count, line.Count());
    for (int i = 0; i < end; ++i) {
        if (line.Item(i).IsPicture())
            height = std::max<qreal>(height, line.Item(i).Height());
    }
    return height;
}

namespace
{

bool IsBreakChar(const TMixedStringGraphicElement &element)
{
    if (element.IsPicture())
        return false;
    const QChar c = element.Char();
    return c == u' ' || c == u',' || c == u':' || c == u';';
}

} // namespace

bool WrapMixedLine(const QPainter &painter, const TMixedStringGraphic &line,
    TMixedStringGraphicList &output, qreal fixedCharWidth, qreal maxWidth)
{
    output.Clear();
    TMixedStringGraphic work = line;
    bool result = true;
    while (!work.IsEmpty()) {
        if (MixedLineWidth(painter, work, -1, fixedCharWidth) < maxWidth) {
            output.Add(work);
            break;
        }
        // The elements that fit (a blank at the end does not count) and the
        // last break position among them.
        int fitting = 0;
        int breakAt = -1;
        for (int i = 0; i < work.Count(); ++i) {
            const int counted = work.Item(i).IsBlank() ? i : i + 1;
            if (!(MixedLineWidth(painter, work, counted, fixedCharWidth) < maxWidth))
                break;
            fitting = i + 1;
            if (IsBreakChar(work.Item(i)))
                breakAt = i;
        }
        if (breakAt < 0) {
            // No place to break: the word is cut where it reaches the width.
            const int take = std::max(fitting, 1);
            output.AddRange(work, 0, take);
            work.Delete(0, take);
            result = false;
        } else {
            output.AddRange(work, 0, work.Item(breakAt).IsBlank() ? breakAt : breakAt + 1);
            work.Delete(0, breakAt + 1);
            if (!work.IsEmpty() && work.Item(0).IsBlank())
                work.Delete(0, 1);
        }
    }
    return result;
}

bool WrapMixedLines(const QPainter &painter, const TMixedStringGraphicList &input,
    TMixedStringGraphicList &output, qreal fixedCharWidth, qreal maxWidth)
{
    output.Clear();
    bool anyLine = false;
    bool allFitted = true;
    for (int l = 0; l < input.Count(); ++l) {
        const TMixedStringGraphic &line = input.Item(l);
        if (line.IsEmpty()) {
            output.Add(line);
            continue;
        }
        anyLine = true;
        TMixedStringGraphicList wrapped;
        if (!WrapMixedLine(painter, line, wrapped, fixedCharWidth, maxWidth))
            allFitted = false;
        for (int w = 0; w < wrapped.Count(); ++w) {
            if (wrapped.Item(w).IsBlank() && w < wrapped.Count() - 1)
                continue;
            output.Add(wrapped.Item(w));
        }
    }
    return anyLine && allFitted;
}

// ---------------------------------------------------------------------------
// Corners

void MixedBlockBounds(const QPainter &painter, TMixedBlockCorners &corners,
    const TMixedStringGraphicList &block, qreal lineSpacing, qreal fixedCharWidth)
{
    const qreal blank = GetTextExtentW(painter, u" "_s).height();
    const qreal extra = std::max(std::trunc(lineSpacing * blank - blank), -blank);
    qreal width = 0;
    qreal height = 0;
    for (int i = 0; i < block.Count(); ++i) {
        width = std::max(width, MixedLineWidth(painter, block.Item(i), -1, fixedCharWidth));
        height += MixedLineHeight(painter, block.Item(i), -1);
        if (i > 0)
            height += extra;
    }
    corners = { QPointF(0, 0), QPointF(width, 0), QPointF(width, height), QPointF(0, height) };
}

QPointF RotateMixedPoint(const QPointF &point, int angle)
{
    if (angle % 3600 == 0)
        return point;
    qreal sine = 0;
    qreal cosine = 0;
    switch (((angle % 3600) + 3600) % 3600) {
    case 900:
        sine = 1;
        break;
    case 1800:
        cosine = -1;
        break;
    case 2700:
        sine = -1;
        break;
    default: {
        const qreal radians = angle / 10.0 * std::numbers::pi / 180.0;
        sine = std::sin(radians);
        cosine = std::cos(radians);
    }
    }
    // Clockwise on the page, where y grows downwards.
    return QPointF(point.x() * cosine - point.y() * sine, point.x() * sine + point.y() * cosine);
}

void RotateCorners(TMixedBlockCorners &corners, int angle)
{
    for (QPointF &p : corners)
        p = RotateMixedPoint(p, angle);
}

namespace
{

QRectF BoundingBox(const TMixedBlockCorners &corners)
{
    qreal left = corners[0].x();
    qreal right = left;
    qreal top = corners[0].y();
    qreal bottom = top;
    for (const QPointF &p : corners) {
        left = std::min(left, p.x());
        right = std::max(right, p.x());
        top = std::min(top, p.y());
        bottom = std::max(bottom, p.y());
    }
    return QRectF(QPointF(left, top), QPointF(right, bottom));
}

} // namespace

void AlignCorners(TMixedBlockCorners &corners, const QRectF &rect, int hAlign, int vAlign)
{
    const QRectF box = BoundingBox(corners);
    qreal dx = rect.left() - box.left();
    if (hAlign == 1)
        dx = rect.right() - box.right();
    else if (hAlign == 2)
        dx = rect.center().x() - box.center().x();
    qreal dy = rect.top() - box.top();
    if (vAlign == 1)
        dy = rect.bottom() - box.bottom();
    else if (vAlign == 2)
        dy = rect.center().y() - box.center().y();
    for (QPointF &p : corners)
        p += QPointF(dx, dy);
}

qreal CornersOverflow(const TMixedBlockCorners &corners, const QRectF &rect)
{
    qreal overflow = 0;
    for (const QPointF &p : corners) {
        qreal outside = 0;
        if (p.x() < rect.left())
            outside += std::trunc(rect.left() - p.x());
        if (p.x() > rect.right())
            outside += std::trunc(p.x() - rect.right());
        if (p.y() < rect.top())
            outside += std::trunc(rect.top() - p.y());
        if (p.y() > rect.bottom())
            outside += std::trunc(p.y() - rect.bottom());
        overflow += outside * outside;
    }
    return overflow;
}

// ---------------------------------------------------------------------------
// Layout

QFont MakeMixedTextFont(const QPainter &painter, const QString &faceName, qreal height, bool bold,
    bool italic, bool strikeOut, bool underline)
{
    QFont font(faceName);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setBold(bold);
    font.setItalic(italic);
    font.setStrikeOut(strikeOut);
    font.setUnderline(underline);
    const int rounded = static_cast<int>(std::round(height));
    if (rounded < 0) {
        font.setPixelSize(-rounded);
    } else if (rounded > 0) {
        // The cell height (ascent + descent) is given: find the character size.
        font.setPixelSize(1000);
        const qreal cell = DeviceFontMetrics(painter, font).height();
        font.setPixelSize(std::max(1, static_cast<int>(std::lround(rounded * 1000.0 / cell))));
    } else if (painter.font().pixelSize() > 0) {
        font.setPixelSize(painter.font().pixelSize());
    } else {
        font.setPointSizeF(painter.font().pointSizeF());
    }
    return font;
}

namespace
{

void PlaceBlock(const QPainter &painter, TMixedBlockCorners &corners,
    const TMixedStringGraphicList &block, const QRectF &rect, int angle, qreal fixedCharWidth,
    qreal lineSpacing, int hAlign, int vAlign)
{
    MixedBlockBounds(painter, corners, block, lineSpacing, fixedCharWidth);
    RotateCorners(corners, angle);
    AlignCorners(corners, rect, hAlign, vAlign);
}

} // namespace

void LayoutMixedText(TMixedStringGraphicList &block, TMixedBlockCorners &corners, QPainter &painter,
    const QRectF &rect, const QString &faceName, qreal fontHeight, bool bold, bool italic,
    bool strikeOut, bool underline, int angle, qreal fixedCharWidth, bool wrap, qreal lineSpacing,
    int hAlign, int vAlign)
{
    angle = ((angle % 3600) + 3600) % 3600;
    const QFont previousFont = painter.font();
    painter.setFont(
        MakeMixedTextFont(painter, faceName, fontHeight, bold, italic, strikeOut, underline));

    if (!wrap) {
        PlaceBlock(
            painter, corners, block, rect, angle, fixedCharWidth, lineSpacing, hAlign, vAlign);
    } else if (angle % 900 == 0) {
        const qreal width = angle == 0 || angle == 1800 ? rect.width() : rect.height();
        TMixedStringGraphicList wrapped;
        WrapMixedLines(painter, block, wrapped, fixedCharWidth, width);
        PlaceBlock(
            painter, corners, wrapped, rect, angle, fixedCharWidth, lineSpacing, hAlign, vAlign);
        block.Assign(wrapped);
    } else {
        // Narrow the wrap width step by step and keep the candidate that
        // overflows the rectangle least.
        TMixedStringGraphicList candidate = block;
        TMixedStringGraphicList best;
        TMixedBlockCorners bestCorners {};
        qreal bestOverflow = 0;
        bool first = true;
        bool failed = false;
        for (;;) {
            TMixedBlockCorners unturned;
            MixedBlockBounds(painter, unturned, candidate, lineSpacing, fixedCharWidth);
            TMixedBlockCorners placed = unturned;
            RotateCorners(placed, angle);
            AlignCorners(placed, rect, hAlign, vAlign);
            const qreal overflow = CornersOverflow(placed, rect);
            const bool worse = !first && overflow > bestOverflow;
            if (first || overflow < bestOverflow) {
                best = candidate;
                bestCorners = placed;
                bestOverflow = overflow;
            }
            first = false;
            if (overflow == 0 || worse || failed)
                break;
            const qreal width = unturned[1].x() - unturned[0].x();
            if (!WrapMixedLines(painter, block, candidate, fixedCharWidth, width - 2))
                failed = true;
        }
        corners = bestCorners;
        block.Assign(best);
    }
    painter.setFont(previousFont);
}

// ---------------------------------------------------------------------------
// Drawing

namespace
{

// One line drawn from its origin (the turned top-left point of the line):
// runs of characters share a base line at the line's bottom, pictures stand
// on it.
class TMixedLinePainter
{
public:
    TMixedLinePainter(QPainter &painter, const TMixedTextFormat &format, TQKDrawSimpleOutput *output)
        : m_painter(painter)
        , m_format(format)
        , m_output(output)
        , m_blank(GetTextExtentW(painter, u" "_s).height())
        , m_ascent(DeviceFontMetrics(painter, painter.font()).ascent())
    {
    }

    qreal Blank() const { return m_blank; }

    void DrawLine(const TMixedStringGraphic &line, const QPointF &origin, qreal height)
    {
        qreal x = 0;
        QString run;
        const auto flush = [&] {
            if (run.isEmpty())
                return;
            x += DrawRun(run, origin, x, height);
            run.clear();
        };
        for (int i = 0; i < line.Count(); ++i) {
            const TMixedStringGraphicElement &element = line.Item(i);
            if (element.IsPicture()) {
                flush();
                DrawPicture(element, origin, x, height);
                x += element.Width();
                continue;
            }
            run += element.Char();
            if (m_format.Pitch != 0)
                flush();
        }
        flush();
    }

private:
    QPointF Turned(const QPointF &origin, qreal x, qreal y) const
    {
        return origin + RotateMixedPoint(QPointF(x, y), m_format.Angle);
    }

    qreal DrawRun(const QString &run, const QPointF &origin, qreal x, qreal height)
    {
        const qreal width = m_format.Pitch != 0
            ? std::trunc(m_format.Pitch * run.size())
            : GetTextExtentW(m_painter, run).width();
        const QPointF point = Turned(origin, x, height - m_blank);
        if (m_output) {
            auto item = std::make_unique<TQKDrawSimpleOutputObject>();
            item->X = point.x();
            item->Y = point.y();
            item->Width = width;
            item->Height = m_blank;
            item->Text = run;
            m_output->Add(std::move(item));
        } else {
            // The run hangs from its top-left point in the turned frame.
            m_painter.save();
            m_painter.translate(QPointF(std::trunc(point.x()), std::trunc(point.y())));
            m_painter.rotate(m_format.Angle / 10.0);
            m_painter.drawText(QPointF(0, m_ascent), run);
            m_painter.restore();
        }
        return width;
    }

    void DrawPicture(
        const TMixedStringGraphicElement &element, const QPointF &origin, qreal x, qreal height)
    {
        const int pw = element.Width();
        const int ph = element.Height();
        if (element.Bitmap().isNull() || pw <= 0 || ph <= 0)
            return;
        const QPointF point = Turned(origin, x, height - ph);
        QRect target(static_cast<int>(std::trunc(point.x())), static_cast<int>(std::trunc(point.y())),
            pw, ph);
        QImage bitmap = element.Bitmap();
        const int angle = ((m_format.Angle % 3600) + 3600) % 3600;
        if (angle != 0) {
            if (angle % 900 != 0)
                bitmap = bitmap.convertToFormat(QImage::Format_ARGB32);
            bitmap = bitmap.transformed(QTransform().rotate(angle / 10.0));
            if (angle == 900) {
                target = QRect(target.left() - ph, target.top(), ph, pw);
            } else if (angle == 1800) {
                target.translate(-pw, -ph);
            } else if (angle == 2700) {
                target = QRect(target.left(), target.top() - pw, ph, pw);
            }
        }
        if (m_output) {
            auto item = std::make_unique<TQKDrawSimpleOutputObject>();
            item->X = target.left();
            item->Y = target.top();
            item->Width = target.width();
            item->Height = target.height();
            item->SetBitmap(bitmap);
            m_output->Add(std::move(item));
        } else {
            StretchDrawTransparent(m_painter, bitmap, target);
        }
    }

    QPainter &m_painter;
    const TMixedTextFormat &m_format;
    TQKDrawSimpleOutput *m_output;
    qreal m_blank;
    qreal m_ascent;
};

void DrawMixedLines(QPainter &painter, const TMixedStringGraphicList &block,
    const TMixedBlockCorners &corners, const TMixedTextFormat &format, TQKDrawSimpleOutput *output)
{
    TMixedLinePainter lines(painter, format, output);
    const qreal f = lines.Blank();
    const qreal extra = std::max(std::trunc(format.LineSpacing * f - f + 0.5), -f);
    qreal available = 0;
    if (format.LineAlignment != 0)
        available = std::trunc(QLineF(corners[0], corners[1]).length());
    qreal y = 0;
    for (int i = 0; i < block.Count(); ++i) {
        const TMixedStringGraphic &line = block.Item(i);
        qreal x = 0;
        if (format.LineAlignment == 1 || format.LineAlignment == 2) {
            const qreal width = MixedLineWidth(painter, line, -1, format.Pitch);
            x = format.LineAlignment == 1 ? available - width : (available - width) / 2;
        }
        const QPointF origin = corners[0] + RotateMixedPoint(QPointF(x, y), format.Angle);
        const qreal height = MixedLineHeight(painter, line, -1);
        lines.DrawLine(line, origin, height);
        y += height + extra;
    }
}

// The block parsed and laid out in the rectangle; the painter's font is the
// block's font afterwards.
void LayOutBlock(QPainter &painter, TMixedStringGraphicList &block, TMixedBlockCorners &corners,
    const QRectF &rect, const QString &text, const TMixedTextFormat &format,
    const TMixedPictureLoader &pictureSource)
{
    ParseMixedText(block, text, format.FontHeight, pictureSource);
    LayoutMixedText(block, corners, painter, rect, format.FontName, format.FontHeight, format.Bold,
        format.Italic, format.StrikeOut, format.Underline, format.Angle, format.Pitch,
        format.WordWrap, format.LineSpacing, format.HAlign, format.VAlign);
}

qreal FontHeightOf(const QPainter &painter, const QFont &font)
{
    if (font.pixelSize() > 0)
        return -font.pixelSize();
    const QPaintDevice *device = painter.device();
    const int dpi = device ? device->logicalDpiY() : 96;
    return -font.pointSizeF() * dpi / 72.0;
}

} // namespace

void DrawMixedText(QPainter &painter, const QRectF &rect, const QString &text,
    const TMixedTextFormat &format, const QRectF *clipRect, const TMixedPictureLoader &pictureSource,
    TQKDrawSimpleOutput *output)
{
    painter.save();
    if (clipRect && !output)
        painter.setClipRect(*clipRect, painter.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
    TMixedStringGraphicList block;
    TMixedBlockCorners corners;
    LayOutBlock(painter, block, corners, rect, text, format, pictureSource);
    QFont font = MakeMixedTextFont(painter, format.FontName, format.FontHeight, format.Bold,
        format.Italic, format.StrikeOut, format.Underline);
    painter.setFont(font);
    painter.setPen(format.Color);
    painter.setBackgroundMode(Qt::TransparentMode);
    if (output) {
        output->SetFont(font, format.Angle);
        output->TextColor = format.Color;
        if (clipRect) {
            output->ClipLeft = clipRect->left();
            output->ClipRight = clipRect->right();
            output->ClipTop = clipRect->top();
            output->ClipBottom = clipRect->bottom();
        } else {
            output->ClipLeft = output->ClipRight = output->ClipTop = output->ClipBottom = 0;
        }
    }
    DrawMixedLines(painter, block, corners, format, output);
    painter.restore();
}

void DrawPlainText(QPainter &painter, const QRectF &rect, const QString &text,
    const TMixedTextFormat &format, const QRectF *clipRect)
{
    DrawMixedText(painter, rect, DoubleHashSigns(text), format, clipRect);
}

TMixedTextFormat MixedTextFormatOfFont(const QFont &font, qreal fontHeight)
{
    TMixedTextFormat format;
    format.FontName = font.family();
    format.FontHeight = fontHeight;
    format.Bold = font.bold();
    format.Italic = font.italic();
    format.StrikeOut = font.strikeOut();
    format.Underline = font.underline();
    return format;
}

void DrawTextInRect(QPainter &painter, const QString &text, const QRectF &rect, const QFont &font,
    const QColor &color, int lineAlignment, int hAlign)
{
    TMixedTextFormat format = MixedTextFormatOfFont(font, FontHeightOf(painter, font));
    format.Color = color;
    format.LineAlignment = lineAlignment;
    format.HAlign = hAlign;
    DrawMixedText(painter, rect, DoubleHashSigns(text), format);
}

QRect MeasureMixedTextBounds(QPainter &painter, const QRectF &rect, const QString &text,
    const TMixedTextFormat &format, const TMixedPictureLoader &pictureSource)
{
    TMixedStringGraphicList block;
    TMixedBlockCorners corners;
    const QFont previous = painter.font();
    LayOutBlock(painter, block, corners, rect, text, format, pictureSource);
    painter.setFont(previous);
    const QRectF box = BoundingBox(corners);
    const auto round = [](qreal v) { return static_cast<int>(RoundHalfAwayFromZero(v)); };
    return QRect(round(box.left()), round(box.top()), round(box.right()) - round(box.left()),
        round(box.bottom()) - round(box.top()));
}

QRect MeasureTextBounds(QPainter &painter, const QString &text, const QFont &font)
{
    const TMixedTextFormat format = MixedTextFormatOfFont(font, FontHeightOf(painter, font));
    return MeasureMixedTextBounds(painter, QRectF(), DoubleHashSigns(text), format);
}

QString WrapTextToWidth(const QString &text, const QFont &font, qreal width)
{
    // A device like the screen.
    QImage device(1, 1, QImage::Format_RGB32);
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        if (const QScreen *screen = QGuiApplication::primaryScreen()) {
            device.setDotsPerMeterX(qRound(screen->logicalDotsPerInchX() / 0.0254));
            device.setDotsPerMeterY(qRound(screen->logicalDotsPerInchY() / 0.0254));
        }
    }
    QPainter painter(&device);
    qreal height = 0;
    if (font.pixelSize() > 0)
        height = -font.pixelSize();
    else
        height = -font.pointSizeF() * device.logicalDpiY() / 72.0;

    TMixedStringGraphicList block;
    ParseMixedText(block, DoubleHashSigns(text), 1);
    TMixedBlockCorners corners;
    LayoutMixedText(block, corners, painter, QRectF(0, 0, width, 1000000), font.family(), height,
        font.bold(), font.italic(), font.strikeOut(), font.underline(), 0, 0, true, 1, 0, 0);
    return block.Text();
}
