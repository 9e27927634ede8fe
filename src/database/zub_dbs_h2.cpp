// The H2 driver: settings, connections, the two modes, linking of the local
// user tables, access switching of serialized mode, transactions and the
// poll timer. Statements and queries are in zub_dbs_h2_statements.cpp.

#include "database/zub_dbs_h2.h"

#include "database/database_logging.h"
#include "database/zub_h2_quietly.h"
#include "database/h2lock/zub_h2_lock_object.h"
#include "database/h2lock/zub_login_info.h"
#include "database/java/zub_java_bridge.h"
#include "database/java/zub_java_runtime.h"
#include "database/java/zub_jdbc.h"

#include "model/zub_data_dictionary.h"
#include "config/zub_config_nat_intf.h"
#include "foundation/core/zub_clock.h"
#include "foundation/core/zub_exception.h"
#include "foundation/io/zub_files.h"
#include "foundation/io/zub_folders.h"
#include "foundation/io/zub_wide_files.h"
#include "foundation/text/zub_format.h"
#include "ui/zub_interaction.h"
#include "ui/zub_translate.h"

#include <QDir>
#include <QFileInfo>
#include <QHostInfo>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace
{

QString JoinPath(const QString &folder, const QString &name)
{
    return QDir::cleanPath(folder + u'/' + name);
}

// Looks for the current storage format only; files of the former formats are checked in
// CreateDatabaseIfNotExists. With H2's split file system the first part keeps this plain name.
bool DatabaseFileExists(const QString &folder, const QString &name)
{
    return QFileInfo::exists(JoinPath(folder, name + u".mv.db"_s));
}

} // namespace

// --- connection texts ------------------------------------------------------------

QString H2UrlPrefix(TH2Mode mode, const QString &server, int port)
{
    if (mode == TH2Mode::h2Server)
        return u"jdbc:h2:ssl://%1:%2/split:"_s.arg(server).arg(port);
    return u"jdbc:h2:split:"_s;
}

QString H2UrlOptions(TH2Mode mode, bool write)
{
    // The H2 engine of today keeps one storage format and serves several
    // threads by itself: only the read-only access remains to be said.
    if (mode == TH2Mode::h2Serialized && !write)
        return u";ACCESS_MODE_DATA=r"_s;
    return QString();
}

// The parts must come in this order, as H2 takes everything after the first semicolon as settings.
// A path "/d/x" opened read-only with encryption begins
// "jdbc:h2:split:/d/x;CIPHER=AES;ACCESS_MODE_DATA=r". The encrypted flag must agree with the
// password: CIPHER makes H2 expect the two-part form that BuildH2Password builds.
QString BuildH2Url(
    const QString &prefix, const QString &path, const QString &options, bool encrypted)
{
    // The engine keeps the parsed statements of a session by their text
    // (eight unless told); opening an assembly alone runs some thirty
    // different ones, more than the driver's pool of prepared queries holds,
    // so a statement that comes back is parsed again unless the engine keeps
    // more of them.
    return prefix + path + (encrypted ? u";CIPHER=AES"_s : QString()) + options
        + u";MAX_LENGTH_INPLACE_LOB=131072;PAGE_SIZE=8192;QUERY_CACHE_SIZE="_s
        + QString::number(H2ParsedStatementsKept);
}

// For an encrypted database H2 wants the file password, a space and the user password in one text.
// The file password itself must therefore not contain a space.
QString BuildH2Password(const QString &filePassword, const QString &userPassword)
{
    return filePassword.isEmpty() ? userPassword : filePassword + u' ' + userPassword;
}

QString QuoteH2String(const QString &text)
{
    // Doubling the quote keeps it inside the literal: O'Neil becomes 'O''Neil'.
    QString quoted = text;
    quoted.replace(u'\'', u"''"_s);
    return u'\'' + quoted + u'\'';
}

QString QuoteH2Identifier(const QString &name)
{
    // Works like QuoteH2String with double quotes. A quoted name is case-sensitive in H2, so
    // callers pass names in the upper-case form in which unquoted names are stored.
    QString quoted = name;
    quoted.replace(u'"', u"\"\""_s);
    return u'"' + quoted + u'"';
}

// A local temporary link belongs to the session that made it and ends with it. Each new connection
// of the driver therefore has to link the local tables again.
QString BuildH2LinkStatement(const QString &linkName, const QString &sourceUrl,
    const QString &user, const QString &password, const QString &sourceTable)
{
    // "--hide--" keeps the statement, and so the password, out of H2's
    // error messages.
    return u"CREATE LOCAL TEMPORARY LINKED TABLE "_s + QuoteH2Identifier(linkName) + u"('org.h2.Driver', "_s
        + QuoteH2String(sourceUrl) + u", "_s + QuoteH2String(user) + u", "_s
        + QuoteH2String(password) + u", "_s + QuoteH2String(sourceTable) + u") --hide--"_s;
}

std::unique_ptr<TJDBCConnection> OpenH2Connection(
    const QString &url, const QString &user, const QString &password)
{
    auto connection = std::make_unique<TJDBCConnection>();
    connection->URL = url;
    connection->User = user;
    connection->Password = password;
    // This is the step that connects, so the three values must be set before it. When it raises,
    // the half-built connection object is freed and nothing is returned.
    connection->SetActive(true);
    return connection;
}

// --- poll object ---------------------------------------------------------------

TH2SerializedPollObject::TH2SerializedPollObject(TZubDbsDataBaseH2 *driver)
    : m_driver(driver)
    , m_lastActivity(ClockMs())
{
    m_timer.setInterval(h2::PollIntervalMs);
    // The tick runs from the event loop, and an exception must not pass through Qt's signal
    // delivery, so it ends here in the log. The driver pointer is not owned: the driver owns this
    // object and drops it before it tears down its connection.
    connect(&m_timer, &QTimer::timeout, this, [this] {
        try {
            m_driver->PollTick();
        } catch (const std::exception &e) {
            qCWarning(lcDatabase) << "H2 poll:" << GetExceptionMessage(e);
        }
    });
    m_timer.start();
}

void TH2SerializedPollObject::Touch()
{
    m_lastActivity = ClockMs();
}

