#pragma once

// The base of every catalogue database driver (H2, MySQL, ADO, SQL Server,
// Oracle). The database front creates exactly one driver per open database
// and reaches it only through the virtual operations below. The base holds
// what the drivers share: the field information read from the database, the
// pool of prepared queries, the text conversions of the way a driver stores
// strings, the transaction row counter, the known-tables cache and the
// field- and row-length checks.
//
// Everything runs on the thread that owns the database object; nothing here
// takes a lock.

#include "model/zub_field_types.h"
#include "catalogue/zub_sql_field_info.h"

#include <QByteArray>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

class IZubConfigNat;
class QIODevice;
class TSqlSelect;
class TZubDataBaseDescription;
class TZubDataBaseTable;
class TZubRecord;
class TZubRecords;

// How a driver stores texts.
enum TQKPersistStringType : quint8 {
    pstString = 0, // 8-bit text in the Windows-1252 code page
    pstUTF8String = 1, // UTF-8 bytes
    pstWideString = 2, // UTF-16 text
};

// "pstString", "pstUTF8String", "pstWideString"; raises for any other value.
QString QKPersistStringTypeToString(int type);
// The reverse (exact comparison); an empty text is pstString; raises for any
// other text.
TQKPersistStringType StringToQKPersistStringType(const QString &name);

// Capability bits of a driver.
namespace DriverCapability
{
inline constexpr quint8 Basic = 0x01;
inline constexpr quint8 SecondIndexes = 0x02; // indexes of the second kind are examined
inline constexpr quint8 PartsSearch = 0x04;
inline constexpr quint8 StructureUpdateInTransaction = 0x10;
inline constexpr quint8 SearchIndexInDatabase = 0x20;
} // namespace DriverCapability

// Type, size and case-insensitivity of a database column, as the database
// reports it. The type is a field type number of the data dictionary.
class TFieldInfo
{
public:
    TZubFeldTyp Type = FeldTyp::String;
    int Size = 10;
    bool CaseInsensitive = false;
};

// The field information by "TABLE.FIELD", sorted and compared without case.
class TMapStrToFieldInfo
{
public:
    // Adds the key when missing; any earlier information of the key is
    // replaced.
    void Put(const QString &key, TZubFeldTyp type, bool caseInsensitive, int size);
    // Null when the key is missing.
    TFieldInfo *Get(const QString &key) const;
    // The key at a position of the sorted list and its information.
    QString GetAt(int index, TFieldInfo **info = nullptr) const;
    int Count() const { return int(m_entries.size()); }
    void Clear() { m_entries.clear(); }

private:
    struct Entry {
        QString Key;
        std::shared_ptr<TFieldInfo> Info;
    };
    // By the upper-case key.
    QMap<QString, Entry> m_entries;
};

// A prepared query of a driver, pooled by its SQL text. Drivers derive their
// own statement objects from it.
class TZubQueryObject
{
public:
    virtual ~TZubQueryObject() = default;
};

class TBaseQueryCacheObject
{
public:
    QString SqlText; // trimmed
    qint64 CreationTime = 0; // milliseconds of the cache's clock when returned
    std::shared_ptr<TZubQueryObject> Query;
};

// The pool of prepared queries. A driver takes an object out before it runs
// it (Find, then Remove: the object now belongs to one open query) and gives
// it back with Add when the query is closed; so eviction drops the object
// returned longest ago. The cache shares ownership of what it holds: an
// evicted or cleared object is freed unless someone else still holds it.
class TAbfrageNativeCache
{
public:
    using TClock = std::function<qint64()>;
    static constexpr int DefaultCapacity = 15;

    // Without a clock the system's monotonic milliseconds.
    explicit TAbfrageNativeCache(TClock clock = {});
    ~TAbfrageNativeCache() { Clear(); }
    TAbfrageNativeCache(const TAbfrageNativeCache &) = delete;
    TAbfrageNativeCache &operator=(const TAbfrageNativeCache &) = delete;

    // An empty text drops the object. Otherwise a new entry goes to the end,
    // and while there are more entries than the capacity the one with the
    // smallest time (the first of equal ones) is evicted.
    void Add(std::shared_ptr<TZubQueryObject> query, const QString &sqlText);
    // The object of the first entry with the same trimmed text (case-
    // sensitive); counts a hit or a miss. The entry stays.
    std::shared_ptr<TZubQueryObject> Find(const QString &sqlText);
    // Removes every entry holding the object; the object is not freed.
    void Remove(const TZubQueryObject *query);
    // Find and, on a hit, Remove: the object now belongs to the caller.
    std::shared_ptr<TZubQueryObject> Take(const QString &sqlText);
    void Clear();

