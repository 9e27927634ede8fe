// The Oracle driver's statements: handles through the query cache, key
// variables, row limits with "rownum", range queries, writes with the
// explicit commit, the special update mode, blobs, index and field
// metadata and the table definitions with their grants.

#include "database/zub_dbs_oracle.h"

#include "database/database_logging.h"

#include "model/zub_data_dictionary.h"
#include "model/zub_record.h"
#include "catalogue/zub_sql_statement.h"
#include "catalogue/zub_sql_trace.h"
#include "foundation/core/zub_clock.h"
#include "foundation/core/zub_codepage.h"
#include "foundation/core/zub_exception.h"

using namespace Qt::StringLiterals;

namespace
{
// Runs a step whose failure must not stop the caller, such as dropping a table that may not exist.
// Only exceptions derived from std::exception are logged and swallowed; anything else still passes
// through.
template <typename F> void Quietly(F &&step)
{
    try {
        step();
    } catch (const std::exception &e) {
        qCDebug(lcDatabase) << "Oracle: ignored:" << GetExceptionMessage(e);
    }
}

// A text value of a result: 8-bit bytes of the UTF-8 session, or text.
QString ValueText(const QVariant &value)
{
    // A null comes back as an empty text, so callers cannot tell the two apart.
    if (value.isNull())
        return QString();
    return value.typeId() == QMetaType::QByteArray ? QString::fromUtf8(value.toByteArray())
                                                   : value.toString();
}

// The handle number is the address of the object's IZubDataset part. It stays valid while
// m_openQueries holds the shared pointer. A cached object that is opened again gets the same
// number as before.
TZubQueryHandle HandleOf(const TAbfrageObjektNative *handle)
{
    return reinterpret_cast<TZubQueryHandle>(static_cast<const IZubDataset *>(handle));
}
} // namespace

// --- handles ---------------------------------------------------------------------------------

QString TZubDbsDatabaseSQLOracleNative::WrapRowLimit(const QString &sql, int rowLimit)
{
    // Zero and negative limits mean "no limit".
    if (rowLimit <= 0)
        return sql;
    // The whole statement goes inside the brackets because Oracle numbers rows before it sorts
    // them. With "order by A" inside and a limit of 5, the outer rownum counts sorted rows; in the
    // inner where clause it would pick any five rows and sort those. The limit is part of the
    // text, so each limit has its own cache entry.
    return u"select * from ("_s + sql + u") where rownum <= "_s + QString::number(rowLimit);
}

std::shared_ptr<TAbfrageObjektNative> TZubDbsDatabaseSQLOracleNative::TakeHandle(
    const QString &sql, const QString &tableName)
{
    IZubSqlSession &session = OpenSession();
    // A cache miss and a cached object of another type both end as a null pointer here, and both
    // lead to a newly prepared command.
    auto handle = std::dynamic_pointer_cast<TAbfrageObjektNative>(QueryCache().Take(sql));
    if (!handle)
        handle = std::make_shared<TAbfrageObjektNative>(session.Prepare(sql), tableName);
    // A cached handle still carries the table name of its last use. The same text can come from
    // OpenKeyQuery with a table and from CreateAbfrageSqlString without one, so the name is set
    // anew each time.
    handle->TableName = tableName;
    return handle;
}

TZubQueryHandle TZubDbsDatabaseSQLOracleNative::OpenHandle(
    std::shared_ptr<TAbfrageObjektNative> handle, const TZubSqlParams &params)
{
    // The handle is entered in m_openQueries only after this call. If Execute throws, the shared
    // pointer is the last owner, so the command is freed and does not return to the cache.
    handle->Cursor = handle->Command->Execute(params, false);
    // A command without a result gets a cursor with no columns and no rows. The handle then counts
    // as active, since IsActive only asks whether a cursor is there.
    if (!handle->Cursor) {
        handle->Cursor = std::make_unique<TZubSqlRowsCursor>(
            std::vector<TZubSqlColumn>(), std::deque<TZubSqlRowsCursor::TRow>());
    }
    // The key must be taken before the next line moves the pointer into the map and leaves this
    // one empty.
    const TZubQueryHandle key = HandleOf(handle.get());
    m_openQueries[key] = std::move(handle);
    return key;
}

TAbfrageObjektNative &TZubDbsDatabaseSQLOracleNative::Handle(TZubQueryHandle handle) const
{
    // The number is looked up and not cast back to a pointer, so a number that is not open,
    // including 0, raises an error instead of reaching freed memory.
    const auto it = m_openQueries.find(handle);
    if (it == m_openQueries.end())
        throw QKException(u"unknown query handle"_s);
    return *it->second;
}

TZubSqlParam TZubDbsDatabaseSQLOracleNative::TextParam(
    const QString &name, const QString &value) const
{
    // Values of number columns are bound as text too; the server converts them to the column's
    // type.
    return { name, TZubSqlParam::Text8Bit, ToDbStringAnsi(value), -1 };
}

void TZubDbsDatabaseSQLOracleNative::AddKeyParams(const QStringList &keyNames,
    const QStringList &keyValues, bool like, TZubSqlParams &params) const
{
    // The names Param0, Param1 and so on follow the position in keyNames. BuildWhereClause gets
    // the same list and must number its variables alike, so the order of the list may not change
    // between the two calls.
    for (int i = 0; i < keyNames.size(); ++i) {
        // A missing value binds as an empty text. With two key names and the one value "7", Param0
        // gets "7" and Param1 the converted form of an empty text.
        const QString value = keyValues.value(i);
        params.push_back({ u"Param"_s + QString::number(i), TZubSqlParam::Text8Bit,
            like ? ToLikePatternAnsi(value) : ToDbStringAnsi(value), -1 });
    }
}

