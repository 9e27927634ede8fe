// Where-used on the demo catalogue in a real H2 database, with KATALOG rows
// of each case's own below the catalogue root: the computation (totals,
// the default quantity, a cycle, a run interrupted and continued), the tree
// view's model and the paths it opens in both orientations, and the window
// with its time slices and its copy to the records clipboard.

#include "relatedinfo/widgets/zub_related_info_usage.h"
#include "relatedinfo/widgets/zub_usage_tree_form.h"
#include "relatedinfo/widgets/zub_usage_tree_view.h"
#include "relatedinfo/zub_usage_hierarchy.h"

#include "authoring/zub_keldmar_clipboard.h"
#include "controls/zub_auto_complete.h"
#include "ui/widgets/zub_button_panel.h"
#include "catalogue/zub_dbs_exe.h"
#include "config/zub_config.h"
#include "model/zub_navigation_path.h"
#include "model/zub_record.h"
#include "ui/zub_app_events.h"
#include "ui/zub_interaction.h"
#include "ui/zub_translate.h"

#include "zub_demo_h2.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QLabel>
#include <QLayout>
#include <QTest>
#include <QTreeView>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace
{

// Row writes this one version for assemblies, sub-assemblies and materials, so the searches below
// ask for it. The root "0" is the exception: it is stored and searched with an empty version.
const QString Ver = u"1"_s;

// The cases share one pattern. Row writes parts-list rows inside a transaction, a TUsageTreeObject
// computes the usage from the database, and the result is checked either as raw hierarchy entries
// or through a view or window that hangs below owner. Row keys start with UT, apart from the head
// rows "00000", which keeps the rows of a case easy to tell from those of the demo catalogue.
class UsageH2 : public zubtest::TDemoH2Test
{
protected:
    void SetUp() override
    {
        // The base class goes first, because the lines after it work with the database and the
        // demo data it provides. Attach needs the finished form, so it comes last.
        TDemoH2Test::SetUp();
        vis.Reload();
        owner = std::make_unique<TZubForm>();
        demo.Attach(*owner);
    }
    void TearDown() override
    {
        // The views and windows are locals of the test bodies or held by their unique_ptr, so they
        // are gone before this runs and never outlive the form they were created below. The form
        // in turn goes before the base class ends the database.
        owner.reset();
        // Handlers set by a case may capture its local variables by reference, as the page test
        // does with its event list. Those locals no longer exist here, so the handlers must not
        // stay registered for the next case.
        ZubAppEvents().Clear();
        ResetInteractionMode();
        TDemoH2Test::TearDown();
    }

    // One parts-list row: the assembly (the root "0" has no version) holds
    // a sub-assembly or, without one, the material.
    void Row(const QString &assembly, const QString &row, const QString &sub,
        const QString &material, const QString &quantity)
    {
        TZubRecord record;
        record.SetValue(u"K_VARI"_s, assembly);
        // For example Row("0", "UT001", "UT-B", "UT-BM", "2") stores an empty K_VER beside K_VARI
        // "0", but K_SVER "1" beside K_SACH "UT-B".
        record.SetValue(u"K_VER"_s, assembly == u"0"_s ? QString() : Ver);
        record.SetValue(u"K_LFDNR"_s, row);
        record.SetValue(u"K_SACH"_s, sub);
        // An empty sub is what makes a row a part row, so its version has to stay empty with it.
        // The material is written in both kinds of row, since a sub-assembly has a material number
        // of its own.
        record.SetValue(u"K_SVER"_s, sub.isEmpty() ? QString() : Ver);
        record.SetValue(u"K_MATNR"_s, material);
        record.SetValue(u"K_MVER"_s, Ver);
        record.SetValue(u"K_MENGE"_s, quantity);
        record.SetValue(u"K_MENGEART"_s, u"ST"_s);
        dbs.InsertRecord(u"KATALOG"_s, record);
    }

    // The root holds B twice, B holds A three times, A the material four
    // times; A's and B's head rows name their own keys.
    void Chain()
    {
        // One root therefore contains 2 × 3 × 4 = 24 of UT-M, one UT-B contains 3 × 4 = 12 and one
        // UT-A contains 4. The totals expected in several cases come from these numbers, so a
        // changed quantity here changes them too.
        Row(u"0"_s, u"UT001"_s, u"UT-B"_s, u"UT-BM"_s, u"2"_s);
        // A head row has the same number in K_VARI and K_SACH. Taken as a usage it would make the
        // assembly contain itself, so the computation has to leave it out.
        Row(u"UT-B"_s, u"00000"_s, u"UT-B"_s, u"UT-BM"_s, u"1"_s);
        Row(u"UT-B"_s, u"UT002"_s, u"UT-A"_s, u"UT-AM"_s, u"3"_s);
        Row(u"UT-A"_s, u"00000"_s, u"UT-A"_s, u"UT-AM"_s, u"1"_s);
        Row(u"UT-A"_s, u"UT003"_s, QString(), u"UT-M"_s, u"4"_s);
    }

    // Every entry of the hierarchy as text, in entry order.
    static QStringList Dump(TUsageHierarchyObject &hierarchy)
    {
        // Each line has ten fields: seven texts, then R, E and T for recursive, end and top. A
        // flag that is not set leaves its field empty, so the columns stay aligned. Because
        // entries are listed by index, two equal dumps mean the same entries in the same order.
        QStringList lines;
        for (int i = 0; i < hierarchy.Count(); ++i) {
            QString parentNr, parentVer, row, childNr, childVer, quantity, unit;
            bool recursive = false;
            hierarchy.GetUsage(
                i, parentNr, parentVer, row, childNr, childVer, quantity, unit, recursive);
            const TUsageHierarchyObjectData *data = hierarchy.UsageData(i);
            lines.append(QStringList { parentNr, parentVer, row, childNr, childVer, quantity, unit,
                recursive ? u"R"_s : QString(), data->IsEnd ? u"E"_s : QString(),
                data->IsTop ? u"T"_s : QString() }
                             .join(u'|'));
        }
        return lines;
    }

    // A view inside the owner form, showing the tree.
    std::unique_ptr<TFormUsageTreeObjectView> ShowView(TUsageTreeObject &tree, bool topDown,
        TUsageItemType type, const QString &caption, const QString &number = QString(),
        const QString &version = QString())
    {
        auto view = std::make_unique<TFormUsageTreeObjectView>(owner.get());
        // The orientation is set before ShowUsage, so the first showing already uses it and no
        // reversal is needed.
        view->TopDown = topDown;
        bool cancelled = false;
        // ShowUsage takes a number and version for a drawing and another pair for an assembly. The
        // pair that does not fit the type is passed empty. For a material the callers leave number
        // and version out, so both pairs are empty and only the caption names it.
        const bool drawing = type == utZeichnung;
        view->ShowUsage(&tree, type, caption, drawing ? number : QString(),
            drawing ? version : QString(), drawing ? QString() : number,
            drawing ? QString() : version, cancelled);
        EXPECT_FALSE(cancelled);
        return view;
    }

    static QString Text(TFormUsageTreeObjectView &view, const QModelIndex &index)
    {
        return view.Model->data(index, Qt::DisplayRole).toString();
    }

    // Parent of the views and windows, and the source of the root node text that the cases compare
    // with.
    std::unique_ptr<TZubForm> owner;
};

TEST_F(UsageH2, Totals_MultiplyAlongThePath)
{
    InOneTransaction([&] { Chain(); });
    TUsageTreeObject tree;
    // The last two arguments name the root below which usages count. Without an OnInterrupt
    // handler the computation finishes within this call, which the next line confirms.
    tree.CalcMaterialUsage(dbs, u"UT-M"_s, Ver, u"0"_s, QString());
    ASSERT_FALSE(tree.IsCalculating());
    // The total is how many of the searched material one piece of the given assembly contains.
    // From the bottom up that is 4 in UT-A, 3 × 4 = 12 in UT-B and 2 × 12 = 24 in the root.
    EXPECT_DOUBLE_EQ(tree.GetTotalQuantity(u"0"_s, QString(), 1), 24);
    EXPECT_DOUBLE_EQ(tree.GetTotalQuantity(u"UT-B"_s, Ver, 1), 12);
    EXPECT_DOUBLE_EQ(tree.GetTotalQuantity(u"UT-A"_s, Ver, 1), 4);
    // the head rows never became edges: one top, two usages, one end
    EXPECT_EQ(tree.Hierarchy().Count(), 4) << Dump(tree.Hierarchy()).join(u'\n').toStdString();

    // with the default quantity 0 every total is 0
    EXPECT_DOUBLE_EQ(tree.GetTotalQuantity(u"0"_s, QString(), 0), 0);
    // The chain's rows have quantities of their own, yet a default of 0 still makes the total 0.
    // Asking with 1 again afterwards gives 12, so a total worked out for one default must not be
    // reused for another.
    EXPECT_DOUBLE_EQ(tree.GetTotalQuantity(u"UT-A"_s, Ver, 0), 0);
    EXPECT_DOUBLE_EQ(tree.GetTotalQuantity(u"UT-B"_s, Ver, 1), 12);
}

TEST_F(UsageH2, Root_RestrictsThePathsAndTheCatalogueRootComputesNothing)
{
    InOneTransaction([&] {
        Chain();
        // the material also sits straight in the root
        Row(u"0"_s, u"UT009"_s, QString(), u"UT-M"_s, u"5"_s);
    });
    TUsageTreeObject tree;
    // With UT-B as the root the path stops there: UT-B is the single top entry, and the row in "0"
    // that holds UT-B is not followed.
    tree.CalcMaterialUsage(dbs, u"UT-M"_s, Ver, u"UT-B"_s, Ver);
    QList<int> tops;
    tree.Hierarchy().GetTopIndexes(tops);
    ASSERT_EQ(tops.size(), 1);
    EXPECT_EQ(tree.Hierarchy().GetChildNr(tops[0]), u"UT-B"_s);
    EXPECT_DOUBLE_EQ(tree.GetTotalQuantity(u"UT-B"_s, Ver, 1), 12);
    // An assembly that lies on no computed path has the total 0 and raises no error.
    EXPECT_DOUBLE_EQ(tree.GetTotalQuantity(u"0"_s, QString(), 1), 0);

    tree.CalcMaterialUsage(dbs, u"UT-M"_s, Ver, u"0"_s, QString());
    // The same object computes again and replaces its former result. Now both paths count: 2 × 3 ×
    // 4 = 24 through the chain plus 5 directly in the root, 29 together.
    EXPECT_DOUBLE_EQ(tree.GetTotalQuantity(u"0"_s, QString(), 1), 29);

    // Nothing can contain the catalogue root, so the search ends at once. The entries of the run
    // before must be gone as well, otherwise the count would not be 0.
    tree.CalcAssemblyUsage(dbs, u"0"_s, QString(), u"0"_s, QString());
    EXPECT_FALSE(tree.IsCalculating());
    EXPECT_EQ(tree.Hierarchy().Count(), 0);
}

TEST_F(UsageH2, Cycle_YieldsOneRecursiveEntry)
{
    InOneTransaction([&] {
        // The root holds UT-CA, UT-CA holds UT-CB, and UT-CB holds UT-CA again. Going up from
        // UT-CM the search meets UT-CA, then the root and UT-CB, and from UT-CB it comes back to
        // UT-CA, where it has to stop.
        Row(u"0"_s, u"UT101"_s, u"UT-CA"_s, u"UT-CAM"_s, u"1"_s);
        Row(u"UT-CA"_s, u"UT102"_s, u"UT-CB"_s, u"UT-CBM"_s, u"1"_s);
        Row(u"UT-CB"_s, u"UT103"_s, u"UT-CA"_s, u"UT-CAM"_s, u"1"_s);
        Row(u"UT-CA"_s, u"UT104"_s, QString(), u"UT-CM"_s, u"1"_s);
    });
    TUsageTreeObject tree;
    tree.CalcMaterialUsage(dbs, u"UT-CM"_s, Ver, u"0"_s, QString());
    ASSERT_FALSE(tree.IsCalculating());
    int recursive = 0;
    for (int i = 0; i < tree.Hierarchy().Count(); ++i)
        recursive += tree.Hierarchy().UsageData(i)->Recursive ? 1 : 0;
    // Exactly one entry may carry the mark: none would mean the cycle went unnoticed, more would
    // mean it was followed further than once round. The dump is printed on failure to show which
    // entries were made.
    EXPECT_EQ(recursive, 1) << Dump(tree.Hierarchy()).join(u'\n').toStdString();
    // the totals end at the cycle instead of running round it
    EXPECT_GE(tree.GetTotalQuantity(u"0"_s, QString(), 1), 0);

    // the view shows the cycle as a node whose one child says so
    auto view = ShowView(tree, true, utMaterial, u"UT-CM"_s);
    QModelIndex at = view->Model->index(0, 0);
    QModelIndex cycle;
    // A lambda cannot name itself when declared with auto, hence the std::function. It walks the
    // shown nodes depth first and remembers the index of the recursive one. Nodes without an Item,
    // such as message nodes, are passed over.
    std::function<void(const QModelIndex &)> find = [&](const QModelIndex &index) {
        const TUsageTreeNode *node = view->Model->NodeOf(index);
        if (node && node->Item && node->Item->Recursive)
            cycle = index;
        for (int r = 0; r < view->Model->rowCount(index); ++r)
            find(view->Model->index(r, 0, index));
    };
    find(at);
    // An invalid index means the model's top level, so without this check the row count below
    // would be taken from the wrong place.
    ASSERT_TRUE(cycle.isValid());
    ASSERT_EQ(view->Model->rowCount(cycle), 1);
    EXPECT_EQ(Text(*view, view->Model->index(0, 0, cycle)), u"Rekursion entdeckt!"_s);
}

TEST_F(UsageH2, DeepPath_EndsInACycleNodeInsteadOfFailing)
{
    // 110 assemblies one below the other, the material at the bottom
    const int depth = 110;
    // The level is padded to three digits, so the names run from UT-D001 to UT-D110.
    const auto name = [](int level) { return u"UT-D%1"_s.arg(level, 3, 10, QChar(u'0')); };
    InOneTransaction([&] {
        Row(u"0"_s, u"UT300"_s, name(1), u"UT-DM"_s, u"1"_s);
        // The loop links level 1 to 2 and so on up to 109 to 110. With the row in the root and the
        // part row at the bottom this makes 111 rows, each with quantity 1, so the total for the
        // root is 1.
        for (int level = 1; level < depth; ++level)
            Row(name(level), u"UT301"_s, name(level + 1), u"UT-DM"_s, u"1"_s);
        Row(name(depth), u"UT302"_s, QString(), u"UT-DP"_s, u"1"_s);
    });
    TUsageTreeObject tree;
    tree.CalcMaterialUsage(dbs, u"UT-DP"_s, Ver, u"0"_s, QString());
    // The computation itself has no trouble with this depth. The limit tested below belongs to the
    // view alone.
    EXPECT_DOUBLE_EQ(tree.GetTotalQuantity(u"0"_s, QString(), 1), 1);

    for (const bool topDown : { true, false }) {
        SCOPED_TRACE(topDown ? "top-down" : "bottom-up");
        auto view = ShowView(tree, topDown, utMaterial, u"UT-DP"_s);
        int levels = 0;
        QModelIndex at = view->Model->index(0, 0);
        // Follows the first child down. The message node has no Item, so the loop stops on it with
        // a valid index. If the path simply ended, the index would turn invalid and the assertion
        // after the loop would report it.
        while (at.isValid() && view->Model->NodeOf(at)->Item) {
            ++levels;
            at = view->Model->index(0, 0, at);
        }
        ASSERT_TRUE(at.isValid()) << "the path ended after " << levels << " levels";
        EXPECT_EQ(Text(*view, at), u"Rekursion entdeckt!"_s);
        // The path must reach at least MaxNesting levels before it is cut, and it must be cut
        // before the material is reached. This works only while MaxNesting is below 110; raising
        // it that far needs a larger depth here.
        EXPECT_GE(levels, TFormUsageTreeObjectView::MaxNesting);
        EXPECT_LT(levels, depth);
    }
}

TEST_F(UsageH2, InterruptedRun_EqualsAnUninterruptedOne)
{
    InOneTransaction([&] {
        Chain();
        // Gives UT-M a second path and leaves the quantity empty, so the comparison also covers an
        // entry without a quantity of its own.
        Row(u"UT-B"_s, u"UT004"_s, QString(), u"UT-M"_s, QString());
    });
    // a material of the demo's first machine too, used along longer paths
    TZubRecords rootRows;
    // The values in the first list belong to the columns in the second, position by position. This
    // reads the rows directly below the root, and the next read takes the rows of the assembly
    // named in the first of them.
    dbs.ReadRecords(rootRows, u"KATALOG"_s, { u"0"_s, QString() }, { u"K_VARI"_s, u"K_VER"_s });
    ASSERT_GT(rootRows.Count(), 0);
    TZubRecords parts;
    dbs.ReadRecords(parts, u"KATALOG"_s,
        { rootRows.GetRecord(0)->Value(u"K_SACH"_s), rootRows.GetRecord(0)->Value(u"K_SVER"_s) },
        { u"K_VARI"_s, u"K_VER"_s });
    QString demoMaterial;
    for (int i = 0; i < parts.Count() && demoMaterial.isEmpty(); ++i) {
        // A row without a sub-assembly is a part row, and its material is used for the second
        // round. The loop condition ends the search at the first one found.
        if (parts.GetRecord(i)->ValueOrEmpty(u"K_SACH"_s).isEmpty())
            demoMaterial = parts.GetRecord(i)->Value(u"K_MATNR"_s);
    }
    ASSERT_FALSE(demoMaterial.isEmpty()) << "the first machine holds no part itself";

    for (const QString &material : { u"UT-M"_s, demoMaterial }) {
        SCOPED_TRACE(material.toStdString());
        TUsageTreeObject whole;
        whole.CalcMaterialUsage(dbs, material, Ver, u"0"_s, QString());
        ASSERT_FALSE(whole.IsCalculating());
        // Without this, two empty results would compare as equal and the case would prove nothing.
        ASSERT_GT(whole.Hierarchy().Count(), 0);

        TUsageTreeObject sliced;
        int asked = 0;
        // Answering true each time asks the computation to stop at every opportunity, which gives
        // the largest number of separate runs.
        sliced.OnInterrupt = [&] {
            ++asked;
            return true;
        };
        sliced.CalcMaterialUsage(dbs, material, Ver, u"0"_s, QString());
        int runs = 1;
        // The bound keeps a run that makes no progress from hanging the test. It would then leave
        // the loop unfinished and fail the comparison below.
        while (sliced.IsCalculating() && runs < 1000) {
            // nothing is shown while it runs
            EXPECT_EQ(sliced.Hierarchy().Count(), 0);
            sliced.Continue(dbs);
            ++runs;
        }
        EXPECT_GT(runs, 2) << "every run reads one assembly";
        EXPECT_GT(asked, 0);
        // Since the dump keeps the entry order, an interrupted run must not merely find the same
        // usages but also store them in the same sequence.
        EXPECT_EQ(Dump(sliced.Hierarchy()), Dump(whole.Hierarchy()));
    }
}

TEST_F(UsageH2, ViewModel_PassesTheModelTesterInBothOrientations)
{
    InOneTransaction([&] {
        Chain();
        // UT-B now contains UT-M both directly and through UT-A, so its node has children of two
        // kinds and the model gets branches of different length.
        Row(u"UT-B"_s, u"UT004"_s, QString(), u"UT-M"_s, u"1"_s);
    });
    TUsageTreeObject tree;
    tree.CalcMaterialUsage(dbs, u"UT-M"_s, Ver, u"0"_s, QString());
    TFormUsageTreeObjectView view(owner.get());
    // Attached while the model is still empty, so that filling and rebuilding it are watched too.
    // In Fatal mode the first broken model rule ends the test program. Being declared after the
    // view, the tester is destroyed before the model it watches.
    QAbstractItemModelTester tester(
        view.Model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    bool cancelled = false;
    view.ShowUsage(&tree, utMaterial, u"Searched"_s, {}, {}, {}, {}, cancelled);
    EXPECT_GT(view.Model->rowCount(), 0);
    // The view starts bottom-up, so one click leaves it top-down and the model is rebuilt under
    // the tester.
    view.miReverseClick();
    EXPECT_TRUE(view.TopDown);
    EXPECT_GT(view.Model->rowCount(), 0);
    // No expectation follows, because the tester is the check here: it would stop the program if
    // this update broke the model.
    view.SettingsChanged();
}

TEST_F(UsageH2, TwoDirectUsers_PathsInBothOrientations)
{
    InOneTransaction([&] {
        // Two assemblies in the root, each once, use the material directly: 1 × 2 and 1 × 3, so
        // the root's total is 5.
        Row(u"0"_s, u"UT201"_s, u"UT-U1"_s, u"UT-U1M"_s, u"1"_s);
        Row(u"0"_s, u"UT202"_s, u"UT-U2"_s, u"UT-U2M"_s, u"1"_s);
        Row(u"UT-U1"_s, u"UT211"_s, QString(), u"UT-M2"_s, u"2"_s);
        Row(u"UT-U2"_s, u"UT212"_s, QString(), u"UT-M2"_s, u"3"_s);
    });
    TUsageTreeObject tree;
    int builds = 0;
    // Must be set before the computation, as it counts the builds from the first one on. The count
    // is looked at again after the view has been reversed.
    tree.OnBuildStart = [&] { ++builds; };
    tree.CalcMaterialUsage(dbs, u"UT-M2"_s, Ver, u"0"_s, QString());
    ASSERT_EQ(builds, 1);

    // bottom-up: the material, one child per user
    auto view = ShowView(tree, false, utMaterial, u"Searched part"_s);
    TUsageTreeModel &model = *view->Model;
    ASSERT_EQ(model.rowCount(), 1);
    const QModelIndex root = model.index(0, 0);
    EXPECT_EQ(Text(*view, root), u"Searched part"_s);
    ASSERT_EQ(model.rowCount(root), 2);
    QStringList users;
    for (int r = 0; r < 2; ++r)
        users.append(view->Model->NodeOf(model.index(r, 0, root))->Item->ParentVari);
    // The order of the two users is not part of what is tested, so the names are sorted before
    // comparing. For the same reason the checks below ask which user the second row holds.
    users.sort();
    EXPECT_EQ(users, (QStringList { u"UT-U1"_s, u"UT-U2"_s }));

    const QModelIndex second = model.index(1, 0, root);
    // Bottom-up, a node stands for the assembly on the parent side of its entry, hence ParentVari.
    // Top-down it is the child side, which is why the later check reads ChildVari.
    const TUsageTreeItem &user = *model.NodeOf(second)->Item;
    view->Tree->setCurrentIndex(second);
    TNavigationPath path;
    QString row, drawingNr, drawingVer;
    ASSERT_TRUE(view->GetUsagePath(path, row, drawingNr, drawingVer));
    // For a direct user the path consists of that assembly alone, without the root above it. The
    // row tells which entry in it holds the material.
    ASSERT_EQ(path.Count(), 1);
    EXPECT_EQ(path.GetLastModule(), user.ParentVari);
    EXPECT_EQ(path.GetLastVersion(), Ver);
    EXPECT_EQ(row, user.ParentLfdnr);
    EXPECT_EQ(row, user.ParentVari == u"UT-U1"_s ? u"UT211"_s : u"UT212"_s);
    EXPECT_TRUE(drawingNr.isEmpty());
    // the total of the selected user's assembly
    EXPECT_DOUBLE_EQ(view->GetSelectedQuantity(-1), user.ParentVari == u"UT-U1"_s ? 2 : 3);

    // reversed: top-down from the root, each path ends in the material; no
    // new computation
    view->miReverseClick();
    EXPECT_EQ(builds, 1);
    ASSERT_TRUE(view->TopDown);
    // Model indexes are not meant to be kept across a change of the model, so they are fetched
    // again after the reversal.
    const QModelIndex top = model.index(0, 0);
    EXPECT_EQ(Text(*view, top), owner->GetRootNodeText());
    ASSERT_EQ(model.rowCount(top), 2);
    for (int r = 0; r < 2; ++r) {
        const QModelIndex assembly = model.index(r, 0, top);
        ASSERT_EQ(model.rowCount(assembly), 1);
        const QModelIndex end = model.index(0, 0, assembly);
        EXPECT_EQ(Text(*view, end), u"Searched part"_s);
        view->Tree->setCurrentIndex(end);
        ASSERT_TRUE(view->GetUsagePath(path, row, drawingNr, drawingVer));
        // Top-down the path has two modules, the root and the assembly. The material at its end is
        // not a module; it is named by its row in that assembly.
        ASSERT_EQ(path.Count(), 2);
        EXPECT_EQ(path.GetModuleId(0).Module, u"0"_s);
        EXPECT_EQ(path.GetLastModule(), model.NodeOf(assembly)->Item->ChildVari);
        EXPECT_EQ(row, model.NodeOf(end)->Item->ParentLfdnr);
    }

    // the default quantity switched to 0: every total 0 and the entry says
    // how to switch back
    view->miDefaultMenge0or1Click();
    EXPECT_EQ(view->miDefaultMenge0or1->text(), u"Default-Menge 1 verwenden"_s);
    // The -1 leaves the choice of the default quantity to the view, so the same call gives 0 after
    // the first click and 2 + 3 = 5 after the second.
    EXPECT_DOUBLE_EQ(view->GetQuantityOf(u"0"_s, QString(), -1), 0);
    view->miDefaultMenge0or1Click();
    EXPECT_DOUBLE_EQ(view->GetQuantityOf(u"0"_s, QString(), -1), 5);
}

TEST_F(UsageH2, SearchedAssembly_EndNodeOpensTheAssemblyItself)
{
    InOneTransaction([&] { Chain(); });
    TUsageTreeObject tree;
    tree.CalcAssemblyUsage(dbs, u"UT-A"_s, Ver, u"0"_s, QString());
    auto view = ShowView(tree, true, utBaugruppeEndNode, u"Assembly A"_s, u"UT-A"_s, Ver);
    TUsageTreeModel &model = *view->Model;
    // root → B → the searched assembly
    const QModelIndex b = model.index(0, 0, model.index(0, 0));
    ASSERT_TRUE(b.isValid());
    const QModelIndex end = model.index(0, 0, b);
    ASSERT_TRUE(end.isValid());
    EXPECT_EQ(model.NodeOf(end)->Item->ItemType, utBaugruppeEndNode);
    view->Tree->setCurrentIndex(end);
    TNavigationPath path;
    QString row, drawingNr, drawingVer;
    ASSERT_TRUE(view->GetUsagePath(path, row, drawingNr, drawingVer));
    // Unlike a material, a searched assembly can be opened itself, so it is the last module of the
    // path: "0", UT-B, UT-A. There is no row to select within it, hence the empty row.
    ASSERT_EQ(path.Count(), 3);
    EXPECT_EQ(path.GetModuleId(1).Module, u"UT-B"_s);
    EXPECT_EQ(path.GetLastModule(), u"UT-A"_s);
    EXPECT_TRUE(row.isEmpty());
}

TEST_F(UsageH2, Drawing_DirectUserOpensTheDrawing)
{
    TZubRecords images;
    // Empty value and column lists set no condition, so the whole table is read and its first
    // record serves as the example.
    dbs.ReadRecords(images, u"IMAGES"_s, {}, {});
    ASSERT_GT(images.Count(), 0);
    const TZubRecord &image = *images.GetRecord(0);
    const QString number = image.Value(u"I_IMAGES"_s);
    // The version may be missing in the record. It is then passed on as empty, and the path must
    // return it the same way.
    const QString version = image.ValueOrEmpty(u"I_PVER"_s);
    TUsageTreeObject tree;
    tree.CalcDrawingUsage(dbs, number, version, u"0"_s, QString());
    auto view = ShowView(tree, false, utZeichnung, number, number, version);
    TUsageTreeModel &model = *view->Model;
    ASSERT_GT(model.rowCount(model.index(0, 0)), 0);
    // The first user below the drawing is selected. The last check expects it to be the assembly
    // in I_TIFFNAME of the record taken above.
    view->Tree->setCurrentIndex(model.index(0, 0, model.index(0, 0)));
    TNavigationPath path;
    QString row, drawingNr, drawingVer;
    ASSERT_TRUE(view->GetUsagePath(path, row, drawingNr, drawingVer));
    EXPECT_EQ(drawingNr, number);
    EXPECT_EQ(drawingVer, version);
    EXPECT_TRUE(row.isEmpty());
    EXPECT_EQ(path.GetLastModule(), image.Value(u"I_TIFFNAME"_s));
}

TEST_F(UsageH2, Window_FirstSliceResultWithoutStatusPanel_LongRunInSlices)
{
    InOneTransaction([&] { Chain(); });
    TFormUsageTree window(owner.get());
    // the slices on a clock of the test: standing still, the first slice
    // never ends
    window.Clock = [] { return qint64(0); };
    window.ShowMaterialUsage(u"UT-M"_s, Ver);
    EXPECT_FALSE(window.IsStatusPanelShown());
    // The computation goes on from the event loop, so the test has to keep events running. The
    // 60000 milliseconds are only an upper limit.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window.IsCalculating(); }, 60000));
    EXPECT_FALSE(window.IsStatusPanelShown());
    ASSERT_EQ(window.View->Model->rowCount(), 1);
    EXPECT_EQ(window.ComboVerwendungIn->text(), owner->GetRootNodeText());
    // The expected text is built with the default locale, as the label is meant for the user. The
    // later comparison with "12" needs no locale, since it has neither separator nor decimals.
    EXPECT_EQ(window.ElLabelMengeZahl->text(),
        QLocale().toString(24.0, 'g', QLocale::FloatingPointShortest));
    const QStringList firstResult = Dump(window.UsageTree().Hierarchy());

    // a clock that leaps ahead: every slice is over after one assembly
    qint64 now = 0;
    // Each reading is 5000 later than the one before, so any time limit below that has passed at
    // the next look.
    window.Clock = [&] { return now += 5000; };
    window.ShowMaterialUsage(u"UT-M"_s, Ver);
    // Read at once and checked later, because the panel is hidden again when the computation ends.
    const bool panelSeen = window.IsStatusPanelShown();
    EXPECT_TRUE(window.IsCalculating());
    // the status tree fills its panel; the quantity stands right of its caption
    window.PanelStatus->resize(300, 200);
    // The layouts are applied by hand after the resize, so the geometry can be compared
    // immediately without waiting for Qt to do it.
    window.PanelStatus->layout()->setGeometry(window.PanelStatus->rect());
    EXPECT_EQ(window.TreeStatus->geometry(), window.PanelStatus->rect());
    window.PanelTop->resize(500, 80);
    window.PanelTop->layout()->setGeometry(window.PanelTop->rect());
    EXPECT_GT(window.ElLabelMengeZahl->geometry().left(), window.ElLabelMenge->geometry().right());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window.IsCalculating(); }, 60000));
    EXPECT_TRUE(panelSeen);
    EXPECT_FALSE(window.IsStatusPanelShown());
    // The slices may change how long the computation takes, but not its entries or their order.
    EXPECT_EQ(Dump(window.UsageTree().Hierarchy()), firstResult);

    // another root: the computation runs again below it; with the setting
    // each new result is shown top-down, also after the user reversed one
    config.WriteBool(TFormUsageTree::TopDownKey, true);
    window.Clock = [] { return qint64(0); };
    window.View->miReverseClick();
    EXPECT_TRUE(window.View->TopDown);
    window.View->miReverseClick();
    window.SetRoot(u"UT-B"_s, Ver);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window.IsCalculating(); }, 60000));
    // Below UT-B the total is 3 × 4 = 12; the 2 from the root row no longer counts.
    EXPECT_EQ(window.ElLabelMengeZahl->text(), u"12"_s);
    EXPECT_TRUE(window.View->TopDown);
    EXPECT_EQ(window.ComboVerwendungIn->text(), UsageAssemblyCaption(window, u"UT-B"_s, Ver));
}

