/*
 * Shows and saves the H2 driver's settings: server or local mode, folders, port, rows per
 * transaction and password. NewH2Dialog loads the driver's settings and fills the controls through
 * LoadSettings. OK reaches accept, which lets FormCloseQuery check the input, re-encrypt the
 * database files if the local password changed, write the configuration and switch the driver off
 * and on. LoadedPassword links loading and saving, since it holds the password the files are taken
 * to have. A failure on the way keeps the dialog open.
 */
#include "database/widgets/zub_dialog_h2_config.h"

#include "database/database_logging.h"
#include "database/h2lock/zub_login_info.h"
#include "database/zub_dbs_h2.h"
#include "database/zub_h2_tools.h"

#include "catalogue/zub_dbs_driver_registry.h"
#include "config/zub_config_batch.h"
#include "foundation/core/zub_exception.h"
#include "ui/widgets/zub_form_utils.h"
#include "ui/widgets/zub_message_boxes.h"
#include "ui/zub_interaction.h"
#include "ui/zub_translate.h"
#include "ui/widgets/zub_translated.h"

#include <QButtonGroup>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

// --- folder edit ------------------------------------------------------------------

TH2DirectoryEdit::TH2DirectoryEdit(const QString &dialogTitle, QWidget *parent)
    : QWidget(parent)
    , m_dialogTitle(dialogTitle)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_edit = new QLineEdit(this);
    layout->addWidget(m_edit, 1);
    m_button = new QPushButton(u"..."_s, this);
    layout->addWidget(m_button);
    connect(m_button, &QPushButton::clicked, this, [this] { Browse(); });
}

QString TH2DirectoryEdit::text() const
{
    return m_edit->text();
}

void TH2DirectoryEdit::setText(const QString &text)
{
    m_edit->setText(text);
}

void TH2DirectoryEdit::Browse()
{
    if (IsNonInteractive())
        return;
    // A cancelled folder dialog returns an empty text, and the edit then keeps its value. Qt
    // returns forward slashes, so on Windows C:/Daten is shown as C:\Daten.
    const QString folder = QFileDialog::getExistingDirectory(this, m_dialogTitle, m_edit->text());
    if (!folder.isEmpty())
        m_edit->setText(QDir::toNativeSeparators(folder));
}

// --- dialog -----------------------------------------------------------------------------

namespace
{

QLabel *NewLabel(const QString &name, const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    return label;
}

QWidget *NewPanel(const QString &name, QWidget *parent)
{
    auto *panel = new QWidget(parent);
    panel->setObjectName(name);
    return panel;
}

} // namespace

