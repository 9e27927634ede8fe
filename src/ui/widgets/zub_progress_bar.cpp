/*
 * Paints one bar widget in two modes, determinate and marquee, and wraps it into two ready-made
 * controls. In the determinate control, a change of range or position goes to the inner bar, then
 * the percentage is worked out again and set as the caption. In the busy control, a timer owned by
 * the bar advances a step counter, and painting turns that counter into a block position. The bar
 * stores most values as given and limits them when it paints, so setters can be called in any
 * order. Calls that may come from worker threads are queued to the widget's own thread before they
 * touch the bar.
 */
#include "ui/widgets/zub_progress_bar.h"

#include "foundation/text/zub_format.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QMetaObject>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionProgressBar>
#include <QThread>
#include <QTimer>
#include <qdrawutil.h>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace
{

// From this percentage on, the filled part reaches the caption in the middle
// of the bar, so the caption switches to the highlight text colour.
constexpr int CaptionOnFillPercent = 46;

// Compares the running thread with the one the object lives in; widgets may be touched only from
// the latter.
bool OnThreadOf(const QObject *object)
{
    return QThread::currentThread() == object->thread();
}

} // namespace

// TQKBiProgressBar ----------------------------------------------------------

TQKBiProgressBar::TQKBiProgressBar(QWidget *parent)
    : QWidget(parent)
    , m_captionColor(palette().color(QPalette::ButtonText))
    , m_backgroundColor(palette().color(QPalette::Button))
    , m_fillColor(palette().color(QPalette::Highlight))
    , m_marqueeColor(palette().color(QPalette::Highlight))
{
    // The timer is a child of the bar, so Qt deletes it with the bar. It stays stopped until
    // UpdateMarqueeTimer finds both marquee flags set.
    m_marqueeTimer = new QTimer(this);
    m_marqueeTimer->setInterval(m_marqueeInterval);
    connect(m_marqueeTimer, &QTimer::timeout, this, &TQKBiProgressBar::AdvanceMarquee);
    setMinimumSize(8, 8);
}

TQKBiProgressBar::~TQKBiProgressBar() = default;

void TQKBiProgressBar::SetMinValue(int value)
{
    // The stored value is not moved into the new range here; paintEvent clamps it when drawing.
    m_min = value;
    update();
}

void TQKBiProgressBar::SetMaxValue(int value)
{
    m_max = value;
    // Keeps the marquee step within 0..MaxValue when the run gets shorter: at step 30, lowering
    // the maximum from 40 to 20 starts the run again at 0.
    if (m_marqueeStep > std::max(0, m_max))
        m_marqueeStep = 0;
    update();
}

void TQKBiProgressBar::SetValue(int value)
{
    m_value = value;
    update();
}

void TQKBiProgressBar::SetSmooth(bool smooth)
{
    m_smooth = smooth;
    update();
}

void TQKBiProgressBar::SetOrientation(Qt::Orientation orientation)
{
    m_orientation = orientation;
    update();
}

void TQKBiProgressBar::SetCaption(const QString &caption)
{
    m_caption = caption;
    update();
}

void TQKBiProgressBar::SetCaptionColor(const QColor &color)
{
    m_captionColor = color;
    update();
}

void TQKBiProgressBar::SetBackgroundColor(const QColor &color)
{
    m_backgroundColor = color;
    update();
}

void TQKBiProgressBar::SetFillColor(const QColor &color)
{
    m_fillColor = color;
    update();
}

void TQKBiProgressBar::SetBevelStyle(TElBevelStyle style)
{
    m_bevelStyle = style;
    update();
}

void TQKBiProgressBar::SetUseXPThemes(bool use)
{
    m_useXPThemes = use;
    // Called after the flag is stored, because the override in THackProgressBar asks
    // ThemesActive(), which reads it.
    ThemesChanged();
    update();
}

bool TQKBiProgressBar::ThemesActive() const
{
    return m_useXPThemes && style() != nullptr;
}

void TQKBiProgressBar::SetMarqueeMode(bool on)
{
    m_marqueeMode = on;
    UpdateMarqueeTimer();
    update();
}

void TQKBiProgressBar::SetMarqueeInterval(int ms)
{
    m_marqueeInterval = ms;
    // The getter returns the number as given, while the timer gets at least 1 ms; an interval of 0
    // would fire on every pass of the event loop.
    m_marqueeTimer->setInterval(std::max(1, ms));
}

void TQKBiProgressBar::SetMarqueeSize(int percent)
{
    m_marqueeSize = percent;
    update();
}

void TQKBiProgressBar::SetMarqueeColor(const QColor &color)
{
    m_marqueeColor = color;
    update();
}

