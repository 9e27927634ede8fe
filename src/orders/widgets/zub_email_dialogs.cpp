/*
 * Shows the windows around sending a mail and carries the answers back into the TQKEmail object
 * they are given. TEmailDialogs opens them for the mail code and answers without a window in a
 * non-interactive run. The setup dialog fills its fields on construction and hands changes back in
 * Apply(), which accept() calls on OK. The send window runs SendSmtp on a worker thread, whose
 * reports arrive through the IQKSmtpProgress methods and are passed on to the window's own thread.
 * Run() joins the worker before it reads the result, and repeats the attempt while the user
 * retries and confirms the setup.
 */
#include "orders/widgets/zub_email_dialogs.h"

#include "orders/zub_order_export_config.h"

#include "config/zub_config.h"
#include "ui/zub_interaction.h"
#include "ui/zub_translate.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <thread>

using namespace Qt::StringLiterals;

namespace
{

// Takes a UTF-16 literal, so the marked texts below need no QString of their own at the place of
// use.
QString T(const char16_t *text)
{
    return TranslateW(QString::fromUtf16(text));
}

} // namespace

// --- setup ---------------------------------------------------------------------------

TFormEmailSetup::TFormEmailSetup(TQKEmail &email, QWidget *parent)
    : QDialog(parent)
    , m_email(email)
{
    setObjectName(u"FormEmailSetup"_s);
    setWindowTitle(T(u"!!Optionen"));
    auto *layout = new QVBoxLayout(this);
    auto *title = new QLabel(T(u"!!E-Mail-Setup"), this);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    layout->addWidget(title);

    // The two radio buttons have this box as their parent, which makes them exclude each other.
    // The attachment buttons further down sit in another box and so form a group of their own.
    RadioGroupSystem = new QGroupBox(T(u"!!Mail-System"), this);
    auto *systemLayout = new QVBoxLayout(RadioGroupSystem);
    RadioMapi = new QRadioButton(T(u"!!MAPI (Microsoft Mail)"), RadioGroupSystem);
    RadioSmtp = new QRadioButton(T(u"!!SMTP"), RadioGroupSystem);
    systemLayout->addWidget(RadioMapi);
    systemLayout->addWidget(RadioSmtp);
    layout->addWidget(RadioGroupSystem);

    auto *options = new QGroupBox(T(u"!!SMTP-Optionen"), this);
    auto *optionsLayout = new QVBoxLayout(options);
    cb_smtpafterpop = new QCheckBox(T(u"!!SMTP nach POP"), options);
    cbxSSL = new QCheckBox(T(u"!!SSL-Verschlüsselung aktivieren"), options);
    optionsLayout->addWidget(cb_smtpafterpop);
    optionsLayout->addWidget(cbxSSL);
    layout->addWidget(options);

    auto *configuration = new QGroupBox(T(u"!!Konfiguration"), this);
    auto *configurationLayout = new QVBoxLayout(configuration);
    Pages = new QStackedWidget(configuration);
    auto *smtpPage = new QWidget(Pages);
    auto *form = new QFormLayout(smtpPage);
    EditServer = new QLineEdit(smtpPage);
    EditBenutzer = new QLineEdit(smtpPage);
    Ed_Pass = new QLineEdit(smtpPage);
    Ed_Pass->setEchoMode(QLineEdit::Password);
    Ed_popserver = new QLineEdit(smtpPage);
    form->addRow(T(u"!!Mailserver:"), EditServer);
    form->addRow(T(u"!!Benutzer:"), EditBenutzer);
    form->addRow(T(u"!!Passwort:"), Ed_Pass);
    form->addRow(T(u"!!POP3 Server:"), Ed_popserver);
    auto *mapiPage = new QLabel(T(u"!!Es werden die Standardeinstellungen verwendet. ") + u'\n'
            + T(u"!!Ihr MAPI-Client:") + u' ' + T(u"!!Standard-E-Mail-Programm"),
        Pages);
    mapiPage->setWordWrap(true);
    // The order of the pages matters: SystemChanged() selects index 0 for SMTP and index 1 for
    // MAPI.
    Pages->addWidget(smtpPage);
    Pages->addWidget(mapiPage);
    configurationLayout->addWidget(Pages);
    layout->addWidget(configuration);

    RG_Attach = new QGroupBox(T(u"!!E-Mail Anhang"), this);
    auto *attachLayout = new QVBoxLayout(RG_Attach);
    QString csvExtension;
    QString xmlExtension;
    // Without a configuration object both extensions stay empty, so the labels end in (*.), and
    // the attachment box stays enabled.
    if (TZubConfig *config = m_email.ConfigObject()) {
        csvExtension = StandardCSVOrderFileExtension(*config);
        xmlExtension = StandardXMLOrderFileExtension(*config);
        // The setting can lock the choice: the box is then disabled but still shows the
        // preselected type. A missing setting counts as allowed.
        RG_Attach->setEnabled(
            config->ReadBool(u"DATABASE\\Bestellung\\ExtensionChangeAllowed"_s, true));
    }
    AttachCsv
        = new QRadioButton(T(u"!!CSV-Datei (*.%s)").replace(u"%s"_s, csvExtension), RG_Attach);
    AttachXml
        = new QRadioButton(T(u"!!XML-Datei (*.%s)").replace(u"%s"_s, xmlExtension), RG_Attach);
    attachLayout->addWidget(AttachCsv);
    attachLayout->addWidget(AttachXml);
    layout->addWidget(RG_Attach);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(T(u"!!OK"));
    buttons->button(QDialogButtonBox::Cancel)->setText(T(u"!!Abbruch"));
    // The connection names QDialog::accept, but the call is virtual: OK runs the override below
    // and with it Apply().
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    // the current settings
    EditServer->setText(m_email.Server());
    Ed_popserver->setText(m_email.PopServer());
    cb_smtpafterpop->setChecked(m_email.PopAfterSmtp());
    cbxSSL->setChecked(m_email.SslActive());
    EditBenutzer->setText(m_email.User());
    Ed_Pass->setText(m_email.Password());
    (m_email.GetEmailSystem() == qkdMapi ? RadioMapi : RadioSmtp)->setChecked(true);
    // Either flag fixes the mail system, so there is nothing to choose and the box is hidden. The
    // radio button checked above still decides which page shows and which system name Apply()
    // writes.
    RadioGroupSystem->setVisible(!(m_email.Options & (qkeOnlySmtp | qkeOnlyMapi)));
    const int attach = m_email.GetAttachmentType();
    (attach == 1 ? AttachXml : AttachCsv)->setChecked(true);
    RG_Attach->setVisible(m_email.ShowAttachmentChoice);
    // RadioMapi is enough to watch, because the two buttons exclude each other and it toggles in
    // both directions. The signals are connected after the fields were filled, so the initial
    // state needs the explicit call at the end.
    connect(RadioMapi, &QRadioButton::toggled, this, [this] { SystemChanged(); });
    connect(cb_smtpafterpop, &QCheckBox::toggled, this, [this] { SystemChanged(); });
    SystemChanged();
}

