// The small update windows offscreen over real project and user files: the
// connection dialog (proxy values kept, reset to the project's values, cancel),
// the report windows of both update modes, the reminder's question, and the
// fixed-order rules on the user's choice of updates.

#include "update/widgets/zub_ask_for_updates_dlg.h"
#include "update/widgets/zub_connection_cfg_dialog.h"
#include "update/widgets/zub_update_folder_choice.h"
#include "update/widgets/zub_update_report_forms.h"
#include "update/widgets/zub_update_selection.h"
#include "update/zub_installed_updates.h"
#include "update/zub_update_list.h"

#include "ui/widgets/zub_button_panel.h"
#include "ui/widgets/zub_title.h"

#include "update_test_util.h"

#include <QApplication>
#include <QCheckBox>
#include <QDesktopServices>
#include <QDir>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QUrl>

using namespace Qt::StringLiterals;
using updatetest::TProjectFiles;
using zubtest::NamedRow;
using zubtest::RowName;

namespace
{

// Drives the small update windows with real mouse clicks and checks both what they show and what
// ends up in the configuration files. TProjectFiles supplies the project and user files, and
// reopening them after a dialog shows what was really saved. Folder questions, opened report files
// and modal dialogs are answered by hooks: SetUpdateFolderChoice, a URL handler and a timer. The
// last part needs no window and calls the rules for the chosen update numbers directly. Most
// connection settings are addressed below this key.
const QString DownloadKey = u"USER\\Update\\Download"_s;

// Clicks the real button, so the dialog's own OK handling runs, including the saving.
void ClickOk(TQKButtonPanel *panel)
{
    QTest::mouseClick(panel->GetButton(btOK), Qt::LeftButton);
}

// --- the connection dialog --------------------------------------------------------------------

class ConnectionDialog : public ::testing::Test
{
protected:
    // The dialog is set up but not shown. The tests write their values after this and before
    // show(), and the dialog still displays them, so it has to read the settings when it is shown.
    void SetUp() override
    {
        config = files.Open();
        dialog = std::make_unique<TFormConnectionCfg>();
        dialog->SetConfig(config.get());
        dialog->SetTarget(UpdateConnectionKey.toString(), umDownload);
    }

    // The order matters on destruction: the dialog goes first, then the config it points to, then
    // the files below both.
    TProjectFiles files;
    std::unique_ptr<TZubConfigExe> config;
    std::unique_ptr<TFormConnectionCfg> dialog;
};

TEST_F(ConnectionDialog, UncheckedManualProxy_KeepsTheStoredProxyValues)
{
    config->WriteBool(DownloadKey + u"\\Http\\WithProxy"_s, true);
    config->WriteString(DownloadKey + u"\\Http\\ProxyHost"_s, u"proxy.example"_s);
    config->WriteString(DownloadKey + u"\\Http\\ProxyPort"_s, u"3128"_s);
    config->WriteString(DownloadKey + u"\\Http\\ProxyUserId"_s, u"pu"_s);
    // The password is written and read with the encrypting calls, unlike the other proxy values.
    config->WriteEncrypted(DownloadKey + u"\\Http\\ProxyPassword"_s, u"geheim"_s);
    dialog->show();
    ASSERT_TRUE(dialog->Grp_HttpProxy->isChecked());
    EXPECT_EQ(dialog->ed_HttpProxySrv->text(), u"proxy.example"_s);

    // the user unticks the group: the edits empty, the values stay stored
    QTest::mouseClick(dialog->Grp_HttpProxy, Qt::LeftButton, {}, QPoint(12, 8));
    // Makes sure that the click at (12, 8) really hit the group's tick; with another style or
    // layout the rest of the test would say nothing.
    ASSERT_FALSE(dialog->Grp_HttpProxy->isChecked());
    EXPECT_TRUE(dialog->ed_HttpProxySrv->text().isEmpty());
    ClickOk(dialog->ButtonPanel);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);

