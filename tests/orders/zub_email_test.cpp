// E-mail over SMTP against a real aiosmtpd server that the test starts on
// 127.0.0.1 with STARTTLS required and a login (smtp_test_server.py), with a
// self-signed certificate the test makes with openssl; and the choice of the
// mail system and the attachment type from the settings.

#include "orders/zub_basket_export.h"
#include "orders/zub_email.h"
#include "orders/zub_order_export.h"
#include "orders/zub_simple_basket.h"

#include "support/zub_test_files.h"
#include "support/zub_test_support.h"
#include "zub_demo_h2.h"

#include <curl/curl.h>

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QHostAddress>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QTcpSocket>

using namespace Qt::StringLiterals;

namespace
{

// The settings tests need the configuration only and start no server. They show how stored values,
// the options of the object and the project's rules together decide.
class EmailSettings : public zubtest::TDemoH2Test
{
};

TEST_F(EmailSettings, SystemAndAttachmentType)
{
    TQKEmail email(&config);
    const struct {
        // Each case gives the stored name, the options and the expected system. The options win
        // over the stored name, "MAPI SMTP" counts as SMTP, and a name that is not recognised
        // falls back to MAPI.
        QString Stored;
        TQKEmailOptions Options;
        TQKEmailSystem Expected;
    } cases[] = {
        { u"SMTP"_s, 0, qkdSmtp },
        { u"MAPI"_s, 0, qkdMapi },
        { u"MAPI SMTP"_s, 0, qkdSmtp },
        { u"smtp"_s, 0, qkdMapi }, // case-sensitive: the default
        { u"SMTP"_s, qkeOnlyMapi, qkdMapi },
        { u"MAPI"_s, qkeOnlySmtp, qkdSmtp },
    };
    for (const auto &c : cases) {
        email.SetSystemName(c.Stored);
        email.Options = c.Options;
        EXPECT_EQ(email.GetEmailSystem(), c.Expected) << c.Stored.toStdString();
    }
    email.SetAttach(1);
    EXPECT_EQ(email.GetAttachmentType(), 1);
    // The user's choice of 1 holds only while the project allows changes. Once it does not,
    // ExtensionTypXML decides, and false gives 0.
    config.WriteBool(u"DATABASE\\Bestellung\\ExtensionChangeAllowed"_s, false);
    config.WriteBool(u"DATABASE\\Bestellung\\ExtensionTypXML"_s, false);
    EXPECT_EQ(email.GetAttachmentType(), 0);

    email.SetPassword(u"geheim"_s);
    EXPECT_EQ(email.Password(), u"geheim"_s);
    // Read past the TQKEmail object, straight from the configuration, to see the stored form.
    EXPECT_NE(config.ReadString(u"USER\\Email\\Password"_s, QString()), u"geheim"_s)
        << "the password is stored enciphered";

    // Without a configuration there is nothing to choose from, and the call throws instead of
    // taking a default.
    TQKEmail orphan(nullptr);
    EXPECT_THROW(orphan.GetEmailSystem(), QKException);

    QString host;
    // SplitServer changes the port only if the text names one: 25 becomes 2525 in the first call,
    // and the second call leaves that 2525 as it is.
    int port = 25;
    SplitServer(u"mail.example.com:2525"_s, host, port);
    EXPECT_EQ(host, u"mail.example.com"_s);
    EXPECT_EQ(port, 2525);
    SplitServer(u"mail.example.com"_s, host, port);
    EXPECT_EQ(port, 2525) << "no port given: the default stays";
}

// The desktop's mail client reads the attachments after the hand-over: they
// wait in a folder only the user may enter, one per running program; a
// program's start removes what ended runs left, and a client that cannot be
// started is a failure.
TEST(DesktopMail, AttachmentFolderIsPrivate_StaleOnesGo_AMissingClientFails)
{
    const QString own = DesktopMailFolder();
    // The folder is named after the process id, which lets a later start tell whether its run is
    // still alive.
    EXPECT_EQ(QFileInfo(own).fileName(), QString::number(QCoreApplication::applicationPid()));
    const QString root = QFileInfo(own).absolutePath();
    for (const QString &folder : { root, own }) {
        // Qt also reports the rights of the current user as separate User flags. They are masked
        // out, so that the owner's rights must be all that remains.
        EXPECT_EQ(QFile::permissions(folder) & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser),
            QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner)
            << folder.toStdString();
    }
    const QString mail = NewDesktopMailAttachmentFolder();
    EXPECT_TRUE(mail.startsWith(own + u'/'));
    zubtest::WriteBytes(mail + u"/Order.xml"_s, "<ORDER/>");

