// The assembly tree and the assembly picker on a copy of the demo catalogue
// in a real H2 database, with a small structure of our own:
//   TA: TB (row 10), TP (row 20), TF (row 30, K_POS "HIDE"), a part (row 40)
//   TB: TC (row 10), a part
//   TC: a part;  TP: two parts only;  TF: a part
//   TR: TS (row 10), a part;  TS: TR (row 10)
// Every change of the tree model is checked by QAbstractItemModelTester.

#include "authoring/zub_keldmar_clipboard.h"
#include "catalogue/zub_dbs_exe.h"
#include "catalogue/zub_filter.h"
#include "model/zub_navigation_path.h"
#include "model/zub_record.h"
#include "catalogue/zub_vis_object.h"
#include "config/zub_config.h"
#include "config/zub_user_settings.h"
#include "dialog_driver.h"
#include "partslist/widgets/zub_select_baugruppe.h"
#include "partslist/widgets/zub_tree_view.h"
#include "support/zub_test_files.h"
#include "ui/zub_translate.h"
#include "zub_demo_h2.h"
#include "zub_test_assemblies.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QDialog>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace
{

// Builds a small assembly structure in the catalogue copy and drives the tree widget and the modal
// picker over it. SetUp writes heads and rows and prepares the host form; a test then calls
// NewTree, which fills m_tree and must come before RootNode. The tests look at the model's nodes
// directly, because what matters is when children are read: on opening, on refresh, or not yet.
// Several of them write new rows while a tree is alive and check whether the tree notices. The
// picker tests open their own tree inside the dialog and use just the host and the structure from
// here.
class AssemblyTree : public zubtest::TDemoH2Test
{
protected:
    void SetUp() override
    {
        // A failed ASSERT returns only from the function it stands in, so the macro is needed to
        // stop this SetUp when the base class could not set up the database.
        ASSERT_NO_FATAL_FAILURE(TDemoH2Test::SetUp());
        ASSERT_TRUE(m_assemblies.Init(dbs));

        // one write transaction: each write of its own takes the catalogue's
        // write lock and reopens the database for writing
        dbs.StartTransaction();
        // All heads are written before the first row, so a row may name an assembly whose own rows
        // come later, as TR and TS do with each other.
        for (const QString &module : { u"TA"_s, u"TB"_s, u"TC"_s, u"TP"_s, u"TF"_s, u"TR"_s, u"TS"_s })
            m_assemblies.AddHead(module);
        m_assemblies.AddRow(u"TA"_s, u"00010"_s, u"TB"_s);
        m_assemblies.AddRow(u"TA"_s, u"00020"_s, u"TP"_s);
        // The mark alone hides nothing. TF disappears once HideMarkedRows has been called and the
        // tree was made with useFilter; the other tests therefore count TF as a normal child.
        m_assemblies.AddRow(u"TA"_s, u"00030"_s, u"TF"_s, u"HIDE"_s);
        // An empty last argument makes the row a part. The tree leaves such rows out, so TA has
        // four rows but three child nodes.
        m_assemblies.AddRow(u"TA"_s, u"00040"_s, QString());
        m_assemblies.AddRow(u"TB"_s, u"00010"_s, u"TC"_s);
        m_assemblies.AddRow(u"TB"_s, u"00020"_s, QString());
        m_assemblies.AddRow(u"TC"_s, u"00010"_s, QString());
        m_assemblies.AddRow(u"TP"_s, u"00010"_s, QString());
        m_assemblies.AddRow(u"TP"_s, u"00020"_s, QString());
        m_assemblies.AddRow(u"TF"_s, u"00010"_s, QString());
        m_assemblies.AddRow(u"TR"_s, u"00010"_s, u"TS"_s);
        m_assemblies.AddRow(u"TS"_s, u"00010"_s, u"TR"_s);
        m_assemblies.AddRow(u"TR"_s, u"00020"_s, QString());
        dbs.Commit();

        demo.Attach(m_host);
        m_host.SetUserSettings(&m_settings);
    }

    // Makes a tree below the given root and remembers it in m_tree. A depthLimit of -1 sets no
    // limit, while 2 stops below the root's children. After a second call RootNode and m_tester
    // belong to the newer tree.
    TFormZubTreeView &NewTree(const QString &root = u"TA"_s, int depthLimit = -1,
        bool useFilter = false)
    {
        m_tree = new TFormZubTreeView(&m_host);
        // The tester is attached before SetRoot so that the first filling of the model is checked
        // too. In Fatal mode a broken model rule ends the whole test program, not just the running
        // test.
        m_tester = std::make_unique<QAbstractItemModelTester>(
            m_tree->Model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
        // SetRoot already reads the root's children, so the filter flag has to be set before it to
        // take part in that read.
        m_tree->SetUseDisplayFilter(useFilter);
        // The catalogue root "0" is passed without a version; real assemblies get the version the
        // test structure was written with.
        m_tree->SetRoot(root, root == u"0"_s ? QString() : m_version, u"Root"_s, depthLimit);
        return *m_tree;
    }

    // Turns a node's children into comparable text: "..." for a placeholder, the caption for a
    // recursion marker, otherwise the assembly number. A result of {"..."} thus means that the
    // children are not read yet, and an empty list means that the node has nothing to open. TB
    // gives {"..."} at first and {"TC"} once opened.
    static QStringList Children(const TZubTreeNode *node)
    {
        QStringList names;
        for (int i = 0; i < node->ChildCount(); ++i) {
            const TZubTreeNode *child = node->Child(i);
            names.append(child->Kind == TZubTreeNode::Placeholder ? u"..."_s
                    : child->Kind == TZubTreeNode::Marker      ? child->Record.Caption
                                                               : child->Record.K_SACH);
        }
        return names;
    }

    TZubTreeNode *RootNode() const { return RootNodeOf(*m_tree); }
    // The model's Top node is a container above the visible root, which is its first child. Don't
    // call this while the database is closed, since Top has no children then.
    static TZubTreeNode *RootNodeOf(const TFormZubTreeView &tree)
    {
        return tree.Model()->Top()->Child(0);
    }

    // Runs the idle work to its end and returns the number of calls it took, at least 1. The flag
    // is set to true before every call, so DoIdle has to clear it when work remains. After 9999
    // calls it gives up with -1, so endless idle work fails a test instead of hanging it.
    static int IdleUntilDone(TFormZubTreeView &tree)
    {
        for (int calls = 1; calls < 10000; ++calls) {
            bool done = true;
            tree.DoIdle(done);
            if (done)
                return calls;
        }
        return -1;
    }

    // Declared before m_host and so destroyed after it, because the host is given the address of
    // these settings.
    TZubUserSettings m_settings;
    TZubForm m_host;
    TFormZubTreeView *m_tree = nullptr;
    // Declared after m_host, so the tester is gone before the host is destroyed.
    std::unique_ptr<QAbstractItemModelTester> m_tester;
    partslisttest::TTestAssemblies m_assemblies;
    // A reference, not a copy: it is bound before SetUp calls Init and shows whatever Version
    // holds at the time of use.
    const QString &m_version = m_assemblies.Version;
};

TEST_F(AssemblyTree, ChildrenAreReadOnlyOnExpand)
{
    TFormZubTreeView &tree = NewTree();
    ASSERT_EQ(tree.Model()->Top()->ChildCount(), 1);
    TZubTreeNode *root = RootNode();
    // an assembly with a head row is captioned by its heading, not the text given
    EXPECT_TRUE(root->Record.CaptionKnown);
    EXPECT_NE(root->Record.Caption, u"Root"_s);
    // No parts list row leads to the root, so its row number is "0" instead of a five-digit one.
    EXPECT_EQ(root->Record.K_LFDNR, u"0"_s);
    // the root is open: its sub-assemblies in row order, parts left out
    EXPECT_EQ(Children(root), QStringList({ u"TB"_s, u"TP"_s, u"TF"_s }));
    TZubTreeNode *b = root->Child(0);
    // A node's record describes the row that holds it: K_VARI is the parent assembly and K_LFDNR
    // the row there, while K_SACH is the assembly itself.
    EXPECT_EQ(b->Record.K_VARI, u"TA"_s);
    EXPECT_EQ(b->Record.K_LFDNR, u"00010"_s);
    // nothing below the first level is read yet
    EXPECT_EQ(Children(b), QStringList({ u"..."_s }));
    // TB, TP and TF are each still waiting for the idle test that finds out whether they have
    // sub-assemblies.
    EXPECT_EQ(tree.PendingChildrenCount(), 3);

    tree.ExpandNode(b);
    EXPECT_TRUE(tree.TreeView()->isExpanded(tree.Model()->IndexOf(b)));
    EXPECT_EQ(Children(b), QStringList({ u"TC"_s }));
    EXPECT_EQ(Children(b->Child(0)), QStringList({ u"..."_s }));

    // the view's own expansion reads the same way
    TZubTreeNode *c = b->Child(0);
    // This goes through the view instead of ExpandNode, as a user's click on the expand button
    // would, and the node's Expanded flag must follow.
    tree.TreeView()->expand(tree.Model()->IndexOf(c));
    EXPECT_TRUE(c->Expanded);
    EXPECT_TRUE(Children(c).isEmpty()) << "a part-only assembly opened early shows no children";
}

TEST_F(AssemblyTree, IdleWorkRemovesTheExpandButtonOfPartOnlyAssembliesAndCompletesCaptions)
{
    TFormZubTreeView &tree = NewTree();
    TZubTreeNode *root = RootNode();
    tree.TreeView()->resize(300, 400);
    // This "..." is the text the model shows for a caption that is not known yet. It has nothing
    // to do with the placeholder child that Children also writes as "...".
    EXPECT_EQ(tree.Model()->data(tree.Model()->IndexOf(root->Child(1))).toString(), u"..."_s);
    EXPECT_GT(tree.PendingCaptionCount(), 0);
    // More than one call is expected: the work is split up and not done in a single idle step.
    ASSERT_GT(IdleUntilDone(tree), 1);
    EXPECT_EQ(Children(root->Child(0)), QStringList({ u"..."_s })) << "TB holds TC";
    EXPECT_TRUE(Children(root->Child(1)).isEmpty()) << "TP holds parts only";
    EXPECT_TRUE(Children(root->Child(2)).isEmpty());
    // The count reaches 0 although TB still has its placeholder. It counts nodes not yet tested
    // for sub-assemblies, not nodes whose children are unread.
    EXPECT_EQ(tree.PendingChildrenCount(), 0);
    EXPECT_TRUE(root->Child(1)->Record.CaptionKnown);
    EXPECT_NE(tree.Model()->data(tree.Model()->IndexOf(root->Child(1))).toString(), u"..."_s);
}

TEST_F(AssemblyTree, CollapseAndExpandReadsTheChildrenAgain)
{
    TFormZubTreeView &tree = NewTree();
    TZubTreeNode *b = RootNode()->Child(0);
    tree.ExpandNode(b);
    ASSERT_EQ(Children(b), QStringList({ u"TC"_s }));
    // Row 00005 is written last but sorts before TB's row 00010, so the later read must give TP
    // before TC. This shows that the order comes from the row numbers.
    m_assemblies.AddRow(u"TB"_s, u"00005"_s, u"TP"_s);
    EXPECT_EQ(Children(b), QStringList({ u"TC"_s })) << "nothing is read while open";
    // Closing the node replaces its children by a placeholder. The pointer to b stays usable, but
    // one to a child of b would have to be fetched again.
    tree.CollapseNode(b);
    EXPECT_EQ(Children(b), QStringList({ u"..."_s }));
    tree.ExpandNode(b);
    EXPECT_EQ(Children(b), QStringList({ u"TP"_s, u"TC"_s }));
    // the menu's refresh reads an open node again as well
    m_assemblies.AddRow(u"TB"_s, u"00030"_s, u"TF"_s);
    tree.RefreshNode(b);
    EXPECT_EQ(Children(b), QStringList({ u"TP"_s, u"TC"_s, u"TF"_s }));
}

TEST_F(AssemblyTree, AnAssemblyContainingItselfStopsAtItsSecondOccurrence)
{
    TFormZubTreeView &tree = NewTree(u"TR"_s);
    // Children returns a marker's caption, which is translated text, so the expected value goes
    // through the same translation.
    const QStringList marker { TranslateW(u"!!Rekursion entdeckt!"_s) };
    TZubTreeNode *root = RootNode();
    ASSERT_EQ(Children(root), QStringList({ u"TS"_s }));
    TZubTreeNode *s = root->Child(0);
    EXPECT_EQ(Children(s), QStringList({ u"..."_s })) << "the first occurrence is read as usual";
    tree.ExpandNode(s);
    // TR below TS is still listed as a normal node. The marker appears one level deeper, in place
    // of the children of this second TR, and that ends the cycle TR, TS, TR.
    ASSERT_EQ(Children(s), QStringList({ u"TR"_s }));
    TZubTreeNode *second = s->Child(0);
    EXPECT_EQ(Children(second), marker);
    tree.ExpandNode(second);
    EXPECT_EQ(Children(second), marker);
    // the idle test leaves the marker alone
    EXPECT_GT(IdleUntilDone(tree), 0);
    EXPECT_EQ(Children(second), marker);
}

TEST_F(AssemblyTree, DepthLimitTwoMakesSecondLevelNodesLeaves)
{
    // The root counts as level one, so TB, TP and TF are on the last level allowed. They get no
    // placeholder, not even TB, which does hold TC, and expanding it changes nothing.
    TFormZubTreeView &tree = NewTree(u"TA"_s, 2);
    TZubTreeNode *root = RootNode();
    EXPECT_EQ(Children(root), QStringList({ u"TB"_s, u"TP"_s, u"TF"_s }));
    for (int i = 0; i < root->ChildCount(); ++i)
        EXPECT_EQ(root->Child(i)->ChildCount(), 0);
    tree.ExpandNode(root->Child(0));
    EXPECT_EQ(root->Child(0)->ChildCount(), 0);
}

TEST_F(AssemblyTree, DisplayFilterRemovesTheChildOfAHiddenRow)
{
    // The rows are filtered while children are read, and NewTree reads the first level at once, so
    // the hiding has to be in force before the tree is made. It stays in force for the second
    // tree, where just the missing flag brings TF back.
    m_assemblies.HideMarkedRows();
    EXPECT_EQ(Children(RootNodeOf(NewTree(u"TA"_s, -1, true))),
        QStringList({ u"TB"_s, u"TP"_s }));
    // without the tree's flag the filter is not applied
    EXPECT_EQ(Children(RootNodeOf(NewTree(u"TA"_s, -1, false))),
        QStringList({ u"TB"_s, u"TP"_s, u"TF"_s }));
}

TEST_F(AssemblyTree, NodePathListsEachAssemblyWithTheRowToTheNext)
{
    TFormZubTreeView &tree = NewTree();
    TZubTreeNode *b = RootNode()->Child(0);
    tree.ExpandNode(b);
    TNavigationPath path;
    // Every entry carries the row that leads to the next assembly, not the row it stands in
    // itself. For TC this gives TA/00010, TB/00010 and TC with an empty row, as nothing follows
    // it.
    tree.GetNodePath(b->Child(0), path);
    ASSERT_EQ(path.Count(), 3);
    EXPECT_EQ(path.GetModuleId(0).Module, u"TA"_s);
    EXPECT_EQ(path.GetModuleId(0).Row, u"00010"_s);
    EXPECT_EQ(path.GetModuleId(1).Module, u"TB"_s);
    EXPECT_EQ(path.GetModuleId(1).Row, u"00010"_s);
    EXPECT_EQ(path.GetModuleId(2).Module, u"TC"_s);
    EXPECT_TRUE(path.GetModuleId(2).Row.isEmpty());
    tree.GetNodePath(RootNode(), path);
    // The same path object held three entries before; a count of 1 shows that GetNodePath replaces
    // the contents and does not append.
    EXPECT_EQ(path.Count(), 1);

    // the path leads back to the node
    tree.CollapseNode(b);
    tree.GetNodePath(RootNode(), path);
    TNavigationPath toC;
    toC.AddModule(u"TA"_s, m_version, u"00010"_s);
    toC.AddModule(u"TB"_s, m_version, u"00010"_s);
    toC.AddModule(u"TC"_s, m_version);
    // TB was closed above, so SelectPath must read its children again on the way to TC.
    EXPECT_TRUE(tree.SelectPath(u"TC"_s, m_version, toC));
    EXPECT_EQ(tree.SelectedModule(), u"TC"_s);
}

TEST_F(AssemblyTree, StalePathFallsBackToTheSearchAndReturnsFalse)
{
    TFormZubTreeView &tree = NewTree();
    TNavigationPath stale;
    // The first step is right, as row 00020 of TA is TP. The second is not: row 00010 of TP is a
    // part, so TC cannot be reached this way.
    stale.AddModule(u"TA"_s, m_version, u"00020"_s);
    stale.AddModule(u"TP"_s, m_version, u"00010"_s);
    stale.AddModule(u"TC"_s, m_version);
    // The result tells whether the given path could be followed, not whether something was
    // selected. TC is selected here although the call returns false.
    EXPECT_FALSE(tree.SelectPath(u"TC"_s, m_version, stale));
    EXPECT_EQ(tree.SelectedModule(), u"TC"_s);
    TNavigationPath found;
    tree.GetNavigationPath(found);
    ASSERT_EQ(found.Count(), 3);
    // The path is read back from the node that the search found, so it runs through TB and not
    // through TP as the stale one did.
    EXPECT_EQ(found.GetModuleId(1).Module, u"TB"_s);
}

TEST_F(AssemblyTree, SelectModuleFindsAnAssemblyAnywhereBelowTheRoot)
{
    TFormZubTreeView &tree = NewTree();
    int changes = 0;
    tree.OnSelectionChanged = [&changes](QObject *) { ++changes; };
    // TC lies below TB, whose children have not been read yet, so the search has to go beyond the
    // nodes that are loaded.
    EXPECT_TRUE(tree.SelectModule(u"TC"_s, m_version, false, true));
    EXPECT_EQ(tree.SelectedModule(), u"TC"_s);
    EXPECT_EQ(changes, 1) << "one selection event after the search";
    EXPECT_TRUE(tree.SelectModule(u"TA"_s, m_version, false, true));
    EXPECT_EQ(tree.SelectedModule(), u"TA"_s);
    EXPECT_FALSE(tree.SelectModule(u"NOWHERE"_s, m_version, true, true));

    // next and previous without expansion: siblings
    ASSERT_TRUE(tree.SelectModule(u"TP"_s, m_version, false, true));
    // Without expansion the steps stay among the siblings TB, TP and TF. TF is the last, so there
    // is no next one, and two steps back from it lead over TP to TB.
    EXPECT_TRUE(tree.CanSelectNext(false));
    EXPECT_TRUE(tree.SelectNext(false));
    EXPECT_EQ(tree.SelectedModule(), u"TF"_s);
    EXPECT_FALSE(tree.CanSelectNext(false));
    EXPECT_TRUE(tree.SelectPrevious(false));
    EXPECT_TRUE(tree.SelectPrevious(false));
    EXPECT_EQ(tree.SelectedModule(), u"TB"_s);
    EXPECT_FALSE(tree.CanSelectPrevious(false));
    EXPECT_TRUE(tree.CanSelectPrevious(true)) << "the parent comes before in tree order";
}

TEST_F(AssemblyTree, SelectModuleRepeatsAMissedSearchOnlyOutsideAMemoOrFromAnotherSelection)
{
    TFormZubTreeView &tree = NewTree();
    // The memo depends on the selection the search started from, so the test fixes it first. A
    // missed search leaves TP selected.
    ASSERT_TRUE(tree.SelectModule(u"TP"_s, m_version, false, true));
    // a new assembly in a parts list whose node has not read its children
    const auto addBelow = [&](const QString &parent, const QString &module) {
        // Row 00050 lies behind all rows written in SetUp, so the new row meets no existing number
        // in TB, TC or TF.
        dbs.StartTransaction();
        m_assemblies.AddHead(module);
        m_assemblies.AddRow(parent, u"00050"_s, module);
        dbs.Commit();
    };
    // a search that missed outside a memo is not kept for a later one
    EXPECT_FALSE(tree.SelectModule(u"TQ"_s, m_version, true, true));
    addBelow(u"TB"_s, u"TQ"_s);
    {
        // The memo lasts as long as this object, so the braces decide where it ends. TQ was missed
        // before it began and is found now, which proves that the earlier miss was not kept.
        const TFormZubTreeView::TMissMemo memo(tree);
        EXPECT_TRUE(tree.SelectModule(u"TQ"_s, m_version, true, true));
    }
    ASSERT_TRUE(tree.SelectModule(u"TP"_s, m_version, false, true));
    {
        const TFormZubTreeView::TMissMemo memo(tree);
        // This miss is kept together with the selection TP. The next search for TN from TP is
        // answered from it, even though TN exists by then.
        EXPECT_FALSE(tree.SelectModule(u"TN"_s, m_version, true, true));
        // the catalogue changes meanwhile: the memo still answers, and tells
        // the selection as the search does
        addBelow(u"TC"_s, u"TN"_s);
        int changes = 0;
        tree.OnSelectionChanged = [&changes](QObject *) { ++changes; };
        EXPECT_FALSE(tree.SelectModule(u"TN"_s, m_version, true, true));
        // The handler refers to the local variable changes, which ends with this block, while the
        // tree lives on and selects again afterwards.
        tree.OnSelectionChanged = nullptr;
        EXPECT_EQ(changes, 1);
        EXPECT_EQ(tree.SelectedModule(), u"TP"_s);
        // from another selection the search runs again
        ASSERT_TRUE(tree.SelectModule(u"TB"_s, m_version, false, true));
        // The selection is TB now, so the kept miss does not apply and TN is found in the same
        // memo.
        EXPECT_TRUE(tree.SelectModule(u"TN"_s, m_version, true, true));
        EXPECT_EQ(tree.SelectedModule(), u"TN"_s);

        // TN is selected here and still is when TM is searched for again below. With the selection
        // unchanged, the end of the memo is what lets that search succeed.
        EXPECT_FALSE(tree.SelectModule(u"TM"_s, m_version, true, true));
        addBelow(u"TF"_s, u"TM"_s);
    }
    // the memo has ended: a later one runs the search again
    const TFormZubTreeView::TMissMemo later(tree);
    EXPECT_TRUE(tree.SelectModule(u"TM"_s, m_version, true, true));
    EXPECT_EQ(tree.SelectedModule(), u"TM"_s);
}

TEST_F(AssemblyTree, AMissedSearchIsForgottenWhenANodeIsReadAgainOrTheDatabaseChangesState)
{
    TFormZubTreeView &tree = NewTree();
    ASSERT_TRUE(tree.SelectModule(u"TP"_s, m_version, false, true));
    // This node is used by the refresh case alone, which runs before the case that calls
    // DatabaseStateChanged.
    TZubTreeNode *tb = tree.FindChild(RootNode(), u"TB"_s, m_version);
    ASSERT_NE(tb, nullptr);
    // each new assembly goes into a parts list whose node has not read its
    // children yet
    const struct {
        QString Module;
        QString Parent;
        std::function<void()> Change;
    } cases[] = {
        { u"TN"_s, u"TC"_s, [&] { tree.RefreshNode(tb); } },
        { u"TM"_s, u"TF"_s, [&] { tree.DatabaseStateChanged(); } },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Module.toStdString());
        // The memo stays alive across the change, so finding the assembly afterwards means that
        // Change made the tree forget the miss.
        const TFormZubTreeView::TMissMemo memo(tree);
        EXPECT_FALSE(tree.SelectModule(c.Module, m_version, true, true));
        dbs.StartTransaction();
        m_assemblies.AddHead(c.Module);
        m_assemblies.AddRow(c.Parent, u"00060"_s, c.Module);
        dbs.Commit();
        c.Change();
        // The selection must still be TP, because from any other one the search would run again
        // anyway and the next check would prove nothing.
        ASSERT_EQ(tree.SelectedModule(), u"TP"_s);
        EXPECT_TRUE(tree.SelectModule(c.Module, m_version, true, true));
        // Goes back to TP, so that the next case starts from the same selection.
        ASSERT_TRUE(tree.SelectModule(u"TP"_s, m_version, false, true));
    }
}

TEST_F(AssemblyTree, MouseClickOnAnAssemblySelectsIt_AndTellsTheChange)
{
    TFormZubTreeView &tree = NewTree();
    tree.resize(300, 300);
    // The view needs a real size and layout before visualRect gives a place that can be clicked.
    tree.show();
    QTreeView *view = tree.TreeView();
    // the root's first sub-assembly, TB
    const QModelIndex child = tree.Model()->IndexOf(RootNode()->Child(0));
    ASSERT_TRUE(child.isValid());
    QStringList told;
    // The handler asks for the selected module while the event is being told, so the selection
    // must already be in place by then. Collecting a list also catches a second event for one
    // click.
    tree.OnSelectionChanged = [&](QObject *) { told += tree.SelectedModule(); };
    // Item views take mouse events on their viewport, and visualRect is in viewport coordinates,
    // so the click is sent there and not to the view itself.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(child).center());
    EXPECT_EQ(told, QStringList { u"TB"_s }) << "the click told no selected assembly";
    EXPECT_EQ(tree.SelectedModule(), u"TB"_s);
}

TEST_F(AssemblyTree, CopyIsDisabledOnTheCatalogueRoot)
{
    TFormZubTreeView &tree = NewTree(u"0"_s);
    EXPECT_EQ(RootNode()->Record.Caption, u"Root"_s) << "the catalogue root has no heading";
    tree.SelectNode(RootNode());
    EXPECT_FALSE(tree.CanCopy());
    QString kVari, kVer, kLfdnr, kSach, kSver, kMatnr, kMver;
    // The catalogue root is not held by a row, so there is no entry to return.
    EXPECT_FALSE(tree.GetSelectedEntry(kVari, kVer, kLfdnr, kSach, kSver, kMatnr, kMver));
    ASSERT_GT(RootNode()->ChildCount(), 0) << "the demo's top assemblies";
    tree.SelectNode(RootNode()->Child(0));
    EXPECT_TRUE(tree.CanCopy());
    EXPECT_TRUE(tree.GetSelectedEntry(kVari, kVer, kLfdnr, kSach, kSver, kMatnr, kMver));
    // K_VARI is the parent that holds the row, which for a top assembly is the catalogue root "0".
    EXPECT_EQ(kVari, u"0"_s);
}

TEST_F(AssemblyTree, CopyPutsTheCaptionOnTheClipboardAndInAuthoringTheAssemblyOnTheRecords)
{
    TFormZubTreeView &tree = NewTree();
    // The record clipboard is not created by this test, so it is emptied first; otherwise the
    // counts below could include older entries.
    KeldmarClipBoard().Clear();
    ASSERT_TRUE(tree.SelectModule(u"TB"_s, m_version, false, true));
    ASSERT_TRUE(tree.CanCopy());
    const QString caption = tree.SelectedCaption();
    EXPECT_FALSE(caption.isEmpty());
    // The menu action itself is triggered, so its connection to the copy code is tested as well.
    tree.MenuItemCopy()->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), caption);
    EXPECT_EQ(KeldmarClipBoard().Count(), 0) << "records only in authoring";

    config.SetAuthoringMode(true);
    tree.MenuItemCopy()->trigger();
    ASSERT_EQ(KeldmarClipBoard().Count(), 1);
    EXPECT_EQ(KeldmarClipBoard().Entry(0).Kind(), ClipBoardAssembly);
    // In this record K_VARI is the copied assembly itself, unlike in a tree node's record, where
    // it names the parent. For TB the node would say "TA".
    EXPECT_EQ(KeldmarClipBoard().Entry(0).ValueOrEmpty(u"K_VARI"_s), u"TB"_s);
    // The mode and the records are put back because config and the clipboard are used outside this
    // test too.
    config.SetAuthoringMode(false);
    KeldmarClipBoard().Clear();
}

