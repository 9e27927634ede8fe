// The assembly hierarchy cache on real H2 catalogues: membership and
// visibility over a table of cases, with and without the assembly index and
// with the walk unfinished or complete; reporting new assemblies and stopping;
// the count questions; sharing per connection and root; idle slices on a
// catalogue of 20,000 assemblies.

#include "module_hierarchy_fixture.h"

#include "search/zub_search_index.h"

#include "database/java/zub_jdbc.h"
#include "database/zub_dbs_h2.h"

#include "foundation/containers/zub_2d_string_array.h"
#include "support/zub_test_clock.h"

#include <set>

using namespace Qt::StringLiterals;
using namespace searchtest;

namespace
{

// --- membership and visibility ------------------------------------------------------

struct MemberCase {
    const char *name;
    const char16_t *key; // "number/version"
    bool subWalking; // IsSubModule while the walk is unfinished
    bool subComplete; // IsSubModule once the walk is complete
    bool visibleWalking;
    bool visibleComplete;
};

void PrintTo(const MemberCase &row, std::ostream *os)
{
    *os << row.name;
}

class CacheMembershipTest : public ModuleHierarchyTest,
                            public testing::WithParamInterface<MemberCase>
{
protected:
    void SetUp() override
    {
        ModuleHierarchyTest::SetUp();
        AddHeads({ u"R/1"_s, u"A/1"_s, u"B/1"_s, u"C/1"_s, u"H/1"_s, u"O/1"_s, u"W/1"_s });
        AddRows({
            { u"0"_s, u"R/1"_s },
            { u"0"_s, u"O/1"_s },
            { u"R/1"_s, u"A/1"_s },
            { u"A/1"_s, u"B/1"_s },
            { u"B/1"_s, u"C/1"_s },
            { u"C/1"_s, u"A/1"_s }, // a cycle below the root
            { u"R/1"_s, u"H/1"_s, {}, u"HIDE"_s },
            { u"H/1"_s, u"HC/1"_s },
            { u"R/1"_s, u"V/1"_s, {}, u"HIDE"_s },
            { u"B/1"_s, u"V/1"_s }, // V is also reached through shown rows
            { u"R/1"_s, u"K/1"_s, u"X"_s }, // not an assembly row
            { u"O/1"_s, u"Y/1"_s },
            { u"Y/1"_s, u"Z/1"_s },
            { u"Z/1"_s, u"Y/1"_s }, // a cycle outside the root
        });
        HideMarkedRows();
    }

    struct TAnswers {
        bool subWalking;
        bool subComplete;
        bool visibleWalking;
        bool visibleComplete;
    };

    // Each question on a cache of its own: one walk step per look at the
    // clock keeps the walk unfinished; GetSubModules with waiting finishes it.
    TAnswers Ask(const QString &key, bool expectIndex)
    {
        const auto [number, version] = Key(key);
        TAnswers answers {};
        zubtest::TManualClock clock;
        clock.SetAutoStep(1000);
        const auto fresh = [&] {
            std::shared_ptr<IModuleSearchCache> cache = CacheFor(u"R/1"_s);
            EXPECT_EQ(cache->UsesSearchIndex(), expectIndex);
            EXPECT_FALSE(cache->IsComplete());
            return cache;
        };
        const auto complete = [&] {
            std::shared_ptr<IModuleSearchCache> cache = fresh();
            T2DStringArray all;
            cache->GetSubModules(all, true);
            EXPECT_TRUE(cache->IsComplete());
            return cache;
        };
        {
            auto cache = fresh();
            answers.subWalking = cache->IsSubModule(number, version);
            EXPECT_FALSE(cache->IsComplete());
        }
        answers.subComplete = complete()->IsSubModule(number, version);
        answers.visibleWalking = fresh()->IsVisibleSubModule(number, version);
        answers.visibleComplete = complete()->IsVisibleSubModule(number, version);
        return answers;
    }

    void Expect(const TAnswers &answers, const char *mode)
    {
        const MemberCase &row = GetParam();
        SCOPED_TRACE(mode);
        EXPECT_EQ(answers.subWalking, row.subWalking);
        EXPECT_EQ(answers.subComplete, row.subComplete);
        EXPECT_EQ(answers.visibleWalking, row.visibleWalking);
        EXPECT_EQ(answers.visibleComplete, row.visibleComplete);
    }
};

TEST_P(CacheMembershipTest, SameAnswersWithAndWithoutTheIndex)
{
    const QString key = QString::fromUtf16(GetParam().key);
    Expect(Ask(key, false), "walk and upward check");

    TZubSearchIndexCreator creator;
    ASSERT_TRUE(creator.CreateIndex(*cat->Dbs, true, {}, {}, simTakeOver));
    ASSERT_TRUE(cat->Dbs->IsSearchIndexValid());
    Expect(Ask(key, true), "assembly index");
}

INSTANTIATE_TEST_SUITE_P(Cases, CacheMembershipTest,
    testing::Values(
        MemberCase { "direct", u"A/1", true, true, true, true },
        MemberCase { "deep", u"C/1", true, true, true, true },
        MemberCase { "root_itself", u"R/1", true, true, true, true },
        MemberCase { "outside", u"O/1", false, false, false, false },
        MemberCase { "in_a_cycle_outside", u"Z/1", false, false, false, false },
        MemberCase { "empty_key", u"", false, false, false, false },
        MemberCase { "only_a_head_row", u"W/1", false, false, false, false },
        MemberCase { "catalogue_root_above", u"0", false, false, false, false },
        // linked only by a row that is no assembly row: the walk never lists
        // it, the upward check finds it while the walk is unfinished
        MemberCase { "non_empty_k_art", u"K/1", true, false, true, false },
        MemberCase { "hidden_row", u"H/1", true, true, false, false },
        MemberCase { "below_a_hidden_row", u"HC/1", true, true, false, false },
        MemberCase { "hidden_and_shown_way", u"V/1", true, true, true, true }),
    [](const testing::TestParamInfo<MemberCase> &info) { return std::string(info.param.name); });

// A cycle on the way up must not leave a wrong "no" behind: asking for D
// checks B, which first goes through A, whose only container is B again;
// A's "no" at that moment holds only until B is answered.
TEST_F(ModuleHierarchyTest, CycleOnTheWayUpLeavesNoWrongAnswer)
{
    AddRows({ { u"A/1"_s, u"B/1"_s }, { u"R/1"_s, u"P1/1"_s }, { u"P1/1"_s, u"P2/1"_s },
        { u"P2/1"_s, u"P3/1"_s }, { u"P3/1"_s, u"B/1"_s }, { u"B/1"_s, u"A/1"_s },
        { u"B/1"_s, u"D/1"_s } });
    zubtest::TManualClock clock;
    clock.SetAutoStep(1000);
    auto cache = CacheFor(u"R/1"_s);
    EXPECT_TRUE(cache->IsSubModule(u"D"_s, u"1"_s));
    EXPECT_TRUE(cache->IsSubModule(u"A"_s, u"1"_s));
    EXPECT_FALSE(cache->IsComplete());
    EXPECT_FALSE(cache->IsSubModule(u"Q"_s, u"1"_s));

    // the same through rows the display filter shows
    HideMarkedRows();
    cache->Reset();
    EXPECT_TRUE(cache->IsVisibleSubModule(u"D"_s, u"1"_s));
    EXPECT_TRUE(cache->IsVisibleSubModule(u"A"_s, u"1"_s));
}

// --- the walk ------------------------------------------------------------------------

class CacheWalkTest : public ModuleHierarchyTest
{
protected:
    void SetUp() override
    {
        ModuleHierarchyTest::SetUp();
        // R holds S1..S3; S1 holds T1, T2; S2 holds T1 again.
        AddHeads({ u"R/1"_s, u"S1/1"_s });
        AddRows({ { u"R/1"_s, u"S1/1"_s }, { u"R/1"_s, u"S2/1"_s }, { u"R/1"_s, u"S3/1"_s },
            { u"S1/1"_s, u"T1/1"_s }, { u"S1/1"_s, u"T2/1"_s }, { u"S2/1"_s, u"T1/1"_s } });
    }
    const QStringList everything { u"R/1"_s, u"S1/1"_s, u"S2/1"_s, u"S3/1"_s, u"T1/1"_s,
        u"T2/1"_s };
};

TEST_F(CacheWalkTest, ForEachNewSubModuleReportsOnlyWhatWasNotListed)
{
    zubtest::TManualClock clock;
    clock.SetAutoStep(1000);
    auto cache = CacheFor(u"R/1"_s);
    T2DStringArray table;
    cache->GetSubModules(table, false);
    ASSERT_EQ(table.ColCount(), 2);
    // one step: the root and what it holds
    const QStringList listed = Keys(table);
    EXPECT_EQ(listed, (QStringList { u"R/1"_s, u"S1/1"_s, u"S2/1"_s, u"S3/1"_s }));

    QStringList reported;
    cache->ForEachNewSubModule(
        [&](IModuleSearchCache &sender, const QString &number, const QString &version, bool &) {
            EXPECT_EQ(&sender, cache.get());
            reported.append(number + u'/' + version);
        });
    EXPECT_EQ(reported, (QStringList { u"T1/1"_s, u"T2/1"_s }));
    EXPECT_TRUE(cache->IsComplete());
    cache->GetSubModules(table, false);
    EXPECT_EQ(Keys(table), everything);
    EXPECT_EQ(cache->GetKnownCount(), 6);

    // a second pass has nothing new
    reported.clear();
    cache->ForEachNewSubModule(
        [&](IModuleSearchCache &, const QString &number, const QString &, bool &) {
            reported.append(number);
        });
    EXPECT_TRUE(reported.isEmpty());
}

TEST_F(CacheWalkTest, StopFlagEndsTheWalkAfterTheCurrentStep)
{
    auto cache = CacheFor(u"R/1"_s);
    QStringList reported;
    cache->ForEachNewSubModule(
        [&](IModuleSearchCache &, const QString &number, const QString &, bool &stop) {
            reported.append(number);
            stop = true;
        });
    // the step that expanded the root still reports all it found
    EXPECT_EQ(reported, (QStringList { u"S1"_s, u"S2"_s, u"S3"_s }));
    EXPECT_EQ(Impl(cache).ExpandedCount(), 1);
    EXPECT_FALSE(cache->IsComplete());

    // the next call goes on where it stopped
    reported.clear();
    cache->ForEachNewSubModule(
        [&](IModuleSearchCache &, const QString &number, const QString &, bool &) {
            reported.append(number);
        });
    EXPECT_EQ(reported, (QStringList { u"T1"_s, u"T2"_s }));
}

TEST_F(CacheWalkTest, HasFewerThanCountsTheRootAndEachAssemblyOnce)
{
    auto cache = CacheFor(u"R/1"_s);
    EXPECT_FALSE(cache->HasFewerThan(6));
    EXPECT_TRUE(cache->HasFewerThan(7));
    EXPECT_FALSE(cache->HasFewerThan(2));
    // an assembly without rows is a hierarchy of itself alone
    auto leaf = CacheFor(u"T2/1"_s);
    EXPECT_FALSE(leaf->HasFewerThan(1));
    EXPECT_TRUE(leaf->HasFewerThan(2));
    T2DStringArray table;
    leaf->GetSubModules(table, true);
    EXPECT_EQ(Keys(table), QStringList { u"T2/1"_s });
}

TEST_F(CacheWalkTest, ResetForgetsAndWalksTheChangedData)
{
    auto cache = CacheFor(u"R/1"_s);
    EXPECT_FALSE(cache->HasFewerThan(6));
    AddRows({ { u"T2/1"_s, u"U/1"_s } });
    EXPECT_FALSE(cache->IsSubModule(u"U"_s, u"1"_s)); // complete: answered from memory
    cache->Reset();
    EXPECT_TRUE(cache->IsSubModule(u"U"_s, u"1"_s));
}

TEST_F(CacheWalkTest, RowsOfAKindHoldNoAssembly_RowsWithoutAKindDo)
{
    // T1 names K in a row of a kind; T2 names N in a row whose kind is NULL,
    // as in a catalogue another tool made with a column that allows it
    AddRows({ { u"T1/1"_s, u"K/1"_s, u"T"_s }, { u"T2/1"_s, u"N/1"_s } });
    auto *driver = dynamic_cast<TZubDbsDataBaseH2 *>(&cat->Dbs->GetDriver());
    ASSERT_NE(driver, nullptr);
    driver->RequestWriteAccess(u"KATALOG"_s);
    driver->GetConnection().ExecuteSQL(u"alter table katalog alter column k_art set null"_s);
    driver->GetConnection().ExecuteSQL(
        u"update katalog set k_art = null where k_vari = 'T2' and k_sach = 'N'"_s);
    driver->ReleaseWriteAccess();
    auto cache = CacheFor(u"R/1"_s);
    T2DStringArray table;
    cache->GetSubModules(table, true);
    const QStringList keys = Keys(table);
    EXPECT_TRUE(keys.contains(u"N/1"_s)) << keys.join(u' ').toStdString();
    EXPECT_FALSE(keys.contains(u"K/1"_s));
    EXPECT_EQ(keys.size(), everything.size() + 1);
}

// --- sharing --------------------------------------------------------------------------

TEST_F(CacheWalkTest, OneCachePerConnectionAndRootWhileSomeoneHoldsIt)
{
    std::shared_ptr<IModuleSearchCache> first = CacheFor(u"R/1"_s);
    std::shared_ptr<IModuleSearchCache> second = CacheFor(u"R/1"_s);
    EXPECT_EQ(first, second);
    EXPECT_TRUE(first->IsFor(cat->Dbs.get(), u"R"_s, u"1"_s));
    EXPECT_NE(CacheFor(u"S1/1"_s), first);

    // a variable holding the cache of another root gets this root's
    std::shared_ptr<IModuleSearchCache> other = CacheFor(u"S1/1"_s);
    GetModuleSearchCache(other, cat->Dbs.get(), u"R"_s, u"1"_s);
    EXPECT_EQ(other, first);
    other.reset();

    first->HasFewerThan(100);
    ASSERT_TRUE(first->IsComplete());
    const std::weak_ptr<IModuleSearchCache> watch = first;
    first.reset();
    EXPECT_FALSE(watch.expired());
    EXPECT_TRUE(CacheFor(u"R/1"_s)->IsComplete()); // the held one, walk and all
    second.reset();
    EXPECT_TRUE(watch.expired());
    std::shared_ptr<IModuleSearchCache> fresh = CacheFor(u"R/1"_s);
    EXPECT_FALSE(fresh->IsComplete());
    EXPECT_EQ(fresh->GetKnownCount(), 1);
}

// --- idle work on a large catalogue --------------------------------------------------

class CacheIdleTest : public ModuleHierarchyTest
{
protected:
    static constexpr int Groups = 100;
    static constexpr int LeavesPerGroup = 200;
    static constexpr int Assemblies = 1 + Groups + Groups * LeavesPerGroup;

