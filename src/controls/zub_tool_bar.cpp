/*
 * Draws a tool bar whose buttons come in two looks: the platform's own, and a marker look painted
 * here, in which a pressed button shows a coloured mark and a small triangle below its frame. The
 * bar hands its layout, style and highlight colours to each button it takes in, and passes later
 * layout and style changes on to them. Such changes end in UpdateButtons, which derives the bar's
 * height from the buttons' size hints and lays the row out again. The logo functions at the end
 * read the resulting button positions, so they need a bar that has already been laid out.
 */
#include "controls/zub_tool_bar.h"

#include <QEnterEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QStyleOption>
#include <QStyleOptionToolButton>

#include <algorithm>
#include <cmath>

namespace {

// The conversion to ARGB32 lets each scan line be read as QRgb values. Grey is the weighted sum of
// the channels, cut to an integer: (200, 100, 50) gives 60 + 59 + 5.5, so 124. Alpha is kept, so
// transparent edges stay as they were.
QImage Greyed(const QImage &source)
{
    QImage grey = source.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < grey.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(grey.scanLine(y));
        for (int x = 0; x < grey.width(); ++x) {
            const QRgb c = line[x];
            const int l = qBound(0,
                static_cast<int>(0.30 * qRed(c) + 0.59 * qGreen(c) + 0.11 * qBlue(c)), 255);
            line[x] = qRgba(l, l, l, qAlpha(c));
        }
    }
    return grey;
}

QColor Midway(const QColor &a, const QColor &b)
{
    return QColor((a.red() + b.red()) / 2, (a.green() + b.green()) / 2, (a.blue() + b.blue()) / 2);
}

QString WithoutAmpersands(QString text)
{
    return text.remove(u'&');
}

} // namespace

// The colour helpers that take a widget read its palette at each call, so a palette change shows
// at the next paint.
QColor ClBtnFace(const QWidget *w)
{
    return w->palette().color(QPalette::Button);
}

QColor ClBtnShadow(const QWidget *w)
{
    return w->palette().color(QPalette::Dark);
}

QColor ClWindow(const QWidget *w)
{
    return w->palette().color(QPalette::Base);
}

QColor ClInactiveCaption()
{
    return QColor(191, 205, 219);
}

// --- TQKToolButton --------------------------------------------------------------------------

TQKToolButton::TQKToolButton(QWidget *owner)
    : QToolButton(owner)
    , m_highlightColor(palette().color(QPalette::Highlight))
    , m_highlightTextColor(palette().color(QPalette::HighlightedText))
{
    // The two highlight colours start from the palette here; InsertButton replaces them with the
    // bar's.
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
}

void TQKToolButton::SetStyleType(TQKToolbarStyleType style)
{
    m_styleType = style;
    updateGeometry();
    update();
}

void TQKToolButton::SetButtonType(TElToolButtonType type)
{
    m_buttonType = type;
    // a separator or divider only parts the buttons: the keyboard passes it
    setFocusPolicy(type == ebtButton ? Qt::TabFocus : Qt::NoFocus);
    updateGeometry();
    update();
}

void TQKToolButton::SetLayout(TButtonLayout layout)
{
    m_layout = layout;
    // This matters in the marker look too, although PaintMarker places glyph and caption itself:
    // sizeHint starts from the base class's size, which depends on this style.
    setToolButtonStyle(layout == blGlyphTop || layout == blGlyphBottom ? Qt::ToolButtonTextUnderIcon
                                                                       : Qt::ToolButtonTextBesideIcon);
    updateGeometry();
    update();
}

// The glyph image holds numGlyphs pictures of equal width side by side; counts below 1 are taken
// as 1, which keeps the division in GlyphImage valid. The icon and icon size feed the base class,
// which uses them for its size hint and for painting outside the marker look.
void TQKToolButton::SetGlyph(const QImage &glyph, int numGlyphs)
{
    m_glyph = glyph;
    m_numGlyphs = qMax(1, numGlyphs);
    const QImage first = GlyphImage();
    setIcon(QIcon(QPixmap::fromImage(first)));
    setIconSize(first.size());
    updateGeometry();
    update();
}

void TQKToolButton::SetHighlighted(bool on)
{
    m_highlighted = on;
    update();
}

void TQKToolButton::enterEvent(QEnterEvent *event)
{
    QToolButton::enterEvent(event);
    SetHighlighted(true);
}

void TQKToolButton::leaveEvent(QEvent *event)
{
    QToolButton::leaveEvent(event);
    SetHighlighted(false);
}

