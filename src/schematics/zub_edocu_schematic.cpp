/*
 * Reads the tables of the electrical schematics and turns their rows into translated titles,
 * structure positions and lists of schematics. A TEDocuSchematic has to be loaded first, because
 * its text lookups rely on the schema keys, the data version and the text cache that Load sets up.
 * LoadStructNodes walks ESTRUCT from a position; for rows that name a schema entry,
 * SelectSchemaForEntry picks the language variant, whose keys a caller can then hand to Load. The
 * helpers in the unnamed namespace apply the display filter to the rows that the title search and
 * the walk use.
 */
#include "schematics/zub_edocu_schematic.h"

#include "catalogue/zub_dbs_base.h"
#include "catalogue/zub_filter.h"
#include "model/zub_navigation_path.h"
#include "model/zub_record.h"
#include "config/zub_config.h"
#include "foundation/core/zub_exception.h"
#include "foundation/gui/zub_open_document.h"
#include "ui/zub_translate.h"

#include <QCursor>
#include <QObject>

#include <set>

using namespace Qt::StringLiterals;

namespace
{

// Without a filter the list stays as it was read, so a null filter means that everything passes.
// RowPasses has to keep the same rule, since LoadStructNodes uses this function for nodes and
// RowPasses for single entries.
void FilterRows(TZubDbsBase &database, const QString &table, TZubRecords &rows)
{
    if (const TZubFilter *filter = database.GetFilter())
        filter->FilterRecords(table, rows);
}

bool RowPasses(TZubDbsBase &database, const QString &table, const TZubRecord &row)
{
    const TZubFilter *filter = database.GetFilter();
    return filter == nullptr || filter->RecordPasses(table, row);
}

QString StructTitle(TZubDbsBase &database, const TZubRecord &row, const QString &language)
{
    QString text;
    database.GetFieldText(
        u"ESTRUCT"_s, u"ES_TITLE"_s, text, false, row.ValueOrEmpty(u"ES_TITLE"_s), language);
    return text;
}

// The structure rows that point to a schema entry, filtered.
void ReadEntryStructRows(
    TZubDbsBase &database, const QString &entry, const QString &entryVer, TZubRecords &rows)
{
    // The key values come before the column names, and the two lists are matched by position:
    // entry belongs to ES_DESTSCHEMAENTRY, entryVer to ES_DESTSCHEMAENTRYVER.
    database.ReadRecords(rows, u"ESTRUCT"_s, { entry, entryVer },
        { u"ES_DESTSCHEMAENTRY"_s, u"ES_DESTSCHEMAENTRYVER"_s });
    FilterRows(database, u"ESTRUCT"_s, rows);
}

// The schema entries of a schematic, filtered.
void ReadSchemaEntries(
    TZubDbsBase &database, const QString &schema, const QString &schemaVer, TZubRecords &rows)
{
    database.ReadRecords(
        rows, u"ESCHEMAENTRY"_s, { schema, schemaVer }, { u"EH_SCHEMA"_s, u"EH_SCHEMAVER"_s });
    FilterRows(database, u"ESCHEMAENTRY"_s, rows);
}

// Lower is better. With "it" wanted, a row in "IT" gets 0, one without a language 1, "EN" 2, "DE"
// 3, "FR" 4 and "ES" 5.
int LanguageRank(const QString &rowLanguage, const QString &wanted)
{
    // Tested before the preferred list, so that with "de" wanted a "DE" row gets 0 and not 3.
    if (rowLanguage.compare(wanted, Qt::CaseInsensitive) == 0)
        return 0;
    if (rowLanguage.isEmpty())
        return 1;
    static const QStringList preferred { u"EN"_s, u"DE"_s, u"FR"_s };
    const qsizetype index = preferred.indexOf(rowLanguage.toUpper());
    return index >= 0 ? int(index) + 2 : 5;
}

// The row's own key triple becomes an entry position, so the same ESTRUCT row can be read again
// later, for instance by GetTitle. The node is appended even when no variant is found; Schema and
// SchemaVer are then both empty, and the caller has to test for that.
void AppendLoadedNode(TZubDbsBase &database, const TZubRecord &row, const QString &language,
    TEDocuStructLoadedNodes &list)
{
    auto node = std::make_unique<TEDocuStructLoadedNode>();
    node->Position.SetEntry(row.ValueOrEmpty(u"ES_KEY"_s), row.ValueOrEmpty(u"ES_KEYVER"_s),
        row.ValueOrEmpty(u"ES_LFDNR"_s));
    node->SchemaEntry = row.ValueOrEmpty(u"ES_DESTSCHEMAENTRY"_s);
    node->SchemaEntryVer = row.ValueOrEmpty(u"ES_DESTSCHEMAENTRYVER"_s);
    SelectSchemaForEntry(
        database, language, node->SchemaEntry, node->SchemaEntryVer, node->Schema, node->SchemaVer);
    list.push_back(std::move(node));
}

} // namespace