    // A second config on the same files reads what was saved, not what the first one may still
    // hold in memory.
    const auto again = files.Open();
    // The default is the opposite of the expected value, so a missing entry would fail here. The
    // empty defaults below serve the same purpose.
    EXPECT_FALSE(again->ReadBool(DownloadKey + u"\\Http\\WithProxy"_s, true));
    EXPECT_EQ(
        again->ReadString(DownloadKey + u"\\Http\\ProxyHost"_s, QString()), u"proxy.example"_s);
    EXPECT_EQ(again->ReadString(DownloadKey + u"\\Http\\ProxyPort"_s, QString()), u"3128"_s);
    EXPECT_EQ(again->ReadString(DownloadKey + u"\\Http\\ProxyUserId"_s, QString()), u"pu"_s);
    EXPECT_EQ(
        again->ReadEncrypted(DownloadKey + u"\\Http\\ProxyPassword"_s, QString()), u"geheim"_s);
}

TEST_F(ConnectionDialog, SystemProxy_DisablesTheManualGroup_FileProtocolShowsTheFilePage)
{
    config->WriteInteger(DownloadKey + u"\\Protocol"_s, wpFile);
    config->WriteString(DownloadKey + u"\\File\\Folder"_s, u"/srv/updates"_s);
    config->WriteBool(DownloadKey + u"\\Http\\ProxyAutoDetect"_s, true);
    config->WriteBool(DownloadKey + u"\\Http\\WithProxy"_s, true);
    dialog->show();
    EXPECT_EQ(dialog->PC_Protocol->currentWidget(), dialog->ElTabFile);
    EXPECT_EQ(dialog->ed_Dir->text(), u"/srv/updates"_s);
    EXPECT_FALSE(dialog->Grp_HttpProxy->isEnabled());
    // WithProxy is stored as true, yet the group shows unticked, because ProxyAutoDetect is true
    // as well.
    EXPECT_FALSE(dialog->Grp_HttpProxy->isChecked()) << "the system's proxy wins";
    EXPECT_EQ(dialog->QKTitle->Caption(), u"Konfiguration Download..."_s);
    EXPECT_TRUE(dialog->btnReset->isVisible()) << "the key lies below USER";
    // the pages lie below the title, as wide as the window
    EXPECT_GT(dialog->PC_Protocol->y(), dialog->QKTitle->geometry().bottom());
    // The 20 pixels leave room for the margins of the layout.
    EXPECT_GE(dialog->PC_Protocol->width(), dialog->QKTitle->width() - 20);
}

TEST_F(ConnectionDialog, FolderWithTrailingSeparatorAndPage_AreSavedOnOk)
{
    dialog->show();
    // Nothing else selects the protocol: the page in front when OK is clicked is saved as wpFile.
    dialog->PC_Protocol->setCurrentWidget(dialog->ElTabFile);
    QString asked;
    // Answers the folder question without a window: chosen gets the folder, and true stands for a
    // confirmed choice.
    SetUpdateFolderChoice([&](const QString &title, const QString &, QString &chosen) {
        asked = title;
        chosen = u"/srv/katalog/updates/"_s;
        return true;
    });
    // The button is found as the edit's sibling. click() runs the handler before it returns, so
    // the hook can be removed on the next line; it must not outlive asked, which it holds by
    // reference.
    dialog->ed_Dir->parentWidget()->findChild<QToolButton *>()->click();
    SetUpdateFolderChoice(nullptr);
    EXPECT_EQ(asked, u"Wählen Sie einen Ordner"_s);
    ClickOk(dialog->ButtonPanel);
    const auto again = files.Open();
    EXPECT_EQ(again->ReadInteger(DownloadKey + u"\\Protocol"_s, 0), int(wpFile));
    // The hook returned the folder with a slash at the end; it is stored without one.
    EXPECT_EQ(
        again->ReadString(DownloadKey + u"\\File\\Folder"_s, QString()), u"/srv/katalog/updates"_s);
}

