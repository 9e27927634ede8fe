#pragma once

// TZubImportWizardForm: the dialog base of the program's import runs and of
// the runs built like them (the search index build). It brings
//  - the log: a list box the derived wizard sets (LogList) and, when a file
//    name is set, a log file that every line is appended to (started afresh
//    for every run unless the wizard keeps it);
//  - the error and warning counters of its own LogError and LogWarning calls;
//  - the cancel flag (Stopped), the result flag (Result) and the flag that
//    closes the dialog once a run is done (CloseWhenDone);
//  - the background mode: the application shows as an icon while a run lasts;
//  - the busy animation (the first TQKBiAutoProgress among the wizard's
//    widgets);
//  - Start and Finish around a bulk run: the database opened again without
//    its connect events, and one transaction over the run that Finish commits
//    when the run succeeded and rolls back otherwise.

#include "ui/widgets/zub_form.h"

#include <QString>

#include <functional>

class QListWidget;
class TQKBiAutoProgress;
class TQKMultiFileEdit;
class TFormSelectKonfig;

class TZubImportWizardForm : public TZubForm
{
    Q_OBJECT

public:
    explicit TZubImportWizardForm(QWidget *owner = nullptr, Qt::WindowFlags flags = {});
    ~TZubImportWizardForm() override;

    // --- the steps a derived wizard fills in ---------------------------------
    // OnBeforeStart's answer when it is set, true otherwise; with true Start
    // opens the run's transaction.
    virtual bool BeforeStart();
    virtual void ShowPage(int index) = 0;
    virtual void UpdateButtons() = 0;
    // The text of the current step; the base shows nothing.
    virtual void SetStepInfoText(const QString &text);
    // The counters of the wizard's own LogError and LogWarning calls; a
    // wizard with a worker of its own may answer with the worker's.
    virtual int GetErrorCount() const { return ErrorCount; }
    virtual int GetWarningCount() const { return WarningCount; }

    // --- the log --------------------------------------------------------------
    // Important lines carry the date and time when TimeStampLog is set. Unless
    // skipList the line goes to LogList (with unique not when it is there
    // already, and then not to the file either); then it is appended to the
    // log file when one is set. Errors of the file never stop a run.
    void WriteLog(const QString &text, bool important = false, bool skipList = false,
        bool unique = false);
    // ErrorCount + 1; the line is marked "[E] " with MarkLogLines.
    void LogError(const QString &text, bool important = false);
    // WarningCount + 1; the line is indented ten blanks per level and marked
    // "[W] " with MarkLogLines.
    void LogWarning(const QString &text, int level = 0, bool important = false);
    // A plain line.
    void LogInfo(const QString &text, bool important = false) { WriteLog(text, important); }
    // kind 0 a plain line, 1 a warning, 2 an error.
    void LogTyped(const QString &text, int kind, bool important);
    // Deletes the log file unless KeepLog is set (every run starts a new log).
    void ResetLogFile();

    // --- animation, files, background mode ------------------------------------
    // The first busy animation among the wizard's widgets; with required and
    // none, raises "Kein Animation-Control gefunden".
    TQKBiAutoProgress *GetAnimation(bool required) const;
    // The file check of the edit: with requireOne at least one file, and
    // every entered file must exist; the messages are shown in boxes.
    bool ValidateFiles(TQKMultiFileEdit *edit, bool requireOne);
    // The application shows as an icon, and the process runs at a lower
    // priority (below normal), until EndBackgroundMode.
    void StartBackgroundMode();
    // Restores the application when StartBackgroundMode minimised it.
    void EndBackgroundMode();
    bool IsInBackgroundMode() const { return m_background; }

    // --- the run ----------------------------------------------------------------
    // Running, Stopped cleared, the background mode when BROVAN\BackgroundProcess
    // is set, the animation, the database reopened without its connect events
    // when it fires them, a new log file, and the run's transaction when
    // BeforeStart answers true.
    void Start();
    // The animation stopped, the buttons updated, the run's transaction
    // committed when Result is set and the run was not stopped (rolled back
    // otherwise), the database brought back to its normal state, the
    // application restored, and the counts of errors and warnings logged.
    void Finish();

    QListWidget *LogList = nullptr;
    QString LogFileName;
    bool MarkLogLines = false;
    bool TimeStampLog = false;
    // The log file of the previous run is not deleted when a run starts.
    bool KeepLog = false;
    // The dialog closes once a run is done.
    bool CloseWhenDone = false;
    bool Reconnected = false;
    bool Result = false;
    bool Running = false;
    // The cancel flag: set by the user, tested by the run.
    bool Stopped = false;
    int ErrorCount = 0;
    int WarningCount = 0;
    std::function<bool()> OnBeforeStart;
    // The chooser of the configuration variant, created with the wizard; a
    // wizard that offers variants places it and sets its key.
    TFormSelectKonfig *VariantChooser = nullptr;

private:
    void AppendToFile(const QString &line);

    bool m_background = false;
    bool m_transactionStarted = false;
};