// --- queries ---------------------------------------------------------------------------------

TZubQueryHandle TZubDbsDatabaseSQLOracleNative::OpenKeyQuery(const QString &table,
    const QStringList &keyNames, const QStringList &keyValues, const QStringList &sortFields,
    int rowLimit, bool like)
{
    // The key values are not in the text, only their variables. Queries that differ just in their
    // values therefore share one cached command. Without key names the query covers the whole
    // table, as LoadFieldInfos needs it.
    const QString sql = WrapRowLimit(u"select * from "_s + SqlTable(table)
            + BuildWhereClause(keyNames, like ? u"like"_s : u"="_s) + OrderByClause(sortFields),
        rowLimit);
    TZubSqlParams params;
    AddKeyParams(keyNames, keyValues, like, params);
    return OpenHandle(TakeHandle(sql, table), params);
}

TZubQueryHandle TZubDbsDatabaseSQLOracleNative::CreateAbfrageRange(const QString &table,
    const QStringList &keyNames, const QStringList &fromValues, const QStringList &toValues,
    const QStringList &orderFields, int rowLimit)
{
    const QString sql = WrapRowLimit(
        BuildRangeSelect(table, keyNames, fromValues, toValues, orderFields, FromPrefix, ToPrefix),
        rowLimit);
    TZubSqlParams params;
    // BuildRangeSelect decides which bounds appear in the statement. Reading the names back from
    // the finished text binds just the variables that are really there.
    const QStringList names = OracleBindNames(sql);
    for (const QString &name : names) {
        QString value;
        // The digits after the prefix are the index into the value list: the prefix followed by 2
        // takes fromValues[2]. An index past the end gives an empty text, and so does a name with
        // neither prefix.
        if (name.startsWith(FromPrefix))
            value = fromValues.value(name.mid(FromPrefix.size()).toInt());
        else if (name.startsWith(ToPrefix))
            value = toValues.value(name.mid(ToPrefix.size()).toInt());
        params.push_back(TextParam(name, value));
    }
    return OpenHandle(TakeHandle(sql, table), params);
}

TZubQueryHandle TZubDbsDatabaseSQLOracleNative::CreateAbfrageSql(
    const QString &, const TSqlSelect &select)
{
    TZubOracleSqlStatement statement;
    // The builder leaves all naming and value conversion to the driver through these callbacks, so
    // its statements follow the same rules as the other queries here.
    statement.OnMapFieldName = [this](const QString &name) { return FieldSqlName(name); };
    statement.OnMapTableName = [this](const QString &name) { return TableSqlName(name); };
    statement.OnMapAliasName = [this](const QString &name) { return PlainTableSqlName(name); };
    // Values are brought to their stored form by this callback while the statement is built. The
    // binding loop below must therefore not use TextParam, which would convert them a second time.
    statement.OnConvertValue = [this](const QString &value) { return ToDbString(value); };
    statement.OnConvertPattern = [this](const QString &value) { return ToLikePattern(value); };
    statement.OnLikeSuffix = [this](const QString &op) { return GetLikeEscape(op); };
    // The statement is built twice: first with line breaks for the trace, then without them for
    // the server. The text that runs is built last because its parameters are read from the same
    // object afterwards.
    statement.SetLineBreaks(true);
    const QString trace = statement.BuildStatement(this, select, false, false);
    statement.SetLineBreaks(false);
    const QString sql = statement.BuildStatement(this, select, true, false);
    TZubSqlParams params;
    for (int i = 0; i < statement.ParameterCount(); ++i) {
        // The value is in its stored form already: its 8-bit bytes.
        params.push_back({ statement.GetParameterName(i), TZubSqlParam::Text8Bit,
            WideToCp1252(statement.GetParameterValue(i)), -1 });
    }
    const qint64 start = ClockMs();
    TZubQueryHandle query = 0;
    // A failed statement is traced with its duration too before the error passes on. After a
    // success the trace also notes whether there is a first row.
    try {
        query = OpenHandle(TakeHandle(sql, QString()), params);
    } catch (...) {
        TraceSql(trace, ClockMs() - start, QString());
        throw;
    }
    TraceSqlResult(trace, ClockMs() - start, !AbfrageEof(query));
    return query;
}

TZubQueryHandle TZubDbsDatabaseSQLOracleNative::CreateAbfrageSqlString(
    const QString &sqlText, const QStringList &parameterNames, const QStringList &parameterValues)
{
    TZubSqlParams params;
    for (int i = 0; i < parameterNames.size(); ++i)
        params.push_back(TextParam(parameterNames.at(i), parameterValues.value(i)));
    // The statement shows only variable names, so the values are appended to the trace text. The
    // text sent to the server and used as the cache key stays sqlText alone.
    const QString trace
        = sqlText + u";( "_s + FormatParameterList(parameterNames, parameterValues) + u" )"_s;
    const qint64 start = ClockMs();
    TZubQueryHandle query = 0;
    try {
        query = OpenHandle(TakeHandle(sqlText, QString()), params);
    } catch (...) {
        TraceSql(trace, ClockMs() - start, QString());
        throw;
    }
    TraceSqlResult(trace, ClockMs() - start, !AbfrageEof(query));
    return query;
}