TDialogH2Config::TDialogH2Config(TZubDbsDataBaseH2 *driver, QWidget *owner)
    : TConfigureForm(owner)
    , Driver(driver)
{
    setObjectName(u"DialogH2Config"_s);
    SetCaption(TranslateW(u"!!H2-Datenbank konfigurieren"_s));
    SetHelpContext(8006);
    // OK runs FormCloseQuery, which saves.
    SaveOnOk = false;
    // Creates PanelControls, which the layout on the next line and the four panels below need.
    BuildFrame();
    auto *layout = new QVBoxLayout(PanelControls);
    layout->setContentsMargins(0, 0, 0, 0);
    // The two mode buttons sit in different panels, and Qt makes radio buttons exclude each other
    // by themselves only under one parent. The group provides that across the panels.
    auto *modes = new QButtonGroup(this);

    // server part
    PanelServer = NewPanel(u"PanelServer"_s, PanelControls);
    auto *serverLayout = new QVBoxLayout(PanelServer);
    serverLayout->setContentsMargins(0, 0, 0, 0);
    cbxServerMode = Translated(new QRadioButton(PanelServer), u"!!Server-Modus"_s);
    cbxServerMode->setObjectName(u"cbxServerMode"_s);
    modes->addButton(cbxServerMode);
    serverLayout->addWidget(cbxServerMode);
    gbxServerMode = new QGroupBox(PanelServer);
    gbxServerMode->setObjectName(u"gbxServerMode"_s);
    auto *serverGrid = new QGridLayout(gbxServerMode);
    serverGrid->addWidget(NewLabel(u"ElLabel1"_s, TranslateW(u"!!Server:"_s), gbxServerMode), 0, 0);
    edtServer = new QLineEdit(gbxServerMode);
    edtServer->setObjectName(u"edtServer"_s);
    serverGrid->addWidget(edtServer, 0, 1, 1, 3);
    lb_Database = NewLabel(u"lb_Database"_s, TranslateW(u"!!Datenbank:"_s), gbxServerMode);
    serverGrid->addWidget(lb_Database, 1, 0);
    edtServerPath = new QLineEdit(gbxServerMode);
    edtServerPath->setObjectName(u"edtServerPath"_s);
    serverGrid->addWidget(edtServerPath, 1, 1, 1, 3);
    serverGrid->addWidget(NewLabel(u"ElLabel4"_s, TranslateW(u"!!Port:"_s), gbxServerMode), 2, 0);
    edtPort = new QSpinBox(gbxServerMode);
    edtPort->setObjectName(u"edtPort"_s);
    edtPort->setRange(0, 65535);
    serverGrid->addWidget(edtPort, 2, 1);
    Lb_Port = NewLabel(u"Lb_Port"_s, u"(9299) = "_s, gbxServerMode);
    serverGrid->addWidget(Lb_Port, 2, 2);
    lb_Standard = NewLabel(u"lb_Standard"_s, TranslateW(u"!!Standard"_s), gbxServerMode);
    serverGrid->addWidget(lb_Standard, 2, 3);
    serverLayout->addWidget(gbxServerMode);
    layout->addWidget(PanelServer);

    // serialized part
    PanelLocal = NewPanel(u"PanelLocal"_s, PanelControls);
    auto *localLayout = new QVBoxLayout(PanelLocal);
    localLayout->setContentsMargins(0, 0, 0, 0);
    cbxLocalMode = Translated(new QRadioButton(PanelLocal), u"!!Lokaler Modus"_s);
    cbxLocalMode->setObjectName(u"cbxLocalMode"_s);
    modes->addButton(cbxLocalMode);
    localLayout->addWidget(cbxLocalMode);
    gbxLocalMode = new QGroupBox(PanelLocal);
    gbxLocalMode->setObjectName(u"gbxLocalMode"_s);
    auto *localGrid = new QGridLayout(gbxLocalMode);
    const QString folderTitle = TranslateW(u"!!Datenbankverzeichnis auswählen"_s);
    localGrid->addWidget(NewLabel(u"Label1"_s, TranslateW(u"!!Allgemein:"_s), gbxLocalMode), 0, 0);
    DirectoryEditData = new TH2DirectoryEdit(folderTitle, gbxLocalMode);
    DirectoryEditData->setObjectName(u"DirectoryEditData"_s);
    localGrid->addWidget(DirectoryEditData, 0, 1);
    localGrid->addWidget(
        NewLabel(u"LabelLocalDB"_s, TranslateW(u"!!Lokal:"_s), gbxLocalMode), 1, 0);
    DirectoryEditLocal = new TH2DirectoryEdit(folderTitle, gbxLocalMode);
    DirectoryEditLocal->setObjectName(u"DirectoryEditLocal"_s);
    localGrid->addWidget(DirectoryEditLocal, 1, 1);
    localLayout->addWidget(gbxLocalMode);
    layout->addWidget(PanelLocal);

    // transaction part
    PanelCoding = NewPanel(u"PanelCoding"_s, PanelControls);
    auto *codingLayout = new QHBoxLayout(PanelCoding);
    codingLayout->setContentsMargins(0, 0, 0, 0);
    codingLayout->addWidget(NewLabel(
        u"ElLabel2"_s, TranslateW(u"!!Anzahl der maximalen Datensätze pro Transaktion"_s), PanelCoding));
    EditMaxTransaktion = new QSpinBox(PanelCoding);
    EditMaxTransaktion->setObjectName(u"EditMaxTransaktion"_s);
    EditMaxTransaktion->setRange(0, 100000000);
    codingLayout->addWidget(EditMaxTransaktion);
    codingLayout->addWidget(NewLabel(u"Label2"_s, TranslateW(u"!!0 = unbegrenzt"_s), PanelCoding));
    layout->addWidget(PanelCoding);

    // password part
    PanelPassword = NewPanel(u"PanelPassword"_s, PanelControls);
    auto *passwordLayout = new QVBoxLayout(PanelPassword);
    passwordLayout->setContentsMargins(0, 0, 0, 0);
    gbxPassword = Translated(new QGroupBox(PanelPassword), u"!!Passwort"_s);
    gbxPassword->setObjectName(u"gbxPassword"_s);
    auto *passwordBox = new QVBoxLayout(gbxPassword);
    edtPassword = new QLineEdit(gbxPassword);
    edtPassword->setObjectName(u"edtPassword"_s);
    edtPassword->setEchoMode(QLineEdit::Password);
    passwordBox->addWidget(edtPassword);
    passwordLayout->addWidget(gbxPassword);
    layout->addWidget(PanelPassword);

    connect(cbxServerMode, &QRadioButton::clicked, this, [this] { cbxServerModeClick(); });
    connect(cbxLocalMode, &QRadioButton::clicked, this, [this] { cbxLocalModeClick(); });
    // Runs after the last control is created, so that the order covers them all.
    SetTabOrderByPosition(this);

    // Both questions to the user go through function members, so a caller can replace the message
    // boxes without changing FormCloseQuery.
    Confirm = [this](const QString &text) {
        return MessageBoxEx(text, mtConfirmation, mbYesNo, this, mbNo) == mrYes;
    };
    ShowErrorText = [](const QString &text) { ShowErrorMessage(text); };
}

