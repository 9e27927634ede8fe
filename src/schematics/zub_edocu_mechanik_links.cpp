/*
 * Connects schematics with the mechanical parts lists in both directions. From a schematic part
 * the way leads over its material to the catalogue rows using it, and a link found that way is
 * followed through the registered linker. From a parts-list row, schematic items are collected by
 * material first and by equipment identifier second, limited to schematics that belong to the
 * navigation path and are shown. TMechanikLinksAhead can be filled beforehand for many rows of one
 * assembly, so that the first reads of each row come from memory. The linker has to be registered
 * before links into the parts list can work.
 */
#include "schematics/zub_edocu_mechanik_links.h"

#include "catalogue/zub_dbs.h"
#include "catalogue/zub_dbs_base.h"
#include "catalogue/zub_filter.h"
#include "catalogue/zub_query_closer.h"
#include "catalogue/zub_sql_model.h"
#include "model/zub_navigation_path.h"
#include "model/zub_record.h"
#include "config/zub_config.h"
#include "schematics/zub_edocu_schematic.h"
#include "search/zub_module_search_cache.h"
#include "ui/zub_app_events.h"
#include "schematics/schematics_logging.h"
#include "foundation/core/zub_registry_fault.h"

#include <algorithm>
#include <optional>

using namespace Qt::StringLiterals;

namespace
{

// A static inside the function is created at the first call, so registering during start-up
// doesn't depend on the order in which the globals of different sources are initialised.
TEDocuPartsListLinker &Linker()
{
    static TEDocuPartsListLinker linker;
    return linker;
}

bool IsAssemblyShown(const QString &assembly, const QString &version)
{
    // Starts as false, so an assembly counts as shown only if a handler says so. The event takes
    // the version before the assembly.
    bool found = false;
    TZubAppEvents::Fire(ZubAppEvents().OnCanShowAssembly, nullptr, found, version, assembly);
    return found;
}

bool IsSchematicShown(const QString &schema, const QString &version)
{
    const auto &event = ZubAppEvents().OnCanShowSchematic;
    if (!event)
        return false;
    // Here the value starts as true and a handler has to withdraw it, the reverse of
    // IsAssemblyShown. That is why a missing handler is answered with false beforehand.
    bool found = true;
    event(nullptr, found, schema, version);
    return found;
}

// The schematics the path's assemblies document that a schematics page
// holds, built at their first use.
class TPathSchematics
{
public:
    // Keeps references only: database and path must outlive the object.
    TPathSchematics(TZubDbsBase &database, const TNavigationPath &path)
        : m_database(database)
        , m_path(path)
    {
    }

