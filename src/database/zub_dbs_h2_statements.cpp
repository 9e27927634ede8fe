// The H2 driver's statements: queries handed out as query objects (which go
// offline when the connection closes), prepared statements reused through
// the query cache, inserts, updates, deletes, blobs, the field types of a
// table and the structure statements. Values are always bound parameters;
// table and field names come from the data dictionary and are checked to be
// plain names before they reach the text.

#include "database/zub_dbs_h2.h"

#include "database/database_logging.h"
#include "database/zub_h2_quietly.h"
#include "database/java/zub_jdbc.h"

#include "model/zub_data_dictionary.h"
#include "catalogue/zub_sql_statement.h"
#include "catalogue/zub_sql_trace.h"
#include "foundation/core/zub_clock.h"
#include "foundation/core/zub_exception.h"
#include "foundation/text/zub_format.h"
#include "ui/zub_translate.h"

#include <QBuffer>
#include <QFileDevice>

using namespace Qt::StringLiterals;

namespace
{

// Blanks around the number are trimmed, so " 12 " gives 12, while "12a", an empty text or a number
// beyond 32 bits raises an error naming the text and the field.
qint32 ToInteger(const QString &value, const QString &field)
{
    bool ok = false;
    const qint32 number = value.trimmed().toInt(&ok);
    if (!ok) {
        throw QKException(WideFormat(
            TranslateW(u"!!\"%s\" ist keine gültige Ganzzahl für das Feld %s"_s), { value, field }));
    }
    return number;
}

// The data dictionary's type of a column as the database reports it.
void MapColumnType(TFieldType type, int displaySize, TZubFeldTyp &fieldType, int &size)
{
    // Integer and blob columns report size 0, because the type alone describes them; memo and text
    // columns keep the display size of the result set.
    switch (type) {
    case ftInteger:
        fieldType = FeldTyp::Integer;
        size = 0;
        break;
    case ftBlob:
        fieldType = FeldTyp::Blob;
        size = 0;
        break;
    case ftMemo:
        fieldType = FeldTyp::Memo;
        size = displaySize;
        break;
    default:
        // A varchar without a length (what H2 2.x makes of "ntext") holds
        // texts of any length: a memo.
        fieldType = displaySize >= 1000000000 ? FeldTyp::Memo : FeldTyp::String;
        // The length is kept even when the column was judged a memo: a display size of 40 gives a
        // String of 40, one of 2147483647 gives a Memo that still carries that number.
        size = displaySize;
        break;
    }
}

} // namespace

// --- query object ---------------------------------------------------------------------

TJDBCSimpleAbfrageObj::TJDBCSimpleAbfrageObj(TZubDbsDataBaseH2 *owner,
    std::unique_ptr<TJDBCPreparedStatement> statement, const QString &tableName)
    : m_owner(owner)
    , m_statement(std::move(statement))
    , m_tableName(tableName)
    , m_sqlText(m_statement ? m_statement->SQL() : QString())
{
}

// The result set is released before the statement that produced it.
TJDBCSimpleAbfrageObj::~TJDBCSimpleAbfrageObj()
{
    m_resultSet.reset();
    m_statement.reset();
}

// Needs a statement whose markers are bound already. Running it again replaces the former result;
// once offline there is nothing left to run, so it raises.
void TJDBCSimpleAbfrageObj::Execute()
{
    if (!m_statement)
        throw QKException(u"H2 query is offline"_s);
    m_offlineRows.reset();
    m_resultSet = m_statement->ExecuteQuery();
}

// Ends the reading but keeps the statement, which lets ReleaseQuery put the query into the cache
// for another run with new values.
void TJDBCSimpleAbfrageObj::CloseResult()
{
    m_resultSet.reset();
    m_offlineRows.reset();
}

// Copies the rows from the current one to the end, so rows already passed are lost: with 5 rows
// and the cursor on the third, three are kept and index 0 is that third row. The reader goes on
// where it stood without noticing the change. A second call does nothing.
void TJDBCSimpleAbfrageObj::TakeOffline()
{
    if (IsOffline())
        return;
    m_offlineIndex = 0;
    m_offlineRows = std::make_unique<TZubRecords>();
    m_offlineFieldNames.clear();
    m_offlineRecordCount = 0;
    if (m_resultSet) {
        // The count is noted apart from the copied rows, because m_offlineRows holds just the rest
        // of the result and would give too small a number after some calls of Next.
        m_offlineRecordCount = m_resultSet->RecordCount();
        m_offlineFieldNames = m_resultSet->GetFieldNames();
        while (!m_resultSet->IsEof()) {
            auto record = std::make_unique<TZubRecord>();
            FillRecord(*record);
            m_offlineRows->Add(std::move(record));
            m_resultSet->Next();
        }
    }
    // Giving up the statement is what turns IsOffline true, so it comes last: an exception while
    // the rows are copied leaves the query online.
    m_resultSet.reset();
    m_statement.reset();
}

// Reads the current row without moving the cursor. The names, the template record and the column
// mapping are worked out once per set of columns and reused for the following rows; without a
// result the record is just emptied.
void TJDBCSimpleAbfrageObj::FillRecord(TZubRecord &record)
{
    if (!m_resultSet) {
        record.Clear();
        return;
    }
    const QStringList &names = m_resultSet->GetFieldNames();
    // The size test also catches a mapping left shorter than its names, as after an exception in
    // the middle of this block, and builds it anew.
    if (names != m_rowNames || m_fieldOfColumn.size() != size_t(names.size())) {
        m_rowNames = names;
        m_rowTemplate.Clear();
        m_fieldOfColumn.clear();
        m_readColumn.clear();
        for (int i = 0; i < names.size(); ++i) {
            const QString &name = names.at(i);
            m_rowTemplate.SetValue(name, QString());
            // Columns ID, NAME, ID make a template of two fields and the mapping 0, 1, 0; the loop
            // below then writes the third column over the first one's value.
            m_fieldOfColumn.push_back(
                m_rowTemplate.IndexOfField(m_rowTemplate.FieldByName(name, true)->Name()));
            // a blob's bytes are read apart, by ReadBlob
            m_readColumn.push_back(m_resultSet->GetFieldType(i) == ftBlob ? JNI_FALSE : JNI_TRUE);
        }
    }
    // a record of the last row keeps its fields; any other takes the
    // template's, so no field is looked up by name per row
    bool same = record.FieldCount() == m_rowTemplate.FieldCount();
    for (int f = 0; same && f < record.FieldCount(); ++f)
        same = record.GetField(f)->Name() == m_rowTemplate.GetField(f)->Name();
    if (!same)
        record = m_rowTemplate;
    record.SetUpdated(false);
    // The texts are indexed by column, not by field, so texts, m_readColumn and m_fieldOfColumn
    // share the index i in the loop below.
    const std::span<const QString> texts = m_resultSet->GetRowStrings(m_readColumn);
    for (int i = 0; i < names.size(); ++i) {
        // A blob column gets the fixed text "(BLOB)" in place of its bytes. Other texts pass
        // through the driver's FromDbString, or stay as read once DetachOwner has cut the link to
        // the driver.
        QString value;
        if (!m_readColumn[size_t(i)])
            value = u"(BLOB)"_s;
        else
            value = m_owner ? m_owner->FromDbString(texts[size_t(i)]) : texts[size_t(i)];
        record.GetField(m_fieldOfColumn[size_t(i)])->SetValue(value);
    }
}

