// The connection-string SQL driver: log-on loop, commands through the query
// cache, key parameters, queries, inserts in batches, updates, deletes,
// blobs and the field types of a table.

#include "database/zub_dbs_ado.h"

#include "database/database_logging.h"
#include "database/h2lock/zub_login_info.h"
#include "database/h2lock/zub_login_prompt.h"
#include "database/zub_odbc.h"

#include "model/zub_data_dictionary.h"
#include "model/zub_record.h"
#include "catalogue/zub_sql_statement.h"
#include "catalogue/zub_sql_trace.h"
#include "config/zub_config_nat_intf.h"
#include "foundation/core/zub_clock.h"
#include "foundation/core/zub_exception.h"
#include "ui/zub_interaction.h"
#include "ui/zub_translate.h"

#include <QIODevice>

using namespace Qt::StringLiterals;

// --- record set -----------------------------------------------------------------------

TADOSimpleRecordSet::TADOSimpleRecordSet(
    std::unique_ptr<IZubSqlCursor> recordSet, const QString &tableName)
    : m_recordSet(std::move(recordSet))
    , m_tableName(tableName)
{
}

const QStringList &TADOSimpleRecordSet::ColumnNames()
{
    if (!m_namesBuilt) {
        m_namesBuilt = true;
        const int count = FieldCount();
        for (int i = 0; i < count; ++i)
            m_columnNames.append(TZubDbsDataBase::MakeUniqueFieldName(m_columnNames, FieldName(i)));
    }
    return m_columnNames;
}

int TADOSimpleRecordSet::FieldCount() const
{
    return m_recordSet ? m_recordSet->FieldCount() : 0;
}

QString TADOSimpleRecordSet::FieldName(int index) const
{
    return m_recordSet ? m_recordSet->FieldName(index) : QString();
}

QVariant TADOSimpleRecordSet::FieldValue(int index) const
{
    return m_recordSet ? m_recordSet->FieldValue(index) : QVariant();
}

// --- driver: settings and log-on ----------------------------------------------------------

TZubDbsDataBaseADO::TZubDbsDataBaseADO()
{
    SetPersistStringType(pstWideString);
}

TZubDbsDataBaseADO::~TZubDbsDataBaseADO()
{
    QueryCache().Clear();
    m_openQueries.clear();
    m_session.reset();
}

QString TZubDbsDataBaseADO::SettingsPath(const QString &value) const
{
    return GetConfigPath() + u'\\' + value;
}

void TZubDbsDataBaseADO::SetPersistStringType(TQKPersistStringType type)
{
    TZubDbsDataBaseSQL::SetPersistStringType(type);
    TextParameterType = type == pstWideString ? tptWideText : tptAnsiText;
}

void TZubDbsDataBaseADO::LoadDriverSettings()
{
    IZubConfigNat *settings = Config() ? Config()->GetSettings() : nullptr;
    if (!settings)
        return;
    SetMaxTransactionRows(settings->ReadInteger(SettingsPath(u"MaxTransactionRows"_s), 0));
    const QString type
        = settings->ReadString(SettingsPath(u"PersistStringType"_s), u"pstWideString"_s);
    try {
        SetPersistStringType(StringToQKPersistStringType(type));
    } catch (const QKException &) {
        qCWarning(lcDatabase) << "unknown PersistStringType, Unicode texts kept:" << type;
        SetPersistStringType(pstWideString);
    }
}

void TZubDbsDataBaseADO::SaveDriverSettings()
{
    IZubConfigNat *settings = Config() ? Config()->GetSettings() : nullptr;
    if (!settings)
        return;
    settings->WriteInteger(SettingsPath(u"MaxTransactionRows"_s), MaxTransactionRows());
    settings->WriteString(
        SettingsPath(u"PersistStringType"_s), QKPersistStringTypeToString(PersistStringType()));
}

