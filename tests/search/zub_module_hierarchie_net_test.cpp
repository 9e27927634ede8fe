// The containment net on a real H2 catalogue, built upward from the target
// and (with the target used in 500 rows) downward from the root: the
// shortest way, the direct child, ways the display filter hides, the
// nearest reachable assembly, cycles; the row-count question and the
// membership entry point.

#include "module_hierarchy_fixture.h"

#include "search/zub_module_hierarchie_net.h"

#include "foundation/containers/zub_2d_string_array.h"
#include "foundation/core/zub_exception.h"

using namespace Qt::StringLiterals;
using namespace searchtest;

namespace
{

// R holds B, A and D (in that order). The long way R-B-C-T is listed first,
// the short way R-A-T second; C holds B again (a cycle). The rows A-T and
// B-C are hidden by the display filter.
class NetTest : public ModuleHierarchyTest
{
protected:
    void SetUp() override
    {
        ModuleHierarchyTest::SetUp();
        AddHeads({ u"R/1"_s, u"A/1"_s, u"B/1"_s, u"C/1"_s, u"D/1"_s, u"T/1"_s, u"O/1"_s });
        AddRows({
            { u"R/1"_s, u"B/1"_s, {}, {}, u"2"_s },
            { u"B/1"_s, u"C/1"_s, {}, u"HIDE"_s },
            { u"C/1"_s, u"T/1"_s },
            { u"R/1"_s, u"A/1"_s },
            { u"A/1"_s, u"T/1"_s, {}, u"HIDE"_s, u"1,5"_s },
            { u"R/1"_s, u"D/1"_s },
            { u"C/1"_s, u"B/1"_s },
            { u"O/1"_s, u"D/1"_s },
        });
        HideMarkedRows();
    }

    // The target T used in as many rows as make the net start at the root.
    void UseTargetOften()
    {
        QList<TRow> rows;
        for (int i = 0; i < TModuleHierarchieNet::DirectionLimit; ++i)
            rows.append({ u"U%1/1"_s.arg(i), u"T/1"_s });
        AddRows(rows);
    }

    QStringList Path(const QString &root, const QString &target, bool useFilter, bool allPaths = true)
    {
        const auto [rootNumber, rootVersion] = Key(root);
        const auto [number, version] = Key(target);
        T2DStringArray table;
        table.AddRow({ u"old"_s, u"row"_s });
        GetPathToModule(*cat->Dbs, rootNumber, rootVersion, number, version, useFilter, allPaths,
            table);
        return Keys(table);
    }

    QString Reachable(const QString &root, const QString &target)
    {
        const auto [rootNumber, rootVersion] = Key(root);
        auto [number, version] = Key(target);
        FindReachableModule(*cat->Dbs, rootNumber, rootVersion, number, version);
        return number + u'/' + version;
    }
};

class NetDirectionTest : public NetTest, public testing::WithParamInterface<bool>
{
protected:
    void SetUp() override
    {
        NetTest::SetUp();
        if (GetParam())
            UseTargetOften();
    }

