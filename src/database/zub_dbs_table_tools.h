#pragma once

// Tools over whole tables of the catalogue database: copying a table into
// its prefixed working copy, converting a table whose structure differs
// from the data dictionary by way of the working copy "DUT_" + table,
// filling the drawing-pool entry table of old databases, creating the
// database with a retry question, deleting a list of tables, and the H2
// database password.
//
// A conversion never puts a partial copy in the table's place: when it is
// cancelled or fails, the working copy is dropped and the table keeps all
// its rows.

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class TZubDbsBase;
class TZubRecord;

// The progress of a copy: the rows done (as text to show), their number and
// the total; setting cancel stops the copy.
using TTableProgressCallback
    = std::function<void(bool &cancel, int rowsDone, const QString &text, int rowsTotal)>;
// A message line: its text, its kind (1 warning, 2 error, 0 progress text)
// and a flag (0 or 1).
using TTableMessageCallback = std::function<void(const QString &text, quint8 kind, int flag)>;

// Sees (and may change) each row of a table copy before it is written: the
// table's name and the row.
using TTableRecordHook = std::function<void(const QString &table, TZubRecord &record)>;

// The working-copy prefix of a table conversion.
inline constexpr QStringView ConvertTablePrefix = u"DUT_";

// What a conversion needs of a progress window; the windows side registers
// a factory (SetTableProgressDialogFactory). Without one a conversion runs
// without a window.
class IZubTableProgressDialog
{
public:
    // Closes the window.
    virtual ~IZubTableProgressDialog() = default;
    virtual void Start(const QString &caption, bool showCancel, bool showProgress, bool delayed)
        = 0;
    virtual void SetText(const QString &text) = 0;
    virtual void SetMax(int value) = 0;
    virtual void SetPosition(int value) = 0;
    virtual void ShowProgressBar(bool visible) = 0;
    // Keeps the window alive; true once the user cancelled.
    virtual bool CheckCancel() = 0;
};
using TTableProgressDialogFactory = std::function<std::unique_ptr<IZubTableProgressDialog>()>;
// Installs the factory; an empty one puts back "no window".
void SetTableProgressDialogFactory(TTableProgressDialogFactory factory);

// Removes from the list every field the database table lacks.
void DropMissingFields(TZubDbsBase &database, const QString &table, QStringList &fields);

// Copies every row of the table into prefix + table, which must exist (made
// from the data dictionary). Rows are read in blocks and inserted ten at a
// time in one transaction; Blob fields are copied row by row. Warnings of
// the inserts go to the message callback (kind 1). True when done; false
// when the progress callback cancelled: the rows copied so far stay
// (committed). A failure rolls back and raises with the same message.
// The record hook sees each row as it will be written.
bool CopyTableToWorkingCopy(TZubDbsBase &database, const QString &table, const QString &prefix,
    const TTableMessageCallback &onMessage, const TTableProgressCallback &onProgress,
    const TTableRecordHook &onRecord = {});

// The dictionary describes the table, the database has it with every
// described field, and every String field has the size the dictionary
// declares (in characters).
bool TableMatchesDictionary(TZubDbsBase &database, const QString &table);

// Brings the table to its dictionary description, keeping its rows and
// their time stamps: nothing when it matches (fields and indexes);
// otherwise the working copy "DUT_" + table is made from the dictionary,
// filled, and put in the table's place. With showProgress a progress window
// (with Cancel) shows the rows copied. True when the table matches
// afterwards; false when the user cancelled: the table is as it was. A
// failure drops the working copy, leaves the table as it was and raises.
bool ConvertTable(TZubDbsBase &database, const QString &table, bool showProgress);
// The rebuild of ConvertTable without its window and whether the table
// matches or not: the working copy "DUT_" + table (a leftover one dropped
// first) is made from the dictionary, filled with the table's rows (none
// when the database lacks the table) and put in the table's place. A run
// stopped after the table was dropped left its rows in the working copy:
// that replacement is finished first. False when onProgress cancelled: the
// table is as it was and the working copy is dropped. A failure drops the
// working copy (kept only when the table is already gone) and raises.
bool RebuildTableThroughCopy(TZubDbsBase &database, const QString &table,
    const TTableProgressCallback &onProgress, const TTableRecordHook &onRecord = {});
// ConvertTable for every dictionary table that holds user data, in
// dictionary order; stops at the first cancel (false).
bool ConvertUserDataTables(TZubDbsBase &database, bool showProgress);

// Adds to POOLENTRY an entry for every drawing of POOL that has none, with
// the pool row's remark and time stamp. The progress callback gets the row
// number and the total after each row; cancel stops.
void FillDrawingPoolEntries(TZubDbsBase &database, const TTableProgressCallback &onProgress);
// FillDrawingPoolEntries for a database version below 3.6.
void FillDrawingPoolForVersion(
    TZubDbsBase &database, double version, const TTableProgressCallback &onProgress);

// UpdateStructureFromDictionary with the arguments; when it raises, the user
// is asked to retry or abort (abort is the default answer without a user).
// True when the structure update ran; false when aborted or when the
// database could not be opened for it.
bool CreateDatabaseWithRetry(TZubDbsBase &database, bool setVersion, QStringList *errors,
    const QString &prefix, const QStringList *tableFilter, double version);

// Empties the tables in order (ClearTables), telling each to the callback
// (kind 0, flag 1). The first failure is reported (kind 2, flag 1) and ends
// the run with false; the remaining tables are left.
bool DeleteTables(
    TZubDbsBase &database, const QStringList &tables, const TTableMessageCallback &onMessage);

// The enciphered DATABASE\H2Database\Password for an H2 database, else empty.
QString GetH2DatabasePassword(TZubDbsBase &database);
bool HasH2DatabasePassword(TZubDbsBase &database);