void TZubDbsDataBaseADO::ApplyConnectionSettings(bool)
{
    if (m_session) {
        ConnectionString = ConnectionStringSetting;
        m_session->SetQueryTimeout(0);
    }
    LoadDriverSettings();
}

bool TZubDbsDataBaseADO::LoginDialog(
    const QString &driverKey, const QString &label, bool, QString &user, QString &password)
{
    return GetLoginPrompt()->AskServerLogin(driverKey, label, user, password);
}

QString TZubDbsDataBaseADO::LogonConnectionString(bool windowsAuthentication) const
{
    QString text = ConnectionString;
    if (LoginAllowed && !windowsAuthentication) {
        // Each value quoted: a user or password cannot add keywords.
        TZubOdbcAttributes login;
        login.append({ u"UID"_s, LoginUser() });
        login.append({ u"PWD"_s, LoginPassword() });
        const QString appended = BuildOdbcConnectionString(login);
        if (!appended.isEmpty())
            text += (text.isEmpty() || text.endsWith(u';') ? QString() : u";"_s) + appended;
    }
    return text;
}

void TZubDbsDataBaseADO::SetConnected(
    bool open, QString &user, QString &password, bool askLogin, bool silent, bool useStoredLogin)
{
    if (open == IsConnected())
        return;
    QueryCache().Clear();
    if (!open) {
        m_session.reset();
        TransactionLevel = 0;
        return;
    }
    LoadDriverSettings();
    bool windowsAuthentication = UseNTSecurity;
    bool ask = LoginAllowed && askLogin;
    if (useStoredLogin) {
        QString storedUser;
        QString storedPassword;
        bool storedWindows = UseNTSecurity;
        IZubConfigNat *settings = Config() ? Config()->GetSettings() : nullptr;
        if (ReadStoredLogin(settings, DatabaseKind(), storedUser, storedWindows, storedPassword)) {
            user = storedUser;
            password = storedPassword;
            windowsAuthentication = storedWindows;
            ask = false;
        }
    }
    for (;;) {
        try {
            m_session = m_sessionFactory ? m_sessionFactory() : std::make_unique<TZubOdbcSession>();
            if (ask && !windowsAuthentication) {
                if (!LoginDialog(
                        DatabaseKind(), LoginLabel, windowsAuthentication, user, password)) {
                    m_session.reset();
                    return;
                }
            }
            SetLogin(user, password);
            ApplyConnectionSettings(windowsAuthentication);
            const QString text = LogonConnectionString(windowsAuthentication);
            if (!ConnectionString.isEmpty()) {
                BeforeOpen();
                m_session->Open(text, 30);
                TransactionLevel = 0;
                return;
            }
            // Nothing to connect to yet: the login dialog may say more.
            if (!ask && LoginAllowed) {
                ask = true;
                continue;
            }
            m_session.reset();
            if (!silent)
                throw QKException(
                    TranslateW(u"!!Keine Verbindungsdaten für die Datenbank eingestellt"_s));
            return;
        } catch (const std::exception &e) {
            m_session.reset();
            if (silent)
                return;
            const QString message = GetExceptionMessage(e);
            if (ask || windowsAuthentication) {
                NotifyUser(TranslateW(u"!!Datenbankanmeldung fehlgeschlagen"_s) + u"\r\n("_s
                        + message + u')',
                    mtInformation);
            }
            if (windowsAuthentication || !LoginAllowed)
                return;
            ask = true;
        }
    }
}

bool TZubDbsDataBaseADO::IsConnected() const
{
    return m_session && m_session->IsOpen();
}

void TZubDbsDataBaseADO::Reconnect()
{
    const bool wasConnected = IsConnected();
    QString user = LoginUser();
    QString password = LoginPassword();
    SetConnected(false, user, password, false, false, false);
    if (wasConnected)
        SetConnected(true, user, password, false, false, false);
}

