#pragma once

// The H2 driver: the default catalogue database, reached through the JDBC
// wrappers inside the Java VM of the process.
//
// It always works with two databases: the catalogue "ZQData" and the local
// user database "ZQLocal", which holds the user data tables (orders, notes,
// prices and the like). Only the catalogue is the driver's connection; each
// user data table of the local database is linked into it as a temporary
// linked table, so that every statement runs on one connection.
//
// Two modes:
// - server: both databases live on an H2 server reached over TLS; the
//   connection stays open while the driver is switched on.
// - serialized: both databases are embedded files in folders that several
//   processes may share. They are opened only while needed, read-only
//   unless a write asks for more, and the lock files of TH2LockObject
//   serialize the processes. The poll timer closes an idle connection so
//   that other processes can write; the next statement reopens it.
//
// Transactions are real: the outermost StartTransaction turns auto-commit
// off, its Commit or Rollback ends the database transaction, and the write
// locks taken meanwhile are held until then. A linked table commits every
// statement at once, so rows of user data tables are written through a
// connection of their own to the local database instead, opened by the first
// such write of a transaction and committed or rolled back with it; while it
// is open, the statements on user data tables that name their table read
// through it too (and see what the transaction wrote), free SQL texts read
// the committed rows through the links.
//
// Credentials: the user "qk" and the built-in user password are only the
// defaults of the settings User and UserPassword (the latter read through
// the secret store); server mode requires a configured password. The file
// password of an encrypted catalogue is the secret Password.

#include "catalogue/zub_dbs_database_sql.h"
#include "model/zub_record.h"

#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <jni.h>

#include <map>
#include <memory>
#include <optional>

class TH2LockObject;
class TJDBCConnection;
class TJDBCPreparedStatement;
class TJDBCResultSet;
class TZubDbsDataBaseH2;

enum class TH2Mode { h2Server, h2Serialized };

// --- connection texts -------------------------------------------------------

namespace h2
{
inline constexpr char16_t DataName[] = u"ZQData";
inline constexpr char16_t LocalName[] = u"ZQLocal";
inline constexpr char16_t DefaultUser[] = u"qk";
// The user password the delivered catalogues were created with; the
// default of the setting UserPassword.
inline constexpr char16_t DefaultUserPassword[] = u"zq";
inline constexpr int DefaultPort = 9299;
inline constexpr int IdleCloseMs = 10000;
inline constexpr int PollIntervalMs = 300;
inline constexpr int ErrorDatabaseInUse = 90020;
} // namespace h2

// "jdbc:h2:ssl://<server>:<port>/split:" or "jdbc:h2:split:".
QString H2UrlPrefix(TH2Mode mode, const QString &server, int port);
// The options of a connection: ";ACCESS_MODE_DATA=r" for reading in
// serialized mode, else none.
QString H2UrlOptions(TH2Mode mode, bool write);
// The statements the engine keeps parsed per connection.
constexpr int H2ParsedStatementsKept = 64;
// prefix + path, ";CIPHER=AES" with a file password, the options and the
// fixed settings of every connection.
QString BuildH2Url(const QString &prefix, const QString &path, const QString &options,
    bool encrypted);
// "<file password> <user password>" with a file password, else the user
// password.
QString BuildH2Password(const QString &filePassword, const QString &userPassword);
// A string literal: apostrophes doubled, in apostrophes.
QString QuoteH2String(const QString &text);
// A quoted identifier: double quotes doubled, in double quotes.
QString QuoteH2Identifier(const QString &name);
// The statement that links a table of another database into a connection.
QString BuildH2LinkStatement(const QString &linkName, const QString &sourceUrl,
    const QString &user, const QString &password, const QString &sourceTable);

// Opens a connection; the caller owns it.
std::unique_ptr<TJDBCConnection> OpenH2Connection(
    const QString &url, const QString &user, const QString &password);

// --- query object -------------------------------------------------------