// --- driver: settings ------------------------------------------------------------

TZubDbsDataBaseH2::TZubDbsDataBaseH2()
{
    SetDatabaseKind(u"H2Database"_s);
    SetPersistStringType(pstWideString);
}

TZubDbsDataBaseH2::~TZubDbsDataBaseH2()
{
    // The order matters. The local transaction is rolled back and open queries are taken offline
    // while their connections still exist, and the cached statements go before the connection they
    // were prepared on. The lock objects follow only after the connection is closed, since a lock
    // must cover the whole time the database files are open. Query handles that are left lose
    // their link back to the driver before they are freed.
    Quietly([this] { EndLocalTransaction(false); });
    Quietly([this] { TakeQueriesOffline(); });
    EmptyQueryCache();
    m_pollObject.reset();
    Quietly([this] { CloseConnection(); });
    m_dataLock.reset();
    m_localLock.reset();
    for (auto &entry : m_openQueries)
        entry.second->DetachOwner();
    m_openQueries.clear();
}

std::unique_ptr<TZubDbsDataBase> CreateH2Driver()
{
    return std::make_unique<TZubDbsDataBaseH2>();
}

QString TZubDbsDataBaseH2::SettingsPath(const QString &value) const
{
    // Keys may go deeper: "Verzeichnis\Data" is a value in a subkey of the driver's path.
    return GetConfigPath() + u'\\' + value;
}

QString TZubDbsDataBaseH2::ReadSecret(const QString &value) const
{
    IZubConfigNat *settings = Config() ? Config()->GetSettings() : nullptr;
    if (!settings)
        return QString();
    return GetSecretStore()->ReadSecret(*settings, SettingsPath(value));
}

void TZubDbsDataBaseH2::ReadSettings()
{
    IZubConfigNat *settings = Config() ? Config()->GetSettings() : nullptr;
    // Without settings the driver falls back to the serialized mode with the default user and no
    // file password, so the catalogue is opened unencrypted.
    if (!settings) {
        m_serverMode = false;
        m_server.clear();
        m_port = h2::DefaultPort;
        m_serverPath.clear();
        m_user = QString::fromUtf16(h2::DefaultUser);
        m_userPassword.clear();
        m_filePassword.clear();
        return;
    }
    m_serverMode = settings->ReadBool(SettingsPath(u"ServerMode"_s), false);
    m_server = settings->ReadString(SettingsPath(u"Server"_s), QString());
    m_port = settings->ReadInteger(SettingsPath(u"Port"_s), h2::DefaultPort);
    m_serverPath = settings->ReadString(SettingsPath(u"ServerPath"_s), QString());
    m_user = settings->ReadString(SettingsPath(u"User"_s), QString::fromUtf16(h2::DefaultUser));
    m_userPassword = ReadSecret(u"UserPassword"_s);
    // The value called "Password" is the file password that encrypts the catalogue; the user's own
    // is "UserPassword".
    m_filePassword = ReadSecret(u"Password"_s);
}

QString TZubDbsDataBaseH2::UserPassword() const
{
    if (!m_userPassword.isEmpty())
        return m_userPassword;
    // The server of several users is the administrator's: it never falls
    // back to the password every installation knows.
    if (m_serverMode) {
        throw QKException(
            TranslateW(u"!!Für den H2-Server ist kein Benutzerkennwort eingestellt"_s));
    }
    return QString::fromUtf16(h2::DefaultUserPassword);
}

void TZubDbsDataBaseH2::LoadDriverSettings()
{
    ReadTransactionSettings();
}

void TZubDbsDataBaseH2::ReadTransactionSettings()
{
    // Without settings, or without a stored value, the limit is 10000 rows.
    IZubConfigNat *settings = Config() ? Config()->GetSettings() : nullptr;
    SetMaxTransactionRows(
        settings ? settings->ReadInteger(SettingsPath(u"MaxTransactionRows"_s), 10000) : 10000);
}

void TZubDbsDataBaseH2::SaveTransactionSettings()
{
    if (IZubConfigNat *settings = Config() ? Config()->GetSettings() : nullptr)
        settings->WriteInteger(SettingsPath(u"MaxTransactionRows"_s), MaxTransactionRows());
}

bool TZubDbsDataBaseH2::IsUserDataTable(const QString &table) const
{
    // Without a configuration no table counts as user data, and RequestWriteAccess then treats
    // every named table as part of the catalogue.
    return Config() && Config()->IsUserDataTable(table);
}

const TZubDataBaseDescription *TZubDbsDataBaseH2::Dictionary() const
{
    return Config() ? Config()->GetDataDictionary() : nullptr;
}

// --- driver: paths ---------------------------------------------------------------

QString TZubDbsDataBaseH2::DataPath() const
{
    // The path is meant for the server's file system, so it is put together as text and not
    // cleaned by the rules of this computer.
    if (m_serverMode)
        return m_serverPath + u'/' + QString::fromUtf16(h2::DataName);
    return JoinPath(m_dataDir, QString::fromUtf16(h2::DataName));
}

QString TZubDbsDataBaseH2::LocalPath(const QString &folder) const
{
    // In server mode the folder argument is ignored; both databases lie in the one server path.
    if (m_serverMode)
        return m_serverPath + u'/' + QString::fromUtf16(h2::LocalName);
    return JoinPath(folder, QString::fromUtf16(h2::LocalName));
}

QString TZubDbsDataBaseH2::GetLocalDir() const
{
    // The lock object may work on a temporary copy of the local database, so the folder in use can
    // differ from m_localDir and can change when a lock is taken. Code that builds a path to the
    // local database asks here, after locking.
    if (!m_serverMode && m_localLock)
        return m_localLock->CurrentDir();
    return m_localDir;
}

// --- driver: connection -------------------------------------------------------------

std::unique_ptr<TJDBCConnection> TZubDbsDataBaseH2::OpenLocalConnection(bool write)
{
    // A direct connection to the local database, beside the links inside the catalogue connection.
    // It serves for listing tables, for metadata and for the local transaction. The local database
    // is never encrypted, hence the fixed false and the plain user password.
    const TH2Mode mode = GetMode();
    const QString url = BuildH2Url(H2UrlPrefix(mode, m_server, m_port), LocalPath(GetLocalDir()),
        H2UrlOptions(mode, write), false);
    return OpenH2Connection(url, m_user, UserPassword());
}

