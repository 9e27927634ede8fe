#include "catalogue/zub_dbs_database.h"

#include "catalogue/catalogue_logging.h"
#include "model/zub_data_dictionary.h"
#include "model/zub_record.h"

#include "foundation/core/zub_codepage.h"
#include "foundation/core/zub_exception.h"
#include "foundation/text/zub_format.h"
#include "ui/zub_translate.h"

#include <QBuffer>
#include <QFile>
#include <QFileDevice>
#include <QStringDecoder>

#include <algorithm>
#include <chrono>

using namespace Qt::StringLiterals;

// --- persist string types ---------------------------------------------------

QString QKPersistStringTypeToString(int type)
{
    switch (type) {
    case pstString:
        return u"pstString"_s;
    case pstUTF8String:
        return u"pstUTF8String"_s;
    case pstWideString:
        return u"pstWideString"_s;
    default:
        throw QKException(u"QKPersistStringTypeToString: unknown Type"_s);
    }
}

TQKPersistStringType StringToQKPersistStringType(const QString &name)
{
    if (name.isEmpty() || name == u"pstString"_s)
        return pstString;
    if (name == u"pstUTF8String"_s)
        return pstUTF8String;
    if (name == u"pstWideString"_s)
        return pstWideString;
    throw QKException(u"StringToQKPersistStringType: unknown Type"_s);
}

// --- field-info map ----------------------------------------------------------

void TMapStrToFieldInfo::Put(const QString &key, TZubFeldTyp type, bool caseInsensitive, int size)
{
    auto info = std::make_shared<TFieldInfo>();
    info->Type = type;
    info->Size = size;
    info->CaseInsensitive = caseInsensitive;
    const QString folded = key.toUpper();
    auto it = m_entries.find(folded);
    if (it == m_entries.end())
        m_entries.insert(folded, Entry { key, std::move(info) });
    else
        it->Info = std::move(info);
}

TFieldInfo *TMapStrToFieldInfo::Get(const QString &key) const
{
    const auto it = m_entries.constFind(key.toUpper());
    return it == m_entries.cend() ? nullptr : it->Info.get();
}

QString TMapStrToFieldInfo::GetAt(int index, TFieldInfo **info) const
{
    const auto it = std::next(m_entries.cbegin(), index);
    if (info)
        *info = it->Info.get();
    return it->Key;
}

// --- query cache ---------------------------------------------------------------

