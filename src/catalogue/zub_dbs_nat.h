#pragma once

// The database front: the implementation of the catalogue database interface
// that the database object plugs in. It creates the driver of the configured
// kind (DATABASE\TYP, through the driver registry), keeps what belongs to the
// connection rather than to a driver (login, transaction level, events,
// switches) and carries out every operation, most by handing it to the
// driver, some with work of its own:
// - transactions nest by a counter; only the outermost level reaches the
//   driver, and closing the database with a level open rolls it back and
//   reports it;
// - the record filter event hides rows of every query;
// - writes raise the change event before and after, stamp T_STAMP with the
//   current time and cut over-long values with a warning;
// - a key value that cannot fit its field matches no row;
// - blob files and streams that cannot be stored leave an empty blob and a
//   warning.
//
// The front owns its driver. Used from one thread only.

#include "catalogue/zub_dbs_driver_config.h"
#include "catalogue/zub_dbs_intf.h"

#include <QPointer>

class TZubDataBaseTable;

class TZubDbsNat : public IZubDbs
{
public:
    TZubDbsNat();
    ~TZubDbsNat() override;
    TZubDbsNat(const TZubDbsNat &) = delete;
    TZubDbsNat &operator=(const TZubDbsNat &) = delete;

    // The driver's GetIndexes.
    virtual bool GetIndexes(const QString &table, QStringList &list);
    // The current driver; null when none exists.
    TZubDbsDataBase *CurrentDriverOrNull() const { return m_driver.get(); }

    // --- IZubDbs ---------------------------------------------------------------
    bool IsConnected() override;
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
    bool GetChangeEventsEnabled() override { return m_changeEventsEnabled; }
    void SetChangeEventsEnabled(bool value) override { m_changeEventsEnabled = value; }
    bool GetConnectEventEnabled() override { return m_connectEventsEnabled; }
    void SetConnectEventEnabled(bool value) override { m_connectEventsEnabled = value; }
    QString GetLoginUser() override { return m_loginUser; }
    void SetLoginUser(const QString &user) override { m_loginUser = user; }
    QString GetLoginPassword() override { return m_loginPassword; }
    void SetLoginPassword(const QString &password) override { m_loginPassword = password; }
    void SetNoTimeStamp(bool value) override { m_noTimeStamp = value; }
    bool GetNoTimeStamp() override { return m_noTimeStamp; }
    void SetOnChange(TChangeEvent handler) override { m_onChange = std::move(handler); }
    TChangeEvent GetOnChange() override { return m_onChange; }
    void SetOnFilterRecord(TFilterRecordEvent handler) override
    {
        m_onFilterRecord = std::move(handler);
    }
    TFilterRecordEvent GetOnFilterRecord() override { return m_onFilterRecord; }
    void SetOnConnect(TConnectEvent handler) override { m_onConnect = std::move(handler); }
    TConnectEvent GetOnConnect() override { return m_onConnect; }

    void CreateTable(
        const TZubDataBaseTable &table, QStringList *errors, TZubCreateTableMode mode) override;
    void UpdateTableStructure(const TZubDataBaseTable &table, QStringList *errors, double version,
        const QString &prefix, TZubCreateTableMode mode) override;
    bool GetFieldInfo(const QString &table, const QString &field, quint8 &fieldType, int &size,
        bool &caseInsensitive, bool inCharacters) override;
    bool GetIndexNames(const QString &table, QStringList &list) override;

    void GetDataBaseTypes(QStringList &keys, QStringList &captions, bool onlyEmbedded) override;
    bool IsDriverKindAvailable(const QString &kind) override;
    bool IsDriverAvailable() override;
    void GetDriverKindError(const QString &kind, QString &text) override;
    void GetDriverError(QString &text) override;
    void Relogin(const QString &user, const QString &password) override;
    bool CanChangeStructure() override;
    void ShowDriverSettings() override;
    std::unique_ptr<QObject> CreateDriverSettingsForm() override;
    void ResetFirstConnect() override { m_askLogin = true; }

    void StartTransaction() override;
    void Commit() override;
    void Rollback() override;
    int GetTransactionLevel() override { return m_transactionLevel; }

    void InsertRecord(const QString &table, TZubRecord &record, const QString &prefix,
        QStringList *errors) override;
    void InsertRecords(const QString &table, TZubRecords &records, const QString &prefix,
        QStringList *errors) override;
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
    // Through the driver's table of the keys where it has one, at most
    // keysPerSelect keys a statement.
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

    // Cuts the value to the field's length in the open database, keeping its
    // start or its end; true when nothing was cut. Only text, memo and
    // Boolean fields of a known size are cut; in a database that stores UTF-8
    // and counts bytes, the value is shortened until its UTF-8 form fits.
    bool TruncateValue(QString &value, const QString &table, bool keepStart, const QString &field);

private:
    TZubDbsDataBase &CurrentDriver() const;
    // The configured kind: DATABASE\TYP, default "H2Database".
    QString ConfiguredKind();
    // Whether the dictionary describes the table with a field T_STAMP.
    bool HasTimeStampField(const QString &dictionaryTable);
    void StampRecord(TZubRecord &record, const QString &dictionaryTable);
    // Cuts the value keeping its start; a warning when it did not fit.
    void CutWithWarning(
        const QString &table, const QString &field, QStringList *errors, QString &value);
    void CutRecord(TZubRecord &record, const QString &table, QStringList *errors);
    // False when a key value cannot fit its field, so that no row can match:
    // an "=" value longer than the field, a "like" pattern whose characters
    // other than "*" are more than the field holds.
    bool KeyCanMatch(
        const QString &table, const QStringList &keyNames, const QStringList &keyValues, bool like);
    void CheckKeyCounts(
        const QStringList &keyNames, const QStringList &keyValues, const QString &context) const;
    void UpdateRecords(const QString &table, const QStringList &keyNames, QStringList *errors,
        const TZubRecord &record, const QStringList &keyValues, bool like);
    // Asks the record filter about the current row; true to skip it.
    bool SkipsRow(TZubQueryHandle query, bool skip = false);
    // Reads the rows of the query into the list (at most maxCount, 0: all),
    // leaving out deleted rows and rows the record filter rejects, and closes
    // the query.
    void ReadRows(TZubRecords &records, TZubQueryHandle query, const QString &table, int maxCount);
    void ReadRowsIgnoreCase(TZubRecords &records, const QString &table, bool upperCase,
        const QStringList &keyValues, const QStringList &keyNames, bool like);
    void FreeDriver();

    std::unique_ptr<TZubDbsDataBase> m_driver;
    QString m_databaseKind;
    QPointer<TZubConfig> m_config;
    TZubDriverConfigAdapter m_driverConfig;
    TConnectEvent m_onConnect;
    TChangeEvent m_onChange;
    bool m_changeEventsEnabled = true;
    bool m_connectEventsEnabled = true;
    bool m_askLogin = true;
    TFilterRecordEvent m_onFilterRecord;
    bool m_noTimeStamp = false;
    int m_transactionLevel = 0;
    QString m_loginUser;
    QString m_loginPassword;
};
