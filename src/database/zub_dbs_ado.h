#pragma once

// The connection-string SQL driver, the base of the SQL Server driver. The
// program once reached SQL Server through ADO; here ODBC plays that part
// (zub_odbc.h): one session per driver, prepared commands with positional
// "?" markers for every statement that carries values, kept in the driver's
// query cache by their SQL text, and results read whole into memory as
// query handles, so that the connection is free for the next command at once
// (what ADO's client-side cursors did).
//
// The subclass builds the connection string, asks for the login and knows
// the server: this class runs statements and reads results.

#include "database/zub_sql_session.h"

#include "catalogue/zub_dbs_database_sql.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>

class TZubDataBaseField;

// Text parameters: Unicode columns or 8-bit ones (the numbers ADO gave the
// two kinds).
enum TZubTextParameterType : int {
    tptAnsiText = 200,
    tptWideText = 202,
};

// A query handle: the rows of one result, the names of its columns and the
// table it was opened on.
class TADOSimpleRecordSet : public IZubDataset
{
public:
    TADOSimpleRecordSet(std::unique_ptr<IZubSqlCursor> recordSet, const QString &tableName);

    // The column names upper-cased, made unique (built on first use).
    const QStringList &ColumnNames();
    const QString &TableName() const { return m_tableName; }
    IZubSqlCursor *RecordSet() const { return m_recordSet.get(); }

    bool IsActive() const override { return true; }
    int FieldCount() const override;
    QString FieldName(int index) const override;
    QVariant FieldValue(int index) const override;

private:
    std::unique_ptr<IZubSqlCursor> m_recordSet;
    QString m_tableName;
    QStringList m_columnNames;
    bool m_namesBuilt = false;
};

// A prepared command in the query cache.
class TADOSimpleAbfrageCacheObj : public TZubQueryObject
{
public:
    explicit TADOSimpleAbfrageCacheObj(std::unique_ptr<IZubSqlCommand> command)
        : Command(std::move(command))
    {
    }
    std::unique_ptr<IZubSqlCommand> Command;
    // The values of the last run, replaced on reuse.
    TZubSqlParams Params;
};

class TZubDbsDataBaseADO : public TZubDbsDataBaseSQL
{
public:
    using TSessionFactory = std::function<std::unique_ptr<IZubSqlSession>()>;

    TZubDbsDataBaseADO();
    ~TZubDbsDataBaseADO() override;

    // The session a log-on creates; an ODBC session unless tests put another
    // in.
    void SetSessionFactory(TSessionFactory factory) { m_sessionFactory = std::move(factory); }
    IZubSqlSession *Session() const { return m_session.get(); }

    // --- settings and log-on -------------------------------------------------
    bool UseNTSecurity = false;
    bool LoginAllowed = true;
    int TransactionLevel = 0;
    TZubTextParameterType TextParameterType = tptWideText;
    QString LoginLabel;
    // The raw connection string of the generic driver, put first.
    QString ConnectionStringSetting;
    // The connection string the subclass builds in ApplyConnectionSettings.
    QString ConnectionString;

    virtual void ApplyConnectionSettings(bool windowsAuthentication);
    virtual void LoadDriverSettings();
    virtual void BeforeOpen() { }
    virtual bool LoginDialog(const QString &driverKey, const QString &label,
        bool windowsAuthentication, QString &user, QString &password);
    virtual void SaveDriverSettings();

    // The value key below the driver's configuration path.
    QString SettingsPath(const QString &value) const;
    // The text that opens the connection: ConnectionString, with UID and PWD
    // appended unless Windows authentication is used.
    QString LogonConnectionString(bool windowsAuthentication) const;
    // Closes and, when it was open, reopens the connection with the current
    // login (after a settings dialog saved).
    void Reconnect();
    // The password of the current login, for the settings dialog.
    QString CurrentLoginPassword() const { return LoginPassword(); }