TEST_F(AssemblyTree, ClosingTheDatabaseEmptiesAndDisablesTheTree)
{
    TFormZubTreeView &tree = NewTree();
    dbs.SetConnected(false);
    // The tree is told after the connection has changed, since it decides by the state it then
    // finds. On reopening it fills itself from the root it was given before, without another
    // SetRoot. Nodes fetched earlier must be looked up again.
    tree.DatabaseStateChanged();
    EXPECT_EQ(tree.Model()->Top()->ChildCount(), 0);
    EXPECT_FALSE(tree.TreeView()->isEnabled());
    dbs.SetConnected(true);
    tree.DatabaseStateChanged();
    EXPECT_EQ(tree.Model()->Top()->ChildCount(), 1);
    EXPECT_TRUE(tree.TreeView()->isEnabled());
}

// --- the assembly picker ----------------------------------------------------------------------

TFormDlgSelectBaugruppe *Picker(QWidget *dialog)
{
    // Gives null when the modal dialog that appeared is not the picker.
    return qobject_cast<TFormDlgSelectBaugruppe *>(dialog);
}

TEST_F(AssemblyTree, PickerCancelLeavesTheArgumentsUnchanged)
{
    QString number = u"TC"_s, version = m_version, caption = u"old"_s;
    // The handler must be registered before SelectAssembly, because that call does not return
    // until the dialog is closed. The handler therefore has to end with accept or reject.
    zubtest::WhenModalShown([](QWidget *dialog) {
        ASSERT_NE(Picker(dialog), nullptr);
        // Texts to be translated start with "!!", so a title that still has it did not go through
        // the translation.
        EXPECT_FALSE(dialog->windowTitle().startsWith(u"!!"_s)) << "the dialog is translated";
        EXPECT_EQ(Picker(dialog)->Tree()->SelectedModule(), u"TC"_s);
        Picker(dialog)->reject();
    });
    EXPECT_FALSE(SelectAssembly(number, version, caption, false, &m_host, u"TA"_s, m_version,
        u"de"_s, -1));
    EXPECT_EQ(number, u"TC"_s);
    EXPECT_EQ(version, m_version);
    EXPECT_EQ(caption, u"old"_s);

    // A path as text has one line for each assembly, with number, version and row separated by
    // tabs.
    QString path = u"TA\t"_s + m_version + u"\t00010"_s;
    const QString before = path;
    // Each dialog gets its own handler, registered right before the call that opens it.
    zubtest::WhenModalShown([](QWidget *dialog) { Picker(dialog)->reject(); });
    EXPECT_FALSE(SelectAssemblyByPath(path, caption, false, &m_host, u"TA"_s, m_version,
        u"de"_s, -1));
    EXPECT_EQ(path, before);
    EXPECT_EQ(caption, u"old"_s);
}

