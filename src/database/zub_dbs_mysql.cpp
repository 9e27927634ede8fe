// The MySQL driver: settings, login and session, session information,
// transactions and the conversion of texts for the session. Queries and
// writes are in zub_dbs_mysql_statements.cpp, the tables in
// zub_dbs_mysql_tables.cpp.

#include "database/zub_dbs_mysql.h"

#include "database/h2lock/zub_login_info.h"
#include "database/h2lock/zub_login_prompt.h"
#include "database/zub_dbs_mysql_logging.h"
#include "database/zub_mysql_client.h"

#include "config/zub_config_nat_intf.h"
#include "config/zub_config_routines.h"
#include "foundation/core/zub_codepage.h"
#include "foundation/core/zub_exception.h"
#include "foundation/io/zub_files.h"
#include "ui/zub_interaction.h"
#include "ui/zub_translate.h"

#include <QStringDecoder>

using namespace Qt::StringLiterals;

namespace
{

// Runs a step whose failure does not matter (reading server variables).
template <typename F> void Quietly(F &&step)
{
    try {
        step();
    } catch (const std::exception &e) {
        qCDebug(lcDatabaseMySQL) << "ignored:" << GetExceptionMessage(e);
    }
}

bool IsValidUtf8(const QByteArray &bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(bytes); // decoding happens on conversion
    return !decoder.hasError();
}

} // namespace

// --- free routines ---------------------------------------------------------------

bool IsUnicodeCollation(const QString &collation)
{
    const QString charset = collation.section(u'_', 0, 0).toLower();
    for (const QString &prefix : { u"utf8"_s, u"ucs2"_s, u"utf16"_s, u"utf32"_s }) {
        if (charset.startsWith(prefix))
            return true;
    }
    return false;
}

int InsertRowsPerStatement(int fieldCount, int parameterLimit)
{
    return fieldCount > 0 ? std::max(1, parameterLimit / fieldCount) : 1;
}

qint64 MaxBlobSizeOfPacket(const QString &maxAllowedPacket)
{
    bool ok = false;
    qint64 packet = maxAllowedPacket.trimmed().toLongLong(&ok);
    if (!ok)
        packet = mysqldac::DefaultMaxAllowedPacket;
    return packet - mysqldac::BlobSizeReserve;
}

bool CheckMySQLServerVersion(const QString &serverVersion, const QString &minimumVersion)
{
    // "5.0.10-log" must not compare as text after its third dot.
    return CheckDbmsVersion(MySQLVersionNumber(serverVersion), minimumVersion);
}

// --- driver: life cycle and settings -------------------------------------------------

TZubDbsDataBaseMySQLDAC::TZubDbsDataBaseMySQLDAC()
{
    SetDatabaseKind(QString::fromUtf16(mysqldac::Kind));
    SetPersistStringType(pstUTF8String);
}

TZubDbsDataBaseMySQLDAC::~TZubDbsDataBaseMySQLDAC()
{
    // Queries still held by callers keep their rows but lose the driver.
    for (auto &entry : m_openQueries)
        entry.second->DetachOwner();
    m_openQueries.clear();
    QueryCache().Clear();
    m_connection.reset();
}

std::unique_ptr<TZubDbsDataBase> CreateMySQLDriver()
{
    return std::make_unique<TZubDbsDataBaseMySQLDAC>();
}

QString TZubDbsDataBaseMySQLDAC::SettingsPath(const QString &value) const
{
    return GetConfigPath() + u'\\' + value;
}

void TZubDbsDataBaseMySQLDAC::LoadSettings()
{
    IZubConfigNat *settings = Config() ? Config()->GetSettings() : nullptr;
    if (!settings)
        return;
    m_host = settings->ReadString(SettingsPath(u"Host"_s), QString());
    m_database = settings->ReadString(SettingsPath(u"Database"_s), QString());
    SetMaxTransactionRows(settings->ReadInteger(SettingsPath(u"MaxTransactionRows"_s), 0));
    m_supportTransactions = settings->ReadBool(SettingsPath(u"SupportTransactions"_s), false);
    m_port = settings->ReadInteger(SettingsPath(u"Port"_s), mysqldac::DefaultPort);
    SetPersistStringType(StringToQKPersistStringType(
        settings->ReadString(SettingsPath(u"PersistStringType"_s), u"pstUTF8String"_s)));
}