bool TZubDbsDataBaseADO::IsDriverAvailable() const
{
    return !ListOdbcDrivers().isEmpty();
}

bool TZubDbsDataBaseADO::IsSameDatabase(const TZubDbsDataBase &other) const
{
    const auto *ado = dynamic_cast<const TZubDbsDataBaseADO *>(&other);
    return ado && ado->ConnectionStringSetting == ConnectionStringSetting;
}

IZubSqlSession &TZubDbsDataBaseADO::OpenSession() const
{
    if (!m_session || !m_session->IsOpen())
        throw QKDBException(TranslateW(u"!!Die Datenbank ist nicht verbunden"_s));
    return *m_session;
}

// --- transactions -------------------------------------------------------------------

void TZubDbsDataBaseADO::StartTransaction()
{
    ResetTransactionRows();
    IZubSqlSession &session = OpenSession();
    if (TransactionLevel == 0)
        session.SetAutoCommit(false);
    ++TransactionLevel;
}

void TZubDbsDataBaseADO::Commit()
{
    ResetTransactionRows();
    IZubSqlSession &session = OpenSession();
    if (TransactionLevel > 1) {
        --TransactionLevel;
        return;
    }
    session.Commit();
    session.SetAutoCommit(true);
    TransactionLevel = 0;
}

void TZubDbsDataBaseADO::Rollback()
{
    ResetTransactionRows();
    IZubSqlSession &session = OpenSession();
    if (TransactionLevel > 1) {
        --TransactionLevel;
        return;
    }
    TransactionLevel = 0;
    session.Rollback();
    session.SetAutoCommit(true);
}

// --- commands and parameters -----------------------------------------------------------

std::unique_ptr<IZubSqlCursor> TZubDbsDataBaseADO::RunCached(
    const QString &sql, const TZubSqlParams &params)
{
    IZubSqlSession &session = OpenSession();
    auto cached = std::dynamic_pointer_cast<TADOSimpleAbfrageCacheObj>(QueryCache().Take(sql));
    if (!cached)
        cached = std::make_shared<TADOSimpleAbfrageCacheObj>(session.Prepare(sql));
    cached->Params = params;
    std::unique_ptr<IZubSqlCursor> cursor = cached->Command->Execute(cached->Params, true);
    QueryCache().Add(cached, sql);
    return cursor;
}

std::unique_ptr<IZubSqlCursor> TZubDbsDataBaseADO::RunOnce(
    const QString &sql, const TZubSqlParams &params)
{
    std::unique_ptr<IZubSqlCommand> command = OpenSession().Prepare(sql);
    return command->Execute(params, true);
}

TZubQueryHandle TZubDbsDataBaseADO::HandOut(
    std::unique_ptr<IZubSqlCursor> cursor, const QString &tableName)
{
    if (!cursor) {
        // A statement without a result: a handle without rows.
        cursor = std::make_unique<TZubSqlRowsCursor>(
            std::vector<TZubSqlColumn>(), std::deque<TZubSqlRowsCursor::TRow>());
    }
    auto recordSet = std::make_unique<TADOSimpleRecordSet>(std::move(cursor), tableName);
    const auto handle
        = reinterpret_cast<TZubQueryHandle>(static_cast<IZubDataset *>(recordSet.get()));
    m_openQueries[handle] = std::move(recordSet);
    return handle;
}

TADOSimpleRecordSet &TZubDbsDataBaseADO::RecordSet(TZubQueryHandle handle) const
{
    const auto it = m_openQueries.find(handle);
    if (it == m_openQueries.end())
        throw QKException(u"unknown query handle"_s);
    return *it->second;
}

const TZubDataBaseField *TZubDbsDataBaseADO::DictionaryField(
    const QString &table, const QString &field) const
{
    const TZubDataBaseDescription *dictionary = Config() ? Config()->GetDataDictionary() : nullptr;
    return dictionary ? dictionary->FindField(table, field) : nullptr;
}

