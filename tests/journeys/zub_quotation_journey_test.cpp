// The quotation system: on a catalogue that configures it, the main window's
// order page is the quotation main page. The user orders a part from the
// parts list into a new basket, makes the quote in the quote wizard, prints
// it (which finalises it) into the preview and opens the report on quotes
// and orders from the menu "Angebot-/Bestellsystem". Without a quotation
// database the page has one made in its wizard and takes the catalogue's
// suppliers over; an older one is converted when the page connects to it. A
// part goes into a basket chosen in the basket chooser, and the quote's
// customer is entered in the address manager.

#include "zub_order_journey_helpers.h"

#include "app/widgets/zub_main_window.h"
#include "authoring/widgets/zub_edit_tool_bar.h"
#include "authoring/widgets/zub_edit_user_controls.h"
#include "authoring/widgets/zub_record_edit_dialog.h"
#include "authoring/widgets/zub_record_grid.h"
#include "app/widgets/zub_main_window_services.h"
#include "config/zub_config.h"
#include "controls/zub_edit_controls.h"
#include "orders/zub_order_address.h"
#include "orders/zub_order_records.h"
#include "orders/widgets/zub_std_dlg_menge.h"
#include "print/widgets/zub_preview_form.h"
#include "quotation/widgets/zub_address_manager.h"
#include "quotation/widgets/zub_address_select.h"
#include "quotation/widgets/zub_drop_down_tree.h"
#include "quotation/widgets/zub_export_basket.h"
#include "quotation/widgets/zub_import_adr_dwk.h"
#include "quotation/widgets/zub_konvert_database.h"
#include "quotation/widgets/zub_order_items_form.h"
#include "quotation/widgets/zub_order_wizard.h"
#include "quotation/widgets/zub_other_db_wizard.h"
#include "quotation/widgets/zub_quotation_grids.h"
#include "quotation/widgets/zub_quotation_page.h"
#include "quotation/widgets/zub_quotation_settings.h"
#include "quotation/widgets/zub_quote_wizard.h"
#include "quotation/widgets/zub_show_report.h"
#include "quotation/zub_quotation_database.h"
#include "ui/widgets/zub_button_panel.h"
#include "ui/widgets/zub_string_grid.h"
#include "ui/widgets/zub_task_dialog_form.h"
#include "ui/zub_interaction.h"

