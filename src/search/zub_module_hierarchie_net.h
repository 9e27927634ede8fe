#pragma once

// How one assembly (the target) is contained in another (the root): a small
// net of the assemblies between the two, linked by the KATALOG rows that
// contain one in the other (K_VARI, K_VER the container; K_SACH, K_SVER the
// sub-assembly; K_MENGE the quantity). The net is built for one question and
// then read: the shortest chain of sub-assemblies from the root to the
// target, or the assembly nearest to the target that the root still reaches
// through rows the display filter shows.
//
// Built downward from the root when the target is used very often and the
// root's hierarchy is small, else upward from the target.

#include <QString>

#include <climits>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class TCustom2DStringArray;
class TModuleItem;
class TZubDbs;
class TZubDbsBase;
class TZubRecord;

// One link of the net: the assembly at the other end, the row's quantity
// and whether the display filter hides the row.
class TPartsListItem
{
public:
    TModuleItem *Module = nullptr;
    long double Menge = 0;
    bool Hidden = false;
};

// The links of an assembly in one direction; owns them.
class TModuleHierarchyList
{
public:
    void Add(TModuleItem *module, long double menge, bool hidden);
    int Count() const { return int(m_links.size()); }
    const TPartsListItem &GetItem(int index) const { return *m_links.at(size_t(index)); }

private:
    std::vector<std::unique_ptr<TPartsListItem>> m_links;
};

// One assembly of the net.
class TModuleItem
{
public:
    static constexpr int NoDepth = INT_MAX;

    TModuleItem(const QString &number, const QString &version)
        : Number(number)
        , Version(version)
    {
    }

    QString Number;
    QString Version;
    // Containment steps from this assembly down to the target.
    int Depth = NoDepth;
    // The assemblies whose parts lists hold this one.
    TModuleHierarchyList Containers;
    // The sub-assemblies in this one's parts list.
    TModuleHierarchyList Contents;
};

// Every assembly of one net, found by number and version; owns them.
class TModuleList
{
public:
    // nullptr when absent.
    TModuleItem *Find(const QString &number, const QString &version) const;
    // Raises "Item alread exists" when the assembly is present.
    TModuleItem *Add(std::unique_ptr<TModuleItem> item);
    int Count() const { return int(m_items.size()); }
    void Clear() { m_items.clear(); }
    // True when a chain of containers leads from an assembly back to itself.
    bool HasCycle() const;

private:
    std::map<std::pair<QString, QString>, std::unique_ptr<TModuleItem>> m_items;
};

class TModuleHierarchieNet
{
public:
    // Building stops once a row used in this many places or a root with more
    // assemblies than this decides the direction.
    static constexpr int DirectionLimit = 500;

    // Rows the display filter hides are left out.
    bool UseDisplayFilter = false;
    // False: the building stops at the first way found.
    bool AllPaths = true;

    void SetRoot(const QString &number, const QString &version);
    void SetTarget(const QString &number, const QString &version);
    const QString &RootNumber() const { return m_rootNumber; }
    const QString &RootVersion() const { return m_rootVersion; }

    // Builds the net anew; nothing when the target does not exist.
    void Build(TZubDbs &database);
    // Sets every item's depth (steps down to the target), once per build.
    void ComputeDepths();
    // From the root on, one row (number, version) per assembly down to the
    // one that directly holds the target, along the way with the fewest
    // assemblies; empty when the root does not lead to the target.
    void GetPath(TCustom2DStringArray &table);
    // True when the item was present; item is the present or the new one.
    bool FindOrAddItem(const QString &number, const QString &version, TModuleItem *&item);

    TModuleItem *TargetItem() const { return m_target; }
    TModuleItem *RootItem() const { return m_modules.Find(m_rootNumber, m_rootVersion); }
    const TModuleList &Modules() const { return m_modules; }
    // Whether the last Build went down from the root.
    bool BuiltDownward() const { return m_builtDownward; }
    // Whether the last Build holds every assembly above the target, so that
    // the way from any other root is read from it as from a net built for
    // that root: built upward for every root (the target is used in few
    // rows), for all ways, its own root never met (nothing cut the walk
    // short) and no cycle in it; and built for this target and filter.
    bool HoldsAllAbove(const QString &targetNumber, const QString &targetVersion, bool useFilter,
        bool allPaths) const;

private:
    bool RowHidden(TZubDbs &database, const TZubRecord &row) const;
    void Link(TModuleItem *container, TModuleItem *content, long double menge, bool hidden);
    bool BuildDown(TZubDbs &database, const QString &number, const QString &version,
        std::vector<QString> &stack, bool &cut);
    bool BuildUp(TZubDbs &database, TModuleItem *item);
    std::optional<std::vector<TModuleItem *>> PathFrom(
        TModuleItem *item, std::vector<TModuleItem *> &stack);

    QString m_rootNumber = QStringLiteral("0");
    QString m_rootVersion;
    QString m_targetNumber;
    QString m_targetVersion;
    TModuleItem *m_target = nullptr;
    TModuleList m_modules;
    bool m_pathFound = false;
    bool m_builtDownward = false;
    bool m_depthsComputed = false;
    bool m_holdsAllAbove = false;
    // Assemblies of the downward build whose answer is known.
    std::map<QString, bool> m_leadsToTarget;
};

// Fills the table with the way from the root to the target (GetPath).
void GetPathToModule(TZubDbs &database, const QString &rootNumber, const QString &rootVersion,
    const QString &targetNumber, const QString &targetVersion, bool useFilter, bool allPaths,
    TCustom2DStringArray &table);
// The same with a net the caller keeps between questions: one that holds
// everything above the same target answers again (HoldsAllAbove), any other
// is built anew for this question.
void GetPathToModule(TZubDbs &database, TModuleHierarchieNet &net, const QString &rootNumber,
    const QString &rootVersion, const QString &targetNumber, const QString &targetVersion,
    bool useFilter, bool allPaths, TCustom2DStringArray &table);

// Replaces the target by the assembly nearest to it that the root reaches
// through rows the display filter shows: the target itself when it is so
// reached; left unchanged when the root does not lead to it.
void FindReachableModule(TZubDbs &database, const QString &rootNumber,
    const QString &rootVersion, QString &number, QString &version);

// True when the assembly is the root or lies below it (with visibleOnly:
// through rows the display filter shows), asked of the root's hierarchy
// cache.
bool IsModuleInHierarchy(TZubDbsBase &database, const QString &rootNumber,
    const QString &rootVersion, const QString &number, const QString &version, bool visibleOnly);

// True when the table holds fewer than limit rows whose key fields equal the
// values.
bool HasFewerRows(TZubDbsBase &database, const QString &table, const QStringList &keyFields,
    const QStringList &keyValues, int limit);
