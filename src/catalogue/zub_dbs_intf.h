#pragma once

// The catalogue database interface: everything the program does with a
// catalogue database, whatever product lies underneath. The database object
// (TZubDbsBase) implements it by handing every call to the database front
// (TZubDbsNat), which drives the database driver of the configured kind.
//
// Conventions of every operation:
// - Table and field names are upper-case identifiers ("KATALOG", "K_VARI").
// - Values travel as texts whatever the field type; the empty text is NULL.
// - A key is two parallel lists: key field names and key values, compared
//   with "=" unless the operation says "like". A "like" value may hold "*"
//   (any run) and "?" (one character).
// - A key value that cannot fit its field matches no row: lookups find
//   nothing, and updates and deletes change nothing. A key is never cut to
//   the field's length, which could make it hit another row.
// - An error list receives warnings (values cut, invalid integers, blob files
//   that cannot be stored); it may be null, and then warnings are dropped.
// - A table prefix addresses a working copy of a table ("DUT_KATALOG" with
//   the prefix "DUT_"); the table name is then given with the prefix, and the
//   data dictionary is asked for the name without it.
// - Queries are read through a handle: open, then while not AbfrageEof:
//   AbfrageGetRecord, AbfrageNext; then AbfrageClose. The handle 0 stands for
//   a query without rows: it is at its end, counts 0 rows and closes
//   harmlessly.

#include "catalogue/zub_dbs_database.h"
#include "catalogue/zub_sql_field_info.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QIODevice;
class QObject;
class TSqlSelect;
class TZubConfig;
class TZubDataBaseTable;
class TZubRecord;
class TZubRecords;

// The kinds of the change event.
namespace ZubChangeKind
{
inline constexpr quint8 BeforeInsert = 0;
inline constexpr quint8 AfterInsert = 1;
inline constexpr quint8 BeforeUpdate = 2;
inline constexpr quint8 AfterUpdate = 3;
inline constexpr quint8 BeforeDelete = 4;
inline constexpr quint8 AfterDelete = 5;
} // namespace ZubChangeKind

class IZubDbs : public IZubFieldInfoProvider
{
public:
    // Around each write: the kind, the table, the key values and names (null
    // for inserts and for deleting all rows) and the record (null for
    // deletes).
    using TChangeEvent = std::function<void(quint8 kind, const QString &table,
        const QStringList *keyValues, const QStringList *keyNames, const TZubRecord *record)>;
    // Asked for each row a query is about to present; the handler may read
    // the row with AbfrageGetRecord on the handle and set skip.
    using TFilterRecordEvent = std::function<void(
        IZubDbs &sender, const QString &table, bool &skip, TZubQueryHandle query)>;
    // After every attempt to open or close the database, also a failed one.
    using TConnectEvent = std::function<void(IZubDbs &sender)>;

    ~IZubDbs() override = default;

    // --- connection, driver and settings -----------------------------------
    virtual bool IsConnected() = 0;
    virtual void SetConnected(bool open) = 0;
    virtual void ReservedDriverCall1(int value) = 0;
    virtual void ReservedDriverCall2(int value) = 0;
    // Closes and frees the current driver and creates the driver of the
    // kind; an unknown kind leaves no driver and an empty kind.
    virtual void SetDataBaseTyp(const QString &kind) = 0;
    virtual QString GetDataBaseTyp() = 0;
    // Raises "!!TZubDbs wurde kein Konfigurationsobjekt zugewiesen" when none
    // is assigned.
    virtual TZubConfig &GetConfig() = 0;
    virtual void SetConfig(TZubConfig *config) = 0;
    virtual void GetCachedQueries(QStringList &list) = 0;
    virtual quint8 GetCapabilities() = 0;
    virtual int GetDriverLimit(quint8 kind) = 0;
    virtual qint64 GetMaxBlobSize() = 0;
    virtual bool IsStructureUpdating() = 0;
    virtual void SetStructureUpdating(bool value) = 0;
    virtual bool GetChangeEventsEnabled() = 0;
    virtual void SetChangeEventsEnabled(bool value) = 0;
    virtual bool GetConnectEventEnabled() = 0;
    virtual void SetConnectEventEnabled(bool value) = 0;
    virtual QString GetLoginUser() = 0;
    virtual void SetLoginUser(const QString &user) = 0;
    // Kept in memory only.
    virtual QString GetLoginPassword() = 0;
    virtual void SetLoginPassword(const QString &password) = 0;
    // While set, inserts and updates keep the record's T_STAMP.
    virtual void SetNoTimeStamp(bool value) = 0;
    virtual bool GetNoTimeStamp() = 0;
    virtual void SetOnChange(TChangeEvent handler) = 0;
    virtual TChangeEvent GetOnChange() = 0;
    virtual void SetOnFilterRecord(TFilterRecordEvent handler) = 0;
    virtual TFilterRecordEvent GetOnFilterRecord() = 0;
    virtual void SetOnConnect(TConnectEvent handler) = 0;
    virtual TConnectEvent GetOnConnect() = 0;

