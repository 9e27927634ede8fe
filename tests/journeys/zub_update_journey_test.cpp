// Catalogue updates as the user reaches them: "Aktualisierung..." in the
// options menu opens the update manager of the catalogue's update mode; the
// user checks for updates in the update source (a folder), ticks the update,
// starts it and reads its report; "Anzeige Updatereports" lists the reports
// later. Both update modes.

#include "zub_journey_helpers.h"
#include "zub_program_fixture.h"
#include "zub_user_stand_in.h"

#include "config/zub_config.h"
#include "foundation/archive/zub_signature.h"
#include "model/zub_record.h"
#include "ui/widgets/zub_button_panel.h"
#include "ui/zub_interaction.h"
#include "update/widgets/zub_update_manager.h"
#include "update/widgets/zub_update_manager_new.h"
#include "update/widgets/zub_update_report_forms.h"
#include "update/zub_installed_updates.h"

#include "update_packages.h"

#include <QDir>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QTableWidget>
#include <QTreeWidget>

using namespace zubtest;
using namespace Qt::StringLiterals;

namespace
{

class UpdateJourney : public TProgramTest
{
protected:
    void SetUp() override
    {
        TProgramTest::SetUp();
        // the catalogue vendor's key, which the installation trusts
        m_savedKey = UpdateSignerPublicKey();
        SetUpdateSignerPublicKey(Ed25519PublicKeyOf(updatetest::PackageSigningKey));
    }
    void TearDown() override
    {
        ResetInteractionMode();
        SetUpdateSignerPublicKey(m_savedKey);
        TProgramTest::TearDown();
    }

    // Updates on, the update mode, the reports shown; the update source a
    // folder holding update 5.
    void ConfigureCatalogue(int cryptionMode)
    {
        source.WriteList({ { u"5"_s, u"D"_s } });
        source.DataPackage(u"5"_s);
        TZubConfigExe config;
        ASSERT_TRUE(config.OpenConfigFile(project, true));
        config.WriteBool(u"VIEWER\\MitUpdate"_s, true);
        config.WriteInteger(u"BROVAN\\Update\\CryptionMode"_s, cryptionMode);
        config.WriteBool(u"BROVAN\\Update\\UpdateReport\\Enabled"_s, true);
        config.WriteInteger(u"USER\\Update\\Download\\Protocol"_s, 2);
        config.WriteString(u"USER\\Update\\Download\\File\\Folder"_s, source.Folder);
    }

    // Clicks the entry of the options menu, as the user opens it.
    void ClickOptionsEntry(const QString &name)
    {
        auto *options = window->findChild<QMenu *>(u"Optionen1"_s);
        ASSERT_NE(options, nullptr);
        QAction *entry = window->MenuItem(name);
        ASSERT_NE(entry, nullptr);
        auto *bar = window->findChild<QMenuBar *>();
        QTest::mouseClick(
            bar, Qt::LeftButton, {}, bar->actionGeometry(options->menuAction()).center());
        Settle();
        ASSERT_TRUE(options->isVisible());
        ASSERT_TRUE(entry->isVisible() && entry->isEnabled()) << entry->toolTip().toStdString();
        QTest::mouseClick(options, Qt::LeftButton, {}, options->actionGeometry(entry).center());
    }

    // The user ticks the update's row with the space key.
    static void TickRow(TZubUpdateManagerBase &form, const QString &number)
    {
        for (int row = 0; row < form.RowCount(); ++row) {
            if (form.RowNumber(row) != number)
                continue;
            QTableWidget *grid = form.GridUpdate;
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                grid->visualItemRect(grid->item(row, 1)).center());
            QTest::keyClick(grid, Qt::Key_Space);
        }
    }

    static void SaveWidgetPicture(QWidget &widget, const QString &name)
    {
        const QString pictures = QString::fromUtf8(ZUB_JOURNEY_PICTURES);
        QDir().mkpath(pictures);
        widget.grab().save(pictures + u'/' + name + u".png"_s, "PNG");
    }

    bool HasMaterial(const QString &number)
    {
        TZubRecord record;
        return window->Dbs()->ReadRecord(
            record, u"MAT"_s, { number, QString() }, { u"M_MATNR"_s, u"M_VER"_s });
    }

    updatetest::TUpdateSource source;

private:
    QByteArray m_savedKey;
};

