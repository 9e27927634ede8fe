#pragma once

// The database object: the one object through which every window, search,
// import and export reads and writes the catalogue database. It implements
// the catalogue database interface by handing each operation to the front a
// descendant plugs in (TZubDbsNat), adding work of its own to a few:
// - opening checks first that the configured driver can run, and closing
//   asks OnBeforeDisconnect, which may keep the database open;
// - from database version 4, records are brought to their stored text forms
//   before they are written (Booleans "1"/"0", integers checked, prices
//   normalised, enumeration lists as sets);
// - a blob read into a stream leaves the stream at its start.
// On top it offers convenience reads and writes (all rows of a query, insert
// or update by existence, blobs as text and files, reads without blob
// fields) and holds the catalogue display filter.
//
// The object is abstract: the program creates a descendant that plugs in a
// front. One object lives per open project.

#include "catalogue/zub_dbs_intf.h"

#include <QHash>
#include <QObject>

#include <functional>
#include <map>
#include <memory>

class TZubDataBaseDescription;
class TZubFilter;
class TZubMultiSprache;

class TZubDbsBase : public QObject, public IZubDbs
{
    Q_OBJECT

public:
    // Asked before the database is closed (value false); setting allow to
    // false keeps it open.
    using TBeforeDisconnectEvent = std::function<void(bool value, bool &allow)>;

    ~TZubDbsBase() override;

    TBeforeDisconnectEvent OnBeforeDisconnect;

    TZubFilter *GetFilter() const { return m_filter; }
    bool IsFilterActive() const;
    // Emits FilterChanged as if the filter had changed.
    void NotifyFilterChanged();
    // How often rows of the table (its name in any case) were inserted,
    // updated or deleted through this object: what keeps rows read from the
    // table knows when they may be stale.
    quint64 TableWrites(const QString &table) const;

    // --- IZubDbs: handed to the front --------------------------------------------
    bool IsConnected() override;
    // Opening raises "ERROR!: The database can not be opened, because of an
    // problem with the database driver:" and the reason when the configured
    // driver cannot run. Closing an open database asks OnBeforeDisconnect.
    void SetConnected(bool open) override;
    void ReservedDriverCall1(int value) override;
    void ReservedDriverCall2(int value) override;
    void SetDataBaseTyp(const QString &kind) override;
    QString GetDataBaseTyp() override;
    TZubConfig &GetConfig() override;
    void SetConfig(TZubConfig *config) override;
    void GetCachedQueries(QStringList &list) override;
    quint8 GetCapabilities() override;
    int GetDriverLimit(quint8 kind) override;
    qint64 GetMaxBlobSize() override;
    bool IsStructureUpdating() override;
    void SetStructureUpdating(bool value) override;
    bool GetChangeEventsEnabled() override;
    void SetChangeEventsEnabled(bool value) override;
    bool GetConnectEventEnabled() override;
    void SetConnectEventEnabled(bool value) override;
    QString GetLoginUser() override;
    void SetLoginUser(const QString &user) override;
    QString GetLoginPassword() override;
    void SetLoginPassword(const QString &password) override;
    void SetNoTimeStamp(bool value) override;
    bool GetNoTimeStamp() override;
    void SetOnChange(TChangeEvent handler) override;
    TChangeEvent GetOnChange() override;
    void SetOnFilterRecord(TFilterRecordEvent handler) override;
    TFilterRecordEvent GetOnFilterRecord() override;
    void SetOnConnect(TConnectEvent handler) override;
    TConnectEvent GetOnConnect() override;

    void CreateTable(const TZubDataBaseTable &table, QStringList *errors,
        TZubCreateTableMode mode = TZubCreateTableMode::CreateOrAlter) override;
    void UpdateTableStructure(const TZubDataBaseTable &table, QStringList *errors, double version,
        const QString &prefix,
        TZubCreateTableMode mode = TZubCreateTableMode::CreateOrAlter) override;
    bool GetFieldInfo(const QString &table, const QString &field, quint8 &fieldType, int &size,
        bool &caseInsensitive, bool inCharacters) override;
    // Empties the list first, also when the driver cannot tell.
    bool GetIndexNames(const QString &table, QStringList &list) override;