// The glyph to draw: enabled the first picture, disabled the second (or a
// greyed copy of the only one).
QImage TQKToolButton::GlyphImage() const
{
    if (m_glyph.isNull())
        return {};
    if (m_numGlyphs < 2)
        return isEnabled() ? m_glyph : Greyed(m_glyph);
    // A 32 pixel wide image with two pictures gives a width of 16: enabled copies from x = 0,
    // disabled from x = 16.
    const int width = m_glyph.width() / m_numGlyphs;
    return m_glyph.copy(isEnabled() ? 0 : width, 0, width, m_glyph.height());
}

QSize TQKToolButton::sizeHint() const
{
    QSize size = QToolButton::sizeHint();
    // The marker look needs extra height, because PaintMarker keeps the lowest 6 pixels out of the
    // frame for the triangle.
    if (m_styleType == tstMarker)
        size.rheight() += m_layout == blGlyphLeft ? 11 : 8;
    return size;
}

void TQKToolButton::paintEvent(QPaintEvent *event)
{
    // Separators take the base class's painting in both looks; dividers and buttons are drawn here
    // only in the marker look.
    if (m_styleType != tstMarker || m_buttonType == ebtSeparator) {
        m_useXPThemes = true;
        // setAutoRaise repaints the button: set only when it changes, or
        // every paint would ask for the next one
        if (!autoRaise())
            setAutoRaise(true);
        QToolButton::paintEvent(event);
        return;
    }
    QPainter p(this);
    if (m_buttonType == ebtDivider) {
        const int x = width() / 2;
        p.fillRect(QRect(x, 2, 1, height() - 4), ClBtnShadow(this));
        return;
    }
    if (m_buttonType == ebtButton) {
        PaintMarker(p);
        if (hasFocus()) {
            // the keyboard's place, as the platform's buttons show it
            QStyleOptionFocusRect focus;
            focus.initFrom(this);
            // The bottom inset is 8 because the frame ends 6 pixels above the button's lower edge;
            // this leaves 2 pixels inside the frame on all sides.
            focus.rect = rect().adjusted(2, 2, -2, -8);
            style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &p, this);
        }
    }
}

void TQKToolButton::PaintMarker(QPainter &p)
{
    const bool down = IsDown();
    const bool lit = down || m_highlighted;
    const bool enabled = isEnabled();
    const int w = width();
    const int h = height();
    QRect area(0, 0, w, h - 6);
    // Filling with the shadow colour and then, one pixel further in, with the window colour leaves
    // a one-pixel outline. The lines after it soften the inner left and top edges.
    if (lit) {
        p.fillRect(area, ClBtnShadow(this));
        area.adjust(1, 1, -1, -1);
        p.fillRect(area, ClWindow(this));
        p.setPen(Midway(ClBtnShadow(this), ClWindow(this)));
        p.drawLine(area.left(), area.bottom(), area.left(), area.top());
        p.drawLine(area.left(), area.top(), area.right(), area.top());
    }
    const QString caption = text();
    const QFontMetrics metrics(font());
    // TextShowMnemonic draws the ampersand as an underline, so it must not count towards the
    // width.
    const QSize captionSize(metrics.horizontalAdvance(WithoutAmpersands(caption)), metrics.height());
    const QImage glyph = GlyphImage();
    const int shift = down ? 1 : 0;
    const QColor fontColor = enabled ? palette().color(QPalette::ButtonText) : ClInactiveCaption();
    const QColor markColor = enabled ? m_highlightColor : ClInactiveCaption();

    if (m_layout == blGlyphLeft) {
        // Without a glyph the caption is centred. With one it starts 4 pixels after it: a 16 pixel
        // glyph puts the caption at 4 + 16 + 4 = 24.
        int captionX = (w - captionSize.width()) / 2;
        if (!glyph.isNull()) {
            const int gx = 4 + shift;
            const int gy = (h - glyph.height() - 9) / 2 + shift;
            p.drawImage(gx, gy, glyph);
            captionX = 4 + glyph.width() + 4;
        }
        // A lit button has already shrunk its area by the outline. Shrinking it here as well gives
        // both states the same area, so the caption does not jump when the mouse enters.
        if (!lit)
            area.adjust(1, 1, -1, -1);
        if (down)
            p.fillRect(QRect(area.left(), area.bottom() - 2, area.width(), 3), markColor);
        p.setPen(fontColor);
        const QRect textRect(captionX + shift, area.top() + shift, w - captionX, area.height());
        p.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic, caption);
    } else if (m_layout == blGlyphTop) {
        if (!glyph.isNull()) {
            const int gx = (w - glyph.width()) / 2 + shift;
            const int gy = (h - area.top() - glyph.height() - captionSize.height() - 6) / 2 + shift;
            p.drawImage(gx, gy, glyph);
        }
        if (!lit)
            area.adjust(1, 1, -1, -1);
        const int stripHeight = captionSize.height() + 2;
        // QRect's bottom() is the last row inside the rectangle, hence the + 1: with area.bottom()
        // at 52 and a strip height of 16, the strip covers rows 37 to 52.
        QRect strip(area.left(), area.bottom() - stripHeight + 1, area.width(), stripHeight);
        QColor textColor = fontColor;
        if (down) {
            p.setPen(ClBtnShadow(this));
            p.drawLine(strip.left(), strip.top(), strip.right(), strip.top());
            // The strip's first row keeps the shadow line just drawn; the fill starts below it.
            strip.adjust(0, 1, 0, 0);
            p.fillRect(strip, enabled ? m_highlightColor : ClInactiveCaption());
            textColor = enabled ? m_highlightTextColor : ClBtnFace(this);
        }
        p.setPen(textColor);
        p.drawText(strip, Qt::AlignCenter | Qt::TextShowMnemonic, caption);
    }

    if (down) {
        // A downward triangle with a one-pixel shadow outline; each row stops
        // one pixel before its end point.
        const int cx = w / 2;
        const int y0 = h - 7;
        // Row 0 is 12 pixels wide and each further row loses one at both ends; row 6 has width 0
        // and draws nothing. The second loop starts 10 wide, so one shadow pixel remains at either
        // side and row 5 of the outline forms the tip.
        for (int r = 0; r <= 6; ++r)
            p.fillRect(QRect(cx + r - 6, y0 + r, 12 - 2 * r, 1), ClBtnShadow(this));
        for (int r = 0; r <= 5; ++r)
            p.fillRect(QRect(cx + r - 5, y0 + r, 10 - 2 * r, 1), markColor);
    }
}

