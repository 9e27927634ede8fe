// The basket's order mailed from the order window, both ways the demo's
// e-mail settings offer: the user puts a part into the basket, types the
// addresses, looks at the settings in Optionen -> "E-Mail-Optionen..." and
// sends the list. Over SMTP the mail goes to a relay on loopback (a real
// SMTP server the test starts; the user types its port into the settings);
// through the desktop's mail client it goes to a stand-in "xdg-email" on
// PATH that copies its attachments, which must arrive whole, and must find
// them still there after the program has handed the mail over.

#include "zub_order_journey_helpers.h"

#include "demo/zub_demo_reach.h"
#include "orders/widgets/zub_email_dialogs.h"
#include "orders/widgets/zub_std_dlg_menge.h"
#include "orders/widgets/zub_best_adr_bar.h"
#include "orders/widgets/zub_shopping_basket_form.h"
#include "ui/widgets/zub_task_dialog_form.h"

#include <QDialogButtonBox>
#include <QDirIterator>
#include <QProcess>
#include <QRadioButton>
#include <QToolButton>
#include <QXmlStreamReader>

using namespace zubtest;
using namespace Qt::StringLiterals;

namespace
{

// The e-mail address of the demo's supplier, where orders go.
const QString Supplier = u"ersatzteile@vandrel.example"_s;

class OrderEmailJourney : public TOrderingJourney
{
protected:
    void TearDown() override
    {
        TOrderingJourney::TearDown();
        ResetInteractionMode();
        if (!oldPath.isNull())
            qputenv("PATH", oldPath);
        if (relay.state() != QProcess::NotRunning) {
            relay.closeWriteChannel();
            if (!relay.waitForFinished(60000))
                relay.kill();
        }
    }

    // The program started, a part of the demo in the basket of a new order
    // list, the sender typed on the addresses tab (the receiver is the
    // demo's supplier); the ordered material.
    QString OrderAPart()
    {
        // the mail of the standard order window: the customer edition
        UseCustomerEdition(project);
        StartProgram();
        SetNonInteractive(false);
        orders = OrderWindowOf(*window);
        EXPECT_NE(orders, nullptr);
        if (orders == nullptr)
            return {};
        TOrderPlace place;
        EXPECT_TRUE(FindPlace(place)) << "the demo has no assembly with both kinds of parts";
        TFormStdStueckListe *list = OpenPlace(place);
        EXPECT_NE(list, nullptr) << "the assembly did not open";
        if (list == nullptr)
            return {};
        const int good = list->FindRowByLfdNr(place.Orderable);
        const QString material = list->Frame()->GetRow(good)->Value(PartsColumn::KMatnr);
        WhenOrderListQuestion(u"Button_Neu"_s);
        WhenModal<TFormStdDlgMengeNeu>([](TFormStdDlgMengeNeu &dialog) {
            QTest::mouseClick(dialog.ButtonOk(), Qt::LeftButton);
        });
        ClickRow(list, good, u"ImgShopBasket"_s);
        EXPECT_TRUE(WaitUntil([&] { return window->CurrentTab() == TMainWindow::TabOrder; }));
        EXPECT_TRUE(WaitUntil([&] { return orders->BasketTab()->Model().Count() == 1; }));

        ClickTab(orders->BestPages(), orders->TabAdressen());
        for (const auto &[kind, company] :
            { std::pair { AddressKindSender, u"Vandrel Maschinenbau"_s } }) {
            TBstAdressBar *panel = orders->AddressBar()->Panel(kind);
            EXPECT_NE(panel, nullptr);
            if (panel == nullptr)
                return {};
            EXPECT_TRUE(WaitUntil([&] { return panel->EditLink()->isVisible(); }));
            WhenModal<TFormBestAdress>(
                [company](TFormBestAdress &dialog) { TypeAddress(dialog, company); });
            QTest::mouseClick(panel->EditLink(), Qt::LeftButton);
            EXPECT_TRUE(WaitUntil([&] { return panel->Current().GetField(AdrName) == company; }));
        }
        ClickTab(orders->BestPages(), orders->TabWarenkorb());
        return material;
    }

