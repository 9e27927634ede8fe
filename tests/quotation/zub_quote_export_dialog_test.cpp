// The export dialog offscreen with its real widgets, the file names the
// export proposes, the refused extension, and the export by e-mail to a real
// SMTP server (aiosmtpd, started with Debian's interpreter on 127.0.0.1,
// STARTTLS and a login): the whole run from the dialog for a quote, and an
// order whose order-exchange file a plug-in names; the files the export
// wrote are deleted after sending, the plug-in's file stays. Through the
// desktop's mail client (a stand-in "xdg-email" on PATH that copies what it
// is given) the files stay in the program's private mail folder.

#include "quotation/widgets/zub_export_basket.h"

#include "foundation/core/zub_exception.h"
#include "orders/zub_email.h"
#include "orders/zub_order_address.h"
#include "ui/widgets/zub_button_panel.h"

#include "dialog_driver.h"
#include "zub_quote_export_fixture.h"

#include <QCheckBox>
#include <QDirIterator>
#include <QFileInfo>
#include <QGroupBox>
#include <QProcess>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace exporttest;

namespace
{

// Finds the one button panel below the dialog and clicks the button of the given type. A failed
// ASSERT returns only from this helper, so the calling test goes on and reports its own
// expectations as well.
void ClickButton(QWidget *dialog, TQKButtonType type)
{
    auto *panel = dialog->findChild<TQKButtonPanel *>();
    ASSERT_NE(panel, nullptr);
    TQKControlButton *button = panel->GetButton(type);
    ASSERT_NE(button, nullptr);
    button->click();
}

class ExportDialog : public TQuoteExportTest
{
protected:
    // Puts back the interaction mode that tests change with SetNonInteractive. GoogleTest runs
    // this after a failed ASSERT too, so a mode set in one test does not reach the next.
    void TearDown() override
    {
        ResetInteractionMode();
        TQuoteExportTest::TearDown();
    }
};

TEST_F(ExportDialog, OffersTheTypesAndPreselectsTheSetting)
{
    // Stored goes into the settings, Checked is the index in Rg_ExportItems expected to be on.
    // With no stored value the Text button (2) is on; a stored 5 matches no button, so none is on.
    const struct {
        const char *Name;
        int Stored; // -1: not set
        int Checked; // -1: none
    } cases[] = {
        { "default", -1, 2 },
        { "HTML", 0, 0 },
        { "XML, preselected though it cannot be chosen", 1, 1 },
        { "beyond the types", 5, -1 },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        // All cases work on the same settings object, so "not set" has to be made by removing the
        // key; leaving it alone would keep whatever was stored before.
        if (c.Stored < 0)
            quotation.DeleteKey(u"QUOTATION\\Export\\Type"_s);
        else
            quotation.WriteInteger(u"QUOTATION\\Export\\Type"_s, c.Stored);
        TFormExportBasket dialog(nullptr, quotation);
        ASSERT_EQ(dialog.Rg_ExportItems.size(), 3);
        QStringList captions;
        for (QRadioButton *radio : std::as_const(dialog.Rg_ExportItems))
            captions.append(radio->text());
        EXPECT_EQ(captions, QStringList({ u"HTML"_s, u"XML"_s, u"Text"_s }));
        EXPECT_TRUE(dialog.Rg_ExportItems[0]->isEnabled());
        // XML stays disabled in every case, even when a stored 1 has checked it.
        EXPECT_FALSE(dialog.Rg_ExportItems[1]->isEnabled());
        EXPECT_TRUE(dialog.Rg_ExportItems[2]->isEnabled());
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(dialog.Rg_ExportItems[i]->isChecked(), i == c.Checked) << i;
        // The checked button is not the result yet: with a stored 0 the HTML button is on, but
        // ExportType() still gives 2 because nobody has pressed OK.
        EXPECT_EQ(dialog.ExportType(), 2);
        EXPECT_EQ(dialog.Rg_Export->title(), u"Speichern als "_s);
        EXPECT_FALSE(dialog.WithEmail());
    }
}

TEST_F(ExportDialog, OkTakesTheChoiceAndCancelLeavesIt)
{
    // Text is preselected, so the click on HTML in both dialogs below is a real change that OK
    // must take over and Cancel must drop.
    quotation.WriteInteger(u"QUOTATION\\Export\\Type"_s, 2);
    {
        TFormExportBasket dialog(nullptr, quotation);
        dialog.show();
        dialog.Rg_ExportItems[0]->click();
        dialog.cb_Email->click();
        ClickButton(&dialog, btOK);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(dialog.ExportType(), 0);
        EXPECT_TRUE(dialog.WithEmail());
    }
    {
        TFormExportBasket dialog(nullptr, quotation);
        dialog.show();
        dialog.Rg_ExportItems[0]->click();
        ClickButton(&dialog, btAbbrechen);
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
        // The HTML button was clicked, yet the type is still 2: a cancelled dialog does not hand
        // on its choice.
        EXPECT_EQ(dialog.ExportType(), 2);
    }
}

TEST_F(ExportDialog, ProposedNames_OfQuotesAndOrders)
{
    StoreOrder(true, true);
    const QString folder = QFileInfo(quotationProject).absolutePath();
    // The third argument selects what is exported. For the same stored order, 0 gives a quote name
    // with "_Q_" and the quote's user, 1 gives an order name with "_O_" and another user.
    TQuotationExport quote(nullptr, order, 0, orders, config);
    EXPECT_EQ(quote.ProposedFileName(false), folder + u"/Max_Muster_Q_000001_header.txt"_s);
    EXPECT_EQ(quote.ProposedFileName(true), folder + u"/Max_Muster_Q_html_000001.htm"_s);
    TQuotationExport orderExport(nullptr, order, 1, orders, config);
    EXPECT_EQ(orderExport.ProposedFileName(false), folder + u"/Eva_O_000001_header.txt"_s);

    // for e-mail: a private folder, the user, a new GUID and the number
    quote.WithEmail = true;
    const QFileInfo text(quote.ProposedFileName(false));
    const QFileInfo html(quote.ProposedFileName(true));
    EXPECT_EQ(text.absolutePath(), html.absolutePath());
    EXPECT_NE(text.absolutePath(), folder);
    // The GUID is matched by its form only, as it differs from run to run: 32 upper-case hex
    // digits, without braces or dashes. The "_Q_" of the ordinary names does not occur here.
    EXPECT_TRUE(QRegularExpression(u"^Max_Muster_[0-9A-F]{32}_000001_header\\.txt$"_s)
                    .match(text.fileName())
                    .hasMatch())
        << text.fileName().toStdString();
    EXPECT_TRUE(QRegularExpression(u"^Max_Muster_[0-9A-F]{32}_html_000001\\.htm$"_s)
                    .match(html.fileName())
                    .hasMatch())
        << html.fileName().toStdString();

    // nobody finished it: "U"
    TOrder open;
    TQuotationExport anonymous(nullptr, open, 0, orders, config);
    EXPECT_TRUE(QFileInfo(anonymous.ProposedFileName(false)).fileName().startsWith(u"U_Q_"_s));
}

TEST_F(ExportDialog, WrongExtension_IsRefused)
{
    StoreOrder(true, false);
    zubtest::TUiLogCapture log;
    TQuotationExport run(nullptr, order, 0, orders, config);
    // Each writer accepts only its own kind of name: "offer.txt" is refused here although the text
    // export takes that extension.
    EXPECT_FALSE(run.WriteHtmlExport(TmpPath(u"offer.txt"_s)));
    EXPECT_FALSE(run.WriteTextExport(TmpPath(u"offer.csv"_s)));
    EXPECT_FALSE(QFileInfo::exists(TmpPath(u"offer.txt"_s)));
    EXPECT_FALSE(QFileInfo::exists(TmpPath(u"offer.csv"_s)));
    // One message for each of the two refused calls.
    EXPECT_EQ(log.Lines.filter(u"Falsche Dateierweiterung"_s).size(), 2)
        << log.Lines.join(u'\n').toStdString();
}

TEST_F(ExportDialog, TextExport_WritesBesideTheChosenName)
{
    StoreOrder(true, false);
    TQuotationExport run(nullptr, order, 0, orders, config);
    ASSERT_TRUE(run.WriteTextExport(TmpPath(u"Max_Q_000001_header.txt"_s)));
    // The text export makes two files from one name: "_header" in the chosen name becomes
    // "_basket" for the second. Files() lists the header first, and the e-mail tests below rely on
    // that order when they index it.
    EXPECT_EQ(run.Files(),
        QStringList(
            { TmpPath(u"Max_Q_000001_header.txt"_s), TmpPath(u"Max_Q_000001_basket.txt"_s) }));
    for (const QString &file : run.Files())
        EXPECT_TRUE(QFileInfo::exists(file)) << file.toStdString();
}

TEST_F(ExportDialog, FailedExport_ShowsTheReasons)
{
    StoreOrder(true, false);
    // both names of an HTML page are taken; without a template neither is made
    for (const QString &name : { u"offer.htm"_s, u"offer.HTML"_s }) {
        SCOPED_TRACE(name.toStdString());
        // A new capture for each name, so that the count of one message below holds for this name
        // alone. The extension "HTML" in capitals must pass the check just like "htm", and the run
        // then stops at the template.
        zubtest::TUiLogCapture log;
        TQuotationExport run(nullptr, order, 0, orders, config);
        EXPECT_FALSE(run.WriteHtmlExport(TmpPath(name)));
        EXPECT_EQ(
            log.Lines.filter(u"Export abgebrochen: \r\n\r\nKeine HTML-Vorlage definiert"_s).size(), 1)
            << log.Lines.join(u'\n').toStdString();
        EXPECT_TRUE(log.Lines.filter(u"Falsche Dateierweiterung"_s).isEmpty());
        EXPECT_FALSE(QFileInfo::exists(TmpPath(name)));
    }
}

TEST_F(ExportDialog, NonInteractive_CountsAsCancelled)
{
    StoreOrder(true, false);
    SetNonInteractive(true);
    TExportOwnerForm page;
    // No handler for a modal dialog is prepared here, so the call has to come back on its own,
    // with false as after Cancel.
    EXPECT_FALSE(ExportQuotation(&page, order, 0, orders, config));
}

TEST_F(ExportDialog, XmlType_IsNotSupported)
{
    StoreOrder(true, false);
    // The XML button is disabled and cannot be clicked, but a stored 1 preselects it. Pressing OK
    // without touching anything is how the dialog can still return this type.
    quotation.WriteInteger(u"QUOTATION\\Export\\Type"_s, 1);
    SetNonInteractive(false);
    TExportOwnerForm page;
    // Has to be set up before ExportQuotation, which does not return while its modal dialog is
    // open.
    zubtest::WhenModalShown([](QWidget *dialog) { ClickButton(dialog, btOK); });
    EXPECT_THROW(ExportQuotation(&page, order, 0, orders, config), QKException);
}

// The desktop's mail client gets the files after the program has handed the
// mail over: they stay, whole, in the private folder the program keeps for
// such attachments until it ends.
TEST_F(ExportDialog, DesktopClient_KeepsTheAttachmentsForTheClient)
{
    const QString bin = TmpPath(u"bin"_s);
    const QString received = TmpPath(u"received"_s);
    ASSERT_TRUE(QDir().mkpath(bin));
    ASSERT_TRUE(QDir().mkpath(received));
    {
        QFile script(QDir(bin).filePath(u"xdg-email"_s));
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        // Copies the file after each --attach into the received folder and skips other arguments.
        // The "done" mark is made last, so once it exists the copies are complete; a failed copy
        // exits with 4 and leaves no mark.
        script.write("#!/bin/sh\n"
                     "out='" + QFile::encodeName(received) + "'\n"
                     "while [ $# -gt 0 ]; do\n"
                     "  case \"$1\" in\n"
                     "    --attach) cp \"$2\" \"$out/\" || exit 4; shift 2;;\n"
                     "    *) shift;;\n"
                     "  esac\n"
                     "done\n"
                     "touch \"$out/done\"\n");
        // Closing writes out the buffered text, and Linux refuses to execute a file that is still
        // open for writing.
        script.close();
        ASSERT_TRUE(script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }
    const QByteArray path = qgetenv("PATH");
    // The folder goes in front, so this xdg-email is found before an installed one. The variable
    // belongs to the whole process and is inherited by its children; the guard below restores it
    // on every way out, also after a failed ASSERT.
    qputenv("PATH", QFile::encodeName(bin) + ':' + path);
    const auto restore = qScopeGuard([&path] { qputenv("PATH", path); });
    // The export is never given this object. The settings reach it through config, which both
    // share, so they must be made before the run.
    TQKEmail email(&config);
    email.SetSystemName(u"MAPI"_s);
    email.SetSetupDone(true);

    StoreOrder(true, false);
    QStringList files;
    {
        // The run ends with this block, so the checks after it also show that destroying the
        // export does not remove the files.
        TQuotationExport run(nullptr, order, 0, orders, config);
        run.WithEmail = true;
        ASSERT_TRUE(run.ExportAsText());
        files = run.Files();
    }
    ASSERT_EQ(files.size(), 2);
    // The slash at the end makes the prefix test mean "inside this folder": without it, a folder
    // "mail1" would also match a file in "mail12".
    const QString kept = QDir(DesktopMailFolder()).absolutePath() + u'/';
    for (const QString &file : std::as_const(files)) {
        EXPECT_TRUE(QFileInfo::exists(file)) << "still there for the client: " << file.toStdString();
        EXPECT_TRUE(QFileInfo(file).absoluteFilePath().startsWith(kept)) << file.toStdString();
    }
    const QString done = QDir(received).filePath(u"done"_s);
    // the client is a process of its own: its end mark is waited for, with
    // room for a slow machine
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(done); }, 300000))
        << "the mail client did not finish";
    for (const QString &file : std::as_const(files)) {
        QFile original(file);
        QFile copy(QDir(received).filePath(QFileInfo(file).fileName()));
        // Opened after the client's end mark, so the original must have outlived the whole run of
        // the client, not just the hand-over.
        ASSERT_TRUE(original.open(QIODevice::ReadOnly)) << file.toStdString();
        ASSERT_TRUE(copy.open(QIODevice::ReadOnly)) << "the client got " << file.toStdString();
        EXPECT_EQ(copy.readAll(), original.readAll());
    }
}

