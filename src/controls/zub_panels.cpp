#include "controls/zub_panels.h"

#include "foundation/text/zub_html_snippets.h"

#include <QEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QSizeGrip>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace
{

constexpr int CaptionHeight = 30;
constexpr int CaptionButtonWidth = 28;
// Between the extra text and the caption button left of it.
constexpr int ExtTextGap = 8;
// The start of the extra text before the first layout.
constexpr int ExtTextLeft = 100;
// The room under the body of a roll-up panel (its size grip sits there).
constexpr int RollUpBottomRoom = 14;
constexpr int RollUpBevelWidth = 1;

// The caption bar of the advanced panel: the gradient and the caption.
class TCaptionBar : public QWidget
{
public:
    explicit TCaptionBar(TQKAdvancedPanel *panel)
        : QWidget(panel)
        , m_panel(panel)
    {
        setFixedHeight(CaptionHeight);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        QLinearGradient gradient(0, 0, 0, height());
        gradient.setColorAt(0, palette().color(QPalette::Base));
        gradient.setColorAt(1, palette().color(QPalette::Mid));
        painter.fillRect(rect(), gradient);
        QFont font = painter.font();
        font.setBold(m_panel->CaptionBold());
        painter.setFont(font);
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(
            rect().adjusted(8, 0, -8, 0), Qt::AlignLeft | Qt::AlignVCenter, m_panel->Caption());
    }

private:
    TQKAdvancedPanel *m_panel;
};

} // namespace

// ---------------------------------------------------------------------------

TQKAdvancedPanel::TQKAdvancedPanel(QWidget *parent)
    : QFrame(parent)
    , m_captionBar(new TCaptionBar(this))
    , m_minimizeButton(new QToolButton(m_captionBar))
    , m_extLabel(new QLabel(m_captionBar))
    , m_body(new QWidget(this))
    , m_linkColor(palette().color(QPalette::Highlight))
{
    setFrameStyle(QFrame::StyledPanel | QFrame::Plain);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_captionBar);
    layout->addWidget(m_body, 1);

    m_minimizeButton->setAutoRaise(true);
    m_minimizeButton->setArrowType(Qt::UpArrow);
    m_minimizeButton->setFixedWidth(CaptionButtonWidth);
    m_minimizeButton->setFocusPolicy(Qt::NoFocus);
    connect(m_minimizeButton, &QToolButton::clicked, this, [this] { SetMinimized(!m_minimized); });

    m_extLabel->setTextFormat(Qt::RichText);
    m_extLabel->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    m_extLabel->setOpenExternalLinks(false);
    m_extLabel->move(ExtTextLeft, 0);
    m_extLabel->hide();
    connect(m_extLabel, &QLabel::linkActivated, this, &TQKAdvancedPanel::ExtTextLinkClick);
    ApplyLinkColor();

    m_captionBar->installEventFilter(this);
}

void TQKAdvancedPanel::SetCaption(const QString &caption)
{
    m_caption = caption;
    m_captionBar->update();
}

void TQKAdvancedPanel::SetCaptionBold(bool bold)
{
    m_captionBold = bold;
    m_captionBar->update();
}

QString TQKAdvancedPanel::ExtText() const
{
    return m_extText;
}

void TQKAdvancedPanel::SetExtText(const QString &text)
{
    m_extText = text;
    ApplyLinkColor();
    m_extLabel->adjustSize();
    m_extLabel->setVisible(!text.isEmpty());
    LayoutCaptionBar();
}

void TQKAdvancedPanel::SetExtTextLinkColor(const QColor &color)
{
    m_linkColor = color;
    ApplyLinkColor();
}

void TQKAdvancedPanel::ApplyLinkColor()
{
    // The links take their colour from a style of the text itself.
    m_extLabel->setText(
        u"<html><head><style>a { color: %1; }</style></head><body>%2</body></html>"_s.arg(
            m_linkColor.name(), HtmlUnwrap(m_extText)));
}

void TQKAdvancedPanel::SetMinimized(bool minimized)
{
    if (m_minimized == minimized)
        return;
    m_minimized = minimized;
    m_minimizeButton->setArrowType(minimized ? Qt::DownArrow : Qt::UpArrow);
    if (minimized) {
        m_expandedHeight = height();
        m_body->hide();
        setFixedHeight(CaptionHeight + 2 * frameWidth());
    } else {
        setMinimumHeight(0);
        setMaximumHeight(QWIDGETSIZE_MAX);
        m_body->show();
        resize(width(), std::max(m_expandedHeight, minimumSizeHint().height()));
    }
}

void TQKAdvancedPanel::LayoutCaptionBar()
{
    const int barWidth = m_captionBar->width();
    const int buttonHeight = std::min(CaptionHeight - 4, m_minimizeButton->sizeHint().height());
    m_minimizeButton->setGeometry(barWidth - CaptionButtonWidth - 2,
        (CaptionHeight - buttonHeight) / 2, CaptionButtonWidth, buttonHeight);
    if (m_extLabel->isHidden() || !parentWidget())
        return;
    int right = barWidth;
    if (!m_minimizeButton->isHidden())
        right = m_minimizeButton->x();
    m_extLabel->adjustSize();
    m_extLabel->move(right - ExtTextGap - m_extLabel->width(),
        (m_captionBar->height() - m_extLabel->height()) / 2);
}

bool TQKAdvancedPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_captionBar && event->type() == QEvent::Resize)
        LayoutCaptionBar();
    return QFrame::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------