    // Optionen -> "E-Mail-Optionen...": the demo's settings shown, then
    // changed by the user and confirmed.
    void ChangeEmailSettings(const std::function<void(TFormEmailSetup &)> &change)
    {
        bool shown = false;
        WhenModal<TFormEmailSetup>([&](TFormEmailSetup &setup) {
            shown = true;
            EXPECT_TRUE(setup.RadioSmtp->isChecked()) << "the demo mails over SMTP";
            EXPECT_TRUE(setup.RadioMapi->isVisible()) << "and offers the desktop's client";
            EXPECT_EQ(setup.EditServer->text(), ZubDemo::MailServer());
            change(setup);
            auto *buttons = setup.findChild<QDialogButtonBox *>();
            ASSERT_NE(buttons, nullptr);
            QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
        });
        ChooseFromMenu(*window, u"Optionen1"_s, u"EmailOptionen1"_s);
        ASSERT_TRUE(
            WaitUntil([&] { return shown && QApplication::activeModalWidget() == nullptr; }));
    }

    // The order window's e-mail command; the user confirms the question.
    void SendTheList()
    {
        WhenModal<TQKCustomTaskDialog>(
            [](TQKCustomTaskDialog &question) { QTest::keyClick(&question, Qt::Key_Return); });
        QToolButton *button = orders->CommandButton(u"pnlEMailOrderList"_s);
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->isVisible() && button->isEnabled());
        QTest::mouseClick(button, Qt::LeftButton);
    }

    static QString ReadFile(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    TFormStdBestell *orders = nullptr;
    QProcess relay;
    QByteArray oldPath;
};

TEST_F(OrderEmailJourney, OverSmtp_TheRelayOnLoopbackGetsTheOrderFile)
{
    relay.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    relay.start(u"/usr/bin/python3"_s, { QStringLiteral(ZUB_SMTP_TEST_SERVER), folder });
    ASSERT_TRUE(relay.waitForStarted(60000));
    while (!relay.canReadLine() && relay.waitForReadyRead(120000)) { }
    const int port = relay.readLine().trimmed().toInt();
    ASSERT_GT(port, 0) << "the SMTP relay did not start";

    const QString material = OrderAPart();
    ASSERT_FALSE(HasFailure());
    // the relay of this machine listens on another port than the demo's
    ChangeEmailSettings([port](TFormEmailSetup &setup) {
        setup.EditServer->selectAll();
        QTest::keyClicks(setup.EditServer, u"127.0.0.1:%1"_s.arg(port));
    });

    bool previewed = false;
    WhenModal<TFormEmailShow>([&previewed](TFormEmailShow &preview) {
        previewed = preview.Lbx_Anhang->count() == 1;
        auto *buttons = preview.findChild<QDialogButtonBox *>();
        ASSERT_NE(buttons, nullptr);
        QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
    });
    SendTheList();
    const auto mails = [&] {
        QStringList found;
        QDirIterator it(
            QDir(folder).filePath(u"mail/new"_s), QDir::Files | QDir::NoDotAndDotDot);
        while (it.hasNext())
            found += ReadFile(it.next());
        return found;
    };
    ASSERT_TRUE(WaitUntil(
        [&] { return !mails().isEmpty() && QApplication::activeModalWidget() == nullptr; }))
        << "open: "
        << (QApplication::activeModalWidget()
                   ? QApplication::activeModalWidget()->metaObject()->className()
                   : "none");
    EXPECT_TRUE(previewed) << "the preview lists the order file";
    const QString mail = mails().first();
    EXPECT_TRUE(mail.contains(u"To: <"_s + Supplier + u'>')) << mail.left(600).toStdString();
    // the attached order file, whole, with the basket's line and the sender
    const qsizetype named = mail.indexOf(u".xml\""_s);
    ASSERT_GE(named, 0) << "the order file is attached";
    const qsizetype begin = mail.indexOf(u"\n\n"_s, named);
    const qsizetype end = mail.indexOf(u"\n--"_s, begin);
    ASSERT_TRUE(begin > 0 && end > begin) << mail.toStdString();
    const QString attached = QString::fromUtf8(
        QByteArray::fromBase64(mail.mid(begin, end - begin).simplified().remove(u' ').toLatin1()));
    QXmlStreamReader xml(attached);
    while (!xml.atEnd())
        xml.readNext();
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString() << attached.toStdString();
    EXPECT_TRUE(attached.contains(u"<Order Count=\"1\">"_s)) << attached.toStdString();
    EXPECT_TRUE(attached.contains(u"Vandrel Maschinenbau"_s));
    EXPECT_TRUE(attached.contains(material)) << "with the ordered part";
    SavePicture(u"order_email_smtp"_s);
}

TEST_F(OrderEmailJourney, DesktopClient_GetsTheAttachmentsWhole)
{
    // the stand-in for the desktop's mail client copies what it is given
    const QString bin = QDir(folder).filePath(u"bin"_s);
    const QString received = QDir(folder).filePath(u"received"_s);
    ASSERT_TRUE(QDir().mkpath(bin));
    ASSERT_TRUE(QDir().mkpath(received));
    {
        QFile script(QDir(bin).filePath(u"xdg-email"_s));
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\n"
                     "out='" + QFile::encodeName(received) + "'\n"
                     "while [ $# -gt 0 ]; do\n"
                     "  case \"$1\" in\n"
                     "    --attach) cp \"$2\" \"$out/\" || exit 4; shift 2;;\n"
                     "    *) printf '%s\\n' \"$1\" >> \"$out/arguments\"; shift;;\n"
                     "  esac\n"
                     "done\n"
                     "touch \"$out/done\"\n");
        script.close();
        ASSERT_TRUE(script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }
    oldPath = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(bin) + ':' + oldPath);