int TZubDbsDatabaseSQLOracleNative::AbfrageRecordCount(TZubQueryHandle query)
{
    TAbfrageObjektNative &handle = Handle(query);
    return handle.Cursor ? handle.Cursor->RecordCount() : 0;
}

int TZubDbsDatabaseSQLOracleNative::GetRecordCount(const QString &table)
{
    const TZubQueryHandle query
        = OpenHandle(TakeHandle(u"select count(*) from "_s + SqlTable(table), table), {});
    int count = 0;
    try {
        // The driver may deliver the count as a number or as bytes; ValueText evens that out. A
        // text that is no int becomes 0.
        count = ValueText(Handle(query).FieldValue(0)).toInt();
    } catch (...) {
        // The handle has to be closed on this path too, or it would stay in m_openQueries and its
        // command would not return to the cache.
        AbfrageClose(query);
        throw;
    }
    AbfrageClose(query);
    return count;
}

int TZubDbsDatabaseSQLOracleNative::GetRecordCountWhere(
    const QString &table, const QStringList &keyNames, const QStringList &keyValues)
{
    TZubSqlParams params;
    AddKeyParams(keyNames, keyValues, false, params);
    const TZubQueryHandle query = OpenHandle(TakeHandle(u"select count(*) from "_s + SqlTable(table)
                                                     + u" "_s + BuildWhereClause(keyNames, u"="_s),
                                                 table),
        params);
    int count = 0;
    try {
        count = ValueText(Handle(query).FieldValue(0)).toInt();
    } catch (...) {
        AbfrageClose(query);
        throw;
    }
    AbfrageClose(query);
    return count;
}

bool TZubDbsDatabaseSQLOracleNative::RecordExists(
    const QString &table, const QStringList &keyNames, const QStringList &keyValues)
{
    TZubSqlParams params;
    AddKeyParams(keyNames, keyValues, false, params);
    // Without keys there is no where clause to extend.
    const QString where = keyNames.isEmpty()
        ? u" where (rownum <= 1)"_s
        : u" "_s + BuildWhereClause(keyNames, u"="_s) + u" and (rownum <= 1)"_s;
    // The rownum condition lets the server stop at the first match. Which row that is does not
    // matter, as only its existence is asked for.
    const TZubQueryHandle query
        = OpenHandle(TakeHandle(u"select * from "_s + SqlTable(table) + where, table), params);
    const bool exists = !AbfrageEof(query);
    AbfrageClose(query);
    return exists;
}

bool TZubDbsDatabaseSQLOracleNative::AbfrageEof(TZubQueryHandle query)
{
    TAbfrageObjektNative &handle = Handle(query);
    return !handle.Cursor || handle.Cursor->Eof();
}

QString TZubDbsDatabaseSQLOracleNative::AbfrageTableName(TZubQueryHandle query)
{
    return Handle(query).TableName;
}

void TZubDbsDatabaseSQLOracleNative::AbfrageNext(TZubQueryHandle query)
{
    TAbfrageObjektNative &handle = Handle(query);
    // Moving on at the end does nothing, so a loop may call this once too often.
    if (handle.Cursor && !handle.Cursor->Eof())
        handle.Cursor->Next();
}

void TZubDbsDatabaseSQLOracleNative::AbfrageClose(TZubQueryHandle query)
{
    // Unlike Handle, closing accepts an unknown number silently, so a second close does no harm.
    const auto it = m_openQueries.find(query);
    if (it == m_openQueries.end())
        return;
    // The pointer is moved out before the entry is erased; otherwise the erase could destroy the
    // object that is still needed for the cache.
    std::shared_ptr<TAbfrageObjektNative> handle = std::move(it->second);
    m_openQueries.erase(it);
    // The result must go before the handle enters the cache. A cached handle with a cursor would
    // keep an old result open and still report itself as active.
    handle->Cursor.reset();
    // A command belongs to its session, so without a connection it is dropped instead of cached.
    // The key has to be the very text TakeHandle looks for.
    if (IsConnected())
        QueryCache().Add(handle, handle->Command->SqlText());
}

void TZubDbsDatabaseSQLOracleNative::AbfrageGetRecord(TZubQueryHandle query, TZubRecord &record)
{
    TAbfrageObjektNative &handle = Handle(query);
    // Clearing comes before the end test, so at the end the caller gets an empty record and not
    // the values of the previous row.
    record.Clear();
    if (!handle.Cursor || handle.Cursor->Eof())
        return;
    for (int i = 0; i < handle.FieldCount(); ++i)
        record.SetValue(handle.FieldName(i), ReadFieldText(handle, i));
}

bool TZubDbsDatabaseSQLOracleNative::ReadBlob(
    TZubQueryHandle query, const QString &field, QIODevice &stream)
{
    // The stream is emptied first, so after a false result it holds no bytes from an earlier read.
    ClearStream(stream);
    TAbfrageObjektNative &handle = Handle(query);
    const int index = handle.FieldIndex(field);
    if (!handle.Cursor || handle.Cursor->Eof() || index < 0)
        return false;
    // Only binary columns are read here. A CLOB arrives as LongText and gives false, just like a
    // null or an empty blob.
    const TZubSqlColumnKind kind = handle.Cursor->Column(index).Kind;
    const QVariant value = handle.FieldValue(index);
    if (value.isNull()
        || (kind != TZubSqlColumnKind::LongBinary && kind != TZubSqlColumnKind::Binary))
        return false;
    // After writing, the stream stands at its end; the seek lets the caller read from the start.
    stream.write(value.toByteArray());
    stream.seek(0);
    return stream.size() > 0;
}

