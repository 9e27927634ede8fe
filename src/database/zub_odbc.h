#pragma once

// The SQL session over ODBC (unixODBC with the database's ODBC driver:
// FreeTDS for SQL Server, the Oracle client's driver for Oracle), and the
// ODBC connection-string rules.
//
// Texts travel as UTF-16 (the wide ODBC calls); a session may be told to
// read texts as 8-bit bytes of its client character set instead. Every ODBC
// failure raises a QKDBException with the driver's own diagnostic text.

#include "database/zub_sql_session.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <memory>

// --- connection strings ----------------------------------------------------

using TZubOdbcAttributes = QList<QPair<QString, QString>>;

// The value in braces, each "}" doubled: whatever it holds (";", "=",
// braces), it stays one value.
QString OdbcQuoteValue(const QString &value);
// "KEY={value};KEY={value}" in the given order; an attribute with an empty
// value is left out. Keywords must be plain (letters, digits, "_", blank).
QString BuildOdbcConnectionString(const TZubOdbcAttributes &attributes);
// The attributes of a connection string: values in braces with "}}" read as
// "}", plain values trimmed. Keywords keep their spelling.
TZubOdbcAttributes ParseOdbcConnectionString(const QString &text);

// --- installed drivers -------------------------------------------------------

// The names of the ODBC drivers the driver manager knows (odbcinst.ini);
// empty when the driver manager cannot be asked.
QStringList ListOdbcDrivers();
// The first of the names that is installed (compared without case, the
// installed spelling returned); empty when none is.
QString FindOdbcDriver(const QStringList &candidates);

// --- session --------------------------------------------------------------------

class TZubOdbcSession : public IZubSqlSession
{
public:
    TZubOdbcSession();
    ~TZubOdbcSession() override;
    TZubOdbcSession(const TZubOdbcSession &) = delete;
    TZubOdbcSession &operator=(const TZubOdbcSession &) = delete;

    // ":name" markers in command texts are bound by name (the session
    // rewrites them to "?" for the driver).
    void SetNamedMarkers(bool named) { m_namedMarkers = named; }
    bool NamedMarkers() const { return m_namedMarkers; }
    // Texts of results come as QByteArray in the client character set.
    void SetTextAs8Bit(bool on) { m_textAs8Bit = on; }
    bool TextAs8Bit() const { return m_textAs8Bit; }

    void Open(const QString &connectionString, int loginTimeoutSeconds) override;
    void Close() override;
    bool IsOpen() const override;
    std::unique_ptr<IZubSqlCommand> Prepare(const QString &sql) override;
    void ExecuteDirect(const QString &sql) override;
    void SetAutoCommit(bool on) override;
    bool AutoCommit() const override { return m_autoCommit; }
    void Commit() override;
    void Rollback() override;
    bool HasPendingChanges() const override { return m_pendingChanges; }
    void SetQueryTimeout(int seconds) override { m_queryTimeout = seconds; }
    int QueryTimeout() const override { return m_queryTimeout; }
    QString ServerVersionText() const override;
    QString ClientVersionText() const override;

    // Called by the commands of the session.
    void NoteStatementRun(bool hadResult);

    struct TPrivate;

private:
    std::shared_ptr<TPrivate> d;
    bool m_namedMarkers = false;
    bool m_textAs8Bit = false;
    bool m_autoCommit = true;
    bool m_pendingChanges = false;
    int m_queryTimeout = 0;
};
