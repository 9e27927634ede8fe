// The Oracle driver: settings, log-on, transactions, names, tnsnames.ora and
// the client test. Statements and queries are in
// zub_dbs_oracle_statements.cpp.

#include "database/zub_dbs_oracle.h"

#include "database/database_logging.h"
#include "database/h2lock/zub_login_info.h"
#include "database/h2lock/zub_login_prompt.h"
#include "database/zub_odbc.h"

#include "config/zub_config_nat_intf.h"
#include "foundation/core/zub_exception.h"
#include "foundation/io/zub_files.h"
#include "ui/zub_interaction.h"
#include "ui/zub_translate.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <optional>

using namespace Qt::StringLiterals;

namespace
{
// Empty means that the drivers have not been looked through yet, which differs from false, the
// result of a search without a match.
std::optional<bool> g_clientAvailable;
} // namespace

void PrepareOracleEnvironment()
{
    // Texts are stored as UTF-8: the client must speak it.
    qputenv("NLS_LANG", "AMERICAN_AMERICA.UTF8");
    // The next IsOracleClientAvailable looks through the drivers again. NLS_LANG is read when the
    // Oracle client starts up in the process, so this has to run before the first connection.
    g_clientAvailable.reset();
}

QString FindOracleOdbcDriver()
{
    const QStringList drivers = ListOdbcDrivers();
    // The first driver whose name contains "oracle" wins, in the order of ListOdbcDrivers; an
    // empty result means there is none.
    for (const QString &name : drivers) {
        if (name.contains(u"oracle"_s, Qt::CaseInsensitive))
            return name;
    }
    return QString();
}

bool IsOracleClientAvailable()
{
    // The result is kept for the life of the process or until PrepareOracleEnvironment, so a
    // driver installed in the meantime is not noticed before that.
    if (!g_clientAvailable)
        g_clientAvailable = !FindOracleOdbcDriver().isEmpty();
    return *g_clientAvailable;
}

// Collects the text outside parentheses in pending and takes it as alias names when an equals sign
// follows. In "SALES, TEST = (DESCRIPTION = (X = 1))" the first "=" is met at depth 0 and yields
// SALES and TEST; the others lie inside parentheses and are skipped.
QStringList ReadTnsNamesAliases(QIODevice &file)
{
    QStringList aliases;
    int depth = 0;
    QString pending;
    const QString text = QString::fromUtf8(file.readAll());
    const QStringList lines = text.split(u'\n');
    for (const QString &rawLine : lines) {
        QString line = rawLine;
        // A comment is cut off before the characters are counted, so a parenthesis in it cannot
        // upset the depth.
        const qsizetype comment = line.indexOf(u'#');
        if (comment >= 0)
            line.truncate(comment);
        for (const QChar ch : std::as_const(line)) {
            if (ch == u'(') {
                ++depth;
            } else if (ch == u')') {
                // A surplus closing parenthesis must not push the depth below 0, or the aliases
                // after it would no longer be seen at depth 0.
                depth = qMax(0, depth - 1);
            } else if (depth == 0) {
                if (ch == u'=') {
                    // "A, B = (...)" names two aliases of one entry.
                    const QStringList names = pending.split(u',');
                    for (const QString &name : names) {
                        const QString alias = name.trimmed();
                        // Aliases that differ just in case count as one, and the first spelling
                        // stays.
                        if (!alias.isEmpty() && !aliases.contains(alias, Qt::CaseInsensitive))
                            aliases.append(alias);
                    }
                    pending.clear();
                } else {
                    pending += ch;
                }
            }
        }
        // The line break becomes a blank, so words on two lines do not run together. An alias may
        // thus stand on the line before its equals sign; trimmed() removes the surplus blanks and
        // a carriage return.
        if (depth == 0)
            pending += u' ';
    }
    return aliases;
}

