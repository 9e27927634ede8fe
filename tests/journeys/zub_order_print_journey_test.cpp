// Printing the order list: the user orders a part from the parts list into
// the basket of a new order list, prints the current order list from the
// main window's print menu, looks at it in the preview and saves it from
// there as a PDF file, which holds the basket line and the page number.

#include "zub_order_journey_helpers.h"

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

    // The order columns a catalogue configures (the demo has none).
    void ConfigureOrderColumns()
    {
        TZubConfigExe config;
        ASSERT_TRUE(config.OpenConfigFile(project, true));
        TStuecklistenFelder layout;
        for (const QString &name : { u"MAT.M_MATNR"_s, u"MAT.M_BESTNR"_s, u"KATALOG.K_MENGE"_s }) {
            auto field = std::make_unique<TStuecklistenFeld>();
            field->SetName(name);
            config.CompleteStuecklistenFeld(*field);
            layout.Add(std::move(field));
        }
        config.WriteStuecklistenFelder(u"DATABASE\\Bestellfelder"_s, layout);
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
    ConfigureOrderColumns();
    StartProgram();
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

    // the order list prints once its receiver and sender are filled in
    ClickTab(orders->BestPages(), orders->TabAdressen());
    for (const auto &[kind, company] : { std::pair { AddressKindReceiver, u"Ersatzteilvertrieb"_s },
             std::pair { AddressKindSender, u"Vandrel Maschinenbau"_s } }) {
        TBstAdressBar *panel = orders->AddressBar()->Panel(kind);
        ASSERT_NE(panel, nullptr);
        ASSERT_TRUE(WaitUntil([&] { return panel->EditLink()->isVisible(); }));
        WhenModal<TFormBestAdress>(
            [company](TFormBestAdress &dialog) { TypeAddress(dialog, company); });
        QTest::mouseClick(panel->EditLink(), Qt::LeftButton);
        ASSERT_TRUE(WaitUntil([&] { return panel->Current().GetField(AdrName) == company; }));
    }
    ClickTab(orders->BestPages(), orders->TabWarenkorb());

    // the print menu of the menu bar, then its entry for the current order list
    auto *printMenu = window->findChild<QMenu *>(u"MenuItemPrintMain"_s);
    ASSERT_NE(printMenu, nullptr);
    auto *bar = window->findChild<QMenuBar *>();
    ASSERT_NE(bar, nullptr);
    QTest::mouseClick(
        bar, Qt::LeftButton, {}, bar->actionGeometry(printMenu->menuAction()).center());
    Settle();
    ASSERT_TRUE(printMenu->isVisible());
    QAction *printOrder = window->MenuItem(u"MenuItemPrintOrder"_s);
    ASSERT_NE(printOrder, nullptr);
    ASSERT_TRUE(printOrder->isVisible() && printOrder->isEnabled());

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
    QTest::mouseClick(
        printMenu, Qt::LeftButton, {}, printMenu->actionGeometry(printOrder).center());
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
    SavePicture(u"order_print_closed"_s);
}
