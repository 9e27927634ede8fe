/*
 * Builds a form with one page per protocol over a single settings object, m_settings, and moves
 * values between that object, the controls and the configuration. SetTarget names the entry first;
 * showing the window then loads it and fills the controls. Leaving an edit copies the controls
 * back into m_settings, and OK copies them once more before it writes. The proxy edits are blank
 * while no manual proxy is chosen, so m_settings, not the controls, is what remembers those values
 * in the meantime.
 */
#include "update/widgets/zub_connection_cfg_dialog.h"

#include "update/widgets/zub_update_folder_choice.h"

#include "config/zub_config.h"
#include "config/zub_config_batch.h"
#include "ui/widgets/zub_button_panel.h"
#include "ui/widgets/zub_message_boxes.h"
#include "ui/widgets/zub_title.h"
#include "ui/zub_pictures.h"
#include "ui/zub_translate.h"
#include "foundation/io/zub_paths.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QScopeGuard>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace
{

// Adds one labelled row and returns its edit. The parent comes from the layout, so the layout must
// already be installed on its group box; otherwise the edit would start without a parent. Masking
// changes only what is displayed: text() still returns what was typed.
QLineEdit *AddEdit(
    QFormLayout *layout, const QString &name, const QString &label, bool masked = false)
{
    auto *edit = new QLineEdit(layout->parentWidget());
    edit->setObjectName(name);
    if (masked)
        edit->setEchoMode(QLineEdit::Password);
    layout->addRow(label, edit);
    return edit;
}

QGroupBox *Group(QWidget *parent, const QString &name, const QString &title)
{
    auto *group = new QGroupBox(title, parent);
    group->setObjectName(name);
    return group;
}

} // namespace

