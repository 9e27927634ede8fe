// The quotation system: on a catalogue that configures it, the main window's
// order page is the quotation main page. The user orders a part from the
// parts list into a new basket, makes the quote in the quote wizard, prints
// it (which finalises it) into the preview and opens the report on quotes
// and orders from the menu "Angebot-/Bestellsystem".

#include "zub_order_journey_helpers.h"

#include "app/widgets/zub_main_window.h"
#include "app/widgets/zub_main_window_services.h"
#include "config/zub_config.h"
#include "orders/widgets/zub_std_dlg_menge.h"
#include "print/widgets/zub_preview_form.h"
#include "quotation/widgets/zub_export_basket.h"
#include "quotation/widgets/zub_order_items_form.h"
#include "quotation/widgets/zub_order_wizard.h"
#include "quotation/widgets/zub_quotation_page.h"
#include "quotation/widgets/zub_quotation_settings.h"
#include "quotation/widgets/zub_quote_wizard.h"
#include "quotation/widgets/zub_show_report.h"
#include "quotation/zub_quotation_database.h"
#include "ui/widgets/zub_button_panel.h"
#include "ui/widgets/zub_string_grid.h"
#include "ui/widgets/zub_task_dialog_form.h"
#include "ui/zub_interaction.h"

#include "zub_quotation_project.h"

#include <QCommandLinkButton>
#include <QRadioButton>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QGroupBox>
#include <QMenuBar>
#include <QTextDocumentFragment>
#include <QToolButton>

using namespace zubtest;
using namespace Qt::StringLiterals;

namespace
{

// What the labels of a box say, without their markup.
QString LabelTexts(QWidget &box)
{
    QString text;
    for (QLabel *label : box.findChildren<QLabel *>())
        text += QTextDocumentFragment::fromHtml(label->text())
                    .toPlainText()
                    .replace(QChar(0xA0), u' ')
            + u'\n';
    return text;
}

class QuotationJourney : public TOrderingJourney
{
protected:
    void TearDown() override
    {
        TOrderingJourney::TearDown();
        ResetInteractionMode();
    }

    // What the dealer set up before: the quotation system switched on, a
    // quotation project of its own with its currencies, remembered for the
    // user, and the columns of the basket and of the printed quote.
    void ConfigureQuotationSystem()
    {
        TZubConfigExe config;
        ASSERT_TRUE(config.OpenConfigFile(project, true));
        config.WriteBool(u"DATABASE\\Bestellung\\QuotationSystem"_s, true);
        const QString quotationFolder = folder + u"/quotation"_s;
        ASSERT_TRUE(QDir().mkpath(quotationFolder));
        const QString file = quotationtest::WriteQuotationProject(quotationFolder, u"2.3"_s);
        {
            TOrderZubConfig quotation;
            ASSERT_TRUE(quotation.OpenConfigFile(file, true));
            quotation.SetCatalogueConfig(&config);
            AlignSeparateDictionary(config, quotation, QuotationSyncEntries());
            quotationtest::WriteQuotationBaseSettings(quotation);
        }
        config.WriteFileName(u"USER\\Quotation\\QuotationQKK"_s, file);
        TStuecklistenFelder layout;
        for (const QString &name : { u"MAT.M_MATNR"_s, u"KATALOG.K_MENGE"_s }) {
            auto field = std::make_unique<TStuecklistenFeld>();
            field->SetName(name);
            config.CompleteStuecklistenFeld(*field);
            layout.Add(std::move(field));
        }
        config.WriteStuecklistenFelder(u"DATABASE\\Bestellfelder"_s, layout);
        config.WriteStuecklistenFelder(u"QUOTATION\\Quote\\BasketItemFields"_s, layout);
    }

    // Clicks the entry of the menu of a tool button once the menu shows.
    static void WhenMenuShown(QAction *entry)
    {
        WhenModal<QMenu>([entry](QMenu &menu) {
            QTest::mouseClick(&menu, Qt::LeftButton, {}, menu.actionGeometry(entry).center());
        });
    }

