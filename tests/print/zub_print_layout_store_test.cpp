// Layout nodes and the layout store: trees written to a real project file
// under PRINT and read back, unknown classes, gaps, the order of layouts,
// the replacement of the stored branch, copies and comparisons of trees.

#include "print_layout_test_nodes.h"

#include "support/zub_test_support.h"

using namespace Qt::StringLiterals;
using namespace printtest;

namespace
{

// Fixture for tests that work on real project files. Most of them open the file a second time by
// its path to check a result, so they see what reached the disk and not what the writing object
// still holds in memory.
class LayoutStore : public testing::Test
{
protected:
    // Loading creates nodes by their stored class name and skips names it doesn't know, so the
    // test classes must be registered before a test loads anything.
    void SetUp() override { RegisterTestClasses(); }

    // A layout with pages of the names.
    static TTestLayoutRoot *AddLayout(
        TPrintConfigList &list, const QString &name, const QStringList &pages)
    {
        // The list owns the layout and the layout owns its pages; the tests use the returned
        // pointer but free a layout only where removal itself is tested.
        auto *layout = new TTestLayoutRoot(&list);
        layout->Name->Value = name;
        for (const QString &page : pages)
            (new TTestLayoutPage(layout))->Name->Value = page;
        return layout;
    }

    // Names come in the order the list holds them, so a comparison with the result checks the
    // sorting as well as the content.
    static QStringList LayoutNames(const TPrintConfigList &list)
    {
        QStringList names;
        for (int i = 0; i < list.GetLayoutCount(); ++i)
            names << TPrintConfigList::LayoutName(*list.GetLayout(i));
        return names;
    }

    // Looks one level down only; deeper nodes don't appear in the result.
    static QStringList ChildNames(const TPrintConfigBaseObject &node)
    {
        QStringList names;
        for (int i = 0; i < node.GetChildCount(); ++i)
            names << TPrintConfigList::LayoutName(*node.GetChild(i));
        return names;
    }

