/*
 * Draws a dialog's header strip in three styles. For tsShade and tsFlat, paintEvent lays down a
 * gradient or a plain backdrop, then puts the caption, and the smaller second line if there is
 * one, on top. For tsCool, a child bar with its own label covers the strip, so resizeEvent and
 * SetCaption must keep those two children in step with it. The setters store a value and request a
 * repaint, and positions are worked out afresh from the current size at each paint.
 */
#include "ui/widgets/zub_title.h"

#include "ui/widgets/zub_form_utils.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QStyle>

#include <cmath>

using namespace Qt::StringLiterals;

namespace
{

// The cool bar of style tsCool: a strip with an edge at its bottom only.
class TCoolBar : public QFrame
{
public:
    explicit TCoolBar(QWidget *parent)
        : QFrame(parent)
    {
        setObjectName(u"CoolBar"_s);
        setFrameShape(QFrame::NoFrame);
        setAutoFillBackground(true);
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        // The frame paints first so that the two edge lines stay on top. In a bar 40 pixels high
        // the dark line is at y = 38 and the light one at y = 39.
        QFrame::paintEvent(event);
        QPainter painter(this);
        painter.setPen(palette().color(QPalette::Dark));
        painter.drawLine(0, height() - 2, width(), height() - 2);
        painter.setPen(palette().color(QPalette::Light));
        painter.drawLine(0, height() - 1, width(), height() - 1);
    }
};

// A rectangle given by its edges, right and bottom exclusive.
struct TEdges {
    int left;
    int top;
    int right;
    int bottom;
    // The width is right minus left, so edges 10 and 30 give 20 pixels, covering 10 to 29.
    QRect Rect() const { return QRect(left, top, right - left, bottom - top); }
};

} // namespace

TQKTitle::TQKTitle(QWidget *parent)
    : QFrame(parent)
{
    setObjectName(u"Title"_s);
    setFrameShape(QFrame::NoFrame);
    QFont f = font();
    // A size set in pixels makes pointSize() answer -1. PlaceCoolLabel and PaintCaption therefore
    // both have a branch for fonts without a point size.
    f.setPixelSize(13);
    f.setBold(true);
    setFont(f);
    m_fromColor = palette().color(QPalette::Dark);
    m_toColor = palette().color(QPalette::Button);
    m_color = palette().color(QPalette::Button);
    UpdateBandCount();
}

TQKTitle::~TQKTitle() = default;

void TQKTitle::UpdateBandCount()
{
    // Without any screen a depth of 32 is assumed, which gives 256 bands. PaintGradient calls this
    // before each drawing, so a strip moved to another screen takes that screen's depth.
    QScreen *s = screen() != nullptr ? screen() : QGuiApplication::primaryScreen();
    const int depth = s != nullptr ? s->depth() : 32;
    m_bandCount = depth > 8 ? 256 : 1;
}

void TQKTitle::SetFromColor(const QColor &color)
{
    m_fromColor = color;
    update();
}

void TQKTitle::SetToColor(const QColor &color)
{
    m_toColor = color;
    update();
}

void TQKTitle::SetDirection(bool leftToRight)
{
    m_direction = leftToRight;
    update();
}

void TQKTitle::SetSubCaption(const QString &subCaption)
{
    m_subCaption = subCaption;
    update();
}

void TQKTitle::SetGlyph(const QPixmap &glyph)
{
    m_glyph = glyph.copy();
    update();
}

void TQKTitle::SetCaption(const QString &caption)
{
    if (caption == m_caption)
        return;
    m_caption = caption;
    if (m_coolLabel != nullptr) {
        m_coolLabel->setText(caption);
        // No layout manages the label, so it has to be resized to the new text here.
        m_coolLabel->adjustSize();
    }
    update();
}

void TQKTitle::SetAlign(TAlign align)
{
    m_align = align;
    update();
}

void TQKTitle::SetAlignment(Qt::Alignment alignment)
{
    // Vertical bits are dropped because PaintCaption adds its own vertical flags for each line.
    m_alignment = alignment & Qt::AlignHorizontal_Mask;
    update();
}

void TQKTitle::SetBorderWidth(int width)
{
    m_borderWidth = width;
    setContentsMargins(width, width, width, width);
    update();
}

void TQKTitle::SetColor(const QColor &color)
{
    m_color = color;
    update();
}