    // The button of a question box whose caption reads the text.
    static void WhenQuestionAnswered(const QString &caption, QString *question = nullptr)
    {
        WhenModal<TQKCustomTaskDialog>([caption, question](TQKCustomTaskDialog &box) {
            if (question)
                *question += LabelTexts(box);
            for (QAbstractButton *button : box.findChildren<QAbstractButton *>()) {
                if (button->isVisible() && button->text().remove(u'&').startsWith(caption)) {
                    QTest::mouseClick(button, Qt::LeftButton);
                    return;
                }
            }
            ADD_FAILURE() << "the question has no button " << caption.toStdString();
            box.reject();
        });
    }

    // The preview once it shows: its pages' text and a picture, then closed.
    void WhenPreviewShown(const QString &picture, QString &pageText, bool &shown)
    {
        WhenModal<TFormQKZubPreview>([&pageText, &shown, picture](TFormQKZubPreview &preview) {
            shown = true;
            pageText = preview.PageText();
            QApplication::processEvents();
            const QString pictures = QString::fromUtf8(ZUB_JOURNEY_PICTURES);
            QDir().mkpath(pictures);
            preview.grab().toImage().save(pictures + u'/' + picture + u".png"_s, "PNG");
            QTest::mouseClick(preview.findChild<QToolButton *>(u"btnClose"_s), Qt::LeftButton);
        });
    }

    std::unique_ptr<TOrder> Stored(TFormQuotation &page, const QString &id)
    {
        auto order = std::make_unique<TOrder>();
        order->LoadById(*page.QuotationDbs(), id);
        return order;
    }
};

} // namespace

