/*
 * Turns LINKS rows into editable hotspots and back, and gives drawing views a lighter read that
 * bypasses those objects. A list gets its items by loading them under its keys on first access, or
 * by an import from a drawing file, which starts it empty. Two sets of keys travel along: the
 * current ones, which the setters change and hand to the items, and the stored ones, which tell
 * where the rows lie in the table. Replacing stored hotspots therefore takes DeleteStored first
 * and Save second, because Save moves the stored keys on to the current ones.
 */
#include "authoring/zub_hotspot_records.h"

#include "model/zub_catalogue_names.h"
#include "authoring/zub_ordered_records.h"
#include "catalogue/zub_dbs_base.h"
#include "model/zub_record.h"
#include "foundation/containers/zub_maps.h"
#include "foundation/containers/zub_number_lists.h"
#include "foundation/core/zub_exception.h"
#include "foundation/system/zub_general.h"
#include "ui/zub_translate.h"
#include "viewers/zub_hotspot_files.h"
#include "viewers/zub_image_worker_client.h"
#include "viewers/zub_link_source.h"
#include "viewers/zub_xvl_protection.h"

using namespace Qt::StringLiterals;
using namespace ZubNames;

namespace
{

const QString LImages = u"L_IMAGES"_s;
const QString LVer = u"L_VER"_s;
const QString LSprach = u"L_SPRACH"_s;
const QString LUsage = u"L_USAGE"_s;
const QString LLfdNr = u"L_LFDNR"_s;

[[noreturn]] void RaiseNotRealized()
{
    throw QKException(TranslateW(u"!!Funktion ist nicht realisiert"_s));
}

// Whether the catalogue's LINKS key has the language-and-usage fields.
bool LinksHaveLanguageUsageKey(TZubDbsBase &database)
{
    THotSpot probe;
    probe.InitKeyFields(database);
    return probe.HasLanguageUsageKey();
}

} // namespace

void ReadViewHotspots(
    TZubDbsBase &database, const QString &drawing, const QString &version, TZubRecords &links)
{
    links.Clear();
    // T_STAMP tells the deleted rows
    static const QStringList viewFields { LSprach, LUsage, u"L_KOORD_L"_s, u"L_KOORD_O"_s,
        u"L_KOORD_R"_s, u"L_KOORD_U"_s, u"L_ART"_s, u"L_TEXT"_s, u"L_TEXTVER"_s, u"L_EXTINFO"_s,
        u"T_STAMP"_s };
    // Only columns the table has are requested, since a statement naming an unknown column would
    // fail.
    QStringList fields;
    for (const QString &field : viewFields) {
        if (database.HasDataBaseField(Links, field))
            fields.append(field);
    }
    database.ReadRecordFields(links, Links, { drawing, version }, { LImages, LVer }, fields);
    // Runs backwards because a deletion shifts the rows behind it. With rows 1 and 2 of 0 to 3
    // deleted, row 2 goes first, then row 1, and the old row 3 was already checked; a forward loop
    // would step over row 2.
    for (int i = links.Count() - 1; i >= 0; --i) {
        if (links.GetRecord(i)->IsDeleted())
            links.Delete(i);
    }
}

// --- THotSpot ------------------------------------------------------------------------------

THotSpot::THotSpot()
{
    SetTableName(Links);
}

void THotSpot::UpdateReferences(TZubDbsBase &)
{
    RaiseNotRealized();
}

bool THotSpot::IsValidKeyValue(const QString &, const QString &)
{
    RaiseNotRealized();
}

void THotSpot::GetDisplayValues(TZubDbsBase &, const TStuecklistenFelder &, QStringList &)
{
    RaiseNotRealized();
}

void THotSpot::DeleteReferences(TZubDbsBase &) { }

bool THotSpot::IsInUse(TZubDbsBase &)
{
    return false;
}

int THotSpot::GetLfdNr() const
{
    // Surrounding blanks are dropped and the text is read as decimal, so 00010 gives 10. An empty
    // text is no integer either and raises.
    const QString text = m_record.Value(LLfdNr);
    bool ok = false;
    const int number = text.trimmed().toInt(&ok);
    if (!ok)
        throw EConvertError(u"'%1' is not a valid integer value"_s.arg(text));
    return number;
}

void THotSpot::SetLfdNr(int number)
{
    // Zero is accepted. 12 is written as 00012.
    if (number < 0)
        throw QKException(TranslateW(u"!!Ungültige L_LFDNR"_s));
    m_record.SetValue(LLfdNr, LfdNrToStr(number));
}

void THotSpot::SetImages(const QString &text)
{
    SetFieldValue(Links, LImages, text);
}

void THotSpot::SetVer(const QString &text)
{
    SetFieldValue(Links, LVer, text);
}

void THotSpot::SetSprach(const QString &text)
{
    if (HasLanguageUsageKey())
        SetFieldValue(Links, LSprach, text);
}

