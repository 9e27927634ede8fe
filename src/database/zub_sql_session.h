#pragma once

// The session interface of the SQL drivers that reach their server through a
// client library of ours (SQL Server and Oracle, both over ODBC): a
// connection that prepares commands, runs them with bound values and hands
// back their rows. The drivers build their SQL and their values; the session
// only carries them. Tests put a scripted session in its place.
//
// A session runs on the thread of its driver and takes no lock.

#include "catalogue/zub_dbs_database.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <deque>
#include <memory>
#include <vector>

// One value bound to a marker of a command. Positional sessions bind the
// values in their order; a session with named markers binds each marker to
// the value of its name (compared without case).
struct TZubSqlParam {
    enum TKind : quint8 {
        WideText, // QString into a column of Unicode text
        Text, // QString into a column of 8-bit text (the client converts)
        Text8Bit, // QByteArray in the session's client character set
        Integer, // a 32-bit integer (a text that is no number is an error)
        Binary, // QByteArray
    };
    QString Name;
    TKind Kind = WideText;
    // A null QVariant binds SQL null.
    QVariant Value;
    // The declared size of the value; below 1 the size of the value itself.
    qint64 Size = -1;
};
using TZubSqlParams = std::vector<TZubSqlParam>;

// What a result column holds.
enum class TZubSqlColumnKind : quint8 {
    Integer,
    Float,
    Numeric, // exact decimal
    Text, // text of a defined size
    LongText, // text without a limit
    Binary,
    LongBinary,
    DateTime,
    Other,
};

struct TZubSqlColumn {
    QString Name;
    TZubSqlColumnKind Kind = TZubSqlColumnKind::Other;
    // Characters of a text column, bytes of a binary one; the precision of a
    // number.
    qint64 Size = 0;
    int Scale = 0;
};

// The rows of one result, read forward. A new cursor stands on its first row
// (or at the end when there is none). Values: QString for texts (QByteArray
// when the session reads texts in 8 bits), qint64 for integers, QByteArray for
// binaries, null for SQL null.
class IZubSqlCursor : public IZubDataset
{
public:
    virtual bool Eof() const = 0;
    virtual void Next() = 0;
    // The number of rows of the whole result; it may read the rest ahead.
    virtual int RecordCount() = 0;
    virtual const TZubSqlColumn &Column(int index) const = 0;

    bool IsActive() const override { return true; }
};

// A prepared command. It may be run again with new values once the cursor of
// its last run is gone.
class IZubSqlCommand
{
public:
    virtual ~IZubSqlCommand() = default;
    virtual const QString &SqlText() const = 0;
    // The marker names in the order they stand in the text (named sessions);
    // empty for positional ones.
    virtual QStringList MarkerNames() const { return QStringList(); }
    // Runs the command. A result with columns comes back as a cursor, else
    // null (RowsAffected tells the rows written). buffered: every row is read
    // at once, so that the connection is free for the next command at once.
    virtual std::unique_ptr<IZubSqlCursor> Execute(const TZubSqlParams &params, bool buffered) = 0;
    // Rows written by the last run; -1 when unknown.
    virtual qint64 RowsAffected() const = 0;
};

class IZubSqlSession
{
public:
    virtual ~IZubSqlSession() = default;

    // Opens the connection; raises with the client's message on failure.
    // The connection string is never logged: it holds the password.
    virtual void Open(const QString &connectionString, int loginTimeoutSeconds) = 0;
    virtual void Close() = 0;
    virtual bool IsOpen() const = 0;

    virtual std::unique_ptr<IZubSqlCommand> Prepare(const QString &sql) = 0;
    // Runs a statement without values and without a result (structure
    // statements).
    virtual void ExecuteDirect(const QString &sql) = 0;

    // With auto-commit off, every statement stays in the running transaction
    // until Commit or Rollback.
    virtual void SetAutoCommit(bool on) = 0;
    virtual bool AutoCommit() const = 0;
    virtual void Commit() = 0;
    virtual void Rollback() = 0;
    // A statement that may have written ran since the last Commit or
    // Rollback while auto-commit was off.
    virtual bool HasPendingChanges() const = 0;

    // Seconds a statement may run; 0 without a limit.
    virtual void SetQueryTimeout(int seconds) = 0;
    virtual int QueryTimeout() const = 0;

    // The server's and the client driver's version texts; empty when unknown.
    virtual QString ServerVersionText() const = 0;
    virtual QString ClientVersionText() const = 0;
};

// The cursor of a result held in memory: what a buffered run reads, and what
// test sessions answer.
class TZubSqlRowsCursor : public IZubSqlCursor
{
public:
    using TRow = std::vector<QVariant>;

    TZubSqlRowsCursor(std::vector<TZubSqlColumn> columns, std::deque<TRow> rows);

    bool Eof() const override { return m_rows.empty(); }
    void Next() override;
    int RecordCount() override { return m_passed + int(m_rows.size()); }
    const TZubSqlColumn &Column(int index) const override { return m_columns.at(size_t(index)); }
    int FieldCount() const override { return int(m_columns.size()); }
    QString FieldName(int index) const override;
    // Null past the end or outside the columns.
    QVariant FieldValue(int index) const override;

protected:
    std::vector<TZubSqlColumn> m_columns;
    std::deque<TRow> m_rows;
    int m_passed = 0;
};

// A command's text with each named marker (":name" outside literals, quoted
// names and comments) replaced by "?"; names receives the marker names in
// order. A "::" or a ":" not followed by a letter or "_" stays as it is.
QString RewriteNamedMarkers(const QString &sql, QStringList *names);
