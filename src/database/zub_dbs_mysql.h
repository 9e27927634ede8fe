#pragma once

// The MySQL driver (database kind "MySQLNative"): the catalogue database on a
// MySQL or MariaDB server, reached through the MariaDB client library.
//
// The session speaks utf8mb4 and keeps strict SQL mode, so that every
// character is stored as it is or the statement fails; nothing is replaced
// by "?". Texts are converted for the session by the driver itself (see
// StoredToSession): the persist string type says what the stored form of a
// text means, and the session always receives its UTF-8 bytes.
//
// Every statement is prepared on the server and kept in the query cache
// under its text, so that repeated key queries, inserts, updates and deletes
// reuse one prepared statement; values are always bound parameters. The rows
// of a result are read completely when a query opens.
//
// Transactions are the server's (InnoDB tables when SupportTransactions is
// set); the database front nests them, only the outermost level arrives
// here. Structure statements end a running transaction on the server.
//
// The password of a login is never stored by the driver: it comes from the
// login dialog or from the stored login information (secret store).

#include "catalogue/zub_dbs_database_sql.h"
#include "catalogue/zub_sql_model.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <map>
#include <memory>
#include <optional>

class TMySQLConnection;
class TZubDataBaseField;
class TMySQLRows;
class TMySQLStatement;
struct TMySQLColumn;
class TZubDbsDataBaseMySQLDAC;

namespace mysqldac
{
inline constexpr char16_t Kind[] = u"MySQLNative";
inline constexpr int DefaultPort = 3306;
// The oldest server that knows the utf8mb4 character set.
inline constexpr char16_t MinimumVersion[] = u"5.5.3";
// The parameters one statement of a batched insert may carry.
inline constexpr int InsertParamLimit = 450;
// The largest row and the longest column in bytes.
inline constexpr int MaxRowBytes = 65535;
// What GetMaxBlobSize stands for a missing max_allowed_packet.
inline constexpr qint64 DefaultMaxAllowedPacket = 1023999;
inline constexpr qint64 BlobSizeReserve = 100000;
} // namespace mysqldac

// True when the collation belongs to a Unicode character set: its name up to
// the first "_" begins with "utf8", "ucs2", "utf16" or "utf32".
bool IsUnicodeCollation(const QString &collation);
// The rows per statement of a batched insert: the larger of 1 and the
// parameter limit divided by the number of fields.
int InsertRowsPerStatement(int fieldCount, int parameterLimit = mysqldac::InsertParamLimit);
// max_allowed_packet less the reserve; a missing or invalid value counts as
// 1023999.
qint64 MaxBlobSizeOfPacket(const QString &maxAllowedPacket);
// CheckDbmsVersion of the server's version number: true when the server is
// at least the minimum version; otherwise shows the error and answers false.
// Only the leading digits and dots of the version count ("5.0.10-log" is
// 5.0.10).
bool CheckMySQLServerVersion(const QString &serverVersion,
    const QString &minimumVersion = QString::fromUtf16(mysqldac::MinimumVersion));

// An open query or a statement of the driver, on one prepared statement.
// IZubDataset comes first, so a query handle is also its dataset.
class TMySQLDACAbfrageObjekt : public IZubDataset, public TZubQueryObject
{
public:
    TMySQLDACAbfrageObjekt(
        TZubDbsDataBaseMySQLDAC *owner, std::unique_ptr<TMySQLStatement> statement);
    ~TMySQLDACAbfrageObjekt() override;

    TMySQLStatement &Statement() const { return *m_statement; }
    const QString &SqlText() const;
    QString TableName;

    // Runs the statement and reads its rows; a row the filter rejects is
    // passed over.
    void Open();
    // Runs a statement without rows; the affected rows.
    quint64 ExecSQL();
    // Forgets the rows (the statement stays prepared).
    void Close();

    bool Eof() const { return m_row >= RowCount(); }
    void Next() { ++m_row; }
    int RecordCount() const { return RowCount(); }
    // The column's description; null outside the columns.
    const TMySQLColumn *Column(int index) const;
    // The value of the current row; null for SQL null and outside the rows.
    const QByteArray *Value(int index) const;

    // The driver is going: no more conversions through it.
    void DetachOwner() { m_owner = nullptr; }

    // IZubDataset: a QByteArray in the session's character set, a null
    // QVariant for SQL null.
    bool IsActive() const override { return m_rows != nullptr; }
    int FieldCount() const override;
    QString FieldName(int index) const override;
    QVariant FieldValue(int index) const override;

protected:
    // Whether the current row is kept.
    virtual bool AcceptRow() { return true; }
    TZubDbsDataBaseMySQLDAC *Owner() const { return m_owner; }

private:
    int RowCount() const;

    TZubDbsDataBaseMySQLDAC *m_owner;
    std::unique_ptr<TMySQLStatement> m_statement;
    std::unique_ptr<TMySQLRows> m_rows;
    int m_row = 0;
};

