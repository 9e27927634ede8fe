/*
 * Runs an import or export as one bulk operation around DoImport, which the derived form supplies.
 * Run puts the database into a quiet state, starts a transaction if wanted, calls DoImport,
 * commits or rolls back by its result and the Cancelled flag, and then restores the database even
 * after an exception. Settings are kept per source index and read by the derived form during the
 * run. Messages pass through Log to the OnLog callback, while the warning and error helpers also
 * raise the counts reported at the end. ShowProgress handles pending events, which is how a cancel
 * can arrive during the run.
 */
#include "exchange/widgets/zub_import_run_form.h"

#include "catalogue/zub_dbs_base.h"
#include "config/zub_config.h"
#include "database/zub_dbs_table_tools.h"
#include "foundation/core/zub_clock.h"
#include "foundation/core/zub_exception.h"
#include "foundation/text/zub_format.h"
#include "foundation/text/zub_string_utils.h"
#include "model/zub_record.h"
#include "ui/widgets/zub_form_utils.h"
#include "ui/zub_translate.h"
#include "ui/zub_wait_cursor.h"

#include <QCoreApplication>
#include <QFile>

using namespace Qt::StringLiterals;

namespace
{

const QString Asterisks = QString(54, u'*');

// Ten blanks per level in front of the text.
QString Indented(const QString &text, int level)
{
    // A negative level is treated as 0; level 2 gives twenty blanks.
    return QString(10 * std::max(0, level), u' ') + text;
}

} // namespace

// Returns true only when the database was really closed and reopened; the caller then owes a call
// of ReopenDatabaseAfterBulkRun. With the connect event off or no handler set, nothing is changed.
bool CloseDatabaseForBulkRun(TZubDbsBase &database)
{
    if (!database.GetConnectEventEnabled() || !database.GetOnConnect())
        return false;
    TWaitCursor wait;
    database.SetChangeEventsEnabled(false);
    database.SetConnected(false);
    if (QWidget *main = GetMainForm())
        main->repaint();
    // Both switches are set while the connection is closed, so they already hold when it opens
    // again and the connect handler does not run.
    database.SetStructureUpdating(true);
    database.SetConnectEventEnabled(false);
    database.SetConnected(true);
    return true;
}

void ReopenDatabaseAfterBulkRun(TZubDbsBase &database)
{
    // The connect event is switched on before connecting, so this time its handler runs. Run also
    // calls this while handling an error, and an exception leaving here would then replace the one
    // to be reported.
    try {
        TWaitCursor wait;
        database.SetChangeEventsEnabled(true);
        database.SetConnected(false);
        database.SetConnectEventEnabled(true);
        database.SetStructureUpdating(false);
        database.SetConnected(true);
    } catch (const std::exception &) {
        // The database is brought back as far as it goes.
    }
}

TZubImporterForm::TZubImporterForm(QWidget *owner)
    : TZubForm(owner)
{
}

TZubImporterForm::~TZubImporterForm() = default;

// --- sources ------------------------------------------------------------------------------

void TZubImporterForm::SetAsciiOptions(int index, const TQKAsciiImportOptions &options)
{
    // Negative indexes are ignored, and the list grows to fit a larger one: setting index 2 first
    // creates entries 0 and 1 with default options. The other setters by index work the same way.
    if (index < 0)
        return;
    if (std::size_t(index) >= m_asciiOptions.size())
        m_asciiOptions.resize(std::size_t(index) + 1);
    m_asciiOptions[std::size_t(index)] = options;
}

TQKAsciiImportOptions TZubImporterForm::GetAsciiOptions(int index) const
{
    // An index that was never set is no error and gives default options.
    return index >= 0 && std::size_t(index) < m_asciiOptions.size()
        ? m_asciiOptions[std::size_t(index)]
        : TQKAsciiImportOptions();
}

void TZubImporterForm::SetTrimLeadingSpaces(int index, bool trim)
{
    if (index < 0)
        return;
    if (std::size_t(index) >= m_trimLeadingSpaces.size())
        m_trimLeadingSpaces.resize(std::size_t(index) + 1, false);
    m_trimLeadingSpaces[std::size_t(index)] = trim;
}

bool TZubImporterForm::GetTrimLeadingSpaces(int index) const
{
    return index >= 0 && std::size_t(index) < m_trimLeadingSpaces.size()
        && m_trimLeadingSpaces[std::size_t(index)];
}

void TZubImporterForm::SetHasHeaderRow(int index, bool header)
{
    if (index < 0)
        return;
    if (std::size_t(index) >= m_hasHeaderRow.size())
        m_hasHeaderRow.resize(std::size_t(index) + 1, false);
    m_hasHeaderRow[std::size_t(index)] = header;
}