// --- TQKToolBar -----------------------------------------------------------------------------

TQKToolBar::TQKToolBar(QWidget *owner)
    : QWidget(owner)
    , m_layout(new QHBoxLayout(this))
{
    m_layout->setContentsMargins(2, 1, 2, 1);
    m_layout->setSpacing(0);
    // The stretch stays the last layout item and pushes the buttons to the left; InsertButton
    // relies on it by inserting at count() - 1.
    m_layout->addStretch(1);
    setAutoFillBackground(false);
    setFixedHeight(60);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

// QWidget's destructor deletes the child buttons after m_buttons is gone, and their destroyed
// signal would still run the lambda from InsertButton on that list.
TQKToolBar::~TQKToolBar()
{
    // The buttons go after the list: they must no longer report to it.
    for (TQKToolButton *button : std::as_const(m_buttons))
        disconnect(button, nullptr, this, nullptr);
}

TQKToolButton *TQKToolBar::AddButton(TElToolButtonType type)
{
    auto *button = new TQKToolButton(this);
    button->SetButtonType(type);
    InsertButton(button);
    return button;
}

// The bar becomes the button's parent and overwrites its layout, style and highlight colours with
// its own. The button must not be null.
void TQKToolBar::InsertButton(TQKToolButton *button)
{
    button->setParent(this);
    button->SetLayout(m_glyphLayout);
    button->SetStyleType(m_styleType);
    button->SetHighlightColor(m_colorHighLight);
    button->SetHighlightTextColor(m_colorHighLightText);
    m_layout->insertWidget(m_layout->count() - 1, button);
    m_buttons.append(button);
    // A button freed by its user leaves the bar's list.
    connect(button, &QObject::destroyed, this, [this, button] { m_buttons.removeAll(button); });
    UpdateButtons();
}

void TQKToolBar::SetButtonOrder(const QList<TQKToolButton *> &order)
{
    // All listed buttons leave the layout first, so that the second pass can count positions from
    // 0. Buttons not listed follow in their former order: A B C D with the order C, A becomes C A
    // B D. Null pointers and buttons of other bars are skipped, and m_buttons keeps its own order.
    for (TQKToolButton *button : order) {
        if (button == nullptr || !m_buttons.contains(button))
            continue;
        m_layout->removeWidget(button);
    }
    int at = 0;
    for (TQKToolButton *button : order) {
        if (button == nullptr || !m_buttons.contains(button))
            continue;
        m_layout->insertWidget(at++, button);
    }
    UpdateButtons();
}

void TQKToolBar::SetToolbarStyleType(TQKToolbarStyleType style)
{
    m_styleType = style;
    // findChildren also reaches buttons nested deeper in the bar, which m_buttons does not hold.
    const QList<TQKToolButton *> buttons = findChildren<TQKToolButton *>();
    for (TQKToolButton *button : buttons)
        button->SetStyleType(style);
    SetUseXPThemes(style == tstWindows);
    // A change of style or glyph layout alters the size hints, so automatic height is switched on
    // again even if SetAutoSize had turned it off.
    m_autoSize = true;
    UpdateButtons();
}

void TQKToolBar::SetUseXPThemes(bool value)
{
    m_useXPThemes = value;
    if (!value) {
        for (TQKToolButton *button : std::as_const(m_buttons))
            button->SetUseXPThemes(true);
    }
    update();
}

void TQKToolBar::SetGlyphLayout(TButtonLayout layout)
{
    m_glyphLayout = layout;
    for (TQKToolButton *button : std::as_const(m_buttons))
        button->SetLayout(layout);
    m_autoSize = true;
    UpdateButtons();
}

void TQKToolBar::SetAutoSize(bool on)
{
    m_autoSize = on;
    UpdateButtons();
}

void TQKToolBar::UpdateButtons()
{
    // The tallest size hint plus the margins gives the height: 40 with margins of 1 and 1 makes
    // 42. Hidden buttons count too. With automatic size off or no buttons the height stays as it
    // is.
    if (m_autoSize && !m_buttons.isEmpty()) {
        int tallest = 0;
        for (TQKToolButton *button : std::as_const(m_buttons))
            tallest = qMax(tallest, button->sizeHint().height());
        const QMargins margins = m_layout->contentsMargins();
        setFixedHeight(tallest + margins.top() + margins.bottom());
    }
    // Activating at once, rather than at the next event, brings the button positions up to date
    // for callers that read them.
    m_layout->invalidate();
    m_layout->activate();
    update();
}

void TQKToolBar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // A vertical gradient from the window colour to the button face in 32 steps.
    const QColor from = ClWindow(this);
    const QColor to = ClBtnFace(this);
    const int h = height();
    for (int i = 0; i < 32; ++i) {
        // Each band ends where the next begins, so rounding leaves no gaps; a bar lower than 32
        // pixels just gets some empty bands. The colour divides by 31 so that the last band is
        // exactly the button face.
        const int top = h * i / 32;
        const int bottom = h * (i + 1) / 32;
        const QColor c(from.red() + (to.red() - from.red()) * i / 31,
            from.green() + (to.green() - from.green()) * i / 31,
            from.blue() + (to.blue() - from.blue()) * i / 31);
        p.fillRect(QRect(0, top, width(), bottom - top), c);
    }
    // The handler gets the same painter after the gradient, so what it draws lies on top.
    if (OnPaint)
        OnPaint(this, p);
}

