// The MySQL driver's queries and writes: query objects on prepared
// statements, reused through the query cache; key queries, range queries,
// selects and SQL texts; inserts (many rows per statement), updates, deletes
// and blobs. Values are always bound parameters in the session's character
// set; table and field names come from the data dictionary and are checked to
// be plain names before they reach the text.

#include "database/zub_dbs_mysql.h"

#include "database/zub_dbs_mysql_logging.h"
#include "database/zub_mysql_client.h"
#include "database/zub_unique_field_name.h"

#include "model/zub_record.h"
#include "catalogue/zub_sql_statement.h"
#include "catalogue/zub_sql_trace.h"
#include "foundation/core/zub_clock.h"
#include "foundation/core/zub_exception.h"
#include "ui/zub_error_cascade.h"

#include <QBuffer>
#include <QFileDevice>

using namespace Qt::StringLiterals;

// --- query objects ---------------------------------------------------------------------

TMySQLDACAbfrageObjekt::TMySQLDACAbfrageObjekt(
    TZubDbsDataBaseMySQLDAC *owner, std::unique_ptr<TMySQLStatement> statement)
    : m_owner(owner)
    , m_statement(std::move(statement))
{
}

// Defaulted here and not in the header, because the unique_ptr members need the complete
// TMySQLStatement and TMySQLRows types to destroy them, and the header only forward-declares both.
TMySQLDACAbfrageObjekt::~TMySQLDACAbfrageObjekt() = default;

// ReturnQuery uses this text as the cache key, so it has to equal the text GetQuery and
// CreateAbfrageSql look up; otherwise the prepared statement is not found again.
const QString &TMySQLDACAbfrageObjekt::SqlText() const
{
    return m_statement->Sql();
}

// Runs the statement, then compacts the result to the accepted rows and stands on the first of
// them. With five rows read and rows 1 and 3 rejected, rows 0, 2 and 4 remain, RecordCount answers
// 3 and m_row is 0. The parameters must be bound before the call.
void TMySQLDACAbfrageObjekt::Open()
{
    // Read into a local object first: when Execute throws, m_rows keeps its former state and the
    // query does not become active with a half-read result.
    auto rows = std::make_unique<TMySQLRows>();
    m_statement->Execute(rows.get());
    m_rows = std::move(rows);
    // The filter sees each row as the current one.
    std::vector<TMySQLRows::TRow> kept;
    kept.reserve(m_rows->Rows.size());
    // The loop runs on the member m_row because AcceptRow reads its values through Value, which
    // looks at the current row. An accepted row is moved out only after its test, and Rows keeps
    // its size until the loop ends, so Eof stays correct meanwhile.
    for (m_row = 0; m_row < int(m_rows->Rows.size()); ++m_row) {
        if (AcceptRow())
            kept.push_back(std::move(m_rows->Rows[size_t(m_row)]));
    }
    m_rows->Rows = std::move(kept);
    // The loop leaves m_row at the old row count; without the reset the query would start at its
    // end.
    m_row = 0;
}

// Drops the rows of an earlier Open first, so that afterwards IsActive is false and the row count
// is 0, even when Execute throws.
quint64 TMySQLDACAbfrageObjekt::ExecSQL()
{
    m_rows.reset();
    m_row = 0;
    return m_statement->Execute(nullptr);
}

void TMySQLDACAbfrageObjekt::Close()
{
    m_rows.reset();
    m_row = 0;
}

int TMySQLDACAbfrageObjekt::RowCount() const
{
    return m_rows ? m_rows->RowCount() : 0;
}

// The pointer refers into m_rows and is valid only until the next Open, ExecSQL or Close.
const TMySQLColumn *TMySQLDACAbfrageObjekt::Column(int index) const
{
    if (!m_rows || index < 0 || index >= m_rows->ColumnCount())
        return nullptr;
    return &m_rows->Columns[size_t(index)];
}

