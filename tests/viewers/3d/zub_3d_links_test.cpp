// Link keys of 3D objects, the selection string, the groups with their
// paths, link bindings with the walks up the tree, and the load queue.

#include "fake_3d_model.h"

#include "viewers/3d/zub_3d_links.h"
#include "viewers/3d/zub_3d_load_queue.h"

#include "support/zub_test_support.h"

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using zubtest::NamedRow;
using zubtest::TFakeModel;
using zubtest::TFakeNode;

namespace
{

struct KeyRow : NamedRow {
    const char *objectName;
    const char *key;
};

class NameKey : public ::testing::TestWithParam<KeyRow>
{
};

} // namespace

TEST_P(NameKey, CutAtThePercentSuffix)
{
    EXPECT_EQ(
        NameLinkKey(QString::fromUtf8(GetParam().objectName)), QString::fromUtf8(GetParam().key));
}

INSTANTIATE_TEST_SUITE_P(Names, NameKey,
    testing::Values(KeyRow { { "Suffix" }, "A4711_%3", "A4711" },
        KeyRow { { "PercentAtTwo" }, "A%1", "A%1" }, KeyRow { { "PercentAtThree" }, "AB%1", "A" },
        KeyRow { { "PercentAtFour" }, "ABC%1", "AB" }, KeyRow { { "PercentFirst" }, "%1", "%1" },
        KeyRow { { "NoPercent" }, "Wheel", "Wheel" }, KeyRow { { "Empty" }, "", "" }),
    zubtest::RowName);

TEST(LinkKey, CustomPropertyAndRegularExpression)
{
    TFakeNode node(true, u"Wheel_%1"_s);
    node.properties[u"Zub/Nr"_s] = u"MAT-4711-X"_s;
    TLinkSource source;
    EXPECT_EQ(MatchedLinkKey(node, source), u"Wheel"_s);

    source.Section = u"Zub"_s;
    source.Key = u"Nr"_s;
    EXPECT_EQ(MatchedLinkKey(node, source), u"MAT-4711-X"_s);

    source.RegExValue = u"MAT-(\\d+)"_s;
    source.RegExGroup = 1;
    EXPECT_EQ(MatchedLinkKey(node, source), u"4711"_s);
    // the key before the expression stays the property
    EXPECT_EQ(LinkKeyBeforeRegEx(node, source), u"MAT-4711-X"_s);

    source.RegExValue = u"XYZ(\\d+)"_s;
    EXPECT_EQ(MatchedLinkKey(node, source), QString());
    source.RegExValue = u"(unclosed"_s;
    EXPECT_EQ(MatchedLinkKey(node, source), QString());
}

TEST(SelectionString, KindByLinkSourceAndLines)
{
    TLinkSource source;
    EXPECT_EQ(MakeSelectionString(source, u"Body\nWheel"_s, u"4711"_s),
        u"XVL1:\rPath=Body\nWheel\rValue=4711"_s);
    source.Section = u"S"_s;
    EXPECT_TRUE(MakeSelectionString(source, {}, {}).startsWith(u"XVL1:"_s));
    source.Key = u"K"_s;
    EXPECT_TRUE(MakeSelectionString(source, {}, {}).startsWith(u"XVL2:"_s));
}

namespace
{

// Root "Car" (a single root group) holding Body and Axle; Body holds Wheel
// (with a part "Tyre") and Door; Axle holds Hub.
class Tree : public ::testing::Test
{
protected:
    void SetUp() override
    {
        car = model.Add(nullptr, true, u"Car"_s);
        body = model.Add(car, true, u"Body"_s);
        axle = model.Add(car, true, u"Axle"_s);
        wheel = model.Add(body, true, u"Wheel_%1"_s);
        door = model.Add(body, true, u"Door"_s);
        tyre = model.Add(wheel, false, u"Tyre"_s);
        hub = model.Add(axle, true, u"Hub"_s);
    }

    QStringList Listed(const TLinkSource &source, TGroupListRule rule)
    {
        TGroupsWithPath groups;
        groups.Build(model.RootGroups(), source, rule);
        QStringList paths;
        for (int i = 0; i < groups.Count(); ++i)
            paths.append(groups.GetPath(i).replace(u'\n', u'/'));
        return paths;
    }

    TFakeModel model;
    TFakeNode *car, *body, *axle, *wheel, *door, *tyre, *hub;
};

} // namespace

TEST_F(Tree, GroupsWithPath_ImportLevelAndTopLevel)
{
    TLinkSource source;
    source.ImportLevel = 1;
    // the single root is a wrapper level: its two children use up the level
    EXPECT_EQ(Listed(source, TGroupListRule::SingleOnlyWithTopLevel),
        QStringList({ u"Car/Body"_s, u"Car/Axle"_s }));
    source.LinkTopLevel = true;
    EXPECT_EQ(Listed(source, TGroupListRule::SingleOnlyWithTopLevel),
        QStringList({ u"Car"_s, u"Car/Body"_s, u"Car/Axle"_s }));
    source.LinkTopLevel = false;
    source.ImportLevel = 2;
    // Hub is the single group of Axle: listed only with LinkTopLevel
    EXPECT_EQ(Listed(source, TGroupListRule::SingleOnlyWithTopLevel),
        QStringList({ u"Car/Body"_s, u"Car/Body/Wheel_%1"_s, u"Car/Body/Door"_s, u"Car/Axle"_s }));
    EXPECT_EQ(Listed(source, TGroupListRule::EveryGroup),
        QStringList({ u"Car"_s, u"Car/Body"_s, u"Car/Body/Wheel_%1"_s, u"Car/Body/Door"_s,
            u"Car/Axle"_s, u"Car/Axle/Hub"_s }));
    // an import level below 1 counts as 1
    source.ImportLevel = 0;
    EXPECT_EQ(Listed(source, TGroupListRule::SingleOnlyWithTopLevel).size(), 2);
}