// The SMTP server of the e-mail tests (tests/orders/smtp_test_server.py).
class ExportMail : public ExportDialog
{
protected:
    void SetUp() override
    {
        ExportDialog::SetUp();
        // A failed ASSERT in the base SetUp only ends that function; without this check the server
        // would be started on a half-built fixture.
        if (HasFatalFailure())
            return;
        cert = TmpPath(u"cert.pem"_s);
        const QString key = TmpPath(u"key.pem"_s);
        QProcess openssl;
        // Makes a self-signed certificate, with a key that needs no passphrase because of -nodes.
        // The client connects to an IP address, and such a peer is checked against the IP entry in
        // subjectAltName.
        openssl.start(u"openssl"_s,
            { u"req"_s, u"-x509"_s, u"-newkey"_s, u"rsa:2048"_s, u"-nodes"_s, u"-keyout"_s, key,
                u"-out"_s, cert, u"-days"_s, u"2"_s, u"-subj"_s, u"/CN=127.0.0.1"_s, u"-addext"_s,
                u"subjectAltName=IP:127.0.0.1"_s });
        ASSERT_TRUE(openssl.waitForFinished(120000));
        ASSERT_EQ(openssl.exitCode(), 0) << openssl.readAllStandardError().toStdString();
        // The server's error output goes straight to the test's own, which leaves its standard
        // output free for the line with the port.
        server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        server.start(u"/usr/bin/python3"_s,
            { QDir(zubtest::DataDir()).filePath(u"../../orders/smtp_test_server.py"_s),
                m_tmp.path(), cert, key, u"orders"_s, u"s3cret"_s });
        ASSERT_TRUE(server.waitForStarted(60000));
        // Waits for a whole line, not just some bytes. If the server ends or stays silent, the
        // wait returns false, the text read is no number, toInt() gives 0 and the ASSERT below
        // reports it.
        while (!server.canReadLine() && server.waitForReadyRead(120000)) { }
        const int port = server.readLine().trimmed().toInt();
        ASSERT_GT(port, 0) << "the SMTP server did not start";

        // the user's mail settings: SMTP with STARTTLS and a login
        TQKEmail email(&config);
        email.SetSystemName(u"SMTP"_s);
        email.SetServer(u"127.0.0.1:%1"_s.arg(port));
        email.SetSslActive(true);
        email.SetUser(u"orders"_s);
        email.SetPassword(u"s3cret"_s);
        email.SetSetupDone(true);
        // The certificate is self-signed and so is its own authority. No system store knows it, so
        // the client is pointed to the file itself.
        config.WriteString(u"USER\\Email\\CAFile"_s, cert);
    }
    void TearDown() override
    {
        // Closing its standard input tells the server to end; it is killed if it has not done so
        // within a minute. This also runs when SetUp failed before the server was started, and the
        // calls then have no process to act on.
        server.closeWriteChannel();
        if (!server.waitForFinished(60000))
            server.kill();
        ExportDialog::TearDown();
    }