    // --- driver operations -------------------------------------------------------
    void LoadFieldInfos(const QString &table) override;
    void SetPersistStringType(TQKPersistStringType type) override;
    void StartTransaction() override;
    void Commit() override;
    void Rollback() override;
    bool InTransaction() const override { return TransactionLevel > 0; }
    void SetConnected(bool open, QString &user, QString &password, bool askLogin, bool silent,
        bool useStoredLogin) override;
    bool IsConnected() const override;
    bool TableExists(const QString &table) override;
    bool IsDriverAvailable() const override;
    bool IsSameDatabase(const TZubDbsDataBase &other) const override;
    void InsertRecord(
        const QString &table, const TZubRecord &record, const QString &prefix) override;
    void InsertRecords(
        const QString &table, const TZubRecords &records, const QString &prefix) override;
    void UpdateRecords(const QString &table, const QStringList &keyNames, bool like,
        const TZubRecord &record, const QStringList &keyValues) override;
    TZubQueryHandle CreateAbfrageSql(
        const QString &databaseKind, const TSqlSelect &select) override;
    TZubQueryHandle CreateAbfrageSqlString(const QString &sqlText,
        const QStringList &parameterNames, const QStringList &parameterValues) override;
    TZubQueryHandle CreateAbfrageRange(const QString &table, const QStringList &keyNames,
        const QStringList &fromValues, const QStringList &toValues, const QStringList &orderFields,
        int rowLimit) override;
    int AbfrageRecordCount(TZubQueryHandle query) override;
    int GetRecordCount(const QString &table) override;
    int GetRecordCountWhere(
        const QString &table, const QStringList &keyNames, const QStringList &keyValues) override;
    bool RecordExists(
        const QString &table, const QStringList &keyNames, const QStringList &keyValues) override;
    bool AbfrageIsActive(const IZubDataset *) const override { return true; }
    bool AbfrageEof(TZubQueryHandle query) override;
    QString AbfrageTableName(TZubQueryHandle query) override;
    void AbfrageNext(TZubQueryHandle query) override;
    void AbfrageClose(TZubQueryHandle query) override;
    void AbfrageGetRecord(TZubQueryHandle query, TZubRecord &record) override;
    bool ReadBlob(TZubQueryHandle query, const QString &field, QIODevice &stream) override;
    void WriteBlob(const QString &table, const QStringList &keyNames, const QStringList &keyValues,
        const QString &blobField, QIODevice &stream, const QString &prefix) override;
    QString ParameterMarker(const QString &, int) const override { return QStringLiteral("?"); }
    QString BuildWhereClause(const QStringList &keyNames, const QString &op) const override;
    void DeleteRecordsCore(const QString &table, const QStringList &keyNames,
        const QStringList &keyValues, bool like) override;
    TZubQueryHandle OpenKeyQuery(const QString &table, const QStringList &keyNames,
        const QStringList &keyValues, const QStringList &sortFields, int rowLimit,
        bool like) override;

    // The record set of a handle; raises for a handle the driver did not
    // give.
    TADOSimpleRecordSet &RecordSet(TZubQueryHandle handle) const;
    int OpenQueryCount() const { return int(m_openQueries.size()); }

protected:
    // The open session; raises while disconnected.
    IZubSqlSession &OpenSession() const;
    // Runs a command through the query cache: taken out when present (its
    // values replaced), else prepared; back into the cache after the run.
    std::unique_ptr<IZubSqlCursor> RunCached(const QString &sql, const TZubSqlParams &params);
    // Runs a new command that does not go into the cache.
    std::unique_ptr<IZubSqlCursor> RunOnce(const QString &sql, const TZubSqlParams &params);
    TZubQueryHandle HandOut(std::unique_ptr<IZubSqlCursor> cursor, const QString &tableName);
    // The parameters of the key values of a where clause, named like the key
    // fields.
    void AddKeyParams(const QString &table, const QString &prefix, const QStringList &keyNames,
        const QStringList &keyValues, bool like, TZubSqlParams &params) const;
    // A text parameter of the driver's text parameter type.
    TZubSqlParam TextParam(const QString &name, const QString &value, qint64 size) const;
    // The record without the fields the data dictionary does not know for the
    // table (all fields stay without a dictionary).
    TZubRecord KnownFields(
        const QString &table, const QString &prefix, const TZubRecord &record) const;
    // An insert statement of the record and its parameters appended.
    QString InsertStatement(const QString &table, const QString &prefix, const TZubRecord &record,
        TZubSqlParams &params) const;
    const TZubDataBaseField *DictionaryField(const QString &table, const QString &field) const;

    std::unique_ptr<IZubSqlSession> m_session;

private:
    TSessionFactory m_sessionFactory;
    std::map<TZubQueryHandle, std::unique_ptr<TADOSimpleRecordSet>> m_openQueries;
};