// Shown over its owner, centred on it; on the FTP page the plain-login box
// sits in the access group's form, below the passive-mode box.
TEST_F(ConnectionDialog, CentredOverItsOwner_PlainLoginBoxInTheFtpForm)
{
    QWidget owner;
    owner.setGeometry(200, 150, 500, 400);
    owner.show();
    // Declared after its owner, so it is destroyed first and leaves the owner's child list. The
    // other way round, the owner would delete an object on the stack.
    TFormConnectionCfg placed(&owner);
    placed.SetConfig(config.get());
    placed.SetTarget(UpdateConnectionKey.toString(), umDownload);
    placed.show();
    const QPoint offset = placed.frameGeometry().center() - owner.frameGeometry().center();
    // A few pixels are allowed, since halving odd sizes rounds the two centres differently.
    EXPECT_LE(offset.manhattanLength(), 4) << offset.x() << ',' << offset.y();

    placed.PC_Protocol->setCurrentWidget(placed.ElTabFtp);
    // Lets the page just brought to the front finish its layout; geometry read earlier could be
    // out of date.
    QApplication::processEvents();
    const QRect plain = placed.cb_FtpPlainLogin->geometry();
    EXPECT_GT(plain.top(), placed.cb_FtpPassive->geometry().bottom());
    for (QWidget *other : placed.cb_FtpPlainLogin->parentWidget()->findChildren<QWidget *>(
             Qt::FindDirectChildrenOnly)) {
        // Hidden siblings are skipped, because their geometry need not match anything on the
        // screen.
        if (other != placed.cb_FtpPlainLogin && other->isVisible()) {
            EXPECT_FALSE(other->geometry().intersects(plain)) << other->objectName().toStdString();
        }
    }
}

