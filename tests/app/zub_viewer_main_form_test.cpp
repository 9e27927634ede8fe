// The main form's start-up on real project files: the objects it creates, the
// start message, and the exit code of each way a start fails.

#include "app/widgets/zub_api_host_services.h"
#include "app/widgets/zub_main_window.h"
#include "app/zub_program_names.h"

#include "catalogue/zub_dbs_base.h"
#include "config/zub_config.h"
#include "config/zub_config_nat.h"
#include "foundation/system/zub_personal_dir.h"
#include "plugins/zub_plugin_manager.h"
#include "ui/zub_translate.h"

#include "app_test_util.h"

#include <QCoreApplication>
#include <QDir>
#include <QSignalSpy>

using namespace Qt::StringLiterals;
using zubtest::NamedRow;
using zubtest::RowName;

namespace
{

class MainFormStartTest : public testing::Test
{
protected:
    // Every test gets a new folder with an empty program folder and a valid project beside it. The
    // plug-in host services are registered before a window is created.
    void SetUp() override
    {
        // what the composition root gives the plug-in host
        RegisterPluginHostServices();
        folder = zubtest::NewFolder();
        programFolder = folder + u"/prog"_s;
        QDir().mkpath(programFolder);
        projectPath = folder + u"/katalog.qkk"_s;
        apptest::WriteProject(projectPath);
    }

    // Builds the window without starting it, so a test can attach a signal spy before it calls
    // Start. As in a real command line, the first argument is the program's path and the
    // parameters follow it.
    std::unique_ptr<TMainWindow> NewWindow(const QStringList &parameters)
    {
        TZubStartContext context;
        context.arguments = QStringList { programFolder + u"/zubviewer"_s } + parameters;
        context.programFolder = programFolder;
        return std::make_unique<TMainWindow>(context);
    }

