// The database object's key-value store (KEYVALUE: named texts about the
// database itself) and the arrays table (QKARRAY: the elements of array
// fields), and the state of the prebuilt search index kept in the store.

#include "catalogue/zub_dbs_base.h"

#include "catalogue/catalogue_logging.h"
#include "model/zub_data_dictionary.h"
#include "model/zub_record.h"
#include "config/zub_config.h"
#include "foundation/core/zub_clock.h"
#include "foundation/core/zub_exception.h"

using namespace Qt::StringLiterals;

// A missing table, a missing key and a failed read all come back as an empty text, so callers
// cannot tell them from a stored empty value.
void TZubDbsBase::ReadKeyValue(const QString &key, QString &value)
{
    value.clear();
    try {
        const IRefZubDataBaseDescription ref = GetConfig().GetDataBaseDescriptionRef();
        if (!ref->GetDescription()->HasTable(u"KEYVALUE"_s))
            return;
        TZubRecord record;
        if (ReadRecord(record, u"KEYVALUE"_s, { key }, { u"KV_KEY"_s }))
            value = record.ValueOrEmpty(u"KV_VALUE"_s);
    } catch (const std::exception &) {
        // A database without a usable store reads as empty.
        value.clear();
    }
}

void TZubDbsBase::WriteKeyValue(const QString &key, const QString &value)
{
    if (!TableExists(u"KEYVALUE"_s))
        return;
    StartTransaction();
    try {
        // Deleting first and inserting afterwards serves new and known keys alike. Both steps
        // share one transaction, otherwise a failed insert would lose the old value.
        DeleteWhere(u"KEYVALUE"_s, { u"KV_KEY"_s }, { key });
        TZubRecord record;
        record.SetValue(u"KV_KEY"_s, key);
        record.SetValue(u"KV_VALUE"_s, value);
        InsertRecord(u"KEYVALUE"_s, record);
        Commit();
    } catch (...) {
        Rollback();
        throw;
    }
}

// Fifteen significant digits keep the text short: 4.3 is stored as 4.3, not as the long expansion
// of its binary value.
void TZubDbsBase::WriteKeyValueFloat(const QString &key, double value)
{
    // QString::number never uses the locale: the separator is a point.
    WriteKeyValue(key, QString::number(value, 'g', 15));
}

void TZubDbsBase::GetArrayText(const QString &table, const QString &field, QString &text,
    const QString *separator, const QString &arrayId)
{
    // An empty id names no array and gives an empty text. The id remains in text only if the read
    // raises; an id without rows ends as an empty text.
    text = arrayId;
    if (arrayId.isEmpty())
        return;
    TZubRecords records;
    ReadRecords(records, u"QKARRAY"_s, { table + u'.' + field, arrayId },
        { u"QKA_FELD"_s, u"QKA_ARRAYID"_s });
    text.clear();
    const QString glue = separator ? *separator : u", "_s;
    for (int i = 0; i < records.Count(); ++i) {
        if (i > 0)
            text += glue;
        text += records.GetRecord(i)->ValueOrEmpty(u"QKA_TOKEN"_s);
    }
}

bool TZubDbsBase::IsSearchIndexValid()
{
    // Below version 4.3 the index counts as not valid, whatever the store holds.
    if (GetConfig().GetDatabaseVersion() < 4.3 || !IsConnected())
        return false;
    QString value;
    ReadKeyValue(u"SearchIndexKey"_s, value);
    return value == u"Valid"_s;
}

void TZubDbsBase::InvalidateSearchIndex()
{
    // Only a key that still holds a text is rewritten, so a second call on the same day costs
    // three reads and no write.
    for (const QString &key : { u"SearchIndexKey"_s, u"SearchMatIndexKey"_s }) {
        QString value;
        ReadKeyValue(key, value);
        if (!value.isEmpty())
            WriteKeyValue(key, QString());
    }
    const QString today = ClockNow().date().toString(u"yyyyMMdd"_s);
    QString stored;
    ReadKeyValue(u"SearchIndexInvalidDate"_s, stored);
    if (stored != today)
        WriteKeyValue(u"SearchIndexInvalidDate"_s, today);
}