    // Returns each file below the mail folder as raw text, headers included. The order is that of
    // the directory and not of arrival, so the tests first require exactly one mail. A missing
    // folder gives an empty list.
    QStringList ReceivedMails() const
    {
        QStringList mails;
        QDirIterator it(TmpPath(u"mail"_s), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile file(it.next());
            if (file.open(QIODevice::ReadOnly))
                mails.append(QString::fromUtf8(file.readAll()));
        }
        return mails;
    }

    QProcess server;
    QString cert;
};

TEST_F(ExportMail, QuoteFromTheDialog_ReachesTheServerWithItsFiles)
{
    StoreOrder(true, false);
    SetNonInteractive(false);
    TExportOwnerForm page;
    bool infoShown = false;
    // Two modal windows follow each other in one blocking call. The handler for the export dialog
    // sets up the one for the closing information just before it presses OK, since that box
    // appears only after the click.
    zubtest::WhenModalShown([&infoShown](QWidget *dialog) {
        auto *form = qobject_cast<TFormExportBasket *>(dialog);
        ASSERT_NE(form, nullptr);
        form->Rg_ExportItems[2]->click();
        form->cb_Email->click();
        // the information at the end
        zubtest::WhenModalShown([&infoShown](QWidget *box) {
            infoShown = true;
            qobject_cast<QDialog *>(box)->accept();
        });
        ClickButton(form, btOK);
    });
    ASSERT_TRUE(ExportQuotation(&page, order, 0, orders, config));
    EXPECT_TRUE(infoShown);

    // Read without waiting: unlike with the desktop client, the sending has to be finished when
    // the export returns.
    const QStringList mails = ReceivedMails();
    ASSERT_EQ(mails.size(), 1);
    const QString &mail = mails.first();
    EXPECT_TRUE(mail.contains(u"dealer@example.com"_s)) << "the dealer sends";
    EXPECT_TRUE(mail.contains(u"werk@example.com"_s)) << "to the delivery address";
    // The part of the name before the number holds a new GUID and is left out; the quotation mark
    // ties the match to the end of the attachment's name.
    EXPECT_TRUE(mail.contains(u"_000001_header.txt\""_s)) << mail.toStdString();
    EXPECT_TRUE(mail.contains(u"_000001_basket.txt\""_s));
    EXPECT_TRUE(mail.contains(u"Angebotsnummer:"_s)) << "the summary is the body";
}