    // Writes the keys into a fresh project file; its path.
    static QString ProjectWith(const QList<std::pair<QString, QString>> &keys)
    {
        // The keys go in as plain strings, without SaveLayouts, so a test can store forms a list
        // would not write itself, such as a gap in the numbering or an unknown class. The project
        // object ends with this function, before the caller opens the file.
        const QString path = NewProjectFile();
        auto config = OpenProject(path);
        config->BeginUpdate();
        for (const auto &[key, value] : keys)
            config->WriteString(key, value);
        config->EndUpdate();
        return path;
    }
};

TEST_F(LayoutStore, RoundTrip_ThroughTheProjectFile)
{
    const QString path = NewProjectFile();
    TPrintConfigList saved(nullptr);
    // The layouts are added as b, A, a, which is neither the sorted nor the reverse order.
    TTestLayoutRoot *b = AddLayout(saved, u"b"_s, { u"cover"_s, u"parts"_s });
    b->Unit->Value = MassSystemInch;
    TTestLayoutRoot *first = AddLayout(saved, u"A"_s, { u"one"_s });
    // The cast holds because AddLayout creates nothing but TTestLayoutPage below a layout.
    auto *page = static_cast<TTestLayoutPage *>(first->GetChild(0));
    page->Counter->Style = 3;
    page->Rotation->SetFlagValue(1);
    page->Fill->Active = true;
    page->Fill->Space = 12.5;
    page->Setup->Name = u"Plotter"_s;
    page->Setup->DataB64 = u"PD94bWw+"_s;
    page->Height->Value = 254;
    AddLayout(saved, u"a"_s, {});
    // The opened project is a temporary that ends with this statement, so the load below starts
    // from a newly opened file.
    saved.SaveLayouts(*OpenProject(path));

    TPrintConfigList loaded(nullptr);
    loaded.LoadLayouts(*OpenProject(path));
    // Upper-case names in order; equal names keep their stored order.
    EXPECT_EQ(LayoutNames(loaded), (QStringList { u"A"_s, u"a"_s, u"b"_s }));
    // IsEqual takes the order of children into account, so this holds only if both lists now stand
    // in the same order, although the saved one was filled as b, A, a.
    EXPECT_TRUE(loaded.IsEqual(saved));
    EXPECT_EQ(ChildNames(*loaded.GetLayout(2)), (QStringList { u"cover"_s, u"parts"_s }));
    // Index 0 is layout A after sorting, the one whose page had its properties changed.
    auto *loadedPage = static_cast<TTestLayoutPage *>(loaded.GetLayout(0)->GetChild(0));
    EXPECT_DOUBLE_EQ(loadedPage->Fill->Space, 12.5);
    // The flag value 1 set before saving shows as this text after loading.
    EXPECT_EQ(loadedPage->Rotation->GetFlagText(), u"[ROT 900]"_s);
    EXPECT_EQ(loadedPage->Setup->DataB64, u"PD94bWw+"_s);
}

TEST_F(LayoutStore, StoredLayoutsBAndA_LoadAsAThenB)
{
    // The stored numbering contradicts the names: o1 is b and o2 is A. Sorting therefore has to
    // happen on loading too, as files may hold layouts in another order. Only class and name are
    // stored, so the other properties must cope with missing keys.
    const QString path = ProjectWith({ { u"PRINT\\ClassName"_s, u"TPrintConfigList"_s },
        { u"PRINT\\Objects\\o1\\ClassName"_s, u"TTestLayoutRoot"_s },
        { u"PRINT\\Objects\\o1\\Name"_s, u"b"_s },
        { u"PRINT\\Objects\\o2\\ClassName"_s, u"TTestLayoutRoot"_s },
        { u"PRINT\\Objects\\o2\\Name"_s, u"A"_s } });
    TPrintConfigList list(nullptr);
    list.LoadLayouts(*OpenProject(path));
    EXPECT_EQ(LayoutNames(list), (QStringList { u"A"_s, u"b"_s }));
}

TEST_F(LayoutStore, UnregisteredClass_IsSkippedAndTheOthersCloseUp)
{
    const QString layout = u"PRINT\\Objects\\o1"_s;
    // The unknown class sits between two known ones, so the test tells skipping one node from
    // stopping at it.
    const QString path = ProjectWith({ { u"PRINT\\ClassName"_s, u"TPrintConfigList"_s },
        { layout + u"\\ClassName"_s, u"TTestLayoutRoot"_s },
        { layout + u"\\Objects\\o1\\ClassName"_s, u"TTestLayoutPage"_s },
        { layout + u"\\Objects\\o1\\Name"_s, u"first"_s },
        { layout + u"\\Objects\\o2\\ClassName"_s, u"TPrintFromANewerVersion"_s },
        { layout + u"\\Objects\\o2\\Name"_s, u"unknown"_s },
        { layout + u"\\Objects\\o3\\ClassName"_s, u"TTestLayoutPage"_s },
        { layout + u"\\Objects\\o3\\Name"_s, u"third"_s } });
    auto config = OpenProject(path);
    TPrintConfigList list(nullptr);
    list.LoadLayouts(*config);
    ASSERT_EQ(list.GetLayoutCount(), 1);
    EXPECT_EQ(ChildNames(*list.GetLayout(0)), (QStringList { u"first"_s, u"third"_s }));

    // Saving numbers the children anew: "third" was loaded from o3 and is written as o2. The old
    // o3 must disappear with the replaced branch, or the next load would find a third child.
    list.SaveLayouts(*config);
    auto reopened = OpenProject(path);
    EXPECT_EQ(reopened->ReadSubKeys(layout + u"\\Objects"_s), (QStringList { u"o1"_s, u"o2"_s }));
    EXPECT_EQ(reopened->ReadString(layout + u"\\Objects\\o2\\Name"_s, {}), u"third"_s);
    // The search runs over the raw bytes of the file, so it also finds remains that reading by key
    // would not reach.
    EXPECT_FALSE(zubtest::ReadBytes(path).contains("TPrintFromANewerVersion"));
}

TEST_F(LayoutStore, GapInTheChildren_EndsLoading)
{
    const QString layout = u"PRINT\\Objects\\o1"_s;
    // o2 is missing here, while PRINT itself has no class name, which doesn't keep the layouts
    // from loading.
    const QString path = ProjectWith({ { layout + u"\\ClassName"_s, u"TTestLayoutRoot"_s },
        { layout + u"\\Objects\\o1\\ClassName"_s, u"TTestLayoutPage"_s },
        { layout + u"\\Objects\\o3\\ClassName"_s, u"TTestLayoutPage"_s } });
    TPrintConfigList list(nullptr);
    list.LoadLayouts(*OpenProject(path));
    ASSERT_EQ(list.GetLayoutCount(), 1);
    // Children are looked up by consecutive numbers, so the missing o2 ends the search and o3 is
    // never reached. An unknown class is different: its number exists, and loading goes on behind
    // it.
    EXPECT_EQ(list.GetLayout(0)->GetChildCount(), 1);
}

TEST_F(LayoutStore, NoStoredLayouts_GiveAnEmptyList)
{
    const QString path = NewProjectFile();
    TPrintConfigList list(nullptr);
    // Nothing was saved before, and loading must manage without a stored branch and without an
    // exception.
    list.LoadLayouts(*OpenProject(path));
    EXPECT_EQ(list.GetLayoutCount(), 0);
}

TEST_F(LayoutStore, RemovedLayouts_LeaveNoTrace)
{
    const QString path = NewProjectFile();
    {
        TPrintConfigList list(nullptr);
        AddLayout(list, u"Catalogue"_s, { u"CoverPage"_s, u"Index"_s });
        AddLayout(list, u"Orders"_s, { u"OrderPage"_s });
        AddLayout(list, u"Parts"_s, { u"PartsPage"_s });
        list.SaveLayouts(*OpenProject(path));
    }
    auto config = OpenProject(path);
    TPrintConfigList list(nullptr);
    list.LoadLayouts(*config);
    // Deleting a node also takes it out of its owner. Catalogue was at 0, so Orders moves to 0 and
    // Parts to 1, which is the index used next.
    delete list.GetLayout(0);
    // The second way to remove a layout: ReleaseChild hands the ownership to the caller, and reset
    // destroys the node.
    list.ReleaseChild(list.GetLayout(1)).reset();
    list.SaveLayouts(*config);

    auto reopened = OpenProject(path);
    EXPECT_EQ(reopened->ReadSubKeys(u"PRINT\\Objects"_s), QStringList { u"o1"_s });
    const QByteArray bytes = zubtest::ReadBytes(path);
    for (const char *gone : { "Catalogue", "CoverPage", "Index", "Parts" })
        EXPECT_FALSE(bytes.contains(gone)) << gone;
    // The counterpart to the loop above: it shows that names can be found in the raw bytes at all,
    // so their absence there means something.
    EXPECT_TRUE(bytes.contains("OrderPage"));
}

TEST_F(LayoutStore, FailingWrite_KeepsTheStoredLayouts)
{
    const QString path = NewProjectFile();
    {
        TPrintConfigList list(nullptr);
        AddLayout(list, u"Catalogue"_s, { u"CoverPage"_s });
        list.SaveLayouts(*OpenProject(path));
    }
    // The complete file content is kept, so even a partly written branch would show as a
    // difference.
    const QByteArray before = zubtest::ReadBytes(path);
    auto config = OpenProject(path);
    TPrintConfigList list(nullptr);
    list.LoadLayouts(*config);
    // The layouts are about to change: a new layout sorted first, and a
    // node whose write fails.
    AddLayout(list, u"Another"_s, { u"NewPage"_s });
    new TTestFailingNode(list.GetLayout(1));
    // The exception has to reach the caller; a save that swallowed it would look successful.
    EXPECT_THROW(list.SaveLayouts(*config), QKException);

    EXPECT_EQ(zubtest::ReadBytes(path), before);
    TPrintConfigList again(nullptr);
    // This reads through the same project object that failed to save. Its state in memory must be
    // the old one as well, not just the file.
    again.LoadLayouts(*config);
    EXPECT_EQ(LayoutNames(again), QStringList { u"Catalogue"_s });
    EXPECT_EQ(ChildNames(*again.GetLayout(0)), QStringList { u"CoverPage"_s });
}

TEST_F(LayoutStore, WriteVariant_ReceivesTheLayouts)
{
    const QString path = NewProjectFile();
    {
        TPrintConfigList list(nullptr);
        AddLayout(list, u"Base"_s, {});
        list.SaveLayouts(*OpenProject(path));
    }
    auto config = OpenProject(path);
    // WriteVariant directs writing, while Variant further down selects what is read; a reader that
    // sets neither gets the base branch.
    config->WriteVariant = u"Work"_s;
    TPrintConfigList list(nullptr);
    AddLayout(list, u"Variant"_s, { u"p"_s });
    list.SaveLayouts(*config);

    TPrintConfigList base(nullptr);
    base.LoadLayouts(*OpenProject(path));
    EXPECT_EQ(LayoutNames(base), QStringList { u"Base"_s });
    auto reader = OpenProject(path);
    reader->Variant = u"Work"_s;
    TPrintConfigList variant(nullptr);
    variant.LoadLayouts(*reader);
    // The variant's layouts stand in for the base ones and are not mixed with them: "Base" does
    // not appear here.
    EXPECT_EQ(LayoutNames(variant), QStringList { u"Variant"_s });
}

TEST_F(LayoutStore, AdditionalName_CreatesTheClassAndStoresItsOwnName)
{
    // The same class gets a second name with its own flag. The two entries stay apart: 0 under the
    // additional name, 1 under the class's own.
    RegisterPrintClass<TTestLayoutPage>(0, u"TTestLayoutPageVariant"_s);
    EXPECT_EQ(FindPrintClass(u"TTestLayoutPageVariant"_s)->Flag, 0);
    EXPECT_EQ(FindPrintClass(u"TTestLayoutPage"_s)->Flag, 1);
    EXPECT_TRUE(IsPrintClassOf<TTestLayoutPage>(u"TTestLayoutPageVariant"_s));
    EXPECT_FALSE(IsPrintClassOf<TTestLayoutRoot>(u"TTestLayoutPageVariant"_s));
    EXPECT_FALSE(IsPrintClassOf<TPrintConfigBaseObject>(u"TUnknown"_s));
    // An unknown name gives null and no exception, so callers have to check the result.
    EXPECT_EQ(CreatePrintObject(u"TUnknown"_s, nullptr), nullptr);

    const QString path = NewProjectFile();
    TPrintConfigList list(nullptr);
    auto *layout = new TTestLayoutRoot(&list);
    // The layout given as owner keeps the new object, so only the pointer is tested here.
    ASSERT_NE(CreatePrintObject(u"TTestLayoutPageVariant"_s, layout), nullptr);
    list.SaveLayouts(*OpenProject(path));
    // The object was created by the additional name but stores its class's own name, so a stored
    // additional name is gone after the next save.
    EXPECT_EQ(OpenProject(path)->ReadString(u"PRINT\\Objects\\o1\\Objects\\o1\\ClassName"_s, {}),
        u"TTestLayoutPage"_s);
}

// --- nodes ------------------------------------------------------------------------

class LayoutNodes : public LayoutStore
{
};

TEST_F(LayoutNodes, Clone_CopiesTheSubtreeIndependently)
{
    TPrintConfigList list(nullptr);
    TTestLayoutRoot *layout = AddLayout(list, u"L"_s, { u"p"_s });
    auto *page = static_cast<TTestLayoutPage *>(layout->GetChild(0));
    for (const QString &name : { u"x"_s, u"y"_s, u"z"_s })
        (new TTestLayoutPage(page))->Name->Value = name;

    // CloneUnowned returns a copy without an owner, which the caller has to hold; Clone below
    // attaches its copy to the owner it is given.
    const std::unique_ptr<TPrintConfigBaseObject> copy = page->CloneUnowned();
    EXPECT_EQ(copy->GetChildCount(), 3);
    EXPECT_TRUE(copy->IsEqual(*page));
    // Changing a child of the copy must leave the original's children alone, which fails if the
    // two share nodes.
    static_cast<TTestLayoutPage *>(copy->GetChild(0))->Name->Value = u"changed"_s;
    EXPECT_EQ(ChildNames(*page), (QStringList { u"x"_s, u"y"_s, u"z"_s }));
    EXPECT_FALSE(copy->IsEqual(*page));

    TPrintConfigBaseObject *owned = page->Clone(layout);
    EXPECT_EQ(layout->GetChildCount(), 2);
    EXPECT_EQ(owned->Owner(), layout);
    // The children are still the same, only x and y have changed places, and that alone makes the
    // trees unequal.
    owned->ExchangeChildren(0, 1);
    EXPECT_FALSE(owned->IsEqual(*page));
}

TEST_F(LayoutNodes, ExchangeChildren_OutsideTheListChangesNothing)
{
    TPrintConfigList list(nullptr);
    TTestLayoutRoot *layout = AddLayout(list, u"L"_s, { u"a"_s, u"b"_s, u"c"_s });
    // With three children the valid indexes are 0 to 2: equal indexes, one past the end and a
    // negative one are all ignored without an exception.
    layout->ExchangeChildren(2, 2);
    layout->ExchangeChildren(0, 3);
    layout->ExchangeChildren(-1, 0);
    EXPECT_EQ(ChildNames(*layout), (QStringList { u"a"_s, u"b"_s, u"c"_s }));
    // The two ends change places and b stays in the middle, so this is a swap and not a move that
    // shifts the nodes between.
    layout->ExchangeChildren(0, 2);
    EXPECT_EQ(ChildNames(*layout), (QStringList { u"c"_s, u"b"_s, u"a"_s }));
    EXPECT_EQ(layout->CountChildrenOfClass<TTestLayoutPage>(), 3);
    EXPECT_EQ(layout->GetChildOfClass<TTestLayoutRoot>(0), nullptr);
}

// The run's passes over the tree reach every node below the one asked.
TEST_F(LayoutNodes, ArrangeAndAdjustSize_ReachEveryNodeBelow)
{
    struct TCountingNode : TPrintConfigBaseObject {
        using TPrintConfigBaseObject::TPrintConfigBaseObject;
        QString ClassName() const override { return u"TCountingNode"_s; }
        void Arrange() override
        {
            // Each override counts and then calls the base method, which carries the pass on to
            // the children.
            ++Arranged;
            TPrintConfigBaseObject::Arrange();
        }
        void AdjustSize() override
        {
            ++Adjusted;
            TPrintConfigBaseObject::AdjustSize();
        }
        int Arranged = 0;
        int Adjusted = 0;
    };
    TTestLayoutPage page(nullptr);
    // The counting nodes hang two levels down, so a pass that served direct children only would
    // leave them at 0.
    auto *middle = new TTestLayoutPage(&page);
    auto *first = new TCountingNode(middle);
    auto *second = new TCountingNode(middle);
    page.Arrange();
    // Arrange runs once and AdjustSize twice, so different counts show that neither pass triggers
    // the other.
    page.AdjustSize();
    page.AdjustSize();
    for (const TCountingNode *node : { first, second }) {
        EXPECT_EQ(node->Arranged, 1);
        EXPECT_EQ(node->Adjusted, 2);
    }
}

TEST_F(LayoutNodes, FindProperty_CountsLetterCase)
{
    TTestLayoutPage page(nullptr);
    // The property is found by its stored name, which differs from the member's name, and the
    // result is the member itself and not a copy.
    EXPECT_EQ(page.FindProperty(u"PageCounter"_s), page.Counter);
    EXPECT_EQ(page.FindProperty(u"pagecounter"_s), nullptr);
}

TEST_F(LayoutNodes, QuestionsWithoutALayoutAbove_RaiseTheirErrors)
{
    TTestLayoutPage page(nullptr);
    // Written out as try and catch because the message is compared too, not just the type of the
    // exception.
    try {
        page.Config();
        ADD_FAILURE() << "no exception";
    } catch (const QKException &e) {
        EXPECT_EQ(GetExceptionMessage(e), u"Kann kein gültiges ZubConfig-Object ermitteln"_s);
    }
    EXPECT_THROW(page.ActPageIsRight(), QKException);
    // These questions have an answer even without a layout above: they return a default where
    // Config and ActPageIsRight throw.
    EXPECT_EQ(page.GetLayoutKind(), -1);
    EXPECT_EQ(page.GetDataFieldOptions(nullptr), 0x1FFBu);
    EXPECT_EQ(page.MassSystem(), MassSystemCm);

    const QString path = NewProjectFile();
    auto config = OpenProject(path);
    // The list keeps a pointer to the project, so the project is declared first and outlives it.
    TPrintConfigList list(nullptr, config.get());
    TTestLayoutRoot *layout = AddLayout(list, u"L"_s, { u"p"_s });
    layout->Unit->Value = MassSystemInch;
    EXPECT_EQ(&layout->GetChild(0)->Config(), config.get());
    // The page has no unit of its own here; the answer comes from the layout above it.
    EXPECT_EQ(layout->GetChild(0)->MassSystem(), MassSystemInch);
}

TEST_F(LayoutNodes, BoolWithParent_FollowsTheLayoutWhileItHoldsTheOldValue)
{
    TPrintConfigList list(nullptr);
    auto *layout = new TTestLayoutRoot(&list);
    layout->Landscape->Value = true;
    auto *page = new TTestLayoutPage(layout);
    auto *ownValue = new TTestLayoutPage(layout);
    auto *inner = new TTestLayoutPage(page);
    EXPECT_TRUE(page->Landscape->Value);
    ownValue->Landscape->Value = false;

    // The old value has to be copied before the change, since propagation compares each child with
    // it to decide whether the child still follows.
    const std::unique_ptr<TPrintProperty> old = layout->Landscape->Clone();
    layout->Landscape->Value = false;
    // page and inner still hold the old true and take over false, inner through page. ownValue was
    // set apart before and no longer matches the old value.
    layout->Landscape->PropagateToChildren(*old);
    EXPECT_FALSE(page->Landscape->Value);
    EXPECT_FALSE(inner->Landscape->Value);
    EXPECT_FALSE(ownValue->Landscape->Value);
}

} // namespace