// An open query of the H2 driver. While the connection is open it reads
// from its result set; when the driver closes the connection (or unlinks
// the local tables) it goes offline and answers from the rows it read.
// IZubDataset comes first, so a query handle is also its dataset.
class TJDBCSimpleAbfrageObj : public IZubDataset, public TZubQueryObject
{
public:
    TJDBCSimpleAbfrageObj(TZubDbsDataBaseH2 *owner, std::unique_ptr<TJDBCPreparedStatement> statement,
        const QString &tableName);
    ~TJDBCSimpleAbfrageObj() override;

    TJDBCPreparedStatement *Statement() const { return m_statement.get(); }
    TJDBCResultSet *ResultSet() const { return m_resultSet.get(); }
    const QString &TableName() const { return m_tableName; }
    bool IsOffline() const { return !m_statement; }
    // The SQL text it was prepared with (kept while offline).
    const QString &SqlText() const { return m_sqlText; }
    // The driver is going: no more conversions through it.
    void DetachOwner() { m_owner = nullptr; }

    void Execute();
    void CloseResult();
    void TakeOffline();
    void FillRecord(TZubRecord &record);

    bool Eof();
    void Next();
    int RecordCount();
    bool HasField(const QString &name);
    QString ValueByIndex(int position);
    QString ValueByName(const QString &name);
    void GetRecord(TZubRecord &record);

    // IZubDataset
    bool IsActive() const override { return true; }
    int FieldCount() const override;
    QString FieldName(int index) const override;
    QVariant FieldValue(int index) const override;

private:
    TZubDbsDataBaseH2 *m_owner;
    std::unique_ptr<TJDBCPreparedStatement> m_statement;
    QString m_tableName;
    QString m_sqlText;
    std::unique_ptr<TJDBCResultSet> m_resultSet;
    std::unique_ptr<TZubRecords> m_offlineRows;
    int m_offlineIndex = 0;
    QStringList m_offlineFieldNames;
    int m_offlineRecordCount = 0;
    // The record a row of these columns fills (its fields named, values
    // empty) and the field each column goes to: a column name that repeats
    // fills one field, the last column's value winning.
    QStringList m_rowNames;
    TZubRecord m_rowTemplate;
    std::vector<int> m_fieldOfColumn;
    // The columns whose texts a row reads (all but blobs).
    std::vector<jboolean> m_readColumn;
};

// The poll timer of serialized mode: every 300 ms it lets the driver close
// an idle connection or step back for a waiting writer.
class TH2SerializedPollObject : public QObject
{
public:
    explicit TH2SerializedPollObject(TZubDbsDataBaseH2 *driver);
    void Touch();
    qint64 LastActivity() const { return m_lastActivity; }
    QTimer &Timer() { return m_timer; }

private:
    TZubDbsDataBaseH2 *m_driver;
    QTimer m_timer;
    qint64 m_lastActivity;
};

class TZubDbsDataBaseH2 : public TZubDbsDataBaseSQL
{
public:
    TZubDbsDataBaseH2();
    ~TZubDbsDataBaseH2() override;

    // --- connection and modes ------------------------------------------
    TH2Mode GetMode() const { return m_serverMode ? TH2Mode::h2Server : TH2Mode::h2Serialized; }
    void SetConnected(bool open, QString &user, QString &password, bool askLogin, bool silent,
        bool useStoredLogin) override;
    bool IsConnected() const override { return m_connected; }
    // Raises "H2-Database is not connected" while switched off; otherwise
    // makes the connection fit the requested access and returns it.
    TJDBCConnection &GetConnection();
    bool IsOpen() const { return m_connection != nullptr; }
    bool HasOpenQueries() const { return !m_openQueries.empty(); }
    QString GetLocalDir() const;
    const QString &DataDir() const { return m_dataDir; }
    bool DataOpenedForWrite() const { return m_dataOpenedForWrite; }
    bool LocalOpenedForWrite() const { return m_localOpenedForWrite; }
    bool LocalTablesLinked() const { return m_localTablesLinked; }
    // The link names this connection created.
    const QStringList &LinkedTableNames() const { return m_linkedNames; }
    TH2LockObject *DataLock() const { return m_dataLock.get(); }
    TH2LockObject *LocalLock() const { return m_localLock.get(); }
    TH2SerializedPollObject *PollObject() const { return m_pollObject.get(); }

