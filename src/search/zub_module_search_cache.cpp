/*
 * Decides whether an assembly lies below a root assembly, and whether it does so through rows that
 * the display filter lets through. Two searches feed the answer: Expand works down from the root,
 * moving keys from m_queue to m_expanded, while the upward check climbs from the asked assembly
 * until it meets the root or a stored answer. Both write to m_members, so the work of one shortens
 * the other; answers that depend on the filter are kept apart in m_visible. Once m_queue is empty,
 * the white entries of m_members alone decide membership. Stored answers belong to one database
 * and root, so a change of either goes through Reset.
 */
#include "search/zub_module_search_cache.h"

#include "search/zub_search_query_guard.h"

#include "catalogue/zub_dbs.h"
#include "catalogue/zub_dbs_base.h"
#include "catalogue/zub_filter.h"
#include "model/zub_catalogue_names.h"
#include "model/zub_record.h"
#include "catalogue/zub_sql_model.h"
#include "config/zub_config.h"
#include "foundation/containers/zub_2d_string_array.h"
#include "foundation/core/zub_clock.h"
#include "foundation/core/zub_exception.h"
#include "ui/zub_translate.h"

#include <algorithm>
#include <vector>

using namespace Qt::StringLiterals;
using namespace ZubNames;

// The number must not hold a tab itself, because SplitKey cuts at the first one. "A100" and "B"
// give "A100", tab, "B"; an empty version still leaves the tab at the end, so the key can be split
// again.
QString AssemblyKey(const QString &number, const QString &version)
{
    return number + u'\t' + version;
}

namespace
{

// Every live cache; the caches add and remove themselves.
std::vector<TModuleSearchCache *> &Registry()
{
    // Holds plain pointers that own nothing, so a listed cache still dies with its last shared
    // holder. Being local to the function, the vector exists before the first cache registers.
    static std::vector<TModuleSearchCache *> caches;
    return caches;
}

// Starts at 0, so the first IsSubModule call walks only until the clock has moved on and then
// turns to the upward check.
int g_walkBudgetMs = 0;

void SplitKey(const QString &key, QString &number, QString &version)
{
    const qsizetype tab = key.indexOf(u'\t');
    number = key.left(tab);
    version = key.mid(tab + 1);
}

// "field = '' or field is null".
std::unique_ptr<TSqlCondition> EmptyField(const QString &table, const QString &field)
{
    // Built as a condition of its own so that the "or" stays inside it when the caller joins it
    // with "and".
    auto empty = std::make_unique<TSqlCondition>();
    empty->AddValueComparison(QString(), table, field, u"="_s, QString());
    empty->AddIsNull(u"or"_s, table, field);
    return empty;
}

} // namespace

// The state of one visibility check: the assemblies already tried and the
// answers about materials.
struct TModuleSearchCache::TVisibleCheck {
    // Parents already entered on the way up. The asked assembly is not put in at the start, so
    // callers record its answer separately.
    std::set<QString> Visited;
    // Lives for a single check, so a material shared by many rows is tested against the filter
    // once per check.
    TBlackWhiteCache2Strings Materials;
    bool TestsMaterial = false;
};

// Looks for a live cache in the registry before making one. With a null database IsFor never
// matches, so such a call drops the cache passed in and creates a fresh one.
void GetModuleSearchCache(std::shared_ptr<IModuleSearchCache> &cache, TZubDbsBase *database,
    const QString &rootNumber, const QString &rootVersion)
{
    if (cache && !cache->IsFor(database, rootNumber, rootVersion))
        cache.reset();
    if (cache)
        return;
    for (TModuleSearchCache *known : Registry()) {
        if (!known->IsFor(database, rootNumber, rootVersion))
            continue;
        // The registry holds raw pointers, so ownership has to be regained through the weak
        // pointer. The lock gives null for a cache that no shared pointer holds, and the search
        // then goes on.
        if (std::shared_ptr<TModuleSearchCache> held = known->weak_from_this().lock()) {
            cache = std::move(held);
            return;
        }
    }
    // Must be made as a shared pointer: otherwise weak_from_this would stay empty and later
    // callers could not find and share this cache.
    auto created = std::make_shared<TModuleSearchCache>();
    created->SetRoot(rootNumber, rootVersion);
    created->SetDatabase(database);
    cache = std::move(created);
}