TZubSqlParam TZubDbsDataBaseADO::TextParam(
    const QString &name, const QString &value, qint64 size) const
{
    TZubSqlParam param;
    param.Name = name;
    param.Kind = TextParameterType == tptWideText ? TZubSqlParam::WideText : TZubSqlParam::Text;
    param.Value = value;
    param.Size = size;
    return param;
}

void TZubDbsDataBaseADO::AddKeyParams(const QString &table, const QString &prefix,
    const QStringList &keyNames, const QStringList &keyValues, bool like,
    TZubSqlParams &params) const
{
    for (int i = 0; i < keyNames.size(); ++i) {
        const TZubDataBaseField *field = nullptr;
        const QString value
            = KeyParameterValue(table, prefix, keyNames.at(i), keyValues.value(i), like, &field);
        if (field->Type() == FeldTyp::Integer)
            params.push_back({ keyNames.at(i), TZubSqlParam::Integer, value, field->Size() });
        else
            params.push_back(TextParam(keyNames.at(i), value, field->Size()));
    }
}

QString TZubDbsDataBaseADO::BuildWhereClause(const QStringList &keyNames, const QString &op) const
{
    if (keyNames.isEmpty())
        return u" "_s;
    QStringList terms;
    for (const QString &key : keyNames)
        terms.append(u'(' + SqlField(key) + u' ' + op + u" ?)"_s);
    return u" where "_s + terms.join(u" and "_s);
}

// --- queries -------------------------------------------------------------------------------

TZubQueryHandle TZubDbsDataBaseADO::OpenKeyQuery(const QString &table, const QStringList &keyNames,
    const QStringList &keyValues, const QStringList &sortFields, int rowLimit, bool like)
{
    const QString sql
        = (rowLimit > 0 ? u"select top %1 * from "_s.arg(rowLimit) : u"select * from "_s)
        + SqlTable(table) + BuildWhereClause(keyNames, like ? u"like"_s : u"="_s)
        + OrderByClause(sortFields);
    TZubSqlParams params;
    AddKeyParams(table, QString(), keyNames, keyValues, like, params);
    return HandOut(RunCached(sql, params), table);
}

TZubQueryHandle TZubDbsDataBaseADO::CreateAbfrageSql(const QString &, const TSqlSelect &select)
{
    TZubMSSQLSqlStatement statement;
    statement.OnMapFieldName = [this](const QString &name) { return FieldSqlName(name); };
    statement.OnMapTableName = [this](const QString &name) { return TableSqlName(name); };
    statement.OnConvertValue = [this](const QString &value) { return ToDbString(value); };
    statement.OnConvertPattern = [this](const QString &value) { return ToLikePattern(value); };
    statement.SetLineBreaks(true);
    const QString trace = statement.BuildStatement(this, select, false, false);
    statement.SetLineBreaks(false);
    const QString sql = statement.BuildStatement(this, select, true, false);
    TZubSqlParams params;
    for (int i = 0; i < statement.ParameterCount(); ++i) {
        const QString value = statement.GetParameterValue(i);
        params.push_back(
            TextParam(statement.GetParameterName(i), value, qMax<qint64>(value.size(), 1)));
    }
    const qint64 start = ClockMs();
    std::unique_ptr<IZubSqlCursor> cursor;
    try {
        cursor = RunOnce(sql, params);
    } catch (...) {
        TraceSql(trace, ClockMs() - start, QString());
        throw;
    }
    TraceSqlResult(trace, ClockMs() - start, cursor && !cursor->Eof());
    return HandOut(std::move(cursor), QString());
}

