// The substitution page: with the page switched on in the catalogue, the
// user opens the assembly whose row has the demo's substitution chain, clicks
// the row's substitution icon, and the related-information window shows the
// chain as a graph; a click on the basket picture of a set hands its
// materials to the order page.

#include "zub_journey_helpers.h"

#include "app/widgets/zub_parts_list_page.h"
#include "catalogue/zub_dbs_base.h"
#include "config/zub_config.h"
#include "model/zub_record.h"
#include "orders/widgets/zub_shopping_basket_form.h"
#include "orders/widgets/zub_std_bestell.h"
#include "partslist/widgets/zub_std_stueckliste.h"
#include "partslist/widgets/zub_zeichnung_stueckliste.h"
#include "relatedinfo/widgets/zub_form_related_info.h"
#include "relatedinfo/widgets/zub_related_info_subst_form.h"
#include "relatedinfo/widgets/zub_subst_anz.h"
#include "relatedinfo/zub_subst_config.h"

#include <QScrollArea>
#include <QTableView>

#include <set>

using namespace zubtest;
using namespace Qt::StringLiterals;

namespace
{

class SubstJourney : public TProgramTest
{
protected:
    TMainPartsListPage *CatalogPage() const { return FirstPartsListPage(*window); }

    // The way from the catalogue's root to the assembly: the entries to
    // double-click, found in the catalogue.
    QStringList WayTo(const QString &assembly, const QString &version)
    {
        QString root;
        QString rootVersion;
        CatalogPage()->GetRootModule(root, rootVersion);
        QList<std::pair<QString, QStringList>> queue { { root + u'\t' + rootVersion, {} } };
        std::set<QString> seen;
        while (!queue.isEmpty()) {
            const auto [at, way] = queue.takeFirst();
            if (at == assembly + u'\t' + version)
                return way;
            if (!seen.insert(at).second)
                continue;
            TZubRecords rows;
            window->Dbs()->ReadRecords(rows, u"KATALOG"_s, at.split(u'\t'),
                { u"K_VARI"_s, u"K_VER"_s });
            for (int i = 0; i < rows.Count(); ++i) {
                const TZubRecord &row = *rows.GetRecord(i);
                const QString sach = row.ValueOrEmpty(u"K_SACH"_s);
                if (!sach.isEmpty() && sach + u'\t' + row.ValueOrEmpty(u"K_SVER"_s) != at)
                    queue.append({ sach + u'\t' + row.ValueOrEmpty(u"K_SVER"_s),
                        way + QStringList { row.Value(u"K_LFDNR"_s) } });
            }
        }
        ADD_FAILURE() << "no way to " << assembly.toStdString();
        return {};
    }

    // Opens the assembly with double clicks on the rows on the way; the
    // parts list once every row has its icons.
    TFormStdStueckListe *OpenAssembly(const QString &assembly, const QString &version)
    {
        TFormStdStueckListe *list = CatalogPage()->PartsList();
        const auto shows = [&](const QString &shownAssembly, const QString &shownVersion) {
            QString shown;
            QString shownVer;
            if (!CatalogPage()->GetCurrentModule(shown, shownVer) || shown != shownAssembly
                || shownVer != shownVersion || list->Frame()->RowCount() == 0)
                return false;
            for (int r = 0; r < list->Frame()->RowCount(); ++r) {
                if (list->Frame()->GetRow(r)->IconsPending)
                    return false;
            }
            return true;
        };
        QString root;
        QString rootVersion;
        CatalogPage()->GetRootModule(root, rootVersion);
        if (!WaitUntil([&] { return shows(root, rootVersion); }))
            return nullptr;
        for (const QString &entry : WayTo(assembly, version)) {
            const int row = list->FindRowByLfdNr(entry);
            if (row < 0)
                return nullptr;
            const QString next = list->Frame()->GetRow(row)->Value(PartsColumn::KSach);
            const QString nextVersion = list->Frame()->GetRow(row)->Value(PartsColumn::KSver);
            QTableView *grid = list->Frame()->GridListe();
            const QModelIndex cell = grid->model()->index(row, PartsColumn::FirstLayoutColumn);
            grid->scrollTo(cell);
            const QPoint at = grid->visualRect(cell).center();
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
            if (!WaitUntil([&] { return shows(next, nextVersion); }))
                return nullptr;
        }
        return list;
    }