bool TZubDbsDatabaseSQLOracleNative::TableExists(const QString &table)
{
    // The test is whether a select on the table can be run. A missing right or a lost connection
    // therefore gives false as well, with the reason only in the debug log.
    try {
        std::unique_ptr<IZubSqlCommand> command
            = OpenSession().Prepare(u"select * from "_s + SqlTable(table));
        command->Execute({}, false);
        return true;
    } catch (const std::exception &e) {
        qCDebug(lcDatabase) << "Oracle: table test:" << GetExceptionMessage(e);
        return false;
    }
}

// --- writes ----------------------------------------------------------------------------------

void TZubDbsDatabaseSQLOracleNative::RunWrite(
    const QString &sql, const TZubSqlParams &params, bool cache)
{
    // The cache is searched even when "cache" is false; that flag only decides whether the command
    // goes back. If Execute throws, the command is dropped in either case.
    std::shared_ptr<TAbfrageObjektNative> handle = TakeHandle(sql, QString());
    handle->Command->Execute(params, true);
    if (cache)
        QueryCache().Add(handle, sql);
}

void TZubDbsDatabaseSQLOracleNative::InsertRecord(
    const QString &table, const TZubRecord &record, const QString &)
{
    CountTransactionRows(1);
    QStringList names;
    QStringList variables;
    TZubSqlParams params;
    for (int i = 0; i < record.FieldCount(); ++i) {
        const TZubField *field = record.GetField(i);
        // The column name doubles as the variable name: fields A and B give "(A,B) values
        // (:A,:B)". A record must not hold the same field twice.
        const QString name = SqlField(field->Name());
        names.append(name);
        variables.append(u':' + name);
        params.push_back(TextParam(name, field->Value()));
    }
    try {
        RunWrite(u"insert into  "_s + SqlTable(table) + u" ("_s + names.join(u',') + u") values ("_s
                + variables.join(u',') + u')',
            params, true);
    } catch (...) {
        // Outside an explicit transaction the failed write is undone here. Inside one, the earlier
        // writes of the caller are left for the caller to roll back.
        RollbackUnlessInTransaction();
        throw;
    }
    CommitUnlessInTransaction();
}

void TZubDbsDatabaseSQLOracleNative::InsertRecords(
    const QString &table, const TZubRecords &records, const QString &prefix)
{
    if (records.Count() == 0)
        return;
    // InsertRecord counts its row and commits by itself, so this path leaves before the counting
    // below; otherwise the row would count twice.
    if (records.Count() == 1) {
        InsertRecord(table, *records.GetRecord(0), prefix);
        return;
    }
    CountTransactionRows(records.Count());
    const int fields = records.GetRecord(0)->FieldCount();
    // GetSizeLimit(1) is shared out among the fields of a row. If it were 1000, 30 fields would
    // give 33 rows a block, or 990 variables. The minimum of 1 keeps the loop moving when a row
    // has more fields than the limit. The first record sets the size, so the records should have
    // equally many fields.
    const int batchSize = fields > 0 ? qMax(1, GetSizeLimit(1) / fields) : 10;
    const QString tableName = SqlTable(table);
    try {
        for (int first = 0; first < records.Count(); first += batchSize) {
            // "last" is inclusive. 25 records with a batch size of 10 give the blocks 0 to 9, 10
            // to 19 and 20 to 24.
            const int last = qMin(records.Count() - 1, first + batchSize - 1);
            // An anonymous PL/SQL block sends several inserts to the server in one execution.
            QString block = u"begin\r\n"_s;
            TZubSqlParams params;
            for (int i = first; i <= last; ++i) {
                const TZubRecord &record = *records.GetRecord(i);
                // The suffix keeps variables apart within a block: field A of the third row is
                // :A_2. It counts from the start of the block and not of the list, so full blocks
                // of equal fields have the same text and reuse one cached command.
                const QString suffix = u'_' + QString::number(i - first);
                QStringList names;
                QStringList variables;
                for (int f = 0; f < record.FieldCount(); ++f) {
                    const TZubField *field = record.GetField(f);
                    const QString name = SqlField(field->Name());
                    names.append(name);
                    variables.append(u':' + name + suffix);
                    params.push_back(TextParam(name + suffix, field->Value()));
                }
                block += u"\r\ninsert into  "_s + tableName + u" ("_s + names.join(u',')
                    + u") values ("_s + variables.join(u',') + u");"_s;
            }
            block += u"\r\nend;"_s;
            RunWrite(block, params, true);
        }
    } catch (...) {
        RollbackUnlessInTransaction();
        throw;
    }
    // One commit covers all blocks. If a later block fails, the rollback above also takes back the
    // earlier ones, as long as no explicit transaction runs.
    CommitUnlessInTransaction();
}

bool TZubDbsDatabaseSQLOracleNative::HasLobs(const QString &table)
{
    // The data dictionary answers too: rows of a table with blobs must never
    // be deleted and inserted, whether its columns were read or not.
    const TZubDataBaseDescription *dictionary = Config() ? Config()->GetDataDictionary() : nullptr;
    // Memo-like fields count as well, even where they are stored as varchar(4000), because with
    // UseCLob they are CLOB columns.
    if (dictionary
        && (dictionary->HasBlobField(table) || dictionary->CountMemoLikeFields(table) > 0))
        return true;
    return HasLobFields(table);
}

