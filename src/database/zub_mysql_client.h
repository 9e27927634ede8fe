#pragma once

// A thin layer over the MariaDB client library (libmariadb): a connection,
// prepared statements with named parameters and the rows of a result, read
// completely into memory. The MySQL driver builds on it; nothing else in the
// program speaks to the client library.
//
// Statements are written with named parameter markers (":Param0", ":k_nr",
// ":p_3"); the layer turns them into the library's positional markers and
// binds each value under its name. Values travel as bytes in the session's
// character set: the driver converts its texts before it binds them.
//
// Failures of the library or the server raise EMySQLError with the server's
// message and error number.

#include "foundation/core/zub_exception.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

struct st_mysql;
struct st_mysql_stmt;

class EMySQLError : public QKDBException
{
public:
    EMySQLError(const QString &message, unsigned errorCode)
        : QKDBException(message)
        , ErrorCode(errorCode)
    {
    }
    unsigned ErrorCode;
    // An error of the client library (lost connection and the like) rather
    // than one the server reported for the statement.
    bool IsClientError() const { return ErrorCode >= 2000 && ErrorCode < 3000; }
};

// A statement with its named markers replaced by "?": the text and the name
// of each marker in order. A marker is ":" followed by a letter or "_" and
// then letters, digits, "_", "$" or "#"; colons inside string literals,
// quoted names and comments, and "::", are left alone.
struct TMySQLPositionalSql {
    QString Text;
    QStringList Markers;
};
TMySQLPositionalSql ToPositionalParameters(const QString &sql);

// A column of a result as the server describes it.
struct TMySQLColumn {
    QString Name; // the column's name in the result (its alias)
    int Type = 0; // enum_field_types
    unsigned long Length = 0; // the column's width in bytes
    unsigned CharsetNr = 0; // 63 is binary
    unsigned Flags = 0;

    bool IsBinary() const { return CharsetNr == 63; }
    // varchar, char: a text of limited width.
    bool IsString() const;
    // text and blob types (a binary one is a blob).
    bool IsLob() const;
    // The integer types that fit 32 bits.
    bool IsInteger() const;
};

// The rows of a result; a null value is an SQL null.
class TMySQLRows
{
public:
    using TValue = std::optional<QByteArray>;
    using TRow = std::vector<TValue>;

    std::vector<TMySQLColumn> Columns;
    std::vector<TRow> Rows;

    int ColumnCount() const { return int(Columns.size()); }
    int RowCount() const { return int(Rows.size()); }
    // The position of the column (names compared without case); -1 if none.
    int ColumnIndex(const QString &name) const;
};

class TMySQLStatement;

class TMySQLConnection
{
public:
    struct TParams {
        QString Host;
        int Port = 3306;
        QString Database;
        // Sent in the session's character set (UTF-8).
        QString User;
        QString Password;
        // The character set of the session.
        QByteArray CharacterSet = "utf8mb4";
    };

    TMySQLConnection();
    ~TMySQLConnection();
    TMySQLConnection(const TMySQLConnection &) = delete;
    TMySQLConnection &operator=(const TMySQLConnection &) = delete;

    // Raises EMySQLError when the server cannot be reached or refuses the
    // login; the connection stays closed then.
    void Open(const TParams &params);
    // Statements prepared on the connection stop working; their rows stay.
    void Close();
    bool IsOpen() const { return m_handle != nullptr; }

    // Runs a statement without parameters and without rows.
    void Execute(const QString &sql);
    // Prepares a statement (raises when the server refuses it).
    std::unique_ptr<TMySQLStatement> Prepare(const QString &sql);

    void Commit();
    void Rollback();

    // The width of one character of the session's character set in bytes.
    int SessionCharacterWidth() const;
    st_mysql *Handle() const { return m_handle; }

private:
    [[noreturn]] void Raise() const;

    st_mysql *m_handle = nullptr;
};

// A prepared statement. Parameter names are compared exactly; a name that
// occurs several times is bound at every occurrence.
class TMySQLStatement
{
public:
    TMySQLStatement(TMySQLConnection &connection, const QString &sql);
    ~TMySQLStatement();
    TMySQLStatement(const TMySQLStatement &) = delete;
    TMySQLStatement &operator=(const TMySQLStatement &) = delete;

    // The text as given, with its named markers.
    const QString &Sql() const { return m_sql; }
    // The distinct names, in the order of their first occurrence.
    const QStringList &ParameterNames() const { return m_names; }
    bool HasParameter(const QString &name) const { return m_names.contains(name); }

    // Each raises for a name the statement does not have.
    void SetText(const QString &name, const QByteArray &bytes);
    void SetBlob(const QString &name, const QByteArray &bytes);
    void SetNull(const QString &name);
    // Every parameter back to null.
    void ClearParameters();

    // Runs the statement with the parameters bound; a result's rows are
    // read completely into rows (when given). Returns the affected rows.
    quint64 Execute(TMySQLRows *rows = nullptr);
    // Describes the columns of the result without running the statement.
    std::vector<TMySQLColumn> ResultColumns();

private:
    struct TParam {
        enum Kind : quint8 { Null, Text, Blob } Kind = Null;
        QByteArray Bytes;
    };
    int IndexOf(const QString &name) const;
    [[noreturn]] void Raise() const;
    void FetchRows(TMySQLRows &rows);

    QString m_sql;
    st_mysql_stmt *m_handle = nullptr;
    QStringList m_names;
    // For each marker of the text, the index of its name.
    std::vector<int> m_markerNames;
    std::vector<TParam> m_values;
};

// The first part of a server version that is made of digits and dots
// ("10.11.6" of "10.11.6-MariaDB-0+deb12u1", "5.0.10" of "5.0.10-log").
QString MySQLVersionNumber(const QString &serverVersion);
