/*
 * Wraps JDBC connections, prepared statements and result sets in C++ objects that close their Java
 * side when destroyed. A connection makes statements, and a statement makes results that already
 * stand on their first row. A result tracks two positions: its own row and the VM's cursor, which
 * can run ahead while GetRowStrings serves rows from a batch. The getters for single values first
 * bring the cursor back to the object's row. Column and parameter positions count from 0 here and
 * from 1 in JDBC, hence the added ones.
 */
#include "database/java/zub_jdbc.h"

#include "database/database_logging.h"
#include "database/java/zub_java_bridge.h"
#include "database/java/zub_jdbc_calls.h"
#include "database/java/zub_jni_values.h"
#include "database/zub_unique_field_name.h"
#include "foundation/core/zub_exception.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace
{

// Runs a cleanup from a destructor: an error is traced, never thrown.
template <typename F> void Quietly(F &&cleanup)
{
    // Destructors are noexcept by default, so an exception that left one would terminate the
    // program.
    try {
        cleanup();
    } catch (const std::exception &e) {
        qCWarning(lcDatabase) << "JDBC cleanup failed:" << GetExceptionMessage(e);
    }
}

} // namespace

// Maps a JDBC type code to the program's field type by the code alone: NUMERIC becomes an integer
// and DECIMAL a currency whatever their scale. Codes without a case give ftUnknown and raise no
// error.
TFieldType JdbcTypeToFieldType(int sqlType)
{
    switch (sqlType) {
    case 1: // CHAR
    case 12: // VARCHAR
    case -1: // LONGVARCHAR
        return ftWideString;
    case -6: // TINYINT
    case 5: // SMALLINT
        return ftSmallint;
    case -5: // BIGINT
    case 2: // NUMERIC
    case 4: // INTEGER
        return ftInteger;
    case 3: // DECIMAL
        return ftCurrency;
    case 6: // FLOAT
    case 7: // REAL
    case 8: // DOUBLE
        return ftFloat;
    case 16: // BOOLEAN
        return ftBoolean;
    case 91:
        return ftDate;
    case 92:
        return ftTime;
    case 93:
        return ftTimeStamp;
    case -2: // BINARY
        return ftBytes;
    case -3: // VARBINARY
    case -4: // LONGVARBINARY
        return ftVarBytes;
    case 2004:
        return ftBlob;
    case 2005: // CLOB
        return ftMemo;
    case 2003:
        return ftArray;
    default:
        return ftUnknown;
    }
}

// --- TJDBCConnection --------------------------------------------------------

TJDBCConnection::TJDBCConnection()
{
    // The VM comes first, then the bridge, then the classes bound through it. No database is
    // opened here; that is left to SetActive.
    CreateJavaVM();
    InitJdbcBridge();
    BindJdbcClasses();
}

TJDBCConnection::~TJDBCConnection()
{
    Quietly([this] { Disconnect(); });
}

void TJDBCConnection::Disconnect()
{
    // The metadata belongs to this connection, so it is given up before the connection closes and
    // is not carried over to the next one.
    jdbc::ReleaseObject(m_metaData);
    jdbc::CloseConnection(m_connection);
}

void TJDBCConnection::SetActive(bool active)
{
    // An open connection is closed even when active is true, so a second call with true reconnects
    // with the current URL, User and Password.
    Disconnect();
    if (active)
        m_connection = jdbc::GetConnection(URL, User, Password);
}

void TJDBCConnection::ExecuteSQL(const QString &sql)
{
    jobject statement = jdbc::CreateStatement(m_connection);
    // The statement is closed on both paths; on failure the error goes on to the caller after the
    // close.
    try {
        jdbc::StatementExecute(statement, sql);
    } catch (...) {
        jdbc::CloseStatement(statement);
        throw;
    }
    jdbc::CloseStatement(statement);
}

jobject TJDBCConnection::GetMetaData()
{
    // Fetched on first use and kept until Disconnect, since GetTables, GetIndexInfo and the
    // version query share it.
    if (!m_metaData)
        m_metaData = jdbc::GetMetaData(m_connection);
    return m_metaData;
}

std::unique_ptr<TJDBCPreparedStatement> TJDBCConnection::PrepareStatement(const QString &sql)
{
    return std::make_unique<TJDBCPreparedStatement>(jdbc::PrepareStatement(m_connection, sql), sql);
}

