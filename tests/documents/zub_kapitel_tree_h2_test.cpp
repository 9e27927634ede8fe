// The chapter tree on a real H2 catalogue (offscreen widgets).
//
// The documentation (language DE):
//   root "0": 1 -> chapter A, 2 -> chapter E (empty), 3 -> chapter B
//   A:        1 -> document D1, 2 -> chapter C
//   C:        1 -> chapter A (refers back up), 2 -> document D2
//   B:        1 -> document D2 (D2 sits in two chapters)
//   E:        1 -> chapter F (no documents at all below)

#include "catalogue/zub_dbs_exe.h"
#include "model/zub_record.h"
#include "config/zub_config.h"
#include "config/zub_config_xml_fast.h"
#include "database/zub_dbs_drivers.h"
#include "documents/widgets/zub_kapitel_tree.h"
#include "documents/widgets/zub_select_doku.h"
#include "documents/zub_doku_position.h"
#include "java_test_util.h"
#include "support/zub_h2_project.h"
#include "support/zub_test_files.h"
#include "support/zub_test_support.h"
#include "ui/zub_translate.h"

#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace
{

class KapitelTreeH2 : public testing::Test
{
protected:
    static void SetUpTestSuite() { javatest::EnsureTestJavaVM(); }

    void SetUp() override
    {
        RegisterDatabaseDrivers();
        ASSERT_TRUE(m_tmp.isValid());
        QString projectPath;
        {
            TZubConfigXMLFast project;
            projectPath = zubtest::BeginH2Project(project, m_tmp.path(), u"6.1"_s);
            project.WriteBool(u"DATABASE\\Doku\\KapitelExpanded"_s, false);
            project.EndCache();
        }
        ASSERT_TRUE(m_config.OpenConfigFile(projectPath, true));
        dbs.SetConfig(&m_config);
        dbs.SetConnected(true);
        ASSERT_TRUE(dbs.IsConnected());
        const QStringList tables { u"KAPITEL"_s, u"DOKU"_s };
        QStringList errors;
        ASSERT_TRUE(dbs.UpdateStructureFromDictionary(false, &errors, QString(), &tables, 0));

        Chapter(u"0"_s, u"1"_s, u"A"_s, u"Kapitel A"_s);
        Chapter(u"0"_s, u"2"_s, u"E"_s, u"Leeres Kapitel"_s);
        Chapter(u"0"_s, u"3"_s, u"B"_s, u"Kapitel B"_s);
        Document(u"A"_s, u"1"_s, u"D1"_s, u"Eintrag D1"_s);
        Chapter(u"A"_s, u"2"_s, u"C"_s, u"Kapitel C"_s);
        Chapter(u"C"_s, u"1"_s, u"A"_s, u"Wieder A"_s);
        Document(u"C"_s, u"2"_s, u"D2"_s, u"D2 in C"_s);
        Document(u"B"_s, u"1"_s, u"D2"_s, u"D2 in B"_s);
        Chapter(u"E"_s, u"1"_s, u"F"_s, u"Kapitel F"_s);

        tree = std::make_unique<TZubKapitelTreeView>();
        tree->SetDbs(&dbs);
        tree->OnSelectionChanged = [this] { ++selectionEvents; };
    }

    void TearDown() override
    {
        tree.reset();
        dbs.SetConnected(false);
    }

    void Chapter(const QString &node, const QString &lfdnr, const QString &target,
        const QString &text, const QString &version = QString())
    {
        TZubRecord row = Entry(node, lfdnr, text, version);
        row.SetValue(u"K_VSPRACH"_s, u"DE"_s);
        row.SetValue(u"K_VKNOTEN"_s, target);
        dbs.InsertRecord(u"KAPITEL"_s, row);
    }

    void Document(const QString &node, const QString &lfdnr, const QString &number,
        const QString &text, const QString &version = QString())
    {
        TZubRecord row = Entry(node, lfdnr, text, version);
        row.SetValue(u"K_DSPRACH"_s, u"DE"_s);
        row.SetValue(u"K_NR"_s, number);
        dbs.InsertRecord(u"KAPITEL"_s, row);
    }

    static TZubRecord Entry(
        const QString &node, const QString &lfdnr, const QString &text, const QString &version)
    {
        TZubRecord row;
        row.SetValue(u"K_SPRACH"_s, u"DE"_s);
        row.SetValue(u"K_KNOTEN"_s, node);
        row.SetValue(u"K_KNVER"_s, version);
        row.SetValue(u"K_LFDNR"_s, lfdnr);
        row.SetValue(u"K_TEXT"_s, text);
        return row;
    }

    void ShowRoot()
    {
        TDokuKapitelPosition root;
        root.SetRoot(u"DE"_s);
        tree->SetPosition(root);
        tree->SetActive(true);
    }

    QTreeWidgetItem *Find(const QString &caption)
    {
        for (QTreeWidgetItemIterator it(tree->Tree()); *it != nullptr; ++it)
            if ((*it)->text(0) == caption)
                return *it;
        return nullptr;
    }

    // Expands every item, loading what is pending.
    void ExpandAll()
    {
        for (int round = 0; round < 8; ++round)
            for (QTreeWidgetItemIterator it(tree->Tree()); *it != nullptr; ++it)
                (*it)->setExpanded(true);
    }

    QStringList Captions()
    {
        QStringList captions;
        for (QTreeWidgetItemIterator it(tree->Tree()); *it != nullptr; ++it)
            captions.append((*it)->text(0));
        return captions;
    }

    QTemporaryDir m_tmp { zubtest::ScratchDir() + u"/kapitel-tree-XXXXXX"_s };
    TZubConfigExe m_config;
    TZubDbsExe dbs;
    std::unique_ptr<TZubKapitelTreeView> tree;
    int selectionEvents = 0;
};

} // namespace