void TZubDbsDataBaseH2::ListLocalTables(
    QStringList &list, bool write, std::unique_ptr<TJDBCConnection> *keepOpen)
{
    // The names are kept per source, for example "host:9000/path" for a server. In serialized mode
    // the source is the configured folder and not the temporary copy in use, so a change of copy
    // does not make the list be read again.
    const QString source = m_serverMode
        ? m_server + u':' + QString::number(m_port) + u'/' + m_serverPath
        : m_localDir;
    if (source != m_localTableSource) {
        m_localTableNames.clear();
        m_localTableSource = source;
    }
    // An empty list counts as not read yet and is asked for again on each call. When the names are
    // already there no connection is opened, and keepOpen stays as the caller passed it.
    if (m_localTableNames.isEmpty()) {
        std::unique_ptr<TJDBCConnection> local = OpenLocalConnection(write);
        std::unique_ptr<TJDBCResultSet> tables = local->GetTables();
        QStringList names;
        while (!tables->IsEof()) {
            names.append(tables->GetStringByName(u"TABLE_NAME"_s));
            tables->Next();
        }
        // The result set has to go before the connection it was read from is closed or handed
        // over.
        tables.reset();
        if (keepOpen != nullptr)
            *keepOpen = std::move(local);
        else
            local.reset();
        m_localTableNames = names;
    }
    list.clear();
    const TZubDataBaseDescription *dictionary = Dictionary();
    // Only tables of the data dictionary get through; without a dictionary the result is empty
    // even though names were read.
    for (const QString &name : std::as_const(m_localTableNames)) {
        if (dictionary && dictionary->FindTable(name))
            list.append(name);
    }
}

void TZubDbsDataBaseH2::LinkLocalTable(const QString &folder, bool write, const QString &table)
{
    // Checked before the name goes into a statement, and before anything is changed.
    CheckPlainSqlName(table);
    const TH2Mode mode = GetMode();
    const QString sourceUrl = BuildH2Url(
        H2UrlPrefix(mode, m_server, m_port), LocalPath(folder), H2UrlOptions(mode, write), false);
    // Unquoted names in statements are read upper-case.
    const QString linkName = table.toUpper();
    // What is known about the schema is dropped whenever it can change: here, on unlinking, and on
    // opening or closing the connection.
    ForgetSchema();
    m_connection->ExecuteSQL(
        BuildH2LinkStatement(linkName, sourceUrl, m_user, UserPassword(), table.toUpper()));
    // A table can be linked again under the same name; one entry is enough for DetachLocalTables
    // to drop it.
    if (!m_linkedNames.contains(linkName))
        m_linkedNames.append(linkName);
}

TJDBCConnection &TZubDbsDataBaseH2::LocalMetaDataConnection()
{
    // Opened on first use, with the access the links were opened with. Detaching the local tables
    // or closing the connection drops it, so callers must not keep the reference across a change
    // of access.
    if (!m_localMetaData)
        m_localMetaData = OpenLocalConnection(m_localOpenedForWrite);
    return *m_localMetaData;
}

void TZubDbsDataBaseH2::LinkLocalTables(const QString &folder, bool write)
{
    QStringList present;
    // The connection that read the list stays open until the tables are
    // linked: their links find the local database open instead of opening it
    // once more after it closed.
    std::unique_ptr<TJDBCConnection> listing;
    ListLocalTables(present, write, &listing);
    if (const TZubDataBaseDescription *dictionary = Dictionary()) {
        for (int i = 0; i < dictionary->TableCount(); ++i) {
            const QString name = dictionary->GetTable(i)->Name;
            // A user table of the dictionary that the local database does not have yet is passed
            // over without a message.
            if (!IsUserDataTable(name) || !present.contains(name, Qt::CaseInsensitive))
                continue;
            // One table that cannot be linked is reported to the user and the rest are still
            // linked.
            try {
                LinkLocalTable(folder, write, name);
            } catch (const std::exception &e) {
                NotifyUser(GetExceptionMessage(e), mtError);
            }
        }
    }
    // Runs backwards because a table that can no longer be linked is removed from the list during
    // the loop, which shifts the entries behind it.
    for (qsizetype i = m_extraLinkedTables.size() - 1; i >= 0; --i) {
        try {
            LinkLocalTable(folder, write, m_extraLinkedTables.at(i));
        } catch (const std::exception &e) {
            qCDebug(lcDatabase) << "H2: prefixed table forgotten:" << GetExceptionMessage(e);
            m_extraLinkedTables.removeAt(i);
        }
    }
    m_localTablesLinked = true;
}

void TZubDbsDataBaseH2::DetachLocalTables()
{
    if (!m_localTablesLinked)
        return;
    // Cached statements and open queries may still use the links, so they are dealt with before
    // the links are dropped. The catalogue connection itself stays open, which makes this much
    // cheaper than CloseAndUnlock.
    EmptyQueryCache();
    TakeQueriesOffline();
    ForgetSchema();
    // Exactly the links this connection made, never names read elsewhere.
    if (m_connection) {
        for (const QString &name : std::as_const(m_linkedNames))
            Quietly([&] { m_connection->ExecuteSQL(u"drop table if exists "_s + QuoteH2Identifier(name)); });
    }
    m_linkedNames.clear();
    m_localTablesLinked = false;
    m_localOpenedForWrite = false;
    m_localMetaData.reset();
    // Last, because the links and the metadata connection hold the local database open; another
    // process may get at it as soon as the lock is gone.
    if (m_localLock)
        m_localLock->Unlock(false);
}

void TZubDbsDataBaseH2::AttachLocalTables(bool write)
{
    // The lock comes first: it decides which folder GetLocalDir returns on the line that links the
    // tables.
    if (!m_serverMode) {
        if (write)
            m_localLock->LockForWrite(m_localReadOnly);
        else
            m_localLock->LockForRead(m_localReadOnly);
    }
    LinkLocalTables(GetLocalDir(), write);
    // Set only after linking went through, so a failure does not pass for granted write access.
    m_localOpenedForWrite = write;
}