// --- TModuleSearchCache -----------------------------------------------------------

TModuleSearchCache::TModuleSearchCache()
{
    Registry().push_back(this);
    Reset();
}

TModuleSearchCache::~TModuleSearchCache()
{
    std::vector<TModuleSearchCache *> &caches = Registry();
    // Without this the registry would keep a dangling pointer, which the next GetModuleSearchCache
    // call would follow.
    caches.erase(std::remove(caches.begin(), caches.end(), this), caches.end());
}

int TModuleSearchCache::WalkBudget()
{
    return g_walkBudgetMs;
}

void TModuleSearchCache::SetWalkBudget(int ms)
{
    // A check that took 730 ms is stored as 500, a negative value as 0.
    g_walkBudgetMs = std::clamp(ms, 0, MaxWalkBudgetMs);
}

TZubDbsBase &TModuleSearchCache::Database() const
{
    // m_database is a QPointer and turns null by itself when the database object is destroyed, so
    // this also catches a connection that went away while the cache lived on.
    if (!m_database)
        throw QKException(TranslateW(u"!!Keine Datenbank geöffnet"_s));
    return *m_database;
}

void TModuleSearchCache::SetDatabase(TZubDbsBase *database)
{
    if (m_database.data() == database)
        return;
    m_database = database;
    Reset();
}

void TModuleSearchCache::SetRoot(const QString &number, const QString &version)
{
    if (number == m_rootNumber && version == m_rootVersion)
        return;
    m_rootNumber = number;
    m_rootVersion = version;
    Reset();
}

bool TModuleSearchCache::IsFor(
    const TZubDbsBase *database, const QString &number, const QString &version)
{
    return database && m_database.data() == database && number == m_rootNumber
        && version == m_rootVersion;
}

int TModuleSearchCache::GetMaxCount()
{
    if (!m_database)
        return DefaultMaxCount;
    return m_database->GetConfig().ReadInteger(
        u"DATABASE\\Suche\\MaxSubmodulsSucheHierarchy"_s, DefaultMaxCount);
}

// Puts the cache back to the state in which only the root is known: waiting in the queue and
// already white, so the root counts as its own sub-module.
void TModuleSearchCache::Reset()
{
    m_members.Clear();
    m_visible.Clear();
    m_queue.clear();
    m_expanded.clear();
    m_queue.insert(AssemblyKey(m_rootNumber, m_rootVersion));
    m_members.AddWhite(m_rootNumber, m_rootVersion);
    // The index is judged only here. If it becomes valid or invalid later, the cache keeps its
    // present way of checking until the next Reset.
    m_usesIndex = false;
    if (m_database && m_database->IsConnected())
        m_usesIndex = m_database->IsSearchIndexValid();
}

// --- the downward walk -------------------------------------------------------------

bool TModuleSearchCache::Expand(int budgetMs, const TSubModuleFoundEvent &callback)
{
    const qint64 start = ClockMs();
    while (!m_queue.empty()) {
        bool stop = false;
        ExpandOne(callback, stop);
        if (stop)
            return false;
        // Tested after the step, so even a budget of 0 makes progress; a negative budget never
        // breaks off. The result is true here as well, so a caller must ask IsComplete to learn
        // whether the walk has ended.
        if (budgetMs >= 0 && ClockMs() - start > budgetMs)
            break;
    }
    return true;
}

