/*
 * Asks for database logins in two ways. ShowServerLoginDialog and ShowDatabaseLoginDialog share
 * RunLoginDialog, which shows a TZubLoginDialog and hands user and password back to the caller
 * only on OK. ShowLoginInfoDialog instead edits the login stored in a configuration:
 * TDialogLoginInfos reads it while it is being built and writes it when OK is pressed. In a
 * non-interactive run neither dialog opens, and a login question counts as cancelled.
 */
#include "database/widgets/zub_login_dialog.h"

#include "database/h2lock/zub_login_info.h"

#include "foundation/core/zub_exception.h"
#include "ui/widgets/zub_button_panel.h"
#include "ui/widgets/zub_message_boxes.h"
#include "ui/zub_interaction.h"
#include "ui/zub_translate.h"
#include "ui/widgets/zub_translated.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QShowEvent>
#include <QVBoxLayout>

#include <exception>

using namespace Qt::StringLiterals;

namespace
{

// A missing main window is no error here: the dialog then opens without an owner.
QWidget *MainWindowOrNull()
{
    try {
        return GetMainApplicationHandle();
    } catch (const std::exception &) {
        return nullptr;
    }
}

QLineEdit *MaskedEdit(QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setEchoMode(QLineEdit::Password);
    // A filled circle for every typed character.
    edit->setStyleSheet(u"lineedit-password-character: 9679"_s);
    return edit;
}

// Connects the cancel button only. Each dialog sets its own OK handler, because one closes at once
// and the other must store the login first.
TQKButtonPanel *OkCancelPanel(QDialog *dialog)
{
    auto *panel = new TQKButtonPanel(dialog);
    panel->SetButtonsVisible({ btOK, btAbbrechen });
    panel->SetOnClickAbbrechen([dialog](QObject *) { dialog->reject(); });
    return panel;
}

// The dialog with the given names; true on OK with the boxes' texts taken.
bool RunLoginDialog(const QString &kindCaption, const QString &aliasCaption, const QString &alias,
    const QString *database, QString &user, QString &password)
{
    if (IsNonInteractive())
        return false; // nobody can answer: the default is to cancel
    TZubLoginDialog dialog(MainWindowOrNull());
    dialog.KindCaption->setText(kindCaption);
    dialog.AliasLabel->setText(aliasCaption);
    dialog.AliasValue->setText(alias);
    // A null pointer means that there is no database to show, which differs from an empty name:
    // the row is hidden and the dialog shrinks to fit.
    if (database != nullptr) {
        dialog.DatabaseValue->setText(*database);
    } else {
        dialog.DatabasePanel->hide();
        dialog.adjustSize();
    }
    // A user passed in wins; the name of the last login is offered only when there is none.
    dialog.UserEdit->setText(user.isEmpty() ? ReadLastLoginName() : user);
    dialog.PasswordEdit->setText(password);
    // On cancel the caller's user and password stay untouched, since they are assigned only below.
    if (dialog.ShowModal() != QDialog::Accepted)
        return false;
    user = dialog.UserEdit->text();
    password = dialog.PasswordEdit->text();
    // Remembered after OK only, and without the password, as the suggestion for the next login.
    WriteLastLoginName(user);
    return true;
}

} // namespace

