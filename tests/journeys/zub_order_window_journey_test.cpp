// The order window, the program's main road: the user orders a part from
// the parts list with its basket icon, answers the question before the first
// addition with a new order list and the quantity dialog with a quantity of
// three, and finds the part in the basket of order list 1. On the addresses
// tab the sender's edit link opens the address dialog; the address typed
// there is in the order header once the user leaves the page; where the
// project lets the user pick senders, the pick link opens the address book,
// in which the user makes a second address and takes it. The page answers
// the main window's link command for order lists.

#include "zub_order_journey_helpers.h"

#include "app/widgets/zub_link_pages.h"
#include "app/widgets/zub_main_window_services.h"
#include "authoring/widgets/zub_edit_tool_bar.h"
#include "config/zub_config.h"
#include "orders/widgets/zub_address_book.h"
#include "orders/widgets/zub_address_dialog.h"
#include "orders/widgets/zub_best_adr_bar.h"
#include "orders/widgets/zub_shopping_basket_form.h"
#include "orders/widgets/zub_std_dlg_menge.h"
#include "catalogue/zub_dbs.h"
#include "foundation/system/zub_general.h"
#include "ui/widgets/zub_button_panel.h"
#include "ui/widgets/zub_string_grid.h"
#include "ui/zub_interaction.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>

using namespace zubtest;
using namespace Qt::StringLiterals;

