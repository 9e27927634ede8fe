#pragma once

// The java.sql objects the H2 driver needs, wrapped: a connection, prepared
// statements and result sets. The wrappers hold the Java references, convert
// texts, integers and byte streams, count column and parameter positions from
// 0, and map JDBC column types to TFieldType. Java errors surface as
// EQKJNIException; for java.sql.SQLException its ErrorCode holds the vendor
// error code (H2's) and JavaClassName "java/sql/SQLException". Errors of the
// close calls are swallowed, so disconnecting and freeing always complete.
//
// Result sets and prepared statements are independent objects that the caller
// frees before their connection. Main thread only, like the bridge.

#include "database/zub_field_type.h"

#include <QString>
#include <QStringList>

#include <jni.h>

#include <memory>
#include <span>
#include <vector>

class QIODevice;
class TJDBCPreparedStatement;
class TJDBCResultSet;

class TJDBCConnection
{
public:
    // Makes sure the VM exists and binds the JDBC classes; not connected.
    TJDBCConnection();
    virtual ~TJDBCConnection();
    TJDBCConnection(const TJDBCConnection &) = delete;
    TJDBCConnection &operator=(const TJDBCConnection &) = delete;

    // Filled by the driver before SetActive(true). The password is never
    // traced.
    QString User;
    QString Password;
    QString URL;

    // Disconnects; with true then connects (DriverManager.getConnection). A
    // failed connect leaves the object disconnected.
    void SetActive(bool active);
    bool Active() const { return m_connection != nullptr; }
    // Drops the metadata and closes the connection.
    void Disconnect();

    // Runs a statement without parameters or result.
    void ExecuteSQL(const QString &sql);
    // A statement whose results can scroll (insensitive, read-only).
    std::unique_ptr<TJDBCPreparedStatement> PrepareStatement(const QString &sql);
    // The tables of the current catalog ("TABLE" only).
    std::unique_ptr<TJDBCResultSet> GetTables();
    // The indexes of a table in schema PUBLIC.
    std::unique_ptr<TJDBCResultSet> GetIndexInfo(const QString &tableName);
    QString GetDatabaseProductVersion();
    // Transactions: with auto-commit off, statements wait for Commit or
    // Rollback.
    void SetAutoCommit(bool autoCommit);
    void Commit();
    void Rollback();

    jobject Connection() const { return m_connection; }

private:
    jobject GetMetaData();

    jobject m_connection = nullptr;
    jobject m_metaData = nullptr;
};

// The column names and types of a statement's results, kept by the
// statement so that its next result with as many columns reads them from
// here instead of asking the metadata column by column.
struct TJDBCColumns {
    QStringList Names;
    std::vector<TFieldType> Types;
};

class TJDBCPreparedStatement
{
public:
    TJDBCPreparedStatement(jobject statement, const QString &sql);
    virtual ~TJDBCPreparedStatement();
    TJDBCPreparedStatement(const TJDBCPreparedStatement &) = delete;
    TJDBCPreparedStatement &operator=(const TJDBCPreparedStatement &) = delete;

    const QString &SQL() const { return m_sql; }

    void Close();
    // Parameter positions count from 0.
    void SetInt(int position, qint32 value);
    // An empty text goes as an empty string, never as SQL NULL.
    void SetString(int position, const QString &text);
    // The whole stream as the parameter's bytes.
    void SetBlob(int position, QIODevice *stream);
    int ExecuteUpdate();
    // Keeps the bound parameters as one row of a batch; ExecuteBatch runs
    // them all and answers how many ran.
    void AddBatch();
    int ExecuteBatch();
    // Drops the rows of a batch that is not to run.
    void ClearBatch();
    // The result, already on its first row.
    std::unique_ptr<TJDBCResultSet> ExecuteQuery();

private:
    jobject m_statement = nullptr;
    QString m_sql;
    std::shared_ptr<TJDBCColumns> m_columns = std::make_shared<TJDBCColumns>();
};