TZubLoginDialog::TZubLoginDialog(QWidget *owner)
    : TQKForm(owner)
{
    setObjectName(u"ZubLoginDialog"_s);
    SetCaption(TranslateW(u"!!Datenbankanmeldung"_s));
    auto *layout = new QVBoxLayout(this);

    auto *title = Translated(new QLabel(this), u"!!Datenbankanmeldung"_s);
    title->setObjectName(u"TitleLabel"_s);
    QFont titleFont = title->font();
    titleFont.setBold(true);
    // A title font of 10 points becomes 13.
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.3);
    title->setFont(titleFont);
    layout->addWidget(title);

    auto *mainPanel = new QWidget(this);
    auto *mainForm = new QFormLayout(mainPanel);
    mainForm->setContentsMargins(0, 0, 0, 0);
    KindCaption = new QLabel(mainPanel);
    KindCaption->setObjectName(u"KindCaption"_s);
    mainForm->addRow(TranslateW(u"!!Datenbanktyp"_s), KindCaption);
    AliasLabel = Translated(new QLabel(mainPanel), u"!!Alias"_s);
    AliasValue = new QLabel(mainPanel);
    AliasValue->setObjectName(u"AliasValue"_s);
    mainForm->addRow(AliasLabel, AliasValue);
    layout->addWidget(mainPanel);

    DatabasePanel = new QWidget(this);
    DatabasePanel->setObjectName(u"DatabasePanel"_s);
    auto *databaseForm = new QFormLayout(DatabasePanel);
    databaseForm->setContentsMargins(0, 0, 0, 0);
    DatabaseValue = new QLabel(DatabasePanel);
    DatabaseValue->setObjectName(u"DatabaseValue"_s);
    databaseForm->addRow(TranslateW(u"!!Datenbank"_s), DatabaseValue);
    layout->addWidget(DatabasePanel);

    auto *loginPanel = new QWidget(this);
    auto *loginForm = new QFormLayout(loginPanel);
    loginForm->setContentsMargins(0, 0, 0, 0);
    UserEdit = new QLineEdit(loginPanel);
    UserEdit->setObjectName(u"UserEdit"_s);
    PasswordEdit = MaskedEdit(loginPanel);
    PasswordEdit->setObjectName(u"PasswordEdit"_s);
    loginForm->addRow(TranslateW(u"!!Benutzer"_s), UserEdit);
    loginForm->addRow(TranslateW(u"!!Passwort"_s), PasswordEdit);
    layout->addWidget(loginPanel);

    Buttons = OkCancelPanel(this);
    // Closes without checking the input, so an empty user can come back with a result of true;
    // callers must test for it.
    Buttons->SetOnClickOk([this](QObject *) { accept(); });
    layout->addWidget(Buttons);
    setTabOrder(UserEdit, PasswordEdit);
}

void TZubLoginDialog::showEvent(QShowEvent *event)
{
    TQKForm::showEvent(event);
    // Spontaneous show events come from the window system, for instance when a minimised window is
    // restored. Skipping them leaves the focus where the user had put it.
    if (!event->spontaneous()) {
        // With a user already filled in, typing can start at the password.
        if (UserEdit->text().isEmpty())
            UserEdit->setFocus();
        else
            PasswordEdit->setFocus();
    }
}

// Shows no database row. The result is true on OK; user and password serve as suggestions on entry
// and as the answer on return.
bool ShowServerLoginDialog(
    const QString &kindCaption, const QString &alias, QString &user, QString &password)
{
    return RunLoginDialog(kindCaption, TranslateW(u"!!Alias"_s), alias, nullptr, user, password);
}

bool ShowDatabaseLoginDialog(const QString &kindCaption, const QString &server,
    const QString &database, QString &user, QString &password)
{
    // "Server:" without its colon and what follows.
    QString serverCaption = TranslateW(u"!!Server:"_s);
    const qsizetype colon = serverCaption.indexOf(u':');
    // "Server:" is cut at position 6 to "Server"; a translation without a colon gives -1 and is
    // used whole.
    if (colon >= 0)
        serverCaption.truncate(colon);
    return RunLoginDialog(kindCaption, serverCaption, server, &database, user, password);
}

// The stored login information ----------------------------------------------