// TNS_ADMIN takes precedence over the network/admin folder below ORACLE_HOME. A folder without the
// file is passed over, so a TNS_ADMIN that leads nowhere does not hide the second place.
QString FindTnsNamesFile()
{
    QStringList folders;
    const QString tnsAdmin = qEnvironmentVariable("TNS_ADMIN");
    if (!tnsAdmin.isEmpty())
        folders.append(tnsAdmin);
    const QString home = qEnvironmentVariable("ORACLE_HOME");
    if (!home.isEmpty())
        folders.append(home + u"/network/admin"_s);
    for (const QString &folder : std::as_const(folders)) {
        const QString path = QDir(folder).filePath(u"tnsnames.ora"_s);
        if (QFileInfo::exists(path))
            return path;
    }
    return QString();
}

QStringList ListTnsNamesAliases()
{
    QFile file(FindTnsNamesFile());
    // No file and an unreadable file both give an empty list, not an error.
    if (file.fileName().isEmpty() || !file.open(QIODevice::ReadOnly))
        return QStringList();
    return ReadTnsNamesAliases(file);
}

QString OracleVersionFromBanner(const QString &banner)
{
    // A run needs at least one digit, so a lone full stop in the banner does not count as a
    // version.
    static const QRegularExpression run(uR"([0-9.]*[0-9][0-9.]*)"_s);
    QString last;
    auto it = run.globalMatch(banner);
    while (it.hasNext())
        last = it.next().captured(0);
    // A text without digits gives "0", a version below 9.0.1, with which SetConnected leaves
    // CharSemantics off.
    return last.isEmpty() ? u"0"_s : last;
}

// Returns the names in the order of their markers, with repetitions: "A = :X or B = :X" gives X
// twice. A name reaches up to the next blank, so a marker must be followed by a blank or the end
// of the text; a comma directly after it would become part of the name.
QStringList OracleBindNames(const QString &sql)
{
    QStringList names;
    QString text = sql;
    // Line breaks become blanks, so that a marker at the end of a line ends there.
    text.replace(u"\r\n"_s, u" "_s).replace(u'\n', u' ');
    qsizetype i = 0;
    while ((i = text.indexOf(u':', i)) >= 0) {
        qsizetype end = text.indexOf(u' ', i + 1);
        if (end < 0)
            end = text.size();
        const QString name = text.mid(i + 1, end - i - 1);
        if (!name.isEmpty())
            names.append(name);
        // The search goes on behind the name. At the end of the text, indexOf then finds nothing
        // and the loop stops.
        i = end;
    }
    return names;
}

// --- driver ------------------------------------------------------------------------------

TZubDbsDatabaseSQLOracleNative::TZubDbsDatabaseSQLOracleNative()
{
    SetDatabaseKind(QString::fromUtf16(oracle::Kind));
    SetPersistStringType(pstUTF8String);
    // Oracle treats an empty text as NULL, so it would not satisfy a column declared not null.
    SetBlankForEmpty(true);
}

TZubDbsDatabaseSQLOracleNative::~TZubDbsDatabaseSQLOracleNative()
{
    // Queries go before the session, in the same order as when SetConnected closes the connection.
    QueryCache().Clear();
    m_openQueries.clear();
    m_session.reset();
}

std::unique_ptr<TZubDbsDataBase> CreateOracleDriver()
{
    return std::make_unique<TZubDbsDatabaseSQLOracleNative>();
}

QString TZubDbsDatabaseSQLOracleNative::SettingsPath(const QString &value) const
{
    return GetConfigPath() + u'\\' + value;
}

void TZubDbsDatabaseSQLOracleNative::LoadDriverSettings()
{
    // Without settings the members keep their values. SetConnected calls this before a log-on, so
    // changes to the members that were not saved are overwritten then.
    IZubConfigNat *settings = Config() ? Config()->GetSettings() : nullptr;
    if (!settings)
        return;
    Alias = settings->ReadString(SettingsPath(u"Alias"_s), QString());
    SetMaxTransactionRows(settings->ReadInteger(SettingsPath(u"MaxTransactionRows"_s), 0));
    // No default owner: the catalogue never lands in the administrator's
    // schema by accident.
    TableOwner = settings->ReadString(SettingsPath(u"TableSpace"_s), QString()).trimmed();
    SpecialUpdateMode = settings->ReadBool(SettingsPath(u"SpecialUpdateMode"_s), false);
    UseCLob = settings->ReadBool(SettingsPath(u"UseCLob"_s), false);
    SessionInitStatements = settings->ReadStrings(SettingsPath(u"SessionInitStatements"_s));
}