TRollUpSize::TRollUpSize(QWidget *parent)
    : QFrame(parent)
    , m_title(new QLabel(this))
    , m_rollButton(new QToolButton(m_title))
    , m_body(new QWidget(this))
    , m_sizeGrip(new QSizeGrip(this))
{
    // Inside a window the size grip resizes the panel, not the window.
    if (parent)
        setWindowFlags(Qt::SubWindow);
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);

    m_title->setAutoFillBackground(true);
    m_title->setContentsMargins(1, 1, 1, 1);
    m_title->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QFont titleFont = m_title->font();
    titleFont.setBold(true);
    m_title->setFont(titleFont);
    m_title->installEventFilter(this);

    m_rollButton->setAutoRaise(true);
    m_rollButton->setFocusPolicy(Qt::NoFocus);
    connect(m_rollButton, &QToolButton::clicked, this, [this] { SetIsDown(!m_isDown); });

    m_sizeGrip->hide();
    SetCaption(objectName());
    ApplyTitleLook();
    ApplyGlyph();
    resize(150, 150);
    m_restoreHeight = 150;
    LayoutParts();
}

void TRollUpSize::SetCaption(const QString &caption)
{
    m_caption = caption;
    m_title->setText(u' ' + caption);
}

QColor TRollUpSize::TitleColor() const
{
    return m_titleColor.isValid() ? m_titleColor : palette().color(QPalette::Highlight);
}

void TRollUpSize::SetTitleColor(const QColor &color)
{
    if (m_titleColor == color)
        return;
    m_titleColor = color;
    ApplyTitleLook();
}

QColor TRollUpSize::TitleTextColor() const
{
    return m_titleTextColor.isValid() ? m_titleTextColor
                                      : palette().color(QPalette::HighlightedText);
}

void TRollUpSize::SetTitleTextColor(const QColor &color)
{
    if (m_titleTextColor == color)
        return;
    m_titleTextColor = color;
    ApplyTitleLook();
}

void TRollUpSize::SetTitleButton(bool shown)
{
    if (m_titleButton == shown)
        return;
    m_titleButton = shown;
    m_rollButton->setVisible(shown);
}

void TRollUpSize::ApplyTitleLook()
{
    QPalette palette = m_title->palette();
    palette.setColor(QPalette::Window, TitleColor());
    palette.setColor(QPalette::WindowText, TitleTextColor());
    m_title->setPalette(palette);
    m_title->update();
}

QString TRollUpSize::RollGlyph() const
{
    return m_isDown ? u"ROLL_DN"_s : u"ROLL_UP"_s;
}

void TRollUpSize::ApplyGlyph()
{
    // Open: the button rolls up; rolled up: it rolls down.
    m_rollButton->setArrowType(m_isDown ? Qt::UpArrow : Qt::DownArrow);
    m_rollButton->setObjectName(RollGlyph());
}

int TRollUpSize::TitleHeight() const
{
    return QFontMetrics(font()).height() + 2 * lineWidth();
}

void TRollUpSize::SetIsDown(bool down)
{
    if (m_isDown == down)
        return;
    if (!down) {
        m_restoreHeight = height();
        m_isDown = false;
        ApplyGlyph();
        setFixedHeight(TitleHeight() + 2 * RollUpBevelWidth + 2);
        SetCanSize(false);
    } else {
        m_isDown = true;
        ApplyGlyph();
        setMinimumHeight(0);
        setMaximumHeight(QWIDGETSIZE_MAX);
        resize(width(), m_restoreHeight);
        SetCanSize(true);
    }
    LayoutParts();
}

void TRollUpSize::SetCanSize(bool canSize)
{
    m_canSize = canSize;
    m_sizeGrip->setVisible(canSize);
}

void TRollUpSize::LayoutParts()
{
    const QRect inner = contentsRect();
    const int titleHeight = TitleHeight();
    m_title->setGeometry(inner.left(), inner.top(), inner.width(), titleHeight);
    m_rollButton->setGeometry(inner.width() - titleHeight, 0, titleHeight, titleHeight);
    m_body->setGeometry(inner.left(), inner.top() + titleHeight, inner.width(),
        std::max(height() - titleHeight - RollUpBottomRoom, 0));
    m_body->setVisible(m_isDown);
    const QSize grip = m_sizeGrip->sizeHint();
    m_sizeGrip->setGeometry(inner.right() + 1 - grip.width(), inner.bottom() + 1 - grip.height(),
        grip.width(), grip.height());
}

void TRollUpSize::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    if (m_isDown)
        m_restoreHeight = height();
    LayoutParts();
}

bool TRollUpSize::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_title)
        return QFrame::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() != Qt::LeftButton)
            break;
        if (isWindow() && windowHandle()) {
            // The system moves the panel as if its caption were dragged.
            windowHandle()->startSystemMove();
            return true;
        }
        m_dragging = true;
        m_dragOffset = mouse->globalPosition().toPoint() - pos();
        return true;
    }
    case QEvent::MouseMove:
        if (m_dragging) {
            move(static_cast<QMouseEvent *>(event)->globalPosition().toPoint() - m_dragOffset);
            return true;
        }
        break;
    case QEvent::MouseButtonRelease:
        if (m_dragging) {
            m_dragging = false;
            return true;
        }
        break;
    default:
        break;
    }
    return QFrame::eventFilter(watched, event);
}

void TRollUpSize::changeEvent(QEvent *event)
{
    QFrame::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        LayoutParts();
    if (event->type() == QEvent::PaletteChange)
        ApplyTitleLook();
}

#include "moc_zub_panels.cpp"