TEST(ConnectionDialogFiles, ResetShowsTheProjectValues_CancelLeavesTheUserFile)
{
    const TProjectFiles files;
    {
        // the catalogue delivers its update source in the project file
        TZubConfigExe project;
        // The inner scope ends the direct access to the project file before the files are opened
        // together as config.
        ASSERT_TRUE(project.OpenConfigFile(files.ProjectPath, true));
        project.WriteString(DownloadKey + u"\\Http\\URL"_s, u"https://katalog.example/upd"_s);
    }
    const auto config = files.Open();
    config->WriteString(DownloadKey + u"\\Http\\URL"_s, u"https://eigener.example/upd"_s);
    const QString userFile = config->GetUserFileName();
    // Taken after the user's own URL is written, so any later difference comes from the dialog.
    const QByteArray before = zubtest::ReadBytes(userFile);

    TFormConnectionCfg dialog;
    dialog.SetConfig(config.get());
    dialog.SetTarget(UpdateConnectionKey.toString(), umDownload);
    dialog.show();
    EXPECT_EQ(dialog.ed_BasisUrl->text(), u"https://eigener.example/upd"_s);
    QTest::mouseClick(dialog.btnReset, Qt::LeftButton);
    // Reset only changes what the dialog shows. Nothing is stored until OK, which is why Cancel
    // can still leave the user file byte for byte as it was.
    EXPECT_EQ(dialog.ed_BasisUrl->text(), u"https://katalog.example/upd"_s);
    QTest::mouseClick(dialog.ButtonPanel->GetButton(btAbbrechen), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(zubtest::ReadBytes(userFile), before);
    // Read through the config that the dialog used: if the user's values were still left out after
    // the reset, the project's URL would come back here.
    EXPECT_EQ(config->ReadString(DownloadKey + u"\\Http\\URL"_s, QString()),
        u"https://eigener.example/upd"_s)
        << "the user file is on again";
}

// --- the report windows -----------------------------------------------------------------------

// Catches what the windows open through the desktop.
class TOpened : public QObject
{
    Q_OBJECT

public:
    // Qt calls the handler by its name, so open has to be a slot known to the meta-object. That is
    // why the class needs Q_OBJECT and the .moc include at the end.
    TOpened() { QDesktopServices::setUrlHandler(u"file"_s, this, "open"); }
    ~TOpened() override { QDesktopServices::unsetUrlHandler(u"file"_s); }
    QStringList files;

public Q_SLOTS:
    // Only collects the paths, so the tests can count what would have been opened without starting
    // a browser.
    void open(const QUrl &url) { files += url.toLocalFile(); }
};

TEST(UpdateReportNew, ListsEverySubFolder_ADashWithoutReport_OpensTheChecked)
{
    const TProjectFiles files;
    const auto config = files.Open();
    const QString reports = GetUpdateReportsFolder(*config);
    zubtest::WriteBytes(reports + u"/7/UpdateReport.html"_s, "<html>7</html>");
    QDir().mkpath(reports + u"/8"_s);

    TFormShowUpdateReportNew form;
    form.SetConfig(config.get());
    // Only 7 is passed as an update, but the grid lists 8 too: the rows come from the folders on
    // disk.
    form.SetUpdates({ u"7"_s });
    form.show();
    QTableWidget *grid = form.gridReports;
    ASSERT_EQ(grid->rowCount(), 2);
    EXPECT_TRUE(grid->updatesEnabled()) << "the filled list is painted";
    // Looks rows up by number, so the test does not depend on the order of the grid.
    QMap<QString, int> rows;
    for (int row = 0; row < 2; ++row)
        rows[grid->item(row, 0)->text()] = row;
    // Has to come before the lookups below: operator[] of a QMap would add a missing key with row
    // 0 and quietly check the wrong row.
    ASSERT_TRUE(rows.contains(u"7"_s) && rows.contains(u"8"_s));
    EXPECT_EQ(grid->item(rows[u"8"_s], 1)->text(), u"-"_s);
    EXPECT_EQ(grid->item(rows[u"8"_s], 2)->text(), u"-"_s);
    EXPECT_NE(grid->item(rows[u"7"_s], 1)->text(), u"-"_s);
    EXPECT_NE(grid->item(rows[u"7"_s], 2)->text(), u"-"_s);

    TOpened opened;
    grid->item(rows[u"7"_s], 0)->setCheckState(Qt::Checked);
    grid->item(rows[u"8"_s], 0)->setCheckState(Qt::Checked);
    QTest::mouseClick(form.btnShow, Qt::LeftButton);
    ASSERT_EQ(opened.files.size(), 1) << "folder 8 holds no report";
    EXPECT_TRUE(opened.files.first().endsWith(u"UpdateReports/7/UpdateReport.html"_s));

    // a double click on the row's date opens its report; the dates are not edited
    const QPoint date = grid->visualItemRect(grid->item(rows[u"7"_s], 1)).center();
    // The item's rectangle is in viewport coordinates, so the clicks go to the viewport and not to
    // the grid.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, date);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, date);
    // One file from the button and one from the double click; the single click before it opened
    // nothing.
    EXPECT_EQ(opened.files.size(), 2);
    // A cell being edited would show up as a visible line edit inside the grid.
    const QList<QLineEdit *> editors = grid->findChildren<QLineEdit *>();
    EXPECT_TRUE(
        std::none_of(editors.begin(), editors.end(), [](QLineEdit *e) { return e->isVisible(); }));
}

TEST(UpdateReportNew, TheSameExtraFolderAgain_ChangesNothing_ANewOneIsStored)
{
    const TProjectFiles files;
    const auto config = files.Open();
    const QString store = zubtest::NewFolder();
    config->WriteFileName(DestUpdateReportFolderKey.toString(), store);
    TFormShowUpdateReportNew form;
    form.SetConfig(config.get());
    form.SetUpdates({});
    // The stored folder with a slash added, which has to count as the same folder.
    QString answer = store + u'/';
    SetUpdateFolderChoice([&](const QString &, const QString &, QString &chosen) {
        chosen = answer;
        return true;
    });
    // Changed behind the form's back as a marker: if the form stored its folder again, "/anders"
    // would be overwritten.
    config->WriteFileName(DestUpdateReportFolderKey.toString(), u"/anders"_s);
    QTest::mouseClick(form.btnExtraDir, Qt::LeftButton);
    EXPECT_EQ(config->ReadFileName(DestUpdateReportFolderKey.toString(), QString()), u"/anders"_s)
        << "the same folder is not stored again";

    // The hook holds answer by reference, so it gives the new folder on the next click without
    // being set again.
    answer = zubtest::NewFolder();
    QTest::mouseClick(form.btnExtraDir, Qt::LeftButton);
    SetUpdateFolderChoice(nullptr);
    EXPECT_EQ(form.ExtraFolder(), answer);
    EXPECT_EQ(
        QDir::cleanPath(config->ReadFileName(DestUpdateReportFolderKey.toString(), QString())),
        QDir::cleanPath(answer));
}

TEST(UpdateReport, WithoutStore_OpensOnTheStoragePage_ShowDisabled)
{
    const TProjectFiles files;
    const auto config = files.Open();
    TFormShowUpdateReport form;
    form.SetConfig(config.get());
    // No reports of a run and no store: there is nothing to list, so the storage page comes first.
    form.SetReports(nullptr);
    EXPECT_FALSE(form.Configured());
    EXPECT_EQ(form.PG_Control->currentWidget(), form.tsh_Config);
    EXPECT_FALSE(form.Btn_show->isEnabled());
}

// After a run, without a store: the run's reports are listed where the
// update left them and open from there; the list page can be chosen, and
// nothing is stored.
TEST(UpdateReport, WithoutStore_TheRunsReportsAreListedAndOpen)
{
    const TProjectFiles files;
    const auto config = files.Open();
    const QString unpacked = zubtest::NewFolder();
    zubtest::WriteBytes(unpacked + u"/UpdateReport.html"_s, "<html>9</html>");
    const QString withoutReport = zubtest::NewFolder();
    // Maps an update number to the folder it was unpacked into. Update 10 has no report there, so
    // the list shows one entry and not two.
    const QMap<QString, QString> run { { u"9"_s, unpacked }, { u"10"_s, withoutReport } };

    TFormShowUpdateReport form;
    form.SetConfig(config.get());
    // Passed by pointer; run is declared before the form and therefore outlives it.
    form.SetReports(&run);
    EXPECT_FALSE(form.Configured());
    EXPECT_EQ(form.PG_Control->currentWidget(), form.tsh_ShowReport);
    EXPECT_TRUE(form.Btn_show->isEnabled());
    ASSERT_EQ(form.Lbx_Reports->count(), 1);
    EXPECT_EQ(form.Lbx_Reports->item(0)->text(), u"update/9"_s);
    // the storage page and back: the list stays choosable
    form.PG_Control->setCurrentWidget(form.tsh_Config);
    form.PG_Control->setCurrentWidget(form.tsh_ShowReport);
    EXPECT_EQ(form.PG_Control->currentWidget(), form.tsh_ShowReport);

    TOpened opened;
    form.Lbx_Reports->item(0)->setCheckState(Qt::Checked);
    QTest::mouseClick(form.Btn_show, Qt::LeftButton);
    ASSERT_EQ(opened.files.size(), 1);
    // Opened from the unpacked folder itself, since without a store there is no copy.
    EXPECT_EQ(
        QDir::cleanPath(opened.files.first()), QDir::cleanPath(unpacked + u"/UpdateReport.html"_s));
    EXPECT_TRUE(config->ReadFileName(DestUpdateReportFolderKey.toString(), QString()).isEmpty());
}

TEST(UpdateReport, AStoreTakesTheReportsOfTheRun_AndListsThem)
{
    const TProjectFiles files;
    const auto config = files.Open();
    const QString store = zubtest::NewFolder();
    config->WriteFileName(DestUpdateReportFolderKey.toString(), store);
    const QString unpacked = zubtest::NewFolder();
    zubtest::WriteBytes(unpacked + u"/UpdateReport.html"_s, "<html>9</html>");
    zubtest::WriteBytes(unpacked + u"/bild.png"_s, "png");
    const QMap<QString, QString> run { { u"9"_s, unpacked } };

    TFormShowUpdateReport form;
    form.SetConfig(config.get());
    form.SetReports(&run);
    EXPECT_TRUE(form.Configured());
    EXPECT_EQ(form.PG_Control->currentWidget(), form.tsh_ShowReport);
    // The files are already in the store after SetReports, without a click. The picture comes
    // along with the report, below update/<number>.
    EXPECT_TRUE(QFileInfo::exists(store + u"/update/9/UpdateReport.html"_s));
    EXPECT_TRUE(QFileInfo::exists(store + u"/update/9/bild.png"_s));
    ASSERT_EQ(form.Lbx_Reports->count(), 1);
    EXPECT_EQ(form.Lbx_Reports->item(0)->text(), u"update/9"_s);

    TOpened opened;
    form.Lbx_Reports->item(0)->setCheckState(Qt::Checked);
    QTest::mouseClick(form.Btn_show, Qt::LeftButton);
    ASSERT_EQ(opened.files.size(), 1);
    // The unpacked path has no update/9 in it, so this ending proves that the copy in the store
    // was opened.
    EXPECT_TRUE(opened.files.first().endsWith(u"update/9/UpdateReport.html"_s));
}

// --- the reminder's question ------------------------------------------------------------------

struct AskRow {
    const char *name;
    bool boxShown;
    bool ticked;
    bool ok;
    // 0 for cancel, 1 for search now, 2 for only resetting the schedule.
    int answer;
};

class AskForUpdatesTable : public ::testing::TestWithParam<AskRow>
{
};

TEST_P(AskForUpdatesTable, Answer)
{
    const AskRow &row = GetParam();
    // AskForUpdates blocks until its dialog closes, so the clicks are queued beforehand. The timer
    // fires inside the dialog's own event loop, where the dialog is the active modal widget.
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<TfrmAskForUpdatesDlg *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->Cb_ResetTimeSlice->isVisible(), row.boxShown);
        // the texts in the user's language
        EXPECT_EQ(dialog->windowTitle(), u"Update Manager"_s);
        EXPECT_EQ(dialog->findChild<QGroupBox *>()->title(), u"Update"_s);
        EXPECT_EQ(dialog->Cb_ResetTimeSlice->text(), u"nur Zeitplan neu setzen"_s);
        // A hidden box can be ticked as well. The row TickedButHiddenBox uses this: it expects 1
        // and not 2, because the tick counts only while the box is shown.
        dialog->Cb_ResetTimeSlice->setChecked(row.ticked);
        // The last step in the callback, because it closes the dialog and lets AskForUpdates
        // return.
        QTest::mouseClick(
            dialog->ButtonPanel->GetButton(row.ok ? btOK : btAbbrechen), Qt::LeftButton);
    });
    EXPECT_EQ(AskForUpdates(nullptr, row.boxShown), row.answer);
}