    bool Holds(const QString &schema, const QString &schemaVer)
    {
        // The optional separates "not built yet" from "built and empty". A path without schematics
        // is therefore read once and not again at each question.
        if (!m_keys) {
            m_keys.emplace();
            for (int p = 0; p < m_path.Count(); ++p) {
                const TModuleId &module = m_path.GetModuleId(p);
                TZubRecords links;
                m_database.ReadRecords(links, u"EMECHLINK"_s, { module.Module, module.Version },
                    { u"EM_KVARI"_s, u"EM_KVER"_s });
                for (int i = 0; i < links.Count(); ++i) {
                    const TZubRecord &link = *links.GetRecord(i);
                    const QString linked = link.ValueOrEmpty(u"EM_SCHEMA"_s);
                    const QString linkedVer = link.ValueOrEmpty(u"EM_SCHEMAVER"_s);
                    // The tab keeps the two parts of the key apart. Without it, schema A1 with
                    // version 2 and schema A with version 12 would both read A12.
                    if (IsSchematicShown(linked, linkedVer))
                        m_keys->append(linked + u'\t' + linkedVer);
                }
            }
        }
        return m_keys->contains(schema + u'\t' + schemaVer);
    }

private:
    TZubDbsBase &m_database;
    const TNavigationPath &m_path;
    std::optional<QStringList> m_keys;
};

// The fields that find the schematic parts of a material.
const QStringList &PartsKeyNames()
{
    // The order, material then version, must match the key values given to both the single read
    // and the read of many keys.
    static const QStringList names { u"EP_LINKPARTNO"_s, u"EP_LINKPARTNOVER"_s };
    return names;
}

TEDocuFromMechanikLink LinkOfItem(const TZubRecord &item)
{
    return { item.ValueOrEmpty(u"EI_SCHEMA"_s), item.ValueOrEmpty(u"EI_SCHEMAVER"_s),
        item.ValueOrEmpty(u"EI_ITEMTYPE"_s), item.ValueOrEmpty(u"EI_ITEMID"_s) };
}

// Links through the schematic parts of the material.
void AddMaterialLinks(TZubDbsBase &database, TPathSchematics &shown, TEDocuFromMechanikLinks &links,
    bool onlyFirst, const QString &material, const QString &materialVer,
    const TMechanikLinksAhead *ahead)
{
    TZubRecords parts;
    // A null pointer means this material was not read ahead, so the database is asked. An empty
    // list means it was read and has no parts, and no further read is made.
    if (const TZubRecords *read = ahead ? ahead->Parts(material, materialVer) : nullptr)
        parts = *read;
    else
        database.ReadRecords(parts, u"EPARTS"_s, { material, materialVer }, PartsKeyNames());
    for (int i = 0; i < parts.Count(); ++i) {
        const TZubRecord &part = *parts.GetRecord(i);
        const QString schema = part.ValueOrEmpty(u"EP_SCHEMA"_s);
        const QString schemaVer = part.ValueOrEmpty(u"EP_SCHEMAVER"_s);
        // Checked before the part's links are read, which saves a query for each schematic that
        // isn't shown.
        if (!shown.Holds(schema, schemaVer))
            continue;
        TZubRecords partLinks;
        database.ReadRecords(partLinks, u"EPARTLINK"_s,
            { schema, schemaVer, part.ValueOrEmpty(u"EP_PARTNO"_s),
                part.ValueOrEmpty(u"EP_PARTVER"_s) },
            { u"EP_SCHEMA"_s, u"EP_SCHEMAVER"_s, u"EP_PARTNO"_s, u"EP_PARTVER"_s });
        for (int l = 0; l < partLinks.Count(); ++l) {
            const TZubRecord &partLink = *partLinks.GetRecord(l);
            links.Add({ schema, schemaVer, partLink.ValueOrEmpty(u"EP_ITEMTYPE"_s),
                partLink.ValueOrEmpty(u"EP_ITEMID"_s) });
            if (onlyFirst)
                break;
        }
        // Tests the links rather than the number of parts tried: a part without any linked item
        // lets the search go on with the next part.
        if (onlyFirst && !links.IsEmpty())
            return;
    }
}

// Links through the equipment identifiers of the parts-list row.
void AddEquipmentLinks(TZubDbsBase &database, TPathSchematics &shown,
    TEDocuFromMechanikLinks &links, bool onlyFirst, const QString &assembly,
    const QString &assemblyVer, const QString &lfdNr, const TMechanikLinksAhead *ahead)
{
    bool exists = false;
    QString equipmentId;
    // Row() returning false means "not read ahead" and leads to the database. A row that was read
    // ahead but not found returns true with exists set to false, and the function ends below
    // without a query.
    if (!ahead || !ahead->Row(assembly, assemblyVer, lfdNr, exists, equipmentId)) {
        TZubRecord row;
        exists = database.ReadRecord(row, u"KATALOG"_s, { assembly, assemblyVer, lfdNr },
            { u"K_VARI"_s, u"K_VER"_s, u"K_LFDNR"_s });
        equipmentId = row.ValueOrEmpty(u"K_BMK"_s);
    }
    if (!exists)
        return;
    // An identifier made only of blanks counts as none.
    equipmentId = equipmentId.trimmed();
    if (equipmentId.isEmpty())
        return;
    TZubRecords values;
    database.ReadRecords(values, u"QKARRAY"_s, { u"KATALOG.K_BMK"_s, equipmentId },
        { u"QKA_FELD"_s, u"QKA_ARRAYID"_s });
    QStringList tokens;
    for (int i = 0; i < values.Count(); ++i) {
        QString token = values.GetRecord(i)->ValueOrEmpty(u"QKA_TOKEN"_s);
        // One leading minus is removed, because both spellings are tried below: the token -K1
        // becomes K1 and is searched as K1 and -K1. A lone minus is kept, as nothing would be left
        // of it.
        if (token.size() > 1 && token.startsWith(u'-'))
            token.remove(0, 1);
        tokens.append(token);
    }
    const QString language = database.GetConfig().GetDataBaseSprache();

    // names that are text ids, translated in the database language
    TZubRecords translations;
    for (const QString &token : std::as_const(tokens)) {
        for (const QString &text : { token, u"-"_s + token }) {
            TZubRecords rows;
            database.ReadRecords(
                rows, u"ETRANS"_s, { text, language }, { u"ET_TEXT"_s, u"ET_LANG"_s });
            translations.AddCopies(rows, true);
        }
    }
    TZubRecords items;
    for (int i = 0; i < translations.Count(); ++i) {
        const TZubRecord &translation = *translations.GetRecord(i);
        const QString schema = translation.ValueOrEmpty(u"ET_SCHEMA"_s);
        const QString schemaVer = translation.ValueOrEmpty(u"ET_SCHEMAVER"_s);
        if (!shown.Holds(schema, schemaVer))
            continue;
        // In a translated schematic the item's name field holds the text id, not the visible name.
        // The translation found by its text therefore leads to the items whose EI_NAME equals its
        // ET_TEXTID in the same schematic.
        TZubRecords rows;
        database.ReadRecords(rows, u"EITEMS"_s,
            { translation.ValueOrEmpty(u"ET_TEXTID"_s), schema, schemaVer },
            { u"EI_NAME"_s, u"EI_SCHEMA"_s, u"EI_SCHEMAVER"_s });
        items.AddCopies(rows, false);
    }

    // names stored as they are, in schematics of the database language
    TZubRecords plain;
    for (const QString &token : std::as_const(tokens)) {
        for (const QString &text : { token, u"-"_s + token }) {
            TZubRecords rows;
            // Read by name alone, over all schematics; the loop below sorts out the ones that
            // don't apply.
            database.ReadRecords(rows, u"EITEMS"_s, { text }, { u"EI_NAME"_s });
            plain.AddCopies(rows, true);
        }
    }
    const QString languageSuffix = u":"_s + language;
    // Runs backwards because deleting a row moves the later ones down, which would make a forward
    // loop skip the row after each deletion.
    for (int i = plain.Count() - 1; i >= 0; --i) {
        const TZubRecord &item = *plain.GetRecord(i);
        const QString schema = item.ValueOrEmpty(u"EI_SCHEMA"_s);
        const QString schemaVer = item.ValueOrEmpty(u"EI_SCHEMAVER"_s);
        // The plain text test comes first and IsTranslatedSchematic last, so that one is asked
        // only for rows that passed the others. With the database language DE, a schema S1:DE
        // passes the first test and S1:EN doesn't.
        const bool keep = schema.endsWith(languageSuffix) && shown.Holds(schema, schemaVer)
            && IsTranslatedSchematic(database, schema, schemaVer);
        if (!keep)
            plain.Delete(i);
    }
    // Added after the translated matches, so with onlyFirst a translated name takes precedence
    // over a plain one.
    items.AddCopies(plain, true);

    for (int i = 0; i < items.Count(); ++i) {
        links.Add(LinkOfItem(*items.GetRecord(i)));
        if (onlyFirst)
            return;
    }
}

} // namespace

