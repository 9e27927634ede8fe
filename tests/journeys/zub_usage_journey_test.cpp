// Where-used: the user searches a part, right-clicks a hit and chooses
// "Verwendung"; the related-information window opens at the where-used
// page, which lists the assemblies that use the part below the part itself.
// A double click on one of them opens that assembly's parts list at the
// part's row.

#include "zub_journey_helpers.h"

#include "app/widgets/zub_parts_list_page.h"
#include "catalogue/zub_dbs.h"
#include "controls/zub_edit_controls.h"
#include "model/zub_record.h"
#include "relatedinfo/widgets/zub_form_related_info.h"
#include "relatedinfo/widgets/zub_related_info_usage.h"
#include "relatedinfo/widgets/zub_usage_tree_form.h"
#include "relatedinfo/widgets/zub_usage_tree_view.h"
#include "search/widgets/zub_search_result_grid.h"
#include "search/widgets/zub_std_suche.h"
#include "ui/widgets/zub_string_grid.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QPushButton>
#include <QTreeView>

#include <set>

using namespace zubtest;
using namespace Qt::StringLiterals;

namespace
{

class UsageJourney : public TProgramTest
{
protected:
    // Types the text into the form's first search field and starts the
    // search; it ends with hits.
    static void Search(TFormStdSuche &form, const QString &text)
    {
        ASSERT_FALSE(form.Editors().empty());
        QWidget *edit = EditControlGetControl(form.Editors().front().Editor);
        QTest::mouseClick(edit, Qt::LeftButton);
        QTest::keyClicks(edit, text);
        ASSERT_TRUE(WaitUntil([&] { return form.OKBtn->isEnabled(); }));
        QTest::mouseClick(form.OKBtn, Qt::LeftButton);
        ASSERT_TRUE(WaitUntil([&] { return form.GetRowCount() > 0 && !form.IsBusy(); }))
            << "no hit for " << text.toStdString();
        Settle();
    }

    // Right-clicks the grid's first row and chooses the menu entry.
    static bool ChooseFromHitMenu(TQKStringGrid *grid, const QString &entryName)
    {
        const QModelIndex cell = grid->model()->index(0, grid->model()->columnCount() - 1);
        const QPoint at = grid->visualRect(cell).center();
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
        SettleEvents();
        QContextMenuEvent event(
            QContextMenuEvent::Mouse, at, grid->viewport()->mapToGlobal(at), Qt::NoModifier);
        QCoreApplication::sendEvent(grid->viewport(), &event);
        SettleEvents();
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        QAction *entry = menu ? menu->findChild<QAction *>(entryName) : nullptr;
        if (entry == nullptr || !entry->isVisible() || !entry->isEnabled())
            return false;
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(entry).center());
        return true;
    }
};

} // namespace

TEST_F(UsageJourney, PartsSearchHit_Verwendung_ShowsTheAssembliesThatUseThePart)
{
    StartProgram();
    TFormStdSuche *parts = OpenPartsSearch(*window);
    ASSERT_NE(parts, nullptr);
    Search(*parts, u"Sechskant*"_s);

    // the part of the first hit and the assemblies whose parts lists hold it
    QString hitAssembly, hitVersion, hitRow;
    TZubRecord hit;
    TQKStringGrid *grid = parts->ResultGrid()->Grid();
    ASSERT_TRUE(ChooseFromHitMenu(grid, u"menuVerwendung"_s))
        << "the hit's menu offers no Verwendung";
    ASSERT_TRUE(parts->GetSelectedPart(hitAssembly, hitVersion, hitRow));
    ASSERT_TRUE(window->Dbs()->ReadRecord(hit, u"KATALOG"_s, { hitAssembly, hitVersion, hitRow },
        { u"K_VARI"_s, u"K_VER"_s, u"K_LFDNR"_s }));
    TZubRecords uses;
    qobject_cast<TZubDbs *>(window->Dbs())
        ->ReadUsageRows(hit.Value(u"K_MATNR"_s), hit.ValueOrEmpty(u"K_MVER"_s), uses);
    std::set<QString> users;
    for (int i = 0; i < uses.Count(); ++i)
        users.insert(uses.GetRecord(i)->Value(u"K_VARI"_s));
    ASSERT_TRUE(users.count(hitAssembly) > 0);

    // the window opens at the where-used page
    auto *related = window->findChild<TFormRelatedInfo *>();
    ASSERT_NE(related, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return related->isVisible(); }))
        << "Verwendung opened no related-information window";
    ASSERT_NE(related->CurrentItem(), nullptr);
    EXPECT_EQ(related->CurrentItem()->Button->text(), u"Verwendung"_s);
    // the page's form lends its panel to the window
    auto *shownTree = related->findChild<QTreeView *>(u"Tree"_s);
    ASSERT_NE(shownTree, nullptr) << "the page shows no where-used tree";
    auto *page = qobject_cast<TRelatedInfoUsageForm *>(TRelatedInfoBaseForm::FormOf(shownTree));
    ASSERT_NE(page, nullptr);
    TFormUsageTree *usage = page->FormUsageTree;
    ASSERT_TRUE(WaitUntil([&] {
        return !usage->IsCalculating() && usage->View->Model->rowCount() > 0;
    })) << "no where-used result";
    Settle();
    EXPECT_FALSE(usage->IsStatusPanelShown());
    EXPECT_TRUE(usage->View->Tree->isVisible());

    // the part on top, the assemblies that use it below
    TFormUsageTreeObjectView &view = *usage->View;
    const QModelIndex root = view.Model->index(0, 0);
    EXPECT_EQ(view.Model->NodeOf(root)->Item->ItemType, utMaterial);
    ASSERT_GT(view.Model->rowCount(root), 0);
    int hitUser = -1;
    for (int r = 0; r < view.Model->rowCount(root); ++r) {
        const TUsageTreeItem &item = *view.Model->NodeOf(view.Model->index(r, 0, root))->Item;
        EXPECT_TRUE(users.count(item.ParentVari) > 0) << item.ParentVari.toStdString();
        if (item.ParentVari == hitAssembly && item.ParentLfdnr == hitRow)
            hitUser = r;
    }
    ASSERT_GE(hitUser, 0) << "the hit's own assembly is not among the users";
    EXPECT_FALSE(usage->ElLabelMengeZahl->text().isEmpty());
    const QString pictures = QString::fromUtf8(ZUB_JOURNEY_PICTURES);
    QDir().mkpath(pictures);
    EXPECT_TRUE(related->grab().toImage().save(pictures + u"/usage_page.png"_s, "PNG"));

    // a double click on the hit's assembly opens its parts list at the row
    const QModelIndex user = view.Model->index(hitUser, 0, root);
    view.Tree->scrollTo(user);
    const QPoint at = view.Tree->visualRect(user).center();
    QTest::mouseClick(view.Tree->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(view.Tree->viewport(), Qt::LeftButton, {}, at);
    ASSERT_TRUE(WaitUntil([&] { return !related->isVisible(); }))
        << "the double click left the window open";
    Settle();
    auto *shown = ShownPageOf<TMainPartsListPage>(*window);
    ASSERT_NE(shown, nullptr) << "the usage opened no parts-list page";
    ASSERT_TRUE(WaitUntil([&] {
        return shown->PartsList()->ModuleNumber == hitAssembly
            && SelectedPartsListRows(*shown) == QStringList { hitRow };
    })) << "the parts list does not show the usage's row";
    SavePicture(u"usage_goto"_s);
    EXPECT_TRUE(TProgramLog::Instance().LinesWith(u"no handler registered"_s).isEmpty());
}