// Answers null in four cases: no open result, past the last row, an index outside the columns, or
// SQL null. An empty text is not null but a pointer to an empty QByteArray. The pointer dies with
// the rows, so copy the value if it must outlive Close.
const QByteArray *TMySQLDACAbfrageObjekt::Value(int index) const
{
    if (!m_rows || Eof() || index < 0 || index >= m_rows->ColumnCount())
        return nullptr;
    const TMySQLRows::TValue &value = m_rows->Rows[size_t(m_row)][size_t(index)];
    return value ? &*value : nullptr;
}

int TMySQLDACAbfrageObjekt::FieldCount() const
{
    return m_rows ? m_rows->ColumnCount() : 0;
}

QString TMySQLDACAbfrageObjekt::FieldName(int index) const
{
    const TMySQLColumn *column = Column(index);
    return column ? column->Name : QString();
}

// Keeps SQL null apart from empty: null becomes an invalid QVariant, an empty value a QVariant
// holding an empty QByteArray.
QVariant TMySQLDACAbfrageObjekt::FieldValue(int index) const
{
    const QByteArray *value = Value(index);
    return value ? QVariant(*value) : QVariant();
}

bool TMySQLDACSqlAbfrageObjekt::AcceptRow()
{
    // The test needs the driver, so after DetachOwner each row is accepted. The other two
    // conditions let a caller or the select itself switch the test off.
    if (!m_filtered || !m_select.CheckRows || !Owner())
        return true;
    return RowMatchesSelect(*Owner(), *this, m_select);
}

// --- query handles -----------------------------------------------------------------------

TZubQueryHandle TZubDbsDataBaseMySQLDAC::HandleOf(const TMySQLDACAbfrageObjekt *query)
{
    // The cast to IZubDataset comes before the reinterpret_cast so that the number is the address
    // of that base; code that turns a handle back into an IZubDataset pointer depends on it.
    return reinterpret_cast<TZubQueryHandle>(static_cast<const IZubDataset *>(query));
}

// The map entry shares ownership and keeps the query alive until AbfrageClose. As the handle is
// the object's address, it is unique only while the query is open; a later query may get the same
// number.
TZubQueryHandle TZubDbsDataBaseMySQLDAC::HandOut(
    const std::shared_ptr<TMySQLDACAbfrageObjekt> &query)
{
    const TZubQueryHandle handle = HandleOf(query.get());
    m_openQueries[handle] = query;
    return handle;
}

// Looks the handle up before anything is dereferenced, so a closed handle raises an exception
// instead of reaching freed memory, unless its address has been handed out again.
TMySQLDACAbfrageObjekt &TZubDbsDataBaseMySQLDAC::Query(TZubQueryHandle handle) const
{
    const auto it = m_openQueries.find(handle);
    if (it == m_openQueries.end())
        throw QKException(u"MySQL: unknown query handle"_s);
    return *it->second;
}

std::shared_ptr<TMySQLDACAbfrageObjekt> TZubDbsDataBaseMySQLDAC::GetQuery(const QString &sql)
{
    // Asked for before the cache, so that a disconnected driver raises here even when the text
    // would be found.
    TMySQLConnection &connection = Connection();
    // Take removes the object from the cache, so two queries open at once with the same text never
    // share one statement and its rows; the second gets a statement of its own.
    auto query = std::dynamic_pointer_cast<TMySQLDACAbfrageObjekt>(QueryCache().Take(sql));
    if (query) {
        // A select's query found again under its text keeps no filter.
        if (auto *select = dynamic_cast<TMySQLDACSqlAbfrageObjekt *>(query.get()))
            select->SetFiltered(false);
        // The last user's table name and parameter values must not show through in the new use; a
        // parameter the caller forgets would otherwise keep its old value.
        query->TableName.clear();
        query->Statement().ClearParameters();
        return query;
    }
    return std::make_shared<TMySQLDACAbfrageObjekt>(this, connection.Prepare(sql));
}