// Works from two sides: the catalogue rows that use the part's material, and the top assemblies
// linked to the schematic. A link arises where such a row lies in a visible sub-assembly of such a
// top assembly. False means there is no link, whatever the reason.
bool GetInMechanikLinks(TZubDbsBase &database, TEDocuInMechanikLinks &links, const QString &schema,
    const QString &schemaVer, const QString &partNo, const QString &partVer)
{
    links.Clear();
    TZubRecord part;
    if (!database.ReadRecord(part, u"EPARTS"_s, { schema, schemaVer, partNo, partVer },
            { u"EP_SCHEMA"_s, u"EP_SCHEMAVER"_s, u"EP_PARTNO"_s, u"EP_PARTVER"_s }))
        return false;
    const QString material = part.ValueOrEmpty(u"EP_LINKPARTNO"_s);
    const QString materialVer = part.ValueOrEmpty(u"EP_LINKPARTNOVER"_s);
    // A part may name a material that isn't in the material table; no link is offered for it.
    if (!database.RecordExists(u"MAT"_s, { u"M_MATNR"_s, u"M_VER"_s }, { material, materialVer }))
        return false;

    TZubRecords rows;
    database.ReadRecords(
        rows, u"KATALOG"_s, { material, materialVer }, { u"K_MATNR"_s, u"K_MVER"_s });
    // The catalogue filter is applied once here, before the rows are combined with each top
    // assembly.
    if (const TZubFilter *filter = database.GetFilter())
        filter->FilterRecords(u"KATALOG"_s, rows);

    TZubRecords mechLinks;
    database.ReadRecords(
        mechLinks, u"EMECHLINK"_s, { schema, schemaVer }, { u"EM_SCHEMA"_s, u"EM_SCHEMAVER"_s });
    bool found = false;
    std::shared_ptr<IModuleSearchCache> cache;
    for (int m = 0; m < mechLinks.Count(); ++m) {
        const TZubRecord &mechLink = *mechLinks.GetRecord(m);
        const QString top = mechLink.ValueOrEmpty(u"EM_KVARI"_s);
        const QString topVer = mechLink.ValueOrEmpty(u"EM_KVER"_s);
        if (!IsAssemblyShown(top, topVer))
            continue;
        // The cache belongs to the top assembly of this turn, so it has to be fetched before the
        // rows are tested against it.
        GetModuleSearchCache(cache, &database, top, topVer);
        for (int r = 0; r < rows.Count(); ++r) {
            const TZubRecord &row = *rows.GetRecord(r);
            if (TZubDbs::IsModuleHeadRecord(row))
                continue;
            const QString assembly = row.ValueOrEmpty(u"K_VARI"_s);
            const QString assemblyVer = row.ValueOrEmpty(u"K_VER"_s);
            if (!cache->IsVisibleSubModule(assembly, assemblyVer))
                continue;
            // The same row can yield a link under several top assemblies: 2 top assemblies and 3
            // rows give up to 6 links.
            links.Add({ top, topVer, assembly, assemblyVer, material, materialVer });
            found = true;
        }
    }
    return found;
}

