/*
 * Carries an import run from Start to Finish: Start prepares the database, the log file and the
 * transaction, the derived wizard does its work, and Finish settles the transaction from Result
 * and Stopped. Log calls of every kind end in WriteLog, which feeds the list box and then the
 * file. Reconnected, m_transactionStarted and m_background record what Start really did, so that
 * Finish undoes just that.
 */
#include "exchange/widgets/zub_import_wizard_form.h"

#include "exchange/widgets/zub_import_run_form.h"
#include "exchange/widgets/zub_import_variants.h"

#include "catalogue/zub_dbs_base.h"
#include "config/zub_config.h"
#include "foundation/core/zub_clock.h"
#include "foundation/core/zub_codepage.h"
#include "foundation/core/zub_exception.h"
#include "foundation/io/zub_text_files.h"
#include "foundation/system/zub_registry.h"
#include "ui/widgets/zub_file_selection.h"
#include "ui/widgets/zub_form_utils.h"
#include "ui/widgets/zub_progress_bar.h"
#include "ui/zub_translate.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QLocale>

#include <initializer_list>

using namespace Qt::StringLiterals;

namespace
{

// A missing value reads as 0, which means off.
bool UserSwitch(const QString &name)
{
    return RegReadInteger(HKEY_CURRENT_USER, TZubConfig::RegistryKey.toString(), name, 0) != 0;
}

// Each "%d" of the text in turn replaced by the next number.
QString FormatCounts(QString text, std::initializer_list<int> numbers)
{
    // The search goes on behind the inserted number. "%d Fehlern und %d Warnungen" with 3 and 12
    // gives "3 Fehlern und 12 Warnungen"; surplus numbers are dropped.
    qsizetype from = 0;
    for (int number : numbers) {
        const qsizetype at = text.indexOf(u"%d"_s, from);
        if (at < 0)
            break;
        const QString value = QString::number(number);
        text.replace(at, 2, value);
        from = at + value.size();
    }
    return text;
}

} // namespace

TZubImportWizardForm::TZubImportWizardForm(QWidget *owner, Qt::WindowFlags flags)
    : TZubForm(owner, flags)
    , TimeStampLog(UserSwitch(u"TimeStampLogFile"_s))
{
    VariantChooser = new TFormSelectKonfig(this);
}

TZubImportWizardForm::~TZubImportWizardForm() = default;

bool TZubImportWizardForm::BeforeStart()
{
    return OnBeforeStart ? OnBeforeStart() : true;
}

void TZubImportWizardForm::SetStepInfoText(const QString &text)
{
    Q_UNUSED(text);
}

void TZubImportWizardForm::WriteLog(
    const QString &text, bool important, bool skipList, bool unique)
{
    QString line = text;
    if (TimeStampLog && important) {
        const QDateTime now = ClockNow();
        // One arg call with all three values, so a "%2" inside the text itself is not replaced.
        line = u"%1 (%2 %3)"_s.arg(text,
            QLocale::system().toString(now.date(), QLocale::ShortFormat),
            QLocale::system().toString(now.time(), QLocale::ShortFormat));
    }
    if (!skipList && LogList != nullptr) {
        // Compares the finished line, time stamp included, so the same text stamped at two
        // different times counts as two lines.
        if (unique && !LogList->findItems(line, Qt::MatchExactly).isEmpty())
            return;
        LogList->addItem(line);
        LogList->scrollToBottom();
    }
    AppendToFile(line);
}

// Opens the file anew for each line and creates its folder when needed. The UnicodeLogFile switch
// is read every time, unlike TimeStampLog, which is read once in the constructor.
void TZubImportWizardForm::AppendToFile(const QString &line)
{
    if (LogFileName.isEmpty())
        return;
    try {
        QDir().mkpath(QFileInfo(LogFileName).absolutePath());
        if (UserSwitch(u"UnicodeLogFile"_s)) {
            AppendToLogFile(LogFileName, line, false, false, 0);
            return;
        }
        QFile file(LogFileName);
        if (file.open(QIODevice::WriteOnly | QIODevice::Append))
            file.write(WideToCp1252(line + u"\r\n"_s));
    } catch (const std::exception &) {
        // A log file that cannot be written never stops a run.
    }
}