TFormConnectionCfg::TFormConnectionCfg(QWidget *owner)
    : TZubForm(owner)
{
    setObjectName(u"FormConnectionCfg"_s);
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
    SetHelpContext(8049);
    auto *layout = new QVBoxLayout(this);
    QKTitle = new TQKTitle(this);
    QKTitle->setObjectName(u"QKTitle"_s);
    QKTitle->SetAlign(TQKTitle::alTop);
    QKTitle->SetTitleStyle(tsFlat);
    QKTitle->setFixedHeight(ScaleValue(50));
    layout->addWidget(QKTitle);

    PC_Protocol = new QTabWidget(this);
    PC_Protocol->setObjectName(u"PC_Protocol"_s);
    layout->addWidget(PC_Protocol, 1);

    // HTTP and HTTPS
    ElTabHttp = new QWidget(PC_Protocol);
    ElTabHttp->setObjectName(u"ElTabHttp"_s);
    auto *httpPage = new QVBoxLayout(ElTabHttp);
    QGroupBox *gbHttp = Group(ElTabHttp, u"gb_Http"_s, u"!!Http-Zugang"_s);
    auto *httpForm = new QFormLayout(gbHttp);
    ed_BasisUrl = AddEdit(httpForm, u"ed_BasisUrl"_s, u"!!Basis-URL"_s);
    Grp_Https = Group(gbHttp, u"Grp_Https"_s, u"!!Einstellungen zu Https"_s);
    auto *httpsForm = new QFormLayout(Grp_Https);
    ed_HttpUser = AddEdit(httpsForm, u"ed_HttpUser"_s, u"!!Benutzerkennung"_s);
    ed_HttpPass = AddEdit(httpsForm, u"ed_HttpPass"_s, u"!!Passwort"_s, true);
    cb_withCert = new QCheckBox(u"!!mit Zertifikatüberprüfung"_s, Grp_Https);
    cb_withCert->setObjectName(u"cb_withCert"_s);
    httpsForm->addRow(cb_withCert);
    // the authority of an own server's certificate (PEM file)
    ed_CaFile = AddEdit(httpsForm, u"ed_CaFile"_s, u"!!Eigene Zertifizierungsstelle (PEM-Datei)"_s);
    httpForm->addRow(Grp_Https);
    httpPage->addWidget(gbHttp);
    QGroupBox *gbxHttpProxy = Group(ElTabHttp, u"gbxHttpProxy"_s, u"!!Proxy-Einstellungen"_s);
    auto *httpProxy = new QVBoxLayout(gbxHttpProxy);
    cbxAutoProxyHttp
        = new QCheckBox(u"!!Proxy-Einstellungen des Systems verwenden"_s, gbxHttpProxy);
    cbxAutoProxyHttp->setObjectName(u"cbxAutoProxyHttp"_s);
    httpProxy->addWidget(cbxAutoProxyHttp);
    Grp_HttpProxy = Group(gbxHttpProxy, u"Grp_HttpProxy"_s, u"!!Manuelle Proxy-Konfiguration"_s);
    // A checkable group box disables its children while it is unchecked, so the proxy edits accept
    // input only for a manual proxy.
    Grp_HttpProxy->setCheckable(true);
    Grp_HttpProxy->setChecked(false);
    auto *httpProxyForm = new QFormLayout(Grp_HttpProxy);
    ed_HttpProxySrv = AddEdit(httpProxyForm, u"ed_HttpProxySrv"_s, u"!!Server"_s);
    ed_HttpProxyPort = AddEdit(httpProxyForm, u"ed_HttpProxyPort"_s, u"!!Port"_s);
    ed_HttpProxyUser = AddEdit(httpProxyForm, u"ed_HttpProxyUser"_s, u"!!Benutzerkennung"_s);
    ed_HttpProxyPassword = AddEdit(httpProxyForm, u"ed_HttpProxyPassword"_s, u"!!Passwort"_s, true);
    httpProxy->addWidget(Grp_HttpProxy);
    httpPage->addWidget(gbxHttpProxy);
    httpPage->addStretch();
    // The order of the addTab calls matters: showEvent turns the stored protocol number into a
    // page index and SaveSettings turns the index back. HTTP is 0, FTP is 1 and the file system is
    // 2; moving a page would change the meaning of stored settings.
    PC_Protocol->addTab(ElTabHttp, u"!!Http/Https"_s);

    // FTP
    ElTabFtp = new QWidget(PC_Protocol);
    ElTabFtp->setObjectName(u"ElTabFtp"_s);
    auto *ftpPage = new QVBoxLayout(ElTabFtp);
    QGroupBox *gbFtp = Group(ElTabFtp, u"gb_Ftp"_s, u"!!FTP-Zugang"_s);
    auto *ftpForm = new QFormLayout(gbFtp);
    ed_Ftpserver = AddEdit(ftpForm, u"ed_Ftpserver"_s, u"!!FTP-Server"_s);
    ed_FtpUser = AddEdit(ftpForm, u"ed_FtpUser"_s, u"!!FTP-Benutzerkennung"_s);
    Ed_FtpPass = AddEdit(ftpForm, u"Ed_FtpPass"_s, u"!!FTP-Passwort"_s, true);
    ed_FtpPort = AddEdit(ftpForm, u"ed_FtpPort"_s, u"!!FTP-Port"_s);
    Ed_FTPFolder = AddEdit(ftpForm, u"Ed_FTPFolder"_s, u"!!FTP-Ordner"_s);
    cb_FtpPassive = new QCheckBox(u"!!Passiv-Modus"_s, gbFtp);
    cb_FtpPassive->setObjectName(u"cb_FtpPassive"_s);
    ftpForm->addRow(cb_FtpPassive);
    cb_FtpPlainLogin
        = new QCheckBox(u"!!Anmeldung ohne Verschlüsselung erlauben, wenn der Server kein TLS bietet"_s,
            gbFtp);
    cb_FtpPlainLogin->setObjectName(u"cb_FtpPlainLogin"_s);
    ftpForm->addRow(cb_FtpPlainLogin);
    ftpPage->addWidget(gbFtp);
    QGroupBox *gbxFtpProxy = Group(ElTabFtp, u"gbxFtpProxy"_s, u"!!Proxy-Einstellungen"_s);
    auto *ftpProxy = new QVBoxLayout(gbxFtpProxy);
    cbxAutoProxyFtp = new QCheckBox(u"!!Automatische Proxy-Konfiguration"_s, gbxFtpProxy);
    cbxAutoProxyFtp->setObjectName(u"cbxAutoProxyFtp"_s);
    ftpProxy->addWidget(cbxAutoProxyFtp);
    grp_FtpProxy = Group(gbxFtpProxy, u"grp_FtpProxy"_s, u"!!Manuelle Proxy-Konfiguration"_s);
    grp_FtpProxy->setCheckable(true);
    grp_FtpProxy->setChecked(false);
    auto *ftpProxyForm = new QFormLayout(grp_FtpProxy);
    ed_FtpProxySrv = AddEdit(ftpProxyForm, u"ed_FtpProxySrv"_s, u"!!Server"_s);
    ed_FtpProxyPort = AddEdit(ftpProxyForm, u"ed_FtpProxyPort"_s, u"!!Port"_s);
    ed_FtpProxyUser = AddEdit(ftpProxyForm, u"ed_FtpProxyUser"_s, u"!!Benutzerkennung"_s);
    ed_FtpProxyPassword = AddEdit(ftpProxyForm, u"ed_FtpProxyPassword"_s, u"!!Passwort"_s, true);
    ftpProxy->addWidget(grp_FtpProxy);
    ftpPage->addWidget(gbxFtpProxy);
    ftpPage->addStretch();
    PC_Protocol->addTab(ElTabFtp, u"!!FTP"_s);

    // the file system
    ElTabFile = new QWidget(PC_Protocol);
    ElTabFile->setObjectName(u"ElTabFile"_s);
    auto *filePage = new QVBoxLayout(ElTabFile);
    QGroupBox *gbFile = Group(ElTabFile, u"gb_file"_s, u"!!Dateisystem"_s);
    auto *fileForm = new QFormLayout(gbFile);
    QToolButton *browse = nullptr;
    // CreateFolderEdit sets ed_Dir by reference, so the object name can be given only after this
    // call.
    fileForm->addRow(u"!!Basis-Verzeichnis"_s,
        CreateFolderEdit(gbFile, u"!!Wählen Sie einen Ordner"_s, ed_Dir, browse));
    ed_Dir->setObjectName(u"ed_Dir"_s);
    filePage->addWidget(gbFile);
    filePage->addStretch();
    PC_Protocol->addTab(ElTabFile, u"!!Dateisystem"_s);

    ButtonPanel = new TQKButtonPanel(this);
    ButtonPanel->setObjectName(u"ButtonPanel"_s);
    ButtonPanel->SetButtonsVisible({ btOK, btAbbrechen });
    ButtonPanel->SetCustomButtonsLeft(true);
    btnReset = ButtonPanel->AddCustomButton(u"btnReset"_s, u"!!Zurücksetzen"_s, 100);
    btnReset->OnClick = [this](QObject *) { ResetClick(); };
    // Saving comes before accept, so the settings are already written when exec returns Accepted
    // to ShowConnectionDialog.
    ButtonPanel->SetOnClickOk([this](QObject *) {
        SaveSettings();
        accept();
    });
    ButtonPanel->SetOnClickAbbrechen([this](QObject *) { reject(); });
    layout->addWidget(ButtonPanel);

    // every edit copies the controls when the user leaves it
    for (QLineEdit *edit : findChildren<QLineEdit *>())
        connect(edit, &QLineEdit::editingFinished, this, [this] {
            // ShowSettings fills the edits one after another. A copy taken halfway would put the
            // old text of the edits not yet filled into m_settings, and ShowSettings would then
            // read that text back.
            if (!m_filling)
                ed_Exit();
        });
    connect(PC_Protocol, &QTabWidget::currentChanged, this, [this] { MarkTabs(); });
    // clicked is emitted for user actions but not for setChecked. The handlers can therefore
    // correct a box without being called again, and code that sets a box must call the handler
    // itself, as ShowSettings does for the proxy boxes.
    connect(cbxAutoProxyHttp, &QCheckBox::clicked, this, [this] { cbxAutoProxyHttpClick(); });
    connect(cb_withCert, &QCheckBox::clicked, this, [this] { cb_withCertClick(); });
    connect(cb_FtpPlainLogin, &QCheckBox::clicked, this, [this] { cb_FtpPlainLoginClick(); });
    connect(Grp_HttpProxy, &QGroupBox::clicked, this, [this] { Grp_HttpProxyClick(); });
    connect(cbxAutoProxyFtp, &QCheckBox::clicked, this, [this] { cbxAutoProxyFtpClick(); });
    connect(grp_FtpProxy, &QGroupBox::clicked, this, [this] { grp_FtpProxyClick(); });
    InitForm();
    resize(520, 480);
}