    void GetDataBaseTypes(
        QStringList &keys, QStringList &captions, bool onlyEmbedded = false) override;
    bool IsDriverKindAvailable(const QString &kind) override;
    bool IsDriverAvailable() override;
    void GetDriverKindError(const QString &kind, QString &text) override;
    void GetDriverError(QString &text) override;
    void Relogin(const QString &user, const QString &password) override;
    bool CanChangeStructure() override;
    void ShowDriverSettings() override;
    std::unique_ptr<QObject> CreateDriverSettingsForm() override;
    void ResetFirstConnect() override;

    void StartTransaction() override;
    void Commit() override;
    void Rollback() override;
    int GetTransactionLevel() override;

    // The four writes first bring the record to its stored text forms (from
    // database version 4); the caller's record is changed.
    void InsertRecord(const QString &table, TZubRecord &record, const QString &prefix = QString(),
        QStringList *errors = nullptr) override;
    void InsertRecords(const QString &table, TZubRecords &records,
        const QString &prefix = QString(), QStringList *errors = nullptr) override;
    void UpdateRecordByLists(const QString &table, const QStringList &keyNames, QStringList *errors,
        TZubRecord &record, const QStringList &keyValues) override;
    void UpdateRecordLikeByLists(const QString &table, const QStringList &keyNames,
        QStringList *errors, TZubRecord &record, const QStringList &keyValues) override;
    void DeleteWhereByLists(
        const QString &table, const QStringList &keyNames, const QStringList &keyValues) override;
    void DeleteWhereLikeByLists(
        const QString &table, const QStringList &keyNames, const QStringList &keyValues) override;
    void DeleteAllRecords(const QString &table) override;

    bool RecordExistsByLists(
        const QString &table, const QStringList &keyNames, const QStringList &keyValues) override;
    int AbfrageRecordCount(TZubQueryHandle query) override;
    int GetRecordCount(const QString &table) override;
    bool ReadRecordByLists(TZubRecord &record, const QString &table, const QStringList &keyValues,
        const QStringList &keyNames) override;
    void ReadRecordsByLists(TZubRecords &records, const QString &table,
        const QStringList &keyValues, const QStringList &keyNames) override;
    void ReadAllRecords(TZubRecords &records, const QString &table) override;
    void ReadRecordsOfKeyList(TZubRecords &records, const QString &table,
        const QStringList &keyNames, const QList<QStringList> &keys, bool oneRowAKey,
        int keysPerSelect = KeyListPerSelect) override;
    void ReadRecordsLikeByLists(TZubRecords &records, const QString &table, int maxCount,
        const QStringList &keyValues, const QStringList &keyNames) override;
    void ReadRecordsIgnoreCaseByLists(TZubRecords &records, const QString &table, bool upperCase,
        const QStringList &keyValues, const QStringList &keyNames) override;
    void ReadRecordsLikeIgnoreCaseByLists(TZubRecords &records, const QString &table,
        bool upperCase, const QStringList &keyValues, const QStringList &keyNames) override;

    bool ReadBlobToFile(const QString &table, const QStringList &keyNames, const QString &fileName,
        const QString &blobField, const QStringList &keyValues) override;
    // The stream is at position 0 afterwards.
    bool ReadBlobToStream(const QString &table, const QStringList &keyNames, QIODevice &stream,
        const QString &blobField, const QStringList &keyValues) override;
    void WriteBlobFromFile(const QString &table, const QStringList &keyNames, QStringList *errors,
        const QString &fileName, const QString &blobField, const QStringList &keyValues) override;
    void WriteBlobFromStream(const QString &table, const QStringList &keyNames,
        const QString &prefix, QStringList *errors, QIODevice &stream, const QString &blobField,
        const QStringList &keyValues) override;