// A query that was never executed, or whose result was closed, counts as being at its end, so a
// reading loop over it simply does not run.
bool TJDBCSimpleAbfrageObj::Eof()
{
    if (IsOffline())
        return !m_offlineRows || m_offlineIndex >= m_offlineRows->Count();
    return !m_resultSet || m_resultSet->IsEof();
}

// Offline the index may run past the last row; Eof compares with >=, so further calls do no harm.
void TJDBCSimpleAbfrageObj::Next()
{
    if (IsOffline())
        ++m_offlineIndex;
    else if (m_resultSet)
        m_resultSet->Next();
}

// Gives the number noted by TakeOffline once the query is offline, whatever number of rows was
// left to copy at that moment.
int TJDBCSimpleAbfrageObj::RecordCount()
{
    if (IsOffline())
        return m_offlineRecordCount;
    return m_resultSet ? m_resultSet->RecordCount() : 0;
}

int TJDBCSimpleAbfrageObj::FieldCount() const
{
    if (IsOffline())
        return int(m_offlineFieldNames.size());
    return m_resultSet ? m_resultSet->FieldCount() : 0;
}

// An index outside the columns gives an empty name, not an error.
QString TJDBCSimpleAbfrageObj::FieldName(int index) const
{
    if (IsOffline())
        return m_offlineFieldNames.value(index);
    return m_resultSet ? m_resultSet->GetFieldNames().value(index) : QString();
}

QVariant TJDBCSimpleAbfrageObj::FieldValue(int index) const
{
    // The interface asks for a const method, but reading through the result set is not const here.
    // The variant always holds a text, for integer columns too.
    return const_cast<TJDBCSimpleAbfrageObj *>(this)->ValueByIndex(index);
}

bool TJDBCSimpleAbfrageObj::HasField(const QString &name)
{
    if (IsOffline())
        return m_offlineFieldNames.contains(name);
    return m_resultSet && m_resultSet->HasField(name);
}

// Offline, an index past the last row or a position without a field gives an empty text.
QString TJDBCSimpleAbfrageObj::ValueByIndex(int position)
{
    if (IsOffline()) {
        if (Eof())
            return QString();
        const TZubField *field = m_offlineRows->GetRecord(m_offlineIndex)->GetField(position);
        return field ? field->Value() : QString();
    }
    return m_resultSet ? m_resultSet->GetString(position) : QString();
}

QString TJDBCSimpleAbfrageObj::ValueByName(const QString &name)
{
    if (IsOffline()) {
        if (Eof())
            return QString();
        return m_offlineRows->GetRecord(m_offlineIndex)->FieldByName(name, true)->Value();
    }
    return m_resultSet ? m_resultSet->GetStringByName(name) : QString();
}

// Hands over a copy of the current row and stays on it, so the caller moves on with Next. Past the
// last offline row the record is emptied, which keeps values of the row before from staying in it.
void TJDBCSimpleAbfrageObj::GetRecord(TZubRecord &record)
{
    if (IsOffline()) {
        if (Eof())
            record.Clear();
        else
            record.Assign(*m_offlineRows->GetRecord(m_offlineIndex));
        return;
    }
    FillRecord(record);
}

// --- queries of the driver -------------------------------------------------------------

std::shared_ptr<TJDBCSimpleAbfrageObj> TZubDbsDataBaseH2::PrepareQuery(
    const QString &table, const QString &sql, bool *isNew)
{
    // The connection first: it may have to reopen for the access asked
    // for, which empties the cache.
    TJDBCConnection &connection = ConnectionFor(table);
    // The exact SQL text is the cache key. A cached query still has its parsed statement but no
    // result, since ReleaseQuery closed it; an entry of another type gives null here and a new
    // query is prepared.
    std::shared_ptr<TJDBCSimpleAbfrageObj> query
        = std::dynamic_pointer_cast<TJDBCSimpleAbfrageObj>(QueryCache().Take(sql));
    // Must be answered before the next step, which fills the pointer in either case.
    if (isNew)
        *isNew = !query;
    if (!query)
        query = std::make_shared<TJDBCSimpleAbfrageObj>(
            this, connection.PrepareStatement(sql), table);
    // The map shares ownership, so the bare handle stays valid until ReleaseQuery. From here on a
    // caller that fails while binding or executing has to release the query itself, or it would
    // stay registered with nobody holding its handle.
    m_openQueries[HandleOf(query.get())] = query;
    // Using a query counts as activity for the poll timer, which otherwise might close the
    // connection as idle. Without a poll object there is nothing to tell.
    if (m_pollObject)
        m_pollObject->Touch();
    return query;
}

// The cast goes through the IZubDataset base, so the number is the address of the dataset part and
// a handle can be used as a dataset pointer. Entries of m_openQueries are found by this value, so
// a handle made in another way might not match.
TZubQueryHandle TZubDbsDataBaseH2::HandleOf(const TJDBCSimpleAbfrageObj *query)
{
    return reinterpret_cast<TZubQueryHandle>(static_cast<const IZubDataset *>(query));
}

// PrepareQuery has registered the query already; the map keeps it alive after the caller's own
// pointer is gone.
TZubQueryHandle TZubDbsDataBaseH2::HandOut(const std::shared_ptr<TJDBCSimpleAbfrageObj> &query)
{
    return HandleOf(query.get());
}

// Takes a query out of the open ones and, where it can be used again, puts it into the cache under
// its SQL text. A query that is not registered is ignored.
void TZubDbsDataBaseH2::ReleaseQuery(TJDBCSimpleAbfrageObj *query)
{
    const auto it = m_openQueries.find(HandleOf(query));
    if (it == m_openQueries.end())
        return;
    // The pointer is moved out before the entry is erased; otherwise the erase could destroy the
    // object that the next lines still use.
    std::shared_ptr<TJDBCSimpleAbfrageObj> owned = std::move(it->second);
    m_openQueries.erase(it);
    owned->CloseResult();
    // Queries of linked tables and offline ones may outlive their
    // connection: they are not kept.
    if (owned->IsOffline() || IsLocalTable(owned->TableName()))
        return;
    // A JDBC statement keeps its parameter values between runs, so whoever takes this query from
    // the cache must bind all its markers again.
    QueryCache().Add(owned, owned->SqlText());
}

void TZubDbsDataBaseH2::ForgetQuery(TJDBCSimpleAbfrageObj *query)
{
    ReleaseQuery(query);
}

// Has to run while the connection is still open, since the remaining rows are read from it. The
// entries stay in the map, so the callers' handles go on working; long unread results are loaded
// into memory here.
void TZubDbsDataBaseH2::TakeQueriesOffline()
{
    for (auto &entry : m_openQueries)
        entry.second->TakeOffline();
}

// The single way from a handle to its query: a closed or foreign handle is not in the map and
// raises instead of being used as a pointer. The reference holds until the query is released.
TJDBCSimpleAbfrageObj &TZubDbsDataBaseH2::Query(TZubQueryHandle handle) const
{
    const auto it = m_openQueries.find(handle);
    if (it == m_openQueries.end())
        throw QKException(u"H2: unknown query handle"_s);
    return *it->second;
}

QString TZubDbsDataBaseH2::GetFieldValueByName(TZubQueryHandle query, const QString &name)
{
    return Query(query).ValueByName(name);
}

QString TZubDbsDataBaseH2::GetFieldValueByIndex(TZubQueryHandle query, int position)
{
    return Query(query).ValueByIndex(position);
}

bool TZubDbsDataBaseH2::AbfrageHasField(TZubQueryHandle query, const QString &name)
{
    return Query(query).HasField(name);
}

