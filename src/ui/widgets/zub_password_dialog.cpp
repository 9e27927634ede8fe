/*
 * Runs a modal password prompt and reports only whether the entry matched. AskPassword builds the
 * form on the stack, gives it the expected text and shows it; OK goes through OKBtnClick, which
 * ends the form with mrOk on a match, while Abbrechen rejects it. SetExpected has to run before
 * ShowModal, because OKBtnClick compares against whatever is stored by then.
 */
#include "ui/widgets/zub_password_dialog.h"

#include "ui/widgets/zub_button_panel.h"
#include "ui/widgets/zub_message_boxes.h"

#include "ui/zub_interaction.h"
#include "ui/zub_translate.h"

#include <QApplication>
#include <QLineEdit>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TFormPasswort::TFormPasswort(QWidget *owner)
    : TZubForm(owner)
{
    setObjectName(u"FormPasswort"_s);
    setWindowTitle(u"!!Sicherheit"_s);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *panel = new QWidget(this);
    auto *panelLayout = new QVBoxLayout(panel);
    const int border = ScaleValue(12);
    panelLayout->setContentsMargins(border, border, border, border);
    EditPassword = new QLineEdit(panel);
    EditPassword->setObjectName(u"EditPassword"_s);
    EditPassword->setEchoMode(QLineEdit::Password);
    EditPassword->setMinimumWidth(ScaleValue(220));
    panelLayout->addWidget(EditPassword);
    layout->addWidget(panel, 1);

    ButtonPanel = new TQKButtonPanel(this);
    ButtonPanel->setObjectName(u"ButtonPanel"_s);
    ButtonPanel->SetButtonsVisible({ btOK, btAbbrechen });
    ButtonPanel->SetOnClickOk([this](QObject *) { OKBtnClick(); });
    ButtonPanel->SetOnClickAbbrechen([this](QObject *) { reject(); });
    layout->addWidget(ButtonPanel);

    // FormCreate: an empty edit, the form translated.
    EditPassword->clear();
    InitForm();
}

void TFormPasswort::showEvent(QShowEvent *event)
{
    TZubForm::showEvent(event);
    EditPassword->setFocus();
}

void TFormPasswort::OKBtnClick()
{
    if (EditPassword->text() == m_expected) {
        done(mrOk);
        return;
    }
    ShowInfo(TranslateW(u"!!Falsches Passwort!"_s));
    EditPassword->setFocus();
    // The wrong entry stays in the edit with the cursor behind its last character, so it can be
    // corrected instead of typed again.
    EditPassword->setCursorPosition(int(EditPassword->text().size()));
}

bool AskPassword(const QString &expected)
{
    // Checked before a form is built, since a modal dialog would wait for input that nobody can
    // give.
    if (IsNonInteractive())
        return false;
    QWidget *owner = nullptr;
    // If the main window cannot be had, the active window becomes the owner; that may be null, and
    // the form then has no parent.
    try {
        owner = GetMainApplicationHandle();
    } catch (...) {
        owner = QApplication::activeWindow();
    }
    TFormPasswort form(owner);
    form.SetExpected(expected);
    return form.ShowModal() == mrOk;
}

#include "moc_zub_password_dialog.cpp"
