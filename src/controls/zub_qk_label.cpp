/*
 * Paints a caption that can be turned to an angle, shifted, and given a shadow and a highlight.
 * The setters only store state and ask for a repaint or a new size; LayoutText then works out the
 * position from that state, and PaintLabel draws the caption several times at small shifts, with
 * the text itself last. A shadow style is a set of values for the single shadow and highlight
 * properties, and changing one of these by hand turns the style into ssCustom. Colours left
 * invalid follow the palette.
 */
#include "controls/zub_qk_label.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace
{

// Limits the shadow size as well as the two depths, which bounds the number of copies PaintLabel
// draws.
int ClampDepth(int value)
{
    return std::clamp(value, 0, MaxShadowDepth);
}

// PresetOf fills this by position, so the order of the fields must match its lists.
struct TShadowPreset {
    TDirection HighlightDirection;
    int HighlightDepth;
    TDirection ShadowDirection;
    int ShadowDepth;
    int ShadowSize;
    bool ButtonFaceFont;
};

// The settings each shadow style stands for (ssCustom has none).
TShadowPreset PresetOf(TShadowStyle style)
{
    switch (style) {
    case ssRaised:
        return { drUpLeft, 1, drNone, 0, 0, false };
    case ssRaisedColor:
        return { drUpLeft, 1, drDownRight, 1, 1, true };
    case ssRaisedShadow:
        return { drUpLeft, 1, drDownRight, 1, 1, false };
    case ssRaisedThickShadow:
        return { drUpLeft, 1, drDownRight, 1, 4, false };
    case ssRecessed:
        return { drDownRight, 1, drNone, 0, 0, false };
    case ssRecessedColor:
        return { drDownRight, 1, drUpLeft, 1, 1, true };
    case ssRecessedShadow:
        return { drDownRight, 1, drUpLeft, 1, 1, false };
    case ssShadow:
        return { drNone, 0, drDownRight, 2, 1, false };
    case ssThickShadow:
        return { drNone, 0, drDownRight, 1, 4, false };
    case ssNone:
    case ssCustom:
        break;
    }
    return { drNone, 0, drNone, 0, 0, false };
}

} // namespace

// One pixel step in widget coordinates, where y grows downwards. PaintLabel multiplies it by a
// depth, so drNone keeps a copy in place at any depth.
QPoint DirectionStep(TDirection direction)
{
    switch (direction) {
    case drNone:
        return { 0, 0 };
    case drUp:
        return { 0, -1 };
    case drDown:
        return { 0, 1 };
    case drLeft:
        return { -1, 0 };
    case drRight:
        return { 1, 0 };
    case drUpLeft:
        return { -1, -1 };
    case drUpRight:
        return { 1, -1 };
    case drDownLeft:
        return { -1, 1 };
    case drDownRight:
        return { 1, 1 };
    }
    return { 0, 0 };
}

TQKCustomLabel::TQKCustomLabel(QWidget *parent)
    : QWidget(parent)
{
}

void TQKCustomLabel::SetCaption(const QString &caption)
{
    if (m_caption == caption)
        return;
    m_caption = caption;
    ApplyAutoSize();
    update();
}

void TQKCustomLabel::SetAlignment(Qt::Alignment alignment)
{
    // Vertical bits are dropped; the vertical position has its own property, set by
    // SetVerticalAlignment.
    alignment &= Qt::AlignHorizontal_Mask;
    if (m_alignment == alignment)
        return;
    m_alignment = alignment;
    update();
}

void TQKCustomLabel::SetWordWrap(bool wrap)
{
    if (m_wordWrap == wrap)
        return;
    m_wordWrap = wrap;
    ApplyAutoSize();
    update();
}

void TQKCustomLabel::SetShowAccelChar(bool show)
{
    if (m_showAccelChar == show)
        return;
    m_showAccelChar = show;
    ApplyAutoSize();
    update();
}

void TQKCustomLabel::SetTransparent(bool transparent)
{
    if (m_transparent == transparent)
        return;
    m_transparent = transparent;
    update();
}

QColor TQKCustomLabel::Color() const
{
    return m_color.isValid() ? m_color : palette().color(QPalette::Window);
}

void TQKCustomLabel::SetColor(const QColor &color)
{
    m_color = color;
    update();
}

