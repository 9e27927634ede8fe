#include "catalogue/zub_dbs_base.h"

#include "catalogue/catalogue_logging.h"
#include "model/zub_data_dictionary.h"
#include "catalogue/zub_filter.h"
#include "model/zub_record.h"
#include "catalogue/zub_query_closer.h"
#include "catalogue/zub_sql_model.h"
#include "catalogue/zub_stored_forms.h"
#include "config/zub_config.h"

#include "foundation/core/zub_exception.h"
#include "ui/zub_translate.h"

#include <QBuffer>
#include <QFile>
#include <QIODevice>
#include <QtEndian>

#include <set>

using namespace Qt::StringLiterals;

TZubDbsBase::TZubDbsBase(QObject *owner)
    : QObject(owner)
    , m_filter(new TZubFilter(this))
{
    connect(m_filter, &TZubFilter::Changed, this, [this] { Q_EMIT FilterChanged(this); });
}

TZubDbsBase::~TZubDbsBase() = default;

void TZubDbsBase::SetFront(std::unique_ptr<IZubDbs> front)
{
    m_front = std::move(front);
}

IZubDbs &TZubDbsBase::Front() const
{
    if (!m_front)
        throw QKException(TranslateW(u"!!TZubDbs hat noch keine gültige Datenbank"_s));
    return *m_front;
}

bool TZubDbsBase::IsFilterActive() const
{
    return m_filter && m_filter->IsActive();
}

void TZubDbsBase::NotifyFilterChanged()
{
    Q_EMIT FilterChanged(this);
}

// --- opening and closing ------------------------------------------------------------

bool TZubDbsBase::IsConnected()
{
    return Front().IsConnected();
}

void TZubDbsBase::SetConnected(bool open)
{
    if (open) {
        if (!IsDriverAvailable()) {
            QString reason;
            GetDriverError(reason);
            throw QKException(
                u"ERROR!: The database can not be opened, because of an problem with the database driver:"_s
                + u"\r\n\r\n"_s + reason);
        }
        Front().SetConnected(true);
        return;
    }
    if (!IsConnected())
        return;
    bool allow = true;
    if (OnBeforeDisconnect)
        OnBeforeDisconnect(false, allow);
    if (allow)
        Front().SetConnected(false);
}

void TZubDbsBase::SetConnectedEx(bool open, bool explicitLogin, bool useStoredLogin)
{
    Front().SetConnectedEx(open, explicitLogin, useStoredLogin);
}

void TZubDbsBase::Reconnect()
{
    SetConnected(false);
    SetConnectedEx(true, false, true);
}

// --- hand-overs ----------------------------------------------------------------------------

void TZubDbsBase::ReservedDriverCall1(int value)
{
    Front().ReservedDriverCall1(value);
}

void TZubDbsBase::ReservedDriverCall2(int value)
{
    Front().ReservedDriverCall2(value);
}

void TZubDbsBase::SetDataBaseTyp(const QString &kind)
{
    Front().SetDataBaseTyp(kind);
}

QString TZubDbsBase::GetDataBaseTyp()
{
    return Front().GetDataBaseTyp();
}

TZubConfig &TZubDbsBase::GetConfig()
{
    return Front().GetConfig();
}

void TZubDbsBase::SetConfig(TZubConfig *config)
{
    Front().SetConfig(config);
}

void TZubDbsBase::GetCachedQueries(QStringList &list)
{
    Front().GetCachedQueries(list);
}

quint8 TZubDbsBase::GetCapabilities()
{
    return Front().GetCapabilities();
}

int TZubDbsBase::GetDriverLimit(quint8 kind)
{
    return Front().GetDriverLimit(kind);
}

qint64 TZubDbsBase::GetMaxBlobSize()
{
    return Front().GetMaxBlobSize();
}

bool TZubDbsBase::IsStructureUpdating()
{
    return Front().IsStructureUpdating();
}

void TZubDbsBase::SetStructureUpdating(bool value)
{
    Front().SetStructureUpdating(value);
}

bool TZubDbsBase::GetChangeEventsEnabled()
{
    return Front().GetChangeEventsEnabled();
}

void TZubDbsBase::SetChangeEventsEnabled(bool value)
{
    Front().SetChangeEventsEnabled(value);
}