bool TZubImporterForm::GetHasHeaderRow(int index) const
{
    return index >= 0 && std::size_t(index) < m_hasHeaderRow.size()
        && m_hasHeaderRow[std::size_t(index)];
}

void TZubImporterForm::SetMapping(int index, TExcelUmsetzListe *mapping)
{
    if (index < 0)
        return;
    if (std::size_t(index) >= m_mappings.size())
        m_mappings.resize(std::size_t(index) + 1, nullptr);
    // Only the pointer is kept, so the mapping must outlive its use by the run and stays owned by
    // the caller.
    m_mappings[std::size_t(index)] = mapping;
}

TExcelUmsetzListe *TZubImporterForm::GetMapping(int index) const
{
    // Null means that the source has no mapping, so callers have to test for it.
    return index >= 0 && std::size_t(index) < m_mappings.size() ? m_mappings[std::size_t(index)]
                                                                : nullptr;
}

void TZubImporterForm::SetSourceFiles(const QList<QStringList> &lists)
{
    m_sourceFiles = lists;
}

QStringList TZubImporterForm::GetSourceFiles(int index) const
{
    // An index outside the list gives an empty list, so a loop over the files simply does nothing.
    return m_sourceFiles.value(index);
}

// --- log ------------------------------------------------------------------------------------

void TZubImporterForm::Log(const QString &text, bool important)
{
    // Without a callback the text is dropped, but warnings and errors are still counted, as their
    // helpers raise the counts themselves.
    if (OnLog)
        OnLog(text, LogPlain, important);
}

void TZubImporterForm::LogBanner(const QString &text)
{
    Log(Asterisks);
    Log(text, true);
    Log(Asterisks);
}

void TZubImporterForm::LogTyped(const QString &text, int kind, bool important)
{
    // The important flag has an effect on plain texts only; warnings and errors are passed on as
    // not important.
    if (kind == LogWarning)
        AddWarnings({ text });
    else if (kind == LogErrorLine)
        AddErrors({ text });
    else
        Log(text, important);
}

void TZubImporterForm::LogIndented(const QString &text, int level, bool important)
{
    Log(Indented(text, level), important);
}

void TZubImporterForm::AddWarning(const QString &text, int level, bool important)
{
    ++WarningCount;
    LogIndented(text, level, important);
}

void TZubImporterForm::AddWarnings(const QStringList &lines, int level)
{
    // Each line counts as one warning, so a message spread over three lines raises the count by
    // three. AddErrors counts in the same way.
    WarningCount += int(lines.size());
    for (const QString &line : lines)
        LogIndented(line, level, false);
}

void TZubImporterForm::AddError(const QString &text, int level)
{
    ++ErrorCount;
    LogIndented(text, level, false);
}

void TZubImporterForm::AddErrors(const QStringList &lines, int level)
{
    ErrorCount += int(lines.size());
    for (const QString &line : lines)
        LogIndented(line, level, false);
}

bool TZubImporterForm::CheckRequired(const TZubRecord &record, const QString &field,
    bool rejectAsterisk, const QString &caption, int row)
{
    const QString value = record.ValueOrEmpty(field);
    // With rejectAsterisk a lone "*" is treated like an empty value; a longer text that contains
    // one is accepted.
    if (!value.isEmpty() && !(rejectAsterisk && value == u"*"_s))
        return true;
    AddRequiredError(row, TranslateW(caption));
    return false;
}

// Expects the caption already translated, which lets a caller join several captions into one;
// CheckRequired translates its own before calling.
void TZubImporterForm::AddRequiredError(int row, const QString &shownCaption)
{
    AddError(TranslateW(u"!!Fehler in Importdaten Zeile:"_s) + u' ' + QString::number(row) + u' '
        + WideFormat(TranslateW(u"!!%s darf nicht leer sein"_s), { shownCaption }));
}

bool TZubImporterForm::ClearTables(const QStringList &tables)
{
    // Kind 2 marks a failure and is counted as an error; other messages are only logged.
    return DeleteTables(*GetDbs(), tables, [this](const QString &text, quint8 kind, int) {
        if (kind == 2)
            AddError(text);
        else
            Log(text, true);
    });
}

// --- counting -------------------------------------------------------------------------------

void TZubImporterForm::StartCounting()
{
    Count = 0;
    RateTick = ClockMs();
    LastDisplayTick = 0;
    CountAtRate = 0;
    // A negative rate means that none has been measured yet, and ProgressText then leaves it out.
    Rate = -1;
}

QString TZubImporterForm::ProgressText() const
{
    const QString rate = Rate >= 0 ? WideFormat(u" (%.1f/min)"_s, { Rate }) : QString();
    return IntToStrGrouped(Count) + u' ' + TranslateW(u"!!Datensätze wurden verarbeitet"_s) + rate;
}