TFormConnectionCfg::~TFormConnectionCfg() = default;

// Only remembers the target; nothing is read here. Call it before the dialog is shown, because
// showEvent loads with these values.
void TFormConnectionCfg::SetTarget(const QString &key, TConnectionConfigType direction,
    bool hideFtpAndFile, const QString &userKey)
{
    m_key = key;
    m_direction = direction;
    m_hidePages = hideFtpAndFile;
    m_userKey = userKey;
}

// Loads the target and then fits the window to it: caption, reset button, page and tab marks. The
// page choice depends on m_settings.Protocol, so LoadSettings has to come first.
void TFormConnectionCfg::showEvent(QShowEvent *event)
{
    TZubForm::showEvent(event);
    LoadSettings();
    QString direction;
    if (m_direction == umDownload)
        direction = TranslateW(u"!!Download"_s);
    else if (m_direction == umUpload)
        direction = TranslateW(u"!!Upload"_s);
    // A direction other than umDownload or umUpload leaves its word in the caption empty.
    QKTitle->SetCaption(TranslateW(u"!!Konfiguration"_s) + u' ' + direction + u"..."_s);
    Grp_Https->setVisible(true);
    btnReset->setVisible(CanReset() && !GetConfig()->IsAuthoringMode());
    // the page of the loaded protocol, the other pages marked gray
    PC_Protocol->setCurrentIndex(0);
    // Page 0 was chosen beforehand as the fallback. A stored protocol of 1 opens the FTP page,
    // while a number outside 0 to 2 fails the range check and leaves the HTTP page open.
    const int page = int(m_settings.Protocol);
    if (page >= 0 && page < PC_Protocol->count())
        PC_Protocol->setCurrentIndex(page);
    PC_Protocol->setTabVisible(1, !m_hidePages);
    // the file page stays offered in any case
    PC_Protocol->setTabVisible(2, true);
    // currentChanged is not emitted when the page index stays the same, for example 0 to 0, so the
    // marks are set here explicitly.
    MarkTabs();
}