int TZubDbsDataBaseH2::AbfrageFieldCount(TZubQueryHandle query)
{
    return Query(query).FieldCount();
}

int TZubDbsDataBaseH2::AbfrageRecordCount(TZubQueryHandle query)
{
    return Query(query).RecordCount();
}

bool TZubDbsDataBaseH2::AbfrageEof(TZubQueryHandle query)
{
    return Query(query).Eof();
}

QString TZubDbsDataBaseH2::AbfrageTableName(TZubQueryHandle query)
{
    return Query(query).TableName();
}

void TZubDbsDataBaseH2::AbfrageNext(TZubQueryHandle query)
{
    Query(query).Next();
}

void TZubDbsDataBaseH2::AbfrageClose(TZubQueryHandle query)
{
    // Zero is accepted because OpenKeyListQuery returns it when there is nothing to ask for; any
    // other unknown handle raises in Query.
    if (query == 0)
        return;
    ReleaseQuery(&Query(query));
}

void TZubDbsDataBaseH2::AbfrageGetRecord(TZubQueryHandle query, TZubRecord &record)
{
    Query(query).GetRecord(record);
}

// Returns whether any bytes arrived, so an empty blob gives false. It needs the live result set,
// as offline rows hold only the text "(BLOB)".
bool TZubDbsDataBaseH2::ReadBlob(TZubQueryHandle handle, const QString &field, QIODevice &stream)
{
    TJDBCSimpleAbfrageObj &query = Query(handle);
    if (query.IsOffline())
        throw QKException(u"H2 GetBlob is not allowed on a offline resultset"_s);
    // Emptied first, so that the size tested at the end counts the bytes of this blob alone.
    ClearStream(stream);
    query.ResultSet()->GetBlob(field, &stream);
    return stream.size() > 0;
}

// --- binding ------------------------------------------------------------------------------

QString TZubDbsDataBaseH2::TableBaseName(const QString &table, const QString &prefix) const
{
    return StripTablePrefix(table, prefix);
}

QString TZubDbsDataBaseH2::BuildWhereClause(const QStringList &keyNames, const QString &op) const
{
    // Without keys the statement gets no condition and covers the whole table, for updates and
    // deletes as well as for reads.
    if (keyNames.isEmpty())
        return u" "_s;
    // Keys A and B with "=" give " where (A = ?) and (B = ?)", with whatever GetLikeEscape returns
    // for the operator placed after each marker. The markers follow the order of keyNames, and the
    // binding code relies on that.
    QStringList terms;
    for (const QString &key : keyNames)
        terms.append(u'(' + SqlField(key) + u' ' + op + u" ?"_s + GetLikeEscape(op) + u')');
    return u" where "_s + terms.join(u" and "_s);
}

void TZubDbsDataBaseH2::AddFeldWerteToDataSet(const QString &table,
    TJDBCPreparedStatement &statement, const QString &prefix, int firstPosition, bool like,
    const QStringList &values, const QStringList &fieldNames)
{
    // Positions count from 0 and start at firstPosition, which leaves room for markers before the
    // where clause. The loop runs over the values, so there must be as many of them as the clause
    // has markers.
    for (int i = 0; i < values.size(); ++i) {
        statement.SetString(firstPosition + i,
            KeyParameterValue(table, prefix, fieldNames.value(i), values.at(i), like));
    }
}

// The field index is also the marker position, so the SQL text has to list the fields in the
// record's order, as InsertStatementText and the set list of UpdateRecords do.
void TZubDbsDataBaseH2::BindRecordValues(
    const QString &table, TJDBCPreparedStatement &statement, const TZubRecord &record)
{
    const TZubDataBaseDescription *dictionary = Dictionary();
    for (int i = 0; i < record.FieldCount(); ++i) {
        const TZubField *field = record.GetField(i);
        const QString value = ToDbString(field->Value());
        const TZubDataBaseField *described
            = dictionary ? dictionary->FindField(table, field->Name()) : nullptr;
        // A field the dictionary calls an integer is bound as a number, and a text that is none,
        // the empty one included, raises before the statement runs. Fields the dictionary does not
        // know are bound as text.
        if (described && described->Type() == FeldTyp::Integer)
            statement.SetInt(i, ToInteger(value, field->Name()));
        else
            statement.SetString(i, value);
    }
}

int TZubDbsDataBaseH2::ExecuteUpdate(TJDBCPreparedStatement &statement, const QString &table)
{
    // The pending mark is set only after the statement has succeeded; if it throws, the mark stays
    // as it was.
    const int rows = statement.ExecuteUpdate();
    // Rows of user data wait in the local database's own connection of the
    // transaction; catalogue rows in this one.
    if (InTransaction() && !IsUserDataTable(table))
        m_pendingWrites = true;
    return rows;
}

// --- reads ---------------------------------------------------------------------------------

TZubQueryHandle TZubDbsDataBaseH2::OpenKeyQuery(const QString &table, const QStringList &keyNames,
    const QStringList &keyValues, const QStringList &sortFields, int rowLimit, bool like)
{
    // A limit of 0 means no limit. With limit 5 the text begins "select top 5 * from ", followed
    // by the table, the condition and the order.
    const QString sql = (rowLimit != 0 ? u"select top %1 * from "_s.arg(rowLimit) : u"select * from "_s)
        + SqlTable(table) + BuildWhereClause(keyNames, like ? u"like"_s : u"="_s)
        + OrderByClause(sortFields);
    // Stands outside the try block, since a failure in here leaves no registered query to release.
    std::shared_ptr<TJDBCSimpleAbfrageObj> query = PrepareQuery(table, sql);
    try {
        AddFeldWerteToDataSet(table, *query->Statement(), QString(), 0, like, keyValues, keyNames);
        query->Execute();
    } catch (...) {
        // The caller never gets a handle when this fails, so the query is released here.
        ReleaseQuery(query.get());
        throw;
    }
    return HandOut(query);
}

TZubQueryHandle TZubDbsDataBaseH2::OpenKeyListQuery(
    const QString &table, const QStringList &keyNames, const QList<QStringList> &keys)
{
    // H2 reads a list of keys asked by alternatives by its index only when
    // they differ in the index's first field; a table of the keys joined to
    // the table takes the index for each key.
    if (keys.isEmpty() || keyNames.isEmpty())
        return 0;
    // Two key fields A and B and three keys give a value list of three rows named k(zk0, zk1),
    // joined on (t.A = k.zk0) and (t.B = k.zk1), with six values bound row by row. A key given
    // twice returns its rows twice, and without an order clause the rows need not follow the order
    // of the keys.
    QStringList columns;
    QStringList on;
    for (qsizetype i = 0; i < keyNames.size(); ++i) {
        const QString column = u"zk"_s + QString::number(i);
        columns.append(column);
        on.append(u"(t."_s + SqlField(keyNames.at(i)) + u" = k."_s + column + u')');
    }
    // the trace's text keeps a placeholder for each value (written in when
    // the trace is read)
    const QString &marker = TZubSqlStatement::Placeholder;
    // A bare marker in a value list has no column to take its type from, so it is cast to a text.
    QStringList cast;
    for (qsizetype i = 0; i < keyNames.size(); ++i)
        cast.append(u"cast("_s + marker + u" as varchar)"_s);
    const QString row = u'(' + cast.join(u", "_s) + u')';
    QStringList rows;
    QStringList values;
    // A key with too few parts is filled up with empty texts, so the number of values stays keys
    // times fields, and the later values keep their positions.
    for (const QStringList &key : keys) {
        rows.append(row);
        for (qsizetype i = 0; i < keyNames.size(); ++i)
            values.append(KeyParameterValue(table, QString(), keyNames.at(i), key.value(i), false));
    }
    const QString text = u"select t.* from (values "_s + rows.join(u", "_s) + u") k("_s
        + columns.join(u", "_s) + u") inner join "_s + SqlTable(table) + u" t on "_s
        + on.join(u" and "_s);
    // Only the number of keys shapes this text, not their values: two calls with three keys on the
    // same table and fields share one cached statement, a call with four keys prepares another.
    QString sql = text;
    sql.replace(marker, u"?"_s);
    std::shared_ptr<TJDBCSimpleAbfrageObj> query = PrepareQuery(table, sql);
    const qint64 start = ClockMs();
    try {
        for (int i = 0; i < values.size(); ++i)
            query->Statement()->SetString(i, values.at(i));
        query->Execute();
        TraceSqlWithValues(text, values, false, ClockMs() - start, !query->Eof());
    } catch (...) {
        TraceSqlWithValuesFailed(text, values, false, ClockMs() - start);
        ReleaseQuery(query.get());
        throw;
    }
    return HandOut(query);
}