    // an ended run's folder (no such process) and a running one's (process 1)
    const QString ended = root + u"/999999999"_s;
    const QString running = root + u"/1"_s;
    const QString stray = root + u"/not-a-run"_s;
    for (const QString &folder : { ended, running, stray })
        ASSERT_TRUE(QDir().mkpath(folder + u"/mail-x"_s));
    // Called as at a program's start. What goes is the ended run's folder, the one whose name is
    // no number, and also the folder of this process id, which at a start can only be left over
    // from an earlier run.
    RemoveStaleMailFolders();
    EXPECT_FALSE(QFileInfo::exists(ended));
    EXPECT_FALSE(QFileInfo::exists(stray));
    EXPECT_TRUE(QFileInfo::exists(running));
    EXPECT_FALSE(QFileInfo::exists(mail)) << "a folder of this program's number is an earlier one's";
    // This one outlives the clean-up by design, so the test has to remove it.
    QDir(running).removeRecursively();

    const QByteArray path = qgetenv("PATH");
    // An empty folder as the whole PATH leaves no mail client to be found. The old value is put
    // back right after the call, because other tests start programs by name.
    qputenv("PATH", QFile::encodeName(zubtest::NewFolder()));
    TQKEmail email(nullptr);
    email.HdrTo = u"parts@example.com"_s;
    // With this set the failure comes back as false and a text in LastError, with neither a dialog
    // nor an exception.
    email.NoDialogsAndExceptions = true;
    const bool started = email.SendWithDesktopClient();
    qputenv("PATH", path);
    EXPECT_FALSE(started);
    EXPECT_TRUE(email.LastError.contains(u"kann nicht gestartet werden"_s))
        << email.LastError.toStdString();
}

// The stages and trail lines a send window would show.
class TRecorder : public IQKSmtpProgress
{
public:
    void Stage(int stage) override
    {
        // A stage reported several times in a row is kept once, so the list can be compared with
        // the plain order of stages.
        if (Stages.isEmpty() || Stages.last() != stage)
            Stages.append(stage);
    }
    void Trail(const QString &line) override { Lines.append(line); }
    void Action(const QString &) override { }
    void AttachmentProgress(qint64 sent, qint64 total) override
    {
        Sent = sent;
        Total = total;
    }
    QList<int> Stages;
    QStringList Lines;
    qint64 Sent = 0;
    qint64 Total = 0;
};

// Starts the mail server for each test and stops it afterwards. The server writes what it accepts
// below the folder's mail directory, so tests judge a sending by the files there and not only by
// the return value.
class SmtpServer : public zubtest::TDemoH2Test
{
protected:
    void SetUp() override
    {
        zubtest::TDemoH2Test::SetUp();
        // A failed ASSERT in the base class leaves only that function, so it has to be asked for
        // here before the folder is used.
        if (HasFatalFailure())
            return;
        cert = QDir(folder).filePath(u"cert.pem"_s);
        const QString key = QDir(folder).filePath(u"key.pem"_s);
        QProcess openssl;
        // The client connects by IP address, so the certificate must carry it as an alternative
        // name. The key is left without a passphrase, as nobody could type one.
        openssl.start(u"openssl"_s,
            { u"req"_s, u"-x509"_s, u"-newkey"_s, u"rsa:2048"_s, u"-nodes"_s, u"-keyout"_s, key,
                u"-out"_s, cert, u"-days"_s, u"2"_s, u"-subj"_s, u"/CN=127.0.0.1"_s, u"-addext"_s,
                u"subjectAltName=IP:127.0.0.1"_s });
        ASSERT_TRUE(openssl.waitForFinished(120000));
        ASSERT_EQ(openssl.exitCode(), 0) << openssl.readAllStandardError().toStdString();

        // Only the error output is passed through. The standard output stays readable here, since
        // the port arrives on it.
        server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        server.start(u"/usr/bin/python3"_s,
            { QDir(zubtest::DataDir()).filePath(u"../smtp_test_server.py"_s), folder, cert, key,
                u"orders"_s, u"s3cret"_s });
        ASSERT_TRUE(server.waitForStarted(60000));
        // Waits until the server prints its port. If it ends or stays silent, the loop stops, the
        // line read is empty, toInt gives 0 and the check below fails.
        while (!server.canReadLine() && server.waitForReadyRead(120000)) { }
        port = server.readLine().trimmed().toInt();
        ASSERT_GT(port, 0) << "the SMTP server did not start";
    }
    void TearDown() override
    {
        // The server's input is closed and it gets a minute to end; after that it is killed. This
        // comes before the base class clears up.
        server.closeWriteChannel();
        if (!server.waitForFinished(60000))
            server.kill();
        zubtest::TDemoH2Test::TearDown();
    }

