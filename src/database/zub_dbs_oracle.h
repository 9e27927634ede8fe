#pragma once

// The Oracle driver (database kind "OracleNative"). Its logic stands behind
// the SQL session interface (zub_sql_session.h): named bind variables,
// handles kept in the query cache by their SQL text, an explicit commit
// after writes, tables in one owner schema, texts stored as UTF-8. The
// session is an ODBC session over the Oracle client's ODBC driver; without
// an Oracle client the driver says so when it is chosen.

#include "database/zub_sql_session.h"

#include "catalogue/zub_dbs_database_sql.h"

#include <QIODevice>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>
#include <set>

namespace oracle
{
inline constexpr char16_t Kind[] = u"OracleNative";
// The roles every created table is granted to.
inline constexpr char16_t WriteRole[] = u"VANDREL_ZUB_USER_WRITE";
inline constexpr char16_t ReadOnlyRole[] = u"VANDREL_ZUB_USER_READONLY";
} // namespace oracle

// Sets NLS_LANG to "AMERICAN_AMERICA.UTF8" for the Oracle client of this
// process and forgets the remembered driver test; called at start-up.
void PrepareOracleEnvironment();
// The installed ODBC driver of the Oracle client (its name contains
// "Oracle"); empty when none is installed.
QString FindOracleOdbcDriver();
// Whether an Oracle client is installed; asked once per process.
bool IsOracleClientAvailable();

// The aliases of a tnsnames.ora text, in order, each once.
QStringList ReadTnsNamesAliases(QIODevice &file);
// tnsnames.ora of TNS_ADMIN, else of ORACLE_HOME/network/admin; empty when
// there is none.
QString FindTnsNamesFile();
// The aliases of that file; none without it.
QStringList ListTnsNamesAliases();
// The last run of digits and dots of a version banner ("0" when none).
QString OracleVersionFromBanner(const QString &banner);
// The bind names of a statement: every run of characters after a ":" up to
// the next blank, in the text's lines joined by blanks.
QStringList OracleBindNames(const QString &sql);

// A query handle: the command (from the cache or new), its open result and
// the table it concerns.
class TAbfrageObjektNative : public IZubDataset, public TZubQueryObject
{
public:
    TAbfrageObjektNative(std::unique_ptr<IZubSqlCommand> command, const QString &tableName)
        : Command(std::move(command))
        , TableName(tableName)
    {
    }
    std::unique_ptr<IZubSqlCommand> Command;
    std::unique_ptr<IZubSqlCursor> Cursor;
    QString TableName;

    bool IsActive() const override { return Cursor != nullptr; }
    int FieldCount() const override { return Cursor ? Cursor->FieldCount() : 0; }
    QString FieldName(int index) const override
    {
        return Cursor ? Cursor->FieldName(index) : QString();
    }
    QVariant FieldValue(int index) const override
    {
        return Cursor ? Cursor->FieldValue(index) : QVariant();
    }
};

class TZubDbsDatabaseSQLOracleNative : public TZubDbsDataBaseSQL
{
public:
    using TSessionFactory = std::function<std::unique_ptr<IZubSqlSession>()>;

    TZubDbsDatabaseSQLOracleNative();
    ~TZubDbsDatabaseSQLOracleNative() override;

    void SetSessionFactory(TSessionFactory factory) { m_sessionFactory = std::move(factory); }
    IZubSqlSession *Session() const { return m_session.get(); }

    bool SpecialUpdateMode = false;
    bool UseCLob = false;
    QString ServerVersionText;
    QString ServerVersion;
    bool CharSemantics = false;
    // Tables that have a column with byte length semantics (upper case).
    std::set<QString> ByteSemanticsTables;
    // The owner (schema) of the catalogue tables; must be set.
    QString TableOwner;
    QString Alias;
    bool ExplicitTransaction = false;
    QStringList SessionInitStatements;

    virtual void PrepareLogon() { LoadDriverSettings(); }
    virtual void LoadDriverSettings();
    virtual void SaveDriverSettings();
    QString SettingsPath(const QString &value) const;
    // The connection string of the log-on (values quoted).
    QString BuildConnectionString(const QString &user, const QString &password) const;
    void Reconnect();
    // The password of the current login, for the settings dialog.
    QString CurrentLoginPassword() const { return LoginPassword(); }
    // The create statements of a table, as they run.
    QString CreateTableStatement(const TZubDataBaseTable &table, const QString &prefix) const;
    QString ColumnType(const TZubDataBaseField &field) const;