INSTANTIATE_TEST_SUITE_P(Rows, AskForUpdatesTable,
    ::testing::Values(AskRow { "CancelWithTickedBox", true, true, false, 0 },
        AskRow { "CancelWithoutBox", false, false, false, 0 },
        AskRow { "OkSearchesNow", true, false, true, 1 },
        AskRow { "OkWithTickedBox", true, true, true, 2 },
        AskRow { "TickedButHiddenBox", false, true, true, 1 }),
    RowName);

// --- the fixed-order rules --------------------------------------------------------------------

class SelectionRules : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The configured catalogue is KAT1. Updates 3 to 6 of the list belong to it, while 9
        // belongs to another one, which the test about a foreign catalogue needs.
        config = files.Open();
        config->WriteString(u"VIEWER\\Kennung"_s, u"KAT1"_s);
        QDir().mkpath(listFolder);
        zubtest::WriteBytes(listFolder + u"/update.txt"_s,
            "Nr\tKat\tDatum\tText\tZip\tda\tTyp\r\n"
            "3\tKAT1\t20240101\tdrei\t\t1\tD\r\n"
            "4\tKAT1\t20240102\tvier\t\t1\tD\r\n"
            "5\tKAT1\t20240103\tfuenf\t\t1\tD\r\n"
            "6\tKAT1\t20240104\tsechs\t\t1\tD\r\n"
            "9\tANDERS\t20240105\tneun\t\t1\tD\r\n");
        updates.Folder = listFolder;
        ASSERT_TRUE(updates.Load());
    }

    TProjectFiles files;
    std::unique_ptr<TZubConfigExe> config;
    QString listFolder = zubtest::NewFolder();
    TZubUpdates updates;
};