void TQKBiProgressBar::SetMarqueeEnabled(bool on)
{
    m_marqueeEnabled = on;
    UpdateMarqueeTimer();
    update();
}

void TQKBiProgressBar::UpdateMarqueeTimer()
{
    // Both flags are needed for the timer to run. Stopping leaves m_marqueeStep alone, so the
    // block goes on from where it stood.
    if (m_marqueeMode && m_marqueeEnabled)
        m_marqueeTimer->start();
    else
        m_marqueeTimer->stop();
}

void TQKBiProgressBar::AdvanceMarquee()
{
    const int steps = std::max(1, m_max);
    // A run has steps + 1 positions, both ends included: with a maximum of 40 the step goes 0, 1
    // .. 40 and then back to 0. A maximum of 0 or less counts as one step.
    m_marqueeStep = (m_marqueeStep + 1) % (steps + 1);
    update();
}

void TQKBiProgressBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const bool horizontal = m_orientation == Qt::Horizontal;

    // A marquee is always painted by the code further down, even with themed drawing on; only a
    // determinate bar is left to the style.
    if (ThemesActive() && !m_marqueeMode) {
        QStyleOptionProgressBar option;
        option.initFrom(this);
        option.minimum = m_min;
        // Raised to at least the minimum, because std::clamp on the next line requires a lower
        // bound that is not above the upper one.
        option.maximum = std::max(m_min, m_max);
        option.progress = std::clamp(m_value, option.minimum, option.maximum);
        option.text = m_caption;
        option.textVisible = !m_caption.isEmpty();
        option.textAlignment = Qt::AlignCenter;
        // The style takes the direction from this flag, which initFrom does not set; without it
        // the bar would be drawn as vertical.
        if (horizontal)
            option.state |= QStyle::State_Horizontal;
        painter.setFont(font());
        style()->drawControl(QStyle::CE_ProgressBar, &option, &painter, this);
        return;
    }

    QRect area = rect();
    painter.fillRect(area, m_backgroundColor);
    if (m_bevelStyle == ebsLowered) {
        qDrawShadePanel(&painter, area, palette(), true, 1);
        // Takes the one-pixel bevel off each side, so that fill and caption do not paint over it.
        area.adjust(1, 1, -1, -1);
    }
    const int length = horizontal ? area.width() : area.height();
    const int thickness = horizontal ? area.height() : area.width();
    // A run along the bar: from the left, or from the bottom when vertical.
    const auto runRect = [&](int from, int size) {
        // The start is limited first, because the room left for the size depends on it. Together
        // they keep a run from leaving the bar.
        from = std::clamp(from, 0, length);
        size = std::clamp(size, 0, length - from);
        return horizontal ? QRect(area.left() + from, area.top(), size, thickness)
                          : QRect(area.left(), area.bottom() + 1 - from - size, thickness, size);
    };

    if (m_marqueeMode) {
        if (m_marqueeEnabled) {
            const int steps = std::max(1, m_max);
            // At least one pixel, so that a very short bar still shows something: a length of 200
            // with a size of 20 gives a block of 40.
            const int block = std::max(1, length * std::clamp(m_marqueeSize, 1, 99) / 100);
            // Runs from just outside the near end to just outside the far end. With length 200,
            // block 40 and 40 steps, step 0 gives -40, step 20 gives 80 and step 40 gives 200.
            const int from = -block + (length + block) * m_marqueeStep / steps;
            // runRect moves a negative start to 0, so the part still outside must come off the
            // size: from -10 a block of 40 is drawn 30 wide at 0. The far end is cut by runRect
            // itself.
            painter.fillRect(runRect(from, block + std::min(0, from)), m_marqueeColor);
        }
    } else if (m_max > m_min) {
        // The range is known to be above zero here, so the division is valid; an empty or reversed
        // range draws no fill at all.
        const double share = double(std::clamp(m_value, m_min, m_max) - m_min) / (m_max - m_min);
        const int filled = int(std::lround(share * length));
        if (m_smooth) {
            painter.fillRect(runRect(0, filled), m_fillColor);
        } else {
            // Blocks are two thirds as long as the bar is thick, but at least 4 pixels: a
            // thickness of 15 gives 10.
            const int block = std::max(4, thickness * 2 / 3);
            const int gap = 2;
            // The last block is cut at the filled length. With 30 pixels filled and blocks of 10,
            // they start at 0, 12 and 24 and the last is 6 long.
            for (int at = 0; at < filled; at += block + gap)
                painter.fillRect(runRect(at, std::min(block, filled - at)), m_fillColor);
        }
    }

    // Drawn last, so that the text lies on top of the fill or the marquee block.
    if (!m_caption.isEmpty()) {
        painter.setFont(font());
        painter.setPen(m_captionColor);
        painter.drawText(area, Qt::AlignCenter, m_caption);
    }
}