    TZubQueryHandle CreateAbfrageLike(const QString &table, const QStringList &keyNames,
        int maxCount, const QStringList &keyValues) override;
    TZubQueryHandle CreateAbfrageSorted(
        const QString &table, const QStringList &orderFields, int maxCount) override;
    TZubQueryHandle CreateAbfrageRange(const QString &table, const QStringList &rangeFields,
        int maxCount, const QStringList &orderFields, const QStringList &lowerValues,
        const QStringList &upperValues) override;
    TZubQueryHandle CreateAbfrage(const QString &table, const QStringList &keyNames,
        const QStringList &orderFields, const QStringList &keyValues) override;
    TZubQueryHandle CreateAbfrageSql(const TSqlSelect &select) override;
    TZubQueryHandle CreateAbfrageSqlString(const QString &sqlText,
        const QStringList &parameterNames, const QStringList &parameterValues) override;
    void AbfrageNext(TZubQueryHandle query) override;
    bool AbfrageEof(TZubQueryHandle query) override;
    void AbfrageClose(TZubQueryHandle query) override;
    void AbfrageGetRecord(TZubQueryHandle query, TZubRecord &record) override;

    void SetConnectedEx(bool open, bool explicitLogin, bool useStoredLogin) override;
    bool HasDataBaseField(const QString &table, const QString &field) override;
    bool TableExists(const QString &table) override;
    TQKPersistStringType GetPersistStringType() override;
    bool IsSameDatabase(IZubDbs &other) override;
    void FireConnectEvent() override;
    TZubDbsDataBase &GetDriver() override;
    bool FitsFieldLength(const QString &value, const QString &table, const QString &field) override;
    bool TruncateToFieldLength(const QString &value, const QString &table, QString &result,
        bool keepStart, const QString &field) override;
    QString GetPhysicalFieldName(const QString &field) override;
    QString GetPhysicalTableName(const QString &table) override;
    QString GetUnqualifiedTableName(const QString &table) override;
    QString EncodeLikePattern(const QString &value) override;
    QString EncodeValue(const QString &value) override;
    QString GetLikeEscape(const QString &op) override;
    void GetFieldValueByName(
        const IZubDataset *dataset, const QString &field, QString &result) override;
    void GetFieldValueByIndex(const IZubDataset *dataset, int index, QString &result) override;
    void FireChangeEvent(quint8 kind, const QString &table, const QStringList *keyValues,
        const QStringList *keyNames, const TZubRecord *record) override;
    bool ReplaceTableByCopy(const QString &table, const QString &prefix) override;