    void Configure(TQKEmail &email)
    {
        email.SetServer(u"127.0.0.1:%1"_s.arg(port));
        email.SetSslActive(true);
        email.SetUser(u"orders"_s);
        email.SetPassword(u"s3cret"_s);
        // The certificate is self-signed, so it serves as its own authority. It goes into the
        // configuration, where every TQKEmail on it finds it.
        config.WriteString(u"USER\\Email\\CAFile"_s, cert);
        email.Options = qkeOnlySmtp;
        email.HdrFrom = u"workshop@example.com"_s;
        email.HdrTo = u"parts@example.com"_s;
        // The dash is not ASCII, which forces the subject to be encoded in the mail.
        email.HdrBetreff = u"Bestellung 17 – Ersatzteile"_s;
        email.EmailText = { u"Order items:"_s, u"A1|2|"_s };
    }

    QStringList ReceivedMails() const
    {
        QStringList mails;
        // Reads every file in all subfolders, in no fixed order. A missing mail folder gives an
        // empty list, which means that nothing was received.
        QDirIterator it(
            QDir(folder).filePath(u"mail"_s), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile file(it.next());
            if (file.open(QIODevice::ReadOnly))
                mails.append(QString::fromUtf8(file.readAll()));
        }
        return mails;
    }

    QProcess server;
    QString cert;
    int port = 0;
};

TEST_F(SmtpServer, StartTlsLoginAndAttachment)
{
    // The inner block closes the file, so its contents are on disk before the mail reads it and
    // its size is compared.
    const QString attachment = QDir(folder).filePath(u"Order.xml"_s);
    {
        QFile file(attachment);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("<?xml version=\"1.0\"?><VANDREL/>");
    }
    TQKEmail email(&config);
    Configure(email);
    email.EmailFiles = { attachment };
    TRecorder recorder;
    ASSERT_TRUE(email.SendSmtp(&recorder, nullptr)) << email.LastError.toStdString() << "\n"
                                                    << recorder.Lines.join(u'\n').toStdString();
    // The whole sequence is compared: a stage left out, added or out of order fails.
    EXPECT_EQ(recorder.Stages,
        QList<int>({ SmtpStageConnected, SmtpStageGreeting, SmtpStageSender, SmtpStageReceiver,
            SmtpStageData, SmtpStageDisconnected, SmtpStageIdle }))
        << recorder.Lines.join(u'\n').toStdString();
    EXPECT_TRUE(recorder.Lines.filter(u"STARTTLS"_s).size() > 0);
    for (const QString &line : std::as_const(recorder.Lines)) {
        // An AUTH line would carry the login merely encoded, so it may not appear in the trail at
        // all, nor may the password as text.
        EXPECT_FALSE(line.toUpper().startsWith(u"AUTH"_s)) << line.toStdString();
        EXPECT_FALSE(line.contains(u"s3cret"_s));
    }
    // Progress counts the bytes of the file and not those sent: the 31 bytes here take 44
    // characters in Base64.
    EXPECT_EQ(recorder.Total, QFileInfo(attachment).size());

    const QStringList mails = ReceivedMails();
    ASSERT_EQ(mails.size(), 1);
    const QString &mail = mails.first();
    EXPECT_TRUE(mail.contains(u"filename=\"Order.xml\""_s)) << mail.toStdString();
    EXPECT_TRUE(mail.contains(u"A1|2|"_s));
    // The mark of an encoded word in UTF-8 and Base64, as mail headers carry it.
    EXPECT_TRUE(mail.contains(u"=?UTF-8?B?"_s)) << "the subject is encoded";
}

