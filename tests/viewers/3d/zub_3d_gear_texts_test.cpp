// The JT part tree and picked names, the composer's selection texts,
// transparency, right-drag and render size, and the CGM viewer's isolating,
// named objects and capability by version.

#include "fake_3d_model.h"

#include "viewers/3d/zub_3d_gear_texts.h"
#include "viewers/3d/zub_3d_links.h"

#include "support/zub_test_support.h"

using namespace Qt::StringLiterals;
using zubtest::NamedRow;
using zubtest::TFakeModel;
using zubtest::TFakeNode;

TEST(ComposerSelection, MakeAndParse)
{
    const QString text = MakeCLitSelection({ u"a"_s, u"b"_s });
    EXPECT_EQ(text, u"<CLitSelection Name=\"\">a#b#</CLitSelection>"_s);
    EXPECT_EQ(MakeCLitSelection({}), QString());
    EXPECT_EQ(MakeCLitSelectionOf(u"7"_s), u"<CLitSelection Name=\"\">7#</CLitSelection>"_s);

    QStringList ids { u"kept"_s };
    ParseCLitSelection(text, ids);
    EXPECT_EQ(ids, QStringList({ u"kept"_s, u"a"_s, u"b"_s }));
    ParseCLitSelection(QString(), ids);
    ParseCLitSelection(u"<broken"_s, ids);
    EXPECT_EQ(ids.size(), 3);
    // an id with markup characters survives the round trip
    ids.clear();
    ParseCLitSelection(MakeCLitSelection({ u"a&b<c"_s }), ids);
    EXPECT_EQ(ids, QStringList({ u"a&b<c"_s }));
}

TEST(ComposerRules, AlphaDragAndRenderSize)
{
    EXPECT_EQ(ComposerAlpha(255, true), 85);
    EXPECT_EQ(ComposerAlpha(85, false), 255);
    EXPECT_EQ(ComposerAlpha(100, true), 33);
    EXPECT_EQ(ComposerAlpha(33, false), 99);
    EXPECT_EQ(ComposerAlpha(84, false), 252 > 249 ? 255 : 252);

    EXPECT_TRUE(IsComposerRightDrag({ 20, 20 }, { 30, 20 }));
    EXPECT_TRUE(IsComposerRightDrag({ 20, 20 }, { 20, 10 }));
    EXPECT_FALSE(IsComposerRightDrag({ 20, 20 }, { 29, 11 }));
    // without a recorded press there is no distance
    EXPECT_FALSE(IsComposerRightDrag({ 0, 20 }, { 300, 300 }));

    EXPECT_EQ(CapComposerRenderSize({ 4000, 4000 }), QSize(1000, 1000));
    EXPECT_EQ(CapComposerRenderSize({ 640, 4000 }), QSize(640, 1000));
}

TEST(IsoView, HidingFromVersion71)
{
    EXPECT_FALSE(IsoViewOffersHiding(u"7.0.9"_s));
    EXPECT_FALSE(IsoViewOffersHiding(u"6.12"_s));
    EXPECT_FALSE(IsoViewOffersHiding(QString()));
    EXPECT_TRUE(IsoViewOffersHiding(u"7.1"_s));
    EXPECT_TRUE(IsoViewOffersHiding(u"10.0"_s));
}

namespace
{

// Drawing with the assemblies A (a1, a2, a3) and B (b1, b2); a2 holds x, y.
class IsoTree : public ::testing::Test
{
protected:
    void SetUp() override
    {
        top = model.Add(nullptr, true, u"Top"_s);
        a = model.Add(top, true, u"A"_s);
        b = model.Add(top, true, u"B"_s);
        c = model.Add(top, true, u"C"_s);
        a1 = model.Add(a, true, u"a1"_s);
        a2 = model.Add(a, true, u"a2"_s);
        a3 = model.Add(a, true, u"same"_s);
        b1 = model.Add(b, true, u"b1"_s);
        b2 = model.Add(b, true, u"same"_s);
        x = model.Add(a2, true, u"x"_s);
        y = model.Add(a2, true, u"y"_s);
    }

    QStringList Hidden() const
    {
        QStringList names;
        for (const auto &node : model.nodes) {
            if (!node->visible)
                names.append(node->name);
        }
        return names;
    }

    TFakeModel model;
    TFakeNode *top, *a, *b, *c, *a1, *a2, *a3, *b1, *b2, *x, *y;
};

} // namespace