std::unique_ptr<TMySQLDACAbfrageObjekt> TZubDbsDataBaseMySQLDAC::NewQuery(const QString &sql)
{
    return std::make_unique<TMySQLDACAbfrageObjekt>(this, Connection().Prepare(sql));
}

// The rows are released before caching, so a cached query holds its prepared statement but no
// result. When disconnected the query is not added and is freed with its last shared_ptr.
void TZubDbsDataBaseMySQLDAC::ReturnQuery(const std::shared_ptr<TMySQLDACAbfrageObjekt> &query)
{
    query->Close();
    // A statement of a connection that is gone is of no use any more.
    if (IsConnected())
        QueryCache().Add(query, query->SqlText());
}

quint64 TZubDbsDataBaseMySQLDAC::RunAndReturn(const std::shared_ptr<TMySQLDACAbfrageObjekt> &query)
{
    quint64 rows = 0;
    try {
        rows = query->ExecSQL();
    } catch (const EMySQLError &e) {
        // A server error, such as a duplicate key, leaves the statement usable, so it goes back to
        // the cache. After a client error the query is not kept, and the next call with this text
        // prepares a new one. The exception reaches the caller in both cases.
        if (!e.IsClientError())
            ReturnQuery(query);
        throw;
    }
    ReturnQuery(query);
    return rows;
}

int TZubDbsDataBaseMySQLDAC::AbfrageRecordCount(TZubQueryHandle query)
{
    return Query(query).RecordCount();
}

bool TZubDbsDataBaseMySQLDAC::AbfrageEof(TZubQueryHandle query)
{
    return Query(query).Eof();
}

QString TZubDbsDataBaseMySQLDAC::AbfrageTableName(TZubQueryHandle query)
{
    return Query(query).TableName;
}

// Moves on without a check; past the end Eof stays true and Value answers null.
void TZubDbsDataBaseMySQLDAC::AbfrageNext(TZubQueryHandle query)
{
    Query(query).Next();
}

// Handle 0 is accepted and does nothing, so callers can close a query they never opened. Closing
// the same handle twice raises, since the first call removed its entry.
void TZubDbsDataBaseMySQLDAC::AbfrageClose(TZubQueryHandle query)
{
    if (query == 0)
        return;
    const auto it = m_openQueries.find(query);
    if (it == m_openQueries.end())
        throw QKException(u"MySQL: unknown query handle"_s);
    // Ownership moves to a local variable before the erase; otherwise the erase could free the
    // query that ReturnQuery still needs.
    std::shared_ptr<TMySQLDACAbfrageObjekt> owned = std::move(it->second);
    m_openQueries.erase(it);
    ReturnQuery(owned);
}

// Copies the current row into the record, which loses its former fields. The position does not
// change; callers step on with AbfrageNext.
void TZubDbsDataBaseMySQLDAC::AbfrageGetRecord(TZubQueryHandle handle, TZubRecord &record)
{
    TMySQLDACAbfrageObjekt &query = Query(handle);
    record.Clear();
    // a column named like an earlier one (a field of two joined tables) is
    // a field of its own, named as the other drivers name it: the fields
    // stay in the columns' order
    QStringList names;
    names.reserve(query.FieldCount());
    for (int i = 0; i < query.FieldCount(); ++i) {
        const TMySQLColumn *column = query.Column(i);
        const QString name = MakeUniqueFieldName(names, column->Name);
        // The final name joins the list, so that later columns are compared with the names already
        // given as well as with the original ones.
        names.append(name);
        // Blob contents are read with ReadBlob, as with the other drivers.
        if (column->IsLob() && column->IsBinary())
            record.SetValue(name, u"(BLOB)"_s);
        else
            record.SetValue(name, ReadFieldText(query, i));
    }
}