TEST_F(SmtpServer, FailuresKeepTheirNumber)
{
    TQKEmail email(&config);
    Configure(email);
    TRecorder recorder;

    // a wrong password is refused by the server
    email.SetPassword(u"wrong"_s);
    EXPECT_FALSE(email.SendSmtp(&recorder, nullptr));
    // ErrorCode holds the server's reply number when the server refuses, here 535 for a failed
    // login, and the curl code when the connection itself fails, as in the next case.
    EXPECT_EQ(email.ErrorCode, 535) << email.LastError.toStdString();
    email.SetPassword(u"s3cret"_s);

    // a certificate nobody vouches for
    const QString stranger = QDir(folder).filePath(u"stranger.pem"_s);
    QProcess openssl;
    // It has the same subject as the server's certificate but another key, so only a real check of
    // the signature can tell them apart.
    openssl.start(u"openssl"_s,
        { u"req"_s, u"-x509"_s, u"-newkey"_s, u"rsa:2048"_s, u"-nodes"_s, u"-keyout"_s,
            QDir(folder).filePath(u"stranger.key"_s), u"-out"_s, stranger, u"-days"_s, u"2"_s,
            u"-subj"_s, u"/CN=127.0.0.1"_s });
    ASSERT_TRUE(openssl.waitForFinished(120000));
    // Set on the object, this file is used in place of the CAFile from the configuration.
    email.CaFile = stranger;
    EXPECT_FALSE(email.SendSmtp(&recorder, nullptr));
    EXPECT_EQ(email.ErrorCode, int(CURLE_PEER_FAILED_VERIFICATION))
        << email.LastError.toStdString();
    email.CaFile.clear();

    // no login in plain text unless allowed
    email.SetSslActive(false);
    EXPECT_FALSE(email.SendSmtp(&recorder, nullptr));
    // The server stored nothing from any of the three failed attempts so far.
    EXPECT_TRUE(ReceivedMails().isEmpty());

    // a cancelled sending ends at once
    email.SetSslActive(true);
    // Set before the call, so the sending has to notice it without any progress. It is atomic
    // because a send window may set it from another thread.
    std::atomic_bool cancelled { true };
    EXPECT_FALSE(email.SendSmtp(&recorder, &cancelled));
    EXPECT_TRUE(ReceivedMails().isEmpty());
}

// A preview the user cancels, and a send window that sends at once (stand-ins
// for the user's answers).
class TAnsweringDialogs : public IQKEmailDialogs
{
public:
    bool Setup(TQKEmail &) override { return true; }
    bool Preview(TQKEmail &email) override
    {
        // Copied because the exporter deletes the files later, and the test needs their paths to
        // see that they are gone.
        Attachments = email.EmailFiles;
        for (const QString &file : std::as_const(email.EmailFiles))
            AttachmentsExisted = AttachmentsExisted && QFileInfo::exists(file);
        return ConfirmPreview;
    }
    // Sends in the calling thread, so the mail has arrived or failed when this returns.
    bool SendWindow(TQKEmail &email) override { return email.SendSmtp(nullptr, nullptr); }
    bool ConfirmPreview = true;
    bool AttachmentsExisted = true;
    QStringList Attachments;
};

