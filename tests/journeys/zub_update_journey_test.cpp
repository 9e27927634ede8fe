// Catalogue updates as the user reaches them on the demo catalogue:
// "Aktualisierung..." in the options menu opens the update manager of the
// catalogue's update mode; the user checks the demo's signed update source
// (the folder "Updates" beside the catalogue), ticks the update, starts it,
// reads its report, and sees the changed part in the parts list; the reports
// are listed later; the customer edition's manager of update mode 1 keeps
// the run's status tree as XML; the 4.4 edition's reminder asks when its
// schedule is due. An update source whose update.txt was altered is refused.

#include "zub_journey_helpers.h"
#include "zub_update_journey_helpers.h"
#include "zub_program_fixture.h"
#include "zub_user_stand_in.h"

#include "config/zub_config.h"
#include "demo/zub_demo_catalogue.h"
#include "demo/zub_demo_editions.h"
#include "demo/zub_demo_update.h"
#include "model/zub_record.h"
#include "ui/widgets/zub_button_panel.h"
#include "ui/zub_interaction.h"
#include "foundation/core/zub_clock.h"
#include "update/widgets/zub_ask_for_updates_dlg.h"
#include "update/widgets/zub_update_manager.h"
#include "update/widgets/zub_update_manager_new.h"
#include "update/widgets/zub_update_report_forms.h"
#include "update/zub_installed_updates.h"

#include <QCheckBox>
#include <QDir>
#include <QScopeGuard>
#include <QFileInfo>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QTableView>
#include <QTabBar>
#include <QTextDocumentFragment>
#include <QTableWidget>
#include <QTreeWidget>

using namespace zubtest;
using namespace Qt::StringLiterals;

namespace
{

class UpdateJourney : public TUpdateJourneyTest
{
protected:
    void SetUp() override
    {
        TUpdateJourneyTest::SetUp();
        // what the demo's update changes: a part of the first machine
        const TDemoContent content = BuildDemoContent(1, TDemoCatalogueOptions {}.Seed);
        const TDemoAssembly &main
            = content.Assemblies.at(size_t(content.Machines.at(0).MainAssembly));
        assembly = main.Number;
        material = ZubDemo::UpdatedMaterial(content);
        newOrderNumber = ZubDemo::UpdatedOrderNumber(content);
        number = ZubDemo::UpdateNumber();
        sourceFolder = QFileInfo(project).absolutePath() + u'/' + ZubDemo::UpdateFolder();
    }
    void TearDown() override
    {
        ResetInteractionMode();
        TUpdateJourneyTest::TearDown();
    }

    // The texts of the part's row in the first machine's parts list, which
    // the user opens from the catalogue's root; the row is selected.
    QStringList PartRowTexts()
    {
        TFormStdStueckListe *list = WalkToAssembly(*window, assembly, DemoVersion());
        if (list == nullptr)
            return {};
        const int columns = list->Frame()->GridListe()->model()->columnCount();
        for (int row = 0; row < list->RowCountOfList(); ++row) {
            // the texts of the row's cells
            QStringList texts;
            for (int column = 0; column < columns; ++column)
                texts += QTextDocumentFragment::fromHtml(list->RowCellText(row, column))
                             .toPlainText();
            if (texts.contains(material)) {
                ClickPartsListRow(*list, row);
                // the row's order number in view
                QTableView *grid = list->Frame()->GridListe();
                const qsizetype orderColumn = texts.indexOf(newOrderNumber);
                if (orderColumn >= 0)
                    grid->scrollTo(grid->model()->index(row, int(orderColumn)));
                SettleEvents();
                return texts;
            }
        }
        ADD_FAILURE() << "the parts list does not show " << material.toStdString();
        return {};
    }