TZubQueryHandle TZubDbsDataBaseADO::CreateAbfrageSqlString(
    const QString &sqlText, const QStringList &parameterNames, const QStringList &parameterValues)
{
    TZubSqlParams params;
    for (int i = 0; i < parameterNames.size(); ++i) {
        const QString value = parameterValues.value(i);
        params.push_back(TextParam(parameterNames.at(i), value, qMax<qint64>(value.size(), 1)));
    }
    const qint64 start = ClockMs();
    std::unique_ptr<IZubSqlCursor> cursor;
    try {
        cursor = RunOnce(sqlText, params);
    } catch (...) {
        TraceSql(sqlText, ClockMs() - start, QString());
        throw;
    }
    TraceSqlResult(sqlText, ClockMs() - start, cursor && !cursor->Eof());
    return HandOut(std::move(cursor), QString());
}

TZubQueryHandle TZubDbsDataBaseADO::CreateAbfrageRange(const QString &table,
    const QStringList &keyNames, const QStringList &fromValues, const QStringList &toValues,
    const QStringList &orderFields, int rowLimit)
{
    QStringList markers;
    QString sql = BuildRangeSelect(
        table, keyNames, fromValues, toValues, orderFields, FromPrefix, ToPrefix, &markers);
    if (rowLimit > 0)
        sql.replace(u"select * from"_s, u"select top %1 * from"_s.arg(rowLimit));
    const QStringList values
        = RangeParameterValues(markers, fromValues, toValues, FromPrefix, ToPrefix);
    TZubSqlParams params;
    for (int i = 0; i < markers.size(); ++i) {
        const QString &marker = markers.at(i);
        const QString prefix = marker.startsWith(FromPrefix) ? FromPrefix : ToPrefix;
        const QString key = keyNames.value(marker.mid(prefix.size()).toInt());
        const TZubDataBaseField *field = DictionaryField(table, key);
        const QString value = ToDbString(values.at(i));
        if (field && field->Type() == FeldTyp::Integer)
            params.push_back({ marker, TZubSqlParam::Integer, values.at(i), -1 });
        else
            params.push_back(TextParam(marker, value, qMax<qint64>(value.size(), 1)));
    }
    return HandOut(RunOnce(sql, params), QString());
}

int TZubDbsDataBaseADO::AbfrageRecordCount(TZubQueryHandle query)
{
    IZubSqlCursor *cursor = RecordSet(query).RecordSet();
    return cursor ? cursor->RecordCount() : 0;
}

int TZubDbsDataBaseADO::GetRecordCount(const QString &table)
{
    std::unique_ptr<IZubSqlCursor> cursor
        = RunOnce(u"select count(*) from "_s + SqlTable(table), {});
    return cursor && !cursor->Eof() ? cursor->FieldValue(0).toInt() : 0;
}

int TZubDbsDataBaseADO::GetRecordCountWhere(
    const QString &table, const QStringList &keyNames, const QStringList &keyValues)
{
    TZubSqlParams params;
    AddKeyParams(table, QString(), keyNames, keyValues, false, params);
    std::unique_ptr<IZubSqlCursor> cursor = RunCached(
        u"select count(*) from "_s + SqlTable(table) + BuildWhereClause(keyNames, u"="_s), params);
    return cursor && !cursor->Eof() ? cursor->FieldValue(0).toInt() : 0;
}

bool TZubDbsDataBaseADO::RecordExists(
    const QString &table, const QStringList &keyNames, const QStringList &keyValues)
{
    if (keyNames.isEmpty())
        return GetRecordCount(table) > 0;
    TZubSqlParams params;
    AddKeyParams(table, QString(), keyNames, keyValues, false, params);
    std::unique_ptr<IZubSqlCursor> cursor
        = RunCached(u"select Top 1 "_s + SqlField(keyNames.first()) + u" from "_s + SqlTable(table)
                + BuildWhereClause(keyNames, u"="_s),
            params);
    return cursor && cursor->RecordCount() > 0;
}

bool TZubDbsDataBaseADO::AbfrageEof(TZubQueryHandle query)
{
    IZubSqlCursor *cursor = RecordSet(query).RecordSet();
    return !cursor || cursor->Eof();
}

