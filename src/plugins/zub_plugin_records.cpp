#include "plugins/zub_plugin_records.h"

#include "plugins/zub_plugin_buffers.h"

#include "model/zub_multi_sprache.h"
#include "model/zub_navigation_path.h"
#include "model/zub_record.h"
#include "foundation/containers/zub_null_based_string.h"

#include <cstdlib>
#include <cstring>
#include <new>

using namespace Qt::StringLiterals;

// ---------------------------------------------------------------------------
// TPlugin

TPlugin::TPlugin()
{
    std::memset(&m_table, 0, sizeof m_table);
    m_table.Slot[0] = ZUB_ENTRY_TABLE_SIZE;
}

void TPlugin::Reset()
{
    m_fileName.clear();
    m_module = nullptr;
    m_unloadable = 0;
}

void TPlugin::SetEntry(int slot, void (*function)())
{
    if (slot > 0 && slot < ZUB_ENTRY_TABLE_SLOTS)
        m_table.Slot[slot] = reinterpret_cast<uintptr_t>(function);
}

// ---------------------------------------------------------------------------
// API records

namespace
{

using TRowField = const char16_t *TApiRowRecord::*;

// Value1 ... Value19 of a row record, in number order.
constexpr std::array<TRowField, 19> RowValueFields = {
    &TApiRowRecord::Value1,
    &TApiRowRecord::Value2,
    &TApiRowRecord::Value3,
    &TApiRowRecord::Value4,
    &TApiRowRecord::Value5,
    &TApiRowRecord::Value6,
    &TApiRowRecord::Value7,
    &TApiRowRecord::Value8,
    &TApiRowRecord::Value9,
    &TApiRowRecord::Value10,
    &TApiRowRecord::Value11,
    &TApiRowRecord::Value12,
    &TApiRowRecord::Value13,
    &TApiRowRecord::Value14,
    &TApiRowRecord::Value15,
    &TApiRowRecord::Value16,
    &TApiRowRecord::Value17,
    &TApiRowRecord::Value18,
    &TApiRowRecord::Value19,
};

// The field of Value n (1 to 20) of an extended row record.
const char16_t *const *RowExValueField(const TApiRowRecordEx &record, int number)
{
    if (number == 1)
        return &record.Value1;
    if (number == 2)
        return &record.Value2;
    return &record.Value[number - 3];
}

// The three path lists, null unless the path has two or more entries.
void PathLists(const TNavigationPath *path, const char16_t *&modules, const char16_t *&versions,
    const char16_t *&rows)
{
    modules = versions = rows = nullptr;
    if (!path || path->Count() < 2)
        return;
    TNullBasedString m;
    TNullBasedString v;
    TNullBasedString r;
    path->ToNullBasedStrings(m, v, r);
    modules = m.release();
    versions = v.release();
    rows = r.release();
}

void FreeList(const char16_t *&list) noexcept
{
    FreeNullBasedString(const_cast<char16_t *>(list));
    list = nullptr;
}

void FreeText(const char16_t *&text) noexcept
{
    FreeWideText(text);
    text = nullptr;
}

QString TextIfPresent(const void *record, const char16_t *const *field)
{
    return ApiRecordHasField(record, field) ? WideTextOf(*field) : QString();
}

} // namespace

void FillApiRowRecord(TApiRowRecord &record, const QString &viewLetter, const TApiRowValues &values,
    const TNavigationPath *path)
{
    std::memset(&record, 0, sizeof record);
    record.Size = sizeof record;
    record.ViewLetter = NewWideText(viewLetter);
    for (size_t i = 0; i < RowValueFields.size(); ++i)
        record.*RowValueFields[i] = NewWideText(values[i]);
    PathLists(path, record.PathModules, record.PathVersions, record.PathRows);
}

void FreeApiRowRecord(TApiRowRecord &record) noexcept
{
    FreeText(record.ViewLetter);
    for (TRowField field : RowValueFields)
        FreeText(record.*field);
    FreeList(record.PathModules);
    FreeList(record.PathVersions);
    FreeList(record.PathRows);
}

void FillApiRowRecordEx(TApiRowRecordEx &record, const QString &text1, const QString &text2,
    const TApiRowValuesEx &values, const TNavigationPath *path)
{
    std::memset(&record, 0, sizeof record);
    record.Size = sizeof record;
    record.Text1 = NewWideText(text1);
    record.Text2 = NewWideText(text2);
    for (int number = 1; number <= 20; ++number)
        *const_cast<const char16_t **>(RowExValueField(record, number))
            = NewWideText(values[size_t(number - 1)]);
    PathLists(path, record.PathModules, record.PathVersions, record.PathRows);
}

void FreeApiRowRecordEx(TApiRowRecordEx &record) noexcept
{
    FreeText(record.Text1);
    FreeText(record.Text2);
    for (int number = 1; number <= 20; ++number)
        FreeText(*const_cast<const char16_t **>(RowExValueField(record, number)));
    FreeList(record.PathModules);
    FreeList(record.PathVersions);
    FreeList(record.PathRows);
}