bool TZubDbsBase::GetConnectEventEnabled()
{
    return Front().GetConnectEventEnabled();
}

void TZubDbsBase::SetConnectEventEnabled(bool value)
{
    Front().SetConnectEventEnabled(value);
}

QString TZubDbsBase::GetLoginUser()
{
    return Front().GetLoginUser();
}

void TZubDbsBase::SetLoginUser(const QString &user)
{
    Front().SetLoginUser(user);
}

QString TZubDbsBase::GetLoginPassword()
{
    return Front().GetLoginPassword();
}

void TZubDbsBase::SetLoginPassword(const QString &password)
{
    Front().SetLoginPassword(password);
}

void TZubDbsBase::SetNoTimeStamp(bool value)
{
    Front().SetNoTimeStamp(value);
}

bool TZubDbsBase::GetNoTimeStamp()
{
    return Front().GetNoTimeStamp();
}

void TZubDbsBase::SetOnChange(TChangeEvent handler)
{
    Front().SetOnChange(std::move(handler));
}

IZubDbs::TChangeEvent TZubDbsBase::GetOnChange()
{
    return Front().GetOnChange();
}

void TZubDbsBase::SetOnFilterRecord(TFilterRecordEvent handler)
{
    Front().SetOnFilterRecord(std::move(handler));
}

IZubDbs::TFilterRecordEvent TZubDbsBase::GetOnFilterRecord()
{
    return Front().GetOnFilterRecord();
}

void TZubDbsBase::SetOnConnect(TConnectEvent handler)
{
    Front().SetOnConnect(std::move(handler));
}

IZubDbs::TConnectEvent TZubDbsBase::GetOnConnect()
{
    return Front().GetOnConnect();
}

void TZubDbsBase::CreateTable(
    const TZubDataBaseTable &table, QStringList *errors, TZubCreateTableMode mode)
{
    Front().CreateTable(table, errors, mode);
}

void TZubDbsBase::UpdateTableStructure(const TZubDataBaseTable &table, QStringList *errors,
    double version, const QString &prefix, TZubCreateTableMode mode)
{
    Front().UpdateTableStructure(table, errors, version, prefix, mode);
}

bool TZubDbsBase::GetFieldInfo(const QString &table, const QString &field, quint8 &fieldType,
    int &size, bool &caseInsensitive, bool inCharacters)
{
    return Front().GetFieldInfo(table, field, fieldType, size, caseInsensitive, inCharacters);
}

bool TZubDbsBase::GetIndexNames(const QString &table, QStringList &list)
{
    list.clear();
    return Front().GetIndexNames(table, list);
}

void TZubDbsBase::GetDataBaseTypes(QStringList &keys, QStringList &captions, bool onlyEmbedded)
{
    Front().GetDataBaseTypes(keys, captions, onlyEmbedded);
}

bool TZubDbsBase::IsDriverKindAvailable(const QString &kind)
{
    return Front().IsDriverKindAvailable(kind);
}

bool TZubDbsBase::IsDriverAvailable()
{
    return Front().IsDriverAvailable();
}

void TZubDbsBase::GetDriverKindError(const QString &kind, QString &text)
{
    Front().GetDriverKindError(kind, text);
}

void TZubDbsBase::GetDriverError(QString &text)
{
    Front().GetDriverError(text);
}

void TZubDbsBase::Relogin(const QString &user, const QString &password)
{
    Front().Relogin(user, password);
}

bool TZubDbsBase::CanChangeStructure()
{
    return Front().CanChangeStructure();
}

void TZubDbsBase::ShowDriverSettings()
{
    Front().ShowDriverSettings();
}

std::unique_ptr<QObject> TZubDbsBase::CreateDriverSettingsForm()
{
    return Front().CreateDriverSettingsForm();
}

void TZubDbsBase::ResetFirstConnect()
{
    Front().ResetFirstConnect();
}

void TZubDbsBase::StartTransaction()
{
    Front().StartTransaction();
}

void TZubDbsBase::Commit()
{
    Front().Commit();
}

void TZubDbsBase::Rollback()
{
    Front().Rollback();
}

int TZubDbsBase::GetTransactionLevel()
{
    return Front().GetTransactionLevel();
}

// --- writes ----------------------------------------------------------------------------------