void TZubDbsDataBaseH2::BeginDatabaseTransaction()
{
    // Called both when a transaction starts and when a connection opens. A transaction may start
    // while the connection is closed, or the connection may be reopened for writing inside it;
    // either way the new connection must leave auto-commit.
    if (m_connection && m_transactionDepth > 0)
        m_connection->SetAutoCommit(false);
}

void TZubDbsDataBaseH2::OpenDatabases(bool dataWrite, bool localWrite)
{
    // Tells the error handling below which database was being opened when H2 reported it in use:
    // false means the catalogue, true the local tables.
    bool linking = false;
    try {
        if (!m_serverMode) {
            if (dataWrite)
                m_dataLock->LockForWrite(m_dataReadOnly);
            else
                m_dataLock->LockForRead(m_dataReadOnly);
            if (localWrite)
                m_localLock->LockForWrite(m_localReadOnly);
            else
                m_localLock->LockForRead(m_localReadOnly);
        }
        const TH2Mode mode = GetMode();
        // Only the catalogue can be encrypted, and it is exactly when a file password is set. The
        // same condition decides the form of the password in BuildH2Password.
        const QString url = BuildH2Url(H2UrlPrefix(mode, m_server, m_port), DataPath(),
            H2UrlOptions(mode, dataWrite), !m_filePassword.isEmpty());
        ForgetSchema();
        m_connection = OpenH2Connection(url, m_user, BuildH2Password(m_filePassword, UserPassword()));
        // One counter for all driver objects of the process: each successful opening gets a new
        // number, so a reopened connection can be told from the one before it.
        static quint64 connections = 0;
        m_connectionSerial = ++connections;
        linking = true;
        LinkLocalTables(m_serverMode ? m_serverPath : GetLocalDir(), m_serverMode || localWrite);
        linking = false;
        // Both flags are set only after both databases are usable; EnsureAccess trusts them when
        // it decides whether to reopen.
        m_dataOpenedForWrite = dataWrite;
        m_localOpenedForWrite = m_serverMode || localWrite;
        BeginDatabaseTransaction();
    } catch (const std::exception &e) {
        // The half-open connection is closed before the Java garbage is collected, so that its
        // files can be let go. The locks taken above are not given back here; that is left to the
        // callers.
        Quietly([this] { CloseConnection(); });
        ReleaseFailedOpenFiles();
        QString detail;
        // Only a Java error carries an engine code to compare. The in-use code gets an explanation
        // of its own; other errors are appended in brackets.
        if (const auto *java = dynamic_cast<const EQKJNIException *>(&e)) {
            if (java->ErrorCode == h2::ErrorDatabaseInUse) {
                detail = linking
                    ? TranslateW(u"!!Lokaltabellen werden schon exclusiv von einer anderer Instanz des Tessavos verwendet."_s)
                    : TranslateW(u"!!Datenbank wird wahrscheinlich bereits exklusiv benutzt."_s);
                IZubConfigNat *settings = Config() ? Config()->GetSettings() : nullptr;
                if (settings && settings->IsAuthoringMode()) {
                    detail += u"\r\n"_s
                        + TranslateW(u"!!Bitte beenden Sie alle Tessavo und starten Sie diese über den Menüpunkt \"Vorschau\" aus der Keldmar"_s);
                }
            } else {
                detail = u'(' + java->WideMessage() + u')';
            }
        } else {
            detail = u'(' + GetExceptionMessage(e) + u')';
        }
        const QString message
            = TranslateW(u"!!Datenbankanmeldung fehlgeschlagen"_s) + u"\r\n\r\n"_s + detail;
        // a wait for another process that the user ended stays one
        if (dynamic_cast<const EH2LockWaitAborted *>(&e) != nullptr)
            throw EH2LockWaitAborted(message);
        // The error leaves as a general one with a translated text, so callers can no longer ask
        // for the engine's error code.
        throw QKException(message);
    }
}

void TZubDbsDataBaseH2::EmptyQueryCache()
{
    QueryCache().Clear();
}

void TZubDbsDataBaseH2::CloseConnection()
{
    // The links are temporary and vanish with the session, so forgetting their names is enough and
    // no drop statements are needed. The locks are not touched; CloseAndUnlock deals with them.
    ForgetSchema();
    m_localMetaData.reset();
    m_localTablesLinked = false;
    m_linkedNames.clear();
    m_pendingWrites = false;
    if (m_connection) {
        // Moved out first, so that the driver no longer holds the connection even when closing it
        // raises.
        std::unique_ptr<TJDBCConnection> connection = std::move(m_connection);
        connection->SetActive(false);
    }
}

// Takes the driver back to having nothing open while it stays logged on; the next GetConnection
// opens again with whatever access is wanted then. The wanted access is kept on purpose, as
// EnsureAccess calls this in the middle of a switch to writing. Callers pass true after a failure
// and false on the normal path.
void TZubDbsDataBaseH2::CloseAndUnlock(bool shortWait)
{
    EmptyQueryCache();
    Quietly([this] { TakeQueriesOffline(); });
    Quietly([this] { CloseConnection(); });
    m_dataOpenedForWrite = false;
    m_localOpenedForWrite = false;
    if (m_dataLock)
        Quietly([&] { m_dataLock->Unlock(shortWait); });
    // What the transaction wrote to the local database is not committed
    // yet: its write lock stays until the transaction ends.
    if (m_localLock && !m_localTransaction)
        Quietly([&] { m_localLock->Unlock(shortWait); });
}

bool TZubDbsDataBaseH2::IsDatabaseWritable(const QString &folder, const QString &name)
{
    // A missing database in a writable folder counts as writable, since it can still be created.
    // One existing file that cannot be written is enough for false. SetConnected asks once per
    // log-on and keeps the answer until the next one.
    if (!IsDirectoryWritable(folder))
        return false;
    for (const QString &suffix : { u".mv.db"_s, u".h2.db"_s, u".data.db"_s, u".index.db"_s }) {
        const QString path = JoinPath(folder, name + suffix);
        if (QFileInfo::exists(path) && IsFileWriteLocked(path, true))
            return false;
    }
    return true;
}