// Takes the smallest key from the queue, reads the rows of that assembly and queues each
// sub-assembly not yet walked. One step covers all rows of the assembly, so stop takes effect only
// after the last of them and the callback may still be called in between.
void TModuleSearchCache::ExpandOne(const TSubModuleFoundEvent &callback, bool &stop)
{
    if (m_queue.empty())
        return;
    TZubDbsBase &database = Database();
    // Copied, not referenced, because the erase destroys the element.
    const QString key = *m_queue.begin();
    m_queue.erase(m_queue.begin());
    // Marked as walked before the query runs, so a callback that walks the same cache further does
    // not take this assembly a second time.
    m_expanded.insert(key);
    QString number;
    QString version;
    SplitKey(key, number, version);

    try {
        TSqlSelect select;
        select.SetFromTable(Katalog);
        select.Fields.AddFields(Katalog, { KSach, KSver });
        select.Where.AddValueComparison(QString(), Katalog, KVari, u"="_s, number);
        select.Where.AddValueComparison(u"and"_s, Katalog, KVer, u"="_s, version);
        select.Where.AddCondition(u"and"_s, EmptyField(Katalog, u"K_ART"_s));
        const TZubQueryHandle query = database.CreateAbfrageSql(select);
        TSearchQueryGuard guard(database, query);
        TZubRecord row;
        while (!database.AbfrageEof(query)) {
            database.AbfrageGetRecord(query, row);
            // Moves on before the row is judged; otherwise the continue below would meet the same
            // row forever.
            database.AbfrageNext(query);
            const QString sach = row.ValueOrEmpty(KSach);
            const QString sver = row.ValueOrEmpty(KSver);
            if ((sach == number && sver == version) || (sach.isEmpty() && sver.isEmpty()))
                continue;
            // Recorded before it is reported: a callback that asks the cache
            // about it (and walks it on) finds it known.
            const bool isNew = !m_members.IsWhite(sach, sver);
            m_members.AddWhite(sach, sver);
            const QString found = AssemblyKey(sach, sver);
            // Ends cycles: if A contains B and B contains A, walking B finds A already in
            // m_expanded and does not queue it again. Duplicates among waiting keys are dropped by
            // the set.
            if (!m_expanded.contains(found))
                m_queue.insert(found);
            if (callback && isNew)
                callback(*this, sach, sver, stop);
        }
    } catch (...) {
        // The assembly is walked again on the next step; what was found stays.
        m_expanded.erase(key);
        // Both sets go back to their state for this key, so GetKnownCount does not lose it. On the
        // repeat, assemblies already white are not reported again.
        m_queue.insert(key);
        throw;
    }
    // From here on IsSubModule reads white entries only, so the stored "no" answers have served
    // their purpose.
    if (m_queue.empty())
        m_members.ClearBlack();
}

void TModuleSearchCache::ExpandUntilCount(int n)
{
    while (!IsComplete() && GetKnownCount() <= n)
        Expand(IdleBudgetMs);
}

// Either ending of the walk gives a right comparison. For n = 1000 it stops when complete, with
// the exact count, or with at least 1002 known, which is not below 1000.
bool TModuleSearchCache::HasFewerThan(int n)
{
    ExpandUntilCount(n + 1);
    return GetKnownCount() < n;
}

void TModuleSearchCache::GetSubModules(TCustom2DStringArray &table, bool waitForAll)
{
    if (!IsComplete())
        Expand(waitForAll ? -1 : QuickBudgetMs);
    // Exports the white entries, so an unfinished walk also yields assemblies that only an upward
    // check has confirmed.
    m_members.ExportWhite(table);
}

// An empty callback returns at once without walking. After a stop the queue keeps its rest, and a
// later call goes on from there.
void TModuleSearchCache::ForEachNewSubModule(const TSubModuleFoundEvent &callback)
{
    if (!callback)
        return;
    while (!IsComplete()) {
        if (!Expand(ForEachBudgetMs, callback))
            return;
    }
}

void TModuleSearchCache::IdleStep(bool &done)
{
    // With a maximum of 1000 a slice still runs at 1000 known assemblies but not at 1001. The
    // slice that finishes the walk also sets done to false; the next call then leaves it alone.
    if (m_database && m_database->IsConnected() && !IsComplete()
        && GetMaxCount() >= GetKnownCount()) {
        Expand(IdleBudgetMs);
        done = false;
    }
}