    // --- short forms with the keys given in place ----------------------------------
    bool ReadRecord(TZubRecord &record, const QString &table, const QStringList &keyValues,
        const QStringList &keyNames)
    {
        return ReadRecordByLists(record, table, keyValues, keyNames);
    }
    void ReadRecords(TZubRecords &records, const QString &table, const QStringList &keyValues,
        const QStringList &keyNames)
    {
        ReadRecordsByLists(records, table, keyValues, keyNames);
    }
    bool RecordExists(
        const QString &table, const QStringList &keyNames, const QStringList &keyValues)
    {
        return RecordExistsByLists(table, keyNames, keyValues);
    }
    void DeleteWhere(
        const QString &table, const QStringList &keyNames, const QStringList &keyValues)
    {
        DeleteWhereByLists(table, keyNames, keyValues);
    }
    void DeleteWhereLike(
        const QString &table, const QStringList &keyNames, const QStringList &keyValues)
    {
        DeleteWhereLikeByLists(table, keyNames, keyValues);
    }
    void UpdateRecord(const QString &table, const QStringList &keyNames, QStringList *errors,
        TZubRecord &record, const QStringList &keyValues)
    {
        UpdateRecordByLists(table, keyNames, errors, record, keyValues);
    }
    void ReadRecordsIgnoreCase(TZubRecords &records, const QString &table, bool upperCase,
        const QStringList &keyValues, const QStringList &keyNames)
    {
        ReadRecordsIgnoreCaseByLists(records, table, upperCase, keyValues, keyNames);
    }
    TZubQueryHandle CreateAbfrageByValues(
        const QString &table, const QStringList &keyNames, const QStringList &keyValues)
    {
        return CreateAbfrage(table, keyNames, QStringList(), keyValues);
    }
    TZubQueryHandle CreateAbfrageSortedByValues(const QString &table, const QStringList &keyNames,
        const QStringList &orderFields, const QStringList &keyValues)
    {
        return CreateAbfrage(table, keyNames, orderFields, keyValues);
    }
    bool ReadBlobToFileByValues(const QString &table, const QStringList &keyNames,
        const QString &fileName, const QString &blobField, const QStringList &keyValues)
    {
        return ReadBlobToFile(table, keyNames, fileName, blobField, keyValues);
    }
    bool ReadBlobToStreamByValues(const QString &table, const QStringList &keyNames,
        QIODevice &stream, const QString &blobField, const QStringList &keyValues)
    {
        return ReadBlobToStream(table, keyNames, stream, blobField, keyValues);
    }
    void WriteBlobFromFileByValues(const QString &table, const QStringList &keyNames,
        QStringList *errors, const QString &fileName, const QString &blobField,
        const QStringList &keyValues)
    {
        WriteBlobFromFile(table, keyNames, errors, fileName, blobField, keyValues);
    }
    void ReadRecordsWithoutBlobsByValues(TZubRecords &records, const QString &table,
        bool addBlobNames, const QStringList &keyValues, const QStringList &keyNames)
    {
        ReadRecordsWithoutBlobs(records, table, addBlobNames, keyValues, keyNames);
    }
    void ReadRecordFieldsByValues(TZubRecords &records, const QString &table,
        const QStringList &keyValues, const QStringList &keyNames, const QStringList &fieldNames)
    {
        ReadRecordFields(records, table, keyValues, keyNames, fieldNames);
    }

    // --- operations of the object ----------------------------------------------------
    // Empties the list and appends every row of the query, deleted rows too;
    // the final AbfrageEof (true).
    bool AbfrageReadAll(TZubQueryHandle query, TZubRecords &records);
    // Appends the rows of many keys (each given in the order of the key
    // names), read in few statements instead of one a key: the keys that
    // agree in all fields but one are asked together, at most KeysPerSelect
    // of them in one statement. The rows come in no particular order, each
    // once; a key that cannot fit its fields matches nothing.
    void ReadRecordsOfKeys(TZubRecords &records, const QString &table,
        const QStringList &keyNames, const QList<QStringList> &keys);
    static constexpr int KeysPerSelect = 64;
    // The field is the first field of one of the table's indexes in the data
    // dictionary.
    bool FieldLeadsIndex(const QString &table, const QString &field);
    // True when the table has no row; false also when no query could be
    // opened.
    bool IsTableEmpty(const QString &table);
    // The key fields' values are taken from the record; a key field missing
    // in the record raises.
    bool RecordExistsForRecord(
        const QString &table, const QStringList &keyNames, const TZubRecord &record);
    // With the table's primary key from the data dictionary; false when the
    // table is not described or has no primary key.
    bool RecordExistsByPrimaryKey(const QString &table, const TZubRecord &record);
    // The table's key fields and the record's values of them.
    void GetRecordKeyValues(
        const QString &table, const TZubRecord &record, QStringList &values, QStringList &names);
    void InsertOrUpdateRecord(const QString &table, const QStringList &keyNames,
        QStringList *errors, TZubRecord &record, const QStringList &keyValues);
    void UpdateRecordIfExists(const QString &table, const QStringList &keyNames,
        QStringList *errors, TZubRecord &record, const QStringList &keyValues);
    // Closes, then opens with the stored login.
    void Reconnect();
    bool FieldExists(const QString &table, const QString &field);
    // Deletes the file first when it exists.
    bool ReadBlobToFileReplacing(const QString &table, const QStringList &keyNames,
        const QString &fileName, const QString &blobField, const QStringList &keyValues);
    // The blob's bytes read as UTF-16 text (little-endian, no byte-order
    // mark); empty when no row has the key or the blob is empty.
    void ReadBlobText(const QString &table, const QStringList &keyNames, QString &text,
        const QString &blobField, const QStringList &keyValues);
    void WriteBlobText(const QString &table, const QStringList &keyNames, QStringList *errors,
        const QString &text, const QString &blobField, const QStringList &keyValues);
    // Every field of the rows with the key except blob fields; with
    // addBlobNames each record then gets every blob field as an empty field.
    void ReadRecordsWithoutBlobs(TZubRecords &records, const QString &table, bool addBlobNames,
        const QStringList &keyValues, const QStringList &keyNames);
    // The named fields of the rows with the key.
    void ReadRecordFields(TZubRecords &records, const QString &table, const QStringList &keyValues,
        const QStringList &keyNames, const QStringList &fieldNames);
    QString GetPhysicalFieldNameA(const QString &field) { return GetPhysicalFieldName(field); }
    QString GetPhysicalTableNameA(const QString &table) { return GetPhysicalTableName(table); }
    // The password the driver keeps for the open database; false without one.
    bool GetDriverPassword(QString &password);
    bool IsDataSetActive(const IZubDataset *dataset);
    void GetReplicationState(bool &published, bool &subscribed);

