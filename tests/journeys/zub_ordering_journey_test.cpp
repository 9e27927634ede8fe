// Ordering: the basket icon and the order entries of the parts list hand the
// row to the main window, which shows the order page; a part whose material
// may not be ordered offers no order; with ordering switched off (on the
// command line or in the project) no order entry shows anywhere.

#include "zub_journey_helpers.h"

#include "app/widgets/zub_parts_list_page.h"
#include "catalogue/zub_dbs_base.h"
#include "config/zub_config.h"
#include "controls/zub_tool_bar.h"
#include "foundation/text/zub_string_utils.h"
#include "model/zub_record.h"
#include "partslist/widgets/zub_std_stueckliste.h"
#include "partslist/widgets/zub_zeichnung_stueckliste.h"
#include "search/widgets/zub_kombi_suche.h"
#include "search/widgets/zub_std_suche.h"
#include "search/widgets/zub_std_suche_und_pdf.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTableView>

#include <map>

using namespace zubtest;
using namespace Qt::StringLiterals;

namespace
{

// An assembly that holds a part which may be ordered (the only orderable row
// at its position, so no chooser asks) and a part whose material forbids it;
// the rows to open on the way there from the catalogue page's root.
struct TOrderPlace {
    QString Assembly;
    QString Version;
    QString Orderable;
    QString Forbidden;
    QStringList Way;
};

class OrderingJourney : public TProgramTest
{
protected:
    TMainPartsListPage *CatalogPage() const { return FirstPartsListPage(*window); }

    // Found in the catalogue the program opened, below the root of its
    // catalogue page, nearest first.
    bool FindPlace(TOrderPlace &place)
    {
        TZubDbsBase *dbs = window->Dbs();
        TZubRecords materials;
        dbs->ReadAllRecords(materials, u"MAT"_s);
        std::map<QString, bool> mayOrder;
        for (int i = 0; i < materials.Count(); ++i) {
            const TZubRecord &mat = *materials.GetRecord(i);
            mayOrder[mat.Value(u"M_MATNR"_s) + u'\t' + mat.ValueOrEmpty(u"M_VER"_s)]
                = TextToBool(mat.ValueOrEmpty(u"M_BESTFLAG"_s));
        }
        TOrderPlace next;
        if (!CatalogPage() || !CatalogPage()->GetRootModule(next.Assembly, next.Version))
            return false;
        QList<TOrderPlace> queue { next };
        while (!queue.isEmpty()) {
            TOrderPlace at = queue.takeFirst();
            TZubRecords rows;
            dbs->ReadRecords(
                rows, u"KATALOG"_s, { at.Assembly, at.Version }, { u"K_VARI"_s, u"K_VER"_s });
            QStringList orderable;
            QStringList positions;
            for (int i = 0; i < rows.Count(); ++i) {
                const TZubRecord &row = *rows.GetRecord(i);
                const QString sach = row.ValueOrEmpty(u"K_SACH"_s);
                if (!sach.isEmpty()) {
                    if (sach != at.Assembly) {
                        TOrderPlace below { sach, row.ValueOrEmpty(u"K_SVER"_s), {}, {}, at.Way };
                        below.Way += row.Value(u"K_LFDNR"_s);
                        queue += below;
                    }
                    continue;
                }
                const auto material = mayOrder.find(
                    row.ValueOrEmpty(u"K_MATNR"_s) + u'\t' + row.ValueOrEmpty(u"K_MVER"_s));
                if (material == mayOrder.end())
                    continue;
                if (!material->second) {
                    at.Forbidden = row.Value(u"K_LFDNR"_s);
                } else {
                    orderable += row.Value(u"K_LFDNR"_s);
                    positions += row.ValueOrEmpty(u"K_POS"_s);
                }
            }
            for (int i = 0; i < orderable.size() && at.Orderable.isEmpty(); ++i) {
                if (positions.count(positions[i]) == 1)
                    at.Orderable = orderable[i];
            }
            if (!at.Orderable.isEmpty() && !at.Forbidden.isEmpty()) {
                place = at;
                return true;
            }
        }
        return false;
    }

    // Opens the place from the catalogue page's root with double clicks on
    // the assembly rows on the way; the parts list with its rows and their
    // icons.
    TFormStdStueckListe *OpenPlace(const TOrderPlace &place)
    {
        TMainPartsListPage *page = CatalogPage();
        TFormStdStueckListe *list = page ? page->PartsList() : nullptr;
        if (!list)
            return nullptr;
        QString root;
        QString rootVersion;
        page->GetRootModule(root, rootVersion);
        const auto shows = [&](const QString &assembly, const QString &version) {
            QString shown;
            QString shownVersion;
            return page->GetCurrentModule(shown, shownVersion) && shown == assembly
                && shownVersion == version && list->Frame()->RowCount() > 0;
        };
        if (!WaitUntil([&] { return shows(root, rootVersion); }))
            return nullptr;
        for (const QString &entry : place.Way) {
            const int row = list->FindRowByLfdNr(entry);
            if (row < 0)
                return nullptr;
            const QString assembly = list->Frame()->GetRow(row)->Value(PartsColumn::KSach);
            const QString version = list->Frame()->GetRow(row)->Value(PartsColumn::KSver);
            QTableView *grid = list->Frame()->GridListe();
            grid->scrollTo(grid->model()->index(row, PartsColumn::FirstLayoutColumn));
            const QPoint at
                = grid->visualRect(grid->model()->index(row, PartsColumn::FirstLayoutColumn))
                      .center();
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
            if (!WaitUntil([&] { return shows(assembly, version); }))
                return nullptr;
        }
        const bool ready = WaitUntil([&] {
            for (int r = 0; r < list->Frame()->RowCount(); ++r) {
                if (list->Frame()->GetRow(r)->IconsPending)
                    return false;
            }
            return shows(place.Assembly, place.Version);
        });
        return ready ? list : nullptr;
    }

