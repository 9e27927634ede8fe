/*
 * Reads KATALOG rows into a net of assemblies linked both ways and then answers containment
 * questions from that net in memory. A question sets root and target, runs Build, and reads the
 * result with GetPath, or with ComputeDepths followed by FindBest. BuildDown adds only assemblies
 * that lead to the target, while BuildUp also adds containers that the root does not lie above.
 * Both share m_modules, which owns the items, and m_pathFound, which ends the reading early when
 * AllPaths is off. Item pointers hold only until the next Build clears the list.
 */
#include "search/zub_module_hierarchie_net.h"

#include "search/zub_module_search_cache.h"
#include "search/zub_search_query_guard.h"

#include "catalogue/zub_dbs.h"
#include "catalogue/zub_filter.h"
#include "model/zub_catalogue_names.h"
#include "model/zub_record.h"
#include "catalogue/zub_sql_model.h"
#include "foundation/containers/zub_2d_string_array.h"
#include "foundation/core/zub_exception.h"
#include "foundation/text/zub_string_utils.h"

#include <algorithm>
#include <deque>
#include <set>

using namespace Qt::StringLiterals;
using namespace ZubNames;

namespace
{

long double Quantity(const TZubRecord &row)
{
    return static_cast<long double>(StrToFloatDot(row.ValueOrEmpty(u"K_MENGE"_s)));
}

// Needs the depths from ComputeDepths. It steps only through shown links to an assembly nearer the
// target than the best so far, so every recursion lowers the depth and a cycle in the net cannot
// keep it going. With a root at depth 3 and shown links to depths 2 and 1, it first follows the 2,
// then takes the 1 only if nothing under the 2 was already as near.
void FindBest(const TModuleItem *item, TModuleItem *&best)
{
    for (int i = 0; i < item->Contents.Count(); ++i) {
        const TPartsListItem &link = item->Contents.GetItem(i);
        if (!link.Hidden && link.Module->Depth < best->Depth) {
            best = link.Module;
            FindBest(link.Module, best);
        }
    }
}

} // namespace

// --- the lists ------------------------------------------------------------------------

void TModuleHierarchyList::Add(TModuleItem *module, long double menge, bool hidden)
{
    // The link owns its own data but only points at the module, which belongs to TModuleList. Two
    // rows with the same pair of assemblies give two links.
    auto link = std::make_unique<TPartsListItem>();
    link->Module = module;
    link->Menge = menge;
    link->Hidden = hidden;
    m_links.push_back(std::move(link));
}

TModuleItem *TModuleList::Find(const QString &number, const QString &version) const
{
    const auto found = m_items.find({ number, version });
    return found == m_items.end() ? nullptr : found->second.get();
}

TModuleItem *TModuleList::Add(std::unique_ptr<TModuleItem> item)
{
    const std::pair<QString, QString> key { item->Number, item->Version };
    if (m_items.contains(key))
        throw QKException(u"Item alread exists"_s);
    // The pointer is taken before the move empties item. It stays good while the map grows,
    // because the map holds the assembly through a unique_ptr; the links of the net depend on
    // that.
    TModuleItem *added = item.get();
    m_items.emplace(key, std::move(item));
    return added;
}

bool TModuleList::HasCycle() const
{
    // depth first along the containers: an assembly met again while its own
    // walk is still open closes a cycle
    enum class TState { Open, Done };
    std::map<const TModuleItem *, TState> state;
    std::vector<std::pair<const TModuleItem *, int>> stack;
    for (const auto &[key, start] : m_items) {
        // Assemblies already reached from an earlier start are finished, so the whole check visits
        // each assembly once.
        if (state.contains(start.get()))
            continue;
        state[start.get()] = TState::Open;
        stack.emplace_back(start.get(), 0);
        while (!stack.empty()) {
            // Both names refer into the top stack entry. The state is therefore set before
            // pop_back, and next is advanced before emplace_back, which may move the entries.
            auto &[item, next] = stack.back();
            if (next == item->Containers.Count()) {
                state[item] = TState::Done;
                stack.pop_back();
                continue;
            }
            const TModuleItem *container = item->Containers.GetItem(next++).Module;
            const auto found = state.find(container);
            if (found == state.end()) {
                state[container] = TState::Open;
                stack.emplace_back(container, 0);
            } else if (found->second == TState::Open) {
                return true;
            }
        }
    }
    return false;
}

// --- TModuleHierarchieNet ------------------------------------------------------------

void TModuleHierarchieNet::SetRoot(const QString &number, const QString &version)
{
    m_rootNumber = number;
    m_rootVersion = version;
}