QString TDialogH2Config::Key(const QString &value) const
{
    // Joins the driver's configuration path and the value name with a backslash; "Port" becomes
    // the path followed by \Port. Reading and writing both build their keys here, so they meet at
    // the same entry.
    return Driver->GetConfigPath() + u'\\' + value;
}

namespace
{

// Raises instead of returning null, so the callers can use the reference without a test of their
// own.
IZubConfigNat &SettingsOf(const TZubDbsDataBaseH2 *driver)
{
    IZubConfigNat *settings = driver && driver->Config() ? driver->Config()->GetSettings() : nullptr;
    if (!settings)
        throw QKException(u"H2 settings dialog: the driver has no configuration"_s);
    return *settings;
}

} // namespace

void TDialogH2Config::ApplyMode()
{
    // The server button alone decides; the local group gets the opposite state, so exactly one
    // group is enabled.
    const bool server = cbxServerMode->isChecked();
    gbxServerMode->setEnabled(server);
    gbxLocalMode->setEnabled(!server);
}

void TDialogH2Config::cbxServerModeClick()
{
    cbxServerMode->setChecked(true);
    cbxLocalMode->setChecked(false);
    ApplyMode();
    if (ServerModeOnly) {
        edtServerPath->clear();
        for (QWidget *control : { static_cast<QWidget *>(edtServerPath),
                 static_cast<QWidget *>(lb_Database), static_cast<QWidget *>(Lb_Port),
                 static_cast<QWidget *>(lb_Standard) })
            control->hide();
    }
}

void TDialogH2Config::cbxLocalModeClick()
{
    // In an exclusive group Qt ignores unchecking the checked button; it is the next line that
    // moves the mark. The handler therefore also works when it is called directly.
    cbxServerMode->setChecked(false);
    cbxLocalMode->setChecked(true);
    ApplyMode();
    if (ServerModeOnly) {
        for (QWidget *control : { static_cast<QWidget *>(edtServerPath),
                 static_cast<QWidget *>(lb_Database), static_cast<QWidget *>(Lb_Port),
                 static_cast<QWidget *>(lb_Standard) })
            control->show();
    }
}