    // --- driver operations -------------------------------------------------------
    void LoadFieldInfos(const QString &table) override;
    quint8 GetCapabilities() const override;
    void StartTransaction() override;
    void Commit() override;
    void Rollback() override;
    bool InTransaction() const override { return ExplicitTransaction; }
    bool IsUnicodeTable(const QString &table) const override;
    QString TableSqlName(const QString &name) const override;
    QString PlainTableSqlName(const QString &name) const override { return name.toLower(); }
    QString ToLikePattern(const QString &text) const override;
    QString GetLikeEscape(const QString &op) const override;
    void SetConnected(bool open, QString &user, QString &password, bool askLogin, bool silent,
        bool useStoredLogin) override;
    bool IsConnected() const override;
    bool TableExists(const QString &table) override;
    bool IsDriverAvailable() const override;
    int GetSizeLimit(quint8 kind) const override;
    bool IsSameDatabase(const TZubDbsDataBase &other) const override;
    bool GetIndexes(const QString &table, QStringList &list) override;
    bool GetIndexNames(const QString &table, QStringList &list) override;
    void CreateTable(const TZubDataBaseTable &table, QStringList *messages, double version,
        const QString &prefix) override;
    void InsertRecord(
        const QString &table, const TZubRecord &record, const QString &prefix) override;
    void InsertRecords(
        const QString &table, const TZubRecords &records, const QString &prefix) override;
    void UpdateRecords(const QString &table, const QStringList &keyNames, bool like,
        const TZubRecord &record, const QStringList &keyValues) override;
    void DeleteRecordsCore(const QString &table, const QStringList &keyNames,
        const QStringList &keyValues, bool like) override;
    void WriteBlob(const QString &table, const QStringList &keyNames, const QStringList &keyValues,
        const QString &blobField, QIODevice &stream, const QString &prefix) override;
    void AddDriverInfo(QStringList &lines) const override;
    TZubQueryHandle CreateAbfrageSql(
        const QString &databaseKind, const TSqlSelect &select) override;
    TZubQueryHandle CreateAbfrageSqlString(const QString &sqlText,
        const QStringList &parameterNames, const QStringList &parameterValues) override;
    TZubQueryHandle CreateAbfrageRange(const QString &table, const QStringList &keyNames,
        const QStringList &fromValues, const QStringList &toValues, const QStringList &orderFields,
        int rowLimit) override;
    TZubQueryHandle OpenKeyQuery(const QString &table, const QStringList &keyNames,
        const QStringList &keyValues, const QStringList &sortFields, int rowLimit,
        bool like) override;
    int AbfrageRecordCount(TZubQueryHandle query) override;
    int GetRecordCount(const QString &table) override;
    int GetRecordCountWhere(
        const QString &table, const QStringList &keyNames, const QStringList &keyValues) override;
    bool RecordExists(
        const QString &table, const QStringList &keyNames, const QStringList &keyValues) override;
    bool AbfrageEof(TZubQueryHandle query) override;
    QString AbfrageTableName(TZubQueryHandle query) override;
    void AbfrageNext(TZubQueryHandle query) override;
    void AbfrageClose(TZubQueryHandle query) override;
    void AbfrageGetRecord(TZubQueryHandle query, TZubRecord &record) override;
    bool ReadBlob(TZubQueryHandle query, const QString &field, QIODevice &stream) override;
    bool ReplaceTableByCopy(const QString &table, const QString &prefix) override;
    QString CreateIndexSql(
        const TZubDataBaseTable &table, int indexPosition, const QString &prefix) const override;

    TAbfrageObjektNative &Handle(TZubQueryHandle handle) const;
    int OpenQueryCount() const { return int(m_openQueries.size()); }
    // The statement wrapped for a row limit: "select * from (" + text +
    // ") where rownum <= " + limit; unchanged without a limit.
    static QString WrapRowLimit(const QString &sql, int rowLimit);

private:
    IZubSqlSession &OpenSession() const;
    // A handle for the text: from the cache when one is there, else new.
    std::shared_ptr<TAbfrageObjektNative> TakeHandle(const QString &sql, const QString &tableName);
    // Opens the handle with the values and hands it out; on an error the
    // handle is freed and the error passes on.
    TZubQueryHandle OpenHandle(
        std::shared_ptr<TAbfrageObjektNative> handle, const TZubSqlParams &params);
    // Runs a write command with the values; the command goes back to the
    // cache after a successful run.
    void RunWrite(const QString &sql, const TZubSqlParams &params, bool cache);
    void RunDdl(const QString &sql);
    // Commits the session unless an explicit transaction runs.
    void CommitUnlessInTransaction();
    // Rolls back what a failed write left unless an explicit transaction
    // runs (whose caller rolls back).
    void RollbackUnlessInTransaction();
    void AddKeyParams(const QStringList &keyNames, const QStringList &keyValues, bool like,
        TZubSqlParams &params) const;
    TZubSqlParam TextParam(const QString &name, const QString &value) const;
    // The rows of the index metadata query of a table.
    std::unique_ptr<IZubSqlCursor> IndexColumns(const QString &table);
    bool HasLobs(const QString &table);
    void RunSessionInitStatements();

    TSessionFactory m_sessionFactory;
    std::unique_ptr<IZubSqlSession> m_session;
    std::map<TZubQueryHandle, std::shared_ptr<TAbfrageObjektNative>> m_openQueries;
};

std::unique_ptr<TZubDbsDataBase> CreateOracleDriver();