TEST_F(KapitelTreeH2, Load_RootWithLazyChapters)
{
    ShowRoot();
    ASSERT_EQ(tree->Tree()->topLevelItemCount(), 1);
    QTreeWidgetItem *root = tree->Tree()->topLevelItem(0);
    EXPECT_TRUE(root->font(0).bold());
    ASSERT_EQ(root->childCount(), 3);
    EXPECT_EQ(root->child(0)->text(0), u"Kapitel A"_s);
    EXPECT_EQ(tree->SelectedItem(), root);
    // the entries of chapter C (below A) are not read until A is expanded
    EXPECT_NE(Find(u"Kapitel C"_s), nullptr);
    EXPECT_EQ(Find(u"Wieder A"_s), nullptr);
    root->child(0)->setExpanded(true);
    EXPECT_NE(Find(u"Wieder A"_s), nullptr);
}

TEST_F(KapitelTreeH2, Recursion_ChapterReferringUpShowsOneMarker)
{
    ShowRoot();
    ExpandAll();
    const QString marker = TranslateW(u"!!Rekursion entdeckt!"_s);
    QTreeWidgetItem *back = Find(u"Wieder A"_s);
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(back->childCount(), 1);
    EXPECT_EQ(back->child(0)->text(0), marker);
    EXPECT_EQ(back->child(0)->childCount(), 0);
    EXPECT_EQ(TZubKapitelTreeView::ItemData(back->child(0)), nullptr);
    EXPECT_EQ(Captions().count(marker), 1);
}

TEST_F(KapitelTreeH2, HideEmptyChapters_LeavesOutChaptersWithoutDocuments)
{
    ShowRoot();
    ASSERT_NE(Find(u"Leeres Kapitel"_s), nullptr);
    EXPECT_EQ(Find(u"Leeres Kapitel"_s)->data(0, Qt::UserRole + 2).toString(), u"ImgBookClose"_s);
    ExpandAll();
    QTreeWidgetItem *f = Find(u"Kapitel F"_s);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->data(0, Qt::UserRole + 2).toString(), u"ImgBookLeaf"_s);

    tree->SetHideEmptyChapters(true);
    ShowRoot();
    ExpandAll();
    EXPECT_EQ(Find(u"Leeres Kapitel"_s), nullptr);
    EXPECT_EQ(Find(u"Kapitel F"_s), nullptr);
    EXPECT_NE(Find(u"Kapitel B"_s), nullptr);
    EXPECT_NE(Find(u"D2 in C"_s), nullptr);
}