void THotSpot::SetUsage(const QString &text)
{
    if (HasLanguageUsageKey())
        SetFieldValue(Links, LUsage, text);
}

bool THotSpot::HasLanguageUsageKey() const
{
    // Both fields must belong to the key; a key with just one of them counts as having neither.
    return IsKeyField(LSprach) && IsKeyField(LUsage);
}

// --- THotSpotListe -------------------------------------------------------------------------

THotSpotListe::THotSpotListe() = default;
THotSpotListe::~THotSpotListe() = default;

void THotSpotListe::Clear()
{
    // The keys and the database stay, so the next access reads the same drawing's hotspots again.
    m_items.clear();
    m_modified = false;
    m_loaded = false;
    m_errors.Clear();
}

void THotSpotListe::StartEmpty()
{
    // Unlike Clear, this leaves the modified flag and the errors alone.
    m_items.clear();
    m_loaded = true;
}

void THotSpotListe::SetKeys(TZubDbsBase *database, const QString &name, const QString &usage,
    const QString &language, const QString &version)
{
    // Both key sets start equal, as the rows still to be read lie under these keys. Mind the
    // argument order: usage comes before language and version here, while SelectionKeys takes
    // version, language, usage, and the compiler cannot tell the strings apart.
    m_name = m_storedName = name;
    m_usage = m_storedUsage = usage;
    m_language = m_storedLanguage = language;
    m_version = m_storedVersion = version;
    m_database = database;
    m_loaded = false;
}

int THotSpotListe::Count()
{
    EnsureLoaded();
    return int(m_items.size());
}

THotSpot *THotSpotListe::GetItem(int index)
{
    EnsureLoaded();
    // An index out of range, negative ones included, raises std::out_of_range. The list keeps
    // ownership, and the pointer dies when the items are cleared or loaded again.
    return m_items.at(size_t(index)).get();
}

void THotSpotListe::EnsureLoaded()
{
    if (!m_loaded && m_database)
        Load();
}

void THotSpotListe::SelectionKeys(TZubDbsBase &database, const QString &name,
    const QString &version, const QString &language, const QString &usage, QStringList &names,
    QStringList &values) const
{
    // Names and values pair up by position. The running number is left out, so the selection
    // covers the drawing's whole set of hotspots.
    names = QStringList { LImages, LVer };
    values = QStringList { name, version };
    // Catalogues without the language-and-usage key have no such columns.
    if (LinksHaveLanguageUsageKey(database)) {
        names << LSprach << LUsage;
        values << language << usage;
    }
}

void THotSpotListe::Load()
{
    TZubDbsBase &database = *m_database;
    QStringList names;
    QStringList values;
    SelectionKeys(database, m_name, m_version, m_language, m_usage, names, values);
    TZubRecords rows;
    database.ReadRecordsByLists(rows, Links, values, names);
    // Renumber works in list order, so the rows must be sorted before they become items.
    rows.Sort({ LLfdNr });
    m_items.clear();
    for (int i = 0; i < rows.Count(); ++i) {
        auto hotspot = std::make_unique<THotSpot>();
        hotspot->LoadFromRecord(database, *rows.GetRecord(i), true);
        m_items.push_back(std::move(hotspot));
    }
    m_loaded = true;
    // The repair happens in memory and leaves the modified flag as it was.
    Renumber();
}

void THotSpotListe::Renumber()
{
    TIntList numbers;
    for (const auto &hotspot : m_items)
        numbers.Add(hotspot->GetLfdNr());
    // The whole series is handed over at once and comes back changed in place; writing it back by
    // index changes numbers, not the order of the items.
    AllocateSequenceNumbers(numbers, false);
    for (size_t i = 0; i < m_items.size(); ++i)
        m_items[i]->SetLfdNr(numbers.Get(qsizetype(i)));
}

THotSpot *THotSpotListe::Add(std::unique_ptr<THotSpot> hotspot, bool renumber)
{
    // Language and usage are not filled in here; where the key has them, the caller sets them on
    // the hotspot.
    hotspot->SetImages(m_name);
    hotspot->SetVer(m_version);
    // Must come before the append, because Load empties m_items and would discard the new hotspot.
    EnsureLoaded();
    m_items.push_back(std::move(hotspot));
    THotSpot *added = m_items.back().get();
    m_modified = true;
    if (renumber)
        Renumber();
    return added;
}

void THotSpotListe::SetImages(const QString &text)
{
    // Load selects by the current keys, so it has to run before m_name changes; otherwise a list
    // moved from A to B would look for its rows under B. The stored name stays A, which lets
    // DeleteStored find the old rows.
    EnsureLoaded();
    m_name = text;
    for (const auto &hotspot : m_items)
        hotspot->SetImages(text);
}

void THotSpotListe::SetVer(const QString &text)
{
    EnsureLoaded();
    m_version = text;
    for (const auto &hotspot : m_items)
        hotspot->SetVer(text);
}

void THotSpotListe::SetSprach(const QString &text)
{
    EnsureLoaded();
    m_language = text;
    for (const auto &hotspot : m_items)
        hotspot->SetSprach(text);
}

