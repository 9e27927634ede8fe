// The SQL Server driver: connection string, server properties, snapshot
// isolation, table definitions, indexes, diagnostics and the server and
// database lists.

#include "database/zub_dbs_mssql.h"

#include "database/database_logging.h"
#include "database/h2lock/zub_login_prompt.h"
#include "database/zub_odbc.h"
#include "database/zub_sql_browser.h"

#include "model/zub_data_dictionary.h"
#include "config/zub_config_nat_intf.h"
#include "foundation/core/zub_exception.h"
#include "foundation/io/zub_files.h"
#include "foundation/text/zub_format.h"
#include "foundation/text/zub_string_utils.h"
#include "ui/zub_interaction.h"
#include "ui/zub_translate.h"

#include <QCoreApplication>

using namespace Qt::StringLiterals;

namespace
{
template <typename F> void Quietly(F &&step)
{
    try {
        step();
    } catch (const std::exception &e) {
        qCDebug(lcDatabase) << "SQL Server: ignored:" << GetExceptionMessage(e);
    }
}
} // namespace

QStringList mssql::NativeClientDrivers()
{
    return { u"ODBC Driver 18 for SQL Server"_s, u"ODBC Driver 17 for SQL Server"_s,
        u"ODBC Driver 13 for SQL Server"_s };
}

TZubSqlServerAddress ParseDataSource(const QString &dataSource)
{
    TZubSqlServerAddress address;
    QString text = dataSource.trimmed();
    if (text.startsWith(u"tcp:"_s, Qt::CaseInsensitive))
        text = text.mid(4);
    const qsizetype comma = text.indexOf(u',');
    if (comma >= 0) {
        address.Port = text.mid(comma + 1).trimmed();
        text = text.left(comma).trimmed();
    }
    const qsizetype backslash = text.indexOf(u'\\');
    if (backslash >= 0) {
        address.Instance = text.mid(backslash + 1).trimmed();
        text = text.left(backslash).trimmed();
    }
    // The names SQL Server's own clients read as this machine.
    if (text == u"."_s || text.compare(u"(local)"_s, Qt::CaseInsensitive) == 0)
        text = u"localhost"_s;
    address.Host = text;
    return address;
}

QString MSSQLStringLiteral(const QString &text)
{
    QString quoted = text;
    quoted.replace(u'\'', u"''"_s);
    return u'\'' + quoted + u'\'';
}

QString MSSQLDelimitedName(const QString &name)
{
    QString quoted = name;
    quoted.replace(u'"', u"\"\""_s);
    return u'"' + quoted + u'"';
}

// --- driver ------------------------------------------------------------------------------

TZubDbsDatabaseADOMSSQL::TZubDbsDatabaseADOMSSQL()
{
    SetDatabaseKind(QString::fromUtf16(mssql::Kind));
}

TZubDbsDatabaseADOMSSQL::~TZubDbsDatabaseADOMSSQL() = default;

std::unique_ptr<TZubDbsDataBase> CreateMSSQLDriver()
{
    return std::make_unique<TZubDbsDatabaseADOMSSQL>();
}

void TZubDbsDatabaseADOMSSQL::LoadDriverSettings()
{
    TZubDbsDataBaseADO::LoadDriverSettings();
    IZubConfigNat *settings = Config() ? Config()->GetSettings() : nullptr;
    if (!settings)
        return;
    DataSource = settings->ReadString(SettingsPath(u"DataSource"_s), QString());
    InitialCatalog = settings->ReadString(SettingsPath(u"InitialCatalog"_s), QString());
    NetworkLibrary = settings->ReadString(SettingsPath(u"NetworkLibrary"_s), QString());
    UseNTSecurity = settings->ReadBool(SettingsPath(u"UseNTSecurity"_s), false);
    UseSnapShotIsolation = settings->ReadBool(SettingsPath(u"UseSnapShotIsolation"_s), true);
    UseNativeClient = settings->ReadBool(SettingsPath(u"UseNativeClient"_s), false);
    UseNVarcharMax = settings->ReadBool(SettingsPath(u"UseNVarcharMax"_s), false);
}

