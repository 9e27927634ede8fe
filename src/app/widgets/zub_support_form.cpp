/*
 * Drives one report run at a time from button handlers on a form. BtnDoItClick fills a local
 * TSystemReport and puts its text into the log field, which is the only place the text is kept;
 * saving and mailing read it back from there through ReportLines. Collecting happens inside the
 * click handler, so the report's Cancelled callback pumps messages to let a click on the cancel
 * button set m_cancel. SetSupportButtonsIdle locks the other buttons for that time. All content
 * hangs under m_main, which EmbedInto can move into another widget.
 */
#include "app/widgets/zub_support_form.h"

#include "config/zub_config.h"
#include "foundation/io/zub_files.h"
#include "foundation/io/zub_folders.h"
#include "foundation/io/zub_paths.h"
#include "foundation/system/zub_crash_log.h"
#include "foundation/system/zub_personal_dir.h"
#include "foundation/system/zub_system_folders.h"
#include "ui/widgets/zub_button_panel.h"
#include "ui/widgets/zub_file_dialogs.h"
#include "ui/widgets/zub_message_boxes.h"
#include "ui/widgets/zub_title.h"
#include "ui/zub_translate.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QFontDatabase>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrinterInfo>
#include <QProgressBar>
#include <QScopeGuard>
#include <QStatusBar>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TFormSupport::TFormSupport(QWidget *owner)
    : TZubForm(owner)
{
    setObjectName(u"FormSupport"_s);
    setWindowTitle(u"!!Systeminformationen"_s);
    setWindowFlags(Qt::Window | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint
        | Qt::WindowCloseButtonHint);
    resize(831, 567);
    setMinimumSize(650, 400);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // Everything visible is a descendant of this one container rather than of the form, so moving
    // the container moves the whole tool.
    m_main = new QWidget(this);
    m_main->setObjectName(u"pnlMain"_s);
    outer->addWidget(m_main);
    auto *layout = new QVBoxLayout(m_main);
    layout->setContentsMargins(0, 0, 0, 0);

    m_title = new TQKTitle(m_main);
    m_title->SetTitleStyle(tsFlat);
    m_title->SetCaption(u"!!Erweiterte Systeminformationen"_s);
    layout->addWidget(m_title);

    m_installPanel = new QWidget(m_main);
    m_installPanel->setObjectName(u"pnlInstallDir"_s);
    auto *grid = new QGridLayout(m_installPanel);
    grid->addWidget(new QLabel(u"!!Installationsverzeichnis:"_s, m_installPanel), 0, 0);
    m_edtInstallDir = new QLineEdit(m_installPanel);
    m_edtInstallDir->setObjectName(u"edtInstallDir"_s);
    grid->addWidget(m_edtInstallDir, 0, 1);
    m_cbxRecursive = new QCheckBox(u"!!Verzeichnis rekursiv durchsuchen"_s, m_installPanel);
    m_cbxRecursive->setObjectName(u"cbxRecursive"_s);
    grid->addWidget(m_cbxRecursive, 1, 1);
    m_cbxCRC32
        = new QCheckBox(u"!!CRC-Checksummen berechnen (Benötigt längere Zeit)"_s, m_installPanel);
    m_cbxCRC32->setObjectName(u"cbxCRC32"_s);
    grid->addWidget(m_cbxCRC32, 2, 1);
    layout->addWidget(m_installPanel);

    m_edtLog = new QPlainTextEdit(m_main);
    m_edtLog->setObjectName(u"edtLog"_s);
    m_edtLog->setReadOnly(true);
    m_edtLog->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_edtLog->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_edtLog->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont fixed(u"Courier New"_s);
    fixed.setStyleHint(QFont::Monospace);
    // The style hint alone does not guarantee a fixed pitch, so a system without Courier New gets
    // its own fixed font and the columns of the report stay aligned.
    if (!QFontDatabase::families().contains(fixed.family()))
        fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    m_edtLog->setFont(fixed);
    m_edtLog->document()->setDocumentMargin(8);
    auto *logMargin = new QVBoxLayout;
    logMargin->setContentsMargins(8, 0, 8, 0);
    logMargin->addWidget(m_edtLog);
    layout->addLayout(logMargin, 1);

    m_statusBar = new QStatusBar(m_main);
    m_sectionProgress = new QProgressBar(m_statusBar);
    m_fileProgress = new QProgressBar(m_statusBar);
    m_statusBar->addWidget(m_sectionProgress, 1);
    m_statusBar->addWidget(m_fileProgress, 1);
    m_statusBar->hide();
    layout->addWidget(m_statusBar);

    m_buttons = new TQKButtonPanel(m_main);
    m_buttons->SetButtonsVisible({ btSchliessen, btCustom });
    m_buttons->SetCustomButtonsLeft(true);
    m_buttons->SetOnClickSchliessen([this](QObject *) { BtnCloseClick(); });
    // Qt does not support exceptions that leave an event handler, so the handlers that do real
    // work are wrapped and their exceptions end in HandleUnhandledException. Cancel and close only
    // set a flag or close the window and are connected without the wrapper.
    const auto guarded = [this](void (TFormSupport::*handler)()) {
        return [this, handler](QObject *) {
            try {
                (this->*handler)();
            } catch (...) {
                HandleUnhandledException(std::current_exception());
            }
        };
    };
    m_btnGetData = m_buttons->AddCustomButton(u"btnGetData"_s, u"!!Daten bestimmen"_s, 130);
    m_btnGetData->OnClick = guarded(&TFormSupport::BtnDoItClick);
    m_btnCancel = m_buttons->AddCustomButton(u"btnCancel"_s, u"!!Abbrechen"_s, 130);
    m_btnCancel->OnClick = [this](QObject *) { btnCancelClick(); };
    m_btnSave = m_buttons->AddCustomButton(u"btnSave"_s, u"!!Speichern"_s, 130);
    m_btnSave->OnClick = guarded(&TFormSupport::BtnSaveClick);
    m_btnEmail = m_buttons->AddCustomButton(u"btnEmail"_s, u"!!Email versenden"_s, 130);
    m_btnEmail->OnClick = guarded(&TFormSupport::btnEmailClick);
    layout->addWidget(m_buttons);

    AskSaveFileName = [this](const QString &filter, const QString &extension, QString &fileName) {
        return SaveFileDialog(this, extension, filter, 0, QString(), Translate("!!Speichern"),
            fileName, ofOverwritePrompt);
    };

    // Needs all buttons created above, because it dereferences them.
    SetSupportButtonsIdle(true);
    InitForm();
}

