/*
 * Decides when an update runs and what the main window does afterwards. The command line, a
 * plug-in's decision and the reminder come in through StartUpdate, which may ask for the password
 * and then calls RunUpdate; interrupted and pending updates go from CheckForUpdates straight to
 * RunUpdate, without that question. RunUpdate lets a plug-in or the manager of the cryption mode
 * work and rebuilds the window only when data or marks changed. The rebuild can lead back into
 * this code, so a depth counter shared by all flow objects turns away the nested checks and
 * switches.
 */
#include "app/zub_update_flow.h"

#include "app/app_logging.h"
#include "app/zub_after_open_rules.h"
#include "app/zub_update_services.h"

#include "config/zub_config.h"
#include "foundation/text/zub_command_line.h"
#include "ui/zub_translate.h"

#include <QScopeGuard>

using namespace Qt::StringLiterals;

namespace
{

const QString kUpdateSwitch = u"UPDATE:"_s;

// While an update runs, the after-open work it starts again does not check
// for updates once more (the pending list would start the same update anew).
int s_updateDepth = 0;

int CryptionMode(TZubConfig &config)
{
    return config.ReadInteger(u"BROVAN\\Update\\CryptionMode"_s, 0);
}

} // namespace

// The services are resolved once, here: a flow built before SetUpdateServices keeps the default it
// was given and does not notice a later registration.
TZubUpdateFlow::TZubUpdateFlow(IZubUpdateHost &host, IZubUpdateServices *services)
    : m_host(host)
    , m_services(services != nullptr ? *services : UpdateServices())
{
}

bool TZubUpdateFlow::UpdatesOn(TZubConfig &config)
{
    return config.ReadBool(u"VIEWER\\MitUpdate"_s, false);
}

bool TZubUpdateFlow::ShowUpdateMarks(TZubConfig &config)
{
    return UpdateMarksShown(config);
}

void TZubUpdateFlow::StartUpdate(int mode)
{
    TZubConfig &config = m_host.UpdateConfig();
    if (config.ReadBool(u"BROVAN\\Update\\WithUpdatePass"_s, false)) {
        const QString expected = config.ReadEncrypted(u"BROVAN\\Update\\UpdatePassword"_s, QString());
        // a wrong password skips the update without a message of its own
        if (!m_host.AskUpdatePassword(expected))
            return;
    }
    RunUpdate(mode, nullptr);
}

// A plug-in that runs updates gets neither the mode nor the pending list. The list reaches only
// the manager of cryption mode 1 and is borrowed for the call.
void TZubUpdateFlow::RunUpdate(int mode, const QStringList *pending)
{
    TZubConfig &config = m_host.UpdateConfig();
    // Both flags start as false, so a cryption mode without a manager, such as 2, logs a line and
    // leaves at the test below without a rebuild.
    TUpdateOutcome outcome;
    if (m_host.PluginRunsUpdate()) {
        m_host.RunPluginUpdate(outcome.DataUpdated, outcome.MarksChanged);
    } else {
        const int cryption = CryptionMode(config);
        if (cryption == 0)
            m_services.RunManager(config, 0, mode, nullptr, outcome);
        else if (cryption == 1)
            m_services.RunManager(config, 1, mode, pending, outcome);
        else
            qCDebug(lcApp) << "no update manager for cryption mode" << cryption;
    }
    if (!outcome.DataUpdated && !outcome.MarksChanged)
        return;
    // Raised after the manager has returned, so the counter covers the rebuild and not the update
    // itself. The guard lowers it on each way out, exceptions included; a counter left above zero
    // would silence update checks for the rest of the process.
    ++s_updateDepth;
    const auto done = qScopeGuard([] { --s_updateDepth; });
    m_host.PrepareReinit();
    if (outcome.MarksChanged)
        m_host.ApplyUpdateMarks(ShowUpdateMarks(config));
    else
        m_services.UpdateDone(config);
    // Each step runs only if the one before it succeeded: no project check without a window, no
    // after-open work without a project.
    if (m_host.InitMainWindow(false) && m_host.CheckProject(false))
        m_host.DoAfterOpen(false);
}