void TZubDbsBase::NormalizeRecord(const QString &table, TZubRecord &record, QStringList *errors)
{
    TZubConfig &config = GetConfig();
    if (config.GetDatabaseVersion() < 4)
        return;
    const IRefZubDataBaseDescription dictionary = config.GetDataBaseDescriptionRef();
    const TZubDataBaseTable *description = dictionary->GetDescription()->FindTable(table);
    if (!description)
        return;
    for (int i = record.FieldCount() - 1; i >= 0; --i) {
        TZubField *field = record.GetField(i);
        const TZubDataBaseField *fieldDescription = description->FindField(field->Name());
        if (!fieldDescription)
            continue;
        const QString value = field->Value();
        switch (fieldDescription->Type()) {
        case FeldTyp::Boolean:
            field->SetBoolean(field->AsBoolean());
            break;
        case FeldTyp::Integer: {
            bool valid = false;
            value.toInt(&valid);
            if (!valid) {
                if (errors) {
                    errors->append(u'"' + value + u"\" "_s
                        + TranslateW(u"!!ist kein Integerwert, es wird \"0\" gespeichert."_s));
                }
                field->SetValue(u"0"_s);
            }
            break;
        }
        case FeldTyp::Preis:
            field->SetValue(NormalizePriceText(value, &config));
            break;
        case FeldTyp::Aufzaehlungsliste:
            if (!IsSoeText(value))
                field->SetValue(SoeFromSeparated(value));
            break;
        default:
            break;
        }
    }
}

void TZubDbsBase::InsertRecord(
    const QString &table, TZubRecord &record, const QString &prefix, QStringList *errors)
{
    NormalizeRecord(prefix.isEmpty() ? table : table.mid(prefix.size()), record, errors);
    CountWrite(table);
    Front().InsertRecord(table, record, prefix, errors);
}

void TZubDbsBase::InsertRecords(
    const QString &table, TZubRecords &records, const QString &prefix, QStringList *errors)
{
    const QString dictionaryTable = prefix.isEmpty() ? table : table.mid(prefix.size());
    for (int i = 0; i < records.Count(); ++i)
        NormalizeRecord(dictionaryTable, *records.GetRecord(i), errors);
    CountWrite(table);
    Front().InsertRecords(table, records, prefix, errors);
}

void TZubDbsBase::UpdateRecordByLists(const QString &table, const QStringList &keyNames,
    QStringList *errors, TZubRecord &record, const QStringList &keyValues)
{
    NormalizeRecord(table, record, errors);
    CountWrite(table);
    Front().UpdateRecordByLists(table, keyNames, errors, record, keyValues);
}

void TZubDbsBase::UpdateRecordLikeByLists(const QString &table, const QStringList &keyNames,
    QStringList *errors, TZubRecord &record, const QStringList &keyValues)
{
    NormalizeRecord(table, record, errors);
    CountWrite(table);
    Front().UpdateRecordLikeByLists(table, keyNames, errors, record, keyValues);
}

void TZubDbsBase::DeleteWhereByLists(
    const QString &table, const QStringList &keyNames, const QStringList &keyValues)
{
    CountWrite(table);
    Front().DeleteWhereByLists(table, keyNames, keyValues);
}

void TZubDbsBase::DeleteWhereLikeByLists(
    const QString &table, const QStringList &keyNames, const QStringList &keyValues)
{
    CountWrite(table);
    Front().DeleteWhereLikeByLists(table, keyNames, keyValues);
}

void TZubDbsBase::DeleteAllRecords(const QString &table)
{
    CountWrite(table);
    Front().DeleteAllRecords(table);
}

quint64 TZubDbsBase::TableWrites(const QString &table) const
{
    return m_tableWrites.value(table.toUpper());
}

// Counted before the write: one that fails half way may have written rows.
void TZubDbsBase::CountWrite(const QString &table)
{
    ++m_tableWrites[table.toUpper()];
}

// --- reads -----------------------------------------------------------------------------------

bool TZubDbsBase::RecordExistsByLists(
    const QString &table, const QStringList &keyNames, const QStringList &keyValues)
{
    return Front().RecordExistsByLists(table, keyNames, keyValues);
}

int TZubDbsBase::AbfrageRecordCount(TZubQueryHandle query)
{
    return Front().AbfrageRecordCount(query);
}

int TZubDbsBase::GetRecordCount(const QString &table)
{
    return Front().GetRecordCount(table);
}

