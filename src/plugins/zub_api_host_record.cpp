// The entries of the host function record: the owner form's database object,
// configuration, display object and order page as plug-ins reach them through
// the API library. Every entry looks them up at the moment of the call, builds
// its temporaries on the stack, catches every failure (its text goes to the
// message list) and answers its neutral value then.

#include "plugins/zub_api_host.h"

#include "plugins/plugins_logging.h"
#include "plugins/zub_plugin_buffers.h"
#include "plugins/zub_plugin_global_params.h"
#include "plugins/zub_plugin_hook_helpers.h"
#include "plugins/zub_plugin_manager.h"
#include "plugins/zub_plugin_records.h"

#include "model/zub_data_dictionary.h"
#include "catalogue/zub_dbs_base.h"
#include "model/zub_record.h"
#include "config/zub_api_global_params.h"
#include "config/zub_config.h"
#include "database/java/zub_java_bridge.h"
#include "foundation/containers/zub_null_based_string.h"
#include "foundation/core/zub_exception.h"
#include "ui/zub_translate.h"

#include <QCoreApplication>

#include <algorithm>
#include <climits>
#include <cstring>

using namespace Qt::StringLiterals;

namespace
{

// --- shared state -------------------------------------------------------------

QStringList &Messages()
{
    static QStringList messages;
    return messages;
}

QByteArray &Picture()
{
    static QByteArray picture;
    return picture;
}

IZubApiHostServices *&Services()
{
    static IZubApiHostServices *services = nullptr;
    return services;
}

TApiConfigProvider &ConfigProvider()
{
    static TApiConfigProvider provider;
    return provider;
}

// The two texts the order entry hands back; they stay until its next call.
QString &OrderText(int which)
{
    static QString texts[2];
    return texts[which];
}

// --- guards and conversions ---------------------------------------------------

void ReportFailure(const char *name, const QString &text)
{
    qCWarning(lcPlugins) << "host function" << name << "failed:" << text;
    Messages().append(text);
}

template <class R, class Body> R GuardedReported(const char *name, R neutral, Body body) noexcept
{
    try {
        return body();
    } catch (const std::exception &e) {
        try {
            ReportFailure(name, GetExceptionMessage(e));
        } catch (...) {
        }
    } catch (...) {
        try {
            ReportFailure(name, u"unknown error"_s);
        } catch (...) {
        }
    }
    return neutral;
}

// The body with the database object; the neutral value without one.
template <class R, class Body> R WithDbs(const char *name, R neutral, Body body) noexcept
{
    return GuardedReported(name, neutral, [&]() -> R {
        TZubDbsBase *dbs = GetGlobalApiDatabase();
        return dbs ? R(body(*dbs)) : neutral;
    });
}

template <class Body> void WithDbsVoid(const char *name, Body body) noexcept
{
    WithDbs(name, 0, [&](TZubDbsBase &dbs) {
        body(dbs);
        return 0;
    });
}

// The write entries start with an empty message list and hand it on.
template <class Body> void WriteWithDbs(const char *name, Body body) noexcept
{
    GuardedReported(name, 0, [&] {
        Messages().clear();
        return 0;
    });
    WithDbsVoid(name, [&](TZubDbsBase &dbs) { body(dbs, &Messages()); });
}

bool IsTrue(ZubBool value)
{
    return (uint16_t(value) & 0xFFFF) != 0;
}

QString Text(const char16_t *text)
{
    return WideTextOf(text);
}

QStringList List(const char16_t *list)
{
    QStringList items;
    NullBasedStringToList(list, items);
    return items;
}

TZubRecord RecordFromBuffer(const char16_t *buffer)
{
    TZubRecord record;
    if (buffer)
        BufferToRecord(buffer, record);
    return record;
}

TZubRecords Records(const char16_t *const *list)
{
    TZubRecords records;
    if (list)
        ListToRecords(list, records);
    return records;
}

char16_t *NewList(const QStringList &items)
{
    return ListToNullBasedString(items).release();
}

int32_t Length(const QString &text)
{
    return int32_t(std::min<qsizetype>(text.size(), INT32_MAX));
}

// Copies the text when it fits; answers its full length.
int32_t ToBuffer(const QString &text, char16_t *buffer, int32_t size)
{
    CopyTextToBuffer(text, buffer, size);
    return Length(text);
}

// The buffer-answering entries: the buffer is emptied first, so that a
// failure leaves an empty text.
template <class Body>
int32_t TextEntry(const char *name, char16_t *buffer, int32_t size, Body body) noexcept
{
    ClearTextBuffer(buffer, size);
    return GuardedReported(name, int32_t(0), [&] { return ToBuffer(body(), buffer, size); });
}

template <class Body>
int32_t DbsTextEntry(const char *name, char16_t *buffer, int32_t size, Body body) noexcept
{
    ClearTextBuffer(buffer, size);
    return WithDbs(
        name, int32_t(0), [&](TZubDbsBase &dbs) { return ToBuffer(body(dbs), buffer, size); });
}

IZubApiHostServices *ServicesOrNull()
{
    return Services();
}

// --- records and queries --------------------------------------------------------

char16_t **ReadRecordsEntry(const char16_t *table, const char16_t *keyNames,
    const char16_t *keyValues, int32_t maxRows) noexcept
{
    return WithDbs("ReadRecords", static_cast<char16_t **>(nullptr), [&](TZubDbsBase &dbs) {
        TZubRecords records;
        const QString name = Text(table);
        const QStringList names = List(keyNames);
        const QStringList values = List(keyValues);
        if (maxRows <= 0) {
            dbs.ReadRecordsByLists(records, name, values, names);
        } else {
            const TZubQueryHandle query = dbs.CreateAbfrage(name, names, QStringList(), values);
            try {
                while (records.Count() < maxRows && !dbs.AbfrageEof(query)) {
                    TZubRecord record;
                    dbs.AbfrageGetRecord(query, record);
                    records.Add(std::move(record));
                    dbs.AbfrageNext(query);
                }
            } catch (...) {
                dbs.AbfrageClose(query);
                throw;
            }
            dbs.AbfrageClose(query);
        }
        return RecordsToList(records);
    });
}

char16_t **ReadRecords(
    const char16_t *table, const char16_t *keyNames, const char16_t *keyValues) noexcept
{
    return ReadRecordsEntry(table, keyNames, keyValues, 0);
}

char16_t **ReadRecordsLimitedEx(const char16_t *table, const char16_t *keyNames,
    const char16_t *keyValues, int32_t maxRows) noexcept
{
    return ReadRecordsEntry(table, keyNames, keyValues, maxRows);
}

char16_t **ReadAllRecords(const char16_t *table) noexcept
{
    return WithDbs("ReadAllRecords", static_cast<char16_t **>(nullptr), [&](TZubDbsBase &dbs) {
        TZubRecords records;
        dbs.ReadAllRecords(records, Text(table));
        return RecordsToList(records);
    });
}

char16_t **ReadRecordsIgnoreCase(const char16_t *table, const char16_t *keyNames,
    const char16_t *keyValues, int32_t ignoreCase) noexcept
{
    return WithDbs(
        "ReadRecordsIgnoreCase", static_cast<char16_t **>(nullptr), [&](TZubDbsBase &dbs) {
            TZubRecords records;
            dbs.ReadRecordsIgnoreCaseByLists(
                records, Text(table), ignoreCase != 0, List(keyValues), List(keyNames));
            return RecordsToList(records);
        });
}

char16_t *ReadRecord(
    const char16_t *table, const char16_t *keyNames, const char16_t *keyValues) noexcept
{
    return WithDbs("ReadRecord", static_cast<char16_t *>(nullptr), [&](TZubDbsBase &dbs) {
        TZubRecord record;
        if (!dbs.ReadRecordByLists(record, Text(table), List(keyValues), List(keyNames)))
            return static_cast<char16_t *>(nullptr);
        return RecordToBuffer(record);
    });
}

ZubBool RecordExists(
    const char16_t *table, const char16_t *keyNames, const char16_t *keyValues) noexcept
{
    return WithDbs("RecordExists", ZUB_FALSE, [&](TZubDbsBase &dbs) {
        TZubRecord record;
        return ToZubBool(
            dbs.ReadRecordByLists(record, Text(table), List(keyValues), List(keyNames)));
    });
}

ZubBool ReadBlobToFile(const char16_t *table, const char16_t *keyNames, const char16_t *keyValues,
    const char16_t *field, const char16_t *fileName, intptr_t) noexcept
{
    GuardedReported("ReadBlobToFile", 0, [] {
        Messages().clear();
        return 0;
    });
    return WithDbs("ReadBlobToFile", ZUB_FALSE, [&](TZubDbsBase &dbs) {
        return ToZubBool(dbs.ReadBlobToFile(
            Text(table), List(keyNames), Text(fileName), Text(field), List(keyValues)));
    });
}

void WriteBlobFromFile(const char16_t *table, const char16_t *keyNames, const char16_t *keyValues,
    const char16_t *field, const char16_t *fileName) noexcept
{
    WriteWithDbs("WriteBlobFromFile", [&](TZubDbsBase &dbs, QStringList *messages) {
        dbs.WriteBlobFromFile(
            Text(table), List(keyNames), messages, Text(fileName), Text(field), List(keyValues));
    });
}

void CreateTable(const char16_t *table) noexcept
{
    WithDbsVoid("CreateTable", [&](TZubDbsBase &dbs) {
        const IRefZubDataBaseDescription dictionary = dbs.GetConfig().GetDataBaseDescriptionRef();
        const QString name = Text(table);
        const TZubDataBaseTable *described = dictionary->GetDescription()->FindTable(name);
        if (!described)
            throw QKException(u"Table \"%1\" is not described"_s.arg(name));
        dbs.CreateTable(*described, &Messages());
    });
}

void CreateTableForVersion(const char16_t *table, const char16_t *text, double version) noexcept
{
    WithDbsVoid("CreateTableForVersion", [&](TZubDbsBase &dbs) {
        const IRefZubDataBaseDescription dictionary = dbs.GetConfig().GetDataBaseDescriptionRef();
        const QString name = Text(table);
        const TZubDataBaseTable *described = dictionary->GetDescription()->FindTable(name);
        if (!described)
            throw QKException(u"Table \"%1\" is not described"_s.arg(name));
        dbs.UpdateTableStructure(*described, &Messages(), version, Text(text));
    });
}

ZubQueryHandle CreateQuery(const char16_t *table, const char16_t *keyNames,
    const char16_t *keyValues, const char16_t *sortFields) noexcept
{
    return WithDbs("CreateQuery", ZubQueryHandle(0), [&](TZubDbsBase &dbs) {
        return dbs.CreateAbfrage(Text(table), List(keyNames), List(sortFields), List(keyValues));
    });
}

ZubQueryHandle CreateRangeQueryLimited(const char16_t *table, const char16_t *fieldNames,
    const char16_t *fromValues, const char16_t *toValues, const char16_t *sortFields,
    int32_t maxRows) noexcept
{
    return WithDbs("CreateRangeQuery", ZubQueryHandle(0), [&](TZubDbsBase &dbs) {
        return dbs.CreateAbfrageRange(Text(table), List(fieldNames), std::max(maxRows, 0),
            List(sortFields), List(fromValues), List(toValues));
    });
}

ZubQueryHandle CreateRangeQuery(const char16_t *table, const char16_t *fieldNames,
    const char16_t *fromValues, const char16_t *toValues, const char16_t *sortFields) noexcept
{
    return CreateRangeQueryLimited(table, fieldNames, fromValues, toValues, sortFields, 0);
}

ZubQueryHandle CreateTableQueryLimited(
    const char16_t *table, const char16_t *sortFields, int32_t maxRows) noexcept
{
    return WithDbs("CreateTableQuery", ZubQueryHandle(0), [&](TZubDbsBase &dbs) {
        return dbs.CreateAbfrageSorted(Text(table), List(sortFields), std::max(maxRows, 0));
    });
}

ZubQueryHandle CreateTableQuery(const char16_t *table, const char16_t *sortFields) noexcept
{
    return CreateTableQueryLimited(table, sortFields, 0);
}

// The row limit of the key query is not used by the database layer.
ZubQueryHandle CreateKeyQueryLimited(
    const char16_t *table, const char16_t *keyNames, const char16_t *keyValues, int32_t) noexcept
{
    return WithDbs("CreateKeyQuery", ZubQueryHandle(0), [&](TZubDbsBase &dbs) {
        return dbs.CreateAbfrage(Text(table), List(keyNames), QStringList(), List(keyValues));
    });
}

ZubQueryHandle CreateKeyQuery(
    const char16_t *table, const char16_t *keyNames, const char16_t *keyValues) noexcept
{
    return CreateKeyQueryLimited(table, keyNames, keyValues, 0);
}

ZubQueryHandle CreateSqlQuery(
    const char16_t *sql, const char16_t *parameterNames, const char16_t *parameterValues) noexcept
{
    return WithDbs("CreateSqlQuery", ZubQueryHandle(0), [&](TZubDbsBase &dbs) {
        return dbs.CreateAbfrageSqlString(Text(sql), List(parameterNames), List(parameterValues));
    });
}

int32_t QueryNext(ZubQueryHandle query) noexcept
{
    return WithDbs("QueryNext", int32_t(0), [&](TZubDbsBase &dbs) {
        dbs.AbfrageNext(query);
        return 1;
    });
}

ZubBool QueryEof(ZubQueryHandle query) noexcept
{
    return WithDbs(
        "QueryEof", ZUB_TRUE, [&](TZubDbsBase &dbs) { return ToZubBool(dbs.AbfrageEof(query)); });
}

int32_t QueryClose(ZubQueryHandle query) noexcept
{
    return WithDbs("QueryClose", int32_t(0), [&](TZubDbsBase &dbs) {
        dbs.AbfrageClose(query);
        return 1;
    });
}

int32_t QueryRecordCount(ZubQueryHandle query) noexcept
{
    return WithDbs("QueryRecordCount", int32_t(0),
        [&](TZubDbsBase &dbs) { return int32_t(dbs.AbfrageRecordCount(query)); });
}

char16_t *QueryGetRecord(ZubQueryHandle query) noexcept
{
    return WithDbs("QueryGetRecord", static_cast<char16_t *>(nullptr), [&](TZubDbsBase &dbs) {
        TZubRecord record;
        dbs.AbfrageGetRecord(query, record);
        return RecordToBuffer(record);
    });
}

// The field of the current row (by name or position) as a new text; a new
// empty text when there is none.
char16_t *QueryField(const char *name, ZubQueryHandle query, const QString *field, int index)
{
    char16_t *text = WithDbs(name, static_cast<char16_t *>(nullptr), [&](TZubDbsBase &dbs) {
        TZubRecord record;
        dbs.AbfrageGetRecord(query, record);
        QString value;
        if (field) {
            value = record.ValueOrEmpty(*field);
        } else if (index >= 0 && index < record.FieldCount()) {
            if (const TZubField *found = record.GetField(index))
                value = found->Value();
        }
        return NewWideText(value);
    });
    return text ? text : GuardedReported(name, static_cast<char16_t *>(nullptr), [] {
        return NewWideText(QStringView());
    });
}

char16_t *QueryFieldByName(ZubQueryHandle query, const char16_t *field) noexcept
{
    const QString name
        = GuardedReported("QueryFieldByName", QString(), [&] { return Text(field); });
    return QueryField("QueryFieldByName", query, &name, -1);
}

char16_t *QueryFieldByIndex(ZubQueryHandle query, int32_t index) noexcept
{
    return QueryField("QueryFieldByIndex", query, nullptr, index);
}

// --- writes --------------------------------------------------------------------------

void InsertRecordEx(const char16_t *table, const char16_t *record, const char16_t *prefix) noexcept
{
    WriteWithDbs("InsertRecord", [&](TZubDbsBase &dbs, QStringList *messages) {
        TZubRecord values = RecordFromBuffer(record);
        dbs.InsertRecord(Text(table), values, Text(prefix), messages);
    });
}

void InsertRecord(const char16_t *table, const char16_t *record) noexcept
{
    InsertRecordEx(table, record, nullptr);
}

void InsertRecordsEx(
    const char16_t *table, const char16_t *const *list, const char16_t *prefix) noexcept
{
    WriteWithDbs("InsertRecords", [&](TZubDbsBase &dbs, QStringList *messages) {
        TZubRecords records = Records(list);
        dbs.InsertRecords(Text(table), records, Text(prefix), messages);
    });
}

void InsertRecords(const char16_t *table, const char16_t *const *list) noexcept
{
    InsertRecordsEx(table, list, nullptr);
}

void UpdateRecords(const char16_t *table, const char16_t *keyNames, const char16_t *keyValues,
    const char16_t *record) noexcept
{
    WriteWithDbs("UpdateRecords", [&](TZubDbsBase &dbs, QStringList *messages) {
        TZubRecord values = RecordFromBuffer(record);
        dbs.UpdateRecordByLists(Text(table), List(keyNames), messages, values, List(keyValues));
    });
}

void UpdateRecordsLike(const char16_t *table, const char16_t *keyNames, const char16_t *keyValues,
    const char16_t *record) noexcept
{
    WriteWithDbs("UpdateRecordsLike", [&](TZubDbsBase &dbs, QStringList *messages) {
        TZubRecord values = RecordFromBuffer(record);
        dbs.UpdateRecordLikeByLists(Text(table), List(keyNames), messages, values, List(keyValues));
    });
}

void DeleteWhere(
    const char16_t *table, const char16_t *keyNames, const char16_t *keyValues) noexcept
{
    WithDbsVoid("DeleteWhere", [&](TZubDbsBase &dbs) {
        dbs.DeleteWhereByLists(Text(table), List(keyNames), List(keyValues));
    });
}

void DeleteWhereLike(
    const char16_t *table, const char16_t *keyNames, const char16_t *keyValues) noexcept
{
    WithDbsVoid("DeleteWhereLike", [&](TZubDbsBase &dbs) {
        dbs.DeleteWhereLikeByLists(Text(table), List(keyNames), List(keyValues));
    });
}

void DeleteAll(const char16_t *table) noexcept
{
    WithDbsVoid("DeleteAll", [&](TZubDbsBase &dbs) { dbs.DeleteAllRecords(Text(table)); });
}

// --- connection, transactions, settings ------------------------------------------------

template <class Body> int32_t DbsDone(const char *name, Body body) noexcept
{
    return WithDbs(name, int32_t(0), [&](TZubDbsBase &dbs) {
        body(dbs);
        return 1;
    });
}

int32_t StartTransaction() noexcept
{
    return DbsDone("StartTransaction", [](TZubDbsBase &dbs) { dbs.StartTransaction(); });
}

int32_t Commit() noexcept
{
    return DbsDone("Commit", [](TZubDbsBase &dbs) { dbs.Commit(); });
}

int32_t Rollback() noexcept
{
    return DbsDone("Rollback", [](TZubDbsBase &dbs) { dbs.Rollback(); });
}

void SetConnected(ZubBool open) noexcept
{
    DbsDone("SetConnected", [&](TZubDbsBase &dbs) { dbs.SetConnected(IsTrue(open)); });
}

ZubBool IsConnected() noexcept
{
    return WithDbs(
        "IsConnected", ZUB_FALSE, [](TZubDbsBase &dbs) { return ToZubBool(dbs.IsConnected()); });
}

int32_t SetChangeEventsEnabled(ZubBool value) noexcept
{
    return DbsDone("SetChangeEventsEnabled",
        [&](TZubDbsBase &dbs) { dbs.SetChangeEventsEnabled(IsTrue(value)); });
}

ZubBool GetChangeEventsEnabled() noexcept
{
    return WithDbs("GetChangeEventsEnabled", ZUB_FALSE,
        [](TZubDbsBase &dbs) { return ToZubBool(dbs.GetChangeEventsEnabled()); });
}

int32_t SetStructureUpdating(ZubBool value) noexcept
{
    return DbsDone(
        "SetStructureUpdating", [&](TZubDbsBase &dbs) { dbs.SetStructureUpdating(IsTrue(value)); });
}

ZubBool IsStructureUpdating() noexcept
{
    return WithDbs("IsStructureUpdating", ZUB_FALSE,
        [](TZubDbsBase &dbs) { return ToZubBool(dbs.IsStructureUpdating()); });
}

int32_t SetConnectEventEnabled(ZubBool value) noexcept
{
    return DbsDone("SetConnectEventEnabled",
        [&](TZubDbsBase &dbs) { dbs.SetConnectEventEnabled(IsTrue(value)); });
}

ZubBool GetConnectEventEnabled() noexcept
{
    return WithDbs("GetConnectEventEnabled", ZUB_FALSE,
        [](TZubDbsBase &dbs) { return ToZubBool(dbs.GetConnectEventEnabled()); });
}

int32_t GetTransactionLevel() noexcept
{
    return WithDbs("GetTransactionLevel", int32_t(0),
        [](TZubDbsBase &dbs) { return int32_t(dbs.GetTransactionLevel()); });
}

int32_t SetNoTimeStamp(ZubBool value) noexcept
{
    return DbsDone("SetNoTimeStamp", [&](TZubDbsBase &dbs) { dbs.SetNoTimeStamp(IsTrue(value)); });
}

ZubBool GetNoTimeStamp() noexcept
{
    return WithDbs("GetNoTimeStamp", ZUB_FALSE,
        [](TZubDbsBase &dbs) { return ToZubBool(dbs.GetNoTimeStamp()); });
}

void SetLogin(const char16_t *user, const char16_t *password) noexcept
{
    DbsDone("SetLogin", [&](TZubDbsBase &dbs) { dbs.Relogin(Text(user), Text(password)); });
}

int32_t GetLoginPassword(char16_t *buffer, int32_t size) noexcept
{
    return DbsTextEntry(
        "GetLoginPassword", buffer, size, [](TZubDbsBase &dbs) { return dbs.GetLoginPassword(); });
}

int32_t GetLoginUser(char16_t *buffer, int32_t size) noexcept
{
    return DbsTextEntry(
        "GetLoginUser", buffer, size, [](TZubDbsBase &dbs) { return dbs.GetLoginUser(); });
}

int32_t GetCapabilities() noexcept
{
    return WithDbs("GetCapabilities", int32_t(0),
        [](TZubDbsBase &dbs) { return int32_t(dbs.GetCapabilities() & 0xFF); });
}

int32_t GetMaxBlobSize() noexcept
{
    return WithDbs("GetMaxBlobSize", int32_t(0), [](TZubDbsBase &dbs) {
        return int32_t(std::clamp<qint64>(dbs.GetMaxBlobSize(), 0, INT32_MAX));
    });
}

ZubBool IsDataBaseAvailable() noexcept
{
    return WithDbs("IsDataBaseAvailable", ZUB_FALSE,
        [](TZubDbsBase &dbs) { return ToZubBool(dbs.IsDriverAvailable()); });
}

void GetDataBaseTypes(char16_t **keys, char16_t **captions, ZubBool restricted) noexcept
{
    if (keys)
        *keys = nullptr;
    if (captions)
        *captions = nullptr;
    WithDbsVoid("GetDataBaseTypes", [&](TZubDbsBase &dbs) {
        QStringList keyList;
        QStringList captionList;
        dbs.GetDataBaseTypes(keyList, captionList, IsTrue(restricted));
        TNullBasedString keyBuffer = ListToNullBasedString(keyList);
        TNullBasedString captionBuffer = ListToNullBasedString(captionList);
        if (keys)
            *keys = keyBuffer.release();
        if (captions)
            *captions = captionBuffer.release();
    });
}

// --- tables and fields -----------------------------------------------------------

ZubBool GetFieldInfoFull(const char16_t *table, const char16_t *field, int32_t *type, int32_t *size,
    ZubBool *caseInsensitive, ZubBool inCharacters) noexcept
{
    if (type)
        *type = 0;
    if (size)
        *size = 0;
    if (caseInsensitive)
        *caseInsensitive = ZUB_FALSE;
    return WithDbs("GetFieldInfo", ZUB_FALSE, [&](TZubDbsBase &dbs) {
        quint8 fieldType = 0;
        int fieldSize = 0;
        bool insensitive = false;
        const bool found = dbs.GetFieldInfo(
            Text(table), Text(field), fieldType, fieldSize, insensitive, IsTrue(inCharacters));
        if (type)
            *type = fieldType;
        if (size)
            *size = fieldSize;
        if (caseInsensitive)
            *caseInsensitive = ToZubBool(insensitive);
        return ToZubBool(found);
    });
}

ZubBool GetFieldInfoEx(const char16_t *table, const char16_t *field, int32_t *type, int32_t *size,
    ZubBool inCharacters) noexcept
{
    return GetFieldInfoFull(table, field, type, size, nullptr, inCharacters);
}

ZubBool GetFieldInfo(
    const char16_t *table, const char16_t *field, int32_t *type, int32_t *size) noexcept
{
    return GetFieldInfoFull(table, field, type, size, nullptr, ZUB_FALSE);
}

ZubBool TableExists(const char16_t *table) noexcept
{
    return WithDbs("TableExists", ZUB_FALSE,
        [&](TZubDbsBase &dbs) { return ToZubBool(dbs.TableExists(Text(table))); });
}

int32_t GetRecordCount(const char16_t *table) noexcept
{
    return WithDbs("GetRecordCount", int32_t(0),
        [&](TZubDbsBase &dbs) { return int32_t(dbs.GetRecordCount(Text(table))); });
}

ZubBool ReadTableIndexes(const char16_t *table, intptr_t, intptr_t) noexcept
{
    return WithDbs("ReadTableIndexes", ZUB_FALSE, [&](TZubDbsBase &dbs) {
        QStringList indexes;
        return ToZubBool(dbs.GetIndexNames(Text(table), indexes));
    });
}

ZubBool ReplaceTableByCopy(const char16_t *table, const char16_t *prefix) noexcept
{
    return WithDbs("ReplaceTableByCopy", ZUB_FALSE, [&](TZubDbsBase &dbs) {
        return ToZubBool(dbs.ReplaceTableByCopy(Text(table), Text(prefix)));
    });
}

ZubBool FitsFieldLength(
    const char16_t *value, const char16_t *table, const char16_t *field) noexcept
{
    return WithDbs("FitsFieldLength", ZUB_TRUE, [&](TZubDbsBase &dbs) {
        return ToZubBool(dbs.FitsFieldLength(Text(value), Text(table), Text(field)));
    });
}

// The value is cut in place: zeros over its incoming length, then the cut
// value's characters (never more than came in).
void TruncateToFieldLength(
    char16_t *value, const char16_t *table, const char16_t *field, ZubBool keepEnd) noexcept
{
    if (!value)
        return;
    WithDbsVoid("TruncateToFieldLength", [&](TZubDbsBase &dbs) {
        const QString incoming = Text(value);
        QString result;
        dbs.TruncateToFieldLength(incoming, Text(table), result, !IsTrue(keepEnd), Text(field));
        const qsizetype length = std::min(result.size(), incoming.size());
        std::memset(value, 0, size_t(incoming.size()) * sizeof(char16_t));
        std::memcpy(value, result.utf16(), size_t(length) * sizeof(char16_t));
    });
}

int32_t GetDbFieldName(const char16_t *name, char16_t *buffer, int32_t size) noexcept
{
    return DbsTextEntry("GetDbFieldName", buffer, size,
        [&](TZubDbsBase &dbs) { return dbs.GetPhysicalFieldName(Text(name)); });
}

int32_t GetDbTableName(const char16_t *name, char16_t *buffer, int32_t size) noexcept
{
    return DbsTextEntry("GetDbTableName", buffer, size,
        [&](TZubDbsBase &dbs) { return dbs.GetPhysicalTableName(Text(name)); });
}

int32_t GetDbOtherName(const char16_t *name, char16_t *buffer, int32_t size) noexcept
{
    return DbsTextEntry("GetDbOtherName", buffer, size,
        [&](TZubDbsBase &dbs) { return dbs.GetUnqualifiedTableName(Text(name)); });
}

// A backslash before "\", "%" and "_".
void EscapeLikeText(const char16_t *text, char16_t *buffer, int32_t size) noexcept
{
    DbsTextEntry("EscapeLikeText", buffer, size, [&](TZubDbsBase &) {
        QString escaped;
        for (const QChar ch : Text(text)) {
            if (ch == u'\\' || ch == u'%' || ch == u'_')
                escaped += u'\\';
            escaped += ch;
        }
        return escaped;
    });
}

void ToStorageText(const char16_t *text, char16_t *buffer, int32_t size) noexcept
{
    DbsTextEntry("ToStorageText", buffer, size,
        [&](TZubDbsBase &dbs) { return dbs.EncodeValue(Text(text)); });
}

// No driver of ours has a driver text.
void GetDriverText(const char16_t *, char16_t *buffer, int32_t size) noexcept
{
    ClearTextBuffer(buffer, size);
}

// --- shared lists, pictures and constants ----------------------------------------------

ZubBool GetMessages(char16_t **list) noexcept
{
    if (!list)
        return ZUB_FALSE;
    *list = nullptr;
    return GuardedReported("GetMessages", ZUB_FALSE, [&] {
        *list = NewList(Messages());
        return ZUB_TRUE;
    });
}

void ReleasePicture(const void *data) noexcept
{
    if (data && data == Picture().constData())
        Picture().clear();
}

ZubBool ConstantFalse() noexcept
{
    return ZUB_FALSE;
}

ZubBool ConstantTrue() noexcept
{
    return ZUB_TRUE;
}

void NoOperation(intptr_t) noexcept { }

void FreeTextEntry(char16_t *text) noexcept
{
    FreeWideText(text);
}

// --- Java, languages, translation --------------------------------------------------------

void *GetJavaVMEntry() noexcept
{
    return GuardedReported("GetJavaVM", static_cast<void *>(nullptr), [] {
        CreateJavaVM();
        return static_cast<void *>(GetJavaVM());
    });
}

void GetDataBaseLanguage(char16_t *buffer, int32_t size) noexcept
{
    TextEntry("GetDataBaseLanguage", buffer, size, [] {
        QString language;
        if (IZubApiHostServices *services = ServicesOrNull())
            language = services->GetDataBaseLanguage();
        if (language.isEmpty()) {
            if (TZubConfig *config = GetGlobalApiConfig())
                language = config->ReadString(u"USER\\DataBaseSprache"_s, u"DE"_s);
        }
        return language;
    });
}

void GetDocumentLanguage(char16_t *buffer, int32_t size) noexcept
{
    TextEntry("GetDocumentLanguage", buffer, size, [] {
        QString language;
        if (IZubApiHostServices *services = ServicesOrNull())
            language = services->GetDocumentLanguage();
        if (language.isEmpty()) {
            if (TZubConfig *config = GetGlobalApiConfig())
                language = config->GetDokuSprache();
        }
        return language;
    });
}

void TranslateTextEx(const char16_t *text, const char16_t *language, ZubBool flag, char16_t *buffer,
    int32_t size) noexcept
{
    TextEntry("TranslateText", buffer, size,
        [&] { return TranslateW(Text(text), Text(language), IsTrue(flag) ? 1 : 0); });
}

void TranslateText(
    const char16_t *text, const char16_t *language, char16_t *buffer, int32_t size) noexcept
{
    TranslateTextEx(text, language, ZUB_TRUE, buffer, size);
}

// --- API global parameters ------------------------------------------------------------

// The list stored under the name as a NullBasedString into the destination
// of length bytes; false (destination untouched) when the name is not stored
// or the list does not fit.
ZubBool GetApiGlobalParamEntry(const char16_t *name, char16_t *destination, int32_t length) noexcept
{
    return GuardedReported("GetApiGlobalParam", ZUB_FALSE, [&] {
        QStringList values;
        if (!destination || length <= 0 || !GetApiGlobalParam(Text(name), values))
            return ZUB_FALSE;
        qsizetype bytes = 0;
        const TNullBasedString list = ListToNullBasedString(values);
        const char16_t *at = list.get();
        while (at[0] != 0) {
            while (*at != 0)
                ++at;
            ++at;
        }
        bytes = (at - list.get() + 1) * qsizetype(sizeof(char16_t));
        if (bytes > length)
            return ZUB_FALSE;
        std::memcpy(destination, list.get(), size_t(bytes));
        return ZUB_TRUE;
    });
}

// --- main window, order page, dialogs, display object -------------------------------------

int32_t RefreshMainWindow() noexcept
{
    return GuardedReported("RefreshMainWindow", int32_t(0), [] {
        QObject *owner = GetGlobalApiOwnerForm();
        if (!owner)
            return int32_t(0);
        QCoreApplication::postEvent(owner, new QEvent(ApiRefreshPagesEvent));
        return int32_t(1);
    });
}

template <class R, class Body> R WithServices(const char *name, R neutral, Body body) noexcept
{
    return GuardedReported(name, neutral, [&]() -> R {
        IZubApiHostServices *services = ServicesOrNull();
        return services ? R(body(*services)) : neutral;
    });
}

int32_t NewBasket() noexcept
{
    return WithServices("NewBasket", int32_t(0),
        [](IZubApiHostServices &services) { return int32_t(services.NewBasket()); });
}

ZubBool ExportBasket(const char16_t *text) noexcept
{
    return WithServices("ExportBasket", ZUB_FALSE, [&](IZubApiHostServices &services) {
        return ToZubBool(services.ExportBasket(Text(text)));
    });
}

void DeleteBasket() noexcept
{
    WithServices("DeleteBasket", 0, [](IZubApiHostServices &services) {
        services.DeleteBasket();
        return 0;
    });
}

void SendBasket() noexcept
{
    WithServices("SendBasket", 0, [](IZubApiHostServices &services) {
        services.SendBasket();
        return 0;
    });
}

ZubBool OrderBasket(const char16_t **text1, const char16_t **text2) noexcept
{
    return WithServices("OrderBasket", ZUB_FALSE, [&](IZubApiHostServices &services) {
        QString first = text1 ? Text(*text1) : QString();
        QString second = text2 ? Text(*text2) : QString();
        const bool result = services.OrderBasket(first, second);
        OrderText(0) = first;
        OrderText(1) = second;
        if (text1)
            *text1 = WideArg(OrderText(0));
        if (text2)
            *text2 = WideArg(OrderText(1));
        return ToZubBool(result);
    });
}

char16_t **SelectPartsListEntries(const char16_t *caption, const char16_t *title,
    const char16_t *text1, const char16_t *text2, const char16_t *const *rows1,
    const char16_t *const *rows2, int32_t flag) noexcept
{
    return WithServices("SelectPartsListEntries", static_cast<char16_t **>(nullptr),
        [&](IZubApiHostServices &services) {
            const TZubRecords first = Records(rows1);
            const TZubRecords second = Records(rows2);
            TZubRecords chosen;
            if (!services.SelectPartsListEntries(Text(caption), Text(title), Text(text1),
                    Text(text2), rows1 ? &first : nullptr, rows2 ? &second : nullptr, flag, chosen))
                return static_cast<char16_t **>(nullptr);
            return RecordsToList(chosen);
        });
}

char16_t **SelectPartsListEntriesWithTree(const char16_t *caption, const char16_t *title,
    const char16_t *text1, const char16_t *text2, ZubBool flag, char16_t *text3, char16_t *text4,
    int32_t size, const char16_t *const *rows) noexcept
{
    return WithServices("SelectPartsListEntriesWithTree", static_cast<char16_t **>(nullptr),
        [&](IZubApiHostServices &services) {
            const TZubRecords given = Records(rows);
            QString third = text3 ? ReadTextBuffer(text3, size) : QString();
            QString fourth = text4 ? ReadTextBuffer(text4, size) : QString();
            TZubRecords chosen;
            if (!services.SelectPartsListEntriesWithTree(Text(caption), Text(title), Text(text1),
                    Text(text2), IsTrue(flag), third, fourth, rows ? &given : nullptr, chosen))
                return static_cast<char16_t **>(nullptr);
            if (text3)
                CopyTextToBuffer(third, text3, size);
            if (text4)
                CopyTextToBuffer(fourth, text4, size);
            return RecordsToList(chosen);
        });
}

int32_t GetDisplayText(const char16_t *table, const char16_t *field, const char16_t *text1,
    const char16_t *text2, char16_t *buffer, int32_t size) noexcept
{
    return TextEntry("GetDisplayText", buffer, size, [&] {
        IZubApiHostServices *services = ServicesOrNull();
        return services
            ? services->GetFieldDisplayText(Text(table), Text(field), Text(text1), Text(text2))
            : QString();
    });
}

void GetEnumPicture(const char16_t *table, const char16_t *field, int32_t number, ZubBool flag,
    const void **data, int32_t *size) noexcept
{
    if (data)
        *data = nullptr;
    if (size)
        *size = 0;
    WithServices("GetEnumPicture", 0, [&](IZubApiHostServices &services) {
        const QByteArray bytes = services.GetEnumPicture(
            u"ENUM,"_s + Text(table) + u',' + Text(field), number, IsTrue(flag));
        static const QByteArray pngSignature("\x89PNG\r\n\x1a\n", 8);
        if (!bytes.startsWith(pngSignature) || bytes.size() > INT32_MAX)
            return 0;
        Picture() = bytes;
        Picture().detach();
        if (data)
            *data = Picture().constData();
        if (size)
            *size = int32_t(Picture().size());
        return 0;
    });
}

int32_t GetEnumText(const char16_t *text1, const char16_t *text2, ZubBool flag, char16_t *buffer,
    int32_t size) noexcept
{
    return TextEntry("GetEnumText", buffer, size, [&] {
        IZubApiHostServices *services = ServicesOrNull();
        return services ? services->GetEnumText(Text(text1), Text(text2), IsTrue(flag)) : QString();
    });
}

int32_t GetHtmlText(const char16_t *text1, const char16_t *text2, const char16_t *text3,
    const char16_t *text4, ZubBool flag, char16_t *buffer, int32_t size) noexcept
{
    return TextEntry("GetHtmlText", buffer, size, [&] {
        IZubApiHostServices *services = ServicesOrNull();
        return services ? services->GetHtmlText(
                   Text(text1), Text(text2), Text(text3), Text(text4), IsTrue(flag))
                        : QString();
    });
}

int32_t GetPrintText(const char16_t *text1, const char16_t *text2, const char16_t *text3,
    const char16_t *text4, char16_t *buffer, int32_t size) noexcept
{
    return TextEntry("GetPrintText", buffer, size, [&] {
        IZubApiHostServices *services = ServicesOrNull();
        return services ? services->GetPrintText(Text(text1), Text(text2), Text(text3), Text(text4))
                        : QString();
    });
}

int32_t GetEnumText2(const char16_t *text1, const char16_t *text2, const char16_t *text3,
    const char16_t *text4, char16_t *buffer, int32_t size) noexcept
{
    return TextEntry("GetEnumText2", buffer, size, [&] {
        IZubApiHostServices *services = ServicesOrNull();
        return services
            ? services->GetEnumTextEx(Text(text1), Text(text2), Text(text3), Text(text4))
            : QString();
    });
}

void GetEnumTexts(
    const char16_t *values, const char16_t *text, char16_t **list1, char16_t **list2) noexcept
{
    if (list1)
        *list1 = nullptr;
    if (list2)
        *list2 = nullptr;
    GuardedReported("GetEnumTexts", 0, [&] {
        QStringList first;
        QStringList second;
        if (IZubApiHostServices *services = ServicesOrNull())
            services->GetEnumTexts(List(values), Text(text), first, second);
        TNullBasedString firstBuffer = ListToNullBasedString(first);
        TNullBasedString secondBuffer = ListToNullBasedString(second);
        if (list1)
            *list1 = firstBuffer.release();
        if (list2)
            *list2 = secondBuffer.release();
        return 0;
    });
}

template <class Fn> void PutRecordEntry(TExportFunktionRecordW &record, int index, Fn fn)
{
    record.Entry[index] = reinterpret_cast<uintptr_t>(fn);
}

} // namespace