void TZubDbsDatabaseSQLOracleNative::SaveDriverSettings()
{
    IZubConfigNat *settings = Config() ? Config()->GetSettings() : nullptr;
    if (!settings)
        return;
    settings->WriteString(SettingsPath(u"Alias"_s), Alias);
    settings->WriteInteger(SettingsPath(u"MaxTransactionRows"_s), MaxTransactionRows());
    settings->WriteString(SettingsPath(u"TableSpace"_s), TableOwner);
    settings->WriteBool(SettingsPath(u"SpecialUpdateMode"_s), SpecialUpdateMode);
    settings->WriteBool(SettingsPath(u"UseCLob"_s), UseCLob);
    settings->WriteStrings(SettingsPath(u"SessionInitStatements"_s), SessionInitStatements);
}

QString TZubDbsDatabaseSQLOracleNative::BuildConnectionString(
    const QString &user, const QString &password) const
{
    // The driver name is read from the settings at each call and is not held in a member. If it is
    // empty, the first installed Oracle driver is taken.
    IZubConfigNat *settings = Config() ? Config()->GetSettings() : nullptr;
    QString driver
        = settings ? settings->ReadString(SettingsPath(u"OdbcDriver"_s), QString()) : QString();
    if (driver.isEmpty())
        driver = FindOracleOdbcDriver();
    return BuildOdbcConnectionString({ { u"Driver"_s, driver }, { u"DBQ"_s, Alias },
        { u"UID"_s, user }, { u"PWD"_s, password } });
}

QString TZubDbsDatabaseSQLOracleNative::TableSqlName(const QString &name) const
{
    // An owner is required: without one this throws, and SetConnected uses that as its check
    // before the log-on. The owner "KAT" and the name "KATALOG" give "KAT.katalog"; Oracle ignores
    // case in unquoted names.
    if (TableOwner.isEmpty()) {
        throw QKException(
            TranslateW(u"!!Für die Oracle-Datenbank ist kein Owner der Tabellen eingestellt"_s));
    }
    CheckPlainSqlName(TableOwner);
    return TableOwner + u'.' + name.toLower();
}

QString TZubDbsDatabaseSQLOracleNative::ToLikePattern(const QString &text) const
{
    QString escaped = text;
    // The backslash must be doubled first, or the ones put before % and _ would be doubled as
    // well. "50%_a" becomes "50\%\_a", so both signs are searched for literally.
    escaped.replace(u"\\"_s, u"\\\\"_s).replace(u"%"_s, u"\\%"_s).replace(u"_"_s, u"\\_"_s);
    return TZubDbsDataBaseSQL::ToLikePattern(escaped);
}

QString TZubDbsDatabaseSQLOracleNative::GetLikeEscape(const QString &op) const
{
    // Oracle has no default escape character for LIKE. Without this clause the backslashes from
    // ToLikePattern would be taken as ordinary text.
    return op.compare(u"like"_s, Qt::CaseInsensitive) == 0 ? u" ESCAPE '\\'"_s : QString();
}

quint8 TZubDbsDatabaseSQLOracleNative::GetCapabilities() const
{
    quint8 capabilities = TZubDbsDataBaseSQL::GetCapabilities() | 0x40;
    // A single table with byte semantics is enough to withdraw Basic for the whole database.
    if (!ByteSemanticsTables.empty())
        capabilities &= quint8(~DriverCapability::Basic);
    return capabilities;
}

bool TZubDbsDatabaseSQLOracleNative::IsUnicodeTable(const QString &table) const
{
    if (!CharSemantics)
        return false;
    if (ByteSemanticsTables.empty())
        return true;
    // The set is searched with the upper-case name, so tables must be entered in upper case.
    // Before a log-on has set CharSemantics, the method may already have answered false above.
    return ByteSemanticsTables.count(table.toUpper()) == 0;
}

int TZubDbsDatabaseSQLOracleNative::GetSizeLimit(quint8 kind) const
{
    switch (kind) {
    case 0:
        return 749;
    case 1:
        return 2000;
    default:
        return -1;
    }
}