TZubQueryHandle TZubDbsDataBaseH2::CreateAbfrageSql(const QString &, const TSqlSelect &select)
{
    // The statement builder knows nothing of this driver; the callbacks supply names, value
    // conversion and the escape for patterns. They capture this, which is fine as the builder
    // lives only inside this method.
    TZubH2DatabaseSqlStatement statement;
    statement.OnMapFieldName = [this](const QString &name) { return FieldSqlName(name); };
    statement.OnMapTableName = [this](const QString &name) { return TableSqlName(name); };
    statement.OnConvertValue = [this](const QString &value) { return ToDbString(value); };
    statement.OnConvertPattern = [this](const QString &value) { return ToLikePattern(value); };
    statement.OnLikeSuffix = [this](const QString &op) { return GetLikeEscape(op); };
    // Built once, with the trace's line breaks and a placeholder for each
    // value: the markers of the text that runs and the trace's values come
    // from the same text (the values are written in only when the trace is
    // read). A text whose placeholders do not pair with its values (a
    // sub-select's own) is built the old way, twice.
    statement.SetLineBreaks(true);
    const QString &marker = TZubSqlStatement::Placeholder;
    QString text = statement.BuildStatement(this, select, true, true);
    QStringList values;
    values.reserve(statement.ParameterCount());
    for (int i = 0; i < statement.ParameterCount(); ++i)
        values.append(statement.GetParameterValue(i));
    // Three placeholders and three values pair up and one text serves both purposes; four
    // placeholders with three values would shift the bindings, so the other branch builds the
    // texts separately.
    const bool paired = text.count(marker) == values.size();
    QString sql;
    if (paired) {
        sql = text;
        sql.replace(marker, u"?"_s);
    } else {
        // The text for the trace is built first and the one that runs last, because the values are
        // read from the builder afterwards and have to belong to the text that is executed.
        text = statement.BuildStatement(this, select, false, false);
        statement.SetLineBreaks(false);
        sql = statement.BuildStatement(this, select, true, false);
        values.clear();
        for (int i = 0; i < statement.ParameterCount(); ++i)
            values.append(statement.GetParameterValue(i));
    }
    const qint64 start = ClockMs();
    std::shared_ptr<TJDBCSimpleAbfrageObj> query;
    try {
        // Prepared inside the try block, so that a text the database refuses to parse is traced as
        // well. Without a table name, the statement reads user data through the links.
        query = PrepareQuery(QString(), sql);
        for (int i = 0; i < values.size(); ++i)
            query->Statement()->SetString(i, values.at(i));
        query->Execute();
        if (paired)
            TraceSqlWithValues(text, values, false, ClockMs() - start, !query->Eof());
        else
            TraceSqlResult(text, ClockMs() - start, !query->Eof());
    } catch (...) {
        if (paired)
            TraceSqlWithValuesFailed(text, values, false, ClockMs() - start);
        else
            TraceSql(text, ClockMs() - start, QString());
        // The pointer is still null when the preparation itself failed.
        if (query)
            ReleaseQuery(query.get());
        throw;
    }
    return HandOut(query);
}

TZubQueryHandle TZubDbsDataBaseH2::CreateAbfrageSqlString(
    const QString &sqlText, const QStringList &parameterNames, const QStringList &parameterValues)
{
    // The text runs as given and must contain one "?" for each entry of parameterNames. The names
    // serve only for their number: values are bound by position, and with two names and one value
    // the second marker gets an empty text.
    const qint64 start = ClockMs();
    std::shared_ptr<TJDBCSimpleAbfrageObj> query;
    try {
        query = PrepareQuery(QString(), sqlText);
        for (int i = 0; i < parameterNames.size(); ++i)
            query->Statement()->SetString(i, parameterValues.value(i));
        query->Execute();
        TraceSqlResult(sqlText, ClockMs() - start, !query->Eof());
    } catch (...) {
        TraceSql(sqlText, ClockMs() - start, QString());
        if (query)
            ReleaseQuery(query.get());
        throw;
    }
    return HandOut(query);
}

TZubQueryHandle TZubDbsDataBaseH2::CreateAbfrageRange(const QString &table,
    const QStringList &keyNames, const QStringList &fromValues, const QStringList &toValues,
    const QStringList &orderFields, int rowLimit)
{
    // BuildRangeSelect fills this list with one name per marker in the order of the text, and the
    // binding loop below follows that order.
    QStringList markers;
    QString sql = BuildRangeSelect(
        table, keyNames, fromValues, toValues, orderFields, FromPrefix, ToPrefix, &markers);
    // The limit is put in by replacing the start of the built text, so 20 gives "select top 20 *
    // from". This depends on BuildRangeSelect writing exactly "select * from"; with another
    // spelling the limit would silently be missing.
    if (rowLimit > 0)
        sql.replace(u"select * from"_s, u"select top %1 * from"_s.arg(rowLimit));
    const QStringList values
        = RangeParameterValues(markers, fromValues, toValues, FromPrefix, ToPrefix);
    const TZubDataBaseDescription *dictionary = Dictionary();
    std::shared_ptr<TJDBCSimpleAbfrageObj> query = PrepareQuery(table, sql);
    try {
        for (int i = 0; i < markers.size(); ++i) {
            const QString &marker = markers.at(i);
            const QString prefix = marker.startsWith(FromPrefix) ? FromPrefix : ToPrefix;
            // A marker is the prefix followed by the index of its key: FromPrefix with 1 behind it
            // stands for the lower bound of keyNames[1].
            const QString key = keyNames.value(marker.mid(prefix.size()).toInt());
            // Bounds of integer fields are bound as numbers, and a bound that is no integer raises
            // in ToInteger; the handler below then releases the query.
            if (dictionary && dictionary->IsIntegerField(table, key))
                query->Statement()->SetInt(i, ToInteger(values.at(i), key));
            else
                query->Statement()->SetString(i, ToDbString(values.at(i)));
        }
        query->Execute();
    } catch (...) {
        ReleaseQuery(query.get());
        throw;
    }
    return HandOut(query);
}