std::unique_ptr<TJDBCResultSet> TJDBCConnection::GetTables()
{
    jobject metaData = GetMetaData();
    const QString catalog = jdbc::GetCatalog(m_connection);
    return std::make_unique<TJDBCResultSet>(jdbc::GetTables(metaData, catalog));
}

std::unique_ptr<TJDBCResultSet> TJDBCConnection::GetIndexInfo(const QString &tableName)
{
    jobject metaData = GetMetaData();
    const QString catalog = jdbc::GetCatalog(m_connection);
    // Only the schema "PUBLIC" is searched, so a table of the same name in another schema is not
    // reported.
    return std::make_unique<TJDBCResultSet>(
        jdbc::GetIndexInfo(metaData, catalog, u"PUBLIC"_s, tableName));
}

QString TJDBCConnection::GetDatabaseProductVersion()
{
    return jdbc::GetDatabaseProductVersion(GetMetaData());
}

void TJDBCConnection::SetAutoCommit(bool autoCommit)
{
    jdbc::SetAutoCommit(m_connection, autoCommit);
}

void TJDBCConnection::Commit()
{
    jdbc::Commit(m_connection);
}

void TJDBCConnection::Rollback()
{
    jdbc::Rollback(m_connection);
}

// --- TJDBCPreparedStatement -------------------------------------------------

TJDBCPreparedStatement::TJDBCPreparedStatement(jobject statement, const QString &sql)
    : m_statement(statement)
    , m_sql(sql)
{
}

TJDBCPreparedStatement::~TJDBCPreparedStatement()
{
    Quietly([this] { Close(); });
}

void TJDBCPreparedStatement::Close()
{
    jdbc::ClosePreparedStatement(m_statement);
}

void TJDBCPreparedStatement::SetInt(int position, qint32 value)
{
    // Position 0 is JDBC's parameter 1.
    jdbc::SetInt(m_statement, position + 1, value);
}

void TJDBCPreparedStatement::SetString(int position, const QString &text)
{
    jdbc::SetString(m_statement, position + 1, text);
}

void TJDBCPreparedStatement::SetBlob(int position, QIODevice *stream)
{
    // The stream's content becomes one Java byte array before it is bound, so a large blob is held
    // in memory. The holder keeps the local reference for the length of the call.
    TJavaLocalRef bytes(StreamToJByteArray(stream));
    jdbc::SetBytes(m_statement, position + 1, bytes.As<jbyteArray>());
}

int TJDBCPreparedStatement::ExecuteUpdate()
{
    return jdbc::ExecuteUpdate(m_statement);
}

void TJDBCPreparedStatement::AddBatch()
{
    jdbc::AddBatch(m_statement);
}

int TJDBCPreparedStatement::ExecuteBatch()
{
    return jdbc::ExecuteBatch(m_statement);
}

void TJDBCPreparedStatement::ClearBatch()
{
    jdbc::ClearBatch(m_statement);
}

std::unique_ptr<TJDBCResultSet> TJDBCPreparedStatement::ExecuteQuery()
{
    // Results of this statement share m_columns: the first to build its column list fills it and
    // later ones copy it. JDBC closes a statement's open result when the statement runs again, so
    // finish reading one result before asking for the next.
    auto result = std::make_unique<TJDBCResultSet>(jdbc::ExecuteQuery(m_statement), m_columns);
    result->EnsureStarted();
    return result;
}

// --- TJDBCResultSet ---------------------------------------------------------

TJDBCResultSet::TJDBCResultSet(jobject resultSet, std::shared_ptr<TJDBCColumns> columns)
    : m_resultSet(resultSet)
    , m_columns(std::move(columns))
{
}

TJDBCResultSet::~TJDBCResultSet()
{
    Quietly([this] { Close(); });
}

void TJDBCResultSet::EnsureStarted()
{
    if (m_started)
        return;
    // The flag is set after the step, so if Next throws, the following call tries again.
    Next();
    m_started = true;
}

bool TJDBCResultSet::Next()
{
    // Inside a batch a step only moves the index and makes no call into the VM.
    if (m_batch.Rows > 0) {
        if (m_batch.Index + 1 < m_batch.Rows) {
            ++m_batch.Index;
            m_eof = false;
            return true;
        }
        // the VM's cursor is on the batch's last row, or past the last row
        const bool ended = m_batch.Ended;
        // The batch is used up. If it reached the end of the result, the answer is known without
        // asking the VM; otherwise the cursor stands on the batch's last row and the VM's own step
        // leads to the row after it.
        m_batch.Rows = 0;
        if (ended) {
            m_eof = true;
            return false;
        }
    }
    const bool found = jdbc::Next(m_resultSet);
    m_eof = !found;
    return found;
}