bool TZubDbsBase::ReadRecordByLists(TZubRecord &record, const QString &table,
    const QStringList &keyValues, const QStringList &keyNames)
{
    return Front().ReadRecordByLists(record, table, keyValues, keyNames);
}

void TZubDbsBase::ReadRecordsOfKeyList(TZubRecords &records, const QString &table,
    const QStringList &keyNames, const QList<QStringList> &keys, bool oneRowAKey, int keysPerSelect)
{
    Front().ReadRecordsOfKeyList(records, table, keyNames, keys, oneRowAKey, keysPerSelect);
}

void TZubDbsBase::ReadRecordsByLists(TZubRecords &records, const QString &table,
    const QStringList &keyValues, const QStringList &keyNames)
{
    Front().ReadRecordsByLists(records, table, keyValues, keyNames);
}

void TZubDbsBase::ReadAllRecords(TZubRecords &records, const QString &table)
{
    Front().ReadAllRecords(records, table);
}

void TZubDbsBase::ReadRecordsLikeByLists(TZubRecords &records, const QString &table, int maxCount,
    const QStringList &keyValues, const QStringList &keyNames)
{
    Front().ReadRecordsLikeByLists(records, table, maxCount, keyValues, keyNames);
}

void TZubDbsBase::ReadRecordsIgnoreCaseByLists(TZubRecords &records, const QString &table,
    bool upperCase, const QStringList &keyValues, const QStringList &keyNames)
{
    Front().ReadRecordsIgnoreCaseByLists(records, table, upperCase, keyValues, keyNames);
}

void TZubDbsBase::ReadRecordsLikeIgnoreCaseByLists(TZubRecords &records, const QString &table,
    bool upperCase, const QStringList &keyValues, const QStringList &keyNames)
{
    Front().ReadRecordsLikeIgnoreCaseByLists(records, table, upperCase, keyValues, keyNames);
}

// --- blobs -------------------------------------------------------------------------------------

bool TZubDbsBase::ReadBlobToFile(const QString &table, const QStringList &keyNames,
    const QString &fileName, const QString &blobField, const QStringList &keyValues)
{
    return Front().ReadBlobToFile(table, keyNames, fileName, blobField, keyValues);
}

bool TZubDbsBase::ReadBlobToStream(const QString &table, const QStringList &keyNames,
    QIODevice &stream, const QString &blobField, const QStringList &keyValues)
{
    const bool found = Front().ReadBlobToStream(table, keyNames, stream, blobField, keyValues);
    if (!stream.isSequential())
        stream.seek(0);
    return found;
}

void TZubDbsBase::WriteBlobFromFile(const QString &table, const QStringList &keyNames,
    QStringList *errors, const QString &fileName, const QString &blobField,
    const QStringList &keyValues)
{
    Front().WriteBlobFromFile(table, keyNames, errors, fileName, blobField, keyValues);
}

void TZubDbsBase::WriteBlobFromStream(const QString &table, const QStringList &keyNames,
    const QString &prefix, QStringList *errors, QIODevice &stream, const QString &blobField,
    const QStringList &keyValues)
{
    Front().WriteBlobFromStream(table, keyNames, prefix, errors, stream, blobField, keyValues);
}

// --- queries -----------------------------------------------------------------------------------

TZubQueryHandle TZubDbsBase::CreateAbfrageLike(
    const QString &table, const QStringList &keyNames, int maxCount, const QStringList &keyValues)
{
    return Front().CreateAbfrageLike(table, keyNames, maxCount, keyValues);
}

TZubQueryHandle TZubDbsBase::CreateAbfrageSorted(
    const QString &table, const QStringList &orderFields, int maxCount)
{
    return Front().CreateAbfrageSorted(table, orderFields, maxCount);
}

TZubQueryHandle TZubDbsBase::CreateAbfrageRange(const QString &table,
    const QStringList &rangeFields, int maxCount, const QStringList &orderFields,
    const QStringList &lowerValues, const QStringList &upperValues)
{
    return Front().CreateAbfrageRange(
        table, rangeFields, maxCount, orderFields, lowerValues, upperValues);
}

TZubQueryHandle TZubDbsBase::CreateAbfrage(const QString &table, const QStringList &keyNames,
    const QStringList &orderFields, const QStringList &keyValues)
{
    return Front().CreateAbfrage(table, keyNames, orderFields, keyValues);
}

