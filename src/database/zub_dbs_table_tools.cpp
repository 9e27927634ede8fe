/*
 * Rebuilds database tables to match the data dictionary, and holds related jobs such as filling
 * the drawing pool and creating the database. A rebuild runs in a fixed order: a table with the
 * new structure is created under a prefixed name, the old rows are copied into it in one
 * transaction, and it then takes the place of the original. Until that last step the original is
 * left as it was, so a cancelled run costs just the working copy. In the rebuild, cancelling comes
 * back as false and failures as exceptions, while CreateDatabaseWithRetry and DeleteTables turn
 * caught exceptions into false.
 */
#include "database/zub_dbs_table_tools.h"

#include "database/database_logging.h"
#include "database/zub_dbs_block_reader.h"

#include "model/zub_data_dictionary.h"
#include "catalogue/zub_dbs_base.h"
#include "model/zub_record.h"
#include "config/zub_config.h"
#include "foundation/core/zub_clock.h"
#include "foundation/core/zub_exception.h"
#include "foundation/text/zub_format.h"
#include "foundation/text/zub_string_utils.h"
#include "ui/zub_interaction.h"
#include "ui/zub_translate.h"
#include "foundation/core/zub_registry_fault.h"

#include <QBuffer>
#include <QCoreApplication>

using namespace Qt::StringLiterals;

namespace
{

// The static local is built on the first call, so a factory can be registered even while other
// static objects are still being set up.
TTableProgressDialogFactory &ProgressDialogFactory()
{
    static TTableProgressDialogFactory factory;
    return factory;
}

// Rows of a copy inserted at once, and rows between two progress calls.
constexpr int CopyBatchRows = 10;
constexpr int CopyProgressRows = 500;
// The shortest time between two updates of the conversion's window.
constexpr qint64 ConvertUpdateMs = 100;

// Keeps windows responsive during a long copy, and does nothing in a process without an
// application object. Handlers run from here can call back into the program while the copy's
// transaction is open.
void ProcessPendingMessages()
{
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
}

void PassMessages(QStringList &messages, const TTableMessageCallback &onMessage, quint8 kind)
{
    // The list is emptied before the first callback, so a line is not reported twice if the same
    // list is filled and passed on again. Without a callback the lines are dropped.
    const QStringList lines = std::exchange(messages, QStringList());
    if (!onMessage)
        return;
    for (const QString &line : lines)
        onMessage(line, kind, 0);
}

// Restores a switch of the database object when the scope ends.
template <typename Get, typename Set> class TRestore
{
public:
    // The old value is read in the initialiser list, before the body sets the new one; in the
    // other order the destructor would restore the new value.
    TRestore(Get get, Set set, bool value)
        : m_set(set)
        , m_old(get())
    {
        m_set(value);
    }
    // Runs during exception unwinding too. The setters used here capture the database by
    // reference, so the database must outlive this object.
    ~TRestore() { m_set(m_old); }
    // A copy would restore the switch a second time, possibly over a later change.
    TRestore(const TRestore &) = delete;
    TRestore &operator=(const TRestore &) = delete;

private:
    Set m_set;
    bool m_old;
};

// Deduces the two lambda types for the caller. The returned pointer must be kept in a variable: a
// discarded one would put the switch back at once.
template <typename Get, typename Set> auto MakeRestore(Get get, Set set, bool value)
{
    return std::make_unique<TRestore<Get, Set>>(get, set, value);
}

// Removes the working copy of a conversion: dropped where the driver can,
// else emptied, so that a later conversion starts afresh.
void DiscardWorkingCopy(TZubDbsBase &database, const QString &table, const QString &prefix)
{
    // Standard exceptions from both attempts end in the log, so this can be called from a catch
    // block without replacing the error being handled there.
    try {
        database.GetDriver().DropTable(table, prefix);
        return;
    } catch (const std::exception &e) {
        qCDebug(lcDatabase) << "working copy" << prefix + table
                            << "not dropped:" << GetExceptionMessage(e);
    }
    try {
        if (database.TableExists(prefix + table))
            database.DeleteAllRecords(prefix + table);
    } catch (const std::exception &e) {
        qCWarning(lcDatabase) << "working copy" << prefix + table
                              << "not emptied:" << GetExceptionMessage(e);
    }
}

} // namespace