    // Serialized mode: asks for write access to the database of the table
    // (both without a table); GetConnection then reopens as far as needed.
    void RequestWriteAccess(const QString &table, const QString &prefix = QString());
    void EnsureAccess();
    void EnsureAccessWithRecovery();
    static void ReleaseFailedOpenFiles();
    void ReleaseWriteAccess();
    void CloseAndUnlock(bool shortWait);
    void CloseConnection();
    void DetachLocalTables();
    // One tick of the poll timer.
    void PollTick();

    void CreateDatabaseIfNotExists();
    static bool IsDatabaseWritable(const QString &folder, const QString &name);

    void LoadDriverSettings();
    void ReadTransactionSettings();
    void SaveTransactionSettings();

    // --- overrides of the driver base ------------------------------------
    quint8 GetCapabilities() const override;
    void DeleteDatabaseFiles() override;
    void StartTransaction() override;
    void Commit() override;
    void Rollback() override;
    bool InTransaction() const override { return m_transactionDepth > 0; }
    // The number of this connection beside the table's last modification,
    // which H2 counts up with every statement that writes the table, commit
    // and rollback, of every session; only for the catalogue's own tables
    // (a linked table has no such count).
    QString TableChangeStamp(const QString &table) override;
    int TransactionDepth() const { return m_transactionDepth; }
    bool CanChangeStructure() const override;
    // VARCHAR compares with case and without padding; VARCHAR_IGNORECASE
    // columns are told case-insensitive.
    bool ComparesTextExactly() const override { return true; }
    qint64 GetMaxBlobSize() const override { return 33554432; }
    QString ToLikePattern(const QString &text) const override;
    QString GetLikeEscape(const QString &op) const override;
    bool IsDriverAvailable() const override;
    int GetSizeLimit(quint8 kind) const override;
    bool IsSameDatabase(const TZubDbsDataBase &other) const override;
    bool GetPassword(QString &password) const override;
    void AddDriverInfo(QStringList &lines) const override;

    // --- statements and queries --------------------------------------------
    void LoadFieldInfos(const QString &table) override;
    bool TableExists(const QString &table) override;
    bool GetIndexes(const QString &table, QStringList &list) override;
    bool GetIndexNames(const QString &table, QStringList &list) override;
    void CreateTable(const TZubDataBaseTable &table, QStringList *messages, double version,
        const QString &prefix) override;
    void InsertRecord(const QString &table, const TZubRecord &record, const QString &prefix) override;
    // Catalogue rows go as JDBC batches, one per run of records with the same
    // fields; rows of the user's own tables go one by one.
    void InsertRecords(
        const QString &table, const TZubRecords &records, const QString &prefix) override;
    void UpdateRecords(const QString &table, const QStringList &keyNames, bool like,
        const TZubRecord &record, const QStringList &keyValues) override;
    void DeleteRecordsCore(const QString &table, const QStringList &keyNames,
        const QStringList &keyValues, bool like) override;
    TZubQueryHandle OpenKeyQuery(const QString &table, const QStringList &keyNames,
        const QStringList &keyValues, const QStringList &sortFields, int rowLimit,
        bool like) override;
    TZubQueryHandle OpenKeyListQuery(const QString &table, const QStringList &keyNames,
        const QList<QStringList> &keys) override;
    TZubQueryHandle CreateAbfrageSql(const QString &databaseKind, const TSqlSelect &select) override;
    TZubQueryHandle CreateAbfrageSqlString(const QString &sqlText,
        const QStringList &parameterNames, const QStringList &parameterValues) override;
    TZubQueryHandle CreateAbfrageRange(const QString &table, const QStringList &keyNames,
        const QStringList &fromValues, const QStringList &toValues,
        const QStringList &orderFields, int rowLimit) override;
    int AbfrageRecordCount(TZubQueryHandle query) override;
    int GetRecordCount(const QString &table) override;
    int GetRecordCountWhere(const QString &table, const QStringList &keyNames,
        const QStringList &keyValues) override;
    bool RecordExists(const QString &table, const QStringList &keyNames,
        const QStringList &keyValues) override;
    bool AbfrageIsActive(const IZubDataset *) const override { return true; }
    bool AbfrageEof(TZubQueryHandle query) override;
    QString AbfrageTableName(TZubQueryHandle query) override;
    void AbfrageNext(TZubQueryHandle query) override;
    void AbfrageClose(TZubQueryHandle query) override;
    void AbfrageGetRecord(TZubQueryHandle query, TZubRecord &record) override;
    bool ReadBlob(TZubQueryHandle query, const QString &field, QIODevice &stream) override;
    void WriteBlob(const QString &table, const QStringList &keyNames,
        const QStringList &keyValues, const QString &blobField, QIODevice &stream,
        const QString &prefix) override;
    bool ReplaceTableByCopy(const QString &table, const QString &prefix) override;
    void DropTable(const QString &table, const QString &prefix) override;
    QString ParameterMarker(const QString &, int) const override { return QStringLiteral("?"); }
    QString BuildWhereClause(const QStringList &keyNames, const QString &op) const override;