TDialogLoginInfos::TDialogLoginInfos(
    IZubConfigNat *config, const QString &kind, bool showWindowsAuthentication, QWidget *owner)
    : TQKForm(owner)
    , m_config(config)
    , m_kind(kind)
{
    setObjectName(u"DialogLoginInfos"_s);
    SetCaption(TranslateW(u"!!Anmeldeinformationen für den Viewer"_s));
    auto *layout = new QVBoxLayout(this);

    AutoLoginBox = new QGroupBox(
        TranslateW(u"!!Beim Start des Viewers automatisch an der Datenbank anmelden"_s), this);
    AutoLoginBox->setObjectName(u"AutoLoginBox"_s);
    // The check mark of the group box is itself the setting for the automatic login.
    AutoLoginBox->setCheckable(true);
    auto *form = new QFormLayout(AutoLoginBox);
    UserEdit = new QLineEdit(AutoLoginBox);
    UserEdit->setObjectName(u"UserEdit"_s);
    PasswordEdit = MaskedEdit(AutoLoginBox);
    PasswordEdit->setObjectName(u"PasswordEdit"_s);
    form->addRow(TranslateW(u"!!Benutzer:"_s), UserEdit);
    form->addRow(TranslateW(u"!!Passwort:"_s), PasswordEdit);
    WindowsAuthenticationBox
        = Translated(new QCheckBox(AutoLoginBox), u"!!Windows-Authentifizierung verwenden"_s);
    WindowsAuthenticationBox->setObjectName(u"WindowsAuthenticationBox"_s);
    // Hiding the box also switches its setting off: UpdateEnabling and Accept count a hidden box
    // as unchecked, whatever was stored.
    WindowsAuthenticationBox->setVisible(showWindowsAuthentication);
    form->addRow(WindowsAuthenticationBox);
    layout->addWidget(AutoLoginBox);
    layout->addStretch();

    Buttons = OkCancelPanel(this);
    Buttons->SetOnClickOk([this](QObject *) { Accept(); });
    layout->addWidget(Buttons);

    QString user;
    QString password;
    bool windowsAuthentication = false;
    // ReadStoredLogin also fills the three variables, so it must run before they are copied into
    // the boxes below.
    AutoLoginBox->setChecked(
        ReadStoredLogin(m_config, m_kind, user, windowsAuthentication, password));
    UserEdit->setText(user);
    PasswordEdit->setText(password);
    WindowsAuthenticationBox->setChecked(windowsAuthentication);
    // The signal clicked comes from the user and not from setChecked, so the state loaded above
    // needs the direct call that follows.
    connect(WindowsAuthenticationBox, &QCheckBox::clicked, this, [this] { UpdateEnabling(); });
    UpdateEnabling();
    // Without the authentication box the form ends below the password box.
    if (!showWindowsAuthentication)
        adjustSize();
}

// Windows authentication needs no user and password, so their boxes are disabled while it is
// chosen. The test uses isHidden because isVisible would be false as long as the dialog itself is
// not shown, as during the call from the constructor.
void TDialogLoginInfos::UpdateEnabling()
{
    // The group box disables its contents itself while it is unchecked.
    const bool byWindows
        = !WindowsAuthenticationBox->isHidden() && WindowsAuthenticationBox->isChecked();
    UserEdit->setEnabled(!byWindows);
    PasswordEdit->setEnabled(!byWindows);
}

// Stores first and closes afterwards, so the dialog ends with OK only when the login was written.
void TDialogLoginInfos::Accept()
{
    try {
        // The texts are passed on even when the automatic login is switched off; the first flag
        // tells the two cases apart.
        WriteStoredLogin(m_config, m_kind, AutoLoginBox->isChecked(), UserEdit->text(),
            PasswordEdit->text(),
            !WindowsAuthenticationBox->isHidden() && WindowsAuthenticationBox->isChecked());
    } catch (const std::exception &e) {
        // The dialog stays open, so the user may try again or cancel.
        ShowException(e);
        return;
    }
    accept();
}

// The result of the dialog is not needed, since Accept has already written the login to the
// configuration by then. That configuration must stay valid until the dialog closes.
void ShowLoginInfoDialog(const QString &kind, bool showWindowsAuthentication, IZubConfigNat *config)
{
    if (IsNonInteractive())
        return;
    TDialogLoginInfos dialog(config, kind, showWindowsAuthentication, MainWindowOrNull());
    dialog.ShowModal();
}

#include "moc_zub_login_dialog.cpp"