class TJDBCResultSet
{
public:
    // With columns: those the statement's earlier results had.
    explicit TJDBCResultSet(jobject resultSet, std::shared_ptr<TJDBCColumns> columns = nullptr);
    virtual ~TJDBCResultSet();
    TJDBCResultSet(const TJDBCResultSet &) = delete;
    TJDBCResultSet &operator=(const TJDBCResultSet &) = delete;

    // Steps onto the first row once.
    void EnsureStarted();
    // Steps to the next row; true while there is one.
    bool Next();
    bool IsEof();

    // The texts of the current row's columns marked in read (columns from 0),
    // as GetString gives them; the columns not marked are null texts. While
    // the caller steps forward with Next and reads rows only so, the rows
    // come from the VM in batches that grow from 8 to 512 rows, one call
    // each; the cursor in the VM is then ahead of the row this object is on,
    // and the first read of another kind (GetString, GetInt, GetBlob, by
    // name) puts it back on that row and ends the batches of this result.
    // The texts stay valid until the next call on the result. A result of
    // a statement (whose rows can scroll) only.
    std::span<const QString> GetRowStrings(const std::vector<jboolean> &read);

    // Column positions count from 0; SQL NULL reads as "" or 0.
    QString GetString(int position);
    QString GetStringByName(const QString &columnName);
    qint32 GetInt(int position);
    // The column's bytes into the stream from position 0 (NULL: nothing).
    void GetBlob(const QString &columnName, QIODevice *stream);

    void EnsureMetaData();
    int FieldCount();
    QString FieldName(int position);
    int FieldSize(int position);
    // The database's own name of the column's type ("VARCHAR_IGNORECASE").
    QString FieldTypeName(int position);
    // ftUnknown while the metadata has not been fetched.
    TFieldType FieldType(int position);
    TFieldType GetFieldType(int position);
    // The column names, made unique (MakeUniqueFieldName); owned by the result.
    const QStringList &GetFieldNames();
    // Some column's name equals the name exactly.
    bool HasField(const QString &name);
    // The number of rows; the cursor stays where it is.
    int RecordCount();

    void Close();

private:
    void EnsureColumns();
    // Puts the VM's cursor back on this object's row and reads cell by cell
    // from then on.
    void EndBatches();

    // The rows read ahead: their cells row by row, the row this object is
    // on among them; the VM's cursor is on their last row or, when ended,
    // past the last row of the result.
    struct TRowBatch {
        std::vector<jboolean> Read;
        std::vector<QString> Cells;
        std::vector<QString> Row;
        int Rows = 0;
        int Index = 0;
        int FirstRow = 0;
        bool Ended = false;
    };
    TRowBatch m_batch;
    int m_nextBatchRows = 8;
    bool m_batches = true;

    bool m_eof = false;
    bool m_started = false;
    int m_recordCountCache = -1;
    jobject m_resultSet = nullptr;
    jobject m_metaData = nullptr;
    QStringList m_fieldNames;
    bool m_columnsBuilt = false;
    std::vector<TFieldType> m_fieldTypes;
    std::shared_ptr<TJDBCColumns> m_columns;
};

// The TFieldType of a java.sql.Types code.
TFieldType JdbcTypeToFieldType(int sqlType);

// Binds the JDBC table (again on every call), sets h2.bindAddress to the
// loopback host and creates the shared argument lists.
void BindJdbcClasses();
// Registers the hook that fills in the error code of SQL exceptions; at
// start-up (connections make sure it ran).
void InitJdbcBridge();
// At shutdown: frees the shared argument lists and traces every kind of JDBC
// object that is still open.
void ReportOpenJdbcObjects();

struct TOpenJdbcObjects {
    int Connections = 0;
    int Statements = 0;
    int PreparedStatements = 0;
    int ResultSets = 0;
};
// The objects asked of Java and not closed yet.
TOpenJdbcObjects OpenJdbcObjects();
