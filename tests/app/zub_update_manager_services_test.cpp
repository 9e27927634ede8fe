// The program's update services as the main window's update flow reaches
// them: the update command opens the manager of the catalogue's update mode
// over the main window; the reminder follows the catalogue's schedule.

#include "app/widgets/zub_update_manager_services.h"
#include "app/zub_update_flow.h"

#include "config/zub_config.h"
#include "ui/widgets/zub_button_panel.h"
#include "ui/widgets/zub_form.h"
#include "ui/widgets/zub_form_utils.h"
#include "ui/zub_interaction.h"
#include "update/widgets/zub_update_manager.h"
#include "update/widgets/zub_update_manager_new.h"

#include "zub_demo_h2.h"

#include <QApplication>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace
{

// The main window as far as the update flow asks it.
class THost : public IZubUpdateHost
{
public:
    // Keeps a reference only, so the configuration must outlive the host. In UpdateCommand the
    // host is a local over the fixture's config, which lives longer.
    explicit THost(TZubConfig &config)
        : m_config(config)
    {
    }
    TZubConfig &UpdateConfig() override { return m_config; }
    QStringList CommandLine() override { return { u"zubviewer"_s }; }
    // No plug-in takes over the update here. The password question is answered with yes and the
    // steps around the main window report success, so none of these answers is a refusal.
    bool PluginRunsUpdate() override { return false; }
    void RunPluginUpdate(bool &, bool &) override { }
    int PluginUpdateDecision() override { return -1; }
    bool AskUpdatePassword(const QString &) override { return true; }
    void ShowUpdateWarning(const QString &) override { }
    void PrepareReinit() override { }
    void ApplyUpdateMarks(bool) override { }
    bool InitMainWindow(bool) override { return true; }
    bool CheckProject(bool) override { return true; }
    bool DoAfterOpen(bool) override { return true; }

private:
    TZubConfig &m_config;
};

class UpdateManagerServices : public zubtest::TDemoH2Test
{
protected:
    // The base fixture comes first because config and dbs belong to it. The window gets both
    // before SetMainForm makes it known, so whoever asks for the main form finds it complete.
    void SetUp() override
    {
        TDemoH2Test::SetUp();
        RegisterUpdateManagerServices();
        main.SetConfig(&config);
        main.SetDbs(&dbs);
        SetMainForm(&main);
    }
    // Runs while the member main still exists, so the main form is withdrawn before the window is
    // destroyed. The services and the interaction mode are reset too, otherwise they would carry
    // over into the next test.
    void TearDown() override
    {
        SetMainForm(nullptr);
        SetUpdateServices(nullptr);
        ResetInteractionMode();
        TDemoH2Test::TearDown();
    }

    // The update command; the name of the window that opened over the main
    // window and its mode, closed by the user with "Schliessen".
    QString UpdateCommand(int &mode)
    {
        QString opened;
        // Without this no manager window opens, as WithoutAUser_NoManagerIsShown checks.
        SetNonInteractive(false);
        // Has to be queued before StartUpdate, which does not return while the modal window is
        // open. The zero timer then fires inside that window's own event loop. The lambda writes
        // to opened and mode by reference.
        QTimer::singleShot(0, &main, [&] {
            auto *form = qobject_cast<TZubUpdateManagerBase *>(QApplication::activeModalWidget());
            // With no manager on top, the result stays empty and mode keeps the caller's value, so
            // the comparisons in the test fail instead of a null pointer being used.
            if (form == nullptr)
                return;
            // metaObject() is virtual, so this is the name of the concrete manager class, although
            // the pointer has the base type.
            opened = QString::fromLatin1(form->metaObject()->className());
            mode = form->Mode;
            EXPECT_EQ(form->parentWidget(), &main);
            // Closing the window ends its modal loop and lets StartUpdate return. Without the
            // click the test would hang.
            QTest::mouseClick(form->ButtonPanel->GetButton(btSchliessen), Qt::LeftButton);
        });
        THost host(config);
        TZubUpdateFlow(host).StartUpdate(UpdateModeManual);
        SetNonInteractive(true);
        return opened;
    }

    TZubForm main;
};

// The same command runs twice and only CryptionMode differs: 1 gives TFormUpdateManagerNew, 0
// gives TFormupdateManager.
TEST_F(UpdateManagerServices, UpdateCommand_OpensTheManagerOfTheUpdateMode)
{
    EXPECT_TRUE(UpdateServices().IsAvailable());
    int mode = -1;
    config.WriteInteger(u"BROVAN\\Update\\CryptionMode"_s, 1);
    EXPECT_EQ(UpdateCommand(mode), u"TFormUpdateManagerNew"_s);
    EXPECT_EQ(mode, ManagerModeManual);
    config.WriteInteger(u"BROVAN\\Update\\CryptionMode"_s, 0);
    // Back to -1, so the mode checked below cannot be left over from the first window.
    mode = -1;
    EXPECT_EQ(UpdateCommand(mode), u"TFormupdateManager"_s);
    EXPECT_EQ(mode, ManagerModeManual);
}

// In non-interactive mode both entry points return at once with a negative answer: RunManager with
// false, AskForUpdates with 0.
TEST_F(UpdateManagerServices, WithoutAUser_NoManagerIsShown)
{
    config.WriteInteger(u"BROVAN\\Update\\CryptionMode"_s, 1);
    SetNonInteractive(true);
    TUpdateOutcome outcome;
    EXPECT_FALSE(UpdateServices().RunManager(config, 1, UpdateModeManual, nullptr, outcome));
    EXPECT_EQ(UpdateServices().AskForUpdates(config, true), 0);
}

TEST_F(UpdateManagerServices, Reminder_FollowsTheCatalogueSchedule)
{
    config.WriteBool(u"BROVAN\\Update\\DateSlice\\Enabled"_s, true);
    config.WriteBool(u"BROVAN\\Update\\DateSlice\\Reset"_s, true);
    config.WriteInteger(u"BROVAN\\Update\\DateSlice\\Range"_s, 30);
    config.WriteString(u"Security\\CatalogLastUpdateDate"_s, u"20200101"_s);
    // Starts as false, so the true expected below must have been written by IsUpdateDue.
    bool scheduleOnly = false;
    EXPECT_TRUE(UpdateServices().IsUpdateDue(config, scheduleOnly));
    EXPECT_TRUE(scheduleOnly);
    // The old date made the update due with a range of 30. After the restart the same query
    // answers false.
    UpdateServices().RestartSchedule(config);
    EXPECT_FALSE(UpdateServices().IsUpdateDue(config, scheduleOnly)) << "a full interval again";
    config.WriteBool(u"BROVAN\\Update\\DateSlice\\Enabled"_s, false);
    // The old date is written again because RestartSchedule has ended the due state. Only this way
    // does the false below come from the reminder being switched off.
    config.WriteString(u"Security\\CatalogLastUpdateDate"_s, u"20200101"_s);
    EXPECT_FALSE(UpdateServices().IsUpdateDue(config, scheduleOnly)) << "the reminder is off";
}

} // namespace