void TZubDbsDataBaseH2::CreateDatabaseIfNotExists()
{
    if (m_serverMode) {
        throw QKException(
            u"Function TZubDbsDataBaseH2.CreateDatabaseIfNotExists are only in mode h2Serialized allowed"_s);
    }
    const bool dataMissing = !DatabaseFileExists(m_dataDir, QString::fromUtf16(h2::DataName));
    const bool localMissing = !DatabaseFileExists(GetLocalDir(), QString::fromUtf16(h2::LocalName));
    // A database of the former H2 format is not replaced by an empty one.
    const auto checkFormer = [](const QString &folder, const QString &name) {
        for (const QString &suffix : { u".h2.db"_s, u".data.db"_s }) {
            const QString path = JoinPath(folder, name + suffix);
            if (QFileInfo::exists(path)) {
                throw QKException(WideFormat(
                    TranslateW(u"!!Die Datenbank %s hat das Format einer älteren H2-Version und muss erst umgewandelt werden"_s),
                    { path }));
            }
        }
    };
    if (dataMissing)
        checkFormer(m_dataDir, QString::fromUtf16(h2::DataName));
    if (localMissing)
        checkFormer(GetLocalDir(), QString::fromUtf16(h2::LocalName));
    if (!dataMissing && !localMissing)
        return;
    qCInfo(lcDatabase) << "H2: creating" << (dataMissing ? "catalogue" : "")
                       << (localMissing ? "local database" : "");
    try {
        // H2 creates a missing embedded database when it is opened for writing. If only the local
        // one is missing, this opens the catalogue for reading and the local database for writing.
        OpenDatabases(dataMissing, localMissing);
    } catch (const EH2LockWaitAborted &) {
        throw;
    } catch (const std::exception &e) {
        // A missing catalogue was already opened for writing, so the second attempt below would
        // repeat the same call.
        if (dataMissing)
            throw;
        // A catalogue whose writing was never finished opens only for
        // writing, which finishes it.
        qCDebug(lcDatabase) << "H2: catalogue opens only for writing:" << GetExceptionMessage(e);
        CloseAndUnlock(true);
        OpenDatabases(true, localMissing);
    }
    // The databases are only created here; closing them lets the first real access open them with
    // the access it needs.
    CloseAndUnlock(false);
}

// The login arguments are not used: user and passwords come from the driver's settings. Opening in
// server mode connects at once with write access. In serialized mode it finds the folders, sets up
// the locks and creates missing databases before it opens them.
void TZubDbsDataBaseH2::SetConnected(
    bool open, QString &, QString &, bool, bool, bool)
{
    if (open == IsConnected())
        return;
    // All state of an earlier session is reset for both directions, so a log-on starts with
    // transaction depth 0 and no write access wanted.
    Quietly([this] { EndLocalTransaction(false); });
    EmptyQueryCache();
    m_transactionDepth = 0;
    m_wantDataWrite = false;
    m_wantLocalWrite = false;
    m_dataOpenedForWrite = false;
    m_localOpenedForWrite = false;
    m_pendingWrites = false;
    if (!open) {
        // The local lock is released before its clean-up, and both need the lock object, which is
        // dropped further down.
        if (m_localLock && !m_localReadOnly && !m_serverMode) {
            Quietly([this] { TakeQueriesOffline(); });
            Quietly([this] { CloseConnection(); });
            Quietly([this] { m_localLock->Unlock(false); });
            Quietly([this] { m_localLock->Cleanup(); });
        }
        m_pollObject.reset();
        Quietly([this] { TakeQueriesOffline(); });
        Quietly([this] { CloseConnection(); });
        m_dataLock.reset();
        m_localLock.reset();
        m_connected = false;
        return;
    }

    ReadSettings();
    LoadDriverSettings();
    try {
        if (m_serverMode) {
            m_dataReadOnly = false;
            m_localReadOnly = false;
            OpenDatabases(true, true);
        } else {
            IZubConfigNat *settings = Config() ? Config()->GetSettings() : nullptr;
            const QString dataDefault = u"Data"_s;
            m_dataDir = settings
                ? settings->ReadFileName(SettingsPath(u"Verzeichnis\\Data"_s), dataDefault)
                : dataDefault;
            // A relative folder such as the default "Data" is resolved against the current
            // directory once, so a later change of directory does not move the database.
            m_dataDir = QDir(m_dataDir).absolutePath();
            WideForceDirectories(m_dataDir);
            m_dataReadOnly = !IsDatabaseWritable(m_dataDir, QString::fromUtf16(h2::DataName));
            QString localDefault = settings
                ? settings->ReadFileName(SettingsPath(u"Verzeichnis\\Local"_s), dataDefault)
                : dataDefault;
            m_localDir = QDir(Config() ? Config()->GetH2LocalDirectory(localDefault) : localDefault)
                             .absolutePath();
            WideForceDirectories(m_localDir);
            m_localReadOnly = !IsDatabaseWritable(m_localDir, QString::fromUtf16(h2::LocalName));

            m_pollObject = std::make_unique<TH2SerializedPollObject>(this);
            m_dataLock = std::make_unique<TH2LockObject>();
            m_dataLock->SetDatabase(m_dataDir, QString::fromUtf16(h2::DataName));
            m_localLock = std::make_unique<TH2LockObject>();
            // Only the local database may be served from a temporary copy; the catalogue lock does
            // not get this permission.
            m_localLock->SetAllowTempCopy(true);
            m_localLock->SetDatabase(m_localDir, QString::fromUtf16(h2::LocalName));
            // The markers of processes that were killed would pile up.
            if (!m_dataReadOnly)
                m_dataLock->RemoveStaleMarkers();
            if (!m_localReadOnly)
                m_localLock->RemoveStaleMarkers();
            CreateDatabaseIfNotExists();
            // Opened right away rather than on first use, so that a database that cannot be opened
            // fails the log-on.
            EnsureAccessWithRecovery();
        }
    } catch (...) {
        // A failed log-on leaves no timer, connection or lock behind, and the driver stays
        // disconnected.
        m_pollObject.reset();
        CloseAndUnlock(true);
        m_dataLock.reset();
        m_localLock.reset();
        throw;
    }
    m_connected = true;
}