void TQKTitle::FreeCoolBar()
{
    // The label is a child of the bar and goes first: deleting the bar would delete the label too
    // and leave m_coolLabel dangling. Both pointers are reset because other methods test them for
    // null.
    delete m_coolLabel;
    m_coolLabel = nullptr;
    delete m_coolBar;
    m_coolBar = nullptr;
}

void TQKTitle::SetTitleStyle(TTitleStyle style)
{
    m_titleStyle = style;
    // The old bar goes in every case: on leaving tsCool it would still cover the painted strip,
    // and on setting tsCool again a second bar would be stacked on it.
    FreeCoolBar();
    if (style == tsCool) {
        m_coolBar = new TCoolBar(this);
        m_coolBar->setGeometry(rect());
        SetBorderWidth(0);
        m_coolLabel = new QLabel(m_caption, m_coolBar);
        m_coolLabel->setObjectName(u"CaptionLabel"_s);
        m_coolLabel->setFont(font());
        m_coolLabel->adjustSize();
        PlaceCoolLabel();
        // Children added to a parent that is already visible stay hidden until they are shown
        // explicitly.
        m_coolBar->show();
        m_coolLabel->show();
    }
    update();
}

void TQKTitle::PlaceCoolLabel()
{
    if (m_coolBar == nullptr || m_coolLabel == nullptr)
        return;
    const QFont f = m_coolLabel->font();
    // A font sized in pixels is converted to points: 13 pixels at 96 dpi are about 10 points. In a
    // bar 40 pixels high the label's top is then (40 - 10) / 2 - 3 = 12.
    const int points = f.pointSize() > 0 ? f.pointSize() : MulDiv(f.pixelSize(), 72, logicalDpiY());
    m_coolLabel->move(ScaleToDpi(this, 8), (m_coolBar->height() - points) / 2 - 3);
}

void TQKTitle::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    if (m_coolBar != nullptr && m_coolLabel != nullptr) {
        m_coolBar->setGeometry(rect());
        PlaceCoolLabel();
    }
}

void TQKTitle::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event);
    QPainter painter(this);
    // tsCool has no backdrop of its own here, since the child bar is painted over this widget.
    if (m_titleStyle == tsShade)
        PaintGradient(painter);
    else if (m_titleStyle == tsFlat)
        PaintFlat(painter);
    PaintCaption(painter);
}

void TQKTitle::PaintGradient(QPainter &painter)
{
    UpdateBandCount();
    const int bw = m_borderWidth;
    const int w = width();
    const int h = height();
    // The whole strip is filled first, so m_color shows wherever no band is drawn, such as along
    // the border.
    painter.fillRect(rect(), m_color);

    const int n = m_bandCount;
    const QColor from = m_fromColor.toRgb();
    const QColor to = m_toColor.toRgb();
    // The steps are fractions and are rounded per band, so errors do not add up. From red 0 to 255
    // in 256 bands the step is about 0.996 and the last band gets 254. With one band the area
    // takes the start colour alone.
    const double dr = double(to.red() - from.red()) / n;
    const double dg = double(to.green() - from.green()) / n;
    const double db = double(to.blue() - from.blue()) / n;
    const int extent = m_direction ? w - 2 * bw : h - 2 * bw;
    const double band = double(extent) / n;
    const int bandSize = int(std::lround(band));

    for (int i = 0; i < n; ++i) {
        const QColor color(from.red() + int(std::lround(i * dr)),
            from.green() + int(std::lround(i * dg)), from.blue() + int(std::lround(i * db)));
        const int offset = quint16(std::lround(i * band));
        TEdges r;
        if (m_direction) {
            // Each band starts 2 pixels early and ends 1 pixel late, which closes the gaps left by
            // rounding. Over an extent of 100 pixels a band is 0.39 wide and bandSize is 0, yet
            // the rectangle is still 3 pixels wide.
            r.left = bw + offset - 2;
            r.right = bw + offset + bandSize + 1;
            // A strip at the top leaves out the border at its lower edge, and one at the bottom
            // leaves it out at its upper edge. PaintCaption shifts the text to match.
            if (m_align == alTop) {
                r.top = bw;
                r.bottom = h;
            } else if (m_align == alBottom) {
                r.top = 0;
                r.bottom = h - bw;
            } else {
                r.top = bw;
                r.bottom = h - bw;
            }
        } else {
            r.left = bw;
            r.right = w - bw;
            r.top = bw + offset - 2;
            r.bottom = bw + offset + bandSize + 1;
        }
        painter.fillRect(r.Rect(), color);
    }
    painter.setPen(palette().color(QPalette::WindowText));
    painter.setBrush(Qt::NoBrush);
}

