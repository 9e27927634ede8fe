#pragma once

// The assembly hierarchy cache: which assemblies lie below a root assembly.
// One cache exists per database connection and root; everyone who asks about
// the same connection and root shares it (GetModuleSearchCache), and it lives
// as long as someone holds it.
//
// An assembly is its number and version (KATALOG K_VARI, K_VER of its rows);
// a row links its assembly to the sub-assembly named by K_SACH, K_SVER. The
// head row of an assembly names the assembly itself and is never a link.
//
// The cache fills itself lazily and remembers every answer: a downward walk
// from the root over the assembly rows (K_ART empty), in time slices; an
// upward check from an asked assembly over every row that names it; and,
// while the prebuilt assembly index (TREEID/TREEMOD) is valid, one indexed
// query in place of the upward check. Everything runs on the UI thread.

#include "catalogue/zub_dbs_base.h"
#include "foundation/containers/zub_bin_tree.h"

#include <QPointer>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <set>

class IModuleSearchCache;
class TCustom2DStringArray;
class TZubDbsBase;
class TZubRecord;

// Called for each assembly the walk finds; setting stop ends the walk after
// the current walk step.
using TSubModuleFoundEvent = std::function<void(
    IModuleSearchCache &sender, const QString &number, const QString &version, bool &stop)>;

// The key of an assembly in the cache's maps: number TAB version.
QString AssemblyKey(const QString &number, const QString &version);

class IModuleSearchCache
{
public:
    virtual ~IModuleSearchCache() = default;

    // Forgets everything and starts again from the root.
    virtual void Reset() = 0;
    // Walks in slices of 100 ms while the walk is not complete and no more
    // than n assemblies are known.
    virtual void ExpandUntilCount(int n) = 0;
    // The walk has found every assembly below the root.
    virtual bool IsComplete() = 0;
    // Two columns (number, version), one row per assembly known below the
    // root, the root included. With waitForAll the walk is finished first,
    // else it walks for 1 ms.
    virtual void GetSubModules(TCustom2DStringArray &table, bool waitForAll) = 0;
    // Walks on in slices of 10 ms until the walk is complete or the callback
    // stops it, reporting each assembly not known before the call, each at
    // most once per cache.
    virtual void ForEachNewSubModule(const TSubModuleFoundEvent &callback) = 0;
    // Assemblies waiting to be walked plus those walked.
    virtual int GetKnownCount() = 0;
    // Membership is answered from the prebuilt assembly index.
    virtual bool UsesSearchIndex() = 0;
    // One slice of idle work (100 ms) while the database is open, the walk
    // is not complete and no more than GetMaxCount assemblies are known;
    // done is then set to false (more idle calls wanted), else left as it is.
    virtual void IdleStep(bool &done) = 0;
    // The assembly lies below the root (the root itself included).
    virtual bool IsSubModule(const QString &number, const QString &version) = 0;
    // It lies below the root through rows that the display filter shows.
    virtual bool IsVisibleSubModule(const QString &number, const QString &version) = 0;
    // HasFewerThan(GetMaxCount()).
    virtual bool IsSmallHierarchy() = 0;
    // Fewer than n assemblies lie below the root (root included).
    virtual bool HasFewerThan(int n) = 0;
    virtual bool IsFor(const TZubDbsBase *database, const QString &number, const QString &version)
        = 0;
    // DATABASE\Suche\MaxSubmodulsSucheHierarchy, default 1000, read on each
    // call.
    virtual int GetMaxCount() = 0;
};

// Hands out the shared cache for the database connection and root. A cache
// the variable already holds for another connection or root is released
// first; one it holds for these stays.
void GetModuleSearchCache(std::shared_ptr<IModuleSearchCache> &cache, TZubDbsBase *database,
    const QString &rootNumber, const QString &rootVersion);

class TModuleSearchCache : public IModuleSearchCache,
                           public std::enable_shared_from_this<TModuleSearchCache>
{
public:
    // The slices of the walk, in milliseconds.
    static constexpr int IdleBudgetMs = 100;
    static constexpr int ForEachBudgetMs = 10;
    static constexpr int QuickBudgetMs = 1;
    // The upward check's duration, stored as the next walk budget of
    // IsSubModule, is capped at this.
    static constexpr int MaxWalkBudgetMs = 500;
    static constexpr int DefaultMaxCount = 1000;

    // Made through GetModuleSearchCache; registers itself.
    TModuleSearchCache();
    ~TModuleSearchCache() override;
    TModuleSearchCache(const TModuleSearchCache &) = delete;
    TModuleSearchCache &operator=(const TModuleSearchCache &) = delete;

    void Reset() override;
    void ExpandUntilCount(int n) override;
    bool IsComplete() override { return m_queue.empty(); }
    void GetSubModules(TCustom2DStringArray &table, bool waitForAll) override;
    void ForEachNewSubModule(const TSubModuleFoundEvent &callback) override;
    int GetKnownCount() override { return int(m_queue.size() + m_expanded.size()); }
    bool UsesSearchIndex() override { return m_usesIndex; }
    void IdleStep(bool &done) override;
    bool IsSubModule(const QString &number, const QString &version) override;
    bool IsVisibleSubModule(const QString &number, const QString &version) override;
    bool IsSmallHierarchy() override { return HasFewerThan(GetMaxCount()); }
    bool HasFewerThan(int n) override;
    bool IsFor(
        const TZubDbsBase *database, const QString &number, const QString &version) override;
    int GetMaxCount() override;

    // Both reset the cache when the value changes.
    void SetDatabase(TZubDbsBase *database);
    void SetRoot(const QString &number, const QString &version);

    // Walk steps until the queue is empty, the callback stopped the walk, or
    // (budget 0 or more) more than budget ms have passed on the program
    // clock; at least one step runs while the queue is not empty. False when
    // the callback stopped it.
    bool Expand(int budgetMs, const TSubModuleFoundEvent &callback = {});

    // Assemblies walked so far.
    int ExpandedCount() const { return int(m_expanded.size()); }

    // The budget of IsSubModule's walk, shared by every cache of the
    // process: the duration of the last upward check, at most 500 ms.
    static int WalkBudget();
    static void SetWalkBudget(int ms);

private:
    TZubDbsBase &Database() const;
    void ExpandOne(const TSubModuleFoundEvent &callback, bool &stop);
    bool CheckUpward(const QString &number, const QString &version, std::set<QString> &visited,
        bool &cut);
    bool CheckUpwardByIndex(const QString &number, const QString &version);
    struct TVisibleCheck;
    bool CheckUpwardVisible(const QString &number, const QString &version, TVisibleCheck &check,
        bool &cut);
    bool RowVisible(const TZubRecord &row, TVisibleCheck &check);

    QPointer<TZubDbsBase> m_database;
    QString m_rootVersion;
    QString m_rootNumber;
    TBlackWhiteCache2Strings m_members;
    TBlackWhiteCache2Strings m_visible;
    // Assemblies found and not yet walked, walked in ascending key order.
    std::set<QString> m_queue;
    std::set<QString> m_expanded;
    bool m_usesIndex = false;
};