namespace
{

class OrderWindowJourney : public TOrderingJourney
{
protected:
    void SetUp() override
    {
        TOrderingJourney::SetUp();
        // the standard order window: the customer edition
        UseCustomerEdition(project);
    }
    // Starts the program; from then on the user answers the dialogues.
    void StartAndAnswer()
    {
        StartProgram();
        // as wide as a user's screen: the basket shows all the demo's columns
        window->resize(1100, 800);
        Settle();
        SetNonInteractive(false);
    }
    void TearDown() override
    {
        TOrderingJourney::TearDown();
        ResetInteractionMode();
    }
};

TEST_F(OrderWindowJourney, PartFromThePartsList_IsInTheBasketOfANewOrderList)
{
    StartAndAnswer();
    ASSERT_FALSE(IsPlaceholderPage(window->OrderPage()));
    TFormStdBestell *orders = OrderWindowOf(*window);
    ASSERT_NE(orders, nullptr);

    TOrderPlace place;
    ASSERT_TRUE(FindPlace(place)) << "the demo catalogue has no assembly with both kinds of parts";
    TFormStdStueckListe *list = OpenPlace(place);
    ASSERT_NE(list, nullptr) << "the assembly did not open";
    const int good = list->FindRowByLfdNr(place.Orderable);

    // the question offers no list to add to: the user makes a new one; the
    // quantity dialog takes three
    bool appendEnabled = true;
    WhenOrderListQuestion(u"Button_Neu"_s, &appendEnabled);
    WhenModal<TFormStdDlgMengeNeu>([](TFormStdDlgMengeNeu &dialog) {
        QLineEdit *quantity = dialog.EditDlgMenge();
        quantity->setFocus();
        quantity->selectAll();
        QTest::keyClicks(quantity, u"3"_s);
        QTest::mouseClick(dialog.ButtonOk(), Qt::LeftButton);
    });
    ClickRow(list, good, u"ImgShopBasket"_s);
    ASSERT_TRUE(WaitUntil([&] { return window->CurrentTab() == TMainWindow::TabOrder; }));
    ASSERT_TRUE(WaitUntil([&] { return orders->BasketTab()->Model().Count() == 1; }));
    EXPECT_FALSE(appendEnabled);
    EXPECT_EQ(orders->ComboBoxNr()->currentText().section(u' ', 0, 0), u"1"_s);
    EXPECT_TRUE(orders->BestPages()->currentWidget() == orders->TabWarenkorb());
    EXPECT_EQ(orders->BasketTab()->Grid()->RowCount(), 1);
    int materialNumber = -1;
    const QAbstractItemModel &columns = *orders->BasketTab()->Grid()->model();
    for (int c = 0; c < columns.columnCount(); ++c) {
        if (columns.headerData(c, Qt::Horizontal).toString() == u"Materialnummer"_s)
            materialNumber = c;
    }
    ASSERT_GE(materialNumber, 0);
    EXPECT_EQ(orders->BasketTab()->Grid()->GetCellText(0, materialNumber, true),
        list->Frame()->GetRow(good)->Value(PartsColumn::KMatnr));
    EXPECT_EQ(StrToFloatDot(orders->BasketTab()->Model().GetItem(0)->Fixed.Quantity), 3);
    EXPECT_EQ(orders->BasketTab()->Model().GetItem(0)->Fixed.KLfdNr, place.Orderable);
    auto &database = *qobject_cast<TZubDbs *>(window->Dbs());
    const QString user = GetCurrentUserName(false);
    TZubRecords lines;
    database.ReadOrders(lines, false, u"1"_s, user);
    ASSERT_EQ(lines.Count(), 1) << "the line is stored in order list 1";
    SavePicture(u"order_window_basket"_s);

    // the addresses tab: the sender's edit link opens the address dialog
    ClickTab(orders->BestPages(), orders->TabAdressen());
    TBstAdressBar *sender = orders->AddressBar()->Panel(AddressKindSender);
    ASSERT_NE(sender, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return sender->EditLink()->isVisible(); }));
    WhenModal<TFormBestAdress>(
        [](TFormBestAdress &dialog) { TypeAddress(dialog, u"Vandrel Maschinenbau"_s); });
    QTest::mouseClick(sender->EditLink(), Qt::LeftButton);
    ASSERT_TRUE(WaitUntil(
        [&] { return sender->AddressLabel()->Caption().contains(u"Vandrel Maschinenbau"_s); }));
    EXPECT_EQ(sender->FindMissingMandatoryField(), -1);
    SettleEvents();
    EXPECT_GE(sender->AddressLabel()->height(), sender->AddressLabel()->sizeHint().height())
        << "the whole address shows";
    // the demo's orders may go elsewhere and be billed elsewhere: the tab
    // offers both addresses beside the supplier's and the sender's
    EXPECT_TRUE(orders->AddressBar()->IsPanelVisible(AddressKindDelivery));
    EXPECT_TRUE(orders->AddressBar()->IsPanelVisible(AddressKindBilling));
    SavePicture(u"order_window_addresses"_s);

    // leaving the page saves the header with the sender
    QTest::mouseClick(
        window->Pages()[size_t(window->CurrentPage())]->ToolButton.data(), Qt::LeftButton);
    ASSERT_TRUE(WaitUntil([&] { return window->CurrentTab() == TMainWindow::TabUserDefined; }));
    TZubRecord header;
    ASSERT_TRUE(WaitUntil([&] {
        return database.ReadOrderHeader(header, user, u"1"_s)
            && header.ValueOrEmpty(u"B_ABS1"_s) == u"Vandrel Maschinenbau"_s;
    })) << header.ValueOrEmpty(u"B_ABS1"_s).toStdString();
    EXPECT_EQ(header.ValueOrEmpty(u"B_ABS12"_s), u"K-4711"_s);

    // the main window's link command finds the list, and no other
    auto *link = dynamic_cast<IZubOrderLinkPage *>(window->OrderPage());
    ASSERT_NE(link, nullptr);
    EXPECT_TRUE(link->ShowOrder(1, true));
    EXPECT_FALSE(link->ShowOrder(2, true));
}

