// The order window's commands as the user runs them: a part ordered from the
// parts list lands in the basket of a new order list; with the receiver and
// sender typed on the addresses tab the user exports the list into an order
// file through the save dialog, imports that file back as a second order
// list through the open dialog and the import's question, and sends the list
// by e-mail: the first send asks for the mail settings, the user confirms
// the question and the preview, and the mail goes to the mail server (a
// stand-in here). The print command says that printing is not available.

#include "zub_order_journey_helpers.h"
#include "zub_user_stand_in.h"

#include "catalogue/zub_dbs.h"
#include "config/zub_config.h"
#include "foundation/system/zub_general.h"
#include "orders/widgets/zub_best_adr_bar.h"
#include "orders/widgets/zub_email_dialogs.h"
#include "orders/widgets/zub_order_import_question.h"
#include "orders/widgets/zub_shopping_basket_form.h"
#include "orders/widgets/zub_std_dlg_menge.h"
#include "orders/zub_email.h"
#include "print/widgets/zub_preview_form.h"
#include "ui/widgets/zub_string_grid.h"
#include "ui/widgets/zub_task_dialog_form.h"
#include "ui/zub_interaction.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QListWidget>
#include <QRadioButton>
#include <QToolButton>

using namespace zubtest;
using namespace Qt::StringLiterals;

namespace
{

// The e-mail windows of the program, except that the mail goes to a stand-in
// for the mail server instead of a real one: the setup and the preview are
// the program's own.
class TMailServerStandIn : public TEmailDialogs
{
public:
    bool SendWindow(TQKEmail &email) override
    {
        receiver = email.HdrTo;
        subject = email.HdrBetreff;
        for (const QString &file : std::as_const(email.EmailFiles)) {
            QFile attachment(file);
            if (attachment.open(QIODevice::ReadOnly))
                attachments += QString::fromUtf8(attachment.readAll());
        }
        return true;
    }
    QString receiver;
    QString subject;
    QStringList attachments;
};

class OrderCommandsJourney : public TOrderingJourney
{
protected:
    void TearDown() override
    {
        SetEmailDialogs(nullptr);
        TOrderingJourney::TearDown();
        ResetInteractionMode();
    }

    // The user writes the path into the file dialog and accepts it.
    static void ChooseFile(const QString &path)
    {
        WhenModal<QFileDialog>([path](QFileDialog &dialog) {
            auto *edit = dialog.findChild<QLineEdit *>(u"fileNameEdit"_s);
            auto *buttons = dialog.findChild<QDialogButtonBox *>();
            ASSERT_NE(edit, nullptr);
            ASSERT_NE(buttons, nullptr);
            edit->setFocus();
            edit->setText(path);
            QPushButton *accept = buttons->button(dialog.acceptMode() == QFileDialog::AcceptSave
                    ? QDialogButtonBox::Save
                    : QDialogButtonBox::Open);
            ASSERT_NE(accept, nullptr);
            QTest::mouseClick(accept, Qt::LeftButton);
        });
    }