void TZubDbsDatabaseADOMSSQL::SaveDriverSettings()
{
    TZubDbsDataBaseADO::SaveDriverSettings();
    IZubConfigNat *settings = Config() ? Config()->GetSettings() : nullptr;
    if (!settings)
        return;
    settings->WriteString(SettingsPath(u"DataSource"_s), DataSource);
    settings->WriteString(SettingsPath(u"InitialCatalog"_s), InitialCatalog);
    settings->WriteString(SettingsPath(u"NetworkLibrary"_s), NetworkLibrary);
    settings->WriteBool(SettingsPath(u"UseNTSecurity"_s), UseNTSecurity);
    settings->WriteBool(SettingsPath(u"UseSnapShotIsolation"_s), UseSnapShotIsolation);
    settings->WriteBool(SettingsPath(u"UseNativeClient"_s), UseNativeClient);
    settings->WriteBool(SettingsPath(u"UseNVarcharMax"_s), UseNVarcharMax);
}

QString TZubDbsDatabaseADOMSSQL::ProviderName() const
{
    if (UseNativeClient)
        return FindOdbcDriver(mssql::NativeClientDrivers());
    return QString::fromUtf16(mssql::FreeTdsDriver);
}

QString TZubDbsDatabaseADOMSSQL::BuildConnectionString(bool windowsAuthentication) const
{
    const QString provider = ProviderName();
    const bool freeTds
        = provider.compare(QString::fromUtf16(mssql::FreeTdsDriver), Qt::CaseInsensitive) == 0;
    const TZubSqlServerAddress address = ParseDataSource(DataSource);
    TZubOdbcAttributes attributes;
    // Without a driver the text still names one, empty: the driver manager
    // then says that none is installed.
    QString text = u"Driver="_s + OdbcQuoteValue(provider);
    if (freeTds) {
        // FreeTDS takes the port apart; an instance is found through the
        // server's browser service unless a port is given.
        QString server = address.Host;
        if (address.Port.isEmpty() && !address.Instance.isEmpty())
            server += u'\\' + address.Instance;
        attributes.append({ u"Server"_s, server });
        attributes.append({ u"Port"_s, address.Port });
    } else {
        QString server = address.Host;
        if (!address.Instance.isEmpty())
            server += u'\\' + address.Instance;
        if (!address.Port.isEmpty())
            server += u',' + address.Port;
        attributes.append({ u"Server"_s, server });
    }
    attributes.append({ u"Database"_s, InitialCatalog });
    attributes.append({ u"APP"_s, QCoreApplication::applicationName() });
    if (freeTds)
        attributes.append({ u"ClientCharset"_s, u"UTF-8"_s });
    if (windowsAuthentication)
        attributes.append({ u"Trusted_Connection"_s, u"Yes"_s });
    const QString rest = BuildOdbcConnectionString(attributes);
    return rest.isEmpty() ? text : text + u';' + rest;
}

void TZubDbsDatabaseADOMSSQL::ApplyConnectionSettings(bool windowsAuthentication)
{
    TZubDbsDataBaseADO::ApplyConnectionSettings(windowsAuthentication);
    ConnectionString = BuildConnectionString(windowsAuthentication);
}

bool TZubDbsDatabaseADOMSSQL::LoginDialog(const QString &driverKey, const QString &,
    bool windowsAuthentication, QString &user, QString &password)
{
    if (windowsAuthentication) {
        user.clear();
        password.clear();
        return true;
    }
    return GetLoginPrompt()->AskDatabaseLogin(
        driverKey, DataSource, InitialCatalog, user, password);
}

QString TZubDbsDatabaseADOMSSQL::ToLikePattern(const QString &text) const
{
    QString escaped = text;
    escaped.replace(u"["_s, u"[[]"_s).replace(u"%"_s, u"[%]"_s).replace(u"_"_s, u"[_]"_s);
    return TZubDbsDataBaseADO::ToLikePattern(escaped);
}

// --- server properties -------------------------------------------------------------------

bool TZubDbsDatabaseADOMSSQL::IsVersion9OrLater() const
{
    return !ServerVersion.isEmpty() && CompareVersions(ServerVersion, u"9.00"_s) >= 0;
}

