/*
 * Draws a framed panel whose title bar is the handle for moving it inside its parent. One event
 * filter serves two objects: mouse events of the title bar start, continue and end a drag, and a
 * resize of the parent re-centres the panel while centring is on. The title colours live in
 * members and are pushed into the bar's palette; the icon is painted on the same colour, so a new
 * title colour means redoing both.
 */
#include "ui/widgets/zub_inst_panel.h"

#include "ui/zub_draw_helpers.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace
{
// The 16 pixel icon sits at y = 1, which leaves one pixel free above and below it: 1 + 16 + 1 =
// 18.
constexpr int TitleHeight = 18;
} // namespace

TQKInstPanel::TQKInstPanel(QWidget *owner)
    : QFrame(owner)
{
    const QPalette palette = QApplication::palette();
    m_titleColor = palette.color(QPalette::Highlight);
    m_titleTextColor = palette.color(QPalette::HighlightedText);
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(1);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(0);
    m_titleBar = new QLabel(this);
    m_titleBar->setObjectName(u"TitleBar"_s);
    m_titleBar->setFixedHeight(TitleHeight);
    m_titleBar->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_titleBar->setAutoFillBackground(true);
    QFont bold = m_titleBar->font();
    bold.setBold(true);
    m_titleBar->setFont(bold);
    m_titleBar->installEventFilter(this);
    layout->addWidget(m_titleBar);
    layout->addStretch(1);

    // The icon lies on the bar outside the layout, so nothing reserves room for it; SetCaption
    // does that with leading blanks.
    m_titleIcon = new QLabel(m_titleBar);
    m_titleIcon->setObjectName(u"TitleIcon"_s);
    m_titleIcon->setGeometry(1, 1, 16, 16);

    ApplyTitleColors();
    resize(250, 200);
    SetCaption(objectName());
    if (owner != nullptr)
        owner->installEventFilter(this);
}

void TQKInstPanel::SetCaption(const QString &caption)
{
    m_caption = caption;
    // isHidden() reports the label's own state, so it also works before the panel is on screen,
    // when isVisible() would still be false.
    const bool iconShown = !m_titleIcon->isHidden();
    m_titleBar->setText((iconShown ? u"       "_s : u" "_s) + caption);
    update();
}

void TQKInstPanel::SetTitleColor(const QColor &color)
{
    if (color == m_titleBar->palette().color(QPalette::Window))
        return;
    m_titleColor = color;
    ApplyTitleColors();
    DrawTitleIcon();
}

void TQKInstPanel::SetTitleTextColor(const QColor &color)
{
    if (color == m_titleBar->palette().color(QPalette::WindowText))
        return;
    m_titleTextColor = color;
    ApplyTitleColors();
}

void TQKInstPanel::ApplyTitleColors()
{
    QPalette palette = m_titleBar->palette();
    palette.setColor(QPalette::Window, m_titleColor);
    palette.setColor(QPalette::WindowText, m_titleTextColor);
    m_titleBar->setPalette(palette);
    m_titleBar->update();
}

void TQKInstPanel::SetShowIcon(bool show)
{
    if (show == !m_titleIcon->isHidden())
        return;
    m_showIcon = show;
    m_titleIcon->setVisible(show);
    DrawTitleIcon();
}

void TQKInstPanel::SetIcon(const QImage &icon)
{
    m_icon = icon;
    DrawTitleIcon();
}

void TQKInstPanel::SetCenter(bool center)
{
    m_center = center;
    if (center)
        Recenter();
}

void TQKInstPanel::DrawTitleIcon()
{
    QImage picture(16, 16, QImage::Format_ARGB32_Premultiplied);
    // Transparent parts of the icon show the title colour this way, and without an icon the square
    // blends into the bar.
    picture.fill(m_titleColor);
    if (!m_icon.isNull()) {
        QPainter painter(&picture);
        DrawHalfSizeThumbnail(m_icon, painter, 0, 0);
    }
    m_titleIcon->setPixmap(QPixmap::fromImage(picture));
}

void TQKInstPanel::Recenter()
{
    QWidget *parent = parentWidget();
    if (parent == nullptr)
        return;
    const QRect client = parent->contentsRect();
    // A 250 × 200 panel in an 800 × 600 client goes to (400 - 125, 300 - 100) = (275, 200). In a
    // client 200 wide, 100 - 125 = -25 is raised to 2.
    move(std::max(2, client.width() / 2 - width() / 2),
        std::max(2, client.height() / 2 - height() / 2));
}

void TQKInstPanel::showEvent(QShowEvent *event)
{
    QFrame::showEvent(event);
    DrawTitleIcon();
    if (m_center)
        Recenter();
}

void TQKInstPanel::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    if (m_center)
        Recenter();
    update();
}

bool TQKInstPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize && m_center)
        Recenter();
    if (watched != m_titleBar)
        return QFrame::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() != Qt::LeftButton)
            break;
        // Centring may move the panel, so it has to happen before the drag offset is taken from
        // pos().
        if (m_center)
            Recenter();
        if (!m_locked) {
            m_dragging = true;
            // Pressed at global (500, 300) with the panel at (100, 50), the offset is (400, 250);
            // a move to (510, 305) then puts the panel at (110, 55).
            m_dragOffset = mouse->globalPosition().toPoint() - pos();
        }
        return true;
    }
    case QEvent::MouseMove:
        if (m_dragging) {
            auto *mouse = static_cast<QMouseEvent *>(event);
            move(mouse->globalPosition().toPoint() - m_dragOffset);
            return true;
        }
        break;
    case QEvent::MouseButtonRelease:
        m_dragging = false;
        break;
    default:
        break;
    }
    return QFrame::eventFilter(watched, event);
}

#include "moc_zub_inst_panel.cpp"