void TQKTitle::PaintFlat(QPainter &painter)
{
    const int w = width();
    const int h = height();
    painter.fillRect(rect(), palette().color(QPalette::Base));
    if (!m_glyph.isNull()) {
        // The size is in logical pixels: a pixmap of 64 pixels with a device pixel ratio of 2
        // takes up 32 here.
        const QSize g = m_glyph.deviceIndependentSize().toSize();
        painter.drawPixmap(w - g.width() - ScaleToDpi(this, 8), (h - g.height()) / 2, m_glyph);
    }
    const QColor shadow = palette().color(QPalette::Dark);
    const QColor highlight = palette().color(QPalette::Light);
    // The separator lies on the edge away from the side the strip is aligned to. Other alignments
    // get no line.
    if (m_align == alTop) {
        painter.setPen(shadow);
        painter.drawLine(0, h - 2, w, h - 2);
        painter.setPen(highlight);
        painter.drawLine(0, h - 1, w, h - 1);
    } else if (m_align == alBottom) {
        painter.setPen(shadow);
        painter.drawLine(0, 2, w, 2);
        painter.setPen(highlight);
        painter.drawLine(0, 1, w, 1);
    }
}

void TQKTitle::PaintCaption(QPainter &painter)
{
    painter.setFont(font());
    painter.setPen(palette().color(QPalette::WindowText));
    painter.setBrush(Qt::NoBrush);
    const int w = width();
    const int h = height();
    const int margin = ScaleToDpi(this, 8);
    const int glyphWidth = m_glyph.isNull() ? 0 : m_glyph.deviceIndependentSize().toSize().width();

    // Room for the picture is kept on the right: with a width of 400, a margin of 8 and a picture
    // of 32, the text ends at 352. The second line starts one margin further in than the caption.
    TEdges text { margin, 0, w - margin - glyphWidth - margin, h };
    TEdges second { 2 * margin, 0, text.right, h };
    if (m_alignment & Qt::AlignRight)
        second.right -= margin;
    if (m_titleStyle == tsShade) {
        text.left += m_borderWidth;
        if (m_align == alTop)
            text.top += m_borderWidth;
        else if (m_align == alBottom)
            text.bottom -= m_borderWidth;
    }
    const int lineHeight = painter.fontMetrics().height();
    // The box shrinks to one line centred in the strip: for a height of 50 and a line of 16 it
    // runs from 17 to 33.
    text.top = (text.top + text.bottom - lineHeight) / 2;
    text.bottom = text.top + lineHeight;

    // In a right-to-left layout this swaps left and right.
    const Qt::Alignment horizontal = QStyle::visualAlignment(layoutDirection(), m_alignment);
    if (!m_subCaption.isEmpty()) {
        // The two lines meet around the middle without wrapping: with a height of 50 and a line of
        // 16, the caption takes 8 to 24 and the second line starts at 26.
        TEdges first = text;
        first.top = h / 2 - lineHeight - 1;
        first.bottom = h / 2 - 1;
        painter.drawText(
            first.Rect(), int(horizontal | Qt::TextExpandTabs | Qt::AlignBottom), m_caption);
        QFont small = font();
        small.setBold(false);
        if (small.pointSizeF() > 0)
            small.setPointSizeF(small.pointSizeF() - 2);
        else
            small.setPixelSize(small.pixelSize() - MulDiv(2, logicalDpiY(), 72));
        painter.setFont(small);
        second.top = h / 2 + 1;
        painter.drawText(
            second.Rect(), int(horizontal | Qt::TextExpandTabs | Qt::AlignTop), m_subCaption);
        return;
    }

    // A caption that wraps to several lines stays centred around the middle.
    const int flags = int(horizontal | Qt::TextExpandTabs | Qt::TextWordWrap);
    // The huge height lets only the width limit the text. If three lines measure 48 in the box
    // from 17 to 33, the top moves up by 16 to 1 and the bottom becomes 49, so the centre stays at
    // 25.
    const QRect measured = painter.fontMetrics().boundingRect(
        QRect(text.left, text.top, text.right - text.left, 100000), flags | Qt::AlignTop,
        m_caption);
    const int measuredBottom = text.top + measured.height();
    if (measuredBottom > text.bottom) {
        text.top -= (measuredBottom - text.bottom) / 2;
        text.bottom = text.top + measured.height();
    }
    painter.drawText(text.Rect(), flags | Qt::AlignVCenter, m_caption);
}

#include "moc_zub_title.cpp"
