#include "app/widgets/zub_project_commands.h"

#include "app/app_logging.h"
#include "app/widgets/zub_main_selection.h"
#include "app/widgets/zub_main_window.h"
#include "app/zub_project_switch.h"
#include "app/zub_update_flow.h"

#include "catalogue/zub_dbs_base.h"
#include "foundation/core/zub_exception.h"
#include "catalogue/zub_vis_object.h"
#include "config/zub_config.h"
#include "config/zub_user_settings.h"
#include "plugins/zub_plugin_manager.h"
#include "controls/zub_tool_bar.h"
#include "ui/widgets/zub_message_boxes.h"
#include "ui/widgets/zub_page_forms.h"
#include "ui/widgets/zub_password_dialog.h"
#include "ui/zub_interaction.h"

#include <QAction>
#include <QLabel>
#include <QPointer>

using namespace Qt::StringLiterals;

namespace
{

class TWindowSwitchHost final : public IZubProjectSwitchHost
{
public:
    explicit TWindowSwitchHost(TMainWindow &window)
        : m_window(window)
    {
    }
    bool SelectProjectFile(QString &fileName) override
    {
        return m_window.SelectProjectFile(fileName);
    }
    void CloseCatalogue() override
    {
        m_window.ShowBackground(false);
        if (auto *logo = m_window.findChild<QLabel *>(u"ImageSmallLogo"_s))
            logo->hide();
        if (m_window.OrderPage() != nullptr)
            m_window.OrderPage()->SetActive(false);
        if (m_window.Dbs() != nullptr)
            m_window.Dbs()->SetConnected(false);
        m_window.ClearPages();
        m_window.ClearHistory();
    }
    bool OpenProject(const QString &fileName) override
    {
        return m_window.OpenProject(fileName, false);
    }
    bool InitMainWindow(bool withStartDialog) override
    {
        return m_window.InitMainWindow(withStartDialog);
    }
    bool CheckProject(bool withStartMessage) override
    {
        return m_window.CheckProject(withStartMessage);
    }
    bool DoAfterOpen(bool withDisplayMode) override
    {
        return m_window.DoAfterOpen(withDisplayMode);
    }
    bool IsStartupStopped() override { return m_window.IsStartupStopped(); }
    void CloseStartScreen() override { m_window.CloseStartScreen(); }
    void ShowErrorOrTrace(const QString &text) override { m_window.ShowErrorOrTrace(text); }
    void CloseWindow() override { m_window.close(); }

private:
    TMainWindow &m_window;
};

class TWindowUpdateHost final : public IZubUpdateHost
{
public:
    explicit TWindowUpdateHost(TMainWindow &window)
        : m_window(window)
    {
    }
    TZubConfig &UpdateConfig() override { return *m_window.Config(); }
    QStringList CommandLine() override { return m_window.Context().arguments; }
    bool PluginRunsUpdate() override
    {
        return m_window.Plugins() != nullptr && m_window.Plugins()->PluginRunsUpdate();
    }
    void RunPluginUpdate(bool &dataUpdated, bool &marksChanged) override
    {
        dataUpdated = false;
        marksChanged = false;
        if (m_window.Plugins() != nullptr)
            m_window.Plugins()->RunPluginUpdate(dataUpdated, marksChanged);
    }
    int PluginUpdateDecision() override
    {
        return m_window.Plugins() != nullptr ? m_window.Plugins()->GetUpdateDecision() : -1;
    }
    bool AskUpdatePassword(const QString &expected) override { return AskPassword(expected); }
    void ShowUpdateWarning(const QString &text) override
    {
        if (IsNonInteractive() || m_window.Context().serviceMode)
            m_window.ShowErrorOrTrace(text);
        else
            ShowWarning(text);
    }
    void PrepareReinit() override
    {
        m_window.SetMainSelectionActive(true);
        if (auto *logo = m_window.findChild<QLabel *>(u"ImageSmallLogo"_s))
            logo->hide();
    }
    void ApplyUpdateMarks(bool shown) override
    {
        // the pages read the marks' setting when they are made again
        qCDebug(lcApp) << "update marks shown:" << shown;
        for (const auto &page : m_window.Pages()) {
            if (page->Form)
                page->Form->SettingsChanged();
        }
    }
    bool InitMainWindow(bool withStartDialog) override
    {
        return m_window.InitMainWindow(withStartDialog);
    }
    bool CheckProject(bool withStartMessage) override
    {
        return m_window.CheckProject(withStartMessage);
    }
    bool DoAfterOpen(bool withDisplayMode) override
    {
        return m_window.DoAfterOpen(withDisplayMode);
    }

private:
    TMainWindow &m_window;
};

// Calls DatabaseChanged on the form's owned program forms, the last first,
// at every depth.
void DescendDatabaseChanged(QObject *component, TZubDbsBase *database, bool connected)
{
    const QObjectList children = component->children();
    QList<QPointer<QObject>> owned(children.cbegin(), children.cend());
    for (auto it = owned.crbegin(); it != owned.crend(); ++it) {
        if (it->isNull())
            continue;
        if (auto *form = qobject_cast<TZubForm *>(it->data()))
            form->DatabaseChanged(database, connected);
        if (!it->isNull())
            DescendDatabaseChanged(it->data(), database, connected);
    }
}

} // namespace