TEST_F(QuotationJourney, PartOrdered_QuoteMadePrintedAndReported)
{
    ConfigureQuotationSystem();
    StartProgram();
    SetNonInteractive(false);

    // the order page is the quotation main page, not the placeholder
    auto *orderPage = qobject_cast<TFormStdQuotation *>(window->OrderPage());
    ASSERT_NE(orderPage, nullptr) << "the order page is no quotation page";
    EXPECT_FALSE(IsPlaceholderPage(window->OrderPage()));
    TFormQuotation *page = orderPage->Quotation();
    ASSERT_TRUE(WaitUntil([&] { return page->QuotationDbs()->IsConnected(); }));
    // the dealer's quotation database has its tables
    QStringList errors;
    ASSERT_TRUE(page->QuotationDbs()->UpdateStructureFromDictionary(
        true, &errors, QString(), nullptr, OrderDatabaseVersion23))
        << errors.join(u'\n').toStdString();
    page->QuotationDbs()->SetConnected(false);
    page->QuotationDbs()->SetConnected(true);
    ASSERT_TRUE(page->QuotationDbs()->IsConnected());

    // a part of the parts list into a new basket
    TOrderPlace place;
    ASSERT_TRUE(FindPlace(place)) << "the demo catalogue has no assembly with both kinds of parts";
    TFormStdStueckListe *list = OpenPlace(place);
    ASSERT_NE(list, nullptr) << "the assembly did not open";
    const int good = list->FindRowByLfdNr(place.Orderable);
    const QString material = list->Frame()->GetRow(good)->Value(PartsColumn::KMatnr);
    ASSERT_FALSE(material.isEmpty());
    QString basketQuestion;
    WhenModal<TQKCustomTaskDialog>([&basketQuestion](TQKCustomTaskDialog &box) {
        basketQuestion = LabelTexts(box);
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
    }));
    EXPECT_TRUE(basketQuestion.contains(u"Wie soll der Warenkorb erzeugt werden?"_s))
        << basketQuestion.toStdString();
    Settle();
    TZubRecords rows;
    page->QuotationDbs()->ReadAllRecords(rows, u"ORDERTAB"_s);
    ASSERT_EQ(rows.Count(), 1);
    const QString id = rows.GetRecord(0)->Value(u"O_ID"_s);
    EXPECT_EQ(rows.GetRecord(0)->Value(u"O_DISPID"_s), u"000001"_s);
    ASSERT_TRUE(WaitUntil([&] { return page->HasSelection(); }));
    EXPECT_FALSE(page->btnPrint->isEnabled()) << "a basket without quote is printed";
    SavePicture(u"quotation_basket"_s);

    // the quote in the quote wizard, saved with its start button
    bool wizardShown = false;
    WhenModal<TFormQuote>([&wizardShown](TFormQuote &wizard) {
        wizardShown = true;
        QTest::mouseClick(wizard.ButtonPanel->GetButton(btStarten), Qt::LeftButton);
    });
    WhenMenuShown(page->menuCreateQuote);
    QTest::mouseClick(page->btnCreate, Qt::LeftButton);
    ASSERT_TRUE(
        WaitUntil([&] { return wizardShown && QApplication::activeModalWidget() == nullptr; }));
    ASSERT_TRUE(WaitUntil([&] { return Stored(*page, id)->CreateTime().isValid(); }))
        << "the wizard did not save the quote";
    ASSERT_TRUE(WaitUntil([&] { return page->btnPrint->isEnabled(); }));
    // the export follows the print
    EXPECT_TRUE(page->btnExport->isEnabled());

    // printing the quote asks, finalises it and shows the preview
    QString question;
    QString pageText;
    bool previewShown = false;
    WhenMenuShown(page->MenuPrintQuote);
    WhenQuestionAnswered(u"Ja"_s, &question);
    WhenPreviewShown(u"quotation_quote_preview"_s, pageText, previewShown);
    QTest::mouseClick(page->btnPrint, Qt::LeftButton);
    ASSERT_TRUE(
        WaitUntil([&] { return previewShown && QApplication::activeModalWidget() == nullptr; }));
    EXPECT_TRUE(
        question.contains(u"Der Ausdruck schließt das Angebot oder die Bestellung endgültig ab."_s))
        << question.toStdString();
    EXPECT_EQ(pageText, u"1 / 1"_s);
    EXPECT_TRUE(Stored(*page, id)->IsQuoteFinished());
    Settle();
    SavePicture(u"quotation_quote_final"_s);

    // the final quote exported as text files: the export dialog, the text
    // type, the file's name in the save dialog, the information at the end
    const QString exportFile = folder + u"/quote_header.txt"_s;
    bool exportShown = false;
    QString information;
    WhenMenuShown(page->MenuExportQuote);
    WhenModal<TFormExportBasket>([&](TFormExportBasket &dialog) {
        exportShown = true;
        ASSERT_EQ(dialog.Rg_ExportItems.size(), 3);
        QTest::mouseClick(dialog.Rg_ExportItems[2], Qt::LeftButton);
        QApplication::processEvents();
        const QString pictures = QString::fromUtf8(ZUB_JOURNEY_PICTURES);
        QDir().mkpath(pictures);
        dialog.grab().toImage().save(pictures + u"/quotation_export_dialog.png"_s, "PNG");
        WhenModal<QFileDialog>([exportFile, &information](QFileDialog &save) {
            auto *edit = save.findChild<QLineEdit *>(u"fileNameEdit"_s);
            auto *buttons = save.findChild<QDialogButtonBox *>();
            ASSERT_NE(edit, nullptr);
            ASSERT_NE(buttons, nullptr);
            WhenQuestionAnswered(u"OK"_s, &information);
            edit->setFocus();
            edit->setText(exportFile);
            QTest::mouseClick(buttons->button(QDialogButtonBox::Save), Qt::LeftButton);
        });
        QTest::mouseClick(dialog.ButtonPanel->GetButton(btOK), Qt::LeftButton);
    });
    QTest::mouseClick(page->btnExport, Qt::LeftButton);
    ASSERT_TRUE(WaitUntil([&] {
        return exportShown && !information.isEmpty()
            && QApplication::activeModalWidget() == nullptr;
    })) << information.toStdString();
    EXPECT_TRUE(information.contains(u"Export abgeschlossen!"_s)) << information.toStdString();
    // the header file and the basket file beside it
    EXPECT_TRUE(QFileInfo::exists(exportFile));
    EXPECT_TRUE(QFileInfo::exists(folder + u"/quote_basket.txt"_s));

    // the order made from the final quote in the order wizard: its number
    // typed, then saved with the start button
    bool orderShown = false;
    WhenModal<TFormOrder>([&orderShown](TFormOrder &wizard) {
        orderShown = true;
        QTest::keyClicks(wizard.edtOrderNumber, u"B-1"_s);
        TQKControlButton *start = wizard.ButtonPanel->GetButton(btStarten);
        for (int step = 0; step < TFormOrder::PageCount && !start->isEnabled(); ++step)
            QTest::mouseClick(wizard.ButtonPanel->GetButton(btWeiter), Qt::LeftButton);
        ASSERT_TRUE(start->isEnabled());
        QTest::mouseClick(start, Qt::LeftButton);
    });
    ASSERT_TRUE(page->menuCreateOrder->isEnabled());
    WhenMenuShown(page->menuCreateOrder);
    QTest::mouseClick(page->btnCreate, Qt::LeftButton);
    ASSERT_TRUE(
        WaitUntil([&] { return orderShown && QApplication::activeModalWidget() == nullptr; }));
    ASSERT_TRUE(WaitUntil([&] {
        return Stored(*page, id)->GetDetail(u"OrderNumber"_s) == u"B-1"_s;
    })) << "the wizard did not save the order";

    // the report from the menu "Angebot-/Bestellsystem"
    QMenu *menu = page->MenuQuotation;
    ASSERT_NE(menu, nullptr);
    auto *bar = window->findChild<QMenuBar *>();
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(menu->menuAction()->isEnabled());
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menu->menuAction()).center());
    Settle();
    ASSERT_TRUE(menu->isVisible());
    ASSERT_TRUE(page->MenuReports->isEnabled());
    EXPECT_EQ(page->MenuConnect->text(), u"Datenbank trennen"_s);
    QString reportText;
    bool reportShown = false;
    WhenModal<TFormShowReport>([&, this](TFormShowReport &report) {
        const QString pictures = QString::fromUtf8(ZUB_JOURNEY_PICTURES);
        report.grab().toImage().save(pictures + u"/quotation_report_dialog.png"_s, "PNG");
        // every quote and order: the customer box off
        report.gbxCustomer->setChecked(false);
        WhenPreviewShown(u"quotation_report_preview"_s, reportText, reportShown);
        QTest::mouseClick(report.QKButtonPanel1->GetButton(btOK), Qt::LeftButton);
    });
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(page->MenuReports).center());
    ASSERT_TRUE(
        WaitUntil([&] { return reportShown && QApplication::activeModalWidget() == nullptr; }));
    EXPECT_EQ(reportText, u"1 / 1"_s);
    Settle();

    // the settings window from the page's button: its additional charges,
    // discount and lookup-list pages
    QStringList shownPages;
    WhenModal<TFormSettings>([&shownPages](TFormSettings &settings) {
        for (const int index : { 3, 5, 6 }) {
            QTest::mouseClick(settings.Pages()[index].Button, Qt::LeftButton);
            if (settings.CurrentPage() != nullptr)
                shownPages += settings.PanelDetail->title();
        }
        QTest::mouseClick(settings.Pages()[3].Button, Qt::LeftButton);
        const QString pictures = QString::fromUtf8(ZUB_JOURNEY_PICTURES);
        settings.grab().toImage().save(pictures + u"/quotation_settings.png"_s, "PNG");
        QTest::mouseClick(settings.btnClose, Qt::LeftButton);
    });
    QTest::mouseClick(page->btnSettings, Qt::LeftButton);
    ASSERT_TRUE(WaitUntil([&] { return QApplication::activeModalWidget() == nullptr; }));
    EXPECT_EQ(shownPages, (QStringList { u"Zusatzkosten"_s, u"Rabatt"_s, u"Auswahllisten"_s }));
    Settle();
    SavePicture(u"quotation_page"_s);
}