TEST_F(AssemblyTree, PickerOkReturnsTheChosenAssembly)
{
    QString number = u"TC"_s, version = m_version, caption;
    zubtest::WhenModalShown([this](QWidget *dialog) {
        TFormZubTreeView *tree = Picker(dialog)->Tree();
        // The dialog opens on TC, so TP in the result can only come from this choice and not from
        // the arguments passed in.
        ASSERT_TRUE(tree->SelectModule(u"TP"_s, m_version, false, true));
        Picker(dialog)->accept();
    });
    EXPECT_TRUE(SelectAssembly(number, version, caption, false, &m_host, u"TA"_s, m_version,
        u"de"_s, -1));
    EXPECT_EQ(number, u"TP"_s);
    EXPECT_EQ(version, m_version);
    EXPECT_FALSE(caption.isEmpty());
    // The tree shows "..." while a caption is unknown; the picker must return the real caption
    // instead.
    EXPECT_NE(caption, u"..."_s);
}

TEST_F(AssemblyTree, PickerWithAStalePathOpensWithTheSearchedAssemblyOrTheRoot)
{
    const QString v = m_version;
    struct {
        const char *name;
        QString path;
        QString selected;
    } const cases[] = {
        { "stale way to TC", u"TA\t%1\t00020\r\nTP\t%1\t00010\r\nTC\t%1"_s.arg(v), u"TC"_s },
        { "unknown assembly", u"TA\t%1\t00010\r\nNOWHERE\t%1"_s.arg(v), u"TA"_s },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QString path = c.path, caption;
        QString seen;
        zubtest::WhenModalShown([&seen](QWidget *dialog) {
            seen = Picker(dialog)->Tree()->SelectedModule();
            // The dialog is accepted without choosing anything, so the returned path must describe
            // the selection it opened with.
            Picker(dialog)->accept();
        });
        EXPECT_TRUE(SelectAssemblyByPath(path, caption, false, &m_host, u"TA"_s, v, u"de"_s, -1));
        EXPECT_EQ(seen, c.selected);
        TNavigationPath result;
        TNavigationPath::ParseText(path, result);
        ASSERT_GT(result.Count(), 0);
        // The stale text has been replaced by a way that starts at TA and ends at the selected
        // assembly. For the unknown assembly both ends are TA.
        EXPECT_EQ(result.GetLastModule(), c.selected);
        EXPECT_EQ(result.GetModuleId(0).Module, u"TA"_s);
    }
}

} // namespace
