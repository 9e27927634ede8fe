// The print layouts window on an in-memory configuration: nodes inserted and
// deleted, and changes that closing the window saves.

#include "print/editor/widgets/zub_print_editor_services.h"
#include "print/editor/widgets/zub_print_layouts_form.h"
#include "print/editor/widgets/zub_print_table_config.h"

#include "print/runs/zub_print_stk_liste.h"
#include "print/zub_print_catalog_layout.h"
#include "print/zub_print_layout_registry.h"
#include "print/zub_print_layout_structure.h"
#include "print/zub_print_partslist_objects.h"

#include "print/editor/widgets/zub_print_page_view.h"

#include "config/zub_config.h"
#include "ui/zub_interaction.h"

#include "support/zub_test_support.h"

#include <QScopeGuard>
#include <QTreeWidget>
#include <QUndoCommand>
#include <QUndoStack>

using namespace Qt::StringLiterals;

namespace
{

class PrintLayoutsForm : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        registerPrintClasses();
        RegisterPartsListRunClasses();
        // the panels of the nodes, as the program registers them
        RegisterPrintEditorServices();
    }
    void SetUp() override { config.MountConfigFile(QString(), QString(), true); }

    // The page of the default layout that holds the automatic parts list.
    static TPrintPage *ListPage(TFormPrintLayouts &form)
    {
        for (QTreeWidgetItemIterator it(form.TreeNodes); *it; ++it) {
            auto *page = dynamic_cast<TPrintPage *>(TFormPrintLayouts::NodeOf(*it));
            if (page && page->GetChildOfClass<TPrintViewerStkLstAutoObject>(0))
                return page;
        }
        return nullptr;
    }

    TZubConfigExe config;
};

TEST_F(PrintLayoutsForm, InsertedTableIsEditedInTheTableEditorAndClosingSavesIt)
{
    {
        TFormPrintLayouts form(nullptr, config);
        TPrintPage *page = ListPage(form);
        ASSERT_NE(page, nullptr);
        form.SelectNode(page);
        QStringList offered;
        for (const auto &entry : TFormPrintLayouts::InsertableClasses(*page))
            offered << entry.first;
        EXPECT_TRUE(offered.contains(u"TPrintViewerStkLstObject"_s));
        EXPECT_FALSE(offered.contains(u"TPrintPage"_s));
        const int children = page->GetChildCount();
        TPrintConfigBaseObject *table = form.InsertNode(u"TPrintViewerStkLstObject"_s);
        ASSERT_NE(table, nullptr);
        EXPECT_EQ(page->GetChildCount(), children + 1);
        EXPECT_EQ(TFormPrintLayouts::NodeOf(form.TreeNodes->currentItem()), table);
        EXPECT_NE(qobject_cast<TFormPrintPropertyDlgTableConfig *>(form.PropertyForm()), nullptr);
        // a page takes no section
        EXPECT_EQ(form.InsertNode(u"TPrintSection"_s), nullptr);
        EXPECT_TRUE(form.IsModified());
        // without a user the question answers "save"
        EXPECT_TRUE(form.close());
    }
    TPrintConfigList list(nullptr, &config);
    TPrintConfigStkListe stored(nullptr);
    stored.SetParent(&list);
    stored.LoadLayout(config);
    int tables = 0;
    std::function<void(TPrintConfigBaseObject &)> count = [&](TPrintConfigBaseObject &at) {
        for (int i = 0; i < at.GetChildCount(); ++i) {
            TPrintConfigBaseObject *child = at.GetChild(i);
            if (dynamic_cast<TPrintViewerStkLstObject *>(child)
                && !dynamic_cast<TPrintViewerStkLstAutoObject *>(child))
                ++tables;
            count(*child);
        }
    };
    count(stored);
    EXPECT_EQ(tables, 1);
}

TEST_F(PrintLayoutsForm, Delete_RemovesANodeButNeverALayout)
{
    TFormPrintLayouts form(nullptr, config);
    TPrintPage *page = ListPage(form);
    ASSERT_NE(page, nullptr);
    TPrintConfigBaseObject *section = page->Owner();
    const int pages = section->GetChildCount();
    form.SelectNode(page);
    EXPECT_TRUE(form.DeleteSelectedNode());
    EXPECT_EQ(section->GetChildCount(), pages - 1);
    EXPECT_EQ(TFormPrintLayouts::NodeOf(form.TreeNodes->currentItem()), section);
    form.SelectNode(form.PartsListLayout());
    EXPECT_FALSE(form.DeleteSelectedNode());
    EXPECT_EQ(form.PartsListLayout()->GetChildCount(), 1);
    // nothing saved before the user saves
    TPrintConfigStkListe stored(nullptr);
    TPrintConfigList list(nullptr, &config);
    stored.SetParent(&list);
    stored.LoadLayout(config);
    EXPECT_TRUE(stored.IsEmpty());
    EXPECT_TRUE(form.SaveLayouts());
    stored.LoadLayout(config);
    EXPECT_FALSE(stored.IsEmpty());
}