// Resetting needs a user layer above the delivered values: either a separate user key or a base
// key that contains USER. The search is case-sensitive and matches anywhere in the key, so
// USER\Update qualifies and User\Update does not.
bool TFormConnectionCfg::CanReset() const
{
    return !m_userKey.isEmpty() || m_key.contains(u"USER"_s);
}

void TFormConnectionCfg::MarkTabs()
{
    const QIcon green = GetNamedIcon(u"ImgGreenMarker_12"_s);
    const QIcon gray = GetNamedIcon(u"ImgGrayMarker_12"_s);
    for (int i = 0; i < PC_Protocol->count(); ++i)
        PC_Protocol->setTabIcon(i, i == PC_Protocol->currentIndex() ? green : gray);
}

// Replaces m_settings and refills the controls, so edits not yet saved are lost. The choice
// between the two loads must match the choice between the two saves in SaveSettings: a user key
// selects LoadFollowingDelivered here and SaveWithSnapshot there.
void TFormConnectionCfg::LoadSettings()
{
    TZubConfig &config = *GetConfig();
    if (!m_userKey.isEmpty())
        m_settings.LoadFollowingDelivered(config, m_key, m_direction, m_userKey);
    else
        m_settings.Load(config, m_key, m_direction);
    ShowSettings();
}

void TFormConnectionCfg::ShowSettings()
{
    m_filling = true;
    // The guard clears the flag on every way out of the function; if it stayed set, leaving an
    // edit would no longer copy anything and the two warning questions would not be asked.
    const auto done = qScopeGuard([this] { m_filling = false; });
    const TConnectionConfig &s = m_settings;
    ed_BasisUrl->setText(s.HttpUrl);
    ed_HttpUser->setText(s.HttpUserId);
    ed_HttpPass->setText(s.HttpPassword);
    cb_withCert->setChecked(s.HttpWithCert);
    ed_CaFile->setText(s.CaFile);
    cb_FtpPlainLogin->setChecked(s.FtpAllowPlainLogin);
    cbxAutoProxyHttp->setChecked(s.HttpProxyAutoDetect);
    Grp_HttpProxy->setChecked(s.HttpWithProxy);
    // The handlers run after both boxes are set because they derive the enabled state and the
    // proxy edits from them. If the stored settings have automatic and manual proxy both on,
    // automatic wins and the manual group is unchecked.
    cbxAutoProxyHttpClick();
    Grp_HttpProxyClick();
    ed_Ftpserver->setText(s.FtpServer);
    ed_FtpUser->setText(s.FtpUserId);
    Ed_FtpPass->setText(s.FtpPassword);
    ed_FtpPort->setText(s.FtpPort);
    Ed_FTPFolder->setText(s.FtpFolder);
    cb_FtpPassive->setChecked(s.FtpPassive);
    cbxAutoProxyFtp->setChecked(s.FtpProxyAutoDetect);
    grp_FtpProxy->setChecked(s.FtpWithProxy);
    cbxAutoProxyFtpClick();
    grp_FtpProxyClick();
    ed_Dir->setText(s.FileFolder);
}