    // A left click on the row's icon of that name; false when it has none.
    static bool ClickIcon(TFormStdStueckListe *list, int row, const QByteArray &name)
    {
        QTableView *grid = list->Frame()->GridListe();
        const QModelIndex cell = grid->model()->index(row, PartsColumn::Icons);
        grid->scrollTo(cell);
        for (const TImagePosRec &icon : list->Frame()->GetRow(row)->Icons) {
            if (icon.Name != name)
                continue;
            const QPoint at(grid->columnViewportPosition(PartsColumn::Icons) + 6 + icon.Position
                    + icon.Picture.width() / 2,
                grid->visualRect(cell).center().y());
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
            Settle();
            return true;
        }
        return false;
    }

};

} // namespace

TEST_F(SubstJourney, RowsSubstitutionIcon_ShowsTheGraphAndTheBasketTakesTheSet)
{
    // the set goes into the standard order window's basket (the customer
    // edition), not the quotation system's
    UseCustomerEdition(project);
    StartProgram();

    // the demo's chain starts at a parts-list row
    TZubRecords links;
    window->Dbs()->ReadRecords(links, u"S_CHAIN"_s, {}, {});
    TZubRecord start;
    for (int i = 0; i < links.Count(); ++i) {
        if (links.GetRecord(i)->ValueOrEmpty(u"SC_ST_SOURCE"_s).isEmpty())
            start = *links.GetRecord(i);
    }
    const QString assembly = start.ValueOrEmpty(u"SC_VARI"_s);
    ASSERT_FALSE(assembly.isEmpty()) << "the demo's chain has no row";
    TFormStdStueckListe *list = OpenAssembly(assembly, start.ValueOrEmpty(u"SC_VER"_s));
    ASSERT_NE(list, nullptr);
    const int row = list->FindRowByLfdNr(start.ValueOrEmpty(u"SC_LFDNR"_s));
    ASSERT_GE(row, 0);

    // the row's substitution icon opens the page
    ASSERT_TRUE(ClickIcon(list, row, "ImgSubst")) << "the row has no substitution icon";
    TFormRelatedInfo *related = window->findChild<TFormRelatedInfo *>();
    ASSERT_NE(related, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return related->isVisible(); }));
    ASSERT_NE(related->CurrentItem(), nullptr);
    auto *form = qobject_cast<TRelatedInfoSubstForm *>(related->CurrentItem()->Page->DetailForm());
    ASSERT_NE(form, nullptr) << "the window shows another page";
    ASSERT_TRUE(WaitUntil([&] { return form->PBSubst->isVisible(); }));
    const QList<TSubstBlock *> blocks = form->Graph().Blocks();
    ASSERT_EQ(blocks.size(), 3) << "the row and the chain's two sets";
    EXPECT_TRUE(blocks[0]->IsAnchorBlock);
    EXPECT_EQ(form->Graph().Arrows().size(), 2);
    EXPECT_GT(form->GraphWidth(), 0);

    // the last set's basket picture hands its materials to the order page
    TSubstBlock *last = blocks.back();
    const TSubstBlockStripe &head = *last->Stripes.front();
    ASSERT_GT(head.Pictures.Count(), 0);
    ASSERT_EQ(head.Pictures.GetIconName(0), QByteArray("ImgShopBasket"));
    const QPoint basket(head.PictureX + 8, head.PictureRect.top() + 8);
    // the click closes the window and with it the graph: what the check
    // below needs is counted now
    const int materials = int(last->Stripes.size()) - 1;
    form->ElScrollBox1->ensureVisible(basket.x(), basket.y());
    const QString picture = QString::fromUtf8(ZUB_JOURNEY_PICTURES);
    QDir().mkpath(picture);
    EXPECT_TRUE(related->grab().toImage().save(picture + u"/substitution-graph.png"_s, "PNG"));
    QTest::mouseMove(form->PBSubst, basket);
    QTest::mouseClick(form->PBSubst, Qt::LeftButton, {}, basket);
    // the order window comes forward and takes one line per material of the
    // set (its question and quantity dialogs answer by default: nobody sees
    // them offscreen)
    ASSERT_TRUE(WaitUntil([&] { return window->CurrentTab() == TMainWindow::TabOrder; }));
    auto *orders = qobject_cast<TFormStdBestell *>(window->OrderPage());
    ASSERT_NE(orders, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return orders->BasketTab()->Model().Count() == materials; }))
        << orders->BasketTab()->Model().Count() << " lines for " << materials << " materials";
    SavePicture(u"substitution-basket"_s);
}
