#pragma once

// TZubImporterForm: the worker of an import run. It holds the sources of a
// run (file lists, text options, mappings, header and trim flags, one entry
// per source), runs the import in one database transaction that commits only
// a run that succeeded, counts its own errors and warnings, shows progress
// with a rate (rows per minute) and hands its log lines to whoever shows them
// (the wizard's log, through OnLog).

#include "exchange/zub_import_mapping.h"
#include "exchange/zub_table_readers.h"

#include "ui/widgets/zub_form.h"

#include <functional>
#include <vector>

class TZubDbsBase;
class TZubRecord;

// Around a bulk run on a database that fires connect events: the database is
// opened again without them (change events off, the structure-updating mark
// set); true when that was done. The reopen after the run puts everything
// back and ignores its errors.
bool CloseDatabaseForBulkRun(TZubDbsBase &database);
void ReopenDatabaseAfterBulkRun(TZubDbsBase &database);

class TZubImporterForm : public TZubForm
{
    Q_OBJECT

public:
    // The kinds of log lines handed to OnLog.
    enum TLogKind { LogPlain = 0, LogWarning = 1, LogErrorLine = 2 };

    explicit TZubImporterForm(QWidget *owner = nullptr);
    ~TZubImporterForm() override;

    // --- the steps a derived importer fills in
    virtual bool DoImport() = 0;
    // A line for the importer's message memo.
    virtual void AddMessage(const QString &text) = 0;
    // "Export" instead of "Import" in the run's messages.
    virtual bool IsExport() const { return false; }
    virtual bool CheckSettings() = 0;
    // The whole run (DoImport in its transaction, the closing banner).
    virtual void Run();

    // --- sources (index 0 the first; setters grow the lists)
    void SetAsciiOptions(int index, const TQKAsciiImportOptions &options);
    TQKAsciiImportOptions GetAsciiOptions(int index) const;
    void SetTrimLeadingSpaces(int index, bool trim);
    bool GetTrimLeadingSpaces(int index) const;
    void SetHasHeaderRow(int index, bool header);
    bool GetHasHeaderRow(int index) const;
    // Not owned.
    void SetMapping(int index, TExcelUmsetzListe *mapping);
    TExcelUmsetzListe *GetMapping(int index) const;
    // Copies of the lists, one per source.
    void SetSourceFiles(const QList<QStringList> &lists);
    QStringList GetSourceFiles(int index) const;

    // --- log
    void Log(const QString &text, bool important = false);
    void LogLine(const QString &text) { Log(text, false); }
    // Asterisks, the text (important), asterisks.
    void LogBanner(const QString &text);
    void LogTyped(const QString &text, int kind, bool important);
    // Counted here, logged as plain lines behind ten blanks per level.
    void AddWarning(const QString &text, int level = 0, bool important = false);
    void AddWarnings(const QStringList &lines, int level = 0);
    void AddError(const QString &text, int level = 0);
    void AddErrors(const QStringList &lines, int level = 0);

    // True when the record's field is filled (and, with rejectAsterisk, not
    // "*"); otherwise an error naming the row and the translated caption.
    bool CheckRequired(const TZubRecord &record, const QString &field, bool rejectAsterisk,
        const QString &caption, int row);
    // The error of an empty required value in the row; the caption is shown
    // as given (translated by the caller).
    void AddRequiredError(int row, const QString &shownCaption);
    // Empties the tables, logging each; false (with the error logged) when
    // one could not be emptied.
    bool ClearTables(const QStringList &tables);

    // --- counting and progress
    void StartCounting();
    void CountRow() { ++Count; }
    // At most every 300 ms unless forced: the count and rate to OnStatus, and
    // pending window events (a click on cancel) processed.
    void ShowProgress(bool force = false);
    // The status text ShowProgress shows: the grouped count and the rate.
    QString ProgressText() const;

    bool Cancelled = false;
    bool Succeeded = false;
    // The importer empties its table first.
    bool DeleteOld = false;
    bool UseTransaction = true;
    QString LogFileName;
    std::function<void(const QString &text)> OnStatus;
    std::function<void(const QString &text, int kind, bool important)> OnLog;

    qint64 Count = 0;
    int ErrorCount = 0;
    int WarningCount = 0;
    qint64 LastDisplayTick = 0;
    qint64 RateTick = 0;
    qint64 CountAtRate = 0;
    // Rows per minute; -1 while none is known.
    double Rate = -1;

private:
    void LogIndented(const QString &text, int level, bool important);
    void CloseForRun();
    void ReopenAfterRun();

    std::vector<TQKAsciiImportOptions> m_asciiOptions;
    std::vector<bool> m_trimLeadingSpaces;
    std::vector<bool> m_hasHeaderRow;
    std::vector<TExcelUmsetzListe *> m_mappings;
    QList<QStringList> m_sourceFiles;
    bool m_reconnected = false;
    bool m_inProgress = false;
};