// Layouts of the list made, copied, renamed and deleted in the window; only
// a save stores them, and a name is never taken twice within a kind.
TEST_F(PrintLayoutsForm, LayoutsAreCreatedCopiedRenamedAndDeleted_AndStoredOnSave)
{
    TFormPrintLayouts form(nullptr, config);
    TPrintConfigBaseObject *full = form.NewLayout(0, u"  Katalog A "_s, true);
    ASSERT_NE(dynamic_cast<TPrintConfig *>(full), nullptr);
    EXPECT_GT(full->GetChildCount(), 0) << "the default catalogue layout";
    EXPECT_EQ(form.SelectedLayout(), full);
    EXPECT_EQ(TPrintConfigList::LayoutName(*full), u"Katalog A"_s);
    TPrintConfigBaseObject *empty = form.NewLayout(0, u"Leer"_s, false);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->GetChildCount(), 0);
    // refused: no name, a name the kind has (in other letter case), a kind nobody registered
    EXPECT_EQ(form.NewLayout(0, u"  "_s, true), nullptr);
    EXPECT_EQ(form.NewLayout(0, u"katalog a"_s, true), nullptr);
    EXPECT_EQ(form.NewLayout(77, u"X"_s, true), nullptr);
    // another kind may have the name
    TPrintConfigBaseObject *list = form.NewLayout(1, u"Katalog A"_s, true);
    ASSERT_NE(dynamic_cast<TPrintConfigStkListe *>(list), nullptr);
    EXPECT_EQ(form.Layouts().GetLayoutCount(), 3);

    form.SelectNode(full->GetChild(0));
    EXPECT_EQ(form.SelectedLayout(), full) << "the layout of a node inside it";
    TPrintConfigBaseObject *copy = form.CopySelectedLayout(u"Kopie"_s);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetChildCount(), full->GetChildCount());
    EXPECT_TRUE(copy->GetChild(0)->IsEqual(*full->GetChild(0)));
    EXPECT_FALSE(form.RenameSelectedLayout(u"Leer"_s));
    EXPECT_TRUE(form.RenameSelectedLayout(u"Zweite"_s));
    EXPECT_EQ(TPrintConfigList::LayoutName(*copy), u"Zweite"_s);
    EXPECT_EQ(form.TreeNodes->currentItem()->text(0), u"Zweite (Katalog)"_s);
    // the layout a print reads from its key is copied but neither renamed nor deleted
    form.SelectNode(form.PartsListLayout());
    EXPECT_FALSE(form.RenameSelectedLayout(u"Neu"_s));
    EXPECT_FALSE(form.DeleteSelectedNode());
    ASSERT_NE(form.CopySelectedLayout(u"Stückliste 2"_s), nullptr);

    form.SelectNode(empty);
    EXPECT_TRUE(form.DeleteSelectedNode());
    EXPECT_EQ(form.Layouts().GetLayoutCount(), 4);
    {
        TPrintConfigList stored(nullptr, &config);
        stored.LoadLayouts(config);
        EXPECT_EQ(stored.GetLayoutCount(), 0) << "nothing is stored before the save";
    }
    ASSERT_TRUE(form.SaveLayouts());
    TPrintConfigList stored(nullptr, &config);
    stored.LoadLayouts(config);
    QStringList names;
    for (int i = 0; i < stored.GetLayoutCount(); ++i)
        names << u"%1:%2"_s.arg(TPrintConfigList::LayoutName(*stored.GetLayout(i)))
                     .arg(stored.GetLayout(i)->GetLayoutKind());
    EXPECT_EQ(names,
        QStringList({ u"Katalog A:0"_s, u"Katalog A:1"_s, u"Stückliste 2:1"_s, u"Zweite:0"_s }));
    ASSERT_EQ(stored.GetLayout(3)->GetChildCount(), stored.GetLayout(0)->GetChildCount());
    EXPECT_TRUE(stored.GetLayout(3)->GetChild(0)->IsEqual(*stored.GetLayout(0)->GetChild(0)));
}

// The output devices: a device list under a layout, in it one paper and one
// PDF printer, a second of either refused.
TEST_F(PrintLayoutsForm, OutputDevicesAreInsertedOnceEach)
{
    TFormPrintLayouts form(nullptr, config);
    TPrintConfigBaseObject *layout = form.NewLayout(0, u"Katalog"_s, true);
    ASSERT_NE(layout, nullptr);
    TPrintConfigBaseObject *devices = form.InsertNode(u"TPrintDeviceList"_s);
    ASSERT_NE(devices, nullptr);
    ASSERT_NE(form.InsertNode(u"TPrintPDFDevice"_s), nullptr);
    form.SelectNode(devices);
    EXPECT_EQ(form.InsertNode(u"TPrintPDFDevice"_s), nullptr) << "one PDF printer";
    form.SelectNode(devices);
    ASSERT_NE(form.InsertNode(u"TPrintPaperDevice"_s), nullptr);
    form.SelectNode(devices);
    EXPECT_EQ(form.InsertNode(u"TPrintPaperDevice"_s), nullptr) << "one paper printer";
    EXPECT_EQ(devices->GetChildCount(), 2);
    form.SelectNode(layout);
    EXPECT_EQ(form.InsertNode(u"TPrintDeviceList"_s), nullptr) << "one device list";
}