void TZubDbsDataBaseMySQLDAC::SaveSettings()
{
    IZubConfigNat *settings = Config() ? Config()->GetSettings() : nullptr;
    if (!settings)
        return;
    settings->WriteString(SettingsPath(u"Host"_s), m_host);
    settings->WriteString(SettingsPath(u"Database"_s), m_database);
    settings->WriteInteger(SettingsPath(u"MaxTransactionRows"_s), MaxTransactionRows());
    settings->WriteBool(SettingsPath(u"SupportTransactions"_s), m_supportTransactions);
    settings->WriteInteger(SettingsPath(u"Port"_s), m_port);
    settings->WriteString(
        SettingsPath(u"PersistStringType"_s), QKPersistStringTypeToString(PersistStringType()));
}

// --- driver: connection and session ------------------------------------------------------

bool TZubDbsDataBaseMySQLDAC::IsConnected() const
{
    return m_connection && m_connection->IsOpen();
}

TMySQLConnection &TZubDbsDataBaseMySQLDAC::Connection() const
{
    if (!IsConnected())
        throw QKDBException(u"MySQL-Database is not connected"_s);
    return *m_connection;
}

void TZubDbsDataBaseMySQLDAC::CloseSession()
{
    // The statements go before their connection.
    QueryCache().Clear();
    m_inTransaction = false;
    if (m_connection)
        m_connection->Close();
}

bool TZubDbsDataBaseMySQLDAC::OpenSession(QString &user, QString &password)
{
    SetLogin(user, password);
    PrepareLogon();
    TMySQLConnection::TParams params;
    params.Host = m_host;
    params.Port = m_port;
    params.Database = m_database;
    params.User = user;
    params.Password = password;
    if (!m_connection)
        m_connection = std::make_unique<TMySQLConnection>();
    m_connection->Open(params);

    m_prepareStatements = false;
    m_bytesPerChar = 1;
    m_innoDBState = 0;
    m_serverVersion = ShowVariable(u"version"_s);
    if (!CheckMySQLServerVersion(m_serverVersion)) {
        CloseSession();
        return false;
    }
    try {
        m_prepareStatements = true;
        m_connection->Execute(u"SET NAMES utf8mb4"_s);
        // Strict mode: a value that does not fit fails instead of being
        // cut or having its characters replaced.
        m_connection->Execute(
            u"SET SESSION sql_mode = CONCAT_WS(',', NULLIF(@@SESSION.sql_mode, ''), 'STRICT_ALL_TABLES')"_s);
        m_bytesPerChar = m_connection->SessionCharacterWidth();
    } catch (...) {
        CloseSession();
        throw;
    }
    // The catalogue's tables have many text columns: with four bytes per
    // character their widest possible row would exceed an InnoDB page, which
    // InnoDB's strict mode refuses at creation. Rows that really are that
    // large still fail when written.
    Quietly([this] { m_connection->Execute(u"SET SESSION innodb_strict_mode = OFF"_s); });
    qCDebug(lcDatabaseMySQL) << "connected to" << m_host << m_port << m_database << "server"
                             << m_serverVersion;
    return true;
}

void TZubDbsDataBaseMySQLDAC::SetConnected(
    bool open, QString &user, QString &password, bool askLogin, bool silent, bool useStoredLogin)
{
    if (open == IsConnected())
        return;
    CloseSession();
    if (!open)
        return;

    LoadSettings();
    bool showDialog = askLogin;
    if (useStoredLogin) {
        IZubConfigNat *settings = Config() ? Config()->GetSettings() : nullptr;
        bool windowsAuthentication = false;
        if (ReadStoredLogin(settings, DatabaseKind(), user, windowsAuthentication, password))
            showDialog = false;
    }
    for (;;) {
        if (showDialog
            && !GetLoginPrompt()->AskDatabaseLogin(
                DatabaseKind(), m_host, m_database, user, password))
            return;
        try {
            OpenSession(user, password);
            return;
        } catch (const std::exception &e) {
            CloseSession();
            qCDebug(lcDatabaseMySQL) << "login failed:" << GetExceptionMessage(e);
            if (silent)
                return;
            if (showDialog) {
                NotifyUser(TranslateW(u"!!Datenbankanmeldung fehlgeschlagen"_s) + u"\r\n("_s
                        + GetExceptionMessage(e) + u')',
                    mtInformation);
            }
            // The dialog once more, with the values last entered.
            showDialog = true;
        }
    }
}