TEST_F(KapitelTreeH2, StartPositions_EntryAndMissingNodeShowNoRootItem)
{
    TDokuKapitelPosition entry;
    entry.SetEntry(u"DE"_s, u"A"_s, QString(), u"2"_s);
    tree->SetPosition(entry);
    tree->SetActive(true);
    ASSERT_EQ(tree->Tree()->topLevelItemCount(), 1);
    EXPECT_EQ(tree->Tree()->topLevelItem(0)->text(0), u"Kapitel C"_s);

    TDokuKapitelPosition node;
    node.SetNode(u"DE"_s, u"C"_s, QString());
    tree->SetPosition(node);
    ASSERT_EQ(tree->Tree()->topLevelItemCount(), 1);
    EXPECT_EQ(tree->Tree()->topLevelItem(0)->text(0), u"Kapitel C"_s);
    EXPECT_EQ(tree->Tree()->topLevelItem(0)->childCount(), 2);

    TDokuKapitelPosition missing;
    missing.SetNode(u"DE"_s, u"NIRGENDS"_s, QString());
    tree->SetPosition(missing);
    EXPECT_EQ(tree->Tree()->topLevelItemCount(), 0);
}

TEST_F(KapitelTreeH2, SelectDocument_PrefersTheOccurrenceBelowTheSelection)
{
    ShowRoot();
    // from the root the first occurrence in tree order is found (below A, C)
    tree->SelectDocument(u"DE"_s, u"D2"_s, QString(), QString());
    ASSERT_NE(tree->SelectedItem(), nullptr);
    EXPECT_EQ(tree->GetSelectedText(), u"D2 in C"_s);

    // with chapter B selected, the occurrence below B wins
    tree->SelectItem(Find(u"Kapitel B"_s));
    tree->SelectDocument(u"DE"_s, u"D2"_s, QString(), QString());
    EXPECT_EQ(tree->GetSelectedText(), u"D2 in B"_s);

    // already shown: only the selection event fires
    const int before = selectionEvents;
    tree->SelectDocument(u"DE"_s, u"D2"_s, QString(), QString());
    EXPECT_EQ(selectionEvents, before + 1);
    EXPECT_EQ(tree->GetSelectedText(), u"D2 in B"_s);
}

TEST_F(KapitelTreeH2, SelectDocument_UnmatchedVersionFilterFallsBackToNone)
{
    ShowRoot();
    tree->SelectDocument(u"DE"_s, u"D1"_s, u"V9"_s, QString());
    EXPECT_EQ(tree->GetSelectedText(), u"Eintrag D1"_s);
}

TEST_F(KapitelTreeH2, PositionQueries_EntryNodeAndTreeMembership)
{
    ShowRoot();
    tree->SelectEntry(u"DE"_s, u"C"_s, u"2"_s, QString());
    TDokuKapitelPosition position;
    tree->GetPosition(position);
    EXPECT_TRUE(position.IsEntry());
    EXPECT_EQ(position.GetKnoten(), u"C"_s);
    EXPECT_EQ(position.GetLfdNr(), u"2"_s);

    TDokuKapitelPosition chapter;
    chapter.SetNode(u"DE"_s, u"C"_s, QString());
    tree->SelectPosition(chapter);
    EXPECT_EQ(tree->GetSelectedText(), u"Kapitel C"_s);
    QString language, node, version;
    tree->GetSelectedChapter(language, node, version);
    EXPECT_EQ(node, u"C"_s);

    EXPECT_TRUE(tree->IsDocumentInTree(u"DE"_s, u"D1"_s, nullptr, nullptr, QString()));
    EXPECT_FALSE(tree->IsDocumentInTree(u"DE"_s, u"NICHTDA"_s, nullptr, nullptr, QString()));

    // a tree started at chapter B holds D2 but not D1
    TDokuKapitelPosition b;
    b.SetNode(u"DE"_s, u"B"_s, QString());
    tree->SetPosition(b);
    EXPECT_TRUE(tree->IsDocumentInTree(u"DE"_s, u"D2"_s, nullptr, nullptr, QString()));
    EXPECT_FALSE(tree->IsDocumentInTree(u"DE"_s, u"D1"_s, nullptr, nullptr, QString()));
    EXPECT_TRUE(tree->IsChapterInTree(u"DE"_s, u"B"_s, QString()));
    EXPECT_TRUE(tree->IsEntryInTree(u"DE"_s, u"B"_s, QString(), u"1"_s));
    EXPECT_FALSE(tree->IsEntryInTree(u"DE"_s, u"A"_s, QString(), u"1"_s));

    // a tree started at chapter A holds D2 below its chapter C, not below B
    TDokuKapitelPosition a;
    a.SetNode(u"DE"_s, u"A"_s, QString());
    tree->SetPosition(a);
    TDokuKapitelPosition c;
    c.SetNode(u"DE"_s, u"C"_s, QString());
    EXPECT_TRUE(tree->IsDocumentInTree(u"DE"_s, u"D2"_s, &c, nullptr, QString()));
    EXPECT_FALSE(tree->IsDocumentInTree(u"DE"_s, u"D2"_s, &b, nullptr, QString()));
}

