// Printing the order list: the user orders a part from the parts list into
// the basket of a new order list, prints the current order list from the
// main window's print menu, is told that the sender is missing, types it in,
// prints again, looks at it in the preview and saves it from there as a PDF
// file, which holds the demo's supplier, the position with its text, order
// number and price, the order's total and the page number.

#include "zub_order_journey_helpers.h"
#include "zub_user_stand_in.h"

#include "app/widgets/zub_main_window.h"
#include "config/zub_config.h"
#include "orders/widgets/zub_shopping_basket_form.h"
#include "orders/widgets/zub_std_dlg_menge.h"
#include "orders/widgets/zub_best_adr_bar.h"
#include "print/widgets/zub_preview_form.h"
#include "ui/zub_interaction.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenuBar>
#include <QPdfDocument>
#include <QToolButton>

using namespace zubtest;
using namespace Qt::StringLiterals;

namespace
{

class OrderPrintJourney : public TOrderingJourney
{
protected:
    void TearDown() override
    {
        TOrderingJourney::TearDown();
        ResetInteractionMode();
    }

    // The column of the parts list that shows the field.
    static int ColumnOf(TFormStdStueckListe &list, const QString &field)
    {
        for (int c = PartsColumn::FirstLayoutColumn; c < list.Frame()->ColumnCount(); ++c)
            if (list.Frame()->Column(c).FieldName == field)
                return c;
        return -1;
    }

    // The file name typed into the save dialog, then its Save button.
    static void SaveAs(const QString &file)
    {
        WhenModal<QFileDialog>([file](QFileDialog &dialog) {
            auto *edit = dialog.findChild<QLineEdit *>(u"fileNameEdit"_s);
            auto *buttons = dialog.findChild<QDialogButtonBox *>();
            ASSERT_NE(edit, nullptr);
            ASSERT_NE(buttons, nullptr);
            edit->setFocus();
            edit->setText(file);
            QTest::mouseClick(buttons->button(QDialogButtonBox::Save), Qt::LeftButton);
        });
    }
};

} // namespace