TEST_F(IsoTree, Isolate_KeepsTheBranchesOfTheObjects)
{
    IsolateObjects({ x, b1 });
    EXPECT_EQ(Hidden(), QStringList({ u"C"_s, u"a1"_s, u"same"_s, u"same"_s, u"y"_s }));
    // isolating again shows the hidden siblings on the new chain; branches
    // off the chain (b2 below the now hidden B) stay as they were
    IsolateObjects({ a3 });
    EXPECT_EQ(Hidden(), QStringList({ u"B"_s, u"C"_s, u"a1"_s, u"a2"_s, u"same"_s, u"y"_s }));
    EXPECT_FALSE(b2->visible);
    EXPECT_TRUE(a3->visible);
    EXPECT_TRUE(top->visible);
}

TEST_F(IsoTree, ALinkBindsEveryObjectOfItsName)
{
    EXPECT_EQ(ObjectsNamed(model, u"same"_s), QList<I3DNode *>({ a3, b2 }));
    T3DLinkBinder binder;
    binder.SetRules(TGroupListRule::EveryGroup, TLinkBindRule::ValueName);
    EXPECT_EQ(binder.AddLink(model, 0, u"K"_s, u"i"_s, QString(), u"same"_s), 2);
    EXPECT_EQ(binder.BindingsOfKeys({ u"K"_s }).size(), 2u);
}

namespace
{

// A JT model below its root: Engine (a single part) holding Block and
// Head; Block holds Piston~1 (a name with "~") and Ring.
class JtTree : public ::testing::Test
{
protected:
    void SetUp() override
    {
        engine = model.Add(nullptr, true, u"Engine"_s);
        block = model.Add(engine, true, u"Block"_s);
        head = model.Add(engine, true, u"Head"_s);
        piston = model.Add(block, true, u"Piston~1"_s);
        ring = model.Add(block, true, u"Ring"_s);
        block->properties[u"/PartNo"_s] = u"4711"_s;
        piston->properties[u"/PartNo"_s] = u"4712"_s;
    }

    QStringList Rows(const TLinkSource &source)
    {
        T3DLinkBinder binder;
        binder.SetLinkSource(source);
        binder.SetRules(TGroupListRule::JtPartTree, TLinkBindRule::KeyAndPath);
        QStringList rows;
        const QList<T3DHotspotSource> sources = binder.HotspotSources(model);
        for (const T3DHotspotSource &row : sources)
            rows.append(row.Key);
        return rows;
    }

    TFakeModel model;
    TFakeNode *engine, *block, *head, *piston, *ring;
};

} // namespace

TEST_F(JtTree, Walk_SingleRootChildAndCustomProperty)
{
    TLinkSource source;
    source.ImportLevel = 1;
    // the single child of the root gives no row without LinkTopLevel
    EXPECT_EQ(Rows(source), QStringList({ u"Block"_s, u"Head"_s }));
    source.LinkTopLevel = true;
    EXPECT_EQ(Rows(source), QStringList({ u"Engine"_s, u"Block"_s, u"Head"_s }));
    source.LinkTopLevel = false;
    source.ImportLevel = 2;
    EXPECT_EQ(Rows(source), QStringList({ u"Block"_s, u"Piston~1"_s, u"Ring"_s, u"Head"_s }));
    // keys from the custom property: parts without it give no row
    source.Key = u"PartNo"_s;
    EXPECT_EQ(Rows(source), QStringList({ u"4711"_s, u"4712"_s }));
}

TEST(JtPick, NamesWithTildeAreReassembled)
{
    const QSet<QString> names { u"Piston~1"_s, u"Ring"_s, u"A~B~C"_s };
    EXPECT_EQ(JtPickedNames(u"x~2~Piston~1~Ring~End_SelectedObjs~|~Tail"_s, names),
        QStringList({ u"Piston~1"_s, u"Ring"_s }));
    EXPECT_EQ(JtPickedNames(u"x~2~A~B~C"_s, names), QStringList({ u"A~B~C"_s }));
    // an unknown name takes the rest up to "|"
    EXPECT_EQ(JtPickedNames(u"x~2~Q~R~|~Ring"_s, names), QStringList({ u"Q~R"_s }));
    EXPECT_TRUE(JtPickedNames(u"x~2"_s, names).isEmpty());
}
