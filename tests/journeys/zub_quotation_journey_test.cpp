// The quotation system as the demo catalogue ships it: the main window's
// order page is the quotation main page on the dealer's quotation database
// beside the catalogue. The user orders a part from the parts list into a
// new basket, makes the quote in the quote wizard, prints it (which
// finalises it) into the preview, exports it as text files and by e-mail
// through the desktop's mail client, and opens the report on quotes and orders
// from the menu "Angebot-/Bestellsystem". A quote in the dealer's second
// currency shows the converted prices to the cent in its grid and its PDF; a
// quantity edited in the items grid is kept and printed. A new quotation
// database is made in the wizard and takes the catalogue's suppliers over;
// an older one is converted when the page connects to it. A part goes into a
// basket chosen in the basket chooser, and the quote's customer is entered in
// the address manager, which refuses a customer without a name and, closed,
// leaves the wizard's choice as it was.

#include "zub_order_journey_helpers.h"
#include "zub_pdf_text.h"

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
#include "orders/widgets/zub_email_dialogs.h"
#include "orders/widgets/zub_std_dlg_menge.h"
#include "orders/zub_email.h"
#include "print/widgets/zub_preview_form.h"
#include "quotation/widgets/zub_address_manager.h"
#include "quotation/widgets/zub_address_select.h"
#include "quotation/widgets/zub_additional_charges_form.h"
#include "quotation/widgets/zub_config_rabatt.h"
#include "quotation/widgets/zub_drop_down_tree.h"
#include "quotation/widgets/zub_edit_order_item_quantity.h"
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
#include "ui/widgets/zub_title.h"
#include "ui/zub_interaction.h"

#include "zub_quotation_database_checks.h"
#include "zub_quotation_project.h"

#include "demo/zub_demo_quotation_old.h"

