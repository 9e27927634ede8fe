// The customer edition on a catalogue the user cannot write (a CD, a network
// share, an installed package): what the user makes with it goes to the
// user's own folder of the catalogue, and the catalogue's files stay byte
// for byte as shipped. The user orders a part into the basket of a new order
// list in the order window, writes a note with an attachment on a parts-list
// row, loads the supplier's price list, makes a print layout of their own;
// the next start meets all of it, another user of the machine none of it.
// The update window says why the catalogue cannot be updated and what to do.

#include "zub_read_only_journey_helpers.h"
#include "zub_user_stand_in.h"

#include "app/widgets/zub_parts_list_page.h"
#include "catalogue/zub_dbs.h"
#include "demo/zub_demo_reach.h"
#include "exchange/widgets/zub_price_import_dialog.h"
#include "exchange/widgets/zub_price_import_wizard.h"
#include "ui/widgets/zub_multi_file_edit.h"
#include "exchange/widgets/zub_price_import_choice.h"
#include "foundation/system/zub_general.h"
#include "orders/widgets/zub_shopping_basket_form.h"
#include "orders/widgets/zub_std_dlg_menge.h"
#include "print/editor/widgets/zub_print_layouts_form.h"
#include "print/zub_print_layout_node.h"
#include "relatedinfo/widgets/zub_form_related_info.h"
#include "relatedinfo/widgets/zub_notes_list_form.h"
#include "relatedinfo/widgets/zub_notiz_editor.h"
#include "relatedinfo/widgets/zub_related_info_notiz.h"
#include "ui/widgets/zub_button_panel.h"
#include "update/widgets/zub_update_manager_new.h"

#include <QComboBox>
#include <QContextMenuEvent>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QToolButton>

using namespace zubtest;
using namespace Qt::StringLiterals;

namespace
{

const QString NoteTitle = u"Dichtung pruefen"_s;
const QString LayoutName = u"Mein Katalog"_s;

class ReadOnlyUserDataJourney : public TReadOnlyCatalogueJourney
{
protected:
    void SetUp() override
    {
        TReadOnlyCatalogueJourney::SetUp();
        if (HasFatalFailure())
            return;
        // the standard order window: the customer edition
        UseCustomerEdition(project);
    }

    void Start()
    {
        StartProgram();
        window->resize(1100, 800);
        Settle();
        SetNonInteractive(false);
    }

    // The first row of the first parts list that shows a material.
    TFormStdStueckListe *FirstList(int &row)
    {
        TMainPartsListPage *page = FirstPartsListPage(*window);
        TFormStdStueckListe *list = page ? page->PartsList() : nullptr;
        if (list == nullptr || !WaitUntil([&] { return list->Frame()->RowCount() > 0; }))
            return nullptr;
        row = 0;
        while (row < list->Frame()->RowCount()
            && list->Frame()->GetRow(row)->Value(PartsColumn::KMatnr).isEmpty())
            ++row;
        return row < list->Frame()->RowCount() ? list : nullptr;
    }

    // The row's context menu -> related information -> the notes page.
    TFormStdNotizen *OpenNotesPage(TFormStdStueckListe *list, int row)
    {
        QTableView *grid = list->Frame()->GridListe();
        const QModelIndex cell = grid->model()->index(row, PartsColumn::FirstLayoutColumn);
        grid->scrollTo(cell);
        const QPoint at = grid->visualRect(cell).center();
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
        Settle();
        QContextMenuEvent event(
            QContextMenuEvent::Mouse, at, grid->viewport()->mapToGlobal(at), Qt::NoModifier);
        QCoreApplication::sendEvent(grid->viewport(), &event);
        Settle();
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        QAction *entry = menu ? menu->findChild<QAction *>(u"MenuRelatedInfo"_s) : nullptr;
        if (entry == nullptr || !entry->isEnabled()) {
            ADD_FAILURE() << "no related information for the row";
            return nullptr;
        }
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(entry).center());
        TFormRelatedInfo *related = nullptr;
        if (!WaitUntil([&] { return (related = RelatedInfoWindow()) != nullptr; })) {
            ADD_FAILURE() << "the related-information window did not show";
            return nullptr;
        }
        Settle();
        QStringList offered;
        for (int i = 0; i < related->ItemCount(); ++i) {
            QPushButton *button = related->Item(i)->Button;
            offered += button->text() + (button->isEnabled() ? u""_s : u" (off)"_s);
            if (button->text() == u"Notizen"_s && button->isEnabled())
                QTest::mouseClick(button, Qt::LeftButton);
        }
        Settle();
        for (QWidget *widget : QApplication::allWidgets()) {
            auto *notes = qobject_cast<TFormStdNotizen *>(widget);
            if (notes != nullptr && notes->GridNotes->isVisible()
                && related->isAncestorOf(notes->GridNotes))
                return notes;
        }
        ADD_FAILURE() << "the notes page did not show; the window offers "
                      << offered.join(u", "_s).toStdString();
        return nullptr;
    }

