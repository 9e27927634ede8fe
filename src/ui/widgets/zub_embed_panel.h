#pragma once

#include <QLayout>
#include <QVBoxLayout>
#include <QWidget>

// Places a form's main panel into the target (a host's panel, or the form
// itself when taken back): reparents it once, gives a bare target a margin-free
// column layout, adds the panel to it once and shows it.
inline void EmbedPanel(QWidget *panel, QWidget *target)
{
    if (panel->parentWidget() != target)
        panel->setParent(target);
    if (target->layout() == nullptr) {
        auto *layout = new QVBoxLayout(target);
        layout->setContentsMargins(0, 0, 0, 0);
    }
    if (target->layout()->indexOf(panel) < 0)
        target->layout()->addWidget(panel);
    panel->show();
}