void TQKToolBar::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (OnResize)
        OnResize(this);
}

// --- the logo -------------------------------------------------------------------------------

QRect ToolBarLogoRect(const TQKToolBar *bar, const QSize &logoSize, int rightMargin)
{
    // Finds the lowest row of buttons and its right end, which the logo must not cover.
    // isVisibleTo also works while the bar itself is still hidden.
    int lastTop = 0;
    for (TQKToolButton *button : bar->Buttons()) {
        if (button->isVisibleTo(bar))
            lastTop = qMax(lastTop, button->y());
    }
    int lastRight = 0;
    for (TQKToolButton *button : bar->Buttons()) {
        if (button->isVisibleTo(bar) && button->y() == lastTop)
            lastRight = qMax(lastRight, button->x() + button->width());
    }
    const int w = bar->width();
    const int h = bar->height();
    // An empty size also has to leave here because the scaling below divides by the height.
    if (logoSize.isEmpty())
        return {};
    if (h >= logoSize.height()) {
        // The logo sits at the right margin unless the buttons reach further. With a bar of 400 by
        // 60, a logo of 100 by 40, a margin of 10, lastTop 1 and lastRight 250, x is 290 and y is
        // 19 / 2 + 1 = 10.
        const int x = qMax(w - logoSize.width() - rightMargin, lastRight);
        const int y = (h - lastTop - logoSize.height()) / 2 + lastTop;
        return QRect(QPoint(x, y), logoSize);
    }
    // A logo taller than the bar is shrunk to its height in proportion: 120 by 80 in a bar 60 high
    // becomes 90 by 60.
    const double scale = double(h) / logoSize.height();
    const int scaledWidth = static_cast<int>(std::lround(logoSize.width() * scale));
    const int x = qMax(lastRight, w - scaledWidth - rightMargin);
    return QRect(x, 0, scaledWidth, h);
}

void PaintToolBarWithLogo(
    QPainter &p, TQKToolBar *bar, const QImage &logo, bool logoVisible, int rightMargin)
{
    // The plain background comes before the logo test, so it is painted even when no logo is
    // shown.
    if (!bar->UseXPThemes())
        p.fillRect(bar->rect(), bar->palette().color(QPalette::Window));
    if (!logoVisible || logo.isNull())
        return;
    p.drawImage(ToolBarLogoRect(bar, logo.size(), rightMargin), logo);
}

#include "moc_zub_tool_bar.cpp"