QString TZubDbsDataBaseADO::AbfrageTableName(TZubQueryHandle query)
{
    return RecordSet(query).TableName();
}

void TZubDbsDataBaseADO::AbfrageNext(TZubQueryHandle query)
{
    IZubSqlCursor *cursor = RecordSet(query).RecordSet();
    if (cursor && !cursor->Eof())
        cursor->Next();
}

void TZubDbsDataBaseADO::AbfrageClose(TZubQueryHandle query)
{
    if (query != 0)
        m_openQueries.erase(query);
}

void TZubDbsDataBaseADO::AbfrageGetRecord(TZubQueryHandle query, TZubRecord &record)
{
    TADOSimpleRecordSet &recordSet = RecordSet(query);
    record.Clear();
    const QStringList &names = recordSet.ColumnNames();
    for (int i = 0; i < names.size(); ++i)
        record.SetValue(names.at(i), ReadFieldText(recordSet, i));
}

bool TZubDbsDataBaseADO::ReadBlob(TZubQueryHandle query, const QString &field, QIODevice &stream)
{
    ClearStream(stream);
    TADOSimpleRecordSet &recordSet = RecordSet(query);
    IZubSqlCursor *cursor = recordSet.RecordSet();
    const int index = recordSet.FieldIndex(field);
    if (cursor && !cursor->Eof() && index >= 0) {
        const TZubSqlColumnKind kind = cursor->Column(index).Kind;
        const QVariant value = cursor->FieldValue(index);
        if (!value.isNull()
            && (kind == TZubSqlColumnKind::LongBinary || kind == TZubSqlColumnKind::Binary)) {
            stream.write(value.toByteArray());
            stream.seek(0);
        }
    }
    return stream.size() > 0;
}

// --- writes -----------------------------------------------------------------------------------

TZubRecord TZubDbsDataBaseADO::KnownFields(
    const QString &table, const QString &prefix, const TZubRecord &record) const
{
    const TZubDataBaseDescription *dictionary = Config() ? Config()->GetDataDictionary() : nullptr;
    const TZubDataBaseTable *described
        = dictionary ? dictionary->FindTable(StripTablePrefix(table, prefix)) : nullptr;
    TZubRecord copy(record);
    if (!described)
        return copy;
    for (int i = copy.FieldCount() - 1; i >= 0; --i) {
        const QString name = copy.GetField(i)->Name();
        if (!described->HasField(name))
            copy.DeleteField(name);
    }
    return copy;
}

QString TZubDbsDataBaseADO::InsertStatement(const QString &table, const QString &prefix,
    const TZubRecord &record, TZubSqlParams &params) const
{
    const QString base = StripTablePrefix(table, prefix);
    QStringList names;
    QStringList markers;
    for (int i = 0; i < record.FieldCount(); ++i) {
        const TZubField *field = record.GetField(i);
        names.append(SqlField(field->Name()));
        markers.append(u"?"_s);
        const TZubDataBaseField *described = DictionaryField(base, field->Name());
        const QString value = ToDbString(field->Value());
        if (described && described->Type() == FeldTyp::Integer)
            params.push_back({ field->Name(), TZubSqlParam::Integer, field->Value(), -1 });
        else
            params.push_back(TextParam(field->Name(), value, -1));
    }
    return u"insert into  "_s + SqlTable(table) + u" ("_s + names.join(u',') + u") values ("_s
        + markers.join(u',') + u')';
}

void TZubDbsDataBaseADO::InsertRecord(
    const QString &table, const TZubRecord &record, const QString &prefix)
{
    CountTransactionRows(1);
    const TZubRecord known = KnownFields(table, prefix, record);
    TZubSqlParams params;
    const QString sql = InsertStatement(table, prefix, known, params);
    RunCached(sql, params);
}

