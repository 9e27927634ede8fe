#pragma once

// The update services of the running program: the update managers of the
// two update modes, the update reminder over the catalogue's schedule
// (BROVAN\Update\DateSlice) and its question, and the report window of the
// main window's menu. RegisterUpdateManagerServices puts them in place.

#include "app/zub_update_services.h"

class TZubUpdateManagerServices final : public IZubUpdateServices
{
public:
    bool IsAvailable() const override;
    bool RunManager(TZubConfig &config, int cryptionMode, int mode, const QStringList *pending,
        TUpdateOutcome &outcome) override;
    bool IsUpdateDue(TZubConfig &config, bool &scheduleOnly) override;
    void UpdateDone(TZubConfig &config) override;
    void RestartSchedule(TZubConfig &config) override;
    int AskForUpdates(TZubConfig &config, bool scheduleOnly) override;
};

// The services above as the program's update services, and the report
// window as the main window's factory.
void RegisterUpdateManagerServices();