void TModuleHierarchieNet::SetTarget(const QString &number, const QString &version)
{
    m_targetNumber = number;
    m_targetVersion = version;
    // A net built for the earlier target must not answer for the new one. SetRoot leaves the flag
    // alone, since a net that holds everything above the target serves other roots too.
    m_holdsAllAbove = false;
}

bool TModuleHierarchieNet::HoldsAllAbove(const QString &targetNumber,
    const QString &targetVersion, bool useFilter, bool allPaths) const
{
    // (a walk that stops at the first way found holds less than the walk
    // for another root would)
    return m_holdsAllAbove && AllPaths && allPaths && targetNumber == m_targetNumber
        && targetVersion == m_targetVersion && useFilter == UseDisplayFilter;
}

bool TModuleHierarchieNet::FindOrAddItem(
    const QString &number, const QString &version, TModuleItem *&item)
{
    // The result tells BuildUp whether the container is new and still has to be walked.
    item = m_modules.Find(number, version);
    if (item)
        return true;
    item = m_modules.Add(std::make_unique<TModuleItem>(number, version));
    return false;
}

void TModuleHierarchieNet::Link(
    TModuleItem *container, TModuleItem *content, long double menge, bool hidden)
{
    container->Contents.Add(content, menge, hidden);
    content->Containers.Add(container, menge, hidden);
}

bool TModuleHierarchieNet::RowHidden(TZubDbs &database, const TZubRecord &row) const
{
    const TZubFilter *filter = database.GetFilter();
    return filter && filter->IsActive() && !filter->RecordPasses(Katalog, row);
}

void TModuleHierarchieNet::Build(TZubDbs &database)
{
    m_modules.Clear();
    // The items were just freed, so the old target pointer must go as well. If the target does not
    // exist, the net stays empty and GetPath gives an empty table.
    m_target = nullptr;
    m_pathFound = false;
    m_builtDownward = false;
    m_depthsComputed = false;
    m_holdsAllAbove = false;
    m_leadsToTarget.clear();
    if (!database.ModuleExists(m_targetNumber, m_targetVersion))
        return;

    bool downward = false;
    // With 499 uses or fewer the net is built upward without asking the cache. From 500 uses on,
    // the size of the root's hierarchy decides.
    const bool fewUses = HasFewerRows(
        database, Katalog, { KSach, KSver }, { m_targetNumber, m_targetVersion }, DirectionLimit);
    if (!fewUses) {
        std::shared_ptr<IModuleSearchCache> cache;
        GetModuleSearchCache(cache, &database, m_rootNumber, m_rootVersion);
        // Asking for 501 is enough to tell a hierarchy at the limit from one above it: 500 known
        // assemblies mean downward, 501 mean upward.
        cache->ExpandUntilCount(DirectionLimit + 1);
        downward = cache->GetKnownCount() <= DirectionLimit;
    }
    m_builtDownward = downward;
    if (downward) {
        std::vector<QString> stack;
        bool cut = false;
        BuildDown(database, m_rootNumber, m_rootVersion, stack, cut);
        // Stays null when the root does not lead to the target, because BuildDown adds an assembly
        // only once a way is found.
        m_target = m_modules.Find(m_targetNumber, m_targetVersion);
    } else {
        TModuleItem *target = nullptr;
        FindOrAddItem(m_targetNumber, m_targetVersion, target);
        target->Depth = 0;
        m_target = target;
        BuildUp(database, target);
        // the walk up stops at the root only
        m_holdsAllAbove = fewUses && !RootItem() && !m_modules.HasCycle();
    }
    m_leadsToTarget.clear();
}