// Asks only when the user switches the check off; switching it on needs no question. The box has
// already changed when this runs, so refusing means setting it back.
void TFormConnectionCfg::cb_withCertClick()
{
    if (m_filling || cb_withCert->isChecked())
        return;
    // without the check anyone on the way can pose as the server
    const QString question
        = TranslateW(u"!!Ohne Zertifikatüberprüfung kann sich jeder auf dem Weg als der Server "
                     u"ausgeben. Wollen Sie die Überprüfung wirklich ausschalten?"_s);
    // No is the preset button, and every result other than yes restores the check.
    if (MessageBoxEx(question, mtWarning, mbYesNo, this, mbNo) != mrYes)
        cb_withCert->setChecked(true);
}

// Mirror image of cb_withCertClick: here ticking is the step that needs consent, and every result
// other than yes removes the tick again.
void TFormConnectionCfg::cb_FtpPlainLoginClick()
{
    if (m_filling || !cb_FtpPlainLogin->isChecked())
        return;
    const QString question
        = TranslateW(u"!!Ohne Verschlüsselung werden Benutzerkennung und Passwort lesbar "
                     u"übertragen. Wollen Sie das wirklich erlauben?"_s);
    if (MessageBoxEx(question, mtWarning, mbYesNo, this, mbNo) != mrYes)
        cb_FtpPlainLogin->setChecked(false);
}

// The system proxy and the manual proxy exclude each other: ticking the box unchecks and disables
// the manual group. Unticking it only enables the group again; the user still has to check it.
void TFormConnectionCfg::cbxAutoProxyHttpClick()
{
    const bool system = cbxAutoProxyHttp->isChecked();
    Grp_HttpProxy->setEnabled(!system);
    if (system)
        Grp_HttpProxy->setChecked(false);
    // Must follow the changes above, since it reads both the enabled and the checked state of the
    // group.
    Grp_HttpProxyClick();
}

// Shows the remembered proxy values for a manual proxy and blanks the edits otherwise. m_settings
// is not touched, so a host such as proxy1 that was copied before disappears when the group is
// unchecked and returns when it is checked again.
void TFormConnectionCfg::Grp_HttpProxyClick()
{
    const bool manual = Grp_HttpProxy->isEnabled() && Grp_HttpProxy->isChecked();
    ed_HttpProxySrv->setText(manual ? m_settings.HttpProxyHost : QString());
    ed_HttpProxyPort->setText(manual ? m_settings.HttpProxyPort : QString());
    ed_HttpProxyUser->setText(manual ? m_settings.HttpProxyUserId : QString());
    ed_HttpProxyPassword->setText(manual ? m_settings.HttpProxyPassword : QString());
}

// Same exclusion as cbxAutoProxyHttpClick, for the FTP page.
void TFormConnectionCfg::cbxAutoProxyFtpClick()
{
    const bool automatic = cbxAutoProxyFtp->isChecked();
    grp_FtpProxy->setEnabled(!automatic);
    if (automatic)
        grp_FtpProxy->setChecked(false);
    grp_FtpProxyClick();
}

// Fills or blanks the FTP proxy edits from m_settings in the same way as Grp_HttpProxyClick.
void TFormConnectionCfg::grp_FtpProxyClick()
{
    const bool manual = grp_FtpProxy->isEnabled() && grp_FtpProxy->isChecked();
    ed_FtpProxySrv->setText(manual ? m_settings.FtpProxyHost : QString());
    ed_FtpProxyPort->setText(manual ? m_settings.FtpProxyPort : QString());
    ed_FtpProxyUser->setText(manual ? m_settings.FtpProxyUserId : QString());
    ed_FtpProxyPassword->setText(manual ? m_settings.FtpProxyPassword : QString());
    // a manual FTP proxy works in passive mode only
    cb_FtpPassive->setEnabled(!grp_FtpProxy->isChecked());
    if (grp_FtpProxy->isChecked())
        cb_FtpPassive->setChecked(true);
}