// --- membership --------------------------------------------------------------------

bool TModuleSearchCache::IsSubModule(const QString &number, const QString &version)
{
    Expand(g_walkBudgetMs);
    if (!IsComplete()) {
        const qint64 start = ClockMs();
        std::set<QString> visited;
        bool cut = false;
        if (!CheckUpward(number, version, visited, cut)) {
            // The whole check has ended: nothing it reached leads to the
            // root, also what it could only answer for the time being
            // because the data holds a cycle.
            m_members.AddBlack(number, version);
            for (const QString &key : visited) {
                QString n;
                QString v;
                SplitKey(key, n, v);
                if (!m_members.IsWhite(n, v))
                    m_members.AddBlack(n, v);
            }
        }
        // Balances the two searches: if this check took 40 ms, the next call may walk down for
        // about 40 ms first. Expensive checks thus push the walk towards completion, after which
        // none is needed.
        SetWalkBudget(int(std::min<qint64>(ClockMs() - start, MaxWalkBudgetMs)));
    }
    return m_members.IsWhite(number, version);
}

// Climbs depth first through the rows that name the assembly and stops at the first way to the
// root. On return cut is set if a "no" rests on a parent whose own check was still open; the
// caller must then not treat that "no" as final.
bool TModuleSearchCache::CheckUpward(
    const QString &number, const QString &version, std::set<QString> &visited, bool &cut)
{
    if (number.isEmpty() && version.isEmpty())
        return false;
    if (m_members.IsBlack(number, version))
        return false;
    if (m_members.IsWhite(number, version))
        return true;
    if (number == m_rootNumber && version == m_rootVersion) {
        m_members.AddWhite(number, version);
        return true;
    }

    bool answer = false;
    bool ownCut = false;
    // The index query does not recurse, so no cycle can cut it and its "no" is stored at once.
    if (m_usesIndex) {
        answer = CheckUpwardByIndex(number, version);
    } else {
        TZubRecords rows;
        Database().ReadRecords(rows, Katalog, { number, version }, { KSach, KSver });
        for (int i = 0; i < rows.Count() && !answer; ++i) {
            const TZubRecord &row = *rows.GetRecord(i);
            if (TZubDbs::IsModuleHeadRecord(row))
                continue;
            const QString parent = row.ValueOrEmpty(KVari);
            const QString parentVersion = row.ValueOrEmpty(KVer);
            const QString parentKey = AssemblyKey(parent, parentVersion);
            if (visited.contains(parentKey)) {
                // Still being checked further up this way: a cycle.
                if (!m_members.IsWhite(parent, parentVersion)
                    && !m_members.IsBlack(parent, parentVersion))
                    ownCut = true;
                // Example: A is used only in B and B only in A. Checking A enters B, then A again,
                // whose parent B is already visited and undecided; all three levels return "no"
                // with cut set, and IsSubModule stores A and B as black at the end.
                continue;
            }
            visited.insert(parentKey);
            if (parent == m_rootNumber && parentVersion == m_rootVersion)
                answer = true;
            else if (m_members.IsWhite(parent, parentVersion)
                || m_members.IsBlack(parent, parentVersion))
                answer = m_members.IsWhite(parent, parentVersion);
            else
                answer = CheckUpward(parent, parentVersion, visited, ownCut);
        }
    }
    if (answer)
        m_members.AddWhite(number, version);
    else if (!ownCut)
        m_members.AddBlack(number, version);
    // A "no" that depended on a cycle cut is not stored: it only holds once
    // the whole check has ended.
    cut = cut || ownCut;
    return answer;
}