TEST_F(KapitelTreeH2, NoteMarks_AskedOncePerItemUntilReset)
{
    int asked = 0;
    TZubKapitelTreeView::SetNoteQuery([&asked](const QString &kind, const QStringList &) {
        ++asked;
        return kind == u"K"_s;
    });
    tree->SetNotesEnabled(true);
    ShowRoot();
    QTreeWidgetItem *a = Find(u"Kapitel A"_s);
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(tree->ItemHasNotes(a));
    EXPECT_TRUE(tree->ItemHasNotes(a));
    EXPECT_EQ(asked, 1);
    tree->ResetNoteMarks();
    tree->ItemHasNotes(a);
    EXPECT_EQ(asked, 2);
    tree->SetNotesEnabled(false);
    EXPECT_FALSE(tree->ItemHasNotes(a));
    EXPECT_EQ(asked, 2);
    TZubKapitelTreeView::SetNoteQuery({});
}

// --- the chapter picker --------------------------------------------------------------------

namespace
{

// Answers the picker once it runs: selects the caption (when given) and
// clicks OK when it is enabled, else Cancel.
void ScriptPicker(const QString &caption, bool *okWasEnabled)
{
    SetSelectDokuDialogHook([caption, okWasEnabled](TFormDlgSelectDoku &dialog) {
        QMetaObject::invokeMethod(
            &dialog,
            [&dialog, caption, okWasEnabled] {
                if (!caption.isEmpty())
                    for (QTreeWidgetItemIterator it(dialog.Tree()->Tree()); *it != nullptr; ++it)
                        if ((*it)->text(0) == caption)
                            dialog.Tree()->Tree()->setCurrentItem(*it);
                *okWasEnabled = dialog.OkButton()->isEnabled();
                if (*okWasEnabled)
                    dialog.OkButton()->click();
                else
                    dialog.CancelButton()->click();
            },
            Qt::QueuedConnection);
    });
}

} // namespace

TEST_F(KapitelTreeH2, SelectDokuPosition_OkOnlyWithAChapter)
{
    TZubForm owner;
    owner.SetDbs(&dbs);
    TDokuKapitelPosition root;
    root.SetRoot(u"DE"_s);

    bool okEnabled = false;
    TDokuKapitelPosition position;
    ScriptPicker(u"Kapitel B"_s, &okEnabled);
    ASSERT_TRUE(SelectDokuPosition(position, false, &owner, u"DE"_s, true, root));
    EXPECT_TRUE(okEnabled);
    EXPECT_TRUE(position.IsNode());
    EXPECT_EQ(position.GetKnoten(), u"B"_s);

    // a document entry without a chapter keeps OK disabled; the position stays
    ScriptPicker(u"Eintrag D1"_s, &okEnabled);
    EXPECT_FALSE(SelectDokuPosition(position, false, &owner, u"DE"_s, true, root));
    EXPECT_FALSE(okEnabled);
    EXPECT_EQ(position.GetKnoten(), u"B"_s);

    // without the need for a chapter, an entry can be chosen
    ScriptPicker(u"Eintrag D1"_s, &okEnabled);
    ASSERT_TRUE(SelectDokuPosition(position, false, &owner, u"DE"_s, false, root));
    EXPECT_TRUE(position.IsEntry());
    EXPECT_EQ(position.GetKnoten(), u"A"_s);
    SetSelectDokuDialogHook({});
}