    static QStringList IconNames(TFormStdStueckListe *list, int row)
    {
        QStringList names;
        for (const TImagePosRec &icon : list->Frame()->GetRow(row)->Icons)
            names += QString::fromLatin1(icon.Name);
        return names;
    }

    // A left click on the row's cell of the column; in the icon column on
    // the named icon.
    static void ClickRow(TFormStdStueckListe *list, int row, const QString &icon = QString())
    {
        QTableView *grid = list->Frame()->GridListe();
        grid->scrollTo(grid->model()->index(row, PartsColumn::Icons));
        QPoint at;
        if (icon.isEmpty()) {
            at = grid->visualRect(grid->model()->index(row, PartsColumn::FirstLayoutColumn))
                     .center();
        } else {
            const QRect cell = grid->visualRect(grid->model()->index(row, PartsColumn::Icons));
            for (const TImagePosRec &each : list->Frame()->GetRow(row)->Icons) {
                if (QString::fromLatin1(each.Name) == icon)
                    at = QPoint(grid->columnViewportPosition(PartsColumn::Icons) + 6
                            + each.Position + each.Picture.width() / 2,
                        cell.center().y());
            }
        }
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
        Settle();
    }

    // The context menu the right mouse button opens at the point.
    static QMenu *OpenContextMenu(QAbstractScrollArea *area, const QPoint &at)
    {
        QContextMenuEvent event(
            QContextMenuEvent::Mouse, at, area->viewport()->mapToGlobal(at), Qt::NoModifier);
        QCoreApplication::sendEvent(area->viewport(), &event);
        Settle();
        return qobject_cast<QMenu *>(QApplication::activePopupWidget());
    }

    static QMenu *OpenGridMenu(TFormStdStueckListe *list, int row)
    {
        QTableView *grid = list->Frame()->GridListe();
        return OpenContextMenu(grid,
            grid->visualRect(grid->model()->index(row, PartsColumn::FirstLayoutColumn)).center());
    }

    static QAction *Entry(QMenu *menu, const QString &name)
    {
        return menu ? menu->findChild<QAction *>(name) : nullptr;
    }

    static void Close(QMenu *menu)
    {
        if (menu)
            QTest::keyClick(menu, Qt::Key_Escape);
        Settle();
    }

    // The lines the order page logged for requests it could not take.
    static QStringList OrderRequests()
    {
        return TProgramLog::Instance().LinesWith(u"order request not taken"_s);
    }