void TZubUpdateFlow::CheckForUpdates()
{
    if (s_updateDepth > 0)
        return;
    TZubConfig &config = m_host.UpdateConfig();
    if (CryptionMode(config) == 1) {
        if (!config.ReadStrings(u"DATABASE\\UpdateTables"_s).isEmpty()) {
            m_host.ShowUpdateWarning(
                TranslateW(u"!!Der Updatevorgang wurde unterbrochen, bitte führen sie ihn erneut aus!"_s));
            RunUpdate(UpdateModeManual, nullptr);
        }
        // Read after the interrupted update has been run again, so that the list is the one that
        // run left behind.
        const QStringList toDo = config.ReadStrings(u"VIEWER\\UpdatesToDo"_s);
        if (!toDo.isEmpty()) {
            RunUpdate(UpdateModeAuto, &toDo);
            // an update that left the list as it was removes it
            if (config.ReadStrings(u"VIEWER\\UpdatesToDo"_s) == toDo)
                config.DeleteKey(u"VIEWER\\UpdatesToDo"_s);
        }
    }
    // Reached even after one of the runs above: leftovers do not replace the plug-in's decision or
    // the reminder.
    const int answer = PluginUpdateAnswer();
    // With -1 no plug-in has an opinion and the reminder decides, 1 starts the update at once, and
    // other answers such as 0 or 2 do nothing and also suppress the reminder.
    if (answer == -1) {
        // A command line that carries the update switch keeps the reminder quiet.
        if (HasCmdLineSwitch(kUpdateSwitch, m_host.CommandLine()))
            return;
        bool scheduleOnly = false;
        if (!m_services.IsUpdateDue(config, scheduleOnly))
            return;
        const int choice = m_services.AskForUpdates(config, scheduleOnly);
        if (choice == 1)
            StartUpdate(UpdateModeDue);
        else if (choice == 2)
            m_services.RestartSchedule(config);
    } else if (answer == 1) {
        StartUpdate(UpdateModeDue);
    }
}

int TZubUpdateFlow::PluginUpdateAnswer()
{
    const int answer = m_host.PluginUpdateDecision();
    return answer >= 0 ? answer : -1;
}

int TZubUpdateFlow::UpdateModeOfSwitch(const QStringList &parameters)
{
    const QString value = GetSwitchValueFromList(kUpdateSwitch, parameters);
    if (value.isEmpty())
        return -1;
    // "auto,x" gives AUTO and the automatic mode; ",x" has an empty first item, becomes MAN and so
    // gives the manual mode.
    QString word = value.split(u',').constFirst().trimmed().toUpper();
    if (word.isEmpty())
        word = u"MAN"_s;
    return word == u"AUTO"_s ? UpdateModeAuto : UpdateModeManual;
}

void TZubUpdateFlow::HandleUpdateSwitch(const QStringList &parameters, const QString &switchName)
{
    // the window an update rebuilds reads its command line again: the
    // switch must not start the same update once more
    if (switchName.compare(kUpdateSwitch, Qt::CaseInsensitive) != 0 || s_updateDepth > 0)
        return;
    const int mode = UpdateModeOfSwitch(parameters);
    if (mode >= 0)
        StartUpdate(mode);
}

void TZubUpdateFlow::HandleUpdateSwitch(const QByteArray &block, const QString &switchName)
{
    QStringList parameters;
    // The bytes "a", 0, "b", 0, 0 give the parameters a and b: an empty item ends the list, and a
    // last item without its zero runs to the end of the block.
    for (qsizetype pos = 0; pos < block.size();) {
        qsizetype end = block.indexOf('\0', pos);
        if (end < 0)
            end = block.size();
        if (end == pos)
            break;
        parameters += QString::fromUtf8(block.constData() + pos, end - pos);
        pos = end + 1;
    }
    HandleUpdateSwitch(parameters, switchName);
}

void TZubUpdateFlow::HandleOwnUpdateSwitch()
{
    // With the answer 1 the update is left to CheckForUpdates, which would otherwise start a
    // second one.
    if (PluginUpdateAnswer() != 1)
        HandleUpdateSwitch(m_host.CommandLine(), kUpdateSwitch);
}
