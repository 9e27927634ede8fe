#pragma once

// The roads into an update of the catalogue: the update menu, the command
// line ("-UPDATE:AUTO" or any other word), a plug-in that asks for it, an
// update left unfinished, the update reminder. After an update that changed
// data or marks the main window runs its initialisation and after-open work
// again. The window is reached through TZubUpdateHost, the update managers
// through IZubUpdateServices.

#include <QByteArray>
#include <QString>
#include <QStringList>

class IZubUpdateServices;
class TZubConfig;

// Update modes: from the menu or a manual command line, due by the reminder
// or asked for by a plug-in, automatic.
inline constexpr int UpdateModeManual = 0;
inline constexpr int UpdateModeDue = 1;
inline constexpr int UpdateModeAuto = 2;

// What the updates ask of the main window.
class IZubUpdateHost
{
public:
    virtual ~IZubUpdateHost() = default;
    virtual TZubConfig &UpdateConfig() = 0;
    // The process's command line, the program path first.
    virtual QStringList CommandLine() = 0;
    // The plug-ins: one of them carries out whole updates; it runs one and
    // reports the two flags; the first update decision of 0 or more (-1 none).
    virtual bool PluginRunsUpdate() = 0;
    virtual void RunPluginUpdate(bool &dataUpdated, bool &marksChanged) = 0;
    virtual int PluginUpdateDecision() = 0;
    // The password prompt (caption "!!Sicherheit"): true when the user
    // entered the expected password and confirmed.
    virtual bool AskUpdatePassword(const QString &expected) = 0;
    virtual void ShowUpdateWarning(const QString &text) = 0;
    // Before the window is built again: the main selection becomes a choice,
    // the small logo is hidden.
    virtual void PrepareReinit() = 0;
    // Every page shows update marks exactly when they are on.
    virtual void ApplyUpdateMarks(bool shown) = 0;
    virtual bool InitMainWindow(bool withStartDialog) = 0;
    virtual bool CheckProject(bool withStartMessage) = 0;
    virtual bool DoAfterOpen(bool withDisplayMode) = 0;
};

class TZubUpdateFlow
{
public:
    // Neither is owned; the services default to the registered ones.
    explicit TZubUpdateFlow(IZubUpdateHost &host, IZubUpdateServices *services = nullptr);

    // VIEWER\MitUpdate.
    static bool UpdatesOn(TZubConfig &config);
    // UpdatesOn and the update-marks setting.
    static bool ShowUpdateMarks(TZubConfig &config);

    // The update entry: asks for the update password first when
    // BROVAN\Update\WithUpdatePass is set.
    void StartUpdate(int mode);
    void RunUpdate(int mode, const QStringList *pending);
    // The end of the after-open work: an interrupted update, pending updates,
    // the plug-ins' decision or the reminder.
    void CheckForUpdates();
    int PluginUpdateAnswer();

    // The mode the "UPDATE:" switch of the parameters asks for (the program
    // path first): UpdateModeAuto for "AUTO" (any case) as the first
    // comma-separated item, UpdateModeManual for any other; -1 when the
    // switch is missing or empty.
    static int UpdateModeOfSwitch(const QStringList &parameters);
    // The command for the switch name: only "UPDATE:" starts an update, and
    // not while an update runs (its rebuilt window reads the command line again).
    void HandleUpdateSwitch(const QStringList &parameters, const QString &switchName);
    // The same for a hand-over block (zero-separated UTF-8 parameters).
    void HandleUpdateSwitch(const QByteArray &block, const QString &switchName);
    // The after-open work's command-line update: the switch, unless a
    // plug-in's decision (1) runs the scheduled update anyway.
    void HandleOwnUpdateSwitch();

private:
    IZubUpdateHost &m_host;
    IZubUpdateServices &m_services;
};