TEST_F(SmtpServer, BasketExporter_SendsTheOrderAndLeavesNoAttachment)
{
    QString recordId;
    dbs.CreateOrderHeader(u"tester"_s, u"-1"_s, recordId);
    TExportOrderData data;
    TShopBasketExporter exporter;
    exporter.Init(&dbs, nullptr, &vis);

    // without a path a GUID name in the environment's temporary folder
    const QString written = exporter.ExportToFile(recordId, u"tester"_s, data);
    // The name is a GUID without braces and dashes, 32 hexadecimal digits.
    EXPECT_TRUE(QRegularExpression(u"/[0-9A-F]{32}\\.xml$"_s).match(written).hasMatch())
        << written.toStdString();
    EXPECT_TRUE(QFileInfo::exists(written));
    QFile::remove(written);

    // an order file name no file may have
    static_cast<TZubExportFileSyntaxOrderCSV *>(
        exporter.Settings.StandardCSV()->ExportConfig->Syntax())
        ->OrderFileName
        = u"Order:1"_s;
    // WriteTempOrderFile takes the order and the user from these members, whereas ExportToFile
    // gets them as arguments.
    exporter.RecordId = recordId;
    exporter.User = u"tester"_s;
    const QString attachment = exporter.WriteTempOrderFile(true, data);
    // The configured name contains a colon, so the plain name Order is used instead, with the
    // ending of the chosen format.
    EXPECT_EQ(QFileInfo(attachment).fileName(), u"Order.csv"_s);
    QFile::remove(attachment);

    TQKEmail settings(&config);
    Configure(settings);
    // The exporter is not given this object. The system, the finished setup and the attachment
    // type reach it through the configuration they are stored in.
    settings.SetSystemName(u"SMTP"_s);
    settings.SetSetupDone(true);
    settings.SetAttach(1);
    TAnsweringDialogs dialogs;
    SetEmailDialogs(&dialogs);
    // First the refusal: the attachment has to exist while the preview is open and be gone once
    // SendByEmail has returned false.
    dialogs.ConfirmPreview = false;
    EXPECT_FALSE(exporter.SendByEmail(recordId, u"tester"_s, u"Order"_s, u"parts@example.com"_s,
        u"workshop@example.com"_s, data));
    ASSERT_EQ(dialogs.Attachments.size(), 1);
    EXPECT_TRUE(dialogs.AttachmentsExisted);
    EXPECT_FALSE(QFileInfo::exists(dialogs.Attachments.first()))
        << "gone after a cancelled preview";

    dialogs.ConfirmPreview = true;
    const bool sent = exporter.SendByEmail(
        recordId, u"tester"_s, u"Order"_s, u"parts@example.com"_s, u"workshop@example.com"_s, data);
    // The registration is global while dialogs is local, so it is taken back as soon as the last
    // sending is over.
    SetEmailDialogs(nullptr);
    EXPECT_TRUE(sent);
    EXPECT_FALSE(QFileInfo::exists(dialogs.Attachments.first())) << "gone after sending";
    const QStringList mails = ReceivedMails();
    // Exactly one mail: the cancelled preview must not have sent any.
    ASSERT_EQ(mails.size(), 1);
    EXPECT_TRUE(mails.first().contains(u"filename=\"Order.xml\""_s)) << mails.first().toStdString();
    // Either language will do, as the heading depends on the language of the texts.
    EXPECT_TRUE(mails.first().contains(u"Order items:"_s)
        || mails.first().contains(u"Bestellpositionen"_s));
}

