/*
 * Streams a whole table through a chain of bounded range queries, and sends records the other way
 * in batches. Open settles the key and the block length; Next then hands out rows, notes the key
 * of each while reading in blocks, and swaps in the following range before the current one runs
 * dry. A failed range query turns the reader to plain mode, one unbounded query for everything
 * that is left. The insert caches collect copies until a batch is full, insert them and pass the
 * warnings on. Both kinds of object only borrow the database, which must outlive them, as their
 * destructors still call it.
 */
#include "database/zub_dbs_block_reader.h"

#include "database/database_logging.h"
#include "database/zub_dbs_table_tools.h"

#include "model/zub_data_dictionary.h"
#include "catalogue/zub_dbs_base.h"
#include "config/zub_config.h"
#include "foundation/core/zub_exception.h"

#include <algorithm>
#include <utility>

using namespace Qt::StringLiterals;

// --- block reader ----------------------------------------------------------------------------

TZubDbsBlockReader::~TZubDbsBlockReader()
{
    try {
        Close();
    } catch (const std::exception &e) {
        qCWarning(lcDatabase) << "block reader: closing:" << GetExceptionMessage(e);
    }
}

void TZubDbsBlockReader::SetBlockSize(int size)
{
    m_blockSize = std::max(2, size);
}

bool TZubDbsBlockReader::Open(TZubDbsBase &database, const QString &table)
{
    Close();
    m_database = &database;
    m_table = table;
    m_rowsInBlock = 0;
    m_fromValues.clear();
    m_keyFields.clear();
    m_lastKey.clear();
    m_haveLastKey = false;
    m_plainMode = false;
    if (!database.TableExists(table))
        return false;

    const IRefZubDataBaseDescription ref = database.GetConfig().GetDataBaseDescriptionRef();
    const TZubDataBaseDescription *dictionary = ref->GetDescription();
    if (dictionary->HasBlobField(table))
        m_blockRows = BlobBlockRows;
    else
        m_blockRows = m_blockSize / (dictionary->CountMemoLikeFields(table) + 1);
    // With the default size of 20000 and three Memo-like fields a block has 20000 / (3 + 1) = 5000
    // rows; a table with a Blob field gets 100 whatever SetBlockSize was given. Many Memo-like
    // fields cannot push the result below 2.
    m_blockRows = std::max(2, m_blockRows);

    const TZubDataBaseTable *description = dictionary->FindTable(table);
    const TZubDataBaseIndex *index = description ? description->GetPrimaryIndex() : nullptr;
    if (!index)
        throw QKException(u"Kein passender Index gefunden!"_s);
    m_keyFields = index->Fields;
    if (m_keyFields.isEmpty())
        return false;

    m_plainMode = !database.CheckIndexes(table, nullptr, nullptr, false);
    DropMissingFields(database, table, m_keyFields);
    // Without a key field in the database no range can be formed.
    if (m_keyFields.isEmpty())
        m_plainMode = true;
    // Filled only after the missing fields are dropped, so that each remaining key field has its
    // lower bound at the same position. An Integer field starts at -2147483648, the smallest
    // 32-bit value.
    for (const QString &field : std::as_const(m_keyFields)) {
        m_fromValues.append(dictionary->IsIntegerField(table, field)
                ? QString::number(IntegerLowerBound)
                : QString());
    }

    if (m_plainMode)
        OpenPlainQuery();
    else
        OpenBlockQuery();
    return true;
}

void TZubDbsBlockReader::OpenPlainQuery()
{
    m_plainMode = true;
    m_query = m_database->CreateAbfrageSorted(m_table, QStringList(), 0);
}

void TZubDbsBlockReader::OpenBlockQuery()
{
    try {
        // The limit has room for the repeated bound row and one spare. With m_blockRows = 2 it is
        // 4: Next returns one row of the first block, reopens at that row, skips it and returns
        // two more before it switches again. Reaching the end of a query in Next therefore means
        // the end of the table, not of the block.
        m_query = m_database->CreateAbfrageRange(
            m_table, m_keyFields, m_blockRows + 2, m_keyFields, m_fromValues, QStringList());
    } catch (const std::exception &e) {
        qCDebug(lcDatabase) << "block reader: range query on" << m_table
                            << "failed, reading without blocks:" << GetExceptionMessage(e);
        OpenPlainQuery();
    }
}

bool TZubDbsBlockReader::HasLastKey(const TZubRecord &row) const
{
    return m_haveLastKey && row.ValuesEqual(m_keyFields, m_lastKey);
}

void TZubDbsBlockReader::SkipLastKey()
{
    TZubRecord row;
    // When the last row returned was deleted meanwhile, the first row here already has another key
    // and nothing is skipped.
    while (m_query && !m_database->AbfrageEof(m_query)) {
        m_database->AbfrageGetRecord(m_query, row);
        if (!HasLastKey(row))
            return;
        m_database->AbfrageNext(m_query);
    }
}

