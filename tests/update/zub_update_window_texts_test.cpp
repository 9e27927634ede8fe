// Two update windows offscreen over real project and user files: the FTP
// page of the connection dialog when the proxy comes from the system, and the
// texts of the mode-0 report window as the user reads them.

#include "update/widgets/zub_connection_cfg_dialog.h"
#include "update/widgets/zub_update_report_forms.h"

#include "ui/widgets/zub_button_panel.h"

#include "update_test_util.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

using namespace Qt::StringLiterals;
using updatetest::TProjectFiles;

namespace
{

// The dialog is given its own key constant below; the values are prepared and read back through
// this path, so both must name the same place.
const QString FtpKey = u"USER\\Update\\Download\\Ftp"_s;

TEST(ConnectionDialogFtp, TheSystemsProxyTicked_SwitchesTheManualOneOff_AndKeepsItsValues)
{
    const TProjectFiles files;
    {
        // The block closes this configuration before the dialog's one is opened, so the dialog
        // starts from stored values.
        const auto config = files.Open();
        config->WriteBool(FtpKey + u"\\WithProxy"_s, true);
        config->WriteString(FtpKey + u"\\ProxyHost"_s, u"ftpproxy.example"_s);
    }
    const auto config = files.Open();
    TFormConnectionCfg dialog;
    dialog.SetConfig(config.get());
    dialog.SetTarget(UpdateConnectionKey.toString(), umDownload);
    dialog.show();
    // The FTP page is brought to the front so that its check box is shown and laid out when the
    // simulated click arrives.
    dialog.PC_Protocol->setCurrentWidget(dialog.ElTabFtp);
    ASSERT_TRUE(dialog.grp_FtpProxy->isChecked());
    EXPECT_FALSE(dialog.cb_FtpPassive->isEnabled()) << "a manual proxy works passively only";

    // The click goes near the left edge, onto the box itself; the centre of a wide check box can
    // lie beyond its text, where a click does nothing.
    QTest::mouseClick(dialog.cbxAutoProxyFtp, Qt::LeftButton, {}, QPoint(6, 6));
    ASSERT_TRUE(dialog.cbxAutoProxyFtp->isChecked());
    EXPECT_FALSE(dialog.grp_FtpProxy->isEnabled());
    EXPECT_FALSE(dialog.grp_FtpProxy->isChecked()) << "the system's proxy wins";
    EXPECT_TRUE(dialog.cb_FtpPassive->isEnabled());
    QTest::mouseClick(dialog.ButtonPanel->GetButton(btOK), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);

    // Each default is the opposite of the expected value, so a value that was never written fails
    // the test too.
    const auto again = files.Open();
    EXPECT_TRUE(again->ReadBool(FtpKey + u"\\ProxyAutoDetect"_s, false));
    EXPECT_FALSE(again->ReadBool(FtpKey + u"\\WithProxy"_s, true));
    EXPECT_EQ(again->ReadString(FtpKey + u"\\ProxyHost"_s, QString()), u"ftpproxy.example"_s);
}

TEST(UpdateReportTexts, TheWindowShowsItsTextsWithoutTheirMarks)
{
    const TProjectFiles files;
    const auto config = files.Open();
    TFormShowUpdateReport form;
    form.SetConfig(config.get());
    // The form is given no reports; the texts checked here have to be right without them.
    form.SetReports(nullptr);
    EXPECT_EQ(form.windowTitle(), u"Updatereport anzeigen"_s);
    EXPECT_EQ(form.Btn_show->text(), u"Anzeigen"_s);
    EXPECT_EQ(form.btn_Close->text(), u"Abbruch"_s);
    EXPECT_EQ(form.PG_Control->tabText(1), u"Dateiablage"_s);
    // The search covers nested children, so labels on all pages are checked, not only those on the
    // visible one.
    for (const QLabel *label : form.findChildren<QLabel *>())
        EXPECT_FALSE(label->text().startsWith(u"!!"_s)) << label->text().toStdString();
}

} // namespace
