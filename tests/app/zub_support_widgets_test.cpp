// The windows of the support tools, offscreen, over a real project file and
// the program database object on the in-memory driver: the reset dialog, the
// system information grid with its link actions, the plug-in information
// window and the support tool's buttons, saving and zip.

#include "app/widgets/zub_reset_user_cfg_form.h"
#include "app/widgets/zub_support_form.h"
#include "app/widgets/zub_system_info_form.h"

#include "catalogue/zub_dbs_database.h"
#include "catalogue/zub_filter.h"
#include "config/zub_user_settings.h"
#include "foundation/system/zub_personal_dir.h"
#include "ui/widgets/zub_button_panel.h"
#include "ui/widgets/zub_string_grid.h"
#include "ui/zub_grid_model.h"

#include "config_test_util.h"
#include "zub_dbs_exe_fixture.h"

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>

using namespace Qt::StringLiterals;

namespace
{

using zubdbstest::TMemoryDatabase;
using zubdbstest::TMemoryDriver;

// Ties the project to the test's driver: the same name is registered with the registry, written to
// DATABASE\TYP and unregistered in TearDown. All three must agree.
const QString kKind = u"MemorySupport"_s;

// The memory driver with the capability of a search index in the database.
class IndexMemoryDriver : public TMemoryDriver
{
public:
    using TMemoryDriver::TMemoryDriver;
    // Adds its bit to the set of the base class, so the memory driver's other capabilities remain.
    quint8 GetCapabilities() const override
    {
        return TMemoryDriver::GetCapabilities() | DriverCapability::SearchIndexInDatabase;
    }
};

// A main window stand-in that owns the configuration, database and user
// settings of a small project.
class SupportWidgetsTest : public testing::Test
{
protected:
    // The order matters. The driver is registered before anything connects, the project file is
    // written before it is opened, and the tables are created from the project's dictionary before
    // the connection is made. The user settings come last, as they need the opened configuration.
    // A failed ASSERT ends SetUp early; googletest then leaves out the test body but still runs
    // TearDown.
    void SetUp() override
    {
        db = std::make_shared<TMemoryDatabase>();
        // The factory holds a shared pointer, so every driver made from it works on the same
        // memory database. Tables survive a disconnect, and the test sees the calls of all drivers
        // in one list.
        TZubDbsDriverRegistry::RegisterDriver(
            kKind, [database = db] { return std::make_unique<IndexMemoryDriver>(database); });
        folder = zubtest::NewFolder();
        // Set before the user file is opened, so that the personal folder lies inside the test's
        // own folder.
        hooks.personalDir = folder + u"/personal"_s;
        projectPath = folder + u"/katalog.qkk"_s;
        configtest::ChangeInBatch<TZubConfigXMLFast>(projectPath, [](TZubConfigXMLFast &project) {
            project.WriteString(u"DATABASE\\TYP"_s, kKind);
            project.WriteString(u"DATABASE\\Version"_s, u"4.3"_s);
            project.WriteInteger(u"DATABASE\\Suche\\SucheStrategy"_s, 3);
            project.WriteString(u"VIEWER\\Kennung"_s, u"DEMO-CAT"_s);
            project.WriteBool(u"VIEWER\\MitKennung"_s, true);
            project.WriteStrings(u"VIEWER\\AuxCdIdentifier"_s, { u"Disc 1"_s, u"Disc 2"_s });
            // The project's value. SetUp later stores 500 as the user's own, so a reset shows as a
            // return from 500 to 222.
            project.WriteInteger(
                u"VIEWER\\UserSettings\\TreeImagePartsListSettings\\PixelTree"_s, 222);
            project.WriteAttribute(u"DATABASE\\SNRFilter"_s, u"Count"_s, u"1"_s);
            project.WriteAttribute(u"DATABASE\\SNRFilter\\Filter0"_s, u"Art"_s, u"1"_s);
            project.WriteString(u"DATABASE\\SNRFilter\\Filter0\\Filtername"_s, u"Serie"_s);
        });
        ASSERT_TRUE(config.OpenConfigFile(projectPath, true));
        ASSERT_TRUE(config.OpenUserFile());
        // The reference is kept in a local for as long as the plain dictionary pointer taken from
        // it is in use.
        const IRefZubDataBaseDescription ref = config.GetDataBaseDescriptionRef();
        const TZubDataBaseDescription *dictionary = ref->GetDescription();
        for (int i = 0; i < dictionary->TableCount(); ++i)
            db->CreateFromDictionary(*dictionary->GetTable(i));
        dbs.SetConfig(&config);
        dbs.SetConnected(true);
        ASSERT_TRUE(dbs.IsConnected());
        settings.Load(config);
        // Saved and not just set, so the differing value is in the user's configuration too and a
        // reset has something to remove.
        settings.SetInteger(UserSetting::PixelTree, 500);
        settings.Save(config);

        // The form gets plain pointers to fixture members. It owns none of them and has to be gone
        // before they are.
        main = std::make_unique<TZubForm>();
        main->setWindowTitle(u"Katalog & Teile"_s);
        main->SetConfig(&config);
        main->SetDbs(&dbs);
        main->SetUserSettings(&settings);
    }