TEST_F(UpdateJourney, ModeOne_OptionsMenuUpdatesTheCatalogue_ThenTheReportsAreListed)
{
    ASSERT_NO_FATAL_FAILURE(ConfigureCatalogue(1));
    StartProgram();
    SetNonInteractive(false);
    TUserStandIn user;

    // the report of the run shows once it is installed
    QStringList reportRows;
    WhenModal<TFormShowUpdateReportNew>([&](TFormShowUpdateReportNew &reports) {
        for (int row = 0; row < reports.gridReports->rowCount(); ++row)
            reportRows += reports.gridReports->item(row, 0)->text();
        QTest::mouseClick(reports.ButtonPanel->GetButton(btOK), Qt::LeftButton);
    });
    bool shown = false;
    QString treeNode;
    WhenModal<TFormUpdateManagerNew>([&](TFormUpdateManagerNew &manager) {
        shown = true;
        QTest::mouseClick(
            manager.ButtonPanel->GetButtonByName(u"btnCheckUpdate"_s), Qt::LeftButton);
        TickRow(manager, u"5"_s);
        TQKControlButton *start = manager.ButtonPanel->GetButton(btStarten);
        if (!start->isEnabled()) {
            ADD_FAILURE() << "the start button stays disabled";
            manager.reject();
            return;
        }
        QTest::mouseClick(start, Qt::LeftButton);
        for (int i = 0; i < manager.tree->topLevelItemCount(); ++i) {
            if (manager.tree->topLevelItem(i)->text(0) == u"5"_s)
                treeNode = manager.tree->topLevelItem(i)->text(1);
        }
        SaveWidgetPicture(manager, u"update_manager"_s);
        QTest::mouseClick(manager.ButtonPanel->GetButton(btSchliessen), Qt::LeftButton);
    });
    ASSERT_NO_FATAL_FAILURE(ClickOptionsEntry(u"Aktualisierung1"_s));
    ASSERT_TRUE(
        WaitUntil([&] { return shown && QApplication::activeModalWidget() == nullptr; }, 120000));
    EXPECT_EQ(treeNode, u"0"_s) << "the update's node, without errors";
    EXPECT_EQ(reportRows, QStringList({ u"5"_s }));
    Settle();
    EXPECT_TRUE(HasMaterial(u"UPD-5"_s));
    EXPECT_EQ(
        window->Config()->ReadStrings(InstalledUpdatesKey.toString()), QStringList({ u"5"_s }));

    // later the user looks at the reports through the menu
    QString created;
    WhenModal<TFormShowUpdateReportNew>([&](TFormShowUpdateReportNew &reports) {
        if (reports.gridReports->rowCount() > 0)
            created = reports.gridReports->item(0, 1)->text();
        SaveWidgetPicture(reports, u"update_reports"_s);
        QTest::mouseClick(reports.ButtonPanel->GetButton(btOK), Qt::LeftButton);
    });
    ASSERT_NO_FATAL_FAILURE(ClickOptionsEntry(u"mnu_Updatereport"_s));
    ASSERT_TRUE(WaitUntil(
        [&] { return !created.isEmpty() && QApplication::activeModalWidget() == nullptr; }));
    EXPECT_NE(created, u"-"_s);
    SetNonInteractive(true);
    const QStringList faults = TProgramLog::Instance().LinesWith(u"no handler registered"_s);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
    SavePicture(u"update"_s);
}

TEST_F(UpdateJourney, ModeZero_OptionsMenuUpdatesTheCatalogue)
{
    ASSERT_NO_FATAL_FAILURE(ConfigureCatalogue(0));
    {
        TZubConfigExe config;
        ASSERT_TRUE(config.OpenConfigFile(project, true));
        config.WriteBool(u"BROVAN\\Update\\UpdateReport\\Enabled"_s, false);
    }
    StartProgram();
    SetNonInteractive(false);
    // the user answers what the rebuilt window asks once the manager closed
    // (meanwhile the transfer's progress dialog stays open and untouched)
    std::unique_ptr<TUserStandIn> user;
    QString log;
    WhenModal<TFormupdateManager>([&](TFormupdateManager &manager) {
        QTest::mouseClick(manager.btn_Checkupdates, Qt::LeftButton);
        TickRow(manager, u"5"_s);
        QTest::mouseClick(manager.ButtonPanel->GetButton(btStarten), Qt::LeftButton);
        log = manager.Messages().join(u'\n');
        SaveWidgetPicture(manager, u"update_manager_mode0"_s);
        user = std::make_unique<TUserStandIn>();
        QTest::mouseClick(manager.ButtonPanel->GetButton(btSchliessen), Qt::LeftButton);
    });
    ASSERT_NO_FATAL_FAILURE(ClickOptionsEntry(u"Aktualisierung1"_s));
    ASSERT_TRUE(WaitUntil(
        [&] { return !log.isEmpty() && QApplication::activeModalWidget() == nullptr; }, 120000));
    EXPECT_TRUE(log.contains(u"Import beendet!"_s)) << log.toStdString();
    Settle();
    EXPECT_TRUE(HasMaterial(u"UPD-5"_s));
    SetNonInteractive(true);
}

} // namespace