// --- TEDocuSchematic ---------------------------------------------------------------------------

void TEDocuSchematic::Load(TZubDbsBase &database, const QString &schema, const QString &schemaVer)
{
    m_schema = schema;
    m_schemaVer = schemaVer;
    // The cache is keyed by the text id alone. Texts left from the previous schematic would answer
    // for the same id in the new one.
    m_texts.clear();
    // Reset before the version check, because the early return would otherwise keep the data
    // version of the schematic loaded before.
    m_dataVersion = 0;
    if (!EDocuVersionAtLeast(database.GetConfig(), EDocuVersion::DataVersions))
        return;
    TZubRecord head;
    if (database.ReadRecord(
            head, u"ESCHEMAHEAD"_s, { schema, schemaVer }, { u"EH_SCHEMA"_s, u"EH_SCHEMAVER"_s })) {
        // A head row without this column leaves the data version at 0, and TranslateText then
        // hands its argument back unchanged.
        if (const TZubField *field = head.FieldByName(u"EH_DATAVER"_s))
            m_dataVersion = field->AsInt64();
    }
}

void TEDocuSchematic::Clear()
{
    m_schema.clear();
    m_schemaVer.clear();
    m_texts.clear();
    m_dataVersion = 0;
}

// One cache entry holds the texts of an id in all languages found in ETRANS, so asking for another
// language later needs no further read.
QString TEDocuSchematic::TranslateText(
    TZubDbsBase &database, const QString &textId, const QString &language)
{
    if (m_dataVersion < EDocuVersion::TranslatedData)
        return textId;
    // Has to come before the lookup, since clearing the map would invalidate the iterator. The
    // cache can reach 101 entries: a miss at 100 still adds one, and the next call empties it.
    if (int(m_texts.size()) > MaxCachedTexts)
        m_texts.clear();
    auto cached = m_texts.find(textId);
    if (cached == m_texts.end()) {
        TZubMultiSprache texts;
        TZubRecords rows;
        database.ReadRecords(rows, u"ETRANS"_s, { m_schema, m_schemaVer, textId },
            { u"ET_SCHEMA"_s, u"ET_SCHEMAVER"_s, u"ET_TEXTID"_s });
        for (int i = 0; i < rows.Count(); ++i) {
            const TZubRecord &row = *rows.GetRecord(i);
            texts.SetText(row.ValueOrEmpty(u"ET_LANG"_s), row.ValueOrEmpty(u"ET_TEXT"_s));
        }
        // misses are kept too, so that a text id without rows is read once
        cached = m_texts.emplace(textId, texts).first;
    }
    const QStringList fallback = database.GetConfig().GetFallbackLanguages();
    return cached->second.GetTextWithFallback(language, &fallback);
}

