// A catalogue the user cannot write (a CD, a network share, an installed
// package) with the quotation system of the dealer edition: the user orders
// a part into a new basket on the quotation page as on a catalogue of their
// own, makes the quote and prints it to a PDF file. The quotation database
// the user writes is their copy in their data folder, made from the one that
// came with the catalogue, and the catalogue's files stay as they were. A
// second start meets the same basket; another user of the machine meets
// none of it.

#include "zub_read_only_journey_helpers.h"
#include "zub_pdf_text.h"

#include "app/widgets/zub_main_window.h"
#include "config/zub_config.h"
#include "orders/widgets/zub_std_dlg_menge.h"
#include "print/widgets/zub_preview_form.h"
#include "quotation/widgets/zub_order_items_form.h"
#include "quotation/widgets/zub_quotation_page.h"
#include "quotation/widgets/zub_quote_wizard.h"
#include "ui/widgets/zub_button_panel.h"
#include "ui/widgets/zub_string_grid.h"
#include "ui/widgets/zub_task_dialog_form.h"
#include "ui/zub_interaction.h"

#include <QCommandLinkButton>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPdfDocument>
#include <QRegularExpression>
#include <QTextDocumentFragment>
#include <QToolButton>

using namespace zubtest;
using namespace Qt::StringLiterals;

namespace
{

class ReadOnlyCatalogueJourney : public TReadOnlyCatalogueJourney
{
protected:
    TFormQuotation *ConnectedPage()
    {
        auto *host = qobject_cast<TFormStdQuotation *>(window->OrderPage());
        if (host == nullptr)
            return nullptr;
        TFormQuotation *page = host->Quotation();
        return WaitUntil([&] { return page->QuotationDbs()->IsConnected(); }) ? page : nullptr;
    }

    // Clicks the entry of the menu of a tool button once the menu shows.
    static void WhenMenuShown(QAction *entry)
    {
        WhenModal<QMenu>([entry](QMenu &menu) {
            QTest::mouseClick(&menu, Qt::LeftButton, {}, menu.actionGeometry(entry).center());
        });
    }

    // Every question of the print answered with "Ja".
    static void WhenQuestionsAnsweredYes()
    {
        WhenModal<TQKCustomTaskDialog>([](TQKCustomTaskDialog &box) {
            QString text;
            for (QLabel *label : box.findChildren<QLabel *>())
                text += QTextDocumentFragment::fromHtml(label->text()).toPlainText();
            // the question about an empty address comes before the print's own
            if (text.contains(u"Trotzdem drucken?"_s))
                WhenQuestionsAnsweredYes();
            for (QAbstractButton *button : box.findChildren<QAbstractButton *>()) {
                if (button->isVisible() && button->text().remove(u'&').startsWith(u"Ja"_s)) {
                    QTest::mouseClick(button, Qt::LeftButton);
                    return;
                }
            }
            ADD_FAILURE() << "the question has no button Ja: " << text.toStdString();
            box.reject();
        });
    }

    // The preview once it shows: its PDF button, the file's name in the save
    // dialog, then closed.
    static void WhenPreviewSavedAsPdf(const QString &pdfFile, bool &shown)
    {
        WhenModal<TFormQKZubPreview>([&shown, pdfFile](TFormQKZubPreview &preview) {
            shown = true;
            WhenModal<QFileDialog>([pdfFile](QFileDialog &save) {
                auto *edit = save.findChild<QLineEdit *>(u"fileNameEdit"_s);
                auto *buttons = save.findChild<QDialogButtonBox *>();
                ASSERT_NE(edit, nullptr);
                ASSERT_NE(buttons, nullptr);
                edit->setFocus();
                edit->setText(pdfFile);
                QTest::mouseClick(buttons->button(QDialogButtonBox::Save), Qt::LeftButton);
            });
            QTest::mouseClick(preview.findChild<QToolButton *>(u"btnPDF"_s), Qt::LeftButton);
            QTest::mouseClick(preview.findChild<QToolButton *>(u"btnClose"_s), Qt::LeftButton);
        });
    }

    static QString PdfText(const QString &file) { return zubtest::PdfTextWithoutBlanks(file); }
};

} // namespace