TZubQueryHandle TZubDbsBase::CreateAbfrageSql(const TSqlSelect &select)
{
    return Front().CreateAbfrageSql(select);
}

TZubQueryHandle TZubDbsBase::CreateAbfrageSqlString(
    const QString &sqlText, const QStringList &parameterNames, const QStringList &parameterValues)
{
    return Front().CreateAbfrageSqlString(sqlText, parameterNames, parameterValues);
}

void TZubDbsBase::AbfrageNext(TZubQueryHandle query)
{
    Front().AbfrageNext(query);
}

bool TZubDbsBase::AbfrageEof(TZubQueryHandle query)
{
    return Front().AbfrageEof(query);
}

void TZubDbsBase::AbfrageClose(TZubQueryHandle query)
{
    Front().AbfrageClose(query);
}

void TZubDbsBase::AbfrageGetRecord(TZubQueryHandle query, TZubRecord &record)
{
    Front().AbfrageGetRecord(query, record);
}

// --- more of the driver ----------------------------------------------------------------------

bool TZubDbsBase::HasDataBaseField(const QString &table, const QString &field)
{
    return Front().HasDataBaseField(table, field);
}

bool TZubDbsBase::TableExists(const QString &table)
{
    return Front().TableExists(table);
}

TQKPersistStringType TZubDbsBase::GetPersistStringType()
{
    return Front().GetPersistStringType();
}

bool TZubDbsBase::IsSameDatabase(IZubDbs &other)
{
    return Front().IsSameDatabase(other);
}

void TZubDbsBase::FireConnectEvent()
{
    Front().FireConnectEvent();
}

TZubDbsDataBase &TZubDbsBase::GetDriver()
{
    return Front().GetDriver();
}

bool TZubDbsBase::FitsFieldLength(const QString &value, const QString &table, const QString &field)
{
    return Front().FitsFieldLength(value, table, field);
}

bool TZubDbsBase::TruncateToFieldLength(const QString &value, const QString &table, QString &result,
    bool keepStart, const QString &field)
{
    return Front().TruncateToFieldLength(value, table, result, keepStart, field);
}

QString TZubDbsBase::GetPhysicalFieldName(const QString &field)
{
    return Front().GetPhysicalFieldName(field);
}

QString TZubDbsBase::GetPhysicalTableName(const QString &table)
{
    return Front().GetPhysicalTableName(table);
}

QString TZubDbsBase::GetUnqualifiedTableName(const QString &table)
{
    return Front().GetUnqualifiedTableName(table);
}

QString TZubDbsBase::EncodeLikePattern(const QString &value)
{
    return Front().EncodeLikePattern(value);
}

QString TZubDbsBase::EncodeValue(const QString &value)
{
    return Front().EncodeValue(value);
}

QString TZubDbsBase::GetLikeEscape(const QString &op)
{
    return Front().GetLikeEscape(op);
}

void TZubDbsBase::GetFieldValueByName(
    const IZubDataset *dataset, const QString &field, QString &result)
{
    Front().GetFieldValueByName(dataset, field, result);
}

void TZubDbsBase::GetFieldValueByIndex(const IZubDataset *dataset, int index, QString &result)
{
    Front().GetFieldValueByIndex(dataset, index, result);
}

void TZubDbsBase::FireChangeEvent(quint8 kind, const QString &table, const QStringList *keyValues,
    const QStringList *keyNames, const TZubRecord *record)
{
    Front().FireChangeEvent(kind, table, keyValues, keyNames, record);
}

bool TZubDbsBase::ReplaceTableByCopy(const QString &table, const QString &prefix)
{
    return Front().ReplaceTableByCopy(table, prefix);
}

// --- operations of the object ------------------------------------------------------------------

bool TZubDbsBase::AbfrageReadAll(TZubQueryHandle query, TZubRecords &records)
{
    records.Clear();
    while (!AbfrageEof(query)) {
        auto record = std::make_unique<TZubRecord>();
        AbfrageGetRecord(query, *record);
        records.Add(std::move(record));
        AbfrageNext(query);
    }
    return AbfrageEof(query);
}