void SetTableProgressDialogFactory(TTableProgressDialogFactory factory)
{
    ProgressDialogFactory() = std::move(factory);
}

void DropMissingFields(TZubDbsBase &database, const QString &table, QStringList &fields)
{
    // Runs backwards because removeAt shifts the later entries down. With A, B, C where B and C
    // are missing, i=2 removes C, i=1 removes B and i=0 keeps A; a forward loop would step over C
    // after removing B.
    for (qsizetype i = fields.size() - 1; i >= 0; --i) {
        if (!database.HasDataBaseField(table, fields.at(i)))
            fields.removeAt(i);
    }
}

// --- copy into the working copy ----------------------------------------------------------------

bool CopyTableToWorkingCopy(TZubDbsBase &database, const QString &table, const QString &prefix,
    const TTableMessageCallback &onMessage, const TTableProgressCallback &onProgress,
    const TTableRecordHook &onRecord)
{
    const QString copy = prefix + table;
    database.StartTransaction();
    // Declared outside the try block, so change events stay off through the commit or rollback and
    // get their former setting when the function ends.
    const auto changeEvents = MakeRestore([&] { return database.GetChangeEventsEnabled(); },
        [&](bool value) { database.SetChangeEventsEnabled(value); }, false);
    TZubRecords pending;
    QStringList messages;
    bool cancelled = false;
    try {
        // The raw dictionary pointers below are obtained through ref, so it stays in scope for as
        // long as they are used.
        const IRefZubDataBaseDescription ref = database.GetConfig().GetDataBaseDescriptionRef();
        const TZubDataBaseDescription *dictionary = ref->GetDescription();
        const TZubDataBaseTable *description = dictionary->FindTable(table);
        const QString suffix = u' ' + TranslateW(u"!!Datensätze wurden verarbeitet"_s);

        int total = 0;
        try {
            total = database.GetRecordCount(table);
        } catch (const std::exception &e) {
            qCDebug(lcDatabase) << "copy of" << table
                                << ": no row count:" << GetExceptionMessage(e);
        }
        if (total > 0 && !description) {
            throw QKException(WideFormat(
                TranslateW(u"!!Die Tabelle %s ist nicht im Datenbankschema beschrieben"_s),
                { table }));
        }
        if (total > 0) {
            QStringList fields;
            QStringList blobFields;
            // Blobs are kept apart because they are streamed by key into a row that is already
            // there, while the other fields travel as values inside the record.
            for (int i = 0; i < description->FieldCount(); ++i) {
                const TZubDataBaseField *field = description->GetField(i);
                (field->Type() == FeldTyp::Blob ? blobFields : fields).append(field->Name());
            }
            QStringList keyFields;
            dictionary->GetKeyFields(table, keyFields);

            TZubDbsBlockReader reader;
            reader.Open(database, table);
            TZubRecord row;
            int done = 0;
            while (!cancelled && reader.Next(row)) {
                auto record = std::make_unique<TZubRecord>();
                // Fields the source lacks (added to the dictionary) take the
                // column's default.
                for (const QString &field : std::as_const(fields)) {
                    if (const TZubField *value = row.FieldByName(field))
                        record->SetValue(field, value->Value());
                }
                // The hook runs before the record is queued, so a change it makes reaches the
                // copy. Blob fields are not in the record yet. The blob step below takes its key
                // values from the source row, so a hook must leave the key fields of a table with
                // blobs unchanged.
                if (onRecord)
                    onRecord(table, *record);
                pending.Add(std::move(record));
                for (const QString &blobField : std::as_const(blobFields)) {
                    // A row without this field skips the early insert and stays queued for the
                    // normal batch.
                    if (!row.HasField(blobField))
                        continue;
                    // The row must exist before its blob is written.
                    database.InsertRecords(copy, pending, prefix, nullptr);
                    // Without this the next insert would write the same rows again. For a second
                    // blob field of the same row the list is already empty, as the row went in on
                    // the first pass.
                    pending.Clear();
                    QStringList keyValues;
                    row.GetValuesOrEmpty(keyFields, keyValues, false);
                    QBuffer stream;
                    stream.open(QIODevice::ReadWrite);
                    if (database.ReadBlobToStream(table, keyFields, stream, blobField, keyValues)) {
                        // Filling the buffer left its position at the end; going back to the start
                        // lets the write read from the first byte.
                        stream.seek(0);
                        database.WriteBlobFromStream(
                            copy, keyFields, prefix, nullptr, stream, blobField, keyValues);
                    }
                }
                ++done;
                // For 1,234 rows without blobs this inserts 123 full batches; the remaining 4 rows
                // go in after the loop.
                if (pending.Count() >= CopyBatchRows) {
                    database.InsertRecords(copy, pending, prefix, &messages);
                    pending.Clear();
                    PassMessages(messages, onMessage, 1);
                }
                // Cancelling is possible just at these points. A table of 1,234 rows reports at
                // 500 and 1,000, and one with fewer than 500 rows makes no progress call at all.
                if (done % CopyProgressRows == 0) {
                    if (onProgress)
                        onProgress(cancelled, done, IntToStrGrouped(done) + suffix, total);
                    ProcessPendingMessages();
                }
            }
            if (!cancelled && pending.Count() > 0) {
                database.InsertRecords(copy, pending, prefix, &messages);
                pending.Clear();
                PassMessages(messages, onMessage, 1);
            }
            reader.Close();
        }
        // Reached after a cancel as well, so the rows copied so far are committed. The false
        // result tells the caller to discard them, as RebuildTableThroughCopy does.
        database.Commit();
    } catch (const std::exception &e) {
        // The text is saved before the rollback, whose own failure is merely logged, so the caller
        // learns the first cause.
        const QString message = GetExceptionMessage(e);
        try {
            database.Rollback();
        } catch (const std::exception &rollbackError) {
            qCWarning(lcDatabase) << "copy of" << table
                                  << ": rollback failed:" << GetExceptionMessage(rollbackError);
        }
        // Messages gathered before the failure still reach the caller.
        PassMessages(messages, onMessage, 1);
        // Just the text survives here: callers see a QKException whatever type was thrown, and
        // cannot tell a driver error by its class.
        throw QKException(message);
    }
    return !cancelled;
}