void TZubDbsDataBaseADO::InsertRecords(
    const QString &table, const TZubRecords &records, const QString &prefix)
{
    if (records.Count() == 0)
        return;
    if (records.Count() == 1) {
        InsertRecord(table, *records.GetRecord(0), prefix);
        return;
    }
    CountTransactionRows(records.Count());
    std::vector<TZubRecord> known;
    known.reserve(size_t(records.Count()));
    for (int i = 0; i < records.Count(); ++i)
        known.push_back(KnownFields(table, prefix, *records.GetRecord(i)));
    const int fields = known.front().FieldCount();
    const int batchSize = fields > 0 ? qMax(1, GetSizeLimit(1) / fields) : 10;
    const int count = int(known.size());
    for (int first = 0; first < count; first += batchSize) {
        const int last = qMin(count - 1, first + batchSize - 1);
        TZubSqlParams params;
        QStringList statements;
        for (int i = first; i <= last; ++i)
            statements.append(InsertStatement(table, prefix, known[size_t(i)], params));
        RunCached(statements.join(u"\r\n"_s), params);
    }
}

void TZubDbsDataBaseADO::UpdateRecords(const QString &table, const QStringList &keyNames, bool like,
    const TZubRecord &record, const QStringList &keyValues)
{
    const TZubRecord known = KnownFields(table, QString(), record);
    CountTransactionRows(1);
    QStringList memoSets;
    QStringList otherSets;
    TZubSqlParams memoParams;
    TZubSqlParams otherParams;
    for (int i = 0; i < known.FieldCount(); ++i) {
        const TZubField *field = known.GetField(i);
        const TZubDataBaseField *described = DictionaryField(table, field->Name());
        if (!described && Config() && Config()->GetDataDictionary())
            continue;
        const QString value = ToDbString(field->Value());
        if (described && described->Type() == FeldTyp::Memo) {
            memoSets.append(SqlField(field->Name()) + u" = ?"_s);
            memoParams.push_back(TextParam(field->Name(), value, -1));
        } else {
            otherSets.append(SqlField(field->Name()) + u" = ?"_s);
            if (described && described->Type() == FeldTyp::Integer)
                otherParams.push_back({ field->Name(), TZubSqlParam::Integer, field->Value(), -1 });
            else
                otherParams.push_back(TextParam(field->Name(), value, -1));
        }
    }
    // The where clause names its values by position.
    QString where;
    TZubSqlParams keyParams;
    if (!keyNames.isEmpty()) {
        QStringList terms;
        for (int i = 0; i < keyNames.size(); ++i) {
            const TZubDataBaseField *described = DictionaryField(table, keyNames.at(i));
            if (!described)
                throw QKException(u"Feld für TZubDbsDataBaseADO.CreateAbfrage nicht definiert"_s);
            if (described->Type() == FeldTyp::Memo)
                throw QKException(u"Memo für AddParameterNoMemo nicht erlaubt"_s);
            QString value
                = like ? ToLikePattern(keyValues.value(i)) : ToDbString(keyValues.value(i));
            const QString name = u"Param"_s + QString::number(i);
            if (described->Type() == FeldTyp::Integer) {
                keyParams.push_back({ name, TZubSqlParam::Integer, value, described->Size() });
            } else {
                if (described->Size() > 0 && value.size() > described->Size())
                    value.truncate(described->Size());
                keyParams.push_back(TextParam(name, value, described->Size()));
            }
            terms.append(
                u'(' + SqlField(keyNames.at(i)) + (like ? u" like ?"_s : u" = ?"_s) + u')');
        }
        where = u" where "_s + terms.join(u" and "_s);
    }
    const QString head = u"update "_s + SqlTable(table) + u" set "_s;
    if (!memoSets.isEmpty()) {
        memoParams.insert(memoParams.end(), keyParams.begin(), keyParams.end());
        RunOnce(head + memoSets.join(u',') + where, memoParams);
    }
    if (!otherSets.isEmpty()) {
        otherParams.insert(otherParams.end(), keyParams.begin(), keyParams.end());
        RunOnce(head + otherSets.join(u',') + where, otherParams);
    }
}