bool TModuleHierarchieNet::BuildDown(TZubDbs &database, const QString &number,
    const QString &version, std::vector<QString> &stack, bool &cut)
{
    const QString key = AssemblyKey(number, version);
    if (std::find(stack.begin(), stack.end(), key) != stack.end()) {
        cut = true;
        return false;
    }
    // An assembly reached again along another way is not walked again: its
    // links are in the net already.
    const auto known = m_leadsToTarget.find(key);
    if (known != m_leadsToTarget.end())
        return known->second;
    stack.push_back(key);

    // All rows are read into memory and the query's guard leaves its scope before the recursion
    // starts, so guards do not pile up with the depth of the hierarchy.
    TZubRecords rows;
    {
        TSqlSelect select;
        select.SetFromTable(Katalog);
        select.Where.AddValueComparison(QString(), Katalog, KVari, u"="_s, number);
        select.Where.AddValueComparison(u"and"_s, Katalog, KVer, u"="_s, version);
        // In SQL a comparison with an empty text does not match NULL, so both forms of an empty
        // K_ART are asked for.
        auto emptyArt = std::make_unique<TSqlCondition>();
        emptyArt->AddValueComparison(QString(), Katalog, u"K_ART"_s, u"="_s, QString());
        emptyArt->AddIsNull(u"or"_s, Katalog, u"K_ART"_s);
        select.Where.AddCondition(u"and"_s, std::move(emptyArt));
        const TZubQueryHandle query = database.CreateAbfrageSql(select);
        TSearchQueryGuard guard(database, query);
        database.AbfrageReadAll(query, rows);
    }

    bool found = false;
    bool ownCut = false;
    for (int i = 0; i < rows.Count() && (AllPaths || !m_pathFound); ++i) {
        const TZubRecord &row = *rows.GetRecord(i);
        if (TZubDbs::IsModuleHeadRecord(row))
            continue;
        const bool hidden = RowHidden(database, row);
        if (UseDisplayFilter && hidden)
            continue;
        const QString sach = row.ValueOrEmpty(KSach);
        const QString sver = row.ValueOrEmpty(KSver);
        if (sach.isEmpty() && sver.isEmpty())
            continue;
        const bool isTarget = sach == m_targetNumber && sver == m_targetVersion;
        // The target itself is not walked, so nothing below it is read. With AllPaths off, the
        // first hit sets m_pathFound; each caller still links its current row on the way back and
        // then leaves its loop, which leaves one complete chain.
        if (isTarget || BuildDown(database, sach, sver, stack, ownCut)) {
            TModuleItem *content = nullptr;
            TModuleItem *container = nullptr;
            FindOrAddItem(sach, sver, content);
            FindOrAddItem(number, version, container);
            Link(container, content, Quantity(row), hidden);
            found = true;
            m_pathFound = true;
        }
    }
    stack.pop_back();
    // A "no" reached by cutting a cycle may change once the cut assembly is
    // answered: it is not kept.
    if (found || !ownCut)
        m_leadsToTarget[key] = found;
    cut = cut || ownCut;
    return found;
}

// False does not prove that the root is not above the item: a container already in the net is not
// asked again. RootItem tells whether the root was met.
bool TModuleHierarchieNet::BuildUp(TZubDbs &database, TModuleItem *item)
{
    TZubRecords rows;
    database.ReadRecords(rows, Katalog, { item->Number, item->Version }, { KSach, KSver });
    bool found = false;
    for (int i = 0; i < rows.Count() && (AllPaths || !m_pathFound); ++i) {
        const TZubRecord &row = *rows.GetRecord(i);
        if (TZubDbs::IsModuleHeadRecord(row))
            continue;
        const bool hidden = RowHidden(database, row);
        if (UseDisplayFilter && hidden)
            continue;
        const QString number = row.ValueOrEmpty(KVari);
        const QString version = row.ValueOrEmpty(KVer);
        TModuleItem *container = nullptr;
        // Only a new container is walked, which ends cycles and reads its rows once. The root and
        // the assembly "0" with an empty version are added but not walked further.
        if (!FindOrAddItem(number, version, container)) {
            if (number == m_rootNumber && version == m_rootVersion) {
                found = true;
                m_pathFound = true;
            } else if (!(number == u"0"_s && version.isEmpty())) {
                if (BuildUp(database, container))
                    found = true;
            }
        }
        // Runs for new and present containers alike, so an assembly reached along several ways
        // keeps a link for each row.
        Link(container, item, Quantity(row), hidden);
    }
    return found;
}

void TModuleHierarchieNet::ComputeDepths()
{
    // Once per build. The upward build gives the target its depth 0 when it
    // creates it, so the target's depth cannot tell whether this ran.
    if (!m_target || m_depthsComputed)
        return;
    m_depthsComputed = true;
    m_target->Depth = 0;
    std::deque<TModuleItem *> queue { m_target };
    while (!queue.empty()) {
        TModuleItem *item = queue.front();
        queue.pop_front();
        for (int i = 0; i < item->Containers.Count(); ++i) {
            TModuleItem *container = item->Containers.GetItem(i).Module;
            // Working outward from the target, the first depth given is the smallest. Only items
            // with a depth enter the queue, so adding 1 never touches NoDepth. Hidden links count
            // as well.
            if (container->Depth > item->Depth + 1) {
                container->Depth = item->Depth + 1;
                queue.push_back(container);
            }
        }
    }
}