TAbfrageNativeCache::TAbfrageNativeCache(TClock clock)
    : m_clock(std::move(clock))
{
    if (!m_clock) {
        m_clock = [] {
            using namespace std::chrono;
            return qint64(
                duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
        };
    }
}

void TAbfrageNativeCache::Add(std::shared_ptr<TZubQueryObject> query, const QString &sqlText)
{
    const QString text = sqlText.trimmed();
    if (text.isEmpty())
        return; // the caller's reference is the last one: the object goes
    m_entries.push_back(TBaseQueryCacheObject { text, m_clock(), std::move(query) });
    while (int(m_entries.size()) > m_capacity) {
        auto oldest = std::min_element(m_entries.begin(), m_entries.end(),
            [](const auto &a, const auto &b) { return a.CreationTime < b.CreationTime; });
        m_entries.erase(oldest);
    }
}

std::shared_ptr<TZubQueryObject> TAbfrageNativeCache::Find(const QString &sqlText)
{
    const QString text = sqlText.trimmed();
    for (const auto &entry : m_entries) {
        if (entry.SqlText == text) {
            ++m_hits;
            return entry.Query;
        }
    }
    ++m_misses;
    return nullptr;
}

void TAbfrageNativeCache::Remove(const TZubQueryObject *query)
{
    std::erase_if(m_entries, [query](const auto &entry) { return entry.Query.get() == query; });
}

std::shared_ptr<TZubQueryObject> TAbfrageNativeCache::Take(const QString &sqlText)
{
    auto query = Find(sqlText);
    if (query)
        Remove(query.get());
    return query;
}

void TAbfrageNativeCache::Clear()
{
    m_entries.clear();
}

// --- dataset -------------------------------------------------------------------

int IZubDataset::FieldIndex(const QString &name) const
{
    const int count = FieldCount();
    for (int i = 0; i < count; ++i) {
        if (FieldName(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

// --- driver base ---------------------------------------------------------------

TZubDbsDataBase::TZubDbsDataBase()
    : m_queryCache(std::make_unique<TAbfrageNativeCache>())
    , m_configRoot(u"DATABASE"_s)
{
}

TZubDbsDataBase::~TZubDbsDataBase() = default;

void TZubDbsDataBase::SetConfig(IZubDriverConfig *config)
{
    m_config = config;
    ConfigChanged();
}

IZubDriverConfig &TZubDbsDataBase::GetConfig() const
{
    if (!m_config)
        throw QKException(TranslateW(u"!!TZubDbsDataBase wurde kein Konfigurationsobjekt zugewiesen"_s));
    return *m_config;
}

QString TZubDbsDataBase::GetConfigPath() const
{
    return m_configRoot + u'\\' + m_databaseKind;
}

void TZubDbsDataBase::SetLogin(const QString &user, const QString &password)
{
    m_loginUser = user;
    m_loginPassword = password;
}

// --- texts -------------------------------------------------------------------

QString TZubDbsDataBase::ToDbString(const QString &text) const
{
    QString result;
    switch (m_persistStringType) {
    case pstString:
        result = Cp1252ToWide(WideToCp1252(text));
        break;
    case pstUTF8String:
        // Each UTF-8 byte travels as the character of its Windows-1252 byte.
        result = Cp1252ToWide(text.toUtf8());
        break;
    case pstWideString:
        result = text;
        break;
    }
    if (m_blankForEmpty && result.isEmpty())
        result = u" "_s;
    return result;
}

QString TZubDbsDataBase::FromDbString(const QString &stored) const
{
    QString result = stored;
    if (m_persistStringType == pstUTF8String) {
        const QByteArray bytes = WideToCp1252(stored);
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString decoded = decoder.decode(bytes);
        // A value that is no valid UTF-8 was written by someone else in the
        // 8-bit code page: it is kept as it is rather than lost.
        if (!decoder.hasError())
            result = decoded;
        else
            qCDebug(lcCatalogue) << "stored value is no UTF-8, kept as it is";
    }
    if (m_blankForEmpty && result == u" "_s)
        result.clear();
    return result;
}

QString TZubDbsDataBase::ToLikePattern(const QString &text) const
{
    QString pattern = ToDbString(text);
    return pattern.replace(u'*', u'%').replace(u'?', u'_');
}

QByteArray TZubDbsDataBase::ToDbStringAnsi(const QString &text) const
{
    const QString wide = ToDbString(text);
    return m_persistStringType == pstWideString ? wide.toUtf8() : WideToCp1252(wide);
}

QByteArray TZubDbsDataBase::ToLikePatternAnsi(const QString &text) const
{
    const QString wide = ToLikePattern(text);
    return m_persistStringType == pstWideString ? wide.toUtf8() : WideToCp1252(wide);
}

QString TZubDbsDataBase::FromDbStringAnsi(const QByteArray &bytes) const
{
    const QString wide = m_persistStringType == pstWideString ? QString::fromUtf8(bytes)
                                                              : Cp1252ToWide(bytes);
    return FromDbString(wide);
}

QString TZubDbsDataBase::ReadFieldText(const IZubDataset &dataset, int index) const
{
    const QVariant value = dataset.FieldValue(index);
    if (value.isNull())
        return QString();
    if (m_persistStringType != pstWideString) {
        const QByteArray bytes = value.typeId() == QMetaType::QByteArray
            ? value.toByteArray()
            : WideToCp1252(value.toString());
        return FromDbStringAnsi(bytes);
    }
    return FromDbString(value.toString());
}

void TZubDbsDataBase::GetFieldValueByName(
    const IZubDataset *dataset, const QString &name, QString &result) const
{
    if (!dataset)
        return;
    const int index = dataset->FieldIndex(name);
    if (index >= 0)
        result = ReadFieldText(*dataset, index);
}

void TZubDbsDataBase::GetFieldValueByIndex(
    const IZubDataset *dataset, int index, QString &result) const
{
    if (dataset && index >= 0 && index < dataset->FieldCount())
        result = ReadFieldText(*dataset, index);
}

// --- field information -----------------------------------------------------

bool TZubDbsDataBase::GetFieldInfo(const QString &table, const QString &field, quint8 &fieldType,
    int &size, bool &caseInsensitive, bool)
{
    const QString key = table + u'.' + field;
    TFieldInfo *info = m_fieldInfos.Get(key);
    if (!info) {
        RefreshFieldInfos(table);
        info = m_fieldInfos.Get(key);
        if (!info)
            return false;
    }
    fieldType = info->Type;
    size = info->Size;
    caseInsensitive = info->CaseInsensitive;
    return true;
}

void TZubDbsDataBase::RefreshFieldInfos(const QString &table)
{
    if (TableExistsCached(table))
        LoadFieldInfos(table);
    const TZubDataBaseDescription *dictionary = m_config ? m_config->GetDataDictionary() : nullptr;
    const TZubDataBaseTable *description = dictionary ? dictionary->FindTable(table) : nullptr;
    if (!description)
        return;

    // Types the database cannot tell apart: database type, dictionary type,
    // the entry's size (-1 for any).
    struct Correction {
        TZubFeldTyp database;
        TZubFeldTyp dictionary;
        int size;
    };
    static constexpr Correction corrections[] = {
        { FeldTyp::String, FeldTyp::Boolean, 1 },
        { FeldTyp::Memo, FeldTyp::Zusatzgrafik, -1 },
        { FeldTyp::Memo, FeldTyp::Aufzaehlungsliste, -1 },
    };
    for (int i = 0; i < description->FieldCount(); ++i) {
        const TZubDataBaseField *field = description->GetField(i);
        TFieldInfo *info = m_fieldInfos.Get(table + u'.' + field->Name());
        if (!info || info->Type == field->Type())
            continue;
        for (const Correction &c : corrections) {
            if (c.database == info->Type && c.dictionary == field->Type()
                && (c.size == -1 || c.size == info->Size)) {
                info->Type = field->Type();
                info->Size = field->Size();
                break;
            }
        }
    }
}

bool TZubDbsDataBase::HasLobFields(const QString &table) const
{
    const QString upperTable = table.toUpper();
    for (int i = 0; i < m_fieldInfos.Count(); ++i) {
        TFieldInfo *info = nullptr;
        const QString key = m_fieldInfos.GetAt(i, &info);
        if (key.section(u'.', 0, 0).toUpper() == upperTable
            && (info->Type == FeldTyp::Memo || info->Type == FeldTyp::Blob))
            return true;
    }
    return false;
}

// --- known tables and structure updates --------------------------------------

bool TZubDbsDataBase::TableExistsCached(const QString &table)
{
    const QString key = table.toUpper();
    if (m_knownTables.contains(key))
        return true;
    if (m_missingTables.contains(key))
        return false;
    const bool exists = TableExists(table);
    (exists ? m_knownTables : m_missingTables).insert(key);
    return exists;
}

void TZubDbsDataBase::ForgetTables()
{
    m_knownTables.clear();
    m_missingTables.clear();
}

void TZubDbsDataBase::DropTable(const QString &table, const QString &prefix)
{
    throw QKException(WideFormat(
        TranslateW(u"!!Die Tabelle %s kann von diesem Datenbanktreiber nicht gelöscht werden"_s),
        { prefix + table }));
}

void TZubDbsDataBase::AlterTable(
    const TZubDataBaseTable &table, QStringList *, double, const QString &prefix)
{
    throw QKException(WideFormat(
        TranslateW(u"!!Die Tabelle %s enthält Daten und kann von diesem Datenbanktreiber nicht geändert werden"_s),
        { prefix + table.Name }));
}

void TZubDbsDataBase::CreateTableSimple(
    const TZubDataBaseTable &table, QStringList *messages, TZubCreateTableMode mode)
{
    CreateTableEx(table, messages, 0, QString(), mode);
}

void TZubDbsDataBase::CreateTableEx(const TZubDataBaseTable &table, QStringList *messages,
    double version, const QString &prefix, TZubCreateTableMode mode)
{
    m_fieldInfos.Clear();
    struct Forget {
        TZubDbsDataBase *self;
        ~Forget() { self->ForgetTables(); }
    } forget { this };
    const QString name = prefix + table.Name;
    // Asked of the database itself, not of the cache: the structure update
    // must see the table as it is now.
    if (mode == TZubCreateTableMode::CreateOrAlter && TableExists(name) && GetRecordCount(name) > 0)
        AlterTable(table, messages, version, prefix);
    else
        CreateTable(table, messages, version, prefix);
}

// --- transactions ------------------------------------------------------------

void TZubDbsDataBase::EndBulkImport()
{
    if (m_bulkImportDepth > 0)
        --m_bulkImportDepth;
}

void TZubDbsDataBase::CountTransactionRows(int rows)
{
    if (!InTransaction())
        return;
    m_rowsInTransaction += rows;
    if (m_maxTransactionRows <= 0 || m_rowsInTransaction <= m_maxTransactionRows)
        return;
    if (!InBulkImport() || IsStructureUpdating())
        return; // the whole write must stay undoable by the outer rollback
    qCDebug(lcCatalogue) << "bulk import: committing after" << (m_rowsInTransaction - rows)
                         << "rows";
    Commit();
    StartTransaction();
    m_rowsInTransaction += rows;
}

// --- length checks -----------------------------------------------------------

namespace
{
bool CountsForLength(const TZubDataBaseField *field)
{
    return field->Type() != FeldTyp::Memo && field->Type() != FeldTyp::Blob;
}
} // namespace

void TZubDbsDataBase::CheckRowLength(
    const TZubDataBaseTable &table, int byteLimit, QStringList *messages) const
{
    if (!messages)
        return;
    int sum = 0;
    for (int i = 0; i < table.FieldCount(); ++i) {
        const TZubDataBaseField *field = table.GetField(i);
        if (CountsForLength(field))
            sum += field->Size();
    }
    if (m_persistStringType == pstWideString)
        sum *= 2;
    if (byteLimit < sum) {
        messages->append(table.Name + u": "_s
            + WideFormat(TranslateW(u"!!Summe variable Feldlängen, übersteigt %d Bytes (%d)"_s),
                { byteLimit, sum }));
    }
}

void TZubDbsDataBase::CheckFieldLengths(const TZubDataBaseTable &table, int longestField,
    int rowLimit, int rowLimitShown, QStringList *messages) const
{
    if (!messages)
        return;
    int sum = 0;
    for (int i = 0; i < table.FieldCount(); ++i) {
        const TZubDataBaseField *field = table.GetField(i);
        if (!CountsForLength(field))
            continue;
        sum += field->Size();
        if (field->Size() > longestField) {
            const QString tableName
                = m_config ? m_config->GetTableDisplayName(table.Name) : table.GetAlias();
            const QString fieldName = m_config
                ? m_config->GetFieldDisplayName(table.Name, field->Name())
                : field->GetAlias();
            messages->append(tableName + u'.' + fieldName + u": "_s
                + WideFormat(
                    TranslateW(u"!!Definierte Feldlänge %d übersteigt maximal zulässige Länge %d"_s),
                    { field->Size(), longestField }));
        }
    }
    if (rowLimit > 0 && rowLimit < sum) {
        messages->append(WideFormat(
            TranslateW(
                u"Die maximale Länge einer Datenbankzeile von %d wird für die Tabelle %s überschritten"_s),
            { rowLimitShown, table.GetCaption() }));
    }
}

// --- records and queries -------------------------------------------------------

void TZubDbsDataBase::InsertRecords(
    const QString &table, const TZubRecords &records, const QString &prefix)
{
    for (int i = 0; i < records.Count(); ++i)
        InsertRecord(table, *records.GetRecord(i), prefix);
}

void TZubDbsDataBase::DeleteAllRecords(const QString &table)
{
    DeleteRecords(table, QStringList(), QStringList());
}

void TZubDbsDataBase::GetReplicationState(bool &published, bool &subscribed) const
{
    published = false;
    subscribed = false;
}

bool TZubDbsDataBase::GetPassword(QString &password) const
{
    password.clear();
    return false;
}

TZubQueryHandle TZubDbsDataBase::CreateAbfrageSql(const QString &databaseKind, const TSqlSelect &)
{
    throw QKException(u"CreateAbfrageSql in "_s + databaseKind + u" nicht implememtiert"_s);
}

TZubQueryHandle TZubDbsDataBase::CreateAbfrageSqlString(
    const QString &, const QStringList &, const QStringList &)
{
    throw QKException(u"CreateAbfrageSqlString in "_s + m_databaseKind + u" nicht implememtiert"_s);
}

bool TZubDbsDataBase::AbfrageHasField(const IZubDataset *dataset, const QString &name) const
{
    return dataset && dataset->FieldIndex(name) >= 0;
}

int TZubDbsDataBase::AbfrageFieldCount(const IZubDataset *dataset) const
{
    return dataset ? dataset->FieldCount() : 0;
}

bool TZubDbsDataBase::AbfrageIsActive(const IZubDataset *dataset) const
{
    return dataset && dataset->IsActive();
}

namespace
{
// Closes a query when the scope ends, also after an exception.
class TQueryCloser
{
public:
    TQueryCloser(TZubDbsDataBase &driver, TZubQueryHandle query)
        : m_driver(driver)
        , m_query(query)
    {
    }
    ~TQueryCloser()
    {
        if (m_query != 0)
            m_driver.AbfrageClose(m_query);
    }
    TQueryCloser(const TQueryCloser &) = delete;
    TQueryCloser &operator=(const TQueryCloser &) = delete;

private:
    TZubDbsDataBase &m_driver;
    TZubQueryHandle m_query;
};
} // namespace

int TZubDbsDataBase::GetRecordCountWhere(
    const QString &table, const QStringList &keyNames, const QStringList &keyValues)
{
    const TZubQueryHandle query = CreateAbfrage(table, keyNames, keyValues, QStringList());
    TQueryCloser closer(*this, query);
    return AbfrageRecordCount(query);
}

bool TZubDbsDataBase::RecordExists(
    const QString &table, const QStringList &keyNames, const QStringList &keyValues)
{
    const TZubQueryHandle query = CreateAbfrage(table, keyNames, keyValues, QStringList());
    TQueryCloser closer(*this, query);
    return !AbfrageEof(query);
}

void TZubDbsDataBase::WriteBlobFromFile(const QString &table, const QStringList &keyNames,
    const QString &fileName, const QString &field, const QStringList &keyValues)
{
    QByteArray bytes;
    QFile file(fileName);
    if (file.exists()) {
        if (!file.open(QIODevice::ReadOnly)) {
            throw QKException(WideFormat(TranslateW(u"!!Datei %s kann nicht gelesen werden"_s),
                { fileName }));
        }
        bytes = file.readAll();
    }
    QBuffer stream(&bytes);
    stream.open(QIODevice::ReadOnly);
    WriteBlob(table, keyNames, keyValues, field, stream, QString());
}

void TZubDbsDataBase::ClearStream(QIODevice &stream)
{
    if (auto *buffer = qobject_cast<QBuffer *>(&stream)) {
        buffer->buffer().clear();
        buffer->seek(0);
    } else if (auto *file = qobject_cast<QFileDevice *>(&stream)) {
        file->resize(0);
        file->seek(0);
    } else {
        stream.seek(0);
    }
}

void TZubDbsDataBase::GetCachedQueries(QStringList &list) const
{
    list.clear();
    for (int i = 0; i <= m_queryCache->Capacity(); ++i) {
        if (i < m_queryCache->Count()) {
            QString text = m_queryCache->GetEntry(i).SqlText;
            list.append(text.remove(u"\r\n"_s));
        } else {
            list.append(QString());
        }
    }
}

// --- unique field names --------------------------------------------------------

QString TZubDbsDataBase::MakeUniqueFieldName(const QStringList &earlierNames, const QString &name)
{
    const QString base = FoldFieldName(name);
    QStringList collected;
    for (const QString &earlier : earlierNames) {
        if (earlier.startsWith(base))
            collected.append(earlier);
    }
    if (collected.isEmpty())
        return base;
    collected.sort();
    const auto contains
        = [&collected](const QString &text) { return collected.contains(text, Qt::CaseInsensitive); };
    if (!contains(base))
        return base;
    const int n = int(collected.size()) - 1;
    QString candidate;
    int counter = 0;
    if (n > 0 && contains(base + u'_' + QString::number(n))) {
        candidate = base + u'_' + QString::number(n);
        counter = n;
    } else {
        candidate = base;
    }
    while (contains(candidate)) {
        ++counter;
        candidate = base + u'_' + QString::number(counter);
    }
    return candidate;
}