TEST_F(OrderPrintJourney, BasketLine_PrintsFromThePrintMenuIntoThePreviewAndAPdfFile)
{
    // the basket of the standard order window (the customer edition) is
    // printed, not a quote
    UseCustomerEdition(project);
    StartProgram();
    // as wide as a user's screen: the basket shows all the demo's columns
    window->resize(1100, 800);
    Settle();
    SetNonInteractive(false);
    TFormStdBestell *orders = OrderWindowOf(*window);
    ASSERT_NE(orders, nullptr);

    // a part of the parts list into the basket of a new order list
    TOrderPlace place;
    ASSERT_TRUE(FindPlace(place)) << "the demo catalogue has no assembly with both kinds of parts";
    TFormStdStueckListe *list = OpenPlace(place);
    ASSERT_NE(list, nullptr) << "the assembly did not open";
    const int good = list->FindRowByLfdNr(place.Orderable);
    const QString material = list->Frame()->GetRow(good)->Value(PartsColumn::KMatnr);
    ASSERT_FALSE(material.isEmpty());
    WhenOrderListQuestion(u"Button_Neu"_s);
    WhenModal<TFormStdDlgMengeNeu>(
        [](TFormStdDlgMengeNeu &dialog) { QTest::mouseClick(dialog.ButtonOk(), Qt::LeftButton); });
    ClickRow(list, good, u"ImgShopBasket"_s);
    ASSERT_TRUE(WaitUntil([&] { return window->CurrentTab() == TMainWindow::TabOrder; }));
    ASSERT_TRUE(WaitUntil([&] { return orders->BasketTab()->Model().Count() == 1; }));
    Settle();
    const TSimpleSB &basket = orders->BasketTab()->Model();
    const TSimpleEntry &line = *basket.Entries.front();
    const QString description = list->Frame()->GetRow(good)->Value(ColumnOf(*list, u"M_TEXTNR"_s));
    const QString orderNumber = basket.GetFieldValue(line, u"MAT.M_BESTNR"_s);
    ASSERT_FALSE(description.isEmpty());
    ASSERT_FALSE(orderNumber.isEmpty());
    ASSERT_FALSE(line.Fixed.Price.isEmpty()) << "the demo's parts have prices";
    const QString total = basket.GetTotal();
    ASSERT_FALSE(total.isEmpty());

    // the demo's supplier is the receiver of every new order
    ClickTab(orders->BestPages(), orders->TabAdressen());
    TBstAdressBar *receiver = orders->AddressBar()->Panel(AddressKindReceiver);
    ASSERT_NE(receiver, nullptr);
    EXPECT_EQ(receiver->Current().GetField(AdrName), u"Vandrel Ersatzteile GmbH"_s);
    ClickTab(orders->BestPages(), orders->TabWarenkorb());
    // the print menu of the menu bar, then its entry for the current order list
    auto *printMenu = window->findChild<QMenu *>(u"MenuItemPrintMain"_s);
    ASSERT_NE(printMenu, nullptr);
    auto *bar = window->findChild<QMenuBar *>();
    ASSERT_NE(bar, nullptr);
    QAction *printOrder = window->MenuItem(u"MenuItemPrintOrder"_s);
    ASSERT_NE(printOrder, nullptr);
    const auto clickPrintOrder = [&] {
        QTest::mouseClick(
            bar, Qt::LeftButton, {}, bar->actionGeometry(printMenu->menuAction()).center());
        Settle();
        ASSERT_TRUE(printMenu->isVisible());
        ASSERT_TRUE(printOrder->isVisible() && printOrder->isEnabled());
        QTest::mouseClick(
            printMenu, Qt::LeftButton, {}, printMenu->actionGeometry(printOrder).center());
    };

    // without the sender the program names the address and its field, and
    // shows the addresses tab
    // on a low window the sender's panel lies below the receiver's, out of view
    const QSize size = window->size();
    window->resize(size.width(), 560);
    Settle();
    {
        TUserStandIn user;
        clickPrintOrder();
        ASSERT_TRUE(WaitUntil([&] { return !user.SeenWith(u"Fehlende Adressdaten"_s).isEmpty(); }));
        ASSERT_TRUE(WaitUntil([] { return QApplication::activeModalWidget() == nullptr; }));
        Settle();
        EXPECT_EQ(user.SeenWith(u"Fehlende Adressdaten"_s),
            QStringList { u"box: Fehlende Adressdaten  Wer bestellt: Name"_s });
    }
    EXPECT_EQ(orders->BestPages()->currentWidget(), orders->TabAdressen());
    TBstAdressBar *sender = orders->AddressBar()->Panel(AddressKindSender);
    ASSERT_NE(sender, nullptr);
    EXPECT_EQ(window->focusWidget(), sender->EditLink()) << "the sender's panel is at hand";
    EXPECT_FALSE(sender->EditLink()->visibleRegion().isEmpty()) << "and scrolled into view";
    window->resize(size);
    Settle();

    // the user types the sender in
    ASSERT_TRUE(WaitUntil([&] { return sender->EditLink()->isVisible(); }));
    WhenModal<TFormBestAdress>(
        [](TFormBestAdress &dialog) { TypeAddress(dialog, u"Vandrel Maschinenbau"_s); });
    QTest::mouseClick(sender->EditLink(), Qt::LeftButton);
    ASSERT_TRUE(
        WaitUntil([&] { return sender->Current().GetField(AdrName) == u"Vandrel Maschinenbau"_s; }));
    ClickTab(orders->BestPages(), orders->TabWarenkorb());

    // in the preview the user saves the pages as a PDF file, then closes it
    const QString file = folder + u"/orderlist.pdf"_s;
    QString pageText;
    bool previewShown = false;
    WhenModal<TFormQKZubPreview>([&](TFormQKZubPreview &preview) {
        previewShown = true;
        pageText = preview.PageText();
        SaveAs(file);
        QTest::mouseClick(preview.findChild<QToolButton *>(u"btnPDF"_s), Qt::LeftButton);
        QApplication::processEvents();
        const QString pictures = QString::fromUtf8(ZUB_JOURNEY_PICTURES);
        QDir().mkpath(pictures);
        preview.grab().toImage().save(pictures + u"/order_print_preview.png"_s, "PNG");
        QTest::mouseClick(preview.findChild<QToolButton *>(u"btnClose"_s), Qt::LeftButton);
    });
    clickPrintOrder();
    ASSERT_TRUE(
        WaitUntil([&] { return previewShown && QApplication::activeModalWidget() == nullptr; }));
    Settle();
    EXPECT_EQ(pageText, u"1 / 1"_s);

    ASSERT_TRUE(QFile::exists(file));
    QPdfDocument pdf;
    ASSERT_EQ(pdf.load(file), QPdfDocument::Error::None);
    ASSERT_EQ(pdf.pageCount(), 1);
    const QString text = pdf.getAllText(0).text();
    EXPECT_TRUE(text.contains(material)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"Seite 1 von 1"_s)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"Besteller:"_s)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"Vandrel Ersatzteile GmbH"_s)) << text.toStdString();
    // the position with its text and price, and the order's total
    EXPECT_TRUE(text.contains(description)) << text.toStdString();
    EXPECT_TRUE(text.contains(orderNumber)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"Gesamtsumme:"_s)) << text.toStdString();
    // in the German interface's form
    const QString shownTotal = QString(total).replace(u'.', u',');
    EXPECT_TRUE(text.contains(shownTotal))
        << shownTotal.toStdString() << " in " << text.toStdString();
    SavePicture(u"order_print_closed"_s);
}