    // The query of a handle; raises for a handle the driver did not give.
    TJDBCSimpleAbfrageObj &Query(TZubQueryHandle handle) const;
    // Values of the current row of a query.
    QString GetFieldValueByName(TZubQueryHandle query, const QString &name);
    QString GetFieldValueByIndex(TZubQueryHandle query, int position);
    bool AbfrageHasField(TZubQueryHandle query, const QString &name);
    int AbfrageFieldCount(TZubQueryHandle query);
    using TZubDbsDataBase::AbfrageFieldCount;
    using TZubDbsDataBase::AbfrageHasField;
    using TZubDbsDataBase::GetFieldValueByIndex;
    using TZubDbsDataBase::GetFieldValueByName;

    // Columns that H2 compares without case.
    void GetCaseInsensitiveColumns(const QString &table, QStringList &list);
    // Forgets the table list read from the information schema; the next
    // question reads it again. Every change of the structure calls it.
    void ForgetSchema() { m_schema.reset(); }
    bool SchemaKnown() const { return m_schema.has_value(); }
    void TakeQueriesOffline();
    // Called by a query object that is freed.
    void ForgetQuery(TJDBCSimpleAbfrageObj *query);

    // A user data table of the configuration (false without one).
    bool IsUserDataTable(const QString &table) const;

private:
    friend class TJDBCSimpleAbfrageObj;

    // settings
    QString SettingsPath(const QString &value) const;
    void ReadSettings();
    QString ReadSecret(const QString &value) const;
    QString UserPassword() const;

    // connection
    QString DataPath() const;
    QString LocalPath(const QString &folder) const;
    std::unique_ptr<TJDBCConnection> OpenLocalConnection(bool write);
    void OpenDatabases(bool dataWrite, bool localWrite);
    void AttachLocalTables(bool write);
    void LinkLocalTables(const QString &folder, bool write);
    void LinkLocalTable(const QString &folder, bool write, const QString &table);
    // keepOpen, when given, receives the connection that read the list (null
    // when the list was known already).
    void ListLocalTables(
        QStringList &list, bool write, std::unique_ptr<TJDBCConnection> *keepOpen = nullptr);
    void EmptyQueryCache();
    void BeginDatabaseTransaction();
    // A table of the local database: a user data table, or a prefixed one
    // that is linked on demand.
    bool IsLocalTable(const QString &table) const;
    // Opens the local database's connection of the running transaction (after
    // the write access to it); statements on local tables go through it.
    void BeginLocalTransaction();
    // Commits or rolls back what the running transaction wrote to the local
    // database and closes its connection (queries on it go offline first).
    void EndLocalTransaction(bool commit);
    bool HasPendingWrites() const { return m_pendingWrites || m_localTransaction != nullptr; }
    // The connection for a statement on the table.
    TJDBCConnection &ConnectionFor(const QString &table);
    // The local database's connection for its index information, kept while
    // its tables are linked (the links hold the database open meanwhile) and
    // closed with them, before its lock is given up.
    TJDBCConnection &LocalMetaDataConnection();