bool GoToInMechanikLink(const TEDocuInMechanikLink &link)
{
    // The top assembly is opened first, without a material, and the sub-assembly with the material
    // is looked for only if that worked.
    if (!LinkToPartsListEntryFromEDocu(
            false, link.TopAssembly, link.TopAssemblyVer, QString(), QString()))
        return false;
    return LinkToPartsListEntryFromEDocu(
        false, link.Assembly, link.AssemblyVer, link.Material, link.MaterialVer);
}

// Reads for many rows of one assembly what GetFromMechanikLinks would otherwise ask for row by
// row. Each early return leaves the remaining data out; the lookups then report "not read" and
// their callers go to the database.
void TMechanikLinksAhead::Read(TZubDbsBase &database, const QString &assembly,
    const QString &assemblyVer, const QList<TEntry> &entries)
{
    Clear();
    if (!EDocuAvailable(database.GetConfig()))
        return;
    QList<QStringList> materials;
    QStringList numbers;
    for (const TEntry &entry : entries) {
        const QStringList key { entry.Material, entry.MaterialVer };
        // The empty list is created even if no part turns up later, which lets Parts() tell "none
        // there" from "not read". Only new keys are queried: the materials M1, M2, M1 give two.
        if (m_parts.try_emplace(key).second)
            materials.append(key);
        if (!numbers.contains(entry.LfdNr))
            numbers.append(entry.LfdNr);
    }
    TZubRecords parts;
    database.ReadRecordsOfKeys(parts, u"EPARTS"_s, PartsKeyNames(), materials);
    for (int i = 0; i < parts.Count(); ++i) {
        const TZubRecord &part = *parts.GetRecord(i);
        const auto found = m_parts.find(
            { part.ValueOrEmpty(u"EP_LINKPARTNO"_s), part.ValueOrEmpty(u"EP_LINKPARTNOVER"_s) });
        // Rows are sorted into the prepared lists by their own key. A row matching none of the
        // asked keys, or one marked as deleted, is dropped.
        if (found != m_parts.end() && !part.IsDeleted())
            found->second.Add(part);
    }

    // the rows' equipment identifiers, where the catalogue has them
    if (numbers.isEmpty()
        || !EDocuVersionAtLeast(database.GetConfig(), EDocuVersion::EquipmentIds)
        || !database.HasDataBaseField(u"KATALOG"_s, u"K_BMK"_s))
        return;
    // The caller's identifiers are used only if every entry has one. A single entry without it
    // sends all the numbers through the query below. The entries can't be empty here, because
    // numbers isn't.
    const bool given = std::all_of(entries.cbegin(), entries.cend(),
        [](const TEntry &entry) { return entry.EquipmentId.has_value(); });
    if (given) {
        m_assembly = assembly;
        m_assemblyVer = assemblyVer;
        for (const TEntry &entry : entries)
            m_rows.try_emplace(entry.LfdNr, entry.EquipmentId);
        return;
    }
    TSqlSelect select;
    select.SetFromTable(u"KATALOG"_s);
    // whole rows, as the record filters of the catalogue expect them
    select.Where.AddValueComparison(u"and"_s, u"KATALOG"_s, u"K_VARI"_s, u"="_s, assembly);
    select.Where.AddValueComparison(u"and"_s, u"KATALOG"_s, u"K_VER"_s, u"="_s, assemblyVer);
    // The row numbers get a condition of their own, so the result reads: assembly and version and
    // (number 1 or number 2). Put directly beside the others, the "or" parts would not be limited
    // to this assembly.
    auto alternatives = std::make_unique<TSqlCondition>();
    for (const QString &number : std::as_const(numbers))
        alternatives->AddValueComparison(u"or"_s, u"KATALOG"_s, u"K_LFDNR"_s, u"="_s, number);
    select.Where.AddCondition(u"and"_s, std::move(alternatives));
    TZubRecords rows;
    const TZubQueryHandle query = database.CreateAbfrageSql(select);
    TZubQueryCloser guard(database, query);
    database.AbfrageReadAll(query, rows);
    m_assembly = assembly;
    m_assemblyVer = assemblyVer;
    // Each asked number gets an entry without a value first. If no row follows, it stays that way
    // and Row() reports the row as missing instead of unread.
    for (const QString &number : std::as_const(numbers))
        m_rows.try_emplace(number);
    for (int i = 0; i < rows.Count(); ++i) {
        const TZubRecord &row = *rows.GetRecord(i);
        const auto found = m_rows.find(row.ValueOrEmpty(u"K_LFDNR"_s));
        // The first row of a number wins, since later ones find a value already set. A row with an
        // empty identifier still sets a value and so counts as existing.
        if (found != m_rows.end() && !found->second)
            found->second = row.ValueOrEmpty(u"K_BMK"_s);
    }
}