// Collects the controls of all pages, not just of the edit that was left or the page in front. The
// protocol is not among them; SaveSettings takes it from the current page.
void TFormConnectionCfg::ed_Exit()
{
    TConnectionConfig &s = m_settings;
    s.HttpUrl = ed_BasisUrl->text();
    s.HttpUserId = ed_HttpUser->text();
    s.HttpPassword = ed_HttpPass->text();
    s.HttpProxyAutoDetect = cbxAutoProxyHttp->isChecked();
    s.HttpWithProxy = Grp_HttpProxy->isChecked();
    // an unchecked manual proxy keeps the stored values
    if (s.HttpWithProxy) {
        // Without the condition, the blanks that Grp_HttpProxyClick puts into the edits would
        // overwrite the remembered values.
        s.HttpProxyHost = ed_HttpProxySrv->text();
        s.HttpProxyPort = ed_HttpProxyPort->text();
        s.HttpProxyUserId = ed_HttpProxyUser->text();
        s.HttpProxyPassword = ed_HttpProxyPassword->text();
    }
    s.HttpWithCert = cb_withCert->isChecked();
    // Blanks around a pasted path are dropped; the passwords, by contrast, are taken exactly as
    // typed.
    s.CaFile = ed_CaFile->text().trimmed();
    s.FtpAllowPlainLogin = cb_FtpPlainLogin->isChecked();
    s.FtpServer = ed_Ftpserver->text();
    s.FtpUserId = ed_FtpUser->text();
    s.FtpPassword = Ed_FtpPass->text();
    s.FtpPort = ed_FtpPort->text();
    s.FtpFolder = Ed_FTPFolder->text();
    // the passive box the manual proxy forced on is not the user's choice
    if (!s.FtpWithProxy)
        s.FtpPassive = cb_FtpPassive->isChecked();
    s.FtpProxyAutoDetect = cbxAutoProxyFtp->isChecked();
    s.FtpWithProxy = grp_FtpProxy->isChecked();
    if (s.FtpWithProxy) {
        s.FtpProxyHost = ed_FtpProxySrv->text();
        s.FtpProxyPort = ed_FtpProxyPort->text();
        s.FtpProxyUserId = ed_FtpProxyUser->text();
        s.FtpProxyPassword = ed_FtpProxyPassword->text();
    }
    s.FileFolder = WithoutTrailingSeparators(ed_Dir->text());
}

// Copies first because clicking a check box does not call ed_Exit: a box changed after the last
// edit was left would otherwise be missing from what is written.
void TFormConnectionCfg::SaveSettings()
{
    ed_Exit();
    TZubConfig &config = *GetConfig();
    zubconfig::InUpdate(config, [&] {
        // With no page at all, currentIndex would be -1, which is no protocol; the loaded one is
        // then kept.
        if (PC_Protocol->count() > 0)
            m_settings.Protocol = TQKebCopyProtocol(PC_Protocol->currentIndex());
        if (!m_userKey.isEmpty())
            m_settings.SaveWithSnapshot(config, m_key, m_direction, m_userKey);
        else
            m_settings.Save(config, m_key, m_direction);
    });
}

// Loads again while the USER file is switched off, so the values come from what lies beneath it.
// Only m_settings and the controls change: OK writes the result, and cancel leaves the stored
// settings as they were.
void TFormConnectionCfg::ResetClick()
{
    if (!CanReset())
        return;
    TZubConfig &config = *GetConfig();
    config.SetConfigFileDisabled(u"USER"_s, true);
    // Switches the USER file on again on every way out, but only after LoadSettings has read; left
    // off, it would stay ignored for the later reads of this configuration.
    const auto enable = qScopeGuard([&] { config.SetConfigFileDisabled(u"USER"_s, false); });
    LoadSettings();
}

// The target is set between construction and exec because exec shows the window, and showing it
// loads the settings.
bool ShowConnectionDialog(QWidget *owner, const QString &caption, const QString &key,
    TConnectionConfigType direction, bool hideFtpAndFile, const QString &userKey)
{
    TFormConnectionCfg dialog(owner);
    dialog.setWindowTitle(TranslateW(caption));
    dialog.SetTarget(key, direction, hideFtpAndFile, userKey);
    return dialog.exec() == QDialog::Accepted;
}
