// The print layouts window on an in-memory configuration: nodes inserted and
// deleted, and changes that closing the window saves.

#include "print/editor/widgets/zub_print_editor_services.h"
#include "print/editor/widgets/zub_print_layouts_form.h"
#include "print/editor/widgets/zub_print_table_config.h"

#include "print/runs/zub_print_stk_liste.h"
#include "print/zub_print_layout_registry.h"
#include "print/zub_print_layout_structure.h"
#include "print/zub_print_partslist_objects.h"

#include "config/zub_config.h"

#include "support/zub_test_support.h"

#include <QTreeWidget>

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

} // namespace