int TZubDbsDataBaseH2::GetRecordCount(const QString &table)
{
    // Uses a statement of its own that never enters the query cache. ConnectionFor picks the
    // connection, so rows of user data written in the running transaction are counted too.
    std::unique_ptr<TJDBCPreparedStatement> statement
        = ConnectionFor(table).PrepareStatement(u"select count(*) from "_s + SqlTable(table));
    std::unique_ptr<TJDBCResultSet> result = statement->ExecuteQuery();
    // A new result set already stands on its first row, so no call of Next is needed before the
    // value is read.
    return result->GetInt(0);
}

int TZubDbsDataBaseH2::GetRecordCountWhere(
    const QString &table, const QStringList &keyNames, const QStringList &keyValues)
{
    const QString sql
        = u"select count(*) from "_s + SqlTable(table) + BuildWhereClause(keyNames, u"="_s);
    std::shared_ptr<TJDBCSimpleAbfrageObj> query = PrepareQuery(table, sql);
    int count = 0;
    try {
        AddFeldWerteToDataSet(table, *query->Statement(), QString(), 0, false, keyValues, keyNames);
        // The result set is a temporary that ends with this line and is never stored in the query,
        // so only the statement goes back to the cache.
        count = query->Statement()->ExecuteQuery()->GetInt(0);
    } catch (...) {
        ReleaseQuery(query.get());
        throw;
    }
    ReleaseQuery(query.get());
    return count;
}

bool TZubDbsDataBaseH2::RecordExists(
    const QString &table, const QStringList &keyNames, const QStringList &keyValues)
{
    // Without keys the question is whether the table has any row at all. The branch is also needed
    // because keyNames.first() below must not be called on an empty list.
    if (keyNames.isEmpty())
        return GetRecordCount(table) > 0;
    // One column of one row is enough for the answer, so the database can stop at the first match.
    const QString sql = u"select top 1 "_s + SqlField(keyNames.first()) + u" from "_s
        + SqlTable(table) + BuildWhereClause(keyNames, u"="_s);
    std::shared_ptr<TJDBCSimpleAbfrageObj> query = PrepareQuery(table, sql);
    bool exists = false;
    try {
        AddFeldWerteToDataSet(table, *query->Statement(), QString(), 0, false, keyValues, keyNames);
        query->Execute();
        exists = !query->Eof();
    } catch (...) {
        ReleaseQuery(query.get());
        throw;
    }
    ReleaseQuery(query.get());
    return exists;
}

const TZubDbsDataBaseH2::TSchemaSnapshot &TZubDbsDataBaseH2::Schema()
{
    // First: opening or relinking forgets an earlier snapshot.
    TJDBCConnection &connection = GetConnection();
    // The reference returned points into m_schema and is valid only until ForgetSchema, so callers
    // use it at once and do not keep it.
    if (m_schema)
        return *m_schema;
    TSchemaSnapshot schema;
    std::unique_ptr<TJDBCPreparedStatement> statement = connection.PrepareStatement(
        u"select TABLE_NAME from INFORMATION_SCHEMA.TABLES where TABLE_SCHEMA = CURRENT_SCHEMA"_s);
    std::unique_ptr<TJDBCResultSet> rows = statement->ExecuteQuery();
    while (!rows->IsEof()) {
        schema.Tables.insert(rows->GetString(0));
        rows->Next();
    }
    // Stored only when the whole list was read; an exception on the way leaves the snapshot unset
    // and the next call tries again.
    m_schema = std::move(schema);
    return *m_schema;
}