    // Takes things down in reverse: first the form that points to the rest, then the connection,
    // then the driver kind it was made from. The two handlers are global and capture locals of the
    // finished test by reference, so leaving them set would let a later test call into dead
    // variables.
    void TearDown() override
    {
        main.reset();
        dbs.SetConnected(false);
        TZubDbsDriverRegistry::Unregister(kKind);
        SetCreateSearchIndexHandler({});
        SetSupportMailSender({});
    }

    // The plain texts of a grid row.
    static QStringList RowTexts(TQKStringGrid *grid, int row)
    {
        QStringList texts;
        // Reads property, value and link text. No-break spaces become ordinary ones so that the
        // expected texts can be written with plain blanks.
        for (int column = 0; column < 3; ++column)
            texts.append(grid->GetCellText(row, column, true).replace(QChar(0xA0), u' '));
        return texts;
    }
    // Compares the first column exactly and returns the first match, or -1 when no row has that
    // property.
    static int RowOf(TQKStringGrid *grid, const QString &property)
    {
        for (int row = 0; row < grid->RowCount(); ++row)
            if (RowTexts(grid, row).at(0) == property)
                return row;
        return -1;
    }

    // Declared first and therefore destroyed last, after the configuration and the database
    // object.
    configtest::RecordingHooks hooks;
    std::shared_ptr<TMemoryDatabase> db;
    QString folder;
    QString projectPath;
    TZubConfigExe config;
    TZubDbsExe dbs;
    TZubUserSettings settings;
    std::unique_ptr<TZubForm> main;
};

// --- reset of user settings ---------------------------------------------------------------

TEST_F(SupportWidgetsTest, ResetDialogOffersOkOnlyWithABoxTicked)
{
    // Both boxes start ticked. The button follows each change: one tick left is enough, none
    // disables OK, and ticking either again brings it back.
    TFromUpdateUserCfg dialog(main.get());
    TQKControlButton *ok = dialog.ButtonPanel()->GetButton(btOK);
    ASSERT_NE(ok, nullptr);
    EXPECT_TRUE(ok->isEnabled());
    dialog.UserSettingsBox()->setChecked(false);
    EXPECT_TRUE(ok->isEnabled());
    dialog.OtherSettingsBox()->setChecked(false);
    EXPECT_FALSE(ok->isEnabled());
    dialog.OtherSettingsBox()->setChecked(true);
    EXPECT_TRUE(ok->isEnabled());
    EXPECT_EQ(dialog.HelpContext(), 5000);
    dialog.show();
    // The main window's title is "Katalog & Teile"; the dialog shows it with the ampersand
    // doubled. The title is read after show.
    EXPECT_EQ(dialog.windowTitle(), u"Katalog && Teile"_s);
}

TEST_F(SupportWidgetsTest, ResetDialogInAuthoringModeOffersTheColumnsOnly)
{
    // Set before the dialog is constructed, since the boxes are compared without any further step.
    config.SetAuthoringMode(true);
    TFromUpdateUserCfg dialog(main.get());
    // isHidden tells an explicit hide even though the dialog is not shown. The box must be
    // unticked as well, or OK would still reset what the user cannot see.
    EXPECT_TRUE(dialog.OtherSettingsBox()->isHidden());
    EXPECT_FALSE(dialog.OtherSettingsBox()->isChecked());
    config.SetAuthoringMode(false);
}

TEST_F(SupportWidgetsTest, ResetDialogOkResetsReopensAndRefreshes)
{
    TFromUpdateUserCfg dialog(main.get());
    int refreshed = 0;
    dialog.OnSettingsChanged = [&] { ++refreshed; };
    // Leaves only the user settings to reset, the part that holds the 500 stored by SetUp.
    dialog.OtherSettingsBox()->setChecked(false);
    // Drops the calls made by SetUp, so that a "close" found below can only come from the reset.
    db->Calls.clear();
    dialog.BtnOkClick();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(refreshed, 1);
    EXPECT_EQ(settings.GetInteger(UserSetting::PixelTree), 222);
    EXPECT_TRUE(dbs.IsConnected());
    EXPECT_TRUE(db->Calls.contains(u"close"_s));
    // "close" is somewhere in the list and "open" is last, so the database was closed for the
    // reset and connected again afterwards.
    EXPECT_EQ(db->Calls.constLast(), u"open"_s);
}

// --- system information ---------------------------------------------------------------------

TEST_F(SupportWidgetsTest, SystemInfoWithoutActionsHidesTheLinkColumn)
{
    // Without a connection there is no link to offer, although the driver has the capability. The
    // values from the project file are shown all the same.
    dbs.SetConnected(false);
    TFormSystemInfo window(main.get());
    TQKStringGrid *grid = window.Grid();
    EXPECT_TRUE(grid->isColumnHidden(2));
    EXPECT_TRUE(window.Actions().isEmpty());
    const int id = RowOf(grid, u"Katalogkennung"_s);
    ASSERT_GE(id, 0);
    EXPECT_EQ(RowTexts(grid, id).at(1), u"DEMO-CAT"_s);
    EXPECT_EQ(RowTexts(grid, RowOf(grid, u"Datenbankversion"_s)).at(1), u"4.3"_s);
    // The two entries of the project's list share one cell, joined by CR LF.
    EXPECT_EQ(
        RowTexts(grid, RowOf(grid, u"Zusätzliche Information"_s)).at(1), u"Disc 1\r\nDisc 2"_s);
    EXPECT_EQ(RowTexts(grid, RowOf(grid, u"Suchindex"_s)).at(1), u"ungültig"_s);
    EXPECT_EQ(grid->GridModel()->headerData(0, Qt::Horizontal).toString(), u"Eigenschaft"_s);
}

TEST_F(SupportWidgetsTest, SearchIndexLinkBuildsTheIndexAndTheRowShowsItAtOnce)
{
    int built = 0;
    // Stands in for the real building of the index and only writes the key that marks it as valid.
    // It goes through the same database object that the window was given, so the refill reads the
    // new value.
    SetCreateSearchIndexHandler([&](QWidget *, int mode) {
        EXPECT_EQ(mode, 1);
        ++built;
        dbs.WriteKeyValue(u"SearchIndexKey"_s, u"Valid"_s);
    });
    TFormSystemInfo window(main.get());
    TQKStringGrid *grid = window.Grid();
    EXPECT_FALSE(grid->isColumnHidden(2));
    ASSERT_EQ(window.Actions().size(), 1);
    const int row = RowOf(grid, u"Suchindex"_s);
    // The extra parentheses keep the commas of the list from being taken as separate macro
    // arguments.
    EXPECT_EQ(RowTexts(grid, row),
        (QStringList { u"Suchindex"_s, u"ungültig"_s, u"Suchindex erzeugen..."_s }));

    // The id is read from the current action each time. The click makes new actions, so an action
    // pointer kept from before must not be used after it.
    window.GridLinkClick(window.Actions().constFirst()->LinkId());
    EXPECT_EQ(built, 1);
    // The row is looked up again instead of using the old index, because the click filled the grid
    // anew.
    EXPECT_EQ(RowTexts(grid, RowOf(grid, u"Suchindex"_s)).at(1), u"gültig"_s);
    // The actions were made anew with the fill.
    ASSERT_EQ(window.Actions().size(), 1);
    // An id that belongs to no action is ignored: the count stays at 1.
    window.GridLinkClick(u"no such link"_s);
    EXPECT_EQ(built, 1);
}

TEST_F(SupportWidgetsTest, ExtendedInformationButtonOpensTheSupportTool)
{
    TFormSystemInfo window(main.get());
    QWidget *opened = nullptr;
    // The window passes itself as the owner, which lets the tool be opened on top of it.
    window.OnShowSupportTool = [&](QWidget *owner) { opened = owner; };
    TQKControlButton *button = window.ButtonPanel()->GetButtonByName(u"ExtInfo"_s);
    ASSERT_NE(button, nullptr);
    button->click();
    EXPECT_EQ(opened, &window);
}

// --- plug-in information ----------------------------------------------------------------------

TEST_F(SupportWidgetsTest, PluginInfoShowsCompanionsAndSavesTheList)
{
    const QString plugins = zubtest::NewFolder();
    // Empty files are enough to list, as companions are found by name: ZubPlugA with "_lang_" and
    // a language added. Being empty they also carry no version.
    for (const QString &name : { u"ZubPlugA.so"_s, u"ZubPlugA_lang_de.so"_s,
             u"ZubPlugA_lang_fr.so"_s, u"ZubPlugB.so"_s }) {
        QFile file(plugins + u'/' + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    TFormPluginInfo window(main.get(), plugins + u"/ZubPlugA.so"_s);
    // Replaces the real list of plug-ins with two paths in the test's folder. It is set before
    // show, so the list is already filled from it when the rows are counted.
    window.PluginPaths = [&] {
        return QStringList { plugins + u"/ZubPlugA.so"_s, plugins + u"/ZubPlugB.so"_s };
    };
    window.show();
    TQKStringGrid *grid = window.Grid();
    // One top row with its two companions below it. The top row starts expanded.
    ASSERT_EQ(grid->RowCount(), 3);
    EXPECT_TRUE(grid->isExpanded(grid->IndexOfRow(0)));
    EXPECT_EQ(grid->GetCellText(1, 2, true), u"ZubPlugA_lang_de.so"_s);
    // Files without a version: none differs from the German pack.
    EXPECT_FALSE(grid->IndexOfRow(2).data(Qt::ForegroundRole).isValid());

    // A companion of another version than the German pack is drawn red.
    window.ReadVersion
        = [](const QString &path) { return path.endsWith(u"_fr.so"_s) ? u"6.0"_s : u"6.1"_s; };
    // The new version reader has an effect only with a refill. It gives the German pack 6.1 and
    // the French one 6.0, so row 1 keeps the default colour and row 2 turns red.
    window.FillPluginInfo();
    EXPECT_FALSE(grid->IndexOfRow(1).data(Qt::ForegroundRole).isValid());
    EXPECT_EQ(grid->IndexOfRow(2).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));

    const QString saved = folder + u"/plugins.txt"_s;
    // Takes the place of the file dialog: the name goes back through the reference, and true means
    // the user confirmed.
    window.AskSaveFileName = [&](QString &fileName) {
        fileName = saved;
        return true;
    };
    window.btnSaveClick();
    QFile file(saved);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Splitting at the line feed leaves the carriage return on each line, hence the "\r" in the
    // expected header. Four lines that each end in CR LF give five parts, the last one empty.
    const QList<QByteArray> lines = file.readAll().split('\n');
    ASSERT_EQ(lines.size(), 5); // header, three rows, the end after the last CR LF
    EXPECT_EQ(lines.at(0), QByteArray("Name\tVersion\tDatei\r"));
    EXPECT_TRUE(lines.at(2).startsWith(" + ZubPlugA_lang_de.so\t"));
    EXPECT_TRUE(lines.at(3).startsWith(" + ZubPlugA_lang_fr.so\t"));
}

// --- the support tool ---------------------------------------------------------------------------

TEST_F(SupportWidgetsTest, SupportToolCollectsAndSavesWhatItShows)
{
    TFormSupport tool(main.get());
    EXPECT_TRUE(tool.GetDataButton()->isEnabled());
    EXPECT_FALSE(tool.CancelButton()->isEnabled());
    const QString install = zubtest::NewFolder();
    // Closed again before the tool runs, so the six bytes are on disk when the folder is listed.
    QFile program(install + u"/zubviewer"_s);
    ASSERT_TRUE(program.open(QIODevice::WriteOnly));
    program.write("binary");
    program.close();
    tool.InstallDirEdit()->setText(install);
    tool.CrcBox()->setChecked(false);
    // Returns only when the collecting is done, so the buttons are back in their idle state and
    // the report is complete on the next lines.
    tool.BtnDoItClick();
    EXPECT_TRUE(tool.GetDataButton()->isEnabled());
    EXPECT_FALSE(tool.CancelButton()->isEnabled());
    const QStringList lines = tool.ReportLines();
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_TRUE(lines.constFirst().startsWith(u"Date/Time: "_s));
    // The files of the installation folder end the report, so the single file there is the last
    // line. Its six bytes show as 0kB.
    EXPECT_TRUE(lines.constLast().startsWith(u"      zubviewer:  "_s));
    EXPECT_TRUE(lines.constLast().endsWith(u", 0kB"_s));

    const QString saved = folder + u"/report.txt"_s;
    // Checks the extension the tool asks for as well as supplying the name; a text report must ask
    // for txt.
    tool.AskSaveFileName = [&](const QString &, const QString &extension, QString &fileName) {
        EXPECT_EQ(extension, u"txt"_s);
        fileName = saved;
        return true;
    };
    tool.BtnSaveClick();
    QFile file(saved);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // FF FE is the byte order mark of UTF-16 with the low byte first.
    EXPECT_EQ(bytes.left(2), QByteArray("\xFF\xFE", 2));
    // Nine characters take 18 bytes. The length is given because the text contains zero bytes, at
    // which a plain C string would end.
    EXPECT_EQ(bytes.mid(2, 18), QByteArray("D\0a\0t\0e\0/\0T\0i\0m\0e\0", 18));
}

TEST_F(SupportWidgetsTest, EmailGoesThroughTheRegisteredSenderWithTheZip)
{
    const QString install = zubtest::NewFolder();
    QFile log(install + u"/Uninstall.log"_s);
    ASSERT_TRUE(log.open(QIODevice::WriteOnly));
    log.write("uninstall");
    log.close();
    TFormSupport tool(main.get());
    // Given with a slash at the end here and without one in the next test. The zip must hold the
    // bare file name in both cases.
    tool.InstallDirEdit()->setText(install + u"/"_s);
    TSupportMail sent;
    QStringList zipped;
    // The attachment is examined inside the sender, because the tool deletes the temporary zip
    // before btnEmailClick returns. Returning true reports the mail as sent.
    SetSupportMailSender([&](const TSupportMail &mail) {
        sent = mail;
        QProcess unzip;
        // The option -Z1 prints just the entry names, one to a line. The unzip program has to be
        // installed where the tests run; -1 waits for it without a time limit.
        unzip.start(u"unzip"_s, { u"-Z1"_s, mail.Attachment });
        EXPECT_TRUE(unzip.waitForFinished(-1));
        zipped = QString::fromUtf8(unzip.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
        return true;
    });
    tool.btnEmailClick();
    EXPECT_EQ(sent.Recipient, QString::fromUtf16(kDefaultSupportEmail));
    EXPECT_EQ(sent.Subject, u"Vandrel Support-Tool results"_s);
    EXPECT_EQ(zipped, QStringList { u"Uninstall.log"_s });
    // The temporary zip is gone afterwards.
    EXPECT_FALSE(QFile::exists(sent.Attachment));
}

TEST_F(SupportWidgetsTest, EmailWithoutMailSystemSavesTheZipForTheUser)
{
    const QString install = zubtest::NewFolder();
    QFile log(install + u"/Uninstall.log"_s);
    ASSERT_TRUE(log.open(QIODevice::WriteOnly));
    log.write("uninstall");
    log.close();
    // No sender is registered in this test, which is what sends the tool to the file dialog.
    TFormSupport tool(main.get());
    tool.InstallDirEdit()->setText(install);
    const QString target = folder + u"/support.zip"_s;
    tool.AskSaveFileName = [&](const QString &, const QString &extension, QString &fileName) {
        EXPECT_EQ(extension, u"zip"_s);
        fileName = target;
        return true;
    };
    tool.btnEmailClick();
    // Unlike the temporary file of a sent mail, this zip belongs to the user and has to stay.
    // ASSERT stops here if it is missing, as unzip would have nothing to read.
    ASSERT_TRUE(QFile::exists(target));
    QProcess unzip;
    unzip.start(u"unzip"_s, { u"-Z1"_s, target });
    ASSERT_TRUE(unzip.waitForFinished(-1));
    EXPECT_EQ(QString::fromUtf8(unzip.readAllStandardOutput()).trimmed(), u"Uninstall.log"_s);
}

} // namespace
