/*
 * Implements the database interface on plain maps and vectors, so callers run their usual sequence
 * of open, begin, write, query and commit without a server. Writes change the shared tables at
 * once; a begin copies the tables first, and rollback, close or destruction of a connected driver
 * puts that copy back. Queries copy their matching rows when they are created, so later writes do
 * not alter a result already open. Query handles belong to the driver that gave them out, while
 * tables, transaction state, call log and the count of open queries belong to the shared database.
 */
#pragma once

// A database driver over tables in memory, for the tests of the database
// object and the front. The tables live in a TMemoryDatabase that outlives the
// drivers (the front creates a fresh driver on every open), together with a
// log of what the drivers were asked (opens, transactions, writes, queries)
// and switches that make a step fail. Transactions are real: a rollback
// restores the tables as they were at the begin.

#include "model/zub_data_dictionary.h"
#include "catalogue/zub_dbs_database.h"
#include "model/zub_record.h"
#include "catalogue/zub_sql_model.h"

#include "foundation/core/zub_exception.h"

#include <QIODevice>
#include <QMap>
#include <QRegularExpression>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace zubdbstest
{

using namespace Qt::StringLiterals;

// Type and size only reach the caller through LoadFieldInfos; InsertRecord checks column names,
// not lengths or types.
struct TMemColumn {
    TZubFeldTyp Type = FeldTyp::String;
    int Size = 0;
};

// Blobs lie beside the values because they travel separately: WriteBlob and ReadBlob use the map,
// AbfrageGetRecord copies only Values.
struct TMemRow {
    TZubRecord Values;
    QMap<QString, QByteArray> Blobs;
};

// Rows stay in insertion order, which is also the order of a result without sort fields.
struct TMemTable {
    QMap<QString, TMemColumn> Columns;
    std::vector<TMemRow> Rows;
};

// The database the drivers share.
struct TMemoryDatabase {
    QMap<QString, TMemTable> Tables;
    // "open", "close", "begin", "commit", "rollback", "insert T", "update T",
    // "delete T", "blob T", "query T".
    QStringList Calls;
    bool Available = true;
    // Affects opens only; a close still succeeds while this is set.
    bool FailOpen = false;
    bool FailCommit = false;
    bool FailBegin = false;
    // Inserts into this table raise, as for a duplicate key.
    QString FailInsertTable;
    bool UnicodeTables = true;
    // Read once in the driver's constructor, so a change reaches only drivers created afterwards.
    TQKPersistStringType PersistType = pstWideString;
    // Only reported through GetMaxBlobSize; WriteBlob does not compare a stream with it.
    qint64 MaxBlob = 2147483647;
    // Counts constructions and is not lowered when a driver goes away.
    int DriversCreated = 0;
    // Raised by Keep and lowered by AbfrageClose, so a value above zero shows queries that were
    // not closed.
    int OpenQueries = 0;
    // The login the last open was given.
    QString User;
    QString Password;
    bool AskLogin = false;
    bool Silent = false;
    bool StoredLogin = false;
    // Doubles as the transaction flag: it holds a value exactly while a transaction is open. There
    // is one per database, so every driver sharing the database sees the same transaction.
    std::optional<QMap<QString, TMemTable>> Snapshot;

    // A table with the columns of the dictionary's description.
    void CreateFromDictionary(const TZubDataBaseTable &description)
    {
        // An existing table of that name is extended and keeps its rows; CreateTable therefore
        // removes it first.
        TMemTable &table = Tables[description.Name];
        for (int i = 0; i < description.FieldCount(); ++i) {
            const TZubDataBaseField *field = description.GetField(i);
            table.Columns[field->Name()] = TMemColumn { field->Type(), field->Size() };
        }
    }
    // The calls that name a table or change the transaction.
    QStringList Writes() const
    {
        // Drops "query MAT" by its prefix and "open" and "close" by exact match; "begin",
        // "commit", "rollback" and "create" entries stay in, in call order.
        QStringList writes;
        for (const QString &call : Calls) {
            if (!call.startsWith(u"query"_s) && call != u"open"_s && call != u"close"_s)
                writes.append(call);
        }
        return writes;
    }
};

class TMemoryDriver : public TZubDbsDataBase
{
public:
    explicit TMemoryDriver(std::shared_ptr<TMemoryDatabase> database)
        : m_db(std::move(database))
    {
        ++m_db->DriversCreated;
        SetPersistStringType(m_db->PersistType);
    }
    // The connected test keeps a driver that was never opened from undoing the transaction of
    // another driver on the same database.
    ~TMemoryDriver() override
    {
        // A connection that goes away undoes what it did not commit.
        if (m_connected && m_db->Snapshot) {
            m_db->Tables = *m_db->Snapshot;
            m_db->Snapshot.reset();
        }
    }

    TMemoryDatabase &Database() const { return *m_db; }
    // Makes the connection drop, as a lost network would.
    void DropConnection() { m_connected = false; }

    // --- connection and transactions -----------------------------------------
    void SetConnected(bool open, QString &user, QString &password, bool askLogin, bool silent,
        bool useStoredLogin) override
    {
        // Logged before the failure switch is tested, so a refused open appears in the log too.
        // The exception then leaves the connection flag and the stored login as they were.
        m_db->Calls.append(open ? u"open"_s : u"close"_s);
        if (open && m_db->FailOpen)
            throw QKDBException(u"Connection refused"_s);
        // Reached on a close as well, so these fields hold the arguments of the last call that was
        // not refused.
        m_db->User = user;
        m_db->Password = password;
        m_db->AskLogin = askLogin;
        m_db->Silent = silent;
        m_db->StoredLogin = useStoredLogin;
        // Closing inside a transaction has the effect of a rollback, but only "close" is logged.
        if (!open && m_db->Snapshot) {
            m_db->Tables = *m_db->Snapshot;
            m_db->Snapshot.reset();
        }
        m_connected = open;
    }
    bool IsConnected() const override { return m_connected; }
    bool IsDriverAvailable() const override { return m_db->Available; }
    void StartTransaction() override
    {
        m_db->Calls.append(u"begin"_s);
        // Raises before the snapshot is taken, so a failed begin does not start a transaction.
        if (m_db->FailBegin)
            throw QKDBException(u"cannot begin"_s);
        ResetTransactionRows();
        // Must be taken before the first write. A second begin without commit or rollback replaces
        // the snapshot, and changes made up to then can no longer be undone.
        m_db->Snapshot = m_db->Tables;
    }
    void Commit() override
    {
        m_db->Calls.append(u"commit"_s);
        // Raises while the snapshot still exists: the transaction stays open and a following
        // Rollback can restore the tables.
        if (m_db->FailCommit)
            throw QKDBException(u"commit failed: disk full"_s);
        m_db->Snapshot.reset();
    }
    void Rollback() override
    {
        m_db->Calls.append(u"rollback"_s);
        // Without an open transaction a rollback is logged and changes nothing; dereferencing the
        // empty optional would be undefined.
        if (m_db->Snapshot)
            m_db->Tables = *m_db->Snapshot;
        m_db->Snapshot.reset();
    }
    bool InTransaction() const override { return m_db->Snapshot.has_value(); }
    bool IsUnicodeTable(const QString &) const override { return m_db->UnicodeTables; }
    qint64 GetMaxBlobSize() const override { return m_db->MaxBlob; }
    int GetSizeLimit(quint8 kind) const override { return kind == 1 ? 100 : -1; }
    bool IsSameDatabase(const TZubDbsDataBase &other) const override
    {
        // The pointer form of the cast yields null for another kind of driver, which gives false
        // instead of an exception. Two drivers are the same database when they share one
        // TMemoryDatabase object; equal contents do not count.
        const auto *memory = dynamic_cast<const TMemoryDriver *>(&other);
        return memory && memory->m_db == m_db;
    }

    // --- structure ---------------------------------------------------------------
    void LoadFieldInfos(const QString &table) override
    {
        // An unknown table adds no entries and raises nothing, unlike the reads and writes that go
        // through Table.
        const auto it = m_db->Tables.constFind(table);
        if (it == m_db->Tables.cend())
            return;
        for (auto column = it->Columns.cbegin(); column != it->Columns.cend(); ++column)
            FieldInfoMap().Put(table + u'.' + column.key(), column->Type, false, column->Size);
    }
    bool TableExists(const QString &table) override { return m_db->Tables.contains(table); }
    void CreateTable(
        const TZubDataBaseTable &table, QStringList *, double, const QString &prefix) override
    {
        // The prefix goes on a copy because the caller's description is const: prefix "X_" and
        // table "MAT" create "X_MAT".
        TZubDataBaseTable copy(table);
        copy.Name = prefix + table.Name;
        m_db->Tables.remove(copy.Name);
        m_db->CreateFromDictionary(copy);
        m_db->Calls.append(u"create "_s + copy.Name);
    }
    bool ReplaceTableByCopy(const QString &, const QString &) override { return false; }

    // --- writes --------------------------------------------------------------------
    void InsertRecord(const QString &table, const TZubRecord &record, const QString &) override
    {
        m_db->Calls.append(u"insert "_s + table);
        // An unknown table raises here, before the failure switch is looked at.
        TMemTable &target = Table(table);
        if (table == m_db->FailInsertTable)
            throw QKDBException(u"Unique index or primary key violation"_s);
        // All names are checked before the row is added, so a refused record leaves the table
        // unchanged. Keys are not compared: inserting the same key twice gives two rows.
        for (int i = 0; i < record.FieldCount(); ++i) {
            if (!target.Columns.contains(record.GetField(i)->Name()))
                throw QKDBException(u"Column not found: "_s + record.GetField(i)->Name());
        }
        target.Rows.push_back(TMemRow { record, {} });
    }
    void UpdateRecords(const QString &table, const QStringList &keyNames, bool like,
        const TZubRecord &record, const QStringList &keyValues) override
    {
        m_db->Calls.append(u"update "_s + table);
        // Changes every matching row and leaves fields absent from the record alone; no match is
        // not an error. Each row is matched before it is changed, so the record may also contain
        // key fields.
        for (TMemRow &row : Table(table).Rows) {
            if (!Matches(row, keyNames, keyValues, like))
                continue;
            for (int i = 0; i < record.FieldCount(); ++i)
                row.Values.SetValue(record.GetField(i)->Name(), record.GetField(i)->Value());
        }
    }
    void DeleteRecords(
        const QString &table, const QStringList &keyNames, const QStringList &keyValues) override
    {
        Delete(table, keyNames, keyValues, false);
    }
    void DeleteRecordsLike(
        const QString &table, const QStringList &keyNames, const QStringList &keyValues) override
    {
        Delete(table, keyNames, keyValues, true);
    }
    void WriteBlob(const QString &table, const QStringList &keyNames, const QStringList &keyValues,
        const QString &blobField, QIODevice &stream, const QString &) override
    {
        m_db->Calls.append(u"blob "_s + table);
        // Read once before the loop, because reading consumes the stream; inside it, a second
        // matching row would get empty bytes.
        const QByteArray bytes = stream.readAll();
        for (TMemRow &row : Table(table).Rows) {
            if (Matches(row, keyNames, keyValues, false))
                row.Blobs[blobField] = bytes;
        }
    }

    // --- queries -----------------------------------------------------------------------
    TZubQueryHandle CreateAbfrageAll(
        const QString &table, const QStringList &sortFields, int rowLimit) override
    {
        // With no key names Matches accepts every row, which makes this the whole table.
        return Open(table, {}, {}, sortFields, rowLimit, false);
    }
    TZubQueryHandle CreateAbfrage(const QString &table, const QStringList &keyNames,
        const QStringList &keyValues, const QStringList &sortFields) override
    {
        return Open(table, keyNames, keyValues, sortFields, 0, false);
    }
    TZubQueryHandle CreateAbfrageLike(const QString &table, const QStringList &keyNames,
        const QStringList &keyValues, int rowLimit) override
    {
        return Open(table, keyNames, keyValues, {}, rowLimit, true);
    }
    TZubQueryHandle CreateAbfrageRange(const QString &table, const QStringList &keyNames,
        const QStringList &fromValues, const QStringList &toValues, const QStringList &orderFields,
        int rowLimit) override
    {
        const TZubQueryHandle handle = Open(table, {}, {}, orderFields, rowLimit, false);
        auto &rows = m_queries.at(handle).Rows;
        // Both bounds are inclusive and an empty list leaves that end open. Lists compare as text,
        // field by field: from {"A", "2"}, the row {"A", "10"} is dropped because "10" sorts
        // before "2", while {"B", "1"} stays.
        std::erase_if(rows, [&](const TMemRow &row) {
            QStringList values;
            row.Values.GetValuesOrEmpty(keyNames, values, false);
            return (!fromValues.isEmpty() && values < fromValues)
                || (!toValues.isEmpty() && toValues < values);
        });
        return handle;
    }
    TZubQueryHandle CreateAbfrageSql(const QString &, const TSqlSelect &select) override
    {
        const QString table = select.GetFromTable();
        m_db->Calls.append(u"query "_s + table);
        TQuery query { table, {}, 0 };
        for (const TMemRow &row : Table(table).Rows) {
            const TRowValues values(table, row.Values);
            // An empty condition keeps every row; otherwise only a clear Yes does, so any other
            // answer drops the row.
            if (select.Where.Count() > 0 && select.Where.Evaluate(values) != TSqlMatch::Yes)
                continue;
            TMemRow result;
            // No field list means the whole row including its blobs; with a list, only the named
            // values are carried over.
            if (select.Fields.Count() == 0) {
                result = row;
            } else {
                for (int i = 0; i < select.Fields.Count(); ++i) {
                    const QString name = select.Fields.GetField(i)->Field;
                    result.Values.SetValue(name, row.Values.ValueOrEmpty(name));
                }
            }
            query.Rows.push_back(result);
        }
        return Keep(std::move(query));
    }
    int AbfrageRecordCount(TZubQueryHandle query) override
    {
        // The total of the result, wherever the position stands. An unknown or closed handle makes
        // at() throw std::out_of_range, here and in the other query methods that use it.
        return int(m_queries.at(query).Rows.size());
    }
    int GetRecordCount(const QString &table) override { return int(Table(table).Rows.size()); }
    bool AbfrageEof(TZubQueryHandle query) override
    {
        const TQuery &q = m_queries.at(query);
        // An empty result is at its end at once, since 0 >= 0; with two rows the end comes after
        // the second AbfrageNext.
        return q.Position >= q.Rows.size();
    }
    QString AbfrageTableName(TZubQueryHandle query) override { return m_queries.at(query).Table; }
    void AbfrageNext(TZubQueryHandle query) override { ++m_queries.at(query).Position; }
    void AbfrageClose(TZubQueryHandle query) override
    {
        // erase returns 0 for a handle that is closed or was not given out by this driver; the
        // exception comes before the shared count is lowered.
        if (m_queries.erase(query) == 0)
            throw QKException(u"query closed twice"_s);
        --m_db->OpenQueries;
    }
    void AbfrageGetRecord(TZubQueryHandle query, TZubRecord &record) override
    {
        const TQuery &q = m_queries.at(query);
        // Without this, fields left from the previous row would survive when the next row lacks
        // them.
        record.Clear();
        const TZubRecord &row = q.Rows.at(q.Position).Values;
        for (int i = 0; i < row.FieldCount(); ++i)
            record.SetValue(row.GetField(i)->Name(), row.GetField(i)->Value());
    }
    bool ReadBlob(TZubQueryHandle query, const QString &field, QIODevice &stream) override
    {
        const TQuery &q = m_queries.at(query);
        // A row without this blob writes no bytes, and the result is still true.
        stream.write(q.Rows.at(q.Position).Blobs.value(field));
        return true;
    }

    // --- indexes -------------------------------------------------------------------------
    bool GetIndexes(const QString &table, QStringList &list) override
    {
        if (table != u"TEIL"_s)
            return false;
        list.append(u"T_NR"_s);
        return true;
    }

private:
    struct TQuery {
        QString Table;
        std::vector<TMemRow> Rows;
        size_t Position = 0;
    };

    // Lets a select's condition look up values in one stored row. It keeps a reference to that
    // row, so it must not outlive it; CreateAbfrageSql builds a new one for each row.
    class TRowValues : public ISqlRowValues
    {
    public:
        TRowValues(const QString &table, const TZubRecord &row)
            : m_table(table)
            , m_row(row)
        {
        }
        bool FindValue(const QString &table, const QString &field, QString &value) const override
        {
            // The table name is compared without regard to case. On false, value is left
            // untouched.
            if (table.compare(m_table, Qt::CaseInsensitive) != 0 || !m_row.HasField(field))
                return false;
            value = m_row.Value(field);
            return true;
        }

    private:
        QString m_table;
        const TZubRecord &m_row;
    };

    TMemTable &Table(const QString &table)
    {
        // The non-const find detaches the map from the snapshot that shares its data, so changes
        // through the returned reference do not reach the snapshot.
        const auto it = m_db->Tables.find(table);
        if (it == m_db->Tables.end())
            throw QKDBException(u"Table not found: "_s + table);
        return *it;
    }

    // Translates wildcards into a regular expression: "M*" becomes "M.*" and matches "M10", while
    // "M?" matches "M1" but not "M10". Other characters are escaped, so a dot in a number stands
    // for itself. The match is case-sensitive.
    static bool LikeMatches(const QString &value, const QString &pattern)
    {
        QString expression;
        for (const QChar c : pattern) {
            if (c == u'*' || c == u'%')
                expression += u".*"_s;
            else if (c == u'?' || c == u'_')
                expression += u'.';
            else
                expression += QRegularExpression::escape(QString(c));
        }
        // Anchoring demands that the whole value fits; otherwise the pattern "M1" would also find
        // "XM12".
        return QRegularExpression(QRegularExpression::anchoredPattern(expression))
            .match(value)
            .hasMatch();
    }

    // All key fields must match, and an empty key list matches every row. A key name without a
    // value is compared with an empty string, because value(i) returns one past the end of the
    // list.
    static bool Matches(
        const TMemRow &row, const QStringList &keyNames, const QStringList &keyValues, bool like)
    {
        for (qsizetype i = 0; i < keyNames.size(); ++i) {
            const QString value = row.Values.ValueOrEmpty(keyNames.at(i));
            if (like ? !LikeMatches(value, keyValues.value(i)) : value != keyValues.value(i))
                return false;
        }
        return true;
    }

    void Delete(
        const QString &table, const QStringList &keyNames, const QStringList &keyValues, bool like)
    {
        m_db->Calls.append(u"delete "_s + table);
        std::erase_if(Table(table).Rows,
            [&](const TMemRow &row) { return Matches(row, keyNames, keyValues, like); });
    }

    TZubQueryHandle Open(const QString &table, const QStringList &keyNames,
        const QStringList &keyValues, const QStringList &sortFields, int rowLimit, bool like)
    {
        m_db->Calls.append(u"query "_s + table);
        TQuery query { table, {}, 0 };
        for (const TMemRow &row : Table(table).Rows) {
            if (Matches(row, keyNames, keyValues, like))
                query.Rows.push_back(row);
        }
        // The sort is stable and compares text, so "10" comes before "9". Without sort fields both
        // lists are empty, no row is less than another, and insertion order remains.
        std::stable_sort(query.Rows.begin(), query.Rows.end(), [&](const auto &a, const auto &b) {
            QStringList left, right;
            a.Values.GetValuesOrEmpty(sortFields, left, false);
            b.Values.GetValuesOrEmpty(sortFields, right, false);
            return left < right;
        });
        // Cut after sorting, so the limit keeps the first rows in sort order; zero or less means
        // no limit.
        if (rowLimit > 0 && query.Rows.size() > size_t(rowLimit))
            query.Rows.resize(size_t(rowLimit));
        return Keep(std::move(query));
    }

    TZubQueryHandle Keep(TQuery query)
    {
        // Counts up before use: the first handle is 1, and the number of a closed query is not
        // given out again by this driver.
        const TZubQueryHandle handle = ++m_lastHandle;
        m_queries.emplace(handle, std::move(query));
        ++m_db->OpenQueries;
        return handle;
    }

    std::shared_ptr<TMemoryDatabase> m_db;
    bool m_connected = false;
    std::map<TZubQueryHandle, TQuery> m_queries;
    TZubQueryHandle m_lastHandle = 0;
};

} // namespace zubdbstest