bool TZubDbsBase::FieldLeadsIndex(const QString &table, const QString &field)
{
    const IRefZubDataBaseDescription ref = GetConfig().GetDataBaseDescriptionRef();
    const TZubDataBaseDescription *dictionary = ref ? ref->GetDescription() : nullptr;
    const TZubDataBaseTable *described = dictionary ? dictionary->FindTable(table) : nullptr;
    for (int i = 0; described && i < described->IndexCount(); ++i) {
        const TZubDataBaseIndex *index = described->GetIndex(i);
        if (index && !index->Fields.isEmpty()
            && index->Fields.first().compare(field, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

void TZubDbsBase::ReadRecordsOfKeys(TZubRecords &records, const QString &table,
    const QStringList &keyNames, const QList<QStringList> &keys)
{
    std::set<QStringList> wanted;
    for (const QStringList &key : keys) {
        if (key.size() != keyNames.size()) {
            throw QKException(
                TranslateW(u"!!Anzahl der Feldwerte entspricht nicht der Anzahl Feldnamen"_s));
        }
        if (KeyFits(table, keyNames, key))
            wanted.insert(key);
    }
    if (wanted.empty() || keyNames.isEmpty())
        return;
    const auto others = [](const QStringList &key, qsizetype field) {
        QStringList rest = key;
        rest.removeAt(field);
        return rest;
    };
    // One field is asked for with alternatives, the others are compared once
    // a statement. It must lead an index of the table, else the database
    // reads every row of the other fields' values (or all of them) for each
    // statement; of those fields the one that varies within the fewest
    // groups of otherwise equal keys (the material number of materials of
    // one version). Without such a field each key is asked alone.
    qsizetype varying = -1;
    size_t fewest = wanted.size() + 1;
    for (qsizetype field = keyNames.size() - 1; field >= 0; --field) {
        if (!FieldLeadsIndex(table, keyNames.at(field)))
            continue;
        std::set<QStringList> groups;
        for (const QStringList &key : wanted)
            groups.insert(others(key, field));
        if (groups.size() < fewest) {
            fewest = groups.size();
            varying = field;
        }
    }
    const bool alone = varying < 0;
    if (alone)
        varying = keyNames.size() - 1;
    // a group by the values of the other fields (alone, by the whole key)
    std::map<QStringList, QStringList> groups;
    for (const QStringList &key : wanted)
        groups[alone ? key : others(key, varying)].append(key.at(varying));
    std::set<QStringList> seen;
    const auto take = [&](std::unique_ptr<TZubRecord> record) {
        record->SetUpdated(false);
        QStringList key;
        for (const QString &name : keyNames)
            key.append(record->ValueOrEmpty(name));
        // a database that compares without case may answer one row for two
        // keys
        if (seen.insert(key).second)
            records.Add(std::move(record));
    };
    // the keys without partners go to the driver's list of keys joined to
    // the table, a statement for many of them (a driver without one reads
    // each by the prepared read by key)
    QList<QStringList> single;
    for (const auto &[rest, values] : groups) {
        if (values.size() == 1) {
            QStringList key = rest;
            if (!alone)
                key.insert(varying, values.first());
            single.append(key);
            continue;
        }
        for (qsizetype first = 0; first < values.size(); first += KeysPerSelect) {
            TSqlSelect select;
            select.SetFromTable(table);
            for (qsizetype field = 0, at = 0; field < keyNames.size(); ++field) {
                if (field != varying)
                    select.Where.AddValueComparison(
                        u"and"_s, table, keyNames.at(field), u"="_s, rest.at(at++));
            }
            select.Where.AddPaddedAlternatives(
                u"and"_s, table, keyNames.at(varying), values.mid(first, KeysPerSelect));
            const TZubQueryHandle query = CreateAbfrageSql(select);
            TZubQueryCloser guard(*this, query);
            while (!AbfrageEof(query)) {
                auto record = std::make_unique<TZubRecord>();
                AbfrageGetRecord(query, *record);
                take(std::move(record));
                AbfrageNext(query);
            }
        }
    }
    if (single.isEmpty())
        return;
    TZubRecords ofKeys;
    ReadRecordsOfKeyList(ofKeys, table, keyNames, single, false, KeysPerSelect);
    while (ofKeys.Count() > 0)
        take(ofKeys.Extract(0));
}

void TZubKeyedRecords::Read(TZubDbsBase &database, const QString &table,
    const QStringList &keyNames, const QList<QStringList> &keys)
{
    TZubRecords rows;
    database.ReadRecordsOfKeys(rows, table, keyNames, keys);
    // the first row of a key counts: taken from the last, an earlier one
    // replaces a later one
    std::map<QStringList, std::unique_ptr<TZubRecord>> read;
    for (int i = rows.Count() - 1; i >= 0; --i) {
        QStringList key;
        key.reserve(keyNames.size());
        for (const QString &name : keyNames)
            key.append(rows.GetRecord(i)->ValueOrEmpty(name));
        read.insert_or_assign(std::move(key), rows.Extract(i));
    }
    for (const QStringList &key : keys) {
        if (m_records.count(key))
            continue;
        auto found = read.find(key);
        if (found != read.end()) {
            m_records.emplace(key, std::move(found->second));
            read.erase(found);
            continue;
        }
        auto record = std::make_unique<TZubRecord>();
        if (!database.ReadRecord(*record, table, key, keyNames))
            record.reset();
        m_records.emplace(key, std::move(record));
    }
}

const TZubRecord *TZubKeyedRecords::Find(const QStringList &key) const
{
    const auto found = m_records.find(key);
    return found == m_records.end() ? nullptr : found->second.get();
}

void TZubKeyedRecords::Clear()
{
    m_records.clear();
}

std::unique_ptr<TZubRecord> TZubKeyedRecords::Take(const QStringList &key)
{
    const auto found = m_records.find(key);
    return found == m_records.end() ? nullptr : std::move(found->second);
}

bool TZubDbsBase::IsTableEmpty(const QString &table)
{
    QStringList keyFields;
    GetConfig().GetDataBaseDescriptionRef()->GetDescription()->GetKeyFields(table, keyFields);
    const TZubQueryHandle query = CreateAbfrageSorted(table, keyFields, 10);
    TZubQueryCloser guard(*this, query);
    return query != 0 && AbfrageRecordCount(query) == 0;
}

bool TZubDbsBase::RecordExistsForRecord(
    const QString &table, const QStringList &keyNames, const TZubRecord &record)
{
    QStringList values;
    record.GetValues(keyNames, values);
    return RecordExistsByLists(table, keyNames, values);
}

bool TZubDbsBase::RecordExistsByPrimaryKey(const QString &table, const TZubRecord &record)
{
    QStringList keyFields;
    GetConfig().GetDataBaseDescriptionRef()->GetDescription()->GetKeyFields(table, keyFields);
    if (keyFields.isEmpty())
        return false;
    return RecordExistsForRecord(table, keyFields, record);
}

void TZubDbsBase::GetRecordKeyValues(
    const QString &table, const TZubRecord &record, QStringList &values, QStringList &names)
{
    GetConfig().GetDataBaseDescriptionRef()->GetDescription()->GetKeyFields(table, names);
    values.clear();
    record.GetValues(names, values);
}

void TZubDbsBase::InsertOrUpdateRecord(const QString &table, const QStringList &keyNames,
    QStringList *errors, TZubRecord &record, const QStringList &keyValues)
{
    if (RecordExistsByLists(table, keyNames, keyValues))
        UpdateRecordByLists(table, keyNames, errors, record, keyValues);
    else
        InsertRecord(table, record, QString(), errors);
}

void TZubDbsBase::UpdateRecordIfExists(const QString &table, const QStringList &keyNames,
    QStringList *errors, TZubRecord &record, const QStringList &keyValues)
{
    if (RecordExistsByLists(table, keyNames, keyValues))
        UpdateRecordByLists(table, keyNames, errors, record, keyValues);
}

bool TZubDbsBase::FieldExists(const QString &table, const QString &field)
{
    quint8 type = 0;
    int size = 0;
    bool caseInsensitive = false;
    return GetFieldInfo(table, field, type, size, caseInsensitive, false);
}

bool TZubDbsBase::ReadBlobToFileReplacing(const QString &table, const QStringList &keyNames,
    const QString &fileName, const QString &blobField, const QStringList &keyValues)
{
    if (QFile::exists(fileName) && !QFile::remove(fileName)) {
        throw QKException(
            TranslateW(u"!!Die Datei kann nicht gelöscht werden:"_s) + u' ' + fileName);
    }
    return ReadBlobToFile(table, keyNames, fileName, blobField, keyValues);
}

void TZubDbsBase::ReadBlobText(const QString &table, const QStringList &keyNames, QString &text,
    const QString &blobField, const QStringList &keyValues)
{
    text.clear();
    QByteArray bytes;
    QBuffer stream(&bytes);
    stream.open(QIODevice::ReadWrite);
    if (!ReadBlobToStream(table, keyNames, stream, blobField, keyValues) || bytes.isEmpty())
        return;
    const qsizetype count = bytes.size() / 2;
    text.resize(count);
    for (qsizetype i = 0; i < count; ++i)
        text[i] = QChar(qFromLittleEndian<quint16>(bytes.constData() + 2 * i));
}

void TZubDbsBase::WriteBlobText(const QString &table, const QStringList &keyNames,
    QStringList *errors, const QString &text, const QString &blobField,
    const QStringList &keyValues)
{
    QByteArray bytes(text.size() * 2, Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i)
        qToLittleEndian<quint16>(text.at(i).unicode(), bytes.data() + 2 * i);
    QBuffer stream(&bytes);
    stream.open(QIODevice::ReadOnly);
    WriteBlobFromStream(table, keyNames, QString(), errors, stream, blobField, keyValues);
}

bool TZubDbsBase::KeyFits(
    const QString &table, const QStringList &keyNames, const QStringList &keyValues)
{
    for (qsizetype i = 0; i < keyNames.size(); ++i) {
        if (!FitsFieldLength(keyValues.at(i), table, keyNames.at(i)))
            return false;
    }
    return true;
}

void TZubDbsBase::ReadSelected(TZubRecords &records, TSqlSelect &select, const QString &table,
    const QStringList &keyValues, const QStringList &keyNames)
{
    records.Clear();
    if (keyNames.size() != keyValues.size()) {
        throw QKException(
            TranslateW(u"!!Anzahl der Feldwerte entspricht nicht der Anzahl Feldnamen"_s));
    }
    if (!KeyFits(table, keyNames, keyValues))
        return;
    select.SetFromTable(table);
    for (qsizetype i = 0; i < keyNames.size(); ++i)
        select.Where.AddValueComparison(u"and"_s, table, keyNames.at(i), u"="_s, keyValues.at(i));
    const TZubQueryHandle query = CreateAbfrageSql(select);
    TZubQueryCloser guard(*this, query);
    AbfrageReadAll(query, records);
}

void TZubDbsBase::ReadRecordsWithoutBlobs(TZubRecords &records, const QString &table,
    bool addBlobNames, const QStringList &keyValues, const QStringList &keyNames)
{
    const IRefZubDataBaseDescription dictionary = GetConfig().GetDataBaseDescriptionRef();
    const TZubDataBaseTable *description = dictionary->GetDescription()->FindTable(table);
    TSqlSelect select;
    QStringList blobFields;
    if (description) {
        for (int i = 0; i < description->FieldCount(); ++i) {
            const TZubDataBaseField *field = description->GetField(i);
            if (field->Type() == FeldTyp::Blob)
                blobFields.append(field->Name());
            else
                select.Fields.AddField(table, field->Name());
        }
    }
    ReadSelected(records, select, table, keyValues, keyNames);
    if (!addBlobNames)
        return;
    for (int i = 0; i < records.Count(); ++i) {
        for (const QString &name : std::as_const(blobFields))
            records.GetRecord(i)->SetValue(name, QString());
    }
}

void TZubDbsBase::ReadRecordFields(TZubRecords &records, const QString &table,
    const QStringList &keyValues, const QStringList &keyNames, const QStringList &fieldNames)
{
    TSqlSelect select;
    select.Fields.AddFields(table, fieldNames);
    ReadSelected(records, select, table, keyValues, keyNames);
}

bool TZubDbsBase::GetDriverPassword(QString &password)
{
    return GetDriver().GetPassword(password);
}

bool TZubDbsBase::IsDataSetActive(const IZubDataset *dataset)
{
    return GetDriver().AbfrageIsActive(dataset);
}

void TZubDbsBase::GetReplicationState(bool &published, bool &subscribed)
{
    GetDriver().GetReplicationState(published, subscribed);
}

#include "moc_zub_dbs_base.cpp"