TJDBCConnection &TZubDbsDataBaseH2::GetConnection()
{
    if (!IsConnected())
        throw QKException(u"H2-Database is not connected"_s);
    // May close and reopen the connection to meet the access last asked for. A reference from an
    // earlier call can be dead afterwards, so callers fetch it again after each
    // RequestWriteAccess.
    EnsureAccessWithRecovery();
    if (!m_connection)
        throw QKException(u"H2-Database is not connected"_s);
    return *m_connection;
}

// --- access switching of serialized mode ---------------------------------------------

void TZubDbsDataBaseH2::RequestWriteAccess(const QString &table, const QString &prefix)
{
    if (m_serverMode)
        return;
    // With the prefix "X_" a table "X_Notes" is judged as "Notes", so a prefixed copy belongs to
    // the same database as its original.
    QString name = table;
    if (!prefix.isEmpty() && name.startsWith(prefix, Qt::CaseInsensitive))
        name = name.mid(prefix.size());
    // Without a table name it is unknown which database will be written, so both are asked for.
    // Nothing is opened yet; the switch happens in the next GetConnection.
    if (name.isEmpty()) {
        m_wantDataWrite = true;
        m_wantLocalWrite = true;
    } else if (IsUserDataTable(name)) {
        m_wantLocalWrite = true;
    } else {
        m_wantDataWrite = true;
    }
}

void TZubDbsDataBaseH2::EnsureAccess()
{
    if (m_serverMode) {
        if (!m_connection)
            OpenDatabases(true, true);
        return;
    }
    // Access is only ever raised here. Being open for writing while reading would do is left alone
    // until ReleaseWriteAccess.
    const bool reopenData = m_wantDataWrite && !m_dataOpenedForWrite;
    const bool relinkLocal = m_wantLocalWrite && !m_localOpenedForWrite;
    if ((reopenData || relinkLocal) && m_pendingWrites) {
        // Closing or unlinking now would commit or lose what the running
        // transaction wrote.
        throw QKException(TranslateW(
            u"!!Der Schreibzugriff auf die lokale Datenbank kann in der laufenden Transaktion nicht mehr angefordert werden"_s));
    }
    if (reopenData && InTransaction() && !m_localReadOnly) {
        // A catalogue write in a transaction takes the local database for
        // writing at once: relinking later would commit the catalogue rows.
        m_wantLocalWrite = true;
    }
    // Changing the catalogue's access needs a new connection, which takes the links with it; both
    // databases are then opened by OpenDatabases below. If only local write access is missing, the
    // catalogue connection stays, DetachLocalTables drops the links and AttachLocalTables makes
    // them anew for writing.
    if (reopenData)
        CloseAndUnlock(false);
    if (m_wantLocalWrite && !m_localOpenedForWrite)
        DetachLocalTables();
    if (m_connection && m_localTablesLinked)
        return;
    if (m_connection)
        AttachLocalTables(m_wantLocalWrite);
    else
        OpenDatabases(m_wantDataWrite, m_wantLocalWrite);
}

void TZubDbsDataBaseH2::EnsureAccessWithRecovery()
{
    // Kept because the attempts below raise the wanted access and ReleaseWriteAccess clears it;
    // the last attempt must run with what the caller asked for.
    const bool wantData = m_wantDataWrite;
    const bool wantLocal = m_wantLocalWrite;
    try {
        EnsureAccess();
        return;
    } catch (const EH2LockWaitAborted &) {
        // The user ended the wait for another process (or nobody answered
        // it): trying again would only make them wait once more.
        throw;
    } catch (const std::exception &e) {
        // With unsaved rows in the transaction the attempts below are out of the question, as they
        // begin by closing the connection.
        if (m_serverMode || HasPendingWrites())
            throw;
        qCDebug(lcDatabase) << "H2: open failed, trying with write access:" << GetExceptionMessage(e);
    }
    // A database that cannot be opened for reading (not created, or left
    // unfinished) may open for writing: the local one first, then both.
    bool recovered = false;
    CloseAndUnlock(true);
    m_wantLocalWrite = true;
    try {
        EnsureAccess();
        recovered = true;
    } catch (const std::exception &) {
        CloseAndUnlock(true);
        m_wantDataWrite = true;
        try {
            EnsureAccess();
            recovered = true;
        } catch (const std::exception &) {
            CloseAndUnlock(true);
        }
    }
    if (recovered)
        Quietly([this] { ReleaseWriteAccess(); });
    // Success with write access only repaired the databases. They are opened once more with the
    // access wanted at first, and when nothing helped, the error of this last attempt is the one
    // the caller sees.
    m_wantDataWrite = wantData;
    m_wantLocalWrite = wantLocal;
    try {
        EnsureAccess();
    } catch (...) {
        CloseAndUnlock(true);
        throw;
    }
}

void TZubDbsDataBaseH2::ReleaseFailedOpenFiles()
{
    // H2 keeps the file of a failed opening locked inside the VM until its
    // channel is collected; a second opening from this process would find it
    // "already in use".
    Quietly([] { CollectJavaGarbage(); });
}

void TZubDbsDataBaseH2::ReleaseWriteAccess()
{
    if (m_serverMode)
        return;
    // Closing for the catalogue also clears the local flag, so the second step then has nothing to
    // do. If only the local tables were open for writing, just their links are dropped and the
    // catalogue connection lives on. The next access opens for reading again.
    if (m_dataOpenedForWrite)
        CloseAndUnlock(false);
    if (m_localOpenedForWrite)
        DetachLocalTables();
    m_wantDataWrite = false;
    m_wantLocalWrite = false;
}

// --- transactions -----------------------------------------------------------------

void TZubDbsDataBaseH2::StartTransaction()
{
    // Levels are only counted. After two starts the depth is 2: the first Commit takes it to 1 and
    // does nothing else, and the second one writes.
    if (m_transactionDepth == 0) {
        ResetTransactionRows();
        m_pendingWrites = false;
    }
    ++m_transactionDepth;
    if (m_transactionDepth == 1)
        BeginDatabaseTransaction();
}