    QString assembly;
    QString material;
    QString newOrderNumber;
    QString number;
    QString sourceFolder;
};

TEST_F(UpdateJourney, DemoSource_UpdateInstalls_TheChangedPartShowsInThePartsList)
{
    StartProgram();
    const QStringList before = PartRowTexts();
    ASSERT_FALSE(before.isEmpty());
    EXPECT_FALSE(before.contains(newOrderNumber)) << "the update is still to come";

    SetNonInteractive(false);
    // the update's report, which the demo shows after the run: listed at
    // once, where the update left it; the user then names a folder of their
    // own on the storage page and saves it, to keep the reports
    const QString store = folder + u"/Updateberichte"_s;
    ASSERT_TRUE(QDir().mkpath(store));
    QStringList reports;
    QStringList runReports;
    bool listFirst = false;
    bool showable = false;
    WhenModal<TFormShowUpdateReport>([&](TFormShowUpdateReport &form) {
        listFirst = form.PG_Control->currentWidget() == form.tsh_ShowReport;
        showable = form.Btn_show->isEnabled();
        for (int i = 0; i < form.Lbx_Reports->count(); ++i)
            runReports += form.Lbx_Reports->item(i)->text();
        SaveWidgetPicture(form, u"update_report_mode0_first"_s);
        QTabBar *tabs = form.PG_Control->tabBar();
        QTest::mouseClick(tabs, Qt::LeftButton, {},
            tabs->tabRect(form.PG_Control->indexOf(form.tsh_Config)).center());
        QTest::keyClicks(form.Fne_UpdReportPath, store);
        QTest::mouseClick(form.Btn_Save, Qt::LeftButton);
        for (int i = 0; i < form.Lbx_Reports->count(); ++i)
            reports += form.Lbx_Reports->item(i)->text();
        SaveWidgetPicture(form, u"update_report_mode0"_s);
        QTest::mouseClick(form.btn_Close, Qt::LeftButton);
    });
    // the user answers what the rebuilt window asks once the manager closed
    std::unique_ptr<TUserStandIn> user;
    QString log;
    int rows = 0;
    QString shownDate;
    WhenModal<TFormupdateManager>([&](TFormupdateManager &manager) {
        QTest::mouseClick(manager.btn_Checkupdates, Qt::LeftButton);
        rows = manager.RowCount();
        // the list's date column, after the status, number and catalogue
        if (rows > 0 && manager.GridUpdate->item(0, 3) != nullptr)
            shownDate = manager.GridUpdate->item(0, 3)->text();
        TickRow(manager, number);
        QTest::mouseClick(manager.ButtonPanel->GetButton(btStarten), Qt::LeftButton);
        log = manager.Messages().join(u'\n');
        SaveWidgetPicture(manager, u"update_manager_mode0"_s);
        user = std::make_unique<TUserStandIn>();
        QTest::mouseClick(manager.ButtonPanel->GetButton(btSchliessen), Qt::LeftButton);
    });
    ASSERT_NO_FATAL_FAILURE(ClickOptionsEntry(u"Aktualisierung1"_s));
    ASSERT_TRUE(WaitUntil(
        [&] { return !log.isEmpty() && QApplication::activeModalWidget() == nullptr; }, 120000));
    EXPECT_EQ(rows, 1) << "the demo's source offers its update";
    // the German interface shows the update's date in its own short form
    EXPECT_TRUE(QRegularExpression(u"^\\d\\d\\.\\d\\d\\.\\d{4}$"_s).match(shownDate).hasMatch())
        << shownDate.toStdString();
    EXPECT_TRUE(log.contains(u"Import beendet!"_s)) << log.toStdString();
    EXPECT_TRUE(listFirst) << "the report window opened on its storage page";
    EXPECT_TRUE(showable);
    EXPECT_EQ(runReports, QStringList({ u"update/"_s + number }));
    EXPECT_EQ(reports, QStringList({ u"update/"_s + number }));
    EXPECT_TRUE(QFileInfo::exists(store + u"/update/"_s + number + u"/UpdateReport.html"_s));
    Settle();
    SetNonInteractive(true);
    EXPECT_EQ(
        window->Config()->ReadStrings(InstalledUpdatesKey.toString()), QStringList({ number }));

    // the part's row shows its new order number
    const QStringList after = PartRowTexts();
    EXPECT_TRUE(after.contains(newOrderNumber)) << after.join(u" | ").toStdString();
    const QStringList faults = TProgramLog::Instance().LinesWith(u"no handler registered"_s);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
    SavePicture(u"update"_s);
}

TEST_F(UpdateJourney, ModeOne_OptionsMenuUpdatesTheCatalogue_ThenTheReportsAreListed)
{
    // the customer edition updates in update mode 1: its manager keeps the
    // run's status tree
    UseCustomerEdition(project);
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
    QString treeFile;
    WhenModal<TFormUpdateManagerNew>([&](TFormUpdateManagerNew &manager) {
        shown = true;
        QTest::mouseClick(
            manager.ButtonPanel->GetButtonByName(u"btnCheckUpdate"_s), Qt::LeftButton);
        TickRow(manager, number);
        TQKControlButton *start = manager.ButtonPanel->GetButton(btStarten);
        if (!start->isEnabled()) {
            ADD_FAILURE() << "the start button stays disabled";
            manager.reject();
            return;
        }
        QTest::mouseClick(start, Qt::LeftButton);
        for (int i = 0; i < manager.tree->topLevelItemCount(); ++i) {
            if (manager.tree->topLevelItem(i)->text(0) == number)
                treeNode = manager.tree->topLevelItem(i)->text(1);
        }
        treeFile = manager.LastLogFile();
        SaveWidgetPicture(manager, u"update_manager"_s);
        QTest::mouseClick(manager.ButtonPanel->GetButton(btSchliessen), Qt::LeftButton);
    });
    ASSERT_NO_FATAL_FAILURE(ClickOptionsEntry(u"Aktualisierung1"_s));
    ASSERT_TRUE(
        WaitUntil([&] { return shown && QApplication::activeModalWidget() == nullptr; }, 120000));
    EXPECT_EQ(treeNode, u"0"_s) << "the update's node, without errors";
    // the run's status tree, exported as XML
    {
        QFile tree(treeFile);
        ASSERT_TRUE(tree.open(QIODevice::ReadOnly)) << treeFile.toStdString();
        const QString xml = QString::fromUtf8(tree.readAll());
        EXPECT_TRUE(xml.contains(number)) << xml.left(400).toStdString();
    }
    EXPECT_EQ(reportRows, QStringList({ number }));
    Settle();
    EXPECT_EQ(
        window->Config()->ReadStrings(InstalledUpdatesKey.toString()), QStringList({ number }));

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
    const QStringList after = PartRowTexts();
    EXPECT_TRUE(after.contains(newOrderNumber)) << after.join(u" | ").toStdString();
}

TEST_F(UpdateJourney, Reminder_AsksOnceTheScheduleIsDue_ThenCountsAnewFromThatDay)
{
    // the 4.4 edition asks for updates four weeks after its last update,
    // its release; the program's clock is moved on instead of waited for
    project = QFileInfo(project).absolutePath() + u'/' + ZubDemo::HistoryEditionFileName();
    const QDateTime released = ZubDemo::FixedTime().toLocalTime();
    QDateTime now = released.addDays(7);
    SetNowSource([&now] { return now; });
    const auto clock = qScopeGuard([] { SetNowSource({}); });
    QStringList asked;
    TUserChoices choices;
    choices.beforeBox = [&](const QString &text) {
        auto *question = qobject_cast<TfrmAskForUpdatesDlg *>(QApplication::activeModalWidget());
        if (question == nullptr)
            return;
        asked += text;
        SaveWidgetPicture(*question, u"update_reminder"_s);
        // not now: only the schedule starts anew (a click on the box's square)
        QCheckBox *box = question->Cb_ResetTimeSlice;
        if (box->isVisible())
            QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
    };
    SetNonInteractive(false);
    TUserStandIn user(choices);
    const auto start = [&] {
        StartProgram();
        ASSERT_TRUE(WaitUntil([&] {
            return window->IsAfterOpenDone() && QApplication::activeModalWidget() == nullptr;
        }));
        Settle();
    };
    const auto close = [&] {
        window->close();
        window.reset();
    };

    // a week after the release nothing is due
    ASSERT_NO_FATAL_FAILURE(start());
    close();
    EXPECT_TRUE(asked.isEmpty()) << asked.join(u'\n').toStdString();

    // five weeks after it the program asks once
    now = released.addDays(35);
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_EQ(asked.size(), 1) << user.Seen().join(u'\n').toStdString();
    EXPECT_TRUE(asked.first().contains(u"Möchten Sie jetzt nach Updates suchen?"_s))
        << asked.first().toStdString();
    SavePicture(u"update_reminder_main"_s);
    close();

    // the schedule counts from that day: the next start asks nothing, four
    // weeks later it asks again
    now = now.addDays(7);
    ASSERT_NO_FATAL_FAILURE(start());
    close();
    EXPECT_EQ(asked.size(), 1);
    now = now.addDays(28);
    ASSERT_NO_FATAL_FAILURE(start());
    EXPECT_EQ(asked.size(), 2);
}

TEST_F(UpdateJourney, AlteredUpdateList_IsRefusedWithItsMessage)
{
    // someone on the way changed one byte of the demo's update.txt
    const QString list = sourceFolder + u"/update.txt"_s;
    QFile file(list);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    QByteArray bytes = file.readAll();
    const qsizetype at = bytes.indexOf("\tJ\tD");
    ASSERT_GT(at, 0);
    bytes[at - 1] = '9';
    file.seek(0);
    file.write(bytes);
    file.close();

    StartProgram();
    SetNonInteractive(false);
    TUserStandIn user;
    QString log;
    int rows = -1;
    WhenModal<TFormupdateManager>([&](TFormupdateManager &manager) {
        QTest::mouseClick(manager.btn_Checkupdates, Qt::LeftButton);
        rows = manager.RowCount();
        log = manager.Messages().join(u'\n');
        SaveWidgetPicture(manager, u"update_refused"_s);
        QTest::mouseClick(manager.ButtonPanel->GetButton(btSchliessen), Qt::LeftButton);
    });
    ASSERT_NO_FATAL_FAILURE(ClickOptionsEntry(u"Aktualisierung1"_s));
    ASSERT_TRUE(WaitUntil(
        [&] { return rows >= 0 && QApplication::activeModalWidget() == nullptr; }, 120000));
    SetNonInteractive(true);
    EXPECT_EQ(rows, 0) << "no row of the altered list is offered";
    EXPECT_TRUE(log.contains(u"Die Updateliste wurde verändert"_s)) << log.toStdString();
    EXPECT_FALSE(user.SeenWith(u"Die Updateliste wurde verändert"_s).isEmpty())
        << user.Seen().join(u'\n').toStdString();
    EXPECT_TRUE(window->Config()->ReadStrings(InstalledUpdatesKey.toString()).isEmpty());
}

} // namespace