TFormSupport::~TFormSupport() = default;

// The cancel button is the exact opposite of the rest: it is enabled only while a report is being
// collected. The close button is fetched from the panel and may be null.
void TFormSupport::SetSupportButtonsIdle(bool idle)
{
    m_btnGetData->setEnabled(idle);
    m_btnSave->setEnabled(idle);
    m_btnEmail->setEnabled(idle);
    if (TQKControlButton *close = m_buttons->GetButton(btSchliessen))
        close->setEnabled(idle);
    m_btnCancel->setEnabled(!idle);
}

QStringList TFormSupport::ReportLines() const
{
    const QString text = m_edtLog->toPlainText();
    // Splitting an empty string would give a list with one empty line, so an empty field is
    // handled apart: "a\nb" gives two lines, an empty field none.
    return text.isEmpty() ? QStringList() : text.split(u'\n');
}

// The button handlers keep pointing at this form after the move, so the form must outlive the use
// of its content elsewhere.
void TFormSupport::EmbedInto(QWidget *parent)
{
    QWidget *host = parent ? parent : this;
    m_main->setParent(host);
    // A host that already has a layout keeps it and gets the content appended; a second layout
    // could not be installed on it.
    if (!host->layout()) {
        auto *layout = new QVBoxLayout(host);
        layout->setContentsMargins(0, 0, 0, 0);
    }
    host->layout()->addWidget(m_main);
    // Changing the parent hides a widget, so it has to be shown again.
    m_main->show();
}

