// The start dialog and the structure tree on a small structure: the dialog
// that skips itself for a single choice, shows with ShowAlways, cannot be
// confirmed on a node without pages; a cycle in the structure ends; check
// boxes run down and up the tree.

#include "app/widgets/zub_dlg_einstieg.h"
#include "app/widgets/zub_struct_tree_view.h"

#include "model/zub_record.h"
#include "config/zub_config.h"
#include "ui/widgets/zub_button_panel.h"
#include "ui/zub_interaction.h"

#include "support/zub_test_files.h"

#include <QCheckBox>
#include <QLabel>
#include <QScopeGuard>
#include <QTimer>
#include <QTreeWidget>

#include <map>

using namespace Qt::StringLiterals;

namespace
{

// The structure as rows "node|kind|target|text": each node's entries in order.
class TTestStructSource : public IZubStructSource
{
public:
    // Splits each row at the bars; value() gives an empty string for a field that is not there.
    // "M1|K||Catalogue 1" becomes an entry of node M1 of kind K with an empty target and an empty
    // target version.
    explicit TTestStructSource(const QStringList &rows)
    {
        for (const QString &row : rows) {
            const QStringList v = row.split(u'|');
            TZubRecord record;
            record.SetValue(u"S_KNOTEN"_s, v.value(0));
            // Node "0" has no version and every other node has version "1". The tests must load
            // with the same pair, "0" with an empty string or "TOP" with "1", or Entries finds
            // nothing.
            record.SetValue(u"S_VER"_s, v.value(0) == u"0"_s ? QString() : u"1"_s);
            record.SetValue(u"S_TYP"_s, v.value(1));
            record.SetValue(u"S_VKNOTEN"_s, v.value(2));
            record.SetValue(u"S_VVER"_s, v.value(2).isEmpty() ? QString() : u"1"_s);
            record.SetValue(u"S_TEXT"_s, v.value(3));
            m_rows.Add(record);
        }
    }
    // Returns the entries in the order of the rows, which makes "first machine" and child indexes
    // predictable. The list is cleared first, so an unknown node gives an empty list and not the
    // rows of the call before.
    void Entries(const TStructureNode &node, TZubRecords &rows) override
    {
        ++reads;
        rows.Clear();
        for (int i = 0; i < m_rows.Count(); ++i) {
            const TZubRecord &row = *m_rows.GetRecord(i);
            if (row.ValueOrEmpty(u"S_KNOTEN"_s) == node.Node
                && row.ValueOrEmpty(u"S_VER"_s) == node.Version)
                rows.Add(row);
        }
    }
    // Searches by target instead of by owner: for TOP it finds the row "0|B|TOP|Top". The first
    // match wins if several rows lead to the node, and entry stays untouched when none does.
    bool EntryLeadingTo(const TStructureNode &node, TZubRecord &entry) override
    {
        for (int i = 0; i < m_rows.Count(); ++i) {
            const TZubRecord &row = *m_rows.GetRecord(i);
            if (row.ValueOrEmpty(u"S_VKNOTEN"_s) == node.Node
                && row.ValueOrEmpty(u"S_VVER"_s) == node.Version) {
                entry = row;
                return true;
            }
        }
        return false;
    }
    // The text number doubles as the text, so the fourth field of a row is the caption that the
    // tests look up in the tree.
    TZubMultiSprache EntryText(const QString &textNumber) override
    {
        TZubMultiSprache text;
        text.SetText(u"DE"_s, textNumber);
        return text;
    }
    QString CatalogueLanguage() override { return u"DE"_s; }
    QStringList FallbackLanguages() override { return {}; }
    QStringList InterfaceLanguages() override { return { u"DE"_s, u"EN"_s }; }
    bool SchematicsOffered() override { return schematics; }
    QImage Icon(const QString &) override { return QImage(); }
    // True means the node is enabled. Only the node's name is compared, not its version, and the
    // second node plays no part.
    bool NodeState(const TStructureNode &node, const TStructureNode &, QString &hint) override
    {
        hint.clear();
        return !disabled.contains(node.Node);
    }