void THotSpotListe::SetUsage(const QString &text)
{
    EnsureLoaded();
    m_usage = text;
    for (const auto &hotspot : m_items)
        hotspot->SetUsage(text);
}

void THotSpotListe::DeleteStored(TZubDbsBase &database)
{
    QStringList names;
    QStringList values;
    // Nothing is loaded here. Hotspots that are to be saved again must already be in memory, since
    // a later load would find their rows gone.
    SelectionKeys(database, m_storedName, m_storedVersion, m_storedLanguage, m_storedUsage,
        names, values);
    database.StartTransaction();
    try {
        database.DeleteWhereWithTexts(Links, names, values);
        database.Commit();
    } catch (...) {
        database.Rollback();
        throw;
    }
}

void THotSpotListe::Save(TZubDbsBase &database, QStringList *warnings)
{
    // The given database serves for loading only when the list has none of its own; the inserts go
    // to the given one in either case.
    if (!m_database)
        m_database = &database;
    EnsureLoaded();
    database.StartTransaction();
    try {
        for (const auto &hotspot : m_items)
            hotspot->Insert(database, warnings);
        database.Commit();
    } catch (...) {
        database.Rollback();
        throw;
    }
    // Reached only after the commit, so after a failed save the stored keys still name the old
    // place.
    m_storedName = m_name;
    m_storedVersion = m_version;
    m_storedLanguage = m_language;
    m_storedUsage = m_usage;
}

bool THotSpotListe::CopyFrom(TZubDbsBase *database, const THotSpotListe &other)
{
    m_database = database ? database : other.m_database;
    // A copy of an unloaded list holds no items and reads them itself on first access.
    m_loaded = other.m_loaded;
    m_items.clear();
    for (const auto &hotspot : other.m_items) {
        auto copy = std::make_unique<THotSpot>();
        copy->Assign(m_database, *hotspot);
        m_items.push_back(std::move(copy));
    }
    m_errors.Assign(other.m_errors);
    m_name = other.m_name;
    m_version = other.m_version;
    m_language = other.m_language;
    m_usage = other.m_usage;
    m_storedName = other.m_storedName;
    m_storedVersion = other.m_storedVersion;
    m_storedLanguage = other.m_storedLanguage;
    m_storedUsage = other.m_storedUsage;
    m_modified = other.m_modified;
    return m_modified;
}

bool THotSpotListe::ImportFromDrawingFile(TZubDbsBase &database, const QString &file,
    const QString &usage, const QString &language, const QString &version, const QString &name)
{
    // Raises the loaded flag, so that Add does not read the stored rows in between. The stored
    // keys are not touched, and DeleteStored still reaches the rows the import replaces.
    StartEmpty();
    m_name = name;
    m_version = version;
    m_language = language;
    m_usage = usage;

    TLinkSource linkSource;
    ReadLinkSource(database.GetConfig(), linkSource);
    TMapStrToStr params;
    ReadXvlProtectionParams(database.GetConfig(), params);
    THotSpotLinksArray table;
    // A failed load does not end the import: rows the table does hold are still taken, and the
    // result is returned at the end.
    const bool loaded = LoadDrawingHotspots(file, table, linkSource, true, params);

    const bool languageUsage = LinksHaveLanguageUsageKey(database);
    int number = 0;
    for (int row = 0; row < table.GetRowCount(); ++row) {
        const QString text = table.GetText(row).trimmed();
        if (text.isEmpty())
            continue;
        TZubRecord record;
        record.SetValue(u"L_TEXT"_s, text);
        record.SetValue(u"L_ART"_s, table.GetArt(row));
        record.SetValue(u"L_KOORD_L"_s, table.GetLeft(row));
        record.SetValue(u"L_KOORD_O"_s, table.GetTop(row));
        record.SetValue(u"L_KOORD_R"_s, table.GetRight(row));
        record.SetValue(u"L_KOORD_U"_s, table.GetBottom(row));
        record.SetValue(LImages, name);
        record.SetValue(LVer, version);
        // The counter moves only for rows that are kept: texts A, blank, B get 00001 and 00002.
        // The numbers are thus already in order, and Add need not renumber after each row.
        record.SetValue(LLfdNr, LfdNrToStr(++number));
        if (languageUsage) {
            record.SetValue(LSprach, language);
            record.SetValue(LUsage, usage);
        }
        record.SetValue(u"L_TEXTVER"_s, table.GetTextVer(row));
        record.SetValue(u"L_EXTINFO"_s, table.GetExtInfo(row));
        auto hotspot = std::make_unique<THotSpot>();
        hotspot->LoadFromRecord(database, record, true);
        Add(std::move(hotspot), false);
    }
    return loaded;
}

bool THotSpotListe::ImportFromFile(
    TZubDbsBase &database, const QString &file, const QString &version, const QString &name)
{
    return ImportFromDrawingFile(database, file, QString(), QString(), version, name);
}