    QString folder;
    QString programFolder;
    QString projectPath;
};

// Follows one successful start through three stages: the state right after Start, the work done
// later by the event loop, and the global pointers after the window is gone.
TEST_F(MainFormStartTest, Start_OpensTheProjectAndFinishesOnTheStartMessage)
{
    auto window = NewWindow({ u"-STARTCONFIG:"_s + projectPath, u"-NOORDER"_s });
    // Connected before Start, so an early signal would be counted too and the count of 1 below
    // covers the whole start.
    QSignalSpy finished(window.get(), &TMainWindow::StartFinished);
    // A failed start ends the test here, because the checks below use the configuration and the
    // database object.
    ASSERT_TRUE(window->Start());
    EXPECT_EQ(window->ExitCode(), ecOk);
    EXPECT_FALSE(window->IsTerminating());

    ASSERT_NE(window->Config(), nullptr);
    // Canonical paths are compared because the same file can be spelled differently, for example
    // when the temporary folder is reached through a symbolic link.
    EXPECT_EQ(QFileInfo(window->Config()->GetConfigFileName()).canonicalFilePath(),
        QFileInfo(projectPath).canonicalFilePath());
    EXPECT_EQ(window->GetConfig(), window->Config());
    EXPECT_FALSE(window->Config()->GetUserFileName().isEmpty()) << "the user file was not read";
    EXPECT_FALSE(window->IsOrderingEnabled());
    EXPECT_FALSE(window->IsProjectChoiceAllowed());
    ASSERT_NE(window->Dbs(), nullptr);
    EXPECT_EQ(&window->Dbs()->GetConfig(), window->Config());
    EXPECT_EQ(GetGlobalApiDatabase(), window->Dbs()) << "plug-ins reach the database object";
    EXPECT_EQ(window->GetApiPluginManagerOrNil(), window->Plugins());
    EXPECT_EQ(GetGlobalApiPluginManager(), window->Plugins());
    EXPECT_TRUE(window->IsPluginApiStarted());
    EXPECT_EQ(::GetLanguagePluginManager(), window->LanguagePlugins());
    EXPECT_EQ(window->windowTitle(), u"Elektronischer Teilekatalog"_s) << "no program name configured";

    // The after-open work waits for the event loop.
    EXPECT_FALSE(window->IsAfterOpenDone());
    // Delivers the queued events. The same flag is false just before this call and true just after
    // it, which shows that Start itself does not do the after-open work.
    QCoreApplication::processEvents();
    EXPECT_TRUE(window->IsAfterOpenDone());
    EXPECT_EQ(finished.count(), 1);

    // Destroyed by hand, so the test can still check that the window took its plug-in managers out
    // of the global access functions.
    window.reset();
    EXPECT_EQ(::GetLanguagePluginManager(), nullptr);
    EXPECT_EQ(GetGlobalApiPluginManager(), nullptr);
}

// Only the form of the command line differs from the test above: the path stands alone, without
// -STARTCONFIG:, and the user file name stays empty.
TEST_F(MainFormStartTest, BarePath_SkipsTheUserConfigurationFile)
{
    auto window = NewWindow({ projectPath });
    ASSERT_TRUE(window->Start());
    EXPECT_TRUE(window->SkipsUserConfig());
    EXPECT_TRUE(window->Config()->GetUserFileName().isEmpty());
}

// The switch names a file, eigene/YrkUser.cfg, and the user file in use must then lie in the
// folder eigene.
TEST_F(MainFormStartTest, UserConfigSwitch_KeepsTheUserFilesInItsFolder)
{
    const QString userConfig = folder + u"/eigene/YrkUser.cfg"_s;
    SetPersonalDirOverride(userConfig);
    auto window = NewWindow({ projectPath, u"-USERCFG:"_s + userConfig });
    // The result is only stored here. A failing ASSERT would leave the test at once, and the
    // personal folder override would stay set for the tests that follow.
    const bool started = window->Start();
    // Copied before the window is destroyed, since the configuration is reached through the
    // window. If the start failed, the configuration is not touched.
    const QString userFile = started ? window->Config()->GetUserFileName() : QString();
    window.reset();
    SetPersonalDirOverride(QString());
    ASSERT_TRUE(started);
    EXPECT_TRUE(userFile.startsWith(folder + u"/eigene/"_s)) << userFile.toStdString();
}

// One switch sets both variants: "-CONFIG:Werk2" has to arrive as Werk2 in Variant and in
// WriteVariant.
TEST_F(MainFormStartTest, ConfigSwitch_SetsTheReadAndWriteVariant)
{
    auto window = NewWindow({ u"-STARTCONFIG:"_s + projectPath, u"-CONFIG:Werk2"_s });
    ASSERT_TRUE(window->Start());
    EXPECT_EQ(window->Config()->Variant, u"Werk2"_s);
    EXPECT_EQ(window->Config()->WriteVariant, u"Werk2"_s);
}

// Each way a start fails ends with its own code, never with 0.
struct FailureCase : NamedRow {
    // Receives the test folder and the path of the valid project, creates the files its case needs
    // and returns the command line parameters.
    std::function<QStringList(const QString &folder, const QString &project)> prepare;
    int exitCode;
};

class MainFormFailureTest : public MainFormStartTest, public testing::WithParamInterface<FailureCase>
{
};

// Runs once for each row of the table below. Events are processed after the failed start as well,
// to show that no after-open work was left in the queue.
TEST_P(MainFormFailureTest, EndsWithItsExitCode)
{
    // Must run before Start, which reads the files prepared here.
    const QStringList parameters = GetParam().prepare(folder, projectPath);
    auto window = NewWindow(parameters);
    EXPECT_FALSE(window->Start());
    EXPECT_TRUE(window->IsTerminating());
    EXPECT_EQ(window->ExitCode(), GetParam().exitCode);
    QCoreApplication::processEvents();
    EXPECT_FALSE(window->IsAfterOpenDone());
}

INSTANTIATE_TEST_SUITE_P(Table, MainFormFailureTest,
    testing::Values(
        FailureCase { { "project_missing_and_no_choice" },
            [](const QString &folder, const QString &) {
                return QStringList { folder + u"/fehlt.qkk"_s }; // and no Zub.qkk
            },
            ecProjectNotOpened },
        FailureCase { { "project_not_readable_as_a_project" },
            [](const QString &folder, const QString &) {
                const QString path = folder + u"/kaputt.qkk"_s;
                // Both elements are opened and never closed, so the file exists but is not
                // well-formed XML.
                zubtest::WriteBytes(path, "<VANDREL Version=\"1.1\"><VIEWER>");
                return QStringList { u"-STARTCONFIG:"_s + path };
            },
            ecProjectNotOpened },
        FailureCase { { "database_version_unknown" },
            [](const QString &folder, const QString &) {
                const QString path = folder + u"/neu.qkk"_s;
                // The format argument is 1.1 and the database version 9.0. The format case below
                // turns to the other argument and passes 1.2.
                apptest::WriteProject(path, 1.1, u"9.0"_s);
                return QStringList { u"-STARTCONFIG:"_s + path };
            },
            ecProjectNotOpened },
        FailureCase { { "project_format_newer" },
            [](const QString &folder, const QString &) {
                const QString path = folder + u"/format.qkk"_s;
                apptest::WriteProject(path, 1.2);
                return QStringList { path };
            },
            ecProjectNotOpened },
        FailureCase { { "user_configuration_unreadable" },
            [](const QString &, const QString &project) {
                // Opened only to learn where the user file of this project belongs. The object is
                // gone again before the window starts.
                TZubConfigExe config;
                config.OpenConfigFile(project, true);
                const QString userFile = config.GetUserConfigFolder() + u'/'
                    + TZubConfigNat::UserConfigFileName.toString();
                // A file of that name has to go first, because mkpath cannot create a folder where
                // a file exists.
                QFile::remove(userFile);
                QDir().mkpath(userFile); // a folder where the file belongs
                // Uses -STARTCONFIG: on purpose. With a bare path the user file would be skipped
                // and this failure could not occur.
                return QStringList { u"-STARTCONFIG:"_s + project };
            },
            ecUserConfigUnreadable },
        FailureCase { { "project_choice_cancelled" },
            [](const QString &, const QString &) { return QStringList(); }, // no Zub.qkk
            ecProjectChoiceCancelled }),
    RowName);

} // namespace