void FillApiPanelRecord(TApiPanelRecord &record, ZubWindowHandle window, const QString &text1,
    const QString &text2, const QString &text3, const QString &text4)
{
    std::memset(&record, 0, sizeof record);
    record.Size = sizeof record;
    record.Window = window;
    record.Text1 = NewWideText(text1);
    record.Text2 = NewWideText(text2);
    record.Text3 = NewWideText(text3);
    record.Text4 = NewWideText(text4);
}

void FreeApiPanelRecord(TApiPanelRecord &record) noexcept
{
    FreeText(record.Text1);
    FreeText(record.Text2);
    FreeText(record.Text3);
    FreeText(record.Text4);
}

bool ApiRecordHasField(const void *record, const void *field)
{
    if (!record || !field)
        return false;
    const auto *base = static_cast<const char *>(record);
    const auto *at = static_cast<const char *>(field);
    if (at < base)
        return false;
    uintptr_t size = 0;
    std::memcpy(&size, base, sizeof size);
    return uintptr_t(at - base) < size;
}

QString ApiRowRecordValue(const TApiRowRecord &record, int number)
{
    if (number < 1 || number > 19)
        return QString();
    return TextIfPresent(&record, &(record.*RowValueFields[size_t(number - 1)]));
}

QString ApiRowRecordExValue(const TApiRowRecordEx &record, int number)
{
    if (number < 1 || number > 20)
        return QString();
    return TextIfPresent(&record, RowExValueField(record, number));
}

void ApiPathToNavigationPath(
    const char16_t *modules, const char16_t *versions, const char16_t *rows, TNavigationPath &path)
{
    path.FromNullBasedStrings(modules, versions, rows);
}

// ---------------------------------------------------------------------------
// Buffers

char16_t *RecordToBuffer(const TZubRecord &record)
{
    QStringList items;
    items.reserve(record.FieldCount() * 2);
    for (int i = 0; i < record.FieldCount(); ++i) {
        const TZubField *field = record.GetField(i);
        items << field->Name() << field->Value();
    }
    return ListToNullBasedString(items).release();
}

char16_t **RecordsToList(const TZubRecords &records)
{
    const size_t slots = size_t(records.Count()) + 1 + 5;
    auto **list = static_cast<char16_t **>(std::calloc(slots, sizeof(char16_t *)));
    if (!list)
        throw std::bad_alloc();
    try {
        for (int i = 0; i < records.Count(); ++i)
            list[i] = RecordToBuffer(*records.GetRecord(i));
    } catch (...) {
        FreeRecordList(list);
        throw;
    }
    return list;
}

void BufferToRecord(const char16_t *buffer, TZubRecord &record)
{
    record.Clear();
    QStringList items;
    NullBasedStringToList(buffer, items);
    for (qsizetype i = 0; i + 1 < items.size(); i += 2)
        record.SetValue(items.at(i), items.at(i + 1));
}

void ListToRecords(const char16_t *const *list, TZubRecords &records)
{
    records.Clear();
    if (!list)
        return;
    for (; *list; ++list) {
        auto record = std::make_unique<TZubRecord>();
        BufferToRecord(*list, *record);
        records.Add(std::move(record));
    }
}

char16_t *MemoryConfigToBuffer(const TZubMemoryConfig &config)
{
    QStringList keys;
    config.GetKeys(keys);
    QStringList items;
    items.reserve(keys.size() * 2);
    for (const QString &key : std::as_const(keys))
        items << key << config.ReadValue(key, QString());
    return ListToNullBasedString(items).release();
}

void BufferToMemoryConfig(const char16_t *buffer, TZubMemoryConfig &config)
{
    config.Clear();
    QStringList items;
    NullBasedStringToList(buffer, items);
    for (qsizetype i = 0; i + 1 < items.size(); i += 2)
        config.WriteValue(items.at(i), items.at(i + 1));
}

void FreeBuffer(void *buffer) noexcept
{
    FreeNullBasedString(buffer);
}

void FreeRecordList(char16_t **list) noexcept
{
    if (!list)
        return;
    for (char16_t **item = list; *item; ++item)
        FreeNullBasedString(*item);
    std::free(list);
}

void FreeBufferRef(void **buffer) noexcept
{
    if (buffer)
        FreeNullBasedString(*buffer);
}

void FreeBufferIfAssigned(void *buffer) noexcept
{
    if (buffer)
        FreeNullBasedString(buffer);
}

// ---------------------------------------------------------------------------
// Origins

namespace
{
const std::array<QString, 6> OriginNames
    = { u"Unknown"_s, u"Catalog"_s, u"Subst"_s, u"Edoku"_s, u"Manual"_s, u"Plugin"_s };
} // namespace

QString OriginToName(int origin)
{
    if (origin < 0 || origin >= int(OriginNames.size()))
        return OriginNames[0];
    return OriginNames[size_t(origin)];
}

TBestOrigin NameToOrigin(const QString &name)
{
    for (int i = int(OriginNames.size()) - 1; i >= 0; --i) {
        if (OriginNames[size_t(i)] == name)
            return TBestOrigin(i);
    }
    return boUnknown;
}