    // Checks that the net for T was built in the direction of the case.
    void ExpectDirection()
    {
        TModuleHierarchieNet net;
        net.SetRoot(u"R"_s, u"1"_s);
        net.SetTarget(u"T"_s, u"1"_s);
        net.Build(*cat->Dbs);
        EXPECT_EQ(net.BuiltDownward(), GetParam());
        ASSERT_NE(net.TargetItem(), nullptr);
        ASSERT_NE(net.RootItem(), nullptr);
    }
};

TEST_P(NetDirectionTest, PathTakesTheShorterWay)
{
    ExpectDirection();
    EXPECT_EQ(Path(u"R/1"_s, u"T/1"_s, false), (QStringList { u"R/1"_s, u"A/1"_s }));
    // the direct child of the root: the root alone
    EXPECT_EQ(Path(u"R/1"_s, u"D/1"_s, false), QStringList { u"R/1"_s });
    EXPECT_EQ(Path(u"R/1"_s, u"C/1"_s, false), (QStringList { u"R/1"_s, u"B/1"_s }));
    // the whole catalogue as root: "0" leads nowhere here
    EXPECT_TRUE(Path(u"0"_s, u"T/1"_s, false).isEmpty());
}

TEST_P(NetDirectionTest, FilterHidingEveryWayGivesNoPath)
{
    EXPECT_TRUE(Path(u"R/1"_s, u"T/1"_s, true).isEmpty());
    EXPECT_TRUE(Path(u"R/1"_s, u"T/1"_s, true, false).isEmpty());
    EXPECT_TRUE(Path(u"R/1"_s, u"C/1"_s, true).isEmpty());
    EXPECT_EQ(Path(u"R/1"_s, u"D/1"_s, true), QStringList { u"R/1"_s });
}

TEST_P(NetDirectionTest, FindReachableModuleStopsBeforeTheFirstHiddenRow)
{
    // R-A is shown, A-T hidden: A is the closest (R-B-C stops at B)
    EXPECT_EQ(Reachable(u"R/1"_s, u"T/1"_s), u"A/1"_s);
    EXPECT_EQ(Reachable(u"R/1"_s, u"C/1"_s), u"B/1"_s);
    EXPECT_EQ(Reachable(u"R/1"_s, u"D/1"_s), u"D/1"_s);
}

INSTANTIATE_TEST_SUITE_P(Directions, NetDirectionTest, testing::Values(false, true),
    [](const testing::TestParamInfo<bool> &info) {
        return std::string(info.param ? "DownFromTheRoot" : "UpFromTheTarget");
    });

TEST_F(NetTest, TargetOutsideOrMissingLeavesEverythingUnchanged)
{
    EXPECT_TRUE(Path(u"R/1"_s, u"O/1"_s, false).isEmpty());
    EXPECT_EQ(Reachable(u"R/1"_s, u"O/1"_s), u"O/1"_s);
    // no head row: the assembly does not exist
    EXPECT_TRUE(Path(u"R/1"_s, u"NONE/1"_s, false).isEmpty());
    EXPECT_EQ(Reachable(u"R/1"_s, u"NONE/1"_s), u"NONE/1"_s);
    EXPECT_TRUE(Path(u"R/1"_s, u"/"_s, false).isEmpty());
}

TEST_F(NetTest, LinksCarryQuantityAndHiddenFlagInBothDirections)
{
    TModuleHierarchieNet net;
    net.SetRoot(u"R"_s, u"1"_s);
    net.SetTarget(u"T"_s, u"1"_s);
    net.Build(*cat->Dbs);
    net.ComputeDepths();
    const TModuleItem *a = net.Modules().Find(u"A"_s, u"1"_s);
    ASSERT_NE(a, nullptr);
    ASSERT_EQ(a->Contents.Count(), 1);
    EXPECT_EQ(a->Contents.GetItem(0).Module, net.TargetItem());
    EXPECT_TRUE(a->Contents.GetItem(0).Hidden);
    EXPECT_EQ(a->Contents.GetItem(0).Menge, 1.5L);
    ASSERT_EQ(net.TargetItem()->Containers.Count(), 2);
    EXPECT_EQ(net.TargetItem()->Depth, 0);
    EXPECT_EQ(a->Depth, 1);
    EXPECT_EQ(net.RootItem()->Depth, 2);

    TModuleItem *found = nullptr;
    EXPECT_TRUE(net.FindOrAddItem(u"A"_s, u"1"_s, found));
    EXPECT_EQ(found, a);
    TModuleList list;
    list.Add(std::make_unique<TModuleItem>(u"X"_s, u"1"_s));
    EXPECT_THROW(list.Add(std::make_unique<TModuleItem>(u"X"_s, u"1"_s)), QKException);
    // the version is part of the key, compared exactly
    EXPECT_NO_THROW(list.Add(std::make_unique<TModuleItem>(u"X"_s, u"01"_s)));
}

// A net kept between two questions about one target: the second root is
// answered as a net built for it answers, read from the kept net where that
// holds everything above the target (built upward, its first root not met,
// no cycle), else from a new one.
struct TKeptRow {
    const char *Name;
    QString FirstRoot;
    QString SecondRoot;
    QString Target;
    bool OftenUsed;
    bool Kept;
};

class KeptNetTest : public NetTest, public testing::WithParamInterface<TKeptRow>
{
protected:
    void SetUp() override
    {
        NetTest::SetUp();
        // R-E-F: two steps without a cycle; G holds F too, listed first
        AddHeads({ u"E/1"_s, u"F/1"_s, u"G/1"_s });
        AddRows({ { u"G/1"_s, u"F/1"_s }, { u"R/1"_s, u"E/1"_s }, { u"E/1"_s, u"F/1"_s } });
        if (GetParam().OftenUsed)
            UseTargetOften();
    }
};

TEST_P(KeptNetTest, SecondRootAnsweredAsByANewNet)
{
    const TKeptRow &row = GetParam();
    const auto [target, targetVersion] = Key(row.Target);
    TModuleHierarchieNet net;
    for (const QString &root : { row.FirstRoot, row.SecondRoot }) {
        const bool kept = net.HoldsAllAbove(target, targetVersion, false, true);
        EXPECT_EQ(kept, root == row.SecondRoot && row.Kept) << root.toStdString();
        const auto [number, version] = Key(root);
        T2DStringArray table;
        GetPathToModule(*cat->Dbs, net, number, version, target, targetVersion, false, true, table);
        EXPECT_EQ(Keys(table), Path(root, row.Target, false)) << root.toStdString();
    }
    // another target, filter or a walk that stops at its first way is built
    // anew
    EXPECT_FALSE(net.HoldsAllAbove(target, u"2"_s, false, true));
    EXPECT_FALSE(net.HoldsAllAbove(target, targetVersion, true, true));
    EXPECT_FALSE(net.HoldsAllAbove(target, targetVersion, false, false));
}

INSTANTIATE_TEST_SUITE_P(Nets, KeptNetTest,
    testing::Values(TKeptRow { "FirstRootNotAbove", u"O/1"_s, u"R/1"_s, u"F/1"_s, false, true },
        TKeptRow { "FirstRootNotAboveDirectChild", u"A/1"_s, u"R/1"_s, u"D/1"_s, false, true },
        TKeptRow { "SecondRootNotAboveEither", u"O/1"_s, u"A/1"_s, u"F/1"_s, false, true },
        TKeptRow { "FirstRootMet", u"E/1"_s, u"R/1"_s, u"F/1"_s, false, false },
        TKeptRow { "CycleAboveTheTarget", u"D/1"_s, u"R/1"_s, u"T/1"_s, false, false },
        TKeptRow { "BuiltDownward", u"D/1"_s, u"R/1"_s, u"T/1"_s, true, false }),
    [](const testing::TestParamInfo<TKeptRow> &info) { return std::string(info.param.Name); });

TEST_F(NetTest, HasFewerRowsWithExactlyTheLimitIsFalse)
{
    UseTargetOften();
    // with C-T, A-T and T's head row
    const int uses = TModuleHierarchieNet::DirectionLimit + 3;
    const QStringList keys { u"K_SACH"_s, u"K_SVER"_s };
    EXPECT_FALSE(HasFewerRows(*cat->Dbs, u"KATALOG"_s, keys, { u"T"_s, u"1"_s }, uses));
    EXPECT_TRUE(HasFewerRows(*cat->Dbs, u"KATALOG"_s, keys, { u"T"_s, u"1"_s }, uses + 1));
    EXPECT_TRUE(HasFewerRows(*cat->Dbs, u"KATALOG"_s, keys, { u"T"_s, u"2"_s }, 1));
}

TEST_F(NetTest, IsModuleInHierarchyAsksTheRootsCache)
{
    EXPECT_TRUE(IsModuleInHierarchy(*cat->Dbs, u"R"_s, u"1"_s, u"R"_s, u"1"_s, true));
    EXPECT_TRUE(IsModuleInHierarchy(*cat->Dbs, u"R"_s, u"1"_s, u"C"_s, u"1"_s, false));
    EXPECT_FALSE(IsModuleInHierarchy(*cat->Dbs, u"R"_s, u"1"_s, u"C"_s, u"1"_s, true));
    // every way to T has a hidden row
    EXPECT_TRUE(IsModuleInHierarchy(*cat->Dbs, u"R"_s, u"1"_s, u"T"_s, u"1"_s, false));
    EXPECT_FALSE(IsModuleInHierarchy(*cat->Dbs, u"R"_s, u"1"_s, u"T"_s, u"1"_s, true));
    EXPECT_TRUE(IsModuleInHierarchy(*cat->Dbs, u"R"_s, u"1"_s, u"D"_s, u"1"_s, true));
    EXPECT_FALSE(IsModuleInHierarchy(*cat->Dbs, u"R"_s, u"1"_s, u"O"_s, u"1"_s, false));
}

} // namespace