TEST_F(UsageH2, Page_SubAssemblyOrMaterialOfTheEntry_GoToOpensTheEntryThenTheDrawing)
{
    InOneTransaction([&] { Chain(); });
    TRelatedInfoUsage page(owner.get());
    std::unique_ptr<TRelatedInfoBaseForm> form(page.CreateDetailForm());
    // The cast gives null if the page creates another kind of form, which the next line turns into
    // a clear failure.
    auto *usageForm = qobject_cast<TRelatedInfoUsageForm *>(form.get());
    ASSERT_NE(usageForm, nullptr);
    TFormUsageTree &window = *usageForm->FormUsageTree;
    window.Clock = [] { return qint64(0); };
    // isVisible is true only when the parents are shown as well, so the button check near the end
    // needs the form on screen.
    form->show();
    const auto load = [&](const QString &sub, const QString &material) {
        TRelInfoPartsListKey key;
        // The texts are positional: assembly, version and row of the entry, sub-assembly and
        // version, material and version, then the root with its empty version. An empty sub takes
        // its version with it, as in Row.
        key.Texts = { u"UT-B"_s, Ver, u"UT002"_s, sub, sub.isEmpty() ? QString() : Ver, material,
            Ver, u"0"_s, QString() };
        page.SetPartsListKey(key, nullptr);
        EXPECT_TRUE(page.HasData());
        usageForm->LoadFromPage(&page);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !window.IsCalculating(); }, 60000));
    };
    // the entry names a sub-assembly: its usage
    load(u"UT-A"_s, u"UT-AM"_s);
    // The key names a material too, UT-AM, but the sub-assembly takes precedence when there is
    // one.
    EXPECT_EQ(window.View->SearchedType, utBaugruppeEndNode);
    EXPECT_EQ(window.View->AssemblyNr, u"UT-A"_s);
    EXPECT_TRUE(window.UseFilter());
    // a part row: its material's
    load(QString(), u"UT-M"_s);
    EXPECT_EQ(window.View->SearchedType, utMaterial);
    EXPECT_EQ(window.ElLabelMengeZahl->text(), u"24"_s);

    // a drawing's user: the entry opens first, then the drawing
    TZubRecords images;
    dbs.ReadRecords(images, u"IMAGES"_s, {}, {});
    ASSERT_GT(images.Count(), 0);
    const TZubRecord &image = *images.GetRecord(0);
    window.ShowDrawingUsage(image.Value(u"I_IMAGES"_s), image.ValueOrEmpty(u"I_PVER"_s));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window.IsCalculating(); }, 60000));
    TUsageTreeModel &model = *window.View->Model;
    // The user is expected one level below the drawing, which holds for the bottom-up tree. In a
    // top-down tree the index stays invalid and the case stops at the next line.
    const QModelIndex user
        = window.View->TopDown ? QModelIndex() : model.index(0, 0, model.index(0, 0));
    ASSERT_TRUE(user.isValid());
    window.View->Tree->setCurrentIndex(user);
    QStringList events;
    // Both handlers write to one list, so the comparison at the end checks their order as well as
    // their arguments.
    ZubAppEvents().OnShowNavigationPath
        = [&](QObject *, const TNavigationPath *path, const QString &entry) {
              events.append(u"path "_s + path->GetLastModule() + u' ' + entry);
          };
    ZubAppEvents().OnShowImageEntry = [&](QObject *, const QString &assembly, const QString &,
                                          const QString &drawing, const QString &) {
        events.append(u"drawing "_s + assembly + u' ' + drawing);
        return true;
    };
    ASSERT_TRUE(window.btnGoToMat->isVisible());
    ASSERT_TRUE(window.btnGoToMat->isEnabled());
    QTest::mouseClick(window.btnGoToMat, Qt::LeftButton);
    const QString assembly = image.Value(u"I_TIFFNAME"_s);
    // The entry passed with the path is empty, because a drawing's user has no row. That is why
    // the first text ends with a blank.
    EXPECT_EQ(events,
        (QStringList { u"path "_s + assembly + u' ',
            u"drawing "_s + assembly + u' ' + image.Value(u"I_IMAGES"_s) }));
}