QString TZubDbsDatabaseADOMSSQL::DatabaseProperty(const QString &name) const
{
    for (const QString &line : DatabaseProperties) {
        const qsizetype equals = line.indexOf(u'=');
        if (equals >= 0 && line.left(equals).compare(name, Qt::CaseInsensitive) == 0)
            return line.mid(equals + 1);
    }
    return QString();
}

void TZubDbsDatabaseADOMSSQL::ReadServerProperties()
{
    {
        std::unique_ptr<IZubSqlCursor> cursor
            = RunOnce(u"SELECT SERVERPROPERTY('productversion')"_s, {});
        ServerVersion = cursor && !cursor->Eof() ? cursor->FieldValue(0).toString() : QString();
    }
    DatabaseProperties.clear();
    if (!IsVersion9OrLater())
        return;
    TZubSqlParams params;
    params.push_back({ u"name"_s, TZubSqlParam::WideText, InitialCatalog, -1 });
    std::unique_ptr<IZubSqlCursor> cursor
        = RunOnce(u"select * from sys.databases where name = ?"_s, params);
    if (!cursor || cursor->Eof())
        return;
    for (int i = 0; i < cursor->FieldCount(); ++i) {
        const QVariant value = cursor->FieldValue(i);
        DatabaseProperties.append(
            cursor->FieldName(i) + u'=' + (value.isNull() ? QString() : value.toString()));
    }
}

int TZubDbsDatabaseADOMSSQL::ActiveConnections()
{
    TZubSqlParams params;
    params.push_back({ u"name"_s, TZubSqlParam::WideText, InitialCatalog, -1 });
    std::unique_ptr<IZubSqlCursor> cursor = RunOnce(
        u"select count(*) from sys.sysprocesses where dbid > 0 and db_name(dbid) = ?"_s, params);
    return cursor && !cursor->Eof() ? cursor->FieldValue(0).toInt() : 0;
}

void TZubDbsDatabaseADOMSSQL::SetConnected(
    bool open, QString &user, QString &password, bool askLogin, bool silent, bool useStoredLogin)
{
    TZubDbsDataBaseADO::SetConnected(open, user, password, askLogin, silent, useStoredLogin);
    if (!open || !IsConnected())
        return;
    try {
        ReadServerProperties();
    } catch (const std::exception &e) {
        qCWarning(lcDatabase) << "SQL Server: properties not read:" << GetExceptionMessage(e);
    }
    if (UseSnapShotIsolation && IsVersion9OrLater()
        && DatabaseProperty(u"snapshot_isolation_state"_s) == u"1"_s)
        OpenSession().ExecuteDirect(u"SET TRANSACTION ISOLATION LEVEL SNAPSHOT"_s);
}

bool TZubDbsDatabaseADOMSSQL::CanChangeStructure() const
{
    auto *self = const_cast<TZubDbsDatabaseADOMSSQL *>(this);
    try {
        std::unique_ptr<IZubSqlCursor> cursor = self->RunOnce(
            u"SELECT HAS_PERMS_BY_NAME(db_name(), 'DATABASE', 'CREATE TABLE')"_s, {});
        return cursor && !cursor->Eof() && cursor->FieldValue(0).toInt() == 1;
    } catch (const std::exception &e) {
        // An unanswered question is no permission.
        NotifyUser(
            TranslateW(
                u"!!Die Berechtigung zum Ändern der Datenbankstruktur kann nicht geprüft werden"_s)
                + u"\r\n("_s + GetExceptionMessage(e) + u')',
            mtWarning);
        return false;
    }
}

quint8 TZubDbsDatabaseADOMSSQL::GetCapabilities() const
{
    return TZubDbsDataBaseADO::GetCapabilities() | DriverCapability::PartsSearch;
}

int TZubDbsDatabaseADOMSSQL::GetSizeLimit(quint8 kind) const
{
    switch (kind) {
    case 0:
        return 450;
    case 1:
        return 1000;
    default:
        return -1;
    }
}

bool TZubDbsDatabaseADOMSSQL::IsDriverAvailable() const
{
    return !FindOdbcDriver(
        QStringList(mssql::NativeClientDrivers()) << QString::fromUtf16(mssql::FreeTdsDriver))
                .isEmpty();
}