    int Count() const { return int(m_entries.size()); }
    const TBaseQueryCacheObject &GetEntry(int index) const { return m_entries.at(size_t(index)); }
    int Hits() const { return m_hits; }
    int Misses() const { return m_misses; }
    int Capacity() const { return m_capacity; }

private:
    TClock m_clock;
    std::vector<TBaseQueryCacheObject> m_entries;
    int m_hits = 0;
    int m_misses = 0;
    int m_capacity = DefaultCapacity;
};

// The rows of an open query as the base reads them: named and numbered
// fields of the current row, a field count and an active state.
class IZubDataset
{
public:
    virtual ~IZubDataset() = default;
    virtual bool IsActive() const = 0;
    virtual int FieldCount() const = 0;
    virtual QString FieldName(int index) const = 0;
    // The value of the field in the current row: a QByteArray for a column
    // of 8-bit text, a QString for wide text, a null QVariant for SQL null,
    // other types as the database gives them.
    virtual QVariant FieldValue(int index) const = 0;
    // The position of the field (names compared without case); -1 when none.
    int FieldIndex(const QString &name) const;
};

// What a driver needs of the configuration: the data dictionary, the names
// people read for tables and fields, and the settings below the driver's
// configuration path. The configuration object implements it.
class IZubDriverConfig
{
public:
    virtual ~IZubDriverConfig() = default;
    // Null when no dictionary is loaded.
    virtual const TZubDataBaseDescription *GetDataDictionary() const = 0;
    virtual QString GetTableDisplayName(const QString &table) const = 0;
    virtual QString GetFieldDisplayName(const QString &table, const QString &field) const = 0;
    // Null when the driver's settings cannot be read.
    virtual IZubConfigNat *GetSettings() const { return nullptr; }
    // A table of user data (orders, notes, prices and the like), which a
    // driver with a local user database keeps there. None by default.
    virtual bool IsUserDataTable(const QString &) const { return false; }
    // The folder of the local user database of an embedded H2 database; the
    // configuration may move it to a folder of the user. The default keeps
    // the folder given.
    virtual QString GetH2LocalDirectory(const QString &defaultFolder) const
    {
        return defaultFolder;
    }
};

// How a structure update treats a table that exists already.
enum class TZubCreateTableMode : quint8 {
    // A filled table keeps its rows: the driver alters it instead of
    // re-creating it. Only an empty or missing table is (re-)created.
    CreateOrAlter,
    // The table is dropped and created empty, whatever it holds; only when
    // the caller asked for exactly that.
    CreateOrClear,
};

// An open query of a driver: the query object passed as an integer; 0 is no
// query.
using TZubQueryHandle = quintptr;

class TZubDbsDataBase : public IZubFieldInfoProvider
{
public:
    TZubDbsDataBase();
    ~TZubDbsDataBase() override;
    TZubDbsDataBase(const TZubDbsDataBase &) = delete;
    TZubDbsDataBase &operator=(const TZubDbsDataBase &) = delete;

    // --- virtual operations ---------------------------------------------

    virtual bool IsStructureUpdating() const { return m_structureUpdating; }
    virtual void SetStructureUpdating(bool value) { m_structureUpdating = value; }
    // Reads the column types and sizes of the table into the field-info map.
    virtual void LoadFieldInfos(const QString &table) = 0;
    // The driver reads its settings here.
    virtual void ConfigChanged() {}
    virtual void SetPersistStringType(TQKPersistStringType type) { m_persistStringType = type; }
    virtual quint8 GetCapabilities() const
    {
        return DriverCapability::Basic | DriverCapability::SecondIndexes;
    }
    virtual void SetMaxTransactionRows(int rows) { m_maxTransactionRows = rows; }
    virtual void DeleteDatabaseFiles() {}
    // A driver that implements transactions calls ResetTransactionRows when
    // a new outermost transaction begins.
    virtual void StartTransaction() {}
    virtual void Commit() {}
    virtual void Rollback() {}
    virtual bool InTransaction() const { return false; }
    virtual bool CanChangeStructure() const { return true; }
    // String lengths of the table count characters, not bytes.
    virtual bool IsUnicodeTable(const QString &) const { return true; }
    // Whether "=" between text columns that GetFieldInfo does not call
    // case-insensitive pairs equal texts only: case and trailing blanks
    // count.
    virtual bool ComparesTextExactly() const { return false; }
    virtual qint64 GetMaxBlobSize() const { return 2147483647; }

