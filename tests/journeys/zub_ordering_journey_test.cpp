// Ordering: the basket icon and the order entries of the parts list hand the
// row to the main window, whose order window takes it into the basket (the
// first addition shows the order window with its question, answered here by
// default: a new order list); a part whose material may not be ordered
// offers no order; with ordering switched off (on the command line or in the
// project) no order entry shows anywhere.

#include "zub_order_journey_helpers.h"

#include "app/widgets/zub_parts_list_page.h"
#include "catalogue/zub_dbs_base.h"
#include "config/zub_config.h"
#include "controls/zub_tool_bar.h"
#include "foundation/text/zub_string_utils.h"
#include "model/zub_record.h"
#include "orders/widgets/zub_shopping_basket_form.h"
#include "ui/widgets/zub_string_grid.h"
#include "partslist/widgets/zub_std_stueckliste.h"
#include "partslist/widgets/zub_zeichnung_stueckliste.h"
#include "app/widgets/zub_kombi_suche.h"
#include "search/widgets/zub_std_suche.h"
#include "app/widgets/zub_std_suche_und_pdf.h"

#include <QApplication>
#include <QComboBox>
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

class OrderingJourney : public TOrderingJourney
{
protected:
    // The quantity the order window's lines hold of the parts-list entry.
    static double OrderedQuantity(TFormStdBestell &orders, const QString &entry)
    {
        double sum = 0;
        TSimpleSB &basket = orders.BasketTab()->Model();
        for (int i = 0; i < basket.Count(); ++i) {
            if (basket.GetItem(i)->Fixed.KLfdNr == entry)
                sum += StrToFloatDot(basket.GetItem(i)->Fixed.Quantity);
        }
        return sum;
    }
};

TEST_F(OrderingJourney, BasketIconAndMenuEntry_HandTheRowToTheOrderPage)
{
    // the standard order window: the customer edition
    UseCustomerEdition(project);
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

    // the basket icon of the row: the order window comes forward with the
    // part in a new order list
    ClickRow(list, good, u"ImgShopBasket"_s);
    ASSERT_TRUE(WaitUntil([&] { return window->CurrentTab() == TMainWindow::TabOrder; }));
    TFormStdBestell *orders = OrderWindowOf(*window);
    ASSERT_NE(orders, nullptr) << "the order page is not the order window";
    ASSERT_TRUE(WaitUntil([&] { return orders->BasketTab()->Model().Count() == 1; }));
    const TSimpleEntryFixedFields &line = orders->BasketTab()->Model().GetItem(0)->Fixed;
    EXPECT_EQ(line.KVari, place.Assembly);
    EXPECT_EQ(line.KLfdNr, place.Orderable);
    EXPECT_EQ(orders->CurrentId(), u"1"_s);
    const double first = OrderedQuantity(*orders, place.Orderable);
    EXPECT_GT(first, 0);
    // the basket shows the demo's order columns, every cell of the line
    // filled in, and the line's total
    TShoppingBasketForm &basket = *orders->BasketTab();
    TQKStringGrid *grid = basket.Grid();
    QStringList headers;
    for (int c = 0; c < grid->model()->columnCount(); ++c)
        headers += grid->model()->headerData(c, Qt::Horizontal).toString();
    for (const QString &caption : { u"Materialnummer"_s, u"Bestellnummer"_s, u"Benennung"_s,
             u"Menge"_s, u"Preis"_s, u"Summe"_s })
        EXPECT_TRUE(headers.filter(caption).size() > 0)
            << caption.toStdString() << " in " << headers.join(u" | "_s).toStdString();
    ASSERT_TRUE(basket.HasTotalColumn());
    for (int c = 1; c < grid->model()->columnCount(); ++c)
        EXPECT_FALSE(grid->model()->index(0, c).data().toString().isEmpty())
            << headers.value(c).toStdString();
    EXPECT_FALSE(basket.Model().GetTotal().isEmpty());
    // on a screen as wide as a user's the basket shows every column
    window->resize(1100, 800);
    Settle();
    SavePicture(u"ordering_basket"_s);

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
    // the list chosen, the part goes into it without the window coming forward
    ASSERT_TRUE(WaitUntil([&] { return OrderedQuantity(*orders, place.Orderable) > first; }));
    EXPECT_EQ(orders->ComboBoxNr()->count(), 1);
    EXPECT_EQ(window->CurrentTab(), int(TMainWindow::TabUserDefined));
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
    // the standard order window's entries are the ones switched off here
    UseCustomerEdition(project);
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

    EXPECT_EQ(OrderWindowOf(*window)->BasketTab()->Model().Count(), 0);
    SavePicture(QString::fromLatin1(GetParam().Name));
}

INSTANTIATE_TEST_SUITE_P(Ordering, OrderingOffJourney,
    testing::Values(TSwitchedOff { "ordering_off_noorder", true },
        TSwitchedOff { "ordering_off_project", false }),
    [](const testing::TestParamInfo<TSwitchedOff> &info) {
        return std::string(info.param.Name);
    });

} // namespace