// Brings the page and the enabled fields in line with the chosen system. The POP server needs two
// conditions, SMTP and the checked POP box. Disabled fields keep their content, so switching to
// MAPI and back loses nothing.
void TFormEmailSetup::SystemChanged()
{
    const bool smtp = RadioSmtp->isChecked();
    Pages->setCurrentIndex(smtp ? 0 : 1);
    for (QWidget *widget : { static_cast<QWidget *>(EditServer),
             static_cast<QWidget *>(EditBenutzer), static_cast<QWidget *>(Ed_Pass),
             static_cast<QWidget *>(cb_smtpafterpop), static_cast<QWidget *>(cbxSSL) })
        widget->setEnabled(smtp);
    Ed_popserver->setEnabled(smtp && cb_smtpafterpop->isChecked());
}

// Works on the fields of both mail systems, whichever is chosen, and leaves the check of the
// server to the end.
bool TFormEmailSetup::Apply()
{
    // only what differs from the stored settings is written: a setting the
    // user left as it was stays as it is stored (or unstored)
    if (EditServer->text() != m_email.Server())
        m_email.SetServer(EditServer->text());
    if (Ed_popserver->text() != m_email.PopServer())
        m_email.SetPopServer(Ed_popserver->text());
    if (cb_smtpafterpop->isChecked() != m_email.PopAfterSmtp())
        m_email.SetPopAfterSmtp(cb_smtpafterpop->isChecked());
    if (cbxSSL->isChecked() != m_email.SslActive())
        m_email.SetSslActive(cbxSSL->isChecked());
    if (EditBenutzer->text() != m_email.User())
        m_email.SetUser(EditBenutzer->text());
    if (Ed_Pass->text() != m_email.Password())
        m_email.SetPassword(Ed_Pass->text());
    if ((AttachXml->isChecked() ? 1 : 0) != m_email.Attach())
        m_email.SetAttach(AttachXml->isChecked() ? 1 : 0);
    // Confirming the dialog counts as a finished setup even if no field was changed.
    if (!m_email.SetupDone())
        m_email.SetSetupDone(true);
    const bool smtp = RadioSmtp->isChecked();
    const QString system = smtp ? u"SMTP"_s : u"MAPI"_s;
    if (system != m_email.SystemName())
        m_email.SetSystemName(system);
    // The text is trimmed, so a server made of blanks counts as missing. The values above have
    // already been handed to m_email at this point; the result false only keeps the dialog open.
    if (smtp && EditServer->text().trimmed().isEmpty()) {
        NotifyUser(T(u"!!Bitte geben Sie einen Server an!"), mtWarning);
        return false;
    }
    return true;
}

