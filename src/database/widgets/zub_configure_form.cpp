/*
 * Supplies the frame and the OK handling shared by the settings dialogs. A derived dialog calls
 * BuildFrame and fills PanelControls; OK then runs through ClickOk to the virtual accept, where a
 * dialog can add its own checks.
 */
#include "database/widgets/zub_configure_form.h"

#include "ui/widgets/zub_button_panel.h"
#include "ui/widgets/zub_message_boxes.h"

#include <QVBoxLayout>

#include <exception>

TConfigureForm::TConfigureForm(QWidget *owner)
    : TQKForm(owner)
{
}

void TConfigureForm::BuildFrame()
{
    auto *layout = new QVBoxLayout(this);
    PanelControls = new QWidget(this);
    PanelControls->setObjectName(QStringLiteral("PanelControls"));
    layout->addWidget(PanelControls);
    auto *buttons = new TQKButtonPanel(this);
    buttons->setObjectName(QStringLiteral("ButtonPanel"));
    buttons->SetButtonsVisible({ btOK, btAbbrechen });
    buttons->SetOnClickOk([this](QObject *) { ClickOk(); });
    buttons->SetOnClickAbbrechen([this](QObject *) { reject(); });
    layout->addWidget(buttons);
}

void TConfigureForm::ClickOk()
{
    if (SaveOnOk) {
        try {
            SaveSettings();
        } catch (const std::exception &e) {
            // The dialog stays open for another try or a cancel.
            ShowException(e);
            return;
        }
    }
    accept();
}

void TConfigureForm::CheckData(bool &ok, QStringList &messages)
{
    Q_UNUSED(ok);
    Q_UNUSED(messages);
}

void TConfigureForm::EmbedControls(QWidget *parent)
{
    // Null until BuildFrame has run, so there is nothing to move yet.
    if (!PanelControls)
        return;
    if (parent) {
        PanelControls->setParent(parent);
        if (parent->layout())
            parent->layout()->addWidget(PanelControls);
    } else {
        PanelControls->setParent(this);
        // Position 0 puts the panel back above the button bar.
        if (auto *box = qobject_cast<QVBoxLayout *>(layout()))
            box->insertWidget(0, PanelControls);
    }
    // Qt hides a widget when its parent changes, so the panel must be shown again in either
    // direction.
    PanelControls->show();
}

#include "moc_zub_configure_form.cpp"