// The structure rows are tried only when the head is missing or its translated title is empty. The
// first title that is not empty wins, in the order in which the schema entries and their rows were
// read.
QString TEDocuSchematic::GetPlanTitle(
    TZubDbsBase &database, const QString &language, const TNavigationPath *path)
{
    QString result;
    TZubRecord head;
    if (database.ReadRecord(head, u"ESCHEMAHEAD"_s, { m_schema, m_schemaVer },
            { u"EH_SCHEMA"_s, u"EH_SCHEMAVER"_s }))
        result = TranslateText(database, head.ValueOrEmpty(u"EH_TITLE"_s), language);
    if (!result.isEmpty())
        return result;

    TZubRecords entries;
    ReadSchemaEntries(database, m_schema, m_schemaVer, entries);

    // the structure rows that the path's assemblies reach
    TZubRecords reachable;
    // Goes from each module of the path through EMECHLINK to a schematic, on to that schematic's
    // schema entries and from there to the structure rows that point to them.
    if (path) {
        for (int p = 0; p < path->Count(); ++p) {
            const TModuleId &module = path->GetModuleId(p);
            TZubRecords mechLinks;
            database.ReadRecords(mechLinks, u"EMECHLINK"_s, { module.Module, module.Version },
                { u"EM_KVARI"_s, u"EM_KVER"_s });
            for (int m = 0; m < mechLinks.Count(); ++m) {
                const TZubRecord &link = *mechLinks.GetRecord(m);
                TZubRecords linkedEntries;
                ReadSchemaEntries(database, link.ValueOrEmpty(u"EM_SCHEMA"_s),
                    link.ValueOrEmpty(u"EM_SCHEMAVER"_s), linkedEntries);
                for (int e = 0; e < linkedEntries.Count(); ++e) {
                    const TZubRecord &entry = *linkedEntries.GetRecord(e);
                    TZubRecords rows;
                    ReadEntryStructRows(database, entry.ValueOrEmpty(u"EH_SCHEMAENTRY"_s),
                        entry.ValueOrEmpty(u"EH_SCHEMAENTRYVER"_s), rows);
                    // The list rows ends with this pass of the loop, so reachable needs copies of
                    // its own.
                    reachable.AddCopies(rows, false);
                }
            }
        }
    }

    for (int e = 0; e < entries.Count(); ++e) {
        const TZubRecord &entry = *entries.GetRecord(e);
        TZubRecords rows;
        ReadEntryStructRows(database, entry.ValueOrEmpty(u"EH_SCHEMAENTRY"_s),
            entry.ValueOrEmpty(u"EH_SCHEMAENTRYVER"_s), rows);
        for (int r = 0; r < rows.Count(); ++r) {
            const TZubRecord &row = *rows.GetRecord(r);
            // A null path switches this restriction off. A path without any linked schematic does
            // not: reachable is then empty, no row gets past this test and the title stays empty.
            if (path && reachable.IndexOfRecord(row) < 0)
                continue;
            result = StructTitle(database, row, language);
            if (!result.isEmpty())
                return result;
        }
    }
    return result;
}

// An empty result can mean a missing sheet, an empty field or a text without a translation;
// callers cannot tell these apart.
QString TEDocuSchematic::SheetText(
    TZubDbsBase &database, const QString &sheet, const QString &field, const QString &language)
{
    TZubRecord row;
    if (!database.ReadRecord(row, u"ESHEET"_s, { m_schema, m_schemaVer, sheet },
            { u"ES_SCHEMA"_s, u"ES_SCHEMAVER"_s, u"ES_SHEET"_s }))
        return QString();
    return TranslateText(database, row.ValueOrEmpty(field), language);
}

QString TEDocuSchematic::GetSheetName(
    TZubDbsBase &database, const QString &sheet, const QString &language)
{
    return SheetText(database, sheet, u"ES_NAME"_s, language);
}

QString TEDocuSchematic::GetSheetTitle(
    TZubDbsBase &database, const QString &sheet, const QString &language)
{
    return SheetText(database, sheet, u"ES_TITLE"_s, language);
}

// An item is identified by its type and id together, so the id alone does not select a row.
QString TEDocuSchematic::ItemText(TZubDbsBase &database, const QString &itemType,
    const QString &itemId, const QString &field, const QString &language)
{
    TZubRecord row;
    if (!database.ReadRecord(row, u"EITEMS"_s, { m_schema, m_schemaVer, itemType, itemId },
            { u"EI_SCHEMA"_s, u"EI_SCHEMAVER"_s, u"EI_ITEMTYPE"_s, u"EI_ITEMID"_s }))
        return QString();
    return TranslateText(database, row.ValueOrEmpty(field), language);
}

QString TEDocuSchematic::GetItemName(
    TZubDbsBase &database, const QString &itemType, const QString &itemId, const QString &language)
{
    return ItemText(database, itemType, itemId, u"EI_NAME"_s, language);
}

QString TEDocuSchematic::GetItemNodeCaption(
    TZubDbsBase &database, const QString &itemType, const QString &itemId, const QString &language)
{
    return ItemText(database, itemType, itemId, u"EI_NODECAPTION"_s, language);
}

// --- TEDocuPosition ----------------------------------------------------------------------------

const QString TEDocuPosition::RootKey = u"0"_s;

// Comparing both halves works because SetNode and SetEntry clear the half they do not use.
// Leftover entry keys would make two positions on the same node differ.
bool TEDocuPosition::IsEqual(const TEDocuPosition &other) const
{
    return m_node == other.m_node && m_nodeKey == other.m_nodeKey
        && m_nodeKeyVer == other.m_nodeKeyVer && m_entryKey == other.m_entryKey
        && m_entryKeyVer == other.m_entryKeyVer && m_entryLfdNr == other.m_entryLfdNr;
}