QColor TQKCustomLabel::FontColor() const
{
    return m_fontColor.isValid() ? m_fontColor : palette().color(QPalette::WindowText);
}

void TQKCustomLabel::SetFontColor(const QColor &color)
{
    m_fontColor = color;
    update();
}

void TQKCustomLabel::SetAutoSize(bool autoSize)
{
    if (m_autoSize == autoSize)
        return;
    m_autoSize = autoSize;
    ApplyAutoSize();
}

// Degrees counterclockwise, kept in the range 0 to 359: -90 becomes 270 and 360 becomes 0. Sine
// and cosine are stored here for LayoutText, so m_angle must not be changed without them.
void TQKCustomLabel::SetAngle(int angle)
{
    angle %= 360;
    if (angle < 0)
        angle += 360;
    if (angle == m_angle)
        return;
    m_angle = angle;
    const double radians = angle * std::numbers::pi / 180;
    m_cos = std::cos(radians);
    m_sin = std::sin(radians);
    // sizeHint measures the unturned text, so auto-sizing would give a wrong size. Going back to 0
    // does not switch it on again.
    if (angle > 0)
        m_autoSize = false;
    update();
}

void TQKCustomLabel::SetOffsetX(int offset)
{
    if (m_offsetX == offset)
        return;
    m_offsetX = offset;
    // sizeHint leaves no room for the shift, so a positive offset ends auto-sizing.
    if (offset > 0)
        m_autoSize = false;
    update();
}

void TQKCustomLabel::SetOffsetY(int offset)
{
    if (m_offsetY == offset)
        return;
    m_offsetY = offset;
    if (offset > 0)
        m_autoSize = false;
    update();
}

void TQKCustomLabel::SetShadowStyle(TShadowStyle style)
{
    if (m_shadowStyle == style)
        return;
    m_shadowStyle = style;
    // ssCustom has no values of its own: the current ones stay and can then be changed singly.
    if (style == ssCustom) {
        update();
        return;
    }
    const TShadowPreset preset = PresetOf(style);
    // The setters below call SetCustomStyle, which would turn the style just chosen into ssCustom
    // without this flag.
    m_applyingPreset = true;
    SetHighlightDirection(preset.HighlightDirection);
    SetHighlightDepth(preset.HighlightDepth);
    SetShadowDirection(preset.ShadowDirection);
    SetShadowDepth(preset.ShadowDepth);
    SetShadowSize(preset.ShadowSize);
    // The system's colours, every time.
    m_highlightColor = QColor();
    // An invalid colour makes the getter fall back to the palette, so the colour follows later
    // palette changes.
    m_shadowColor = QColor();
    if (preset.ButtonFaceFont)
        m_fontColor = palette().color(QPalette::Button);
    m_applyingPreset = false;
    update();
}

// Common end of the shadow and highlight setters. Leaving ssNone this way matters, because
// PaintLabel draws no shadow or highlight in that style.
void TQKCustomLabel::SetCustomStyle()
{
    if (!m_applyingPreset)
        m_shadowStyle = ssCustom;
    update();
}

void TQKCustomLabel::SetHighlightDirection(TDirection direction)
{
    if (m_highlightDirection == direction)
        return;
    m_highlightDirection = direction;
    SetCustomStyle();
}

void TQKCustomLabel::SetHighlightDepth(int depth)
{
    depth = ClampDepth(depth);
    if (m_highlightDepth == depth)
        return;
    m_highlightDepth = depth;
    SetCustomStyle();
}

QColor TQKCustomLabel::HighlightColor() const
{
    return m_highlightColor.isValid() ? m_highlightColor : palette().color(QPalette::Light);
}

void TQKCustomLabel::SetHighlightColor(const QColor &color)
{
    // Compared with the colour in effect, not the stored one: setting the very colour the palette
    // gives changes nothing, and the label goes on following the palette. An invalid colour
    // differs from it and so clears a stored one.
    if (HighlightColor() == color)
        return;
    m_highlightColor = color;
    SetCustomStyle();
}

void TQKCustomLabel::SetShadowDirection(TDirection direction)
{
    if (m_shadowDirection == direction)
        return;
    m_shadowDirection = direction;
    SetCustomStyle();
}

void TQKCustomLabel::SetShadowDepth(int depth)
{
    depth = ClampDepth(depth);
    if (m_shadowDepth == depth)
        return;
    m_shadowDepth = depth;
    SetCustomStyle();
}