    // Brings the record's values to the stored text forms of the table's
    // dictionary fields (from database version 4); warnings about invalid
    // integers go to the error list.
    void NormalizeRecord(const QString &table, TZubRecord &record, QStringList *errors);

    // --- structure check and update (zub_dbs_structure.cpp) ------------------------
    // The program's own database version, set by a structure update when the
    // caller gives none.
    static constexpr double OwnDatabaseVersion = 6.1;
    // Creates or alters the tables of the dictionary (all of them, or those
    // named) in the open database, writes the version entries of the
    // key-value store and runs the character test. The database is closed
    // and reopened: call it outside transactions of the caller's own; the
    // transaction level is restored afterwards. True when the database could
    // be opened for it.
    bool UpdateStructure(const TZubDataBaseDescription &target, const QStringList &tables,
        double version, const TZubDataBaseDescription *oldDictionary, const QString &prefix,
        QStringList *errors, bool allTables);
    // UpdateStructure for the configuration's dictionary; with setVersion the
    // configuration first moves to the version (0: the program's own). A
    // failure restores the former version.
    bool UpdateStructureFromDictionary(bool setVersion, QStringList *errors, const QString &prefix,
        const QStringList *tableFilter, double version);
    // Compares one table's fields with the dictionary; true when nothing was
    // reported.
    bool CheckTableStructure(const QString &table, QStringList *errors, bool sizeTolerant);
    // Compares the table's indexes with the dictionary and recommends indexes
    // on configured search fields.
    bool CheckIndexes(const QString &table, QStringList *errors, const QStringList *extraSearchFields,
        bool checkAll, const std::function<void(int)> &progress = {});
    // The dictionary's tables the database lacks; true when none.
    bool CheckMissingTables(QString &message, bool userDataOnly);
    // Whether the database gives back 8-bit and 16-bit characters unchanged.
    void TestTextStorage(bool &eightBit, bool &sixteenBit);
    // Empties the tables (re-created with DATABASE\CreateOnDelete), with their
    // texts and array elements.
    void ClearTables(const QStringList &tables);

    // --- key-value store and arrays table (zub_dbs_keyvalue.cpp) -------------------
    // Empty when the key is missing; never raises.
    void ReadKeyValue(const QString &key, QString &value);
    // Replaces the key's row; nothing without a KEYVALUE table.
    void WriteKeyValue(const QString &key, const QString &value);
    void WriteKeyValueFloat(const QString &key, double value);
    // The elements of an array field's value joined by the separator (", "
    // when none is given).
    void GetArrayText(const QString &table, const QString &field, QString &text,
        const QString *separator, const QString &arrayId);
    // The prebuilt search index: valid from database version 4.3 while the
    // open database's "SearchIndexKey" reads "Valid".
    bool IsSearchIndexValid();
    void InvalidateSearchIndex();