    static QString Keys(const TOrderPlace &place, const QString &entry)
    {
        return place.Assembly + u'/' + place.Version + u'/' + entry;
    }
};

TEST_F(OrderingJourney, BasketIconAndMenuEntry_HandTheRowToTheOrderPage)
{
    StartProgram();
    ASSERT_TRUE(window->IsOrderingEnabled());
    EXPECT_FALSE(window->ButtonOrder()->isHidden());
    EXPECT_TRUE(window->MenuItem(u"menuBestellung"_s)->isVisible());

    TOrderPlace place;
    ASSERT_TRUE(FindPlace(place)) << "the demo catalogue has no assembly with both kinds of parts";
    TFormStdStueckListe *list = OpenPlace(place);
    ASSERT_NE(list, nullptr) << "the assembly did not open";
    const int good = list->FindRowByLfdNr(place.Orderable);
    const int forbidden = list->FindRowByLfdNr(place.Forbidden);
    EXPECT_TRUE(IconNames(list, good).contains(u"ImgShopBasket"_s));
    EXPECT_FALSE(IconNames(list, forbidden).contains(u"ImgShopBasket"_s))
        << "the material's order flag forbids ordering: " << Keys(place, place.Forbidden).toStdString()
        << " orderable " << Keys(place, place.Orderable).toStdString() << " material "
        << list->Frame()->GetRow(forbidden)->Value(PartsColumn::KMatnr).toStdString();

    // the basket icon of the row
    ClickRow(list, good, u"ImgShopBasket"_s);
    ASSERT_TRUE(WaitUntil([&] { return window->CurrentTab() == TMainWindow::TabOrder; }));
    ASSERT_EQ(OrderRequests().size(), 1);
    EXPECT_TRUE(OrderRequests().constFirst().endsWith(Keys(place, place.Orderable)))
        << OrderRequests().constFirst().toStdString();
    const auto *notTaken = window->OrderPage()->MainPanel()->findChild<QLabel *>(u"lbNotTaken"_s);
    ASSERT_NE(notTaken, nullptr) << "the order page does not say what became of the part";
    EXPECT_TRUE(notTaken->isVisible());
    SavePicture(u"ordering_not_taken"_s);

    // back to the parts list: the menu entry is there, but not for the
    // forbidden part
    QTest::mouseClick(window->Pages()[size_t(window->CurrentPage())]->ToolButton.data(), Qt::LeftButton);
    ASSERT_TRUE(WaitUntil([&] { return window->CurrentTab() == TMainWindow::TabUserDefined; }));
    ClickRow(list, forbidden);
    QMenu *menu = OpenGridMenu(list, forbidden);
    ASSERT_NE(Entry(menu, u"AddPartToOrder"_s), nullptr);
    EXPECT_TRUE(Entry(menu, u"AddPartToOrder"_s)->isVisible());
    EXPECT_FALSE(Entry(menu, u"AddPartToOrder"_s)->isEnabled());
    Close(menu);

    ClickRow(list, good);
    menu = OpenGridMenu(list, good);
    QAction *order = Entry(menu, u"AddPartToOrder"_s);
    ASSERT_NE(order, nullptr);
    ASSERT_TRUE(order->isEnabled());
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(order).center());
    ASSERT_TRUE(WaitUntil([&] { return OrderRequests().size() == 2; }));
    EXPECT_TRUE(OrderRequests().constLast().endsWith(Keys(place, place.Orderable)));
    EXPECT_EQ(window->CurrentTab(), int(TMainWindow::TabOrder));
}

// --- ordering switched off ------------------------------------------------------------

struct TSwitchedOff {
    const char *Name;
    bool OnCommandLine; // "NOORDER"; otherwise the project's OrderActiv
};

class OrderingOffJourney : public OrderingJourney,
                           public testing::WithParamInterface<TSwitchedOff>
{
};

TEST_P(OrderingOffJourney, NoOrderEntry_InPartsListSearchOrMenus)
{
    QStringList arguments;
    if (GetParam().OnCommandLine) {
        arguments += u"-NOORDER"_s;
    } else {
        TZubConfigExe config;
        ASSERT_TRUE(config.OpenConfigFile(project, true));
        config.WriteBool(u"DATABASE\\Bestellung\\OrderActiv"_s, false);
    }
    StartProgram(arguments);
    ASSERT_FALSE(window->IsOrderingEnabled());
    EXPECT_TRUE(window->ButtonOrder()->isHidden());
    EXPECT_FALSE(window->MenuItem(u"menuBestellung"_s)->isVisible());
    EXPECT_FALSE(window->MenuItem(u"EmailOptionen1"_s)->isVisible());

    // the parts list: no basket icon, no order entry
    TOrderPlace place;
    ASSERT_TRUE(FindPlace(place));
    TFormStdStueckListe *list = OpenPlace(place);
    ASSERT_NE(list, nullptr);
    for (int r = 0; r < list->Frame()->RowCount(); ++r)
        EXPECT_FALSE(IconNames(list, r).contains(u"ImgShopBasket"_s)) << "row " << r;
    const int good = list->FindRowByLfdNr(place.Orderable);
    ClickRow(list, good);
    QMenu *menu = OpenGridMenu(list, good);
    ASSERT_NE(Entry(menu, u"AddPartToOrder"_s), nullptr);
    EXPECT_FALSE(Entry(menu, u"AddPartToOrder"_s)->isVisible());
    Close(menu);
    EXPECT_EQ(window->CurrentTab(), int(TMainWindow::TabUserDefined));

    // the search: no order button; its forms order nothing
    QTest::mouseClick(window->ButtonSearch(), Qt::LeftButton);
    ASSERT_TRUE(WaitUntil([&] { return window->CurrentTab() == TMainWindow::TabSearch; }));
    auto *search = qobject_cast<TFormStdSucheUndPdf *>(window->SearchPage());
    ASSERT_NE(search, nullptr);
    EXPECT_TRUE(search->PartsForm()->Btn_Order->isHidden());
    EXPECT_TRUE(search->KombiForm()->btn_order->isHidden());
    EXPECT_FALSE(search->PartsForm()->IsOrderingEnabled());
    EXPECT_FALSE(search->KombiForm()->IsOrderingEnabled());

    EXPECT_TRUE(OrderRequests().isEmpty());
    SavePicture(QString::fromLatin1(GetParam().Name));
}

INSTANTIATE_TEST_SUITE_P(Ordering, OrderingOffJourney,
    testing::Values(TSwitchedOff { "ordering_off_noorder", true },
        TSwitchedOff { "ordering_off_project", false }),
    [](const testing::TestParamInfo<TSwitchedOff> &info) {
        return std::string(info.param.Name);
    });

} // namespace