// --- conversion ----------------------------------------------------------------------------

bool TableMatchesDictionary(TZubDbsBase &database, const QString &table)
{
    // Compares in one direction: the dictionary's fields must be present in the table, while extra
    // columns in the table go unnoticed. A table missing from the dictionary or from the database
    // counts as not matching.
    const IRefZubDataBaseDescription ref = database.GetConfig().GetDataBaseDescriptionRef();
    const TZubDataBaseTable *description = ref->GetDescription()->FindTable(table);
    if (!description || !database.TableExists(table))
        return false;
    for (int i = 0; i < description->FieldCount(); ++i) {
        const TZubDataBaseField *field = description->GetField(i);
        if (!database.HasDataBaseField(table, field->Name()))
            return false;
        // Lengths matter for strings alone; for other field types the presence of the column is
        // enough.
        if (field->Type() != FeldTyp::String)
            continue;
        quint8 type = 0;
        int size = 0;
        bool caseInsensitive = false;
        // A difference either way asks for a conversion: with 80 in the dictionary, a column of 60
        // fails and so does one of 100. A column whose details cannot be obtained fails too.
        if (!database.GetFieldInfo(table, field->Name(), type, size, caseInsensitive, true)
            || size != field->Size())
            return false;
    }
    return true;
}

namespace
{

// The conversion's progress: its window, updated at most every 100 ms.
class TCallBackObjectKonvertTable
{
public:
    // The dialog is borrowed and must outlive this object. Null is allowed: Progress then returns
    // at once and leaves cancel as it was.
    explicit TCallBackObjectKonvertTable(IZubTableProgressDialog *dialog)
        : m_dialog(dialog)
    {
    }

