#pragma once

// What crosses the boundary between the host and a plug-in library: the
// host's object for one loaded plug-in with its entry table, the API row and
// panel records, the flat forms of records, record lists and in-memory
// configurations, and the names of a basket entry's origin.

#include "plugins/sdk/zub_plugin_sdk.h"

#include "platform/zub_shared_library.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>

class TNavigationPath;
class TZubMemoryConfig;
class TZubRecord;
class TZubRecords;

// One loaded plug-in. The entry table is embedded: the plug-in keeps its
// address from InitW on, so the object never moves (the manager owns it
// through a pointer) and is not copied.
class TPlugin
{
public:
    // File name empty, no module, Unloadable 0; the table zero-filled with
    // its size in slot 0.
    TPlugin();
    TPlugin(const TPlugin &) = delete;
    TPlugin &operator=(const TPlugin &) = delete;

    // File name empty, no module, Unloadable 0; the table stays.
    void Reset();

    const QByteArray &FileName() const { return m_fileName; }
    void SetFileName(const QByteArray &fileName) { m_fileName = fileName; }
    TZubModule Module() const { return m_module; }
    void SetModule(TZubModule module) { m_module = module; }
    // 0: the plug-in cannot be unloaded on its own.
    int Unloadable() const { return m_unloadable; }
    void SetUnloadable(int unloadable) { m_unloadable = unloadable; }

    TPluginEntryTable *GetEntryTable() { return &m_table; }
    const TPluginEntryTable *GetEntryTable() const { return &m_table; }

    // The function in a slot as Fn, or null for an empty slot or a slot
    // number outside the table.
    template <class Fn> Fn Entry(int slot) const
    {
        if (slot <= 0 || slot >= ZUB_ENTRY_TABLE_SLOTS)
            return nullptr;
        return reinterpret_cast<Fn>(m_table.Slot[slot]);
    }
    bool HasEntry(int slot) const { return Entry<void (*)()>(slot) != nullptr; }
    void SetEntry(int slot, void (*function)());

private:
    QByteArray m_fileName;
    TZubModule m_module = nullptr;
    int m_unloadable = 0;
    TPluginEntryTable m_table;
};

// --- API records ---------------------------------------------------------
// The host builds one for each call and frees its texts afterwards. Every
// text is a copy of NewWideText (an absent one an empty text, never null);
// the path lists are NullBasedStrings, null unless the path has two or more
// entries.

// The texts of a row record: Value1 ... Value19 at indexes 0 ... 18.
using TApiRowValues = std::array<QString, 19>;
using TApiRowValuesEx = std::array<QString, 20>;

void FillApiRowRecord(TApiRowRecord &record, const QString &viewLetter, const TApiRowValues &values,
    const TNavigationPath *path);
void FreeApiRowRecord(TApiRowRecord &record) noexcept;
void FillApiRowRecordEx(TApiRowRecordEx &record, const QString &text1, const QString &text2,
    const TApiRowValuesEx &values, const TNavigationPath *path);
void FreeApiRowRecordEx(TApiRowRecordEx &record) noexcept;
// The window handle is stored as it is.
void FillApiPanelRecord(TApiPanelRecord &record, ZubWindowHandle window, const QString &text1,
    const QString &text2, const QString &text3 = QString(), const QString &text4 = QString());
void FreeApiPanelRecord(TApiPanelRecord &record) noexcept;

// True when 0 <= field - record < the record's size field.
bool ApiRecordHasField(const void *record, const void *field);

// A row record's values in the fill order, and a Value (1 to 19) of it; a
// field beyond the record's size reads empty.
QString ApiRowRecordValue(const TApiRowRecord &record, int number);
// Value1 ... Value20 of an extended row record; a field beyond its size reads
// empty.
QString ApiRowRecordExValue(const TApiRowRecordEx &record, int number);

// The three path lists of a row record as a navigation path (rows only when
// given).
void ApiPathToNavigationPath(
    const char16_t *modules, const char16_t *versions, const char16_t *rows, TNavigationPath &path);

// --- records, record lists and configurations as buffers -----------------
// Buffers are the program's wide NullBasedStrings; the receiver releases a
// buffer with FreeBuffer and a list with FreeRecordList.

// Field names and values in field order.
char16_t *RecordToBuffer(const TZubRecord &record);
// Pointers to record buffers in the list's order and a null pointer; room
// for five more pointers than records.
char16_t **RecordsToList(const TZubRecords &records);
// Clears the record, then sets the item pairs 0/1, 2/3, ... as field name and
// value; an unpaired last item is dropped. A broken buffer raises "Wrong
// Format NullBasedString" and leaves the record empty.
void BufferToRecord(const char16_t *buffer, TZubRecord &record);
// Clears the list, then adds one record per buffer up to the null pointer.
void ListToRecords(const char16_t *const *list, TZubRecords &records);
// Keys and values in the order of the configuration's key list.
char16_t *MemoryConfigToBuffer(const TZubMemoryConfig &config);
void BufferToMemoryConfig(const char16_t *buffer, TZubMemoryConfig &config);

// The releases plug-ins reach through the host function record.
void FreeBuffer(void *buffer) noexcept;
void FreeRecordList(char16_t **list) noexcept;
void FreeBufferRef(void **buffer) noexcept;
void FreeBufferIfAssigned(void *buffer) noexcept;

// --- origin of a basket entry ----------------------------------------------

enum TBestOrigin {
    boUnknown = 0,
    boCatalog = 1,
    boSubst = 2,
    boEdoku = 3,
    boManual = 4,
    boPlugin = 5,
};

// "Unknown", "Catalog", "Subst", "Edoku", "Manual", "Plugin"; an index
// outside them gives "Unknown".
QString OriginToName(int origin);
// The index of the name (exact comparison); boUnknown when none matches.
TBestOrigin NameToOrigin(const QString &name);