TEST_F(SelectionRules, FixedOrder)
{
    // The last installed update is 3, so each chosen number has to be higher. 6 and 4 pass
    // although they are unsorted and 5 is left out; 3 and 4 fail because of the 3. An empty choice
    // is refused.
    QStringList installed { u"1"_s, u"2"_s, u"3"_s };
    EXPECT_TRUE(zubupdate::CheckOrder(*config, updates, { u"6"_s, u"4"_s }, installed))
        << "a gap is allowed";
    EXPECT_FALSE(zubupdate::CheckOrder(*config, updates, { u"3"_s, u"4"_s }, installed))
        << "3 is installed";
    EXPECT_FALSE(zubupdate::CheckOrder(*config, updates, {}, installed));
    // A named variable, because CheckOrder may change the list it is given.
    QStringList none;
    EXPECT_TRUE(zubupdate::CheckOrder(*config, updates, { u"5"_s }, none));
}

TEST_F(SelectionRules, LastInstalledOfAnotherCatalogue_ClearsTheInstalledList)
{
    QStringList installed { u"3"_s, u"9"_s };
    // Stored as well as passed, so that clearing can be seen in both places.
    config->WriteStrings(InstalledUpdatesKey.toString(), installed);
    // The last installed number is 9, of catalogue ANDERS. Compared with it, 4 would be too low;
    // since the configured catalogue is KAT1, the old numbers no longer count and the list starts
    // afresh.
    EXPECT_TRUE(zubupdate::CheckOrder(*config, updates, { u"4"_s }, installed))
        << "any first number is accepted";
    EXPECT_TRUE(installed.isEmpty());
    EXPECT_TRUE(config->ReadStrings(InstalledUpdatesKey.toString()).isEmpty());
    EXPECT_EQ(config->ReadString(u"USER\\Update\\AktUpdCdId"_s, QString()), u"KAT1"_s);
}