#include <QCommandLinkButton>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QMenu>
#include <QPdfDocument>
#include <QPdfSelection>
#include <QRegularExpression>
#include <QProgressBar>
#include <QDirIterator>
#include <QScopeGuard>
#include <QSet>
#include <QRadioButton>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QGroupBox>
#include <QMenuBar>
#include <QTextDocumentFragment>
#include <QToolButton>
#include <map>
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

    // The quotation page once it is connected to the demo's quotation
    // database.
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
            const QString text = LabelTexts(box);
            if (question)
                *question += text;
            // the question about an empty address comes before the print's own
            if (text.contains(u"Trotzdem drucken?"_s))
                WhenQuestionAnswered(caption, question);
            ClickButton(box, caption);
        });
    }

    // The preview once it shows: its pages' text and a picture, then closed.
    void WhenPreviewShown(const QString &picture, QString &pageText, bool &shown,
        QString *title = nullptr, const QString &pdfFile = QString())
    {
        WhenModal<TFormQKZubPreview>([&pageText, &shown, picture, title, pdfFile](
                                         TFormQKZubPreview &preview) {
            shown = true;
            pageText = preview.PageText();
            if (title)
                *title = preview.windowTitle();
            // the PDF button, then the file's name in the save dialog
            if (!pdfFile.isEmpty()) {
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
            }
            // the whole width of the page in the picture
            QTest::mouseClick(preview.findChild<QToolButton *>(u"btnZoomOut"_s), Qt::LeftButton);
            QApplication::processEvents();
            const QString pictures = QString::fromUtf8(ZUB_JOURNEY_PICTURES);
            QDir().mkpath(pictures);
            preview.grab().toImage().save(pictures + u'/' + picture + u".png"_s, "PNG");
            QTest::mouseClick(preview.findChild<QToolButton *>(u"btnClose"_s), Qt::LeftButton);
        });
    }

    static QString PdfText(const QString &file) { return zubtest::PdfTextWithoutBlanks(file); }

    // The picture of a window other than the main window.
    static void SaveWidgetPicture(QWidget &widget, const QString &name)
    {
        QApplication::processEvents();
        const QString pictures = QString::fromUtf8(ZUB_JOURNEY_PICTURES);
        QDir().mkpath(pictures);
        widget.grab().toImage().save(pictures + u'/' + name + u".png"_s, "PNG");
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

    // The demo's assembly that holds the parts with the list prices of
    // quotes in euro, and their parts-list entries in the order of the
    // prices, nearest the catalogue page's root first.
    bool FindQuotePlace(const QStringList &prices, TOrderPlace &place, QStringList &entries)
    {
        TZubDbsBase *dbs = window->Dbs();
        QStringList materials;
        for (const QString &price : prices) {
            TZubRecords rows;
            dbs->ReadRecords(rows, u"PREISE"_s, { price, u"EUR"_s, u"DE"_s },
                { u"P_PREIS"_s, u"P_WKZ"_s, u"P_IDKEY"_s });
            if (rows.Count() != 1)
                return false;
            materials += rows.GetRecord(0)->Value(u"P_MATNR"_s);
        }
        TOrderPlace next;
        if (!CatalogPage() || !CatalogPage()->GetRootModule(next.Assembly, next.Version))
            return false;
        QList<TOrderPlace> queue { next };
        while (!queue.isEmpty()) {
            const TOrderPlace at = queue.takeFirst();
            TZubRecords rows;
            dbs->ReadRecords(
                rows, u"KATALOG"_s, { at.Assembly, at.Version }, { u"K_VARI"_s, u"K_VER"_s });
            QStringList found(materials.size());
            for (int i = 0; i < rows.Count(); ++i) {
                const TZubRecord &row = *rows.GetRecord(i);
                const QString sach = row.ValueOrEmpty(u"K_SACH"_s);
                if (!sach.isEmpty() && sach != at.Assembly) {
                    TOrderPlace below { sach, row.ValueOrEmpty(u"K_SVER"_s), {}, {}, at.Way };
                    below.Way += row.Value(u"K_LFDNR"_s);
                    queue += below;
                    continue;
                }
                const qsizetype index = materials.indexOf(row.ValueOrEmpty(u"K_MATNR"_s));
                if (index >= 0 && found[index].isEmpty())
                    found[index] = row.Value(u"K_LFDNR"_s);
            }
            if (!found.contains(QString())) {
                place = at;
                entries = found;
                return true;
            }
        }
        return false;
    }

    // The texts of every cell of a grid, without their markup.
    static QStringList HeaderTexts(TQKStringGrid &grid)
    {
        QStringList texts;
        const QAbstractItemModel *model = grid.model();
        for (int column = 0; column < model->columnCount(); ++column)
            texts += model->headerData(column, Qt::Horizontal).toString();
        return texts;
    }

    static QStringList GridTexts(TQKStringGrid &grid)
    {
        QStringList texts;
        const QAbstractItemModel *model = grid.model();
        for (int row = 0; row < model->rowCount(); ++row) {
            for (int column = 0; column < model->columnCount(); ++column)
                texts += grid.GetCellText(row, column, true).trimmed();
        }
        return texts;
    }

    // The file's name typed into the save dialog once it shows, then saved.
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

    static int CountUsers(TFormQuotation &page, const QString &type)
    {
        TZubRecords users;
        page.QuotationDbs()->ReadRecords(users, u"USERTAB"_s, { type }, { u"U_TYPE"_s });
        return users.Count();
    }

    static QString UserIdOfCompany(TFormQuotation &page, const QString &company)
    {
        TZubRecords users;
        page.QuotationDbs()->ReadRecords(users, u"USERTAB"_s, { company }, { u"U_COMPANY"_s });
        return users.Count() == 1 ? users.GetRecord(0)->Value(u"U_ID"_s) : QString();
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
    StartProgram();
    SetNonInteractive(false);

    // the order page is the quotation main page, not the placeholder, on the
    // dealer's quotation database that came with the catalogue
    ASSERT_NE(qobject_cast<TFormStdQuotation *>(window->OrderPage()), nullptr)
        << "the order page is no quotation page";
    EXPECT_FALSE(IsPlaceholderPage(window->OrderPage()));
    TFormQuotation *page = ConnectedPage();
    ASSERT_NE(page, nullptr) << "the demo's quotation database does not connect";
    EXPECT_TRUE(page->IsConfigured());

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
    QString previewTitle;
    const QString quotePdf = folder + u"/quote.pdf"_s;
    WhenPreviewShown(u"quotation_quote_preview"_s, pageText, previewShown, &previewTitle, quotePdf);
    QTest::mouseClick(page->btnPrint, Qt::LeftButton);
    ASSERT_TRUE(
        WaitUntil([&] { return previewShown && QApplication::activeModalWidget() == nullptr; }));
    EXPECT_TRUE(
        question.contains(u"Der Ausdruck schließt das Angebot oder die Bestellung endgültig ab."_s))
        << question.toStdString();
    EXPECT_EQ(pageText, u"1 / 1"_s);
    // the quote was made without delivery and billing address: the print
    // asks first, naming them
    EXPECT_TRUE(question.contains(u"Die Lieferadresse und die Rechnungsadresse sind leer."_s))
        << question.toStdString();
    // a quote, titled and laid out as one
    EXPECT_TRUE(previewTitle.contains(u"Angebot"_s)) << previewTitle.toStdString();
    EXPECT_FALSE(previewTitle.contains(u"Bestellung"_s)) << previewTitle.toStdString();
    {
        const QString text = PdfText(quotePdf);
        EXPECT_TRUE(text.contains(u"Angebotsnummer:000001"_s)) << text.toStdString();
        EXPECT_TRUE(text.contains(u"Angebotgültigbis:"_s)) << text.toStdString();
        EXPECT_TRUE(text.contains(material)) << text.toStdString();
        EXPECT_EQ(text.count(u"Gesamtsumme:"_s), 1) << text.toStdString();
    }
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

    // the final quote by e-mail through the desktop's mail client, the
    // variant "E-Mail-Optionen..." offers: a stand-in "xdg-email" on PATH
    // copies what it is given, and finds the files still there
    const QString bin = folder + u"/bin"_s;
    const QString received = folder + u"/received"_s;
    ASSERT_TRUE(QDir().mkpath(bin));
    ASSERT_TRUE(QDir().mkpath(received));
    {
        QFile script(bin + u"/xdg-email"_s);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\n"
                     "out='" + QFile::encodeName(received) + "'\n"
                     "while [ $# -gt 0 ]; do\n"
                     "  case \"$1\" in\n"
                     "    --attach) cp \"$2\" \"$out/\" || exit 4; shift 2;;\n"
                     "    *) shift;;\n"
                     "  esac\n"
                     "done\n"
                     "touch \"$out/done\"\n");
        script.close();
        ASSERT_TRUE(script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }
    const QByteArray oldPath = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(bin) + ':' + oldPath);
    const auto restorePath = qScopeGuard([&oldPath] { qputenv("PATH", oldPath); });
    bool setupShown = false;
    WhenModal<TFormEmailSetup>([&setupShown](TFormEmailSetup &setup) {
        setupShown = true;
        ASSERT_TRUE(setup.RadioMapi->isVisible());
        QTest::mouseClick(
            setup.RadioMapi, Qt::LeftButton, {}, QPoint(6, setup.RadioMapi->height() / 2));
        EXPECT_TRUE(setup.RadioMapi->isChecked());
        auto *buttons = setup.findChild<QDialogButtonBox *>();
        ASSERT_NE(buttons, nullptr);
        QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
    });
    ChooseFromMenu(*window, u"Optionen1"_s, u"EmailOptionen1"_s);
    ASSERT_TRUE(
        WaitUntil([&] { return setupShown && QApplication::activeModalWidget() == nullptr; }));
    QString mailInformation;
    WhenMenuShown(page->MenuExportQuote);
    WhenModal<TFormExportBasket>([&mailInformation](TFormExportBasket &dialog) {
        QTest::mouseClick(dialog.Rg_ExportItems[2], Qt::LeftButton);
        // on the check box's square: the box is wider than its text
        QTest::mouseClick(
            dialog.cb_Email, Qt::LeftButton, {}, QPoint(6, dialog.cb_Email->height() / 2));
        if (!dialog.WithEmail()) {
            ADD_FAILURE() << "the e-mail check box did not take the click";
            dialog.reject();
            return;
        }
        WhenQuestionAnswered(u"OK"_s, &mailInformation);
        QTest::mouseClick(dialog.ButtonPanel->GetButton(btOK), Qt::LeftButton);
    });
    QTest::mouseClick(page->btnExport, Qt::LeftButton);
    ASSERT_TRUE(WaitUntil([&] {
        return !mailInformation.isEmpty() && QApplication::activeModalWidget() == nullptr;
    })) << mailInformation.toStdString();
    EXPECT_TRUE(mailInformation.contains(u"Export abgeschlossen!"_s))
        << mailInformation.toStdString();
    ASSERT_TRUE(WaitUntil([&] { return QFileInfo::exists(received + u"/done"_s); }))
        << "the mail client did not finish";
    const QStringList attached = QDir(received).entryList({ u"*.txt"_s }, QDir::Files);
    EXPECT_EQ(attached.size(), 2) << attached.join(u' ').toStdString();
    for (const QString &name : attached) {
        QDirIterator kept(DesktopMailFolder(), { name }, QDir::Files, QDirIterator::Subdirectories);
        ASSERT_TRUE(kept.hasNext()) << "kept for the client until the program ends: "
                                    << name.toStdString();
        QFile original(kept.next());
        QFile copy(received + u'/' + name);
        ASSERT_TRUE(original.open(QIODevice::ReadOnly) && copy.open(QIODevice::ReadOnly));
        EXPECT_EQ(copy.readAll(), original.readAll()) << name.toStdString();
    }

    // the same quote as an HTML page named ".html", from the demo's template
    const QString htmlFile = folder + u"/quote.html"_s;
    exportShown = false;
    information.clear();
    WhenMenuShown(page->MenuExportQuote);
    WhenModal<TFormExportBasket>([&](TFormExportBasket &dialog) {
        exportShown = true;
        EXPECT_EQ(dialog.Title->Caption(), u"Export aus dem Angebotssystem"_s);
        // once the dialog is laid out: a click on the HTML choice's circle
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        QRadioButton *html = dialog.Rg_ExportItems[0];
        QTest::mouseClick(html, Qt::LeftButton, {}, QPoint(8, html->height() / 2));
        EXPECT_TRUE(html->isChecked());
        WhenModal<QFileDialog>([htmlFile, &information](QFileDialog &save) {
            auto *edit = save.findChild<QLineEdit *>(u"fileNameEdit"_s);
            auto *buttons = save.findChild<QDialogButtonBox *>();
            ASSERT_NE(edit, nullptr);
            ASSERT_NE(buttons, nullptr);
            WhenQuestionAnswered(u"OK"_s, &information);
            edit->setFocus();
            edit->setText(htmlFile);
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
    {
        QFile html(htmlFile);
        ASSERT_TRUE(html.open(QIODevice::ReadOnly));
        const QString page = QString::fromUtf8(html.readAll());
        EXPECT_TRUE(page.contains(u"<h1>Angebot <span>000001</span></h1>"_s)) << page.toStdString();
        EXPECT_TRUE(page.contains(u"<td>"_s + material + u"</td>"_s)) << page.toStdString();
        EXPECT_FALSE(page.contains(u"##"_s)) << page.toStdString();
        EXPECT_FALSE(page.contains(u"TABLE_POS"_s)) << page.toStdString();
    }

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

    // the order printed: titled an order, with the typed number, without the
    // quote's validity, the sums once
    {
        question.clear();
        previewShown = false;
        const QString orderPdf = folder + u"/order.pdf"_s;
        WhenMenuShown(page->MenuPrintOrder);
        WhenQuestionAnswered(u"Ja"_s, &question);
        WhenPreviewShown(
            u"quotation_order_preview"_s, pageText, previewShown, &previewTitle, orderPdf);
        QTest::mouseClick(page->btnPrint, Qt::LeftButton);
        ASSERT_TRUE(WaitUntil(
            [&] { return previewShown && QApplication::activeModalWidget() == nullptr; }));
        EXPECT_TRUE(previewTitle.contains(u"Bestellung"_s)) << previewTitle.toStdString();
        const QString text = PdfText(orderPdf);
        EXPECT_TRUE(text.contains(u"Bestellnummer:B-1"_s)) << text.toStdString();
        EXPECT_FALSE(text.contains(u"gültigbis"_s)) << text.toStdString();
        EXPECT_FALSE(text.contains(u"Summe€"_s) || text.contains(u"SummeEUR"_s))
            << text.toStdString();
        EXPECT_EQ(text.count(u"Gesamtsumme:"_s), 1) << text.toStdString();
        EXPECT_TRUE(text.contains(material)) << text.toStdString();
        Settle();
    }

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
    QStringList groupsShown;
    QStringList menuEntries;
    QStringList groupsLeft;
    WhenModal<TFormSettings>([&](TFormSettings &settings) {
        for (const int index : { 3, 5, 6 }) {
            QTest::mouseClick(settings.Pages()[index].Button, Qt::LeftButton);
            if (settings.CurrentPage() != nullptr)
                shownPages += settings.PanelDetail->title();
        }
        // the discount page: the demo's groups; the group header's menu of
        // the group under the mouse deletes it
        QTest::mouseClick(settings.Pages()[5].Button, Qt::LeftButton);
        auto *discounts = qobject_cast<TFormConfigRabatt *>(settings.CurrentPage());
        if (discounts == nullptr) {
            ADD_FAILURE() << "the discount page does not show";
            QTest::mouseClick(settings.btnClose, Qt::LeftButton);
            return;
        }
        groupsShown = discounts->GroupNames();
        QHeaderView *groups = discounts->headerDiscountGroups;
        WhenModal<QMenu>([&, discounts](QMenu &menu) {
            for (QAction *entry : menu.actions())
                menuEntries += entry->text() + (entry->isEnabled() ? u""_s : u" (aus)"_s);
            QAction *remove = menu.actions().value(2);
            QTest::mouseClick(&menu, Qt::LeftButton, {}, menu.actionGeometry(remove).center());
            QApplication::processEvents();
            groupsLeft = discounts->GroupNames();
            SaveWidgetPicture(settings, u"quotation_discounts"_s);
            QTest::mouseClick(settings.Pages()[3].Button, Qt::LeftButton);
            SaveWidgetPicture(settings, u"quotation_settings"_s);
            QTest::mouseClick(settings.btnClose, Qt::LeftButton);
        });
        const int last = groups->count() - 1;
        const QPoint at(groups->sectionViewportPosition(last) + groups->sectionSize(last) / 2,
            groups->viewport()->height() / 2);
        QContextMenuEvent click(
            QContextMenuEvent::Mouse, at, groups->viewport()->mapToGlobal(at));
        QApplication::sendEvent(groups->viewport(), &click);
    });
    QTest::mouseClick(page->btnSettings, Qt::LeftButton);
    ASSERT_TRUE(WaitUntil([&] { return QApplication::activeModalWidget() == nullptr; }));
    EXPECT_EQ(shownPages, (QStringList { u"Zusatzkosten"_s, u"Rabatt"_s, u"Auswahllisten"_s }));
    EXPECT_EQ(groupsShown, (QStringList { u"Händler"_s, u"Großkunde"_s }));
    EXPECT_EQ(menuEntries, (QStringList { u"Neu"_s, u"Umbenennen"_s, u"Löschen"_s }));
    EXPECT_EQ(groupsLeft, QStringList { u"Händler"_s });
    Settle();
    // every titled column of the orders and of the basket shows its whole
    // title
    auto *items = window->findChild<TFormOrderItems *>();
    ASSERT_NE(items, nullptr);
    QList<QHeaderView *> headers { items->GridBestelliste->header() };
    for (QHeaderView *header : window->findChildren<QHeaderView *>()) {
        if (header->orientation() == Qt::Horizontal && header->isVisible()
            && !headers.contains(header))
            headers.append(header);
    }
    EXPECT_GE(headers.size(), 2);
    for (QHeaderView *header : std::as_const(headers)) {
        for (int c = 0; c < header->count(); ++c) {
            const QString title = header->model()->headerData(c, Qt::Horizontal).toString();
            if (header->isSectionHidden(c) || title.isEmpty())
                continue;
            EXPECT_GE(header->sectionSize(c), header->fontMetrics().horizontalAdvance(title))
                << title.toStdString();
        }
    }
    SavePicture(u"quotation_page"_s);
}

TEST_F(QuotationJourney, NewDatabaseMadeInTheWizard_SupplierAddressesTakenOver)
{
    StartProgram();
    SetNonInteractive(false);
    TFormQuotation *page = ConnectedPage();
    ASSERT_NE(page, nullptr) << "the demo's quotation database does not connect";
    // the suppliers the catalogue orders from
    TBestAdressRecords book;
    book.Load(*window->Config(), AddressBookKey(AddressKindReceiver));

    QSet<QString> suppliers;
    for (int i = 0; i < book.Count(); ++i)
        suppliers.insert(book.Items(i)->GetField(AdrKndID));

    // the dealer leaves the demo's database from the menu and makes a new
    // one in a folder of its own
    ASSERT_NE(ShowQuotationPage(), nullptr);
    EXPECT_EQ(page->MenuConnect->text(), u"Datenbank trennen"_s);
    ChooseFromMenu(*window, u"MenuQuotationSystem"_s, u"MenuQuotationConnect"_s);
    ASSERT_FALSE(page->QuotationDbs()->IsConnected());
    const QString file = folder + u"/angebote/angebote.zqo"_s;
    ASSERT_TRUE(QDir().mkpath(folder + u"/angebote"_s));
    QString question;
    QString created;
    bool importShown = false;
    bool wizardShown = false;
    WhenWizardShown(TFormOtherDBOptionenWizard::ModeNew, file, u"quotation_database_wizard"_s,
        &wizardShown, [&] {
            // creating the database asks, then says it is done
            WhenModal<TQKCustomTaskDialog>([&](TQKCustomTaskDialog &create) {
                WhenModal<TQKCustomTaskDialog>([&](TQKCustomTaskDialog &done) {
                    created = LabelTexts(done);
                    // after the first connection: the suppliers of the catalogue
                    WhenModal<TQKCustomTaskDialog>([&](TQKCustomTaskDialog &takeOver) {
                        question += LabelTexts(takeOver);
                        WhenModal<TFormImportAdrDwk>([&](TFormImportAdrDwk &import) {
                            importShown = true;
                            // the picture as it shows, again once every
                            // supplier is taken over
                            SaveWidgetPicture(import, u"quotation_supplier_import"_s);
                            QProgressBar *bar = import.ProgressBar;
                            QObject::connect(bar, &QProgressBar::valueChanged, &import,
                                [&import, bar](int value) {
                                    if (bar->maximum() > 0 && value == bar->maximum())
                                        SaveWidgetPicture(import, u"quotation_supplier_import"_s);
                                });
                        });
                        ClickButton(takeOver, u"Ja"_s);
                    });
                    ClickButton(done, u"OK"_s);
                });
                ClickButton(create, u"Ja"_s);
            });
        });
    ChooseFromMenu(*window, u"MenuQuotationSystem"_s, u"MenuQuotationConnect"_s);
    ASSERT_TRUE(WaitUntil([&] {
        return wizardShown && importShown && QApplication::activeModalWidget() == nullptr;
    })) << question.toStdString();
    // the import's progress window is gone once the suppliers are there
    for (QWidget *open : QApplication::topLevelWidgets())
        EXPECT_FALSE(qobject_cast<TFormImportAdrDwk *>(open) && open->isVisible());
    EXPECT_TRUE(question.contains(u"Lieferantenadressen aus CD übernehmen?"_s))
        << question.toStdString();
    EXPECT_TRUE(created.contains(u"Datenbank wurde erfolgreich erzeugt"_s))
        << created.toStdString();
    ASSERT_TRUE(page->IsConfigured());
    ASSERT_TRUE(page->QuotationDbs()->IsConnected());
    EXPECT_DOUBLE_EQ(page->QuotationConfig()->GetDatabaseVersion(), 2.3);
    EXPECT_EQ(QFileInfo(page->QuotationConfig()->GetConfigFileName()).canonicalFilePath(),
        QFileInfo(file).canonicalFilePath());
    // every supplier of the catalogue with each of its addresses
    TOrderZubDbs &quotation = *page->QuotationDbs();
    EXPECT_EQ(quotation.GetRecordCount(u"USERTAB"_s), suppliers.size());
    EXPECT_EQ(quotation.GetRecordCount(u"ADDRESS"_s), book.Count());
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
    EXPECT_EQ(page->QuotationDbs()->GetRecordCount(u"USERTAB"_s), suppliers.size());
    EXPECT_EQ(page->QuotationDbs()->GetRecordCount(u"ADDRESS"_s), book.Count());
}

// The dealer upgrades and still has the quotation database of the earlier
// installation (version 2.2, shipped with the dealer edition in
// AngeboteAlt/): connected from the menu, the page converts it, and every row
// of every table is there afterwards with its values.
TEST_F(QuotationJourney, OlderDatabaseConvertedWhenThePageConnects)
{
    // the rows of the old database as the dealer left them
    const QString file = QFileInfo(project).absolutePath() + u'/'
        + ZubDemo::OldQuotationProjectFile();
    ASSERT_TRUE(QFileInfo(file).isFile()) << "the demo ships no old quotation database";
    const QStringList tables { u"USERTAB"_s, u"ADDRESS"_s, u"ORDERTAB"_s, u"ORDERITEM"_s };
    std::map<QString, std::vector<TZubRecord>> before;
    {
        TOrderZubConfig config;
        ASSERT_TRUE(config.OpenConfigFile(file, false));
        EXPECT_DOUBLE_EQ(config.GetDatabaseVersion(), ZubDemo::OldQuotationVersion().toDouble());
        TOrderZubDbs dbs;
        dbs.SetConfig(&config);
        dbs.SetConnected(true);
        ASSERT_TRUE(dbs.IsConnected());
        // the item columns of 2.3 are still to come
        for (const QString &column : quotationtest::ItemColumnsFrom23)
            EXPECT_FALSE(dbs.HasDataBaseField(u"ORDERITEM"_s, column)) << column.toStdString();
        for (const QString &table : tables) {
            TZubRecords rows;
            dbs.ReadAllRecords(rows, table);
            for (int r = 0; r < rows.Count(); ++r)
                before[table].push_back(*rows.GetRecord(r));
            EXPECT_FALSE(before[table].empty()) << table.toStdString();
        }
        dbs.SetConnected(false);
    }

    StartProgram();
    SetNonInteractive(false);
    ASSERT_NE(ConnectedPage(), nullptr) << "the demo's quotation database does not connect";
    TFormQuotation *page = ShowQuotationPage();
    ASSERT_NE(page, nullptr) << "the order page is no quotation page";
    // the dealer leaves the edition's current database from the menu
    ChooseFromMenu(*window, u"MenuQuotationSystem"_s, u"MenuQuotationConnect"_s);
    ASSERT_FALSE(page->IsConfigured());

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
    EXPECT_EQ(QFileInfo(page->QuotationConfig()->GetConfigFileName()).canonicalFilePath(),
        QFileInfo(file).canonicalFilePath());
    // the page, disabled while it had no database, is worked on again
    EXPECT_TRUE(page->MainPanel()->isEnabled());
    EXPECT_TRUE(page->btnNew->isEnabled());
    EXPECT_DOUBLE_EQ(page->QuotationConfig()->GetDatabaseVersion(), 2.3);
    for (const QString &column : quotationtest::ItemColumnsFrom23)
        EXPECT_TRUE(quotation.HasDataBaseField(u"ORDERITEM"_s, column)) << column.toStdString();
    // no row lost, none changed: every old row is there with each of its
    // values (the new columns aside, and the quantities in packages, which
    // the conversion completes)
    const QStringList completed { u"T_STAMP"_s, u"OI_QQUANTUOI"_s, u"OI_OQUANTUOI"_s };
    for (const QString &table : tables) {
        EXPECT_FALSE(quotation.TableExists(u"DUT_"_s + table)) << table.toStdString();
        EXPECT_EQ(quotation.GetRecordCount(table), int(before[table].size()))
            << table.toStdString();
        TZubRecords rows;
        quotation.ReadAllRecords(rows, table);
        for (const TZubRecord &old : before[table]) {
            bool found = false;
            for (int r = 0; r < rows.Count() && !found; ++r) {
                const TZubRecord &now = *rows.GetRecord(r);
                bool same = true;
                for (int f = 0; f < old.FieldCount() && same; ++f) {
                    const TZubField &field = *old.GetField(f);
                    if (!completed.contains(field.Name()))
                        same = now.ValueOrEmpty(field.Name()) == field.Value();
                }
                found = same;
            }
            EXPECT_TRUE(found) << table.toStdString() << ": " << old.AsText().toStdString();
        }
    }
    // the converted items have their quantities in packages where the old
    // rows had a package size: 3 in packages of 2, 12 in packages of 4
    QStringList packages;
    TZubRecords items;
    quotation.ReadAllRecords(items, u"ORDERITEM"_s);
    for (int r = 0; r < items.Count(); ++r)
        if (!items.GetRecord(r)->ValueOrEmpty(u"OI_QPACKSIZE"_s).isEmpty())
            packages << items.GetRecord(r)->ValueOrEmpty(u"OI_QQUANTUOI"_s);
    packages.sort();
    EXPECT_EQ(packages, (QStringList { u"1.5"_s, u"3"_s }));
    // the page lists the old quotes
    const int orders = int(before[u"ORDERTAB"_s].size());
    ASSERT_TRUE(WaitUntil([&] { return page->Orders->Grid->Model->rowCount() == orders; }))
        << page->Orders->Grid->Model->rowCount();
    Settle();
    SavePicture(u"quotation_converted"_s);
}

TEST_F(QuotationJourney, BasketChosen_CustomerEnteredForTheQuote)
{
    StartProgram();
    SetNonInteractive(false);
    TFormQuotation *page = ConnectedPage();
    ASSERT_NE(page, nullptr) << "the demo's quotation database does not connect";
    // the customers the dealer has
    const int customers = CountUsers(*page, u"Customer"_s);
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
        EXPECT_EQ(chooser->UserCount(), customers);
        WhenModal<TFormAddresses>([&](TFormAddresses &manager) {
            managerShown = true;
            EXPECT_EQ(manager.UserType(), UserTypeCustomer);
            WhenRecordDialogShown(
                { { u"U_CUSTNO"_s, u"K-6001"_s }, { u"U_COMPANY"_s, u"Vandrel Maschinenbau"_s },
                    { u"U_NAME"_s, u"Erika Muster"_s } },
                &userDialog);
            QTest::mouseClick(NewButton(*manager.UserGrid), Qt::LeftButton);
            ASSERT_TRUE(WaitUntil([&] {
                return manager.UserGrid->Grid->Model->rowCount() == customers + 1
                    && !manager.UserGrid->GetSelectedUserId().isEmpty();
            }));
            WhenRecordDialogShown(
                { { u"A_STREET"_s, u"Werkstrasse 5"_s }, { u"A_ZIPCODE"_s, u"50667"_s },
                    { u"A_CITY"_s, u"Koeln"_s } },
                &addressDialog);
            QTest::mouseClick(NewButton(*manager.AddressGrid), Qt::LeftButton);
            ASSERT_TRUE(
                WaitUntil([&] { return manager.AddressGrid->Grid->Model->rowCount() == 1; }));
            SaveWidgetPicture(manager, u"quotation_address_manager"_s);
            QTest::mouseClick(manager.Buttons->GetButton(btSchliessen), Qt::LeftButton);
        });
        QTest::mouseClick(chooser->btnAddCustomer, Qt::LeftButton);
        ASSERT_EQ(chooser->UserCount(), customers + 1);
        // the new customer chosen with the keyboard
        const QString added = UserIdOfCompany(*page, u"Vandrel Maschinenbau"_s);
        chooser->cbxCustomer->setFocus();
        for (int step = 0; step <= customers && chooser->SelectedUserId() != added; ++step)
            QTest::keyClick(chooser->cbxCustomer, Qt::Key_Down);
        ASSERT_EQ(chooser->SelectedUserId(), added);
        ASSERT_EQ(chooser->AddressCount(), 1);
        chooser->cbxAddresses->setFocus();
        QTest::keyClick(chooser->cbxAddresses, Qt::Key_Down);
        deliveryText = chooser->cbxAddresses->DisplayText();
        // the chosen address stands in the page's fields, its PLZ included
        QString zip = u"no PLZ field"_s;
        for (QLineEdit *edit : wizard.findChildren<QLineEdit *>(u"edtZipCode"_s)) {
            if (edit->isVisible())
                zip = edit->text();
        }
        EXPECT_EQ(zip, u"50667"_s);

        // the manager again: a customer without company and name is refused
        // with the field named; closing the manager keeps the page's choice
        // and its fields
        const QString shownCustomer = chooser->cbxCustomer->DisplayText();
        QString refusal;
        bool stillOpen = false;
        WhenModal<TFormAddresses>([&](TFormAddresses &manager) {
            WhenModal<TFormDatensatzRecordEdit>([&](TFormDatensatzRecordEdit &dialog) {
                const int index = dialog.Controls.IndexOfField(u"U_CUSTNO"_s);
                ASSERT_GE(index, 0);
                QWidget *control = EditControlGetControl(dialog.Controls.Editors[index]);
                auto *edit = qobject_cast<QLineEdit *>(control);
                if (edit == nullptr && control != nullptr)
                    edit = control->findChild<QLineEdit *>();
                ASSERT_NE(edit, nullptr);
                edit->setFocus();
                QTest::keyClicks(edit, u"K-6002"_s);
                WhenQuestionAnswered(u"OK"_s, &refusal);
                QTest::mouseClick(dialog.PanelButtons->GetButton(btOK), Qt::LeftButton);
                stillOpen = dialog.isVisible();
                if (TQKControlButton *cancel = dialog.PanelButtons->GetButton(btAbbrechen))
                    QTest::mouseClick(cancel, Qt::LeftButton);
                else
                    dialog.reject();
            });
            QTest::mouseClick(NewButton(*manager.UserGrid), Qt::LeftButton);
            Settle();
            QTest::mouseClick(manager.Buttons->GetButton(btSchliessen), Qt::LeftButton);
        });
        QTest::mouseClick(chooser->btnAddCustomer, Qt::LeftButton);
        EXPECT_TRUE(refusal.contains(u"Feld Name darf nicht leer sein"_s)) << refusal.toStdString();
        EXPECT_TRUE(stillOpen) << "the customer without a name was taken";
        EXPECT_EQ(chooser->UserCount(), customers + 1);
        EXPECT_EQ(chooser->SelectedUserId(), added);
        EXPECT_EQ(chooser->cbxCustomer->DisplayText(), shownCustomer);
        EXPECT_EQ(chooser->cbxAddresses->DisplayText(), deliveryText);
        QString zipAfter = u"no PLZ field"_s;
        for (QLineEdit *edit : wizard.findChildren<QLineEdit *>(u"edtZipCode"_s)) {
            if (edit->isVisible())
                zipAfter = edit->text();
        }
        EXPECT_EQ(zipAfter, u"50667"_s) << "the address fields were emptied";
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
    page->QuotationDbs()->ReadRecords(
        users, u"USERTAB"_s, { u"Vandrel Maschinenbau"_s }, { u"U_COMPANY"_s });
    ASSERT_EQ(users.Count(), 1);
    EXPECT_EQ(users.GetRecord(0)->Value(u"U_TYPE"_s), u"Customer"_s);
    EXPECT_EQ(CountUsers(*page, u"Customer"_s), customers + 1);
    const std::unique_ptr<TOrder> quote = Stored(*page, chosen);
    EXPECT_EQ(quote->UserId(), users.GetRecord(0)->Value(u"U_ID"_s));
    EXPECT_FALSE(quote->DeliveryId().isEmpty());

    // the settings window's address pages: dealers, customers, suppliers
    QList<int> types;
    int listed = -1;
    WhenModal<TFormSettings>([&](TFormSettings &settings) {
        for (const int index : { 0, 1, 2 }) {
            QTest::mouseClick(settings.Pages()[index].Button, Qt::LeftButton);
            auto *addresses = qobject_cast<TFormAddresses *>(settings.CurrentPage());
            ASSERT_NE(addresses, nullptr) << index;
            types += addresses->UserType();
            if (addresses->UserType() == UserTypeCustomer) {
                ASSERT_TRUE(WaitUntil([&] {
                    return addresses->UserGrid->Grid->Model->rowCount() == customers + 1;
                }));
                listed = addresses->UserGrid->Grid->Model->rowCount();
                SaveWidgetPicture(settings, u"quotation_settings_customers"_s);
            }
        }
        QTest::mouseClick(settings.btnClose, Qt::LeftButton);
    });
    QTest::mouseClick(page->btnSettings, Qt::LeftButton);
    ASSERT_TRUE(WaitUntil([&] { return QApplication::activeModalWidget() == nullptr; }));
    EXPECT_EQ(types, (QList<int> { UserTypeDealer, UserTypeCustomer, UserTypeSupplier }));
    EXPECT_EQ(listed, customers + 1);
    Settle();
    SavePicture(u"quotation_basket_chosen"_s);
}

TEST_F(QuotationJourney, QuoteInTheSecondCurrency_CentsInGridAndPdf_EditedQuantityKept)
{
    StartProgram();
    SetNonInteractive(false);
    TFormQuotation *page = ConnectedPage();
    ASSERT_NE(page, nullptr) << "the demo's quotation database does not connect";

    // the two parts listed at 0.15 and 4.55 EUR, ordered into a new basket
    TOrderPlace place;
    QStringList entries;
    ASSERT_TRUE(FindQuotePlace({ u"0.15"_s, u"4.55"_s }, place, entries))
        << "the demo catalogue has no assembly with the parts of its quotes";
    TFormStdStueckListe *list = OpenPlace(place);
    ASSERT_NE(list, nullptr) << "the assembly did not open";
    for (int part = 0; part < 2; ++part) {
        if (part == 0) {
            // the first part asks how the basket is made: a new one
            WhenModal<TQKCustomTaskDialog>([](TQKCustomTaskDialog &box) {
                const QList<QCommandLinkButton *> links = box.findChildren<QCommandLinkButton *>();
                ASSERT_EQ(links.size(), 2);
                QTest::mouseClick(links[0], Qt::LeftButton);
            });
        } else {
            // back to the parts list for the second, by its page's button
            for (const auto &shown : window->Pages()) {
                if (shown->Kind == u"K"_s)
                    QTest::mouseClick(shown->ToolButton, Qt::LeftButton);
            }
            ASSERT_TRUE(WaitUntil([&] {
                if (window->CurrentTab() == TMainWindow::TabOrder)
                    return false;
                for (int r = 0; r < list->Frame()->RowCount(); ++r) {
                    if (list->Frame()->GetRow(r)->IconsPending)
                        return false;
                }
                return list->Frame()->RowCount() > 0;
            }));
            Settle();
        }
        WhenModal<TFormStdDlgMengeNeu>([](TFormStdDlgMengeNeu &dialog) {
            QTest::mouseClick(dialog.ButtonOk(), Qt::LeftButton);
        });
        const int row = list->FindRowByLfdNr(entries[part]);
        ASSERT_GE(row, 0);
        ClickRow(list, row, u"ImgShopBasket"_s);
        ASSERT_TRUE(WaitUntil([&] {
            return page->QuotationDbs()->GetRecordCount(u"ORDERITEM"_s) == part + 1;
        })) << "part " << part << " was not ordered; its icons: "
            << IconNames(list, row).join(u' ').toStdString();
    }
    ASSERT_NE(ShowQuotationPage(), nullptr);
    ASSERT_TRUE(WaitUntil([&] { return page->HasSelection(); }));
    const QString id = page->Orders->GetCurrentOrder()->Id();

    // the quote in US dollars: 0.15 and 4.55 at the rate 1.1 are 0.16 and 5.00
    QStringList wizardCells;
    QString wizardSum;
    QStringList wizardCaptions;
    QStringList chargeLabels;
    bool wizardShown = false;
    WhenModal<TFormQuote>([&](TFormQuote &wizard) {
        wizardShown = true;
        QComboBox *currency = wizard.cbxQuoteCurrency;
        currency->setFocus();
        for (int step = 0; step < currency->count() && !currency->currentText().contains(u"USD");
             ++step)
            QTest::keyClick(currency, Qt::Key_Down);
        ASSERT_TRUE(currency->currentText().contains(u"USD")) << currency->currentText().toStdString();
        Settle();
        // on, page by page, to the quantities and the charges
        QPushButton *next = wizard.ButtonPanel->GetButton(btWeiter);
        while (wizard.CurrentPage() < TFormQuote::PageQuantities && next->isEnabled())
            QTest::mouseClick(next, Qt::LeftButton);
        Settle();
        wizardCells = GridTexts(*wizard.ItemGrid->Grid);
        wizardSum = wizard.ItemGrid->edtSumWithOutTax->text();
        wizardCaptions = HeaderTexts(*wizard.ItemGrid->Grid)
            + QStringList { wizard.ItemGrid->lblSumWithOutTax->text(),
                  wizard.ItemGrid->lblSumTax->text(), wizard.ItemGrid->lblSum->text() };
        SaveWidgetPicture(wizard, u"quotation_quote_usd"_s);
        QTest::mouseClick(next, Qt::LeftButton);
        Settle();
        EXPECT_EQ(wizard.CurrentPage(), int(TFormQuote::PageCharges));
        // the charges' labels in German, their sums in the quote's currency
        chargeLabels = { wizard.Charges->lblSumTaxable->text(), wizard.Charges->lblSumTax->text(),
            wizard.Charges->lblSumNotTaxable->text(), wizard.Charges->lblTotal->text(),
            wizard.Charges->GridCharges->horizontalHeaderItem(TFormAdditionalCharges::ColumnAmount)
                ->text() };
        SaveWidgetPicture(wizard, u"quotation_quote_usd_charges"_s);
        QTest::mouseClick(wizard.ButtonPanel->GetButton(btStarten), Qt::LeftButton);
    });
    WhenMenuShown(page->menuCreateQuote);
    QTest::mouseClick(page->btnCreate, Qt::LeftButton);
    ASSERT_TRUE(
        WaitUntil([&] { return wizardShown && QApplication::activeModalWidget() == nullptr; }));
    const auto hasCell = [&](const QString &value) {
        return std::any_of(wizardCells.cbegin(), wizardCells.cend(),
            [&](const QString &cell) { return cell.startsWith(value); });
    };
    // amounts in the German interface's form
    EXPECT_TRUE(hasCell(u"0,16"_s)) << wizardCells.join(u" | "_s).toStdString();
    EXPECT_TRUE(hasCell(u"5,00"_s)) << wizardCells.join(u" | "_s).toStdString();
    EXPECT_TRUE(wizardSum.startsWith(u"5,16"_s)) << wizardSum.toStdString();
    // the demo shows prices without their currency: every caption of an
    // amount carries the quote's, never the base currency; the charges'
    // labels stand in German
    for (const QString &caption : wizardCaptions.filter(u"preis"_s, Qt::CaseInsensitive)
             + wizardCaptions.filter(u"Summe"_s) + wizardCaptions.filter(u"Steuer"_s))
        EXPECT_TRUE(caption.contains(u"(USD)"_s)) << caption.toStdString();
    EXPECT_EQ(wizardCaptions.filter(u"(USD)"_s).size(), 5) << wizardCaptions.join(u" | "_s).toStdString();
    EXPECT_TRUE(wizardCaptions.filter(u"EUR"_s).isEmpty()) << wizardCaptions.join(u" | "_s).toStdString();
    ASSERT_EQ(chargeLabels.size(), 5);
    for (const QString &label : chargeLabels) {
        EXPECT_TRUE(label.contains(u"(USD)"_s)) << label.toStdString();
        EXPECT_FALSE(label.contains(u"Charges"_s) || label.startsWith(u"Tax"_s))
            << "an English label in the German interface: " << label.toStdString();
    }
    std::unique_ptr<TOrder> stored = Stored(*page, id);
    ASSERT_EQ(stored->Items.Count(), 2);
    EXPECT_EQ(stored->UseWkz(), u"USD"_s);
    EXPECT_EQ(stored->Factor(), 1.1_dec);
    EXPECT_EQ(stored->Items.GetItem(0)->QuoteCalc.ItemPrice(), 0.16_dec);
    EXPECT_EQ(stored->Items.GetItem(1)->QuoteCalc.ItemPrice(), 5);

    // the first part's quantity edited in the items grid: 2
    TQKStringGrid *items = page->Items->GridBestelliste;
    ASSERT_TRUE(WaitUntil([&] { return items->RowCount() == 2; }));
    items->SelectRow(0);
    Settle();
    ASSERT_TRUE(page->Items->btnEditItem->isEnabled());
    WhenModal<TFormStdDlgMengeNeu>([](TFormStdDlgMengeNeu &dialog) {
        QLineEdit *quantity = dialog.EditDlgMenge();
        quantity->setFocus();
        quantity->selectAll();
        QTest::keyClicks(quantity, u"2"_s);
        QTest::mouseClick(dialog.ButtonOk(), Qt::LeftButton);
    });
    QTest::mouseClick(page->Items->btnEditItem, Qt::LeftButton);
    ASSERT_TRUE(WaitUntil([&] { return QApplication::activeModalWidget() == nullptr; }));
    // kept by the quotation database at once, with its position price
    stored = Stored(*page, id);
    EXPECT_EQ(stored->Items.GetItem(0)->QuoteCalc.UserQuantity(), 2);
    EXPECT_EQ(stored->Items.GetItem(0)->QuoteCalc.TotalPrice(), 0.32_dec);

    // another basket, then the quote again: the quantity is still 2
    QTest::mouseClick(page->btnNew, Qt::LeftButton);
    ASSERT_TRUE(WaitUntil([&] { return page->Orders->GetCurrentOrder() != nullptr
                                     && page->Orders->GetCurrentOrder()->Id() != id; }));
    ASSERT_TRUE(WaitUntil([&] { return items->RowCount() == 0; }));
    ClickGridRow(*page->Orders->Grid, { id });
    ASSERT_TRUE(WaitUntil([&] { return items->RowCount() == 2; }));
    Settle();
    EXPECT_TRUE(GridTexts(*items).contains(u"2"_s)) << GridTexts(*items).join(u" | "_s).toStdString();
    // the basket's list price is the catalogue's, in euro, and says so
    EXPECT_TRUE(HeaderTexts(*items).contains(u"Preis EUR"_s))
        << HeaderTexts(*items).join(u" | "_s).toStdString();
    EXPECT_EQ(Stored(*page, id)->Items.GetItem(0)->QuoteCalc.UserQuantity(), 2);

    // printed: the preview's pages saved as a PDF file
    const QString file = folder + u"/quote_usd.pdf"_s;
    QString question;
    bool previewShown = false;
    WhenMenuShown(page->MenuPrintQuote);
    WhenQuestionAnswered(u"Ja"_s, &question);
    WhenModal<TFormQKZubPreview>([&](TFormQKZubPreview &preview) {
        previewShown = true;
        SaveAs(file);
        QTest::mouseClick(preview.findChild<QToolButton *>(u"btnPDF"_s), Qt::LeftButton);
        QTest::mouseClick(preview.findChild<QToolButton *>(u"btnZoomOut"_s), Qt::LeftButton);
        QApplication::processEvents();
        SaveWidgetPicture(preview, u"quotation_quote_usd_preview"_s);
        QTest::mouseClick(preview.findChild<QToolButton *>(u"btnClose"_s), Qt::LeftButton);
    });
    QTest::mouseClick(page->btnPrint, Qt::LeftButton);
    ASSERT_TRUE(
        WaitUntil([&] { return previewShown && QApplication::activeModalWidget() == nullptr; }))
        << question.toStdString();
    ASSERT_TRUE(QFile::exists(file));
    QPdfDocument pdf;
    ASSERT_EQ(pdf.load(file), QPdfDocument::Error::None);
    ASSERT_EQ(pdf.pageCount(), 1);
    const QString text = pdf.getAllText(0).text();
    // unit prices, the edited quantity's position price and the sum
    // (in the German interface's form)
    for (const QString &value : { u"0,16"_s, u"5,00"_s, u"0,32"_s, u"5,32"_s })
        EXPECT_TRUE(text.contains(value)) << value.toStdString() << "\n" << text.toStdString();
    // in the quote's currency: the price columns and the sums say so
    EXPECT_TRUE(text.contains(u"5,32 USD"_s)) << text.toStdString();
    EXPECT_FALSE(text.contains(u"EUR"_s)) << text.toStdString();
    const QStringList words = text.simplified().split(u' ');
    EXPECT_TRUE(words.contains(u"2"_s)) << text.toStdString();
    Settle();
    SavePicture(u"quotation_quote_usd_printed"_s);

    // the order of the printed quote: its quantities and sums in US dollars
    // as well, the prices being the quote's list prices at the same rate
    ASSERT_TRUE(WaitUntil([&] { return page->menuCreateOrder->isEnabled(); }));
    QStringList orderCells;
    QString orderSum;
    QStringList orderCaptions;
    bool orderShown = false;
    WhenModal<TFormOrder>([&](TFormOrder &wizard) {
        orderShown = true;
        QPushButton *next = wizard.ButtonPanel->GetButton(btWeiter);
        while (wizard.CurrentPage() < TFormOrder::PageQuantities && next->isEnabled())
            QTest::mouseClick(next, Qt::LeftButton);
        Settle();
        orderCells = GridTexts(*wizard.ItemGrid->Grid);
        orderSum = wizard.ItemGrid->edtSumWithTax->text();
        orderCaptions = HeaderTexts(*wizard.ItemGrid->Grid)
            + QStringList { wizard.ItemGrid->lblSum->text() };
        SaveWidgetPicture(wizard, u"quotation_order_usd"_s);
        QTest::mouseClick(wizard.ButtonPanel->GetButton(btEnde), Qt::LeftButton);
    });
    WhenMenuShown(page->menuCreateOrder);
    QTest::mouseClick(page->btnCreate, Qt::LeftButton);
    ASSERT_TRUE(
        WaitUntil([&] { return orderShown && QApplication::activeModalWidget() == nullptr; }));
    const auto orderHas = [&](const QString &value) {
        return std::any_of(orderCells.cbegin(), orderCells.cend(),
            [&](const QString &cell) { return cell.startsWith(value); });
    };
    for (const QString &value : { u"0,16"_s, u"5,00"_s, u"0,32"_s })
        EXPECT_TRUE(orderHas(value)) << orderCells.join(u" | "_s).toStdString();
    EXPECT_EQ(orderSum, u"5,32"_s);
    // the price columns and the sum in the quote's currency
    EXPECT_EQ(orderCaptions.filter(u"(USD)"_s).size(), 3) << orderCaptions.join(u" | "_s).toStdString();
    EXPECT_TRUE(orderCaptions.filter(u"EUR"_s).isEmpty()) << orderCaptions.join(u" | "_s).toStdString();
}