bool TZubDbsDatabaseADOMSSQL::IsSameDatabase(const TZubDbsDataBase &other) const
{
    const auto *mssql = dynamic_cast<const TZubDbsDatabaseADOMSSQL *>(&other);
    return mssql && mssql->DataSource.toUpper() == DataSource.toUpper()
        && mssql->InitialCatalog == InitialCatalog;
}

// --- indexes ------------------------------------------------------------------------------

bool TZubDbsDatabaseADOMSSQL::GetIndexes(const QString &table, QStringList &list)
{
    try {
        TZubSqlParams params;
        params.push_back({ u"objname"_s, TZubSqlParam::WideText, SqlTable(table), -1 });
        std::unique_ptr<IZubSqlCursor> cursor = RunOnce(u"exec sp_helpindex ?"_s, params);
        if (!cursor)
            return true;
        const int keys = cursor->FieldIndex(u"index_keys"_s);
        while (!cursor->Eof()) {
            list.append(cursor->FieldValue(keys).toString().remove(u' '));
            cursor->Next();
        }
        return true;
    } catch (const std::exception &e) {
        qCDebug(lcDatabase) << "SQL Server: indexes not read:" << GetExceptionMessage(e);
        return false;
    }
}

bool TZubDbsDatabaseADOMSSQL::GetIndexNames(const QString &table, QStringList &list)
{
    try {
        TZubSqlParams params;
        params.push_back({ u"objname"_s, TZubSqlParam::WideText, SqlTable(table), -1 });
        std::unique_ptr<IZubSqlCursor> cursor = RunOnce(u"exec sp_helpindex ?"_s, params);
        if (!cursor)
            return true;
        const int names = cursor->FieldIndex(u"index_name"_s);
        QString previous;
        bool first = true;
        while (!cursor->Eof()) {
            const QString name = cursor->FieldValue(names).toString();
            if (first || name != previous)
                list.append(name);
            previous = name;
            first = false;
            cursor->Next();
        }
    } catch (const std::exception &e) {
        qCDebug(lcDatabase) << "SQL Server: index names not read:" << GetExceptionMessage(e);
    }
    return true;
}

QString TZubDbsDatabaseADOMSSQL::CreateIndexSql(
    const TZubDataBaseTable &table, int indexPosition, const QString &prefix) const
{
    const TZubDataBaseIndex *index = table.GetIndex(indexPosition);
    return (index->Unique ? u"create unique index "_s : u"create index "_s) + SqlTable(table.Name)
        + QString::number(indexPosition) + u" on "_s + SqlTable(prefix + table.Name) + u" ("_s
        + FieldList(index->Fields) + u')';
}

// --- tables ----------------------------------------------------------------------------------

void TZubDbsDatabaseADOMSSQL::ExecuteDdl(const QString &sql)
{
    OpenSession().ExecuteDirect(sql);
}

QString TZubDbsDatabaseADOMSSQL::ColumnType(const TZubDataBaseField &field) const
{
    const bool wide = TextParameterType == tptWideText;
    const QString collation
        = field.IsCaseInsensitive() ? u"COLLATE latin1_general_ci_ai"_s : QString();
    const bool maxTypes = UseNVarcharMax && IsVersion9OrLater();
    switch (field.Type()) {
    case FeldTyp::Memo:
    case FeldTyp::Zusatzgrafik:
    case FeldTyp::Aufzaehlungsliste:
        if (!wide)
            return u"text"_s;
        return (maxTypes ? u"nvarchar(max) "_s : u"ntext "_s) + collation;
    case FeldTyp::Blob:
        return maxTypes ? u"varbinary(max)"_s : u"image"_s;
    case FeldTyp::Boolean:
        return (wide ? u"nvarchar(1) "_s : u"varchar(1) "_s) + collation
            + u" not null DEFAULT ('0') "_s;
    case FeldTyp::Integer:
        return u"int not null DEFAULT 0 "_s;
    default:
        return (wide ? u"nvarchar("_s : u"varchar("_s) + QString::number(field.Size()) + u") "_s
            + collation + u" not null DEFAULT ('') "_s;
    }
}

