#pragma once

// The SQL Server driver (database kind "ADOMSSQL"), over ODBC with the
// FreeTDS driver, or Microsoft's ODBC driver when the native client is
// chosen and installed: the connection string, the server's version and
// database options read after each log-on, snapshot isolation, the
// collation check, the table definitions with SQL Server column types,
// index, replication and size information, and the lists of servers and
// databases for the settings dialog.

#include "database/zub_dbs_ado.h"

#include <QString>
#include <QStringList>

// The network libraries the settings offer: the stored name and the caption.
struct TNetworkLibrary {
    const char16_t *Name;
    const char16_t *Caption;
};
inline constexpr TNetworkLibrary NetworkLibraries[] = {
    { u"", u"!!Automatische Auswahl" },
    { u"dbnmpntw", u"!!Named Pipes" },
    { u"dbmssocn", u"!!Socket-Verbindung TCP/IP" },
    { u"dbmsspxn", u"!!SPX/IPX" },
    { u"dbmsvinn", u"!!Banyan Vines" },
    { u"dbmsrpcn", u"!!Multi-Protocol (RPC)" },
};

namespace mssql
{
inline constexpr char16_t Kind[] = u"ADOMSSQL";
inline constexpr char16_t FreeTdsDriver[] = u"FreeTDS";
// The ODBC drivers that stand for the native client, newest first.
QStringList NativeClientDrivers();
} // namespace mssql

// The parts of a server setting "<SERVER>\<INSTANZNAME>,<PORT>".
struct TZubSqlServerAddress {
    QString Host;
    QString Instance;
    QString Port;
};
TZubSqlServerAddress ParseDataSource(const QString &dataSource);

// A string literal for SQL Server: apostrophes doubled, in apostrophes.
QString MSSQLStringLiteral(const QString &text);
// A delimited name: quotation marks doubled, in quotation marks.
QString MSSQLDelimitedName(const QString &name);

class TZubDbsDatabaseADOMSSQL : public TZubDbsDataBaseADO
{
public:
    TZubDbsDatabaseADOMSSQL();
    ~TZubDbsDatabaseADOMSSQL() override;

    QString InitialCatalog;
    QString DataSource;
    QString NetworkLibrary;
    QString ServerVersion;
    // "name=value" lines of the database's row in sys.databases.
    QStringList DatabaseProperties;
    bool UseSnapShotIsolation = true;
    bool UseNativeClient = false;
    bool UseNVarcharMax = false;

    // The ODBC driver the connection uses: FreeTDS, or with the native
    // client the first installed of NativeClientDrivers (empty when none
    // is).
    QString ProviderName() const;
    // The connection string without the login (Algorithms of the log-on):
    // every value quoted.
    QString BuildConnectionString(bool windowsAuthentication) const;
    QString DatabaseProperty(const QString &name) const;
    // Server version 9.00 or later.
    bool IsVersion9OrLater() const;
    int ActiveConnections();
    void ReadServerProperties();
    // The column type of a field in a created table.
    QString ColumnType(const TZubDataBaseField &field) const;

    void ApplyConnectionSettings(bool windowsAuthentication) override;
    void LoadDriverSettings() override;
    void SaveDriverSettings() override;
    bool LoginDialog(const QString &driverKey, const QString &label, bool windowsAuthentication,
        QString &user, QString &password) override;

    QString ToLikePattern(const QString &text) const override;
    void SetConnected(bool open, QString &user, QString &password, bool askLogin, bool silent,
        bool useStoredLogin) override;
    bool CanChangeStructure() const override;
    void GetReplicationState(bool &published, bool &subscribed) const override;
    void AddDriverInfo(QStringList &lines) const override;
    quint8 GetCapabilities() const override;
    int GetSizeLimit(quint8 kind) const override;
    bool IsDriverAvailable() const override;
    bool IsSameDatabase(const TZubDbsDataBase &other) const override;
    bool GetIndexes(const QString &table, QStringList &list) override;
    bool GetIndexNames(const QString &table, QStringList &list) override;
    void CreateTable(const TZubDataBaseTable &table, QStringList *messages, double version,
        const QString &prefix) override;
    bool ReplaceTableByCopy(const QString &table, const QString &prefix) override;
    QString CreateIndexSql(
        const TZubDataBaseTable &table, int indexPosition, const QString &prefix) const override;

private:
    void ExecuteDdl(const QString &sql);
    void SetSnapshotOptions(QStringList *messages);
};

// The servers for the settings dialog: those the SQL Server Browser service
// announces on the local networks, sorted, each once.
void ListSqlServers(QStringList &list);
// The databases of a server (user empty: Windows authentication). Raises
// when the server cannot be reached.
void LoadAvailableDatabases(const QString &server, const QString &networkLibrary,
    const QString &user, QStringList &list, bool nativeClient, const QString &password);

// The driver for the database front's registry.
std::unique_ptr<TZubDbsDataBase> CreateMSSQLDriver();
