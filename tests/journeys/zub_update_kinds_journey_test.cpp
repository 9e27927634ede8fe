// The kinds of update besides data, as the user of the customer edition
// installs them from "Aktualisierung..." in the options menu with the manager
// of update mode 1: a configuration update whose project file shows the
// parts' status in the parts list; a structure update that gives the
// material table a new column, which the parts list shows with the rows kept;
// a program update handed over to the signed updater of the demo, a stand-in
// that records the settings it was started with, while the program closes.
// Each changes the customer edition alone.

#include "zub_journey_helpers.h"
#include "zub_update_journey_helpers.h"
#include "zub_user_stand_in.h"

#include "catalogue/zub_dbs_base.h"
#include "config/zub_config.h"
#include "demo/zub_demo_catalogue.h"
#include "demo/zub_demo_editions.h"
#include "demo/zub_demo_update.h"
#include "demo/zub_demo_update_kinds.h"
#include "foundation/io/zub_big_ini_file.h"
#include "ui/widgets/zub_button_panel.h"
#include "ui/zub_interaction.h"
#include "ui/zub_translate.h"
#include "update/widgets/zub_update_manager_new.h"
#include "update/zub_installed_updates.h"
#include "update/zub_program_update.h"
#include "update/zub_structure_update.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QFileInfo>
#include <QPushButton>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTableView>
#include <QTreeWidget>

using namespace zubtest;
using namespace Qt::StringLiterals;

namespace
{

// The files of the catalogue folder (with sub-folders) that are not the
// customer edition's own (its project file, the copies the configuration
// keeps of it, its data folder), and a hash of each.
QMap<QString, QByteArray> OtherEditionsFiles(const QString &folder)
{
    const QString ownProject = QFileInfo(ZubDemo::CustomerEditionFileName()).completeBaseName();
    QMap<QString, QByteArray> hashes;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString name = QDir(folder).relativeFilePath(file);
        // what a database keeps only while it is open
        if (name.endsWith(u".lock.db"_s) || name.endsWith(u".trace.db"_s)
            || name.startsWith(ownProject + u'.')
            || name.startsWith(ZubDemo::CustomerEditionFolder() + u'/'))
            continue;
        QFile in(file);
        if (in.open(QIODevice::ReadOnly))
            hashes.insert(name, QCryptographicHash::hash(in.readAll(), QCryptographicHash::Sha256));
    }
    return hashes;
}

class UpdateKindsJourney : public TUpdateJourneyTest
{
protected:
    void SetUp() override
    {
        TUpdateJourneyTest::SetUp();
        const TDemoContent content = BuildDemoContent(1, TDemoCatalogueOptions {}.Seed);
        assembly = content.Assemblies.at(size_t(content.Machines.at(0).MainAssembly)).Number;
        material = ZubDemo::UpdatedMaterial(content);
        catalogue = QFileInfo(project).absolutePath();
        UseCustomerEdition(project);
        // what the other editions keep: their project files and databases,
        // and the catalogue data they share
        others = OtherEditionsFiles(catalogue);
    }
    void TearDown() override
    {
        ResetInteractionMode();
        TUpdateJourneyTest::TearDown();
    }

    // The user checks the source, ticks the update and starts it; the status
    // of its node in the tree and the tree's lines are kept.
    void InstallWithTheManager(const QString &number, const QString &picture)
    {
        bool shown = false;
        WhenModal<TFormUpdateManagerNew>([&](TFormUpdateManagerNew &manager) {
            shown = true;
            QTest::mouseClick(
                manager.ButtonPanel->GetButtonByName(u"btnCheckUpdate"_s), Qt::LeftButton);
            offered.clear();
            for (int row = 0; row < manager.RowCount(); ++row)
                offered += manager.RowNumber(row);
            TickRow(manager, number);
            TQKControlButton *start = manager.ButtonPanel->GetButton(btStarten);
            if (!start->isEnabled()) {
                ADD_FAILURE() << "the start button stays disabled";
                manager.reject();
                return;
            }
            QTest::mouseClick(start, Qt::LeftButton);
            // the run's lines stand in the status tree below each update's node
            QStringList lines;
            for (int i = 0; i < manager.tree->topLevelItemCount(); ++i) {
                const QTreeWidgetItem *node = manager.tree->topLevelItem(i);
                if (node->text(0) == number)
                    treeNode = node->text(1);
                lines += node->text(0);
                // the user opens the update's node to read its lines
                if (node->text(0) == number)
                    manager.tree->expandItem(node);
                for (int child = 0; child < node->childCount(); ++child)
                    lines += u"  "_s + node->child(child)->text(0);
            }
            messages = lines.join(u'\n');
            SaveWidgetPicture(manager, picture);
            // a program update closed the manager already
            if (manager.isVisible())
                QTest::mouseClick(manager.ButtonPanel->GetButton(btSchliessen), Qt::LeftButton);
        });
        ASSERT_NO_FATAL_FAILURE(ClickOptionsEntry(u"Aktualisierung1"_s));
        ASSERT_TRUE(WaitUntil(
            [&] { return shown && QApplication::activeModalWidget() == nullptr; }, 120000));
        Settle();
    }