    // Read at each call, so a test can switch it after the source has been handed over and see the
    // effect on the next question.
    bool schematics = false;
    QStringList disabled;
    // Counts the calls of Entries, which lets a test put an upper bound on how often the tree
    // reads.
    int reads = 0;

private:
    TZubRecords m_rows;
};

// Each call uses a new folder, so settings written by one test do not reach another. The check is
// EXPECT and not ASSERT because ASSERT returns without a value and cannot be used in a function
// that returns one.
std::unique_ptr<TZubConfigExe> NewConfig()
{
    const QString path = zubtest::NewFolder() + u"/katalog.qkk"_s;
    zubtest::WriteBytes(
        path, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<QKK Version=\"1.1\"/>\r\n");
    auto config = std::make_unique<TZubConfigExe>();
    EXPECT_TRUE(config->OpenConfigFile(path, true));
    return config;
}

// Two product lines, one machine in each ("B" with pages), one line with an
// empty group.
const QStringList kTwoMachines {
    u"0|S|LINE1|Line 1"_s,
    u"0|S|LINE2|Line 2"_s,
    u"LINE1|B|M1|Machine 1"_s,
    u"M1|K||Catalogue 1"_s,
    u"LINE2|B|M2|Machine 2"_s,
    u"M2|D||Docu 2"_s,
    u"M2|E||Schematic 2"_s,
};
// Exactly one entry of kind B, the kind that can be chosen; the S entry above it is only a way to
// get there.
const QStringList kOneMachine {
    u"0|S|LINE1|Line 1"_s,
    u"LINE1|B|M1|Machine 1"_s,
    u"M1|K||Catalogue 1"_s,
};

// The dialog holds a plain pointer to config. Members are destroyed in reverse order, so the
// dialog, declared later, goes before the configuration it points to.
class StartDialogTest : public testing::Test
{
protected:
    // Configuration and source factory are set before Init loads the structure. Settings that a
    // test wants to take effect are written to config before this call. The factory captures rows
    // by value, as it may run after the caller's list is gone.
    void Open(const QStringList &rows)
    {
        dialog = std::make_unique<TFormDlgEinstieg>();
        dialog->SetConfig(config.get());
        dialog->SetSourceFactory([this, rows](TFormDlgEinstieg &) {
            auto made = std::make_unique<TTestStructSource>(rows);
            // The pointer is taken before the return hands ownership to the dialog. It only
            // observes, and must not be used once the dialog has let go of the source.
            source = made.get();
            return made;
        });
        dialog->Init(u"0"_s, QString());
    }
    bool OkEnabled() const { return dialog->Buttons()->GetButton(btOK)->isEnabled(); }
    QTreeWidget *Tree() const { return dialog->Tree()->Tree(); }
    QTreeWidgetItem *Find(const QString &caption) const
    {
        const QList<QTreeWidgetItem *> found
            = Tree()->findItems(caption, Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.first();
    }

    std::unique_ptr<TZubConfigExe> config = NewConfig();
    std::unique_ptr<TFormDlgEinstieg> dialog;
    TTestStructSource *source = nullptr;
};

// The choice must be complete without a window: ShowModal returns Accepted, nothing becomes
// visible, and node and version can still be read from the dialog afterwards.
TEST_F(StartDialogTest, OneMachine_SkipsTheDialogAndChoosesIt)
{
    Open(kOneMachine);
    EXPECT_TRUE(dialog->CanSkip());
    EXPECT_EQ(dialog->ShowModal(), int(QDialog::Accepted));
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->GetSelectedNode(), u"M1"_s);
    EXPECT_EQ(dialog->GetSelectedVersion(), u"1"_s);
    EXPECT_TRUE(OkEnabled());
}

TEST_F(StartDialogTest, OneMachineWithShowAlways_ShowsTheDialog)
{
    // Written before Open, because the dialog is given the configuration and loaded there.
    config->WriteBool(u"VIEWER\\StartAuswahl\\ShowAlways"_s, true);
    Open(kOneMachine);
    EXPECT_FALSE(dialog->CanSkip());

    // Turns on real asking for this test, so ShowModal waits for an answer. The guard puts the
    // mode back on every way out of the test; otherwise later tests would wait for a user.
    SetNonInteractive(false);
    const auto reset = qScopeGuard([] { ResetInteractionMode(); });
    bool shown = false;
    // Fires from the event loop that ShowModal runs, so it acts while the dialog is open. It has
    // to be set up before ShowModal, which does not return until the dialog is closed. Capturing
    // by reference is fine because ShowModal ends before the locals do.
    QTimer::singleShot(0, dialog.get(), [&] {
        shown = dialog->isVisible();
        // the user picks the machine and confirms
        Tree()->setCurrentItem(Find(u"Machine 1"_s));
        dialog->OkClick();
    });
    EXPECT_EQ(dialog->ShowModal(), int(QDialog::Accepted));
    EXPECT_TRUE(shown);
    EXPECT_EQ(dialog->GetSelectedNode(), u"M1"_s);
}

TEST_F(StartDialogTest, OkNeedsAMachineWithPages)
{
    // Adds two shapes to a copy of the constant: GROUP, a B node whose one entry is another B
    // node, and M4, a B node whose one entry is of kind E.
    Open(QStringList(kTwoMachines) << u"0|S|LINE3|Line 3"_s << u"LINE3|B|GROUP|Group"_s
                      << u"GROUP|B|M3|Machine 3"_s << u"M3|K||Catalogue 3"_s
                      << u"0|B|M4|Schematics only"_s << u"M4|E||Schematic 4"_s);
    EXPECT_FALSE(dialog->CanSkip());
    EXPECT_FALSE(OkEnabled()) << "nothing focused";

    // Changing the current item updates the OK button at once, so its state can be read directly
    // after the call.
    const auto focus = [&](const QString &caption) {
        QTreeWidgetItem *item = Find(caption);
        EXPECT_NE(item, nullptr) << caption.toStdString();
        Tree()->setCurrentItem(item);
        return OkEnabled();
    };
    EXPECT_TRUE(focus(u"Machine 1"_s));
    EXPECT_TRUE(focus(u"Machine 2"_s)) << "documentation is a page";
    EXPECT_FALSE(focus(u"Line 1"_s)) << "not a node to choose";
    // a node whose entries are all nodes to choose has no pages of its own
    EXPECT_FALSE(focus(u"Group"_s));
    // Qt ignores click() on a disabled button, so the result has to stay as it was.
    dialog->Buttons()->GetButton(btOK)->click();
    EXPECT_NE(dialog->result(), int(QDialog::Accepted)) << "OK on a group does not confirm";
    // schematics count only while they are offered
    EXPECT_FALSE(focus(u"Schematics only"_s));
    // Switching the flag does not itself touch the button. Machine 1 is focused in between because
    // "Schematics only" is still the current item, and setting the same item again would bring no
    // change that could trigger a new check.
    source->schematics = true;
    EXPECT_TRUE(focus(u"Machine 1"_s));
    EXPECT_TRUE(focus(u"Schematics only"_s));
}

// LINE1 has a page, but its kind is S. A page alone does not make a node a choice, so there is
// nothing to skip to and nothing to confirm.
TEST_F(StartDialogTest, NoMachine_CannotBeConfirmedEvenWithoutAsking)
{
    Open({ u"0|S|LINE1|Line 1"_s, u"LINE1|K||Catalogue"_s });
    EXPECT_FALSE(dialog->CanSkip());
    // nobody to ask (the tests' platform): the default button, which is not enabled
    EXPECT_EQ(dialog->ShowModal(), int(QDialog::Rejected));
}

// Two choices rule out skipping, yet the default button still confirms. The result is M1, because
// LINE1 stands before LINE2 in the rows.
TEST_F(StartDialogTest, SeveralMachinesWithoutAnyoneToAsk_TakesTheFirst)
{
    Open(kTwoMachines);
    EXPECT_FALSE(dialog->CanSkip());
    EXPECT_EQ(dialog->ShowModal(), int(QDialog::Accepted));
    EXPECT_EQ(dialog->GetSelectedNode(), u"M1"_s);
}

TEST_F(StartDialogTest, TextsAndLogoComeFromTheSettings)
{
    TZubMultiSprache text;
    text.SetText(u"DE"_s, u"Welche Maschine?"_s);
    text.SetText(u"EN"_s, u"Which machine?"_s);
    config->WriteMultiSprache(u"VIEWER\\StartAuswahl\\Text"_s, text);
    config->WriteString(u"VIEWER\\Logos\\StartAuswahl"_s, u"/nowhere/logo.png"_s);
    Open(kOneMachine);
    // Either text is right, as the test does not fix the interface language.
    EXPECT_TRUE(dialog->Text()->text() == u"Welche Maschine?"_s
        || dialog->Text()->text() == u"Which machine?"_s)
        << dialog->Text()->text().toStdString();
    EXPECT_FALSE(dialog->windowTitle().isEmpty());
    EXPECT_FALSE(dialog->windowTitle().startsWith(u"!!"_s));
    // isHidden reports an explicit hide. isVisible would be false here for every child, because
    // the dialog itself was never shown.
    EXPECT_TRUE(dialog->Logo()->isHidden()) << "a missing logo file hides the logo";
}

// --- the structure tree --------------------------------------------------------------------

TEST(StructTreeView, ACycleShowsTheRepeatedNodeWithoutChildren)
{
    TZubStructTreeView view;
    // 0 leads to A, A to B, and B both back to A and on to the machine M. The second A has its own
    // caption so that it can be told from the first.
    auto made = std::make_unique<TTestStructSource>(QStringList {
        u"0|S|A|A"_s, u"A|S|B|B"_s, u"B|S|A|A again"_s, u"B|B|M|Machine"_s, u"M|K||Catalogue"_s });
    // Kept for the read count; the next line moves ownership to the view.
    TTestStructSource *source = made.get();
    view.SetSource(std::move(made));
    view.Load(u"0"_s, QString(), false, false);
    view.Tree()->expandAll(); // reads ahead as far as the tree goes
    QTreeWidgetItem *again = nullptr;
    // A std::function with a written type, because the lambda calls itself by name and auto could
    // not be used inside its own definition.
    std::function<void(QTreeWidgetItem *)> find = [&](QTreeWidgetItem *item) {
        if (view.CaptionOf(item) == u"A again"_s)
            again = item;
        for (int i = 0; i < item->childCount(); ++i)
            find(item->child(i));
    };
    for (int i = 0; i < view.Tree()->topLevelItemCount(); ++i)
        find(view.Tree()->topLevelItem(i));
    ASSERT_NE(again, nullptr);
    // Asks for the children directly, so the empty result does not depend on whether expandAll
    // reached this item.
    view.ReadAhead(again);
    EXPECT_EQ(again->childCount(), 0);
    // The structure has four nodes with entries. The bound leaves room for some repeated reads but
    // not for a walk that keeps going round the cycle.
    EXPECT_LT(source->reads, 10);
    // The machine below B counts once, although the path through "A again" would lead to it a
    // second time.
    EXPECT_TRUE(view.HasSingleChoice());
    view.SelectFirstChoice();
    EXPECT_EQ(view.GetSelectedNode(), u"M"_s);
}

TEST(StructTreeView, AChoosableRootGetsTheWholeStructureItem)
{
    TZubStructTreeView view;
    view.SetSource(std::make_unique<TTestStructSource>(QStringList {
        u"0|B|TOP|Top"_s, u"TOP|K||Catalogue"_s, u"TOP|S|SUB|Sub"_s, u"SUB|B|M|Machine"_s }));
    // The third argument lets page kinds into the tree and the fourth forces a root item. Both are
    // off here, so the root item appears because TOP itself can be chosen.
    view.Load(u"TOP"_s, u"1"_s, false, false);
    ASSERT_EQ(view.Tree()->topLevelItemCount(), 1);
    QTreeWidgetItem *root = view.Tree()->topLevelItem(0);
    // The root item carries the entry that leads to TOP, found from the target side: kind B and
    // target TOP, although that row belongs to node "0".
    EXPECT_EQ(TZubStructTreeView::NodeOf(root)->S_TYP, u"B"_s);
    EXPECT_EQ(TZubStructTreeView::NodeOf(root)->S_VKNOTEN, u"TOP"_s);
    EXPECT_TRUE(root->isExpanded()) << "the only top item";
    ASSERT_EQ(root->childCount(), 1) << "the page entry is left out";
    EXPECT_FALSE(view.HasSingleChoice()) << "the root and the machine";

    // with page kinds, and a root forced where the root is no choice
    view.Load(u"SUB"_s, u"1"_s, true, true);
    ASSERT_EQ(view.Tree()->topLevelItemCount(), 1);
    // SUB is reached by an entry of kind S, so the item is there only because it was forced.
    EXPECT_EQ(TZubStructTreeView::NodeOf(view.Tree()->topLevelItem(0))->S_TYP, u"S"_s);
}

TEST(StructTreeView, ChecksRunDownToTheSubtreeAndUpAsGrey)
{
    TZubStructTreeView view;
    // L1 holds three machines, each for one case: M1 is a plain leaf, M2 has a child of its own,
    // and M3 is disabled. L2 stays outside, as the item that is selected when the check boxes are
    // switched on.
    auto made = std::make_unique<TTestStructSource>(QStringList { u"0|S|L1|Line 1"_s,
        u"0|S|L2|Line 2"_s, u"L1|B|M1|Machine 1"_s, u"L1|B|M2|Machine 2"_s, u"M2|S|P|Part"_s,
        u"L1|B|M3|Machine 3"_s });
    made->disabled = QStringList { u"M3"_s };
    view.SetSource(std::move(made));
    view.Load(u"0"_s, QString(), true, false);
    view.Tree()->expandAll();
    QTreeWidgetItem *line1 = view.Tree()->topLevelItem(0);
    QTreeWidgetItem *line2 = view.Tree()->topLevelItem(1);
    ASSERT_EQ(line1->childCount(), 3);
    QTreeWidgetItem *m1 = line1->child(0);
    QTreeWidgetItem *m2 = line1->child(1);
    QTreeWidgetItem *m3 = line1->child(2);
    ASSERT_EQ(m2->childCount(), 1);

    // The selection comes first, because switching on multiple selection checks the item that is
    // current at that moment.
    view.Tree()->setCurrentItem(line2);
    view.SetMultiSelection(true);
    EXPECT_TRUE(view.MultiSelectionBox()->isChecked());
    EXPECT_EQ(line2->checkState(0), Qt::Checked) << "switched on, the selected item is checked";
    // Without this flag the user cannot tick the box. Code still can through setCheckState, which
    // the test uses further down.
    EXPECT_FALSE(m3->flags() & Qt::ItemIsUserCheckable);

    // The change runs down and up within this call, so the states can be compared on the very next
    // line.
    line1->setCheckState(0, Qt::Checked);
    EXPECT_EQ(m1->checkState(0), Qt::Checked);
    EXPECT_EQ(m2->child(0)->checkState(0), Qt::Checked) << "the whole subtree";
    EXPECT_EQ(m3->checkState(0), Qt::Unchecked) << "a disabled box keeps its state";

    // M2 follows its only child to unchecked. L1 now has M1 checked and M2 and M3 unchecked, which
    // gives grey.
    m2->child(0)->setCheckState(0, Qt::Unchecked);
    EXPECT_EQ(m2->checkState(0), Qt::Unchecked) << "its only child is unchecked";
    EXPECT_EQ(line1->checkState(0), Qt::PartiallyChecked);

    // M1 is still checked from before, so with these two all three children of L1 are checked. The
    // disabled M3 counts as well: the parent is not full until it is set too.
    m3->setCheckState(0, Qt::Checked);
    m2->setCheckState(0, Qt::Checked);
    EXPECT_EQ(line1->checkState(0), Qt::Checked) << "all children checked";
    // With M1 and M3 unchecked, M2 is the only child that can keep L1 from being unchecked. The
    // grey part turns M2 grey, and that has to travel one more level up.
    m1->setCheckState(0, Qt::Unchecked);
    m3->setCheckState(0, Qt::Unchecked);
    m2->child(0)->setCheckState(0, Qt::PartiallyChecked);
    EXPECT_EQ(line1->checkState(0), Qt::PartiallyChecked) << "a grey child makes it grey";

    // The check state is removed and not just set to unchecked: an invalid value is what makes Qt
    // draw no box at all.
    view.SetMultiSelection(false);
    EXPECT_FALSE(line1->data(0, Qt::CheckStateRole).isValid());
    EXPECT_TRUE(view.CheckedItems().isEmpty());
}

TEST(StructTreeView, DoubleClickOnALeafChooses)
{
    TZubStructTreeView view;
    view.SetSource(std::make_unique<TTestStructSource>(kTwoMachines));
    view.Load(u"0"_s, QString(), false, false);
    int chosen = 0;
    // Counts the calls, so a second call for one double click would fail the test as well.
    view.OnChoose = [&](QObject *) { ++chosen; };
    QTreeWidgetItem *line1 = view.Tree()->topLevelItem(0);
    // Sending the signal by hand moves no selection, so the current item is set first, as the
    // first click of a real double click would do.
    view.Tree()->setCurrentItem(line1);
    Q_EMIT view.Tree()->itemDoubleClicked(line1, 0);
    EXPECT_EQ(chosen, 0) << "an item with children";
    // The child is there although line1 was never expanded, because the tree reads ahead.
    view.Tree()->setCurrentItem(line1->child(0));
    Q_EMIT view.Tree()->itemDoubleClicked(line1->child(0), 0);
    EXPECT_EQ(chosen, 1);
}

} // namespace
