/*
 * Stands in for a real database by keeping only how many rows a table has; the values of records
 * are dropped. A test fills Tables and Columns, lets the code of the base class run against the
 * overrides, and then reads the counters and name lists. Opened queries need no stored state,
 * because the handle itself carries the row count. The dataset and the configuration below serve
 * the same tests with one row of values and with a dictionary the test fills itself.
 */
#pragma once

// A driver over in-memory tables for the tests of the driver bases: it
// records what the bases ask of it (table lookups, commits, creates and
// alters) and answers from plain maps. Its column information comes from
// Columns, as a database would report it.

#include "model/zub_data_dictionary.h"
#include "catalogue/zub_dbs_database_sql.h"
#include "model/zub_record.h"

#include <QIODevice>
#include <QMap>
#include <QVariant>

namespace zubdbstest
{

using namespace Qt::StringLiterals;

struct TColumn {
    TZubFeldTyp Type;
    int Size;
    bool CaseInsensitive;
};

class TTestDriver : public TZubDbsDataBaseSQL
{
public:
    // Table -> row count; a table is present when it has an entry.
    QMap<QString, int> Tables;
    // "TABLE.FIELD" -> column.
    QMap<QString, TColumn> Columns;
    // Repeated questions are appended again, so the length shows how often the driver was really
    // asked.
    QStringList TableExistsAsked;
    QStringList Created;
    QStringList Altered;
    int Commits = 0;
    int Starts = 0;
    bool Transaction = false;
    bool PositionalMarkers = false;
    // Goes up in OpenKeyQuery and down in AbfrageClose, so it is back at 0 once the opened queries
    // are closed.
    int OpenQueries = 0;

    QString ParameterMarker(const QString &prefix, int position) const override
    {
        // The positional form is the same for any position; otherwise the naming of the base class
        // applies.
        return PositionalMarkers ? u"?"_s : TZubDbsDataBaseSQL::ParameterMarker(prefix, position);
    }

    void LoadFieldInfos(const QString &table) override
    {
        for (auto it = Columns.cbegin(); it != Columns.cend(); ++it) {
            // The dot belongs to the prefix: without it, table "MAT" would also take the columns
            // of a table "MATX".
            if (it.key().startsWith(table + u'.'))
                FieldInfoMap().Put(it.key(), it->Type, it->CaseInsensitive, it->Size);
        }
    }
    void StartTransaction() override
    {
        // Only the start that opens a transaction resets the rows; a start inside an open one is
        // still counted in Starts.
        if (!Transaction)
            ResetTransactionRows();
        Transaction = true;
        ++Starts;
    }
    void Commit() override
    {
        // There is no nesting depth: one commit ends the transaction however many starts came
        // before it.
        Transaction = false;
        ++Commits;
    }
    // Row counts are not restored, so an insert made before the rollback stays visible in Tables.
    void Rollback() override { Transaction = false; }
    bool InTransaction() const override { return Transaction; }

    void SetConnected(bool, QString &, QString &, bool, bool, bool) override {}
    bool IsConnected() const override { return true; }
    bool TableExists(const QString &table) override
    {
        TableExistsAsked.append(table);
        return Tables.contains(table);
    }
    int GetSizeLimit(quint8 kind) const override { return kind == 1 ? 600 : -1; }
    bool IsSameDatabase(const TZubDbsDataBase &other) const override { return &other == this; }
    void CreateTable(const TZubDataBaseTable &table, QStringList *, double,
        const QString &prefix) override
    {
        Created.append(prefix + table.Name);
        // An existing entry goes back to 0 rows, and from here on TableExists answers true.
        Tables[prefix + table.Name] = 0;
    }
    void AlterTable(const TZubDataBaseTable &table, QStringList *messages, double version,
        const QString &prefix) override
    {
        // Recorded before CanAlter is looked at, so an alter handed on to the base class shows up
        // here too.
        Altered.append(prefix + table.Name);
        if (!CanAlter)
            TZubDbsDataBaseSQL::AlterTable(table, messages, version, prefix);
    }
    bool CanAlter = true;
    void InsertRecord(const QString &table, const TZubRecord &, const QString &prefix) override
    {
        // A missing entry is created with 0 first, so inserting into an unknown table makes it
        // exist with one row.
        ++Tables[prefix + table];
    }
    void UpdateRecords(const QString &, const QStringList &, bool, const TZubRecord &,
        const QStringList &) override
    {
    }
    void DeleteRecordsCore(const QString &table, const QStringList &keyNames,
        const QStringList &, bool) override
    {
        // Only a delete without key names empties the table; with key names the count stays as it
        // was.
        if (keyNames.isEmpty())
            Tables[table] = 0;
    }
    TZubQueryHandle OpenKeyQuery(const QString &table, const QStringList &, const QStringList &,
        const QStringList &, int, bool) override
    {
        ++OpenQueries;
        // The handle is the row count plus one: 3 rows give handle 4, from which
        // AbfrageRecordCount gets 3. An empty or unknown table gives 1, and 0 is left for
        // CreateAbfrageRange.
        return TZubQueryHandle(Tables.value(table) + 1);
    }
    TZubQueryHandle CreateAbfrageRange(const QString &, const QStringList &,
        const QStringList &, const QStringList &, const QStringList &, int) override
    {
        return 0;
    }
    int AbfrageRecordCount(TZubQueryHandle query) override { return int(query) - 1; }
    int GetRecordCount(const QString &table) override { return Tables.value(table); }
    // Depends on the handle alone, which AbfrageNext does not change: true from the start for an
    // empty table and never for a filled one.
    bool AbfrageEof(TZubQueryHandle query) override { return query == 1; }
    QString AbfrageTableName(TZubQueryHandle) override { return QString(); }
    void AbfrageNext(TZubQueryHandle) override {}
    void AbfrageClose(TZubQueryHandle) override { --OpenQueries; }
    void AbfrageGetRecord(TZubQueryHandle, TZubRecord &) override {}
    bool ReadBlob(TZubQueryHandle, const QString &, QIODevice &) override { return false; }
    void WriteBlob(const QString &, const QStringList &, const QStringList &, const QString &,
        QIODevice &, const QString &) override
    {
    }
    bool ReplaceTableByCopy(const QString &, const QString &) override { return false; }
};

// The current row of a query: field names with their values.
class TTestDataset : public IZubDataset
{
public:
    // Names and Values run in parallel: FieldCount looks at Names only, so Values needs an entry
    // for each name.
    QStringList Names;
    QList<QVariant> Values;

    bool IsActive() const override { return true; }
    int FieldCount() const override { return int(Names.size()); }
    QString FieldName(int index) const override { return Names.at(index); }
    QVariant FieldValue(int index) const override { return Values.at(index); }
};

// A configuration with a data dictionary and display names "<alias>".
class TTestConfig : public IZubDriverConfig
{
public:
    TZubDataBaseDescription Dictionary;

    const TZubDataBaseDescription *GetDataDictionary() const override { return &Dictionary; }
    QString GetTableDisplayName(const QString &table) const override
    {
        // The brackets let a test tell a display name from the raw table name in a message.
        return u'<' + table + u'>';
    }
    QString GetFieldDisplayName(const QString &, const QString &field) const override
    {
        return u'<' + field + u'>';
    }
};

} // namespace zubdbstest
