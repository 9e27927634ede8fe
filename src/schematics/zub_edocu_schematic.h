#pragma once

// The data layer of the electrical schematics. A schematic (schema and schema
// version) lives in the E* tables beside the mechanical catalogue: its head
// (ESCHEMAHEAD), sheets with hotspots, items with locations, connections and
// properties, parts and a content tree. Schematics are reached through a
// structure of their own (ESTRUCT), whose entries point to schema entries
// (ESCHEMAENTRY) that group the language variants of one schematic.
//
// Everything here only reads. A missing row is never an error: titles and
// names are empty, locations and item keys are empty. Database errors pass
// to the caller.
//
// Catalogue database versions that matter (DATABASE\Version):
//   4.8  schematics exist at all
//   5.5  hotspots carry a link type and a description
//   5.6  a schematic carries a data version; from data version 2 its display
//        texts are text ids translated through ETRANS
//   6.1  parts-list rows carry equipment identifiers (KATALOG.K_BMK)

#include "catalogue/zub_edocu_version.h"
#include "model/zub_multi_sprache.h"

#include <QString>

#include <map>
#include <memory>
#include <vector>

class QObject;
class TCustom2DStringArray;
class TNavigationPath;
class TZubConfig;
class TZubDbsBase;

// One loaded schematic: its keys, its data version and the cache of its
// translated texts.
class TEDocuSchematic
{
public:
    // The cache is emptied before a translation when it holds more than this.
    static constexpr int MaxCachedTexts = 100;

    TEDocuSchematic() = default;
    TEDocuSchematic(const TEDocuSchematic &) = delete;
    TEDocuSchematic &operator=(const TEDocuSchematic &) = delete;

    const QString &SchemaVer() const { return m_schemaVer; }
    const QString &Schema() const { return m_schema; }
    qint64 DataVersion() const { return m_dataVersion; }
    bool IsLoaded() const { return !m_schema.isEmpty() || !m_schemaVer.isEmpty(); }
    int CachedTextCount() const { return int(m_texts.size()); }

    // Keeps the keys, empties the cache and reads the data version (from
    // database version 5.6; 0 without a head row or a number).
    void Load(TZubDbsBase &database, const QString &schema, const QString &schemaVer);
    void Clear();

    // Below data version 2 the text id itself. Else the ETRANS texts of the
    // id in the language, falling back to the configured fallback languages,
    // then EN, DE and FR; empty when no language has one.
    QString TranslateText(TZubDbsBase &database, const QString &textId, const QString &language);

    // The head's title; else the title of a structure row that points to one
    // of the schematic's schema entries (with a path: only rows reachable
    // from the path's assemblies through EMECHLINK).
    QString GetPlanTitle(
        TZubDbsBase &database, const QString &language, const TNavigationPath *path = nullptr);
    QString GetSheetName(TZubDbsBase &database, const QString &sheet, const QString &language);
    QString GetSheetTitle(TZubDbsBase &database, const QString &sheet, const QString &language);
    QString GetItemName(TZubDbsBase &database, const QString &itemType, const QString &itemId,
        const QString &language);
    QString GetItemNodeCaption(TZubDbsBase &database, const QString &itemType,
        const QString &itemId, const QString &language);

private:
    QString SheetText(
        TZubDbsBase &database, const QString &sheet, const QString &field, const QString &language);
    QString ItemText(TZubDbsBase &database, const QString &itemType, const QString &itemId,
        const QString &field, const QString &language);

    QString m_schemaVer;
    QString m_schema;
    std::map<QString, TZubMultiSprache> m_texts;
    qint64 m_dataVersion = 0;
};

// A place in the schematics structure: a node (the ESTRUCT rows with one
// ES_KEY, ES_KEYVER) or one entry (one ESTRUCT row). The root of the whole
// structure is the node "0" with an empty version.
class TEDocuPosition
{
public:
    static const QString RootKey;

    bool IsEqual(const TEDocuPosition &other) const;
    void Assign(const TEDocuPosition &other) { *this = other; }
    void SetRoot();
    void SetNode(const QString &key, const QString &version);
    void SetEntry(const QString &key, const QString &version, const QString &lfdNr);
    // An entry when the running number is set, else a node.
    void Set(const QString &key, const QString &version, const QString &lfdNr);
    void Clear();

    bool IsNode() const { return m_node; }
    bool IsRoot() const;
    bool IsEmpty() const;

    const QString &NodeKey() const { return m_nodeKey; }
    const QString &NodeKeyVer() const { return m_nodeKeyVer; }
    const QString &EntryKey() const { return m_entryKey; }
    const QString &EntryKeyVer() const { return m_entryKeyVer; }
    const QString &EntryLfdNr() const { return m_entryLfdNr; }

    // The root's translated "!!Alle Schaltpläne" (without reading); else the
    // catalogue text of ES_TITLE of the node's first pointing row or of the
    // entry's row; empty when the row is missing.
    QString GetTitle(TZubDbsBase &database, const QString &language) const;

private:
    bool m_node = true;
    QString m_nodeKey;
    QString m_nodeKeyVer;
    QString m_entryKey;
    QString m_entryKeyVer;
    QString m_entryLfdNr;
};

// A schematic found below a structure position: the entry that points to
// it, its schema entry and the schema chosen for the language.
struct TEDocuStructLoadedNode {
    TEDocuPosition Position;
    QString SchemaEntry;
    QString SchemaEntryVer;
    QString Schema;
    QString SchemaVer;
};
using TEDocuStructLoadedNodes = std::vector<std::unique_ptr<TEDocuStructLoadedNode>>;

// VIEWER\EDocu\WithDocuLinks, default true.
bool EDocuWithDocuLinks(TZubConfig &config);

// The language variant of a schema entry: the wanted language first, then
// the one without language, EN, DE, FR, any other; among equals the first in
// EH_LANG order. Both empty when the entry has no variant.
void SelectSchemaForEntry(TZubDbsBase &database, const QString &language, const QString &entry,
    const QString &entryVer, QString &schema, QString &schemaVer);

// Every schematic reachable below the position, each structure node read
// once (so cycles end); rows the display filter rejects count neither for
// their schematic nor for their child node.
void LoadStructNodes(TZubDbsBase &database, const TEDocuPosition &position, const QString &language,
    TEDocuStructLoadedNodes &list);

// The head's EH_DATAVER compares as text with "2" (so "10" is below it);
// false without a head. For databases of version 6.1 or higher.
bool IsTranslatedSchematic(TZubDbsBase &database, const QString &schema, const QString &schemaVer);

// --- the schematic access object's providers ---------------------------------------------------
// Whoever holds the access object of a schematic window (the schematics page,
// the detail panels through their owners).
class IEDocuSchematicProvider
{
public:
    virtual ~IEDocuSchematicProvider() = default;
    // Not owned by the caller.
    virtual TEDocuSchematic &GetSchematic() = 0;
};

// The access object of the first object in the owner chain that starts with
// the given object's owner and provides one; raises "Cannot find
// TEDocuSchematic in Owner" when none does.
TEDocuSchematic &FindOwnerSchematic(const QObject *object);