    void SetUp() override
    {
        ModuleHierarchyTest::SetUp();
        QList<TRow> rows;
        for (int g = 0; g < Groups; ++g) {
            const QString group = u"G%1/1"_s.arg(g, 3, 10, QLatin1Char('0'));
            rows.append({ u"R/1"_s, group });
            for (int l = 0; l < LeavesPerGroup; ++l)
                rows.append({ group, u"L%1-%2/1"_s.arg(g).arg(l) });
        }
        AddRows(rows);
    }

    // Idle steps until one asks for no more; checks that each spends about
    // 100 ms on the program clock, where every look at the clock takes 10.
    int RunIdle(IModuleSearchCache &cache, zubtest::TManualClock &clock)
    {
        int calls = 0;
        for (;;) {
            bool done = true;
            const int before = Impl(cache).ExpandedCount();
            const qint64 start = clock.Now();
            cache.IdleStep(done);
            if (done)
                return calls;
            ++calls;
            EXPECT_LE(clock.Now() - start, TModuleSearchCache::IdleBudgetMs + 30);
            EXPECT_LE(Impl(cache).ExpandedCount() - before, 11);
            if (calls > Assemblies)
                ADD_FAILURE() << "the idle steps do not end";
            if (calls > Assemblies)
                return calls;
        }
    }
    static TModuleSearchCache &Impl(IModuleSearchCache &cache)
    {
        return dynamic_cast<TModuleSearchCache &>(cache);
    }
};

TEST_F(CacheIdleTest, IdleStepsStopAtTheConfiguredLimit)
{
    zubtest::TManualClock clock;
    clock.SetAutoStep(10);
    auto cache = CacheFor(u"R/1"_s);
    ASSERT_EQ(cache->GetMaxCount(), 1000);
    RunIdle(*cache, clock);
    EXPECT_FALSE(cache->IsComplete());
    EXPECT_GT(cache->GetKnownCount(), 1000);
    EXPECT_LE(cache->GetKnownCount(), 1000 + LeavesPerGroup + Groups);
    bool done = true;
    cache->IdleStep(done);
    EXPECT_TRUE(done);
}

TEST_F(CacheIdleTest, IdleStepsWalkTwentyThousandAssembliesInSlices)
{
    cat->Config.WriteInteger(u"DATABASE\\Suche\\MaxSubmodulsSucheHierarchy"_s, 50000);
    zubtest::TManualClock clock;
    clock.SetAutoStep(10);
    auto cache = CacheFor(u"R/1"_s);
    const int calls = RunIdle(*cache, clock);
    EXPECT_TRUE(cache->IsComplete());
    EXPECT_EQ(cache->GetKnownCount(), Assemblies);
    EXPECT_GE(calls, Assemblies / 11);
    EXPECT_TRUE(cache->IsSubModule(u"L99-199"_s, u"1"_s));
    EXPECT_FALSE(cache->HasFewerThan(Assemblies));
}

} // namespace