    // --- multilingual texts in SPRACHE (zub_dbs_texts.cpp) ------------------------
    void GetText(const QString &sprField, const QString &language, QString &text, bool fallback,
        const QString &textNumber);
    // The texts of many text numbers of one field in one language, as GetText
    // without fallback gives them, read in few statements; a number without
    // a row in that language is left out.
    void ReadTexts(std::map<QString, QString> &texts, const QString &sprField,
        const QString &language, const QStringList &textNumbers);
    // A stored S_BENENN as GetText and ReadTexts give it (without leading and
    // trailing blanks and control characters).
    static QString TrimStoredText(const QString &text);
    void GetFieldText(const QString &table, const QString &field, QString &text, bool fallback,
        const QString &textNumber, const QString &language);
    void ReadMultiLangText(TZubMultiSprache &value, const QString &sprField, TZubRecords *records,
        const QString &textNumber);
    bool LoadTextById(TZubMultiSprache &value, const QString &textId);
    void NewTextNumber(const QString &sprField, const QString &startText, QString &textNumber);
    void WriteMultiLangText(const QString &sprField, const QString &startText,
        QString &textNumber, QStringList *errors, const TZubMultiSprache &value,
        const QString &oldTextNumber);
    void WriteFieldMultiLang(const QString &table, const QStringList &keyNames,
        TZubRecord *record, QStringList *errors, const TZubMultiSprache &value,
        const QString &field, const QStringList &keyValues);
    void StoreTextById(const QString &textId, const TZubMultiSprache &value, QStringList *errors);
    void DeleteFieldTexts(const QString &table, const QString &field, const QString &textNumber);
    void DeleteWhereWithTexts(
        const QString &table, const QStringList &keyNames, const QStringList &keyValues);
    void DeleteRecordWithTexts(
        const QString &table, const QStringList &keyNames, const QStringList &keyValues);

Q_SIGNALS:
    // The display filter changed.
    void FilterChanged(TZubDbsBase *sender);

protected:
    // Creates the display filter; a descendant plugs in the front.
    explicit TZubDbsBase(QObject *owner = nullptr);

    void SetFront(std::unique_ptr<IZubDbs> front);
    // Raises when no front is plugged in.
    IZubDbs &Front() const;

private:
    // False when a key value cannot fit its field, so that no row can match.
    bool KeyFits(const QString &table, const QStringList &keyNames, const QStringList &keyValues);
    // Runs a select on the table with "=" conditions on the keys and reads
    // all its rows.
    void ReadSelected(TZubRecords &records, TSqlSelect &select, const QString &table,
        const QStringList &keyValues, const QStringList &keyNames);

    void CountWrite(const QString &table);

    std::unique_ptr<IZubDbs> m_front;
    TZubFilter *m_filter = nullptr;
    QHash<QString, quint64> m_tableWrites; // by upper-case name
};

// Records of one table by their key values, read for many keys at once.
class TZubKeyedRecords
{
public:
    // Reads the rows of the keys (ReadRecordsOfKeys). A key that no row
    // answers with exactly its values is read alone, so that each key finds
    // the row ReadRecord finds for it.
    void Read(TZubDbsBase &database, const QString &table, const QStringList &keyNames,
        const QList<QStringList> &keys);
    // The row of a key that was read; null when it has none.
    const TZubRecord *Find(const QStringList &key) const;
    // The row of a key taken away (a later Find answers null); null when it
    // has none or was not read.
    std::unique_ptr<TZubRecord> Take(const QStringList &key);
    void Clear();

private:
    // null: the key has no row
    std::map<QStringList, std::unique_ptr<TZubRecord>> m_records;
};