void TZubDbsDataBaseMySQLDAC::ShowVariable(const QString &name, QString &result)
{
    if (!IsConnected())
        return;
    Quietly([&] {
        CheckPlainSqlName(name);
        const std::unique_ptr<TMySQLDACAbfrageObjekt> query
            = NewQuery(u"SHOW VARIABLES LIKE '"_s + name + u'\'');
        query->Open();
        const int column = query->FieldIndex(u"Value"_s);
        if (!query->Eof() && column >= 0) {
            const QByteArray *value = query->Value(column);
            result = value ? QString::fromUtf8(*value) : QString();
        }
    });
}

QString TZubDbsDataBaseMySQLDAC::ShowVariable(const QString &name)
{
    QString result;
    ShowVariable(name, result);
    return result;
}

bool TZubDbsDataBaseMySQLDAC::HasInnoDB()
{
    if (m_innoDBState == 0) {
        m_innoDBState = 2;
        if (CompareVersions(MySQLVersionNumber(m_serverVersion), u"5.6.0"_s) > 0) {
            Quietly([this] {
                const std::unique_ptr<TMySQLDACAbfrageObjekt> query = NewQuery(
                    u"select TRANSACTIONS from INFORMATION_SCHEMA.ENGINES where ENGINE = 'InnoDB'"_s);
                query->Open();
                const QByteArray *value = query->Eof() ? nullptr : query->Value(0);
                if (value && *value == "YES")
                    m_innoDBState = 1;
            });
        } else if (ShowVariable(u"have_innodb"_s) == u"YES"_s) {
            m_innoDBState = 1;
        }
    }
    return m_innoDBState == 1;
}

bool TZubDbsDataBaseMySQLDAC::AllTablesUnicode()
{
    if (!IsConnected())
        return false;
    const std::unique_ptr<TMySQLDACAbfrageObjekt> query = NewQuery(
        u"select distinct TABLE_COLLATION from INFORMATION_SCHEMA.TABLES where TABLE_SCHEMA = :schema"_s);
    query->Statement().SetText(u"schema"_s, m_database.toUtf8());
    query->Open();
    for (; !query->Eof(); query->Next()) {
        // Views have no collation of their own.
        const QByteArray *collation = query->Value(0);
        if (collation && !IsUnicodeCollation(QString::fromUtf8(*collation)))
            return false;
    }
    return true;
}

QString TZubDbsDataBaseMySQLDAC::CaseInsensitiveCollation() const
{
    // The Unicode 5.2 collation tells the characters beyond the first
    // 65536 apart; the older one weighs them all alike.
    if (!m_serverVersion.isEmpty()
        && CompareVersions(MySQLVersionNumber(m_serverVersion), u"5.6"_s) >= 0)
        return u"utf8mb4_unicode_520_ci"_s;
    return u"utf8mb4_unicode_ci"_s;
}

void TZubDbsDataBaseMySQLDAC::AddDriverInfo(QStringList &lines) const
{
    TZubDbsDataBaseSQL::AddDriverInfo(lines);
    auto *self = const_cast<TZubDbsDataBaseMySQLDAC *>(this);
    lines.append(u"version="_s + m_serverVersion);
    bool innoDB = false;
    Quietly([&] { innoDB = self->HasInnoDB(); });
    lines.append(u"have_innodb="_s + (innoDB ? u"True"_s : u"False"_s));
    bool unicode = false;
    Quietly([&] { unicode = self->AllTablesUnicode(); });
    lines.append(u"all tables are Unicode= "_s + TranslateW(unicode ? u"!!Ja"_s : u"!!Nein"_s));
}