    // The column headers of the first machine's parts list, which the user
    // opens from the catalogue's root; the column of that header is brought
    // into view.
    QStringList PartsListHeaders(const QString &inView = QString())
    {
        TFormStdStueckListe *list = WalkToAssembly(*window, assembly, DemoVersion());
        if (list == nullptr)
            return {};
        QTableView *grid = list->Frame()->GridListe();
        QAbstractItemModel *model = grid->model();
        QStringList headers;
        for (int column = 0; column < model->columnCount(); ++column)
            headers += model->headerData(column, Qt::Horizontal).toString();
        const qsizetype shown = inView.isEmpty() ? -1 : headers.indexOf(inView);
        if (shown >= 0 && model->rowCount() > 0) {
            grid->scrollTo(model->index(0, int(shown)));
            SettleEvents();
        }
        return headers;
    }

    // The part's row is still in the parts list.
    bool PartsListShowsThePart()
    {
        TFormStdStueckListe *list = WalkToAssembly(*window, assembly, DemoVersion());
        if (list == nullptr)
            return false;
        const int columns = list->Frame()->GridListe()->model()->columnCount();
        for (int row = 0; row < list->RowCountOfList(); ++row) {
            for (int column = 0; column < columns; ++column) {
                if (list->RowCellText(row, column).contains(material))
                    return true;
            }
        }
        return false;
    }

    void ExpectTheOtherEditionsUnchanged()
    {
        // nothing written beside them either (a Zub.qkk no edition opens)
        const QMap<QString, QByteArray> now = OtherEditionsFiles(catalogue);
        QStringList changed;
        for (auto it = now.cbegin(); it != now.cend(); ++it) {
            if (others.value(it.key()) != it.value())
                changed += it.key();
        }
        for (auto it = others.cbegin(); it != others.cend(); ++it) {
            if (!now.contains(it.key()))
                changed += it.key() + u" (gone)"_s;
        }
        EXPECT_TRUE(changed.isEmpty()) << changed.join(u", "_s).toStdString();
    }

    QStringList Installed() const
    {
        return window->Config()->ReadStrings(InstalledUpdatesKey.toString());
    }

    QString assembly;
    QString material;
    QString catalogue;
    QMap<QString, QByteArray> others;
    QStringList offered;
    QString treeNode;
    QString messages;
};

TEST_F(UpdateKindsJourney, ConfigurationUpdate_ThePartsListShowsTheStatus_OnlyThisEditionChanges)
{
    StartProgram();
    const QString status = TranslateW(u"!!Status"_s);
    EXPECT_FALSE(PartsListHeaders().contains(status));
    SetNonInteractive(false);
    TUserStandIn user;
    ASSERT_NO_FATAL_FAILURE(
        InstallWithTheManager(ZubDemo::ConfigUpdateNumber(), u"update_config_manager"_s));
    SetNonInteractive(true);
    EXPECT_EQ(offered,
        QStringList({ ZubDemo::UpdateNumber(), ZubDemo::ConfigUpdateNumber(),
            ZubDemo::StructureUpdateNumber(), ZubDemo::ProgramUpdateNumber() }));
    EXPECT_EQ(treeNode, u"0"_s) << messages.toStdString();
    EXPECT_EQ(Installed(), QStringList({ ZubDemo::ConfigUpdateNumber() }))
        << messages.toStdString();

    // the project file of the edition holds the vendor's parts list, its own
    // database stays its own
    EXPECT_TRUE(PartsListShowsThePart());
    const QStringList headers = PartsListHeaders(status);
    EXPECT_TRUE(headers.contains(status)) << headers.join(u" | ").toStdString();
    EXPECT_TRUE(window->Config()
                    ->ReadFileName(u"DATABASE\\H2Database\\Verzeichnis\\Data"_s, {})
                    .contains(ZubDemo::CustomerEditionFolder()));
    ExpectTheOtherEditionsUnchanged();
    SavePicture(u"update_config"_s);
}