void TQKCustomLabel::SetShadowSize(int size)
{
    size = ClampDepth(size);
    if (m_shadowSize == size)
        return;
    m_shadowSize = size;
    SetCustomStyle();
}

QColor TQKCustomLabel::ShadowColor() const
{
    return m_shadowColor.isValid() ? m_shadowColor : palette().color(QPalette::Dark);
}

void TQKCustomLabel::SetShadowColor(const QColor &color)
{
    if (ShadowColor() == color)
        return;
    m_shadowColor = color;
    SetCustomStyle();
}

void TQKCustomLabel::SetVerticalAlignment(TVerticalAlignment alignment)
{
    if (m_verticalAlignment == alignment)
        return;
    m_verticalAlignment = alignment;
    update();
}

// Flags for measuring and drawing unturned text; both must use the same ones, or the measured
// height would not fit the wrapped text. No vertical flag is set, since LayoutText moves the
// rectangle instead. Any alignment but right or centre ends up left.
int TQKCustomLabel::TextFlags() const
{
    int flags = Qt::TextExpandTabs;
    if (m_alignment & Qt::AlignRight)
        flags |= Qt::AlignRight;
    else if (m_alignment & Qt::AlignHCenter)
        flags |= Qt::AlignHCenter;
    else
        flags |= Qt::AlignLeft;
    if (m_wordWrap)
        flags |= Qt::TextWordWrap;
    if (m_showAccelChar)
        flags |= Qt::TextShowMnemonic;
    return flags;
}

TQKLabelTextLayout TQKCustomLabel::LayoutText() const
{
    TQKLabelTextLayout layout;
    const QRect client = rect();
    const QFontMetrics metrics(font());
    // The turned text fills a bounding box of p x q, which is aligned in the widget; Origin is
    // where the text's own top left corner lands. For a text of 100 x 20 at 90 degrees, p is 20
    // and q is 100. Centred in 200 x 150, the box starts at 90,25 and Origin is 90,125, so the
    // text runs upwards from the lower left.
    if (m_angle > 0) {
        layout.Rotated = true;
        const int w = metrics.horizontalAdvance(m_caption);
        const int h = metrics.height();
        const int wc = int(w * m_cos);
        const int ws = int(w * m_sin);
        const int hc = int(h * m_cos);
        const int hs = int(h * m_sin);
        int p = 0;
        int q = 0;
        // Sine and cosine change sign from quadrant to quadrant; each branch subtracts the
        // negative products so that both sides of the box come out positive.
        if (m_angle < 90) {
            p = wc + hs;
            q = ws + hc;
        } else if (m_angle < 180) {
            p = hs - wc;
            q = ws - hc;
        } else if (m_angle < 270) {
            p = -wc - hs;
            q = -ws - hc;
        } else {
            p = wc - hs;
            q = hc - ws;
        }
        // Cut to the widget, so that the alignment below never shifts the box beyond the left or
        // top edge.
        p = std::min(p, client.width());
        q = std::min(q, client.height());
        QRect box(client.topLeft(), QSize(p, q));
        if (m_alignment & Qt::AlignHCenter)
            box.translate((client.width() - p) / 2, 0);
        else if (m_alignment & Qt::AlignRight)
            box.translate(client.width() - p, 0);
        if (m_verticalAlignment == vaCenter)
            box.translate(0, (client.height() - q) / 2);
        else if (m_verticalAlignment == vaBottom)
            box.translate(0, client.height() - q);
        // The corner of the box the text starts from depends on the quadrant: near the left edge
        // below 90 degrees, at the bottom edge up to 180, at the right edge up to 270, and at the
        // top edge after that.
        QPoint origin = box.topLeft();
        if (m_angle < 90)
            origin += QPoint(0, ws);
        else if (m_angle < 180)
            origin += QPoint(-wc, q);
        else if (m_angle < 270)
            origin += QPoint(p, -hc);
        else
            origin += QPoint(-hs, 0);
        box.translate(m_offsetX, m_offsetY);
        layout.TextRect = box;
        layout.Origin = origin + QPoint(m_offsetX, m_offsetY);
        return layout;
    }
    QRect textRect = client;
    // Only centre and bottom need the height of the text, measured at the widget's width so that
    // wrapped lines count. In a widget 50 high, a text of 20 moves down 15 when centred and 30 at
    // the bottom. A text higher than the widget gives a negative rest and starts above the top
    // edge.
    if (m_verticalAlignment != vaTop) {
        const int textHeight
            = metrics.boundingRect(QRect(0, 0, client.width(), 0), TextFlags(), m_caption).height();
        textRect.setHeight(textHeight);
        const int remaining = client.height() - textHeight;
        textRect.translate(0, m_verticalAlignment == vaCenter ? remaining / 2 : remaining);
    }
    layout.TextRect = textRect.translated(m_offsetX, m_offsetY);
    return layout;
}