TEST_F(ExportMail, Order_SendsTheExchangeFileAndDeletesOnlyItsOwnFiles)
{
    StoreOrder(true, true);
    quotation.WriteString(u"QUOTATION\\AccountCode"_s, u"A123"_s);
    LoadPlugin();
    const QString outbox = TmpPath(u"outbox/A123.ego"_s);
    // The answer must be in place before the export runs, because the name it gives becomes the
    // third entry of Files().
    PlugAnswerWith(outbox);
    // the order's own addresses come before the users' addresses
    order.ReceiverAddress.SetField(AdrEmail, u" desk@supplier.example "_s);
    order.SenderAddress.SetField(AdrEmail, u"me@dealer.example"_s);
    TQuotationExport run(owner.get(), order, 1, orders, config);
    run.WithEmail = true;
    run.Plugins = plugins.get();
    ASSERT_TRUE(run.ExportAsText());

    // The indexes below need three entries: header, basket and then the plug-in's file. Files()
    // keeps the names of deleted files, which is what lets the test look for them.
    ASSERT_EQ(run.Files().size(), 3);
    EXPECT_FALSE(QFileInfo::exists(run.Files()[0])) << "the header file was deleted";
    EXPECT_FALSE(QFileInfo::exists(run.Files()[1])) << "the basket file was deleted";
    EXPECT_EQ(run.Files()[2], outbox);
    EXPECT_TRUE(QFileInfo::exists(outbox)) << "the plug-in's file stays";

    const QStringList mails = ReceivedMails();
    ASSERT_EQ(mails.size(), 1);
    const QString &mail = mails.first();
    EXPECT_TRUE(mail.contains(u"To: <desk@supplier.example>"_s))
        << "an order goes to its recipient";
    EXPECT_TRUE(mail.contains(u"me@dealer.example"_s));
    // The user's address, which sends the quote in the test above, must not appear once the order
    // has a sender of its own.
    EXPECT_FALSE(mail.contains(u"dealer@example.com"_s));
    EXPECT_TRUE(mail.contains(u"filename=\"A123.ego\""_s)) << mail.toStdString();
    EXPECT_TRUE(mail.contains(u"_000001_header.txt\""_s));
    EXPECT_TRUE(mail.contains(u"_000001_basket.txt\""_s));
    EXPECT_TRUE(mail.contains(u"Bestellnummer:"_s));
}