// THackProgressBar ----------------------------------------------------------

THackProgressBar::THackProgressBar(QWidget *parent)
    : TQKBiProgressBar(parent)
{
    ApplyBevelRule();
}

void THackProgressBar::ApplyBevelRule()
{
    SetBevelStyle(ThemesActive() ? ebsNone : ebsLowered);
}

void THackProgressBar::ThemesChanged()
{
    ApplyBevelRule();
}

void THackProgressBar::changeEvent(QEvent *event)
{
    // The base class handles the event first; the bevel is then chosen again, since a new style
    // may change what ThemesActive() returns.
    TQKBiProgressBar::changeEvent(event);
    if (event->type() == QEvent::StyleChange || event->type() == QEvent::ThemeChange)
        ApplyBevelRule();
}

// TQKProgressBar ------------------------------------------------------------

TQKProgressBar::TQKProgressBar(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"ProgressBar"_s);
    m_bar = new THackProgressBar(this);
    m_bar->setObjectName(u"HackProgressBar"_s);
    m_bar->SetBackgroundColor(palette().color(QPalette::Button));
    m_bar->SetFillColor(palette().color(QPalette::Highlight));
    QFont captionFont = m_bar->font();
    captionFont.setBold(true);
    m_bar->setFont(captionFont);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_bar);
    setMinimumHeight(16);
    // Gives the new bar its first caption, 0 % for the default range and position.
    UpdateCaption();
}

TQKProgressBar::~TQKProgressBar() = default;

int TQKProgressBar::Min() const
{
    return m_bar->MinValue();
}

void TQKProgressBar::SetMin(int value)
{
    // Unlike SetMax and SetPosition, this does not switch threads, so it must be called in the
    // widget's own thread.
    m_bar->SetMinValue(value);
    UpdateCaption();
}

int TQKProgressBar::Max() const
{
    return m_bar->MaxValue();
}

void TQKProgressBar::SetMax(int value)
{
    // A call from another thread is queued and returns at once, so Max() may still give the old
    // value right afterwards. With this object as the context, Qt drops the call if the control is
    // destroyed first.
    if (!OnThreadOf(this)) {
        QMetaObject::invokeMethod(
            this, [this, value] { SetMax(value); }, Qt::QueuedConnection);
        return;
    }
    // The position is not pulled down to a lower maximum; Percent() caps its result for that case.
    m_bar->SetMaxValue(value);
    UpdateCaption();
}

int TQKProgressBar::Position() const
{
    return m_bar->Value();
}

void TQKProgressBar::SetPosition(int value)
{
    // Queued like SetMax. Calls queued from one thread run in the order they were made, so a
    // SetMax followed by SetPosition is clamped against the new maximum.
    if (!OnThreadOf(this)) {
        QMetaObject::invokeMethod(
            this, [this, value] { SetPosition(value); }, Qt::QueuedConnection);
        return;
    }
    // Min wins when Max lies below it.
    m_bar->SetValue(std::max(Min(), std::min(value, Max())));
    UpdateCaption();
    // Shown now: long work may not return to the event loop for a while.
    m_bar->repaint();
}

void TQKProgressBar::SetVisible(bool visible)
{
    if (!OnThreadOf(this)) {
        QMetaObject::invokeMethod(
            this, [this, visible] { setVisible(visible); }, Qt::QueuedConnection);
        return;
    }
    setVisible(visible);
}

void TQKProgressBar::StepIt()
{
    // The clamp in SetPosition ends the stepping at the limits: with a step of 10, a position of
    // 95 goes to 100 and stays there. A negative step counts down to Min.
    SetPosition(Position() + m_step);
}

bool TQKProgressBar::Smooth() const
{
    return m_bar->Smooth();
}

void TQKProgressBar::SetSmooth(bool smooth)
{
    m_bar->SetSmooth(smooth);
}

TQKProgressBarOrientation TQKProgressBar::Orientation() const
{
    return m_bar->Orientation() == Qt::Vertical ? pbVertical : pbHorizontal;
}

void TQKProgressBar::SetOrientation(TQKProgressBarOrientation orientation)
{
    m_bar->SetOrientation(orientation == pbVertical ? Qt::Vertical : Qt::Horizontal);
}

void TQKProgressBar::SetShowCaption(bool show)
{
    m_showCaption = show;
    UpdateCaption();
}

bool TQKProgressBar::UseXPThemes() const
{
    return m_bar->UseXPThemes();
}