// --- small overrides ----------------------------------------------------------------------

quint8 TZubDbsDataBaseMySQLDAC::GetCapabilities() const
{
    quint8 capabilities = TZubDbsDataBaseSQL::GetCapabilities() | DriverCapability::PartsSearch;
    if (m_bytesPerChar == 1)
        capabilities &= quint8(~DriverCapability::Basic);
    return capabilities;
}

bool TZubDbsDataBaseMySQLDAC::IsUnicodeTable(const QString &) const
{
    return m_bytesPerChar > 1;
}

bool TZubDbsDataBaseMySQLDAC::GetFieldInfo(const QString &table, const QString &field,
    quint8 &fieldType, int &size, bool &caseInsensitive, bool inCharacters)
{
    if (!TZubDbsDataBaseSQL::GetFieldInfo(
            table, field, fieldType, size, caseInsensitive, inCharacters))
        return false;
    // The map holds text widths in characters; in bytes each takes the
    // session's widest character.
    if (!inCharacters && fieldType == FeldTyp::String)
        size *= m_bytesPerChar;
    return true;
}

qint64 TZubDbsDataBaseMySQLDAC::GetMaxBlobSize() const
{
    auto *self = const_cast<TZubDbsDataBaseMySQLDAC *>(this);
    return MaxBlobSizeOfPacket(self->ShowVariable(u"max_allowed_packet"_s));
}

int TZubDbsDataBaseMySQLDAC::GetSizeLimit(quint8 kind) const
{
    switch (kind) {
    case 0:
        return 1024;
    case 1:
        return mysqldac::InsertParamLimit;
    default:
        return -1;
    }
}

bool TZubDbsDataBaseMySQLDAC::IsSameDatabase(const TZubDbsDataBase &other) const
{
    const auto *mysql = dynamic_cast<const TZubDbsDataBaseMySQLDAC *>(&other);
    return mysql && mysql->m_host == m_host && mysql->m_database == m_database
        && mysql->m_port == m_port;
}

QString TZubDbsDataBaseMySQLDAC::ToLikePattern(const QString &text) const
{
    QString escaped = text;
    escaped.replace(u"\\"_s, u"\\\\"_s).replace(u"%"_s, u"\\%"_s).replace(u"_"_s, u"\\_"_s);
    return TZubDbsDataBaseSQL::ToLikePattern(escaped);
}

// --- transactions ---------------------------------------------------------------------------

void TZubDbsDataBaseMySQLDAC::StartTransaction()
{
    ResetTransactionRows();
    Connection().Execute(u"START TRANSACTION"_s);
    m_inTransaction = true;
}

void TZubDbsDataBaseMySQLDAC::Commit()
{
    ResetTransactionRows();
    m_inTransaction = false;
    Connection().Commit();
}

void TZubDbsDataBaseMySQLDAC::Rollback()
{
    ResetTransactionRows();
    m_inTransaction = false;
    Connection().Rollback();
}

// --- texts for the session -------------------------------------------------------------------

QByteArray TZubDbsDataBaseMySQLDAC::StoredToSession(const QString &stored) const
{
    if (PersistStringType() == pstUTF8String) {
        const QByteArray bytes = WideToCp1252(stored);
        if (Cp1252ToWide(bytes) == stored && IsValidUtf8(bytes))
            return bytes;
    }
    return stored.toUtf8();
}

QString TZubDbsDataBaseMySQLDAC::SessionToStored(const QByteArray &bytes) const
{
    if (PersistStringType() == pstUTF8String)
        return Cp1252ToWide(bytes);
    return QString::fromUtf8(bytes);
}

QString TZubDbsDataBaseMySQLDAC::ReadFieldText(const IZubDataset &dataset, int index) const
{
    const QVariant value = dataset.FieldValue(index);
    if (value.isNull())
        return QString();
    return FromSessionText(value.toByteArray());
}