    // The tables of the catalogue connection's schema (its links included),
    // read for all tables at once and kept until the structure changes or
    // the connection closes.
    struct TSchemaSnapshot {
        // Names as stored.
        QSet<QString> Tables;
    };
    const TSchemaSnapshot &Schema();

    // statements
    std::shared_ptr<TJDBCSimpleAbfrageObj> PrepareQuery(const QString &table, const QString &sql,
        bool *isNew = nullptr);
    static TZubQueryHandle HandleOf(const TJDBCSimpleAbfrageObj *query);
    TZubQueryHandle HandOut(const std::shared_ptr<TJDBCSimpleAbfrageObj> &query);
    void ReleaseQuery(TJDBCSimpleAbfrageObj *query);
    void AddFeldWerteToDataSet(const QString &table, TJDBCPreparedStatement &statement,
        const QString &prefix, int firstPosition, bool like, const QStringList &values,
        const QStringList &fieldNames);
    void BindRecordValues(const QString &table, TJDBCPreparedStatement &statement,
        const TZubRecord &record);
    // "insert into <table> (<fields>) values (?, …)" for the record's fields.
    QString InsertStatementText(const QString &table, const TZubRecord &record) const;
    void ExecuteDdl(const QString &sql, const QString &table, double version,
        std::unique_ptr<TJDBCConnection> &localConnection);
    QString TableBaseName(const QString &table, const QString &prefix) const;
    const TZubDataBaseDescription *Dictionary() const;
    int ExecuteUpdate(TJDBCPreparedStatement &statement, const QString &table);

    bool m_serverMode = false;
    QString m_server;
    int m_port = h2::DefaultPort;
    QString m_serverPath;
    QString m_filePassword;
    QString m_user;
    QString m_userPassword;
    QStringList m_localTableNames;
    // The local database the names were read from: another one (after a
    // reconnect to another folder or server) reads them again.
    QString m_localTableSource;
    int m_transactionDepth = 0;
    std::unique_ptr<TJDBCConnection> m_connection;
    // a number no earlier connection of the process had
    quint64 m_connectionSerial = 0;
    // The local database's connection of the running transaction (null when
    // it wrote no user data).
    std::unique_ptr<TJDBCConnection> m_localTransaction;
    std::unique_ptr<TJDBCConnection> m_localMetaData;
    bool m_localTablesLinked = false;
    bool m_connected = false;
    QString m_dataDir;
    QString m_localDir;
    bool m_dataReadOnly = false;
    bool m_localReadOnly = false;
    bool m_wantDataWrite = false;
    bool m_wantLocalWrite = false;
    bool m_dataOpenedForWrite = false;
    bool m_localOpenedForWrite = false;
    // Statements of the running database transaction are not committed yet.
    bool m_pendingWrites = false;
    std::unique_ptr<TH2SerializedPollObject> m_pollObject;
    std::unique_ptr<TH2LockObject> m_dataLock;
    std::unique_ptr<TH2LockObject> m_localLock;
    // The queries handed out and not yet closed, by handle.
    std::map<TZubQueryHandle, std::shared_ptr<TJDBCSimpleAbfrageObj>> m_openQueries;
    QStringList m_extraLinkedTables;
    QStringList m_linkedNames;
    std::optional<TSchemaSnapshot> m_schema;
};

// The driver for the database front's registry.
std::unique_ptr<TZubDbsDataBase> CreateH2Driver();