void TZubDbsDatabaseSQLOracleNative::UpdateRecords(const QString &table,
    const QStringList &keyNames, bool like, const TZubRecord &record, const QStringList &keyValues)
{
    CountTransactionRows(1);
    try {
        // Even in the special mode a table with large fields gets a plain update, since delete and
        // insert can only restore what AbfrageGetRecord has read as text.
        if (!SpecialUpdateMode || HasLobs(table)) {
            QString sql = u"update "_s + SqlTable(table) + u" set"_s;
            TZubSqlParams params;
            for (int i = 0; i < record.FieldCount(); ++i) {
                const TZubField *field = record.GetField(i);
                const QString name = SqlField(field->Name());
                // New values are bound under their column names and keys as Param0, Param1 and so
                // on. A key column can thus be changed in the same statement: its old value
                // selects the row while its new one is set.
                sql += (i > 0 ? u" ,"_s : QString()) + u' ' + name + u" = :"_s + name;
                params.push_back(TextParam(name, field->Value()));
            }
            sql += u' ' + BuildWhereClause(keyNames, like ? u"like"_s : u"="_s);
            AddKeyParams(keyNames, keyValues, like, params);
            RunWrite(sql, params, true);
        } else {
            // Delete and insert: the matching rows are read whole first.
            TZubRecords rows;
            const TZubQueryHandle query = like
                ? CreateAbfrageLike(table, keyNames, keyValues, 0)
                : CreateAbfrage(table, keyNames, keyValues, QStringList());
            try {
                while (!AbfrageEof(query)) {
                    auto row = std::make_unique<TZubRecord>();
                    AbfrageGetRecord(query, *row);
                    rows.Add(std::move(row));
                    AbfrageNext(query);
                }
            } catch (...) {
                AbfrageClose(query);
                throw;
            }
            // The rows are all in memory by now, and the query is closed before its rows are
            // deleted.
            AbfrageClose(query);
            // The write is skipped only if exactly one row matched and the given fields already
            // hold the given values. T_STAMP is left out, so a record that differs in its time
            // stamp alone writes nothing. With no matching row nothing is inserted either, as the
            // loop below has no rows.
            bool unchanged = rows.Count() == 1;
            for (int i = 0; unchanged && i < record.FieldCount(); ++i) {
                const TZubField *field = record.GetField(i);
                if (field->Name().compare(u"T_STAMP"_s, Qt::CaseInsensitive) == 0)
                    continue;
                // A field that the stored row does not have counts as a change.
                const TZubField *stored = rows.GetRecord(0)->FieldByName(field->Name());
                unchanged = stored && stored->Value() == field->Value();
            }
            if (!unchanged) {
                if (like)
                    DeleteRecordsLike(table, keyNames, keyValues);
                else
                    DeleteRecords(table, keyNames, keyValues);
                for (int r = 0; r < rows.Count(); ++r) {
                    // The old row is copied whole and then overlaid with the new values, so
                    // columns missing from the record keep what they held.
                    TZubRecord row(*rows.GetRecord(r));
                    for (int i = 0; i < record.FieldCount(); ++i)
                        row.SetValue(record.GetField(i)->Name(), record.GetField(i)->Value());
                    InsertRecord(table, row, QString());
                }
            }
        }
    } catch (...) {
        RollbackUnlessInTransaction();
        throw;
    }
    CommitUnlessInTransaction();
}

void TZubDbsDatabaseSQLOracleNative::DeleteRecordsCore(
    const QString &table, const QStringList &keyNames, const QStringList &keyValues, bool like)
{
    // The delete counts as one, however many rows match.
    CountTransactionRows(1);
    TZubSqlParams params;
    AddKeyParams(keyNames, keyValues, like, params);
    try {
        // Without key names there is no where clause, so the statement would delete every row of
        // the table.
        RunWrite(u"delete from "_s + SqlTable(table) + u" "_s
                + BuildWhereClause(keyNames, like ? u"like"_s : u"="_s),
            params, false);
    } catch (...) {
        RollbackUnlessInTransaction();
        throw;
    }
    CommitUnlessInTransaction();
}

void TZubDbsDatabaseSQLOracleNative::WriteBlob(const QString &table, const QStringList &keyNames,
    const QStringList &keyValues, const QString &blobField, QIODevice &stream, const QString &)
{
    CountTransactionRows(1);
    TZubSqlParams params;
    QByteArray bytes;
    // The stream is read from its start, wherever the caller left its position.
    if (stream.size() > 0) {
        stream.seek(0);
        bytes = stream.readAll();
    }
    // An empty stream clears the field.
    params.push_back({ u"BLOBVALUE"_s, TZubSqlParam::Binary,
        bytes.isEmpty() ? QVariant() : QVariant(bytes), qint64(bytes.size()) });
    // The keys follow BLOBVALUE, in the order in which the variables appear in the statement. This
    // is an update only: if no row has these keys, no row is created.
    AddKeyParams(keyNames, keyValues, false, params);
    try {
        RunWrite(u"update "_s + SqlTable(table) + u" set "_s + SqlField(blobField)
                + u" = :BLOBVALUE "_s + BuildWhereClause(keyNames, u"="_s),
            params, false);
    } catch (...) {
        RollbackUnlessInTransaction();
        throw;
    }
    CommitUnlessInTransaction();
}

// --- metadata -----------------------------------------------------------------------------------