// Writes the current row's blob to the stream. False means nothing was delivered: the column is
// missing or no blob type, the value is SQL null, or the stream is empty afterwards, as with a
// blob of length zero.
bool TZubDbsDataBaseMySQLDAC::ReadBlob(
    TZubQueryHandle handle, const QString &field, QIODevice &stream)
{
    TMySQLDACAbfrageObjekt &query = Query(handle);
    // Buffers and files are emptied before the value is looked up, so old contents do not survive
    // a result of false, nor trail behind a shorter blob. Any other device is written from its
    // current position.
    if (auto *buffer = qobject_cast<QBuffer *>(&stream)) {
        buffer->buffer().clear();
        buffer->seek(0);
    } else if (auto *file = qobject_cast<QFileDevice *>(&stream)) {
        file->resize(0);
        file->seek(0);
    }
    const int index = query.FieldIndex(field);
    const TMySQLColumn *column = query.Column(index);
    const QByteArray *value = query.Value(index);
    if (!column || !column->IsLob() || !value)
        return false;
    if (stream.write(*value) != value->size())
        throw EStreamError(u"MySQL: the blob could not be written to the stream"_s);
    return stream.size() > 0;
}

namespace
{

// What the user sees with the error of a failed query: the statement.
void ReportFailedQuery()
{
    // Replaces what the cascade held. The statement comes from the last trace, so the callers must
    // run TraceSql before this function.
    TQKErrorCascade &errors = GlobalErrorCascade();
    errors.Clear();
    errors.Add(GetLastTracedSql(), nullptr, ekNone);
    errors.Add(u"Error at SQL"_s, nullptr, ekNone);
}

} // namespace

// --- reads -----------------------------------------------------------------------------------

void TZubDbsDataBaseMySQLDAC::AddKeyParams(
    TMySQLStatement &statement, const QStringList &values, bool like) const
{
    // The position in the list is the parameter number: the values "A" and "7" become Param0 and
    // Param1. The values must therefore stand in the same order as the key names given to
    // BuildWhereClause.
    for (int i = 0; i < values.size(); ++i) {
        statement.SetText(u"Param"_s + QString::number(i),
            like ? ToSessionPattern(values.at(i)) : ToSessionText(values.at(i)));
    }
}

// Builds the text from table, key names, operator, order and limit; the key values are bound only.
// Two lookups with the same shape and other values thus share one prepared statement. The returned
// handle stays open until AbfrageClose.
TZubQueryHandle TZubDbsDataBaseMySQLDAC::OpenKeyQuery(const QString &table,
    const QStringList &keyNames, const QStringList &keyValues, const QStringList &sortFields,
    int rowLimit, bool like)
{
    QString sql = u"select * from "_s + SqlTable(table)
        + BuildWhereClause(keyNames, like ? u"like"_s : u"="_s) + OrderByClause(sortFields);
    // The limit is part of the text, so each different limit gets its own cache entry; 0 or a
    // negative number means no limit.
    if (rowLimit > 0)
        sql += u" limit %1"_s.arg(rowLimit);
    std::shared_ptr<TMySQLDACAbfrageObjekt> query = GetQuery(sql);
    query->TableName = table;
    AddKeyParams(query->Statement(), keyValues, like);
    // A query that fails is freed, not kept.
    query->Open();
    return HandOut(query);
}

TZubQueryHandle TZubDbsDataBaseMySQLDAC::CreateAbfrageRange(const QString &table,
    const QStringList &keyNames, const QStringList &fromValues, const QStringList &toValues,
    const QStringList &orderFields, int rowLimit)
{
    QString sql = BuildRangeSelect(
        table, keyNames, fromValues, toValues, orderFields, FromPrefix, ToPrefix);
    if (rowLimit > 0)
        sql += u"\r\nlimit %1"_s.arg(rowLimit);
    std::shared_ptr<TMySQLDACAbfrageObjekt> query = GetQuery(sql);
    query->TableName = table;
    TMySQLStatement &statement = query->Statement();
    // Goes by the parameters the statement really has, not by the value lists. FromPrefix followed
    // by 1 takes fromValues.value(1), ToPrefix followed by 1 takes toValues.value(1). A number
    // that cannot be read, or one beyond the list, binds an empty text.
    for (const QString &name : statement.ParameterNames()) {
        QString value;
        bool ok = false;
        if (name.startsWith(FromPrefix)) {
            const int n = name.mid(FromPrefix.size()).toInt(&ok);
            value = ok ? fromValues.value(n) : QString();
        } else if (name.startsWith(ToPrefix)) {
            const int n = name.mid(ToPrefix.size()).toInt(&ok);
            value = ok ? toValues.value(n) : QString();
        }
        statement.SetText(name, ToSessionText(value));
    }
    query->Open();
    return HandOut(query);
}