void TDialogH2Config::LoadSettings()
{
    IZubConfigNat &settings = SettingsOf(Driver);
    // The options ServerModeOnly, UseConfiguredServer, the defaults and ShowPasswordPanel are read
    // during this call, so a creator that changes them has to do so before loading.
    PanelLocal->setVisible(!ServerModeOnly);
    PanelServer->setVisible(true);
    SetCaptionTranslated(lb_Database, u"!!Datenbank:"_s);
    if (!ServerModeOnly) {
        const bool server = settings.ReadBool(Key(u"ServerMode"_s), false);
        cbxServerMode->setChecked(server);
        cbxLocalMode->setChecked(!server);
        cbxServerMode->setVisible(true);
        gbxServerMode->setTitle(QString());
    } else {
        // Without the local part there is no choice to offer: the button is checked but hidden,
        // and its text moves to the group's title.
        cbxServerMode->setChecked(true);
        cbxLocalMode->setChecked(false);
        cbxServerMode->setVisible(false);
        gbxServerMode->setTitle(cbxServerMode->text());
    }
    ApplyMode();

    DirectoryEditData->setText(settings.ReadFileName(Key(u"Verzeichnis\\Data"_s), u"Data"_s));
    // Without an entry of its own the local folder follows the general one, so the general edit
    // has to be filled first.
    DirectoryEditLocal->setText(
        settings.ReadFileName(Key(u"Verzeichnis\\Local"_s), DirectoryEditData->text()));
    edtServer->setText(settings.ReadString(Key(u"Server"_s), QString()));
    edtPort->setValue(settings.ReadInteger(Key(u"Port"_s), h2::DefaultPort));
    QString serverPath = settings.ReadString(Key(u"ServerPath"_s), QString());
    // An empty entry counts like a missing one and gives way to the creator's default.
    if (serverPath.isEmpty())
        serverPath = DefaultServerPath;
    edtServerPath->setText(serverPath);
    // Replaces only the server and port just read; the server path keeps its value.
    if (!UseConfiguredServer) {
        edtServer->setText(DefaultServer);
        bool ok = false;
        const int port = DefaultPort.trimmed().toInt(&ok);
        // A text that is no number, or an empty one, gives the driver's default port. The spin box
        // limits the rest to its range: "9300" gives 9300, "70000" gives 65535.
        edtPort->setValue(ok ? port : h2::DefaultPort);
    }
    // Loading can therefore write to the configuration: the folder is stored through WriteFileName
    // and read back for display.
    if (DirectoryEditData->text() == u"Data"_s) {
        // Nothing configured: the edit shows the absolute folder it means.
        settings.WriteFileName(Key(u"Verzeichnis\\Data"_s), u"Data"_s);
        DirectoryEditData->setText(settings.ReadFileName(Key(u"Verzeichnis\\Data"_s), u"Data"_s));
    }
    EditMaxTransaktion->setValue(Driver->MaxTransactionRows());

    PanelPassword->setVisible(ShowPasswordPanel);
    // Kept beside the edit so that FormCloseQuery can tell whether the user changed the password,
    // and has the old one for the conversion.
    LoadedPassword = GetSecretStore()->ReadSecret(settings, Key(u"Password"_s));
    edtPassword->setText(LoadedPassword);
    // The panels shown or hidden above change the space the dialog needs.
    adjustSize();
}

void TDialogH2Config::WriteConfiguration()
{
    IZubConfigNat &settings = SettingsOf(Driver);
    // Groups the writes into one update of the configuration. The driver's transaction settings
    // are saved inside it too.
    zubconfig::InUpdate(settings, [&] {
        settings.WriteBool(Key(u"ServerMode"_s), cbxServerMode->isChecked());
        settings.WriteString(Key(u"Server"_s), edtServer->text());
        settings.WriteInteger(Key(u"Port"_s), edtPort->value());
        settings.WriteString(Key(u"ServerPath"_s), edtServerPath->text());
        settings.WriteFileName(Key(u"Verzeichnis\\Data"_s), DirectoryEditData->text());
        // An emptied local folder takes over the general one, and the edit shows what is stored.
        if (DirectoryEditLocal->text().isEmpty())
            DirectoryEditLocal->setText(DirectoryEditData->text());
        settings.WriteFileName(Key(u"Verzeichnis\\Local"_s), DirectoryEditLocal->text());
        // isHidden asks whether the panel itself was hidden, whereas isVisible would also be false
        // while a window around it is not shown. With the panel hidden the stored password stays
        // untouched.
        if (!PanelPassword->isHidden() && edtPassword->isEnabled()) {
            // An empty password removes the stored one.
            GetSecretStore()->WriteSecret(settings, Key(u"Password"_s), edtPassword->text());
        }
        Driver->SetMaxTransactionRows(EditMaxTransaktion->value());
        Driver->SaveTransactionSettings();
    });
}