    void Progress(bool &cancel, int done, const QString &text, int total)
    {
        if (!m_dialog)
            return;
        const qint64 now = ClockMs();
        // The starting value of -1 lets the first call through. After an update at 1000 ms, a call
        // at 1060 is skipped and one at 1100 is shown.
        if (m_lastUpdate < 0 || now - m_lastUpdate >= ConvertUpdateMs) {
            m_lastUpdate = now;
            m_dialog->SetText(text);
            if (total > 0) {
                m_dialog->ShowProgressBar(true);
                m_dialog->SetMax(total);
                m_dialog->SetPosition(done);
            } else {
                m_dialog->ShowProgressBar(false);
            }
        }
        // Outside the time limit, so a cancel is noticed even on a call that does not refresh the
        // window. The flag is set but not cleared here.
        if (m_dialog->CheckCancel())
            cancel = true;
    }

private:
    IZubTableProgressDialog *m_dialog;
    qint64 m_lastUpdate = -1;
};

} // namespace

bool ConvertTable(TZubDbsBase &database, const QString &table, bool showProgress)
{
    // A table whose columns and indexes both fit is left alone, which makes repeated calls cheap.
    // The indexes are looked at once the columns have passed.
    if (TableMatchesDictionary(database, table)
        && database.CheckIndexes(table, nullptr, nullptr, true))
        return true;

    std::unique_ptr<IZubTableProgressDialog> dialog;
    // The window is optional: with no factory registered, or one that returns null, the conversion
    // runs without it and cannot be cancelled.
    if (showProgress
        && IsRegistered(ProgressDialogFactory(), lcDatabase, "the table conversion's progress")) {
        dialog = ProgressDialogFactory()();
        if (dialog) {
            dialog->Start(TranslateW(u"!!Datenbanktabelle wird konvertiert:"_s) + u' ' + table,
                true, true, false);
        }
    }
    TCallBackObjectKonvertTable progress(dialog.get());
    return RebuildTableThroughCopy(
        database, table, [&](bool &cancel, int done, const QString &text, int total) {
            progress.Progress(cancel, done, text, total);
        });
}

