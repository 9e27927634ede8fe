/*
 * Builds a question with OK and cancel and turns the buttons and the tick box into an answer of 0,
 * 1 or 2. AskForUpdates decides whether the box is offered, runs the dialog and hands back what
 * the button handlers left in m_answer.
 */
#include "update/widgets/zub_ask_for_updates_dlg.h"

#include "ui/widgets/zub_button_panel.h"
#include "ui/zub_pictures.h"
#include "ui/zub_translate.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TfrmAskForUpdatesDlg::TfrmAskForUpdatesDlg(QWidget *owner)
    : TZubForm(owner)
{
    setObjectName(u"frmAskForUpdatesDlg"_s);
    setWindowTitle(u"!!Update Manager"_s);
    // no close icon: the user answers with the buttons
    setWindowFlags(
        Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinMaxButtonsHint);
    auto *layout = new QVBoxLayout(this);
    auto *group = new QGroupBox(u"!!Update"_s, this);
    group->setObjectName(u"ElGroupBox1"_s);
    auto *row = new QHBoxLayout(group);
    Image = new QLabel(group);
    Image->setObjectName(u"Image"_s);
    QImage picture;
    GetNamedPicture(u"ImgDownloadGlobe_32"_s, picture);
    Image->setPixmap(QPixmap::fromImage(picture));
    row->addWidget(Image, 0, Qt::AlignTop);
    lb_InfoUpdate = new QLabel(group);
    lb_InfoUpdate->setObjectName(u"lb_InfoUpdate"_s);
    lb_InfoUpdate->setWordWrap(true);
    lb_InfoUpdate->setText(TranslateW(u"!!Für den Katalog können Updates zu Verfügung stehen!"_s)
        + u"\r\n"_s + TranslateW(u"!!Möchten Sie jetzt nach Updates suchen?"_s));
    row->addWidget(lb_InfoUpdate, 1);
    layout->addWidget(group);
    Cb_ResetTimeSlice = new QCheckBox(u"!!nur Zeitplan neu setzen"_s, this);
    Cb_ResetTimeSlice->setObjectName(u"Cb_ResetTimeSlice"_s);
    layout->addWidget(Cb_ResetTimeSlice);
    ButtonPanel = new TQKButtonPanel(this);
    ButtonPanel->setObjectName(u"ButtonPanel"_s);
    ButtonPanel->SetButtonsVisible({ btOK, btAbbrechen });
    ButtonPanel->SetOnClickOk([this](QObject *) {
        // isHidden asks about the box itself, so a box that AskForUpdates took away cannot lead to
        // 2 even if it is ticked. Offered and ticked gives 2; offered and unticked, or not
        // offered, gives 1.
        m_answer = !Cb_ResetTimeSlice->isHidden() && Cb_ResetTimeSlice->isChecked() ? 2 : 1;
        accept();
    });
    ButtonPanel->SetOnClickAbbrechen([this](QObject *) {
        m_answer = 0;
        reject();
    });
    layout->addWidget(ButtonPanel);
    InitForm();
    resize(420, 180);
}

int AskForUpdates(QWidget *mainWindow, bool showScheduleBox)
{
    TfrmAskForUpdatesDlg dialog(mainWindow);
    dialog.Cb_ResetTimeSlice->setVisible(showScheduleBox);
    // Every ending other than accept counts as cancelled, whether or not a button handler has set
    // m_answer.
    if (dialog.exec() != QDialog::Accepted)
        return 0;
    return dialog.Answer();
}
