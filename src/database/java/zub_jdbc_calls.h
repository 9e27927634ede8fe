#pragma once

// Inside the JDBC wrappers: the thin call layer, one routine per Java method
// used, over the JDBC binding table. Objects that the layer hands out are
// global references (the wrappers keep them beyond one call) and are counted
// as open until their close routine ran; the close routines swallow Java
// errors and always release the reference.

#include <QString>

#include <jni.h>

#include <vector>

namespace jdbc
{

// Connection
jobject GetConnection(const QString &url, const QString &user, const QString &password);
void CloseConnection(jobject &connection);
QString GetCatalog(jobject connection);
jobject CreateStatement(jobject connection);
jobject PrepareStatement(jobject connection, const QString &sql);
jobject GetMetaData(jobject connection);
void SetAutoCommit(jobject connection, bool autoCommit);
void Commit(jobject connection);
void Rollback(jobject connection);

// DatabaseMetaData
jobject GetTables(jobject metaData, const QString &catalog);
jobject GetIndexInfo(
    jobject metaData, const QString &catalog, const QString &schema, const QString &table);
QString GetDatabaseProductVersion(jobject metaData);

// Statement
void StatementExecute(jobject statement, const QString &sql);
void CloseStatement(jobject &statement);

// PreparedStatement; indexes as JDBC counts them (from 1)
void SetInt(jobject statement, int index, qint32 value);
void SetString(jobject statement, int index, const QString &text);
void SetBytes(jobject statement, int index, jbyteArray bytes);
int ExecuteUpdate(jobject statement);
// Adds the bound parameters as one row of the batch; ExecuteBatch runs the
// rows and answers how many statements ran.
void AddBatch(jobject statement);
int ExecuteBatch(jobject statement);
void ClearBatch(jobject statement);
jobject ExecuteQuery(jobject statement);
void ClosePreparedStatement(jobject &statement);

// ResultSet
jobject GetResultMetaData(jobject resultSet);
bool Next(jobject resultSet);
bool Last(jobject resultSet);
int GetRow(jobject resultSet);
void BeforeFirst(jobject resultSet);
void AfterLast(jobject resultSet);
bool Absolute(jobject resultSet, int row);
QString GetString(jobject resultSet, int index);
QString GetStringByName(jobject resultSet, const QString &column);
qint32 GetInt(jobject resultSet, int index);
// The texts of the current row and the rows after it, at most maxRows, of
// the columns (from 0) marked in read, in one call into the VM: cells
// receives them row by row (SQL NULL and the columns not read as null
// texts), exactly as GetString gives them. The cursor stays on the last row
// read, or goes past the last row (ended true). firstRow is the number of
// the first row read (getRow). False, with nothing read, when the VM cannot
// take the program's row reader; the caller then reads cell by cell.
bool ReadRows(jobject resultSet, const std::vector<jboolean> &read, int maxRows,
    std::vector<QString> &cells, int &rows, bool &ended, int &firstRow);
// A local reference (null for SQL NULL); the caller deletes it.
jbyteArray GetBytesByName(jobject resultSet, const QString &column);
void CloseResultSet(jobject &resultSet);

// ResultSetMetaData
int GetColumnCount(jobject metaData);
QString GetColumnName(jobject metaData, int index);
int GetColumnType(jobject metaData, int index);
// The database's own name of the column's type.
QString GetColumnTypeName(jobject metaData, int index);
int GetColumnDisplaySize(jobject metaData, int index);

// A global reference that is no longer needed (metadata); null is ignored.
void ReleaseObject(jobject &object);

} // namespace jdbc