TEST_F(OrderWindowJourney, NewOrderListCommand_AndTheLinkCommandSelectsAList)
{
    StartAndAnswer();
    TFormStdBestell *orders = OrderWindowOf(*window);
    ASSERT_NE(orders, nullptr);
    QTest::mouseClick(window->ButtonOrder(), Qt::LeftButton);
    ASSERT_TRUE(WaitUntil([&] { return window->CurrentTab() == TMainWindow::TabOrder; }));
    QToolButton *newList = orders->CommandButton(u"pnlNewOrderList"_s);
    ASSERT_NE(newList, nullptr);
    EXPECT_FALSE(orders->CommandButton(u"pnlDeleteOrderList"_s)->isEnabled());
    EXPECT_FALSE(orders->CommandButton(u"pnlPrintOrderList"_s)->isEnabled())
        << "there is no order list to print";
    QTest::mouseClick(newList, Qt::LeftButton);
    QTest::mouseClick(newList, Qt::LeftButton);
    ASSERT_TRUE(WaitUntil([&] { return orders->ComboBoxNr()->count() == 2; }));
    EXPECT_EQ(orders->CurrentId(), u"2"_s);
    EXPECT_TRUE(orders->CommandButton(u"pnlDeleteOrderList"_s)->isEnabled());

    auto *link = dynamic_cast<IZubOrderLinkPage *>(window->OrderPage());
    ASSERT_NE(link, nullptr);
    EXPECT_TRUE(link->ShowOrder(1, false));
    EXPECT_EQ(orders->CurrentId(), u"1"_s);
    SavePicture(u"order_window_lists"_s);
}

TEST_F(OrderWindowJourney, SenderFromTheAddressBook_ThroughThePickLink)
{
    {
        // the variant of a project that keeps its senders in an address book
        // (the demo has the user type the sender in)
        TZubConfigExe config;
        ASSERT_TRUE(config.OpenConfigFile(project, true));
        config.WriteBool(u"DATABASE\\Bestellung\\AbsMultiAdress"_s, true);
    }
    StartAndAnswer();
    TFormStdBestell *orders = OrderWindowOf(*window);
    ASSERT_NE(orders, nullptr);
    QTest::mouseClick(window->ButtonOrder(), Qt::LeftButton);
    ASSERT_TRUE(WaitUntil([&] { return window->CurrentTab() == TMainWindow::TabOrder; }));
    QTest::mouseClick(orders->CommandButton(u"pnlNewOrderList"_s), Qt::LeftButton);
    ASSERT_TRUE(WaitUntil([&] { return orders->ComboBoxNr()->count() == 1; }));
    ClickTab(orders->BestPages(), orders->TabAdressen());
    TBstAdressBar *sender = orders->AddressBar()->Panel(AddressKindSender);
    ASSERT_EQ(sender->Mode(), 3);
    EXPECT_TRUE(sender->ListLink()->isHidden()) << "the book is empty";

    // the first address goes into the book through the edit link
    WhenModal<TFormBestAdress>(
        [](TFormBestAdress &dialog) { TypeAddress(dialog, u"Vandrel Maschinenbau"_s); });
    QTest::mouseClick(sender->EditLink(), Qt::LeftButton);
    ASSERT_TRUE(WaitUntil([&] { return sender->ListLink()->isVisible(); }));

    // the pick link: a second address made in the book is taken
    int rows = 0;
    WhenModal<TFormBestAdrGrid>([&rows](TFormBestAdrGrid &book) {
        WhenModal<TFormBestAdress>(
            [](TFormBestAdress &dialog) { TypeAddress(dialog, u"Vandrel Werk Sued"_s); });
        QTest::mouseClick(
            book.SpinToolbar->Bar->findChild<QToolButton *>(u"miNeu"_s), Qt::LeftButton);
        rows = book.RowCount();
        book.SelectRow(rows - 1);
        QTest::mouseClick(book.Buttons->GetButton(btOK), Qt::LeftButton);
    });
    QTest::mouseClick(sender->ListLink(), Qt::LeftButton);
    ASSERT_TRUE(
        WaitUntil([&] { return sender->Current().GetField(AdrName) == u"Vandrel Werk Sued"_s; }));
    EXPECT_EQ(rows, 2);
    EXPECT_EQ(sender->Book().Count(), 2);
    SettleEvents();
    SavePicture(u"order_window_address_book"_s);
}

} // namespace