    static void Click(TFormStdBestell *orders, const QString &command)
    {
        QToolButton *button = orders->CommandButton(command);
        ASSERT_NE(button, nullptr) << command.toStdString();
        ASSERT_TRUE(button->isVisible() && button->isEnabled()) << command.toStdString();
        QTest::mouseClick(button, Qt::LeftButton);
    }
};

TEST_F(OrderCommandsJourney, ExportImportAndEmail_FromTheCommandGroup)
{
    // the standard order window: the customer edition
    UseCustomerEdition(project);
    StartProgram();
    // as wide as a user's screen: the basket shows all the demo's columns
    window->resize(1100, 800);
    Settle();
    SetNonInteractive(false);
    TFormStdBestell *orders = OrderWindowOf(*window);
    ASSERT_NE(orders, nullptr);

    // the part from the parts list into the basket of a new order list
    TOrderPlace place;
    ASSERT_TRUE(FindPlace(place)) << "the demo catalogue has no assembly with both kinds of parts";
    TFormStdStueckListe *list = OpenPlace(place);
    ASSERT_NE(list, nullptr) << "the assembly did not open";
    const int good = list->FindRowByLfdNr(place.Orderable);
    const QString material = list->Frame()->GetRow(good)->Value(PartsColumn::KMatnr);
    WhenOrderListQuestion(u"Button_Neu"_s);
    WhenModal<TFormStdDlgMengeNeu>(
        [](TFormStdDlgMengeNeu &dialog) { QTest::mouseClick(dialog.ButtonOk(), Qt::LeftButton); });
    ClickRow(list, good, u"ImgShopBasket"_s);
    ASSERT_TRUE(WaitUntil([&] { return window->CurrentTab() == TMainWindow::TabOrder; }));
    ASSERT_TRUE(WaitUntil([&] { return orders->BasketTab()->Model().Count() == 1; }));

    // the sender on the addresses tab (the receiver is the demo's supplier)
    ClickTab(orders->BestPages(), orders->TabAdressen());
    for (const auto &[kind, company] :
        { std::pair { AddressKindSender, u"Vandrel Maschinenbau"_s } }) {
        TBstAdressBar *panel = orders->AddressBar()->Panel(kind);
        ASSERT_NE(panel, nullptr);
        ASSERT_TRUE(WaitUntil([&] { return panel->EditLink()->isVisible(); }));
        WhenModal<TFormBestAdress>(
            [company](TFormBestAdress &dialog) { TypeAddress(dialog, company); });
        QTest::mouseClick(panel->EditLink(), Qt::LeftButton);
        ASSERT_TRUE(WaitUntil([&] { return panel->Current().GetField(AdrName) == company; }));
    }
    ClickTab(orders->BestPages(), orders->TabWarenkorb());
    SavePicture(u"order_commands_basket"_s);

    // export: the save dialog, the order file written
    const QString file = QDir(folder).filePath(u"bestellung.xml"_s);
    ChooseFile(file);
    Click(orders, u"pnlExportOrderList"_s);
    ASSERT_TRUE(WaitUntil(
        [&] { return QFileInfo::exists(file) && QApplication::activeModalWidget() == nullptr; }));
    {
        QFile written(file);
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(written.readAll());
        EXPECT_TRUE(text.startsWith(u"<?xml"_s)) << text.left(80).toStdString();
        EXPECT_TRUE(text.contains(material)) << "the ordered part is in the file";
        EXPECT_TRUE(text.contains(u"Vandrel Maschinenbau"_s)) << "and the sender";
        EXPECT_TRUE(text.contains(u"Vandrel Ersatzteile GmbH"_s)) << "and the demo's supplier";
        EXPECT_TRUE(text.contains(u"E-"_s + material)) << "and the part's order number";
    }

    // import: the open dialog, the question, a second order list with the line
    ChooseFile(file);
    WhenModal<TFormLoadOrderQuestionForm>([](TFormLoadOrderQuestionForm &question) {
        QTest::mouseClick(question.NewBasketButton, Qt::LeftButton);
    });
    Click(orders, u"pnlImportOrderList"_s);
    ASSERT_TRUE(WaitUntil([&] { return orders->ComboBoxNr()->count() == 2; }));
    EXPECT_EQ(orders->CurrentId(), u"2"_s);
    ASSERT_TRUE(WaitUntil([&] { return orders->BasketTab()->Model().Count() == 1; }));
    int materialColumn = -1;
    const QAbstractItemModel &columns = *orders->BasketTab()->Grid()->model();
    for (int c = 0; c < columns.columnCount(); ++c) {
        if (columns.headerData(c, Qt::Horizontal).toString() == u"Materialnummer"_s)
            materialColumn = c;
    }
    ASSERT_GE(materialColumn, 0);
    EXPECT_EQ(orders->BasketTab()->Grid()->GetCellText(0, materialColumn, true), material);
    auto &database = *qobject_cast<TZubDbs *>(window->Dbs());
    TZubRecords lines;
    database.ReadOrders(lines, false, u"2"_s, GetCurrentUserName(false));
    EXPECT_EQ(lines.Count(), 1) << "the imported line is stored in list 2";
    SavePicture(u"order_commands_imported"_s);

    // e-mail: the user confirms the question, then the first send asks for
    // the mail settings, then the preview; the mail goes to the stand-in for
    // the mail server
    TMailServerStandIn mailServer;
    SetEmailDialogs(&mailServer);
    bool previewShowsAttachment = false;
    QStringList seen;
    WhenModal<TQKCustomTaskDialog>([&seen](TQKCustomTaskDialog &question) {
        seen += u"question"_s;
        // its default button is yes
        QTest::keyClick(&question, Qt::Key_Return);
    });
    WhenModal<TFormEmailSetup>([&seen](TFormEmailSetup &setup) {
        seen += u"setup"_s;
        // on the button's circle: the wide button takes no click beyond its text
        QTest::mouseClick(
            setup.RadioSmtp, Qt::LeftButton, {}, QPoint(6, setup.RadioSmtp->height() / 2));
        EXPECT_TRUE(setup.RadioSmtp->isChecked());
        QTest::keyClicks(setup.EditServer, u"smtp.vandrel.example"_s);
        auto *buttons = setup.findChild<QDialogButtonBox *>();
        ASSERT_NE(buttons, nullptr);
        QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
    });
    WhenModal<TFormEmailShow>([&previewShowsAttachment, &seen](TFormEmailShow &preview) {
        seen += u"preview"_s;
        previewShowsAttachment = preview.Lbx_Anhang->count() == 1;
        auto *buttons = preview.findChild<QDialogButtonBox *>();
        ASSERT_NE(buttons, nullptr);
        QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
    });
    Click(orders, u"pnlEMailOrderList"_s);
    ASSERT_TRUE(WaitUntil([&] {
        return !mailServer.attachments.isEmpty() && QApplication::activeModalWidget() == nullptr;
    })) << "seen: "
        << seen.join(u", "_s).toStdString() << "; open: "
        << (QApplication::activeModalWidget()
                   ? QApplication::activeModalWidget()->metaObject()->className()
                   : "none");
    EXPECT_TRUE(previewShowsAttachment);
    EXPECT_EQ(mailServer.receiver, u"ersatzteile@vandrel.example"_s) << "the supplier's address";
    EXPECT_TRUE(mailServer.subject.contains(u"automatisch erzeugt"_s))
        << mailServer.subject.toStdString();
    EXPECT_TRUE(mailServer.attachments.first().contains(material));

    // print: the order window's print command shows the order list in the preview
    bool previewShown = false;
    QString pageText;
    WhenModal<TFormQKZubPreview>([&](TFormQKZubPreview &preview) {
        previewShown = true;
        pageText = preview.PageText();
        QTest::mouseClick(preview.findChild<QToolButton *>(u"btnClose"_s), Qt::LeftButton);
    });
    Click(orders, u"pnlPrintOrderList"_s);
    ASSERT_TRUE(
        WaitUntil([&] { return previewShown && QApplication::activeModalWidget() == nullptr; }));
    EXPECT_EQ(pageText, u"1 / 1"_s);
    SavePicture(u"order_commands_sent"_s);
}

} // namespace