void TZubImporterForm::ShowProgress(bool force)
{
    const qint64 now = ClockMs();
    // Unless forced, calls within 300 ms of the last display return at once, so this can be called
    // for every row. Events are not handled in those calls either.
    if (!force && now - LastDisplayTick <= 300)
        return;
    LastDisplayTick = now;
    // The rate is measured afresh after more than 100 rows and more than 10 seconds, and covers
    // only that stretch: 500 rows in 12000 ms give 500 * 60000 / 12000 = 2500.0 per minute.
    if (Count - CountAtRate > 100 && now - RateTick > 10000) {
        const qint64 elapsed = now - RateTick;
        if (Count > 0)
            Rate = elapsed > 0 ? double(Count - CountAtRate) * 60000.0 / double(elapsed) : -1;
        RateTick = now;
        CountAtRate = Count;
    }
    if (OnStatus)
        OnStatus(ProgressText());
    // A minimized window cannot show the status text, so its title carries the count.
    if (QWidget *top = window(); top && top->isMinimized())
        top->setWindowTitle(IntToStrGrouped(Count)
            + (Rate >= 0 ? WideFormat(u" (%.1f/min)"_s, { Rate }) : QString()));
    // Pending events (a click on cancel) are handled here; a second progress
    // call from inside them does not pump again.
    if (!m_inProgress) {
        m_inProgress = true;
        QCoreApplication::processEvents();
        m_inProgress = false;
    }
}

// --- the run --------------------------------------------------------------------------------

void TZubImporterForm::Run()
{
    Cancelled = false;
    TZubDbsBase &database = *GetDbs();
    database.SetChangeEventsEnabled(false);
    const bool exporting = IsExport();
    bool transaction = false;
    m_reconnected = false;
    try {
        // Must come before StartTransaction, because it closes the connection and a transaction
        // does not outlive that.
        m_reconnected = CloseDatabaseForBulkRun(database);
        if (UseTransaction) {
            database.StartTransaction();
            // Set only once the start has succeeded, so the handler below knows whether there is
            // anything to roll back.
            transaction = true;
        }
        if (!LogFileName.isEmpty())
            QFile::remove(LogFileName);
        const bool ok = DoImport();
        // A cancel counts even when DoImport returned true, so its changes are not committed.
        if (!ok || Cancelled) {
            // Cleared before the rollback, so an exception that still reaches the outer handler
            // does not cause a second one.
            transaction = false;
            if (UseTransaction) {
                try {
                    database.Rollback();
                } catch (const std::exception &) {
                    // The run is reported as failed either way.
                }
            }
            if (Cancelled) {
                Log(Asterisks);
                // A cancel by the user raises the warning count; the banner for a failed run
                // changes no count.
                AddWarning(TranslateW(exporting ? u"!!Export wurde vom Benutzer abgebrochen"_s
                                                : u"!!Import wurde vom Benutzer abgebrochen"_s),
                    0, true);
                Log(Asterisks);
            } else {
                LogBanner(TranslateW(exporting ? u"!!Export mit Fehler abgebrochen"_s
                                               : u"!!Import mit Fehler abgebrochen"_s));
            }
            Succeeded = false;
        } else {
            if (UseTransaction) {
                transaction = false;
                database.Commit();
            }
            LogBanner(TranslateW(exporting ? u"!!Export erfolgreich abgeschlossen"_s
                                           : u"!!Import erfolgreich abgeschlossen"_s));
            // Errors that were counted without making DoImport return false do not undo the run:
            // it is committed, reported with its totals and still marked as succeeded.
            if (ErrorCount > 0 || WarningCount > 0)
                Log(WideFormat(
                    TranslateW(exporting
                            ? u"!!Der Export wurde mit %d Fehlern und %d Warnungen beendet"_s
                            : u"!!Der Import wurde mit %d Fehlern und %d Warnungen beendet"_s),
                    { ErrorCount, WarningCount }));
            Succeeded = true;
        }
    } catch (...) {
        Succeeded = false;
        if (transaction) {
            try {
                database.Rollback();
            } catch (const std::exception &) {
                // The first error is the one reported.
            }
        }
        // The database is restored before the error is passed on, so the caller's handler already
        // finds it in normal use.
        if (m_reconnected)
            ReopenDatabaseAfterBulkRun(database);
        database.SetChangeEventsEnabled(true);
        throw;
    }
    // The same restoring steps for a run that ended without an exception, whether it was committed
    // or rolled back.
    if (m_reconnected)
        ReopenDatabaseAfterBulkRun(database);
    database.SetChangeEventsEnabled(true);
}