std::unique_ptr<IZubSqlCursor> TZubDbsDatabaseSQLOracleNative::IndexColumns(const QString &table)
{
    // Oracle keeps names written without quotes in upper case, so owner and table must be upper
    // case to match. ALL_TAB_COLS also lists hidden columns. An index on an expression uses such a
    // column, with the expression in DATA_DEFAULT.
    TZubSqlParams params;
    params.push_back(TextParam(u"OWNER"_s, TableOwner.toUpper()));
    params.push_back(TextParam(u"TABNAME"_s, table.toUpper()));
    return OpenSession()
        .Prepare(
            u"select c.INDEX_NAME, c.COLUMN_NAME, t.DATA_DEFAULT from ALL_IND_COLUMNS c, ALL_TAB_COLS t where c.TABLE_OWNER = :OWNER and c.TABLE_NAME = :TABNAME and t.OWNER = c.TABLE_OWNER and t.TABLE_NAME = c.TABLE_NAME and t.COLUMN_NAME = c.COLUMN_NAME order by c.COLUMN_POSITION"_s)
        ->Execute(params, true);
}

bool TZubDbsDatabaseSQLOracleNative::GetIndexNames(const QString &table, QStringList &list)
{
    TZubSqlParams params;
    params.push_back(TextParam(u"OWNER"_s, TableOwner.toUpper()));
    params.push_back(TextParam(u"TABNAME"_s, table.toUpper()));
    std::unique_ptr<IZubSqlCursor> cursor
        = OpenSession()
              .Prepare(
                  u"select INDEX_NAME from ALL_IND_COLUMNS where TABLE_OWNER = :OWNER and TABLE_NAME = :TABNAME order by COLUMN_POSITION"_s)
              ->Execute(params, true);
    while (cursor && !cursor->Eof()) {
        const QString name = ValueText(cursor->FieldValue(0));
        // An index has one row for each of its columns, so its name can come up several times.
        // Names already in the caller's list are not added again.
        if (!list.contains(name))
            list.append(name);
        cursor->Next();
    }
    return true;
}

bool TZubDbsDatabaseSQLOracleNative::GetIndexes(const QString &table, QStringList &list)
{
    std::unique_ptr<IZubSqlCursor> cursor = IndexColumns(table);
    // Rows are sorted by column position only, so indexes interleave: I1(A,B) and I2(C) may arrive
    // as I1 A, I2 C, I1 B. The map collects the columns by index, and this list keeps the order of
    // first appearance, which the map would lose.
    QStringList order;
    QMap<QString, QStringList> columns;
    while (cursor && !cursor->Eof()) {
        const QString index = ValueText(cursor->FieldValue(0));
        QString column = ValueText(cursor->FieldValue(1));
        // UPPER(" has 7 characters and the closing ") has 2. UPPER("NAME") is 13 long, so 4
        // characters from position 7 give NAME. The defaults that ColumnType writes, such as ' '
        // or 0, stay below the limit and leave the column name alone.
        const QString expression = ValueText(cursor->FieldValue(2)).trimmed();
        // An expression column UPPER("NAME") stands for NAME.
        if (expression.size() > 9)
            column = expression.mid(7, expression.size() - 9);
        if (!order.contains(index))
            order.append(index);
        columns[index].append(column);
        cursor->Next();
    }
    for (const QString &index : std::as_const(order))
        list.append(columns.value(index).join(u','));
    return true;
}

