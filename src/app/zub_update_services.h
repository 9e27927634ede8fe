#pragma once

// What the main window needs of the update managers and the update reminder.
// The updates themselves are a part of their own; until it registers its
// services, the default answers that no update manager is available: no
// update runs, no reminder is due.

#include <QString>
#include <QStringList>

class TZubConfig;

// The two things an update manager reports after its dialogue.
struct TUpdateOutcome {
    bool DataUpdated = false;
    bool MarksChanged = false;
};

class IZubUpdateServices
{
public:
    virtual ~IZubUpdateServices() = default;
    // Whether an update manager is there at all.
    virtual bool IsAvailable() const = 0;
    // Runs the update manager of the cryption mode (0 the classic manager, 1
    // the new one, which also takes the pending list) modally in the mode
    // (0 manual, 1 due or asked for, 2 automatic). False when no manager ran.
    virtual bool RunManager(TZubConfig &config, int cryptionMode, int mode,
        const QStringList *pending, TUpdateOutcome &outcome)
        = 0;
    // The reminder: whether an update is due now; scheduleOnly tells whether
    // the question offers to set the schedule anew only.
    virtual bool IsUpdateDue(TZubConfig &config, bool &scheduleOnly) = 0;
    // The reminder hears that an update was done, or that its schedule starts anew.
    virtual void UpdateDone(TZubConfig &config) = 0;
    virtual void RestartSchedule(TZubConfig &config) = 0;
    // The question whether to update now: 1 update, 2 new schedule, 0 neither.
    virtual int AskForUpdates(TZubConfig &config, bool scheduleOnly) = 0;
};

// The registered services, else the default that has none.
IZubUpdateServices &UpdateServices();
// Registers the services (not owned); null puts the default back.
void SetUpdateServices(IZubUpdateServices *services);