void TQKProgressBar::SetUseXPThemes(bool use)
{
    m_bar->SetUseXPThemes(use);
    // The caption colour is chosen only while the style does not draw the bar, so it has to be
    // worked out again after the switch.
    UpdateCaption();
}

void TQKProgressBar::SetBorderWidth(int width)
{
    m_borderWidth = std::max(0, width);
    layout()->setContentsMargins(m_borderWidth, m_borderWidth, m_borderWidth, m_borderWidth);
}

int TQKProgressBar::Percent() const
{
    const int range = Max() - Min();
    // An empty or reversed range counts as 0 percent and never reaches the division.
    if (range <= 0)
        return 0;
    const double percent = double(Position() - Min()) / range * 100.0;
    // Rounded to the nearest whole number: 2 of 0..3 is 66.7 and gives 67. The cap matters after
    // SetMax has gone below the position: 80 with a new maximum of 50 would be 160 and gives 100.
    return std::min(100, int(std::lround(percent)));
}

QString TQKProgressBar::Caption() const
{
    return m_bar->Caption();
}

QColor TQKProgressBar::CaptionColor() const
{
    return m_bar->CaptionColor();
}

void TQKProgressBar::UpdateCaption()
{
    if (!m_showCaption) {
        m_bar->SetCaption(QString());
        return;
    }
    const int percent = Percent();
    // At 45 percent the caption still has the button text colour, from 46 on the highlighted one.
    // A themed bar keeps its stored colour, because paintEvent does not pass it to the style.
    if (!m_bar->ThemesActive())
        m_bar->SetCaptionColor(palette().color(
            percent < CaptionOnFillPercent ? QPalette::ButtonText : QPalette::HighlightedText));
    m_bar->SetCaption(WideFormat(u"%d %%"_s, { percent }));
}

// TQKBiAutoProgress ---------------------------------------------------------

TQKBiAutoProgress::TQKBiAutoProgress(QWidget *parent)
    : QFrame(parent)
{
    setObjectName(u"AutoProgress"_s);
    setFrameShape(QFrame::NoFrame);
    m_bar = new TQKBiProgressBar(this);
    m_bar->setObjectName(u"MarqueeBar"_s);
    m_bar->SetBevelStyle(ebsNone);
    // Marquee mode alone starts nothing: the bar is created with the marquee disabled, so no block
    // is drawn until SetEnableAnimation(true).
    m_bar->SetMarqueeMode(true);
    // With 41 positions at 25 ms each, one run takes about a second.
    m_bar->SetMaxValue(40);
    m_bar->SetMarqueeInterval(25);
    m_bar->SetMarqueeSize(20);
    m_bar->SetMarqueeColor(palette().color(QPalette::Highlight));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_bar);
}

TQKBiAutoProgress::~TQKBiAutoProgress() = default;

int TQKBiAutoProgress::Steps() const
{
    return m_bar->MaxValue();
}

void TQKBiAutoProgress::SetSteps(int steps)
{
    // More steps make the run smoother but also longer, as the step time stays the same.
    m_bar->SetMaxValue(steps);
}

int TQKBiAutoProgress::StepTime() const
{
    return m_bar->MarqueeInterval();
}

void TQKBiAutoProgress::SetStepTime(int ms)
{
    m_bar->SetMarqueeInterval(ms);
}

int TQKBiAutoProgress::PercentFill() const
{
    return m_bar->MarqueeSize();
}

void TQKBiAutoProgress::SetPercentFill(int percent)
{
    // Limited before it is stored, so PercentFill() returns the size that is really painted.
    m_bar->SetMarqueeSize(std::clamp(percent, 1, 99));
}

QColor TQKBiAutoProgress::ProgressColor() const
{
    return m_bar->MarqueeColor();
}

void TQKBiAutoProgress::SetProgressColor(const QColor &color)
{
    m_bar->SetMarqueeColor(color);
}

bool TQKBiAutoProgress::EnableAnimation() const
{
    return m_bar->MarqueeEnabled();
}

void TQKBiAutoProgress::SetEnableAnimation(bool on)
{
    m_bar->SetMarqueeEnabled(on);
}

bool TQKBiAutoProgress::UseXPThemes() const
{
    return m_bar->UseXPThemes();
}

void TQKBiAutoProgress::SetUseXPThemes(bool use)
{
    m_bar->SetUseXPThemes(use);
}

void TQKBiAutoProgress::SetBorderStyle(TQKBorderStyle style)
{
    m_borderStyle = style;
    // The border is drawn by the QFrame base; the inner bar keeps its own bevel off and lies
    // inside the frame.
    setFrameStyle(style == bsSingle ? QFrame::Box | QFrame::Plain : QFrame::NoFrame);
}

#include "moc_zub_progress_bar.cpp"