    // The related-information window shown (not the flyer of the parts
    // list, which is one too).
    TFormRelatedInfo *RelatedInfoWindow() const
    {
        for (TFormRelatedInfo *form : window->findChildren<TFormRelatedInfo *>()) {
            if (form->isVisible() && form->window() != window.get())
                return form;
        }
        return nullptr;
    }

    void CloseRelatedInfo()
    {
        TFormRelatedInfo *related = RelatedInfoWindow();
        ASSERT_NE(related, nullptr);
        QTest::mouseClick(related->CloseButton(), Qt::LeftButton);
        ASSERT_TRUE(WaitUntil([&] { return !related->isVisible(); }));
        Settle();
    }

    // The note of that title on the row's notes page; null when none.
    TNotiz *NoteOnRow(TFormStdNotizen &notes)
    {
        for (int i = 0; i < notes.Notes.Count(); ++i) {
            if (notes.Notes.Items(i)->Title == NoteTitle)
                return notes.Notes.Items(i);
        }
        return nullptr;
    }

    // The file dialog answered with the file's name.
    static void WhenFileChosen(const QString &fileName)
    {
        WhenModal<QFileDialog>([fileName](QFileDialog &dialog) {
            auto *edit = dialog.findChild<QLineEdit *>(u"fileNameEdit"_s);
            auto *buttons = dialog.findChild<QDialogButtonBox *>();
            ASSERT_NE(edit, nullptr);
            ASSERT_NE(buttons, nullptr);
            edit->setFocus();
            edit->setText(fileName);
            QTest::mouseClick(buttons->button(dialog.acceptMode() == QFileDialog::AcceptSave
                                      ? QDialogButtonBox::Save
                                      : QDialogButtonBox::Open),
                Qt::LeftButton);
        });
    }

    int StoredOrderLines()
    {
        TZubRecords lines;
        qobject_cast<TZubDbs *>(window->Dbs())
            ->ReadOrders(lines, false, u"1"_s, GetCurrentUserName(false));
        return lines.Count();
    }

    // The stored price of the material in DE and EUR; empty when none.
    QString StoredPrice(const QString &material)
    {
        TZubRecord record;
        if (!window->Dbs()->ReadRecord(record, u"PREISE"_s, { material, u"1"_s, u"EUR"_s, u"DE"_s },
                { u"P_MATNR"_s, u"P_MVER"_s, u"P_WKZ"_s, u"P_IDKEY"_s }))
            return QString();
        return record.ValueOrEmpty(u"P_PREIS"_s);
    }

    QStringList StoredLayoutNames()
    {
        TZubConfig &config = *window->Config();
        TPrintConfigList stored(nullptr, &config);
        stored.LoadLayouts(config);
        QStringList names;
        for (int i = 0; i < stored.GetLayoutCount(); ++i)
            names << TPrintConfigList::LayoutName(*stored.GetLayout(i));
        return names;
    }

