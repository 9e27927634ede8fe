/*
 * Lays out panels in a status bar, each a frame whose stacked layout shows either a text label or
 * a control put in its place. Callers address a panel by the index AddPanel returned, and a bad
 * index is ignored. Layout requests are compared with a snapshot of the last full layout, so a
 * text change that moves nothing does not redraw the whole bar.
 */
#include "ui/widgets/zub_status_bar.h"

#include "ui/widgets/zub_form_utils.h"

#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QStackedLayout>

TQKStatusBar::TQKStatusBar(QWidget *parent)
    : QStatusBar(parent)
{
}

TQKStatusBar::~TQKStatusBar() = default;

int TQKStatusBar::AddPanel(int width)
{
    TPanel panel;
    auto *frame = new QFrame(this);
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Sunken);
    panel.frame = frame;
    panel.stack = new QStackedLayout(frame);
    panel.stack->setContentsMargins(2, 0, 2, 0);
    panel.label = new QLabel(frame);
    panel.label->setTextFormat(Qt::PlainText);
    panel.stack->addWidget(panel.label);
    // Qt places permanent widgets to the right of the ordinary ones, so panels without a width
    // stand left of those with one, whatever the order they were added in. The index follows the
    // order of adding, not the place on screen.
    if (width > 0) {
        frame->setFixedWidth(ScaleToDpi(this, width));
        addPermanentWidget(frame);
    } else {
        addWidget(frame, 1);
    }
    m_panels.append(panel);
    return PanelCount() - 1;
}

void TQKStatusBar::SetPanelText(int index, const QString &text, bool isHtml)
{
    if (index < 0 || index >= PanelCount())
        return;
    TPanel &panel = m_panels[index];
    panel.html = isHtml;
    panel.label->setTextFormat(isHtml ? Qt::RichText : Qt::PlainText);
    panel.label->setText(text);
}

QString TQKStatusBar::PanelText(int index) const
{
    return index >= 0 && index < PanelCount() ? m_panels.at(index).label->text() : QString();
}

bool TQKStatusBar::PanelIsHtml(int index) const
{
    return index >= 0 && index < PanelCount() && m_panels.at(index).html;
}

void TQKStatusBar::SetPanelControl(int index, QWidget *control)
{
    if (index < 0 || index >= PanelCount())
        return;
    TPanel &panel = m_panels[index];
    if (panel.control == control)
        return;
    if (panel.control != nullptr) {
        // removeWidget neither deletes the control nor changes its parent: the old control stays a
        // hidden child of the frame and is destroyed with it unless the caller takes it back.
        panel.stack->removeWidget(panel.control);
        panel.control->hide();
    }
    panel.control = control;
    if (control != nullptr) {
        panel.stack->addWidget(control);
        panel.stack->setCurrentWidget(control);
    } else {
        panel.stack->setCurrentWidget(panel.label);
    }
}

QList<TQKStatusBar::TChildLayout> TQKStatusBar::ChildLayouts() const
{
    QList<TChildLayout> layouts;
    for (QObject *child : children()) {
        auto *widget = qobject_cast<QWidget *>(child);
        if (!widget || widget->isWindow())
            continue;
        layouts.append({ widget->geometry(), widget->isVisible(), widget->sizeHint().height(),
            widget->minimumSizeHint().height(), widget->minimumHeight(), widget->maximumHeight(),
            int(widget->sizePolicy().verticalPolicy()) });
    }
    return layouts;
}

bool TQKStatusBar::event(QEvent *event)
{
    // A panel's text that changes asks the bar to lay itself out again; the
    // base bar then redraws all of itself and every panel in it. Where its
    // layout (already run for this request) left every panel where it was,
    // with the heights the bar's own height comes from, only the changed
    // panel needs drawing, and it asked for that itself.
    if (event->type() == QEvent::LayoutRequest) {
        const QList<TChildLayout> layouts = ChildLayouts();
        const int fontHeight = fontMetrics().height();
        // The first request can't match, since the stored height starts at -1, so it goes the full
        // way. The font height counts because the base bar uses it for its own height.
        const bool same = layouts == m_laidOut && fontHeight == m_laidOutFontHeight;
        if (same)
            return QWidget::event(event);
        const bool handled = QStatusBar::event(event);
        // Read again after the base class has run, because its handling can change the geometry;
        // the snapshot taken before would then fail to match the next request.
        m_laidOut = ChildLayouts();
        m_laidOutFontHeight = fontHeight;
        return handled;
    }
    return QStatusBar::event(event);
}

QWidget *TQKStatusBar::PanelControl(int index) const
{
    return index >= 0 && index < PanelCount() ? m_panels.at(index).control : nullptr;
}

#include "moc_zub_status_bar.cpp"