void TZubDbsDataBaseH2::Commit()
{
    if (m_transactionDepth == 1)
        ResetTransactionRows();
    if (m_transactionDepth > 0)
        --m_transactionDepth;
    if (m_transactionDepth > 0)
        return;
    // A failure leaves the rest to the caller's Rollback.
    if (m_connection) {
        // The catalogue is committed before the local transaction. If it raises, the depth is
        // already 0 and the local transaction is still open; Rollback also works at depth 0 and
        // ends both.
        m_connection->Commit();
        m_connection->SetAutoCommit(true);
    }
    EndLocalTransaction(true);
    m_pendingWrites = false;
    // Giving up write access after every outermost transaction lets other processes write. It also
    // closes the connection or the links, so the next statement opens them again.
    ReleaseWriteAccess();
}

void TZubDbsDataBaseH2::Rollback()
{
    ResetTransactionRows();
    // An inner level only ends: its statement failed as a whole, and the
    // caller of the outer level rolls the rest back.
    if (m_transactionDepth > 0)
        --m_transactionDepth;
    if (m_transactionDepth > 0)
        return;
    Quietly([this] { EndLocalTransaction(false); });
    if (m_connection) {
        Quietly([this] {
            // The rollback has to come first: in JDBC, switching auto-commit on commits a
            // transaction that is still running.
            m_connection->Rollback();
            m_connection->SetAutoCommit(true);
        });
    }
    m_pendingWrites = false;
    Quietly([this] { ReleaseWriteAccess(); });
}

bool TZubDbsDataBaseH2::IsLocalTable(const QString &table) const
{
    // The extra linked tables are local too, though their prefixed names are not user tables by
    // themselves. An empty name counts as not local.
    return !table.isEmpty()
        && (IsUserDataTable(table) || m_extraLinkedTables.contains(table, Qt::CaseInsensitive));
}

void TZubDbsDataBaseH2::BeginLocalTransaction()
{
    // The write access first: in serialized mode it takes the local
    // database's write lock, which then lasts until the transaction ends.
    GetConnection();
    // Outside a transaction no second connection is opened; inside one, the first call opens it
    // and later calls find it there.
    if (m_localTransaction || !InTransaction())
        return;
    std::unique_ptr<TJDBCConnection> local = OpenLocalConnection(true);
    local->SetAutoCommit(false);
    // Handed to the member only after auto-commit is off, so m_localTransaction never holds a
    // connection that commits by itself.
    m_localTransaction = std::move(local);
}

void TZubDbsDataBaseH2::EndLocalTransaction(bool commit)
{
    if (!m_localTransaction)
        return;
    // Open queries on local tables may read from the connection that is about to close, so they
    // are taken offline first.
    for (auto &entry : m_openQueries) {
        if (IsLocalTable(entry.second->TableName()))
            Quietly([&] { entry.second->TakeOffline(); });
    }
    // Moved out at once, so the transaction counts as ended even when the commit raises. The
    // failed commit is then rolled back and the error goes on to the caller.
    std::unique_ptr<TJDBCConnection> local = std::move(m_localTransaction);
    try {
        if (commit)
            local->Commit();
        else
            local->Rollback();
    } catch (...) {
        Quietly([&] { local->Rollback(); });
        Quietly([&] { local->SetActive(false); });
        throw;
    }
    Quietly([&] { local->SetActive(false); });
}

TJDBCConnection &TZubDbsDataBaseH2::ConnectionFor(const QString &table)
{
    // Called for local tables as well, because it brings about the access asked for. While a local
    // transaction runs, local tables are read through its own connection, which sees the rows it
    // has not committed yet; all other tables use the catalogue connection.
    TJDBCConnection &connection = GetConnection();
    if (m_localTransaction && IsLocalTable(table))
        return *m_localTransaction;
    return connection;
}

// --- poll timer -----------------------------------------------------------------------

void TZubDbsDataBaseH2::PollTick()
{
    if (!m_pollObject)
        return;
    if (!IsOpen()) {
        // While nothing is open the idle time starts afresh on each tick, so a connection opened
        // later gets its full time.
        m_pollObject->Touch();
        return;
    }
    // A transaction keeps its connection: closing would lose its rows.
    if (InTransaction())
        return;
    // Only the files are let go here; the driver stays logged on and the next access opens them
    // again. Open queries prevent the idle closing, but not the steps below, where another process
    // is waiting.
    if (!HasOpenQueries() && ClockMs() - m_pollObject->LastActivity() > h2::IdleCloseMs) {
        qCDebug(lcDatabase) << "H2: closing the idle connection";
        CloseAndUnlock(false);
        if (m_localLock && !m_localReadOnly)
            m_localLock->Cleanup();
        return;
    }
    if (m_dataLock && m_dataLock->IsWriterWaiting()) {
        CloseAndUnlock(false);
        return;
    }
    // A writer waiting for the local database needs only that one, so the catalogue connection is
    // kept. A writer waiting for the catalogue, above, makes the driver close both.
    if (m_localLock && m_localLock->IsWriterWaiting()) {
        DetachLocalTables();
        return;
    }
    // True means the links point to a copy that has been replaced. They are dropped here and made
    // for the new copy on the next access.
    if (m_localLock && m_localLock->RefreshCurrentCopy(false))
        DetachLocalTables();
}

// --- small overrides ------------------------------------------------------------------

quint8 TZubDbsDataBaseH2::GetCapabilities() const
{
    return TZubDbsDataBaseSQL::GetCapabilities() | 0x34;
}

bool TZubDbsDataBaseH2::CanChangeStructure() const
{
    return m_serverMode || !m_dataReadOnly;
}

QString TZubDbsDataBaseH2::ToLikePattern(const QString &text) const
{
    QString escaped = text;
    // The backslash has to be doubled first, or the ones added for % and _ would be doubled as
    // well. "5%_a" becomes "5\%\_a", which finds these characters literally.
    escaped.replace(u"\\"_s, u"\\\\"_s).replace(u"%"_s, u"\\%"_s).replace(u"_"_s, u"\\_"_s);
    return TZubDbsDataBaseSQL::ToLikePattern(escaped);
}

