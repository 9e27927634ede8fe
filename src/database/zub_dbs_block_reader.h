#pragma once

// Moving many rows through the database object without holding a whole
// table in memory:
// - TZubDbsBlockReader reads every row of a table in the order of its
//   primary key, a block at a time, through key-range queries;
// - TInsertCache collects records and inserts them in batches;
//   TInsertCacheXMLImport inserts row by row when a batch fails.

#include "catalogue/zub_dbs_database.h"
#include "model/zub_record.h"

#include <QString>
#include <QStringList>

#include <functional>

class TZubDbsBase;

class TZubDbsBlockReader
{
public:
    static constexpr int DefaultBlockSize = 20000;
    // Rows per block of a table with a Blob field.
    static constexpr int BlobBlockRows = 100;
    // The lower bound of an Integer key field before the first row.
    static constexpr qint32 IntegerLowerBound = -2147483647 - 1;

    TZubDbsBlockReader() = default;
    // Closes the query.
    ~TZubDbsBlockReader();
    TZubDbsBlockReader(const TZubDbsBlockReader &) = delete;
    TZubDbsBlockReader &operator=(const TZubDbsBlockReader &) = delete;

    // The rows asked of one query before the Memo-like fields are counted;
    // at least 2.
    void SetBlockSize(int size);
    int BlockSize() const { return m_blockSize; }

    // Opens the first block of the table, by its primary index in the data
    // dictionary. False when the table does not exist or the index has no
    // fields; raises "Kein passender Index gefunden!" when the table has no
    // primary index. A database whose indexes do not match the dictionary
    // is read with one plain query (no blocks), and so is one whose range
    // query fails.
    bool Open(TZubDbsBase &database, const QString &table);
    // The next row into the record; false at the end. A used-up block is
    // followed by the next one, which starts at the key of the last row
    // returned: rows changed meanwhile are neither lost nor returned twice.
    bool Next(TZubRecord &record);
    void Close();

    // What the reader works with (for callers and tests).
    const QString &Table() const { return m_table; }
    int BlockRows() const { return m_blockRows; }
    const QStringList &KeyFields() const { return m_keyFields; }
    const QStringList &FromValues() const { return m_fromValues; }
    bool IsPlainMode() const { return m_plainMode; }

private:
    // The range query from the from values; the plain query (and plain mode)
    // when it fails.
    void OpenBlockQuery();
    void OpenPlainQuery();
    // The range query of the next block, or when that fails a plain query
    // sorted by key whose rows up to the last one returned are passed over.
    void OpenNextBlock();
    // Passes over the leading rows whose key is the last key returned.
    void SkipLastKey();
    bool HasLastKey(const TZubRecord &row) const;

    TZubDbsBase *m_database = nullptr;
    int m_blockRows = 0;
    int m_blockSize = DefaultBlockSize;
    QString m_table;
    QStringList m_keyFields;
    QStringList m_fromValues;
    bool m_plainMode = false;
    int m_rowsInBlock = 0;
    TZubQueryHandle m_query = 0;
    // The key values of the last row returned.
    QStringList m_lastKey;
    bool m_haveLastKey = false;
};

class TInsertCache
{
public:
    // A message line: its text, its kind (1 warning, 2 error, 0 progress)
    // and a second number.
    using TMessageEvent = std::function<void(const QString &text, quint8 kind, int flag)>;
    static constexpr int DefaultBatchSize = 50;

    TInsertCache(TZubDbsBase &database, const QString &table);
    // Flushes what is pending; a failure then goes to the message event (kind
    // 2) and the debug log, as a destructor cannot raise.
    virtual ~TInsertCache();
    TInsertCache(const TInsertCache &) = delete;
    TInsertCache &operator=(const TInsertCache &) = delete;

    // Appends a copy; a full batch is inserted at once.
    void Add(const TZubRecord &record);
    // Inserts the pending records as one batch. The warnings of the insert go
    // to the message event (kind 1). When the insert raises, the pending
    // records stay and the exception goes on.
    virtual void Flush();

    TMessageEvent OnMessage;
    int BatchSize() const { return m_batchSize; }
    int PendingCount() const { return m_pending.Count(); }
    const QString &Table() const { return m_table; }

protected:
    // The destructors' flush.
    void FlushOnDestroy();
    void PassMessages();

    TZubDbsBase &m_database;
    QString m_table;
    TZubRecords m_pending;
    QStringList m_messages;
    int m_batchSize = DefaultBatchSize;
};

// The insert cache of the XML import: when a batch fails, each pending
// record is inserted alone, unless a row with its primary key exists
// already; the failure does not go on.
class TInsertCacheXMLImport : public TInsertCache
{
public:
    using TInsertCache::TInsertCache;
    ~TInsertCacheXMLImport() override;
    void Flush() override;
};
