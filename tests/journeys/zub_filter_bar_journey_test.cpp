// The bar above the pages: the documentation and schematics pages show it
// with the quick search and the display-filter button, the catalogue page
// does not. The user opens the display filter from the bar, switches on
// "only orderable parts", and the parts list hides the rows that cannot be
// ordered.

#include "zub_journey_helpers.h"

#include "app/widgets/zub_filter_bar.h"
#include "app/widgets/zub_parts_list_page.h"
#include "partslist/widgets/zub_tree_view.h"

#include "catalogue/zub_dbs_base.h"
#include "catalogue/zub_filter.h"
#include "controls/zub_filter_dialog.h"
#include "controls/zub_filter_panel.h"
#include "controls/zub_tool_bar.h"
#include "model/zub_record.h"
#include "ui/widgets/zub_button_panel.h"

#include <QLabel>
#include <QSet>
#include <QTreeView>

#include <functional>

using namespace zubtest;
using namespace Qt::StringLiterals;

class FilterBarJourney : public TProgramTest
{
protected:
    // The index of the first page of the kind.
    int PageOf(const QString &kind)
    {
        for (int i = 0; i < int(window->Pages().size()); ++i) {
            if (window->Pages()[size_t(i)]->Kind == kind)
                return i;
        }
        ADD_FAILURE() << "no page of kind " << kind.toStdString();
        return -1;
    }

    void OpenPage(int index)
    {
        QTest::mouseClick(window->Pages()[size_t(index)]->ToolButton, Qt::LeftButton);
        Settle();
        ASSERT_EQ(window->CurrentPage(), index);
    }

    TMainPartsListPage *CatalogPage()
    {
        const int index = PageOf(u"K"_s);
        return index < 0 ? nullptr
                         : qobject_cast<TMainPartsListPage *>(window->Pages()[size_t(index)]->Form);
    }

    // The rows of the assembly's parts list (without its own head row).
    TZubRecords PartsListRows(const QString &assembly, const QString &version)
    {
        TZubRecords all;
        window->Dbs()->ReadRecords(
            all, u"KATALOG"_s, { assembly, version }, { u"K_VARI"_s, u"K_VER"_s });
        TZubRecords rows;
        for (int i = 0; i < all.Count(); ++i) {
            if (all.GetRecord(i)->Value(u"K_LFDNR"_s).toInt() != 0)
                rows.Add(std::make_unique<TZubRecord>(*all.GetRecord(i)));
        }
        return rows;
    }

    // The materials of the rows the parts list shows (the first cell of a row
    // that names one of the assembly's materials).
    QStringList ShownMaterials(const QSet<QString> &materials)
    {
        TFormStdStueckListe *list = CatalogPage()->PartsList();
        QStringList shown;
        for (int row = 0; row < list->RowCountOfList(); ++row) {
            for (int column = 0; column < 16; ++column) {
                const QString text = list->RowCellText(row, column);
                if (materials.contains(text)) {
                    shown += text;
                    break;
                }
            }
        }
        return shown;
    }
};

TEST_F(FilterBarJourney, BarShowsOnItsPages_AndTheFilterHidesRowsThatCannotBeOrdered)
{
    StartProgram();
    TZubFilterBar *bar = window->FilterBar();
    ASSERT_NE(bar, nullptr);

    // the catalogue page asks for no bar
    OpenPage(PageOf(u"K"_s));
    EXPECT_FALSE(bar->isVisible());

    // the user opens an assembly below the machine that has rows that cannot
    // be ordered
    TMainPartsListPage *catalog = CatalogPage();
    ASSERT_NE(catalog, nullptr);
    QString root;
    QString rootVersion;
    ASSERT_TRUE(catalog->GetCurrentModule(root, rootVersion));
    QSet<QString> materials;
    QSet<QString> orderable;
    const TZubRecords below = PartsListRows(root, rootVersion);
    for (int i = 0; i < below.Count() && orderable.size() == materials.size(); ++i) {
        const TZubRecord &entry = *below.GetRecord(i);
        if (entry.Value(u"K_SACH"_s).isEmpty())
            continue;
        const TZubRecords rows = PartsListRows(entry.Value(u"K_SACH"_s), entry.Value(u"K_SVER"_s));
        materials.clear();
        orderable.clear();
        for (int r = 0; r < rows.Count(); ++r) {
            materials.insert(rows.GetRecord(r)->Value(u"K_MATNR"_s));
            if (rows.GetRecord(r)->Value(u"K_BESTFLAG"_s) == u"1"_s)
                orderable.insert(rows.GetRecord(r)->Value(u"K_MATNR"_s));
        }
        if (orderable.size() < materials.size()) {
            ASSERT_TRUE(ClickAssemblyInTree(*CatalogPage(), entry.Value(u"K_MATNR"_s),
                entry.Value(u"K_SACH"_s), entry.Value(u"K_SVER"_s)));
        }
    }
    ASSERT_FALSE(orderable.isEmpty());
    ASSERT_LT(orderable.size(), materials.size()) << "every row below the machine can be ordered";
    const QStringList before = ShownMaterials(materials);
    ASSERT_EQ(QSet<QString>(before.begin(), before.end()), materials);

    // the documentation and schematics pages show the bar with the quick
    // search and the filter button
    for (const QString &kind : { u"E"_s, u"D"_s }) {
        OpenPage(PageOf(kind));
        EXPECT_TRUE(bar->isVisible()) << kind.toStdString();
        EXPECT_TRUE(bar->FilterPanel()->isVisible()) << kind.toStdString();
        EXPECT_TRUE(bar->FilterButton()->isVisible()) << kind.toStdString();
        EXPECT_TRUE(bar->FastSearchPanel()->isVisible()) << kind.toStdString();
    }
    EXPECT_FALSE(bar->FilterButton()->isChecked());

    // the filter button opens the display filter; the user switches on
    // "only orderable parts" and confirms
    bool answered = false;
    WhenModal<TFormSetViewerFilter>([&](TFormSetViewerFilter &dialog) {
        TQKFilterPanel *panel = nullptr;
        for (TQKFilterPanel *candidate : dialog.Panels()) {
            if (GetAttachedFilterName(candidate) == u"Bestellbar"_s)
                panel = candidate;
        }
        if (panel == nullptr) {
            dialog.reject();
            return;
        }
        QLabel *link = panel->ExtLabel();
        QTest::mouseClick(link, Qt::LeftButton, {}, link->rect().center());
        answered = dialog.OwnFilter().FindFilterTyp(u"Bestellbar"_s)->FilterAktiv;
        QTest::mouseClick(dialog.ButtonPanel()->GetButton(btOK), Qt::LeftButton);
    });
    QTest::mouseClick(bar->FilterButton(), Qt::LeftButton);
    Settle();
    ASSERT_TRUE(answered) << "the filter could not be switched on in the dialogue";
    EXPECT_TRUE(window->Dbs()->GetFilter()->HasSetFilterItems());
    EXPECT_TRUE(bar->FilterButton()->isChecked());
    EXPECT_EQ(bar->FilterButton()->text(), u"Aktiv"_s);

    // back on the catalogue page only the orderable rows remain
    OpenPage(PageOf(u"K"_s));
    ASSERT_TRUE(WaitUntil([&] { return ShownMaterials(materials).size() == orderable.size(); }))
        << ShownMaterials(materials).join(u", "_s).toStdString();
    const QStringList after = ShownMaterials(materials);
    EXPECT_EQ(QSet<QString>(after.begin(), after.end()), orderable);
    const QStringList faults = TProgramLog::Instance().LinesWith(u"no handler registered"_s);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
    SavePicture(u"filter_bar"_s);
}