void TZubDbsBlockReader::OpenNextBlock()
{
    // The range starts at the last key returned (the bound is inclusive);
    // that one row is passed over below. Comparing whole rows instead would
    // lose a block when the row changed in between.
    m_fromValues = m_lastKey;
    QString rangeError;
    try {
        m_query = m_database->CreateAbfrageRange(
            m_table, m_keyFields, m_blockRows + 2, m_keyFields, m_fromValues, QStringList());
        SkipLastKey();
        return;
    } catch (const std::exception &e) {
        // Next has zeroed the handle before the call, so it is set here only when the range query
        // opened and skipping the last key then failed.
        if (m_query) {
            m_database->AbfrageClose(m_query);
            m_query = 0;
        }
        rangeError = GetExceptionMessage(e);
        qCDebug(lcDatabase) << "block reader: range query on" << m_table
                            << "failed, reading on without blocks:" << rangeError;
    }
    // One query sorted by key for the rest: the rows up to the last one
    // returned are passed over. Should that row be gone, the place to go on
    // from is unknown, and the reader fails rather than repeat or lose rows.
    m_plainMode = true;
    m_query = m_database->CreateAbfrageSorted(m_table, m_keyFields, 0);
    TZubRecord row;
    while (!m_database->AbfrageEof(m_query)) {
        m_database->AbfrageGetRecord(m_query, row);
        m_database->AbfrageNext(m_query);
        if (HasLastKey(row))
            return;
    }
    m_database->AbfrageClose(m_query);
    m_query = 0;
    throw QKException(rangeError);
}

bool TZubDbsBlockReader::Next(TZubRecord &record)
{
    if (!m_query || m_database->AbfrageEof(m_query))
        return false;
    // Counted before the row is fetched, so the switch comes while the old block still has rows.
    // The row returned right after a switch is not counted.
    ++m_rowsInBlock;
    if (m_rowsInBlock >= m_blockRows && !m_plainMode && m_haveLastKey) {
        // The block is used up: the next one starts after the last row
        // returned.
        m_database->AbfrageClose(m_query);
        m_query = 0;
        m_rowsInBlock = 0;
        OpenNextBlock();
        if (!m_query || m_database->AbfrageEof(m_query))
            return false;
    }
    m_database->AbfrageGetRecord(m_query, record);
    m_database->AbfrageNext(m_query);
    // Plain mode needs no key, as no further block is opened from it.
    if (!m_plainMode) {
        record.GetValuesOrEmpty(m_keyFields, m_lastKey, false);
        m_haveLastKey = true;
    }
    return true;
}

void TZubDbsBlockReader::Close()
{
    if (m_query && m_database) {
        const TZubQueryHandle query = m_query;
        // Cleared before the close, so that a close that raises is not tried again on the same
        // handle by the destructor.
        m_query = 0;
        m_database->AbfrageClose(query);
    }
}

// --- insert caches ---------------------------------------------------------------------------

TInsertCache::TInsertCache(TZubDbsBase &database, const QString &table)
    : m_database(database)
    , m_table(table)
{
}

TInsertCache::~TInsertCache()
{
    // In this destructor a virtual call reaches TInsertCache::Flush only, never an override. A
    // subclass with its own Flush has to call FlushOnDestroy from its own destructor.
    FlushOnDestroy();
}

void TInsertCache::FlushOnDestroy()
{
    try {
        Flush();
    } catch (const std::exception &e) {
        const QString message = GetExceptionMessage(e);
        qCWarning(lcDatabase) << "insert cache of" << m_table << ":" << PendingCount()
                              << "records not inserted:" << message;
        if (OnMessage) {
            try {
                OnMessage(message, 2, 0);
            } catch (const std::exception &) {
            }
        }
    }
}

void TInsertCache::Add(const TZubRecord &record)
{
    // When the flush raises, the record is already in the list. If the 50th record fails this way,
    // the next Add makes it 51 and tries the whole batch again.
    m_pending.Add(record);
    if (m_pending.Count() >= m_batchSize)
        Flush();
}

void TInsertCache::PassMessages()
{
    // The list is emptied before the handler runs, so lines are not delivered twice if the handler
    // comes back into the cache. Without a handler they are dropped.
    const QStringList lines = std::exchange(m_messages, QStringList());
    if (!OnMessage)
        return;
    for (const QString &line : lines)
        OnMessage(line, 1, 0);
}

void TInsertCache::Flush()
{
    if (m_pending.Count() == 0)
        return;
    m_messages.clear();
    try {
        m_database.InsertRecords(m_table, m_pending, QString(), &m_messages);
    } catch (...) {
        // Warnings gathered before the failure still reach the handler.
        PassMessages();
        throw;
    }
    PassMessages();
    m_pending.Clear();
}

TInsertCacheXMLImport::~TInsertCacheXMLImport()
{
    // Has to happen here, while Flush still means the row-by-row version; the base destructor
    // could only try the batch again.
    FlushOnDestroy();
}

void TInsertCacheXMLImport::Flush()
{
    try {
        TInsertCache::Flush();
        return;
    } catch (const std::exception &e) {
        qCDebug(lcDatabase) << "insert cache of" << m_table
                            << ": batch failed, inserting row by row:" << GetExceptionMessage(e);
    }
    // Row by row; rows whose key exists already (perhaps from the failed
    // batch) are passed over. A row that fails alone does not stop the
    // others; its error is raised once all have been tried.
    QStringList errors;
    while (m_pending.Count() > 0) {
        // Taken out of the list before it is tried: the loop ends even if every row fails, and a
        // failed row is not offered again by a later flush.
        std::unique_ptr<TZubRecord> record = m_pending.Extract(0);
        try {
            if (m_database.RecordExistsByPrimaryKey(m_table, *record))
                continue;
            m_messages.clear();
            m_database.InsertRecord(m_table, *record, QString(), &m_messages);
            PassMessages();
        } catch (const std::exception &e) {
            PassMessages();
            errors.append(GetExceptionMessage(e));
            if (OnMessage)
                OnMessage(errors.last(), 2, 0);
        }
    }
    if (!errors.isEmpty())
        throw QKException(errors.join(u'\n'));
}