void TZubDbsDatabaseSQLOracleNative::LoadFieldInfos(const QString &table)
{
    QStringList expressions;
    {
        // The index query ends with this block, before the columns are read. Its errors reach the
        // caller, while those of the column part below are only logged.
        std::unique_ptr<IZubSqlCursor> cursor = IndexColumns(table);
        while (cursor && !cursor->Eof()) {
            const QString expression = ValueText(cursor->FieldValue(2)).trimmed();
            if (expression.size() > 9)
                expressions.append(expression.toUpper());
            cursor->Next();
        }
    }
    // The quotes belong to the search text, so UPPER("NAME") is not found in UPPER("SURNAME").
    const auto caseInsensitive = [&expressions](const QString &column) {
        const QString upper = u"UPPER(\""_s + column.toUpper() + u"\")"_s;
        for (const QString &expression : expressions) {
            if (expression.contains(upper))
                return true;
        }
        return false;
    };
    const TZubDataBaseDescription *dictionary = Config() ? Config()->GetDataDictionary() : nullptr;
    // Without CLOBs a memo is stored as varchar(4000), just like a long text. Only the dictionary
    // can tell them apart; without it such columns are reported as strings.
    const auto memoLike = [&](const QString &column) {
        const TZubDataBaseField *field
            = dictionary ? dictionary->FindField(table, column) : nullptr;
        return field
            && (field->Type() == FeldTyp::Memo || field->Type() == FeldTyp::Zusatzgrafik
                || field->Type() == FeldTyp::Aufzaehlungsliste);
    };
    try {
        // With character semantics the catalogue is asked, because it gives the length in
        // characters and says how each column counts. Otherwise the column descriptions of a query
        // are enough.
        if (CharSemantics) {
            TZubSqlParams params;
            params.push_back(TextParam(u"OWNER"_s, TableOwner.toUpper()));
            params.push_back(TextParam(u"TABNAME"_s, table.toUpper()));
            std::unique_ptr<IZubSqlCursor> cursor
                = OpenSession()
                      .Prepare(
                          u"select COLUMN_NAME, CHAR_USED, CHAR_LENGTH, DATA_TYPE from ALL_TAB_COLUMNS where OWNER = :OWNER and TABLE_NAME = :TABNAME"_s)
                      ->Execute(params, true);
            bool byteSemantics = false;
            while (cursor && !cursor->Eof()) {
                const QString column = ValueText(cursor->FieldValue(0)).toUpper();
                const QString charUsed = ValueText(cursor->FieldValue(1));
                const int length = ValueText(cursor->FieldValue(2)).toInt();
                const QString dataType = ValueText(cursor->FieldValue(3)).toUpper();
                // Types not named below, such as DATE, stay strings of size 0.
                TZubFeldTyp type = FeldTyp::String;
                int size = 0;
                if (dataType == u"VARCHAR2"_s) {
                    size = length;
                    type = length == 4000 && memoLike(column) ? FeldTyp::Memo : FeldTyp::String;
                    // CHAR_USED is "B" for a length in bytes. One such column is enough to enter
                    // the whole table in ByteSemanticsTables.
                    if (charUsed == u"B"_s)
                        byteSemantics = true;
                } else if (dataType == u"NUMBER"_s) {
                    type = FeldTyp::Integer;
                } else if (dataType == u"BLOB"_s) {
                    type = FeldTyp::Blob;
                } else if (dataType == u"CLOB"_s) {
                    type = FeldTyp::Memo;
                }
                FieldInfoMap().Put(table + u'.' + column, type, caseInsensitive(column), size);
                cursor->Next();
            }
            if (byteSemantics)
                ByteSemanticsTables.insert(table.toUpper());
        } else {
            // Only the column descriptions are used, so the table may be empty; the limit of 1
            // keeps the query small.
            const TZubQueryHandle query = OpenKeyQuery(table, {}, {}, {}, 1, false);
            TAbfrageObjektNative &handle = Handle(query);
            for (int i = 0; i < handle.FieldCount(); ++i) {
                const TZubSqlColumn &column = handle.Cursor->Column(i);
                const QString name = column.Name.toUpper();
                TZubFeldTyp type = FeldTyp::String;
                int size = 0;
                switch (column.Kind) {
                case TZubSqlColumnKind::Text:
                    size = int(column.Size);
                    type = size == 4000 && memoLike(name) ? FeldTyp::Memo : FeldTyp::String;
                    break;
                case TZubSqlColumnKind::Integer:
                case TZubSqlColumnKind::Float:
                case TZubSqlColumnKind::Numeric:
                    type = FeldTyp::Integer;
                    break;
                case TZubSqlColumnKind::Binary:
                case TZubSqlColumnKind::LongBinary:
                    type = FeldTyp::Blob;
                    break;
                case TZubSqlColumnKind::LongText:
                    type = FeldTyp::Memo;
                    break;
                default:
                    break;
                }
                FieldInfoMap().Put(table + u'.' + name, type, caseInsensitive(name), size);
            }
            AbfrageClose(query);
        }
    } catch (const std::exception &e) {
        // The caller is not told of the failure. Columns entered before it stay in the field map,
        // the others are missing.
        qCDebug(lcDatabase) << "Oracle: columns not read:" << GetExceptionMessage(e);
    }
}

void TZubDbsDatabaseSQLOracleNative::AddDriverInfo(QStringList &lines) const
{
    lines.append(u"VERSION="_s + ServerVersionText);
    lines.append(u"OCI-VERSION="_s + (m_session ? m_session->ClientVersionText() : QString()));
    lines.append(u"OracleHome="_s + qEnvironmentVariable("ORACLE_HOME"));
    // The limits are an extra. If they cannot be read, the lines added so far remain and the error
    // is only logged.
    try {
        std::unique_ptr<IZubSqlCursor> cursor
            = OpenSession().Prepare(u"select * from user_resource_limits"_s)->Execute({}, true);
        while (cursor && !cursor->Eof()) {
            lines.append(
                ValueText(cursor->FieldValue(0)) + u'=' + ValueText(cursor->FieldValue(1)));
            cursor->Next();
        }
    } catch (const std::exception &e) {
        qCDebug(lcDatabase) << "Oracle: resource limits:" << GetExceptionMessage(e);
    }
}

// --- tables -------------------------------------------------------------------------------------

void TZubDbsDatabaseSQLOracleNative::RunDdl(const QString &sql)
{
    // Oracle commits before and after every DDL statement, so what runs here cannot be rolled
    // back, and writes still pending in the session are committed with it.
    OpenSession().ExecuteDirect(sql);
}

QString TZubDbsDatabaseSQLOracleNative::ColumnType(const TZubDataBaseField &field) const
{
    // With CHAR the length counts characters. A text of 30 umlauts needs 60 bytes in UTF-8 and
    // fits varchar(30 CHAR), but not a column of 30 bytes.
    const auto varchar = [this](int length) {
        return (CharSemantics ? u"varchar(%1 CHAR) "_s : u"varchar(%1) "_s).arg(length);
    };
    // Oracle treats an empty text as null, so a text column that is "not null" needs a blank as
    // its default.
    const QString blankDefault = BlankForEmpty() ? u"DEFAULT ' ' not null "_s : QString();
    switch (field.Type()) {
    case FeldTyp::Memo:
    case FeldTyp::Zusatzgrafik:
    case FeldTyp::Aufzaehlungsliste:
        // LoadFieldInfos recognises memos by the length 4000; the two places must change together.
        return UseCLob ? u"CLOB "_s + blankDefault : varchar(4000) + blankDefault;
    case FeldTyp::Blob:
        // A blob has no default and may be null, which is what WriteBlob stores for an empty
        // stream.
        return u"BLOB"_s;
    case FeldTyp::Boolean:
        return varchar(1) + u"DEFAULT '0' not null "_s;
    case FeldTyp::Integer:
        return u"NUMBER(11) DEFAULT 0 NOT NULL "_s;
    default:
        return varchar(field.Size()) + blankDefault;
    }
}