void TFormSupport::BtnDoItClick()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    SetSupportButtonsIdle(false);
    // Runs on every exit. When Collect throws, the buttons and the cursor are restored before the
    // wrapper around this handler sees the exception. Each override cursor needs exactly one
    // restore, as Qt stacks them.
    const auto restore = qScopeGuard([this] {
        SetSupportButtonsIdle(true);
        QApplication::restoreOverrideCursor();
    });
    // Cleared before collecting, or a cancel from the previous run would still count in this one.
    m_cancel = false;
    m_edtLog->clear();

    TSystemReport report;
    report.Probes.Printers = [] { return QPrinterInfo::availablePrinterNames(); };
    // Handling messages here is what lets the cancel click arrive during the run. It also lets
    // other events in, which is why the remaining buttons are disabled first.
    report.Cancelled = [this] {
        ProcessAppMessages();
        return m_cancel;
    };
    // The report can be made without a configuration: if GetConfig throws a standard exception,
    // the pointer stays null and is passed on as such.
    TZubConfig *config = nullptr;
    try {
        config = GetConfig();
    } catch (const std::exception &) {
    }
    const bool withCrc = m_cbxCRC32->isChecked();
    report.Collect(m_edtInstallDir->text(), m_cbxRecursive->isChecked(), withCrc, config);
    m_edtLog->setUpdatesEnabled(false);
    m_edtLog->setPlainText(report.Text());
    m_edtLog->setUpdatesEnabled(true);
}

void TFormSupport::BtnSaveClick()
{
    QString fileName;
    // A missing callback counts as a cancelled dialog.
    if (!AskSaveFileName || !AskSaveFileName(u"*.txt|*.txt"_s, u"txt"_s, fileName))
        return;
    SaveReportUtf16(ReportLines(), fileName);
}

void TFormSupport::btnEmailClick()
{
    const QString zipName = MakeGuidTempFileName(u"zip"_s);
    // The temporary zip lives only until this handler returns, whichever path it takes, so a mail
    // sender must be done with the attachment by the time its call returns.
    const auto removeZip = qScopeGuard([&zipName] { DeleteFileIfExists(zipName); });
    QString installDir = m_edtInstallDir->text();
    // Strips trailing slashes but keeps a lone root: "/opt/app//" becomes "/opt/app", while "/"
    // stays.
    while (installDir.size() > 1 && installDir.endsWith(u'/'))
        installDir.chop(1);
    const QString personalDir = GetPersonalDir(GetMyDocumentsDir(), true);
    const bool packed = PackSupportFiles(SupportLogFiles(installDir, personalDir), zipName);
    TZubConfig *config = nullptr;
    try {
        config = GetConfig();
    } catch (const std::exception &) {
    }
    const QString recipient = SupportRecipient(config);

    // With a sender registered the mail goes out even when nothing was packed, then without an
    // attachment.
    if (const TSupportMailSender &send = SupportMailSender()) {
        TSupportMail mail;
        mail.Recipient = recipient;
        mail.Subject = u"Vandrel Support-Tool results"_s;
        mail.Body = ReportLines().join(u"\r\n"_s);
        if (packed)
            mail.Attachment = zipName;
        send(mail);
        return;
    }
    // No mail system: the user keeps the zip and sends it himself.
    if (!packed) {
        ShowInfo(Translate("!!Es gibt keine Protokolldateien zum Versenden."));
        return;
    }
    QString fileName;
    if (!AskSaveFileName || !AskSaveFileName(u"*.zip|*.zip"_s, u"zip"_s, fileName))
        return;
    // QFile::copy refuses to overwrite, so an existing target, which the user has agreed to
    // replace in the dialog, must go first.
    DeleteFileIfExists(fileName);
    if (!QFile::copy(zipName, fileName)) {
        ShowError(Translate("!!Die Datei konnte nicht gespeichert werden: ") + fileName);
        return;
    }
    ShowInfo(Translate("!!Bitte senden Sie die Datei zusammen mit den Systeminformationen an: ")
        + recipient);
}

void ShowSupportTool(QWidget *owner)
{
    TFormSupport form(owner);
    // The hidden panel's fields are still read by BtnDoItClick, so the values set here decide what
    // is collected and the user cannot change them.
    form.InstallDirPanel()->hide();
    form.CrcBox()->setChecked(true);
    form.InstallDirEdit()->setText(GetProgramDir());
    form.ShowModal();
}

#include "moc_zub_support_form.cpp"