QString TZubDbsDataBaseH2::GetLikeEscape(const QString &op) const
{
    // The backslash is H2's default escape character; said anyway, so that
    // no database setting can change what the pattern means.
    return op.compare(u"like"_s, Qt::CaseInsensitive) == 0 ? u" escape '\\'"_s : QString();
}

int TZubDbsDataBaseH2::GetSizeLimit(quint8 kind) const
{
    switch (kind) {
    case 0:
        return 600;
    case 1:
        return 2000;
    default:
        return -1;
    }
}

bool TZubDbsDataBaseH2::GetPassword(QString &password) const
{
    // This is the file password, not the user's. False means that the catalogue is not encrypted.
    password = ReadSecret(u"Password"_s);
    return !password.isEmpty();
}

void TZubDbsDataBaseH2::AddDriverInfo(QStringList &lines) const
{
    TZubDbsDataBaseSQL::AddDriverInfo(lines);
    // Asking for the version can open the databases, so this const method may change the driver's
    // state; it raises while the driver is not connected.
    auto *self = const_cast<TZubDbsDataBaseH2 *>(this);
    lines.append(u"VERSION="_s + self->GetConnection().GetDatabaseProductVersion());
    lines.append(WideFormat(u"Max Java-Memory= %d MB"_s, { GetJavaVMHeapLimitMB() }));
}

namespace
{
// 0 unknown, 1 available, 2 not available.
int g_driverAvailable = 0;
} // namespace

bool TZubDbsDataBaseH2::IsDriverAvailable() const
{
    // The answer is kept for the whole process once a jar was examined. While no jar is found the
    // value stays 0 and the next call looks again.
    if (g_driverAvailable == 0) {
        // The engine's jar of the system, accepted by its version: this
        // driver speaks H2 2.x.
        const QString jar = SystemH2JarPath();
        if (!jar.isEmpty() && QFileInfo::exists(jar)) {
            // Links are followed first, because a plain link name carries no version; only the
            // file behind it does. Major number 2 or higher gives 1, a lower one or an unexpected
            // file name gives 2.
            const QString target = QFileInfo(jar).canonicalFilePath();
            static const QRegularExpression version(uR"(h2-(\d+)\.(\d+)\.(\d+)\.jar$)"_s);
            const QRegularExpressionMatch match = version.match(target);
            g_driverAvailable = match.hasMatch() && match.captured(1).toInt() >= 2 ? 1 : 2;
        }
    }
    return g_driverAvailable == 1;
}

bool TZubDbsDataBaseH2::IsSameDatabase(const TZubDbsDataBase &other) const
{
    const auto *h2 = dynamic_cast<const TZubDbsDataBaseH2 *>(&other);
    if (!h2)
        return false;
    struct TPlace {
        bool ServerMode;
        QString Server;
        QString ServerPath;
        QString DataDir;
    };
    // Both sides are read from the settings and not from the members, so drivers that were never
    // connected can be compared as well.
    const auto read = [](const TZubDbsDataBaseH2 &driver) {
        TPlace place { false, QString(), u"Data"_s, u"Data"_s };
        IZubConfigNat *settings = driver.Config() ? driver.Config()->GetSettings() : nullptr;
        if (settings) {
            place.ServerMode = settings->ReadBool(driver.SettingsPath(u"ServerMode"_s), false);
            place.Server = settings->ReadString(driver.SettingsPath(u"Server"_s), QString());
            place.ServerPath
                = settings->ReadFileName(driver.SettingsPath(u"ServerPath"_s), u"Data"_s);
            place.DataDir
                = settings->ReadFileName(driver.SettingsPath(u"Verzeichnis\\Data"_s), u"Data"_s);
        }
        // Names and paths are compared without regard to case.
        place.Server = place.Server.toUpper();
        place.ServerPath = place.ServerPath.toUpper();
        place.DataDir = place.DataDir.toUpper();
        return place;
    };
    const TPlace mine = read(*this);
    const TPlace theirs = read(*h2);
    const QString computer = QHostInfo::localHostName().toUpper();
    if (!mine.ServerMode && !theirs.ServerMode)
        return mine.DataDir == theirs.DataDir;
    if (mine.ServerMode && theirs.ServerMode)
        return mine.Server == theirs.Server && mine.ServerPath == theirs.ServerPath;
    // One driver uses a server and the other opens files directly. They share a database if the
    // server runs on this computer and its path equals the other's folder: server "HOST1" with
    // path "D:/X" matches the folder "d:/x" on the computer "host1".
    if (mine.ServerMode)
        return mine.Server == computer && mine.ServerPath == theirs.DataDir;
    return theirs.Server == computer && mine.DataDir == theirs.ServerPath;
}

void TZubDbsDataBaseH2::DeleteDatabaseFiles()
{
    // The names read earlier would otherwise still be linked after the files are gone. In server
    // mode this is all that happens, as the server's files are left alone.
    m_localTableNames.clear();
    IZubConfigNat *settings = Config() ? Config()->GetSettings() : nullptr;
    if (!settings || settings->ReadBool(SettingsPath(u"ServerMode"_s), false))
        return;
    const QString dataDir
        = settings->ReadFileName(SettingsPath(u"Verzeichnis\\Data"_s), u"Data"_s);
    const QString localDefault
        = settings->ReadFileName(SettingsPath(u"Verzeichnis\\Local"_s), u"Data"_s);
    const QString localDir = Config()->GetH2LocalDirectory(localDefault);
    // The engine's files only: the lock files may be held by another process.
    const auto remove = [](const QString &folder, const QString &name) {
        // The star after ".mv.db" also takes the further parts of a split database, whose names
        // continue after that suffix.
        for (const QString &suffix : { u".mv.db*"_s, u".trace.db"_s, u".h2.db"_s, u".data.db"_s,
                 u".index.db"_s, u".lock.db"_s })
            DeleteFiles(folder, name + suffix, false, false);
        const QString lobs = JoinPath(folder, name + u".lobs.db"_s);
        if (QFileInfo::exists(lobs))
            DeleteFiles(lobs, u"*.lob.db"_s, true, true);
    };
    remove(dataDir, QString::fromUtf16(h2::DataName));
    remove(localDir, QString::fromUtf16(h2::LocalName));
}