void TQKCustomLabel::PaintLabel(QPainter &painter) const
{
    painter.save();
    painter.setFont(font());
    if (!m_transparent)
        painter.fillRect(rect(), Color());
    painter.setBrush(Qt::NoBrush);
    const TQKLabelTextLayout layout = LayoutText();
    const int flags = TextFlags();
    const int ascent = QFontMetrics(font()).ascent();
    // Draws one copy of the caption. The turned case uses no flags, so word wrap and the
    // accelerator mark have no effect there.
    const auto drawAt = [&](const QPoint &shift, const QColor &color) {
        painter.setPen(color);
        if (layout.Rotated) {
            painter.save();
            // Moving first and turning second makes the text turn about its own top left corner.
            // The inner save and restore keep the turns of successive copies from adding up.
            painter.translate(layout.Origin + shift);
            painter.rotate(-m_angle);
            // drawText takes the baseline here, while Origin is the top of the text, hence the
            // ascent.
            painter.drawText(QPoint(0, ascent), m_caption);
            painter.restore();
        } else {
            painter.drawText(layout.TextRect.translated(shift), flags, m_caption);
        }
    };
    if (isEnabled()) {
        if (m_shadowStyle != ssNone) {
            const QPoint shadowStep = DirectionStep(m_shadowDirection);
            // Size is the number of copies, depth the distance of the first: depth 1 and size 4
            // towards drDownRight draw at 1,1 to 4,4, while depth 2 and size 1 draw only at 2,2.
            for (int i = 0; i < m_shadowSize; ++i)
                drawAt(shadowStep * (m_shadowDepth + i), ShadowColor());
            drawAt(DirectionStep(m_highlightDirection) * m_highlightDepth, HighlightColor());
        }
        // Drawn last so that it covers the shadow and highlight copies.
        drawAt(QPoint(0, 0), FontColor());
    } else {
        // The engraved look of a disabled label.
        drawAt(QPoint(1, 1), palette().color(QPalette::Light));
        drawAt(QPoint(0, 0), palette().color(QPalette::Dark));
    }
    painter.restore();
}

QSize TQKCustomLabel::sizeHint() const
{
    const QFontMetrics metrics(font());
    // Wrapped text is measured at the present width, so the hint depends on the current size.
    // Before the widget has a width, or without wrapping, the limit is wide.
    const int width = m_wordWrap && this->width() > 0 ? this->width() : 0x7FFF;
    const QRect bounds = metrics.boundingRect(QRect(0, 0, width, 0), TextFlags(), m_caption);
    // An empty caption still gets the height of one line.
    return QSize(std::max(bounds.width(), 1), std::max(bounds.height(), metrics.height()));
}

QSize TQKCustomLabel::minimumSizeHint() const
{
    // Lets a layout make the label smaller than its text.
    return QSize(0, 0);
}

// The layout is told of the new hint in either case; the label resizes itself only with
// auto-sizing on. Call it after each change that affects sizeHint.
void TQKCustomLabel::ApplyAutoSize()
{
    updateGeometry();
    if (m_autoSize)
        resize(sizeHint());
}

void TQKCustomLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    PaintLabel(painter);
}

void TQKCustomLabel::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    Q_EMIT MouseEnter();
}

void TQKCustomLabel::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    Q_EMIT MouseLeave();
}

void TQKCustomLabel::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // Another font changes the measured text, so the size is worked out anew; the changes below
    // affect only colours and need just a repaint.
    if (event->type() == QEvent::FontChange)
        ApplyAutoSize();
    if (event->type() == QEvent::EnabledChange || event->type() == QEvent::PaletteChange)
        update();
}

TQKLabel::TQKLabel(QWidget *parent)
    : TQKCustomLabel(parent)
{
}

#include "moc_zub_qk_label.cpp"