    // --- structure ---------------------------------------------------------
    virtual void CreateTable(const TZubDataBaseTable &table, QStringList *errors,
        TZubCreateTableMode mode = TZubCreateTableMode::CreateOrAlter)
        = 0;
    virtual void UpdateTableStructure(const TZubDataBaseTable &table, QStringList *errors,
        double version, const QString &prefix,
        TZubCreateTableMode mode = TZubCreateTableMode::CreateOrAlter)
        = 0;
    // GetFieldInfo of IZubFieldInfoProvider: the field as the open database
    // reports it.
    virtual bool GetIndexNames(const QString &table, QStringList &list) = 0;

    // --- database kinds ------------------------------------------------------
    // "H2Database", "ADOMSSQL", "OracleNative", "MySQLNative" with their
    // translated captions; with onlyEmbedded the embedded kind alone, and
    // that only in authoring mode.
    virtual void GetDataBaseTypes(
        QStringList &keys, QStringList &captions, bool onlyEmbedded = false)
        = 0;
    virtual bool IsDriverKindAvailable(const QString &kind) = 0;
    // The same for the configured kind (DATABASE\TYP, default "H2Database").
    virtual bool IsDriverAvailable() = 0;
    virtual void GetDriverKindError(const QString &kind, QString &text) = 0;
    virtual void GetDriverError(QString &text) = 0;
    virtual void Relogin(const QString &user, const QString &password) = 0;
    virtual bool CanChangeStructure() = 0;
    virtual void ShowDriverSettings() = 0;
    // Null when the driver has no settings dialog.
    virtual std::unique_ptr<QObject> CreateDriverSettingsForm() = 0;
    virtual void ResetFirstConnect() = 0;

    // --- transactions --------------------------------------------------------
    // Nested by a counter: only the outermost level reaches the database.
    virtual void StartTransaction() = 0;
    virtual void Commit() = 0;
    virtual void Rollback() = 0;
    virtual int GetTransactionLevel() = 0;

    // --- writes --------------------------------------------------------------
    virtual void InsertRecord(
        const QString &table, TZubRecord &record, const QString &prefix, QStringList *errors)
        = 0;
    virtual void InsertRecords(
        const QString &table, TZubRecords &records, const QString &prefix, QStringList *errors)
        = 0;
    // Blob fields of the record are never written by an update.
    virtual void UpdateRecordByLists(const QString &table, const QStringList &keyNames,
        QStringList *errors, TZubRecord &record, const QStringList &keyValues)
        = 0;
    virtual void UpdateRecordLikeByLists(const QString &table, const QStringList &keyNames,
        QStringList *errors, TZubRecord &record, const QStringList &keyValues)
        = 0;
    virtual void DeleteWhereByLists(
        const QString &table, const QStringList &keyNames, const QStringList &keyValues)
        = 0;
    virtual void DeleteWhereLikeByLists(
        const QString &table, const QStringList &keyNames, const QStringList &keyValues)
        = 0;
    virtual void DeleteAllRecords(const QString &table) = 0;

    // --- reads ---------------------------------------------------------------
    virtual bool RecordExistsByLists(
        const QString &table, const QStringList &keyNames, const QStringList &keyValues)
        = 0;
    virtual int AbfrageRecordCount(TZubQueryHandle query) = 0;
    virtual int GetRecordCount(const QString &table) = 0;
    // Empties the record; false when no row has the key.
    virtual bool ReadRecordByLists(TZubRecord &record, const QString &table,
        const QStringList &keyValues, const QStringList &keyNames)
        = 0;
    // The list reads leave out rows whose T_STAMP holds "DEL" and rows the
    // record filter event rejects.
    virtual void ReadRecordsByLists(TZubRecords &records, const QString &table,
        const QStringList &keyValues, const QStringList &keyNames)
        = 0;
    virtual void ReadAllRecords(TZubRecords &records, const QString &table) = 0;
    // Appends the rows whose key fields equal those of one of the keys (each
    // given in the order of the key names), in no particular order: with
    // oneRowAKey the row ReadRecordByLists gives for a key (deleted and
    // filtered rows too), else every row of the key as the list reads leave
    // them. Here one read by key each; a database that can join a table of
    // the keys asks up to keysPerSelect of them in one statement.
    static constexpr int KeyListPerSelect = 64;
    virtual void ReadRecordsOfKeyList(TZubRecords &records, const QString &table,
        const QStringList &keyNames, const QList<QStringList> &keys, bool oneRowAKey,
        int keysPerSelect = KeyListPerSelect);
    // At most maxCount rows (0: no limit).
    virtual void ReadRecordsLikeByLists(TZubRecords &records, const QString &table, int maxCount,
        const QStringList &keyValues, const QStringList &keyNames)
        = 0;
    // With upperCase both sides are compared upper-cased.
    virtual void ReadRecordsIgnoreCaseByLists(TZubRecords &records, const QString &table,
        bool upperCase, const QStringList &keyValues, const QStringList &keyNames)
        = 0;
    virtual void ReadRecordsLikeIgnoreCaseByLists(TZubRecords &records, const QString &table,
        bool upperCase, const QStringList &keyValues, const QStringList &keyNames)
        = 0;