// A query of a select: rows that fail the select's where condition in
// memory (case-sensitively, where the server compared without case) are
// passed over, unless the select asks for no such test.
class TMySQLDACSqlAbfrageObjekt : public TMySQLDACAbfrageObjekt
{
public:
    using TMySQLDACAbfrageObjekt::TMySQLDACAbfrageObjekt;

    TSqlSelect &Select() { return m_select; }
    void SetFiltered(bool filtered) { m_filtered = filtered; }
    bool IsFiltered() const { return m_filtered; }

protected:
    bool AcceptRow() override;

private:
    TSqlSelect m_select;
    bool m_filtered = false;
};

class TZubDbsDataBaseMySQLDAC : public TZubDbsDataBaseSQL
{
public:
    TZubDbsDataBaseMySQLDAC();
    ~TZubDbsDataBaseMySQLDAC() override;

    // --- settings (DATABASE\MySQLNative) -----------------------------------
    void LoadSettings();
    void SaveSettings();
    // The settings once more, right before a connection opens.
    void PrepareLogon() { LoadSettings(); }
    const QString &Host() const { return m_host; }
    void SetHost(const QString &host) { m_host = host; }
    const QString &Database() const { return m_database; }
    void SetDatabase(const QString &database) { m_database = database; }
    int Port() const { return m_port; }
    void SetPort(int port) { m_port = port; }
    bool SupportTransactions() const { return m_supportTransactions; }
    // The password of the current login (kept in memory only).
    QString CurrentLoginPassword() const { return LoginPassword(); }
    void SetSupportTransactions(bool value) { m_supportTransactions = value; }

    // --- session ----------------------------------------------------------
    void SetConnected(bool open, QString &user, QString &password, bool askLogin, bool silent,
        bool useStoredLogin) override;
    bool IsConnected() const override;
    // The open connection; raises while disconnected.
    TMySQLConnection &Connection() const;
    bool PrepareStatements() const { return m_prepareStatements; }
    int BytesPerChar() const { return m_bytesPerChar; }
    const QString &ServerVersion() const { return m_serverVersion; }
    // 0 not yet asked, 1 InnoDB available, 2 not available.
    quint8 InnoDBState() const { return m_innoDBState; }
    // The value of the server variable; the result is left as it is when
    // there is none or it cannot be read.
    void ShowVariable(const QString &name, QString &result);
    QString ShowVariable(const QString &name);
    bool HasInnoDB();
    // Whether every table of the database has a Unicode collation.
    bool AllTablesUnicode();
    // The collation of case-insensitive text columns; binary ones take
    // utf8mb4_bin.
    QString CaseInsensitiveCollation() const;

    // --- overrides of the driver base ----------------------------------------
    void AddDriverInfo(QStringList &lines) const override;
    quint8 GetCapabilities() const override;
    bool IsUnicodeTable(const QString &table) const override;
    bool GetFieldInfo(const QString &table, const QString &field, quint8 &fieldType, int &size,
        bool &caseInsensitive, bool inCharacters) override;
    qint64 GetMaxBlobSize() const override;
    int GetSizeLimit(quint8 kind) const override;
    bool IsDriverAvailable() const override { return true; }
    bool IsSameDatabase(const TZubDbsDataBase &other) const override;
    void StartTransaction() override;
    void Commit() override;
    void Rollback() override;
    bool InTransaction() const override { return m_inTransaction; }
    QString ToLikePattern(const QString &text) const override;
    QString ReadFieldText(const IZubDataset &dataset, int index) const override;

    // --- texts for the session -------------------------------------------------
    // The session's bytes of a stored form: for pstUTF8String the stored
    // form's 8-bit bytes (they are UTF-8 already), otherwise the stored text
    // in UTF-8. A value that is no stored form of pstUTF8String (not 8-bit,
    // or its bytes are no valid UTF-8) goes as the text it is.
    QByteArray StoredToSession(const QString &stored) const;
    // The stored form of the session's bytes.
    QString SessionToStored(const QByteArray &bytes) const;
    QByteArray ToSessionText(const QString &text) const
    {
        return StoredToSession(ToDbString(text));
    }
    QByteArray ToSessionPattern(const QString &text) const
    {
        return StoredToSession(ToLikePattern(text));
    }
    QString FromSessionText(const QByteArray &bytes) const
    {
        return FromDbString(SessionToStored(bytes));
    }

    // --- queries ---------------------------------------------------------------
    // The object the query cache holds for the text, taken out of it; else
    // a new one on a statement prepared now.
    std::shared_ptr<TMySQLDACAbfrageObjekt> GetQuery(const QString &sql);
    // Back into the query cache under its text, rows forgotten.
    void ReturnQuery(const std::shared_ptr<TMySQLDACAbfrageObjekt> &query);
    // Binds value i to the parameter Param<i>: its stored form, or with like
    // its like pattern.
    void AddKeyParams(TMySQLStatement &statement, const QStringList &values, bool like) const;