// The base method closes the dialog, so it may run only after Apply() agreed. Otherwise the
// warning has been shown and the user can still enter a server.
void TFormEmailSetup::accept()
{
    if (Apply())
        QDialog::accept();
}

// --- preview --------------------------------------------------------------------------

TFormEmailShow::TFormEmailShow(const TQKEmail &email, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(u"FormEmailShow"_s);
    setWindowTitle(T(u"!!E-Mail bestätigen"));
    auto *layout = new QVBoxLayout(this);
    auto *title = new QLabel(T(u"!!Vorschau"), this);
    layout->addWidget(title);
    auto *form = new QFormLayout;
    form->addRow(T(u"!!E-Mail Empfänger:"), new QLabel(email.HdrTo, this));
    form->addRow(T(u"!!E-Mail Sender:"), new QLabel(email.HdrFrom, this));
    form->addRow(T(u"!!Betreff:"), new QLabel(email.HdrBetreff, this));
    layout->addLayout(form);
    MemoText = new QPlainTextEdit(this);
    MemoText->setReadOnly(true);
    MemoText->setPlainText(email.EmailText.join(u'\n'));
    MemoText->setFont(QFont(u"Monospace"_s));
    layout->addWidget(MemoText);
    AttachmentLabel = new QLabel(T(u"!!E-Mail Anhang"), this);
    Lbx_Anhang = new QListWidget(this);
    // The list shows file names without their folders, so attachments of the same name from two
    // folders look alike here.
    for (const QString &file : email.EmailFiles)
        Lbx_Anhang->addItem(QFileInfo(file).fileName());
    const bool any = !email.EmailFiles.isEmpty();
    AttachmentLabel->setVisible(any);
    Lbx_Anhang->setVisible(any);
    layout->addWidget(AttachmentLabel);
    layout->addWidget(Lbx_Anhang);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(T(u"!!OK"));
    buttons->button(QDialogButtonBox::Cancel)->setText(T(u"!!Abbruch"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    resize(560, 480);
}

// --- send window -------------------------------------------------------------------------

TFormEmailVersenden::TFormEmailVersenden(TQKEmail &email, QWidget *parent)
    : QDialog(parent)
    , m_email(email)
{
    setObjectName(u"FormEmailVersenden"_s);
    setWindowTitle(T(u"!!Mail wird versandt"));
    auto *layout = new QVBoxLayout(this);
    LabelAction = new QLabel(this);
    ProgressBar = new QProgressBar(this);
    // The stage numbers serve directly as progress values. The bar is full when
    // SmtpStageDisconnected arrives, so that constant has to stay the highest stage.
    ProgressBar->setRange(0, SmtpStageDisconnected);
    layout->addWidget(LabelAction);
    layout->addWidget(ProgressBar);
    pnlProgressFile = new QWidget(this);
    auto *fileLayout = new QVBoxLayout(pnlProgressFile);
    fileLayout->addWidget(new QLabel(T(u"!!Anhang versenden..."), pnlProgressFile));
    ProgressBar3DFile = new QProgressBar(pnlProgressFile);
    fileLayout->addWidget(ProgressBar3DFile);
    pnlProgressFile->hide();
    layout->addWidget(pnlProgressFile);
    CancelButton = new QPushButton(T(u"!!Abbruch"), this);
    CloseButton = new QPushButton(T(u"!!Schließen"), this);
    CloseButton->hide();
    layout->addWidget(CancelButton);
    layout->addWidget(CloseButton);
    // Cancel does not close the window. It sets the flag that SendSmtp was given, and the window
    // ends when the worker has returned and its accept() arrives.
    connect(CancelButton, &QPushButton::clicked, this, [this] {
        m_cancelled = true;
        LabelAction->setText(T(u"!!Abbruch"));
    });
    // Close ends exec() as the worker's accept() does. Run() does not look at the dialog's result
    // but at the outcome of the sending, so both ways are equal.
    connect(CloseButton, &QPushButton::clicked, this, &QDialog::reject);
}

TFormEmailVersenden::~TFormEmailVersenden() = default;

// Called on the worker thread. The lambda is queued to the window's thread, the only one that may
// touch widgets, and holds its values by copy because the caller has moved on by then. After the
// last stage nothing is left to cancel, so Close takes the place of Cancel.
void TFormEmailVersenden::Stage(int stage)
{
    QMetaObject::invokeMethod(this, [this, stage] {
        ProgressBar->setValue(stage);
        if (stage == SmtpStageDisconnected) {
            pnlProgressFile->hide();
            CancelButton->hide();
            CloseButton->show();
        }
    });
}

void TFormEmailVersenden::Trail(const QString &line)
{
    QMetaObject::invokeMethod(
        this, [this, line] { LabelAction->setText(T(u"!!Mail wird versandt") + u" - "_s + line); });
}

void TFormEmailVersenden::Action(const QString &text)
{
    QMetaObject::invokeMethod(this, [this, text] { LabelAction->setText(text); });
}

// Sizes are 64 bit but QProgressBar takes int, so both numbers are capped. With a total of
// 3000000000 bytes the maximum becomes 2147483647, and the bar is full once that many bytes are
// sent.
void TFormEmailVersenden::AttachmentProgress(qint64 sent, qint64 total)
{
    QMetaObject::invokeMethod(this, [this, sent, total] {
        pnlProgressFile->show();
        // The maximum is set first, because QProgressBar ignores a value outside its range.
        ProgressBar3DFile->setMaximum(int(std::min<qint64>(total, INT_MAX)));
        ProgressBar3DFile->setValue(int(std::min<qint64>(sent, INT_MAX)));
    });
}

// Each pass of the loop is one attempt with its own worker thread. The window must not be left or
// destroyed before join(), since the worker uses this, the flag and the local result.
bool TFormEmailVersenden::Run()
{
    for (;;) {
        // The previous attempt left the flag set, which would cancel the new one at once.
        m_cancelled = false;
        bool sent = false;
        m_email.FreezeSettings(); // the worker does not touch the configuration
        std::thread worker([&] {
            sent = m_email.SendSmtp(this, &m_cancelled);
            // Queued to the window's thread, so it ends the exec() below from inside its event
            // loop.
            QMetaObject::invokeMethod(this, [this] { accept(); });
        });
        exec();
        // The user may have closed the window while the worker is still sending. The flag asks it
        // to stop, so that join() does not wait for the whole mail.
        m_cancelled = true;
        worker.join();
        // Delivers what the worker queued before it ended. An accept() left over from this attempt
        // would otherwise close the window of the next one.
        QCoreApplication::processEvents();
        if (sent)
            return true;
        // No error code means that the sending stopped without a failure, so there is nothing to
        // report or retry.
        if (m_cancelled.load() && m_email.ErrorCode == 0)
            return false;
        if (m_email.NoDialogsAndExceptions)
            return false;
        // A retry leads through the setup dialog first; cancelling either of them gives up.
        const int answer = AskUser(m_email.LastError, mtError, { mbRetry, mbCancel }, mbCancel);
        if (answer != mrRetry || !TEmailDialogs().Setup(m_email))
            return false;
    }
}

// --- the registered windows ------------------------------------------------------------

bool TEmailDialogs::Setup(TQKEmail &email)
{
    if (IsNonInteractive())
        return false;
    TFormEmailSetup dialog(email, QApplication::activeWindow());
    return dialog.exec() == QDialog::Accepted;
}

bool TEmailDialogs::Preview(TQKEmail &email)
{
    if (IsNonInteractive())
        return true;
    TFormEmailShow dialog(email, QApplication::activeWindow());
    return dialog.exec() == QDialog::Accepted;
}

bool TEmailDialogs::SendWindow(TQKEmail &email)
{
    // Sends on the calling thread, without a progress receiver or a cancel flag, and returns when
    // the attempt is over.
    if (IsNonInteractive())
        return email.SendSmtp(nullptr, nullptr);
    TFormEmailVersenden window(email, QApplication::activeWindow());
    return window.Run();
}

bool ShowEmailSettings(QWidget *owner, TZubConfig &config)
{
    // The dialog keeps a reference to this local object, so it is declared first and outlives the
    // dialog.
    TQKEmail email(&config);
    TFormEmailSetup dialog(email, owner);
    return dialog.exec() == QDialog::Accepted;
}