// A save writes what changed: a catalogue layout's change leaves the
// prints' own layouts unstored (their prints keep the program's default),
// and a change of the parts-list layout leaves the stored list alone.
TEST_F(PrintLayoutsForm, SaveWritesOnlyTheLayoutsThatChanged)
{
    const QString partsListKey = TPrintConfigStkListe::LayoutKey.toString();
    const QString listKey = TPrintConfigList::RootKey.toString();
    {
        TFormPrintLayouts form(nullptr, config);
        ASSERT_NE(form.NewLayout(0, u"Katalog"_s, true), nullptr);
        ASSERT_TRUE(form.SaveLayouts());
        EXPECT_FALSE(form.IsModified());
    }
    EXPECT_FALSE(config.KeyExists(partsListKey));
    EXPECT_TRUE(config.ReadSubKeys(partsListKey).isEmpty()) << "the default is not frozen";
    {
        TPrintConfigList stored(nullptr, &config);
        stored.LoadLayouts(config);
        EXPECT_EQ(stored.GetLayoutCount(), 1);
    }

    // the window holds the list as it was loaded; the store changes meanwhile
    TFormPrintLayouts form(nullptr, config);
    config.DeleteSubKeys(listKey);
    TPrintPage *page = ListPage(form);
    ASSERT_NE(page, nullptr);
    form.SelectNode(page);
    ASSERT_NE(form.InsertNode(u"TPrintViewerStkLstObject"_s), nullptr);
    ASSERT_TRUE(form.SaveLayouts());
    EXPECT_FALSE(config.ReadSubKeys(partsListKey).isEmpty()) << "the changed layout is stored";
    TPrintConfigList stored(nullptr, &config);
    stored.LoadLayouts(config);
    EXPECT_EQ(stored.GetLayoutCount(), 0) << "the unchanged list was not written again";

    // nothing changed since: a second save writes nothing
    config.DeleteSubKeys(partsListKey);
    ASSERT_TRUE(form.SaveLayouts());
    EXPECT_TRUE(config.ReadSubKeys(partsListKey).isEmpty());
}

// The question comes before the layout leaves the page view: "Nein" keeps
// the page shown and its steps to undo.
TEST_F(PrintLayoutsForm, DeletingALayout_AsksBeforeThePageViewLetsGo)
{
    struct TSaysNo : IQKMessageSink {
        int Message(const QString &text, TMsgDlgType, TMsgDlgButtons, TMsgDlgBtn) override
        {
            Asked += text;
            ShownPage = View ? View->Page() : nullptr;
            return Answer;
        }
        TPrintPageView *View = nullptr;
        TPrintPage *ShownPage = nullptr;
        QStringList Asked;
        int Answer = mrNo;
    } user;
    SetMessageSink(&user);
    const auto restore = qScopeGuard([] { SetMessageSink(nullptr); });

    TFormPrintLayouts form(nullptr, config);
    TPrintConfigBaseObject *layout = form.NewLayout(0, u"Katalog"_s, true);
    ASSERT_NE(layout, nullptr);
    TPrintPage *page = nullptr;
    std::function<void(TPrintConfigBaseObject &)> find = [&](TPrintConfigBaseObject &at) {
        for (int i = 0; i < at.GetChildCount() && !page; ++i) {
            page = dynamic_cast<TPrintPage *>(at.GetChild(i));
            if (!page)
                find(*at.GetChild(i));
        }
    };
    find(*layout);
    ASSERT_NE(page, nullptr);
    form.SelectNode(layout);
    // the layout's page on the view, with a step to undo
    form.PageView->ShowNode(page);
    form.PageView->UndoStack()->push(new QUndoCommand(u"Schritt"_s));
    user.View = form.PageView;
    const int layouts = form.Layouts().GetLayoutCount();

    EXPECT_FALSE(form.DeleteSelectedNode());
    ASSERT_EQ(user.Asked.size(), 1);
    EXPECT_TRUE(user.Asked.first().contains(u"löschen?"_s));
    EXPECT_EQ(user.ShownPage, page) << "asked while the view still shows the page";
    EXPECT_EQ(form.PageView->Page(), page) << "Nein leaves the view as it was";
    EXPECT_TRUE(form.PageView->UndoStack()->canUndo());
    EXPECT_EQ(form.Layouts().GetLayoutCount(), layouts);

    // Ja: the view lets go of the layout, which goes
    user.Answer = mrYes;
    EXPECT_TRUE(form.DeleteSelectedNode());
    EXPECT_EQ(form.PageView->Page(), nullptr);
    EXPECT_FALSE(form.PageView->UndoStack()->canUndo());
    EXPECT_EQ(form.Layouts().GetLayoutCount(), layouts - 1);
}

} // namespace