TEST_F(UsageH2, Window_CopiesTheChosenAssemblyToTheRecordsClipboard)
{
    InOneTransaction([&] { Chain(); });
    TFormUsageTree window(owner.get());
    window.Clock = [] { return qint64(0); };
    window.ShowMaterialUsage(u"UT-M"_s, Ver);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window.IsCalculating(); }, 60000));
    TFormUsageTreeObjectView &view = *window.View;
    TUsageTreeModel &model = *view.Model;
    // bottom-up: the material, then A (holding it), then B
    const QModelIndex a = model.index(0, 0, model.index(0, 0));
    ASSERT_TRUE(a.isValid());
    view.Tree->setCurrentIndex(a);
    EXPECT_EQ(view.GetSelectedKeyNr(), u"UT-A"_s);
    EXPECT_EQ(window.ElLabelMengeZahl->text(), u"4"_s);
    // The clipboard is shared by the whole program, so it is emptied first and the count below can
    // come only from this copy.
    KeldmarClipBoard().Clear();
    // The enabled state of the menu entries is worked out here. A disabled QAction ignores
    // trigger, so without this step the copy might silently do nothing.
    view.PrepareMenu();
    ASSERT_TRUE(view.miCopyToClipboard->isEnabled());
    view.miCopyToClipboard->trigger();
    ASSERT_EQ(KeldmarClipBoard().Count(), 1);
    EXPECT_EQ(KeldmarClipBoard().Entry(0).Kind(), ClipBoardAssembly);
    EXPECT_EQ(KeldmarClipBoard().Entry(0).ValueOrEmpty(u"K_VARI"_s), u"UT-A"_s);
    EXPECT_EQ(KeldmarClipBoard().Entry(0).ValueOrEmpty(u"K_VER"_s), Ver);

    // the material itself from the root node
    view.Tree->setCurrentIndex(model.index(0, 0));
    view.miCopyToClipboard->trigger();
    // Still one entry: the second copy replaces the assembly instead of being added to it.
    ASSERT_EQ(KeldmarClipBoard().Count(), 1);
    EXPECT_EQ(KeldmarClipBoard().Entry(0).Kind(), ClipBoardMaterial);
    EXPECT_EQ(KeldmarClipBoard().Entry(0).ValueOrEmpty(u"M_MATNR"_s), u"UT-M"_s);
    // Leaves nothing behind for the cases that run afterwards.
    KeldmarClipBoard().Clear();
}

} // namespace