bool TZubDbsDatabaseSQLOracleNative::IsSameDatabase(const TZubDbsDataBase &other) const
{
    const auto *oracle = dynamic_cast<const TZubDbsDatabaseSQLOracleNative *>(&other);
    // Users are not compared: two log-ons with the same alias and owner reach the same tables. A
    // driver of another kind fails the cast and is a different database.
    return oracle && oracle->Alias == Alias && oracle->TableOwner == TableOwner;
}

bool TZubDbsDatabaseSQLOracleNative::IsDriverAvailable() const
{
    // With a session factory SetConnected opens no ODBC session of its own, so no installed driver
    // is needed.
    return m_sessionFactory ? true : IsOracleClientAvailable();
}

// --- transactions ------------------------------------------------------------------------

void TZubDbsDatabaseSQLOracleNative::StartTransaction()
{
    // Nothing is sent to the server: with auto-commit off, Oracle opens a transaction by itself at
    // the first change. The flag keeps CommitUnlessInTransaction and RollbackUnlessInTransaction
    // from ending it early.
    ResetTransactionRows();
    ExplicitTransaction = true;
}

void TZubDbsDatabaseSQLOracleNative::Commit()
{
    // The counter and the flag are reset before the session is touched, so the transaction counts
    // as ended here even if OpenSession or the commit throws.
    ResetTransactionRows();
    ExplicitTransaction = false;
    OpenSession().Commit();
}

void TZubDbsDatabaseSQLOracleNative::Rollback()
{
    ResetTransactionRows();
    ExplicitTransaction = false;
    OpenSession().Rollback();
}

void TZubDbsDatabaseSQLOracleNative::CommitUnlessInTransaction()
{
    // Does nothing without a session, where Commit would throw. An error from the commit itself
    // does reach the caller.
    if (!ExplicitTransaction && m_session && m_session->HasPendingChanges())
        m_session->Commit();
}

void TZubDbsDatabaseSQLOracleNative::RollbackUnlessInTransaction()
{
    if (ExplicitTransaction || !m_session || !m_session->IsOpen())
        return;
    // A failed rollback is logged and not passed on, so it cannot hide the error that led a caller
    // here.
    try {
        m_session->Rollback();
    } catch (const std::exception &e) {
        qCDebug(lcDatabase) << "Oracle: rollback failed:" << GetExceptionMessage(e);
    }
}

// --- log-on ---------------------------------------------------------------------------------

IZubSqlSession &TZubDbsDatabaseSQLOracleNative::OpenSession() const
{
    // The reference is valid until SetConnected closes or replaces the session, so it must not be
    // kept beyond that.
    if (!m_session || !m_session->IsOpen())
        throw QKDBException(TranslateW(u"!!Die Datenbank ist nicht verbunden"_s));
    return *m_session;
}

bool TZubDbsDatabaseSQLOracleNative::IsConnected() const
{
    return m_session && m_session->IsOpen();
}

void TZubDbsDatabaseSQLOracleNative::RunSessionInitStatements()
{
    // Needs an open session. An error in one statement is not caught here; it makes the log-on in
    // SetConnected fail.
    for (const QString &line : std::as_const(SessionInitStatements)) {
        if (!line.trimmed().isEmpty())
            m_session->ExecuteDirect(line);
    }
}