void TZubDbsDatabaseADOMSSQL::SetSnapshotOptions(QStringList *messages)
{
    const auto note = [messages](const QString &text) {
        if (messages && !messages->contains(text))
            messages->append(text);
    };
    struct TOption {
        const char16_t *Property;
        const char16_t *Option;
        bool SoleUse;
    };
    static constexpr TOption options[] = {
        { u"snapshot_isolation_state", u"ALLOW_SNAPSHOT_ISOLATION", false },
        { u"is_read_committed_snapshot_on", u"READ_COMMITTED_SNAPSHOT", true },
    };
    IZubSqlSession &session = OpenSession();
    for (const TOption &option : options) {
        const int savedTimeout = session.QueryTimeout();
        session.SetQueryTimeout(20);
        try {
            const bool on = TextToBool(DatabaseProperty(QString::fromUtf16(option.Property)));
            QString statement;
            const QString head = u"ALTER DATABASE "_s + MSSQLDelimitedName(InitialCatalog)
                + u" SET "_s + QString::fromUtf16(option.Option);
            if (UseSnapShotIsolation && !on)
                statement = head + u" ON"_s;
            else if (!UseSnapShotIsolation && on)
                statement = head + u" OFF"_s;
            if (!statement.isEmpty()) {
                if (option.SoleUse && ActiveConnections() != 1) {
                    note(WideFormat(
                        TranslateW(
                            u"!!Ändern der Einstellung \"%s\" nicht möglich da Benutzer auf der Datenbank sind"_s),
                        { QString::fromUtf16(option.Property) }));
                } else {
                    ExecuteDdl(statement);
                }
            }
        } catch (const std::exception &e) {
            note(GetExceptionMessage(e));
        }
        session.SetQueryTimeout(savedTimeout);
    }
    try {
        ReadServerProperties();
    } catch (const std::exception &e) {
        note(GetExceptionMessage(e));
    }
}

void TZubDbsDatabaseADOMSSQL::CreateTable(
    const TZubDataBaseTable &table, QStringList *messages, double, const QString &prefix)
{
    if (IsVersion9OrLater())
        SetSnapshotOptions(messages);
    if (table.Name.compare(u"BEST_H"_s, Qt::CaseInsensitive) != 0
        && table.Name.compare(u"BESTELL"_s, Qt::CaseInsensitive) != 0)
        CheckRowLength(table, 8060, messages);
    const QString collation = DatabaseProperty(u"collation_name"_s);
    if (messages && collation.contains(u"_CI_"_s)) {
        messages->append(WideFormat(
            TranslateW(u"!!Sortierung der Datenbank ist Case insensitive (%s)."_s), { collation }));
        messages->append(
            TranslateW(u"!!Bitte Datenbank auf eine Case sensitive Sortierung einstellen."_s));
    }
    const QString fullName = u"dbo."_s + SqlTable(prefix + table.Name);
    Quietly([&] { ExecuteDdl(u"drop table "_s + fullName); });
    QStringList columns;
    for (int i = 0; i < table.FieldCount(); ++i) {
        const TZubDataBaseField *field = table.GetField(i);
        columns.append(SqlField(field->Name()) + u' ' + ColumnType(*field));
    }
    ExecuteDdl(u"create table "_s + fullName + u" ("_s + columns.join(u',')
        + PrimaryKeyClause(table) + u')');
    for (int i = 0; i < table.IndexCount(); ++i) {
        if (IsPrimaryIndex(table.GetIndex(i), &table))
            continue;
        ExecuteDdl(CreateIndexSql(table, i, prefix));
    }
}

bool TZubDbsDatabaseADOMSSQL::ReplaceTableByCopy(const QString &table, const QString &prefix)
{
    StartTransaction();
    try {
        Quietly([&] { ExecuteDdl(u"drop table dbo."_s + SqlTable(table)); });
        TZubSqlParams params;
        params.push_back(
            { u"objname"_s, TZubSqlParam::WideText, u"dbo."_s + SqlTable(prefix + table), -1 });
        params.push_back({ u"newname"_s, TZubSqlParam::WideText, SqlTable(table), -1 });
        RunOnce(u"exec sp_rename ?, ?"_s, params);
        Commit();
    } catch (...) {
        Quietly([this] { Rollback(); });
        throw;
    }
    return true;
}

// --- diagnostics ------------------------------------------------------------------------------