void TMechanikLinksAhead::Clear()
{
    m_parts.clear();
    m_rows.clear();
    m_assembly.clear();
    m_assemblyVer.clear();
}

// The pointer leads into this object and is valid only until the next Read or Clear.
const TZubRecords *TMechanikLinksAhead::Parts(
    const QString &material, const QString &materialVer) const
{
    const auto found = m_parts.find({ material, materialVer });
    return found == m_parts.end() ? nullptr : &found->second;
}

// The return value tells whether the row was read ahead, exists whether the catalogue has it. On
// false, exists and equipmentId are left untouched.
bool TMechanikLinksAhead::Row(const QString &assembly, const QString &assemblyVer,
    const QString &lfdNr, bool &exists, QString &equipmentId) const
{
    if (assembly != m_assembly || assemblyVer != m_assemblyVer)
        return false;
    const auto found = m_rows.find(lfdNr);
    if (found == m_rows.end())
        return false;
    exists = found->second.has_value();
    equipmentId = found->second.value_or(QString());
    return true;
}

void GetFromMechanikLinks(TZubDbsBase &database, TEDocuFromMechanikLinks &links,
    const TNavigationPath &path, const QString &assembly, const QString &assemblyVer,
    const QString &lfdNr, bool onlyFirst, const QString &material, const QString &materialVer,
    const TMechanikLinksAhead *ahead)
{
    if (!EDocuAvailable(database.GetConfig()))
        return;
    links.Clear();
    // Shared by both searches, so the schematics of the path are read at most once per call, and
    // not at all if no candidate turns up.
    TPathSchematics shown(database, path);
    AddMaterialLinks(database, shown, links, onlyFirst, material, materialVer, ahead);
    // With onlyFirst, a link by material makes the equipment search and its many queries
    // unnecessary.
    if (onlyFirst && !links.IsEmpty())
        return;
    if (EDocuVersionAtLeast(database.GetConfig(), EDocuVersion::EquipmentIds))
        AddEquipmentLinks(database, shown, links, onlyFirst, assembly, assemblyVer, lfdNr, ahead);
}

// Asks for the first link only, which is enough for a yes or no and spares the complete search.
bool HasFromMechanikLinks(TZubDbsBase &database, const TNavigationPath &path,
    const QString &assembly, const QString &assemblyVer, const QString &lfdNr,
    const QString &material, const QString &materialVer, const TMechanikLinksAhead *ahead)
{
    if (!EDocuAvailable(database.GetConfig()))
        return false;
    TEDocuFromMechanikLinks links;
    GetFromMechanikLinks(
        database, links, path, assembly, assemblyVer, lfdNr, true, material, materialVer, ahead);
    return !links.IsEmpty();
}

// There is one linker for the whole program; a later call replaces the earlier one.
void SetEDocuPartsListLinker(TEDocuPartsListLinker linker)
{
    Linker() = std::move(linker);
}

bool LinkToPartsListEntryFromEDocu(bool check, const QString &assembly, const QString &version,
    const QString &material, const QString &materialVer)
{
    const TEDocuPartsListLinker &linker = Linker();
    // Without a registered linker the answer is false and the call is not made.
    return IsRegistered(linker, lcSchematics, "the schematics' parts-list links")
        && linker(check, assembly, version, material, materialVer);
}