// POP3 before SMTP against a real dovecot started in the test's folder: TLS
// from the first byte on its POP3S port, a static password.
class PopBeforeSmtp : public SmtpServer
{
protected:
    void SetUp() override
    {
        // The base class comes first, since the folder, certificate and key it makes are used in
        // dovecot's configuration.
        SmtpServer::SetUp();
        if (HasFatalFailure())
            return;
        // dovecot's own processes run as its users and walk into the folder
        QFile::setPermissions(folder,
            QFile::permissions(folder) | QFile::ReadOther | QFile::ExeOther | QFile::ReadGroup
                | QFile::ExeGroup);
        const QDir dir(folder);
        // the mail user's home lies outside the test's private folder
        ASSERT_TRUE(mailHome.isValid());
        QFile::setPermissions(mailHome.path(), QFileDevice::Permissions(0x7777));
        popsPort = FreePort();
        plainPort = FreePort();
        const QString conf = dir.filePath(u"dovecot.conf"_s);
        QFile file(conf);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // All six values are put in by one call, which replaces them in a single pass. The %u is
        // no number, so it stays for dovecot, which puts the user's name there.
        const QString text = uR"(base_dir = %1/run
state_dir = %1/state
log_path = %1/dovecot.log
info_log_path = %1/dovecot.log
protocols = pop3
listen = 127.0.0.1
ssl = required
ssl_cert = <%2
ssl_key = <%3
auth_mechanisms = plain
passdb {
  driver = static
  args = password=s3cret
}
userdb {
  driver = static
  args = uid=65534 gid=65534 home=%6/%u
}
mail_location = maildir:%6/%u/Maildir
service pop3-login {
  inet_listener pop3 {
    port = %4
  }
  inet_listener pop3s {
    port = %5
    ssl = yes
  }
}
)"_s.arg(folder, cert, dir.filePath(u"key.pem"_s), QString::number(plainPort),
            QString::number(popsPort), mailHome.path());
        file.write(text.toUtf8());
        // Closed before dovecot starts, so that it finds the whole file.
        file.close();
        dovecot.setProcessChannelMode(QProcess::ForwardedChannels);
        // With -F dovecot stays in the foreground, so this QProcess is the server itself and
        // terminate reaches it.
        dovecot.start(u"/usr/sbin/dovecot"_s, { u"-F"_s, u"-c"_s, conf });
        ASSERT_TRUE(dovecot.waitForStarted(60000));
        // ready once both ports take a connection
        const auto listening = [](int port) {
            QTcpSocket probe;
            probe.connectToHost(QHostAddress::LocalHost, quint16(port));
            return probe.waitForConnected(1000);
        };
        // A started process is not yet a listening one, so the ports are tried until both answer.
        // On a timeout dovecot's log explains the failure.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return listening(plainPort) && listening(popsPort); }, 120000))
            << Log().toStdString();
    }
    void TearDown() override
    {
        // Dovecot is stopped before the base class clears up, because its log, state and
        // certificate lie in that folder.
        dovecot.terminate();
        if (!dovecot.waitForFinished(60000))
            dovecot.kill();
        SmtpServer::TearDown();
    }
    // Port 0 lets the system pick a free one. The probe closes on return, which leaves the number
    // for dovecot to bind.
    static int FreePort()
    {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        return probe.serverPort();
    }
    QString Log() const
    {
        QFile file(QDir(folder).filePath(u"dovecot.log"_s));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    QProcess dovecot;
    QTemporaryDir mailHome;
    int popsPort = 0;
    int plainPort = 0;
};

TEST_F(PopBeforeSmtp, TlsLoginThenTheMail)
{
    TQKEmail email(&config);
    Configure(email);
    email.SetPopAfterSmtp(true);
    email.SetPopServer(u"127.0.0.1:%1"_s.arg(popsPort));
    TRecorder recorder;
    ASSERT_TRUE(email.SendSmtp(&recorder, nullptr)) << email.LastError.toStdString() << "\n"
                                                    << Log().toStdString();
    // The server's own log proves that the login took place and used TLS; the mail alone would not
    // show it.
    EXPECT_TRUE(Log().contains(u"Login: user=<orders>"_s)) << Log().toStdString();
    EXPECT_TRUE(Log().contains(u", TLS"_s)) << Log().toStdString();
    EXPECT_EQ(ReceivedMails().size(), 1);
    for (const QString &line : std::as_const(recorder.Lines))
        EXPECT_FALSE(line.contains(u"s3cret"_s)) << line.toStdString();

    // a POP3 server in plain text on that port, and a certificate nobody vouches for
    email.SetPopServer(u"127.0.0.1:%1"_s.arg(plainPort));
    EXPECT_FALSE(email.SendSmtp(&recorder, nullptr));
    EXPECT_NE(email.ErrorCode, 0);
    EXPECT_TRUE(email.LastError.startsWith(u"POP3"_s)) << email.LastError.toStdString();
    email.SetPopServer(u"127.0.0.1:%1"_s.arg(popsPort));
    // With no CAFile the system's list of authorities is used.
    config.WriteString(u"USER\\Email\\CAFile"_s, QString());
    // the system's authorities do not know the test's certificate
    EXPECT_FALSE(email.SendSmtp(&recorder, nullptr));
    EXPECT_EQ(email.ErrorCode, int(CURLE_PEER_FAILED_VERIFICATION))
        << email.LastError.toStdString();
    // Still the mail from the first sending: if the POP3 login fails, SMTP must not go ahead.
    EXPECT_EQ(ReceivedMails().size(), 1);
}

} // namespace