    // A part into the basket of a new order list in the order window.
    void OrderAPart()
    {
        TFormStdBestell *orders = OrderWindowOf(*window);
        ASSERT_NE(orders, nullptr);
        TOrderPlace place;
        ASSERT_TRUE(FindPlace(place));
        TFormStdStueckListe *list = OpenPlace(place);
        ASSERT_NE(list, nullptr);
        WhenOrderListQuestion(u"Button_Neu"_s);
        WhenModal<TFormStdDlgMengeNeu>([](TFormStdDlgMengeNeu &dialog) {
            QTest::mouseClick(dialog.ButtonOk(), Qt::LeftButton);
        });
        ClickRow(list, list->FindRowByLfdNr(place.Orderable), u"ImgShopBasket"_s);
        ASSERT_TRUE(WaitUntil([&] { return window->CurrentTab() == TMainWindow::TabOrder; }));
        ASSERT_TRUE(WaitUntil([&] { return orders->BasketTab()->Model().Count() == 1; }))
            << "the basket line is not there";
        EXPECT_EQ(orders->BasketTab()->Grid()->RowCount(), 1);
        EXPECT_EQ(StoredOrderLines(), 1);
        Settle();
        Picture(u"read_only_order_window_basket"_s);
    }

    // A note with an attachment on the first row of the first parts list.
    void WriteANote()
    {
        int row = 0;
        TFormStdStueckListe *list = FirstList(row);
        ASSERT_NE(list, nullptr);
        TFormStdNotizen *notes = OpenNotesPage(list, row);
        ASSERT_NE(notes, nullptr);
        const QString attachment = folder + u"/Dichtung.png"_s;
        {
            QImage picture(40, 30, QImage::Format_RGB32);
            picture.fill(Qt::darkCyan);
            ASSERT_TRUE(picture.save(attachment, "PNG"));
        }
        bool edited = false;
        int attached = 0;
        WhenModal<TFormNotizenClientForm>([&](TFormNotizenClientForm &editor) {
            edited = true;
            editor.EditTitle->selectAll();
            QTest::keyClicks(editor.EditTitle, NoteTitle);
            editor.MemoText->selectAll();
            QTest::keyClicks(editor.MemoText, u"Beim naechsten Service tauschen."_s);
            WhenFileChosen(attachment);
            QTest::mouseClick(editor.btnAddFile, Qt::LeftButton);
            attached = editor.GridFiles->rowCount();
            QTest::mouseClick(editor.btnSave, Qt::LeftButton);
        });
        QTest::mouseClick(notes->btnNew, Qt::LeftButton);
        ASSERT_TRUE(edited) << "the editor did not open";
        EXPECT_EQ(attached, 1) << "the attachment is not in the editor";
        Settle();
        TNotiz *note = NoteOnRow(*notes);
        ASSERT_NE(note, nullptr) << "the note was not saved";
        CloseRelatedInfo();
    }

    // The supplier's price list loaded through Optionen -> "Preisinformation
    // einlesen...", its prices shown for all countries.
    void LoadPriceList(QStringList &row)
    {
        QFile file(QDir(CatalogueFolder()).filePath(ZubDemo::SupplierPriceFile()));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QStringList lines
            = QString::fromUtf8(file.readAll()).split(u"\r\n"_s, Qt::SkipEmptyParts);
        ASSERT_GE(lines.size(), 2);
        row = lines[1].split(u'\t');
        ASSERT_NE(StoredPrice(row.value(0)), row.value(1)) << "the list brings a new price";
        bool chosen = false;
        WhenModal<TFormPreisDlg>([&](TFormPreisDlg &dialog) {
            WhenModal<TFormSelectPreise>([&](TFormSelectPreise &choice) {
                chosen = true;
                QTest::mouseClick(
                    choice.rbAll, Qt::LeftButton, {}, QPoint(8, choice.rbAll->height() / 2));
                QTableWidget *grid = choice.Grid1;
                if (grid->rowCount() == 0) {
                    ADD_FAILURE() << "the price choice offers nothing";
                    choice.reject();
                    return;
                }
                const QPoint at = grid->visualItemRect(grid->item(0, 1)).center();
                QTest::mousePress(grid->viewport(), Qt::LeftButton, {}, at);
                QTest::mouseRelease(grid->viewport(), Qt::LeftButton, {}, at);
                QTest::mouseClick(choice.ButtonPanel->GetButton(btOK), Qt::LeftButton);
            });
            QTest::mouseClick(dialog.BtnLoad, Qt::LeftButton);
        });
        ChooseFromMenu(*window, u"Optionen1"_s, u"mnu_ImportPreise"_s);
        ASSERT_TRUE(WaitUntil(
            [&] { return chosen && QApplication::activeModalWidget() == nullptr; }, 120000));
        Settle();
        EXPECT_DOUBLE_EQ(StoredPrice(row.value(0)).toDouble(), row.value(1).toDouble());
    }

