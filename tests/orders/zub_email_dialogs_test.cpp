// The e-mail setup dialog and the order import's question offscreen, on the
// demo project's user settings.

#include "orders/widgets/zub_email_dialogs.h"
#include "orders/widgets/zub_order_import_question.h"

#include "zub_demo_h2.h"

#include <QCheckBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace
{

// The dialogs are driven against the configuration of the demo fixture. Most tests touch the
// widgets without showing the form; only the import question runs a loop of its own.
class EmailWindows : public zubtest::TDemoH2Test
{
};

TEST_F(EmailWindows, SetupWritesTheSettingsAndWantsAServer)
{
    TQKEmail email(&config);
    email.SetServer(u"mail.example.com"_s);
    email.SetSystemName(u"SMTP"_s);
    TFormEmailSetup dialog(email);
    EXPECT_EQ(dialog.EditServer->text(), u"mail.example.com"_s);
    EXPECT_TRUE(dialog.RadioSmtp->isChecked());
    // The default state: the POP server can be entered only once its box is ticked.
    EXPECT_FALSE(dialog.Ed_popserver->isEnabled()) << "only with SMTP after POP";
    QTest::mouseClick(dialog.cb_smtpafterpop, Qt::LeftButton);
    EXPECT_TRUE(dialog.Ed_popserver->isEnabled());
    EXPECT_TRUE(dialog.AttachCsv->text().startsWith(u"CSV"_s))
        << dialog.AttachCsv->text().toStdString();

    // Everything but the server is filled in, so that Apply fails for that one reason.
    dialog.EditServer->clear();
    QTest::keyClicks(dialog.EditBenutzer, u"orders"_s);
    QTest::keyClicks(dialog.Ed_Pass, u"s3cret"_s);
    dialog.cbxSSL->setChecked(true);
    // Apply stores the values first and then reports whether they suffice, so false does not mean
    // that nothing was changed.
    EXPECT_FALSE(dialog.Apply()) << "SMTP without a server";
    EXPECT_EQ(email.User(), u"orders"_s) << "the values are written all the same";
    EXPECT_EQ(email.Password(), u"s3cret"_s);
    EXPECT_TRUE(email.SslActive());
    EXPECT_TRUE(email.PopAfterSmtp());
    EXPECT_TRUE(email.SetupDone());

    // MAPI needs no server, so the edit that is still empty no longer stops Apply.
    QTest::mouseClick(dialog.RadioMapi, Qt::LeftButton);
    EXPECT_FALSE(dialog.EditServer->isEnabled());
    EXPECT_TRUE(dialog.Apply());
    EXPECT_EQ(email.GetEmailSystem(), qkdMapi);
}

TEST_F(EmailWindows, SetupPlacesEverySmtpFieldInItsPage)
{
    TQKEmail email(&config);
    TFormEmailSetup dialog(email);
    for (QLineEdit *edit :
        { dialog.EditServer, dialog.EditBenutzer, dialog.Ed_Pass, dialog.Ed_popserver }) {
        QLayout *page = edit->parentWidget()->layout();
        ASSERT_NE(page, nullptr);
        // An edit that has the page as parent but is missing from its layout would give -1.
        EXPECT_GE(page->indexOf(edit), 0) << edit->objectName().toStdString();
    }
}

TEST_F(EmailWindows, PreviewListsTheAttachmentsOnlyWhenThereAreSome)
{
    TQKEmail email(&config);
    TFormEmailShow without(email);
    // The form is never shown, so isVisible would be false in both cases. isHidden tells whether
    // the widget itself was hidden.
    EXPECT_TRUE(without.AttachmentLabel->isHidden());
    EXPECT_TRUE(without.Lbx_Anhang->isHidden());

    email.EmailFiles = { u"/tmp/orders/Bestellung.csv"_s };
    TFormEmailShow with(email);
    EXPECT_FALSE(with.AttachmentLabel->isHidden());
    EXPECT_FALSE(with.Lbx_Anhang->isHidden());
    ASSERT_EQ(with.Lbx_Anhang->count(), 1);
    EXPECT_EQ(with.Lbx_Anhang->item(0)->text(), u"Bestellung.csv"_s);
}

TEST_F(EmailWindows, ImportQuestionAnswers)
{
    const struct {
        int Button;
        int Answer;
    } cases[] = { { 0, mrNo }, { 1, mrYes }, { 2, mrCancel } };
    for (const auto &c : cases) {
        TFormLoadOrderQuestionForm form;
        // The order of this array must match the Button numbers in the cases above.
        QPushButton *buttons[]
            = { form.NewBasketButton, form.CurrentBasketButton, form.CancelButton };
        // The click waits for the event loop that Ask starts, since Ask returns only with an
        // answer.
        QTimer::singleShot(0, &form, [&] { QTest::mouseClick(buttons[c.Button], Qt::LeftButton); });
        EXPECT_EQ(form.Ask(), c.Answer) << c.Button;
    }
    EXPECT_EQ(TFormLoadOrderQuestionForm::AskOrCancel(nullptr), mrCancel)
        << "tests run non-interactively";
}

} // namespace