    // Database names of tables and fields: lower-case copies here.
    virtual QString TableSqlName(const QString &name) const { return name.toLower(); }
    virtual QString PlainTableSqlName(const QString &name) const { return name.toLower(); }
    virtual QString GetPhysicalTableName(const QString &name) const { return TableSqlName(name); }
    virtual QString GetUnqualifiedTableName(const QString &name) const
    {
        return PlainTableSqlName(name);
    }
    virtual QString FieldSqlName(const QString &name) const { return name.toLower(); }
    virtual QString GetPhysicalFieldName(const QString &name) const { return FieldSqlName(name); }

    // The stored form of a text and back (see the persist string type).
    virtual QString FromDbString(const QString &stored) const;
    virtual QString ToDbString(const QString &text) const;
    // ToDbString, then "*" as "%" and "?" as "_".
    virtual QString ToLikePattern(const QString &text) const;
    // What follows the parameter of a comparison with the operator.
    virtual QString GetLikeEscape(const QString &) const { return QString(); }
    // The text of a field of the current row, converted back from the stored
    // form; empty for SQL null.
    virtual QString ReadFieldText(const IZubDataset &dataset, int index) const;
    // ReadFieldText of the named field; the result stays unchanged without a
    // dataset or without such a field.
    virtual void GetFieldValueByName(const IZubDataset *dataset, const QString &name,
        QString &result) const;
    virtual void GetFieldValueByIndex(const IZubDataset *dataset, int index,
        QString &result) const;

    // Opens or closes the connection. askLogin: a login dialog may be shown;
    // silent: a failed login ends quietly and the driver stays disconnected;
    // useStoredLogin: the stored login information is read first.
    virtual void SetConnected(bool open, QString &user, QString &password, bool askLogin,
        bool silent, bool useStoredLogin)
        = 0;
    virtual bool IsConnected() const = 0;
    virtual void ReservedDriverCall2(int) {}
    virtual void ReservedDriverCall1(int) {}
    // Asked through TableExistsCached.
    virtual bool TableExists(const QString &table) = 0;
    // A text that stays the same while no row of the table changes, through
    // any connection, for as long as this connection lasts; empty where the
    // driver cannot tell (then a caller must read the rows again).
    virtual QString TableChangeStamp(const QString &) { return QString(); }
    // Whether the driver's prerequisites are installed.
    virtual bool IsDriverAvailable() const { return true; }
    // Kind 1: the parameters one batched insert may carry; kind 0: a second
    // limit of the driver; -1 for other kinds.
    virtual int GetSizeLimit(quint8 kind) const = 0;
    virtual bool IsSameDatabase(const TZubDbsDataBase &other) const = 0;

    // Type, size and case-insensitivity of a column; false when unknown.
    // The base ignores inCharacters.
    bool GetFieldInfo(const QString &table, const QString &field, quint8 &fieldType, int &size,
        bool &caseInsensitive, bool inCharacters) override;

    virtual bool GetIndexes(const QString &, QStringList &) { return false; }
    virtual bool GetIndexNames(const QString &, QStringList &) { return false; }
    // Drops the table (prefix + name) when present and creates it with its
    // fields, primary key and indexes. Called through CreateTableSimple and
    // CreateTableEx only, which decide whether a filled table may be
    // dropped.
    virtual void CreateTable(const TZubDataBaseTable &table, QStringList *messages,
        double version, const QString &prefix)
        = 0;
    // Brings a table that holds rows to its description without losing them.
    // The base cannot and raises, leaving the table as it is.
    virtual void AlterTable(const TZubDataBaseTable &table, QStringList *messages,
        double version, const QString &prefix);
    virtual void InsertRecord(const QString &table, const TZubRecord &record,
        const QString &prefix)
        = 0;
    // InsertRecord for each record in order.
    virtual void InsertRecords(const QString &table, const TZubRecords &records,
        const QString &prefix);
    virtual void UpdateRecords(const QString &table, const QStringList &keyNames, bool like,
        const TZubRecord &record, const QStringList &keyValues)
        = 0;
    virtual void DeleteRecords(
        const QString &table, const QStringList &keyNames, const QStringList &keyValues)
        = 0;
    virtual void DeleteRecordsLike(
        const QString &table, const QStringList &keyNames, const QStringList &keyValues)
        = 0;
    // DeleteRecords without keys.
    virtual void DeleteAllRecords(const QString &table);
    virtual void GetReplicationState(bool &published, bool &subscribed) const;
    virtual bool GetPassword(QString &password) const;
    // Lines "name=value" about server and client.
    virtual void AddDriverInfo(QStringList &) const {}