// Asks for a single TREEMOD row that pairs the asked assembly as child with the root as parent.
// TREEID is joined twice, once for each end, hence the alias for the parent.
bool TModuleSearchCache::CheckUpwardByIndex(const QString &number, const QString &version)
{
    const QString treeId = u"TREEID"_s;
    const QString treeMod = u"TREEMOD"_s;
    const QString parentAlias = u"IDPARENT"_s;
    TZubDbsBase &database = Database();

    TSqlSelect select;
    select.SetFromTable(treeId);
    select.Fields.AddField(treeId, u"T_ID"_s);
    TSqlCondition toChild;
    toChild.AddFieldComparison(QString(), treeId, u"T_ID"_s, u"="_s, treeMod, u"T_CHILD"_s);
    auto childJoin = std::make_unique<TSqlJoin>();
    childJoin->SetJoin(jtInner, treeId, treeMod, QString(), toChild);
    select.Joins.Add(std::move(childJoin));
    TSqlCondition toParent;
    toParent.AddFieldComparison(
        QString(), parentAlias, u"T_ID"_s, u"="_s, treeMod, u"T_PARENT"_s);
    toParent.AddValueComparison(u"and"_s, parentAlias, u"T_VARI"_s, u"="_s, m_rootNumber);
    toParent.AddValueComparison(u"and"_s, parentAlias, u"T_VER"_s, u"="_s, m_rootVersion);
    auto parentJoin = std::make_unique<TSqlJoin>();
    parentJoin->SetJoin(jtInner, treeMod, treeId, parentAlias, toParent);
    select.Joins.Add(std::move(parentJoin));
    select.Where.AddValueComparison(QString(), treeId, u"T_VARI"_s, u"="_s, number);
    select.Where.AddValueComparison(u"and"_s, treeId, u"T_VER"_s, u"="_s, version);
    // Only the existence of a row matters, so one is enough.
    select.RowLimit = 1;

    const TZubQueryHandle query = database.CreateAbfrageSql(select);
    TSearchQueryGuard guard(database, query);
    return !database.AbfrageEof(query);
}

// --- visibility ----------------------------------------------------------------------

bool TModuleSearchCache::IsVisibleSubModule(const QString &number, const QString &version)
{
    bool result = IsSubModule(number, version);
    if (!result)
        return false;
    TZubDbsBase &database = Database();
    const TZubFilter *filter = database.GetFilter();
    if (!filter || !filter->IsActive())
        return result;
    QStringList fields;
    const QStringList tables { Katalog, Mat };
    filter->GetActiveFilterFields(database.GetConfig(), fields, &tables);
    if (!filter->UsesPluginFilter() && fields.isEmpty())
        return result;

    TVisibleCheck check;
    // Fields arrive as table.field; the part before the first dot tells whether materials must be
    // read at all.
    for (const QString &field : std::as_const(fields))
        check.TestsMaterial = check.TestsMaterial || field.section(u'.', 0, 0) == Mat;
    bool cut = false;
    if (!CheckUpwardVisible(number, version, check, cut)) {
        // As in IsSubModule: once the whole check has ended, every assembly
        // it went through is known not to be reachable.
        m_visible.AddBlack(number, version);
        for (const QString &key : std::as_const(check.Visited)) {
            QString n;
            QString v;
            SplitKey(key, n, v);
            if (!m_visible.IsWhite(n, v))
                m_visible.AddBlack(n, v);
        }
    }
    return m_visible.IsWhite(number, version);
}