// Builds the select twice: once with line breaks for the trace, and once without them as the text
// that is prepared and serves as cache key. The parameters bound below are those of the second
// build.
TZubQueryHandle TZubDbsDataBaseMySQLDAC::CreateAbfrageSql(const QString &, const TSqlSelect &select)
{
    TZubMySQLUniSqlStatement statement;
    statement.OnMapFieldName = [this](const QString &name) { return FieldSqlName(name); };
    statement.OnMapTableName = [this](const QString &name) { return TableSqlName(name); };
    // The callbacks already turn values and patterns into their stored form. That is why the
    // binding below uses StoredToSession; ToSessionText would convert them a second time.
    statement.OnConvertValue = [this](const QString &value) { return ToDbString(value); };
    statement.OnConvertPattern = [this](const QString &value) { return ToLikePattern(value); };
    statement.SetLineBreaks(true);
    const QString trace = statement.BuildStatement(this, select, false, false);
    const qint64 start = ClockMs();
    statement.SetLineBreaks(false);
    const QString sql = statement.BuildStatement(this, select, true, false);
    try {
        // GetQuery may have left a plain query object under the same text. The cast then gives
        // null and a select object is prepared in its place, because only that type can hold the
        // select for the row test.
        std::shared_ptr<TMySQLDACSqlAbfrageObjekt> query
            = std::dynamic_pointer_cast<TMySQLDACSqlAbfrageObjekt>(QueryCache().Take(sql));
        if (!query)
            query = std::make_shared<TMySQLDACSqlAbfrageObjekt>(this, Connection().Prepare(sql));
        query->TableName.clear();
        // The select and the filter flag must be set before Open, which tests the rows while it
        // reads them. A count yields a number instead of records, so its row is not tested.
        query->Select().Assign(select);
        query->SetFiltered(!select.CountOnly);
        TMySQLStatement &prepared = query->Statement();
        prepared.ClearParameters();
        for (int i = 0; i < statement.ParameterCount(); ++i) {
            prepared.SetText(
                statement.GetParameterName(i), StoredToSession(statement.GetParameterValue(i)));
        }
        query->Open();
        // Eof is asked after the filter has run: the trace reports a hit only if at least one row
        // passed it.
        TraceSqlResult(trace, ClockMs() - start, !query->Eof());
        return HandOut(query);
    } catch (...) {
        // Tracing comes first, since ReportFailedQuery shows the last traced statement; in reverse
        // order the user would see an earlier one.
        TraceSql(trace, ClockMs() - start, QString());
        ReportFailedQuery();
        throw;
    }
}

// Runs a caller's own text with named parameters. A name without a matching value is bound to an
// empty text, and no row filter applies, even if the cached object came from a select.
TZubQueryHandle TZubDbsDataBaseMySQLDAC::CreateAbfrageSqlString(
    const QString &sqlText, const QStringList &parameterNames, const QStringList &parameterValues)
{
    const qint64 start = ClockMs();
    try {
        std::shared_ptr<TMySQLDACAbfrageObjekt> query = GetQuery(sqlText);
        // The values are stored forms already.
        for (int i = 0; i < parameterNames.size(); ++i)
            query->Statement().SetText(
                parameterNames.at(i), StoredToSession(parameterValues.value(i)));
        query->Open();
        TraceSqlResult(sqlText, ClockMs() - start, !query->Eof());
        return HandOut(query);
    } catch (...) {
        TraceSql(sqlText, ClockMs() - start, QString());
        ReportFailedQuery();
        throw;
    }
}

