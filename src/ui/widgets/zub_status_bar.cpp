#include "ui/widgets/zub_status_bar.h"

#include "ui/widgets/zub_form_utils.h"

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

QWidget *TQKStatusBar::PanelControl(int index) const
{
    return index >= 0 && index < PanelCount() ? m_panels.at(index).control : nullptr;
}

#include "moc_zub_status_bar.cpp"