void TZubDbsDataBaseADO::DeleteRecordsCore(
    const QString &table, const QStringList &keyNames, const QStringList &keyValues, bool like)
{
    CountTransactionRows(1);
    TZubSqlParams params;
    if (!keyNames.isEmpty())
        AddKeyParams(table, QString(), keyNames, keyValues, like, params);
    RunCached(
        u"delete from "_s + SqlTable(table) + BuildWhereClause(keyNames, like ? u"like"_s : u"="_s),
        params);
}

void TZubDbsDataBaseADO::WriteBlob(const QString &table, const QStringList &keyNames,
    const QStringList &keyValues, const QString &blobField, QIODevice &stream,
    const QString &prefix)
{
    CountTransactionRows(1);
    const bool empty = stream.size() == 0;
    TZubSqlParams params;
    if (!empty) {
        stream.seek(0);
        const QByteArray bytes = stream.readAll();
        params.push_back({ blobField, TZubSqlParam::Binary, bytes, qint64(bytes.size()) });
    }
    AddKeyParams(table, prefix, keyNames, keyValues, false, params);
    const QString sql = u"update "_s + SqlTable(table) + u" set "_s + SqlField(blobField)
        + (empty ? u" = Null"_s : u" = ?"_s) + BuildWhereClause(keyNames, u"="_s);
    RunOnce(sql, params);
}

// --- structure -------------------------------------------------------------------------------

bool TZubDbsDataBaseADO::TableExists(const QString &table)
{
    try {
        RunOnce(u"select * from "_s + SqlTable(table) + u" WHERE 1=2"_s, {});
        return true;
    } catch (const std::exception &e) {
        qCDebug(lcDatabase) << "table test:" << GetExceptionMessage(e);
        return false;
    }
}

void TZubDbsDataBaseADO::LoadFieldInfos(const QString &table)
{
    QStringList caseInsensitive;
    {
        // "_" is a wildcard of like: the collation parts are matched as they
        // stand.
        TZubSqlParams params;
        params.push_back(TextParam(u"TABLE_NAME"_s, TableSqlName(table), -1));
        std::unique_ptr<IZubSqlCursor> cursor = RunOnce(
            u"SELECT COLUMN_NAME FROM INFORMATION_SCHEMA.COLUMNS WHERE (TABLE_NAME = ?)  and (UPPER(COLLATION_NAME) LIKE '%[_]CI[_]%')"_s,
            params);
        while (cursor && !cursor->Eof()) {
            caseInsensitive.append(cursor->FieldValue(0).toString());
            cursor->Next();
        }
    }
    std::unique_ptr<IZubSqlCursor> cursor
        = RunOnce(u"select * from "_s + SqlTable(table) + u" WHERE 1=2"_s, {});
    if (!cursor)
        return;
    for (int i = 0; i < cursor->FieldCount(); ++i) {
        const TZubSqlColumn &column = cursor->Column(i);
        TZubFeldTyp type = FeldTyp::String;
        int size = 0;
        switch (column.Kind) {
        case TZubSqlColumnKind::Integer:
            type = FeldTyp::Integer;
            break;
        case TZubSqlColumnKind::Binary:
        case TZubSqlColumnKind::LongBinary:
            type = FeldTyp::Blob;
            break;
        case TZubSqlColumnKind::Text:
            type = FeldTyp::String;
            size = int(qMin<qint64>(column.Size, 1000000000));
            break;
        case TZubSqlColumnKind::LongText:
            type = FeldTyp::Memo;
            size = 1000000000;
            break;
        default:
            continue;
        }
        FieldInfoMap().Put(table + u'.' + column.Name.toUpper(), type,
            caseInsensitive.contains(column.Name, Qt::CaseInsensitive), size);
    }
}