bool TZubDbsDataBaseH2::TableExists(const QString &table)
{
    try {
        // A name that SqlTable refuses with an exception counts as a table that does not exist,
        // because the outer handler catches it. A failed connection gives the same false, so that
        // answer is no proof that the table is missing.
        const QString sqlName = SqlTable(table);
        // The table list answers for the tables it holds; any other name is
        // asked of the database itself, which also finds what the list
        // leaves out.
        try {
            if (Schema().Tables.contains(table.toUpper()))
                return true;
        } catch (const std::exception &e) {
            qCDebug(lcDatabase) << "H2: table list not read:" << GetExceptionMessage(e);
        }
        // The condition is never true, so the query tests the name without reading a row.
        std::unique_ptr<TJDBCPreparedStatement> statement
            = GetConnection().PrepareStatement(u"select * from "_s + sqlName + u" WHERE 1=2"_s);
        statement->ExecuteQuery();
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

QString TZubDbsDataBaseH2::TableChangeStamp(const QString &table)
{
    // An empty stamp means that nothing is known about changes; a caller must not take two empty
    // stamps as a sign that the table is unchanged.
    if (IsLocalTable(table))
        return QString();
    try {
        std::unique_ptr<TJDBCPreparedStatement> statement = GetConnection().PrepareStatement(
            u"select LAST_MODIFICATION from INFORMATION_SCHEMA.TABLES where TABLE_SCHEMA = "
            u"CURRENT_SCHEMA and TABLE_NAME = ? and TABLE_TYPE = 'BASE TABLE'"_s);
        // The filter on base tables above leaves no row for a link or a view, which then gives the
        // empty stamp.
        statement->SetString(0, table.toUpper());
        std::unique_ptr<TJDBCResultSet> result = statement->ExecuteQuery();
        if (result->IsEof())
            return QString();
        const QString modification = result->GetString(0);
        if (modification.isEmpty())
            return QString();
        // Connection 7 and modification 1532 give "7:1532". The connection number keeps a count
        // read after a reopening from matching an equal count read before it.
        return QString::number(m_connectionSerial) + u':' + modification;
    } catch (const std::exception &e) {
        qCDebug(lcDatabase) << "H2: no change stamp of" << table << GetExceptionMessage(e);
        return QString();
    }
}

// --- field information ------------------------------------------------------------------

void TZubDbsDataBaseH2::GetCaseInsensitiveColumns(const QString &table, QStringList &list)
{
    // The list is replaced here, unlike in GetIndexes and GetIndexNames, which append to what it
    // holds.
    list.clear();
    std::shared_ptr<TJDBCSimpleAbfrageObj> query = PrepareQuery(u"INFORMATION_SCHEMA.COLUMNS"_s,
        u"select COLUMN_NAME from INFORMATION_SCHEMA.COLUMNS where TABLE_NAME = ? and DATA_TYPE = 'VARCHAR_IGNORECASE'"_s);
    try {
        query->Statement()->SetString(0, table.toUpper());
        query->Execute();
        while (!query->Eof()) {
            list.append(query->ValueByIndex(0));
            query->Next();
        }
    } catch (...) {
        ReleaseQuery(query.get());
        throw;
    }
    ReleaseQuery(query.get());
}

void TZubDbsDataBaseH2::LoadFieldInfos(const QString &table)
{
    // The false condition returns no rows, but the result set still describes its columns, and
    // only that description is used.
    std::shared_ptr<TJDBCSimpleAbfrageObj> query
        = PrepareQuery(table, u"select * from "_s + SqlTable(table) + u" WHERE 1=2"_s);
    try {
        query->Execute();
        TJDBCResultSet &result = *query->ResultSet();
        const int count = result.FieldCount();
        for (int i = 0; i < count; ++i) {
            const QString name = result.FieldName(i).toUpper();
            TZubFeldTyp type = FeldTyp::String;
            int size = 0;
            MapColumnType(result.FieldType(i), result.FieldSize(i), type, size);
            // The type name tells the columns H2 compares without case.
            const bool caseInsensitive
                = result.FieldTypeName(i).compare(u"VARCHAR_IGNORECASE"_s, Qt::CaseInsensitive)
                == 0;
            // The key is the table name as passed in, a dot and the column name in capitals, such
            // as "orders.ID" for the table "orders".
            FieldInfoMap().Put(table + u'.' + name, type, caseInsensitive, size);
        }
    } catch (...) {
        ReleaseQuery(query.get());
        throw;
    }
    ReleaseQuery(query.get());
}

namespace
{

// Turns one row per index column into one entry per index. The rows PK/ID, IX/NAME, IX/CITY give
// "ID" and "NAME,CITY", or "PK" and "IX" with namesOnly. It relies on the rows of an index
// standing together in column order, which is how JDBC delivers index information.
void ReadIndexRows(TJDBCResultSet &rows, bool namesOnly, QStringList &list)
{
    QString previous;
    QStringList columns;
    bool first = true;
    const auto finish = [&] {
        if (!namesOnly && !columns.isEmpty())
            list.append(columns.join(u','));
        columns.clear();
    };
    while (!rows.IsEof()) {
        const QString name = rows.GetStringByName(u"INDEX_NAME"_s);
        // The flag starts the first group even if its index name is empty and so equals the
        // initial value of previous.
        if (first || name != previous) {
            finish();
            if (namesOnly)
                list.append(name);
        }
        if (!namesOnly)
            columns.append(rows.GetStringByName(u"COLUMN_NAME"_s));
        previous = name;
        first = false;
        rows.Next();
    }
    // The last index has no following row that would close its group.
    finish();
}

} // namespace

bool TZubDbsDataBaseH2::GetIndexes(const QString &table, QStringList &list)
{
    // The catalogue connection is brought up first even for a user data table, because the local
    // metadata connection is kept only while the links are in place. Index information of user
    // data comes from the local database itself, as the catalogue holds only links to those
    // tables.
    TJDBCConnection &connection = GetConnection();
    TJDBCConnection &source = IsUserDataTable(table) ? LocalMetaDataConnection() : connection;
    std::unique_ptr<TJDBCResultSet> rows = source.GetIndexInfo(table.toUpper());
    ReadIndexRows(*rows, false, list);
    return true;
}

bool TZubDbsDataBaseH2::GetIndexNames(const QString &table, QStringList &list)
{
    // Same choice of connection as in GetIndexes; just the names are collected.
    TJDBCConnection &connection = GetConnection();
    TJDBCConnection &source = IsUserDataTable(table) ? LocalMetaDataConnection() : connection;
    std::unique_ptr<TJDBCResultSet> rows = source.GetIndexInfo(table.toUpper());
    ReadIndexRows(*rows, true, list);
    return true;
}

// --- writes ---------------------------------------------------------------------------------

QString TZubDbsDataBaseH2::InsertStatementText(const QString &table, const TZubRecord &record) const
{
    // Fields A and B give "(A,B) values (?,?)". Records with the same fields in the same order and
    // spelling produce the same text and so share one cached statement.
    QStringList names;
    QStringList markers;
    for (int i = 0; i < record.FieldCount(); ++i) {
        names.append(SqlField(record.GetField(i)->Name()));
        markers.append(u"?"_s);
    }
    return u"insert into "_s + SqlTable(table) + u" ("_s + names.join(u',') + u") values ("_s
        + markers.join(u',') + u')';
}

void TZubDbsDataBaseH2::InsertRecord(
    const QString &table, const TZubRecord &record, const QString &prefix)
{
    // The name without its prefix is the one the dictionary and the list of user data tables know;
    // the SQL text itself uses the full name.
    const QString base = TableBaseName(table, prefix);
    CountTransactionRows(1);
    // Called before the try block, because Rollback may only answer a transaction that was really
    // started. Inside an outer transaction this just adds a level.
    StartTransaction();
    try {
        // The wish for write access has to come before anything that fetches a connection, since
        // the reopening for writing happens there.
        RequestWriteAccess(base);
        if (!prefix.isEmpty() && IsUserDataTable(base)
            && !m_extraLinkedTables.contains(table, Qt::CaseInsensitive)) {
            // Brings the connection and its links up to date first; m_localOpenedForWrite, passed
            // on two lines below, may change in this call.
            GetConnection();
            m_extraLinkedTables.append(table);
            LinkLocalTable(GetLocalDir(), m_localOpenedForWrite, table);
        }
        // Must happen before PrepareQuery: from then on ConnectionFor gives the local database's
        // own connection, and the row can still be rolled back. Through the link it would be
        // committed at once.
        if (IsLocalTable(table))
            BeginLocalTransaction();
        // Linked tables fill no column defaults: the record gets every
        // field of the table but its blobs.
        TZubRecord completed(record);
        const TZubDataBaseDescription *dictionary = Dictionary();
        const TZubDataBaseTable *described = dictionary ? dictionary->FindTable(base) : nullptr;
        if (described && IsUserDataTable(base)) {
            // A missing integer is set to "0", since an empty text would fail in BindRecordValues.
            // The additions go into the copy, so the caller's record stays unchanged.
            for (int i = 0; i < described->FieldCount(); ++i) {
                const TZubDataBaseField *field = described->GetField(i);
                if (field->Type() == FeldTyp::Blob || completed.HasField(field->Name()))
                    continue;
                completed.SetValue(
                    field->Name(), field->Type() == FeldTyp::Integer ? u"0"_s : QString());
            }
        }
        // Text and binding both use the completed record; with the caller's shorter one the
        // markers and positions would not agree.
        std::shared_ptr<TJDBCSimpleAbfrageObj> query
            = PrepareQuery(table, InsertStatementText(table, completed));
        try {
            BindRecordValues(base, *query->Statement(), completed);
            ExecuteUpdate(*query->Statement(), base);
        } catch (...) {
            ReleaseQuery(query.get());
            throw;
        }
        // Released before Commit, because the end of the outermost transaction closes the local
        // connection this statement may belong to.
        ReleaseQuery(query.get());
        Commit();
    } catch (...) {
        Rollback();
        throw;
    }
}

namespace
{
// The order counts, as values are bound by position: (ID, NAME) and (id, name) match, (ID, NAME)
// and (NAME, ID) do not.
bool SameFieldNames(const TZubRecord &a, const TZubRecord &b)
{
    if (a.FieldCount() != b.FieldCount())
        return false;
    for (int i = 0; i < a.FieldCount(); ++i) {
        if (a.GetField(i)->Name().compare(b.GetField(i)->Name(), Qt::CaseInsensitive) != 0)
            return false;
    }
    return true;
}
} // namespace

void TZubDbsDataBaseH2::InsertRecords(
    const QString &table, const TZubRecords &records, const QString &prefix)
{
    const QString base = TableBaseName(table, prefix);
    if (records.Count() < 2 || IsUserDataTable(base)) {
        TZubDbsDataBase::InsertRecords(table, records, prefix);
        return;
    }
    CountTransactionRows(records.Count());
    StartTransaction();
    try {
        RequestWriteAccess(base);
        // Runs are formed from neighbours only, which keeps the order of the records: five records
        // with the field sets X, X, Y, Y, X make three batches, starting at 0, 2 and 4.
        int next = 0;
        while (next < records.Count()) {
            const TZubRecord &first = *records.GetRecord(next);
            std::shared_ptr<TJDBCSimpleAbfrageObj> query
                = PrepareQuery(table, InsertStatementText(table, first));
            try {
                TJDBCPreparedStatement &statement = *query->Statement();
                // The first record goes in without a test, so every pass takes at least one record
                // and the outer loop is sure to end.
                do {
                    BindRecordValues(base, statement, *records.GetRecord(next));
                    statement.AddBatch();
                    ++next;
                } while (next < records.Count() && SameFieldNames(first, *records.GetRecord(next)));
                statement.ExecuteBatch();
                // Batches do not pass through ExecuteUpdate, so the mark is set here; user data
                // tables were sent to the base class above and need no test.
                if (InTransaction())
                    m_pendingWrites = true;
            } catch (...) {
                // the statement goes back to the cache: no row of this
                // batch may stay behind in it
                try {
                    // An error while clearing is swallowed, so that the throw below passes on the
                    // one that made the batch fail.
                    query->Statement()->ClearBatch();
                } catch (...) {
                }
                ReleaseQuery(query.get());
                throw;
            }
            ReleaseQuery(query.get());
        }
        Commit();
    } catch (...) {
        // Batches of this call that already ran are undone as well, since they belong to the same
        // transaction.
        Rollback();
        throw;
    }
}

void TZubDbsDataBaseH2::UpdateRecords(const QString &table, const QStringList &keyNames, bool like,
    const TZubRecord &record, const QStringList &keyValues)
{
    CountTransactionRows(1);
    StartTransaction();
    try {
        RequestWriteAccess(table);
        if (IsLocalTable(table))
            BeginLocalTransaction();
        QStringList sets;
        // The markers of the set list come first in the text, before those of the condition.
        for (int i = 0; i < record.FieldCount(); ++i)
            sets.append(SqlField(record.GetField(i)->Name()) + u" = ?"_s);
        // Without keys the where clause is left out and all rows of the table are changed.
        const QString sql = u"update "_s + SqlTable(table) + u" set "_s + sets.join(u',')
            + (keyNames.isEmpty() ? QString() : BuildWhereClause(keyNames, like ? u"like"_s : u"="_s));
        std::shared_ptr<TJDBCSimpleAbfrageObj> query = PrepareQuery(table, sql);
        try {
            BindRecordValues(table, *query->Statement(), record);
            for (int i = 0; i < keyNames.size(); ++i) {
                const QString value = keyValues.value(i);
                // Key markers follow the field markers: with three fields and two keys the keys
                // are bound at positions 3 and 4. A missing key value is bound as an empty text.
                query->Statement()->SetString(
                    record.FieldCount() + i, like ? ToLikePattern(value) : ToDbString(value));
            }
            ExecuteUpdate(*query->Statement(), table);
        } catch (...) {
            ReleaseQuery(query.get());
            throw;
        }
        ReleaseQuery(query.get());
        Commit();
    } catch (...) {
        Rollback();
        throw;
    }
}

void TZubDbsDataBaseH2::DeleteRecordsCore(
    const QString &table, const QStringList &keyNames, const QStringList &keyValues, bool like)
{
    CountTransactionRows(1);
    StartTransaction();
    try {
        RequestWriteAccess(table);
        // As for inserts, the local transaction has to exist before the statement is prepared, so
        // that the deletion of user data can be rolled back.
        if (IsLocalTable(table))
            BeginLocalTransaction();
        const QString sql = u"delete from "_s + SqlTable(table)
            + BuildWhereClause(keyNames, like ? u"like"_s : u"="_s);
        std::shared_ptr<TJDBCSimpleAbfrageObj> query = PrepareQuery(table, sql);
        try {
            // Without keys there is no marker to bind and the statement empties the table.
            if (!keyNames.isEmpty())
                AddFeldWerteToDataSet(
                    table, *query->Statement(), QString(), 0, like, keyValues, keyNames);
            ExecuteUpdate(*query->Statement(), table);
        } catch (...) {
            ReleaseQuery(query.get());
            throw;
        }
        ReleaseQuery(query.get());
        Commit();
    } catch (...) {
        Rollback();
        throw;
    }
}

void TZubDbsDataBaseH2::WriteBlob(const QString &table, const QStringList &keyNames,
    const QStringList &keyValues, const QString &blobField, QIODevice &stream,
    const QString &prefix)
{
    CountTransactionRows(1);
    StartTransaction();
    try {
        RequestWriteAccess(table, prefix);
        if (IsLocalTable(table))
            BeginLocalTransaction();
        // An empty stream stores Null and leaves out the blob's marker, so the keys start at
        // position 0; otherwise the blob takes position 0 and the keys start at 1.
        const bool empty = stream.size() == 0;
        const QString sql = u"update "_s + SqlTable(table) + u" set "_s + SqlField(blobField)
            + (empty ? u" = Null"_s : u" = ?"_s) + BuildWhereClause(keyNames, u"="_s);
        std::shared_ptr<TJDBCSimpleAbfrageObj> query = PrepareQuery(table, sql);
        try {
            AddFeldWerteToDataSet(table, *query->Statement(), prefix, empty ? 0 : 1, false,
                keyValues, keyNames);
            if (!empty) {
                // The stream may still stand at its end after it was filled, and reading from
                // there would store nothing.
                stream.seek(0);
                query->Statement()->SetBlob(0, &stream);
            }
            // The number of changed rows is not looked at, so a key that matches no row writes
            // nothing and raises nothing.
            ExecuteUpdate(*query->Statement(), TableBaseName(table, prefix));
        } catch (...) {
            ReleaseQuery(query.get());
            throw;
        }
        ReleaseQuery(query.get());
        Commit();
    } catch (...) {
        Rollback();
        throw;
    }
}

// --- structure ------------------------------------------------------------------------------

void TZubDbsDataBaseH2::ExecuteDdl(const QString &sql, const QString &table, double,
    std::unique_ptr<TJDBCConnection> &localConnection)
{
    // Runs one structure statement on the database that owns the table. The table argument is the
    // name without a prefix, as it decides between the local database and the catalogue, while the
    // SQL text may name a prefixed one.
    ForgetSchema();
    if (IsUserDataTable(table)) {
        EnsureAccessWithRecovery();
        // Inside a transaction that wrote user data its own connection: a
        // second one would wait for the locks of those rows. (A structure
        // statement commits what its connection wrote, as on the catalogue.)
        if (m_localTransaction) {
            m_localTransaction->ExecuteSQL(sql);
            return;
        }
        // Opened by the first statement that needs it and then reused, so the drop, the create and
        // the indexes of one table share a connection. The caller owns it and closes it before its
        // transaction ends.
        if (!localConnection)
            localConnection = OpenLocalConnection(m_localOpenedForWrite);
        localConnection->ExecuteSQL(sql);
        return;
    }
    GetConnection().ExecuteSQL(sql);
}

namespace
{

// A change of the structure: what the driver knew of the tables is forgotten
// before the first statement and again when the change ends, however it ends.
class TSchemaChange
{
public:
    explicit TSchemaChange(TZubDbsDataBaseH2 &driver)
        : m_driver(driver)
    {
        m_driver.ForgetSchema();
    }
    // The list may have been read again in the middle of the change, for instance by TableExists,
    // so it is forgotten a second time.
    ~TSchemaChange() { m_driver.ForgetSchema(); }
    TSchemaChange(const TSchemaChange &) = delete;
    TSchemaChange &operator=(const TSchemaChange &) = delete;

private:
    TZubDbsDataBaseH2 &m_driver;
};

QString ColumnType(const TZubDataBaseField &field)
{
    // Clob and image columns have no default and may be null, which WriteBlob uses for an empty
    // stream; the others are not null and carry a default.
    switch (field.Type()) {
    case FeldTyp::Memo:
    case FeldTyp::Zusatzgrafik:
    case FeldTyp::Aufzaehlungsliste:
        // H2 2.x reads "ntext" as an unbounded varchar; a clob is a memo.
        return u"clob"_s;
    case FeldTyp::Blob:
        return u"image"_s;
    case FeldTyp::Boolean:
        return u"nvarchar(1) not null DEFAULT ('0') "_s;
    case FeldTyp::Integer:
        return u"int not null DEFAULT 0 "_s;
    default:
        // A field of size 40 becomes "nvarchar(40) not null DEFAULT ('') ", or the same with
        // varchar_ignorecase when it is compared without case.
        return (field.IsCaseInsensitive() ? u"varchar_ignorecase("_s : u"nvarchar("_s)
            + QString::number(field.Size()) + u") not null DEFAULT ('') "_s;
    }
}

} // namespace

void TZubDbsDataBaseH2::CreateTable(
    const TZubDataBaseTable &table, QStringList *, double version, const QString &prefix)
{
    // Declared before the local connection and therefore destroyed after it, so the last
    // forgetting happens when that connection is closed.
    const TSchemaChange change(*this);
    std::unique_ptr<TJDBCConnection> local;
    const QString fullName = prefix + table.Name;
    const bool userData = IsUserDataTable(table.Name);
    // H2 commits structure statements by themselves, so the Rollback below does not bring back a
    // dropped table; the transaction holds the write access over all the steps.
    StartTransaction();
    try {
        RequestWriteAccess(fullName, prefix);
        const QString sqlName = SqlTable(fullName);
        Quietly([&] { ExecuteDdl(u"drop table if exists "_s + sqlName, table.Name, version, local); });
        if (userData) {
            // The link of that name on the catalogue connection.
            Quietly([&] {
                GetConnection().ExecuteSQL(u"drop table if exists "_s + QuoteH2Identifier(fullName.toUpper()));
            });
            // The name is no longer a link of this connection until LinkLocalTable makes it one
            // again.
            m_linkedNames.removeAll(fullName.toUpper());
        }
        QStringList columns;
        for (int i = 0; i < table.FieldCount(); ++i) {
            const TZubDataBaseField *field = table.GetField(i);
            columns.append(SqlField(field->Name()) + u' ' + ColumnType(*field));
        }
        // The primary key clause stands inside the brackets after the last column, so the key
        // exists from the start.
        ExecuteDdl(u"create table "_s + sqlName + u" ("_s + columns.join(u',')
                + PrimaryKeyClause(table) + u')',
            table.Name, version, local);
        // The primary index was already created with the table and is skipped here.
        for (int i = 0; i < table.IndexCount(); ++i) {
            if (IsPrimaryIndex(table.GetIndex(i), &table))
                continue;
            ExecuteDdl(CreateIndexSql(table, i, prefix), table.Name, version, local);
        }
        // Closed before the new table is linked and before Commit, which may give up the write
        // lock on the local database.
        if (local)
            Quietly([&] { local.reset(); });
        if (userData) {
            // The new table is linked at once: unprefixed among the local
            // tables, prefixed ones on their first insert.
            if (!m_localTableNames.contains(fullName.toUpper()))
                m_localTableNames.append(fullName.toUpper());
            // Only a connection that already has its links gets the new one here.
            if (prefix.isEmpty() && m_connection && m_localTablesLinked)
                LinkLocalTable(GetLocalDir(), m_localOpenedForWrite, fullName);
        }
        Commit();
    } catch (...) {
        // The local connection goes first here too, before Rollback may release the lock it works
        // under.
        local.reset();
        Rollback();
        throw;
    }
}

void TZubDbsDataBaseH2::DropTable(const QString &table, const QString &prefix)
{
    const TSchemaChange change(*this);
    std::unique_ptr<TJDBCConnection> local;
    const QString fullName = prefix + table;
    const bool userData = IsUserDataTable(table);
    // Cached field types are dropped for the whole database, not just for this table.
    FieldInfoMap().Clear();
    ForgetTables();
    StartTransaction();
    try {
        RequestWriteAccess(fullName, prefix);
        ExecuteDdl(u"drop table if exists "_s + SqlTable(fullName), table, 0, local);
        // The table itself is gone by now; dropping a linked table in H2 removes only the link, so
        // a second statement on the catalogue connection is needed for it.
        if (userData) {
            // The link of that name on the catalogue connection.
            GetConnection().ExecuteSQL(
                u"drop table if exists "_s + QuoteH2Identifier(fullName.toUpper()));
            m_linkedNames.removeAll(fullName.toUpper());
            m_extraLinkedTables.removeAll(fullName);
        }
        if (local)
            Quietly([&] { local.reset(); });
        Commit();
    } catch (...) {
        local.reset();
        Rollback();
        throw;
    }
}

// Puts the table named prefix + table in the place of table: the old one and its links are
// dropped, the copy is renamed, its indexes lose the prefix, and user data is linked again. The
// copy must be complete before the call, as the old rows are gone after the first statement.
bool TZubDbsDataBaseH2::ReplaceTableByCopy(const QString &table, const QString &prefix)
{
    const TSchemaChange change(*this);
    std::unique_ptr<TJDBCConnection> local;
    StartTransaction();
    try {
        // An empty name asks for write access to both databases.
        RequestWriteAccess(QString());
        const bool userData = IsUserDataTable(table);
        Quietly([&] { ExecuteDdl(u"drop table if exists "_s + SqlTable(table), table, 0, local); });
        if (userData) {
            Quietly([&] {
                GetConnection().ExecuteSQL(u"drop table if exists "_s + QuoteH2Identifier(table.toUpper()));
            });
            m_linkedNames.removeAll(table.toUpper());
            // The prefixed link goes too; the table it showed is renamed.
            Quietly([&] {
                GetConnection().ExecuteSQL(
                    u"drop table if exists "_s + QuoteH2Identifier((prefix + table).toUpper()));
            });
            m_linkedNames.removeAll((prefix + table).toUpper());
            m_extraLinkedTables.removeAll(prefix + table);
        }
        // Possible only after the drop above, since the new name has to be free.
        ExecuteDdl(u"alter table "_s + SqlTable(prefix + table) + u" rename to "_s + SqlTable(table),
            table, 0, local);
        // Read after the rename, so the indexes of the copy are found under the final table name.
        QStringList indexes;
        GetIndexNames(table, indexes);
        const QString lowerPrefix = prefix.toLower();
        for (const QString &index : std::as_const(indexes)) {
            const QString lower = index.toLower();
            // Compared in small letters because H2 stores plain names in capitals. With the prefix
            // "new_", NEW_ORDERS_1 becomes orders_1; an index without the prefix, or named exactly
            // like it, keeps its name.
            if (lower.size() > lowerPrefix.size() && lower.startsWith(lowerPrefix)) {
                // This name comes from the database and not from the dictionary, and it goes
                // unquoted into the text, so it is checked first.
                CheckPlainSqlName(index);
                ExecuteDdl(u"alter index "_s + lower + u" rename to "_s + lower.mid(lowerPrefix.size()),
                    table, 0, local);
            }
        }
        if (local)
            Quietly([&] { local.reset(); });
        // Linked only after the rename and after the local connection is closed, so that the link
        // shows the new table under its final name.
        if (userData && m_connection && m_localTablesLinked)
            LinkLocalTable(GetLocalDir(), m_localOpenedForWrite, table);
        Commit();
    } catch (...) {
        local.reset();
        Rollback();
        throw;
    }
    // Failures leave by exception, so a return always means that the table was replaced.
    return true;
}