bool TJDBCResultSet::IsEof()
{
    // An unread result is first moved to its first row, so an empty one answers true at once.
    EnsureStarted();
    return m_eof;
}

// Returns the current row's texts, with an empty string for each column whose flag in read is
// false. The span points into this object's buffers, so use it before the result is moved, read
// again or closed.
std::span<const QString> TJDBCResultSet::GetRowStrings(const std::vector<jboolean> &read)
{
    const size_t columns = read.size();
    if (!m_resultSet) {
        m_batch.Row.assign(columns, QString());
        return m_batch.Row;
    }
    EnsureStarted();
    // A batch holds only the columns it was read with. Another selection ends batch reading for
    // good and goes on row by row.
    if (m_batch.Rows > 0 && m_batch.Read != read)
        EndBatches();
    // A new batch starts at the object's current row, which is why it is read only when no rows
    // are left over and the end has not been reached.
    if (m_batches && m_batch.Rows == 0 && !m_eof) {
        int rows = 0;
        int firstRow = 0;
        bool ended = false;
        // an error leaves the VM's cursor where it is: no batches after it
        m_batches = false;
        if (jdbc::ReadRows(
                m_resultSet, read, m_nextBatchRows, m_batch.Cells, rows, ended, firstRow)
            && rows > 0) {
            m_batch.Read = read;
            m_batch.Rows = rows;
            m_batch.Index = 0;
            m_batch.FirstRow = firstRow;
            m_batch.Ended = ended;
            // Batches grow fourfold up to 512 rows, so a short look at a result stays cheap while
            // a long scan makes few calls: 8 would be followed by 32, 128 and 512.
            m_nextBatchRows = std::min(m_nextBatchRows * 4, 512);
            m_batches = true;
        }
    }
    // Cells holds the rows one after another: with 5 columns, index 2 covers cells 10 to 14.
    if (m_batch.Rows > 0)
        return std::span<const QString>(m_batch.Cells).subspan(size_t(m_batch.Index) * columns, columns);
    m_batch.Row.resize(columns);
    for (size_t i = 0; i < columns; ++i)
        m_batch.Row[i] = read[i] ? jdbc::GetString(m_resultSet, int(i) + 1) : QString();
    return m_batch.Row;
}

// Returns to row-by-row reading, with the VM's cursor on the object's row. Batches do not resume
// afterwards, because GetRowStrings starts one only while m_batches is still set.
void TJDBCResultSet::EndBatches()
{
    m_batches = false;
    if (m_batch.Rows == 0)
        return;
    // On the last row of a batch that did not reach the end, the cursor is already in place.
    // Otherwise it is moved back: with FirstRow 11 and Index 3 it goes to row 14.
    const bool ahead = m_batch.Index + 1 < m_batch.Rows || m_batch.Ended;
    const int row = m_batch.FirstRow + m_batch.Index;
    m_batch.Rows = 0;
    m_batch.Cells.clear();
    if (ahead)
        jdbc::Absolute(m_resultSet, row);
}

QString TJDBCResultSet::GetString(int position)
{
    if (!m_resultSet)
        return QString();
    EnsureStarted();
    // JDBC reads from the row under its own cursor, which may be ahead by a whole batch; without
    // this call the value could come from a later row.
    EndBatches();
    return jdbc::GetString(m_resultSet, position + 1);
}

QString TJDBCResultSet::GetStringByName(const QString &columnName)
{
    if (!m_resultSet)
        return QString();
    EnsureStarted();
    EndBatches();
    return jdbc::GetStringByName(m_resultSet, columnName);
}

qint32 TJDBCResultSet::GetInt(int position)
{
    if (!m_resultSet)
        return 0;
    EnsureStarted();
    EndBatches();
    return jdbc::GetInt(m_resultSet, position + 1);
}

void TJDBCResultSet::GetBlob(const QString &columnName, QIODevice *stream)
{
    // Without a result set the stream is left untouched.
    if (!m_resultSet)
        return;
    EnsureStarted();
    EndBatches();
    TJavaLocalRef bytes(jdbc::GetBytesByName(m_resultSet, columnName));
    JByteArrayToStream(bytes.As<jbyteArray>(), stream);
}