void TEDocuPosition::SetRoot()
{
    SetNode(RootKey, QString());
}

void TEDocuPosition::SetNode(const QString &key, const QString &version)
{
    m_node = true;
    m_nodeKey = key;
    m_nodeKeyVer = version;
    m_entryKey.clear();
    m_entryKeyVer.clear();
    m_entryLfdNr.clear();
}

void TEDocuPosition::SetEntry(const QString &key, const QString &version, const QString &lfdNr)
{
    m_node = false;
    m_nodeKey.clear();
    m_nodeKeyVer.clear();
    m_entryKey = key;
    m_entryKeyVer = version;
    m_entryLfdNr = lfdNr;
}

// Only the running number decides: "7", "1", "3" gives the entry 7/1/3, while "7", "1" and an
// empty number gives the node 7/1.
void TEDocuPosition::Set(const QString &key, const QString &version, const QString &lfdNr)
{
    if (!lfdNr.isEmpty())
        SetEntry(key, version, lfdNr);
    else
        SetNode(key, version);
}

// Leaves a node with empty keys, the same state as a new object. IsNode and IsEmpty are then true,
// but IsRoot is false, because the root has the key "0".
void TEDocuPosition::Clear()
{
    SetNode(QString(), QString());
}

// The version counts too: a node "0" with version "1" is an ordinary node.
bool TEDocuPosition::IsRoot() const
{
    return m_node && m_nodeKey == RootKey && m_nodeKeyVer.isEmpty();
}

bool TEDocuPosition::IsEmpty() const
{
    return m_nodeKey.isEmpty() && m_nodeKeyVer.isEmpty() && m_entryKey.isEmpty()
        && m_entryKeyVer.isEmpty() && m_entryLfdNr.isEmpty();
}

QString TEDocuPosition::GetTitle(TZubDbsBase &database, const QString &language) const
{
    if (IsRoot())
        return TranslateW(u"!!Alle Schaltpläne"_s);
    TZubRecord row;
    bool found = false;
    if (m_node) {
        TZubRecords rows;
        // A node gets its title from the rows that lead to it, hence the search by ES_KEYDEST and
        // not by ES_KEY. When several rows lead to the node, the first one read gives the title.
        database.ReadRecords(rows, u"ESTRUCT"_s, { m_nodeKey, m_nodeKeyVer },
            { u"ES_KEYDEST"_s, u"ES_KEYDESTVER"_s });
        if (rows.Count() > 0) {
            row = *rows.GetRecord(0);
            found = true;
        }
    } else {
        found = database.ReadRecord(row, u"ESTRUCT"_s, { m_entryKey, m_entryKeyVer, m_entryLfdNr },
            { u"ES_KEY"_s, u"ES_KEYVER"_s, u"ES_LFDNR"_s });
    }
    return found ? StructTitle(database, row, language) : QString();
}

// --- free operations ---------------------------------------------------------------------------

bool EDocuWithDocuLinks(TZubConfig &config)
{
    return config.ReadBool(u"VIEWER\\EDocu\\WithDocuLinks"_s, true);
}

void SelectSchemaForEntry(TZubDbsBase &database, const QString &language, const QString &entry,
    const QString &entryVer, QString &schema, QString &schemaVer)
{
    // Cleared before the read so that no old keys survive when the entry has no variant. For the
    // same reason schema and schemaVer must not be the same strings as entry and entryVer.
    schema.clear();
    schemaVer.clear();
    TZubRecords rows;
    database.ReadRecords(rows, u"ESCHEMAENTRY"_s, { entry, entryVer },
        { u"EH_SCHEMAENTRY"_s, u"EH_SCHEMAENTRYVER"_s });
    // Makes the choice independent of the read order. Only a smaller rank replaces the current
    // best, so of two variants with rank 5, "ES" and "IT", the "ES" one stays.
    rows.Sort({ u"EH_LANG"_s });
    // Any start above the worst rank of 5 will do; it makes sure that the first row is taken.
    int best = 10;
    for (int i = 0; i < rows.Count(); ++i) {
        const TZubRecord &row = *rows.GetRecord(i);
        const int rank = LanguageRank(row.ValueOrEmpty(u"EH_LANG"_s), language);
        if (rank < best) {
            best = rank;
            schema = row.ValueOrEmpty(u"EH_SCHEMA"_s);
            schemaVer = row.ValueOrEmpty(u"EH_SCHEMAVER"_s);
        }
    }
}