// Returns true once the new table is in place and false after a cancel; errors are passed on after
// cleaning up. The caller's callbacks run while the working copy is being filled, before the
// original is replaced.
bool RebuildTableThroughCopy(TZubDbsBase &database, const QString &table,
    const TTableProgressCallback &onProgress, const TTableRecordHook &onRecord)
{
    TZubConfig &config = database.GetConfig();
    if (!config.GetDataBaseDescriptionRef()->GetDescription()->HasTable(table)) {
        throw QKException(WideFormat(
            TranslateW(u"!!Die Tabelle %s ist nicht im Datenbankschema beschrieben"_s), { table }));
    }
    const QString prefix = ConvertTablePrefix.toString();
    // A run stopped between dropping the table and renaming its copy (the
    // two cannot be undone together on every database) left the rows only
    // in the working copy: the replacement is finished first.
    if (!database.TableExists(table) && database.TableExists(prefix + table)) {
        qCDebug(lcDatabase) << "finishing the replacement of" << table << "by its working copy";
        database.ReplaceTableByCopy(table, prefix);
        database.GetDriver().FieldInfoMap().Clear();
    }
    // A working copy left by an earlier run would keep its rows.
    DiscardWorkingCopy(database, table, prefix);

    const bool oldNoTimeStamp = database.GetNoTimeStamp();
    bool converted = false;
    try {
        {
            // The inner block releases this dictionary reference before the long copy, which
            // fetches its own.
            const IRefZubDataBaseDescription ref = config.GetDataBaseDescriptionRef();
            database.UpdateStructure(*ref->GetDescription(), { table }, config.GetDatabaseVersion(),
                nullptr, prefix, nullptr, false);
        }
        // Copied rows keep their time stamps.
        database.SetNoTimeStamp(true);
        ProcessPendingMessages();
        // A table the database lacks yet has no rows to copy.
        converted = !database.TableExists(table)
            || CopyTableToWorkingCopy(database, table, prefix, {}, onProgress, onRecord);
        // Put back before the tables are exchanged. If the exchange fails, the handler below sets
        // the same value again, which changes nothing.
        database.SetNoTimeStamp(oldNoTimeStamp);
        if (converted) {
            // A refusal is turned into an exception so that it takes the same clean-up path as
            // other errors.
            if (!database.ReplaceTableByCopy(table, prefix)) {
                throw QKException(WideFormat(
                    TranslateW(u"!!Datenbanktabelle %s kann nicht ersetzt werden"_s), { table }));
            }
            // The driver still knows the columns of the table it replaced.
            database.GetDriver().FieldInfoMap().Clear();
        }
    } catch (...) {
        database.SetNoTimeStamp(oldNoTimeStamp);
        // Once the table is dropped, the working copy holds its rows: it stays
        // for the next run to put in place.
        bool tableKept = true;
        try {
            tableKept = database.TableExists(table);
        } catch (const std::exception &e) {
            qCWarning(lcDatabase) << "table" << table << "not checked:" << GetExceptionMessage(e);
        }
        if (tableKept)
            DiscardWorkingCopy(database, table, prefix);
        // The bare throw passes on the original exception with its type; the inner handler has
        // ended by then and does not replace it.
        throw;
    }
    if (!converted) {
        qCDebug(lcDatabase) << "conversion of" << table << "cancelled";
        // The original table was not replaced, so dropping the partly filled copy undoes the run.
        DiscardWorkingCopy(database, table, prefix);
    }
    return converted;
}

// Names are collected first, so the dictionary reference is not held while tables are converted.
// The first cancel ends the run with false; tables finished earlier stay converted, and an
// exception goes straight to the caller.
bool ConvertUserDataTables(TZubDbsBase &database, bool showProgress)
{
    TZubConfig &config = database.GetConfig();
    QStringList tables;
    {
        const IRefZubDataBaseDescription ref = config.GetDataBaseDescriptionRef();
        const TZubDataBaseDescription *dictionary = ref->GetDescription();
        for (int i = 0; i < dictionary->TableCount(); ++i) {
            const QString name = dictionary->GetTable(i)->Name;
            if (config.IsUserDataTable(name))
                tables.append(name);
        }
    }
    for (const QString &table : std::as_const(tables)) {
        if (!ConvertTable(database, table, showProgress))
            return false;
    }
    return true;
}

// --- drawing pool entries ----------------------------------------------------------------------

void FillDrawingPoolEntries(TZubDbsBase &database, const TTableProgressCallback &onProgress)
{
    const QString pool = u"POOL"_s;
    const QString entries = u"POOLENTRY"_s;
    const QStringList entryKey { u"PE_IMAGES"_s, u"PE_VER"_s };
    const QString text = TranslateW(u"!!Zeichnungspool befüllen"_s);
    // The entries keep the pool rows' time stamps.
    const auto noTimeStamp = MakeRestore([&] { return database.GetNoTimeStamp(); },
        [&](bool value) { database.SetNoTimeStamp(value); }, true);
    const int total = database.GetRecordCount(pool);

    TZubDbsBlockReader reader;
    reader.SetBlockSize(100);
    if (!reader.Open(database, pool))
        return;
    TZubRecord row;
    int number = 0;
    while (reader.Next(row)) {
        ++number;
        const QStringList key { row.ValueOrEmpty(u"P_IMAGES"_s), row.ValueOrEmpty(u"P_VER"_s) };
        // Makes the fill repeatable: existing entries are left unchanged. Pool rows with the keys
        // (7,1), (7,1) and (7,2) lead to two entries, as the second row finds the one just added.
        if (!database.RecordExists(entries, entryKey, key)) {
            TZubRecord entry;
            entry.SetValue(u"PE_IMAGES"_s, key.at(0));
            entry.SetValue(u"PE_VER"_s, key.at(1));
            if (row.HasField(u"P_BEM"_s))
                entry.SetValue(u"PE_BEM"_s, row.Value(u"P_BEM"_s));
            entry.SetValue(u"T_STAMP"_s, row.ValueOrEmpty(u"T_STAMP"_s));
            database.InsertRecord(entries, entry);
        }
        // The count covers pool rows read, not entries added, so it can reach the total even when
        // nothing is inserted. Entries written before a cancel remain, and a later run passes over
        // them.
        bool cancel = false;
        if (onProgress)
            onProgress(cancel, number, text, total);
        if (cancel)
            break;
    }
}