TEST_F(Tree, AddLink_BindsByKeyAndPathOnce)
{
    TLinkSource source;
    source.ImportLevel = 2;
    T3DLinkBinder binder;
    binder.SetLinkSource(source);
    const QString info = MakeSelectionString(source, u"Car\nBody\nWheel_%1"_s, u"Wheel"_s);
    EXPECT_EQ(binder.AddLink(model, 0, u"Wheel"_s, info, u"Car\nBody\nWheel_%1"_s, u"Wheel"_s), 1);
    // the same key and extra info again binds nothing more
    EXPECT_EQ(binder.AddLink(model, 1, u"Wheel"_s, info, u"Car\nBody\nWheel_%1"_s, u"Wheel"_s), 0);
    // a path no listed group has binds nothing, though the key matches
    EXPECT_EQ(binder.AddLink(model, 2, u"Door"_s, u"x"_s, u"Elsewhere\nDoor"_s, u"Door"_s), 0);
    ASSERT_EQ(binder.Bindings().size(), 1u);
    EXPECT_EQ(binder.Bindings()[0].Object, wheel);
    EXPECT_EQ(binder.BindingsOfKeys({ u"WHEEL"_s }).size(), 1u);
    EXPECT_TRUE(binder.BindingsOfKeys({ u"WHEEL"_s }, Qt::CaseSensitive).empty());
}

TEST_F(Tree, AddLink_NewerPlayerBindsTheLastPathName)
{
    TLinkSource source;
    source.ImportLevel = 2;
    T3DLinkBinder binder;
    binder.SetLinkSource(source);
    binder.SetRules(TGroupListRule::EveryGroup, TLinkBindRule::LastPathName);
    EXPECT_EQ(binder.AddLink(model, 0, u"D"_s, u"i"_s, u"Car\nBody\nDoor"_s, u"?"_s), 1);
    // a single name (a top-level group) is not bound
    EXPECT_EQ(binder.AddLink(model, 1, u"C"_s, u"j"_s, u"Car"_s, u"Car"_s), 0);
    EXPECT_EQ(binder.Bindings()[0].Object, door);
}

TEST_F(Tree, Picks_FindTheNearestBoundAncestor)
{
    TLinkSource source;
    source.ImportLevel = 2;
    T3DLinkBinder binder;
    binder.SetLinkSource(source);
    binder.AddLink(model, 7, u"Body"_s, u"b"_s, u"Car\nBody"_s, u"Body"_s);

    // a pick on the part of the unbound Wheel: Body along the path
    QString path = u"Car\nBody\nWheel_%1\nTyre"_s;
    EXPECT_EQ(binder.FindBoundObject(tyre, path), body);
    EXPECT_EQ(path, u"Car"_s);
    // a path that leaves the tree finds nothing and hands back no path
    path = u"Other\nTyre"_s;
    EXPECT_EQ(binder.FindBoundObject(tyre, path), nullptr);
    EXPECT_TRUE(path.isEmpty());

    // hovering walks through single parents
    EXPECT_EQ(binder.BoundAncestor(tyre), body);
    EXPECT_EQ(binder.BoundAncestor(hub), nullptr);
    // a group used twice (two parents) ends the walk
    wheel->parents.append(axle);
    EXPECT_EQ(binder.BoundAncestor(tyre), nullptr);
}

TEST_F(Tree, HotspotSources_RowsOfListedGroupsWithKeys)
{
    TLinkSource source;
    source.ImportLevel = 2;
    source.RegExValue = u"^(W.*)$"_s;
    source.RegExGroup = 1;
    T3DLinkBinder binder;
    binder.SetLinkSource(source);
    const QList<T3DHotspotSource> rows = binder.HotspotSources(model);
    // only Wheel matches the expression; it is the second listed group
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].Key, u"Wheel"_s);
    EXPECT_EQ(rows[0].Position, 1);
    EXPECT_EQ(rows[0].ExtInfo, u"XVL1:\rPath=Car\nBody\nWheel_%1\rValue=Wheel"_s);
    EXPECT_EQ(binder.GroupsOfKey(model, u"Wheel"_s), QList<I3DNode *>({ wheel }));
}

namespace
{

struct RecordingLoad : I3DQueuedLoad {
    void StartLoad() override { ++starts; }
    int starts = 0;
};

} // namespace

TEST(LoadQueue, SecondWaitsForTheFirst)
{
    T3DLoadQueue queue;
    RecordingLoad first;
    RecordingLoad second;
    EXPECT_TRUE(queue.Add(&first));
    EXPECT_FALSE(queue.Add(&second));
    // the waiting gear leaving does not start anybody
    queue.Remove(&second, true);
    EXPECT_EQ(second.starts, 0);
    EXPECT_EQ(first.starts, 0) << "the head is not started again";
    queue.Add(&second);
    queue.Remove(&first, true);
    EXPECT_EQ(second.starts, 1);
    EXPECT_EQ(queue.Head(), &second);
    queue.Remove(&second, false);
    EXPECT_TRUE(queue.IsEmpty());
}

TEST(LoadQueue, WaitEndsByTimeOut)
{
    T3DLoadQueue queue;
    queue.SetTimeout(50ms);
    int steps = 0;
    EXPECT_FALSE(queue.WaitUntil([] { return false; }, [&steps] { ++steps; }));
    EXPECT_GT(steps, 0);
    EXPECT_TRUE(queue.WaitUntil([&steps] { return steps >= 3; }, [&steps] { ++steps; }));
}