void LoadStructNodes(TZubDbsBase &database, const TEDocuPosition &position, const QString &language,
    TEDocuStructLoadedNodes &list)
{
    const auto cursor = SetScreenCursor(QCursor(Qt::WaitCursor));
    list.clear();
    if (position.IsNode()) {
        // node keys are key TAB version; the open set is taken in sorted order
        std::set<QString> open { position.NodeKey() + u'\t' + position.NodeKeyVer() };
        // Nodes already read are remembered, which ends cycles: with A leading to B and B back to
        // A, A is already in this set when the rows of B are handled, so it is not opened again.
        std::set<QString> visited;
        while (!open.empty()) {
            // Must be a copy, because the erase that follows destroys the element in the set.
            const QString nodeKey = *open.begin();
            open.erase(open.begin());
            visited.insert(nodeKey);
            // Splits at the first tab, so a node key must not contain one. The root, "0" followed
            // by a tab, gives the key "0" and an empty version.
            const qsizetype tab = nodeKey.indexOf(u'\t');
            TZubRecords rows;
            database.ReadRecords(rows, u"ESTRUCT"_s, { nodeKey.left(tab), nodeKey.mid(tab + 1) },
                { u"ES_KEY"_s, u"ES_KEYVER"_s });
            // Filtering before the loop keeps a rejected row from opening its child node, which
            // may still be reached through another row.
            FilterRows(database, u"ESTRUCT"_s, rows);
            for (int i = 0; i < rows.Count(); ++i) {
                const TZubRecord &row = *rows.GetRecord(i);
                // A row can name a schematic and lead to a child node as well, so both parts are
                // checked independently. The visited set covers nodes, not schematics: two rows
                // pointing to the same schematic give two list entries.
                if (!row.ValueOrEmpty(u"ES_DESTSCHEMAENTRY"_s).isEmpty()
                    || !row.ValueOrEmpty(u"ES_DESTSCHEMAENTRYVER"_s).isEmpty())
                    AppendLoadedNode(database, row, language, list);
                const QString child = row.ValueOrEmpty(u"ES_KEYDEST"_s);
                const QString childVer = row.ValueOrEmpty(u"ES_KEYDESTVER"_s);
                if (child.isEmpty() && childVer.isEmpty())
                    continue;
                const QString childKey = child + u'\t' + childVer;
                if (!visited.contains(childKey))
                    open.insert(childKey);
            }
        }
        return;
    }
    // A single entry gives at most one list element. A missing or rejected row leaves the list
    // empty.
    TZubRecord row;
    if (database.ReadRecord(row, u"ESTRUCT"_s,
            { position.EntryKey(), position.EntryKeyVer(), position.EntryLfdNr() },
            { u"ES_KEY"_s, u"ES_KEYVER"_s, u"ES_LFDNR"_s })
        && RowPasses(database, u"ESTRUCT"_s, row))
        AppendLoadedNode(database, row, language, list);
}

// Reads the head itself, so no loaded TEDocuSchematic is needed. An empty EH_DATAVER sorts before
// "2" and gives false.
bool IsTranslatedSchematic(TZubDbsBase &database, const QString &schema, const QString &schemaVer)
{
    TZubRecord head;
    if (!database.ReadRecord(
            head, u"ESCHEMAHEAD"_s, { schema, schemaVer }, { u"EH_SCHEMA"_s, u"EH_SCHEMAVER"_s }))
        return false;
    return QString::compare(head.ValueOrEmpty(u"EH_DATAVER"_s), u"2"_s, Qt::CaseSensitive) >= 0;
}

// The search starts at the parent, so an object that is a provider itself is not asked. A null
// object goes straight to the exception.
TEDocuSchematic &FindOwnerSchematic(const QObject *object)
{
    for (QObject *owner = object ? object->parent() : nullptr; owner; owner = owner->parent()) {
        // The interface does not derive from QObject, so this is a cast across to another base; it
        // succeeds when the owner's class inherits from both.
        if (auto *provider = dynamic_cast<IEDocuSchematicProvider *>(owner))
            return provider->GetSchematic();
    }
    throw QKException(u"Cannot find TEDocuSchematic in Owner"_s);
}