QString TZubDbsDatabaseSQLOracleNative::CreateTableStatement(
    const TZubDataBaseTable &table, const QString &prefix) const
{
    QStringList lines { u"create table "_s + SqlTable(prefix + table.Name) + u" ("_s };
    for (int i = 0; i < table.FieldCount(); ++i) {
        const TZubDataBaseField *field = table.GetField(i);
        // Column names cannot be bound and stand in the text without quotes, so each is checked
        // first.
        CheckPlainSqlName(field->Name());
        lines.append((i > 0 ? u","_s : QString()) + field->Name() + u' ' + ColumnType(*field));
    }
    // No comma is added here, so a clause that is not empty must bring its own.
    lines.append(PrimaryKeyClause(table));
    lines.append(u")"_s);
    return lines.join(u"\r\n"_s);
}

QString TZubDbsDatabaseSQLOracleNative::CreateIndexSql(
    const TZubDataBaseTable &table, int indexPosition, const QString &prefix) const
{
    const TZubDataBaseIndex *index = table.GetIndex(indexPosition);
    const QString name = SqlTable(prefix + table.Name);
    // A fresh look at the configuration's dictionary for the fields people
    // search without case.
    const TZubDataBaseDescription *dictionary = Config() ? Config()->GetDataDictionary() : nullptr;
    QStringList fields;
    for (const QString &field : index->Fields) {
        const QString sqlName = SqlField(field);
        // Without a dictionary the table's own definition decides.
        const TZubDataBaseField *described
            = dictionary ? dictionary->FindField(table.Name, field) : table.FindField(field);
        // A unique index stays on the plain column, because over UPPER it would refuse "abc"
        // beside "ABC". The other indexes get the expression, which GetIndexes and LoadFieldInfos
        // later read back.
        if (!index->Unique && described && described->IsCaseInsensitive())
            fields.append(u"UPPER("_s + sqlName + u')');
        else
            fields.append(sqlName);
    }
    return (index->Unique ? u"create unique index "_s : u"create index "_s) + name
        + QString::number(indexPosition) + u" on "_s + name + u" ("_s + fields.join(u',') + u')';
}

void TZubDbsDatabaseSQLOracleNative::CreateTable(
    const TZubDataBaseTable &table, QStringList *, double, const QString &prefix)
{
    // The whole set is emptied, not just this table's entry; LoadFieldInfos fills it again table
    // by table.
    ByteSemanticsTables.clear();
    const QString name = SqlTable(prefix + table.Name);
    // An existing table is dropped with its rows. The drop fails when there is none, which is the
    // normal case for a new table.
    Quietly([&] { RunDdl(u"drop table "_s + name); });
    RunDdl(CreateTableStatement(table, prefix));
    for (int i = 0; i < table.IndexCount(); ++i) {
        // The primary key clause already makes Oracle provide an index. The skipped position is
        // not reused, so the numbers in the index names can have gaps.
        if (!IsPrimaryIndex(table.GetIndex(i), &table))
            RunDdl(CreateIndexSql(table, i, prefix));
    }
    // Dropping a table also removes its grants, so they are given anew after each create.
    RunDdl(u"grant all on "_s + name + u" to "_s + QString::fromUtf16(oracle::WriteRole));
    const bool userData = Config() && Config()->IsUserDataTable(table.Name);
    RunDdl((userData ? u"grant all on "_s : u"grant select on "_s) + name + u" to "_s
        + QString::fromUtf16(oracle::ReadOnlyRole));
    CommitUnlessInTransaction();
}

bool TZubDbsDatabaseSQLOracleNative::ReplaceTableByCopy(const QString &table, const QString &prefix)
{
    ByteSemanticsTables.clear();
    struct TCommitAtEnd {
        TZubDbsDatabaseSQLOracleNative *Self;
        ~TCommitAtEnd()
        {
            // The destructor runs on every way out, errors included. An exception leaving a
            // destructor would end the program, hence Quietly.
            Quietly([this] { Self->CommitUnlessInTransaction(); });
        }
    } commitAtEnd { this };
    // The copy must be complete before this call, since the original goes first. Its indexes go
    // with it, which frees their names for the renaming below.
    Quietly([&] { RunDdl(u"drop table "_s + SqlTable(table)); });
    // Oracle takes only a bare name after RENAME TO, so the new name is not built with SqlTable.
    RunDdl(u"ALTER TABLE "_s + SqlTable(prefix + table) + u" RENAME TO "_s + table.toLower());
    QStringList indexes;
    // Renaming a table leaves its index names as they were. They are therefore asked for under the
    // new table name and still carry the prefix.
    GetIndexNames(table, indexes);
    const QString lowerPrefix = prefix.toLower();
    for (const QString &index : std::as_const(indexes)) {
        const QString lower = index.toLower();
        // With the prefix "TMP_" the index TMP_AB2 becomes ab2. The size test makes sure that a
        // name is left after the cut; indexes without the prefix keep their names.
        if (lower.size() > lowerPrefix.size() && lower.startsWith(lowerPrefix)) {
            CheckPlainSqlName(index);
            // Indexes live in the owner's schema, like their tables.
            RunDdl(u"alter index "_s + TableOwner + u'.' + lower + u" rename to "_s
                + lower.mid(lowerPrefix.size()));
        }
    }
    return true;
}