TEST_F(SelectionRules, NaturalOrderOfInstalledNumbers)
{
    // "10" after "9": the last installed update is 10, so 10 itself is refused
    QStringList installed { u"10"_s, u"9"_s };
    EXPECT_FALSE(zubupdate::CheckOrder(*config, updates, { u"10"_s }, installed));
    // Compared as text, "11" would sort before "9" and be refused. Neither 10 nor 11 is in
    // update.txt, so a number does not have to be listed to pass.
    EXPECT_TRUE(zubupdate::CheckOrder(*config, updates, { u"11"_s }, installed));
}

struct SingleRow {
    const char *name;
    // The pending updates, in any order; the rule sorts them by number itself.
    QStringList notInstalled;
    QStringList checked;
    bool accepted;
};

class NextSingleTable : public ::testing::TestWithParam<SingleRow>
{
};

TEST_P(NextSingleTable, Rule)
{
    // The checked numbers have to be the first pending ones without a gap. Of 4, 5 and 6, checking
    // 5 and 4 passes, while 4 and 6 fails because 5 is skipped. With 10 and 9 pending, 9 comes
    // first.
    EXPECT_EQ(zubupdate::CheckNextSingle(GetParam().notInstalled, GetParam().checked),
        GetParam().accepted);
}

INSTANTIATE_TEST_SUITE_P(Rows, NextSingleTable,
    ::testing::Values(SingleRow { "NextOne", { u"5"_s, u"4"_s }, { u"4"_s }, true },
        SingleRow { "SkipsTheNext", { u"4"_s, u"5"_s }, { u"5"_s }, false },
        SingleRow { "TwoInTurn", { u"4"_s, u"5"_s, u"6"_s }, { u"5"_s, u"4"_s }, true },
        SingleRow { "GapInTheMiddle", { u"4"_s, u"5"_s, u"6"_s }, { u"4"_s, u"6"_s }, false },
        SingleRow { "NaturalOrder", { u"10"_s, u"9"_s }, { u"9"_s }, true },
        SingleRow { "NothingChecked", { u"4"_s }, {}, false }),
    RowName);

} // namespace

#include "zub_update_dialogs_test.moc"