    // The rows whose key fields equal those of one of the keys, through a
    // table of the keys joined to the table; 0 where the driver has no such
    // statement (the caller then reads by key).
    virtual TZubQueryHandle OpenKeyListQuery(
        const QString &, const QStringList &, const QList<QStringList> &)
    {
        return 0;
    }
    // Both raise "... nicht implememtiert" here.
    virtual TZubQueryHandle CreateAbfrageSql(const QString &databaseKind, const TSqlSelect &select);
    virtual TZubQueryHandle CreateAbfrageSqlString(const QString &sqlText,
        const QStringList &parameterNames, const QStringList &parameterValues);
    virtual TZubQueryHandle CreateAbfrageAll(
        const QString &table, const QStringList &sortFields, int rowLimit)
        = 0;
    virtual TZubQueryHandle CreateAbfrage(const QString &table, const QStringList &keyNames,
        const QStringList &keyValues, const QStringList &sortFields)
        = 0;
    virtual TZubQueryHandle CreateAbfrageLike(const QString &table, const QStringList &keyNames,
        const QStringList &keyValues, int rowLimit)
        = 0;
    // The rows whose compound key lies between the from and the to values,
    // both included.
    virtual TZubQueryHandle CreateAbfrageRange(const QString &table, const QStringList &keyNames,
        const QStringList &fromValues, const QStringList &toValues,
        const QStringList &orderFields, int rowLimit)
        = 0;
    virtual bool AbfrageHasField(const IZubDataset *dataset, const QString &name) const;
    virtual int AbfrageFieldCount(const IZubDataset *dataset) const;
    virtual int AbfrageRecordCount(TZubQueryHandle query) = 0;
    virtual int GetRecordCount(const QString &table) = 0;
    // Counts the rows of CreateAbfrage; the query is closed again.
    virtual int GetRecordCountWhere(
        const QString &table, const QStringList &keyNames, const QStringList &keyValues);
    virtual bool RecordExists(
        const QString &table, const QStringList &keyNames, const QStringList &keyValues);
    virtual bool AbfrageIsActive(const IZubDataset *dataset) const;
    virtual bool AbfrageEof(TZubQueryHandle query) = 0;
    virtual QString AbfrageTableName(TZubQueryHandle query) = 0;
    virtual void AbfrageNext(TZubQueryHandle query) = 0;
    // Drivers give the prepared query back to the query cache.
    virtual void AbfrageClose(TZubQueryHandle query) = 0;
    virtual void AbfrageGetRecord(TZubQueryHandle query, TZubRecord &record) = 0;
    virtual bool ReadBlob(TZubQueryHandle query, const QString &field, QIODevice &stream) = 0;
    // An empty stream writes a null value.
    virtual void WriteBlob(const QString &table, const QStringList &keyNames,
        const QStringList &keyValues, const QString &blobField, QIODevice &stream,
        const QString &prefix)
        = 0;
    virtual bool ReplaceTableByCopy(const QString &table, const QString &prefix) = 0;
    // Drops the table (prefix + name) when present, with its rows; a missing
    // table is no error. The base cannot and raises.
    virtual void DropTable(const QString &table, const QString &prefix);

    // --- operations of the base -----------------------------------------

    void SetConfig(IZubDriverConfig *config);
    // Raises when no configuration is assigned.
    IZubDriverConfig &GetConfig() const;
    IZubDriverConfig *Config() const { return m_config; }
    void SetDatabaseKind(const QString &kind) { m_databaseKind = kind; }
    const QString &DatabaseKind() const { return m_databaseKind; }
    // "DATABASE\<kind>".
    QString GetConfigPath() const;

    // TableExists, remembered per table until the next structure update.
    bool TableExistsCached(const QString &table);

    // Called by drivers before they write rows. Counts the rows of the
    // running transaction. Above the row limit the transaction is committed
    // and restarted, but only inside a resumable bulk import (see
    // TZubBulkImportScope) and never during a structure update: every other
    // write stays in its transaction, so that an outer rollback undoes it.
    void CountTransactionRows(int rows);
    int RowsInTransaction() const { return m_rowsInTransaction; }
    int MaxTransactionRows() const { return m_maxTransactionRows; }
    // Marks a bulk import that can resume after a commit in between.
    void BeginBulkImport() { ++m_bulkImportDepth; }
    void EndBulkImport();
    bool InBulkImport() const { return m_bulkImportDepth > 0; }