#include "zub_quotation_database_checks.h"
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
#include <QHeaderView>
#include <QTreeView>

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

    // A click on the button of the question box whose caption reads the text.
    static void ClickButton(TQKCustomTaskDialog &box, const QString &caption)
    {
        for (QAbstractButton *button : box.findChildren<QAbstractButton *>()) {
            if (button->isVisible() && button->text().remove(u'&').startsWith(caption)) {
                QTest::mouseClick(button, Qt::LeftButton);
                return;
            }
        }
        ADD_FAILURE() << "the question has no button " << caption.toStdString() << ": "
                      << LabelTexts(box).toStdString();
        box.reject();
    }

    // The button of a question box whose caption reads the text.
    static void WhenQuestionAnswered(const QString &caption, QString *question = nullptr)
    {
        WhenModal<TQKCustomTaskDialog>([caption, question](TQKCustomTaskDialog &box) {
            if (question)
                *question += LabelTexts(box);
            ClickButton(box, caption);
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

    // The picture of a window other than the main window.
    static void SaveWidgetPicture(QWidget &widget, const QString &name)
    {
        QApplication::processEvents();
        const QString pictures = QString::fromUtf8(ZUB_JOURNEY_PICTURES);
        QDir().mkpath(pictures);
        widget.grab().toImage().save(pictures + u'/' + name + u".png"_s, "PNG");
    }

    // The quotation system switched on, no quotation database yet.
    void SwitchQuotationSystemOn(const std::function<void(TZubConfig &)> &more = {})
    {
        TZubConfigExe config;
        ASSERT_TRUE(config.OpenConfigFile(project, true));
        config.WriteBool(u"DATABASE\\Bestellung\\QuotationSystem"_s, true);
        if (more)
            more(config);
    }

    // The quotation page of the main window, shown by its button.
    TFormQuotation *ShowQuotationPage()
    {
        auto *host = qobject_cast<TFormStdQuotation *>(window->OrderPage());
        if (host == nullptr)
            return nullptr;
        QTest::mouseClick(window->ButtonOrder(), Qt::LeftButton);
        Settle();
        return host->Quotation();
    }

    // The wizard once it shows: the kind of set-up chosen, the project file
    // typed on the file tab (its picture) and "Speichern" clicked.
    static void WhenWizardShown(int mode, const QString &file, const QString &picture, bool *shown,
        const std::function<void()> &beforeSave = {})
    {
        WhenModal<TFormOtherDBOptionenWizard>(
            [mode, file, picture, shown, beforeSave](TFormOtherDBOptionenWizard &wizard) {
                if (shown)
                    *shown = true;
                // on the radio button's circle: the button is wider than its text
                QRadioButton *kind = wizard.rgrConfigType[mode];
                QTest::mouseClick(
                    kind, Qt::LeftButton, {}, QPoint(kind->height() / 2, kind->height() / 2));
                EXPECT_EQ(wizard.Mode(), mode);
                QTest::mouseClick(wizard.Buttons->GetButton(btWeiter), Qt::LeftButton);
                EXPECT_EQ(wizard.CurrentTab(), TFormOtherDBOptionenWizard::TabSelectConfigFile);
                wizard.edtConfigFile->setFocus();
                QTest::keyClick(wizard.edtConfigFile, Qt::Key_A, Qt::ControlModifier);
                QTest::keyClicks(wizard.edtConfigFile, file);
                EXPECT_EQ(wizard.edtConfigFile->text(), file);
                SaveWidgetPicture(wizard, picture);
                if (beforeSave)
                    beforeSave();
                QAbstractButton *save = wizard.Buttons->GetButton(btStarten);
                EXPECT_EQ(save->text().remove(u'&'), u"Speichern"_s);
                QTest::mouseClick(save, Qt::LeftButton);
            });
    }

    // The tables of the dealer's quotation database, made before.
    static void MakeQuotationTables(TFormQuotation &page)
    {
        QStringList errors;
        ASSERT_TRUE(page.QuotationDbs()->UpdateStructureFromDictionary(
            true, &errors, QString(), nullptr, OrderDatabaseVersion23))
            << errors.join(u'\n').toStdString();
        page.QuotationDbs()->SetConnected(false);
        page.QuotationDbs()->SetConnected(true);
        ASSERT_TRUE(page.QuotationDbs()->IsConnected());
    }

    // A click on the row of a record grid that holds the key.
    static void ClickGridRow(TFormZubRecordGrid &grid, const QStringList &keys)
    {
        const int row = grid.FindRow(keys);
        ASSERT_GE(row, 0) << keys.join(u'/').toStdString();
        QTreeView *view = grid.Grid;
        // the first column that shows
        const QModelIndex cell
            = view->model()->index(row, qMax(0, view->header()->logicalIndexAt(4)));
        view->scrollTo(cell);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(cell).center());
    }

    // The record dialog once it shows: the texts typed into the fields' inputs, then OK.
    static void WhenRecordDialogShown(const QList<QPair<QString, QString>> &values, bool *shown)
    {
        WhenModal<TFormDatensatzRecordEdit>([values, shown](TFormDatensatzRecordEdit &dialog) {
            *shown = true;
            for (const auto &[field, text] : values) {
                const int index = dialog.Controls.IndexOfField(field);
                ASSERT_GE(index, 0) << field.toStdString();
                QWidget *control = EditControlGetControl(dialog.Controls.Editors[index]);
                auto *edit = qobject_cast<QLineEdit *>(control);
                if (edit == nullptr && control != nullptr)
                    edit = control->findChild<QLineEdit *>();
                ASSERT_NE(edit, nullptr) << field.toStdString();
                edit->setFocus();
                QTest::keyClicks(edit, text);
            }
            QTest::mouseClick(dialog.PanelButtons->GetButton(btOK), Qt::LeftButton);
        });
    }

    static QToolButton *NewButton(TZubGridForm &grid)
    {
        return grid.Grid->SpinToolbar->Bar->findChild<QToolButton *>(u"miNeu"_s);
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
    MakeQuotationTables(*page);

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

TEST_F(QuotationJourney, NewDatabaseMadeInTheWizard_SupplierAddressesTakenOver)
{
    // the catalogue's ordering sends to two addresses of one supplier
    SwitchQuotationSystemOn([](TZubConfig &config) {
        TBestAdressRecords book;
        for (const QString &street : { u"Werkstrasse 5"_s, u"Hafenweg 2"_s }) {
            TZubBestAdress address;
            address.SetField(AdrKndID, u"L-100"_s);
            address.SetField(AdrName, u"Vandrel Teile"_s);
            address.SetField(AdrName2, u"Einkauf"_s);
            address.SetField(AdrStreet, street);
            address.SetField(AdrCity, u"Koeln"_s);
            ASSERT_TRUE(book.AddCopy(address));
        }
        book.Save(config, AddressBookKey(AddressKindReceiver));
    });
    StartProgram();
    SetNonInteractive(false);

    // the order page asks for a quotation database; the user makes a new one
    // in a folder of its own
    const QString file = folder + u"/angebote/angebote.zqo"_s;
    ASSERT_TRUE(QDir().mkpath(folder + u"/angebote"_s));
    QString question;
    QString created;
    bool importShown = false;
    int importMaximum = -1;
    bool wizardShown = false;
    WhenModal<TQKCustomTaskDialog>([&](TQKCustomTaskDialog &box) {
        question = LabelTexts(box);
        WhenWizardShown(TFormOtherDBOptionenWizard::ModeNew, file, u"quotation_database_wizard"_s,
            &wizardShown, [&] {
                // creating the database asks, then says it is done
                WhenModal<TQKCustomTaskDialog>([&](TQKCustomTaskDialog &create) {
                    WhenModal<TQKCustomTaskDialog>([&](TQKCustomTaskDialog &done) {
                        created = LabelTexts(done);
                        // after the first connection: the suppliers of the catalogue
                        WhenModal<TQKCustomTaskDialog>([&](TQKCustomTaskDialog &suppliers) {
                            question += LabelTexts(suppliers);
                            WhenModal<TFormImportAdrDwk>([&](TFormImportAdrDwk &import) {
                                importShown = true;
                                SaveWidgetPicture(import, u"quotation_supplier_import"_s);
                            });
                            ClickButton(suppliers, u"Ja"_s);
                        });
                        ClickButton(done, u"OK"_s);
                    });
                    ClickButton(create, u"Ja"_s);
                });
            });
        ClickButton(box, u"Ja"_s);
    });
    TFormQuotation *page = ShowQuotationPage();
    ASSERT_NE(page, nullptr) << "the order page is no quotation page";
    ASSERT_TRUE(WaitUntil([&] {
        return wizardShown && importShown && QApplication::activeModalWidget() == nullptr;
    })) << question.toStdString();
    EXPECT_TRUE(question.contains(
        u"Möchten Sie eine Datenbank anlegen oder mit einer existierenden verbinden?"_s))
        << question.toStdString();
    EXPECT_TRUE(question.contains(u"Lieferantenadressen aus CD übernehmen?"_s))
        << question.toStdString();
    EXPECT_TRUE(created.contains(u"Datenbank wurde erfolgreich erzeugt"_s))
        << created.toStdString();
    ASSERT_TRUE(page->IsConfigured());
    ASSERT_TRUE(page->QuotationDbs()->IsConnected());
    EXPECT_DOUBLE_EQ(page->QuotationConfig()->GetDatabaseVersion(), 2.3);
    EXPECT_EQ(QFileInfo(page->QuotationConfig()->GetConfigFileName()).canonicalFilePath(),
        QFileInfo(file).canonicalFilePath());
    // one supplier with both addresses
    TOrderZubDbs &quotation = *page->QuotationDbs();
    EXPECT_EQ(quotation.GetRecordCount(u"USERTAB"_s), 1);
    EXPECT_EQ(quotation.GetRecordCount(u"ADDRESS"_s), 2);
    Settle();
    SavePicture(u"quotation_new_database"_s);

    // disconnected from the menu, then connected again to the same file:
    // taking the suppliers over a second time adds nothing
    EXPECT_EQ(page->MenuConnect->text(), u"Datenbank trennen"_s);
    ChooseFromMenu(*window, u"MenuQuotationSystem"_s, u"MenuQuotationConnect"_s);
    ASSERT_FALSE(page->QuotationDbs()->IsConnected());
    EXPECT_FALSE(page->IsConfigured());
    EXPECT_EQ(page->MenuConnect->text(), u"Datenbank verbinden"_s);
    bool secondImport = false;
    wizardShown = false;
    WhenWizardShown(TFormOtherDBOptionenWizard::ModeConnect, file,
        u"quotation_database_wizard_connect"_s, &wizardShown, [&] {
            WhenModal<TQKCustomTaskDialog>([&](TQKCustomTaskDialog &suppliers) {
                WhenModal<TFormImportAdrDwk>([&](TFormImportAdrDwk &) { secondImport = true; });
                ClickButton(suppliers, u"Ja"_s);
            });
        });
    ChooseFromMenu(*window, u"MenuQuotationSystem"_s, u"MenuQuotationConnect"_s);
    ASSERT_TRUE(WaitUntil([&] {
        return wizardShown && secondImport && QApplication::activeModalWidget() == nullptr;
    }));
    ASSERT_TRUE(page->QuotationDbs()->IsConnected());
    EXPECT_EQ(page->QuotationDbs()->GetRecordCount(u"USERTAB"_s), 1);
    EXPECT_EQ(page->QuotationDbs()->GetRecordCount(u"ADDRESS"_s), 2);
}

TEST_F(QuotationJourney, OlderDatabaseConvertedWhenThePageConnects)
{
    SwitchQuotationSystemOn();
    StartProgram();
    SetNonInteractive(false);
    // the page asks for a database when it shows; not now
    WhenQuestionAnswered(u"Nein"_s);
    TFormQuotation *page = ShowQuotationPage();
    ASSERT_NE(page, nullptr) << "the order page is no quotation page";
    ASSERT_FALSE(page->IsConfigured());

    // a quotation database of version 2.2 from an earlier installation
    QString file;
    {
        TOrderZubConfig config;
        TOrderZubDbs dbs;
        QStringList errors;
        file = quotationtest::MakeQuotationDatabase(
            folder + u"/alt"_s, u"2.2"_s, config, dbs, nullptr, errors);
        ASSERT_FALSE(file.isEmpty()) << errors.join(u'\n').toStdString();
        dbs.SetConnected(false);
    }

    // connected from the menu: the page asks to convert it, the user agrees
    // and the conversion shows its progress, then the page works on 2.3
    QString question;
    bool converting = false;
    bool wizardShown = false;
    WhenWizardShown(TFormOtherDBOptionenWizard::ModeConnect, file,
        u"quotation_database_wizard_older"_s, &wizardShown, [&] {
            WhenModal<TQKCustomTaskDialog>([&](TQKCustomTaskDialog &convert) {
                question = LabelTexts(convert);
                WhenModal<TKonvertDataBase>([&](TKonvertDataBase &progress) {
                    converting = true;
                    SaveWidgetPicture(progress, u"quotation_conversion"_s);
                });
                // after the conversion no suppliers are taken over
                WhenQuestionAnswered(u"Nein"_s, &question);
                ClickButton(convert, u"Ja"_s);
            });
        });
    ChooseFromMenu(*window, u"MenuQuotationSystem"_s, u"MenuQuotationConnect"_s);
    ASSERT_TRUE(WaitUntil([&] {
        return wizardShown && converting && QApplication::activeModalWidget() == nullptr;
    })) << question.toStdString();
    EXPECT_TRUE(question.contains(u"Die Angebotsdatenbank liegt in einer älteren Version vor."_s))
        << question.toStdString();
    ASSERT_TRUE(page->IsConfigured());
    TOrderZubDbs &quotation = *page->QuotationDbs();
    ASSERT_TRUE(quotation.IsConnected());
    // the page, disabled while it had no database, is worked on again
    EXPECT_TRUE(page->MainPanel()->isEnabled());
    EXPECT_TRUE(page->btnNew->isEnabled());
    EXPECT_DOUBLE_EQ(page->QuotationConfig()->GetDatabaseVersion(), 2.3);
    for (const QString &column : quotationtest::ItemColumnsFrom23)
        EXPECT_TRUE(quotation.HasDataBaseField(u"ORDERITEM"_s, column)) << column.toStdString();
    EXPECT_FALSE(quotation.TableExists(u"DUT_ORDERITEM"_s));
    EXPECT_EQ(quotation.GetRecordCount(u"ORDERITEM"_s), 1);
    ASSERT_TRUE(WaitUntil([&] { return page->Orders->Grid->Model->rowCount() == 1; }));
    Settle();
    SavePicture(u"quotation_converted"_s);
}

TEST_F(QuotationJourney, BasketChosen_CustomerEnteredForTheQuote)
{
    ConfigureQuotationSystem();
    StartProgram();
    SetNonInteractive(false);
    auto *orderPage = qobject_cast<TFormStdQuotation *>(window->OrderPage());
    ASSERT_NE(orderPage, nullptr) << "the order page is no quotation page";
    TFormQuotation *page = orderPage->Quotation();
    ASSERT_TRUE(WaitUntil([&] { return page->QuotationDbs()->IsConnected(); }));
    MakeQuotationTables(*page);
    // two baskets of an earlier session
    page->NewBasket();
    const QString chosen = page->NewBasket();

    // a part ordered into the second basket, chosen in the basket chooser
    TOrderPlace place;
    ASSERT_TRUE(FindPlace(place)) << "the demo catalogue has no assembly with both kinds of parts";
    TFormStdStueckListe *list = OpenPlace(place);
    ASSERT_NE(list, nullptr) << "the assembly did not open";
    const int good = list->FindRowByLfdNr(place.Orderable);
    bool chooserShown = false;
    int chooserRows = 0;
    WhenModal<TQKCustomTaskDialog>([&](TQKCustomTaskDialog &box) {
        const QList<QCommandLinkButton *> links = box.findChildren<QCommandLinkButton *>();
        ASSERT_EQ(links.size(), 2);
        WhenModal<TFormSelectOrder>([&](TFormSelectOrder &chooser) {
            chooserShown = true;
            ASSERT_TRUE(WaitUntil([&] { return chooser.Orders->Grid->Model->rowCount() == 2; }));
            chooserRows = chooser.Orders->Grid->Model->rowCount();
            ClickGridRow(*chooser.Orders->Grid, { chosen });
            ASSERT_TRUE(WaitUntil([&] { return chooser.Buttons->GetButton(btOK)->isEnabled(); }));
            SaveWidgetPicture(chooser, u"quotation_basket_chooser"_s);
            QTest::mouseClick(chooser.Buttons->GetButton(btOK), Qt::LeftButton);
        });
        QTest::mouseClick(links[1], Qt::LeftButton);
    });
    WhenModal<TFormStdDlgMengeNeu>(
        [](TFormStdDlgMengeNeu &dialog) { QTest::mouseClick(dialog.ButtonOk(), Qt::LeftButton); });
    ClickRow(list, good, u"ImgShopBasket"_s);
    ASSERT_TRUE(WaitUntil([&] { return window->CurrentTab() == TMainWindow::TabOrder; }));
    ASSERT_TRUE(
        WaitUntil([&] { return page->QuotationDbs()->GetRecordCount(u"ORDERITEM"_s) == 1; }));
    EXPECT_TRUE(chooserShown);
    EXPECT_EQ(chooserRows, 2);
    TZubRecords items;
    page->QuotationDbs()->ReadAllRecords(items, u"ORDERITEM"_s);
    ASSERT_EQ(items.Count(), 1);
    EXPECT_EQ(items.GetRecord(0)->Value(u"OI_OID"_s), chosen);
    Settle();

    // the quote: on the delivery page the customer is entered in the address
    // manager that "Neu" opens, then chosen with the keyboard, and saved
    ASSERT_TRUE(WaitUntil([&] { return page->HasSelection(); }));
    bool wizardShown = false;
    bool managerShown = false;
    bool userDialog = false;
    bool addressDialog = false;
    QString deliveryText;
    WhenModal<TFormQuote>([&](TFormQuote &wizard) {
        wizardShown = true;
        QTest::mouseClick(wizard.ButtonPanel->GetButton(btWeiter), Qt::LeftButton);
        ASSERT_EQ(wizard.CurrentPage(), int(TFormQuote::PageDelivery));
        TFormAddressSelect *chooser = wizard.DeliveryAddress->Chooser();
        ASSERT_TRUE(chooser->btnAddCustomer->isVisible());
        EXPECT_EQ(chooser->UserCount(), 0);
        WhenModal<TFormAddresses>([&](TFormAddresses &manager) {
            managerShown = true;
            EXPECT_EQ(manager.UserType(), UserTypeCustomer);
            WhenRecordDialogShown(
                { { u"U_CUSTNO"_s, u"K-4711"_s }, { u"U_COMPANY"_s, u"Vandrel Maschinenbau"_s },
                    { u"U_NAME"_s, u"Erika Muster"_s } },
                &userDialog);
            QTest::mouseClick(NewButton(*manager.UserGrid), Qt::LeftButton);
            ASSERT_TRUE(WaitUntil([&] {
                return manager.UserGrid->Grid->Model->rowCount() == 1
                    && !manager.UserGrid->GetSelectedUserId().isEmpty();
            }));
            WhenRecordDialogShown(
                { { u"A_STREET"_s, u"Werkstrasse 5"_s }, { u"A_CITY"_s, u"Koeln"_s } },
                &addressDialog);
            QTest::mouseClick(NewButton(*manager.AddressGrid), Qt::LeftButton);
            ASSERT_TRUE(
                WaitUntil([&] { return manager.AddressGrid->Grid->Model->rowCount() == 1; }));
            SaveWidgetPicture(manager, u"quotation_address_manager"_s);
            QTest::mouseClick(manager.Buttons->GetButton(btSchliessen), Qt::LeftButton);
        });
        QTest::mouseClick(chooser->btnAddCustomer, Qt::LeftButton);
        ASSERT_EQ(chooser->UserCount(), 1);
        chooser->cbxCustomer->setFocus();
        QTest::keyClick(chooser->cbxCustomer, Qt::Key_Down);
        ASSERT_EQ(chooser->AddressCount(), 1);
        chooser->cbxAddresses->setFocus();
        QTest::keyClick(chooser->cbxAddresses, Qt::Key_Down);
        deliveryText = chooser->cbxAddresses->DisplayText();
        SaveWidgetPicture(wizard, u"quotation_quote_customer"_s);
        QTest::mouseClick(wizard.ButtonPanel->GetButton(btStarten), Qt::LeftButton);
    });
    WhenMenuShown(page->menuCreateQuote);
    QTest::mouseClick(page->btnCreate, Qt::LeftButton);
    ASSERT_TRUE(
        WaitUntil([&] { return wizardShown && QApplication::activeModalWidget() == nullptr; }));
    EXPECT_TRUE(managerShown && userDialog && addressDialog);
    EXPECT_EQ(deliveryText, u" (Werkstrasse 5, Koeln)"_s);
    TZubRecords users;
    page->QuotationDbs()->ReadAllRecords(users, u"USERTAB"_s);
    ASSERT_EQ(users.Count(), 1);
    EXPECT_EQ(users.GetRecord(0)->Value(u"U_COMPANY"_s), u"Vandrel Maschinenbau"_s);
    EXPECT_EQ(users.GetRecord(0)->Value(u"U_TYPE"_s), u"Customer"_s);
    const std::unique_ptr<TOrder> quote = Stored(*page, chosen);
    EXPECT_EQ(quote->UserId(), users.GetRecord(0)->Value(u"U_ID"_s));
    EXPECT_FALSE(quote->DeliveryId().isEmpty());

    // the settings window's address pages: dealers, customers, suppliers
    QList<int> types;
    int customers = -1;
    WhenModal<TFormSettings>([&](TFormSettings &settings) {
        for (const int index : { 0, 1, 2 }) {
            QTest::mouseClick(settings.Pages()[index].Button, Qt::LeftButton);
            auto *addresses = qobject_cast<TFormAddresses *>(settings.CurrentPage());
            ASSERT_NE(addresses, nullptr) << index;
            types += addresses->UserType();
            if (addresses->UserType() == UserTypeCustomer) {
                ASSERT_TRUE(
                    WaitUntil([&] { return addresses->UserGrid->Grid->Model->rowCount() == 1; }));
                customers = addresses->UserGrid->Grid->Model->rowCount();
                SaveWidgetPicture(settings, u"quotation_settings_customers"_s);
            }
        }
        QTest::mouseClick(settings.btnClose, Qt::LeftButton);
    });
    QTest::mouseClick(page->btnSettings, Qt::LeftButton);
    ASSERT_TRUE(WaitUntil([&] { return QApplication::activeModalWidget() == nullptr; }));
    EXPECT_EQ(types, (QList<int> { UserTypeDealer, UserTypeCustomer, UserTypeSupplier }));
    EXPECT_EQ(customers, 1);
    Settle();
    SavePicture(u"quotation_basket_chosen"_s);
}