// Returning does not mean being connected: a cancelled prompt and a silent failure also return
// without an exception, so the outcome has to be read from IsConnected. user and password are
// in-out: a stored login or the prompt overwrites them.
void TZubDbsDatabaseSQLOracleNative::SetConnected(
    bool open, QString &user, QString &password, bool askLogin, bool silent, bool useStoredLogin)
{
    if (open == IsConnected())
        return;
    QueryCache().Clear();
    if (!open) {
        try {
            // Changes outside an explicit transaction are committed while the session still
            // exists. Within one, this call leaves them uncommitted. An error is logged and the
            // closing continues.
            CommitUnlessInTransaction();
        } catch (const std::exception &e) {
            qCWarning(lcDatabase) << "Oracle: commit before closing failed:"
                                  << GetExceptionMessage(e);
        }
        m_openQueries.clear();
        if (m_session)
            m_session->Close();
        m_session.reset();
        ExplicitTransaction = false;
        return;
    }
    if (!IsDriverAvailable()) {
        if (silent)
            return;
        throw QKException(TranslateW(
            u"!!Der Oracle-Client ist nicht installiert: es ist kein ODBC-Treiber für Oracle eingerichtet"_s));
    }
    LoadDriverSettings();
    bool ask = askLogin;
    if (useStoredLogin) {
        QString storedUser;
        QString storedPassword;
        bool windows = false;
        IZubConfigNat *settings = Config() ? Config()->GetSettings() : nullptr;
        // A stored login replaces the values passed in and suppresses the first prompt, even if
        // askLogin is set. Should it be refused, the catch below turns the prompt on again.
        if (ReadStoredLogin(settings, DatabaseKind(), storedUser, windows, storedPassword)) {
            user = storedUser;
            password = storedPassword;
            ask = false;
        }
    }
    // Ends with a successful log-on, a cancelled prompt or, in silent mode, the first error.
    // Otherwise the user is told of the error and asked for another login.
    for (;;) {
        try {
            if (ask
                && !GetLoginPrompt()->AskServerLogin(DatabaseKind(), Alias, user, password))
                return;
            // Remembered before the attempt; Reconnect takes the login from here.
            SetLogin(user, password);
            PrepareLogon();
            // The owner is checked before anything reaches the server.
            TableSqlName(u"KATALOG"_s);
            if (m_sessionFactory) {
                m_session = m_sessionFactory();
            } else {
                auto session = std::make_unique<TZubOdbcSession>();
                session->SetNamedMarkers(true);
                session->SetTextAs8Bit(true);
                m_session = std::move(session);
            }
            // Commit and Rollback depend on this: with auto-commit on, each statement would be
            // final at once and there would be nothing to roll back.
            m_session->SetAutoCommit(false);
            m_session->Open(BuildConnectionString(user, password), 30);
            // A first value in case the banner cannot be read, for example because the user has no
            // right to v$version. That error is just logged and does not end the log-on.
            ServerVersionText = m_session->ServerVersionText();
            try {
                auto banner
                    = m_session->Prepare(u"select banner from v$version where rownum <= 1"_s)
                          ->Execute({}, true);
                if (banner && !banner->Eof()) {
                    const QVariant value = banner->FieldValue(0);
                    // The banner may arrive as bytes, which are decoded as UTF-8 explicitly.
                    ServerVersionText = value.typeId() == QMetaType::QByteArray
                        ? QString::fromUtf8(value.toByteArray())
                        : value.toString();
                }
            } catch (const std::exception &e) {
                qCDebug(lcDatabase) << "Oracle: no version banner:" << GetExceptionMessage(e);
            }
            ServerVersion = OracleVersionFromBanner(ServerVersionText);
            // The comparison includes the limit: 9.0.1 turns character semantics on, 8.1.7 leaves
            // them off, and IsUnicodeTable then answers false for every table.
            CharSemantics = CompareVersions(ServerVersion, u"9.0.1"_s) >= 0;
            RunSessionInitStatements();
            return;
        } catch (const std::exception &e) {
            // The session may have been opened before the error, for example when an init
            // statement failed. It is discarded so that IsConnected answers false and the next
            // round starts with a new one.
            if (m_session)
                m_session->Close();
            m_session.reset();
            if (silent)
                return;
            NotifyUser(TranslateW(u"!!Datenbankanmeldung fehlgeschlagen"_s) + u"\r\n("_s
                    + GetExceptionMessage(e).trimmed() + u')',
                mtInformation);
            ask = true;
        }
    }
}

void TZubDbsDatabaseSQLOracleNative::Reconnect()
{
    const bool wasConnected = IsConnected();
    // Copies, because SetConnected takes both by reference and may overwrite them. They are used
    // in place of the stored login.
    QString user = LoginUser();
    QString password = LoginPassword();
    SetConnected(false, user, password, false, false, false);
    // A driver that was not connected stays so. The call is not silent, so a refused log-on brings
    // up the message and the prompt.
    if (wasConnected)
        SetConnected(true, user, password, false, false, false);
}