int TZubDbsDataBaseMySQLDAC::GetRecordCount(const QString &table)
{
    // Uses a statement outside the cache, which is freed on return; no handle is given out, so
    // there is nothing to close.
    const std::unique_ptr<TMySQLDACAbfrageObjekt> query
        = NewQuery(u"select count(*) from "_s + SqlTable(table));
    query->Open();
    const QByteArray *count = query->Value(0);
    return count ? count->toInt() : 0;
}

// --- writes ---------------------------------------------------------------------------------

void TZubDbsDataBaseMySQLDAC::InsertRecord(
    const QString &table, const TZubRecord &record, const QString &)
{
    // Each write method reports its rows to the transaction count before it builds or runs its
    // statement, so a write that fails later has been counted too.
    CountTransactionRows(1);
    QStringList names;
    QStringList markers;
    for (int i = 0; i < record.FieldCount(); ++i) {
        const QString name = SqlField(record.GetField(i)->Name());
        names.append(name);
        // The field name doubles as the parameter name, which is how the binding loop below finds
        // its marker. Records with the same fields in the same order give the same text and reuse
        // one statement.
        markers.append(u':' + name);
    }
    const QString sql = u"insert into "_s + SqlTable(table) + u" ("_s + names.join(u", "_s)
        + u") values ("_s + markers.join(u',') + u')';
    std::shared_ptr<TMySQLDACAbfrageObjekt> query = GetQuery(sql);
    for (int i = 0; i < record.FieldCount(); ++i)
        query->Statement().SetText(names.at(i), ToSessionText(record.GetField(i)->Value()));
    RunAndReturn(query);
}

void TZubDbsDataBaseMySQLDAC::InsertRecords(
    const QString &table, const TZubRecords &records, const QString &prefix)
{
    if (records.Count() == 0)
        return;
    // InsertRecord counts its own row, so this branch has to stay ahead of the
    // CountTransactionRows call below, or a single record would be counted twice.
    if (records.Count() == 1) {
        InsertRecord(table, *records.GetRecord(0), prefix);
        return;
    }
    CountTransactionRows(records.Count());
    const int rowsPerStatement
        = InsertRowsPerStatement(records.GetRecord(0)->FieldCount(), GetInsertParamLimit());
    // With a limit of 450 and 20 fields a statement takes 22 rows, so 50 records go out as 0 to
    // 21, 22 to 43 and 44 to 49. Each batch is its own statement; if one fails, the exception
    // skips the remaining ones, and undoing the earlier ones is up to the surrounding transaction.
    for (int first = 0; first < records.Count(); first += rowsPerStatement) {
        const int last = std::min(first + rowsPerStatement, records.Count()) - 1;
        InsertRecordBatch(table, records, first, last);
    }
}

void TZubDbsDataBaseMySQLDAC::InsertRecordBatch(
    const QString &table, const TZubRecords &records, int first, int last)
{
    // The first record of the batch decides the columns. A later record that lacks one of them
    // gets an empty text there, and a field only the later record has is not written.
    const TZubRecord &head = *records.GetRecord(first);
    QStringList names;
    for (int i = 0; i < head.FieldCount(); ++i)
        names.append(SqlField(head.GetField(i)->Name()));
    // The markers count the rows of this statement, so that every full
    // batch has the same text and reuses its prepared statement.
    QString sql
        = u"insert into  "_s + SqlTable(table) + u" ("_s + names.join(u", "_s) + u") values"_s;
    // Both indexes are inclusive. For fields A and B and two rows the markers are :A_0,:B_0 and
    // :A_1,:B_1, whatever the value of first; the binding loop must form its names the same way.
    for (int n = first; n <= last; ++n) {
        QStringList markers;
        for (const QString &name : std::as_const(names))
            markers.append(u':' + name + u'_' + QString::number(n - first));
        sql += u"\r\n ("_s + markers.join(u',') + (n < last ? u"),"_s : u")"_s);
    }
    std::shared_ptr<TMySQLDACAbfrageObjekt> query = GetQuery(sql);
    try {
        for (int n = first; n <= last; ++n) {
            const TZubRecord &record = *records.GetRecord(n);
            for (int i = 0; i < head.FieldCount(); ++i) {
                const QString &field = head.GetField(i)->Name();
                query->Statement().SetText(names.at(i) + u'_' + QString::number(n - first),
                    ToSessionText(record.ValueOrEmpty(field)));
            }
        }
    } catch (...) {
        // Nothing has run yet when binding fails, so the statement is still good and goes back;
        // GetQuery clears the values bound so far at its next use.
        ReturnQuery(query);
        throw;
    }
    RunAndReturn(query);
}