    // The log file the price import's wizard offers ("Importeinstellungen..."
    // of the price dialog); the wizard and the dialog are then cancelled.
    QString OfferedImportLog()
    {
        QString offered;
        bool shown = false;
        WhenModal<TFormPreisDlg>([&](TFormPreisDlg &dialog) {
            WhenModal<TFormPreisExcelImport>([&](TFormPreisExcelImport &wizard) {
                shown = true;
                offered = wizard.FilenameEditLogdatei->Text();
                wizard.reject();
            });
            QTest::mouseClick(dialog.BtnSetup, Qt::LeftButton);
            QTest::mouseClick(dialog.ButtonPanel->GetButton(btAbbrechen), Qt::LeftButton);
        });
        ChooseFromMenu(*window, u"Optionen1"_s, u"mnu_ImportPreise"_s);
        EXPECT_TRUE(WaitUntil([&] { return shown && QApplication::activeModalWidget() == nullptr; }));
        return offered;
    }

    // A catalogue layout of the user's own, made in the layouts window of
    // the options menu from the default layout and saved.
    void MakeALayout()
    {
        ChooseFromMenu(*window, u"Optionen1"_s, u"mnu_PrintLayouts"_s);
        TFormPrintLayouts *layouts = nullptr;
        ASSERT_TRUE(WaitUntil([&] {
            layouts = window->findChild<TFormPrintLayouts *>();
            return layouts && layouts->isVisible();
        }));
        bool answered = false;
        WhenModal<TFormPrintLayoutName>([&](TFormPrintLayoutName &dialog) {
            dialog.ComboKind->setFocus();
            QTest::keyClick(dialog.ComboKind, Qt::Key_Home);
            for (int i = 0; i < dialog.ComboKind->count() && dialog.ComboKind->currentText() != u"Katalog"_s; ++i)
                QTest::keyClick(dialog.ComboKind, Qt::Key_Down);
            dialog.EditName->setFocus();
            QTest::keyClick(dialog.EditName, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(dialog.EditName, LayoutName);
            answered = true;
            QTest::mouseClick(dialog.Buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
        });
        QTest::mouseClick(layouts->ButtonPanel->GetButtonByName(u"btnNewLayout"_s), Qt::LeftButton);
        ASSERT_TRUE(WaitUntil([&] { return answered && QApplication::activeModalWidget() == nullptr; }));
        TUserStandIn user;
        QTest::mouseClick(layouts->ButtonPanel->GetButtonByName(u"btnSave"_s), Qt::LeftButton);
        Settle();
        EXPECT_FALSE(layouts->IsModified()) << user.Seen().join(u" / "_s).toStdString();
        EXPECT_TRUE(user.Seen().isEmpty()) << user.Seen().join(u" / "_s).toStdString();
        layouts->close();
        Settle();
        EXPECT_TRUE(StoredLayoutNames().contains(LayoutName));
    }

    // Whether the first parts list's row shows the note again.
    bool NoteThere(bool &withAttachment)
    {
        withAttachment = false;
        int row = 0;
        TFormStdStueckListe *list = FirstList(row);
        if (list == nullptr)
            return false;
        TFormStdNotizen *notes = OpenNotesPage(list, row);
        if (notes == nullptr)
            return false;
        TNotiz *note = NoteOnRow(*notes);
        withAttachment = note != nullptr && note->HasAttachments();
        CloseRelatedInfo();
        return note != nullptr;
    }
};

} // namespace

TEST_F(ReadOnlyUserDataJourney, OrderNotePricesAndLayout_KeptInTheUsersFolder_CatalogueUntouched)
{
    MakeCatalogueReadOnly();
    Start();
    ASSERT_TRUE(window->Config()->CdStart) << "the read-only catalogue is not taken as one";
    const QString userFolder = window->Config()->GetUserPath();
    ASSERT_NO_FATAL_FAILURE(WriteANote());
    // (the user in front of the program answers any box from here on; the
    // related-information window above is one it would close)
    std::unique_ptr<TUserStandIn> watcher = std::make_unique<TUserStandIn>();
    ASSERT_NO_FATAL_FAILURE(OrderAPart());
    QStringList priceRow;
    ASSERT_NO_FATAL_FAILURE(LoadPriceList(priceRow));
    // the import's log goes to the user's folder, not beside the catalogue
    const QString log = OfferedImportLog();
    EXPECT_TRUE(log.startsWith(userFolder + u'/')) << log.toStdString();
    ASSERT_NO_FATAL_FAILURE(MakeALayout());
    Settle();
    Picture(u"read_only_user_data"_s);
    // nothing the user did was refused for want of write access
    EXPECT_TRUE(watcher->SeenWith(u"schreibgeschützt"_s).isEmpty())
        << watcher->Seen().join(u" / "_s).toStdString();
    watcher.reset();
    EXPECT_TRUE(TProgramLog::Instance().LinesWith(u"schreibgesch"_s).isEmpty())
        << TProgramLog::Instance().LinesWith(u"schreibgesch"_s).join(u'\n').toStdString();
    EXPECT_TRUE(TProgramLog::Instance().LinesWith(u"was not recorded"_s).isEmpty())
        << TProgramLog::Instance().LinesWith(u"was not recorded"_s).join(u'\n').toStdString();
    EXPECT_TRUE(QFileInfo(userFolder).isDir());
    EndProgram();

    // the same user's next start meets all of it
    Start();
    EXPECT_EQ(StoredOrderLines(), 1);
    bool withAttachment = false;
    EXPECT_TRUE(NoteThere(withAttachment));
    EXPECT_TRUE(withAttachment) << "the note's attachment is lost";
    EXPECT_DOUBLE_EQ(StoredPrice(priceRow.value(0)).toDouble(), priceRow.value(1).toDouble());
    EXPECT_TRUE(StoredLayoutNames().contains(LayoutName));
    EndProgram();

    // another user of the machine meets none of it
    BecomeUser(u"second"_s);
    Start();
    EXPECT_EQ(StoredOrderLines(), 0);
    EXPECT_FALSE(NoteThere(withAttachment));
    EXPECT_NE(StoredPrice(priceRow.value(0)), priceRow.value(1));
    EXPECT_FALSE(StoredLayoutNames().contains(LayoutName));
    EndProgram();
    BecomeUser(QString());
}

TEST_F(ReadOnlyUserDataJourney, Update_SaysWhyTheCatalogueCannotBeChanged_AndWritesNothing)
{
    MakeCatalogueReadOnly();
    Start();
    TUserStandIn user;
    bool shown = false;
    bool started = true;
    WhenModal<TFormUpdateManagerNew>([&](TFormUpdateManagerNew &manager) {
        shown = true;
        QTest::mouseClick(
            manager.ButtonPanel->GetButtonByName(u"btnCheckUpdate"_s), Qt::LeftButton);
        TQKControlButton *start = manager.ButtonPanel->GetButton(btStarten);
        if (start->isEnabled())
            QTest::mouseClick(start, Qt::LeftButton);
        started = manager.tree->topLevelItemCount() > 0;
        QTest::mouseClick(manager.ButtonPanel->GetButton(btSchliessen), Qt::LeftButton);
    });
    auto *options = window->findChild<QMenu *>(u"Optionen1"_s);
    ASSERT_NE(options, nullptr);
    ChooseFromMenu(*window, u"Optionen1"_s, u"Aktualisierung1"_s);
    ASSERT_TRUE(
        WaitUntil([&] { return shown && QApplication::activeModalWidget() == nullptr; }, 120000));
    EXPECT_FALSE(started) << "an update ran on the read-only catalogue";
    const QStringList said = user.SeenWith(u"Update nur bei Vollinstallation möglich"_s);
    ASSERT_FALSE(said.isEmpty()) << user.Seen().join(u" / "_s).toStdString();
    EXPECT_TRUE(said.first().contains(u"schreibgeschützt"_s)) << said.first().toStdString();
    EXPECT_TRUE(said.first().contains(u"Administrator"_s)) << said.first().toStdString();
    EndProgram();
}