TEST_F(ReadOnlyCatalogueJourney, BasketQuoteAndPdf_InTheUsersOwnQuotationDatabase_CatalogueUntouched)
{
    MakeCatalogueReadOnly();
    StartProgram();
    ASSERT_TRUE(window->Config()->CdStart) << "the read-only catalogue is not taken as one";
    TFormQuotation *page = ConnectedPage();
    ASSERT_NE(page, nullptr) << "the quotation database does not connect";
    SetNonInteractive(false);
    const QString userFolder = window->Config()->GetUserPath();
    const QString ownProject = userFolder + u"/Angebote/Angebote.zqo"_s;
    EXPECT_TRUE(QFileInfo(ownProject).isFile()) << "no copy in " << userFolder.toStdString();
    EXPECT_TRUE(QFileInfo(userFolder + u"/Angebote/Data/ZQData.mv.db"_s).isFile());

    TOrderPlace place;
    ASSERT_TRUE(FindPlace(place));
    TFormStdStueckListe *list = OpenPlace(place);
    ASSERT_NE(list, nullptr);
    const int good = list->FindRowByLfdNr(place.Orderable);
    const QString material = list->Frame()->GetRow(good)->Value(PartsColumn::KMatnr);
    // "Neuen Warenkorb anlegen", then the quantity as it is
    WhenModal<TQKCustomTaskDialog>([](TQKCustomTaskDialog &box) {
        const QList<QCommandLinkButton *> links = box.findChildren<QCommandLinkButton *>();
        ASSERT_EQ(links.size(), 2);
        QTest::mouseClick(links[0], Qt::LeftButton);
    });
    WhenModal<TFormStdDlgMengeNeu>(
        [](TFormStdDlgMengeNeu &dialog) { QTest::mouseClick(dialog.ButtonOk(), Qt::LeftButton); });
    ClickRow(list, good, u"ImgShopBasket"_s);
    ASSERT_TRUE(WaitUntil([&] { return window->CurrentTab() == TMainWindow::TabOrder; }));
    ASSERT_TRUE(WaitUntil([&] {
        return page->QuotationDbs()->GetRecordCount(u"ORDERITEM"_s) == 1
            && page->Items->GridBestelliste->RowCount() == 1;
    })) << "the basket line is not there";
    Settle();
    Picture(u"read_only_catalogue_basket"_s);

    // the quote made in the quote wizard and printed to a PDF file
    bool wizardShown = false;
    WhenModal<TFormQuote>([&wizardShown](TFormQuote &wizard) {
        wizardShown = true;
        QTest::mouseClick(wizard.ButtonPanel->GetButton(btStarten), Qt::LeftButton);
    });
    WhenMenuShown(page->menuCreateQuote);
    QTest::mouseClick(page->btnCreate, Qt::LeftButton);
    ASSERT_TRUE(
        WaitUntil([&] { return wizardShown && QApplication::activeModalWidget() == nullptr; }));
    ASSERT_TRUE(WaitUntil([&] { return page->btnPrint->isEnabled(); })) << "no quote to print";
    const QString quotePdf = folder + u"/quote.pdf"_s;
    bool previewShown = false;
    WhenMenuShown(page->MenuPrintQuote);
    WhenQuestionsAnsweredYes();
    WhenPreviewSavedAsPdf(quotePdf, previewShown);
    QTest::mouseClick(page->btnPrint, Qt::LeftButton);
    ASSERT_TRUE(
        WaitUntil([&] { return previewShown && QApplication::activeModalWidget() == nullptr; }));
    const QString text = PdfText(quotePdf);
    EXPECT_TRUE(text.contains(u"Angebotsnummer:000001"_s)) << text.toStdString();
    EXPECT_TRUE(text.contains(material)) << text.toStdString();
    Settle();
    Picture(u"read_only_catalogue_quote"_s);
    EndProgram();

    // the same user's next start meets the same basket
    StartProgram();
    page = ConnectedPage();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->QuotationDbs()->GetRecordCount(u"ORDERITEM"_s), 1);
    EndProgram();

    // another user of the machine meets a quotation database of their own
    BecomeUser(u"second"_s);
    StartProgram();
    page = ConnectedPage();
    ASSERT_NE(page, nullptr);
    EXPECT_NE(window->Config()->GetUserPath(), userFolder);
    EXPECT_EQ(page->QuotationDbs()->GetRecordCount(u"ORDERITEM"_s), 0)
        << "the second user sees the first one's basket";
    EndProgram();
    BecomeUser(QString());
    StartProgram();
    page = ConnectedPage();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->QuotationDbs()->GetRecordCount(u"ORDERITEM"_s), 1);
    EndProgram();
}