void TZubImportWizardForm::LogError(const QString &text, bool important)
{
    ++ErrorCount;
    WriteLog(MarkLogLines ? u"[E] "_s + text : text, important);
}

void TZubImportWizardForm::LogWarning(const QString &text, int level, bool important)
{
    ++WarningCount;
    // Level 2 gives 20 blanks, a negative level none; the "[W] " mark goes in front of the blanks.
    const QString line = QString(10 * qMax(0, level), u' ') + text;
    WriteLog(MarkLogLines ? u"[W] "_s + line : line, important);
}

// The numbers agree with TZubImporterForm::TLogKind. Warnings and errors are counted here and
// written as not important, so they get no time stamp.
void TZubImportWizardForm::LogTyped(const QString &text, int kind, bool important)
{
    if (kind == 1)
        LogWarning(text, 0, false);
    else if (kind == 2)
        LogError(text, false);
    else
        WriteLog(text, important);
}

void TZubImportWizardForm::ResetLogFile()
{
    if (!KeepLog && !LogFileName.isEmpty() && QFileInfo::exists(LogFileName))
        QFile::remove(LogFileName);
}

TQKBiAutoProgress *TZubImportWizardForm::GetAnimation(bool required) const
{
    auto *animation = findChild<TQKBiAutoProgress *>();
    if (animation == nullptr && required)
        throw QKException(u"Kein Animation-Control gefunden"_s);
    return animation;
}

bool TZubImportWizardForm::ValidateFiles(TQKMultiFileEdit *edit, bool requireOne)
{
    return CheckFileSelection(edit, requireOne);
}

// The flag makes a repeated call harmless and tells EndBackgroundMode whether there is anything to
// restore.
void TZubImportWizardForm::StartBackgroundMode()
{
    if (m_background)
        return;
    m_background = true;
    // a run in the background gives way to the user's other work
    MinimizeWithPriority(BELOW_NORMAL_PRIORITY_CLASS);
}

void TZubImportWizardForm::EndBackgroundMode()
{
    if (!m_background)
        return;
    m_background = false;
    RestoreFromMinimize();
}

void TZubImportWizardForm::Start()
{
    Running = true;
    Stopped = false;
    TZubDbsBase *database = GetDbs();
    if (GetConfig()->ReadBool(u"BROVAN\\BackgroundProcess"_s, false))
        StartBackgroundMode();
    if (TQKBiAutoProgress *animation = GetAnimation(false)) {
        animation->SetEnableAnimation(true);
        animation->setVisible(true);
    }
    // Reopening comes before StartTransaction, since the transaction has to live on the connection
    // the run uses.
    Reconnected = CloseDatabaseForBulkRun(*database);
    // Before BeforeStart, so that lines logged there stay in the new file.
    ResetLogFile();
    // Stays false when BeforeStart refuses or StartTransaction throws; Finish then neither commits
    // nor rolls back.
    m_transactionStarted = false;
    if (BeforeStart()) {
        database->StartTransaction();
        m_transactionStarted = true;
    }
}

void TZubImportWizardForm::Finish()
{
    if (TQKBiAutoProgress *animation = GetAnimation(false)) {
        animation->SetEnableAnimation(false);
        animation->setVisible(false);
    }
    UpdateButtons();
    TZubDbsBase *database = GetDbs();
    // The run's transaction ends before the database is closed: its rows
    // stay only when the run succeeded.
    if (m_transactionStarted) {
        // Cleared first, so a second Finish cannot end the same transaction again.
        m_transactionStarted = false;
        try {
            if (Result && !Stopped)
                database->Commit();
            else
                database->Rollback();
        } catch (const std::exception &e) {
            // A failed commit is logged and counted, and the cleanup below still runs.
            LogError(TranslateW(u"!!Datenbank erzeugen"_s) + u": "_s + GetExceptionMessage(e));
        }
    }
    if (Reconnected) {
        ReopenDatabaseAfterBulkRun(*database);
        Reconnected = false;
    }
    EndBackgroundMode();
    Running = false;
    // Comes last so that an error from the commit is already in the wizard's own count.
    if (GetErrorCount() > 0 || GetWarningCount() > 0)
        WriteLog(FormatCounts(
                     TranslateW(u"!!Der Import wurde mit %d Fehlern und %d Warnungen beendet"_s),
                     { GetErrorCount(), GetWarningCount() }),
            true);
}