    // Structure updates: the field information and the known tables are
    // forgotten. With CreateOrAlter a table that holds rows is altered
    // (AlterTable) and keeps them; otherwise it is dropped and created.
    void CreateTableSimple(const TZubDataBaseTable &table, QStringList *messages,
        TZubCreateTableMode mode);
    void CreateTableEx(const TZubDataBaseTable &table, QStringList *messages, double version,
        const QString &prefix, TZubCreateTableMode mode);

    // Reads the columns of an existing table and corrects the types the
    // database cannot tell (Booleans stored as strings, pictures and
    // enumeration lists stored as memos) from the data dictionary.
    void RefreshFieldInfos(const QString &table);
    // Whether a Memo or Blob column of the table is known.
    bool HasLobFields(const QString &table) const;
    TMapStrToFieldInfo &FieldInfoMap() { return m_fieldInfos; }

    // Lines for the messages when the variable field lengths exceed the
    // limit; nothing without a message list.
    void CheckRowLength(const TZubDataBaseTable &table, int byteLimit, QStringList *messages) const;
    void CheckFieldLengths(const TZubDataBaseTable &table, int longestField, int rowLimit,
        int rowLimitShown, QStringList *messages) const;

    // The file's bytes (none when it does not exist) into the blob field.
    void WriteBlobFromFile(const QString &table, const QStringList &keyNames,
        const QString &fileName, const QString &field, const QStringList &keyValues);

    // One line per cache position 0 to capacity: the text without line
    // breaks, or empty.
    void GetCachedQueries(QStringList &list) const;
    TAbfrageNativeCache &QueryCache() { return *m_queryCache; }

    TQKPersistStringType PersistStringType() const { return m_persistStringType; }
    bool BlankForEmpty() const { return m_blankForEmpty; }
    void SetBlankForEmpty(bool value) { m_blankForEmpty = value; }
    // The 8-bit forms.
    QByteArray ToDbStringAnsi(const QString &text) const;
    QByteArray ToLikePatternAnsi(const QString &text) const;
    QString FromDbStringAnsi(const QByteArray &bytes) const;

    // Empties a stream before a blob is read into it: a buffer or a file is
    // cut to nothing, any other device is only put to its start.
    static void ClearStream(QIODevice &stream);

    // GetSizeLimit of kind 1.
    int GetInsertParamLimit() const { return GetSizeLimit(1); }

    // A name not yet among the earlier ones (compared without case): the
    // name upper-cased, with "_" and a number appended where needed.
    static QString MakeUniqueFieldName(const QStringList &earlierNames, const QString &name);

    void SetLogin(const QString &user, const QString &password);
    const QString &LoginUser() const { return m_loginUser; }

protected:
    void ResetTransactionRows() { m_rowsInTransaction = 0; }
    // Forgets the known tables (after a table was dropped or created).
    void ForgetTables();
    const QString &LoginPassword() const { return m_loginPassword; }

private:
    QSet<QString> m_knownTables;
    QSet<QString> m_missingTables;
    std::unique_ptr<TAbfrageNativeCache> m_queryCache;
    IZubDriverConfig *m_config = nullptr;
    QString m_databaseKind;
    bool m_structureUpdating = false;
    QString m_configRoot;
    int m_maxTransactionRows = 0;
    TQKPersistStringType m_persistStringType = pstString;
    TMapStrToFieldInfo m_fieldInfos;
    bool m_blankForEmpty = false;
    int m_rowsInTransaction = 0;
    int m_bulkImportDepth = 0;
    QString m_loginUser;
    QString m_loginPassword;
};

// A resumable bulk import on a driver for the lifetime of the object: only
// inside it may the row counter commit a running transaction early.
class TZubBulkImportScope
{
public:
    explicit TZubBulkImportScope(TZubDbsDataBase &driver)
        : m_driver(driver)
    {
        m_driver.BeginBulkImport();
    }
    ~TZubBulkImportScope() { m_driver.EndBulkImport(); }
    TZubBulkImportScope(const TZubBulkImportScope &) = delete;
    TZubBulkImportScope &operator=(const TZubBulkImportScope &) = delete;

private:
    TZubDbsDataBase &m_driver;
};