bool TDialogH2Config::DriverConnected() const
{
    return Driver->IsConnected();
}

void TDialogH2Config::SetDriverConnected(bool open)
{
    QString user;
    QString password;
    Driver->SetConnected(open, user, password, false, false, true);
}

void TDialogH2Config::SaveSettings()
{
    WriteConfiguration();
    // Off and on again, so that the new settings take effect.
    const bool connected = DriverConnected();
    // The state was read before switching off, so a driver that was off stays off.
    SetDriverConnected(false);
    SetDriverConnected(connected);
}

bool TDialogH2Config::CatalogueExists() const
{
    // Looks for the database file in the folder now in the edit, not the configured one; a
    // directory of that name does not count.
    return QFileInfo(QDir(DirectoryEditData->text())
                         .filePath(QString::fromUtf16(h2::DataName) + u".mv.db"_s))
        .isFile();
}

QString TDialogH2Config::ForbiddenServerPathCharacters()
{
    // Slashes, colon and dot are among them, so a path or a file name with an extension is
    // refused; letters, digits and the underscore pass.
    return u"@!#$%&()+,-./:;=[\\]^`{}~"_s;
}

QString TDialogH2Config::FindForbiddenCharacters(const QString &serverPath)
{
    const QString forbidden = ForbiddenServerPathCharacters();
    QStringList found;
    // Walks from the end and takes each character once, so the list is in reverse order: "a.b-c."
    // gives ". -".
    for (qsizetype i = serverPath.size() - 1; i >= 0; --i) {
        const QString character(serverPath.at(i));
        if (forbidden.contains(character) && !found.contains(character))
            found.append(character);
    }
    return found.join(u' ');
}

void TDialogH2Config::CheckData(bool &ok, QStringList &messages)
{
    // The database name matters only in server mode; in local mode its text is not checked.
    if (!cbxServerMode->isChecked())
        return;
    const QString found = FindForbiddenCharacters(edtServerPath->text());
    if (found.isEmpty())
        return;
    // ok is only ever set to false here, never to true, so the caller has to start with true.
    ok = false;
    messages.append(
        TranslateW(u"!!Es sind folgende Zeichen für den Datenbanknamen nicht erlaubt"_s)
        + u"\r\n"_s + found);
}