TEST_F(ExportMail, HtmlQuote_SendsThePageWithTheLogoAndDeletesBoth)
{
    const QString logo = TmpPath(u"assets/logo.png"_s);
    QDir().mkpath(TmpPath(u"assets"_s));
    // QFile::copy does not create folders, hence the mkpath before it. The dealer's logo is a copy
    // in the temporary folder, so a wrong deletion would not hit the test data.
    ASSERT_TRUE(QFile::copy(DataFile(u"html/logo.png"_s), logo));
    quotation.WriteFileName(
        u"QUOTATION\\Export\\HTML\\QuoteTemplate"_s, DataFile(u"html/quote_template.htm"_s));
    quotation.WriteFileName(u"QUOTATION\\Misc\\DealerLogo"_s, logo);
    StoreOrder(true, false);
    TQuotationExport run(nullptr, order, 0, orders, config);
    run.WithEmail = true;
    ASSERT_TRUE(run.ExportAsHtml());

    ASSERT_EQ(run.Files().size(), 2);
    EXPECT_TRUE(run.Files()[0].endsWith(u"_html_000001.htm"_s));
    // This entry has the same file name as the dealer's logo but is the page's own copy. It is
    // deleted with the page, while the file in the settings must survive.
    EXPECT_EQ(QFileInfo(run.Files()[1]).fileName(), u"logo.png"_s);
    for (const QString &file : run.Files())
        EXPECT_FALSE(QFileInfo::exists(file)) << file.toStdString();
    EXPECT_TRUE(QFileInfo::exists(logo)) << "the dealer's own logo stays";

    const QStringList mails = ReceivedMails();
    ASSERT_EQ(mails.size(), 1);
    EXPECT_TRUE(mails[0].contains(u"filename=\"logo.png\""_s)) << mails[0].toStdString();
    EXPECT_TRUE(mails[0].contains(u"_html_000001.htm\""_s));
}

TEST_F(ExportMail, UnfinishedQuote_IsNotSentAndLeavesNoFiles)
{
    StoreOrder(false, false);
    zubtest::TUiLogCapture log;
    TQuotationExport run(nullptr, order, 0, orders, config);
    run.WithEmail = true;
    EXPECT_FALSE(run.ExportAsText());
    // Both names are listed although nothing was sent: the files are written first, and the
    // refusal to send then has to clear them away again.
    ASSERT_EQ(run.Files().size(), 2);
    for (const QString &file : run.Files())
        EXPECT_FALSE(QFileInfo::exists(file)) << file.toStdString();
    EXPECT_TRUE(ReceivedMails().isEmpty());
    EXPECT_EQ(log.Lines.filter(u"Export abgebrochen"_s).size(), 1);
}

} // namespace