void TJDBCResultSet::EnsureMetaData()
{
    if (!m_metaData)
        m_metaData = jdbc::GetResultMetaData(m_resultSet);
}

int TJDBCResultSet::FieldCount()
{
    EnsureStarted();
    EnsureMetaData();
    return jdbc::GetColumnCount(m_metaData);
}

QString TJDBCResultSet::FieldName(int position)
{
    EnsureStarted();
    EnsureMetaData();
    return jdbc::GetColumnName(m_metaData, position + 1);
}

int TJDBCResultSet::FieldSize(int position)
{
    EnsureMetaData();
    return jdbc::GetColumnDisplaySize(m_metaData, position + 1);
}

QString TJDBCResultSet::FieldTypeName(int position)
{
    EnsureMetaData();
    return jdbc::GetColumnTypeName(m_metaData, position + 1);
}

TFieldType TJDBCResultSet::FieldType(int position)
{
    // Does not load the metadata itself, so the answer is ftUnknown until another call has done
    // so. EnsureColumns calls FieldCount first for that reason.
    if (!m_metaData)
        return ftUnknown;
    return JdbcTypeToFieldType(jdbc::GetColumnType(m_metaData, position + 1));
}

void TJDBCResultSet::EnsureColumns()
{
    if (m_columnsBuilt)
        return;
    const int count = FieldCount();
    // The statement's stored list is taken only when its length matches this result's column
    // count, which saves the calls for names and types on repeated runs.
    if (m_columns && count > 0 && m_columns->Names.size() == count) {
        m_fieldNames = m_columns->Names;
        m_fieldTypes = m_columns->Types;
    } else {
        for (int i = 0; i < count; ++i) {
            // Names are made unique against those already in the list, so they can differ from
            // what FieldName returns. Names and types are appended in step and share their index.
            m_fieldNames.append(MakeUniqueFieldName(m_fieldNames, FieldName(i)));
            m_fieldTypes.push_back(FieldType(i));
        }
        if (m_columns)
            *m_columns = { m_fieldNames, m_fieldTypes };
    }
    m_columnsBuilt = true;
}

TFieldType TJDBCResultSet::GetFieldType(int position)
{
    EnsureColumns();
    if (position < 0 || size_t(position) >= m_fieldTypes.size())
        throw QKException(u"Column %1 is not in the result"_s.arg(position));
    return m_fieldTypes[size_t(position)];
}

const QStringList &TJDBCResultSet::GetFieldNames()
{
    EnsureColumns();
    return m_fieldNames;
}

bool TJDBCResultSet::HasField(const QString &name)
{
    const int count = FieldCount();
    for (int i = 0; i < count; ++i) {
        // Compares the database's own column names, case-sensitively, and not the unique names of
        // GetFieldNames.
        if (jdbc::GetColumnName(m_metaData, i + 1) == name)
            return true;
    }
    return false;
}

int TJDBCResultSet::RecordCount()
{
    if (m_recordCountCache != -1)
        return m_recordCountCache;
    // the VM's cursor: on this object's row, or ahead of it on the last row
    // of the rows read in a batch (or past the end), where it goes back to
    const int row = jdbc::GetRow(m_resultSet);
    // JDBC has no row count, so the cursor goes to the last row and its number is the count: 20
    // rows give 20, and an empty result gives 0. This needs a scrollable result set.
    jdbc::Last(m_resultSet);
    int count = jdbc::GetRow(m_resultSet);
    if (count == -1)
        count = 0;
    // Row 0 means the cursor is on no row, either before the first or after the last. The two must
    // be told apart, or the next step would start the result again from the top.
    if (row != 0)
        jdbc::Absolute(m_resultSet, row);
    else if ((m_started && m_eof) || (m_batch.Rows > 0 && m_batch.Ended))
        // Stepped past the last row: back behind it, not before the first.
        jdbc::AfterLast(m_resultSet);
    else
        jdbc::BeforeFirst(m_resultSet);
    m_recordCountCache = count;
    return count;
}

void TJDBCResultSet::Close()
{
    // Batch, metadata and column lists go before the result set they came from. The list shared
    // with the statement is kept for its next result.
    m_batch = TRowBatch();
    jdbc::ReleaseObject(m_metaData);
    m_fieldNames.clear();
    m_columnsBuilt = false;
    m_fieldTypes.clear();
    jdbc::CloseResultSet(m_resultSet);
}