// ---------------------------------------------------------------------------

void SetApiConfigProvider(TApiConfigProvider provider)
{
    ConfigProvider() = std::move(provider);
}

TZubConfig *GetGlobalApiConfig()
{
    QObject *owner = GetGlobalApiOwnerForm();
    const TApiConfigProvider &provider = ConfigProvider();
    return owner && provider ? provider(owner) : nullptr;
}

void SetApiHostServices(IZubApiHostServices *services)
{
    Services() = services;
}

QStringList ApiHostMessages()
{
    return Messages();
}

void FillHostFunctionRecord(TExportFunktionRecordW &record)
{
    PutRecordEntry(record, ZUB_API_FREE_BUFFER, &FreeBuffer);
    PutRecordEntry(record, ZUB_API_FREE_RECORD_LIST, &FreeRecordList);
    PutRecordEntry(record, ZUB_API_START_TRANSACTION, &StartTransaction);
    PutRecordEntry(record, ZUB_API_COMMIT, &Commit);
    PutRecordEntry(record, ZUB_API_ROLLBACK, &Rollback);
    PutRecordEntry(record, ZUB_API_SET_CONNECTED, &SetConnected);
    PutRecordEntry(record, ZUB_API_IS_CONNECTED, &IsConnected);
    PutRecordEntry(record, ZUB_API_SET_CHANGE_EVENTS_ENABLED, &SetChangeEventsEnabled);
    PutRecordEntry(record, ZUB_API_GET_CHANGE_EVENTS_ENABLED, &GetChangeEventsEnabled);
    PutRecordEntry(record, ZUB_API_SET_STRUCTURE_UPDATING, &SetStructureUpdating);
    PutRecordEntry(record, ZUB_API_IS_STRUCTURE_UPDATING, &IsStructureUpdating);
    PutRecordEntry(record, ZUB_API_READ_RECORDS, &ReadRecords);
    PutRecordEntry(record, ZUB_API_READ_ALL_RECORDS, &ReadAllRecords);
    PutRecordEntry(record, ZUB_API_READ_RECORD, &ReadRecord);
    PutRecordEntry(record, ZUB_API_READ_BLOB_TO_FILE, &ReadBlobToFile);
    PutRecordEntry(record, ZUB_API_WRITE_BLOB_FROM_FILE, &WriteBlobFromFile);
    PutRecordEntry(record, ZUB_API_CREATE_TABLE, &CreateTable);
    PutRecordEntry(record, ZUB_API_CREATE_QUERY, &CreateQuery);
    PutRecordEntry(record, ZUB_API_CREATE_RANGE_QUERY, &CreateRangeQuery);
    PutRecordEntry(record, ZUB_API_CREATE_TABLE_QUERY, &CreateTableQuery);
    PutRecordEntry(record, ZUB_API_CREATE_KEY_QUERY, &CreateKeyQuery);
    PutRecordEntry(record, ZUB_API_QUERY_NEXT, &QueryNext);
    PutRecordEntry(record, ZUB_API_QUERY_EOF, &QueryEof);
    PutRecordEntry(record, ZUB_API_QUERY_CLOSE, &QueryClose);
    PutRecordEntry(record, ZUB_API_QUERY_RECORD_COUNT, &QueryRecordCount);
    PutRecordEntry(record, ZUB_API_QUERY_GET_RECORD, &QueryGetRecord);
    PutRecordEntry(record, ZUB_API_INSERT_RECORD, &InsertRecord);
    PutRecordEntry(record, ZUB_API_UPDATE_RECORDS, &UpdateRecords);
    PutRecordEntry(record, ZUB_API_DELETE_WHERE, &DeleteWhere);
    PutRecordEntry(record, ZUB_API_DELETE_ALL, &DeleteAll);
    PutRecordEntry(record, ZUB_API_GET_FIELD_INFO, &GetFieldInfo);
    PutRecordEntry(record, ZUB_API_TABLE_EXISTS, &TableExists);
    PutRecordEntry(record, ZUB_API_RECORD_EXISTS, &RecordExists);
    PutRecordEntry(record, ZUB_API_SET_CONNECT_EVENT_ENABLED, &SetConnectEventEnabled);
    PutRecordEntry(record, ZUB_API_GET_CONNECT_EVENT_ENABLED, &GetConnectEventEnabled);
    PutRecordEntry(record, ZUB_API_GET_TRANSACTION_LEVEL, &GetTransactionLevel);
    PutRecordEntry(record, ZUB_API_CONSTANT_FALSE, &ConstantFalse);
    PutRecordEntry(record, ZUB_API_DELETE_WHERE_LIKE, &DeleteWhereLike);
    PutRecordEntry(record, ZUB_API_FITS_FIELD_LENGTH, &FitsFieldLength);
    PutRecordEntry(record, ZUB_API_SET_LOGIN, &SetLogin);
    PutRecordEntry(record, ZUB_API_GET_LOGIN_PASSWORD, &GetLoginPassword);
    PutRecordEntry(record, ZUB_API_GET_LOGIN_USER, &GetLoginUser);
    PutRecordEntry(record, ZUB_API_READ_RECORDS_LIMITED, &ReadRecords);
    PutRecordEntry(record, ZUB_API_CREATE_RANGE_QUERY_LIMITED, &CreateRangeQueryLimited);
    PutRecordEntry(record, ZUB_API_CREATE_TABLE_QUERY_LIMITED, &CreateTableQueryLimited);
    PutRecordEntry(record, ZUB_API_GET_FIELD_INFO_EX, &GetFieldInfoEx);
    PutRecordEntry(record, ZUB_API_REFRESH_MAIN_WINDOW, &RefreshMainWindow);
    PutRecordEntry(record, ZUB_API_TRUNCATE_TO_FIELD_LENGTH, &TruncateToFieldLength);
    PutRecordEntry(record, ZUB_API_CONSTANT_TRUE, &ConstantTrue);
    PutRecordEntry(record, ZUB_API_NO_OPERATION, &NoOperation);
    PutRecordEntry(record, ZUB_API_GET_DB_FIELD_NAME, &GetDbFieldName);
    PutRecordEntry(record, ZUB_API_GET_DB_TABLE_NAME, &GetDbTableName);
    PutRecordEntry(record, ZUB_API_ESCAPE_LIKE_TEXT, &EscapeLikeText);
    PutRecordEntry(record, ZUB_API_TO_STORAGE_TEXT, &ToStorageText);
    PutRecordEntry(record, ZUB_API_CREATE_SQL_QUERY, &CreateSqlQuery);
    PutRecordEntry(record, ZUB_API_READ_RECORDS_IGNORE_CASE, &ReadRecordsIgnoreCase);
    PutRecordEntry(record, ZUB_API_FREE_TEXT, &FreeTextEntry);
    PutRecordEntry(record, ZUB_API_QUERY_FIELD_BY_NAME, &QueryFieldByName);
    PutRecordEntry(record, ZUB_API_QUERY_FIELD_BY_INDEX, &QueryFieldByIndex);
    PutRecordEntry(record, ZUB_API_INSERT_RECORDS, &InsertRecords);
    PutRecordEntry(record, ZUB_API_GET_JAVA_VM, &GetJavaVMEntry);
    PutRecordEntry(record, ZUB_API_GET_DATABASE_LANGUAGE, &GetDataBaseLanguage);
    PutRecordEntry(record, ZUB_API_GET_DOCUMENT_LANGUAGE, &GetDocumentLanguage);
    PutRecordEntry(record, ZUB_API_TRANSLATE_TEXT, &TranslateText);
    PutRecordEntry(record, ZUB_API_GET_FIELD_INFO_FULL, &GetFieldInfoFull);
    PutRecordEntry(record, ZUB_API_SET_NO_TIME_STAMP, &SetNoTimeStamp);
    PutRecordEntry(record, ZUB_API_GET_NO_TIME_STAMP, &GetNoTimeStamp);
    PutRecordEntry(record, ZUB_API_UPDATE_RECORDS_LIKE, &UpdateRecordsLike);
    PutRecordEntry(record, ZUB_API_READ_RECORDS_LIMITED_EX, &ReadRecordsLimitedEx);
    PutRecordEntry(record, ZUB_API_CREATE_KEY_QUERY_LIMITED, &CreateKeyQueryLimited);
    PutRecordEntry(record, ZUB_API_SET_GLOBAL_PARAM, &SetApiGlobalParamCallback);
    PutRecordEntry(record, ZUB_API_GET_GLOBAL_PARAM, &GetApiGlobalParamEntry);
    PutRecordEntry(record, ZUB_API_CONSTANT_FALSE_2, &ConstantFalse);
    PutRecordEntry(record, ZUB_API_SELECT_PARTS_LIST_ENTRIES, &SelectPartsListEntries);
    PutRecordEntry(record, ZUB_API_GET_CAPABILITIES, &GetCapabilities);
    PutRecordEntry(record, ZUB_API_SELECT_PARTS_LIST_ENTRIES_TREE, &SelectPartsListEntriesWithTree);
    PutRecordEntry(record, ZUB_API_FREE_BUFFER_REF, &FreeBufferRef);
    PutRecordEntry(record, ZUB_API_GET_MESSAGES, &GetMessages);
    PutRecordEntry(record, ZUB_API_RELEASE_PICTURE, &ReleasePicture);
    PutRecordEntry(record, ZUB_API_GET_DISPLAY_TEXT, &GetDisplayText);
    PutRecordEntry(record, ZUB_API_GET_ENUM_PICTURE, &GetEnumPicture);
    PutRecordEntry(record, ZUB_API_GET_ENUM_TEXT, &GetEnumText);
    PutRecordEntry(record, ZUB_API_GET_HTML_TEXT, &GetHtmlText);
    PutRecordEntry(record, ZUB_API_GET_PRINT_TEXT, &GetPrintText);
    PutRecordEntry(record, ZUB_API_GET_ENUM_TEXT_2, &GetEnumText2);
    PutRecordEntry(record, ZUB_API_GET_ENUM_TEXTS, &GetEnumTexts);
    PutRecordEntry(record, ZUB_API_GET_RECORD_COUNT, &GetRecordCount);
    PutRecordEntry(record, ZUB_API_NEW_BASKET, &NewBasket);
    PutRecordEntry(record, ZUB_API_EXPORT_BASKET, &ExportBasket);
    PutRecordEntry(record, ZUB_API_DELETE_BASKET, &DeleteBasket);
    PutRecordEntry(record, ZUB_API_GET_DRIVER_TEXT, &GetDriverText);
    PutRecordEntry(record, ZUB_API_GET_DATABASE_TYPES, &GetDataBaseTypes);
    PutRecordEntry(record, ZUB_API_IS_DATABASE_AVAILABLE, &IsDataBaseAvailable);
    PutRecordEntry(record, ZUB_API_SEND_BASKET, &SendBasket);
    PutRecordEntry(record, ZUB_API_READ_TABLE_INDEXES, &ReadTableIndexes);
    PutRecordEntry(record, ZUB_API_ORDER_BASKET, &OrderBasket);
    PutRecordEntry(record, ZUB_API_GET_DB_OTHER_NAME, &GetDbOtherName);
    PutRecordEntry(record, ZUB_API_REPLACE_TABLE_BY_COPY, &ReplaceTableByCopy);
    PutRecordEntry(record, ZUB_API_CREATE_TABLE_FOR_VERSION, &CreateTableForVersion);
    PutRecordEntry(record, ZUB_API_INSERT_RECORD_EX, &InsertRecordEx);
    PutRecordEntry(record, ZUB_API_INSERT_RECORDS_EX, &InsertRecordsEx);
    PutRecordEntry(record, ZUB_API_TRANSLATE_TEXT_EX, &TranslateTextEx);
    PutRecordEntry(record, ZUB_API_GET_MAX_BLOB_SIZE, &GetMaxBlobSize);
}