void TZubDbsDatabaseADOMSSQL::GetReplicationState(bool &published, bool &subscribed) const
{
    published = false;
    subscribed = false;
    auto *self = const_cast<TZubDbsDatabaseADOMSSQL *>(this);
    try {
        TZubSqlParams params;
        params.push_back({ u"dbname"_s, TZubSqlParam::WideText, InitialCatalog, -1 });
        std::unique_ptr<IZubSqlCursor> cursor
            = self->RunOnce(u"exec sp_helpreplicationdboption @dbname = ?"_s, params);
        if (cursor && !cursor->Eof()) {
            const int trans = cursor->FieldIndex(u"transpublish"_s);
            const int merge = cursor->FieldIndex(u"mergepublish"_s);
            published = (trans >= 0 && cursor->FieldValue(trans).toInt() == 1)
                || (merge >= 0 && cursor->FieldValue(merge).toInt() == 1);
        }
        std::unique_ptr<IZubSqlCursor> pull = self->RunOnce(u"exec sp_helppullsubscription"_s, {});
        subscribed = pull && !pull->Eof();
    } catch (const std::exception &e) {
        qCDebug(lcDatabase) << "SQL Server: replication state:" << GetExceptionMessage(e);
    }
}

void TZubDbsDatabaseADOMSSQL::AddDriverInfo(QStringList &lines) const
{
    lines.clear();
    auto *self = const_cast<TZubDbsDatabaseADOMSSQL *>(this);
    std::unique_ptr<IZubSqlCursor> version = self->RunOnce(u"select @@VERSION"_s, {});
    lines.append(u"VERSION="_s
        + (version && !version->Eof() ? version->FieldValue(0).toString() : QString()));
    TZubSqlParams params;
    params.push_back({ u"dbname"_s, TZubSqlParam::WideText, InitialCatalog, -1 });
    std::unique_ptr<IZubSqlCursor> size = self->RunOnce(u"exec sp_helpdb ?"_s, params);
    QString dbSize;
    if (size && !size->Eof() && size->FieldIndex(u"db_size"_s) >= 0)
        dbSize = size->FieldValue(size->FieldIndex(u"db_size"_s)).toString();
    lines.append(u"DB-Size="_s + dbSize);
    lines.append(u"Active Connections="_s + QString::number(self->ActiveConnections()));
    if (IsVersion9OrLater()) {
        for (const QString &name : { u"collation_name"_s, u"is_read_committed_snapshot_on"_s,
                 u"snapshot_isolation_state"_s }) {
            const QString value = DatabaseProperty(name);
            if (!value.isEmpty())
                lines.append((name == u"collation_name"_s ? u"Collation"_s : name) + u'=' + value);
        }
    }
    lines.append(u"ODBC-Version="_s + OpenSession().ClientVersionText());
}

// --- server and database lists ------------------------------------------------------------------

void ListSqlServers(QStringList &list)
{
    try {
        list = MergeServerLists({ BrowseSqlServers() });
    } catch (const std::exception &e) {
        qCDebug(lcDatabase) << "SQL Server list:" << GetExceptionMessage(e);
        list.clear();
    }
}

void LoadAvailableDatabases(const QString &server, const QString &networkLibrary,
    const QString &user, QStringList &list, bool nativeClient, const QString &password)
{
    TZubDbsDatabaseADOMSSQL driver;
    driver.DataSource = server;
    driver.InitialCatalog = u"master"_s;
    driver.NetworkLibrary = networkLibrary;
    driver.UseNativeClient = nativeClient;
    const bool windowsAuthentication = user.isEmpty();
    QString text = driver.BuildConnectionString(windowsAuthentication);
    if (!windowsAuthentication)
        text += u';' + BuildOdbcConnectionString({ { u"UID"_s, user }, { u"PWD"_s, password } });
    TZubOdbcSession session;
    session.Open(text, 30);
    std::unique_ptr<IZubSqlCursor> cursor
        = session.Prepare(u"SELECT name FROM sysdatabases order by name"_s)->Execute({}, true);
    list.clear();
    while (cursor && !cursor->Eof()) {
        list.append(cursor->FieldValue(0).toString());
        cursor->Next();
    }
}