    const QString material = OrderAPart();
    ASSERT_FALSE(HasFailure());
    // the variant the settings offer: the desktop's mail client
    ChangeEmailSettings([](TFormEmailSetup &setup) {
        QTest::mouseClick(
            setup.RadioMapi, Qt::LeftButton, {}, QPoint(6, setup.RadioMapi->height() / 2));
        EXPECT_TRUE(setup.RadioMapi->isChecked());
    });
    SendTheList();
    const QString done = QDir(received).filePath(u"done"_s);
    ASSERT_TRUE(WaitUntil(
        [&] { return QFileInfo::exists(done) && QApplication::activeModalWidget() == nullptr; }));

    const QString arguments = ReadFile(QDir(received).filePath(u"arguments"_s));
    EXPECT_TRUE(arguments.contains(Supplier)) << arguments.toStdString();
    const QStringList copies = QDir(received).entryList({ u"*.xml"_s }, QDir::Files);
    ASSERT_EQ(copies.size(), 1) << "the order file reached the mail client";
    const QString copy = ReadFile(QDir(received).filePath(copies.first()));
    QXmlStreamReader xml(copy);
    while (!xml.atEnd())
        xml.readNext();
    EXPECT_FALSE(xml.hasError()) << "the order file arrived whole: "
                                 << xml.errorString().toStdString();
    EXPECT_TRUE(copy.contains(u"Vandrel Maschinenbau"_s));
    EXPECT_TRUE(copy.contains(material)) << "with the ordered part";
    EXPECT_TRUE(copy.contains(u"<Order Count=\"1\">"_s)) << "with the basket's line";

    // the program keeps its own copy, for the client's eyes only, until it ends
    const QString kept = DesktopMailFolder();
    QDirIterator it(kept, { copies.first() }, QDir::Files, QDirIterator::Subdirectories);
    ASSERT_TRUE(it.hasNext()) << "the attachment is still there for the client";
    const QString original = it.next();
    EXPECT_EQ(ReadFile(original), copy);
    EXPECT_EQ(QFileInfo(kept).permissions() & (QFile::ReadGroup | QFile::ReadOther), 0);
    SavePicture(u"order_email_desktop_client"_s);
}

} // namespace