bool TDialogH2Config::FormCloseQuery()
{
    bool valid = true;
    QStringList messages;
    CheckData(valid, messages);
    if (!valid) {
        ShowErrorText(messages.join(u"\r\n"_s));
        // The edit can be disabled or hidden, and focus would then go nowhere useful.
        if (edtServerPath->isEnabled() && edtServerPath->isVisible())
            edtServerPath->setFocus();
        return false;
    }

    const QString newPassword = edtPassword->text();
    const QString dataFolder = DirectoryEditData->text();
    const QString dataName = QString::fromUtf16(h2::DataName);
    // Conversion is needed only when local files exist and their password really changes. In
    // server mode, with the password panel hidden, or before the database file has been created,
    // the new password is just stored.
    const bool reencrypt = cbxLocalMode->isChecked() && !PanelPassword->isHidden()
        && edtPassword->isEnabled() && newPassword != LoadedPassword && CatalogueExists();
    // Read before the driver is switched off for the conversion, since afterwards the answer would
    // be lost.
    const bool wasConnected = DriverConnected();
    // Swallows and logs its own errors: it runs after something else has failed, and a second
    // exception would hide the first one from the user.
    const auto restoreConnection = [&] {
        try {
            SetDriverConnected(wasConnected);
        } catch (const std::exception &e) {
            qCWarning(lcDatabase).noquote()
                << "H2 settings: the driver cannot be switched on again:" << GetExceptionMessage(e);
        }
    };
    if (reencrypt) {
        // Refusing leaves files, configuration and connection as they were, and the dialog stays
        // open.
        if (!Confirm(TranslateW(u"!!Passwort wurde geändert. Datenbank muß konvertiert werden!"_s)
                + u"\r\n"_s + TranslateW(u"!!Möchten Sie fortfahren?"_s)))
            return false;
        // The tool needs the files closed.
        SetDriverConnected(false);
        // The files are converted before the configuration is written. If this fails, the
        // configuration still holds the old password and only the connection has to be restored.
        if (!ChangeEncryption(dataFolder, dataName, LoadedPassword, newPassword)) {
            restoreConnection();
            ShowErrorText(TranslateW(
                u"!!Die Verschlüsselung der Datenbank konnte nicht geändert werden"_s));
            return false;
        }
    }
    try {
        WriteConfiguration();
    } catch (...) {
        // Without a conversion the driver has not been touched yet, so there is nothing to take
        // back.
        if (reencrypt) {
            // The files go back to the password the configuration still holds.
            if (!ChangeEncryption(dataFolder, dataName, newPassword, LoadedPassword)) {
                qCCritical(lcDatabase)
                    << "H2 settings: the former file password could not be restored";
            }
            restoreConnection();
        }
        // The original error goes on to accept, which shows it and keeps the dialog open.
        throw;
    }
    // Set before the driver is switched on, because that can raise and leave the dialog open. A
    // second OK then sees an unchanged password and does not convert the files again.
    LoadedPassword = newPassword;
    if (reencrypt) {
        // The driver is already off from the conversion, so it only returns to its earlier state;
        // the other branch has to switch it off first.
        SetDriverConnected(wasConnected);
    } else {
        const bool connected = DriverConnected();
        SetDriverConnected(false);
        SetDriverConnected(connected);
    }
    return true;
}

void TDialogH2Config::accept()
{
    try {
        if (!FormCloseQuery())
            return;
    } catch (const std::exception &e) {
        // Exceptions must not leave a Qt event handler. Returning without the base accept keeps
        // the dialog open with its entries.
        ShowException(e);
        return;
    }
    TConfigureForm::accept();
}

// --- registration ----------------------------------------------------------------------

namespace
{

std::unique_ptr<TDialogH2Config> NewH2Dialog(TZubDbsDataBase &driver)
{
    auto *h2 = dynamic_cast<TZubDbsDataBaseH2 *>(&driver);
    if (!h2)
        throw QKException(u"settings dialog: driver of another kind"_s);
    // Comes before LoadSettings, which shows the driver's MaxTransactionRows.
    h2->LoadDriverSettings();
    auto dialog = std::make_unique<TDialogH2Config>(h2);
    // The options still have their initial values here, so a caller that changes them on the
    // returned dialog has to call LoadSettings again.
    dialog->LoadSettings();
    return dialog;
}

} // namespace

void RegisterH2DriverDialog()
{
    // Registers two ways in: the first runs the dialog modally and frees it afterwards, the second
    // hands an unshown dialog to the caller, who owns it and can embed its controls.
    TZubDbsDriverRegistry::RegisterSettingsDialog(
        ZubDbsKind::H2.toString(),
        [](TZubDbsDataBase &driver) {
            // A modal dialog would wait forever with nobody to answer. The second callback has no
            // such test, as it only builds the dialog.
            if (IsNonInteractive())
                return;
            NewH2Dialog(driver)->ShowModal();
        },
        [](TZubDbsDataBase &driver) -> std::unique_ptr<QObject> { return NewH2Dialog(driver); });
}

#include "moc_zub_dialog_h2_config.cpp"