// Same climb as CheckUpward, with the same meaning of cut, but a row counts as a way up only if
// its parent is a sub-module and the row itself passes the filter.
bool TModuleSearchCache::CheckUpwardVisible(
    const QString &number, const QString &version, TVisibleCheck &check, bool &cut)
{
    if (number.isEmpty() && version.isEmpty())
        return false;
    if (m_visible.IsBlack(number, version))
        return false;
    if (m_visible.IsWhite(number, version))
        return true;
    if (number == m_rootNumber && version == m_rootVersion) {
        m_visible.AddWhite(number, version);
        return true;
    }

    TZubRecords rows;
    Database().ReadRecords(rows, Katalog, { number, version }, { KSach, KSver });
    const bool complete = IsComplete();
    // Runs backwards so that a deletion does not shift rows still to be looked at. Dropping
    // hopeless parents first saves their filter tests and further climbing.
    for (int i = rows.Count() - 1; i >= 0; --i) {
        const TZubRecord &row = *rows.GetRecord(i);
        const QString parent = row.ValueOrEmpty(KVari);
        const QString parentVersion = row.ValueOrEmpty(KVer);
        if (m_members.IsBlack(parent, parentVersion)
            || (complete && !m_members.IsWhite(parent, parentVersion))
            || m_visible.IsBlack(parent, parentVersion) || TZubDbs::IsModuleHeadRecord(row))
            rows.Delete(i);
    }
    rows.Sort({ KVari, KVer });
    // Ways through assemblies already known to be reachable first.
    for (int i = 0; i < rows.Count(); ++i) {
        const TZubRecord &row = *rows.GetRecord(i);
        // Moving row i to the front shifts only the rows before it, so the loop index stays right.
        if (m_visible.IsWhite(row.ValueOrEmpty(KVari), row.ValueOrEmpty(KVer)))
            rows.Move(i, 0);
    }

    bool found = false;
    bool ownCut = false;
    for (int i = 0; i < rows.Count() && !found; ++i) {
        const TZubRecord &row = *rows.GetRecord(i);
        const QString parent = row.ValueOrEmpty(KVari);
        const QString parentVersion = row.ValueOrEmpty(KVer);
        const QString parentKey = AssemblyKey(parent, parentVersion);
        if (check.Visited.contains(parentKey)) {
            if (!m_visible.IsWhite(parent, parentVersion)
                && !m_visible.IsBlack(parent, parentVersion))
                ownCut = true;
            continue;
        }
        if (!IsSubModule(parent, parentVersion) || !RowVisible(row, check))
            continue;
        // Entered only after the row has passed: another row may link the same parent and pass the
        // filter where this one failed.
        check.Visited.insert(parentKey);
        if (parent == m_rootNumber && parentVersion == m_rootVersion)
            found = true;
        else if (m_visible.IsWhite(parent, parentVersion)
            || m_visible.IsBlack(parent, parentVersion))
            found = m_visible.IsWhite(parent, parentVersion);
        else
            found = CheckUpwardVisible(parent, parentVersion, check, ownCut);
    }
    if (found)
        m_visible.AddWhite(number, version);
    else if (!ownCut)
        m_visible.AddBlack(number, version);
    cut = cut || ownCut;
    return found;
}

// Needs a filter to be set, which IsVisibleSubModule has checked before the climb. The row is
// tested first and its material second, and only if the filter has material fields.
bool TModuleSearchCache::RowVisible(const TZubRecord &row, TVisibleCheck &check)
{
    TZubDbsBase &database = Database();
    if (!database.GetFilter()->RecordPasses(Katalog, row))
        return false;
    if (!check.TestsMaterial)
        return true;
    const QString matNr = row.ValueOrEmpty(u"K_MATNR"_s);
    const QString mVer = row.ValueOrEmpty(u"K_MVER"_s);
    if (check.Materials.IsWhite(matNr, mVer))
        return true;
    if (check.Materials.IsBlack(matNr, mVer))
        return false;
    bool passes = true;
    // A TZubDbs tests the material from the catalogue row; for other databases the material record
    // is read by number and version and given to the filter here.
    if (auto *catalogue = qobject_cast<TZubDbs *>(&database)) {
        passes = catalogue->MaterialPassesFilter(row);
    } else {
        TZubRecord material;
        database.ReadRecord(material, Mat, { matNr, mVer }, { u"M_MATNR"_s, u"M_VER"_s });
        passes = database.GetFilter()->RecordPasses(Mat, material);
    }
    if (passes)
        check.Materials.AddWhite(matNr, mVer);
    else
        check.Materials.AddBlack(matNr, mVer);
    return passes;
}