void ConnectProjectCommands(TMainWindow &window)
{
    TMainWindow *target = &window;
    if (QAction *open = window.MenuItem(u"ProjektOeffnen"_s))
        QObject::connect(open, &QAction::triggered, target, [target] { OpenOtherProject(*target); });
    if (QAction *selection = window.MenuItem(u"menuHauptauswahl"_s))
        QObject::connect(
            selection, &QAction::triggered, target, [target] { MainSelectionClick(*target); });
    if (TQKToolButton *button = window.ButtonHauptauswahl())
        QObject::connect(
            button, &QAbstractButton::clicked, target, [target] { MainSelectionClick(*target); });
    if (QAction *update = window.MenuItem(u"Aktualisierung1"_s))
        QObject::connect(update, &QAction::triggered, target,
            [target] { StartUpdate(*target, UpdateModeManual); });
}

bool OpenOtherProject(TMainWindow &window)
{
    TWindowSwitchHost host(window);
    return OpenOtherProject(static_cast<IZubProjectSwitchHost &>(host));
}

void MainWindowDatabaseChanged(TMainWindow &window)
{
    TZubDbsBase *dbs = window.Dbs();
    const bool connected = dbs != nullptr && dbs->IsConnected();
    if (window.SpeedBar() != nullptr)
        window.SpeedBar()->setEnabled(connected);
    window.ForgetSearchesConfigured();
    TZubConfig *config = window.Config();
    try {
        if (connected && config != nullptr) {
            if (window.VisObject() != nullptr)
                window.VisObject()->Reload();
            if (TZubUserSettings *settings = window.GetUserSettings()) {
                settings->Clear();
                settings->Load(*config);
            }
        } else if (!connected && config != nullptr) {
            if (TZubUserSettings *settings = window.GetUserSettings();
                settings != nullptr && settings->IsLoaded())
                settings->Save(*config);
        }
    } catch (const std::exception &e) {
        qCWarning(lcApp).noquote() << "after the database changed:" << GetExceptionMessage(e);
    }
    window.TZubForm::DatabaseChanged(dbs, connected);
    DescendDatabaseChanged(&window, dbs, connected);
    if (window.Plugins() != nullptr)
        window.Plugins()->NotifyDatabaseStateChanged();
}

void StartUpdate(TMainWindow &window, int mode)
{
    TWindowUpdateHost host(window);
    TZubUpdateFlow(host).StartUpdate(mode);
}

void CheckForUpdates(TMainWindow &window)
{
    if (window.Config() == nullptr)
        return;
    TWindowUpdateHost host(window);
    TZubUpdateFlow(host).CheckForUpdates();
}

void HandleUpdateSwitch(TMainWindow &window, const QStringList &arguments, const QString &name)
{
    // the process's own command line starts its update once, not again with
    // every rebuild of the window (after an update or a project switch)
    static const char *const handled = "zubOwnUpdateSwitchHandled";
    if (arguments == window.Context().arguments) {
        if (window.property(handled).toBool())
            return;
        window.setProperty(handled, true);
    }
    TWindowUpdateHost host(window);
    TZubUpdateFlow(host).HandleUpdateSwitch(arguments, name);
}