TEST_F(UpdateKindsJourney, StructureUpdate_TheMaterialTableGetsItsColumn_TheRowsStay)
{
    StartProgram();
    const QString caption = ZubDemo::StructureUpdateCaption();
    const QString field = ZubDemo::StructureUpdateField();
    ASSERT_FALSE(window->Dbs()->FieldExists(u"MAT"_s, field));
    SetNonInteractive(false);
    TUserStandIn user;
    ASSERT_NO_FATAL_FAILURE(
        InstallWithTheManager(ZubDemo::StructureUpdateNumber(), u"update_structure_manager"_s));
    SetNonInteractive(true);
    EXPECT_EQ(treeNode, u"0"_s) << messages.toStdString();
    EXPECT_EQ(Installed(), QStringList({ ZubDemo::StructureUpdateNumber() }))
        << messages.toStdString();
    EXPECT_TRUE(messages.contains(u"MAT"_s)) << "the table was rebuilt: " << messages.toStdString();
    EXPECT_TRUE(window->Config()->ReadStrings(UpdateTablesKey.toString()).isEmpty());
    // the configured field lists were repaired by the program's own repair
    const QStringList faults = TProgramLog::Instance().LinesWith(u"no handler registered"_s);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();

    // the table has the column, the parts list shows it with its rows
    EXPECT_TRUE(window->Dbs()->FieldExists(u"MAT"_s, field));
    EXPECT_TRUE(PartsListShowsThePart());
    const QStringList headers = PartsListHeaders(caption);
    EXPECT_TRUE(headers.contains(caption)) << headers.join(u" | ").toStdString();
    // the vendor's project file holds the configuration update's column too
    EXPECT_TRUE(headers.contains(TranslateW(u"!!Status"_s)));
    ExpectTheOtherEditionsUnchanged();
    SavePicture(u"update_structure"_s);
}

TEST_F(UpdateKindsJourney, ProgramUpdate_TheSignedUpdaterRunsWithItsSettings_TheProgramCloses)
{
    // As root the program keeps its updater folders in the system's folder;
    // the test keeps them in its own.
    SetUpdaterBaseFolder(folder + u"/updater"_s);
    const auto base = qScopeGuard([] { SetUpdaterBaseFolder(QString()); });
    const QString record = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
        + u'/' + ZubDemo::UpdaterRecordFile(ZubDemo::CustomerEditionIdentifier());
    QFile::remove(record);

    StartProgram();
    SetNonInteractive(false);
    // the program asks before it hands over: the user goes on
    TUserChoices choices;
    QStringList asked;
    choices.beforeBox = [&](const QString &text) {
        if (!text.contains(u"Programmupdate"_s))
            return;
        asked += text;
        QWidget *box = QApplication::activeModalWidget();
        for (QPushButton *button : box->findChildren<QPushButton *>()) {
            if (button->text().remove(u'&') == u"Ja"_s)
                button->setDefault(true);
        }
    };
    TUserStandIn user(choices);
    ASSERT_NO_FATAL_FAILURE(
        InstallWithTheManager(ZubDemo::ProgramUpdateNumber(), u"update_program_manager"_s));
    SetNonInteractive(true);
    ASSERT_EQ(asked.size(), 1) << user.Seen().join(u'\n').toStdString();
    EXPECT_TRUE(asked.first().contains(u"Wollen Sie fortfahren?"_s)) << asked.first().toStdString();
    // the program made way for the updater
    EXPECT_FALSE(window->isVisible());

    // the updater ran with the settings of this program and update
    ASSERT_TRUE(WaitUntil([&] { return QFileInfo::exists(record); })) << messages.toStdString();
    TBigIniFile settings(record);
    EXPECT_EQ(settings.ReadString(u"COMMON"_s, u"UPDATENR"_s, {}), ZubDemo::ProgramUpdateNumber());
    EXPECT_EQ(QFileInfo(settings.ReadString(u"COMMON"_s, u"USEQKK"_s, {})).canonicalFilePath(),
        QFileInfo(project).canonicalFilePath());
    EXPECT_EQ(settings.ReadString(u"COMMON"_s, u"PROGID"_s, {}),
        QString::number(QCoreApplication::applicationPid()));
    window.reset();
    SetMainForm(nullptr);

    // started again (what the real updater does at its end), the program
    // holds the update as installed, and its manager shows it so
    StartProgram();
    EXPECT_EQ(Installed(), QStringList({ ZubDemo::ProgramUpdateNumber() }));
    EXPECT_TRUE(window->Config()->ReadStrings(u"VIEWER\\UpdatesToDo"_s).isEmpty());
    SetNonInteractive(false);
    QStringList installedRows;
    bool shown = false;
    WhenModal<TFormUpdateManagerNew>([&](TFormUpdateManagerNew &manager) {
        shown = true;
        QTest::mouseClick(
            manager.ButtonPanel->GetButtonByName(u"btnCheckUpdate"_s), Qt::LeftButton);
        for (int row = 0; row < manager.RowCount(); ++row) {
            if (manager.RowInstalled(row))
                installedRows += manager.RowNumber(row);
        }
        SaveWidgetPicture(manager, u"update_program_installed"_s);
        QTest::mouseClick(manager.ButtonPanel->GetButton(btSchliessen), Qt::LeftButton);
    });
    ASSERT_NO_FATAL_FAILURE(ClickOptionsEntry(u"Aktualisierung1"_s));
    ASSERT_TRUE(WaitUntil([&] { return shown && QApplication::activeModalWidget() == nullptr; }));
    SetNonInteractive(true);
    EXPECT_EQ(installedRows, QStringList({ ZubDemo::ProgramUpdateNumber() }));
    ExpectTheOtherEditionsUnchanged();
    SavePicture(u"update_program"_s);
}

} // namespace