void FillDrawingPoolForVersion(
    TZubDbsBase &database, double version, const TTableProgressCallback &onProgress)
{
    // The version as its stored decimal text and back.
    const double stored = QString::number(version, 'g', 15).toDouble();
    // Going through 15 digits removes rounding noise: 3.5999999999999996 becomes 3.6 and skips the
    // fill, which a direct comparison would start. A version of 3.5 fills the pool.
    if (stored < 3.6)
        FillDrawingPoolEntries(database, onProgress);
}

// --- creating and deleting --------------------------------------------------------------------

bool CreateDatabaseWithRetry(TZubDbsBase &database, bool setVersion, QStringList *errors,
    const QString &prefix, const QStringList *tableFilter, double version)
{
    // Repeats for as long as the user chooses to retry. A false result can come from the structure
    // update itself or from the user giving up.
    for (;;) {
        try {
            return database.UpdateStructureFromDictionary(
                setVersion, errors, prefix, tableFilter, version);
        } catch (const std::exception &e) {
            // The hint about a running viewer appears just in authoring mode and for errors that
            // did not come from the database; otherwise the plain text is used.
            const bool databaseError = dynamic_cast<const QKDBException *>(&e) != nullptr;
            const bool authoring = database.GetConfig().IsAuthoringMode();
            const QString text = (!authoring || databaseError)
                ? TranslateW(u"!!Die Datenbank kann nicht erstellt werden."_s)
                : TranslateW(
                    u"!!Die Datenbank kann nicht erstellt werden, evtl. ist im Moment der CD/DVD Viewer gestartet."_s);
            const int answer = AskUser(text + u"\r\n\r\n"_s
                    + TranslateW(u"!!Die ursprüngliche Fehlermeldung ist:"_s) + u"\r\n"_s
                    + GetExceptionMessage(e),
                mtError, TMsgDlgButtons { mbAbort, mbRetry }, mbAbort);
            if (answer != mrRetry)
                return false;
        }
    }
}

bool DeleteTables(
    TZubDbsBase &database, const QStringList &tables, const TTableMessageCallback &onMessage)
{
    // Stops at the first failure, and tables handled before it are not brought back. An empty list
    // succeeds.
    for (const QString &table : tables) {
        try {
            if (onMessage)
                onMessage(WideFormat(TranslateW(u"!!Tabelle %s wird gelöscht"_s), { table }), 0, 1);
            // One table per call, so that the message sent before it names the table a failure
            // belongs to.
            database.ClearTables({ table });
        } catch (const std::exception &e) {
            if (onMessage) {
                onMessage(
                    TranslateW(u"!!Datenbank erzeugen"_s) + u": "_s + GetExceptionMessage(e), 2, 1);
            }
            return false;
        }
    }
    return true;
}

// --- H2 password ------------------------------------------------------------------------------

QString GetH2DatabasePassword(TZubDbsBase &database)
{
    // Other database types get an empty result without the setting being read, so
    // HasH2DatabasePassword answers false for them.
    if (database.GetDataBaseTyp() != u"H2Database"_s)
        return QString();
    return database.GetConfig().ReadEncrypted(u"DATABASE\\H2Database\\Password"_s, QString());
}

bool HasH2DatabasePassword(TZubDbsBase &database)
{
    return !GetH2DatabasePassword(database).isEmpty();
}