void TModuleHierarchieNet::GetPath(TCustom2DStringArray &table)
{
    table.Clear();
    table.SetColCount(2);
    TModuleItem *root = RootItem();
    if (!root || !m_target || root == m_target)
        return;
    // Breadth first from the root: the first way that reaches an assembly is
    // one with the fewest steps, and among those the one whose choices come
    // first in the parts lists.
    std::map<TModuleItem *, TModuleItem *> reachedFrom;
    std::deque<TModuleItem *> queue { root };
    std::set<TModuleItem *> seen { root };
    while (!queue.empty() && !seen.contains(m_target)) {
        TModuleItem *item = queue.front();
        queue.pop_front();
        for (int i = 0; i < item->Contents.Count(); ++i) {
            TModuleItem *content = item->Contents.GetItem(i).Module;
            if (seen.insert(content).second) {
                reachedFrom[content] = item;
                queue.push_back(content);
            }
        }
    }
    if (!seen.contains(m_target))
        return;
    std::vector<TModuleItem *> path;
    // The target is left out of the table. If R holds A and A holds the target, the rows are R, A;
    // if R holds the target directly, the loop does not run and R is the only row.
    for (TModuleItem *item = reachedFrom[m_target]; item != root; item = reachedFrom[item])
        path.push_back(item);
    path.push_back(root);
    std::reverse(path.begin(), path.end());
    for (const TModuleItem *item : path)
        table.AddRow({ item->Number, item->Version });
}

// --- entry points ---------------------------------------------------------------------

void GetPathToModule(TZubDbs &database, const QString &rootNumber, const QString &rootVersion,
    const QString &targetNumber, const QString &targetVersion, bool useFilter, bool allPaths,
    TCustom2DStringArray &table)
{
    TModuleHierarchieNet net;
    GetPathToModule(database, net, rootNumber, rootVersion, targetNumber, targetVersion,
        useFilter, allPaths, table);
}

void GetPathToModule(TZubDbs &database, TModuleHierarchieNet &net, const QString &rootNumber,
    const QString &rootVersion, const QString &targetNumber, const QString &targetVersion,
    bool useFilter, bool allPaths, TCustom2DStringArray &table)
{
    // Must be asked before SetTarget, which drops the flag. A kept net that does not contain the
    // new root gives an empty table.
    const bool kept = net.HoldsAllAbove(targetNumber, targetVersion, useFilter, allPaths);
    net.SetRoot(rootNumber, rootVersion);
    if (!kept) {
        net.UseDisplayFilter = useFilter;
        net.AllPaths = allPaths;
        net.SetTarget(targetNumber, targetVersion);
        net.Build(database);
    }
    net.GetPath(table);
}

void FindReachableModule(TZubDbs &database, const QString &rootNumber,
    const QString &rootVersion, QString &number, QString &version)
{
    TModuleHierarchieNet net;
    // Hidden rows have to be in the net, marked as such, so that depths are measured along them
    // too; FindBest then refuses to step through them.
    net.UseDisplayFilter = false;
    net.AllPaths = true;
    net.SetRoot(rootNumber, rootVersion);
    net.SetTarget(number, version);
    net.Build(database);
    net.ComputeDepths();
    TModuleItem *best = net.RootItem();
    if (!best)
        return;
    // The first argument is a copy of the pointer, so the walk stays at the root while best moves
    // on. If no shown link leads nearer, the root itself is the answer.
    FindBest(best, best);
    number = best->Number;
    version = best->Version;
}

bool IsModuleInHierarchy(TZubDbsBase &database, const QString &rootNumber,
    const QString &rootVersion, const QString &number, const QString &version, bool visibleOnly)
{
    // The root counts as part of its own hierarchy, even with visibleOnly, and the cache is not
    // needed for it.
    if (number == rootNumber && version == rootVersion)
        return true;
    std::shared_ptr<IModuleSearchCache> cache;
    GetModuleSearchCache(cache, &database, rootNumber, rootVersion);
    return visibleOnly ? cache->IsVisibleSubModule(number, version)
                       : cache->IsSubModule(number, version);
}

bool HasFewerRows(TZubDbsBase &database, const QString &table, const QStringList &keyFields,
    const QStringList &keyValues, int limit)
{
    if (keyFields.size() != keyValues.size())
        throw QKException(u"HasFewerRows: the key fields and values differ in number"_s);
    TSqlSelect select;
    select.SetFromTable(table);
    select.Fields.AddFields(table, keyFields);
    for (qsizetype i = 0; i < keyFields.size(); ++i)
        select.Where.AddValueComparison(u"and"_s, table, keyFields.at(i), u"="_s, keyValues.at(i));
    // Reading stops at the limit, so a heavily used assembly costs no full count. With a limit of
    // 500, 499 rows give true and 500 or more give false.
    select.RowLimit = limit;
    const TZubQueryHandle query = database.CreateAbfrageSql(select);
    TSearchQueryGuard guard(database, query);
    int rows = 0;
    while (rows < limit && !database.AbfrageEof(query)) {
        ++rows;
        database.AbfrageNext(query);
    }
    return rows < limit;
}