    // --- blobs ---------------------------------------------------------------
    // False when no row has the key.
    virtual bool ReadBlobToFile(const QString &table, const QStringList &keyNames,
        const QString &fileName, const QString &blobField, const QStringList &keyValues)
        = 0;
    virtual bool ReadBlobToStream(const QString &table, const QStringList &keyNames,
        QIODevice &stream, const QString &blobField, const QStringList &keyValues)
        = 0;
    // A missing, empty or too large file stores an empty blob and adds a
    // warning.
    virtual void WriteBlobFromFile(const QString &table, const QStringList &keyNames,
        QStringList *errors, const QString &fileName, const QString &blobField,
        const QStringList &keyValues)
        = 0;
    virtual void WriteBlobFromStream(const QString &table, const QStringList &keyNames,
        const QString &prefix, QStringList *errors, QIODevice &stream, const QString &blobField,
        const QStringList &keyValues)
        = 0;

    // --- queries -------------------------------------------------------------
    virtual TZubQueryHandle CreateAbfrageLike(const QString &table, const QStringList &keyNames,
        int maxCount, const QStringList &keyValues)
        = 0;
    virtual TZubQueryHandle CreateAbfrageSorted(
        const QString &table, const QStringList &orderFields, int maxCount)
        = 0;
    virtual TZubQueryHandle CreateAbfrageRange(const QString &table, const QStringList &rangeFields,
        int maxCount, const QStringList &orderFields, const QStringList &lowerValues,
        const QStringList &upperValues)
        = 0;
    // Raises "TZubDbsNat.CreateAbfrage: " and the translated "!!Anzahl der
    // Feldwerte entspricht nicht der Anzahl Feldnamen" when the key lists
    // differ in length.
    virtual TZubQueryHandle CreateAbfrage(const QString &table, const QStringList &keyNames,
        const QStringList &orderFields, const QStringList &keyValues)
        = 0;
    virtual TZubQueryHandle CreateAbfrageSql(const TSqlSelect &select) = 0;
    virtual TZubQueryHandle CreateAbfrageSqlString(const QString &sqlText,
        const QStringList &parameterNames, const QStringList &parameterValues)
        = 0;
    virtual void AbfrageNext(TZubQueryHandle query) = 0;
    virtual bool AbfrageEof(TZubQueryHandle query) = 0;
    virtual void AbfrageClose(TZubQueryHandle query) = 0;
    virtual void AbfrageGetRecord(TZubQueryHandle query, TZubRecord &record) = 0;

    // --- more of the connection and the driver ---------------------------------
    // The full open or close: explicitLogin opens without a login dialog,
    // useStoredLogin reads the stored login information first.
    virtual void SetConnectedEx(bool open, bool explicitLogin, bool useStoredLogin) = 0;
    virtual bool HasDataBaseField(const QString &table, const QString &field) = 0;
    virtual bool TableExists(const QString &table) = 0;
    virtual TQKPersistStringType GetPersistStringType() = 0;
    virtual bool IsSameDatabase(IZubDbs &other) = 0;
    virtual void FireConnectEvent() = 0;
    // The driver, created from DATABASE\TYP when none exists; raises "!!TZubDbs
    // hat noch keine gültige Datenbank" when none can be created.
    virtual TZubDbsDataBase &GetDriver() = 0;
    virtual bool FitsFieldLength(const QString &value, const QString &table, const QString &field)
        = 0;
    // The value cut to the field's length, keeping its start or its end; true
    // when nothing was cut.
    virtual bool TruncateToFieldLength(const QString &value, const QString &table, QString &result,
        bool keepStart, const QString &field)
        = 0;
    virtual QString GetPhysicalFieldName(const QString &field) = 0;
    virtual QString GetPhysicalTableName(const QString &table) = 0;
    virtual QString GetUnqualifiedTableName(const QString &table) = 0;
    virtual QString EncodeLikePattern(const QString &value) = 0;
    virtual QString EncodeValue(const QString &value) = 0;
    virtual QString GetLikeEscape(const QString &op) = 0;
    virtual void GetFieldValueByName(
        const IZubDataset *dataset, const QString &field, QString &result)
        = 0;
    virtual void GetFieldValueByIndex(const IZubDataset *dataset, int index, QString &result) = 0;
    virtual void FireChangeEvent(quint8 kind, const QString &table, const QStringList *keyValues,
        const QStringList *keyNames, const TZubRecord *record)
        = 0;
    virtual bool ReplaceTableByCopy(const QString &table, const QString &prefix) = 0;
};