// The new values are bound under the field names and the keys under Param<i>, so one field can
// stand in both the set list and the where clause with different values, as when a key itself is
// changed.
void TZubDbsDataBaseMySQLDAC::UpdateRecords(const QString &table, const QStringList &keyNames,
    bool like, const TZubRecord &record, const QStringList &keyValues)
{
    CountTransactionRows(1);
    QStringList names;
    QStringList sets;
    for (int i = 0; i < record.FieldCount(); ++i) {
        const QString name = SqlField(record.GetField(i)->Name());
        names.append(name);
        sets.append(name + u" = :"_s + name);
    }
    const QString sql = u"update "_s + SqlTable(table) + u" set "_s + sets.join(u", "_s)
        + BuildWhereClause(keyNames, like ? u"like"_s : u"="_s);
    std::shared_ptr<TMySQLDACAbfrageObjekt> query = GetQuery(sql);
    for (int i = 0; i < record.FieldCount(); ++i)
        query->Statement().SetText(names.at(i), ToSessionText(record.GetField(i)->Value()));
    AddKeyParams(query->Statement(), keyValues, like);
    RunAndReturn(query);
}

void TZubDbsDataBaseMySQLDAC::DeleteRecordsCore(
    const QString &table, const QStringList &keyNames, const QStringList &keyValues, bool like)
{
    // Counts one for the call, however many rows the condition matches. The affected rows from
    // RunAndReturn are ignored, so deleting nothing is no error.
    CountTransactionRows(1);
    const QString sql = u"delete from "_s + SqlTable(table) + u' '
        + BuildWhereClause(keyNames, like ? u"like"_s : u"="_s);
    std::shared_ptr<TMySQLDACAbfrageObjekt> query = GetQuery(sql);
    AddKeyParams(query->Statement(), keyValues, like);
    RunAndReturn(query);
}

void TZubDbsDataBaseMySQLDAC::WriteBlob(const QString &table, const QStringList &keyNames,
    const QStringList &keyValues, const QString &blobField, QIODevice &stream, const QString &)
{
    CountTransactionRows(1);
    // The name also goes into the text unquoted as the parameter marker, so it is checked before
    // the text is built.
    CheckPlainSqlName(blobField);
    const QString sql = u"update "_s + SqlTable(table) + u" set "_s + SqlField(blobField)
        + u" = :"_s + blobField + BuildWhereClause(keyNames, u"="_s);
    // Kept out of the cache, so the statement and the bytes bound to it are released on return.
    const std::unique_ptr<TMySQLDACAbfrageObjekt> query = NewQuery(sql);
    AddKeyParams(query->Statement(), keyValues, false);
    // Takes the whole stream, wherever the caller left its position.
    stream.seek(0);
    const QByteArray bytes = stream.readAll();
    // An empty stream is stored as SQL null, for which ReadBlob later answers false.
    if (bytes.isEmpty())
        query->Statement().SetNull(blobField);
    else
        query->Statement().SetBlob(blobField, bytes);
    query->ExecSQL();
}