    TZubQueryHandle CreateAbfrageSql(
        const QString &databaseKind, const TSqlSelect &select) override;
    TZubQueryHandle CreateAbfrageSqlString(const QString &sqlText,
        const QStringList &parameterNames, const QStringList &parameterValues) override;
    TZubQueryHandle OpenKeyQuery(const QString &table, const QStringList &keyNames,
        const QStringList &keyValues, const QStringList &sortFields, int rowLimit,
        bool like) override;
    TZubQueryHandle CreateAbfrageRange(const QString &table, const QStringList &keyNames,
        const QStringList &fromValues, const QStringList &toValues, const QStringList &orderFields,
        int rowLimit) override;
    int GetRecordCount(const QString &table) override;
    int AbfrageRecordCount(TZubQueryHandle query) override;
    bool AbfrageEof(TZubQueryHandle query) override;
    QString AbfrageTableName(TZubQueryHandle query) override;
    void AbfrageNext(TZubQueryHandle query) override;
    void AbfrageClose(TZubQueryHandle query) override;
    void AbfrageGetRecord(TZubQueryHandle query, TZubRecord &record) override;
    bool ReadBlob(TZubQueryHandle query, const QString &field, QIODevice &stream) override;
    // The query of a handle; raises for a handle the driver did not give.
    TMySQLDACAbfrageObjekt &Query(TZubQueryHandle handle) const;

    // --- writes ----------------------------------------------------------------
    void InsertRecord(
        const QString &table, const TZubRecord &record, const QString &prefix) override;
    // Many rows per statement (InsertRowsPerStatement).
    void InsertRecords(
        const QString &table, const TZubRecords &records, const QString &prefix) override;
    void UpdateRecords(const QString &table, const QStringList &keyNames, bool like,
        const TZubRecord &record, const QStringList &keyValues) override;
    void DeleteRecordsCore(const QString &table, const QStringList &keyNames,
        const QStringList &keyValues, bool like) override;
    void WriteBlob(const QString &table, const QStringList &keyNames, const QStringList &keyValues,
        const QString &blobField, QIODevice &stream, const QString &prefix) override;

    // --- tables (zub_dbs_mysql_tables.cpp) ----------------------------------------
    void LoadFieldInfos(const QString &table) override;
    bool TableExists(const QString &table) override;
    bool GetIndexNames(const QString &table, QStringList &list) override;
    bool GetIndexes(const QString &table, QStringList &list) override;
    void CreateTable(const TZubDataBaseTable &table, QStringList *messages, double version,
        const QString &prefix) override;
    // CreateTable, or with scriptOnly its statements into the script
    // instead: each framed by empty lines, its last line closed by ";".
    void CreateTableScript(const TZubDataBaseTable &table, QStringList *problems, bool scriptOnly,
        QStringList *script, const QString &prefix);
    // The index name carries no prefix: "<table><position>".
    QString CreateIndexSql(
        const TZubDataBaseTable &table, int indexPosition, const QString &prefix) const override;
    bool ReplaceTableByCopy(const QString &table, const QString &prefix) override;
    void DropTable(const QString &table, const QString &prefix) override;
    // The column type of a dictionary field in a create statement.
    QString ColumnTypeText(const TZubDataBaseField &field) const;

private:
    QString SettingsPath(const QString &value) const;
    bool OpenSession(QString &user, QString &password);
    void CloseSession();
    static TZubQueryHandle HandleOf(const TMySQLDACAbfrageObjekt *query);
    TZubQueryHandle HandOut(const std::shared_ptr<TMySQLDACAbfrageObjekt> &query);
    // Runs a write statement and gives it back to the cache, also after a
    // failure (unless the connection broke).
    quint64 RunAndReturn(const std::shared_ptr<TMySQLDACAbfrageObjekt> &query);
    void InsertRecordBatch(const QString &table, const TZubRecords &records, int first, int last);
    void ExecuteOrScript(const QStringList &lines, bool scriptOnly, QStringList *script);
    // A new statement outside the cache, freed by the caller.
    std::unique_ptr<TMySQLDACAbfrageObjekt> NewQuery(const QString &sql);

    std::unique_ptr<TMySQLConnection> m_connection;
    QString m_host;
    QString m_database;
    bool m_supportTransactions = false;
    int m_port = mysqldac::DefaultPort;
    bool m_prepareStatements = false;
    quint8 m_innoDBState = 0;
    int m_bytesPerChar = 1;
    QString m_serverVersion;
    bool m_inTransaction = false;
    // The queries handed out and not yet closed, by handle.
    std::map<TZubQueryHandle, std::shared_ptr<TMySQLDACAbfrageObjekt>> m_openQueries;
};

// The driver for the database front's registry.
std::unique_ptr<TZubDbsDataBase> CreateMySQLDriver();
